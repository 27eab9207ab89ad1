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
