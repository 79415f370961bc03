// PNG decoding through libpng and the conversion into a surface, on arbitrary bytes. The
// first byte picks the surface depth.
#include <cstddef>
#include <cstdint>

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
    CImageFile image;
    if (!image.OpenMemory("fuzz.png", data + 1, size - 1)) return 0;
    CMemorySurface surface;
    surface.SetAutoRestore(false);
    surface.LoadImage(image, "fuzz.png", bpp);
    return 0;
}
