// Buttons, labels and digits: every state of every button shares one face drawing, so all
// screens have the same look.
#include <cmath>
#include <cstdio>
#include <string>

#include "looks.h"
#include "paint_kit.h"

namespace {

struct SFaceColours {
    uint32_t top, bottom, border, text;
    double alpha;
};

// States: 0 normal, 1 hover, 2 pressed, 3 selected (pressed and hovered), 4 disabled.
SFaceColours FaceColours(int state) {
    switch (state) {
        case 1:
            return {0x4A6AA8, 0x2E4272, theme::kGold, 0xFFFFFF, 1.0};
        case 2:
            return {0xF2D58E, 0xC99A3A, 0xFFF1C8, theme::kNavy, 1.0};
        case 3:
            return {0xFFE6A8, 0xE2B453, 0xFFFFFF, theme::kNavy, 1.0};
        case 4:
            return {0x4A4E5A, 0x363944, 0x5E6270, 0x9095A3, 0.8};
        default:
            return {theme::kBlue, theme::kNavy, 0xB89A55, theme::kCream, 0.95};
    }
}

// textSize 0: half the face's height, at most 22.
void PaintFace(cairo_t* cr, double x, double y, double w, double h, int state, double radius,
               const std::string& text, double textSize = 0) {
    const SFaceColours c = FaceColours(state);
    const double inset = 1.5;
    RoundRect(cr, x + inset, y + inset, w - 2 * inset, h - 2 * inset, radius);
    FillVertical(cr, y, y + h, c.top, c.bottom, c.alpha);
    SetColour(cr, c.border, c.alpha);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    if (state == 1) {  // a soft inner light for the hovered look
        RoundRect(cr, x + 4, y + 4, w - 8, (h - 8) / 2, radius / 2);
        SetColour(cr, 0xFFFFFF, 0.10);
        cairo_fill(cr);
    }
    STextStyle style;
    style.size = textSize > 0 ? textSize : std::min(h * 0.5, 22.0);
    style.colour = c.text;
    style.bold = true;
    DrawTextBox(cr, text, x + 2, y, w - 4, h, style);
}

// Calls face(x, y, w, h, column, row) for each cell. face=DX,DY,W,H draws the face on that
// box inside each cell instead of the whole cell: buttons whose screen places are uneven
// then show faces of one size on one line, the rest of the cell left transparent.
template <typename Face>
void ForEachCell(CPicture& picture, const SLookArgs& args, Face face) {
    const double w = static_cast<double>(picture.Width()) / args.columns;
    const double h = static_cast<double>(picture.Height()) / args.rows;
    double dx = 0, dy = 0, fw = w, fh = h;
    std::sscanf(args.Option("face").c_str(), "%lf,%lf,%lf,%lf", &dx, &dy, &fw, &fh);
    for (int r = 0; r < args.rows; ++r)
        for (int c = 0; c < args.columns; ++c) face(c * w + dx, r * h + dy, fw, fh, c, r);
}

// The label of a caption or a small text, centred; box=X0,X1 puts it between those columns
// of the picture (above the button or beside the value it names when the picture's screen
// place is far from them), else across the whole width.
void DrawTextInColumns(CPicture& picture, const SLookArgs& args, const STextStyle& style) {
    double x0 = 0, x1 = picture.Width();
    std::sscanf(args.Option("box").c_str(), "%lf,%lf", &x0, &x1);
    DrawTextBox(picture.Cr(), args.Text(), x0, 0, x1 - x0, picture.Height(), style);
}

STextStyle DigitStyle(const CPicture& picture, double sizeFactor, bool mincho) {
    STextStyle style;
    style.size = picture.Height() * sizeFactor;
    style.bold = true;
    style.colour = theme::kCream;
    style.face = mincho ? theme::kMincho : theme::kGothic;
    style.outline = picture.Height() > 30 ? 2.5 : 1.0;
    style.minStretch = 0.7;
    return style;
}

void PaintDigitWith(CPicture& picture, const SLookArgs& args, double sizeFactor, bool mincho) {
    DrawTextBox(picture.Cr(), args.Text(), 0, 0, picture.Width(), picture.Height(),
                DigitStyle(picture, sizeFactor, mincho));
}

}  // namespace

void PaintButton(CPicture& picture, const SLookArgs& args) {
    ForEachCell(picture, args, [&](double x, double y, double w, double h, int, int r) {
        PaintFace(picture.Cr(), x, y, w, h, r, std::min(10.0, h / 3), args.Text(),
                  args.IntOption("textsize", 0));
    });
}

void PaintRoundButton(CPicture& picture, const SLookArgs& args) {
    ForEachCell(picture, args, [&](double x, double y, double w, double h, int, int r) {
        PaintFace(picture.Cr(), x + 1, y + 1, w - 2, h - 2, r, h / 2, args.Text());
    });
}

void PaintTab(CPicture& picture, const SLookArgs& args) {
    ForEachCell(picture, args, [&](double x, double y, double w, double h, int, int r) {
        cairo_t* cr = picture.Cr();
        const SFaceColours c = FaceColours(r);
        RoundRect(cr, x + 1, y + 1, w + 12, h - 2, 8);  // the right end runs off the cell
        FillVertical(cr, y, y + h, c.top, c.bottom, c.alpha);
        SetColour(cr, c.border, c.alpha);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        STextStyle style;
        style.size = h * 0.55;
        style.bold = true;
        style.colour = c.text;
        DrawTextBox(cr, args.Text(), x + 15, y, w - 15, h, style);
    });
}

void PaintPageButtons(CPicture& picture, const SLookArgs& args) {
    ForEachCell(picture, args, [&](double x, double y, double w, double h, int c, int r) {
        PaintFace(picture.Cr(), x + 1, y + 1, w - 2, h - 2, r, h / 2, std::to_string(c + 1));
    });
}

void PaintKnob(CPicture& picture, const SLookArgs& args) {
    ForEachCell(picture, args, [&](double x, double y, double w, double h, int, int r) {
        PaintFace(picture.Cr(), x, y + 2, w, h - 4, r == 2 ? 2 : r, w / 2, "");
    });
}

void PaintCaption(CPicture& picture, const SLookArgs& args) {
    STextStyle style;
    style.size = picture.Height() * 0.62;
    style.colour = 0xFFFFFF;
    style.bold = true;
    style.outline = 1.2;
    style.outlineColour = theme::kNavy;
    style.glow = 3;
    style.minStretch = 0.8;
    DrawTextInColumns(picture, args, style);
}

void PaintHeading(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.91, 0.77, 0.42, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.91, 0.77, 0.42, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.91, 0.77, 0.42, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, h - 4, w, 1.5);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    STextStyle style;
    style.size = h * 0.62;
    style.face = theme::kMincho;
    style.bold = true;
    style.colour = theme::kCream;
    style.outline = 1.5;
    DrawTextBox(cr, args.Text(), 0, 0, w, h - 4, style);
}

void PaintSmallText(CPicture& picture, const SLookArgs& args) {
    STextStyle style;
    style.size = picture.Height() * 0.8;
    style.colour = theme::kCream;
    style.outline = 1.0;
    DrawTextInColumns(picture, args, style);
}

void PaintDigit(CPicture& picture, const SLookArgs& args) {
    PaintDigitWith(picture, args, 0.95, false);
}

void PaintSlotText(CPicture& picture, const SLookArgs& args) {
    // One character per 12-pixel slot, in the digits' style: a placeholder whose dashes and
    // separators fall where the save row's digits stand (12 pixels apart).
    const double pitch = 12;
    const STextStyle style = DigitStyle(picture, 0.95, false);
    const std::string text = args.Text();
    double x = 0;
    for (size_t i = 0; i < text.size(); x += pitch) {
        size_t length = 1;  // a UTF-8 sequence
        while (i + length < text.size() && (text[i + length] & 0xC0) == 0x80) ++length;
        const std::string glyph = text.substr(i, length);
        if (glyph != " ") DrawTextBox(picture.Cr(), glyph, x, 0, pitch, picture.Height(), style);
        i += length;
    }
}

void PaintBigDigit(CPicture& picture, const SLookArgs& args) {
    PaintDigitWith(picture, args, 0.9, true);
}

void PaintBadge(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    RoundRect(cr, 0.5, 0.5, picture.Width() - 1, picture.Height() - 1, picture.Height() / 2.0);
    SetColour(cr, theme::kCoral);
    cairo_fill(cr);
    STextStyle style;
    style.size = picture.Height() * 0.7;
    style.bold = true;
    style.colour = 0xFFFFFF;
    DrawTextBox(cr, args.Text(), 0, 0, picture.Width(), picture.Height(), style);
}

void PaintSegment(CPicture& picture, const SLookArgs&) {
    cairo_t* cr = picture.Cr();
    RoundRect(cr, 0.5, 0.5, picture.Width() - 1, picture.Height() - 1, 2);
    FillVertical(cr, 0, picture.Height(), 0xFFE6A8, 0xC99A3A);
    cairo_new_path(cr);
}

void PaintPrompt(CPicture& picture, const SLookArgs& args) {
    STextStyle style;
    style.size = picture.Height() * 0.6;
    style.colour = theme::kCream;
    style.bold = true;
    style.glow = 4;
    style.outline = 1;
    style.outlineColour = theme::kNavy;
    DrawTextBox(picture.Cr(), args.Text(), 0, 0, picture.Width(), picture.Height(), style);
}

void PaintBand(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    cairo_rectangle(cr, 0, 0, picture.Width(), picture.Height());
    SetColour(cr, theme::kInk, 0.55);
    cairo_fill(cr);
    STextStyle style;
    style.size = picture.Height() * 0.42;
    style.colour = 0xC8CCD8;
    DrawTextBox(cr, args.Text(), 0, 0, picture.Width(), picture.Height(), style);
}

void PaintCredit(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height();
    STextStyle title;
    title.size = h * 0.3;
    title.face = theme::kMincho;
    title.colour = theme::kCream;
    title.glow = 3;
    title.glowColour = theme::kGold;
    DrawTextBox(cr, args.Text(), 0, h * 0.12, w, h * 0.45, title);
    STextStyle sub;
    sub.size = h * 0.17;
    sub.colour = theme::kGold;
    DrawTextBox(cr, args.Option("sub"), 0, h * 0.58, w, h * 0.3, sub);
}

void PaintLcdDigit(CPicture& picture, const SLookArgs& args) {
    // Seven segments (a top, b top right, c bottom right, d bottom, e bottom left, f top
    // left, g middle) in amber: tall digits that fit a cell eight pixels wide. ":" is two
    // dots.
    static const char* const kSegments[] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                            "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height(), t = 1.6;
    SetColour(cr, 0xFFD27A);
    const std::string text = args.Text();
    if (text == ":") {
        cairo_arc(cr, w / 2, h * 0.15, t * 0.8, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_arc(cr, w / 2, h * 0.65, t * 0.8, 0, 2 * M_PI);
        cairo_fill(cr);
        return;
    }
    if (text.size() != 1 || text[0] < '0' || text[0] > '9') return;
    const double left = 1, right = w - 1 - t, top = 1, middle = (h - t) / 2, bottom = h - 1 - t;
    const double across = right - left - t, down = middle - top - t;
    // x, y, width, height of segments a to g.
    const double segments[7][4] = {{left + t, top, across, t},   {right, top + t, t, down},
                                   {right, middle + t, t, down}, {left + t, bottom, across, t},
                                   {left, middle + t, t, down},  {left, top + t, t, down},
                                   {left + t, middle, across, t}};
    for (const char* s = kSegments[text[0] - '0']; *s; ++s) {
        const double* r = segments[*s - 'a'];
        cairo_rectangle(cr, r[0], r[1], r[2], r[3]);
    }
    cairo_fill(cr);
}
