/*
 * Loads a file or a block of bytes into one buffer with a line feed appended, then hands it out
 * line by line. _NextLine applies the comment, blank and empty-line rules and moves m_Position
 * past each line it consumes. ReadFields splits that cleaned line at commas and blanks into the
 * caller's vector.
 */
#include "file/text_field_reader.h"

#include <cstdint>

#include "file/file.h"
#include "platform/text/encoding.h"

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

bool CTextFieldReader::Open(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!LoadFileBytes(name, bytes, kMaxFileSize)) return false;
    OpenBytes(bytes.data(), bytes.size());
    return true;
}

void CTextFieldReader::OpenBytes(const void* data, size_t size) {
    const char* bytes = static_cast<const char*>(data);
    m_Buffer.assign(bytes, bytes + size);
    // The added line feed ends the last line the same way as every other line, even when the data
    // has no final line break.
    m_Buffer.push_back('\n');
    m_Position = 0;
}

void CTextFieldReader::Close() {
    m_Buffer.clear();
    m_Buffer.shrink_to_fit();
    m_Position = 0;
}

bool CTextFieldReader::_NextLine(std::string& line) {
    while (m_Position < m_Buffer.size()) {
        line.clear();
        bool comment = false;
        // Whether the line so far ends in a blank of its own: the second byte of a two-byte
        // character may be 0x20 but never starts or continues a run of blanks.
        bool afterBlank = false;
        size_t i = m_Position;
        for (; i < m_Buffer.size(); ++i) {
            char c = m_Buffer[i];
            // A lead byte takes its follower with it, even inside a comment, so a trail byte equal
            // to '/' or a blank is never read as one.
            if (platform::IsSjisLeadByte((unsigned char)c) && i + 1 < m_Buffer.size()) {
                if (!comment) {
                    line += c;
                    line += m_Buffer[i + 1];
                    afterBlank = false;
                }
                ++i;
                continue;
            }
            if (c == '\n') break;
            // Inside a comment every byte up to the line feed is dropped, and carriage returns are
            // dropped anywhere.
            if (comment || c == '\r') continue;
            if (c == '/' && i + 1 < m_Buffer.size() && m_Buffer[i + 1] == '/') {
                comment = true;
                continue;
            }
            if (IsBlank(c)) {
                if (afterBlank) continue;
                // A tab becomes a space and later blanks in the run are skipped, so "a \t b"
                // yields "a b".
                c = ' ';
            }
            afterBlank = c == ' ';
            line += c;
        }
        // The next call starts after this line feed, and an empty line makes the loop read the
        // following one.
        m_Position = i + 1;
        // After collapsing there is at most one leading blank. A trailing blank stays, so "x  //
        // c" yields "x ".
        if (!line.empty() && line[0] == ' ') line.erase(0, 1);
        if (!line.empty()) return true;
    }
    return false;
}

bool CTextFieldReader::ReadFields(size_t count, std::vector<std::string>& fields) {
    if (fields.size() < count) fields.resize(count);
    for (size_t f = 0; f < count; ++f) fields[f].clear();
    std::string line;
    if (!_NextLine(line)) return false;
    size_t field = 0;
    // Every comma or blank moves on to the next field, so "a, b" gives "a", "" and "b". Characters
    // past the last wanted field are dropped.
    for (size_t i = 0; i < line.size() && field < count; ++i) {
        char c = line[i];
        if (platform::IsSjisLeadByte((unsigned char)c) && i + 1 < line.size()) {
            fields[field] += c;
            fields[field] += line[++i];
            continue;
        }
        if (c == ',' || c == ' ') {
            ++field;
            continue;
        }
        fields[field] += c;
    }
    return true;
}
