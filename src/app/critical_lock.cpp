/*
 * Counts this scope's own holds of an ILock so that the destructor releases exactly those, and
 * turns a Leave without a matching Enter into a logged no-op.
 */
#include "app/critical_lock.h"

#include "platform/log.h"

CCriticalLock::CCriticalLock(ILock* lock) : m_Lock(lock) {
    if (m_Lock) Enter();
}

CCriticalLock::~CCriticalLock() {
    while (m_Count > 0) Leave();
}

void CCriticalLock::Enter() {
    if (!m_Lock) return;
    m_Lock->Enter();
    ++m_Count;
}

void CCriticalLock::Leave() {
    if (!m_Lock) return;
    if (m_Count <= 0) {
        m_Count = 0;
        KLOG_WARN("EnterされていないのにLeaveされようとしました");
        return;
    }
    --m_Count;
    m_Lock->Leave();
}
