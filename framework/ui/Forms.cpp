#include "Forms.h"

#include "ActnList.h"
#include "CustomHint.h"
#include "StdActns.h"
#include "Menus.h"
#include "Streaming.h"
#include "SysUtils.h"
#include "WindowObjects.h"

#include <windowsx.h>

#include <algorithm>
#include <exception>

TShowExceptionProc ShowExceptionProc = nullptr;

namespace {

HINSTANCE ModuleInstance() {
    static HINSTANCE h = GetModuleHandleW(nullptr);
    return h;
}

template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

// Counts focus changes, so a focus message whose handler moved the focus
// elsewhere stops the chain of enter and exit messages.
int focusCount = 0;

bool SendFocusMessage(HWND Window, UINT Msg) {
    int count = focusCount;
    SendMessageW(Window, Msg, 0, 0);
    return focusCount == count;
}

void DefaultShowException(Exception& E) {
    String msg = E.Message;
    if (!msg.empty() && msg.back() > L'.') msg += L'.';
    HWND owner = GetActiveWindow();
    MessageBoxW(owner, msg.c_str(), Application ? Application->GetTitle().c_str() : L"Error",
                MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

enum { htmShow = 1, htmHide = 2 };

// The descriptions of a form's or frame's class and its ancestors.
bool ReadDescription(TComponent* Instance, TClass RootAncestor) {
    return InitInheritedComponent(Instance, RootAncestor);
}
constexpr UINT_PTR kHintTimerID = 1;

}  // namespace

PTypeInfo TypeInfoTIdleEvent() {
    static const PTypeInfo info =
        MakeEventTypeInfo(L"TIdleEvent", L"Sender: TObject; var Done: Boolean", String(), typeid(TIdleEvent));
    return info;
}

// ---------------------------------------------------------------------------
// TScrollingWinControl

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner) : TWinControl(AOwner) {}

// ---------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner) { InitForm(); }

TCustomForm::TCustomForm(TComponent* AOwner, int) : TScrollingWinControl(AOwner) {
    FCreatedNew = true;
    InitForm();
}

void TCustomForm::InitForm() {
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FLeft = 0;
    FTop = 0;
    FWidth = 320;
    FHeight = 240;
    FVisible = false;
    FColor = clBtnFace;
    FBrush->SetColor(clBtnFace);
    FParentColor = false;
    FParentFont = false;
    FParentCtl3D = false;
    FParentShowHint = false;
    FParentBiDiMode = false;
    FCanvas = new TControlCanvas();
    FCanvas->SetControl(this);
    FGlassFrame = new TGlassFrame(this);
    FGlassFrame->OnChange = TNotifyEvent(this, &TCustomForm::GlassFrameChanged);
    if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    // Here, not in the base destructor, so that an MDI child's window goes
    // through the client window, which then activates the next child.
    if (FHandle && FormState.Contains(fsCreatedMDIChild)) DestroyWindowHandle();
    DetachMenuBar();
    if (Screen) Screen->RemoveForm(this);
    delete FGlassFrame;
    delete FCanvas;
}

void TCustomForm::AfterConstruction() {
    TScrollingWinControl::AfterConstruction();
    if (!FCreatedNew) {
        FormState.Include(fsCreating);
        {
            TScopeExit cleanup([&] { FormState.Exclude(fsCreating); });
            bool read = ReadDescription(this, TForm::StaticClass());
            if (!read && ClassType() != TForm::StaticClass() && ClassType() != TCustomForm::StaticClass())
                throw EResNotFound(L"Resource " + ClassName() + L" not found");
        }
    }
    DoCreate();
}

void TCustomForm::BeforeDestruction() {
    Destroying();
    if (Screen) EraseValue(Screen->FSaveFocusedList, static_cast<TCustomForm*>(this));
    if (FFormStyle != fsMDIChild) {
        try {
            Hide();
        } catch (...) {
            if (Application) Application->HandleException(this);
        }
    }
    DoDestroy();
    TScrollingWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() {
    if (OnCreate) {
        try {
            OnCreate(this);
        } catch (...) {
            if (!Application) throw;
            Application->HandleException(this);
        }
    }
    // MDI children show once made.
    if (FormState.Contains(fsVisible) || FFormStyle == fsMDIChild) SetVisible(true);
}

void TCustomForm::DoDestroy() {
    if (OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            if (!Application) throw;
            Application->HandleException(this);
        }
    }
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::Paint() {
    if (OnPaint) OnPaint(this);
}

void TCustomForm::PaintWindow(HDC DC) {
    FCanvas->SetHandle(DC);
    {
        TScopeExit cleanup([&] { FCanvas->SetHandle(nullptr); });
        Paint();
    }
}

// Window ---------------------------------------------------------------------------

void TCustomForm::CreateParams(TCreateParams& Params) {
    TScrollingWinControl::CreateParams(Params);
    bool topLevel = !FParent && !FParentWindow;
    if (topLevel) {
        HWND owner = nullptr;
        if (Application) {
            TForm* main = Application->GetMainForm();
            if (Application->GetMainFormOnTaskBar()) {
                if (main && main != this && main->HandleAllocated()) owner = main->FHandle;
            } else {
                owner = Application->GetHandle();
            }
        }
        Params.WndParent = owner;
        Params.Style &= ~static_cast<DWORD>(WS_CHILD | WS_GROUP | WS_TABSTOP);
    }
    Params.WindowClass.style = CS_DBLCLKS;
    switch (FPosition) {
    case poDefault:
        Params.X = Params.Y = Params.Width = Params.Height = static_cast<int>(CW_USEDEFAULT);
        break;
    case poDefaultPosOnly: Params.X = Params.Y = static_cast<int>(CW_USEDEFAULT); break;
    case poDefaultSizeOnly: Params.Width = Params.Height = static_cast<int>(CW_USEDEFAULT); break;
    default: break;
    }
    TBorderIcons icons = FBorderIcons;
    switch (FBorderStyle) {
    case bsNone:
        if (topLevel) Params.Style |= WS_POPUP;
        icons = TBorderIcons();
        break;
    case bsSingle:
    case bsToolWindow: Params.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable:
    case bsSizeToolWin: Params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
        Params.Style |= WS_POPUP | WS_CAPTION;
        Params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        Params.WindowClass.style |= CS_DBLCLKS | CS_SAVEBITS;
        break;
    }
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (FBorderStyle == bsSingle || FBorderStyle == bsSizeable) {
        if (icons.Contains(biMinimize)) Params.Style |= WS_MINIMIZEBOX;
        if (icons.Contains(biMaximize)) Params.Style |= WS_MAXIMIZEBOX;
    } else {
        icons = icons * TBorderIcons{biSystemMenu, biHelp};
    }
    if (FWindowState == wsMinimized)
        Params.Style |= WS_MINIMIZE;
    else if (FWindowState == wsMaximized)
        Params.Style |= WS_MAXIMIZE;
    if (icons.Contains(biSystemMenu)) Params.Style |= WS_SYSMENU;
    if (icons.Contains(biHelp) && !icons.Contains(biMinimize) && !icons.Contains(biMaximize))
        Params.ExStyle |= WS_EX_CONTEXTHELP;
    if (FFormStyle == fsStayOnTop && topLevel) Params.ExStyle |= WS_EX_TOPMOST;
    if (FFormStyle == fsMDIChild && topLevel) {
        Params.WndParent = MDIClientOfMainForm();
        Params.Style |= WS_CHILD | WS_CLIPSIBLINGS;
        Params.Style &= ~static_cast<DWORD>(WS_POPUP);
        Params.ExStyle |= WS_EX_MDICHILD;
    }
}

void TCustomForm::CreateWnd() {
    TScrollingWinControl::CreateWnd();
    AttachMenuBar();
    if (FGlassFrame->FrameExtended()) FGlassFrame->Apply(FHandle);
    if (FFormStyle == fsStayOnTop && !(GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD))
        SetWindowPos(FHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (FFormStyle == fsMDIForm && !FClientHandle) {
        CLIENTCREATESTRUCT ccs{};
        ccs.hWindowMenu = WindowMenuHandle();
        ccs.idFirstChild = 0xFF00;
        // MDIS_ALLCHILDSTYLES: a child shows when its form does, not at once.
        FClientHandle = CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_HSCROLL |
                                            WS_VSCROLL | MDIS_ALLCHILDSTYLES,
                                        0, 0, 0, 0, FHandle, nullptr, ModuleInstance(), &ccs);
        if (!FClientHandle) RaiseLastOSError();
        Realign();
    }
}

// An MDI child is made by the main form's client window, which adds it to
// its list (and to the window menu); the window still comes to the control
// through the framework's window procedure like any other.
void TCustomForm::CreateWindowHandle(const TCreateParams& Params) {
    if (FFormStyle != fsMDIChild) {
        TScrollingWinControl::CreateWindowHandle(Params);
        return;
    }
    MDICREATESTRUCTW mcs{};
    mcs.szClass = Params.WinClassName.c_str();
    mcs.szTitle = Params.Caption.c_str();
    mcs.hOwner = Params.WindowClass.hInstance;
    mcs.x = Params.X;
    mcs.y = Params.Y;
    mcs.cx = Params.Width;
    mcs.cy = Params.Height;
    mcs.style = Params.Style;
    mcs.lParam = reinterpret_cast<LPARAM>(Params.Param);
    HWND h = reinterpret_cast<HWND>(
        SendMessageW(Params.WndParent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    if (h) {
        FHandle = h;
        FormState.Include(fsCreatedMDIChild);
    }
}

void TCustomForm::DestroyWindowHandle() {
    DetachMenuBar();
    FClientHandle = nullptr;
    if (FHandle && FormState.Contains(fsCreatedMDIChild)) {
        FormState.Exclude(fsCreatedMDIChild);
        HWND h = FHandle;
        ControlState.Include(csDestroyingHandle);
        // Through the client window, so that it drops the child from its
        // list and its window menu.
        SendMessageW(::GetParent(h), WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
        ControlState.Exclude(csDestroyingHandle);
        if (FHandle != h) {
            FShowing = false;
            return;
        }
    }
    TScrollingWinControl::DestroyWindowHandle();
}

void TCustomForm::AlignControls(TControl* AControl, TRect& Rect) {
    TScrollingWinControl::AlignControls(AControl, Rect);
    if (FClientHandle)
        SetWindowPos(FClientHandle, HWND_BOTTOM, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                     SWP_NOACTIVATE);
}

// The MDI window procedures take the place of the default one. The frame's
// WM_SIZE stays with the default procedure: the frame's would stretch the
// client window over the aligned controls.
void TCustomForm::DefaultHandler(TMessage& Message) {
    if (FHandle && Message.Msg < WM_USER && Message.Msg != WM_CONTEXTMENU) {
        if (FClientHandle && Message.Msg != WM_SIZE) {
            Message.Result = DefFrameProcW(FHandle, FClientHandle, Message.Msg, Message.WParam, Message.LParam);
            return;
        }
        if (FormState.Contains(fsCreatedMDIChild)) {
            Message.Result = DefMDIChildProcW(FHandle, Message.Msg, Message.WParam, Message.LParam);
            return;
        }
    }
    TScrollingWinControl::DefaultHandler(Message);
}

HWND TCustomForm::MDIClientOfMainForm() {
    TForm* main = Application ? Application->GetMainForm() : nullptr;
    if (!main || main->FFormStyle != fsMDIForm) throw EInvalidOperation(L"Cannot create form. No MDI forms are currently active");
    main->HandleNeeded();
    return main->FClientHandle;
}

HMENU TCustomForm::WindowMenuHandle() {
    return FWindowMenu ? FWindowMenu->GetHandle() : nullptr;
}

void TCustomForm::SetWindowMenu(TMenuItem* Value) {
    if (FWindowMenu == Value) return;
    if (FWindowMenu) FWindowMenu->RemoveFreeNotification(this);
    FWindowMenu = Value;
    if (Value) Value->FreeNotification(this);
    if (FClientHandle) {
        SendMessageW(FClientHandle, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(WindowMenuHandle()));
        DrawMenuBar(FHandle);
    }
}

int TCustomForm::GetMDIChildCount() {
    int n = 0;
    if (!FClientHandle || !Screen) return 0;
    for (TCustomForm* f : Screen->FCustomForms)
        if (f->FormState.Contains(fsCreatedMDIChild) && f->FHandle && ::GetParent(f->FHandle) == FClientHandle &&
            dynamic_cast<TForm*>(f))
            ++n;
    return n;
}

TForm* TCustomForm::GetMDIChildren(int Index) {
    if (FClientHandle && Screen) {
        for (TCustomForm* f : Screen->FCustomForms) {
            auto* form = dynamic_cast<TForm*>(f);
            if (form && f->FormState.Contains(fsCreatedMDIChild) && f->FHandle &&
                ::GetParent(f->FHandle) == FClientHandle && Index-- == 0)
                return form;
        }
    }
    return nullptr;
}

TForm* TCustomForm::GetActiveMDIChild() {
    if (!FClientHandle) return nullptr;
    auto h = reinterpret_cast<HWND>(SendMessageW(FClientHandle, WM_MDIGETACTIVE, 0, 0));
    return dynamic_cast<TForm*>(FindControl(h));
}

void TCustomForm::Cascade() {
    if (FClientHandle) SendMessageW(FClientHandle, WM_MDICASCADE, 0, 0);
}

void TCustomForm::Tile() {
    if (FClientHandle)
        SendMessageW(FClientHandle, WM_MDITILE, FTileMode == tbHorizontal ? MDITILE_HORIZONTAL : MDITILE_VERTICAL, 0);
}

void TCustomForm::ArrangeIcons() {
    if (FClientHandle) SendMessageW(FClientHandle, WM_MDIICONARRANGE, 0, 0);
}

void TCustomForm::Next() {
    if (FClientHandle) SendMessageW(FClientHandle, WM_MDINEXT, 0, 0);
}

void TCustomForm::Previous() {
    if (FClientHandle) SendMessageW(FClientHandle, WM_MDINEXT, 0, 1);
}

void TCustomForm::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    // The window style follows the parent (child window or top-level), so
    // the window is made anew.
    if (FHandle) DestroyHandle();
    TScrollingWinControl::SetParent(AParent);
    if (FParent) UpdateControlState();
}

void TCustomForm::SetMenu(TMainMenu* Value) {
    if (FMenu == Value) return;
    if (FMenu) {
        DetachMenuBar();
        FMenu->RemoveFreeNotification(this);
    }
    FMenu = Value;
    if (Value) Value->FreeNotification(this);
    AttachMenuBar();
}

// The main menu is the window's menu bar. Only a top-level window has one:
// a child window (an MDI child, a form parented to a control) would take the
// menu's handle as its control identifier.
void TCustomForm::AttachMenuBar() {
    if (!FHandle || !FMenu || (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD)) return;
    ::SetMenu(FHandle, FMenu->GetHandle());
    FMenu->SetWindowHandle(FHandle);
    DrawMenuBar(FHandle);
}

// The system destroys the menu of a window that it destroys: the menu's
// handles stay with the menu, so it leaves the window first.
void TCustomForm::DetachMenuBar() {
    if (!FMenu) return;
    if (FHandle && ::GetMenu(FHandle) && !(GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD)) {
        ::SetMenu(FHandle, nullptr);
        DrawMenuBar(FHandle);
    }
    if (FMenu->GetWindowHandle() == FHandle) FMenu->SetWindowHandle(nullptr);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TScrollingWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (FMenu && static_cast<TComponent*>(FMenu) == AComponent) {
        if (FHandle && !(GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD)) ::SetMenu(FHandle, nullptr);
        FMenu = nullptr;
    }
    if (FWindowMenu && static_cast<TComponent*>(FWindowMenu) == AComponent) FWindowMenu = nullptr;
    if (FActiveControl && static_cast<TComponent*>(FActiveControl) == AComponent) FActiveControl = nullptr;
    if (FFocusedControl && static_cast<TComponent*>(FFocusedControl) == AComponent) FFocusedControl = nullptr;
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (FBorderIcons == Value) return;
    FBorderIcons = Value;
    RecreateWnd();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (FFormStyle == Value) return;
    FFormStyle = Value;
    if (FHandle && !(GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD))
        SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState Value) {
    if (FWindowState == Value) return;
    FWindowState = Value;
    if (FHandle && FShowing) UpdateWindowState();
}

void TCustomForm::UpdateWindowState() {
    static const int cmds[] = {SW_SHOWNORMAL, SW_MINIMIZE, SW_SHOWMAXIMIZED};
    if (FHandle) ShowWindow(FHandle, cmds[FWindowState]);
}

void TCustomForm::SetPosition(TPosition Value) {
    if (FPosition == Value) return;
    FPosition = Value;
    FPositioned = false;
}

void TCustomForm::SetClientWidth(int32_t Value) {
    if (ComponentState().Contains(csLoading)) {
        FClientWidth = Value;
        return;
    }
    TControl::SetClientWidth(Value);
}

void TCustomForm::SetClientHeight(int32_t Value) {
    if (ComponentState().Contains(csLoading)) {
        FClientHeight = Value;
        return;
    }
    TControl::SetClientHeight(Value);
}

void TCustomForm::SetFormVisible(bool Value) {
    if (FormState.Contains(fsCreating) || ComponentState().Contains(csLoading)) {
        if (Value)
            FormState.Include(fsVisible);
        else
            FormState.Exclude(fsVisible);
        return;
    }
    SetVisible(Value);
}

void TCustomForm::Loaded() {
    TScrollingWinControl::Loaded();
    if (FClientWidth > 0) TControl::SetClientWidth(FClientWidth);
    if (FClientHeight > 0) TControl::SetClientHeight(FClientHeight);
    FClientWidth = FClientHeight = 0;
    if (TWinControl* c = FActiveControl) {
        FActiveControl = nullptr;
        if (c->CanFocus()) SetActiveControl(c);
    }
    if (!FormState.Contains(fsCreating) && FormState.Contains(fsVisible)) SetVisible(true);
}

void TCustomForm::GetChildren(TGetChildProc Proc, TComponent* Root) {
    TScrollingWinControl::GetChildren(Proc, Root);
    if (Root != this) return;
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        if (!c->HasParent()) Proc(c);
    }
}

// Showing ------------------------------------------------------------------------------

void TCustomForm::Show() {
    SetVisible(true);
    BringToFront();
}

void TCustomForm::ApplyPosition() {
    if (FPositioned) return;
    FPositioned = true;
    if (FParent) return;
    TRect area;
    switch (FPosition) {
    case poScreenCenter: {
        TMonitor* m = Screen ? Screen->MonitorFromWindow(FHandle) : nullptr;
        area = m ? m->GetWorkareaRect() : TRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
        break;
    }
    case poDesktopCenter: area = Screen ? Screen->GetDesktopRect() : TRect(); break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
        TCustomForm* ref = nullptr;
        if (FPosition == poOwnerFormCenter) ref = dynamic_cast<TCustomForm*>(Owner());
        if (!ref && Application) ref = Application->GetMainForm();
        if (!ref || ref == this) {
            area = Screen ? Screen->GetWorkAreaRect() : TRect();
        } else {
            area = ref->GetBoundsRect();
        }
        break;
    }
    default: return;
    }
    SetBounds(area.Left + (area.Width() - FWidth) / 2, area.Top + (area.Height() - FHeight) / 2, FWidth, FHeight);
}

void TCustomForm::CMShowingChangedForm(TMessage&) {
    if (FormState.Contains(fsShowing)) throw EInvalidOperation(L"Cannot change Visible in OnShow or OnHide");
    FormState.Include(fsShowing);
    {
        TScopeExit cleanup([&] { FormState.Exclude(fsShowing); });
        // An MDI child shows (and activates) like a window of its own.
        bool child = (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD) != 0 && !FormState.Contains(fsCreatedMDIChild);
        if (FShowing) {
            try {
                DoShow();
            } catch (...) {
                if (!Application) throw;
                Application->HandleException(this);
            }
            ApplyPosition();
            if (child) {
                SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                             SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                static const int cmds[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
                ShowWindow(FHandle, cmds[FWindowState]);
                if (FormState.Contains(fsCreatedMDIChild)) {
                    // A child made hidden is unknown to the window menu and
                    // not active: shown, it becomes both.
                    HWND client = ::GetParent(FHandle);
                    SendMessageW(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(FHandle), 0);
                    SendMessageW(client, WM_MDIREFRESHMENU, 0, 0);
                    if (HWND frame = ::GetParent(client)) DrawMenuBar(frame);
                }
            }
        } else {
            // A form that is being destroyed loses its window right after:
            // hiding it first would only cost time (and flicker).
            if (ComponentState().Contains(csDestroying))
                ;
            else if (child)
                SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            else
                ShowWindow(FHandle, SW_HIDE);
            try {
                DoHide();
            } catch (...) {
                if (!Application) throw;
                Application->HandleException(this);
            }
        }
    }
}

bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    if (FormState.Contains(fsModal)) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = FFormStyle == fsMDIChild
                              ? (FBorderIcons.Contains(biMinimize) ? caMinimize : caNone)
                              : caHide;
    DoClose(action);
    if (action == caNone) return;
    if (Application && Application->GetMainForm() == this)
        Application->Terminate();
    else if (action == caHide)
        Hide();
    else if (action == caMinimize)
        SetWindowState(wsMinimized);
    else
        Release();
}

void TCustomForm::Release() {
    PostMessageW(GetHandle(), CM_RELEASE, 0, 0);
}

void TCustomForm::CMRelease(TMessage&) { delete this; }

void TCustomForm::CloseModal() {
    TCloseAction action = caNone;
    if (CloseQuery()) {
        action = caHide;
        DoClose(action);
    }
    switch (action) {
    case caNone: FModalResult = mrNone; break;
    case caFree: Release(); break;
    default: break;
    }
}

namespace {
// The other enabled, visible top-level windows of this thread, disabled
// while a modal form runs.
struct TaskWindows {
    HWND Active;
    std::vector<HWND> Windows;
};

BOOL CALLBACK DisableTaskWindow(HWND Wnd, LPARAM Data) {
    auto* t = reinterpret_cast<TaskWindows*>(Data);
    if (Wnd != t->Active && IsWindowVisible(Wnd) && IsWindowEnabled(Wnd)) {
        t->Windows.push_back(Wnd);
        EnableWindow(Wnd, FALSE);
    }
    return TRUE;
}
}  // namespace

int TCustomForm::ShowModal() {
    CancelDrag();
    if (FVisible || !GetEnabled() || FormState.Contains(fsModal) || FFormStyle == fsMDIChild)
        throw EInvalidOperation(L"Cannot make a visible window modal");
    if (HWND capture = GetCapture()) SendMessageW(capture, WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    if (Application) Application->ModalStarted();
    FormState.Include(fsModal);
    HWND activeWindow = GetActiveWindow();
    TCursor saveCursor = Screen ? Screen->GetCursor() : crDefault;
    if (Screen) {
        Screen->FSaveFocusedList.insert(Screen->FSaveFocusedList.begin(), Screen->FFocusedForm);
        Screen->FFocusedForm = this;
        Screen->SetCursor(crDefault);
    }
    TaskWindows tasks{GetHandle(), {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableTaskWindow, reinterpret_cast<LPARAM>(&tasks));
    int result = mrNone;
    TScopeExit restore([&] {
        for (HWND w : tasks.Windows)
            if (IsWindow(w)) EnableWindow(w, TRUE);
        if (Screen) {
            if (!Screen->FSaveFocusedList.empty()) {
                Screen->FFocusedForm = Screen->FSaveFocusedList.front();
                Screen->FSaveFocusedList.erase(Screen->FSaveFocusedList.begin());
            }
            Screen->SetCursor(saveCursor);
        }
        if (activeWindow && IsWindow(activeWindow)) SetActiveWindow(activeWindow);
        FormState.Exclude(fsModal);
        if (Application) Application->ModalFinished();
    });
    Show();
    {
        TScopeExit hide([&] { Hide(); });
        SendMessageW(FHandle, CM_ACTIVATE, 0, 0);
        FModalResult = mrNone;
        do {
            Application->HandleMessage();
            if (Application->GetTerminated())
                FModalResult = mrCancel;
            else if (FModalResult != mrNone)
                CloseModal();
        } while (FModalResult == mrNone);
        result = FModalResult;
        SendMessageW(FHandle, CM_DEACTIVATE, 0, 0);
        if (GetActiveWindow() != FHandle) activeWindow = nullptr;
    }
    return result;
}

// Focus ------------------------------------------------------------------------------

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (FActiveControl == Control) return;
    bool loading = ComponentState().Contains(csLoading);
    if (Control && !(Control != this && GetParentForm(Control) == this && (loading || Control->CanFocus())))
        throw EInvalidOperation(L"Cannot focus a disabled or invisible window");
    FActiveControl = Control;
    if (!loading && FActive) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
    bool wasActive = FActive;
    SetActiveControl(Control);
    if (!wasActive) SetFocus();
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    if (Removing && Control->ContainsControl(FFocusedControl)) FFocusedControl = Control->GetParent();
    if (Control->ContainsControl(FActiveControl)) SetActiveControl(nullptr);
}

void TCustomForm::SetWindowFocus() {
    HWND focus = FActiveControl ? FActiveControl->GetHandle() : GetHandle();
    if (focus && GetFocus() != focus) ::SetFocus(focus);
}

void TCustomForm::SetFocus() {
    if (FActive) return;
    if (!(FVisible && GetEnabled())) throw EInvalidOperation(L"Cannot focus a disabled or invisible window");
    SetWindowFocus();
}

void TCustomForm::SetActive(bool Value) {
    FActive = Value;
    if (!Value) return;
    if (!FActiveControl) FActiveControl = FindNextControl(nullptr, true, true, false);
    SetWindowFocus();
}

// The focus reaches Control: the forms hear of their (de)activation, the
// controls between the old focus and the new one hear of their exit and
// enter (outermost first on entering), then everything on the form hears of
// the change.
bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    ++focusCount;
    FActiveControl = Control != this ? Control : nullptr;
    if (Screen) Screen->SetActiveFocus(this, Control);
    if (Control->ControlState.Contains(csFocusing)) return false;
    Control->ControlState.Include(csFocusing);
    struct Guard {
        TWinControl* c;
        ~Guard() { c->ControlState.Exclude(csFocusing); }
    } guard{Control};
    if (Screen && Screen->FFocusedForm != this) {
        if (TCustomForm* old = Screen->FFocusedForm) {
            Screen->FFocusedForm = nullptr;
            if (old->HandleAllocated() && !SendFocusMessage(old->FHandle, CM_DEACTIVATE)) return false;
        }
        Screen->FFocusedForm = this;
        if (!SendFocusMessage(GetHandle(), CM_ACTIVATE)) return false;
    }
    if (!FFocusedControl) FFocusedControl = this;
    if (FFocusedControl != Control) {
        while (FFocusedControl && !FFocusedControl->ContainsControl(Control)) {
            HWND h = FFocusedControl->GetHandle();
            FFocusedControl = FFocusedControl->GetParent();
            if (!SendFocusMessage(h, CM_EXIT)) return false;
        }
        while (FFocusedControl != Control) {
            TWinControl* c = Control;
            while (c->GetParent() != FFocusedControl) c = c->GetParent();
            FFocusedControl = c;
            if (!SendFocusMessage(c->GetHandle(), CM_ENTER)) return false;
        }
        Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
    }
    return true;
}

void TCustomForm::SendCancelMode(TControl* Sender) {
    if (FActive && FActiveControl) FActiveControl->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
}

// A key nobody else wanted: the form's OnShortCut, its menu, then the
// shortcuts of its action lists.
bool TCustomForm::IsShortCut(TMessage& Message) {
    bool handled = false;
    if (OnShortCut) OnShortCut(Message, handled);
    if (!handled && FMenu) handled = FMenu->IsShortCut(Message);
    if (!handled) handled = DispatchActionShortCut(this, Message);
    return handled;
}

// Messages ---------------------------------------------------------------------------

void TCustomForm::WMActivate(TMessage& Message) {
    if (FFormStyle != fsMDIForm) SetActive(LOWORD(Message.WParam) != WA_INACTIVE);
}

void TCustomForm::WMClose(TMessage&) { Close(); }

void TCustomForm::WMGetMinMaxInfo(TMessage& Message) {
    DefaultHandler(Message);
    auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
    if (FConstraints->GetMinWidth() > 0) info->ptMinTrackSize.x = FConstraints->GetMinWidth();
    if (FConstraints->GetMinHeight() > 0) info->ptMinTrackSize.y = FConstraints->GetMinHeight();
    if (FConstraints->GetMaxWidth() > 0) info->ptMaxTrackSize.x = FConstraints->GetMaxWidth();
    if (FConstraints->GetMaxHeight() > 0) info->ptMaxTrackSize.y = FConstraints->GetMaxHeight();
}

void TCustomForm::CMActivate(TMessage&) {
    if (!ComponentState().Contains(csReading))
        Activate();
    else
        FormState.Include(fsActivated);
}

void TCustomForm::CMDeactivate(TMessage&) {
    if (!ComponentState().Contains(csReading))
        Deactivate();
    else
        FormState.Exclude(fsActivated);
}

// Tab and the arrow keys move the focus between the form's controls; other
// dialog keys go to every control (default and cancel buttons).
void TCustomForm::CMDialogKey(TMessage& Message) {
    if (GetKeyState(VK_MENU) >= 0) {
        switch (Message.WParam) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) >= 0) {
                SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
                Message.Result = 1;
                return;
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (FActiveControl && FActiveControl->GetParent()) {
                FActiveControl->GetParent()->SelectNext(FActiveControl,
                                                        Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN, false);
                Message.Result = 1;
            }
            return;
        }
    }
    Broadcast(Message);
}

void TCustomForm::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ACTIVATE: WMActivate(Message); return;
    case WM_CLOSE: WMClose(Message); return;
    case WM_GETMINMAXINFO: WMGetMinMaxInfo(Message); return;
    case WM_SYSCOLORCHANGE: {
        DefaultHandler(Message);
        TMessage m{CM_SYSCOLORCHANGE, 0, 0, 0};
        Broadcast(m);
        return;
    }
    case WM_PAINT:
        if (FHandle && IsIconic(FHandle)) {
            TScrollingWinControl::WndProc(Message);
        } else {
            TControlStateScope painting(ControlState, csCustomPaint);
            TScrollingWinControl::WndProc(Message);
        }
        return;
    case WM_SIZE:
        TScrollingWinControl::WndProc(Message);
        switch (Message.WParam) {
        case SIZE_RESTORED: FWindowState = wsNormal; break;
        case SIZE_MINIMIZED: FWindowState = wsMinimized; break;
        case SIZE_MAXIMIZED: FWindowState = wsMaximized; break;
        }
        return;
    case WM_COMMAND:
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
    case WM_MENUCHAR:
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        // The menu bar's messages go to the main menu; the rest (a control's
        // notifications) to the control that sent them.
        if (FMenu && FMenu->DispatchMenuMessage(Message)) return;
        break;
    case WM_MDIACTIVATE:
        DefaultHandler(Message);
        if (FormState.Contains(fsCreatedMDIChild)) FActive = reinterpret_cast<HWND>(Message.LParam) == FHandle;
        return;
    case WM_NCDESTROY:
        // The client window went with the frame's children.
        FClientHandle = nullptr;
        FormState.Exclude(fsCreatedMDIChild);
        break;
    case CM_SHOWINGCHANGED: CMShowingChangedForm(Message); return;
    case CM_ACTIVATE: CMActivate(Message); return;
    case CM_DEACTIVATE: CMDeactivate(Message); return;
    case CM_DIALOGKEY: CMDialogKey(Message); return;
    case CM_RELEASE: CMRelease(Message); return;
    case CM_ACTIONEXECUTE: CMActionExecute(Message); return;
    case CM_ACTIONUPDATE: CMActionUpdate(Message); return;
    }
    TScrollingWinControl::WndProc(Message);
}

void TCustomForm::GlassFrameChanged(TObject*) {
    if (!FHandle) return;
    FGlassFrame->Apply(FHandle);
    Invalidate();
}

namespace {
// Offers Action to the control: through ExecuteAction or UpdateAction.
bool OfferAction(TControl* Control, TBasicAction* Action, bool Execute) {
    if (!Control) return false;
    return Execute ? Control->ExecuteAction(Action) : Control->UpdateAction(Action);
}

bool OfferToChildren(TWinControl* Container, TBasicAction* Action, bool Execute) {
    if (!Container->GetShowing()) return false;
    for (int i = 0; i < Container->GetControlCount(); ++i) {
        TControl* c = Container->GetControl(i);
        if (c->GetVisible() && OfferAction(c, Action, Execute)) return true;
        if (auto* w = dynamic_cast<TWinControl*>(c); w && OfferToChildren(w, Action, Execute)) return true;
    }
    return false;
}
}  // namespace

void TCustomForm::CMActionExecute(TMessage& Message) {
    auto* action = reinterpret_cast<TBasicAction*>(Message.LParam);
    if (ComponentState().Contains(csDesigning) || !FShowing || !action) return;
    if (OfferAction(FActiveControl, action, true) || OfferAction(this, action, true) ||
        OfferToChildren(this, action, true))
        Message.Result = 1;
}

void TCustomForm::CMActionUpdate(TMessage& Message) {
    auto* action = reinterpret_cast<TBasicAction*>(Message.LParam);
    if (ComponentState().Contains(csDesigning) || !FShowing || !action) return;
    if (OfferAction(FActiveControl, action, false) || OfferAction(this, action, false) ||
        OfferToChildren(this, action, false))
        Message.Result = 1;
}

T_PUBLISHED(TCustomForm) {
    P.Unit(L"Forms");
    P.Prop(L"ActiveControl", &C::GetActiveControl, &C::SetActiveControl);
    P.Prop(L"BorderIcons", &C::GetBorderIcons, &C::SetBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Default(bsSizeable);
    P.Prop(L"GlassFrame", &C::GetGlassFrame, &C::SetGlassFrame);
    P.Prop(L"ClientHeight", &C::GetClientHeight, &C::SetClientHeight);
    P.Prop(L"ClientWidth", &C::GetClientWidth, &C::SetClientWidth);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clBtnFace);
    P.Prop(L"DefaultMonitor", &C::GetDefaultMonitor, &C::SetDefaultMonitor).Default(dmActiveForm);
    P.Prop(L"FormStyle", &C::GetFormStyle, &C::SetFormStyle).Default(fsNormal);
    P.Prop(L"KeyPreview", &C::GetKeyPreview, &C::SetKeyPreview).Default(false);
    P.Prop(L"Menu", &C::GetMenu, &C::SetMenu);
    P.Prop(L"OldCreateOrder", &C::GetOldCreateOrder, &C::SetOldCreateOrder);
    P.Prop(L"PixelsPerInch", &C::GetPixelsPerInch, &C::SetPixelsPerInch);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(poDesigned);
    P.Prop(L"Scaled", &C::GetScaled, &C::SetScaled).Default(true);
    P.Prop(L"Visible", &C::GetVisible, &C::SetFormVisible).Default(false);
    P.Prop(L"TileMode", &C::GetTileMode, &C::SetTileMode).Default(tbHorizontal);
    P.Prop(L"WindowMenu", &C::GetWindowMenu, &C::SetWindowMenu);
    P.Prop(L"WindowState", &C::GetWindowState, &C::SetWindowState).Default(wsNormal);
    P.Prop(L"OnActivate", &C::OnActivate);
    P.Prop(L"OnClose", &C::OnClose);
    P.Prop(L"OnCloseQuery", &C::OnCloseQuery);
    P.Prop(L"OnCreate", &C::OnCreate);
    P.Prop(L"OnDeactivate", &C::OnDeactivate);
    P.Prop(L"OnDestroy", &C::OnDestroy);
    P.Prop(L"OnHide", &C::OnHide);
    P.Prop(L"OnPaint", &C::OnPaint);
    P.Prop(L"OnShortCut", &C::OnShortCut);
    P.Prop(L"OnShow", &C::OnShow);
}

// ---------------------------------------------------------------------------
// Frames

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FWidth = 320;
    FHeight = 240;
}

void TCustomFrame::AfterConstruction() {
    TScrollingWinControl::AfterConstruction();
    if (ClassType() != TFrame::StaticClass() && ClassType() != TCustomFrame::StaticClass() &&
        !ComponentState().Contains(csLoading)) {
        bool read = ReadDescription(this, TFrame::StaticClass());
        if (!read) throw EResNotFound(L"Resource " + ClassName() + L" not found");
    }
}

void TCustomFrame::GetChildren(TGetChildProc Proc, TComponent* Root) {
    TScrollingWinControl::GetChildren(Proc, Root);
    if (Root != this) return;
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* c = Components(i);
        if (!c->HasParent()) Proc(c);
    }
}

// ---------------------------------------------------------------------------
// TMonitor and TScreen

TRect TMonitor::GetBoundsRect() const {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(FHandle, &mi);
    return mi.rcMonitor;
}

TRect TMonitor::GetWorkareaRect() const {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(FHandle, &mi);
    return mi.rcWork;
}

bool TMonitor::GetPrimary() const {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(FHandle, &mi);
    return (mi.dwFlags & MONITORINFOF_PRIMARY) != 0;
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
    FMenuFont = new TFont();
    FHintFont = new TFont();
    FIconFont = new TFont();
    LoadSystemFonts();
}

TScreen::~TScreen() {
    for (TMonitor* m : FMonitors) delete m;
    delete FMenuFont;
    delete FHintFont;
    delete FIconFont;
    delete FFonts;
}

namespace {
void AssignLogFont(TFont* Font, const LOGFONTW& lf) {
    HFONT h = CreateFontIndirectW(&lf);
    if (!h) return;
    Font->SetHandle(h);
    DeleteObject(h);
}
}  // namespace

void TScreen::LoadSystemFonts() {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) {
        AssignLogFont(FMenuFont, ncm.lfMenuFont);
        AssignLogFont(FHintFont, ncm.lfStatusFont);
    }
    FHintFont->SetColor(clInfoText);
    LOGFONTW lf{};
    if (SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0)) AssignLogFont(FIconFont, lf);
}

void TScreen::AddForm(TCustomForm* Form) { FCustomForms.push_back(Form); }

int TScreen::GetFormCount() const {
    int n = 0;
    for (TCustomForm* f : FCustomForms)
        if (dynamic_cast<TForm*>(f)) ++n;
    return n;
}

TForm* TScreen::GetForm(int Index) const {
    int n = 0;
    for (TCustomForm* f : FCustomForms)
        if (auto* form = dynamic_cast<TForm*>(f))
            if (n++ == Index) return form;
    throw EListError(L"List index out of bounds (" + IntToStr(Index) + L")");
}

void TScreen::RemoveForm(TCustomForm* Form) {
    EraseValue(FCustomForms, Form);
    EraseValue(FSaveFocusedList, Form);
    if (FFocusedForm == Form) FFocusedForm = nullptr;
    if (FActiveCustomForm == Form) {
        FActiveCustomForm = nullptr;
        FActiveForm = nullptr;
        FActiveControl = nullptr;
    }
    if (FActiveControl && Form->ContainsControl(FActiveControl)) FActiveControl = nullptr;
}

void TScreen::SetActiveFocus(TCustomForm* Form, TWinControl* Control) {
    bool formChanged = FActiveCustomForm != Form;
    FActiveControl = Control;
    FActiveCustomForm = Form;
    EraseValue(FCustomForms, Form);
    FCustomForms.insert(FCustomForms.begin(), Form);
    FActiveForm = dynamic_cast<TForm*>(Form);
    if (OnActiveControlChange) OnActiveControlChange(this);
    if (formChanged && OnActiveFormChange) OnActiveFormChange(this);
}

void TScreen::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    if (Value == crDefault) {
        // The window under the mouse sets its own cursor again.
        POINT p;
        GetCursorPos(&p);
        HWND h = WindowFromPoint(p);
        if (h && GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId()) {
            LRESULT code = SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
            SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(code, WM_MOUSEMOVE));
            return;
        }
    }
    ::SetCursor(GetCursors(Value));
}

HCURSOR TScreen::GetCursors(int Index) {
    for (auto& c : FCursors)
        if (c.first == Index) return c.second;
    const wchar_t* id = IDC_ARROW;
    switch (Index) {
    case crNone: return nullptr;
    case crCross: id = IDC_CROSS; break;
    case crIBeam: id = IDC_IBEAM; break;
    case crSizeNESW: id = IDC_SIZENESW; break;
    case crSizeNS:
    case crVSplit: id = IDC_SIZENS; break;
    case crSizeNWSE: id = IDC_SIZENWSE; break;
    case crSizeWE:
    case crHSplit: id = IDC_SIZEWE; break;
    case crUpArrow: id = IDC_UPARROW; break;
    case crHourGlass:
    case crSQLWait: id = IDC_WAIT; break;
    case crNoDrop:
    case crNo: id = IDC_NO; break;
    case crAppStart: id = IDC_APPSTARTING; break;
    case crHelp: id = IDC_HELP; break;
    case crHandPoint: id = IDC_HAND; break;
    case crSizeAll: id = IDC_SIZEALL; break;
    default: break;
    }
    return LoadCursorW(nullptr, id);
}

void TScreen::SetCursors(int Index, HCURSOR Handle) {
    for (auto& c : FCursors)
        if (c.first == Index) {
            c.second = Handle;
            return;
        }
    FCursors.emplace_back(Index, Handle);
}

namespace {
BOOL CALLBACK CollectMonitor(HMONITOR Monitor, HDC, LPRECT, LPARAM Data) {
    reinterpret_cast<std::vector<HMONITOR>*>(Data)->push_back(Monitor);
    return TRUE;
}
}  // namespace

// The monitor objects stay: one per monitor handle ever seen, listed in the
// system's current order.
void TScreen::UpdateMonitors() {
    std::vector<HMONITOR> handles;
    EnumDisplayMonitors(nullptr, nullptr, CollectMonitor, reinterpret_cast<LPARAM>(&handles));
    std::vector<TMonitor*> list;
    for (size_t i = 0; i < handles.size(); ++i) {
        TMonitor* m = nullptr;
        for (TMonitor* old : FMonitors)
            if (old->FHandle == handles[i]) m = old;
        if (!m) {
            m = new TMonitor();
            m->FHandle = handles[i];
        }
        m->FMonitorNum = static_cast<int>(i);
        list.push_back(m);
    }
    for (TMonitor* old : FMonitors)
        if (std::find(list.begin(), list.end(), old) == list.end()) list.push_back(old);  // kept alive
    FMonitors = list;
    FMonitorCount = static_cast<int>(handles.size());
}

int TScreen::GetMonitorCount() {
    UpdateMonitors();
    return FMonitorCount;
}

TMonitor* TScreen::GetMonitor(int Index) {
    UpdateMonitors();
    if (Index < 0 || Index >= FMonitorCount) throw EListError(L"List index out of bounds (" + IntToStr(Index) + L")");
    return FMonitors[static_cast<size_t>(Index)];
}

namespace {
DWORD MonitorFlag(TMonitorDefaultTo d) {
    switch (d) {
    case mdNull: return MONITOR_DEFAULTTONULL;
    case mdPrimary: return MONITOR_DEFAULTTOPRIMARY;
    default: return MONITOR_DEFAULTTONEAREST;
    }
}
}  // namespace

TMonitor* TScreen::MonitorFromPoint(const TPoint& Point, TMonitorDefaultTo MonitorDefault) {
    HMONITOR h = ::MonitorFromPoint(Point, MonitorFlag(MonitorDefault));
    if (!h) return nullptr;
    UpdateMonitors();
    for (int i = 0; i < FMonitorCount; ++i)
        if (FMonitors[static_cast<size_t>(i)]->FHandle == h) return FMonitors[static_cast<size_t>(i)];
    return FMonitorCount ? FMonitors[0] : nullptr;
}

TMonitor* TScreen::MonitorFromWindow(HWND Handle, TMonitorDefaultTo MonitorDefault) {
    HMONITOR h = ::MonitorFromWindow(Handle, MonitorFlag(MonitorDefault));
    if (!h) return nullptr;
    UpdateMonitors();
    for (int i = 0; i < FMonitorCount; ++i)
        if (FMonitors[static_cast<size_t>(i)]->FHandle == h) return FMonitors[static_cast<size_t>(i)];
    return FMonitorCount ? FMonitors[0] : nullptr;
}

TMonitor* TScreen::MonitorFromRect(const TRect& Rect, TMonitorDefaultTo MonitorDefault) {
    RECT r = Rect;
    HMONITOR h = ::MonitorFromRect(&r, MonitorFlag(MonitorDefault));
    if (!h) return nullptr;
    UpdateMonitors();
    for (int i = 0; i < FMonitorCount; ++i)
        if (FMonitors[static_cast<size_t>(i)]->FHandle == h) return FMonitors[static_cast<size_t>(i)];
    return FMonitorCount ? FMonitors[0] : nullptr;
}

TMonitor* TScreen::GetPrimaryMonitor() {
    UpdateMonitors();
    for (int i = 0; i < FMonitorCount; ++i)
        if (FMonitors[static_cast<size_t>(i)]->GetPrimary()) return FMonitors[static_cast<size_t>(i)];
    return FMonitorCount ? FMonitors[0] : nullptr;
}

TRect TScreen::GetDesktopRect() const {
    return Bounds(GetDesktopLeft(), GetDesktopTop(), GetDesktopWidth(), GetDesktopHeight());
}

TRect TScreen::GetWorkAreaRect() const {
    RECT r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

namespace {
int CALLBACK CollectFont(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM Data) {
    auto* list = reinterpret_cast<TStringList*>(Data);
    if (lf->lfFaceName[0] != L'@' && list->IndexOf(lf->lfFaceName) < 0) list->Add(lf->lfFaceName);
    return 1;
}
}  // namespace

TStrings* TScreen::GetFonts() {
    if (!FFonts) {
        FFonts = new TStringList();
        HDC dc = GetDC(nullptr);
        LOGFONTW lf{};
        lf.lfCharSet = DEFAULT_CHARSET;
        EnumFontFamiliesExW(dc, &lf, CollectFont, reinterpret_cast<LPARAM>(FFonts), 0);
        ReleaseDC(nullptr, dc);
        FFonts->Sort();
    }
    return FFonts;
}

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

String TApplication::GetExeName() const {
    wchar_t buf[MAX_PATH * 2];
    DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
    return String(buf, n);
}

void TApplication::SetTitle(const String& Value) {
    FTitle = Value;
    if (FHandle) SetWindowTextW(FHandle, Value.c_str());
}

HWND TApplication::GetHandle() {
    if (FHandle) return FHandle;
    const wchar_t* windowClass =
        RegisterObjectWindowClass(TApplication::StaticClass(), AppWndProc, 0, LoadCursorW(nullptr, IDC_ARROW));
    int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
    FHandle = CreateWindowExW(0, windowClass, FTitle.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 0, 0,
                              nullptr, nullptr, ModuleInstance(), static_cast<TObject*>(this));
    return FHandle;
}

LRESULT CALLBACK TApplication::AppWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* app = static_cast<TApplication*>(MapWindowAtCreation(Wnd, Msg, LParam));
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
    case WM_TIMER:
        if (Message.WParam == kHintTimerID) {
            HintTimerExpired();
            return;
        }
        break;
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

bool TApplication::ExecuteAction(TBasicAction* Action) {
    bool handled = false;
    if (OnActionExecute) OnActionExecute(Action, handled);
    for (TApplicationEvents* e : std::vector<TApplicationEvents*>(FEvents)) {
        if (handled) break;
        if (e->OnActionExecute) e->OnActionExecute(Action, handled);
    }
    return handled;
}

bool TApplication::UpdateAction(TBasicAction* Action) {
    bool handled = false;
    if (OnActionUpdate) OnActionUpdate(Action, handled);
    for (TApplicationEvents* e : std::vector<TApplicationEvents*>(FEvents)) {
        if (handled) break;
        if (e->OnActionUpdate) e->OnActionUpdate(Action, handled);
    }
    return handled;
}

bool TApplication::DispatchAction(UINT Msg, TBasicAction* Action) {
    if (!Action || !Screen) return false;
    TCustomForm* form = Screen->GetActiveCustomForm();
    if (form && form->Perform(Msg, 0, reinterpret_cast<LPARAM>(Action)) == 1) return true;
    TCustomForm* mainForm = FMainForm;
    return mainForm && mainForm != form && mainForm->Perform(Msg, 0, reinterpret_cast<LPARAM>(Action)) == 1;
}

void TApplication::SetMainForm(TForm* Value) {
    FMainForm = Value;
    if (Value) Value->FreeNotification(this);
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
    if (Operation == opRemove && AComponent == FActiveCustomHint) FActiveCustomHint = nullptr;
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
    for (TApplicationEvents* e : std::vector<TApplicationEvents*>(FEvents))
        if (e->OnHint) {
            e->OnHint(e);
            handled = true;
        }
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

void TApplication::Minimize() {
    if (FMainForm && FMainForm->HandleAllocated())
        ShowWindow(FMainForm->GetHandle(), SW_MINIMIZE);
    else
        ShowWindow(GetHandle(), SW_MINIMIZE);
}

void TApplication::Restore() {
    if (FMainForm && FMainForm->HandleAllocated())
        ShowWindow(FMainForm->GetHandle(), SW_RESTORE);
    else
        ShowWindow(GetHandle(), SW_RESTORE);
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
                for (TApplicationEvents* e : std::vector<TApplicationEvents*>(FEvents)) {
                    if (!e->OnException) continue;
                    e->FCancelled = false;
                    e->OnException(Sender, E);
                    if (e->FCancelled) break;
                }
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
    if (ShowExceptionProc)
        ShowExceptionProc(E);
    else
        DefaultShowException(E);
}

void TApplication::DoIdle(bool& Done) {
    if (OnIdle) OnIdle(this, Done);
    for (TApplicationEvents* e : std::vector<TApplicationEvents*>(FEvents)) {
        if (!e->OnIdle) continue;
        e->FCancelled = false;
        e->OnIdle(e, Done);
        if (e->FCancelled) break;
    }
}

bool TApplication::DoMessage(MSG& Msg) {
    bool handled = false;
    if (OnMessage) OnMessage(Msg, handled);
    for (TApplicationEvents* e : std::vector<TApplicationEvents*>(FEvents)) {
        if (!e->OnMessage) continue;
        e->FCancelled = false;
        e->OnMessage(Msg, handled);
        if (e->FCancelled) break;
    }
    return handled;
}

void TApplication::DoActivate(bool Activating) {
    FActive = Activating;
    if (!Activating) CancelHint();
    TNotifyEvent TApplication::*ev = Activating ? &TApplication::OnActivate : &TApplication::OnDeactivate;
    if (this->*ev) (this->*ev)(this);
    for (TApplicationEvents* e : std::vector<TApplicationEvents*>(FEvents)) {
        TNotifyEvent& h = Activating ? e->OnActivate : e->OnDeactivate;
        if (h) h(e);
    }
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
    FHintTimerMode = TimerMode;
    SetTimer(GetHandle(), kHintTimerID, static_cast<UINT>(std::max(Value, 1)), nullptr);
}

void TApplication::StopHintTimer() {
    if (FHintTimerMode && FHandle) KillTimer(FHandle, kHintTimerID);
    FHintTimerMode = 0;
}

void TApplication::HintTimerExpired() {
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
    if (OnShowHint) OnShowHint(HintStr, CanShow, HintInfo);
    for (TApplicationEvents* e : std::vector<TApplicationEvents*>(FEvents)) {
        if (!e->OnShowHint) continue;
        e->FCancelled = false;
        e->OnShowHint(HintStr, CanShow, HintInfo);
        if (e->FCancelled) break;
    }
    return CanShow;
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
        if (canShow) DoShowHint(info.HintStr, canShow, info);
        FHintActive = canShow && FHintControl;
        TCustomHint* custom = FHintActive ? FHintControl->GetCustomHint() : nullptr;
        if (custom && !info.HintStr.empty()) {
            // The control's custom hint shows it instead of the hint window.
            if (FHintWindow && FHintWindow->HandleAllocated()) ShowWindow(FHintWindow->GetHandle(), SW_HIDE);
            TPoint tl = FHintControl->ClientToScreen(info.CursorRect.TopLeft());
            TPoint br = FHintControl->ClientToScreen(info.CursorRect.BottomRight());
            FHintCursorRect = TRect(tl, br);
            if (FActiveCustomHint && FActiveCustomHint != custom) FActiveCustomHint->HideHint();
            FActiveCustomHint = custom;
            custom->FreeNotification(this);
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
    if (FActiveCustomHint) {
        TCustomHint* custom = FActiveCustomHint;
        FActiveCustomHint = nullptr;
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
    if (Control == static_cast<TControl*>(FMainForm)) FMainForm = nullptr;
    if (Control == FHintWindow) FHintWindow = nullptr;
}

// ---------------------------------------------------------------------------
// TApplicationEvents

TApplicationEvents::TApplicationEvents(TComponent* AOwner) : TComponent(AOwner) {
    if (Application) Application->FEvents.insert(Application->FEvents.begin(), this);
}

TApplicationEvents::~TApplicationEvents() {
    if (Application) EraseValue(Application->FEvents, this);
}

void TApplicationEvents::Activate() {
    if (!Application) return;
    EraseValue(Application->FEvents, this);
    Application->FEvents.insert(Application->FEvents.begin(), this);
}

T_PUBLISHED(TApplicationEvents) {
    P.Unit(L"AppEvnts");
    P.Prop(L"OnActivate", &C::OnActivate);
    P.Prop(L"OnDeactivate", &C::OnDeactivate);
    P.Prop(L"OnException", &C::OnException);
    P.Prop(L"OnHint", &C::OnHint);
    P.Prop(L"OnIdle", &C::OnIdle).Type(TypeInfoTIdleEvent());
    P.Prop(L"OnMessage", &C::OnMessage);
    P.Prop(L"OnShowHint", &C::OnShowHint);
    P.Prop(L"OnActionExecute", &C::OnActionExecute);
    P.Prop(L"OnActionUpdate", &C::OnActionUpdate);
}

// ---------------------------------------------------------------------------
// Globals

TCustomForm* FindFormByHandle(HWND Handle) {
    return dynamic_cast<TCustomForm*>(FindControl(Handle));
}

namespace {
void HandleApplicationException(TObject* Sender) {
    if (Application) Application->HandleException(Sender);
}

// The application and screen objects exist from start-up, as every window
// of the program uses them. Class registration is not done here but by
// RegisterUIClasses, which Application->Initialize() calls.
struct Globals {
    Globals() {
        Screen = new TScreen(nullptr);
        Application = new TApplication(nullptr);
        ApplicationHandleException = &HandleApplicationException;
    }
};
}  // namespace

TScreen* Screen = nullptr;
TApplication* Application = nullptr;

namespace {
Globals globals;
}
