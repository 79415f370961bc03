#include "file/pack_format.h"

#include <cstring>

#include "file/path.h"

uint32_t ReadPackLE32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void AppendPackLE32(std::vector<uint8_t>& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

uint32_t PackNameKey(const std::string& name) {
    uint32_t key = 0;
    for (char c : name) {
        if (c == '\0') break;
        key += uint32_t(int32_t(int8_t(c)));
    }
    return key;
}

SPackEntry ReadPackRecord(const uint8_t* p, uint32_t nameLen) {
    SPackEntry entry;
    const char* name = reinterpret_cast<const char*>(p);
    entry.name.assign(name, strnlen(name, nameLen));
    entry.usable = nameLen <= kPackMaxNameBytes;
    uint32_t key = PackNameKey(entry.name);
    entry.offset = ReadPackLE32(p + nameLen) ^ key;
    entry.size = ReadPackLE32(p + nameLen + 4) ^ key;
    return entry;
}

bool ParsePackIndex(const uint8_t* index, size_t size, std::vector<SPackEntry>& out,
                    std::string* why) {
    out.clear();
    size_t pos = 0;
    while (true) {
        if (size - pos < 4) {
            if (why) *why = "index ends without its closing zero";
            return false;
        }
        uint32_t nameLen = ReadPackLE32(index + pos);
        pos += 4;
        if (nameLen == 0) return true;
        if (nameLen > size - pos || size - pos - nameLen < 8) {
            if (why)
                *why = "entry " + std::to_string(out.size()) + " runs past the end of the index";
            return false;
        }
        out.push_back(ReadPackRecord(index + pos, nameLen));
        pos += size_t(nameLen) + 8;
    }
}

std::string SinglePackedFileName(const std::string& fullPath) {
    auto [dir, nameExt] = SplitDirName(fullPath);
    auto [base, ext] = SplitNameExt(nameExt);
    std::string name = base;
    for (char c : ext) name += std::to_string(int(int8_t(c)));
    name += ".pak";
    if (dir.empty()) return name;
    bool onlySeparators = dir.find_first_not_of("\\/") == std::string::npos;
    return CollapseBackslashes(onlySeparators ? dir + name : dir + "\\" + name);
}
