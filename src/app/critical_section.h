// Locks of the engine: the lock interface, the counting re-entrant critical section and
// nothing else. Every object shared between threads guards itself with one of these.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>

// Something that can be entered and left; CCriticalLock holds one of these.
class ILock {
public:
    virtual void Enter() = 0;
    virtual void Leave() = 0;
    virtual ~ILock() = default;
};

// A re-entrant lock that counts its holds. An unbalanced Leave, or a Leave from a thread
// that does not hold the lock, is logged and ignored instead of corrupting the lock.
class CCriticalSection : public ILock {
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Enter() override;
    void Leave() override;
    // Releases the calling thread's holds.
    ~CCriticalSection() override;
    // Leaves as many times as the count says (the caller must be the holder).
    void LeaveAll();
    // Number of holds of the thread that holds the lock (0 when free).
    int GetCount() const { return m_Count.load(std::memory_order_relaxed); }

private:
    bool _IsHeldByCaller() const;

    std::recursive_mutex m_Mutex;
    std::atomic<std::thread::id> m_Owner{};
    std::atomic<int> m_Count{0};
};
