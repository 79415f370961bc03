/*
 * Serves a memory buffer as a read-only file with a cursor that reads and seeks move; a subclass
 * supplies the buffer through SetData from _Load and frees it in FreeData.
 */
#include "file/compress_file_base.h"

#include <cstring>

int CCompressFileBase::Open(const std::string& path) {
    Close();
    int rc = _Load(path);
    // Runs whatever _Load returned, so a failed load still leaves the position at 0.
    Rewind();
    return rc;
}

void CCompressFileBase::Close() {
    FreeData();
    m_Data = nullptr;
    m_Size = 0;
    m_Position = 0;
}

void CCompressFileBase::SetData(const uint8_t* data, uint32_t size) {
    m_Data = data;
    m_Size = size;
    m_Position = 0;
}

uint32_t CCompressFileBase::Read(void* buffer, uint32_t itemSize, uint32_t count) {
    if (itemSize == 0 || count == 0) return 0;
    // Widened to 64 bits so itemSize * count cannot wrap; itemSize 4 and count 5 with 10 bytes
    // left copies all 10 bytes and returns 2.
    uint64_t wanted = uint64_t(itemSize) * count;
    uint32_t left = m_Position < m_Size ? m_Size - m_Position : 0;
    if (wanted > left) {
        if (left) std::memcpy(buffer, m_Data + m_Position, left);
        m_Position += left;
        return left / itemSize;
    }
    std::memcpy(buffer, m_Data + m_Position, size_t(wanted));
    m_Position += uint32_t(wanted);
    return count;
}

bool CCompressFileBase::Seek(int32_t offset, int origin) {
    switch (origin) {
        case 0:
            m_Position = uint32_t(offset);
            return true;
        case 1:
            m_Position += uint32_t(offset);
            return true;
        case 2:
            // Offsets wrap as uint32, so Seek(-4, 2) lands 4 bytes before the end.
            m_Position = m_Size + uint32_t(offset);
            return true;
        default:
            return false;
    }
}
