#include "foundation/ZRCompactMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

// Threads that add to a plain counter under the lock lose no addition.
TEST(ZRCompactMutexTest, ExcludesOtherThreadsUnderContention)
{
    ZRCompactMutex lock;
    long counter = 0;
    constexpr int threads = 8;
    constexpr int additions = 20000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < additions; ++i) {
                std::lock_guard guard(lock);
                ++counter;
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(counter, long(threads) * additions);
}

// A thread that found the lock held sleeps until it is unlocked, and then has it;
// while it holds it, no one else gets it.
TEST(ZRCompactMutexTest, WakesAWaiterAtUnlockAndRefusesTryLockWhileHeld)
{
    ZRCompactMutex lock;
    lock.lock();
    std::atomic<bool> waiterHasLock = false;
    std::atomic<bool> release = false;
    std::thread waiter([&] {
        lock.lock();
        waiterHasLock = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        lock.unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(waiterHasLock);
    lock.unlock();
    while (!waiterHasLock)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(lock.try_lock());
    release = true;
    waiter.join();
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}
