// The program's arguments, one holder per process, reachable through a process-wide pointer.
// Construction also runs the registered start-up callbacks (once per process start);
// destruction waits for every engine thread and then runs the shut-down callbacks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Splits a command line: an argument that starts with a double quote runs to the next
// double quote followed by a blank or the end (quotes dropped, that blank skipped); any
// other argument runs to the next blank and exactly one blank is skipped, so two blanks
// in a row give an empty argument.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

class CProgramArgs {
public:
    // Arguments as the operating system handed them over (argument 0 is the program path).
    explicit CProgramArgs(std::vector<std::string> arguments);
    // A single command-line text, split by SplitCommandLine.
    explicit CProgramArgs(std::string_view commandLine);
    virtual ~CProgramArgs();
    CProgramArgs(const CProgramArgs&) = delete;
    CProgramArgs& operator=(const CProgramArgs&) = delete;

    // The holder of this process, or null outside its lifetime.
    static CProgramArgs* Get();

    int GetArgumentCount() const;
    // A copy of the argument; empty when the index is out of range.
    std::string GetArgument(int index) const;

    // Callbacks run (in order of adding) and then forgotten by the next construction
    // (start-up) or destruction (shut-down).
    using Callback = std::function<void()>;
    static void AddStartupCallback(Callback callback);
    static void AddShutdownCallback(Callback callback);

private:
    void _Publish();

    std::vector<std::string> m_Arguments;
};
