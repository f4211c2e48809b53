#pragma once

#include "platform/foundation/Value.h"

#include <optional>
#include <string>

// Keeps what identifies the device's user to the service in the user-defaults store: the
// visitor id made here, the visitor record and the user record. Every write is flushed.
class ZavroUserDataManager {
public:
    ZavroUserDataManager() = delete;

    // The stored visitor id, made on first need.
    static std::string getZavroUserIdWithNoPhoneNumber();
    // Makes, stores and flushes a new visitor id of 28 characters.
    static std::string creatZavroNoPhoneNumberUserId();
    // The epoch-millisecond text followed by `count` random characters.
    static std::string getZavroRandomStringWithMumber(int count);

    static void saveZavroTouristDataWithData(const foundation::Value& data);
    static void saveZavroUserDataWithData(const foundation::Value& data);
    // The stored dictionaries, read anew on every call.
    static std::optional<foundation::Value> getZavroTouristData();
    static std::optional<foundation::Value> getZavroUserData();
};
