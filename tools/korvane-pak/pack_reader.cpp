#include "pack_reader.h"

#include "file/zip_buffer.h"

bool ParsePackContainer(const std::vector<uint8_t>& bytes, SPackContainer& out, std::string& why) {
    out = SPackContainer{};
    platform::ByteCursor in(bytes.data(), bytes.size());
    PackKind kind;
    uint32_t value = 0;
    if (!ReadPackHeader(in, kind, value)) {
        why = in.IsOverrun() ? "shorter than the 14-byte header"
                             : "no ZOFAPACK4A or ZOFAPACK4S header";
        return false;
    }
    out.single = kind == PackKind::Single;
    if (!out.single) {
        if (value > in.Left()) {
            why = "index size " + std::to_string(value) + " runs past the end of the file";
            return false;
        }
        return ParsePackIndex(bytes.data() + kPackHeaderSize, value, out.entries, &why);
    }
    SPackEntry entry;
    if (value > kPackMaxNameBytes || !ReadPackRecord(in, value, entry)) {
        why = "name length " + std::to_string(value) + " is too long or runs past the end";
        return false;
    }
    out.entries.push_back(std::move(entry));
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
