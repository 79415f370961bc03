/*
 * Owns the window's back buffer and copies rectangles of it to a window through the host. m_Lock
 * guards construction, copies, restore and destruction against each other. The constructor and
 * Restore both go through _CreateBackBuffer, which sizes the buffer to the client area and starts
 * it black and wholly dirty. Every copy first checks that the buffer exists and that its depth
 * class matches the desktop's. It then locks the pixels and passes one FrameView with all the
 * rectangles to a single host Present. Draw, DrawAll, Present and PresentAll all funnel into
 * DrawRects.
 */
#include "graphics/screen.h"

#include "app/critical_lock.h"
#include "graphics/surface_lock.h"
#include "graphics/surface_registry.h"
#include "platform/host.h"
#include "platform/log.h"

namespace {
// 15 and 16 bpp count as one class, so a 15-bit desktop with a 16-bit buffer is not a mismatch;
// other depths compare as they are.
int DepthClass(int bpp) {
    return bpp == 15 ? 16 : bpp;
}
}  // namespace

CScreen::CScreen(WindowHandle window) : m_HWnd(window) {
    CCriticalLock lock(m_Lock);
    _CreateBackBuffer();
}

CScreen::~CScreen() {
    CCriticalLock lock(m_Lock);
    m_BackBuffer.Release();
}

bool CScreen::_CreateBackBuffer() {
    m_BackBuffer.Release();
    const SIZE client = platform::GetHost().GetClientSize(m_HWnd);
    m_BackBuffer.SetPreferDirectDraw(false);
    m_BackBuffer.SetOwner(m_HWnd);
    if (!m_BackBuffer.Create(client.cx, client.cy, 0, true)) {
        KLOG_ERROR("cannot create the back buffer (%dx%d)", client.cx, client.cy);
        return false;
    }
    m_BackBuffer.SetColorKeyEnable(false);
    m_BackBuffer.SetAlphaEnable(false);
    // Install the whole-buffer bounds now, and start from a black frame that is all dirty
    // (new pixel memory is not cleared).
    m_BackBuffer.GetDirtyList().Clear();
    m_BackBuffer.Fill(0);
    return true;
}

int CScreen::DrawRects(WindowHandle target, const RECT* rects, size_t count) {
    CCriticalLock lock(m_Lock);
    if (!m_BackBuffer.IsCreated()) return kFailed;
    platform::Host& host = platform::GetHost();
    if (DepthClass(host.GetDesktopBitsPerPixel()) != DepthClass(m_BackBuffer.GetBpp()))
        return kDepthMismatch;
    // The depth check comes before this shortcut, so even a frame with nothing to copy reports a
    // mismatch.
    if (count == 0) return kDone;
    CSurfaceLock pixels(&m_BackBuffer);
    if (!pixels) return kFailed;
    platform::FrameView frame;
    frame.pixels = m_BackBuffer.GetBits();
    m_BackBuffer.GetSize(frame.width, frame.height);
    frame.pitch = m_BackBuffer.GetPitch();
    frame.bitsPerPixel = m_BackBuffer.GetBpp();
    return host.Present(target, frame, rects, count) ? kDone : kFailed;
}

int CScreen::Draw(WindowHandle target, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const RECT rect{left, top, right, bottom};
    // An empty rectangle copies nothing (the host would take it for the whole frame).
    return DrawRects(target, &rect, rect.IsEmpty() ? 0 : 1);
}

int CScreen::DrawAll(WindowHandle target) {
    const SIZE size = m_BackBuffer.GetSize();
    return Draw(target, 0, 0, size.cx, size.cy);
}

int CScreen::Present(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return Draw(m_HWnd, left, top, right, bottom);
}

int CScreen::PresentAll() {
    return DrawAll(m_HWnd);
}

bool CScreen::Restore() {
    CCriticalLock lock(m_Lock);
    // The back buffer is released before the managed surfaces are restored, and rebuilt after them
    // at the client size and desktop depth current at that moment.
    m_BackBuffer.Release();
    // Surfaces created without an owner window (the default) belong to this window too.
    CSurfaceRegistry::Get().RestoreAll(m_HWnd);
    if (m_HWnd) CSurfaceRegistry::Get().RestoreAll(nullptr);
    return _CreateBackBuffer();
}
