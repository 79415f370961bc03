// The script file format and the store operations of CAdvCommandControl.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/byte_cursor.h"
#include "script/adv_command_control.h"
#include "script/adv_script_file.h"

namespace {

// Only id, next and kind are set; every other field keeps its CAdvCommand default, so each test
// names just the fields it checks.
CAdvCommand Record(uint32_t id, uint32_t next = 0, int32_t kind = 0) {
    CAdvCommand record;
    record.id = id;
    record.next = next;
    record.kind = kind;
    return record;
}

// Produces the byte form that ReadAdvScript and LoadFromMemory take: the header carrying the
// record count, then each record in order.
std::vector<uint8_t> Image(const std::vector<CAdvCommand>& records) {
    std::vector<uint8_t> out;
    AppendAdvScriptHeader(out, uint32_t(records.size()));
    for (const CAdvCommand& record : records) AppendAdvCommand(out, record);
    return out;
}

// Reads the 32-bit field at offset through ByteCursor; if the seek or the read fails, the test
// fails and 0 comes back.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset) {
    platform::ByteCursor in(bytes.data(), bytes.size());
    uint32_t value = 0;
    EXPECT_TRUE(in.Seek(offset) && in.U32(value));
    return value;
}

// Patches one 32-bit field in place, so a damaged file can be made from a good image; a false
// return from SetU32 fails the test.
void PutU32At(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
    EXPECT_TRUE(platform::ByteWriter(bytes).SetU32(offset, value));
}

// Uses the fixed name test.txt, which LoadEdgeCases expects GetFileName to report afterwards.
bool Load(CAdvCommandControl& store, const std::vector<uint8_t>& bytes) {
    return store.LoadFromMemory(bytes.data(), bytes.size(), "test.txt");
}

}  // namespace

TEST(AdvScriptFile, RecordLayoutAtItsOffsets) {
    CAdvCommand record = Record(7, 9, 12);
    record.auxValue1 = -2;
    record.auxValue2 = 3;
    record.num[0] = -1;
    record.num[31] = 31;
    record.branch[0] = 4;
    record.branch[15] = 5;
    record.auxText = "aux";
    record.str[0] = "";
    record.str[31] = "\x82\xa0";  // one Shift-JIS character
    const std::vector<uint8_t> bytes = Image({record});

    // The header is a 19-byte magic that ends in its NUL, followed by the 32-bit record count at
    // offset 19, so the first record starts at 23.
    ASSERT_EQ(0, std::memcmp(bytes.data(), "RADUVER_OVOVIRADA2\0", 19));
    EXPECT_EQ(1u, U32At(bytes, 19));
    const size_t r = 23;
    EXPECT_EQ(7u, U32At(bytes, r + 0));
    // Signed fields are stored as 32-bit two's complement, so -2 reads back as uint32_t(-2).
    EXPECT_EQ(uint32_t(-2), U32At(bytes, r + 4));
    EXPECT_EQ(3u, U32At(bytes, r + 8));
    EXPECT_EQ(12u, U32At(bytes, r + 12));
    EXPECT_EQ(uint32_t(-1), U32At(bytes, r + 16));
    // num holds 32 entries of 4 bytes: num[31] sits at 16 + 124 = 140, and the array ends at 144,
    // where next lies.
    EXPECT_EQ(31u, U32At(bytes, r + 16 + 31 * 4));
    EXPECT_EQ(9u, U32At(bytes, r + 144));
    EXPECT_EQ(4u, U32At(bytes, r + 148));
    // branch holds 16 entries from 148: branch[15] is at 148 + 60 = 208, so the fixed part ends at
    // 212.
    EXPECT_EQ(5u, U32At(bytes, r + 148 + 15 * 4));
    // Each text is a 32-bit length that counts its NUL, followed by that many bytes; auxText comes
    // first, at 212.
    EXPECT_EQ(4u, U32At(bytes, r + 212));  // "aux" + NUL
    EXPECT_EQ(0, std::memcmp(bytes.data() + r + 216, "aux\0", 4));
    // str[0]'s length sits at 212 + 4 + 4 = 220, right after auxText's prefix and its four bytes.
    EXPECT_EQ(1u, U32At(bytes, r + 220));  // an empty text is L = 1 and one NUL
    EXPECT_EQ(0, bytes[r + 224]);
    // 212 + 33 x 4 + (4 + 31 x 1 + 3)
    EXPECT_EQ(r + 212 + 33 * 4 + 4 + 31 + 3, bytes.size());
    // The last text, str[31], is a 4-byte length and 3 bytes of data, so its prefix starts 7 bytes
    // before the end.
    EXPECT_EQ(3u, U32At(bytes, bytes.size() - 7));
    EXPECT_EQ(0, std::memcmp(bytes.data() + bytes.size() - 3, "\x82\xa0\0", 3));
}

TEST(AdvScriptFile, TextsEndAtTheirFirstNulAndTheLastByteCountsAsNul) {
    std::vector<uint8_t> bytes = Image({Record(1)});
    // auxText: L = 1 with a non-NUL byte; read as empty and flagged as not exact.
    bytes[23 + 216] = 'x';
    std::vector<CAdvCommand> records;
    AdvScriptReadResult result = ReadAdvScript(bytes.data(), bytes.size(), records);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ("", records[0].auxText);
    // The file still loads: the final byte is taken as the end of the text, and only textsExact is
    // cleared.
    EXPECT_FALSE(result.textsExact);
    EXPECT_EQ(0u, result.trailingBytes);

    CAdvCommand inner = Record(1);
    inner.str[0] = "abcd";
    bytes = Image({inner});
    // auxText now takes 4 + 1 bytes and is followed by str[0]'s 4-byte prefix, so str0 is str[0]'s
    // first character.
    const size_t str0 = 23 + 212 + 5 + 4;  // after auxText (L = 1)
    bytes[str0 + 2] = 0;                   // "ab\0d\0"
    // A byte after the last record is counted in trailingBytes instead of failing the read.
    bytes.push_back(0xEE);
    result = ReadAdvScript(bytes.data(), bytes.size(), records);
    ASSERT_TRUE(result.ok);
    // Only the bytes before the first NUL are kept; the 'd' and the real terminator are dropped,
    // which also clears textsExact.
    EXPECT_EQ("ab", records[0].str[0]);
    EXPECT_FALSE(result.textsExact);
    EXPECT_EQ(1u, result.trailingBytes);
}

TEST(AdvCommandControl, LoadEdgeCases) {
    CAdvCommandControl store;
    // A count of 0: an empty store without a current position.
    ASSERT_TRUE(Load(store, Image({})));
    EXPECT_EQ(0, store.GetCount());
    EXPECT_EQ(nullptr, store.GetCurrent());
    // The name is kept even when the file holds no records.
    EXPECT_EQ("test.txt", store.GetFileName());

    // No start marker: loads, no current position until a Jump.
    ASSERT_TRUE(Load(store, Image({Record(5, 6), Record(6)})));
    EXPECT_EQ(2, store.GetCount());
    EXPECT_EQ(nullptr, store.GetCurrent());
    EXPECT_EQ(6u, store.Jump(6)->id);

    // Records stored with id 0 get max(2, largest id so far) + 1; the start marker is current.
    ASSERT_TRUE(Load(store, Image({Record(0), Record(10), Record(0), Record(1, 4), Record(0)})));
    // Traced: the first id-0 record gets max(2, nothing) + 1 = 3, the one after 10 gets 11, and
    // the last gets 12, because the marker's id 1 does not raise the largest id.
    const uint32_t expected[] = {3, 10, 11, 1, 12};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(expected[i], store.GetAt(i)->id) << i;
    // The record with id 1, fourth in file order, is the one made current by the load.
    EXPECT_EQ(store.GetAt(3), store.GetCurrent());
    EXPECT_EQ(nullptr, store.GetAt(5));
    EXPECT_EQ(nullptr, store.GetAt(-1));

    // nextCache names only records that were already in the store.
    ASSERT_TRUE(Load(store, Image({Record(1, 3), Record(3, 1)})));
    // Record 1 names 3, which was read after it, so its cache stays null; record 3 names 1,
    // already present, so its cache is filled.
    EXPECT_EQ(nullptr, store.GetAt(0)->nextCache);
    EXPECT_EQ(store.GetAt(0), store.GetAt(1)->nextCache);
    // GetNextId still gives the id, and Find resolves it whether or not the cache was filled.
    EXPECT_EQ(store.GetAt(1), store.Find(store.GetNextId(1)));
}

TEST(AdvCommandControl, RefusesDamagedFilesWithoutReadingPastThem) {
    const std::vector<uint8_t> good = Image({Record(1, 3), Record(3)});
    // Offset of the first record's auxText length, right after its 212-byte fixed part.
    const size_t firstText = 23 + 212;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // 18 bytes stop just before the magic's NUL.
    cases.push_back({"short magic", std::vector<uint8_t>(good.begin(), good.begin() + 18)});
    // 21 bytes hold the whole magic but only two bytes of the count.
    cases.push_back({"no count", std::vector<uint8_t>(good.begin(), good.begin() + 21)});
    // Dropping the last byte removes the NUL of the second record's final text.
    cases.push_back({"cut in a record", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    // 100 bytes end inside the first record's num array, which spans bytes 39 to 166.
    cases.push_back(
        {"cut in the fixed part", std::vector<uint8_t>(good.begin(), good.begin() + 100)});
    std::vector<uint8_t> bytes = good;
    // Byte 17 is the last magic character before its NUL.
    bytes[17] = '3';
    cases.push_back({"magic differs", bytes});
    bytes = good;
    bytes[18] = 'X';  // no NUL ends the magic
    cases.push_back({"magic not ended", bytes});
    bytes = good;
    // The count claims three records while only two are present, so the reader runs out of bytes.
    PutU32At(bytes, 19, 3);
    cases.push_back({"count one too many", bytes});
    bytes = good;
    PutU32At(bytes, 19, 0xFFFFFFFF);
    cases.push_back({"huge count", bytes});
    bytes = good;
    // A length of 0 cannot hold even the NUL; the next case asks for more bytes than the file has.
    PutU32At(bytes, firstText, 0);
    cases.push_back({"text length 0", bytes});
    bytes = good;
    PutU32At(bytes, firstText, 0xFFFFFFFF);
    cases.push_back({"text length past the end", bytes});

    for (const Case& c : cases) {
        CAdvCommandControl store;
        // Each case loads the good image first, so the checks below show that a failed load
        // empties the store, drops the current record and forgets the file name.
        ASSERT_TRUE(Load(store, good));
        // Exact-size copy so that the sanitizer sees any read past the data.
        std::vector<uint8_t> exact(c.bytes);
        exact.shrink_to_fit();
        EXPECT_FALSE(store.LoadFromMemory(exact.data(), exact.size(), "bad.txt")) << c.name;
        EXPECT_EQ(0, store.GetCount()) << c.name;
        EXPECT_EQ(nullptr, store.GetCurrent()) << c.name;
        EXPECT_EQ("", store.GetFileName()) << c.name;
    }
}

TEST(AdvCommandControl, SaveWritesWhatLoadRead) {
    CAdvCommand record = Record(1, 3, 2);
    // Non-ASCII bytes in a text must come back byte for byte.
    record.str[1] = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd";
    record.auxText = "tool";
    const std::vector<uint8_t> bytes = Image({record, Record(3, 0, 25)});
    CAdvCommandControl store;
    ASSERT_TRUE(Load(store, bytes));
    // Saving right after loading gives the same bytes, so the format round-trips without any
    // rewriting.
    EXPECT_EQ(bytes, store.SaveToMemory());
    EXPECT_EQ(record, *store.Find(1));
}

TEST(AdvCommandControl, LookupsFindTheFirstRecordOfAnId) {
    CAdvCommandControl store;
    CAdvCommand first = Record(5, 7);
    first.branch[15] = 9;
    store.Add(first);
    // Two records may share an id; Add keeps both.
    store.Add(Record(5, 8));
    EXPECT_EQ(store.GetAt(0), store.Find(5));
    EXPECT_EQ(7u, store.GetNextId(5));
    // Branch indexes run from 0 to 15; 16 and -1 give 0, the same as an empty link.
    EXPECT_EQ(9u, store.GetBranchId(15, 5));
    EXPECT_EQ(0u, store.GetBranchId(16, 5));
    EXPECT_EQ(0u, store.GetBranchId(-1, 5));
    EXPECT_EQ(0u, store.GetNextId(6));
    // No record is found under id 0, the value an empty link holds.
    EXPECT_EQ(nullptr, store.Find(0));
    EXPECT_EQ(store.GetAt(0), store.Jump(5));
    EXPECT_EQ(5u, store.GetCurrentId());
    // A Jump to a missing id returns null and leaves nothing current, so GetCurrentId falls back
    // to 0.
    EXPECT_EQ(nullptr, store.Jump(6));
    EXPECT_EQ(0u, store.GetCurrentId());

    // Removing the first moves lookups to the next one in list order.
    store.Remove(store.GetAt(0));
    EXPECT_EQ(store.GetAt(0), store.Find(5));
    EXPECT_EQ(8u, store.GetNextId(5));
}

TEST(AdvCommandControl, IssuesIdsAboveTheLargestAndNeverWraps) {
    constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
    CAdvCommandControl store;
    // In an empty store issuing starts at 3, then goes one past the largest id.
    EXPECT_EQ(3u, store.Add(Record(0)));
    EXPECT_EQ(4u, store.Add(Record(0)));
    // An explicit non-zero id is kept as given.
    EXPECT_EQ(kMax - 2, store.Add(Record(kMax - 2)));
    EXPECT_EQ(kMax - 1, store.Add(Record(0)));
    // The next would be the highest value and then 0: the lowest free id is taken instead.
    EXPECT_EQ(5u, store.Add(Record(0)));
    EXPECT_EQ(kMax, store.Add(Record(kMax)));
    EXPECT_EQ(6u, store.Add(Record(0)));
    // Removing the largest ids brings issuing back to max + 1.
    store.RemoveById(kMax);
    store.RemoveById(kMax - 1);
    store.RemoveById(kMax - 2);
    // The largest id left is 6, so issuing resumes at 7.
    EXPECT_EQ(7u, store.Add(Record(0)));
}

TEST(AdvCommandControl, RemoveClearsEveryLinkToTheRecord) {
    CAdvCommandControl store;
    // Record 1 names 4 by next and by branches 0 and 7, and names 5 by branch 8, so removing 4
    // must clear some links and keep another.
    CAdvCommand a = Record(1, 4);
    a.branch[0] = 4;
    a.branch[7] = 4;
    a.branch[8] = 5;
    store.Add(a);
    store.Add(Record(5, 4));
    store.Add(Record(4, 5));
    // Record 5 was added before 4 existed, so its cache stays empty until SetNext fills it.
    store.SetNext(5, 4);
    ASSERT_EQ(store.GetAt(2), store.GetAt(1)->nextCache);
    // Making 4 current checks that removal also drops the current record.
    store.Jump(4);

    store.RemoveById(4);
    EXPECT_EQ(2, store.GetCount());
    for (int i = 0; i < store.GetCount(); ++i) {
        const CAdvCommand* record = store.GetAt(i);
        EXPECT_NE(4u, record->next);
        EXPECT_EQ(nullptr, record->nextCache);
        for (uint32_t target : record->branch) EXPECT_NE(4u, target);
    }
    // Branch 8 named 5, which survives, so that link stays.
    EXPECT_EQ(5u, store.GetBranchId(8, 1));
    EXPECT_EQ(nullptr, store.Find(4));
    EXPECT_EQ(nullptr, store.GetCurrent());  // the current record went away

    store.Add(Record(6));
    store.Jump(6);
    store.RemoveById(5);  // an earlier record: the current one stays
    EXPECT_EQ(6u, store.GetCurrentId());
    // Record 6 moved from position 2 to 1, and the current record follows it.
    EXPECT_EQ(store.GetAt(1), store.GetCurrent());
    store.RemoveById(6);
    store.Jump(1);
    store.RemoveCurrent();
    EXPECT_EQ(0, store.GetCount());
    store.RemoveCurrent();  // nothing current: nothing happens
    CAdvCommand stranger;
    store.Remove(&stranger);  // not in the store: nothing happens
}

TEST(AdvCommandControl, InsertStartRenumbersTheOldMarker) {
    CAdvCommandControl store;
    store.Add(Record(1, 3));
    store.Add(Record(3, 1));
    store.Add(Record(9, 1));
    const CAdvCommand* oldMarker = store.GetAt(0);
    // The new marker takes id 1, whatever id it was given.
    EXPECT_EQ(1u, store.InsertStart(Record(77, 9, 13)));
    // The old marker is renumbered to one above the largest id: 9 + 1 = 10.
    EXPECT_EQ(10u, oldMarker->id);
    // The new marker is appended at position 3 rather than placed first, and it keeps its own kind
    // and next.
    EXPECT_EQ(store.GetAt(3), store.Find(1));
    EXPECT_EQ(13, store.Find(1)->kind);
    EXPECT_EQ(9u, store.GetNextId(1));
    EXPECT_EQ(oldMarker, store.Find(10));
    // Links that named 1 now lead to the new marker.
    EXPECT_EQ(store.Find(1), store.Find(store.GetNextId(3)));

    // With no marker, InsertStart only appends.
    CAdvCommandControl fresh;
    // A record given with id 0 also ends up with the marker id 1.
    EXPECT_EQ(1u, fresh.InsertStart(Record(0)));
    EXPECT_EQ(1, fresh.GetCount());
}

TEST(AdvCommandControl, LinkEditing) {
    CAdvCommandControl store;
    store.Add(Record(3));
    store.Add(Record(4));
    // SetNext writes the id and, since record 4 exists, fills the cache.
    store.SetNext(3, 4);
    EXPECT_EQ(4u, store.GetNextId(3));
    EXPECT_EQ(store.GetAt(1), store.GetAt(0)->nextCache);
    store.ClearNext(3);
    EXPECT_EQ(0u, store.GetNextId(3));
    EXPECT_EQ(nullptr, store.GetAt(0)->nextCache);
    store.SetBranch(2, 3, 4);
    store.SetBranch(16, 3, 4);  // outside 0..15: nothing
    EXPECT_EQ(4u, store.GetBranchId(2, 3));
    store.ClearBranch(2, 3);
    EXPECT_EQ(0u, store.GetBranchId(2, 3));
    store.SetNext(99, 3);  // no such record: nothing
    store.Clear();
    EXPECT_EQ(0, store.GetCount());
    EXPECT_EQ(3u, store.Add(Record(0)));  // issuing starts again after Clear
}

TEST(AdvCommandControl, SaveAndLoadThroughFiles) {
    // mkdtemp replaces the trailing XXXXXX in place, so pattern then names the new folder.
    char pattern[] = "/tmp/korvane_script_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string path = std::string(pattern) + "/scene.txt";

    CAdvCommandControl store;
    CAdvCommand marker = Record(1, 3);
    marker.str[5] = "text";
    store.Add(marker);
    store.Add(Record(3, 0, 2));
    // A successful Save adopts the path as the file name.
    ASSERT_TRUE(store.Save(path));
    EXPECT_EQ(path, store.GetFileName());

    CAdvCommandControl loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(path, loaded.GetFileName());
    // Both stores save to the same bytes, so the file holds everything SaveToMemory produces.
    EXPECT_EQ(store.SaveToMemory(), loaded.SaveToMemory());
    // Loading makes the start marker, id 1, current.
    EXPECT_EQ(1u, loaded.GetCurrentId());

    // A failed Load empties the store and the file name, as a damaged file does.
    EXPECT_FALSE(loaded.Load(std::string(pattern) + "/missing.txt"));
    EXPECT_EQ(0, loaded.GetCount());
    EXPECT_EQ("", loaded.GetFileName());
    EXPECT_FALSE(store.Save(std::string(pattern) + "/no/such/folder/scene.txt"));
    // A failed Save keeps the name from the last successful one.
    EXPECT_EQ(path, store.GetFileName());

    std::remove(path.c_str());
    // rmdir only succeeds once the folder is empty, so the file is removed first.
    rmdir(pattern);
}
