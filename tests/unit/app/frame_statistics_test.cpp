/*
 * Drives CFrameStatistics with a virtual clock and records what it passes to a view and to a
 * dirty-rectangle source. Timed phases are bracketed with Begin and End, and each DrawStatistics
 * call closes a frame. The averages shown here come after a first sixteen-call window. The tests
 * check the formatted text, the rectangle added for the drawn text, and the switches for dirty
 * rects and enabling.
 */
#include "app/frame_statistics.h"

#include <gtest/gtest.h>

#include <vector>

#include "virtual_clock_fixture.h"

namespace {

class RecordingView : public IStatisticsView {
public:
    // Keeps the last text drawn; the 120 by 60 size returned here comes back as the dirty
    // rectangle added at the origin.
    SIZE DrawStatisticsText(const std::string& text) override {
        m_Text = text;
        return SIZE{120, 60};
    }
    std::string m_Text;
};

// Serves fixed dirty rectangles from m_Rects and collects in m_Added the ones the statistics add.
class RectList : public IDirtyRectSource {
public:
    int GetDirtyRectCount() override { return int(m_Rects.size()); }
    RECT GetDirtyRect(int index) override { return m_Rects[index]; }
    void AddDirtyRect(const RECT& rect) override { m_Added.push_back(rect); }
    std::vector<RECT> m_Rects;
    std::vector<RECT> m_Added;
};

class FrameStatisticsTest : public VirtualClockFixture {};

TEST_F(FrameStatisticsTest, AveragesSixteenFramesIntoTheText) {
    CFrameController controller;
    RectList rects;
    rects.m_Rects = {RECT{1, 2, 300, 40}, RECT{-5, 0, 800, 600}};
    CFrameStatistics statistics(&controller, &rects);
    RecordingView view;

    for (int frame = 0; frame < 16; ++frame) statistics.DrawStatistics(&view);  // a first window
    // All sixteen frames in this window have the same phases, so each average equals one frame's
    // value.
    for (int frame = 0; frame < 16; ++frame) {
        statistics.Begin(CFrameStatistics::kMove);
        m_Clock.Advance(3);
        statistics.End(CFrameStatistics::kMove);
        statistics.Begin(CFrameStatistics::kDraw);
        m_Clock.Advance(5);
        statistics.End(CFrameStatistics::kDraw);
        statistics.Begin(CFrameStatistics::kSleep);
        m_Clock.Advance(12);
        statistics.End(CFrameStatistics::kSleep);
        statistics.DrawStatistics(&view);
    }
    // 20 ms frames: 50 fps, below the target of 60.
    EXPECT_EQ(view.m_Text,
              "FPS : 50 / 60\nMSG   :     0mSec\nMOVE  :     3mSec\nDRAW  :     5mSec\n"
              "SLEEP :    12mSec\nFRAME :    20mSec");
    ASSERT_FALSE(rects.m_Added.empty());
    EXPECT_EQ(rects.m_Added.back(), (RECT{0, 0, 120, 60}));

    statistics.SetShowDirtyRects(true);
    // With dirty rects shown, the text grows by five lines: the source's two rectangles, then
    // three lines of zeros for slots it does not fill.
    EXPECT_EQ(statistics.FormatText().substr(view.m_Text.size()),
              "\nDIRTY_RECT : Left=  1 Top=  2 Right=300 Botton= 40"
              "\nDIRTY_RECT : Left= -5 Top=  0 Right=800 Botton=600"
              "\nDIRTY_RECT : Left=  0 Top=  0 Right=  0 Botton=  0"
              "\nDIRTY_RECT : Left=  0 Top=  0 Right=  0 Botton=  0"
              "\nDIRTY_RECT : Left=  0 Top=  0 Right=  0 Botton=  0");
}

TEST_F(FrameStatisticsTest, FpsIsCappedAtTheTargetAndNothingHappensWhenDisabled) {
    CFrameController controller(30);
    CFrameStatistics statistics(&controller);
    RecordingView view;
    for (int frame = 0; frame < 16; ++frame) statistics.DrawStatistics(&view);
    for (int frame = 0; frame < 16; ++frame) {
        m_Clock.Advance(10);  // 100 fps measured
        statistics.DrawStatistics(&view);
    }
    // Ten-millisecond frames measure 100 fps, but the first figure is capped at the target of 30.
    EXPECT_EQ(view.m_Text.substr(0, 14), "FPS : 30 / 30\n");

    view.m_Text.clear();
    // While disabled, DrawStatistics leaves the view untouched, so its cleared text stays empty.
    statistics.SetEnabled(false);
    statistics.DrawStatistics(&view);
    EXPECT_TRUE(view.m_Text.empty());
    statistics.SetEnabled(true);
    statistics.DrawStatistics(nullptr);  // no view: ignored
}

}  // namespace
