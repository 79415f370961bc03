/*
 * Tests the FFmpeg-backed platform::VideoDecoder on movies encoded in memory by the movie
 * fixtures. Pictures are scored by PSNR against the TestPicture they were made from, and sound by
 * correlation with TestTrack. The fixture opens each movie from a MemorySource and converts the
 * last decoded frame into a PixelTarget at a chosen depth. It unpacks the result to 0x00RRGGBB and
 * drains audio block by block. The tests cover timing, audio format, depth and scale conversion,
 * seeking both ways, a movie without sound, damaged input with its logged errors, and an oversized
 * picture.
 */
#include "platform/video/ffmpeg_video_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "movie_fixtures.h"
#include "platform/log.h"

namespace {

using namespace movie_test;

// Unpacks the engine's pixel layouts into 0x00RRGGBB.
uint32_t Unpack(const uint8_t* p, int bpp) {
    // 15 bpp is five bits per channel in a little-endian word, each moved to the top of its byte:
    // v = 0x7FFF gives 0xF8F8F8.
    switch (bpp) {
        case 15: {
            const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
            return ((v >> 7) & 0xF8) << 16 | ((v >> 2) & 0xF8) << 8 | (v & 0x1F) << 3;
        }
        // 16 bpp gives green six bits, hence the 0xFC mask: v = 0xFFFF gives 0xF8FCF8.
        case 16: {
            const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8;
            return ((v >> 8) & 0xF8) << 16 | ((v >> 3) & 0xFC) << 8 | (v & 0x1F) << 3;
        }
        // 24 and 32 bpp both store B, G, R in the first three bytes; the fourth byte at 32 bpp is
        // ignored.
        default:
            return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
}

class FfmpegDecoderTest : public ::testing::Test {
protected:
    bool Open(const MovieRecipe& recipe) { return OpenBytes(MakeMovie(recipe)); }
    bool OpenBytes(std::vector<uint8_t> bytes) {
        return m_Decoder->Open(std::make_unique<MemorySource>(std::move(bytes)), "test.mkv");
    }
    // The last decoded picture at a depth, unpacked.
    std::vector<uint32_t> Picture(int width, int height, int bpp = 32) {
        const int bytes = bpp == 15 ? 2 : bpp / 8;
        // Rows are padded to a multiple of four bytes: 5 pixels at 24 bpp take 15 bytes and get a
        // pitch of 16.
        const int32_t pitch = (width * bytes + 3) & ~3;
        std::vector<uint8_t> pixels(size_t(pitch) * size_t(height));
        platform::PixelTarget target{pixels.data(), width, height, pitch, bpp};
        // EXPECT rather than ASSERT, so a failed conversion still returns the zero-filled picture
        // and the caller's PSNR check fails as well.
        EXPECT_TRUE(m_Decoder->ConvertFrame(target));
        std::vector<uint32_t> out(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out[size_t(y) * size_t(width) + size_t(x)] =
                    Unpack(pixels.data() + size_t(y) * size_t(pitch) + size_t(x * bytes), bpp);
        return out;
    }
    std::vector<int16_t> ReadAllSound() {
        std::vector<int16_t> sound;
        int16_t block[4096];
        // ReadAudio returns a byte count, hence got / 2 samples; the loop ends at the first call
        // that returns 0.
        while (uint32_t got = m_Decoder->ReadAudio(block, sizeof(block)))
            sound.insert(sound.end(), block, block + got / 2);
        return sound;
    }

    // A fresh decoder per test; the damaged-movie test also replaces it for each case.
    std::unique_ptr<platform::VideoDecoder> m_Decoder = platform::CreateFfmpegVideoDecoder();
};

TEST_F(FfmpegDecoderTest, PicturesMatchTheirSourcesAtTheirTimes) {
    MovieRecipe recipe;
    // The same recipe is decoded separately to learn when its first picture is stamped, and all
    // timing below is measured from that offset.
    const uint32_t base = FirstPictureMs(MakeMovie(recipe));
    ASSERT_LE(base, 10u);
    ASSERT_TRUE(Open(recipe));
    const platform::VideoInfo& info = m_Decoder->GetInfo();
    EXPECT_EQ(info.width, 160);
    EXPECT_EQ(info.height, 120);
    EXPECT_EQ(double(info.frameRateNum) / info.frameRateDen, 30.0);
    EXPECT_NEAR(info.durationMs, 1000, 40);
    int index = 0;
    uint32_t time = 0, length = 0;
    while (m_Decoder->DecodeFrame(time, length)) {
        // Picture i at 30 fps is due at base + i * 1000 / 30 in integer ms, e.g. picture 7 at base
        // + 233, within 1 ms.
        EXPECT_NEAR(time, base + index * 1000 / 30, 1) << index;
        EXPECT_NEAR(length, 33, 1) << index;
        const std::vector<uint32_t> decoded = Picture(recipe.width, recipe.height);
        const double own = Psnr(decoded, TestPicture(recipe, index));
        EXPECT_GE(own, 30.0) << index;
        // Its neighbours are far worse matches: the picture is the right one.
        for (int other : {index - 1, index + 1}) {
            if (other >= 0 && other < recipe.frames) {
                // Each neighbour must score at least 6 dB below the picture's own source, so a
                // decoder one frame early or late fails here.
                EXPECT_LT(Psnr(decoded, TestPicture(recipe, other)), own - 6.0) << index;
            }
        }
        ++index;
    }
    EXPECT_EQ(index, recipe.frames);
    EXPECT_FALSE(m_Decoder->HasFailed());
}

TEST_F(FfmpegDecoderTest, SoundMatchesTheTrack) {
    MovieRecipe recipe;
    const uint32_t firstMs = FirstPictureMs(MakeMovie(recipe));
    ASSERT_LE(firstMs, 10u);
    // The first picture's offset in stereo frames at 441 per 10 ms, e.g. 10 ms gives 441 frames;
    // the decoded sound is expected to start that much later than the track.
    const size_t base = firstMs * 441 / 10;
    ASSERT_TRUE(Open(recipe));
    const platform::WaveFormat& format = m_Decoder->GetInfo().audioFormat;
    ASSERT_TRUE(m_Decoder->GetInfo().hasAudio);
    EXPECT_EQ(format.samplesPerSec, 44100u);
    EXPECT_EQ(format.channels, 2);
    EXPECT_EQ(format.bitsPerSample, 16);
    const std::vector<int16_t> sound = ReadAllSound();
    const std::vector<int16_t> track = TestTrack(recipe);
    // Allows up to 4096 samples (2048 frames) of difference in length.
    EXPECT_NEAR(double(sound.size()), double(track.size() + base * 2), 2.0 * 2048);
    // Each tenth of a second (one pitch) lies where the track has it, after the codec's loss.
    for (size_t at = 2205; at + 4410 <= track.size() / 2; at += 4410) {
        double correlation = 0.0;
        EXPECT_EQ(BestLag(sound, base + at, track, at, 2205, 32, &correlation), 0) << at;
        EXPECT_GE(correlation, 0.95) << at;
    }
}

TEST_F(FfmpegDecoderTest, ConvertsToEveryDepthAndSize) {
    MovieRecipe recipe;
    ASSERT_TRUE(Open(recipe));
    uint32_t time = 0, length = 0;
    ASSERT_TRUE(m_Decoder->DecodeFrame(time, length));
    const std::vector<uint32_t> source = TestPicture(recipe, 0);
    const struct {
        int bpp;
        double minimum;
    } cases[] = {{32, 30.0}, {24, 30.0}, {16, 27.0}, {15, 26.0}};
    for (const auto& c : cases)
        EXPECT_GE(Psnr(Picture(recipe.width, recipe.height, c.bpp), source), c.minimum) << c.bpp;
    // Twice the size: every second pixel of the enlarged picture is near the source.
    const std::vector<uint32_t> large = Picture(recipe.width * 2, recipe.height * 2);
    std::vector<uint32_t> sampled(source.size());
    for (int y = 0; y < recipe.height; ++y)
        for (int x = 0; x < recipe.width; ++x)
            sampled[size_t(y * recipe.width + x)] = large[size_t(2 * y * 2 * recipe.width + 2 * x)];
    EXPECT_GE(Psnr(sampled, source), 25.0);
    // Targets the converter cannot fill are refused.
    std::vector<uint8_t> pixels(16);
    // Three refusals: a depth of 8 bpp, a pitch of 8 bytes for 4 pixels at 32 bpp (which need 16),
    // and a null pixel pointer.
    EXPECT_FALSE(m_Decoder->ConvertFrame({pixels.data(), 4, 1, 16, 8}));
    EXPECT_FALSE(m_Decoder->ConvertFrame({pixels.data(), 4, 1, 8, 32}));
    EXPECT_FALSE(m_Decoder->ConvertFrame({nullptr, 4, 1, 16, 32}));
}

TEST_F(FfmpegDecoderTest, SeekContinuesBothStreamsAtTheTime) {
    MovieRecipe recipe;
    recipe.frames = 60;
    const uint32_t base = FirstPictureMs(MakeMovie(recipe));
    ASSERT_LE(base, 10u);
    ASSERT_TRUE(Open(recipe));
    const std::vector<int16_t> track = TestTrack(recipe);
    // The targets go forward, then back, then nearly to the start, so a seek must work in either
    // direction.
    for (uint32_t target : {1010u, 500u, 40u}) {
        ASSERT_TRUE(m_Decoder->Seek(target));
        uint32_t time = 0, length = 0;
        ASSERT_TRUE(m_Decoder->DecodeFrame(time, length));
        // The picture showing at the target.
        const int index = int((target - base) * 30 / 1000);
        EXPECT_NEAR(time, base + index * 1000 / 30, 1) << target;
        EXPECT_GE(Psnr(Picture(recipe.width, recipe.height), TestPicture(recipe, index)), 30.0);
        std::vector<int16_t> sound(4410 * 2);
        // 4410 stereo frames are 4410 * 4 bytes, and all of them must come back.
        ASSERT_EQ(m_Decoder->ReadAudio(sound.data(), 4410 * 4), 4410u * 4) << target;
        double correlation = 0.0;
        const size_t at = size_t(target - base) * 441 / 10;
        // The sound's stamps count milliseconds: the cut lies within one of them.
        const int lag = BestLag(sound, 1000, track, at + 1000, 2205, 100, &correlation);
        // At 44.1 frames per millisecond, 45 frames is one millisecond rounded up.
        EXPECT_LE(std::abs(lag), 45) << target;
        EXPECT_GE(correlation, 0.95) << target;
    }
}

TEST_F(FfmpegDecoderTest, MovieWithoutSoundHasPicturesOnly) {
    MovieRecipe recipe;
    recipe.audio = false;
    ASSERT_TRUE(Open(recipe));
    EXPECT_FALSE(m_Decoder->GetInfo().hasAudio);
    int16_t block[64];
    // Without a sound stream, ReadAudio returns 0 at once.
    EXPECT_EQ(m_Decoder->ReadAudio(block, sizeof(block)), 0u);
    uint32_t time = 0, length = 0;
    int count = 0;
    while (m_Decoder->DecodeFrame(time, length)) ++count;
    EXPECT_EQ(count, recipe.frames);
}

// Bad input never crashes and never reads past what it was given: it is refused at Open,
// or the movie ends early, with one diagnostic.
TEST_F(FfmpegDecoderTest, DamagedMoviesAreRefusedOrEndEarly) {
    std::vector<std::string> errors;
    // Only error-level messages are collected, so each case can count its diagnostics.
    platform::SetLogSink([&](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error) errors.emplace_back(text);
    });
    MovieRecipe recipe;
    const std::vector<uint8_t> good = MakeMovie(recipe);
    std::vector<uint8_t> garbage(4096);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 2654435761u >> 13);
    // Truncated keeps the first half of a good movie; scrambled flips every 97th byte from one
    // third onward.
    std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
    std::vector<uint8_t> scrambled = good;
    for (size_t i = scrambled.size() / 3; i < scrambled.size(); i += 97) scrambled[i] ^= 0x5A;
    // A list naming a real movie beside it: a movie is only the bytes it was given.
    const std::filesystem::path previous = std::filesystem::current_path();
    // The playlist's relative entry resolves against the working directory, so the directory is
    // moved to TempDir before the movie it names is written there.
    std::filesystem::current_path(::testing::TempDir());
    ASSERT_TRUE(WriteMovie(recipe, "korvane_elsewhere.mkv"));
    const std::string text = "ffconcat version 1.0\nfile korvane_elsewhere.mkv\n";
    const std::vector<uint8_t> playlist(text.begin(), text.end());
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool opens;
    } cases[] = {
        {"empty", {}, false},           {"garbage", garbage, false},
        {"truncated", truncated, true}, {"scrambled", scrambled, true},
        {"playlist", playlist, false},
    };
    for (const auto& c : cases) {
        errors.clear();
        // A new decoder per case, so nothing left by the previous case carries over.
        m_Decoder = platform::CreateFfmpegVideoDecoder();
        EXPECT_EQ(OpenBytes(c.bytes), c.opens) << c.name;
        if (!c.opens) {
            EXPECT_EQ(errors.size(), 1u) << c.name;
            continue;
        }
        uint32_t time = 0, length = 0;
        int pictures = 0;
        // The cap of 1000 pictures ends the loop even if the decoder never reports an end.
        while (m_Decoder->DecodeFrame(time, length) && pictures < 1000) {
            ++pictures;
            // Damaged frames are converted too, to exercise the converter; the result is not
            // checked.
            Picture(recipe.width, recipe.height);
        }
        ReadAllSound();
        EXPECT_LE(pictures, recipe.frames) << c.name;
        EXPECT_LE(errors.size(), 1u) << c.name;
    }
    // Restores the log sink and the working directory changed above.
    platform::SetLogSink({});
    std::filesystem::remove("korvane_elsewhere.mkv");
    std::filesystem::current_path(previous);
}

TEST_F(FfmpegDecoderTest, PicturesBeyondTheSizeLimitAreRefused) {
    MovieRecipe recipe;
    recipe.width = 4112;
    recipe.height = 16;
    recipe.frames = 1;
    recipe.audio = false;
    // A 4112-pixel-wide picture is over the decoder's size limit, so Open refuses the whole movie.
    EXPECT_FALSE(Open(recipe));
}

}  // namespace
