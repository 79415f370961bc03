// Save files: the whole file (header and compressed block) and the bare payload.
#include "script/variable_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SSavePayload payload;
    ParseSaveFile(data, size, payload);
    if (ParseSavePayload(data, size, payload)) {
        // What was read is written back in a form that reads the same.
        std::vector<uint8_t> again = BuildSavePayload(payload.numbers, payload.texts);
        SSavePayload back;
        if (!ParseSavePayload(again.data(), again.size(), back) ||
            back.numbers != payload.numbers || back.texts != payload.texts)
            __builtin_trap();
    }
    return 0;
}
