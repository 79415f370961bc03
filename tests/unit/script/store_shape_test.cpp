/*
 * Checks that StoreShapeForFile picks a store shape from a save file's path, ignoring letter case,
 * slash direction and extra leading folders. save00 gives the play shape, save01 to save20 give
 * the slot shape, and save21, one-digit slots or unknown names give null. It also pins three of
 * the shapes' sizes.
 */
#include "script/store_shape.h"

#include <gtest/gtest.h>

namespace {

TEST(StoreShapeTest, SaveFileNamesGiveTheirStores) {
    const struct {
        const char* path;
        const SStoreShape* shape;
    } cases[] = {
        {"save/save00.sav", &kPlayStoreShape}, {"SAVE\\Save00.SAV", &kPlayStoreShape},
        {"global.sav", &kGlobalStoreShape},    {"x/save/cfg.sav", &kConfigStoreShape},
        {"save/save01.sav", &kSlotStoreShape}, {"save/save20.sav", &kSlotStoreShape},
        {"save/save21.sav", nullptr},          {"save/save1.sav", nullptr},
        {"save/read/selection.sav", nullptr},  {"cfg.sav.bad", nullptr},
    };
    // The path is streamed into each failure so a broken row names itself.
    for (const auto& c : cases) EXPECT_EQ(StoreShapeForFile(c.path), c.shape) << c.path;
    EXPECT_EQ(kSlotStoreShape.numbers, 1000);
    EXPECT_EQ(kConfigStoreShape.numbers, 2000);
    EXPECT_EQ(kGlobalStoreShape.texts, 30);
}

}  // namespace
