// Debugging aid: per-phase frame times averaged over 16 frames and shown as a small text
// block at the top left of the frame. The text is formatted here; drawing it is left to a
// view (the graphics side owns fonts and surfaces), which reports the extent it covered.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/frame_controller.h"
#include "app/stopwatch.h"
#include "platform/geometry.h"

// The frame's dirty rectangles (the presenter's list): shown in the text, and told which
// area the text covered.
class IDirtyRectSource {
public:
    virtual int GetDirtyRectCount() = 0;
    virtual RECT GetDirtyRect(int index) = 0;
    virtual void AddDirtyRect(const RECT& rect) = 0;
    virtual ~IDirtyRectSource() = default;
};

// Draws the statistics text at (0, 0) in a small white font; returns the size it covered.
class IStatisticsView {
public:
    virtual SIZE DrawStatisticsText(const std::string& text) = 0;
    virtual ~IStatisticsView() = default;
};

class CFrameStatistics {
public:
    enum Phase { kMessage, kMove, kDraw, kSleep, kPhaseCount };

    explicit CFrameStatistics(IFrameController* controller = nullptr,
                              IDirtyRectSource* dirtyRects = nullptr)
        : m_Controller(controller), m_DirtyRects(dirtyRects) {}

    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    void SetShowDirtyRects(bool show) { m_ShowDirtyRects = show; }
    void SetFrameController(IFrameController* controller) { m_Controller = controller; }
    void SetDirtyRectSource(IDirtyRectSource* source) { m_DirtyRects = source; }

    void Begin(Phase phase);
    void End(Phase phase);

    // Once per frame: accounts the frame, refreshes the averages every 16th frame and hands
    // the text to the view. Nothing happens when disabled or without view or controller.
    void DrawStatistics(IStatisticsView* view);

    // The text as it stands now.
    std::string FormatText();

private:
    void _UpdateAverages();

    bool m_Enabled = true;
    bool m_ShowDirtyRects = false;
    IFrameController* m_Controller;
    IDirtyRectSource* m_DirtyRects;
    CStopwatch m_FrameStopwatch;
    std::array<CStopwatch, kPhaseCount> m_PhaseStopwatches;
    uint32_t m_FrameSum = 0;
    std::array<uint32_t, kPhaseCount> m_PhaseSums{};
    int m_Counter = 0;  // frames modulo 16
    int m_ShownFps = 0;
    uint32_t m_ShownFrame = 0;
    std::array<uint32_t, kPhaseCount> m_ShownPhases{};
};
