#include "JvFormPlacement.h"

#include "JclRegistry.h"
#include "JclStrings.h"
#include "JvAppRegistryStorage.h"
#include "JvPropertyStorage.h"
#include "JvTranslateString.h"

namespace {

const wchar_t* const cFormNameMacro = L"%FORM_NAME%";

// The exception in flight goes to the application's handler, so that the
// form still shows, closes or goes away.
void HandleAutomaticError(TObject* Sender) {
    if (Application)
        Application->HandleException(Sender);
}

// The turn that a form's save and restore take across programs, one per
// place the form storage keeps its settings.
String PlacementTurnName(TJvCustomAppStorage* Storage, const String& Path) {
    return StorageTurnName(L"TJvFormPlacement.Turn:", Storage->LocationName(Path));
}

String ComponentNamePath(TComponent* C) {
    std::vector<String> names;
    for (TComponent* c = C; c; c = c->Owner()) names.push_back(c->GetName());
    // The application object owns forms without being part of their path.
    if (!names.empty() && C->Owner() && !C->Owner()->Owner() && dynamic_cast<TApplication*>(C->Owner()))
        names.pop_back();
    String r;
    for (size_t i = names.size(); i-- > 0;) r += names[i] + (i ? L"." : L"");
    return r;
}

int HexNibble(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

const wchar_t cHexDigits[] = L"0123456789abcdef";

}  // namespace

// ---------------------------------------------------------------------------
// XOR coding of stored values

// A character above 255 is written as "u" and four hexadecimal digits of the
// character combined with the key byte; "u" never occurs in the two-digit
// form, so values of Latin-1 characters keep their stored form exactly.
String XorEncodeToHex(const String& Key, const String& Source) {
    String r;
    for (size_t i = 0; i < Source.size(); ++i) {
        unsigned k = Key.empty() ? 0 : (Key[i % Key.size()] & 0xFF);
        unsigned c = Source[i];
        if (c > 255) {
            unsigned v = (c ^ k) & 0xFFFF;
            r += L'u';
            for (int s = 12; s >= 0; s -= 4) r += cHexDigits[(v >> s) & 15];
        } else {
            unsigned v = (c ^ k) & 0xFF;
            r += cHexDigits[v >> 4];
            r += cHexDigits[v & 15];
        }
    }
    return r;
}

String XorDecodeFromHex(const String& Key, const String& Source) {
    String r;
    size_t p = 0;
    while (p + 1 < Source.size()) {
        unsigned k = Key.empty() ? 0 : (Key[r.size() % Key.size()] & 0xFF);
        if (Source[p] == L'u' && p + 4 < Source.size()) {
            unsigned v = 0;
            bool ok = true;
            for (int j = 1; j <= 4; ++j) {
                int n = HexNibble(Source[p + j]);
                ok = ok && n >= 0;
                v = (v << 4) | unsigned(n < 0 ? 0 : n);
            }
            r += static_cast<wchar_t>(ok ? (v ^ k) : 32);
            p += 5;
            continue;
        }
        int hi = HexNibble(Source[p]), lo = HexNibble(Source[p + 1]);
        unsigned v = (hi < 0 || lo < 0) ? 32 : unsigned(hi * 16 + lo);
        r += static_cast<wchar_t>((v ^ k) & 0xFF);
        p += 2;
    }
    return r;
}

// ---------------------------------------------------------------------------
// Links and min/max information

TJvIniLink::~TJvIniLink() { SetStorage(nullptr); }

void TJvIniLink::SetStorage(TJvFormPlacement* Value) {
    if (Value == FStorage) return;
    if (FStorage) FStorage->RemoveLink(this);
    if (Value) Value->AddLink(this);
}

void TJvWinMinMaxInfo::Assign(TPersistent* Source) {
    // The owner re-applies also when the record is unchanged: the form's
    // maximized position follows its frame as it is now.
    if (auto* s = dynamic_cast<TJvWinMinMaxInfo*>(Source)) {
        FMinMaxInfo = s->FMinMaxInfo;
        if (FOwner) FOwner->MinMaxInfoModified();
        return;
    }
    TPersistent::Assign(Source);
}

bool TJvWinMinMaxInfo::DefaultMinMaxInfo() const {
    const MINMAXINFO& m = FMinMaxInfo;
    return !(m.ptMaxPosition.x || m.ptMaxPosition.y || m.ptMaxSize.x || m.ptMaxSize.y || m.ptMaxTrackSize.x ||
             m.ptMaxTrackSize.y || m.ptMinTrackSize.x || m.ptMinTrackSize.y);
}

void TJvWinMinMaxInfo::SetValue(LONG& Field, int32_t V) {
    if (Field == V) return;
    Field = V;
    if (FOwner) FOwner->MinMaxInfoModified();
}

// ---------------------------------------------------------------------------
// Form placement

TJvFormPlacement::TJvFormPlacement(TComponent* AOwner) : TJvComponent(AOwner) {
    FWinMinMaxInfo = new TJvWinMinMaxInfo;
    FWinMinMaxInfo->FOwner = this;
    FWinHook = new TJvWindowHook(nullptr);
    FWinHook->SetAfterMessage(TJvHookMessageEvent(this, &TJvFormPlacement::HandleHookedMessage));
    FWinHook->SetActive(false);
    if (dynamic_cast<TForm*>(AOwner)) FOptions = {fpState, fpSize, fpLocation};
    // Expanded when the component is loaded (or at the first save or restore).
    FAppStoragePath = cFormNameMacro;
}

void TJvFormPlacement::BeforeDestruction() {
    if (!ComponentState().Contains(csDesigning)) {
        FWinHook->SetActive(false);
        UnhookFormEvents();
    }
    TJvComponent::BeforeDestruction();
}

TJvFormPlacement::~TJvFormPlacement() {
    for (TJvIniLink* l : FLinks) l->FStorage = nullptr;
    FLinks.clear();
    Free(FWinHook);
    delete FWinMinMaxInfo;
    SetWatched(this, FAppStorage, nullptr);
}

void TJvFormPlacement::AddLink(TJvIniLink* Link) {
    FLinks.push_back(Link);
    Link->FStorage = this;
}

void TJvFormPlacement::RemoveLink(TJvIniLink* Link) {
    Link->FStorage = nullptr;
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), Link), FLinks.end());
}

void TJvFormPlacement::NotifyLinks(bool Load) {
    for (TJvIniLink* l : std::vector<TJvIniLink*>(FLinks)) {
        TNotifyEvent e = Load ? l->OnLoad : l->OnSave;
        if (e) e(l);
    }
}

void TJvFormPlacement::Loaded() {
    const bool loading = ComponentState().Contains(csLoading);
    TJvComponent::Loaded();
    if (ComponentState().Contains(csDesigning)) return;
    ExpandFormName();
    if (loading) HookFormEvents();
    UpdateWindowHook();
}

void TJvFormPlacement::Notification(TComponent* AComponent, TOperation Operation) {
    TJvComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FAppStorage, AComponent);
}

void TJvFormPlacement::SetAppStorage(TJvCustomAppStorage* Value) { ReplaceComponentReference(this, Value, FAppStorage); }

void TJvFormPlacement::SetAppStoragePath(const String& Value) {
    String v = Value;
    if (v.empty() || v.back() != L'\\') v += L'\\';
    if (v == FAppStoragePath) return;
    FAppStoragePath = v;
    if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csDesigning)) ExpandFormName();
}

void TJvFormPlacement::ExpandFormName() {
    int pos = FindTextNoCase(cFormNameMacro, FAppStoragePath);
    if (pos == 0 || !Owner()) return;
    String name;
    if (dynamic_cast<TCustomForm*>(Owner()))
        name = Owner()->GetName();
    else if (dynamic_cast<TCustomFrame*>(Owner()))
        name = ComponentNamePath(Owner());
    else
        return;
    FAppStoragePath.replace(static_cast<size_t>(pos - 1), std::wcslen(cFormNameMacro), name);
}

void TJvFormPlacement::HookFormEvents() {
    TCustomForm* f = Form();
    if (!f || FHooked) return;
    FSaveFormShow = f->OnShow;
    FSaveFormCloseQuery = f->OnCloseQuery;
    FSaveFormDestroy = f->OnDestroy;
    f->OnShow = TNotifyEvent(this, &TJvFormPlacement::FormShow);
    f->OnCloseQuery = TCloseQueryEvent(this, &TJvFormPlacement::FormCloseQuery);
    f->OnDestroy = TNotifyEvent(this, &TJvFormPlacement::FormDestroy);
    FHooked = true;
    FDefMaximize = f->GetBorderIcons().Contains(biMaximize);
    if (FPreventResize) UpdatePreventResize();
}

// The form gets its own handlers back, unless it is already being torn down
// (it frees this component from its destructor, past its own fields).
void TJvFormPlacement::UnhookFormEvents() {
    TCustomForm* f = Form();
    if (!f || !FHooked) return;
    FHooked = false;
    if (f->ComponentState().Contains(csDestroying)) return;
    f->OnShow = FSaveFormShow;
    f->OnCloseQuery = FSaveFormCloseQuery;
    f->OnDestroy = FSaveFormDestroy;
}

void TJvFormPlacement::FormShow(TObject* Sender) {
    if (IsActive() && !FRestored) {
        try {
            RestoreFormPlacement();
        } catch (...) {
            HandleAutomaticError(this);
        }
    }
    if (FSaveFormShow) FSaveFormShow(Sender);
}

void TJvFormPlacement::FormCloseQuery(TObject* Sender, bool& CanClose) {
    if (FSaveFormCloseQuery) FSaveFormCloseQuery(Sender, CanClose);
    TCustomForm* f = Form();
    if (CanClose && IsActive() && f && f->HandleAllocated()) {
        try {
            SaveFormPlacement();
        } catch (...) {
            HandleAutomaticError(this);
        }
    }
}

void TJvFormPlacement::FormDestroy(TObject* Sender) {
    TNotifyEvent own = FSaveFormDestroy;
    if (IsActive() && !FSaved) {
        try {
            SaveFormPlacement();
        } catch (...) {
            HandleAutomaticError(this);
        }
    }
    if (own) own(Sender);
}

// A save and a restore take the turn of the storage's place, so that two
// programs closing at once store one whole save after the other (a list and
// its count from one program), and a restore reads one program's whole save.
void TJvFormPlacement::SaveFormPlacement() {
    if (!FAppStorage) return;
    ExpandFormName();
    RunInStorageTurn(PlacementTurnName(FAppStorage, FAppStoragePath), L"TJvFormPlacement.SaveFormPlacement", [this] {
        TJvAppStorageUpdate u(FAppStorage);
        ExpandFormName();
        if (BeforeSavePlacement) BeforeSavePlacement(this);
        if (FVersionCheck != fpvcNocheck) WriteInteger(L"FormVersion", FVersion);
        FireOnSavePlacement();
        WritePlacementData();
        if (AfterSavePlacement) AfterSavePlacement(this);
        FSaved = true;
    });
}

void TJvFormPlacement::RestoreFormPlacement() {
    // The registry keys read are opened once for the whole restore.
    TRegistryReadScope keepKeys;
    if (FAppStorage) {
        ExpandFormName();
        TJvAppStorageUpdate u(FAppStorage);
        FSaved = false;
        bool pass = false;
        String active;
        // Focus moves and the handler after the restore act on what was read
        // (the handler may open a file and say why it could not) outside the
        // turn: another program's save never waits on them.
        RunInStorageTurn(PlacementTurnName(FAppStorage, FAppStoragePath), L"TJvFormPlacement.RestoreFormPlacement",
                         [this, &pass, &active] {
                             const int32_t stored = ReadInteger(L"FormVersion", 0);
                             pass = FVersionCheck == fpvcNocheck ||
                                    (FVersionCheck == fpvcCheckGreaterEqual && stored >= FVersion) ||
                                    (FVersionCheck == fpvcCheckEqual && stored == FVersion);
                             if (!pass) return;
                             if (BeforeRestorePlacement) BeforeRestorePlacement(this);
                             ReadPlacementData();
                             FRestored = true;
                             FireOnRestorePlacement();
                             if (FOptions.Contains(fpActiveControl) && Form())
                                 active = ReadString(L"ActiveControl", String());
                         });
        if (pass) {
            TCustomForm* f = Form();
            if (FOptions.Contains(fpActiveControl) && f)
                if (auto* c = dynamic_cast<TWinControl*>(f->FindComponent(active)))
                    if (c->CanFocus()) f->SetActiveControl(c);
            if (AfterRestorePlacement) AfterRestorePlacement(this);
        }
        // A failed version check counts as restored: the next save writes
        // the current state over the newer one.
        FRestored = true;
    }
    CheckMinMaxPlacement();
}

void TJvFormPlacement::FireOnSavePlacement() {
    if (OnSavePlacement) OnSavePlacement(this);
}
void TJvFormPlacement::FireOnRestorePlacement() {
    if (OnRestorePlacement) OnRestorePlacement(this);
}

void TJvFormPlacement::WritePlacementData() {
    TCustomForm* f = Form();
    if (!f) return;
    // A form whose window is gone (saved while it is destroyed) has no
    // placement to write; making a window for it now would be wrong.
    if (FOptions != TPlacementOptions{fpActiveControl} && f->HandleAllocated()) {
        WriteWindowPlacement(f, FAppStorage, FAppStoragePath, FOptions);
        if (FOptions.Contains(fpActiveControl) && f->GetActiveControl())
            FAppStorage->WriteString(TJvCustomAppStorage::ConcatPaths({FAppStoragePath, L"ActiveControl"}),
                                     f->GetActiveControl()->GetName());
    }
    NotifyLinks(false);
}

void TJvFormPlacement::ReadPlacementData() {
    if (TCustomForm* f = Form()) ReadWindowPlacement(f, FAppStorage, FAppStoragePath, FOptions);
    NotifyLinks(true);
}

void TJvFormPlacement::EraseSections() {
    if (FAppStorage) FAppStorage->DeleteSubTree(FAppStoragePath);
}

#define T_VALUE_PATH(Reading) \
    TJvCustomAppStorage::ConcatPaths({FAppStoragePath, FAppStorage->TranslatePropertyName(this, Ident, Reading)})

String TJvFormPlacement::ReadString(const String& Ident, const String& Default) {
    if (!FAppStorage || Ident.empty()) return Default;
    return FAppStorage->ReadString(T_VALUE_PATH(true), Default);
}
void TJvFormPlacement::WriteString(const String& Ident, const String& AValue) {
    if (FAppStorage && !Ident.empty()) FAppStorage->WriteString(T_VALUE_PATH(false), AValue);
}
bool TJvFormPlacement::ReadBoolean(const String& Ident, bool Default) {
    if (!FAppStorage || Ident.empty()) return Default;
    return FAppStorage->ReadBoolean(T_VALUE_PATH(true), Default);
}
void TJvFormPlacement::WriteBoolean(const String& Ident, bool AValue) {
    if (FAppStorage && !Ident.empty()) FAppStorage->WriteBoolean(T_VALUE_PATH(false), AValue);
}
double TJvFormPlacement::ReadFloat(const String& Ident, double Default) {
    if (!FAppStorage || Ident.empty()) return Default;
    return static_cast<double>(FAppStorage->ReadFloat(T_VALUE_PATH(true), Default));
}
void TJvFormPlacement::WriteFloat(const String& Ident, double AValue) {
    if (FAppStorage && !Ident.empty()) FAppStorage->WriteFloat(T_VALUE_PATH(false), AValue);
}
int32_t TJvFormPlacement::ReadInteger(const String& Ident, int32_t Default) {
    if (!FAppStorage || Ident.empty()) return Default;
    return FAppStorage->ReadInteger(T_VALUE_PATH(true), Default);
}
void TJvFormPlacement::WriteInteger(const String& Ident, int32_t AValue) {
    if (FAppStorage && !Ident.empty()) FAppStorage->WriteInteger(T_VALUE_PATH(false), AValue);
}
TDateTime TJvFormPlacement::ReadDateTime(const String& Ident, TDateTime Default) {
    if (!FAppStorage || Ident.empty()) return Default;
    return FAppStorage->ReadDateTime(T_VALUE_PATH(true), Default);
}
void TJvFormPlacement::WriteDateTime(const String& Ident, TDateTime AValue) {
    if (FAppStorage && !Ident.empty()) FAppStorage->WriteDateTime(T_VALUE_PATH(false), AValue);
}
void TJvFormPlacement::DeleteValue(const String& Ident) {
    if (FAppStorage && !Ident.empty()) FAppStorage->DeleteValue(T_VALUE_PATH(false));
}

// ---------------------------------------------------------------------------
// Size constraints

bool TJvFormPlacement::WindowHookActive() const { return FWinHook->GetActive() && FWinHook->GetControl(); }

void TJvFormPlacement::UpdateWindowHook() {
    if (ComponentState().Contains(csDesigning)) return;
    if (!FWinMinMaxInfo->DefaultMinMaxInfo() || FPreventResize) {
        FWinHook->SetControl(Form());
        FWinHook->SetActive(true);
    } else {
        FWinHook->SetActive(false);
    }
}

void TJvFormPlacement::MinMaxInfoModified() {
    CheckMinMaxPlacement();
    if (!ComponentState().Contains(csLoading)) UpdateWindowHook();
}

void TJvFormPlacement::CheckMinMaxPlacement() {
    TCustomForm* f = Form();
    if (!f || !f->HandleAllocated() || ComponentState().Contains(csLoading) || FPreventResize ||
        !FWinMinMaxInfo->DefaultMinMaxInfo())
        return;
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(f->GetHandle(), &wp);
    if (!IsWindowVisible(f->GetHandle())) wp.showCmd = SW_HIDE;
    int x = 0, y = 0;
    switch (f->GetBorderStyle()) {
    case bsSingle:
    case bsToolWindow:
        x = GetSystemMetrics(SM_CXBORDER);
        y = GetSystemMetrics(SM_CYBORDER);
        break;
    case bsSizeable:
    case bsSizeToolWin:
        x = GetSystemMetrics(SM_CXFRAME);
        y = GetSystemMetrics(SM_CYFRAME);
        break;
    case bsDialog:
        x = GetSystemMetrics(SM_CXDLGFRAME);
        y = GetSystemMetrics(SM_CYDLGFRAME);
        break;
    default: break;
    }
    wp.ptMaxPosition = POINT{-x, -y};
    ApplyWindowPlacement(f->GetHandle(), wp);
}

void TJvFormPlacement::SetPreventResize(bool Value) {
    if (!Form() || Value == FPreventResize) return;
    FPreventResize = Value;
    CheckMinMaxPlacement();
    UpdatePreventResize();
}

void TJvFormPlacement::UpdatePreventResize() {
    TCustomForm* f = Form();
    if (ComponentState().Contains(csDesigning) || !f) return;
    if (FPreventResize) FDefMaximize = f->GetBorderIcons().Contains(biMaximize);
    const bool active = FActive;
    FActive = false;
    TBorderIcons icons = f->GetBorderIcons();
    if (FPreventResize || !FDefMaximize || f->GetBorderStyle() == bsDialog)
        icons.Exclude(biMaximize);
    else
        icons.Include(biMaximize);
    f->SetBorderIcons(icons);
    FActive = active;
    if (!ComponentState().Contains(csLoading)) UpdateWindowHook();
}

void TJvFormPlacement::HandleHookedMessage(TObject*, TMessage& Msg, bool&) {
    TCustomForm* f = Form();
    if (FPreventResize && f) {
        switch (Msg.Msg) {
        case WM_GETMINMAXINFO:
            if (f->HandleAllocated() && IsWindowVisible(f->GetHandle())) {
                auto* mm = reinterpret_cast<MINMAXINFO*>(Msg.LParam);
                mm->ptMinTrackSize = POINT{f->GetWidth(), f->GetHeight()};
                mm->ptMaxTrackSize = POINT{f->GetWidth(), f->GetHeight()};
                Msg.Result = 1;
            }
            break;
        case WM_NCHITTEST:
            if (Msg.Result >= HTLEFT && Msg.Result <= HTBOTTOMRIGHT) Msg.Result = HTNOWHERE;
            break;
        case WM_INITMENUPOPUP:
            if (HIWORD(Msg.LParam)) {
                HMENU menu = reinterpret_cast<HMENU>(Msg.WParam);
                EnableMenuItem(menu, SC_SIZE, MF_BYCOMMAND | MF_GRAYED);
                EnableMenuItem(menu, SC_MAXIMIZE, MF_BYCOMMAND | MF_GRAYED);
                Msg.Result = 1;
            }
            break;
        default: break;
        }
        return;
    }
    if (Msg.Msg == WM_GETMINMAXINFO) {
        auto* mm = reinterpret_cast<MINMAXINFO*>(Msg.LParam);
        const MINMAXINFO& my = FWinMinMaxInfo->Info();
        if (FWinMinMaxInfo->DefaultMinMaxInfo()) {
            mm->ptMaxPosition = POINT{0, 0};
        } else {
            if (my.ptMaxPosition.x) mm->ptMaxPosition.x = my.ptMaxPosition.x;
            if (my.ptMaxPosition.y) mm->ptMaxPosition.y = my.ptMaxPosition.y;
            if (my.ptMaxSize.x) mm->ptMaxSize.x = my.ptMaxSize.x;
            if (my.ptMaxSize.y) mm->ptMaxSize.y = my.ptMaxSize.y;
            if (my.ptMaxTrackSize.x) mm->ptMaxTrackSize.x = my.ptMaxTrackSize.x;
            if (my.ptMaxTrackSize.y) mm->ptMaxTrackSize.y = my.ptMaxTrackSize.y;
            if (my.ptMinTrackSize.x) mm->ptMinTrackSize.x = my.ptMinTrackSize.x;
            if (my.ptMinTrackSize.y) mm->ptMinTrackSize.y = my.ptMinTrackSize.y;
        }
        Msg.Result = 1;
    }
}

// ---------------------------------------------------------------------------
// Stored values

TJvFormStorage* TJvStoredValue::Storage() const {
    auto* c = dynamic_cast<TJvStoredValues*>(GetCollection());
    return c ? c->Storage() : nullptr;
}

void TJvStoredValue::SetName(const String& Value) {
    if (!Value.empty() && !SameText(Value, FName))
        if (auto* c = dynamic_cast<TJvStoredValues*>(GetCollection()); c && c->IndexOf(Value) >= 0)
            throw EJvException(L"String list does not allow duplicates");
    FName = Value;
}

void TJvStoredValue::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TJvStoredValue*>(Source)) {
        FValue = s->FValue;
        SetName(s->FName);
        FKeyString = s->FKeyString;
        return;
    }
    TCollectionItem::Assign(Source);
}

void TJvStoredValue::Save() {
    TJvFormStorage* st = Storage();
    if (!st) return;
    auto* coll = static_cast<TJvStoredValues*>(GetCollection());
    String path = TJvCustomAppStorage::ConcatPaths({coll->GetPath(), FName});
    Variant v = FValue;
    if (OnSave) OnSave(this, v);
    if (!FKeyString.empty()) {
        st->WriteString(path, XorEncodeToHex(FKeyString, VarToStr(v)));
        return;
    }
    switch (VarType(v)) {
    case varInteger: st->WriteInteger(path, v.AsInteger()); break;
    case varDouble: st->WriteFloat(path, v.AsFloat()); break;
    case varDate: st->WriteDateTime(path, v.AsFloat()); break;
    case varBoolean: st->WriteBoolean(path, v.AsBoolean()); break;
    default: st->WriteString(path, VarToStr(v)); break;
    }
}

void TJvStoredValue::Restore() {
    TJvFormStorage* st = Storage();
    if (!st) return;
    auto* coll = static_cast<TJvStoredValues*>(GetCollection());
    String path = TJvCustomAppStorage::ConcatPaths({coll->GetPath(), FName});
    Variant r;
    if (!FKeyString.empty()) {
        String t = st->ReadString(path, XorEncodeToHex(FKeyString, VarToStr(FValue)));
        r = XorDecodeFromHex(FKeyString, t);
    } else {
        switch (VarType(FValue)) {
        case varInteger: r = st->ReadInteger(path, FValue.AsInteger()); break;
        case varDouble: r = st->ReadFloat(path, FValue.AsFloat()); break;
        case varDate: r = Variant::MakeDate(st->ReadDateTime(path, FValue.AsFloat())); break;
        case varBoolean: r = st->ReadBoolean(path, FValue.AsBoolean()); break;
        default: r = st->ReadString(path, VarToStr(FValue)); break;
        }
    }
    if (OnRestore) OnRestore(this, r);
    FValue = r;
}

TJvStoredValues::TJvStoredValues(TJvFormStorage* AOwner)
    : TOwnedCollection(AOwner, CollectionItemClass<TJvStoredValue>()), FStorage(AOwner) {}

int TJvStoredValues::IndexOf(const String& Name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(GetItem(i)->GetName(), Name)) return i;
    return -1;
}

TJvStoredValue* TJvStoredValues::GetValue(const String& Name) const {
    int i = IndexOf(Name);
    return i < 0 ? nullptr : GetItem(i);
}

void TJvStoredValues::SetValue(const String& Name, TJvStoredValue* StoredValue) {
    if (TJvStoredValue* v = GetValue(Name)) v->Assign(StoredValue);
}

Variant TJvStoredValues::GetStoredValue(const String& Name) const {
    TJvStoredValue* v = GetValue(Name);
    return v ? v->GetValue() : Null();
}

void TJvStoredValues::SetStoredValue(const String& Name, const Variant& Value) {
    TJvStoredValue* v = GetValue(Name);
    if (!v) {
        v = static_cast<TJvStoredValue*>(Add());
        v->SetName(Name);
    }
    v->SetValue(Value);
}

void TJvStoredValues::SaveValues() {
    for (int i = 0; i < Count(); ++i) GetItem(i)->Save();
}
void TJvStoredValues::RestoreValues() {
    for (int i = 0; i < Count(); ++i) GetItem(i)->Restore();
}

// ---------------------------------------------------------------------------
// Form storage

void TJvFormStorageStringList::Assign(TPersistent* Source) {
    TStringList::Assign(Source);
    if (FFormStorage && !FFormStorage->ComponentState().Contains(csLoading))
        BindStoredProps(FFormStorage->Owner(), this, true);
}

void TJvFormStorageStringList::LoadFromStream(TStream* Stream) {
    TStringList::LoadFromStream(Stream);
    if (FFormStorage && !FFormStorage->ComponentState().Contains(csLoading))
        BindStoredProps(FFormStorage->Owner(), this, true);
}

TJvFormStorage::TJvFormStorage(TComponent* AOwner) : TJvFormPlacement(AOwner) {
    FStoredProps = new TJvFormStorageStringList(this);
    FStoredValues = new TJvStoredValues(this);
}

TJvFormStorage::~TJvFormStorage() {
    delete FStoredProps;
    FStoredProps = nullptr;
    delete FStoredValues;
    FStoredValues = nullptr;
}

void TJvFormStorage::Loaded() {
    TJvFormPlacement::Loaded();
    BindStoredProps(Owner(), FStoredProps, true);
    SetNotification();
}

void TJvFormStorage::WriteState(TWriter* Writer) {
    BindStoredProps(Owner(), FStoredProps, false);
    TJvFormPlacement::WriteState(Writer);
}

void TJvFormStorage::SetStoredProps(TStrings* Value) {
    FStoredProps->Assign(Value);
    SetNotification();
}

void TJvFormStorage::SetNotification() {
    // List memberships, linked until the component or the storage goes.
    for (int i = FStoredProps->Count() - 1; i >= 0; --i)
        if (auto* c = dynamic_cast<TComponent*>(FStoredProps->Objects(i))) c->FreeNotification(this);
}

void TJvFormStorage::Notification(TComponent* AComponent, TOperation Operation) {
    TJvFormPlacement::Notification(AComponent, Operation);
    if (Operation != opRemove || !FStoredProps || ComponentState().Contains(csDestroying)) return;
    for (int i = FStoredProps->Count() - 1; i >= 0; --i)
        if (FStoredProps->Objects(i) == AComponent) FStoredProps->Delete(i);
}

Variant TJvFormStorage::GetDefaultStoredValue(const String& Name, const Variant& DefValue) const {
    Variant v = GetStoredValue(Name);
    return VarIsNull(v) ? DefValue : v;
}

void TJvFormStorage::SetDefaultStoredValue(const String& Name, const Variant& DefValue,
                                           const Variant& AValue) {
    SetStoredValue(Name, VarIsNull(AValue) ? DefValue : AValue);
}

// Nothing but the form version is written before a restore has happened, so
// a form that never showed does not overwrite the stored settings with its
// designed state.
void TJvFormStorage::WritePlacementData() {
    if (!FRestored) return;
    TJvFormPlacement::WritePlacementData();
    if (auto* h = dynamic_cast<IJvStorageDataHandler*>(Owner())) h->WriteToStorage(GetAppStorage(), GetAppStoragePath());
    WriteStoredProps();
    FStoredValues->SaveValues();
}

void TJvFormStorage::ReadPlacementData() {
    TJvFormPlacement::ReadPlacementData();
    FRestored = true;
    if (auto* h = dynamic_cast<IJvStorageDataHandler*>(Owner())) h->ReadFromStorage(GetAppStorage(), GetAppStoragePath());
    ReadStoredProps();
    FStoredValues->RestoreValues();
}

void TJvFormStorage::WriteStoredProps() {
    TJvPropertyStorage ps;
    if (GetAppStorage()) ps.SetAppStoragePath(TJvCustomAppStorage::ConcatPaths({GetAppStoragePath(), FStoredPropsPath}));
    ps.SetAppStorage(GetAppStorage());
    ps.StoreObjectsProps(Owner(), FStoredProps);
}

void TJvFormStorage::ReadStoredProps() {
    try {
        TJvPropertyStorage ps;
        if (GetAppStorage())
            ps.SetAppStoragePath(TJvCustomAppStorage::ConcatPaths({GetAppStoragePath(), FStoredPropsPath}));
        ps.SetAppStorage(GetAppStorage());
        ps.LoadObjectsProps(Owner(), FStoredProps);
    } catch (...) {
        // A bad stored property never stops the form from showing.
    }
}

// ---------------------------------------------------------------------------

T_PUBLISHED(TJvWinMinMaxInfo) {
    P.Unit(L"JvFormPlacement");
    P.Prop(L"MaxPosLeft", &C::GetMaxPosLeft, &C::SetMaxPosLeft).Default(0);
    P.Prop(L"MaxPosTop", &C::GetMaxPosTop, &C::SetMaxPosTop).Default(0);
    P.Prop(L"MaxSizeHeight", &C::GetMaxSizeHeight, &C::SetMaxSizeHeight).Default(0);
    P.Prop(L"MaxSizeWidth", &C::GetMaxSizeWidth, &C::SetMaxSizeWidth).Default(0);
    P.Prop(L"MaxTrackHeight", &C::GetMaxTrackHeight, &C::SetMaxTrackHeight).Default(0);
    P.Prop(L"MaxTrackWidth", &C::GetMaxTrackWidth, &C::SetMaxTrackWidth).Default(0);
    P.Prop(L"MinTrackHeight", &C::GetMinTrackHeight, &C::SetMinTrackHeight).Default(0);
    P.Prop(L"MinTrackWidth", &C::GetMinTrackWidth, &C::SetMinTrackWidth).Default(0);
}

T_PUBLISHED(TJvFormPlacement) {
    P.Unit(L"JvFormPlacement");
    P.Prop(L"Active", &C::GetActive, &C::SetActive).Default(true);
    P.Prop(L"AppStorage", &C::GetAppStorage, &C::SetAppStorage);
    P.Prop(L"AppStoragePath", &C::GetAppStoragePath, &C::SetAppStoragePath);
    P.Prop(L"MinMaxInfo", &C::GetMinMaxInfo, &C::SetMinMaxInfo);
    P.Prop(L"Options", &C::GetOptions, &C::SetOptions).Default(TPlacementOptions{fpState, fpSize, fpLocation});
    P.Prop(L"PreventResize", &C::GetPreventResize, &C::SetPreventResize).Default(false);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Default(0);
    P.Prop(L"VersionCheck", &C::GetVersionCheck, &C::SetVersionCheck).Default(fpvcCheckGreaterEqual);
    P.Prop(L"BeforeSavePlacement", &C::BeforeSavePlacement);
    P.Prop(L"OnSavePlacement", &C::OnSavePlacement);
    P.Prop(L"AfterSavePlacement", &C::AfterSavePlacement);
    P.Prop(L"BeforeRestorePlacement", &C::BeforeRestorePlacement);
    P.Prop(L"OnRestorePlacement", &C::OnRestorePlacement);
    P.Prop(L"AfterRestorePlacement", &C::AfterRestorePlacement);
}

T_PUBLISHED(TJvStoredValue) {
    P.Unit(L"JvFormPlacement");
    P.Prop(L"Name", &C::GetName, &C::SetName);
    P.Prop(L"Value", &C::GetValue, &C::SetValue).Stored(&C::StoreValue);
    P.Prop(L"KeyString", &C::GetKeyString, &C::SetKeyString);
    P.Prop(L"OnSave", &C::OnSave);
    P.Prop(L"OnRestore", &C::OnRestore);
}

T_PUBLISHED(TJvStoredValues) { P.Unit(L"JvFormPlacement"); }

T_PUBLISHED(TJvFormStorage) {
    P.Unit(L"JvFormPlacement");
    P.Prop(L"StoredProps", &C::GetStoredProps, &C::SetStoredProps);
    P.Prop(L"StoredPropsPath", &C::GetStoredPropsPath, &C::SetStoredPropsPath);
    P.Prop(L"StoredValues", &C::GetStoredValues, &C::SetStoredValues);
    P.Prop(L"StoredValuesPath", &C::GetStoredValuesPath, &C::SetStoredValuesPath);
}

void RegisterPersistenceClasses() {
    RegisterComponentClass<TJvAppRegistryStorage>();
    RegisterComponentClass<TJvFormStorage>();
    RegisterComponentClass<TJvFormPlacement>();
    RegisterComponentClass<TJvTranslateString>();
    RegisterComponentClass<TJvWindowHook>();
    RegisterPersistentClass<TJvAppRegistryStorageOptions>();
    RegisterPersistentClass<TJvAppStorageOptions>();
    InitPlacementCursors();
}
