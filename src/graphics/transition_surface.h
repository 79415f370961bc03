// CSurfaceTransition: a transition over a whole surface (normally the back buffer). The
// picture before the change is kept, the scene draws the new picture into a copy, and each
// frame the two are mixed into the target until the step tween reaches its end.
#pragma once

#include "graphics/surface.h"
#include "graphics/tween.h"

class CSurfaceTransition {
public:
    CSurfaceTransition() = default;
    // Ends an active transition (the new picture goes to the target).
    ~CSurfaceTransition();
    CSurfaceTransition(const CSurfaceTransition&) = delete;
    CSurfaceTransition& operator=(const CSurfaceTransition&) = delete;

    void SetTarget(CSurface* target) { m_Target = target; }
    // Keeps the target's picture and starts kind `kind` over `frames` frames.
    void Start(int kind, int frames);
    // Where the scene draws: the after copy while active, otherwise the target.
    CSurface* GetDrawTarget();
    // Mixes one frame into the target (or the destination); at the tween's end, finishes.
    void Update();
    void Update(CSurface* destination);
    // Ends at once: the after copy goes to the target.
    void Finish();
    // One step of the tween; the owner calls it once per frame.
    void Step();
    bool IsActive() const { return m_Active != 0; }
    // The target and both copies exist.
    bool IsReady() const;
    int GetKind() const { return m_Kind; }
    const CLinearTween& GetTween() const { return m_Tween; }

private:
    CSurface* m_Target = nullptr;
    CSurface m_Before;
    CSurface m_After;
    uint8_t m_Active = 0;
    int32_t m_Kind = 0;
    CLinearTween m_Tween;
};
