// Draws the frame's texture into the window's renderer as a FrameFit says: pixel repeats
// to a whole multiple, a filtered scale, or both in turn (the sharp mode, through a
// texture at the whole multiple). The letterbox is what the renderer was cleared to.
#pragma once

#include "platform/frame_fit.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlFrameScaler {
public:
    SdlFrameScaler() = default;
    ~SdlFrameScaler();
    SdlFrameScaler(const SdlFrameScaler&) = delete;
    SdlFrameScaler& operator=(const SdlFrameScaler&) = delete;

    // frame: the client picture of frameSize pixels; fit: in the renderer's output pixels.
    void Draw(SDL_Renderer* renderer, SDL_Texture* frame, SIZE frameSize, const FrameFit& fit);
    // Frees the texture of the whole multiple (the renderer is going away or the size changed).
    void Release();

private:
    SDL_Texture* _Prescaled(SDL_Renderer* renderer, SIZE size);

    SDL_Texture* m_Prescaled = nullptr;
    SIZE m_PrescaledSize{};
    bool m_Unavailable = false;  // the renderer cannot draw into textures: smooth instead
};

}  // namespace platform
