// CLayerCompositor: the picture of the play stage. It holds the background and the three
// character pictures in one draw list (placed and ordered by layer) over a black base, with an
// optional noise overlay above the background. Changes are queued per layer and applied when
// the next transition starts: the transition keeps the old picture, the queued changes are
// made, and the new picture is revealed over a number of frames.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/play/picture_cache.h"
#include "graphics/box_object.h"
#include "graphics/draw_list.h"
#include "graphics/mersenne_twister.h"
#include "graphics/sprite.h"
#include "graphics/transition_object.h"

// The noise picture over the background: it jumps to a random place every third frame.
class CNoiseOverlay : public CSprite {
public:
    void Update() override;

private:
    int m_Ticks = 0;
    CMersenneTwister m_Random;
};

class CLayerCompositor {
public:
    static constexpr int kLayers = 4;
    // Pictures loaded ahead of the commands that show them. The cache keeps those and the
    // layers' own: more would only hold memory (an 800 x 600 picture is 1.8 MiB).
    static constexpr int kLookAheadPictures = 8;

    CLayerCompositor(int32_t width, int32_t height);
    ~CLayerCompositor();
    CLayerCompositor(const CLayerCompositor&) = delete;
    CLayerCompositor& operator=(const CLayerCompositor&) = delete;

    // A later change of the same layer replaces the one queued before.
    void QueueLoad(int layer, const std::string& file);
    void QueueClear(int layer);
    // The background as one colour (a COLORREF).
    void QueueFill(COLORREF color);
    void QueueOverlay(bool on);
    bool HasQueued() const;

    // Keeps the present picture, applies the queue and reveals the result with the
    // transition kind over frames; kind 0 or no frames shows it at once.
    void Start(int kind, int frames);
    bool IsBusy() const { return m_Transition.IsActive(); }
    // Drops every layer, the overlay and the queue at once.
    void Forget();
    // Starts loading a picture a script is about to show (on the image loader's threads).
    void Prefetch(const std::string& file);
    // Loaded, or being loaded ahead.
    bool IsPrefetched(const std::string& file) const { return m_Cache.IsKnown(file); }

    // What the play scene puts in its draw list.
    IGraphicObject& GetObject() { return m_Transition; }
    // Draws the whole present picture into the target (a screenshot of the stage).
    void DrawPicture(CSurface* target);
    // What a layer shows (tests and tools).
    const CSprite& GetLayer(int layer) const { return m_Layers[size_t(layer)]; }
    bool IsFilled() const { return m_Filled; }
    COLORREF GetFillColor() const { return m_Fill.GetColor(); }
    bool IsOverlayOn() const { return m_OverlayOn; }

private:
    enum Op { kNone, kLoad, kClear, kFill };
    struct SPending {
        Op op = kNone;
        std::string file;
        COLORREF color = 0;
    };

    void _Apply();
    void _Load(int layer, const std::string& file);
    void _Clear(int layer);
    void _SetOverlay(bool on);
    void _FinishTransition();

    int32_t m_Width;
    int32_t m_Height;
    CDrawList m_List;
    CTransitionObject m_Transition;
    CBoxObject m_Base;
    CBoxObject m_Fill;
    bool m_Filled = false;
    std::array<CSprite, kLayers> m_Layers;
    // What each layer shows, kept alive while it shows it.
    std::array<std::shared_ptr<CSurface>, kLayers> m_Pictures;
    CPictureCache m_Cache;
    CNoiseOverlay m_Overlay;
    bool m_OverlayOn = false;
    std::array<SPending, kLayers> m_Pending;
    enum { kOverlayKeep, kOverlayOn, kOverlayOff } m_PendingOverlay = kOverlayKeep;
};
