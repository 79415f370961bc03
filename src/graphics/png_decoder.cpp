#include "graphics/png_decoder.h"

#include <vector>

#include "file/file.h"
#include "platform/log.h"

bool CPngDecoder::Load(const std::string& fileName) {
    Release();
    std::vector<uint8_t> bytes;
    if (!LoadFileBytes(fileName, bytes)) {
        platform::LogSjis(platform::LogLevel::Error, "CPngDecoder::Load() ファイルを開けません: ", fileName);
        return false;
    }
    if (!Decode(bytes.data(), bytes.size())) {
        platform::LogSjis(platform::LogLevel::Error, "CPngDecoder::Load() 読み込みに失敗しました: ", fileName);
        return false;
    }
    return true;
}
