// CChoiceScene: sub-scene 2, the options of a flow's Choice over the stage. The rows of a
// highlight list follow the mouse; a click on one picks it: the pick goes into L(60) and the
// choice history, and the flow goes on. The wheel pages the backlog, cancel acts as the
// scene-script runner's does. In a replay only the options picked before are offered.
#pragma once

#include <array>

#include "game/menus/highlight_list.h"
#include "game/play/play_sub_scenes.h"
#include "game/play/text_label.h"

// The rows of the options: the choice panel's highlight pictures, or plain stand-ins of a
// row's size when they are missing, so that a choice can always be picked.
class CChoiceRows : public CHighlightList {
protected:
    void _MakeHighlights() override;
};

class CChoiceScene : public CPlaySubScene {
public:
    static constexpr int kMaxOptions = 5;

    explicit CChoiceScene(CPlayScene& play);

    void Init() override;
    int Move() override;

    CChoiceRows& GetRows() { return m_Rows; }
    bool IsHidden() const { return m_Hidden; }

private:
    void _SetHidden(bool hidden);
    void _Pick(int option);

    int m_Count = 0;
    int m_Hovered = -1;  // the option under the cursor, told to the game when it changes
    bool m_Hidden = false;
    bool m_Picked = false;
    CSprite m_Panel;
    std::array<CTextLabel, kMaxOptions> m_Options;
    CChoiceRows m_Rows;
};
