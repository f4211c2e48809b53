#pragma once

#include "platform/foundation/Value.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace foundation {

// Persistent key-value store kept as one JSON file. Writes land in memory at once and reach
// the file on synchronize(), on the store's own short schedule, and at process exit. A file
// that cannot be parsed is moved aside (logged) and the store starts empty. Any thread may
// use it.
class UserDefaults {
public:
    // The store in dataDirectory()/defaults.json.
    static UserDefaults& standard();
    // Points standard() at another file as a restart would: what is pending goes to the old
    // file, then the new one is loaded (tests). References to standard() stay valid.
    static void resetStandard(const std::filesystem::path& file);

    explicit UserDefaults(std::filesystem::path file);
    ~UserDefaults();

    std::optional<Value> objectForKey(const std::string& key) const;
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::optional<Value> dictionaryForKey(const std::string& key) const;
    // 0 / 0.0 / false when absent or not a number or truth value, as the platform does;
    // numbers beyond the integer range give its nearest end.
    long long integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;

    void setObject(const Value& value, const std::string& key);
    void setInteger(long long value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void setBool(bool value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Writes the file now; false when it could not be written.
    bool synchronize();

    const std::filesystem::path& file() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}
