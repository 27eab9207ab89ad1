// One library's share of the event sweep (EventSweep.h): which source folder
// registers its classes, the routine that registers them, how a class that
// cannot stand alone on a form is made, and the rows found failing and not
// mended yet.
#pragma once

#include "EventSweep.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport::sweep {

struct TSweepLibrary {
    // The folder under components/ whose sources register the classes.
    std::string Folder;
    void (*Register)() = nullptr;
    // By class name: how a control of the class is made (a page inside its
    // pager, a button on its toolbar); a class not named is placed alone.
    std::map<std::string, std::function<TControl*(TForm*)>> Makers;
    // Drivers of the library's own, tried on each of its classes after the
    // shared ones (each decides for itself whether the control is one it
    // can drive).
    std::vector<TExtraDriver> Drivers;
    // Rows left out (see RunEventSweep).
    std::vector<TPendingRow> Pending;
    // What the library adds to each of its forms besides FurnishForm's.
    std::function<void(TForm*)> Furnish = {};
};

// A driver for any control that publishes DropDownButton and DropDownMenu
// (the glow button and the buttons made from it): the drop-down arrow
// pressed, then F4 (FoundationSweep.cpp).
TExtraDriver DropDownArrowDriver();

// What the component libraries bring to every form of the sweep (an office
// hint), for TSweepClass::Furnish (SweepFurnish.cpp).
void FurnishForm(TForm* Form);

// Rows left out in every library: paths of the framework's own (actions,
// pop-up menus) that any control reaches (SweepTest.cpp).
const std::vector<TPendingRow>& CommonPending();

// Each library's share, defined in its own file.
const TSweepLibrary& FoundationSweep();
const TSweepLibrary& ToolbarsSweep();
const TSweepLibrary& RibbonSweep();
const TSweepLibrary& OfficeSweep();

}  // namespace testsupport::sweep
