// Message boxes on the desktop through SDL: Shift-JIS texts, MB_* buttons and icon; the
// answer is IDOK, IDCANCEL, IDYES or IDNO (the refusing answer when the box cannot be shown
// or is dismissed).
#pragma once

#include <cstdint>
#include <string_view>

struct SDL_Window;

namespace platform {

int ShowSdlMessageBox(SDL_Window* owner, std::string_view sjisText, std::string_view sjisCaption,
                      uint32_t type);

}  // namespace platform
