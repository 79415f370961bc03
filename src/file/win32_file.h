// CWin32File: the low-level file under the plain file kind and the packed kinds' containers.
// Transfers are all or nothing: a failed Read or Write leaves the position where it began.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"

class CWin32File {
public:
    // Engine paths (as GetFullPath gives them); resolved to the host's file here.
    [[nodiscard]] bool OpenRead(const std::string& fullPath);
    [[nodiscard]] bool OpenWrite(const std::string& fullPath, bool truncate);
    void Close();
    bool IsOpen() const { return m_Handle.IsOpen(); }

    bool Read(void* buffer, uint32_t size);
    bool Write(const void* buffer, uint32_t size);
    // 0xFFFFFFFF with no file or when the size cannot be had.
    uint32_t GetSize();
    // method 0 start, 1 current, 2 end.
    bool Seek(int64_t distance, int method);
    // 0 when it fails.
    uint32_t Tell();

    void SetWriteThrough(bool on) { m_WriteThrough = on; }
    bool IsOpenedForWriting() const { return m_OpenedForWriting; }
    platform::FileHandle& Handle() { return m_Handle; }

private:
    template <typename Transfer>
    bool _Transfer(uint32_t size, Transfer transfer, bool zeroEndsAll);

    platform::FileHandle m_Handle;
    bool m_WriteThrough = false;
    bool m_OpenedForWriting = false;
};
