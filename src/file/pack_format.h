// The two packed container formats: the archive ("ZOFAPACK4A", one per folder tree) and the
// single packed file ("ZOFAPACK4S", standing in for one loose file beside it).
//
// Both start with the 8-byte magic, the 2-byte kind and a uint32. The archive's uint32 is the
// size of the index that follows: entries of (uint32 nameLen, name with its zero byte,
// uint32 offset ^ nameKey, uint32 size ^ nameKey), ended by nameLen 0. The single packed file
// has one such (nameLen, name, offset, size) record. The data are compressed blocks (CZipBuffer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/byte_cursor.h"

constexpr char kPackArchiveMagic[] = "ZOFAPACK4A";
constexpr char kPackSingleMagic[] = "ZOFAPACK4S";
constexpr size_t kPackMagicSize = 10;
constexpr uint32_t kPackHeaderSize = 14;
// Names (with their zero byte) longer than this do not fit the reader and are refused.
constexpr uint32_t kPackMaxNameBytes = 260;

// The 32-bit wrapping sum of the name's bytes, each taken as a signed 8-bit value.
uint32_t PackNameKey(const std::string& name);

struct SPackEntry {
    std::string name;  // up to its first zero byte
    uint32_t offset = 0;
    uint32_t size = 0;
    bool usable = true;  // false when the stored name is too long for the reader
};

enum class PackKind { Archive, Single };

// Reads the 14-byte header: the magic gives the kind, value is the uint32 after it (the
// archive's index size, the single packed file's name length). False when it is cut short or
// carries neither magic.
bool ReadPackHeader(platform::ByteCursor& in, PackKind& kind, uint32_t& value);

// Reads one record: nameLen name bytes (the name ends at its first zero), then the two keyed
// words. False when the record runs past the end of `in`.
bool ReadPackRecord(platform::ByteCursor& in, uint32_t nameLen, SPackEntry& entry);

// Walks an archive index, calling visit(position, entry) for each entry in file order, where
// position is the offset of the entry's nameLen word in the index. An entry that runs past
// the end of the index ends the walk (the entries before it were visited) and makes the
// result false, with the reason in *why.
bool WalkPackIndex(const uint8_t* index, size_t size,
                   const std::function<void(uint32_t, const SPackEntry&)>& visit,
                   std::string* why = nullptr);
// The entry whose nameLen word is at `position` of the index; false when it runs past the end.
bool ReadPackIndexEntry(const uint8_t* index, size_t size, uint32_t position, SPackEntry& entry);
// Every entry of an archive index, as WalkPackIndex finds them.
bool ParsePackIndex(const uint8_t* index, size_t size, std::vector<SPackEntry>& out,
                    std::string* why = nullptr);

// The single packed file that stands for DIR\BASE.EXT: DIR\BASE followed by the decimal
// values of the bytes of EXT (signed), then ".pak".
std::string SinglePackedFileName(const std::string& fullPath);
