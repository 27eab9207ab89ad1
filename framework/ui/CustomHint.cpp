// TCustomHint: a component that shows the hints of the controls pointing at it.
#include "ControlsInternal.h"

#include "TypInfo.h"

TCustomHint::TCustomHint(TComponent* AOwner) : TComponent(AOwner) {}

String TCustomHint::HintText() const {
    if (FDescription.empty()) return FTitle;
    if (FTitle.empty()) return FDescription;
    return FTitle + L"\r\n" + FDescription;
}

void TCustomHint::ShowHint(TControl* HintControl, const THintInfo& Info) {
    FTitle = Info.HintStr;
    String hint = HintControl ? HintControl->GetHint() : String();
    FDescription = hint.find(L'|') != String::npos ? GetLongHint(hint) : String();
    if (!FWindow) {
        IHintHost* host = HintHost();
        THintWindowClass cls = host ? host->GetHintWindowClass() : HintWindowClassOf<THintWindow>();
        FWindow = cls->Make(this);
    }
    String text = HintText();
    TRect r = FWindow->CalcHintRect(Info.HintMaxWidth > 0 ? Info.HintMaxWidth : 300, text, Info.HintData);
    r = TRect(r.Left + Info.HintPos.X, r.Top + Info.HintPos.Y, r.Right + Info.HintPos.X, r.Bottom + Info.HintPos.Y);
    FWindow->SetColor(Info.HintColor);
    FWindow->ActivateHintData(r, text, Info.HintData);
    FShowing = true;
}

void TCustomHint::HideHint() {
    FShowing = false;
    if (FWindow && FWindow->HandleAllocated()) ShowWindow(FWindow->GetHandle(), SW_HIDE);
}

void TCustomHint::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && ClearWatched(FWindow, AComponent)) FShowing = false;
}

T_PUBLISHED(TCustomHint) {
    P.Unit(L"Controls");
    P.Prop(L"Title", &C::GetTitle, &C::SetTitle);
    P.Prop(L"Description", &C::GetDescription, &C::SetDescription);
    P.Prop(L"Delay", &C::GetDelay, &C::SetDelay).Default(500);
    P.Prop(L"HideAfter", &C::GetHideAfter, &C::SetHideAfter).Default(-1);
}
