// The game's kind of window: maximising enters full screen at the desktop's depth,
// restoring leaves it, minimising from full screen leaves it and remembers the mode so
// that maximise or restore brings it back; in full screen a caption strip drops down when
// the cursor touches the top edge. The background is erased to black once, after creation.
#pragma once

#include "app/window.h"

class CScreenWindow : public CWindow {
public:
    CScreenWindow() = default;
    ~CScreenWindow() override;

    [[nodiscard]] bool Create(const CWindowParams& params) override;
    void Destroy() override;
    // Also true in full screen while the caption strip is shown.
    bool IsActive() override;
    LRESULT WindowProc(WindowHandle window, uint32_t message, WPARAM wParam,
                       LPARAM lParam) override;
    bool SetDisplayMode(int mode) override;

    bool IsCaptionStripShown() const { return m_StripShown; }

private:
    // Built-in handling; a non-zero answer ends processing.
    LRESULT _HandleSysCommand(WindowHandle window, uint32_t command);
    void _OnMouseMove(LPARAM lParam);
    void _ShowStrip(bool show);
    // Un-minimises when needed and goes full screen at the given depth.
    void _EnterFullScreen(int mode);

    bool m_MinimizedFromFullScreen = false;
    int m_SavedMode = 0;
    bool m_StripShown = false;
    bool m_EraseOnce = false;
    int32_t m_StripHeight = 0;
};
