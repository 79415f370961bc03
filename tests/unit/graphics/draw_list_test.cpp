#include "graphics/draw_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/dirty_rect_list.h"

namespace {

std::vector<RECT> RectsOf(const CDirtyRectList& list) {
    std::vector<RECT> rects;
    for (int i = 0; i < list.GetCount(); ++i) rects.push_back(list.GetRect(i));
    return rects;
}

struct AddCase {
    const char* name;
    std::vector<RECT> added;
    std::vector<RECT> expected;
};

TEST(DirtyRectList, MergesContainsAndCollapses) {
    const AddCase cases[] = {
        {"overlap", {{0, 0, 10, 10}, {5, 5, 20, 20}}, {{0, 0, 20, 20}}},
        {"touching edges", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"touching corners", {{0, 0, 10, 10}, {10, 10, 20, 20}}, {{0, 0, 20, 20}}},
        {"apart", {{0, 0, 10, 10}, {11, 0, 20, 10}}, {{0, 0, 10, 10}, {11, 0, 20, 10}}},
        {"contained ignored", {{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},
        {"empty ignored", {{5, 5, 5, 9}, {0, 0, 3, 3}, {4, 4, 9, 4}}, {{0, 0, 3, 3}}},
        // The bridge joins the first entry, which then takes in the third: one box.
        {"grown entry keeps merging",
         {{0, 0, 10, 10}, {30, 0, 40, 10}, {10, 0, 30, 10}},
         {{0, 0, 40, 10}}},
        {"fifth collapses to the bounding box",
         {{0, 0, 2, 2}, {10, 0, 12, 2}, {20, 0, 22, 2}, {30, 0, 32, 2}, {40, 40, 42, 42}},
         {{0, 0, 42, 42}}},
    };
    for (const AddCase& c : cases) {
        CDirtyRectList list;
        for (const RECT& r : c.added) list.Add(r);
        EXPECT_EQ(RectsOf(list), c.expected) << c.name;
    }
}

TEST(DirtyRectList, BoundsClipPendUntilClearAndFillUp) {
    CDirtyRectList list;
    list.SetBounds(0, 0, 640, 480);
    list.Add(600, 400, 700, 500);  // bounds not installed yet
    EXPECT_EQ(list.GetRect(0), (RECT{600, 400, 700, 500}));
    EXPECT_FALSE(list.HasBounds());
    list.Clear();
    ASSERT_TRUE(list.HasBounds());
    list.Add(600, 400, 700, 500);
    EXPECT_EQ(list.GetRect(0), (RECT{600, 400, 640, 480}));
    list.Add(700, 0, 800, 10);  // wholly outside: nothing
    EXPECT_EQ(list.GetCount(), 1);

    // Rectangles covering the bounds' area make the list full.
    list.Clear();
    list.Add(0, 0, 640, 240);
    list.Add(0, 241, 640, 480);
    EXPECT_FALSE(list.IsFull());
    EXPECT_EQ(list.GetCount(), 2);
    list.Add(0, 200, 640, 300);
    EXPECT_TRUE(list.IsFull());
    EXPECT_EQ(RectsOf(list), (std::vector<RECT>{{0, 0, 640, 480}}));
    list.Add(1000, 1000, 1001, 1001);
    EXPECT_EQ(list.GetCount(), 1);
    list.Clear();
    EXPECT_FALSE(list.IsFull());
    EXPECT_EQ(list.GetCount(), 0);

    // Bounds as far as a clipping sprite sets them span more than 32 bits of area.
    constexpr int32_t kFar = 1 << 30;
    CDirtyRectList far;
    far.SetBounds(-kFar, -kFar, kFar, kFar);
    far.Clear();
    far.Add(0, 0, 10, 10);
    EXPECT_FALSE(far.IsFull());
    EXPECT_EQ(far.GetCount(), 1);

    // With bounds the fifth separate rectangle makes the list full.
    for (int i = 0; i < 5; ++i) list.Add(i * 10, 0, i * 10 + 2, 2);
    EXPECT_TRUE(list.IsFull());
    EXPECT_EQ(RectsOf(list), (std::vector<RECT>{{0, 0, 640, 480}}));
}

TEST(DirtyRectList, WiderBoundsApplyAtOnceNarrowerOnesAtTheNextClear) {
    CDirtyRectList list;
    list.SetBounds(0, 0, 800, 496);
    list.Clear();
    list.Add(0, 0, 800, 496);
    ASSERT_TRUE(list.IsFull());
    // A clip taken away (bounds far out): the area below the old bounds is drawn too.
    list.SetBounds(-1000, -1000, 10000, 10000);
    list.Add(0, 0, 800, 600);
    EXPECT_FALSE(list.IsFull());
    EXPECT_EQ(RectsOf(list), (std::vector<RECT>{{0, 0, 800, 600}}));
    // Narrower again: what is added before the next Clear is still cut to the wide bounds.
    list.SetBounds(0, 0, 100, 100);
    list.Add(50, 50, 900, 700);
    EXPECT_EQ(RectsOf(list), (std::vector<RECT>{{0, 0, 900, 700}}));
    list.Clear();
    list.Add(50, 50, 900, 700);
    EXPECT_EQ(RectsOf(list), (std::vector<RECT>{{50, 50, 100, 100}}));
}

// A child that records what the list asks of it.
class Probe : public IGraphicObject {
public:
    Probe(std::string name, std::vector<std::string>& log, RECT area = {})
        : m_Name(std::move(name)), m_Log(log), m_Area(area) {}

    void Update() override {
        m_Log.push_back(m_Name + ".update");
        if (onUpdate) onUpdate();
    }
    void Draw(CSurface*, int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        const RECT r{left, top, right, bottom};
        m_Log.push_back(r.IsEmpty()
                            ? m_Name + ".clear"
                            : m_Name + ".draw(" + std::to_string(left) + "," + std::to_string(top) +
                                  "," + std::to_string(right) + "," + std::to_string(bottom) + ")");
        m_Dirty.Clear();
        if (onDraw) onDraw();
    }
    void Invalidate() override { m_Dirty.Add(m_Area); }
    void Refresh() override { Invalidate(); }
    int GetDirtyCount() override { return m_Dirty.GetCount(); }
    RECT GetDirtyRect(int index) override { return m_Dirty.GetRect(index); }
    void SetClip(int32_t, int32_t, int32_t, int32_t) override {}
    RECT GetClip() const override { return {}; }
    bool IsClipped() const override { return false; }
    bool IsValid() const override { return true; }

    std::function<void()> onUpdate;
    std::function<void()> onDraw;

private:
    std::string m_Name;
    std::vector<std::string>& m_Log;
    RECT m_Area;
    CDirtyRectList m_Dirty;
};

class DrawListTest : public ::testing::Test {
protected:
    std::vector<std::string> TakeLog() { return std::exchange(m_Log, {}); }

    std::vector<std::string> m_Log;
    Probe a{"a", m_Log, {0, 0, 10, 10}};
    Probe b{"b", m_Log, {5, 0, 15, 10}};
    Probe c{"c", m_Log, {100, 100, 110, 110}};
    CDrawList list;
};

TEST_F(DrawListTest, PrioritiesAndMembership) {
    list.AddTop(&a);
    EXPECT_EQ(list.GetPriority(&a), -1000);
    list.Add(&b, 5);
    list.AddTop(&c);
    EXPECT_EQ(list.GetPriority(&c), 15);
    list.Add(&c, 99);  // already present: nothing changes
    EXPECT_EQ(list.GetPriority(&c), 15);
    list.Add(nullptr, 1);
    list.Remove(nullptr);
    list.SetPriority(nullptr, 3);
    list.Remove(&b);
    EXPECT_FALSE(list.Contains(&b));
    EXPECT_EQ(list.GetPriority(&b), 0);
    EXPECT_TRUE(list.Contains(&a));
}

TEST_F(DrawListTest, DrawsEachDirtyRectInPriorityOrderAndClearsHiddenChildren) {
    list.Add(&b, 2);
    list.Add(&a, 1);
    list.Add(&c, 2);  // same priority as b: stays after it
    list.SetHidden(&c, true);
    EXPECT_EQ(list.GetDirtyCount(), 2);  // a and b merged; c's area marked by hiding it
    TakeLog();
    list.DrawDirty(nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a.draw(0,0,15,10)", "b.draw(0,0,15,10)",
                                                   "c.clear", "a.draw(100,100,110,110)",
                                                   "b.draw(100,100,110,110)", "c.clear"}));
    // Nothing dirty: every child only clears.
    list.DrawDirty(nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a.clear", "b.clear", "c.clear"}));
    // A hidden child's own changes are not collected.
    c.Invalidate();
    EXPECT_EQ(list.GetDirtyCount(), 0);
}

TEST_F(DrawListTest, ChangesDuringAWalkTakeEffectWhenItEnds) {
    list.Add(&a, 1);
    list.Add(&b, 2);
    a.onUpdate = [&] {
        list.Remove(&b);
        list.Add(&c, 0);
    };
    list.Update();
    // b was removed before its turn; c was added during the walk and waits for the next one.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a.update"}));
    EXPECT_FALSE(list.Contains(&b));
    EXPECT_TRUE(list.Contains(&c));
    a.onUpdate = nullptr;
    list.Update();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a.update", "c.update"}));

    // Removed and added again inside one walk: kept, skipped for the rest of that walk.
    list.SetPaused(&c, true);
    a.onUpdate = [&] {
        list.Remove(&a);
        list.Add(&a, 1);
    };
    list.Update();
    EXPECT_TRUE(list.Contains(&a));
    a.onUpdate = nullptr;
    list.Update();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a.update", "a.update"}));

    // Removing everything while drawing: the walk finishes over live entries, then the list is
    // empty.
    a.onDraw = [&] { list.RemoveAll(); };
    list.DrawDirty(nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"c.draw(0,0,15,10)", "a.draw(0,0,15,10)"}));
    EXPECT_FALSE(list.Contains(&a));
    EXPECT_FALSE(list.Contains(&c));
    // The removed objects' areas stay dirty for the next frame.
    EXPECT_EQ(list.GetDirtyCount(), 2);
}

TEST_F(DrawListTest, RemovingOrHidingMarksTheAreaForRedraw) {
    list.Add(&a, 1);
    list.Add(&c, 2);
    list.DrawDirty(nullptr);
    TakeLog();
    list.Remove(&c);
    list.DrawDirty(nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a.draw(100,100,110,110)"}));
    list.SetHidden(&a, true);
    list.DrawDirty(nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a.clear"}));
    EXPECT_TRUE(list.IsHidden(&a));
    list.SetPriority(&a, 7);  // hidden, but still marks where it is
    EXPECT_EQ(list.GetDirtyCount(), 1);
}

TEST_F(DrawListTest, NestedListPassesRectanglesBothWays) {
    CDrawList inner;
    inner.Add(&b, 0);
    list.Add(&a, 0);
    list.Add(&inner, 1);
    EXPECT_EQ(list.GetDirtyCount(), 1);  // a and b merged
    TakeLog();
    list.DrawDirty(nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a.draw(0,0,15,10)", "b.draw(0,0,15,10)"}));
    inner.SetClip(0, 0, 8, 8);
    list.DrawDirty(nullptr);
    // Only b marked its area; the clip reaches the inner list's rectangles from its next Clear.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a.draw(5,0,15,10)", "b.draw(5,0,8,8)"}));
    list.SetHidden(&inner, true);
    inner.Invalidate();
    list.DrawDirty(nullptr);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a.draw(5,0,8,8)", "b.clear"}));
    EXPECT_EQ(inner.GetDirtyCount(), 0);
}

}  // namespace
