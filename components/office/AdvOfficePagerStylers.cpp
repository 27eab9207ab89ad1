#include "AdvOfficePagerStylers.h"

#include "TypInfo.h"

using namespace AdvOfficePagerStylers;

TAdvOfficePagerOfficeStyler::TAdvOfficePagerOfficeStyler(TComponent* AOwner) : TCustomAdvOfficePagerStyler(AOwner) {
    SetStyle(psOffice2007Luna);
}

void TAdvOfficePagerOfficeStyler::Loaded() {
    TCustomAdvOfficePagerStyler::Loaded();
    if (GetAutoThemeAdapt()) ThemeChanged();
}

void TAdvOfficePagerOfficeStyler::SetAutoThemeAdapt(bool Value) {
    TCustomAdvOfficePagerStyler::SetAutoThemeAdapt(Value);
    if (Value && !ComponentState().Contains(csLoading)) ThemeChanged();
}

void TAdvOfficePagerOfficeStyler::ThemeChanged() {
    TOfficeTheme theme = DetectOfficeTheme();
    if (theme == FOldOfficeTheme) return;
    FOldOfficeTheme = theme;
    switch (theme) {
    case ot2007Blue: SetStyle(psOffice2007Luna); break;
    case ot2007Silver: SetStyle(psOffice2007Silver); break;
    case ot2007Black: SetStyle(psOffice2007Obsidian); break;
    case ot2010Blue: SetStyle(psOffice2010Blue); break;
    case ot2010Silver: SetStyle(psOffice2010Silver); break;
    case ot2010Black: SetStyle(psOffice2010Black); break;
    case ot2003Silver: SetStyle(psOffice2003Silver); break;
    case ot2003Olive: SetStyle(psOffice2003Olive); break;
    case ot2003Classic: SetStyle(psOffice2003Classic); break;
    default: SetStyle(psOffice2003Blue); break;
    }
}

void TAdvOfficePagerOfficeStyler::SetStyle(TOfficePagerStyle Value) {
    FOfficePagerStyle = Value;
    switch (Value) {
    case psCustom: return;
    case psOffice2003Blue:
    case psOffice2003Silver:
    case psOffice2003Olive:
    case psOffice2003Classic:
    case psWindowsXP:
    case psWhidbey:
        // The Office 2003 family shares the blue scheme until its own tables
        // are drawn up.
        ApplyOffice2003Blue();
        break;
    default:
        ApplyLuna();
        break;
    }
    Change(0);
}

void TAdvOfficePagerOfficeStyler::ApplyLuna() {
    AdvOfficePager::TTabAppearance* t = GetTabAppearance();
    t->GetBackGround()->SetColor(0xFFDBBF);
    t->GetBackGround()->SetColorTo(clNone);
    t->SetBorderColor(clNone);
    t->SetBorderColorDisabled(clNone);
    t->SetBorderColorHot(0xEABC99);
    t->SetBorderColorSelected(0xE3B28D);
    t->SetBorderColorSelectedHot(0x60CCF9);
    t->SetTextColor(0x8B4215);
    t->SetTextColorHot(0x8B4215);
    t->SetTextColorSelected(0x8B4215);
    t->SetTextColorDisabled(clGray);
    t->SetColorSelected(0xFEF6F0);
    t->SetColorSelectedTo(0xFAF1E9);
    t->SetColorMirrorSelected(0xFAF1E9);
    t->SetColorMirrorSelectedTo(0xF6EAE0);
    t->SetColorDisabled(clWhite);
    t->SetColorDisabledTo(clSilver);
    t->SetColorMirrorDisabled(clWhite);
    t->SetColorMirrorDisabledTo(clSilver);
    t->SetColorHot(0xDDE5E4);
    t->SetColorHotTo(0xFFDEC5);
    t->SetColorMirrorHot(0xD5DFDD);
    t->SetColorMirrorHotTo(0xA3D3E1);
    SetRoundEdges(true);
    AdvOfficePager::TVistaBackground* p = GetPageAppearance();
    p->SetBorderColor(0xE3B28D);
    p->SetColor(0xFAF1E9);
    p->SetColorTo(0xEDD8C7);
    p->SetColorMirror(0xEDD8C7);
    p->SetColorMirrorTo(0xFFF2E7);
    SetBlendFactor(50);
}

void TAdvOfficePagerOfficeStyler::ApplyOffice2003Blue() {
    AdvOfficePager::TTabAppearance* t = GetTabAppearance();
    t->GetBackGround()->SetColor(0xE4AE88);
    t->GetBackGround()->SetColorTo(0xFADAC4);
    t->SetBorderColor(clNone);
    t->SetBorderColorDisabled(clNone);
    t->SetBorderColorHot(clHighlight);
    t->SetBorderColorSelected(clBlack);
    t->SetBorderColorSelectedHot(0x60CCF9);
    t->SetTextColor(clBlack);
    t->SetTextColorHot(clBlack);
    t->SetTextColorSelected(clBlack);
    t->SetTextColorDisabled(clGray);
    t->SetColorSelected(0xFCDCC4);
    t->SetColorSelectedTo(0xFAF1E9);
    t->SetColorMirrorSelected(0xFAF1E9);
    t->SetColorMirrorSelectedTo(0xFAF1E9);
    t->SetColorDisabled(clWhite);
    t->SetColorDisabledTo(clSilver);
    t->SetColorMirrorDisabled(clWhite);
    t->SetColorMirrorDisabledTo(clSilver);
    t->SetColorHot(0xCCF4FF);
    t->SetColorHotTo(0xCCF4FF);
    t->SetColorMirrorHot(0xCCF4FF);
    t->SetColorMirrorHotTo(0x91D0FF);
    SetRoundEdges(true);
    AdvOfficePager::TVistaBackground* p = GetPageAppearance();
    p->SetBorderColor(0x962D00);
    p->SetColor(0xFADAC4);
    p->SetColorTo(0xFADAC4);
    p->SetColorMirror(0xFADAC4);
    p->SetColorMirrorTo(0xFADAC4);
    SetBlendFactor(50);
}

T_PUBLISHED(TAdvOfficePagerOfficeStyler) {
    P.Unit(L"AdvOfficePagerStylers");
    P.Prop(L"AutoThemeAdapt", &C::GetAutoThemeAdapt, &C::SetAutoThemeAdapt).Default(false);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(psOffice2007Luna);
    P.Prop(L"TabAppearance", &C::GetTabAppearance, &C::SetTabAppearance);
    P.Prop(L"PageAppearance", &C::GetPageAppearance, &C::SetPageAppearance);
    P.Prop(L"RoundEdges", &C::GetRoundEdges, &C::SetRoundEdges).Default(true);
    P.Prop(L"Show3D", &C::GetShow3D, &C::SetShow3D).Default(true);
    P.Prop(L"ShowShadow", &C::GetShowShadow, &C::SetShowShadow).Default(true);
    P.Prop(L"BlendFactor", &C::GetBlendFactor, &C::SetBlendFactor).Default(50);
}
