// A handler that frees the control whose event called it, and the driver of
// the tables that free each control from each of its events. The tables run
// on the faulting heap (FaultingHeap.h): a dispatch that reads or writes the
// freed object stops at that access. Off that heap the handler fills the
// freed memory with garbage instead (new blocks of the same size, which the
// heap hands out from what was just freed), so a dispatch that goes on using
// the object at least calls through garbage.
#pragma once

#include "Controls.h"
#include "FaultingHeap.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace testsupport {

class TFreeingHandler : public TObject {
public:
    ~TFreeingHandler() override {
        for (char* block : FScribbles) delete[] block;
    }
    int Calls = 0;
    // The size of the freed object's class (set by whoever makes it).
    size_t Size = 0;

    void Notify(TObject* Sender) { FreeAndScribble(Sender); }
    void Mouse(TObject* Sender, TMouseButton, TShiftState, int, int) { FreeAndScribble(Sender); }
    void Move(TObject* Sender, TShiftState, int, int) { FreeAndScribble(Sender); }
    void Index(TObject* Sender, int) { FreeAndScribble(Sender); }
    void Changing(TObject* Sender, int, int, bool&) { FreeAndScribble(Sender); }
    void Closing(TObject* Sender, int, bool&) { FreeAndScribble(Sender); }
    void Point(TObject* Sender, int, int) { FreeAndScribble(Sender); }
    void Key(TObject* Sender, uint16_t&, TShiftState) { FreeAndScribble(Sender); }
    void KeyPress(TObject* Sender, wchar_t&) { FreeAndScribble(Sender); }

private:
    void FreeAndScribble(TObject* Object) {
        if (++Calls > 1) return;  // a second event of a freed control would be a fault of its own
        delete Object;
        if (faultingheap::IsOn()) return;  // the freed block faults already
        for (int i = 0; i < 16 && Size; ++i) {
            char* block = new char[Size];
            std::memset(block, 0xA5, Size);
            FScribbles.push_back(block);
        }
    }
    std::vector<char*> FScribbles;
};

// How a row makes its control, binds the freeing handler and drives it.
struct FreeCase {
    const char* Name;
    std::function<TControl*(TForm* Form, TFreeingHandler& Handler)> Make;
    std::function<void(TForm* Form, TControl* Control)> Drive;
};

// Placing a control to be freed and clicking it: what comes after the free
// goes to the form (the tests of windowed containers use these).
namespace freeing {

template <class T>
T* Place(TForm* Form, TFreeingHandler& Handler, int Width, int Height) {
    auto* c = Create<T>(Form);
    c->SetName(L"FreeMe");
    c->SetParent(Form);
    c->SetBounds(10, 10, Width, Height);
    Handler.Size = sizeof(T);
    return c;
}

inline bool Gone(TForm* Form) { return !Form->FindComponent(L"FreeMe"); }

// Frees the control named Host that a row made to hold the one it frees (a
// pager holding a page), once the row is done.
inline void DropHost(TForm* Form) {
    PumpPending();
    delete Form->FindComponent(L"Host");
}

// Move, press and release at (X, Y) of a windowed control; what comes after
// the free goes to the form.
inline void ClickAt(TForm* Form, TWinControl* Control, int X, int Y, UINT Down = WM_LBUTTONDOWN,
             UINT Up = WM_LBUTTONUP, WPARAM Keys = MK_LBUTTON) {
    SendMouse(Control, WM_MOUSEMOVE, X, Y);
    if (Gone(Form)) return;
    SendMouse(Control, Down, X, Y, Keys);
    SendMouse(Gone(Form) ? static_cast<TWinControl*>(Form) : Control, Up, X, Y);
}

inline TPoint Centre(const TRect& R) { return TPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); }

// The control's WM_PAINT into a memory context, straight through its window
// procedure: a fault after the free is not swallowed by the system's paint
// callback but ends the test.
inline void PaintNow(TControl* C) {
    MemoryBitmap target(C->GetWidth(), C->GetHeight());
    C->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.DC()), 0);
}

// Focuses the control, then moves the focus to a new edit on the form, so
// that the control's enter and exit events both run.
inline void FocusThenLeave(TForm* Form, TControl* Control) {
    static_cast<TWinControl*>(Control)->SetFocus();
    PumpPending();
    auto* other = Create<TEdit>(Form);
    other->SetBounds(10, 190, 60, 20);
    other->SetParent(Form);
    other->SetFocus();
}

}  // namespace freeing

// Runs each row on Shown's form with the faulting heap on: makes the control
// (named FreeMe), drives it until its handler has freed it, then has the
// form go on getting messages over the place where it was. Each row must
// call its handler once and leave no FreeMe behind.
inline void RunFreeCases(ShownForm& Shown, const std::vector<FreeCase>& Cases) {
    for (const FreeCase& row : Cases) {
        SCOPED_TRACE(row.Name);
        Shown.Raise();
        TFreeingHandler handler;
        TFaultingHeapScope faulting;
        faultingheap::SetLabel(row.Name);
        TControl* control = row.Make(Shown.Form, handler);
        PumpPending();
        // Input from outside the test (another program on the same display
        // moving the shared pointer, or taking the activation and giving it
        // back) may already have run the handler while the messages were
        // pumped: the control is freed then and is not driven.
        if (handler.Calls == 0) row.Drive(Shown.Form, control);
        PumpPending();
        EXPECT_EQ(1, handler.Calls) << row.Name;
        EXPECT_TRUE(freeing::Gone(Shown.Form)) << row.Name;
        if (TComponent* left = Shown.Form->FindComponent(L"FreeMe")) delete left;
        // The form goes on: the pointer passes over where the control was.
        SendMouse(Shown.Form, WM_MOUSEMOVE, 40, 40);
        SendMouse(Shown.Form, WM_LBUTTONDOWN, 40, 40, MK_LBUTTON);
        SendMouse(Shown.Form, WM_LBUTTONUP, 40, 40);
        PumpPending();
        faultingheap::SetLabel(nullptr);
    }
}

}  // namespace testsupport
