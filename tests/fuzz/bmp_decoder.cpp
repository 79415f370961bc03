// BMP decoding and the conversion into a surface, on arbitrary bytes. The first byte picks
// the surface depth and whether the last bytes serve as an ".alp" plane.
#include <cstddef>
#include <cstdint>

#include "graphics/bmp_decoder.h"
#include "graphics/image_file.h"
#include "graphics/memory_surface.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    const int bpps[] = {15, 16, 24, 32};
    const int bpp = bpps[data[0] & 3];
    const bool withAlpha = (data[0] & 4) != 0;
    ++data;
    --size;

    CImageFile image;
    if (!image.OpenMemory("fuzz.bmp", data, size)) return 0;
    CBmpDecoder decoder;
    if (decoder.Decode(data, size) && withAlpha) {
        const size_t half = size / 2;
        decoder.AttachAlpha(data + half, size - half);
    }
    CMemorySurface surface;
    surface.SetAutoRestore(false);
    surface.LoadImage(image, "fuzz.bmp", bpp);
    return 0;
}
