// Shared by the image fuzz targets: the first input byte picks the surface depth (low two
// bits) and leaves bit 2 to the target; the rest is the picture, decoded and converted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/image_file.h"
#include "graphics/memory_surface.h"
#include "platform/log.h"

inline void FuzzImage(const char* name, const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    if (size < 1) return;
    const int bpps[] = {15, 16, 24, 32};
    CImageFile image;
    if (!image.OpenMemory(name, data + 1, size - 1)) return;
    CMemorySurface surface;
    surface.SetAutoRestore(false);
    surface.LoadImage(image, name, bpps[data[0] & 3]);
}
