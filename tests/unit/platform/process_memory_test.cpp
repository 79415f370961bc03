#include "platform/process_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

// Sizes on both sides of where the memory starts on a huge page and of where the last huge
// page is taken; each buffer is cleared, fully writable, and given back whole.
TEST(PictureMemoryTest, EverySizeIsClearedWritableAndLargeOnesStartOnAHugePage) {
    const size_t sizes[] = {
        1,         4096,          kHugePage / 4 * 3 - 1,         kHugePage / 4 * 3, 800 * 600 * 4,
        kHugePage, kHugePage + 1, kHugePage + kHugePage / 4 * 3, 3 * kHugePage - 7};
    for (const size_t bytes : sizes) {
        SCOPED_TRACE(bytes);
        platform::PictureMemory memory = platform::MakePictureMemory(bytes);
        ASSERT_NE(memory, nullptr);
        EXPECT_TRUE(
            std::all_of(memory.get(), memory.get() + bytes, [](uint8_t b) { return b == 0; }));
        std::fill(memory.get(), memory.get() + bytes, uint8_t(0xA5));
        EXPECT_EQ(memory[bytes - 1], 0xA5);
        if (bytes >= kHugePage / 4 * 3)
            EXPECT_EQ(reinterpret_cast<uintptr_t>(memory.get()) % kHugePage, 0u);
    }
}

// A container on it grows, copies and shrinks like any other.
TEST(PictureMemoryTest, ServesAContainerOfPixels) {
    std::vector<uint32_t, platform::PictureAllocator<uint32_t>> pixels(800 * 600, 7u);
    pixels.resize(1024 * 768);
    EXPECT_EQ(pixels[800 * 600 - 1], 7u);
    EXPECT_EQ(pixels.back(), 0u);
    const auto copy = pixels;
    EXPECT_EQ(copy, pixels);
    pixels.assign(16, 1u);
    pixels.shrink_to_fit();
    EXPECT_EQ(pixels.size(), 16u);
}

}  // namespace
