#include "graphics/bmp_writer.h"

#include <cstring>

#include "file/file.h"
#include "graphics/pixel_rows.h"
#include "graphics/surface_lock.h"
#include "platform/log.h"

namespace {

void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

bool EncodeBMP24(ISurface* surface, std::vector<uint8_t>& out) {
    out.clear();
    if (!surface || !surface->IsCreated()) return false;
    int32_t width = 0, height = 0;
    surface->GetSize(width, height);
    const size_t rowSize = size_t((width * 3 + 3) & ~3);
    const size_t imageSize = rowSize * size_t(height);
    out.assign(54 + imageSize, 0);
    uint8_t* h = out.data();
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, uint32_t(54 + imageSize));
    Put32(h + 10, 54);
    Put32(h + 14, 40);
    Put32(h + 18, uint32_t(width));
    Put32(h + 22, uint32_t(height));
    Put16(h + 26, 1);
    Put16(h + 28, 24);
    Put32(h + 34, uint32_t(imageSize));

    CSurfaceLock lock(surface);
    if (!lock) {
        out.clear();
        return false;
    }
    const uint8_t* bits = surface->GetBits();
    const int32_t pitch = surface->GetPitch();
    const int bpp = surface->GetBpp();
    WithPixelFormat(DepthClass(bpp), [&](auto format) {
        using P = decltype(format);
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* dst = out.data() + 54 + size_t(height - 1 - y) * rowSize;
            ConvertToBgr24<P>(dst, bits + size_t(y) * size_t(pitch), width);
        }
    });
    return true;
}

bool WriteBMP24(ISurface* surface, const std::string& fileName, const char* who) {
    std::vector<uint8_t> bytes;
    if (!EncodeBMP24(surface, bytes)) return false;
    CFile file;
    if (!file.Create(fileName, true)) {
        platform::LogSjis(platform::LogLevel::Error,
                          std::string(who) + " ファイルを作成できません: ", fileName);
        return false;
    }
    if (file.Write(bytes.data(), uint32_t(bytes.size()), 1) != 1) {
        KLOG_ERROR("%s ファイルの書き込みに失敗しました", who);
        return false;
    }
    return true;
}
