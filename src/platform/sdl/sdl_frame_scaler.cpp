/*
 * Draws the frame texture into the renderer at the FrameFit's target rectangle, either directly
 * with nearest or linear sampling, or in the sharp mode by first copying it with nearest sampling
 * into a cached render-target texture at a whole multiple and then drawing that texture with
 * linear sampling. The cached texture is reused while its size matches. Once creating or drawing
 * into it fails, m_Unavailable stays set and later draws use plain smoothing.
 */
#include "platform/sdl/sdl_frame_scaler.h"

#include <SDL.h>

#include "platform/log.h"

namespace platform {

SdlFrameScaler::~SdlFrameScaler() {
    Release();
}

void SdlFrameScaler::Release() {
    if (m_Prescaled) SDL_DestroyTexture(m_Prescaled);
    m_Prescaled = nullptr;
    m_PrescaledSize = SIZE{};
}

SDL_Texture* SdlFrameScaler::_Prescaled(SDL_Renderer* renderer, SIZE size) {
    if (m_Prescaled && m_PrescaledSize == size) return m_Prescaled;
    Release();
    // After one failure the texture is not tried again on every frame.
    if (m_Unavailable || !SDL_RenderTargetSupported(renderer)) return nullptr;
    m_Prescaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    size.cx, size.cy);
    if (!m_Prescaled) {
        KLOG_WARN("no texture for sharp scaling (%s); the picture is smoothed", SDL_GetError());
        m_Unavailable = true;
        return nullptr;
    }
    // The step from the whole multiple to the target is the filtered one.
    SDL_SetTextureScaleMode(m_Prescaled, SDL_ScaleModeLinear);
    m_PrescaledSize = size;
    return m_Prescaled;
}

void SdlFrameScaler::Draw(SDL_Renderer* renderer, SDL_Texture* frame, SIZE frameSize,
                          const FrameFit& fit) {
    if (fit.target.IsEmpty()) return;
    const SDL_Rect target{fit.target.left, fit.target.top, fit.target.Width(), fit.target.Height()};
    // Nearest first, so the copy into the multiple repeats pixels and an unfiltered fit stays
    // blocky.
    SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
    if (fit.filtered && fit.prescale > 1) {
        // Pixel repeats up to the whole multiple, then one filtered step of less than 2x.
        const SIZE size{frameSize.cx * fit.prescale, frameSize.cy * fit.prescale};
        if (SDL_Texture* prescaled = _Prescaled(renderer, size)) {
            // The window's target is put back, or the final copy would draw into the texture
            // itself.
            SDL_Texture* previous = SDL_GetRenderTarget(renderer);
            if (SDL_SetRenderTarget(renderer, prescaled) == 0) {
                SDL_RenderCopy(renderer, frame, nullptr, nullptr);
                SDL_SetRenderTarget(renderer, previous);
                SDL_RenderCopy(renderer, prescaled, nullptr, &target);
                return;
            }
            KLOG_WARN("sharp scaling failed (%s); the picture is smoothed", SDL_GetError());
            Release();
            m_Unavailable = true;
        }
    }
    // Reached for a filtered fit without prescale, or when the sharp path is unavailable.
    if (fit.filtered) SDL_SetTextureScaleMode(frame, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer, frame, nullptr, &target);
}

}  // namespace platform
