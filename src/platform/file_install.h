// Puts a new version of a program file in place of the installed one, so that at every
// moment the installed name holds either the whole old file or the whole new one:
//   1. the replacement is opened and checked (a non-empty regular file) before anything
//      in the installation is touched;
//   2. it is copied into "<target>.new" in the target's folder, given the installed
//      file's permission bits (so it stays executable, or read-only), and flushed to disk;
//   3. the old file is kept as "<target>.old" (a second link to it, or a copy);
//   4. "<target>.new" is renamed over the target (atomic) and the folder flushed;
//   5. the backup is removed.
// A run stopped anywhere leaves the old program in place (or the complete new one after
// step 4); leftovers of a stopped run are replaced by the next one.
#pragma once

#include <string>

namespace platform {

enum class InstallResult {
    Installed,
    SourceUnreadable,  // the replacement is missing, not a regular file, empty or unreadable
    TargetFailed,      // the installation could not be written; it is unchanged
};

struct InstallOutcome {
    InstallResult result = InstallResult::Installed;
    std::string file;    // the file the failure concerns
    std::string reason;  // what went wrong, for a diagnostic line
};

InstallOutcome InstallFile(const std::string& source, const std::string& target);

}  // namespace platform
