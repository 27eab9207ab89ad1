// Controls and windows: TControl (bounds, alignment, anchors, constraints,
// visibility, fonts, colours, mouse input), TWinControl (a window made on
// demand, message dispatch, child lists, alignment of children, focus and tab
// order, painting of graphic children), TCustomControl (a windowed control
// that paints on a canvas) and TGraphicControl (no window: painted on its
// parent's canvas, mouse input through the parent), the drag-and-drop and
// docking objects, the hint window, and the typed views of the messages.
//
// Messages. Every message a control gets, from a window or from Perform,
// goes through WindowProc (replaceable; it starts as WndProc). A control
// class handles messages in its WndProc override: a switch on Message.Msg
// that calls one small handler per message and, for the rest (and wherever
// a handler wants the inherited behaviour), the base class's WndProc.
// TWinControl::WndProc does the framework's preprocessing (focus tracking,
// mouse messages routed to graphic children, the mouse enter/leave
// tracking), TControl::WndProc the rest (automatic drag, hint tracking) and
// the base handlers; what nobody handles reaches DefaultHandler, which for a
// window is the window class's own procedure.
//
// Windows map to their controls through the framework's one window-to-object
// mapping (WindowObjects.h), never through GWLP_USERDATA; whoever subclasses
// a control's window does it with a TWindowHook (WindowHooks.h). A windowed
// control's window class is registered under its class name (ClassName()),
// superclassing a system class where CreateSubClass names one.
//
// One paint path: WM_PAINT (with or without a device context in wParam),
// WM_PRINTCLIENT and PaintTo(DC, X, Y) all reach Paint of the control and
// of its graphic children (PaintControls), so any control, windowed or not,
// renders into a memory bitmap.
//
// The unit's code lies in one file per class (Control.cpp, WinControl.cpp,
// CustomControl.cpp, GraphicControl.cpp, HintWindow.cpp, CustomHint.cpp,
// ControlActionLink.cpp, DragDrop.cpp, SizeConstraints.cpp,
// ControlCanvas.cpp; the unit's routines in Controls.cpp), which share
// ControlsInternal.h.
//
// The unit stands on the actions and the menus (a control holds an action
// and a pop-up menu); the forms, the application and the screen stand on it
// and answer what it asks of them through IHintHost, IScreenResources and
// IParentForm (below), so that it includes none of their headers.
#pragma once

#include "ActnList.h"
#include "Classes.h"
#include "ControlTypes.h"
#include "Graphics.h"
#include "Margins.h"
#include "Menus.h"
#include "Messages.h"

#include <vector>

class TControl;
class TWinControl;
class TCustomForm;
class TReader;
class TDragObject;
class TDragDockObject;
class THintWindow;
class TCustomControl;
class TCustomHint;

// ---------------------------------------------------------------------------
// Enumerations and sets

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using TAlignSet = TSet<TAlign>;
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TControlStyleItem {
    csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
    csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
    csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint, csParentBackground,
    csPannable, csAlignWithMargins, csGestures, csPaintBlackOpaqueOnGlass, csOverrideStylePaint
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem {
    csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating,
    csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking, csDesignerHide, csPanning, csRecreating,
    csAligning, csGlassPaint, csPrintClient,
    // The creation parameters are asked only for the window's frame
    // (CreationClientRect): what only the window class needs may be left out.
    csMeasuringFrame,
    // A hidden child whose window hears what the system broadcasts (a
    // styler's theme window): made with its parent's window, not on its own
    // before (which would need the parking window).
    csWindowWithParent,
    // Painted by its parent's PaintTo right after the parent painted itself
    // into the same bitmap: the pixels under the control are the parent's
    // (a PaintTo starts from what lies below), so a face that shows its
    // parent may keep them instead of asking the parent to paint again.
    csParentPaintedBelow
};
using TControlState = TSet<TControlStateItem>;

// Raises one state flag for a scope (also when an exception leaves it) and
// lowers it again unless it was already raised: nested paints keep it. With
// a guard, the flag is left alone when the control went inside the scope (a
// paint handler may free its control).
class TControlStateScope {
public:
    TControlStateScope(TControlState& State, TControlStateItem Item, const TFreeGuard* Guard = nullptr)
        : FState(State), FItem(Item), FHad(State.Contains(Item)), FGuard(Guard) {
        FState.Include(FItem);
    }
    ~TControlStateScope() {
        if (!FHad && !(FGuard && FGuard->Freed())) FState.Exclude(FItem);
    }
    TControlStateScope(const TControlStateScope&) = delete;
    TControlStateScope& operator=(const TControlStateScope&) = delete;

private:
    TControlState& FState;
    TControlStateItem FItem;
    bool FHad;
    const TFreeGuard* FGuard;
};

enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
enum TDragKind { dkDrag, dkDock };
enum TDragMessage { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };
// The border styles of forms; bsNone and bsSingle are the TBorderStyle of
// controls (a subrange, as in the platform).
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

T_ENUM_INFO(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom);
T_SET_INFO(TAlignSet, TAlign)
T_ENUM_INFO(TAnchorKind, akLeft, akTop, akRight, akBottom);
T_SET_INFO(TAnchors, TAnchorKind)
T_ENUM_INFO(TMouseButton, mbLeft, mbRight, mbMiddle);
T_ENUM_INFO(TControlStyleItem, csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
            csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible,
            csReplicatable, csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents,
            csNeedsBorderPaint, csParentBackground, csPannable, csAlignWithMargins, csGestures,
            csPaintBlackOpaqueOnGlass, csOverrideStylePaint);
T_SET_INFO(TControlStyle, TControlStyleItem)
T_ENUM_INFO(TControlStateItem, csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded,
            csFocusing, csCreating, csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking,
            csDesignerHide, csPanning, csRecreating, csAligning, csGlassPaint, csPrintClient);
T_SET_INFO(TControlState, TControlStateItem)
T_ENUM_INFO(TDragMode, dmManual, dmAutomatic);
T_ENUM_INFO(TDragState, dsDragEnter, dsDragLeave, dsDragMove);
T_ENUM_INFO(TDragKind, dkDrag, dkDock);
T_ENUM_INFO(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin);
// The record of TBorderStyle (bsNone..bsSingle), for the properties of
// controls that publish one.
PTypeInfo TypeInfoTBorderStyle();

// Cursors: the standard ones are negative; programs add their own at
// positive indices (Screen's Cursors).
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crSize = -22;
// The record of TCursor, with the cursor names (crHandPoint ...) as its
// integer identifiers.
PTypeInfo TypeInfoTCursor();
bool CursorToIdent(int32_t Cursor, String& Ident);
bool IdentToCursor(const String& Ident, int32_t& Cursor);

using TCaption = String;
using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = IDOK;
constexpr TModalResult mrCancel = IDCANCEL;
constexpr TModalResult mrAbort = IDABORT;
constexpr TModalResult mrRetry = IDRETRY;
constexpr TModalResult mrIgnore = IDIGNORE;
constexpr TModalResult mrYes = IDYES;
constexpr TModalResult mrNo = IDNO;
constexpr TModalResult mrClose = IDCLOSE;
constexpr TModalResult mrHelp = IDHELP;
constexpr TModalResult mrTryAgain = IDTRYAGAIN;
constexpr TModalResult mrContinue = IDCONTINUE;
// The "to all" answers follow the system's own button ids; form descriptions
// store these numbers (a customizer's Reset button closes with 13).
constexpr TModalResult mrAll = mrContinue + 1;
constexpr TModalResult mrNoToAll = mrAll + 1;
constexpr TModalResult mrYesToAll = mrNoToAll + 1;
static_assert(mrNoToAll == 13);

// ---------------------------------------------------------------------------
// Events

using TMouseEvent = Delegate<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = Delegate<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = Delegate<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = Delegate<void(TObject* Sender, wchar_t& Key)>;
using TMouseWheelEvent =
    Delegate<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = Delegate<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TDragOverEvent =
    Delegate<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
// TDragDropEvent (Sender, Source, X, Y) and TEndDragEvent (Sender, Target,
// X, Y) are one C++ type; OnEndDrag names its own record.
using TDragDropEvent = Delegate<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = TDragDropEvent;
using TStartDragEvent = Delegate<void(TObject* Sender, TDragObject*& DragObject)>;
using TStartDockEvent = Delegate<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TDockDropEvent = Delegate<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
using TDockOverEvent =
    Delegate<void(TObject* Sender, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TUnDockEvent = Delegate<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;
using TGetSiteInfoEvent = Delegate<void(TObject* Sender, TControl* DockClient, TRect& InfluenceRect, TPoint MousePos,
                                        bool& CanDock)>;
using TCanResizeEvent = Delegate<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TConstrainedResizeEvent =
    Delegate<void(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;
using TContextPopupEvent = Delegate<void(TObject* Sender, TPoint MousePos, bool& Handled)>;

T_EVENT_INFO(TMouseEvent, L"Sender: TObject; Button: TMouseButton; Shift: TShiftState; X, Y: Integer")
T_EVENT_INFO(TMouseMoveEvent, L"Sender: TObject; Shift: TShiftState; X, Y: Integer")
T_EVENT_INFO(TKeyEvent, L"Sender: TObject; var Key: Word; Shift: TShiftState")
T_EVENT_INFO(TKeyPressEvent, L"Sender: TObject; var Key: Char")
T_EVENT_INFO(TMouseWheelEvent,
             L"Sender: TObject; Shift: TShiftState; WheelDelta: Integer; MousePos: TPoint; var Handled: Boolean")
T_EVENT_INFO(TMouseWheelUpDownEvent, L"Sender: TObject; Shift: TShiftState; MousePos: TPoint; var Handled: Boolean")
T_EVENT_INFO(TDragOverEvent,
             L"Sender, Source: TObject; X, Y: Integer; State: TDragState; var Accept: Boolean")
T_EVENT_INFO(TDragDropEvent, L"Sender, Source: TObject; X, Y: Integer")
T_EVENT_INFO(TStartDragEvent, L"Sender: TObject; var DragObject: TDragObject")
T_EVENT_INFO(TStartDockEvent, L"Sender: TObject; var DragObject: TDragDockObject")
T_EVENT_INFO(TDockDropEvent, L"Sender: TObject; Source: TDragDockObject; X, Y: Integer")
T_EVENT_INFO(TDockOverEvent,
             L"Sender: TObject; Source: TDragDockObject; X, Y: Integer; State: TDragState; var Accept: Boolean")
T_EVENT_INFO(TUnDockEvent, L"Sender: TObject; Client: TControl; NewTarget: TWinControl; var Allow: Boolean")
T_EVENT_INFO(TGetSiteInfoEvent, L"Sender: TObject; DockClient: TControl; var InfluenceRect: TRect; "
                                L"MousePos: TPoint; var CanDock: Boolean")
T_EVENT_INFO(TCanResizeEvent, L"Sender: TObject; var NewWidth, NewHeight: Integer; var Resize: Boolean")
T_EVENT_INFO(TConstrainedResizeEvent,
             L"Sender: TObject; var MinWidth, MinHeight, MaxWidth, MaxHeight: Integer")
T_EVENT_INFO(TContextPopupEvent, L"Sender: TObject; MousePos: TPoint; var Handled: Boolean")
PTypeInfo TypeInfoTEndDragEvent();

// ---------------------------------------------------------------------------
// Shift states and hints

TShiftState KeysToShiftState(WPARAM Keys);          // MK_* flags of mouse messages
TShiftState KeyDataToShiftState(LPARAM KeyData);    // lParam of key messages
TShiftState KeyboardStateToShiftState();            // the keys held now
// The parts of a hint "short|long": the short part is everything before the
// first '|', the long part everything after it (the whole hint without '|').
String GetShortHint(const String& Hint);
String GetLongHint(const String& Hint);
// The system's frame metrics changed: frames measured for windows not yet
// made are measured again.
void FrameMetricsChanged();

// ---------------------------------------------------------------------------
// Hints: what CM_HINTSHOW carries (lParam points to a THintInfo) and what
// the application's OnShowHint may change before the hint window shows.

struct THintWindowClassInfo {
    TClass Class;
    THintWindow* (*Make)(TComponent* Owner);
};
using THintWindowClass = const THintWindowClassInfo*;

template <class T>
THintWindowClass HintWindowClassOf() {
    static const THintWindowClassInfo info{T::StaticClass(),
                                           [](TComponent* owner) -> THintWindow* { return Create<T>(owner); }};
    return &info;
}

struct THintInfo {
    TControl* HintControl = nullptr;
    THintWindowClass HintWindowClass = nullptr;
    TPoint HintPos;          // screen position of the hint window
    int HintMaxWidth = 0;
    TColor HintColor = clInfoBk;
    TRect CursorRect;        // in HintControl's coordinates; leaving it hides the hint
    TPoint CursorPos;        // in HintControl's coordinates
    int ReshowTimeout = 0;
    int HideTimeout = 0;
    String HintStr;
    void* HintData = nullptr;
};

// ---------------------------------------------------------------------------
// Typed views of messages: a reference to the TMessage with named fields.

struct TWMMouse {
    explicit TWMMouse(TMessage& m) : Message(m) {}
    TMessage& Message;
    UINT Keys() const { return static_cast<UINT>(Message.WParam); }
    int XPos() const { return static_cast<int16_t>(LOWORD(Message.LParam)); }
    int YPos() const { return static_cast<int16_t>(HIWORD(Message.LParam)); }
    TPoint Pos() const { return TPoint(XPos(), YPos()); }
    LRESULT& Result() { return Message.Result; }
};

struct TWMMouseWheel {
    explicit TWMMouseWheel(TMessage& m) : Message(m) {}
    TMessage& Message;
    UINT Keys() const { return LOWORD(Message.WParam); }
    int WheelDelta() const { return static_cast<int16_t>(HIWORD(Message.WParam)); }
    TPoint Pos() const { return TPoint(static_cast<int16_t>(LOWORD(Message.LParam)), static_cast<int16_t>(HIWORD(Message.LParam))); }
    LRESULT& Result() { return Message.Result; }
};

// WM_KEYDOWN, WM_CHAR and the CN_/CM_ key messages (CM_DIALOGKEY,
// CM_DIALOGCHAR, CM_CHILDKEY with the key in wParam).
struct TWMKey {
    explicit TWMKey(TMessage& m) : Message(m) {}
    TMessage& Message;
    uint16_t CharCode() const { return static_cast<uint16_t>(Message.WParam); }
    void SetCharCode(uint16_t Value) { Message.WParam = Value; }
    LPARAM KeyData() const { return Message.LParam; }
    LRESULT& Result() { return Message.Result; }
};
using TCMDialogKey = TWMKey;
using TCMDialogChar = TWMKey;
using TCMChildKey = TWMKey;
using TCMWantSpecialKey = TWMKey;

struct TCMHintShow {
    explicit TCMHintShow(TMessage& m) : Message(m) {}
    TMessage& Message;
    THintInfo* HintInfo() const { return reinterpret_cast<THintInfo*>(Message.LParam); }
    LRESULT& Result() { return Message.Result; }
};

// CM_CONTROLCHANGE and CM_CONTROLLISTCHANGE: the control in wParam, whether
// it is inserted (true) or removed in lParam.
struct TCMControlChange {
    explicit TCMControlChange(TMessage& m) : Message(m) {}
    TMessage& Message;
    TControl* Control() const { return reinterpret_cast<TControl*>(Message.WParam); }
    bool Inserting() const { return Message.LParam != 0; }
};

// CM_FOCUSCHANGED: the control that got the focus in lParam.
struct TCMFocusChanged {
    explicit TCMFocusChanged(TMessage& m) : Message(m) {}
    TMessage& Message;
    TWinControl* Sender() const { return reinterpret_cast<TWinControl*>(Message.LParam); }
};

// CM_DRAG: the drag message in wParam, a TDragRec in lParam.
struct TDragRec {
    TPoint Pos;               // screen position
    TDragObject* Source = nullptr;
    TControl* Target = nullptr;
    bool Docking = false;
};
struct TCMDrag {
    explicit TCMDrag(TMessage& m) : Message(m) {}
    TMessage& Message;
    TDragMessage DragMessage() const { return static_cast<TDragMessage>(Message.WParam); }
    TDragRec* DragRec() const { return reinterpret_cast<TDragRec*>(Message.LParam); }
    LRESULT& Result() { return Message.Result; }
};

// CM_DOCKCLIENT: a TDragDockObject in wParam, the drop point (client
// coordinates of the site, packed as in mouse messages) in lParam.
struct TCMDockClient {
    explicit TCMDockClient(TMessage& m) : Message(m) {}
    TMessage& Message;
    TDragDockObject* DockSource() const { return reinterpret_cast<TDragDockObject*>(Message.WParam); }
    TPoint MousePos() const { return TPoint(static_cast<int16_t>(LOWORD(Message.LParam)), static_cast<int16_t>(HIWORD(Message.LParam))); }
    LRESULT& Result() { return Message.Result; }
};
// CM_UNDOCKCLIENT: the new site (or null) in wParam, the control in lParam.
struct TCMUnDockClient {
    explicit TCMUnDockClient(TMessage& m) : Message(m) {}
    TMessage& Message;
    TControl* NewTarget() const { return reinterpret_cast<TControl*>(Message.WParam); }
    TControl* Client() const { return reinterpret_cast<TControl*>(Message.LParam); }
    LRESULT& Result() { return Message.Result; }
};

// CM_DOCKNOTIFICATION, sent to a docked control's host site when the control
// got one of the messages a site shows (WM_SETTEXT, CM_VISIBLECHANGED): the
// client in wParam, the client's message in a TDockNotifyRec in lParam.
struct TDockNotifyRec {
    UINT ClientMsg = 0;
    WPARAM MsgWParam = 0;
    LPARAM MsgLParam = 0;
};
struct TCMDockNotification {
    explicit TCMDockNotification(TMessage& m) : Message(m) {}
    TMessage& Message;
    TControl* Client() const { return reinterpret_cast<TControl*>(Message.WParam); }
    TDockNotifyRec* NotifyRec() const { return reinterpret_cast<TDockNotifyRec*>(Message.LParam); }
    LRESULT& Result() { return Message.Result; }
};

// A packed point for the lParam of mouse-style messages.
inline LPARAM PointToLParam(const TPoint& P) {
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(P.X)), static_cast<WORD>(static_cast<int16_t>(P.Y)));
}
inline TPoint LParamToPoint(LPARAM L) {
    return TPoint(static_cast<int16_t>(LOWORD(L)), static_cast<int16_t>(HIWORD(L)));
}

// ---------------------------------------------------------------------------
// Window creation parameters: what CreateParams fills and CreateWnd uses.

struct TCreateParams {
    String Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    void* Param = nullptr;
    WNDCLASSW WindowClass{};
    String WinClassName;
};

// ---------------------------------------------------------------------------
// Size constraints of a control (0: no limit). Changing one re-applies the
// control's bounds.

class TSizeConstraints : public TPersistent {
    T_PUBLISHED_CLASS(TSizeConstraints, TPersistent)
public:
    explicit TSizeConstraints(TControl* Control) : FControl(Control) {}
    void Assign(TPersistent* Source) override;

    int32_t GetMaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int32_t Value);
    int32_t GetMaxWidth() const { return FMaxWidth; }
    void SetMaxWidth(int32_t Value);
    int32_t GetMinHeight() const { return FMinHeight; }
    void SetMinHeight(int32_t Value);
    int32_t GetMinWidth() const { return FMinWidth; }
    void SetMinWidth(int32_t Value);
    TControl* GetControl() const { return FControl; }

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    TPersistent* GetOwner() const override;

private:
    TControl* FControl;
    int32_t FMaxHeight = 0, FMaxWidth = 0, FMinHeight = 0, FMinWidth = 0;
};

// ---------------------------------------------------------------------------
// A canvas on a control: the context of the paint in progress, or one made
// on demand outside painting (the window's DC, or the parent's DC moved to a
// graphic control's origin) and given back after the current message.

class TControlCanvas : public TCanvas {
    T_CLASS(TControlCanvas, TCanvas)
public:
    TControlCanvas() = default;
    ~TControlCanvas() override;
    TControl* GetControl() const { return FControl; }
    void SetControl(TControl* Value);
    // Gives back a context made on demand (called after every message).
    void FreeHandle();
    // The text flags for the control's reading order.
    void UpdateTextFlags();

protected:
    void CreateHandle() override;

private:
    TControl* FControl = nullptr;
    HDC FDeviceContext = nullptr;
    HWND FWindowHandle = nullptr;
};

// ---------------------------------------------------------------------------
// The mouse: capture, position, drag settings.

class TMouse {
public:
    HWND GetCapture() const { return ::GetCapture(); }
    void SetCapture(HWND Value);
    TPoint GetCursorPos() const;
    void SetCursorPos(const TPoint& Value) { ::SetCursorPos(Value.X, Value.Y); }
    // Automatic drags start at once (true) or after the threshold.
    bool DragImmediate = true;
    int DragThreshold = 5;
    bool GetMousePresent() const { return GetSystemMetrics(SM_MOUSEPRESENT) != 0; }
    bool GetWheelPresent() const { return GetSystemMetrics(SM_MOUSEWHEELPRESENT) != 0; }
    int GetWheelScrollLines() const;
};
extern TMouse* Mouse;

// ---------------------------------------------------------------------------
// Drag and drop

class TDragObject : public TObject {
    T_CLASS(TDragObject, TObject)
public:
    // The control the drag is over (null when none), its window, and the
    // positions (screen, and client of the target).
    TControl* DragTarget = nullptr;
    HWND DragHandle = nullptr;
    TPoint DragPos;
    TPoint DragTargetPos;
    bool Cancelling = false;
    bool Dropped = false;
    bool AlwaysShowDragImages = false;

    // The cursor to show for the current state.
    virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
    // Called when the drag ends: Target is null when it was not accepted.
    virtual void Finished(TObject* Target, int X, int Y, bool Accepted);
    // The object the events see as Source (a control for control drags).
    virtual TObject* EventSource() { return this; }
    virtual void EndDrag(TObject* Target, int X, int Y);
};

// A drag of a control: the events see the control as Source.
class TBaseDragControlObject : public TDragObject {
    T_CLASS(TBaseDragControlObject, TDragObject)
public:
    explicit TBaseDragControlObject(TControl* AControl) : FControl(AControl) {}
    TControl* GetControl() const { return FControl; }
    void SetControl(TControl* Value) { FControl = Value; }
    TObject* EventSource() override;
    void EndDrag(TObject* Target, int X, int Y) override;

protected:
    TControl* FControl;
};

class TDragControlObject : public TBaseDragControlObject {
    T_CLASS(TDragControlObject, TBaseDragControlObject)
public:
    using TBaseDragControlObject::TBaseDragControlObject;
    TCursor GetDragCursor(bool Accepted, int X, int Y) override;
    void Finished(TObject* Target, int X, int Y, bool Accepted) override;
};

// A drag that docks its control: where it would go and how.
class TDragDockObject : public TBaseDragControlObject {
    T_CLASS(TDragDockObject, TBaseDragControlObject)
public:
    using TBaseDragControlObject::TBaseDragControlObject;
    TAlign DropAlign = alNone;
    TControl* DropOnControl = nullptr;
    TRect DockRect;
    bool Floating = false;
    void Finished(TObject* Target, int X, int Y, bool Accepted) override;
};

// The drag in progress (null when none), and ending it.
TDragObject* GetDragObject();
bool IsDragObject(TObject* Sender);
void CancelDrag();
// The control under a screen point: the innermost windowed control found
// from the window there, or its graphic child at that point.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);

// ---------------------------------------------------------------------------
// TControl

class TControl : public TComponent, public IMenuOwner {
    T_PUBLISHED_CLASS(TControl, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // Messages.
    TWndMethod WindowProc;
    LRESULT Perform(UINT Msg, WPARAM WParam, LPARAM LParam);
    virtual void WndProc(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // Parent and bounds.
    TWinControl* GetParent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    int32_t GetLeft() const { return FLeft; }
    void SetLeft(int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    int32_t GetTop() const { return FTop; }
    void SetTop(int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    int32_t GetHeight() const { return FHeight; }
    void SetHeight(int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    TRect GetBoundsRect() const { return TRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    virtual TRect GetClientRect();
    int32_t GetClientWidth() { return GetClientRect().Right; }
    void SetClientWidth(int32_t Value);
    int32_t GetClientHeight() { return GetClientRect().Bottom; }
    void SetClientHeight(int32_t Value);
    virtual TPoint GetClientOrigin();
    TPoint ClientToScreen(const TPoint& P);
    TPoint ScreenToClient(const TPoint& P);
    TPoint ClientToParent(const TPoint& P, TWinControl* AParent = nullptr);
    TPoint ParentToClient(const TPoint& P, TWinControl* AParent = nullptr);

    TAlign GetAlign() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors GetAnchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    TSizeConstraints* GetConstraints() const { return FConstraints; }
    void SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }
    bool GetAutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value);
    // The space kept around the control when its parent aligns it; used
    // only while AlignWithMargins is on.
    TMargins* GetMargins() const { return FMargins; }
    void SetMargins(TMargins* Value) { FMargins->Assign(Value); }
    bool GetAlignWithMargins() const { return FAlignWithMargins; }
    void SetAlignWithMargins(bool Value);
    // Applies AutoSize and the constraints to the current bounds.
    virtual void AdjustSize();

    // Visibility and state.
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    // Visible, and shown by the containers it is in.
    void Show();
    void Hide() { SetVisible(false); }
    virtual bool GetEnabled() const { return FEnabled; }
    // Enabled, and so is every parent: what the control looks like (a button
    // of a disabled toolbar draws disabled although its own Enabled holds).
    bool EffectivelyEnabled() const;
    virtual void SetEnabled(bool Value);
    TControlStyle ControlStyle;
    TControlState ControlState;
    // Visible with every parent up to a window that shows.
    bool IsVisibleOnScreen() const;

    // Text.
    String GetText();
    void SetText(const String& Value);
    String GetCaption() { return GetText(); }
    void SetCaption(const String& Value) { SetText(Value); }
    int GetTextLen();

    // Appearance.
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool GetParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    bool GetParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    TCursor GetCursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    TCursor GetDragCursor() const { return FDragCursor; }
    void SetDragCursor(TCursor Value) { FDragCursor = Value; }
    TBiDiMode GetBiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value);
    bool GetParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool Value);
    bool UseRightToLeftAlignment() const;
    bool UseRightToLeftReading() const;
    bool UseRightToLeftScrollBar() const;
    bool IsRightToLeft() const;

    // Hints.
    String GetHint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool GetParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    // The component that shows this control's hints in place of the hint
    // window: its own, or (while ParentCustomHint) its parent's.
    TCustomHint* GetCustomHint() const;
    void SetCustomHint(TCustomHint* Value);
    bool GetParentCustomHint() const { return FParentCustomHint; }
    void SetParentCustomHint(bool Value) { FParentCustomHint = Value; }

    TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
    virtual void SetPopupMenu(TPopupMenu* Value);
    // The action the control shows and runs (its caption, enabled, hint,
    // visible, help context, keyword and type and OnClick follow the
    // action's).
    TBasicAction* GetAction() const;
    // The action link holds the action; the control answers for it.
    bool StillRefersTo(const TComponent* AComponent) const override;
    void SetAction(TBasicAction* Value);
    TBasicActionLink* GetActionLink() const { return FActionLink; }
    int32_t GetHelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t Value) { FHelpContext = Value; }
    const String& GetHelpKeyword() const { return FHelpKeyword; }
    void SetHelpKeyword(const String& Value) { FHelpKeyword = Value; }
    THelpType GetHelpType() const { return FHelpType; }
    void SetHelpType(THelpType Value) { FHelpType = Value; }

    // Painting.
    virtual void Invalidate();
    virtual void Repaint();
    void Refresh() { Repaint(); }
    virtual void Update();
    // Paints the control (and what it holds) at X, Y of DC.
    virtual void PaintTo(HDC DC, int X, int Y);
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }

    // Mouse.
    bool GetMouseCapture();
    void SetMouseCapture(bool Value);

    // Drag and drop.
    TDragMode GetDragMode() const { return FDragMode; }
    virtual void SetDragMode(TDragMode Value) { FDragMode = Value; }
    TDragKind GetDragKind() const { return FDragKind; }
    void SetDragKind(TDragKind Value) { FDragKind = Value; }
    // Starts a drag: at once, or once the mouse moved Threshold pixels (the
    // mouse's DragThreshold when negative).
    void BeginDrag(bool Immediate, int Threshold = -1);
    void EndDrag(bool Drop);
    bool Dragging() const;
    virtual void DragDrop(TObject* Source, int X, int Y);
    // Docking.
    TWinControl* GetHostDockSite() const { return FHostDockSite; }
    void SetHostDockSite(TWinControl* Value);
    // Docks into NewDockSite (null: the control leaves its site and floats
    // as a parentless control).
    bool ManualDock(TWinControl* NewDockSite, TControl* DropControl = nullptr, TAlign ControlSide = alNone);
    bool ManualFloat(const TRect& ScreenPos);
    bool GetFloating() const;

    // Form streaming: a control is written inside its parent and read into
    // the parent the reader is at.
    virtual bool HasParent() const { return true; }
    virtual TComponent* GetParentComponent() const;
    virtual void SetParentComponent(TComponent* Value);
    // Reads this control's properties and children (Reader->ReadData) with
    // csReadingState set, after joining the reader's parent.
    virtual void ReadState(TReader* Reader);
    void Loaded() override;

    // An action looks for a target (a hint action for a status bar, an
    // edit action for the focused edit): true when this control took it.
    // The base answers through the action's HandlesTarget and
    // ExecuteTarget (UpdateTarget).
    virtual bool ExecuteAction(TBasicAction* Action);
    virtual bool UpdateAction(TBasicAction* Action);

    // Actions of the user, for handlers and descendants.
    virtual void Click();
    virtual void DblClick();


    // Events.
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;
    TContextPopupEvent OnContextPopup;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TStartDragEvent OnStartDrag;
    TEndDragEvent OnEndDrag;
    TStartDockEvent OnStartDock;
    TEndDragEvent OnEndDock;

protected:
    friend class TWinControl;
    friend class TControlCanvas;
    friend class TSizeConstraints;
    friend class TDragControlObject;
    friend class TDragDockObject;
    friend class TBaseDragControlObject;
    friend struct DragManager;

    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Overridable behaviour.
    virtual void Resize();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos);
    virtual void DoContextPopup(const TPoint& MousePos, bool& Handled);
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
    virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight);
    virtual void RequestAlign();
    virtual void SetZOrder(bool TopMost);
    // Moves the control to Position among its parent's children (graphic
    // children count first, as in GetControl).
    virtual void SetZOrderPosition(int Position);
    virtual void VisibleChanging() {}
    virtual void Changed();
    virtual void ChangeScale(int M, int D);
    // The drag events' defaults.
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DoStartDrag(TDragObject*& DragObject);
    virtual void DoEndDrag(TObject* Target, int X, int Y);
    virtual void DragCanceled() {}
    virtual void DoStartDock(TDragObject*& DragObject);
    virtual void DoEndDock(TObject* Target, int X, int Y);
    virtual void BeginAutoDrag();
    virtual bool CheckNewSize(int& NewWidth, int& NewHeight);
    // Invalidates the control's area on the parent's window.
    void InvalidateControl(bool IsVisible, bool IsOpaque);
    // The sizes the anchors keep when the parent is resized.
    void UpdateAnchorRules();
    void UpdateBoundsRect(const TRect& R);
    virtual void FontChanged(TObject* Sender);
    virtual void ConstraintsChanged(TObject* Sender);
    // The link class of this control's action links.
    virtual const TActionLinkClassInfo* GetActionLinkClass();
    // The action changed (or was set): take over its values; with
    // CheckDefaults only where the control still has its defaults.
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    void DoActionChange(TObject* Sender);
    // The context a canvas of this control draws on outside painting.
    virtual HDC GetDeviceContext(HWND& WindowHandle);
    virtual TWinControl* GetDockSiteParent() const;
    void SendCancelMode(TControl* Sender);
    // Tells the host dock site of a message it shows (CM_DOCKNOTIFICATION).
    void SendDockNotification(UINT Msg, WPARAM WParam, LPARAM LParam);
    void MarginsChanged(TObject* Sender);
    bool IsCustomHintStored() const { return FCustomHint != nullptr; }
    // Stored predicates of the published properties.
    bool IsColorStored() const { return !FParentColor; }
    bool IsFontStored() const { return !FParentFont; }
    bool IsShowHintStored() const { return !FParentShowHint; }
    bool IsBiDiModeStored() const { return !FParentBiDiMode; }
    // CM_ message handlers.
    void CMVisibleChanged(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMColorChanged(TMessage& Message);
    void CMParentFontChanged(TMessage& Message);
    void CMParentColorChanged(TMessage& Message);
    void CMParentShowHintChanged(TMessage& Message);
    void CMParentBiDiModeChanged(TMessage& Message);
    void CMHitTest(TMessage& Message);
    void CMDrag(TMessage& Message);
    void CMMouseWheel(TMessage& Message);
    void DoDragMsg(TMessage& Message);
    bool BeforeMouseMessage(TMessage& Message);
    void WMMouseButtonDown(TMessage& Message, TMouseButton Button, bool Double);
    void WMMouseButtonUp(TMessage& Message, TMouseButton Button);
    void WMMouseMove(TMessage& Message);
    void WMContextMenu(TMessage& Message);
    void WMCancelMode(TMessage& Message);

    int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TWinControl* FParent = nullptr;
    TFont* FFont;
    TColor FColor = clWindow;
    bool FVisible = true;
    bool FEnabled = true;
    bool FParentFont = true;
    bool FParentColor = true;
    bool FShowHint = false;
    bool FParentShowHint = true;
    bool FParentBiDiMode = true;
    bool FAutoSize = false;
    bool FAnchorMove = false;
    bool FReparenting = false;  // SetParent moves a windowed control between parents
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    TPoint FAnchorRules;
    TPoint FOriginalParentSize;
    TSizeConstraints* FConstraints;
    TMargins* FMargins;
    TCustomHint* FCustomHint = nullptr;
    // When the control was made, among all controls: equal alignment
    // positions keep this order.
    uint64_t FCreationOrder;
    bool FAlignWithMargins = false;
    bool FParentCustomHint = true;
    TCursor FCursor = crDefault;
    TCursor FDragCursor = crDrag;
    TBiDiMode FBiDiMode = bdLeftToRight;
    TDragMode FDragMode = dmManual;
    TDragKind FDragKind = dkDrag;
    TWinControl* FHostDockSite = nullptr;
    String FText;  // the text of a control without a window
    String FHint;
    TPopupMenu* FPopupMenu = nullptr;
    TBasicActionLink* FActionLink = nullptr;
    int32_t FHelpContext = 0;
    String FHelpKeyword;
    THelpType FHelpType = htContext;

private:
    // The menus this control owns follow its BiDiMode while their
    // ParentBiDiMode is on.
    TBiDiMode GetMenuBiDiMode() const override { return FBiDiMode; }
};

// ---------------------------------------------------------------------------
// TWinControl

class TWinControl : public TControl {
    T_PUBLISHED_CLASS(TWinControl, TControl)
    T_PUBLISHED_ACCESS
public:
    explicit TWinControl(TComponent* AOwner);
    // Freeing a windowed control: the destructors of its derived classes
    // run first (they may still use its children); then this one destroys
    // the window and frees the child controls, topmost first, each taken
    // out of this control before it goes, so a child being freed has no
    // parent and reaches nothing of the half-destroyed one; last, TComponent
    // frees what the control owns (Classes.h).
    ~TWinControl() override;

    // A windowed control made by others' code, parented to a foreign window.
    static TWinControl* CreateParented(HWND ParentWindow);

    // The window.
    HWND GetHandle();
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded();
    HWND GetParentWindow() const { return FParentWindow; }
    void SetParentWindow(HWND Value);
    void RecreateWnd();
    void DestroyHandle();
    // The window procedure the window had before the framework took it over
    // (the superclassed system class's, or DefWindowProc).
    WNDPROC GetDefWndProc() const { return FDefWndProc; }
    void DefaultHandler(TMessage& Message) override;
    void WndProc(TMessage& Message) override;

    // Children, graphic controls first, each kind in z-order (bottom first).
    int GetControlCount() const { return static_cast<int>(FControls.size() + FWinControls.size()); }
    TControl* GetControl(int Index) const;
    bool ContainsControl(TControl* Control) const;
    // Whether Control is a direct child now. The pointer is only compared,
    // so a loop over a copy of the children may ask it of one that a
    // handler freed meanwhile.
    bool HasControl(const TControl* Control) const;
    TControl* FindChildControl(const String& ControlName) const;
    virtual void InsertControl(TControl* AControl);
    // Whether this control and AControl both live once it is out: the
    // handlers run on the way may free either, or the form.
    [[nodiscard]] virtual bool RemoveControl(TControl* AControl);
    // The child at a point of the client area: graphic children (and windowed
    // ones too when AllowWinControls), topmost first; with AllLevels the
    // innermost control under the point, looking into the windowed children
    // found (AllowWinControls is then implied).
    TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false,
                           bool AllLevels = false);
    // Mirrors the children left to right (alLeft and alRight swapped);
    // with AllLevels the windowed children flip theirs too.
    virtual void FlipChildren(bool AllLevels);
    // Sends Message to every child until one sets a non-zero Result.
    void Broadcast(TMessage& Message);
    void NotifyControls(UINT Msg);

    // The space kept inside the client area for the aligned children.
    TPadding* GetPadding() const { return FPadding; }
    void SetPadding(TPadding* Value) { FPadding->Assign(Value); }

    // Alignment.
    void DisableAlign();
    void EnableAlign();
    void Realign();
    bool AlignDisabled() const { return FAlignLevel != 0; }
    void AlignControl(TControl* AControl);

    // Focus and tab order.
    virtual bool CanFocus();
    virtual void SetFocus();
    virtual bool Focused();
    int32_t GetTabOrder() const;
    void SetTabOrder(int32_t Value);
    bool GetTabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    void GetTabOrderList(std::vector<TWinControl*>& List);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    void SelectFirst();

    // Appearance.
    TBrush* GetBrush() const { return FBrush; }
    bool GetDoubleBuffered() const { return FDoubleBuffered; }
    void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
    bool GetParentBackground() const { return ControlStyle.Contains(csParentBackground); }
    void SetParentBackground(bool Value);
    bool GetCtl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    bool GetParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value);
    int32_t GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int32_t Value);
    bool GetShowing() const { return FShowing; }

    // Painting.
    TRect GetClientRect() override;
    TPoint GetClientOrigin() override;
    void Invalidate() override;
    void Repaint() override;
    // While held, the windows of this control's children (and of theirs)
    // move and resize without redrawing or erasing anything, each a round of
    // the window server's repainting saved; the last release repaints each
    // window that moved, and what it left of its parent, once. A layout pass
    // of many steps holds it. The windows stay visible meanwhile, so what
    // asks whether a window shows answers as before.
    void HoldChildRedraw() { ++FChildRedrawHold; }
    void ReleaseChildRedraw();
    void Update() override;
    // Renders the whole window, non-client frame included: the frame the
    // window's styles ask for, the client area, then PaintNonClient.
    void PaintTo(HDC DC, int X, int Y) override;
    // Paints the visible graphic children (from First on) into DC, which is
    // in this control's client coordinates.
    void PaintControls(HDC DC, TControl* First);
    // Paints the non-client frame again now (a WM_NCPAINT of the whole
    // window): after a state that changes the frame's look, or after a client
    // paint that covered a frame drawn over the client area.
    void RedrawNonClient();
    // The client area in window coordinates (those of PaintNonClient).
    TRect GetClientRectInWindow();
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

    // Docking.
    bool GetDockSite() const { return FDockSite; }
    void SetDockSite(bool Value);
    bool GetUseDockManager() const { return FUseDockManager; }
    void SetUseDockManager(bool Value) { FUseDockManager = Value; }
    int GetDockClientCount() const { return static_cast<int>(FDockClients.size()); }
    TControl* GetDockClient(int Index) const { return FDockClients.at(static_cast<size_t>(Index)); }

    // Form streaming.
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;
    void ReadState(TReader* Reader) override;
    void Loaded() override;

    // Events.
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TDockDropEvent OnDockDrop;
    TDockOverEvent OnDockOver;
    TUnDockEvent OnUnDock;
    // Asked while a client is dragged over this dock site: where the site
    // takes it (screen coordinates) and whether it takes it at all.
    TGetSiteInfoEvent OnGetSiteInfo;

protected:
    friend class TControl;
    friend class TCustomForm;
    friend struct DragManager;

    // Window creation.
    virtual void CreateParams(TCreateParams& Params);
    // Superclasses a system window class (L"EDIT", L"LISTBOX" ...): its
    // procedure becomes DefWndProc, its class data the template.
    void CreateSubClass(TCreateParams& Params, const wchar_t* ControlClassName);
    virtual void CreateWnd();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    virtual void CreateHandle();
    virtual void DestroyWnd();
    virtual void DestroyWindowHandle();
    // The window that the new window goes behind among its siblings.
    HWND PrecedingWindow(TWinControl* Control);

    // Alignment.
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void AdjustClientRect(TRect& Rect);
    virtual bool CustomAlignInsertBefore(TControl* C1, TControl* C2);
    // Moves the children's left edges to mirror them (FlipChildren).
    virtual void DoFlipChildren();
    // The client rectangle alignment works in: the window's, or before the
    // window exists the one it will have.
    TRect AlignClientRect();
    // The client rectangle a window made now, at the control's size, would
    // have: the frame the system's non-client sizing gives the creation
    // parameters. A control that sizes its own frame answers by its rule.
    virtual TRect CreationClientRect();
    // Whether the window at the top of this control's parents (its form's)
    // exists: until it does, nothing of this control shows, and no question
    // about its geometry is worth making its window.
    bool TopWindowMade() const;
    // A control that joins the aligned ones (inserted, or its Align set)
    // goes after those of its alignment: it is moved just past them.
    void PlaceAfterAligned(TControl* AControl);
    void PaddingChanged(TObject* Sender);
    virtual void CustomAlignPosition(TControl* Control, int& NewLeft, int& NewTop, int& NewWidth, int& NewHeight,
                                     TRect& AlignRect);
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void AdjustSize() override;
    bool IsCtl3DStored() const { return !FParentCtl3D; }

    // Painting.
    virtual void PaintWindow(HDC DC);
    void PaintHandler(TMessage& Message);
    // The one place a control draws its frame (borders, flat frames, focus
    // frames), in window coordinates: (0, 0) is the window's top-left
    // corner, and nothing is clipped away, so a frame may also lie over the
    // edge of the client area. It runs after the window's standard frame and
    // its client area are painted: from WM_NCPAINT into the window's context,
    // and from PaintTo into the rendering. The default fills BorderWidth;
    // overrides call it first where they keep that.
    virtual void PaintNonClient(HDC DC);
    // Whether PaintTo may paint this control straight into the memory
    // context it is given, with the context's origin and clip moved onto the
    // control, instead of into a bitmap of its own copied in and back out.
    // A class says yes where its paint (and every subclass's) takes device
    // positions from the context (a region is offset by its origin) and no
    // system window class draws any of it.
    virtual bool PaintsAtAnyOrigin() const { return false; }
    // Fills DC with the parent's look behind this control (ParentBackground).
    void DrawParentBackground(HDC DC);
    // Paints the whole client area, background and face, into a bitmap and
    // copies it to DC at once.
    void PaintBuffered(HDC DC);
    // For a double-buffered custom control whose face lies over a background
    // its erase draws (its parent's, or a fill): handles the erase of its
    // own screen by painting the whole face at once, since a resize erases
    // at once and paints later, and the background alone would show until
    // then; inside its own paint the buffer covers it. False for any other
    // erase, which the caller handles as always.
    bool EraseScreenWithFace(TMessage& Message);

    // Keyboard and focus.
    virtual void KeyDown(uint16_t& Key, TShiftState Shift);
    virtual void KeyUp(uint16_t& Key, TShiftState Shift);
    virtual void KeyPress(wchar_t& Key);
    // Runs the key events of a WM_KEYDOWN, WM_KEYUP or WM_CHAR message (and
    // their WM_SYS forms); true when the key is spent.
    bool DoKeyMessage(TMessage& Message);
    virtual void DoEnter();
    virtual void DoExit();
    virtual bool IsMenuKey(TMessage& Message);
    void RemoveFocus(bool Removing);
    // Makes AControl (a child) seen: containers that show one child at a
    // time (pages) bring it forward; the request goes on up the parents.
    virtual void ShowControl(TControl* AControl);

    // Showing.
    void UpdateControlState();
    void UpdateShowing();
    void UpdateShowingTo(bool ParentShows);
    void SetZOrderPosition(int Position) override;
    void SetZOrder(bool TopMost) override;
    // A window that shows without a parent control (a form).
    virtual bool IsTopLevelWindow();

    // Docking.
    // The rectangle (screen coordinates) where this site takes Client, its
    // window's by default, and whether it takes it; then OnGetSiteInfo.
    virtual void GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock);
    virtual void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DockDrop(TDragDockObject* Source, int X, int Y);
    virtual void DoAddDockClient(TControl* Client, const TRect& ARect);
    virtual void DoRemoveDockClient(TControl* Client);
    virtual bool DoUnDock(TWinControl* NewTarget, TControl* Client);

    void FixupTabList();
    bool IsControlMouseMsg(TMessage& Message);
    void UpdateBounds();
    HDC GetDeviceContext(HWND& WindowHandle) override;

    // Message handlers.
    void WMPaint(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void WMPrintClient(TMessage& Message);
    void WMWindowPosChanged(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMSetCursor(TMessage& Message);
    void WMCommandReflect(TMessage& Message);
    void WMNotifyReflect(TMessage& Message);
    void WMDrawItemReflect(TMessage& Message);
    void WMMeasureItemReflect(TMessage& Message);
    void WMCtlColorReflect(TMessage& Message);
    void WMScrollReflect(TMessage& Message);
    void WMItemReflect(TMessage& Message, HWND Child);
    void WMCompareItemReflect(TMessage& Message);
    void WMDeleteItemReflect(TMessage& Message);
    void WMListKeyReflect(TMessage& Message);
    void WMSetFocusWin(TMessage& Message);
    void WMKillFocusWin(TMessage& Message);
    void WMNCHitTestWin(TMessage& Message);
    void WMMouseMoveWin(TMessage& Message);
    void WMMouseWin(TMessage& Message);
    void WMCancelModeWin(TMessage& Message);
    void WMWindowPosChanging(TMessage& Message);
    void WMMouseWheelWin(TMessage& Message);
    void WMKeyMessage(TMessage& Message);
    void WMOtherKeyMessage(TMessage& Message);
    void WMNCCalcSize(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMNCDestroy(TMessage& Message);
    void WMContextMenuWin(TMessage& Message);
    void WMMouseLeave(TMessage& Message);
    void CNKeyDown(TMessage& Message);
    void CNChar(TMessage& Message);
    void CNSysKeyDown(TMessage& Message);
    void CNSysChar(TMessage& Message);
    void CNKeyUp(TMessage& Message);
    void CMShowingChanged(TMessage& Message);
    void CMVisibleChangedWin(TMessage& Message);
    void CMEnabledChangedWin(TMessage& Message);
    void CMFontChangedWin(TMessage& Message);
    void CMColorChangedWin(TMessage& Message);
    void CMRecreateWnd(TMessage& Message);
    void CMInvalidate(TMessage& Message);
    void CMDockClient(TMessage& Message);
    void CMUnDockClient(TMessage& Message);
    void CMFloat(TMessage& Message);
    void CMParentCtl3DChanged(TMessage& Message);
    void CMChildKey(TMessage& Message);
    void CMDragWin(TMessage& Message);

    HWND FHandle = nullptr;
    HWND FParentWindow = nullptr;
    WNDPROC FDefWndProc = DefWindowProcW;
    std::vector<TControl*> FControls;        // graphic children
    std::vector<TWinControl*> FWinControls;  // windowed children
    std::vector<TWinControl*> FTabList;
    std::vector<TControl*> FDockClients;
    // The windows moved while the children's redrawing was held (by
    // handle: a control may be freed during the hold).
    std::vector<HWND> FHeldMoves;
    int FChildRedrawHold = 0;
    TBrush* FBrush;
    TPadding* FPadding;
    int FAlignLevel = 0;
    int32_t FTabOrder = -1;
    int32_t FBorderWidth = 0;
    bool FTabStop = false;
    bool FShowing = false;
    bool FCreateShown = false;  // the window being made is to show at once
    // The child window made last, while it is known to be the bottom one of
    // the children's windows (nothing restacked since).
    HWND FBottomChild = nullptr;
    bool FDoubleBuffered = false;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    bool FDockSite = false;
    bool FUseDockManager = false;

private:
    static LRESULT CALLBACK StdWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
    void MainWndProc(TMessage& Message);
    void Insert(TControl* AControl);
    void Remove(TControl* AControl);
    void ParkWindow();
    // The control whose children's redrawing is held, this one's parent or
    // one above it.
    TWinControl* RedrawHolder() const;
};

// Holds a control's children's redrawing for a scope (HoldChildRedraw).
class TChildRedrawHold {
public:
    explicit TChildRedrawHold(TWinControl* Control) : FControl(Control) { FControl->HoldChildRedraw(); }
    ~TChildRedrawHold() { FControl->ReleaseChildRedraw(); }
    TChildRedrawHold(const TChildRedrawHold&) = delete;
    TChildRedrawHold& operator=(const TChildRedrawHold&) = delete;

private:
    TWinControl* FControl;
};

// ---------------------------------------------------------------------------
// TCustomControl: a windowed control that paints itself on its Canvas.

class TCustomControl : public TWinControl {
    T_CLASS(TCustomControl, TWinControl)
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* GetCanvas() const { return FCanvas; }
    void WndProc(TMessage& Message) override;

protected:
    virtual void Paint();
    void PaintWindow(HDC DC) override;

    TControlCanvas* FCanvas;
};

// ---------------------------------------------------------------------------
// TGraphicControl: no window of its own; paints on its parent's context.

class TGraphicControl : public TControl {
    T_CLASS(TGraphicControl, TControl)
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* GetCanvas() const { return FCanvas; }
    void WndProc(TMessage& Message) override;

protected:
    virtual void Paint();

    TControlCanvas* FCanvas;
};

// ---------------------------------------------------------------------------
// THintWindow: the pop-up that shows a hint (the application's hint system
// makes one of HintWindowClass).

class THintWindow : public TCustomControl {
    T_CLASS(THintWindow, TCustomControl)
public:
    explicit THintWindow(TComponent* AOwner);

    // Shows the hint in Rect (screen coordinates) without activating it.
    virtual void ActivateHint(const TRect& Rect, const String& AHint);
    virtual void ActivateHintData(const TRect& Rect, const String& AHint, void* AData);
    // The rectangle (at 0, 0) the hint text needs, wrapped at MaxWidth.
    virtual TRect CalcHintRect(int MaxWidth, const String& AHint, void* AData);
    // Whether a hint shown just now should hide at the next message (true).
    virtual bool IsHintMsg(const MSG& Msg);
    // Asked whenever the application hides the hint: false keeps the
    // window up (it then hides itself).
    virtual bool ShouldHideHint() { return true; }
    void ReleaseHandle();
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};

// ---------------------------------------------------------------------------
// What controls ask of the units above them. The forms, the application and
// the screen (Forms.h) stand on the controls; they answer through these
// interfaces, so that this unit includes none of them. InitializeApplication
// registers the application and the screen as soon as each is made; a form
// is found among a control's parents with dynamic_cast.

// The application as the one that shows the controls' hints: it follows the
// mouse over controls, forgets a control that goes (the control of its hint,
// its hint window, its main form) and names the class of hint window to make.
class IHintHost {
public:
    virtual void HintMouseMessage(TControl* Control, TMessage& Message) = 0;
    virtual void ControlDestroyed(TControl* Control) = 0;
    virtual THintWindowClass GetHintWindowClass() const = 0;

protected:
    ~IHintHost() = default;
};
// The application, once it is made; null before.
IHintHost* HintHost();
void SetHintHost(IHintHost* Value);

// The screen as controls draw on it: the cursor set for the whole
// application (crDefault: none), the cursor handles by index, the hint font.
class IScreenResources {
public:
    virtual TCursor GetCursor() const = 0;
    virtual HCURSOR GetCursors(int Index) = 0;
    virtual TFont* GetHintFont() const = 0;

protected:
    ~IScreenResources() = default;
};
// The screen, once it is made; null before.
IScreenResources* ScreenResources();
void SetScreenResources(IScreenResources* Value);

// What a control asks of the form it sits on: the focus moves through the
// form, a form's KeyPreview sees its controls' keys first, its shortcuts
// come after the pop-up menus', and a form cancels its modes (a pressed
// button) when a control starts a drag or a menu.
class IParentForm {
public:
    virtual void FocusControl(TWinControl* Control) = 0;
    virtual void DefocusControl(TWinControl* Control, bool Removing) = 0;
    virtual bool SetFocusedControl(TWinControl* Control) = 0;
    virtual bool GetKeyPreview() const = 0;
    virtual bool IsShortCut(TMessage& Message) = 0;
    virtual void SendCancelMode(TControl* Sender) = 0;

protected:
    ~IParentForm() = default;
};

// ---------------------------------------------------------------------------
// Windows and controls

// The control of a window of this process (null for other windows).
TWinControl* FindControl(HWND Handle);
// The innermost windowed control of this process under a screen point.
TWinControl* FindVCLWindow(const TPoint& Pos);
bool IsVCLControl(HWND Handle);
// The control with the mouse captured (a graphic control when its parent's
// window has the capture on its behalf), or null.
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// The control the mouse is in (the last CM_MOUSEENTER), or null.
TControl* GetMouseControl();
// Re-checks which control the mouse is in, sending CM_MOUSELEAVE and
// CM_MOUSEENTER when it changed (the framework calls it on mouse moves and
// when the application is idle).
void UpdateMouseControl();
// Raises EInvalidOperation "Control '%s' has no parent window" for a control
// that needs a parent (or a form among its parents) and has none.
[[noreturn]] void ParentRequired(TControl* Control);
// The first TWinControl among Component and its owners (a host for a helper
// window), or null.
TWinControl* NearestWindowedOwner(TComponent* Component);
// Whether Key is the accelerator ("&x") of Caption.
bool IsAccel(uint16_t VK, const String& Str);
// Moves the window origin of DC by DX, DY (drawing at 0, 0 lands at DX, DY).
void MoveWindowOrg(HDC DC, int DX, int DY);

// Grouped buttons: the buttons of one GroupIndex (not 0) on one parent work
// as a group. The one that goes down tells its siblings (CM_BUTTONPRESSED
// carrying the group index and the button); each sibling asks
// PressedGroupButton whether the message is from another button of its own
// group and, when it is, comes up.
void NotifyGroupButtonPressed(TControl* Button, int32_t GroupIndex);
TControl* PressedGroupButton(const TMessage& Message, int32_t GroupIndex, const TControl* Self);
// The same, only when the pressed button is a T (a sibling of another kind
// with the same group index is not of the group).
template <class T>
T* PressedGroupButton(const TMessage& Message, int32_t GroupIndex, const TControl* Self) {
    return dynamic_cast<T*>(PressedGroupButton(Message, GroupIndex, Self));
}
// SetDown(Value) of a button of a group: the down button comes up only with
// AllowAllUp; going down shows the button's Exclusive state, coming up its Up
// state at once. Returns whether Down changed (the caller then tells the
// group, NotifyGroupButtonPressed, when it went down).
template <class TState>
bool SetGroupButtonDown(TControl* Button, bool& Down, TState& State, bool Value, bool AllowAllUp, TState Up,
                        TState Exclusive) {
    if (Value == Down) return false;
    if (Down && !AllowAllUp) return false;
    Down = Value;
    if (Value) {
        if (State == Up) Button->Invalidate();
        State = Exclusive;
    } else {
        State = Up;
        Button->Repaint();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Custom hints: a component that shows the hints of the controls pointing
// at it (their CustomHint, or their parent's while ParentCustomHint is on)
// in its own way, in place of the application's hint window. The hint
// system prepares the hint as for any control (CM_HINTSHOW, OnShowHint) and
// then hands it to ShowHint; the application hides it again through
// HideHint. The base class shows a title (the short hint) and a description
// (the long hint, when the control's hint has both parts) in a hint window
// of the application's hint window class, which it owns.
class TCustomHint : public TComponent {
    T_PUBLISHED_CLASS(TCustomHint, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomHint(TComponent* AOwner);

    const String& GetTitle() const { return FTitle; }
    void SetTitle(const String& Value) { FTitle = Value; }
    const String& GetDescription() const { return FDescription; }
    void SetDescription(const String& Value) { FDescription = Value; }
    // Milliseconds before the hint shows, and after which it hides (-1:
    // the application's hide pause).
    int32_t GetDelay() const { return FDelay; }
    void SetDelay(int32_t Value) { FDelay = Value; }
    int32_t GetHideAfter() const { return FHideAfter; }
    void SetHideAfter(int32_t Value) { FHideAfter = Value; }

    // Shows the hint for HintControl as Info describes it (HintStr, HintPos
    // in screen coordinates, HintMaxWidth).
    virtual void ShowHint(TControl* HintControl, const THintInfo& Info);
    virtual void HideHint();
    bool GetShowingHint() const { return FShowing; }
    // The window the base class shows the hint in (null before the first).
    THintWindow* GetHintWindow() const { return FWindow; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The text of the window: the title, then the description on a line of
    // its own.
    virtual String HintText() const;

private:
    String FTitle;
    String FDescription;
    int32_t FDelay = 500;
    int32_t FHideAfter = -1;
    THintWindow* FWindow = nullptr;
    bool FShowing = false;
};

// ---------------------------------------------------------------------------
// TControlActionLink: the link of a control (caption, enabled, hint, help
// context, visible and OnClick follow the action).

class TControlActionLink : public TActionLink {
    T_CLASS(TControlActionLink, TActionLink)
public:
    using TActionLink::TActionLink;
    TControl* GetClient() const { return FClient; }

protected:
    void AssignClient(TObject* AClient) override;
    bool IsCaptionLinked() override;
    bool IsEnabledLinked() override;
    bool IsHelpContextLinked() override;
    bool IsHelpLinked() override;
    bool IsHintLinked() override;
    bool IsVisibleLinked() override;
    bool IsOnExecuteLinked() override;
    void SetCaption(const String& Value) override;
    void SetEnabled(bool Value) override;
    void SetHelpContext(int32_t Value) override;
    void SetHint(const String& Value) override;
    void SetVisible(bool Value) override;
    void SetOnExecute(const TNotifyEvent& Value) override;

    TControl* FClient = nullptr;
};
using TControlActionLinkClass = TBasicActionLinkClass;
