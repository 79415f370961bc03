// Writes 16-bit PCM to a RIFF WAV file; the sizes in the header are filled in on Close.
// Failures are kept (GetError) so the caller can tell that the file is not whole; a file
// that is not whole (a full disk, a file size limit) is removed on Close, so no partial
// recording with a header that does not match its samples is left behind. What is not a
// regular file of its own (a device such as /dev/full) is left as it is.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class WavFileWriter {
public:
    WavFileWriter() = default;
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // Path in UTF-8. False (and a log line) when the file cannot be created.
    [[nodiscard]] bool Open(const std::string& path, uint32_t rate, uint16_t channels);
    // A failed write (a full disk) is logged once; the file takes nothing more.
    void Write(const int16_t* samples, uint32_t frames);
    // Fills in the header; removes the file after any failure.
    void Close();
    bool IsOpen() const { return m_File != nullptr; }
    // The errno value of the first failure since Open (0: none), Close included.
    int GetError() const { return m_Error; }

private:
    std::FILE* m_File = nullptr;
    uint32_t m_Rate = 0;
    uint16_t m_Channels = 0;
    uint64_t m_DataBytes = 0;
    std::string m_Path;
    int m_Error = 0;
    // The regular file made by Open (device and inode), to be removed when not whole.
    bool m_Regular = false;
    uint64_t m_Device = 0, m_Inode = 0;

    // Keeps errno as the first failure; true when it is the first (and to be logged).
    bool _FirstFailure();
    void _RemoveIfStillOurs() const;
};

}  // namespace platform
