// CTextSurface: rendered text as a surface. Its pixels are the text colour and its alpha
// plane is the glyph coverage, so text is shown, faded and moved like any picture.
// Anti-aliasing by 2 x 2 or 4 x 4 supersampling; drop shadows and outlines are built by
// blitting the same coverage in the decoration colour.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/font_style.h"
#include "graphics/surface.h"

class CTextSurface : public CSurfaceForwarder<CTextSurface> {
public:
    // Format index base of text surfaces.
    static constexpr int kKindText = 64;

    CTextSurface();
    ~CTextSurface() override;
    CTextSurface(const CTextSurface&) = delete;
    CTextSurface& operator=(const CTextSurface&) = delete;

    // A text surface is made by Render only: Create and Load are refused.
    [[nodiscard]] bool Create(int32_t width, int32_t height, int bpp, bool flag) override;
    [[nodiscard]] bool Load(const std::string& fileName, int bpp, bool flag) override;
    // Frees the picture and forgets the text, style and margin.
    void Release() override;

    // The picture's format with the text kind as its base.
    int GetFormat() const override;

    // Renders the stored text again with the stored style (at the desktop depth).
    bool Restore() override;
    void SetAutoRestore(bool autoRestore) override;
    bool IsAutoRestore() const override;

    // Draws the text with the style into a new picture of depth bpp (0 = desktop); the
    // flag asks for the DIB kind. Styles: 0 plain, 1 and 2 supersampled 2 x 2 and 4 x 4;
    // 3 to 5 drop shadow over 0 to 2; 6 to 8 outline over 0 to 2; 1106 to 1608 outline
    // with sides left out (11xx no top, 12xx no bottom, 13xx no left, 14xx no right,
    // 15xx left and right only, 16xx top and bottom only). Anything else fails.
    [[nodiscard]] bool Render(const std::string& text, int32_t style, int bpp = 0,
                              bool flag = false);

    // Recolours the text without rendering again: the shapes live in the alpha plane.
    void SetColor(COLORREF color);
    COLORREF GetColor() const;
    void SetShadowOffset(int32_t x, int32_t y);
    void GetShadowOffset(int32_t& x, int32_t& y) const;
    void SetDecorationColor(COLORREF color);
    COLORREF GetDecorationColor() const;
    // 0..255; values outside are clamped.
    void SetDecorationAlpha(int32_t alpha);
    int32_t GetDecorationAlpha() const;
    int32_t GetStyle() const;
    CFontStyle& GetFontStyle();
    const CFontStyle& GetFontStyle() const;
    // The width and height the decoration adds to the text.
    SIZE GetMargin() const;
    void GetMargin(int32_t& x, int32_t& y) const;

    // The picture itself (the blit family draws from it).
    CSurface& GetSurface() { return m_Surface; }
    const std::string& GetText() const { return m_Text; }

private:
    friend class CSurfaceForwarder<CTextSurface>;
    ISurface* _Target() { return &m_Surface; }
    // Style 0 to 2: the coverage of the text, supersampled by the factor (1, 2 or 4).
    bool _RenderCoverage(const std::string& text, int factor, int bpp, bool flag);
    // Renders the base style into a temporary and composes it onto a result grown by the
    // margin: in the decoration colour at each offset, then in the text colour at textAt.
    bool _RenderDecorated(const std::string& text, int baseStyle, int bpp, bool flag, SIZE margin,
                          const POINT* offsets, int offsetCount, POINT textAt);

    CFontStyle m_FontStyle;
    std::string m_Text;
    int32_t m_Style = 0;
    COLORREF m_DecorationColor = 0;
    int32_t m_ShadowX = 2;
    int32_t m_ShadowY = 2;
    int32_t m_DecorationAlpha = 255;
    int32_t m_MarginX = 0;
    int32_t m_MarginY = 0;
    CSurface m_Surface;
    uint8_t m_AutoRestore = 1;
    uint8_t m_Flag = 0;
};
