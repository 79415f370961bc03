/*
 * Turns SIGTERM, SIGHUP and SIGINT into a flag that IsEndRequested reads, so the program can end
 * at a point of its choosing.
 */
#include "platform/end_signals.h"

#include <signal.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> g_EndRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnEndSignal(int) {
    g_EndRequested.store(true, std::memory_order_relaxed);
}

}  // namespace

void InstallEndSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND restores the default action after the first signal, so a second one ends the
    // process at once. SA_RESTART resumes system calls the signal interrupted.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}

bool IsEndRequested() {
    return g_EndRequested.load(std::memory_order_relaxed);
}

}  // namespace platform
