#include "platform/posix/view_watch.h"

#include <signal.h>
#include <sys/mman.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>

namespace platform::posix_views {
namespace {

// The signal handler reads this table at any moment, so it is a fixed array of atomics.
struct Watched {
    std::atomic<bool> taken{false};
    std::atomic<uintptr_t> start{0};  // 0: not watching
    std::atomic<size_t> size{0};
    std::atomic<bool> cut{false};
};
static_assert(std::atomic<uintptr_t>::is_always_lock_free);
static_assert(std::atomic<size_t>::is_always_lock_free);

constexpr int kWatches = 64;
Watched g_Watched[kWatches];
struct sigaction g_Previous {};
std::once_flag g_Installed;

// A bus error that is not ours goes where it went before the handler was installed.
void PassOn(int signal, siginfo_t* info, void* context) {
    if ((g_Previous.sa_flags & SA_SIGINFO) && g_Previous.sa_sigaction) {
        g_Previous.sa_sigaction(signal, info, context);
    } else if (g_Previous.sa_handler != SIG_DFL && g_Previous.sa_handler != SIG_IGN) {
        g_Previous.sa_handler(signal);
    } else if (g_Previous.sa_handler == SIG_IGN && info->si_code <= 0) {
        // Sent by another process and ignored, as before.
    } else {
        // The default action: a fault happens again on return and ends the program; a
        // signal sent by another process is raised again.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        ::sigaction(signal, &fallback, nullptr);
        if (info->si_code <= 0) ::raise(signal);
    }
}

void OnBusError(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const uintptr_t address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Watched& watched : g_Watched) {
        const uintptr_t start = watched.start.load();
        if (info->si_code <= 0 || start == 0 || address - start >= watched.size.load()) continue;
        // Anonymous private pages over the whole view: the object is no longer behind it.
        if (::mmap(reinterpret_cast<void*>(start), watched.size.load(), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
            break;
        watched.cut.store(true);
        errno = savedErrno;
        return;
    }
    errno = savedErrno;
    PassOn(signal, info, context);
}

void InstallHandler() {
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &g_Previous);
}

}  // namespace

int Watch(void* view, size_t size) {
    std::call_once(g_Installed, InstallHandler);
    for (int i = 0; i < kWatches; ++i) {
        bool free = false;
        if (!g_Watched[i].taken.compare_exchange_strong(free, true)) continue;
        g_Watched[i].cut.store(false);
        g_Watched[i].size.store(size);
        g_Watched[i].start.store(reinterpret_cast<uintptr_t>(view));
        return i;
    }
    return -1;
}

bool WasCut(int watch) {
    return watch >= 0 && watch < kWatches && g_Watched[watch].cut.load();
}

void Unwatch(int watch) {
    if (watch < 0 || watch >= kWatches) return;
    g_Watched[watch].start.store(0);
    g_Watched[watch].taken.store(false);
}

}  // namespace platform::posix_views
