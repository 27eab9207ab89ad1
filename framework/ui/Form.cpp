// TCustomForm: a top-level window with its focus, showing and closing, modal runs, menus and MDI.
#include "FormsInternal.h"

using namespace formsinternal;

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
        // A form freed by OnPaint took its canvas with it.
        TFreeGuard guard(this);
        TScopeExit cleanup([&] {
            if (!guard.Freed()) FCanvas->SetHandle(nullptr);
        });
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
    // A child's resize handler may free the form.
    TFreeGuard guard(this);
    TScrollingWinControl::AlignControls(AControl, Rect);
    if (!guard.Freed() && FClientHandle)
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
    if (!SetWatched(this, FWindowMenu, Value)) return;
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
    if (FMenu) DetachMenuBar();
    SetWatched(this, FMenu, Value);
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
    if (ClearWatched(FMenu, AComponent) && FHandle && !(GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD))
        ::SetMenu(FHandle, nullptr);
    ClearWatched(FWindowMenu, AComponent);
    ClearWatched(FActiveControl, AComponent);
    ClearWatched(FFocusedControl, AComponent);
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
    // Loading ends with the children's handlers, which may free the form.
    TFreeGuard guard(this);
    TScrollingWinControl::Loaded();
    if (guard.Freed()) return;
    const int32_t clientWidth = FClientWidth, clientHeight = FClientHeight;
    FClientWidth = FClientHeight = 0;
    if (FHandle || (FMenu && !FParent)) {
        // A menu bar's height depends on how its items wrap: the window
        // tells.
        if (clientWidth > 0) TControl::SetClientWidth(clientWidth);
        if (guard.Freed()) return;
        if (clientHeight > 0) TControl::SetClientHeight(clientHeight);
    } else if (clientWidth > 0 || clientHeight > 0) {
        // The window is not made for this: its frame follows from its
        // creation parameters, so it is made once, at its final size, when
        // the form shows (a size change of a top-level window costs the
        // window server a pass over the whole window tree).
        TRect client = CreationClientRect();
        SetBounds(FLeft, FTop, clientWidth > 0 ? FWidth - client.Right + clientWidth : FWidth,
                  clientHeight > 0 ? FHeight - client.Bottom + clientHeight : FHeight);
    }
    if (guard.Freed()) return;
    if (TWinControl* c = FActiveControl) {
        FActiveControl = nullptr;
        if (c->CanFocus()) SetActiveControl(c);
        if (guard.Freed()) return;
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
    // Showing runs OnShow and the focus handlers, which may free the form.
    TFreeGuard guard(this);
    SetVisible(true);
    if (!guard.Freed()) BringToFront();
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
    if (FormState.Contains(fsShowing)) {
        // A form freed from inside its own showing (a handler of a control
        // it focuses) goes without the hide: its window goes with it.
        if (ComponentState().Contains(csDestroying)) return;
        throw EInvalidOperation(L"Cannot change Visible in OnShow or OnHide");
    }
    FormState.Include(fsShowing);
    {
        // OnShow and OnHide may free the form.
        TFreeGuard guard(this);
        TScopeExit cleanup([&] {
            if (!guard.Freed()) FormState.Exclude(fsShowing);
        });
        // An MDI child shows (and activates) like a window of its own.
        bool child = (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD) != 0 && !FormState.Contains(fsCreatedMDIChild);
        if (FShowing) {
            try {
                DoShow();
            } catch (...) {
                if (!Application) throw;
                Application->HandleException(guard.Freed() ? nullptr : this);
            }
            if (guard.Freed()) return;
            ApplyPosition();
            if (child) {
                SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                             SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            } else {
                static const int cmds[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
                // Shown, the form is activated and focuses a control,
                // whose OnEnter may free the form.
                ShowWindow(FHandle, cmds[FWindowState]);
                if (guard.Freed()) return;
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
            // Hidden, the form loses activation: OnDeactivate may free it.
            if (guard.Freed()) return;
            try {
                DoHide();
            } catch (...) {
                if (!Application) throw;
                Application->HandleException(guard.Freed() ? nullptr : this);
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
    // OnCloseQuery and OnClose may free the form: it is closed then.
    TFreeGuard guard(this);
    if (!CloseQuery() || guard.Freed()) return;
    TCloseAction action = FFormStyle == fsMDIChild
                              ? (FBorderIcons.Contains(biMinimize) ? caMinimize : caNone)
                              : caHide;
    DoClose(action);
    if (guard.Freed() || action == caNone) return;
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
    TFreeGuard guard(this);
    if (CloseQuery() && !guard.Freed()) {
        action = caHide;
        DoClose(action);
    }
    if (guard.Freed()) return;
    switch (action) {
    case caNone: FModalResult = mrNone; break;
    case caFree: Release(); break;
    default: break;
    }
}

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
    // A handler run by the loop may free this form (with its owner): the
    // loop then ends as cancelled, and only what is not the form is restored.
    TFreeGuard self(this);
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
        if (!self.Freed()) FormState.Exclude(fsModal);
        if (Application) Application->ModalFinished();
    });
    Show();
    {
        TScopeExit hide([&] {
            if (!self.Freed()) Hide();
        });
        SendMessageW(FHandle, CM_ACTIVATE, 0, 0);
        FModalResult = mrNone;
        do {
            Application->HandleMessage();
            if (self.Freed()) return mrCancel;
            if (Application->GetTerminated())
                FModalResult = mrCancel;
            else if (FModalResult != mrNone)
                CloseModal();
            if (self.Freed()) return mrCancel;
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
    // The screen forgets an active control that goes (its whole form is
    // forgotten as the form goes).
    if (Removing && Screen && Screen->FActiveControl && Control->ContainsControl(Screen->FActiveControl))
        Screen->FActiveControl = nullptr;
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
    ++FocusCount();
    FActiveControl = Control != this ? Control : nullptr;
    // The screen's change handlers, and those of the (de)activation, exit
    // and enter, may free the control, or this form and the control with it:
    // then the focus went nowhere, and nothing of either is touched again.
    TFreeGuard control(Control);
    auto gone = [&] { return control.Freed(); };
    if (Screen) Screen->SetActiveFocus(this, Control);
    if (gone() || Control->ControlState.Contains(csFocusing)) return false;
    Control->ControlState.Include(csFocusing);
    TScopeExit focusing([&] {
        if (!control.Freed()) Control->ControlState.Exclude(csFocusing);
    });
    if (Screen && Screen->FFocusedForm != this) {
        if (TCustomForm* old = Screen->FFocusedForm) {
            Screen->FFocusedForm = nullptr;
            if (old->HandleAllocated() && (!SendFocusMessage(old->FHandle, CM_DEACTIVATE) || gone())) return false;
        }
        Screen->FFocusedForm = this;
        if (!SendFocusMessage(GetHandle(), CM_ACTIVATE) || gone()) return false;
    }
    if (!FFocusedControl) FFocusedControl = this;
    if (FFocusedControl != Control) {
        while (FFocusedControl && !FFocusedControl->ContainsControl(Control)) {
            HWND h = FFocusedControl->GetHandle();
            FFocusedControl = FFocusedControl->GetParent();
            if (!SendFocusMessage(h, CM_EXIT) || gone()) return false;
        }
        while (FFocusedControl != Control) {
            TWinControl* c = Control;
            while (c->GetParent() != FFocusedControl) c = c->GetParent();
            FFocusedControl = c;
            if (!SendFocusMessage(c->GetHandle(), CM_ENTER) || gone()) return false;
        }
        // The controls hearing of the change may move the focus on, whose
        // handlers may free the control.
        Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
        if (gone()) return false;
    }
    return true;
}

void TCustomForm::SendCancelMode(TControl* Sender) {
    if (FActive && FActiveControl) FActiveControl->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
}

namespace {
// Offers the key to the shortcut targets among Parent's controls, depth
// first; a form inside the form answers for its own controls.
bool DispatchChildShortCut(TWinControl* Parent, TMessage& Message) {
    for (int i = 0; i < Parent->GetControlCount(); ++i) {
        TControl* c = Parent->GetControl(i);
        if (auto* target = dynamic_cast<IFormShortCutTarget*>(c); target && target->FormShortCut(Message)) return true;
        if (auto* w = dynamic_cast<TWinControl*>(c); w && !dynamic_cast<TCustomForm*>(w))
            if (DispatchChildShortCut(w, Message)) return true;
    }
    return false;
}

// The keyboard menu (F10, a lone Alt, Alt+letter) of a form without a menu
// goes to the first showing control that runs menus of its own (a toolbar
// standing in for the menu bar, marked csMenuEvents); Alt+Space stays the
// system menu's.
bool OfferKeyMenu(TWinControl* Parent, TMessage& Message) {
    if (!Parent->GetShowing()) return false;
    for (int i = 0; i < Parent->GetControlCount(); ++i) {
        TControl* c = Parent->GetControl(i);
        if (!c->GetVisible() || !c->GetEnabled()) continue;
        if (c->ControlStyle.Contains(csMenuEvents) && c->Perform(WM_SYSCOMMAND, Message.WParam, Message.LParam) != 0)
            return true;
        if (auto* w = dynamic_cast<TWinControl*>(c); w && OfferKeyMenu(w, Message)) return true;
    }
    return false;
}
}  // namespace

bool TCustomForm::WMSysCommand(TMessage& Message) {
    if ((Message.WParam & 0xFFF0) != SC_KEYMENU || (Message.LParam & 0xFFFF) == L' ' || FMenu) return false;
    if (!OfferKeyMenu(this, Message)) return false;
    Message.Result = 1;
    return true;
}

// A key nobody else wanted: the form's OnShortCut, its menu, the controls
// that stand in for a menu, then the shortcuts of its action lists. An
// OnShortCut that frees the form spends the key.
bool TCustomForm::IsShortCut(TMessage& Message) {
    bool handled = false;
    if (OnShortCut) {
        TFreeGuard guard(this);
        OnShortCut(Message, handled);
        if (guard.Freed()) return true;
    }
    if (!handled && FMenu) handled = FMenu->IsShortCut(Message);
    if (!handled) handled = DispatchChildShortCut(this, Message);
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
    case WM_SYSCOMMAND:
        if (WMSysCommand(Message)) return;
        break;
    case WM_SYSCOLORCHANGE: WMSysColorChange(Message); return;
    case WM_PAINT: WMPaintForm(Message); return;
    case WM_SIZE: WMSizeForm(Message); return;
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
    case WM_MDIACTIVATE: WMMDIActivate(Message); return;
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

// The system's colours changed: every control hears of it.
void TCustomForm::WMSysColorChange(TMessage& Message) {
    DefaultHandler(Message);
    TMessage m{CM_SYSCOLORCHANGE, 0, 0, 0};
    Broadcast(m);
}

// A form's paint is a custom paint (the canvas is the form's own while it
// lasts), except the icon of a minimized form.
void TCustomForm::WMPaintForm(TMessage& Message) {
    if (FHandle && IsIconic(FHandle)) return TScrollingWinControl::WndProc(Message);
    TFreeGuard guard(this);  // OnPaint may free the form
    TControlStateScope painting(ControlState, csCustomPaint, &guard);
    TScrollingWinControl::WndProc(Message);
}

// The window state follows what the system made of the window.
void TCustomForm::WMSizeForm(TMessage& Message) {
    // OnResize may free the form.
    TFreeGuard guard(this);
    TScrollingWinControl::WndProc(Message);
    if (guard.Freed()) return;
    switch (Message.WParam) {
    case SIZE_RESTORED: FWindowState = wsNormal; break;
    case SIZE_MINIMIZED: FWindowState = wsMinimized; break;
    case SIZE_MAXIMIZED: FWindowState = wsMaximized; break;
    }
}

void TCustomForm::WMMDIActivate(TMessage& Message) {
    DefaultHandler(Message);
    if (FormState.Contains(fsCreatedMDIChild)) FActive = reinterpret_cast<HWND>(Message.LParam) == FHandle;
}

void TCustomForm::GlassFrameChanged(TObject*) {
    if (!FHandle) return;
    FGlassFrame->Apply(FHandle);
    Invalidate();
}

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
