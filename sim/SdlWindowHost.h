#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Surface.h"
#include "sim/SdlLibrary.h"

#include <atomic>
#include <memory>
#include <string>
#include <variant>

namespace sim {

// An SDL window that shows the application's key window and turns the mouse into touches:
// a press and release of the left button is a touch, moving while pressed moves it. The main
// queue runs inside the window's event loop.
class SdlWindowHost {
public:
    // Loads SDL and opens a window as large as the device's screen at the device's scale when
    // the display has room for that, else at one pixel per point. Or why it could not.
    static std::variant<std::unique_ptr<SdlWindowHost>, std::string> open(const std::string& title);
    ~SdlWindowHost();
    SdlWindowHost(const SdlWindowHost&) = delete;
    SdlWindowHost& operator=(const SdlWindowHost&) = delete;

    double displayScale() const { return m_displayScale; }
    int pixelWidth() const { return m_frame.width(); }
    int pixelHeight() const { return m_frame.height(); }

    // Runs until the window is closed or the process is asked to end (SIGINT, SIGTERM).
    void run();

private:
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { sdl->destroyWindow(window); }
        const SdlLibrary* sdl;
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const { sdl->destroyRenderer(renderer); }
        const SdlLibrary* sdl;
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const { sdl->destroyTexture(texture); }
        const SdlLibrary* sdl;
    };
    // SDL_Init in the constructor, SDL_Quit last of all.
    struct VideoSubsystem {
        explicit VideoSubsystem(SdlLibrary library);
        ~VideoSubsystem();
        VideoSubsystem(const VideoSubsystem&) = delete;
        VideoSubsystem& operator=(const VideoSubsystem&) = delete;
        SdlLibrary sdl;
        bool ready { false };
    };

    enum class EventOutcome { Nothing, Redraw, Quit };

    SdlWindowHost(std::unique_ptr<VideoSubsystem> video, const std::string& title, double displayScale);
    EventOutcome handle(const SDL_Event& event);
    ui::Point pointFor(int windowX, int windowY) const;
    void redraw();
    const SdlLibrary& sdl() const { return m_video->sdl; }

    // Declared first so that it is torn down last.
    std::unique_ptr<VideoSubsystem> m_video;
    double m_displayScale;
    std::unique_ptr<SDL_Window, WindowDeleter> m_window { nullptr, { &sdl() } };
    std::unique_ptr<SDL_Renderer, RendererDeleter> m_renderer { nullptr, { &sdl() } };
    std::unique_ptr<SDL_Texture, TextureDeleter> m_texture { nullptr, { &sdl() } };
    ui::Surface m_frame;
    Uint32 m_wakeEvent { 0 };
    // One wake-up event in SDL's queue at a time, however often work is posted.
    std::shared_ptr<std::atomic<bool>> m_wakePending { std::make_shared<std::atomic<bool>>(false) };
    bool m_pressed { false };
};

}
