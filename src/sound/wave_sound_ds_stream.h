// A long sound played through a three-second ring buffer that a playback thread keeps filled
// about two seconds ahead of the write cursor, decoding piece by piece. Every operation and
// every step of the thread that touches the ring or the decoder holds the stream's lock;
// nothing ever waits for the thread while holding it.
#pragma once

#include <memory>
#include <string>

#include "app/critical_section.h"
#include "app/thread.h"
#include "sound/direct_sound_buffer.h"
#include "sound/sound.h"
#include "sound/wave_source.h"

class CDirectSound;

class CWaveSoundDSStream : public IWaveSoundBuffer, private CThread {
public:
    // The playback thread's attempts at (re)starting the ring before it gives up.
    static constexpr int kMaxAttempts = 5;
    // The thread sleeps until the ring next needs data (or its end is heard), but never less
    // than the poll time and never more than the longest sleep, so a raised frequency cannot
    // play the two seconds ahead away before it looks again.
    static constexpr uint32_t kFillPollMs = 50;
    static constexpr uint32_t kDrainPollMs = 10;
    static constexpr uint32_t kLongestSleepMs = 500;

    explicit CWaveSoundDSStream(CDirectSound* device) : m_Device(device) {}
    ~CWaveSoundDSStream() override;

    [[nodiscard]] bool Open(const std::string& name) override;
    // Opens its own decoder on the same file when the probe has a format.
    [[nodiscard]] bool OpenWithDecoder(const std::string& name, IWaveDecoder& decoder) override;
    void Close() override;
    bool Play(bool loop, uint32_t startMs) override;
    bool Stop() override;
    bool Pause() override;
    bool Replay() override;
    bool Seek(uint32_t ms) override;
    uint32_t Tell() override;
    bool SetVolume(int32_t volume) override;
    int32_t GetVolume() override;
    bool SetPan(int32_t pan) override;
    int32_t GetPan() override;
    bool SetFrequency(uint32_t frequency) override;
    int32_t GetFrequency() override;
    bool IsPlaying() override;
    // True from Pause until Play, Replay or Stop.
    bool IsPaused() override;
    bool IsLoop() override;
    uint32_t GetLength() override;
    std::string GetName() override;
    bool Restore() override;

    // Test hook: the device takes the ring's memory away.
    void MarkLost();

private:
    struct Ring {
        uint32_t size = 0;    // R: three seconds
        uint32_t lead = 0;    // L: two seconds
        uint32_t refill = 0;  // one and a half seconds
    };
    static bool _RingOf(const platform::WaveFormat& format, Ring& ring);
    // How long the ring takes to play the bytes at its current frequency (lock held).
    uint32_t _PlayMs(uint32_t bytes);

    void Run() override;
    // One run of the thread from a cleared ring; false when it must be tried again.
    enum class RunResult { Done, Retry };
    RunResult _RunOnce();
    RunResult _Drain(const Ring& ring, uint32_t next);

    // Both called without the lock held; false when the thread cannot be started.
    bool _StartThread();
    void _StopThread();

    bool _HasRing() const { return m_Device && m_Ring && m_Ring->IsCreated(); }
    bool _CreateRing(const platform::WaveFormat& format);
    // Replaces a lost ring with a new one at the position being heard (lock held).
    bool _RebuildRing();
    // The thread's restore: rebuild and mark the start pending (lock held).
    bool _RestoreBuffer();
    // Rewinds everything after a stop or the natural end (lock held).
    void _ResetPositions();
    int _WriteBuffer(uint32_t offset, uint32_t bytes, uint32_t& written);
    int _WriteBufferZero(uint32_t offset, uint32_t bytes);
    bool _IsRingLost();

    CDirectSound* m_Device;
    std::unique_ptr<CDirectSoundBuffer> m_Ring;
    std::string m_Name;
    CWaveSource m_Source;
    bool m_Loop = false;
    bool m_Paused = false;
    bool m_StartPending = false;
    uint32_t m_EndOffset = 0;
    uint32_t m_PausedPosition = 0;
    CCriticalSection m_Lock;
};
