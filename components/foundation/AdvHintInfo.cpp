#include "AdvHintInfo.h"

#include "TypInfo.h"

T_PUBLISHED(TAdvHintInfo) {
    P.Unit(L"AdvHintInfo");
    P.Prop(L"Picture", &C::GetPicture, &C::SetPicture);
    P.Prop(L"ShowHelp", &C::GetShowHelp, &C::SetShowHelp).Default(false);
    P.Prop(L"Notes", &C::GetNotes, &C::SetNotes);
    P.Prop(L"Title", &C::GetTitle, &C::SetTitle);
}

TAdvHintInfo::TAdvHintInfo() : FPicture(new TGDIPPicture), FNotes(new TStringList) {}

TAdvHintInfo::~TAdvHintInfo() {
    delete FNotes;
    delete FPicture;
}

void TAdvHintInfo::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TAdvHintInfo*>(Source);
    if (!src || src == this) return;
    FTitle = src->FTitle;
    FNotes->Assign(src->FNotes);
    FShowHelp = src->FShowHelp;
    FPicture->Assign(src->FPicture);
    FWideTitle = src->FWideTitle;
    FWideNotes = src->FWideNotes;
}

bool TAdvHintInfo::IsEmpty() const { return FTitle.empty() && FNotes->GetText().empty(); }

void TAdvHintInfo::SetPicture(TGDIPPicture* Value) { FPicture->Assign(Value); }

void TAdvHintInfo::SetNotes(TStrings* Value) { FNotes->Assign(Value); }
