// The window icon: a PNG file when one is given and readable, else a small built-in mark.
#pragma once

#include <string>

struct SDL_Surface;

namespace platform {

// The caller frees the surface with SDL_FreeSurface; null only when SDL cannot make one.
SDL_Surface* LoadWindowIcon(const std::string& pngPath);

}  // namespace platform
