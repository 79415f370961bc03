// Single packed file: the input stands beside the requested "a.txt" as "a116120116.pak".
#include <vector>

#include "file/file.h"
#include "file/path.h"
#include "file/zip_single_file.h"
#include "fuzz_work_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnterWorkDir();
    FuzzWriteFile("a116120116.pak", data, size);
    SinglePackedFileMatches(GetFullPath("a.txt"));
    CFile file;
    if (file.Load("a.txt")) {
        std::vector<uint8_t> bytes(file.GetSize() + 1);
        file.Read(bytes.data(), 3, uint32_t(bytes.size()));
        file.Seek(100, 1);
        file.Read(bytes.data(), 1, 1);
    }
    return 0;
}
