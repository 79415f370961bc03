// Every running engine thread, process-wide: lets the program ask them all to stop and
// wait until they have all ended.
#pragma once

#include <vector>

#include "app/critical_section.h"
#include "app/event.h"

class CThread;

class CThreadRegistry {
public:
    // Created on first use, destroyed at process exit.
    static CThreadRegistry& GetInstance();

    CThreadRegistry(const CThreadRegistry&) = delete;
    CThreadRegistry& operator=(const CThreadRegistry&) = delete;

    // Asks every registered thread to stop and waits until none is left but the caller.
    // Acts once per process: later calls return false at once.
    bool StopAll();
    // Waits until no thread is registered.
    void WaitAll();
    void Add(CThread* thread);
    void Remove(CThread* thread);
    int GetCount();

private:
    CThreadRegistry() = default;
    ~CThreadRegistry() = default;

    std::vector<CThread*> m_Threads;
    CCriticalSection m_ListLock;
    // Both are set on every change of the list; each waiter resets its own under the list
    // lock before waiting, so no change is missed.
    CEvent m_ChangedForStop{CEvent::Kind::ManualReset};
    CEvent m_ChangedForWait{CEvent::Kind::ManualReset};
    bool m_Stopping = false;
    CCriticalSection m_StoppingLock;
};
