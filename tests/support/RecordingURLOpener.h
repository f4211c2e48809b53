#pragma once

#include "platform/ui/URLOpener.h"

#include <string>
#include <vector>

namespace test_support {

// Records every address handed to it; `openable` decides what it answers.
struct RecordingURLOpener final : ui::URLOpener {
    bool canOpen(const std::string&) const override { return openable; }
    bool open(const std::string& url) override
    {
        opened.push_back(url);
        return openable;
    }

    bool openable { true };
    std::vector<std::string> opened;
};

}
