// WindowList: a host's windows and their message queue. Messages may be posted from any
// thread; everything else happens on the window thread. One lock guards both lists.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/host_input.h"
#include "platform/host_window.h"

namespace platform {

struct QueuedMessage {
    HostWindow* window = nullptr;
    uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::shared_ptr<const ImeText> ime;  // IME messages only
};

class WindowList {
public:
    HostWindow* Add(std::unique_ptr<HostWindow> window);
    // The record of a live window, or null.
    HostWindow* Find(WindowHandle window);
    // Takes a window out, with the messages queued for it; null when it is gone already.
    std::unique_ptr<HostWindow> Remove(HostWindow* window);
    // Frees every window and drops every message (the host is going away).
    void Clear();
    // The live windows, oldest first.
    std::vector<HostWindow*> All();

    // Queues a message; false when the window is not live.
    bool Post(WindowHandle window, uint32_t message, WPARAM wParam, LPARAM lParam,
              std::shared_ptr<const ImeText> ime = nullptr);
    // Takes the oldest queued message; false when none is queued.
    bool Next(QueuedMessage& out);

    void PostQuit();
    bool IsQuitPosted();

private:
    HostWindow* _FindLocked(WindowHandle window) const;

    std::mutex m_Mutex;
    std::vector<std::unique_ptr<HostWindow>> m_Windows;
    std::deque<QueuedMessage> m_Queue;
    bool m_QuitPosted = false;
};

}  // namespace platform
