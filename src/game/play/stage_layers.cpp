/*
 * Carries out the stage's layer commands twice over: each change is written into the current-play
 * store and queued on the layer compositor, which holds the pictures. An index outside 0..3 is
 * logged and ignored. ClearCharacters clears layers 1 and up, ClearAll kBackground as well. Reset
 * forgets the compositor and zeroes the store, while Restore queues everything the store describes
 * and starts the compositor on it.
 */
#include "game/play/stage_layers.h"

#include "platform/log.h"
#include "script/play_variables.h"
#include "script/variable_store.h"

CStageLayers::CStageLayers(CVariableStore& store, int32_t width, int32_t height)
    : m_Store(store), m_Compositor(width, height) {}

bool CStageLayers::_IsLayer(int layer) {
    if (layer >= 0 && layer < kLayerCount) return true;
    KLOG_WARN("no layer %d", layer);
    return false;
}

void CStageLayers::SetLayerImage(int layer, const std::string& file) {
    if (!_IsLayer(layer)) return;
    // Layer 2 with a file sets L(102) to 1 and L$(4) to the file; the picture itself is only
    // queued.
    m_Store.Int(play_var::kLayerShown + layer) = 1;
    m_Store.Str(play_var::kLayerFile + layer) = file;
    m_Compositor.QueueLoad(layer, file);
}

void CStageLayers::ClearLayer(int layer) {
    if (!_IsLayer(layer)) return;
    m_Store.Int(play_var::kLayerShown + layer) = 0;
    m_Store.Str(play_var::kLayerFile + layer).clear();
    m_Compositor.QueueClear(layer);
}

void CStageLayers::FillBackground(int32_t value) {
    // A fill replaces the background picture in the store: its shown flag drops to 0 while its
    // file string stays as it was.
    m_Store.Int(play_var::kLayerShown + kBackground) = 0;
    m_Store.Int(play_var::kFillValue) = value;
    m_Compositor.QueueFill(COLORREF(value));
}

void CStageLayers::ClearCharacters() {
    for (int layer = 1; layer < kLayerCount; ++layer) ClearLayer(layer);
}

void CStageLayers::ClearAll() {
    ClearLayer(kBackground);
    ClearCharacters();
}

void CStageLayers::OverlayOn() {
    m_Store.Int(play_var::kOverlayOn) = 1;
    m_Compositor.QueueOverlay(true);
}

void CStageLayers::OverlayOff() {
    m_Store.Int(play_var::kOverlayOn) = 0;
    m_Compositor.QueueOverlay(false);
}

void CStageLayers::Transition(int kind, int frames) {
    m_Compositor.Start(kind, frames);
}

void CStageLayers::Reset() {
    // Unlike ClearAll, nothing is queued here; only the compositor's state and the store are
    // wiped.
    m_Compositor.Forget();
    for (int layer = 0; layer < kLayerCount; ++layer) {
        m_Store.Int(play_var::kLayerShown + layer) = 0;
        m_Store.Str(play_var::kLayerFile + layer).clear();
    }
    m_Store.Int(play_var::kFillValue) = 0;
    m_Store.Int(play_var::kOverlayOn) = 0;
}

void CStageLayers::Restore() {
    // Read everything first: the operations below write the same variables.
    bool shown[kLayerCount];
    std::string files[kLayerCount];
    for (int layer = 0; layer < kLayerCount; ++layer) {
        shown[layer] = m_Store.Int(play_var::kLayerShown + layer) != 0;
        files[layer] = m_Store.Str(play_var::kLayerFile + layer);
    }
    const int32_t fill = m_Store.Int(play_var::kFillValue);
    const bool overlay = m_Store.Int(play_var::kOverlayOn) != 0;
    // Each layer returns as saved: its picture, the saved fill for an empty kBackground, or a
    // clear.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (shown[layer]) {
            SetLayerImage(layer, files[layer]);
        } else if (layer == kBackground) {
            FillBackground(fill);
        } else {
            ClearLayer(layer);
        }
    }
    // Only a saved overlay is queued; with it off, nothing touches the overlay.
    if (overlay) OverlayOn();
    // Kind 0 over 0 frames starts the compositor once every restore operation is queued.
    Transition(0, 0);
}
