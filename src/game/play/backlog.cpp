/*
 * Keeps the last kMaxEntries lines, newest first, and shows one of them in a name label and a text
 * window placed like the message box's.
 */
#include "game/play/backlog.h"

#include "game/play/message_box.h"

CBacklog::CBacklog() : m_Name(22, kTextColor) {
    CTextWindow::SSettings settings = MessageBodySettings();
    // With the show effect and length set to zero, and ShowAll in ShowEntry, an entry appears at
    // once.
    settings.showEffect = 0;
    settings.showLength = 0;
    m_Body.SetSettings(settings);
    m_Body.SetFont(MessageFont(kTextColor));
    m_Body.SetPos(CMessageBox::kBodyPos.x, CMessageBox::kBodyPos.y);
    m_Group.Add(&m_Name, 0);
    m_Group.Add(&m_Body, 10);
}

void CBacklog::Add(const std::string& name, const std::string& text, const std::string& voice,
                   int32_t volume, int32_t pan) {
    // Index 0 is always the newest line; past kMaxEntries the oldest is dropped.
    m_Entries.push_front(SEntry{name, text, voice, volume, pan});
    if (m_Entries.size() > kMaxEntries) m_Entries.pop_back();
}

const CBacklog::SEntry* CBacklog::GetEntry(size_t index) const {
    return index < m_Entries.size() ? &m_Entries[index] : nullptr;
}

void CBacklog::ShowEntry(size_t index) {
    const SEntry* entry = GetEntry(index);
    if (!entry) return;
    m_Index = index;
    m_Name.SetText(entry->name, CMessageBox::kNamePos.x, CMessageBox::kNamePos.y);
    m_Name.SetAlpha(256);
    m_Body.SetText(entry->text);
    m_Body.ShowAll();
}

void CBacklog::SetViewing(bool viewing) {
    m_Viewing = viewing;
    // Leaving the view resets the index to the newest entry and blanks the name and the body.
    if (!viewing) {
        m_Index = 0;
        m_Name.SetAlpha(0);
        m_Body.Clear();
    }
}

void CBacklog::Reset() {
    m_Entries.clear();
    SetViewing(false);
}
