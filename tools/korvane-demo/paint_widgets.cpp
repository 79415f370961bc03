// Buttons, labels and digits: every state of every button shares one face drawing, so all
// screens have the same look.
#include <cmath>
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

void PaintFace(cairo_t* cr, double x, double y, double w, double h, int state, double radius,
               const std::string& text) {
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
    style.size = std::min(h * 0.5, 22.0);
    style.colour = c.text;
    style.bold = true;
    DrawTextBox(cr, text, x + 2, y, w - 4, h, style);
}

template <typename Face>
void ForEachCell(CPicture& picture, const SLookArgs& args, Face face) {
    const double w = static_cast<double>(picture.Width()) / args.columns;
    const double h = static_cast<double>(picture.Height()) / args.rows;
    for (int r = 0; r < args.rows; ++r)
        for (int c = 0; c < args.columns; ++c) face(c * w, r * h, w, h, c, r);
}

void PaintDigitWith(CPicture& picture, const SLookArgs& args, double sizeFactor, bool mincho) {
    STextStyle style;
    style.size = picture.Height() * sizeFactor;
    style.bold = true;
    style.colour = theme::kCream;
    style.face = mincho ? theme::kMincho : theme::kGothic;
    style.outline = picture.Height() > 30 ? 2.5 : 1.0;
    DrawTextBox(picture.Cr(), args.Text(), 0, 0, picture.Width(), picture.Height(), style);
}

}  // namespace

void PaintButton(CPicture& picture, const SLookArgs& args) {
    ForEachCell(picture, args, [&](double x, double y, double w, double h, int, int r) {
        PaintFace(picture.Cr(), x, y, w, h, r, std::min(10.0, h / 3), args.Text());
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
    DrawTextBox(picture.Cr(), args.Text(), 0, 0, picture.Width(), picture.Height(), style);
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
    DrawTextBox(picture.Cr(), args.Text(), 0, 0, picture.Width(), picture.Height(), style);
}

void PaintDigit(CPicture& picture, const SLookArgs& args) {
    PaintDigitWith(picture, args, 0.95, false);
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
