/*
 * Accumulates per-phase times and whole-frame times, and on every sixteenth DrawStatistics call
 * turns the sums into averages, which FormatText renders with up to five dirty rectangles. Each
 * Begin/End pair adds one phase's elapsed time to its sum. DrawStatistics closes a frame by adding
 * the time since its previous call, then restarts the frame stopwatch, so a frame runs from one
 * DrawStatistics call to the next. The area the view drew on is handed back as a dirty rectangle.
 */
#include "app/frame_statistics.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kAveragedFrames = 16;
constexpr int kShownDirtyRects = 5;

// The shift divides a 16-frame sum by 16, and the mask keeps 12 bits, so averages above 4095 ms
// wrap. Example: a sum of 270 gives 16.
uint32_t Average(uint32_t sum) {
    return (sum >> 4) & 0xFFF;
}

}  // namespace

void CFrameStatistics::Begin(Phase phase) {
    m_PhaseStopwatches[phase].Start();
}

void CFrameStatistics::End(Phase phase) {
    m_PhaseSums[phase] += m_PhaseStopwatches[phase].Elapsed();
}

void CFrameStatistics::_UpdateAverages() {
    m_ShownFrame = Average(m_FrameSum);
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        m_ShownPhases[phase] = Average(m_PhaseSums[phase]);
        m_PhaseSums[phase] = 0;
    }
    m_FrameSum = 0;
    // A zero average gives 0 fps instead of dividing by zero. The result is capped at the
    // controller's target: 16 ms gives 62, which is shown as 60 at a 60 fps target.
    const int fps = m_ShownFrame ? int(1000 / m_ShownFrame) : 0;
    m_ShownFps = std::min(fps, m_Controller->GetFps());
}

std::string CFrameStatistics::FormatText() {
    const int target = m_Controller ? m_Controller->GetFps() : 0;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer,
                  "FPS : %2d / %2d\nMSG   : %5dmSec\nMOVE  : %5dmSec\nDRAW  : %5dmSec\n"
                  "SLEEP : %5dmSec\nFRAME : %5dmSec",
                  m_ShownFps, target, int(m_ShownPhases[kMessage]), int(m_ShownPhases[kMove]),
                  int(m_ShownPhases[kDraw]), int(m_ShownPhases[kSleep]), int(m_ShownFrame));
    std::string text = buffer;
    if (m_ShowDirtyRects && m_DirtyRects) {
        const int count = m_DirtyRects->GetDirtyRectCount();
        for (int i = 0; i < kShownDirtyRects; ++i) {
            // Missing rectangles are printed as zeros, so the block always has five
            // dirty-rectangle lines.
            const RECT rect = i < count ? m_DirtyRects->GetDirtyRect(i) : RECT{0, 0, 0, 0};
            std::snprintf(buffer, sizeof buffer,
                          "\nDIRTY_RECT : Left=%3d Top=%3d Right=%3d Botton=%3d", int(rect.left),
                          int(rect.top), int(rect.right), int(rect.bottom));
            text += buffer;
        }
    }
    return text;
}

void CFrameStatistics::DrawStatistics(IStatisticsView* view) {
    if (!m_Enabled || !view || !m_Controller) return;
    m_FrameSum += m_FrameStopwatch.Elapsed();
    // The first refresh happens on the sixteenth call, when the counter returns to 0.
    m_Counter = (m_Counter + 1) % kAveragedFrames;
    if (m_Counter == 0) _UpdateAverages();
    const SIZE extent = view->DrawStatisticsText(FormatText());
    if (m_DirtyRects) m_DirtyRects->AddDirtyRect(RECT{0, 0, extent.cx, extent.cy});
    m_FrameStopwatch.Start();
}
