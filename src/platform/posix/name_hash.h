// Names of system objects (lock files, shared memory) made from names of any bytes.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform::posix_names {

// FNV-1a: stable across runs and builds, so two programs agree on it.
inline uint64_t HashName(std::string_view name) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// "korvane-<user id>-<hash>": objects of different users never meet.
inline std::string UserObjectName(std::string_view name) {
    char text[64];
    std::snprintf(text, sizeof text, "korvane-%u-%016llx", unsigned(::getuid()),
                  static_cast<unsigned long long>(HashName(name)));
    return text;
}

}  // namespace platform::posix_names
