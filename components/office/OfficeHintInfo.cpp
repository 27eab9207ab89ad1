#include "OfficeHintInfo.h"

#ifdef OFFICE_HINT_INFO_HERE
#include "TypInfo.h"

TAdvHintInfo::TAdvHintInfo() : FNotes(Create<TStringList>()) {}
TAdvHintInfo::~TAdvHintInfo() { FreeAndNil(FNotes); }

void TAdvHintInfo::SetNotes(TStringList* Value) { FNotes->Assign(Value); }

void TAdvHintInfo::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TAdvHintInfo*>(Source)) {
        FTitle = s->FTitle;
        FNotes->Assign(s->FNotes);
        FWideTitle = s->FWideTitle;
        FWideNotes = s->FWideNotes;
        FShowHelp = s->FShowHelp;
        return;
    }
    TPersistent::Assign(Source);
}

T_PUBLISHED(TAdvHintInfo) {
    P.Unit(L"AdvHintInfo");
    P.Prop(L"Title", &C::GetTitle, &C::SetTitle);
    P.Prop(L"Notes", &C::GetNotes, &C::SetNotes);
    P.Prop(L"WideTitle", &C::GetWideTitle, &C::SetWideTitle);
    P.Prop(L"WideNotes", &C::GetWideNotes, &C::SetWideNotes);
    P.Prop(L"ShowHelp", &C::GetShowHelp, &C::SetShowHelp).Default(false);
}
#endif
