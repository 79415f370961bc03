// Saving the current play into a save slot: the slot becomes a copy of the current-play
// store (keeping its comment), stamped with the local time, with a thumbnail composed from
// the small versions of the pictures on the stage. Nothing is written in place: the slot's
// file and its thumbnail are replaced together, whole, or neither is. When they cannot be
// written, or one of them is there but cannot be read, the slot in memory and the last-slot
// setting are put back as they were, so a failed save loses nothing.
#pragma once

#include <string>

#include "graphics/surface.h"

class CGame;
class CVariableStore;

class CSlotWriter {
public:
    // The thumbnail's size when no background can be shown.
    static constexpr int32_t kThumbnailWidth = 145;
    static constexpr int32_t kThumbnailHeight = 109;

    // "save\save%02d.sav" and "save\image%02d.bmp" of slot index k (0..19).
    static std::string SlotFile(int slot);
    static std::string ThumbnailFile(int slot);

    // The small background (when layer 0 shows one) with the three character layers'
    // small pictures drawn over it: centred, a quarter to the left, a quarter to the right.
    static bool ComposeThumbnail(const CVariableStore& play, CSurface& out);

    // Saves the current play into slot k; false (with everything put back) on failure.
    static bool Save(CGame& game, CVariableStore& slot, int k);
};
