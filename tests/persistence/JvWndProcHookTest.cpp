// Window-procedure hooks on a real control: the order of before-hooks, the
// control's own procedure and after-hooks, changes to the chains during a
// dispatch, and the control going away.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ExtCtrls.h"
#include "Forms.h"
#include "JvWndProcHook.h"
#include "Streaming.h"
#include "WindowTest.h"

namespace {

constexpr UINT WM_PROBE = WM_APP + 7;

// A panel that logs the probe message when its own procedure sees it.
class TLogPanel : public TPanel {
    T_PUBLISHED_CLASS(TLogPanel, TPanel)
public:
    using TPanel::TPanel;
    String* Log = nullptr;
    void WndProc(TMessage& M) override {
        if (M.Msg == WM_PROBE && Log) *Log += L"own;";
        TPanel::WndProc(M);
    }
};

struct Hooks {
    String Log;
    TControl* Control = nullptr;
    bool HandleFirst = false;
    bool b1(TMessage& M) {
        if (M.Msg != WM_PROBE) return false;
        Log += L"b1;";
        return HandleFirst;
    }
    bool b2(TMessage& M) {
        if (M.Msg != WM_PROBE) return false;
        Log += L"b2;";
        return false;
    }
    bool a1(TMessage& M) {
        if (M.Msg != WM_PROBE) return false;
        Log += L"a1;";
        return false;
    }
    bool a2(TMessage& M) {
        if (M.Msg != WM_PROBE) return false;
        Log += L"a2;";
        return false;
    }
    // Takes b2 out of the chain while the walk is at b1.
    bool removeB2(TMessage& M) {
        if (M.Msg != WM_PROBE) return false;
        Log += L"rm;";
        UnRegisterWndProcHook(Control, TJvControlHook(this, &Hooks::b2), hoBeforeMsg);
        return false;
    }
    // Adds a2 after the after-chain may already have run out.
    bool addA2(TMessage& M) {
        if (M.Msg != WM_PROBE) return false;
        Log += L"add;";
        RegisterWndProcHook(Control, TJvControlHook(this, &Hooks::a2), hoAfterMsg);
        return false;
    }
};

}  // namespace

T_PUBLISHED(TLogPanel) {}

TEST(JvWndProcHook, OrderHandledAndChangesDuringADispatch) {
    testsupport::ShownForm host;
    auto* panel = Create<TLogPanel>(host.Form);
    panel->SetParent(host.Form);
    Hooks h;
    h.Control = panel;
    panel->Log = &h.Log;
    const TWndMethod original = panel->WindowProc;

    ASSERT_TRUE(RegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::b1), hoBeforeMsg));
    RegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::b2), hoBeforeMsg);
    RegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::a1), hoAfterMsg);
    SendMessageW(panel->GetHandle(), WM_PROBE, 0, 0);
    EXPECT_EQ(h.Log, L"b1;b2;own;a1;");

    h.Log.clear();
    h.HandleFirst = true;
    EXPECT_EQ(panel->Perform(WM_PROBE, 0, 0), 0);
    EXPECT_EQ(h.Log, L"b1;");
    h.HandleFirst = false;

    // b1 unregisters b2 mid-walk: b2 is skipped. An after-hook added during
    // the after-walk, once the chain ran out, is still called.
    UnRegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::b1), hoBeforeMsg);
    UnRegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::b2), hoBeforeMsg);
    RegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::removeB2), hoBeforeMsg);
    RegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::b2), hoBeforeMsg);
    UnRegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::a1), hoAfterMsg);
    RegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::addA2), hoAfterMsg);
    h.Log.clear();
    panel->Perform(WM_PROBE, 0, 0);
    EXPECT_EQ(h.Log, L"rm;own;add;a2;");

    // Unregistering the last hook gives the control its procedure back.
    UnRegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::removeB2), hoBeforeMsg);
    UnRegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::addA2), hoAfterMsg);
    UnRegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::a2), hoAfterMsg);
    EXPECT_TRUE(panel->WindowProc == original);

    // A destroyed control's record is released after the current message.
    RegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::a1), hoAfterMsg);
    ASSERT_NE(GlobalWndProcHook()->Find(panel), nullptr);
    delete panel;
    EXPECT_EQ(GlobalWndProcHook()->Find(static_cast<TControl*>(panel)), nullptr);
    EXPECT_TRUE(testsupport::PumpAppUntil([] { return TJvReleaser::Instance()->PendingCount() == 0; }));

    auto* dying = Create<TLogPanel>(host.Form);
    dying->Destroying();
    EXPECT_FALSE(RegisterWndProcHook(dying, TJvControlHook(&h, &Hooks::a1), hoAfterMsg));
    delete dying;
}

TEST(JvWndProcHook, WindowHookRegistersItsHandlersWhenActivated) {
    struct Events {
        String Log;
        void Before(TObject*, TMessage& M, bool&) {
            if (M.Msg == WM_PROBE) Log += L"before;";
        }
        void After(TObject*, TMessage& M, bool&) {
            if (M.Msg == WM_PROBE) Log += L"after;";
        }
    } e;
    testsupport::ShownForm host;
    auto* panel = Create<TLogPanel>(host.Form);
    panel->SetParent(host.Form);
    panel->Log = &e.Log;
    auto* hook = Create<TJvWindowHook>(host.Form);
    hook->SetActive(false);
    hook->SetControl(panel);
    hook->SetBeforeMessage(TJvHookMessageEvent(&e, &Events::Before));
    hook->SetAfterMessage(TJvHookMessageEvent(&e, &Events::After));
    panel->Perform(WM_PROBE, 0, 0);
    EXPECT_EQ(e.Log, L"own;");
    hook->SetActive(true);
    e.Log.clear();
    panel->Perform(WM_PROBE, 0, 0);
    EXPECT_EQ(e.Log, L"before;own;after;");
    hook->SetActive(false);
    e.Log.clear();
    panel->Perform(WM_PROBE, 0, 0);
    EXPECT_EQ(e.Log, L"own;");
}

namespace {
// Another party that chains the control's WindowProc after the hooks did.
struct Chainer {
    TWndMethod Old;
    String* Log = nullptr;
    void Proc(TMessage& M) {
        if (M.Msg == WM_PROBE) *Log += L"chain;";
        Old(M);
    }
};
}  // namespace

TEST(JvWndProcHook, UnhookingUnderAForeignChainKeepsThatChain) {
    testsupport::ShownForm host;
    auto* panel = Create<TLogPanel>(host.Form);
    panel->SetParent(host.Form);
    Hooks h;
    panel->Log = &h.Log;
    RegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::b1), hoBeforeMsg);
    Chainer c;
    c.Log = &h.Log;
    c.Old = panel->WindowProc;
    panel->WindowProc = TWndMethod(&c, &Chainer::Proc);
    UnRegisterWndProcHook(panel, TJvControlHook(&h, &Hooks::b1), hoBeforeMsg);
    EXPECT_TRUE(panel->WindowProc == TWndMethod(&c, &Chainer::Proc));
    panel->Perform(WM_PROBE, 0, 0);
    EXPECT_EQ(h.Log, L"chain;own;");
    panel->WindowProc = c.Old;
    delete panel;
}

namespace {
LRESULT CALLBACK BareWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_PROBE) {
        if (auto* log = reinterpret_cast<String*>(WParam)) *log += L"own;";
        return 5;
    }
    return DefWindowProcW(Wnd, Msg, WParam, LParam);
}

struct HandleHooks {
    String* Log;
    bool Before(TMessage& M) {
        if (M.Msg == WM_PROBE) *Log += L"before;";
        return false;
    }
    bool After(TMessage& M) {
        if (M.Msg == WM_PROBE) *Log += L"after(" + IntToStr(static_cast<int>(M.Result)) + L");";
        return false;
    }
};
}  // namespace

TEST(JvWndProcHook, BareWindowHooksGoThroughTheFrameworkPrimitive) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &BareWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"JvWndProcHookTestBare";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(wnd, nullptr);
    String log;
    HandleHooks h{&log};
    ASSERT_TRUE(RegisterWndProcHook(wnd, TJvControlHook(&h, &HandleHooks::After), hoAfterMsg));
    RegisterWndProcHook(wnd, TJvControlHook(&h, &HandleHooks::Before), hoBeforeMsg);
    EXPECT_EQ(SendMessageW(wnd, WM_PROBE, reinterpret_cast<WPARAM>(&log), 0), 5);
    EXPECT_EQ(log, L"before;own;after(5);");

    // Unhooked: the window's own procedure is back in place.
    UnRegisterWndProcHook(wnd, TJvControlHook(&h, &HandleHooks::After), hoAfterMsg);
    UnRegisterWndProcHook(wnd, TJvControlHook(&h, &HandleHooks::Before), hoBeforeMsg);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC)), &BareWndProc);

    // Destroying the window releases its record after the current message.
    RegisterWndProcHook(wnd, TJvControlHook(&h, &HandleHooks::After), hoAfterMsg);
    DestroyWindow(wnd);
    EXPECT_EQ(GlobalWndProcHook()->Find(wnd), nullptr);
    EXPECT_TRUE(testsupport::PumpAppUntil([] { return TJvReleaser::Instance()->PendingCount() == 0; }));
}

namespace {
struct DestroyEater {
    bool Before(TMessage& M) { return M.Msg == WM_DESTROY; }
};
}  // namespace

// A before-hook that handles WM_DESTROY of a window without an object: the
// window goes all the same, and so does its record.
TEST(JvWndProcHook, AHandledDestroyStillReleasesTheRecord) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &BareWndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"JvWndProcHookTestBare";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(wnd, nullptr);
    DestroyEater eater;
    int before = GlobalWndProcHook()->RecordCount();
    ASSERT_TRUE(RegisterWndProcHook(wnd, TJvControlHook(&eater, &DestroyEater::Before), hoBeforeMsg));
    EXPECT_EQ(GlobalWndProcHook()->RecordCount(), before + 1);
    DestroyWindow(wnd);
    EXPECT_EQ(GlobalWndProcHook()->Find(wnd), nullptr);
    EXPECT_TRUE(testsupport::PumpAppUntil([] { return TJvReleaser::Instance()->PendingCount() == 0; }));
    EXPECT_EQ(GlobalWndProcHook()->RecordCount(), before);
}

TEST(JvWindowHookStreaming, AHookOfItsOwnFormIsWrittenAsIsFormAndReadBackAsTheForm) {
    RegisterComponentClass<TForm>();
    RegisterComponentClass<TPanel>();
    RegisterComponentClass<TJvWindowHook>();
    TForm* form = new TForm(nullptr, 0);
    form->SetName(L"HookForm");
    auto* panel = Create<TPanel>(form);
    panel->SetName(L"Panel");
    panel->SetParent(form);
    auto* formHook = Create<TJvWindowHook>(form);
    formHook->SetName(L"FormHook");
    formHook->SetControl(form);
    auto* panelHook = Create<TJvWindowHook>(form);
    panelHook->SetName(L"PanelHook");
    panelHook->SetControl(panel);
    String text = WriteComponentText(form);
    delete form;

    // The form's hook keeps a flag, not a reference to the form; the panel's
    // hook keeps its reference and no flag.
    size_t formAt = text.find(L"object FormHook"), panelAt = text.find(L"object PanelHook");
    ASSERT_NE(formAt, String::npos);
    ASSERT_NE(panelAt, String::npos);
    String formPart = text.substr(formAt, panelAt > formAt ? panelAt - formAt : String::npos);
    String panelPart = text.substr(panelAt);
    EXPECT_NE(formPart.find(L"IsForm = True"), String::npos) << text;
    EXPECT_EQ(formPart.find(L"Control ="), String::npos) << text;
    EXPECT_NE(panelPart.find(L"Control = Panel"), String::npos) << text;
    EXPECT_EQ(panelPart.find(L"IsForm"), String::npos) << text;

    TForm* copy = new TForm(nullptr, 0);
    ReadComponentText(text, copy);
    auto* readFormHook = dynamic_cast<TJvWindowHook*>(copy->FindComponent(L"FormHook"));
    auto* readPanelHook = dynamic_cast<TJvWindowHook*>(copy->FindComponent(L"PanelHook"));
    ASSERT_TRUE(readFormHook && readPanelHook);
    EXPECT_EQ(readFormHook->GetControl(), copy);
    EXPECT_EQ(readPanelHook->GetControl(), copy->FindComponent(L"Panel"));
    delete copy;
}

// At the program's end the registry goes with its records, and every window
// it hooked gets its own procedure back. Run in a process of its own: after
// it no hook can be registered any more.
TEST(JvWndProcHookDeathTest, FinalizingReleasesTheRegistryAndUnhooksItsWindows) {
    EXPECT_EXIT(
        {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &BareWndProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"JvWndProcHookTestBare";
            RegisterClassW(&wc);
            HWND wnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                       wc.hInstance, nullptr);
            DestroyEater eater;
            bool ok = wnd && RegisterWndProcHook(wnd, TJvControlHook(&eater, &DestroyEater::Before), hoBeforeMsg) &&
                      reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC)) != &BareWndProc;
            FinalizeWndProcHooks();
            ok = ok && GlobalWndProcHook() == nullptr &&
                 reinterpret_cast<WNDPROC>(GetWindowLongPtrW(wnd, GWLP_WNDPROC)) == &BareWndProc &&
                 !RegisterWndProcHook(wnd, TJvControlHook(&eater, &DestroyEater::Before), hoBeforeMsg);
            DestroyWindow(wnd);
            std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
