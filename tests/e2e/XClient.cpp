/*
 * Drives an X server as a person would, through Xlib and the XTest extension. connect opens the
 * display, requires XTest and installs an error handler that lets the process carry on.
 * awaitWindow polls the root window's children for a viewable one with the given name. capture
 * copies a window's pixels into 0xRRGGBB values, click moves the pointer and presses the left
 * button, and requestClose sends the close request a window manager would send. All calls share
 * one Display connection, which the destructor closes; click and requestClose end with XSync so
 * the server has handled their requests before they return.
 */
#include "XClient.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <thread>

namespace e2e {

namespace {

// Xlib reports a window that went away through this handler, by default ending the process.
int ignoreErrors(Display*, XErrorEvent*)
{
    // Returning here instead of exiting lets the request that failed report it through its own
    // status, as XGetWindowAttributes does in capture.
    return 0;
}

// XDestroyImage frees both the XImage structure and its pixel data.
struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

bool hasTitle(Display* display, Window window, const std::string& title)
{
    char* name = nullptr;
    // A window without WM_NAME makes XFetchName return zero; name is checked too before it is
    // compared.
    if (!XFetchName(display, window, &name) || !name)
        return false;
    bool same = title == name;
    // The name was allocated by Xlib, so it goes back through XFree.
    XFree(name);
    return same;
}

bool isViewable(Display* display, Window window)
{
    XWindowAttributes attributes {};
    // Only IsViewable counts: a mapped window under an unmapped parent reports IsUnviewable, and a
    // failed call means the window is gone.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

}

std::unique_ptr<XClient> XClient::connect(const std::string& displayName)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return nullptr;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // click depends on XTest, so a server without it is refused and the connection closed rather
    // than kept.
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    // The handler is process-wide, so it covers every Display the process opens, not only this
    // one.
    XSetErrorHandler(ignoreErrors);
    // new is used because the constructor is private, which make_unique cannot reach.
    return std::unique_ptr<XClient>(new XClient(display));
}

XClient::XClient(Display* display)
    : m_display(display)
{
}

XClient::~XClient()
{
    XCloseDisplay(m_display);
}

std::optional<XClient::WindowId> XClient::awaitWindow(const std::string& title, std::chrono::seconds timeout)
{
    auto giveUp = std::chrono::steady_clock::now() + timeout;
    // do-while, so a zero timeout still looks once.
    do {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::optional<WindowId> found;
        // Only the root's direct children are searched, so the titled window must be a top-level
        // window itself.
        if (XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count)) {
            // XQueryTree lists children bottom-most first, so of two matching windows the lower
            // one is returned.
            for (unsigned i = 0; i < count && !found; ++i) {
                if (hasTitle(m_display, children[i], title) && isViewable(m_display, children[i]))
                    found = children[i];
            }
            XFree(children);
        }
        if (found)
            return found;
        // The window belongs to another process; nothing here to drive meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < giveUp);
    return std::nullopt;
}

std::optional<RgbImage> XClient::capture(WindowId window)
{
    XWindowAttributes attributes {};
    if (!XGetWindowAttributes(m_display, window, &attributes))
        return std::nullopt;
    std::unique_ptr<XImage, ImageDeleter> image(
        XGetImage(m_display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap));
    if (!image)
        return std::nullopt;
    // Xlib's colour masks say where each channel sits in a pixel of this visual.
    auto shiftOf = [](unsigned long mask) {
        int shift = 0;
        // For a mask of 0xff0000 this counts 16 zero bits; a zero mask stops the loop and gives 0.
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return shift;
    };
    int redShift = shiftOf(image->red_mask);
    int greenShift = shiftOf(image->green_mask);
    int blueShift = shiftOf(image->blue_mask);
    RgbImage picture { attributes.width, attributes.height, {} };
    // The cast makes the product size_t before multiplying, so a large width times height does not
    // overflow int.
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            unsigned long pixel = XGetPixel(image.get(), x, y);
            // With red_mask 0xff0000, pixel 0x123456 gives (0x123456 & 0xff0000) >> 16 = 0x12; the
            // final & 0xff keeps eight bits.
            auto part = [&](unsigned long mask, int shift) { return static_cast<std::uint32_t>((pixel & mask) >> shift) & 0xff; };
            // Pixels are stored row by row from the top, as 0xRRGGBB.
            picture.pixels.push_back(part(image->red_mask, redShift) << 16 | part(image->green_mask, greenShift) << 8 | part(image->blue_mask, blueShift));
        }
    }
    return picture;
}

void XClient::click(WindowId window, int x, int y)
{
    int rootX = 0;
    int rootY = 0;
    Window child = 0;
    // XTestFakeMotionEvent takes screen coordinates, so the window-relative pixel is translated to
    // the root first.
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(m_display, Button1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, Button1, False, CurrentTime);
    // XSync waits until the server has processed the motion and both button events, so a capture
    // made next sees their effect.
    XSync(m_display, False);
}

void XClient::requestClose(WindowId window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    // WM_PROTOCOLS carrying WM_DELETE_WINDOW asks the owning client to close; whether it does is
    // up to that client.
    event.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    // Format 32 makes the receiver read data as longs, matching data.l.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask and no propagation, XSendEvent delivers the message to the client
    // that created the window.
    XSendEvent(m_display, window, False, NoEventMask, &event);
    XSync(m_display, False);
}

}
