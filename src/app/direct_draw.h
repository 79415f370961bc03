// The DirectDraw object of a window, as this platform has it: no device exists, so a
// CDirectDraw is the record that a window is in "DirectDraw mode". It owns the window's
// exclusive (full-screen) cooperative level and switches the display mode through the host,
// and it keeps the DirectDraw surfaces made for the window so that they are all released
// when it goes. CDirectDrawManager keeps at most one per window.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/critical_section.h"
#include "platform/messages.h"

// Cooperative levels (the bits the engine passes).
constexpr uint32_t DDSCL_FULLSCREEN = 0x0001;
constexpr uint32_t DDSCL_NORMAL = 0x0008;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x0010;
constexpr uint32_t DDSCL_MULTITHREADED = 0x0400;

// A surface that belongs to a CDirectDraw and is released with it.
class IDirectDrawChild {
public:
    // The DirectDraw object is going: release everything and forget it.
    virtual void OnDirectDrawDestroyed() = 0;
    virtual ~IDirectDrawChild() = default;
};

class CDirectDraw {
public:
    explicit CDirectDraw(WindowHandle window) : m_HWnd(window) {}
    // Leaves an exclusive display mode and releases every surface of this object.
    ~CDirectDraw();
    CDirectDraw(const CDirectDraw&) = delete;
    CDirectDraw& operator=(const CDirectDraw&) = delete;

    // Exclusive while the flags hold DDSCL_FULLSCREEN.
    bool SetCooperativeLevel(uint32_t flags);
    // Full screen at the depth (the window's client size is the resolution); only in the
    // exclusive level. The refresh rate is the display's own.
    bool SetDisplayMode(int32_t width, int32_t height, int bitsPerPixel, int refresh);
    bool RestoreDisplayMode();
    bool IsExclusive() const { return m_Exclusive; }
    WindowHandle GetHWnd() const { return m_HWnd; }

    void AddChild(IDirectDrawChild* child);
    void RemoveChild(IDirectDrawChild* child);

private:
    WindowHandle m_HWnd;
    bool m_Exclusive = false;
    CCriticalSection m_Lock;  // guards m_Children
    std::vector<IDirectDrawChild*> m_Children;
};

class CDirectDrawManager {
public:
    static CDirectDrawManager& Get();

    // False when the window already has one, or for no window.
    bool Create(WindowHandle window);
    CDirectDraw* Find(WindowHandle window);
    void Destroy(WindowHandle window);

private:
    CDirectDrawManager() = default;

    CCriticalSection m_Lock;
    std::map<WindowHandle, std::unique_ptr<CDirectDraw>> m_Objects;
};
