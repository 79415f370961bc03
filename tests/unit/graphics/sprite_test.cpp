/*
 * Checks the drawable objects behind IGraphicObject (CSprite, CCellSprite, CBoxObject) and
 * CDrawList, which composes them into a CDirtySurface. Each object keeps its own dirty rectangles:
 * a setter that really changes something marks the old and the new area, and Draw clears the
 * object's list while the target surface records what was written. The fixture gives a black 64 x
 * 64 32-bit target with an empty dirty list and a 10 x 10 red sprite at the origin.
 */
#include "graphics/sprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/box_object.h"
#include "graphics/cell_sprite.h"
#include "graphics/dirty_surface.h"
#include "graphics/draw_list.h"

namespace {

// kRed and kBlue are COLORVALUEs as GetPixel returns them; kRedRef is red as a COLORREF for
// filling.
constexpr COLORVALUE kRed = 0xFF0000;
constexpr COLORVALUE kBlue = 0x0000FF;
constexpr COLORREF kRedRef = 0x0000FF;

// The object's dirty rectangles in the order it holds them.
std::vector<RECT> DirtyOf(IGraphicObject& object) {
    std::vector<RECT> rects;
    for (int i = 0; i < object.GetDirtyCount(); ++i) rects.push_back(object.GetDirtyRect(i));
    return rects;
}

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Target.Create(64, 64, 32));
        m_Target.Fill(0);
        // Fill records its own rectangle, so the list is cleared afterwards and each test sees
        // only what it draws.
        m_Target.GetDirtyList().Clear();
        ASSERT_TRUE(m_Sprite.Create(10, 10, 32));
        m_Sprite.GetOwnSurface().Fill(kRedRef);
    }
    // The pixels of row y from x0 to x1 (exclusive).
    std::vector<COLORVALUE> Row(int32_t y, int32_t x0, int32_t x1) {
        std::vector<COLORVALUE> row;
        for (int32_t x = x0; x < x1; ++x) row.push_back(m_Target.GetPixel(x, y));
        return row;
    }

    CDirtySurface m_Target;
    CSprite m_Sprite;
};

TEST_F(SpriteTest, SettersMarkOldAndNewAreaOnlyWhenSomethingChanges) {
    // A newly created sprite is already dirty over its whole 10 x 10 area.
    EXPECT_TRUE(m_Sprite.IsValid());
    EXPECT_EQ(m_Sprite.GetSize(), (SIZE{10, 10}));
    EXPECT_EQ(DirtyOf(m_Sprite), (std::vector<RECT>{{0, 0, 10, 10}}));
    m_Sprite.Draw(&m_Target, 0, 0, 0, 0);
    // Setting the values the sprite already has marks nothing.
    m_Sprite.SetPos(0, 0);
    m_Sprite.SetAlpha(256);
    m_Sprite.SetDestRect(0, 0, 10, 10);
    EXPECT_TRUE(DirtyOf(m_Sprite).empty());
    // A move marks the old 0..10 area and the new 30..40 one.
    m_Sprite.SetPos(30, 0);
    EXPECT_EQ(DirtyOf(m_Sprite), (std::vector<RECT>{{0, 0, 10, 10}, {30, 0, 40, 10}}));
    EXPECT_EQ(m_Sprite.GetPos(), (POINT{30, 0}));

    // A rotation reaches beyond the destination; the dirty area follows the blend.
    m_Sprite.Draw(&m_Target, 0, 0, 0, 0);
    m_Sprite.SetBlend(2, 128);
    // The last dirty rectangle is the blended area, wider than the 30..40 destination on both
    // sides.
    const RECT turned = DirtyOf(m_Sprite).back();
    EXPECT_LT(turned.left, 30);
    EXPECT_GT(turned.right, 40);
    m_Sprite.ClearBlend();
    EXPECT_FALSE(m_Sprite.IsBlend());

    // Clipping cuts both the drawing and what is marked.
    m_Sprite.Draw(&m_Target, 0, 0, 0, 0);
    m_Sprite.SetClip(0, 0, 35, 64);
    m_Sprite.Draw(&m_Target, 0, 0, 0, 0);
    // With the clip at x < 35, moving from 30 to 31 clips the old 30..40 to 30..35 and the new
    // 31..41 to 31..35, and only one rectangle, 30..35, is left.
    m_Sprite.SetPos(31, 0);
    EXPECT_EQ(DirtyOf(m_Sprite), (std::vector<RECT>{{30, 0, 35, 10}}));
}

TEST_F(SpriteTest, DrawsClippedToTheRectangleAndItsClip) {
    m_Sprite.SetPos(2, 0);
    // Drawn with the rectangle 0..6 x 0..1, only the overlap with the sprite's 2..12 is written:
    // columns 2..5 of row 0. The draw clears the sprite's dirty list and the target records that
    // overlap.
    m_Sprite.Draw(&m_Target, 0, 0, 6, 1);
    EXPECT_EQ(Row(0, 0, 8), (std::vector<COLORVALUE>{0, 0, kRed, kRed, kRed, kRed, 0, 0}));
    EXPECT_EQ(m_Sprite.GetDirtyCount(), 0);
    EXPECT_EQ(m_Target.GetDirtyList().GetRect(0), (RECT{2, 0, 6, 1}));

    // The clip 0..4 narrows the next draw to columns 2 and 3.
    m_Sprite.SetClip(0, 0, 4, 64);
    m_Sprite.Draw(&m_Target, 0, 1, 64, 2);
    EXPECT_EQ(Row(1, 0, 8), (std::vector<COLORVALUE>{0, 0, kRed, kRed, 0, 0, 0, 0}));

    // Scaled: source 10 x 10 into 20 x 20.
    CSprite big;
    // Attach uses the sprite's own surface; the 20 x 20 destination stretches it, so 59 is its
    // last pixel and 60 is outside.
    big.Attach(&m_Sprite.GetOwnSurface());
    big.SetDestRect(40, 40, 60, 60);
    big.Draw(&m_Target, 0, 0, 64, 64);
    EXPECT_EQ(m_Target.GetPixel(59, 59), kRed);
    EXPECT_EQ(m_Target.GetPixel(60, 60), 0u);
}

TEST_F(SpriteTest, InvisibleOrEmptySpritesDrawNothingButStillClear) {
    // A sprite with alpha 0 writes no pixel, yet Draw still empties its dirty list.
    m_Sprite.SetAlpha(0);
    m_Sprite.Draw(&m_Target, 0, 0, 64, 64);
    EXPECT_EQ(m_Target.GetPixel(0, 0), 0u);
    EXPECT_EQ(m_Sprite.GetDirtyCount(), 0);

    // A sprite with no surface has a zero size, marks nothing when moved and stays invalid after a
    // failed Load.
    CSprite empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetSize(), (SIZE{}));
    empty.SetPos(5, 5);
    empty.Draw(&m_Target, 0, 0, 64, 64);
    EXPECT_EQ(empty.GetDirtyCount(), 0);
    EXPECT_FALSE(empty.Load("/nonexistent/picture.bmp"));
    EXPECT_FALSE(empty.IsValid());

    // Release marks the area it covered, and frees the own surface.
    m_Sprite.SetAlpha(256);
    m_Sprite.Draw(&m_Target, 0, 0, 0, 0);
    m_Sprite.Release();
    // Release marks the 0..10 area it last covered, so what lies beneath can be repainted.
    EXPECT_EQ(DirtyOf(m_Sprite), (std::vector<RECT>{{0, 0, 10, 10}}));
    EXPECT_FALSE(m_Sprite.GetOwnSurface().IsCreated());
}

TEST_F(SpriteTest, DrawListComposesIntoTheBackBuffer) {
    CSprite front;
    ASSERT_TRUE(front.Create(4, 4, 32));
    front.GetOwnSurface().Fill(0xFF0000);  // blue as a COLORREF
    front.SetPos(2, 2);
    CDrawList list;
    // The higher number is drawn on top: the blue front sprite covers columns 2..5 of row 3 over
    // the red one.
    list.Add(&front, 1);
    list.Add(&m_Sprite, 0);
    list.DrawDirty(&m_Target);
    EXPECT_EQ(Row(3, 0, 8),
              (std::vector<COLORVALUE>{kRed, kRed, kBlue, kBlue, kBlue, kBlue, kRed, kRed}));
    // The front sprite's area lies inside the back sprite's, so the first rectangle recorded on
    // the target is 0..10.
    EXPECT_EQ(m_Target.GetDirtyList().GetRect(0), (RECT{0, 0, 10, 10}));

    // Moving the front sprite repaints only the two small areas, back one first.
    m_Target.GetDirtyList().Clear();
    front.SetPos(30, 2);
    list.DrawDirty(&m_Target);
    EXPECT_EQ(Row(3, 0, 8), std::vector<COLORVALUE>(8, kRed));
    // The front sprite now covers 30..33; 29 and 34 stay black.
    EXPECT_EQ(Row(3, 29, 35), (std::vector<COLORVALUE>{0, kBlue, kBlue, kBlue, kBlue, 0}));
    std::vector<RECT> marked;
    for (int i = 0; i < m_Target.GetDirtyList().GetCount(); ++i)
        marked.push_back(m_Target.GetDirtyList().GetRect(i));
    EXPECT_EQ(marked, (std::vector<RECT>{{2, 2, 6, 6}, {30, 2, 34, 6}}));
}

// A 400 x 200 surface cut into 4 x 2 cells gives 100 x 100 cells; cell (3, 1) takes source
// 300..400 x 100..200, while GetSrcRect stays relative to the cell.
TEST(CellSprite, GridSelectsCellsAndKeepsTheRelativeSource) {
    CCellSprite cell;
    ASSERT_TRUE(cell.Create(400, 200, 32));
    cell.SetCells(4, 2);
    EXPECT_EQ(cell.GetSize(), (SIZE{100, 100}));
    EXPECT_EQ(cell.GetSurfaceSize(), (SIZE{400, 200}));
    EXPECT_EQ(cell.GetDestRect(), (RECT{0, 0, 100, 100}));
    cell.SetCell(3, 1);
    EXPECT_EQ(cell.GetAbsSrcRect(), (RECT{300, 100, 400, 200}));
    EXPECT_EQ(cell.GetSrcRect(), (RECT{0, 0, 100, 100}));
    // A column outside 0..3, above or below, reads back as 0; the row given is kept.
    cell.SetCell(7, 0);
    int column = -1, row = -1;
    cell.GetCell(column, row);
    EXPECT_EQ(column, 0);
    cell.SetCell(-3, 1);
    cell.GetCell(column, row);
    EXPECT_EQ(column, 0);
    EXPECT_EQ(row, 1);

    // A relative source of 10..60 in cell (2, 0) is offset by the cell's origin (200, 0) to
    // 210..260.
    cell.SetSrcRect(10, 20, 60, 70);
    cell.SetCell(2, 0);
    EXPECT_EQ(cell.GetSrcRect(), (RECT{10, 20, 60, 70}));
    EXPECT_EQ(cell.GetAbsSrcRect(), (RECT{210, 20, 260, 70}));
    cell.SetPos(5, 6);
    EXPECT_EQ(cell.GetDestRect(), (RECT{5, 6, 105, 106}));

    // Uneven division: cells take the integer boundaries.
    cell.SetCells(3, 1);
    cell.SetCell(1, 0);
    // 400 / 3 is not whole, so cell 1 runs from 400 * 1 / 3 = 133 to 400 * 2 / 3 = 266.
    EXPECT_EQ(cell.GetAbsSrcRect(), (RECT{133, 0, 266, 200}));

    // Attaching another surface resets the grid.
    CSurface other;
    ASSERT_TRUE(other.Create(50, 40, 32));
    ASSERT_TRUE(cell.Attach(&other));
    int columns = 0, rows = 0;
    cell.GetCells(columns, rows);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(cell.GetDestRect(), (RECT{0, 0, 50, 40}));
    EXPECT_EQ(cell.GetSrcRect(), (RECT{0, 0, 50, 40}));
}

// The box fills only the part of its rectangle inside the drawing rectangle: drawing from x 4
// paints columns 4 and 5 of the 2..6 box. On the 16-bit target red reads back as 0xF80000. After
// SetAlpha(10) the box still reports alpha 256.
TEST(BoxObject, FillsItsPartOfTheRectangle) {
    CDirtySurface target;
    ASSERT_TRUE(target.Create(16, 16, 16));
    target.Fill(0);
    CBoxObject box;
    box.SetRect(2, 2, 6, 6);
    box.SetColor(kRedRef);
    box.SetAlpha(10);
    EXPECT_EQ(box.GetAlpha(), 256);
    EXPECT_EQ(DirtyOf(box), (std::vector<RECT>{{2, 2, 6, 6}}));
    box.Draw(&target, 4, 0, 16, 16);
    EXPECT_EQ(target.GetPixel(3, 3), 0u);
    EXPECT_EQ(target.GetPixel(4, 3), 0xF80000u);
    EXPECT_EQ(target.GetPixel(6, 3), 0u);
    EXPECT_EQ(box.GetDirtyCount(), 0);

    // The clip follows the box: SetPos keeps the 4 x 4 size at 10..14 and SetSize makes it 10..12
    // x 10..13, without the box counting as clipped.
    box.SetPos(10, 10);
    EXPECT_EQ(box.GetClip(), (RECT{10, 10, 14, 14}));
    box.SetSize(2, 3);
    EXPECT_EQ(box.GetClip(), (RECT{10, 10, 12, 13}));
    EXPECT_EQ(box.GetSize(), (SIZE{2, 3}));
    EXPECT_FALSE(box.IsClipped());
}

}  // namespace
