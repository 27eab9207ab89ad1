// How the office pager and status bar stylers tell the controls that use
// them of a change: each styler keeps a list of its controls, and a change
// walks that list.
#pragma once

#include "AdvToolBarStyler.h"  // TDbgList

#include <vector>

// Calls Tell with every control of List that is a TTarget. The walk goes over
// a copy of the list, so a control that a call makes leave the list (or go)
// neither makes another miss the change nor breaks the walk; a control that
// left before its turn is skipped.
template <class TTarget, class F>
void TellStylerControls(const TDbgList* List, F&& Tell) {
    if (!List) return;
    std::vector<void*> controls(List->List(), List->List() + List->Count());
    for (void* c : controls) {
        if (List->IndexOf(c) < 0) continue;
        if (auto* target = dynamic_cast<TTarget*>(static_cast<TObject*>(c))) Tell(target);
    }
}
