// No reader lets a small file claim a large amount of memory: every declared size is checked
// against the bytes there are and against what the reader can use before anything is
// allocated or inflated. Each hostile file below is a few bytes to a few hundred kilobytes;
// reading it must not raise the peak memory by more than kBound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "file/pack_format.h"
#include "file/pack_writer.h"
#include "file/text_field_reader.h"
#include "graphics/bmp_decoder.h"
#include "graphics/png_decoder.h"
#include "platform/byte_cursor.h"
#include "script/adv_command_control.h"
#include "script/choice_history.h"
#include "script/read_record.h"
#include "script/variable_store.h"
#include "unit/file/scoped_work_dir.h"
#include "unit/peak_memory.h"

namespace {

// 16 << 20 is 16 MiB, a fifth of kBombSize, so a reader that inflated any bomb in full would
// exceed it.
constexpr int64_t kBound = 16 << 20;
// Inflates to more than any capped reader accepts (the largest cap is a picture's).
constexpr size_t kBombSize = 80u << 20;

const std::vector<uint8_t>& Zeros() {
    // Static, so the block is built once, inside a write step that runs before its read is
    // measured.
    static const std::vector<uint8_t> zeros(kBombSize);
    return zeros;
}

// An archive of some 80 KB whose one entry inflates to kBombSize bytes.
std::vector<uint8_t> BombArchive(const std::string& entry) {
    std::vector<uint8_t> archive;
    // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void; a
    // failed build is reported and the test goes on.
    EXPECT_TRUE(BuildPackArchive({{entry, Zeros()}}, archive));
    return archive;
}

// what names the case in the trace; write, when set, puts files in the working folder before
// measuring; read is the only part measured.
struct SHostileFile {
    const char* what;
    std::function<void(ScopedWorkDir&)> write;
    std::function<void()> read;
};

std::vector<SHostileFile> HostileFiles() {
    std::vector<SHostileFile> files;
    // A PNG of 57 bytes: signature, a sound IHDR, then a tEXt chunk claiming 1 GiB.
    files.push_back({"PNG with a text chunk claiming 1 GiB", nullptr, [] {
                         std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
                         platform::ByteWriter out(png);
                         out.U32BE(13);
                         out.Bytes("IHDR");
                         out.U32BE(1);
                         out.U32BE(1);
                         out.Bytes(std::string_view("\x08\x02\x00\x00\x00", 5));
                         out.U32BE(0x907753DE);
                         // Length field of the next chunk, 0x40000000, though only 14 bytes of
                         // data follow its type.
                         out.U32BE(0x40000000);
                         out.Bytes(std::string_view("tEXtKey\0abcdefghij", 18));
                         // Named png2 because png already holds the bytes; the decode result is
                         // ignored, only memory growth matters.
                         CPngDecoder png2;
                         (void)png2.Decode(png.data(), png.size());
                     }});
    files.push_back({"BMP header claiming 8192 x 8192 at 32 bits", nullptr, [] {
                         std::vector<uint8_t> bmp;
                         platform::ByteWriter out(bmp);
                         out.U16(kBmpType);
                         // The size field claims 54 + 8192 * 8192 * 4 bytes, some 256 MiB, while
                         // the buffer holds only the 54-byte header.
                         out.U32(54 + 8192u * 8192 * 4);
                         out.U32(0);
                         out.U32(54);
                         out.U32(40);
                         out.I32(8192);
                         out.I32(8192);
                         out.U16(1);
                         out.U16(32);
                         // The six remaining info-header fields, starting with compression, are
                         // all zero.
                         for (int i = 0; i < 6; ++i) out.U32(0);
                         CBmpDecoder decoder;
                         (void)decoder.Decode(bmp.data(), bmp.size());
                     }});
    // Both archive cases write the same bomb into cfg.pak under a different entry name; each
    // reader then opens that entry through a cfg path.
    for (const auto& [what, entry, read] :
         std::vector<std::tuple<const char*, const char*, std::function<void()>>>{
             {"list file in an archive inflating to 80 MiB", "cgview1.txt",
              [] {
                  CTextFieldReader reader;
                  (void)reader.Open("cfg\\cgview1.txt");
              }},
             {"script in an archive inflating to 80 MiB", "flow\\0.txt",
              [] {
                  CAdvCommandControl script(nullptr);
                  (void)script.Load("cfg\\flow\\0.txt");
              }},
         }) {
        files.push_back({what,
                         [entry = std::string(entry)](ScopedWorkDir& dir) {
                             dir.Write("cfg.pak", BombArchive(entry));
                         },
                         read});
    }
    files.push_back({"picture in an archive inflating to 80 MiB",
                     [](ScopedWorkDir& dir) { dir.Write("bg.pak", BombArchive("a.bmp")); },
                     [] {
                         CBmpDecoder decoder;
                         (void)decoder.Load("bg\\a.bmp");
                     }});
    files.push_back({"single packed list file inflating to 80 MiB",
                     [](ScopedWorkDir& dir) {
                         std::vector<uint8_t> single;
                         // ASSERT works here because this lambda returns void; on failure it
                         // leaves the lambda and nothing is written.
                         ASSERT_TRUE(BuildSinglePackedFile("cgview2.txt", Zeros(), single));
                         std::string name = SinglePackedFileName("cfg\\cgview2.txt");
                         // The name comes with backslashes, as the game's paths do; they become
                         // slashes so Write places the file in a subfolder.
                         std::replace(name.begin(), name.end(), '\\', '/');
                         dir.Write(name, single);
                     },
                     [] {
                         CTextFieldReader reader;
                         (void)reader.Open("cfg\\cgview2.txt");
                     }});
    files.push_back({"global store inflating to 80 MiB",
                     [](ScopedWorkDir& dir) {
                         std::vector<uint8_t> file;
                         // A leading 32-bit field claims the full bomb size, followed by a packed
                         // block of the zeros.
                         platform::ByteWriter(file).U32(uint32_t(kBombSize));
                         const std::vector<uint8_t> block =
                             BuildPackBlock(Zeros().data(), kBombSize);
                         file.insert(file.end(), block.begin(), block.end());
                         dir.Write("save/global.sav", file);
                     },
                     [] {
                         CVariableStore store;
                         store.SetFileName("save\\global.sav");
                         // The store expects 100 integers and 30 strings, far less than the block
                         // inflates to.
                         store.SetIntCount(100);
                         store.SetStrCount(30);
                         (void)store.Load();
                     }});
    files.push_back({"read record claiming 4 G ids",
                     [](ScopedWorkDir& dir) {
                         dir.Write("save/read/scn/a.txt", Bytes("\xFF\xFF\xFF\xFF\1\0\0\0"));
                     },
                     [] {
                         CReadRecord record;
                         record.Open("scn\\a.txt");
                     }});
    files.push_back({"choice history with a text claiming 4 GiB",
                     [](ScopedWorkDir& dir) {
                         dir.Write("save/read/selection.sav", Bytes("\1\0\0\0\xFF\xFF\xFF\xFF"
                                                                    "abc"));
                     },
                     [] {
                         CChoiceHistory history;
                         history.Load();
                     }});
    return files;
}

TEST(MemoryBoundTest, MeasureSeesAnUntouchedAllocation) {
    const int64_t growth = peak_memory::GrowthOf([] {
        // volatile keeps the allocation from being removed, so the check shows that GrowthOf
        // counts a 64 MiB block never written to.
        void* volatile block = std::malloc(64u << 20);
        std::free(block);
    });
    // Up to 4 MiB of the block may go uncounted.
    EXPECT_GT(growth, int64_t(60) << 20);
}

TEST(MemoryBoundTest, HostileFilesClaimLittleMemory) {
    for (const SHostileFile& file : HostileFiles()) {
        SCOPED_TRACE(file.what);
        // A new working folder for each case, so one case's files never reach another case's
        // reader.
        ScopedWorkDir dir;
        if (file.write) file.write(dir);
        const int64_t growth = peak_memory::GrowthOf(file.read);
        EXPECT_GE(growth, 0);
        // Printed in whole MiB so a failure shows how far the bound was passed.
        EXPECT_LT(growth, kBound) << (growth >> 20) << " MiB";
    }
}

}  // namespace
