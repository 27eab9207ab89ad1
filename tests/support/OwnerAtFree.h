// Watches a pop-up window that a control made and points its events at:
// records what the control still was when the pop-up went. A control that
// leaves such a window to the components it owns lets it go only after its
// own destructor, when the class it reports is a base class's and the
// pop-up's hide calls into a half-destroyed object.
#pragma once

#include "Classes.h"

namespace testsupport {

class TOwnerAtFree : public TComponent {
public:
    // Whole: the class whose members the window's events call.
    TOwnerAtFree(TComponent* Watched, TObject* Maker, TClass Whole)
        : TComponent(nullptr), FWatched(Watched), FMaker(Maker), FWhole(Whole) {
        Watched->FreeNotification(this);
    }
    ~TOwnerAtFree() override {
        if (FWatched) FWatched->RemoveFreeNotification(this);
    }
    bool Gone() const { return FGone; }
    // Whether the maker was still (at least) of the class its window's
    // events call when the window went; its class at that moment.
    bool MakerWasWhole() const { return FMakerWasWhole; }
    const String& MakerClass() const { return FMakerClass; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove || AComponent != FWatched) return;
        FWatched = nullptr;
        FGone = true;
        FMakerClass = FMaker->ClassName();
        FMakerWasWhole = FMaker->InheritsFrom(FWhole);
    }

private:
    TComponent* FWatched;
    TObject* FMaker;
    TClass FWhole;
    bool FGone = false;
    bool FMakerWasWhole = false;
    String FMakerClass;
};

}  // namespace testsupport
