// An engine thread: started through the clock's thread start so that the virtual clock
// counts it, registered in CThreadRegistry while it runs, and stoppable: RequestStop clears
// the running flag and cuts the thread's own Sleep short, and so does Wake.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "app/critical_section.h"
#include "app/event.h"

// A thread body that can be handed to a CThread instead of deriving from it.
class IRunnable {
public:
    virtual void Run() = 0;
    virtual ~IRunnable() = default;
};

class CThread {
public:
    // Scheduling levels as the engine names them. POSIX gives an ordinary process no way to
    // raise a thread's priority, so the level is only kept and reported.
    static constexpr int kPriorityLowest = -2;
    static constexpr int kPriorityBelowNormal = -1;
    static constexpr int kPriorityNormal = 0;
    static constexpr int kPriorityAboveNormal = 1;
    static constexpr int kPriorityHighest = 2;

    CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;
    // Owners stop the thread first; a thread still running is stopped and joined here so
    // that it never outlives its object (a kind that overrides Run must stop it in its own
    // destructor, while its members still exist).
    virtual ~CThread();

    // The thread body when no runnable is set; empty here.
    virtual void Run() {}

    // Joins any previous run, then starts a new one and returns once it is registered.
    bool Start();
    // Requests the stop and, unless called from the thread itself, joins it.
    void Stop();
    // Clears the running flag and wakes the thread's Sleep.
    void RequestStop();
    bool IsRunning() const { return m_Running.load(); }
    int GetPriority();
    bool SetPriority(int priority);
    // A process-wide number: -1 before a start and after Stop, 0 after a failed start.
    int GetThreadId();
    // On the thread itself: waits up to the time (kInfinite: until woken), ending at once on
    // RequestStop or Wake. From any other thread, or with 0, it does nothing.
    void Sleep(uint32_t milliseconds);
    // Ends the thread's current Sleep, or its next one when it is not sleeping, so that a
    // body sleeping until its next piece of work can be told of new work at once.
    void Wake();
    bool StartWith(std::unique_ptr<IRunnable> runnable);
    void SetRunnable(std::unique_ptr<IRunnable> runnable);

    // True on this object's thread while its body runs.
    bool IsCurrentThread() const { return m_NativeId.load() == std::this_thread::get_id(); }

private:
    void _Entry(const std::shared_ptr<IRunnable>& runnable);

    std::thread m_Thread;
    int m_ThreadId = -1;
    std::atomic<bool> m_Running{false};
    CEvent m_StartEvent;
    CEvent m_WakeEvent;  // set by RequestStop and Wake
    // Shared with the running thread, so replacing it mid-run never deletes a running body.
    std::shared_ptr<IRunnable> m_Runnable;
    int m_Priority = kPriorityNormal;
    std::atomic<std::thread::id> m_NativeId{};
    CCriticalSection m_Lock;
};
