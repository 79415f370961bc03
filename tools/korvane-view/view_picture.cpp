/*
 * Loads a picture through the engine at a chosen depth, builds a checkerboard sprite of the same
 * size, and adds both to the draw list, the checker with 0 and the picture with 1. When the engine
 * refuses the file, Refusal runs the bytes again through a decoder chosen by the name to find a
 * reason. Describe reads size, depth and transparency from the loaded surface, so it relies on a
 * successful Load.
 */
#include "view_picture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "file/file.h"
#include "graphics/bmp_decoder.h"
#include "graphics/image_file.h"
#include "graphics/png_decoder.h"
#include "platform/file_system.h"

namespace {

// Why the engine refuses a picture: decoded again on its own, the decoder the engine chooses
// by the name says why.
std::string Refusal(const std::string& fileName) {
    std::vector<uint8_t> bytes;
    // A directory is reported with the system's text for EISDIR.
    if (platform::IsDirectory(platform::ResolvePath(fileName))) return std::strerror(EISDIR);
    if (!LoadFileBytes(fileName, bytes))
        return "no such picture (loose, single packed or in an archive)";
    std::unique_ptr<CDecodedImage> decoder;
    if (CImageFile::IsPngName(fileName))
        decoder = std::make_unique<CPngDecoder>();
    else
        decoder = std::make_unique<CBmpDecoder>();
    // If the decoder accepts the bytes on its own, the refusal is put down to the depth.
    if (!decoder->Decode(bytes.data(), bytes.size())) return decoder->GetRefusal();
    return "the picture cannot be drawn at this depth";
}

}  // namespace

bool CViewPicture::Load(const std::string& fileName, int depth, bool colorKey, std::string& why) {
    if (!m_Picture.Load(fileName, depth)) {
        why = Refusal(fileName);
        return false;
    }
    m_Picture.GetOwnSurface().SetColorKeyEnable(colorKey);
    const SIZE size = m_Picture.GetSize();
    // The checker uses the same depth as the picture, including 0 for the desktop's.
    if (!m_Checker.Create(size.cx, size.cy, depth)) {
        why = "no memory for a " + std::to_string(size.cx) + " x " + std::to_string(size.cy) +
              " picture";
        return false;
    }
    CSurface& checker = m_Checker.GetOwnSurface();
    constexpr int32_t kCell = 8;
    for (int32_t y = 0; y < size.cy; y += kCell) {
        for (int32_t x = 0; x < size.cx; x += kCell) {
            // Cell parity picks the shade: at (0, 0) (0 + 0) / 8 is even and gives 0x666666; at
            // (8, 0) it is odd and gives 0x999999.
            checker.Fill(((x + y) / kCell) % 2 ? 0x999999 : 0x666666, x, y, x + kCell, y + kCell);
        }
    }
    m_List.Add(&m_Checker, 0);
    m_List.Add(&m_Picture, 1);
    return true;
}

std::string CViewPicture::Describe() const {
    const ISurface* surface = m_Picture.GetSurface();
    const SIZE size = m_Picture.GetSize();
    char text[160];
    // An alpha plane is reported first, even when the colour key is also on.
    std::snprintf(text, sizeof(text), "%d x %d, %d bpp, %s", size.cx, size.cy, surface->GetBpp(),
                  surface->HasAlpha()           ? "alpha plane"
                  : surface->IsColorKeyEnable() ? "colour key (pure green)"
                                                : "opaque");
    return text;
}
