// Script texts in the text form: Shift-JIS bytes shown as a quoted UTF-8 string.
// Characters that come back to the same bytes are written as themselves; every other
// byte is written as ^xHH, so any text survives the way back exactly. The backslash is
// an ordinary character (resource paths are full of them); ^ starts an escape.
#pragma once

#include <string>
#include <string_view>

// "..." with the escapes ^^, ^", ^n, ^r, ^t and ^xHH.
std::string QuoteSjisText(const std::string& sjis);

// The inside of a quoted text (without the quotes) back to Shift-JIS bytes. False, with
// the reason in error, on an unknown escape, a NUL, or a character code page 932 lacks.
bool UnquoteSjisText(std::string_view quoted, std::string& sjis, std::string& error);
