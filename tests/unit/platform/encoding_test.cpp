/*
 * Checks Shift JIS code page 932 to UTF-8 conversion in both directions, and that bytes without a
 * counterpart are replaced rather than dropped.
 */
#include "platform/text/encoding.h"

#include <gtest/gtest.h>

namespace {

struct EncodingCase {
    const char* sjis;
    const char* utf8;
};

TEST(Encoding, RoundTripsCodePage932) {
    const EncodingCase cases[] = {
        {"abc", "abc"},
        {"\x83\x5C", "ソ"},  // trail byte 0x5C, a backslash in ASCII
        {"\x82\xA0\x8A\xBF\x8E\x9A", "あ漢字"},
        {"\x87\x40", "①"},  // NEC special character, only in code page 932
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::SjisToUtf8(c.sjis), c.utf8) << c.utf8;
        bool ok = false;
        EXPECT_EQ(platform::Utf8ToSjis(c.utf8, &ok), c.sjis) << c.utf8;
        EXPECT_TRUE(ok);
    }
}

TEST(Encoding, BadBytesAreReplacedNotDropped) {
    // A lead byte with no trail byte becomes one U+FFFD, whose UTF-8 form is EF BF BD.
    EXPECT_EQ(platform::SjisToUtf8("a\x82"), "a\xEF\xBF\xBD");
    bool ok = true;
    EXPECT_EQ(platform::Utf8ToSjis("a\xF0\x9F\x98\x80"
                                   "b",
                                   &ok),
              "a?b");
    // The four-byte emoji has no code page 932 form, so it becomes '?' and ok is cleared.
    EXPECT_FALSE(ok);
}

}  // namespace
