#pragma once

#include "RgbImage.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

typedef struct _XDisplay Display;

namespace e2e {

// A connection to an X server that acts as a person at it: finds a top-level window by its
// title, reads its pixels, moves the pointer and clicks through XTest, and asks the window
// to close as a window manager's close button does.
class XClient {
public:
    using WindowId = unsigned long;

    // None when the display cannot be opened or lacks the XTest extension.
    static std::unique_ptr<XClient> connect(const std::string& displayName);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // The viewable top-level window with this title, once it is there.
    std::optional<WindowId> awaitWindow(const std::string& title, std::chrono::seconds timeout);
    // What the window shows now, read from the server; none when the window is gone.
    std::optional<RgbImage> capture(WindowId window);
    // A press and release of the left button at a pixel of the window.
    void click(WindowId window, int x, int y);
    void requestClose(WindowId window);

private:
    explicit XClient(Display* display);

    Display* m_display;
};

}
