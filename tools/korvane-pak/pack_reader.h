// Reads a whole packed container held in memory: either kind, every entry.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "file/pack_format.h"

struct SPackContainer {
    bool single = false;  // "4S": one entry standing for one loose file
    std::vector<SPackEntry> entries;
};

// False with the reason when the header or the index is damaged (entries read before the
// damage are still listed).
bool ParsePackContainer(const std::vector<uint8_t>& bytes, SPackContainer& out, std::string& why);
// Decodes one entry's block piece by piece, handing each piece to sink, so that an entry of
// any size needs only a small buffer. It passes when the game's reader would accept the
// block: a whole zlib stream of at most the size its trailer announces. False with the
// reason when it lies outside, does not decode, or sink refuses a piece.
bool StreamPackEntry(const std::vector<uint8_t>& bytes, const SPackEntry& entry,
                     const std::function<bool(const uint8_t*, size_t)>& sink, std::string& why);
// The plain size an entry's block announces in its trailer. False when the block does not
// lie inside the file (a cut-short container).
bool EntryPlainSize(const std::vector<uint8_t>& bytes, const SPackEntry& entry, uint32_t& plain);
