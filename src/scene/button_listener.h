// IButtonListener: what a button tells its owner (a scene, a dialog, a button group) when
// the mouse changes its state. The calls come from the button's own state changes, so a
// listener may change the button again or take it out of a group from inside them.
#pragma once

class CButton;

class IButtonListener {
public:
    virtual ~IButtonListener() = default;
    virtual void OnPressed(CButton* button) = 0;
    virtual void OnReleased(CButton* button) = 0;
    virtual void OnHovered(CButton* button) = 0;
};
