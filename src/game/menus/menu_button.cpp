/*
 * Connects menu buttons to their screens: each listener stores the game, handler, id and sound
 * flags given by Set. On its events it plays the flagged sound first and then forwards the event
 * to the handler with that id. Releases never play a sound.
 */
#include "game/menus/menu_button.h"

#include "game/game.h"
#include "game/game_sound.h"

void PlayMenuSound(CGame* game, int channel) {
    // Without a game object, no sound plays.
    if (game) game->GetChannel(channel).Play(false, 0);
}

void PlayClickSound(CGame* game) {
    PlayMenuSound(game, CGameSound::kClickChannel);
}

void PlayHoverSound(CGame* game) {
    PlayMenuSound(game, CGameSound::kHoverChannel);
}

void CMenuButtonListener::Set(CGame* game, IMenuButtonHandler* handler, int id, unsigned sounds) {
    m_Game = game;
    m_Handler = handler;
    m_Id = id;
    m_Sounds = sounds;
}

void CMenuButtonListener::OnPressed(CButton*) {
    if (m_Sounds & kClickSound) PlayClickSound(m_Game);
    // A null handler is skipped, so a listener that was never Set stays silent and does nothing.
    if (m_Handler) m_Handler->OnButtonPressed(m_Id);
}

void CMenuButtonListener::OnReleased(CButton*) {
    if (m_Handler) m_Handler->OnButtonReleased(m_Id);
}

void CMenuButtonListener::OnHovered(CButton*) {
    if (m_Sounds & kHoverSound) PlayHoverSound(m_Game);
    if (m_Handler) m_Handler->OnButtonHovered(m_Id);
}
