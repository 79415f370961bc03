// CPointerTargets: the buttons the player can reach on the screen shown, as rectangles in
// client coordinates, for the gamepad's d-pad. Button groups and highlight lists add their
// live members whenever their scene feeds them the mouse (scenes do so every frame for the
// screen's active buttons); the game loop clears the list at the start of each frame, so at
// the end of a frame it holds what that frame offered. One list, used by the game loop's
// thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gamepad.h"
#include "platform/geometry.h"

// The index of the rectangle the pointer at `from` goes to for a step toward (dx, dy) (one
// of them 1 or -1, the other 0), or -1. Only rectangles lying wholly beyond the pointer that
// way count (so one under the pointer never does); the nearest wins, by the gap along the
// direction plus twice the gap across it; on a tie the one more in line, then the first.
int FindTargetToward(POINT from, int32_t dx, int32_t dy, const std::vector<RECT>& rects);

class CPointerTargets : public platform::PadTargets {
public:
    static CPointerTargets& GetInstance();

    void Clear() { m_Rects.clear(); }
    // Empty rectangles and ones already listed (a list fed twice in a frame) are left out.
    void Add(const RECT& rect);
    const std::vector<RECT>& GetRects() const { return m_Rects; }

    bool HasTargets() const override { return !m_Rects.empty(); }
    // The middle of the rectangle FindTargetToward chooses.
    bool FindTarget(POINT from, int32_t dx, int32_t dy, POINT& target) const override;

private:
    std::vector<RECT> m_Rects;
};
