#include "EventSweep.h"

#include "FaultingHeap.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>

namespace testsupport::sweep {

const char* DriverName(TDriver Driver) {
    static const char* const names[drCount] = {"loaded", "show and hide", "focus in and out", "pointer",
                                               "double click", "right pointer", "keys", "paint", "resize",
                                               "timers"};
    return Driver >= 0 && Driver < drCount ? names[Driver] : "?";
}

namespace {

std::string Narrow(const String& Text) { return std::string(Text.begin(), Text.end()); }

// The handler of one event of a row: counts its calls and, when it frees,
// frees its victim on the first.
struct TSweepHandler : TObject {
    bool Frees = false;
    TVictim Victim = vSender;
    TComponent* Control = nullptr;
    TComponent* Holder = nullptr;
    TComponent* Form = nullptr;
    int Calls = 0;

    void Fire(TObject* Sender) {
        if (++Calls > 1 || !Frees) return;
        TComponent* victim = Holder;
        if (Victim == vSender) {
            // The Sender is freed when it is the control or what holds it;
            // an event that hands on a part of the control frees the control.
            auto* s = dynamic_cast<TComponent*>(Sender);
            victim = s && (s == Control || s == Holder || s == Form) ? s : Control;
        }
        delete victim;
    }
};

// The events a row can bind: procedures whose first parameter is the Sender.
bool Bindable(PPropInfo Prop, std::string& Why) {
    const TTypeData& d = Prop->PropType->Data;
    if (!d.Signature) {
        Why = "no delegate type";
        return false;
    }
    if (d.MethodKind != mkProcedure || !d.ResultType.empty()) {
        Why = "a function: its handler answers";
        return false;
    }
    if (d.Params.empty() || !SameText(d.Params[0].ParamName, L"Sender")) {
        Why = "its first parameter is not the Sender";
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
    if (auto* w = dynamic_cast<TWinControl*>(Control)) {
        SendMouse(w, Msg, X, Y, Keys);
        return;
    }
    if (TWinControl* parent = Control->GetParent())
        SendMouse(parent, Msg, Control->GetLeft() + X, Control->GetTop() + Y, Keys);
}

bool Focusable(TControl* Control) {
    auto* w = dynamic_cast<TWinControl*>(Control);
    return w && w->CanFocus();
}

// Drives the control by Driver; stops once the control or the form is gone.
// Until: for the timers, whether what was waited for has happened.
void Drive(TDriver Driver, TForm* Form, TControl* Control, const std::function<bool()>& Until) {
    TFreeGuard control(Control), form(Form);
    auto gone = [&] { return control.Freed() || form.Freed(); };
    const int cx = std::max(1, Control->GetWidth() / 2), cy = std::max(1, Control->GetHeight() / 2);
    switch (Driver) {
    case drLoaded:
        Control->Loading();
        Control->Loaded();
        break;
    case drShowHide:
        Control->SetVisible(false);
        PumpPending();
        if (!gone()) Control->SetVisible(true);
        break;
    case drFocus: {
        if (!Focusable(Control)) break;
        static_cast<TWinControl*>(Control)->SetFocus();
        PumpPending();
        if (gone()) break;
        auto* other = Create<TEdit>(Form);
        other->SetBounds(4, Form->GetClientHeight() - 24, 60, 20);
        other->SetParent(Form);
        other->SetFocus();
        break;
    }
    case drPointer:
        Mouse(Control, WM_MOUSEMOVE, 2, 2);
        if (!gone()) Mouse(Control, WM_MOUSEMOVE, cx, cy);
        if (!gone()) Mouse(Control, WM_LBUTTONDOWN, cx, cy, MK_LBUTTON);
        if (!gone()) Mouse(Control, WM_LBUTTONUP, cx, cy);
        if (!gone()) SendMouse(Form, WM_MOUSEMOVE, 2, Form->GetClientHeight() - 2);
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
        static_cast<TWinControl*>(Control)->SetFocus();
        PumpPending();
        for (uint16_t key : {uint16_t(VK_RIGHT), uint16_t(VK_SPACE), uint16_t(VK_RETURN), uint16_t('A'),
                             uint16_t(VK_ESCAPE)}) {
            if (gone()) break;
            PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
            if (key == 'A') PostMessageW(GetFocus(), WM_CHAR, L'a', 1);
            PostMessageW(GetFocus(), WM_KEYUP, key, 0xC0000001);
            PumpPending();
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
    case drTimers:
        PumpAppUntil([&] { return gone() || Until(); }, 600);
        break;
    default: break;
    }
    PumpPending();
}

struct TClassEvents {
    std::vector<PPropInfo> Events;
};

}  // namespace

TControl* PlaceFreeMe(TForm* Form, TClass Class, TWinControl* Parent, const TRect& Bounds) {
    auto* control = dynamic_cast<TControl*>(Class->Factory(Form));
    if (!control) return nullptr;
    control->SetName(L"FreeMe");
    control->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    control->SetParent(Parent ? Parent : Form);
    return control;
}

TSweepResult RunEventSweep(const std::vector<TSweepClass>& Classes, const std::vector<std::string>& Pending) {
    TSweepResult result;
    for (const TSweepClass& entry : Classes) {
        const std::string className = Narrow(entry.Class->Name);
        auto make = [&](TForm* Form) -> TControl* {
            if (entry.Make) return entry.Make(Form);
            return PlaceFreeMe(Form, entry.Class, nullptr, TRect(10, 10, 170, 70));
        };
        if (entry.Class->InheritsFrom(TCustomForm::StaticClass())) {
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
        if (events.empty()) continue;
        // Which drivers reach which events: every event counted at once, on
        // a control of its own for each driver.
        std::map<int, std::vector<int>> reached;  // event index -> drivers
        const int driverCount = drCount + static_cast<int>(entry.Extra.size());
        auto drive = [&](int Driver, TForm* Form, TControl* Control, const std::function<bool()>& Until) {
            if (Driver < drCount) {
                Drive(static_cast<TDriver>(Driver), Form, Control, Until);
                return;
            }
            TFreeGuard control(Control), form(Form);
            entry.Extra[Driver - drCount].Run(
                Form, Control, [&] { return control.Freed() || form.Freed(); }, Until);
            PumpPending();
        };
        auto driverName = [&](int Driver) -> std::string {
            return Driver < drCount ? DriverName(static_cast<TDriver>(Driver)) : entry.Extra[Driver - drCount].Name;
        };
        for (int driver = 0; driver < driverCount; ++driver) {
            TForm* form = NewForm();
            TControl* control = make(form);
            if (!control) {
                ADD_FAILURE() << className << " makes no control";
                delete form;
                break;
            }
            PumpPending();
            std::vector<std::unique_ptr<TSweepHandler>> counters;
            for (PPropInfo p : events) {
                counters.push_back(std::make_unique<TSweepHandler>());
                Bind(control, p, *counters.back());
            }
            // A driver may free the control itself (a pager clearing its
            // pages frees the page swept).
            TFreeGuard alive(control);
            drive(driver, form, control, [] { return false; });
            for (size_t i = 0; i < events.size(); ++i)
                if (counters[i]->Calls) reached[static_cast<int>(i)].push_back(driver);
            // The counters go before the control does: its destruction may
            // still raise events.
            if (!alive.Freed())
                for (PPropInfo p : events) SetMethodProp(control, p, TMethod());
            delete form;
            PumpPending();
        }
        for (size_t i = 0; i < events.size(); ++i) {
            const std::string eventName = className + "." + Narrow(events[i]->Name);
            if (reached.find(static_cast<int>(i)) == reached.end()) {
                result.Unreached.push_back(eventName);
                continue;
            }
            for (int driver : reached[static_cast<int>(i)]) {
                for (TVictim victim : {vSender, vHolder}) {
                    const std::string label = eventName + "/" + driverName(driver) + "/" +
                                              (victim == vSender ? "Sender" : "holder");
                    if (std::any_of(Pending.begin(), Pending.end(),
                                    [&](const std::string& p) { return label.compare(0, p.size(), p) == 0; })) {
                        result.Pending.push_back(label);
                        continue;
                    }
                    SCOPED_TRACE(label);
                    ++result.Rows;
                    // The form too is made on the faulting heap: a touch of
                    // it once freed stops there.
                    TFaultingHeapScope faulting(label.c_str());
                    TForm* form = NewForm();
                    TSweepHandler handler;
                    TFreeGuard formAlive(form);
                    {
                        TControl* control = make(form);
                        PumpPending();
                        handler.Frees = true;
                        handler.Victim = victim;
                        handler.Control = control;
                        handler.Holder = control->GetParent() ? static_cast<TComponent*>(control->GetParent()) : form;
                        handler.Form = form;
                        Bind(control, events[i], handler);
                        drive(driver, form, control, [&] { return handler.Calls > 0; });
                        PumpPending();
                        // The form goes on: the pointer passes over where
                        // the control was, and it paints.
                        if (!formAlive.Freed()) {
                            SendMouse(form, WM_MOUSEMOVE, 40, 40);
                            SendMouse(form, WM_LBUTTONDOWN, 40, 40, MK_LBUTTON);
                            SendMouse(form, WM_LBUTTONUP, 40, 40);
                            MemoryBitmap bitmap(form->GetClientWidth(), form->GetClientHeight());
                            form->Perform(WM_PAINT, reinterpret_cast<WPARAM>(bitmap.DC()), 0);
                        }
                        PumpPending();
                        if (!formAlive.Freed())
                            if (TComponent* left = form->FindComponent(L"FreeMe")) {
                                // Not freed (the event did not come again):
                                // it goes without its handler.
                                SetMethodProp(left, events[i], TMethod());
                            }
                    }
                    if (!formAlive.Freed()) delete form;
                    PumpPending();
                }
            }
        }
    }
    return result;
}

void Report(const TSweepResult& Result) {
    std::printf("event sweep: %d rows\n", Result.Rows);
    for (const std::string& e : Result.Unreached) std::printf("  no driver reaches %s\n", e.c_str());
    for (const std::string& e : Result.Skipped) std::printf("  not swept: %s\n", e.c_str());
    for (const std::string& e : Result.Pending) std::printf("  pending (not mended yet): %s\n", e.c_str());
}

}  // namespace testsupport::sweep
