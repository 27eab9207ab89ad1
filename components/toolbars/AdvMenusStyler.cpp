// The menu styler and the appearance of each part of a menu.
#include "AdvMenus.h"

#include "AdvGDIP.h"
#include "AdvStyleIF.h"
#include "Forms.h"
#include "TypInfo.h"

PTypeInfo AntiAliasTypeInfo() {
    static const PTypeInfo info = MakeEnumTypeInfo(L"TAntiAlias", L"aaNone, aaClearType, aaAntiAlias", L"AdvGDIP");
    return info;
}

using namespace AdvMenus;

namespace {

void AssignMenuFont(TFont* Font) {
    if (Screen && Screen->GetMenuFont()) Font->Assign(Screen->GetMenuFont());
}

TFont* NewMenuFont(TColor Color, int32_t SizeDelta = 0) {
    auto* f = Create<TFont>();
    AssignMenuFont(f);
    if (SizeDelta) f->SetSize(f->GetSize() + SizeDelta);
    f->SetColor(Color);
    return f;
}

// A monochrome glyph from rows of black runs: {row, first column, last column}.
struct TRun {
    int Row, First, Last;
};

TBitmap* NewGlyph(int Width, int Height, std::initializer_list<TRun> Runs) {
    auto* b = Create<TBitmap>();
    b->SetMonochrome(true);
    b->SetSize(Width, Height);
    TCanvas* c = b->GetCanvas();
    c->GetBrush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, Width, Height));
    for (const TRun& r : Runs)
        for (int x = r.First; x <= r.Last; ++x) c->SetPixels(x, r.Row, clBlack);
    // White is the ground (the arrow's bottom-left pixel is ink).
    b->SetTransparentColor(clWhite);
    b->SetTransparent(true);
    return b;
}

TBitmap* NewCheckGlyph() {
    return NewGlyph(16, 16, {{4, 11, 11}, {5, 10, 11}, {6, 9, 11}, {7, 4, 4}, {7, 8, 10}, {8, 4, 5}, {8, 7, 9},
                             {9, 4, 8}, {10, 5, 7}, {11, 6, 6}});
}

TBitmap* NewRadioGlyph() {
    return NewGlyph(16, 16, {{5, 6, 9}, {6, 5, 10}, {7, 5, 10}, {8, 5, 10}, {9, 5, 10}, {10, 6, 9}});
}

TBitmap* NewSubMenuGlyph() {
    return NewGlyph(4, 7, {{0, 0, 0}, {6, 0, 0}, {1, 0, 1}, {5, 0, 1}, {2, 0, 2}, {4, 0, 2}, {3, 0, 3}});
}

TColor& PickIndexed(int32_t Index, std::initializer_list<TColor*> Fields) {
    if (Index < 0 || Index >= static_cast<int32_t>(Fields.size())) RaiseInvalidPropertyIndex(Index);
    return *Fields.begin()[Index];
}

}  // namespace

// ---------------------------------------------------------------------------
// TGradientBar

void TGradientBar::Refresh(bool Rebuild) { RefreshMenu(GetAdvMenu(FMenu), Rebuild); }

TColor TGradientBar::GetColor(int32_t Index) const {
    auto* self = const_cast<TGradientBar*>(this);
    return PickIndexed(Index, {&self->FColor, &self->FColorTo});
}

void TGradientBar::SetColor(int32_t Index, TColor Value) { PickIndexed(Index, {&FColor, &FColorTo}) = Value; }

void TGradientBar::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TGradientBar*>(Source)) {
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FGradientDirection = s->FGradientDirection;
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// TIconBar

TIconBar::TIconBar(TMenu* AMenu) : TGradientBar(AMenu) {
    FColor = 0x00FFF9F9;
    FColorTo = 0x00BBA0A1;
    FGradientDirection = AdvMenus::gdHorizontal;
}

TColor TIconBar::GetCheckColor(int32_t Index) const {
    auto* self = const_cast<TIconBar*>(this);
    return PickIndexed(Index, {&self->FCheckColor, &self->FCheckColorTo});
}

void TIconBar::SetCheckColor(int32_t Index, TColor Value) {
    PickIndexed(Index, {&FCheckColor, &FCheckColorTo}) = Value;
    Refresh(false);
}

TColor TIconBar::GetRadioColor(int32_t Index) const {
    auto* self = const_cast<TIconBar*>(this);
    return PickIndexed(Index, {&self->FRadioColor, &self->FRadioColorTo});
}

void TIconBar::SetRadioColor(int32_t Index, TColor Value) {
    PickIndexed(Index, {&FRadioColor, &FRadioColorTo}) = Value;
    Refresh(false);
}

void TIconBar::SetSize(int32_t Value) {
    FSize = Value < 16 ? 16 : Value;
    Refresh(true);
}

void TIconBar::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TIconBar*>(Source)) {
        // The base colours and direction too, so a copy looks like its source.
        TGradientBar::Assign(Source);
        FCheckColor = s->FCheckColor;
        FCheckColorTo = s->FCheckColorTo;
        FCheckBorder = s->FCheckBorder;
        FCheckGradientDirection = s->FCheckGradientDirection;
        FRadioColor = s->FRadioColor;
        FRadioColorTo = s->FRadioColorTo;
        FRadioBorder = s->FRadioBorder;
        FRadioGradientDirection = s->FRadioGradientDirection;
        SetSize(s->FSize);
        FSeparatorColor = s->FSeparatorColor;
        return;
    }
    TGradientBar::Assign(Source);
}

// ---------------------------------------------------------------------------
// TSelectedItem

TSelectedItem::TSelectedItem(TMenu* AMenu)
    : TGradientBar(AMenu), FFont(NewMenuFont(clWindowText)), FNotesFont(NewMenuFont(clWindowText, -2)) {
    FColor = 0x00C2EEFF;
    FColorTo = clNone;
}

TSelectedItem::~TSelectedItem() {
    Free(FFont);
    Free(FNotesFont);
}

TColor TSelectedItem::GetCheckColor(int32_t Index) const {
    auto* self = const_cast<TSelectedItem*>(this);
    return PickIndexed(Index, {&self->FCheckColor, &self->FCheckColorTo});
}

void TSelectedItem::SetCheckColor(int32_t Index, TColor Value) {
    PickIndexed(Index, {&FCheckColor, &FCheckColorTo}) = Value;
    Refresh(false);
}

TColor TSelectedItem::GetRadioColor(int32_t Index) const {
    auto* self = const_cast<TSelectedItem*>(this);
    return PickIndexed(Index, {&self->FRadioColor, &self->FRadioColorTo});
}

void TSelectedItem::SetRadioColor(int32_t Index, TColor Value) {
    PickIndexed(Index, {&FRadioColor, &FRadioColorTo}) = Value;
    Refresh(false);
}

void TSelectedItem::SetFont(TFont* Value) {
    FFont->Assign(Value);
    Refresh(true);
}

void TSelectedItem::SetNotesFont(TFont* Value) {
    FNotesFont->Assign(Value);
    Refresh(true);
}

void TSelectedItem::SetUseSystemFont(bool Value) {
    FUseSystemFont = Value;
    Refresh(true);
}

void TSelectedItem::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSelectedItem*>(Source)) {
        TGradientBar::Assign(Source);
        FColorMirror = s->FColorMirror;
        FColorMirrorTo = s->FColorMirrorTo;
        FBorderColor = s->FBorderColor;
        FFont->Assign(s->FFont);
        SetUseSystemFont(s->FUseSystemFont);
        FCheckColor = s->FCheckColor;
        FCheckColorTo = s->FCheckColorTo;
        FCheckGradientDirection = s->FCheckGradientDirection;
        FRadioColor = s->FRadioColor;
        FRadioColorTo = s->FRadioColorTo;
        FRadioBorder = s->FRadioBorder;
        FRadioGradientDirection = s->FRadioGradientDirection;
        return;
    }
    TGradientBar::Assign(Source);
}

// ---------------------------------------------------------------------------
// TRootItem

TRootItem::TRootItem(TMenu* AMenu) : TGradientBar(AMenu), FFont(NewMenuFont(clWindowText)) {
    FColor = 0x00E5D7D7;
    FColorTo = 0x00F7F2F2;
    FGradientDirection = AdvMenus::gdHorizontal;
    AssignMenuFont(FFont);
}

TRootItem::~TRootItem() { Free(FFont); }

void TRootItem::UpdateFont() {
    if (FUseSystemFont) AssignMenuFont(FFont);
}

void TRootItem::SetFont(TFont* Value) {
    FFont->Assign(Value);
    Refresh(true);
}

void TRootItem::SetUseSystemFont(bool Value) {
    FUseSystemFont = Value;
    Refresh(true);
}

TColor TRootItem::GetSelectedColor(int32_t Index) const {
    auto* s = const_cast<TRootItem*>(this);
    return PickIndexed(Index, {&s->FSelectedColor, &s->FSelectedColorTo, &s->FSelectedColorMirror,
                               &s->FSelectedColorMirrorTo});
}

void TRootItem::SetSelectedColor(int32_t Index, TColor Value) {
    PickIndexed(Index, {&FSelectedColor, &FSelectedColorTo, &FSelectedColorMirror, &FSelectedColorMirrorTo}) = Value;
    Refresh(true);
}

TColor TRootItem::GetHoverColor(int32_t Index) const {
    auto* s = const_cast<TRootItem*>(this);
    return PickIndexed(Index, {&s->FHoverColor, &s->FHoverColorTo, &s->FHoverColorMirror, &s->FHoverColorMirrorTo});
}

void TRootItem::SetHoverColor(int32_t Index, TColor Value) {
    PickIndexed(Index, {&FHoverColor, &FHoverColorTo, &FHoverColorMirror, &FHoverColorMirrorTo}) = Value;
    Refresh(true);
}

void TRootItem::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TRootItem*>(Source)) {
        TGradientBar::Assign(Source);
        FFont->Assign(s->FFont);
        SetUseSystemFont(s->FUseSystemFont);
        FSelectedColor = s->FSelectedColor;
        FSelectedColorTo = s->FSelectedColorTo;
        FSelectedGradientDirection = s->FSelectedGradientDirection;
        FSelectedBorderColor = s->FSelectedBorderColor;
        FSelectedTextColor = s->FSelectedTextColor;
        FHoverColor = s->FHoverColor;
        FHoverColorTo = s->FHoverColorTo;
        FHoverGradientDirection = s->FHoverGradientDirection;
        FHoverBorderColor = s->FHoverBorderColor;
        FHoverTextColor = s->FHoverTextColor;
        FSelectedColorMirror = s->FSelectedColorMirror;
        FSelectedColorMirrorTo = s->FSelectedColorMirrorTo;
        return;
    }
    TGradientBar::Assign(Source);
}

// ---------------------------------------------------------------------------
// TMenuGlyphs

TMenuGlyphs::TMenuGlyphs(TMenu* AMenu)
    : FSubMenu(NewSubMenuGlyph()), FCheck(NewCheckGlyph()), FRadio(NewRadioGlyph()), FMenu(AMenu) {}

TMenuGlyphs::~TMenuGlyphs() {
    Free(FSubMenu);
    Free(FCheck);
    Free(FRadio);
}

void TMenuGlyphs::SetGlyph(TBitmap* Target, TBitmap* Value) {
    Target->Assign(Value);
    Target->SetTransparent(true);
    RefreshMenu(GetAdvMenu(FMenu), false);
}

void TMenuGlyphs::SetSubMenu(TBitmap* Value) { SetGlyph(FSubMenu, Value); }
void TMenuGlyphs::SetCheck(TBitmap* Value) { SetGlyph(FCheck, Value); }
void TMenuGlyphs::SetRadio(TBitmap* Value) { SetGlyph(FRadio, Value); }

void TMenuGlyphs::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TMenuGlyphs*>(Source)) {
        SetSubMenu(s->FSubMenu);
        SetCheck(s->FCheck);
        SetRadio(s->FRadio);
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// TBackground

TBackground::TBackground(TMenu* AMenu) : TGradientBar(AMenu), FImage(Create<TPicture>()) {
    FColor = 0x00FFFAFD;
    FColorTo = clNone;
}

TBackground::~TBackground() {
    Free(FImage);
    Free(FBitmap);
}

TPicture* TBackground::GetImage() {
    if (!FImage) FImage = Create<TPicture>();
    if (auto* bmp = dynamic_cast<TBitmap*>(FImage->GetGraphic())) {
        bmp->SetTransparent(true);
        bmp->SetTransparentMode(tmAuto);
    }
    return FImage;
}

void TBackground::SetImage(TPicture* Value) {
    if (!Value) {
        Free(FImage);
        FImage = nullptr;
    } else {
        GetImage()->Assign(Value);
    }
    Refresh(false);
}

bool TBackground::HasPicture() const {
    return FImage && FImage->GetGraphic() && !FImage->GetGraphic()->GetEmpty();
}

TBitmap* TBackground::GetBitmap() {
    if (!FBitmap) FBitmap = Create<TBitmap>();
    return FBitmap;
}

void TBackground::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TBackground*>(Source)) {
        SetImage(s->FImage);
        FOffsetX = s->FOffsetX;
        FOffsetY = s->FOffsetY;
        FPosition = s->FPosition;
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        // The rest of the look too, so a copy looks like its source.
        FGradientDirection = s->FGradientDirection;
        FMarginX = s->FMarginX;
        FMarginY = s->FMarginY;
        return;
    }
    TGradientBar::Assign(Source);
}

void TBackground::CalcPicturePosition(const TRect& ARect, int32_t& X, int32_t& Y) {
    X = ARect.Left;
    Y = ARect.Top;
    if (!HasPicture()) return;
    const int32_t w = RectWidth(ARect), h = RectHeight(ARect);
    const int32_t pw = FImage->GetWidth(), ph = FImage->GetHeight();
    switch (FPosition) {
    case bpTopLeft:
    case bpBottomLeft: X += FOffsetX; break;
    case bpTopRight:
    case bpBottomRight: X += w + FOffsetX - pw; break;
    case bpTopCenter:
    case bpBottomCenter:
    case bpCenter: X += (w - pw) / 2 + FOffsetX; break;
    default: break;
    }
    switch (FPosition) {
    case bpTopLeft:
    case bpTopRight:
    case bpTopCenter: Y += FOffsetY; break;
    case bpBottomLeft:
    case bpBottomRight:
    case bpBottomCenter: Y += h + FOffsetY - ph; break;
    case bpCenter: Y += (h - ph) / 2 + FOffsetY; break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// TBarCaption and TSideBar

TBarCaption::TBarCaption(TMenu* AMenu) : FFont(Create<TFont>()), FMenu(AMenu) {
    FFont->SetName(L"Tahoma");
    FFont->SetSize(14);
    FFont->SetColor(clWhite);
    FFont->SetStyle(TFontStyles{fsBold, fsItalic});
}

TBarCaption::~TBarCaption() { Free(FFont); }

void TBarCaption::Refresh(bool Rebuild) { RefreshMenu(GetAdvMenu(FMenu), Rebuild); }

void TBarCaption::SetFont(TFont* Value) {
    FFont->Assign(Value);
    Refresh(true);
}

void TBarCaption::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TBarCaption*>(Source)) {
        FOffsetY = s->FOffsetY;
        FAlignment = s->FAlignment;
        FCaption = s->FCaption;
        FFont->Assign(s->FFont);
        FShadowColor = s->FShadowColor;
        FHighlightColor = s->FHighlightColor;
        FDepth = s->FDepth;
        FDirection = s->FDirection;
        return;
    }
    TPersistent::Assign(Source);
}

TSideBar::TSideBar(TMenu* AMenu) : TBarCaption(AMenu), FBackground(new TBackground), FImage(new TBackground) {}

TSideBar::~TSideBar() {
    delete FBackground;
    delete FImage;
}

void TSideBar::SetVisible(bool Value) {
    FVisible = Value;
    if (auto* main = dynamic_cast<TAdvMainMenu*>(FMenu); main && main->GetWindowHandle()) Refresh(true);
}

void TSideBar::SetImage(TBackground* Value) {
    FImage->Assign(Value);
    Refresh(true);
}

void TSideBar::SetBackground(TBackground* Value) {
    FBackground->Assign(Value);
    if (dynamic_cast<TBitmap*>(FBackground->GetImage()->GetGraphic())) FBackground->GetBitmap()->SetTransparent(true);
    Refresh(true);
}

void TSideBar::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSideBar*>(Source)) {
        SetVisible(s->FVisible);
        FImage->Assign(s->FImage);
        FBackground->Assign(s->FBackground);
        FPosition = s->FPosition;
        FSize = s->FSize;
        FSplitterWidth = s->FSplitterWidth;
        FSplitterMargin = s->FSplitterMargin;
        FSplitterGradientWidth = s->FSplitterGradientWidth;
        FSplitterGradientType = s->FSplitterGradientType;
        FBorderColor = s->FBorderColor;
    }
    TBarCaption::Assign(Source);
}

// ---------------------------------------------------------------------------
// TSeparator

TSeparator::TSeparator(TMenu* AMenu) : TGradientBar(AMenu) {
    FColor = 0x008F6D6E;
    FColorTo = clNone;
    FGradientDirection = AdvMenus::gdHorizontal;
}

void TSeparator::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TSeparator*>(Source)) {
        FWidth = s->FWidth;
        FGradientType = s->FGradientType;
        FGradientWidth = s->FGradientWidth;
        FMargin = s->FMargin;
    }
    TGradientBar::Assign(Source);
}

// ---------------------------------------------------------------------------
// AdvMenus::TButtonAppearance

namespace AdvMenus {

TButtonAppearance::TButtonAppearance() : FCaptionFont(Create<TFont>()) {
    String name;
    DefaultSystemFontName(name);
    FCaptionFont->SetName(name);
}

TButtonAppearance::~TButtonAppearance() { Free(FCaptionFont); }

void TButtonAppearance::SetAndNotify(TColor& Field, TColor Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
}

void TButtonAppearance::SetGradientDirection(AdvMenus::TGradientDirection Value) {
    if (FGradientDirection == Value) return;
    FGradientDirection = Value;
    Changed();
}

void TButtonAppearance::SetCaptionFont(TFont* Value) {
    FCaptionFont->Assign(Value);
    Changed();
}

void TButtonAppearance::SetUseSystemFont(bool Value) {
    if (FUseSystemFont == Value) return;
    FUseSystemFont = Value;
    if (Value) {
        String name;
        DefaultSystemFontName(name);
        FCaptionFont->SetName(name);
    }
}

void TButtonAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TButtonAppearance*>(Source);
    if (!s) return;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FHoverColor = s->FHoverColor;
    FHoverColorTo = s->FHoverColorTo;
    FDownColor = s->FDownColor;
    FDownColorTo = s->FDownColorTo;
    FGradientDirection = s->FGradientDirection;
    FBorderColor = s->FBorderColor;
    FHoverBorderColor = s->FHoverBorderColor;
    FDownBorderColor = s->FDownBorderColor;
}

}  // namespace AdvMenus

// ---------------------------------------------------------------------------
// TCustomAdvMenuStyler

TCustomAdvMenuStyler::TCustomAdvMenuStyler(TComponent* AOwner) : TComponent(AOwner) {
    FSideBar = new TSideBar;
    FBackground = new TBackground;
    FIconBar = new TIconBar;
    FSelectedItem = new TSelectedItem;
    FRootItem = new TRootItem;
    FGlyphs = new TMenuGlyphs;
    FSeparator = new TSeparator;
    FFont = NewMenuFont(clWindowText);
    AssignMenuFont(FFont);
    FBackgroundBitmap = Create<TBitmap>();
    FNotesFont = NewMenuFont(clGray, -2);
    FButtonAppearance = new AdvMenus::TButtonAppearance;
}

TCustomAdvMenuStyler::~TCustomAdvMenuStyler() {
    delete FBackground;
    delete FIconBar;
    delete FSelectedItem;
    delete FRootItem;
    delete FGlyphs;
    delete FSideBar;
    delete FSeparator;
    Free(FFont);
    Free(FBackgroundBitmap);
    Free(FNotesFont);
    delete FButtonAppearance;
}

void TCustomAdvMenuStyler::Refresh(bool Rebuild) { RefreshMenu(GetAdvMenu(FMenu), Rebuild); }

void TCustomAdvMenuStyler::SetMenu(TMenu* Value) {
    // The earlier menu keeps its own link: it may still use this styler and
    // must hear when the styler goes (removing a link removes both ends), so
    // the link ends only when the menu or the styler goes.
    FMenu = Value;
    if (Value) Value->FreeNotification(this);
    FBackground->SetMenu(Value);
    FIconBar->SetMenu(Value);
    FSelectedItem->SetMenu(Value);
    FRootItem->SetMenu(Value);
    FGlyphs->FMenu = Value;
    FSideBar->FMenu = Value;
    FSeparator->SetMenu(Value);
    Refresh(false);
}

void TCustomAdvMenuStyler::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && ClearWatched(FMenu, AComponent)) SetMenu(nullptr);
}

void TCustomAdvMenuStyler::Loaded() { TComponent::Loaded(); }

void TCustomAdvMenuStyler::SetBackground(TBackground* Value) {
    FBackground->Assign(Value);
    Refresh(false);
}

void TCustomAdvMenuStyler::SetIconBar(TIconBar* Value) {
    FIconBar->Assign(Value);
    Refresh(false);
}

void TCustomAdvMenuStyler::SetSelectedItem(TSelectedItem* Value) {
    FSelectedItem->Assign(Value);
    Refresh(false);
}

void TCustomAdvMenuStyler::SetRootItem(TRootItem* Value) {
    FRootItem->Assign(Value);
    Refresh(false);
}

void TCustomAdvMenuStyler::SetGlyphs(TMenuGlyphs* Value) {
    FGlyphs->Assign(Value);
    Refresh(false);
}

void TCustomAdvMenuStyler::SetSeparator(TSeparator* Value) {
    FSeparator->Assign(Value);
    Refresh(false);
}

void TCustomAdvMenuStyler::SetSideBar(TSideBar* Value) {
    FSideBar->Assign(Value);
    Refresh(true);
}

void TCustomAdvMenuStyler::SetFont(TFont* Value) {
    FFont->Assign(Value);
    Refresh(true);
}

void TCustomAdvMenuStyler::SetNotesFont(TFont* Value) {
    FNotesFont->Assign(Value);
    Refresh(true);
}

void TCustomAdvMenuStyler::SetUseSystemFont(bool Value) {
    FUseSystemFont = Value;
    Refresh(true);
}

void TCustomAdvMenuStyler::SetAntiAlias(TAntiAlias Value) {
    FAntiAlias = Value;
    Refresh(true);
}

void TCustomAdvMenuStyler::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TAdvMenuStyler*>(Source);
    if (!s) {
        TComponent::Assign(Source);
        return;
    }
    SetBackground(s->FBackground);
    SetIconBar(s->FIconBar);
    SetSelectedItem(s->FSelectedItem);
    SetRootItem(s->FRootItem);
    SetGlyphs(s->FGlyphs);
    SetSideBar(s->FSideBar);
    SetSeparator(s->FSeparator);
    FFont->Assign(s->FFont);
    SetUseSystemFont(s->FUseSystemFont);
}

// ---------------------------------------------------------------------------
// Published properties

#define ADV_INDEXED(Name, Index, Getter, Setter)                                           \
    P.Prop(Name, Index, static_cast<TColor (C::*)(int32_t) const>(&C::Getter),            \
           static_cast<void (C::*)(int32_t, TColor)>(&C::Setter))                         \
        .Type(TypeInfoTColor())

// A bar's colours and direction are public only: each kind of bar publishes
// those it stores, and a separator keeps its direction unpublished.
#define ADV_BAR_DIRECTION() P.Prop(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection)

T_PUBLISHED(TGradientBar) { P.Unit(L"AdvMenus"); }

T_PUBLISHED(TIconBar) {
    P.Unit(L"AdvMenus");
    ADV_INDEXED(L"Color", 0, GetColor, SetColor).Default(0x00FFF9F9);
    ADV_INDEXED(L"ColorTo", 1, GetColor, SetColor).Default(0x00BBA0A1);
    ADV_BAR_DIRECTION().Default(AdvMenus::gdHorizontal);
    ADV_INDEXED(L"CheckColor", 0, GetCheckColor, SetCheckColor).Default(0x006FC0FF);
    ADV_INDEXED(L"CheckColorTo", 1, GetCheckColor, SetCheckColor).Default(clNone);
    P.Prop(L"CheckBorder", &C::GetCheckBorder, &C::SetCheckBorder).Type(TypeInfoTColor()).Default(0x006F4B4B);
    P.Prop(L"CheckGradientDirection", &C::GetCheckGradientDirection, &C::SetCheckGradientDirection).Default(AdvMenus::gdVertical);
    ADV_INDEXED(L"RadioColor", 0, GetRadioColor, SetRadioColor).Default(0x006FC0FF);
    ADV_INDEXED(L"RadioColorTo", 1, GetRadioColor, SetRadioColor).Default(clNone);
    P.Prop(L"RadioBorder", &C::GetRadioBorder, &C::SetRadioBorder).Type(TypeInfoTColor()).Default(0x006F4B4B);
    P.Prop(L"RadioGradientDirection", &C::GetRadioGradientDirection, &C::SetRadioGradientDirection).Default(AdvMenus::gdVertical);
    P.Prop(L"SeparatorColor", &C::GetSeparatorColor, &C::SetSeparatorColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"Size", &C::GetSize, &C::SetSize).Default(24);
}

T_PUBLISHED(TSelectedItem) {
    P.Unit(L"AdvMenus");
    ADV_INDEXED(L"Color", 0, GetColor, SetColor).Default(0x00C2EEFF);
    ADV_INDEXED(L"ColorTo", 1, GetColor, SetColor).Default(clNone);
    ADV_BAR_DIRECTION().Default(AdvMenus::gdVertical);
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(0x006F4B4B);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"NotesFont", &C::GetNotesFont, &C::SetNotesFont);
    P.Prop(L"UseSystemFont", &C::GetUseSystemFont, &C::SetUseSystemFont).Default(true);
    ADV_INDEXED(L"CheckColor", 0, GetCheckColor, SetCheckColor).Default(0x003E80FE);
    ADV_INDEXED(L"CheckColorTo", 1, GetCheckColor, SetCheckColor).Default(clNone);
    P.Prop(L"CheckBorder", &C::GetCheckBorder, &C::SetCheckBorder).Type(TypeInfoTColor()).Default(0x006F4B4B);
    P.Prop(L"CheckGradientDirection", &C::GetCheckGradientDirection, &C::SetCheckGradientDirection).Default(AdvMenus::gdVertical);
    ADV_INDEXED(L"RadioColor", 0, GetRadioColor, SetRadioColor).Default(0x003E80FE);
    ADV_INDEXED(L"RadioColorTo", 1, GetRadioColor, SetRadioColor).Default(clNone);
    P.Prop(L"RadioBorder", &C::GetRadioBorder, &C::SetRadioBorder).Type(TypeInfoTColor()).Default(0x006F4B4B);
    P.Prop(L"RadioGradientDirection", &C::GetRadioGradientDirection, &C::SetRadioGradientDirection).Default(AdvMenus::gdVertical);
}

T_PUBLISHED(TRootItem) {
    P.Unit(L"AdvMenus");
    ADV_INDEXED(L"Color", 0, GetColor, SetColor).Default(0x00E5D7D7);
    ADV_INDEXED(L"ColorTo", 1, GetColor, SetColor).Default(0x00F7F2F2);
    ADV_BAR_DIRECTION().Default(AdvMenus::gdHorizontal);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"UseSystemFont", &C::GetUseSystemFont, &C::SetUseSystemFont).Default(true);
    ADV_INDEXED(L"SelectedColor", 0, GetSelectedColor, SetSelectedColor).Default(0x00F2E8E8);
    ADV_INDEXED(L"SelectedColorTo", 1, GetSelectedColor, SetSelectedColor).Default(0x00CDB8B9);
    ADV_INDEXED(L"SelectedColorMirror", 2, GetSelectedColor, SetSelectedColor).Default(clNone);
    ADV_INDEXED(L"SelectedColorMirrorTo", 3, GetSelectedColor, SetSelectedColor).Default(clNone);
    P.Prop(L"SelectedGradientDirection", &C::GetSelectedGradientDirection, &C::SetSelectedGradientDirection)
        .Default(AdvMenus::gdVertical);
    P.Prop(L"SelectedBorderColor", &C::GetSelectedBorderColor, &C::SetSelectedBorderColor)
        .Type(TypeInfoTColor())
        .Default(0x00947C7C);
    P.Prop(L"SelectedTextColor", &C::GetSelectedTextColor, &C::SetSelectedTextColor)
        .Type(TypeInfoTColor())
        .Default(clWindowText);
    ADV_INDEXED(L"HoverColor", 0, GetHoverColor, SetHoverColor).Default(0x00CFF6FF);
    ADV_INDEXED(L"HoverColorTo", 1, GetHoverColor, SetHoverColor).Default(0x009DD8FF);
    ADV_INDEXED(L"HoverColorMirror", 2, GetHoverColor, SetHoverColor).Default(clNone);
    ADV_INDEXED(L"HoverColorMirrorTo", 3, GetHoverColor, SetHoverColor).Default(clNone);
    P.Prop(L"HoverGradientDirection", &C::GetHoverGradientDirection, &C::SetHoverGradientDirection).Default(AdvMenus::gdVertical);
    P.Prop(L"HoverBorderColor", &C::GetHoverBorderColor, &C::SetHoverBorderColor)
        .Type(TypeInfoTColor())
        .Default(0x006F4B4B);
    P.Prop(L"HoverTextColor", &C::GetHoverTextColor, &C::SetHoverTextColor).Type(TypeInfoTColor()).Default(clWindowText);
}

T_PUBLISHED(TMenuGlyphs) {
    P.Unit(L"AdvMenus");
    P.Prop(L"SubMenu", &C::GetSubMenu, &C::SetSubMenu);
    P.Prop(L"Check", &C::GetCheck, &C::SetCheck);
    P.Prop(L"Radio", &C::GetRadio, &C::SetRadio);
}

T_PUBLISHED(TBackground) {
    P.Unit(L"AdvMenus");
    ADV_INDEXED(L"Color", 0, GetColor, SetColor).Default(0x00FFFAFD);
    ADV_INDEXED(L"ColorTo", 1, GetColor, SetColor).Default(clNone);
    ADV_BAR_DIRECTION().Default(AdvMenus::gdVertical);
    P.Prop(L"Image", &C::GetImage, &C::SetImage);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(bpCenter);
    P.Prop(L"OffsetX", &C::GetOffsetX, &C::SetOffsetX).Default(0);
    P.Prop(L"OffsetY", &C::GetOffsetY, &C::SetOffsetY).Default(0);
    P.Prop(L"MarginX", &C::GetMarginX, &C::SetMarginX).Default(0);
    P.Prop(L"MarginY", &C::GetMarginY, &C::SetMarginY).Default(0);
}

T_PUBLISHED(TBarCaption) {
    P.Unit(L"AdvMenus");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Default(taLeftJustify);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"ShadowColor", &C::GetShadowColor, &C::SetShadowColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"Depth", &C::GetDepth, &C::SetDepth).Default(1);
    P.Prop(L"Direction", &C::GetDirection, &C::SetDirection).Default(dDownToUp);
}

T_PUBLISHED(TSideBar) {
    P.Unit(L"AdvMenus");
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(false);
    P.Prop(L"VisibleIn", &C::GetVisibleIn, &C::SetVisibleIn).Default(viFirstVisible);
    P.Prop(L"Image", &C::GetImage, &C::SetImage);
    P.Prop(L"Background", &C::GetBackground, &C::SetBackground);
    P.Prop(L"Size", &C::GetSize, &C::SetSize).Default(24);
    P.Prop(L"SplitterColor", &C::GetSplitterColor, &C::SetSplitterColor).Type(TypeInfoTColor()).Default(clGray);
    P.Prop(L"SplitterColorTo", &C::GetSplitterColorTo, &C::SetSplitterColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"SplitterWidth", &C::GetSplitterWidth, &C::SetSplitterWidth).Default(1);
    P.Prop(L"SplitterMargin", &C::GetSplitterMargin, &C::SetSplitterMargin).Default(0);
    P.Prop(L"SplitterGradientWidth", &C::GetSplitterGradientWidth, &C::SetSplitterGradientWidth).Default(0);
    P.Prop(L"SplitterGradientType", &C::GetSplitterGradientType, &C::SetSplitterGradientType).Default(gtBoth);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(0x00A19D9D);
}

T_PUBLISHED(TSeparator) {
    P.Unit(L"AdvMenus");
    ADV_INDEXED(L"Color", 0, GetColor, SetColor).Default(0x008F6D6E);
    ADV_INDEXED(L"ColorTo", 1, GetColor, SetColor).Default(clNone);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth).Default(1);
    P.Prop(L"GradientType", &C::GetGradientType, &C::SetGradientType).Default(gtBoth);
    P.Prop(L"GradientWidth", &C::GetGradientWidth, &C::SetGradientWidth).Default(0);
    P.Prop(L"Margin", &C::GetMargin, &C::SetMargin).Default(2);
}

T_PUBLISHED(AdvMenus::TButtonAppearance) {
    P.Unit(L"AdvMenus");
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"DownColor", &C::GetDownColor, &C::SetDownColor).Type(TypeInfoTColor()).Default(0x00B59285);
    P.Prop(L"DownColorTo", &C::GetDownColorTo, &C::SetDownColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"HoverColor", &C::GetHoverColor, &C::SetHoverColor).Type(TypeInfoTColor()).Default(0x00D2BDB6);
    P.Prop(L"HoverColorTo", &C::GetHoverColorTo, &C::SetHoverColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection).Default(AdvMenus::gdVertical);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"DownBorderColor", &C::GetDownBorderColor, &C::SetDownBorderColor)
        .Type(TypeInfoTColor())
        .Default(0x006A240A);
    P.Prop(L"HoverBorderColor", &C::GetHoverBorderColor, &C::SetHoverBorderColor)
        .Type(TypeInfoTColor())
        .Default(0x006A240A);
    P.Prop(L"CaptionFont", &C::GetCaptionFont, &C::SetCaptionFont);
    P.Prop(L"UseSystemFont", &C::GetUseSystemFont, &C::SetUseSystemFont).Default(true);
}

T_PUBLISHED(TAdvMenuStyler) {
    P.Unit(L"AdvMenus");
    P.Prop(L"AntiAlias", &C::GetAntiAliasOrd, &C::SetAntiAliasOrd).Type(AntiAliasTypeInfo()).Default(0);
    P.Prop(L"Background", &C::GetBackground, &C::SetBackground);
    P.Prop(L"ButtonAppearance", &C::GetButtonAppearance, &C::SetButtonAppearance);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"Glyphs", &C::GetGlyphs, &C::SetGlyphs);
    P.Prop(L"IconBar", &C::GetIconBar, &C::SetIconBar);
    P.Prop(L"MenuBorderColor", &C::GetMenuBorderColor, &C::SetMenuBorderColor)
        .Type(TypeInfoTColor())
        .Default(0x007C7C94);
    P.Prop(L"NotesFont", &C::GetNotesFont, &C::SetNotesFont);
    P.Prop(L"RootItem", &C::GetRootItem, &C::SetRootItem);
    P.Prop(L"SelectedItem", &C::GetSelectedItem, &C::SetSelectedItem);
    P.Prop(L"Separator", &C::GetSeparator, &C::SetSeparator);
    P.Prop(L"SideBar", &C::GetSideBar, &C::SetSideBar);
    P.Prop(L"UseSystemFont", &C::GetUseSystemFont, &C::SetUseSystemFont).Default(true);
}
