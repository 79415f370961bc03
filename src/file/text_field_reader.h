// CTextFieldReader: reads the list files under cfg, one line at a time, cut into fields.
//
// Line rules, in order: a line ends at a line feed (carriage returns dropped); "//" starts a
// comment to the end of the line; runs of blanks (space, tab) shrink to one; an empty line is
// skipped; one leading blank is skipped; fields are cut at every comma and every blank.
// Both bytes of a two-byte Shift-JIS character are copied whole and never taken for any of
// these characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CTextFieldReader {
public:
    // The largest list file read: thousands of lines more than any list needs.
    static constexpr uint32_t kMaxFileSize = 1u << 20;

    CTextFieldReader() = default;
    CTextFieldReader(const CTextFieldReader&) = delete;
    CTextFieldReader& operator=(const CTextFieldReader&) = delete;

    // Loads the file through CFile::Load; false (and the reader empty) when it cannot.
    [[nodiscard]] bool Open(const std::string& name);
    // The same from bytes in memory.
    void OpenBytes(const void* data, size_t size);
    // Clears fields[0..count), reads the next non-empty line into at most count fields
    // (fields grows to count when smaller); false at the end of the buffer.
    bool ReadFields(size_t count, std::vector<std::string>& fields);
    bool IsEnd() const { return m_Buffer.empty() || m_Position >= m_Buffer.size(); }
    void Close();

private:
    // The next line after the rules, without its leading blank; false at the end.
    bool _NextLine(std::string& line);

    std::vector<char> m_Buffer;  // the file plus one line feed
    size_t m_Position = 0;
};
