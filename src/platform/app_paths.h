// Where the game is installed, for the patch utility. The game records its own program file
// and folder each time it starts, in a small text file in the user's data folder; a
// machine-wide record under /etc serves installations made for every user. A record is
// lines of Key=Value ("Program", the full path of the program file, and "Path", its
// folder); '#' starts a comment line.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct AppPaths {
    std::string program;  // full host path of the game's program file
    std::string folder;   // the installation folder
};

// $XDG_DATA_HOME/korvane/app-paths (see GetUserDataFolder); empty without a user data folder.
std::string UserAppPathsFile();
// /etc/korvane/app-paths.
std::string SystemAppPathsFile();

// Reads one record. False when the file cannot be read or does not hold both entries as
// absolute paths.
bool ReadAppPaths(const std::string& file, AppPaths& out);

// Writes the record, creating its folder, unless the file already says the same. False
// (with a log line) when it cannot be written or a path cannot be recorded.
bool WriteAppPaths(const std::string& file, const AppPaths& paths);

// The first of the records that can be read, taken as it is: false when none can be read
// (record then empty) or when that one lacks an entry (record names it). A later record
// is not asked then, nor when the program the record names is gone.
bool FindInstallRecord(const std::vector<std::string>& records, AppPaths& out, std::string& record);

}  // namespace platform
