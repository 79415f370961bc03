// CWindowFrame: the frame of the message window with its row of seven buttons (menu, voice
// replay, auto, skip, backlog forward and back, hide window) and their captions. The play
// scene feeds it the mouse once per frame and acts on the button that was pressed.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "graphics/group_object.h"
#include "graphics/sprite.h"
#include "scene/button_group.h"
#include "scene/button_listener.h"

class CButton;

class CWindowFrame : public CGroupObject, private IButtonListener {
public:
    enum Button {
        kMenu = 0,
        kVoiceReplay = 1,
        kAuto = 2,
        kSkip = 3,
        kPageForward = 4,
        kPageBack = 5,
        kHideWindow = 6,
        kButtonCount = 7,
    };
    static constexpr int kCaptionCount = 6;

    CWindowFrame();
    ~CWindowFrame() override;
    // Loads the frame, the captions and the buttons; everything starts hidden.
    void Init();

    void Show();
    // Frame and buttons transparent; a button held down is let go.
    void Hide();
    bool IsShown() const { return m_Shown; }
    // The point lies on one of the buttons (a click there is not "continue").
    bool HitTest(int32_t x, int32_t y) const;
    // Passes the cursor to the buttons while the frame is shown and shows the caption of the
    // button under it. Returns the button pressed in this call, or -1.
    int HandleMouse(int32_t x, int32_t y, bool down);
    // The button the cursor came onto since the last call, once, or -1.
    int TakeNewHover();
    // What a button does, in words (Shift-JIS), for reading aloud.
    static std::string GetLabel(int button);

    // What the buttons show: the backlog page buttons, the voice replay and the two modes.
    void SetButtonStates(bool olderEntry, bool viewing, bool voice, bool autoMode, bool skipMode);
    // Toggle buttons: selected or not.
    bool IsSelected(Button button) const;

private:
    void OnPressed(CButton* button) override;
    void OnReleased(CButton*) override {}
    void OnHovered(CButton*) override {}
    void _Enable(Button button, bool enabled);
    void _Select(Button button, bool selected);

    bool m_Shown = false;
    CSprite m_Frame;
    std::array<CSprite, kCaptionCount> m_Captions;
    std::array<std::unique_ptr<CButton>, kButtonCount> m_Buttons;
    CButtonGroup m_ButtonGroup;
    int m_Pressed = -1;
    int m_Hovered = -1;
    bool m_HoverTaken = true;
};
