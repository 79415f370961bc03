// The game's variable stores kept in save files, and the shape of each: how many numbers and
// texts it holds. A file of another shape is not that store's file (AcceptSaveFile).
#pragma once

#include <cstdint>
#include <string_view>

struct SStoreShape {
    const char* kind;  // for people: "current-play", "global", "configuration", "slot"
    int32_t numbers;
    int32_t texts;
};

inline constexpr SStoreShape kPlayStoreShape{"current-play", 1000, 100};
inline constexpr SStoreShape kGlobalStoreShape{"global", 100, 30};
inline constexpr SStoreShape kConfigStoreShape{"configuration", 2000, 100};
// A save slot holds a copy of the current-play store.
inline constexpr SStoreShape kSlotStoreShape{"slot", kPlayStoreShape.numbers,
                                             kPlayStoreShape.texts};

// The store a save file is, from its name in any folder and any case: save00.sav,
// global.sav, cfg.sav, or a slot save01.sav .. save20.sav. Null for any other name.
const SStoreShape* StoreShapeForFile(std::string_view path);
