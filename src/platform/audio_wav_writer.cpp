#include "platform/audio_wav_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/log.h"

namespace platform {
namespace {

void Put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// The canonical 44-byte header of a 16-bit PCM file holding dataBytes of samples.
void BuildHeader(uint8_t* h, uint32_t rate, uint16_t channels, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);
    Put16(h + 22, channels);
    Put32(h + 24, rate);
    Put32(h + 28, rate * channels * 2);
    Put16(h + 32, channels * 2);
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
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
    m_Rate = rate;
    m_Channels = channels;
    m_DataBytes = 0;
    uint8_t header[44];
    BuildHeader(header, rate, channels, 0);
    std::fwrite(header, 1, sizeof(header), m_File);
    return true;
}

bool WavFileWriter::_FirstFailure() {
    if (m_Error) return false;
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
    uint8_t header[44];
    BuildHeader(header, m_Rate, m_Channels, dataBytes);
    const bool whole = std::fflush(m_File) == 0 && std::fseek(m_File, 0, SEEK_SET) == 0 &&
                       std::fwrite(header, 1, sizeof(header), m_File) == sizeof(header);
    const bool closed = std::fclose(m_File) == 0;
    m_File = nullptr;
    if (!(whole && closed) && _FirstFailure())
        KLOG_ERROR("cannot write %s: %s", m_Path.c_str(), std::strerror(m_Error));
}

}  // namespace platform
