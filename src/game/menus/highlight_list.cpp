/*
 * Turns a list of row positions into a selectable list with two highlights, a hover one and a
 * chosen one. Init calls the virtual _MakeHighlights, which either loads the highlights from
 * pictures or creates them as flat translucent colours. It then parks both highlights at _Home
 * with alpha 0 and adds them to this draw list. Each frame HandleMouse offers the row areas as
 * pointer targets and finds the row under the cursor. On a click it chooses that row; otherwise it
 * tweens the hover highlight toward the row and steps the hover level up or down. After a choice,
 * HandleMouse does nothing until ClearChoice runs.
 */
#include "game/menus/highlight_list.h"

#include <algorithm>

#include "scene/pointer_targets.h"

namespace {

// The rows' hit areas and highlights stand this far above the row's y.
constexpr int32_t kRowOffsetY = 7;
constexpr int kRowTweenSteps = -15;  // fast start, slow end
constexpr int kGridTweenSteps = -12;
// Per-frame gains of the hover level. The row kind shows full alpha after 8 frames (8 × 32 = 256)
// and reaches kMaxHoverLevel after 12. The grid kind needs 22 frames to show full alpha and 32 to
// reach the maximum.
constexpr int kRowHoverRise = 32;
constexpr int kGridHoverRise = 12;
// From 384 the level falls for 16 frames before the alpha leaves 256, then 32 more frames to reach
// 0.
constexpr int kHoverFall = 8;
// This is more calls than the 32 the grid kind needs to lift the level from 0 to kMaxHoverLevel.
constexpr int kSettleSteps = 100;

constexpr const char* kHoverPicture = "obj\\h_004_000.bmp";
constexpr const char* kChosenPicture = "obj\\h_004_001.bmp";

// The created kinds: flat colours (0x00RRGGBB) over an alpha plane of 90.
constexpr COLORVALUE kHoverColor = 0x5580D1;
constexpr COLORVALUE kChosenColor = 0xD15569;
constexpr uint8_t kCreatedAlpha = 90;

// A failed Create leaves the picture as it was and skips the alpha plane. On success the whole
// alpha plane is filled with the same value, so the flat colour is uniformly translucent.
void CreateFlat(CPulsePicture& picture, int32_t width, int32_t height, COLORVALUE color) {
    if (!picture.Create(width, height, color, 0, false)) return;
    picture.GetOwnSurface().SetAlphaEnable(true);
    picture.GetOwnSurface().FillAlpha(kCreatedAlpha);
}

}  // namespace

// This must run after construction, because _MakeHighlights and _Home are virtual. Both highlights
// start invisible.
void CHighlightList::Init() {
    _MakeHighlights();
    const POINT home = _Home();
    for (CPulsePicture* picture : {&m_Hover, &m_Chosen}) {
        picture->SetPos(home.x, home.y);
        picture->SetAlpha(0);
    }
    Add(&m_Hover, 0);
    Add(&m_Chosen, 1);
}

void CHighlightList::_MakeHighlights() {
    m_Hover.Load(kHoverPicture);
    m_Chosen.Load(kChosenPicture);
}

void CSaveHighlightList::_MakeHighlights() {
    CreateFlat(m_Hover, 604, 120, kHoverColor);
    CreateFlat(m_Chosen, 604, 120, kChosenColor);
}

void CGridHighlightList::_MakeHighlights() {
    CreateFlat(m_Hover, 144, 108, kHoverColor);
    CreateFlat(m_Chosen, 144, 108, kChosenColor);
}

// Example: on the save kind (604 × 120), a row at (96, 200) with offset 7 gives {96, 193, 700,
// 313}. The size comes from the hover highlight for every row.
RECT CHighlightList::_RowArea(size_t row, int32_t offsetY) const {
    const POINT& place = m_Rows[row];
    // A row is treated as unreachable only when both of its coordinates equal kUnreachable. It
    // then yields an all-zero rect.
    if (place.x == kUnreachable && place.y == kUnreachable) return RECT{};
    const SIZE size = m_Hover.GetSize();
    const int32_t top = place.y - offsetY;
    return RECT{place.x, top, place.x + size.cx, top + size.cy};
}

// When hit areas overlap, the lowest index wins.
int CHighlightList::_FindRow(int32_t x, int32_t y, int32_t offsetY) const {
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        if (_RowArea(i, offsetY).Contains(x, y)) return int(i);
    }
    return -1;
}

void CHighlightList::_OfferRows(int32_t offsetY) const {
    CPointerTargets& targets = CPointerTargets::GetInstance();
    // Unreachable rows still add their all-zero rect.
    for (size_t i = 0; i < m_Rows.size(); ++i) targets.Add(_RowArea(i, offsetY));
}

// The hovered row is reset to -1 so that, after ClearChoice, the next HandleMouse treats the row
// under the cursor as newly entered and restarts the tween.
void CHighlightList::_Choose(int row, int32_t x, int32_t y) {
    m_IsChosen = true;
    m_ChosenRow = row;
    m_Chosen.SetPos(x, y);
    m_Chosen.SetAlpha(256);
    m_Hover.SetAlpha(0);
    m_HoveredRow = -1;
    m_HoverLevel = 0;
}

void CHighlightList::_StepHoverLevel(bool hovered, int rise) {
    m_HoverLevel = hovered ? std::min(m_HoverLevel + rise, kMaxHoverLevel)
                           : std::max(m_HoverLevel - kHoverFall, 0);
    // Levels between 256 and kMaxHoverLevel all show as 256. This keeps the highlight fully
    // visible for a while after the cursor leaves.
    m_Hover.SetAlpha(std::min(m_HoverLevel, 256));
}

// The row kinds move the hover highlight only in y; its x stays _Home().x.
void CHighlightList::HandleMouse(int32_t x, int32_t y, bool click) {
    if (m_IsChosen) return;
    _OfferRows(kRowOffsetY);
    const int row = _FindRow(x, y, kRowOffsetY);
    if (row >= 0 && click) {
        // The chosen highlight takes the row's x and sits kRowOffsetY above the row's y, matching
        // the hit area.
        _Choose(row, m_Rows[size_t(row)].x, m_Rows[size_t(row)].y - kRowOffsetY);
        return;
    }
    // Leaving every row also records -1, so coming back to the same row starts a new tween.
    if (row != m_HoveredRow) {
        m_HoveredRow = row;
        if (row >= 0) {
            const int32_t target = m_Rows[size_t(row)].y - kRowOffsetY;
            // While the hover highlight is invisible (level 0), the tween starts at the target, so
            // it appears in place instead of sliding from its old row.
            m_TweenY.Start(m_HoverLevel > 0 ? m_Hover.GetPos().y : target, target, kRowTweenSteps);
        }
    }
    // Each call advances the tween by one step.
    if (!m_TweenY.IsAtEnd()) {
        m_TweenY.Next();
        m_Hover.SetPos(_Home().x, m_TweenY.GetValue());
    }
    // Off every row, the level only falls; the highlight stays where it was.
    _StepHoverLevel(row >= 0, kRowHoverRise);
}

// Same flow as the row kind, but hit areas have no offset and the highlight tweens in both x and y
// to the cell's own position.
void CGridHighlightList::HandleMouse(int32_t x, int32_t y, bool click) {
    if (m_IsChosen) return;
    _OfferRows(0);
    const int cell = _FindRow(x, y, 0);
    if (cell >= 0 && click) {
        _Choose(cell, m_Rows[size_t(cell)].x, m_Rows[size_t(cell)].y);
        return;
    }
    if (cell != m_HoveredRow) {
        m_HoveredRow = cell;
        if (cell >= 0) {
            const POINT target = m_Rows[size_t(cell)];
            const POINT from = m_HoverLevel > 0 ? m_Hover.GetPos() : target;
            m_TweenX.Start(from.x, target.x, kGridTweenSteps);
            m_TweenY.Start(from.y, target.y, kGridTweenSteps);
        }
    }
    // Both tweens are advanced together while either of them has not ended.
    if (!m_TweenX.IsAtEnd() || !m_TweenY.IsAtEnd()) {
        m_TweenX.Next();
        m_TweenY.Next();
        m_Hover.SetPos(m_TweenX.GetValue(), m_TweenY.GetValue());
    }
    _StepHoverLevel(cell >= 0, kGridHoverRise);
}

// This does nothing when no row is chosen, so it never resets a hover in progress.
void CHighlightList::ClearChoice() {
    if (!m_IsChosen) return;
    m_IsChosen = false;
    m_ChosenRow = 0;
    m_HoverLevel = 0;
    m_Hover.SetAlpha(0);
    m_Chosen.SetAlpha(0);
}

// This passes no click, so the calls cannot choose a row. They only run the tweens and the hover
// level forward.
void CHighlightList::Settle(int32_t x, int32_t y) {
    ClearChoice();
    for (int i = 0; i < kSettleSteps; ++i) HandleMouse(x, y, false);
}
