// TWinControl: the window, message dispatch, children and their alignment, focus and tab order,
// painting and docking.
#include "ComponentFreeing.h"
#include "ControlsInternal.h"

#include <memory>
#include <optional>

using namespace controlsinternal;

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {
    FBrush = new TBrush();
    FBrush->SetColor(FColor);
    FPadding = new TPadding(this);
    FPadding->OnChange = TNotifyEvent(this, &TWinControl::PaddingChanged);
}

void TWinControl::PaddingChanged(TObject*) { Realign(); }

TWinControl* TWinControl::CreateParented(HWND ParentWindow) {
    auto* w = Create<TWinControl>(nullptr);
    w->SetParentWindow(ParentWindow);
    return w;
}

TWinControl::~TWinControl() {
    if (FParent) RemoveFocus(true);
    if (FHandle) DestroyWindowHandle();
    // Children go with their parent, the topmost first (the platform's order).
    for (;;) {
        TControl* c = nullptr;
        if (!FWinControls.empty())
            c = FWinControls.back();
        else if (!FControls.empty())
            c = FControls.back();
        if (!c) break;
        Remove(c);
        // A child whose delete began in a handler this parent's free came
        // from is finished by that delete.
        if (!IsBeingFreed(c)) delete c;
    }
    for (TControl* c : std::vector<TControl*>(FDockClients)) c->FHostDockSite = nullptr;
    FDockClients.clear();
    // Leave the parent while this is still a windowed control (its lists
    // tell the two kinds apart).
    if (FParent) SetParent(nullptr);
    delete FPadding;
    delete FBrush;
}

// Window creation ---------------------------------------------------------------

LRESULT CALLBACK TWinControl::StdWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    // Only controls' windows have this procedure: the object is a control.
    auto* control = static_cast<TWinControl*>(BindWindowAtCreation(Wnd));
    if (!control) return DefWindowProcW(Wnd, Msg, WParam, LParam);
    if (!control->FHandle) control->FHandle = Wnd;  // the first message of its window
    TMessage m{Msg, WParam, LParam, 0};
    control->MainWndProc(m);
    return m.Result;
}

// Every message from Windows: an exception must not cross the window
// manager, so it is shown here and the loop goes on.
void TWinControl::MainWndProc(TMessage& Message) {
    TFreeGuard guard(this);
    try {
        if (WindowProc)
            WindowProc(Message);
        else
            WndProc(Message);
    } catch (...) {
        // Raised by a handler that freed the control: there is no Sender.
        if (ApplicationHandleException) ApplicationHandleException(guard.Freed() ? nullptr : this);
    }
    FreeDeviceContexts();
}

// What no handler took: the window class's own procedure, or, without a
// window, the control's (text kept in the object).
void TWinControl::DefaultHandler(TMessage& Message) {
    if (!FHandle) {
        TControl::DefaultHandler(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_CONTEXTMENU:
        if (FParent) {
            Message.Result = FParent->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
            if (Message.Result != 0) return;
        }
        break;
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG:
    case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(FFont->GetColor())));
        SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(FBrush->GetColor())));
        Message.Result = reinterpret_cast<LRESULT>(FBrush->GetHandle());
        return;
    }
    }
    Message.Result = CallWindowProcW(FDefWndProc, FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TWinControl::CreateParams(TCreateParams& Params) {
    Params = TCreateParams();
    Params.Caption = FText;
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (UseRightToLeftReading()) Params.ExStyle |= WS_EX_RTLREADING;
    if (UseRightToLeftScrollBar()) Params.ExStyle |= WS_EX_LEFTSCROLLBAR;
    if (UseRightToLeftAlignment()) Params.ExStyle |= WS_EX_RIGHT;
    if (ControlStyle.Contains(csAcceptsControls)) {
        Params.Style |= WS_CLIPCHILDREN;
        Params.ExStyle |= WS_EX_CONTROLPARENT;
    }
    if (!FEnabled) Params.Style |= WS_DISABLED;
    if (FTabStop) Params.Style |= WS_TABSTOP;
    Params.X = FLeft;
    Params.Y = FTop;
    Params.Width = FWidth;
    Params.Height = FHeight;
    Params.WndParent = FParent ? FParent->FHandle : FParentWindow;
    Params.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    Params.WindowClass.lpfnWndProc = DefWindowProcW;
    // The system's arrow is one shared cursor for the whole process; asking
    // for it again is a round trip to the window server each time, and the
    // parameters are made for every layout of a control without a window.
    static const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    Params.WindowClass.hCursor = arrow;
    Params.WindowClass.hbrBackground = nullptr;
    Params.WindowClass.hInstance = ModuleInstance();
    Params.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName) {
    // Measuring the frame needs the styles only, not the system class.
    if (!ControlClassName || ControlState.Contains(csMeasuringFrame)) return;
    HINSTANCE keep = Params.WindowClass.hInstance;
    WNDCLASSW wc{};
    bool found = GetClassInfoW(ModuleInstance(), ControlClassName, &wc) || GetClassInfoW(nullptr, ControlClassName, &wc);
    if (!found) {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        found = GetClassInfoW(nullptr, ControlClassName, &wc) || GetClassInfoW(ModuleInstance(), ControlClassName, &wc);
    }
    if (!found) throw EOSError(String(L"Window class ") + ControlClassName + L" not found");
    Params.WindowClass = wc;
    Params.WindowClass.hInstance = keep;
    Params.WindowClass.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
}

void TWinControl::CreateWnd() {
    // A hidden child whose form has no window yet (a helper window that only
    // hears messages) is made on the parking window, and joins its parent's
    // window when that is made: making the parent's now would make the
    // windows of every parent up to the form long before the form shows.
    const bool parked = FParent && !FParent->FHandle && !FVisible && !TopWindowMade();
    if (FParent && !parked) FParent->HandleNeeded();
    TCreateParams params;
    CreateParams(params);
    if (!params.WndParent && (params.Style & WS_CHILD)) params.WndParent = ParkingWindow();
    // A control whose window is made to be shown at once (its parent shows,
    // or is about to) gets it visible: showing it afterwards would cost the
    // window server another round of position changes.
    if (FCreateShown && FParent && params.WndParent == FParent->FHandle && (params.Style & WS_CHILD) &&
        !dynamic_cast<IParentForm*>(this))
        params.Style |= WS_VISIBLE;
    FDefWndProc = params.WindowClass.lpfnWndProc ? params.WindowClass.lpfnWndProc : DefWindowProcW;
    WNDCLASSW existing{};
    bool registered = GetClassInfoW(params.WindowClass.hInstance, params.WinClassName.c_str(), &existing) != 0;
    auto otherStyles = [&] {
        return registered && existing.lpfnWndProc == &TWinControl::StdWndProc &&
               existing.style != params.WindowClass.style;
    };
    if (otherStyles()) {
        // Another class (one without class information of its own) made
        // this name with other class styles, or a window of the class has
        // changed them since (SetClassLongPtr): this one gets a name of its
        // own, so neither's styles leak into the other's windows.
        const String styled = params.WinClassName + L"." + IntToHex(params.WindowClass.style, 1);
        params.WinClassName = styled;
        registered = GetClassInfoW(params.WindowClass.hInstance, params.WinClassName.c_str(), &existing) != 0;
        // The class of these styles has had them changed by one of its
        // windows: made again when no window uses it any more, else passed
        // over for a further name (a finite search: each name taken is one
        // registered class).
        for (int n = 2; otherStyles(); ++n) {
            if (UnregisterClassW(params.WinClassName.c_str(), params.WindowClass.hInstance)) {
                registered = false;
                break;
            }
            params.WinClassName = styled + L"." + IntToStr(n);
            registered = GetClassInfoW(params.WindowClass.hInstance, params.WinClassName.c_str(), &existing) != 0;
        }
    }
    if (!registered || existing.lpfnWndProc != &TWinControl::StdWndProc) {
        if (registered) UnregisterClassW(params.WinClassName.c_str(), params.WindowClass.hInstance);
        params.WindowClass.lpfnWndProc = &TWinControl::StdWndProc;
        params.WindowClass.lpszClassName = params.WinClassName.c_str();
        RegisterWindowClass(params.WindowClass);
    }
    // The new window's first size reaches the resize handlers, which may
    // free this control.
    TFreeGuard guard(this);
    {
        TWindowCreation creation(this);
        SetLastError(0);
        CreateWindowHandle(params);
    }
    if (guard.Freed()) return;
    if (!FHandle) {
        // Said plainly, with the control it was for: reading a form without
        // a display would otherwise end in a stray system error text.
        String who = ClassName();
        if (!GetName().empty()) who += L" '" + GetName() + L"'";
        throw EOSError(L"Cannot create the window of " + who + L": " + WindowCreationFailure());
    }
    if ((GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD) && GetWindowLongPtrW(FHandle, GWLP_ID) == 0)
        SetWindowLongPtrW(FHandle, GWLP_ID, reinterpret_cast<LONG_PTR>(FHandle));
    FText.clear();
    UpdateBounds();
    // A new window is painted whole when it first shows: the font needs no
    // redraw of its own (a round trip to the window server each).
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->GetHandle()), 0);
    if (guard.Freed()) return;
    if (FAutoSize) AdjustSize();
}

namespace {
// The identifier a new child window is made with: one of its own, given at
// creation (setting it afterwards is another round trip to the window
// server). Above the small numbers dialogs give meanings (IDOK, IDCANCEL).
HMENU NextChildWindowId() {
    static UINT_PTR next = 0x10000;
    if (++next > 0x7FFFFFFF) next = 0x10001;
    return reinterpret_cast<HMENU>(next);
}
}  // namespace

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    HWND h = CreateWindowExW(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style,
                             Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent,
                             (Params.Style & WS_CHILD) ? NextChildWindowId() : nullptr, Params.WindowClass.hInstance,
                             Params.Param);
    if (h) FHandle = h;
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    // An auto-sized window realigns its parent as it is made: the resize
    // handlers there may free this control.
    TFreeGuard guard(this);
    CreateWnd();
    if (guard.Freed()) return;
    if (FParent && FParent->FHandle && (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD)) {
        // A new window goes below its siblings. It is in its place when the
        // window right above it is the one it belongs below (the parent
        // makes its children's windows from the topmost down).
        // The window made just before it, still at the bottom, is right
        // above it without asking.
        HWND after = FParent->PrecedingWindow(this);
        bool placed = after != HWND_TOP && after == FParent->FBottomChild;
        if (!placed) {
            HWND above = GetWindow(FHandle, GW_HWNDPREV);
            placed = after == HWND_TOP ? above == nullptr : above == after;
        }
        if (placed) {
            FParent->FBottomChild = FHandle;
        } else {
            FParent->FBottomChild = nullptr;
            SetWindowPos(FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    // Hidden children made before this window (see CreateWnd) move into it.
    for (TWinControl* w : FWinControls)
        if (w->FHandle && ::GetParent(w->FHandle) != FHandle && ::GetParent(w->FHandle) == ParkingWindow()) {
            ::SetParent(w->FHandle, FHandle);
            FBottomChild = nullptr;
            SetWindowPos(w->FHandle, PrecedingWindow(w), w->FLeft, w->FTop, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        }
    for (TWinControl* w : std::vector<TWinControl*>(FWinControls))
        if (!w->FHandle && w->ControlState.Contains(csWindowWithParent)) w->HandleNeeded();
    for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->UpdateAnchorRules();
}

HWND TWinControl::PrecedingWindow(TWinControl* Control) {
    auto it = std::find(FWinControls.begin(), FWinControls.end(), Control);
    if (it == FWinControls.end()) return HWND_TOP;
    for (++it; it != FWinControls.end(); ++it)
        if ((*it)->FHandle) return (*it)->FHandle;
    return HWND_TOP;
}

HWND TWinControl::GetHandle() {
    HandleNeeded();
    return FHandle;
}

void TWinControl::HandleNeeded() {
    if (FHandle) return;
    // A hidden child may be made before its parents (see CreateWnd).
    if (FParent && (FVisible || TopWindowMade())) FParent->HandleNeeded();
    CreateHandle();
}

void TWinControl::DestroyHandle() {
    if (!FHandle) return;
    for (TWinControl* w : std::vector<TWinControl*>(FWinControls)) w->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    FText = GetText();
    FreeDeviceContexts();
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
    if (FParent) FParent->FBottomChild = nullptr;
    ControlState.Include(csDestroyingHandle);
    HWND h = FHandle;
    if (h) DestroyWindow(h);
    ControlState.Exclude(csDestroyingHandle);
    if (FHandle == h) {
        RemoveWindowObject(h);
        FHandle = nullptr;
    }
    FShowing = false;
}

void TWinControl::RecreateWnd() {
    if (FHandle) Perform(CM_RECREATEWND, 0, 0);
}

void TWinControl::CMRecreateWnd(TMessage&) {
    bool wasFocused = Focused();
    ControlState.Include(csRecreating);
    // The new window's sizing runs resize handlers, which may free this.
    TFreeGuard guard(this);
    {
        TScopeExit cleanup([&] {
            if (!guard.Freed()) ControlState.Exclude(csRecreating);
        });
        DestroyHandle();
        if (guard.Freed()) return;
        UpdateControlState();
    }
    if (guard.Freed()) return;
    if (wasFocused && FHandle) ::SetFocus(FHandle);
}

void TWinControl::WMNCDestroy(TMessage& Message) {
    DefaultHandler(Message);
    RemoveWindowObject(FHandle);
    if (Shared().FTrackedWindow == FHandle) Shared().FTrackedWindow = nullptr;
    FHandle = nullptr;
    FShowing = false;
}

void TWinControl::SetParentWindow(HWND Value) {
    if (FParent || FParentWindow == Value) return;
    FParentWindow = Value;
    if (FHandle) {
        if (Value)
            ::SetParent(FHandle, Value);
        else
            ParkWindow();
    }
    UpdateControlState();
}

// Keeps the window (and the mouse capture it may hold) while the control has
// no parent window.
void TWinControl::ParkWindow() {
    if (!FHandle) return;
    if (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD) {
        // Keys must not go on to a window that left the screen.
        HWND focus = GetFocus();
        if (focus && (focus == FHandle || IsChild(FHandle, focus)))
            ::SetFocus(FParent && FParent->FHandle ? FParent->FHandle : nullptr);
        ShowWindow(FHandle, SW_HIDE);
        ::SetParent(FHandle, ParkingWindow());
    }
}

bool TWinControl::IsTopLevelWindow() { return false; }

// Showing --------------------------------------------------------------------------

void TWinControl::UpdateControlState() {
    for (TWinControl* c = FParent; c; c = c->FParent)
        if (!c->FShowing) {
            // A parent that does not show: this control does not either.
            if (FShowing) UpdateShowing();
            return;
        }
    UpdateShowing();
}

void TWinControl::UpdateShowing() {
    UpdateShowingTo(FParent ? FParent->FShowing : (IsTopLevelWindow() || FParentWindow != nullptr));
}

// Showing: visible, with a parent that shows (or a form or foreign parent
// window at the top). The windows of the children are made and shown first;
// hiding goes the other way.
void TWinControl::UpdateShowingTo(bool ParentShows) {
    bool show = ParentShows && FVisible && !ControlState.Contains(csReadingState);
    TFreeGuard guard(this);
    if (show) {
        if (!FHandle) {
            FCreateShown = true;
            TScopeExit shown([&] {
                if (!guard.Freed()) FCreateShown = false;
            });
            CreateHandle();
            if (guard.Freed()) return;
        }
        // From the topmost down: each new window then goes to its place
        // below its siblings without being moved there.
        // A child's show or hide handler may free this control or a
        // sibling: only children still here go on.
        std::vector<TWinControl*> children(FWinControls);
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (std::find(FWinControls.begin(), FWinControls.end(), *it) == FWinControls.end()) continue;
            (*it)->UpdateShowingTo(true);
            if (guard.Freed()) return;
        }
    }
    if (FHandle && FShowing != show) {
        FShowing = show;
        TScopeExit failed([&] {
            if (!guard.Freed()) FShowing = !show;
        });
        Perform(CM_SHOWINGCHANGED, show, 0);
        failed.Release();
        if (guard.Freed()) return;
    }
    if (!show)
        for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) {
            if (std::find(FWinControls.begin(), FWinControls.end(), c) == FWinControls.end()) continue;
            if (c->FShowing) c->UpdateShowingTo(false);
            if (guard.Freed()) return;
        }
}

void TWinControl::CMShowingChanged(TMessage&) {
    // A window made visible (see CreateWnd) is shown already.
    if (((GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_VISIBLE) != 0) == FShowing) return;
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                     (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChangedWin(TMessage&) {
    // The focus leaving runs OnExit handlers, which may free this control.
    TFreeGuard guard(this);
    if (!FVisible && FParent) RemoveFocus(false);
    if (guard.Freed()) return;
    UpdateControlState();
}

void TWinControl::CMEnabledChangedWin(TMessage&) {
    TFreeGuard guard(this);
    if (!GetEnabled() && FParent) RemoveFocus(false);
    if (guard.Freed()) return;
    if (FHandle) {
        EnableWindow(FHandle, GetEnabled());
        // The children look enabled or disabled with their parent.
        RedrawWindow(FHandle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void TWinControl::CMFontChangedWin(TMessage& Message) {
    TControl::CMFontChanged(Message);
    if (FHandle) Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->GetHandle()), 0);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChangedWin(TMessage& Message) {
    TControl::CMColorChanged(Message);
    FBrush->SetColor(FColor);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::SetCtl3D(bool Value) {
    if (FCtl3D == Value) return;
    FCtl3D = Value;
    FParentCtl3D = false;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value) {
    if (FParentCtl3D == Value) return;
    FParentCtl3D = Value;
    if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentBackground(bool Value) {
    if (GetParentBackground() == Value) return;
    if (Value)
        ControlStyle.Include(csParentBackground);
    else
        ControlStyle.Exclude(csParentBackground);
    Invalidate();
}

void TWinControl::SetBorderWidth(int32_t Value) {
    if (Value < 0) Value = 0;
    if (FBorderWidth == Value) return;
    FBorderWidth = Value;
    if (FHandle)
        SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Realign();
}

void TWinControl::WMNCCalcSize(TMessage& Message) {
    DefaultHandler(Message);
    if (FBorderWidth > 0) {
        auto* r = reinterpret_cast<RECT*>(Message.LParam);  // rgrc[0] or the RECT itself
        InflateRect(r, -FBorderWidth, -FBorderWidth);
    }
}

void TWinControl::WMNCPaint(TMessage& Message) {
    // A window without a frame (no border, caption or scroll bar) has no
    // non-client area to paint; the system's and this painting would each
    // fetch a window context (round trips to the window server) for nothing.
    if (FHandle) {
        RECT wr;
        GetWindowRect(FHandle, &wr);
        if (GetClientRectInWindow() == TRect(0, 0, wr.right - wr.left, wr.bottom - wr.top)) {
            Message.Result = 0;
            return;
        }
    }
    DefaultHandler(Message);
    if (!FHandle) return;
    HDC dc = GetWindowDC(FHandle);
    if (!dc) return;
    const HWND wnd = FHandle;
    const int save = SaveDC(dc);
    TScopeExit release([&] {
        RestoreDC(dc, save);
        ReleaseDC(wnd, dc);
    });
    PaintNonClient(dc);
}

TRect TWinControl::GetClientRectInWindow() {
    if (!FHandle) return TRect(0, 0, FWidth, FHeight);
    RECT wr, cr;
    GetWindowRect(FHandle, &wr);
    POINT o{0, 0};
    ::ClientToScreen(FHandle, &o);
    ::GetClientRect(FHandle, &cr);
    OffsetRect(&cr, o.x - wr.left, o.y - wr.top);
    return TRect(cr.left, cr.top, cr.right, cr.bottom);
}

void TWinControl::PaintNonClient(HDC DC) {
    if (FBorderWidth <= 0) return;
    TRect client = GetClientRectInWindow();
    int save = SaveDC(DC);
    ExcludeClipRect(DC, client.Left, client.Top, client.Right, client.Bottom);
    RECT inner{client.Left - FBorderWidth, client.Top - FBorderWidth, client.Right + FBorderWidth,
               client.Bottom + FBorderWidth};
    FillRect(DC, &inner, FBrush->GetHandle());
    RestoreDC(DC, save);
}

void TWinControl::RedrawNonClient() {
    if (FHandle) SendMessageW(FHandle, WM_NCPAINT, 1, 0);
}

// Bounds -----------------------------------------------------------------------------

void TWinControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    if (!CheckNewSize(AWidth, AHeight)) return;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // The move's messages run resize handlers, which may free this control.
    TFreeGuard guard(this);
    if (FHandle && !IsIconic(FHandle)) {
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (TWinControl* holder = RedrawHolder()) {
            flags |= SWP_NOREDRAW | SWP_DEFERERASE;
            holder->FHeldMoves.push_back(FHandle);
        }
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, flags);
        if (guard.Freed()) return;
    } else {
        bool resized = AWidth != FWidth || AHeight != FHeight;
        FLeft = ALeft;
        FTop = ATop;
        FWidth = AWidth;
        FHeight = AHeight;
        if (FHandle) {
            WINDOWPLACEMENT wp{};
            wp.length = sizeof wp;
            GetWindowPlacement(FHandle, &wp);
            wp.rcNormalPosition = GetBoundsRect();
            SetWindowPlacement(FHandle, &wp);
        } else if (resized) {
            // No window to tell of the new size: the children follow here.
            Realign();
            if (guard.Freed()) return;
        }
    }
    UpdateAnchorRules();
    RequestAlign();
}

TWinControl* TWinControl::RedrawHolder() const {
    for (TWinControl* p = FParent; p; p = p->FParent)
        if (p->FChildRedrawHold > 0) return p;
    return nullptr;
}

void TWinControl::ReleaseChildRedraw() {
    if (FChildRedrawHold == 0 || --FChildRedrawHold > 0) return;
    std::vector<HWND> moved;
    moved.swap(FHeldMoves);
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    std::vector<HWND> parents;
    for (HWND h : moved) {
        if (!IsWindow(h)) continue;  // freed during the hold
        RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        if (HWND p = ::GetParent(h); p && std::find(parents.begin(), parents.end(), p) == parents.end())
            parents.push_back(p);
    }
    // What the moved windows uncovered (the parents clip their children).
    for (HWND p : parents) RedrawWindow(p, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void TWinControl::UpdateBounds() {
    if (!FHandle) return;
    RECT r;
    if (IsIconic(FHandle)) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof wp;
        GetWindowPlacement(FHandle, &wp);
        r = wp.rcNormalPosition;
    } else {
        GetWindowRect(FHandle, &r);
        if (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD) {
            if (HWND p = ::GetParent(FHandle)) MapWindowPoints(nullptr, p, reinterpret_cast<POINT*>(&r), 2);
        }
    }
    UpdateBoundsRect(r);
}

void TWinControl::WMWindowPosChanged(TMessage& Message) {
    UpdateBounds();
    DefaultHandler(Message);
}

void TWinControl::WMSize(TMessage& Message) {
    UpdateBounds();
    // Aligning the children runs their resize handlers, which may free this.
    TFreeGuard guard(this);
    DefaultHandler(Message);
    if (guard.Freed()) return;
    if (FHandle && !IsIconic(FHandle)) Realign();
    if (guard.Freed()) return;
    if (!ComponentState().Contains(csLoading)) Resize();
}

TRect TWinControl::GetClientRect() {
    if (!FHandle) {
        // While a form is being read its controls place themselves; asking
        // the window for its client area would make the form's window then,
        // and every later size or place change read from the description
        // would cost a round trip to the window server. The frame the
        // creation parameters will give serves until the window exists, and
        // until every component read with it has run its Loaded.
        for (TComponent* c = this; c; c = c->Owner())
            if (c->ComponentState().Contains(csLoading) || IsFinishingRead(c)) return AlignClientRect();
    }
    RECT r{};
    ::GetClientRect(GetHandle(), &r);
    return r;
}

TPoint TWinControl::GetClientOrigin() {
    POINT p{0, 0};
    ::ClientToScreen(GetHandle(), &p);
    return p;
}

void TWinControl::AdjustSize() {
    if (ComponentState().Contains(csLoading)) return;
    if (FHandle) {
        // The size's handlers (OnCanResize, OnConstrainedResize, OnResize) may
        // free the control.
        TFreeGuard guard(this);
        SetWindowPos(FHandle, nullptr, 0, 0, FWidth, FHeight, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
        if (guard.Freed()) return;
        RequestAlign();
    } else {
        TControl::AdjustSize();
    }
}

// A windowed control sizes itself to hold its visible, unaligned children.
bool TWinControl::CanAutoSize(int& NewWidth, int& NewHeight) {
    bool any = false;
    int right = 0, bottom = 0;
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (!c->FVisible) continue;
        any = true;
        right = std::max(right, c->FLeft + c->FWidth);
        bottom = std::max(bottom, c->FTop + c->FHeight);
    }
    if (!any) return true;
    TRect client = FHandle ? GetClientRect() : TRect(0, 0, FWidth, FHeight);
    TRect adjusted = client;
    AdjustClientRect(adjusted);
    int ncW = FWidth - client.Width() + (client.Width() - adjusted.Width());
    int ncH = FHeight - client.Height() + (client.Height() - adjusted.Height());
    NewWidth = right + ncW - adjusted.Left + client.Left;
    NewHeight = bottom + ncH - adjusted.Top + client.Top;
    if (NewWidth < right) NewWidth = right;
    if (NewHeight < bottom) NewHeight = bottom;
    return true;
}

// Alignment ----------------------------------------------------------------------------

void TWinControl::DisableAlign() { ++FAlignLevel; }

void TWinControl::EnableAlign() {
    if (FAlignLevel > 0) --FAlignLevel;
    if (FAlignLevel == 0 && ControlState.Contains(csAlignmentNeeded)) Realign();
}

void TWinControl::Realign() { AlignControl(nullptr); }

// Alignment runs with or without a window; while the control is read from
// a description it waits, and Loaded aligns once everything is read.
void TWinControl::AlignControl(TControl* AControl) {
    if (ComponentState().Contains(csDestroying)) return;
    if (FAlignLevel != 0 || ComponentState().Contains(csLoading)) {
        ControlState.Include(csAlignmentNeeded);
        return;
    }
    DisableAlign();
    {
        // A child's resize handler may free this control.
        TFreeGuard guard(this);
        TScopeExit cleanup([&] {
            if (guard.Freed()) return;
            ControlState.Exclude(csAlignmentNeeded);
            EnableAlign();
        });
        TRect r = AlignClientRect();
        AlignControls(AControl, r);
    }
}

void TWinControl::AdjustClientRect(TRect& Rect) { Rect = FPadding->Deflate(Rect); }

TRect TWinControl::AlignClientRect() { return FHandle ? GetClientRect() : CreationClientRect(); }

bool TWinControl::TopWindowMade() const {
    const TWinControl* top = this;
    while (top->FParent) top = top->FParent;
    return top->FHandle || top->FParentWindow;
}

namespace {
// The system's frame around a window of these styles, asked once per pair.
void FrameSize(DWORD Style, DWORD ExStyle, int& Width, int& Height) {
    std::vector<TControlsShared::TFrameSize>& sizes = Shared().FFrameSizes;
    for (const TControlsShared::TFrameSize& f : sizes)
        if (f.Style == Style && f.ExStyle == ExStyle) {
            Width = f.Width;
            Height = f.Height;
            return;
        }
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, Style, FALSE, ExStyle);
    Width = static_cast<int>(frame.right - frame.left);
    Height = static_cast<int>(frame.bottom - frame.top);
    // A program uses a few dozen styles at most; past that, nothing more is kept.
    if (sizes.size() < 64) sizes.push_back({Style, ExStyle, Width, Height});
}
}  // namespace

void FrameMetricsChanged() { Shared().FFrameSizes.clear(); }

TRect TWinControl::CreationClientRect() {
    TCreateParams params;
    {
        TControlStateScope measuring(ControlState, csMeasuringFrame);
        CreateParams(params);
    }
    int frameWidth = 0, frameHeight = 0;
    FrameSize(params.Style, params.ExStyle, frameWidth, frameHeight);
    // The window takes its border width inside the system's frame (see
    // WMNCCalcSize).
    frameWidth += 2 * std::max(0, FBorderWidth);
    frameHeight += 2 * std::max(0, FBorderWidth);
    return TRect(0, 0, std::max(0, FWidth - frameWidth), std::max(0, FHeight - frameHeight));
}

void TWinControl::PlaceAfterAligned(TControl* AControl) {
    TAlign a = AControl->FAlign;
    if (a != alTop && a != alBottom && a != alLeft && a != alRight) return;
    bool vertical = a == alTop || a == alBottom;
    bool found = false;
    int first = 0, last = 0;  // the outer edge of the stack, and its inner end
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (c == AControl || c->FAlign != a || !c->FVisible) continue;
        int start = vertical ? c->FTop : c->FLeft;
        int end = start + std::max(vertical ? c->FHeight : c->FWidth, 1);
        if (a == alTop || a == alLeft) {
            first = found ? std::min(first, start) : start;
            last = found ? std::max(last, end) : end;
        } else {
            first = found ? std::max(first, end) : end;
            last = found ? std::min(last, start) : start;
        }
        found = true;
    }
    if (!found) return;
    // A control placed inside the stack keeps its place there (a splitter
    // put between two panels); one at or before its outer edge, as every
    // control made in code starts, goes after the others.
    int position = vertical ? AControl->FTop : AControl->FLeft;
    int size = vertical ? AControl->FHeight : AControl->FWidth;
    switch (a) {
    case alTop:
    case alLeft:
        if (position > first) return;
        (vertical ? AControl->FTop : AControl->FLeft) = last;
        break;
    default:
        // Bottom and right stacks grow inwards: the newest lies innermost.
        if (position + size < first) return;
        (vertical ? AControl->FTop : AControl->FLeft) = last - size - 1;
        break;
    }
}

bool TWinControl::CustomAlignInsertBefore(TControl*, TControl*) { return false; }

void TWinControl::CustomAlignPosition(TControl*, int&, int&, int&, int&, TRect&) {}

// Lays out the aligned children in the client area (less AdjustClientRect,
// which takes off the padding): top, bottom, left, right, client and custom
// ones in that order, each kind ordered by position (the control asking,
// AControl, first among equals, the others in creation order), each with
// its margins around it while its AlignWithMargins is on; then moves the
// anchored ones as their anchors say.
void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    bool work = false;
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (c->FAlign != alNone || !(c->FAnchors == TAnchors{akLeft, akTop})) {
            work = true;
            break;
        }
    }
    // The children's resize handlers may free them, or this control: a
    // child gone is passed over, and nothing more is laid out once this is.
    TFreeGuard self(this), asking(AControl);
    auto isChild = [this](TControl* c) { return HasControl(c); };
    if (work) {
        AdjustClientRect(Rect);
        auto insertBefore = [this](TControl* c1, TControl* c2, TAlign a) {
            switch (a) {
            case alTop: return c1->FTop < c2->FTop;
            case alBottom: return c1->FTop + c1->FHeight >= c2->FTop + c2->FHeight;
            case alLeft: return c1->FLeft < c2->FLeft;
            case alRight: return c1->FLeft + c1->FWidth >= c2->FLeft + c2->FWidth;
            case alCustom: return CustomAlignInsertBefore(c1, c2);
            default: return false;
            }
        };
        auto doPosition = [this, &Rect](TControl* c, TAlign a) {
            static const TAnchors anchorAlign[] = {
                {akLeft, akTop},           {akLeft, akTop, akRight}, {akLeft, akRight, akBottom},
                {akLeft, akTop, akBottom}, {akRight, akTop, akBottom}, {akLeft, akTop, akRight, akBottom},
                {akLeft, akTop}};
            if (a == alNone || !(c->FAnchors == anchorAlign[a])) {
                if (c->FOriginalParentSize.X != 0 && c->FOriginalParentSize.Y != 0) {
                    int l = c->FLeft, t = c->FTop, w = c->FWidth, h = c->FHeight;
                    TRect cr = AlignClientRect();
                    TPoint ps(cr.Right, cr.Bottom);
                    if (c->FAnchors.Contains(akRight)) {
                        if (c->FAnchors.Contains(akLeft))
                            w = ps.X - (c->FOriginalParentSize.X - c->FAnchorRules.X);
                        else
                            l = ps.X - (c->FOriginalParentSize.X - c->FAnchorRules.X);
                    } else if (!c->FAnchors.Contains(akLeft)) {
                        l = MulDiv(c->FAnchorRules.X, ps.X, c->FOriginalParentSize.X) - w / 2;
                    }
                    if (c->FAnchors.Contains(akBottom)) {
                        if (c->FAnchors.Contains(akTop))
                            h = ps.Y - (c->FOriginalParentSize.Y - c->FAnchorRules.Y);
                        else
                            t = ps.Y - (c->FOriginalParentSize.Y - c->FAnchorRules.Y);
                    } else if (!c->FAnchors.Contains(akTop)) {
                        t = MulDiv(c->FAnchorRules.Y, ps.Y, c->FOriginalParentSize.Y) - h / 2;
                    }
                    c->FAnchorMove = true;
                    {
                        TFreeGuard child(c);
                        TScopeExit cleanup([&] {
                            if (!child.Freed()) c->FAnchorMove = false;
                        });
                        c->SetBounds(l, t, w, h);
                        if (child.Freed()) return;
                    }
                }
                if (a == alNone) return;
            }
            // With AlignWithMargins the control takes its margins' room too:
            // w and h are the outer size, the control lies inside it.
            int ml = 0, mt = 0, mr = 0, mb = 0;
            if (c->FAlignWithMargins && a != alCustom) {
                ml = c->FMargins->GetLeft();
                mt = c->FMargins->GetTop();
                mr = c->FMargins->GetRight();
                mb = c->FMargins->GetBottom();
            }
            int w = Rect.Right - Rect.Left;
            if (w < 0 || a == alLeft || a == alRight || a == alCustom) w = c->FWidth + ml + mr;
            int h = Rect.Bottom - Rect.Top;
            if (h < 0 || a == alTop || a == alBottom || a == alCustom) h = c->FHeight + mt + mb;
            int l = Rect.Left, t = Rect.Top;
            switch (a) {
            case alTop: Rect.Top += h; break;
            case alBottom:
                Rect.Bottom -= h;
                t = Rect.Bottom;
                break;
            case alLeft: Rect.Left += w; break;
            case alRight:
                Rect.Right -= w;
                l = Rect.Right;
                break;
            case alCustom:
                l = c->FLeft;
                t = c->FTop;
                CustomAlignPosition(c, l, t, w, h, Rect);
                break;
            default: break;
            }
            int iw = std::max(0, w - ml - mr), ih = std::max(0, h - mt - mb);
            c->FAnchorMove = true;
            {
                TFreeGuard child(c);
                TScopeExit cleanup([&] {
                    if (!child.Freed()) c->FAnchorMove = false;
                });
                c->SetBounds(l + ml, t + mt, iw, ih);
                if (child.Freed()) return;
            }
            // A control that did not take the size offered keeps its own.
            if (c->FWidth != iw || c->FHeight != ih) {
                switch (a) {
                case alTop: Rect.Top -= ih - c->FHeight; break;
                case alBottom: Rect.Bottom += ih - c->FHeight; break;
                case alLeft: Rect.Left -= iw - c->FWidth; break;
                case alRight: Rect.Right += iw - c->FWidth; break;
                case alClient:
                    Rect.Right += iw - c->FWidth;
                    Rect.Bottom += ih - c->FHeight;
                    break;
                default: break;
                }
            }
        };
        auto doAlign = [&](TAlign a) {
            // The control asking may have been freed by its own resize handler
            // while an earlier kind was laid out.
            TControl* asker = asking.Freed() ? nullptr : AControl;
            std::vector<TControl*> list;
            if (asker && asker->FParent == this && asker->FAlign == a && (a == alNone || asker->FVisible))
                list.push_back(asker);
            // Candidates in creation order, so that equal positions keep it.
            std::vector<TControl*> candidates;
            for (int i = 0; i < GetControlCount(); ++i) {
                TControl* c = GetControl(i);
                if (c == asker || c->FAlign != a) continue;
                if (a != alNone && !c->FVisible) continue;
                candidates.push_back(c);
            }
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](TControl* x, TControl* y) { return x->FCreationOrder < y->FCreationOrder; });
            for (TControl* c : candidates) {
                size_t j = 0;
                while (j < list.size() && !insertBefore(c, list[j], a)) ++j;
                list.insert(list.begin() + static_cast<std::ptrdiff_t>(j), c);
            }
            for (TControl* c : list) {
                if (self.Freed()) return;
                if (isChild(c)) doPosition(c, a);
            }
        };
        for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient, alCustom, alNone}) {
            doAlign(a);
            if (self.Freed()) return;
        }
    }
    if (FShowing && FAutoSize) AdjustSize();
}

// Children --------------------------------------------------------------------------------

TControl* TWinControl::GetControl(int Index) const {
    size_t n = FControls.size();
    if (Index < 0 || static_cast<size_t>(Index) >= n + FWinControls.size())
        throw EListError(L"List index out of bounds (" + IntToStr(Index) + L")");
    size_t i = static_cast<size_t>(Index);
    return i < n ? FControls[i] : FWinControls[i - n];
}

bool TWinControl::ContainsControl(TControl* Control) const {
    for (TControl* c = Control; c; c = c->FParent)
        if (c == this) return true;
    return false;
}

bool TWinControl::HasControl(const TControl* Control) const {
    return std::find(FControls.begin(), FControls.end(), Control) != FControls.end() ||
           std::find(FWinControls.begin(), FWinControls.end(), Control) != FWinControls.end();
}

TControl* TWinControl::FindChildControl(const String& ControlName) const {
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (CompareText(c->GetName(), ControlName) == 0) return c;
    }
    return nullptr;
}

void TWinControl::Insert(TControl* AControl) {
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        FWinControls.push_back(w);
        FTabList.push_back(w);
    } else {
        FControls.push_back(AControl);
    }
    AControl->FParent = this;
}

void TWinControl::Remove(TControl* AControl) {
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        EraseLastValue(FTabList, w);
        EraseLastValue(FWinControls, w);
    } else {
        EraseLastValue(FControls, AControl);
    }
    AControl->FParent = nullptr;
}

void TWinControl::InsertControl(TControl* AControl) {
    Perform(CM_CONTROLLISTCHANGING, reinterpret_cast<WPARAM>(AControl), TRUE);
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), TRUE);
    Insert(AControl);
    auto* w = dynamic_cast<TWinControl*>(AControl);
    if (w && w->FHandle) {
        // The window moves with the control: it keeps its state and capture.
        HandleNeeded();
        if (GetWindowLongPtrW(w->FHandle, GWL_STYLE) & WS_CHILD) {
            ::SetParent(w->FHandle, FHandle);
            FBottomChild = nullptr;
            SetWindowPos(w->FHandle, PrecedingWindow(w), w->FLeft, w->FTop, 0, 0,
                         SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    if (!AControl->ControlState.Contains(csReadingState)) {
        // The child takes this control's looks and place: its handlers (a
        // resize) may free it, or this control.
        TFreeGuard self(this), child(AControl);
        auto gone = [&] { return self.Freed() || child.Freed(); };
        AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        if (!gone()) AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
        if (!gone()) AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        if (!gone()) AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
        if (gone()) return;
        if (w) {
            w->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
            if (gone()) return;
            w->UpdateControlState();
        } else if (FHandle) {
            AControl->Invalidate();
        }
        if (gone()) return;
        if (!AControl->ComponentState().Contains(csLoading)) PlaceAfterAligned(AControl);
        AlignControl(AControl);
        if (gone()) return;
    }
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), TRUE);
}

// Leaving runs handlers: the focus leaving runs the OnExit of this control
// and its parents, the window parked away its focus change, the rest of the
// children their resize. One may free the control, this control (the child
// goes with it while it is still listed here) or the form. The removal stops
// there; a child freed before it was taken out took itself out on its way.
bool TWinControl::RemoveControl(TControl* AControl) {
    TFreeGuard self(this), child(AControl);
    auto gone = [&] { return self.Freed() || child.Freed(); };
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), FALSE);
    if (gone()) return false;
    auto* w = dynamic_cast<TWinControl*>(AControl);
    if (w) {
        if (w->FHandle && w->FHandle == FBottomChild) FBottomChild = nullptr;
        w->RemoveFocus(true);
        if (gone()) return false;
        if (w->FHandle && !w->FReparenting) w->ParkWindow();
        if (gone()) return false;
    } else if (FHandle) {
        AControl->InvalidateControl(AControl->FVisible, false);
    }
    if (Shared().FCaptureControl == AControl) {
        Shared().FCaptureControl = nullptr;
        if (FHandle && GetCapture() == FHandle) ReleaseCapture();
    }
    Perform(CM_CONTROLLISTCHANGING, reinterpret_cast<WPARAM>(AControl), FALSE);
    if (gone()) return false;
    Remove(AControl);
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), FALSE);
    if (gone()) return false;
    if (w && w->FShowing && !w->FReparenting) w->UpdateShowing();
    if (gone()) return false;
    Realign();
    return !gone();
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls, bool AllLevels) {
    if (AllLevels) {
        TControl* found = ControlAtPos(Pos, AllowDisabled, true, false);
        auto* w = dynamic_cast<TWinControl*>(found);
        if (!w) return found;
        // Into the windowed child, in its client coordinates.
        TPoint origin = w->ClientToParent(TPoint(0, 0), this);
        TControl* inner = w->ControlAtPos(TPoint(Pos.X - origin.X, Pos.Y - origin.Y), AllowDisabled, true, true);
        return inner ? inner : found;
    }
    auto hit = [&](TControl* c) {
        TPoint p(Pos.X - c->FLeft, Pos.Y - c->FTop);
        TRect r = dynamic_cast<TWinControl*>(c) ? TRect(0, 0, c->FWidth, c->FHeight) : c->GetClientRect();
        return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom && c->FVisible &&
               (AllowDisabled || c->GetEnabled()) && c->Perform(CM_HITTEST, 0, PointToLParam(p)) != 0;
    };
    if (AllowWinControls)
        for (auto it = FWinControls.rbegin(); it != FWinControls.rend(); ++it)
            if (hit(*it)) return *it;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it)
        if (hit(*it)) return *it;
    return nullptr;
}

void TWinControl::FlipChildren(bool AllLevels) {
    if (GetControlCount() == 0) return;
    std::vector<TControl*> sides;
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (c->FAlign == alLeft || c->FAlign == alRight) sides.push_back(c);
    }
    {
        // Aligned once, when the scope ends (also when a move throws).
        DisableAlign();
        TScopeExit alignOnce([this] { EnableAlign(); });
        DoFlipChildren();
        // Set directly: the mirrored positions already order the stacks.
        for (TControl* c : sides) c->FAlign = c->FAlign == alLeft ? alRight : alLeft;
        for (TControl* c : sides) c->RequestAlign();
    }
    if (AllLevels)
        for (int i = 0; i < GetControlCount(); ++i)
            if (auto* w = dynamic_cast<TWinControl*>(GetControl(i))) w->FlipChildren(true);
    Perform(CM_ALLCHILDRENFLIPPED, 0, 0);
}

void TWinControl::DoFlipChildren() {
    int width = AlignClientRect().Right;
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        c->SetLeft(width - c->FWidth - c->FLeft);
    }
}

// A control's handler may free other controls, or this one with them: a
// control is reached only while it is still one of this control's.
void TWinControl::Broadcast(TMessage& Message) {
    std::vector<TControl*> list;
    list.reserve(FControls.size() + FWinControls.size());
    list.insert(list.end(), FControls.begin(), FControls.end());
    list.insert(list.end(), FWinControls.begin(), FWinControls.end());
    TFreeGuard guard(this);
    for (TControl* c : list) {
        if (guard.Freed()) return;
        if (!HasControl(c)) continue;  // gone meanwhile
        c->WindowProc(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT Msg) {
    TMessage m{Msg, 0, 0, 0};
    Broadcast(m);
}

namespace {
// Whether a top-level window is the active, foreground window with no window
// above it but (for a window that is not topmost itself) topmost ones.
bool AtTopAndActive(HWND Wnd) {
    if (GetActiveWindow() != Wnd || GetForegroundWindow() != Wnd) return false;
    HWND above = GetWindow(Wnd, GW_HWNDPREV);
    if (!above) return true;
    const auto topmost = [](HWND W) { return (GetWindowLongPtrW(W, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    return !topmost(Wnd) && topmost(above);
}
}  // namespace

void TWinControl::SetZOrder(bool TopMost) {
    if (FParent) {
        int n = TopMost ? static_cast<int>(FParent->FWinControls.size()) - 1 : 0;
        SetZOrderPosition(n + static_cast<int>(FParent->FControls.size()));
    } else if (FHandle) {
        // A top-level window that is already the active, foreground window
        // with nothing above it stays as it is: restacking it anyway costs
        // the window server a pass over every child window (a form just
        // shown is brought to the front at once).
        if (TopMost && AtTopAndActive(FHandle)) return;
        SetWindowPos(FHandle, TopMost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

void TWinControl::SetZOrderPosition(int Position) {
    if (!FParent) return;
    auto& list = FParent->FWinControls;
    Position -= static_cast<int>(FParent->FControls.size());
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    int count = static_cast<int>(list.size());
    Position = std::clamp(Position, 0, count - 1);
    list.erase(it);
    list.insert(list.begin() + Position, this);
    FParent->FBottomChild = nullptr;
    if (FHandle && (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD)) {
        HWND after = HWND_TOP;
        for (int i = Position + 1; i < count; ++i)
            if (list[static_cast<size_t>(i)]->FHandle) {
                after = list[static_cast<size_t>(i)]->FHandle;
                break;
            }
        // A window already in its place stays: restacking it anyway costs
        // the window server a pass over its siblings (a parent's resize
        // brings the same buttons to the front each time).
        HWND above = GetWindow(FHandle, GW_HWNDPREV);
        if (after == HWND_TOP ? above == nullptr : above == after) return;
        SetWindowPos(FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Focus and tab order ----------------------------------------------------------------------

bool TWinControl::CanFocus() {
    TWinControl* f = ParentFormControl(this);
    if (!f) return false;
    for (TControl* c = this; c && c != f; c = c->FParent)
        if (!(c->FVisible && c->GetEnabled())) return false;
    return true;
}

void TWinControl::SetFocus() {
    if (IParentForm* f = ParentFormOf(this))
        f->FocusControl(this);
    else if (FParentWindow)
        ::SetFocus(GetHandle());
    else
        ParentRequired(this);
}

bool TWinControl::Focused() { return FHandle && GetFocus() == FHandle; }

void TWinControl::ShowControl(TControl*) {
    if (FParent) FParent->ShowControl(this);
}

void TWinControl::RemoveFocus(bool Removing) {
    if (IParentForm* f = ParentFormOf(this)) f->DefocusControl(this, Removing);
}

int32_t TWinControl::GetTabOrder() const {
    if (!FParent) return -1;
    auto& l = FParent->FTabList;
    auto it = std::find(l.begin(), l.end(), this);
    return it == l.end() ? -1 : static_cast<int32_t>(it - l.begin());
}

void TWinControl::SetTabOrder(int32_t Value) {
    if (ControlState.Contains(csReadingState)) {
        FTabOrder = Value;
        return;
    }
    if (!FParent) return;
    auto& l = FParent->FTabList;
    auto it = std::find(l.begin(), l.end(), this);
    if (it == l.end()) return;
    int count = static_cast<int>(l.size());
    Value = std::clamp(Value, 0, count - 1);
    l.erase(it);
    l.insert(l.begin() + Value, this);
}

void TWinControl::SetTabStop(bool Value) {
    if (FTabStop == Value) return;
    FTabStop = Value;
    if (FHandle) {
        LONG_PTR s = GetWindowLongPtrW(FHandle, GWL_STYLE);
        SetWindowLongPtrW(FHandle, GWL_STYLE, Value ? (s | WS_TABSTOP) : (s & ~static_cast<LONG_PTR>(WS_TABSTOP)));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

// The tab orders read from a description: each windowed child at the place
// its TabOrder names, the others after them in their order.
void TWinControl::FixupTabList() {
    size_t n = FWinControls.size();
    std::vector<TWinControl*> list(n, nullptr);
    std::vector<TWinControl*> rest;
    for (TWinControl* w : FTabList) {
        int32_t t = w->FTabOrder;
        if (t >= 0 && static_cast<size_t>(t) < n && !list[static_cast<size_t>(t)])
            list[static_cast<size_t>(t)] = w;
        else
            rest.push_back(w);
    }
    size_t r = 0;
    for (auto& slot : list)
        if (!slot && r < rest.size()) slot = rest[r++];
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    FTabList = list;
    for (TWinControl* w : FTabList) w->FTabOrder = -1;
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    for (TWinControl* w : FTabList) {
        List.push_back(w);
        w->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int count = static_cast<int>(list.size());
    auto found = std::find(list.begin(), list.end(), CurControl);
    int start = found == list.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(found - list.begin());
    int i = start;
    do {
        if (GoForward) {
            if (++i == count) i = 0;
        } else {
            if (i == 0) i = count;
            --i;
        }
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c->CanFocus() && (!CheckTabStop || c->FTabStop) && (!CheckParent || c->FParent == this)) return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) c->SetFocus();
}

void TWinControl::SelectFirst() {
    TWinControl* f = ParentFormControl(this);
    if (!f) return;
    TWinControl* c = f->FindNextControl(nullptr, true, true, false);
    if (!c) c = f->FindNextControl(nullptr, true, false, false);
    if (c) c->SetFocus();
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// Keyboard -------------------------------------------------------------------------------------

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(wchar_t& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

// The key events, one routine for WM_KEYDOWN, WM_KEYUP (and their WM_SYS
// forms) and WM_CHAR: a form with KeyPreview sees its controls' keys first;
// a key set to 0 by a handler is spent. A handler may free this control (or
// its form): the key is then spent too, and nothing of the control is
// touched.
bool TWinControl::DoKeyMessage(TMessage& Message) {
    TFreeGuard guard(this);
    TWinControl* f = ParentFormControl(this);
    if (f && f != this && dynamic_cast<IParentForm*>(f)->GetKeyPreview() && f->DoKeyMessage(Message)) return true;
    if (guard.Freed()) return true;
    if (ControlStyle.Contains(csNoStdEvents)) return false;
    if (Message.Msg == WM_CHAR || Message.Msg == WM_SYSCHAR) {
        wchar_t ch = static_cast<wchar_t>(Message.WParam);
        KeyPress(ch);
        Message.WParam = ch;
        return guard.Freed() || ch == 0;
    }
    uint16_t key = static_cast<uint16_t>(Message.WParam);
    TShiftState shift = KeyDataToShiftState(Message.LParam);
    if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN)
        KeyDown(key, shift);
    else
        KeyUp(key, shift);
    Message.WParam = key;
    return guard.Freed() || key == 0;
}

// A shortcut's handlers (the form's OnShortCut, a menu item's OnClick) may
// free this control: the key is then spent, and the caller touches nothing.
bool TWinControl::IsMenuKey(TMessage& Message) {
    for (TControl* c = this; c; c = c->FParent)
        if (c->FPopupMenu && c->FPopupMenu->IsShortCut(Message)) return true;
    if (IParentForm* f = ParentFormOf(this)) {
        TFreeGuard guard(this);
        if (f->IsShortCut(Message) || guard.Freed()) return true;
    }
    return false;
}

// A key the focused control does not want (WM_GETDLGCODE) goes to its form
// as a dialog key: Tab and the arrows move the focus, Enter and Esc reach
// the default and cancel buttons.
void TWinControl::CNKeyDown(TMessage& Message) {
    Message.Result = 1;
    if (IsMenuKey(Message)) return;
    if (Perform(CM_CHILDKEY, Message.WParam, reinterpret_cast<LPARAM>(this)) != 0) return;
    LRESULT mask = 0;
    switch (Message.WParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    }
    if (mask && Perform(CM_WANTSPECIALKEY, Message.WParam, 0) == 0 && (Perform(WM_GETDLGCODE, 0, 0) & mask) == 0) {
        TWinControl* f = ParentFormControl(this);
        if (f && f->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0) return;
    }
    Message.Result = 0;
}

void TWinControl::CNChar(TMessage& Message) {
    Message.Result = 1;
    if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
        TWinControl* f = ParentFormControl(this);
        if (f && f->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0) return;
    }
    Message.Result = 0;
}

void TWinControl::CNSysKeyDown(TMessage& Message) {
    Message.Result = 1;
    if (IsMenuKey(Message)) return;
    Message.Result = 0;
}

void TWinControl::CNSysChar(TMessage& Message) {
    Message.Result = 0;
    if (Message.WParam != VK_SPACE)
        if (TWinControl* f = ParentFormControl(this)) Message.Result = f->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam);
}

// While this control is dragged its keys belong to the drag's window.
void TWinControl::WMKeyMessage(TMessage& Message) {
    if (Dragging()) return;
    if (!DoKeyMessage(Message)) DefaultHandler(Message);
}

void TWinControl::WMItemReflect(TMessage& Message, HWND Child) {
    if (!(Child && DoControlMsg(Child, Message))) DefaultHandler(Message);
}

void TWinControl::WMCommandReflect(TMessage& Message) {
    WMItemReflect(Message, reinterpret_cast<HWND>(Message.LParam));
}

void TWinControl::WMNotifyReflect(TMessage& Message) {
    auto* h = reinterpret_cast<NMHDR*>(Message.LParam);
    WMItemReflect(Message, h ? h->hwndFrom : nullptr);
}

void TWinControl::WMDrawItemReflect(TMessage& Message) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
    WMItemReflect(Message, d && d->CtlType != ODT_MENU ? d->hwndItem : nullptr);
}

void TWinControl::WMMeasureItemReflect(TMessage& Message) {
    auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
    if (m && m->CtlType != ODT_MENU) {
        TWinControl* c = m->CtlID ? FindControl(GetDlgItem(FHandle, static_cast<int>(m->CtlID))) : nullptr;
        if (!c)
            if (auto* creating = dynamic_cast<TWinControl*>(TWindowCreation::Current()); creating && creating->FParent == this)
                c = creating;
        if (c) {
            Message.Result = c->Perform(CN_MEASUREITEM, Message.WParam, Message.LParam);
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::WMCtlColorReflect(TMessage& Message) {
    WMItemReflect(Message, reinterpret_cast<HWND>(Message.LParam));
}

void TWinControl::WMScrollReflect(TMessage& Message) {
    WMItemReflect(Message, reinterpret_cast<HWND>(Message.LParam));
}

// Painting ---------------------------------------------------------------------------------

void TWinControl::PaintWindow(HDC DC) {
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefaultHandler(m);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    size_t i = 0;
    if (First) {
        auto it = std::find(FControls.begin(), FControls.end(), First);
        if (it != FControls.end()) i = static_cast<size_t>(it - FControls.begin());
    }
    for (; i < FControls.size(); ++i) {
        TControl* c = FControls[i];
        RECT r{c->FLeft, c->FTop, c->FLeft + c->FWidth, c->FTop + c->FHeight};
        if (!c->FVisible || !RectVisible(DC, &r)) continue;
        if (ControlState.Contains(csPaintCopy)) c->ControlState.Include(csPaintCopy);
        int save = SaveDC(DC);
        MoveWindowOrg(DC, c->FLeft, c->FTop);
        IntersectClipRect(DC, 0, 0, c->FWidth, c->FHeight);
        // A child's paint handler may free the child, or this control.
        TFreeGuard self(this), child(c);
        {
            TScopeExit cleanup([&] {
                RestoreDC(DC, save);
                if (!child.Freed()) c->ControlState.Exclude(csPaintCopy);
            });
            c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        }
        if (self.Freed()) return;
        if (child.Freed()) --i;  // the list closed up over it
    }
}

void TWinControl::PaintHandler(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    PAINTSTRUCT ps{};
    bool own = dc == nullptr;
    // A paint handler may free the control, and so may the erase that
    // BeginPaint sends (a control painting its parent behind itself runs the
    // parent's paint handlers).
    TFreeGuard guard(this);
    const HWND wnd = FHandle;
    if (own) dc = BeginPaint(wnd, &ps);
    TScopeExit endPaint([&] {
        if (own) EndPaint(wnd, &ps);
    });
    if (guard.Freed()) return;
    if (FControls.empty()) {
        PaintWindow(dc);
    } else {
        int save = SaveDC(dc);
        int clip = SIMPLEREGION;
        for (TControl* c : FControls)
            if (c->FVisible && c->ControlStyle.Contains(csOpaque)) {
                clip = ExcludeClipRect(dc, c->FLeft, c->FTop, c->FLeft + c->FWidth, c->FTop + c->FHeight);
                if (clip == NULLREGION) break;
            }
        if (clip != NULLREGION) PaintWindow(dc);
        RestoreDC(dc, save);
    }
    if (guard.Freed()) return;
    PaintControls(dc, nullptr);
}

void TWinControl::WMPaint(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!FDoubleBuffered || dc) {
        if (!ControlState.Contains(csCustomPaint) && FControls.empty())
            DefaultHandler(Message);
        else
            PaintHandler(Message);
        return;
    }
    // Double buffering: the background and the whole paint go to a memory
    // bitmap that is copied to the window at once.
    PAINTSTRUCT ps{};
    const HWND wnd = FHandle;
    TFreeGuard guard(this);  // the erase BeginPaint sends may free the control
    HDC wdc = BeginPaint(wnd, &ps);
    TScopeExit endPaint([&] { EndPaint(wnd, &ps); });
    if (guard.Freed()) return;
    PaintBuffered(wdc);
}

void TWinControl::PaintBuffered(HDC DC) {
    RECT cr{};
    ::GetClientRect(FHandle, &cr);
    TMemoryDC buffer(DC, std::max<LONG>(1, cr.right), std::max<LONG>(1, cr.bottom), mbCompatible);
    HDC mem = buffer.Handle();
    if (!mem) return;  // a null context would make the paint below a screen paint
    TFreeGuard guard(this);  // the erase and paint handlers may free the control
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
    if (guard.Freed()) return;
    // Through the whole message path, so a control's own WM_PAINT
    // handling paints the buffer as it paints a given context.
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    if (guard.Freed()) return;
    BitBlt(DC, 0, 0, cr.right, cr.bottom, mem, 0, 0, SRCCOPY);
}

bool TWinControl::EraseScreenWithFace(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (!FDoubleBuffered || !FHandle || Message.WParam == static_cast<WPARAM>(Message.LParam) ||
        WindowFromDC(dc) != FHandle)
        return false;
    if (!ControlState.Contains(csCustomPaint)) PaintBuffered(dc);
    Message.Result = 1;
    return true;
}

void TWinControl::DrawParentBackground(HDC DC) {
    if (!FParent || !FHandle || !FParent->FHandle) return;
    POINT o{0, 0};
    MapWindowPoints(FHandle, FParent->FHandle, &o, 1);
    int save = SaveDC(DC);
    RECT cr{};
    ::GetClientRect(FHandle, &cr);
    IntersectClipRect(DC, cr.left, cr.top, cr.right, cr.bottom);
    MoveWindowOrg(DC, -o.x, -o.y);
    // The parent's erase and paint run its handlers (the form's OnPaint),
    // which may free the parent or this control: the caller checks its own
    // guard on return.
    TWinControl* parent = FParent;
    TFreeGuard self(this), parentAlive(parent);
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
    if (!self.Freed() && !parentAlive.Freed())
        parent->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT);
    RestoreDC(DC, save);
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    // The erase the system does on the window's own screen before the paint
    // that follows from the queue (a resize does it at once, for every
    // control it uncovers): filling there would show the control blank until
    // its paint. A control that paints its whole face leaves the screen as
    // it is; a window of a system class erases as its class does. Erases
    // into another context (a paint buffer, PaintTo, a child asking for the
    // background behind it) are filled as always.
    bool screen = FHandle && Message.WParam != static_cast<WPARAM>(Message.LParam) && WindowFromDC(dc) == FHandle;
    if (ControlStyle.Contains(csParentBackground) && FParent) {
        DrawParentBackground(dc);
    } else if (screen && FDefWndProc != DefWindowProcW) {
        DefaultHandler(Message);
        return;
    } else if (screen && ControlStyle.Contains(csOpaque)) {
        // Painted whole by its WM_PAINT.
    } else if (!FDoubleBuffered || Message.WParam == static_cast<WPARAM>(Message.LParam)) {
        RECT r{0, 0, FWidth, FHeight};
        if (FHandle) ::GetClientRect(FHandle, &r);
        FillRect(dc, &r, FBrush->GetHandle());
    }
    Message.Result = 1;
}

void TWinControl::WMPrintClient(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    TFreeGuard guard(this);  // the erase and paint handlers may free the control
    if (Message.LParam & PRF_ERASEBKGND) {
        Perform(WM_ERASEBKGND, Message.WParam, Message.WParam);
        if (guard.Freed()) return;
    }
    if (Message.LParam & PRF_CLIENT) {
        {
            TControlStateScope printing(ControlState, csPrintClient, &guard);
            Perform(WM_PAINT, Message.WParam, 0);
        }
        if (guard.Freed()) return;
    }
    if (Message.LParam & PRF_CHILDREN)
        // A child's paint may free this control or another child.
        for (TWinControl* w : std::vector<TWinControl*>(FWinControls)) {
            if (std::find(FWinControls.begin(), FWinControls.end(), w) == FWinControls.end()) continue;
            if (w->FVisible) w->PaintTo(dc, w->FLeft, w->FTop);
            if (guard.Freed()) return;
        }
    Message.Result = 0;
}

namespace {

// The memory surfaces of the PaintTo calls in progress on this thread, two
// (the window's and, where the client area is moved, the client's) per
// depth of nesting. A control paints into the surfaces one deeper than the
// control whose paint it is part of, so the children of one paint take
// turns on the same surfaces instead of each making a bitmap and a context
// of its own; they go when the outermost PaintTo returns. A surface grows to
// the largest control that used it: each use starts from the context's
// first state, clipped to the control's size.
struct TPaintSurfaces {
    std::vector<std::unique_ptr<TMemoryDC>> Surfaces;
    int Depth = 0;
};

thread_local TPaintSurfaces* paintSurfaces = nullptr;

// One use of a surface: at least Width x Height, its context as it was
// made, drawing clipped to Width x Height. Null when none can be made.
class TPaintSurface {
public:
    TPaintSurface(std::unique_ptr<TMemoryDC>& Slot, HDC Like, int Width, int Height) {
        if (!Slot || Slot->Width() < Width || Slot->Height() < Height) {
            int w = Slot ? std::max(Slot->Width(), Width) : Width;
            int h = Slot ? std::max(Slot->Height(), Height) : Height;
            Slot.reset();
            Slot = std::make_unique<TMemoryDC>(Like, w, h);
        }
        FDc = Slot->Handle();
        if (!FDc) return;
        FSaved = SaveDC(FDc);
        IntersectClipRect(FDc, 0, 0, Width, Height);
    }
    ~TPaintSurface() {
        if (FDc) RestoreDC(FDc, FSaved);
    }
    TPaintSurface(const TPaintSurface&) = delete;
    TPaintSurface& operator=(const TPaintSurface&) = delete;
    HDC DC() const { return FDc; }

private:
    HDC FDc = nullptr;
    int FSaved = 0;
};

// Whether a control may be painted straight into DC: a memory context
// holding a 32-bit DIB, as the surfaces are (so GDI draws exactly what it
// would draw there), in plain pixel units without a world transform or
// mirroring (so moving the origin is all the control's position takes).
bool PaintsInPlaceInto(HDC DC) {
    if (GetObjectType(DC) != OBJ_MEMDC || GetMapMode(DC) != MM_TEXT || GetGraphicsMode(DC) != GM_COMPATIBLE ||
        GetLayout(DC) != 0)
        return false;
    DIBSECTION ds{};
    HGDIOBJ bitmap = GetCurrentObject(DC, OBJ_BITMAP);
    return bitmap && GetObjectW(bitmap, sizeof ds, &ds) == sizeof ds && ds.dsBmih.biBitCount == 32 &&
           ds.dsBmih.biCompression == BI_RGB;
}

// Moves DC's origin to the device point Origin and narrows its clip, for
// good, to Width x Height there (a paint that sets its own clip region stays
// inside), then puts back the drawing state a new memory context has: a
// control painted in place starts as it would on a surface of its own,
// whatever the paint before it left selected.
void EnterInPlace(HDC DC, POINT Origin, int Width, int Height) {
    SetWindowOrgEx(DC, 0, 0, nullptr);
    SetViewportOrgEx(DC, Origin.x, Origin.y, nullptr);
    IntersectClipRect(DC, 0, 0, Width, Height);
    SetMetaRgn(DC);
    SelectObject(DC, GetStockObject(SYSTEM_FONT));
    SelectObject(DC, GetStockObject(WHITE_BRUSH));
    SelectObject(DC, GetStockObject(BLACK_PEN));
    SetDCBrushColor(DC, RGB(255, 255, 255));
    SetDCPenColor(DC, RGB(0, 0, 0));
    SetBkColor(DC, RGB(255, 255, 255));
    SetTextColor(DC, RGB(0, 0, 0));
    SetBkMode(DC, OPAQUE);
    SetROP2(DC, R2_COPYPEN);
    SetPolyFillMode(DC, ALTERNATE);
    SetStretchBltMode(DC, BLACKONWHITE);
    SetTextAlign(DC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetTextCharacterExtra(DC, 0);
    SetTextJustification(DC, 0, 0);
    SetArcDirection(DC, AD_COUNTERCLOCKWISE);
    SetBrushOrgEx(DC, Origin.x, Origin.y, nullptr);
    MoveToEx(DC, 0, 0, nullptr);
}

}  // namespace

// A windowed control is painted into a bitmap of its own, whose device
// origin is the control's: system window classes clip their painting to
// their client rectangle taken as device coordinates, so painting them
// straight into a moved origin would clip everything away. A control that
// paints at any origin skips the bitmap where the context allows
// (PaintsAtAnyOrigin): the copy in and back out of each windowed child cost
// more than many a child's own paint.
void TWinControl::PaintTo(HDC DC, int X, int Y) {
    HWND h = GetHandle();
    int w = FWidth, hgt = FHeight;
    if (w <= 0 || hgt <= 0) return;
    std::unique_ptr<TPaintSurfaces> own;
    if (!paintSurfaces) {
        own = std::make_unique<TPaintSurfaces>();
        paintSurfaces = own.get();
    }
    TPaintSurfaces& surfaces = *paintSurfaces;
    const size_t level = 2 * static_cast<size_t>(surfaces.Depth);
    if (surfaces.Surfaces.size() < level + 2) surfaces.Surfaces.resize(level + 2);
    ++surfaces.Depth;
    TScopeExit leave([&] {
        --surfaces.Depth;
        if (own) paintSurfaces = nullptr;
    });
    const bool inPlace = FDefWndProc == DefWindowProcW && PaintsAtAnyOrigin() && PaintsInPlaceInto(DC);
    POINT origin{X, Y};  // the window's top-left corner in device units, in place
    std::optional<TPaintSurface> window;
    HDC mem = DC;
    int inPlaceSave = 0;
    if (inPlace) {
        LPtoDP(DC, &origin, 1);
        inPlaceSave = SaveDC(DC);
        EnterInPlace(DC, origin, w, hgt);
    } else {
        window.emplace(surfaces.Surfaces[level], DC, w, hgt);
        mem = window->DC();
        if (!mem) return;
        BitBlt(mem, 0, 0, w, hgt, DC, X, Y, SRCCOPY);  // what lies below shows where nothing is painted
    }
    TScopeExit leaveInPlace([&] {
        if (inPlace) RestoreDC(DC, inPlaceSave);
    });
    ControlState.Include(csPaintCopy);
    TFreeGuard guard(this);  // a paint handler may free the control
    TScopeExit painted([&] {
        if (!guard.Freed()) ControlState.Exclude(csPaintCopy);
    });

    LONG_PTR ex = GetWindowLongPtrW(h, GWL_EXSTYLE);
    LONG_PTR st = GetWindowLongPtrW(h, GWL_STYLE);
    UINT edge = 0, flags = 0;
    if (ex & WS_EX_CLIENTEDGE) {
        edge = EDGE_SUNKEN;
        flags = BF_RECT | BF_ADJUST;
    } else if (st & WS_BORDER) {
        edge = BDR_OUTER;
        flags = BF_RECT | BF_ADJUST | BF_MONO;
    }
    if (flags) {
        RECT r{0, 0, w, hgt};
        DrawEdge(mem, &r, edge, flags);
    }
    // The client area lies where the window puts it.
    RECT wr, cr;
    GetWindowRect(h, &wr);
    ::GetClientRect(h, &cr);
    POINT o{0, 0};
    ::ClientToScreen(h, &o);
    int dx = o.x - wr.left, dy = o.y - wr.top;
    {
        std::optional<TPaintSurface> clientSurface;
        HDC client = mem;
        int clientSave = 0;
        if (dx != 0 || dy != 0) {
            const int cw = std::max<LONG>(1, cr.right), ch = std::max<LONG>(1, cr.bottom);
            if (inPlace) {
                clientSave = SaveDC(mem);
                EnterInPlace(mem, POINT{origin.x + dx, origin.y + dy}, cw, ch);
            } else {
                // The client area gets a bitmap of its own too (same reason).
                clientSurface.emplace(surfaces.Surfaces[level + 1], DC, cw, ch);
                if (!clientSurface->DC()) return;
                client = clientSurface->DC();
                BitBlt(client, 0, 0, cr.right, cr.bottom, mem, dx, dy, SRCCOPY);
            }
        }
        TScopeExit leaveClient([&] {
            if (clientSave) RestoreDC(mem, clientSave);
        });
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(client), reinterpret_cast<LPARAM>(client));
        if (guard.Freed()) return;
        Perform(WM_PAINT, reinterpret_cast<WPARAM>(client), 0);
        if (guard.Freed()) return;
        for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) {
            // A sibling's paint may have freed this one.
            if (std::find(FWinControls.begin(), FWinControls.end(), c) == FWinControls.end()) continue;
            // A child control whose window is a pop-up (a drop-down form
            // kept as a child) is no part of this window's picture.
            const bool popup = c->FHandle && !(GetWindowLongPtrW(c->FHandle, GWL_STYLE) & WS_CHILD);
            if (c->FVisible && !popup) {
                // A child's paint may free it: the mark is taken off only
                // from a child that is still there.
                TFreeGuard childGuard(c);
                TControlStateScope below(c->ControlState, csParentPaintedBelow, &childGuard);
                c->PaintTo(client, c->FLeft, c->FTop);
            }
            if (guard.Freed()) return;
        }
        if (clientSurface) BitBlt(mem, dx, dy, cr.right, cr.bottom, client, 0, 0, SRCCOPY);
    }
    int save = SaveDC(mem);
    PaintNonClient(mem);
    RestoreDC(mem, save);
    if (inPlace) return;
    GdiFlush();
    BitBlt(DC, X, Y, w, hgt, mem, 0, 0, SRCCOPY);
}

void TWinControl::Invalidate() { Perform(CM_INVALIDATE, 0, 0); }

void TWinControl::CMInvalidate(TMessage& Message) {
    if (!FHandle) return;
    if (Message.WParam == 0) {
        // A window that is not showing has nothing to repaint: showing it
        // paints it whole. Forms change their controls' looks many times
        // while they are read, before they show, and each invalidation is a
        // call to the window server.
        if (!IsWindowVisible(FHandle)) return;
        InvalidateRect(FHandle, nullptr, !ControlStyle.Contains(csOpaque));
        // Children that show this control's look behind them change with it.
        for (TWinControl* w : FWinControls)
            if (w->ControlStyle.Contains(csParentBackground)) w->Invalidate();
    }
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::Update() {
    if (FHandle) UpdateWindow(FHandle);
}

HDC TWinControl::GetDeviceContext(HWND& WindowHandle) {
    WindowHandle = GetHandle();
    HDC dc = GetDC(WindowHandle);
    if (!dc) throw EOutOfResources(L"Out of system resources");
    return dc;
}

// Mouse ----------------------------------------------------------------------------------------

// A mouse message over a graphic child (or for the graphic child that holds
// the capture) goes to that child, in its own coordinates.
bool TWinControl::IsControlMouseMsg(TMessage& Message) {
    TControl* control = nullptr;
    TPoint p(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam));
    if (FHandle && GetCapture() == FHandle) {
        if (Shared().FCaptureControl && Shared().FCaptureControl->FParent == this) control = Shared().FCaptureControl;
    } else {
        control = ControlAtPos(p, false);
    }
    if (!control) return false;
    p.X -= control->FLeft;
    p.Y -= control->FTop;
    Message.Result = control->Perform(Message.Msg, Message.WParam, PointToLParam(p));
    return true;
}

void TWinControl::WMSetCursor(TMessage& Message) {
    if (reinterpret_cast<HWND>(Message.WParam) == FHandle && static_cast<int16_t>(LOWORD(Message.LParam)) == HTCLIENT) {
        IScreenResources* screen = ScreenResources();
        TCursor cur = screen ? screen->GetCursor() : crDefault;
        if (cur == crDefault) {
            POINT p;
            GetCursorPos(&p);
            if (TControl* c = ControlAtPos(ScreenToClient(p), false)) cur = c->FCursor;
            if (cur == crDefault) cur = FCursor;
        }
        if (cur != crDefault && screen) {
            ::SetCursor(screen->GetCursors(cur));
            Message.Result = 1;
            return;
        }
    }
    DefaultHandler(Message);
}

void TWinControl::WMContextMenuWin(TMessage& Message) {
    if (Message.Result != 0) return;
    TPoint pt = LParamToPoint(Message.LParam);
    if (!(pt.X == -1 && pt.Y == -1)) {
        if (TControl* c = ControlAtPos(ScreenToClient(pt), false)) {
            Message.Result = c->Perform(WM_CONTEXTMENU, 0, Message.LParam);
            if (Message.Result != 0) return;
        }
    }
    TControl::WMContextMenu(Message);
}

void TWinControl::WMMouseLeave(TMessage& Message) {
    if (Shared().FTrackedWindow == FHandle) Shared().FTrackedWindow = nullptr;
    // The mouse left this window: unless it went to a graphic child's
    // capture, the control it is in now is whatever lies under it.
    if (GetCapture() != FHandle) {
        // The control left gets its mouse-leave: its handler may free this.
        TFreeGuard guard(this);
        UpdateMouseControl();
        if (guard.Freed()) return;
    }
    DefaultHandler(Message);
}

// Docking ------------------------------------------------------------------------------------

void TWinControl::SetDockSite(bool Value) { FDockSite = Value; }

void TWinControl::GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock) {
    RECT r{};
    if (HandleAllocated()) GetWindowRect(FHandle, &r);
    InfluenceRect = TRect(r.left, r.top, r.right, r.bottom);
    CanDock = true;
    if (OnGetSiteInfo) OnGetSiteInfo(this, Client, InfluenceRect, MousePos, CanDock);
}

void TWinControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
    if (OnDockOver) OnDockOver(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TDragDockObject* Source, int X, int Y) {
    if (OnDockDrop) OnDockDrop(this, Source, X, Y);
}

void TWinControl::DoAddDockClient(TControl* Client, const TRect& ARect) {
    // Taking the client runs this site's resize handlers: they may free it.
    TFreeGuard self(this), client(Client);
    Client->SetParent(this);
    if (self.Freed() || client.Freed()) return;
    TPoint tl = ScreenToClient(ARect.TopLeft());
    Client->SetBounds(tl.X, tl.Y, ARect.Width(), ARect.Height());
}

void TWinControl::DoRemoveDockClient(TControl*) {}

bool TWinControl::DoUnDock(TWinControl* NewTarget, TControl* Client) {
    bool allow = true;
    TFreeGuard self(this), client(Client);  // OnUnDock may free the site or the client
    if (OnUnDock) OnUnDock(this, Client, NewTarget, allow);
    if (self.Freed() || client.Freed()) return false;
    if (allow) allow = Perform(CM_UNDOCKCLIENT, reinterpret_cast<WPARAM>(NewTarget), reinterpret_cast<LPARAM>(Client)) == 0;
    return allow;
}

void TWinControl::CMDockClient(TMessage& Message) {
    TCMDockClient m(Message);
    Message.Result = 0;
    TDragDockObject* source = m.DockSource();
    if (!source || !source->GetControl()) return;
    // Placing the client runs its handlers, which may free it or this site.
    TFreeGuard self(this), client(source->GetControl());
    DoAddDockClient(source->GetControl(), source->DockRect);
    if (self.Freed() || client.Freed()) return;
    TPoint p = m.MousePos();
    DockDrop(source, p.X, p.Y);
}

void TWinControl::CMUnDockClient(TMessage& Message) {
    TCMUnDockClient m(Message);
    Message.Result = 0;
    if (m.Client()) DoRemoveDockClient(m.Client());
}

void TWinControl::CMFloat(TMessage& Message) { Message.Result = 0; }

// Streaming ------------------------------------------------------------------------------------

void TWinControl::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (c->Owner() == Root) Proc(c);
    }
}

void TWinControl::SetChildOrder(TComponent* Child, int Order) {
    if (auto* c = dynamic_cast<TControl*>(Child)) {
        if (dynamic_cast<TWinControl*>(c))
            c->SetZOrderPosition(static_cast<int>(FControls.size()) + Order);
        else
            c->SetZOrderPosition(Order);
    }
}

void TWinControl::ReadState(TReader* Reader) {
    DisableAlign();
    {
        TScopeExit cleanup([&] { EnableAlign(); });
        TControl::ReadState(Reader);
    }
    FixupTabList();
    if (FParent) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    UpdateControlState();
}

void TWinControl::Loaded() {
    TFreeGuard guard(this);
    TControl::Loaded();
    if (guard.Freed()) return;
    if (FHandle) UpdateBounds();
    Realign();
}

// The window procedure --------------------------------------------------------------------

// Focus: the form decides whether this control may take it.
void TWinControl::WMSetFocusWin(TMessage& Message) {
    if (IParentForm* f = ParentFormOf(this))
        if (!f->SetFocusedControl(this)) return;
    TControl::WndProc(Message);
}

// Focus leaving while this control is being focused is the system's passing
// step, not a real loss.
void TWinControl::WMKillFocusWin(TMessage& Message) {
    if (ControlState.Contains(csFocusing)) return;
    TControl::WndProc(Message);
}

// A graphic child under the pointer makes the spot part of the client.
void TWinControl::WMNCHitTestWin(TMessage& Message) {
    TControl::WndProc(Message);
    if (Message.Result == HTTRANSPARENT && ControlAtPos(ScreenToClient(LParamToPoint(Message.LParam)), false))
        Message.Result = HTCLIENT;
}

void TWinControl::WMMouseMoveWin(TMessage& Message) {
    if (FHandle) {
        TrackLeave(FHandle);
        // The control the pointer enters (this one or a graphic child)
        // may free this one from its mouse-enter handler.
        TFreeGuard guard(this);
        SetMouseControl(MouseTargetOf(this, Message.LParam));
        if (guard.Freed()) return;
    }
    WMMouseWin(Message);
}

// A mouse message over a graphic child goes to that child; the rest is this
// control's own.
void TWinControl::WMMouseWin(TMessage& Message) {
    const UINT msg = Message.Msg;
    TFreeGuard guard(this);
    if (IsControlMouseMsg(Message)) {
        // The graphic control's handler may have freed this control.
        if (!guard.Freed() && Message.Result == 0 && FHandle) DefWindowProcW(FHandle, msg, Message.WParam, Message.LParam);
        return;
    }
    if (guard.Freed()) return;
    TControl::WndProc(Message);
}

void TWinControl::WMCancelModeWin(TMessage& Message) {
    if (FHandle && GetCapture() == FHandle && Shared().FCaptureControl && Shared().FCaptureControl->FParent == this)
        Shared().FCaptureControl->Perform(WM_CANCELMODE, 0, 0);
    TControl::WndProc(Message);
}

// Keys this control leaves to the inherited handling, but not while it is dragged.
void TWinControl::WMOtherKeyMessage(TMessage& Message) {
    if (Dragging()) return;
    TControl::WndProc(Message);
}

// A size the constraints refuse is not taken.
void TWinControl::WMWindowPosChanging(TMessage& Message) {
    auto* wp = reinterpret_cast<WINDOWPOS*>(Message.LParam);
    if (wp && !(wp->flags & SWP_NOSIZE) && !ComponentState().Contains(csReading) &&
        !ComponentState().Contains(csDestroying)) {
        int w = wp->cx, h = wp->cy;
        TFreeGuard guard(this);
        if (CheckNewSize(w, h)) {
            wp->cx = w;
            wp->cy = h;
        } else {
            wp->flags |= SWP_NOSIZE;
        }
        if (guard.Freed()) return;
    }
    DefaultHandler(Message);
}

void TWinControl::WMCompareItemReflect(TMessage& Message) {
    auto* c = reinterpret_cast<COMPAREITEMSTRUCT*>(Message.LParam);
    WMItemReflect(Message, c ? c->hwndItem : nullptr);
}

void TWinControl::WMDeleteItemReflect(TMessage& Message) {
    auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam);
    WMItemReflect(Message, d ? d->hwndItem : nullptr);
}

void TWinControl::WMListKeyReflect(TMessage& Message) {
    WMItemReflect(Message, reinterpret_cast<HWND>(Message.LParam));
}

void TWinControl::WMMouseWheelWin(TMessage& Message) {
    // A parent's wheel handler, asked when this control leaves the wheel,
    // may free this control.
    TFreeGuard guard(this);
    Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
    if (Message.Result == 0 && !guard.Freed()) DefaultHandler(Message);
}

void TWinControl::CNKeyUp(TMessage& Message) { Message.Result = 0; }

void TWinControl::CMParentCtl3DChanged(TMessage&) {
    if (FParentCtl3D && FParent) {
        SetCtl3D(FParent->FCtl3D);
        FParentCtl3D = true;
    }
}

// A key a child did not want goes on up to its parent.
void TWinControl::CMChildKey(TMessage& Message) {
    if (FParent) FParent->WindowProc(Message);
}

// A drag looks for its target among the graphic children too.
void TWinControl::CMDragWin(TMessage& Message) {
    if (static_cast<TDragMessage>(Message.WParam) != dmFindTarget) {
        TControl::WndProc(Message);
        return;
    }
    auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
    TControl* c = ControlAtPos(ScreenToClient(rec->Pos), false);
    Message.Result = reinterpret_cast<LRESULT>(c ? c : this);
}

void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETFOCUS: WMSetFocusWin(Message); break;
    case WM_KILLFOCUS: WMKillFocusWin(Message); break;
    case WM_NCHITTEST: WMNCHitTestWin(Message); break;
    case WM_MOUSEMOVE: WMMouseMoveWin(Message); break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: WMMouseWin(Message); break;
    case WM_CANCELMODE: WMCancelModeWin(Message); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR: WMKeyMessage(Message); break;
    case WM_DEADCHAR:
    case WM_SYSCHAR:
    case WM_SYSDEADCHAR:
    case WM_UNICHAR: WMOtherKeyMessage(Message); break;
    case WM_PAINT: WMPaint(Message); break;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); break;
    case WM_PRINTCLIENT: WMPrintClient(Message); break;
    case WM_WINDOWPOSCHANGING: WMWindowPosChanging(Message); break;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(Message); break;
    case WM_SIZE: WMSize(Message); break;
    case WM_SETCURSOR: WMSetCursor(Message); break;
    case WM_COMMAND: WMCommandReflect(Message); break;
    case WM_NOTIFY: WMNotifyReflect(Message); break;
    case WM_DRAWITEM: WMDrawItemReflect(Message); break;
    case WM_MEASUREITEM: WMMeasureItemReflect(Message); break;
    case WM_COMPAREITEM: WMCompareItemReflect(Message); break;
    case WM_DELETEITEM: WMDeleteItemReflect(Message); break;
    case WM_HSCROLL:
    case WM_VSCROLL: WMScrollReflect(Message); break;
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM: WMListKeyReflect(Message); break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: WMCtlColorReflect(Message); break;
    case WM_NCCALCSIZE: WMNCCalcSize(Message); break;
    case WM_NCPAINT: WMNCPaint(Message); break;
    case WM_NCDESTROY: WMNCDestroy(Message); break;
    case WM_CONTEXTMENU: WMContextMenuWin(Message); break;
    case WM_MOUSEWHEEL: WMMouseWheelWin(Message); break;
    case WM_MOUSELEAVE: WMMouseLeave(Message); break;
    case CN_KEYDOWN: CNKeyDown(Message); break;
    case CN_CHAR: CNChar(Message); break;
    case CN_SYSKEYDOWN: CNSysKeyDown(Message); break;
    case CN_SYSCHAR: CNSysChar(Message); break;
    case CN_KEYUP: CNKeyUp(Message); break;
    case CM_SHOWINGCHANGED: CMShowingChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChangedWin(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChangedWin(Message); break;
    case CM_FONTCHANGED: CMFontChangedWin(Message); break;
    case CM_COLORCHANGED: CMColorChangedWin(Message); break;
    case CM_SHOWHINTCHANGED: NotifyControls(CM_PARENTSHOWHINTCHANGED); break;
    case CM_BIDIMODECHANGED: NotifyControls(CM_PARENTBIDIMODECHANGED); break;
    case CM_CTL3DCHANGED: NotifyControls(CM_PARENTCTL3DCHANGED); break;
    case CM_PARENTCTL3DCHANGED: CMParentCtl3DChanged(Message); break;
    case CM_RECREATEWND: CMRecreateWnd(Message); break;
    case CM_INVALIDATE: CMInvalidate(Message); break;
    case CM_ENTER: DoEnter(); break;
    case CM_EXIT: DoExit(); break;
    case CM_FOCUSCHANGED:
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_SYSCOLORCHANGE: Broadcast(Message); break;
    // System changes reach every control: a form hears of them first.
    case CM_SYSFONTCHANGED:
    case CM_WININICHANGE:
    case CM_FONTCHANGE:
    case CM_TIMECHANGE: Broadcast(Message); break;
    case CM_CHILDKEY: CMChildKey(Message); break;
    case CM_DRAG: CMDragWin(Message); break;
    case CM_DOCKCLIENT: CMDockClient(Message); break;
    case CM_UNDOCKCLIENT: CMUnDockClient(Message); break;
    case CM_FLOAT: CMFloat(Message); break;
    default: TControl::WndProc(Message);
    }
}

// ---------------------------------------------------------------------------
// Published properties of windowed controls, and the class registry

T_PUBLISHED(TWinControl) {
    P.Unit(L"Controls");
    P.Prop(L"BorderWidth", &C::GetBorderWidth, &C::SetBorderWidth).Default(0);
    P.Prop(L"Ctl3D", &C::GetCtl3D, &C::SetCtl3D).Stored(&C::IsCtl3DStored);
    P.Prop(L"DockSite", &C::GetDockSite, &C::SetDockSite).Default(false);
    P.Prop(L"DoubleBuffered", &C::GetDoubleBuffered, &C::SetDoubleBuffered).Default(false);
    P.Prop(L"ParentBackground", &C::GetParentBackground, &C::SetParentBackground).Stored(false);
    P.Prop(L"ParentCtl3D", &C::GetParentCtl3D, &C::SetParentCtl3D).Default(true);
    P.Prop(L"Padding", &C::GetPadding, &C::SetPadding);
    P.Prop(L"TabOrder", &C::GetTabOrder, &C::SetTabOrder).Default(-1);
    P.Prop(L"TabStop", &C::GetTabStop, &C::SetTabStop).Default(false);
    P.Prop(L"UseDockManager", &C::GetUseDockManager, &C::SetUseDockManager).Default(false);
    P.Prop(L"OnDockDrop", &C::OnDockDrop);
    P.Prop(L"OnDockOver", &C::OnDockOver);
    P.Prop(L"OnGetSiteInfo", &C::OnGetSiteInfo);
    P.Prop(L"OnEnter", &C::OnEnter);
    P.Prop(L"OnExit", &C::OnExit);
    P.Prop(L"OnKeyDown", &C::OnKeyDown);
    P.Prop(L"OnKeyPress", &C::OnKeyPress);
    P.Prop(L"OnKeyUp", &C::OnKeyUp);
    P.Prop(L"OnUnDock", &C::OnUnDock);
}
