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
// A name for what runs now (a table's row), given in the message of a fault;
// Text must outlive its use.
void SetLabel(const char* Text);
// Whether P lies in a block of the faulting range that has been freed (for
// tests of the heap itself).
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

}  // namespace testsupport
