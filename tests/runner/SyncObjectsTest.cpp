#include <gtest/gtest.h>

#include <atomic>

#include "PreciseClock.h"
#include "SyncObjects.h"

namespace {

// Thread procedures keep the system's calling convention (it differs from
// the default one on 32-bit x86, so a lambda does not convert).
DWORD WINAPI WaitOnSemaphore(LPVOID p) {
    return static_cast<TpSemaphore*>(p)->Wait() ? 0 : 1;
}

// Takes Count wake-ups, one at a time, each within a bounded wait.
struct Taker {
    TpSemaphore* Sem;
    int Count;
    std::atomic<int> Taken{0};
};

DWORD WINAPI TakeWakeUps(LPVOID p) {
    auto* t = static_cast<Taker*>(p);
    while (t->Taken < t->Count && t->Sem->Wait(5000)) ++t->Taken;
    return 0;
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

// Takes the lock and ends without giving it back.
DWORD WINAPI LockAndEnd(LPVOID p) {
    static_cast<TpMutex*>(p)->Lock();
    return 0;
}

DWORD WINAPI LockAndUnlock(LPVOID p) {
    auto* m = static_cast<TpMutex*>(p);
    m->Lock();
    m->Unlock();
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

TEST(SyncObjects, SemaphoreWaitRunsOutAfterItsTimeAndLosesNoPost) {
    TpCountingSemaphore sem;
    double start = PreciseClockMs();
    EXPECT_FALSE(sem.Wait(40));
    EXPECT_GE(PreciseClockMs() - start, 39.0);

    // Two takers and a poster racing: every post lets exactly one wait
    // through, none is lost while a taker goes to sleep, none counted twice.
    const int Posts = 20000;
    Taker a{&sem, Posts / 2}, b{&sem, Posts / 2};
    HANDLE threads[2] = {CreateThread(nullptr, 0, TakeWakeUps, &a, 0, nullptr),
                         CreateThread(nullptr, 0, TakeWakeUps, &b, 0, nullptr)};
    for (int i = 0; i < Posts; ++i) ASSERT_TRUE(sem.Post());
    EXPECT_EQ(WaitForMultipleObjects(2, threads, TRUE, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(a.Taken + b.Taken, Posts);
    EXPECT_FALSE(sem.Wait(0));
    for (HANDLE h : threads) CloseHandle(h);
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

// A worker that ends while it holds its queue's lock (killed, or ended by an
// exception) must not leave the lock held for ever: the system hands a mutex
// whose holder ended on to the next locker.
TEST(SyncObjects, MutexWhoseHolderEndedIsTakenByTheNextLocker) {
    TpMutex mutex;
    HANDLE holder = CreateThread(nullptr, 0, LockAndEnd, &mutex, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(holder, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(holder);
    HANDLE next = CreateThread(nullptr, 0, LockAndUnlock, &mutex, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(next, 5000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(next);
}
