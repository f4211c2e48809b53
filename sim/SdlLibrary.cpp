/*
 * Loads SDL's shared library while the program runs and fills an SdlLibrary with the function
 * pointers the window uses. The filled struct comes back only when the binder reports nothing
 * missing; otherwise the result is a message naming the library and the reason.
 */
#include "sim/SdlLibrary.h"

#include "platform/foundation/SharedLibrary.h"

namespace sim {

std::variant<SdlLibrary, std::string> SdlLibrary::open(const std::string& soname)
{
    // A load failure returns before any lookup, with the loader's reason after the library name.
    auto opened = foundation::SharedLibrary::open(soname);
    if (auto* reason = std::get_if<std::string>(&opened))
        return "cannot load " + soname + " for the window: " + *reason;
    SdlLibrary sdl;
    // No check stands between the lookups below, so a single test after the last one covers them
    // all.
    foundation::SharedLibrary::Binder find(std::get<foundation::SharedLibrary>(opened));
    find(sdl.init, "SDL_Init");
    find(sdl.quit, "SDL_Quit");
    find(sdl.getError, "SDL_GetError");
    find(sdl.getCurrentVideoDriver, "SDL_GetCurrentVideoDriver");
    find(sdl.getDisplayUsableBounds, "SDL_GetDisplayUsableBounds");
    find(sdl.registerEvents, "SDL_RegisterEvents");
    find(sdl.pushEvent, "SDL_PushEvent");
    find(sdl.waitEvent, "SDL_WaitEvent");
    find(sdl.waitEventTimeout, "SDL_WaitEventTimeout");
    find(sdl.pollEvent, "SDL_PollEvent");
    find(sdl.createWindow, "SDL_CreateWindow");
    find(sdl.getWindowSize, "SDL_GetWindowSize");
    find(sdl.destroyWindow, "SDL_DestroyWindow");
    find(sdl.createRenderer, "SDL_CreateRenderer");
    find(sdl.setRenderDrawColor, "SDL_SetRenderDrawColor");
    find(sdl.renderClear, "SDL_RenderClear");
    find(sdl.renderCopy, "SDL_RenderCopy");
    find(sdl.renderPresent, "SDL_RenderPresent");
    find(sdl.destroyRenderer, "SDL_DestroyRenderer");
    find(sdl.createTexture, "SDL_CreateTexture");
    find(sdl.composeCustomBlendMode, "SDL_ComposeCustomBlendMode");
    find(sdl.setTextureBlendMode, "SDL_SetTextureBlendMode");
    find(sdl.updateTexture, "SDL_UpdateTexture");
    find(sdl.destroyTexture, "SDL_DestroyTexture");
    // missing() is first tested as a truth value and then appended as a name, so the message names
    // a function the library lacks.
    if (find.missing())
        return "cannot use " + soname + " for the window: it has no " + find.missing();
    return sdl;
}

}
