/*
 * A CG gallery panel on the thumbnail panel: it reads a category's list file into groups of
 * numbered pictures, opens a group when any of its flags in the configuration store is set, and
 * computes the completion percentage. Choosing an open group shows its seen pictures one at a time
 * in a full-screen viewer; decide steps to the next, cancel closes it, and each change starts a
 * crossfade.
 */
#include "game/menus/cg_panel.h"

#include "file/text_field_reader.h"
#include "game/game.h"
#include "game/unlock_lists.h"
#include "platform/log.h"
#include "platform/text/encoding.h"

namespace {

constexpr const char* kTitlePicture = "obj\\e_000_000.bmp";
constexpr const char* kCompletionLabel = "obj\\e_005_005.bmp";
constexpr const char* kListStem = "cgview";
constexpr int kFirstViewFrames = 20;
constexpr int kNextViewFrames = 10;
constexpr int kCloseViewFrames = 20;
constexpr int kCrossfadeKind = 1;
constexpr int kViewerPriority = 100;  // above everything else of the panel

}  // namespace

CCgPanel::CCgPanel(CGame* game) : CThumbnailPanel(game, kTitlePicture, kCompletionLabel) {
    // The viewer covers the whole screen: a picture smaller than it, or none, shows on black.
    const SIZE screen = game->GetPresenter().GetBackBuffer().GetSize();
    // The background is sized once, to the back buffer as it is at construction.
    m_ViewerBack.SetRect(0, 0, screen.cx, screen.cy);
    m_ViewerBack.SetColor(0);
    Add(&m_ViewerBack, kViewerPriority);
    Add(&m_Viewer, kViewerPriority);
    // Both viewer parts stay hidden until a group is chosen.
    _SetViewerShown(false);
}

void CCgPanel::_SetViewerShown(bool shown) {
    SetHidden(&m_ViewerBack, !shown);
    SetHidden(&m_Viewer, !shown);
}

int CCgPanel::GetPageCount() const {
    // Integer division plus one, so there is at least one page even with no groups.
    return int(m_Groups.size()) / CThumbnailPage::kCells + 1;
}

void CCgPanel::_ReadCategory(int category) {
    m_Groups.clear();
    CTextFieldReader reader;
    const std::string name = _ListFile(kListStem, category);
    if (!reader.Open(name)) KLOG_WARN("cannot read %s: the category is empty", name.c_str());
    std::vector<std::string> fields;
    bool inGroup = false;
    // Each line gives two fields: a marker or a flag number, then a picture name.
    while (reader.ReadFields(2, fields)) {
        if (fields[0] == "##") {
            // "##" closes the group; lines after it are ignored until the next "#p".
            inGroup = false;
        } else if (fields[0] == "#p") {
            // A "#p" inside a group starts nothing new.
            if (!inGroup) m_Groups.emplace_back();
            inGroup = true;
        } else if (inGroup) {
            int32_t number = 0;
            // A line whose first field does not parse as a number is dropped.
            if (ParseListNumber(fields[0], number)) m_Groups.back().emplace_back(number, fields[1]);
        }
    }
    const CVariableStore& config = m_Game->GetConfigStore();
    int seenAll = 0, totalAll = 0;
    for (const Group& group : m_Groups) {
        SItem item;
        item.seen = 0;
        item.total = int(group.size());
        for (const auto& [number, picture] : group) {
            // A picture counts as seen when its flag at kCgFlagBase plus its number is nonzero.
            if (config.Int(CUnlockLists::kCgFlagBase + number) == 0) continue;
            // The post-increment test makes the first seen picture the thumbnail.
            if (item.seen++ == 0) item.picture = picture;
        }
        item.open = item.seen > 0;
        // A group with nothing seen keeps its first picture's name but stays closed.
        if (!item.open && !group.empty()) item.picture = group.front().second;
        seenAll += item.seen;
        totalAll += item.total;
        m_Items.push_back(item);
    }
    // Example: 3 seen of 8 gives 300 / 8 = 37, truncated; with no pictures at all it is 0 rather
    // than a division by zero.
    m_Completion = totalAll ? seenAll * 100 / totalAll : 0;
}

void CCgPanel::_OnChosen(int item) {
    m_ViewList.clear();
    // An index outside the groups returns with an empty view list and the choice left as it was.
    if (item < 0 || item >= int(m_Groups.size())) return;
    const CVariableStore& config = m_Game->GetConfigStore();
    for (const auto& [number, picture] : m_Groups[size_t(item)])
        if (config.Int(CUnlockLists::kCgFlagBase + number) != 0) m_ViewList.push_back(picture);
    // When none of the group's pictures is seen, the choice is cleared and the viewer stays
    // closed.
    if (m_ViewList.empty()) {
        GetGrid().ClearChoice();
        return;
    }
    m_Viewing = true;
    m_ViewIndex = 0;
    _ShowViewed(kFirstViewFrames);
}

void CCgPanel::_ShowViewed(int frames) {
    m_Game->GetScreenTransition().Start(kCrossfadeKind, frames);
    const std::string& picture = m_ViewList[size_t(m_ViewIndex)];
    // A failed load is only logged; the viewer is still shown, over the black background.
    if (!m_Viewer.Load(picture)) KLOG_WARN("cannot load %s", platform::SjisToUtf8(picture).c_str());
    _SetViewerShown(true);
}

void CCgPanel::_BusyInput(bool decide, bool cancel) {
    // Cancel wins when both inputs come in the same frame.
    if (cancel) {
        m_Game->GetScreenTransition().Start(kCrossfadeKind, kCloseViewFrames);
        _SetViewerShown(false);
        // Releasing the picture frees it while the viewer is hidden.
        m_Viewer.Release();
        m_Viewing = false;
        GetGrid().ClearChoice();
    } else if (decide) {
        // Decide wraps around: with 3 pictures, index 2 goes back to 0.
        m_ViewIndex = (m_ViewIndex + 1) % int(m_ViewList.size());
        _ShowViewed(kNextViewFrames);
    }
}
