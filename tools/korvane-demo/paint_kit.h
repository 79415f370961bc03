// Drawing helpers shared by every look: the demo's colour theme, shapes and text.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace theme {
constexpr uint32_t kNavy = 0x1B2440;
constexpr uint32_t kBlue = 0x2E4272;
constexpr uint32_t kSky = 0x5B7DB8;
constexpr uint32_t kGold = 0xE9C46A;
constexpr uint32_t kCream = 0xFFF6E0;
constexpr uint32_t kCoral = 0xE76F51;
constexpr uint32_t kGrey = 0x7D8294;
constexpr uint32_t kInk = 0x10141F;
constexpr const char* kGothic = "IPAPGothic";
constexpr const char* kMincho = "IPAPMincho";
}  // namespace theme

void SetColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A vertical gradient from top to bottom colour, filling the current path.
void FillVertical(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom,
                  double alpha = 1.0);
uint32_t MixColour(uint32_t a, uint32_t b, double t);

// Fills the current path with a linear gradient from (x0, y0) to (x1, y1) through the stops
// (position 0..1, red, green, blue and alpha 0..1).
struct SColourStop {
    double at, r, g, b, a;
};
void FillGradient(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<SColourStop> stops);

struct STextStyle {
    double size = 16;
    uint32_t colour = theme::kCream;
    const char* face = theme::kGothic;
    bool bold = false;
    double outline = 0;  // width of a dark outline, 0 for none
    uint32_t outlineColour = theme::kInk;
    double glow = 0;  // radius of a soft glow, 0 for none
    uint32_t glowColour = theme::kGold;
    double stretch = 1;     // horizontal scale of the glyphs
    double minStretch = 1;  // DrawTextBox may narrow the glyphs down to this before it
                            // shrinks the size (tall digits in narrow cells)
};

// Draws UTF-8 text centred in the box; shrinks the size until it fits the width.
void DrawTextBox(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                 STextStyle style);
// Draws UTF-8 text with its left end at x and its baseline at y.
void DrawTextAt(cairo_t* cr, const std::string& text, double x, double y, const STextStyle& style);
double TextWidth(cairo_t* cr, const std::string& text, const STextStyle& style);

// A soft round glow: a disc of the colour fading from alpha at (x, y) to nothing at radius.
void FillGlow(cairo_t* cr, double x, double y, double radius, uint32_t rgb, double alpha);

// A white and coral lighthouse standing on base, its lamp lit or dark.
void DrawLighthouse(cairo_t* cr, double x, double base, double height, bool lit);

// Something a heroine holds in an event picture, centred on (x, y) at the picture's scale:
// "lantern" (a glowing paper lantern), "sketchbook" (a pencil drawing of the lighthouse) or
// "painting" (the two beams crossing over the hill). Other names draw nothing.
void DrawProp(cairo_t* cr, const std::string& prop, double x, double y, double scale);

// A small deterministic random generator for textures (same seed, same picture).
class CDemoRandom {
public:
    explicit CDemoRandom(uint32_t seed) : m_State(seed ? seed : 1) {}
    uint32_t Next();
    // Uniform in [0, 1).
    double Unit() { return (Next() >> 8) / 16777216.0; }
    double Range(double a, double b) { return a + (b - a) * Unit(); }

private:
    uint32_t m_State;
};
