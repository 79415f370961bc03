// Whether a program file is being run by any process of this machine that we may inspect.
#pragma once

#include <string>

namespace platform {

// True when a process runs the program at `path` (compared after resolving links). A copy
// started with other arguments or other folders counts too, whatever lock it holds.
bool IsProgramRunning(const std::string& path);

}  // namespace platform
