// TButtonControl: the base of buttons and check boxes.
#include "StdCtrlsInternal.h"

using namespace stdctrlsinternal;

// ===========================================================================
// TButtonControl, TButton, TCustomCheckBox

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
    // Clicks come from the button's notification, not from the mouse.
    ControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    FTabStop = true;
}

void TButtonControl::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, L"BUTTON");
}

TBasicActionLinkClass TButtonControl::GetActionLinkClass() { return ActionLinkClassOf<TButtonActionLink>(); }

void TButtonControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    TWinControl::ActionChange(Sender, CheckDefaults);
    auto* a = dynamic_cast<TCustomAction*>(Sender);
    if (!a || (CheckDefaults && GetChecked())) return;
    bool saved = FClicksDisabled;
    FClicksDisabled = true;
    {
        TScopeExit cleanup([&] { FClicksDisabled = saved; });
        SetChecked(a->GetChecked());
    }
}
