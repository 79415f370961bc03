// A short sound held whole in one device buffer: decoded once when opened, then played,
// paused and positioned by the buffer alone. Used from the thread that owns it.
#pragma once

#include <memory>
#include <string>

#include "sound/direct_sound_buffer.h"
#include "sound/sound.h"

class CDirectSound;

class CWaveSoundDSStatic : public IWaveSoundBuffer {
public:
    explicit CWaveSoundDSStatic(CDirectSound* device) : m_Device(device) {}
    ~CWaveSoundDSStatic() override { Close(); }

    [[nodiscard]] bool Open(const std::string& name) override;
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
    bool IsPaused() override { return m_Paused; }
    bool IsLoop() override { return m_Loop; }
    uint32_t GetLength() override { return m_Length; }
    std::string GetName() override { return m_Name; }
    bool Restore() override;

    // Test hook: the device takes the buffer's memory away.
    void MarkLost();

private:
    // Plays the buffer; a lost buffer is restored and played once more.
    bool _PlayBuffer();

    CDirectSound* m_Device;
    std::unique_ptr<CDirectSoundBuffer> m_Buffer;
    std::string m_Name;
    uint32_t m_Length = 0;
    uint32_t m_BytesPerSecond = 0;
    bool m_Loop = false;
    bool m_Paused = false;
};
