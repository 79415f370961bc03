// How a window's client area reaches the screen. Two ways:
// - the GPU way: SDL's renderer with a streaming texture, scaled by the GPU as the scale
//   mode says; the whole window is drawn again whenever something changed;
// - the software way: the changed rectangles are written straight into the window's own
//   surface (shared memory with the X server), scaled by repeating pixels, and only those
//   are sent. Without a GPU this
//   loads no GL stack (tens of MiB) and costs next to nothing while the picture stands.
// Both place the picture where FitFrame puts it and draw the caption strip over its top rows
// and the notice over its bottom rows. The host picks one per window (see
// ChooseSdlPresentation), forwards the window's events to it and maps the pointer itself.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/frame_convert.h"
#include "platform/frame_fit.h"
#include "platform/geometry.h"
#include "platform/sdl/sdl_presentation.h"

namespace platform {

struct HostWindow;

class SdlOutput {
public:
    virtual ~SdlOutput() = default;

    // Sets up for the window's client size; false with the reason logged.
    virtual bool Open(SDL_Window* sdlWindow, const HostWindow& window) = 0;
    // The client size changed.
    virtual bool Reset(const HostWindow& window) = 0;
    // Part of window.contents changed.
    virtual void ContentsChanged(const HostWindow& window, const RECT& rect) = 0;
    // Where the next frame may be written alongside window.contents, in the same form, so
    // that it needs no copy out of the contents; false when the output cannot take it so.
    virtual bool Mirror(const HostWindow& window, PixelMirror& mirror) { return false; }
    // Part of the mirror was written (in place of ContentsChanged).
    virtual void MirrorChanged(const RECT& rect) {}
    // The window's size changed, it went full screen, or the window manager asks for a
    // complete repaint.
    virtual void Invalidate() = 0;
    // The caption strip or the notice may look different.
    virtual void OverlaysChanged() = 0;
    // How the picture fits a window of another size than its own.
    virtual void SetScaleMode(ScaleMode mode) = 0;
    // Brings what changed to the screen.
    virtual void Render(const HostWindow& window) = 0;
    // The whole window as shown (letterbox included), 0x00RRGGBB, rows top-down.
    virtual bool Capture(const HostWindow& window, std::vector<uint32_t>& pixels, SIZE& size) = 0;
    virtual const char* Name() const = 0;
};

std::unique_ptr<SdlOutput> NewSdlOutput(SdlPresentation presentation);

// Auto: the GPU way where the display offers direct rendering (DRI), or where SDL was told
// a render driver (SDL_RENDER_DRIVER) or runs without X; the software way otherwise (a
// display without a GPU, such as Xvfb or a remote X server).
SdlPresentation ChooseSdlPresentation(SdlPresentation wanted, SDL_Window* window);

}  // namespace platform
