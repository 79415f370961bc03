/*
 * Builds the index by walking the data folder once: names that are not valid UTF-8 go to
 * m_RawNames, .pak files are opened and their entries listed, and all other files are listed under
 * their own names. Each listed name is stored exactly in m_Names and by its lowercased form in the
 * m_ByLower multimap, so several spellings of one name can coexist and FindIgnoringCase returns
 * them all. Damaged containers go to m_Problems instead of stopping the walk.
 */
#include "resource_index.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "file/pack_format.h"
#include "platform/text/encoding.h"

namespace fs = std::filesystem;

// Only A to Z are changed, so the bytes of UTF-8 or Shift-JIS characters pass through untouched.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return text;
}

namespace {

// A name counts as UTF-8 when converting it to Shift-JIS reports success.
bool IsUtf8(const std::string& s) {
    bool ok = false;
    platform::Utf8ToSjis(s, &ok);
    return ok;
}

// Folder part with its slash: bgm/x.pak gives bgm/, and a name at the top gives an empty string.
std::string Parent(const std::string& relative) {
    const size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
}

}  // namespace

void CResourceIndex::Build(const std::string& dataDir) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(dataDir, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->is_regular_file()) continue;
        const std::string relative = fs::relative(it->path(), dataDir).generic_string();
        // Anything under save/ (any letter case) and a top-level file named exactly temp are left
        // out of the index.
        if (LowerAscii(relative).rfind("save/", 0) == 0 || relative == "temp") continue;
        if (!IsUtf8(relative)) {
            m_RawNames.insert(relative);
            continue;
        }
        if (LowerAscii(relative).size() > 4 &&
            LowerAscii(relative).substr(relative.size() - 4) == ".pak") {
            _AddContainer(relative, it->path().string());
            continue;
        }
        m_Names.insert(relative);
        m_ByLower.emplace(LowerAscii(relative), relative);
    }
}

void CResourceIndex::_AddContainer(const std::string& relative, const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (bytes.size() < kPackHeaderSize) {
        m_Problems.push_back(relative + ": too short for a packed file");
        return;
    }
    const std::string magic(bytes.begin(), bytes.begin() + 10);
    const uint32_t count = ReadPackLE32(bytes.data() + 10);
    std::vector<SPackEntry> entries;
    std::string prefix;
    if (magic == kPackSingleMagic) {
        // The first comparison keeps the subtraction after it from wrapping: the single record
        // needs count bytes after the header and at least 8 more.
        if (count > bytes.size() - kPackHeaderSize || bytes.size() - kPackHeaderSize - count < 8) {
            m_Problems.push_back(relative + ": damaged single packed file");
            return;
        }
        entries.push_back(ReadPackRecord(bytes.data() + kPackHeaderSize, count));
        prefix = Parent(relative);
    } else if (magic == kPackArchiveMagic) {
        std::string why;
        if (count > bytes.size() - kPackHeaderSize ||
            !ParsePackIndex(bytes.data() + kPackHeaderSize, count, entries, &why)) {
            m_Problems.push_back(relative + ": damaged archive index" +
                                 (why.empty() ? "" : ": " + why));
        }
        // Archive entries sit in a folder named after the archive, so bg.pak with entry a\b.bmp
        // gives bg/a/b.bmp. A damaged index is reported without returning, so any entries that
        // were read are still listed.
        prefix = relative.substr(0, relative.size() - 4) + "/";
    } else {
        m_Problems.push_back(relative + ": not a packed file");
        return;
    }
    for (const SPackEntry& entry : entries) {
        std::string name = platform::SjisToUtf8(entry.name);
        std::replace(name.begin(), name.end(), '\\', '/');
        const std::string full = prefix + name;
        m_Names.insert(full);
        m_ByLower.emplace(LowerAscii(full), full);
    }
}

std::vector<std::string> CResourceIndex::FindIgnoringCase(const std::string& name) const {
    std::vector<std::string> out;
    const auto range = m_ByLower.equal_range(LowerAscii(name));
    for (auto it = range.first; it != range.second; ++it) out.push_back(it->second);
    return out;
}
