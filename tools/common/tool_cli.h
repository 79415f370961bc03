// What every Korvane command line does alike (see docs/command-line.md):
//   - errors are one line on stderr, "PROGRAM: FILE: reason", with the system's reason;
//   - exit 0 on success, 1 when something could not be done, 2 for a usage error;
//   - --help, --version, "PROGRAM help SUB" and "PROGRAM SUB --help";
//   - a mistyped subcommand is named as an "unknown subcommand".
// The tools mute the engine's own diagnostic log: a tool reports in its own words.
// The korvane program uses this too (and keeps its log).
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tool {

enum ExitCode : int { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

// Names the program in every message and sets up --help and --version. Call first, before
// options and subcommands are added. The engine's diagnostic log is muted unless kept (the
// game program keeps its log).
void Configure(CLI::App& app, const std::string& programName, bool keepEngineLog = false);
const std::string& ProgramName();

// Parses the command line. An exit code when the program should end now (help or version
// printed: 0; usage error reported: 2), nothing when it should go on.
std::optional<int> Parse(CLI::App& app, int argc, char** argv);

// "PROGRAM: FILE: reason" (or "PROGRAM: reason" for an empty file) on stderr; kExitFailure.
// Control characters in FILE are quoted (QuoteControls).
int Error(const std::string& file, const std::string& reason);
// The same with the system's reason for errno value `error`.
int SystemError(const std::string& file, int error);
// Error() for functions that answer bool: always false.
bool Fail(const std::string& file, const std::string& reason);
// A usage error: "PROGRAM: reason" on stderr; kExitUsage.
int UsageError(const std::string& reason);

// UTF-8 text with its control characters quoted ("\n", "\033", "\u009b"), so that a name
// read from a disk or an archive can neither fake a line of output nor send an escape
// sequence to the terminal.
std::string QuoteControls(std::string_view utf8);

}  // namespace tool
