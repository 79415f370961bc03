// The folder that holds the lock files of named mutexes. Only this user may write it, so no
// other user can make a name look taken or hand over lock files of their own.
#pragma once

#include <string>

namespace platform::posix_names {

// $XDG_RUNTIME_DIR when it is a folder of this user that nobody else can write; otherwise
// "korvane-<user id>" in the temporary folder ($TMPDIR when absolute, else /tmp), made with
// mode 0700 and checked in the same way. Empty when neither can be had (logged once).
std::string LockFolder();

}  // namespace platform::posix_names
