#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Collects every system log line written while it lives, from any thread.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some line contains `text`.
    bool contains(std::string_view text) const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

}
