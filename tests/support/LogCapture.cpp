/*
 * Routes the process log sink into a mutex-guarded vector for as long as the capture lives.
 */
#include "support/LogCapture.h"

#include "platform/foundation/Log.h"

#include <algorithm>

namespace test_support {

LogCapture::LogCapture()
{
    // The sink captures this, so the destructor must clear it before the members go; the mutex is
    // needed because lines can arrive from any thread.
    foundation::setLogSink([this](std::string_view line) {
        std::lock_guard lock(m_mutex);
        m_lines.emplace_back(line);
    });
}

LogCapture::~LogCapture()
{
    foundation::setLogSink({});
}

std::vector<std::string> LogCapture::lines() const
{
    std::lock_guard lock(m_mutex);
    return m_lines;
}

bool LogCapture::contains(std::string_view text) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}
