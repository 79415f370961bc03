// CPackIndex: an archive's index made searchable by name without taking it apart. The index
// bytes stay as read; an open-addressing table of (name hash, entry position) finds an entry
// in constant time. 16 to 32 bytes per entry beyond the index itself, built in one pass, so
// an archive of a million entries opens in a fraction of a second.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "file/pack_format.h"

class CPackIndex {
public:
    // `why` (when given) says what is damaged; the entries before the damage are kept.
    explicit CPackIndex(std::vector<uint8_t> raw, std::string* why = nullptr);

    // The first usable entry, in file order, whose lower-cased name equals a or b (both
    // already lower-cased).
    bool Find(const std::string& a, const std::string& b, SPackEntry& entry) const;

    size_t GetCount() const { return m_Count; }
    // The index bytes it was built from.
    const std::vector<uint8_t>& GetRaw() const { return m_Raw; }
    // What the index holds in memory, in bytes.
    size_t GetMemoryBytes() const;

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    struct SSlot {
        uint32_t hash = 0;
        uint32_t position = kEmpty;  // of the entry's nameLen word in m_Raw
    };

    // Position of the first usable entry named `lowered`, or kEmpty.
    uint32_t _Lookup(const std::string& lowered) const;
    bool _NameAt(uint32_t position, std::string& lowered) const;

    std::vector<uint8_t> m_Raw;
    std::vector<SSlot> m_Slots;  // a power of two, at most half full
    size_t m_Count = 0;
};
