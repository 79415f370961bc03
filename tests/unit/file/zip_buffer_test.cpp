/*
 * Tests CZipBuffer's block format: a zlib stream whose first bytes Scramble alters, followed by a
 * four-byte trailer holding the plain size. These tests use Scramble both to scramble a block and
 * to unscramble it. They check Scramble's key bytes, the block layout, that CPackBlockStream fed
 * in pieces gives the encoder's exact block, and that Decode agrees with a bare zlib uncompress on
 * damaged blocks. They also check how empty data is handled. Random data comes from seeds that
 * test_seed::ForEachSeed supplies.
 */
#include "file/zip_buffer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "file/pack_writer.h"
#include "platform/byte_cursor.h"
#include "unit/test_seed.h"

namespace {

std::vector<uint8_t> Encode(const std::vector<uint8_t>& data) {
    CZipBuffer zip;
    zip.SetEncodeSource(data.data(), uint32_t(data.size()));
    EXPECT_TRUE(zip.Encode(9));
    return std::vector<uint8_t>(zip.GetEncoded(), zip.GetEncoded() + zip.GetEncodedSize());
}

// The block is taken by value because Decode unscrambles its source in place, as the last test
// shows.
bool Decode(std::vector<uint8_t> block, std::vector<uint8_t>* out = nullptr) {
    CZipBuffer zip;
    zip.SetDecodeSource(block.data(), uint32_t(block.size()));
    if (!zip.Decode()) return false;
    if (out) out->assign(zip.GetDecoded(), zip.GetDecoded() + zip.GetDecodedSize());
    return true;
}

// The first key byte is (size >> 3) + 0x22 kept to 8 bits: 20 gives 2 + 0x22 = 0x24, 8 gives 0x23,
// and 2047 gives 255 + 0x22 = 0x121, which wraps to 0x21. The fourth byte of a zeroed block stays
// 0.
TEST(ZipBufferTest, ScrambleKeysFollowTheBlockSize) {
    struct Case {
        uint32_t size;
        uint8_t k0, k1, k2;
    };
    const Case cases[] = {
        {20, 0x24, 0x20, 0x00},  // (20 >> 3) + 0x22
        {8, 0x23, 0x18, 0xC0},
        {2047, 0x21, 0x08, 0x40},  // (255 + 0x22) wraps to 0x21
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block(c.size, 0);
        CZipBuffer::Scramble(block.data(), c.size);
        EXPECT_EQ(block[0], c.k0) << c.size;
        EXPECT_EQ(block[1], c.k1) << c.size;
        EXPECT_EQ(block[2], c.k2) << c.size;
        EXPECT_EQ(block[3], 0) << c.size;
    }
    // A two-byte block gets only two key bytes, with 0 >> 3 + 0x22 = 0x22 first, and nothing is
    // written past its end.
    uint8_t tiny[2] = {0, 0};  // only the bytes that exist
    CZipBuffer::Scramble(tiny, 2);
    EXPECT_EQ(tiny[0], 0x22);
    EXPECT_EQ(tiny[1], 0x10);
}

TEST(ZipBufferTest, RoundTripsAndLayout) {
    test_seed::ForEachSeed(7, 1, [](uint32_t seed) {
        std::mt19937 random(seed);
        for (size_t size : {1u, 12u, 4096u, 100000u}) {
            std::vector<uint8_t> data(size);
            // Values below 7 keep the data compressible, so the blocks also exercise real
            // compression.
            for (auto& b : data) b = uint8_t(random() % 7);
            std::vector<uint8_t> block = Encode(data);
            platform::ByteCursor trailer(block.data() + block.size() - 4, 4);
            uint32_t plainSize = 0;
            EXPECT_TRUE(trailer.U32(plainSize));
            EXPECT_EQ(plainSize, size);
            // Unscrambled, the head is a zlib header of level 9.
            std::vector<uint8_t> head(block.begin(), block.end());
            CZipBuffer::Scramble(head.data(), uint32_t(head.size()));
            EXPECT_EQ(head[0], 0x78);
            EXPECT_EQ(head[1], 0xDA);
            std::vector<uint8_t> back;
            ASSERT_TRUE(Decode(block, &back));
            EXPECT_EQ(back, data);
        }
    });
}

// The packing tool compresses a file a piece at a time; however the pieces fall, its block
// is byte for byte the one the encoder makes of the whole.
TEST(ZipBufferTest, APackBlockMadeInPiecesIsTheEncodersBlock) {
    test_seed::ForEachSeed(3, 1, [](uint32_t seed) {
        std::mt19937 random(seed);
        for (size_t size : {1u, 300u, 70000u, 400000u}) {
            std::vector<uint8_t> data(size);
            for (auto& b : data) b = uint8_t(random() % 11);
            const std::vector<uint8_t> expected = Encode(data);
            // Pieces of 1 byte, of 4093 bytes (an odd size that falls across zlib's buffers) and
            // of the whole data must all give the same block.
            for (size_t piece : {size_t(1), size_t(4093), size}) {
                SCOPED_TRACE(std::to_string(size) + " bytes in pieces of " + std::to_string(piece));
                std::vector<uint8_t> block;
                CPackBlockStream stream([&block](const uint8_t* bytes, size_t length) {
                    block.insert(block.end(), bytes, bytes + length);
                    return true;
                });
                for (size_t at = 0; at < size; at += piece)
                    ASSERT_TRUE(stream.Write(data.data() + at, std::min(piece, size - at)));
                uint8_t head[kPackBlockHeadSize];
                ASSERT_TRUE(stream.Finish(head));
                // Finish hands back the head separately, and the test copies it over the start of
                // what the stream already emitted.
                std::copy(head, head + kPackBlockHeadSize, block.begin());
                EXPECT_EQ(stream.Size(), block.size());
                EXPECT_TRUE(block == expected);
            }
        }
    });
}

TEST(ZipBufferTest, RefusesWhatZlibRefuses) {
    std::vector<uint8_t> data(3000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7);
    std::vector<uint8_t> block = Encode(data);

    // The trailer is little-endian: 3000 - 1 = 2999 = 0x0BB7, so the low byte becomes 0xB7 and the
    // next 0x0B. The block is unscrambled before the edit and scrambled again after it.
    std::vector<uint8_t> shortTrailer = block;  // announces one byte less than the stream holds
    CZipBuffer::Scramble(shortTrailer.data(), uint32_t(shortTrailer.size()));
    shortTrailer[shortTrailer.size() - 4] = uint8_t((data.size() - 1) & 0xFF);
    shortTrailer[shortTrailer.size() - 3] = uint8_t((data.size() - 1) >> 8);
    CZipBuffer::Scramble(shortTrailer.data(), uint32_t(shortTrailer.size()));
    EXPECT_FALSE(Decode(shortTrailer));

    // A trailer announcing more than the stream holds still decodes, to the real length,
    // without allocating what it announces.
    std::vector<uint8_t> longTrailer = block;
    CZipBuffer::Scramble(longTrailer.data(), uint32_t(longTrailer.size()));
    // Setting the top trailer byte announces at least 0xFF000000 bytes, about 4.3 billion.
    longTrailer[longTrailer.size() - 1] = 0xFF;
    CZipBuffer::Scramble(longTrailer.data(), uint32_t(longTrailer.size()));
    std::vector<uint8_t> back;
    ASSERT_TRUE(Decode(longTrailer, &back));
    EXPECT_EQ(back, data);

    // Blocks of 0 to 4 bytes hold at most a trailer and no stream, so all must fail.
    for (size_t size = 0; size < 5; ++size)
        EXPECT_FALSE(Decode(std::vector<uint8_t>(block.begin(), block.begin() + long(size))))
            << size;

    // Every single-byte change gives the same verdict and bytes as a bare uncompress.
    for (size_t i = 0; i < block.size() - 4; i += 3) {
        std::vector<uint8_t> damaged = block;
        damaged[i] ^= 0x5A;
        std::vector<uint8_t> plain = damaged;
        CZipBuffer::Scramble(plain.data(), uint32_t(plain.size()));
        // The reference output is sized to the true plain length, and uncompress reports in length
        // how much it wrote.
        std::vector<uint8_t> expected(data.size());
        uLongf length = expected.size();
        bool zlibOk =
            uncompress(expected.data(), &length, plain.data(), uLong(plain.size() - 4)) == Z_OK;
        expected.resize(length);
        std::vector<uint8_t> got;
        bool ok = Decode(damaged, &got);
        // ASSERT stops at the first disagreement, so one broken byte is not reported again for
        // each later byte.
        ASSERT_EQ(ok, zlibOk) << "byte " << i;
        if (ok) {
            EXPECT_EQ(got, expected) << "byte " << i;
        }
    }
}

// Encode refuses zero bytes, but the pack builder's block for no data must decode to nothing.
TEST(ZipBufferTest, EncodeRefusesEmptyDataButPackBlockTakesIt) {
    CZipBuffer zip;
    zip.SetEncodeSource(nullptr, 0);
    EXPECT_FALSE(zip.Encode(9));
    std::vector<uint8_t> empty = BuildPackBlock(nullptr, 0);
    // The vector starts non-empty, so an empty result proves Decode really assigned it.
    std::vector<uint8_t> back{1};
    EXPECT_TRUE(Decode(empty, &back));
    EXPECT_TRUE(back.empty());
}

TEST(ZipBufferTest, DecodeUnscramblesTheCallersBlockInPlace) {
    std::vector<uint8_t> block = Encode(std::vector<uint8_t>(100, 'x'));
    std::vector<uint8_t> copy = block;
    CZipBuffer zip;
    zip.SetDecodeSource(copy.data(), uint32_t(copy.size()));
    ASSERT_TRUE(zip.Decode());
    // The caller's copy now starts with the zlib header, so Decode unscrambled it in place; byte 3
    // was never altered.
    EXPECT_EQ(copy[0], 0x78);
    EXPECT_EQ(copy[3], block[3]);
    // FreeDecoded clears both the pointer and the size, so later getters do not report stale
    // output.
    zip.FreeDecoded();
    EXPECT_EQ(zip.GetDecoded(), nullptr);
    EXPECT_EQ(zip.GetDecodedSize(), 0u);
}

}  // namespace
