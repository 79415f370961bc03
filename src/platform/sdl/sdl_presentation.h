// How the desktop host brings windows to the screen: through the GPU (SDL's renderer), or
// in software straight into the window's surface; Auto picks per display.
#pragma once

namespace platform {

enum class SdlPresentation { Auto, Gpu, Software };

// "auto", "gpu" or "software"; false for anything else.
bool ParseSdlPresentation(const char* text, SdlPresentation& presentation);

}  // namespace platform
