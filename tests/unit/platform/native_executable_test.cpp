/*
 * Checks that IsNativeExecutable accepts only an ELF header that matches this machine and
 * describes a runnable program, and that it writes a reason for every refusal. The test's own
 * executable supplies a header known to be native. Each case then changes one byte of that header
 * or hands over fewer bytes than a full header.
 */
#include "platform/native_executable.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The start of this test program's own file: a program of this machine.
std::vector<uint8_t> OwnHead() {
    // On Linux, /proc/self/exe is the running test binary, so the header read from it is native by
    // construction.
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::vector<uint8_t> head(platform::kExecutableHeadSize);
    in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
    return head;
}

TEST(NativeExecutableTest, OnlyProgramsOfThisMachinePass) {
    struct Case {
        const char* what;
        size_t offset;  // byte changed, or SIZE_MAX for none
        uint8_t value;
        size_t size;  // bytes handed over
        bool native;
    };
    const size_t whole = platform::kExecutableHeadSize;
    const std::vector<uint8_t> own = OwnHead();
    // The other of the two word sizes and byte orders.
    const uint8_t otherClass = uint8_t(ELFCLASS32 + ELFCLASS64 - own[EI_CLASS]);
    const uint8_t otherOrder = uint8_t(ELFDATA2LSB + ELFDATA2MSB - own[EI_DATA]);
    // Offsets 16 and 18 hold e_type and e_machine in both ELF classes. The sizes 40, 4 and 0 are
    // all shorter than a full header and are expected to fail.
    const Case cases[] = {
        {"this program", SIZE_MAX, 0, whole, true},
        {"no ELF magic", 0, '#', whole, false},
        {"other word size", EI_CLASS, otherClass, whole, false},
        {"other byte order", EI_DATA, otherOrder, whole, false},
        {"other processor", 18, 0x5A, whole, false},                  // e_machine
        {"an object file, not a program", 16, ET_REL, whole, false},  // e_type
        {"a core file", 16, ET_CORE, whole, false},
        {"header cut short", SIZE_MAX, 0, 40, false},
        {"only the magic", SIZE_MAX, 0, 4, false},
        {"nothing", SIZE_MAX, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> head = own;
        if (c.offset != SIZE_MAX) head[c.offset] = c.value;
        std::string why;
        EXPECT_EQ(platform::IsNativeExecutable(head.data(), c.size, &why), c.native);
        // why must be empty exactly when the header passes, so each refusal carries a reason and a
        // pass carries none.
        EXPECT_EQ(why.empty(), c.native) << why;
    }
}

}  // namespace
