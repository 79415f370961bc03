// The keyboard, sampled once per frame into one of two buffers, so that a key can be asked
// whether it is held, went down this frame or went up this frame. Cleared while the window
// is inactive, so keys pressed in another program never fire here.
#pragma once

#include <array>
#include <cstdint>

#include "app/input_lock.h"

class CWindow;

class CKeyboardState {
public:
    // Reads from the calling thread's application window.
    CKeyboardState();
    virtual ~CKeyboardState() = default;

    bool Update();
    bool IsDown(uint32_t virtualKey) const;
    bool IsPressed(uint32_t virtualKey) const;
    bool IsReleased(uint32_t virtualKey) const;
    void LockMs(uint32_t milliseconds) { m_Lock.LockMs(milliseconds); }
    void LockFrames(uint32_t frames) { m_Lock.LockFrames(frames); }
    bool IsLocked() const { return m_Lock.IsLocked(); }
    bool IsValid() const { return true; }

private:
    using Buffer = std::array<uint8_t, 260>;

    void _Clear();
    // The key's down bit in a buffer; the mouse-button keys follow the swap setting.
    bool _IsSet(const Buffer& buffer, uint32_t virtualKey) const;
    const Buffer& _Current() const { return m_Buffers[m_Current]; }
    const Buffer& _Previous() const { return m_Buffers[1 - m_Current]; }

    CWindow* m_Window = nullptr;
    int m_Current = 0;
    std::array<Buffer, 2> m_Buffers{};
    CInputLock m_Lock;
};
