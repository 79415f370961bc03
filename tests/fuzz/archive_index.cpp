// Archive index and entries: the input is a ".pak" that the file layer searches and reads.
#include <vector>

#include "file/file.h"
#include "file/pack_format.h"
#include "fuzz_work_dir.h"

// Each input is written as p.pak, then the file layer is asked for fixed names plus names parsed
// from the input's own index.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnterWorkDir();
    FuzzWriteFile("p.pak", data, size);
    // Tried even when the header does not parse.
    std::vector<std::string> names = {"p\\a.txt", "p\\sub\\b.bmp", "p\\\x95\x5C.txt"};
    platform::ByteCursor in(data, size);
    PackKind kind;
    uint32_t indexSize = 0;
    if (ReadPackHeader(in, kind, indexSize)) {
        std::vector<SPackEntry> entries;
        if (const uint8_t* index = in.Take(indexSize)) ParsePackIndex(index, indexSize, entries);
        // At most 8 parsed names are used. Names holding a NUL are skipped, since they would be
        // cut short as paths.
        for (size_t i = 0; i < entries.size() && i < 8; ++i)
            if (entries[i].name.find('\0') == std::string::npos)
                names.push_back("p\\" + entries[i].name);
    }
    for (const std::string& name : names) {
        CFile file;
        if (!file.Load(name)) continue;
        // Sized one byte over the file's size, and the first read asks for all of it.
        std::vector<uint8_t> bytes(file.GetSize() + 1);
        file.Read(bytes.data(), 1, uint32_t(bytes.size()));
        file.Seek(-3, 2);
        file.Read(bytes.data(), 2, 4);
    }
    return 0;
}
