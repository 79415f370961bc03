// CToggleButton: each click flips it between unselected (normal / hover) and selected
// (states 2 / 3). A click is the decide button going down over it: holding the button
// down flips it once, not once per frame.
#pragma once

#include "scene/button.h"

class CToggleButton : public CButton {
protected:
    void _HandleMouse(int32_t x, int32_t y, bool down) override;

private:
    bool m_WasDown = false;
};
