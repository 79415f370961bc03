#include "pack_reader.h"

#include <cstring>

#include "file/zip_buffer.h"

bool ParsePackContainer(const std::vector<uint8_t>& bytes, SPackContainer& out, std::string& why) {
    out = SPackContainer{};
    if (bytes.size() < kPackHeaderSize) {
        why = "shorter than the 14-byte header";
        return false;
    }
    bool archive = std::memcmp(bytes.data(), kPackArchiveMagic, 10) == 0;
    out.single = std::memcmp(bytes.data(), kPackSingleMagic, 10) == 0;
    if (!archive && !out.single) {
        why = "no ZOFAPACK4A or ZOFAPACK4S header";
        return false;
    }
    uint32_t value = ReadPackLE32(bytes.data() + 10);
    size_t left = bytes.size() - kPackHeaderSize;
    if (archive) {
        if (value > left) {
            why = "index size " + std::to_string(value) + " runs past the end of the file";
            return false;
        }
        return ParsePackIndex(bytes.data() + kPackHeaderSize, value, out.entries, &why);
    }
    if (value > kPackMaxNameBytes || left < size_t(value) + 8) {
        why = "name length " + std::to_string(value) + " is too long or runs past the end";
        return false;
    }
    out.entries.push_back(ReadPackRecord(bytes.data() + kPackHeaderSize, value));
    return true;
}

bool DecodePackEntry(const std::vector<uint8_t>& bytes, const SPackEntry& entry,
                     std::vector<uint8_t>& out, std::string& why) {
    out.clear();
    if (!entry.usable) {
        why = "name too long for the game's reader";
        return false;
    }
    if (entry.offset > bytes.size() || entry.size > bytes.size() - entry.offset) {
        why = "block lies outside the file";
        return false;
    }
    std::vector<uint8_t> block(bytes.begin() + entry.offset,
                               bytes.begin() + entry.offset + entry.size);
    CZipBuffer zip;
    zip.SetDecodeSource(block.data(), uint32_t(block.size()));
    if (!zip.Decode()) {
        why = "block does not decode";
        return false;
    }
    out.assign(zip.GetDecoded(), zip.GetDecoded() + zip.GetDecodedSize());
    return true;
}

bool EntryPlainSize(const std::vector<uint8_t>& bytes, const SPackEntry& entry, uint32_t& plain) {
    if (entry.size < 4 || entry.offset > bytes.size() || entry.size > bytes.size() - entry.offset)
        return false;
    const uint8_t* trailer = bytes.data() + entry.offset + entry.size - 4;
    plain = uint32_t(trailer[0]) | uint32_t(trailer[1]) << 8 | uint32_t(trailer[2]) << 16 |
            uint32_t(trailer[3]) << 24;
    return true;
}
