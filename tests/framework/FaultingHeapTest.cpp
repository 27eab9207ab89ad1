// The test programs' faulting heap (tests/support/FaultingHeap.h), which the
// free-from-events tests stand on: while it is on, a block that was freed
// faults on a read and on a write, ending the program with a message that
// names the test; blocks cross the switch either way.
#include "FaultingHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

struct alignas(64) TWide {
    char Bytes[100];
};

TEST(FaultingHeap, ABlockFreedWhileOnFaultsOnAWriteAndOnARead) {
    EXPECT_EXIT(
        {
            TFaultingHeapScope on;
            auto* p = new int(1);
            if (!faultingheap::IsFaultingBlock(p)) return;  // also keeps the compiler from dropping the pair
            delete p;
            *static_cast<volatile int*>(p) = 2;
        },
        testing::ExitedWithCode(3), "Write to a freed block.*ABlockFreedWhileOnFaultsOnAWriteAndOnARead");
    EXPECT_EXIT(
        {
            TFaultingHeapScope on;
            auto* p = new std::string(40, 'x');
            if (!faultingheap::IsFaultingBlock(p)) return;
            delete p;
            volatile char c = *static_cast<volatile char*>(static_cast<void*>(p));
            (void)c;
        },
        testing::ExitedWithCode(3), "Read of a freed block");
    EXPECT_EXIT(
        {
            TFaultingHeapScope on;
            auto* p = new int(1);
            if (!faultingheap::IsFaultingBlock(p)) return;
            delete p;
            delete p;
        },
        testing::ExitedWithCode(3), "Second free of a block");
}

TEST(FaultingHeap, EveryKindOfNewGivesWholePagesThatAFreeTakesAway) {
    TFaultingHeapScope on;
    auto* one = new int(7);
    auto* many = new char[3 * 4096 + 1];
    auto* wide = new TWide();
    auto* quiet = new (std::nothrow) int(3);
    for (const void* p : {static_cast<const void*>(one), static_cast<const void*>(many),
                          static_cast<const void*>(wide), static_cast<const void*>(quiet)}) {
        EXPECT_TRUE(faultingheap::IsFaultingBlock(p));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4096, 0u);
    }
    std::memset(many, 1, 3 * 4096 + 1);  // every byte asked for is there
    delete one;
    delete[] many;
    delete wide;
    delete quiet;
    EXPECT_TRUE(faultingheap::IsFreedBlock(one));
    EXPECT_TRUE(faultingheap::IsFreedBlock(many + 3 * 4096));
    EXPECT_TRUE(faultingheap::IsFreedBlock(wide));
    EXPECT_TRUE(faultingheap::IsFreedBlock(quiet));
}

TEST(FaultingHeap, FreedPlacesAreNotHandedOutAgainSoon) {
    TFaultingHeapScope on;
    std::set<const void*> freed;
    for (int i = 0; i < 2000; ++i) {
        auto* p = new std::string(i % 50, 'y');
        EXPECT_EQ(freed.count(p), 0u) << i;
        delete p;
        freed.insert(p);
    }
}

// Unwatched, a freed block stays open (a touch reads what was there), is not
// handed out again, and its memory goes back later in long runs, never
// taking a live block with it; watched again, a freed block faults at once.
TEST(FaultingHeap, AnUnwatchedFreeLeavesTheBlockOpenUntilTheWatchIsBack) {
    EXPECT_EXIT(
        {
            TFaultingHeapScope on;
            TUnwatchedScope making;
            auto* quiet = new int(7);
            if (!faultingheap::IsFaultingBlock(quiet)) return;
            delete quiet;
            if (*static_cast<volatile int*>(quiet) != 7 || !faultingheap::IsFreedBlock(quiet)) return;
            making.Watch();
            auto* p = new int(1);
            delete p;
            *static_cast<volatile int*>(p) = 2;
        },
        testing::ExitedWithCode(3), "Write to a freed block");

    TFaultingHeapScope on;
    std::vector<std::unique_ptr<int>> live;
    std::vector<const void*> freed;
    live.reserve(450);
    freed.reserve(9000);
    {
        TUnwatchedScope off;
        // Runs of freed pages between live blocks, more than the heap keeps
        // committed: some runs go back to the system meanwhile.
        for (int i = 0; i < 450; ++i) {
            live.emplace_back(new int(i));
            int* run[20];
            for (int*& p : run) p = new int(i);
            for (int* p : run) {
                delete p;
                freed.push_back(p);
            }
        }
    }
    for (int i = 0; i < 450; ++i) ASSERT_EQ(*live[i], i);
    for (const void* p : freed) ASSERT_TRUE(faultingheap::IsFreedBlock(p));
}

TEST(FaultingHeap, BlocksCrossTheSwitchEitherWay) {
    auto* madeOff = new std::vector<int>(100, 1);
    EXPECT_FALSE(faultingheap::IsFaultingBlock(madeOff));
    std::unique_ptr<int> madeOn;
    {
        TFaultingHeapScope on;
        delete madeOff;  // to the ordinary heap
        madeOn.reset(new int(5));
        ASSERT_TRUE(faultingheap::IsFaultingBlock(madeOn.get()));
        {
            TFaultingHeapScope nested;
        }
        EXPECT_TRUE(faultingheap::IsOn());
    }
    EXPECT_FALSE(faultingheap::IsOn());
    const int* p = madeOn.get();
    EXPECT_EQ(*p, 5);
    madeOn.reset();
    EXPECT_TRUE(faultingheap::IsFreedBlock(p));
    auto* afterwards = new int(1);
    EXPECT_FALSE(faultingheap::IsFaultingBlock(afterwards));
    delete afterwards;
}

}  // namespace
