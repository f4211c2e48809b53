#pragma once

#include "support/TemporaryDirectory.h"

#include <cstddef>
#include <string>
#include <vector>

namespace test_support {

// A program that stands in for xdg-open: each launch records its arguments, so a test sees
// what would have reached the desktop without starting a browser.
class FakeXdgOpen {
public:
    FakeXdgOpen();

    std::string program() const;
    // The arguments of every launch that has finished recording them, in no particular order.
    std::vector<std::vector<std::string>> launches() const;
    // Waits for at least `count` recorded launches; false when the generous deadline passes.
    bool waitForLaunches(std::size_t count) const;

private:
    TemporaryDirectory m_directory;
};

}
