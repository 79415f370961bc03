// CSurfaceForwarder: a surface that passes the surface interface on to the surface it holds,
// Self::_Target() (null while it holds none; it then answers false, 0, null or -1). It keeps
// the owner itself and hands it on. After every change of pixels or alpha made through it
// (fills, alpha copies, single pixels, the blit family's notifications) it calls _OnChanged
// with the rectangle that may have changed: the one hook a derived surface follows its
// changes with. Self decides how it is created, released, restored and auto-restored.
#pragma once

#include "graphics/surface_interface.h"

template <class Self>
class CSurfaceForwarder : public ISurface {
public:
    bool SaveBMP(const std::string& fileName) override { return _T() && _T()->SaveBMP(fileName); }

    void SetColorKeyEnable(bool enable) override {
        if (_T()) _T()->SetColorKeyEnable(enable);
    }
    void SetAlphaEnable(bool enable) override {
        if (_T()) _T()->SetAlphaEnable(enable);
    }
    bool IsColorKeyEnable() const override { return _T() && _T()->IsColorKeyEnable(); }
    bool IsAlphaEnable() const override { return _T() && _T()->IsAlphaEnable(); }
    void SetColorKey(COLORREF key) override {
        if (_T()) _T()->SetColorKey(key);
    }
    COLORVALUE GetColorKey() const override { return _T() ? _T()->GetColorKey() : 0; }

    bool IsCreated() const override { return _T() && _T()->IsCreated(); }
    bool HasAlpha() const override { return _T() && _T()->HasAlpha(); }
    int GetFormat() const override { return _T() ? _T()->GetFormat() : -1; }
    SIZE GetSize() const override { return _T() ? _T()->GetSize() : SIZE{}; }
    void GetSize(int32_t& width, int32_t& height) const override {
        const SIZE size = GetSize();
        width = size.cx;
        height = size.cy;
    }
    int GetBpp() const override { return _T() ? _T()->GetBpp() : 0; }

    bool Lock() override { return _T() && _T()->Lock(); }
    void Unlock() override {
        if (_T()) _T()->Unlock();
    }
    uint8_t* GetBits() override { return _T() ? _T()->GetBits() : nullptr; }
    int32_t GetPitch() const override { return _T() ? _T()->GetPitch() : 0; }
    uint8_t* GetAlphaBits() override { return _T() ? _T()->GetAlphaBits() : nullptr; }
    int32_t GetAlphaPitch() const override { return _T() ? _T()->GetAlphaPitch() : 0; }

    void SetPixel(int32_t x, int32_t y, COLORVALUE color) override {
        if (_T()) _T()->SetPixel(x, y, color);
        _OnChanged(RECT{x, y, x + 1, y + 1});
    }
    COLORVALUE GetPixel(int32_t x, int32_t y) override { return _T() ? _T()->GetPixel(x, y) : 0; }
    void SetAlpha(int32_t x, int32_t y, uint8_t alpha) override {
        if (_T()) _T()->SetAlpha(x, y, alpha);
        _OnChanged(RECT{x, y, x + 1, y + 1});
    }
    uint8_t GetAlpha(int32_t x, int32_t y) override { return _T() ? _T()->GetAlpha(x, y) : 0; }

    void Fill(COLORREF color) override {
        if (_T()) _T()->Fill(color);
        _OnChanged(_Whole());
    }
    void Fill(COLORREF color, int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        if (_T()) _T()->Fill(color, left, top, right, bottom);
        _OnChanged(RECT{left, top, right, bottom});
    }
    void FillAlpha(uint8_t alpha) override {
        if (_T()) _T()->FillAlpha(alpha);
        _OnChanged(_Whole());
    }
    void FillAlpha(uint8_t alpha, int32_t left, int32_t top, int32_t right,
                   int32_t bottom) override {
        if (_T()) _T()->FillAlpha(alpha, left, top, right, bottom);
        _OnChanged(RECT{left, top, right, bottom});
    }
    void CopyAlpha(ISurface* source, int32_t dstLeft, int32_t dstTop, int32_t dstRight,
                   int32_t dstBottom, int32_t srcLeft, int32_t srcTop, int32_t srcRight,
                   int32_t srcBottom) override {
        if (_T()) {
            _T()->CopyAlpha(source, dstLeft, dstTop, dstRight, dstBottom, srcLeft, srcTop, srcRight,
                            srcBottom);
        }
        _OnChanged(RECT{dstLeft, dstTop, dstRight, dstBottom});
    }

    bool Restore() override { return _T() && _T()->Restore(); }
    void SetOwner(SurfaceOwner owner) override {
        m_Owner = owner;
        if (_T()) _T()->SetOwner(owner);
    }
    SurfaceOwner GetOwner() const override { return m_Owner; }

    void OnStretchDrawn(ISurface*, const RECT& changed) override { _OnChanged(changed); }
    void OnBlitDrawn(ISurface*, const RECT& changed) override { _OnChanged(changed); }
    void OnTransitionDrawn(ISurface*, ISurface*, const RECT& changed) override {
        _OnChanged(changed);
    }

protected:
    // Called after every change with the rectangle that may have changed (not cut to the
    // surface); also after the surface was made anew (Self calls it with the whole surface).
    virtual void _OnChanged(const RECT& changed) {}
    RECT _Whole() const {
        const SIZE size = GetSize();
        return RECT{0, 0, size.cx, size.cy};
    }

private:
    ISurface* _T() { return static_cast<Self*>(this)->_Target(); }
    const ISurface* _T() const { return const_cast<CSurfaceForwarder*>(this)->_T(); }

    SurfaceOwner m_Owner = nullptr;
};
