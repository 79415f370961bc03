// The pieces the painted backgrounds share: the light of a time of day, brush strokes, the
// sky and the sea. Outdoor places are in paint_scene.cpp, rooms in paint_interior.cpp.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "paint_kit.h"

struct SSkyColours {
    uint32_t top, horizon, sea, land, light;
    double dark;  // 0 day .. 1 night
};

SSkyColours SkyFor(const std::string& time);

// Soft random strokes of a colour over a rectangle: the brushed look.
void Brush(cairo_t* cr, CDemoRandom& random, double x0, double y0, double x1, double y1,
           uint32_t colour, int strokes, double alpha);
void Sky(cairo_t* cr, double w, double horizon, const SSkyColours& sky, CDemoRandom& random);
void Sea(cairo_t* cr, double w, double top, double bottom, const SSkyColours& sky,
         CDemoRandom& random);
// A lighthouse's beam from (x, y) over length w at the angle, fading out.
void Beam(cairo_t* cr, double x, double y, double w, double angle);

// Rooms, painted whole (w x h).
void PaintRoom(cairo_t* cr, double w, double h, const SSkyColours& sky, CDemoRandom& random);
void PaintCafe(cairo_t* cr, double w, double h, const SSkyColours& sky, CDemoRandom& random);
void PaintLampRoom(cairo_t* cr, double w, double h, const SSkyColours& sky, CDemoRandom& random);
