/*
 * Tests the WAV and Ogg Vorbis decoders, and CWaveSource, which picks one of them by file
 * extension. Files are built in memory with the sound fixtures and written to a temp folder. Read
 * takes a byte count, a loop flag and an `ended` out-flag: a looping read wraps to the start, and
 * a non-looping read stops at the end and sets the flag. Seek, Tell and GetLength work in
 * milliseconds, and the tests expect positions rounded down to whole frames for WAV and to whole
 * seconds for Ogg.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "sound/ogg_vorbis_decoder.h"
#include "sound/wave_file_decoder.h"
#include "sound/wave_source.h"
#include "sound_fixtures.h"

namespace {

using namespace sound_test;

// Copies the samples as host-order bytes, as MakeWav16 does, for comparison with decoded output.
std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out(samples.size() * 2);
    std::memcpy(out.data(), samples.data(), out.size());
    return out;
}

// `got` is the byte count Read returned; the vector keeps its full size, and its bytes beyond
// `got` stay zero.
std::vector<uint8_t> ReadBytes(IWaveDecoder& decoder, uint32_t count, bool loop, bool& ended,
                               uint32_t& got) {
    std::vector<uint8_t> out(count);
    got = decoder.Read(out.data(), count, loop, ended);
    return out;
}

class WaveFileDecoderTest : public ::testing::Test {
protected:
    TempFolder m_Folder;
    // 1000 stereo frames at 44100 Hz.
    std::vector<int16_t> m_Samples = Tone(1000, 2, 44100, 440.0);
};

TEST_F(WaveFileDecoderTest, CanonicalAndLaterDataBothDecode) {
    // Padding 24 puts a LIST chunk between fmt and data, so the decoder must walk the chunks to
    // find the data.
    for (uint32_t padding : {0u, 24u}) {
        WavLayout layout;
        layout.paddingBeforeData = padding;
        CWaveFileDecoder decoder;
        ASSERT_TRUE(decoder.Open(m_Folder.Write("a.wav", MakeWav16(m_Samples, layout))));
        const platform::WaveFormat* format = decoder.GetFormat();
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->formatTag, 1);
        EXPECT_EQ(format->channels, 2);
        EXPECT_EQ(format->samplesPerSec, 44100u);
        EXPECT_EQ(format->avgBytesPerSec, 176400u);
        EXPECT_EQ(format->blockAlign, 4);
        EXPECT_EQ(format->bitsPerSample, 16);
        EXPECT_EQ(format->extraSize, 18);
        // Length in ms with integer division: 4000 × 1000 / 176400 = 22.
        EXPECT_EQ(decoder.GetLength(), 4000u * 1000 / 176400);
        EXPECT_EQ(decoder.GetKind(), kWaveDecoderWav);
        // `ended` starts true, so the check below shows that Read clears it.
        bool ended = true;
        uint32_t got = 0;
        auto data = ReadBytes(decoder, 4000, false, ended, got);
        EXPECT_EQ(got, 4000u);
        EXPECT_FALSE(ended);
        EXPECT_EQ(data, Bytes(m_Samples)) << "padding " << padding;
        // A non-looping read at the exact end gives nothing and reports the end.
        ReadBytes(decoder, 16, false, ended, got);
        EXPECT_EQ(got, 0u);
        EXPECT_TRUE(ended);
    }
}

TEST_F(WaveFileDecoderTest, LoopingReadJoinsTailAndHead) {
    CWaveFileDecoder decoder;
    ASSERT_TRUE(decoder.Open(m_Folder.Write("a.wav", MakeWav16(m_Samples))));
    const auto all = Bytes(m_Samples);
    bool ended = false;
    uint32_t got = 0;
    // After 3600 of 4000 bytes, a looping read of 1200 gives the last 400 and then the first 800.
    ReadBytes(decoder, 3600, false, ended, got);
    auto data = ReadBytes(decoder, 1200, true, ended, got);
    EXPECT_EQ(got, 1200u);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(std::equal(all.end() - 400, all.end(), data.begin()));
    EXPECT_TRUE(std::equal(all.begin(), all.begin() + 800, data.begin() + 400));
    // Many times round a short sound in one call.
    data = ReadBytes(decoder, 4000 * 3 + 8, true, ended, got);
    EXPECT_EQ(got, 4000u * 3 + 8);
    EXPECT_TRUE(std::equal(all.begin() + 800, all.end(), data.begin()));
    // Without loop, a read across the end stops there.
    data = ReadBytes(decoder, 8000, false, ended, got);
    // From 808 only 3192 bytes remain before the end.
    EXPECT_EQ(got, 4000u - 808);
    EXPECT_TRUE(ended);
}

TEST_F(WaveFileDecoderTest, SeekLandsOnWholeFrames) {
    WavLayout layout;
    layout.rate = 11025;  // B = 44100: 10 ms is 441 bytes, 110.25 frames
    // 3 s is 33075 frames, or 132300 bytes.
    const auto samples = Tone(11025 * 3, 2, 11025, 300.0);
    CWaveFileDecoder decoder;
    ASSERT_TRUE(decoder.Open(m_Folder.Write("a.wav", MakeWav16(samples, layout))));
    const auto all = Bytes(samples);
    bool ended = false;
    uint32_t got = 0;
    // 10 ms is 441 bytes, rounded down to the frame at byte 440.
    ASSERT_TRUE(decoder.Seek(10));
    auto data = ReadBytes(decoder, 8, false, ended, got);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), all.begin() + 440));
    ASSERT_TRUE(decoder.Seek(2500));  // 110250 bytes, down to the frame at 110248
    // Byte 110248 × 1000 / 44100 = 2499.95, which is truncated to 2499.
    EXPECT_EQ(decoder.Tell(), 2499u);
    data = ReadBytes(decoder, 8, false, ended, got);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), all.begin() + 110248));
    // Past the end: the next read is at the end.
    ASSERT_TRUE(decoder.Seek(60000));
    ReadBytes(decoder, 8, false, ended, got);
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(ended);
}

TEST_F(WaveFileDecoderTest, DataSizePastTheFileIsCut) {
    WavLayout layout;
    layout.declaredDataSize = 0x7FFFFFF0;
    CWaveFileDecoder decoder;
    ASSERT_TRUE(decoder.Open(m_Folder.Write("a.wav", MakeWav16(m_Samples, layout))));
    // The length comes from the bytes actually in the file (22 ms), not from the declared size.
    EXPECT_EQ(decoder.GetLength(), 4000u * 1000 / 176400);
    bool ended = false;
    uint32_t got = 0;
    auto data = ReadBytes(decoder, 6000, true, ended, got);
    EXPECT_EQ(got, 6000u);  // loops at the real end
    const auto all = Bytes(m_Samples);
    // The first 4000 bytes are the whole sound, then the read wraps and the next 2000 come from
    // the start.
    EXPECT_TRUE(std::equal(all.begin(), all.begin() + 2000, data.begin() + 4000));
}

TEST_F(WaveFileDecoderTest, BadFilesAreRefused) {
    auto good = MakeWav16(m_Samples);
    auto notRiff = good;
    // Breaks the RIFF tag.
    std::memcpy(notRiff.data(), "RIFX", 4);
    auto noData = good;
    // Offset 36 holds the "data" chunk id when there is no padding (12 bytes of RIFF header + 24
    // of fmt).
    std::memcpy(noData.data() + 36, "dat4", 4);
    // Thirty bytes end partway through the fmt chunk.
    auto shortFile = std::vector<uint8_t>(good.begin(), good.begin() + 30);
    for (const auto& bytes : {notRiff, noData, shortFile}) {
        CWaveFileDecoder decoder;
        EXPECT_FALSE(decoder.Open(m_Folder.Write("bad.wav", bytes)));
        EXPECT_EQ(decoder.GetFormat(), nullptr);
        bool ended = false;
        char buffer[16];
        // A decoder that failed to open reads nothing, even when asked to loop.
        EXPECT_EQ(decoder.Read(buffer, sizeof(buffer), true, ended), 0u);
    }
    CWaveFileDecoder decoder;
    EXPECT_FALSE(decoder.Open(m_Folder.Path() + "/missing.wav"));
}

class OggVorbisDecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Five seconds of stereo audio at 22050 Hz.
        m_Path = m_Folder.Write("tone.ogg", EncodeOgg(Tone(22050 * 5, 2, 22050, 440.0), 2, 22050));
    }
    TempFolder m_Folder;
    std::string m_Path;
};

TEST_F(OggVorbisDecoderTest, OpensWithSixteenBitFormatAndLength) {
    COggVorbisDecoder decoder;
    ASSERT_TRUE(decoder.Open(m_Path));
    const platform::WaveFormat* format = decoder.GetFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->channels, 2);
    EXPECT_EQ(format->samplesPerSec, 22050u);
    EXPECT_EQ(format->bitsPerSample, 16);
    EXPECT_EQ(format->blockAlign, 4);
    // 22050 × 4 = 88200 bytes per second.
    EXPECT_EQ(format->avgBytesPerSec, 88200u);
    EXPECT_EQ(decoder.GetLength(), 5000u);
    EXPECT_DOUBLE_EQ(decoder.GetLengthSeconds(), 5.0);
    EXPECT_EQ(decoder.GetKind(), kWaveDecoderOggVorbis);
    // Read to the end without loop: every sample, then the end.
    std::vector<uint8_t> buffer(88200 * 6);
    bool ended = false;
    EXPECT_EQ(decoder.Read(buffer.data(), uint32_t(buffer.size()), false, ended), 88200u * 5);
    EXPECT_TRUE(ended);
    decoder.Close();
    // Close clears the format.
    EXPECT_EQ(decoder.GetFormat(), nullptr);
}

TEST_F(OggVorbisDecoderTest, SeeksToWholeSecondsAndLoops) {
    COggVorbisDecoder decoder;
    ASSERT_TRUE(decoder.Open(m_Path));
    // Seeks round down to a whole second: 2500 gives 2000, and 4999 gives 4000.
    ASSERT_TRUE(decoder.Seek(2500));
    EXPECT_EQ(decoder.Tell(), 2000u);
    ASSERT_TRUE(decoder.Seek(4999));
    EXPECT_EQ(decoder.Tell(), 4000u);
    // From 4 s, two seconds with loop wrap round to 1 s.
    std::vector<uint8_t> buffer(88200 * 2);
    bool ended = true;
    // From 4 s, one second reaches the end and the loop supplies one more from the start, so Tell
    // gives 1000.
    EXPECT_EQ(decoder.Read(buffer.data(), uint32_t(buffer.size()), true, ended), 88200u * 2);
    EXPECT_FALSE(ended);
    EXPECT_EQ(decoder.Tell(), 1000u);
}

// A short sound plays its later rounds from what its first round decoded: every round, read
// in odd pieces, must match one plain pass, and seeking must work on the kept sound too.
TEST_F(OggVorbisDecoderTest, KeptRoundsMatchTheDecodedSound) {
    std::vector<char> once(88200 * 6);
    {
        COggVorbisDecoder decoder;
        ASSERT_TRUE(decoder.Open(m_Path));
        bool ended = false;
        once.resize(decoder.Read(once.data(), uint32_t(once.size()), false, ended));
        ASSERT_TRUE(ended);
        ASSERT_EQ(once.size(), 88200u * 5);
    }
    COggVorbisDecoder decoder;
    ASSERT_TRUE(decoder.Open(m_Path));
    std::vector<char> rounds;
    // The piece size is not a multiple of 4, so each read must still return whole 4-byte frames.
    std::vector<char> piece(7777 * 4 + 3);  // odd bytes: only whole frames come back
    // Collects three rounds plus 1000 bytes, so every wrap point is covered. With loop on, `ended`
    // must stay false throughout.
    while (rounds.size() < once.size() * 3 + 1000) {
        bool ended = true;
        const uint32_t got = decoder.Read(piece.data(), uint32_t(piece.size()), true, ended);
        ASSERT_FALSE(ended);
        ASSERT_EQ(got % 4, 0u);
        rounds.insert(rounds.end(), piece.begin(), piece.begin() + got);
    }
    // Each round is compared with the plain pass; the last, partial round is compared over its own
    // length.
    for (size_t i = 0; i < rounds.size(); i += once.size()) {
        const size_t length = std::min(once.size(), rounds.size() - i);
        ASSERT_TRUE(std::equal(once.begin(), once.begin() + ptrdiff_t(length),
                               rounds.begin() + ptrdiff_t(i)))
            << "round " << i / once.size();
    }

    ASSERT_TRUE(decoder.Seek(2500));
    EXPECT_EQ(decoder.Tell(), 2000u);
    std::vector<char> second(88200 * 2);
    bool ended = true;
    ASSERT_EQ(decoder.Read(second.data(), 88200, false, ended), 88200u);
    // Two seconds into the sound is byte 2 × 88200 of the plain pass.
    EXPECT_TRUE(std::equal(second.begin(), second.begin() + 88200, once.begin() + 2 * 88200));
    // Unlike WAV, a seek past the 5 s length fails here.
    EXPECT_FALSE(decoder.Seek(6000));
    ASSERT_TRUE(decoder.Seek(4000));
    // From 4 s only one second remains, so a 2 s non-looping read returns 88200 bytes and sets
    // `ended`.
    EXPECT_EQ(decoder.Read(second.data(), uint32_t(second.size()), false, ended), 88200u);
    EXPECT_TRUE(ended);
}

TEST_F(OggVorbisDecoderTest, DamagedStreamNeverHangsARead) {
    auto bytes = EncodeOgg(Tone(22050 * 5, 2, 22050, 440.0), 2, 22050);
    // Changes every 97th byte, starting a third of the way in.
    for (size_t i = bytes.size() / 3; i < bytes.size(); i += 97) bytes[i] ^= 0x5A;
    COggVorbisDecoder decoder;
    if (!decoder.Open(m_Folder.Write("damaged.ogg", bytes))) return;  // refused is fine too
    std::vector<uint8_t> buffer(88200 * 12);
    bool ended = false;
    // The test's check is that this call returns at all, within the buffer and with an even byte
    // count.
    const uint32_t got = decoder.Read(buffer.data(), uint32_t(buffer.size()), true, ended);
    EXPECT_LE(got, buffer.size());
    EXPECT_EQ(got % 2, 0u);
}

TEST(WaveSourceTest, ExtensionPicksTheDecoderInAnyCase) {
    TempFolder folder;
    const auto wav = MakeWav16(Tone(1000, 2, 44100, 440.0));
    const auto ogg = EncodeOgg(Tone(22050, 1, 22050, 440.0), 1, 22050);
    // The extension picks Ogg regardless of case; any other name, including .wave and no
    // extension, is read as WAV.
    struct Case {
        const char* name;
        bool isOgg;
    } cases[] = {{"a.OGG", true},   {"b.ogg", true}, {"c.Ogg", true}, {"d.wav", false},
                 {"e.wave", false}, {"f", false},    {"g.WAV", false}};
    for (const Case& c : cases) {
        CWaveSource source;
        ASSERT_TRUE(source.Open(folder.Write(c.name, c.isOgg ? ogg : wav))) << c.name;
        EXPECT_EQ(source.GetKind(), c.isOgg ? kWaveDecoderOggVorbis : kWaveDecoderWav) << c.name;
    }
    CWaveSource source;
    // The decoder is chosen by name, not by content, so WAV bytes under an .ogg name fail to open.
    EXPECT_FALSE(source.Open(folder.Write("h.ogg", wav)));  // WAV bytes behind an .ogg name
    EXPECT_EQ(source.GetFormat(), nullptr);
    // After a failed open, the kind is 0.
    EXPECT_EQ(source.GetKind(), 0);
}

}  // namespace
