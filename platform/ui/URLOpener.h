#pragma once

#include <string>

namespace ui {

// Hands addresses to whatever opens them outside the application. Tests install one that
// records the addresses.
class URLOpener {
public:
    virtual ~URLOpener() = default;
    virtual bool canOpen(const std::string& url) const = 0;
    // Answers whether the address was handed over.
    virtual bool open(const std::string& url) = 0;
};

}
