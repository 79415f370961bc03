// CPlainFile: a loose file on disk, readable and writable.
#pragma once

#include "file/file_access.h"
#include "file/win32_file.h"

class CPlainFile : public IFileAccess {
public:
    [[nodiscard]] bool Create(const std::string& path, bool truncate) override;
    [[nodiscard]] int Open(const std::string& path) override;
    void Close() override { m_File.Close(); }
    // A request past the end copies the bytes left and counts the whole items among them.
    uint32_t Read(void* buffer, uint32_t itemSize, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t itemSize, uint32_t count) override;
    uint32_t GetSize() override { return m_File.GetSize(); }
    bool Seek(int32_t offset, int origin) override;
    uint32_t Tell() override { return m_File.Tell(); }
    void Rewind() override { m_File.Seek(0, 0); }

    CWin32File& File() { return m_File; }

private:
    CWin32File m_File;
};
