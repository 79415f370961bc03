// Objects found under names that other users could make first (shared memory in the
// system's shared folder, lock files, the folder that holds them): one rule decides whether
// one can be trusted.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

namespace platform::posix_names {

// Null when the object is of the kind wanted (a regular file, or a folder), belongs to this
// user and cannot be written by anyone else; otherwise why it is not to be used.
inline const char* UntrustedReason(const struct stat& info, bool folder = false) {
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return folder ? "not a folder" : "not a regular file";
    if (info.st_uid != ::geteuid()) return "owned by another user";
    if (info.st_mode & (S_IWGRP | S_IWOTH)) return "writable by other users";
    return nullptr;
}

}  // namespace platform::posix_names
