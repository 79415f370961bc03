/*
 * Loads one category of the replay panel from its list file and starts a replay when a cell is
 * chosen. _ReadCategory fills two parallel lists: m_Entries holds each scene's number and key, and
 * the inherited m_Items holds its open flag and thumbnail picture. It also sets m_Completion as a
 * percentage. _OnChosen uses the cell index to find the entry, prepares the play store and calls
 * the play scene while keeping this one. GetPageCount derives the number of pages from the entry
 * count.
 */
#include "game/menus/replay_panel.h"

#include "file/path.h"
#include "file/text_field_reader.h"
#include "game/game.h"
#include "game/scene_ids.h"
#include "game/unlock_lists.h"
#include "platform/log.h"
#include "scene/scene_manager.h"
#include "script/play_variables.h"

namespace {

constexpr const char* kTitlePicture = "obj\\e_000_001.bmp";
constexpr const char* kCompletionLabel = "obj\\e_005_006.bmp";
constexpr const char* kListStem = "playview";
constexpr int kStartFrames = 20;
constexpr int kCrossfadeKind = 1;

}  // namespace

CReplayPanel::CReplayPanel(CGame* game) : CThumbnailPanel(game, kTitlePicture, kCompletionLabel) {}

int CReplayPanel::GetPageCount() const {
    // Integer division truncates toward zero, so an empty category gives (0 - 1) / kCells + 1 = 1
    // page. With 15 cells a page, 16 entries give 15 / 15 + 1 = 2.
    return (int(m_Entries.size()) - 1) / CThumbnailPage::kCells + 1;
}

void CReplayPanel::_ReadCategory(int category) {
    // m_Entries and m_Items are pushed in step below; _OnChosen relies on a cell index matching an
    // entry index.
    m_Entries.clear();
    CTextFieldReader reader;
    const std::string name = _ListFile(kListStem, category);
    // A failed open is only logged; reading then goes on through the reader.
    if (!reader.Open(name)) KLOG_WARN("cannot read %s: the category is empty", name.c_str());
    const CVariableStore& config = m_Game->GetConfigStore();
    std::vector<std::string> fields;
    int total = 0, done = 0;
    while (reader.ReadFields(5, fields)) {
        SEntry entry;
        // A line whose first field is not a number is skipped whole: it gets no cell and does not
        // count toward completion. The key's parse result is not checked.
        if (!ParseListNumber(fields[0], entry.number)) continue;
        ParseListNumber(fields[2], entry.key);
        SItem item;
        // The open flag is the config store value at kReplayFlagBase plus the scene's number.
        item.open = config.Int(CUnlockLists::kReplayFlagBase + entry.number) != 0;
        item.picture = fields[1];
        // Entries naming two further files count twice; the second count needs both files.
        const bool extra = !fields[3].empty() && !fields[4].empty();
        total += extra ? 2 : 1;
        // For example, an open entry with both extra names gets total 2. If only one of the two
        // files exists, it gets done 1. A closed entry adds nothing to done.
        if (item.open) done += extra && FileExists(fields[3]) && FileExists(fields[4]) ? 2 : 1;
        m_Entries.push_back(entry);
        m_Items.push_back(item);
    }
    // With totals 1 + 2 + 1 = 4 and done 3, completion is 3 * 100 / 4 = 75. A category with no
    // counted entries gives 0 rather than dividing by zero.
    m_Completion = total ? done * 100 / total : 0;
}

void CReplayPanel::_OnChosen(int item) {
    // An index outside the entries does nothing.
    if (item < 0 || item >= int(m_Entries.size())) return;
    m_Game->GetScreenTransition().Start(kCrossfadeKind, kStartFrames);
    CVariableStore& play = m_Game->GetPlayStore();
    // The play store is reset before replay mode is set. The play scene called next therefore
    // starts from a clean store marked as a replay.
    play.Reset();
    play.Int(play_var::kReplayMode) = 1;
    m_Game->GetSceneManager().CallSceneKeep(kSceneCallPlayKeep);
    CVariableStore& config = m_Game->GetConfigStore();
    // The config store keeps the chosen category and the entry's key.
    config.Int(play_var::kChosenReplayKey1) = GetCategory();
    config.Int(play_var::kChosenReplayKey2) = m_Entries[size_t(item)].key;
    GetGrid().ClearChoice();
}
