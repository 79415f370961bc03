// The play scene's message window operations that span its parts: paging the backlog in
// place of the message, replaying a voice, and what the frame's buttons show.
#include <algorithm>
#include <cstdlib>

#include "game/game.h"
#include "game/play/play_scene.h"
#include "script/play_variables.h"
#include "script/variable_store.h"

namespace {

constexpr int kMaxPageSteps = 5;

}  // namespace

void CPlayScene::PageBack() {
    m_Sound.Stop(IAdvStageSound::kVoiceChannel);
    m_Sound.Unload(IAdvStageSound::kVoiceChannel);
    if (!m_Backlog.IsViewing()) {
        // The newest entry is the message still on screen: start one further back.
        const size_t first = m_MessageBox.HasMessage() ? 1 : 0;
        if (first >= m_Backlog.GetCount()) return;
        m_View.Remove(&m_MessageBox);
        m_Backlog.SetViewing(true);
        m_Backlog.ShowEntry(first);
    } else if (m_Backlog.GetIndex() + 1 < m_Backlog.GetCount()) {
        m_Backlog.ShowEntry(m_Backlog.GetIndex() + 1);
    }
    RefreshButtons();
}

void CPlayScene::PageForward() {
    if (!m_Backlog.IsViewing()) return;
    m_Sound.Stop(IAdvStageSound::kVoiceChannel);
    m_Sound.Unload(IAdvStageSound::kVoiceChannel);
    const size_t newest = m_MessageBox.HasMessage() ? 1 : 0;
    if (m_Backlog.GetIndex() <= newest) {
        LeaveBacklog();
        return;
    }
    m_Backlog.ShowEntry(m_Backlog.GetIndex() - 1);
    RefreshButtons();
}

void CPlayScene::PageWheel(int wheel) {
    const int steps = std::min(std::abs(wheel), kMaxPageSteps);
    for (int i = 0; i < steps; ++i) {
        if (wheel < 0) {
            PageBack();
        } else {
            PageForward();
        }
        m_SubScenes.Draw();
        m_Game->GetPresenter().Update();
    }
}

void CPlayScene::LeaveBacklog() {
    if (!m_Backlog.IsViewing()) return;
    m_Backlog.SetViewing(false);
    m_View.Add(&m_MessageBox, kMessagePriority);
    if (m_MessageBox.HasMessage()) m_MessageBox.ShowAll();
    RefreshButtons();
}

void CPlayScene::ReplayVoice() {
    const size_t index = m_Backlog.IsViewing() ? m_Backlog.GetIndex() : 0;
    const CBacklog::SEntry* entry = m_Backlog.GetEntry(index);
    if (!entry || entry->voice.empty()) return;
    if (!m_Backlog.IsViewing() && !m_MessageBox.HasMessage()) return;
    AdvPlayVoice(m_Sound, GetConfigStore(), entry->voice, entry->volume, entry->pan);
}

void CPlayScene::RefreshButtons() {
    const bool viewing = m_Backlog.IsViewing();
    const size_t index =
        viewing ? m_Backlog.GetIndex() : (m_MessageBox.HasMessage() ? 0 : SIZE_MAX);
    // The entry on view: the backlog's while paging, the newest while a message is shown.
    const CBacklog::SEntry* onView = index == SIZE_MAX ? nullptr : m_Backlog.GetEntry(index);
    const size_t older = viewing ? index + 1 : (m_MessageBox.HasMessage() ? 1 : 0);
    const CVariableStore& play = GetPlayStore();
    m_Frame.SetButtonStates(older < m_Backlog.GetCount(), viewing, onView && !onView->voice.empty(),
                            play.Int(play_var::kAutoMode) != 0, play.Int(play_var::kSkipMode) != 0);
}
