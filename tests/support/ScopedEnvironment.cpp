/*
 * Records each variable's prior value before changing it and restores all of them in the
 * destructor.
 */
#include "support/ScopedEnvironment.h"

#include <cstdlib>

namespace test_support {

ScopedEnvironment::~ScopedEnvironment()
{
    // Backwards, so a variable changed twice ends with its first saved value.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        // A saved nullopt means the variable was absent, so it is removed rather than set to an
        // empty string.
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
}

ScopedEnvironment& ScopedEnvironment::set(const std::string& name, const std::string& value)
{
    remember(name);
    setenv(name.c_str(), value.c_str(), 1);
    return *this;
}

ScopedEnvironment& ScopedEnvironment::unset(const std::string& name)
{
    remember(name);
    unsetenv(name.c_str());
    return *this;
}

void ScopedEnvironment::remember(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    // Every call saves a value, duplicates included; the reverse restore makes the earliest one
    // win.
    m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}

}
