// Lets the program follow the game loop from outside (frame limits, screenshots) without
// the game knowing about command lines.
#pragma once

#include <string>

class CGame;

class IGameObserver {
public:
    // Once the game is set up, right before the first frame.
    virtual void OnGameStarted(CGame& game) {}
    // After every frame, active or not: of the main loop and of a modal question's loop.
    virtual void OnFrameEnded(CGame& game) {}
    // After the main loop, while the game and its window still exist.
    virtual void OnGameEnding(CGame& game) {}
    // The play scene starts showing a message: the speaker's name (may be empty) and the
    // text, Shift-JIS as the script gives them.
    virtual void OnMessageShown(CGame& game, const std::string& name, const std::string& text) {}
    // The pointer came onto a button or an option: its label (Shift-JIS).
    virtual void OnFocusChanged(CGame& game, const std::string& label) {}
    // True while the observer reads a device once a frame (a gamepad): the game then wakes
    // for every frame instead of sleeping through bursts of them while its picture stands
    // still, so that a short press is never missed between two readings.
    virtual bool NeedsEveryFrame() { return false; }
    virtual ~IGameObserver() = default;
};
