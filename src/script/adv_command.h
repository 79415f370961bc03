// One command record of a script: what a translator needs to carry the command out,
// its links to the records that follow it, and three fields the authoring tool keeps
// for itself. Texts are Shift-JIS bytes.
#pragma once

#include <cstdint>
#include <string>

class CAdvCommand {
public:
    static constexpr int kNumCount = 32;
    static constexpr int kStrCount = 32;
    static constexpr int kBranchCount = 16;

    // The fields Execute reads for every command come first, close together.
    uint32_t id = 0;  // 0 = not issued yet; 1 = start marker
    int32_t kind = 0;
    uint32_t next = 0;  // id of the following record; 0 = none
    // The record that next named when this one was added (null when it was not there yet).
    // Runtime only and never relied on: links are always followed by id.
    const CAdvCommand* nextCache = nullptr;
    uint32_t branch[kBranchCount] = {};
    int32_t num[kNumCount] = {};
    std::string str[kStrCount];
    int32_t auxValue1 = 0;  // authoring-tool data, never interpreted by the game
    int32_t auxValue2 = 0;
    std::string auxText;

    // Equal in every stored field (nextCache is not compared).
    bool operator==(const CAdvCommand& other) const;
};

// Well-known ids.
constexpr uint32_t kAdvNoId = 0;
constexpr uint32_t kAdvStartId = 1;
