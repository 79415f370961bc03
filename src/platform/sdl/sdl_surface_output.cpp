/*
 * Presents a window in software by writing into the SDL window surface. _Surface fits the client
 * into the surface with FitFrame and caches the placement and a table of source columns. _Put
 * scales a client rectangle into the surface by picking source pixels and converting them to the
 * surface's format, and queues the rectangle in m_Pending, so Render sends only what was written.
 * A full repaint, pending after Reset, a new placement or a strip that went away, clears to black
 * and writes the contents, strip and notice again. The strip and notice are rewritten whenever
 * queued content reaches their rows. Mirror lets the frame be written straight into the surface
 * when its placement and format need no scaling or conversion.
 */
#include "platform/sdl/sdl_surface_output.h"

#include <algorithm>

#include "platform/host_window.h"
#include "platform/log.h"

namespace platform {

namespace {

// The frame's words are 0x00RRGGBB: SDL's RGB888 (the top byte unused).
constexpr uint32_t kClientFormat = SDL_PIXELFORMAT_RGB888;
// More changed rectangles than this in one frame go to the screen as their bounding box.
constexpr size_t kMaxPendingRects = 32;

// Each viewport pixel shows the client pixel under its middle, as the pointer is mapped.
int SourceOf(int v, int viewportSize, int clientSize) {
    // Samples at the middle of viewport pixel v, in 64-bit so the products cannot overflow.
    // Example: viewport 960, client 640: v = 0, 1, 2, 3 give client pixels 0, 1, 1, 2.
    return int((2 * int64_t(v) + 1) * clientSize / (2 * int64_t(viewportSize)));
}

// First viewport pixel whose source pixel is at or after client pixel v.
int ToViewport(int v, int viewportSize, int clientSize) {
    // The smallest viewport pixel whose SourceOf is at least v, so a half-open client range [a, b)
    // maps to [ToViewport(a), ToViewport(b)). Example: viewport 960, client 640: v = 1 gives 2559
    // / 1280 = 1 and v = 2 gives 4479 / 1280 = 3, and SourceOf(3) is 2.
    return int((2 * int64_t(v) * viewportSize + clientSize - 1) / (2 * int64_t(clientSize)));
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

}  // namespace

bool SdlSurfaceOutput::Open(SDL_Window* sdlWindow, const HostWindow& window) {
    m_Window = sdlWindow;
    // Reset goes no further when the window has no surface at all.
    if (!SDL_GetWindowSurface(m_Window)) {
        KLOG_ERROR("no surface for the window: %s", SDL_GetError());
        return false;
    }
    return Reset(window);
}

bool SdlSurfaceOutput::Reset(const HostWindow& window) {
    m_ClientWidth = window.clientWidth;
    m_ClientHeight = window.clientHeight;
    // A zeroed viewport no longer matches the surface size, so the next _Surface places the
    // picture again and sets a full repaint.
    m_Viewport = SViewport{};
    m_FullRepaint = true;
    return _Surface(window) != nullptr;
}

void SdlSurfaceOutput::SetScaleMode(ScaleMode mode) {
    if (mode == m_Mode) return;
    m_Mode = mode;
    m_Viewport = SViewport{};  // placed again at the next use
}

SDL_Surface* SdlSurfaceOutput::_Surface(const HostWindow& window) {
    SDL_Surface* surface = SDL_GetWindowSurface(m_Window);
    // A null result makes every caller skip its work. An empty client yields null as well.
    if (!surface || m_ClientWidth <= 0 || m_ClientHeight <= 0) return nullptr;
    // SDL may replace the surface when the window is resized. The cached placement holds only
    // while the surface keeps the size it was computed for.
    if (surface->w == m_Viewport.windowWidth && surface->h == m_Viewport.windowHeight)
        return surface;
    const FrameFit fit = FitFrame(window.ClientSize(), SIZE{surface->w, surface->h}, m_Mode);
    SViewport view;
    view.windowWidth = surface->w;
    view.windowHeight = surface->h;
    view.x = fit.target.left;
    view.y = fit.target.top;
    view.width = fit.target.Width();
    view.height = fit.target.Height();
    m_Viewport = view;
    m_Columns.resize(size_t(view.width));
    // The column table is filled once per placement, so the inner loop of _Put is a lookup.
    for (int x = 0; x < view.width; ++x)
        m_Columns[size_t(x)] = SourceOf(x, view.width, m_ClientWidth);
    m_Row.resize(size_t(view.width));
    // What was written before sits at the old placement, so everything is drawn again.
    m_FullRepaint = true;
    return surface;
}

void SdlSurfaceOutput::_Put(SDL_Surface* surface, const uint32_t* rows, int pitch,
                            const RECT& area) {
    const SViewport& view = m_Viewport;
    // Maps the client rectangle to viewport pixels. When the picture is shrunk, a rectangle may
    // cover no viewport pixel and nothing is written.
    const int left = ToViewport(area.left, view.width, m_ClientWidth);
    const int right = ToViewport(area.right, view.width, m_ClientWidth);
    const int top = ToViewport(area.top, view.height, m_ClientHeight);
    const int bottom = ToViewport(area.bottom, view.height, m_ClientHeight);
    if (left >= right || top >= bottom) return;
    // A surface that needs locking and cannot be locked is skipped without queueing anything.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const uint32_t format = surface->format->format;
    const int bytes = surface->format->BytesPerPixel;
    auto* target = static_cast<uint8_t*>(surface->pixels) + size_t(view.y + top) * surface->pitch +
                   size_t(view.x + left) * bytes;
    // At the client's own size, no pixel is picked: the block is converted in one call from rows +
    // area.left.
    if (view.width == m_ClientWidth && view.height == m_ClientHeight) {
        SDL_ConvertPixels(right - left, bottom - top, kClientFormat, rows + area.left, pitch * 4,
                          format, target, surface->pitch);
    } else {
        for (int y = top; y < bottom; ++y, target += surface->pitch) {
            const int clientRow = SourceOf(y, view.height, m_ClientHeight);
            // rows points at the client row area.top, which is why the source row is taken
            // relative to it.
            const uint32_t* source = rows + size_t(clientRow - area.top) * size_t(pitch);
            for (int x = left; x < right; ++x)
                m_Row[size_t(x - left)] = source[m_Columns[size_t(x)]];
            // Each picked row is staged in m_Row and converted into the surface's format one row
            // at a time.
            SDL_ConvertPixels(right - left, 1, kClientFormat, m_Row.data(), (right - left) * 4,
                              format, target, surface->pitch);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    // The rectangle is queued in surface pixels, shifted by the viewport's offset.
    _AddPending(SDL_Rect{view.x + left, view.y + top, right - left, bottom - top});
}

void SdlSurfaceOutput::_AddPending(const SDL_Rect& rect) {
    // Past kMaxPendingRects, each new rectangle is merged into the last one. The merged box may
    // resend pixels that did not change, but it never leaves a written pixel out.
    if (m_Pending.size() < kMaxPendingRects)
        m_Pending.push_back(rect);
    else
        m_Pending.back() = Union(m_Pending.back(), rect);
}

void SdlSurfaceOutput::_PutContents(SDL_Surface* surface, const HostWindow& window,
                                    const RECT& area) {
    _Put(surface, window.contents.data() + size_t(area.top) * size_t(window.clientWidth),
         window.clientWidth, area);
}

bool SdlSurfaceOutput::_PendingReaches(int top, int bottom) const {
    // Maps client rows to surface rows and checks only vertical overlap, because the bars span the
    // client's full width.
    const int first = m_Viewport.y + ToViewport(top, m_Viewport.height, m_ClientHeight);
    const int last = m_Viewport.y + ToViewport(bottom, m_Viewport.height, m_ClientHeight);
    for (const SDL_Rect& rect : m_Pending)
        if (rect.y < last && rect.y + rect.h > first) return true;
    return false;
}

void SdlSurfaceOutput::ContentsChanged(const HostWindow& window, const RECT& rect) {
    SDL_Surface* surface = _Surface(window);
    // When a full repaint is pending, the next Render writes all of contents anyway.
    if (!surface || m_FullRepaint) return;  // the repaint takes it all
    _PutContents(surface, window, rect);
}

// At the client's own size and in its pixel format, the surface's viewport takes the frame
// as the contents do: one pass writes both.
bool SdlSurfaceOutput::Mirror(const HostWindow& window, PixelMirror& mirror) {
    SDL_Surface* surface = _Surface(window);
    // Offered only when one write of a frame word is already the right surface pixel. That means
    // no repaint is pending, the surface needs no lock, its format is RGB888 with a pitch in whole
    // words, and the viewport is at the client's size.
    if (!surface || m_FullRepaint || SDL_MUSTLOCK(surface)) return false;
    if (surface->format->format != kClientFormat || surface->pitch % 4 != 0) return false;
    const SViewport& view = m_Viewport;
    if (view.width != m_ClientWidth || view.height != m_ClientHeight) return false;
    mirror.pitch = surface->pitch / 4;
    // origin is the viewport's top-left word, and pitch is counted in words.
    mirror.origin =
        static_cast<uint32_t*>(surface->pixels) + ptrdiff_t(view.y) * mirror.pitch + view.x;
    return true;
}

void SdlSurfaceOutput::MirrorChanged(const RECT& rect) {
    // The viewport is unscaled whenever Mirror was offered, so only the offset is added.
    _AddPending(
        SDL_Rect{m_Viewport.x + rect.left, m_Viewport.y + rect.top, rect.Width(), rect.Height()});
}

void SdlSurfaceOutput::_PutStrip(SDL_Surface* surface, const HostWindow& window, bool redraw) {
    // The state being drawn is kept so it can be compared with the state last written.
    SStripState state{window.stripShown, window.stripHover, window.stripPressed, window.style,
                      window.title};
    if (!state.shown) {
        // A hidden strip is still recorded, so Render can see that it went away.
        m_Strip = state;
        return;
    }
    const RECT area{0, 0, window.clientWidth, std::min(kCaptionStripHeight, window.clientHeight)};
    // Content written over the strip's place is covered again.
    if (!redraw && state == m_Strip && !_PendingReaches(area.top, area.bottom)) return;
    // Rendered again only when the state changed or nothing was rendered yet. Covering content
    // that reached the strip's rows reuses the cached pixels.
    if (!(state == m_Strip) || m_StripPixels.empty()) {
        m_StripPixels = RenderCaptionStrip(window.clientWidth, window.style, window.title,
                                           window.stripHover, window.stripPressed);
    }
    m_Strip = state;
    _Put(surface, m_StripPixels.data(), window.clientWidth, area);
}

void SdlSurfaceOutput::_PutNotice(SDL_Surface* surface, const HostWindow& window, bool redraw) {
    // A client shorter than the bar shows only the bar's bottom rows.
    const int height = std::min(kCaptionStripHeight, window.clientHeight);
    const RECT area{0, window.clientHeight - height, window.clientWidth, window.clientHeight};
    if (window.notice.empty()) {
        // A notice that went away leaves the picture under it to bring back.
        if (!m_Notice.empty() && !redraw) _PutContents(surface, window, area);
        m_Notice.clear();
        return;
    }
    // Content written over the notice's place is covered again.
    if (!redraw && window.notice == m_Notice && !_PendingReaches(area.top, area.bottom)) return;
    // The bar is rendered again only when its text changed or nothing was rendered yet.
    if (window.notice != m_Notice || m_NoticePixels.empty()) {
        m_NoticePixels = RenderNoticeBar(window.clientWidth, window.notice);
        m_Notice = window.notice;
    }
    // The bar's rows are the bottom ones of a kCaptionStripHeight bar.
    _Put(surface,
         m_NoticePixels.data() + size_t(kCaptionStripHeight - height) * size_t(window.clientWidth),
         window.clientWidth, area);
}

void SdlSurfaceOutput::Render(const HostWindow& window) {
    SDL_Surface* surface = _Surface(window);
    if (!surface) return;
    // A strip that went away leaves content to bring back.
    if (m_Strip.shown && !window.stripShown) m_FullRepaint = true;
    if (m_FullRepaint) {
        m_FullRepaint = false;
        // The whole surface is about to be sent, so earlier queued rectangles are dropped.
        m_Pending.clear();
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        _PutContents(surface, window, window.ClientRect());
        _PutStrip(surface, window, true);
        _PutNotice(surface, window, true);
        if (SDL_UpdateWindowSurface(m_Window) != 0)
            KLOG_WARN("cannot show the window: %s", SDL_GetError());
        // Clears the rectangles that the _Put calls of this repaint queued; the whole-surface
        // update above already sent them.
        m_Pending.clear();
        return;
    }
    // Bars go after content, so that any content queued since the last Render is covered again
    // before sending.
    _PutStrip(surface, window, false);
    _PutNotice(surface, window, false);
    // When nothing was written, no update call is made.
    if (m_Pending.empty()) return;
    if (SDL_UpdateWindowSurfaceRects(m_Window, m_Pending.data(), int(m_Pending.size())) != 0)
        KLOG_WARN("cannot show the window: %s", SDL_GetError());
    m_Pending.clear();
}

bool SdlSurfaceOutput::Capture(const HostWindow& window, std::vector<uint32_t>& pixels,
                               SIZE& size) {
    // Brings the surface up to date, and to the screen, before it is read.
    Render(window);
    SDL_Surface* surface = _Surface(window);
    if (!surface) return false;
    pixels.assign(size_t(surface->w) * size_t(surface->h), 0);
    // A surface that cannot be locked gives no capture.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const bool read =
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                          surface->pitch, kClientFormat, pixels.data(), surface->w * 4) == 0;
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!read) {
        KLOG_WARN("%s", SDL_GetError());
        return false;
    }
    // Clears the top byte, which gives 0x00RRGGBB words.
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    size = SIZE{surface->w, surface->h};
    return true;
}

}  // namespace platform
