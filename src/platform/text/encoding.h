// Code page 932 (Shift-JIS, as Windows extends it) <-> UTF-8, for the platform boundary.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Bytes that cannot be converted become U+FFFD; the rest of the text is kept.
std::string SjisToUtf8(std::string_view sjis);

// Characters with no code page 932 form become '?'; ok (when given) tells
// whether every character converted.
std::string Utf8ToSjis(std::string_view utf8, bool* ok = nullptr);

// True for a byte that starts a two-byte Shift-JIS character (0x81-0x9F, 0xE0-0xFC).
constexpr bool IsSjisLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace platform
