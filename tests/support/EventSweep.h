// The sweep of a library's events: for every control class the library
// registers and every event its type information publishes, a handler that
// frees (a) the Sender, (b) the control that holds it (its parent: a pager,
// panel, dock panel, toolbar or the form), reached through one shared set of
// drivers that act as a user and a program do. Each row runs on the faulting
// heap (FaultingHeap.h) under the label "Class.Event/driver/victim", so a
// read or write of freed memory or a double free stops the program naming
// the row; an exception reaching the application's handler fails the test
// (the test start-up's hook). After the free the form, when it lives, goes
// on getting messages. A row watches frees (a freed block faults at once)
// from its drive until the form's destruction; what it freed stays watched
// through that destruction. The counting of the drivers watches every free,
// the making and the destruction of its forms too.
//
// The events of the other objects on the form are swept the same way while
// the control is driven: the form, what it owns (controls, menus, actions,
// action lists), its menus' items and the child controls a program may free
// (not a part a control made and wired to itself). Every form also holds an
// action in a list, a pop-up menu whose item is linked to the action and an
// image list, given to each control the form owns that takes them, and an
// application-events component; a class's Furnish adds what its libraries
// bring (an office hint, a styler shared by toolbars and their dock panel).
// An event of another object O gives rows, for every driver that reaches it
// by a path of its own, under the label "Class/driver/O.Event/victim" in
// which O's handler frees the control, O, O's next sibling, O's parent or
// the form.
//
// Every row proves its handler ran: a row whose handler the drive did not
// reach (the counting's other handlers took another path) is listed with
// the events no driver reaches, and so are the other objects' events no
// driver reaches. The counting binds every event at once, and a bound
// OnClick keeps a control or item from running its action: the drivers that
// reach an OnClick count again with the OnClick of the control, and of every
// object linked to an action, unbound, which finds the action's paths. A
// row of an OnDragDrop binds an OnDragOver that accepts the drop, as the
// counting does.
//
// The handler is bound through the event's type information, with no code
// for each event type: an event of the sweep is a procedure whose first
// parameter is its Sender or anything else (a message or a hint's text
// passed by reference, an action); the handler compares that one with the
// objects a row frees, never reads it, and lets the caller clean up the
// parameters, which both calling conventions of the build leave to the
// caller. What it cannot bind (a function, an event without parameters) is
// listed as not swept, for the control and for the other objects alike.
#pragma once

#include "Controls.h"
#include "Forms.h"

#include <functional>
#include <string>
#include <vector>

namespace testsupport::sweep {

// How a row reaches its event, in the order they are tried: the first that
// fires the event names the row.
enum TDriver {
    drLoaded,       // read as the form reader leaves it: Loading, then Loaded
    drShowHide,     // hidden, then shown
    drFocus,        // focused, then the focus moves to another control
    drPointer,      // enter, move, press, release (a click), leave
    drDoubleClick,  // press, release, double click, release
    drRightPointer, // right press and release (context menu, right click)
    drKeys,         // arrow, space, return, a letter, escape through the application's loop
    drPaint,        // a paint of the control
    drResize,       // new bounds
    drTimers,       // the application's loop runs a while (fades, delays)
    drWheel,        // the wheel turned up, then down, over the focused control
    drDrag,         // dragged with automatic drag mode and dropped on itself
    drDock,         // dragged as a dock client onto the form as dock site
    drDockSite,     // a dock site: a panel docked into it, then taken out
    drList,         // a combo box's list: dropped down, a line chosen, closed up
    drHint,         // the application's hint for the control shown, then taken away
    drCount
};
const char* DriverName(TDriver Driver);

// A driver of one library's own (docking, a page change, a styler change):
// Run acts on the control made for the row and stops once Gone() answers
// true (the control or the form was freed). Until, for drivers that wait,
// says whether what was waited for has happened.
struct TExtraDriver {
    std::string Name;
    std::function<void(TForm* Form, TControl* Control, const std::function<bool()>& Gone,
                       const std::function<bool()>& Until)>
        Run;
};

// What a row's handler frees.
enum TVictim { vSender, vHolder };

// A driver whose first steps only set up what its later steps act on (a
// layout stored before it is loaded) marks where its set-up ends: an event
// its set-up reached, and its later steps reach again, also gets rows whose
// handler frees at its first call after the mark (labelled with the
// driver's name and "after set-up").
void EndOfSetUp();

// A class to sweep. Make places a new control of it on Form, named FreeMe
// (and whatever holds it), ready to be driven; empty: the class's factory,
// placed on the form at (10, 10, 160, 60).
// Extra: drivers tried after the shared ones, named in the row's label.
// Furnish: adds to each new form, once the control is made, what the
// component libraries bring to every form (run before the shared
// furnishing, so what it adds gets the pop-up menu, the action and the
// image list too).
struct TSweepClass {
    TClass Class;
    std::function<TControl*(TForm* Form)> Make;
    std::vector<TExtraDriver> Extra = {};
    std::function<void(TForm* Form)> Furnish = {};
};

// The events the drivers did not reach, as "Class.Event", and how many rows
// ran.
struct TSweepResult {
    // Also the rows whose drive did not reach their handler, and the other
    // objects' events no driver reaches ("Object: Event, Event").
    std::vector<std::string> Unreached;
    std::vector<std::string> Skipped;  // events the sweep does not bind, with why
    std::vector<std::string> Pending;  // rows left out as not mended yet, with their path
    int Rows = 0;
    int OtherRows = 0;  // of them, rows of another object's event
    // Events a driver reached by the very calls an earlier driver reached
    // them by: no rows of their own (the same code runs after the free).
    int Shared = 0;
};

// Rows left out of the run: a path the sweep found that is not mended yet.
// Pattern matches the rows' labels ("*" stands for any run of characters; a
// pattern without one matches the labels it starts); Path names the path.
struct TPendingRow {
    std::string Pattern;
    std::string Path;
};

// Pending rows are reported, never run.
TSweepResult RunEventSweep(const std::vector<TSweepClass>& Classes, const std::vector<TPendingRow>& Pending = {});
// Prints what the sweep ran and what it left (for the test's output).
void Report(const TSweepResult& Result);

// Places a control made by Factory in Parent (the form when null), named
// FreeMe, at Bounds.
TControl* PlaceFreeMe(TForm* Form, TClass Class, TWinControl* Parent, const TRect& Bounds);

}  // namespace testsupport::sweep
