/*
 * Adapts CWin32File to the IFileAccess item interface, turning item counts into byte counts
 * through 64-bit products so a huge request cannot wrap.
 */
#include "file/plain_file.h"

bool CPlainFile::Create(const std::string& path, bool truncate) {
    return m_File.OpenWrite(path, truncate);
}

int CPlainFile::Open(const std::string& path) {
    return m_File.OpenRead(path) ? 1 : 0;
}

uint32_t CPlainFile::Read(void* buffer, uint32_t itemSize, uint32_t count) {
    if (itemSize == 0 || count == 0) return 0;
    uint64_t wanted = uint64_t(itemSize) * count;
    if (wanted <= 0xFFFFFFFFu && m_File.Read(buffer, uint32_t(wanted))) return count;
    uint32_t size = m_File.GetSize();
    uint32_t position = m_File.Tell();
    if (size == 0xFFFFFFFFu || position >= size) return 0;
    uint32_t left = size - position;
    // The tail read runs only when fewer bytes remain than were asked for: 10 bytes left with
    // itemSize 4 copies 10 bytes and returns 2 items.
    if (left >= wanted || !m_File.Read(buffer, left)) return 0;
    return left / itemSize;
}

uint32_t CPlainFile::Write(const void* buffer, uint32_t itemSize, uint32_t count) {
    if (itemSize == 0 || count == 0) return 0;
    uint64_t wanted = uint64_t(itemSize) * count;
    if (wanted > 0xFFFFFFFFu || !m_File.Write(buffer, uint32_t(wanted))) return 0;
    return count;
}

bool CPlainFile::Seek(int32_t offset, int origin) {
    if (origin < 0 || origin > 2) return false;
    return m_File.Seek(offset, origin);
}
