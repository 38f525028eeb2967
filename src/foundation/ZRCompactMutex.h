#pragma once

#include <atomic>
#include <cstdint>

// A mutual-exclusion lock in four bytes (std::mutex takes forty), for objects that
// exist by the hundred thousand and are rarely locked by more than one thread at a
// time. An uncontended lock and unlock are one atomic operation each; a waiting
// thread sleeps in the kernel (std::atomic::wait) rather than spinning. Meets
// Lockable, so std::lock_guard and std::unique_lock take it.
class ZRCompactMutex {
public:
    ZRCompactMutex() = default;
    ZRCompactMutex(const ZRCompactMutex&) = delete;
    ZRCompactMutex& operator=(const ZRCompactMutex&) = delete;

    void lock()
    {
        std::uint32_t expected = Unlocked;
        if (m_state.compare_exchange_strong(expected, Locked, std::memory_order_acquire))
            return;
        // Contended: mark the lock as having sleepers, and sleep until it is free.
        while (m_state.exchange(LockedWithWaiters, std::memory_order_acquire) != Unlocked)
            m_state.wait(LockedWithWaiters, std::memory_order_relaxed);
    }

    bool try_lock()
    {
        std::uint32_t expected = Unlocked;
        return m_state.compare_exchange_strong(expected, Locked, std::memory_order_acquire);
    }

    void unlock()
    {
        if (m_state.exchange(Unlocked, std::memory_order_release) == LockedWithWaiters)
            m_state.notify_one();
    }

private:
    enum : std::uint32_t { Unlocked = 0, Locked = 1, LockedWithWaiters = 2 };
    std::atomic<std::uint32_t> m_state { Unlocked };
};
