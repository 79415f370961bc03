// Writes the packed container formats (for the packing tool, tests and benchmarks; the game
// itself only reads them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SPackInput {
    std::string name;  // Shift-JIS, path relative to the archive's folder ('\' separators)
    std::vector<uint8_t> data;
};

// The pieces of both formats: the 14-byte header, and one record (name with its zero byte,
// offset and size keyed by the name) without its nameLen word.
void AppendPackHeader(std::vector<uint8_t>& out, const char* magic, uint32_t value);
void AppendPackRecord(std::vector<uint8_t>& out, const std::string& name, uint32_t offset,
                      uint32_t size);

// A compressed data block of the bytes (zlib level 9, size trailer, scrambled head). Unlike
// CZipBuffer::Encode this accepts empty data, so empty files can be packed.
std::vector<uint8_t> BuildPackBlock(const uint8_t* data, size_t size);

// False (and *why) when a name is empty or too long for the reader, or when a file or the
// whole container would reach 4 GiB (sizes and offsets are 32-bit).
// progress, when given, hears the number of files packed so far after each one.
bool BuildPackArchive(const std::vector<SPackInput>& files, std::vector<uint8_t>& out,
                      std::string* why = nullptr,
                      const std::function<void(size_t)>& progress = nullptr);
// name: the loose file's name with extension, no folder.
bool BuildSinglePackedFile(const std::string& name, const std::vector<uint8_t>& data,
                           std::vector<uint8_t>& out, std::string* why = nullptr);
