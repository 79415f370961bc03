/*
 * Checks how a name is resolved to content. A loose file wins over a per-file packed file, which
 * wins over the first folder archive found, and names match without ASCII case and with either
 * separator. The tests also cover the signed name key, single-file names, refusal of damaged or
 * overlong pack data, and an index cache that follows the disk. CFile's item-counting reads,
 * seeks, writes and appends are checked too, with files written through ScopedWorkDir and loaded
 * by relative names.
 */
#include "file/file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "file/pack_format.h"
#include "file/pack_writer.h"
#include "file/path.h"
#include "file/plain_file.h"
#include "file/zip_archive_file.h"
#include "file/zip_single_file.h"
#include "platform/byte_cursor.h"
#include "unit/file/scoped_work_dir.h"

namespace {

std::string LoadText(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!LoadFileBytes(name, bytes)) return "<none>";
    return std::string(bytes.begin(), bytes.end());
}

// Build failures count as test failures, but the bytes are still returned.
std::vector<uint8_t> Archive(const std::vector<SPackInput>& files) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(BuildPackArchive(files, out));
    return out;
}

std::vector<uint8_t> Single(const std::string& name, const std::string& text) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(BuildSinglePackedFile(name, Bytes(text), out));
    return out;
}

TEST(FileTest, LooseThenSingleThenArchive) {
    ScopedWorkDir dir;
    dir.Write("data/bg.pak", Archive({{"a.bmp", Bytes("archive a")},
                                      {"b.bmp", Bytes("archive b")},
                                      {"c.bmp", Bytes("archive c")}}));
    dir.Write("data/bg/a.bmp", "loose a");
    dir.Write("data/bg/b98109112.pak", Single("b.bmp", "single b"));
    // a.bmp exists loose, b.bmp as a single packed file and in the archive, c.bmp only in
    // data/bg.pak, so each line shows one level of the order.
    EXPECT_EQ(LoadText("data\\bg\\a.bmp"), "loose a");
    EXPECT_EQ(LoadText("data\\bg\\b.bmp"), "single b");
    EXPECT_EQ(LoadText("data\\bg\\c.bmp"), "archive c");
    EXPECT_EQ(LoadText("data/BG/C.BMP"), "archive c");
    EXPECT_EQ(LoadText(""), "<none>");
}

TEST(FileTest, OnlyTheFirstArchiveFoundIsSearched) {
    ScopedWorkDir dir;
    dir.Write("game.pak",
              Archive({{"bg\\x.bmp", Bytes("outer x")}, {"bg\\y.bmp", Bytes("outer y")}}));
    dir.Write("game/bg.pak", Archive({{"y.bmp", Bytes("inner y")}}));
    EXPECT_EQ(LoadText("game\\bg\\y.bmp"), "inner y");
    EXPECT_EQ(LoadText("game\\bg\\x.bmp"), "<none>");  // not looked for in game.pak

    // FindArchive shows the choice. For bg it stops at game\bg.pak with the rest of the path as
    // entry name. With no game\se.pak it falls back to game.pak and keeps the folder in the entry
    // name, se\z.ogg.
    SArchiveLocation where;
    ASSERT_TRUE(FindArchive(GetFullPath("game\\bg\\x.bmp"), where));
    EXPECT_EQ(where.archivePath, GetFullPath("game\\bg.pak"));
    EXPECT_EQ(where.entryName, "x.bmp");
    ASSERT_TRUE(FindArchive(GetFullPath("game\\se\\z.ogg"), where));
    EXPECT_EQ(where.archivePath, GetFullPath("game.pak"));
    EXPECT_EQ(where.entryName, "se\\z.ogg");
}

TEST(FileTest, ArchiveNamesMatchWithEitherSeparatorAndAnyAsciiCase) {
    ScopedWorkDir dir;
    const std::string kana = "\x83\x41";  // ア; its second byte is 'A'
    dir.Write("pk.pak", Archive({{"sub/a.bmp", Bytes("slash")},
                                 {kana + ".txt", Bytes("kana")},
                                 {"dup.txt", Bytes("first")},
                                 {"DUP.TXT", Bytes("second")}}));
    // The stored name uses a slash and lower case, yet the upper-case query with backslashes
    // matches.
    EXPECT_EQ(LoadText("pk\\SUB\\A.BMP"), "slash");
    EXPECT_EQ(LoadText("pk\\" + kana + ".TXT"), "kana");
    // Case folding skips the second byte of a two-byte character, so a different trail byte gives
    // a different name.
    EXPECT_EQ(LoadText("pk\\\x83\x61.txt"), "<none>");  // trail bytes are not folded
    // Of two entries whose names differ only in case, the first one listed is returned.
    EXPECT_EQ(LoadText("pk\\dup.txt"), "first");
}

TEST(FileTest, NameKeyIsASignedSum) {
    EXPECT_EQ(PackNameKey("ab"), uint32_t('a' + 'b'));
    EXPECT_EQ(PackNameKey("\x95\x5C"), uint32_t(-0x6B + 0x5C));  // 0x95 counts as -107
    // The sum stops at the first zero byte, so only 'a' counts.
    EXPECT_EQ(PackNameKey(std::string("a\0b", 3)), uint32_t('a'));
    ScopedWorkDir dir;
    const std::string name = "\x95\x5C\x83\x41.bmp";
    dir.Write("k.pak", Archive({{name, Bytes("negative key")}}));
    EXPECT_EQ(LoadText("k\\" + name), "negative key");
}

TEST(FileTest, SinglePackedFileNames) {
    const std::pair<std::string, std::string> cases[] = {
        {"\\g\\bg\\bg05a.bmp", "\\g\\bg\\bg05a98109112.pak"},
        {"\\g\\a.png", "\\g\\a112110103.pak"},
        {"\\g\\Se.ogg", "\\g\\Se111103103.pak"},
        {"\\g\\noext", "\\g\\noext.pak"},
        {"\\a.\xE9", "\\a-23.pak"},
        {"x.bmp", "x98109112.pak"},
    };
    // As the cases show, the folder and stem are kept and the extension is replaced by a number
    // before .pak; a name without an extension only gains .pak.
    for (const auto& [loose, packed] : cases)
        EXPECT_EQ(SinglePackedFileName(loose), packed) << loose;
}

TEST(FileTest, SingleWithAnotherStoredNameIsIgnored) {
    ScopedWorkDir dir;
    dir.Write("bg/a98109112.pak", Single("other.bmp", "wrong"));
    dir.Write("bg.pak", Archive({{"a.bmp", Bytes("from archive")}}));
    // A single packed file whose stored name differs is treated as absent, and lookup falls
    // through to bg.pak.
    EXPECT_FALSE(SinglePackedFileMatches(GetFullPath("bg\\a.bmp")));
    EXPECT_EQ(LoadText("bg\\a.bmp"), "from archive");
    dir.Write("bg/a98109112.pak", Single("A.BMP", "right"));
    EXPECT_EQ(LoadText("bg\\a.bmp"), "right");
}

TEST(FileTest, DamagedContainersAreRefusedCleanly) {
    ScopedWorkDir dir;
    std::vector<uint8_t> good = Archive({{"a.txt", Bytes("alpha")}, {"b.txt", Bytes("beta")}});
    auto with = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // indexSize from the intact header gives the offset 14 + indexSize used below to reach the
    // first data block.
    platform::ByteCursor header(good.data(), good.size());
    PackKind kind;
    uint32_t indexSize = 0;
    ASSERT_TRUE(ReadPackHeader(header, kind, indexSize));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* a;
        const char* b;
    };
    std::vector<uint8_t> longName = Archive({{"a.txt", Bytes("alpha")}});
    // Offsets follow the layout the hand-made index below writes: after a 14-byte header, each
    // entry is a 4-byte name length, the name with its zero, a 4-byte offset and a 4-byte size.
    // For a.txt this puts the second entry at 14 + 4 + 6 + 8 and byte 3 of a.txt's size at 14 + 4
    // + 6 + 4 + 3.
    const Case cases[] = {
        {"good", good, "alpha", "beta"},
        {"empty index", Archive({}), "<none>", "<none>"},
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 9), "<none>", "<none>"},
        {"lower-case magic", with([](auto& b) { b[0] = 'z'; }), "<none>", "<none>"},
        {"single magic", with([](auto& b) { b[9] = 'S'; }), "<none>", "<none>"},
        {"index past the end", with([](auto& b) { b[13] = 0x7F; }), "<none>", "<none>"},
        {"cut in the index", std::vector<uint8_t>(good.begin(), good.begin() + 20), "<none>",
         "<none>"},
        // The second entry's nameLen points past the index: the first entry stays usable.
        {"second entry runs past", with([&](auto& b) { b[14 + 4 + 6 + 8] = 0xF0; }), "alpha",
         "<none>"},
        {"block outside the file", with([](auto& b) { b[14 + 4 + 6 + 4 + 3] ^= 0x40; }), "<none>",
         "beta"},
        {"corrupt block", with([&](auto& b) { b[14 + indexSize + 5] ^= 0xFF; }), "<none>", "beta"},
        {"cut data", std::vector<uint8_t>(good.begin(), good.end() - 3), "alpha", "<none>"},
    };
    for (const Case& c : cases) {
        dir.Write("p.pak", c.bytes);
        EXPECT_EQ(LoadText("p\\a.txt"), c.a) << c.what;
        EXPECT_EQ(LoadText("p\\b.txt"), c.b) << c.what;
    }
}

TEST(FileTest, OverlongNamesAreRefused) {
    std::string longName(260, 'n');  // 261 bytes with its zero
    std::vector<uint8_t> out;
    // 260 characters plus the zero is one byte too many; 259 is accepted.
    EXPECT_FALSE(BuildPackArchive({{longName, Bytes("x")}}, out));
    EXPECT_TRUE(BuildPackArchive({{longName.substr(1), Bytes("x")}}, out));

    // A hand-made index with a 300-byte name: the entry is kept but never matched.
    std::vector<uint8_t> index;
    index.reserve(320);
    platform::ByteWriter writer(index);
    writer.U32(300);
    writer.Bytes(std::string(299, 'h'));
    writer.U8(0);
    writer.U32(0);  // offset
    writer.U32(0);  // size
    writer.U32(0);  // end of the index
    std::vector<SPackEntry> entries;
    // The 300-byte name fits inside the index, so parsing succeeds and keeps the entry, marked
    // unusable.
    ASSERT_TRUE(ParsePackIndex(index.data(), index.size(), entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].usable);
}

TEST(FileTest, CachedIndexFollowsTheDisk) {
    ScopedWorkDir dir;
    dir.Write("c.pak", Archive({{"a.txt", Bytes("one")}}));
    EXPECT_EQ(LoadText("c\\a.txt"), "one");
    dir.Write("c.pak", Archive({{"a.txt", Bytes("two, longer")}}));
    // A rewrite with a different size is noticed, and the new content is returned.
    EXPECT_EQ(LoadText("c\\a.txt"), "two, longer");
    // Rewritten in place at once with the same size: the index bytes tell.
    dir.Write("c.pak", Archive({{"b.txt", Bytes("two, longer")}}));
    EXPECT_EQ(LoadText("c\\a.txt"), "<none>");
    EXPECT_EQ(LoadText("c\\b.txt"), "two, longer");
    dir.Write("c/a.txt", "loose wins");
    EXPECT_EQ(LoadText("c\\a.txt"), "loose wins");
}

TEST(FileTest, ReadsCountWholeItems) {
    ScopedWorkDir dir;
    dir.Write("r.bin", "0123456789");
    dir.Write("rp.pak", Archive({{"r.bin", Bytes("0123456789")}}));
    for (const char* name : {"r.bin", "rp\\r.bin"}) {
        CFile file;
        ASSERT_TRUE(file.Load(name)) << name;
        EXPECT_EQ(file.GetSize(), 10u);
        char buffer[16] = {};
        // A zero item size or count reads nothing and leaves the position at 0.
        EXPECT_EQ(file.Read(buffer, 0, 3), 0u);
        EXPECT_EQ(file.Read(buffer, 4, 0), 0u);
        EXPECT_EQ(file.Tell(), 0u);
        EXPECT_EQ(file.Read(buffer, 4, 3), 2u) << name;  // 10 bytes left: all copied, 2 items
        EXPECT_EQ(std::string(buffer, 10), "0123456789");
        EXPECT_EQ(file.Tell(), 10u);
        // Origin 2 counts from the end, so -3 lands on byte 7; origin 3 is refused.
        EXPECT_TRUE(file.Seek(-3, 2));
        EXPECT_EQ(file.Read(buffer, 1, 3), 3u);
        EXPECT_EQ(std::string(buffer, 3), "789");
        EXPECT_FALSE(file.Seek(0, 3));
    }
    // Packed content: any position may be sought, reads outside give nothing.
    CFile packed;
    ASSERT_TRUE(packed.Load("rp\\r.bin"));
    char buffer[4] = {'x', 'x', 'x', 'x'};
    for (int32_t where : {100, -5, int32_t(0x7FFFFFFF)}) {
        // Seeking in packed content accepts positions before the start or far past the end; reads
        // there return 0 items and leave the buffer untouched.
        EXPECT_TRUE(packed.Seek(where, 0));
        EXPECT_EQ(packed.Read(buffer, 1, 4), 0u);
    }
    EXPECT_EQ(buffer[0], 'x');
}

TEST(FileTest, NothingOpenAndWriting) {
    CFile none;
    char buffer[4];
    // An unopened CFile reads and writes nothing, refuses Seek and reports size and position 0.
    EXPECT_EQ(none.Read(buffer, 1, 4), 0u);
    EXPECT_EQ(none.Write(buffer, 1, 4), 0u);
    EXPECT_FALSE(none.Seek(0, 0));
    EXPECT_EQ(none.GetSize(), 0u);
    EXPECT_EQ(none.Tell(), 0u);
    none.Rewind();

    ScopedWorkDir dir;
    CFile file;
    ASSERT_TRUE(file.Create("w.txt", true));
    EXPECT_EQ(file.Write("abc", 1, 3), 3u);
    ASSERT_TRUE(file.Create("w.txt", false));  // appends
    EXPECT_EQ(file.Tell(), 3u);
    // Size 2, count 1 writes one item and returns 1; the file, opened with false to append,
    // becomes abcde.
    EXPECT_EQ(file.Write("de", 2, 1), 1u);
    file.Close();
    EXPECT_EQ(LoadText("w.txt"), "abcde");
    ASSERT_TRUE(file.Create("w.txt", true));  // empties
    file.Close();
    EXPECT_EQ(LoadText("w.txt"), "");
    EXPECT_FALSE(file.Create("missing\\folder\\w.txt", true));
    EXPECT_FALSE(file.IsOpen());
    dir.Write("pw.pak", Archive({{"x", Bytes("x")}}));
    ASSERT_TRUE(file.Load("pw\\x"));
    EXPECT_EQ(file.Write("a", 1, 1), 0u);  // packed data is read-only
}

TEST(FileTest, HostNamesAreFoundWithoutCaseAndInUtf8) {
    ScopedWorkDir dir;
    dir.Write("bg/bg05a.bmp", "lower");
    dir.Write("Cfg/\xE8\xA1\xA8.txt", "hyou");  // 表.txt in UTF-8 on disk
    EXPECT_EQ(LoadText("BG\\Bg05A.BMP"), "lower");
    // The query uses a Shift-JIS name and an upper-case extension, yet finds the UTF-8 file on
    // disk.
    EXPECT_EQ(LoadText("cfg\\\x95\x5C.TXT"), "hyou");
    EXPECT_TRUE(FileExists("CFG"));
    // A file added right after a failed lookup is found at once.
    EXPECT_EQ(LoadText("Cfg\\Late.TXT"), "<none>");
    dir.Write("Cfg/late.txt", "late");
    // A failed lookup is not remembered, so the file written right after it is found.
    EXPECT_EQ(LoadText("Cfg\\Late.TXT"), "late");
    // A new file in a folder whose name differs in case goes into that folder.
    CFile file;
    ASSERT_TRUE(file.Create("CFG\\new.txt", true));
    file.Close();
    // The new file lands in the existing Cfg folder instead of creating a CFG folder.
    EXPECT_TRUE(dir.Exists("Cfg/new.txt"));
}

TEST(FileTest, WorkingFolderWithoutAShiftJisName) {
    ScopedWorkDir dir;
    const std::string folder = dir.Path() + "/caf\xC3\xA9";  // "café": é has no Shift-JIS form
    std::filesystem::create_directories(folder + "/bg");
    std::filesystem::current_path(folder);
    dir.Write("caf\xC3\xA9/bg/a.txt", "found");
    dir.Write("caf\xC3\xA9/se.pak", Archive({{"b.txt", Bytes("packed")}}));
    // Relative names still resolve and archives still load when the working folder's path has no
    // Shift-JIS form.
    EXPECT_EQ(LoadText("bg\\a.txt"), "found");
    EXPECT_EQ(LoadText("se\\b.txt"), "packed");
}

}  // namespace
