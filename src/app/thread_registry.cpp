/*
 * Keeps a locked list of running CThread pointers that threads add and remove themselves. Each
 * change sets two manual-reset events, so StopAll and WaitAll can wait on their own event and
 * recheck the list after every change.
 */
#include "app/thread_registry.h"

#include <algorithm>

#include "app/critical_lock.h"
#include "app/thread.h"

CThreadRegistry& CThreadRegistry::GetInstance() {
    // A function-local static is built once, thread-safely, on first call.
    static CThreadRegistry registry;
    return registry;
}

void CThreadRegistry::Add(CThread* thread) {
    CCriticalLock lock(m_ListLock);
    m_Threads.push_back(thread);
    m_ChangedForStop.Set();
    m_ChangedForWait.Set();
}

void CThreadRegistry::Remove(CThread* thread) {
    CCriticalLock lock(m_ListLock);
    std::erase(m_Threads, thread);
    m_ChangedForStop.Set();
    m_ChangedForWait.Set();
}

int CThreadRegistry::GetCount() {
    CCriticalLock lock(m_ListLock);
    return int(m_Threads.size());
}

void CThreadRegistry::WaitAll() {
    CCriticalLock lock(m_ListLock);
    while (!m_Threads.empty()) {
        m_ChangedForWait.Reset();
        // The lock is left while waiting, because Add and Remove need it to make the change being
        // waited for.
        lock.Leave();
        m_ChangedForWait.Wait(CEvent::kInfinite);
        lock.Enter();
    }
}

bool CThreadRegistry::StopAll() {
    {
        CCriticalLock lock(m_StoppingLock);
        if (m_Stopping) return false;
        m_Stopping = true;
    }
    CCriticalLock lock(m_ListLock);
    for (;;) {
        if (m_Threads.empty()) break;
        // A StopAll run on a registered thread would otherwise wait forever for itself to leave.
        if (m_Threads.size() == 1 && m_Threads.front()->IsCurrentThread()) break;
        // The request is repeated on every pass, so threads registered since the last pass are
        // asked too.
        for (CThread* thread : m_Threads) thread->RequestStop();
        m_ChangedForStop.Reset();
        lock.Leave();
        m_ChangedForStop.Wait(CEvent::kInfinite);
        lock.Enter();
    }
    return true;
}
