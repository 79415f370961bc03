// The running program's own file, as a full path (UTF-8).
#pragma once

#include <string>

namespace platform {

// argv0 is used when the system cannot tell.
std::string ExecutablePath(const char* argv0);

}  // namespace platform
