#include "AdvGlowButton.h"

#include "Forms.h"
#include "SysUtils.h"

#include <algorithm>
#include <exception>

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
    if (HandleAllocated()) Invalidate();
}

void TAdvCustomGlowButton::OtherImageListChange(TObject*) { Invalidate(); }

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
    FDisabledImages = Value;
    if (FDisabledImages) {
        FDisabledImages->RegisterChanges(FDisabledImageChangeLink);
        FDisabledImages->FreeNotification(this);
    }
    Invalidate();
}

void TAdvCustomGlowButton::SetDisabledPicture(TGDIPPicture* Value) {
    FIDisabledPicture->Assign(Value);
    Invalidate();
}

void TAdvCustomGlowButton::SetHotImages(TCustomImageList* Value) {
    if (FHotImages) FHotImages->UnRegisterChanges(FHotImageChangeLink);
    FHotImages = Value;
    if (FHotImages) {
        FHotImages->RegisterChanges(FHotImageChangeLink);
        FHotImages->FreeNotification(this);
    }
    Invalidate();
}

void TAdvCustomGlowButton::SetImageIndex(int32_t Value) {
    FImageIndex = Value;
    DoAutoSize();
}

void TAdvCustomGlowButton::SetImages(TCustomImageList* Value) {
    if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
    FImages = Value;
    if (FImages) {
        FImages->RegisterChanges(FImageChangeLink);
        FImages->FreeNotification(this);
    }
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
        RepaintNow();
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
    FDropDownMenu = Value;
    if (Value) Value->FreeNotification(this);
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
        !ComponentState().Contains(csLoading))
        RepaintNow();
    FDoAutoSize = false;
}

void TAdvCustomGlowButton::RepaintNow() {
    Invalidate();
    if (HandleAllocated()) UpdateWindow(FHandle);
}

void TAdvCustomGlowButton::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FDisabledImages) FDisabledImages = nullptr;
    if (AComponent == FHotImages) FHotImages = nullptr;
    if (FDropDownMenu && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TAdvCustomGlowButton::CreateWnd() {
    TCustomControl::CreateWnd();
    FActive = FDefault;
    FParentForm = GetParentForm(this);
    FGlowState = gsNone;
    FLeftDown = FMouseInControl = FMouseEnter = FMouseDown = FHot = FDragging = false;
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
    TCustomControl::Loaded();
    if (FHasInitialDown && FInitialDown != FDownChecked) SetDown(FInitialDown);
    FIsVista = HasGetLocaleInfoEx();
    if (FAutoSize) DoAutoSize();
}

// ===========================================================================
// Styles and tones

void TAdvCustomGlowButton::SetComponentStyle(TKelmStyle AStyle) {
    TGlowButtonAppearance* a = FAppearance;
    a->SetTranspHover(AStyle == tsOffice2010Blue || AStyle == tsOffice2010Silver || AStyle == tsOffice2010Black);
    auto normal = [a](TColor c, TColor cto, TColor m, TColor mto, TColor border) {
        a->SetColor(c);
        a->SetColorTo(cto);
        a->SetColorMirror(m);
        a->SetColorMirrorTo(mto);
        a->SetBorderColor(border);
        a->SetGradient(ggVertical);
        a->SetGradientMirror(ggVertical);
    };
    auto allVertical = [a] {
        a->SetGradientHot(ggVertical);
        a->SetGradientMirrorHot(ggVertical);
        a->SetGradientDown(ggVertical);
        a->SetGradientMirrorDown(ggVertical);
        a->SetGradientChecked(ggVertical);
        a->SetGradientMirrorChecked(ggVertical);
    };
    auto hot = [a](TColor c, TColor cto, TColor m, TColor mto, TColor border) {
        a->SetColorHot(c);
        a->SetColorHotTo(cto);
        a->SetColorMirrorHot(m);
        a->SetColorMirrorHotTo(mto);
        a->SetBorderColorHot(border);
    };
    auto down = [a](TColor c, TColor cto, TColor m, TColor mto, TColor border) {
        a->SetColorDown(c);
        a->SetColorDownTo(cto);
        a->SetColorMirrorDown(m);
        a->SetColorMirrorDownTo(mto);
        a->SetBorderColorDown(border);
    };
    auto checked = [a](TColor c, TColor cto, TColor m, TColor mto) {
        a->SetColorChecked(c);
        a->SetColorCheckedTo(cto);
        a->SetColorMirrorChecked(m);
        a->SetColorMirrorCheckedTo(mto);
    };
    auto setO = [&](bool plus) {
        hot(RGBC(255, 253, 235), RGBC(255, 236, 172), RGBC(255, 218, 89), RGBC(255, 233, 164), RGBC(219, 206, 153));
        down(RGBC(241, 175, 118), RGBC(243, 144, 65), RGBC(241, 114, 14), RGBC(253, 159, 76), RGBC(123, 102, 69));
        checked(RGBC(251, 219, 181), RGBC(254, 199, 120), RGBC(253, 235, 159), RGBC(254, 180, 86));
        allVertical();
        if (plus) a->SetBorderColorChecked(RGBC(123, 102, 69));
    };
    auto setN = [&] {
        hot(RGBC(253, 227, 138), RGBC(253, 249, 217), RGBC(253, 249, 217), RGBC(253, 227, 138), RGBC(241, 202, 88));
        down(RGBC(255, 208, 108), RGBC(255, 238, 123), RGBC(255, 238, 123), RGBC(255, 208, 108), RGBC(194, 138, 48));
        checked(RGBC(253, 249, 217), RGBC(255, 208, 108), RGBC(255, 208, 108), RGBC(255, 208, 108));
        a->SetBorderColorChecked(RGBC(194, 138, 48));
        allVertical();
    };
    switch (AStyle) {
    case tsOffice2003Blue:
    case tsOffice2007Luna:
        normal(RGBC(200, 219, 238), RGBC(201, 221, 246), RGBC(192, 212, 237), RGBC(208, 225, 247),
               RGBC(155, 185, 224));
        setO(AStyle == tsOffice2007Luna);
        break;
    case tsOffice2003Silver:
        normal(RGBC(226, 233, 230), RGBC(216, 216, 230), RGBC(226, 233, 230), RGBC(179, 178, 200),
               RGBC(118, 116, 146));
        setO(false);
        break;
    case tsOffice2003Olive:
        normal(RGBC(234, 240, 207), RGBC(234, 240, 207), RGBC(234, 240, 207), RGBC(177, 192, 140),
               RGBC(177, 192, 140));
        setO(false);
        break;
    case tsOffice2003Classic:
        normal(RGBC(255, 255, 255), RGBC(213, 209, 201), RGBC(255, 255, 255), RGBC(213, 209, 201), RGBC(0, 0, 0));
        setO(false);
        break;
    case tsOffice2007Obsidian:
        normal(RGBC(214, 222, 223), RGBC(219, 226, 228), RGBC(206, 213, 215), RGBC(224, 229, 231),
               RGBC(178, 188, 192));
        setO(true);
        break;
    case tsWindowsXP:
        normal(RGBC(255, 255, 255), RGBC(220, 216, 185), RGBC(220, 216, 185), RGBC(220, 216, 185),
               RGBC(220, 216, 185));
        hot(RGBC(198, 211, 239), RGBC(198, 211, 239), RGBC(198, 211, 239), RGBC(198, 211, 239), clHighlight);
        down(RGBC(132, 146, 181), RGBC(132, 146, 181), RGBC(132, 146, 181), RGBC(132, 146, 181), clHighlight);
        checked(RGBC(220, 216, 185), RGBC(220, 216, 185), RGBC(220, 216, 185), RGBC(220, 216, 185));
        a->SetBorderColorChecked(RGBC(0, 0, 0));
        allVertical();
        break;
    case tsWhidbey:
        normal(RGBC(255, 255, 255), RGBC(240, 237, 223), RGBC(240, 237, 223), RGBC(240, 237, 223),
               RGBC(172, 168, 153));
        setO(false);
        break;
    case tsCustom: break;
    case tsOffice2007Silver:
        normal(RGBC(241, 243, 243), RGBC(243, 245, 245), RGBC(231, 234, 238), RGBC(246, 247, 248),
               RGBC(201, 202, 204));
        setO(true);
        break;
    case tsWindowsVista:
        normal(RGBC(241, 248, 253), RGBC(241, 248, 253), RGBC(213, 239, 252), RGBC(241, 248, 253),
               RGBC(153, 222, 253));
        hot(clNone, RGBC(240, 250, 255), RGBC(240, 250, 255), RGBC(240, 250, 255), RGBC(218, 242, 252));
        down(RGBC(213, 239, 252), RGBC(213, 239, 252), RGBC(227, 244, 253), RGBC(227, 244, 253),
             RGBC(154, 223, 254));
        checked(RGBC(213, 239, 252), RGBC(198, 233, 250), RGBC(162, 218, 247), RGBC(211, 237, 251));
        a->SetBorderColorChecked(RGBC(154, 223, 254));
        allVertical();
        break;
    case tsWindows7:
        normal(RGBC(220, 235, 252), RGBC(193, 219, 252), RGBC(193, 219, 252), RGBC(193, 219, 252),
               RGBC(125, 162, 206));
        hot(RGBC(250, 251, 253), RGBC(235, 243, 253), RGBC(235, 243, 253), RGBC(250, 251, 253),
            RGBC(184, 214, 251));
        down(RGBC(220, 235, 252), RGBC(193, 219, 252), RGBC(193, 219, 252), RGBC(220, 235, 252),
             RGBC(125, 162, 206));
        checked(RGBC(250, 251, 253), RGBC(235, 243, 253), RGBC(220, 235, 252), RGBC(220, 235, 252));
        a->SetBorderColorChecked(clHighlight);
        allVertical();
        break;
    case tsTerminal:
        a->SetColor(clBtnFace);
        a->SetColorTo(clBtnFace);
        a->SetColorMirror(clBtnFace);
        a->SetColorMirrorTo(clBtnFace);
        hot(RGBC(192, 192, 192), RGBC(192, 192, 192), RGBC(192, 192, 192), RGBC(192, 192, 192), RGBC(128, 128, 128));
        down(clHighlight, clHighlight, clHighlight, clHighlight, clHighlight);
        checked(RGBC(128, 128, 128), RGBC(128, 128, 128), RGBC(128, 128, 128), RGBC(128, 128, 128));
        a->SetBorderColorChecked(RGBC(128, 128, 128));
        break;
    case tsOffice2010Blue:
        normal(RGBC(239, 246, 253), RGBC(199, 218, 240), RGBC(199, 218, 240), RGBC(199, 218, 240),
               RGBC(159, 178, 199));
        setN();
        break;
    case tsOffice2010Silver:
        normal(RGBC(255, 255, 255), RGBC(224, 229, 237), RGBC(224, 229, 237), RGBC(224, 229, 237),
               RGBC(200, 205, 210));
        setN();
        break;
    case tsOffice2010Black:
        normal(RGBC(191, 191, 191), RGBC(145, 145, 145), RGBC(145, 145, 145), RGBC(145, 145, 145),
               RGBC(109, 109, 109));
        setN();
        break;
    }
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
    TBitmap bmp;
    bmp.SetSize(1, 1);
    TBitmap glyph;
    glyph.SetSize(1, 1);
    DoGlyph(&glyph);
    TFont font;
    font.Assign(GetFont());
    TGlowFace face;
    CollectFace(face, &glyph, &font, true, State);
    face.SizeOnly = true;
    TButtonLayout layout = FLayout;
    TDropDownPosition ddp = FDropDownPosition;
    if (FAutoSize) {
        layout = State == bsLarge ? FOldLayout : blGlyphLeft;
        ddp = State == bsLarge ? FOldDropDownPosition : dpRight;
        if (State < bsLarge) {
            face.ForcedSize = TSize{16, 16};
            if (face.Picture && glyph.GetWidth() <= 1) {
                glyph.SetSize(16, 16);
                glyph.GetCanvas()->GetBrush()->SetColor(clFuchsia);
                glyph.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
                TGPGraphics g(glyph.GetCanvas()->GetHandle());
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
    TSize sz = PaintGlowFace(this, bmp.GetCanvas(), TRect(0, 0, FWidth, FHeight), face);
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
    FParent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    FParent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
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

void TAdvCustomGlowButton::Paint() {
    if (FPainting) return;
    FPainting = true;
    TScopeExit painting([this] { FPainting = false; });

    TCanvas* canvas = GetCanvas();
    HDC dc = canvas->GetHandle();
    TGlowButtonAppearance* a = FAppearance;
    bool enabled = EffectivelyEnabled();

    // Painted by the parent's PaintTo, the parent's pixels lie under the
    // button already: the rounded corners keep them rather than have the
    // whole parent paint again for four pixels (a group's paint costs more
    // than the button's). Elsewhere the parent is asked. A transparent face
    // still asks for its whole background: a parent's gradient painted at a
    // moved origin need not round as it did in the parent's own paint.
    const bool parentBelow = FParent && ControlState.Contains(csParentPaintedBelow);
    TParentCorners corners;
    if (parentBelow) corners.Keep(dc, FWidth, FHeight);

    // 1. The parent's background under a transparent face.
    if (FTransparent && (a->GetTranspHover() || !FMouseInControl || FStaticButton)) PaintParentBackground(dc);

    // 2. State normalisation.
    if (enabled) {
        if (FState == absDisabled) FState = (FDownChecked && FGroupIndex != 0) ? absExclusive : absUp;
    } else {
        FState = absDisabled;
        FDragging = false;
    }
    if (FStyle == bsCheck && FDownChecked) FState = absDown;
    if (FKeepDown) {
        FState = absDown;
        FDown = true;
    }

    // 3. The look.
    TGlowFace face;
    TColor c, cto, cm, cmto, border;
    TGDIPGradient grad, gradm;
    bool stateColours = false;
    auto useDisabled = [&] {
        c = a->GetColorDisabled();
        cto = a->GetColorDisabledTo();
        cm = a->GetColorMirrorDisabled();
        cmto = a->GetColorMirrorDisabledTo();
        border = a->GetBorderColorDisabled();
        grad = a->GetGradientDisabled();
        gradm = a->GetGradientMirrorDisabled();
    };
    auto useHot = [&] {
        c = a->GetColorHot();
        cto = a->GetColorHotTo();
        cm = a->GetColorMirrorHot();
        cmto = a->GetColorMirrorHotTo();
        border = a->GetBorderColorHot();
        grad = a->GetGradientHot();
        gradm = a->GetGradientMirrorHot();
        stateColours = true;
    };
    const bool checkDown = FStyle == bsCheck && FState == absDown;
    if ((FState == absDisabled || !enabled) && FShowDisabled) {
        useDisabled();
    } else if (FState == absDown && FStyle != bsCheck) {
        c = a->GetColorDown();
        cto = a->GetColorDownTo();
        cm = a->GetColorMirrorDown();
        cmto = a->GetColorMirrorDownTo();
        border = a->GetBorderColorDown();
        grad = a->GetGradientDown();
        gradm = a->GetGradientMirrorDown();
        stateColours = true;
    } else if (FState == absExclusive || checkDown) {
        c = a->GetColorChecked();
        cto = a->GetColorCheckedTo();
        cm = a->GetColorMirrorChecked();
        cmto = a->GetColorMirrorCheckedTo();
        border = a->GetBorderColorChecked();
        grad = a->GetGradientChecked();
        gradm = a->GetGradientMirrorChecked();
        if (FTimer && (FMouseInControl || (FStyle == bsButton && (FGroupIndex <= 0 || FState == absDown)) ||
                       (FMouseEnter && checkDown))) {
            c = GlowBlendColor(a->GetColorChecked(), a->GetColorDown(), FStepPush);
            cto = GlowBlendColor(a->GetColorCheckedTo(), a->GetColorDownTo(), FStepPush);
            cm = GlowBlendColor(a->GetColorMirrorChecked(), a->GetColorMirrorDown(), FStepPush);
            cmto = GlowBlendColor(a->GetColorMirrorCheckedTo(), a->GetColorMirrorDownTo(), FStepPush);
        }
    } else if (FHot) {
        useHot();
    } else {
        c = a->GetColor();
        cto = a->GetColorTo();
        cm = a->GetColorMirror();
        cmto = a->GetColorMirrorTo();
        border = a->GetBorderColor();
        grad = a->GetGradient();
        gradm = a->GetGradientMirror();
    }
    // 4.
    if (cm == clNone) cm = c;

    // 5. Fades.
    if (FTimer) {
        if (!FDown && !FTransparent && FState != absExclusive && !checkDown) {
            c = GlowBlendColor(a->GetColorHot(), a->GetColor(), FStepHover);
            cto = GlowBlendColor(a->GetColorHotTo(), a->GetColorTo(), FStepHover);
            cm = GlowBlendColor(a->GetColorMirrorHot(), a->GetColorMirror(), FStepHover);
            cmto = GlowBlendColor(a->GetColorMirrorHotTo(), a->GetColorMirrorTo(), FStepHover);
            border = GlowBlendColor(a->GetBorderColorHot(), a->GetBorderColor(), FStepHover);
        } else if (checkDown) {
            if (FDown) {
                if (FMouseEnter) {
                    c = GlowBlendColor(a->GetColorChecked(), a->GetColorDown(), FStepPush);
                    cto = GlowBlendColor(a->GetColorCheckedTo(), a->GetColorDownTo(), FStepPush);
                    cm = GlowBlendColor(a->GetColorMirrorChecked(), a->GetColorMirrorDown(), FStepPush);
                    cmto = GlowBlendColor(a->GetColorMirrorCheckedTo(), a->GetColorMirrorDownTo(), FStepPush);
                } else {
                    c = GlowBlendColor(a->GetColorDown(), a->GetColorChecked(), FStepPush);
                    cto = GlowBlendColor(a->GetColorDownTo(), a->GetColorCheckedTo(), FStepPush);
                    cm = GlowBlendColor(a->GetColorMirrorDown(), a->GetColorMirrorChecked(), FStepPush);
                    cmto = GlowBlendColor(a->GetColorMirrorDownTo(), a->GetColorMirrorCheckedTo(), FStepPush);
                }
            }
        } else if (FDown && FState != absExclusive && !FKeepDown) {
            c = GlowBlendColor(a->GetColorDown(), a->GetColorHot(), FStepPush);
            cto = GlowBlendColor(a->GetColorDownTo(), a->GetColorHotTo(), FStepPush);
            cm = GlowBlendColor(a->GetColorMirrorDown(), a->GetColorMirrorHot(), FStepPush);
            cmto = GlowBlendColor(a->GetColorMirrorDownTo(), a->GetColorMirrorHotTo(), FStepPush);
            border = GlowBlendColor(a->GetBorderColorDown(), a->GetBorderColorHot(), FStepPush);
        }
    }

    // 6., 7., 13. and 14. The glyph sources, caption and glyph bitmap.
    TBitmap glyph;
    glyph.SetSize(1, 1);
    DoGlyph(&glyph);
    TFont font;
    font.Assign(GetFont());
    CollectFace(face, &glyph, &font, false, FButtonSizeState);

    // 8. Which part the pointer is over.
    int hotPart = 0;
    if ((FMouseInControl || FMouseDown) && FDropDownButton) hotPart = FInButton ? 1 : 2;

    // 9.
    if (FButtonPosition != bpStandalone && FMouseDown) border = a->GetBorderColor();
    // 10.
    if ((FState == absDisabled || !enabled) && FShowDisabled) useDisabled();
    // 11. Focus.
    bool hotByFocus = FHasFocus && (FFocusType == ftHot || FFocusType == ftHotBorder) && !FDown;
    if (hotByFocus) useHot();

    // 12. Font.
    if (FHot) font.SetColor(a->GetTextColorHot());
    if (FState == absDown) font.SetColor(a->GetTextColorDown());
    if (!GetParentFont() && a->GetSystemFont()) font.SetName(HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma");

    face.Color = c;
    face.ColorTo = cto;
    face.ColorMirror = cm;
    face.ColorMirrorTo = cmto;
    face.BorderColor = border;
    face.Gradient = grad;
    face.GradientMirror = gradm;
    face.StateColours = stateColours;
    face.Focus = IsFocusBorderShown();
    face.HotPart = hotPart;
    face.NoBackground =
        FStaticButton || (FTransparent && !FMouseEnter && !hotByFocus && FState != absDown);
    face.MouseEnter = FMouseEnter;

    // 16. Auto size.
    if (FDoAutoSize || (FFirstPaint && FAutoSize)) {
        TGlowFace measure = face;
        measure.SizeOnly = true;
        TSize sz = PaintGlowFace(this, canvas, GetClientRect(), measure);
        if (FAutoSize) {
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
    }
    FFirstPaint = false;

    // 17. The face.
    PaintGlowFace(this, canvas, GetClientRect(), face);

    // 18.
    DoPaintFinished();
    if (OnDrawButton)
        OnDrawButton(this, canvas, GetClientRect(),
                     FState == absDown ? gsDown : (FMouseEnter ? gsHot : gsNormal));

    // 19. The corners outside the rounded border show the parent.
    if (FParent && FRounded && (!FTransparent || FMouseEnter || FState == absDown || FHot) &&
        FButtonPosition != bpMiddle) {
        if (parentBelow && corners.Fits(FWidth, FHeight)) {
            corners.Restore(dc, FButtonPosition == bpStandalone || FButtonPosition == bpLeft,
                            FButtonPosition == bpStandalone || FButtonPosition == bpRight);
            return;
        }
        int W = FWidth, H = FHeight;
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        auto corner = [&](int x, int y) {
            HRGN p = CreateRectRgn(x, y, x + 1, y + 1);
            CombineRgn(rgn, rgn, p, RGN_OR);
            DeleteObject(p);
        };
        if (FButtonPosition == bpStandalone || FButtonPosition == bpLeft) {
            corner(0, 0);
            corner(0, H - 1);
        }
        if (FButtonPosition == bpStandalone || FButtonPosition == bpRight) {
            corner(W - 1, 0);
            corner(W - 1, H - 1);
        }
        int save = SaveDC(dc);
        // The region is in device units: move it to where the canvas's
        // origin lies (PaintTo may draw the button at an offset).
        POINT org{};
        GetWindowOrgEx(dc, &org);
        POINT vorg{};
        GetViewportOrgEx(dc, &vorg);
        OffsetRgn(rgn, vorg.x - org.x, vorg.y - org.y);
        ExtSelectClipRgn(dc, rgn, RGN_AND);
        MoveWindowOrg(dc, -FLeft, -FTop);
        FParent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        FParent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        RestoreDC(dc, save);
        DeleteObject(rgn);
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
    FTimer = new TTimer(this);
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
    if (FDragging) {
        TAdvButtonState s = FDownChecked ? absExclusive : absUp;
        if (X >= 0 && X < GetClientWidth() && Y >= 0 && Y < GetClientHeight()) {
            s = FDownChecked ? absExclusive : absDown;
            if (FStyle == bsCheck && FDownChecked) s = absDown;
        }
        if (s != FState) {
            FState = s;
            Invalidate();
        }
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
            FRepeatTimer = new TTimer(this);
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
        if (FStyle == bsCheck) SetDown(!FDownChecked);
        if (!FDownChecked) {
            FState = absDown;
            Invalidate();
        }
        if (FStyle == bsCheck) {
            FState = absDown;
            RepaintNow();
        }
        FDragging = true;
        return;
    }
    FMouseInControl = false;
    if (FOnDropDown) FOnDropDown(this);
    if (guard.Freed()) return;
    if (FDropDownMenu) {
        FDown = !FDropDownSplit;
        FDroppedDown = true;
        FMouseEnter = false;
        RepaintNow();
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
        RepaintNow();
    }
    Invalidate();
}

void TAdvCustomGlowButton::PopupAt() {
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
    if ((FDropDownButton || !IsMenuButton()) && FDragging) {
        FDragging = false;
        TWMMouse m(Message);
        // The bottom bound is exclusive like the others: a release on the
        // row below the last one is outside.
        bool inside = m.XPos() >= 0 && m.XPos() < GetClientWidth() && m.YPos() >= 0 && m.YPos() < GetClientHeight();
        auto* link = dynamic_cast<TAdvGlowButtonActionLink*>(GetActionLink());
        if (FGroupIndex != 0) {
            if (link && (link->IsCheckedLinked() || link->IsGroupIndexLinked())) {
                TCustomControl::WndProc(Message);
                return;
            }
            if (inside) {
                SetDown(!FDownChecked);
                if (FDownChecked) RepaintNow();
            } else {
                if (FDownChecked) FState = absExclusive;
                RepaintNow();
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
                RepaintNow();
            }
            if (inside && FState != absDown && FState != absExclusive) Invalidate();
        }
        TFreeGuard guard(this);  // OnMouseEnter or OnMouseLeave may free the button
        UpdateTracking();
        if (guard.Freed()) return;
    }
    if (FGotButtonClick) ControlState.Include(csClicked);
    FGotButtonClick = false;
    if (FStyle == bsCheck || FGroupIndex > 0) RepaintNow();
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
        RepaintNow();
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
        RepaintNow();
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
        FState = absDown;
        if (FOnDropDown) FOnDropDown(this);
        if (guard.Freed()) return;
        Invalidate();
        PopupAt();
        if (guard.Freed()) return;
        FState = absUp;
        RepaintNow();
    }
    Invalidate();
}

void TAdvCustomGlowButton::ShowShortCutHint() {
    // A button without a key tip shows no key-tip box.
    if (FShortCutHintText.empty()) return;
    if (!FShortCutHint) {
        FShortCutHint = new TShortCutHintWindow(this);
        FShortCutHint->SetVisible(false);
        FShortCutHint->FColor = clWhite;
        FShortCutHint->FColorTo = FAppearance->GetColor();
    }
    FShortCutHint->SetText(FShortCutHintText);
    TRect r = FShortCutHint->CalcHintRect(200, FShortCutHintText, nullptr);
    int w = std::max(r.Width() + 4, FShortCutHint->GetCanvas()->TextWidth(L"O") + 8);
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
        RepaintNow();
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
    return FGlowClient && a && a->GetHelpContext() == FGlowClient->GetHelpContext();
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

void TAdvGlowButtonActionLink::SetHelpKeyword(const String&) {}

void TAdvGlowButtonActionLink::SetHelpType(THelpType) {}

void TAdvGlowButtonActionLink::SetImageIndex(int32_t Value) {
    // The image index follows the action while the image index (not the
    // group index) is linked.
    if (!FGlowClient || !IsImageIndexLinked()) return;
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
