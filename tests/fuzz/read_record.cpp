// Read records: a count and that many command ids.
#include "script/read_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint32_t> ids;
    if (CReadRecord::Parse(data, size, ids) && ids.size() * 4 + 4 > size) __builtin_trap();
    return 0;
}
