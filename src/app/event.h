// An event object over the clock's events, so that every timed wait runs on the process
// clock (real or virtual). Auto-reset unless made as the manual-reset kind that threads use
// for their stop request.
#pragma once

#include <cstdint>
#include <memory>

#include "app/critical_section.h"
#include "platform/clock.h"

class CEvent {
public:
    enum class Kind { AutoReset, ManualReset };

    // Results of Wait, with the values a wait on a kernel object reports.
    static constexpr uint32_t kWaitSignaled = 0x00000000u;
    static constexpr uint32_t kWaitTimeout = 0x00000102u;
    static constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;  // the event was closed
    static constexpr uint32_t kInfinite = platform::kInfinite;

    // Created at once, not signalled.
    explicit CEvent(Kind kind = Kind::AutoReset);
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;
    ~CEvent();

    void Set();
    void Reset();
    // kWaitSignaled, kWaitTimeout, or kWaitFailed without an event. An auto-reset event is
    // reset by the wait that sees it set.
    uint32_t Wait(uint32_t milliseconds);
    bool IsSet();
    // The underlying event (null once closed); shared so that a wait in progress keeps it.
    std::shared_ptr<platform::ClockEvent> GetHandle();
    // Replaces the event with a new, non-signalled one of the same kind.
    bool Create();
    // Drops the event; later operations are ignored until Create.
    void CloseHandle();

    Kind GetKind() const { return m_Kind; }

private:
    const Kind m_Kind;
    std::shared_ptr<platform::ClockEvent> m_Handle;
    CCriticalSection m_Lock;
};
