#pragma once

#include "platform/ui/URLOpener.h"

namespace ui {

// Opens web and mail addresses with the desktop's xdg-open, started without a shell so the
// address stays one argument. Every other scheme (the settings page included) is refused.
class XdgURLOpener final : public URLOpener {
public:
    bool canOpen(const std::string& url) const override;
    bool open(const std::string& url) override;
};

}
