// Whether a file is a program this machine runs: an ELF executable (fixed or position-
// independent) of the same word size, byte order and processor as this very program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Bytes of a file's start that the check needs (a 64-bit ELF header).
constexpr size_t kExecutableHeadSize = 64;

// head: the first bytes of the file (fewer when the file is shorter). False, with the reason
// in *why, when they are not the start of a program of this machine.
bool IsNativeExecutable(const uint8_t* head, size_t size, std::string* why = nullptr);

}  // namespace platform
