// Game controllers through SDL's game-controller layer: the first pad plugged in is used,
// others wait; pads come and go while the game runs. Works without a window (the headless
// host polls it too). Virtual pads (SDL's virtual joystick driver) stand in for real ones
// in tests and input scripts: they travel the same path through SDL.
#pragma once

#include <string_view>

#include "platform/gamepad.h"

typedef struct _SDL_GameController SDL_GameController;
typedef struct _SDL_Joystick SDL_Joystick;

namespace platform {

class SdlGamepad final : public Gamepad {
public:
    // headless: real pads are left alone (a run repeats whatever is plugged in), and SDL
    // takes no signals (without a window nobody turns its quit events into a close).
    explicit SdlGamepad(bool headless = false);
    ~SdlGamepad() override;
    SdlGamepad(const SdlGamepad&) = delete;
    SdlGamepad& operator=(const SdlGamepad&) = delete;

    // False when SDL's game-controller layer could not start (logged; no pad then).
    bool IsReady() const { return m_Ready; }
    GamepadState Poll() override;

    // --- A virtual pad ---
    // Plugs one in / pulls it out; false (logged) when SDL cannot.
    bool AttachVirtual();
    void DetachVirtual();
    // Sets a button ("a", "b", "start", "leftshoulder", "dpup", ... as SDL names them) or an
    // axis ("leftx", "lefty", "lefttrigger", "righttrigger") of the virtual pad.
    bool SetVirtual(std::string_view name, int value);

private:
    // Without a pad, SDL's scan for one runs this often (in polls, that is frames), not on
    // every frame: a pad plugged in is taken within half a second.
    static constexpr int kSearchEveryPolls = 30;

    void _Open();

    bool m_Ready = false;
    bool m_Headless = false;
    SDL_GameController* m_Controller = nullptr;
    SDL_Joystick* m_Virtual = nullptr;
    int m_PollsUntilSearch = 0;
};

}  // namespace platform
