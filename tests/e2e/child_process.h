// Runs another program for a whole-program test: arguments as a vector, its own working
// folder and extra environment, standard output and error into files.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace e2e {

struct ChildOptions {
    std::string folder;                    // working folder; empty: this one
    std::vector<std::string> environment;  // NAME=VALUE, added to (or replacing in) ours
    std::string out = "/dev/null";         // standard output goes here
    std::string err = "/dev/null";         // standard error goes here
};

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGKILL);
            Wait();
        }
    }

    // False when the program could not be started.
    bool Start(const std::vector<std::string>& arguments, const ChildOptions& options = {}) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            bool replaced = false;
            for (const std::string& extra : options.environment)
                replaced |= text.rfind(extra.substr(0, extra.find('=') + 1), 0) == 0;
            if (!replaced) environment.push_back(text);
        }
        environment.insert(environment.end(), options.environment.begin(),
                           options.environment.end());
        // Everything the child needs is built before fork: after it, only system calls.
        std::vector<char*> argv = Pointers(arguments), envp = Pointers(environment);
        m_Pid = ::fork();
        if (m_Pid == 0) {
            const int out = ::open(options.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(options.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
            if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(126);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        return m_Pid > 0;
    }

    pid_t Pid() const { return m_Pid; }

    // The exit code, or 128 + the signal that ended it.
    int Wait() {
        int status = 0;
        while (::waitpid(m_Pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // True once it has ended (its exit code then in `code`).
    bool HasEnded(int& code) {
        int status = 0;
        if (::waitpid(m_Pid, &status, WNOHANG) != m_Pid) return false;
        m_Pid = -1;
        code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    void Kill(int signal = SIGKILL) { ::kill(m_Pid, signal); }

    // Runs to the end; the exit code.
    static int Run(const std::vector<std::string>& arguments, const ChildOptions& options = {}) {
        ChildProcess child;
        return child.Start(arguments, options) ? child.Wait() : -1;
    }

private:
    static std::vector<char*> Pointers(const std::vector<std::string>& texts) {
        std::vector<char*> pointers;
        for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
        pointers.push_back(nullptr);
        return pointers;
    }

    pid_t m_Pid = -1;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Polls until the condition holds or the time is up; the condition's last answer.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace e2e
