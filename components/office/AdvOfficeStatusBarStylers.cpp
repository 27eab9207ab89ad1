#include "AdvOfficeStatusBarStylers.h"

#include "TypInfo.h"

using namespace AdvOfficeStatusBarStylers;

namespace {

struct PanelColours {
    TColor Border, Color, ColorTo, Mirror, MirrorTo, Text, TextHot, TextDown;
};
struct SharedColours {
    TColor Hot, HotTo, MirrorHot, MirrorHotTo, BorderHot, Down, DownTo, MirrorDown, MirrorDownTo, BorderDown;
};

void Apply(AdvOfficeStatusBar::TVistaBackground* a, const PanelColours& p, const SharedColours& s) {
    a->SetBorderColor(p.Border);
    a->SetColor(p.Color);
    a->SetColorTo(p.ColorTo);
    a->SetColorMirror(p.Mirror);
    a->SetColorMirrorTo(p.MirrorTo);
    a->SetTextColor(p.Text);
    a->SetTextColorHot(p.TextHot);
    a->SetTextColorDown(p.TextDown);
    a->SetColorHot(s.Hot);
    a->SetColorHotTo(s.HotTo);
    a->SetColorMirrorHot(s.MirrorHot);
    a->SetColorMirrorHotTo(s.MirrorHotTo);
    a->SetBorderColorHot(s.BorderHot);
    a->SetColorDown(s.Down);
    a->SetColorDownTo(s.DownTo);
    a->SetColorMirrorDown(s.MirrorDown);
    a->SetColorMirrorDownTo(s.MirrorDownTo);
    a->SetBorderColorDown(s.BorderDown);
}

}  // namespace

TAdvOfficeStatusBarOfficeStyler::TAdvOfficeStatusBarOfficeStyler(TComponent* AOwner)
    : TCustomAdvOfficeStatusBarStyler(AOwner) {}

void TAdvOfficeStatusBarOfficeStyler::Loaded() {
    TCustomAdvOfficeStatusBarStyler::Loaded();
    AdaptToOfficeTheme();
}

void TAdvOfficeStatusBarOfficeStyler::SetAutoThemeAdapt(bool Value) {
    TCustomAdvOfficeStatusBarStyler::SetAutoThemeAdapt(Value);
}

void TAdvOfficeStatusBarOfficeStyler::AdaptToOfficeTheme() {
    if (!GetAutoThemeAdapt() || ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning)) return;
    TOfficeTheme theme = DetectOfficeTheme();
    if (theme == FOldOfficeTheme) return;
    FOldOfficeTheme = theme;
    FOfficeStatusBarStyle = psCustom;
    switch (theme) {
    case ot2003Blue: SetStyle(psOffice2003Blue); break;
    case ot2003Silver: SetStyle(psOffice2003Silver); break;
    case ot2003Olive: SetStyle(psOffice2003Olive); break;
    case ot2003Classic: SetStyle(psOffice2003Classic); break;
    case ot2007Blue: SetStyle(psOffice2007Luna); break;
    case ot2007Silver: SetStyle(psOffice2007Silver); break;
    case ot2007Black: SetStyle(psOffice2007Obsidian); break;
    case ot2010Blue: SetStyle(psOffice2010Blue); break;
    case ot2010Silver: SetStyle(psOffice2010Silver); break;
    case ot2010Black: SetStyle(psOffice2010Black); break;
    default: SetStyle(psOffice2003Blue); break;
    }
}

void TAdvOfficeStatusBarOfficeStyler::SetStyle(TOfficeStatusBarStyle Value) {
    if (Value == FOfficeStatusBarStyle) return;
    FOfficeStatusBarStyle = Value;
    switch (Value) {
    case psOffice2007Luna:
    case psOffice2007Obsidian:
    case psOffice2007Silver:
    case psWindowsVista:
    case psWindows7: {
        SharedColours s{0xFBFFFF, 0xC0F0FF, 0x6BD8FF, 0xA0E6FC, 0x99CEDB, 0x77B4F7, 0x459AF9, 0x1982F8, 0x03AEFF, 0x45667B};
        SetBorderColor(0xB07D56);
        Apply(GetPanelAppearanceLight(), {clNone, 0xF9E6D7, 0xF8DCC7, 0xF5D0B3, 0xF7E0CD, 0x612009, 0x000000, 0x000000}, s);
        Apply(GetPanelAppearanceDark(), {clNone, 0xF8DCC5, 0xF5B687, 0xEAB690, 0xC29574, 0x612009, 0x612009, 0x612009}, s);
        break;
    }
    case psOffice2010Blue:
    case psOffice2010Silver:
    case psOffice2010Black: {
        SharedColours s{0xD9F9FD, 0x8AE3FD, 0x8AE3FD, 0xD9F9FD, 0x58CAF1, 0x7BEEFF, 0x6CD0FF, 0x6CD0FF, 0x7BEEFF, 0x308AC2};
        SetBorderColor(0xA78F79);
        Apply(GetPanelAppearanceLight(), {clNone, 0xFDF6EF, 0xF0DAC7, clNone, clNone, 0x73391F, 0x73391F, 0x73391F}, s);
        Apply(GetPanelAppearanceDark(), {clNone, 0xF6E8DC, 0xA78F79, clNone, clNone, 0x73391F, 0x73391F, 0x73391F}, s);
        break;
    }
    case psWindowsXP: {
        SharedColours s{0xEFD3C6, 0xEFD3C6, clNone, clNone, 0x808080, 0xB59284, 0xB59284, clNone, clNone, clBlack};
        SetBorderColor(0xC0C0C0);
        Apply(GetPanelAppearanceLight(), {clNone, clBtnFace, clBtnFace, clBtnFace, clBtnFace, clBlack, clBlack, clBlack}, s);
        Apply(GetPanelAppearanceDark(), {clNone, 0xFFFFFF, clBtnFace, clBtnFace, clBtnFace, clBlack, clBlack, clBlack}, s);
        break;
    }
    case psCustom:
        break;
    default: {
        // The Office 2003 family.
        SharedColours s{0xD4FBFF, 0x63C4F7, 0x63C4F7, 0x63C4F7, 0x808080, 0x8CE1FA, 0x1D9AEF, 0x1D9AEF, 0x1D9AEF, 0x9C430F};
        SetBorderColor(0xE4AE88);
        Apply(GetPanelAppearanceLight(), {0xE3B28D, 0xFADDC6, 0xE2A982, 0xE2A982, 0xE2A982, clBlack, clBlack, clBlack}, s);
        Apply(GetPanelAppearanceDark(), {clNone, 0xD38355, 0x9C430F, 0x9C430F, 0x9C430F, clWhite, clWhite, clWhite}, s);
        break;
    }
    }
    Change();
}

T_PUBLISHED(TAdvOfficeStatusBarOfficeStyler) {
    P.Unit(L"AdvOfficeStatusBarStylers");
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(psOffice2003Blue);
    P.Prop(L"AutoThemeAdapt", &C::GetAutoThemeAdapt, &C::SetAutoThemeAdapt).Default(false);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"PanelAppearanceLight", &C::GetPanelAppearanceLight, &C::SetPanelAppearanceLight);
    P.Prop(L"PanelAppearanceDark", &C::GetPanelAppearanceDark, &C::SetPanelAppearanceDark);
}
