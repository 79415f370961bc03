// Entry names as the tool shows them and puts them on disk. Names inside containers are
// Shift-JIS with '\' separators; on the terminal and on disk they are UTF-8.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 form with control characters quoted (tool::QuoteControls).
std::string ShownName(std::string_view sjis);

// True when the name holds a control character (a byte below 0x20, or 0x7F). Shift-JIS
// never uses these bytes inside a two-byte character, so the test works on raw bytes.
bool HasControlCharacter(std::string_view name);
