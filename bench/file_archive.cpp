// Loading 2,000 small resources through CFile::Load: loose files against the same files in
// one packed archive (the archive search, index lookup and decode per load).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "file/file.h"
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

}  // namespace

BENCHMARK(BM_LoadLoose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromArchive)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
