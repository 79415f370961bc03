/*
 * Reads a RIFF WAV file. Open checks the "RIFF" tag, reads a 16-byte format record at a fixed
 * offset, then scans for the "data" tag. The position is the file's own read offset, clamped into
 * the data range and turned into ms through avgBytesPerSec. Read copies bytes straight from the
 * file and, when looping, returns to the data start through _FindData.
 */
#include "sound/wave_file_decoder.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_cursor.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

namespace {

constexpr uint32_t kFormatOffset = 20;
constexpr uint32_t kChunkScanStart = 36;

}  // namespace

bool CWaveFileDecoder::Open(const std::string& name) {
    Close();
    if (!m_File.Load(name)) {
        Close();
        return false;
    }
    char tag[4];
    // Only the first four bytes are checked here. The data tag is looked for later, in _FindData.
    if (m_File.Read(tag, 1, 4) != 4 || std::memcmp(tag, "RIFF", 4) != 0) {
        KLOG_WARN("not a RIFF file: %s", platform::SjisToUtf8(name).c_str());
        Close();
        return false;
    }
    uint8_t raw[16];
    if (!m_File.Seek(kFormatOffset, 0) || m_File.Read(raw, 1, 16) != 16) {
        Close();
        return false;
    }
    platform::ByteCursor format(raw, sizeof(raw));
    format.U16(m_Format.formatTag);
    format.U16(m_Format.channels);
    format.U32(m_Format.samplesPerSec);
    format.U32(m_Format.avgBytesPerSec);
    format.U16(m_Format.blockAlign);
    format.U16(m_Format.bitsPerSample);
    m_Format.extraSize = 18;
    if (!_FindData()) {
        KLOG_WARN("no data: %s", platform::SjisToUtf8(name).c_str());
        Close();
        return false;
    }
    return true;
}

void CWaveFileDecoder::Close() {
    m_DataSize = 0;
    m_DataStart = 0;
    m_Format = {};
    m_File.Close();
}

bool CWaveFileDecoder::_FindData() {
    const uint32_t fileSize = m_File.GetSize();
    // A file no larger than the scan start has no room for a data group.
    if (fileSize <= kChunkScanStart || !m_File.Seek(kChunkScanStart, 0)) return false;
    // Once the data has been found, its stored start is reused, so the scan runs once per Open.
    // Close resets m_DataStart to 0.
    if (m_DataStart != 0) return m_File.Seek(int32_t(m_DataStart), 0);
    uint32_t remaining = fileSize - kChunkScanStart;
    // Compares each 4-byte block with "data", so the tag is found only on a 4-byte step from
    // offset 36. The scan stops when 4 or fewer bytes remain.
    while (remaining > 4) {
        char tag[4];
        if (m_File.Read(tag, 1, 4) != 4) return false;
        remaining -= 4;
        if (std::memcmp(tag, "data", 4) != 0) continue;
        uint8_t raw[4];
        uint32_t size = 0;
        if (m_File.Read(raw, 1, 4) != 4 || !platform::ByteCursor(raw, 4).U32(size)) return false;
        m_DataStart = m_File.Tell();
        // A size that runs past the end of the file is cut to what the file holds.
        m_DataSize = std::min(size, fileSize - m_DataStart);
        return true;
    }
    return false;
}

const platform::WaveFormat* CWaveFileDecoder::GetFormat() {
    // Format is reported only once a file is open and its data found, and length, Tell, Seek and
    // Read all depend on that.
    return m_File.IsOpen() && m_DataStart != 0 ? &m_Format : nullptr;
}

uint32_t CWaveFileDecoder::GetLength() {
    if (!GetFormat() || m_Format.avgBytesPerSec == 0) return 0;
    // The 64-bit product keeps bytes times 1000 from overflowing. For example, 176400 bytes at
    // 176400 bytes per second gives 1000 ms.
    return uint32_t(uint64_t(m_DataSize) * 1000 / m_Format.avgBytesPerSec);
}

uint32_t CWaveFileDecoder::Tell() {
    if (!GetFormat() || m_Format.avgBytesPerSec == 0) return 0;
    // The clamp makes a position still in the header read as 0 and a position past the data read
    // as the full length.
    const uint32_t position = std::clamp(m_File.Tell(), m_DataStart, _DataEnd());
    return uint32_t(uint64_t(position - m_DataStart) * 1000 / m_Format.avgBytesPerSec);
}

bool CWaveFileDecoder::Seek(uint32_t ms) {
    // _FindData also rewinds to the data start before the offset is applied.
    if (!GetFormat() || !_FindData()) return false;
    uint64_t offset = uint64_t(ms) * m_Format.avgBytesPerSec / 1000;
    // Land on a whole sample frame, and never past the end of the data.
    if (m_Format.blockAlign > 1) offset -= offset % m_Format.blockAlign;
    offset = std::min<uint64_t>(offset, m_DataSize);
    return m_File.Seek(int32_t(m_DataStart + offset), 0);
}

uint32_t CWaveFileDecoder::Read(void* buffer, uint32_t bytes, bool loop, bool& ended) {
    ended = false;
    if (!buffer || bytes == 0 || !GetFormat()) return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    uint32_t done = 0;
    for (;;) {
        const uint32_t position = std::clamp(m_File.Tell(), m_DataStart, _DataEnd());
        const uint32_t left = _DataEnd() - position;
        const uint32_t want = bytes - done;
        // When the remaining data covers the request, one read finishes it, though the file read
        // itself may still come back short.
        if (left >= want) return done + m_File.Read(out + done, 1, want);
        const uint32_t got = m_File.Read(out + done, 1, left);
        done += got;
        // Rewinds to the data start, so a looping pass goes on from the beginning. For example,
        // asking for 1000 bytes with 300 left reads 300, then 700 from the start.
        _FindData();
        // Without loop the data ended; an empty or unreadable body cannot loop either.
        if (!loop || got < left || m_DataSize == 0) {
            ended = true;
            return done;
        }
    }
}
