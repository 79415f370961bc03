/*
 * Presents a window through SDL's renderer. Open makes the renderer, and Reset makes a streaming
 * texture at the client size that ContentsChanged fills with the changed rectangles of
 * window.contents. Render rebuilds the whole output each time: it clears to black, has the scaler
 * draw the frame where FitFrame places it, then draws the strip and notice textures stretched to
 * the picture's width and scale, and presents. Capture composes the same picture and reads it
 * back. Open, and through it Reset, must succeed before any upload, because they make the texture
 * the other methods write to.
 */
#include "platform/sdl/sdl_renderer_output.h"

#include "platform/caption_strip.h"
#include "platform/host_window.h"
#include "platform/log.h"

namespace platform {

namespace {

// An overlay bar (the client's width, kCaptionStripHeight rows) scaled with the picture.
int32_t BarHeight(const HostWindow& window, const FrameFit& fit) {
    // Scales the bar's rows as the picture is scaled. Example: with a 480-row client shown 960
    // rows tall, the bar is drawn 2 x kCaptionStripHeight rows high. The division rounds down.
    return kCaptionStripHeight * fit.target.Height() / window.clientHeight;
}

}  // namespace

SdlRendererOutput::~SdlRendererOutput() {
    _ReleaseOverlays();
    m_Scaler.Release();
    // SDL textures belong to their renderer, so the textures and the scaler's resources go before
    // the renderer.
    if (m_Frame) SDL_DestroyTexture(m_Frame);
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
}

bool SdlRendererOutput::Open(SDL_Window* sdlWindow, const HostWindow& window) {
    m_Renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer, SDL's software renderer still serves this output.
    if (!m_Renderer) m_Renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!m_Renderer) {
        KLOG_ERROR("no renderer for the window: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    // If the query fails, the name stays "gpu".
    if (SDL_GetRendererInfo(m_Renderer, &info) == 0 && info.name) m_Name = info.name;
    // Reset makes the frame texture and uploads the whole client area, so Open leaves a complete
    // picture.
    return Reset(window);
}

void SdlRendererOutput::_ReleaseOverlays() {
    if (m_Strip) SDL_DestroyTexture(m_Strip);
    m_Strip = nullptr;
    if (m_Notice) SDL_DestroyTexture(m_Notice);
    m_Notice = nullptr;
    m_NoticeDrawn.clear();
}

bool SdlRendererOutput::Reset(const HostWindow& window) {
    if (m_Frame) SDL_DestroyTexture(m_Frame);
    m_Frame = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                window.clientWidth, window.clientHeight);
    // The overlays and the scaler were sized for the old client width. They are dropped here and
    // made again on the next compose.
    _ReleaseOverlays();
    m_Scaler.Release();
    if (!m_Frame) {
        KLOG_ERROR("no texture for the frame: %s", SDL_GetError());
        return false;
    }
    // The new texture holds nothing yet, so the whole of window.contents is uploaded.
    ContentsChanged(window, window.ClientRect());
    return true;
}

void SdlRendererOutput::ContentsChanged(const HostWindow& window, const RECT& rect) {
    const SDL_Rect area{rect.left, rect.top, rect.Width(), rect.Height()};
    // Points at the rect's top-left word in contents. Example: rect (10, 20) in a 640-wide client
    // starts at word 20 x 640 + 10 = 12810. The source pitch is the full client row, clientWidth x
    // 4 bytes.
    const uint32_t* first =
        window.contents.data() + size_t(rect.top) * size_t(window.clientWidth) + size_t(rect.left);
    if (SDL_UpdateTexture(m_Frame, &area, first, window.clientWidth * 4) != 0)
        KLOG_WARN("texture upload failed: %s", SDL_GetError());
}

void SdlRendererOutput::Render(const HostWindow& window) {
    _Compose(window);
    SDL_RenderPresent(m_Renderer);
}

void SdlRendererOutput::_Compose(const HostWindow& window) {
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    // The whole output again: the renderer may have taken the window's size before the
    // desktop had finished resizing it (full screen), and keep a stale viewport.
    SDL_RenderSetViewport(m_Renderer, nullptr);
    SDL_RenderClear(m_Renderer);
    // The picture is fitted to the renderer's pixels, which may outnumber the window's
    // units on a high-density display.
    int width = 0, height = 0;
    // Example: a 640 x 480 client in a window 1280 x 960 renderer pixels tall is fitted to those
    // 1280 x 960, not to the window's own units.
    SDL_GetRendererOutputSize(m_Renderer, &width, &height);
    const FrameFit fit = FitFrame(window.ClientSize(), SIZE{width, height}, m_Mode);
    m_Scaler.Draw(m_Renderer, m_Frame, window.ClientSize(), fit);
    _ComposeStrip(window, fit);
    _ComposeNotice(window, fit);
}

void SdlRendererOutput::_ComposeStrip(const HostWindow& window, const FrameFit& fit) {
    if (!window.stripShown) return;
    if (!m_Strip) {
        m_Strip = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    window.clientWidth, kCaptionStripHeight);
        // A new texture has no content, so the strip is drawn into it below.
        m_StripStale = true;
    }
    if (!m_Strip) return;
    // Also set by OverlaysChanged, so hover, press, title or style changes are redrawn only when
    // reported.
    if (m_StripStale) {
        const auto pixels = RenderCaptionStrip(window.clientWidth, window.style, window.title,
                                               window.stripHover, window.stripPressed);
        SDL_UpdateTexture(m_Strip, nullptr, pixels.data(), window.clientWidth * 4);
        m_StripStale = false;
    }
    // Over the picture's top rows, scaled with it.
    const SDL_Rect area{fit.target.left, fit.target.top, fit.target.Width(),
                        BarHeight(window, fit)};
    SDL_RenderCopy(m_Renderer, m_Strip, nullptr, &area);
}

void SdlRendererOutput::_ComposeNotice(const HostWindow& window, const FrameFit& fit) {
    if (window.notice.empty()) return;
    if (!m_Notice) {
        m_Notice = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     window.clientWidth, kCaptionStripHeight);
        // Clearing the record of what was drawn forces the comparison below to draw into the new
        // texture.
        m_NoticeDrawn.clear();
    }
    if (!m_Notice) return;
    // The notice is rendered again only when its text differs from what the texture holds.
    if (m_NoticeDrawn != window.notice) {
        const auto pixels = RenderNoticeBar(window.clientWidth, window.notice);
        SDL_UpdateTexture(m_Notice, nullptr, pixels.data(), window.clientWidth * 4);
        m_NoticeDrawn = window.notice;
    }
    // Over the picture's bottom rows, scaled with it.
    const int32_t height = BarHeight(window, fit);
    // Placed so the bar's bottom edge meets the picture's bottom edge.
    const SDL_Rect area{fit.target.left, fit.target.bottom - height, fit.target.Width(), height};
    SDL_RenderCopy(m_Renderer, m_Notice, nullptr, &area);
}

bool SdlRendererOutput::Capture(const HostWindow& window, std::vector<uint32_t>& pixels,
                                SIZE& size) {
    int width = 0, height = 0;
    // A failed query or an empty output gives no capture.
    if (SDL_GetRendererOutputSize(m_Renderer, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    // Composes without presenting, so the read-back shows the current contents and overlays.
    _Compose(window);
    pixels.assign(size_t(width) * size_t(height), 0);
    const bool read = SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           pixels.data(), width * 4) == 0;
    if (!read) {
        KLOG_WARN("%s", SDL_GetError());
        return false;
    }
    // Clears the alpha byte, which gives 0x00RRGGBB words.
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    size = SIZE{width, height};
    return true;
}

}  // namespace platform
