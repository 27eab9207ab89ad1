#include "AdvToolBarForm.h"

#include "AdvDWM.h"
#include "AdvToolBarDraw.h"
#include "AdvDockPanel.h"
#include "AdvGlowButton.h"
#include "GlassFrame.h"
#include "AdvToolBarPager.h"
#include "TypInfo.h"

#include <algorithm>
#include <cmath>
#include <vector>

TAdvToolBarForm::TAdvToolBarForm(TComponent* AOwner) : TForm(AOwner) { InitRibbonForm(); }

TAdvToolBarForm::TAdvToolBarForm(TComponent* AOwner, int Dummy) : TForm(AOwner, Dummy) { InitRibbonForm(); }

bool RibbonAeroTest() {
    // Tests stand in for a machine that draws glass.
    if (DwmLibrary::CompositionStandIn() >= 0) return DwmLibrary::CompositionEnabled();
    return IsComCtl6() && HasGetLocaleInfoEx() && VisualStylesEnabled() && IsGlassCompositionOn();
}

bool TAdvToolBarForm::AeroTest() const {
    return !ComponentState().Contains(csDesigning) && RibbonAeroTest();
}

bool TAdvToolBarForm::RibbonFrameProc(TMessage& Message) {
    LRESULT result = 0;
    bool handled = AdvDWM::DwmDefWindowProc(GetHandle(), Message.Msg, Message.WParam, Message.LParam, &result);
    bool callDefault = !handled;
    bool maximized = GetWindowState() == wsMaximized;
    switch (Message.Msg) {
        case WM_CREATE: {
            RECT r;
            GetWindowRect(GetHandle(), &r);
            // The system asks for the frame again (WM_NCCALCSIZE).
            SetWindowPos(GetHandle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOACTIVATE);
            callDefault = true;
            result = 0;
            break;
        }
        case WM_ACTIVATE: {
            MARGINS m{1, 1, maximized ? (ScenicMaximized() ? 54 : 35) : GlassTabHeight() + 29, 1};
            if (SUCCEEDED(AdvDWM::DwmExtendFrameIntoClientArea(GetHandle(), &m))) {
                callDefault = true;
                result = 0;
            } else {
                callDefault = false;
                result = 1;
            }
            break;
        }
        case WM_NCCALCSIZE:
            if (Message.WParam) {
                RibbonClientArea(reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]);
                callDefault = false;
                result = 0;
            }
            break;
    }
    if (callDefault) return false;
    Message.Result = result;
    return true;
}

// The caption area becomes client area: the top stays.
void TAdvToolBarForm::RibbonClientArea(RECT& R) {
    const bool maximized = GetWindowState() == wsMaximized;
    const int f = GetSystemMetrics(SM_CXFRAME);
    switch (GetBorderStyle()) {
        case bsNone:
            break;
        case bsSizeable:
            R.left += f - 1;
            R.right -= f - 1;
            R.bottom -= maximized ? f + 1 : f - 1;
            break;
        default:
            R.left += 3;
            R.right -= 3;
            R.bottom -= maximized && !ScenicMaximized()
                            ? (GetBorderStyle() == bsSizeToolWin ? 9 : GetBorderStyle() == bsSingle ? 8 : 3)
                            : 3;
            break;
    }
}

// On the glass path the form sizes its own frame (WM_NCCALCSIZE).
TRect TAdvToolBarForm::CreationClientRect() {
    if (!FIsAeroVista || !FSubClassAsRibbon) return TForm::CreationClientRect();
    RECT r{0, 0, FWidth, FHeight};
    RibbonClientArea(r);
    return TRect(0, 0, std::max(0, int(r.right - r.left)), std::max(0, int(r.bottom - r.top)));
}

void TAdvToolBarForm::InitRibbonForm() {
    FSubClassAsRibbon = true;
    FIsAeroVista = AeroTest();
    if (FIsAeroVista) SetDoubleBuffered(true);
    OSVERSIONINFOW vi{};
    vi.dwOSVersionInfoSize = sizeof vi;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (GetVersionExW(&vi)) FIsWin7 = vi.dwMajorVersion > 6 || (vi.dwMajorVersion == 6 && vi.dwMinorVersion > 0);
#pragma GCC diagnostic pop
    // A form made without AfterConstruction is complete here.
    FCreated = true;
    FSizeGripColor = 0x00F2BC00;
}

void TAdvToolBarForm::AfterConstruction() {
    // The description is read here: until it is, the form counts as being
    // constructed.
    FCreated = false;
    TScopeExit created([this] { FCreated = true; });
    TForm::AfterConstruction();
}

void TAdvToolBarForm::DoCreate() {
    FCreated = true;
    if (!TonesAreEmpty(CurrentColorTones())) SetColorTones(CurrentColorTones());
    TForm::DoCreate();
}

void TAdvToolBarForm::Loaded() {
    // Loading and every size change below realign the form: its controls'
    // resize handlers (the ribbon's) may free the form, which then stops at
    // once.
    TFreeGuard guard(this);
    TForm::Loaded();
    if (guard.Freed()) return;
    if (FIsAeroVista && (GetBorderStyle() == bsNone || GetFormStyle() == fsMDIChild)) UpdateAeroState();
    if (guard.Freed()) return;
    if (FIsAeroVista) {
        // The glass frame takes the system caption's place: the height
        // streamed with the caption counted gives it back.
        SetHeight(GetHeight() - 27);
        if (guard.Freed()) return;
        SetWidth(GetWidth() - 1);
        if (guard.Freed()) return;
        SetWidth(GetWidth() + 1);
        if (guard.Freed()) return;
        if (GetBorderStyle() == bsSizeToolWin || GetPosition() == poDefault || GetPosition() == poDefaultSizeOnly)
            if (TAdvToolBarPager* pager = GetPager()) {
                TFreeGuard ribbon(pager);
                pager->UpdateRegion();
                if (guard.Freed()) return;
                if (!ribbon.Freed()) pager->PositionCaptionLayer();
                if (guard.Freed()) return;
            }
    }
    if (FActivated && OnActivate) {
        OnActivate(this);
        if (guard.Freed()) return;
    }
    FActivated = false;
    // A tone set that arrived while loading is applied once loaded; a form
    // without its window yet posts it when the window is made.
    if (FDoSetMetro && HandleAllocated()) PostMessageW(GetHandle(), WM_TBSETMETRO(), 1, 0);
}

void TAdvToolBarForm::Activate() {
    // The glass is extended before the form's OnActivate runs. An MDI
    // form's activation is its WM_ACTIVATE (see MDIFormActivated).
    if (GetFormStyle() == fsMDIForm) return;
    FActivated = true;
    if (FIsAeroVista && FSubClassAsRibbon && DwmLibrary::CompositionEnabled()) ExtendGlass();
    TFreeGuard guard(this);
    if (OnActivate && !FInternalActivate) OnActivate(this);
    if (!guard.Freed()) UpdateSysShadow();
}

void TAdvToolBarForm::ExtendGlass() {
    TGlassFrame* glass = GetGlassFrame();
    glass->SetSheetOfGlass(false);
    glass->SetBottom(0);
    glass->SetLeft(1);
    glass->SetTop(GlassFrameTop());
    glass->SetRight(1);
    glass->SetBottom(1);
    glass->SetEnabled(true);
}

bool TAdvToolBarForm::ScenicMaximized() const {
    return FIsAeroVista && GetWindowState() == wsMaximized && RibbonPaintContext().ScenicOnGlass() && FIsWin7;
}

int TAdvToolBarForm::GlassTabHeight() const {
    if (!FIsAeroVista || ComponentState().Contains(csDesigning)) return 0;
    if (GetWindowState() == wsMaximized && !ScenicMaximized()) return 0;
    TAdvToolBarPager* pager = GetPager();
    return pager && pager->IsOnGlass(true) ? pager->GetTabSettings()->GetHeight() - 1 : 0;
}

int TAdvToolBarForm::GlassFrameTop() const {
    if (GetWindowState() == wsMaximized && !ScenicMaximized()) return 35;
    return GlassTabHeight() + 29;
}

int TAdvToolBarForm::CaptionBand() const {
    return GetWindowState() == wsMaximized && !ScenicMaximized() ? 33 : 27;
}

namespace {

// The control a bar goes back to when it leaves the form: its owner.
TWinControl* OwnerWindow(TControl* Control) {
    auto* owner = dynamic_cast<TWinControl*>(Control->Owner());
    if (!owner) throw EInvalidCast(L"Invalid class typecast");
    return owner;
}

}  // namespace

void TAdvToolBarForm::SwitchFromDockPanelToRibbon(TAdvDockPanel* ADockPanel, TAdvToolBarPager* ARibbon) {
    if (ADockPanel) ADockPanel->SetParent(OwnerWindow(ADockPanel));
    FDoNotSizeWindow = false;
    if (ARibbon) ARibbon->SetParent(this);
    SetSubclassAsRibbon(true);
    if (FSwitchingOnXP && HandleAllocated()) RecreateWnd();
    if (ARibbon) ARibbon->Update();
}

void TAdvToolBarForm::SwitchFromRibbonToDockPanel(TAdvToolBarPager* ARibbon, TAdvDockPanel* ADockPanel) {
    if (ARibbon) ARibbon->SetParent(OwnerWindow(ARibbon));
    FDoNotSizeWindow = true;
    SetSubclassAsRibbon(false);
    if (FSwitchingOnXP && HandleAllocated()) RecreateWnd();
    if (ADockPanel) ADockPanel->SetParent(this);
}

void TAdvToolBarForm::InitRibbonAndDockPanel(TAdvToolBarPager* ARibbon, TAdvDockPanel* ADockPanel) {
    FSwitchingOnXP = (IsWinXPOrLater() && !HasGetLocaleInfoEx() && !FIsWin7) || !FIsAeroVista;
    SwitchFromDockPanelToRibbon(ADockPanel, ARibbon);
    Application->ProcessMessages();
}

void TAdvToolBarForm::InitDockPanelAndRibbon(TAdvDockPanel* ADockPanel, TAdvToolBarPager* ARibbon) {
    FSwitchingOnXP = (IsWinXPOrLater() && !HasGetLocaleInfoEx() && !FIsWin7) || !FIsAeroVista;
    SwitchFromDockPanelToRibbon(ADockPanel, ARibbon);
    Application->ProcessMessages();
    SwitchFromRibbonToDockPanel(ARibbon, ADockPanel);
}

// The two switches are the process's: a form without a pager of its own
// reads them as any other control does.
const TRibbonPaintContext& TAdvToolBarForm::RibbonPaintContext() const { return ProcessRibbonPaintContext(); }

TAdvToolBarPager* TAdvToolBarForm::GetPager() const {
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* pager = dynamic_cast<TAdvToolBarPager*>(GetControl(i))) return pager;
    return nullptr;
}

void TAdvToolBarForm::SetSubclassAsRibbon(bool Value) {
    FSubClassAsRibbon = Value;
    GetGlassFrame()->SetEnabled(Value);
    if (Value)
        UpdateAeroState();
    else
        FIsAeroVista = false;
    // A size change lays the controls out and shapes the window again.
    SetWidth(GetWidth() + 1);
    SetWidth(GetWidth() - 1);
}

void TAdvToolBarForm::SetSingleBorder(bool Value) {
    FSingleBorder = Value;
    ApplySingleBorder(Value);
}

void TAdvToolBarForm::ApplySingleBorder(bool Value) {
    if (ComponentState().Contains(csDesigning)) return;
    if (FIsAeroVista)
        SetBorderStyle(bsSizeable);
    else if (Value && (!IsWinXPOrLater() || HasGetLocaleInfoEx() || FIsWin7))
        SetBorderStyle(bsNone);
}

bool TAdvToolBarForm::SingleBorderActive() const {
    return FSingleBorder && !FIsAeroVista && (!IsWinXPOrLater() || HasGetLocaleInfoEx() || FIsWin7);
}

void TAdvToolBarForm::UpdateAeroState() {
    if (ComponentState().Contains(csDesigning) || !FSubClassAsRibbon) return;
    const bool old = FIsAeroVista;
    FIsAeroVista = AeroTest() && GetFormStyle() != fsMDIChild;
    ApplySingleBorder(FIsAeroVista ? false : FSingleBorder);
    if (GetBorderStyle() == bsNone) FIsAeroVista = false;
    if (FIsAeroVista != old) {
        SetDoubleBuffered(FIsAeroVista);
        GetGlassFrame()->SetEnabled(FIsAeroVista);
    }
    if (TAdvToolBarPager* pager = GetPager()) pager->SetIsAeroVista(FIsAeroVista);
    if (FIsAeroVista && !old && GetGlassFrame()->GetEnabled() && HandleAllocated() && IsWindowVisible(GetHandle())) {
        // Minimized and back: the system builds the glass frame anew.
        TWindowState state = GetWindowState();
        SetWindowState(wsMinimized);
        Application->ProcessMessages();
        SetWindowState(state);
    }
}

void TAdvToolBarForm::CompositionChanged(TMessage& Message) {
    TFreeGuard guard(this);
    TForm::WndProc(Message);
    if (guard.Freed()) return;
    UpdateAeroState();
    if (FIsAeroVista) {
        SetBorderStyle(bsSizeable);
        return;
    }
    // Off glass the window is made again with the self-drawn frame (the MDI
    // children of an MDI form with it, last first).
    std::vector<TForm*> children;
    if (GetFormStyle() == fsMDIForm)
        for (int i = 0; i < GetMDIChildCount(); ++i) children.push_back(GetMDIChildren(i));
    if (HandleAllocated()) RecreateWnd();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->HandleAllocated()) {
            (*it)->RecreateWnd();
            ::SetParent((*it)->GetHandle(), GetClientHandle());
        }
    int width = GetWidth();
    SetWidth(width + 10);
    SetWidth(width);
}

void TAdvToolBarForm::SetThickBorder(bool Value) {
    if (FThickBorder == Value) return;
    FThickBorder = Value;
    Invalidate();
}

void TAdvToolBarForm::SetSizeGrip(bool Value) {
    if (FSizeGrip == Value) return;
    FSizeGrip = Value;
    Invalidate();
    // The client area leaves room for the grip in tones mode: a size change
    // lays the controls out and shapes the window again.
    SetWidth(GetWidth() - 1);
    SetWidth(GetWidth() + 1);
}

void TAdvToolBarForm::SetSizeGripColor(TColor Value) {
    if (FSizeGripColor == Value) return;
    FSizeGripColor = Value;
    Invalidate();
}

void TAdvToolBarForm::SetColorTones(const TColorTones& ATones) {
    if (FItonesBeingSet) return;
    FItonesBeingSet = true;
    TScopeExit done([this] { FItonesBeingSet = false; });
    CurrentColorTones() = ATones;
    FBorderClr = ATones.Selected.BrushColor;
    FSizeGripColor = ATones.Selected.BrushColor;
    if (ComponentState().Contains(csLoading) || FDoSetMetro) {
        FDoSetMetro = true;
        return;
    }
    EnterTonesMode();
    // The ribbon follows the form (it passes its own sets here in turn).
    if (TAdvToolBarPager* pager = GetPager()) pager->SetColorTones(ATones);
    Invalidate();
}

void TAdvToolBarForm::EnterTonesMode() {
    if (FItones) return;
    FOldAeroVista = FIsAeroVista;
    FIsAeroVista = false;
    FItones = true;
    FOldBorderWidth = GetBorderWidth();
    FOldBorderStyle = GetBorderStyle();
    FOldGlassFrameEnble = GetGlassFrame()->GetEnabled();
    FOldCtl3D = GetCtl3D();
    GetGlassFrame()->SetEnabled(false);
    SetBorderWidth(0);
    SetBorderStyle(bsNone);
    SetCtl3D(false);
    // The flat window casts the platform's shadow.
    if (HandleAllocated())
        SetClassLongPtrW(GetHandle(), GCL_STYLE, GetClassLongPtrW(GetHandle(), GCL_STYLE) | CS_DROPSHADOW);
    Realign();
    // The system builds the changed frame (and its shadow) anew when the
    // application's window comes back.
    Application->Minimize();
    Application->Restore();
}

void TAdvToolBarForm::LeaveTonesMode() {
    if (!FItones) return;
    FItones = false;
    FBorderClr = clNone;
    FIsAeroVista = FOldAeroVista;
    GetGlassFrame()->SetEnabled(FOldGlassFrameEnble);
    SetBorderWidth(FOldBorderWidth);
    SetBorderStyle(FOldBorderStyle);
    SetCtl3D(FOldCtl3D);
    UpdateAeroState();
    if (HandleAllocated())
        SetClassLongPtrW(GetHandle(), GCL_STYLE, GetClassLongPtrW(GetHandle(), GCL_STYLE) & ~static_cast<ULONG_PTR>(CS_DROPSHADOW));
    Realign();
    Application->Minimize();
    Application->Restore();
    Invalidate();
}

TColor TAdvToolBarForm::BorderColor() const {
    if (TAdvToolBarPager* pager = GetPager()) return pager->CurrentToolBarStyler()->GetFormBorderColor();
    return clGray;
}

bool TAdvToolBarForm::MaximizedFillsWorkArea() {
    if (GetWindowState() != wsMaximized) return false;
    TSizeConstraints* c = GetConstraints();
    if (c->GetMaxHeight() == 0 && c->GetMaxWidth() == 0) return true;
    RECT work{};
    bool found = false;
    if (TWinControl* parent = GetParent(); parent && parent->HandleAllocated()) {
        // A form placed in another: the monitor under that one's client area.
        TPoint origin = parent->ClientToScreen(TPoint(0, 0));
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        if (GetMonitorInfoW(MonitorFromPoint(POINT{origin.X, origin.Y}, MONITOR_DEFAULTTONEAREST), &mi)) {
            work = mi.rcWork;
            found = true;
        }
    }
    if (!found) SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return GetWidth() >= (work.right - work.left) - 10 && GetHeight() >= (work.bottom - work.top) - 30;
}

void TAdvToolBarForm::CreateParams(TCreateParams& Params) {
    TForm::CreateParams(Params);
    if (SingleBorderActive() || (Params.Style & WS_CHILD)) return;
    const bool designing = ComponentState().Contains(csDesigning);
    // The border style the path asks for (taken while no window exists,
    // so nothing is made again for it).
    auto takeBorderStyle = [&](TFormBorderStyle Value) {
        if (GetBorderStyle() != Value) SetBorderStyle(Value);
    };
    if (!FSubClassAsRibbon) {
        if (FSwitchingOnXP) takeBorderStyle(bsSizeable);
        return;
    }
    if (FIsAeroVista) {
        if (GetFormStyle() == fsMDIChild) {
            takeBorderStyle(bsNone);
            Params.Style &= ~static_cast<DWORD>(WS_CAPTION);
        }
        return;
    }
    // The self-drawn path: the pager's caption bar replaces the system's; a
    // pop-up with the system menu and boxes behaves as the main window. The
    // tones look keeps the borderless style it set. Whatever the border
    // style, the window keeps the sizing frame through which the form's own
    // hit test sizes it (a single border would leave a window made again
    // that can no longer be sized).
    if (!FItones) {
        takeBorderStyle(FSwitchingOnXP ? bsSizeable : bsSingle);
        Params.Style |= WS_THICKFRAME;
    }
    Params.Style &= ~static_cast<DWORD>(WS_CAPTION);
    Params.Style |= WS_POPUP | WS_SYSMENU;
    // The taskbar is asked (a round trip to it) only for a window's class.
    if (!designing && !FNoDropShadow && IsWinXPOrLater() && !ControlState.Contains(csMeasuringFrame) &&
        !IsTaskBarAutoHide())
        Params.WindowClass.style |= CS_DROPSHADOW;
}

void TAdvToolBarForm::CreateWnd() {
    // A window made again (a new border style, the tones look, a composition
    // change) is not a form going away: the frame handling runs for it.
    if (!ComponentState().Contains(csDestroying)) FDestroying = false;
    // The new window's size reaches resize handlers, which may free it.
    TFreeGuard createGuard(this);
    TForm::CreateWnd();
    if (createGuard.Freed()) return;
    // On the glass path the system asks for the frame again now that the
    // form answers it (the caption area becomes client area).
    if (FIsAeroVista && FSubClassAsRibbon)
        SetWindowPos(GetHandle(), nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A tone set still waiting from the loading (the form had no window when
    // it was loaded) goes out now; one arriving later waits for this.
    if (FDoSetMetro && !ComponentState().Contains(csLoading)) PostMessageW(GetHandle(), WM_TBSETMETRO(), 1, 0);
}

void TAdvToolBarForm::AdjustClientRect(TRect& Rect) {
    TForm::AdjustClientRect(Rect);
    if (!FSubClassAsRibbon) return;
    if (FItones) {
        Rect.Left += 2;
        Rect.Right -= 2;
        Rect.Bottom -= FSizeGrip ? 16 : 2;
    } else if (!HasGetLocaleInfoEx()) {
        Rect.Left += 1;
        Rect.Top += 1;
        Rect.Right -= 2;
        Rect.Bottom -= 2;
    } else if (FIsAeroVista) {
        if (GetWindowState() == wsMaximized && !ScenicMaximized()) Rect.Top += 6;
        Rect.Left += 1;
        Rect.Right -= 1;
    } else if (SingleBorderActive()) {
        int inset = FThickBorder && GetWindowState() != wsMaximized ? 6 : 1;
        Rect = TRect(Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset);
    }
}

int TAdvToolBarForm::FrameHitTest(int X, int Y) const {
    int hit = 0;
    if (Y < 3) hit = HTTOP;
    if (X < 3) hit = HTLEFT;
    int rightEdge = HasGetLocaleInfoEx() ? FWidth - 12 : FWidth - GetBorderWidth() - 13;
    int bottomEdge = HasGetLocaleInfoEx() ? FHeight - 12 : FHeight - GetBorderWidth() - 13;
    if (X > rightEdge) hit = HTRIGHT;
    if (Y > bottomEdge) hit = HTBOTTOM;
    if (X > FWidth - 20 && Y > FHeight - 20) hit = HTBOTTOMRIGHT;
    if (X < 20 && Y < 20) hit = HTTOPLEFT;
    if (X > FWidth - 20 && Y < 20) hit = HTTOPRIGHT;
    if (X < 20 && Y > FHeight - 20) hit = HTBOTTOMLEFT;
    return hit;
}

void TAdvToolBarForm::WMGetMinMaxInfo(TMessage& Message) {
    TForm::WndProc(Message);
    if (!FSubClassAsRibbon || ComponentState().Contains(csDesigning) || FIsAeroVista || !HandleAllocated()) return;
    auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
    HMONITOR mon = MonitorFromWindow(GetHandle(), MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (!GetMonitorInfoW(mon, &mi)) return;
    int inset = HasGetLocaleInfoEx() ? 0 : 3;
    bool primary = (mi.dwFlags & MONITORINFOF_PRIMARY) != 0;
    bool maximized = GetWindowState() == wsMaximized;
    int workW = mi.rcWork.right - mi.rcWork.left, workH = mi.rcWork.bottom - mi.rcWork.top;
    bool keepX = false;
    if (!primary && maximized && !HasGetLocaleInfoEx() && std::abs(workW) + 2 * inset > info->ptMaxSize.x) {
        FMaxX = workW;
        keepX = true;
    }
    // A maximized window stays in the monitor's work area (the taskbar
    // stays visible).
    info->ptMaxPosition.x = mi.rcWork.left - mi.rcMonitor.left - inset;
    info->ptMaxPosition.y = mi.rcWork.top - mi.rcMonitor.top - inset;
    if (!keepX) info->ptMaxSize.x = (primary || !maximized || HasGetLocaleInfoEx()) ? workW + 2 * inset : workW;
    info->ptMaxSize.y = workH + 2 * inset;
    if (maximized && GetBorderStyle() == bsNone) info->ptMaxSize.y -= 1;
    if (maximized && IsTaskBarAutoHide()) {
        info->ptMaxSize.y -= 4;
        FMaxY = info->ptMaxSize.y;
    }
}

void TAdvToolBarForm::SizeHideState() {
    if (ComponentState().Contains(csDesigning)) return;
    TAdvToolBarPager* pager = GetPager();
    if (!pager) return;
    // Narrower than 300 pixels the ribbon keeps only its caption bar; on
    // glass with scenic tabs the glass frame shrinks to the caption with it.
    const bool glassTabs = FIsAeroVista && RibbonPaintContext().ScenicOnGlass();
    int top = -1;
    if (FWidth < 300 && !pager->GetHideState()) {
        pager->SetHideState(true);
        if (glassTabs) top = 28;
    } else if (FWidth > 300 && pager->GetHideState()) {
        pager->SetHideState(false);
        if (glassTabs) top = GlassTabHeight() + 29;
    }
    if (top >= 0) GetGlassFrame()->SetTop(top);
}

void TAdvToolBarForm::WMSize(TMessage& Message) {
    const bool designing = ComponentState().Contains(csDesigning);
    SizeHideState();
    // Before Vista a maximized self-drawn window keeps the width the work
    // area gave it.
    if (!FUpdatingSize && !FIsAeroVista && GetWindowState() == wsMaximized && !designing && !HasGetLocaleInfoEx() &&
        !ScenicMaximized() && FMaxX > 0 && FMaxX < FWidth && MaximizedFillsWorkArea()) {
        FUpdatingSize = true;
        TScopeExit done([this] { FUpdatingSize = false; });
        SetWidth(FMaxX);
    }
    UpdateSysShadow();
    if (FItones) Invalidate();
    if (!HasGetLocaleInfoEx() && !designing && !FDoNotSizeWindow && HandleAllocated()) {
        if (MaximizedFillsWorkArea() && !ScenicMaximized()) {
            SetWindowRgn(GetHandle(), nullptr, TRUE);
        } else {
            HRGN rgn = CreateRoundRectRgn(3, 3, FWidth - 3, FHeight - 3, 6, 6);
            if (!SetWindowRgn(GetHandle(), rgn, IsWindowVisible(GetHandle()))) DeleteObject(rgn);
        }
        Invalidate();
    }
    if (SingleBorderActive()) Invalidate();
    TFreeGuard guard(this);
    TForm::WndProc(Message);
    if (guard.Freed() || !FIsAeroVista || !FSubClassAsRibbon || !HandleAllocated()) return;
    // The client below the caption band is filled at once, before the
    // paint that follows the new size: no stale glass shows meanwhile.
    HDC dc = GetDC(GetHandle());
    if (!dc) return;
    RECT r{0, CaptionBand(), GetClientWidth(), GetClientHeight()};
    HBRUSH brush = CreateSolidBrush(ColorToRGB(GetColor()));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    FrameRect(dc, &r, black);
    DeleteObject(black);
    ReleaseDC(GetHandle(), dc);
}

void TAdvToolBarForm::UpdateSystemMenu() {
    if (!HandleAllocated()) return;
    HMENU menu = GetSystemMenu(GetHandle(), FALSE);
    if (!menu) return;
    TBorderIcons icons = GetBorderIcons();
    EnableMenuItem(menu, SC_RESTORE, MF_BYCOMMAND | MF_DISABLED);
    EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_ENABLED);
    EnableMenuItem(menu, SC_MOVE, MF_BYCOMMAND | MF_ENABLED);
    if (icons.Contains(biMinimize)) EnableMenuItem(menu, SC_MINIMIZE, MF_BYCOMMAND | MF_ENABLED);
    if (icons.Contains(biMaximize)) EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_ENABLED);
}

namespace {

struct TSysShadowSearch {
    TRect FormRect;
    HWND Found = nullptr;
};

BOOL CALLBACK FindSysShadow(HWND Wnd, LPARAM Param) {
    auto* search = reinterpret_cast<TSysShadowSearch*>(Param);
    wchar_t name[32] = {};
    if (!IsWindowVisible(Wnd) || !GetClassNameW(Wnd, name, 32) || wcscmp(name, L"SysShadow") != 0) return TRUE;
    RECT r;
    if (!GetWindowRect(Wnd, &r) || r.left != search->FormRect.Left || r.top != search->FormRect.Top) return TRUE;
    search->Found = Wnd;
    return FALSE;
}

}  // namespace

void TAdvToolBarForm::UpdateSysShadow() {
    if (!FItones || ComponentState().Contains(csDesigning) || !HandleAllocated()) return;
    if (!(GetClassLongPtrW(GetHandle(), GCL_STYLE) & CS_DROPSHADOW) || !IsWindowVisible(GetHandle())) return;
    if (FSysShadowHandle && !IsWindow(FSysShadowHandle)) FSysShadowHandle = nullptr;
    if (!FSysShadowHandle) {
        TSysShadowSearch search;
        search.FormRect = TRect(GetLeft(), GetTop(), GetLeft() + GetWidth(), GetTop() + GetHeight());
        EnumThreadWindows(GetCurrentThreadId(), FindSysShadow, reinterpret_cast<LPARAM>(&search));
        FSysShadowHandle = search.Found;
    }
    if (FSysShadowHandle)
        SetWindowPos(FSysShadowHandle, GetHandle(), 0, 0, 0, 0, SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void TAdvToolBarForm::WndProc(TMessage& Message) {
    const UINT msg = Message.Msg;
    TFreeGuard guard(this);
    const LPARAM lParam = Message.LParam;
    const WPARAM wParam = Message.WParam;
    RibbonWndProc(Message);
    if (guard.Freed()) return;
    if (msg == WM_WINDOWPOSCHANGED || msg == WM_NCACTIVATE) UpdateSysShadow();
    if (msg == WM_WINDOWPOSCHANGING && lParam) WindowStateChanging(*reinterpret_cast<WINDOWPOS*>(lParam));
    if (msg == WM_ACTIVATE && GetFormStyle() == fsMDIForm) MDIFormActivated(LOWORD(wParam) != WA_INACTIVE);
}

void TAdvToolBarForm::MDIFormActivated(bool Active) {
    if (Active) {
        FActivated = true;
        if (FIsAeroVista && DwmLibrary::CompositionEnabled()) ExtendGlass();
        if (OnActivate && !FInternalActivate) {
            TFreeGuard guard(this);
            OnActivate(this);
            if (guard.Freed()) return;
        }
    }
    if (FItones) {
        UpdateSysShadow();
        Repaint();
    }
}

void TAdvToolBarForm::WindowStateChanging(const WINDOWPOS& Pos) {
    // 0x8000: the system's flag of a change of the window's state.
    if (!(Pos.flags & 0x8000) || ComponentState().Contains(csDesigning)) return;
    const TWindowState state = GetWindowState();
    const bool vista = HasGetLocaleInfoEx();
    if (!FIsAeroVista) {
        if (state != wsMaximized && !vista && !ScenicMaximized()) FMaxX = 0;
        return;
    }
    if (!vista) return;
    // The frame of the glass path is the form's own: the system menu is
    // brought in line with the state the window goes into.
    if (state == wsMaximized && ScenicMaximized()) {
        if (HandleAllocated()) PostMessageW(GetHandle(), WM_TBFUPDATECONTEXTMENU(), 0, 0);
    } else if (state == wsNormal && !ScenicMaximized()) {
        UpdateSystemMenu();
    }
}

void TAdvToolBarForm::RibbonWndProc(TMessage& Message) {
    const UINT msg = Message.Msg;
    // A tone set that waited for the loading is applied whatever the path:
    // left pending, it would hold back every later set too.
    if (msg == WM_TBSETMETRO()) {
        TFreeGuard guard(this);
        WMSetMetro();
        if (guard.Freed()) return;
    }
    if (!FSubClassAsRibbon || FItones) return InheritedWndProc(Message);
    if (msg == WM_DWMCOMPOSITIONCHANGED) return CompositionChanged(Message);
    if (FIsAeroVista) return AeroWndProc(Message);
    InheritedWndProc(Message);
}

// The system menu of a scenic maximized window is brought up to date by a
// click on the caption bar: the click is synthesized at (Width - 150, 2) and
// the cursor put back where it was.
void TAdvToolBarForm::WMUpdateContextMenu(TMessage& Message) {
    POINT old{};
    GetCursorPos(&old);
    const double sw = std::max(1, GetSystemMetrics(SM_CXSCREEN)), sh = std::max(1, GetSystemMetrics(SM_CYSCREEN));
    auto absX = [sw](int X) { return static_cast<DWORD>(std::lround(X * 65535.0 / sw)); };
    auto absY = [sh](int Y) { return static_cast<DWORD>(std::lround(Y * 65535.0 / sh)); };
    const DWORD x = absX(GetWidth() - 150), y = absY(2);
    mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE, x, y, 0, 0);
    mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN, x, y, 0, 0);
    mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP, x, y, 0, 0);
    mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE, absX(old.x), absY(old.y), 0, 0);
    Message.Result = 0;
}

void TAdvToolBarForm::WMSetMetro() {
    FDoSetMetro = false;
    SetColorTones(CurrentColorTones());
}

// A maximized window dragged by its caption is moved (and so restored) by
// the system. False when the form went meanwhile.
bool TAdvToolBarForm::CaptionDragMaximized(TMessage& Message) {
    if (!FIsWin7 || GetWindowState() != wsMaximized || !GetBorderIcons().Contains(biSystemMenu) ||
        Message.WParam != HTCAPTION)
        return true;
    TFreeGuard guard(this);
    ReleaseCapture();
    Perform(WM_SYSCOMMAND, 0xF012, 0);
    return !guard.Freed();
}

static bool LoadingKeepsMessage(UINT Msg) {
    return Msg == WM_WINDOWPOSCHANGING || Msg == WM_WINDOWPOSCHANGED || Msg == WM_SHOWWINDOW || Msg == WM_ERASEBKGND ||
           Msg == WM_DISPLAYCHANGE;
}

// A message of a form on glass: what the glass frame takes, the rest to the
// form's handlers.
void TAdvToolBarForm::AeroWndProc(TMessage& Message) {
    const UINT msg = Message.Msg;
    if (msg == WM_SETFOCUS && !ComponentState().Contains(csDesigning) && !GetVisible() && !FCreated) {
        // Focus given while the form is still being made is given again
        // once the queue comes round to it.
        if (HandleAllocated()) PostMessageW(GetHandle(), WM_SETFOCUS, 0, 0);
        return;
    }
    if (msg == WM_TBFUPDATECONTEXTMENU()) return WMUpdateContextMenu(Message);
    // While loading, only the window's placing, showing, erasing and display
    // changes go on to the frame; the rest is the form's.
    if (ComponentState().Contains(csLoading) && !LoadingKeepsMessage(msg)) return InheritedWndProc(Message);
    if ((msg == WM_STYLECHANGING || msg == WM_STYLECHANGED || msg == WM_SETICON || msg == WM_NCCREATE) &&
        GetBorderStyle() != bsSizeable) {
        TFreeGuard guard(this);
        InheritedWndProc(Message);
        if (!guard.Freed() && msg == WM_STYLECHANGED) UpdateAeroState();
        return;
    }
    if (msg == WM_DESTROY || ComponentState().Contains(csDestroying) || FDestroying) {
        FDestroying = true;
        return InheritedWndProc(Message);
    }
    // The desktop window manager is there to ask (whatever it answers).
    BOOL composition = FALSE;
    bool queried = SUCCEEDED(AdvDWM::DwmIsCompositionEnabled(&composition)) || DwmLibrary::CompositionEnabled();
    if (queried && HandleAllocated() && RibbonFrameProc(Message)) return;
    if (msg == WM_ERASEBKGND) return AeroEraseBkgnd(Message);
    // What the frame procedure leaves to the default (the sizing edges and
    // corners among it) goes to the form's handlers.
    InheritedWndProc(Message);
}

// The system's erase draws nothing on glass; the framework's own
// (double-buffered) erase fills the client below the caption.
void TAdvToolBarForm::AeroEraseBkgnd(TMessage& Message) {
    Message.Result = 1;
    if (!Message.WParam || Message.WParam != static_cast<WPARAM>(Message.LParam)) return;
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    RECT r{0, 27, GetClientWidth() - 2, GetClientHeight()};
    HBRUSH brush = CreateSolidBrush(ColorToRGB(GetColor()));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// The form's own message handlers, then the framework's procedure.
void TAdvToolBarForm::InheritedWndProc(TMessage& Message) {
    switch (Message.Msg) {
        case WM_DESTROY:
            FDestroying = true;
            TForm::WndProc(Message);
            return;
        case WM_NCHITTEST: {
            TForm::WndProc(Message);
            if (!FSubClassAsRibbon || ComponentState().Contains(csDesigning) || GetWindowState() != wsNormal ||
                FDestroying || !HandleAllocated())
                return;
            POINT p{static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
            ::ScreenToClient(GetHandle(), &p);
            if (int hit = FrameHitTest(p.x, p.y)) Message.Result = hit;
            return;
        }
        case WM_GETMINMAXINFO:
            WMGetMinMaxInfo(Message);
            return;
        case WM_SIZE:
            WMSize(Message);
            return;
        case WM_NCLBUTTONDOWN:
            if (!CaptionDragMaximized(Message)) return;
            TForm::WndProc(Message);
            return;
        default:
            TForm::WndProc(Message);
    }
}

void TAdvToolBarForm::PaintSizeGrip(TCanvas* Canvas) {
    if (ComponentState().Contains(csDesigning) || !FSizeGrip || GetWindowState() == wsMaximized || !FItones) return;
    Canvas->GetBrush()->SetStyle(bsSolid);
    Canvas->GetBrush()->SetColor(FSizeGripColor);
    TRect c = TRect(0, 0, GetClientWidth(), GetClientHeight());
    // Four rows of 4, 3, 2 and 1 squares of 2 x 2 pixels, 3 pixels apart.
    int y = c.Bottom - 3;
    for (int row = 4; row >= 1; --row) {
        int x = c.Right - 3;
        for (int k = 0; k < row; ++k) {
            Canvas->FillRect(TRect(x - 2, y - 2, x, y));
            x -= 3;
        }
        y -= 3;
    }
}

void TAdvToolBarForm::Paint() {
    // OnPaint may free the form.
    TFreeGuard guard(this);
    TForm::Paint();
    if (guard.Freed() || !FSubClassAsRibbon) return;
    TCanvas* canvas = GetCanvas();
    TColor border = BorderColor();
    bool maximized = GetWindowState() == wsMaximized;
    // Before Vista a maximized self-drawn window keeps above an auto-hiding
    // taskbar the height the work area gave it.
    if (!FIsAeroVista && maximized && !ComponentState().Contains(csDesigning) && !HasGetLocaleInfoEx() &&
        !ScenicMaximized() && FMaxY > 0 && FMaxY < FHeight && IsTaskBarAutoHide() && MaximizedFillsWorkArea())
        SetHeight(FMaxY);
    if (FIsAeroVista && GetWindowState() != FOldWndState) {
        // A new window state asks for the glass frame again (without the
        // form's OnActivate).
        FOldWndState = GetWindowState();
        FInternalActivate = true;
        TScopeExit done([this] { FInternalActivate = false; });
        Perform(WM_ACTIVATE, 1, 0);
    }
    if (FIsAeroVista) {
        const int band = CaptionBand();
        bool composed = DwmLibrary::CompositionEnabled();
        // Without composition the corner under the system's caption buttons
        // turns transparent black.
        if (!composed) {
            TRect corner(GetClientWidth() - 150, 0, GetClientWidth(), band);
            DrawGlassCaption(this, canvas, L"", corner, corner, 0, false, TRect(0, 0, 0, 0), clNone, false);
        }
        TRect r(0, band, GetClientWidth(), GetClientHeight());
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(GetColor());
        canvas->GetPen()->SetWidth(1);
        canvas->GetPen()->SetColor(clBlack);
        canvas->FillRect(r);
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        return;
    }
    if (GetBorderStyle() != bsNone && !FItones) {
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->GetPen()->SetWidth(1);
        canvas->GetPen()->SetColor(border);
        // The outline runs along the client edge: a maximized window's
        // rectangle takes the whole client area, the rounded one stops a
        // pixel short of it; before Vista both also leave out the form's
        // BorderWidth and one pixel more. The window keeps its sizing frame,
        // so these are taken from the client size rather than from Width (a
        // fixed 6-pixel frame would put the right and bottom lines outside
        // the client area).
        const int inset = HasGetLocaleInfoEx() ? 0 : 1 + 2 * GetBorderWidth();
        const int right = GetClientWidth() - inset, bottom = GetClientHeight() - inset;
        if (maximized && !ScenicMaximized() && MaximizedFillsWorkArea())
            canvas->Rectangle(0, 0, right, bottom);
        else if (HasGetLocaleInfoEx())
            canvas->RoundRect(0, 0, right - 1, bottom - 1, 8, 8);
        else
            canvas->RoundRect(0, 0, right, bottom, 8, 8);
    }
    if (SingleBorderActive() || (FItones && !ComponentState().Contains(csDesigning))) {
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->GetPen()->SetColor(FItones ? FBorderClr : border);
        TRect c(0, 0, GetClientWidth(), GetClientHeight());
        if (FThickBorder && !maximized) {
            canvas->GetPen()->SetWidth(6);
            canvas->Rectangle(3, 3, c.Right - 2, c.Bottom - 2);
        } else if (FItones) {
            canvas->GetPen()->SetWidth(2);
            canvas->Rectangle(1, 0, c.Right, c.Bottom);
        } else {
            canvas->GetPen()->SetWidth(1);
            canvas->Rectangle(0, 0, c.Right, c.Bottom);
        }
        canvas->GetPen()->SetWidth(1);
    }
    PaintSizeGrip(canvas);
}

// ---------------------------------------------------------------------------
// The caption layer

TCaptionLayer::TCaptionLayer(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle.Exclude(csOpaque);
    ControlStyle.Include(csParentBackground);
    SetText(L"");
    auto* ref = Create<TAdvGlowButton>(this);
    ref->SetParent(this);
    ref->SetAlign(alNone);
    ref->SetBounds(1, 1, 1, 1);
    ref->SetTabStop(false);
    ref->SetTransparent(true);
    FRefGlowButton = ref;
}

void TCaptionLayer::Loaded() {
    TCustomControl::Loaded();
    FOldCursor = GetCursor();
}

void TCaptionLayer::Paint() {
    if (OnTextPaint) {
        bool handled = false;
        TFreeGuard guard(this);
        OnTextPaint(this, GetText(), handled, GetClientRect());
        if (guard.Freed()) return;
    } else {
        DrawGlassCaption(this, GetCanvas(), GetText(), GetClientRect(), GetClientRect(), 0, false, TRect(0, 0, 0, 0),
                         FBackColor, false);
    }
    FRef = !FRef;
    if (!FRef && FRefGlowButton) FRefGlowButton->Invalidate();
}

// The layer's own paint is only its OnTextPaint, which draws onto the
// layer's window itself: nothing else is drawn (the caption without a
// handler, and the reference button, belong to Paint, which a paint message
// does not reach).
void TCaptionLayer::WMPaint(TMessage& Message) {
    const HWND wnd = GetHandle();
    PAINTSTRUCT ps{};
    const bool own = Message.WParam == 0;
    if (own) BeginPaint(wnd, &ps);
    TScopeExit endPaint([&] {
        if (own) EndPaint(wnd, &ps);
    });
    Message.Result = 0;
    if (!OnTextPaint) return;
    bool handled = false;
    OnTextPaint(this, GetText(), handled, GetClientRect());
}

void TCaptionLayer::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case WM_PAINT:
            WMPaint(Message);
            return;
        case WM_ERASEBKGND:
            Message.Result = 1;
            return;
        case WM_LBUTTONDBLCLK: {
            TFreeGuard guard(this);
            TCustomControl::WndProc(Message);
            if (guard.Freed()) return;
            if (OnDoubleClick)
                OnDoubleClick(this, static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
            return;
        }
        default:
            TCustomControl::WndProc(Message);
    }
}

void TCaptionLayer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Shift.Contains(ssLeft) && Y >= 0 && Y <= 5) {
        // A press in the top band resizes the window from its top edge; the
        // layer's own mouse-down event is not fired for it.
        FResizing = true;
        FResizingDir = 0;
        FResizingClip = rcTop;
        FMouseY = 0;
        return;
    }
    TFreeGuard guard(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (guard.Freed()) return;
    if (Shift.Contains(ssLeft))
        if (TCustomForm* form = GetParentForm(this); form && form->GetWindowState() == wsMaximized && form->HandleAllocated()) {
            ReleaseCapture();
            SendMessageW(form->GetHandle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
        }
}

void TCaptionLayer::MouseMove(TShiftState Shift, int X, int Y) {
    {
        TFreeGuard guard(this);
        TCustomControl::MouseMove(Shift, X, Y);
        if (guard.Freed()) return;
    }
    TCustomForm* form = GetParentForm(this);
    if (!form || form->GetWindowState() == wsMaximized) return;
    TFormBorderStyle bs = form->GetBorderStyle();
    if (bs == bsSingle || bs == bsDialog || bs == bsToolWindow) return;
    TCursor want = (Y >= 0 && Y <= 5) ? crSizeNS : FOldCursor;
    if (GetCursor() != want) SetCursor(want);
    if (Shift.Contains(ssLeft) && FResizing && FResizingClip == rcTop) {
        form->SetBounds(form->GetLeft(), form->GetTop() + Y - FMouseY, form->GetWidth(), form->GetHeight() + FMouseY - Y);
        FMouseY = 0;
        FResizingDir = 1;
    }
}

void TCaptionLayer::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (guard.Freed()) return;
    FResizing = false;
    FResizingDir = 0;
    FMouseY = 0;
}

T_PUBLISHED(TAdvToolBarForm) {
    P.Unit(L"AdvToolBar");
}
