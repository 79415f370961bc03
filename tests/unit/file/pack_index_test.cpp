#include "file/pack_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "file/pack_writer.h"
#include "platform/byte_cursor.h"

namespace {

// An index (without the archive header) of the names, entry i at offset 100 + i, size i.
std::vector<uint8_t> Index(const std::vector<std::string>& names) {
    std::vector<uint8_t> index;
    platform::ByteWriter writer(index);
    for (size_t i = 0; i < names.size(); ++i) {
        writer.U32(uint32_t(names[i].size() + 1));
        AppendPackRecord(index, names[i], uint32_t(100 + i), uint32_t(i));
    }
    writer.U32(0);
    return index;
}

// What Find answers for a lower-cased name: the entry's offset, or -1.
long Lookup(const CPackIndex& index, const std::string& backslash) {
    std::string slash = backslash;
    for (char& c : slash)
        if (c == '\\') c = '/';
    SPackEntry entry;
    return index.Find(backslash, slash, entry) ? long(entry.offset) : -1;
}

TEST(PackIndexTest, FindsTheFirstEntryOfANameInFileOrder) {
    const std::string kana = "\x83\x41";  // its second byte is 'A'
    CPackIndex index(Index({"sub/A.bmp", "dup.txt", "DUP.TXT", kana + ".TXT", "sub\\a.bmp", "b.bmp",
                            std::string(300, 'L')}));
    EXPECT_EQ(index.GetCount(), 7u);
    const struct {
        const char* name;
        long offset;
    } cases[] = {
        {"sub\\a.bmp", 100},    // found by its slash form, before the backslash entry
        {"dup.txt", 101},       // the later DUP.TXT is never found
        {"\x83\x41.txt", 103},  // the trail byte kept, the extension folded
        {"\x83\x61.txt", -1},   // a trail byte is not a letter
        {"b.bmp", 105},        {"c.bmp", -1}, {"sub", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(Lookup(index, c.name), c.offset) << c.name;
    EXPECT_EQ(Lookup(index, std::string(300, 'l')), -1);  // too long for the reader
}

TEST(PackIndexTest, ManyEntriesAreAllFoundInLittleMemory) {
    std::vector<std::string> names;
    for (int i = 0; i < 50000; ++i) names.push_back("bg\\f" + std::to_string(i) + ".png");
    std::vector<uint8_t> raw = Index(names);
    const size_t rawSize = raw.size();
    CPackIndex index(std::move(raw));
    ASSERT_EQ(index.GetCount(), names.size());
    for (size_t i = 0; i < names.size(); i += 7) ASSERT_EQ(Lookup(index, names[i]), long(100 + i));
    EXPECT_EQ(Lookup(index, "bg\\f50000.png"), -1);
    EXPECT_LE(index.GetMemoryBytes(), rawSize + 32 * names.size());  // no string per entry
}

TEST(PackIndexTest, DamagedIndexKeepsTheEntriesBeforeTheDamage) {
    std::vector<uint8_t> raw = Index({"a.txt", "b.txt"});
    raw[4 + 6 + 8] = 0xF0;  // the second entry's nameLen runs past the end
    std::string why;
    CPackIndex index(raw, &why);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(Lookup(index, "a.txt"), 100);
    EXPECT_EQ(Lookup(index, "b.txt"), -1);

    CPackIndex empty(std::vector<uint8_t>{}, &why);
    EXPECT_EQ(why, "index ends without its closing zero");
    EXPECT_EQ(Lookup(empty, "a.txt"), -1);
}

}  // namespace
