/*
 * Decodes Ogg Vorbis through libvorbisfile, whose reads and seeks the callbacks route to a CFile.
 * Open requires a seekable stream with channels and a rate, builds a 16-bit PCM format from it and
 * seeks to 0, which starts recording when the whole sound fits in kKeptPcmBytes. Read decodes into
 * the caller's buffer and records each piece; at the end of a recorded pass it switches to
 * Complete and serves later rounds from memory. A read that does not loop, a decode error, or a
 * seek beyond the first second drops the record.
 */
#include "sound/ogg_vorbis_decoder.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "platform/log.h"
#include "platform/text/encoding.h"

namespace {

// Consecutive damaged stretches one Read skips before it gives up on the stream.
constexpr int kMaxReadErrors = 8;

// Sizes that don't fit CFile's 32-bit arguments are refused; returning 0 reads as end of data to
// libvorbisfile.
size_t ReadCallback(void* ptr, size_t size, size_t count, void* source) {
    CFile* file = static_cast<CFile*>(source);
    if (!file || size > UINT32_MAX || count > UINT32_MAX) return 0;
    return file->Read(ptr, uint32_t(size), uint32_t(count));
}

int SeekCallback(void* source, ogg_int64_t offset, int whence) {
    CFile* file = static_cast<CFile*>(source);
    // Offsets outside int32 give -1. SEEK_SET and SEEK_CUR map to CFile origins 0 and 1, any other
    // whence to 2.
    if (!file || offset < INT32_MIN || offset > INT32_MAX) return -1;
    const int origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? 1 : 2;
    return file->Seek(int32_t(offset), origin) ? 0 : -1;
}

// Called by ov_clear; the CFile object itself stays owned by m_File.
int CloseCallback(void* source) {
    if (source) static_cast<CFile*>(source)->Close();
    return 0;
}

long TellCallback(void* source) {
    CFile* file = static_cast<CFile*>(source);
    return file ? long(file->Tell()) : -1;
}

const ov_callbacks kCallbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};

}  // namespace

COggVorbisDecoder::COggVorbisDecoder() = default;

COggVorbisDecoder::~COggVorbisDecoder() {
    Close();
}

bool COggVorbisDecoder::Open(const std::string& name) {
    Close();
    auto file = std::make_unique<CFile>();
    if (!file->Load(name)) return false;
    auto vorbis = std::make_unique<OggVorbis_File>();
    // On failure nothing is stored, so the decoder stays closed and the file and state are freed
    // on return.
    if (ov_open_callbacks(file.get(), vorbis.get(), nullptr, 0, kCallbacks) != 0) {
        KLOG_WARN("not an Ogg Vorbis stream: %s", platform::SjisToUtf8(name).c_str());
        return false;
    }
    // Stored before the checks below so that Close can ov_clear them when the stream proves
    // unusable.
    m_File = std::move(file);
    m_Vorbis = std::move(vorbis);
    const vorbis_info* info = ov_info(m_Vorbis.get(), -1);
    if (!ov_seekable(m_Vorbis.get()) || !info || info->channels <= 0 || info->rate <= 0) {
        KLOG_WARN("unusable stream: %s", platform::SjisToUtf8(name).c_str());
        Close();
        return false;
    }
    m_Format.formatTag = platform::kWaveFormatPcm;
    m_Format.channels = uint16_t(info->channels);
    m_Format.samplesPerSec = uint32_t(info->rate);
    m_Format.bitsPerSample = 16;
    // Two bytes per sample: stereo at 44100 Hz gives blockAlign 4 and avgBytesPerSec 176400.
    m_Format.blockAlign = uint16_t(2 * info->channels);
    m_Format.avgBytesPerSec = m_Format.blockAlign * m_Format.samplesPerSec;
    m_Format.extraSize = 0;
    // Estimated from the total time, it decides whether the sound is short enough to keep: 10 s of
    // 44.1 kHz stereo is 1764000 bytes, under the 2097152-byte bound.
    m_TotalBytes = uint64_t(GetLengthSeconds() * m_Format.avgBytesPerSec);
    // Besides rewinding, Seek(0) arms recording when m_TotalBytes fits the bound.
    Seek(0);
    return true;
}

void COggVorbisDecoder::Close() {
    if (m_Vorbis) ov_clear(m_Vorbis.get());
    m_Vorbis.reset();
    m_File.reset();
    m_Format = {};
    m_TotalBytes = 0;
    // With nothing open recording stays off, and the record's memory is given back.
    _RestartKeeping(false);
}

void COggVorbisDecoder::_RestartKeeping(bool fromStart) {
    m_Kept.clear();
    m_KeptPosition = 0;
    m_Keeping =
        fromStart && m_Vorbis && m_TotalBytes <= kKeptPcmBytes ? Keeping::Recording : Keeping::Off;
    // Only Off returns the memory; Recording keeps the capacity for the pass it starts.
    if (m_Keeping == Keeping::Off) m_Kept.shrink_to_fit();
}

void COggVorbisDecoder::_Record(const char* pcm, uint32_t bytes) {
    if (m_Keeping != Keeping::Recording) return;
    // A record that would outgrow the bound is dropped whole, and reads stream from the decoder
    // until the next seek into the first second.
    if (m_Kept.size() + bytes > kKeptPcmBytes) {
        _RestartKeeping(false);
        return;
    }
    // Reserved at the first looping read, not at opening: most sounds are played once.
    if (m_Kept.empty()) m_Kept.reserve(size_t(m_TotalBytes));
    m_Kept.insert(m_Kept.end(), pcm, pcm + bytes);
}

uint32_t COggVorbisDecoder::_ReadKept(char* out, uint32_t bytes, bool loop, bool& ended) {
    // With blockAlign 4, a request of 1001 bytes serves 1000.
    bytes -= bytes % m_Format.blockAlign;  // whole frames, as libvorbisfile hands them out
    uint32_t done = 0;
    while (done < bytes) {
        // At the end of the record a loop starts over at 0; without a loop, ended is set and the
        // bytes copied so far are returned.
        if (m_KeptPosition >= m_Kept.size()) {
            if (!loop) {
                ended = true;
                break;
            }
            m_KeptPosition = 0;
        }
        const size_t part = std::min<size_t>(bytes - done, m_Kept.size() - m_KeptPosition);
        std::memcpy(out + done, m_Kept.data() + m_KeptPosition, part);
        m_KeptPosition += part;
        done += uint32_t(part);
    }
    return done;
}

double COggVorbisDecoder::GetLengthSeconds() {
    if (!m_Vorbis) return 0.0;
    const double total = ov_time_total(m_Vorbis.get(), -1);
    return total > 0.0 ? total : 0.0;
}

uint32_t COggVorbisDecoder::GetLength() {
    return uint32_t(GetLengthSeconds() * 1000.0);
}

const platform::WaveFormat* COggVorbisDecoder::GetFormat() {
    return m_Vorbis ? &m_Format : nullptr;
}

uint32_t COggVorbisDecoder::Tell() {
    if (!m_Vorbis) return 0;
    // In Complete the position is a byte offset in the record: 352800 bytes at 176400 bytes/s is
    // 2000 ms.
    if (m_Keeping == Keeping::Complete)
        return uint32_t(uint64_t(m_KeptPosition) * 1000 / m_Format.avgBytesPerSec);
    const double now = ov_time_tell(m_Vorbis.get());
    return now > 0.0 ? uint32_t(now * 1000.0) : 0;
}

bool COggVorbisDecoder::Seek(uint32_t ms) {
    if (!m_Vorbis) return false;
    if (m_Keeping == Keeping::Complete) {
        // ms is cut to whole seconds, so 2500 ms goes to byte 352800 of 44.1 kHz stereo; a target
        // past the record fails and the position stays.
        const uint64_t target = uint64_t(ms / 1000) * m_Format.avgBytesPerSec;
        if (target > m_Kept.size()) return false;
        m_KeptPosition = size_t(target);
        return true;
    }
    // Only a successful seek with ms below 1000 reaches second 0 and restarts recording; any other
    // target, or a failed seek, stops it.
    const bool sought = ov_time_seek(m_Vorbis.get(), double(ms / 1000)) == 0;
    _RestartKeeping(sought && ms < 1000);
    return sought;
}

uint32_t COggVorbisDecoder::Read(void* buffer, uint32_t bytes, bool loop, bool& ended) {
    ended = false;
    if (!m_Vorbis || !buffer || bytes == 0) return 0;
    if (!loop && m_Keeping == Keeping::Recording) _RestartKeeping(false);  // played once only
    char* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    int errors = 0;
    bool wrappedEmpty = false;  // a wrap that delivered nothing: the stream holds no audio
    while (done < bytes) {
        if (m_Keeping == Keeping::Complete) {
            done += _ReadKept(out + done, bytes - done, loop, ended);
            break;
        }
        int section = 0;
        // libvorbisfile hands out whole frames only; a smaller rest stays for the caller.
        uint32_t room = std::min<uint32_t>(bytes - done, INT_MAX);
        room -= room % m_Format.blockAlign;
        if (room == 0) break;
        const int want = int(room);
        // Asks for little-endian (0), 16-bit (2), signed (1) samples.
        const long r = ov_read(m_Vorbis.get(), out + done, want, 0, 2, 1, &section);
        if (r > 0) {
            _Record(out + done, uint32_t(r));
            done += uint32_t(r);
            errors = 0;
            wrappedEmpty = false;
            continue;
        }
        if (r < 0) {
            // A hole or a damaged page: skip it, but give up on a stream that stays broken.
            _RestartKeeping(false);  // the record would no longer match the stream
            // errors counts failures in a row, reset by each successful read; the eighth in a row
            // ends the read.
            if (++errors < kMaxReadErrors) continue;
            KLOG_WARN("damaged stream (error %ld), stopping", r);
            ended = true;
            break;
        }
        // The end: a whole pass from the start is kept from now on.
        if (m_Keeping == Keeping::Recording && !m_Kept.empty()) {
            m_Keeping = Keeping::Complete;
            // Set to the end so that the Seek(0) below, which in Complete only rewinds the record,
            // starts the next round at byte 0.
            m_KeptPosition = m_Kept.size();
        }
        // A second end with no audio in between stops the loop, so an empty stream cannot spin
        // here.
        if (!loop || wrappedEmpty || !Seek(0)) {
            ended = true;
            break;
        }
        wrappedEmpty = true;
    }
    return done;
}
