/*
 * Lays out, hit-tests and paints a title bar for a full-screen window as 0x00RRGGBB pixel rows.
 * Buttons depends only on the style bits and lists the buttons right to left, so hit testing and
 * painting agree on which slot holds which button. TrackStripPointer keeps hover and pressed in
 * the caller's variables and turns a left-button release over the button it went down on into a
 * window message. Canvas clips every write to the strip's width and kCaptionStripHeight rows, so
 * glyphs and title text near the edges are cut off rather than written out of bounds.
 */
#include "platform/caption_strip.h"

#include "platform/host.h"
#include "platform/text/font.h"

namespace platform {
namespace {

// Width of each button's slot in pixels; hit testing and drawing both count slots of this width
// from the right edge.
constexpr int32_t kButtonWidth = 36;
constexpr int32_t kTitleLeft = 8;
constexpr uint32_t kBarColour = 0x2B2B30;
constexpr uint32_t kHoverColour = 0x4A4A52;
constexpr uint32_t kPressColour = 0x1A1A1E;
constexpr uint32_t kCloseHoverColour = 0xC42B1C;
constexpr uint32_t kGlyphColour = 0xF0F0F0;
constexpr uint32_t kEdgeColour = 0x5A5A60;

// Buttons from the right edge leftwards.
std::vector<StripButton> Buttons(uint32_t style) {
    std::vector<StripButton> buttons;
    // Close is pushed first so it lands in slot 0 at the far right; a missing style bit drops that
    // button and moves the ones after it one slot right.
    if (style & WS_SYSMENU) buttons.push_back(StripButton::Close);
    if (style & WS_MAXIMIZEBOX) buttons.push_back(StripButton::Restore);
    if (style & WS_MINIMIZEBOX) buttons.push_back(StripButton::Minimize);
    return buttons;
}

class Canvas {
public:
    Canvas(std::vector<uint32_t>& pixels, int32_t width) : m_Pixels(pixels), m_Width(width) {}
    void Put(int32_t x, int32_t y, uint32_t colour) {
        if (x >= 0 && x < m_Width && y >= 0 && y < kCaptionStripHeight)
            m_Pixels[size_t(y) * size_t(m_Width) + size_t(x)] = colour;
    }
    // Blends the colour in by 8-bit coverage placed at (left, top).
    void Blend(const std::vector<uint8_t>& coverage, int32_t coverWidth, int32_t left, int32_t top,
               uint32_t colour) {
        // Coverage is row-major with coverWidth bytes a row: with coverWidth 100, index 250 lands
        // at (left + 50, top + 2).
        for (size_t i = 0; i < coverage.size(); ++i) {
            const int32_t x = left + int32_t(i % size_t(coverWidth));
            const int32_t y = top + int32_t(i / size_t(coverWidth));
            if (!coverage[i] || x < 0 || x >= m_Width || y < 0 || y >= kCaptionStripHeight)
                continue;
            uint32_t& pixel = m_Pixels[size_t(y) * size_t(m_Width) + size_t(x)];
            const uint32_t a = coverage[i];
            uint32_t mixed = 0;
            // Blends the blue, green and red bytes separately as (over*a + under*(255-a))/255,
            // leaving the top byte 0; e.g. a = 128, under 0x2B, over 0xF0 gives (30720 + 5461)/255
            // = 141.
            for (int shift = 0; shift <= 16; shift += 8) {
                const uint32_t under = (pixel >> shift) & 0xFF, over = (colour >> shift) & 0xFF;
                mixed |= ((over * a + under * (255 - a)) / 255) << shift;
            }
            pixel = mixed;
        }
    }
    void Fill(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = left; x < right; ++x) Put(x, y, colour);
    }

private:
    std::vector<uint32_t>& m_Pixels;
    int32_t m_Width;
};

void DrawGlyph(Canvas& canvas, StripButton button, int32_t left) {
    // Glyphs are centred in their slot: with left 100, cx is 118 and cy is 12.
    const int32_t cx = left + kButtonWidth / 2;
    const int32_t cy = kCaptionStripHeight / 2;
    switch (button) {
        case StripButton::Minimize:
            canvas.Fill(cx - 5, cy, cx + 5, cy + 1, kGlyphColour);
            break;
        case StripButton::Restore:
            canvas.Fill(cx - 5, cy - 5, cx + 5, cy - 4, kGlyphColour);
            canvas.Fill(cx - 5, cy + 4, cx + 5, cy + 5, kGlyphColour);
            canvas.Fill(cx - 5, cy - 5, cx - 4, cy + 5, kGlyphColour);
            canvas.Fill(cx + 4, cy - 5, cx + 5, cy + 5, kGlyphColour);
            break;
        case StripButton::Close:
            // Draws the two diagonals of a 10-pixel cross; the second is shifted by one so both
            // cover rows cy-5 through cy+4.
            for (int32_t i = -5; i < 5; ++i) {
                canvas.Put(cx + i, cy + i, kGlyphColour);
                canvas.Put(cx + i, cy - i - 1, kGlyphColour);
            }
            break;
        case StripButton::None:
            break;
    }
}

void DrawTitle(Canvas& canvas, std::string_view sjisTitle, int32_t room) {
    if (sjisTitle.empty() || room <= 0) return;
    // "ＭＳ Ｐゴシック", the system's proportional Gothic face.
    FontRequest request;
    request.face = "\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";
    request.height = 16;
    const auto font = Font::Open(request);
    // The font's own line height sets the coverage buffer's rows; a height outside
    // 1..kCaptionStripHeight draws no title at all.
    const int32_t height = font->Metrics().height;
    if (height <= 0 || height > kCaptionStripHeight) return;
    std::vector<uint8_t> coverage(size_t(room) * size_t(height), 0);
    font->Draw(sjisTitle, 0, 0, CoverageBuffer{coverage.data(), room, height, room});
    // Centred vertically: a 16-pixel line height in the 24-pixel strip starts at row 4.
    canvas.Blend(coverage, room, kTitleLeft, (kCaptionStripHeight - height) / 2, kGlyphColour);
}

}  // namespace

StripButton HitTestCaptionStrip(int32_t width, uint32_t style, int32_t x, int32_t y) {
    if (y < 0 || y >= kCaptionStripHeight || x < 0 || x >= width) return StripButton::None;
    // Slots count from the right edge: with width 800, x 799..764 is slot 0 and x 763..728 is slot
    // 1.
    const int32_t slot = (width - 1 - x) / kButtonWidth;
    const auto buttons = Buttons(style);
    // Slots beyond the shown buttons, the title area included, answer None.
    return slot < int32_t(buttons.size()) ? buttons[size_t(slot)] : StripButton::None;
}

StripCommand TrackStripPointer(int32_t width, uint32_t style, int32_t x, int32_t y, int button,
                               bool down, StripButton& hover, StripButton& pressed) {
    const StripButton hit = HitTestCaptionStrip(width, style, x, y);
    hover = hit;
    // Hover follows every event, but only the left button (0) presses or clicks; moves (-1) and
    // other buttons leave pressed unchanged.
    if (button != 0) return {};
    if (down) {
        pressed = hit;
        return {};
    }
    // A click needs the release over the button the press hit; releasing anywhere else cancels it,
    // and pressed is cleared either way.
    const bool clicked = pressed != StripButton::None && pressed == hit;
    pressed = StripButton::None;
    if (!clicked) return {};
    switch (hit) {
        case StripButton::Minimize:
            return {WM_SYSCOMMAND, SC_MINIMIZE};
        case StripButton::Restore:
            return {WM_SYSCOMMAND, SC_RESTORE};
        case StripButton::Close:
            return {WM_CLOSE, 0};
        case StripButton::None:
            break;
    }
    return {};
}

std::vector<uint32_t> RenderCaptionStrip(int32_t width, uint32_t style, std::string_view sjisTitle,
                                         StripButton hovered, StripButton pressed) {
    if (width <= 0) return {};
    std::vector<uint32_t> pixels(size_t(width) * kCaptionStripHeight, kBarColour);
    Canvas canvas(pixels, width);
    const auto buttons = Buttons(style);
    for (size_t slot = 0; slot < buttons.size(); ++slot) {
        const StripButton button = buttons[slot];
        // Slot 0 starts at width - 36; on a strip narrower than its buttons the leftmost ones get
        // negative x and Canvas clips them.
        const int32_t left = width - int32_t(slot + 1) * kButtonWidth;
        uint32_t background = kBarColour;
        // Pressed wins over hover, and only Close has its own hover colour.
        if (button == pressed)
            background = kPressColour;
        else if (button == hovered)
            background = button == StripButton::Close ? kCloseHoverColour : kHoverColour;
        canvas.Fill(left, 0, left + kButtonWidth, kCaptionStripHeight, background);
        DrawGlyph(canvas, button, left);
    }
    // The title gets what the buttons leave, less a kTitleLeft margin on each side: width 800 with
    // three buttons leaves 800 - 108 - 16 = 676 pixels.
    DrawTitle(canvas, sjisTitle, width - int32_t(buttons.size()) * kButtonWidth - 2 * kTitleLeft);
    // A thin line under the bar keeps it apart from the picture below.
    canvas.Fill(0, kCaptionStripHeight - 1, width, kCaptionStripHeight, kEdgeColour);
    return pixels;
}

// The same bar without buttons; its edge line is on row 0 rather than the last row.
std::vector<uint32_t> RenderNoticeBar(int32_t width, std::string_view sjisText) {
    if (width <= 0) return {};
    std::vector<uint32_t> pixels(size_t(width) * kCaptionStripHeight, kBarColour);
    Canvas canvas(pixels, width);
    DrawTitle(canvas, sjisText, width - 2 * kTitleLeft);
    canvas.Fill(0, 0, width, 1, kEdgeColour);  // the line above it, toward the picture
    return pixels;
}

}  // namespace platform
