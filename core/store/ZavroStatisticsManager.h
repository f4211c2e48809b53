#pragma once

#include <string>

// The device-side values of the statistics report: a device number kept for good in the
// user-defaults store, and the system's advertising-attribution token.
class ZavroStatisticsManager {
public:
    ZavroStatisticsManager() = delete;

    // The stored device number, made on first need.
    static std::string zavroNormalGetDeviceNumAction();
    // Makes, stores and flushes a new device number.
    static std::string zavroNormalSetDeviceNumAction();
    // The epoch-millisecond text of the current second followed by `count` random characters
    // from "0"-"9", "A"-"Z" and "a"-"y"; at least one character is always drawn.
    static std::string zavroLocationGetRandomStringWithMumber(int count);
    // The attribution token, asked anew on every call; "iPhone版本过低" before 14.3 and
    // "Token获取失败" when the system gives none.
    static std::string zavroNormalGetTokenAction();
};
