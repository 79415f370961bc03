/*
 * Loading by name forwards to _LoadFile.
 */
#include "graphics/png_decoder.h"

bool CPngDecoder::Load(const std::string& fileName) {
    return _LoadFile(fileName);
}
