// TControlActionLink: a control follows its action (caption, enabled, hint, help context, visible,
// OnClick).
#include "ControlsInternal.h"

void TControlActionLink::AssignClient(TObject* AClient) {
    FClient = dynamic_cast<TControl*>(AClient);
    if (AClient && !FClient) throw EInvalidCast(L"Invalid class typecast");
}

bool TControlActionLink::IsCaptionLinked() {
    return TActionLink::IsCaptionLinked() && FClient && AnsiSameCaption(FClient->GetCaption(), CustomAction()->GetCaption());
}

bool TControlActionLink::IsEnabledLinked() { return Shows(FClient, &TControl::GetEnabled, &TCustomAction::GetEnabled); }

bool TControlActionLink::IsHelpContextLinked() { return Shows(FClient, &TControl::GetHelpContext, &TCustomAction::GetHelpContext); }

bool TControlActionLink::IsHelpLinked() { return IsHelpContextLinked(); }

bool TControlActionLink::IsHintLinked() { return Shows(FClient, &TControl::GetHint, &TCustomAction::GetHint); }

bool TControlActionLink::IsVisibleLinked() { return Shows(FClient, &TControl::GetVisible, &TCustomAction::GetVisible); }

bool TControlActionLink::IsOnExecuteLinked() {
    return TActionLink::IsOnExecuteLinked() && FClient && FAction && FClient->OnClick == FAction->GetOnExecute();
}

void TControlActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FClient->SetEnabled(Value);
}

void TControlActionLink::SetHelpContext(int32_t Value) {
    if (IsHelpContextLinked()) FClient->SetHelpContext(Value);
}

void TControlActionLink::SetHint(const String& Value) {
    if (IsHintLinked()) FClient->SetHint(Value);
}

void TControlActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->SetVisible(Value);
}

void TControlActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) FClient->OnClick = Value;
}
