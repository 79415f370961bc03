// Windows, frames and whole screens of the menus, in one style: translucent navy panels
// with a thin gold rule.
#include <cmath>
#include <sstream>

#include "looks.h"
#include "paint_kit.h"

namespace {

// Draws the outer rounded rectangle inset by 1, so that the 2-pixel gold stroke stays inside the w
// x h bounds. The navy gradient is filled at the given alpha, then a faint 1-pixel rule is drawn 5
// pixels further in, with the radius reduced by 4 and not below 0.
void Panel(cairo_t* cr, double x, double y, double w, double h, double radius, double alpha) {
    RoundRect(cr, x + 1, y + 1, w - 2, h - 2, radius);
    FillVertical(cr, y, y + h, 0x24305A, theme::kNavy, alpha);
    SetColour(cr, theme::kGold, 0.85);
    cairo_set_line_width(cr, 2);
    // This strokes the path that FillVertical preserved.
    cairo_stroke(cr);
    RoundRect(cr, x + 5, y + 5, w - 10, h - 10, std::max(0.0, radius - 4));
    SetColour(cr, theme::kGold, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A painted backdrop for menu screens: night gradient, soft stars, a far lighthouse beam.
void Backdrop(cairo_t* cr, double w, double h, uint32_t seed) {
    cairo_rectangle(cr, 0, 0, w, h);
    FillVertical(cr, 0, h, 0x0E1530, 0x2A3B66);
    cairo_new_path(cr);
    // The fixed seed gives the same stars on every render. Each star draws x, y, radius and alpha
    // in that order, so changing the order or the count of Range calls moves every star after it.
    CDemoRandom random(seed);
    for (int i = 0; i < 140; ++i) {
        const double x = random.Range(0, w), y = random.Range(0, h * 0.7);
        cairo_arc(cr, x, y, random.Range(0.4, 1.4), 0, 2 * M_PI);
        SetColour(cr, 0xFFFFFF, random.Range(0.2, 0.8));
        cairo_fill(cr);
    }
    // The beam is a triangle from (0.82 w, 0.55 h) that widens to the left edge between 0.30 h and
    // 0.45 h. Its gradient runs along x from the apex at alpha 0.25 to transparent at x 0.
    cairo_move_to(cr, w * 0.82, h * 0.55);
    cairo_line_to(cr, 0, h * 0.30);
    cairo_line_to(cr, 0, h * 0.45);
    cairo_close_path(cr);
    FillGradient(cr, w * 0.82, 0, 0, 0, {{0, 1, 0.95, 0.7, 0.25}, {1, 1, 0.95, 0.7, 0}});
}

// Splits on '|'. An empty string gives no items and "a||b" gives "a", "", "b". A trailing '|' adds
// no empty item, because getline fails once the stream is exhausted.
std::vector<std::string> SplitLabels(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, '|')) out.push_back(item);
    return out;
}

// Each label is centred in a w x 36 box, with boxes step pixels apart from y0; DrawTextBox shrinks
// any label that is too wide.
void LabelColumn(cairo_t* cr, const std::vector<std::string>& labels, double x, double y0,
                 double step, double w) {
    STextStyle style;
    style.size = 16;
    style.colour = theme::kCream;
    style.bold = true;
    for (size_t i = 0; i < labels.size(); ++i)
        DrawTextBox(cr, labels[i], x, y0 + step * i, w, 36, style);
}

}  // namespace

void PaintWindow(CPicture& picture, const SLookArgs&) {
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height();
    RoundRect(cr, 2, 2, w - 4, h - 4, 14);
    FillVertical(cr, 2, h, 0x1B2440, 0x0D1226, 0.82);
    SetColour(cr, theme::kGold, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The name plate under the speaker's name: the window stands at (12, 428) and writes the
    // name from (42, 444), its letters about 447 to 465 on the screen, the text from 473.
    RoundRect(cr, 16, 13, 200, 29, 8);
    // The gradient spans exactly the plate's rows, 13 to 42.
    FillVertical(cr, 13, 42, 0x3A5490, 0x24305A, 0.95);
    SetColour(cr, theme::kGold);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void PaintWaitIcon(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    // The picture is a vertical strip of args.rows frames, each ch tall.
    const double cw = picture.Width(), ch = static_cast<double>(picture.Height()) / args.rows;
    for (int f = 0; f < args.rows; ++f) {
        // Over the frames, the arrow makes one full sine bob of 3 pixels and one cosine cycle of
        // alpha. With 8 rows, frame 2 is 3 pixels lower at alpha 0.55, and frame 0 is centred at
        // alpha 1.0.
        const double bob = 3 * std::sin(f * 2 * M_PI / args.rows);
        const double cx = cw / 2, cy = f * ch + ch / 2 + bob;
        cairo_move_to(cr, cx - 7, cy - 4);
        cairo_line_to(cr, cx + 7, cy - 4);
        cairo_line_to(cr, cx, cy + 5);
        cairo_close_path(cr);
        SetColour(cr, theme::kGold, 0.55 + 0.45 * std::cos(f * 2 * M_PI / args.rows));
        // The triangle is kept so the cream outline strokes the same shape.
        cairo_fill_preserve(cr);
        SetColour(cr, theme::kCream);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void PaintChoicePanel(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    Panel(cr, 0, 0, picture.Width(), picture.Height(), 12, 0.85);
    // rows - 1 separators, 38 pixels apart; the default of 2 rows gives one line at y 49, and 1 or
    // fewer rows draw none.
    const int rows = args.IntOption("rows", 2);
    for (int i = 1; i < rows; ++i) {
        const double y = 11 + 38.0 * i;
        cairo_move_to(cr, 30, y);
        cairo_line_to(cr, picture.Width() - 30, y);
        SetColour(cr, theme::kGold, 0.25);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void PaintHighlight(CPicture& picture, const SLookArgs&) {
    cairo_t* cr = picture.Cr();
    RoundRect(cr, 0, 0, picture.Width(), picture.Height(), 8);
    // The channels are those of theme::kGold, strongest at the middle (alpha 0.5) and faint at the
    // ends (0.1).
    FillGradient(
        cr, 0, 0, picture.Width(), 0,
        {{0, 0.91, 0.77, 0.42, 0.1}, {0.5, 0.91, 0.77, 0.42, 0.5}, {1, 0.91, 0.77, 0.42, 0.1}});
}

void PaintDialog(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    Panel(cr, 0, 0, picture.Width(), picture.Height(), 12, 1.0);
    STextStyle style;
    style.size = 18;
    style.bold = true;
    style.colour = theme::kCream;
    // The text is centred in a 40-pixel band from y 14, with 10-pixel side margins.
    DrawTextBox(cr, args.Text(), 10, 14, picture.Width() - 20, 40, style);
}

void PaintThumbFrame(CPicture& picture, const SLookArgs&) {
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height();
    RoundRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
    RoundRect(cr, 4, 4, w - 8, h - 8, 1);
    // With even-odd, only the ring between the two rectangles is filled and the inside stays
    // transparent.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    FillVertical(cr, 0, h, 0xF2D58E, 0xB88A30);
    // This clears the path that FillVertical preserved.
    cairo_new_path(cr);
}

void PaintCellFrame(CPicture& picture, const SLookArgs&) {
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height();
    // Opaque navy fills the corners that lie outside the rounded card.
    cairo_rectangle(cr, 0, 0, w, h);
    SetColour(cr, theme::kNavy);
    cairo_fill(cr);
    RoundRect(cr, 3, 3, w - 6, h - 6, 8);
    FillVertical(cr, 0, h, 0x2E4272, 0x1B2440);
    SetColour(cr, theme::kGold, 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // This ink rectangle is painted last, over the card.
    cairo_rectangle(cr, 7, 17, 146, 110);
    SetColour(cr, theme::kInk);
    cairo_fill(cr);
}

void PaintCaptionFrame(CPicture& picture, const SLookArgs&) {
    // A header for the category's caption (drawn from 2 rows below the top), the completion
    // under it.
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height();
    RoundRect(cr, 1, 1, w - 2, h - 2, 8);
    FillVertical(cr, 0, h, 0x24305A, theme::kNavy, 0.9);
    SetColour(cr, theme::kGold, 0.85);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // A 1-pixel gold rule at y 18.5.
    cairo_rectangle(cr, 10, 18.5, w - 20, 1);
    SetColour(cr, theme::kGold, 0.5);
    cairo_fill(cr);
}

void PaintVolumePanel(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    Panel(cr, 0, 0, picture.Width(), picture.Height(), 12, 0.9);
    STextStyle title;
    title.size = 22;
    title.face = theme::kMincho;
    title.bold = true;
    title.colour = theme::kCream;
    DrawTextBox(cr, args.Text(), 0, 4, picture.Width(), 40, title);
    // Bars start 63 rows below the panel, two columns; labels sit left of the minus buttons.
    LabelColumn(cr, {"音楽", "あかり", "ゆい", "ボイス"}, 8, 55, 44, 84);
    // The right column starts at x 232, 224 to the right of the left one.
    LabelColumn(cr, {"効果音", "しお", "ルイ"}, 232, 55, 44, 84);
    for (int k = 0; k < 7; ++k) {
        // The offsets come to 111.5 and 63.5. Even k goes to the left column and odd k to the
        // right, with a new row every two. k 3 gives (336.5, 107.5) and k 6 gives (111.5, 195.5),
        // so there are four wells on the left and three on the right, matching the labels.
        const double x = 225 * (k % 2) + 280 - 169 + 0.5, y = 44 * (k / 2) + 191 - 128 + 0.5;
        // Each well reaches 2 pixels beyond its bar position on every side.
        RoundRect(cr, x - 2, y - 2, 94, 24, 3);
        SetColour(cr, theme::kInk, 0.8);
        cairo_fill(cr);
    }
}

void PaintLabelPanel(CPicture& picture, const SLookArgs& args) {
    cairo_t* cr = picture.Cr();
    Panel(cr, 0, 0, picture.Width(), picture.Height(), 12, 0.9);
    STextStyle title;
    title.size = 22;
    title.face = theme::kMincho;
    title.bold = true;
    title.colour = theme::kCream;
    DrawTextBox(cr, args.Text(), 0, 4, picture.Width(), 40, title);
    // Labels come from the "labels" option split on '|', in one column 108 wide.
    LabelColumn(cr, SplitLabels(args.Option("labels")), 6, 56, 44, 108);
}

void PaintSaveScreen(CPicture& picture, const SLookArgs&) {
    cairo_t* cr = picture.Cr();
    // Rows of the slot list: 604 x 120 from x 96, 126 rows apart, the first at y 72 on
    // screen (this picture stands at y 8).
    for (int r = 0; r < 4; ++r) Panel(cr, 92, 64 + 126.0 * r, 612, 124, 10, 0.75);
    // A half-transparent ink block 80 x 164 at (720, 420).
    cairo_rectangle(cr, 720, 420, 80, 164);
    SetColour(cr, theme::kInk, 0.5);
    cairo_fill(cr);
}

void PaintExtraScreen(CPicture& picture, const SLookArgs&) {
    cairo_t* cr = picture.Cr();
    // The fixed seed 1101 makes this backdrop the same every time.
    Backdrop(cr, picture.Width(), picture.Height(), 1101);
    cairo_rectangle(cr, 0, 534, picture.Width(), 66);
    FillVertical(cr, 534, 600, 0x1B2440, 0x0D1226, 0.95);
    // The half-pixel y puts the 1-pixel line exactly on one pixel row.
    cairo_move_to(cr, 0, 534.5);
    cairo_line_to(cr, picture.Width(), 534.5);
    SetColour(cr, theme::kGold, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void PaintSoundPanel(CPicture& picture, const SLookArgs&) {
    cairo_t* cr = picture.Cr();
    cairo_rectangle(cr, 0, 0, picture.Width(), picture.Height());
    FillVertical(cr, 0, picture.Height(), 0x24305A, 0x0D1226);
    cairo_move_to(cr, 0, 0.5);
    cairo_line_to(cr, picture.Width(), 0.5);
    SetColour(cr, theme::kGold);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The playing time's window: the digits stand at (201, 530) on the screen, the PLAY TIME
    // label under them (this picture stands at y 496).
    RoundRect(cr, 192.5, 28.5, 68, 40, 5);
    SetColour(cr, theme::kInk, 0.9);
    cairo_fill_preserve(cr);
    SetColour(cr, theme::kGold, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The volume track under the knob: 11 steps 12 pixels apart from x 540.
    RoundRect(cr, 536, 46, 140, 4, 2);
    SetColour(cr, theme::kInk);
    cairo_fill(cr);
    for (int i = 0; i <= 10; ++i) {
        // Ticks for i 0 to 10 give 11 marks 12 pixels apart, at x 547 to 667, on a track that runs
        // from 536 to 676.
        cairo_rectangle(cr, 540 + 12 * i + 7, 52, 1, 6);
        SetColour(cr, theme::kGold, 0.6);
        cairo_fill(cr);
    }
    STextStyle style;
    style.size = 13;
    style.colour = theme::kCream;
    DrawTextAt(cr, "VOLUME", 560, 28, style);
}

void PaintFilmFrame(CPicture& picture, const SLookArgs&) {
    cairo_t* cr = picture.Cr();
    const double w = picture.Width(), h = picture.Height();
    // Only a thin border and the sprocket strip: captions (top) and pictures show through.
    cairo_rectangle(cr, 0, 0, w, h);
    // The even-odd fill paints only the ring outside the inner rectangle, leaving a 10-pixel
    // border at the top and sides and 20 pixels at the bottom for the sprockets.
    cairo_rectangle(cr, 10, 10, w - 20, h - 30);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    SetColour(cr, 0x202020);
    cairo_fill(cr);
    // The rule is set back to winding so that the sprocket holes fill normally.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // Holes 22 x 8 every 40 pixels from x 20, inside the bottom strip.
    for (double x = 20; x < w - 20; x += 40) {
        RoundRect(cr, x, h - 12, 22, 8, 2);
        SetColour(cr, 0x505050);
        cairo_fill(cr);
    }
    // Half-pixel coordinates put the 1-pixel gold rule along the inner edge of the border.
    cairo_rectangle(cr, 10.5, 10.5, w - 21, h - 31);
    SetColour(cr, theme::kGold, 0.7);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}
