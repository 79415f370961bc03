/*
 * Wraps a platform file handle with path resolution and retried, all-or-nothing reads and writes.
 * Both Open methods close any current file first. _Transfer records the start position and seeks
 * back to it whenever a transfer does not complete. The size and position queries fold platform
 * errors into fixed 32-bit values.
 */
#include "file/win32_file.h"

namespace {
constexpr int kAttempts = 5;
}

bool CWin32File::OpenRead(const std::string& fullPath) {
    Close();
    return m_Handle.OpenRead(platform::ResolvePath(fullPath));
}

bool CWin32File::OpenWrite(const std::string& fullPath, bool truncate) {
    Close();
    // The write-through flag is read only here, so SetWriteThrough must come before OpenWrite. A
    // failed open leaves m_OpenedForWriting false, as Close just set it.
    if (!m_Handle.OpenWrite(platform::ResolvePath(fullPath), truncate, m_WriteThrough))
        return false;
    m_OpenedForWriting = true;
    return true;
}

void CWin32File::Close() {
    m_Handle.Close();
    m_OpenedForWriting = false;
}

// Up to five attempts from the start position; each keeps transferring the remainder until
// the whole size is done. A call that fails starts the next attempt; a call that moves
// nothing ends everything (reads: end of file) or the attempt (writes).
template <typename Transfer>
bool CWin32File::_Transfer(uint32_t size, Transfer transfer, bool zeroEndsAll) {
    if (!m_Handle.IsOpen()) return false;
    if (size == 0) return true;
    int64_t start = m_Handle.Tell();
    if (start < 0) return false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        uint32_t done = 0;
        while (true) {
            int64_t moved = transfer(done, size - done);
            // A negative count is a failed call: the attempt is dropped, and the next one starts
            // again from the start position.
            if (moved < 0) break;
            done += uint32_t(moved);
            if (done == size) return true;
            // A read that moves nothing means end of file and gives up; a write retries the whole
            // transfer instead.
            if (moved == 0) {
                m_Handle.Seek(start, 0);
                if (zeroEndsAll) return false;
                break;
            }
        }
        m_Handle.Seek(start, 0);
    }
    m_Handle.Seek(start, 0);
    return false;
}

bool CWin32File::Read(void* buffer, uint32_t size) {
    auto* bytes = static_cast<uint8_t*>(buffer);
    return _Transfer(
        size, [&](uint32_t done, uint32_t left) { return m_Handle.Read(bytes + done, left); },
        true);
}

bool CWin32File::Write(const void* buffer, uint32_t size) {
    auto* bytes = static_cast<const uint8_t*>(buffer);
    return _Transfer(
        size, [&](uint32_t done, uint32_t left) { return m_Handle.Write(bytes + done, left); },
        false);
}

uint32_t CWin32File::GetSize() {
    int64_t size = m_Handle.Size();
    // A failed size query gives 0xFFFFFFFF, which ReadIndexBytes checks before trusting a size.
    return size < 0 ? 0xFFFFFFFFu : uint32_t(size);
}

bool CWin32File::Seek(int64_t distance, int method) {
    return m_Handle.Seek(distance, method) >= 0;
}

uint32_t CWin32File::Tell() {
    int64_t position = m_Handle.Tell();
    // A failed query reads as position 0, the same value as the start of the file.
    return position < 0 ? 0 : uint32_t(position);
}
