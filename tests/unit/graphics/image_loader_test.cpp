#include "graphics/image_loader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "unit/file/scoped_work_dir.h"
#include "unit/graphics/image_test_util.h"

namespace {

std::string Name(int i) {
    std::string name = "p";
    name += std::to_string(i);
    return name + ".bmp";
}

// Whatever the worker has got to, a taken picture is the file as it decodes now, a missing
// file is taken as no picture, and the loader never holds more than it may.
TEST(ImageLoader, GivesWhatTheFileDecodesToWhateverTheWorkerHasDone) {
    ScopedWorkDir dir;
    constexpr int kFiles = 8;
    for (int i = 0; i < kFiles; ++i) dir.Write(Name(i), image_test::MakeBmp(16 + i, 8, 24));
    for (int round = 0; round < 20; ++round) {
        CImageLoader loader(3);
        std::unique_ptr<CImageFile> image;
        EXPECT_FALSE(loader.Take(Name(0), image)) << "never asked for";
        loader.Request("missing.bmp");
        for (int i = 0; i < kFiles; ++i) loader.Request(Name(i));
        int held = loader.IsRequested("missing.bmp") ? 1 : 0;
        for (int i = 0; i < kFiles; ++i) held += loader.IsRequested(Name(i)) ? 1 : 0;
        EXPECT_LE(held, 3);
        if (loader.Take("missing.bmp", image)) {
            EXPECT_EQ(image, nullptr);
        }
        for (int i = 0; i < kFiles; ++i) {
            if (!loader.Take(Name(i), image)) continue;  // dropped to make room
            ASSERT_NE(image, nullptr) << Name(i);
            CImageFile direct;
            ASSERT_TRUE(direct.Open(Name(i)));
            ASSERT_EQ(image->GetSize().cx, 16 + i);
            const size_t bytes = size_t(direct.GetPitch()) * size_t(direct.GetSize().cy);
            EXPECT_EQ(std::memcmp(image->GetBits(), direct.GetBits(), bytes), 0) << Name(i);
            EXPECT_FALSE(loader.IsRequested(Name(i))) << "taken once";
        }
    }
}

}  // namespace
