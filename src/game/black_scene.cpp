/*
 * Fills the game's draw target with 0, and does nothing without a game.
 */
#include "game/black_scene.h"

#include "game/game.h"

void CBlackScene::_Paint() {
    if (m_Game) m_Game->GetDrawTarget()->Fill(0);
}
