// The three heroines, drawn as busts with anti-aliased edges over transparency. Each has
// her own hair, eyes and clothes; the expression changes brows, eyes and mouth. Event
// pictures put a heroine into a painted scene.
#include <cmath>
#include <cstring>
#include <string>

#include "looks.h"
#include "paint_kit.h"

namespace {

enum class Hair { Short, Long, Twintails };

// A heroine's design. who is matched against the who= option, hair picks the shapes, and the
// colours are 0xRRGGBB.
struct SDesign {
    const char* who;
    Hair hair;
    uint32_t hairColour, eyeColour, top, accent, skirt;
};

// Order matters for the fallback, since DesignFor returns the first entry for an unknown or empty
// who.
constexpr SDesign kDesigns[] = {
    {"atu", Hair::Short, 0x7A4A2A, 0xB0502A, 0x27325A, 0xD8413A, 0x27325A},      // Akari
    {"kon", Hair::Long, 0x1E1E2C, 0x2E5E9A, 0xF2F4F8, 0x2E5E9A, 0x2E5E9A},       // Shio
    {"ser", Hair::Twintails, 0xE8C46A, 0x3C8A5A, 0x5E8A4E, 0xF2EAD8, 0x6A4A3A},  // Yui
};

const SDesign& DesignFor(const std::string& who) {
    for (const SDesign& d : kDesigns)
        if (who == d.who) return d;
    return kDesigns[0];
}

// Adds an ellipse path by scaling a unit circle. restore undoes the scale but keeps the path, so a
// later stroke uses the normal line width.
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// The stroke uses up the path, so callers call fill_preserve first when they want both a fill and
// an outline.
void Outline(cairo_t* cr, double width = 2.0) {
    SetColour(cr, 0x2A1E22, 0.9);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// All shapes use a 400x600 frame that the painters scale to size. Long hair and twintails add
// their own back shapes, then every style gets the round head mass behind the face.
void BackHair(cairo_t* cr, const SDesign& d) {
    SetColour(cr, d.hairColour);
    if (d.hair == Hair::Long) {
        cairo_move_to(cr, 105, 170);
        cairo_curve_to(cr, 80, 300, 90, 420, 120, 470);
        cairo_line_to(cr, 280, 470);
        cairo_curve_to(cr, 310, 420, 320, 300, 295, 170);
        cairo_close_path(cr);
        cairo_fill_preserve(cr);
        Outline(cr);
    } else if (d.hair == Hair::Twintails) {
        // side runs -1 then +1, mirroring each tail about x=200 with its base 110 pixels out.
        for (int side = -1; side <= 1; side += 2) {
            const double x = 200 + side * 110;
            cairo_move_to(cr, x - side * 10, 130);
            cairo_curve_to(cr, x + side * 60, 180, x + side * 50, 330, x + side * 20, 400);
            cairo_curve_to(cr, x - side * 10, 330, x - side * 20, 220, x - side * 30, 160);
            cairo_close_path(cr);
            SetColour(cr, d.hairColour);
            cairo_fill_preserve(cr);
            Outline(cr);
        }
    }
    Ellipse(cr, 200, 175, 100, 105);
    SetColour(cr, d.hairColour);
    cairo_fill_preserve(cr);
    Outline(cr);
}

void Body(cairo_t* cr, const SDesign& d) {
    // Neck, then shoulders and chest down to the bottom of the picture.
    cairo_rectangle(cr, 180, 250, 40, 50);
    SetColour(cr, 0xF6D6C0);
    cairo_fill(cr);
    cairo_move_to(cr, 70, 600);
    cairo_curve_to(cr, 70, 380, 110, 310, 200, 300);
    cairo_curve_to(cr, 290, 310, 330, 380, 330, 600);
    cairo_close_path(cr);
    FillVertical(cr, 300, 600, d.top, MixColour(d.top, 0x000000, 0.25));
    Outline(cr);
    // Collar and the accent (ribbon or tie).
    cairo_move_to(cr, 160, 305);
    cairo_line_to(cr, 200, 350);
    cairo_line_to(cr, 240, 305);
    // Only Long hair gets a collar in the accent colour; the other designs get a white one.
    SetColour(cr, d.hair == Hair::Long ? d.accent : 0xF2F4F8);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    cairo_move_to(cr, 200, 350);
    cairo_line_to(cr, 175, 395);
    cairo_line_to(cr, 200, 380);
    cairo_line_to(cr, 225, 395);
    cairo_close_path(cr);
    SetColour(cr, d.accent);
    cairo_fill_preserve(cr);
    Outline(cr, 1.5);
    if (d.hair == Hair::Twintails) {  // cardigan opening
        cairo_move_to(cr, 200, 400);
        cairo_line_to(cr, 200, 600);
        SetColour(cr, MixColour(d.top, 0x000000, 0.35));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
}

// smile closes the eyes into arcs and opens the mouth, and surprised widens the eyes, raises the
// brows and rounds the mouth. sad shortens the eyes and tilts the brows, and angry tilts them the
// other way. Any other value gives the neutral face.
void Face(cairo_t* cr, const SDesign& d, const std::string& face) {
    Ellipse(cr, 200, 195, 78, 92);
    FillVertical(cr, 100, 290, 0xFBE3D0, 0xF2CDB4);
    Outline(cr);
    // Eyes.
    const bool closed = face == "smile";
    const bool wide = face == "surprised";
    for (int side = -1; side <= 1; side += 2) {
        const double ex = 200 + side * 32, ey = 200;
        if (closed) {
            cairo_arc(cr, ex, ey + 6, 14, M_PI * 1.1, M_PI * 1.9);
            Outline(cr, 3);
            continue;
        }
        // The eye height is 20 for surprised, 14 for sad and 17 otherwise; the iris is 4 shorter
        // and sits 2 lower.
        const double ry = wide ? 20 : (face == "sad" ? 14 : 17);
        Ellipse(cr, ex, ey, 13, ry);
        SetColour(cr, 0xFFFFFF);
        cairo_fill_preserve(cr);
        Outline(cr, 1.5);
        Ellipse(cr, ex, ey + 2, 9, ry - 4);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, ey - ry, 0, ey + ry);
        const uint32_t c = d.eyeColour;
        // The iris runs from the eye colour scaled by 255/400, about 64%, at the top to full
        // colour at the bottom.
        cairo_pattern_add_color_stop_rgb(p, 0, (c >> 16 & 0xFF) / 400.0, (c >> 8 & 0xFF) / 400.0,
                                         (c & 0xFF) / 400.0);
        cairo_pattern_add_color_stop_rgb(p, 1, (c >> 16 & 0xFF) / 255.0, (c >> 8 & 0xFF) / 255.0,
                                         (c & 0xFF) / 255.0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        Ellipse(cr, ex - 3, ey - 5, 3.5, 4.5);
        SetColour(cr, 0xFFFFFF);
        cairo_fill(cr);
        // Upper lash line.
        cairo_arc(cr, ex, ey + 2, 15, M_PI * 1.15, M_PI * 1.85);
        Outline(cr, 3.5);
    }
    // Brows.
    for (int side = -1; side <= 1; side += 2) {
        const double bx = 200 + side * 32, by = face == "surprised" ? 166 : 172;
        // tilt lowers the brow's inner end and raises the outer end by half as much. angry's
        // positive tilt slopes the brows toward the nose, and sad's negative tilt slopes them
        // away.
        double tilt = 0;
        if (face == "angry") tilt = 7;
        if (face == "sad") tilt = -6;
        cairo_move_to(cr, bx - side * 14, by + tilt);
        cairo_line_to(cr, bx + side * 14, by - tilt / 2);
        SetColour(cr, MixColour(d.hairColour, 0x000000, 0.3));
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    // Blush.
    for (int side = -1; side <= 1; side += 2) {
        Ellipse(cr, 200 + side * 46, 232, 14, 6);
        SetColour(cr, 0xF08080, face == "smile" ? 0.45 : 0.25);
        cairo_fill(cr);
    }
    // Mouth.
    if (face == "smile") {
        cairo_move_to(cr, 184, 246);
        cairo_curve_to(cr, 192, 262, 208, 262, 216, 246);
        cairo_close_path(cr);
        SetColour(cr, 0xC8505A);
        cairo_fill_preserve(cr);
        Outline(cr, 1.5);
    } else if (face == "surprised") {
        Ellipse(cr, 200, 252, 8, 10);
        SetColour(cr, 0xA8404A);
        cairo_fill_preserve(cr);
        Outline(cr, 1.5);
    } else if (face == "angry") {
        cairo_move_to(cr, 186, 254);
        cairo_curve_to(cr, 194, 246, 206, 246, 214, 254);
        Outline(cr, 2.5);
    } else if (face == "sad") {
        cairo_move_to(cr, 188, 254);
        cairo_curve_to(cr, 195, 249, 205, 249, 212, 254);
        Outline(cr, 2);
    } else {
        cairo_move_to(cr, 190, 249);
        cairo_curve_to(cr, 196, 254, 204, 254, 210, 249);
        Outline(cr, 2);
    }
}

// Drawn after the face so the fringe covers the forehead. The top arc runs left to right, then the
// lock points return right to left with depths alternating between 150 and 168.
void FrontHair(cairo_t* cr, const SDesign& d) {
    // Fringe: a row of pointed locks over the forehead.
    cairo_move_to(cr, 112, 200);
    cairo_curve_to(cr, 105, 110, 160, 70, 200, 72);
    cairo_curve_to(cr, 240, 70, 295, 110, 288, 200);
    const int locks = 6;
    for (int i = locks; i >= 0; --i) {
        const double x = 118 + i * (164.0 / locks);
        cairo_line_to(cr, x, i % 2 ? 168 : 150);
    }
    cairo_close_path(cr);
    FillVertical(cr, 70, 200, MixColour(d.hairColour, 0xFFFFFF, 0.15), d.hairColour);
    Outline(cr);
    // A shine band.
    cairo_arc(cr, 200, 150, 70, M_PI * 1.2, M_PI * 1.6);
    SetColour(cr, 0xFFFFFF, 0.35);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    if (d.hair == Hair::Short) {  // Akari's red ribbon
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, 270, 110);
            cairo_line_to(cr, 270 + side * 26, 92);
            cairo_line_to(cr, 270 + side * 26, 128);
            cairo_close_path(cr);
            SetColour(cr, d.accent);
            cairo_fill_preserve(cr);
            Outline(cr, 1.5);
        }
    } else if (d.hair == Hair::Twintails) {
        for (int side = -1; side <= 1; side += 2) {
            Ellipse(cr, 200 + side * 96, 130, 10, 10);
            SetColour(cr, d.accent);
            cairo_fill_preserve(cr);
            Outline(cr, 1.5);
        }
    } else {  // Shio's hairpin
        cairo_rectangle(cr, 130, 120, 30, 6);
        SetColour(cr, theme::kGold);
        cairo_fill(cr);
    }
}

// The order runs back to front, and any other order would hide parts of the drawing.
void DrawHeroine(cairo_t* cr, const std::string& who, const std::string& face) {
    const SDesign& d = DesignFor(who);
    BackHair(cr, d);
    Body(cr, d);
    Face(cr, d, face);
    FrontHair(cr, d);
}

}  // namespace

void PaintCharacter(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    cairo_save(cr);
    // This maps the 400x600 design frame onto the picture, so a picture that is not 2:3 stretches
    // her.
    cairo_scale(cr, picture.Width() / 400.0, picture.Height() / 600.0);
    DrawHeroine(cr, args.Option("who"), args.Option("face", "normal"));
    cairo_restore(cr);
}

void PaintEventPicture(CPicture& picture, const SLookArgs& args) {
    PaintScene(picture, args);
    cairo_t* cr = picture.Cr();
    // scale is a percentage, 130 by default. The frame is centred on x (default 400), and its
    // bottom sits y (default 160) below the picture's bottom edge. For example, at 130% on a
    // 600-high picture the top goes to 600 - 780 + 160 = -20.
    const double scale = args.IntOption("scale", 130) / 100.0;
    const double x = args.IntOption("x", 400);
    cairo_save(cr);
    cairo_translate(cr, x - 200 * scale, picture.Height() - 600 * scale + args.IntOption("y", 160));
    cairo_scale(cr, scale, scale);
    DrawHeroine(cr, args.Option("who"), args.Option("face", "smile"));
    cairo_restore(cr);
    // with= adds a second heroine, always smiling, centred on x2 (default 250) with her frame's
    // bottom 180 below the edge. She is drawn after the first and so overlaps her.
    const std::string second = args.Option("with");
    if (!second.empty()) {
        cairo_save(cr);
        cairo_translate(cr, args.IntOption("x2", 250) - 200 * scale,
                        picture.Height() - 600 * scale + 180);
        cairo_scale(cr, scale, scale);
        DrawHeroine(cr, second, "smile");
        cairo_restore(cr);
    }
    // A warm vignette makes the event pictures feel like moments.
    cairo_rectangle(cr, 0, 0, picture.Width(), picture.Height());
    cairo_pattern_t* p = cairo_pattern_create_radial(
        picture.Width() / 2.0, picture.Height() / 2.0, picture.Height() * 0.35,
        picture.Width() / 2.0, picture.Height() / 2.0, picture.Width() * 0.65);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.02, 0.1, 0.55);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}
