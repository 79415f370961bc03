// CZipBuffer: the compressed data block shared by packed archives and save files.
//
// Block layout: a zlib stream (as compress2 writes it) whose first three bytes are XORed
// with keys taken from the block size, then the uncompressed length as uint32 little-endian.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

class CZipBuffer {
public:
    CZipBuffer() = default;
    CZipBuffer(const CZipBuffer&) = delete;
    CZipBuffer& operator=(const CZipBuffer&) = delete;

    bool SetEncodeSource(const void* data, uint32_t size);
    [[nodiscard]] bool Encode(int level);
    const uint8_t* GetEncoded() const { return m_EncodedBlock.get(); }
    uint32_t GetEncodedSize() const { return m_EncodedSize; }

    // The block is unscrambled in place (the caller's bytes change).
    bool SetDecodeSource(void* block, uint32_t blockSize);
    // The largest decoded size the caller can use. A block that announces more is refused
    // before anything is allocated or inflated, so a small block cannot claim a large buffer.
    void SetDecodeLimit(uint32_t maxDecodedSize) { m_DecodeLimit = maxDecodedSize; }
    [[nodiscard]] bool Decode();
    const uint8_t* GetDecoded() const { return m_DecodedData.get(); }
    uint8_t* GetDecoded() { return m_DecodedData.get(); }
    uint32_t GetDecodedSize() const { return m_DecodedSize; }

    void FreeEncoded();
    void FreeDecoded();

    // XORs bytes 0..2 (those below blockSize) with the keys of a block of blockSize bytes.
    static void Scramble(uint8_t* block, uint32_t blockSize);
    // zlib 1.2.1's bound: n + (n >> 12) + (n >> 14) + 11.
    static uint32_t CompressBound(uint32_t size) { return size + (size >> 12) + (size >> 14) + 11; }

private:
    struct FreeDeleter {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    using Buffer = std::unique_ptr<uint8_t[], FreeDeleter>;

    const uint8_t* m_EncodeSource = nullptr;
    uint8_t* m_DecodeSource = nullptr;
    uint32_t m_EncodeSourceSize = 0;
    uint32_t m_DecodeSourceSize = 0;
    Buffer m_EncodedBlock;
    Buffer m_DecodedData;
    uint32_t m_EncodedSize = 0;
    uint32_t m_DecodedSize = 0;
    uint32_t m_DecodeLimit = UINT32_MAX;
};
