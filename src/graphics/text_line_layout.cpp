/*
 * Wraps Shift-JIS text by byte count and measures x positions with the font given to SetFormat.
 * Layout calls FitLength for the number of bytes that fit, then repeats the same wrapping walk to
 * fill m_Starts and m_Lines in step. Those vectors always hold at least one line, which is empty
 * for empty text. Locate reads them, so it answers for the last Layout.
 */
#include "graphics/text_line_layout.h"

#include <algorithm>

#include "platform/text/encoding.h"

namespace {

size_t CharBytes(const std::string& text, size_t at) {
    // A lead byte in the last position counts as one byte, so no walk runs past the end.
    return platform::IsSjisLeadByte(uint8_t(text[at])) && at + 1 < text.size() ? 2 : 1;
}

}  // namespace

size_t SjisCharCount(const std::string& text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += CharBytes(text, at)) ++count;
    return count;
}

size_t SjisByteOffset(const std::string& text, size_t index) {
    size_t at = 0;
    for (size_t n = 0; n < index && at < text.size(); ++n) at += CharBytes(text, at);
    return at;
}

size_t SjisCharIndex(const std::string& text, size_t offset) {
    size_t count = 0;
    for (size_t at = 0; at < text.size() && at < offset; at += CharBytes(text, at)) ++count;
    return count;
}

void CTextLineLayout::SetFormat(int32_t columns, int32_t lines, int32_t lineGap,
                                const CFontStyle& font) {
    // At least 2, so a two-byte character always fits on a fresh line.
    m_Columns = std::max(columns, 2);
    m_MaxLines = std::max(lines, 1);
    m_LineGap = lineGap;
    m_Font = font;
    int32_t width = 0;
    // The line height is the measured height of "A"; the width is discarded.
    m_Font.Measure("A", width, m_LineHeight);
}

size_t CTextLineLayout::FitLength(const std::string& text) const {
    size_t at = 0;
    int32_t line = 0, used = 0;
    while (at < text.size()) {
        const size_t bytes = CharBytes(text, at);
        // Example: with 4 columns and 1 line, take "ab", then a two-byte character, then "c". The
        // count reaches exactly 4, so "c" would need a second line, and 4 bytes fit.
        if (used + int32_t(bytes) > m_Columns) {
            if (++line == m_MaxLines) break;
            used = 0;
        }
        used += int32_t(bytes);
        at += bytes;
    }
    return at;
}

size_t CTextLineLayout::Layout(const std::string& text) {
    m_Starts.assign(1, 0);
    m_Lines.assign(1, std::string());
    const size_t fit = FitLength(text);
    int32_t used = 0;
    for (size_t at = 0; at < fit;) {
        const size_t bytes = CharBytes(text, at);
        // This is the same test as FitLength's, so the lines end exactly at the fitted length.
        if (used + int32_t(bytes) > m_Columns) {
            m_Starts.push_back(at);
            m_Lines.emplace_back();
            used = 0;
        }
        m_Lines.back().append(text, at, bytes);
        used += int32_t(bytes);
        at += bytes;
    }
    return fit;
}

int32_t CTextLineLayout::_Width(const std::string& line, size_t bytes) const {
    if (bytes == 0) return 0;
    int32_t width = 0, height = 0;
    m_Font.Measure(line.substr(0, bytes), width, height);
    return width;
}

void CTextLineLayout::Locate(size_t offset, int32_t& line, int32_t& x) const {
    line = 0;
    for (int32_t i = 1; i < GetLineCount(); ++i) {
        // A boundary at a line's start belongs to that line, except at the very end.
        if (m_Starts[size_t(i)] <= offset) line = i;
    }
    const std::string& text = m_Lines[size_t(line)];
    const size_t inLine = std::min(offset - m_Starts[size_t(line)], text.size());
    x = _Width(text, inLine);
}
