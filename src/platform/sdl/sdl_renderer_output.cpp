#include "platform/sdl/sdl_renderer_output.h"

#include "platform/caption_strip.h"
#include "platform/host_window.h"
#include "platform/log.h"

namespace platform {

SdlRendererOutput::~SdlRendererOutput() {
    if (m_Strip) SDL_DestroyTexture(m_Strip);
    if (m_Frame) SDL_DestroyTexture(m_Frame);
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
}

bool SdlRendererOutput::Open(SDL_Window* sdlWindow, const HostWindow& window) {
    m_Renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!m_Renderer) m_Renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!m_Renderer) {
        KLOG_ERROR("no renderer for the window: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_Renderer, &info) == 0 && info.name) m_Name = info.name;
    return Reset(window);
}

bool SdlRendererOutput::Reset(const HostWindow& window) {
    SDL_RenderSetLogicalSize(m_Renderer, window.clientWidth, window.clientHeight);
    if (m_Frame) SDL_DestroyTexture(m_Frame);
    m_Frame = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                window.clientWidth, window.clientHeight);
    if (m_Strip) SDL_DestroyTexture(m_Strip);
    m_Strip = nullptr;
    if (!m_Frame) {
        KLOG_ERROR("no texture for the frame: %s", SDL_GetError());
        return false;
    }
    SetSmooth(m_Smooth);
    ContentsChanged(window, window.ClientRect());
    return true;
}

void SdlRendererOutput::ContentsChanged(const HostWindow& window, const RECT& rect) {
    const SDL_Rect area{rect.left, rect.top, rect.Width(), rect.Height()};
    const uint32_t* first =
        window.contents.data() + size_t(rect.top) * size_t(window.clientWidth) + size_t(rect.left);
    if (SDL_UpdateTexture(m_Frame, &area, first, window.clientWidth * 4) != 0)
        KLOG_WARN("texture upload failed: %s", SDL_GetError());
}

void SdlRendererOutput::SetSmooth(bool smooth) {
    m_Smooth = smooth;
    if (m_Frame)
        SDL_SetTextureScaleMode(m_Frame, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void SdlRendererOutput::Render(const HostWindow& window) {
    _Compose(window);
    SDL_RenderPresent(m_Renderer);
}

void SdlRendererOutput::_Compose(const HostWindow& window) {
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_Renderer);
    SDL_RenderCopy(m_Renderer, m_Frame, nullptr, nullptr);
    if (!window.stripShown) return;
    if (!m_Strip) {
        m_Strip = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    window.clientWidth, kCaptionStripHeight);
        m_StripStale = true;
    }
    if (m_Strip && m_StripStale) {
        const auto pixels = RenderCaptionStrip(window.clientWidth, window.style, window.title,
                                               window.stripHover, window.stripPressed);
        SDL_UpdateTexture(m_Strip, nullptr, pixels.data(), window.clientWidth * 4);
        m_StripStale = false;
    }
    const SDL_Rect area{0, 0, window.clientWidth, kCaptionStripHeight};
    if (m_Strip) SDL_RenderCopy(m_Renderer, m_Strip, nullptr, &area);
}

bool SdlRendererOutput::Capture(const HostWindow& window, std::vector<uint32_t>& pixels,
                                SIZE& size) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(m_Renderer, &width, &height) != 0 || width <= 0 || height <= 0)
        return false;
    _Compose(window);
    pixels.assign(size_t(width) * size_t(height), 0);
    // Reading covers the whole output, not only the letterboxed viewport.
    SDL_RenderSetLogicalSize(m_Renderer, 0, 0);
    const SDL_Rect all{0, 0, width, height};
    const bool read = SDL_RenderReadPixels(m_Renderer, &all, SDL_PIXELFORMAT_ARGB8888,
                                           pixels.data(), width * 4) == 0;
    SDL_RenderSetLogicalSize(m_Renderer, window.clientWidth, window.clientHeight);
    if (!read) {
        KLOG_WARN("%s", SDL_GetError());
        return false;
    }
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    size = SIZE{width, height};
    return true;
}

void SdlRendererOutput::WindowToClient(int x, int y, float& clientX, float& clientY) {
    SDL_RenderWindowToLogical(m_Renderer, x, y, &clientX, &clientY);
}

void SdlRendererOutput::ClientToWindow(float clientX, float clientY, int& x, int& y) {
    SDL_RenderLogicalToWindow(m_Renderer, clientX, clientY, &x, &y);
}

}  // namespace platform
