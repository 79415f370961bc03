/*
 * Runs CGameStores in a scratch working directory. A first Load with no files fails, applies the
 * given defaults and writes nothing; Save then writes the play, global, configuration and
 * selection files, and a second object reads them back. A damaged configuration file also makes
 * Load fail and get the defaults, and the damaged bytes are kept under a .bad name.
 */
#include <gtest/gtest.h>

#include "game/game_stores.h"
#include "unit/file/scoped_work_dir.h"

namespace {

// Defaults callback, which supplies configuration Int(6) whenever the configuration file is
// missing or damaged.
void Defaults(CVariableStore& config) {
    config.Int(6) = 80;
}

TEST(StoresTest, FreshGameGetsDefaultsAndSavesEverything) {
    ScopedWorkDir dir;
    {
        CGameStores stores;
        EXPECT_FALSE(stores.Load(Defaults));
        EXPECT_EQ(stores.Config().Int(6), 80);
        EXPECT_EQ(stores.Play().GetIntCount(), 1000);
        EXPECT_EQ(stores.Global().GetStrCount(), 30);
        EXPECT_EQ(stores.Config().GetIntCount(), 2000);
        EXPECT_FALSE(dir.Exists("save"));  // missing files are not written at load
        stores.Play().Int(1) = 11;
        stores.Global().Str(0) = "g";
        stores.Config().Int(6) = 50;
        stores.Choices().Add(3, "yes");
        stores.Save();
    }
    for (const char* file :
         {"save/save00.sav", "save/global.sav", "save/cfg.sav", "save/read/selection.sav"})
        EXPECT_TRUE(dir.Exists(file)) << file;
    CGameStores again;
    EXPECT_TRUE(again.Load(Defaults));
    EXPECT_EQ(again.Play().Int(1), 11);
    EXPECT_EQ(again.Global().Str(0), "g");
    EXPECT_EQ(again.Config().Int(6), 50);
    EXPECT_TRUE(again.Choices().Contains(3, "yes"));
}

TEST(StoresTest, DamagedConfigurationGetsDefaults) {
    ScopedWorkDir dir;
    dir.Write("save/cfg.sav", "bad!");
    CGameStores stores;
    EXPECT_FALSE(stores.Load(Defaults));
    EXPECT_EQ(stores.Config().Int(6), 80);
    EXPECT_EQ(dir.Read("save/cfg.sav.bad"), Bytes("bad!"));
}

}  // namespace
