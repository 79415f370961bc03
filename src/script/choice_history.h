// CChoiceHistory: the (choice command id, option text) pairs the player has picked.
// File "save\read\selection.sav": records of uint32 id, uint32 L = text length + 1, then the
// Shift-JIS text and its NUL, repeated to the end of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "file/safe_file.h"

class CChoiceHistory {
public:
    using Entry = std::pair<uint32_t, std::string>;

    // The largest history file read: hundreds of thousands of picks.
    static constexpr size_t kMaxFileSize = 16u << 20;

    explicit CChoiceHistory(const std::string& fileName = "save\\read\\selection.sav") {
        m_File.SetName(fileName);
    }
    // Reads the file; a missing file leaves the history empty, a damaged one is kept aside
    // as "<name>.bad" and the history starts empty. One that cannot be read, or kept aside,
    // is not written over in this run (Save fails).
    void Load();
    bool Save() const;
    // Appends the pair when it is not there yet.
    void Add(uint32_t id, const std::string& text);
    bool Contains(uint32_t id, const std::string& text) const;

    const std::vector<Entry>& Entries() const { return m_Entries; }

    // Every record must be whole with a text length of at least 1; false with the reason.
    static bool Parse(const uint8_t* data, size_t size, std::vector<Entry>& entries,
                      std::string* why = nullptr);

private:
    CPlayerFileGuard m_File;
    std::vector<Entry> m_Entries;
    std::set<Entry> m_Known;
};
