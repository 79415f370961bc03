// Loading 2,000 small resources through CFile::Load: loose files against the same files in
// one packed archive (the archive search, index lookup and decode per load). Then the scale
// of a game: archives of 1k to 1M entries, the first load from a fresh archive (its index
// read and made searchable) and the loads after it, with the index's memory as a counter.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "file/file.h"
#include "file/pack_format.h"
#include "file/pack_index.h"
#include "file/pack_writer.h"
#include "platform/file_system.h"

namespace {

constexpr int kFiles = 2000;

std::string Name(const char* folder, int i) {
    char name[64];
    std::snprintf(name, sizeof(name), "%s\\res\\r%04d.bin", folder, i);
    return name;
}

// A working folder with loose/res/*.bin and packed/res.pak holding the same files.
class Fixture {
public:
    Fixture() {
        char pattern[] = "/tmp/korvane-bench-XXXXXX";
        m_Root = mkdtemp(pattern);
        std::filesystem::create_directories(m_Root + "/loose/res");
        std::filesystem::create_directories(m_Root + "/packed");
        std::mt19937 random(3);
        std::vector<SPackInput> files;
        for (int i = 0; i < kFiles; ++i) {
            std::vector<uint8_t> data(512 + random() % 3584);
            for (size_t b = 0; b < data.size(); ++b) data[b] = uint8_t(b / 7 + random() % 4);
            char name[32];
            std::snprintf(name, sizeof(name), "r%04d.bin", i);
            platform::ReplaceFile(m_Root + "/loose/res/" + name, data.data(), data.size());
            files.push_back({name, std::move(data)});
        }
        std::vector<uint8_t> archive;
        BuildPackArchive(files, archive);
        platform::ReplaceFile(m_Root + "/packed/res.pak", archive.data(), archive.size());
        if (chdir(m_Root.c_str()) != 0) std::abort();
    }
    ~Fixture() { std::filesystem::remove_all(m_Root); }

private:
    std::string m_Root;
};

void LoadAll(benchmark::State& state, const char* folder) {
    static Fixture fixture;
    std::vector<std::string> names;
    for (int i = 0; i < kFiles; ++i) names.push_back(Name(folder, i));
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        for (const std::string& name : names)
            if (!LoadFileBytes(name, bytes)) state.SkipWithError("load");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kFiles);
}

void BM_LoadLoose(benchmark::State& state) {
    LoadAll(state, "loose");
}
void BM_LoadFromArchive(benchmark::State& state) {
    LoadAll(state, "packed");
}

std::string BigName(int i) {
    return "d" + std::to_string(i % 100) + "\\f" + std::to_string(i) + ".png";
}

// bigN.pak: N entries named d<i % 100>\f<i>.png, all sharing one data block (the index is
// what is measured). Written once; the change time is then left to settle, as an installed
// game's archives have, so that their cached index is trusted.
std::string BigArchive(int entries) {
    const std::string path = "big" + std::to_string(entries) + ".pak";
    if (std::filesystem::exists(path)) return path;
    const std::vector<uint8_t> block = BuildPackBlock(reinterpret_cast<const uint8_t*>("data"), 4);
    auto index = [&](uint32_t offset) {
        std::vector<uint8_t> out;
        platform::ByteWriter writer(out);
        for (int i = 0; i < entries; ++i) {
            const std::string name = BigName(i);
            writer.U32(uint32_t(name.size() + 1));
            AppendPackRecord(out, name, offset, uint32_t(block.size()));
        }
        writer.U32(0);
        return out;
    };
    const std::vector<uint8_t> records = index(kPackHeaderSize + uint32_t(index(0).size()));
    std::vector<uint8_t> archive;
    AppendPackHeader(archive, kPackArchiveMagic, uint32_t(records.size()));
    archive.insert(archive.end(), records.begin(), records.end());
    archive.insert(archive.end(), block.begin(), block.end());
    platform::ReplaceFile(path, archive.data(), archive.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    return path;
}

std::string BigEntry(int entries, int i) {
    return "big" + std::to_string(entries) + "\\" + BigName(i);
}

// Opening: each iteration touches the archive (a new change time), so its index is read and
// built again before the load. index_memory: what the searchable index holds.
void BM_ArchiveOpenAndFirstLookup(benchmark::State& state) {
    static Fixture fixture;
    const int entries = int(state.range(0));
    const std::string path = BigArchive(entries);
    std::vector<uint8_t> bytes;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
        state.ResumeTiming();
        if (!LoadFileBytes(BigEntry(entries, (i * 7919) % entries), bytes))
            state.SkipWithError("load");
        ++i;
    }
    std::vector<uint8_t> archive;
    LoadFileBytes(path, archive);  // not an archive entry: the file itself, loose
    const uint32_t indexSize = uint32_t(archive[10]) | uint32_t(archive[11]) << 8 |
                               uint32_t(archive[12]) << 16 | uint32_t(archive[13]) << 24;
    archive.erase(archive.begin(), archive.begin() + kPackHeaderSize);
    archive.resize(indexSize);
    state.counters["index_memory"] = double(CPackIndex(std::move(archive)).GetMemoryBytes());
}

// Loads from an archive whose index is in memory: flat in the number of entries.
void BM_ArchiveLookup(benchmark::State& state) {
    static Fixture fixture;
    const int entries = int(state.range(0));
    const std::string path = BigArchive(entries);
    std::vector<uint8_t> bytes;
    // The first load opens the archive (its cost is the open benchmark's): done untimed.
    if (!LoadFileBytes(BigEntry(entries, 0), bytes)) state.SkipWithError("open");
    int i = 1;
    for (auto _ : state) {
        if (!LoadFileBytes(BigEntry(entries, (i * 7919) % entries), bytes))
            state.SkipWithError("load");
        ++i;
    }
}

}  // namespace

BENCHMARK(BM_LoadLoose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromArchive)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ArchiveOpenAndFirstLookup)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK(BM_ArchiveLookup)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
