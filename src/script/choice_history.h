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

class CChoiceHistory {
public:
    using Entry = std::pair<uint32_t, std::string>;

    explicit CChoiceHistory(std::string fileName = "save\\read\\selection.sav")
        : m_FileName(std::move(fileName)) {}

    // Reads the file; a missing file leaves the history empty, a damaged one is kept aside
    // as "<name>.bad" and the history starts empty.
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
    std::string m_FileName;
    std::vector<Entry> m_Entries;
    std::set<Entry> m_Known;
};
