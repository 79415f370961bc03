/*
 * Encodes and decodes what the tool and the game share. Integers are 32-bit little-endian, paths
 * sit in fixed 260-byte fields ending in a NUL, and the journal is a ring of fixed-size entries
 * after an 8-byte count. AppendJournal writes at slot count modulo kJournalCapacity and only then
 * raises the count. ReadJournal therefore finds report i at slot i modulo the capacity.
 */
#include "script/script_tool_block.h"

#include <cstring>

namespace script_tool {
namespace {

size_t EntryOffset(uint64_t index) {
    // Each entry is 8 + 260 = 268 bytes. Index 1025 wraps to slot 1, at offset 8 + 268 = 276.
    return kJournalHeaderSize + size_t(index % kJournalCapacity) * kJournalEntrySize;
}

}  // namespace

int32_t ReadInt(const uint8_t* bytes, size_t offset) {
    const uint8_t* p = bytes + offset;
    // Assembled byte by byte, so the layout stays little-endian whatever the host's byte order.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                   uint32_t(p[3]) << 24);
}

void WriteInt(uint8_t* bytes, size_t offset, int32_t value) {
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(v >> (8 * i));
}

std::string ReadPath(const uint8_t* block, size_t offset) {
    // A field without its NUL was not written by a tool or game of ours: no path.
    const char* field = reinterpret_cast<const char*>(block + offset);
    const size_t length = strnlen(field, kPathField);
    // A field with no NUL in its 260 bytes reads as empty.
    return length < kPathField ? std::string(field, length) : std::string();
}

bool WritePath(uint8_t* block, size_t offset, std::string_view path) {
    const bool fits = path.size() < kPathField && path.find('\0') == std::string_view::npos;
    // The whole field is zeroed first. That removes the tail of a longer earlier path and supplies
    // the NUL after the copy.
    std::memset(block + offset, 0, kPathField);
    if (fits) std::memcpy(block + offset, path.data(), path.size());
    return fits;
}

uint64_t JournalCount(const uint8_t* journal) {
    return uint64_t(uint32_t(ReadInt(journal, 0))) | uint64_t(uint32_t(ReadInt(journal, 4))) << 32;
}

void AppendJournal(uint8_t* journal, const JournalEntry& entry) {
    const uint64_t count = JournalCount(journal);
    uint8_t* slot = journal + EntryOffset(count);
    WriteInt(slot, 0, int32_t(entry.what));
    WriteInt(slot, 4, entry.id);
    WritePath(slot, 8, entry.path);
    // The count goes up only after the entry is written, low half first, then high half.
    WriteInt(journal, 0, int32_t(uint32_t(count + 1)));
    WriteInt(journal, 4, int32_t(uint32_t((count + 1) >> 32)));
}

JournalEntry ReadJournal(const uint8_t* journal, uint64_t index) {
    const uint8_t* slot = journal + EntryOffset(index);
    JournalEntry entry;
    entry.what = Report(ReadInt(slot, 0));
    entry.id = ReadInt(slot, 4);
    entry.path = ReadPath(slot, 8);
    return entry;
}

}  // namespace script_tool
