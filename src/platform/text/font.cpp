/*
 * Turns a font description into pixel metrics and draws Shift-JIS lines as 8-bit coverage.
 * Font::Open returns a cached font or builds an Impl, which derives the cell metrics from the
 * primary face's design units and sizes that face. Glyphs are rasterised on first use by GlyphFor,
 * which tries several faces in turn, and are cached per font under a byte budget. Measure and Draw
 * both split the line with NextCharacter. They hold the library mutex while they do, because
 * GlyphFor changes the cache and the faces are shared between fonts.
 */
#include "platform/text/font.h"

#include <ft2build.h>
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/log.h"
#include "platform/text/encoding.h"
#include "platform/text/font_cache.h"

namespace platform {
namespace {

constexpr int32_t kDefaultHeight = 12;       // cell height when the description gives none
constexpr int32_t kMaxPixels = 1024;         // larger sizes are clamped (and logged)
constexpr size_t kMaxGlyphBytes = 8u << 20;  // per font; the glyph cache starts over beyond it
// In 16.16 fixed point this is 0.21875, so each pixel of height moves the outline about a fifth of
// a pixel to the right.
constexpr FT_Fixed kItalicShear = 0x3800;    // about 12 degrees of slant
// DecodeFirstUtf8 also returns this on malformed input, and GlyphFor skips the face search when a
// character maps to it.
constexpr uint32_t kInvalid = 0xFFFD;        // what the code page conversion gives for bad bytes

// Mono and gray bitmaps alike are stored here as one coverage byte per pixel.
struct Glyph {
    int32_t advance = 0;
    int32_t left = 0;  // bitmap origin relative to the pen and the baseline
    int32_t top = 0;
    int32_t width = 0;
    int32_t rows = 0;
    std::vector<uint8_t> bits;  // width bytes per row
};

// Rounds half up for positive operands: RoundDiv(7, 2) = (14 + 2) / 4 = 4.
int32_t RoundDiv(int64_t num, int64_t den) {
    return int32_t((num * 2 + den) / (den * 2));
}

int32_t Clamp(int32_t value, int32_t low, int32_t high, const char* what) {
    if (value >= low && value <= high) return value;
    KLOG_WARN("%s %d is out of range, clamped to %d..%d", what, value, low, high);
    return std::clamp(value, low, high);
}

// The key of one Shift-JIS character: the byte, or lead byte << 8 | trail byte.
uint16_t NextCharacter(std::string_view text, size_t& i) {
    // A lead byte at the very end of the text has no trail, so it becomes a one-byte key.
    auto lead = static_cast<unsigned char>(text[i++]);
    if (IsSjisLeadByte(lead) && i < text.size())
        return uint16_t(lead << 8 | static_cast<unsigned char>(text[i++]));
    return lead;
}

// Only the first sequence is decoded, and continuation bytes are masked but not checked; for E3 81
// 82, cp = 0x3, then 0xC1, then 0x3042.
uint32_t DecodeFirstUtf8(std::string_view s) {
    if (s.empty()) return kInvalid;
    auto c = static_cast<unsigned char>(s[0]);
    // A first byte of 0x80-0xBF is a continuation byte, so extra is -1 and the result is kInvalid.
    int extra = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0 || s.size() < size_t(extra) + 1) return kInvalid;
    // The lead byte keeps 5, 4 or 3 payload bits for 1, 2 or 3 continuation bytes.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
        cp = cp << 6 | (static_cast<unsigned char>(s[size_t(k)]) & 0x3F);
    return cp;
}

uint32_t CodepointOf(uint16_t code) {
    if (code < 0x80) return code;
    // These bytes map straight onto the half-width forms without the converter: 0xA1 gives U+FF61.
    if (code >= 0xA1 && code <= 0xDF) return 0xFF61 + (code - 0xA1u);  // half-width katakana
    char bytes[2] = {char(code >> 8), char(code & 0xFF)};
    // Keys above 0xFF are lead << 8 | trail, so both bytes are converted; a one-byte key uses only
    // its low byte.
    std::string_view sjis =
        code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1);
    return DecodeFirstUtf8(SjisToUtf8(sjis));
}

}  // namespace

struct Font::Impl {
    struct SizedFace {
        FontFace* face = nullptr;
        FT_Size size = nullptr;
    };

    FontRequest request;
    FontMetrics metrics;
    FontFace* primary = nullptr;
    std::vector<SizedFace> faces;  // the primary first, then fallbacks as characters need them
    // Every face sized for this font gets the same pixel size.
    FT_UInt xPpem = 0;
    FT_UInt yPpem = 0;
    int32_t boldPixels = 0;
    int32_t underlineTop = 0, underlineHeight = 0;  // relative to the cell top
    int32_t strikeTop = 0, strikeHeight = 0;
    // Keys are Shift-JIS character keys, not codepoints, so no decoding is needed on a cache hit.
    std::unordered_map<uint16_t, Glyph> glyphs;
    size_t glyphBytes = 0;

    explicit Impl(const FontRequest& s);
    ~Impl();

    SizedFace* Sized(FontFace* face);
    const Glyph& GlyphFor(uint16_t code);
    bool Load(SizedFace& sized, FT_UInt index, Glyph& glyph) const;
    void LineDecorations(const FontFace& face);
};

Font::Impl::Impl(const FontRequest& s) : request(s) {
    FontLibrary& library = FontLibrary::Get();
    primary = library.FaceForName(request.face);

    int32_t height = request.height == 0 ? kDefaultHeight
                                         : Clamp(request.height, -kMaxPixels, kMaxPixels, "height");
    int32_t width = Clamp(request.width, 0, kMaxPixels, "width");
    int32_t upem = primary ? primary->face->units_per_EM : 1000;
    int32_t ascentUnits = primary ? primary->ascentUnits : 880;
    int32_t cellUnits = primary ? primary->ascentUnits + primary->descentUnits : 1000;
    // With height 16, upem 1000, cellUnits 1000 and ascentUnits 880: yPpem = 16, ascent =
    // RoundDiv(14080, 1000) = 14 and descent = 2.
    if (height > 0) {
        // A positive height is the cell; the em is what remains after the internal leading.
        yPpem = FT_UInt(std::max(1, RoundDiv(int64_t(height) * upem, cellUnits)));
        metrics.height = height;
        metrics.ascent = RoundDiv(int64_t(height) * ascentUnits, cellUnits);
        metrics.descent = height - metrics.ascent;
    } else {
        // With height -16 and the same face: yPpem = 16, ascent = 14, descent = RoundDiv(1920,
        // 1000) = 2, so the height is 16.
        yPpem = FT_UInt(-height);
        metrics.ascent = RoundDiv(int64_t(yPpem) * ascentUnits, upem);
        metrics.descent = RoundDiv(int64_t(yPpem) * (cellUnits - ascentUnits), upem);
        metrics.height = metrics.ascent + metrics.descent;
    }
    metrics.emHeight = int32_t(yPpem);
    int32_t avgUnits = primary ? primary->avgCharWidthUnits : 500;
    // With width 8 and avgUnits 500 in a 1000-unit em, xPpem is 16, which stretches or squeezes
    // glyphs independently of their height.
    xPpem = width > 0
                ? FT_UInt(std::clamp(RoundDiv(int64_t(width) * upem, avgUnits), 1, 4 * kMaxPixels))
                : yPpem;
    // For yPpem 36 this is RoundDiv(36, 24) = 2 pixels; any size up to 35 gets 1.
    if (request.weight >= 600) boldPixels = std::max(1, RoundDiv(yPpem, 24));
    // Without a primary face no face is sized here and the line decorations stay zero.
    if (primary) {
        Sized(primary);
        LineDecorations(*primary);
    }
}

Font::Impl::~Impl() {
    for (SizedFace& sized : faces)
        if (sized.size) FT_Done_Size(sized.size);
}

// A face already tried returns its earlier outcome, so a failed size is never attempted again.
Font::Impl::SizedFace* Font::Impl::Sized(FontFace* face) {
    for (SizedFace& sized : faces)
        if (sized.face == face) return sized.size ? &sized : nullptr;
    // Each font has its own size object on a shared face; a face that cannot take this
    // size is remembered as unusable.
    SizedFace sized{face, nullptr};
    FT_Size size = nullptr;
    if (FT_New_Size(face->face, &size) == 0) {
        // FT_Set_Pixel_Sizes acts on the face's active size, so this font's size object is
        // activated first.
        if (FT_Activate_Size(size) == 0 && FT_Set_Pixel_Sizes(face->face, xPpem, yPpem) == 0)
            sized.size = size;
        else
            FT_Done_Size(size);
    }
    if (!sized.size) KLOG_WARN("cannot size %s to %u x %u", face->path.c_str(), xPpem, yPpem);
    // Failures are stored too, with a null size, and that is what makes them remembered.
    faces.push_back(sized);
    return sized.size ? &faces.back() : nullptr;
}

void Font::Impl::LineDecorations(const FontFace& face) {
    int32_t upem = face.face->units_per_EM;
    auto pixels = [&](int32_t units) { return RoundDiv(int64_t(units) * int32_t(yPpem), upem); };
    underlineHeight = std::max(1, pixels(face.face->underline_thickness));
    // FreeType gives the underline position upward from the baseline, so it is subtracted from the
    // ascent.
    underlineTop = metrics.ascent - pixels(face.face->underline_position);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.face, FT_SFNT_OS2));
    bool hasStrike = os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0;
    strikeHeight = hasStrike ? std::max(1, pixels(os2->yStrikeoutSize)) : underlineHeight;
    // Without an OS/2 strikeout, the line sits 3/10 of an em above the baseline: 4 pixels for
    // yPpem 16.
    strikeTop =
        metrics.ascent - (hasStrike ? pixels(os2->yStrikeoutPosition) : int32_t(yPpem) * 3 / 10);
    // Keep the underline inside the cell, as the cell is all a measured text gets.
    underlineTop = std::clamp(underlineTop, 0, std::max(0, metrics.height - underlineHeight));
}

bool Font::Impl::Load(SizedFace& sized, FT_UInt index, Glyph& glyph) const {
    FT_Face face = sized.face->face;
    FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
    // Another font may have activated its own size on this shared face since the last load.
    FT_Activate_Size(sized.size);
    // Faces are shared between fonts: the transform is set on every load.
    FT_Set_Transform(face, request.italic ? &shear : nullptr, nullptr);
    FT_Int32 flags =
        FT_LOAD_NO_BITMAP | (request.antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(face, index, flags) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (boldPixels > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Widen to the right only, so the left side bearing stays where it was.
        FT_Outline_EmboldenXY(&slot->outline, boldPixels * 64, 0);
        FT_Outline_Translate(&slot->outline, boldPixels * 32, 0);
    }
    if (FT_Render_Glyph(slot, request.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) !=
        0)
        return false;

    const FT_Bitmap& bitmap = slot->bitmap;
    // The advance is rounded from 26.6 units and includes the bold widening: 520 (8.125 px) with
    // boldPixels 1 gives 8 + 1 = 9.
    glyph.advance = int32_t((slot->advance.x + 32) >> 6) + boldPixels;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int32_t(bitmap.width);
    glyph.rows = int32_t(bitmap.rows);
    glyph.bits.assign(size_t(glyph.width) * size_t(glyph.rows), 0);
    for (int32_t y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = bitmap.buffer + int64_t(y) * bitmap.pitch;
        uint8_t* out = glyph.bits.data() + size_t(y) * size_t(glyph.width);
        for (int32_t x = 0; x < glyph.width; ++x) {
            // One-bit rows pack eight pixels per byte, leftmost in bit 7: x = 10 reads byte 1 with
            // mask 0x20.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                out[x] = bitmap.num_grays == 256
                             ? row[x]
                             : uint8_t(row[x] * 255 / std::max(1, bitmap.num_grays - 1));
        }
    }
    return true;
}

const Glyph& Font::Impl::GlyphFor(uint16_t code) {
    auto found = glyphs.find(code);
    if (found != glyphs.end()) return found->second;
    // The whole cache is dropped at once rather than evicted glyph by glyph.
    if (glyphBytes > kMaxGlyphBytes) {
        glyphs.clear();
        glyphBytes = 0;
    }

    Glyph glyph;
    uint32_t codepoint = CodepointOf(code);
    FontLibrary& library = FontLibrary::Get();
    // The named face first, then the Japanese face, then any face that has the character;
    // a character nobody has, or bytes that are no character, take the named face's
    // missing-glyph shape.
    FontFace* candidates[] = {primary, library.JapaneseFace(), nullptr};
    bool loaded = false;
    for (int k = 0; k < 3 && !loaded && codepoint != kInvalid; ++k) {
        FontFace* face = k < 2 ? candidates[k] : library.FaceForCharacter(codepoint);
        if (!face) continue;
        FT_UInt index = FT_Get_Char_Index(face->face, codepoint);
        // Index 0 means the face lacks the character, so that face is neither sized nor loaded.
        SizedFace* sized = index ? Sized(face) : nullptr;
        loaded = sized && Load(*sized, index, glyph);
    }
    if (!loaded && primary) {
        // Glyph index 0 is the face's missing-glyph shape; with no primary face the glyph stays
        // empty, with zero advance.
        if (SizedFace* sized = Sized(primary)) loaded = Load(*sized, 0, glyph);
    }
    // Failed loads are cached as empty glyphs as well, so a missing character is looked up only
    // once.
    glyphBytes += glyph.bits.size() + sizeof(Glyph);
    return glyphs.emplace(code, std::move(glyph)).first->second;
}

Font::Font(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}

Font::~Font() = default;

std::shared_ptr<const Font> Font::Open(const FontRequest& request) {
    FontLibrary& library = FontLibrary::Get();
    // The lookup and the insertion happen under a single lock, so two threads cannot both build
    // the same description.
    std::lock_guard lock(library.Mutex());
    if (auto font = library.FindFont(request)) return font;
    std::shared_ptr<const Font> font(new Font(std::make_unique<Impl>(request)));
    library.AddFont(request, font);
    return font;
}

const FontRequest& Font::GetRequest() const {
    return m_Impl->request;
}

const FontMetrics& Font::Metrics() const {
    return m_Impl->metrics;
}

const std::string& Font::FacePath() const {
    static const std::string none;
    return m_Impl->primary ? m_Impl->primary->path : none;
}

SIZE Font::Measure(std::string_view sjisLine) const {
    // GlyphFor may rasterise and change the cache, so even this const measure takes the lock.
    std::lock_guard lock(FontLibrary::Get().Mutex());
    SIZE size{0, m_Impl->metrics.height};
    for (size_t i = 0; i < sjisLine.size();)
        size.cx += m_Impl->GlyphFor(NextCharacter(sjisLine, i)).advance;
    return size;
}

void Font::Draw(std::string_view sjisLine, int32_t x, int32_t y,
                const CoverageBuffer& target) const {
    // A target with no pixels returns before the lock is taken.
    if (!target.bits || target.width <= 0 || target.height <= 0) return;
    std::lock_guard lock(FontLibrary::Get().Mutex());
    const RECT bounds{0, 0, target.width, target.height};
    auto cover = [&](int32_t px, int32_t py, uint8_t value) {
        // pitch is the number of bytes per row; keeping the maximum means overlapping glyphs never
        // lighten each other.
        uint8_t& cell = target.bits[int64_t(py) * target.pitch + px];
        cell = std::max(cell, value);
    };
    // top is counted from the cell's top edge, at y; the band is clipped to the target.
    auto fillRow = [&](int32_t top, int32_t rows, int32_t left, int32_t right) {
        RECT band;
        if (!IntersectRect(band, RECT{left, y + top, right, y + top + rows}, bounds)) return;
        for (int32_t py = band.top; py < band.bottom; ++py)
            for (int32_t px = band.left; px < band.right; ++px) cover(px, py, 255);
    };

    const int32_t baseline = y + m_Impl->metrics.ascent;
    int32_t pen = x;
    for (size_t i = 0; i < sjisLine.size();) {
        const Glyph& glyph = m_Impl->GlyphFor(NextCharacter(sjisLine, i));
        // bitmap_top is measured upward from the baseline, so the bitmap's top row lies that far
        // above it.
        const int32_t left = pen + glyph.left, top = baseline - glyph.top;
        RECT area;
        if (IntersectRect(area, RECT{left, top, left + glyph.width, top + glyph.rows}, bounds)) {
            for (int32_t py = area.top; py < area.bottom; ++py) {
                const uint8_t* row = glyph.bits.data() + size_t(py - top) * size_t(glyph.width);
                for (int32_t px = area.left; px < area.right; ++px) cover(px, py, row[px - left]);
            }
        }
        pen += glyph.advance;
    }
    // Decorations run from x to the final pen position, which covers every advance, trailing
    // spaces included.
    if (m_Impl->request.underline) fillRow(m_Impl->underlineTop, m_Impl->underlineHeight, x, pen);
    if (m_Impl->request.strikeOut) fillRow(m_Impl->strikeTop, m_Impl->strikeHeight, x, pen);
}

}  // namespace platform
