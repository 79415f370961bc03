// Scoped hold of a lock. The scope may give the lock up (Leave) while it waits and take it
// back (Enter); the destructor releases exactly the holds this object still has.
#pragma once

#include "app/critical_section.h"

class CCriticalLock {
public:
    // Enters the lock at once unless it is null.
    explicit CCriticalLock(ILock* lock);
    explicit CCriticalLock(ILock& lock) : CCriticalLock(&lock) {}
    CCriticalLock(const CCriticalLock&) = delete;
    CCriticalLock& operator=(const CCriticalLock&) = delete;
    ~CCriticalLock();

    void Enter();
    void Leave();

private:
    ILock* m_Lock;
    int m_Count = 0;
};
