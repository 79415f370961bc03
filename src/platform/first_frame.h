// Start-up time as the player sees it: the first time a frame of the game reaches the
// screen, the log (info) says how long after the process started and how much CPU it took.
#pragma once

namespace platform {

// Logs once per process; later calls do nothing.
void NoteFirstFrameOnScreen();

}  // namespace platform
