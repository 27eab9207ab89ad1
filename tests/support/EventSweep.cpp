#include "EventSweep.h"

#include "ActnList.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "FaultingHeap.h"
#include "Graphics.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace testsupport::sweep {

const char* DriverName(TDriver Driver) {
    static const char* const names[drCount] = {"loaded", "show and hide", "focus in and out", "pointer",
                                               "double click", "right pointer", "keys", "paint", "resize",
                                               "timers", "wheel", "drag", "dock", "dock site", "list", "hint"};
    return Driver >= 0 && Driver < drCount ? names[Driver] : "?";
}

namespace {

std::string Narrow(const String& Text) { return std::string(Text.begin(), Text.end()); }

// With SWEEP_TRACE set, each step is told as it starts: a row that hangs
// (a modal loop nobody ends) is named by the last line.
void Trace(const std::string& What, const std::string& Label) {
    static const bool on = std::getenv("SWEEP_TRACE") != nullptr;
    if (!on) return;
    std::fprintf(stderr, "%s %s\n", What.c_str(), Label.c_str());
    std::fflush(stderr);
}

// Where a handler is first called from: the harness's step running then,
// and the program's own return addresses from the handler out to the first
// frame of the system's (a message's dispatch) or to the harness. Two
// drivers that reach an event by the same step and calls (a double click's
// first press is the pointer's press; a paint the loop delivers after any
// driver) run the same code after a free, so the event gets one row for
// them. A call made straight from a driver walks out into the driver's own
// call site, so it is never shared. The walk needs the unwind tables of the
// 64-bit build; elsewhere a path holds the step alone: a control's own
// event then keeps a row for every driver, and another object's event one
// for every step it is reached in (a driver's own calls are named by the
// driver, the shared steps are one path).
struct TCallPath {
    std::string Step;
    std::vector<void*> Frames;
    bool operator==(const TCallPath& Other) const { return Step == Other.Step && Frames == Other.Frames; }
};
std::string gStep;  // the harness's step running now
bool gSetUpDone = false;  // the running drive has passed its EndOfSetUp

// Names the harness's step for the calls made while it lives.
class TStep {
public:
    explicit TStep(std::string Name) : FSaved(std::move(gStep)) { gStep = std::move(Name); }
    ~TStep() { gStep = std::move(FSaved); }
    TStep(const TStep&) = delete;
    TStep& operator=(const TStep&) = delete;

private:
    std::string FSaved;
};

bool InProgram(void* Address) {
    static const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
    static const DWORD size = [] {
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew)->OptionalHeader.SizeOfImage;
    }();
    const auto* a = static_cast<const BYTE*>(Address);
    return a >= base && a < base + size;
}

__attribute__((noinline)) TCallPath CallPath() {
#ifdef _WIN64
    constexpr int kMaxFrames = 256;
    void* frames[kMaxFrames];
    const int n = RtlCaptureStackBackTrace(1, kMaxFrames, frames, nullptr);
    TCallPath path{gStep, {}};
    for (int i = 0; i < n && InProgram(frames[i]); ++i) path.Frames.push_back(frames[i]);
    return path;
#else
    return {gStep, {}};
#endif
}

// The handler of one event of a row: counts its calls and, when it frees,
// frees its victim on the first, or (Later) on the first after the drive's
// set-up. It acts only while the row drives (Armed): the events the form's
// own destruction raises are not the row's. An object already being
// destroyed is not freed again: a handler that deleted it would be the
// program deleting it twice, not a fault of the path.
struct TSweepHandler : TObject {
    bool Frees = false;
    bool Later = false;
    bool Armed = true;
    TVictim Victim = vSender;
    TComponent* Control = nullptr;
    TComponent* Holder = nullptr;
    TComponent* Form = nullptr;
    // Another object's event: the one it frees, whatever the Sender, while
    // it lives.
    TComponent* Fixed = nullptr;
    std::unique_ptr<TFreeGuard> FixedAlive;
    int Calls = 0;
    TCallPath FirstCall;  // while counting: where the first call came from
    // While counting: whether a call came before the drive's set-up ended,
    // and where the first call after it came from.
    bool CalledInSetUp = false;
    int LaterCalls = 0;
    TCallPath LaterCall;

    void FreeFixed(TComponent* Victim) {
        Fixed = Victim;
        FixedAlive = std::make_unique<TFreeGuard>(Victim);
    }

    static void Free(TComponent* Victim) {
        if (!Victim->ComponentState().Contains(csDestroying)) delete Victim;
    }

    void Fire(TObject* Sender) {
        if (!Armed) return;
        ++Calls;
        if (!Frees) {
            if (Calls == 1) FirstCall = CallPath();
            if (!gSetUpDone) CalledInSetUp = true;
            if (gSetUpDone && ++LaterCalls == 1) LaterCall = CallPath();
            return;
        }
        if (Later ? !gSetUpDone || ++LaterCalls > 1 : Calls > 1) return;
        if (Fixed) {
            if (!FixedAlive->Freed()) Free(Fixed);
            return;
        }
        TComponent* victim = Holder;
        if (Victim == vSender) {
            // The Sender is freed when it is the control or what holds it;
            // an event that hands on a part of the control frees the control.
            // Compared, never read: the first parameter may be no object at
            // all (a message passed by reference).
            victim = Control;
            for (TComponent* c : {Control, Holder, Form})
                if (c && Sender == static_cast<TObject*>(c)) victim = c;
        }
        Free(victim);
    }
};

// The events a row can bind: procedures with parameters. The handler
// compares the first with the control, its holder and the form and frees
// the one it is (the Sender), or the control when it is none of them (a part
// of the control, an action, a message or a hint's text passed by
// reference); it never reads it, and leaves every parameter to the caller's
// clean-up, which both calling conventions of the build allow. A function
// would need an answer of its result type, which a handler bound without
// code for each type cannot give soundly: none is published today, and one
// would be reported here.
bool Bindable(PPropInfo Prop, std::string& Why) {
    const TTypeData& d = Prop->PropType->Data;
    if (!d.Signature) {
        Why = "no delegate type";
        return false;
    }
    if (d.MethodKind != mkProcedure || !d.ResultType.empty()) {
        Why = "a function: its handler answers a " + Narrow(d.ResultType);
        return false;
    }
    if (d.Params.empty()) {
        Why = "no parameters";
        return false;
    }
    return true;
}

void Bind(TObject* Instance, PPropInfo Prop, TSweepHandler& Handler) {
    TMethod m(Delegate<void(TObject*)>(&Handler, &TSweepHandler::Fire));
    m.Signature = Prop->PropType->Data.Signature;
    SetMethodProp(Instance, Prop, m);
}

TForm* NewForm() {
    // The pointer starts away from the form: only the pointer drivers bring
    // it over the control, so each run reaches the same events.
    SetCursorPos(4, 4);
    TForm* form = Create<TForm>(nullptr, 0);
    form->SetName(L"SweepForm");
    form->SetBounds(460, 220, 616, 440);
    form->HandleNeeded();
    form->SetClientWidth(600);
    form->SetClientHeight(400);
    form->Show();
    SetForegroundWindow(form->GetHandle());
    PumpPending();
    return form;
}

// A mouse message at (X, Y) of the control: a graphic control's goes to its
// parent at that place.
void Mouse(TControl* Control, UINT Msg, int X, int Y, WPARAM Keys = 0) {
    TStep step("mouse " + std::to_string(Msg));
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        SendMouse(w, Msg, X, Y, Keys);
        return;
    }
    if (TWinControl* parent = Control->GetParent())
        SendMouse(parent, Msg, Control->GetLeft() + X, Control->GetTop() + Y, Keys);
}

// The application's loop handles what is pending: the same step whichever
// driver waits on it.
void Pump() {
    TStep step("pump");
    PumpPending();
}

bool Focusable(TControl* Control) {
    auto* w = dynamic_cast<TWinControl*>(Control);
    return w && w->CanFocus();
}

// A mouse message to the window that holds the capture (a drag's), at a
// screen point.
void CaptureMouse(UINT Msg, const TPoint& Screen, WPARAM Keys = 0) {
    HWND capture = GetCapture();
    if (!capture) return;
    TStep step("capture " + std::to_string(Msg));
    SetCursorPos(Screen.X, Screen.Y);
    POINT p{Screen.X, Screen.Y};
    ScreenToClient(capture, &p);
    SendMessageW(capture, Msg, Keys, MAKELPARAM(p.x, p.y));
}

// A drag with the pointer: pressed at the middle of From, moved in steps
// past the drag threshold to To (a screen point), released there.
void DragWithPointer(TControl* From, const TPoint& To, const std::function<bool()>& Gone) {
    const int cx = std::max(1, From->GetWidth() / 2), cy = std::max(1, From->GetHeight() / 2);
    Mouse(From, WM_MOUSEMOVE, cx, cy);
    if (!Gone()) Mouse(From, WM_LBUTTONDOWN, cx, cy, MK_LBUTTON);
    if (Gone()) return;
    const TPoint start = From->ClientToScreen(TPoint(cx, cy));
    for (int i = 1; i <= 3 && !Gone(); ++i)
        CaptureMouse(WM_MOUSEMOVE, TPoint(start.X + (To.X - start.X) * i / 3, start.Y + (To.Y - start.Y) * i / 3),
                     MK_LBUTTON);
    if (!Gone()) CaptureMouse(WM_LBUTTONUP, To);
}

// Drives the control by Driver; stops once the control or the form is gone.
// Until: for the timers, whether what was waited for has happened.
void Drive(TDriver Driver, TForm* Form, TControl* Control, const std::function<bool()>& Until) {
    TFreeGuard control(Control), form(Form);
    // The driver's own calls are named by the driver: only the steps named
    // below are ones two drivers share.
    TStep driver(DriverName(Driver));
    auto gone = [&] { return control.Freed() || form.Freed(); };
    const int cx = std::max(1, Control->GetWidth() / 2), cy = std::max(1, Control->GetHeight() / 2);
    switch (Driver) {
    case drLoaded:
        Control->Loading();
        Control->Loaded();
        break;
    case drShowHide:
        Control->SetVisible(false);
        Pump();
        if (!gone()) Control->SetVisible(true);
        break;
    case drFocus: {
        if (!Focusable(Control)) break;
        {
            TStep step("focus");
            static_cast<TWinControl*>(Control)->SetFocus();
        }
        Pump();
        if (gone()) break;
        auto* other = Create<TEdit>(Form);
        other->SetBounds(4, Form->GetClientHeight() - 24, 60, 20);
        other->SetParent(Form);
        if (!gone()) other->SetFocus();
        break;
    }
    case drPointer:
        Mouse(Control, WM_MOUSEMOVE, 2, 2);
        if (!gone()) Mouse(Control, WM_MOUSEMOVE, cx, cy);
        if (!gone()) Mouse(Control, WM_LBUTTONDOWN, cx, cy, MK_LBUTTON);
        if (!gone()) Mouse(Control, WM_LBUTTONUP, cx, cy);
        if (!gone()) {
            TStep step("pointer leaves");
            SendMouse(Form, WM_MOUSEMOVE, 2, Form->GetClientHeight() - 2);
        }
        if (!gone())
            if (auto* w = dynamic_cast<TWinControl*>(Control); w && w->HandleAllocated())
                SendMessageW(w->GetHandle(), WM_MOUSELEAVE, 0, 0);
        break;
    case drDoubleClick:
        Mouse(Control, WM_MOUSEMOVE, cx, cy);
        if (!gone()) Mouse(Control, WM_LBUTTONDOWN, cx, cy, MK_LBUTTON);
        if (!gone()) Mouse(Control, WM_LBUTTONUP, cx, cy);
        if (!gone()) Mouse(Control, WM_LBUTTONDBLCLK, cx, cy, MK_LBUTTON);
        if (!gone()) Mouse(Control, WM_LBUTTONUP, cx, cy);
        break;
    case drRightPointer:
        Mouse(Control, WM_MOUSEMOVE, cx, cy);
        if (!gone()) Mouse(Control, WM_RBUTTONDOWN, cx, cy, MK_RBUTTON);
        if (!gone()) Mouse(Control, WM_RBUTTONUP, cx, cy);
        break;
    case drKeys:
        if (!Focusable(Control)) break;
        {
            TStep step("focus");
            static_cast<TWinControl*>(Control)->SetFocus();
        }
        Pump();
        for (uint16_t key : {uint16_t(VK_RIGHT), uint16_t(VK_SPACE), uint16_t(VK_RETURN), uint16_t('A'),
                             uint16_t(VK_ESCAPE)}) {
            if (gone()) break;
            PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
            if (key == 'A') PostMessageW(GetFocus(), WM_CHAR, L'a', 1);
            PostMessageW(GetFocus(), WM_KEYUP, key, 0xC0000001);
            Pump();
        }
        break;
    case drPaint: {
        TControl* target = dynamic_cast<TWinControl*>(Control) ? Control : Control->GetParent();
        if (!target) break;
        MemoryBitmap bitmap(std::max(1, target->GetWidth()), std::max(1, target->GetHeight()));
        target->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.DC()), 0);
        break;
    }
    case drResize:
        Control->SetBounds(Control->GetLeft(), Control->GetTop(), Control->GetWidth() + 40,
                           Control->GetHeight() + 20);
        break;
    case drTimers: {
        TStep step("pump");
        PumpAppUntil([&] { return gone() || Until(); }, 600);
        break;
    }
    case drWheel: {
        // The wheel goes to the focused window, a graphic control's to its
        // parent's.
        auto* w = dynamic_cast<TWinControl*>(Control);
        if (!w || !Focusable(w)) break;
        {
            TStep step("focus");
            w->SetFocus();
        }
        Pump();
        if (gone()) break;
        const TPoint at = w->ClientToScreen(TPoint(cx, cy));
        SetCursorPos(at.X, at.Y);
        for (int delta : {WHEEL_DELTA, -WHEEL_DELTA}) {
            if (gone()) break;
            TStep step("wheel " + std::to_string(delta));
            SendMessageW(w->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                         MAKELPARAM(at.X, at.Y));
        }
        break;
    }
    case drDrag: {
        if (!Control->GetParent()) break;
        Control->SetDragMode(dmAutomatic);
        DragWithPointer(Control, Control->ClientToScreen(TPoint(cx + 12, cy + 6)), gone);
        break;
    }
    case drDock: {
        // Docked as a client only a control that stands on the form itself
        // and whose class lets a form description make it dockable (a quick
        // access toolbar, say, refuses any parent but its pager).
        if (Control->GetParent() != Form || !GetPropInfo(Control->ClassType(), L"DragKind")) break;
        Form->SetDockSite(true);
        Control->SetDragKind(dkDock);
        Control->SetDragMode(dmAutomatic);
        DragWithPointer(Control, Form->ClientToScreen(TPoint(Form->GetClientWidth() - 30, Form->GetClientHeight() - 30)),
                        gone);
        break;
    }
    case drDockSite: {
        auto* site = dynamic_cast<TWinControl*>(Control);
        if (!site) break;
        site->SetDockSite(true);
        if (gone()) break;
        auto* client = Create<TPanel>(Form);
        client->SetBounds(Form->GetClientWidth() - 90, Form->GetClientHeight() - 60, 80, 40);
        client->SetParent(Form);
        // Joining the form realigns it: a resize handler may free the form
        // or the control.
        if (gone()) break;
        client->SetDragKind(dkDock);
        client->SetDragMode(dmAutomatic);
        Pump();
        if (gone()) break;
        TFreeGuard clientAlive(client);
        DragWithPointer(client, site->ClientToScreen(TPoint(cx, cy)), gone);
        Pump();
        // Taken out again: docked back on the form.
        if (gone() || clientAlive.Freed()) break;
        Form->SetDockSite(true);
        TStep step("undock");
        client->ManualDock(Form);
        break;
    }
    case drList: {
        auto* combo = dynamic_cast<TCustomComboBox*>(Control);
        if (!combo || !Focusable(combo)) break;
        if (combo->GetItems()->GetCount() < 2) {
            combo->GetItems()->Add(L"one");
            combo->GetItems()->Add(L"two");
        }
        {
            TStep step("focus");
            combo->SetFocus();
        }
        Pump();
        if (gone()) break;
        {
            TStep step("drop down");
            combo->SetDroppedDown(true);
        }
        Pump();
        // A line chosen in the open list, and the list closed with it.
        for (uint16_t key : {uint16_t(VK_DOWN), uint16_t(VK_RETURN)}) {
            if (gone()) break;
            TStep step("list key " + std::to_string(key));
            SendMessageW(combo->GetHandle(), WM_KEYDOWN, key, 1);
            if (!gone()) SendMessageW(combo->GetHandle(), WM_KEYUP, key, 0xC0000001);
            if (!gone()) Pump();
        }
        if (!gone() && combo->GetDroppedDown()) {
            TStep step("close up");
            combo->SetDroppedDown(false);
        }
        break;
    }
    case drHint: {
        // The pointer rests over the control: the application takes it as
        // the hint's control, and its pause over, shows the hint (an office
        // hint's, when the form holds one). Only a control that shows hints.
        if (!Control->GetShowHint() || !Control->GetParent()) break;
        const TPoint at = Control->ClientToScreen(TPoint(cx, cy));
        SetCursorPos(at.X, at.Y);
        TMessage move{WM_MOUSEMOVE, 0, MAKELPARAM(cx, cy), 0};
        {
            TStep step("hint");
            Application->HintMouseMessage(Control, move);
        }
        if (gone()) break;
        {
            TStep step("hint shows");
            Application->ActivateHint(at);
        }
        Pump();
        if (!gone()) {
            TStep step("hint goes");
            Application->CancelHint();
        }
        break;
    }
    default: break;
    }
    Pump();
}

// A menu the system opens of its own (an edit's context menu on a right
// click) runs a modal loop: it is closed as soon as it waits for input, so
// no row waits on it.
class TSystemMenuCloser {
public:
    TSystemMenuCloser() : FHook(SetWindowsHookExW(WH_CALLWNDPROC, &Proc, nullptr, GetCurrentThreadId())) {}
    ~TSystemMenuCloser() {
        if (FHook) UnhookWindowsHookEx(FHook);
    }
    TSystemMenuCloser(const TSystemMenuCloser&) = delete;
    TSystemMenuCloser& operator=(const TSystemMenuCloser&) = delete;

private:
    static LRESULT CALLBACK Proc(int Code, WPARAM W, LPARAM L) {
        if (Code == HC_ACTION) {
            const auto* m = reinterpret_cast<const CWPSTRUCT*>(L);
            if (m->message == WM_ENTERIDLE && m->wParam == MSGF_MENU) EndMenu();
        }
        return CallNextHookEx(nullptr, Code, W, L);
    }
    HHOOK FHook;
};

// What every row's form holds besides the control and what its maker put
// there: an action in a list, a pop-up menu whose item is linked to the
// action, an image list and an application-events component; each control
// the form owns that takes a pop-up menu, an action or an image list, and
// each other component of the form that takes an image list, gets them; a
// control that can be transparent is (it paints its parent behind itself).
void Furnish(TForm* Form) {
    auto* images = Create<TImageList>(Form);
    images->SetName(L"SweepImages");
    images->SetWidth(16);
    images->SetHeight(16);
    {
        TBitmap bitmap(16, 16);
        bitmap.GetCanvas()->GetBrush()->SetColor(clTeal);
        bitmap.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
        images->Add(&bitmap, nullptr);
    }
    auto* list = Create<TActionList>(Form);
    list->SetName(L"SweepActions");
    auto* action = Create<TAction>(Form);
    action->SetName(L"SweepAction");
    action->SetCaption(L"Act");
    action->SetActionList(list);
    auto* menu = Create<TPopupMenu>(Form);
    menu->SetName(L"SweepPopup");
    auto* item = Create<TMenuItem>(menu);
    item->SetName(L"SweepItem");
    item->SetAction(action);
    menu->GetItems()->Add(item);
    auto* events = Create<TApplicationEvents>(Form);
    events->SetName(L"SweepAppEvents");
    std::vector<TComponent*> components;
    for (int i = 0; i < Form->ComponentCount(); ++i) components.push_back(Form->Components(i));
    for (TComponent* c : components) {
        // Any published reference to an image list left empty.
        for (PPropInfo p : GetPropList(c, TTypeKinds{tkClass}, false)) {
            TClass type = p->PropType->Data.ClassType;
            if (!p->SetObj || c == images || !type || !type->InheritsFrom(TCustomImageList::StaticClass()))
                continue;
            if (!GetObjectProp(c, p)) SetObjectProp(c, p, images);
        }
        if (!dynamic_cast<TControl*>(c)) continue;
        if (PPropInfo p = GetPropInfo(c, L"PopupMenu", TTypeKinds{tkClass}); p && !GetObjectProp(c, p))
            SetObjectProp(c, p, menu);
        if (PPropInfo p = GetPropInfo(c, L"Action", TTypeKinds{tkClass}); p && !GetObjectProp(c, p))
            SetObjectProp(c, p, action);
        if (PPropInfo p = GetPropInfo(c, L"Transparent"); p && p->SetOrd && SameText(p->PropType->Name, L"Boolean"))
            SetOrdProp(c, p, 1);
    }
}

// Another object on the row's form whose events the sweep binds: the form,
// what the form owns (controls, menus, actions, lists), the items of its
// menus, and the child controls inside them that the program may free: a
// part a control made for itself and wired to itself (a pager's buttons, a
// scroll bar) is left to it. Label names it the same way on each new form.
struct TTarget {
    TComponent* Object = nullptr;
    std::string Label;
    std::string ClassName;
    std::vector<PPropInfo> Events;  // the bindable ones nobody bound
    std::vector<std::string> Unbound;  // those the sweep cannot bind: "Event: why"
    bool Freeable = false;          // a row may free it
    TComponent* Next = nullptr;     // its next sibling, when a row may free that
    TComponent* Parent = nullptr;   // its parent, when a row may free that
    bool Linked = false;            // it runs an action when its OnClick is not bound
};

// Whether any published event of Object is bound already (by the control
// that made it).
bool Wired(TComponent* Object) {
    for (PPropInfo p : GetPropList(Object, TTypeKinds{tkMethod}, false))
        if (GetMethodProp(Object, p)) return true;
    return false;
}

// The one after Object among its siblings: in its parent's controls, its
// parent item's items, its list's actions or its owner's components.
TComponent* NextSibling(TComponent* Object) {
    if (auto* c = dynamic_cast<TControl*>(Object)) {
        TWinControl* parent = c->GetParent();
        if (!parent) return nullptr;
        for (int i = 0; i + 1 < parent->GetControlCount(); ++i)
            if (parent->GetControl(i) == c) return parent->GetControl(i + 1);
        return nullptr;
    }
    if (auto* item = dynamic_cast<TMenuItem*>(Object)) {
        TMenuItem* parent = item->GetParent();
        if (!parent) return nullptr;
        for (int i = 0; i + 1 < parent->GetCount(); ++i)
            if (parent->GetItem(i) == item) return parent->GetItem(i + 1);
        return nullptr;
    }
    if (auto* action = dynamic_cast<TContainedAction*>(Object)) {
        TCustomActionList* list = action->GetActionList();
        const int i = action->GetIndex();
        return list && i >= 0 && i + 1 < list->GetActionCount() ? list->GetAction(i + 1) : nullptr;
    }
    TComponent* owner = Object->Owner();
    if (!owner) return nullptr;
    const int i = Object->GetComponentIndex();
    return i >= 0 && i + 1 < owner->ComponentCount() ? owner->Components(i + 1) : nullptr;
}

// What holds Object: a control's parent, a menu item's parent item (its
// menu, for an item at the top), an action's list.
TComponent* ParentOf(TComponent* Object) {
    if (auto* c = dynamic_cast<TControl*>(Object)) return c->GetParent();
    if (auto* item = dynamic_cast<TMenuItem*>(Object)) {
        TMenuItem* parent = item->GetParent();
        if (parent && parent->GetParent()) return parent;
        return item->GetParentMenu();
    }
    if (auto* action = dynamic_cast<TContainedAction*>(Object)) return action->GetActionList();
    return nullptr;
}

// Whether a control or item runs an action when clicked with no OnClick.
bool LinkedToAction(TComponent* Object) {
    PPropInfo p = GetPropInfo(Object, L"Action", TTypeKinds{tkClass});
    return p && GetObjectProp(Object, p);
}

std::vector<TTarget> Targets(TForm* Form, TControl* Control) {
    std::vector<TTarget> targets;
    std::vector<TComponent*> seen;
    std::map<std::string, int> unnamed;  // class -> how many so far
    std::function<void(TComponent*)> visit = [&](TComponent* c) {
        if (!c || std::find(seen.begin(), seen.end(), c) != seen.end()) return;
        seen.push_back(c);
        const bool own = c->Owner() == Form || c == Form || dynamic_cast<TMenuItem*>(c);
        if (c != Control && (own || !Wired(c)) && !c->ComponentStyle().Contains(csSubComponent)) {
            TTarget t;
            t.Object = c;
            t.ClassName = Narrow(c->ClassName());
            if (!c->GetName().empty()) {
                t.Label = Narrow(c->GetName());
            } else {
                const std::string cls = Narrow(c->ClassName());
                t.Label = cls + "#" + std::to_string(unnamed[cls]++);
            }
            for (PPropInfo p : GetPropList(ClassTypeInfo(c->ClassType()), TTypeKinds{tkMethod}, false)) {
                if (GetMethodProp(c, p)) continue;
                std::string why;
                if (Bindable(p, why))
                    t.Events.push_back(p);
                else
                    t.Unbound.push_back(Narrow(p->Name) + ": " + why);
            }
            t.Freeable = true;
            t.Linked = LinkedToAction(c);
            // Another object a row may free: not the control nor the form
            // (rows of their own), nor a part a control made for itself.
            auto mayFree = [&](TComponent* o) {
                return o && o != Control && o != Form && !o->ComponentStyle().Contains(csSubComponent) &&
                       (o->Owner() == Form || dynamic_cast<TMenuItem*>(o) || !Wired(o));
            };
            if (TComponent* next = NextSibling(c); mayFree(next)) t.Next = next;
            if (TComponent* parent = ParentOf(c); mayFree(parent)) t.Parent = parent;
            targets.push_back(std::move(t));
        }
        // Only what the program made, and what they hold.
        if (!own && c != Control && Wired(c)) return;
        if (auto* menu = dynamic_cast<TMenu*>(c)) visit(menu->GetItems());
        if (auto* item = dynamic_cast<TMenuItem*>(c))
            for (int i = 0; i < item->GetCount(); ++i) visit(item->GetItem(i));
        if (auto* w = dynamic_cast<TWinControl*>(c))
            for (int i = 0; i < w->GetControlCount(); ++i) visit(w->GetControl(i));
        if (c == Form)
            for (int i = 0; i < Form->ComponentCount(); ++i) visit(Form->Components(i));
    };
    visit(Form);
    return targets;
}

// Whether Label matches Pattern, where a "*" stands for any run of
// characters; a pattern without one matches the labels it starts.
bool Matches(const std::string& Label, const std::string& Pattern) {
    if (Pattern.find('*') == std::string::npos) return Label.compare(0, Pattern.size(), Pattern) == 0;
    std::function<bool(size_t, size_t)> match = [&](size_t l, size_t p) -> bool {
        if (p == Pattern.size()) return l == Label.size();
        if (Pattern[p] == '*') {
            for (size_t k = l; k <= Label.size(); ++k)
                if (match(k, p + 1)) return true;
            return false;
        }
        return l < Label.size() && Label[l] == Pattern[p] && match(l + 1, p + 1);
    };
    return match(0, 0);
}

}  // namespace

// The calls after the mark are a step of their own: without frames (the
// 32-bit build) the step alone tells them from the set-up's.
void EndOfSetUp() {
    if (gSetUpDone) return;
    gSetUpDone = true;
    gStep += " after set-up";
}

TControl* PlaceFreeMe(TForm* Form, TClass Class, TWinControl* Parent, const TRect& Bounds) {
    auto* control = dynamic_cast<TControl*>(Class->Factory(Form));
    if (!control) return nullptr;
    control->SetName(L"FreeMe");
    control->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    control->SetParent(Parent ? Parent : Form);
    return control;
}

// A driver's rows whose handlers free at their first call after the
// driver's set-up (EndOfSetUp) are keyed by the driver's index plus this.
constexpr int kAfterSetUp = 1000;

TSweepResult RunEventSweep(const std::vector<TSweepClass>& Classes, const std::vector<TPendingRow>& Listed) {
    TSweepResult result;
    // SWEEP_PENDING adds patterns for a run by hand (separated by "|"), so
    // that a sweep goes on past a row it has just found failing.
    std::vector<TPendingRow> Pending = Listed;
    if (const char* more = std::getenv("SWEEP_PENDING")) {
        std::string all(more);
        for (size_t at = 0; at <= all.size();) {
            const size_t bar = std::min(all.find('|', at), all.size());
            if (bar > at) Pending.push_back({all.substr(at, bar - at), "SWEEP_PENDING"});
            at = bar + 1;
        }
    }
    // SWEEP_ONLY runs only the rows whose labels match its patterns
    // (separated by "|"), for a run by hand that retries one path.
    std::vector<std::string> only;
    if (const char* rows = std::getenv("SWEEP_ONLY")) {
        std::string all(rows);
        for (size_t at = 0; at <= all.size();) {
            const size_t bar = std::min(all.find('|', at), all.size());
            if (bar > at) only.push_back(all.substr(at, bar - at));
            at = bar + 1;
        }
    }
    // SWEEP_PART "K/N" runs every N-th row from the K-th on (0-based), so
    // that the rows of one long class run in N programs side by side; each
    // counts the drivers itself, and the counting finds the same rows in
    // the same order in each.
    int part = 0, parts = 1;
    if (const char* p = std::getenv("SWEEP_PART")) {
        if (std::sscanf(p, "%d/%d", &part, &parts) != 2 || parts < 1 || part < 0 || part >= parts) {
            ADD_FAILURE() << "SWEEP_PART is not K/N with 0 <= K < N: " << p;
            part = 0;
            parts = 1;
        }
    }
    // SWEEP_LIST names the rows a run would run, without running them.
    const bool listOnly = std::getenv("SWEEP_LIST") != nullptr;
    int rowIndex = 0;  // of the rows not pending, in every class
    TSystemMenuCloser menus;
    for (const TSweepClass& entry : Classes) {
        const std::string className = Narrow(entry.Class->Name);
        auto make = [&](TForm* Form) -> TControl* {
            TControl* control = entry.Make ? entry.Make(Form)
                                           : PlaceFreeMe(Form, entry.Class, nullptr, TRect(10, 10, 170, 70));
            if (!control) return nullptr;
            if (entry.Furnish) entry.Furnish(Form);
            Furnish(Form);
            return control;
        };
        // A form is swept where its library makes one (its maker): made
        // alone, it would have nothing to drive.
        if (!entry.Make && entry.Class->InheritsFrom(TCustomForm::StaticClass())) {
            result.Skipped.push_back(className + ": a window of its own, made and driven by the control it serves");
            continue;
        }
        if (!entry.Make && !entry.Class->InheritsFrom(TControl::StaticClass())) {
            result.Skipped.push_back(className + ": not a control; its events come from the controls that use it");
            continue;
        }
        std::vector<PPropInfo> events;
        for (PPropInfo p : GetPropList(ClassTypeInfo(entry.Class), TTypeKinds{tkMethod}, false)) {
            std::string why;
            if (Bindable(p, why))
                events.push_back(p);
            else
                result.Skipped.push_back(className + "." + Narrow(p->Name) + ": " + why);
        }
        // Which drivers reach which events: every event counted at once, on
        // a control of its own for each driver.
        std::map<int, std::vector<int>> reached;  // event index -> drivers
        std::map<std::pair<int, int>, TCallPath> paths;  // (event, driver) -> first call's path
        // The other objects' events, by "Target.Event": the drivers that
        // reach each, and the first call's path. A path met already, for
        // any object of the same class and the same event, adds no row: the
        // same code runs after the free. (A driver, here and in reached, is
        // its index, plus kAfterSetUp for the rows that free after its
        // set-up.)
        struct TOther {
            std::string Target, Event, TargetClass;
            bool Freeable = false, HasNext = false, HasParent = false, IsForm = false;
            std::vector<int> Drivers;
        };
        std::vector<TOther> others;
        std::vector<std::pair<std::string, TCallPath>> otherPaths;  // ("Class.Event", path) met
        const int driverCount = drCount + static_cast<int>(entry.Extra.size());
        auto drive = [&](int Key, TForm* Form, TControl* Control, const std::function<bool()>& Until) {
            const int Driver = Key % kAfterSetUp;
            gSetUpDone = false;
            if (Driver < drCount) {
                Drive(static_cast<TDriver>(Driver), Form, Control, Until);
                return;
            }
            TFreeGuard control(Control), form(Form);
            TStep step(entry.Extra[Driver - drCount].Name);
            entry.Extra[Driver - drCount].Run(
                Form, Control, [&] { return control.Freed() || form.Freed(); }, Until);
            Pump();
        };
        auto driverName = [&](int Key) -> std::string {
            const int Driver = Key % kAfterSetUp;
            const std::string name =
                Driver < drCount ? DriverName(static_cast<TDriver>(Driver)) : entry.Extra[Driver - drCount].Name;
            return Key >= kAfterSetUp ? name + " after set-up" : name;
        };
        // Every other object's event met while counting, by object:
        // (label, class) -> events; those no driver reaches are listed.
        std::vector<std::pair<std::pair<std::string, std::string>, std::vector<std::string>>> otherEvents;
        // Those a driver reached, rows of their own or not: "Label.Event".
        std::vector<std::string> otherReached;
        bool made = true;
        // Counts what Driver reaches, on a form of its own. ClicksUnbound:
        // the OnClick of the control and of every object linked to an action
        // stay unbound, so that the action runs; what the drive reaches then
        // and not before adds rows. Answers whether an OnClick that keeps an
        // action from running was reached (a count without them is due).
        auto count = [&](int driver, bool ClicksUnbound) -> bool {
            Trace(std::string(ClicksUnbound ? "reach without OnClick " : "reach ") + className, driverName(driver));
            // Watched throughout on the faulting heap: a block freed while
            // the form is made and touched afterwards (by the drive, or by
            // the control's destruction) stops here; the rows, made the same
            // way, watch only from their drive on.
            const std::string countLabel =
                className + "/" + driverName(driver) + (ClicksUnbound ? "/counting without OnClick" : "/counting");
            TFaultingHeapScope faulting(countLabel.c_str());
            TForm* form = NewForm();
            TFreeGuard formAlive(form);
            TControl* control = make(form);
            if (!control) {
                ADD_FAILURE() << className << " makes no control";
                delete form;
                made = false;
                return false;
            }
            PumpPending();
            const bool controlLinked = LinkedToAction(control);
            auto unboundClick = [&](PPropInfo p, bool Linked) {
                return ClicksUnbound && SameText(p->Name, L"OnClick") && Linked;
            };
            std::vector<std::unique_ptr<TSweepHandler>> counters(events.size());
            for (size_t i = 0; i < events.size(); ++i) {
                if (unboundClick(events[i], true)) continue;
                counters[i] = std::make_unique<TSweepHandler>();
                Bind(control, events[i], *counters[i]);
            }
            std::vector<TTarget> targets = Targets(form, control);
            struct TOtherCounter {
                TComponent* Object;
                std::unique_ptr<TFreeGuard> Alive;
                PPropInfo Prop;
                std::unique_ptr<TSweepHandler> Handler;
                const TTarget* Target;
            };
            std::vector<TOtherCounter> otherCounters;
            for (const TTarget& t : targets) {
                auto seen = std::find_if(otherEvents.begin(), otherEvents.end(),
                                         [&](const auto& e) { return e.first.first == t.Label; });
                if (seen == otherEvents.end()) {
                    otherEvents.push_back({{t.Label, t.ClassName}, {}});
                    seen = otherEvents.end() - 1;
                    for (const std::string& e : t.Unbound)
                        result.Skipped.push_back(className + ": " + t.Label + " (" + t.ClassName + ")." + e);
                }
                for (PPropInfo p : t.Events) {
                    const std::string name = Narrow(p->Name);
                    if (std::find(seen->second.begin(), seen->second.end(), name) == seen->second.end())
                        seen->second.push_back(name);
                    if (unboundClick(p, t.Linked)) continue;
                    TOtherCounter c{t.Object, std::make_unique<TFreeGuard>(t.Object), p,
                                    std::make_unique<TSweepHandler>(), &t};
                    Bind(t.Object, p, *c.Handler);
                    otherCounters.push_back(std::move(c));
                }
            }
            // A driver may free the control itself (a pager clearing its
            // pages frees the page swept).
            TFreeGuard alive(control);
            drive(driver, form, control, [] { return false; });
            for (auto& c : counters)
                if (c) c->Armed = false;
            for (auto& c : otherCounters) c.Handler->Armed = false;
            bool hidden = false;  // an OnClick that keeps an action from running was reached
            for (size_t i = 0; i < events.size(); ++i) {
                if (!counters[i] || !counters[i]->Calls) continue;
                if (SameText(events[i]->Name, L"OnClick") && controlLinked) hidden = true;
                const int event = static_cast<int>(i);
                auto& by = reached[event];
                // Counted again without the OnClicks: what this driver
                // reached before adds nothing.
                if (ClicksUnbound && std::find(by.begin(), by.end(), driver) != by.end()) continue;
                // A driver that reaches the event the way an earlier one
                // did adds no row; nor does a call after the set-up that
                // comes the way a first call did.
                auto add = [&](int Key, const TCallPath& Path) {
                    if (!Path.Frames.empty() &&
                        std::any_of(by.begin(), by.end(), [&](int d) { return paths[{event, d}] == Path; })) {
                        if (!ClicksUnbound) ++result.Shared;
                        return;
                    }
                    by.push_back(Key);
                    paths[{event, Key}] = Path;
                };
                add(driver, counters[i]->FirstCall);
                if (counters[i]->CalledInSetUp && counters[i]->LaterCalls)
                    add(driver + kAfterSetUp, counters[i]->LaterCall);
            }
            for (const TOtherCounter& c : otherCounters) {
                if (!c.Handler->Calls) continue;
                const std::string eventName = Narrow(c.Prop->Name);
                if (const std::string reachedName = c.Target->Label + "." + eventName;
                    std::find(otherReached.begin(), otherReached.end(), reachedName) == otherReached.end())
                    otherReached.push_back(reachedName);
                if (eventName == "OnClick" && c.Target->Linked) hidden = true;
                // (The object may be gone: a driver may free it.)
                const std::string kind = c.Target->ClassName + "." + eventName;
                // Without the call's frames (the 32-bit build) the step
                // alone tells the paths apart: a driver's own calls are
                // named by the driver, the shared steps are one path.
                auto add = [&](int Key, const TCallPath& Path) {
                    if (std::any_of(otherPaths.begin(), otherPaths.end(),
                                    [&](const auto& m) { return m.first == kind && m.second == Path; })) {
                        if (!ClicksUnbound) ++result.Shared;
                        return;
                    }
                    otherPaths.emplace_back(kind, Path);
                    auto o = std::find_if(others.begin(), others.end(), [&](const TOther& x) {
                        return x.Target == c.Target->Label && x.Event == eventName;
                    });
                    if (o == others.end()) {
                        others.push_back({c.Target->Label, eventName, c.Target->ClassName, c.Target->Freeable,
                                          c.Target->Next != nullptr, c.Target->Parent != nullptr, c.Object == form,
                                          {}});
                        o = others.end() - 1;
                    }
                    if (std::find(o->Drivers.begin(), o->Drivers.end(), Key) == o->Drivers.end())
                        o->Drivers.push_back(Key);
                };
                add(driver, c.Handler->FirstCall);
                if (c.Handler->CalledInSetUp && c.Handler->LaterCalls)
                    add(driver + kAfterSetUp, c.Handler->LaterCall);
            }
            // The counters go before the control does: its destruction may
            // still raise events.
            if (!alive.Freed())
                for (size_t i = 0; i < events.size(); ++i)
                    if (counters[i]) SetMethodProp(control, events[i], TMethod());
            for (const TOtherCounter& c : otherCounters)
                if (!c.Alive->Freed()) SetMethodProp(c.Object, c.Prop, TMethod());
            otherCounters.clear();
            if (!formAlive.Freed()) delete form;
            PumpPending();
            return hidden;
        };
        for (int driver = 0; driver < driverCount && made; ++driver)
            if (count(driver, false) && made) count(driver, true);
        if (!made) continue;

        // One row: a new form and control, Bind arms the row's handler on
        // it, the driver drives, and the form goes on.
        auto runRow = [&](const std::string& Label, int Driver,
                          const std::function<TComponent*(TForm*, TControl*, TSweepHandler&)>& Arm) {
            if (std::any_of(Pending.begin(), Pending.end(),
                            [&](const TPendingRow& p) { return Matches(Label, p.Pattern); })) {
                const auto p = std::find_if(Pending.begin(), Pending.end(),
                                            [&](const TPendingRow& p) { return Matches(Label, p.Pattern); });
                result.Pending.push_back(Label + " (" + p->Path + ")");
                return;
            }
            if (rowIndex++ % parts != part) return;
            if (!only.empty() &&
                std::none_of(only.begin(), only.end(), [&](const std::string& o) { return Matches(Label, o); }))
                return;
            SCOPED_TRACE(Label);
            Trace("row", Label);
            ++result.Rows;
            if (listOnly) {
                std::printf("  row %s\n", Label.c_str());
                return;
            }
            // The form too is made on the faulting heap: a touch of it once
            // freed stops there.
            TFaultingHeapScope faulting(Label.c_str());
            // The form is made as in the counting phase, which watches its
            // making: frees from the drive on are watched (a freed block
            // faults at once), those before are not, which spares the heap
            // its costliest step for most of a row's frees.
            TUnwatchedScope making;
            TForm* form = NewForm();
            TSweepHandler handler;
            TFreeGuard formAlive(form);
            {
                TControl* control = make(form);
                PumpPending();
                handler.Frees = true;
                handler.Later = Driver >= kAfterSetUp;
                handler.Control = control;
                handler.Holder = control->GetParent() ? static_cast<TComponent*>(control->GetParent()) : form;
                handler.Form = form;
                TComponent* bound = Arm(form, control, handler);
                if (!bound) {
                    ADD_FAILURE() << "the row's object is not on the new form";
                    delete form;
                    return;
                }
                TFreeGuard boundAlive(bound);
                // A drop is taken only where OnDragOver accepts it, as the
                // counting's bound OnDragOver does: a handler that leaves
                // Accept as the control set it.
                TSweepHandler accepter;
                PPropInfo dragOver = nullptr;
                for (PPropInfo p : GetPropList(bound, TTypeKinds{tkMethod}, false))
                    if (TMethod m = GetMethodProp(bound, p); m && m.Data == &handler && SameText(p->Name, L"OnDragDrop"))
                        if (PPropInfo over = GetPropInfo(bound, L"OnDragOver", TTypeKinds{tkMethod});
                            over && !GetMethodProp(bound, over))
                            dragOver = over;
                if (dragOver) Bind(bound, dragOver, accepter);
                making.Watch();
                auto ran = [&] { return (handler.Later ? handler.LaterCalls : handler.Calls) > 0; };
                drive(Driver, form, control, ran);
                PumpPending();
                // The form goes on: the pointer passes over where the
                // control was, and it paints.
                // (The pointer's move is a leave for the control, whose
                // handler may free the form only now.)
                if (!formAlive.Freed()) SendMouse(form, WM_MOUSEMOVE, 40, 40);
                if (!formAlive.Freed()) SendMouse(form, WM_LBUTTONDOWN, 40, 40, MK_LBUTTON);
                if (!formAlive.Freed()) SendMouse(form, WM_LBUTTONUP, 40, 40);
                if (!formAlive.Freed()) {
                    MemoryBitmap bitmap(form->GetClientWidth(), form->GetClientHeight());
                    form->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.DC()), 0);
                }
                PumpPending();
                // Not freed (the event did not come again): it goes without
                // its handler.
                handler.Armed = false;
                accepter.Armed = false;
                if (!boundAlive.Freed())
                    for (PPropInfo p : GetPropList(bound, TTypeKinds{tkMethod}, false))
                        if (TMethod m = GetMethodProp(bound, p); m && (m.Data == &handler || m.Data == &accepter))
                            SetMethodProp(bound, p, TMethod());
                // A row proves its handler ran: one that never ran freed
                // nothing and is listed with the events no driver reaches.
                if (!ran()) {
                    --result.Rows;
                    result.Unreached.push_back(Label + " (its drive did not reach it)");
                }
            }
            // The form's destruction is not watched either: what the row's
            // handler freed stays watched, so a destructor that touches it
            // still stops; the destruction of a form as made is watched in
            // the counting phase.
            TUnwatchedScope teardown;
            if (!formAlive.Freed()) delete form;
            PumpPending();
        };

        for (size_t i = 0; i < events.size(); ++i) {
            const std::string eventName = className + "." + Narrow(events[i]->Name);
            if (reached.find(static_cast<int>(i)) == reached.end()) {
                result.Unreached.push_back(eventName);
                continue;
            }
            for (int driver : reached[static_cast<int>(i)])
                for (TVictim victim : {vSender, vHolder})
                    runRow(eventName + "/" + driverName(driver) + "/" + (victim == vSender ? "Sender" : "holder"), driver,
                           [&](TForm*, TControl* Control, TSweepHandler& Handler) -> TComponent* {
                               Handler.Victim = victim;
                               Bind(Control, events[i], Handler);
                               return Control;
                           });
        }
        // Another object's event while the control is driven: its handler
        // frees the control, the object, the object's next sibling, or the
        // form.
        const int ownRows = result.Rows;
        for (const TOther& o : others) {
            enum { fX, fO, fNext, fParent, fForm };
            for (int driver : o.Drivers)
                for (int victim : {fX, fO, fNext, fParent, fForm}) {
                    if (victim == fO && !o.Freeable) continue;
                    if (victim == fNext && !o.HasNext) continue;
                    if (victim == fParent && !o.HasParent) continue;
                    // The form's own event: freeing itself frees the form.
                    if (victim == fForm && o.IsForm) continue;
                    static const char* const names[] = {"frees the control", "frees itself", "frees its next",
                                                        "frees its parent", "frees the form"};
                    const std::string label =
                        className + "/" + driverName(driver) + "/" + o.Target + "." + o.Event + "/" + names[victim];
                    runRow(label, driver, [&](TForm* Form, TControl* Control, TSweepHandler& Handler) -> TComponent* {
                        for (const TTarget& t : Targets(Form, Control)) {
                            if (t.Label != o.Target) continue;
                            PPropInfo prop = GetPropInfo(t.Object, String(o.Event.begin(), o.Event.end()),
                                                         TTypeKinds{tkMethod});
                            if (!prop) return nullptr;
                            TComponent* v = victim == fX       ? static_cast<TComponent*>(Control)
                                            : victim == fO     ? t.Object
                                            : victim == fNext   ? t.Next
                                            : victim == fParent ? t.Parent
                                                               : static_cast<TComponent*>(Form);
                            if (!v) return nullptr;
                            if (victim == fForm && t.Object == Form) return nullptr;
                            Handler.FreeFixed(v);
                            Bind(t.Object, prop, Handler);
                            return t.Object;
                        }
                        return nullptr;
                    });
                }
        }
        result.OtherRows += result.Rows - ownRows;
        // The other objects' events no driver reaches, an object a line.
        for (const auto& [object, names] : otherEvents) {
            std::string line;
            for (const std::string& e : names)
                if (std::find(otherReached.begin(), otherReached.end(), object.first + "." + e) == otherReached.end())
                    line += (line.empty() ? "" : ", ") + e;
            if (!line.empty())
                result.Unreached.push_back(className + ": " + object.first + " (" + object.second + ") " + line);
        }
    }
    return result;
}

void Report(const TSweepResult& Result) {
    std::printf("event sweep: %d rows, %d of them other objects' events (%d events reached as an earlier driver "
                "reached them)\n",
                Result.Rows, Result.OtherRows, Result.Shared);
    for (const std::string& e : Result.Unreached) std::printf("  no driver reaches %s\n", e.c_str());
    for (const std::string& e : Result.Skipped) std::printf("  not swept: %s\n", e.c_str());
    for (const std::string& e : Result.Pending) std::printf("  pending (not mended yet): %s\n", e.c_str());
}

}  // namespace testsupport::sweep
