// The GPU way of SdlOutput: SDL's renderer, the client area in a streaming texture in
// which only the changed rectangles are converted and uploaded, fitted to the window by the
// scale mode with the frame's aspect kept (letterboxed); the caption strip and the notice in
// textures of their own.
#pragma once

#include <string>

#include "platform/sdl/sdl_frame_scaler.h"
#include "platform/sdl/sdl_output.h"

namespace platform {

class SdlRendererOutput final : public SdlOutput {
public:
    ~SdlRendererOutput() override;

    bool Open(SDL_Window* sdlWindow, const HostWindow& window) override;
    bool Reset(const HostWindow& window) override;
    void ContentsChanged(const HostWindow& window, const RECT& rect) override;
    void Invalidate() override {}
    void OverlaysChanged() override { m_StripStale = true; }
    void SetScaleMode(ScaleMode mode) override { m_Mode = mode; }
    void Render(const HostWindow& window) override;
    bool Capture(const HostWindow& window, std::vector<uint32_t>& pixels, SIZE& size) override;
    const char* Name() const override { return m_Name; }

private:
    void _Compose(const HostWindow& window);
    void _ComposeStrip(const HostWindow& window, const FrameFit& fit);
    void _ComposeNotice(const HostWindow& window, const FrameFit& fit);
    void _ReleaseOverlays();

    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Frame = nullptr;   // the client area, ARGB8888 = 0x00RRGGBB words
    SDL_Texture* m_Strip = nullptr;   // the caption strip, redrawn when it changes
    SDL_Texture* m_Notice = nullptr;  // the notice bar, redrawn when its text changes
    std::string m_NoticeDrawn;
    SdlFrameScaler m_Scaler;
    bool m_StripStale = true;
    ScaleMode m_Mode = ScaleMode::Sharp;
    const char* m_Name = "gpu";
};

}  // namespace platform
