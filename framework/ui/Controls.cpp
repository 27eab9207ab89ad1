#include "Controls.h"

#include "ActnList.h"
#include "CustomHint.h"
#include "Forms.h"
#include "Menus.h"
#include "Streaming.h"
#include "SysUtils.h"
#include "WindowObjects.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

TMouse* Mouse = nullptr;
TPopupMenuHooks PopupMenuHooks;

namespace {

// The control whose window is being created: its window gets bound at the
// first message, before CreateWindowEx returns.
thread_local TWinControl* creationControl = nullptr;

// A graphic control that has the mouse captured through its parent's window.
TControl* captureControl = nullptr;
// The control the mouse is in (the last CM_MOUSEENTER).
TControl* mouseControl = nullptr;
bool updatingMouseControl = false;
// The window the framework asked TrackMouseEvent about.
HWND trackedWindow = nullptr;

// Canvases holding a context made on demand; given back after each message.
std::vector<TControlCanvas*> canvasList;

TMouse theMouse;
struct MouseInit {
    MouseInit() { Mouse = &theMouse; }
} mouseInit;

HINSTANCE ModuleInstance() {
    static HINSTANCE h = GetModuleHandleW(nullptr);
    return h;
}

// A hidden top-level window that holds the windows of controls without a
// parent control (helper windows, controls between two parents), so that a
// window can exist, keep its state and keep the mouse capture meanwhile.
HWND ParkingWindow() {
    static HWND wnd = AllocateHWnd(TWndMethod());
    return wnd;
}

void FreeDeviceContexts() {
    if (canvasList.empty()) return;
    std::vector<TControlCanvas*> list = canvasList;
    for (TControlCanvas* c : list) c->FreeHandle();
}

String ControlName(TControl* c) { return c->GetName(); }

[[noreturn]] void ParentRequired(TControl* c) {
    throw EInvalidOperation(L"Control '" + ControlName(c) + L"' has no parent window");
}

TPoint ScreenPointOfMessage(TWinControl* w, LPARAM lp) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ClientToScreen(w->GetHandle(), &p);
    return p;
}

template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

}  // namespace

// ---------------------------------------------------------------------------
// Type records and helpers

PTypeInfo TypeInfoTBorderStyle() {
    static const PTypeInfo info = MakeSubrangeTypeInfo(L"TBorderStyle", TypeInfo<TFormBorderStyle>(), bsNone, bsSingle);
    return info;
}

PTypeInfo TypeInfoTEndDragEvent() {
    static const PTypeInfo info = MakeEventTypeInfo(L"TEndDragEvent", L"Sender, Target: TObject; X, Y: Integer", String(),
                                                    typeid(TEndDragEvent));
    return info;
}

namespace {
const TIdentMapEntry kCursors[] = {
    {crDefault, L"crDefault"}, {crArrow, L"crArrow"},       {crCross, L"crCross"},
    {crIBeam, L"crIBeam"},     {crSizeNESW, L"crSizeNESW"}, {crSizeNS, L"crSizeNS"},
    {crSizeNWSE, L"crSizeNWSE"}, {crSizeWE, L"crSizeWE"},   {crUpArrow, L"crUpArrow"},
    {crHourGlass, L"crHourGlass"}, {crDrag, L"crDrag"},     {crNoDrop, L"crNoDrop"},
    {crHSplit, L"crHSplit"},   {crVSplit, L"crVSplit"},     {crMultiDrag, L"crMultiDrag"},
    {crSQLWait, L"crSQLWait"}, {crNo, L"crNo"},             {crAppStart, L"crAppStart"},
    {crHelp, L"crHelp"},       {crHandPoint, L"crHandPoint"}, {crSizeAll, L"crSizeAll"},
    {crNone, L"crNone"},
};
}  // namespace

bool CursorToIdent(int32_t Cursor, String& Ident) {
    return IntToIdent(Cursor, Ident, kCursors, static_cast<int>(std::size(kCursors)));
}
bool IdentToCursor(const String& Ident, int32_t& Cursor) {
    return IdentToInt(Ident, Cursor, kCursors, static_cast<int>(std::size(kCursors)));
}

PTypeInfo TypeInfoTCursor() {
    static const PTypeInfo info = [] {
        PTypeInfo t = MakeSubrangeTypeInfo(L"TCursor", TypeInfo<int>(), -32768, 32767);
        RegisterIntegerConsts(t, &IdentToCursor, &CursorToIdent);
        return t;
    }();
    return info;
}

TShiftState KeysToShiftState(WPARAM Keys) {
    TShiftState s;
    if (Keys & MK_SHIFT) s.Include(ssShift);
    if (Keys & MK_CONTROL) s.Include(ssCtrl);
    if (Keys & MK_LBUTTON) s.Include(ssLeft);
    if (Keys & MK_RBUTTON) s.Include(ssRight);
    if (Keys & MK_MBUTTON) s.Include(ssMiddle);
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    if (KeyData & 0x20000000) s.Include(ssAlt);
    return s;
}

TShiftState KeyboardStateToShiftState() {
    TShiftState s;
    if (GetKeyState(VK_SHIFT) < 0) s.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) s.Include(ssCtrl);
    if (GetKeyState(VK_MENU) < 0) s.Include(ssAlt);
    if (GetKeyState(VK_LBUTTON) < 0) s.Include(ssLeft);
    if (GetKeyState(VK_RBUTTON) < 0) s.Include(ssRight);
    if (GetKeyState(VK_MBUTTON) < 0) s.Include(ssMiddle);
    return s;
}

String GetShortHint(const String& Hint) {
    size_t i = Hint.find(L'|');
    return i == String::npos ? Hint : Hint.substr(0, i);
}

String GetLongHint(const String& Hint) {
    size_t i = Hint.find(L'|');
    return i == String::npos ? Hint : Hint.substr(i + 1);
}

bool IsAccel(uint16_t VK, const String& Str) {
    for (size_t i = 0; i + 1 < Str.size(); ++i) {
        if (Str[i] != L'&') continue;
        if (Str[i + 1] == L'&') {
            ++i;
            continue;
        }
        wchar_t a[2] = {Str[i + 1], 0};
        wchar_t b[2] = {static_cast<wchar_t>(VK), 0};
        CharUpperW(a);
        CharUpperW(b);
        return a[0] == b[0];
    }
    return false;
}

void MoveWindowOrg(HDC DC, int DX, int DY) {
    POINT p;
    GetWindowOrgEx(DC, &p);
    SetWindowOrgEx(DC, p.x - DX, p.y - DY, nullptr);
}

// ---------------------------------------------------------------------------
// Windows and controls

TWinControl* FindControl(HWND Handle) {
    if (!Handle) return nullptr;
    return dynamic_cast<TWinControl*>(GetWindowObject(Handle));
}

bool IsVCLControl(HWND Handle) { return FindControl(Handle) != nullptr; }

TWinControl* FindVCLWindow(const TPoint& Pos) {
    HWND h = WindowFromPoint(Pos);
    while (h) {
        if (TWinControl* w = FindControl(h)) return w;
        h = GetParent(h);
    }
    return nullptr;
}

TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled) {
    TWinControl* w = FindVCLWindow(Pos);
    if (!w) return nullptr;
    TControl* c = w->ControlAtPos(w->ScreenToClient(Pos), AllowDisabled);
    return c ? c : w;
}

TControl* GetCaptureControl() {
    TControl* result = FindControl(GetCapture());
    if (result && captureControl && captureControl->GetParent() == result) result = captureControl;
    return result;
}

void SetCaptureControl(TControl* Control) {
    ReleaseCapture();
    captureControl = nullptr;
    if (!Control) return;
    auto* w = dynamic_cast<TWinControl*>(Control);
    if (!w) {
        if (!Control->GetParent()) return;
        captureControl = Control;
        w = Control->GetParent();
    }
    SetCapture(w->GetHandle());
}

TControl* GetMouseControl() { return mouseControl; }

namespace {

// Sends leave and enter when the control under the mouse is not the last
// one entered. Target is the control under the mouse now (null: none).
void SetMouseControl(TControl* Target) {
    if (Target == mouseControl || updatingMouseControl) return;
    updatingMouseControl = true;
    {
        TScopeExit cleanup([&] { updatingMouseControl = false; });
        TControl* old = mouseControl;
        mouseControl = Target;
        if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
        if (Target && mouseControl == Target) Target->Perform(CM_MOUSEENTER, 0, 0);
    }
}

// The control a mouse message at P (client coordinates of W) is over: W or
// its graphic child there; with the mouse captured, whatever lies under the
// cursor.
TControl* MouseTargetOf(TWinControl* W, LPARAM lp) {
    if (GetCapture() == W->GetHandle()) return FindDragTarget(ScreenPointOfMessage(W, lp), true);
    TPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    TControl* c = W->ControlAtPos(p, true);
    return c ? c : W;
}

void TrackLeave(HWND Wnd) {
    if (trackedWindow == Wnd) return;
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = Wnd;
    if (TrackMouseEvent(&tme)) trackedWindow = Wnd;
}

}  // namespace

void UpdateMouseControl() {
    POINT p;
    if (!GetCursorPos(&p)) return;
    SetMouseControl(FindDragTarget(p, true));
}

TCustomForm* GetParentForm(TControl* Control, bool TopForm) {
    TCustomForm* found = nullptr;
    for (TControl* c = Control; c; c = c->GetParent()) {
        if (auto* f = dynamic_cast<TCustomForm*>(c)) {
            found = f;
            if (!TopForm) break;
        }
    }
    return found;
}

TCustomForm* ValidParentForm(TControl* Control, bool TopForm) {
    TCustomForm* f = GetParentForm(Control, TopForm);
    if (!f) ParentRequired(Control);
    return f;
}

TWinControl* NearestWindowedOwner(TComponent* Component) {
    for (TComponent* c = Component; c; c = c->Owner())
        if (auto* w = dynamic_cast<TWinControl*>(c)) return w;
    return nullptr;
}

// ---------------------------------------------------------------------------
// TMouse

void TMouse::SetCapture(HWND Value) {
    if (Value)
        ::SetCapture(Value);
    else
        ReleaseCapture();
}

TPoint TMouse::GetCursorPos() const {
    POINT p{};
    ::GetCursorPos(&p);
    return p;
}

int TMouse::GetWheelScrollLines() const {
    UINT n = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &n, 0);
    return static_cast<int>(n);
}

// ---------------------------------------------------------------------------
// TSizeConstraints

void TSizeConstraints::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSizeConstraints*>(Source)) {
        FMinHeight = s->FMinHeight;
        FMaxHeight = s->FMaxHeight;
        FMinWidth = s->FMinWidth;
        FMaxWidth = s->FMaxWidth;
        Change();
        return;
    }
    TPersistent::Assign(Source);
}

// A maximum below the minimum raises the minimum with it (and the other way
// round), so the pair always describes a size that exists.
void TSizeConstraints::SetMaxHeight(int32_t Value) {
    if (Value < 0) Value = 0;
    if (Value == FMaxHeight) return;
    FMaxHeight = Value;
    if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMinHeight = FMaxHeight;
    Change();
}
void TSizeConstraints::SetMaxWidth(int32_t Value) {
    if (Value < 0) Value = 0;
    if (Value == FMaxWidth) return;
    FMaxWidth = Value;
    if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMinWidth = FMaxWidth;
    Change();
}
void TSizeConstraints::SetMinHeight(int32_t Value) {
    if (Value < 0) Value = 0;
    if (Value == FMinHeight) return;
    FMinHeight = Value;
    if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
    Change();
}
void TSizeConstraints::SetMinWidth(int32_t Value) {
    if (Value < 0) Value = 0;
    if (Value == FMinWidth) return;
    FMinWidth = Value;
    if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
    Change();
}

void TSizeConstraints::Change() {
    if (FControl) FControl->ConstraintsChanged(this);
    if (OnChange) OnChange(this);
}

TPersistent* TSizeConstraints::GetOwner() const { return FControl; }

T_PUBLISHED(TSizeConstraints) {
    P.Unit(L"Controls");
    P.Prop(L"MaxHeight", &C::GetMaxHeight, &C::SetMaxHeight).Default(0);
    P.Prop(L"MaxWidth", &C::GetMaxWidth, &C::SetMaxWidth).Default(0);
    P.Prop(L"MinHeight", &C::GetMinHeight, &C::SetMinHeight).Default(0);
    P.Prop(L"MinWidth", &C::GetMinWidth, &C::SetMinWidth).Default(0);
}

// ---------------------------------------------------------------------------
// TControlCanvas

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::SetControl(TControl* Value) {
    if (FControl == Value) return;
    FreeHandle();
    FControl = Value;
}

void TControlCanvas::CreateHandle() {
    if (!FControl) return;
    if (!FDeviceContext) {
        FDeviceContext = FControl->GetDeviceContext(FWindowHandle);
        if (FDeviceContext) canvasList.push_back(this);
    }
    SetHandle(FDeviceContext);
    UpdateTextFlags();
}

void TControlCanvas::FreeHandle() {
    if (!FDeviceContext) return;
    SetHandle(nullptr);
    ReleaseDC(FWindowHandle, FDeviceContext);
    FDeviceContext = nullptr;
    FWindowHandle = nullptr;
    EraseValue(canvasList, this);
}

void TControlCanvas::UpdateTextFlags() {
    if (!FControl) return;
    int32_t flags = GetTextFlags() & ~ETO_RTLREADING;
    if (FControl->UseRightToLeftReading()) flags |= ETO_RTLREADING;
    SetTextFlags(flags);
}

// ---------------------------------------------------------------------------
// Drag manager: one drag at a time, followed through a hidden capture window
// that gets every mouse message (and, through the application's key
// handling, the keys) until the drag ends.

// The capture window's method (a member of an object, as a window method
// is; the manager itself is all static).
struct TDragCaptureSink {
    HWND Wnd = nullptr;  // kept until the window is deallocated
    void WndProc(TMessage& Message);
};

struct DragManager {
    static inline TControl* Control = nullptr;
    static inline TDragObject* Object = nullptr;
    static inline bool OwnsObject = false;
    static inline bool Active = false;
    static inline TPoint StartPos;
    static inline int Threshold = 5;
    static inline HWND CaptureWnd = nullptr;
    static inline HCURSOR SaveCursor = nullptr;

    static void Init(TControl* AControl, bool Immediate, int AThreshold);
    static void DragTo(const TPoint& Pos);
    static void Done(bool Drop);
    static TControl* FindTarget(const TPoint& Pos, HWND& Handle);
    static LRESULT Message(TDragMessage Msg, const TPoint& Pos);
    static bool DoDragOver(TDragMessage Msg) { return Message(Msg, Object->DragPos) != 0; }
    static bool Docking() { return Control && Control->GetDragKind() == dkDock; }
    static inline TDragCaptureSink CaptureSink;
    static LRESULT CaptureMessage(const TMessage& Message);
    static void ControlDestroyed(TControl* AControl);
};

void TDragCaptureSink::WndProc(TMessage& Message) { Message.Result = DragManager::CaptureMessage(Message); }

LRESULT DragManager::CaptureMessage(const TMessage& M) {
    const HWND Wnd = CaptureSink.Wnd;
    const UINT Msg = M.Msg;
    const WPARAM WParam = M.WParam;
    const LPARAM LParam = M.LParam;
    try {
        switch (Msg) {
        case WM_MOUSEMOVE: {
            POINT p{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
            ClientToScreen(Wnd, &p);
            if (Object) DragTo(p);
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            Done(true);
            return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(LParam) != Wnd && Object && !Object->Cancelling) Done(false);
            return 0;
        case CN_KEYDOWN:
            if (WParam == VK_ESCAPE) {
                Done(false);
                return 1;
            }
            if (WParam == VK_CONTROL && Object) DragTo(Object->DragPos);
            return 0;
        case CN_KEYUP:
            if (WParam == VK_CONTROL && Object) DragTo(Object->DragPos);
            return 0;
        }
    } catch (...) {
        if (Application) Application->HandleException(nullptr);
        return 0;
    }
    return DefWindowProcW(Wnd, Msg, WParam, LParam);
}

void DragManager::Init(TControl* AControl, bool Immediate, int AThreshold) {
    Control = AControl;
    Object = nullptr;
    OwnsObject = false;
    Active = false;
    // A drag object made here goes again when starting the drag fails.
    TScopeExit failed([&] {
        Control = nullptr;
        if (OwnsObject) delete Object;
        Object = nullptr;
    });
    if (AControl->GetDragKind() == dkDock) {
        AControl->DoStartDock(Object);
        if (!Object) {
            Object = new TDragDockObject(AControl);
            OwnsObject = true;
        }
    } else {
        AControl->DoStartDrag(Object);
        if (!Object) {
            Object = new TDragControlObject(AControl);
            OwnsObject = true;
        }
    }
    failed.Release();
    POINT p{};
    GetCursorPos(&p);
    StartPos = p;
    Object->DragTarget = nullptr;
    Object->DragPos = StartPos;
    Object->Cancelling = false;
    Object->Dropped = false;
    Threshold = AThreshold;
    SaveCursor = GetCursor();
    CaptureWnd = AllocateHWnd(TWndMethod(&CaptureSink, &TDragCaptureSink::WndProc));
    CaptureSink.Wnd = CaptureWnd;
    SetCapture(CaptureWnd);
    if (Immediate) {
        Active = true;
        DragTo(StartPos);
    }
}

TControl* DragManager::FindTarget(const TPoint& Pos, HWND& Handle) {
    Handle = nullptr;
    HWND h = WindowFromPoint(Pos);
    TWinControl* w = nullptr;
    while (h && !(w = FindControl(h))) h = GetParent(h);
    if (!w) return nullptr;
    if (Docking()) {
        // The innermost dock site at the point (not the control itself).
        for (TWinControl* s = w; s; s = s->GetParent())
            if (s->GetDockSite() && s != Control) {
                Handle = s->GetHandle();
                return s;
            }
        return nullptr;
    }
    Handle = w->GetHandle();
    TDragRec rec;
    rec.Pos = Pos;
    rec.Source = Object;
    TMessage m{CM_DRAG, dmFindTarget, reinterpret_cast<LPARAM>(&rec), 0};
    w->WindowProc(m);
    return reinterpret_cast<TControl*>(m.Result);
}

LRESULT DragManager::Message(TDragMessage Msg, const TPoint& Pos) {
    if (!Object || !Object->DragTarget) return 0;
    TWinControl* w = FindControl(Object->DragHandle);
    if (!w) return 0;
    TDragRec rec;
    rec.Pos = Pos;
    rec.Source = Object;
    rec.Target = Object->DragTarget;
    rec.Docking = Docking();
    return w->Perform(CM_DRAG, Msg, reinterpret_cast<LPARAM>(&rec));
}

void DragManager::DragTo(const TPoint& Pos) {
    if (!Object) return;
    if (!Active && std::abs(StartPos.X - Pos.X) < Threshold && std::abs(StartPos.Y - Pos.Y) < Threshold) return;
    Active = true;
    HWND handle;
    TControl* target = FindTarget(Pos, handle);
    if (target != Object->DragTarget) {
        DoDragOver(dmDragLeave);
        if (!Object) return;
        Object->DragTarget = target;
        Object->DragHandle = handle;
        Object->DragPos = Pos;
        DoDragOver(dmDragEnter);
        if (!Object) return;
    }
    Object->DragPos = Pos;
    if (Object->DragTarget) Object->DragTargetPos = Object->DragTarget->ScreenToClient(Pos);
    bool accepted = DoDragOver(dmDragMove);
    if (!Object) return;
    TCursor cursor = Object->GetDragCursor(accepted, Pos.X, Pos.Y);
    if (Screen) ::SetCursor(Screen->GetCursors(cursor));
}

void DragManager::Done(bool Drop) {
    if (!Object || Object->Cancelling) return;
    TDragObject* obj = Object;
    TControl* control = Control;
    bool owns = OwnsObject;
    obj->Cancelling = true;
    obj->Dropped = Drop;
    HWND captureWnd = CaptureWnd;
    CaptureWnd = nullptr;
    if (GetCapture() == captureWnd) ReleaseCapture();
    bool accepted = false;
    TControl* target = obj->DragTarget;
    TPoint targetPos = target ? obj->DragTargetPos : obj->DragPos;
    TScopeExit freeObject([&] {
        if (owns) delete obj;
    });
    {
        TScopeExit endDrag([&] {
            Object = nullptr;
            Control = nullptr;
            if (captureWnd) DeallocateHWnd(captureWnd);
        });
        accepted = Active && DoDragOver(dmDragLeave) && Drop;
        if (accepted && target) {
            if (Docking()) {
                auto* site = dynamic_cast<TWinControl*>(target);
                if (site) control->ManualDock(site, nullptr, alNone);
            } else {
                Message(dmDragDrop, obj->DragPos);
            }
        }
    }
    Active = false;
    if (SaveCursor) ::SetCursor(SaveCursor);
    obj->Finished(accepted ? target : nullptr, targetPos.X, targetPos.Y, accepted);
}

void DragManager::ControlDestroyed(TControl* AControl) {
    if (Control != AControl) {
        if (Object && Object->DragTarget == AControl) Object->DragTarget = nullptr;
        return;
    }
    // The dragged control goes: end the drag without telling it.
    if (auto* b = dynamic_cast<TBaseDragControlObject*>(Object)) b->SetControl(nullptr);
    HWND captureWnd = CaptureWnd;
    CaptureWnd = nullptr;
    TDragObject* obj = Object;
    bool owns = OwnsObject;
    Object = nullptr;
    Control = nullptr;
    Active = false;
    if (captureWnd) DeallocateHWnd(captureWnd);
    if (owns) delete obj;
}

TDragObject* GetDragObject() { return DragManager::Object; }
bool IsDragObject(TObject* Sender) { return dynamic_cast<TDragObject*>(Sender) != nullptr; }
void CancelDrag() {
    if (DragManager::Object) DragManager::Done(false);
}

TCursor TDragObject::GetDragCursor(bool Accepted, int, int) { return Accepted ? crDrag : crNoDrop; }
void TDragObject::Finished(TObject* Target, int X, int Y, bool) { EndDrag(Target, X, Y); }
void TDragObject::EndDrag(TObject*, int, int) {}

TObject* TBaseDragControlObject::EventSource() { return FControl ? static_cast<TObject*>(FControl) : this; }
void TBaseDragControlObject::EndDrag(TObject* Target, int X, int Y) {
    if (FControl) FControl->DoEndDrag(Target, X, Y);
}

TCursor TDragControlObject::GetDragCursor(bool Accepted, int X, int Y) {
    if (Accepted && FControl) return FControl->GetDragCursor();
    return TBaseDragControlObject::GetDragCursor(Accepted, X, Y);
}

void TDragControlObject::Finished(TObject* Target, int X, int Y, bool Accepted) {
    if (!Accepted) {
        if (FControl) FControl->DragCanceled();
        Target = nullptr;
    }
    EndDrag(Target, X, Y);
}

void TDragDockObject::Finished(TObject* Target, int X, int Y, bool Accepted) {
    if (!Accepted) Target = nullptr;
    if (FControl) FControl->DoEndDock(Target, X, Y);
}

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    WindowProc = TWndMethod(this, &TControl::WndProc);
    ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FFont = new TFont();
    FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
    FConstraints = new TSizeConstraints(this);
    FMargins = new TMargins(this);
    FMargins->OnChange = TNotifyEvent(this, &TControl::MarginsChanged);
    static uint64_t creations = 0;
    FCreationOrder = ++creations;
}

TControl::~TControl() {
    if (Application) Application->ControlDestroyed(this);
    if (mouseControl == this) mouseControl = nullptr;
    if (captureControl == this) {
        captureControl = nullptr;
        if (FParent && FParent->HandleAllocated() && GetCapture() == FParent->FHandle) ReleaseCapture();
    }
    DragManager::ControlDestroyed(this);
    if (FHostDockSite) EraseValue(FHostDockSite->FDockClients, this);
    FHostDockSite = nullptr;
    if (FParent) SetParent(nullptr);
    delete FActionLink;
    FActionLink = nullptr;
    delete FConstraints;
    delete FMargins;
    delete FFont;
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    if (WindowProc)
        WindowProc(m);
    else
        WndProc(m);
    return m.Result;
}

void TControl::WndProc(TMessage& Message) {
    UINT msg = Message.Msg;
    if (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) {
        if (!ControlStyle.Contains(csDoubleClicks) &&
            (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK)) {
            msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
            Message.Msg = msg;
        }
        switch (msg) {
        case WM_MOUSEMOVE:
            if (Application) Application->HintMouseMessage(this, Message);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (FDragMode == dmAutomatic && !DragManager::Object) {
                BeginAutoDrag();
                return;
            }
            ControlState.Include(csLButtonDown);
            break;
        case WM_LBUTTONUP:
            ControlState.Exclude(csLButtonDown);
            break;
        }
    }
    switch (msg) {
    case WM_LBUTTONDOWN: WMMouseButtonDown(Message, mbLeft, false); break;
    case WM_LBUTTONDBLCLK: WMMouseButtonDown(Message, mbLeft, true); break;
    case WM_RBUTTONDOWN: WMMouseButtonDown(Message, mbRight, false); break;
    case WM_RBUTTONDBLCLK: WMMouseButtonDown(Message, mbRight, true); break;
    case WM_MBUTTONDOWN: WMMouseButtonDown(Message, mbMiddle, false); break;
    case WM_MBUTTONDBLCLK: WMMouseButtonDown(Message, mbMiddle, true); break;
    case WM_LBUTTONUP: WMMouseButtonUp(Message, mbLeft); break;
    case WM_RBUTTONUP: WMMouseButtonUp(Message, mbRight); break;
    case WM_MBUTTONUP: WMMouseButtonUp(Message, mbMiddle); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_CONTEXTMENU: WMContextMenu(Message); break;
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case WM_WINDOWPOSCHANGED: break;  // graphic controls: sent by SetBounds
    case WM_SETTEXT:
        DefaultHandler(Message);
        SendDockNotification(WM_SETTEXT, Message.WParam, Message.LParam);
        break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(Message); break;
    case CM_HITTEST: CMHitTest(Message); break;
    case CM_DRAG: CMDrag(Message); break;
    case CM_MOUSEWHEEL: CMMouseWheel(Message); break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
    case CM_HINTSHOW:
    case CM_TEXTCHANGED:
    case CM_SHOWHINTCHANGED:
    case CM_BIDIMODECHANGED:
    case CM_SYSCOLORCHANGE:
    case CM_CANCELMODE:
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED:
    case CM_CONTROLCHANGE:
    case CM_CONTROLLISTCHANGE:
        break;
    default: DefaultHandler(Message);
    }
}

void TControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<wchar_t*>(Message.LParam);
        size_t cap = static_cast<size_t>(Message.WParam);
        if (!buf || cap == 0) {
            Message.Result = 0;
            break;
        }
        size_t n = std::min(cap - 1, FText.size());
        std::copy_n(FText.data(), n, buf);
        buf[n] = 0;
        Message.Result = static_cast<LRESULT>(n);
        break;
    }
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(FText.size()); break;
    case WM_SETTEXT:
        FText = Message.LParam ? reinterpret_cast<const wchar_t*>(Message.LParam) : L"";
        Message.Result = TRUE;
        break;
    }
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (FPopupMenu && static_cast<TComponent*>(FPopupMenu) == AComponent) FPopupMenu = nullptr;
    if (FActionLink && static_cast<TComponent*>(FActionLink->GetAction()) == AComponent) SetAction(nullptr);
    if (FCustomHint && static_cast<TComponent*>(FCustomHint) == AComponent) FCustomHint = nullptr;
}

// Custom hints ------------------------------------------------------------------

TCustomHint* TControl::GetCustomHint() const {
    if (FCustomHint) return FCustomHint;
    if (FParentCustomHint && FParent) return FParent->GetCustomHint();
    return nullptr;
}

void TControl::SetCustomHint(TCustomHint* Value) {
    if (FCustomHint == Value) return;
    if (FCustomHint) FCustomHint->RemoveFreeNotification(this);
    FCustomHint = Value;
    if (Value) Value->FreeNotification(this);
}

// Action targets ------------------------------------------------------------------

bool TControl::ExecuteAction(TBasicAction* Action) {
    if (!Action || !Action->HandlesTarget(this)) return false;
    Action->ExecuteTarget(this);
    return true;
}

bool TControl::UpdateAction(TBasicAction* Action) {
    if (!Action || !Action->HandlesTarget(this)) return false;
    Action->UpdateTarget(this);
    return true;
}

// A site hears of its clients' captions and visibility only while they are
// docked, not while one is dragged, read or destroyed.
void TControl::SendDockNotification(UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (!FHostDockSite || GetDragObject()) return;
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    TDockNotifyRec rec{Msg, WParam, LParam};
    FHostDockSite->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&rec));
}

// Actions --------------------------------------------------------------------------

TBasicAction* TControl::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

void TControl::SetAction(TBasicAction* Value) {
    if (!Value) {
        delete FActionLink;
        FActionLink = nullptr;
        ControlStyle.Exclude(csActionClient);
        return;
    }
    ControlStyle.Include(csActionClient);
    if (!FActionLink) FActionLink = GetActionLinkClass()->Make(this);
    FActionLink->SetAction(Value);
    FActionLink->OnChange = TNotifyEvent(this, &TControl::DoActionChange);
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
    Value->FreeNotification(this);
}

const TActionLinkClassInfo* TControl::GetActionLinkClass() { return ActionLinkClassOf<TControlActionLink>(); }

void TControl::DoActionChange(TObject* Sender) {
    if (Sender == GetAction()) ActionChange(Sender, false);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* a = dynamic_cast<TCustomAction*>(Sender);
    if (!a) return;
    if (!CheckDefaults || GetCaption().empty() || GetCaption() == GetName()) SetCaption(a->GetCaption());
    if (!CheckDefaults || FEnabled) SetEnabled(a->GetEnabled());
    if (!CheckDefaults || FHint.empty()) SetHint(a->GetHint());
    if (!CheckDefaults || FVisible) SetVisible(a->GetVisible());
    if (!CheckDefaults || !OnClick) OnClick = a->GetOnExecute();
    if (!CheckDefaults || FHelpContext == 0) SetHelpContext(a->GetHelpContext());
}

// Parent ---------------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation(L"A control cannot have itself as its parent");
    bool moving = FParent && AParent;
    FReparenting = moving;
    {
        TScopeExit cleanup([&] { FReparenting = false; });
        if (FParent) FParent->RemoveControl(this);
        if (AParent) {
            AParent->InsertControl(this);
            UpdateAnchorRules();
        }
    }
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::ReadState(TReader* Reader) {
    ControlState.Include(csReadingState);
    {
        TScopeExit cleanup([&] { ControlState.Exclude(csReadingState); });
        if (auto* w = dynamic_cast<TWinControl*>(Reader->Parent())) SetParent(w);
        Reader->ReadData(this);
    }
    if (FParent) {
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
        Perform(CM_PARENTFONTCHANGED, 0, 0);
        Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    }
}

void TControl::Loaded() {
    TComponent::Loaded();
    if (TBasicAction* a = GetAction()) ActionChange(a, true);
    UpdateAnchorRules();
}

// Bounds -----------------------------------------------------------------------

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    bool result = true;
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, result);
    return result;
}

bool TControl::CanAutoSize(int&, int&) { return true; }

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

// The size a control takes: what OnCanResize allows, the automatic size
// when AutoSize, and the constraints last. False leaves the size as it is.
bool TControl::CheckNewSize(int& NewWidth, int& NewHeight) {
    int w = NewWidth, h = NewHeight;
    if (!CanResize(w, h)) return false;
    if (FAutoSize && FAlign != alClient) {
        int aw = w, ah = h;
        if (CanAutoSize(aw, ah)) {
            if (FAlign == alNone || FAlign == alLeft || FAlign == alRight) w = aw;
            if (FAlign == alNone || FAlign == alTop || FAlign == alBottom) h = ah;
        }
    }
    int minW = FConstraints->GetMinWidth(), minH = FConstraints->GetMinHeight();
    int maxW = FConstraints->GetMaxWidth(), maxH = FConstraints->GetMaxHeight();
    ConstrainedResize(minW, minH, maxW, maxH);
    if (maxW > 0 && w > maxW) w = maxW;
    if (minW > 0 && w < minW) w = minW;
    if (maxH > 0 && h > maxH) h = maxH;
    if (minH > 0 && h < minH) h = minH;
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    NewWidth = w;
    NewHeight = h;
    return true;
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    if (!CheckNewSize(AWidth, AHeight)) return;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    InvalidateControl(FVisible, false);
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    UpdateAnchorRules();
    Invalidate();
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    if (!ComponentState().Contains(csLoading)) Resize();
}

void TControl::UpdateBoundsRect(const TRect& R) {
    FLeft = R.Left;
    FTop = R.Top;
    FWidth = R.Width();
    FHeight = R.Height();
    UpdateAnchorRules();
}

TRect TControl::GetClientRect() { return TRect(0, 0, FWidth, FHeight); }

void TControl::SetClientWidth(int32_t Value) {
    TRect c = GetClientRect();
    SetBounds(FLeft, FTop, FWidth - c.Right + Value, FHeight);
}

void TControl::SetClientHeight(int32_t Value) {
    TRect c = GetClientRect();
    SetBounds(FLeft, FTop, FWidth, FHeight - c.Bottom + Value);
}

TPoint TControl::GetClientOrigin() {
    if (!FParent) ParentRequired(this);
    TPoint p = FParent->GetClientOrigin();
    return TPoint(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& P) {
    TPoint o = GetClientOrigin();
    return TPoint(P.X + o.X, P.Y + o.Y);
}

TPoint TControl::ScreenToClient(const TPoint& P) {
    TPoint o = GetClientOrigin();
    return TPoint(P.X - o.X, P.Y - o.Y);
}

TPoint TControl::ClientToParent(const TPoint& P, TWinControl* AParent) {
    if (!AParent) AParent = FParent;
    if (!AParent) ParentRequired(this);
    TPoint r = P;
    for (TControl* c = this; c != AParent; c = c->FParent) {
        if (!c->FParent) throw EInvalidOperation(L"'" + AParent->GetName() + L"' is not a parent of '" + GetName() + L"'");
        r.X += c->FLeft;
        r.Y += c->FTop;
    }
    return r;
}

TPoint TControl::ParentToClient(const TPoint& P, TWinControl* AParent) {
    TPoint o = ClientToParent(TPoint(0, 0), AParent);
    return TPoint(P.X - o.X, P.Y - o.Y);
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    TAlign old = FAlign;
    FAlign = Value;
    FAnchors = [Value]() -> TAnchors {
        switch (Value) {
        case alTop: return {akLeft, akTop, akRight};
        case alBottom: return {akLeft, akRight, akBottom};
        case alLeft: return {akLeft, akTop, akBottom};
        case alRight: return {akRight, akTop, akBottom};
        case alClient: return {akLeft, akTop, akRight, akBottom};
        default: return {akLeft, akTop};
        }
    }();
    if (!ComponentState().Contains(csLoading) && old != alNone && Value == alNone) UpdateAnchorRules();
    if (FParent && !ComponentState().Contains(csLoading) && !ControlState.Contains(csReadingState))
        FParent->PlaceAfterAligned(this);
    RequestAlign();
}

void TControl::SetAlignWithMargins(bool Value) {
    if (FAlignWithMargins == Value) return;
    FAlignWithMargins = Value;
    if (Value)
        ControlStyle.Include(csAlignWithMargins);
    else
        ControlStyle.Exclude(csAlignWithMargins);
    RequestAlign();
}

void TControl::MarginsChanged(TObject*) {
    if (FAlignWithMargins) RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
    if (FAnchors == Value) return;
    FAnchors = Value;
    if (!ComponentState().Contains(csLoading)) UpdateAnchorRules();
}

// Anchor rules: for a right (bottom) anchor the distance to the parent's
// right (bottom) edge is kept, with both left and right the width follows
// the parent, with neither the centre keeps its relative place.
void TControl::UpdateAnchorRules() {
    if (FAnchorMove || ComponentState().Contains(csLoading)) return;
    if (FAnchors == TAnchors{akLeft, akTop}) {
        FOriginalParentSize = TPoint(0, 0);
        return;
    }
    if (FAnchors.Contains(akRight))
        FAnchorRules.X = FAnchors.Contains(akLeft) ? FWidth : FLeft;
    else
        FAnchorRules.X = FLeft + FWidth / 2;
    if (FAnchors.Contains(akBottom))
        FAnchorRules.Y = FAnchors.Contains(akTop) ? FHeight : FTop;
    else
        FAnchorRules.Y = FTop + FHeight / 2;
    if (FParent) {
        if (FParent->HandleAllocated()) {
            TRect r = FParent->GetClientRect();
            FOriginalParentSize = TPoint(r.Right, r.Bottom);
        } else {
            FOriginalParentSize = TPoint(FParent->FWidth, FParent->FHeight);
        }
    }
}

void TControl::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    if (Value) AdjustSize();
}

void TControl::AdjustSize() {
    if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::ConstraintsChanged(TObject*) { AdjustSize(); }

void TControl::RequestAlign() {
    if (FParent) FParent->AlignControl(this);
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

void TControl::ChangeScale(int M, int D) {
    if (M == D) return;
    SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D), MulDiv(FWidth, M, D), MulDiv(FHeight, M, D));
    if (!FParentFont) FFont->SetSize(MulDiv(FFont->GetSize(), M, D));
}

void TControl::SetZOrder(bool TopMost) {
    if (!FParent) return;
    SetZOrderPosition(TopMost ? static_cast<int>(FParent->FControls.size()) - 1 : 0);
}

void TControl::SetZOrderPosition(int Position) {
    if (!FParent) return;
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    int count = static_cast<int>(list.size());
    Position = std::clamp(Position, 0, count - 1);
    list.erase(it);
    list.insert(list.begin() + Position, this);
    InvalidateControl(FVisible, true);
}

// Visibility and state -------------------------------------------------------

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    VisibleChanging();
    FVisible = Value;
    Perform(CM_VISIBLECHANGED, Value, 0);
    SendDockNotification(CM_VISIBLECHANGED, Value, 0);
    RequestAlign();
}

void TControl::Show() {
    if (FParent) FParent->ShowControl(this);
    SetVisible(true);
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

bool TControl::IsVisibleOnScreen() const {
    const TControl* c = this;
    for (; c; c = c->FParent) {
        if (!c->FVisible) return false;
        if (auto* w = dynamic_cast<const TWinControl*>(c)) return w->FShowing;
    }
    return false;
}

// Text ------------------------------------------------------------------------

int TControl::GetTextLen() { return static_cast<int>(Perform(WM_GETTEXTLENGTH, 0, 0)); }

String TControl::GetText() {
    int len = GetTextLen();
    if (len <= 0) return String();
    String s(static_cast<size_t>(len) + 1, L'\0');
    LRESULT n = Perform(WM_GETTEXT, static_cast<WPARAM>(len + 1), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(std::max<LRESULT>(0, std::min<LRESULT>(n, len))));
    return s;
}

void TControl::SetText(const String& Value) {
    if (GetText() == Value) return;
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
    Perform(CM_TEXTCHANGED, 0, 0);
}

// Appearance --------------------------------------------------------------------

void TControl::FontChanged(TObject*) {
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value) return;
    FParentFont = Value;
    if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value) return;
    FParentColor = Value;
    if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
    if (FBiDiMode == Value) return;
    FBiDiMode = Value;
    FParentBiDiMode = false;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
    if (FParentBiDiMode == Value) return;
    FParentBiDiMode = Value;
    if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

namespace {
bool MiddleEast() { return SysLocale.MiddleEast; }
}  // namespace

bool TControl::IsRightToLeft() const { return MiddleEast() && FBiDiMode != bdLeftToRight; }
bool TControl::UseRightToLeftAlignment() const { return MiddleEast() && FBiDiMode == bdRightToLeft; }
bool TControl::UseRightToLeftReading() const { return MiddleEast() && FBiDiMode != bdLeftToRight; }
bool TControl::UseRightToLeftScrollBar() const {
    return MiddleEast() && (FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign);
}

void TControl::SetShowHint(bool Value) {
    if (FShowHint == Value) return;
    FShowHint = Value;
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
    if (FParentShowHint == Value) return;
    FParentShowHint = Value;
    if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    FPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

// Painting -----------------------------------------------------------------------

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
    if (!IsVisible || !FParent || !FParent->HandleAllocated()) return;
    RECT r = GetBoundsRect();
    InvalidateRect(FParent->FHandle, &r,
                   !(IsOpaque || ControlStyle.Contains(csOpaque) || FParent->ControlStyle.Contains(csOpaque)));
}

void TControl::Invalidate() { InvalidateControl(FVisible, ControlStyle.Contains(csOpaque)); }

void TControl::Repaint() {
    if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
    if (ControlStyle.Contains(csOpaque)) {
        HDC dc = GetDC(FParent->FHandle);
        IntersectClipRect(dc, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
        FParent->PaintControls(dc, this);
        ReleaseDC(FParent->FHandle, dc);
    } else {
        Invalidate();
        Update();
    }
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::PaintTo(HDC DC, int X, int Y) {
    int save = SaveDC(DC);
    MoveWindowOrg(DC, X, Y);
    IntersectClipRect(DC, 0, 0, FWidth, FHeight);
    ControlState.Include(csPaintCopy);
    {
        TScopeExit cleanup([&] {
            ControlState.Exclude(csPaintCopy);
            RestoreDC(DC, save);
        });
        Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
}

HDC TControl::GetDeviceContext(HWND& WindowHandle) {
    if (!FParent) ParentRequired(this);
    HDC dc = FParent->GetDeviceContext(WindowHandle);
    SetViewportOrgEx(dc, FLeft, FTop, nullptr);
    IntersectClipRect(dc, 0, 0, FWidth, FHeight);
    return dc;
}

// Mouse -----------------------------------------------------------------------------

bool TControl::GetMouseCapture() { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
    if (GetMouseCapture() == Value) return;
    SetCaptureControl(Value ? this : nullptr);
}

void TControl::SendCancelMode(TControl* Sender) {
    for (TControl* c = this; c; c = c->FParent)
        if (auto* f = dynamic_cast<TCustomForm*>(c)) f->SendCancelMode(Sender);
}

// The mouse handlers run events that may free this control (see
// TFreeGuard): after each, nothing of the control is touched once it is gone.
void TControl::WMMouseButtonDown(TMessage& Message, TMouseButton Button, bool Double) {
    TFreeGuard guard(this);
    if (Button == mbLeft) SendCancelMode(this);
    if (guard.Freed()) return;
    DefaultHandler(Message);
    if (guard.Freed()) return;
    if (Button == mbLeft) {
        if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
        if (ControlStyle.Contains(csClickEvents)) {
            if (Double)
                DblClick();
            else
                ControlState.Include(csClicked);
            if (guard.Freed()) return;
        }
    }
    if (!ControlStyle.Contains(csNoStdEvents)) {
        TWMMouse m(Message);
        TShiftState shift = KeysToShiftState(m.Keys());
        if (Double) shift.Include(ssDouble);
        MouseDown(Button, shift, m.XPos(), m.YPos());
    }
}

void TControl::WMMouseButtonUp(TMessage& Message, TMouseButton Button) {
    TFreeGuard guard(this);
    // A system button notifies its parent of the click from in here.
    DefaultHandler(Message);
    if (guard.Freed()) return;
    TWMMouse m(Message);
    if (Button == mbLeft) {
        if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
        if (ControlState.Contains(csClicked)) {
            ControlState.Exclude(csClicked);
            TRect r = GetClientRect();
            if (m.XPos() >= r.Left && m.XPos() < r.Right && m.YPos() >= r.Top && m.YPos() < r.Bottom) Click();
            if (guard.Freed()) return;
        }
    }
    if (!ControlStyle.Contains(csNoStdEvents)) MouseUp(Button, KeysToShiftState(m.Keys()), m.XPos(), m.YPos());
}

void TControl::WMMouseMove(TMessage& Message) {
    TFreeGuard guard(this);
    DefaultHandler(Message);
    if (guard.Freed()) return;
    if (!ControlStyle.Contains(csNoStdEvents)) {
        TWMMouse m(Message);
        MouseMove(KeysToShiftState(m.Keys()), m.XPos(), m.YPos());
    }
}

void TControl::WMContextMenu(TMessage& Message) {
    if (Message.Result != 0) return;
    TPoint pos = LParamToPoint(Message.LParam);
    TPoint client = pos;
    if (pos.X == -1 && pos.Y == -1)
        client = TPoint(-1, -1);
    else if (FParent || dynamic_cast<TWinControl*>(this))
        client = ScreenToClient(pos);
    bool handled = false;
    DoContextPopup(client, handled);
    if (handled) {
        Message.Result = 1;
        return;
    }
    if (FPopupMenu && PopupMenuHooks.Popup && (!PopupMenuHooks.AutoPopup || PopupMenuHooks.AutoPopup(FPopupMenu))) {
        if (pos.X == -1 && pos.Y == -1) pos = ClientToScreen(TPoint(0, 0));
        SendCancelMode(nullptr);
        if (PopupMenuHooks.Popup(FPopupMenu, this, pos.X, pos.Y)) Message.Result = 1;
        return;
    }
    DefaultHandler(Message);
}

void TControl::WMCancelMode(TMessage& Message) {
    (void)Message;
    if (GetMouseCapture()) {  // MouseUp is the last thing done
        SetMouseCapture(false);
        if (ControlState.Contains(csLButtonDown)) {
            POINT p{};
            GetCursorPos(&p);
            TPoint c = FParent || dynamic_cast<TWinControl*>(this) ? ScreenToClient(p) : TPoint(p);
            ControlState.Exclude(csLButtonDown);
            ControlState.Exclude(csClicked);
            MouseUp(mbLeft, TShiftState(), c.X, c.Y);
        }
    }
}

void TControl::DoContextPopup(const TPoint& MousePos, bool& Handled) {
    if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

// A control with an action runs it, unless its OnClick was set to a
// handler of its own.
void TControl::Click() { ClickThroughAction(this, OnClick, FActionLink); }

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (!handled && WheelDelta != 0)
        handled = WheelDelta < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
    bool handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TControl::CMMouseWheel(TMessage& Message) {
    TWMMouseWheel m(Message);
    Message.Result = 0;
    if (DoMouseWheel(KeysToShiftState(m.Keys()), m.WheelDelta(), m.Pos()))
        Message.Result = 1;
    else if (FParent)
        Message.Result = FParent->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

// Messages of TControl --------------------------------------------------------------

void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, FVisible && ControlStyle.Contains(csOpaque)); }

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

void TControl::CMParentFontChanged(TMessage& Message) {
    if (!FParentFont) return;
    TFont* source = Message.WParam ? reinterpret_cast<TFont*>(Message.LParam) : (FParent ? FParent->FFont : nullptr);
    if (!source) return;
    SetFont(source);
    FParentFont = true;
}

void TControl::CMParentColorChanged(TMessage& Message) {
    if (!FParentColor) return;
    if (Message.WParam)
        SetColor(static_cast<TColor>(Message.LParam));
    else if (FParent)
        SetColor(FParent->FColor);
    FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (!FParentShowHint || !FParent) return;
    SetShowHint(FParent->FShowHint);
    FParentShowHint = true;
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
    if (!FParentBiDiMode || !FParent) return;
    SetBiDiMode(FParent->FBiDiMode);
    FParentBiDiMode = true;
}

void TControl::CMHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

// Drag and drop ------------------------------------------------------------------------

void TControl::BeginDrag(bool Immediate, int Threshold) {
    if (dynamic_cast<TCustomForm*>(this) && FDragKind != dkDock)
        throw EInvalidOperation(L"Cannot drag a form");
    if (DragManager::Object) return;
    if (Threshold < 0) Threshold = Mouse->DragThreshold;
    DragManager::Init(this, Immediate, Threshold);
}

void TControl::BeginAutoDrag() { BeginDrag(Mouse->DragImmediate, Mouse->DragThreshold); }

void TControl::EndDrag(bool Drop) {
    if (Dragging()) DragManager::Done(Drop);
}

bool TControl::Dragging() const { return DragManager::Control == this; }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = false;
    if (OnDragOver) {
        Accept = true;
        OnDragOver(this, Source, X, Y, State, Accept);
    }
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
    if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
    if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DoStartDock(TDragObject*& DragObject) {
    if (OnStartDock) {
        TDragDockObject* d = nullptr;
        OnStartDock(this, d);
        DragObject = d;
    }
}

void TControl::DoEndDock(TObject* Target, int X, int Y) {
    if (OnEndDock) OnEndDock(this, Target, X, Y);
}

void TControl::CMDrag(TMessage& Message) {
    TCMDrag m(Message);
    switch (m.DragMessage()) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove:
    case dmDragDrop:
        if (TControl* target = m.DragRec()->Target) {
            if (target == this)
                DoDragMsg(Message);
            else
                target->Perform(CM_DRAG, Message.WParam, Message.LParam);
        }
        break;
    case dmFindTarget: Message.Result = reinterpret_cast<LRESULT>(this); break;
    default: break;
    }
}

// The drag message reaches the target control: its drag-over or drop (or,
// for a dock site, its dock-over or dock-drop).
void TControl::DoDragMsg(TMessage& Message) {
    TCMDrag m(Message);
    TDragRec* rec = m.DragRec();
    TPoint p = ScreenToClient(rec->Pos);
    auto* site = dynamic_cast<TWinControl*>(this);
    if (rec->Docking && site) {
        auto* dock = dynamic_cast<TDragDockObject*>(rec->Source);
        switch (m.DragMessage()) {
        case dmDragEnter:
        case dmDragLeave:
        case dmDragMove: {
            bool accept = true;
            site->DockOver(dock, p.X, p.Y, static_cast<TDragState>(m.DragMessage()), accept);
            Message.Result = accept;
            break;
        }
        case dmDragDrop: site->DockDrop(dock, p.X, p.Y); break;
        default: break;
        }
        return;
    }
    TObject* source = rec->Source->EventSource();
    switch (m.DragMessage()) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
        bool accept = true;
        DragOver(source, p.X, p.Y, static_cast<TDragState>(m.DragMessage()), accept);
        Message.Result = accept;
        break;
    }
    case dmDragDrop: DragDrop(source, p.X, p.Y); break;
    default: break;
    }
}

// Docking ----------------------------------------------------------------------------------

TWinControl* TControl::GetDockSiteParent() const { return FHostDockSite; }

void TControl::SetHostDockSite(TWinControl* Value) {
    if (FHostDockSite == Value) return;
    if (FHostDockSite) EraseValue(FHostDockSite->FDockClients, this);
    FHostDockSite = Value;
    if (Value) Value->FDockClients.push_back(this);
}

bool TControl::GetFloating() const { return FHostDockSite == nullptr && FDragKind == dkDock && !FParent; }

bool TControl::ManualDock(TWinControl* NewDockSite, TControl* DropControl, TAlign ControlSide) {
    if (!NewDockSite) {
        TRect r = GetBoundsRect();
        if (FParent) {
            TPoint o = FParent->ClientToScreen(TPoint(r.Left, r.Top));
            r = Bounds(o.X, o.Y, r.Width(), r.Height());
        }
        return ManualFloat(r);
    }
    if (FHostDockSite == NewDockSite && FParent) return true;
    if (FHostDockSite && !FHostDockSite->DoUnDock(NewDockSite, this)) return false;
    TDragDockObject obj(this);
    obj.DropAlign = ControlSide;
    obj.DropOnControl = DropControl;
    TPoint origin = FParent ? FParent->ClientToScreen(TPoint(FLeft, FTop)) : TPoint(FLeft, FTop);
    obj.DockRect = Bounds(origin.X, origin.Y, FWidth, FHeight);
    obj.DragTarget = NewDockSite;
    SetHostDockSite(NewDockSite);
    TPoint drop = NewDockSite->ScreenToClient(origin);
    NewDockSite->Perform(CM_DOCKCLIENT, reinterpret_cast<WPARAM>(&obj), PointToLParam(drop));
    DoEndDock(NewDockSite, drop.X, drop.Y);
    return true;
}

bool TControl::ManualFloat(const TRect& ScreenPos) {
    if (FHostDockSite) {
        if (!FHostDockSite->DoUnDock(nullptr, this)) return false;
        SetHostDockSite(nullptr);
    }
    SetParent(nullptr);
    SetBounds(ScreenPos.Left, ScreenPos.Top, ScreenPos.Width(), ScreenPos.Height());
    DoEndDock(nullptr, ScreenPos.Left, ScreenPos.Top);
    return true;
}

// Published properties ------------------------------------------------------------------

T_PUBLISHED(TControl) {
    P.Unit(L"Controls");
    P.Prop(L"Left", &C::GetLeft, &C::SetLeft);
    P.Prop(L"Top", &C::GetTop, &C::SetTop);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight);
    P.Prop(L"Align", &C::GetAlign, &C::SetAlign).Default(alNone);
    P.Prop(L"AlignWithMargins", &C::GetAlignWithMargins, &C::SetAlignWithMargins).Default(false);
    P.Prop(L"Margins", &C::GetMargins, &C::SetMargins);
    P.Prop(L"CustomHint", &C::GetCustomHint, &C::SetCustomHint).Stored(&C::IsCustomHintStored);
    P.Prop(L"ParentCustomHint", &C::GetParentCustomHint, &C::SetParentCustomHint).Default(true);
    P.Prop(L"Anchors", &C::GetAnchors, &C::SetAnchors).Default(TAnchors{akLeft, akTop});
    P.Prop(L"AutoSize", &C::GetAutoSize, &C::SetAutoSize).Default(false);
    P.Prop(L"BiDiMode", &C::GetBiDiMode, &C::SetBiDiMode).Stored(&C::IsBiDiModeStored);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"Text", &C::GetText, &C::SetText).Stored(false);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Stored(&C::IsColorStored);
    P.Prop(L"Constraints", &C::GetConstraints, &C::SetConstraints);
    P.Prop(L"Cursor", &C::GetCursor, &C::SetCursor).Type(TypeInfoTCursor()).Default(crDefault);
    P.Prop(L"DragCursor", &C::GetDragCursor, &C::SetDragCursor).Type(TypeInfoTCursor()).Default(crDrag);
    P.Prop(L"DragKind", &C::GetDragKind, &C::SetDragKind).Default(dkDrag);
    P.Prop(L"DragMode", &C::GetDragMode, &C::SetDragMode).Default(dmManual);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Prop(L"Font", &C::GetFont, &C::SetFont).Stored(&C::IsFontStored);
    P.Prop(L"HelpContext", &C::GetHelpContext, &C::SetHelpContext).Default(0);
    P.Prop(L"Hint", &C::GetHint, &C::SetHint);
    P.Prop(L"ParentBiDiMode", &C::GetParentBiDiMode, &C::SetParentBiDiMode).Default(true);
    P.Prop(L"ParentColor", &C::GetParentColor, &C::SetParentColor).Default(true);
    P.Prop(L"ParentFont", &C::GetParentFont, &C::SetParentFont).Default(true);
    P.Prop(L"ParentShowHint", &C::GetParentShowHint, &C::SetParentShowHint).Default(true);
    P.Prop(L"ShowHint", &C::GetShowHint, &C::SetShowHint).Stored(&C::IsShowHintStored);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(true);
    P.Prop(L"Action", &C::GetAction, &C::SetAction);
    P.Prop(L"PopupMenu", &C::GetPopupMenu, &C::SetPopupMenu);
    P.Prop(L"OnCanResize", &C::OnCanResize);
    P.Prop(L"OnClick", &C::OnClick);
    P.Prop(L"OnConstrainedResize", &C::OnConstrainedResize);
    P.Prop(L"OnContextPopup", &C::OnContextPopup);
    P.Prop(L"OnDblClick", &C::OnDblClick);
    P.Prop(L"OnDragDrop", &C::OnDragDrop);
    P.Prop(L"OnDragOver", &C::OnDragOver);
    P.Prop(L"OnEndDock", &C::OnEndDock).Type(TypeInfoTEndDragEvent());
    P.Prop(L"OnEndDrag", &C::OnEndDrag).Type(TypeInfoTEndDragEvent());
    P.Prop(L"OnMouseDown", &C::OnMouseDown);
    P.Prop(L"OnMouseMove", &C::OnMouseMove);
    P.Prop(L"OnMouseUp", &C::OnMouseUp);
    P.Prop(L"OnMouseWheel", &C::OnMouseWheel);
    P.Prop(L"OnMouseWheelDown", &C::OnMouseWheelDown);
    P.Prop(L"OnMouseWheelUp", &C::OnMouseWheelUp);
    P.Prop(L"OnResize", &C::OnResize);
    P.Prop(L"OnStartDock", &C::OnStartDock);
    P.Prop(L"OnStartDrag", &C::OnStartDrag);
}

// ---------------------------------------------------------------------------
// TWinControl

namespace {
// The control whose window CreateWnd is making (for WM_MEASUREITEM during
// the creation, when the child's ID is not set yet).
thread_local TWinControl* controlBeingCreated = nullptr;

[[noreturn]] void RaiseLastWin32Error() {
    DWORD e = GetLastError();
    throw EOSError(e ? SysErrorMessage(e) : String(L"A call to an OS function failed"));
}
}  // namespace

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
        delete c;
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
    auto* control = static_cast<TWinControl*>(GetWindowObject(Wnd));
    if (!control) {
        control = creationControl;
        if (!control) return DefWindowProcW(Wnd, Msg, WParam, LParam);
        creationControl = nullptr;
        control->FHandle = Wnd;
        SetWindowObject(Wnd, control);
    }
    TMessage m{Msg, WParam, LParam, 0};
    control->MainWndProc(m);
    return m.Result;
}

// Every message from Windows: an exception must not cross the window
// manager, so it is shown here and the loop goes on.
void TWinControl::MainWndProc(TMessage& Message) {
    try {
        if (WindowProc)
            WindowProc(Message);
        else
            WndProc(Message);
    } catch (...) {
        if (Application)
            Application->HandleException(this);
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
    Params.WindowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Params.WindowClass.hbrBackground = nullptr;
    Params.WindowClass.hInstance = ModuleInstance();
    Params.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName) {
    if (!ControlClassName) return;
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
    if (FParent) FParent->HandleNeeded();
    TCreateParams params;
    CreateParams(params);
    if (!params.WndParent && (params.Style & WS_CHILD)) params.WndParent = ParkingWindow();
    FDefWndProc = params.WindowClass.lpfnWndProc ? params.WindowClass.lpfnWndProc : DefWindowProcW;
    WNDCLASSW existing{};
    bool registered = GetClassInfoW(params.WindowClass.hInstance, params.WinClassName.c_str(), &existing) != 0;
    if (registered && existing.lpfnWndProc == &TWinControl::StdWndProc && existing.style != params.WindowClass.style) {
        // Another class (one without class information of its own) made
        // this name with other class styles: this one gets a name of its
        // own, so neither's styles leak into the other's windows.
        params.WinClassName += L"." + IntToHex(params.WindowClass.style, 1);
        registered = GetClassInfoW(params.WindowClass.hInstance, params.WinClassName.c_str(), &existing) != 0;
    }
    if (!registered || existing.lpfnWndProc != &TWinControl::StdWndProc) {
        if (registered) UnregisterClassW(params.WinClassName.c_str(), params.WindowClass.hInstance);
        params.WindowClass.lpfnWndProc = &TWinControl::StdWndProc;
        params.WindowClass.lpszClassName = params.WinClassName.c_str();
        if (!RegisterClassW(&params.WindowClass)) RaiseLastWin32Error();
    }
    TWinControl* savedCreation = creationControl;
    TWinControl* savedBeing = controlBeingCreated;
    creationControl = this;
    controlBeingCreated = this;
    {
        // A window that was made took its control at its first message.
        bool made = false;
        TScopeExit restore([&] {
            if (!made || creationControl == this) creationControl = savedCreation;
            controlBeingCreated = savedBeing;
        });
        CreateWindowHandle(params);
        made = true;
    }
    if (!FHandle) RaiseLastWin32Error();
    if ((GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD) && GetWindowLongPtrW(FHandle, GWLP_ID) == 0)
        SetWindowLongPtrW(FHandle, GWLP_ID, reinterpret_cast<LONG_PTR>(FHandle));
    FText.clear();
    UpdateBounds();
    Perform(WM_SETFONT, reinterpret_cast<WPARAM>(FFont->GetHandle()), 1);
    if (FAutoSize) AdjustSize();
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    HWND h = CreateWindowExW(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style,
                             Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent, nullptr,
                             Params.WindowClass.hInstance, Params.Param);
    if (h) FHandle = h;
}

void TWinControl::CreateHandle() {
    if (FHandle) return;
    CreateWnd();
    if (FParent && (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD))
        SetWindowPos(FHandle, PrecedingWindow(this), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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
    if (FParent) FParent->HandleNeeded();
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
    {
        TScopeExit cleanup([&] { ControlState.Exclude(csRecreating); });
        DestroyHandle();
        UpdateControlState();
    }
    if (wasFocused && FHandle) ::SetFocus(FHandle);
}

void TWinControl::WMNCDestroy(TMessage& Message) {
    DefaultHandler(Message);
    RemoveWindowObject(FHandle);
    if (trackedWindow == FHandle) trackedWindow = nullptr;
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
    if (show) {
        if (!FHandle) CreateHandle();
        for (TWinControl* c : std::vector<TWinControl*>(FWinControls)) c->UpdateShowingTo(true);
    }
    if (FHandle && FShowing != show) {
        FShowing = show;
        TScopeExit failed([&] { FShowing = !show; });
        Perform(CM_SHOWINGCHANGED, show, 0);
        failed.Release();
    }
    if (!show)
        for (TWinControl* c : std::vector<TWinControl*>(FWinControls))
            if (c->FShowing) c->UpdateShowingTo(false);
}

void TWinControl::CMShowingChanged(TMessage&) {
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                     (FShowing ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChangedWin(TMessage&) {
    if (!FVisible && FParent) RemoveFocus(false);
    UpdateControlState();
}

void TWinControl::CMEnabledChangedWin(TMessage&) {
    if (!GetEnabled() && FParent) RemoveFocus(false);
    if (FHandle) EnableWindow(FHandle, GetEnabled());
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
    if (FHandle && !IsIconic(FHandle)) {
        SetWindowPos(FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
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
        }
    }
    UpdateAnchorRules();
    RequestAlign();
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
    DefaultHandler(Message);
    if (FHandle && !IsIconic(FHandle)) Realign();
    if (!ComponentState().Contains(csLoading)) Resize();
}

TRect TWinControl::GetClientRect() {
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
        SetWindowPos(FHandle, nullptr, 0, 0, FWidth, FHeight, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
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
        TScopeExit cleanup([&] {
            ControlState.Exclude(csAlignmentNeeded);
            EnableAlign();
        });
        TRect r = AlignClientRect();
        AlignControls(AControl, r);
    }
}

void TWinControl::AdjustClientRect(TRect& Rect) { Rect = FPadding->Deflate(Rect); }

TRect TWinControl::AlignClientRect() {
    if (FHandle) return GetClientRect();
    // The window's frame as its creation parameters will make it.
    TCreateParams params;
    CreateParams(params);
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, params.Style, FALSE, params.ExStyle);
    int frameWidth = static_cast<int>(frame.right - frame.left);
    int frameHeight = static_cast<int>(frame.bottom - frame.top);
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
                        TScopeExit cleanup([&] { c->FAnchorMove = false; });
                        c->SetBounds(l, t, w, h);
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
                TScopeExit cleanup([&] { c->FAnchorMove = false; });
                c->SetBounds(l + ml, t + mt, iw, ih);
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
            std::vector<TControl*> list;
            if (AControl && AControl->FParent == this && AControl->FAlign == a && (a == alNone || AControl->FVisible))
                list.push_back(AControl);
            // Candidates in creation order, so that equal positions keep it.
            std::vector<TControl*> candidates;
            for (int i = 0; i < GetControlCount(); ++i) {
                TControl* c = GetControl(i);
                if (c == AControl || c->FAlign != a) continue;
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
            for (TControl* c : list) doPosition(c, a);
        };
        doAlign(alTop);
        doAlign(alBottom);
        doAlign(alLeft);
        doAlign(alRight);
        doAlign(alClient);
        doAlign(alCustom);
        doAlign(alNone);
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
        EraseValue(FTabList, w);
        EraseValue(FWinControls, w);
    } else {
        EraseValue(FControls, AControl);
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
            SetWindowPos(w->FHandle, PrecedingWindow(w), w->FLeft, w->FTop, 0, 0,
                         SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    if (!AControl->ControlState.Contains(csReadingState)) {
        AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
        if (w) {
            w->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
            w->UpdateControlState();
        } else if (FHandle) {
            AControl->Invalidate();
        }
        if (!AControl->ComponentState().Contains(csLoading)) PlaceAfterAligned(AControl);
        AlignControl(AControl);
    }
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), TRUE);
}

void TWinControl::RemoveControl(TControl* AControl) {
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), FALSE);
    auto* w = dynamic_cast<TWinControl*>(AControl);
    if (w) {
        w->RemoveFocus(true);
        if (w->FHandle && !w->FReparenting) w->ParkWindow();
    } else if (FHandle) {
        AControl->InvalidateControl(AControl->FVisible, false);
    }
    if (captureControl == AControl) {
        captureControl = nullptr;
        if (FHandle && GetCapture() == FHandle) ReleaseCapture();
    }
    Perform(CM_CONTROLLISTCHANGING, reinterpret_cast<WPARAM>(AControl), FALSE);
    Remove(AControl);
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), FALSE);
    if (w && w->FShowing && !w->FReparenting) w->UpdateShowing();
    Realign();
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
        if (std::find(FControls.begin(), FControls.end(), c) == FControls.end() &&
            std::find(FWinControls.begin(), FWinControls.end(), c) == FWinControls.end())
            continue;  // gone meanwhile
        c->WindowProc(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT Msg) {
    TMessage m{Msg, 0, 0, 0};
    Broadcast(m);
}

void TWinControl::SetZOrder(bool TopMost) {
    if (FParent) {
        int n = TopMost ? static_cast<int>(FParent->FWinControls.size()) - 1 : 0;
        SetZOrderPosition(n + static_cast<int>(FParent->FControls.size()));
    } else if (FHandle) {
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
    if (FHandle && (GetWindowLongPtrW(FHandle, GWL_STYLE) & WS_CHILD)) {
        HWND after = HWND_TOP;
        for (int i = Position + 1; i < count; ++i)
            if (list[static_cast<size_t>(i)]->FHandle) {
                after = list[static_cast<size_t>(i)]->FHandle;
                break;
            }
        SetWindowPos(FHandle, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Focus and tab order ----------------------------------------------------------------------

bool TWinControl::CanFocus() {
    TCustomForm* f = GetParentForm(this);
    if (!f) return false;
    for (TControl* c = this; c && c != f; c = c->FParent)
        if (!(c->FVisible && c->GetEnabled())) return false;
    return true;
}

void TWinControl::SetFocus() {
    if (TCustomForm* f = GetParentForm(this))
        f->FocusControl(this);
    else if (FParentWindow)
        ::SetFocus(GetHandle());
    else
        ValidParentForm(this);
}

bool TWinControl::Focused() { return FHandle && GetFocus() == FHandle; }

void TWinControl::ShowControl(TControl*) {
    if (FParent) FParent->ShowControl(this);
}

void TWinControl::RemoveFocus(bool Removing) {
    if (TCustomForm* f = GetParentForm(this)) f->DefocusControl(this, Removing);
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
    TCustomForm* f = GetParentForm(this);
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
    TCustomForm* f = GetParentForm(this);
    if (f && f != this && f->GetKeyPreview() && static_cast<TWinControl*>(f)->DoKeyMessage(Message)) return true;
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

bool TWinControl::IsMenuKey(TMessage& Message) {
    if (PopupMenuHooks.IsShortCut)
        for (TControl* c = this; c; c = c->FParent)
            if (c->FPopupMenu && PopupMenuHooks.IsShortCut(c->FPopupMenu, Message)) return true;
    if (TCustomForm* f = GetParentForm(this))
        if (f->IsShortCut(Message)) return true;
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
        TCustomForm* f = GetParentForm(this);
        if (f && f->Perform(CM_DIALOGKEY, Message.WParam, Message.LParam) != 0) return;
    }
    Message.Result = 0;
}

void TWinControl::CNChar(TMessage& Message) {
    Message.Result = 1;
    if ((Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS) == 0) {
        TCustomForm* f = GetParentForm(this);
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
        if (TCustomForm* f = GetParentForm(this)) Message.Result = f->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam);
}

void TWinControl::WMKeyMessage(TMessage& Message) {
    if (!DoKeyMessage(Message)) DefaultHandler(Message);
}

// Reflection of parent notifications ----------------------------------------------------------

namespace {
bool DoControlMsg(HWND Child, TMessage& Message) {
    TWinControl* c = FindControl(Child);
    if (!c) return false;
    Message.Result = c->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    return true;
}
}  // namespace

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
        if (!c && controlBeingCreated && controlBeingCreated->FParent == this) c = controlBeingCreated;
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
        {
            TScopeExit cleanup([&] {
                RestoreDC(DC, save);
                c->ControlState.Exclude(csPaintCopy);
            });
            c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        }
    }
}

void TWinControl::PaintHandler(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    PAINTSTRUCT ps{};
    bool own = dc == nullptr;
    if (own) dc = BeginPaint(FHandle, &ps);
    const HWND wnd = FHandle;
    TScopeExit endPaint([&] {
        if (own) EndPaint(wnd, &ps);
    });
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
    HDC wdc = BeginPaint(FHandle, &ps);
    RECT cr{};
    ::GetClientRect(FHandle, &cr);
    HDC mem = CreateCompatibleDC(wdc);
    HBITMAP bmp = CreateCompatibleBitmap(wdc, std::max<LONG>(1, cr.right), std::max<LONG>(1, cr.bottom));
    HGDIOBJ old = SelectObject(mem, bmp);
    TScopeExit cleanup([&] {
        SelectObject(mem, old);
        DeleteObject(bmp);
        DeleteDC(mem);
        EndPaint(FHandle, &ps);
    });
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mem), reinterpret_cast<LPARAM>(mem));
    // Through the whole message path, so a control's own WM_PAINT
    // handling paints the buffer as it paints a given context.
    Perform(WM_PAINT, reinterpret_cast<WPARAM>(mem), 0);
    BitBlt(wdc, 0, 0, cr.right, cr.bottom, mem, 0, 0, SRCCOPY);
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
    FParent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), reinterpret_cast<LPARAM>(DC));
    FParent->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT);
    RestoreDC(DC, save);
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (ControlStyle.Contains(csParentBackground) && FParent) {
        DrawParentBackground(dc);
    } else if (!FDoubleBuffered || Message.WParam == static_cast<WPARAM>(Message.LParam)) {
        RECT r{0, 0, FWidth, FHeight};
        if (FHandle) ::GetClientRect(FHandle, &r);
        FillRect(dc, &r, FBrush->GetHandle());
    }
    Message.Result = 1;
}

void TWinControl::WMPrintClient(TMessage& Message) {
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    if (Message.LParam & PRF_ERASEBKGND) Perform(WM_ERASEBKGND, Message.WParam, Message.WParam);
    if (Message.LParam & PRF_CLIENT) {
        TControlStateScope printing(ControlState, csPrintClient);
        Perform(WM_PAINT, Message.WParam, 0);
    }
    if (Message.LParam & PRF_CHILDREN)
        for (TWinControl* w : std::vector<TWinControl*>(FWinControls))
            if (w->FVisible) w->PaintTo(dc, w->FLeft, w->FTop);
    Message.Result = 0;
}

// A windowed control is painted into a bitmap of its own, whose device
// origin is the control's: system window classes clip their painting to
// their client rectangle taken as device coordinates, so painting them
// straight into a moved origin would clip everything away.
void TWinControl::PaintTo(HDC DC, int X, int Y) {
    HWND h = GetHandle();
    int w = FWidth, hgt = FHeight;
    if (w <= 0 || hgt <= 0) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -hgt;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(DC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(DC);
    HGDIOBJ old = SelectObject(mem, bmp);
    TScopeExit freeBitmap([&] {
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bmp);
    });
    BitBlt(mem, 0, 0, w, hgt, DC, X, Y, SRCCOPY);  // what lies below shows where nothing is painted
    ControlState.Include(csPaintCopy);
    TScopeExit painted([&] { ControlState.Exclude(csPaintCopy); });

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
        HDC client = mem;
        HBITMAP cbmp = nullptr;
        HDC cdc = nullptr;
        HGDIOBJ cold = nullptr;
        TScopeExit freeClient([&] {
            if (!cdc) return;
            SelectObject(cdc, cold);
            DeleteDC(cdc);
            DeleteObject(cbmp);
        });
        if (dx != 0 || dy != 0) {
            // The client area gets a bitmap of its own too (same reason).
            bi.bmiHeader.biWidth = std::max<LONG>(1, cr.right);
            bi.bmiHeader.biHeight = -std::max<LONG>(1, cr.bottom);
            cbmp = CreateDIBSection(DC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
            cdc = CreateCompatibleDC(DC);
            cold = SelectObject(cdc, cbmp);
            BitBlt(cdc, 0, 0, cr.right, cr.bottom, mem, dx, dy, SRCCOPY);
            client = cdc;
        }
        Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(client), reinterpret_cast<LPARAM>(client));
        Perform(WM_PAINT, reinterpret_cast<WPARAM>(client), 0);
        for (TWinControl* c : std::vector<TWinControl*>(FWinControls))
            if (c->FVisible) c->PaintTo(client, c->FLeft, c->FTop);
        if (cdc) BitBlt(mem, dx, dy, cr.right, cr.bottom, cdc, 0, 0, SRCCOPY);
    }
    int save = SaveDC(mem);
    PaintNonClient(mem);
    RestoreDC(mem, save);
    GdiFlush();
    BitBlt(DC, X, Y, w, hgt, mem, 0, 0, SRCCOPY);
}

void TWinControl::Invalidate() { Perform(CM_INVALIDATE, 0, 0); }

void TWinControl::CMInvalidate(TMessage& Message) {
    if (!FHandle) return;
    if (Message.WParam == 0) {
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
        if (captureControl && captureControl->FParent == this) control = captureControl;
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
        TCursor cur = Screen ? Screen->GetCursor() : crDefault;
        if (cur == crDefault) {
            POINT p;
            GetCursorPos(&p);
            if (TControl* c = ControlAtPos(ScreenToClient(p), false)) cur = c->FCursor;
            if (cur == crDefault) cur = FCursor;
        }
        if (cur != crDefault && Screen) {
            ::SetCursor(Screen->GetCursors(cur));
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
    if (trackedWindow == FHandle) trackedWindow = nullptr;
    // The mouse left this window: unless it went to a graphic child's
    // capture, the control it is in now is whatever lies under it.
    if (GetCapture() != FHandle) UpdateMouseControl();
    DefaultHandler(Message);
}

// Docking ------------------------------------------------------------------------------------

void TWinControl::SetDockSite(bool Value) { FDockSite = Value; }

void TWinControl::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
    if (OnDockOver) OnDockOver(this, Source, X, Y, State, Accept);
}

void TWinControl::DockDrop(TDragDockObject* Source, int X, int Y) {
    if (OnDockDrop) OnDockDrop(this, Source, X, Y);
}

void TWinControl::DoAddDockClient(TControl* Client, const TRect& ARect) {
    Client->SetParent(this);
    TPoint tl = ScreenToClient(ARect.TopLeft());
    Client->SetBounds(tl.X, tl.Y, ARect.Width(), ARect.Height());
}

void TWinControl::DoRemoveDockClient(TControl*) {}

bool TWinControl::DoUnDock(TWinControl* NewTarget, TControl* Client) {
    bool allow = true;
    if (OnUnDock) OnUnDock(this, Client, NewTarget, allow);
    if (allow) allow = Perform(CM_UNDOCKCLIENT, reinterpret_cast<WPARAM>(NewTarget), reinterpret_cast<LPARAM>(Client)) == 0;
    return allow;
}

void TWinControl::CMDockClient(TMessage& Message) {
    TCMDockClient m(Message);
    Message.Result = 0;
    TDragDockObject* source = m.DockSource();
    if (!source || !source->GetControl()) return;
    DoAddDockClient(source->GetControl(), source->DockRect);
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
    TControl::Loaded();
    if (FHandle) UpdateBounds();
    Realign();
}

// The window procedure --------------------------------------------------------------------

void TWinControl::WndProc(TMessage& Message) {
    UINT msg = Message.Msg;
    switch (msg) {
    case WM_SETFOCUS:
        if (TCustomForm* f = GetParentForm(this))
            if (!f->SetFocusedControl(this)) return;
        break;
    case WM_KILLFOCUS:
        if (ControlState.Contains(csFocusing)) return;
        break;
    case WM_NCHITTEST:
        TControl::WndProc(Message);
        if (Message.Result == HTTRANSPARENT && ControlAtPos(ScreenToClient(LParamToPoint(Message.LParam)), false))
            Message.Result = HTCLIENT;
        return;
    case WM_MOUSEMOVE:
        if (FHandle) {
            TrackLeave(FHandle);
            SetMouseControl(MouseTargetOf(this, Message.LParam));
        }
        break;
    case WM_CANCELMODE:
        if (FHandle && GetCapture() == FHandle && captureControl && captureControl->FParent == this)
            captureControl->Perform(WM_CANCELMODE, 0, 0);
        break;
    }
    if (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) {
        TFreeGuard guard(this);
        if (IsControlMouseMsg(Message)) {
            // The graphic control's handler may have freed this control.
            if (!guard.Freed() && Message.Result == 0 && FHandle)
                DefWindowProcW(FHandle, msg, Message.WParam, Message.LParam);
            return;
        }
        if (guard.Freed()) return;
    } else if (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) {
        if (Dragging()) return;
    }

    switch (msg) {
    case WM_PAINT: WMPaint(Message); break;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); break;
    case WM_PRINTCLIENT: WMPrintClient(Message); break;
    case WM_WINDOWPOSCHANGING: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(Message.LParam);
        if (wp && !(wp->flags & SWP_NOSIZE) && !ComponentState().Contains(csReading) &&
            !ComponentState().Contains(csDestroying)) {
            int w = wp->cx, h = wp->cy;
            if (CheckNewSize(w, h)) {
                wp->cx = w;
                wp->cy = h;
            } else {
                wp->flags |= SWP_NOSIZE;
            }
        }
        DefaultHandler(Message);
        break;
    }
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(Message); break;
    case WM_SIZE: WMSize(Message); break;
    case WM_SETCURSOR: WMSetCursor(Message); break;
    case WM_COMMAND: WMCommandReflect(Message); break;
    case WM_NOTIFY: WMNotifyReflect(Message); break;
    case WM_DRAWITEM: WMDrawItemReflect(Message); break;
    case WM_MEASUREITEM: WMMeasureItemReflect(Message); break;
    case WM_COMPAREITEM:
        WMItemReflect(Message, Message.LParam ? reinterpret_cast<COMPAREITEMSTRUCT*>(Message.LParam)->hwndItem : nullptr);
        break;
    case WM_DELETEITEM:
        WMItemReflect(Message, Message.LParam ? reinterpret_cast<DELETEITEMSTRUCT*>(Message.LParam)->hwndItem : nullptr);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL: WMScrollReflect(Message); break;
    case WM_CHARTOITEM:
    case WM_VKEYTOITEM: WMItemReflect(Message, reinterpret_cast<HWND>(Message.LParam)); break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: WMCtlColorReflect(Message); break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR: WMKeyMessage(Message); break;
    case WM_NCCALCSIZE: WMNCCalcSize(Message); break;
    case WM_NCPAINT: WMNCPaint(Message); break;
    case WM_NCDESTROY: WMNCDestroy(Message); break;
    case WM_CONTEXTMENU: WMContextMenuWin(Message); break;
    case WM_MOUSEWHEEL:
        Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
        if (Message.Result == 0) DefaultHandler(Message);
        break;
    case WM_MOUSELEAVE: WMMouseLeave(Message); break;
    case CN_KEYDOWN: CNKeyDown(Message); break;
    case CN_CHAR: CNChar(Message); break;
    case CN_SYSKEYDOWN: CNSysKeyDown(Message); break;
    case CN_SYSCHAR: CNSysChar(Message); break;
    case CN_KEYUP: Message.Result = 0; break;
    case CM_SHOWINGCHANGED: CMShowingChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChangedWin(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChangedWin(Message); break;
    case CM_FONTCHANGED: CMFontChangedWin(Message); break;
    case CM_COLORCHANGED: CMColorChangedWin(Message); break;
    case CM_SHOWHINTCHANGED: NotifyControls(CM_PARENTSHOWHINTCHANGED); break;
    case CM_BIDIMODECHANGED: NotifyControls(CM_PARENTBIDIMODECHANGED); break;
    case CM_CTL3DCHANGED: NotifyControls(CM_PARENTCTL3DCHANGED); break;
    case CM_PARENTCTL3DCHANGED:
        if (FParentCtl3D && FParent) {
            SetCtl3D(FParent->FCtl3D);
            FParentCtl3D = true;
        }
        break;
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
    case CM_CHILDKEY:
        if (FParent) FParent->WindowProc(Message);
        break;
    case CM_DRAG:
        if (static_cast<TDragMessage>(Message.WParam) == dmFindTarget) {
            auto* rec = reinterpret_cast<TDragRec*>(Message.LParam);
            TControl* c = ControlAtPos(ScreenToClient(rec->Pos), false);
            Message.Result = reinterpret_cast<LRESULT>(c ? c : this);
        } else {
            TControl::WndProc(Message);
        }
        break;
    case CM_DOCKCLIENT: CMDockClient(Message); break;
    case CM_UNDOCKCLIENT: CMUnDockClient(Message); break;
    case CM_FLOAT: CMFloat(Message); break;
    default: TControl::WndProc(Message);
    }
}

// ---------------------------------------------------------------------------
// TCustomControl

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    FCanvas = new TControlCanvas();
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() { delete FCanvas; }

void TCustomControl::WndProc(TMessage& Message) {
    if (Message.Msg == WM_PAINT) {
        TControlStateScope painting(ControlState, csCustomPaint);
        TWinControl::WndProc(Message);
        return;
    }
    TWinControl::WndProc(Message);
}

void TCustomControl::PaintWindow(HDC DC) {
    FCanvas->SetHandle(DC);
    {
        TScopeExit cleanup([&] { FCanvas->SetHandle(nullptr); });
        FCanvas->UpdateTextFlags();
        Paint();
    }
}

void TCustomControl::Paint() {}

// ---------------------------------------------------------------------------
// TGraphicControl

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    FCanvas = new TControlCanvas();
    FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() { delete FCanvas; }

void TGraphicControl::WndProc(TMessage& Message) {
    if (Message.Msg == WM_PAINT) {
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        if (dc && !ComponentState().Contains(csDestroying)) {
            FCanvas->SetHandle(dc);
            {
                TScopeExit cleanup([&] { FCanvas->SetHandle(nullptr); });
                Paint();
            }
        }
        return;
    }
    TControl::WndProc(Message);
}

void TGraphicControl::Paint() {}

// ---------------------------------------------------------------------------
// THintWindow

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    FVisible = false;
    FColor = clInfoBk;
    FParentColor = false;
    FBrush->SetColor(clInfoBk);
    if (Screen) FCanvas->SetFont(Screen->GetHintFont());
    FCanvas->GetBrush()->SetStyle(bsClear);
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.WndParent = nullptr;
    Params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

void THintWindow::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCHITTEST: Message.Result = HTTRANSPARENT; return;
    case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
    }
    TCustomControl::WndProc(Message);
}

void THintWindow::Paint() {
    RECT r = GetClientRect();
    r.left += 2;
    r.top += 2;
    if (Screen) FCanvas->GetFont()->SetColor(Screen->GetHintFont()->GetColor());
    FCanvas->GetBrush()->SetStyle(bsClear);
    String text = GetText();
    DrawTextW(FCanvas->GetHandle(), text.c_str(), -1, &r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

TRect THintWindow::CalcHintRect(int MaxWidth, const String& AHint, void*) {
    RECT r{0, 0, MaxWidth, 0};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, FCanvas->GetFont()->GetHandle());
    DrawTextW(dc, AHint.c_str(), -1, &r, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    r.right += 6;
    r.bottom += 2;
    return r;
}

void THintWindow::ActivateHint(const TRect& Rect, const String& AHint) {
    TRect r = Rect;
    SetText(AHint);
    r.Bottom += 4;
    UpdateBoundsRect(r);
    int dw = GetSystemMetrics(SM_CXVIRTUALSCREEN), dh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    int dl = GetSystemMetrics(SM_XVIRTUALSCREEN), dt = GetSystemMetrics(SM_YVIRTUALSCREEN);
    if (r.Top + FHeight > dt + dh) r.Top = dt + dh - FHeight;
    if (r.Left + FWidth > dl + dw) r.Left = dl + dw - FWidth;
    if (r.Left < dl) r.Left = dl;
    if (r.Top < dt) r.Top = dt;
    FLeft = r.Left;
    FTop = r.Top;
    SetWindowPos(GetHandle(), HWND_TOPMOST, r.Left, r.Top, FWidth, FHeight, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::ActivateHintData(const TRect& Rect, const String& AHint, void*) { ActivateHint(Rect, AHint); }

bool THintWindow::IsHintMsg(const MSG& Msg) {
    return (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST) ||
           (Msg.message == CM_ACTIVATE || Msg.message == CM_DEACTIVATE) || Msg.message == CM_APPKEYDOWN ||
           Msg.message == CM_APPSYSCOMMAND || Msg.message == WM_COMMAND ||
           (Msg.message > WM_MOUSEMOVE && Msg.message <= WM_MOUSELAST) || Msg.message == WM_NCMOUSEMOVE;
}

void THintWindow::ReleaseHandle() { DestroyHandle(); }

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
    P.Prop(L"OnEnter", &C::OnEnter);
    P.Prop(L"OnExit", &C::OnExit);
    P.Prop(L"OnKeyDown", &C::OnKeyDown);
    P.Prop(L"OnKeyPress", &C::OnKeyPress);
    P.Prop(L"OnKeyUp", &C::OnKeyUp);
    P.Prop(L"OnUnDock", &C::OnUnDock);
}
