// The read/write interface every file kind offers (loose file, single packed file, archive entry).
#pragma once

#include <cstdint>
#include <string>

class IFileAccess {
public:
    // Opens for writing; truncate empties the file, otherwise writes append.
    [[nodiscard]] virtual bool Create(const std::string& path, bool truncate) = 0;
    // 1 = open and ready, 0 = nothing there, -1 = found but unreadable.
    [[nodiscard]] virtual int Open(const std::string& path) = 0;
    virtual void Close() = 0;
    // Number of whole items transferred.
    virtual uint32_t Read(void* buffer, uint32_t itemSize, uint32_t count) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t itemSize, uint32_t count) = 0;
    virtual uint32_t GetSize() = 0;
    // origin 0 = from the start, 1 = from the current position, 2 = from the end.
    virtual bool Seek(int32_t offset, int origin) = 0;
    virtual uint32_t Tell() = 0;
    virtual void Rewind() = 0;
    virtual ~IFileAccess() = default;
};
