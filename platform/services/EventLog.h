#pragma once

#include "platform/foundation/FileDescriptor.h"
#include "platform/foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace services {

// A file of JSON lines, one object per line, opened once for appending. Every line goes out in
// one write(2) on an O_APPEND descriptor, so lines written by crash handlers or by other
// processes never cut into each other.
class EventLog {
public:
    // Opens (or makes) `file`; when that fails it is logged and every append reports false.
    explicit EventLog(std::filesystem::path file);

    const std::filesystem::path& file() const { return m_file; }
    // The open descriptor, -1 when none; crash handlers write to it directly.
    int descriptor() const { return m_descriptor.get(); }

    // Appends {"event": event, "time": epoch milliseconds, ...fields}; false when not written.
    bool append(std::string_view event, const foundation::Value& fields = foundation::Value::object()) const;
    // The same line written to any descriptor, for the terminate handler.
    static bool appendTo(int descriptor, std::string_view event, const foundation::Value& fields);

    // Both are async-signal-safe.
    static std::int64_t epochMilliseconds();
    static bool writeAll(int descriptor, const char* data, std::size_t length);

private:
    std::filesystem::path m_file;
    foundation::FileDescriptor m_descriptor;
};

}
