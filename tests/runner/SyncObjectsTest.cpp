#include <gtest/gtest.h>

#include <atomic>

#include "SyncObjects.h"

namespace {

// Thread procedures keep the system's calling convention (it differs from
// the default one on 32-bit x86, so a lambda does not convert).
DWORD WINAPI WaitOnSemaphore(LPVOID p) {
    return static_cast<TpSemaphore*>(p)->Wait() ? 0 : 1;
}

struct SharedMutex {
    TpMutex mutex;
    std::atomic<bool> entered{false};
};

DWORD WINAPI EnterMutex(LPVOID p) {
    auto* s = static_cast<SharedMutex*>(p);
    TpLock lock(s->mutex);
    s->entered = true;
    return 0;
}

}  // namespace

TEST(SyncObjects, SemaphoreLetsThroughOneWaitPerPost) {
    TpCountingSemaphore sem;
    EXPECT_FALSE(sem.Wait(0));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sem.Post());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sem.Wait(0));
    EXPECT_FALSE(sem.Wait(0));

    // A waiting thread is released by the next post.
    HANDLE waiter = CreateThread(nullptr, 0, WaitOnSemaphore, &sem, 0, nullptr);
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
    SharedMutex shared;
    shared.mutex.Lock();
    HANDLE other = CreateThread(nullptr, 0, EnterMutex, &shared, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(other, 100), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_FALSE(shared.entered);
    shared.mutex.Unlock();
    EXPECT_EQ(WaitForSingleObject(other, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(shared.entered);
    CloseHandle(other);
}
