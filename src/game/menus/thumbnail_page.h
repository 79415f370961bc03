// CThumbnailPage: one page of fifteen thumbnail cells (three rows of five) of the extras'
// panels. A page is shown and hidden by cutting its rows into strips that snake in from the
// lower right (each row travels left along the bottom, right along the middle and left
// along the top) and out through the top left. A draw list of its six strips.
#pragma once

#include <array>

#include "graphics/draw_list.h"
#include "graphics/sprite.h"
#include "graphics/tween.h"

class CThumbnailPage : public CDrawList {
public:
    static constexpr int kColumns = 5;
    static constexpr int kRows = 3;
    static constexpr int kCells = kColumns * kRows;
    enum Phase { kHidden = 0, kShowing = 1, kShown = 2, kHiding = 3 };

    // The cells, composed by the panel (an empty cell shows nothing).
    CSurface& GetCell(int index) { return m_Cells[size_t(index)]; }
    void ClearCells();

    // Rebuilds the strips from the cells and snakes the page in.
    void Show();
    // Snakes the page out.
    void Hide();
    int GetPhase() const { return m_Phase; }
    bool IsMoving() const { return m_Phase == kShowing || m_Phase == kHiding; }

    // Per frame: one step of the animation, then the strips.
    void Update() override;

private:
    void _BuildStrips();
    void _StartPhase(int phase);
    void _StartStep();
    void _Finish();

    std::array<CSurface, kCells> m_Cells;
    std::array<CSprite, 6> m_Strips;
    std::array<CLinearTween, 3> m_Tweens;
    int m_Phase = kHidden;
    int m_Step = 0;
};
