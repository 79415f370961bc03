/*
 * Tests CDirectDrawSurface against a DirectDraw object that the fixture creates for a made-up
 * window handle before each test and destroys after it. The cases show a surface taking the
 * desktop depth unless another is asked for, allowing one lock at a time, and being released when
 * its DirectDraw object is destroyed.
 */
#include "graphics/direct_draw_surface.h"

#include <gtest/gtest.h>

#include "../app/host_fixture.h"

namespace {

class DirectDrawSurfaceTest : public HostFixture {
protected:
    void SetUp() override { ASSERT_TRUE(CDirectDrawManager::Get().Create(Window())); }
    void TearDown() override { CDirectDrawManager::Get().Destroy(Window()); }
    // The handle is only the address of m_WindowTag, which gives each fixture its own key for the
    // manager.
    WindowHandle Window() { return reinterpret_cast<WindowHandle>(&m_WindowTag); }
    CDirectDraw* DirectDraw() { return CDirectDrawManager::Get().Find(Window()); }

    char m_WindowTag = 0;
};

TEST_F(DirectDrawSurfaceTest, TakesTheDesktopDepthOrTheOneAskedFor) {
    CDirectDrawSurface surface(DirectDraw());
    const struct {
        int desktop, asked, expected;
    } cases[] = {{32, 0, 32}, {16, 0, 16}, {24, 0, 24}, {32, 15, 15}, {16, 24, 24}};
    for (const auto& c : cases) {
        m_Host.SetDesktopBitsPerPixel(c.desktop);
        ASSERT_TRUE(surface.Create(40, 30, c.asked));
        EXPECT_EQ(surface.GetBpp(), c.expected);
        EXPECT_EQ(surface.GetSize(), (SIZE{40, 30}));
    }
    EXPECT_FALSE(surface.Create(0, 30, 32));
    EXPECT_FALSE(surface.IsCreated());
    CDirectDrawSurface orphan(nullptr);
    EXPECT_FALSE(orphan.Create(40, 30, 32));
}

TEST_F(DirectDrawSurfaceTest, OneLockAtATime) {
    CDirectDrawSurface surface(DirectDraw());
    ASSERT_TRUE(surface.Create(8, 8, 32));
    EXPECT_EQ(surface.GetBits(), nullptr);
    EXPECT_EQ(surface.GetPitch(), 0);
    ASSERT_TRUE(surface.Lock());
    EXPECT_FALSE(surface.Lock());
    EXPECT_NE(surface.GetBits(), nullptr);
    // 8 pixels of 4 bytes each make a pitch of 32.
    EXPECT_EQ(surface.GetPitch(), 32);
    EXPECT_TRUE(surface.Unlock());
    EXPECT_FALSE(surface.Unlock());
    EXPECT_EQ(surface.GetBits(), nullptr);
}

TEST_F(DirectDrawSurfaceTest, ReleasedWithItsDirectDrawObject) {
    CDirectDrawSurface surface(DirectDraw());
    ASSERT_TRUE(surface.Create(8, 8, 32));
    ASSERT_TRUE(surface.Lock());
    // Destroyed while the surface is still locked; the lock goes with it.
    CDirectDrawManager::Get().Destroy(Window());
    EXPECT_FALSE(surface.IsCreated());
    EXPECT_EQ(surface.GetBits(), nullptr);
    // It belongs to no DirectDraw object any more.
    EXPECT_FALSE(surface.Create(8, 8, 32));
}

}  // namespace
