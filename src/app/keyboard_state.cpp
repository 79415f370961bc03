/*
 * Samples the host keyboard on each Update into two alternating buffers, so IsPressed and
 * IsReleased compare the current sample with the previous one. An inactive window or a failed read
 * zeroes both buffers. The input lock expires first on each update and makes every query false
 * while it holds.
 */
#include "app/keyboard_state.h"

#include "app/app_base.h"
#include "app/app_manager.h"
#include "platform/host.h"
#include "platform/virtual_keys.h"

CKeyboardState::CKeyboardState() {
    if (CAppBase* app = CAppManager::GetInstance().GetWindowOwner()) m_Window = app->GetWindow();
}

void CKeyboardState::_Clear() {
    m_Current = 0;
    for (Buffer& buffer : m_Buffers) buffer.fill(0);
}

bool CKeyboardState::Update() {
    m_Lock.Expire();
    // Because both buffers are zeroed, a key still held when the window becomes active again reads
    // as pressed on the first active update.
    if (m_Window && !m_Window->IsActive()) {
        _Clear();
        return true;
    }
    // The buffers flip before the read, so the last sample becomes the previous one.
    m_Current = 1 - m_Current;
    if (!platform::GetHost().GetKeyboardState(m_Buffers[m_Current].data())) {
        _Clear();
        return false;
    }
    return true;
}

bool CKeyboardState::_IsSet(const Buffer& buffer, uint32_t virtualKey) const {
    if ((virtualKey == VK_LBUTTON || virtualKey == VK_RBUTTON) &&
        platform::GetHost().AreMouseButtonsSwapped()) {
        // With swapped buttons, a query for the left button reads the right button's bit, and the
        // reverse.
        virtualKey = virtualKey == VK_LBUTTON ? VK_RBUTTON : VK_LBUTTON;
    }
    // Codes of 256 and above answer false.
    return virtualKey < 256 && (buffer[virtualKey] & platform::kKeyDown) != 0;
}

bool CKeyboardState::IsDown(uint32_t virtualKey) const {
    return !IsLocked() && _IsSet(_Current(), virtualKey);
}

bool CKeyboardState::IsPressed(uint32_t virtualKey) const {
    return !IsLocked() && !_IsSet(_Previous(), virtualKey) && _IsSet(_Current(), virtualKey);
}

bool CKeyboardState::IsReleased(uint32_t virtualKey) const {
    return !IsLocked() && _IsSet(_Previous(), virtualKey) && !_IsSet(_Current(), virtualKey);
}
