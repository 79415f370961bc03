#include "app/critical_section.h"

#include "platform/log.h"

bool CCriticalSection::_IsHeldByCaller() const {
    return m_Owner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void CCriticalSection::Enter() {
    m_Mutex.lock();
    m_Owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    m_Count.fetch_add(1, std::memory_order_relaxed);
}

void CCriticalSection::Leave() {
    // Only the holder may leave: unlocking a mutex the caller does not own is undefined,
    // so a stray Leave changes nothing.
    if (!_IsHeldByCaller() || m_Count.load(std::memory_order_relaxed) <= 0) {
        KLOG_WARN("EnterされていないのにLeaveされようとしました");
        return;
    }
    if (m_Count.fetch_sub(1, std::memory_order_relaxed) == 1)
        m_Owner.store(std::thread::id(), std::memory_order_relaxed);
    m_Mutex.unlock();
}

void CCriticalSection::LeaveAll() {
    for (int count = GetCount(); count > 0 && _IsHeldByCaller(); --count) Leave();
}

CCriticalSection::~CCriticalSection() {
    LeaveAll();
}
