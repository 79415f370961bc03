// The korvane program's command line: its options, and the checks made before the game
// starts, so that a run never ends after minutes with "cannot write" (see
// docs/command-line.md for the exit codes and path rules).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "program/program_host.h"
#include "program/run_observer.h"

struct CommandLine {
    std::string dataFolder;
    std::string saveFolder;
    std::string inputFile;  // --input: a file, or "-" for standard input
    std::string logLevel = "warning";
    std::string playSound;
    std::vector<std::string> gameArguments;
    CProgramHost::Options host;
    CRunObserver::Options run;
};

// Exit code when another copy of the game already runs on the same folders.
constexpr int kExitAnotherCopy = 3;

// Parses the command line: an exit code when the program ends at once (help, version, a
// usage error). Every path option is made absolute against the folder the program was
// started from, since the game changes into its data folder before it runs.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& options);

// Reads the input script and checks that the data folder is there and that every asked-for
// output (save folder, screenshots) can be written. False, reported on stderr, otherwise.
bool PrepareRun(CommandLine& options);
