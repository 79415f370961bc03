/*
 * Renders a string into its own CSurface as a text picture: the pixels are filled with one colour
 * and the glyph coverage sits in the alpha plane. Render picks the method by style. Styles 0..2
 * supersample the coverage 1, 2 or 4 times. Styles 3..5 add a shadow, and 6..8 or the outline
 * variants add an outline; each of these renders a plain-style base surface and blits it several
 * times in the decoration colour, then once in the text colour. A successful Render keeps text,
 * style and flag so Restore can render again, and registers the surface when auto-restore is on;
 * Release unregisters it and clears that state.
 */
#include "graphics/text_surface.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "graphics/pixel_format.h"
#include "graphics/surface_lock.h"
#include "graphics/surface_registry.h"
#include "platform/log.h"

namespace {

// Scratch coverage beyond this many bytes is refused rather than allocated.
constexpr int64_t kMaxScratchBytes = int64_t(64) << 20;

// Offsets of the outline's sides, in the order they are drawn.
constexpr POINT kLeft{0, 1}, kTop{1, 0}, kBottom{1, 2}, kRight{2, 1};

// The sides an outline style draws: all four for 6..8, or as the hundreds of 11xx..16xx say.
int OutlineSides(int32_t style, POINT* sides) {
    // Example: 1307 has variant 13, which drops the left side and keeps top, bottom and right, 3
    // sides. Plain styles 6..8 have variant 0 and get all four.
    const int32_t variant = style / 100;
    const bool left = variant != 13 && variant != 16;
    const bool top = variant != 11 && variant != 15;
    const bool bottom = variant != 12 && variant != 15;
    const bool right = variant != 14 && variant != 16;
    int count = 0;
    if (left) sides[count++] = kLeft;
    if (top) sides[count++] = kTop;
    if (bottom) sides[count++] = kBottom;
    if (right) sides[count++] = kRight;
    return count;
}

bool IsOutlineVariant(int32_t style) {
    // Example: 1107 is variant 11 with base 7, so it is an outline over base style 1.
    const int32_t variant = style / 100, base = style % 100;
    return variant >= 11 && variant <= 16 && base >= 6 && base <= 8;
}

}  // namespace

CTextSurface::CTextSurface() {
    // The text surface registers itself; the picture inside must not restore on its own.
    m_Surface.SetAutoRestore(false);
}

CTextSurface::~CTextSurface() {
    CTextSurface::Release();
}

// Create and Load always fail, so pixels come only from Render.
bool CTextSurface::Create(int32_t, int32_t, int, bool) {
    return false;
}
bool CTextSurface::Load(const std::string&, int, bool) {
    return false;
}
void CTextSurface::Release() {
    m_Surface.Release();
    CSurfaceRegistry::Get().Remove(this);
    m_Text.clear();
    m_Style = 0;
    m_MarginX = 0;
    m_MarginY = 0;
}

int CTextSurface::GetFormat() const {
    if (!m_Surface.IsCreated()) return -1;
    return kKindText + 4 * DepthClass(m_Surface.GetBpp()) + TransparencyOf(m_Surface.GetFormat());
}

bool CTextSurface::Restore() {
    if (!IsCreated()) return false;
    // The text is copied first because Render starts with Release, which clears m_Text. A restore
    // always uses bpp 0, the desktop depth.
    const std::string text = m_Text;
    return Render(text, m_Style, 0, m_Flag != 0);
}

void CTextSurface::SetAutoRestore(bool autoRestore) {
    m_AutoRestore = autoRestore;
}
bool CTextSurface::IsAutoRestore() const {
    return m_AutoRestore != 0;
}

bool CTextSurface::Render(const std::string& text, int32_t style, int bpp, bool flag) {
    // Releasing first means a failed Render leaves the surface empty and unregistered.
    Release();
    bool done = false;
    if (style >= 0 && style <= 2) {
        constexpr int kFactors[] = {1, 2, 4};
        done = _RenderCoverage(text, kFactors[style], bpp, flag);
    } else if (style >= 3 && style <= 5) {
        // Example: a shadow offset of (3,-2) puts the shadow at (3,0) and the text at (0,2) on a
        // surface 3 wider and 2 taller, so neither copy is cut.
        const POINT shadowAt{std::max(m_ShadowX, 0), std::max(m_ShadowY, 0)};
        const POINT textAt{std::max(-m_ShadowX, 0), std::max(-m_ShadowY, 0)};
        const SIZE margin{std::abs(m_ShadowX), std::abs(m_ShadowY)};
        done = _RenderDecorated(text, style - 3, bpp, flag, margin, &shadowAt, 1, textAt);
    } else if ((style >= 6 && style <= 8) || IsOutlineVariant(style)) {
        POINT sides[4];
        const int count = OutlineSides(style, sides);
        // The expression style % 100 - 6 maps 6..8 and 1106..1608 to the plain base styles 0..2.
        done = _RenderDecorated(text, style % 100 - 6, bpp, flag, SIZE{2, 2}, sides, count,
                                POINT{1, 1});
    } else {
        KLOG_WARN("unknown style %d", style);
    }
    if (!done) {
        Release();
        return false;
    }
    m_Text = text;
    m_Style = style;
    m_Flag = flag;
    // Registers under the current owner, so RestoreAll for that owner renders the text again.
    if (m_AutoRestore) CSurfaceRegistry::Get().Add(this, GetOwner());
    return true;
}

bool CTextSurface::_RenderCoverage(const std::string& text, int factor, int bpp, bool flag) {
    int32_t width = 0, height = 0;
    m_FontStyle.Measure(text, width, height);
    if (width <= 0 || height <= 0) return false;
    // 64-bit, so width x height x factor squared cannot overflow before the size check.
    const int64_t scratchWidth = int64_t(width) * factor, scratchHeight = int64_t(height) * factor;
    if (scratchWidth * scratchHeight > kMaxScratchBytes) {
        KLOG_ERROR("text too large to render (%d x %d)", width, height);
        return false;
    }
    if (!m_Surface.Create(width, height, bpp, flag)) return false;

    // The font at the supersampled size draws the coverage; each factor x factor block
    // averages down to one alpha byte.
    CFontStyle scaled = m_FontStyle;
    scaled.SetHeight(m_FontStyle.GetHeight() * factor);
    scaled.SetWidth(m_FontStyle.GetWidth() * factor);
    scaled.SetLineSpacing(m_FontStyle.GetLineSpacing() * factor);
    std::vector<uint8_t> scratch(size_t(scratchWidth * scratchHeight), 0);
    const auto pitch = int32_t(scratchWidth);
    scaled.DrawCoverage({scratch.data(), pitch, int32_t(scratchHeight), pitch}, 0, 0, text);

    m_Surface.FillAlpha(0);
    {
        CSurfaceLock lock(&m_Surface);
        uint8_t* alpha = m_Surface.GetAlphaBits();
        const int32_t alphaPitch = m_Surface.GetAlphaPitch();
        // The shift divides by factor squared. At factor 4, sixteen samples of up to 255 sum to at
        // most 4080, and 4080 >> 4 = 255.
        const int shift = factor == 4 ? 4 : factor == 2 ? 2 : 0;
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* out = alpha + int64_t(y) * alphaPitch;
            // Output row y starts factor scratch rows down, and block steps factor samples per
            // output pixel.
            const uint8_t* block = scratch.data() + int64_t(y) * factor * pitch;
            for (int32_t x = 0; x < width; ++x, block += factor) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx) sum += block[dy * pitch + dx];
                out[x] = uint8_t(sum >> shift);
            }
        }
    }
    // The colour fill comes after the alpha is built: the pixels are flat text colour and the
    // glyph shapes live only in alpha.
    m_Surface.Fill(m_FontStyle.GetTextColor());
    m_Surface.SetAlphaEnable(true);
    return true;
}

bool CTextSurface::_RenderDecorated(const std::string& text, int baseStyle, int bpp, bool flag,
                                    SIZE margin, const POINT* offsets, int offsetCount,
                                    POINT textAt) {
    // A temporary plain-style surface that is never registered and is released when this function
    // returns.
    CTextSurface base;
    base.SetAutoRestore(false);
    base.SetOwner(GetOwner());
    base.m_FontStyle = m_FontStyle;
    if (!base.Render(text, baseStyle, bpp, flag)) return false;
    const SIZE size = base.GetSize();
    if (!m_Surface.Create(size.cx + margin.cx, size.cy + margin.cy, bpp, flag)) return false;
    m_Surface.Fill(0);
    m_Surface.FillAlpha(0);
    m_Surface.SetAlphaEnable(true);
    m_MarginX = margin.cx;
    m_MarginY = margin.cy;

    const RECT source{0, 0, size.cx, size.cy};
    const RECT clip{0, 0, size.cx + margin.cx, size.cy + margin.cy};
    // SetColor refills the base's pixels. The same coverage is therefore blitted first in the
    // decoration colour at m_DecorationAlpha, then once in the text colour at full opacity.
    base.SetColor(m_DecorationColor);
    for (int k = 0; k < offsetCount; ++k)
        m_Surface.Blt(&base.m_Surface, offsets[k].x, offsets[k].y, source, clip, m_DecorationAlpha);
    base.SetColor(m_FontStyle.GetTextColor());
    m_Surface.Blt(&base.m_Surface, textAt.x, textAt.y, source, clip, 256);
    return true;
}

void CTextSurface::SetColor(COLORREF color) {
    m_FontStyle.SetTextColor(color);
    m_Surface.Fill(color);
}
COLORREF CTextSurface::GetColor() const {
    return m_FontStyle.GetTextColor();
}

void CTextSurface::SetShadowOffset(int32_t x, int32_t y) {
    m_ShadowX = x;
    m_ShadowY = y;
}
void CTextSurface::GetShadowOffset(int32_t& x, int32_t& y) const {
    x = m_ShadowX;
    y = m_ShadowY;
}

void CTextSurface::SetDecorationColor(COLORREF color) {
    m_DecorationColor = color;
}
COLORREF CTextSurface::GetDecorationColor() const {
    return m_DecorationColor;
}
void CTextSurface::SetDecorationAlpha(int32_t alpha) {
    // Stored clamped to 0..255, the range the decoration blits receive as their opacity.
    m_DecorationAlpha = std::clamp(alpha, 0, 255);
}
int32_t CTextSurface::GetDecorationAlpha() const {
    return m_DecorationAlpha;
}

int32_t CTextSurface::GetStyle() const {
    return m_Style;
}
CFontStyle& CTextSurface::GetFontStyle() {
    return m_FontStyle;
}
const CFontStyle& CTextSurface::GetFontStyle() const {
    return m_FontStyle;
}

SIZE CTextSurface::GetMargin() const {
    return SIZE{m_MarginX, m_MarginY};
}
void CTextSurface::GetMargin(int32_t& x, int32_t& y) const {
    x = m_MarginX;
    y = m_MarginY;
}
