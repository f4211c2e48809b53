/*
 * Records each address handed to open and writes it to the log, answering yes to every check and
 * every open.
 */
#include "sim/HeadlessURLOpener.h"

#include <algorithm>

namespace sim {

HeadlessURLOpener::HeadlessURLOpener(std::ostream& log)
    : m_log(log)
{
}

bool HeadlessURLOpener::canOpen(const std::string&) const
{
    return true;
}

bool HeadlessURLOpener::open(const std::string& url)
{
    m_opened.push_back(url);
    m_log << "open URL: " << url << std::endl;
    return true;
}

bool HeadlessURLOpener::hasOpenedWithPrefix(std::string_view prefix) const
{
    // An empty prefix matches any recorded address, so it holds once anything was opened.
    return std::any_of(m_opened.begin(), m_opened.end(), [&](const std::string& url) { return url.starts_with(prefix); });
}

}
