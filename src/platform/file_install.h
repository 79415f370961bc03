// Puts a new version of a program file in place of the installed one, so that at every
// moment the installed name holds either the whole old file or the whole new one:
//   1. the replacement is opened and checked before anything in the installation is
//      touched: reached without following a symbolic link, without waiting on a FIFO, it
//      must be a non-empty regular file that is a program of this machine;
//   2. the installed program must be a regular file or absent (it is then created, mode
//      0755); a symbolic link or anything else in its place is refused;
//   3. the replacement is copied into "<name>.new" in the installation folder, given the
//      installed file's permission bits (so it stays executable, or read-only), and flushed;
//   4. the old file is kept as "<name>.old" (a second link to it, or a copy);
//   5. "<name>.new" is renamed over the program (atomic) and the folder flushed;
//   6. the backup is removed.
// Everything inside the installation folder is done from the folder opened once, so a link
// that appears meanwhile is replaced as a name, never written through. A run stopped
// anywhere leaves the old program in place (or the complete new one after step 5);
// leftovers of a stopped run are replaced by the next one.
#pragma once

#include <string>

namespace platform {

enum class InstallResult {
    Installed,
    SourceRefused,  // the replacement is missing, a link, not a regular file, empty,
                    // unreadable or not a program of this machine
    TargetFailed,   // the installation could not be written, or holds something else than a
                    // regular file under the program's name; it is unchanged
};

struct InstallOutcome {
    InstallResult result = InstallResult::Installed;
    std::string file;    // the file the failure concerns
    std::string reason;  // what went wrong, for a diagnostic line
};

// source: a path from the current folder, none of whose names may be a symbolic link.
// folder: the installation folder (links in its own path are followed); name: the program's
// file name in it.
InstallOutcome InstallProgram(const std::string& source, const std::string& folder,
                              const std::string& name);

}  // namespace platform
