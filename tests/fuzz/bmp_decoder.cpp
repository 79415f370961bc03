// BMP decoding and the conversion into a surface, on arbitrary bytes; with bit 2 of the
// first byte set, the back half of the input is also paired as an ".alp" plane.
#include "graphics/bmp_decoder.h"

#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzImage("fuzz.bmp", data, size);
    if (size < 1 || !(data[0] & 4)) return 0;
    CBmpDecoder decoder;
    if (decoder.Decode(data + 1, size - 1)) {
        const size_t half = size / 2;
        decoder.AttachAlpha(data + half, size - half);
    }
    return 0;
}
