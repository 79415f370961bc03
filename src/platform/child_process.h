// Another program started by this one (the script tool starts the game; tests start the
// programs they check): arguments as a vector, never through a shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

struct ChildOptions {
    std::string folder;                    // working folder; empty: this process's
    std::vector<std::string> environment;  // NAME=VALUE set for the child (NAME= empties it)
    std::string out;                       // standard output into this file; empty: inherited
    std::string err;                       // standard error into this file; empty: inherited
};

class ChildProcess {
public:
    ChildProcess() = default;
    // A child still running is killed and reaped.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // arguments[0] is the program file (a path; PATH is not searched). False (with a log
    // line) when it cannot be started.
    bool Start(const std::vector<std::string>& arguments, const ChildOptions& options = {});
    bool IsRunning() const { return m_Pid > 0; }
    pid_t GetPid() const { return m_Pid; }

    // True once the child has ended; its exit code (128 + signal when a signal ended it)
    // goes to `code`. Does not wait.
    bool HasEnded(int& code);
    // Waits for the end; the exit code as above (-1 when nothing runs).
    int Wait();
    void Signal(int signal);

    // Starts, waits; the exit code, or -1 when it could not start.
    static int Run(const std::vector<std::string>& arguments, const ChildOptions& options = {});

private:
    pid_t m_Pid = -1;
};

}  // namespace platform
