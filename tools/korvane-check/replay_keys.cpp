/*
 * Collects replay points from flows and entries from the replay lists, then Problems() matches
 * them both ways by linear scans over the two vectors. An entry needs a point with the same
 * category and key in a searched flow; a point needs only some entry with those numbers. For
 * example, entry (0, 3) whose only point sits in an unsearched flow is reported, while that point
 * itself is not.
 */
#include "replay_keys.h"

#include <algorithm>

namespace {

// Formats the pair for messages: (1, 7) gives "1 7".
std::string Keys(int32_t category, int32_t key) {
    return std::to_string(category) + " " + std::to_string(key);
}

}  // namespace

void CReplayKeys::AddPoint(int32_t category, int32_t key, const std::string& flow, bool searched) {
    m_Points.push_back({category, key, flow, searched});
}

void CReplayKeys::AddEntry(int32_t category, int32_t key, int32_t number, const std::string& list) {
    m_Entries.push_back({category, key, number, list});
}

std::vector<std::string> CReplayKeys::Problems() const {
    std::vector<std::string> problems;
    for (const SEntry& e : m_Entries) {
        const bool reached = std::any_of(m_Points.begin(), m_Points.end(), [&](const SPoint& p) {
            return p.searched && p.category == e.category && p.key == e.key;
        });
        if (!reached)
            problems.push_back(e.list + ": entry " + std::to_string(e.number) + " (category " +
                               std::to_string(e.category) + ", key " + std::to_string(e.key) +
                               ") has no ReplayPoint " + Keys(e.category, e.key) +
                               " in the flows a replay searches");
    }
    for (const SPoint& p : m_Points) {
        const bool listed = std::any_of(m_Entries.begin(), m_Entries.end(), [&](const SEntry& e) {
            return e.category == p.category && e.key == p.key;
        });
        if (!listed)
            problems.push_back(p.flow + ": ReplayPoint " + Keys(p.category, p.key) +
                               " unlocks no entry of the replay lists");
    }
    return problems;
}
