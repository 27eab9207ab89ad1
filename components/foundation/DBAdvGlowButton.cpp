// The dataset navigation button: a glow button that moves through, edits
// and refreshes the data set of its data source, and enables itself by the
// data set's state.
#include "AdvGlowButton.h"

// ===========================================================================
// TDBGlowButtonDataLink

void TDBGlowButtonDataLink::EditingChanged() {
    if (OnEditingChanged) OnEditingChanged(this);
}

void TDBGlowButtonDataLink::DataSetChanged() {
    if (OnDataSetChanged) OnDataSetChanged(this);
}

void TDBGlowButtonDataLink::ActiveChanged() {
    if (OnActiveChanged) OnActiveChanged(this);
}

// ===========================================================================
// TDBAdvGlowButton

TDBAdvGlowButton::TDBAdvGlowButton(TComponent* AOwner) : TAdvCustomGlowButton(AOwner) {
    FDataLink = new TDBGlowButtonDataLink();
    TNotifyEvent update(this, &TDBAdvGlowButton::DataChanged);
    FDataLink->OnEditingChanged = update;
    FDataLink->OnDataSetChanged = update;
    FDataLink->OnActiveChanged = update;
}

TDBAdvGlowButton::~TDBAdvGlowButton() {
    delete FDataLink;
    FDataLink = nullptr;
    delete FInternalImages;
    FInternalImages = nullptr;
}

bool TDBAdvGlowButton::StillRefersTo(const TComponent* AComponent) const {
    return (AComponent && FDataLink && AComponent == FDataLink->GetDataSource()) ||
           TAdvCustomGlowButton::StillRefersTo(AComponent);
}

// The data source is held by the link; the button watches it all the same.
void TDBAdvGlowButton::SetDataSource(TDataSource* Value) {
    TDataSource* old = FDataLink->GetDataSource();
    FDataLink->SetDataSource(Value);
    RelinkWatched(this, old, Value);
    if (!ComponentState().Contains(csLoading)) UpdateEnabledState();
}

void TDBAdvGlowButton::Notification(TComponent* AComponent, TOperation Operation) {
    TAdvCustomGlowButton::Notification(AComponent, Operation);
    TDataSource* held = FDataLink ? FDataLink->GetDataSource() : nullptr;
    if (Operation == opRemove && ClearWatched(held, AComponent)) {
        FDataLink->SetDataSource(held);
        if (!ComponentState().Contains(csDestroying)) UpdateEnabledState();
    }
}

void TDBAdvGlowButton::SetDBButtonType(TDBGlowButtonType Value) {
    if (FDBButtonType == Value) return;
    if (Value == dbDelete && FConfirmActionString.empty()) FConfirmActionString = SDeleteRecordQuestion;
    FDBButtonType = Value;
    if (!ComponentState().Contains(csReading) && !ComponentState().Contains(csLoading)) UpdateDBImage();
    switch (Value) {
    case dbFirst:
    case dbPrior: FDisableControls = TDBBDisableControls{drBOF, drEditing, drEmpty}; break;
    case dbNext:
    case dbLast: FDisableControls = TDBBDisableControls{drEOF, drEditing, drEmpty}; break;
    case dbInsert:
    case dbAppend: FDisableControls = TDBBDisableControls{drReadonly, drEditing}; break;
    case dbDelete:
    case dbEdit: FDisableControls = TDBBDisableControls{drReadonly, drEditing, drEmpty}; break;
    case dbPost:
    case dbCancel: FDisableControls = TDBBDisableControls{drNotEditing}; break;
    case dbRefresh: FDisableControls = TDBBDisableControls{drEditing}; break;
    case dbCustom: break;
    }
}

void TDBAdvGlowButton::Loaded() {
    TFreeGuard guard(this);  // loading's handlers may free the button
    TAdvCustomGlowButton::Loaded();
    if (guard.Freed()) return;
    if (FImageIndex <= 0) UpdateDBImage();
    UpdateEnabledState();
}

void TDBAdvGlowButton::WndProc(TMessage& Message) {
    TFreeGuard guard(this);  // a click or another event may free the button
    TAdvCustomGlowButton::WndProc(Message);
    if (guard.Freed()) return;
    if (Message.Msg == CM_ENABLEDCHANGED && !FInProcUpdateEnabled &&
        !ComponentState().Contains(csLoading) && !ComponentState().Contains(csDestroying))
        UpdateEnabledState();
}

void TDBAdvGlowButton::Click() {
    TFreeGuard guard(this);  // OnClick may free the button
    TAdvCustomGlowButton::Click();
    if (guard.Freed()) return;
    DoDBAction();
}

void TDBAdvGlowButton::DoBeforeAction(bool& DoAction) {
    if (OnBeforeAction && !ComponentState().Contains(csDesigning)) OnBeforeAction(this, DoAction);
}

void TDBAdvGlowButton::GetConfirmQuestion(String& Question, TMsgDlgButtons& Buttons, int& HelpCtx) {
    Question.clear();
    if (!FConfirmAction) return;
    Question = FConfirmActionString;
    Buttons = TMsgDlgButtons{mbOK, mbCancel};
    HelpCtx = 0;
    if (OnGetConfirm) OnGetConfirm(this, Question, Buttons, HelpCtx);
}

// False also when OnGetConfirm freed the button: nothing is left to act for.
bool TDBAdvGlowButton::AskConfirmation() {
    String question;
    TMsgDlgButtons buttons;
    int helpCtx = 0;
    TFreeGuard guard(this);
    GetConfirmQuestion(question, buttons, helpCtx);
    if (guard.Freed()) return false;
    if (question.empty()) return true;
    TModalResult r = MessageDlg(question, mtConfirmation, buttons, helpCtx);
    return r == mrOk || r == mrYes;
}

void TDBAdvGlowButton::DoDBAction() {
    if (!AskConfirmation()) return;
    bool doAction = FDBButtonType != dbCustom;
    // OnBeforeAction may free the button: then there is nothing to act for.
    TFreeGuard guard(this);
    DoBeforeAction(doAction);
    if (guard.Freed()) return;
    TDataSource* source = FDataLink->GetDataSource();
    if (doAction && source && source->GetState() != dsInactive && source->GetDataSet()) {
        TDataSet* ds = source->GetDataSet();
        try {
            switch (FDBButtonType) {
            case dbFirst: ds->First(); break;
            case dbPrior: ds->Prior(); break;
            case dbNext: ds->Next(); break;
            case dbLast: ds->Last(); break;
            case dbInsert: ds->Insert(); break;
            case dbAppend: ds->Append(); break;
            case dbDelete: ds->Delete(); break;
            case dbEdit: ds->Edit(); break;
            case dbPost: ds->Post(); break;
            case dbCancel: ds->Cancel(); break;
            case dbRefresh: ds->Refresh(); break;
            case dbCustom: break;
            }
        } catch (...) {
            bool showException = true;
            if (OnAfterAction) OnAfterAction(this, showException);
            if (showException) throw;
            return;
        }
    }
    if (doAction) {
        bool showException = false;
        if (OnAfterAction) OnAfterAction(this, showException);
    }
}

void TDBAdvGlowButton::UpdateEnabledState() {
    if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csDestroying) || !FAutoDisable) return;
    if (FInProcUpdateEnabled) return;
    bool wasEnabled = GetEnabled();
    bool enabled = false;
    // The handlers, and the focus leaving a disabled button, may free it.
    TFreeGuard guard(this);
    {
        FInProcUpdateEnabled = true;
        struct Unmark {
            bool& Flag;
            const TFreeGuard& Guard;
            ~Unmark() {
                if (!Guard.Freed()) Flag = false;
            }
        } unmark{FInProcUpdateEnabled, guard};
        if (FDataLink->GetActive()) {
            TDataSet* ds = FDataLink->GetDataSet();
            TDBBDisableControls reasons;
            if (ds->GetBof()) reasons.Include(drBOF);
            if (ds->GetEof()) reasons.Include(drEOF);
            if (!ds->CanModify()) reasons.Include(drReadonly);
            if (ds->GetBof() && ds->GetEof()) reasons.Include(drEmpty);
            reasons.Include(FDataLink->GetEditing() ? drEditing : drNotEditing);
            TDBBDisableControls control = FDisableControls;
            control.Exclude(drEvent);
            enabled = true;
            for (int e = drBOF; e <= drEmpty; ++e)
                if (control.Contains(static_cast<TDBBDisableControl>(e)) &&
                    reasons.Contains(static_cast<TDBBDisableControl>(e)))
                    enabled = false;
            if (FDisableControls.Contains(drEvent) && OnGetEnabled) OnGetEnabled(this, enabled);
            if (guard.Freed()) return;
        }
        SetEnabled(enabled);
    }
    if (guard.Freed()) return;
    if (enabled != wasEnabled && OnEnabledChanged) {
        OnEnabledChanged(this);
        if (guard.Freed()) return;
    }
    UpdateDBImage();
}

void TDBAdvGlowButton::UpdateDBImage() {
    if (ComponentState().Contains(csLoading)) return;
    if (FImages || FDBButtonType == dbCustom) return;
    if (!GetEnabled() && FDisabledImages) return;
    static const wchar_t* const names[] = {L"",           L"DBIMGFIRST",  L"DBIMGPRIOR",  L"DBIMGNEXT",
                                           L"DBIMGLAST",  L"DBIMGINSERT", L"DBIMGINSERT", L"DBIMGDELETE",
                                           L"DBIMGEDIT",  L"DBIMGPOST",   L"DBIMGCANCEL", L"DBIMGREFRESH"};
    if (!FInternalImages) {
        FInternalImages = Create<TCustomImageList>(nullptr);
        FInternalImages->SetWidth(16);
        FInternalImages->SetHeight(16);
    }
    FInternalImages->Clear();
    String name = names[FDBButtonType];
    if (!GetEnabled()) name += L"D";
    TBitmap bmp;
    bmp.LoadFromResourceName(GetModuleHandleW(nullptr), name);
    bmp.SetTransparent(true);
    FInternalImages->AddMasked(&bmp, RGB(255, 0, 255));
    FImageIndex = 0;
    // The list's contents changed under the same list and index.
    FFaceCache.Clear();
    Invalidate();
}

namespace {
// The action events share their delegate type with others (a Sender and a
// Boolean by reference): each is described under its own name.
PTypeInfo BoolEventInfo(const wchar_t* Name, const wchar_t* Params) {
    return MakeEventTypeInfo(Name, Params, String(), typeid(TBeforeActionEvent));
}
}  // namespace

T_PUBLISHED(TDBAdvGlowButton) {
    P.Unit(L"AdvGlowButton");
    P.Prop(L"Appearance", &C::GetAppearance, &C::SetAppearance);
    P.Prop(L"Enabled");
    P.Prop(L"Layout", &C::GetLayout, &C::SetLayout).Default(AdvGlowButton::blGlyphLeft);
    P.Prop(L"AutoDisable", &C::GetAutoDisable, &C::SetAutoDisable).Default(true);
    P.Prop(L"ConfirmAction", &C::GetConfirmAction, &C::SetConfirmAction).Default(false);
    P.Prop(L"ConfirmActionString", &C::GetConfirmActionString, &C::SetConfirmActionString);
    P.Prop(L"DataSource", &C::GetDataSource, &C::SetDataSource);
    P.Prop(L"DBButtonType", &C::GetDBButtonType, &C::SetDBButtonType).Default(dbCustom);
    P.Prop(L"DisableControl", &C::GetDisableControl, &C::SetDisableControl);
    static const PTypeInfo beforeAction = BoolEventInfo(L"TBeforeActionEvent", L"Sender: TObject; var DoAction: Boolean");
    static const PTypeInfo afterAction = BoolEventInfo(L"TAfterActionEvent", L"Sender: TObject; var ShowException: Boolean");
    static const PTypeInfo getEnabled = BoolEventInfo(L"TGetEnabledEvent", L"Sender: TObject; var Enabled: Boolean");
    P.Prop(L"OnBeforeAction", &C::OnBeforeAction).Type(beforeAction);
    P.Prop(L"OnAfterAction", &C::OnAfterAction).Type(afterAction);
    P.Prop(L"OnGetConfirm", &C::OnGetConfirm);
    P.Prop(L"OnGetEnabled", &C::OnGetEnabled).Type(getEnabled);
    P.Prop(L"OnEnabledChanged", &C::OnEnabledChanged);
}
