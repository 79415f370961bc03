// The buttons of the menu screens. Every button carries its own listener, which plays the
// menus' hover sound (channel 7) when the cursor comes over it and the click sound
// (channel 6) when it is pressed, each where the screen asks for it, and passes each call
// on to the screen with the number the screen gave the button.
#pragma once

#include <cstdint>
#include <string>

#include "scene/button.h"
#include "scene/button_auto.h"
#include "scene/button_listener.h"
#include "scene/button_toggle.h"

class CGame;

// What a screen hears from its buttons.
class IMenuButtonHandler {
public:
    virtual ~IMenuButtonHandler() = default;
    virtual void OnButtonPressed(int id) {}
    virtual void OnButtonReleased(int id) {}
    virtual void OnButtonHovered(int id) {}
};

// Which sounds a button's listener plays by itself.
enum MenuButtonSound : unsigned {
    kNoSound = 0,
    kHoverSound = 1,  // on OnHovered
    kClickSound = 2,  // on OnPressed
    kBothSounds = kHoverSound | kClickSound,
};

// Plays a channel of the game object from its start (nothing without a game).
void PlayMenuSound(CGame* game, int channel);
void PlayClickSound(CGame* game);
void PlayHoverSound(CGame* game);

class CMenuButtonListener : public IButtonListener {
public:
    void Set(CGame* game, IMenuButtonHandler* handler, int id, unsigned sounds);
    void OnPressed(CButton* button) override;
    void OnReleased(CButton* button) override;
    void OnHovered(CButton* button) override;

private:
    CGame* m_Game = nullptr;
    IMenuButtonHandler* m_Handler = nullptr;
    int m_Id = 0;
    unsigned m_Sounds = kNoSound;
};

// A button of kind Base (push, self-releasing or toggle) with its listener.
template <class Base>
class CMenuButtonOf : public Base {
public:
    // Loads the picture as a strip of `rows` cells (one per state), places the button at
    // (x, y) with the alpha and makes its listener report to the handler as `id`. False
    // when the picture cannot be loaded (the button is then empty and never hit).
    bool Make(CGame* game, IMenuButtonHandler* handler, int id, const std::string& picture,
              int32_t x, int32_t y, int alpha, unsigned sounds = kBothSounds, int rows = 5) {
        const bool loaded = this->LoadImage(picture, 1, rows);
        this->SetPos(x, y);
        this->SetAlpha(alpha);
        m_Listener.Set(game, handler, id, sounds);
        this->SetListener(&m_Listener);
        return loaded;
    }

private:
    CMenuButtonListener m_Listener;
};

// A push button that springs back by itself shortly after it has been shown pressed, so
// that its listener hears the release: the menus act on that.
class CMenuButton : public CMenuButtonOf<CAutoButton> {
public:
    static constexpr int kReleaseDelay = 6;
    CMenuButton() { SetReleaseDelay(kReleaseDelay); }
};

// A push button that stays pressed until the screen changes its state (selections).
using CMenuHoldButton = CMenuButtonOf<CButton>;
// A button that each click flips between unselected and selected.
using CMenuToggleButton = CMenuButtonOf<CToggleButton>;
