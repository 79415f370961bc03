// Starting the outside tools (fluidsynth, sox, espeak-ng, ffmpeg): always with an argument
// vector through posix_spawnp, never through a shell.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Runs the program and waits. Its standard input is fed by `feed` (called with a writer
// until it returns false) when given, else /dev/null; standard output and error are
// captured into `output` (both, at most 4 KB kept). False when it cannot start, or ends
// with a non-zero status; `output` then tells why.
using FeedFunction = std::function<bool(const std::function<bool(const void*, size_t)>& write)>;
bool RunProgram(const std::vector<std::string>& argv, std::string& output,
                const FeedFunction& feed = nullptr);
