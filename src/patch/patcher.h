// Mendrel's one procedure: find the installed game, make sure it is not running, and put
// the replacement program that ships with the utility in place of the installed one.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CPatchMessages;

class CPatcher {
public:
    // Exit codes: 0 only when the game was patched.
    enum ExitCode {
        kPatched = 0,
        kGameNotFound = 1,
        kGameRunning = 2,
        kReplacementUnreadable = 3,
        kCopyFailed = 4,
    };

    // The game's program file inside its installation folder.
    static constexpr const char* kProgramName = "korvane";

    struct Options {
        std::string installFolder;         // given on the command line: wins over the records
        std::vector<std::string> records;  // install records; the first that can be read counts
        std::string replacement;           // the new program file
    };

    CPatcher(Options options, CPatchMessages& messages)
        : m_Options(std::move(options)), m_Messages(messages) {}

    // Runs the whole procedure, messages included; returns the exit code.
    int Run();

private:
    // The installation folder (links in its path resolved where it exists); false when no
    // installation is found.
    bool _FindGame(std::string& folder);
    bool _ReadRecords(std::string& folder);
    int _Replace(const std::string& folder);

    Options m_Options;
    CPatchMessages& m_Messages;
};
