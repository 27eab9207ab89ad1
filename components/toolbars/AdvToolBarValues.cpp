// The toolbar unit's value classes: the bounds-checked list, the layout
// persistence settings, gradient backgrounds, container lines and the
// button, caption, tab, page, caption-bar, group and quick-access toolbar
// appearances.
#include "AdvToolBarStyler.h"

#include "AdvToolBarDraw.h"
#include "Forms.h"
#include "IniFiles.h"
#include "Registry.h"
#include "TypInfo.h"

#include <memory>

String ToolBarSystemFontName() { return HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma"; }

// ---------------------------------------------------------------------------
// TDbgList

void* TDbgList::GetItemsEx(int32_t Index) const {
    if (Index >= Count()) throw Exception(L"Index out of bounds in list read access");
    return Get(Index);
}

void TDbgList::SetItemsEx(int32_t Index, void* Value) {
    if (Index >= Count()) throw Exception(L"Index out of bounds in list write access");
    Put(Index, Value);
}

void TDbgList::AssignList(TList* ListA) {
    Clear();
    for (int32_t i = 0; i < ListA->Count(); ++i) Add(ListA->Get(i));
}

// ---------------------------------------------------------------------------
// TPersistence

void TPersistence::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TPersistence*>(Source);
    if (!s) return;
    FLocation = s->FLocation;
    FKey = s->FKey;
    FSection = s->FSection;
    FEnabled = s->FEnabled;
}

void TPersistence::SetKey(const String& Value) {
    if (FKey == Value) return;
    FKey = Value;
    Changed();
}

void TPersistence::SetSection(const String& Value) {
    if (FSection == Value) return;
    FSection = Value;
    Changed();
}

bool TPersistence::CanStore() const {
    if (!FEnabled || FKey.empty() || FSection.empty()) return false;
    return !(FOwner && FOwner->ComponentState().Contains(csDesigning));
}

TCustomIniFile* TPersistence::OpenStore() const { return CanStore() ? OpenLocation() : nullptr; }

namespace {

// The value a load in progress on this thread could not read as its type,
// reported once its reading is over; null outside ReadStoredValues.
thread_local String* UnreadValue = nullptr;

// A layout in the registry is read value by value: one stored as another type
// than the setting's (binary, a 64-bit number, a number where a name is kept)
// reads as the default, as a missing one does, so that the rest of the
// layout still loads. Text where a number is kept reads as the default as it
// does from an ini file.
class TLayoutRegistryStore : public TRegistryIniFile {
public:
    using TRegistryIniFile::TRegistryIniFile;

    String ReadString(const String& Section, const String& Ident, const String& Default) override {
        try {
            return TRegistryIniFile::ReadString(Section, Ident, Default);
        } catch (const ERegistryException& e) {
            Unread(e);
            return Default;
        }
    }

    int32_t ReadInteger(const String& Section, const String& Ident, int32_t Default) override {
        try {
            return TRegistryIniFile::ReadInteger(Section, Ident, Default);
        } catch (const ERegistryException& e) {
            Unread(e);
            return Default;
        }
    }

private:
    static void Unread(const ERegistryException& E) {
        if (UnreadValue && UnreadValue->empty()) *UnreadValue = E.Message;
    }
};

}  // namespace

TCustomIniFile* TPersistence::OpenLocation() const {
    if (FLocation != plIniFile) {
        std::unique_ptr<TLayoutRegistryStore> key(new TLayoutRegistryStore(FKey));
        // Without its key every section would be looked up from the hive's
        // root instead: another program's settings read and written over.
        if (!key->GetRegIniFile()->GetCurrentKey()) throw ERegistryException(L"Failed to create key " + FKey);
        return key.release();
    }
    std::unique_ptr<TProfileMemIniFile> file(new TProfileMemIniFile(FKey));
    // Unreadable, the file reads the defaults and refuses its save; too
    // large, its values would be lost without a word.
    if (file->TooLarge()) file->CheckRead();
    return file.release();
}

namespace {
// Load with the values it cannot read collected; the first raised at its end.
void CollectUnread(const std::function<void()>& Load) {
    String unread;
    {
        String* outer = UnreadValue;
        UnreadValue = &unread;
        TScopeExit restore([outer] { UnreadValue = outer; });
        Load();
    }
    // Read with the default in its place; said once for the whole load.
    if (!unread.empty()) throw ERegistryException(unread);
}
}  // namespace

void ReadStoredValues(const std::function<void()>& Load) {
    if (UnreadValue) return Load();
    CollectUnread(Load);
}

void LoadFromStore(TComponent* Sender, const std::function<void()>& Load) {
    try {
        CollectUnread(Load);
    } catch (const EIniFileException&) {
        if (!Application) throw;
        Application->HandleException(Sender);
    } catch (const ERegistryException&) {
        if (!Application) throw;
        Application->HandleException(Sender);
    }
}

void SaveWhileFreed(TComponent* Sender, const std::function<void()>& Save) {
    try {
        Save();
    } catch (...) {
        // Thrown on, it would leave a destructor and end the program.
        if (Application) Application->HandleException(Sender);
    }
}

int32_t ReadStoredPosition(TCustomIniFile* Ini, const String& Section, const String& Ident, int32_t Default) {
    int32_t v = Ini->ReadInteger(Section, Ident, Default);
    return v >= -kStoredReach && v <= kStoredReach ? v : Default;
}

int32_t ReadStoredSize(TCustomIniFile* Ini, const String& Section, const String& Ident, int32_t Default) {
    int32_t v = Ini->ReadInteger(Section, Ident, Default);
    return v > 0 && v <= kStoredReach ? v : Default;
}

// ---------------------------------------------------------------------------
// Gradients

TGradientBackground::TGradientBackground() {
    SetColor(clWhite);
    SetColorTo(clBtnFace);
    SetSteps(64);
    SetDirection(gdHorizontal);
}

void TGradientBackground::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TGradientBackground*>(Source);
    if (!s) return;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FDirection = s->FDirection;
    FSteps = s->FSteps;
}

void TGradientBackground::SetColor(TColor Value) {
    FColor = Value;
    Changed();
}

void TGradientBackground::SetColorTo(TColor Value) {
    FColorTo = Value;
    Changed();
}

void TGradientBackground::SetDirection(TGradientDirection Value) {
    FDirection = Value;
    Changed();
}

void TGradientBackground::SetSteps(int32_t Value) {
    FSteps = Value;
    Changed();
}

void TMirrorGradient::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TMirrorGradient*>(Source)) {
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FColorMirror = s->FColorMirror;
        FColorMirrorTo = s->FColorMirrorTo;
        return;
    }
    TPersistent::Assign(Source);
}

TVistaGradientBackground::TVistaGradientBackground() : FMirror(Create<TMirrorGradient>()) {}

TVistaGradientBackground::~TVistaGradientBackground() { FreeAndNil(FMirror); }

void TVistaGradientBackground::Assign(TPersistent* Source) {
    TGradientBackground::Assign(Source);
    if (auto* s = dynamic_cast<TVistaGradientBackground*>(Source)) FMirror->Assign(s->FMirror);
}

void TVistaGradientBackground::Draw(TCanvas* Canvas, const TRect& R, TColor Border, int Radius) const {
    AdvToolBar::DrawVistaGradient(Canvas, R, R.Height(), GetColor(), GetColorTo(), clNone, clNone, Border, Radius);
}

void TContainerAppearance::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TContainerAppearance*>(Source)) {
        SetLineColor(s->FLineColor);
        SetLine3D(s->FLine3D);
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// The toolbar unit's button appearance

namespace AdvToolBar {

TButtonAppearance::TButtonAppearance() : FCaptionFont(Create<TFont>()) {
    FCaptionFont->SetName(ToolBarSystemFontName());
}

TButtonAppearance::~TButtonAppearance() { FreeAndNil(FCaptionFont); }

void TButtonAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TButtonAppearance*>(Source);
    if (!s) return;
    FColorHot = s->FColorHot;
    FColorHotTo = s->FColorHotTo;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorDown = s->FColorDown;
    FColorDownTo = s->FColorDownTo;
    FColorChecked = s->FColorChecked;
    FColorCheckedTo = s->FColorCheckedTo;
    FCaptionTextColor = s->FCaptionTextColor;
    FCaptionTextColorHot = s->FCaptionTextColorHot;
    FCaptionTextColorDown = s->FCaptionTextColorDown;
    FCaptionTextColorChecked = s->FCaptionTextColorChecked;
    FGradientDirection = s->FGradientDirection;
    FBorderDownColor = s->FBorderDownColor;
    FBorderColor = s->FBorderColor;
    FBorderHotColor = s->FBorderHotColor;
    FBorderCheckedColor = s->FBorderCheckedColor;
    // The other directions, the font and SystemFont stay; the copy is
    // silent: whoever copies repaints.
}

void TButtonAppearance::SetCaptionFont(TFont* Value) {
    FCaptionFont->Assign(Value);
    Changed();
}

void TButtonAppearance::SetSystemFont(bool Value) {
    if (FSystemFont == Value) return;
    FSystemFont = Value;
    if (Value) FCaptionFont->SetName(ToolBarSystemFontName());
}

}  // namespace AdvToolBar

// ---------------------------------------------------------------------------
// Ribbon appearances

void TCaptionAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TCaptionAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FCaptionTextColor = s->FCaptionTextColor;
    FCaptionBorderColorHot = s->FCaptionBorderColorHot;
    FCaptionColorHot = s->FCaptionColorHot;
    FCaptionColorTo = s->FCaptionColorTo;
    FCaptionColor = s->FCaptionColor;
    FCaptionBorderColor = s->FCaptionBorderColor;
    SetCaptionColorHotTo(s->FCaptionColorHotTo);
    SetCaptionTextColorHot(s->FCaptionTextColorHot);
}

TCustomTabAppearance::TCustomTabAppearance()
    : FFont(Create<TFont>()), FBackGround(Create<TGradientBackground>()) {
    FFont->SetName(ToolBarSystemFontName());
    FFont->SetSize(8);
    FBackGround->OnChange = TNotifyEvent(this, &TCustomTabAppearance::BackGroundChanged);
}

TCustomTabAppearance::~TCustomTabAppearance() {
    FreeAndNil(FBackGround);
    FreeAndNil(FFont);
}

void TCustomTabAppearance::SetSystemFont(bool Value) {
    if (FSystemFont == Value) return;
    FSystemFont = Value;
    if (Value) FFont->SetName(ToolBarSystemFontName());
}

void TCustomTabAppearance::ClearColors() {
#define TAB_CLEAR(N, D) F##N = clNone;
    TAB_APPEARANCE_NOTIFY_COLORS(TAB_CLEAR)
    TAB_APPEARANCE_PLAIN_COLORS(TAB_CLEAR)
#undef TAB_CLEAR
}

void TCustomTabAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TCustomTabAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // Every colour but the normal and hot text colours directly; those two
    // through their setters, so a changed text repaints.
    const TColor text = FTextColor, textHot = FTextColorHot;
#define TAB_COPY(N, D) F##N = s->F##N;
    TAB_APPEARANCE_NOTIFY_COLORS(TAB_COPY)
    TAB_APPEARANCE_PLAIN_COLORS(TAB_COPY)
#undef TAB_COPY
#define TAB_COPY_GRADIENT(N) F##N = s->F##N;
    TAB_APPEARANCE_GRADIENTS(TAB_COPY_GRADIENT)
#undef TAB_COPY_GRADIENT
    FFont->Assign(s->FFont);
    FTextColor = text;
    FTextColorHot = textHot;
    SetTextColor(s->FTextColor);
    SetTextColorHot(s->FTextColorHot);
    FBackGround->Assign(s->FBackGround);
}

void TVistaBackground::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TVistaBackground*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FShadowColor = s->FShadowColor;
    FHighLightColor = s->FHighLightColor;
    AssignTwoPart(s);
}

TVistaTextBackground::TVistaTextBackground() : FFont(Create<TFont>()) {
    FFont->SetName(ToolBarSystemFontName());
    FFont->SetSize(8);
}

TVistaTextBackground::~TVistaTextBackground() { FreeAndNil(FFont); }

void TVistaTextBackground::Assign(TPersistent* Source) {
    TVistaBackground::Assign(Source);
    if (auto* s = dynamic_cast<TVistaTextBackground*>(Source)) {
        SetTextColor(s->FTextColor);
        SetTextColorExtended(s->FTextColorExtended);
        FFont->Assign(s->FFont);
    }
}

void TVistaTextBackground::SetSystemFont(bool Value) {
    if (FSystemFont == Value) return;
    FSystemFont = Value;
    if (Value) FFont->SetName(ToolBarSystemFontName());
}

TToolBarAppearance::TToolBarAppearance()
    : FColor(Create<TGradientBackground>()), FColorHot(Create<TGradientBackground>()) {
    FColorHot->SetColor(clNone);
    FColorHot->SetColorTo(clNone);
}

TToolBarAppearance::~TToolBarAppearance() {
    FreeAndNil(FColor);
    FreeAndNil(FColorHot);
}

void TToolBarAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TToolBarAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FColor->Assign(s->FColor);
    FColorHot->Assign(s->FColorHot);
    FBorderColor = s->FBorderColor;
    FBorderColorHot = s->FBorderColorHot;
}

TGroupAppearance::TGroupAppearance()
    : FCaptionAppearance(Create<TCaptionAppearance>()),
      FPageAppearance(Create<TVistaPageBackground>()),
      FToolBarAppearance(Create<TToolBarAppearance>()),
      FTabAppearance(Create<TCustomTabAppearance>()),
      FFont(Create<TFont>()) {
    FFont->SetName(ToolBarSystemFontName());
    FFont->SetSize(8);
    FCaptionAppearance->OnChange = TNotifyEvent(this, &TGroupAppearance::PartChanged);
    FPageAppearance->OnChange = TNotifyEvent(this, &TGroupAppearance::PartChanged);
    FToolBarAppearance->OnChange = TNotifyEvent(this, &TGroupAppearance::PartChanged);
    FTabAppearance->OnChange = TNotifyEvent(this, &TGroupAppearance::PartChanged);
}

TGroupAppearance::~TGroupAppearance() {
    FreeAndNil(FCaptionAppearance);
    FreeAndNil(FPageAppearance);
    FreeAndNil(FToolBarAppearance);
    FreeAndNil(FTabAppearance);
    FreeAndNil(FFont);
}

void TGroupAppearance::SetSystemFont(bool Value) {
    if (FSystemFont == Value) return;
    FSystemFont = Value;
    if (Value) FFont->SetName(ToolBarSystemFontName());
}

void TGroupAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TGroupAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FCaptionAppearance->Assign(s->FCaptionAppearance);
    FPageAppearance->Assign(s->FPageAppearance);
    FTabAppearance->Assign(s->FTabAppearance);
    FToolBarAppearance->Assign(s->FToolBarAppearance);
    FSteps = s->FSteps;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorMirror = s->FColorMirror;
    FColorMirrorTo = s->FColorMirrorTo;
    FBorderColor = s->FBorderColor;
    FTextColor = s->FTextColor;
    FFont->Assign(s->FFont);
    SetGradient(s->FGradient);
    SetGradientMirror(s->FGradientMirror);
}

void TQATAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TQATAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FBorderColor = s->FBorderColor;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FFullSizeBorderColor = s->FFullSizeBorderColor;
    FFullSizeColor = s->FFullSizeColor;
    SetFullSizeColorTo(s->FFullSizeColorTo);
}
