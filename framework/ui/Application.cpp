// TApplication: the message loop, key handling, exceptions, hints, actions looking for a target and
// system changes.
#include "FormsInternal.h"
#include "ModuleName.h"

#include <deque>

using namespace formsinternal;

// ---------------------------------------------------------------------------
// TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
    FHintWindowClass = HintWindowClassOf<THintWindow>();
    FShowHint = true;
    String exe = GetExeName();
    size_t slash = exe.find_last_of(L"\\/:");
    String name = slash == String::npos ? exe : exe.substr(slash + 1);
    size_t dot = name.rfind(L'.');
    FTitle = dot == String::npos ? name : name.substr(0, dot);
}

TApplication::~TApplication() {
    for (TApplicationEvents* e : FEvents) e->FCancelled = false;
    delete FIcon;
    if (FHintWindow) {
        TComponent* w = FHintWindow;
        FHintWindow = nullptr;
        delete w;
    }
    if (FHandle) {
        // The object is half gone: its window's last messages get default
        // handling.
        RemoveWindowObject(FHandle);
        DestroyWindow(FHandle);
    }
}

void TApplication::Initialize() { RegisterUIClasses(); }

String TApplication::GetExeName() const { return GetModuleName(nullptr); }

void TApplication::SetTitle(const String& Value) {
    FTitle = Value;
    if (FHandle) SetWindowTextW(FHandle, Value.c_str());
}

HWND TApplication::GetHandle() {
    if (FHandle) return FHandle;
    const wchar_t* windowClass =
        RegisterObjectWindowClass(TApplication::StaticClass(), AppWndProc, 0, LoadCursorW(nullptr, IDC_ARROW));
    int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    TWindowCreation creation(this);
    FHandle = CreateWindowExW(0, windowClass, FTitle.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
                              nullptr, nullptr, ModuleInstance(), nullptr);
    return FHandle;
}

LRESULT CALLBACK TApplication::AppWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* app = static_cast<TApplication*>(BindWindowAtCreation(Wnd));
    if (!app) return DefWindowProcW(Wnd, Msg, WParam, LParam);
    if (Msg == WM_NCDESTROY) {
        RemoveWindowObject(Wnd);
        if (app->FHandle == Wnd) app->FHandle = nullptr;
        return DefWindowProcW(Wnd, Msg, WParam, LParam);
    }
    if (!app->FHandle) app->FHandle = Wnd;  // messages of the creation
    TMessage m{Msg, WParam, LParam, 0};
    try {
        app->WndProc(m);
    } catch (...) {
        app->HandleException(app);
    }
    return m.Result;
}

void TApplication::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ACTIVATEAPP:
        DoActivate(Message.WParam != 0);
        break;
    case WM_CLOSE:
        if (FMainForm) FMainForm->Close();
        return;
    case WM_ENDSESSION:
        if (Message.WParam) Terminate();
        break;
    case CM_APPKEYDOWN:
        Message.Result = 0;
        return;
    case WM_SETTINGCHANGE: SettingChange(Message); return;
    case WM_FONTCHANGE: NotifyForms(CM_FONTCHANGE); break;
    case WM_TIMECHANGE: NotifyForms(CM_TIMECHANGE); break;
    case WM_GETICON:
        // Every size asked for (ICON_BIG, ICON_SMALL, ICON_SMALL2) gets the
        // application's icon; the system scales it.
        Message.Result = reinterpret_cast<LRESULT>(GetIcon()->GetHandle());
        return;
    case CM_ACTIONEXECUTE:
    case CM_ACTIONUPDATE:
        Message.Result = DispatchAction(Message.Msg, reinterpret_cast<TBasicAction*>(Message.LParam));
        return;
    }
    Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

// A changed setting goes to every form (CM_WININICHANGE, with the setting
// and the section name); a change of the non-client metrics or of every
// setting (0) also changes the system fonts: the screen reads them again
// and every form hears CM_SYSFONTCHANGED.
void TApplication::SettingChange(TMessage& Message) {
    Message.Result = DefWindowProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
    NotifyForms(CM_WININICHANGE, Message.WParam, Message.LParam);
    UINT setting = static_cast<UINT>(Message.WParam);
    if (setting == 0 || setting == SPI_SETNONCLIENTMETRICS || setting == SPI_SETICONTITLELOGFONT) {
        if (Screen) Screen->LoadSystemFonts();
        FrameMetricsChanged();
        NotifyForms(CM_SYSFONTCHANGED);
    }
}

void TApplication::NotifyForms(UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (!Screen) return;
    std::vector<TCustomForm*> forms;
    for (int i = 0; i < Screen->GetCustomFormCount(); ++i) forms.push_back(Screen->GetCustomForm(i));
    for (TCustomForm* f : forms) {
        // A form freed by an earlier one's handling is no longer listed.
        bool listed = false;
        for (int i = 0; i < Screen->GetCustomFormCount(); ++i) listed = listed || Screen->GetCustomForm(i) == f;
        if (listed) f->Perform(Msg, WParam, LParam);
    }
}

TIcon* TApplication::GetIcon() {
    if (!FIcon) {
        FIcon = new TIcon();
        HINSTANCE instance = GetModuleHandleW(nullptr);
        if (FindResourceW(instance, L"MAINICON", reinterpret_cast<LPCWSTR>(RT_GROUP_ICON)))
            FIcon->LoadFromResourceName(instance, L"MAINICON");
        else
            FIcon->SetHandle(CopyIcon(LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION))));
        FIcon->OnChange = TNotifyEvent(this, &TApplication::IconChanged);
    }
    return FIcon;
}

void TApplication::SetIcon(TIcon* Value) { GetIcon()->Assign(Value); }

void TApplication::IconChanged(TObject*) {
    if (!FHandle) return;
    HICON icon = GetIcon()->GetHandle();
    SendMessageW(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

// Each events object hears of it, newest first, over a copy of the list: a
// handler may free its own events object, another one or the form that holds
// them, so an object is told only while it lives, and nothing of one is read
// after its handler freed it. Tell answers whether it ran a handler; a
// handler that cancels the dispatch (CancelDispatch) stops it, and Done (a
// handled flag) stops it before the next object.
//
// Each object's cancel flag is left as this dispatch found it: a handler
// that cancels and then starts another dispatch (an OnMessage executing an
// action, an OnIdle pumping messages) must still stop its own.
template <class TTell, class TDone>
void TApplication::TellEvents(TTell Tell, TDone Done) {
    if (FEvents.empty()) return;
    std::deque<TFreeGuard> alive;
    for (TApplicationEvents* e : FEvents) alive.emplace_back(e);
    const std::vector<TApplicationEvents*> events(FEvents);
    for (size_t i = 0; i < events.size(); ++i) {
        if (Done()) return;
        if (alive[i].Freed()) continue;
        TApplicationEvents* e = events[i];
        const bool wasCancelled = e->FCancelled;
        TScopeExit restore([&] {
            if (!alive[i].Freed()) e->FCancelled = wasCancelled;
        });
        e->FCancelled = false;
        const bool told = Tell(e);
        if (alive[i].Freed()) continue;
        if (told && e->FCancelled) return;
    }
}

bool TApplication::ExecuteAction(TBasicAction* Action) {
    bool handled = false;
    if (OnActionExecute) OnActionExecute(Action, handled);
    TellEvents(
        [&](TApplicationEvents* e) {
            if (e->OnActionExecute) e->OnActionExecute(Action, handled);
            return false;
        },
        [&] { return handled; });
    return handled;
}

bool TApplication::UpdateAction(TBasicAction* Action) {
    bool handled = false;
    if (OnActionUpdate) OnActionUpdate(Action, handled);
    TellEvents(
        [&](TApplicationEvents* e) {
            if (e->OnActionUpdate) e->OnActionUpdate(Action, handled);
            return false;
        },
        [&] { return handled; });
    return handled;
}

bool TApplication::DispatchAction(UINT Msg, TBasicAction* Action) {
    if (!Action || !Screen) return false;
    TCustomForm* form = Screen->GetActiveCustomForm();
    if (form && form->Perform(Msg, 0, reinterpret_cast<LPARAM>(Action)) == 1) return true;
    TCustomForm* mainForm = FMainForm;
    return mainForm && mainForm != form && mainForm->Perform(Msg, 0, reinterpret_cast<LPARAM>(Action)) == 1;
}

void TApplication::SetMainForm(TForm* Value) { SetWatched(this, FMainForm, Value); }

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    ClearWatched(FMainForm, AComponent);
    ClearWatched(FActiveCustomHint, AComponent);
}

void TApplication::Run() {
    if (!FMainForm) return;
    if (FShowMainForm) {
        if (FMainForm->GetWindowState() == wsMinimized)
            Minimize();
        else
            FMainForm->SetVisible(true);
    }
    do {
        try {
            HandleMessage();
        } catch (...) {
            HandleException(this);
        }
    } while (!FTerminated);
}

void TApplication::Terminate() { PostQuitMessage(0); }

bool TApplication::ProcessMessage(MSG& Msg) {
    if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (Msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    bool handled = DoMessage(Msg);
    if (!IsHintMsg(Msg) && !handled && !IsKeyMsg(Msg) && !IsDlgMsg(Msg)) {
        TranslateMessage(&Msg);
        DispatchMessageW(&Msg);
    }
    return true;
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (ProcessMessage(msg)) {
    }
}

void TApplication::HandleMessage() {
    MSG msg{};
    if (!ProcessMessage(msg)) Idle(msg);
}

// Key messages first go to the focused control as CN_ messages, so the
// framework can turn them into dialog keys, accelerators and shortcuts;
// what nobody handles is translated and dispatched as usual.
bool TApplication::IsKeyMsg(MSG& Msg) {
    if (Msg.message < WM_KEYFIRST || Msg.message > WM_KEYLAST) return false;
    HWND wnd = GetCapture();
    if (!wnd) {
        wnd = Msg.hwnd;
        while (wnd && !IsVCLControl(wnd)) wnd = GetParent(wnd);
        if (!wnd) return false;
        return SendMessageW(wnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
    }
    if (reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(wnd, GWLP_HINSTANCE)) == ModuleInstance())
        return SendMessageW(wnd, CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
    return false;
}

bool TApplication::IsHintMsg(MSG& Msg) {
    if (FHintWindow && FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->GetHandle()) &&
        FHintWindow->IsHintMsg(Msg))
        CancelHint();
    return false;
}

bool TApplication::IsDlgMsg(MSG&) { return false; }

void TApplication::DoMouseIdle() {
    UpdateMouseControl();
    TControl* control = GetMouseControl();
    String hint;
    for (TControl* c = control; c; c = c->GetParent())
        if (!c->GetHint().empty()) {
            hint = c->GetHint();
            break;
        }
    SetHint(GetLongHint(hint));
    if (FShowHint && !control) CancelHint();
}

void TApplication::Idle(const MSG&) {
    DoMouseIdle();
    bool done = true;
    try {
        DoIdle(done);
    } catch (...) {
        HandleException(this);
    }
    if (done) WaitMessage();
}

// Without an OnHint handler the hint goes out as a hint action, which a
// status bar with AutoHint (or any control's ExecuteAction) takes.
void TApplication::SetHint(const String& Value) {
    if (FHint == Value) return;
    FHint = Value;
    bool handled = false;
    if (OnHint) {
        OnHint(this);
        handled = true;
    }
    TellEvents(
        [&](TApplicationEvents* e) {
            if (!e->OnHint) return false;
            handled = true;
            e->OnHint(e);
            return false;
        },
        [] { return false; });
    if (handled) return;
    THintAction action(nullptr);
    action.SetHint(Value);
    action.Execute();
}

void TApplication::ModalStarted() {
    ++FModalLevel;
    if (FModalLevel == 1 && OnModalBegin) OnModalBegin(this);
}

void TApplication::ModalFinished() {
    --FModalLevel;
    if (FModalLevel == 0 && OnModalEnd) OnModalEnd(this);
}

// The main form stands for the application on the task bar; without one
// the application's own window does, and only once it shows (hidden, it is
// nobody's to minimize, and minimizing would show it).
void TApplication::Minimize() {
    if (FMainForm) {
        HWND main = FMainForm->GetHandle();
        if (!IsIconic(main)) ShowWindow(main, SW_MINIMIZE);
        return;
    }
    HWND app = GetHandle();
    if (IsWindowVisible(app) && !IsIconic(app)) ShowWindow(app, SW_MINIMIZE);
}

// Only a minimized window is restored: a normal or maximized one keeps its state.
void TApplication::Restore() {
    HWND wnd = FMainForm && FMainForm->HandleAllocated() ? FMainForm->GetHandle() : GetHandle();
    if (IsIconic(wnd)) ShowWindow(wnd, SW_RESTORE);
}

void TApplication::BringToFront() {
    if (FMainForm && FMainForm->HandleAllocated()) SetForegroundWindow(FMainForm->GetHandle());
}

// Exceptions --------------------------------------------------------------------------

void TApplication::HandleException(TObject* Sender) {
    if (!std::current_exception()) return;
    if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
    try {
        throw;
    } catch (EAbort&) {
    } catch (Exception& E) {
        if (!FEvents.empty() || OnException) {
            bool any = static_cast<bool>(OnException);
            for (TApplicationEvents* e : FEvents) any = any || static_cast<bool>(e->OnException);
            if (any) {
                if (OnException) OnException(Sender, E);
                TellEvents(
                    [&](TApplicationEvents* e) {
                        if (!e->OnException) return false;
                        e->OnException(Sender, E);
                        return true;
                    },
                    [] { return false; });
                return;
            }
        }
        ShowException(E);
    } catch (std::exception& e) {
        Exception E(AnsiToString(e.what()));
        if (OnException)
            OnException(Sender, E);
        else
            ShowException(E);
    } catch (...) {
        Exception E{String()};
        if (OnException)
            OnException(Sender, E);
        else
            ShowException(E);
    }
}

void TApplication::ShowException(Exception& E) {
    if (TShowExceptionProc proc = GetShowExceptionProc())
        proc(E);
    else
        DefaultShowException(E);
}

void TApplication::DoIdle(bool& Done) {
    if (OnIdle) OnIdle(this, Done);
    TellEvents(
        [&](TApplicationEvents* e) {
            if (!e->OnIdle) return false;
            e->OnIdle(e, Done);
            return true;
        },
        [] { return false; });
}

bool TApplication::DoMessage(MSG& Msg) {
    bool handled = false;
    if (OnMessage) OnMessage(Msg, handled);
    TellEvents(
        [&](TApplicationEvents* e) {
            if (!e->OnMessage) return false;
            e->OnMessage(Msg, handled);
            return true;
        },
        [] { return false; });
    return handled;
}

void TApplication::DoActivate(bool Activating) {
    FActive = Activating;
    if (!Activating) CancelHint();
    TNotifyEvent TApplication::*ev = Activating ? &TApplication::OnActivate : &TApplication::OnDeactivate;
    if (this->*ev) (this->*ev)(this);
    TellEvents(
        [&](TApplicationEvents* e) {
            TNotifyEvent& h = Activating ? e->OnActivate : e->OnDeactivate;
            if (h) h(e);
            return false;
        },
        [] { return false; });
}

// Hints ------------------------------------------------------------------------------

void TApplication::SetShowHint(bool Value) {
    if (FShowHint == Value) return;
    FShowHint = Value;
    if (!Value) {
        CancelHint();
        if (FHintWindow) {
            THintWindow* w = FHintWindow;
            FHintWindow = nullptr;
            delete w;
        }
    }
}

void TApplication::SetHintWindowClass(THintWindowClass Value) {
    if (!Value) Value = HintWindowClassOf<THintWindow>();
    if (FHintWindowClass == Value) return;
    FHintWindowClass = Value;
    if (FHintWindow) {
        CancelHint();
        THintWindow* w = FHintWindow;
        FHintWindow = nullptr;
        delete w;
    }
}

TControl* TApplication::GetHintControl(TControl* Control) {
    TControl* c = Control;
    while (c && !c->GetShowHint()) c = c->GetParent();
    if (c && c->ComponentState().Contains(csDesigning)) c = nullptr;
    return c;
}

void TApplication::StartHintTimer(int Value, int TimerMode) {
    StopHintTimer();
    if (!FHintTimer) {
        FHintTimer = Create<TTimer>(this);
        FHintTimer->SetEnabled(false);
        FHintTimer->SetOnTimer(TNotifyEvent(this, &TApplication::HintTimerExpired));
    }
    FHintTimerMode = TimerMode;
    FHintTimer->SetInterval(static_cast<uint32_t>(std::max(Value, 1)));
    FHintTimer->SetEnabled(true);
}

void TApplication::StopHintTimer() {
    if (FHintTimer) FHintTimer->SetEnabled(false);
    FHintTimerMode = 0;
}

void TApplication::HintTimerExpired(TObject*) {
    int mode = FHintTimerMode;
    StopHintTimer();
    if (mode == htmShow) {
        POINT p{};
        GetCursorPos(&p);
        ActivateHint(p);
    } else if (mode == htmHide) {
        HideHint();
    }
}

void TApplication::HintMouseMessage(TControl* Control, TMessage& Message) {
    TPoint p;
    try {
        p = Control->ClientToScreen(LParamToPoint(Message.LParam));
    } catch (EInvalidOperation&) {
        return;  // a control without a parent window
    }
    TControl* newHint = GetHintControl(FindDragTarget(p, true));
    if (!newHint || !newHint->GetShowHint()) {
        CancelHint();
        return;
    }
    bool inRect = p.X >= FHintCursorRect.Left && p.X < FHintCursorRect.Right && p.Y >= FHintCursorRect.Top &&
                  p.Y < FHintCursorRect.Bottom;
    if (newHint != FHintControl || !inRect) {
        bool wasActive = FHintActive;
        int pause = wasActive ? FHintShortPause : FHintPause;
        newHint->Perform(CM_HINTSHOWPAUSE, wasActive, reinterpret_cast<LPARAM>(&pause));
        CancelHint();
        FHintActive = wasActive;
        FHintControl = newHint;
        FHintCursorRect = TRect();
        StartHintTimer(pause, htmShow);
    }
}

bool TApplication::DoShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo) {
    // A handler may free the hint control (or its form): the next handler
    // would be handed a control that went, so the show stops there and the
    // hint is not shown.
    const bool watched = HintInfo.HintControl != nullptr;
    TFreeGuard control(HintInfo.HintControl);
    auto gone = [&] {
        if (!watched || !control.Freed()) return false;
        HintInfo.HintControl = nullptr;
        CanShow = false;
        return true;
    };
    if (OnShowHint) OnShowHint(HintStr, CanShow, HintInfo);
    if (gone()) return false;
    TellEvents(
        [&](TApplicationEvents* e) {
            if (!e->OnShowHint) return false;
            e->OnShowHint(HintStr, CanShow, HintInfo);
            return true;
        },
        gone);
    return !gone() && CanShow;
}

void TApplication::ActivateHint(const TPoint& CursorPos) {
    FHintActive = false;
    THintInfo info;
    if (FShowHint && FHintControl && FHintControl == GetHintControl(FindDragTarget(CursorPos, true))) {
        info.HintControl = FHintControl;
        info.HintPos = TPoint(CursorPos.X, CursorPos.Y + GetSystemMetrics(SM_CYCURSOR) * 3 / 4);
        info.HintMaxWidth = Screen ? Screen->GetWidth() : 640;
        info.HintColor = FHintColor;
        info.CursorRect = FHintControl->GetClientRect();
        info.CursorPos = FHintControl->ScreenToClient(CursorPos);
        String hint;
        for (TControl* c = FHintControl; c; c = c->GetParent())
            if (!c->GetHint().empty()) {
                hint = c->GetHint();
                break;
            }
        info.HintStr = GetShortHint(hint);
        info.ReshowTimeout = 0;
        info.HideTimeout = FHintHidePause;
        info.HintWindowClass = FHintWindowClass;
        bool canShow = FHintControl->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) == 0;
        // The control's destruction clears FHintControl: a handler that
        // freed it leaves nothing to show the hint for.
        if (canShow && FHintControl) canShow = DoShowHint(info.HintStr, canShow, info);
        FHintActive = canShow && FHintControl;
        TCustomHint* custom = FHintActive ? FHintControl->GetCustomHint() : nullptr;
        if (custom && !info.HintStr.empty()) {
            // The control's custom hint shows it instead of the hint window.
            if (FHintWindow && FHintWindow->HandleAllocated()) ShowWindow(FHintWindow->GetHandle(), SW_HIDE);
            TPoint tl = FHintControl->ClientToScreen(info.CursorRect.TopLeft());
            TPoint br = FHintControl->ClientToScreen(info.CursorRect.BottomRight());
            FHintCursorRect = TRect(tl, br);
            if (FActiveCustomHint && FActiveCustomHint != custom) FActiveCustomHint->HideHint();
            SetWatched(this, FActiveCustomHint, custom);
            custom->ShowHint(FHintControl, info);
            int hide = custom->GetHideAfter() >= 0 ? custom->GetHideAfter() : info.HideTimeout;
            if (info.ReshowTimeout > 0)
                StartHintTimer(info.ReshowTimeout, htmShow);
            else
                StartHintTimer(hide, htmHide);
            return;
        }
        if (FHintActive && !info.HintStr.empty()) {
            THintWindowClass cls = info.HintWindowClass ? info.HintWindowClass : FHintWindowClass;
            if (FHintWindow && FHintWindow->ClassType() != cls->Class) {
                THintWindow* w = FHintWindow;
                FHintWindow = nullptr;
                delete w;
            }
            if (!FHintWindow) FHintWindow = cls->Make(this);
            TRect r = FHintWindow->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
            r = TRect(r.Left + info.HintPos.X, r.Top + info.HintPos.Y, r.Right + info.HintPos.X, r.Bottom + info.HintPos.Y);
            TPoint tl = FHintControl->ClientToScreen(info.CursorRect.TopLeft());
            TPoint br = FHintControl->ClientToScreen(info.CursorRect.BottomRight());
            FHintCursorRect = TRect(tl, br);
            FHintWindow->SetColor(info.HintColor);
            FHintWindow->ActivateHintData(r, info.HintStr, info.HintData);
            if (info.ReshowTimeout > 0)
                StartHintTimer(info.ReshowTimeout, htmShow);
            else
                StartHintTimer(info.HideTimeout, htmHide);
            return;
        }
    }
    if (info.ReshowTimeout > 0)
        StartHintTimer(info.ReshowTimeout, htmShow);
    else
        CancelHint();
}

void TApplication::HideHint() {
    if (TCustomHint* custom = FActiveCustomHint) {
        SetWatched(this, FActiveCustomHint, nullptr);
        custom->HideHint();
    }
    // The window may keep itself up (a hint window that hides on its own
    // terms answers false).
    if (FHintWindow && FHintWindow->HandleAllocated() && IsWindowVisible(FHintWindow->GetHandle()) &&
        FHintWindow->ShouldHideHint())
        ShowWindow(FHintWindow->GetHandle(), SW_HIDE);
}

void TApplication::CancelHint() {
    if (!FHintControl) return;
    HideHint();
    FHintControl = nullptr;
    FHintActive = false;
    StopHintTimer();
}

void TApplication::ControlDestroyed(TControl* Control) {
    if (FHintControl == Control) {
        FHintControl = nullptr;
        HideHint();
        FHintActive = false;
        StopHintTimer();
    }
    ClearWatched(FMainForm, Control);
    if (Control == FHintWindow) FHintWindow = nullptr;
}
