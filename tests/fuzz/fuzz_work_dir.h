// A private working folder for the fuzzers that go through the file layer: created once and
// entered, so relative resource names resolve inside it. It goes in memory (/dev/shm) when it
// can, else under /var/tmp: rewriting a file on a disk file system forces a flush, and /tmp
// is busy (the archive search looks at every folder above the working folder, and a folder
// that keeps changing is listed again on every lookup).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/file_system.h"

inline std::string& FuzzWorkDir() {
    static std::string path;
    return path;
}

// The folder is removed again when the fuzzer exits.
inline void FuzzEnterWorkDir() {
    if (!FuzzWorkDir().empty()) return;
    char memory[] = "/dev/shm/korvane-fuzz-XXXXXX";
    char disk[] = "/var/tmp/korvane-fuzz-XXXXXX";
    char* pattern = mkdtemp(memory) ? memory : disk;
    if ((pattern == disk && !mkdtemp(disk)) || chdir(pattern) != 0) std::abort();
    FuzzWorkDir() = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(FuzzWorkDir(), ignored);
    });
}

// Writes the input as a host file of the working folder (in place, no flush: speed matters
// here, not durability).
inline void FuzzWriteFile(const std::string& name, const uint8_t* data, size_t size) {
    platform::FileHandle file;
    if (!file.OpenWrite(name, true) || (size && file.Write(data, size) != int64_t(size)))
        std::abort();
}
