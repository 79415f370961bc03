#include "scene/button_toggle.h"

void CToggleButton::_HandleMouse(int32_t x, int32_t y, bool down) {
    // Only the frame the decide button goes down counts, even while the button ignores
    // the mouse, so a press held through a busy spell does not flip it later.
    const bool click = down && !m_WasDown;
    m_WasDown = down;
    if (!_TakeCursor(x, y)) return;
    const int state = GetState();
    if (HitTest(x, y)) {
        if (click) {
            _ChangeTo(IsPressedState() ? kHover : kSelectedHover);
        } else if (state == kNormal) {
            _ChangeTo(kHover);
        } else if (state == kSelected) {
            _ChangeTo(kSelectedHover);
        }
    } else if (state == kHover) {
        _ChangeTo(kNormal);
    } else if (state == kSelectedHover) {
        _ChangeTo(kSelected);
    }
}
