#pragma once

#include "platform/ui/URLOpener.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Headless, no address reaches the desktop: each one the application opens is recorded and
// printed as "open URL: ...", so a script can check it.
class HeadlessURLOpener final : public ui::URLOpener {
public:
    explicit HeadlessURLOpener(std::ostream& log);

    bool canOpen(const std::string& url) const override;
    bool open(const std::string& url) override;

    const std::vector<std::string>& opened() const { return m_opened; }
    bool hasOpenedWithPrefix(std::string_view prefix) const;

private:
    std::ostream& m_log;
    std::vector<std::string> m_opened;
};

}
