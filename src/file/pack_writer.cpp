#include "file/pack_writer.h"

#include <zlib.h>

#include <cstring>

#include "file/pack_format.h"
#include "file/zip_buffer.h"

namespace {

bool CheckName(const std::string& name, std::string* why) {
    if (name.empty() || name.find('\0') != std::string::npos) {
        if (why) *why = "empty or NUL-holding name";
        return false;
    }
    if (name.size() + 1 > kPackMaxNameBytes) {
        if (why)
            *why = "name longer than " + std::to_string(kPackMaxNameBytes - 1) + " bytes: " + name;
        return false;
    }
    return true;
}

// Sizes and offsets are 32-bit in both formats: an entry and a whole container stay below
// 4 GiB.
bool CheckSize(size_t size, const char* what, std::string* why) {
    if (size <= 0xFFFFFFFFu) return true;
    if (why) *why = std::string(what) + " of 4 GiB or more (sizes in a packed file are 32-bit)";
    return false;
}

}  // namespace

void AppendPackRecord(std::vector<uint8_t>& out, const std::string& name, uint32_t offset,
                      uint32_t size) {
    const uint32_t key = PackNameKey(name);
    platform::ByteWriter writer(out);
    writer.Bytes(name.data(), name.size() + 1);
    writer.U32(offset ^ key);
    writer.U32(size ^ key);
}

void AppendPackHeader(std::vector<uint8_t>& out, const char* magic, uint32_t value) {
    platform::ByteWriter writer(out);
    writer.Bytes(magic, kPackMagicSize);
    writer.U32(value);
}

std::vector<uint8_t> BuildPackBlock(const uint8_t* data, size_t size) {
    uLongf length = compressBound(uLong(size));
    std::vector<uint8_t> block(length + 4);
    static const uint8_t kNothing = 0;
    compress2(block.data(), &length, size ? data : &kNothing, uLong(size), 9);
    block.resize(length);
    platform::ByteWriter(block).U32(uint32_t(size));
    CZipBuffer::Scramble(block.data(), uint32_t(block.size()));
    return block;
}

bool BuildPackArchive(const std::vector<SPackInput>& files, std::vector<uint8_t>& out,
                      std::string* why, const std::function<void(size_t)>& progress) {
    out.clear();
    uint32_t indexSize = 4;
    for (const SPackInput& file : files) {
        if (!CheckName(file.name, why)) return false;
        if (!CheckSize(file.data.size(), "file", why)) return false;
        indexSize += 4 + uint32_t(file.name.size()) + 1 + 8;
    }
    std::vector<uint8_t> index, blocks;
    platform::ByteWriter indexOut(index);
    uint32_t offset = kPackHeaderSize + indexSize;
    size_t packed = 0;
    for (const SPackInput& file : files) {
        std::vector<uint8_t> block = BuildPackBlock(file.data.data(), file.data.size());
        indexOut.U32(uint32_t(file.name.size() + 1));
        AppendPackRecord(index, file.name, offset + uint32_t(blocks.size()),
                         uint32_t(block.size()));
        blocks.insert(blocks.end(), block.begin(), block.end());
        if (progress) progress(++packed);
    }
    indexOut.U32(0);
    AppendPackHeader(out, kPackArchiveMagic, indexSize);
    out.insert(out.end(), index.begin(), index.end());
    out.insert(out.end(), blocks.begin(), blocks.end());
    if (!CheckSize(out.size(), "archive", why)) {
        out.clear();
        return false;
    }
    return true;
}

bool BuildSinglePackedFile(const std::string& name, const std::vector<uint8_t>& data,
                           std::vector<uint8_t>& out, std::string* why) {
    out.clear();
    if (!CheckName(name, why) || !CheckSize(data.size(), "file", why)) return false;
    std::vector<uint8_t> block = BuildPackBlock(data.data(), data.size());
    AppendPackHeader(out, kPackSingleMagic, uint32_t(name.size() + 1));
    AppendPackRecord(out, name, uint32_t(kPackHeaderSize + name.size() + 1 + 8),
                     uint32_t(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    return true;
}
