/*
 * Parses the packed formats' headers and name-keyed records, walks an archive index entry by
 * entry, and derives the single packed file's name for a loose path. The walk, the lookup of one
 * entry by position and the single packed reader all go through ReadPackRecord, so they undo the
 * name key the same way.
 */
#include "file/pack_format.h"

#include <cstring>

#include "file/path.h"

uint32_t PackNameKey(const std::string& name) {
    uint32_t key = 0;
    for (char c : name) {
        if (c == '\0') break;
        // Each byte counts as signed, so 0x82 adds -126, and the sum wraps at 2^32.
        key += uint32_t(int32_t(int8_t(c)));
    }
    return key;
}

bool ReadPackHeader(platform::ByteCursor& in, PackKind& kind, uint32_t& value) {
    const uint8_t* magic = in.Take(kPackMagicSize);
    // Both the magic and the value are taken before comparing, so a header cut short fails even
    // when its magic matches.
    if (!magic || !in.U32(value)) return false;
    if (std::memcmp(magic, kPackArchiveMagic, kPackMagicSize) == 0) {
        kind = PackKind::Archive;
        return true;
    }
    if (std::memcmp(magic, kPackSingleMagic, kPackMagicSize) == 0) {
        kind = PackKind::Single;
        return true;
    }
    return false;
}

bool ReadPackRecord(platform::ByteCursor& in, uint32_t nameLen, SPackEntry& entry) {
    const uint8_t* name = in.Take(nameLen);
    uint32_t offset = 0, size = 0;
    if (!name || !in.U32(offset) || !in.U32(size)) return false;
    entry.name.assign(reinterpret_cast<const char*>(name),
                      strnlen(reinterpret_cast<const char*>(name), nameLen));
    // A too-long name is still read and keyed so the walk can step past it; only the usable flag
    // marks it for the index to skip.
    entry.usable = nameLen <= kPackMaxNameBytes;
    const uint32_t key = PackNameKey(entry.name);
    entry.offset = offset ^ key;
    entry.size = size ^ key;
    return true;
}

bool WalkPackIndex(const uint8_t* index, size_t size,
                   const std::function<void(uint32_t, const SPackEntry&)>& visit,
                   std::string* why) {
    platform::ByteCursor in(index, size);
    SPackEntry entry;
    for (size_t count = 0;; ++count) {
        // Taken before nameLen is read, so it points at the entry's own nameLen word, which is
        // where ReadPackIndexEntry starts.
        const uint32_t position = uint32_t(in.Offset());
        uint32_t nameLen = 0;
        if (!in.U32(nameLen)) {
            if (why) *why = "index ends without its closing zero";
            return false;
        }
        if (nameLen == 0) return true;
        if (!ReadPackRecord(in, nameLen, entry)) {
            if (why) *why = "entry " + std::to_string(count) + " runs past the end of the index";
            return false;
        }
        visit(position, entry);
    }
}

bool ReadPackIndexEntry(const uint8_t* index, size_t size, uint32_t position, SPackEntry& entry) {
    platform::ByteCursor in(index, size);
    uint32_t nameLen = 0;
    if (!in.Seek(position)) return false;
    // nameLen 0 is the index's end marker, not an entry, so it fails here.
    return in.U32(nameLen) && nameLen != 0 && ReadPackRecord(in, nameLen, entry);
}

bool ParsePackIndex(const uint8_t* index, size_t size, std::vector<SPackEntry>& out,
                    std::string* why) {
    out.clear();
    return WalkPackIndex(
        index, size, [&](uint32_t, const SPackEntry& entry) { out.push_back(entry); }, why);
}

std::string SinglePackedFileName(const std::string& fullPath) {
    auto [dir, nameExt] = SplitDirName(fullPath);
    auto [base, ext] = SplitNameExt(nameExt);
    std::string name = base;
    for (char c : ext) name += std::to_string(int(int8_t(c)));
    name += ".pak";
    if (dir.empty()) return name;
    // A folder made only of slashes or backslashes is joined directly. Any other folder gets a
    // backslash, and the result goes through CollapseBackslashes.
    bool onlySeparators = dir.find_first_not_of("\\/") == std::string::npos;
    return CollapseBackslashes(onlySeparators ? dir + name : dir + "\\" + name);
}
