// A CSound that several threads may use: every operation holds the sound's lock. The volume
// and pan it was last set to stay with it and apply to every sound it opens later, so a
// setting made while nothing (or another file) was open is not lost.
#pragma once

#include "app/critical_section.h"
#include "sound/sound.h"

class CSoundSync : public CSound {
public:
    explicit CSoundSync(WindowHandle window) : CSound(window) {}

    [[nodiscard]] bool Open(const std::string& name) override;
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
    bool IsPaused() override;
    bool IsLoop() override;
    uint32_t GetLength() override;
    std::string GetName() override;
    bool Restore() override;

    // True while a file is open.
    bool IsOpen();

private:
    CCriticalSection m_SyncLock;
    int32_t m_Volume = 0;
    int32_t m_Pan = 0;
};
