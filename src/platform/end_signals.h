// The system asking the program to end (SIGTERM at logout or shutdown, SIGHUP when the
// terminal goes, SIGINT from Ctrl+C). The host turns such a request into a close of the
// window without the quit confirmation, so the game ends as at a normal exit and saves.
#pragma once

namespace platform {

// Catches the three signals from now on. A second signal of a kind ends the program at
// once, the usual way, in case the first could not end it. SIGXFSZ is ignored as well: a
// write past the file size limit then fails (EFBIG) like a full disk, and the program says so
// and cleans up, instead of ending on the spot.
void InstallEndSignalHandlers();

// Whether one of them has arrived since the handlers were installed.
bool IsEndRequested();

}  // namespace platform
