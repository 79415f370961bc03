// SDL scan codes (key positions) to virtual keys.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>

namespace platform {

// 0 for a key the engine has no virtual key for.
uint32_t VirtualKeyFromScancode(SDL_Scancode scancode);

}  // namespace platform
