/*
 * Converts script texts between Shift-JIS bytes and a quoted UTF-8 form. QuoteSjisText walks the
 * bytes and writes a character as UTF-8 only when its conversion comes back to the same bytes. It
 * escapes quotes, carets and control characters, and writes any other byte as ^xHH. The
 * conversions come from one lazily filled table shared by every call. UnquoteSjisText collects
 * plain UTF-8 into a run and converts the run as a whole whenever a ^xHH byte interrupts it and at
 * the end, so raw bytes land between the converted runs in their written order.
 */
#include "sjis_text.h"

#include <array>
#include <cstdint>
#include <optional>

#include "platform/text/encoding.h"

namespace {

// The UTF-8 form of one Shift-JIS character when it converts back to the same bytes.
std::optional<std::string> RoundTrip(std::string_view bytes) {
    std::string utf8 = platform::SjisToUtf8(bytes);
    // An empty result, or one containing that three-byte sequence, counts as having no UTF-8 form.
    if (utf8.empty() || utf8.find("\xEF\xBF\xBD") != std::string::npos) return std::nullopt;
    bool ok = false;
    // Both the success flag and a byte-for-byte match are needed; without them the character is
    // hex-escaped so the text survives the way back.
    if (platform::Utf8ToSjis(utf8, &ok) != bytes || !ok) return std::nullopt;
    return utf8;
}

// Conversions are looked up once per character code.
class CharTable {
public:
    const std::optional<std::string>& Get(uint8_t lead, uint8_t trail) {
        // Lead 0x82 with trail 0xA0 gives key 0x82A0.
        const size_t key = size_t(lead) << 8 | trail;
        // m_Known tells "not looked up yet" apart from "looked up, no round trip" (nullopt), so
        // failed lookups are cached too.
        if (!m_Known[key]) {
            const char pair[2] = {char(lead), char(trail)};
            m_Utf8[key] = RoundTrip(std::string_view(pair, 2));
            m_Known[key] = true;
        }
        return m_Utf8[key];
    }
    const std::optional<std::string>& Get(uint8_t single) {
        const size_t key = single;
        if (!m_Known[key]) {
            const char byte = char(single);
            m_Utf8[key] = RoundTrip(std::string_view(&byte, 1));
            m_Known[key] = true;
        }
        return m_Utf8[key];
    }

private:
    // Single bytes use keys below 256 (no lead byte is 0).
    std::array<bool, 65536> m_Known{};
    std::array<std::optional<std::string>, 65536> m_Utf8;
};

CharTable& Table() {
    // A function-local static, built on the first call and shared by every later call.
    static CharTable table;
    return table;
}

void AppendHex(std::string& out, uint8_t byte) {
    static const char kDigits[] = "0123456789ABCDEF";
    out += "^x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Converts a run of literal UTF-8 text.
bool FlushLiteral(std::string& literal, std::string& sjis, std::string& error) {
    if (literal.empty()) return true;
    bool ok = false;
    const std::string converted = platform::Utf8ToSjis(literal, &ok);
    // A NUL in the converted bytes is refused as well, so a literal NUL in the quoted text cannot
    // get past the ^x00 check.
    if (!ok || converted.find('\0') != std::string::npos) {
        error = "text has characters that code page 932 lacks: " + literal;
        return false;
    }
    sjis += converted;
    literal.clear();
    return true;
}

}  // namespace

std::string QuoteSjisText(const std::string& sjis) {
    std::string out = "\"";
    size_t i = 0;
    while (i < sjis.size()) {
        const uint8_t c = uint8_t(sjis[i]);
        // A lead byte as the last byte has no partner and falls through to single-byte handling.
        if (platform::IsSjisLeadByte(c) && i + 1 < sjis.size()) {
            if (const auto& utf8 = Table().Get(c, uint8_t(sjis[i + 1]))) {
                out += *utf8;
                i += 2;
                continue;
            }
        }
        // The byte is consumed before the switch; each continue inside the switch moves on to the
        // next loop pass.
        ++i;
        switch (c) {
            case '"':
                out += "^\"";
                continue;
            case '^':
                out += "^^";
                continue;
            case '\n':
                out += "^n";
                continue;
            case '\r':
                out += "^r";
                continue;
            case '\t':
                out += "^t";
                continue;
            default:
                break;
        }
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (const auto& utf8 =
                       c >= 0x80 && !platform::IsSjisLeadByte(c) ? Table().Get(c) : std::nullopt) {
            out += *utf8;  // half-width katakana
        } else {
            AppendHex(out, c);
        }
    }
    out += '"';
    return out;
}

bool UnquoteSjisText(std::string_view quoted, std::string& sjis, std::string& error) {
    sjis.clear();
    std::string literal;
    for (size_t i = 0; i < quoted.size(); ++i) {
        const char c = quoted[i];
        if (c != '^') {
            literal += c;
            continue;
        }
        if (++i >= quoted.size()) {
            error = "text ends in a lone ^";
            return false;
        }
        switch (quoted[i]) {
            case '^':
                literal += '^';
                continue;
            case '"':
                literal += '"';
                continue;
            case 'n':
                literal += '\n';
                continue;
            case 'r':
                literal += '\r';
                continue;
            case 't':
                literal += '\t';
                continue;
            case 'x':
                break;
            default:
                error = std::string("unknown escape ^") + quoted[i];
                return false;
        }
        // A text ending in "^x4" gives low = -1 and is refused.
        const int high = i + 1 < quoted.size() ? HexValue(quoted[i + 1]) : -1;
        const int low = i + 2 < quoted.size() ? HexValue(quoted[i + 2]) : -1;
        if (high < 0 || low < 0) {
            error = "^x needs two hexadecimal digits";
            return false;
        }
        if (high == 0 && low == 0) {
            error = "a text cannot hold a NUL byte";
            return false;
        }
        // The pending literal is converted before the raw byte is appended, so "a^x82b" gives "a"
        // converted, then byte 0x82, then "b" converted at the end.
        if (!FlushLiteral(literal, sjis, error)) return false;
        sjis += char(high << 4 | low);  // a raw byte of the Shift-JIS text
        // i moves to the second digit; the loop's ++i then steps past it.
        i += 2;
    }
    return FlushLiteral(literal, sjis, error);
}
