// The mixer's cost in real time: 30 playing stereo 16-bit buffers at 44.1 kHz (ten music
// rings, ten sound effects, ten voices), each with its own volume and pan, rendered in the
// blocks the SDL output pulls. "core_percent" is the share of one core that mixing takes
// while the output plays in real time (the target is below 3), from the
// thread's CPU time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bench_cpu_time.h"
#include "platform/audio_mixer.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kBlockFrames = 1024;

std::unique_ptr<platform::AudioBuffer> MakeVoice(platform::AudioMixer& mixer, uint32_t seconds,
                                                 int seed) {
    platform::WaveFormat format;
    format.formatTag = platform::kWaveFormatPcm;
    format.channels = 2;
    format.samplesPerSec = kRate;
    format.bitsPerSample = 16;
    format.blockAlign = 4;
    format.avgBytesPerSec = kRate * 4;
    const uint32_t bytes = seconds * format.avgBytesPerSec;
    auto buffer = mixer.CreateBuffer(format, bytes, platform::kAudioCapsPan);
    void *p1, *p2;
    uint32_t s1, s2;
    buffer->Lock(0, bytes, &p1, &s1, &p2, &s2);
    auto* samples = static_cast<int16_t*>(p1);
    uint32_t state = uint32_t(seed) * 2654435761u;
    for (uint32_t i = 0; i < s1 / 2; ++i) {
        state = state * 1103515245u + 12345u;
        samples[i] = int16_t(state >> 16) / 4;
    }
    buffer->Unlock(p1, s1, p2, s2);
    buffer->SetVolume(-100 * (seed % 30));
    buffer->SetPan(seed % 2 ? 700 * (seed % 10) : -500 * (seed % 10));
    buffer->Play(true);
    return buffer;
}

void BM_MixThirtyBuffers(benchmark::State& state) {
    platform::AudioMixer mixer(kRate);
    std::vector<std::unique_ptr<platform::AudioBuffer>> voices;
    for (int i = 0; i < 30; ++i) voices.push_back(MakeVoice(mixer, i < 10 ? 3 : 1, i + 1));
    std::vector<int16_t> out(kBlockFrames * 2);
    double busy = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        mixer.Render(out.data(), kBlockFrames);
        busy += ThreadSeconds() - start;
        benchmark::DoNotOptimize(out.data());
    }
    const double audioSeconds = double(state.iterations()) * kBlockFrames / kRate;
    state.counters["core_percent"] = 100.0 * busy / audioSeconds;
    state.SetItemsProcessed(int64_t(state.iterations()) * kBlockFrames);
}
BENCHMARK(BM_MixThirtyBuffers);

}  // namespace

BENCHMARK_MAIN();
