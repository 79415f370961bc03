/*
 * Paints the application icon once for each entry of kIconSizes and writes every copy as a PNG in
 * a folder named after its size. PaintIcon scales the cairo context so that one 256-unit drawing
 * fills whatever canvas it is given. Inside a clip to the rounded tile it draws the beam, glow,
 * hill and sea, then draws the lighthouse after the clip is lifted. WriteIcons encodes each
 * picture with alpha and without quantizing, writes it, and stops at the first size whose folder,
 * encoding or file fails.
 */
#include "demo_icon.h"

#include <filesystem>
#include <fstream>

#include "paint_kit.h"
#include "picture.h"

namespace fs = std::filesystem;

namespace {

// Written in this order; each value names its own <size>x<size> folder.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// Drawn on a 256-unit square scaled to the size, so every size shows the same picture;
// the smallest sizes leave out the beam, which would only blur at that scale.
void PaintIcon(CPicture& picture) {
    cairo_t* cr = picture.Cr();
    // At 48 px, unit is 0.1875, so the 240-unit tile spans 45 px.
    const double unit = picture.Width() / 256.0;
    cairo_scale(cr, unit, unit);
    RoundRect(cr, 8, 8, 240, 240, 44);
    FillVertical(cr, 8, 248, theme::kNavy, theme::kBlue);
    cairo_save(cr);
    // The outline is traced again as the clip, so the beam, hill and sea, which run to the canvas
    // edges, keep the tile's rounded corners.
    RoundRect(cr, 8, 8, 240, 240, 44);
    cairo_clip(cr);
    // So the beam is drawn at 32 px and up and left out at 16 and 24.
    if (picture.Width() >= 32) {
        cairo_move_to(cr, 128, 78);
        cairo_line_to(cr, 256, 40);
        cairo_line_to(cr, 256, 104);
        cairo_close_path(cr);
        SetColour(cr, theme::kGold, 0.35);
        cairo_fill(cr);
    }
    FillGlow(cr, 128, 80, 52, theme::kGold, 0.55);
    // The hill, then the sea in front of it.
    cairo_move_to(cr, 0, 214);
    cairo_curve_to(cr, 60, 170, 196, 170, 256, 214);
    cairo_line_to(cr, 256, 256);
    cairo_line_to(cr, 0, 256);
    cairo_close_path(cr);
    SetColour(cr, 0x2A5A4A);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 222, 256, 34);
    SetColour(cr, theme::kSky);
    cairo_fill(cr);
    // This lifts the clip but keeps the scale, which was set before the save, so the lighthouse is
    // still drawn in 256 units but may reach outside the tile.
    cairo_restore(cr);
    DrawLighthouse(cr, 128, 196, 130, true);
}

}  // namespace

bool WriteIcons(const std::string& folder, std::string& error) {
    SPictureFormat format;
    format.alpha = true;
    format.quantize = false;
    for (int size : kIconSizes) {
        CPicture picture(size, size);
        PaintIcon(picture);
        const SEncodedPicture encoded = EncodePicture(picture, "korvane.png", format);
        const fs::path dir =
            fs::path(folder) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code fsError;
        fs::create_directories(dir, fsError);
        const fs::path file = dir / "korvane.png";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(encoded.bytes.data()),
                  static_cast<std::streamsize>(encoded.bytes.size()));
        // The directory error is only looked at here; if the folder could not be made, the stream
        // fails too and flush() reports it.
        if (fsError || encoded.bytes.empty() || !out.flush()) {
            error = file.string() + ": cannot write the icon";
            return false;
        }
    }
    return true;
}
