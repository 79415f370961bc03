/*
 * Turns a cairo-backed CPicture into file bytes: PNG through cairo's stream writer, otherwise a
 * BMP. For a BMP, ColourPlane first reduces each pixel to 24-bit colour as SPictureFormat asks
 * (green colour key, flattening onto black, or straight colour). EncodeBmp then writes an exact
 * 8-bit palette when 256 or fewer colours occur, else a quantized palette, else 24-bit rows. An
 * alpha plane is gathered separately when requested. Pixel un-premultiplies cairo's stored values,
 * and EncodePicture and ScalePicture flush the source surface before using it.
 */
#include "picture.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "palette.h"

namespace {

// Little-endian, as the BMP headers require.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A 14-byte file header plus a 40-byte info header make 54 bytes; an 8-bit picture adds 256
// four-byte palette entries (1024 bytes) before the pixels.
void PutBmpHeaders(std::vector<uint8_t>& out, int width, int height, int bits,
                   uint32_t pixelBytes) {
    const uint32_t paletteBytes = bits == 8 ? 1024 : 0;
    const uint32_t offset = 54 + paletteBytes;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + pixelBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(width));
    // A positive height means bottom-up rows, which is why the writers emit the last row first.
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(bits));
    // 0 means uncompressed pixels.
    Put32(out, 0);
    Put32(out, pixelBytes);
    // 2835 pixels per metre, about 72 dpi.
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, bits == 8 ? 256 : 0);
    Put32(out, 0);
}

// The colour plane as 0x00RRGGBB per pixel, top-down.
std::vector<uint32_t> ColourPlane(const CPicture& picture, const SPictureFormat& format) {
    std::vector<uint32_t> rgb(static_cast<size_t>(picture.Width()) * picture.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const uint32_t p = picture.Pixel(x, y);
            uint32_t c = p & 0xFFFFFF;
            // Pixels less than half opaque become the key green; an opaque pixel that is exactly
            // key green is nudged to 0x00FE00 so it does not turn transparent.
            if (format.colourKey) {
                if ((p >> 24) < 128) {
                    c = 0x00FF00;
                } else if (c == 0x00FF00) {
                    c = 0x00FE00;
                }
            } else if (!format.alpha) {
                // Opaque pictures show what lies on black where they are see-through.
                const uint32_t a = p >> 24;
                // Straight colour times alpha/255 is the colour over black: 0x80FF0000 has a=128,
                // and red 255 becomes 128, giving 0x800000.
                c = (((p >> 16 & 0xFF) * a / 255) << 16) | (((p >> 8 & 0xFF) * a / 255) << 8) |
                    ((p & 0xFF) * a / 255);
            }
            rgb[static_cast<size_t>(y) * picture.Width() + x] = c;
        }
    }
    return rgb;
}

void PutPalettedBmp(std::vector<uint8_t>& out, const std::vector<uint32_t>& palette,
                    const std::vector<uint8_t>& indexes, int width, int height) {
    // Rows are padded to four bytes: width 5 gives pitch 8.
    const int pitch = (width + 3) & ~3;
    PutBmpHeaders(out, width, height, 8, static_cast<uint32_t>(pitch) * height);
    // 0x00RRGGBB written little-endian gives the blue, green, red, zero byte order of a BMP
    // palette entry; unused entries are zero.
    for (size_t i = 0; i < 256; ++i) Put32(out, i < palette.size() ? palette[i] : 0);
    for (int y = height - 1; y >= 0; --y) {
        out.insert(out.end(), indexes.begin() + static_cast<long>(y) * width,
                   indexes.begin() + static_cast<long>(y + 1) * width);
        for (int x = width; x < pitch; ++x) out.push_back(0);
    }
}

std::vector<uint8_t> EncodeBmp(const std::vector<uint32_t>& rgb, int width, int height,
                               bool allowPalette, bool quantize) {
    // std::map keeps colours in ascending order, so identical pictures get identical indexes.
    std::map<uint32_t, uint8_t> palette;
    if (allowPalette) {
        for (uint32_t c : rgb) {
            palette.emplace(c, 0);
            // Stops at the 257th distinct colour; a size above 256 then rules out the exact
            // palette.
            if (palette.size() > 256) break;
        }
    }
    std::vector<uint8_t> out;
    if (allowPalette && palette.size() <= 256) {
        std::vector<uint32_t> entries;
        for (auto& entry : palette) {
            entry.second = static_cast<uint8_t>(entries.size());
            entries.push_back(entry.first);
        }
        std::vector<uint8_t> indexes(rgb.size());
        // The exact path is taken only when the loop never broke off, so every colour is already a
        // key and no lookup adds one.
        for (size_t i = 0; i < rgb.size(); ++i) indexes[i] = palette[rgb[i]];
        PutPalettedBmp(out, entries, indexes, width, height);
        return out;
    }
    if (allowPalette && quantize) {
        std::vector<uint32_t> entries;
        std::vector<uint8_t> indexes;
        QuantizeColours(rgb, width, entries, indexes);
        PutPalettedBmp(out, entries, indexes, width, height);
        return out;
    }
    // 24-bit rows are padded to four bytes: width 5 gives 15 bytes and pitch 16.
    const int pitch = (width * 3 + 3) & ~3;
    PutBmpHeaders(out, width, height, 24, static_cast<uint32_t>(pitch) * height);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t c = rgb[static_cast<size_t>(y) * width + x];
            // Blue, green, red for each pixel.
            out.push_back(static_cast<uint8_t>(c));
            out.push_back(static_cast<uint8_t>(c >> 8));
            out.push_back(static_cast<uint8_t>(c >> 16));
        }
        for (int x = width * 3; x < pitch; ++x) out.push_back(0);
    }
    return out;
}

// cairo's write callback; closure is the vector that receives the PNG bytes.
cairo_status_t AppendPng(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool EndsWithPng(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    // Lower-cases ASCII letters only, so "A.PNG" and "a.png" both match.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return ext == ".png";
}

}  // namespace

CPicture::CPicture(int width, int height) : m_Width(width), m_Height(height) {
    m_Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_Cr = cairo_create(m_Surface);
}

CPicture::~CPicture() {
    cairo_destroy(m_Cr);
    cairo_surface_destroy(m_Surface);
}

uint32_t CPicture::Pixel(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(m_Surface);
    const int stride = cairo_image_surface_get_stride(m_Surface);
    uint32_t p;
    // cairo keeps ARGB32 pixels as native 32-bit words with premultiplied colour.
    std::memcpy(&p, data + static_cast<size_t>(y) * stride + x * 4, 4);
    const uint32_t a = p >> 24;
    // A fully transparent pixel carries no colour, so zero is returned.
    if (a == 0) return 0;
    if (a == 255) return p;
    // Un-premultiplies with rounding: a=128 and stored 64 give (16320 + 64) / 128 = 128; min caps
    // any result above 255.
    const auto un = [a](uint32_t v) { return std::min<uint32_t>(255, (v * 255 + a / 2) / a); };
    return (a << 24) | (un(p >> 16 & 0xFF) << 16) | (un(p >> 8 & 0xFF) << 8) | un(p & 0xFF);
}

SEncodedPicture EncodePicture(const CPicture& picture, const std::string& name,
                              const SPictureFormat& format) {
    SEncodedPicture encoded;
    picture.Flush();
    if (EndsWithPng(name)) {
        if (format.alpha) {
            cairo_surface_write_to_png_stream(picture.Surface(), AppendPng, &encoded.bytes);
        } else {
            // Opaque PNG: flatten onto black in an RGB24 surface.
            cairo_surface_t* flat =
                cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.Width(), picture.Height());
            cairo_t* cr = cairo_create(flat);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
            cairo_set_source_surface(cr, picture.Surface(), 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_write_to_png_stream(flat, AppendPng, &encoded.bytes);
            cairo_surface_destroy(flat);
        }
        return encoded;
    }
    // Colour-keyed pictures are never quantized, so the key green stays exact.
    encoded.bytes = EncodeBmp(ColourPlane(picture, format), picture.Width(), picture.Height(),
                              format.allowPalette, format.quantize && !format.colourKey);
    if (format.alpha && !format.colourKey) {
        encoded.alpha.reserve(static_cast<size_t>(picture.Width()) * picture.Height());
        // One alpha byte per pixel, rows top-down, unlike the BMP's bottom-up rows.
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                encoded.alpha.push_back(static_cast<uint8_t>(picture.Pixel(x, y) >> 24));
    }
    return encoded;
}

void ScalePicture(const CPicture& from, CPicture& to) {
    from.Flush();
    cairo_t* cr = to.Cr();
    // Save and restore keep the scale from sticking to the target's context for later drawing.
    cairo_save(cr);
    // Target over source size, e.g. 320 / 640 = 0.5.
    cairo_scale(cr, static_cast<double>(to.Width()) / from.Width(),
                static_cast<double>(to.Height()) / from.Height());
    cairo_set_source_surface(cr, from.Surface(), 0, 0);
    // The filter belongs to the source pattern, so it has to be set after
    // cairo_set_source_surface.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}
