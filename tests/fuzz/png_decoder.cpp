// PNG decoding through libpng and the conversion into a surface, on arbitrary bytes.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzImage("fuzz.png", data, size);
    return 0;
}
