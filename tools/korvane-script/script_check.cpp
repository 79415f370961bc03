/*
 * Checks a parsed script for structural problems and returns each one as a text line. CheckScript
 * indexes records by id, keeping the first occurrence, and reports duplicates, a missing start
 * marker and links to absent ids. It then builds a graph over the commands that go on without
 * yielding and hands it to LoopFinder, a non-recursive strongly-connected-components pass; each
 * component it returns is reported as an endless loop. GuessCommandSet and NeverYields classify
 * kinds by fixed numeric ranges, and the loop graph depends on them.
 */
#include "script_check.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr int32_t kIf = 34;
constexpr int32_t kReplayJump = 38;

bool IsFlowOnly(int32_t kind) {
    return (kind >= 30 && kind <= 37) || kind == 39 || kind == 40;
}
bool IsSceneOnly(int32_t kind) {
    return kind >= 2 && kind <= 29;
}

std::string Name(uint32_t id) {
    return "@" + std::to_string(id);
}

// Strongly connected components of a graph whose nodes have at most two edges, walked
// without recursion (scripts may hold 100,000 commands).
class LoopFinder {
public:
    explicit LoopFinder(const std::vector<std::vector<size_t>>& edges) : m_Edges(edges) {}

    // Resets the per-node tables, then starts a walk from every node not yet reached, so parts of
    // the graph not linked to each other are all covered. The result is moved out of m_Loops.
    std::vector<std::vector<size_t>> Loops() {
        const size_t n = m_Edges.size();
        m_Index.assign(n, kUnvisited);
        m_Low.assign(n, 0);
        m_OnStack.assign(n, false);
        for (size_t start = 0; start < n; ++start) {
            if (m_Index[start] == kUnvisited) _Visit(start);
        }
        return std::move(m_Loops);
    }

private:
    static constexpr size_t kUnvisited = size_t(-1);

    void _Visit(size_t start) {
        std::vector<std::pair<size_t, size_t>> frames;  // node, next edge to follow
        _Enter(start);
        frames.push_back({start, 0});
        while (!frames.empty()) {
            // frames stands in for the call stack: each frame holds a node and the index of its
            // next unexplored edge, and edge++ advances it through this reference. The reference
            // is taken anew each turn because push_back may reallocate frames.
            auto& [node, edge] = frames.back();
            if (edge < m_Edges[node].size()) {
                const size_t to = m_Edges[node][edge++];
                if (m_Index[to] == kUnvisited) {
                    _Enter(to);
                    frames.push_back({to, 0});
                } else if (m_OnStack[to]) {
                    // An edge to a node still on the stack lowers this node's low link to that
                    // node's index. Edges into components already closed are ignored.
                    m_Low[node] = std::min(m_Low[node], m_Index[to]);
                }
                continue;
            }
            const size_t done = node;
            frames.pop_back();
            if (!frames.empty())
                m_Low[frames.back().first] = std::min(m_Low[frames.back().first], m_Low[done]);
            // A node whose low link still equals its own index is the root of a component; every
            // node above it on m_Stack belongs to it.
            if (m_Low[done] == m_Index[done]) _Close(done);
        }
    }

    void _Enter(size_t node) {
        m_Index[node] = m_Low[node] = m_Counter++;
        m_Stack.push_back(node);
        m_OnStack[node] = true;
    }

    void _Close(size_t root) {
        std::vector<size_t> component;
        size_t node;
        do {
            node = m_Stack.back();
            m_Stack.pop_back();
            m_OnStack[node] = false;
            component.push_back(node);
        } while (node != root);
        // A lone node counts as a loop only if it links to itself, e.g. a command whose next names
        // its own id.
        const bool selfLoop =
            std::find(m_Edges[root].begin(), m_Edges[root].end(), root) != m_Edges[root].end();
        if (component.size() > 1 || selfLoop) {
            std::sort(component.begin(), component.end());
            m_Loops.push_back(std::move(component));
        }
    }

    const std::vector<std::vector<size_t>>& m_Edges;
    std::vector<size_t> m_Index, m_Low, m_Stack;
    std::vector<bool> m_OnStack;
    size_t m_Counter = 0;
    std::vector<std::vector<size_t>> m_Loops;
};

}  // namespace

CommandSet GuessCommandSet(const std::vector<CAdvCommand>& records) {
    size_t flow = 0;
    size_t scene = 0;
    for (const CAdvCommand& record : records) {
        flow += IsFlowOnly(record.kind);
        scene += IsSceneOnly(record.kind);
    }
    // Ties go to Scene, e.g. an empty list, or 3 flow-only and 3 scene-only kinds.
    return flow > scene ? CommandSet::Flow : CommandSet::Scene;
}

bool NeverYields(int32_t kind, CommandSet set) {
    if (set == CommandSet::Flow) return !(kind >= 30 && kind <= 33) && kind != 39 && kind != 40;
    return (kind >= 3 && kind <= 11) || (kind >= 14 && kind <= 24) || (kind >= 30 && kind <= 49);
}

std::vector<std::string> CheckScript(const std::vector<CAdvCommand>& records, CommandSet set) {
    std::vector<std::string> problems;
    // Lookups by id find the first record in list order; later duplicates are never reached.
    std::unordered_map<uint32_t, size_t> first;
    for (size_t i = 0; i < records.size(); ++i) {
        const uint32_t id = records[i].id;
        const auto [it, added] = first.emplace(id, i);
        // kAdvNoId may repeat without a report; in every case the first record keeps the lookup.
        if (!added && id != kAdvNoId)
            problems.push_back("duplicate id " + Name(id) + ": records " +
                               std::to_string(it->second) + " and " + std::to_string(i) +
                               " (lookups find only the first)");
    }
    if (!first.count(kAdvStartId)) problems.push_back("no start marker (no record has id @1)");

    auto linkProblem = [&](const CAdvCommand& record, const std::string& field, uint32_t target) {
        if (target != kAdvNoId && !first.count(target))
            problems.push_back("record " + Name(record.id) + ": " + field + " names " +
                               Name(target) + ", which no record has");
    };
    for (const CAdvCommand& record : records) {
        linkProblem(record, "next", record.next);
        for (int b = 0; b < CAdvCommand::kBranchCount; ++b)
            linkProblem(record, "branch[" + std::to_string(b) + "]", record.branch[b]);
    }

    // Loops among the commands that never yield: edges along next, and along branch[0]
    // for the kinds that jump there themselves.
    std::vector<std::vector<size_t>> edges(records.size());
    auto continues = [&](size_t i) {
        return records[i].id == kAdvStartId || NeverYields(records[i].kind, set);
    };
    for (const auto& [id, i] : first) {
        // Only the first record of each id enters the graph, matching what a lookup reaches. The
        // start marker always counts as continuing, whatever its kind.
        if (id == kAdvNoId || !continues(i)) continue;
        const CAdvCommand& record = records[i];
        std::vector<uint32_t> targets = {record.next};
        const bool jumps =
            record.kind == kReplayJump || (record.kind == kIf && set == CommandSet::Flow);
        // The start marker follows only next, even when its kind would jump.
        if (record.id != kAdvStartId && jumps) targets.push_back(record.branch[0]);
        for (uint32_t target : targets) {
            const auto to = first.find(target);
            // Edges lead only to existing targets that also continue. A link into a yielding
            // command ends the chain there, so that command is never part of a loop.
            if (target != kAdvNoId && to != first.end() && continues(to->second))
                edges[i].push_back(to->second);
        }
    }
    for (const std::vector<size_t>& loop : LoopFinder(edges).Loops()) {
        std::string line = "a loop of commands that never yields to the frame:";
        // At most ten ids are listed, e.g. a 25-command loop prints ten ids and then "... (25
        // commands)".
        for (size_t k = 0; k < loop.size() && k < 10; ++k) line += " " + Name(records[loop[k]].id);
        if (loop.size() > 10) line += " ... (" + std::to_string(loop.size()) + " commands)";
        problems.push_back(line);
    }
    return problems;
}
