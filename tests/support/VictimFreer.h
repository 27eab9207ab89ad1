// A handler of one object that frees another: a child's OnClick freeing its
// container, a neighbour's OnResize freeing the control both sit on, the
// form's OnPaint freeing a control that paints through it. The method that
// fired the event must touch nothing of what went. The rows run on the
// faulting heap (FaultingHeap.h), each on a shown form of its own, which the
// handler may free too.
#pragma once

#include "ActnList.h"
#include "Classes.h"
#include "FaultingHeap.h"
#include "Forms.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace testsupport {

// Frees Victim from the first event that calls it.
struct TVictimFreer : TObject {
    TComponent* Victim = nullptr;
    int Calls = 0;
    void Free() {
        if (++Calls > 1 || !Victim) return;
        TComponent* victim = Victim;
        Victim = nullptr;
        delete victim;
    }
    void Notify(TObject*) { Free(); }
    void CanHide(TObject*, bool&) { Free(); }
    void Handled(TBasicAction*, bool&) { Free(); }
    void CanResize(TObject*, int&, int&, bool&) { Free(); }
    void MenuChanged(TObject*, TMenuItem*, bool) { Free(); }
};

// Frees what Victim names (asked then: it may not exist before) at the At-th
// call of the handlers bound to it, counted from the first; a table run
// with At = 1, 2, ... reaches every point of a method where one of them
// runs, until the method calls them fewer times than At.
struct TNthCallFreer : TObject {
    int At = 0;
    int Calls = 0;
    bool Freed = false;
    std::function<TComponent*()> Victim;
    void Free() {
        if (++Calls != At || !Victim) return;
        if (TComponent* victim = Victim()) {
            Freed = true;
            delete victim;
        }
    }
    void Notify(TObject*) { Free(); }
    void CanResize(TObject*, int&, int&, bool&) { Free(); }
};

// While it lives, a menu that a row opens all the same is closed from the
// thread timer that the menu's loop dispatches, and a keyboard menu mode
// still running on Form is left with Escape: no row waits on a menu.
class TMenuCloser {
public:
    explicit TMenuCloser(TForm* Form) : FId(SetTimer(nullptr, 0, 200, &Tick)) { CloserForm() = Form->GetHandle(); }
    ~TMenuCloser() {
        KillTimer(nullptr, FId);
        CloserForm() = nullptr;
    }
    TMenuCloser(const TMenuCloser&) = delete;
    TMenuCloser& operator=(const TMenuCloser&) = delete;

private:
    static HWND& CloserForm() {
        static HWND form = nullptr;
        return form;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        EndMenu();
        if (HWND form = CloserForm(); form && IsWindow(form)) PostMessageW(form, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    UINT_PTR FId;
};

// Make builds the row's controls on Form, names the victim in Freer, binds
// the freeing handler to the other object's event and answers how to drive
// it.
struct VictimCase {
    const char* Name;
    std::function<std::function<void()>(TForm* Form, TVictimFreer& Freer)> Make;
};

// Runs each row on a new shown form: the handler must have run and freed
// its victim; a form that lives goes on getting messages.
inline void RunVictimCases(const std::vector<VictimCase>& Cases) {
    for (const VictimCase& row : Cases) {
        SCOPED_TRACE(row.Name);
        TFaultingHeapScope faulting(row.Name);
        TForm* form = CreateNew<TForm>(nullptr);
        form->SetBounds(300, 160, 520, 380);
        form->Show();
        TVictimFreer freer;
        std::function<void()> drive = row.Make(form, freer);
        PumpPending();
        ASSERT_NE(nullptr, freer.Victim);
        TFreeGuard formAlive(form), victimAlive(freer.Victim);
        // Input from outside the test may have run the handler already.
        if (freer.Calls == 0) drive();
        PumpPending();
        // The object whose event it is may live on and call again (the
        // form's OnPaint): the first call freed the victim.
        EXPECT_GE(freer.Calls, 1);
        EXPECT_TRUE(victimAlive.Freed());
        if (formAlive.Freed()) continue;
        SendMouse(form, WM_MOUSEMOVE, 40, 40);
        PumpPending();
        delete form;
        PumpPending();
    }
}

}  // namespace testsupport
