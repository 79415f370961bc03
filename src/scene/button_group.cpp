/*
 * Members sit in a list and are only marked when removed while a mouse walk runs; the outermost
 * walk erases them, so listener calls can drop buttons mid-loop. Each walk gives the mouse to
 * members in order until one takes a press, and the others see a far-off point. The group's
 * listener blocks every member while an exclusive one is pressed, then forwards each call to the
 * member's saved listener. HandleMouse then hands the live members' rectangles to the pointer
 * targets.
 */
#include "scene/button_group.h"

#include <algorithm>

#include "scene/pointer_targets.h"

namespace {

// Far above and left of any button: the member sees the cursor leave.
constexpr int32_t kFarAway = 65535;

}  // namespace

CButtonGroup::Member* CButtonGroup::_Find(CButton* button) {
    auto it = std::find_if(m_Members.begin(), m_Members.end(), [&](const Member& member) {
        // Skipping removed records lets a button removed and added again during a walk be found by
        // its new record.
        return !member.removed && member.button == button;
    });
    return it == m_Members.end() ? nullptr : &*it;
}

const CButtonGroup::Member* CButtonGroup::_Find(CButton* button) const {
    return const_cast<CButtonGroup*>(this)->_Find(button);
}

void CButtonGroup::Add(CButton* button, bool exclusive) {
    if (!button || Contains(button)) return;
    Member member;
    member.button = button;
    member.savedListener = button->GetListener();
    member.exclusive = exclusive;
    // The old listener is kept in savedListener, so the group can still forward calls to it.
    button->SetListener(&m_Listener);
    m_Members.push_back(member);
}

void CButtonGroup::_Remove(Member& member) {
    member.removed = true;
    // Inside a walk the record is only marked, because erasing it could break the running loop;
    // the walk erases it on exit.
    if (m_WalkDepth == 0) {
        m_Members.remove_if([](const Member& m) { return m.removed; });
    }
}

void CButtonGroup::Remove(CButton* button) {
    if (Member* member = _Find(button)) _Remove(*member);
}

void CButtonGroup::RemoveAll() {
    for (Member& member : m_Members) member.removed = true;
    // If a walk is running, the records stay marked and the walk erases them when it ends.
    if (m_WalkDepth == 0) m_Members.clear();
}

bool CButtonGroup::Contains(CButton* button) const {
    return _Find(button) != nullptr;
}

bool CButtonGroup::_IsLive(const Member& member) {
    if (member.removed || !member.enabled || !member.shown) return false;
    const CButton& button = *member.button;
    return button.GetState() != CButton::kDisabled && button.GetAlpha() > 0 &&
           button.GetAlphaFactor() > 0;
}

void CButtonGroup::HandleMouse(int32_t x, int32_t y, bool down) {
    // The targets are gathered after the walk, so enables, hides and removals made by listeners in
    // this frame already count.
    _HandleMouse(x, y, down);
    CPointerTargets& targets = CPointerTargets::GetInstance();
    for (const Member& member : m_Members) {
        if (_IsLive(member)) targets.Add(member.button->GetHitRect());
    }
}

void CButtonGroup::_HandleMouse(int32_t x, int32_t y, bool down) {
    ++m_WalkDepth;
    bool captured = false;
    // Members added by a listener during the walk are reached in this walk too.
    for (Member& member : m_Members) {
        if (member.removed) continue;
        CButton* button = member.button;
        // Once one member has taken a press, the members after it get the far point. Two
        // overlapping buttons A then B with the cursor on both: A is pressed and B loses hover.
        if (member.enabled && !captured) {
            // A blocked member still tracks hover but never sees the button down, so it cannot
            // become pressed.
            button->HandleMouse(x, y, down && !member.blocked);
            if (down && button->IsMouseOver()) captured = true;
        } else {
            const POINT pos = button->GetPos();
            // The point is offset from the button's own position, so it lies outside the button
            // wherever the button is placed.
            button->HandleMouse(pos.x - kFarAway, pos.y - kFarAway, false);
        }
    }
    // Only the outermost walk erases records, because a nested walk still runs inside an outer
    // loop over the same list.
    if (--m_WalkDepth == 0) m_Members.remove_if([](const Member& m) { return m.removed; });
}

bool CButtonGroup::_IsMouseOver(const Member& member) const {
    return member.enabled && member.button->GetState() != CButton::kDisabled &&
           member.button->IsMouseOver();
}

bool CButtonGroup::IsMouseOver(CButton* button) const {
    const Member* member = _Find(button);
    return member && _IsMouseOver(*member);
}

bool CButtonGroup::IsAnyMouseOver() const {
    return std::any_of(m_Members.begin(), m_Members.end(), [&](const Member& member) {
        return !member.removed && _IsMouseOver(member);
    });
}

void CButtonGroup::Disable(CButton* button) {
    if (Member* member = _Find(button)) member->enabled = false;
}

void CButtonGroup::Enable(CButton* button) {
    if (Member* member = _Find(button)) member->enabled = true;
}

void CButtonGroup::DisableAll() {
    for (Member& member : m_Members) member.enabled = false;
}

void CButtonGroup::EnableAll() {
    for (Member& member : m_Members) member.enabled = true;
}

bool CButtonGroup::IsEnabled(CButton* button) const {
    const Member* member = _Find(button);
    return member && member->enabled;
}

void CButtonGroup::_Show(Member& member) {
    if (member.shown) return;
    // savedAlpha is read only after _Hide set it, because a member that was never hidden returns
    // early above.
    member.button->SetAlpha(member.savedAlpha);
    member.shown = true;
}

void CButtonGroup::_Hide(Member& member) {
    if (!member.shown) return;
    member.savedAlpha = member.button->GetAlpha();
    member.button->SetAlpha(0);
    member.shown = false;
}

void CButtonGroup::Show(CButton* button) {
    if (Member* member = _Find(button)) _Show(*member);
}

void CButtonGroup::Hide(CButton* button) {
    if (Member* member = _Find(button)) _Hide(*member);
}

void CButtonGroup::ShowAll() {
    for (Member& member : m_Members) {
        if (!member.removed) _Show(member);
    }
}

void CButtonGroup::HideAll() {
    for (Member& member : m_Members) {
        if (!member.removed) _Hide(member);
    }
}

void CButtonGroup::_SetBlockedAll(bool blocked) {
    for (Member& member : m_Members) member.blocked = blocked;
}

// The member's own listener is read before the call: the call may remove the member.
void CButtonGroup::CListener::OnPressed(CButton* button) {
    CButtonGroup::Member* member = m_Group._Find(button);
    if (!member) return;
    // The block covers every member, this one too, until an exclusive member's OnReleased clears
    // it.
    if (member->exclusive) m_Group._SetBlockedAll(true);
    if (IButtonListener* listener = member->savedListener) listener->OnPressed(button);
}

void CButtonGroup::CListener::OnReleased(CButton* button) {
    CButtonGroup::Member* member = m_Group._Find(button);
    if (!member) return;
    if (member->exclusive) m_Group._SetBlockedAll(false);
    if (IButtonListener* listener = member->savedListener) listener->OnReleased(button);
}

void CButtonGroup::CListener::OnHovered(CButton* button) {
    CButtonGroup::Member* member = m_Group._Find(button);
    if (!member) return;
    if (IButtonListener* listener = member->savedListener) listener->OnHovered(button);
}
