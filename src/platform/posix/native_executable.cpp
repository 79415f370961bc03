#include "platform/native_executable.h"

#include <elf.h>
#include <link.h>

#include <cstring>

// The linker places this symbol on the ELF header of the program it links.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace platform {
namespace {

bool Refuse(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

bool IsNativeExecutable(const uint8_t* head, size_t size, std::string* why) {
    static_assert(sizeof(ElfW(Ehdr)) <= kExecutableHeadSize);
    const ElfW(Ehdr)& self = __ehdr_start;
    if (size < EI_NIDENT || std::memcmp(head, ELFMAG, SELFMAG) != 0)
        return Refuse(why, "not a program (no ELF header)");
    if (head[EI_CLASS] != self.e_ident[EI_CLASS])
        return Refuse(why, "a program for another word size (32 or 64 bits)");
    if (head[EI_DATA] != self.e_ident[EI_DATA])
        return Refuse(why, "a program for another byte order");
    // Same class and byte order: the header reads as this program's own.
    ElfW(Ehdr) header;
    if (size < sizeof header) return Refuse(why, "not a program (ELF header cut short)");
    std::memcpy(&header, head, sizeof header);
    if (header.e_machine != self.e_machine)
        return Refuse(why, "a program for another kind of processor");
    if (header.e_type != ET_EXEC && header.e_type != ET_DYN)
        return Refuse(why, "an ELF file that is not a program (an object or core file)");
    return true;
}

}  // namespace platform
