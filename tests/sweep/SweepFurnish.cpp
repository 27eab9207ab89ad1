// What the component libraries bring to every form of the sweep: an office
// hint, and an office hint's text on each control that takes one (shown by
// the sweep's hint driver).
#include "AdvHintInfo.h"
#include "AdvOfficeHint.h"
#include "SweepLibrary.h"
#include "TypInfo.h"

namespace testsupport::sweep {

void FurnishForm(TForm* Form) {
    Create<TAdvOfficeHint>(Form)->SetName(L"SweepOfficeHint");
    for (int i = 0; i < Form->ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Form->Components(i));
        if (!control || !IsPublishedProp(control, L"OfficeHint")) continue;
        auto* info = dynamic_cast<TAdvHintInfo*>(GetObjectProp(control, L"OfficeHint"));
        if (!info) continue;
        info->SetTitle(L"Sweep");
        info->GetNotes()->SetText(L"An office hint");
        control->SetHint(L"A hint");
        control->SetShowHint(true);
    }
}

}  // namespace testsupport::sweep
