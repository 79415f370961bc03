/*
 * Drives the highlight lists one HandleMouse call per frame and checks the two CPulsePicture
 * highlights they own. The hover highlight fades in, slides between rows, lingers and fades out;
 * on a click the chosen highlight takes its place until Settle clears the choice. The save list
 * draws its 604 x 120 highlight 7 pixels above a row's y and hits that band too; the grid list
 * uses 144 x 108 cells with no offset; the base list places its loaded pictures at x 156.
 */
#include "game/menus/highlight_list.h"

#include <gtest/gtest.h>

#include "scene/pointer_targets.h"
#include "unit/menus/menu_fixture.h"

namespace {

// The save screen's rows: row r at (96, 79 + 126 r), highlights 604 x 120.
class SaveRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_List.Init();
        // Rows start at y 79, 205, 331 and 457; RowY adds 20 so the cursor lands inside each one.
        for (int r = 0; r < 4; ++r) m_List.AddRow(96, 79 + 126 * r);
    }
    // The cursor over row r.
    static int32_t RowY(int r) { return 79 + 126 * r + 20; }

    CSaveHighlightList m_List;
};

TEST_F(SaveRowsTest, HoverFadesInSlidesBetweenRowsAndLingers) {
    CPulsePicture& hover = m_List.GetHoverHighlight();
    EXPECT_EQ(hover.GetSize(), (SIZE{604, 120}));
    EXPECT_EQ(hover.GetAlpha(), 0);
    // Fully visible within 8 frames; it jumps to a row when it was invisible.
    for (int frame = 1; frame <= 8; ++frame) {
        m_List.HandleMouse(300, RowY(0), false);
        // Alpha rises 32 per frame, from 32 after the first frame to 256 after the eighth; the
        // highlight sits at row 0's y of 79 minus 7.
        EXPECT_EQ(hover.GetAlpha(), std::min(32 * frame, 256)) << frame;
        EXPECT_EQ(hover.GetPos(), (POINT{96, 72})) << frame;
    }
    EXPECT_EQ(m_List.GetHoveredRow(), 0);
    for (int frame = 0; frame < 10; ++frame) m_List.HandleMouse(300, RowY(0), false);

    // To row 2 over 15 frames, fast first.
    std::vector<int32_t> ys;
    for (int frame = 1; frame <= 15; ++frame) {
        m_List.HandleMouse(300, RowY(2), false);
        ys.push_back(hover.GetPos().y);
    }
    // Row 2's y is 79 + 252 = 331, so the slide ends 7 pixels above it, at 324.
    EXPECT_EQ(ys.back(), 79 + 252 - 7);
    EXPECT_GT(ys[0] - 72, ys[14] - ys[13]);  // the first step is the longest
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i], ys[i - 1]);

    // Leaving every row: 16 frames still fully visible, then faded out over 32.
    for (int frame = 1; frame <= 48; ++frame) {
        m_List.HandleMouse(10, 10, false);
        // Frame 17 gives 248 and frame 48 gives 256 - 8 x 32 = 0.
        EXPECT_EQ(hover.GetAlpha(), frame <= 16 ? 256 : 256 - 8 * (frame - 16)) << frame;
    }
    EXPECT_EQ(m_List.GetHoveredRow(), -1);
}

TEST_F(SaveRowsTest, ClicksChooseOneRowUntilTheChoiceIsCleared) {
    m_List.HandleMouse(50, RowY(1), true);  // left of every row
    EXPECT_FALSE(m_List.IsChosen());
    // RowY(1) - 27 = 198, which is row 1's y of 205 minus 7, the top of its highlight.
    m_List.HandleMouse(300, RowY(1) - 27, true);  // 7 pixels above row 1's y still hits it
    ASSERT_TRUE(m_List.IsChosen());
    EXPECT_EQ(m_List.GetChosenRow(), 1);
    EXPECT_EQ(m_List.GetChosenHighlight().GetPos(), (POINT{96, 79 + 126 - 7}));
    EXPECT_EQ(m_List.GetChosenHighlight().GetAlpha(), 256);
    EXPECT_EQ(m_List.GetHoverHighlight().GetAlpha(), 0);
    m_List.HandleMouse(300, RowY(3), true);  // ignored while chosen
    EXPECT_EQ(m_List.GetChosenRow(), 1);

    // Settle drops the choice and shows the hover highlight at once over the cursor's row 3, at y
    // 457 - 7 = 450, with no fade or slide.
    m_List.Settle(300, RowY(3));
    EXPECT_FALSE(m_List.IsChosen());
    EXPECT_EQ(m_List.GetChosenHighlight().GetAlpha(), 0);
    EXPECT_EQ(m_List.GetHoveredRow(), 3);
    EXPECT_EQ(m_List.GetHoverHighlight().GetAlpha(), 256);
    EXPECT_EQ(m_List.GetHoverHighlight().GetPos(), (POINT{96, 79 + 378 - 7}));
}

TEST_F(SaveRowsTest, UnreachableRowsAreNeverHit) {
    m_List.ClearRows();
    m_List.AddRow(CHighlightList::kUnreachable, CHighlightList::kUnreachable);
    m_List.AddRow(96, 79 + 126);
    // One pixel right of the unreachable row's x still misses it.
    m_List.HandleMouse(CHighlightList::kUnreachable + 1, CHighlightList::kUnreachable, true);
    EXPECT_FALSE(m_List.IsChosen());
    m_List.HandleMouse(300, RowY(1), true);
    EXPECT_EQ(m_List.GetChosenRow(), 1);
}

TEST_F(SaveRowsTest, RowsArePointerTargetsUntilOneIsChosen) {
    m_List.AddRow(CHighlightList::kUnreachable, CHighlightList::kUnreachable);
    CPointerTargets& targets = CPointerTargets::GetInstance();
    targets.Clear();
    m_List.HandleMouse(10, 10, false);
    std::vector<RECT> rows;
    // Each rect spans a highlight: x from 96 to 96 + 604, y from 72 + 126 r down 120 pixels. The
    // unreachable fifth row adds no rect.
    for (int r = 0; r < 4; ++r) rows.push_back(RECT{96, 72 + 126 * r, 700, 192 + 126 * r});
    EXPECT_EQ(targets.GetRects(), rows);
    m_List.HandleMouse(300, RowY(1), true);
    ASSERT_TRUE(m_List.IsChosen());
    targets.Clear();
    m_List.HandleMouse(300, RowY(1), false);
    EXPECT_FALSE(targets.HasTargets());
}

TEST(GridHighlightListTest, MovesInBothDirectionsToCellsWithoutTheRowOffset) {
    CGridHighlightList grid;
    grid.Init();
    EXPECT_EQ(grid.GetHoverHighlight().GetSize(), (SIZE{144, 108}));
    grid.AddRow(8, 82);
    grid.AddRow(328, 234);
    grid.AddRow(1000, 1000);
    grid.HandleMouse(10, 83, false);
    EXPECT_EQ(grid.GetHoverHighlight().GetPos(), (POINT{8, 82}));  // jumps when invisible
    // The grid fades in by 12 per frame, not the save list's 32.
    EXPECT_EQ(grid.GetHoverHighlight().GetAlpha(), 12);
    grid.HandleMouse(10, 81, false);  // above the cell: no 7-pixel offset
    EXPECT_EQ(grid.GetHoveredRow(), -1);
    for (int frame = 1; frame <= 12; ++frame) grid.HandleMouse(330, 240, false);
    EXPECT_EQ(grid.GetHoverHighlight().GetPos(), (POINT{328, 234}));
    grid.HandleMouse(330, 240, true);
    ASSERT_TRUE(grid.IsChosen());
    EXPECT_EQ(grid.GetChosenRow(), 1);
    EXPECT_EQ(grid.GetChosenHighlight().GetPos(), (POINT{328, 234}));
}

class BaseHighlightListTest : public menu_test::MenuTest {};

// The row's x of 150 is replaced by 156, while y 200 still gets the 7-pixel offset and becomes
// 193.
TEST_F(BaseHighlightListTest, ChoicePanelKindLoadsItsPicturesAtX156) {
    WriteFile("obj\\h_004_000.bmp", menu_test::SolidBmp(500, 30, 0x204080));
    WriteFile("obj\\h_004_001.bmp", menu_test::SolidBmp(500, 30, 0x802040));
    CHighlightList list;
    list.Init();
    EXPECT_EQ(list.GetHoverHighlight().GetBaseColor(), 0x204080u);
    EXPECT_EQ(list.GetChosenHighlight().GetBaseColor(), 0x802040u);
    list.AddRow(150, 200);
    list.HandleMouse(160, 200, false);
    EXPECT_EQ(list.GetHoverHighlight().GetPos(), (POINT{156, 193}));
}

}  // namespace
