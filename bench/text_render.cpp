// Rendering one message the way the message window does: 4 lines of 48 columns of
// Japanese (24 double-byte characters a line), one text surface per character, in the
// window's style 8 (outline over 4 x 4 supersampling) at height 22.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "graphics/text_surface.h"
#include "platform/text/encoding.h"

namespace {

std::vector<std::string> MessageCharacters() {
    const std::string text = platform::Utf8ToSjis(
        "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめ"
        "した所でニャーニャー泣いていた事だけは記憶している。吾輩はここで始めて人間というものを"
        "見た。しかもあとで聞くとそれは書生という人間中で一番獰悪な種族であったそうだ。");
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size() && characters.size() < 4 * 24;) {
        const size_t length = platform::IsSjisLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

void BM_MessageByCharacter(benchmark::State& state) {
    const std::vector<std::string> characters = MessageCharacters();
    for (auto _ : state) {
        std::vector<std::unique_ptr<CTextSurface>> cells;
        cells.reserve(characters.size());
        for (const std::string& character : characters) {
            auto cell = std::make_unique<CTextSurface>();
            cell->SetAutoRestore(false);
            cell->GetFontStyle().SetHeight(22);
            cell->GetFontStyle().SetTextColor(0xFFFFFF);
            if (!cell->Render(character, 8, 32)) std::abort();  // no font: nothing to measure
            cells.push_back(std::move(cell));
        }
        benchmark::DoNotOptimize(cells.data());
    }
    state.counters["characters"] = double(characters.size());
}
BENCHMARK(BM_MessageByCharacter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
