/*
 * Update counts the release delay down once per frame, and the release comes only after both the
 * count has run out and Draw has marked the pressed look as drawn. Both state setters note whether
 * the button was pressed before the change, so _RecordPress can arm or cancel the countdown
 * afterwards.
 */
#include "scene/button_auto.h"

void CAutoButton::Update() {
    if (m_Countdown > 0) --m_Countdown;
    if (m_Countdown <= 0 && m_PendingRelease) {
        if (m_ShownPressed) {
            m_PendingRelease = false;
            const POINT cursor = _GetLastCursor();
            SetStateNotify(HitTest(cursor.x, cursor.y) ? kHover : kNormal);
        } else {
            // Not drawn yet: ask for it, so the click is seen before it goes.
            Invalidate();
        }
    }
    CButton::Update();
}

void CAutoButton::Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    CButton::Draw(target, left, top, right, bottom);
    m_ShownPressed = true;
}

void CAutoButton::SetStateNow(int state) {
    if (!_CheckState(state, __PRETTY_FUNCTION__)) return;
    const bool wasPressed = IsPressedState();
    CButton::SetStateNow(state);
    _RecordPress(wasPressed);
}

void CAutoButton::SetState(int state) {
    if (!_CheckState(state, __PRETTY_FUNCTION__)) return;
    const bool wasPressed = IsPressedState();
    CButton::SetState(state);
    _RecordPress(wasPressed);
}

void CAutoButton::_RecordPress(bool wasPressed) {
    // Only a change from not pressed to pressed arms the countdown; pressed again while pressed
    // cancels it. With a delay of 3, Update takes the count 3, 2, 1, 0, and the release happens on
    // the third Update.
    if (!wasPressed && IsPressedState()) {
        m_PendingRelease = true;
        m_ShownPressed = false;
        m_Countdown = m_ReleaseDelay;
    } else {
        m_PendingRelease = false;
        m_Countdown = 0;
    }
}
