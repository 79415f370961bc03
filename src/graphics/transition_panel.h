// CPanelSprite: a picture that opens and closes with an animation (the message window and
// the menus derive from it). The destination is always the position plus an offset
// rectangle; the shown opacity is the panel alpha scaled by the base alpha.
#pragma once

#include <cstdint>

#include "graphics/sprite.h"

class CPanelSprite : public CSprite {
public:
    enum State { kIdle = 0, kOpening = 1, kClosing = 2 };

    CPanelSprite() = default;
    // A busy panel is stopped first (with this class's hooks: a derived class that needs its
    // own finish hooks stops itself in its destructor).
    ~CPanelSprite() override;

    // Calls the per-frame hook of the state; when it reports completion, Stop.
    void Update() override;
    // Stores the base alpha and shows panel alpha x base alpha / 256.
    void SetAlpha(int alpha) override;

    // Each also places the surface whole at the position: the offset rectangle becomes
    // (0, 0, width, height) and both alphas 256.
    bool Attach(ISurface* surface) override;
    bool Create(int32_t width, int32_t height, int bpp = 0, bool flag = false) override;
    bool Load(const std::string& fileName, int bpp = 0, bool flag = false) override;

    void Open();
    void Close();
    // Ends an opening or closing: runs its finish hook and returns to idle.
    void Stop();
    void SetUserValue(int32_t value) { m_UserValue = value; }

    bool IsBusy() const { return m_State != kIdle; }
    bool IsOpening() const { return m_State == kOpening; }
    bool IsClosing() const { return m_State == kClosing; }
    int32_t GetUserValue() const { return m_UserValue; }
    void SetOffsetRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // Moves the offset rectangle's top-left, keeping its size.
    void SetOffset(int32_t x, int32_t y);
    RECT GetOffsetRect() const { return m_Offset; }
    // Negative values store 0, values above 254 store 256.
    void SetPanelAlpha(int alpha);
    int GetPanelAlpha() const { return m_PanelAlpha; }
    int GetBaseAlpha() const { return m_BaseAlpha; }

protected:
    void _SetPos(int32_t x, int32_t y) override;

    // Hooks, empty by default. The per-frame ones return true when the animation is done
    // (an empty one completes at once).
    virtual void _OnOpen() {}
    virtual void _OnClose() {}
    virtual bool _Opening() { return true; }
    virtual bool _Closing() { return true; }
    virtual void _OnOpened() {}
    virtual void _OnClosed() {}

private:
    void _Place();
    void _Reset();

    int32_t m_X = 0;
    int32_t m_Y = 0;
    int m_BaseAlpha = 256;
    RECT m_Offset{};
    int m_PanelAlpha = 256;
    int m_State = kIdle;
    int32_t m_UserValue = 0;
};
