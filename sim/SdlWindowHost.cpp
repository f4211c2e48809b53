/*
 * Shows the application's key window in an SDL window and runs the main queue from inside SDL's
 * event loop. open loads SDL, starts video, refuses drivers that show nothing and picks a scale.
 * The constructor then makes the window, renderer and texture in turn and stops at the first
 * failure, which open reports. run installs a wake-up handler that pushes a registered event, so
 * that posted work ends a blocking wait. Each turn runs pending work, redraws when needed, then
 * drains events through handle, which turns left-button input into touches.
 */
#include "sim/SdlWindowHost.h"

#include "platform/dispatch/MainQueue.h"
#include "platform/ui/Application.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "sim/RealWakeTime.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace sim {

namespace {

// Rounds up so that a fractional size still gets a whole pixel: 375 points at scale 2.5 are 937.5,
// so 938 pixels.
int pixels(double points, double scale)
{
    return static_cast<int>(std::ceil(points * scale));
}

// One pixel per point unless the display has room for the device's own scale.
double chooseDisplayScale(const SdlLibrary& sdl, const ui::Rect& screen, double deviceScale)
{
    SDL_Rect usable {};
    // Only display 0 is asked; when SDL cannot report its usable area, the scale falls back to 1.
    if (sdl.getDisplayUsableBounds(0, &usable) != 0)
        return 1;
    // A 390 by 844 point screen at scale 3 needs 1170 by 2532 pixels; in a usable area of 1920 by
    // 1040 the height does not fit, so the window uses scale 1 and is 390 by 844.
    bool fits = pixels(screen.width(), deviceScale) <= usable.w && pixels(screen.height(), deviceScale) <= usable.h;
    return fits ? deviceScale : 1;
}

std::string withHeadlessHint(const std::string& problem)
{
    // Added to the library-loading and no-display problems, so the user learns of the headless way
    // to run.
    return problem + "; run headless with --headless --script FILE";
}

std::string noDisplayAnswers()
{
    std::string message = "no display answers";
    // Names each display variable that is set and not empty; with neither set, the message is only
    // "no display answers" plus the hint.
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" }) {
        if (const char* value = std::getenv(name); value && *value)
            message += std::string(" at ") + name + "=" + value;
    }
    return withHeadlessHint(message);
}

int millisecondsUntil(std::chrono::steady_clock::time_point when)
{
    // Rounds up so that the wait never ends before the wake time; a time already past gives 0, and
    // a very distant one is capped at INT_MAX because SDL takes the timeout as an int.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

}

// ready records whether SDL_Init succeeded; the destructor calls quit either way, including when
// open gives up because ready is false.
SdlWindowHost::VideoSubsystem::VideoSubsystem(SdlLibrary library)
    : sdl(library)
    , ready(sdl.init(SDL_INIT_VIDEO) == 0)
{
}

SdlWindowHost::VideoSubsystem::~VideoSubsystem()
{
    sdl.quit();
}

std::variant<std::unique_ptr<SdlWindowHost>, std::string> SdlWindowHost::open(const std::string& title)
{
    auto library = SdlLibrary::open();
    if (auto* problem = std::get_if<std::string>(&library))
        return withHeadlessHint(*problem);
    // From here the VideoSubsystem owns the function pointers, and each early return below
    // destroys it.
    auto video = std::make_unique<VideoSubsystem>(std::get<SdlLibrary>(library));
    const auto& sdl = video->sdl;
    if (!video->ready)
        return std::string("cannot start SDL video: ") + sdl.getError();
    // SDL falls back to drivers that show nothing when the display does not answer; a window
    // there would wait for touches forever.
    std::string driver = sdl.getCurrentVideoDriver();
    if (driver == "offscreen" || driver == "dummy")
        return noDisplayAnswers();
    auto screen = ui::Screen::main();
    // The scale comes from the device's screen and the display's usable area, and it is fixed
    // before any window exists.
    double scale = chooseDisplayScale(sdl, screen.bounds(), screen.scale());
    std::unique_ptr<SdlWindowHost> host(new SdlWindowHost(std::move(video), title, scale));
    // The constructor does not throw: it leaves a member null at its first failure, so open checks
    // them here. registerEvents answers (Uint32)-1 when it cannot reserve an event type.
    if (!host->m_window || !host->m_renderer || !host->m_texture || host->m_wakeEvent == Uint32(-1))
        return std::string("cannot open a window: ") + host->sdl().getError();
    return host;
}

SdlWindowHost::SdlWindowHost(std::unique_ptr<VideoSubsystem> video, const std::string& title, double displayScale)
    : m_video(std::move(video))
    , m_displayScale(displayScale)
    , m_frame(pixels(ui::Screen::main().bounds().width(), displayScale), pixels(ui::Screen::main().bounds().height(), displayScale))
    , m_wakeEvent(sdl().registerEvents(1))
{
    // The window is centred at the frame's size; pointFor and redraw cope with a window manager
    // that resizes it later.
    m_window.reset(sdl().createWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
        m_frame.width(), m_frame.height(), SDL_WINDOW_SHOWN));
    if (!m_window)
        return;
    // Index -1 lets SDL pick the first renderer that supports the requested flags.
    m_renderer.reset(sdl().createRenderer(m_window.get(), -1, 0));
    if (!m_renderer)
        return;
    // The texture is a streaming one so that its pixels can be rewritten on every redraw.
    m_texture.reset(sdl().createTexture(m_renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
        m_frame.width(), m_frame.height()));
    if (!m_texture)
        return;
    // Cairo's pixels carry premultiplied alpha.
    auto premultiplied = sdl().composeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    // If the renderer cannot use the custom mode, the texture is drawn without blending, which
    // copies its pixels as they are.
    if (sdl().setTextureBlendMode(m_texture.get(), premultiplied) != 0)
        sdl().setTextureBlendMode(m_texture.get(), SDL_BLENDMODE_NONE);
}

SdlWindowHost::~SdlWindowHost() = default;

void SdlWindowHost::run()
{
    // The handler copies the shared flag, the event type and pushEvent rather than holding the
    // host, and the shared pointer keeps the flag alive. exchange lets only the first wake-up
    // since the flag was last cleared push an event.
    dispatch::mainQueue().setWakeUpHandler([pending = m_wakePending, type = m_wakeEvent, push = sdl().pushEvent] {
        if (pending->exchange(true))
            return;
        SDL_Event event {};
        event.type = type;
        push(&event);
    });
    bool needsRedraw = true;
    for (;;) {
        // The flag is cleared before pending work runs, so work posted during runPending pushes a
        // fresh event and the wait below returns at once.
        m_wakePending->store(false);
        if (dispatch::mainQueue().runPending() > 0)
            needsRedraw = true;
        if (needsRedraw)
            redraw();
        needsRedraw = false;

        SDL_Event event;
        // When realWakeTime names a time, the wait ends by then at the latest; otherwise it blocks
        // until an event comes. A timeout leaves got at 0 and skips the loop.
        auto wakeAt = realWakeTime(std::nullopt);
        int got = wakeAt ? sdl().waitEventTimeout(&event, millisecondsUntil(*wakeAt)) : sdl().waitEvent(&event);
        // After the first event, pollEvent drains the rest without waiting, so a burst of mouse
        // motion costs a single redraw.
        for (; got; got = sdl().pollEvent(&event)) {
            auto outcome = handle(event);
            if (outcome == EventOutcome::Quit) {
                // The handler is removed before returning, so work posted later no longer pushes
                // SDL events at a loop that has ended.
                dispatch::mainQueue().setWakeUpHandler({});
                return;
            }
            needsRedraw = needsRedraw || outcome == EventOutcome::Redraw;
        }
    }
}

SdlWindowHost::EventOutcome SdlWindowHost::handle(const SDL_Event& event)
{
    // The key window is read again for each event; without one, mouse input is ignored, but quit
    // and window events still count.
    auto window = ui::Application::shared().keyWindow();
    switch (event.type) {
    case SDL_QUIT:
        return EventOutcome::Quit;
    case SDL_WINDOWEVENT:
        return EventOutcome::Redraw;
    case SDL_MOUSEBUTTONDOWN:
        // Only the left button starts a touch, and m_pressed lets the motion and release that
        // follow it continue that touch; motion without a press is ignored.
        if (event.button.button != SDL_BUTTON_LEFT || !window)
            return EventOutcome::Nothing;
        m_pressed = true;
        window->touchDown(pointFor(event.button.x, event.button.y));
        return EventOutcome::Redraw;
    case SDL_MOUSEMOTION:
        if (!m_pressed || !window)
            return EventOutcome::Nothing;
        window->touchMove(pointFor(event.motion.x, event.motion.y));
        return EventOutcome::Redraw;
    case SDL_MOUSEBUTTONUP:
        // A release with no press recorded is dropped, so touchUp only ever follows a touchDown.
        if (event.button.button != SDL_BUTTON_LEFT || !m_pressed || !window)
            return EventOutcome::Nothing;
        m_pressed = false;
        window->touchUp(pointFor(event.button.x, event.button.y));
        return EventOutcome::Redraw;
    default:
        return EventOutcome::Nothing;
    }
}

// Maps window coordinates to screen points. In a window 1170 pixels wide showing a 390-point
// screen, x 585 becomes 585 × 390 / 1170 = 195; max(…, 1) avoids dividing by a zero size.
ui::Point SdlWindowHost::pointFor(int windowX, int windowY) const
{
    // A window manager may have resized the window; the picture is stretched to fill it.
    int width = 0;
    int height = 0;
    sdl().getWindowSize(m_window.get(), &width, &height);
    auto screen = ui::Screen::main().bounds();
    return { windowX * screen.width() / std::max(width, 1), windowY * screen.height() / std::max(height, 1) };
}

void SdlWindowHost::redraw()
{
    // The window is cleared to white first, so it shows white while there is no key window.
    sdl().setRenderDrawColor(m_renderer.get(), 255, 255, 255, 255);
    sdl().renderClear(m_renderer.get());
    if (auto window = ui::Application::shared().keyWindow()) {
        ui::Renderer(m_displayScale).render(*window, m_frame);
        // Flushing makes Cairo finish its drawing before the raw pixel data is handed to the
        // texture.
        cairo_surface_flush(m_frame.get());
        sdl().updateTexture(m_texture.get(), nullptr, cairo_image_surface_get_data(m_frame.get()),
            cairo_image_surface_get_stride(m_frame.get()));
        // Null rectangles copy the whole texture over the whole window, which stretches the
        // picture when the window has been resized.
        sdl().renderCopy(m_renderer.get(), m_texture.get(), nullptr, nullptr);
    }
    sdl().renderPresent(m_renderer.get());
}

}
