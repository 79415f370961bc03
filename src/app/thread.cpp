#include "app/thread.h"

#include <system_error>

#include "app/critical_lock.h"
#include "app/thread_registry.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace {

std::atomic<int> g_nextThreadId{1};

}  // namespace

CThread::CThread() = default;

CThread::~CThread() {
    if (!m_Thread.joinable()) return;
    if (IsCurrentThread()) {
        // The thread is deleting its own object: it cannot join itself.
        m_Thread.detach();
        return;
    }
    RequestStop();
    m_Thread.join();
}

bool CThread::Start() {
    for (;;) {
        // Joining happens outside the lock, so a thread that is ending can still reach us.
        Stop();
        CCriticalLock lock(m_Lock);
        if (m_Thread.joinable()) {
            if (IsCurrentThread()) {
                KLOG_ERROR("a thread cannot restart itself");
                return false;
            }
            continue;  // another caller started a run in between: stop that one too
        }
        m_StartEvent.Reset();
        m_WakeEvent.Reset();
        m_Running = true;
        m_Priority = kPriorityNormal;
        try {
            m_Thread =
                platform::StartEngineThread([this, runnable = m_Runnable] { _Entry(runnable); });
        } catch (const std::system_error& error) {
            m_ThreadId = 0;
            m_Running = false;
            KLOG_ERROR("cannot create the thread: %s", error.what());
            return false;
        }
        m_ThreadId = g_nextThreadId.fetch_add(1);
        // Waited for outside the lock, so that the body may use this object right away.
        lock.Leave();
        m_StartEvent.Wait(CEvent::kInfinite);
        return true;
    }
}

void CThread::_Entry(const std::shared_ptr<IRunnable>& runnable) {
    m_NativeId = std::this_thread::get_id();
    CThreadRegistry::GetInstance().Add(this);
    m_StartEvent.Set();
    if (runnable)
        runnable->Run();
    else
        Run();
    RequestStop();
    // The body is over: from here on no code of this thread asks who it is.
    m_NativeId = std::thread::id();
    // Leaving the registry is the last touch of this object: the owner may delete it as
    // soon as WaitAll sees the list empty.
    CThreadRegistry::GetInstance().Remove(this);
}

void CThread::Stop() {
    std::thread thread;
    {
        CCriticalLock lock(m_Lock);
        RequestStop();
        if (!m_Thread.joinable() || IsCurrentThread()) return;
        thread = std::move(m_Thread);
        m_ThreadId = -1;
        // The thread keeps knowing itself until its body returns: a StopAll it runs while
        // we join must still see it as the caller.
    }
    thread.join();
}

void CThread::RequestStop() {
    m_Running = false;
    m_WakeEvent.Set();
}

int CThread::GetPriority() {
    CCriticalLock lock(m_Lock);
    return m_Thread.joinable() ? m_Priority : 0;
}

bool CThread::SetPriority(int priority) {
    CCriticalLock lock(m_Lock);
    if (!m_Thread.joinable()) return false;
    m_Priority = priority;
    KLOG_DEBUG("thread %d: level %d kept (no scheduling change here)", m_ThreadId, priority);
    return true;
}

int CThread::GetThreadId() {
    CCriticalLock lock(m_Lock);
    return m_ThreadId;
}

void CThread::Sleep(uint32_t milliseconds) {
    if (milliseconds == 0 || !IsCurrentThread() || !IsRunning()) return;
    m_WakeEvent.Wait(milliseconds);
}

void CThread::Wake() {
    m_WakeEvent.Set();
}

bool CThread::StartWith(std::unique_ptr<IRunnable> runnable) {
    SetRunnable(std::move(runnable));
    return Start();
}

void CThread::SetRunnable(std::unique_ptr<IRunnable> runnable) {
    CCriticalLock lock(m_Lock);
    m_Runnable = std::move(runnable);
}
