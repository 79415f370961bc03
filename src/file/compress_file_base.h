// CCompressFileBase: a read-only file whose whole content sits decompressed in memory.
// The packed kinds fill it in _Load; reads are memory copies. Any position may be sought;
// reads from outside the content give nothing and touch nothing outside it.
#pragma once

#include <cstdint>

#include "file/file_access.h"

class CCompressFileBase : public IFileAccess {
public:
    [[nodiscard]] bool Create(const std::string& path, bool truncate) override { return false; }
    [[nodiscard]] int Open(const std::string& path) override;
    void Close() override;
    uint32_t Read(void* buffer, uint32_t itemSize, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t itemSize, uint32_t count) override { return 0; }
    uint32_t GetSize() override { return m_Size; }
    bool Seek(int32_t offset, int origin) override;
    uint32_t Tell() override { return m_Position; }
    void Rewind() override { Seek(0, 0); }

protected:
    // Finds, reads and decodes the content; returns as Open does.
    virtual int _Load(const std::string& path) = 0;
    virtual void FreeData() = 0;
    void SetData(const uint8_t* data, uint32_t size);

private:
    const uint8_t* m_Data = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Position = 0;
};
