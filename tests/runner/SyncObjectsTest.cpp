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

namespace {

struct TimedWaits {
    TpSemaphore* sem;
    int rounds;
    std::atomic<int> taken{0};
};

DWORD WINAPI WaitBriefly(LPVOID p) {
    auto* w = static_cast<TimedWaits*>(p);
    for (int i = 0; i < w->rounds; ++i)
        if (w->sem->Wait(1)) ++w->taken;
    return 0;
}

}  // namespace

// The count lives in the process and the kernel semaphore only puts waiters
// to sleep: a wait that times out must withdraw without swallowing a post
// that raced with it, and a post must not be taken twice.
TEST(SyncObjects, TimedOutWaitsNeitherLoseNorDoublePosts) {
    TpCountingSemaphore sem;
    EXPECT_FALSE(sem.Wait(20));
    EXPECT_TRUE(sem.Post());
    EXPECT_TRUE(sem.Wait(0));
    EXPECT_FALSE(sem.Wait(0));

    // Posts racing with short waits of two threads: every post is taken
    // exactly once, by them or afterwards.
    TimedWaits waits{&sem, 300};
    HANDLE threads[2];
    for (HANDLE& t : threads) t = CreateThread(nullptr, 0, WaitBriefly, &waits, 0, nullptr);
    const int posts = 400;
    for (int i = 0; i < posts; ++i) {
        EXPECT_TRUE(sem.Post());
        if (i % 8 == 0) Sleep(1);
    }
    EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, 30000), static_cast<DWORD>(WAIT_OBJECT_0));
    for (HANDLE t : threads) CloseHandle(t);
    int left = 0;
    while (sem.Wait(0)) ++left;
    EXPECT_EQ(waits.taken + left, posts);
    EXPECT_FALSE(sem.Wait(1));
}
