// The game's modal yes/no questions (quit, and other confirmations): a nested frame loop
// that runs a yes/no dialog over a still picture of the screen while the scene underneath
// stays frozen, entered and left through a short crossfade.
#pragma once

class CGame;

class CModalConfirm {
public:
    // The dialog type of CYesNoDialog to show.
    CModalConfirm(CGame& game, int dialogType) : m_Game(game), m_Type(dialogType) {}

    // True when the player chose yes. When the dialog cannot be built (its pictures are
    // missing) it could never be answered: no question is asked and the answer is no.
    bool Run();

private:
    static constexpr int kCrossfadeKind = 1;
    static constexpr int kCrossfadeFrames = 12;

    CGame& m_Game;
    int m_Type;
};
