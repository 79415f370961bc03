// Ogg Vorbis decoding speed: a 60-second stereo 44.1 kHz file (encoded at start-up) read
// whole through COggVorbisDecoder in the 2-second pieces the stream's refills ask for.
// "x_realtime" is how many seconds of sound one second of decoding (thread CPU time) delivers.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_cpu_time.h"
#include "sound/ogg_vorbis_decoder.h"
#include "unit/sound/sound_fixtures.h"

namespace {

void BM_DecodeSixtySecondOgg(benchmark::State& state) {
    sound_test::TempFolder folder;
    const auto samples = sound_test::Tone(44100 * 60, 2, 44100, 441.0, 12000.0);
    const std::string path = folder.Write("music.ogg", sound_test::EncodeOgg(samples, 2, 44100));
    std::vector<uint8_t> piece(176400 * 2);
    double busy = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        COggVorbisDecoder decoder;
        if (!decoder.Open(path)) {
            state.SkipWithError("the Ogg file did not open");
            return;
        }
        bool ended = false;
        while (!ended) decoder.Read(piece.data(), uint32_t(piece.size()), false, ended);
        busy += ThreadSeconds() - start;
    }
    state.counters["x_realtime"] = 60.0 * double(state.iterations()) / busy;
}
BENCHMARK(BM_DecodeSixtySecondOgg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
