// A DirectDraw off-screen surface as this platform has it: plain memory in one of the
// engine's depths (video memory does not exist here, so every surface is a system-memory
// one), belonging to the window's CDirectDraw and released when that goes. Locking keeps
// DirectDraw's rule of one lock at a time. The movie player decodes into one of these.
#pragma once

#include <cstdint>

#include "app/direct_draw.h"
#include "graphics/surface.h"

class CDirectDrawSurface : public IDirectDrawChild {
public:
    // The surface will belong to this DirectDraw object (not owned).
    explicit CDirectDrawSurface(CDirectDraw* directDraw) : m_DirectDraw(directDraw) {}
    ~CDirectDrawSurface() override;
    CDirectDrawSurface(const CDirectDrawSurface&) = delete;
    CDirectDrawSurface& operator=(const CDirectDrawSurface&) = delete;

    // bpp 0: the desktop's depth. False without a DirectDraw object or for a bad size.
    bool Create(int32_t width, int32_t height, int bpp);
    // Frees the memory and leaves the DirectDraw object's list.
    void Release();
    void OnDirectDrawDestroyed() override;
    bool IsCreated() const { return m_Pixels.IsCreated(); }
    SIZE GetSize() const { return m_Pixels.GetSize(); }
    int GetBpp() const { return m_Pixels.GetBpp(); }

    // Refused while locked.
    bool Lock();
    bool Unlock();
    // Valid while locked: null and 0 otherwise.
    uint8_t* GetBits();
    int32_t GetPitch() const;

    // The pixels as an engine surface: the source the game copies frames from.
    CSurface& GetSurface() { return m_Pixels; }

private:
    CDirectDraw* m_DirectDraw;
    CSurface m_Pixels;
    bool m_Locked = false;
};
