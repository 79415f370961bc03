// Small files for the command-line tests, made with the engine's own writers so that each
// holds exactly the fault a case is about.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "script/adv_command.h"

namespace cli_fixtures {

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// A packed archive of (Shift-JIS name, contents) pairs, names taken as they are.
void WriteArchive(const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& entries);

// A save file around an uncompressed payload (as the game writes it).
void WriteSaveFile(const std::string& path, const std::vector<uint8_t>& payload);
// The payload of a store of that shape, all numbers 0 and texts empty; `raw` is appended as
// the raw block and `trailing` zero bytes after it.
std::vector<uint8_t> StorePayload(int32_t numbers, int32_t texts, size_t raw = 0,
                                  size_t trailing = 0);

void WriteScript(const std::string& path, const std::vector<CAdvCommand>& records);

// A 24-bit BMP of width x height (any size in the header; two pixels of data).
void WriteBmp(const std::string& path, int32_t width, int32_t height, uint32_t compression);

}  // namespace cli_fixtures
