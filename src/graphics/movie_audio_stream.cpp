/*
 * Streams a movie's sound into a looping device buffer and counts how many bytes of it have been
 * heard; GetPlayedMs turns that count into movie time. Open sizes the ring and the lead from the
 * track's format. Start and _Restart silence the ring, move the cursor to 0 and write the first
 * lead. Each Update measures how far the play cursor has moved, silences that stretch and tops the
 * lead up from the decoder through _Fill. m_Written and m_Played are byte totals since Start, and
 * m_WriteOffset and m_LastCursor are where those totals stand in the ring.
 */
#include "graphics/movie_audio_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/clock.h"
#include "platform/log.h"

namespace {

// Rounds down to whole blocks so a write never splits a sample frame. For example, 16-bit stereo
// at 44100 Hz is 176400 bytes per second with 4-byte blocks, so 300 ms gives 52920 bytes.
uint32_t BytesFor(const platform::WaveFormat& format, uint32_t ms) {
    const uint64_t bytes = uint64_t(format.avgBytesPerSec) * ms / 1000;
    return uint32_t(bytes - bytes % format.blockAlign);
}

}  // namespace

bool CMovieAudioStream::Open(platform::VideoDecoder& decoder) {
    Close();
    const platform::VideoInfo& info = decoder.GetInfo();
    platform::AudioDevice* device = platform::GetAudioDevice();
    if (!info.hasAudio || !device || !platform::IsPlayablePcm(info.audioFormat)) return false;
    m_Format = info.audioFormat;
    m_RingBytes = BytesFor(m_Format, kRingMs);
    m_LeadBytes = BytesFor(m_Format, kLeadMs);
    m_Buffer = device->CreateBuffer(m_Format, m_RingBytes, 0);
    if (!m_Buffer) {
        KLOG_WARN("no sound buffer for the movie; it plays silently");
        return false;
    }
    m_Decoder = &decoder;
    return true;
}

void CMovieAudioStream::Close() {
    m_Buffer.reset();
    m_Decoder = nullptr;
    m_Running = false;
    m_TrackEnded = false;
    m_Written = m_Played = 0;
}

bool CMovieAudioStream::Start(uint32_t ms) {
    if (!m_Buffer) return false;
    m_StartMs = ms;
    m_Written = m_Played = 0;
    m_TrackEnded = false;
    _Restart();
    return true;
}

void CMovieAudioStream::_Restart() {
    m_Buffer->Stop();
    // The whole ring is silenced before the cursor moves to 0, so no stale sound from before the
    // restart can play.
    _Write(0, nullptr, m_RingBytes);
    m_Buffer->SetCurrentPosition(0);
    m_WriteOffset = m_LastCursor = 0;
    _Fill();
    m_Buffer->Play(true);
    m_Running = true;
    m_LastTick = platform::GetClock().Now();
}

void CMovieAudioStream::Stop() {
    if (m_Buffer) m_Buffer->Stop();
    m_Running = false;
}

void CMovieAudioStream::Pause() {
    if (!m_Running) return;
    Update();
    m_Buffer->Stop();
    m_Running = false;
}

void CMovieAudioStream::Resume() {
    if (m_Running || !m_Buffer) return;
    m_LastTick = platform::GetClock().Now();
    m_Buffer->Play(true);
    m_Running = true;
}

void CMovieAudioStream::Update() {
    if (!m_Running) return;
    const uint32_t tick = platform::GetClock().Now();
    const uint32_t elapsed = tick - m_LastTick;
    m_LastTick = tick;
    uint32_t cursor = 0;
    m_Buffer->GetCurrentPosition(&cursor, nullptr);
    // The cursor's advance since the last update, taken modulo the ring size. With a 176400-byte
    // ring, a last cursor of 170000 and a cursor of 1000 give 7400.
    const uint32_t moved = (cursor + m_RingBytes - m_LastCursor) % m_RingBytes;
    // After a long gap, or when the cursor has passed the written data, the ring may have wrapped
    // and the advance can no longer be trusted. Everything written is then counted as heard and
    // the ring starts again.
    if (elapsed >= kStallMs || (!m_TrackEnded && m_Played + moved > m_Written)) {
        m_Played = m_Written;
        _Restart();
        return;
    }
    // What was heard becomes silence, so a late update never lets old sound be heard again.
    _Write(m_LastCursor, nullptr, moved);
    m_LastCursor = cursor;
    m_Played = std::min(m_Played + moved, m_Written);
    _Fill();
}

uint32_t CMovieAudioStream::GetPlayedMs() const {
    if (!m_Buffer) return m_StartMs;
    // m_Played is 64-bit, so multiplying by 1000 cannot overflow for any realistic track length.
    return m_StartMs + uint32_t(m_Played * 1000 / m_Format.avgBytesPerSec);
}

void CMovieAudioStream::_Fill() {
    if (m_TrackEnded || m_Written >= m_Played + m_LeadBytes) return;
    // The refill brings the written total up to the lead ahead of what was heard, rounded down to
    // whole blocks.
    uint32_t wanted = uint32_t(m_Played + m_LeadBytes - m_Written);
    wanted -= wanted % m_Format.blockAlign;
    if (wanted == 0) return;
    m_Chunk.resize(wanted);
    const uint32_t got = m_Decoder->ReadAudio(m_Chunk.data(), wanted);
    // A short read marks the end of the track; later _Fill calls then return at once.
    if (got < wanted) m_TrackEnded = true;
    _Write(m_WriteOffset, m_Chunk.data(), got);
    m_WriteOffset = (m_WriteOffset + got) % m_RingBytes;
    m_Written += got;
}

void CMovieAudioStream::_Write(uint32_t offset, const uint8_t* data, uint32_t bytes) {
    if (bytes == 0) return;
    void* part1 = nullptr;
    void* part2 = nullptr;
    uint32_t size1 = 0, size2 = 0;
    // If the lock fails, the write is skipped and nothing else changes.
    if (m_Buffer->Lock(offset, bytes, &part1, &size1, &part2, &size2) != platform::AudioResult::Ok)
        return;
    if (data) {
        std::memcpy(part1, data, size1);
        if (size2) std::memcpy(part2, data + size1, size2);
    } else {
        std::memset(part1, 0, size1);
        if (size2) std::memset(part2, 0, size2);
    }
    m_Buffer->Unlock(part1, size1, part2, size2);
}
