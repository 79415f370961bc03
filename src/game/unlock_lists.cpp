/*
 * Reads the gallery, sound room and replay lists into three vectors, and marks entries unlocked by
 * writing 1 into integer slots of a variable store. Load clears all three lists and appends
 * entries in file order: cgview1 to 5, then soundview, then playview1 to 5. Reloading therefore
 * does not duplicate entries. Each reader opens its file with CTextFieldReader and keeps only
 * lines whose number fields parse through ParseListNumber. The Mark methods search these vectors,
 * so they find entries only after Load has run.
 */
#include "game/unlock_lists.h"

#include <cstdlib>

#include "file/text_field_reader.h"
#include "platform/log.h"
#include "platform/text/encoding.h"
#include "script/variable_store.h"

namespace {

constexpr int kListFiles = 5;

// Linear search in list order; when several entries match, only the first entry's flag is set, at
// slot base + its number.
template <typename Entry, typename Match>
void MarkFirst(const std::vector<Entry>& list, CVariableStore& config, int base, Match match) {
    for (const Entry& entry : list) {
        if (match(entry)) {
            config.Int(base + entry.number) = 1;
            return;
        }
    }
}

}  // namespace

bool CUnlockLists::_Number(const std::string& field, const std::string& file, int32_t& value) {
    if (ParseListNumber(field, value)) return true;
    KLOG_WARN("entry without a number skipped in %s", platform::SjisToUtf8(file).c_str());
    return false;
}

bool ParseListNumber(const std::string& field, int32_t& value) {
    size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
    bool negative = i < field.size() && field[i] == '-';
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
    int64_t n = 0;
    size_t digits = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i, ++digits)
        if (n <= int64_t(INT32_MAX) + 1) n = n * 10 + (field[i] - '0');
    // " +" or "x1" has no digits and fails; text after the digits is ignored, so "12ab" gives 12.
    if (digits == 0) return false;
    n = negative ? -n : n;
    // Out-of-range values saturate: "-2147483649" gives n = 2147483649, negated below INT32_MIN,
    // stored as INT32_MIN; "99999999999" becomes INT32_MAX.
    value = int32_t(n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : n);
    return true;
}

void CUnlockLists::Load() {
    m_Cg.clear();
    m_Sound.clear();
    m_Replay.clear();
    for (int i = 1; i <= kListFiles; ++i) _LoadCgFile("cfg\\cgview" + std::to_string(i) + ".txt");
    _LoadSoundFile("cfg\\soundview.txt");
    for (int i = 1; i <= kListFiles; ++i)
        _LoadReplayFile("cfg\\playview" + std::to_string(i) + ".txt", i - 1);
}

void CUnlockLists::_LoadCgFile(const std::string& name) {
    CTextFieldReader reader;
    if (!reader.Open(name)) return;
    std::vector<std::string> fields;
    bool inBlock = false;
    while (reader.ReadFields(2, fields)) {
        if (fields[0] == "#p") {
            inBlock = true;
            continue;
        }
        if (fields[0] == "##") {
            inBlock = false;
            continue;
        }
        SNamedEntry entry;
        // Lines outside a "#p" ... "##" block are dropped without a log line, because inBlock is
        // tested before _Number.
        if (inBlock && _Number(fields[0], name, entry.number)) {
            entry.name = fields[1];
            m_Cg.push_back(std::move(entry));
        }
    }
}

void CUnlockLists::_LoadSoundFile(const std::string& name) {
    CTextFieldReader reader;
    if (!reader.Open(name)) return;
    std::vector<std::string> fields;
    while (reader.ReadFields(2, fields)) {
        SNamedEntry entry;
        if (!_Number(fields[0], name, entry.number)) continue;
        entry.name = fields[1];
        m_Sound.push_back(std::move(entry));
    }
}

void CUnlockLists::_LoadReplayFile(const std::string& name, int32_t category) {
    CTextFieldReader reader;
    if (!reader.Open(name)) return;
    std::vector<std::string> fields;
    while (reader.ReadFields(3, fields)) {
        SReplayEntry entry;
        entry.category = category;
        // If the number fails, the key is not parsed, so a bad line logs only once.
        if (_Number(fields[0], name, entry.number) && _Number(fields[2], name, entry.key))
            m_Replay.push_back(entry);
    }
}

void CUnlockLists::MarkCgSeen(CVariableStore& config, const std::string& pictureName) const {
    MarkFirst(m_Cg, config, kCgFlagBase,
              [&](const SNamedEntry& e) { return e.name == pictureName; });
}

void CUnlockLists::MarkMusicHeard(CVariableStore& config, const std::string& fileName) const {
    MarkFirst(m_Sound, config, kMusicFlagBase,
              [&](const SNamedEntry& e) { return e.name == fileName; });
}

void CUnlockLists::MarkReplayPassed(CVariableStore& config, int32_t category, int32_t key) const {
    MarkFirst(m_Replay, config, kReplayFlagBase,
              [&](const SReplayEntry& e) { return e.category == category && e.key == key; });
}
