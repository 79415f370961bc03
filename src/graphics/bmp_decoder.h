// CBmpDecoder: Windows bitmaps of 8, 24 and 32 bits per pixel, with the optional raw
// ".alp" alpha file beside them.
#pragma once

#include "graphics/image_decoder.h"

class CBmpDecoder : public CDecodedImage {
public:
    ~CBmpDecoder() override = default;

    [[nodiscard]] bool Load(const std::string& fileName) override;
    [[nodiscard]] bool Decode(const uint8_t* data, size_t size) override;
    // Takes width x height top-down alpha bytes; a short buffer leaves the image without alpha.
    bool AttachAlpha(const uint8_t* data, size_t size);

    // The BMP alpha rows are exactly the width.
    int32_t AlphaPitchFor(int32_t width) const override { return width; }

    // "dir\name.ext" -> "dir\name.alp", backslashes throughout.
    static std::string AlphaFileName(const std::string& fileName);
};
