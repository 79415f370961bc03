// The player's files (stores, read records, the choice history, the player's settings) when
// something other than a sound file sits under their name: whatever cannot be read, or set
// aside, stays untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "file/player_settings.h"
#include "file/zip_buffer.h"
#include "platform/byte_cursor.h"
#include "script/choice_history.h"
#include "script/read_record.h"
#include "script/variable_store.h"
#include "unit/file/ordinary_file_rights.h"
#include "unit/file/scoped_work_dir.h"

namespace {

// One owner of a player file: where it lives, how it loads and how it saves.
struct SOwner {
    const char* name;
    const char* hostFile;
    std::function<bool()> loadAndSave;  // loads, changes something, saves: the save's result
};

std::vector<SOwner> Owners() {
    return {
        {"store", "save/cfg.sav",
         [] {
             CVariableStore store;
             store.SetFileName("save\\cfg.sav");
             store.SetIntCount(20);
             store.SetStrCount(2);
             (void)store.Load();
             store.Int(3) = 9;
             return store.Save();
         }},
        {"read record", "save/read/scn/a.txt",
         [] {
             CReadRecord record;
             record.Open("scn\\a.txt");
             record.Mark(7);
             return record.Save();
         }},
        {"choice history", "save/read/selection.sav",
         [] {
             CChoiceHistory history;
             history.Load();
             history.Add(5, "x");
             return history.Save();
         }},
        {"player settings", "save/korvane.ini",
         [] {
             CPlayerSettings settings(platform::GetSaveFolder());
             (void)settings.Load();
             return settings.Set(&SPlayerSettings::voice, 1);
         }},
    };
}

// Ways the file can be out of reach without being damaged. Only regular files are taken in
// the save folder: a symbolic link there is out of reach too, whatever it points to.
enum class EObstacle { kFifo, kFolder, kNoRights, kLink, kDamagedNoRoomAside };

const char* Name(EObstacle obstacle) {
    switch (obstacle) {
        case EObstacle::kFifo:
            return "FIFO";
        case EObstacle::kFolder:
            return "folder";
        case EObstacle::kNoRights:
            return "mode 000";
        case EObstacle::kLink:
            return "symbolic link";
        case EObstacle::kDamagedNoRoomAside:
            return "damaged, every .bad name taken";
    }
    return "";
}

TEST(PlayerFileTest, UnreadableOrUnkeepableFilesAreNeverWrittenOver) {
    const EObstacle obstacles[] = {EObstacle::kFifo, EObstacle::kFolder, EObstacle::kNoRights,
                                   EObstacle::kLink, EObstacle::kDamagedNoRoomAside};
    for (const SOwner& owner : Owners()) {
        for (EObstacle obstacle : obstacles) {
            SCOPED_TRACE(std::string(owner.name) + ", " + Name(obstacle));
            ScopedWorkDir dir;
            const std::string path = dir.Path() + "/" + owner.hostFile;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            const std::vector<uint8_t> damaged = Bytes("\x01\x02\x03\x04\x05\x06\x07\x08\x09");
            switch (obstacle) {
                case EObstacle::kFifo:
                    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
                    break;
                case EObstacle::kFolder:
                    std::filesystem::create_directory(path);
                    break;
                case EObstacle::kNoRights:
                    dir.Write(owner.hostFile, damaged);
                    chmod(path.c_str(), 0);
                    break;
                case EObstacle::kLink:
                    dir.Write("elsewhere", damaged);
                    std::filesystem::create_symlink(dir.Path() + "/elsewhere", path);
                    break;
                case EObstacle::kDamagedNoRoomAside:
                    dir.Write(owner.hostFile, damaged);
                    dir.Write(std::string(owner.hostFile) + ".bad", "old");
                    for (int n = 1; n < 100; ++n)
                        dir.Write(std::string(owner.hostFile) + ".bad." + std::to_string(n), "o");
                    break;
            }
            const auto start = std::chrono::steady_clock::now();
            {
                ScopedOrdinaryFileRights rights;
                ASSERT_TRUE(rights.Holds());
                EXPECT_FALSE(owner.loadAndSave());
            }
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
            struct stat st {};
            ASSERT_EQ(lstat(path.c_str(), &st), 0);
            switch (obstacle) {
                case EObstacle::kFifo:
                    EXPECT_TRUE(S_ISFIFO(st.st_mode));
                    break;
                case EObstacle::kFolder:
                    EXPECT_TRUE(S_ISDIR(st.st_mode));
                    break;
                case EObstacle::kLink:
                    EXPECT_TRUE(S_ISLNK(st.st_mode));
                    EXPECT_EQ(dir.Read("elsewhere"), damaged);
                    break;
                case EObstacle::kNoRights:
                    EXPECT_EQ(st.st_mode & 0777, 0u);
                    chmod(path.c_str(), 0600);
                    EXPECT_EQ(dir.Read(owner.hostFile), damaged);
                    break;
                case EObstacle::kDamagedNoRoomAside:
                    EXPECT_EQ(dir.Read(owner.hostFile), damaged);
                    break;
            }
        }
    }
}

// A save file of some 30 KB that inflates to 32 MiB, more than a global store can need:
// refused as damaged, kept aside and replaced by a fresh file.
TEST(PlayerFileTest, StoreRefusesABlockLargerThanItsShapeCanNeed) {
    ScopedWorkDir dir;
    std::vector<uint8_t> zeros(32u << 20);
    CZipBuffer zip;
    zip.SetEncodeSource(zeros.data(), uint32_t(zeros.size()));
    ASSERT_TRUE(zip.Encode(1));
    std::vector<uint8_t> file;
    platform::ByteWriter out(file);
    out.U32(uint32_t(zeros.size()));
    out.Bytes(zip.GetEncoded(), zip.GetEncodedSize());
    dir.Write("save/global.sav", file);
    CVariableStore store;
    store.SetFileName("save\\global.sav");
    store.SetIntCount(100);
    store.SetStrCount(30);
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(dir.Read("save/global.sav.bad"), file);
    CVariableStore again;
    again.SetFileName("save\\global.sav");
    again.SetIntCount(100);
    again.SetStrCount(30);
    EXPECT_TRUE(again.Load());
}

}  // namespace
