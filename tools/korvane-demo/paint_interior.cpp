// The rooms of the story: grandmother's house, the café by the harbour and the lamp room at
// the top of the harbour lighthouse. Each looks out onto the sea through its windows.
#include <cmath>

#include "paint_scenery.h"

namespace {

struct SBox {
    double x, y, w, h;
};

// A framed window showing the sea, the sky and the harbour lighthouse of the time of day,
// split by a mullion; the view is the outdoor picture (w x h) scaled into the box.
void SeaWindow(cairo_t* cr, const SBox& box, double w, double h, uint32_t frame,
               const SSkyColours& sky, CDemoRandom& random) {
    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    cairo_translate(cr, box.x, box.y);
    cairo_scale(cr, box.w / w, box.h / h);
    Sky(cr, w, h * 0.6, sky, random);
    Sea(cr, w, h * 0.6, h, sky, random);
    DrawLighthouse(cr, w * 0.7, h * 0.62, h * 0.35, sky.dark > 0.3);
    cairo_restore(cr);
    cairo_rectangle(cr, box.x - 8, box.y - 8, box.w + 16, box.h + 16);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColour(cr, MixColour(frame, 0x000000, sky.dark * 0.6));
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_rectangle(cr, box.x + box.w / 2 - 3, box.y, 6, box.h);
    cairo_fill(cr);
}

constexpr uint32_t kLampLight = 0xFFD980;  // the warm light of lamps indoors

// A cup on a saucer standing at (x, base).
void Cup(cairo_t* cr, double x, double base, uint32_t colour) {
    cairo_save(cr);
    cairo_translate(cr, x, base);
    cairo_save(cr);
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, 22, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, 0xF4F0E8);
    cairo_fill(cr);
    cairo_move_to(cr, -14, -26);
    cairo_line_to(cr, -11, -2);
    cairo_line_to(cr, 11, -2);
    cairo_line_to(cr, 14, -26);
    cairo_close_path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
    cairo_arc(cr, 17, -16, 6, -M_PI / 2, M_PI / 2);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

void PaintRoom(cairo_t* cr, double w, double h, const SSkyColours& sky, CDemoRandom& random) {
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, MixColour(0xEADCC4, 0x2A2438, sky.dark),
                 MixColour(0xC9B08A, 0x1A1628, sky.dark));
    cairo_new_path(cr);
    Brush(cr, random, 0, 0, w, h * 0.7, MixColour(0xEADCC4, 0x2A2438, sky.dark), 300, 0.25);
    SeaWindow(cr, {470, 90, 250, 200}, w, h, 0x8A5A3A, sky, random);
    // Floor, shelf and desk.
    cairo_rectangle(cr, 0, h * 0.78, w, h * 0.22);
    FillVertical(cr, h * 0.78, h, MixColour(0x9A6A44, 0x000000, sky.dark * 0.6),
                 MixColour(0x6A4428, 0x000000, sky.dark * 0.6));
    cairo_new_path(cr);
    Brush(cr, random, 0, h * 0.78, w, h, MixColour(0x9A6A44, 0x000000, sky.dark * 0.6), 150, 0.3);
    cairo_rectangle(cr, 60, 150, 180, 300);
    SetColour(cr, MixColour(0x7A4E30, 0x000000, sky.dark * 0.6));
    cairo_fill(cr);
    for (int s = 0; s < 4; ++s) {
        for (int b = 0; b < 8; ++b) {
            cairo_rectangle(cr, 70 + b * 20, 160 + s * 72, 14, 60 - (b % 3) * 8);
            SetColour(cr, MixColour(b % 2 ? 0x3D5A80 : 0xB5503C, 0x000000, sky.dark * 0.5));
            cairo_fill(cr);
        }
    }
    if (sky.dark > 0.6) FillGlow(cr, 380, 380, 160, kLampLight, 0.45);  // a lamp at night
}

void PaintCafe(cairo_t* cr, double w, double h, const SSkyColours& sky, CDemoRandom& random) {
    const double shade = sky.dark * 0.6;
    // Cream plaster above a panelled wainscot.
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, MixColour(0xF1E3C8, 0x2A2438, shade),
                 MixColour(0xD9BE94, 0x1A1628, shade));
    cairo_new_path(cr);
    Brush(cr, random, 0, 0, w, h * 0.6, MixColour(0xF1E3C8, 0x2A2438, shade), 260, 0.22);
    cairo_rectangle(cr, 0, h * 0.58, w, h * 0.14);
    SetColour(cr, MixColour(0x8C5E3C, 0x000000, shade));
    cairo_fill(cr);
    for (double x = 20; x < w; x += 80) {
        RoundRect(cr, x, h * 0.6, 60, h * 0.1, 4);
        SetColour(cr, MixColour(0x7A4E30, 0x000000, shade));
        cairo_fill(cr);
    }
    // The big window onto the harbour, white frame.
    SeaWindow(cr, {70, 80, 420, 240}, w, h, 0xE8E0D0, sky, random);
    // Shelves of cups and jars on the right.
    for (int s = 0; s < 3; ++s) {
        const double y = 120 + s * 90;
        cairo_rectangle(cr, 560, y, 200, 8);
        SetColour(cr, MixColour(0x6A4428, 0x000000, shade));
        cairo_fill(cr);
        for (int k = 0; k < 4; ++k) {
            const uint32_t colours[] = {0xE76F51, 0x2E5E9A, 0xE9C46A, 0x5E8A4E};
            if ((s + k) % 3 == 0) {
                RoundRect(cr, 575 + k * 46, y - 44, 30, 44, 6);
                SetColour(cr, MixColour(0xC8D8D0, 0x000000, shade), 0.85);
                cairo_fill(cr);
                cairo_rectangle(cr, 578 + k * 46, y - 26, 24, 24);
                SetColour(cr, MixColour(0x8A5A3A, 0x000000, shade));
                cairo_fill(cr);
            } else {
                Cup(cr, 590 + k * 46, y, MixColour(colours[(s + k) % 4], 0x000000, shade));
            }
        }
    }
    // Pendant lamps.
    for (int i = 0; i < 3; ++i) {
        const double x = 180 + i * 220;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, 50);
        SetColour(cr, 0x2A2A30);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, x, 72, 24, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        SetColour(cr, MixColour(0x2E5E4A, 0x000000, shade));
        cairo_fill(cr);
        FillGlow(cr, x, 78, 60 + 80 * sky.dark, kLampLight, 0.35 + 0.3 * sky.dark);
    }
    // The counter in front, with cups and a small plant.
    cairo_rectangle(cr, 0, h * 0.74, w, h * 0.05);
    SetColour(cr, MixColour(0xA8743E, 0x000000, shade));
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h * 0.79, w, h * 0.21);
    FillVertical(cr, h * 0.79, h, MixColour(0x7A4E30, 0x000000, shade),
                 MixColour(0x5A3620, 0x000000, shade));
    cairo_new_path(cr);
    for (double x = 0; x < w; x += 48) {
        cairo_move_to(cr, x, h * 0.79);
        cairo_line_to(cr, x, h);
    }
    SetColour(cr, 0x000000, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Brush(cr, random, 0, h * 0.8, w, h, MixColour(0x7A4E30, 0x000000, shade), 120, 0.25);
    Cup(cr, 120, h * 0.75, MixColour(0xF4F0E8, 0x000000, shade));
    Cup(cr, 660, h * 0.75, MixColour(0xE76F51, 0x000000, shade));
    RoundRect(cr, 720, h * 0.75 - 34, 34, 34, 5);
    SetColour(cr, MixColour(0xB5503C, 0x000000, shade));
    cairo_fill(cr);
    for (int leaf = 0; leaf < 5; ++leaf) {
        const double a = M_PI * (1.1 + leaf * 0.2);
        cairo_save(cr);
        cairo_translate(cr, 737 + std::cos(a) * 22, h * 0.75 - 40 + std::sin(a) * 22);
        cairo_rotate(cr, a);
        cairo_scale(cr, 16, 7);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColour(cr, MixColour(0x4E8A4E, 0x000000, shade));
        cairo_fill(cr);
    }
}

void PaintLampRoom(cairo_t* cr, double w, double h, const SSkyColours& sky, CDemoRandom& random) {
    // The view all round: sky and sea behind the glazing.
    Sky(cr, w, h * 0.55, sky, random);
    Sea(cr, w, h * 0.55, h, sky, random);
    const bool lit = sky.dark > 0.3;
    const uint32_t iron = MixColour(0x3A4250, 0x000000, sky.dark * 0.5);
    // Glazing bars and the gallery rail outside.
    for (double x = 40; x < w; x += 180) {
        cairo_rectangle(cr, x, 0, 10, h * 0.74);
        SetColour(cr, iron);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, h * 0.1, w, 8);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h * 0.64, w, 6);
    cairo_fill(cr);
    for (double x = 12; x < w; x += 36) {
        cairo_rectangle(cr, x, h * 0.64, 3, h * 0.1);
        cairo_fill(cr);
    }
    // The lens: a barrel of glass prisms round a bull's eye, on its iron pedestal.
    const double cx = w / 2, top = h * 0.16, bottom = h * 0.7, lw = w * 0.3;
    if (lit) {
        Beam(cr, cx, h * 0.42, w * 0.6, M_PI + 0.12);
        Beam(cr, cx, h * 0.42, w * 0.6, -0.12);
    }
    RoundRect(cr, cx - lw / 2, top, lw, bottom - top, 24);
    FillGradient(
        cr, cx - lw / 2, 0, cx + lw / 2, 0,
        {{0, 0.75, 0.88, 0.9, 0.55}, {0.45, 0.95, 0.98, 1, 0.75}, {1, 0.6, 0.75, 0.8, 0.55}});
    for (double y = top + 14; y < bottom - 8; y += 16) {  // the prism rings
        cairo_move_to(cr, cx - lw / 2 + 6, y);
        cairo_curve_to(cr, cx - lw / 4, y + 5, cx + lw / 4, y + 5, cx + lw / 2 - 6, y);
        SetColour(cr, 0xFFFFFF, 0.45);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    for (int ring = 5; ring >= 1; --ring) {  // the bull's eye
        cairo_arc(cr, cx, h * 0.42, ring * 14, 0, 2 * M_PI);
        SetColour(cr, ring % 2 ? 0xE8F6F8 : 0xB8D8DE, 0.6);
        cairo_fill(cr);
    }
    if (lit) FillGlow(cr, cx, h * 0.42, 90, 0xFFF4D0, 1.0);  // the lamp behind the lens
    RoundRect(cr, cx - lw / 2, top, lw, bottom - top, 24);
    SetColour(cr, iron);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - lw / 3, bottom, lw / 1.5, h * 0.1);
    SetColour(cr, iron);
    cairo_fill(cr);
    // The iron wall below the windows.
    cairo_rectangle(cr, 0, h * 0.74, w, h * 0.26);
    FillVertical(cr, h * 0.74, h, MixColour(0xE8E4DA, 0x10121A, sky.dark * 0.8),
                 MixColour(0xB8B2A4, 0x0A0B12, sky.dark * 0.8));
    cairo_new_path(cr);
    for (double x = 30; x < w; x += 60) {  // rivets
        cairo_arc(cr, x, h * 0.77, 3, 0, 2 * M_PI);
        SetColour(cr, iron, 0.7);
        cairo_fill(cr);
    }
    Brush(cr, random, 0, h * 0.78, w, h, MixColour(0xD8D2C4, 0x10121A, sky.dark * 0.8), 160, 0.25);
    if (lit) FillGlow(cr, cx, h * 0.8, 260, kLampLight, 0.3);
}
