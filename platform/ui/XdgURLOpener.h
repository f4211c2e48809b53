#pragma once

#include "platform/ui/URLOpener.h"

#include <string>

namespace ui {

// Hands web, mail and telephone addresses to the desktop's xdg-open, started without a shell so
// the address stays one argument; a mail address only with the header fields subject, body, cc
// and bcc. Every other scheme (a file, a script, another program's, the settings page) is refused
// with one system-log line, as is text that is not an address and a mail address with any other
// field.
class XdgURLOpener final : public URLOpener {
public:
    // `program` stands in for xdg-open in tests.
    explicit XdgURLOpener(std::string program = "xdg-open");

    bool canOpen(const std::string& url) const override;
    bool open(const std::string& url) override;

private:
    std::string m_program;
};

}
