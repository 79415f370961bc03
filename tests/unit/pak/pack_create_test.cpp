// korvane-pak create and single: the containers they write, and the memory they need.
#include "pack_create.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "file/pack_writer.h"
#include "pack_reader.h"
#include "unit/file/scoped_work_dir.h"
#include "unit/peak_memory.h"

namespace {

struct SWritten {
    const char* what;
    std::function<int()> create;
    const char* output;
};

// Runs a command with its standard output appended to the file `out`.
int WithOutputTo(const char* out, const std::function<int()>& command) {
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    FILE* file = std::fopen(out, "a");
    if (!file) return -1;
    dup2(fileno(file), STDOUT_FILENO);
    const int code = command();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::fclose(file);
    return code;
}

// The tool writes exactly what the in-memory writer builds from the same files: the
// container format is the one the game reads, byte for byte. Standard output cannot go back
// to fill in the index, so that output is gathered first and copied out.
TEST(PackCreateTest, WritesWhatTheInMemoryWriterBuilds) {
    ScopedWorkDir dir;
    const std::string kana = "\x83\x4A\x83\x69.txt";  // "カナ.txt" in Shift-JIS
    const std::string large = std::string(300000, 'k') + "end";
    dir.Write("tree/a.txt", "alpha");
    dir.Write("tree/empty", "");
    dir.Write("tree/sub/\xE3\x82\xAB\xE3\x83\x8A.txt", large);
    dir.Write("loose/bg05a.bmp", std::string(70000, 'b'));
    std::vector<uint8_t> archive, single;
    ASSERT_TRUE(BuildPackArchive(
        {{"a.txt", Bytes("alpha")}, {"empty", {}}, {"sub\\" + kana, Bytes(large)}}, archive));
    ASSERT_TRUE(BuildSinglePackedFile("bg05a.bmp", Bytes(std::string(70000, 'b')), single));

    struct SCase {
        SWritten written;
        const std::vector<uint8_t>& expected;
    };
    const SCase cases[] = {
        {{"archive", [] { return CreateArchive("tree", "tree.pak"); }, "tree.pak"}, archive},
        {{"archive to standard output", [] { return CreateArchive("tree", "-"); }, "stdout.pak"},
         archive},
        {{"single packed file", [] { return CreateSingle("loose/bg05a.bmp"); },
          "loose/bg05a98109112.pak"},
         single},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.written.what);
        std::remove("stdout.pak");
        EXPECT_EQ(WithOutputTo("stdout.pak", c.written.create), 0);
        EXPECT_TRUE(dir.Read(c.written.output) == c.expected);
    }
}

// Packing a file needs memory for a block of it, not for the whole file: a file of 64 MiB
// is packed within 16 MiB, into a container the reader takes.
TEST(PackCreateTest, MemoryStaysBoundedWhateverTheFileSize) {
    ScopedWorkDir dir;
    constexpr int64_t kFileSize = int64_t(64) << 20;
    constexpr int64_t kBound = int64_t(16) << 20;
    dir.Write("big/zeros.bin", "");
    ASSERT_EQ(truncate("big/zeros.bin", kFileSize), 0);  // sparse: costs no disk
    const SWritten cases[] = {
        {"archive", [] { return CreateArchive("big", "big.pak"); }, "big.pak"},
        {"single packed file", [] { return CreateSingle("big/zeros.bin"); },
         "big/zeros98105110.pak"},
    };
    for (const SWritten& c : cases) {
        SCOPED_TRACE(c.what);
        const int64_t growth = peak_memory::GrowthOf([&] {
            if (c.create() != 0) _exit(1);
        });
        ASSERT_GE(growth, 0) << "the packing failed";
        EXPECT_LT(growth, kBound) << growth / 1024 << " KiB";

        const std::vector<uint8_t> packed = dir.Read(c.output);
        SPackContainer container;
        std::string why;
        ASSERT_TRUE(ParsePackContainer(packed, container, why)) << why;
        ASSERT_EQ(container.entries.size(), 1u);
        int64_t plain = 0;
        bool zeros = true;
        EXPECT_TRUE(StreamPackEntry(
            packed, container.entries[0],
            [&](const uint8_t* data, size_t size) {
                for (size_t i = 0; i < size; ++i) zeros = zeros && data[i] == 0;
                plain += int64_t(size);
                return true;
            },
            why))
            << why;
        EXPECT_EQ(plain, kFileSize);
        EXPECT_TRUE(zeros);
    }
}

}  // namespace
