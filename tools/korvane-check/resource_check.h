// What korvane-check does: collects every resource the game names (the fixed names of the
// screens from the inventory, the flow and scene scripts reached from the flows, their
// replay point files, the list files) and checks each against the data folder: present
// under exactly that name, decodable by the engine's own loaders. Files nobody names are
// reported as unused.
#pragma once

#include <string>
#include <vector>

#include "demo_table.h"

enum class ResourceKind { Picture, Sound, SceneScript, FlowScript, List, Movie, Any };

struct SCheckReport {
    std::vector<std::string> problems;  // "NAME: reason": missing or broken
    std::vector<std::string> unused;    // names no script, list or screen uses
    size_t checked = 0;
};

class CResourceCheck {
public:
    explicit CResourceCheck(std::vector<SInventoryEntry> inventory)
        : m_Inventory(std::move(inventory)) {}
    // The current folder must be the data folder (the engine's loaders read from it).
    SCheckReport Run(const std::string& dataDir);

private:
    struct SReference {
        std::string name;  // Shift-JIS, '\' as the game writes it
        ResourceKind kind;
        std::string from;  // who names it
    };

    void _Add(const std::string& name, ResourceKind kind, const std::string& from);
    void _AddWithSmall(const std::string& name, const std::string& from);
    void _WalkFlow(const std::string& name);
    void _WalkScene(const std::string& name, const std::string& from);
    void _ReadLists();
    std::string _Decode(const SReference& reference);

    std::vector<SInventoryEntry> m_Inventory;
    std::vector<SReference> m_References;
    std::vector<std::string> m_Walked;
};
