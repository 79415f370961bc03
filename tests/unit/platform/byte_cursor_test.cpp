/*
 * Checks that ByteWriter stores values low byte first, or high byte first in its BE methods, and
 * that ByteCursor reads the same layout back. A cursor read that needs more bytes than remain
 * fails whole: it neither moves the cursor nor touches its target, and it sets an overrun flag
 * that stays set. Sub cursors hand out a bounded view and advance their parent past it. The
 * writer's Set methods patch bytes in place only when the whole field fits.
 */
#include "platform/byte_cursor.h"

#include <gtest/gtest.h>

namespace {

using platform::ByteCursor;
using platform::ByteWriter;

TEST(ByteCursorTest, ReadsBothByteOrdersAndRoundTripsTheWriter) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.U8(0x01);
    out.U16(0x0302);
    out.U32(0x07060504);
    // In two's complement, -2 is FE FF FF FF, and it is stored low byte first.
    out.I32(-2);
    out.U16BE(0x0809);
    out.U32BE(0x0A0B0C0D);
    out.Bytes("ok");
    out.Zeros(2);
    // U16 and U32 store their low byte first, so the first seven bytes count 1 to 7; the BE writes
    // put the high byte first, giving 8, 9, A to D in order.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 3,   4,   5,   6,   7,   0xFE, 0xFF, 0xFF, 0xFF,
                                           8, 9, 0xA, 0xB, 0xC, 0xD, 'o', 'k',  0,    0}));

    ByteCursor in(bytes.data(), bytes.size());
    uint8_t u8 = 0;
    uint16_t u16 = 0, be16 = 0;
    uint32_t u32 = 0, be32 = 0;
    int32_t i32 = 0;
    ASSERT_TRUE(in.U8(u8) && in.U16(u16) && in.U32(u32) && in.I32(i32) && in.U16BE(be16) &&
                in.U32BE(be32));
    EXPECT_EQ(u8, 0x01);
    EXPECT_EQ(u16, 0x0302);
    EXPECT_EQ(u32, 0x07060504u);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(be16, 0x0809);
    EXPECT_EQ(be32, 0x0A0B0C0Du);
    EXPECT_TRUE(in.Match("ok"));
    // Match consumed the two text bytes, leaving only the two zeros written by Zeros(2).
    EXPECT_EQ(in.Left(), 2u);
    EXPECT_FALSE(in.IsOverrun());
}

TEST(ByteCursorTest, NeverReadsPastItsEndAndRemembersTheOverrun) {
    const uint8_t bytes[] = {1, 2, 3};
    ByteCursor in(bytes, sizeof(bytes));
    uint32_t value = 0xDEADBEEF;
    // Three bytes cannot hold a 32-bit value, so nothing is taken at all.
    EXPECT_FALSE(in.U32(value));
    EXPECT_EQ(value, 0xDEADBEEFu) << "a failed read leaves its target alone";
    EXPECT_EQ(in.Offset(), 0u) << "a failed read takes nothing";
    EXPECT_TRUE(in.IsOverrun());

    uint16_t half = 0;
    EXPECT_TRUE(in.U16(half)) << "what fits is still read";
    EXPECT_EQ(half, 0x0201);
    // After the U16 read one byte is left: asking for two returns null, asking for one succeeds.
    EXPECT_EQ(in.Take(2), nullptr);
    EXPECT_NE(in.Take(1), nullptr);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(in.IsOverrun()) << "the overrun stays reported";

    ByteCursor again(bytes, sizeof(bytes));
    // Seek accepts offsets up to and including the size, 3 here, which lands at the end; 4 is past
    // it.
    EXPECT_FALSE(again.Seek(4));
    EXPECT_TRUE(again.Seek(3));
    EXPECT_TRUE(again.AtEnd());
    // Cutting more bytes than remain yields an empty sub cursor that is already marked as overrun.
    ByteCursor sub = ByteCursor(bytes, sizeof(bytes)).Sub(5);
    EXPECT_EQ(sub.Size(), 0u);
    EXPECT_TRUE(sub.IsOverrun());
    ByteCursor none(nullptr, 10);
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_FALSE(none.Match("x"));
}

TEST(ByteCursorTest, SubCursorsAndRewrittenFieldsStayInBounds) {
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    ByteCursor in(bytes, sizeof(bytes));
    ByteCursor sub = in.Sub(4);
    // Sub(4) advances the parent by the four bytes it hands out.
    EXPECT_EQ(in.Offset(), 4u);
    uint32_t word = 0;
    ASSERT_TRUE(sub.U32(word));
    EXPECT_EQ(word, 0x04030201u);
    uint8_t next = 0;
    EXPECT_FALSE(sub.U8(next)) << "the sub-cursor ends where it was cut";

    std::vector<uint8_t> out(6, 0);
    ByteWriter writer(out);
    EXPECT_TRUE(writer.SetU32(2, 0xAABBCCDD));
    // A 32-bit field at offset 3 of six bytes would need byte 6; SIZE_MAX is refused too, even
    // though adding the field width to it overflows.
    EXPECT_FALSE(writer.SetU32(3, 1));
    EXPECT_FALSE(writer.SetU16(SIZE_MAX, 1));
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0xDD, 0xCC, 0xBB, 0xAA}));
}

}  // namespace
