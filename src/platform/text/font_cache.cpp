#include "platform/text/font_cache.h"

#include <fontconfig/fontconfig.h>
#include FT_TRUETYPE_TABLES_H

#include <cstdlib>
#include <string_view>

#include "platform/log.h"
#include "platform/text/encoding.h"

namespace platform {
namespace {

// The classic Japanese faces and the metric-compatible faces that stand in for them.
struct StandIn {
    std::string_view name;  // UTF-8
    const char* family;
};
constexpr StandIn kStandIns[] = {
    {"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},  {"MS Gothic", "IPAGothic"},        {"MS PGothic", "IPAPGothic"},
    {"MS Mincho", "IPAMincho"},     {"MS PMincho", "IPAPMincho"},
};

constexpr const char* kJapaneseFamily = "IPAGothic";
constexpr size_t kMaxCachedFonts = 64;

const char* StandInFamily(std::string_view utf8Name) {
    for (const StandIn& s : kStandIns)
        if (s.name == utf8Name) return s.family;
    return nullptr;
}

// Runs fontconfig's matching on a pattern it takes over; fills the file and index.
bool MatchPattern(FcPattern* pattern, std::string& path, int& index, std::string* family) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* file = nullptr;
    bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (found) {
        // The canonical path, so that a face reached through a link is opened only once.
        char* real = realpath(reinterpret_cast<const char*>(file), nullptr);
        path = real ? real : reinterpret_cast<const char*>(file);
        free(real);
        index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcChar8* name = nullptr;
        if (family && FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
            *family = reinterpret_cast<const char*>(name);
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

FontLibrary& FontLibrary::Get() {
    // Deliberately never destroyed: see the class comment.
    static FontLibrary* library = new FontLibrary;
    return *library;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&m_Library) != 0) {
        m_Library = nullptr;
        KLOG_ERROR("FreeType could not be initialised");
    }
    if (!FcInit()) {
        KLOG_ERROR("fontconfig could not be initialised");
    } else {
        // fontconfig holds its configuration until told to let go; every pattern of ours is
        // destroyed right after use, so it can be released at exit.
        std::atexit([] { FcFini(); });
    }
}

FontFace* FontLibrary::_OpenFace(const std::string& path, int index, bool classicMetrics) {
    std::string key = path + "#" + std::to_string(index) + (classicMetrics ? "#c" : "");
    auto found = m_Faces.find(key);
    if (found != m_Faces.end()) return found->second.get();
    if (!m_Library) return nullptr;

    FT_Face face = nullptr;
    if (FT_New_Face(m_Library, path.c_str(), index, &face) != 0 || !FT_IS_SCALABLE(face)) {
        if (face) FT_Done_Face(face);
        KLOG_WARN("cannot open scalable font %s", path.c_str());
        return nullptr;
    }
    auto entry = std::make_unique<FontFace>();
    entry->face = face;
    entry->path = path;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && classicMetrics) {
        // The stand-in faces' typographic metrics are the classic faces' cell: ascent plus
        // descent is one em, so a cell height equals the character height.
        entry->ascentUnits = os2->sTypoAscender;
        entry->descentUnits = -os2->sTypoDescender;
    } else if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        entry->ascentUnits = os2->usWinAscent;
        entry->descentUnits = os2->usWinDescent;
    } else {
        entry->ascentUnits = face->ascender;
        entry->descentUnits = -face->descender;
    }
    if (entry->ascentUnits + entry->descentUnits <= 0) {
        entry->ascentUnits = face->units_per_EM * 7 / 8;
        entry->descentUnits = face->units_per_EM - entry->ascentUnits;
    }
    entry->avgCharWidthUnits = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0
                                   ? os2->xAvgCharWidth
                                   : face->units_per_EM / 2;
    FontFace* result = entry.get();
    m_Faces.emplace(std::move(key), std::move(entry));
    return result;
}

FontFace* FontLibrary::_Match(const std::string& utf8Family, bool classicMetrics, bool* exact) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8Family.c_str()));
    // Unknown names should still land on a face that can show Japanese.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    std::string path, family;
    int index = 0;
    if (!MatchPattern(pattern, path, index, &family)) return nullptr;
    bool same = family == utf8Family;
    if (exact) *exact = same;
    // Only the real stand-in face gets the classic cell metrics.
    return _OpenFace(path, index, classicMetrics && same);
}

FontFace* FontLibrary::JapaneseFace() {
    if (!m_JapaneseLooked) {
        m_JapaneseLooked = true;
        m_Japanese = _Match(kJapaneseFamily, true, nullptr);
        if (!m_Japanese) KLOG_ERROR("no Japanese font is installed");
    }
    return m_Japanese;
}

FontFace* FontLibrary::FaceForName(const std::string& sjisName) {
    auto found = m_ByName.find(sjisName);
    if (found != m_ByName.end()) return found->second;

    std::string utf8 = SjisToUtf8(sjisName);
    FontFace* face = nullptr;
    if (const char* family = StandInFamily(utf8)) {
        bool exact = false;
        face = _Match(family, true, &exact);
        if (!exact) KLOG_WARN("%s: the stand-in face %s is not installed", utf8.c_str(), family);
    } else if (!utf8.empty()) {
        face = _Match(utf8, false, nullptr);
    }
    if (!face) face = JapaneseFace();
    m_ByName.emplace(sjisName, face);
    return face;
}

FontFace* FontLibrary::FaceForCharacter(uint32_t codepoint) {
    auto found = m_ByCharacter.find(codepoint);
    if (found != m_ByCharacter.end()) return found->second;

    FontFace* face = nullptr;
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, codepoint);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcCharSetDestroy(charset);
    std::string path;
    int index = 0;
    if (MatchPattern(pattern, path, index, nullptr)) {
        face = _OpenFace(path, index, false);
        if (face && FT_Get_Char_Index(face->face, codepoint) == 0) face = nullptr;
    }
    m_ByCharacter.emplace(codepoint, face);
    return face;
}

std::shared_ptr<const Font> FontLibrary::FindFont(const FontRequest& request) const {
    for (const auto& [key, font] : m_Fonts)
        if (key == request) return font;
    return nullptr;
}

void FontLibrary::AddFont(const FontRequest& request, std::shared_ptr<const Font> font) {
    if (m_Fonts.size() >= kMaxCachedFonts) {
        // Forget the fonts nobody holds any more; the ones in use stay cached.
        std::erase_if(m_Fonts, [](const auto& entry) { return entry.second.use_count() == 1; });
    }
    m_Fonts.emplace_back(request, std::move(font));
}

}  // namespace platform
