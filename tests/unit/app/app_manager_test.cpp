#include "app/app_manager.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(AppManager, RecordsArePerThreadAndDroppedWhenEmpty) {
    CAppManager& manager = CAppManager::GetInstance();
    int presenterTag = 0;
    int soundTag = 0;
    auto* presenter = reinterpret_cast<CPresenter*>(&presenterTag);
    manager.SetPresenter(presenter);
    manager.SetSoundOwner(&soundTag);
    EXPECT_EQ(manager.GetPresenter(), presenter);
    EXPECT_EQ(manager.GetSoundOwner(), &soundTag);
    std::thread([&] {
        // Another thread has no record of its own.
        EXPECT_EQ(manager.GetPresenter(), nullptr);
        manager.ClearPresenter(presenter);  // clears it wherever it is
    }).join();
    EXPECT_EQ(manager.GetPresenter(), nullptr);
    EXPECT_EQ(manager.GetSoundOwner(), &soundTag);
    manager.SetUserValue(42);
    EXPECT_EQ(manager.GetUserValue(), 42);
    manager.ClearSoundOwner(&soundTag);
    // The record went with its last object, user value included.
    EXPECT_EQ(manager.GetUserValue(), 0);
    // No application: no window, and listeners go nowhere.
    EXPECT_EQ(manager.GetHWnd(), nullptr);
    manager.AddWindowListener(nullptr);
}

}  // namespace
