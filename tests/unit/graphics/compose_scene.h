// A test scene built in memory at the desktop depth: a background, three character
// pictures with alpha planes, a colour-keyed picture, a rotated picture and a
// half-transparent message window, in one draw list. Used by the composition golden test
// and the composition benchmark.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "graphics/box_object.h"
#include "graphics/draw_list.h"
#include "graphics/sprite.h"

// The draw list is filled with the addresses of the sprites held as members, so it is only valid
// while this scene exists.
class ComposeScene {
public:
    static constexpr int32_t kWidth = 800;
    static constexpr int32_t kHeight = 600;

    // extras: the colour-keyed and the rotated picture as well.
    explicit ComposeScene(bool extras = true) {
        // Layers go into the list in order: background, three characters, message window and its
        // edge, then with extras the keyed and the rotated picture.
        _Background();
        const COLORVALUE tints[3] = {0xE08080, 0x80E080, 0x8080E0};
        for (int i = 0; i < 3; ++i) {
            _Character(m_Characters[i], tints[i]);
            m_Characters[i].SetPos(40 + i * 260, 120);
            m_List.Add(&m_Characters[i], 10 + i);
        }
        // A constructor cannot report failure, so the test process is stopped instead.
        if (!m_Window.Create(760, 150)) std::abort();  // the scene cannot be built
        m_Window.GetOwnSurface().Fill(0x602020);       // dark blue (COLORREF)
        m_Window.SetPos(20, 430);
        m_Window.SetAlpha(128);
        m_List.Add(&m_Window, 100);
        // A 3-pixel strip along the top of the 760 x 150 window placed at (20, 430).
        m_WindowEdge.SetRect(20, 430, 780, 433);
        m_WindowEdge.SetColor(0xF0F0F0);
        m_List.Add(&m_WindowEdge, 101);
        if (!extras) return;
        _Keyed();
        m_Keyed.SetPos(620, 20);
        m_List.Add(&m_Keyed, 50);
        _Pattern(m_Rotated, 120, 80);
        m_Rotated.SetPos(330, 40);
        m_Rotated.SetBlend(2, 128);  // an eighth of a turn
        m_List.Add(&m_Rotated, 51);
    }

    CDrawList& List() { return m_List; }
    CSprite& Character(int index) { return m_Characters[index]; }
    CSprite& Rotated() { return m_Rotated; }

private:
    void _Background() {
        if (!m_Background.Create(kWidth, kHeight)) std::abort();
        ISurface* s = m_Background.GetSurface();
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                // Red grows across and green down, each reaching 254 at the far edge (799 * 255 /
                // 800); blue alternates between two values in 40-pixel squares.
                const uint32_t r = uint32_t(x * 255 / kWidth), g = uint32_t(y * 255 / kHeight);
                const uint32_t b = ((x / 40 + y / 40) & 1) ? 0xA0 : 0x60;
                s->SetPixel(x, y, r << 16 | g << 8 | b);
            }
        }
        m_List.Add(&m_Background, 0);
    }
    // A figure: an opaque ellipse with a soft edge, transparent around it.
    void _Character(CSprite& sprite, COLORVALUE tint) {
        constexpr int32_t w = 200, h = 300;
        sprite.Create(w, h);
        ISurface* s = sprite.GetSurface();
        s->FillAlpha(0);
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                // Coordinates doubled and centred so the ellipse test needs only integers; d below
                // edge means inside.
                const int64_t dx = 2 * x - w, dy = 2 * y - h;
                const int64_t d = dx * dx * h * h + dy * dy * w * w;  // < w^2 h^2 inside
                const int64_t edge = int64_t(w) * w * h * h;
                // Alpha rises from 0 at the outline and reaches 255 once (edge - d) is a sixth of
                // edge, giving a soft band; the products stay well inside 64 bits.
                const int a =
                    d >= edge ? 0 : int(std::min<int64_t>(255, (edge - d) * 255 * 6 / edge));
                s->SetAlpha(x, y, uint8_t(a));
                // One 20-pixel square in three is darkened by 80, the rest by 0 to 95 according to
                // the row.
                const uint32_t shade = (x / 20 + y / 20) % 3 == 0 ? 80 : uint32_t(y * 96 / h);
                s->SetPixel(x, y, _Darken(tint, shade));
            }
        }
        s->SetAlphaEnable(true);
    }
    // Subtracts from each channel and stops at 0: 0xE0 darkened by 80 gives 0x90, 0x80 by 200
    // gives 0.
    static COLORVALUE _Darken(COLORVALUE color, uint32_t by) {
        COLORVALUE out = 0;
        for (int shift : {0, 8, 16}) {
            const uint32_t v = (color >> shift) & 0xFF;
            out |= (v > by ? v - by : 0) << shift;
        }
        return out;
    }
    void _Keyed() {
        constexpr int32_t size = 128;
        if (!m_Keyed.Create(size, size)) std::abort();
        ISurface* s = m_Keyed.GetSurface();
        for (int32_t y = 0; y < size; ++y) {
            for (int32_t x = 0; x < size; ++x) {
                // A checker of 16-pixel squares; the pure green ones are left out once colour
                // keying is on.
                const bool key = ((x / 16) + (y / 16)) % 2 == 0;
                s->SetPixel(x, y, key ? 0x00FF00 : 0xFFD040);
            }
        }
        s->SetColorKeyEnable(true);
    }
    void _Pattern(CSprite& sprite, int32_t w, int32_t h) {
        sprite.Create(w, h);
        ISurface* s = sprite.GetSurface();
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w; ++x) {
                // A 10-pixel white border on the top and left, a colour gradient inside.
                s->SetPixel(x, y,
                            (y < 10 || x < 10)
                                ? 0xFFFFFF
                                : uint32_t(x * 2) << 16 | uint32_t(y * 3) << 8 | 0x40);
            }
        }
    }

    CDrawList m_List;
    CSprite m_Background;
    CSprite m_Characters[3];
    CSprite m_Window;
    CBoxObject m_WindowEdge;
    CSprite m_Keyed;
    CSprite m_Rotated;
};
