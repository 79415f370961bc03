// The movie decoder on arbitrary bytes: open, then every path a player takes (pictures
// decoded and converted at a depth, the sound read, a seek, more of both). The first byte
// picks the depth, the read size and the seek time.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/log.h"
#include "platform/video/ffmpeg_video_decoder.h"

namespace {

class BytesSource : public platform::VideoSource {
public:
    BytesSource(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    int64_t Read(void* buffer, size_t size) override {
        const size_t count = m_Position < m_Size ? std::min(size, m_Size - m_Position) : 0;
        if (count) std::memcpy(buffer, m_Data + m_Position, count);
        m_Position += count;
        return int64_t(count);
    }
    int64_t Seek(int64_t offset, int origin) override {
        const int64_t base = origin == 0 ? 0 : origin == 1 ? int64_t(m_Position) : Size();
        if (base + offset < 0) return -1;
        m_Position = size_t(base + offset);
        return int64_t(m_Position);
    }
    int64_t Size() override { return int64_t(m_Size); }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

// Decodes up to `count` pictures, converting each, and reads some sound after each.
void Play(platform::VideoDecoder& decoder, int count, int bpp, std::vector<uint8_t>& pixels,
          std::vector<uint8_t>& sound) {
    const platform::VideoInfo& info = decoder.GetInfo();
    const int bytes = bpp == 15 ? 2 : bpp / 8;
    const int32_t pitch = (info.width * bytes + 3) & ~3;
    pixels.resize(size_t(pitch) * size_t(info.height));
    uint32_t time = 0, length = 0;
    for (int i = 0; i < count && decoder.DecodeFrame(time, length); ++i) {
        decoder.ConvertFrame({pixels.data(), info.width, info.height, pitch, bpp});
        const uint32_t got = decoder.ReadAudio(sound.data(), uint32_t(sound.size()));
        if (got > sound.size() || got % 4 != 0) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        platform::SetLogSink([](platform::LogLevel, std::string_view) {});
        return true;
    }();
    (void)ready;
    if (size < 1) return 0;
    const uint8_t control = data[0];
    auto decoder = platform::CreateFfmpegVideoDecoder();
    if (!decoder->Open(std::make_unique<BytesSource>(data + 1, size - 1), "fuzz")) return 0;
    const platform::VideoInfo& info = decoder->GetInfo();
    if (info.width <= 0 || info.height <= 0 ||
        int64_t(info.width) * info.height > platform::kVideoMaxPixels)
        __builtin_trap();
    static const int kDepths[] = {15, 16, 24, 32};
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> sound(4 * (1 + (control >> 2 & 0x0F) * 300));
    Play(*decoder, 8, kDepths[control & 3], pixels, sound);
    decoder->Seek(uint32_t(control >> 6) * 150);
    Play(*decoder, 4, kDepths[control & 3], pixels, sound);
    return 0;
}
