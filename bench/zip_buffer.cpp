// CZipBuffer decoding against a bare zlib uncompress of the same blocks (bytes per second of
// decoded data). Two kinds of data: kind 0 looks like a photographic picture (gradients with
// noise in every byte, mostly literals), kind 1 like drawn art and text (flat runs and
// repeated phrases, mostly matches).
#include "file/zip_buffer.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> MakeData(size_t size, int kind) {
    std::vector<uint8_t> data(size);
    std::mt19937 random(1);
    if (kind == 0) {
        for (size_t i = 0; i < size; ++i)
            data[i] = uint8_t((i % 800) / 4 + (i / 2400) + random() % 6);
        return data;
    }
    static const char* const kPhrases[] = {
        "\x82\xa0\x82\xa2\x82\xa4", "bg\\bg05a.bmp,", "  ",
        "\x96\xbe\x93\xfa\x82\xcd", "\r\n",           "000000000000"};
    size_t i = 0;
    while (i < size) {
        if (random() % 3 == 0) {  // a flat run of one colour
            size_t run = std::min<size_t>(size - i, 16 + random() % 200);
            std::fill_n(data.begin() + long(i), run, uint8_t(random()));
            i += run;
            continue;
        }
        for (const char* p = kPhrases[random() % 6]; *p && i < size; ++p) data[i++] = uint8_t(*p);
    }
    return data;
}

struct Sample {
    std::vector<uint8_t> plain;
    std::vector<uint8_t> block;  // scrambled, as stored
};

const Sample& GetSample(size_t size, int kind) {
    static std::vector<std::pair<std::pair<size_t, int>, Sample>> samples;
    for (auto& [key, sample] : samples)
        if (key == std::make_pair(size, kind)) return sample;
    Sample sample;
    sample.plain = MakeData(size, kind);
    CZipBuffer zip;
    zip.SetEncodeSource(sample.plain.data(), uint32_t(size));
    if (!zip.Encode(9)) std::abort();  // nothing to measure without the block
    sample.block.assign(zip.GetEncoded(), zip.GetEncoded() + zip.GetEncodedSize());
    samples.emplace_back(std::make_pair(size, kind), std::move(sample));
    return samples.back().second;
}

void BM_CZipBufferDecode(benchmark::State& state) {
    const Sample& sample = GetSample(size_t(state.range(0)), int(state.range(1)));
    std::vector<uint8_t> block;
    for (auto _ : state) {
        block = sample.block;  // Decode unscrambles in place
        CZipBuffer zip;
        zip.SetDecodeSource(block.data(), uint32_t(block.size()));
        if (!zip.Decode() || zip.GetDecodedSize() != sample.plain.size())
            state.SkipWithError("decode");
        benchmark::DoNotOptimize(zip.GetDecoded());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_ZlibUncompress(benchmark::State& state) {
    const Sample& sample = GetSample(size_t(state.range(0)), int(state.range(1)));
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

// Sizes: a list file, a small sprite, a 1 MiB block, an 800 x 600 x 24-bit picture.
BENCHMARK(BM_CZipBufferDecode)->ArgsProduct({{4 << 10, 64 << 10, 1 << 20, 1440000}, {0, 1}});
BENCHMARK(BM_ZlibUncompress)->ArgsProduct({{4 << 10, 64 << 10, 1 << 20, 1440000}, {0, 1}});
BENCHMARK_MAIN();
