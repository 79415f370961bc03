// Compressed data block: decoding must give exactly what a bare zlib uncompress gives,
// success or failure, and encoding must round-trip.
#include "file/zip_buffer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/byte_cursor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> block(data, data + size);
    CZipBuffer zip;
    zip.SetDecodeSource(block.data(), uint32_t(block.size()));
    bool ok = zip.Decode();

    if (size >= 5) {
        std::vector<uint8_t> plain(data, data + size);
        CZipBuffer::Scramble(plain.data(), uint32_t(plain.size()));
        uint32_t announced = 0;
        platform::ByteCursor(plain.data() + size - 4, 4).U32(announced);
        // zlib is told the announced length but given only the room deflate can ever fill
        // from this input (1032 bytes per input byte): should it write more, the sanitizer
        // reports it, and CZipBuffer's own cap would be wrong.
        size_t room = std::min<size_t>(announced, (size - 4) * 1032);
        std::unique_ptr<uint8_t[]> expected(new uint8_t[room + 1]);
        uLongf length = announced;
        bool zlibOk = uncompress(expected.get(), &length, plain.data(), uLong(size - 4)) == Z_OK;
        if (ok != zlibOk) std::abort();
        if (ok && (zip.GetDecodedSize() != length ||
                   std::memcmp(zip.GetDecoded(), expected.get(), length) != 0))
            std::abort();
    } else if (ok) {
        std::abort();
    }

    if (size > 0) {
        CZipBuffer encoder;
        encoder.SetEncodeSource(data, uint32_t(size));
        if (!encoder.Encode(9)) std::abort();
        std::vector<uint8_t> encoded(encoder.GetEncoded(),
                                     encoder.GetEncoded() + encoder.GetEncodedSize());
        CZipBuffer decoder;
        decoder.SetDecodeSource(encoded.data(), uint32_t(encoded.size()));
        if (!decoder.Decode() || decoder.GetDecodedSize() != size ||
            std::memcmp(decoder.GetDecoded(), data, size) != 0)
            std::abort();
    }
    return 0;
}
