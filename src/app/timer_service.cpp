#include "app/timer_service.h"

#include <algorithm>

#include "app/critical_lock.h"
#include "platform/clock.h"

namespace {

// A timer that fired is looked at again after at least this long (an interval of 0 fires
// once a millisecond, not in a spin).
constexpr uint32_t kMinPass = 1;
constexpr uint32_t kFirstReservedId = 4294967294u;  // this and the next id are never handed out

}  // namespace

CTimerService::~CTimerService() {
    Stop();
}

void CTimerService::_SetLastTimerId(uint32_t id) {
    CCriticalLock lock(m_Lock);
    m_LastId = id;
}

bool CTimerService::_IsIdInUse(uint32_t id) const {
    return std::any_of(m_Entries.begin(), m_Entries.end(),
                       [id](const Entry& entry) { return entry.alive && entry.id == id; });
}

uint32_t CTimerService::AddTimer(Callback callback, uint32_t firstDelay, uint32_t interval,
                                 uint32_t limit) {
    if (!callback) return 0;
    CCriticalLock lock(m_Lock);
    // After a wrap-around an id may still belong to a live timer: skip those, so that a
    // KillTimer never hits two timers.
    do {
        ++m_LastId;
        if (m_LastId >= kFirstReservedId) m_LastId = 1;
    } while (_IsIdInUse(m_LastId));
    Entry entry;
    entry.id = m_LastId;
    entry.callback = std::make_shared<const Callback>(std::move(callback));
    entry.firstDelay = firstDelay;
    entry.interval = interval;
    entry.limit = limit;
    entry.lastTime = platform::GetClock().Now();
    m_Entries.push_back(std::move(entry));
    // The thread may be sleeping until a later timer, or with none at all.
    Wake();
    return m_LastId;
}

void CTimerService::KillTimer(uint32_t id) {
    CCriticalLock lock(m_Lock);
    for (Entry& entry : m_Entries) {
        if (entry.id == id) entry.alive = false;
    }
}

void CTimerService::KillAllTimers() {
    CCriticalLock lock(m_Lock);
    for (Entry& entry : m_Entries) entry.alive = false;
}

void CTimerService::PauseTimer(uint32_t id) {
    CCriticalLock lock(m_Lock);
    for (Entry& entry : m_Entries) {
        if (entry.id == id && !entry.paused) {
            entry.paused = true;
            entry.pauseStart = platform::GetClock().Now();
            return;
        }
    }
}

void CTimerService::ResumeTimer(uint32_t id) {
    CCriticalLock lock(m_Lock);
    const uint32_t now = platform::GetClock().Now();
    for (Entry& entry : m_Entries) {
        if (entry.id == id && entry.paused) {
            entry.paused = false;
            entry.lastTime += now - entry.pauseStart;
        }
    }
    Wake();
}

void CTimerService::_RemoveKilled() {
    std::erase_if(m_Entries, [](const Entry& entry) { return !entry.alive; });
}

uint32_t CTimerService::_FireDueTimers() {
    uint32_t wait = platform::kInfinite;
    CCriticalLock lock(m_Lock);
    _RemoveKilled();
    // By index: a callback may add timers, which can move the entries.
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        if (!m_Entries[i].alive || m_Entries[i].paused) continue;
        const uint32_t now = platform::GetClock().Now();
        const uint32_t due =
            m_Entries[i].count == 0 ? m_Entries[i].firstDelay : m_Entries[i].interval;
        const uint32_t since = now - m_Entries[i].lastTime;
        if (since >= due) {
            m_Entries[i].lastTime = now;
            std::shared_ptr<const Callback> callback = m_Entries[i].callback;
            (*callback)();
            Entry& entry = m_Entries[i];
            ++entry.count;
            if (entry.limit != 0 && entry.count == entry.limit) KillTimer(entry.id);
            if (entry.alive) wait = std::min(wait, std::max(entry.interval, kMinPass));
        } else {
            wait = std::min(wait, due - since);
        }
    }
    _RemoveKilled();
    return wait;
}

void CTimerService::Run() {
    while (IsRunning()) Sleep(_FireDueTimers());
}
