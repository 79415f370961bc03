// The desktop host: a real SDL2 window the player may resize. The frame reaches the screen
// through an SdlOutput (the GPU's renderer, or the window's own surface where there is no
// GPU), fitted to the window by the host's scale mode with the frame's aspect kept
// (letterboxed). Full screen is SDL's desktop full screen; its colour depth is emulated: the
// desktop reports the chosen depth, so the game's back buffer takes it, and presentation
// converts. Mouse positions are mapped back to client pixels. Alt+Enter and F11 ask the game
// for full screen / window (the system commands the maximise and restore buttons send).
#pragma once

#include <memory>
#include <vector>

#include "platform/host_base.h"
#include "platform/sdl/sdl_presentation.h"

namespace platform {

struct SdlHostOptions {
    int scale = 1;  // window size = client size x scale
    SdlPresentation presentation = SdlPresentation::Auto;
};

class SdlHost final : public HostBase {
public:
    explicit SdlHost(const SdlHostOptions& options = {});
    ~SdlHost() override;

    // Connects to the display; false when there is none (SDL's invisible drivers count only
    // when SDL_VIDEODRIVER names them). Creating a window does this too.
    bool OpenDisplay();

    // Renders the window as it appears and reads it back: 0x00RRGGBB words of the whole
    // window (letterbox included), rows top-down. False without a window or on failure.
    bool CaptureWindow(WindowHandle window, std::vector<uint32_t>& pixels, SIZE& size);

    // The real pointer, also outside the window, in the main window's client pixels.
    bool GetCursorPos(POINT& point) override;
    bool BringToTop(WindowHandle window) override;
    void PumpMessages() override;
    bool CanWaitForInput() override { return true; }
    bool WaitForInput(uint32_t milliseconds) override;
    bool Present(WindowHandle window, const FrameView& frame, const RECT* rects,
                 size_t count) override;

private:
    struct SdlWindow;

    std::unique_ptr<HostWindow> _NewWindow() override;
    bool _OnCreated(HostWindow& window) override;
    void _PollEvents() override;
    bool _ContentsMirror(HostWindow& window, PixelMirror& mirror) override;
    void _OnContentsChanged(HostWindow& window, const RECT& rect, bool mirrored) override;
    void _OnFrameShown(HostWindow& window) override;
    bool _ApplyFullScreen(HostWindow& window, int bitsPerPixel) override;
    void _ApplyShow(HostWindow& window, ShowCommand command) override;
    void _ApplyTitle(HostWindow& window) override;
    void _ApplyGeometry(HostWindow& window) override;
    void _ApplyCursorVisible(bool visible) override;
    void _WarpCursor(HostWindow& window, POINT client) override;
    void _ApplyImeOpen(HostWindow& window, bool open) override;
    void _ApplyCompositionWindow(HostWindow& window, const POINT* position) override;
    void _ApplyCandidateWindow(HostWindow& window, const RECT* caret) override;
    // A composition from SDL: UTF-8 text and the caret in characters.
    void _EditingEvent(const char* utf8Text, int32_t caretCharacters);
    POINT _ClientOrigin(HostWindow& window) override;
    SIZE _DesktopSize() override;
    int _ShowMessageBox(HostWindow* owner, std::string_view sjisText, std::string_view sjisCaption,
                        uint32_t type) override;

    bool _InitVideo();
    SdlWindow* _FromId(uint32_t windowId);
    void _Render(SdlWindow& window);
    // Brings every window with something newly presented to the screen.
    void _RenderPending();
    void _HandleWindowEvent(SdlWindow& window, uint8_t event);
    // Takes the window's size after the player or the desktop changed it.
    void _TrackOutputSize(SdlWindow& window);

    SdlHostOptions m_Options;
    bool m_VideoReady = false;
    bool m_VideoFailed = false;
    bool m_FramePresented = false;  // the game has presented a frame
};

}  // namespace platform
