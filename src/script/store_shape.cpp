/*
 * Identifies which variable store a save file belongs to. It lower-cases the file name (the part
 * after the last slash or backslash) and compares it with the three fixed names and save01.sav to
 * save20.sav.
 */
#include "script/store_shape.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kSlotCount = 20;

std::string LowerBaseName(std::string_view path) {
    const size_t cut = path.find_last_of("/\\");
    std::string name(cut == std::string_view::npos ? path : path.substr(cut + 1));
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name;
}

}  // namespace

const SStoreShape* StoreShapeForFile(std::string_view path) {
    const std::string name = LowerBaseName(path);
    if (name == "save00.sav") return &kPlayStoreShape;
    if (name == "global.sav") return &kGlobalStoreShape;
    if (name == "cfg.sav") return &kConfigStoreShape;
    // The loop starts at 1 because save00.sav is the current-play store, matched above. For
    // example, "Save07.SAV" lowers to save07.sav and is slot 7.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        char slotName[16];
        std::snprintf(slotName, sizeof slotName, "save%02d.sav", slot);
        if (name == slotName) return &kSlotStoreShape;
    }
    return nullptr;
}
