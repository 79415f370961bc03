// CZipBuffer decoding against a bare zlib uncompress of the same blocks (bytes per second of
// decoded data). The data look like game pictures: smooth gradients with some noise.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "file/zip_buffer.h"

namespace {

std::vector<uint8_t> PictureLike(size_t size) {
    std::vector<uint8_t> data(size);
    std::mt19937 random(1);
    for (size_t i = 0; i < size; ++i) data[i] = uint8_t((i % 800) / 4 + (i / 2400) + random() % 6);
    return data;
}

struct Sample {
    std::vector<uint8_t> plain;
    std::vector<uint8_t> block;  // scrambled, as stored
};

const Sample& GetSample(size_t size) {
    static std::vector<std::pair<size_t, Sample>> samples;
    for (auto& [s, sample] : samples)
        if (s == size) return sample;
    Sample sample;
    sample.plain = PictureLike(size);
    CZipBuffer zip;
    zip.SetEncodeSource(sample.plain.data(), uint32_t(size));
    zip.Encode(9);
    sample.block.assign(zip.GetEncoded(), zip.GetEncoded() + zip.GetEncodedSize());
    samples.emplace_back(size, std::move(sample));
    return samples.back().second;
}

void BM_CZipBufferDecode(benchmark::State& state) {
    const Sample& sample = GetSample(size_t(state.range(0)));
    std::vector<uint8_t> block;
    for (auto _ : state) {
        block = sample.block;  // Decode unscrambles in place
        CZipBuffer zip;
        zip.SetDecodeSource(block.data(), uint32_t(block.size()));
        if (!zip.Decode() || zip.GetDecodedSize() != sample.plain.size()) state.SkipWithError("decode");
        benchmark::DoNotOptimize(zip.GetDecoded());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_ZlibUncompress(benchmark::State& state) {
    const Sample& sample = GetSample(size_t(state.range(0)));
    std::vector<uint8_t> block;
    std::vector<uint8_t> out(sample.plain.size() + 1);
    for (auto _ : state) {
        block = sample.block;
        CZipBuffer::Scramble(block.data(), uint32_t(block.size()));
        uLongf length = sample.plain.size();
        if (uncompress(out.data(), &length, block.data(), uLong(block.size() - 4)) != Z_OK)
            state.SkipWithError("uncompress");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_CZipBufferDecode)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Arg(1440000);
BENCHMARK(BM_ZlibUncompress)->Arg(4 << 10)->Arg(64 << 10)->Arg(1 << 20)->Arg(1440000);
BENCHMARK_MAIN();
