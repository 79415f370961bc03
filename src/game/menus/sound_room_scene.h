// Scene 13, the sound room (CSoundViewScene): the music the story has played so far, one
// button per heard entry of "cfg\soundview.txt", played on the game's first music channel
// with play, pause, stop, next and previous, a time display and a music volume knob.
// A track that ends is followed by the next heard one.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/menus/menu_pictures.h"
#include "game/menus/menu_scene.h"
#include "graphics/box_object.h"
#include "graphics/sprite.h"
#include "scene/button_group.h"

class CSoundViewScene : public CMenuScene {
public:
    static constexpr int kControlCount = 7;

    struct SEntry {
        bool unlocked = false;
        std::string sound;
        std::string title;
        std::unique_ptr<CButton> button;  // heard entries only
    };

    using CMenuScene::CMenuScene;
    // The music fades out.
    ~CSoundViewScene() override;

    void Init() override;
    int Move() override;

    const std::vector<SEntry>& GetEntries() const { return m_Entries; }
    int GetSelected() const { return m_Selected; }
    bool IsPlaying() const { return m_Playing; }
    bool IsPaused() const { return m_Paused; }

private:
    void OnButtonPressed(int id) override;
    void OnButtonReleased(int id) override;

    // Reads the list file into the entries; heard ones get their button.
    void _ReadScript();
    void _MakeBackground();
    void _MakeControls();
    void _Select(int entry);
    // The next (step 1) or previous (-1) heard entry after the selected one, wrapping.
    int _Neighbour(int step) const;
    void _Play();
    void _Stop();
    void _ShowTime(uint32_t seconds);
    void _DragKnob();
    void _SetControlShown(int control, bool shown);
    bool _IsUnderCursor(CButton& button) const;

    std::vector<SEntry> m_Entries;
    int m_Selected = -1;
    bool m_Playing = false;
    bool m_Paused = false;
    int64_t m_ShownSecond = -1;
    CButtonGroup m_Group;
    CBoxObject m_Black;
    CSurface m_Tint;
    CSprite m_Panel;
    CSprite m_Heading;
    CSprite m_TimeLabel;
    CSprite m_TrackTitle;
    std::string m_TrackTitleName;
    CDigitSet m_Digits;
    std::array<CSprite, 4> m_TimeDigits;
    CSprite m_TimeSeparator;
    CDrawList m_TimeDisplay;
    std::array<std::unique_ptr<CButton>, kControlCount> m_Controls;
    std::array<CSprite, kControlCount> m_Glows;
};
