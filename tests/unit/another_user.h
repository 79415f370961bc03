// A process of another local user, for tests of what such a user can do to this user's named
// objects (shared memory, lock files, the folder that holds them). Only root can start one:
// a child process drops to the unprivileged "nobody" account. Tests that need it skip
// otherwise.
#pragma once

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class CAnotherUser {
public:
    static constexpr uid_t kId = 65534;  // nobody

    // Why no such process can be started here; null when it can.
    static const char* Unavailable() {
        return ::geteuid() == 0 ? nullptr : "only root can act as a second local user";
    }

    CAnotherUser() = default;
    ~CAnotherUser() { Stop(); }
    CAnotherUser(const CAnotherUser&) = delete;
    CAnotherUser& operator=(const CAnotherUser&) = delete;

    // Runs body (true: it did what it was to do) as the other user, with no umask, and waits
    // for it. The child then stays, keeping what it opened and locked, until Stop.
    template <typename Body>
    bool Run(Body body) {
        Stop();
        int pipe[2];
        if (::pipe(pipe) != 0) return false;
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::close(pipe[0]);
            ::umask(0);
            const bool switched =
                ::setgroups(0, nullptr) == 0 && ::setgid(kId) == 0 && ::setuid(kId) == 0;
            const char done = switched && body() ? 1 : 0;
            if (::write(pipe[1], &done, 1) != 1) ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        ::close(pipe[1]);
        char done = 0;
        const bool heard = m_Pid > 0 && ::read(pipe[0], &done, 1) == 1;
        ::close(pipe[0]);
        return heard && done == 1;
    }

    void Stop() {
        if (m_Pid <= 0) return;
        ::kill(m_Pid, SIGKILL);
        ::waitpid(m_Pid, nullptr, 0);
        m_Pid = -1;
    }

private:
    pid_t m_Pid = -1;
};
