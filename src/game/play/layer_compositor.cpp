/*
 * Builds the stage picture from four layers, a background fill and a noise overlay, all kept in
 * one object list. Changes are only queued per layer, and the last request for a layer wins. They
 * take effect together in Start, which either applies them at once or starts a transition over the
 * list and then applies them. Pictures come from a cache as shared surfaces, and each layer keeps
 * its surface's pointer while its sprite is attached to it.
 */
#include "game/play/layer_compositor.h"

#include "graphics/transition.h"
#include "platform/log.h"

namespace {

// Where each layer goes: the background at the top-left, the characters centred on the
// middle (layer 1), a quarter of the width to the left (2) or to the right (3), drawn back
// to front in the priority order.
struct SPlacement {
    bool centred;
    int quarters;  // shift in quarters of the width
    int priority;
};
// With m_Width 800 and a picture 400 wide, the middle layer sits at x = 200, the left one at 0 and
// the right one at 400. The overlay's priority 150 lies between the background's 100 and the
// characters'.
constexpr SPlacement kPlacement[CLayerCompositor::kLayers] = {
    {false, 0, 100},
    {true, 0, 400},
    {true, -1, 200},
    {true, 1, 300},
};
constexpr int kBasePriority = 0;
constexpr int kOverlayPriority = 150;

constexpr const char* kOverlayFile = "obj\\noise2.bmp";
constexpr int kOverlayAlpha = 64;
constexpr int kOverlayMoveFrames = 3;

}  // namespace

// The overlay jumps to a new random negative offset on every third Update, not on every frame.
void CNoiseOverlay::Update() {
    if (++m_Ticks < kOverlayMoveFrames) return;
    m_Ticks = 0;
    const int32_t x = m_Random.Below(800);
    const int32_t y = m_Random.Below(600);
    SetPos(-x, -y);
}

CLayerCompositor::CLayerCompositor(int32_t width, int32_t height)
    : m_Width(width), m_Height(height), m_Cache(kLayers + kLookAheadPictures, kLookAheadPictures) {
    m_Base.SetColor(0);
    m_Base.SetRect(0, 0, width, height);
    m_List.Add(&m_Base, kBasePriority);
    m_Fill.SetRect(0, 0, width, height);
    m_Transition.SetObject(&m_List, width, height);
}

// The transition lets go of the list before the list drops its objects.
CLayerCompositor::~CLayerCompositor() {
    m_Transition.SetObject(nullptr, 0, 0);
    m_List.RemoveAll();
}

void CLayerCompositor::QueueLoad(int layer, const std::string& file) {
    m_Pending[size_t(layer)] = SPending{kLoad, file, 0};
}

void CLayerCompositor::QueueClear(int layer) {
    m_Pending[size_t(layer)] = SPending{kClear, {}, 0};
}

void CLayerCompositor::QueueFill(COLORREF color) {
    // A fill always targets slot 0, so it replaces a load or clear queued for the background, and
    // a later load queued there replaces the fill.
    m_Pending[0] = SPending{kFill, {}, color};
}

void CLayerCompositor::QueueOverlay(bool on) {
    m_PendingOverlay = on ? kOverlayOn : kOverlayOff;
}

bool CLayerCompositor::HasQueued() const {
    if (m_PendingOverlay != kOverlayKeep) return true;
    for (const SPending& pending : m_Pending) {
        if (pending.op != kNone) return true;
    }
    return false;
}

void CLayerCompositor::Start(int kind, int frames) {
    // A kind of none, or a frame count of 0 or less, finishes any running transition and applies
    // the changes at once. Otherwise the transition is started while the list still holds the old
    // layers, and the queued changes are applied after it.
    if (kind == kTransitionNone || frames <= 0) {
        _FinishTransition();
        _Apply();
        return;
    }
    m_Transition.Start(kind, frames);
    _Apply();
}

void CLayerCompositor::_FinishTransition() {
    // Starting the empty transition ends a running one on its new picture.
    if (m_Transition.IsActive()) m_Transition.Start(kTransitionNone, 0);
}

void CLayerCompositor::_Apply() {
    for (int layer = 0; layer < kLayers; ++layer) {
        SPending& pending = m_Pending[size_t(layer)];
        switch (pending.op) {
            case kLoad:
                _Load(layer, pending.file);
                break;
            case kClear:
                _Clear(layer);
                break;
            case kFill:
                _Clear(layer);
                m_Fill.SetColor(pending.color);
                m_List.Add(&m_Fill, kPlacement[layer].priority);
                m_Filled = true;
                break;
            case kNone:
                break;
        }
        // Each slot is emptied after use, so a second Start without new requests changes no layer.
        pending = SPending{};
    }
    if (m_PendingOverlay != kOverlayKeep) _SetOverlay(m_PendingOverlay == kOverlayOn);
    m_PendingOverlay = kOverlayKeep;
}

void CLayerCompositor::_Load(int layer, const std::string& file) {
    _Clear(layer);
    CSprite& sprite = m_Layers[size_t(layer)];
    // m_Pictures holds the shared surface for as long as the sprite is attached to its raw
    // pointer. _Clear releases the sprite before dropping the surface.
    std::shared_ptr<CSurface> picture = m_Cache.Get(file);
    if (!picture) return;  // the layer stays empty
    m_Pictures[size_t(layer)] = picture;
    sprite.Attach(picture.get());
    const SPlacement& place = kPlacement[layer];
    const int32_t x =
        place.centred ? (m_Width - sprite.GetSize().cx) / 2 + place.quarters * (m_Width / 4) : 0;
    sprite.SetPos(x, 0);
    m_List.Add(&sprite, place.priority);
}

void CLayerCompositor::_Clear(int layer) {
    CSprite& sprite = m_Layers[size_t(layer)];
    m_List.Remove(&sprite);
    sprite.Release();
    m_Pictures[size_t(layer)].reset();
    // The fill takes layer 0's place, so clearing or loading the background also removes it.
    if (layer == 0) {
        m_List.Remove(&m_Fill);
        m_Filled = false;
    }
}

void CLayerCompositor::_SetOverlay(bool on) {
    // Asking for the state already in effect does nothing, so the overlay picture is not reloaded.
    // A failed load is only logged; the overlay is still added at alpha 64.
    if (on == m_OverlayOn) return;
    m_OverlayOn = on;
    if (!on) {
        m_List.Remove(&m_Overlay);
        m_Overlay.Release();
        return;
    }
    if (!m_Overlay.Load(kOverlayFile)) {
        KLOG_WARN("cannot load the overlay picture");
    }
    m_Overlay.SetAlpha(kOverlayAlpha);
    m_List.Add(&m_Overlay, kOverlayPriority);
}

void CLayerCompositor::Forget() {
    _FinishTransition();
    // Queued requests are dropped rather than applied, and every layer and the overlay are
    // emptied.
    for (SPending& pending : m_Pending) pending = SPending{};
    m_PendingOverlay = kOverlayKeep;
    for (int layer = 0; layer < kLayers; ++layer) _Clear(layer);
    _SetOverlay(false);
}

void CLayerCompositor::Prefetch(const std::string& file) {
    m_Cache.Request(file);
}

void CLayerCompositor::DrawPicture(CSurface* target) {
    m_List.Invalidate();
    m_List.Draw(target, 0, 0, m_Width, m_Height);
    // What the screen has not drawn yet must still reach it.
    m_List.Invalidate();
}
