/*
 * Holds a whole sound in one platform buffer. Opening sizes the buffer from the decoder's length,
 * decodes everything into it and pads any shortfall with silence. Positions in ms map to byte
 * offsets through avgBytesPerSec. When the buffer is lost, Restore decodes the file again by name
 * and puts back the position, volume, pan, frequency (as the options allow), loop and play or
 * pause state. Play and IsPlaying each try this once themselves.
 */
#include "sound/wave_sound_ds_static.h"

#include <cstring>

#include "platform/log.h"
#include "platform/text/encoding.h"
#include "sound/sound_buffer_options.h"
#include "sound/wave_source.h"

namespace {

// Fills one locked part from the decoder; what the decoder cannot deliver stays silent.
void FillFromDecoder(IWaveDecoder& decoder, void* part, uint32_t size, uint8_t silence) {
    if (!part || size == 0) return;
    bool ended = false;
    // Reads without loop, so whatever the decoder cannot deliver at the end of its data is left to
    // the silence fill below.
    const uint32_t got = decoder.Read(part, size, false, ended);
    std::memset(static_cast<uint8_t*>(part) + got, silence, size - got);
}

}  // namespace

// Opens its own source and then takes the same path as a caller that supplies a decoder.
bool CWaveSoundDSStatic::Open(const std::string& name) {
    Close();
    CWaveSource source;
    return source.Open(name) && OpenWithDecoder(name, source);
}

bool CWaveSoundDSStatic::OpenWithDecoder(const std::string& name, IWaveDecoder& decoder) {
    Close();
    const platform::WaveFormat* found = decoder.GetFormat();
    if (!found) return false;
    const platform::WaveFormat format = *found;
    // Gives the size in bytes: from the length in seconds for Ogg Vorbis, otherwise ms times bytes
    // per second divided by 1000. For example, 1500 ms at 176400 bytes per second gives 264600.
    const uint64_t size = decoder.GetKind() == kWaveDecoderOggVorbis
                              ? uint64_t(decoder.GetLengthSeconds() * format.avgBytesPerSec)
                              : uint64_t(decoder.GetLength()) * format.avgBytesPerSec / 1000;
    // Empty sounds, and sounds larger than the platform's buffer limit, are refused.
    if (size == 0 || size > platform::kAudioBufferMaxBytes) return false;
    auto buffer = std::make_unique<CDirectSoundBuffer>(m_Device);
    if (!buffer->Create(format, uint32_t(size))) return false;
    void *part1, *part2;
    uint32_t size1, size2;
    if (buffer->Lock(0, uint32_t(size), &part1, &size1, &part2, &size2) != kSoundOk) return false;
    // Decoding starts from the beginning of the sound, wherever the decoder was left.
    decoder.Seek(0);
    FillFromDecoder(decoder, part1, size1, platform::SilenceByte(format));
    FillFromDecoder(decoder, part2, size2, platform::SilenceByte(format));
    buffer->Unlock(part1, size1, part2, size2);
    // Members change only once the buffer is filled. Any earlier failure leaves the object as the
    // Close at the start left it.
    m_Buffer = std::move(buffer);
    m_Name = name;
    m_Length = decoder.GetLength();
    m_BytesPerSecond = format.avgBytesPerSec;
    m_Loop = false;
    m_Paused = false;
    Seek(0);
    return true;
}

void CWaveSoundDSStatic::Close() {
    m_Buffer.reset();
    m_Name.clear();
    m_Length = 0;
    m_BytesPerSecond = 0;
    m_Loop = false;
    m_Paused = false;
}

// Retries once after a lost buffer is restored. m_Buffer is checked again because a failed reopen
// inside Restore leaves it empty.
bool CWaveSoundDSStatic::_PlayBuffer() {
    if (!m_Buffer) return false;
    int result = m_Buffer->Play(m_Loop);
    if (result == kSoundLost && Restore() && m_Buffer) result = m_Buffer->Play(m_Loop);
    return result == kSoundOk;
}

bool CWaveSoundDSStatic::Play(bool loop, uint32_t startMs) {
    if (!m_Buffer) return false;
    m_Paused = false;
    // A playing buffer is stopped before it is moved to the new start and played again.
    if (IsPlaying()) m_Buffer->Stop();
    Seek(startMs);
    m_Loop = loop;
    return _PlayBuffer();
}

// Rewinds only when the sound was playing. A paused sound keeps its position but loses its paused
// flag, so Replay then refuses.
bool CWaveSoundDSStatic::Stop() {
    m_Paused = false;
    if (!IsPlaying()) return true;
    const bool stopped = m_Buffer->Stop();
    Seek(0);
    return stopped;
}

// Pausing is a buffer stop without a rewind. A second Pause returns true without touching the
// buffer.
bool CWaveSoundDSStatic::Pause() {
    if (!m_Buffer) return false;
    if (m_Paused) return true;
    m_Paused = true;
    return m_Buffer->Stop();
}

// Resumes only after a Pause, from where the buffer stopped and with the loop flag of the last
// Play.
bool CWaveSoundDSStatic::Replay() {
    if (!m_Paused) return false;
    m_Paused = false;
    return _PlayBuffer();
}

bool CWaveSoundDSStatic::Seek(uint32_t ms) {
    if (!m_Buffer) return false;
    // Converts ms to bytes. For example, 500 ms at 44100 bytes per second gives an offset of
    // 22050.
    return m_Buffer->SetCurrentPosition(uint32_t(uint64_t(ms) * m_BytesPerSecond / 1000));
}

uint32_t CWaveSoundDSStatic::Tell() {
    uint32_t play = 0;
    if (!m_Buffer || m_BytesPerSecond == 0 || !m_Buffer->GetCurrentPosition(&play, nullptr))
        return 0;
    // Turns the play cursor back into ms, the reverse of Seek.
    return uint32_t(uint64_t(play) * 1000 / m_BytesPerSecond);
}

bool CWaveSoundDSStatic::SetVolume(int32_t volume) {
    return m_Buffer && m_Buffer->SetVolume(volume);
}

int32_t CWaveSoundDSStatic::GetVolume() {
    int32_t volume = 0;
    // Reports 0 when there is no buffer or the read fails.
    return m_Buffer && m_Buffer->GetVolume(volume) ? volume : 0;
}

bool CWaveSoundDSStatic::SetPan(int32_t pan) {
    return m_Buffer && m_Buffer->SetPan(pan);
}

int32_t CWaveSoundDSStatic::GetPan() {
    int32_t pan = 0;
    return m_Buffer && m_Buffer->GetPan(pan) ? pan : 0;
}

bool CWaveSoundDSStatic::SetFrequency(uint32_t frequency) {
    return m_Buffer && m_Buffer->SetFrequency(frequency);
}

int32_t CWaveSoundDSStatic::GetFrequency() {
    uint32_t frequency = 0;
    return m_Buffer && m_Buffer->GetFrequency(frequency) ? int32_t(frequency) : 0;
}

bool CWaveSoundDSStatic::IsPlaying() {
    if (!m_Buffer) return false;
    uint32_t status = 0;
    // A lost buffer is restored once and then asked for its status again.
    if (m_Buffer->GetStatus(status) == kSoundLost) {
        if (!Restore() || !m_Buffer) return false;
        m_Buffer->GetStatus(status);
    }
    return IsPlayingStatus(status);
}

bool CWaveSoundDSStatic::Restore() {
    if (!m_Buffer) return false;
    uint32_t status = 0;
    // Nothing is needed unless the buffer is lost, and a buffer that is not lost counts as
    // restored.
    if (m_Buffer->GetStatus(status) != kSoundLost) return true;
    m_Buffer->Restore();
    // The memory is gone: decode the whole sound again and put everything back as it was.
    const CSoundBufferOptions& options = CSoundBufferOptions::Get();
    const std::string name = m_Name;
    // Everything is read before Open, because Open closes and replaces the buffer and resets these
    // flags.
    const int32_t volume = GetVolume();
    const int32_t pan = options.IsPanControl() ? GetPan() : 0;
    const int32_t frequency = options.IsFrequencyControl() ? GetFrequency() : 0;
    const uint32_t position = Tell();
    const bool paused = m_Paused;
    const bool loop = m_Loop;
    // The play state comes from the status after the platform restore call.
    m_Buffer->GetStatus(status);
    const bool playing = IsPlayingStatus(status);
    // Uses the copied name, because Close clears m_Name.
    if (!Open(name)) {
        KLOG_WARN("cannot decode again: %s", platform::SjisToUtf8(name).c_str());
        return false;
    }
    Seek(position);
    SetVolume(volume);
    if (options.IsPanControl()) SetPan(pan);
    if (options.IsFrequencyControl()) SetFrequency(uint32_t(frequency));
    m_Loop = loop;
    // A sound that was playing starts again from the saved position. Otherwise the saved paused
    // flag is put back so that Replay can resume it.
    if (playing) return m_Buffer->Play(m_Loop) == kSoundOk;
    m_Paused = paused;
    return true;
}

// Marks the buffer lost, so the next status check in Play, IsPlaying or Restore takes the restore
// path.
void CWaveSoundDSStatic::MarkLost() {
    if (m_Buffer) m_Buffer->MarkLost();
}
