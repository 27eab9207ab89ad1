#include "AdvOfficeStatusBarStylers.h"

#include "Forms.h"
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


// One named style: the styler's border colour, the light and the dark panel
// appearance, and the hot and down colours both appearances share.
struct StyleTable {
    TOfficeStatusBarStyle Style;
    TColor BorderColor;
    PanelColours Light, Dark;
    SharedColours Shared;
};

constexpr SharedColours k2003Shared{0xD4FBFF, 0x63C4F7, 0x63C4F7, 0x63C4F7, 0x808080,
                                    0x8CE1FA, 0x1D9AEF, 0x1D9AEF, 0x1D9AEF, 0x9C430F};
constexpr SharedColours k2007Shared{0xFBFFFF, 0xC0F0FF, 0x6BD8FF, 0xA0E6FC, 0x99CEDB,
                                    0x77B4F7, 0x459AF9, 0x1982F8, 0x03AEFF, 0x45667B};
constexpr SharedColours k2010Shared{0xD9F9FD, 0x8AE3FD, 0x8AE3FD, 0xD9F9FD, 0x58CAF1,
                                    0x7BEEFF, 0x6CD0FF, 0x6CD0FF, 0x7BEEFF, 0x308AC2};

const StyleTable kStyles[] = {
    {psOffice2003Blue, 0xE4AE88,
     {0xE3B28D, 0xFADDC6, 0xE2A982, 0xE2A982, 0xE2A982, clBlack, clBlack, clBlack},
     {clNone, 0xD38355, 0x9C430F, 0x9C430F, 0x9C430F, clWhite, clWhite, clWhite}, k2003Shared},
    {psOffice2003Silver, 0x947C7C,
     {0xBFA7A8, 0xF7F3F3, 0xE6D8D8, 0xE6D8D8, 0xE6D8D8, clBlack, clBlack, clBlack},
     {clNone, 0xC9B9BA, 0x947C7C, 0x947C7C, 0x947C7C, clWhite, clWhite, clWhite}, k2003Shared},
    {psOffice2003Olive, 0x588060,
     {0x8CC0B1, 0xCFF0EA, 0x8CC0B1, 0x8CC0B1, 0x8CC0B1, clBlack, clBlack, clBlack},
     {clNone, 0x9FD4C5, 0x588060, 0x588060, 0x588060, clWhite, clWhite, clWhite}, k2003Shared},
    {psOffice2003Classic, 0x808080,
     {0x808080, clWhite, 0xC9D1D5, 0xC9D1D5, 0xC9D1D5, clBlack, clBlack, clBlack},
     {clNone, 0xC9D1D5, 0x8D9A9F, 0x8D9A9F, 0x8D9A9F, clBlack, clBlack, clBlack},
     {0xD2BDB6, 0xD2BDB6, clNone, clNone, 0x6F4B4B, 0xB59285, 0xB59285, clNone, clNone, 0x6F4B4B}},
    {psOffice2007Luna, 0xB07D56,
     {clNone, 0xF9E6D7, 0xF8DCC7, 0xF5D0B3, 0xF7E0CD, 0x612009, 0x000000, 0x000000},
     {clNone, 0xF8DCC5, 0xF5B687, 0xEAB690, 0xC29574, 0x612009, 0x612009, 0x612009}, k2007Shared},
    {psOffice2007Obsidian, 0x5C534C,
     {clNone, 0xF2F1F0, 0xE4E2DF, 0xD7D4CF, 0xDBD9D6, 0x433C37, 0x000000, 0x000000},
     {clNone, 0xD8D5D1, 0xBEB9B2, 0xA49D96, 0xB9B4AE, 0x433C37, 0x433C37, 0x433C37}, k2007Shared},
    {psWindowsXP, 0xC0C0C0,
     {clNone, clBtnFace, clBtnFace, clBtnFace, clBtnFace, clBlack, clBlack, clBlack},
     {clNone, 0xFFFFFF, clBtnFace, clBtnFace, clBtnFace, clBlack, clBlack, clBlack},
     {0xEFD3C6, 0xEFD3C6, clNone, clNone, 0x808080, 0xB59284, 0xB59284, clNone, clNone, clBlack}},
    {psWhidbey, 0x99A8AC,
     {clNone, 0xF5F9FA, 0xA8C0C0, clNone, clNone, clBlack, clBlack, clBlack},
     {clNone, 0xEBEEEF, 0x7E9898, clNone, clNone, clBlack, clBlack, clBlack},
     {0xDCFFFF, 0x5BC0F7, clNone, clNone, 0x6F4B4B, 0x087FE8, 0x7CDAF7, clNone, clNone, 0x6F4B4B}},
    {psOffice2007Silver, 0x74706F,
     {clNone, 0xFAFAF9, 0xEDEBE9, 0xE0DDDA, 0xE8E5E3, 0x5C534C, 0x000000, 0x000000},
     {clNone, 0xE7E5E3, 0xD3CFCB, 0xC6C1BD, 0xD8D4D1, 0x5C534C, 0x5C534C, 0x5C534C}, k2007Shared},
    {psWindowsVista, 0xCEA27D,
     {clNone, 0xFDF8F1, 0xFCEFD5, 0xFDF1DB, 0xFDF4E5, clBlack, clBlack, clBlack},
     {clNone, 0xFEF9F0, 0xFDF0D7, 0xFCE3C7, 0xFEF0DB, clBlack, clBlack, clBlack},
     {0xFFFDF9, 0xFFFAF0, 0xFEF3E4, 0xFDE5C7, 0xFCDBB5, 0xFEF9F0, 0xFDF0D7, 0xFDEBD2, 0xFDDABE, 0xCEA27D}},
    {psWindows7, 0xE7D6C6,
     {clNone, 0xFDFBFA, 0xFDF3EB, 0xFBEADC, 0xFCEEE1, clBlack, clBlack, clBlack},
     {clNone, 0xFCEBDC, 0xFCDBC1, 0xFCCFA6, 0xFDE0C4, clBlack, clBlack, clBlack},
     {0xFDFBFA, 0xFDF3EB, 0xFBEADC, 0xFCEEE1, 0xCEA27D, 0xFCEBDC, 0xFCDBC1, 0xFCCFA6, 0xFDE0C4, 0xCEA27D}},
    {psTerminal, clGray,
     {clNone, clBtnFace, clBtnFace, clNone, clNone, clBlack, clBlack, clWhite},
     {clNone, clSilver, clSilver, clNone, clNone, clBlack, clBlack, clWhite},
     {clSilver, clSilver, clNone, clNone, clGray, clGray, clGray, clNone, clNone, clGray}},
    {psOffice2010Blue, 0xA78F79,
     {clNone, 0xFDF6EF, 0xF0DAC7, clNone, clNone, 0x73391F, 0x73391F, 0x73391F},
     {clNone, 0xF6E8DC, 0xA78F79, clNone, clNone, 0x73391F, 0x73391F, 0x73391F}, k2010Shared},
    {psOffice2010Silver, 0xCCC5BF,
     {clNone, 0xFFFFFF, 0xEDE5E0, clNone, clNone, 0x5C534C, 0x5C534C, 0x5C534C},
     {clNone, 0xF4F1EE, 0xCCC5BF, clNone, clNone, 0x5C534C, 0x5C534C, 0x5C534C}, k2010Shared},
    {psOffice2010Black, 0x444444,
     {clNone, 0x6D6D6D, 0x474747, clNone, clNone, clWhite, clWhite, clWhite},
     {clNone, 0x4B4B4B, 0x2C2C2C, clNone, clNone, clWhite, clWhite, clWhite}, k2010Shared},
};

}  // namespace

namespace AdvOfficeStatusBarStylers {

TNotifierWindow::TNotifierWindow(TComponent* AOwner) : TThemeFollowerWindow(AOwner) { SetVisible(false); }

void TNotifierWindow::WndProc(TMessage& Message) {
    if (!FireThemeChange(this, Message, OnThemeChange, true)) return;
    TWinControl::WndProc(Message);
}

}  // namespace AdvOfficeStatusBarStylers

TAdvOfficeStatusBarOfficeStyler::TAdvOfficeStatusBarOfficeStyler(TComponent* AOwner)
    : TCustomAdvOfficeStatusBarStyler(AOwner) {
    FTheme.MakeWindow<TNotifierWindow>(AOwner, TNotifyEvent(this, &TAdvOfficeStatusBarOfficeStyler::ThemeChanged));
    // The field starts at the default style: leave it first so that the
    // default's colours are applied.
    SetStyle(psWindowsXP);
    SetStyle(psOffice2003Blue);
}

TAdvOfficeStatusBarOfficeStyler::~TAdvOfficeStatusBarOfficeStyler() = default;

void TAdvOfficeStatusBarOfficeStyler::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomAdvOfficeStatusBarStyler::Notification(AComponent, Operation);
    FTheme.Notification(AComponent, Operation);
}

void TAdvOfficeStatusBarOfficeStyler::Loaded() {
    TCustomAdvOfficeStatusBarStyler::Loaded();
    if (ComponentState().Contains(csDesigning)) return;
    AdaptToOfficeTheme();
    if (GetAutoThemeAdapt()) FTheme.Register(true);
}

void TAdvOfficeStatusBarOfficeStyler::SetAutoThemeAdapt(bool Value) {
    TCustomAdvOfficeStatusBarStyler::SetAutoThemeAdapt(Value);
}

void TAdvOfficeStatusBarOfficeStyler::AdaptToOfficeTheme() {
    if (!GetAutoThemeAdapt() || ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning)) return;
    TOfficeTheme theme = CurrentOfficeTheme();
    if (theme == FOldOfficeTheme) return;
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
    default: break;
    }
    FOldOfficeTheme = theme;
}

void TAdvOfficeStatusBarOfficeStyler::SetStyle(TOfficeStatusBarStyle Value) {
    if (Value == FOfficeStatusBarStyle) return;
    FOfficeStatusBarStyle = Value;
    for (const StyleTable& t : kStyles) {
        if (t.Style != Value) continue;
        SetBorderColor(t.BorderColor);
        Apply(GetPanelAppearanceLight(), t.Light, t.Shared);
        Apply(GetPanelAppearanceDark(), t.Dark, t.Shared);
        break;
    }
    Change(ckColors);
}

T_PUBLISHED(TAdvOfficeStatusBarOfficeStyler) {
    P.Unit(L"AdvOfficeStatusBarStylers");
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(psOffice2003Blue);
    P.Prop(L"AutoThemeAdapt", &C::GetAutoThemeAdapt, &C::SetAutoThemeAdapt).Default(false);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"PanelAppearanceLight", &C::GetPanelAppearanceLight, &C::SetPanelAppearanceLight);
    P.Prop(L"PanelAppearanceDark", &C::GetPanelAppearanceDark, &C::SetPanelAppearanceDark);
}
