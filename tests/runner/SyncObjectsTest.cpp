#include <gtest/gtest.h>

#include <atomic>

#include "SyncObjects.h"

TEST(SyncObjects, SemaphoreLetsThroughOneWaitPerPost) {
    TpCountingSemaphore sem;
    EXPECT_FALSE(sem.Wait(0));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sem.Post());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sem.Wait(0));
    EXPECT_FALSE(sem.Wait(0));

    // A waiting thread is released by the next post.
    HANDLE waiter = CreateThread(
        nullptr, 0, [](LPVOID p) -> DWORD { return static_cast<TpSemaphore*>(p)->Wait() ? 0 : 1; }, &sem, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(waiter, 100), static_cast<DWORD>(WAIT_TIMEOUT));
    sem.Post();
    EXPECT_EQ(WaitForSingleObject(waiter, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(waiter);
}

TEST(SyncObjects, PostBeyondTheMaximumIsLost) {
    static_assert(TpCountingSemaphore::MaxCount == 99999);
    TpSemaphore sem(3);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sem.Post());
    EXPECT_FALSE(sem.Post());
    int taken = 0;
    while (sem.Wait(0)) ++taken;
    EXPECT_EQ(taken, 3);
}

TEST(SyncObjects, MutexExcludesOtherThreads) {
    struct Shared {
        TpMutex mutex;
        std::atomic<bool> entered{false};
    } shared;
    shared.mutex.Lock();
    HANDLE other = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* s = static_cast<Shared*>(p);
            TpLock lock(s->mutex);
            s->entered = true;
            return 0;
        },
        &shared, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(other, 100), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_FALSE(shared.entered);
    shared.mutex.Unlock();
    EXPECT_EQ(WaitForSingleObject(other, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(shared.entered);
    CloseHandle(other);
}
