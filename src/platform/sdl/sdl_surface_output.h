// The software way of SdlOutput: the client area is written into the window's own surface,
// placed where the scale mode puts it and scaled by repeating pixels (no filtering: that
// would cost the CPU a pass over every changed pixel), and only the changed rectangles are
// sent to the screen. At the client's own size a presented frame goes into the surface in
// the same pass as into the kept picture (Mirror). No renderer, no textures, no GL.
#pragma once

#include <string>

#include "platform/caption_strip.h"
#include "platform/sdl/sdl_output.h"

namespace platform {

class SdlSurfaceOutput final : public SdlOutput {
public:
    bool Open(SDL_Window* sdlWindow, const HostWindow& window) override;
    bool Reset(const HostWindow& window) override;
    void ContentsChanged(const HostWindow& window, const RECT& rect) override;
    bool Mirror(const HostWindow& window, PixelMirror& mirror) override;
    void MirrorChanged(const RECT& rect) override;
    void Invalidate() override { m_FullRepaint = true; }
    void OverlaysChanged() override {}  // Render compares them with what it drew
    void SetScaleMode(ScaleMode mode) override;
    void Render(const HostWindow& window) override;
    bool Capture(const HostWindow& window, std::vector<uint32_t>& pixels, SIZE& size) override;
    const char* Name() const override { return "software"; }

private:
    // Where the client area lies in the window: its size there and its top-left corner.
    struct SViewport {
        int windowWidth = 0, windowHeight = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The caption strip as last drawn.
    struct SStripState {
        bool shown = false;
        StripButton hover = StripButton::None, pressed = StripButton::None;
        uint32_t style = 0;
        std::string title;
        bool operator==(const SStripState&) const = default;
    };

    // The surface for the window's current size; a new size repaints everything.
    SDL_Surface* _Surface(const HostWindow& window);
    // Writes a client rectangle into the surface from a picture whose row area.top starts at
    // `rows` (column 0, `pitch` words a row); the window rectangle it covers is kept for the
    // next Render.
    void _Put(SDL_Surface* surface, const uint32_t* rows, int pitch, const RECT& area);
    void _PutContents(SDL_Surface* surface, const HostWindow& window, const RECT& area);
    // A window rectangle to send at the next Render.
    void _AddPending(const SDL_Rect& rect);
    // Whether a rectangle waiting to be sent reaches into the client rows [top, bottom).
    bool _PendingReaches(int top, int bottom) const;
    void _PutStrip(SDL_Surface* surface, const HostWindow& window, bool redraw);
    void _PutNotice(SDL_Surface* surface, const HostWindow& window, bool redraw);

    SDL_Window* m_Window = nullptr;
    int m_ClientWidth = 0, m_ClientHeight = 0;
    ScaleMode m_Mode = ScaleMode::Sharp;
    SViewport m_Viewport;
    std::vector<int> m_Columns;   // client column of each viewport column
    std::vector<uint32_t> m_Row;  // one scaled row on its way into the surface
    std::vector<SDL_Rect> m_Pending;
    bool m_FullRepaint = true;
    SStripState m_Strip;
    std::vector<uint32_t> m_StripPixels;
    std::string m_Notice;  // the notice's text as last drawn; empty: none shown
    std::vector<uint32_t> m_NoticePixels;
};

}  // namespace platform
