// CAutoButton: a push button that releases itself. Once it has been drawn pressed and its
// release delay (in frames) has run out, it goes back to hover or normal by itself and
// tells the listener it was released, so a click shows as a short flash.
#pragma once

#include "scene/button.h"

class CAutoButton : public CButton {
public:
    // The pending release first, then CButton's Update.
    void Update() override;
    // Also records that the pressed look has been drawn.
    void Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    // Both record whether the button has just become pressed, which starts the release
    // countdown; any other change cancels a pending release. SetStateNotify goes through
    // SetStateNow.
    void SetStateNow(int state) override;
    void SetState(int state) override;
    void SetReleaseDelay(int frames) { m_ReleaseDelay = frames; }

private:
    void _RecordPress(bool wasPressed);

    bool m_PendingRelease = false;
    bool m_ShownPressed = false;
    int m_Countdown = 0;
    int m_ReleaseDelay = 0;
};
