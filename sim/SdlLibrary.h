#pragma once

#include <SDL.h>

#include <string>
#include <variant>

namespace sim {

inline constexpr const char* kSdlLibraryName = "libSDL2-2.0.so.0";

// The SDL functions the window uses, found in SDL's library while the program runs: only a
// window needs SDL, and loading it with the libraries it pulls in (X11, Wayland, sound, codecs)
// at every start would slow down each headless run for nothing.
struct SdlLibrary {
    // Loads `soname` and finds every function below in it; or why not, naming the library.
    static std::variant<SdlLibrary, std::string> open(const std::string& soname = kSdlLibraryName);

    decltype(&SDL_Init) init { nullptr };
    decltype(&SDL_Quit) quit { nullptr };
    decltype(&SDL_GetError) getError { nullptr };
    decltype(&SDL_GetCurrentVideoDriver) getCurrentVideoDriver { nullptr };
    decltype(&SDL_GetDisplayUsableBounds) getDisplayUsableBounds { nullptr };
    decltype(&SDL_RegisterEvents) registerEvents { nullptr };
    decltype(&SDL_PushEvent) pushEvent { nullptr };
    decltype(&SDL_WaitEvent) waitEvent { nullptr };
    decltype(&SDL_WaitEventTimeout) waitEventTimeout { nullptr };
    decltype(&SDL_PollEvent) pollEvent { nullptr };
    decltype(&SDL_CreateWindow) createWindow { nullptr };
    decltype(&SDL_GetWindowSize) getWindowSize { nullptr };
    decltype(&SDL_DestroyWindow) destroyWindow { nullptr };
    decltype(&SDL_CreateRenderer) createRenderer { nullptr };
    decltype(&SDL_SetRenderDrawColor) setRenderDrawColor { nullptr };
    decltype(&SDL_RenderClear) renderClear { nullptr };
    decltype(&SDL_RenderCopy) renderCopy { nullptr };
    decltype(&SDL_RenderPresent) renderPresent { nullptr };
    decltype(&SDL_DestroyRenderer) destroyRenderer { nullptr };
    decltype(&SDL_CreateTexture) createTexture { nullptr };
    decltype(&SDL_ComposeCustomBlendMode) composeCustomBlendMode { nullptr };
    decltype(&SDL_SetTextureBlendMode) setTextureBlendMode { nullptr };
    decltype(&SDL_UpdateTexture) updateTexture { nullptr };
    decltype(&SDL_DestroyTexture) destroyTexture { nullptr };
};

}
