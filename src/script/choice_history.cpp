#include "script/choice_history.h"

#include <cstring>

#include "file/file.h"
#include "file/pack_format.h"
#include "file/path.h"
#include "file/safe_file.h"
#include "platform/log.h"

bool CChoiceHistory::Parse(const uint8_t* data, size_t size, std::vector<Entry>& entries,
                           std::string* why) {
    entries.clear();
    size_t pos = 0;
    while (pos < size) {
        std::string where = "record " + std::to_string(entries.size());
        if (size - pos < 8) {
            if (why) *why = where + " is cut short";
            return false;
        }
        uint32_t id = ReadPackLE32(data + pos);
        uint32_t length = ReadPackLE32(data + pos + 4);
        pos += 8;
        if (length == 0 || length > size - pos) {
            if (why) *why = where + " has a bad text length " + std::to_string(length);
            return false;
        }
        const char* text = reinterpret_cast<const char*>(data + pos);
        entries.emplace_back(id, std::string(text, strnlen(text, length)));
        pos += length;
    }
    return true;
}

void CChoiceHistory::Load() {
    m_Entries.clear();
    m_Known.clear();
    std::vector<uint8_t> bytes;
    if (!ReadPlainFile(m_FileName, bytes)) return;
    std::vector<Entry> entries;
    std::string why;
    if (!Parse(bytes.data(), bytes.size(), entries, &why)) {
        platform::LogSjis(platform::LogLevel::Warning, "CChoiceHistory::Load() " + why + ": ",
                          m_FileName);
        KeepDamagedFile(m_FileName);
        return;
    }
    for (const Entry& entry : entries) Add(entry.first, entry.second);
}

bool CChoiceHistory::Save() const {
    std::vector<uint8_t> bytes;
    for (const auto& [id, text] : m_Entries) {
        AppendPackLE32(bytes, id);
        AppendPackLE32(bytes, uint32_t(text.size() + 1));
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
    }
    MakeDirectories(SplitDirName(GetFullPath(m_FileName)).first);
    return WriteFileSafely(m_FileName, bytes.data(), bytes.size());
}

void CChoiceHistory::Add(uint32_t id, const std::string& text) {
    // A text ends at its first NUL, as it does when read back.
    Entry entry(id, std::string(text.c_str(), strnlen(text.c_str(), text.size())));
    if (m_Known.insert(entry).second) m_Entries.push_back(std::move(entry));
}

bool CChoiceHistory::Contains(uint32_t id, const std::string& text) const {
    return m_Known.count(Entry(id, text)) != 0;
}
