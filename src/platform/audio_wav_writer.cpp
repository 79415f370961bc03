/*
 * Streams 16-bit PCM frames into a RIFF WAV file. Open writes a header with a zero data size,
 * Write appends raw sample bytes and counts them, and Close seeks back to rewrite the header with
 * the final count. The first failure's errno is kept in m_Error; later failures are neither logged
 * nor recorded, and Write takes no more samples once it is set. Open records the device and inode
 * of what it created, so after a failure Close unlinks the path only if it still names that same
 * regular file.
 */
#include "platform/audio_wav_writer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/byte_cursor.h"
#include "platform/log.h"

namespace platform {
namespace {

// The canonical 44-byte header of a 16-bit PCM file holding dataBytes of samples.
std::vector<uint8_t> BuildHeader(uint32_t rate, uint16_t channels, uint32_t dataBytes) {
    std::vector<uint8_t> header;
    ByteWriter out(header);
    out.Bytes("RIFF");
    // The RIFF size counts everything after this field: "WAVE" (4), the fmt chunk (24) and the
    // data chunk head (8) make 36, plus the samples, so 1000 data bytes give 1036.
    out.U32(36 + dataBytes);
    out.Bytes("WAVEfmt ");
    out.U32(16);
    out.U16(1);
    out.U16(channels);
    out.U32(rate);
    // Byte rate at two bytes a sample: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    out.U32(rate * channels * 2);
    out.U16(uint16_t(channels * 2));
    out.U16(16);
    out.Bytes("data");
    out.U32(dataBytes);
    return header;
}

}  // namespace

WavFileWriter::~WavFileWriter() {
    Close();
}

bool WavFileWriter::Open(const std::string& path, uint32_t rate, uint16_t channels) {
    Close();
    m_Path = path;
    m_Error = 0;
    m_File = std::fopen(path.c_str(), "wb");
    if (!m_File) {
        if (_FirstFailure())
            KLOG_ERROR("cannot create %s: %s", path.c_str(), std::strerror(m_Error));
        return false;
    }
    struct stat info {};
    // Only a regular file records an identity for later removal; a device or pipe leaves m_Regular
    // false, so _RemoveIfStillOurs never unlinks it.
    m_Regular = ::fstat(::fileno(m_File), &info) == 0 && S_ISREG(info.st_mode);
    m_Device = info.st_dev;
    m_Inode = info.st_ino;
    m_Rate = rate;
    m_Channels = channels;
    m_DataBytes = 0;
    const std::vector<uint8_t> header = BuildHeader(rate, channels, 0);
    std::fwrite(header.data(), 1, header.size(), m_File);
    return true;
}

bool WavFileWriter::_FirstFailure() {
    if (m_Error) return false;
    // errno can be 0 after a short fwrite or a failed fclose, so EIO keeps m_Error nonzero and the
    // failure counted.
    m_Error = errno ? errno : EIO;
    return true;
}

void WavFileWriter::Write(const int16_t* samples, uint32_t frames) {
    if (!m_File || m_Error || frames == 0) return;
    // Samples are stored little-endian, as the machine holds them.
    const size_t bytes = size_t(frames) * m_Channels * 2;
    if (std::fwrite(samples, 1, bytes, m_File) != bytes) {
        if (_FirstFailure())
            KLOG_ERROR("cannot write %s: %s", m_Path.c_str(), std::strerror(m_Error));
        return;
    }
    m_DataBytes += bytes;
}

void WavFileWriter::Close() {
    if (!m_File) return;
    // A RIFF size field holds 32 bits; a longer recording keeps its samples but a capped size.
    const uint32_t dataBytes = uint32_t(std::min<uint64_t>(m_DataBytes, 0xFFFFFFFFu - 36));
    const std::vector<uint8_t> header = BuildHeader(m_Rate, m_Channels, dataBytes);
    const bool whole = std::fflush(m_File) == 0 && std::fseek(m_File, 0, SEEK_SET) == 0 &&
                       std::fwrite(header.data(), 1, header.size(), m_File) == header.size();
    const bool closed = std::fclose(m_File) == 0;
    m_File = nullptr;
    if (!(whole && closed) && _FirstFailure())
        KLOG_ERROR("cannot write %s: %s", m_Path.c_str(), std::strerror(m_Error));
    if (m_Error) _RemoveIfStillOurs();
}

void WavFileWriter::_RemoveIfStillOurs() const {
    struct stat info {};
    // lstat rather than stat, so a symbolic link now at the path has its own inode and does not
    // match; unlink runs only when both device and inode equal what Open saw.
    if (m_Regular && ::lstat(m_Path.c_str(), &info) == 0 && info.st_dev == m_Device &&
        info.st_ino == m_Inode && ::unlink(m_Path.c_str()) == 0)
        KLOG_WARN("%s removed: it holds only part of the sound", m_Path.c_str());
}

}  // namespace platform
