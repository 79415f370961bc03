// CButtonGroup: the buttons of one screen, fed the mouse together. Members get the mouse
// in the order they were added, and one press reaches only the first member under the
// cursor; members can be switched off (they see the cursor far away) and hidden (alpha 0).
// The group stands between each member and its own listener, so it sees presses and
// releases first: while an exclusive member is pressed, no member can become pressed.
//
// The group holds its buttons without owning them and never gives them their listeners
// back: a button stays pointed at the group after Remove (its notifications then reach
// nobody) and after the group is gone, so a screen destroys its buttons with the group.
// Members may be removed from inside a listener call while HandleMouse runs.
#pragma once

#include <cstdint>
#include <list>

#include "scene/button.h"
#include "scene/button_listener.h"

class CButtonGroup {
public:
    CButtonGroup() = default;
    virtual ~CButtonGroup() = default;
    CButtonGroup(const CButtonGroup&) = delete;
    CButtonGroup& operator=(const CButtonGroup&) = delete;

    // Ignored for null and for a member; otherwise the group keeps the button's listener
    // and becomes its listener.
    virtual void Add(CButton* button, bool exclusive);
    virtual void Remove(CButton* button);
    virtual void RemoveAll();
    virtual bool Contains(CButton* button) const;
    // The cursor (client coordinates) and whether the decide button went down. A press is
    // taken by the first enabled member that the cursor itself (IsMouseOver) is over. The
    // members enabled and shown then become this frame's pointer targets.
    void HandleMouse(int32_t x, int32_t y, bool down);
    // The member is enabled in the group, not disabled itself, and under the cursor.
    virtual bool IsMouseOver(CButton* button) const;
    virtual bool IsAnyMouseOver() const;
    virtual void Disable(CButton* button);
    virtual void Enable(CButton* button);
    virtual void DisableAll();
    virtual void EnableAll();
    virtual bool IsEnabled(CButton* button) const;
    // Hide keeps the alpha the button had and sets 0; Show gives it back.
    virtual void Show(CButton* button);
    virtual void Hide(CButton* button);
    virtual void ShowAll();
    virtual void HideAll();

protected:
    virtual void _HandleMouse(int32_t x, int32_t y, bool down);

private:
    struct Member {
        bool removed = false;
        CButton* button = nullptr;
        IButtonListener* savedListener = nullptr;
        bool exclusive = false;
        bool shown = true;
        bool enabled = true;
        bool blocked = false;
        int savedAlpha = 0;
    };

    // What the members call: passes each call on to the member's own listener.
    class CListener : public IButtonListener {
    public:
        explicit CListener(CButtonGroup& group) : m_Group(group) {}
        void OnPressed(CButton* button) override;
        void OnReleased(CButton* button) override;
        void OnHovered(CButton* button) override;

    private:
        CButtonGroup& m_Group;
    };

    // The first live record of the button, or null.
    Member* _Find(CButton* button);
    const Member* _Find(CButton* button) const;
    void _Remove(Member& member);
    void _SetBlockedAll(bool blocked);
    bool _IsMouseOver(const Member& member) const;
    // Enabled in the group and itself, and seen (a visible alpha).
    static bool _IsLive(const Member& member);
    void _Show(Member& member);
    void _Hide(Member& member);

    std::list<Member> m_Members;  // a list: records stay put while listeners add members
    CListener m_Listener{*this};
    // Nested walks (a listener feeding the group the mouse again) count up; removed
    // records are erased when the outermost walk ends.
    int m_WalkDepth = 0;
};
