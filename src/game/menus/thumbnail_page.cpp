/*
 * Builds one thumbnail page and animates it through step tables. Show copies the cells into six
 * strips, one per row in each direction, then plays the show steps; Hide plays the hide steps.
 * Each step starts up to three linear tweens of 16 frames and places its strips each frame at a
 * tween's value plus an offset, and the next step starts only when all of them have ended. At the
 * end of showing, the A strips rest at x = 0 and the B strips are hidden; at the end of hiding,
 * every strip is hidden.
 */
#include "game/menus/thumbnail_page.h"

#include <algorithm>
#include <vector>

namespace {

// Strips: A_r holds row r's cells left to right, B_r the same cells right to left.
enum Strip { A0, A1, A2, B0, B1, B2 };
constexpr int kStripCount = 6;
// The y of the top, middle and bottom rows; SPlace::row indexes this.
constexpr int32_t kRowY[CThumbnailPage::kRows] = {64, 216, 368};
constexpr int kTweenSteps = 16;
// Where strips wait until a step places them: below the screen.
constexpr POINT kParked{0, 800};

// Starts tween index (0..2) from from to to.
struct STween {
    int index, from, to;
};
// A strip placed each frame at (tween value + offset, row y).
struct SPlace {
    // Places strip at (m_Tweens[tween] value + offset, kRowY[row]).
    int strip, tween, offset, row;
};
// A step starts its tweens and places strips by them until all its tweens have ended.
struct SStep {
    std::vector<STween> tweens;
    std::vector<SPlace> places;
};

// Step 1 slides A0 in along the bottom from x 800 to 0. In step 2, A0 leaves the bottom to the
// left while B1 follows 800 pixels behind it, and B0 enters the middle from the left.
const std::vector<SStep> kShowSteps = {
    {{{2, 800, 0}}, {{A0, 2, 0, 2}}},
    {{{1, -800, 0}, {2, 0, -800}}, {{B0, 1, 0, 1}, {A0, 2, 0, 2}, {B1, 2, 800, 2}}},
    {{{0, 800, 0}, {1, 0, 800}, {2, 0, -800}},
     {{A0, 0, 0, 0}, {B0, 1, 0, 1}, {A1, 1, -800, 1}, {B1, 2, 0, 2}, {A2, 2, 800, 2}}},
};
const std::vector<SStep> kHideSteps = {
    {{{0, 0, -800}, {1, 0, 800}, {2, 0, -800}},
     {{A0, 0, 0, 0}, {B1, 0, 800, 0}, {A1, 1, 0, 1}, {B2, 1, -800, 1}, {A2, 2, 0, 2}}},
    {{{0, 0, -800}, {1, 0, 800}}, {{B1, 0, 0, 0}, {A2, 0, 800, 0}, {B2, 1, 0, 1}}},
    {{{0, 0, -800}}, {{A2, 0, 0, 0}}},
};

// Any phase other than kShowing maps to the hide steps; Update calls this only while a page is
// moving.
const std::vector<SStep>& StepsOf(int phase) {
    return phase == CThumbnailPage::kShowing ? kShowSteps : kHideSteps;
}

}  // namespace

void CThumbnailPage::ClearCells() {
    for (CSurface& cell : m_Cells) cell.Release();
}

// Every strip uses the size of the first created cell; with no created cell, every strip is
// released. Strips start fully transparent, so an empty cell leaves a clear hole. A strip copies
// row strip % 3, and a B strip puts cell i in column 4 - i.
void CThumbnailPage::_BuildStrips() {
    SIZE cell{};
    for (CSurface& each : m_Cells) {
        if (each.IsCreated()) {
            cell = each.GetSize();
            break;
        }
    }
    for (int strip = 0; strip < kStripCount; ++strip) {
        CSprite& sprite = m_Strips[size_t(strip)];
        Add(&sprite, strip);  // once: adding a child again changes nothing
        if (cell.cx == 0 || !sprite.Create(cell.cx * kColumns, cell.cy)) {
            sprite.Release();
            continue;
        }
        CSurface& picture = sprite.GetOwnSurface();
        picture.SetAlphaEnable(true);
        picture.FillAlpha(0);
        const int row = strip % kRows;
        const bool reversed = strip >= B0;
        const RECT all{0, 0, cell.cx * kColumns, cell.cy};
        for (int i = 0; i < kColumns; ++i) {
            CSurface& source = m_Cells[size_t(row * kColumns + i)];
            if (!source.IsCreated()) continue;
            const int32_t x = (reversed ? kColumns - 1 - i : i) * cell.cx;
            picture.Blt(&source, x, 0, RECT{0, 0, cell.cx, cell.cy}, all);
        }
    }
}

void CThumbnailPage::Show() {
    _BuildStrips();
    _StartPhase(kShowing);
}

void CThumbnailPage::Hide() {
    // Hiding during the show restarts from the first hide step.
    if (m_Phase == kHidden) return;
    _StartPhase(kHiding);
}

void CThumbnailPage::_StartPhase(int phase) {
    m_Phase = phase;
    m_Step = 0;
    // Strips that a step has not yet placed wait below the screen at full alpha.
    for (CSprite& strip : m_Strips) {
        strip.SetPos(kParked.x, kParked.y);
        strip.SetAlpha(256);
    }
    _StartStep();
}

void CThumbnailPage::_StartStep() {
    for (const STween& tween : StepsOf(m_Phase)[size_t(m_Step)].tweens)
        m_Tweens[size_t(tween.index)].Start(tween.from, tween.to, kTweenSteps);
}

void CThumbnailPage::Update() {
    if (IsMoving()) {
        const std::vector<SStep>& steps = StepsOf(m_Phase);
        const SStep& step = steps[size_t(m_Step)];
        bool done = true;
        for (const STween& tween : step.tweens) {
            // The tweens are stepped before the strips are placed, so a step's first frame already
            // moves.
            m_Tweens[size_t(tween.index)].Next();
            done &= m_Tweens[size_t(tween.index)].IsAtEnd();
        }
        for (const SPlace& place : step.places) {
            m_Strips[size_t(place.strip)].SetPos(
                m_Tweens[size_t(place.tween)].GetValue() + place.offset, kRowY[place.row]);
        }
        if (done) {
            if (++m_Step == int(steps.size()))
                _Finish();
            else
                _StartStep();
        }
    }
    CDrawList::Update();
}

void CThumbnailPage::_Finish() {
    // The B strips are hidden because, once settled, each row is shown by its A strip at x = 0.
    if (m_Phase == kShowing) {
        for (int row = 0; row < kRows; ++row) {
            m_Strips[size_t(A0 + row)].SetPos(0, kRowY[row]);
            m_Strips[size_t(B0 + row)].SetAlpha(0);
        }
        m_Phase = kShown;
    } else {
        for (CSprite& strip : m_Strips) strip.SetAlpha(0);
        m_Phase = kHidden;
    }
}
