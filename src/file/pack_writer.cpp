/*
 * Writes both packed formats. CPackBlockStream deflates input as it arrives and passes output
 * pieces to a sink while keeping a copy of the first bytes; Finish appends the plain size and
 * returns that head scrambled with a key from the block size. BuildPackBlock collects such a block
 * in memory and overwrites its head. The archive builder reserves the header and index first,
 * appends the blocks, then rewrites the index with their real offsets; the single packed builder
 * needs no second pass because its one block follows the record directly.
 */
#include "file/pack_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "file/pack_format.h"
#include "file/zip_buffer.h"

namespace {

// Compressed bytes handed to the sink at a time.
constexpr size_t kOutputPiece = 64 * 1024;
// zlib takes at most this many bytes in one call (its counts are 32-bit).
constexpr size_t kLargestInput = 1u << 30;

bool Fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

CPackBlockStream::CPackBlockStream(Sink sink)
    : m_Sink(std::move(sink)), m_Zlib(std::make_unique<z_stream_s>()) {
    // compress2's stream: level 9, a zlib header, default window and memory.
    if (deflateInit(m_Zlib.get(), 9) != Z_OK) m_Zlib.reset();
}

CPackBlockStream::~CPackBlockStream() {
    if (m_Zlib) deflateEnd(m_Zlib.get());
}

bool CPackBlockStream::_Emit(const uint8_t* data, size_t size) {
    // Copies only bytes that land in the block's first kPackBlockHeadSize positions, so after the
    // first piece this loop does nothing.
    for (size_t i = 0; i < size && m_Size + i < kPackBlockHeadSize; ++i)
        m_Head[m_Size + i] = data[i];
    if (size && !m_Sink(data, size)) return false;
    m_Size += size;
    return true;
}

// Runs zlib over the input it holds, handing every piece of output to the sink.
bool CPackBlockStream::_Deflate(int flush, std::string* why) {
    uint8_t piece[kOutputPiece];
    int result = Z_OK;
    do {
        m_Zlib->next_out = piece;
        m_Zlib->avail_out = sizeof piece;
        result = deflate(m_Zlib.get(), flush);
        if (result == Z_STREAM_ERROR) return Fail(why, "zlib failed to compress");
        if (!_Emit(piece, sizeof piece - m_Zlib->avail_out)) return false;
    } while (m_Zlib->avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    return true;
}

bool CPackBlockStream::Write(const uint8_t* data, size_t size, std::string* why) {
    if (!m_Zlib) return Fail(why, "zlib could not start");
    // The running total is checked before it grows, so the 32-bit trailer written by Finish always
    // holds the plain size.
    if (!CheckPackSize(m_PlainSize + size, "file", why)) return false;
    m_PlainSize += size;
    while (size) {
        // Larger input is fed in kLargestInput slices, and each slice is drained before the next.
        const size_t take = std::min(size, kLargestInput);
        m_Zlib->next_in = const_cast<uint8_t*>(data);
        m_Zlib->avail_in = uInt(take);
        if (!_Deflate(Z_NO_FLUSH, why)) return false;
        data += take;
        size -= take;
    }
    return true;
}

bool CPackBlockStream::Finish(uint8_t (&head)[kPackBlockHeadSize], std::string* why) {
    if (!m_Zlib) return Fail(why, "zlib could not start");
    m_Zlib->next_in = nullptr;
    m_Zlib->avail_in = 0;
    if (!_Deflate(Z_FINISH, why)) return false;
    std::vector<uint8_t> trailer;
    // The trailer is the uncompressed size as a uint32, emitted after the zlib stream so that it
    // counts in the block size.
    platform::ByteWriter(trailer).U32(uint32_t(m_PlainSize));
    if (!_Emit(trailer.data(), trailer.size())) return false;
    std::memcpy(head, m_Head, sizeof head);
    // The key is the whole block's size, trailer included, which is why scrambling waits until
    // here.
    CZipBuffer::Scramble(head, uint32_t(std::min<uint64_t>(m_Size, 0xFFFFFFFFu)));
    return true;
}

bool CheckPackName(const std::string& name, std::string* why) {
    if (name.empty() || name.find('\0') != std::string::npos)
        return Fail(why, "empty or NUL-holding name");
    // With its zero byte the name must fit in kPackMaxNameBytes, so 259 characters is the most;
    // this matches the reader's usable check.
    if (name.size() + 1 > kPackMaxNameBytes)
        return Fail(
            why, "name longer than " + std::to_string(kPackMaxNameBytes - 1) + " bytes: " + name);
    return true;
}

// Sizes and offsets are 32-bit in both formats: an entry and a whole container stay below
// 4 GiB.
bool CheckPackSize(uint64_t size, const char* what, std::string* why) {
    if (size <= 0xFFFFFFFFu) return true;
    return Fail(why, std::string(what) + " of 4 GiB or more (sizes in a packed file are 32-bit)");
}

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

std::vector<uint8_t> BuildPackArchiveHead(const std::vector<SPackPlace>& entries) {
    std::vector<uint8_t> index;
    platform::ByteWriter indexOut(index);
    for (const SPackPlace& entry : entries) {
        // The nameLen word counts the zero byte that AppendPackRecord writes: a 5-character name
        // gives 6.
        indexOut.U32(uint32_t(entry.name.size() + 1));
        AppendPackRecord(index, entry.name, entry.offset, entry.size);
    }
    indexOut.U32(0);
    std::vector<uint8_t> head;
    AppendPackHeader(head, kPackArchiveMagic, uint32_t(index.size()));
    head.insert(head.end(), index.begin(), index.end());
    return head;
}

std::vector<uint8_t> BuildSinglePackedHead(const std::string& name, uint32_t blockSize) {
    std::vector<uint8_t> head;
    AppendPackHeader(head, kPackSingleMagic, uint32_t(name.size() + 1));
    // The block starts after the 14-byte header, the name with its zero byte and the two keyed
    // words: a 5-character name gives 14 + 6 + 8 = 28.
    AppendPackRecord(head, name, uint32_t(kPackHeaderSize + name.size() + 1 + 8), blockSize);
    return head;
}

std::vector<uint8_t> BuildPackBlock(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block;
    CPackBlockStream stream([&block](const uint8_t* piece, size_t length) {
        block.insert(block.end(), piece, piece + length);
        return true;
    });
    uint8_t head[kPackBlockHeadSize];
    stream.Write(data, size);
    stream.Finish(head);
    // Replaces the plain head bytes the sink received with their scrambled form; min covers a
    // block shorter than the head.
    std::copy(head, head + std::min(block.size(), sizeof head), block.begin());
    return block;
}

bool BuildPackArchive(const std::vector<SPackInput>& files, std::vector<uint8_t>& out,
                      std::string* why, const std::function<void(size_t)>& progress) {
    out.clear();
    std::vector<SPackPlace> places;
    for (const SPackInput& file : files) {
        if (!CheckPackName(file.name, why) || !CheckPackSize(file.data.size(), "file", why))
            return false;
        places.push_back({file.name});
    }
    // Written with every offset and size at 0 only to reserve its length, which depends on the
    // names alone.
    out = BuildPackArchiveHead(places);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::vector<uint8_t> block =
            BuildPackBlock(files[i].data.data(), files[i].data.size());
        // Offsets are measured from the start of the archive, header and index included.
        places[i].offset = uint32_t(out.size());
        places[i].size = uint32_t(block.size());
        out.insert(out.end(), block.begin(), block.end());
        if (!CheckPackSize(out.size(), "archive", why)) {
            out.clear();
            return false;
        }
        if (progress) progress(i + 1);
    }
    const std::vector<uint8_t> head = BuildPackArchiveHead(places);
    // Same length as the placeholder, so it overwrites the start of out exactly, now with the real
    // offsets and sizes.
    std::copy(head.begin(), head.end(), out.begin());
    return true;
}

bool BuildSinglePackedFile(const std::string& name, const std::vector<uint8_t>& data,
                           std::vector<uint8_t>& out, std::string* why) {
    out.clear();
    if (!CheckPackName(name, why) || !CheckPackSize(data.size(), "file", why)) return false;
    const std::vector<uint8_t> block = BuildPackBlock(data.data(), data.size());
    out = BuildSinglePackedHead(name, uint32_t(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    return true;
}
