// Rule masks, noise, logos, splash and title pictures, and the ending's small pictures.
#include <algorithm>
#include <cmath>

#include "looks.h"
#include "paint_kit.h"

// Paints a smooth grey gradient, then snaps every pixel to an opaque grey whose level has its low
// two bits cleared.
void PaintRule(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height();
    cairo_pattern_t* p;
    if (args.Option("pattern") == "radial") {
        // The radius is half the diagonal, so the ramp reaches white exactly at the corners.
        p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, std::hypot(w, h) / 2);
    } else {
        // This ramp runs from black at the top-left to white at the bottom-right.
        p = cairo_pattern_create_linear(0, 0, w, h);
    }
    // Grey steps: the reveal follows the byte values from black to white.
    for (int i = 0; i <= 16; ++i) {
        const double v = i / 16.0;
        cairo_pattern_add_color_stop_rgb(p, v, v, v, v);
    }
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Keep to 64 grey levels so the file stays an 8-bit picture.
    picture.Flush();
    unsigned char* data = cairo_image_surface_get_data(picture.Surface());
    const int stride = cairo_image_surface_get_stride(picture.Surface());
    for (int y = 0; y < picture.Height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < picture.Width(); ++x) {
            // In cairo's ARGB32 pixels the low byte is blue, which stands for all three channels
            // since the ramp is grey. For example, 0x87 & 0xFC gives 0x84.
            const uint32_t g = (row[x] & 0xFF) & 0xFC;
            row[x] = 0xFF000000 | g << 16 | g << 8 | g;
        }
    }
    cairo_surface_mark_dirty(picture.Surface());
}

void PaintNoise(CPicture& picture, const SLookArgs&) {
    // Film grain in 4 x 4 blocks of 8 warm grey levels, opaque: the play scene lays it over
    // the background at a low opacity of its own, which gives an old photograph's sepia.
    picture.Flush();
    unsigned char* data = cairo_image_surface_get_data(picture.Surface());
    const int stride = cairo_image_surface_get_stride(picture.Surface());
    CDemoRandom random(2024);
    for (int by = 0; by < picture.Height(); by += 4) {
        for (int bx = 0; bx < picture.Width(); bx += 4) {
            const uint32_t level = random.Next() % 8;
            // Levels 0..7 give green 0x68..0xBC in steps of 0x0C. Red is 0x18 above green and blue
            // 0x18 below, which warms the grey; level 0 gives 0x80, 0x68, 0x50.
            const uint32_t g = 0x68 + level * 0x0C;
            const uint32_t pixel =
                0xFFu << 24 | std::min(255u, g + 0x18) << 16 | g << 8 | (g - 0x18);
            // These loops stop at the picture's edge, so blocks are cut short on the right and
            // bottom of a size that is not a multiple of 4.
            for (int y = by; y < by + 4 && y < picture.Height(); ++y) {
                auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
                for (int x = bx; x < bx + 4 && x < picture.Width(); ++x) row[x] = pixel;
            }
        }
    }
    cairo_surface_mark_dirty(picture.Surface());
}

void PaintLogo(CPicture& picture, const SLookArgs&) {
    // The title on an opaque night-blue plate, so that it reads the same over any part of
    // the background: the cream title is 15.6:1 against the plate and the pale gold subtitle
    // 10.8:1; the title screen's copy, dimmed to three quarters, keeps 9.2:1 and 7.0:1.
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height();
    // The one-pixel inset keeps the border stroke inside the picture, and fill_preserve keeps the
    // rounded path for that stroke.
    RoundRect(cr, 1, 1, w - 2, h - 2, 12);
    SetColour(cr, 0x141C38);
    cairo_fill_preserve(cr);
    SetColour(cr, theme::kGold, 0.9);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    STextStyle small;
    small.size = 22;
    small.face = theme::kMincho;
    small.bold = true;
    small.colour = theme::kCream;
    DrawTextBox(cr, "ふたつの", 0, 6, w, 30, small);
    STextStyle big = small;
    big.size = 48;
    DrawTextBox(cr, "灯台", 0, 32, w, 56, big);
    // Two beams of light either side of the subtitle.
    for (const double x : {14.0, w - 46}) {
        cairo_rectangle(cr, x, h - 16.5, 32, 1);
        SetColour(cr, theme::kGold, 0.8);
        cairo_fill(cr);
    }
    STextStyle sub;
    sub.size = 12;
    sub.bold = true;
    sub.colour = 0xF2D58E;
    DrawTextBox(cr, "Two Lighthouses", 44, h - 26, w - 88, 20, sub);
}

// tone=warm changes both colours and puts a lighthouse in the ring; any other tone draws a large K
// there. text= and sub= go below the ring in full-width boxes.
void PaintSplash(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height();
    const bool warm = args.Option("tone") == "warm";
    cairo_rectangle(cr, 0, 0, w, h);
    SetColour(cr, warm ? 0x1A1420 : 0x0B0F1C);
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2 - 30, 70, 0, 2 * M_PI);
    SetColour(cr, warm ? 0xE9A06A : theme::kGold);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (warm) {
        DrawLighthouse(cr, w / 2, h / 2 + 10, 110, true);
    } else {
        STextStyle mark;
        mark.size = 72;
        mark.face = theme::kMincho;
        mark.bold = true;
        mark.colour = theme::kGold;
        DrawTextBox(cr, "K", w / 2 - 70, h / 2 - 100, 140, 140, mark);
    }
    STextStyle title;
    title.size = 40;
    title.face = theme::kMincho;
    title.colour = theme::kCream;
    DrawTextBox(cr, args.Text(), 0, h / 2 + 70, w, 60, title);
    STextStyle sub;
    sub.size = 18;
    sub.colour = 0x9AA0B4;
    DrawTextBox(cr, args.Option("sub"), 0, h / 2 + 130, w, 30, sub);
}

// Uses PaintScene with a fixed row (hill, night, title=1) instead of the table's options; the
// stack row only needs to live through the call.
void PaintTitleBackground(CPicture& picture, const SLookArgs&) {
    SDemoRow row;
    row.options["place"] = "hill";
    row.options["time"] = "night";
    row.options["title"] = "1";
    SLookArgs scene;
    scene.row = &row;
    PaintScene(picture, scene);
}

void PaintLamp(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    // phase counts how many of the three rings (radii 6, 12 and 18) are bright, and only phase 3
    // passes true to DrawLighthouse.
    const int phase = args.IntOption("phase", 1);
    const double w = picture.Width(), h = picture.Height();
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, w / 2, h / 2 - 2, 6 + 6 * i, 0, 2 * M_PI);
        SetColour(cr, 0xFFE9A0, i < phase ? 0.35 : 0.06);
        cairo_fill(cr);
    }
    DrawLighthouse(cr, w / 2, h - 2, h * 0.7, phase == 3);
}

void PaintEmblem(CPicture& picture, const SLookArgs&) {
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height();
    cairo_arc(cr, w / 2, h / 2, w / 2 - 4, 0, 2 * M_PI);
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 10, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.18, 0.26, 0.45, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.06, 0.08, 0.16, 1);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColour(cr, theme::kGold);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    DrawLighthouse(cr, w * 0.36, h * 0.74, h * 0.46, true);
    DrawLighthouse(cr, w * 0.66, h * 0.74, h * 0.36, true);
    STextStyle text;
    text.size = 30;
    text.face = theme::kMincho;
    text.colour = theme::kCream;
    DrawTextBox(cr, "Fin.", 0, h * 0.76, w, 40, text);
}

// place cycles every 5 values of n, time is (n/5 + n) % 3 and seed is 300+n. For example, n=7
// gives street, (1+7) % 3 = 2 for night, and seed 307.
void PaintSlide(CPicture& picture, const SLookArgs& args) {
    static const char* const kPlaces[] = {"harbor", "hill", "street", "beach", "room"};
    static const char* const kTimes[] = {"day", "evening", "night"};
    const int n = args.IntOption("n", 0);
    SDemoRow row;
    row.options["place"] = kPlaces[n % 5];
    row.options["time"] = kTimes[(n / 5 + n) % 3];
    row.options["seed"] = std::to_string(300 + n);
    SLookArgs scene;
    scene.row = &row;
    // The scene is painted at 800x600 and scaled to the slide minus 4 pixels on each side, where
    // the cream fill shows as a frame.
    CPicture full(800, 600);
    PaintScene(full, scene);
    CPicture inner(picture.Width() - 8, picture.Height() - 8);
    ScalePicture(full, inner);
    cairo_t* cr = picture.Cr();
    cairo_rectangle(cr, 0, 0, picture.Width(), picture.Height());
    SetColour(cr, 0xF4EFE6);
    cairo_fill(cr);
    cairo_set_source_surface(cr, inner.Surface(), 4, 4);
    cairo_paint(cr);
}
