/*
 * Turns one SDL game controller into a GamepadState on each Poll. While no controller is open, the
 * scan for one runs only every kSearchEveryPolls polls, and a controller found detached is closed
 * before the scan. In headless mode only virtual joysticks are taken. AttachVirtual plugs in an
 * SDL virtual joystick and zeroes the countdown so the next Poll opens it; SetVirtual drives its
 * buttons and axes by SDL's names.
 */
#include "platform/sdl/sdl_gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace platform {
namespace {

struct SButtonMap {
    SDL_GameControllerButton sdl;
    PadButton pad;
};
// Only these buttons reach the game; any other controller button is ignored by Poll.
constexpr SButtonMap kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right},
};

}  // namespace

SdlGamepad::SdlGamepad(bool headless) : m_Headless(headless) {
    if (m_Headless) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Pads keep working while the window is in the background, as players expect of a
    // controller lying beside the keyboard.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Poll reads the pads once a frame; the window's event pump need not scan them as well.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    m_Ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_Ready) KLOG_WARN("no game controllers: %s", SDL_GetError());
}

SdlGamepad::~SdlGamepad() {
    // The opened controller is closed before the virtual joystick it may wrap is detached, and the
    // subsystem is quit last.
    if (m_Controller) SDL_GameControllerClose(m_Controller);
    DetachVirtual();
    if (m_Ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepad::_Open() {
    // Stops at the first controller that opens; the others stay unopened.
    for (int index = 0; index < SDL_NumJoysticks() && !m_Controller; ++index) {
        if (!SDL_IsGameController(index) || (m_Headless && !SDL_JoystickIsVirtual(index))) continue;
        m_Controller = SDL_GameControllerOpen(index);
        if (m_Controller) KLOG_INFO("game controller: %s", SDL_GameControllerName(m_Controller));
    }
}

GamepadState SdlGamepad::Poll() {
    GamepadState state;
    if (!m_Ready) return state;
    if (!m_Controller) {
        // With 30 polls per search the counter runs 29 down to 0, so 29 polls return early and
        // every 30th poll scans; the initial 0 makes the first poll scan.
        if (m_PollsUntilSearch-- > 0) return state;
        m_PollsUntilSearch = kSearchEveryPolls - 1;
    }
    // The automatic joystick update is turned off, so the state is refreshed here before it is
    // read.
    SDL_GameControllerUpdate();
    if (m_Controller && !SDL_GameControllerGetAttached(m_Controller)) {
        KLOG_INFO("game controller removed");
        SDL_GameControllerClose(m_Controller);
        m_Controller = nullptr;
    }
    // A pad removed above can be replaced within the same poll.
    if (!m_Controller) _Open();
    if (!m_Controller) return state;
    state.connected = true;
    for (const SButtonMap& button : kButtons)
        if (SDL_GameControllerGetButton(m_Controller, button.sdl))
            state.buttons |= uint32_t(button.pad);
    state.stickX = SDL_GameControllerGetAxis(m_Controller, SDL_CONTROLLER_AXIS_LEFTX);
    state.stickY = SDL_GameControllerGetAxis(m_Controller, SDL_CONTROLLER_AXIS_LEFTY);
    // One trigger value: the larger of the left and right triggers.
    state.trigger =
        std::max(SDL_GameControllerGetAxis(m_Controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT),
                 SDL_GameControllerGetAxis(m_Controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    return state;
}

bool SdlGamepad::AttachVirtual() {
    // A second attach reports true without plugging in another pad.
    if (!m_Ready || m_Virtual) return m_Virtual != nullptr;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Korvane virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // On a failed open the device just attached is detached again, so none is left behind.
    if (index < 0 || !(m_Virtual = SDL_JoystickOpen(index))) {
        KLOG_ERROR("no virtual pad: %s", SDL_GetError());
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        return false;
    }
    m_PollsUntilSearch = 0;  // taken at the next poll
    return true;
}

void SdlGamepad::DetachVirtual() {
    if (!m_Virtual) return;
    // The instance id is read before closing, because the device index must be found again by that
    // id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(m_Virtual);
    SDL_JoystickClose(m_Virtual);
    m_Virtual = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
    }
}

bool SdlGamepad::SetVirtual(std::string_view name, int value) {
    if (!m_Virtual) {
        KLOG_WARN("no virtual pad is plugged in");
        return false;
    }
    const std::string text(name);
    // Button names are tried before axis names.
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(text.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID)
        return SDL_JoystickSetVirtualButton(m_Virtual, button, value ? 1 : 0) == 0;
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(text.c_str());
    if (axis != SDL_CONTROLLER_AXIS_INVALID)
        return SDL_JoystickSetVirtualAxis(m_Virtual, axis,
                                          int16_t(std::clamp(value, -32768, 32767))) == 0;
    KLOG_WARN("the pad has no '%s'", text.c_str());
    return false;
}

}  // namespace platform
