/*
 * Turns packed 0xRRGGBB integers into cairo colours and fills, builds rounded paths, measures and
 * draws text, and supplies a seeded generator and a lighthouse shape. The fill helpers act on
 * whatever path the caller has built. FillVertical keeps that path so a stroke can follow, and
 * callers that don't stroke must clear it with cairo_new_path. FillGradient, FillGlow and
 * DrawLighthouse consume their paths. The text functions select the font on the context itself, so
 * the font stays set after they return. DrawTextBox only works out the size, stretch and position,
 * and leaves the drawing to DrawTextAt.
 */
#include "paint_kit.h"

#include <algorithm>
#include <cmath>

void SetColour(cairo_t* cr, uint32_t rgb, double alpha) {
    // Red is bits 16 to 23, green 8 to 15 and blue 0 to 7; for example 0xFF8000 gives 1.0, about
    // 0.502 and 0.0.
    cairo_set_source_rgba(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                          (rgb & 0xFF) / 255.0, alpha);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius is clamped to half the shorter side so that the corner arcs never overlap; a 140
    // x 4 bar asked for radius 5 gets radius 2, which makes its ends semicircles.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, the first arc would be joined by a line from the previous current
    // point; with it, several rounded rectangles can share one path, as the even-odd frames do.
    cairo_new_sub_path(cr);
    // The corners run clockwise from the top right, and cairo_arc joins each arc to the end of the
    // one before, which draws the straight edges.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, (top >> 16 & 0xFF) / 255.0, (top >> 8 & 0xFF) / 255.0,
                                      (top & 0xFF) / 255.0, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, (bottom >> 16 & 0xFF) / 255.0,
                                      (bottom >> 8 & 0xFF) / 255.0, (bottom & 0xFF) / 255.0, alpha);
    cairo_set_source(cr, p);
    // The path is preserved so that a stroke can follow on the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

uint32_t MixColour(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        // Each channel is interpolated on its own and rounded; MixColour(0xFF0000, 0x000000, 0.5)
        // gives 127.5 for red, which rounds to 128, so the result is 0x800000. The clamp keeps a t
        // outside 0..1 from spilling into the next byte.
        const double v = (a >> shift & 0xFF) * (1 - t) + (b >> shift & 0xFF) * t;
        out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 255.0))) << shift;
    }
    return out;
}

namespace {

void SelectFont(cairo_t* cr, const STextStyle& style) {
    cairo_select_font_face(cr, style.face, CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

}  // namespace

double TextWidth(cairo_t* cr, const std::string& text, const STextStyle& style) {
    SelectFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // The advance is the width at stretch 1; outline, glow and style.stretch are not included.
    return ext.x_advance;
}

void DrawTextAt(cairo_t* cr, const std::string& text, double x, double y, const STextStyle& style) {
    SelectFont(cr, style);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The scale comes after the translate, so x stays the left end and only the glyphs narrow.
    // Strokes drawn under this scale are narrowed horizontally too.
    cairo_scale(cr, style.stretch, 1);
    // Each stroke and fill consumes the path, so the glyph path is rebuilt before every pass.
    const auto textPath = [&] {
        cairo_move_to(cr, 0, 0);
        cairo_text_path(cr, text.c_str());
    };
    if (style.glow > 0) {
        // Four strokes go from the widest to the narrowest, each at alpha 0.12, so they stack up
        // nearer the glyphs; glow 4 gives widths 8, 6, 4 and 2.
        for (int i = 4; i >= 1; --i) {
            textPath();
            SetColour(cr, style.glowColour, 0.12);
            cairo_set_line_width(cr, style.glow * i / 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
    }
    if (style.outline > 0) {
        textPath();
        SetColour(cr, style.outlineColour);
        // A stroke straddles the path, so doubling the width puts a full outline width outside the
        // glyph; the fill that comes after covers the inner half.
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    textPath();
    SetColour(cr, style.colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawTextBox(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                 STextStyle style) {
    cairo_font_extents_t fe;
    cairo_text_extents_t te;
    for (;;) {
        SelectFont(cr, style);
        cairo_text_extents(cr, text.c_str(), &te);
        const double room = w - 2 - 2 * style.outline;
        // The stretch is room / advance, clamped between minStretch and 1. With room 82 and an
        // advance of 100, a minStretch of 0.8 gives 0.82 and the text fits; at the default of 1,
        // the size drops by one and the loop runs again. Empty text has an advance of 0, so the
        // ratio is infinite and the stretch is 1. The loop stops at size 6 even if the text still
        // overflows.
        style.stretch = std::max(style.minStretch, std::min(1.0, room / te.x_advance));
        if (te.x_advance * style.stretch <= room || style.size <= 6) break;
        style.size -= 1;
    }
    // The font was last selected at the final size, so these extents match the text that gets
    // drawn.
    cairo_font_extents(cr, &fe);
    const double tx = x + (w - te.x_advance * style.stretch) / 2;
    // The ascent-plus-descent box is centred in h; h 40, ascent 14 and descent 4 put the baseline
    // at y + 25.
    const double ty = y + (h - (fe.ascent + fe.descent)) / 2 + fe.ascent;
    DrawTextAt(cr, text, tx, ty, style);
}

uint32_t CDemoRandom::Next() {
    // These are xorshift32 steps. A state of zero would stay zero forever, which is why the
    // constructor maps seed 0 to 1.
    m_State ^= m_State << 13;
    m_State ^= m_State >> 17;
    m_State ^= m_State << 5;
    return m_State;
}

void FillGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<SColourStop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (const SColourStop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, s.at, s.r, s.g, s.b, s.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void FillGlow(cairo_t* cr, double x, double y, double radius, uint32_t rgb, double alpha) {
    const double r = (rgb >> 16 & 0xFF) / 255.0, g = (rgb >> 8 & 0xFF) / 255.0,
                 b = (rgb & 0xFF) / 255.0;
    // The disc is added to whatever path is current, so any path left over gets the glow as well.
    cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
    // Inside the inner circle (radius / 16, so 10 for radius 160) the colour is solid at alpha;
    // from there it fades to transparent at the rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, radius / 16, x, y, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, r, g, b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, r, g, b, 0);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void DrawLighthouse(cairo_t* cr, double x, double base, double height, bool lit) {
    // The base width w is 18% of the height, and the tower narrows to two thirds of that below the
    // lamp room, which takes up the top 12%.
    const double top = base - height, w = height * 0.18;
    cairo_move_to(cr, x - w / 2, base);
    cairo_line_to(cr, x - w / 3, top + height * 0.12);
    cairo_line_to(cr, x + w / 3, top + height * 0.12);
    cairo_line_to(cr, x + w / 2, base);
    cairo_close_path(cr);
    SetColour(cr, 0xF4EFE6);
    cairo_fill(cr);
    for (int band = 0; band < 3; ++band) {
        // Bands start 25%, 50% and 75% of the height above the base and are each 8% tall; for
        // height 100 they sit 25, 50 and 75 units up.
        const double y = base - height * (0.25 + 0.25 * band);
        cairo_rectangle(cr, x - w / 2.3, y, w / 1.15, height * 0.08);
        SetColour(cr, theme::kCoral);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x - w / 3, top, w / 1.5, height * 0.12);
    SetColour(cr, lit ? 0xFFE9A0 : 0x9AA4B8);
    cairo_fill(cr);
    cairo_move_to(cr, x - w / 2.5, top);
    // The roof peak rises 8% of the height above the lamp room.
    cairo_line_to(cr, x, top - height * 0.08);
    cairo_line_to(cr, x + w / 2.5, top);
    cairo_close_path(cr);
    SetColour(cr, 0x39406A);
    cairo_fill(cr);
}
