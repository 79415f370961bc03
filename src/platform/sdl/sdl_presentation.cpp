// Picking how windows are presented, and making the output for it.
#include <cstring>

#include "platform/sdl/sdl_output.h"
#include "platform/sdl/sdl_renderer_output.h"
#include "platform/sdl/sdl_surface_output.h"

// Last: it brings Xlib, whose macros (None, Bool) would clash with our names.
#include <SDL_syswm.h>

namespace platform {

namespace {

// Whether the X server behind the window renders through a GPU for its clients (DRI3 or
// DRI2). Xvfb and most remote servers offer neither: GL there is a software rasteriser.
bool HasDirectRendering(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    int opcode = 0, event = 0, error = 0;
    for (const char* extension : {"DRI3", "DRI2"})
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return true;
    return false;
}

}  // namespace

bool ParseSdlPresentation(const char* text, SdlPresentation& presentation) {
    static constexpr struct {
        const char* name;
        SdlPresentation value;
    } kNames[] = {{"auto", SdlPresentation::Auto},
                  {"gpu", SdlPresentation::Gpu},
                  {"software", SdlPresentation::Software}};
    for (const auto& name : kNames) {
        if (std::strcmp(text, name.name) == 0) {
            presentation = name.value;
            return true;
        }
    }
    return false;
}

SdlPresentation ChooseSdlPresentation(SdlPresentation wanted, SDL_Window* window) {
    if (wanted != SdlPresentation::Auto) return wanted;
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && *driver) return SdlPresentation::Gpu;  // SDL was told which renderer to use
    return HasDirectRendering(window) ? SdlPresentation::Gpu : SdlPresentation::Software;
}

std::unique_ptr<SdlOutput> NewSdlOutput(SdlPresentation presentation) {
    if (presentation == SdlPresentation::Software) {
        // The window surface itself, not SDL's GL texture standing in for it.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return std::make_unique<SdlSurfaceOutput>();
    }
    return std::make_unique<SdlRendererOutput>();
}

}  // namespace platform
