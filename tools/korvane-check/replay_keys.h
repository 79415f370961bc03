// The two halves of a scene replay must meet: a replay list entry of category c with key k
// is unlocked, and replayed, only through a flow's ReplayPoint whose numbers are (c, k), and
// the replay looks for that point in the flows it searches (the fixed flow names) only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CReplayKeys {
public:
    // A ReplayPoint of a flow; searched: the replay looks in that flow.
    void AddPoint(int32_t category, int32_t key, const std::string& flow, bool searched);
    // An entry of the replay list of that category.
    void AddEntry(int32_t category, int32_t key, int32_t number, const std::string& list);

    // "NAME: reason" for each entry no searched point reaches and each point no entry has.
    std::vector<std::string> Problems() const;

private:
    struct SPoint {
        int32_t category, key;
        std::string flow;
        bool searched;
    };
    struct SEntry {
        int32_t category, key, number;
        std::string list;
    };
    std::vector<SPoint> m_Points;
    std::vector<SEntry> m_Entries;
};
