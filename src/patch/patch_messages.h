// What Mendrel says to the player: four fixed messages, each shown in a message box with
// only an OK button when there is a display, and always written to standard error (the
// only place a run without a display can show them).
#pragma once

#include <string>

enum class PatchMessage { Start, Copied, CopyFailed, GameNotFound };

class CPatchMessages {
public:
    // window: show boxes on the desktop as well.
    explicit CPatchMessages(bool window) : m_Window(window) {}

    // Shows the message and returns once it has been acknowledged.
    void Show(PatchMessage message);
    // One diagnostic line on standard error: "mendrel: FILE: reason".
    void Explain(const std::string& file, const std::string& reason);

    // True when a desktop session is reachable (X11 or Wayland).
    static bool HasDisplay();

private:
    bool m_Window;
};
