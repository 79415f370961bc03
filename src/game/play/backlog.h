// CBacklog: the last 79 messages, newest first, and the view that shows one of them again in
// the message area (name and text at once, in the backlog's colour). The play scene pages
// through it with the mouse wheel and the frame's buttons.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "game/play/text_label.h"
#include "graphics/group_object.h"
#include "graphics/text_window.h"

class CBacklog : public CGroupObject {
public:
    static constexpr size_t kMaxEntries = 79;
    static constexpr COLORREF kTextColor = 0x00FFFF;

    struct SEntry {
        std::string name;
        std::string text;
        std::string voice;
        int32_t volume = 0;
        int32_t pan = 0;
    };

    CBacklog();

    // Inserts at the front; the oldest entry goes once there are more than 79.
    void Add(const std::string& name, const std::string& text, const std::string& voice,
             int32_t volume, int32_t pan);
    // Shows the entry (0 = newest) whole.
    void ShowEntry(size_t index);
    // Forgets every entry and leaves viewing.
    void Reset();

    bool IsViewing() const { return m_Viewing; }
    void SetViewing(bool viewing);
    size_t GetIndex() const { return m_Index; }
    size_t GetCount() const { return m_Entries.size(); }
    const SEntry* GetEntry(size_t index) const;

private:
    std::deque<SEntry> m_Entries;
    bool m_Viewing = false;
    size_t m_Index = 0;
    CTextLabel m_Name;
    CTextWindow m_Body;
};
