// The menu's appearance classes and its styler base.
#include "AdvPreviewMenu.h"

#include "TypInfo.h"


namespace {
String SystemFontName() { return HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma"; }
}  // namespace

namespace AdvPreviewMenu {

void TVistaBackground::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TVistaBackground*>(Source)) {
        AssignTwoPart(s);
        FCaptionBackground = s->FCaptionBackground;
        return;
    }
    TPersistent::Assign(Source);
}

}  // namespace AdvPreviewMenu

TSelectionAppearance::TSelectionAppearance()
    : FFont(Create<TFont>()), FSubItemFont(Create<TFont>()), FSubItemTitleFont(Create<TFont>()),
      FSubMenuCaptionFont(Create<TFont>()) {
    for (TFont* f : {FFont, FSubItemFont, FSubItemTitleFont, FSubMenuCaptionFont}) f->SetName(SystemFontName());
}

TSelectionAppearance::~TSelectionAppearance() {
    FreeAndNil(FFont);
    FreeAndNil(FSubItemFont);
    FreeAndNil(FSubItemTitleFont);
    FreeAndNil(FSubMenuCaptionFont);
}

void TSelectionAppearance::SetSystemFont(bool Value) {
    if (FSystemFont == Value) return;
    FSystemFont = Value;
    if (Value)
        for (TFont* f : {FFont, FSubItemTitleFont, FSubItemFont, FSubMenuCaptionFont}) f->SetName(SystemFontName());
}

void TSelectionAppearance::Assign(TPersistent* Source) {
    TGlowButtonAppearance::Assign(Source);
    if (auto* s = dynamic_cast<TSelectionAppearance*>(Source)) {
        SetTextColor(s->FTextColor);
        SetTextColorHot(s->FTextColorHot);
        SetTextColorDown(s->FTextColorDown);
        SetTextColorChecked(s->FTextColorChecked);
        SetTextColorDisabled(s->FTextColorDisabled);
        SetRounded(s->FRounded);
        FFont->Assign(s->FFont);
        FSubItemFont->Assign(s->FSubItemFont);
        FSubItemTitleFont->Assign(s->FSubItemTitleFont);
        FSubMenuCaptionFont->Assign(s->FSubMenuCaptionFont);
    }
}

TAdvCustomPreviewMenuStyler::TAdvCustomPreviewMenuStyler(TComponent* AOwner)
    : TComponent(AOwner),
      FButtonAppearance(Create<TGlowButtonAppearance>()),
      FMenuItemAppearance(Create<TSelectionAppearance>()),
      FFrameAppearance(Create<AdvPreviewMenu::TVistaBackground>()) {
    // The items' normal state draws no background of its own.
    FMenuItemAppearance->SetColor(clNone);
    FMenuItemAppearance->SetColorTo(clNone);
    FMenuItemAppearance->SetBorderColor(clNone);
    FMenuItemAppearance->SetColorMirror(clNone);
    FMenuItemAppearance->SetColorMirrorTo(clNone);
}

TAdvCustomPreviewMenuStyler::~TAdvCustomPreviewMenuStyler() {
    FreeAndNil(FButtonAppearance);
    FreeAndNil(FMenuItemAppearance);
    FreeAndNil(FFrameAppearance);
}

void TAdvCustomPreviewMenuStyler::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TAdvCustomPreviewMenuStyler*>(Source)) {
        FButtonAppearance->Assign(s->FButtonAppearance);
        FMenuItemAppearance->Assign(s->FMenuItemAppearance);
        FFrameAppearance->Assign(s->FFrameAppearance);
        FRightFrameColor = s->FRightFrameColor;
        FLeftFrameColor = s->FLeftFrameColor;
        FRightFrameBorderColor = s->FRightFrameBorderColor;
        return;
    }
    TComponent::Assign(Source);
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(AdvPreviewMenu::TVistaBackground) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"CaptionBackground", &C::GetCaptionBackground, &C::SetCaptionBackground).Type(TypeInfoTColor());
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"Gradient", &C::GetGradient, &C::SetGradient);
    P.Prop(L"GradientMirror", &C::GetGradientMirror, &C::SetGradientMirror);
    P.Prop(L"Steps", &C::GetSteps, &C::SetSteps).Default(64);
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(TSelectionAppearance) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"SystemFont", &C::GetSystemFont, &C::SetSystemFont).Default(true);
    P.Prop(L"TextColorHot", &C::GetTextColorHot, &C::SetTextColorHot).Type(TypeInfoTColor());
    P.Prop(L"TextColorDown", &C::GetTextColorDown, &C::SetTextColorDown).Type(TypeInfoTColor());
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"SubMenuCaptionFont", &C::GetSubMenuCaptionFont, &C::SetSubMenuCaptionFont);
    P.Prop(L"SubItemTitleFont", &C::GetSubItemTitleFont, &C::SetSubItemTitleFont);
    P.Prop(L"SubItemFont", &C::GetSubItemFont, &C::SetSubItemFont);
    P.Prop(L"TextColor", &C::GetTextColor, &C::SetTextColor).Type(TypeInfoTColor());
    P.Prop(L"TextColorChecked", &C::GetTextColorChecked, &C::SetTextColorChecked).Type(TypeInfoTColor());
    P.Prop(L"TextColorDisabled", &C::GetTextColorDisabled, &C::SetTextColorDisabled).Type(TypeInfoTColor());
    P.Prop(L"Rounded", &C::GetRounded, &C::SetRounded);
}

T_PUBLISHED(TAdvCustomPreviewMenuStyler) { P.Unit(L"AdvPreviewMenu"); }
