// The things the heroines hold in event pictures.
#include <cmath>

#include "paint_kit.h"

namespace {

// Draws the lantern centred on the origin, 72 units wide and 92 tall. The hanging string runs from
// y = -110 down to -50, which is the top of the upper cap, so the string meets the cap.
void Lantern(cairo_t* cr) {
    FillGlow(cr, 0, 0, 120, 0xBFE6FF, 0.55);
    cairo_move_to(cr, 0, -110);
    cairo_line_to(cr, 0, -50);
    SetColour(cr, 0x2A2420);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_save(cr);
    // The ellipse is traced as a unit circle under this scale. The path keeps its ellipse shape
    // after the restore, so the radial gradient below and the rib line widths are in unscaled
    // units.
    cairo_scale(cr, 36, 46);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // The inner circle is offset up and left (-8, -8), which puts the pale highlight off centre.
    // The outer radius of 46 reaches the ellipse's top and bottom.
    cairo_pattern_t* paper = cairo_pattern_create_radial(-8, -8, 4, 0, 0, 46);
    cairo_pattern_add_color_stop_rgb(paper, 0, 0.92, 0.97, 1);
    cairo_pattern_add_color_stop_rgb(paper, 1, 0.45, 0.65, 0.92);
    cairo_set_source(cr, paper);
    cairo_fill(cr);
    cairo_pattern_destroy(paper);
    // Seven ribs at y = -36 to 36 in steps of 12, all inside ±46, so the square root never goes
    // negative. The half-width follows the ellipse x = 36·√(1 − (y/46)²). For example, rib 3 at y
    // = 36 gives 36·√0.388 ≈ 22.4.
    for (int rib = -3; rib <= 3; ++rib) {
        const double y = rib * 12;
        const double half = 36 * std::sqrt(1 - (y / 46) * (y / 46));
        cairo_move_to(cr, -half, y);
        cairo_line_to(cr, half, y);
    }
    SetColour(cr, 0x2E4272, 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The caps span -50..-42 and 42..50, so they overlap the ellipse's ends at ±46.
    cairo_rectangle(cr, -16, -50, 32, 8);
    cairo_rectangle(cr, -16, 42, 32, 8);
    SetColour(cr, 0x2A2420);
    cairo_fill(cr);
}

void Sketchbook(cairo_t* cr) {
    // The rotation stays on the context after return. DrawProp's save and restore undo it.
    cairo_rotate(cr, -0.06);
    RoundRect(cr, -105, -70, 210, 150, 4);
    SetColour(cr, 0xFBF6EA);
    cairo_fill_preserve(cr);
    SetColour(cr, 0x5A4A3A);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x = -95; x <= 95; x += 14) {  // the spiral binding
        // The x values run -95, -81, … 87, giving 14 rings on the top edge. The colour and width
        // are set inside the loop because each ring is stroked on its own.
        cairo_arc(cr, x, -70, 4, 0, 2 * M_PI);
        SetColour(cr, 0x7D8294);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // Pencil: the horizon, the hill and the lighthouse.
    cairo_move_to(cr, -90, 30);
    cairo_line_to(cr, 90, 30);
    cairo_move_to(cr, -90, 60);
    cairo_curve_to(cr, -40, 20, 10, 14, 90, 40);
    // The tower is a trapezoid that narrows from x 14..40 at its base to 20..34 at y = -40. The
    // roof's peak is at (27, -52).
    cairo_move_to(cr, 14, 18);
    cairo_line_to(cr, 20, -40);
    cairo_line_to(cr, 34, -40);
    cairo_line_to(cr, 40, 20);
    cairo_move_to(cr, 17, -40);
    cairo_line_to(cr, 27, -52);
    cairo_line_to(cr, 37, -40);
    for (int band = 0; band < 3; ++band) {
        // Bands at y = -20, -6 and 8. Each band is inset by one more unit per side to follow the
        // tower's taper.
        cairo_move_to(cr, 19 + band, -20 + band * 14);
        cairo_line_to(cr, 35 - band, -20 + band * 14);
    }
    // All pencil lines are stroked together, at 80% alpha.
    SetColour(cr, 0x4A4A55, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void Painting(cairo_t* cr) {
    cairo_rotate(cr, 0.04);
    cairo_rectangle(cr, -125, -90, 250, 180);
    SetColour(cr, 0x8A5A3A);
    cairo_fill(cr);
    // The canvas is 230 × 160 inside the 250 × 180 frame, which leaves a 10-unit border.
    cairo_rectangle(cr, -115, -80, 230, 160);
    FillVertical(cr, -80, 80, 0x0B1230, 0x2E4272);
    // Two beams from the two lighthouses, crossing high in the sky.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 90, 30);
        cairo_line_to(cr, -side * 60, -80);
        cairo_line_to(cr, -side * 100, -60);
        cairo_close_path(cr);
        SetColour(cr, 0xFFE9A0, 0.45);
        cairo_fill(cr);
        DrawLighthouse(cr, side * 90, side < 0 ? 60 : 44, 40, true);
    }
    cairo_move_to(cr, -115, 80);
    cairo_curve_to(cr, -70, 40, -20, 50, 10, 80);
    cairo_close_path(cr);
    SetColour(cr, 0x141A2C);
    cairo_fill(cr);
    for (int figure = 0; figure < 3; ++figure) {  // three small people on the hill
        // The figures stand at fx = -70, -54 and -38, with fy = 58, 56 and 54, so each one stands
        // higher as the hill rises.
        const double fx = -70 + figure * 16, fy = 58 - figure * 2;
        cairo_arc(cr, fx, fy - 12, 4, 0, 2 * M_PI);
        cairo_rectangle(cr, fx - 4, fy - 8, 8, 12);
        SetColour(cr, 0x0A0B12);
        cairo_fill(cr);
    }
    for (int star = 0; star < 14; ++star) {
        // The positions come from the multipliers modulo the canvas size, not from randomness, so
        // every painting has the same stars. For example, star 1 is at (-47, -33) and star 2 at
        // (6, -56).
        cairo_arc(cr, -100 + (star * 53) % 200, -70 + (star * 37) % 60, 1.2, 0, 2 * M_PI);
        SetColour(cr, 0xFFFFFF, 0.8);
        cairo_fill(cr);
    }
}

}  // namespace

// Moves to (x, y) and scales, then shifts by a per-prop offset in prop units, so the offset grows
// with scale. A prop name that matches none of the branches draws nothing. The save and restore
// contain the props' rotations.
void DrawProp(cairo_t* cr, const std::string& prop, double x, double y, double scale) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    if (prop == "lantern") {
        cairo_translate(cr, -120, 40);
        Lantern(cr);
    } else if (prop == "sketchbook") {
        cairo_translate(cr, 0, 60);
        Sketchbook(cr);
    } else if (prop == "painting") {
        cairo_translate(cr, 0, -20);
        Painting(cr);
    }
    cairo_restore(cr);
}
