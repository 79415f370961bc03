// CHighlightList: a set of row positions made into a selectable list. A hover highlight
// slides to the row under the cursor and pulses, a click marks one row as chosen with a
// second highlight; further input is ignored until the choice is cleared. The list is a
// draw list holding its two highlights, so its owner adds it to its own draw list.
//
// Three kinds: this base kind (the play scene's choice panel: highlights loaded from
// pictures), CSaveHighlightList (the save screen's rows) and CGridHighlightList (the
// thumbnail grids of the extras, moving in x and y).
#pragma once

#include <cstdint>
#include <vector>

#include "game/menus/pulse_picture.h"
#include "graphics/draw_list.h"
#include "graphics/tween.h"

class CHighlightList : public CDrawList {
public:
    // The hover level rises to this and shows min(level, 256) as the hover alpha.
    static constexpr int kMaxHoverLevel = 384;
    // Rows at this place (both coordinates) can never be reached.
    static constexpr int32_t kUnreachable = -5000;

    CHighlightList() = default;
    ~CHighlightList() override = default;

    // Makes the two highlights, places them at (highlight x, 0) with alpha 0 and shows them.
    void Init();

    // The rows, one (x, y) each; the owner clears and refills them.
    void ClearRows() { m_Rows.clear(); }
    void AddRow(int32_t x, int32_t y) { m_Rows.push_back(POINT{x, y}); }
    const std::vector<POINT>& GetRows() const { return m_Rows; }

    // Once per frame: the cursor (client coordinates) and whether the decide input went down.
    // The rows become the frame's pointer targets while none is chosen.
    virtual void HandleMouse(int32_t x, int32_t y, bool click);
    // Frees a choice: both highlights vanish, the hover level starts again from 0.
    void ClearChoice();
    // ClearChoice, then lets the hover highlight arrive under the cursor at once.
    void Settle(int32_t x, int32_t y);

    bool IsChosen() const { return m_IsChosen; }
    int GetChosenRow() const { return m_ChosenRow; }
    int GetHoveredRow() const { return m_HoveredRow; }
    CPulsePicture& GetHoverHighlight() { return m_Hover; }
    CPulsePicture& GetChosenHighlight() { return m_Chosen; }

protected:
    // Loads or creates both highlight pictures; a picture that fails stays empty.
    virtual void _MakeHighlights();
    // Where the highlights stand at Init, and the x of the hover highlight of the row kinds.
    virtual POINT _Home() const { return POINT{156, 0}; }

    // The row's hit area (the hover highlight's size, offsetY above the row's y); empty for
    // an unreachable row.
    RECT _RowArea(size_t row, int32_t offsetY) const;
    // The first row whose hit area holds the point, or -1.
    int _FindRow(int32_t x, int32_t y, int32_t offsetY) const;
    // The rows' hit areas become this frame's pointer targets (while no row is chosen).
    void _OfferRows(int32_t offsetY) const;
    // Marks the row chosen with the chosen highlight at (x, y); the hover highlight vanishes.
    void _Choose(int row, int32_t x, int32_t y);
    // Raises or lowers the hover level and shows it as the hover highlight's alpha.
    void _StepHoverLevel(bool hovered, int rise);

    CPulsePicture m_Hover;
    CPulsePicture m_Chosen;
    std::vector<POINT> m_Rows;
    bool m_IsChosen = false;
    int m_ChosenRow = 0;
    int m_HoveredRow = -1;
    CQuadTween m_TweenY;
    int m_HoverLevel = 0;
};

// The save screen's rows: 604 x 120 highlights in flat colours with a thin alpha, x = 96.
class CSaveHighlightList : public CHighlightList {
protected:
    void _MakeHighlights() override;
    POINT _Home() const override { return POINT{96, 0}; }
};

// The thumbnail grids: 144 x 108 highlights that move in x and y to the cell under the
// cursor; cells are hit without the rows' 7-pixel offset.
class CGridHighlightList : public CHighlightList {
public:
    void HandleMouse(int32_t x, int32_t y, bool click) override;

protected:
    void _MakeHighlights() override;
    POINT _Home() const override { return POINT{0, 0}; }

private:
    CQuadTween m_TweenX;
};
