/*
 * Exercises CVariableStore, a fixed count of numbers and texts tied to a save file. Its payload is
 * written behind a four-byte length and compressed into that file. Each test runs inside a
 * ScopedWorkDir, and backslash names such as "save\\save00.sav" are read back as
 * "save/save00.sav". The tests cover the exact byte layout, a round trip through Save and Load,
 * and damaged or reshaped files that are kept as ".bad" and replaced by a zeroed file. They also
 * check the dummy shared by out-of-range indexes, that assignment keeps the file name, that the
 * payload parser refuses what it cannot hold, and that a save cut off by SIGKILL never loses the
 * file.
 */
#include "script/variable_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "file/zip_buffer.h"
#include "platform/byte_cursor.h"
#include "unit/file/scoped_work_dir.h"

namespace {

// Sets the name first and then the two counts.
CVariableStore MakeStore(const std::string& name, int32_t numbers, int32_t texts) {
    CVariableStore store;
    store.SetFileName(name);
    store.SetIntCount(numbers);
    store.SetStrCount(texts);
    return store;
}

TEST(VariableStoreTest, SavesAndLoadsWithTheFileFormat) {
    ScopedWorkDir dir;
    CVariableStore store = MakeStore("save\\save00.sav", 3, 3);
    store.Int(0) = -7;
    store.Int(2) = 0x12345678;
    store.Str(1) = "a";
    store.Str(2) = "\x95\x5C\x8E\xA6";  // Shift-JIS stays bytes
    ASSERT_TRUE(store.Save());          // creates "save\"

    // Three little-endian u32s come first: number count, text count and rawSize. Each number
    // follows as 4 little-endian bytes (-7 is F9 FF FF FF). Each text follows as a u32 length that
    // counts its closing zero, then its bytes and that zero: "a" is 2 0 0 0 'a' 0, and an empty
    // text is a bare length of 0. 43 bytes in all.
    const std::vector<uint8_t> expected = {
        3,    0,    0,    0,    3,    0,    0,    0,    0,    0,    0,    0,  // counts, rawSize 0
        0xF9, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0,    0x78, 0x56, 0x34, 0x12,  // numbers
        0,    0,    0,    0,                                                     // empty text
        2,    0,    0,    0,    'a',  0,                                         // "a"
        5,    0,    0,    0,    0x95, 0x5C, 0x8E, 0xA6, 0};
    EXPECT_EQ(store.BuildPayload(), expected);
    // The file starts with the payload length as a little-endian u32, 43 here, and the compressed
    // block follows.
    std::vector<uint8_t> file = dir.Read("save/save00.sav");
    ASSERT_GT(file.size(), 8u);
    uint32_t declared = 0;
    EXPECT_TRUE(platform::ByteCursor(file.data(), file.size()).U32(declared));
    EXPECT_EQ(declared, expected.size());
    CZipBuffer zip;
    zip.SetDecodeSource(file.data() + 4, uint32_t(file.size() - 4));
    ASSERT_TRUE(zip.Decode());
    EXPECT_EQ(std::vector<uint8_t>(zip.GetDecoded(), zip.GetDecoded() + zip.GetDecodedSize()),
              expected);

    CVariableStore back = MakeStore("save\\save00.sav", 3, 3);
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.Int(0), -7);
    EXPECT_EQ(back.Int(2), 0x12345678);
    EXPECT_EQ(back.Str(0), "");
    EXPECT_EQ(back.Str(2), "\x95\x5C\x8E\xA6");
    // A good load creates no ".bad" copy.
    EXPECT_FALSE(dir.Exists("save/save00.sav.bad"));
}

// In each case Load fails, zeroes the store, copies the file's exact bytes to ".bad" and writes a
// zeroed file of the store's shape, so a second Load succeeds. A well-formed file whose counts
// differ from the store's shape, such as 1000 numbers loaded into 999, is handled the same way.
TEST(VariableStoreTest, DamagedOrReshapedFilesAreKeptAndReplaced) {
    ScopedWorkDir dir;
    CVariableStore big = MakeStore("big.sav", 1000, 100);
    big.Int(5) = 5;
    ASSERT_TRUE(big.Save());
    std::vector<uint8_t> bigBytes = dir.Read("big.sav");
    // Compresses a hand-made payload into the file layout, leaving its four-byte length prefix at
    // zero.
    auto fileOf = [](const std::vector<uint8_t>& payload) {
        CZipBuffer zip;
        zip.SetEncodeSource(payload.data(), uint32_t(payload.size()));
        EXPECT_TRUE(zip.Encode(9));
        std::vector<uint8_t> file(4 + zip.GetEncodedSize());
        std::memcpy(file.data() + 4, zip.GetEncoded(), zip.GetEncodedSize());
        return file;
    };
    std::vector<uint8_t> shortPayload = BuildSavePayload({1, 2, 3}, {"x"});
    shortPayload.resize(shortPayload.size() - 3);  // the text runs past the end
    std::vector<uint8_t> withRaw = BuildSavePayload({1, 2, 3}, {"x"});
    // Byte 8 is the low byte of rawSize.
    withRaw[8] = 2;  // rawSize, and the two bytes of the raw block
    withRaw.resize(withRaw.size() + 2, 7);
    std::vector<uint8_t> withTail = BuildSavePayload({1, 2, 3}, {"x"});
    // 4096 zero bytes after the last text, which the loader refuses.
    withTail.resize(withTail.size() + 4096);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t numbers, texts;
    };
    const Case cases[] = {
        {"4-byte file", {1, 2, 3, 4}, 3, 1},
        {"empty file", {}, 3, 1},
        {"not a block", Bytes("0000garbage that does not inflate"), 3, 1},
        {"1000 numbers into 999", bigBytes, 999, 100},
        {"payload shorter than its counts", fileOf(shortPayload), 3, 1},
        {"a raw block", fileOf(withRaw), 3, 1},
        {"bytes after the last text", fileOf(withTail), 3, 1},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file and its ".bad" copy.
        std::filesystem::remove_all(dir.Path() + "/s");
        dir.Write("s/x.sav", c.bytes);
        CVariableStore store = MakeStore("s\\x.sav", c.numbers, c.texts);
        // A nonzero value shows that a failed Load zeroes the store.
        store.Int(0) = 99;
        EXPECT_FALSE(store.Load()) << c.what;
        EXPECT_EQ(store.Int(0), 0) << c.what;
        EXPECT_EQ(dir.Read("s/x.sav.bad"), c.bytes) << c.what;
        // The fresh file is a zeroed store of this shape.
        CVariableStore again = MakeStore("s\\x.sav", c.numbers, c.texts);
        EXPECT_TRUE(again.Load()) << c.what;
        // A later good save leaves the kept copy alone.
        ASSERT_TRUE(again.Save());
        EXPECT_TRUE(dir.Exists("s/x.sav.bad")) << c.what;
    }
}

// A missing file resets every value without creating the save folder, and a store with no file
// name fails both Load and Save.
TEST(VariableStoreTest, MissingFileOrNameResetsWithoutWriting) {
    ScopedWorkDir dir;
    CVariableStore store = MakeStore("save\\none.sav", 2, 2);
    store.Int(1) = 4;
    store.Str(1) = "t";
    EXPECT_FALSE(store.Load());
    EXPECT_EQ(store.Int(1), 0);
    EXPECT_EQ(store.Str(1), "");
    EXPECT_FALSE(dir.Exists("save"));
    CVariableStore nameless;
    EXPECT_FALSE(nameless.Load());
    EXPECT_FALSE(nameless.Save());
}

// Any out-of-range index, past either end and in any store, reaches one shared number slot or one
// shared text slot. A store with no counts set reaches it even at index 0, while an in-range write
// such as play.Int(999) leaves it alone.
TEST(VariableStoreTest, OutOfRangeIndexesShareOneDummy) {
    CVariableStore play = MakeStore("", 1000, 100);
    CVariableStore global = MakeStore("", 100, 30);
    play.Int(1000) = 1234;
    EXPECT_EQ(global.Int(-1), 1234);
    global.Str(30) = "dummy";
    EXPECT_EQ(play.Str(-5), "dummy");
    CVariableStore empty;
    EXPECT_EQ(empty.Int(0), 1234);
    play.Int(999) = 1;
    EXPECT_EQ(global.Int(-1), 1234);
}

// Assignment copies the counts and values but the target keeps its own file name.
TEST(VariableStoreTest, CopyKeepsTheFileName) {
    CVariableStore a = MakeStore("a.sav", 2, 1);
    CVariableStore b = MakeStore("b.sav", 5, 5);
    a.Int(1) = 3;
    a.Str(0) = "x";
    b = a;
    EXPECT_EQ(b.GetFileName(), "b.sav");
    EXPECT_EQ(b.GetIntCount(), 2);
    EXPECT_EQ(b.Int(1), 3);
    EXPECT_EQ(b.Str(0), "x");
}

// Every cut from 0 to one byte short must be refused.
TEST(VariableStoreTest, PayloadParserRefusesWhatItCannotHold) {
    std::vector<uint8_t> good = BuildSavePayload({1, 2}, {"", "ab"});
    SSavePayload out;
    ASSERT_TRUE(ParseSavePayload(good.data(), good.size(), out));
    EXPECT_EQ(out.texts[1], "ab");
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(ParseSavePayload(good.data(), cut, out)) << cut;
    std::vector<uint8_t> huge = good;
    huge[0] = 0xFF;  // intCount far past the end
    // The count becomes 0x7F0000FF, about 2.1 billion numbers.
    huge[3] = 0x7F;
    EXPECT_FALSE(ParseSavePayload(huge.data(), huge.size(), out));
}

// A writer killed at any moment leaves either the old save or the new one, whole.
TEST(VariableStoreTest, KilledWriterNeverLosesTheSave) {
    ScopedWorkDir dir;
    // Each store is fully decided by its seed: the numbers come from a generator seeded with it,
    // Int(0) is then overwritten with the seed, and the texts are 50 to 249 copies of one letter.
    auto fill = [](CVariableStore& store, int32_t seed) {
        std::mt19937 random{uint32_t(seed)};
        for (int i = 0; i < 2000; ++i) store.Int(i) = int32_t(random());
        store.Int(0) = seed;
        for (int i = 0; i < 100; ++i)
            store.Str(i) = std::string(50 + random() % 200, char('a' + i % 26));
    };
    CVariableStore first = MakeStore("save\\cfg.sav", 2000, 100);
    fill(first, 1);
    ASSERT_TRUE(first.Save());

    std::mt19937 random(42);
    for (int round = 0; round < 60; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child saves new contents with rising seeds until the parent kills it, so the kill
        // can land at any point of a save.
        if (child == 0) {
            CVariableStore store = MakeStore("save\\cfg.sav", 2000, 100);
            for (int32_t seed = 2;; ++seed) {
                fill(store, seed);
                store.Save();
            }
        }
        // Waits 1 to 21 ms before the kill.
        usleep(1000 + random() % 20000);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        CVariableStore check = MakeStore("save\\cfg.sav", 2000, 100);
        ASSERT_TRUE(check.Load()) << "round " << round;
        CVariableStore expected = MakeStore("", 2000, 100);
        // Int(0) names the seed the saved file came from, so the expected contents can be rebuilt
        // and compared whole.
        fill(expected, check.Int(0));
        ASSERT_EQ(check.BuildPayload(), expected.BuildPayload()) << "round " << round;
        // No load ever found damage, since a damaged file would have left a ".bad" copy.
        ASSERT_FALSE(dir.Exists("save/cfg.sav.bad"));
    }
}

}  // namespace
