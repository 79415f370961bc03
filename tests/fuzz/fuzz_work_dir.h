// A private working folder for the fuzzers that go through the file layer: created once and
// entered, so relative resource names resolve inside it. It goes under /var/tmp, which is
// quieter than /tmp: the archive search looks at every folder above the working folder, and
// a folder that keeps changing must be listed again on every lookup.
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
    char pattern[] = "/var/tmp/korvane-fuzz-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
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
    if (!file.OpenWrite(name, true) || (size && file.Write(data, size) != int64_t(size))) std::abort();
}
