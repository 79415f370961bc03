/*
 * Starts a child program with posix_spawn and collects its exit code. Options can send its
 * standard output and error to files, run it in another folder and add environment entries. A
 * ChildProcess holds one pid at a time. HasEnded polls and Wait blocks, and both clear the pid
 * once they reap the child, so it is reaped only once. Destroying one whose child is still held
 * kills the child and waits for it.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/log.h"

extern char** environ;

namespace platform {
namespace {

int ExitCode(int status) {
    // A child ended by a signal reports 128 plus the signal number, so SIGKILL (9) gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    // The pointers point into texts, which must outlive the returned vector. The list ends with a
    // null entry, as argv and envp require.
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// This process's environment with the given NAME=VALUE entries put in.
std::vector<std::string> Environment(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& change : changes)
            replaced |= text.compare(0, change.find('=') + 1, change, 0, change.find('=') + 1) == 0;
        if (!replaced) result.push_back(text);
    }
    result.insert(result.end(), changes.begin(), changes.end());
    return result;
}

}  // namespace

ChildProcess::~ChildProcess() {
    if (m_Pid <= 0) return;
    Signal(SIGKILL);
    Wait();
}

bool ChildProcess::Start(const std::vector<std::string>& arguments, const ChildOptions& options) {
    // Refuses while a child is still held, and when there is no program to run.
    if (m_Pid > 0 || arguments.empty()) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int flags = O_WRONLY | O_CREAT | O_TRUNC;  // kept open across exec
    if (!options.out.empty())
        posix_spawn_file_actions_addopen(&actions, 1, options.out.c_str(), flags, 0644);
    if (!options.err.empty())
        posix_spawn_file_actions_addopen(&actions, 2, options.err.c_str(), flags, 0644);
    if (!options.folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
    const std::vector<std::string> environment = Environment(options.environment);
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    const int error =
        posix_spawn(&m_Pid, arguments[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        m_Pid = -1;
        KLOG_ERROR("cannot start %s: %s", arguments[0].c_str(), std::strerror(error));
        return false;
    }
    return true;
}

bool ChildProcess::HasEnded(int& code) {
    if (m_Pid <= 0) return false;
    int status = 0;
    // Returns false both while the child is still running (waitpid returns 0) and when the wait
    // fails.
    if (::waitpid(m_Pid, &status, WNOHANG) != m_Pid) return false;
    m_Pid = -1;
    code = ExitCode(status);
    return true;
}

int ChildProcess::Wait() {
    if (m_Pid <= 0) return -1;
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(m_Pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    // The pid is forgotten even when waiting fails, so the same child is never waited for twice.
    m_Pid = -1;
    return done < 0 ? -1 : ExitCode(status);
}

void ChildProcess::Signal(int signal) {
    if (m_Pid > 0) ::kill(m_Pid, signal);
}

int ChildProcess::Run(const std::vector<std::string>& arguments, const ChildOptions& options) {
    ChildProcess child;
    // Returns -1 when the program cannot start or when waiting for it fails.
    return child.Start(arguments, options) ? child.Wait() : -1;
}

}  // namespace platform
