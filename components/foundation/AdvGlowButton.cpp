#include "AdvGlowButton.h"

#include "Forms.h"
#include "SysUtils.h"

#include <algorithm>
#include <exception>
#include <iterator>

using namespace AdvGlowButton;

namespace {

constexpr TColor RGBC(int R, int G, int B) { return R | (G << 8) | (B << 16); }

}  // namespace

// ===========================================================================
// TGlowButtonAppearance

TGlowButtonAppearance::TGlowButtonAppearance() {
    FColor = RGBC(255, 255, 255);
    FColorTo = RGBC(255, 255, 255);
    FColorMirror = RGBC(192, 192, 192);
    FColorMirrorTo = RGBC(255, 255, 255);
    FColorHot = RGBC(225, 240, 245);
    FColorHotTo = RGBC(178, 210, 249);
    FColorMirrorHot = RGBC(173, 200, 245);
    FColorMirrorHotTo = RGBC(244, 248, 255);
    // Down and checked are the hot look a little darker in red and green;
    // disabled is the normal look 5 percent darker.
    FColorDown = FColorChecked = AdjustBrightnessRGB(FColorHot, -10, -10, 0);
    FColorDownTo = FColorCheckedTo = AdjustBrightnessRGB(FColorHotTo, -10, -10, 0);
    FColorMirrorDown = FColorMirrorChecked = AdjustBrightnessRGB(FColorMirrorHot, -10, -10, 0);
    FColorMirrorDownTo = FColorMirrorCheckedTo = AdjustBrightnessRGB(FColorMirrorHotTo, -10, -10, 0);
    FColorDisabled = AdjustBrightness(FColor, -5);
    FColorDisabledTo = AdjustBrightness(FColorTo, -5);
    FColorMirrorDisabled = AdjustBrightness(FColorMirror, -5);
    FColorMirrorDisabledTo = AdjustBrightness(FColorMirrorTo, -5);
    FBorderColor = RGBC(192, 192, 192);
    FBorderColorHot = FBorderColorChecked = RGBC(0, 0, 255);
    FBorderColorDown = RGBC(0, 0, 128);
    FBorderColorDisabled = RGBC(128, 128, 128);
    FGradient = FGradientMirror = FGradientMirrorChecked = ggVertical;
    FGradientHot = FGradientMirrorHot = FGradientDown = FGradientMirrorDown = FGradientChecked = FGradientDisabled =
        FGradientMirrorDisabled = ggRadial;
    FTextColorHot = FTextColorDown = RGBC(0, 0, 0);
}

void TGlowButtonAppearance::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TGlowButtonAppearance*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
#define GLOW_ASSIGN(N) Set##N(src->F##N);
    GLOW_APPEARANCE_COLORS(GLOW_ASSIGN)
    GLOW_APPEARANCE_GRADIENTS(GLOW_ASSIGN)
#undef GLOW_ASSIGN
    SetSystemFont(src->FSystemFont);
    FTranspHover = src->FTranspHover;
}

T_PUBLISHED(TGlowButtonAppearance) {
    P.Unit(L"AdvGlowButton");
#define GLOW_PUBLISH_COLOR(N) P.Prop(L"" #N, &C::Get##N, &C::Set##N).Type(TypeInfoTColor());
    GLOW_APPEARANCE_COLORS(GLOW_PUBLISH_COLOR)
#undef GLOW_PUBLISH_COLOR
#define GLOW_PUBLISH_GRADIENT(N) P.Prop(L"" #N, &C::Get##N, &C::Set##N);
    GLOW_APPEARANCE_GRADIENTS(GLOW_PUBLISH_GRADIENT)
#undef GLOW_PUBLISH_GRADIENT
    P.Prop(L"SystemFont", &C::GetSystemFont, &C::SetSystemFont).Default(true);
}

// ===========================================================================
// TAdvCustomGlowButton: construction and properties

TAdvCustomGlowButton::TAdvCustomGlowButton(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle.Include(csCaptureMouse);
    ControlStyle.Include(csClickEvents);
    ControlStyle.Exclude(csDoubleClicks);
    SetBounds(0, 0, 100, 41);
    SetDoubleBuffered(true);
    FAppearance = new TGlowButtonAppearance();
    FAppearance->OnChange = TNotifyEvent(this, &TAdvCustomGlowButton::AppearanceChanged);
    FIPicture = new TGDIPPicture();
    FIPicture->OnChange = TNotifyEvent(this, &TAdvCustomGlowButton::PictureChanged);
    FIDisabledPicture = new TGDIPPicture();
    FIDisabledPicture->OnChange = TNotifyEvent(this, &TAdvCustomGlowButton::PictureChanged);
    FIHotPicture = new TGDIPPicture();
    FOfficeHint = new TAdvHintInfo();
    FNotes = new TStringList();
    FNotes->OnChange = TNotifyEvent(this, &TAdvCustomGlowButton::NotesChanged);
    FNotesFont = new TFont();
    FNotesFont->SetName(L"Tahoma");
    FNotesFont->SetSize(8);
    FImageChangeLink = new TChangeLink();
    FImageChangeLink->OnChange = TNotifyEvent(this, &TAdvCustomGlowButton::ImageListChange);
    FDisabledImageChangeLink = new TChangeLink();
    FDisabledImageChangeLink->OnChange = TNotifyEvent(this, &TAdvCustomGlowButton::OtherImageListChange);
    FHotImageChangeLink = new TChangeLink();
    FHotImageChangeLink->OnChange = TNotifyEvent(this, &TAdvCustomGlowButton::OtherImageListChange);
    FOldLayout = FLayout;
    FOldDropDownPosition = FDropDownPosition;
}

TAdvCustomGlowButton::~TAdvCustomGlowButton() {
    delete FShortCutHint;
    FShortCutHint = nullptr;
    delete FTimer;
    FTimer = nullptr;
    delete FRepeatTimer;
    FRepeatTimer = nullptr;
    delete FOfficeHint;
    delete FAppearance;
    delete FIPicture;
    delete FIDisabledPicture;
    delete FIHotPicture;
    delete FNotes;
    delete FNotesFont;
    delete FIcon;
    delete FImageChangeLink;
    delete FDisabledImageChangeLink;
    delete FHotImageChangeLink;
}

uint32_t TAdvCustomGlowButton::GetVersionNr() { return (2u << 24) | (1u << 16) | (0u << 8) | 7u; }

String TAdvCustomGlowButton::GetVersion() { return VersionNumberText(GetVersionNr()); }

void TAdvCustomGlowButton::Assign(TPersistent* Source) {
    auto* b = dynamic_cast<TAdvCustomGlowButton*>(Source);
    if (!b) return;
    SetAlign(b->GetAlign());
    SetAction(b->GetAction());
    SetAnchors(b->GetAnchors());
    SetAntiAlias(b->FAntiAlias);
    SetAutoSize(b->GetAutoSize());
    SetBorderStyle(b->FBorderStyle);
    SetCancel(b->FCancel);
    SetCaption(b->GetCaption());
    GetConstraints()->Assign(b->GetConstraints());
    SetDefault(b->FDefault);
    GetFont()->Assign(b->GetFont());
    SetImageIndex(b->FImageIndex);
    if (FImages && b->FImages) FImages->Assign(b->FImages);
    if (FDisabledImages && b->FDisabledImages) FDisabledImages->Assign(b->FDisabledImages);
    SetDisabledPicture(b->FIDisabledPicture);
    SetDragMode(b->GetDragMode());
    SetDragKind(b->GetDragKind());
    SetFocusType(b->FFocusType);
    SetHotImages(b->FHotImages);
    SetHotPicture(b->FIHotPicture);
    SetMarginVert(b->FMarginVert);
    SetMarginHorz(b->FMarginHorz);
    SetModalResult(b->FModalResult);
    SetNotes(b->FNotes);
    SetNotesFont(b->FNotesFont);
    SetOfficeHint(b->FOfficeHint);
    SetParentFont(b->GetParentFont());
    SetPicture(b->FIPicture);
    SetPopupMenu(b->GetPopupMenu());
    SetPosition(b->FButtonPosition);
    SetInitRepeatPause(b->FInitRepeatPause);
    SetRepeatPause(b->FRepeatPause);
    SetRepeatClick(b->FRepeatClick);
    SetRounded(b->FRounded);
    SetShortCutHint(b->FShortCutHintText);
    SetShortCutHintPos(b->FShortCutHintPos);
    SetShowCaption(b->FShowCaption);
    SetShowDisabled(b->FShowDisabled);
    SetSpacing(b->FSpacing);
    SetTransparent(b->FTransparent);
    SetTrimming(b->FTrimming);
    SetWordWrap(b->FWordWrap);
    SetShowHint(b->GetShowHint());
    SetParentShowHint(b->GetParentShowHint());
    SetTabOrder(b->GetTabOrder());
    SetTabStop(b->GetTabStop());
    SetVisible(b->GetVisible());
}

void TAdvCustomGlowButton::AppearanceChanged(TObject*) {
    UpdateShortCutHintColors();
    Invalidate();
}

void TAdvCustomGlowButton::PictureChanged(TObject*) { DoAutoSize(); }

void TAdvCustomGlowButton::ImageListChange(TObject*) {
    FFaceCache.Clear();
    if (HandleAllocated()) Invalidate();
}

void TAdvCustomGlowButton::OtherImageListChange(TObject*) {
    FFaceCache.Clear();
    Invalidate();
}

void TAdvCustomGlowButton::NotesChanged(TObject*) { Invalidate(); }

void TAdvCustomGlowButton::UpdateShortCutHintColors() {
    if (!FShortCutHint) return;
    FShortCutHint->FColor = clWhite;
    FShortCutHint->FColorTo = FAppearance->GetColor();
    FShortCutHint->Invalidate();
}

void TAdvCustomGlowButton::SetAntiAlias(TAntiAlias Value) {
    if (FAntiAlias == Value) return;
    FAntiAlias = Value;
    Invalidate();
}

void TAdvCustomGlowButton::SetAppearance(TGlowButtonAppearance* Value) {
    FAppearance->Assign(Value);
    UpdateShortCutHintColors();
}

void TAdvCustomGlowButton::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    // The button measures itself in Paint; the framework's own auto-sizing
    // of windowed controls (to their children) does not apply.
    FAutoSize = Value;
    DoAutoSize();
}

void TAdvCustomGlowButton::SetBorderStyle(TBorderStyle Value) {
    FBorderStyle = Value;
    Invalidate();
}

void TAdvCustomGlowButton::SetDisabledImages(TCustomImageList* Value) {
    if (FDisabledImages) FDisabledImages->UnRegisterChanges(FDisabledImageChangeLink);
    SetWatched(this, FDisabledImages, Value, FImages, FHotImages);
    if (FDisabledImages) FDisabledImages->RegisterChanges(FDisabledImageChangeLink);
    Invalidate();
}

void TAdvCustomGlowButton::SetDisabledPicture(TGDIPPicture* Value) {
    FIDisabledPicture->Assign(Value);
    Invalidate();
}

void TAdvCustomGlowButton::SetHotImages(TCustomImageList* Value) {
    if (FHotImages) FHotImages->UnRegisterChanges(FHotImageChangeLink);
    SetWatched(this, FHotImages, Value, FImages, FDisabledImages);
    if (FHotImages) FHotImages->RegisterChanges(FHotImageChangeLink);
    Invalidate();
}

void TAdvCustomGlowButton::SetImageIndex(int32_t Value) {
    FImageIndex = Value;
    DoAutoSize();
}

void TAdvCustomGlowButton::SetImages(TCustomImageList* Value) {
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
    SetWatched(this, FImages, Value, FHotImages, FDisabledImages);
    if (FImages) FImages->RegisterChanges(FImageChangeLink);
    DoAutoSize();
    Invalidate();
}

void TAdvCustomGlowButton::SetImageListType(TImageListType Value) {
    if (FImageListType == Value) return;
    FImageListType = Value;
    DoAutoSize();
    Invalidate();
}

void TAdvCustomGlowButton::SetMarginHorz(int32_t Value) {
    if (FMarginHorz == Value) return;
    FMarginHorz = Value;
    DoAutoSize();
}

void TAdvCustomGlowButton::SetMarginVert(int32_t Value) {
    if (FMarginVert == Value) return;
    FMarginVert = Value;
    DoAutoSize();
}

void TAdvCustomGlowButton::SetNotes(TStrings* Value) {
    FNotes->Assign(Value);
    Invalidate();
}

void TAdvCustomGlowButton::SetNotesFont(TFont* Value) {
    FNotesFont->Assign(Value);
    Invalidate();
}

void TAdvCustomGlowButton::SetPicture(TGDIPPicture* Value) {
    FIPicture->Assign(Value);
    Invalidate();
}

void TAdvCustomGlowButton::SetPosition(TButtonPosition Value) {
    FButtonPosition = Value;
    Invalidate();
}

void TAdvCustomGlowButton::SetRounded(bool Value) {
    if (FRounded == Value) return;
    FRounded = Value;
    Invalidate();
}

void TAdvCustomGlowButton::SetShowCaption(bool Value) {
    FShowCaption = Value;
    DoAutoSize();
    Invalidate();
}

void TAdvCustomGlowButton::SetShowDisabled(bool Value) {
    FShowDisabled = Value;
    Invalidate();
}

void TAdvCustomGlowButton::SetSpacing(int32_t Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    Invalidate();
}

void TAdvCustomGlowButton::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TAdvCustomGlowButton::SetTrimming(StringTrimming Value) {
    if (FTrimming == Value) return;
    FTrimming = Value;
    Invalidate();
}

void TAdvCustomGlowButton::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    Invalidate();
}

void TAdvCustomGlowButton::SetWideCaption(const String& Value) {
    if (FWideCaption == Value) return;
    FWideCaption = Value;
    if (FAutoSize) {
        FDoAutoSize = true;
        if (!RepaintNow()) return;
        FDoAutoSize = false;
    } else {
        Invalidate();
    }
}

void TAdvCustomGlowButton::SetGroupIndex(int32_t Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    BroadcastGroup();
}

void TAdvCustomGlowButton::SetAllowAllUp(bool Value) {
    if (FAllowAllUp == Value) return;
    FAllowAllUp = Value;
    BroadcastGroup();
}

void TAdvCustomGlowButton::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    Invalidate();
}

void TAdvCustomGlowButton::SetDropDownButton(bool Value) {
    if (FDropDownButton == Value) return;
    FDropDownButton = Value;
    DoAutoSize();
    Invalidate();
}

void TAdvCustomGlowButton::SetDropDownDirection(TDropDownDirection Value) {
    if (FDropDownDirection == Value) return;
    FDropDownDirection = Value;
    Invalidate();
}

void TAdvCustomGlowButton::SetDropDownPosition(TDropDownPosition Value) {
    if (FDropDownPosition == Value) return;
    FDropDownPosition = Value;
    if (FDropDownButton) DoAutoSize();
    Invalidate();
}

void TAdvCustomGlowButton::SetDropDownMenu(TPopupMenu* Value) {
    SetWatched(this, FDropDownMenu, Value);
}

void TAdvCustomGlowButton::SetMaxButtonSizeState(TButtonSizeState Value) {
    if (FMaxButtonSizeState == Value) return;
    FMaxButtonSizeState = Value;
    SetButtonSizeState(Value);
}

void TAdvCustomGlowButton::SetMinButtonSizeState(TButtonSizeState Value) {
    if (FMinButtonSizeState == Value) return;
    FMinButtonSizeState = Value;
    if (FButtonSizeState < Value) SetButtonSizeState(Value);
}

void TAdvCustomGlowButton::DoAutoSize() {
    if (!FAutoSize) {
        Invalidate();
        return;
    }
    FDoAutoSize = true;
    Invalidate();
    if (FParent && HandleAllocated() && !ComponentState().Contains(csDesigning) &&
        !ComponentState().Contains(csLoading) && !RepaintNow())
        return;
    FDoAutoSize = false;
}

bool TAdvCustomGlowButton::RepaintNow() {
    TFreeGuard guard(this);  // OnDrawButton may free the button
    Invalidate();
    if (HandleAllocated()) UpdateWindow(FHandle);
    return !guard.Freed();
}

void TAdvCustomGlowButton::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // A list that goes may leave its address to a new one.
    FFaceCache.Clear();
    ClearWatched(FImages, AComponent);
    ClearWatched(FDisabledImages, AComponent);
    ClearWatched(FHotImages, AComponent);
    ClearWatched(FDropDownMenu, AComponent);
}

void TAdvCustomGlowButton::CreateWnd() {
    // The new window's size reaches OnResize handlers, which may free the
    // button.
    TFreeGuard guard(this);
    TCustomControl::CreateWnd();
    if (guard.Freed()) return;
    FActive = FDefault;
    FGlowState = gsNone;
    FLeftDown = FMouseInControl = FMouseEnter = FMouseDown = FHot = false;
    FPress.Cancel();
    FFirstPaint = true;
    FStepHover = 0;
    if (!FHasInitialDown) {
        FState = absUp;
        FDown = false;
    }
    if (GetCapture() == FHandle) ReleaseCapture();
    delete FTimer;
    FTimer = nullptr;
}

void TAdvCustomGlowButton::Loaded() {
    TFreeGuard guard(this);  // loading's handlers, and OnClick of a down set, may free the button
    TCustomControl::Loaded();
    if (guard.Freed()) return;
    if (FHasInitialDown && FInitialDown != FDownChecked) SetDown(FInitialDown);
    if (guard.Freed()) return;
    FIsVista = HasGetLocaleInfoEx();
    if (FAutoSize) DoAutoSize();
}

// ===========================================================================
// Styles and tones

namespace {

// The appearance values a named style sets.
enum TGlowStyleProp {
#define GLOW_STYLE_PROP(N) gs##N,
    GLOW_APPEARANCE_COLORS(GLOW_STYLE_PROP) GLOW_APPEARANCE_GRADIENTS(GLOW_STYLE_PROP)
#undef GLOW_STYLE_PROP
    gsTranspHover,
    gsRun  // a run of values several styles share (Rows)
};

// One value of a style, or a shared run of values taken in at this place.
struct TGlowStyleValue {
    TGlowStyleProp Prop;
    int32_t Value;
    const TGlowStyleValue* Rows = nullptr;
    size_t RowCount = 0;
};

template <size_t N>
constexpr TGlowStyleValue Rows(const TGlowStyleValue (&Run)[N]) {
    return {gsRun, 0, Run, N};
}

// The plain look's gradients.
constexpr TGlowStyleValue kPlainVertical[] = {
    {gsGradient, ggVertical},
    {gsGradientMirror, ggVertical},
};

// The hot, down and checked looks' gradients.
constexpr TGlowStyleValue kAllVertical[] = {
    {gsGradientHot, ggVertical},     {gsGradientMirrorHot, ggVertical},
    {gsGradientDown, ggVertical},    {gsGradientMirrorDown, ggVertical},
    {gsGradientChecked, ggVertical}, {gsGradientMirrorChecked, ggVertical},
};

// The orange hot, down and checked looks of the 2003 and 2007 styles.
constexpr TGlowStyleValue kOrangeLooks[] = {
    {gsColorHot, RGBC(255, 253, 235)}, {gsColorHotTo, RGBC(255, 236, 172)},
    {gsColorMirrorHot, RGBC(255, 218, 89)}, {gsColorMirrorHotTo, RGBC(255, 233, 164)},
    {gsBorderColorHot, RGBC(219, 206, 153)},
    {gsColorDown, RGBC(241, 175, 118)}, {gsColorDownTo, RGBC(243, 144, 65)},
    {gsColorMirrorDown, RGBC(241, 114, 14)}, {gsColorMirrorDownTo, RGBC(253, 159, 76)},
    {gsBorderColorDown, RGBC(123, 102, 69)},
    {gsColorChecked, RGBC(251, 219, 181)}, {gsColorCheckedTo, RGBC(254, 199, 120)},
    {gsColorMirrorChecked, RGBC(253, 235, 159)}, {gsColorMirrorCheckedTo, RGBC(254, 180, 86)},
    Rows(kAllVertical),
};

// The same, with the checked look's border of the 2007 styles.
constexpr TGlowStyleValue kOrangeLooksBordered[] = {
    Rows(kOrangeLooks),
    {gsBorderColorChecked, RGBC(123, 102, 69)},
};

// The golden hot, down and checked looks of the 2010 styles.
constexpr TGlowStyleValue kGoldenLooks[] = {
    {gsColorHot, RGBC(253, 227, 138)}, {gsColorHotTo, RGBC(253, 249, 217)},
    {gsColorMirrorHot, RGBC(253, 249, 217)}, {gsColorMirrorHotTo, RGBC(253, 227, 138)},
    {gsBorderColorHot, RGBC(241, 202, 88)},
    {gsColorDown, RGBC(255, 208, 108)}, {gsColorDownTo, RGBC(255, 238, 123)},
    {gsColorMirrorDown, RGBC(255, 238, 123)}, {gsColorMirrorDownTo, RGBC(255, 208, 108)},
    {gsBorderColorDown, RGBC(194, 138, 48)},
    {gsColorChecked, RGBC(253, 249, 217)}, {gsColorCheckedTo, RGBC(255, 208, 108)},
    {gsColorMirrorChecked, RGBC(255, 208, 108)}, {gsColorMirrorCheckedTo, RGBC(255, 208, 108)},
    {gsBorderColorChecked, RGBC(194, 138, 48)},
    Rows(kAllVertical),
};

// Each style: whether a transparent button keeps its parent under the hover
// look, then its plain look and the rest, in the order they are set.
constexpr TGlowStyleValue kOffice2003Blue[] = {
    {gsTranspHover, false},
    {gsColor, RGBC(200, 219, 238)}, {gsColorTo, RGBC(201, 221, 246)},
    {gsColorMirror, RGBC(192, 212, 237)}, {gsColorMirrorTo, RGBC(208, 225, 247)},
    {gsBorderColor, RGBC(155, 185, 224)}, Rows(kPlainVertical),
    Rows(kOrangeLooks),
};

constexpr TGlowStyleValue kOffice2003Silver[] = {
    {gsTranspHover, false},
    {gsColor, RGBC(226, 233, 230)}, {gsColorTo, RGBC(216, 216, 230)},
    {gsColorMirror, RGBC(226, 233, 230)}, {gsColorMirrorTo, RGBC(179, 178, 200)},
    {gsBorderColor, RGBC(118, 116, 146)}, Rows(kPlainVertical),
    Rows(kOrangeLooks),
};

constexpr TGlowStyleValue kOffice2003Olive[] = {
    {gsTranspHover, false},
    {gsColor, RGBC(234, 240, 207)}, {gsColorTo, RGBC(234, 240, 207)},
    {gsColorMirror, RGBC(234, 240, 207)}, {gsColorMirrorTo, RGBC(177, 192, 140)},
    {gsBorderColor, RGBC(177, 192, 140)}, Rows(kPlainVertical),
    Rows(kOrangeLooks),
};

constexpr TGlowStyleValue kOffice2003Classic[] = {
    {gsTranspHover, false},
    {gsColor, RGBC(255, 255, 255)}, {gsColorTo, RGBC(213, 209, 201)},
    {gsColorMirror, RGBC(255, 255, 255)}, {gsColorMirrorTo, RGBC(213, 209, 201)},
    {gsBorderColor, RGBC(0, 0, 0)}, Rows(kPlainVertical),
    Rows(kOrangeLooks),
};

constexpr TGlowStyleValue kOffice2007Luna[] = {
    {gsTranspHover, false},
    {gsColor, RGBC(200, 219, 238)}, {gsColorTo, RGBC(201, 221, 246)},
    {gsColorMirror, RGBC(192, 212, 237)}, {gsColorMirrorTo, RGBC(208, 225, 247)},
    {gsBorderColor, RGBC(155, 185, 224)}, Rows(kPlainVertical),
    Rows(kOrangeLooksBordered),
};

constexpr TGlowStyleValue kOffice2007Obsidian[] = {
    {gsTranspHover, false},
    {gsColor, RGBC(214, 222, 223)}, {gsColorTo, RGBC(219, 226, 228)},
    {gsColorMirror, RGBC(206, 213, 215)}, {gsColorMirrorTo, RGBC(224, 229, 231)},
    {gsBorderColor, RGBC(178, 188, 192)}, Rows(kPlainVertical),
    Rows(kOrangeLooksBordered),
};

constexpr TGlowStyleValue kWindowsXP[] = {
    {gsTranspHover, false},
    {gsColor, RGBC(255, 255, 255)}, {gsColorTo, RGBC(220, 216, 185)},
    {gsColorMirror, RGBC(220, 216, 185)}, {gsColorMirrorTo, RGBC(220, 216, 185)},
    {gsBorderColor, RGBC(220, 216, 185)}, Rows(kPlainVertical),
    {gsColorHot, RGBC(198, 211, 239)}, {gsColorHotTo, RGBC(198, 211, 239)},
    {gsColorMirrorHot, RGBC(198, 211, 239)}, {gsColorMirrorHotTo, RGBC(198, 211, 239)},
    {gsBorderColorHot, clHighlight},
    {gsColorDown, RGBC(132, 146, 181)}, {gsColorDownTo, RGBC(132, 146, 181)},
    {gsColorMirrorDown, RGBC(132, 146, 181)}, {gsColorMirrorDownTo, RGBC(132, 146, 181)},
    {gsBorderColorDown, clHighlight},
    {gsColorChecked, RGBC(220, 216, 185)}, {gsColorCheckedTo, RGBC(220, 216, 185)},
    {gsColorMirrorChecked, RGBC(220, 216, 185)}, {gsColorMirrorCheckedTo, RGBC(220, 216, 185)},
    {gsBorderColorChecked, RGBC(0, 0, 0)}, Rows(kAllVertical),
};

constexpr TGlowStyleValue kWhidbey[] = {
    {gsTranspHover, false},
    {gsColor, RGBC(255, 255, 255)}, {gsColorTo, RGBC(240, 237, 223)},
    {gsColorMirror, RGBC(240, 237, 223)}, {gsColorMirrorTo, RGBC(240, 237, 223)},
    {gsBorderColor, RGBC(172, 168, 153)}, Rows(kPlainVertical),
    Rows(kOrangeLooks),
};

constexpr TGlowStyleValue kCustom[] = {
    {gsTranspHover, false},
};

constexpr TGlowStyleValue kOffice2007Silver[] = {
    {gsTranspHover, false},
    {gsColor, RGBC(241, 243, 243)}, {gsColorTo, RGBC(243, 245, 245)},
    {gsColorMirror, RGBC(231, 234, 238)}, {gsColorMirrorTo, RGBC(246, 247, 248)},
    {gsBorderColor, RGBC(201, 202, 204)}, Rows(kPlainVertical),
    Rows(kOrangeLooksBordered),
};

constexpr TGlowStyleValue kWindowsVista[] = {
    {gsTranspHover, false},
    {gsColor, RGBC(241, 248, 253)}, {gsColorTo, RGBC(241, 248, 253)},
    {gsColorMirror, RGBC(213, 239, 252)}, {gsColorMirrorTo, RGBC(241, 248, 253)},
    {gsBorderColor, RGBC(153, 222, 253)}, Rows(kPlainVertical),
    {gsColorHot, clNone}, {gsColorHotTo, RGBC(240, 250, 255)},
    {gsColorMirrorHot, RGBC(240, 250, 255)}, {gsColorMirrorHotTo, RGBC(240, 250, 255)},
    {gsBorderColorHot, RGBC(218, 242, 252)},
    {gsColorDown, RGBC(213, 239, 252)}, {gsColorDownTo, RGBC(213, 239, 252)},
    {gsColorMirrorDown, RGBC(227, 244, 253)}, {gsColorMirrorDownTo, RGBC(227, 244, 253)},
    {gsBorderColorDown, RGBC(154, 223, 254)},
    {gsColorChecked, RGBC(213, 239, 252)}, {gsColorCheckedTo, RGBC(198, 233, 250)},
    {gsColorMirrorChecked, RGBC(162, 218, 247)}, {gsColorMirrorCheckedTo, RGBC(211, 237, 251)},
    {gsBorderColorChecked, RGBC(154, 223, 254)}, Rows(kAllVertical),
};

constexpr TGlowStyleValue kWindows7[] = {
    {gsTranspHover, false},
    {gsColor, RGBC(220, 235, 252)}, {gsColorTo, RGBC(193, 219, 252)},
    {gsColorMirror, RGBC(193, 219, 252)}, {gsColorMirrorTo, RGBC(193, 219, 252)},
    {gsBorderColor, RGBC(125, 162, 206)}, Rows(kPlainVertical),
    {gsColorHot, RGBC(250, 251, 253)}, {gsColorHotTo, RGBC(235, 243, 253)},
    {gsColorMirrorHot, RGBC(235, 243, 253)}, {gsColorMirrorHotTo, RGBC(250, 251, 253)},
    {gsBorderColorHot, RGBC(184, 214, 251)},
    {gsColorDown, RGBC(220, 235, 252)}, {gsColorDownTo, RGBC(193, 219, 252)},
    {gsColorMirrorDown, RGBC(193, 219, 252)}, {gsColorMirrorDownTo, RGBC(220, 235, 252)},
    {gsBorderColorDown, RGBC(125, 162, 206)},
    {gsColorChecked, RGBC(250, 251, 253)}, {gsColorCheckedTo, RGBC(235, 243, 253)},
    {gsColorMirrorChecked, RGBC(220, 235, 252)}, {gsColorMirrorCheckedTo, RGBC(220, 235, 252)},
    {gsBorderColorChecked, clHighlight}, Rows(kAllVertical),
};

constexpr TGlowStyleValue kTerminal[] = {
    {gsTranspHover, false},
    {gsColor, clBtnFace}, {gsColorTo, clBtnFace},
    {gsColorMirror, clBtnFace}, {gsColorMirrorTo, clBtnFace},
    {gsColorHot, RGBC(192, 192, 192)}, {gsColorHotTo, RGBC(192, 192, 192)},
    {gsColorMirrorHot, RGBC(192, 192, 192)}, {gsColorMirrorHotTo, RGBC(192, 192, 192)},
    {gsBorderColorHot, RGBC(128, 128, 128)},
    {gsColorDown, clHighlight}, {gsColorDownTo, clHighlight},
    {gsColorMirrorDown, clHighlight}, {gsColorMirrorDownTo, clHighlight},
    {gsBorderColorDown, clHighlight},
    {gsColorChecked, RGBC(128, 128, 128)}, {gsColorCheckedTo, RGBC(128, 128, 128)},
    {gsColorMirrorChecked, RGBC(128, 128, 128)}, {gsColorMirrorCheckedTo, RGBC(128, 128, 128)},
    {gsBorderColorChecked, RGBC(128, 128, 128)},
};

constexpr TGlowStyleValue kOffice2010Blue[] = {
    {gsTranspHover, true},
    {gsColor, RGBC(239, 246, 253)}, {gsColorTo, RGBC(199, 218, 240)},
    {gsColorMirror, RGBC(199, 218, 240)}, {gsColorMirrorTo, RGBC(199, 218, 240)},
    {gsBorderColor, RGBC(159, 178, 199)}, Rows(kPlainVertical),
    Rows(kGoldenLooks),
};

constexpr TGlowStyleValue kOffice2010Silver[] = {
    {gsTranspHover, true},
    {gsColor, RGBC(255, 255, 255)}, {gsColorTo, RGBC(224, 229, 237)},
    {gsColorMirror, RGBC(224, 229, 237)}, {gsColorMirrorTo, RGBC(224, 229, 237)},
    {gsBorderColor, RGBC(200, 205, 210)}, Rows(kPlainVertical),
    Rows(kGoldenLooks),
};

constexpr TGlowStyleValue kOffice2010Black[] = {
    {gsTranspHover, true},
    {gsColor, RGBC(191, 191, 191)}, {gsColorTo, RGBC(145, 145, 145)},
    {gsColorMirror, RGBC(145, 145, 145)}, {gsColorMirrorTo, RGBC(145, 145, 145)},
    {gsBorderColor, RGBC(109, 109, 109)}, Rows(kPlainVertical),
    Rows(kGoldenLooks),
};

// The values of each style, in the style's order.
constexpr struct {
    const TGlowStyleValue* Values;
    size_t Count;
} kStyles[] = {
    {kOffice2003Blue, std::size(kOffice2003Blue)},
    {kOffice2003Silver, std::size(kOffice2003Silver)},
    {kOffice2003Olive, std::size(kOffice2003Olive)},
    {kOffice2003Classic, std::size(kOffice2003Classic)},
    {kOffice2007Luna, std::size(kOffice2007Luna)},
    {kOffice2007Obsidian, std::size(kOffice2007Obsidian)},
    {kWindowsXP, std::size(kWindowsXP)},
    {kWhidbey, std::size(kWhidbey)},
    {kCustom, std::size(kCustom)},
    {kOffice2007Silver, std::size(kOffice2007Silver)},
    {kWindowsVista, std::size(kWindowsVista)},
    {kWindows7, std::size(kWindows7)},
    {kTerminal, std::size(kTerminal)},
    {kOffice2010Blue, std::size(kOffice2010Blue)},
    {kOffice2010Silver, std::size(kOffice2010Silver)},
    {kOffice2010Black, std::size(kOffice2010Black)},
};

void SetStyleValue(TGlowButtonAppearance* A, TGlowStyleProp Prop, int32_t Value) {
    switch (Prop) {
#define GLOW_STYLE_COLOR(N) \
    case gs##N: A->Set##N(Value); break;
        GLOW_APPEARANCE_COLORS(GLOW_STYLE_COLOR)
#undef GLOW_STYLE_COLOR
#define GLOW_STYLE_GRADIENT(N) \
    case gs##N: A->Set##N(static_cast<TGDIPGradient>(Value)); break;
        GLOW_APPEARANCE_GRADIENTS(GLOW_STYLE_GRADIENT)
#undef GLOW_STYLE_GRADIENT
    case gsTranspHover: A->SetTranspHover(Value != 0); break;
    case gsRun: break;
    }
}

// Sets the values in order, shared runs spelled out.
void ApplyStyleValues(TGlowButtonAppearance* A, const TGlowStyleValue* Values, size_t Count) {
    for (size_t i = 0; i < Count; ++i) {
        const TGlowStyleValue& v = Values[i];
        if (v.Prop == gsRun)
            ApplyStyleValues(A, v.Rows, v.RowCount);
        else
            SetStyleValue(A, v.Prop, v.Value);
    }
}

}  // namespace

void TAdvCustomGlowButton::SetComponentStyle(TKelmStyle AStyle) {
    static_assert(std::size(kStyles) == tsOffice2010Black + 1, "a table for every style");
    // A value outside the styles sets what the custom style sets.
    const auto& style = kStyles[AStyle >= tsOffice2003Blue && AStyle <= tsOffice2010Black ? AStyle : tsCustom];
    ApplyStyleValues(FAppearance, style.Values, style.Count);
    Invalidate();
    UpdateShortCutHintColors();
}

void TAdvCustomGlowButton::SetColorTones(const TColorTones& ATones) {
    TGlowButtonAppearance* a = FAppearance;
    a->SetColor(ATones.Background.BrushColor);
    a->SetColorMirror(ATones.Background.BrushColor);
    a->SetColorTo(clNone);
    a->SetColorMirrorTo(clNone);
    a->SetBorderColor(ATones.Background.BorderColor);
    a->SetColorHot(ATones.Hover.BrushColor);
    a->SetColorMirrorHot(ATones.Hover.BrushColor);
    a->SetColorHotTo(clNone);
    a->SetColorMirrorHotTo(clNone);
    a->SetBorderColorHot(ATones.Hover.BorderColor);
    a->SetTextColorHot(ATones.Hover.TextColor);
    a->SetTextColorDown(ATones.Selected.TextColor);
    a->SetColorDown(ATones.Selected.BrushColor);
    a->SetColorMirrorDown(ATones.Selected.BrushColor);
    a->SetColorDownTo(clNone);
    a->SetColorMirrorDownTo(clNone);
    a->SetBorderColorDown(ATones.Selected.BorderColor);
    a->SetColorDisabled(ATones.Background.BrushColor);
    a->SetColorDisabledTo(ATones.Background.BrushColor);
    a->SetColorMirrorDisabled(ATones.Background.BrushColor);
    a->SetColorMirrorDisabledTo(ATones.Background.BrushColor);
    a->SetBorderColorDisabled(ATones.Disabled.TextColor);
    GlowSpeed = 0;
    SetRounded(false);
    GetFont()->SetColor(ATones.Background.TextColor);
    String name;
    DefaultSystemFontName(name);
    GetFont()->SetName(name);
}

// ===========================================================================
// Sizes

void TAdvCustomGlowButton::SetButtonSizeState(TButtonSizeState State, bool PaintNow) {
    if (FButtonSizeState == State) return;
    if (FButtonSizeState == bsLarge) {
        FOldLayout = FLayout;
        FOldDropDownPosition = FDropDownPosition;
    }
    FButtonSizeState = State;
    if (FAutoSize) {
        if (State == bsLarge) {
            FLayout = FOldLayout;
            FDropDownPosition = FOldDropDownPosition;
        } else {
            FLayout = blGlyphLeft;
            FDropDownPosition = dpRight;
        }
    }
    FFirstPaint = true;
    if (PaintNow) {
        RepaintNow();
        return;
    }
    // A button that would paint now would measure itself for a size its
    // caller replaces at once: that measure is left out. One out of sight
    // measures itself when it next paints, either way.
    Invalidate();
    if (HandleAllocated() && GetUpdateRect(FHandle, nullptr, FALSE)) FFirstPaint = false;
}

void TAdvCustomGlowButton::Invalidate() {
    ++FLook;
    TCustomControl::Invalidate();
}

TBitmap* TAdvCustomGlowButton::HookGlyph() {
    if (!FHookGlyph || FHookGlyph->GetChangeCount() != FHookGlyphCount) {
        FHookGlyph = std::make_unique<TBitmap>();
        FHookGlyph->SetSize(1, 1);
        FHookGlyphCount = FHookGlyph->GetChangeCount();
    }
    return FHookGlyph.get();
}

void TAdvCustomGlowButton::GetButtonSize(TButtonSizeState State, int& W, int& H) {
    // Without a window an image list's change does not invalidate the
    // button: only a button with one keeps its measures.
    TSizeMeasure& kept = FSizeMeasures[std::clamp(static_cast<int>(State), 0, 2)];
    const bool keep = HandleAllocated(), enabled = EffectivelyEnabled();
    if (keep && kept.Look == FLook && kept.BoundsW == FWidth && kept.BoundsH == FHeight && kept.Enabled == enabled) {
        W = kept.W;
        H = kept.H;
        return;
    }
    TTextMeasure measure;
    TBitmap own;
    TBitmap* glyph = &own;
    if (FPainting)
        own.SetSize(1, 1);
    else
        glyph = HookGlyph();
    DoGlyph(glyph);
    TFont font;
    font.Assign(GetFont());
    TGlowFace face;
    CollectFace(face, glyph, &font, true, State);
    face.SizeOnly = true;
    TButtonLayout layout = FLayout;
    TDropDownPosition ddp = FDropDownPosition;
    if (FAutoSize) {
        layout = State == bsLarge ? FOldLayout : blGlyphLeft;
        ddp = State == bsLarge ? FOldDropDownPosition : dpRight;
        if (State < bsLarge) {
            face.ForcedSize = TSize{16, 16};
            if (face.Picture && glyph->GetWidth() <= 1) {
                glyph->SetSize(16, 16);
                glyph->GetCanvas()->GetBrush()->SetColor(clFuchsia);
                glyph->GetCanvas()->FillRect(TRect(0, 0, 16, 16));
                TGPGraphics g(glyph->GetCanvas()->GetHandle());
                face.Picture->DrawImageRect(&g, 0, 0, 16, 16);
                face.Picture = nullptr;
            }
            if (face.Images && face.ImageIndex >= 0) face.Picture = nullptr;
        }
        if (State == bsGlyph) {
            face.Caption.clear();
            face.WideCaption.clear();
        }
    }
    face.Layout = layout;
    face.DropDownPosition = ddp;
    TSize sz = PaintGlowFace(this, measure.Canvas(), TRect(0, 0, FWidth, FHeight), face);
    W = sz.cx + 3 * FSpacing + 2 * FMarginHorz + 2;
    H = sz.cy + 2 * FSpacing + 2 * FMarginVert;
    if (FDropDownButton) {
        if (ddp == dpBottom)
            H += 14;
        else
            W += 14;
    }
    if (keep) kept = TSizeMeasure{FLook, FWidth, FHeight, enabled, W, H};
}

// ===========================================================================
// Painting

void TAdvCustomGlowButton::PaintParentBackground(HDC DC) {
    if (!FParent) return;
    int save = SaveDC(DC);
    IntersectClipRect(DC, 0, 0, FWidth, FHeight);
    MoveWindowOrg(DC, -FLeft, -FTop);
    // The parent's paint handlers may free it, and this button with it.
    TWinControl* parent = FParent;
    TFreeGuard parentAlive(parent);
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    if (!parentAlive.Freed()) parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, save);
}

void TAdvCustomGlowButton::ApplyActionImages(TGlowFace& Face) {
    auto* action = dynamic_cast<TCustomAction*>(GetAction());
    if (!action || action->GetImageIndex() < 0) return;
    TCustomActionList* list = action->GetActionList();
    if (!list) return;
    bool take = !Face.Images || FImageListType == ipActionList;
    if (auto* manager = dynamic_cast<TActionManager*>(list)) {
        if (!EffectivelyEnabled() && manager->GetDisabledImages()) {
            if (take) {
                Face.Images = manager->GetDisabledImages();
                Face.EnabledImage = true;
                Face.ImageIndex = action->GetImageIndex();
            }
        } else if (EffectivelyEnabled() && manager->GetImages()) {
            if (take) {
                Face.Images = manager->GetImages();
                Face.EnabledImage = EffectivelyEnabled();
                Face.ImageIndex = action->GetImageIndex();
            }
        }
        return;
    }
    if (list->GetImages() && take) {
        Face.Images = list->GetImages();
        Face.EnabledImage = EffectivelyEnabled();
        Face.ImageIndex = action->GetImageIndex();
    }
}

void TAdvCustomGlowButton::CollectFace(TGlowFace& Face, TBitmap* Glyph, TFont* Font, bool ForSize,
                                       TButtonSizeState SizeState) {
    bool enabled = EffectivelyEnabled();
    bool hot = FHot && !ForSize;
    if (enabled || !FDisabledImages) {
        Face.Images = hot && FHotImages ? FHotImages : FImages;
        Face.EnabledImage = enabled;
    } else {
        Face.Images = FDisabledImages;
        Face.EnabledImage = true;
    }
    if (!enabled && !FIDisabledPicture->GetEmpty())
        Face.Picture = FIDisabledPicture;
    else if (hot && !FIHotPicture->GetEmpty())
        Face.Picture = FIHotPicture;
    else
        Face.Picture = FIPicture;
    if (!Face.Images && FInternalImages) {
        Face.Images = FInternalImages;
        Face.EnabledImage = true;
    }
    Face.ImageIndex = FImageIndex;
    if (FShowCaption) {
        Face.Caption = GetCaption();
        Face.WideCaption = FWideCaption;
    }
    ApplyActionImages(Face);
    if (FAutoSize && SizeState < bsLarge) {
        Face.ForcedSize = TSize{16, 16};
        if (Face.Images && Face.ImageIndex >= 0) Face.Picture = nullptr;
    }
    if (FAutoSize && SizeState == bsGlyph) {
        Face.Caption.clear();
        Face.WideCaption.clear();
    }
    Face.DrawCaption = FDefaultCaptionDrawing;
    Face.Font = Font;
    Face.Layout = FLayout;
    Face.DropDownButton = FDropDownButton;
    Face.Enabled = enabled;
    Face.DropDownPosition = FDropDownPosition;
    Face.Icon = FIcon;
    Face.AntiAlias = FAntiAlias;
    Face.DrawPic = FDefaultPicDrawing;
    Face.Glyph = Glyph;
    Face.Position = FButtonPosition;
    Face.DropDownSplit = FDropDownSplit;
    Face.BorderSingle = IsBorderSingle();
    Face.OverlappedText = FOverlappedText;
    Face.WordWrap = FWordWrap;
    Face.Rounded = FRounded;
    Face.ArrowDown = FDropDownDirection == ddDown;
    Face.Spacing = FSpacing;
    Face.Trimming = FTrimming;
    Face.Notes = FNotes;
    Face.NotesFont = FNotesFont;
    Face.DownChecked = FDownChecked;
    Face.DroppedDown = FDroppedDown;
    Face.TranspHover = FAppearance->GetTranspHover() && FTransparent;
    Face.OnGlassQAT = FInternalIsOnGlassQAT;
    Face.Ribbon = RibbonPaintContextOf(this);
    Face.Color = FAppearance->GetColor();
    Face.ColorTo = FAppearance->GetColorTo();
    Face.ColorMirror = FAppearance->GetColorMirror();
    Face.ColorMirrorTo = FAppearance->GetColorMirrorTo();
    Face.BorderColor = FAppearance->GetBorderColor();
    Face.Gradient = FAppearance->GetGradient();
    Face.GradientMirror = FAppearance->GetGradientMirror();
}

namespace {

// The four corner pixels of a button's face as they were before it painted.
struct TParentCorners {
    void Keep(HDC DC, int W, int H) {
        FWidth = W;
        FHeight = H;
        FPoints[0] = {0, 0};
        FPoints[1] = {0, H - 1};
        FPoints[2] = {W - 1, 0};
        FPoints[3] = {W - 1, H - 1};
        for (int i = 0; i < 4; ++i) FColors[i] = GetPixel(DC, FPoints[i].x, FPoints[i].y);
    }
    // Puts back the left and right pairs; a pixel outside the clip (read as
    // CLR_INVALID) is left as it is, as a clipped paint would leave it.
    void Restore(HDC DC, bool Left, bool Right) const {
        for (int i = 0; i < 4; ++i) {
            if ((i < 2 && !Left) || (i >= 2 && !Right) || FColors[i] == CLR_INVALID) continue;
            SetPixelV(DC, FPoints[i].x, FPoints[i].y, FColors[i]);
        }
    }
    // Whether they are the corners of a face of this size (the auto size
    // may change the button's size while it paints).
    bool Fits(int W, int H) const { return W == FWidth && H == FHeight; }
    int FWidth = 0, FHeight = 0;
    POINT FPoints[4]{};
    COLORREF FColors[4]{CLR_INVALID, CLR_INVALID, CLR_INVALID, CLR_INVALID};
};

}  // namespace

namespace {

using TAppearance = TGlowButtonAppearance;
using TColorGetter = TColor (TAppearance::*)() const;
using TGradientGetter = TGDIPGradient (TAppearance::*)() const;

// Where the look of one of the appearance's states lies.
struct TLookSource {
    TColorGetter Colors[4];  // upper half from and to, lower half from and to
    TColorGetter Border;
    TGradientGetter Gradient, GradientMirror;
    bool StateColours;  // the down and hot looks mark the state colours in use
};

constexpr TLookSource kPlainLook{
    {&TAppearance::GetColor, &TAppearance::GetColorTo, &TAppearance::GetColorMirror, &TAppearance::GetColorMirrorTo},
    &TAppearance::GetBorderColor, &TAppearance::GetGradient, &TAppearance::GetGradientMirror, false};
constexpr TLookSource kHotLook{{&TAppearance::GetColorHot, &TAppearance::GetColorHotTo,
                                &TAppearance::GetColorMirrorHot, &TAppearance::GetColorMirrorHotTo},
                               &TAppearance::GetBorderColorHot, &TAppearance::GetGradientHot,
                               &TAppearance::GetGradientMirrorHot, true};
constexpr TLookSource kDownLook{{&TAppearance::GetColorDown, &TAppearance::GetColorDownTo,
                                 &TAppearance::GetColorMirrorDown, &TAppearance::GetColorMirrorDownTo},
                                &TAppearance::GetBorderColorDown, &TAppearance::GetGradientDown,
                                &TAppearance::GetGradientMirrorDown, true};
constexpr TLookSource kCheckedLook{{&TAppearance::GetColorChecked, &TAppearance::GetColorCheckedTo,
                                    &TAppearance::GetColorMirrorChecked, &TAppearance::GetColorMirrorCheckedTo},
                                   &TAppearance::GetBorderColorChecked, &TAppearance::GetGradientChecked,
                                   &TAppearance::GetGradientMirrorChecked, false};
constexpr TLookSource kDisabledLook{{&TAppearance::GetColorDisabled, &TAppearance::GetColorDisabledTo,
                                     &TAppearance::GetColorMirrorDisabled, &TAppearance::GetColorMirrorDisabledTo},
                                    &TAppearance::GetBorderColorDisabled, &TAppearance::GetGradientDisabled,
                                    &TAppearance::GetGradientMirrorDisabled, false};

// Takes a state's look. A look taken over another keeps whether the state
// colours were in use, as the painter's split drop-down part asks.
void UseLook(TGlowLook& L, const TAppearance* A, const TLookSource& S) {
    L.Color = (A->*S.Colors[0])();
    L.ColorTo = (A->*S.Colors[1])();
    L.ColorMirror = (A->*S.Colors[2])();
    L.ColorMirrorTo = (A->*S.Colors[3])();
    L.Border = (A->*S.Border)();
    L.Gradient = (A->*S.Gradient)();
    L.GradientMirror = (A->*S.GradientMirror)();
    if (S.StateColours) L.StateColours = true;
}

// The four face colours Step percent of the way from the To look's to the
// From look's, as GlowBlendColor weighs them.
void BlendFaceColours(TGlowLook& L, const TAppearance* A, const TLookSource& From, const TLookSource& To,
                      int32_t Step) {
    L.Color = GlowBlendColor((A->*From.Colors[0])(), (A->*To.Colors[0])(), Step);
    L.ColorTo = GlowBlendColor((A->*From.Colors[1])(), (A->*To.Colors[1])(), Step);
    L.ColorMirror = GlowBlendColor((A->*From.Colors[2])(), (A->*To.Colors[2])(), Step);
    L.ColorMirrorTo = GlowBlendColor((A->*From.Colors[3])(), (A->*To.Colors[3])(), Step);
}

// Shows the parent at the corner pixels outside a rounded border of a face
// of W x H at (Left, Top) in the parent: the left pair, the right pair or
// both.
void PaintParentCorners(TWinControl* Parent, HDC DC, int Left, int Top, int W, int H, bool LeftPair, bool RightPair) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    auto corner = [&](int x, int y) {
        HRGN p = CreateRectRgn(x, y, x + 1, y + 1);
        CombineRgn(rgn, rgn, p, RGN_OR);
        DeleteObject(p);
    };
    if (LeftPair) {
        corner(0, 0);
        corner(0, H - 1);
    }
    if (RightPair) {
        corner(W - 1, 0);
        corner(W - 1, H - 1);
    }
    int save = SaveDC(DC);
    // The region is in device units: move it to where the canvas's
    // origin lies (PaintTo may draw the button at an offset).
    POINT org{};
    GetWindowOrgEx(DC, &org);
    POINT vorg{};
    GetViewportOrgEx(DC, &vorg);
    OffsetRgn(rgn, vorg.x - org.x, vorg.y - org.y);
    ExtSelectClipRgn(DC, rgn, RGN_AND);
    MoveWindowOrg(DC, -Left, -Top);
    TFreeGuard parent(Parent);  // its paint handlers may free it
    Parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    if (!parent.Freed()) Parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, save);
    DeleteObject(rgn);
}

}  // namespace

void TAdvCustomGlowButton::NormaliseState() {
    if (EffectivelyEnabled()) {
        if (FState == absDisabled) FState = (FDownChecked && FGroupIndex != 0) ? absExclusive : absUp;
    } else {
        FState = absDisabled;
        FPress.Cancel();
    }
    if (FStyle == bsCheck && FDownChecked) FState = absDown;
    if (FKeepDown) {
        FState = absDown;
        FDown = true;
    }
}

bool TAdvCustomGlowButton::IsCheckDown() const { return FStyle == bsCheck && FState == absDown; }

TGlowLook TAdvCustomGlowButton::StateLook() {
    const TGlowButtonAppearance* a = FAppearance;
    TGlowLook look;
    if ((FState == absDisabled || !EffectivelyEnabled()) && FShowDisabled) {
        UseLook(look, a, kDisabledLook);
    } else if (FState == absDown && FStyle != bsCheck) {
        UseLook(look, a, kDownLook);
    } else if (FState == absExclusive || IsCheckDown()) {
        UseLook(look, a, kCheckedLook);
        // A checked button under the pointer or being pressed fades towards
        // the down look.
        if (FTimer && (FMouseInControl || (FStyle == bsButton && (FGroupIndex <= 0 || FState == absDown)) ||
                       (FMouseEnter && IsCheckDown())))
            BlendFaceColours(look, a, kCheckedLook, kDownLook, FStepPush);
    } else if (FHot) {
        UseLook(look, a, kHotLook);
    } else {
        UseLook(look, a, kPlainLook);
    }
    // A lower half without a colour takes the upper half's.
    if (look.ColorMirror == clNone) look.ColorMirror = look.Color;
    return look;
}

void TAdvCustomGlowButton::BlendFades(TGlowLook& Look) {
    if (!FTimer) return;
    const TGlowButtonAppearance* a = FAppearance;
    if (!FDown && !FTransparent && FState != absExclusive && !IsCheckDown()) {
        BlendFaceColours(Look, a, kHotLook, kPlainLook, FStepHover);
        Look.Border = GlowBlendColor(a->GetBorderColorHot(), a->GetBorderColor(), FStepHover);
    } else if (IsCheckDown()) {
        if (FDown) {
            if (FMouseEnter)
                BlendFaceColours(Look, a, kCheckedLook, kDownLook, FStepPush);
            else
                BlendFaceColours(Look, a, kDownLook, kCheckedLook, FStepPush);
        }
    } else if (FDown && FState != absExclusive && !FKeepDown) {
        BlendFaceColours(Look, a, kDownLook, kHotLook, FStepPush);
        Look.Border = GlowBlendColor(a->GetBorderColorDown(), a->GetBorderColorHot(), FStepPush);
    }
}

void TAdvCustomGlowButton::FinishLook(TGlowLook& Look, TGlowFace& Face, TFont& Font) {
    const TGlowButtonAppearance* a = FAppearance;
    // Which part of a drop-down button the pointer is over.
    int hotPart = 0;
    if ((FMouseInControl || FMouseDown) && FDropDownButton) hotPart = FInButton ? 1 : 2;
    // A pressed member of a joined row keeps the plain border.
    if (FButtonPosition != bpStandalone && FMouseDown) Look.Border = a->GetBorderColor();
    // The disabled look wins over the fades.
    if ((FState == absDisabled || !EffectivelyEnabled()) && FShowDisabled) UseLook(Look, a, kDisabledLook);
    // Focus may show as the hot look.
    bool hotByFocus = FHasFocus && (FFocusType == ftHot || FFocusType == ftHotBorder) && !FDown;
    if (hotByFocus) UseLook(Look, a, kHotLook);

    // The caption's colour and face.
    if (FHot) Font.SetColor(a->GetTextColorHot());
    if (FState == absDown) Font.SetColor(a->GetTextColorDown());
    if (!GetParentFont() && a->GetSystemFont()) Font.SetName(HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma");

    Face.Color = Look.Color;
    Face.ColorTo = Look.ColorTo;
    Face.ColorMirror = Look.ColorMirror;
    Face.ColorMirrorTo = Look.ColorMirrorTo;
    Face.BorderColor = Look.Border;
    Face.Gradient = Look.Gradient;
    Face.GradientMirror = Look.GradientMirror;
    Face.StateColours = Look.StateColours;
    Face.Focus = IsFocusBorderShown();
    Face.HotPart = hotPart;
    Face.NoBackground = FStaticButton || (FTransparent && !FMouseEnter && !hotByFocus && FState != absDown);
    Face.MouseEnter = FMouseEnter;
}

void TAdvCustomGlowButton::AutoSizeToFace(const TGlowFace& Face) {
    if (!FDoAutoSize && !(FFirstPaint && FAutoSize)) return;
    TGlowFace measure = Face;
    measure.SizeOnly = true;
    TSize sz = PaintGlowFace(this, GetCanvas(), GetClientRect(), measure);
    if (!FAutoSize) return;
    int w = 3 * FSpacing + sz.cx + 2 * FMarginHorz + 2;
    int h = 2 * FSpacing + sz.cy + 2 * FMarginVert;
    if (FDropDownButton) {
        if (FDropDownPosition == dpBottom)
            h += 14;
        else
            w += 14;
    }
    if (FOnSetButtonSize) FOnSetButtonSize(this, w, h);
    if (w != FWidth || h != FHeight) SetBounds(FLeft, FTop, w, h);
}

void TAdvCustomGlowButton::PaintFace(const TGlowFace& Face) {
    TCanvas* canvas = GetCanvas();
    // Copied from the cache where it keeps this look. A handler that draws
    // over the face gets the canvas as the painter leaves it.
    if (OnDrawButton || !DrawCachedGlowFace(FFaceCache, this, canvas, GetClientRect(), Face))
        PaintGlowFace(this, canvas, GetClientRect(), Face);
}

void TAdvCustomGlowButton::Paint() {
    if (FPainting) return;
    FPainting = true;
    TScopeExit painting([this] { FPainting = false; });

    TCanvas* canvas = GetCanvas();
    HDC dc = canvas->GetHandle();

    // Painted by the parent's PaintTo, the parent's pixels lie under the
    // button already: the rounded corners keep them rather than have the
    // whole parent paint again for four pixels (a group's paint costs more
    // than the button's). Elsewhere the parent is asked. A transparent face
    // still asks for its whole background: a parent's gradient painted at a
    // moved origin need not round as it did in the parent's own paint.
    const bool parentBelow = FParent && ControlState.Contains(csParentPaintedBelow);
    TParentCorners corners;
    if (parentBelow) corners.Keep(dc, FWidth, FHeight);

    // The parent's background under a transparent face. The parent's paint
    // runs its own draw handlers, which may free it and this button with it.
    TFreeGuard alive(this);
    if (FTransparent && (FAppearance->GetTranspHover() || !FMouseInControl || FStaticButton)) {
        PaintParentBackground(dc);
        if (alive.Freed()) {
            painting.Release();
            return;
        }
    }

    NormaliseState();
    TGlowLook look = StateLook();
    BlendFades(look);

    // The glyph sources, the caption and the glyph bitmap.
    TBitmap* glyph = HookGlyph();
    DoGlyph(glyph);
    TFont font;
    font.Assign(GetFont());
    TGlowFace face;
    CollectFace(face, glyph, &font, false, FButtonSizeState);
    FinishLook(look, face, font);

    AutoSizeToFace(face);
    FFirstPaint = false;
    PaintFace(face);

    DoPaintFinished();
    if (OnDrawButton) {
        // The handler may free the button: nothing of it is touched then.
        TFreeGuard guard(this);
        OnDrawButton(this, canvas, GetClientRect(),
                     FState == absDown ? gsDown : (FMouseEnter ? gsHot : gsNormal));
        if (guard.Freed()) {
            painting.Release();
            return;
        }
    }

    // The corners outside the rounded border show the parent.
    if (FParent && FRounded && (!FTransparent || FMouseEnter || FState == absDown || FHot) &&
        FButtonPosition != bpMiddle) {
        const bool left = FButtonPosition == bpStandalone || FButtonPosition == bpLeft;
        const bool right = FButtonPosition == bpStandalone || FButtonPosition == bpRight;
        if (parentBelow && corners.Fits(FWidth, FHeight))
            corners.Restore(dc, left, right);
        else
            PaintParentCorners(FParent, dc, FLeft, FTop, FWidth, FHeight, left, right);
        if (alive.Freed()) painting.Release();
    }
}

// ===========================================================================
// Fades

void TAdvCustomGlowButton::StartFadeTimer() {
    if (FTimer) return;
    if (GlowSpeed <= 0) {
        // No fades: the looks switch at once, as if the fade had ended.
        if (FGlowState == gsHover) FStepHover = FTimeInc > 0 ? 100 : 0;
        if (FGlowState == gsPush) {
            FStepPush = FTimeInc > 0 ? 100 : 0;
            if (FTimeInc < 0) FDown = FLeftDown = false;
        }
        FGlowState = gsNone;
        return;
    }
    FTimer = Create<TTimer>(this);
    FTimer->SetInterval(static_cast<uint32_t>(GlowSpeed));
    FTimer->SetOnTimer(TNotifyEvent(this, &TAdvCustomGlowButton::FadeTimerTick));
}

void TAdvCustomGlowButton::FadeTimerTick(TObject*) {
    int32_t* step = nullptr;
    if (FGlowState == gsHover)
        step = &FStepHover;
    else if (FGlowState == gsPush)
        step = &FStepPush;
    else
        return;
    *step += FTimeInc;
    bool ended = (*step > 100 && FTimeInc > 0) || (*step < 0 && FTimeInc < 0);
    if (!ended) {
        Invalidate();
        return;
    }
    *step = std::clamp(*step, 0, 100);
    if (FGlowState == gsPush && FTimeInc < 0) FDown = FLeftDown = false;
    FGlowState = gsNone;
    TTimer* t = FTimer;
    FTimer = nullptr;
    delete t;
    Invalidate();
}

// ===========================================================================
// Pointer

void TAdvCustomGlowButton::CMMouseEnter(TMessage& Message) {
    TFreeGuard guard(this);  // OnMouseEnter may free the button
    TCustomControl::WndProc(Message);
    if (guard.Freed()) return;
    if (OnMouseEnter) OnMouseEnter(this);
    if (guard.Freed() || ComponentState().Contains(csDesigning) || FMouseEnter) return;
    FHot = true;
    if (FLeftDown) FDown = true;
    if (!FDown && FGlowState != gsPush) {
        FTimeInc = 20;
        FGlowState = gsHover;
    }
    StartFadeTimer();
    Invalidate();
    FMouseInControl = true;
    FMouseEnter = true;
}

void TAdvCustomGlowButton::CMMouseLeave(TMessage& Message) {
    TFreeGuard guard(this);  // OnMouseLeave may free the button
    TCustomControl::WndProc(Message);
    if (guard.Freed()) return;
    if (OnMouseLeave) OnMouseLeave(this);
    if (guard.Freed() || ComponentState().Contains(csDesigning) || !FMouseEnter) return;
    FMouseEnter = FMouseInControl = FHot = FInButton = false;
    if (FDown && FMouseDown) {
        FDown = false;
        FTimeInc = -20;
        FGlowState = gsHover;
        Invalidate();
        FLeftDown = true;
    } else {
        FDown = false;
        FStepHover = 100;
        FTimeInc = -20;
        FGlowState = gsHover;
        Invalidate();
    }
    StartFadeTimer();
}

bool TAdvCustomGlowButton::IsDropDownZone(int X, int Y, int Zone) const {
    return FDropDownPosition == dpRight ? X > FWidth - Zone : Y > FHeight - Zone;
}

void TAdvCustomGlowButton::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseMove may free the button
    TCustomControl::MouseMove(Shift, X, Y);
    if (guard.Freed() || ComponentState().Contains(csDesigning)) return;
    FMouseInControl = true;
    bool inButton = FDropDownButton && IsDropDownZone(X, Y, 12);
    if (inButton != FInButton) {
        FInButton = inButton;
        Invalidate();
    }
    if (FPress.Tracking()) {
        const int w = GetClientWidth(), h = GetClientHeight();
        // A down check button keeps its down face only while the pointer is
        // on it; off it, it shows exclusive like any down button.
        const bool checkFace = FStyle == bsCheck && TButtonPress::Inside(X, Y, w, h);
        if (FPress.FollowState(FState, X, Y, w, h, FDownChecked, checkFace)) Invalidate();
    }
}

void TAdvCustomGlowButton::UpdateTracking() {
    if (!GetEnabled()) return;
    POINT p{};
    GetCursorPos(&p);
    TControl* under = FindDragTarget(TPoint(p.x, p.y), true);
    bool other = under != this;
    if (other == FMouseInControl) return;
    FMouseInControl = other;
    Perform(other ? CM_MOUSELEAVE : CM_MOUSEENTER, 0, 0);
}

void TAdvCustomGlowButton::WMLButtonDown(TMessage& Message) {
    FGotButtonClick = true;
    TCustomControl::WndProc(Message);
}

void TAdvCustomGlowButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // OnMouseDown, the focus change, OnDropDown and the menu's modal loop may
    // each free the button.
    TFreeGuard guard(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (guard.Freed() || Button != mbLeft) return;
    if (FRepeatClick) {
        if (!FRepeatTimer) {
            FRepeatTimer = Create<TTimer>(this);
            FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TAdvCustomGlowButton::RepeatTimerExpired));
        }
        FRepeatTimer->SetInterval(static_cast<uint32_t>(std::max(1, FInitRepeatPause)));
        FRepeatTimer->SetEnabled(true);
    }
    FDown = true;
    FMouseDown = true;
    if (GetTabStop() && CanFocus() && !Focused()) SetFocus();
    if (guard.Freed()) return;
    FTimeInc = 20;
    FGlowState = gsPush;
    StartFadeTimer();

    bool menuPath = (!FDropDownButton && IsMenuButton()) ||
                    (FDropDownButton && FDropDownSplit && IsDropDownZone(X, Y, 14)) ||
                    (FDropDownButton && !FDropDownSplit && FStyle == bsButton && FGroupIndex <= 0);
    if (!menuPath) {
        // A check button toggles at the press, before the press is tracked.
        if (FStyle == bsCheck) SetDown(!FDownChecked);
        if (FPress.Press(FDownChecked, FStyle == bsCheck)) {
            FState = absDown;
            // A check button shows its press at once.
            if (FStyle == bsCheck)
                RepaintNow();
            else
                Invalidate();
        }
        return;
    }
    FMouseInControl = false;
    if (FOnDropDown) FOnDropDown(this);
    if (guard.Freed()) return;
    if (FDropDownMenu) {
        FDropDownMenu->SetPopupComponent(this);
        FDown = !FDropDownSplit;
        FDroppedDown = true;
        FMouseEnter = false;
        if (!RepaintNow()) return;
        // The release of this press goes to the menu: it clicks nothing here.
        FGotButtonClick = false;
        ControlState.Exclude(csClicked);
        if (GetCapture() == FHandle) ReleaseCapture();
        PopupAt();
        if (guard.Freed()) return;
        FDown = false;
        FDroppedDown = false;
        FMouseDown = false;
        POINT p{};
        GetCursorPos(&p);
        TPoint c = ScreenToClient(TPoint(p.x, p.y));
        if (!(c.X >= 0 && c.X < FWidth && c.Y >= 0 && c.Y < FHeight)) FMouseEnter = FMouseInControl = FHot = FInButton = false;
        if (!RepaintNow()) return;
    }
    Invalidate();
}

void TAdvCustomGlowButton::PopupAt() {
    if (!FDropDownMenu) return;
    TPoint at = FDropDownDirection == ddDown ? ClientToScreen(TPoint(0, FHeight)) : ClientToScreen(TPoint(FWidth, 0));
    FDropDownMenu->SetPopupComponent(this);
    FDropDownMenu->Popup(at.X, at.Y);
}

void TAdvCustomGlowButton::RepeatTimerExpired(TObject*) {
    FRepeatTimer->SetInterval(static_cast<uint32_t>(std::max(1, FRepeatPause)));
    if (FDown && HandleAllocated() && GetCapture() == FHandle) {
        // A click that fails stops the repeat; one that frees the button
        // leaves nothing to stop.
        TFreeGuard guard(this);
        int pending = std::uncaught_exceptions();
        TScopeExit stopOnError([&] {
            if (std::uncaught_exceptions() > pending && !guard.Freed() && FRepeatTimer)
                FRepeatTimer->SetEnabled(false);
        });
        Click();
    }
}

void TAdvCustomGlowButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TAdvCustomGlowButton::WMLButtonUp(TMessage& Message) {
    FTimeInc = -20;
    FGlowState = gsPush;
    FMouseDown = false;
    FLeftDown = false;
    StartFadeTimer();
    bool frameworkRan = false;
    // A menu button without a drop-down part leaves its press to the menu.
    TWMMouse m(Message);
    const TPressEnd end = FDropDownButton || !IsMenuButton()
                              ? FPress.Release(m.XPos(), m.YPos(), GetClientWidth(), GetClientHeight(),
                                               FGroupIndex != 0, FDownChecked)
                              : peNone;
    if (end != peNone) {
        const bool inside = FPress.ReleasedInside();
        auto* link = dynamic_cast<TAdvGlowButtonActionLink*>(GetActionLink());
        if (end != peUngrouped) {
            if (link && (link->IsCheckedLinked() || link->IsGroupIndexLinked())) {
                TCustomControl::WndProc(Message);
                return;
            }
            if (end == peToggle) {
                SetDown(!FDownChecked);
                if (FDownChecked && !RepaintNow()) return;
            } else {
                if (end == peExclusive) FState = absExclusive;
                if (!RepaintNow()) return;
            }
        } else {
            FState = absUp;
            FMouseInControl = false;
            if (FStyle == bsCheck && GetAction()) {
                if (FGotButtonClick) ControlState.Include(csClicked);
                FGotButtonClick = false;
                TFreeGuard guard(this);  // the click may free the button
                TCustomControl::WndProc(Message);
                if (guard.Freed()) return;
                frameworkRan = true;
                auto* action = dynamic_cast<TAction*>(GetAction());
                if ((link && (link->IsCheckedLinked() || link->IsGroupIndexLinked())) ||
                    (action && action->GetAutoCheck()))
                    return;
            }
            if (FStyle == bsCheck && !inside && FDownChecked) SetDown(false);
            if (FStyle == bsCheck) {
                FMouseInControl = true;
                if (!RepaintNow()) return;
            }
            if (inside && FState != absDown && FState != absExclusive) Invalidate();
        }
        TFreeGuard guard(this);  // OnMouseEnter or OnMouseLeave may free the button
        UpdateTracking();
        if (guard.Freed()) return;
    }
    if (FGotButtonClick) ControlState.Include(csClicked);
    FGotButtonClick = false;
    if ((FStyle == bsCheck || FGroupIndex > 0) && !RepaintNow()) return;
    Invalidate();
    // Last: the click may free the button.
    if (!frameworkRan) TCustomControl::WndProc(Message);
}

// ===========================================================================
// Groups and Down

void TAdvCustomGlowButton::BroadcastGroup() { NotifyGroupButtonPressed(this, FGroupIndex); }

void TAdvCustomGlowButton::SetDown(bool Value) {
    if (ComponentState().Contains(csLoading) || !HandleAllocated()) {
        FInitialDown = Value;
        FHasInitialDown = true;
    }
    if (FGroupIndex == 0 && FStyle == bsButton) Value = false;
    if (FStyle == bsCheck) {
        FDownChecked = Value;
        FState = Value ? absDown : absUp;
        RepaintNow();
        return;
    }
    if (!SetGroupButtonDown(this, FDownChecked, FState, Value, FAllowAllUp, absUp, absExclusive)) return;
    auto* link = dynamic_cast<TAdvGlowButtonActionLink*>(GetActionLink());
    if (Value && !(link && link->IsCheckedLinked())) BroadcastGroup();
}

void TAdvCustomGlowButton::CMButtonPressed(TMessage& Message) {
    auto* sender = PressedGroupButton<TAdvCustomGlowButton>(Message, FGroupIndex, this);
    if (!sender) return;
    if (sender->FDownChecked && FDownChecked) {
        FDownChecked = false;
        FState = absUp;
        Invalidate();
    }
}

// ===========================================================================
// Keyboard and focus

void TAdvCustomGlowButton::KeyDown(uint16_t& Key, TShiftState Shift) {
    TFreeGuard guard(this);  // OnKeyDown and the drop-down may free the button
    TCustomControl::KeyDown(Key, Shift);
    if (guard.Freed()) return;
    if (Key == VK_RETURN || Key == VK_SPACE) {
        FDown = true;
        FState = absDown;
        if (!RepaintNow()) return;
    }
    if (Key == VK_F4) DoDropDown();
    if (guard.Freed()) return;
    if (FOnInternalKeyDown) FOnInternalKeyDown(this, Key, Shift);
}

void TAdvCustomGlowButton::KeyPress(wchar_t& Key) {
    TFreeGuard guard(this);  // OnKeyPress may free the button
    TCustomControl::KeyPress(Key);
    if (guard.Freed()) return;
    // The full click: the modal result, the containers' hook and the event
    // or the action, so an action-bound button without OnClick still runs.
    if (Key == L' ' || Key == L'\r') Click();
}

void TAdvCustomGlowButton::KeyUp(uint16_t& Key, TShiftState Shift) {
    TFreeGuard guard(this);  // OnKeyUp may free the button
    TCustomControl::KeyUp(Key, Shift);
    if (guard.Freed()) return;
    FDown = false;
    FState = absUp;
    RepaintNow();
}

void TAdvCustomGlowButton::CMDialogKey(TMessage& Message) {
    TWMKey k(Message);
    TShiftState shift = KeyDataToShiftState(k.KeyData());
    bool noShift = !shift.Contains(ssShift) && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    if (((k.CharCode() == VK_RETURN && FActive) || (k.CharCode() == VK_ESCAPE && FCancel)) && noShift &&
        CanFocus()) {
        TFreeGuard guard(this);  // OnClick may free the button
        InvokeClick();
        if (guard.Freed()) {
            Message.Result = 1;
            return;
        }
        FState = absUp;
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

void TAdvCustomGlowButton::CMDialogChar(TMessage& Message) {
    TWMKey k(Message);
    TShiftState shift = KeyDataToShiftState(k.KeyData());
    String caption = GetCaption().empty() ? FWideCaption : GetCaption();
    if (shift.Contains(ssAlt) && IsAccel(k.CharCode(), caption) && CanFocus()) {
        if (IsMenuButton() || FDropDownMenu)
            DoDropDown();
        else
            Click();
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

void TAdvCustomGlowButton::CMFocusChanged(TMessage& Message) {
    TCMFocusChanged f(Message);
    if (dynamic_cast<TAdvCustomGlowButton*>(f.Sender()))
        FActive = f.Sender() == this;
    else
        FActive = FDefault;
    TCustomControl::WndProc(Message);
}

void TAdvCustomGlowButton::DoEnter() {
    TFreeGuard guard(this);  // OnEnter may free the button
    TCustomControl::DoEnter();
    if (guard.Freed()) return;
    FHasFocus = true;
    Invalidate();
}

void TAdvCustomGlowButton::DoExit() {
    TFreeGuard guard(this);  // OnExit may free the button
    TCustomControl::DoExit();
    if (guard.Freed()) return;
    FDown = false;
    FState = absUp;
    FHasFocus = false;
    Invalidate();
}

void TAdvCustomGlowButton::WMSetText(TMessage& Message) {
    TCustomControl::WndProc(Message);
    if (FAutoSize) DoAutoSize();
}

void TAdvCustomGlowButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case CM_BUTTONPRESSED: CMButtonPressed(Message); return;
    case CM_DIALOGKEY: CMDialogKey(Message); return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_FOCUSCHANGED: CMFocusChanged(Message); return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: WMLButtonDown(Message); return;
    case WM_LBUTTONUP: WMLButtonUp(Message); return;
    case WM_SETTEXT: WMSetText(Message); return;
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_GETDLGCODE:
        if (FOnInternalKeyDown) {
            Message.Result = DLGC_WANTARROWS;
            return;
        }
        break;
    case WM_KILLFOCUS:
        TCustomControl::WndProc(Message);
        FHasFocus = false;
        Invalidate();
        return;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
        TCustomControl::WndProc(Message);
        Invalidate();
        return;
    case CN_COMMAND:
        if (HIWORD(Message.WParam) == 0) {
            Click();
            return;
        }
        break;
    }
    TCustomControl::WndProc(Message);
}

// ===========================================================================
// Clicks, drop-downs and key tips

void TAdvCustomGlowButton::Click() {
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(FModalResult);
    TFreeGuard guard(this);  // the containers' hook may free the button
    if (FOnInternalClick) FOnInternalClick(this);
    if (guard.Freed()) return;
    TCustomControl::Click();
}

void TAdvCustomGlowButton::InvokeClick() {
    if ((!FDropDownButton && IsMenuButton()) ||
        (FDropDownButton && FStyle == bsButton && FGroupIndex <= 0 && !FDropDownSplit)) {
        if (FDropDownMenu)
            DoDropDown();
        else
            Click();
        return;
    }
    if (FStyle == bsCheck) {
        SetDown(!FDownChecked);
        FState = absDown;
        if (!RepaintNow()) return;
    }
    Click();
}

void TAdvCustomGlowButton::DoDropDown() {
    if (!IsMenuButton() && !FDropDownMenu) return;
    if (FDropDownMenu) {
        // The drop-down events and the menu's modal loop may free the button.
        TFreeGuard guard(this);
        if (FOnInternalDropDown) FOnInternalDropDown(this);
        if (guard.Freed()) return;
        // Before OnDropDown: a handler of a menu shared by several buttons
        // reads which button opens it.
        if (FDropDownMenu) FDropDownMenu->SetPopupComponent(this);
        FState = absDown;
        if (FOnDropDown) FOnDropDown(this);
        if (guard.Freed()) return;
        Invalidate();
        // OnDropDown or the hook may have taken the menu away (set none, or
        // freed it: the watch clears it): PopupAt then opens nothing.
        PopupAt();
        if (guard.Freed()) return;
        FState = absUp;
        if (!RepaintNow()) return;
    }
    Invalidate();
}

void TAdvCustomGlowButton::ShowShortCutHint() {
    // A button without a key tip shows no key-tip box.
    if (FShortCutHintText.empty()) return;
    if (!FShortCutHint) {
        FShortCutHint = Create<TShortCutHintWindow>(this);
        FShortCutHint->SetVisible(false);
        FShortCutHint->FColor = clWhite;
        FShortCutHint->FColorTo = FAppearance->GetColor();
    }
    FShortCutHint->SetText(FShortCutHintText);
    TRect r = FShortCutHint->CalcHintRect(200, FShortCutHintText, nullptr);
    int w = std::max(r.Width() + 4, TTextMeasure(FShortCutHint->GetCanvas()->GetFont()).TextExtent(L"O").cx + 8);
    int h = r.Height() + 2;
    TShortCutHintPos pos = FShortCutHintPos;
    if (FOnGetShortCutHintPos) FOnGetShortCutHintPos(this, FButtonSizeState, pos);
    if (pos == shpAuto) pos = shpTop;
    TPoint p = ClientToScreen(TPoint(0, 0));
    int X = p.X, Y = p.Y, W = FWidth, H = FHeight;
    int left = X, top = Y;
    switch (pos) {
    case shpLeft: left = X + 6; top = Y + (H - h) / 2; break;
    case shpAuto:
    case shpTop: left = X + (W - w) / 2; top = Y - h / 2; break;
    case shpRight: left = X + W - w / 2; top = Y + (H - h) / 2; break;
    case shpBottom: left = X + (W - w) / 2; top = Y + H - h / 2; break;
    case shpCenter: left = X + (W - w) / 2; top = Y + (H - h) / 2; break;
    case shpTopLeft: left = X + 6; top = Y - h / 2; break;
    case shpTopRight: left = X + W - w + 1; top = Y - h / 2; break;
    case shpAboveTop: left = X + (W - w) / 2; top = Y - h; break;
    case shpAboveTopLeft: left = X + 6; top = Y - h; break;
    case shpAboveTopRight: left = X + W - w + 1; top = Y - h; break;
    case shpBottomLeft: left = X + 6; top = Y + H - h / 2; break;
    case shpBottomRight: left = X + W - w + 1; top = Y + H - h / 2; break;
    case shpBelowBottom:
    case shpBelowBottomCenter: left = X + (W - w) / 2; top = Y + H; break;
    case shpBelowBottomLeft: left = X + 6; top = Y + H; break;
    case shpBelowBottomRight: left = X + W - w + 1; top = Y + H; break;
    }
    FShortCutHint->SetBounds(left, top, w, h);
    SetWindowPos(FShortCutHint->GetHandle(), HWND_TOPMOST, left, top, FShortCutHint->GetWidth(), h,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    FShortCutHint->SetVisible(true);
    FShortCutHint->Invalidate();
}

void TAdvCustomGlowButton::HideShortCutHint() {
    if (!FShortCutHint) return;
    FShortCutHint->SetVisible(false);
    if (FShortCutHint->HandleAllocated()) ShowWindow(FShortCutHint->GetHandle(), SW_HIDE);
}

// ===========================================================================
// Actions

const TActionLinkClassInfo* TAdvCustomGlowButton::GetActionLinkClass() {
    return ActionLinkClassOf<TAdvGlowButtonActionLink>();
}

void TAdvCustomGlowButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TCustomControl::ActionChange(Sender, CheckDefaults);
    auto* a = dynamic_cast<TCustomAction*>(Sender);
    if (!a) return;
    if (CheckDefaults || FGroupIndex == 0) SetGroupIndex(a->GetGroupIndex());
    SetImageIndex(a->GetImageIndex());
    // The index the action gave is the link's last one: later changes of
    // the action's index follow while the button keeps it.
    if (auto* link = dynamic_cast<TAdvGlowButtonActionLink*>(GetActionLink())) link->FImageIndex = a->GetImageIndex();
    SetDown(a->GetChecked());
    if (FAutoSize && FParent && HandleAllocated()) {
        FDoAutoSize = true;
        if (!RepaintNow()) return;
        FDoAutoSize = false;
    }
}

void TAdvGlowButtonActionLink::AssignClient(TObject* AClient) {
    TControlActionLink::AssignClient(AClient);
    FGlowClient = dynamic_cast<TAdvCustomGlowButton*>(AClient);
}

bool TAdvGlowButtonActionLink::IsCheckedLinked() {
    auto* a = dynamic_cast<TCustomAction*>(FAction);
    bool linked = TControlActionLink::IsCheckedLinked() && FGlowClient && a && a->GetChecked() == FGlowClient->FDownChecked;
    if (FGlowClient) FGlowClient->FCheckLinked = linked;
    return linked;
}

bool TAdvGlowButtonActionLink::IsGroupIndexLinked() {
    auto* a = dynamic_cast<TCustomAction*>(FAction);
    bool linked = FGlowClient && a && a->GetGroupIndex() == FGlowClient->FGroupIndex;
    if (FGlowClient) FGlowClient->FGroupIndexLinked = linked;
    return linked;
}

bool TAdvGlowButtonActionLink::IsImageIndexLinked() {
    auto* a = dynamic_cast<TCustomAction*>(FAction);
    return TControlActionLink::IsImageIndexLinked() && a && a->GetImageIndex() == FImageIndex;
}

bool TAdvGlowButtonActionLink::IsHelpLinked() {
    auto* a = dynamic_cast<TCustomAction*>(FAction);
    return FGlowClient && a && a->GetHelpContext() == FGlowClient->GetHelpContext() &&
           a->GetHelpKeyword() == FGlowClient->GetHelpKeyword() && a->GetHelpType() == FGlowClient->GetHelpType();
}

void TAdvGlowButtonActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked()) FGlowClient->SetDown(Value);
}

void TAdvGlowButtonActionLink::SetGroupIndex(int32_t Value) {
    if (IsGroupIndexLinked()) FGlowClient->SetGroupIndex(Value);
}

void TAdvGlowButtonActionLink::SetHelpContext(int32_t Value) {
    if (IsHelpLinked()) FGlowClient->SetHelpContext(Value);
}

void TAdvGlowButtonActionLink::SetHelpKeyword(const String& Value) {
    if (IsHelpLinked()) FGlowClient->SetHelpKeyword(Value);
}

void TAdvGlowButtonActionLink::SetHelpType(THelpType Value) {
    if (IsHelpLinked()) FGlowClient->SetHelpType(Value);
}

void TAdvGlowButtonActionLink::SetImageIndex(int32_t Value) {
    // The image index follows the action while the button is in the
    // action's group.
    if (!IsGroupIndexLinked()) return;
    FImageIndex = Value;
    FGlowClient->Invalidate();
    FGlowClient->SetImageIndex(Value);
}

// ===========================================================================
// Published properties

T_PUBLISHED(TAdvCustomGlowButton) {
    P.Unit(L"AdvGlowButton");
    P.Prop(L"Action");
    P.Prop(L"Align");
    P.Prop(L"Anchors");
    P.Prop(L"Constraints");
    P.Prop(L"DragKind");
    P.Prop(L"DragMode");
    P.Prop(L"Font");
    P.Prop(L"ParentFont");
    P.Prop(L"ParentShowHint");
    P.Prop(L"PopupMenu");
    P.Prop(L"ShowHint");
    P.Prop(L"TabOrder");
    P.Prop(L"TabStop");
    P.Prop(L"Visible");
    P.Prop(L"Caption");
    P.Prop(L"AntiAlias", &C::GetAntiAlias, &C::SetAntiAlias).Default(aaClearType);
    P.Prop(L"AutoSize", &C::GetAutoSize, &C::SetAutoSize).Default(false);
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Type(TypeInfoTBorderStyle()).Default(bsSingle);
    P.Prop(L"Cancel", &C::GetCancel, &C::SetCancel).Default(false);
    P.Prop(L"Default", &C::GetDefault, &C::SetDefault).Default(false);
    P.Prop(L"DisabledImages", &C::GetDisabledImages, &C::SetDisabledImages);
    P.Prop(L"DisabledPicture", &C::GetDisabledPicture, &C::SetDisabledPicture);
    P.Prop(L"FocusType", &C::GetFocusType, &C::SetFocusType).Default(ftBorder);
    P.Prop(L"HotImages", &C::GetHotImages, &C::SetHotImages);
    P.Prop(L"HotPicture", &C::GetHotPicture, &C::SetHotPicture);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"ImageListType", &C::GetImageListType, &C::SetImageListType).Default(ipActionList);
    P.Prop(L"InitRepeatPause", &C::GetInitRepeatPause, &C::SetInitRepeatPause).Default(400);
    P.Prop(L"MarginHorz", &C::GetMarginHorz, &C::SetMarginHorz).Default(1);
    P.Prop(L"MarginVert", &C::GetMarginVert, &C::SetMarginVert).Default(1);
    P.Prop(L"ModalResult", &C::GetModalResult, &C::SetModalResult).Default(0);
    P.Prop(L"Notes", &C::GetNotes, &C::SetNotes);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"NotesFont", &C::GetNotesFont, &C::SetNotesFont);
    P.Prop(L"Picture", &C::GetPicture, &C::SetPicture);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(bpStandalone);
    P.Prop(L"RepeatClick", &C::GetRepeatClick, &C::SetRepeatClick).Default(false);
    P.Prop(L"RepeatPause", &C::GetRepeatPause, &C::SetRepeatPause).Default(100);
    P.Prop(L"Rounded", &C::GetRounded, &C::SetRounded).Default(true);
    P.Prop(L"ShortCutHint", &C::GetShortCutHint, &C::SetShortCutHint);
    P.Prop(L"ShortCutHintPos", &C::GetShortCutHintPos, &C::SetShortCutHintPos).Default(shpTop);
    P.Prop(L"ShowCaption", &C::GetShowCaption, &C::SetShowCaption).Default(true);
    P.Prop(L"ShowDisabled", &C::GetShowDisabled, &C::SetShowDisabled).Default(true);
    P.Prop(L"Spacing", &C::GetSpacing, &C::SetSpacing).Default(2);
    P.Prop(L"Transparent", &C::GetTransparent, &C::SetTransparent).Default(false);
    P.Prop(L"Trimming", &C::GetTrimming, &C::SetTrimming).Default(StringTrimmingNone);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Stored(false);
    P.Prop(L"WordWrap", &C::GetWordWrap, &C::SetWordWrap).Default(true);
    P.Prop(L"OnClick");
    P.Prop(L"OnDragDrop");
    P.Prop(L"OnDragOver");
    P.Prop(L"OnEndDock");
    P.Prop(L"OnEndDrag");
    P.Prop(L"OnEnter");
    P.Prop(L"OnExit");
    P.Prop(L"OnStartDock");
    P.Prop(L"OnStartDrag");
    P.Prop(L"OnMouseDown");
    P.Prop(L"OnMouseMove");
    P.Prop(L"OnMouseUp");
    P.Prop(L"OnKeyDown");
    P.Prop(L"OnKeyPress");
    P.Prop(L"OnKeyUp");
    P.Prop(L"OnMouseEnter", &C::OnMouseEnter);
    P.Prop(L"OnMouseLeave", &C::OnMouseLeave);
    P.Prop(L"OnDrawButton", &C::OnDrawButton);
}

T_PUBLISHED(TAdvGlowButton) {
    P.Unit(L"AdvGlowButton");
    P.Prop(L"Appearance", &C::GetAppearance, &C::SetAppearance);
    P.Prop(L"Enabled");
    P.Prop(L"AllowAllUp", &C::GetAllowAllUp, &C::SetAllowAllUp).Default(false);
    P.Prop(L"Down", &C::GetDown, &C::SetDown).Default(false);
    P.Prop(L"GroupIndex", &C::GetGroupIndex, &C::SetGroupIndex).Default(0);
    P.Prop(L"Layout", &C::GetLayout, &C::SetLayout).Default(blGlyphLeft);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(bsButton);
    P.Prop(L"DropDownButton", &C::GetDropDownButton, &C::SetDropDownButton).Default(false);
    P.Prop(L"DropDownDirection", &C::GetDropDownDirection, &C::SetDropDownDirection).Default(ddDown);
    P.Prop(L"DropDownPosition", &C::GetDropDownPosition, &C::SetDropDownPosition).Default(dpRight);
    P.Prop(L"DropDownSplit", &C::GetDropDownSplit, &C::SetDropDownSplit).Default(true);
    P.Prop(L"DropDownMenu", &C::GetDropDownMenu, &C::SetDropDownMenu);
    P.Prop(L"MaxButtonSizeState", &C::GetMaxButtonSizeState, &C::SetMaxButtonSizeState).Default(bsLarge);
    P.Prop(L"MinButtonSizeState", &C::GetMinButtonSizeState, &C::SetMinButtonSizeState).Default(bsGlyph);
    P.Prop(L"OnDropDown", &C::GetOnDropDown, &C::SetOnDropDown);
}
