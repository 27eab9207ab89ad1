#include "AdvToolBarCustomizer.h"

#include "ActnList.h"
#include "AdvGlowButton.h"
#include "CustomizerForm.h"
#include "IniFiles.h"
#include "TypInfo.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

namespace {

const wchar_t* const kButtonClass = L"ADVTOOLBARBUTTON";
const wchar_t* const kSeparatorClass = L"ADVTOOLBARSEPARATOR";
const wchar_t* const kGlowButtonClass = L"ADVCUSTOMGLOWBUTTON";

String Key(int I, const wchar_t* Suffix = L"") { return L"Name" + IntToStr(I) + Suffix; }

AdvGlowButton::TButtonLayout GlowLayout(int G) {
    static const AdvGlowButton::TButtonLayout layouts[] = {AdvGlowButton::blGlyphLeft, AdvGlowButton::blGlyphTop,
                                                           AdvGlowButton::blGlyphRight, AdvGlowButton::blGlyphBottom};
    return layouts[(G >= 0 && G <= 3) ? G : 0];
}

// A stored glyph position outside the four is Left, for toolbar buttons as
// for glow buttons.
AdvToolBar::TGlyphPosition StoredGlyphPosition(int G) {
    return (G >= 0 && G <= 3) ? static_cast<AdvToolBar::TGlyphPosition>(G) : AdvToolBar::gpLeft;
}

// The index of an entry's class key ("Name" + i + ".ClassName", as Key
// writes it), or -1 for any other key.
int ClassKeyIndex(const String& Ident) {
    static const String prefix = L"NAME", suffix = L".CLASSNAME";
    if (Ident.size() <= prefix.size() + suffix.size() || Ident.size() > prefix.size() + suffix.size() + 9) return -1;
    String upper = AnsiUpperCase(Ident);
    if (upper.compare(0, prefix.size(), prefix) != 0 ||
        upper.compare(upper.size() - suffix.size(), suffix.size(), suffix) != 0)
        return -1;
    String digits = upper.substr(prefix.size(), upper.size() - prefix.size() - suffix.size());
    if (digits.size() > 1 && digits[0] == L'0') return -1;
    int index = 0;
    for (wchar_t c : digits) {
        if (c < L'0' || c > L'9') return -1;
        index = index * 10 + (c - L'0');
    }
    return index;
}

}  // namespace

// The stored count, and the entries below it that store a class, in index
// order: only those make or place a control, and each wrote its class line,
// so a damaged count costs no more than the section's lines.
TAdvToolBarCustomizer::TStoredEntries TAdvToolBarCustomizer::ReadStoredEntries(TMemIniFile& Ini,
                                                                               const String& Section,
                                                                               int Missing) {
    TStoredEntries result;
    result.Count = Ini.ReadInteger(Section, L"ToolBarItemCount", Missing);
    if (result.Count <= 0) return result;
    TStringList keys;
    Ini.ReadSection(Section, &keys);
    for (int k = 0; k < keys.Count(); ++k) {
        int i = ClassKeyIndex(keys[k]);
        if (i >= 0 && i < result.Count && !Ini.ReadString(Section, keys[k], L"").empty()) result.Indexes.push_back(i);
    }
    std::sort(result.Indexes.begin(), result.Indexes.end());
    result.Indexes.erase(std::unique(result.Indexes.begin(), result.Indexes.end()), result.Indexes.end());
    if (result.Indexes.size() > static_cast<size_t>(kMaxStoredToolBarItems))
        throw EIniFileException(L"Section " + Section + L" of " + Ini.GetFileName() + L" stores more than " +
                                IntToStr(kMaxStoredToolBarItems) + L" toolbar items");
    return result;
}

// ---------------------------------------------------------------------------
// Commands

void TATBCommand::SetCaption(const String& Value) {
    String s = Value;
    for (wchar_t& c : s)
        if (c == L' ') c = L'_';
    FCaption = s;
}

TATBCommand::~TATBCommand() { SetAction(nullptr); }

TComponent* TATBCommand::Watcher() const {
    auto* commands = dynamic_cast<TATBCommands*>(GetCollection());
    return commands ? dynamic_cast<TComponent*>(commands->Owner()) : nullptr;
}

void TATBCommand::SetAction(TBasicAction* Value) {
    if (TComponent* watcher = Watcher())
        SetWatchedIn(this, watcher, FAction, Value);
    else
        FAction = Value;
    if (auto* a = dynamic_cast<TCustomAction*>(Value)) SetCaption(a->GetCaption());
}

void TATBCommand::Assign(TPersistent* Source) {
    if (auto* c = dynamic_cast<TATBCommand*>(Source)) {
        SetCaption(c->FCaption);
        OnExecute = c->OnExecute;
        return;
    }
    TCollectionItem::Assign(Source);
}

TATBCommands::TATBCommands(TPersistent* AOwner)
    : TCollection(CollectionItemClass<TATBCommand>()), FOwner(AOwner) {}

TPersistent* TATBCommands::GetOwner() const { return FOwner; }

void TButtonProperties::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TButtonProperties*>(Source)) {
        FCaption = s->FCaption;
        FShowCaption = s->FShowCaption;
        FVisible = s->FVisible;
        FHint = s->FHint;
        FGlyph = s->FGlyph;
        return;
    }
    TPersistent::Assign(Source);
}

void TCustomizedOptions::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomizedOptions*>(Source)) {
        FAddButton = s->FAddButton;
        FReOrder = s->FReOrder;
        FDelete = s->FDelete;
        FDeleteAll = s->FDeleteAll;
        FAddSeparator = s->FAddSeparator;
        FAddGlowButton = s->FAddGlowButton;
        SetEditButton(s->FEditButton);
        return;
    }
    TPersistent::Assign(Source);
}

void TDialogSettings::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TDialogSettings*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FToolBarLabel = s->FToolBarLabel;
    FCommandLabel = s->FCommandLabel;
    FCaptionLabel = s->FCaptionLabel;
    FGlyphPosLabel = s->FGlyphPosLabel;
    FLargeIconCheck = s->FLargeIconCheck;
    FTopHint = s->FTopHint;
    FUpHint = s->FUpHint;
    FDownHint = s->FDownHint;
    FBottomHint = s->FBottomHint;
    FAddHint = s->FAddHint;
    FAddSeparatorHint = s->FAddSeparatorHint;
    FDeleteHint = s->FDeleteHint;
    FDeleteAllHint = s->FDeleteAllHint;
    FEditHint = s->FEditHint;
    FCaption = s->FCaption;
    FButtonEditCaption = s->FButtonEditCaption;
    FButtonEditCaptionLabel = s->FButtonEditCaptionLabel;
    FButtonEditHintLabel = s->FButtonEditHintLabel;
    FButtonEditIconLabel = s->FButtonEditIconLabel;
    FButtonEditCaptionCheck = s->FButtonEditCaptionCheck;
    FButtonEditVisibleCheck = s->FButtonEditVisibleCheck;
    FOKButtonCaption = s->FOKButtonCaption;
    FOKButtonHint = s->FOKButtonHint;
    FCancelButtonCaption = s->FCancelButtonCaption;
    FCancelButtonHint = s->FCancelButtonHint;
    FResetButtonCaption = s->FResetButtonCaption;
    FResetButtonHint = s->FResetButtonHint;
    FAddGlowButtonHint = s->FAddGlowButtonHint;
    FGlyphPositionLeftCaption = s->FGlyphPositionLeftCaption;
    FGlyphPositionTopCaption = s->FGlyphPositionTopCaption;
    FGlyphPositionRightCaption = s->FGlyphPositionRightCaption;
    FGlyphPositionBottomCaption = s->FGlyphPositionBottomCaption;
    FGlyphEditNoneIconCaption = s->FGlyphEditNoneIconCaption;
    FEditGlyph = s->FEditGlyph;
    FEditGlyphVisible = s->FEditGlyphVisible;
    FEditCaption = s->FEditCaption;
    FEditGlyphPosition = s->FEditGlyphPosition;
    FLargeIcon = s->FLargeIcon;
    FCustomize = s->FCustomize;
}

// ---------------------------------------------------------------------------
// TAdvToolBarCustomizer

TAdvToolBarCustomizer::TAdvToolBarCustomizer(TComponent* AOwner)
    : TComponent(AOwner),
      FCommands(new TATBCommands(this)),
      FButtonProperties(new TButtonProperties()),
      FOptions(new TCustomizedOptions()),
      FDialogSettings(new TDialogSettings()) {
    FCommands->OnChange = TNotifyEvent(this, &TAdvToolBarCustomizer::Nothing);
    FButtonProperties->OnChange = TNotifyEvent(this, &TAdvToolBarCustomizer::Nothing);
    FOptions->OnChange = TNotifyEvent(this, &TAdvToolBarCustomizer::Nothing);
}

TAdvToolBarCustomizer::~TAdvToolBarCustomizer() {
    // A dialog still up (a handler freed the customizer from inside it)
    // goes first: it reads the settings below while it closes.
    if (TCustomizerForm* dlg = FCustomizerForm) {
        FCustomizerForm = nullptr;
        dlg->FToolBarCustomizer = nullptr;
        delete dlg;
    }
    delete std::exchange(FCommands, nullptr);
    delete FButtonProperties;
    delete FOptions;
    delete FDialogSettings;
}

void TAdvToolBarCustomizer::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove || ComponentState().Contains(csDestroying)) return;
    if (AComponent == FAdvToolBar) SetAdvToolBar(nullptr);
    if (AComponent == FLargeImages) SetLargeImages(nullptr);
    if (AComponent == FSmallImages) SetSmallImages(nullptr);
    for (int i = 0; i < FCommands->Count(); ++i) ClearWatched(FCommands->GetItem(i)->FAction, AComponent);
    for (auto it = FDeleteItems.begin(); it != FDeleteItems.end();)
        it = *it == AComponent ? FDeleteItems.erase(it) : it + 1;
}

void TAdvToolBarCustomizer::SetAdvToolBar(TAdvToolBar* Value) {
    if (FAdvToolBar == Value) return;
    // The toolbar's Loaded, its "Customize" entry and ShowCustomizer reach
    // the customizer through the toolbar's reference.
    if (FAdvToolBar && FAdvToolBar->GetCustomizer() == this) FAdvToolBar->SetCustomizer(nullptr);
    SetWatched(this, FAdvToolBar, Value);
    if (Value) Value->SetCustomizer(this);
}

void TAdvToolBarCustomizer::SetLargeImages(TCustomImageList* Value) {
    SetWatched(this, FLargeImages, Value, FSmallImages);
}

void TAdvToolBarCustomizer::SetSmallImages(TCustomImageList* Value) {
    SetWatched(this, FSmallImages, Value, FLargeImages);
}

void TAdvToolBarCustomizer::SetFileName(const String& Value) {
    if (FFileName == Value) return;
    FFileName = Value;
    if (!Value.empty() && !ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading) &&
        FAdvToolBar)
        LoadLayouts();
}

void TAdvToolBarCustomizer::CustomizedToolBarLoaded() {
    LoadFromStore(this, [this] { LoadLayouts(); });
}

// The base layout saved and the customized one applied, from one reading of
// the file.
void TAdvToolBarCustomizer::LoadLayouts() {
    if (!CanStore()) return;
    // The file is read as the profile functions read it; one that cannot be
    // read whole is refused and left as it is.
    TProfileMemIniFile ini(LayoutFilePath());
    ini.CheckRead();
    // A customized layout that is refused leaves the base layout unwritten too.
    TStoredEntries entries = ReadStoredEntries(ini, GetName(), -1);
    // A file that can be read but not written (read-only, held by another
    // program) still gives the toolbar its customized layout; the refused
    // save is said afterwards.
    std::exception_ptr unsaved;
    try {
        StoreBaseLayout(ini);
    } catch (const EIniFileException&) {
        unsaved = std::current_exception();
    }
    ApplyLayout(ini, entries);
    if (unsaved) std::rethrow_exception(unsaved);
}

bool TAdvToolBarCustomizer::CanStore() const {
    return FEnablePersistence && !FFileName.empty() && !ComponentState().Contains(csDesigning) && FAdvToolBar;
}

String TAdvToolBarCustomizer::LayoutFilePath() const { return TProfileMemIniFile::ProfilePath(FFileName); }

TControl* TAdvToolBarCustomizer::FindToolBarControl(const String& Name) const {
    if (Name.empty() || !FAdvToolBar) return nullptr;
    for (int i = 0; i < FAdvToolBar->GetToolBarControlCount(); ++i) {
        TControl* c = FAdvToolBar->GetToolBarControls(i);
        if (SameText(c->GetName(), Name)) return c;
    }
    return nullptr;
}

TControl* TAdvToolBarCustomizer::TControlsByName::Find(const String& Name) const {
    if (Name.empty()) return nullptr;
    auto it = Names.find(AnsiUpperCase(Name));
    return it == Names.end() ? nullptr : it->second;
}

void TAdvToolBarCustomizer::TControlsByName::Add(TControl* Control) {
    Names.emplace(AnsiUpperCase(Control->GetName()), Control);
}

// The first of equal names (case ignored) in the toolbar's order counts, as
// for FindToolBarControl.
TAdvToolBarCustomizer::TControlsByName TAdvToolBarCustomizer::ControlsByName() const {
    TControlsByName result;
    if (FAdvToolBar)
        for (int i = 0; i < FAdvToolBar->GetToolBarControlCount(); ++i)
            if (TControl* c = FAdvToolBar->GetToolBarControls(i); !c->GetName().empty()) result.Add(c);
    return result;
}

void TAdvToolBarCustomizer::SaveBaseLayout() {
    if (!CanStore()) return;
    TProfileMemIniFile ini(LayoutFilePath());
    ini.CheckRead();
    StoreBaseLayout(ini);
}

void TAdvToolBarCustomizer::StoreBaseLayout(TMemIniFile& File) {
    const String s = GetName() + L"Org";
    // The layout as keys first: the file is written only when they differ
    // from what it holds (a form loaded again leaves a large file alone).
    struct TKeys {
        std::vector<std::pair<String, String>> List;
        void WriteString(const String&, const String& Ident, const String& Value) { List.emplace_back(Ident, Value); }
        void WriteInteger(const String& S, const String& Ident, int32_t Value) { WriteString(S, Ident, IntToStr(Value)); }
    } ini;
    TAdvToolBar* bar = FAdvToolBar;
    ini.WriteString(s, L"ATBCaption", bar->GetCaption());
    int g = 0;
    for (int i = 0; i < bar->GetToolBarControlCount(); ++i)
        if (auto* b = dynamic_cast<TAdvToolBarButton*>(bar->GetToolBarControls(i))) {
            g = b->GetGlyphPosition();
            break;
        }
    ini.WriteInteger(s, L"GlyphPosition", g);
    ini.WriteInteger(s, L"LargeIcon", bar->GetImages() == FLargeImages ? 1 : 0);
    int n = bar->GetToolBarControlCount();
    ini.WriteInteger(s, L"ToolBarItemCount", n);
    for (int i = 0; i < n; ++i) {
        TControl* c = bar->GetToolBarControls(i);
        ini.WriteString(s, Key(i), c->GetName());
        auto writeFace = [&](int32_t Image, bool Visible, bool ShowCaption, const String& Caption) {
            ini.WriteInteger(s, Key(i, L".ImageIndex"), Image);
            ini.WriteInteger(s, Key(i, L".Visible"), Visible ? 1 : 0);
            ini.WriteInteger(s, Key(i, L".ShowCaption"), ShowCaption ? 1 : 0);
            ini.WriteString(s, Key(i, L".Caption"), Caption);
            ini.WriteString(s, Key(i, L".Hint"), c->GetHint());
        };
        if (auto* b = dynamic_cast<TAdvToolBarButton*>(c)) {
            ini.WriteString(s, Key(i, L".ClassName"), kButtonClass);
            writeFace(b->GetImageIndex(), b->GetVisible(), b->GetShowCaption(), b->GetCaption());
        } else if (dynamic_cast<TAdvToolBarSeparator*>(c)) {
            ini.WriteString(s, Key(i, L".ClassName"), kSeparatorClass);
        } else if (auto* g2 = dynamic_cast<TAdvCustomGlowButton*>(c)) {
            ini.WriteString(s, Key(i, L".ClassName"), kGlowButtonClass);
            writeFace(g2->GetImageIndex(), g2->GetVisible(), g2->GetShowCaption(), g2->GetCaption());
        } else {
            ini.WriteString(s, Key(i, L".ClassName"), L"-1");
        }
    }
    bool same = false;
    try {
        TStringList stored;
        File.ReadSection(s, &stored);
        same = stored.Count() == static_cast<int>(ini.List.size());
        for (size_t i = 0; same && i < ini.List.size(); ++i)
            same = stored[static_cast<int>(i)] == ini.List[i].first &&
                   File.ReadString(s, ini.List[i].first, L"") == ini.List[i].second;
    } catch (const EIniFileException&) {
        // A damaged base layout is written anew.
    }
    if (same) return;
    // Written as a whole: the keys of an earlier base layout go with it.
    File.EraseSection(s);
    // In quotes where a caption or hint would lose blanks or quotes at its
    // ends; the keys above stay plain texts, as reading gives them back.
    for (const auto& [ident, value] : ini.List) File.WriteString(s, ident, IniQuoted(value));
    File.UpdateFile();
}

// A stored item the toolbar lacks is made anew (an empty name too, as a
// control made in code without a name was stored); a button gets its stored
// command. A name that cannot name a component of the toolbar, not an
// identifier or the name of another component it owns, would stop the
// loading of the whole form: that entry is skipped instead. A name the
// toolbar's own control holds while an earlier layout set it aside (a
// separator or glow button the dialog added, deleted and adds again under
// the same name) brings that control back rather than losing the entry.
TControl* TAdvToolBarCustomizer::MakeStoredControl(TCustomIniFile& Ini, const String& Section, int Index,
                                                   const String& Name, const String& ClassName) {
    TAdvToolBar* bar = FAdvToolBar;
    if (!Name.empty() && !IsValidIdent(Name)) return nullptr;
    TControl* control = nullptr;
    if (TComponent* taken = Name.empty() ? nullptr : bar->FindComponent(Name)) {
        control = TakeBackSetAside(taken, ClassName);
    } else if (SameText(ClassName, kButtonClass)) {
        auto* b = Create<TAdvToolBarButton>(bar);
        b->SetName(Name);
        b->SetParent(bar);
        b->FCustomizerCreated = true;
        control = b;
    } else if (SameText(ClassName, kSeparatorClass)) {
        auto* sep = Create<TAdvToolBarSeparator>(bar);
        sep->SetName(Name);
        sep->SetParent(bar);
        control = sep;
    } else if (SameText(ClassName, kGlowButtonClass)) {
        auto* gb = Create<TAdvGlowButton>(bar);
        gb->SetName(Name);
        gb->SetParent(bar);
        gb->FCustomizerCreated = true;
        if (auto* il = dynamic_cast<TImageList*>(bar->GetImages())) gb->SetImages(il);
        gb->SetBounds(gb->GetLeft(), gb->GetTop(), 23, 22);
        gb->SetAutoSize(true);
        control = gb;
    }
    if (!control || dynamic_cast<TAdvToolBarSeparator*>(control)) return control;
    int id = Ini.ReadInteger(Section, Key(Index, L".CommandID"), -1);
    if (id >= 0 && id < FCommands->Count()) {
        TATBCommand* cmd = FCommands->GetItem(id);
        control->OnClick = cmd->OnExecute;
        if (cmd->GetAction()) control->SetAction(cmd->GetAction());
        if (auto* b = dynamic_cast<TAdvToolBarButton*>(control)) b->SetCommandID(id);
        if (auto* gb = dynamic_cast<TAdvCustomGlowButton*>(control)) gb->FCommandID = id;
    }
    return control;
}

// The set-aside control Taken back on the toolbar when the stored class is
// its own; null for any other component.
TControl* TAdvToolBarCustomizer::TakeBackSetAside(TComponent* Taken, const String& ClassName) {
    auto it = std::find(FDeleteItems.begin(), FDeleteItems.end(), Taken);
    if (it == FDeleteItems.end()) return nullptr;
    TControl* c = *it;
    bool same = SameText(ClassName, kButtonClass)      ? dynamic_cast<TAdvToolBarButton*>(c) != nullptr
                : SameText(ClassName, kSeparatorClass)  ? dynamic_cast<TAdvToolBarSeparator*>(c) != nullptr
                : SameText(ClassName, kGlowButtonClass) ? dynamic_cast<TAdvCustomGlowButton*>(c) != nullptr
                                                        : false;
    if (!same) return nullptr;
    FDeleteItems.erase(it);
    c->SetParent(FAdvToolBar);
    FAdvToolBar->AddToolBarControl(c);
    return c;
}

// The stored picture, visibility, caption and hint, as far as the button
// properties let the user edit them.
void TAdvToolBarCustomizer::ApplyStoredFace(TCustomIniFile& Ini, const String& Section, int Index, TControl* Control) {
    const String& s = Section;
    const int i = Index;
    TButtonProperties* bp = FButtonProperties;
    if (auto* b = dynamic_cast<TAdvToolBarButton*>(Control)) {
        if (bp->GetGlyph()) {
            b->SetImageIndex(Ini.ReadInteger(s, Key(i, L".ImageIndex"), b->GetImageIndex()));
            b->SetForceImageIndex(Ini.ReadInteger(s, Key(i, L".ForceImageIndex"), b->GetForceImageIndex()) != 0);
        }
        if (bp->GetVisible()) b->SetVisible(Ini.ReadInteger(s, Key(i, L".Visible"), b->GetVisible()) != 0);
        if (bp->GetShowCaption())
            b->SetShowCaption(Ini.ReadInteger(s, Key(i, L".ShowCaption"), b->GetShowCaption()) == 1);
        if (bp->GetCaption()) b->SetCaption(Ini.ReadString(s, Key(i, L".Caption"), b->GetCaption()));
        if (bp->GetHint()) b->SetHint(Ini.ReadString(s, Key(i, L".Hint"), b->GetHint()));
    } else if (auto* gb = dynamic_cast<TAdvCustomGlowButton*>(Control)) {
        if (bp->GetGlyph() && gb->FCustomizerCreated)
            gb->SetImageIndex(Ini.ReadInteger(s, Key(i, L".ImageIndex"), gb->GetImageIndex()));
        if (bp->GetVisible()) gb->SetVisible(Ini.ReadInteger(s, Key(i, L".Visible"), gb->GetVisible()) != 0);
        if (bp->GetShowCaption())
            gb->SetShowCaption(Ini.ReadInteger(s, Key(i, L".ShowCaption"), gb->GetShowCaption()) == 1);
        if (bp->GetCaption()) gb->SetCaption(Ini.ReadString(s, Key(i, L".Caption"), gb->GetCaption()));
        if (bp->GetHint()) gb->SetHint(Ini.ReadString(s, Key(i, L".Hint"), gb->GetHint()));
    }
}

// The stored items take the stored order (and glyph position) at the front.
void TAdvToolBarCustomizer::OrderStoredControls(const std::vector<TControl*>& Stored, int GlyphPosition) {
    if (FDialogSettings->FEditGlyphPosition)
        for (TControl* c : Stored) {
            if (auto* b = dynamic_cast<TAdvToolBarButton*>(c)) b->SetGlyphPosition(StoredGlyphPosition(GlyphPosition));
            if (auto* gb = dynamic_cast<TAdvGlowButton*>(c)) gb->SetLayout(GlowLayout(GlyphPosition));
        }
    // In one pass: a move per entry would cost the square of the entries.
    FAdvToolBar->OrderToolBarControls(Stored);
}

// Items behind the stored ones leave the toolbar but are kept for a reset.
void TAdvToolBarCustomizer::SetAsideUnstoredControls(size_t StoredCount) {
    TAdvToolBar* bar = FAdvToolBar;
    while (bar->GetToolBarControlCount() > static_cast<int>(StoredCount)) {
        TControl* c = bar->GetToolBarControls(static_cast<int>(StoredCount));
        FDeleteItems.push_back(c);
        // Set aside in a list, linked until the item or the customizer goes.
        c->FreeNotification(this);
        c->SetParent(nullptr);
        bar->RemoveToolBarControl(c);
    }
}

void TAdvToolBarCustomizer::ApplyCustomization() {
    if (!CanStore()) return;
    TProfileMemIniFile ini(LayoutFilePath());
    ini.CheckRead();
    ApplyLayout(ini, ReadStoredEntries(ini, GetName(), -1));
}

void TAdvToolBarCustomizer::ApplyLayout(TMemIniFile& ini, const TStoredEntries& Entries) {
    String s = GetName();
    TAdvToolBar* bar = FAdvToolBar;
    // Laid out and aligned once at the end, not once per stored item (each
    // alignment walks every control).
    bar->DisableAlign();
    TScopeExit align([bar] { bar->EnableAlign(); });
    bar->BeginUpdate();
    TScopeExit update([bar] { bar->EndUpdate(); });
    // Each new button measures its caption as it joins and as its face is
    // set: on a few kept contexts.
    TTextMeasureBatch measuring;
    if (FDialogSettings->FEditCaption) bar->SetCaption(ini.ReadString(s, L"ATBCaption", bar->GetCaption()));
    int g = FDialogSettings->FEditGlyphPosition ? ini.ReadInteger(s, L"GlyphPosition", 0) : 0;
    int large = (FDialogSettings->FLargeIcon && FLargeImages) ? ini.ReadInteger(s, L"LargeIcon", 0) : 0;
    const int n = Entries.Count;
    std::vector<TControl*> work;
    // Found by name in one look each: the toolbar's controls, and the ones
    // made here as they come.
    TControlsByName byName = ControlsByName();
    std::unordered_set<TControl*> placed;
    for (int i : Entries.Indexes) {
        String name = ini.ReadString(s, Key(i), L"");
        String cls = ini.ReadString(s, Key(i, L".ClassName"), L"");
        TControl* control = byName.Find(name);
        if (!control) {
            control = MakeStoredControl(ini, s, i, name, cls);
            if (control) byName.Add(control);
        }
        if (!control) continue;
        ApplyStoredFace(ini, s, i, control);
        // A name stored twice keeps its first place.
        if (placed.insert(control).second) work.push_back(control);
    }
    OrderStoredControls(work, g);
    if (n >= 0) SetAsideUnstoredControls(work.size());
    if (large == 1 && FLargeImages)
        bar->SetImages(FLargeImages);
    else if (FSmallImages)
        bar->SetImages(FSmallImages);
}

void TAdvToolBarCustomizer::RestoreBaseLayout() {
    if (!CanStore()) return;
    String s = GetName() + L"Org";
    TProfileMemIniFile ini(LayoutFilePath());
    ini.CheckRead();
    const TStoredEntries entries = ReadStoredEntries(ini, s, 0);
    TAdvToolBar* bar = FAdvToolBar;
    // Laid out and aligned once at the end, not once per stored item.
    bar->DisableAlign();
    TScopeExit align([bar] { bar->EnableAlign(); });
    bar->BeginUpdate();
    TScopeExit update([bar] { bar->EndUpdate(); });
    TTextMeasureBatch measuring;
    bar->SetCaption(ini.ReadString(s, L"ATBCaption", bar->GetCaption()));
    int g = ini.ReadInteger(s, L"GlyphPosition", 0);
    int large = ini.ReadInteger(s, L"LargeIcon", 0);
    if (entries.Count > 0) {
        for (TControl* c : FDeleteItems) {
            c->SetParent(bar);
            bar->AddToolBarControl(c);
        }
        FDeleteItems.clear();
        std::vector<TControl*> work;
        TControlsByName byName = ControlsByName();
        std::unordered_set<TControl*> placed;
        for (int i : entries.Indexes) {
            TControl* c = byName.Find(ini.ReadString(s, Key(i), L""));
            if (!c || !placed.insert(c).second) continue;
            if (auto* b = dynamic_cast<TAdvToolBarButton*>(c)) {
                b->SetImageIndex(ini.ReadInteger(s, Key(i, L".ImageIndex"), b->GetImageIndex()));
                b->SetVisible(ini.ReadInteger(s, Key(i, L".Visible"), b->GetVisible()) != 0);
                b->SetShowCaption(ini.ReadInteger(s, Key(i, L".ShowCaption"), b->GetShowCaption()) == 1);
                b->SetCaption(ini.ReadString(s, Key(i, L".Caption"), b->GetCaption()));
                b->SetHint(ini.ReadString(s, Key(i, L".Hint"), b->GetHint()));
            }
            work.push_back(c);
        }
        if (FDialogSettings->FEditGlyphPosition)
            for (TControl* c : work)
                if (auto* b = dynamic_cast<TAdvToolBarButton*>(c)) b->SetGlyphPosition(StoredGlyphPosition(g));
        bar->OrderToolBarControls(work);
        while (bar->GetToolBarControlCount() > static_cast<int>(work.size())) {
            TControl* c = bar->GetToolBarControls(static_cast<int>(work.size()));
            c->SetParent(nullptr);
            bar->RemoveToolBarControl(c);
            delete c;
        }
    }
    if (large == 1 && FLargeImages)
        bar->SetImages(FLargeImages);
    else if (FSmallImages)
        bar->SetImages(FSmallImages);
    // The customized layout is gone: in one write, whatever its size.
    ini.EraseSection(GetName());
    ini.UpdateFile();
}

// The dialog's captions and hints come from the dialog settings.
void TAdvToolBarCustomizer::LabelDialog(TCustomizerForm* Dialog) {
    TCustomizerForm* dlg = Dialog;
    TDialogSettings* d = FDialogSettings;
    static_cast<TControl*>(dlg)->SetCaption(d->FCaption);
    dlg->LblToolbarItems->SetCaption(d->FToolBarLabel);
    dlg->LblCommands->SetCaption(d->FCommandLabel);
    dlg->LblCaption->SetCaption(d->FCaptionLabel);
    dlg->LblGlphPos->SetCaption(d->FGlyphPosLabel);
    dlg->ChkLargeIcon->SetCaption(d->FLargeIconCheck);
    dlg->TopButton->SetHint(d->FTopHint);
    dlg->UpButton->SetHint(d->FUpHint);
    dlg->DownButton->SetHint(d->FDownHint);
    dlg->BottomButton->SetHint(d->FBottomHint);
    dlg->AddButton->SetHint(d->FAddHint);
    dlg->SeparatorButton->SetHint(d->FAddSeparatorHint);
    dlg->DeleteButton->SetHint(d->FDeleteHint);
    dlg->ClearButton->SetHint(d->FDeleteAllHint);
    dlg->BtnEdit->SetHint(d->FEditHint);
    dlg->AddGlowButton->SetHint(d->FAddGlowButtonHint);
    dlg->BtnOk->SetCaption(d->FOKButtonCaption);
    dlg->BtnOk->SetHint(d->FOKButtonHint);
    dlg->BtnCancel->SetCaption(d->FCancelButtonCaption);
    dlg->BtnCancel->SetHint(d->FCancelButtonHint);
    dlg->BtnReset->SetCaption(d->FResetButtonCaption);
    dlg->BtnReset->SetHint(d->FResetButtonHint);
    TStrings* pos = dlg->CmBxGlphPos->GetItems();
    pos->Clear();
    pos->Add(d->FGlyphPositionLeftCaption);
    pos->Add(d->FGlyphPositionTopCaption);
    pos->Add(d->FGlyphPositionRightCaption);
    pos->Add(d->FGlyphPositionBottomCaption);
}

// Only the edits the options allow are offered; the shown action buttons
// stack without gaps under the reorder buttons.
void TAdvToolBarCustomizer::OfferDialogOptions(TCustomizerForm* Dialog) {
    TCustomizerForm* dlg = Dialog;
    TCustomizedOptions* o = FOptions;
    for (TControl* b : {static_cast<TControl*>(dlg->TopButton), static_cast<TControl*>(dlg->UpButton),
                        static_cast<TControl*>(dlg->DownButton), static_cast<TControl*>(dlg->BottomButton)})
        b->SetVisible(o->GetReOrder());
    dlg->DeleteButton->SetVisible(o->GetDelete());
    dlg->ClearButton->SetVisible(o->GetDeleteAll());
    dlg->AddButton->SetVisible(o->GetAddButton() && FCommands->Count() > 0);
    dlg->SeparatorButton->SetVisible(o->GetAddSeparator());
    dlg->AddGlowButton->SetVisible(o->GetAddGlowButton());
    dlg->BtnEdit->SetVisible(o->GetEditButton());
    int y = o->GetReOrder() ? dlg->BottomButton->GetTop() + dlg->BottomButton->GetHeight() : dlg->TopButton->GetTop();
    for (TControl* b : {static_cast<TControl*>(dlg->AddButton), static_cast<TControl*>(dlg->AddGlowButton),
                        static_cast<TControl*>(dlg->SeparatorButton), static_cast<TControl*>(dlg->DeleteButton),
                        static_cast<TControl*>(dlg->ClearButton), static_cast<TControl*>(dlg->BtnEdit)}) {
        if (!b->GetVisible()) continue;
        b->SetTop(y);
        y += b->GetHeight();
    }
    dlg->LstBxToolBarItems->SetDragMode(o->GetReOrder() ? dmAutomatic : dmManual);
}

// Under the toolbar's right end, kept inside the work area; beside a toolbar
// docked right, to its left.
TPoint TAdvToolBarCustomizer::DialogPosition(TCustomizerForm* Dialog) {
    TCustomizerForm* dlg = Dialog;
    TPoint p(FAdvToolBar->GetLeft() + FAdvToolBar->GetWidth() - 12, FAdvToolBar->GetTop() + FAdvToolBar->GetHeight() + 1);
    if (FAdvToolBar->GetParent()) p = FAdvToolBar->GetParent()->ClientToScreen(p);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int x = p.X, top = p.Y;
    if (top + dlg->GetHeight() + 2 > work.bottom) top = work.bottom - dlg->GetHeight() - 2;
    if (x + dlg->GetWidth() > work.right) {
        if (FAdvToolBar->GetPosition() == daRight)
            x = FAdvToolBar->ClientToScreen(TPoint(FAdvToolBar->GetLeft() - dlg->GetWidth(), 0)).X;
        else
            x = work.right - dlg->GetWidth();
    }
    return TPoint(x, top);
}

void TAdvToolBarCustomizer::ShowCustomizeDialog() {
    // One dialog per customizer: a request while its dialog shows (from a
    // handler of that dialog) is not answered with a second. Another
    // customizer shows its own.
    if (!FAdvToolBar || FCustomizerForm) return;
    TCustomizerForm* dlg = new TCustomizerForm(this);
    FCustomizerForm = dlg;
    TFreeGuard guard(this);
    // The dialog goes when it is done, also after a veto; a handler that
    // freed this customizer freed the dialog with it.
    TScopeExit release([&] {
        if (guard.Freed()) return;
        FCustomizerForm = nullptr;
        delete dlg;
    });
    dlg->AfterConstruction();
    dlg->FToolBarCustomizer = this;
    LabelDialog(dlg);
    TDialogSettings* d = FDialogSettings;
    dlg->SetCaption(d->FEditCaption);
    dlg->SetGlyphPosition(d->FEditGlyphPosition);
    dlg->ChkLargeIcon->SetVisible(d->FLargeIcon && FLargeImages);
    dlg->LoadComponents();
    dlg->CmBxIcon->SetEnabled(d->FEditGlyph);
    OfferDialogOptions(dlg);
    const TPoint at = DialogPosition(dlg);
    bool canShow = true;
    int32_t X = at.X, Y = at.Y;
    if (OnCanShow) OnCanShow(this, X, Y, canShow);
    if (guard.Freed() || !canShow) return;
    dlg->SetBounds(X, Y, dlg->GetWidth(), dlg->GetHeight());
    if (OnBeforeDisplay) OnBeforeDisplay(this);
    if (guard.Freed()) return;
    TModalResult r = dlg->ShowModal();
    if (guard.Freed()) return;
    bool modified = dlg->GetModified();
    if (r == mrOk && modified) {
        ApplyCustomization();
        if (OnAfterPost) OnAfterPost(this);
    } else if (r == mrNoToAll) {
        RestoreBaseLayout();
    }
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(TATBCommand) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"ItemIndex", &C::GetItemIndex, &C::SetItemIndex);
    P.Prop(L"Action", &C::GetAction, &C::SetAction);
    P.Prop(L"OnExecute", &C::OnExecute);
}

T_PUBLISHED(TButtonProperties) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption).Default(true);
    P.Prop(L"Glyph", &C::GetGlyph, &C::SetGlyph).Default(true);
    P.Prop(L"Hint", &C::GetHint, &C::SetHint).Default(true);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(false);
    P.Prop(L"ShowCaption", &C::GetShowCaption, &C::SetShowCaption).Default(true);
}

T_PUBLISHED(TCustomizedOptions) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"ReOrder", &C::GetReOrder, &C::SetReOrder);
    P.Prop(L"AddButton", &C::GetAddButton, &C::SetAddButton);
    P.Prop(L"AddSeparator", &C::GetAddSeparator, &C::SetAddSeparator);
    P.Prop(L"AddGlowButton", &C::GetAddGlowButton, &C::SetAddGlowButton).Default(true);
    P.Prop(L"Delete", &C::GetDelete, &C::SetDelete);
    P.Prop(L"DeleteAll", &C::GetDeleteAll, &C::SetDeleteAll);
    P.Prop(L"EditButton", &C::GetEditButton, &C::SetEditButton).Default(true);
}

T_PUBLISHED(TDialogSettings) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"ToolBarLabel", &C::FToolBarLabel);
    P.Prop(L"CommandLabel", &C::FCommandLabel);
    P.Prop(L"CaptionLabel", &C::FCaptionLabel);
    P.Prop(L"GlyphPosLabel", &C::FGlyphPosLabel);
    P.Prop(L"LargeIconCheck", &C::FLargeIconCheck);
    P.Prop(L"TopHint", &C::FTopHint);
    P.Prop(L"UpHint", &C::FUpHint);
    P.Prop(L"DownHint", &C::FDownHint);
    P.Prop(L"BottomHint", &C::FBottomHint);
    P.Prop(L"AddHint", &C::FAddHint);
    P.Prop(L"AddSeparatorHint", &C::FAddSeparatorHint);
    P.Prop(L"DeleteHint", &C::FDeleteHint);
    P.Prop(L"DeleteAllHint", &C::FDeleteAllHint);
    P.Prop(L"EditHint", &C::FEditHint);
    P.Prop(L"Caption", &C::FCaption);
    P.Prop(L"ButtonEditCaption", &C::FButtonEditCaption);
    P.Prop(L"ButtonEditCaptionLabel", &C::FButtonEditCaptionLabel);
    P.Prop(L"ButtonEditHintLabel", &C::FButtonEditHintLabel);
    P.Prop(L"ButtonEditIconLabel", &C::FButtonEditIconLabel);
    P.Prop(L"ButtonEditCaptionCheck", &C::FButtonEditCaptionCheck);
    P.Prop(L"ButtonEditVisibleCheck", &C::FButtonEditVisibleCheck);
    P.Prop(L"OKButtonCaption", &C::FOKButtonCaption);
    P.Prop(L"OKButtonHint", &C::FOKButtonHint);
    P.Prop(L"CancelButtonCaption", &C::FCancelButtonCaption);
    P.Prop(L"CancelButtonHint", &C::FCancelButtonHint);
    P.Prop(L"ResetButtonCaption", &C::FResetButtonCaption);
    P.Prop(L"ResetButtonHint", &C::FResetButtonHint);
    P.Prop(L"AddGlowButtonHint", &C::FAddGlowButtonHint);
    P.Prop(L"GlyphPositionLeftCaption", &C::FGlyphPositionLeftCaption);
    P.Prop(L"GlyphPositionTopCaption", &C::FGlyphPositionTopCaption);
    P.Prop(L"GlyphPositionRightCaption", &C::FGlyphPositionRightCaption);
    P.Prop(L"GlyphPositionBottomCaption", &C::FGlyphPositionBottomCaption);
    P.Prop(L"GlyphEditNoneIconCaption", &C::FGlyphEditNoneIconCaption);
    P.Prop(L"EditGlyph", &C::FEditGlyph).Default(true);
    P.Prop(L"EditGlyphVisible", &C::FEditGlyphVisible);
    P.Prop(L"EditCaption", &C::FEditCaption);
    P.Prop(L"EditGlyphPosition", &C::FEditGlyphPosition);
    P.Prop(L"LargeIcon", &C::FLargeIcon);
    P.Prop(L"Customize", &C::FCustomize);
}

T_PUBLISHED(TAdvToolBarCustomizer) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"AdvToolBar", &C::GetAdvToolBar, &C::SetAdvToolBar);
    P.Prop(L"LargeImages", &C::GetLargeImages, &C::SetLargeImages);
    P.Prop(L"SmallImages", &C::GetSmallImages, &C::SetSmallImages);
    P.Prop(L"Commands", &C::GetCommands, &C::SetCommands);
    P.Prop(L"EnablePersistence", &C::GetEnablePersistence, &C::SetEnablePersistence);
    P.Prop(L"FileName", &C::GetFileName, &C::SetFileName);
    P.Prop(L"ButtonProperties", &C::GetButtonProperties, &C::SetButtonProperties);
    P.Prop(L"DialogSettings", &C::GetDialogSettings, &C::SetDialogSettings);
    P.Prop(L"Options", &C::GetOptions, &C::SetOptions);
    P.Prop(L"OnBeforeDisplay", &C::OnBeforeDisplay);
    P.Prop(L"OnAfterPost", &C::OnAfterPost);
    P.Prop(L"OnCanShow", &C::OnCanShow);
}
