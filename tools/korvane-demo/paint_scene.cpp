// Painted-style backgrounds: a seaside town with two lighthouses, by place and time of day.
// Soft random strokes over flat shapes give the brushed look; one seed, one picture.
#include <cmath>
#include <string>

#include "looks.h"
#include "paint_scenery.h"

// The fields are top, horizon, sea, land, light and dark. Any time that is not listed gets the day
// colours. Other code reads dark as a threshold: above 0.6 means stars and moon, above 0.3 means
// lit windows and lamps, and above 0.2 means a low sun. Evening's 0.35 therefore gives a low
// orange sun and lit windows.
SSkyColours SkyFor(const std::string& time) {
    if (time == "evening") return {0x35306B, 0xF29A5C, 0x5B4A78, 0x4A3550, 0xFFC070, 0.35};
    if (time == "night") return {0x070B1E, 0x243563, 0x16203F, 0x141A2C, 0xFFE9A0, 0.85};
    if (time == "morning") return {0x6F9AD6, 0xF6DCC0, 0x4F86B8, 0x78995E, 0xFFF4DC, 0.04};
    return {0x4F86D0, 0xC9E4F5, 0x3C7DB5, 0x6E9A5A, 0xFFFFFF, 0.0};
}

void Brush(cairo_t* cr, CDemoRandom& random, double x0, double y0, double x1, double y1,
           uint32_t colour, int strokes, double alpha) {
    // The round cap stays set on the context after this returns.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < strokes; ++i) {
        // Each stroke makes six random draws in a fixed order, so the same seed repeats the same
        // picture. A stroke starts inside the box but can run up to 40 past x1.
        const double x = random.Range(x0, x1), y = random.Range(y0, y1);
        const double len = random.Range(10, 40);
        cairo_move_to(cr, x, y);
        // A shallow S-curve: the two control points sit 2 above and 2 below the line.
        cairo_curve_to(cr, x + len / 3, y - 2, x + 2 * len / 3, y + 2, x + len, y);
        SetColour(
            cr,
            MixColour(colour, random.Unit() < 0.5 ? 0xFFFFFF : 0x000000, random.Range(0.0, 0.15)),
            alpha);
        cairo_set_line_width(cr, random.Range(2, 6));
        cairo_stroke(cr);
    }
}

void Sky(cairo_t* cr, double w, double horizon, const SSkyColours& sky, CDemoRandom& random) {
    cairo_rectangle(cr, 0, 0, w, horizon);
    FillVertical(cr, 0, horizon, sky.top, sky.horizon);
    // Clears the current path so that the first star or sun arc starts a fresh one.
    cairo_new_path(cr);
    // Night skies get 160 stars in the top 80% of the sky and a moon at 78% of the width. Sea
    // places its shine at the same fraction.
    if (sky.dark > 0.6) {
        for (int i = 0; i < 160; ++i) {
            cairo_arc(cr, random.Range(0, w), random.Range(0, horizon * 0.8),
                      random.Range(0.5, 1.6), 0, 2 * M_PI);
            SetColour(cr, 0xFFFFFF, random.Range(0.3, 0.9));
            cairo_fill(cr);
        }
        cairo_arc(cr, w * 0.78, horizon * 0.22, 26, 0, 2 * M_PI);
        SetColour(cr, 0xFFF6D8);
        cairo_fill(cr);
    } else {
        // The sun sits at a quarter of the width. At horizon 360, an evening sun (dark above 0.2)
        // sits low at y 306 with radius 40, and a day sun sits at 72 with radius 30.
        const double sunY = sky.dark > 0.2 ? horizon * 0.85 : horizon * 0.2;
        cairo_arc(cr, w * 0.25, sunY, sky.dark > 0.2 ? 40 : 30, 0, 2 * M_PI);
        SetColour(cr, sky.dark > 0.2 ? 0xFFB060 : 0xFFFBE8, 0.9);
        cairo_fill(cr);
        // Five clouds. Each one is six overlapping circles stepping 18 to the right, so a cloud
        // can run past the right edge.
        for (int c = 0; c < 5; ++c) {  // clouds
            const double cx = random.Range(0, w), cy = random.Range(30, horizon * 0.6);
            for (int k = 0; k < 6; ++k) {
                cairo_arc(cr, cx + k * 18, cy + random.Range(-6, 6), random.Range(14, 26), 0,
                          2 * M_PI);
                // The clouds tint toward the horizon colour by dark + 0.1: 0.1 by day, 0.14 in the
                // morning and 0.45 in the evening.
                SetColour(cr, MixColour(0xFFFFFF, sky.horizon, sky.dark + 0.1), 0.55);
                cairo_fill(cr);
            }
        }
    }
}

void Sea(cairo_t* cr, double w, double top, double bottom, const SSkyColours& sky,
         CDemoRandom& random) {
    cairo_rectangle(cr, 0, top, w, bottom - top);
    // The sea is tinted 30% toward the horizon at its top and turns to the pure sea colour at the
    // bottom.
    FillVertical(cr, top, bottom, MixColour(sky.sea, sky.horizon, 0.3), sky.sea);
    cairo_new_path(cr);
    Brush(cr, random, 0, top, w, bottom, MixColour(sky.sea, 0xFFFFFF, 0.25), 260, 0.35);
    // The shine of sun or moon on the water.
    for (int i = 0; i < 40; ++i) {
        const double y = random.Range(top + 4, bottom);
        // The shine is centred under the sun or moon, using the same 0.6 threshold as Sky. Its
        // spread grows with depth: ±30 at 80 below the top, and ±60 at 160 below.
        const double x =
            w * (sky.dark > 0.6 ? 0.78 : 0.25) + random.Range(-30, 30) * (y - top) / 80;
        cairo_rectangle(cr, x, y, random.Range(8, 30), 2);
        SetColour(cr, sky.light, 0.4);
        cairo_fill(cr);
    }
}

void Beam(cairo_t* cr, double x, double y, double w, double angle) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // A wedge 8 wide at the origin that widens to 120 wide at distance w along the rotated x axis.
    // The gradient fades its alpha from 0.5 to 0 along that length.
    cairo_move_to(cr, 0, -4);
    cairo_line_to(cr, w, -60);
    cairo_line_to(cr, w, 60);
    cairo_line_to(cr, 0, 4);
    cairo_close_path(cr);
    FillGradient(cr, 0, 0, w, 0, {{0, 1, 0.95, 0.7, 0.5}, {1, 1, 0.95, 0.7, 0}});
    cairo_restore(cr);
}

namespace {

void Hill(cairo_t* cr, double w, double h, double peakX, double peakY, uint32_t colour,
          CDemoRandom& random) {
    // The left side rises from peakY + 120 at x = 0 to the peak. The right side falls to peakY +
    // 160 at the right edge.
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, peakY + 120);
    cairo_curve_to(cr, peakX * 0.5, peakY + 20, peakX - 80, peakY, peakX, peakY);
    cairo_curve_to(cr, peakX + 120, peakY, w * 0.9, peakY + 140, w, peakY + 160);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    SetColour(cr, colour);
    cairo_fill(cr);
    // The brushing starts 30 below the peak, so it stays inside the hill near the top.
    Brush(cr, random, 0, peakY + 30, w, h, colour, 400, 0.4);
}

void Town(cairo_t* cr, double w, double base, const SSkyColours& sky, CDemoRandom& random) {
    // The first building starts at x = -10 so that its wall covers the left edge. The last
    // building can run past w.
    double x = -10;
    while (x < w) {
        const double bw = random.Range(40, 90), bh = random.Range(40, 120);
        // Two units taller than bh, so the wall reaches 2 below the base line.
        cairo_rectangle(cr, x, base - bh, bw, bh + 2);
        SetColour(cr, MixColour(0xC8B8A8, sky.land, 0.4 + sky.dark * 0.5));
        cairo_fill(cr);
        cairo_move_to(cr, x - 4, base - bh);
        cairo_line_to(cr, x + bw / 2, base - bh - random.Range(14, 28));
        cairo_line_to(cr, x + bw + 4, base - bh);
        cairo_close_path(cr);
        SetColour(cr,
                  MixColour(random.Unit() < 0.5 ? 0xB5503C : 0x3D5A80, sky.land, sky.dark * 0.6));
        cairo_fill(cr);
        for (int wy = 0; wy < 3; ++wy) {
            for (int wx = 0; wx < 2; ++wx) {
                // Skips any window row that would start below base - 16. For example, with bh = 40
                // only the first row (at base - 30) is drawn. A skipped window draws no random
                // number.
                if (base - bh + 10 + wy * 26 > base - 16) continue;
                cairo_rectangle(cr, x + 10 + wx * (bw / 2), base - bh + 10 + wy * 26, 10, 12);
                // Short-circuit: random.Unit is drawn only when dark > 0.3, so the random
                // sequences for day and for night differ from here on.
                const bool lit = sky.dark > 0.3 && random.Unit() < 0.6;
                SetColour(cr, lit ? 0xFFD27A : MixColour(0x6A88B0, sky.land, sky.dark));
                cairo_fill(cr);
            }
        }
        x += bw + random.Range(2, 12);
    }
}

// Strings of paper lanterns across the street, glowing, for the festival night.
void FestivalLanterns(cairo_t* cr, double w, double h) {
    // Two strings: at 16% of the height with a sag of 40, and at 28% with a sag of 60.
    for (int row = 0; row < 2; ++row) {
        const double y0 = h * (0.16 + 0.12 * row), sag = 40 + 20 * row;
        cairo_move_to(cr, 0, y0);
        cairo_curve_to(cr, w / 3, y0 + sag, 2 * w / 3, y0 + sag, w, y0);
        SetColour(cr, 0x2A2420);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Lanterns are spaced 62 apart, starting at 30 on the first string and 55 on the second,
        // so the two strings are staggered.
        for (double x = 30 + 25 * row; x < w; x += 62) {
            const double t = x / w;  // the string's curve sags by 3t(1 - t) of sag
            // The control points at w/3 and 2w/3 make the curve's x exactly w·t, so t = x / w is
            // exact. At the middle the sag is 0.75·sag (30 on the first string). Each lantern
            // hangs 14 below the string.
            const double y = y0 + sag * 3 * t * (1 - t) + 14;
            FillGlow(cr, x, y, 46, 0xFFB359, 0.5);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, 11, 15);
            cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
            cairo_restore(cr);
            // The colour cycles cream, red, blue by slot. Row 0 at x = 92 gives k = 1, which is
            // red.
            const int k = static_cast<int>(x / 62) + row;
            SetColour(cr, k % 3 == 0 ? 0xFFF2D8 : (k % 3 == 1 ? 0xF26A4A : 0x7FB2E8));
            cairo_fill(cr);
            cairo_rectangle(cr, x - 6, y - 17, 12, 4);
            cairo_rectangle(cr, x - 6, y + 13, 12, 4);
            SetColour(cr, 0x2A2420);
            cairo_fill(cr);
        }
    }
}

}  // namespace

// Unknown places fall to the harbor branch. Each outdoor place paints back to front: sky, then sea
// or town, then land, then the lighthouse and beam. The same seed, place and time always give the
// same picture.
void PaintScene(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height();
    const std::string place = args.Option("place", "harbor");
    const SSkyColours sky = SkyFor(args.Option("time", "day"));
    // With seed 0, a 6-letter place gives 786 by day. At night it gives 786 + 850 = 1636.
    CDemoRandom random(static_cast<uint32_t>(args.IntOption("seed", 0) * 7919 + place.size() * 131 +
                                             static_cast<int>(sky.dark * 1000)));
    const bool lit = sky.dark > 0.3;
    if (place == "room") {
        PaintRoom(cr, w, h, sky, random);
    } else if (place == "cafe") {
        PaintCafe(cr, w, h, sky, random);
    } else if (place == "lamproom") {
        PaintLampRoom(cr, w, h, sky, random);
    } else if (place == "hill") {
        // The title's hill stands left of the logo and the buttons in the middle.
        const bool title = args.Option("title") == "1";
        // On the title screen the peak sits at 20% of the width; otherwise it sits at 62%.
        const double peak = w * (title ? 0.2 : 0.62);
        Sky(cr, w, h * 0.55, sky, random);
        Sea(cr, w, h * 0.55, h, sky, random);
        Hill(cr, w, h, peak, h * 0.42, MixColour(sky.land, 0x000000, 0.1), random);
        // The lighthouse's base at 0.44h sits just below the peak at 0.42h, so it stands on the
        // hill.
        DrawLighthouse(cr, peak, h * 0.44, h * 0.32, lit);
        // The beam starts at 0.15h, near the top of the lighthouse. An angle of π + 0.25 points
        // left and a little up. The title's second beam, at -0.2, points right and slightly up,
        // and it is drawn by day too.
        if (lit) Beam(cr, peak, h * 0.44 - h * 0.29, w * 0.6, M_PI + 0.25);
        if (title) Beam(cr, peak, h * 0.44 - h * 0.29, w * 0.5, -0.2);
    } else if (place == "street") {
        Sky(cr, w, h * 0.5, sky, random);
        // Buildings stand on 0.62h. The street drawn next covers their two-unit overhang.
        Town(cr, w, h * 0.62, sky, random);
        cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38);
        FillVertical(cr, h * 0.62, h, MixColour(0xB8AFA0, 0x1A1C28, sky.dark),
                     MixColour(0x8A8276, 0x10121A, sky.dark));
        cairo_new_path(cr);
        Brush(cr, random, 0, h * 0.62, w, h, MixColour(0xB8AFA0, 0x1A1C28, sky.dark), 300, 0.3);
        for (int i = 0; i < 4; ++i) {  // street lamps
            // Lamps stand at fixed x = 80, 290, 500 and 710, whatever the width. Each post runs
            // from 0.45h to 0.75h.
            const double x = 80 + i * 210;
            cairo_rectangle(cr, x, h * 0.45, 5, h * 0.3);
            SetColour(cr, 0x2A2A30);
            cairo_fill(cr);
            cairo_arc(cr, x + 2.5, h * 0.45, 9, 0, 2 * M_PI);
            SetColour(cr, lit ? 0xFFE0A0 : 0xD8D8D0);
            cairo_fill(cr);
        }
        // Drawn last, so the strings hang over the buildings and lamps.
        if (args.Option("festival") == "1") FestivalLanterns(cr, w, h);
    } else if (place == "beach") {
        Sky(cr, w, h * 0.45, sky, random);
        Sea(cr, w, h * 0.45, h * 0.7, sky, random);
        // The sand's edge rises to about 0.64h and covers the bottom of the sea band, which ends
        // at 0.7h.
        cairo_move_to(cr, 0, h * 0.68);
        cairo_curve_to(cr, w * 0.3, h * 0.64, w * 0.6, h * 0.74, w, h * 0.7);
        cairo_line_to(cr, w, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        FillVertical(cr, h * 0.64, h, MixColour(0xF0DDB0, 0x1A1C28, sky.dark),
                     MixColour(0xD8C08A, 0x10121A, sky.dark));
        cairo_new_path(cr);
        Brush(cr, random, 0, h * 0.7, w, h, MixColour(0xF0DDB0, 0x1A1C28, sky.dark), 300, 0.35);
        // A small, distant lighthouse on the horizon.
        DrawLighthouse(cr, w * 0.85, h * 0.47, h * 0.14, lit);
    } else {  // harbor
        Sky(cr, w, h * 0.5, sky, random);
        Sea(cr, w, h * 0.5, h, sky, random);
        DrawLighthouse(cr, w * 0.8, h * 0.52, h * 0.3, lit);
        // The beam starts at 0.25h. An angle of π − 0.15 points left and slightly down.
        if (lit) Beam(cr, w * 0.8, h * 0.52 - h * 0.27, w * 0.7, M_PI - 0.15);
        cairo_move_to(cr, 0, h * 0.72);  // the pier
        cairo_line_to(cr, w * 0.55, h * 0.72);
        cairo_line_to(cr, w * 0.7, h);
        cairo_line_to(cr, 0, h);
        cairo_close_path(cr);
        FillVertical(cr, h * 0.72, h, MixColour(0x9C8C78, 0x10121A, sky.dark),
                     MixColour(0x6E6254, 0x0A0B12, sky.dark));
        cairo_new_path(cr);
        Brush(cr, random, 0, h * 0.74, w * 0.55, h, MixColour(0x9C8C78, 0x10121A, sky.dark), 250,
              0.3);
        for (int i = 0; i < 5; ++i) {  // bollards
            // The bollards sit at x = 40 to 420, from 0.7h to 0.7h + 22, on the pier's edge at
            // 0.72h.
            cairo_rectangle(cr, 40 + i * 95, h * 0.7, 14, 22);
            SetColour(cr, MixColour(0x3A3A44, 0x000000, sky.dark * 0.5));
            cairo_fill(cr);
        }
    }
    // A veil of the sky's colour for depth.
    cairo_rectangle(cr, 0, 0, w, h);
    // A 5% wash of the horizon colour over every place, including the rooms.
    SetColour(cr, sky.horizon, 0.05);
    cairo_fill(cr);
}
