#include "file/zip_buffer.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/byte_cursor.h"
#include "platform/log.h"

namespace {

constexpr uint32_t kTrailerSize = 4;
// Deflate cannot expand a byte of input into more than 1032 bytes of output (two bits per
// 258-byte match), so a larger announced length never needs a larger buffer.
constexpr uint64_t kMaxExpansion = 1032;

// One decompressor per thread: libdeflate's decompressor is not shared between threads.
libdeflate_decompressor* Decompressor() {
    struct Holder {
        libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
        ~Holder() {
            if (decompressor) libdeflate_free_decompressor(decompressor);
        }
    };
    thread_local Holder holder;
    return holder.decompressor;
}

// Decodes one zlib stream into out (capacity bytes). libdeflate answers the common case fast;
// whatever it refuses is handed to zlib's uncompress, whose verdict is final, so every result
// is the one uncompress gives.
bool Inflate(uint8_t* out, uint32_t capacity, const uint8_t* in, uint32_t inSize,
             uint32_t& produced) {
    if (libdeflate_decompressor* d = Decompressor()) {
        size_t actual = 0;
        if (libdeflate_zlib_decompress(d, in, inSize, out, capacity, &actual) ==
            LIBDEFLATE_SUCCESS) {
            produced = uint32_t(actual);
            return true;
        }
    }
    uLongf destLen = capacity;
    uint8_t dummy = 0;
    int rc = uncompress(capacity ? out : &dummy, &destLen, in, inSize);
    produced = uint32_t(destLen);
    return rc == Z_OK;
}

}  // namespace

void CZipBuffer::Scramble(uint8_t* block, uint32_t blockSize) {
    uint8_t k0 = uint8_t((blockSize >> 3) + 0x22);
    const uint8_t keys[3] = {k0, uint8_t(k0 << 3), uint8_t(k0 << 6)};
    for (uint32_t i = 0; i < 3 && i < blockSize; ++i) block[i] ^= keys[i];
}

bool CZipBuffer::SetEncodeSource(const void* data, uint32_t size) {
    FreeEncoded();
    m_EncodeSource = static_cast<const uint8_t*>(data);
    m_EncodeSourceSize = size;
    return true;
}

bool CZipBuffer::Encode(int level) {
    if (!m_EncodeSource || m_EncodeSourceSize == 0) return false;
    m_EncodedBlock.reset();
    m_EncodedSize = 0;
    uint32_t bound = CompressBound(m_EncodeSourceSize);
    // The system zlib may need a little more than the 1.2.1 bound for incompressible data.
    bound = std::max<uint64_t>(bound, compressBound(m_EncodeSourceSize));
    Buffer block(static_cast<uint8_t*>(std::malloc(size_t(bound) + 5)));
    if (!block) {
        KLOG_ERROR("out of memory (%u bytes)", bound + 5);
        return false;
    }
    uLongf destLen = bound + 4;
    int rc = compress2(block.get(), &destLen, m_EncodeSource, m_EncodeSourceSize, level);
    if (rc != Z_OK) {
        KLOG_ERROR("compress2 failed (%d)", rc);
        return false;
    }
    std::vector<uint8_t> trailer;
    platform::ByteWriter(trailer).U32(m_EncodeSourceSize);
    std::memcpy(block.get() + destLen, trailer.data(), kTrailerSize);
    m_EncodedSize = uint32_t(destLen) + kTrailerSize;
    Scramble(block.get(), m_EncodedSize);
    m_EncodedBlock = std::move(block);
    return true;
}

bool CZipBuffer::SetDecodeSource(void* block, uint32_t blockSize) {
    FreeDecoded();
    m_DecodeSource = static_cast<uint8_t*>(block);
    m_DecodeSourceSize = blockSize;
    return true;
}

bool CZipBuffer::Decode() {
    if (!m_DecodeSource || m_DecodeSourceSize == 0) return false;
    Scramble(m_DecodeSource, m_DecodeSourceSize);
    m_DecodedData.reset();
    m_DecodedSize = 0;
    // A block needs its trailer and at least one byte of stream.
    if (m_DecodeSourceSize < kTrailerSize + 1) return false;
    uint32_t streamSize = m_DecodeSourceSize - kTrailerSize;
    uint32_t plainSize = 0;
    platform::ByteCursor(m_DecodeSource + streamSize, kTrailerSize).U32(plainSize);
    if (plainSize > m_DecodeLimit) {
        KLOG_WARN("block announces %u bytes; at most %u can be used", plainSize, m_DecodeLimit);
        return false;
    }
    uint32_t capacity = uint32_t(std::min<uint64_t>(plainSize, streamSize * kMaxExpansion));
    Buffer data(static_cast<uint8_t*>(std::malloc(size_t(capacity) + 1)));
    if (!data) {
        KLOG_ERROR("out of memory (%u bytes)", capacity + 1);
        return false;
    }
    uint32_t produced = 0;
    if (!Inflate(data.get(), capacity, m_DecodeSource, streamSize, produced)) return false;
    m_DecodedData = std::move(data);
    m_DecodedSize = produced;
    return true;
}

void CZipBuffer::FreeEncoded() {
    m_EncodedBlock.reset();
    m_EncodedSize = 0;
    m_EncodeSource = nullptr;
    m_EncodeSourceSize = 0;
}

void CZipBuffer::FreeDecoded() {
    m_DecodedData.reset();
    m_DecodedSize = 0;
    m_DecodeSource = nullptr;
    m_DecodeSourceSize = 0;
}
