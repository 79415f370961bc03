/*
 * Streams a long sound through a ring buffer whose size and fill marks _RingOf derives from the
 * decoder's format. Play and Replay move the decoder to the start position and start the playback
 * thread. In the thread, _RunOnce silences the ring, writes the lead, starts the ring looping and
 * tops it up whenever the decoded bytes ahead of the write cursor fall to the refill mark; _Drain
 * then pads with silence until the play cursor passes m_EndOffset. m_StartPending covers the time
 * between a start request and the ring really playing. A lost ring is rebuilt at the heard
 * position, by Restore for callers or _RestoreBuffer for the thread, and Run retries a bounded
 * number of times.
 */
#include "sound/wave_sound_ds_stream.h"

#include <algorithm>
#include <cstring>

#include "app/critical_lock.h"
#include "platform/log.h"
#include "platform/text/encoding.h"
#include "sound/sound_buffer_options.h"

CWaveSoundDSStream::~CWaveSoundDSStream() {
    Close();
}

// Three seconds of bytes, cut down to whole blocks, with lead at two thirds of it and refill at
// half. For 16-bit stereo at 44100 Hz: 176400 × 3 = 529200 bytes (already a multiple of 4), lead
// 352800, refill 176400 + 88200 = 264600. A size outside the platform's buffer bounds fails, and
// so does every caller that needs a ring.
bool CWaveSoundDSStream::_RingOf(const platform::WaveFormat& format, Ring& ring) {
    uint64_t size = uint64_t(format.avgBytesPerSec) * 3;
    if (format.blockAlign > 1) size -= size % format.blockAlign;
    if (size < platform::kAudioBufferMinBytes || size > platform::kAudioBufferMaxBytes)
        return false;
    ring.size = uint32_t(size);
    ring.lead = ring.size * 2 / 3;
    ring.refill = ring.size / 3 + ring.size / 6;
    return true;
}

// Scales the format's byte rate by the ring's frequency against the format's sample rate, and
// falls back to the format's rate when the ring reports none. Example: a 44100 Hz format at 176400
// bytes per second played at frequency 88200 runs at 352800 bytes per second, so 88200 bytes take
// 250 ms. It returns 0 without a format or rate, and the callers' clamps then decide the sleep.
uint32_t CWaveSoundDSStream::_PlayMs(uint32_t bytes) {
    const platform::WaveFormat* format = m_Source.GetFormat();
    uint32_t frequency = 0;
    if (!format || format->samplesPerSec == 0 || !m_Ring->GetFrequency(frequency) || frequency == 0)
        frequency = format ? format->samplesPerSec : 0;
    const uint64_t bytesPerSecond =
        format && format->samplesPerSec
            ? uint64_t(format->avgBytesPerSec) * frequency / format->samplesPerSec
            : 0;
    if (bytesPerSecond == 0) return 0;
    return uint32_t(std::min<uint64_t>(uint64_t(bytes) * 1000 / bytesPerSecond, UINT32_MAX));
}

// m_Ring is replaced only on success; on failure any previous ring is kept.
bool CWaveSoundDSStream::_CreateRing(const platform::WaveFormat& format) {
    Ring ring;
    auto buffer = std::make_unique<CDirectSoundBuffer>(m_Device);
    if (!_RingOf(format, ring) || !buffer->Create(format, ring.size)) return false;
    m_Ring = std::move(buffer);
    return true;
}

// Close runs first and outside the lock, because it stops the thread. The source must yield a
// format before a ring sized from it can be made.
bool CWaveSoundDSStream::Open(const std::string& name) {
    Close();
    CCriticalLock lock(m_Lock);
    if (!m_Source.Open(name) || !m_Source.GetFormat()) return false;
    if (!_CreateRing(*m_Source.GetFormat())) {
        KLOG_WARN("ring buffer not created: %s", platform::SjisToUtf8(name).c_str());
        m_Ring.reset();
        return false;
    }
    m_Name = name;
    m_Loop = false;
    m_Paused = false;
    m_StartPending = false;
    m_EndOffset = 0;
    m_PausedPosition = 0;
    m_Source.Seek(0);
    return true;
}

// Only the probe's format is checked; the stream then opens its own decoder by name, so the
// probe's read position plays no part.
bool CWaveSoundDSStream::OpenWithDecoder(const std::string& name, IWaveDecoder& decoder) {
    return decoder.GetFormat() && Open(name);
}

// The stop request is made under the lock, but CThread::Stop runs with the lock released, because
// each step of the thread takes the same lock.
void CWaveSoundDSStream::_StopThread() {
    {
        CCriticalLock lock(m_Lock);
        RequestStop();
    }
    CThread::Stop();
}

// Clearing m_StartPending on failure keeps IsPlaying from reporting a start that will never
// happen.
bool CWaveSoundDSStream::_StartThread() {
    if (Start()) {
        SetPriority(kPriorityHighest);
        return true;
    }
    CCriticalLock lock(m_Lock);
    m_StartPending = false;
    return false;
}

void CWaveSoundDSStream::Close() {
    if (IsPlaying()) Stop();
    _StopThread();
    CCriticalLock lock(m_Lock);
    m_Ring.reset();
    m_Name.clear();
    m_Loop = false;
    m_Paused = false;
    m_StartPending = false;
    m_EndOffset = 0;
    m_PausedPosition = 0;
}

void CWaveSoundDSStream::_ResetPositions() {
    m_Paused = false;
    m_StartPending = false;
    m_EndOffset = 0;
    m_PausedPosition = 0;
    m_Source.Seek(0);
    if (m_Ring) m_Ring->SetCurrentPosition(0);
}

// m_StartPending is set before the thread starts, so IsPlaying reports true while the thread is
// still silencing and filling the ring. The decoder carries the start position; the ring restarts
// at offset 0.
bool CWaveSoundDSStream::Play(bool loop, uint32_t startMs) {
    {
        CCriticalLock lock(m_Lock);
        if (!_HasRing()) return false;
    }
    if (IsPlaying()) Stop();
    {
        CCriticalLock lock(m_Lock);
        // Set only after the Stop above, which clears m_Loop and rewinds the decoder.
        m_Loop = loop;
        m_Paused = false;
        m_EndOffset = 0;
        m_PausedPosition = 0;
        m_StartPending = true;
        m_Source.Seek(startMs);
        m_Ring->SetCurrentPosition(0);
    }
    if (_StartThread()) return true;
    KLOG_ERROR("サウンド再生スレッド作成失敗");
    return false;
}

// Returns whether the ring itself stopped; the thread is stopped and the positions rewound either
// way.
bool CWaveSoundDSStream::Stop() {
    bool stopped;
    {
        CCriticalLock lock(m_Lock);
        stopped = _HasRing() && m_Ring->Stop();
    }
    _StopThread();
    CCriticalLock lock(m_Lock);
    m_Loop = false;
    _ResetPositions();
    return stopped;
}

bool CWaveSoundDSStream::Pause() {
    bool stopped;
    {
        CCriticalLock lock(m_Lock);
        // A second Pause keeps the first one's position.
        if (m_Paused) return _HasRing();
        stopped = _HasRing() && m_Ring->Stop();
    }
    _StopThread();
    CCriticalLock lock(m_Lock);
    // Tell runs while m_Paused is still false, so it reads the ring's play cursor. _ResetPositions
    // then zeroes m_PausedPosition, hence the save before it and the restore after it.
    const uint32_t position = Tell();
    _ResetPositions();
    m_PausedPosition = position;
    // If the ring would not stop, the stream is left unpaused.
    m_Paused = stopped;
    return stopped;
}

// Resumes at m_PausedPosition. Without a pause that position is 0, so the sound restarts from the
// beginning.
bool CWaveSoundDSStream::Replay() {
    {
        CCriticalLock lock(m_Lock);
        if (!_HasRing()) return false;
    }
    if (IsPlaying()) Stop();
    {
        CCriticalLock lock(m_Lock);
        const uint32_t position = m_PausedPosition;
        m_Paused = false;
        m_EndOffset = 0;
        m_StartPending = true;
        m_Source.Seek(position);
        m_PausedPosition = 0;
        m_Ring->SetCurrentPosition(0);
    }
    if (_StartThread()) return true;
    KLOG_ERROR("cannot start the playback thread");
    return false;
}

// Moves only the decoder; bytes already written to the ring still play before the new position is
// heard.
bool CWaveSoundDSStream::Seek(uint32_t ms) {
    IsPlaying();  // rebuilds a lost ring first
    CCriticalLock lock(m_Lock);
    return m_Source.Seek(ms);
}

uint32_t CWaveSoundDSStream::Tell() {
    CCriticalLock lock(m_Lock);
    // Paused, the positions are rewound: the answer is where Replay will resume.
    if (m_Paused) return m_PausedPosition;
    const platform::WaveFormat* format = m_Source.GetFormat();
    Ring ring;
    uint32_t play = 0;
    if (!_HasRing() || !format || !_RingOf(*format, ring) ||
        !m_Ring->GetCurrentPosition(&play, nullptr))
        return 0;
    // unplayed is the decoded data between the play cursor and m_EndOffset, going round the ring
    // when the end lies behind the cursor. Example with a 529200-byte ring at 176400 bytes per
    // second: play 400000 and end 100000 give 229200 bytes, or 1299 ms, so a decoder at 5000 ms
    // reports 3701.
    const uint32_t unplayed =
        m_EndOffset >= play ? m_EndOffset - play : m_EndOffset + ring.size - play;
    int64_t position =
        int64_t(m_Source.Tell()) - int64_t(uint64_t(unplayed) * 1000 / format->avgBytesPerSec);
    // Behind the start: a looping sound that wrapped round.
    if (position < 0) position += m_Source.GetLength();
    return position < 0 ? 0 : uint32_t(position);
}

// Each setter and getter works on the ring under the lock; without a ring, setters fail and
// getters report 0.
bool CWaveSoundDSStream::SetVolume(int32_t volume) {
    CCriticalLock lock(m_Lock);
    return _HasRing() && m_Ring->SetVolume(volume);
}

int32_t CWaveSoundDSStream::GetVolume() {
    CCriticalLock lock(m_Lock);
    int32_t volume = 0;
    return _HasRing() && m_Ring->GetVolume(volume) ? volume : 0;
}

bool CWaveSoundDSStream::SetPan(int32_t pan) {
    CCriticalLock lock(m_Lock);
    return _HasRing() && m_Ring->SetPan(pan);
}

int32_t CWaveSoundDSStream::GetPan() {
    CCriticalLock lock(m_Lock);
    int32_t pan = 0;
    return _HasRing() && m_Ring->GetPan(pan) ? pan : 0;
}

bool CWaveSoundDSStream::SetFrequency(uint32_t frequency) {
    CCriticalLock lock(m_Lock);
    return _HasRing() && m_Ring->SetFrequency(frequency);
}

int32_t CWaveSoundDSStream::GetFrequency() {
    CCriticalLock lock(m_Lock);
    uint32_t frequency = 0;
    return _HasRing() && m_Ring->GetFrequency(frequency) ? int32_t(frequency) : 0;
}

bool CWaveSoundDSStream::IsPlaying() {
    int result;
    uint32_t status = 0;
    {
        CCriticalLock lock(m_Lock);
        if (!_HasRing()) return false;
        result = m_Ring->GetStatus(status);
    }
    // The restore waits for the thread, so it runs with the lock released.
    if (result == kSoundLost && !Restore()) return false;
    CCriticalLock lock(m_Lock);
    // Restore may have replaced or dropped the ring, so it is checked and queried again.
    if (!_HasRing()) return false;
    result = m_Ring->GetStatus(status);
    // m_StartPending counts as playing, from Play or a restore until the thread has the ring
    // running.
    return (result == kSoundOk && IsPlayingStatus(status)) || m_StartPending;
}

bool CWaveSoundDSStream::IsPaused() {
    CCriticalLock lock(m_Lock);
    return m_Paused;
}

bool CWaveSoundDSStream::IsLoop() {
    CCriticalLock lock(m_Lock);
    return m_Loop;
}

// Reports 0 without a ring, even when the decoder is open.
uint32_t CWaveSoundDSStream::GetLength() {
    CCriticalLock lock(m_Lock);
    return _HasRing() ? m_Source.GetLength() : 0;
}

std::string CWaveSoundDSStream::GetName() {
    CCriticalLock lock(m_Lock);
    return m_Name;
}

bool CWaveSoundDSStream::_IsRingLost() {
    uint32_t status = 0;
    return m_Ring->GetStatus(status) == kSoundLost;
}

// Volume is read from the old ring, and pan and frequency only when the options enable those
// controls. The old ring's cursor is read through Tell before _CreateRing replaces the ring. The
// decoder is then moved back to that position and m_EndOffset zeroed, so the next run refills from
// there. On failure the old ring stays.
bool CWaveSoundDSStream::_RebuildRing() {
    const platform::WaveFormat format = *m_Source.GetFormat();
    const CSoundBufferOptions& options = CSoundBufferOptions::Get();
    int32_t volume = 0, pan = 0;
    uint32_t frequency = 0;
    m_Ring->GetVolume(volume);
    if (options.IsPanControl()) m_Ring->GetPan(pan);
    if (options.IsFrequencyControl()) m_Ring->GetFrequency(frequency);
    const uint32_t position = Tell();  // the position being heard
    if (!_CreateRing(format)) {
        KLOG_WARN("new ring buffer not created");
        return false;
    }
    m_Source.Seek(position);
    m_Ring->SetCurrentPosition(0);
    m_Ring->SetVolume(volume);
    if (options.IsPanControl()) m_Ring->SetPan(pan);
    if (options.IsFrequencyControl()) m_Ring->SetFrequency(frequency);
    m_EndOffset = 0;
    return true;
}

// Runs on the playback thread, which takes the lock again here, so it does not stop the thread.
// m_StartPending keeps IsPlaying true until the retried run plays the new ring.
bool CWaveSoundDSStream::_RestoreBuffer() {
    CCriticalLock lock(m_Lock);
    if (!_HasRing() || !m_Source.GetFormat()) return false;
    if (!_IsRingLost()) return true;
    m_Ring->Stop();
    if (!_RebuildRing()) return false;
    m_StartPending = true;
    return true;
}

bool CWaveSoundDSStream::Restore() {
    CCriticalLock lock(m_Lock);
    if (!_HasRing() || !m_Source.GetFormat()) return false;
    if (!_IsRingLost()) return true;
    if (m_Lock.GetCount() > 1) {
        // The caller holds the lock: waiting for the thread here could block both. The next
        // call made without the lock restores.
        KLOG_WARN("called with the stream locked; deferred");
        return false;
    }
    // Whether the ring was playing, or about to, decides whether the thread is started again after
    // the rebuild.
    uint32_t status = 0;
    m_Ring->GetStatus(status);
    const bool playing = IsPlayingStatus(status) || m_StartPending;
    if (playing) m_Ring->Stop();
    RequestStop();
    // The lock is released while the thread is stopped, because the thread's steps take it.
    lock.Leave();
    CThread::Stop();
    lock.Enter();
    // Another call may have closed the stream while the lock was released.
    if (!_HasRing() || !m_Source.GetFormat()) return false;
    if (!_RebuildRing()) return false;
    m_StartPending = false;
    if (!playing) return true;
    // Set before the lock is released, so IsPlaying stays true until the new thread plays the
    // ring; _StartThread must be called without the lock.
    m_StartPending = true;
    lock.Leave();
    if (_StartThread()) return true;
    KLOG_ERROR("cannot start the playback thread");
    return false;
}

void CWaveSoundDSStream::MarkLost() {
    CCriticalLock lock(m_Lock);
    if (m_Ring) m_Ring->MarkLost();
}

// Fills the range with the format's silence byte; Lock hands the range back in two parts when it
// runs past the ring's end. Returns 0 on success or for zero bytes, and -1 without a ring or when
// Lock fails.
int CWaveSoundDSStream::_WriteBufferZero(uint32_t offset, uint32_t bytes) {
    if (!_HasRing() || bytes == 0) return _HasRing() ? 0 : -1;
    void *part1, *part2;
    uint32_t size1, size2;
    if (m_Ring->Lock(offset, bytes, &part1, &size1, &part2, &size2) != kSoundOk) return -1;
    const uint8_t silence = platform::SilenceByte(*m_Source.GetFormat());
    std::memset(part1, silence, size1);
    if (part2) std::memset(part2, silence, size2);
    m_Ring->Unlock(part1, size1, part2, size2);
    return 0;
}

// Decodes into each part of the locked range; once the decoder reports its end, the rest of that
// part and the whole second part are silence. written counts only decoded bytes, which callers use
// for m_EndOffset. Returns 1 when a sound that does not loop has ended, 0 otherwise, and -1
// without a ring or when Lock fails.
int CWaveSoundDSStream::_WriteBuffer(uint32_t offset, uint32_t bytes, uint32_t& written) {
    written = 0;
    if (!_HasRing()) return -1;
    if (bytes == 0) return 0;
    void* parts[2];
    uint32_t sizes[2];
    if (m_Ring->Lock(offset, bytes, &parts[0], &sizes[0], &parts[1], &sizes[1]) != kSoundOk)
        return -1;
    const uint8_t silence = platform::SilenceByte(*m_Source.GetFormat());
    bool ended = false;
    for (int i = 0; i < 2; ++i) {
        if (!parts[i] || sizes[i] == 0) continue;
        uint32_t got = 0;
        if (!ended) {
            got = m_Source.Read(parts[i], sizes[i], m_Loop, ended);
            written += got;
        }
        std::memset(static_cast<uint8_t*>(parts[i]) + got, silence, sizes[i] - got);
    }
    m_Ring->Unlock(parts[0], sizes[0], parts[1], sizes[1]);
    return ended && !m_Loop ? 1 : 0;
}

// Each Retry follows a rebuilt ring; after kMaxAttempts runs (5) the thread gives up and clears
// m_StartPending.
void CWaveSoundDSStream::Run() {
    for (int attempt = 1;; ++attempt) {
        if (_RunOnce() == RunResult::Done) return;
        if (attempt >= kMaxAttempts) {
            KLOG_WARN("ring buffer lost %d times, giving up", attempt);
            CCriticalLock lock(m_Lock);
            m_StartPending = false;
            return;
        }
    }
}

CWaveSoundDSStream::RunResult CWaveSoundDSStream::_RunOnce() {
    CCriticalLock lock(m_Lock);
    const platform::WaveFormat* format = m_Source.GetFormat();
    Ring ring;
    // A stop request made before the thread got here also ends the run.
    if (!_HasRing() || !format || !_RingOf(*format, ring) || !IsRunning()) {
        m_StartPending = false;
        return RunResult::Done;
    }
    // Start from silence, with two seconds decoded ahead of the write cursor.
    _WriteBufferZero(0, ring.size);
    uint32_t write = 0;
    m_Ring->GetCurrentPosition(nullptr, &write);
    uint32_t written = 0;
    int rc = _WriteBuffer(write, ring.lead, written);
    // next is where the next write goes, lead bytes past the write cursor. m_EndOffset marks only
    // the decoded part, which is shorter when the sound has ended.
    uint32_t next = (write + ring.lead) % ring.size;
    m_EndOffset = (write + written) % ring.size;
    auto restore = [&] {
        if (_RestoreBuffer()) return RunResult::Retry;
        m_StartPending = false;
        return RunResult::Done;
    };
    if (rc == -1) return restore();
    // The whole rest of the sound fitted in the first write, so the fill loop is skipped and only
    // the drain remains.
    const bool endedEarly = rc == 1;

    // The lock is dropped between steps so that a Stop or Pause waiting for it can make its
    // request.
    lock.Leave();
    if (!IsRunning()) return RunResult::Done;
    lock.Enter();
    // The ring plays looping while the thread keeps writing ahead of its play cursor.
    if (m_Ring->Play(true) != kSoundOk) return restore();
    m_StartPending = false;
    lock.Leave();
    if (!IsRunning()) return RunResult::Done;

    if (!endedEarly) {
        for (;;) {
            lock.Enter();
            // A lost ring stops moving, so the next write might never come: check each round.
            if (_IsRingLost()) return restore();
            m_Ring->GetCurrentPosition(nullptr, &write);
            // lead is the count of decoded bytes still ahead of the write cursor. Example with the
            // 44100 Hz stereo ring: a lead of 200000 is under the 264600 refill mark, so 152800
            // bytes are written to bring it back to 352800.
            const uint32_t lead = (next + ring.size - write) % ring.size;
            uint32_t ahead = lead;
            if (lead <= ring.refill) {
                const uint32_t bytes = ring.lead - lead;
                rc = _WriteBuffer(next, bytes, written);
                m_EndOffset = (next + written) % ring.size;
                next = (next + bytes) % ring.size;
                ahead = ring.lead;
                if (rc == -1) return restore();
                if (rc == 1) break;
            }
            // Sleeps until ahead would fall to the refill mark: 352800 − 264600 = 88200 bytes,
            // which is 500 ms at the format's rate and 250 ms at twice the frequency, clamped to
            // 50–500 ms.
            const uint32_t sleep = std::clamp(_PlayMs(ahead - std::min(ahead, ring.refill)),
                                              kFillPollMs, kLongestSleepMs);
            lock.Leave();
            Sleep(sleep);
            if (!IsRunning()) return RunResult::Done;
        }
        // The break above leaves the lock held; the early-end path has already released it.
        lock.Leave();
    }
    return _Drain(ring, next);
}

CWaveSoundDSStream::RunResult CWaveSoundDSStream::_Drain(const Ring& ring, uint32_t next) {
    CCriticalLock lock(m_Lock);
    // end is the first byte after the decoded data; the loop waits for the play cursor to pass it.
    const uint32_t end = m_EndOffset;
    uint32_t play = 0, write = 0;
    m_Ring->GetCurrentPosition(&play, nullptr);
    // The end lies behind the play cursor: the cursor must wrap before it can pass it.
    bool wrapPending = end <= play;
    lock.Leave();
    if (!IsRunning()) return RunResult::Done;
    for (;;) {
        lock.Enter();
        if (_IsRingLost()) {
            // Rebuilt at the position being heard; the new run drains what is left.
            lock.Leave();
            if (_RestoreBuffer()) return RunResult::Retry;
            lock.Enter();
            m_StartPending = false;
            return RunResult::Done;
        }
        const uint32_t previous = play;
        m_Ring->GetCurrentPosition(&play, &write);
        const uint32_t lead = (next + ring.size - write) % ring.size;
        uint32_t ahead = lead;
        if (lead <= ring.refill) {
            // Silence follows the data.
            _WriteBufferZero(next, ring.lead - lead);
            next = (next + ring.lead - lead) % ring.size;
            ahead = ring.lead;
        }
        // A wrap shows as the play cursor moving backwards between two reads.
        const bool wrapped = play < previous;
        if (wrapPending && wrapped) {
            wrapPending = false;
            lock.Leave();
            // Loops back without sleeping, now waiting for the cursor to pass end.
            continue;
        }
        // Once no wrap is pending, either passing end or wrapping again puts the cursor beyond the
        // data.
        if (!wrapPending && (end < play || wrapped)) {
            // The last byte has been heard.
            m_Ring->Stop();
            m_Loop = false;
            _ResetPositions();
            return RunResult::Done;
        }
        // Wake just after the end is heard, unless the ring needs its silence first.
        const uint32_t toEnd = wrapPending ? ring.size - play + end : end - std::min(end, play);
        // Example with the 529200-byte ring: with a wrap pending, play 500000 and end 10000 give
        // 39200 bytes, or 222 ms at 176400 bytes per second. The thread therefore wakes after 223
        // ms unless the silence refill is due first, clamped to 10–500 ms.
        const uint32_t sleep =
            std::clamp(std::min(_PlayMs(toEnd) + 1, _PlayMs(ahead - std::min(ahead, ring.refill))),
                       kDrainPollMs, kLongestSleepMs);
        lock.Leave();
        Sleep(sleep);
        if (!IsRunning()) return RunResult::Done;
    }
}
