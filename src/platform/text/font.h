// Fonts for the game's text: created from a face name and sizes the way the game
// describes a font, measuring and drawing Shift-JIS text into 8-bit coverage.
// FreeType rasterises, fontconfig finds the faces; fonts are opened once and cached.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace platform {

struct FontRequest {
    std::string face;    // face name in Shift-JIS, as the game names it
    int32_t height = 0;  // > 0: cell height; < 0: character (em) height; 0: default size
    int32_t width = 0;   // average character width; 0 keeps the face's own aspect
    int32_t weight = 0;  // 0 = normal; 600 and above is drawn bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool antialiased = true;  // false: one-bit glyphs (coverage 0 or 255 only)

    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

struct FontMetrics {
    int32_t height = 0;    // cell height: ascent + descent
    int32_t ascent = 0;    // cell top to baseline
    int32_t descent = 0;   // baseline to cell bottom
    int32_t emHeight = 0;  // pixels per em (the character height)
};

// An 8-bit coverage target: 0 = empty, 255 = fully covered; rows top-down.
struct CoverageBuffer {
    uint8_t* bits = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
};

class Font {
public:
    // The cached font for the description; opened on first use. Never null: a face that
    // cannot be found falls back to the Japanese face.
    static std::shared_ptr<const Font> Open(const FontRequest& request);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontRequest& GetRequest() const;
    const FontMetrics& Metrics() const;
    // The font file the face name resolved to.
    const std::string& FacePath() const;

    // Extent of one line of Shift-JIS text: the sum of the whole-pixel advances by the cell
    // height. Every byte is a character ('\n' included); a lead byte takes the next byte along.
    SIZE Measure(std::string_view sjisLine) const;

    // Draws one line with its cell's top-left corner at (x, y), clipped to the target.
    // Overlapping glyphs keep the larger coverage.
    void Draw(std::string_view sjisLine, int32_t x, int32_t y, const CoverageBuffer& target) const;

    struct Impl;

private:
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_Impl;
};

}  // namespace platform
