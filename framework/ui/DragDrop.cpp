// Drag and drop and docking: the drag objects and the drag manager that runs a drag.
#include "ControlsInternal.h"

using namespace controlsinternal;

TControl* DragManager::Control = nullptr;
TDragObject* DragManager::Object = nullptr;
bool DragManager::OwnsObject = false;
bool DragManager::Active = false;
TPoint DragManager::StartPos;
int DragManager::Threshold = 5;
HWND DragManager::CaptureWnd = nullptr;
HCURSOR DragManager::SaveCursor = nullptr;
TDragCaptureSink DragManager::CaptureSink;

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
        if (ApplicationHandleException) ApplicationHandleException(nullptr);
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
    // OnStartDock or OnStartDrag may free the control: then no drag starts.
    TFreeGuard alive(AControl);
    if (AControl->GetDragKind() == dkDock) {
        AControl->DoStartDock(Object);
        if (alive.Freed()) return;
        if (!Object) {
            Object = new TDragDockObject(AControl);
            OwnsObject = true;
        }
    } else {
        AControl->DoStartDrag(Object);
        if (alive.Freed()) return;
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
        // The innermost dock site at the point (not the control itself) that
        // takes the client there. A site's handler may end the drag or free
        // the site: the next move looks again.
        for (TWinControl* s = w; s; s = s->GetParent()) {
            if (!s->GetDockSite() || s == Control) continue;
            TRect influence;
            bool canDock = true;
            TFreeGuard alive(s);
            s->GetSiteInfo(Control, influence, Pos, canDock);
            if (alive.Freed() || !Object) return nullptr;
            if (canDock && Pos.X >= influence.Left && Pos.X < influence.Right && Pos.Y >= influence.Top &&
                Pos.Y < influence.Bottom) {
                Handle = s->GetHandle();
                return s;
            }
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
    if (!Object) return;  // a site's handler freed the dragged control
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
    if (IScreenResources* screen = ScreenResources()) ::SetCursor(screen->GetCursors(cursor));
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
    // The drop's handlers may free the target.
    TFreeGuard targetAlive(target);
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
        // The site told that the drag leaves it may have freed itself: a
        // drop on nothing is no drop, and the drag ends as canceled.
        if (target && targetAlive.Freed()) accepted = false;
        if (accepted && target) {
            if (Docking()) {
                auto* site = dynamic_cast<TWinControl*>(target);
                // Not when the drag-over handlers freed the dragged control.
                if (site && Control == control) control->ManualDock(site, nullptr, alNone);
            } else {
                Message(dmDragDrop, obj->DragPos);
            }
        }
    }
    Active = false;
    if (SaveCursor) ::SetCursor(SaveCursor);
    obj->Finished(accepted && !targetAlive.Freed() ? target : nullptr, targetPos.X, targetPos.Y, accepted);
}

void DragManager::ControlDestroyed(TControl* AControl) {
    if (Control != AControl) {
        if (Object && Object->DragTarget == AControl) Object->DragTarget = nullptr;
        return;
    }
    // The dragged control goes: end the drag without telling it.
    if (auto* b = dynamic_cast<TBaseDragControlObject*>(Object)) b->SetControl(nullptr);
    // While the drop is told (Done), Done ends the drag and frees the
    // object itself.
    if (Object && Object->Cancelling) {
        Control = nullptr;
        return;
    }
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
