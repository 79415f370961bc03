/*
 * Wraps a shared clock event behind a lock. Each operation copies the shared pointer under the
 * lock and then works on the copy outside it, so a CloseHandle or Create on one thread does not
 * free an event that another thread is still using.
 */
#include "app/event.h"

#include "app/critical_lock.h"

CEvent::CEvent(Kind kind) : m_Kind(kind) {
    Create();
}

CEvent::~CEvent() = default;

bool CEvent::Create() {
    // The new event is built before the lock is taken; the old one is freed only when its last
    // user drops it.
    auto handle = std::make_shared<platform::ClockEvent>(m_Kind == Kind::ManualReset);
    CCriticalLock lock(m_Lock);
    m_Handle = std::move(handle);
    return true;
}

void CEvent::CloseHandle() {
    CCriticalLock lock(m_Lock);
    m_Handle.reset();
}

std::shared_ptr<platform::ClockEvent> CEvent::GetHandle() {
    CCriticalLock lock(m_Lock);
    return m_Handle;
}

void CEvent::Set() {
    if (auto handle = GetHandle()) handle->Set();
}

void CEvent::Reset() {
    if (auto handle = GetHandle()) handle->Reset();
}

bool CEvent::IsSet() {
    auto handle = GetHandle();
    return handle && handle->IsSet();
}

uint32_t CEvent::Wait(uint32_t milliseconds) {
    // The wait runs outside the lock: a Set from another thread must get through.
    auto handle = GetHandle();
    if (!handle) return kWaitFailed;
    return handle->Wait(milliseconds) ? kWaitSignaled : kWaitTimeout;
}
