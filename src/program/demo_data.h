// Where korvane finds the bundled demo game when no data folder is given: the generated
// data beside the program in the build tree (build/<preset>/src/korvane finds
// build/<preset>/demo/data), used only when the current folder holds no game data.
#pragma once

#include <string>

struct SDemoData {
    std::string dataFolder;  // empty when the demo data is not used
    std::string saveFolder;  // saves of the demo: beside the data, never inside the sources
};

SDemoData FindDemoData(const std::string& executable);
