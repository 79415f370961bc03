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

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kChannels = 2;

using Samples = std::vector<int16_t>;

std::optional<std::vector<uint8_t>> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t Le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

Samples FromLe16(const uint8_t* data, size_t bytes) {
    Samples samples(bytes / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(Le16(data + 2 * i));
    return samples;
}

// The samples of a 16-bit stereo PCM WAV file at kRate; nullopt (and a message) otherwise.
std::optional<Samples> ReadWav(const char* path) {
    const auto file = ReadFile(path);
    if (!file || file->size() < 12 || std::memcmp(file->data(), "RIFF", 4) != 0 ||
        std::memcmp(file->data() + 8, "WAVE", 4) != 0) {
        std::fprintf(stderr, "%s: not a WAV file\n", path);
        return std::nullopt;
    }
    bool formatOk = false;
    for (size_t at = 12; at + 8 <= file->size();) {
        const uint8_t* chunk = file->data() + at;
        const size_t size = std::min<size_t>(Le32(chunk + 4), file->size() - at - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            formatOk = Le16(chunk + 8) == 1 && Le16(chunk + 10) == kChannels &&
                       Le32(chunk + 12) == kRate && Le16(chunk + 22) == 16;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!formatOk) break;
            return FromLe16(chunk + 8, size);
        }
        at += 8 + size + (size & 1);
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
    auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(uint8_t(value >> (8 * i)));
    };
    auto tag = [&file](const char* text) { file.insert(file.end(), text, text + 4); };
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(kChannels, 2);
    put(kRate, 4);
    put(kRate * kChannels * 2, 4);
    put(kChannels * 2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (int16_t sample : samples) put(uint16_t(sample), 2);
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

// A WAV file, or the raw 16-bit stereo of SDL's disk driver for any other name.
std::optional<Samples> ReadOutput(const char* path) {
    const std::string name = path;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0) return ReadWav(path);
    const auto raw = ReadFile(path);
    if (!raw) {
        std::fprintf(stderr, "%s: cannot be read\n", path);
        return std::nullopt;
    }
    return FromLe16(raw->data(), raw->size());
}

std::vector<double> Left(const Samples& samples) {
    std::vector<double> left(samples.size() / kChannels);
    for (size_t i = 0; i < left.size(); ++i) left[i] = samples[i * kChannels];
    return left;
}

// The first frame louder than a whisper, or the size when there is none.
size_t Onset(const std::vector<double>& x) {
    constexpr double kThreshold = 64;
    size_t i = 0;
    while (i < x.size() && std::fabs(x[i]) <= kThreshold) ++i;
    return i;
}

// Normalised correlation of x from xAt with y from yAt over length frames, every step-th.
double Correlation(const std::vector<double>& x, size_t xAt, const std::vector<double>& y,
                   size_t yAt, size_t length, size_t step) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < length; i += step) {
        xy += x[xAt + i] * y[yAt + i];
        xx += x[xAt + i] * x[xAt + i];
        yy += y[yAt + i] * y[yAt + i];
    }
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : -1;
}

// The best normalised correlation of x with y over length frames of y from its onset plus
// skip, x shifted up to search frames either way from its own onset plus skip (a fade-in
// makes the two onsets differ). A coarse search on every 8th frame, then a fine one around
// the best shift. -1 when either is silent or too short.
double BestCorrelation(const std::vector<double>& x, const std::vector<double>& y, size_t skip,
                       size_t length, size_t search) {
    constexpr size_t kCoarse = 8;
    const size_t ox = Onset(x) + skip, oy = Onset(y) + skip;
    if (oy + length > y.size() || ox + length + search > x.size()) return -1;
    const size_t first = ox > search ? ox - search : 0;
    auto best = [&](size_t from, size_t to, size_t step, size_t& at) {
        double found = -1;
        for (size_t start = from; start <= to; start += step) {
            const double c = Correlation(x, start, y, oy, length, step);
            if (c > found) {
                found = c;
                at = start;
            }
        }
        return found;
    };
    size_t at = ox;
    best(first, ox + search, kCoarse, at);
    const size_t from = at >= first + kCoarse ? at - kCoarse : first;
    return best(from, std::min(at + kCoarse, ox + search), 1, at);
}

// Checks the correlation of a signal with its reference against the minimum.
int ExpectCorrelated(const char* what, const std::vector<double>& signal, const char* sourcePath,
                     const char* skipMs, const char* minimum) {
    const auto source = ReadWav(sourcePath);
    if (!source) return 1;
    const size_t skip = size_t(std::strtoul(skipMs, nullptr, 10)) * kRate / 1000;
    const double correlation = BestCorrelation(signal, Left(*source), skip, 2 * kRate, kRate);
    const double wanted = std::strtod(minimum, nullptr);
    std::printf("%s: correlation %.3f with %s (at least %.3f wanted)\n", what, correlation,
                sourcePath, wanted);
    return correlation >= wanted ? 0 : 1;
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
    if (argc == 7 && std::strcmp(argv[1], "contains") == 0) {
        const auto full = ReadWav(argv[2]);
        const auto without = ReadWav(argv[3]);
        if (!full || !without) return 1;
        std::vector<double> difference = Left(*full);
        const std::vector<double> rest = Left(*without);
        difference.resize(std::min(difference.size(), rest.size()));
        for (size_t i = 0; i < difference.size(); ++i) difference[i] -= rest[i];
        return ExpectCorrelated("difference", difference, argv[4], argv[5], argv[6]);
    }
    if (argc == 6 && std::strcmp(argv[1], "resembles") == 0) {
        const auto output = ReadOutput(argv[2]);
        if (!output) return 1;
        return ExpectCorrelated(argv[2], Left(*output), argv[3], argv[4], argv[5]);
    }
    std::fprintf(stderr,
                 "usage: audio_check tone FILE.wav MS | compare TONE.wav HEADLESS.wav REAL.raw |\n"
                 "       contains FULL.wav WITHOUT.wav SOURCE.wav SKIP_MS MIN |\n"
                 "       resembles OUTPUT SOURCE.wav SKIP_MS MIN\n");
    return 2;
}
