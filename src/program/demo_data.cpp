/*
 * Picks the bundled demo game's folders when the current folder holds no game data. A folder
 * counts as game data when it has a cfg folder or cfg.pak. Two places are tried in order: the
 * build tree's demo folder beside the program's parent folder, then the installed data path. The
 * first that holds data wins, and an empty result means no demo.
 */
#include "program/demo_data.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A game's working folder has its cfg folder, loose or packed.
bool HoldsGameData(const fs::path& folder) {
    std::error_code error;
    // With the error_code form, a missing or unreadable folder yields no entries, and so false.
    // Only ASCII capitals are lowered, so "CFG.PAK" matches.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (name == "cfg" || name == "cfg.pak") return true;
    }
    return false;
}

}  // namespace

SDemoData FindDemoData(const std::string& executable, const std::string& installedData,
                       const std::string& userDataFolder) {
    SDemoData found;
    std::error_code error;
    // The result is empty, so the caller keeps its own folders.
    if (HoldsGameData(fs::current_path(error))) return found;
    const fs::path folder = fs::path(executable).parent_path();
    // For /b/p/src/korvane, folder is /b/p/src and built is /b/p/demo.
    const fs::path built = folder.parent_path() / "demo";
    if (HoldsGameData(built / "data")) {
        found.dataFolder = (built / "data").string();
        found.saveFolder = (built / "save").string();
    } else if (!installedData.empty() && HoldsGameData(folder / installedData)) {
        found.dataFolder = (folder / installedData).lexically_normal().string();
        found.saveFolder = (fs::path(userDataFolder) / "save").string();
    }
    return found;
}
