// The Controls unit's routines: type records, shift states, hint texts, the window-to-control
// lookups, mouse capture and the mouse.
#include "ControlsInternal.h"

using namespace controlsinternal;

namespace controlsinternal {
TControlsShared& Shared() {
    static TControlsShared shared;
    return shared;
}

HWND ParkingWindow() {
    static const HWND wnd = AllocateHWnd(TWndMethod());
    return wnd;
}
}  // namespace controlsinternal

namespace {
constinit TMouse theMouse;
}  // namespace
constinit TMouse* Mouse = &theMouse;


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

void NotifyGroupButtonPressed(TControl* Button, int32_t GroupIndex) {
    if (!Button || GroupIndex == 0 || !Button->GetParent()) return;
    TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(GroupIndex), reinterpret_cast<LPARAM>(Button), 0};
    Button->GetParent()->Broadcast(m);
}

TControl* PressedGroupButton(const TMessage& Message, int32_t GroupIndex, const TControl* Self) {
    if (Message.Msg != CM_BUTTONPRESSED || GroupIndex == 0) return nullptr;
    if (Message.WParam != static_cast<WPARAM>(GroupIndex)) return nullptr;
    auto* sender = reinterpret_cast<TControl*>(Message.LParam);
    return sender == Self ? nullptr : sender;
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
    if (result && Shared().FCaptureControl && Shared().FCaptureControl->GetParent() == result) result = Shared().FCaptureControl;
    return result;
}

void SetCaptureControl(TControl* Control) {
    ReleaseCapture();
    Shared().FCaptureControl = nullptr;
    if (!Control) return;
    auto* w = dynamic_cast<TWinControl*>(Control);
    if (!w) {
        if (!Control->GetParent()) return;
        Shared().FCaptureControl = Control;
        w = Control->GetParent();
    }
    SetCapture(w->GetHandle());
}

TControl* GetMouseControl() { return Shared().FMouseControl; }

void UpdateMouseControl() {
    POINT p;
    if (!GetCursorPos(&p)) return;
    SetMouseControl(FindDragTarget(p, true));
}

// Forms are the controls that answer IParentForm; GetParentForm (Forms.h)
// finds the same one.
TWinControl* controlsinternal::ParentFormControl(TControl* Control) {
    TWinControl* found = nullptr;
    for (TControl* c = Control; c; c = c->GetParent())
        if (dynamic_cast<IParentForm*>(c)) found = dynamic_cast<TWinControl*>(c);
    return found;
}

// The application and the screen as controls see them (InitializeApplication
// registers them as it makes them).
namespace {
IHintHost* GHintHost = nullptr;
IScreenResources* GScreenResources = nullptr;
}  // namespace

IHintHost* HintHost() { return GHintHost; }
void SetHintHost(IHintHost* Value) { GHintHost = Value; }
IScreenResources* ScreenResources() { return GScreenResources; }
void SetScreenResources(IScreenResources* Value) { GScreenResources = Value; }

void ParentRequired(TControl* Control) {
    throw EInvalidOperation(L"Control '" + Control->GetName() + L"' has no parent window");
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

TDragObject* GetDragObject() { return DragManager::Object; }

bool IsDragObject(TObject* Sender) { return dynamic_cast<TDragObject*>(Sender) != nullptr; }

void CancelDrag() {
    if (DragManager::Object) DragManager::Done(false);
}
