// Writes the packed container formats (for the packing tool, tests and benchmarks; the game
// itself only reads them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct z_stream_s;

struct SPackInput {
    std::string name;  // Shift-JIS, path relative to the archive's folder ('\' separators)
    std::vector<uint8_t> data;
};

// Where an entry's block lies in its container.
struct SPackPlace {
    std::string name;  // as in SPackInput
    uint32_t offset = 0;
    uint32_t size = 0;
};

// The bytes at the start of a block that are scrambled with a key from the block's size.
constexpr size_t kPackBlockHeadSize = 3;

// Compresses bytes that arrive in pieces into a compressed data block (zlib level 9, size
// trailer, scrambled head), handing the block to the sink as it is made, so that a file of
// any size needs only a small buffer. The head's key comes from the block's final size,
// known only at the end: the sink receives the head plain, and Finish gives its scrambled
// form, to be written over it. Unlike CZipBuffer::Encode this accepts empty data, so empty
// files can be packed.
class CPackBlockStream {
public:
    using Sink = std::function<bool(const uint8_t* data, size_t size)>;

    explicit CPackBlockStream(Sink sink);
    ~CPackBlockStream();
    CPackBlockStream(const CPackBlockStream&) = delete;
    CPackBlockStream& operator=(const CPackBlockStream&) = delete;

    // False when the sink refuses a piece (the sink reports that itself), or, with *why,
    // when the data reach 4 GiB (the trailer is 32-bit).
    bool Write(const uint8_t* data, size_t size, std::string* why = nullptr);
    // Ends the block with its trailer; head receives the scrambled head (as many of its
    // bytes as the block has).
    bool Finish(uint8_t (&head)[kPackBlockHeadSize], std::string* why = nullptr);
    // Bytes handed to the sink so far: the whole block's size after Finish.
    uint64_t Size() const { return m_Size; }

private:
    bool _Deflate(int flush, std::string* why);
    bool _Emit(const uint8_t* data, size_t size);

    Sink m_Sink;
    std::unique_ptr<z_stream_s> m_Zlib;  // null when zlib could not start
    uint64_t m_Size = 0;
    uint64_t m_PlainSize = 0;
    uint8_t m_Head[kPackBlockHeadSize] = {};
};

// The pieces of both formats: the 14-byte header, and one record (name with its zero byte,
// offset and size keyed by the name) without its nameLen word.
void AppendPackHeader(std::vector<uint8_t>& out, const char* magic, uint32_t value);
void AppendPackRecord(std::vector<uint8_t>& out, const std::string& name, uint32_t offset,
                      uint32_t size);

// The archive's header and index for these entries. It has the same length whatever their
// places, so a writer can put it first with places unknown and write it again once they are.
std::vector<uint8_t> BuildPackArchiveHead(const std::vector<SPackPlace>& entries);
// The single packed file's header and record, for a block of blockSize bytes that follows
// at once.
std::vector<uint8_t> BuildSinglePackedHead(const std::string& name, uint32_t blockSize);

// A compressed data block of the bytes, in one piece.
std::vector<uint8_t> BuildPackBlock(const uint8_t* data, size_t size);

// False (and *why) when a name is empty or too long for the reader, or when a file or a
// whole container would reach 4 GiB (sizes and offsets are 32-bit).
bool CheckPackName(const std::string& name, std::string* why);
bool CheckPackSize(uint64_t size, const char* what, std::string* why);

// Whole containers in memory; false (and *why) as the checks above.
// progress, when given, hears the number of files packed so far after each one.
bool BuildPackArchive(const std::vector<SPackInput>& files, std::vector<uint8_t>& out,
                      std::string* why = nullptr,
                      const std::function<void(size_t)>& progress = nullptr);
// name: the loose file's name with extension, no folder.
bool BuildSinglePackedFile(const std::string& name, const std::vector<uint8_t>& data,
                           std::vector<uint8_t>& out, std::string* why = nullptr);
