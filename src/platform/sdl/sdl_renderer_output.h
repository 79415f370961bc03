// The GPU way of SdlOutput: SDL's renderer, the client area in a streaming texture in
// which only the changed rectangles are converted and uploaded, scaled to the window with
// the frame's aspect kept (letterboxed in full screen), the caption strip in a texture of
// its own.
#pragma once

#include "platform/sdl/sdl_output.h"

namespace platform {

class SdlRendererOutput final : public SdlOutput {
public:
    ~SdlRendererOutput() override;

    bool Open(SDL_Window* sdlWindow, const HostWindow& window) override;
    bool Reset(const HostWindow& window) override;
    void ContentsChanged(const HostWindow& window, const RECT& rect) override;
    void Invalidate() override { m_StripStale = true; }
    void StripChanged() override { m_StripStale = true; }
    void Render(const HostWindow& window) override;
    bool Capture(const HostWindow& window, std::vector<uint32_t>& pixels, SIZE& size) override;
    void SetSmooth(bool smooth) override;
    void WindowToClient(int x, int y, float& clientX, float& clientY) override;
    void ClientToWindow(float clientX, float clientY, int& x, int& y) override;
    POINT EventToClient(int x, int y) override { return POINT{x, y}; }
    const char* Name() const override { return m_Name; }

private:
    void _Compose(const HostWindow& window);

    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Frame = nullptr;  // the client area, ARGB8888 = 0x00RRGGBB words
    SDL_Texture* m_Strip = nullptr;  // the caption strip, redrawn when it changes
    bool m_StripStale = true;
    bool m_Smooth = false;
    const char* m_Name = "gpu";
};

}  // namespace platform
