/*
 * Holds a host's windows and one first-in, first-out queue of messages addressed to them, with
 * m_Mutex guarding both. Post queues a message only for a window found in m_Windows. Remove drops
 * that window's queued messages in the same locked step that takes the window out, so the queue
 * never holds a message for a window that has left the list. Next hands messages out oldest first.
 * The quit flag sits beside the queue and does not wait behind queued messages.
 */
#include "platform/window_list.h"

#include <algorithm>

namespace platform {

// The caller must already hold m_Mutex. A null handle gives null without scanning, and the scan
// compares the handle with each owned pointer.
HostWindow* WindowList::_FindLocked(WindowHandle window) const {
    if (!window) return nullptr;
    for (const auto& record : m_Windows)
        if (record.get() == window) return record.get();
    return nullptr;
}

// The HostWindow lives in its own heap block. When the vector grows it moves only the unique_ptrs,
// so the returned pointer stays valid until the window is removed.
HostWindow* WindowList::Add(std::unique_ptr<HostWindow> window) {
    std::lock_guard lock(m_Mutex);
    m_Windows.push_back(std::move(window));
    return m_Windows.back().get();
}

HostWindow* WindowList::Find(WindowHandle window) {
    std::lock_guard lock(m_Mutex);
    return _FindLocked(window);
}

std::unique_ptr<HostWindow> WindowList::Remove(HostWindow* window) {
    std::lock_guard lock(m_Mutex);
    // Messages are erased even when the window turns out not to be in the list.
    std::erase_if(m_Queue, [window](const QueuedMessage& m) { return m.window == window; });
    auto it = std::find_if(m_Windows.begin(), m_Windows.end(),
                           [window](const auto& record) { return record.get() == window; });
    if (it == m_Windows.end()) return nullptr;
    std::unique_ptr<HostWindow> removed = std::move(*it);
    m_Windows.erase(it);
    return removed;
}

void WindowList::Clear() {
    std::lock_guard lock(m_Mutex);
    // Both lists empty under one lock, so a concurrent Post finds no window and returns false.
    m_Queue.clear();
    m_Windows.clear();
}

std::vector<HostWindow*> WindowList::All() {
    std::lock_guard lock(m_Mutex);
    std::vector<HostWindow*> list;
    for (const auto& record : m_Windows) list.push_back(record.get());
    return list;
}

bool WindowList::Post(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam,
                      std::shared_ptr<const ImeText> ime) {
    std::lock_guard lock(m_Mutex);
    HostWindow* record = _FindLocked(window);
    if (!record) return false;
    m_Queue.push_back(QueuedMessage{record, message, wParam, lParam, std::move(ime)});
    return true;
}

bool WindowList::Next(QueuedMessage& out) {
    std::lock_guard lock(m_Mutex);
    if (m_Queue.empty()) return false;
    // This copies the message, which adds a reference to its IME text before the message leaves
    // the queue.
    out = m_Queue.front();
    m_Queue.pop_front();
    return true;
}

void WindowList::PostQuit() {
    std::lock_guard lock(m_Mutex);
    // The flag is only ever set in this code and never cleared.
    m_QuitPosted = true;
}

bool WindowList::IsQuitPosted() {
    std::lock_guard lock(m_Mutex);
    return m_QuitPosted;
}

}  // namespace platform
