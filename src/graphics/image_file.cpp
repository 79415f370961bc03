/*
 * Picks a decoder for each open from the name's extension and hands it either the file or a block
 * already in memory; when decoding fails the decoder is dropped at once, so every getter then
 * answers null or zero just as after Close.
 */
#include "graphics/image_file.h"

#include "file/path.h"
#include "graphics/bmp_decoder.h"
#include "graphics/png_decoder.h"

bool CImageFile::IsPngName(const std::string& fileName) {
    const std::string ext = SplitNameExt(SplitDirName(fileName).second).second;
    return ToLowerPath(ext) == "png";
}

std::unique_ptr<IImageDecoder> CImageFile::_NewDecoder(const std::string& fileName) {
    if (IsPngName(fileName)) return std::make_unique<CPngDecoder>();
    return std::make_unique<CBmpDecoder>();
}

bool CImageFile::Open(const std::string& fileName) {
    // A new decoder replaces any earlier one on every call, so nothing of a previously opened
    // picture survives a failed open.
    m_Decoder = _NewDecoder(fileName);
    if (m_Decoder->Load(fileName)) return true;
    Close();
    return false;
}

bool CImageFile::OpenMemory(const std::string& fileName, const uint8_t* data, size_t size) {
    m_Decoder = _NewDecoder(fileName);
    if (m_Decoder->Decode(data, size)) return true;
    Close();
    return false;
}
