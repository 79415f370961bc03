// Sound checks for the whole-program runs.
//   audio_check tone FILE.wav MS
//       writes a test tone of MS milliseconds: 16-bit stereo at 44100 Hz, 440 Hz left,
//       660 Hz right.
//   audio_check compare TONE.wav HEADLESS.wav REAL.raw
//       the headless output (a WAV file) and the real output (SDL's disk driver: raw
//       interleaved 16-bit stereo) must, once their leading silence is cut, both start with
//       the tone sample for sample, followed by silence (it played once).
// Exit code 0 when the check holds, 1 (with the reason on stderr) otherwise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_cursor.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kChannels = 2;

using Samples = std::vector<int16_t>;

std::optional<std::vector<uint8_t>> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

Samples FromLe16(const uint8_t* data, size_t bytes) {
    platform::ByteCursor in(data, bytes);
    Samples samples(bytes / 2);
    for (int16_t& sample : samples) {
        uint16_t raw = 0;
        in.U16(raw);
        sample = int16_t(raw);
    }
    return samples;
}

// The samples of a 16-bit stereo PCM WAV file at kRate; nullopt (and a message) otherwise.
std::optional<Samples> ReadWav(const char* path) {
    const auto file = ReadFile(path);
    platform::ByteCursor in(file ? file->data() : nullptr, file ? file->size() : 0);
    uint32_t riffSize = 0;
    if (!in.Match("RIFF") || !in.U32(riffSize) || !in.Match("WAVE")) {
        std::fprintf(stderr, "%s: not a WAV file\n", path);
        return std::nullopt;
    }
    bool formatOk = false;
    const uint8_t* tag;
    uint32_t declared = 0;
    while ((tag = in.Take(4)) && in.U32(declared)) {
        platform::ByteCursor chunk = in.Sub(std::min<size_t>(declared, in.Left()));
        uint16_t formatTag = 0, channels = 0, bits = 0;
        uint32_t rate = 0;
        if (std::memcmp(tag, "fmt ", 4) == 0 && chunk.Size() >= 16) {
            chunk.U16(formatTag);
            chunk.U16(channels);
            chunk.U32(rate);
            chunk.Skip(6);
            chunk.U16(bits);
            formatOk = formatTag == 1 && channels == kChannels && rate == kRate && bits == 16;
        } else if (std::memcmp(tag, "data", 4) == 0) {
            if (!formatOk) break;
            return FromLe16(chunk.Take(chunk.Size()), chunk.Size());
        }
        in.Skip(chunk.Size() & 1);
    }
    std::fprintf(stderr, "%s: no 16-bit stereo %u Hz PCM data\n", path, kRate);
    return std::nullopt;
}

Samples Tone(uint32_t frames) {
    Samples samples;
    samples.reserve(frames * kChannels);
    const double pi = std::acos(-1.0);
    for (uint32_t i = 0; i < frames; ++i) {
        // Cosines: the first frame is loud, so cutting the leading silence finds the start.
        samples.push_back(int16_t(std::lround(12000 * std::cos(2 * pi * 440 * i / kRate))));
        samples.push_back(int16_t(std::lround(9000 * std::cos(2 * pi * 660 * i / kRate))));
    }
    return samples;
}

bool WriteTone(const char* path, uint32_t ms) {
    const Samples samples = Tone(uint32_t(uint64_t(ms) * kRate / 1000));
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<uint8_t> file;
    platform::ByteWriter put(file);
    put.Bytes("RIFF");
    put.U32(36 + dataBytes);
    put.Bytes("WAVEfmt ");
    put.U32(16);
    put.U16(1);
    put.U16(kChannels);
    put.U32(kRate);
    put.U32(kRate * kChannels * 2);
    put.U16(kChannels * 2);
    put.U16(16);
    put.Bytes("data");
    put.U32(dataBytes);
    for (int16_t sample : samples) put.U16(uint16_t(sample));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return bool(out);
}

// The output from its first non-silent frame on must be the tone, then silence.
bool MatchesTone(const char* name, const Samples& output, const Samples& tone) {
    size_t start = 0;
    while (start < output.size() && output[start] == 0) ++start;
    start -= start % kChannels;
    const size_t frames = (output.size() - start) / kChannels;
    std::printf("%s: %zu frames of leading silence, %zu frames after\n", name, start / kChannels,
                frames);
    if (frames < tone.size() / kChannels) {
        std::fprintf(stderr, "%s: only %zu frames after the leading silence\n", name, frames);
        return false;
    }
    for (size_t i = 0; i < output.size() - start; ++i) {
        const int16_t expected = i < tone.size() ? tone[i] : 0;
        if (output[start + i] != expected) {
            std::fprintf(stderr, "%s: frame %zu channel %zu is %d, expected %d%s\n", name,
                         i / kChannels, i % kChannels, output[start + i], expected,
                         i < tone.size() ? "" : " (silence after the tone)");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "tone") == 0) {
        const unsigned long ms = std::strtoul(argv[3], nullptr, 10);
        if (ms > 0 && ms <= 60000 && WriteTone(argv[2], uint32_t(ms))) return 0;
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    if (argc == 5 && std::strcmp(argv[1], "compare") == 0) {
        const auto tone = ReadWav(argv[2]);
        const auto headless = ReadWav(argv[3]);
        const auto raw = ReadFile(argv[4]);
        if (!raw) std::fprintf(stderr, "%s: cannot be read\n", argv[4]);
        if (!tone || !headless || !raw) return 1;
        if (tone->empty() || (*tone)[0] == 0) {
            std::fprintf(stderr, "%s: not a test tone (it must start loud)\n", argv[2]);
            return 1;
        }
        const Samples real = FromLe16(raw->data(), raw->size());
        const bool headlessOk = MatchesTone("headless", *headless, *tone);
        const bool realOk = MatchesTone("real", real, *tone);
        return headlessOk && realOk ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: audio_check tone FILE.wav MS | compare TONE.wav HEADLESS.wav REAL.raw\n");
    return 2;
}
