// Save files: the whole file (header and compressed block) as each store of the game takes
// it, and the bare payload.
#include "script/store_shape.h"
#include "script/variable_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SSavePayload payload;
    ParseSaveFile(data, size, payload);
    for (const SStoreShape& shape : {kPlayStoreShape, kGlobalStoreShape, kConfigStoreShape})
        if (AcceptSaveFile(data, size, shape.numbers, shape.texts, payload) &&
            (payload.numbers.size() != size_t(shape.numbers) ||
             payload.texts.size() != size_t(shape.texts)))
            __builtin_trap();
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
