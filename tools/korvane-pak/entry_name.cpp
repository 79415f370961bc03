#include "entry_name.h"

#include <algorithm>
#include <cstdio>

#include "platform/text/encoding.h"

namespace {

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

std::string Quoted(const char* format, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string ShownName(std::string_view sjis) {
    const std::string utf8 = platform::SjisToUtf8(sjis);
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = (unsigned char)utf8[i];
        const unsigned char next = i + 1 < utf8.size() ? (unsigned char)utf8[i + 1] : 0;
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (IsControl(c)) {
            out += Quoted("\\%03o", c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // U+0080..U+009F: the second set of control characters (0x9B starts a sequence).
            out += Quoted("\\u%04x", next);
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

bool HasControlCharacter(std::string_view name) {
    return std::any_of(name.begin(), name.end(),
                       [](char c) { return IsControl((unsigned char)c); });
}
