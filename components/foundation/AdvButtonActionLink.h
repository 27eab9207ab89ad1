// The action link of buttons that have a Down state and a group: the shape
// button and the toolbar button show the action's Checked as Down and its
// GroupIndex as their own while the two agree; the rest follows the control
// link.
#pragma once

#include "Controls.h"

template <class TButton>
class TDownButtonActionLink : public TControlActionLink {
public:
    using TControlActionLink::TControlActionLink;
    bool IsCheckedLinked() override {
        return TControlActionLink::IsCheckedLinked() &&
               Shows(FButtonClient, &TButton::GetDown, &TCustomAction::GetChecked);
    }
    bool IsGroupIndexLinked() override {
        return Shows(FButtonClient, &TButton::GetGroupIndex, &TCustomAction::GetGroupIndex);
    }

protected:
    void AssignClient(TObject* AClient) override {
        TControlActionLink::AssignClient(AClient);
        FButtonClient = dynamic_cast<TButton*>(AClient);
    }
    void SetChecked(bool Value) override {
        if (IsCheckedLinked()) FButtonClient->SetDown(Value);
    }
    void SetGroupIndex(int32_t Value) override {
        if (IsGroupIndexLinked()) FButtonClient->SetGroupIndex(Value);
    }

    TButton* FButtonClient = nullptr;
};
