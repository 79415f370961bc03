/*
 * Reads and writes the list of picked (id, text) pairs. Parse decodes the file's records, Load
 * hands Parse to the file guard and replays the parsed pairs through Add, and Save writes
 * m_Entries back in the same layout. m_Entries keeps first-pick order for saving, while m_Known
 * answers Contains, and Add keeps the two in step.
 */
#include "script/choice_history.h"

#include <cstring>

#include "platform/byte_cursor.h"

bool CChoiceHistory::Parse(const uint8_t* data, size_t size, std::vector<Entry>& entries,
                           std::string* why) {
    entries.clear();
    platform::ByteCursor in(data, size);
    while (!in.AtEnd()) {
        std::string where = "record " + std::to_string(entries.size());
        uint32_t id = 0, length = 0;
        if (!in.U32(id) || !in.U32(length)) {
            if (why) *why = where + " is cut short";
            return false;
        }
        // A length of 0 is refused like one running past the end, since every record Save writes
        // carries at least its NUL.
        const uint8_t* bytes = length ? in.Take(length) : nullptr;
        if (!bytes) {
            if (why) *why = where + " has a bad text length " + std::to_string(length);
            return false;
        }
        const char* text = reinterpret_cast<const char*>(bytes);
        // strnlen stops at the first NUL within the length, so L = 4 with bytes "ab\0\0" stores
        // "ab".
        entries.emplace_back(id, std::string(text, strnlen(text, length)));
    }
    return true;
}

void CChoiceHistory::Load() {
    m_Entries.clear();
    m_Known.clear();
    std::vector<Entry> entries;
    const auto parse = [&entries](const std::vector<uint8_t>& bytes, std::string& why) {
        return Parse(bytes.data(), bytes.size(), entries, &why);
    };
    // Parsed pairs go through Add, so duplicate records in the file collapse to one.
    if (m_File.Load(kMaxFileSize, parse))
        for (const Entry& entry : entries) Add(entry.first, entry.second);
}

bool CChoiceHistory::Save() const {
    std::vector<uint8_t> bytes;
    platform::ByteWriter out(bytes);
    for (const auto& [id, text] : m_Entries) {
        out.U32(id);
        out.U32(uint32_t(text.size() + 1));
        out.Bytes(text.c_str(), text.size() + 1);
    }
    return m_File.Write(bytes.data(), bytes.size());
}

void CChoiceHistory::Add(uint32_t id, const std::string& text) {
    // A text ends at its first NUL, as it does when read back.
    Entry entry(id, std::string(text.c_str(), strnlen(text.c_str(), text.size())));
    if (m_Known.insert(entry).second) m_Entries.push_back(std::move(entry));
}

bool CChoiceHistory::Contains(uint32_t id, const std::string& text) const {
    return m_Known.count(Entry(id, text)) != 0;
}
