// A heap for test programs on which a freed block faults on any access.
//
// While it is on, every operator new gets whole pages of its own from one
// reserved address range; operator delete takes the pages' access rights
// away (they stay reserved) and the range is handed out in a ring, so a
// freed block's addresses are not given out again until every other page of
// the range has been. A dispatch that reads or writes a member of the object
// that its handler freed then stops at that very access, instead of writing
// into a block that the heap handed to somebody else and passing by luck.
//
// The replacement operators are linked into the test programs only (the
// `testheap` library, through the test start-up), never into the libraries
// under test. Off, they are plain malloc and free. A block made while the
// heap was on may be freed after it is off, and the other way round.
//
// A caller that knows which frees matter (a sweep row: those from the
// moment its handler frees) may turn the watch off until then: a block freed
// meanwhile keeps its pages open, like a block of an ordinary heap, and is
// still not handed out again before the ring comes round; its memory goes
// back to the system later, many pages in one call. Taking a freed block's
// access away at once costs the system a flush of its address translations
// on every delete, the heap's main cost.
//
// A touch of a freed block ends the program at once with a message naming
// the running test and the address (a fault inside a window procedure could
// otherwise be swallowed by the system, or bring up a debugger).
#pragma once

#include <cstddef>

namespace testsupport {

namespace faultingheap {

// Switches the faulting allocation on or off for every thread; nested calls
// count (on while any caller has it on).
void Enable();
void Disable();
bool IsOn();
// Turns the watch off or on again for every thread; nested calls count
// (off while any caller has it off). Watched: a freed block faults at once.
void Unwatch();
void Watch();
// A name for what runs now (a table's row), given in the message of a fault;
// Text must outlive its use.
void SetLabel(const char* Text);
// Whether P lies in a block of the faulting range that has been freed,
// watched or not (for tests of the heap itself).
bool IsFreedBlock(const void* P);
// Whether P was handed out by the faulting range.
bool IsFaultingBlock(const void* P);

// What the replacement operators call: a block of Size bytes aligned to
// Align, null when there is no memory; and its release (Aligned: it came
// from an over-aligned new).
void* Allocate(size_t Size, size_t Align);
void Release(void* P, bool Aligned);

}  // namespace faultingheap

// The faulting heap is on for the life of this object; given a label (a
// table's row, outliving the object), a fault meanwhile names it.
class TFaultingHeapScope {
public:
    TFaultingHeapScope() { faultingheap::Enable(); }
    explicit TFaultingHeapScope(const char* Label) : FLabelled(true) {
        faultingheap::Enable();
        faultingheap::SetLabel(Label);
    }
    ~TFaultingHeapScope() {
        if (FLabelled) faultingheap::SetLabel(nullptr);
        faultingheap::Disable();
    }
    TFaultingHeapScope(const TFaultingHeapScope&) = delete;
    TFaultingHeapScope& operator=(const TFaultingHeapScope&) = delete;

private:
    bool FLabelled = false;
};

// The watch is off for the life of this object, unless Watch is called: from
// then on a freed block faults at once.
class TUnwatchedScope {
public:
    TUnwatchedScope() { faultingheap::Unwatch(); }
    ~TUnwatchedScope() { Watch(); }
    void Watch() {
        if (FOff) faultingheap::Watch();
        FOff = false;
    }
    TUnwatchedScope(const TUnwatchedScope&) = delete;
    TUnwatchedScope& operator=(const TUnwatchedScope&) = delete;

private:
    bool FOff = true;
};

}  // namespace testsupport
