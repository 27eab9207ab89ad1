#include <gtest/gtest.h>

#include "Forms.h"
#include "StdCtrls.h"
#include "WindowHooks.h"
#include "WindowObjects.h"

#include <string>

namespace {

constexpr UINT kPing = WM_APP + 7;

// Who saw a message, in the order they saw it.
std::wstring trail;

// The window's own procedure, below every hook.
class TBase : public TObject {
    T_CLASS(TBase, TObject)
public:
    HWND Wnd = nullptr;
    bool SawNcDestroy = false;
    void Proc(TMessage& m) {
        if (m.Msg == kPing) {
            trail += L"base;";
            m.Result = 42;
            return;
        }
        m.Result = DefWindowProcW(Wnd, m.Msg, m.WParam, m.LParam);
    }
};

// A hook that writes its name and passes the message on; it may remove
// itself or another hook while it runs.
class THooker : public TObject {
    T_CLASS(THooker, TObject)
public:
    explicit THooker(const wchar_t* name) : Name(name) {}
    std::wstring Name;
    TWindowHook Hook;
    TWindowHook* RemoveOnPing = nullptr;
    bool SawNcDestroy = false;
    void Install(HWND wnd) { Hook.Install(wnd, TWndMethod(this, &THooker::Proc)); }
    void Proc(TMessage& m) {
        if (m.Msg == WM_NCDESTROY) SawNcDestroy = true;
        if (m.Msg == kPing) {
            trail += Name + L";";
            if (RemoveOnPing) RemoveOnPing->Remove();
        }
        Hook.CallPrevious(m);
    }
};

// A subclass made by someone else, the plain Win32 way.
WNDPROC foreignPrevious = nullptr;
LRESULT CALLBACK ForeignProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kPing) trail += L"foreign;";
    return CallWindowProcW(foreignPrevious, wnd, msg, wp, lp);
}

class WindowHooks : public ::testing::Test {
protected:
    void SetUp() override {
        trail.clear();
        FBase.Wnd = AllocateHWnd(TWndMethod(&FBase, &TBase::Proc));
        FOriginal = GetWindowLongPtrW(FBase.Wnd, GWLP_WNDPROC);
    }
    void TearDown() override {
        if (IsWindow(FBase.Wnd)) DeallocateHWnd(FBase.Wnd);
    }
    std::wstring Ping() {
        trail.clear();
        EXPECT_EQ(42, SendMessageW(FBase.Wnd, kPing, 1, 2));
        return trail;
    }
    TBase FBase;
    LONG_PTR FOriginal = 0;
};

TEST_F(WindowHooks, SeveralHooksRunLastInstalledFirstAndLeaveInAnyOrder) {
    THooker a(L"a"), b(L"b"), c(L"c");
    a.Install(FBase.Wnd);
    b.Install(FBase.Wnd);
    c.Install(FBase.Wnd);
    EXPECT_EQ(L"c;b;a;base;", Ping());
    EXPECT_EQ(0, GetWindowLongPtrW(FBase.Wnd, GWLP_USERDATA));

    b.Hook.Remove();  // the middle one
    EXPECT_FALSE(b.Hook.Installed());
    EXPECT_EQ(L"c;a;base;", Ping());
    c.Hook.Remove();  // the top one
    EXPECT_EQ(L"a;base;", Ping());
    b.Install(FBase.Wnd);  // back, now on top
    EXPECT_EQ(L"b;a;base;", Ping());
    a.Hook.Remove();  // the bottom one
    b.Hook.Remove();
    EXPECT_EQ(L"base;", Ping());
    EXPECT_EQ(FOriginal, GetWindowLongPtrW(FBase.Wnd, GWLP_WNDPROC));  // fully unhooked
}

TEST_F(WindowHooks, AHookRemovesItselfOrAnotherFromInsideItsCall) {
    THooker a(L"a"), b(L"b"), c(L"c");
    a.Install(FBase.Wnd);
    b.Install(FBase.Wnd);
    c.Install(FBase.Wnd);
    b.RemoveOnPing = &b.Hook;  // itself, then still passes the message on
    EXPECT_EQ(L"c;b;a;base;", Ping());
    EXPECT_FALSE(b.Hook.Installed());
    EXPECT_EQ(L"c;a;base;", Ping());

    c.RemoveOnPing = &a.Hook;  // one below it, before the message gets there
    EXPECT_EQ(L"c;base;", Ping());
    c.RemoveOnPing = &c.Hook;
    EXPECT_EQ(L"c;base;", Ping());
    EXPECT_EQ(L"base;", Ping());
    EXPECT_EQ(FOriginal, GetWindowLongPtrW(FBase.Wnd, GWLP_WNDPROC));
}

TEST_F(WindowHooks, LiveBesideAForeignSubclass) {
    THooker a(L"a"), b(L"b");
    a.Install(FBase.Wnd);
    foreignPrevious = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(FBase.Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ForeignProc)));
    b.Install(FBase.Wnd);
    EXPECT_EQ(L"b;foreign;a;base;", Ping());

    // a sits under the foreign procedure: it stops acting but keeps the
    // chain whole.
    a.Hook.Remove();
    EXPECT_EQ(L"b;foreign;base;", Ping());
    b.Hook.Remove();
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&ForeignProc), GetWindowLongPtrW(FBase.Wnd, GWLP_WNDPROC));
    EXPECT_EQ(L"foreign;base;", Ping());
    // The foreign subclass leaves the way it came; then the last of ours.
    SetWindowLongPtrW(FBase.Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(foreignPrevious));
    EXPECT_EQ(L"base;", Ping());
    a.Install(FBase.Wnd);
    EXPECT_EQ(L"a;base;", Ping());
}

TEST_F(WindowHooks, GoWithTheirWindow) {
    auto* a = new THooker(L"a");
    THooker b(L"b");
    a->Install(FBase.Wnd);
    b.Install(FBase.Wnd);
    DeallocateHWnd(FBase.Wnd);
    EXPECT_TRUE(a->SawNcDestroy);
    EXPECT_TRUE(b.SawNcDestroy);
    EXPECT_FALSE(a->Hook.Installed());
    EXPECT_FALSE(b.Hook.Installed());
    EXPECT_EQ(nullptr, b.Hook.Window());
    delete a;  // nothing left to remove

    // A hook on a window of another process is refused.
    TWindowHook other;
    EXPECT_THROW(other.Install(GetDesktopWindow(), TWndMethod()), EOSError);
    EXPECT_FALSE(other.Installed());
}

// Controls, forms, the application's window and utility windows all map to
// their objects one way, and leave the user-data slot alone.
TEST(WindowObjects, EveryFrameworkWindowMapsToItsObjectOneWay) {
    auto* form = Create<TForm>(nullptr, 0);
    auto* button = Create<TButton>(form);
    button->SetParent(form);
    TBase sink;
    sink.Wnd = AllocateHWnd(TWndMethod(&sink, &TBase::Proc));
    for (auto [wnd, object] : {std::pair<HWND, TObject*>{form->GetHandle(), form},
                               {button->GetHandle(), button},
                               {Application->GetHandle(), Application}}) {
        EXPECT_EQ(object, GetWindowObject(wnd));
        EXPECT_EQ(0, GetWindowLongPtrW(wnd, GWLP_USERDATA));
    }
    EXPECT_EQ(button, FindControl(button->GetHandle()));
    EXPECT_EQ(nullptr, FindControl(sink.Wnd));  // an object, not a control
    EXPECT_EQ(nullptr, FindControl(Application->GetHandle()));
    EXPECT_EQ(nullptr, GetWindowObject(GetDesktopWindow()));
    // Each C++ class has its own window class, under its own name.
    HWND buttonWnd = button->GetHandle();
    wchar_t name[64] = {};
    GetClassNameW(buttonWnd, name, 64);
    EXPECT_STREQ(L"TButton", name);

    delete form;
    EXPECT_FALSE(IsWindow(buttonWnd));
    EXPECT_EQ(nullptr, GetWindowObject(buttonWnd));
    DeallocateHWnd(sink.Wnd);
}

}  // namespace

namespace {

// A class without class information of its own shares its base's class
// name; with other class styles it still gets a window class of its own.
class TStyleProbe : public TCustomControl {
    T_CLASS(TStyleProbe, TCustomControl)
public:
    using TCustomControl::TCustomControl;
};
class TStyleProbeWithoutDblClicks : public TStyleProbe {
public:
    using TStyleProbe::TStyleProbe;

protected:
    void CreateParams(TCreateParams& Params) override {
        TStyleProbe::CreateParams(Params);
        Params.WindowClass.style &= ~static_cast<UINT>(CS_DBLCLKS);
    }
};

TEST(WindowObjects, ClassStylesDoNotLeakBetweenClassesOfOneName) {
    auto* form = Create<TForm>(nullptr, 0);
    auto* first = Create<TStyleProbe>(form);
    first->SetParent(form);
    auto* second = Create<TStyleProbeWithoutDblClicks>(form);
    second->SetParent(form);
    EXPECT_TRUE(GetClassLongPtrW(first->GetHandle(), GCL_STYLE) & CS_DBLCLKS);
    EXPECT_FALSE(GetClassLongPtrW(second->GetHandle(), GCL_STYLE) & CS_DBLCLKS);
    delete form;
}

// A window may change the styles of its class (the ribbon form takes the drop
// shadow off its class as it leaves its tones look): windows made later still
// get the class styles they ask for, whether the changed class still has
// windows or not.
class TChangedStyleProbe : public TCustomControl {
    T_CLASS(TChangedStyleProbe, TCustomControl)
public:
    using TCustomControl::TCustomControl;
};

TEST(WindowObjects, AWindowChangingItsClassStylesLeavesLaterWindowsTheirOwn) {
    for (int round = 0; round < 2; ++round) {
        auto* form = Create<TForm>(nullptr, 0);
        for (int i = 0; i < 3; ++i) {
            auto* probe = Create<TChangedStyleProbe>(form);
            probe->SetParent(form);
            const HWND wnd = probe->GetHandle();
            EXPECT_TRUE(GetClassLongPtrW(wnd, GCL_STYLE) & CS_DBLCLKS) << round << " " << i;
            SetClassLongPtrW(wnd, GCL_STYLE, GetClassLongPtrW(wnd, GCL_STYLE) & ~static_cast<ULONG_PTR>(CS_DBLCLKS));
        }
        delete form;
    }
}

}  // namespace
