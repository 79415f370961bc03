// CStageLayers: the picture layers of the play stage as the scene commands drive them, with
// every change mirrored into the current-play store: L(100 + i) 1 while layer i shows a
// picture, L$(2 + i) its file, L(104) the background's fill colour, L(105) the overlay.
#pragma once

#include "game/play/layer_compositor.h"
#include "script/adv_stage.h"

class CVariableStore;

class CStageLayers : public IAdvStageLayers {
public:
    CStageLayers(CVariableStore& store, int32_t width, int32_t height);

    void SetLayerImage(int layer, const std::string& file) override;
    void ClearLayer(int layer) override;
    void FillBackground(int32_t value) override;
    void ClearCharacters() override;
    void ClearAll() override;
    void OverlayOn() override;
    void OverlayOff() override;
    void Transition(int kind, int frames) override;
    bool IsTransitionBusy() const override { return m_Compositor.IsBusy(); }
    void Reset() override;
    void Restore() override;

    CLayerCompositor& GetCompositor() { return m_Compositor; }

private:
    // False (with a log line) for a layer outside 0..3.
    static bool _IsLayer(int layer);

    CVariableStore& m_Store;
    CLayerCompositor m_Compositor;
};
