/*
 * Turns a key name from text into a virtual-key code. VirtualKeyFromName upper-cases the text and
 * drops a leading "VK_". It then tries each form in turn: a number (through ParseNumber), a single
 * letter, an F key, a NUMPAD digit, and last the kKeyNames table. The first form that matches
 * gives the result, and 0 means the text names no key.
 */
#include "platform/virtual_keys.h"

#include <cctype>
#include <charconv>
#include <string>

namespace platform {
namespace {

struct KeyName {
    std::string_view name;
    uint32_t key;
};

// Some codes have more than one name (ENTER and RETURN, CTRL and CONTROL, ALT and MENU, ESC and
// ESCAPE). Lookup compares these names exactly against the upper-cased text, so every name here
// must be written in upper case.
constexpr KeyName kKeyNames[] = {
    {"LBUTTON", VK_LBUTTON},
    {"RBUTTON", VK_RBUTTON},
    {"MBUTTON", VK_MBUTTON},
    {"BACK", VK_BACK},
    {"TAB", VK_TAB},
    {"RETURN", VK_RETURN},
    {"ENTER", VK_RETURN},
    {"SHIFT", VK_SHIFT},
    {"CONTROL", VK_CONTROL},
    {"CTRL", VK_CONTROL},
    {"MENU", VK_MENU},
    {"ALT", VK_MENU},
    {"PAUSE", VK_PAUSE},
    {"CAPITAL", VK_CAPITAL},
    {"KANA", VK_KANA},
    {"KANJI", VK_KANJI},
    {"ESCAPE", VK_ESCAPE},
    {"ESC", VK_ESCAPE},
    {"CONVERT", VK_CONVERT},
    {"NONCONVERT", VK_NONCONVERT},
    {"SPACE", VK_SPACE},
    {"PRIOR", VK_PRIOR},
    {"NEXT", VK_NEXT},
    {"END", VK_END},
    {"HOME", VK_HOME},
    {"LEFT", VK_LEFT},
    {"UP", VK_UP},
    {"RIGHT", VK_RIGHT},
    {"DOWN", VK_DOWN},
    {"SNAPSHOT", VK_SNAPSHOT},
    {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE},
    {"LWIN", VK_LWIN},
    {"RWIN", VK_RWIN},
    {"APPS", VK_APPS},
    {"MULTIPLY", VK_MULTIPLY},
    {"ADD", VK_ADD},
    {"SEPARATOR", VK_SEPARATOR},
    {"SUBTRACT", VK_SUBTRACT},
    {"DECIMAL", VK_DECIMAL},
    {"DIVIDE", VK_DIVIDE},
    {"NUMLOCK", VK_NUMLOCK},
    {"SCROLL", VK_SCROLL},
    {"LSHIFT", VK_LSHIFT},
    {"RSHIFT", VK_RSHIFT},
    {"LCONTROL", VK_LCONTROL},
    {"RCONTROL", VK_RCONTROL},
    {"LMENU", VK_LMENU},
    {"RMENU", VK_RMENU},
};

// The whole text must be used up, so "12AB" fails. A 0x or 0X prefix means hex: "0x1B" parses "1B"
// in base 16 and gives 27. A bare "0x" is too short to count as hex; it reads "0", stops at 'x'
// and fails. A value too large for uint32_t comes back as an error and fails.
bool ParseNumber(std::string_view text, uint32_t& value) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

uint32_t VirtualKeyFromName(std::string_view name) {
    std::string upper;
    for (char c : name) upper += char(std::toupper(static_cast<unsigned char>(c)));
    std::string_view key = upper;
    // The prefix is checked after upper-casing, so "vk_return" works too. "VK_" alone leaves
    // nothing and gives 0.
    if (key.starts_with("VK_")) key.remove_prefix(3);
    if (key.empty()) return 0;

    // Text that starts with a digit is only ever read as a number: "1" gives 1 (VK_LBUTTON), not
    // the digit key. Values outside 1..254, such as 0 or 255, give 0.
    if (std::isdigit(static_cast<unsigned char>(key[0]))) {
        uint32_t value = 0;
        return ParseNumber(key, value) && value >= 1 && value <= 254 ? value : 0;
    }
    // The letter is already upper case here, so "a" gives 'A' (0x41).
    if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])))
        return uint32_t(key[0]);
    // "F5" gives n = 5 and VK_F1 + 4 = 0x74. Text such as "F25" or "FOO" fails this test and falls
    // through to the table.
    if (key.size() >= 2 && key[0] == 'F') {
        uint32_t n = 0;
        if (ParseNumber(key.substr(1), n) && n >= 1 && n <= 24) return VK_F1 + n - 1;
    }
    // "NUMPAD7" gives 0x60 + 7 = 0x67.
    if (key.starts_with("NUMPAD") && key.size() == 7 &&
        std::isdigit(static_cast<unsigned char>(key[6])))
        return VK_NUMPAD0 + uint32_t(key[6] - '0');
    for (const auto& entry : kKeyNames) {
        if (entry.name == key) return entry.key;
    }
    return 0;
}

}  // namespace platform
