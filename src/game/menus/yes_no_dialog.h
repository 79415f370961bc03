// CYesNoDialog: a message picture with a yes and a no button that opens and closes through
// the sprite rule image, and reports the answer. A graphic object (a draw list of its
// parts): its owner adds it to a draw list, calls Show, waits until it has been answered,
// calls Close and reads the answer once it is hidden again.
#pragma once

#include <cstdint>

#include "game/menus/menu_button.h"
#include "graphics/draw_list.h"
#include "graphics/sprite.h"
#include "scene/button_group.h"

class CGame;

class CYesNoDialog : public CDrawList, private IMenuButtonHandler {
public:
    enum Type { kConfirm = 0, kQuit = 1, kOverwrite = 2, kButtonsOnly = 3 };
    enum Phase { kHidden = 0, kOpening = 1, kOpen = 2, kClosing = 3 };

    // The game gives the cursor, the decide input and the button sounds.
    explicit CYesNoDialog(CGame* game) : m_Game(game) {}
    ~CYesNoDialog() override;

    // Builds the dialog hidden; false (and reset) when a picture cannot be loaded.
    bool Open(int type);
    // Starts the opening or the closing; nothing when that already runs.
    void Show();
    void Close();
    // Empties everything: hidden, no pictures, no answer.
    void Reset();

    // Per frame: the mouse to the buttons, the opening or closing step, then the parts.
    void Update() override;

    bool IsAnswered() const { return m_Answered; }
    bool IsDeclined() const { return m_Declined; }
    int GetPhase() const { return m_Phase; }

private:
    void OnButtonReleased(int id) override;
    // The snapshot drawn during opening and closing: the message and the buttons' first
    // looks in one picture with an alpha plane.
    void _BuildSnapshot();
    void _StartPhase(Phase phase, int level);
    void _ShowParts(bool shown);
    void _StepPhase();

    CGame* m_Game;
    CButtonGroup m_Group;
    CSprite m_Message;
    CSprite m_Snapshot;
    CMenuButton m_Yes;
    CMenuButton m_No;
    bool m_Answered = false;
    bool m_Declined = false;
    int m_Phase = kHidden;
    int m_Level = 0;
};
