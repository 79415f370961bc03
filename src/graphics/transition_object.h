// CTransitionObject: a graphic object that shows a transition of a draw list. While active
// the list draws its new picture into a copy, and the object mixes the old picture and the
// new one into the target at the tween's progress, marking its whole area every frame.
#pragma once

#include <cstdint>

#include "graphics/draw_list.h"
#include "graphics/surface.h"
#include "graphics/tween.h"

class CTransitionObject : public IGraphicObject {
public:
    CTransitionObject() = default;
    ~CTransitionObject() override = default;
    CTransitionObject(const CTransitionObject&) = delete;
    CTransitionObject& operator=(const CTransitionObject&) = delete;

    // The list shown (not owned) and the size of the area it covers from (0, 0).
    void SetObject(CDrawList* object, int32_t width, int32_t height);
    CDrawList* GetObject() const { return m_Object; }

    // Advances the tween while active (finishing at its end), then updates the list.
    void Update() override;
    void Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Invalidate() override;
    void Refresh() override;
    // While active: one rectangle, the whole area.
    int GetDirtyCount() override;
    RECT GetDirtyRect(int index) override;
    void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    RECT GetClip() const override;
    bool IsClipped() const override;
    bool IsValid() const override { return m_Object != nullptr; }

    // Keeps the list's present picture and starts kind `kind` over `frames` frames.
    void Start(int kind, int frames);
    bool IsActive() const { return m_Active != 0; }
    int GetKind() const { return m_Kind; }
    const CLinearTween& GetTween() const { return m_Tween; }

private:
    void _Finish();

    CDrawList* m_Object = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    CSurface m_Before;
    CSurface m_After;
    uint8_t m_Active = 0;
    int32_t m_Kind = 0;
    CLinearTween m_Tween;
    uint8_t m_RenderPending = 0;
};
