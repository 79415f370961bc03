// The list files the game reads at start for the extras' unlock flags: the input is cut in
// three at its first two NULs and written as a CG list, the sound list and a replay list.
#include "game/unlock_lists.h"

#include <filesystem>
#include <fstream>
#include <string_view>

#include "fuzz_work_dir.h"
#include "script/variable_store.h"

namespace {
void WriteList(const char* name, std::string_view text) {
    std::ofstream(name, std::ios::binary).write(text.data(), std::streamsize(text.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnterWorkDir();
    std::filesystem::create_directories("cfg");
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        const size_t cut = i < 2 ? input.find('\0') : std::string_view::npos;
        parts[i] = input.substr(0, cut);
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    }
    WriteList("cfg/cgview1.txt", parts[0]);
    WriteList("cfg/soundview.txt", parts[1]);
    WriteList("cfg/playview1.txt", parts[2]);
    CUnlockLists lists;
    lists.Load();
    CVariableStore config;
    config.SetIntCount(2000);
    for (const auto& entry : lists.CgList()) lists.MarkCgSeen(config, entry.name);
    for (const auto& entry : lists.SoundList()) lists.MarkMusicHeard(config, entry.name);
    for (const auto& entry : lists.ReplayList())
        lists.MarkReplayPassed(config, entry.category, entry.key);
    return 0;
}
