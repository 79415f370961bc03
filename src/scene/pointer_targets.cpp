/*
 * FindTargetToward scores rectangles for one d-pad step. CPointerTargets is one shared list that
 * callers fill through Add, and FindTarget turns the chosen rectangle into a point at its middle.
 */
#include "scene/pointer_targets.h"

#include <algorithm>

namespace {

// Gaps across the direction weigh this much more than gaps along it.
constexpr int64_t kAcrossWeight = 2;

// How far a coordinate lies outside the span [low, high); 0 inside it.
int64_t GapTo(int32_t p, int32_t low, int32_t high) {
    if (p < low) return int64_t(low) - p;
    // The high edge is exclusive, so for the span [0, 10) the point 10 is 1 away (10 - 9).
    if (p >= high) return int64_t(p) - (high - 1);
    return 0;
}

}  // namespace

int FindTargetToward(POINT from, int32_t dx, int32_t dy, const std::vector<RECT>& rects) {
    const bool horizontal = dx != 0;
    const bool forward = (horizontal ? dx : dy) > 0;
    const int32_t along = horizontal ? from.x : from.y;
    const int32_t across = horizontal ? from.y : from.x;
    int best = -1;
    int64_t bestScore = 0, bestAcross = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT& rect = rects[i];
        if (rect.IsEmpty()) continue;
        const int32_t low = horizontal ? rect.left : rect.top;
        const int32_t high = horizontal ? rect.right : rect.bottom;
        // The gap runs from the pointer to the near edge. Stepping right from x = 100, a rectangle
        // with left 130 gives 30. One with left 100 or less gives 0 or below and is skipped.
        const int64_t gap = forward ? int64_t(low) - along : int64_t(along) - (high - 1);
        if (gap <= 0) continue;
        const int64_t side = horizontal ? GapTo(across, rect.top, rect.bottom)
                                        : GapTo(across, rect.left, rect.right);
        // With a gap of 30 and a side gap of 5, the score is 30 + 2 * 5 = 40.
        const int64_t score = gap + kAcrossWeight * side;
        // The strict comparisons keep the earlier index when both the score and the side gap tie.
        if (best < 0 || score < bestScore || (score == bestScore && side < bestAcross)) {
            best = int(i);
            bestScore = score;
            bestAcross = side;
        }
    }
    return best;
}

CPointerTargets& CPointerTargets::GetInstance() {
    static CPointerTargets instance;
    return instance;
}

void CPointerTargets::Add(const RECT& rect) {
    if (rect.IsEmpty() || std::find(m_Rects.begin(), m_Rects.end(), rect) != m_Rects.end()) return;
    m_Rects.push_back(rect);
}

bool CPointerTargets::FindTarget(POINT from, int32_t dx, int32_t dy, POINT& target) const {
    const int index = FindTargetToward(from, dx, dy, m_Rects);
    if (index < 0) return false;
    const RECT& rect = m_Rects[size_t(index)];
    // Integer halves: for left 10 and a width of 5 the x is 12.
    target = POINT{rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
    return true;
}
