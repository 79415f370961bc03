/*
 * Prepares Shift-JIS entry names for the terminal and flags raw names that hold control bytes.
 */
#include "entry_name.h"

#include <algorithm>

#include "platform/text/encoding.h"
#include "tool_cli.h"

std::string ShownName(std::string_view sjis) {
    return tool::QuoteControls(platform::SjisToUtf8(sjis));
}

bool HasControlCharacter(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) {
        const unsigned char byte = (unsigned char)c;
        return byte < 0x20 || byte == 0x7F;
    });
}
