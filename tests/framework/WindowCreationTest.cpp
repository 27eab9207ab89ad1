// How a control's window comes to be: bound to its control from its first
// message, also when another window is made meanwhile, and, when the system
// makes none (as without a display), a failure that says which control's
// window could not be made instead of a stray system error text.
#include <gtest/gtest.h>

#include "ControlHost.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "SysUtils.h"
#include "WindowObjects.h"

namespace {

// A control whose window the system does not make.
class TNoWindowControl : public TCustomControl {
    T_CLASS(TNoWindowControl, TCustomControl)
public:
    using TCustomControl::TCustomControl;

protected:
    void CreateWindowHandle(const TCreateParams&) override {}
};

// A control that makes another control's window while its own is being made.
class TNestingControl : public TCustomControl {
    T_CLASS(TNestingControl, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    TWinControl* Inner = nullptr;
    HWND OwnWindowAtCreate = nullptr;

protected:
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_CREATE) {
            OwnWindowAtCreate = FHandle;
            if (Inner) Inner->HandleNeeded();
        }
        TCustomControl::WndProc(Message);
    }
};

TEST(WindowCreation, AWindowThatCannotBeMadeSaysWhoseItWas) {
    ctltest::Host host;
    auto* control = Create<TNoWindowControl>(host.Panel);
    control->SetName(L"Lost");
    // A failed lookup before the creation must not be reported as its cause.
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    try {
        control->SetParent(host.Panel);  // a shown parent makes the window at once
        control->HandleNeeded();
        FAIL() << "no error";
    } catch (EOSError& e) {
        EXPECT_NE(e.Message.find(L"Cannot create the window of TNoWindowControl 'Lost'"), String::npos) << e.Message;
        EXPECT_NE(e.Message.find(L"display"), String::npos) << e.Message;
        EXPECT_EQ(e.Message.find(L"Class does not exist"), String::npos) << e.Message;
    }
    EXPECT_FALSE(control->HandleAllocated());
}

TEST(WindowCreation, WindowsMadeInsideAnotherWindowsCreationBindToTheirOwnControls) {
    ctltest::Host host;
    auto* inner = Create<TNestingControl>(host.Panel);
    inner->SetParent(host.Panel);
    inner->SetBounds(0, 0, 20, 20);
    auto* outer = Create<TNestingControl>(host.Panel);
    outer->SetBounds(30, 0, 20, 20);
    outer->Inner = inner;
    outer->SetParent(host.Panel);
    outer->HandleNeeded();
    ASSERT_TRUE(outer->HandleAllocated() && inner->HandleAllocated());
    EXPECT_NE(outer->GetHandle(), inner->GetHandle());
    EXPECT_EQ(outer->OwnWindowAtCreate, outer->GetHandle()) << "bound before WM_CREATE";
    EXPECT_EQ(GetWindowObject(outer->GetHandle()), outer);
    EXPECT_EQ(GetWindowObject(inner->GetHandle()), inner);
    EXPECT_EQ(TWindowCreation::Current(), nullptr) << "every creation scope ended";
}

// Before a form shows, a hidden helper child that needs its window (to hear
// messages) gets it without its parents'; it joins its parent's window, in
// its place, when that is made.
TEST(WindowCreation, AHiddenHelperChildMadeBeforeItsFormJoinsItsParentsWindowLater) {
    auto* form = CreateNew<TForm>(nullptr);
    TScopeExit freeForm([&] { delete form; });
    auto* panel = Create<TPanel>(form);
    panel->SetParent(form);
    panel->SetBorderWidth(3);
    panel->SetBounds(10, 20, 200, 100);
    auto* helper = Create<TPanel>(form);
    helper->SetVisible(false);
    helper->SetParent(panel);
    helper->SetBounds(5, 6, 10, 10);

    HWND helperWnd = helper->GetHandle();
    ASSERT_NE(helperWnd, nullptr);
    EXPECT_FALSE(form->HandleAllocated() || panel->HandleAllocated()) << "the helper's parents were made";

    form->Show();
    ASSERT_TRUE(panel->HandleAllocated());
    EXPECT_EQ(GetParent(helperWnd), panel->GetHandle()) << "the helper joined its parent's window";
    EXPECT_EQ(helper->GetHandle(), helperWnd);
    RECT r{};
    GetWindowRect(helperWnd, &r);
    POINT at{r.left, r.top};
    ScreenToClient(panel->GetHandle(), &at);
    EXPECT_EQ(at.x, 5);
    EXPECT_EQ(at.y, 6);
}

// Before its window exists a form aligns its children in the client area
// its window will have; the frame of each style is asked of the system once
// and remembered, and asked again after the system's metrics change.
TEST(WindowCreation, AChildAlignedBeforeTheFormsWindowKeepsItsPlaceWhenTheWindowIsMade) {
    for (bool metricsChanged : {false, true})
        for (TFormBorderStyle style : {bsSizeable, bsDialog, bsToolWindow, bsSingle, bsNone, bsSizeable}) {
            SCOPED_TRACE(testing::Message() << "border style " << style << (metricsChanged ? ", metrics changed" : ""));
            if (metricsChanged) FrameMetricsChanged();
            auto* form = CreateNew<TForm>(nullptr);
            TScopeExit freeForm([&] { delete form; });
            form->SetBorderStyle(style);
            form->SetBounds(0, 0, 320, 240);
            auto* panel = Create<TPanel>(form);
            panel->SetParent(form);
            panel->SetAlign(alClient);
            const TRect before = panel->GetBoundsRect();
            ASSERT_FALSE(form->HandleAllocated());
            form->HandleNeeded();
            EXPECT_EQ(panel->GetBoundsRect(), before);
            EXPECT_EQ(TRect(form->GetClientRect()), before);
        }
}

}  // namespace
