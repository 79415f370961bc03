/*
 * Holds one loaded script as owned records in list order, alongside a Step array (id, kind,
 * resolved next position) and an index that maps each id to the first position carrying it.
 * Loading and Add both go through _Append, which issues missing ids, extends all three structures
 * together and marks the steps unresolved. Remove rebuilds the index afterwards. Execute
 * recomputes next positions on its first step after any change. It then runs translators from the
 * current position and follows next links until a command yields, the chain ends or the per-call
 * cap is reached.
 */
#include "script/adv_command_control.h"

#include <algorithm>
#include <limits>

#include "file/file.h"
#include "platform/log.h"
#include "platform/text/encoding.h"
#include "script/adv_script_file.h"

CAdvCommandControl::CAdvCommandControl(IAdvTranslatorFactory* factory) : m_Factory(factory) {}

CAdvCommandControl::~CAdvCommandControl() = default;

// Clear comes first, so a failed read leaves an empty store with no file name.
bool CAdvCommandControl::LoadFromMemory(const uint8_t* data, size_t size, const std::string& name) {
    Clear();
    std::vector<CAdvCommand> records;
    const AdvScriptReadResult result = ReadAdvScript(data, size, records);
    if (!result.ok) {
        KLOG_WARN("%s: %s", result.problem.c_str(), platform::SjisToUtf8(name).c_str());
        return false;
    }
    m_Commands.reserve(records.size());
    m_Steps.reserve(records.size());
    m_Index.reserve(records.size());
    // Records go through _Append in file order: a record with id 0 gets a fresh id, and for
    // duplicate ids the index keeps the earliest.
    for (CAdvCommand& record : records) _Append(std::make_unique<CAdvCommand>(std::move(record)));
    // A script without a record of id 1 loads with no current position (-1), and Execute then
    // returns false.
    m_Current = _FindPosition(kAdvStartId);
    m_FileName = name;
    return true;
}

bool CAdvCommandControl::Load(const std::string& path) {
    Clear();
    std::vector<uint8_t> bytes;
    if (!LoadFileBytes(path, bytes, kMaxFileSize)) {
        KLOG_WARN("cannot open %s", platform::SjisToUtf8(path).c_str());
        return false;
    }
    return LoadFromMemory(bytes.data(), bytes.size(), path);
}

bool CAdvCommandControl::Save(const std::string& path) {
    const std::vector<uint8_t> bytes = SaveToMemory();
    CFile file;
    if (!file.Create(path, true)) {
        KLOG_ERROR("cannot create %s", platform::SjisToUtf8(path).c_str());
        return false;
    }
    // Anything short of the whole image counts as a failure, and the file name is left as it was.
    if (file.Write(bytes.data(), 1, uint32_t(bytes.size())) != bytes.size()) {
        KLOG_ERROR("write failed: %s", platform::SjisToUtf8(path).c_str());
        return false;
    }
    file.Close();
    m_FileName = path;
    return true;
}

std::vector<uint8_t> CAdvCommandControl::SaveToMemory() const {
    std::vector<uint8_t> out;
    // The count written is the number of records in the store, and ids issued since loading are
    // written as they now stand.
    AppendAdvScriptHeader(out, uint32_t(m_Commands.size()));
    for (const auto& record : m_Commands) AppendAdvCommand(out, *record);
    return out;
}

void CAdvCommandControl::Clear() {
    m_Commands.clear();
    m_Steps.clear();
    // An empty step list has nothing to resolve.
    m_StepsResolved = true;
    m_Index.clear();
    m_Current = -1;
    m_FileName.clear();
    // Starting at 2 makes 3 the first id issued.
    m_MaxId = 2;
}

const CAdvCommand* CAdvCommandControl::GetAt(int index) const {
    // Covers -1 from _FindPosition, so Find of an unknown id gives null through here.
    if (index < 0 || size_t(index) >= m_Commands.size()) return nullptr;
    return m_Commands[size_t(index)].get();
}

int32_t CAdvCommandControl::_FindPosition(uint32_t id) const {
    // Id 0 means "no link" and is never looked up, even though the index could not hold it anyway.
    if (id == kAdvNoId) return -1;
    const auto it = m_Index.find(id);
    return it == m_Index.end() ? -1 : it->second;
}

const CAdvCommand* CAdvCommandControl::Find(uint32_t id) const {
    return GetAt(_FindPosition(id));
}

uint32_t CAdvCommandControl::GetNextId(uint32_t id) const {
    const CAdvCommand* record = Find(id);
    return record ? record->next : kAdvNoId;
}

uint32_t CAdvCommandControl::GetBranchId(int index, uint32_t id) const {
    const CAdvCommand* record = Find(id);
    if (!record || index < 0 || index >= CAdvCommand::kBranchCount) return kAdvNoId;
    return record->branch[index];
}

const CAdvCommand* CAdvCommandControl::Jump(uint32_t id) {
    m_Current = _FindPosition(id);
    return GetCurrent();
}

// One more than the largest id in the store (at least 3). The two highest values are
// never issued (the next one would wrap); then the lowest free id from 3 up is taken.
uint32_t CAdvCommandControl::_IssueId() const {
    constexpr uint32_t kHighest = std::numeric_limits<uint32_t>::max();
    // Example: with a largest id of 7 the next is 8; in the fallback, with 3, 4 and 6 taken, the
    // loop stops at 5.
    if (m_MaxId < kHighest - 1) return m_MaxId + 1;
    uint32_t id = 3;
    while (m_Index.count(id)) ++id;
    return id;
}

uint32_t CAdvCommandControl::_Append(std::unique_ptr<CAdvCommand> record) {
    if (record->id == kAdvNoId) record->id = _IssueId();
    // The cache is looked up before this record is stored, so a link to itself or to a record
    // added later caches null.
    record->nextCache = Find(record->next);
    const int32_t position = int32_t(m_Commands.size());
    m_Steps.push_back({record->id, record->kind, -1});
    m_Index.emplace(record->id, position);  // keeps an earlier record with the same id
    m_MaxId = std::max(m_MaxId, record->id);
    m_Commands.push_back(std::move(record));
    // Positions must be worked out again before Execute follows a link.
    m_StepsResolved = false;
    return m_Steps.back().id;
}

uint32_t CAdvCommandControl::Add(const CAdvCommand& record) {
    return _Append(std::make_unique<CAdvCommand>(record));
}

void CAdvCommandControl::_Renumber(int32_t position, uint32_t id) {
    m_Commands[size_t(position)]->id = id;
    m_Steps[size_t(position)].id = id;
    // The caller has already erased the old id's entry, so this only adds the new one.
    m_Index.emplace(id, position);
    m_MaxId = std::max(m_MaxId, id);
    m_StepsResolved = false;
}

uint32_t CAdvCommandControl::InsertStart(const CAdvCommand& record) {
    // Every record carrying id 1 gets its own fresh id, because each _Renumber raises m_MaxId
    // before the next issue.
    if (m_Index.erase(kAdvStartId)) {
        for (size_t i = 0; i < m_Steps.size(); ++i) {
            if (m_Steps[i].id == kAdvStartId) _Renumber(int32_t(i), _IssueId());
        }
    }
    auto copy = std::make_unique<CAdvCommand>(record);
    // The copy becomes the start marker whatever id it had, so links elsewhere that name 1 now
    // reach it.
    copy->id = kAdvStartId;
    return _Append(std::move(copy));
}

void CAdvCommandControl::Remove(const CAdvCommand* record) {
    const auto found =
        std::find_if(m_Commands.begin(), m_Commands.end(),
                     [record](const auto& stored) { return stored.get() == record; });
    // A pointer that is not in this store is ignored.
    if (found == m_Commands.end()) return;
    const int32_t position = int32_t(found - m_Commands.begin());
    // The id is read before the record is destroyed by erase below.
    const uint32_t id = record->id;
    for (const auto& stored : m_Commands) {
        // Links are cleared by id, so links to any other record sharing that id are cleared too.
        if (stored->next == id) {
            stored->next = kAdvNoId;
            stored->nextCache = nullptr;
        }
        // A cache may still name the record through an id it no longer has.
        if (stored->nextCache == record) stored->nextCache = nullptr;
        std::replace(std::begin(stored->branch), std::end(stored->branch), id, kAdvNoId);
    }
    // The current position stays on its record; it is gone when that record is.
    if (m_Current == position)
        m_Current = -1;
    else if (m_Current > position)
        --m_Current;
    m_Commands.erase(found);
    m_Steps.erase(m_Steps.begin() + position);
    // Positions after the removed one moved: index and largest id are counted again.
    m_Index.clear();
    m_MaxId = 2;
    for (size_t i = 0; i < m_Steps.size(); ++i) {
        m_Index.emplace(m_Steps[i].id, int32_t(i));
        m_MaxId = std::max(m_MaxId, m_Steps[i].id);
    }
    m_StepsResolved = false;
}

void CAdvCommandControl::RemoveById(uint32_t id) {
    if (const CAdvCommand* record = Find(id)) Remove(record);
}

void CAdvCommandControl::RemoveCurrent() {
    if (const CAdvCommand* record = GetCurrent()) Remove(record);
}

void CAdvCommandControl::SetNext(uint32_t id, uint32_t nextId) {
    const int32_t position = _FindPosition(id);
    // An unknown id does nothing; with duplicate ids only the first record is changed.
    if (position < 0) return;
    m_Commands[size_t(position)]->next = nextId;
    m_Commands[size_t(position)]->nextCache = Find(nextId);
    m_StepsResolved = false;
}

void CAdvCommandControl::ClearNext(uint32_t id) {
    SetNext(id, kAdvNoId);
}

void CAdvCommandControl::SetBranch(int index, uint32_t id, uint32_t targetId) {
    const int32_t position = _FindPosition(id);
    // Branches are not part of Step, so the resolved positions stay valid and m_StepsResolved is
    // left alone.
    if (position >= 0 && index >= 0 && index < CAdvCommand::kBranchCount)
        m_Commands[size_t(position)]->branch[index] = targetId;
}

void CAdvCommandControl::ClearBranch(int index, uint32_t id) {
    SetBranch(index, id, kAdvNoId);
}

// After a command finishes, Execute goes to the record named by the next of the first
// record carrying the command's id; that position is worked out once per change.
void CAdvCommandControl::_ResolveSteps() {
    for (Step& step : m_Steps) {
        const int32_t first = _FindPosition(step.id);
        // Every duplicate of an id follows the first record's link, matching what the index
        // returns.
        step.nextPosition = _FindPosition(m_Commands[size_t(first)]->next);
    }
    m_StepsResolved = true;
}

bool CAdvCommandControl::Execute(uint32_t& lastId) {
    if (!m_Factory || m_Commands.empty() || m_Current < 0) return false;
    // Counting from 1 makes step equal the number of commands run when it is compared with the
    // cap.
    for (uint64_t step = 1;; ++step) {
        // Checked inside the loop because a translator may have added, removed or relinked
        // records.
        if (!m_StepsResolved) _ResolveSteps();
        const int32_t position = m_Current;
        const uint32_t id = m_Steps[size_t(position)].id;
        int result = kAdvStepContinue;
        // The start marker is never handed to a translator: it counts as continue and leaves
        // lastId untouched.
        if (id != kAdvStartId) {
            // A kind the factory has no translator for is passed over as continue.
            if (IAdvTranslator* translator = m_Factory->Create(m_Steps[size_t(position)].kind)) {
                result = translator->Execute(*m_Commands[size_t(position)]);
                m_Factory->Release(translator);
            }
            lastId = GetCurrentId();
        }
        if (result == kAdvStepYield || result == kAdvStepContinue) {
            // A translator that edited the store leaves positions unresolved: go by id then.
            m_Current = m_StepsResolved ? m_Steps[size_t(position)].nextPosition
                                        : _FindPosition(GetNextId(id));
            if (m_Current < 0 || result == kAdvStepYield) return true;
        } else if (result == kAdvStepJumped) {
            if (m_Current < 0) return true;
        } else {
            // Any other result returns without moving, so the same command runs again on the next
            // call.
            return true;
        }
        // Example: a loop of two commands that only continue stops after 1048576 commands and
        // resumes from there next call.
        if (step == kMaxStepsPerCall) {
            KLOG_WARN("%llu commands without a yield; yielding at id %u",
                      static_cast<unsigned long long>(step), GetCurrentId());
            return true;
        }
    }
}
