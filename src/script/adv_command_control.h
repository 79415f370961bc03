// One loaded script: its command records in file order, the current position and the
// file it came from; Execute walks it through a translator factory.
//
// Records are found by id through an index that always names the first record in list
// order carrying that id, and Execute follows links resolved to list positions, so
// lookups and Execute cost the same on any size of script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/adv_command.h"
#include "script/adv_translator.h"

class CAdvCommandControl {
public:
    // The factory is not owned; null for a store that is only read.
    explicit CAdvCommandControl(IAdvTranslatorFactory* factory = nullptr);
    virtual ~CAdvCommandControl();
    CAdvCommandControl(const CAdvCommandControl&) = delete;
    CAdvCommandControl& operator=(const CAdvCommandControl&) = delete;

    // The largest script file read (tens of thousands of commands).
    static constexpr uint32_t kMaxFileSize = 16u << 20;

    // Loading leaves an empty store and returns false when the file is missing, is not a
    // script or is damaged; after a load the current position is the start marker.
    [[nodiscard]] bool Load(const std::string& path);
    [[nodiscard]] bool LoadFromMemory(const uint8_t* data, size_t size, const std::string& name);
    bool Save(const std::string& path);
    // The file image Save writes.
    std::vector<uint8_t> SaveToMemory() const;
    void Clear();
    std::string GetFileName() const { return m_FileName; }

    int GetCount() const { return int(m_Commands.size()); }
    const CAdvCommand* GetAt(int index) const;
    const CAdvCommand* Find(uint32_t id) const;
    uint32_t GetNextId(uint32_t id) const;
    uint32_t GetBranchId(int index, uint32_t id) const;

    const CAdvCommand* Jump(uint32_t id);
    const CAdvCommand* GetCurrent() const { return GetAt(m_Current); }
    uint32_t GetCurrentId() const {
        return m_Current >= 0 ? m_Steps[size_t(m_Current)].id : kAdvNoId;
    }

    // Appends a copy, issuing an id when it has none; returns the id.
    uint32_t Add(const CAdvCommand& record);
    // Gives every old start marker a fresh id, then appends a copy as the start marker.
    uint32_t InsertStart(const CAdvCommand& record);
    // Removes a record of this store after clearing every link that names its id. When the
    // removed record was the current one there is no current position afterwards.
    void Remove(const CAdvCommand* record);
    void RemoveById(uint32_t id);
    void RemoveCurrent();

    void SetNext(uint32_t id, uint32_t nextId);
    void ClearNext(uint32_t id);
    void SetBranch(int index, uint32_t id, uint32_t targetId);
    void ClearBranch(int index, uint32_t id);

    // Runs commands from the current position until one yields; false when there is no
    // factory, no command or no current position. lastId receives the id of the last
    // command handed to a translator.
    bool Execute(uint32_t& lastId);

    // Commands Execute runs in one call at most before it yields anyway, so that a script
    // loop that never yields slows the game down instead of freezing it.
    static constexpr uint64_t kMaxStepsPerCall = uint64_t(1) << 20;

private:
    // What Execute reads per command, kept apart from the records (which are large) so
    // that walking a long script stays within the caches.
    struct Step {
        uint32_t id;
        int32_t kind;
        int32_t nextPosition;  // where Execute goes after this command; -1 = nowhere
    };

    int32_t _FindPosition(uint32_t id) const;
    uint32_t _IssueId() const;
    uint32_t _Append(std::unique_ptr<CAdvCommand> record);
    void _Renumber(int32_t position, uint32_t id);
    void _ResolveSteps();

    IAdvTranslatorFactory* m_Factory;
    std::vector<std::unique_ptr<CAdvCommand>> m_Commands;
    std::vector<Step> m_Steps;  // one per record, in list order
    bool m_StepsResolved = true;
    int32_t m_Current = -1;  // list position, -1 = none
    std::string m_FileName;
    // id -> position of the first record in list order with that id.
    std::unordered_map<uint32_t, int32_t> m_Index;
    // Largest id in the store, at least 2 (ids 1 and 2 are never issued).
    uint32_t m_MaxId = 2;
};
