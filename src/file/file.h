// CFile: the one way the engine reads resources and writes files.
//
// Load finds the bytes of a relative or absolute name in a loose file, else in the single
// packed file beside it, else in the first packed archive found going up from its folder,
// and serves them through the same read interface. Create always writes a loose file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file/file_access.h"

// The most bytes a resource may hold unless its reader asks for less. A packed entry that
// announces more is refused before it is inflated.
inline constexpr uint32_t kMaxResourceSize = 256u << 20;

class CFile {
public:
    CFile() = default;
    ~CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens a loose file for writing (truncate: empty it; otherwise append).
    [[nodiscard]] bool Create(const std::string& name, bool truncate);
    // Opens a resource for reading: loose file, single packed file, then archive. A packed
    // resource larger than maxSize is refused.
    [[nodiscard]] bool Load(const std::string& name, uint32_t maxSize = kMaxResourceSize);
    void Close() { m_Access.reset(); }
    bool IsOpen() const { return m_Access != nullptr; }

    // With nothing open: Read, Write, GetSize and Tell give 0, Seek false, Rewind nothing.
    uint32_t Read(void* buffer, uint32_t itemSize, uint32_t count);
    uint32_t Write(const void* buffer, uint32_t itemSize, uint32_t count);
    uint32_t GetSize();
    bool Seek(int32_t offset, int origin);
    uint32_t Tell();
    void Rewind();

private:
    std::unique_ptr<IFileAccess> m_Access;
};

// Loads a resource whole through CFile::Load. False (and out empty) when it cannot be
// loaded or read completely, or holds more than maxSize bytes (logged).
[[nodiscard]] bool LoadFileBytes(const std::string& name, std::vector<uint8_t>& out,
                                 uint32_t maxSize = kMaxResourceSize);
