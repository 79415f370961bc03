// CPngDecoder: any PNG libpng reads, delivered as bottom-up 24-bit blue-green-red rows and,
// for pictures with an alpha channel or a transparency chunk, a top-down alpha plane.
#pragma once

#include "graphics/image_decoder.h"

class CPngDecoder : public CDecodedImage {
public:
    ~CPngDecoder() override = default;

    [[nodiscard]] bool Load(const std::string& fileName) override;
    [[nodiscard]] bool Decode(const uint8_t* data, size_t size) override;

    // Alpha rows are the width rounded up to 4 bytes.
    int32_t AlphaPitchFor(int32_t width) const override { return (width + 3) & ~3; }
};
