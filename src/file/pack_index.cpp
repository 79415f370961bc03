/*
 * Builds a hash table over a raw archive index in one WalkPackIndex pass, storing only each usable
 * entry's name hash and position. Lookups hash the lower-cased name, probe linearly, and confirm a
 * hit by reading the name again from the raw bytes and lowering it, so no entry names are kept in
 * memory.
 */
#include "file/pack_index.h"

#include <bit>
#include <string_view>

#include "file/path.h"

namespace {

// Entries in the index, counted by their nameLen words alone (an upper bound when the index
// is damaged).
size_t CountEntries(const std::vector<uint8_t>& raw) {
    platform::ByteCursor in(raw.data(), raw.size());
    size_t count = 0;
    uint32_t nameLen = 0;
    while (in.U32(nameLen) && nameLen != 0 && in.Skip(size_t(nameLen) + 8)) ++count;
    // The extra 1 keeps the table from being empty and leaves it less than half full: 3 entries
    // give bit_ceil(2 * 4) = 8 slots, so probing always meets an empty slot.
    return count + 1;
}

// FNV-1a over the lower-cased name.
uint32_t NameHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) hash = (hash ^ uint8_t(c)) * 16777619u;
    return hash;
}

}  // namespace

CPackIndex::CPackIndex(std::vector<uint8_t> raw, std::string* why) : m_Raw(std::move(raw)) {
    if (why) why->clear();
    m_Slots.resize(std::bit_ceil(2 * CountEntries(m_Raw)));
    const size_t mask = m_Slots.size() - 1;
    std::string lowered;
    WalkPackIndex(
        m_Raw.data(), m_Raw.size(),
        [&](uint32_t position, const SPackEntry& entry) {
            // Counts every entry walked, usable or not, so GetCount can exceed the number that
            // Find can reach.
            ++m_Count;
            if (!entry.usable) return;
            lowered = entry.name;
            LowerPathInPlace(lowered);
            const uint32_t hash = NameHash(lowered);
            // Linear probing that wraps around through mask, which works because the table size is
            // a power of two.
            for (size_t i = hash & mask;; i = (i + 1) & mask) {
                SSlot& slot = m_Slots[i];
                if (slot.position == kEmpty) {
                    slot = SSlot{hash, position};
                    return;
                }
                // A later entry of the same name is never found: the first one wins.
                std::string other;
                if (slot.hash == hash && _NameAt(slot.position, other) && other == lowered) return;
            }
        },
        why);
}

bool CPackIndex::_NameAt(uint32_t position, std::string& lowered) const {
    SPackEntry entry;
    if (!ReadPackIndexEntry(m_Raw.data(), m_Raw.size(), position, entry)) return false;
    lowered = std::move(entry.name);
    LowerPathInPlace(lowered);
    return true;
}

uint32_t CPackIndex::_Lookup(const std::string& lowered) const {
    const size_t mask = m_Slots.size() - 1;
    const uint32_t hash = NameHash(lowered);
    std::string name;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const SSlot& slot = m_Slots[i];
        if (slot.position == kEmpty) return kEmpty;
        if (slot.hash == hash && _NameAt(slot.position, name) && name == lowered)
            return slot.position;
    }
}

bool CPackIndex::Find(const std::string& a, const std::string& b, SPackEntry& entry) const {
    // Positions grow in file order, so the smaller one is the first entry.
    const uint32_t position = std::min(_Lookup(a), _Lookup(b));
    return position != kEmpty && ReadPackIndexEntry(m_Raw.data(), m_Raw.size(), position, entry);
}

size_t CPackIndex::GetMemoryBytes() const {
    return m_Raw.capacity() + m_Slots.capacity() * sizeof(SSlot) + sizeof(*this);
}
