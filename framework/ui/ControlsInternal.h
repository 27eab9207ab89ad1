// What the files of the Controls unit share (one file per class); not for
// other units.
#pragma once

#include "Controls.h"

#include "Streaming.h"
#include "SysUtils.h"
#include "WindowObjects.h"

#include <commctrl.h>
#include <windowsx.h>
#include <algorithm>
#include <cstdlib>

namespace controlsinternal {

// What the unit's files share about the mouse and the canvases: one record
// for the user-interface thread (Controls.cpp).
struct TControlsShared {
    // A graphic control that has the mouse captured through its parent's window.
    TControl* FCaptureControl = nullptr;
    // The control the mouse is in (the last CM_MOUSEENTER).
    TControl* FMouseControl = nullptr;
    bool FUpdatingMouseControl = false;
    // The window the framework asked TrackMouseEvent about.
    HWND FTrackedWindow = nullptr;
    // Canvases holding a context made on demand; given back after each message.
    std::vector<TControlCanvas*> FCanvasList;
    // The frames that the system puts around a window of a given style and
    // extended style, measured for controls whose windows are not made yet
    // (CreationClientRect): asking the system costs a round trip each time,
    // and a description read at start-up asks for the same few styles again
    // and again. Forgotten when the system's metrics change.
    struct TFrameSize {
        DWORD Style, ExStyle;
        int Width, Height;
    };
    std::vector<TFrameSize> FFrameSizes;
};
TControlsShared& Shared();

// A hidden top-level window that holds the windows of controls without a
// parent control (helper windows, controls between two parents), so that a
// window can exist, keep its state and keep the mouse capture meanwhile;
// made on first use.
HWND ParkingWindow();

inline void FreeDeviceContexts() {
    if (Shared().FCanvasList.empty()) return;
    std::vector<TControlCanvas*> list = Shared().FCanvasList;
    for (TControlCanvas* c : list) c->FreeHandle();
}

// The form Control sits on (the outermost, as GetParentForm finds it), as a
// control, or null (Controls.cpp).
TWinControl* ParentFormControl(TControl* Control);
// The same form as what controls ask of it.
inline IParentForm* ParentFormOf(TControl* Control) {
    return dynamic_cast<IParentForm*>(ParentFormControl(Control));
}

inline TPoint ScreenPointOfMessage(TWinControl* w, LPARAM lp) {
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    ClientToScreen(w->GetHandle(), &p);
    return p;
}
}  // namespace controlsinternal

namespace controlsinternal {
inline const TIdentMapEntry kCursors[] = {
    {crDefault, L"crDefault"}, {crArrow, L"crArrow"},       {crCross, L"crCross"},
    {crIBeam, L"crIBeam"},     {crSizeNESW, L"crSizeNESW"}, {crSizeNS, L"crSizeNS"},
    {crSizeNWSE, L"crSizeNWSE"}, {crSizeWE, L"crSizeWE"},   {crUpArrow, L"crUpArrow"},
    {crHourGlass, L"crHourGlass"}, {crDrag, L"crDrag"},     {crNoDrop, L"crNoDrop"},
    {crHSplit, L"crHSplit"},   {crVSplit, L"crVSplit"},     {crMultiDrag, L"crMultiDrag"},
    {crSQLWait, L"crSQLWait"}, {crNo, L"crNo"},             {crAppStart, L"crAppStart"},
    {crHelp, L"crHelp"},       {crHandPoint, L"crHandPoint"}, {crSizeAll, L"crSizeAll"},
    {crNone, L"crNone"},
};
}  // namespace controlsinternal

namespace controlsinternal {
// Sends leave and enter when the control under the mouse is not the last
// one entered. Target is the control under the mouse now (null: none).
inline void SetMouseControl(TControl* Target) {
    if (Target == Shared().FMouseControl || Shared().FUpdatingMouseControl) return;
    Shared().FUpdatingMouseControl = true;
    {
        TScopeExit cleanup([&] { Shared().FUpdatingMouseControl = false; });
        TControl* old = Shared().FMouseControl;
        Shared().FMouseControl = Target;
        if (old) old->Perform(CM_MOUSELEAVE, 0, 0);
        if (Target && Shared().FMouseControl == Target) Target->Perform(CM_MOUSEENTER, 0, 0);
    }
}

// The control a mouse message at P (client coordinates of W) is over: W or
// its graphic child there; with the mouse captured, whatever lies under the
// cursor.
inline TControl* MouseTargetOf(TWinControl* W, LPARAM lp) {
    if (GetCapture() == W->GetHandle()) return FindDragTarget(ScreenPointOfMessage(W, lp), true);
    TPoint p(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    TControl* c = W->ControlAtPos(p, true);
    return c ? c : W;
}

inline void TrackLeave(HWND Wnd) {
    if (Shared().FTrackedWindow == Wnd) return;
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = Wnd;
    if (TrackMouseEvent(&tme)) Shared().FTrackedWindow = Wnd;
}
}  // namespace controlsinternal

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
    static TControl* Control;
    static TDragObject* Object;
    static bool OwnsObject;
    static bool Active;
    static TPoint StartPos;
    static int Threshold;
    static HWND CaptureWnd;
    static HCURSOR SaveCursor;

    static void Init(TControl* AControl, bool Immediate, int AThreshold);
    static void DragTo(const TPoint& Pos);
    static void Done(bool Drop);
    static TControl* FindTarget(const TPoint& Pos, HWND& Handle);
    static LRESULT Message(TDragMessage Msg, const TPoint& Pos);
    static bool DoDragOver(TDragMessage Msg) { return Message(Msg, Object->DragPos) != 0; }
    static bool Docking() { return Control && Control->GetDragKind() == dkDock; }
    static TDragCaptureSink CaptureSink;
    static LRESULT CaptureMessage(const TMessage& Message);
    static void ControlDestroyed(TControl* AControl);
};

namespace controlsinternal {
inline bool MiddleEast() { return SysLocale().MiddleEast; }
}  // namespace controlsinternal

// ---------------------------------------------------------------------------
// TWinControl

namespace controlsinternal {
}  // namespace controlsinternal

// Reflection of parent notifications ----------------------------------------------------------

namespace controlsinternal {
inline bool DoControlMsg(HWND Child, TMessage& Message) {
    TWinControl* c = FindControl(Child);
    if (!c) return false;
    Message.Result = c->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    return true;
}
}  // namespace controlsinternal
