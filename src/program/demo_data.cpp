#include "program/demo_data.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A game's working folder has its cfg folder, loose or packed.
bool HoldsGameData(const fs::path& folder) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        for (char& c : name)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (name == "cfg" || name == "cfg.pak") return true;
    }
    return false;
}

}  // namespace

SDemoData FindDemoData(const std::string& executable) {
    SDemoData found;
    std::error_code error;
    if (HoldsGameData(fs::current_path(error))) return found;
    const fs::path demo = fs::path(executable).parent_path().parent_path() / "demo";
    if (!HoldsGameData(demo / "data")) return found;
    found.dataFolder = (demo / "data").string();
    found.saveFolder = (demo / "save").string();
    return found;
}
