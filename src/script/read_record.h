// CReadRecord: which commands of the current scene script the player has seen.
// File "save\read\<script path>": uint32 count, then count uint32 command ids in the order
// they were first executed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "file/safe_file.h"

class CReadRecord {
public:
    // The largest record file read: far more ids than a script of the largest size can hold.
    static constexpr size_t kMaxFileSize = 4u << 20;

    // Saves the record held so far, then loads the record of the given script (empty when it
    // has none; a damaged one is kept aside as "<name>.bad" and the record starts empty; one
    // that cannot be read, or kept aside, is not written over while it is open).
    void Open(const std::string& scriptPath);
    // Writes the record; nothing (and true) while no script is open; false when the file is
    // protected or cannot be written.
    bool Save() const;
    // Appends the id when it is not there yet.
    void Mark(uint32_t id);
    bool Contains(uint32_t id) const { return m_Seen.count(id) != 0; }

    const std::string& GetFileName() const { return m_File.GetName(); }
    const std::vector<uint32_t>& Ids() const { return m_Ids; }

    // "save\read\" + the script path, slashes turned into backslashes, runs collapsed;
    // "." and ".." components are dropped so a record never lands outside "save\read".
    // Empty when nothing is left (no script is named): no record is kept for it.
    static std::string FileNameFor(const std::string& scriptPath);
    // Checks the count against the data; false with the reason for a damaged file.
    static bool Parse(const uint8_t* data, size_t size, std::vector<uint32_t>& ids,
                      std::string* why = nullptr);

private:
    void _Clear();

    CPlayerFileGuard m_File;
    std::vector<uint32_t> m_Ids;
    std::unordered_set<uint32_t> m_Seen;
};
