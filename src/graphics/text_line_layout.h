// CTextLineLayout: Shift-JIS text laid out into lines of a fixed number of bytes (a
// one-byte character counts 1, a two-byte one 2; a character never splits across lines),
// at most a fixed number of lines, with the pixel position of every character boundary in
// the font's measure. Text beyond the last line does not fit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/font_style.h"

class CTextLineLayout {
public:
    void SetFormat(int32_t columns, int32_t lines, int32_t lineGap, const CFontStyle& font);

    // Lays the text out; returns the number of its bytes that fit.
    size_t Layout(const std::string& text);
    // The bytes of the text that fit into the format (whole characters only).
    size_t FitLength(const std::string& text) const;

    int32_t GetLineCount() const { return int32_t(m_Starts.size()); }
    // Byte offset in the text where the line starts, and the line's text.
    size_t GetLineStart(int32_t line) const { return m_Starts[size_t(line)]; }
    const std::string& GetLine(int32_t line) const { return m_Lines[size_t(line)]; }
    int32_t GetLineHeight() const { return m_LineHeight; }
    // Top of a line, relative to the layout's top.
    int32_t GetLineY(int32_t line) const { return line * (m_LineHeight + m_LineGap); }
    // Where the boundary before byte `offset` of the text lies: its line and its x.
    void Locate(size_t offset, int32_t& line, int32_t& x) const;
    const CFontStyle& GetFont() const { return m_Font; }

private:
    // Width of the first `bytes` bytes of a line.
    int32_t _Width(const std::string& line, size_t bytes) const;

    int32_t m_Columns = 20;
    int32_t m_MaxLines = 1;
    int32_t m_LineGap = 4;
    int32_t m_LineHeight = 0;
    CFontStyle m_Font;
    std::vector<size_t> m_Starts{0};
    std::vector<std::string> m_Lines{std::string()};
};

// Shift-JIS character walks: two-byte characters start with a lead byte.
size_t SjisCharCount(const std::string& text);
// The byte offset of character `index` (the length when the index is past the end).
size_t SjisByteOffset(const std::string& text, size_t index);
// The character index of byte `offset`, counting a character that starts before it.
size_t SjisCharIndex(const std::string& text, size_t offset);
