// Variable stores: fixed arrays of signed 32-bit numbers and Shift-JIS texts bound to one
// save file, and the save-file format they are written in.
//
// Save file: uint32 payloadSize, then the payload as one compressed data block (CZipBuffer).
// Payload: int32 intCount, int32 strCount, uint32 rawSize, the numbers, the texts (uint32 L,
// then L bytes: 0 for an empty text, else length + 1 with the bytes and a NUL), rawSize bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "file/safe_file.h"

// A decoded save payload of any shape (tools and the store's own reader use it).
struct SSavePayload {
    int32_t intCount = 0;
    int32_t strCount = 0;
    std::vector<int32_t> numbers;
    std::vector<std::string> texts;
    std::vector<uint8_t> raw;
    size_t trailing = 0;  // bytes after the raw block (none in a file the game wrote)
};

// The most text bytes a store's file may hold in all, beyond the 4-byte lengths: far more than
// any play writes, and small enough that a damaged or hostile file cannot claim much memory.
inline constexpr uint32_t kMaxStoreTextBytes = 16u << 20;
// The largest payload a store of that shape can need.
uint32_t MaxSavePayloadSize(int32_t intCount, int32_t strCount);
// What a reader of any shape accepts (the tools).
inline constexpr uint32_t kMaxAnySavePayload = 64u << 20;

// Parses an uncompressed payload. Counts and text lengths are checked against the data:
// a payload too short for what it announces is refused (false, the reason in *why).
bool ParseSavePayload(const uint8_t* data, size_t size, SSavePayload& out,
                      std::string* why = nullptr);
// Decodes a whole save file (header and compressed block) and parses its payload. A block that
// announces more than maxPayload bytes is refused before it is inflated.
bool ParseSaveFile(const uint8_t* data, size_t size, SSavePayload& out, std::string* why = nullptr,
                   uint32_t maxPayload = kMaxAnySavePayload);
// Whether the game takes a save file as the file of a store of intCount numbers and strCount
// texts: a sound file whose payload holds exactly those, no raw block and nothing after them.
// False with the reason otherwise; the game then sets the file aside and starts afresh.
bool AcceptSaveFile(const uint8_t* data, size_t size, int32_t intCount, int32_t strCount,
                    SSavePayload& out, std::string* why = nullptr);
// Builds the payload bytes for the given numbers and texts (no raw block).
std::vector<uint8_t> BuildSavePayload(const std::vector<int32_t>& numbers,
                                      const std::vector<std::string>& texts);

class CVariableStore {
public:
    CVariableStore() = default;
    // Copies counts, numbers and texts; the file name stays as it is.
    CVariableStore(const CVariableStore& other);
    CVariableStore& operator=(const CVariableStore& other);
    ~CVariableStore() = default;

    void SetFileName(const std::string& path) { m_File.SetName(path); }
    const std::string& GetFileName() const { return m_File.GetName(); }

    // A fresh array of n values (n < 0 counts as 0): numbers 0, texts empty.
    void SetIntCount(int32_t n);
    void SetStrCount(int32_t n);
    int32_t GetIntCount() const { return int32_t(m_Numbers.size()); }
    int32_t GetStrCount() const { return int32_t(m_Texts.size()); }

    // An index outside the array reaches the process-wide dummy number / text, shared by
    // every store: a write there is seen by the next out-of-range read of any store.
    int32_t& Int(int32_t index);
    std::string& Str(int32_t index);
    int32_t Int(int32_t index) const;
    const std::string& Str(int32_t index) const;

    // Reads the file. A missing file resets the store and fails. A file AcceptSaveFile refuses
    // (damaged, or of another shape) is kept as "<name>.bad", the store reset and a fresh file
    // written; fails. A file that cannot be read, or a damaged one that cannot be kept aside,
    // resets the store, fails, and is not written over in this run (Save fails).
    [[nodiscard]] bool Load();
    // Writes the file through a temporary file renamed over the old one.
    bool Save() const;
    // Whether Load left the file protected from Save.
    bool IsFileProtected() const { return m_File.IsProtected(); }
    // Every number 0, every text empty.
    void Reset();

    // The uncompressed payload of the current contents.
    std::vector<uint8_t> BuildPayload() const { return BuildSavePayload(m_Numbers, m_Texts); }
    // The save file of the current contents, as Save writes it; false when it cannot be made.
    bool BuildFile(std::vector<uint8_t>& file) const;

private:
    CPlayerFileGuard m_File;
    std::vector<int32_t> m_Numbers;
    std::vector<std::string> m_Texts;
};
