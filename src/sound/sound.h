// ISound, the interface every sound layer implements, and CSound, the outermost layer: the
// sound that game code holds, bound to the main window. Positions and lengths are in ms;
// volume, pan and frequency in the device's units (hundredths of a dB, -10000..10000, Hz).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/messages.h"

class IWaveDecoder;

class ISound {
public:
    [[nodiscard]] virtual bool Open(const std::string& name) = 0;
    virtual void Close() = 0;
    virtual bool Play(bool loop, uint32_t startMs) = 0;
    virtual bool Stop() = 0;
    virtual bool Pause() = 0;
    // Resumes where Pause stopped.
    virtual bool Replay() = 0;
    virtual bool Seek(uint32_t ms) = 0;
    virtual uint32_t Tell() = 0;
    virtual bool SetVolume(int32_t volume) = 0;
    virtual int32_t GetVolume() = 0;
    virtual bool SetPan(int32_t pan) = 0;
    virtual int32_t GetPan() = 0;
    virtual bool SetFrequency(uint32_t frequency) = 0;
    virtual int32_t GetFrequency() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsPaused() = 0;
    virtual bool IsLoop() = 0;
    virtual uint32_t GetLength() = 0;
    virtual std::string GetName() = 0;
    virtual ~ISound() = default;
    // Rebuilds a buffer that lost its memory; true when nothing was lost.
    virtual bool Restore() = 0;
};

// The kinds that own a device buffer (static and stream) open with a decoder already probed.
class IWaveSoundBuffer : public ISound {
public:
    [[nodiscard]] virtual bool OpenWithDecoder(const std::string& name, IWaveDecoder& decoder) = 0;
};

// A layer that owns the next one and forwards every operation to it, with 0 or false while it
// holds none. The layers differ only in how they open.
template <class Inner>
class CSoundForwarder : public ISound {
public:
    void Close() override { m_Inner.reset(); }
    bool Play(bool loop, uint32_t startMs) override {
        return m_Inner && m_Inner->Play(loop, startMs);
    }
    bool Stop() override { return m_Inner && m_Inner->Stop(); }
    bool Pause() override { return m_Inner && m_Inner->Pause(); }
    bool Replay() override { return m_Inner && m_Inner->Replay(); }
    bool Seek(uint32_t ms) override { return m_Inner && m_Inner->Seek(ms); }
    uint32_t Tell() override { return m_Inner ? m_Inner->Tell() : 0; }
    bool SetVolume(int32_t volume) override { return m_Inner && m_Inner->SetVolume(volume); }
    int32_t GetVolume() override { return m_Inner ? m_Inner->GetVolume() : 0; }
    bool SetPan(int32_t pan) override { return m_Inner && m_Inner->SetPan(pan); }
    int32_t GetPan() override { return m_Inner ? m_Inner->GetPan() : 0; }
    bool SetFrequency(uint32_t f) override { return m_Inner && m_Inner->SetFrequency(f); }
    int32_t GetFrequency() override { return m_Inner ? m_Inner->GetFrequency() : 0; }
    bool IsPlaying() override { return m_Inner && m_Inner->IsPlaying(); }
    bool IsPaused() override { return m_Inner && m_Inner->IsPaused(); }
    bool IsLoop() override { return m_Inner && m_Inner->IsLoop(); }
    uint32_t GetLength() override { return m_Inner ? m_Inner->GetLength() : 0; }
    std::string GetName() override { return m_Inner ? m_Inner->GetName() : std::string(); }
    bool Restore() override { return m_Inner && m_Inner->Restore(); }

    // True once a file was opened successfully.
    bool HasInner() const { return m_Inner != nullptr; }
    // The next layer (null while closed), for the test hooks of the buffer kinds.
    Inner* GetInner() const { return m_Inner.get(); }

protected:
    std::unique_ptr<Inner> m_Inner;
};

class CSound : public CSoundForwarder<ISound> {
public:
    explicit CSound(WindowHandle window) : m_Window(window) {}
    ~CSound() override { CSound::Close(); }

    // Replaces the inner sound with a new one for the window; nothing is kept on failure.
    [[nodiscard]] bool Open(const std::string& name) override;

private:
    WindowHandle m_Window;
};
