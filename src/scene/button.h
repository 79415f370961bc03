// CButton: a menu button. A graphic object that shows one cell of its image per state and
// follows the mouse through a per-frame HandleMouse call from its scene. A push button
// goes to "pressed" when clicked and stays there until the scene changes its state.
//
// A state change runs through three hooks per state, so that kinds can animate it: Begin
// (when the change starts), Step (each frame until it returns true) and Finish (shows the
// state's look). The default hooks finish every change at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "graphics/cell_sprite.h"
#include "graphics/graphic_object.h"
#include "scene/button_listener.h"

class CButton : public IPositionedObject {
public:
    enum State { kNormal = 0, kHover = 1, kPressed = 2, kPressedHover = 3, kDisabled = 4 };
    // For CToggleButton: 2 and 3 mean selected.
    static constexpr int kSelected = kPressed;
    static constexpr int kSelectedHover = kPressedHover;
    static constexpr int kStateCount = 5;

    CButton() = default;
    ~CButton() override = default;
    CButton(const CButton&) = delete;
    CButton& operator=(const CButton&) = delete;

    // Busy count down, the running state change steps, then the sprite's Update.
    void Update() override;
    void Draw(CSurface* target, int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void Invalidate() override { m_Sprite.Invalidate(); }
    void Refresh() override { m_Sprite.Refresh(); }
    int GetDirtyCount() override { return m_Sprite.GetDirtyCount(); }
    RECT GetDirtyRect(int index) override { return m_Sprite.GetDirtyRect(index); }
    void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        m_Sprite.SetClip(left, top, right, bottom);
    }
    RECT GetClip() const override { return m_Sprite.GetClip(); }
    bool IsClipped() const override { return m_Sprite.IsClipped(); }
    bool IsValid() const override { return m_Sprite.IsValid(); }

    // Below 0 counts as 0, above 254 as 256; the sprite shows alpha x factor / 256.
    void SetAlpha(int alpha) override;
    SIZE GetSize() const override { return m_Sprite.GetSize(); }
    POINT GetPos() const override { return POINT{m_X, m_Y}; }
    int GetAlpha() const override { return m_Alpha; }
    using IPositionedObject::GetPos;
    using IPositionedObject::GetSize;

    // Shows the image as a grid of cells and sets the defaults: at (0, 0), opaque, no
    // listener, state i showing cell (0, i), state 0. The result is whether an image is
    // shown; without one the button is still reset and draws nothing.
    bool AttachImage(ISurface* surface, int columns, int rows);
    [[nodiscard]] bool LoadImage(const std::string& fileName, int columns, int rows, int bpp = 0,
                                 bool flag = false);
    // Lets the sprite's grid go and puts every button field back to 0.
    void Reset();

    void SetListener(IButtonListener* listener) { m_Listener = listener; }
    IButtonListener* GetListener() const { return m_Listener; }
    // The cell shown in a state (0..4; other states are ignored).
    void SetStateCell(int state, int column, int row);
    void GetStateCell(int state, int& column, int& row) const;
    // Clicks count only on pixels the image shows (alpha or colour key).
    void SetPixelHitTest(bool enable) { m_PixelHitTest = enable; }

    // The cursor position (client coordinates) and whether the decide button is down.
    void HandleMouse(int32_t x, int32_t y, bool down) { _HandleMouse(x, y, down); }

    // Ends a running change and shows the new state at once.
    virtual void SetStateNow(int state);
    // SetStateNow, then tells the listener what the change means.
    virtual void SetStateNotify(int state);
    // Starts an animated change (finishes at once with the default hooks).
    virtual void SetState(int state);
    // The button ignores the mouse for that many frames; 0 until ClearBusy.
    void SetBusy(int frames) { m_Busy = frames == 0 ? -1 : frames; }
    void ClearBusy() { m_Busy = 0; }
    int GetState() const { return m_State; }
    bool IsReady() const { return m_Busy == 0; }
    bool IsPressedState() const { return m_State == kPressed || m_State == kPressedHover; }
    // HitTest at the real cursor position, in client coordinates unless in full screen.
    bool IsMouseOver() const;

    void SetBlend(int mode, int param) { m_Sprite.SetBlend(mode, param); }
    void ClearBlend() { m_Sprite.ClearBlend(); }
    bool IsBlend() const { return m_Sprite.IsBlend(); }
    // Offsets from the position: the sprite is drawn at (x + left, y + top, x + right,
    // y + bottom).
    void SetRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The offsets at the current cell's size.
    void SetRectFromSize(int32_t left, int32_t top);
    // Relative to the current cell.
    void SetSrcRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        m_Sprite.SetSrcRect(left, top, right, bottom);
    }
    // Clamped as the alpha; the sprite's opacity is recomputed.
    void SetAlphaFactor(int factor);
    int GetAlphaFactor() const { return m_AlphaFactor; }
    bool IsChanging() const { return m_Changing; }

    // Inside the sprite's destination rectangle and its clip rectangle (when clipped),
    // and on a shown pixel when pixel-exact testing is on.
    virtual bool HitTest(int32_t x, int32_t y) const;
    // Where HitTest can be true: the destination rectangle within the clip (when clipped).
    RECT GetHitRect() const;
    CCellSprite& GetSprite() { return m_Sprite; }
    const CCellSprite& GetSprite() const { return m_Sprite; }
    // Whether the image shows the pixel under (x, y): a non-zero alpha, or a colour other
    // than the colour key; always true for an opaque image, false without an image.
    virtual bool PixelHitTest(int32_t x, int32_t y) const;

protected:
    virtual void _HandleMouse(int32_t x, int32_t y, bool down);
    void _SetPos(int32_t x, int32_t y) override;

    // Hooks of a change into state N; `previous` is the state it leaves.
    virtual void BeginState0(int previous) {}
    virtual void BeginState1(int previous) {}
    virtual void BeginState2(int previous) {}
    virtual void BeginState3(int previous) {}
    virtual void BeginState4(int previous) {}
    virtual void FinishState0() { _ShowStateLook(0); }
    virtual void FinishState1() { _ShowStateLook(1); }
    virtual void FinishState2() { _ShowStateLook(2); }
    virtual void FinishState3() { _ShowStateLook(3); }
    virtual void FinishState4() { _ShowStateLook(4); }
    // True when the change has finished.
    virtual bool StepState0() { return true; }
    virtual bool StepState1() { return true; }
    virtual bool StepState2() { return true; }
    virtual bool StepState3() { return true; }
    virtual bool StepState4() { return true; }

    // Steps the running change and finishes it when its step hook says so.
    void StepState();
    // Finishes the running change now.
    void FinishChange();
    // Tells the listener what going from `previous` to `state` means.
    void Notify(int state, int previous);
    // SetState, then Notify: what the mouse does to a button.
    void _ChangeTo(int state);
    // The default finish: the state's cell, whole, at the cell's size, fully opaque.
    void _ShowStateLook(int state);
    // False for a state outside 0..4, with a log line naming the caller (its
    // __PRETTY_FUNCTION__, as the diagnostic macros take it).
    static bool _CheckState(int state, const char* caller);
    // Records where HandleMouse saw the cursor; false while the button ignores the mouse
    // (disabled or busy).
    bool _TakeCursor(int32_t x, int32_t y);
    POINT _GetLastCursor() const { return POINT{m_LastX, m_LastY}; }

private:
    struct Cell {
        int column = 0;
        int row = 0;
    };

    // Puts back the defaults after an image was attached or loaded.
    bool _ApplyDefaults(bool shown);

    CCellSprite m_Sprite;
    IButtonListener* m_Listener = nullptr;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    RECT m_Offsets{};
    int m_Alpha = 0;
    int m_AlphaFactor = 0;
    int m_State = kNormal;
    bool m_Changing = false;
    int m_ChangingState = kNormal;
    int32_t m_Busy = 0;
    int32_t m_LastX = 0;
    int32_t m_LastY = 0;
    bool m_PixelHitTest = false;
    std::array<Cell, kStateCount> m_Cells{};
};
