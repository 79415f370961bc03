// A picture being drawn: a cairo ARGB32 surface, and the writers that turn it into the
// game's files (BMP, 8-bit BMP, ".alp" alpha files, PNG).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

class CPicture {
public:
    CPicture(int width, int height);
    ~CPicture();
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    cairo_t* Cr() const { return m_Cr; }
    cairo_surface_t* Surface() const { return m_Surface; }

    // Straight (not premultiplied) colour and alpha of a pixel: 0xAARRGGBB.
    // Call Flush once after drawing before reading pixels.
    uint32_t Pixel(int x, int y) const;
    void Flush() const { cairo_surface_flush(m_Surface); }

private:
    int m_Width;
    int m_Height;
    cairo_surface_t* m_Surface;
    cairo_t* m_Cr;
};

struct SPictureFormat {
    bool alpha = false;        // write the alpha plane (".alp" beside a BMP, RGBA for a PNG)
    bool colourKey = false;    // transparent pixels become pure green; the rest opaque
    bool allowPalette = true;  // 8 bits when the picture holds 256 colours or fewer
    bool quantize = true;      // otherwise reduce it to 256 colours (not for colour keys)
};

// Encodes the picture in the format the file name asks for (".png", else BMP); a BMP with
// alpha also gives the ".alp" bytes. Files are byte-identical for identical pictures.
struct SEncodedPicture {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> alpha;  // empty unless a BMP with alpha
};
SEncodedPicture EncodePicture(const CPicture& picture, const std::string& name,
                              const SPictureFormat& format);

// The same picture scaled to another size (bilinear, cairo's good filter).
void ScalePicture(const CPicture& from, CPicture& to);
