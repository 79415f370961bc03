// Where korvane finds the bundled demo game when no data folder is given, used only when
// the current folder holds no game data:
// - in the build tree, the generated data beside the program (build/<preset>/src/korvane
//   finds build/<preset>/demo/data), saving beside it in build/<preset>/demo/save;
// - installed, the data under the installation's share folder (/usr/bin/korvane finds
//   /usr/share/korvane/data), saving in the user's data folder, since the installation is
//   read-only for players and must never be written by a game run as root either.
#pragma once

#include <string>

struct SDemoData {
    std::string dataFolder;  // empty when the demo data is not used
    std::string saveFolder;
};

// installedData: the installed demo data relative to the program's folder
// (for example "../share/korvane/data").
SDemoData FindDemoData(const std::string& executable, const std::string& installedData,
                       const std::string& userDataFolder);
