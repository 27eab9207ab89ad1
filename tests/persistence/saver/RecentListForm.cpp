#include "RecentListForm.h"

#include "SysUtils.h"

namespace {

String EntryTitle(wchar_t Program, int Round, int Index) {
    return String(1, Program) + IntToStr(Round) + L"." + IntToStr(Index);
}
String EntryPath(wchar_t Program, int Round, int Index) {
    return L"C:\\Scripts\\" + String(1, Program) + L"\\" + IntToStr(Round) + L"\\" + IntToStr(Index) + L".qvcmds";
}
int EntryCount(int Round) { return 2 + Round % 4; }

}  // namespace

T_PUBLISHED(TRecentEntry) {
    P.Prop(L"Title", &C::Title);
    P.Prop(L"Path", &C::Path);
}

T_PUBLISHED(TRecentHolder) { P.Prop(L"Items", &C::GetItems, &C::SetItems); }

TRecentHolder::TRecentHolder(TComponent* AOwner)
    : TComponent(AOwner), FItems(new TCollection(CollectionItemClass<TRecentEntry>())) {}

TRecentHolder::~TRecentHolder() { delete FItems; }

TRecentListForm::TRecentListForm(TJvCustomAppStorage* Storage) {
    Form = Create<TForm>(nullptr, 0);
    Form->SetName(L"ListFrm");
    Recent = Create<TRecentHolder>(Form);
    Recent->SetName(L"Recent");
    FormStorage = Create<TJvFormStorage>(Form);
    FormStorage->SetActive(false);
    FormStorage->SetAppStorage(Storage);
    FormStorage->SetAppStoragePath(L"ListFrm\\");
    // No window placement: the list is what is looked at.
    FormStorage->SetOptions(TPlacementOptions{fpActiveControl});
    TStringList props;
    props.Add(L"Recent.Items");
    FormStorage->SetStoredProps(&props);
}

TRecentListForm::~TRecentListForm() { delete Form; }

void TRecentListForm::Fill(wchar_t Program, int Round) {
    TCollection* items = Recent->GetItems();
    items->Clear();
    for (int i = 0; i < EntryCount(Round); ++i) {
        auto* e = static_cast<TRecentEntry*>(items->Add());
        e->Title = EntryTitle(Program, Round, i);
        e->Path = EntryPath(Program, Round, i);
    }
}

String TRecentListForm::Fault() const {
    TCollection* items = Recent->GetItems();
    const int n = items->Count();
    if (n == 0) return String();
    const String& first = static_cast<TRecentEntry*>(items->GetItem(0))->Title;
    const wchar_t program = first.empty() ? L'?' : first[0];
    const int round = first.size() > 1 ? StrToIntDef(first.substr(1, first.find(L'.') - 1), -1) : -1;
    bool whole = round >= 0 && n == EntryCount(round);
    String listed;
    for (int i = 0; i < n; ++i) {
        auto* e = static_cast<TRecentEntry*>(items->GetItem(i));
        whole = whole && e->Title == EntryTitle(program, round, i) && e->Path == EntryPath(program, round, i);
        listed += L" [" + e->Title + L" " + e->Path + L"]";
    }
    return whole ? String() : IntToStr(n) + L" entries:" + listed;
}
