// The process's FreeType library, the font files it has opened and the fonts made from them.
// Internal to platform/text: only font.cpp and font_cache.cpp include it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/text/font.h"

namespace platform {

// One opened font file with the vertical metrics that define its cell.
struct FontFace {
    FT_Face face = nullptr;
    std::string path;
    int32_t ascentUnits = 0;
    int32_t descentUnits = 0;
    int32_t avgCharWidthUnits = 0;
};

// Every member requires the caller to hold Mutex(): FreeType objects are not thread-safe.
// The library lives for the whole process (it is never destroyed), so fonts held by
// other static objects can still be released at exit.
class FontLibrary {
public:
    static FontLibrary& Get();

    std::mutex& Mutex() { return m_Mutex; }
    FT_Library Library() const { return m_Library; }

    // The face a game face name stands for: the four classic Japanese faces map to their
    // metric-compatible IPA faces, any other name goes through fontconfig. Falls back to
    // the Japanese face; null only when no font at all can be opened.
    FontFace* FaceForName(const std::string& sjisName);
    // The face used for characters the named face lacks (IPAGothic when installed).
    FontFace* JapaneseFace();
    // Some installed face that has a glyph for the character, or null.
    FontFace* FaceForCharacter(uint32_t codepoint);

    // The font cache: null when the description has not been opened yet. The cache keeps
    // a reference to every font, so fonts are only ever destroyed here, under the lock.
    std::shared_ptr<const Font> FindFont(const FontRequest& request) const;
    void AddFont(const FontRequest& request, std::shared_ptr<const Font> font);

private:
    FontLibrary();
    FontFace* _OpenFace(const std::string& path, int index, bool classicMetrics);
    // fontconfig's best face for the family; exact tells whether it is that family.
    FontFace* _Match(const std::string& utf8Family, bool classicMetrics, bool* exact);

    std::mutex m_Mutex;
    FT_Library m_Library = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> m_Faces;  // by "path#index"
    std::map<std::string, FontFace*> m_ByName;                 // by Shift-JIS face name
    std::map<uint32_t, FontFace*> m_ByCharacter;               // null: no face has it
    FontFace* m_Japanese = nullptr;
    bool m_JapaneseLooked = false;
    std::vector<std::pair<FontRequest, std::shared_ptr<const Font>>> m_Fonts;
};

}  // namespace platform
