#include "graphics/bmp_decoder.h"

#include <vector>

#include "file/file.h"
#include "file/path.h"

std::string CBmpDecoder::AlphaFileName(const std::string& fileName) {
    auto [dir, file] = SplitDirName(fileName);
    if (!dir.empty()) dir += '\\';
    return CollapseBackslashes(ToBackslash(dir + SplitNameExt(file).first + ".alp"));
}

bool CBmpDecoder::Load(const std::string& fileName) {
    if (!_LoadFile(fileName)) return false;
    // A missing or short alpha file only means the picture has no alpha plane.
    std::vector<uint8_t> alpha;
    if (LoadFileBytes(AlphaFileName(fileName), alpha, kMaxAlphaFileSize))
        AttachAlpha(alpha.data(), alpha.size());
    return true;
}
