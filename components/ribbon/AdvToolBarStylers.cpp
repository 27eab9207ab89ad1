#include "AdvToolBarStylers.h"

#include "TypInfo.h"

TAdvToolBarOfficeStyler::TAdvToolBarOfficeStyler(TComponent* AOwner) : TCustomAdvToolBarStyler(AOwner) {}

TToolBarStyle TAdvToolBarOfficeStyler::StyleOfOfficeTheme(TOfficeTheme Theme) {
    switch (Theme) {
    case ot2003Blue: return bsOffice2003Blue;
    case ot2003Silver: return bsOffice2003Silver;
    case ot2003Olive: return bsOffice2003Olive;
    case ot2003Classic: return bsOffice2003Classic;
    case ot2007Blue: return bsOffice2007Luna;
    case ot2007Silver: return bsOffice2007Silver;
    case ot2007Black: return bsOffice2007Obsidian;
    case ot2010Blue: return bsOffice2010Blue;
    case ot2010Silver: return bsOffice2010Silver;
    case ot2010Black: return bsOffice2010Black;
    default: return bsOffice2003Blue;
    }
}

void TAdvToolBarOfficeStyler::SetComponentStyle(TKelmStyle AStyle) {
    static const TToolBarStyle map[] = {bsOffice2003Blue, bsOffice2003Silver, bsOffice2003Olive, bsOffice2003Classic,
                                        bsOffice2007Luna, bsOffice2007Obsidian, bsWindowsXP, bsWhidbeyStyle, bsCustom,
                                        bsOffice2007Silver, bsWindowsVista, bsWindows7, bsTerminal, bsOffice2010Blue,
                                        bsOffice2010Silver, bsOffice2010Black};
    if (AStyle == tsCustom || AStyle < tsOffice2003Blue || AStyle > tsOffice2010Black) return;
    SetStyle(map[AStyle]);
}

void TAdvToolBarOfficeStyler::Loaded() {
    TCustomAdvToolBarStyler::Loaded();
    if (GetAutoThemeAdapt()) ThemeChanged();
}

void TAdvToolBarOfficeStyler::SetAutoThemeAdapt(bool Value) {
    TCustomAdvToolBarStyler::SetAutoThemeAdapt(Value);
    if (Value && !ComponentState().Contains(csLoading)) ThemeChanged();
}

void TAdvToolBarOfficeStyler::ThemeChanged() {
    TOfficeTheme theme = DetectOfficeTheme();
    if (theme == FOldOfficeTheme) return;
    FOldOfficeTheme = theme;
    SetStyle(StyleOfOfficeTheme(theme));
}

void TAdvToolBarOfficeStyler::SetStyle(TToolBarStyle Value) {
    FToolBarStyle = Value;
    switch (Value) {
    case bsCustom:
        FKelmStyle = tsCustom;
        return;
    case bsOffice2003Blue:
    case bsOffice2003Silver:
    case bsOffice2003Olive:
    case bsOffice2003Classic:
    case bsWindowsXP:
    case bsWhidbeyStyle:
    case bsOfficeXP:
        // The Office 2003 family shares the blue scheme until the other
        // tables are drawn up.
        ApplyOffice2003Blue();
        FKelmStyle = tsOffice2003Blue;
        break;
    default:
        ApplyLuna();
        FKelmStyle = tsOffice2007Luna;
        break;
    }
    Change(ATB_CHANGE_ALL);
}

namespace {

// The glow look of the Office 2007 and 2003 families.
void ApplyOfficeGlow(TGlowButtonAppearance* g) {
    g->SetColor(0x00EEDBC8);
    g->SetColorTo(0x00F6DDC9);
    g->SetColorMirror(0x00EDD4C0);
    g->SetColorMirrorTo(0x00F7E1D0);
    g->SetBorderColor(0x00E0B99B);
    g->SetColorHot(0x00EBFDFF);
    g->SetColorHotTo(0x00ACECFF);
    g->SetColorMirrorHot(0x0059DAFF);
    g->SetColorMirrorHotTo(0x00A4E9FF);
    g->SetBorderColorHot(0x0099CEDB);
    g->SetColorDown(0x0076AFF1);
    g->SetColorDownTo(0x004190F3);
    g->SetColorMirrorDown(0x000E72F1);
    g->SetColorMirrorDownTo(0x004C9FFD);
    g->SetBorderColorDown(0x0045667B);
    g->SetColorChecked(0x00B5DBFB);
    g->SetColorCheckedTo(0x0078C7FE);
    g->SetColorMirrorChecked(0x009FEBFD);
    g->SetColorMirrorCheckedTo(0x0056B4FE);
}

}  // namespace

void TAdvToolBarOfficeStyler::ApplyLuna() {
    ApplyOfficeGlow(GetGlowButtonAppearance());
    GetGlowButtonAppearance()->SetBorderColorChecked(0x0045667B);
    ApplyOfficeGlow(GetCompactGlowButtonAppearance());
    SetBorderColor(0x00D7C8B7);
    SetBorderColorHot(0x00E0C7AD);
    SetSysButtonColor(0x00B99A82);
    SetDragGripStyle(dsNone);
    SetFormBorderColor(0x00E3B28D);
    TVistaGradientBackground* c = GetColor();
    c->SetColor(0x00F3E5DA);
    c->SetColorTo(0x00F0DED0);
    c->SetColorMirror(0x00EDD9C8);
    c->SetColorMirrorTo(0x00FBEDDC);
    c->SetDirection(gdVertical);
    TVistaGradientBackground* h = GetColorHot();
    h->SetColor(0x00FDEFE5);
    h->SetColorTo(0x00FCF0E7);
    h->SetColorMirror(0x00FBE9DB);
    h->SetColorMirrorTo(0x00FBEDDC);
    GetDockColor()->SetColor(0x00EDD8C7);
    GetDockColor()->SetColorTo(0x00FAF1E9);
    GetDockColor()->SetDirection(gdHorizontal);
    GetDockColor()->SetSteps(128);
    AdvToolBar::TButtonAppearance* b = GetButtonAppearance();
    b->SetColor(0x00CFF0EA);
    b->SetColorTo(0x008CC0B1);
    b->SetColorHot(0x00CCF4FF);
    b->SetColorHotTo(0x0091D0FF);
    b->SetColorDown(0x004E91FE);
    b->SetColorDownTo(0x0091D3FF);
    b->SetColorChecked(0x008CD5FF);
    b->SetColorCheckedTo(0x0058AFFF);
    b->SetCaptionTextColor(clBlack);
    b->SetCaptionTextColorHot(clBlack);
    TCaptionAppearance* ca = GetCaptionAppearance();
    ca->SetCaptionColor(0x00F2DAC2);
    ca->SetCaptionColorTo(0x00F0D9C1);
    ca->SetCaptionColorHot(0x00FFE0C8);
    ca->SetCaptionColorHotTo(0x00FFEDD6);
    ca->SetCaptionTextColor(0x00AA6A3E);
    ca->SetCaptionTextColorHot(0x00AA6A3E);
    TTabAppearance* t = GetTabAppearance();
    t->SetBorderColor(clNone);
    t->SetColorHot(0x00DDE5E4);
    t->SetColorHotTo(0x00FFDEC5);
    t->SetBorderColorHot(0x00EABC99);
    t->SetColorSelected(0x00FEF6F0);
    t->SetColorSelectedTo(0x00FAF1E9);
    t->SetBorderColorSelected(0x00E3B28D);
    t->SetBorderColorSelectedHot(0x0060CCF9);
    t->SetColorDisabled(clWhite);
    t->SetColorDisabledTo(clSilver);
    t->SetBorderColorDisabled(clNone);
    t->SetTextColor(0x008B4215);
    t->SetTextColorHot(0x008B4215);
    t->SetTextColorSelected(0x008B4215);
    t->SetTextColorDisabled(clGray);
    t->GetBackGround()->SetColor(0x00FFDBBF);
    t->GetBackGround()->SetColorTo(clNone);
    TVistaPageBackground* pa = GetPageAppearance();
    pa->SetColor(0x00F3E5DA);
    pa->SetColorTo(0x00F0DED0);
    pa->SetColorMirror(0x00EDD9C8);
    pa->SetColorMirrorTo(0x00FFF4E3);
    pa->SetBorderColor(0x00E3B28D);
    TVistaTextBackground* pc = GetPagerCaption();
    pc->SetColor(0x00ECE7E2);
    pc->SetColorTo(0x00EDE5DE);
    pc->SetColorMirror(0x00ECE1D8);
    pc->SetColorMirrorTo(0x00EFEBDF);
    pc->SetBorderColor(0x00F0CAAE);
    pc->SetTextColor(0x00AA6A3E);
    pc->SetTextColorExtended(0x00797069);
    TQATAppearance* q = GetQATAppearance();
    q->SetColor(0x00F4E7DE);
    q->SetColorTo(0x00EED8C9);
    q->SetBorderColor(0x00D5B39A);
    q->SetFullSizeColor(0x00EDCDB2);
    q->SetFullSizeColorTo(0x00EAC5AA);
    q->SetFullSizeBorderColor(0x00CDA17E);
}

void TAdvToolBarOfficeStyler::ApplyOffice2003Blue() {
    ApplyOfficeGlow(GetGlowButtonAppearance());
    ApplyOfficeGlow(GetCompactGlowButtonAppearance());
    SetBorderColor(0x00E0C7AD);
    SetBorderColorHot(0x00E0C7AD);
    SetSysButtonColor(clBlack);
    SetDragGripStyle(dsDots);
    SetFormBorderColor(0x00913500);
    TVistaGradientBackground* c = GetColor();
    c->SetColor(0x00FDEADA);
    c->SetColorTo(0x00E4AE88);
    c->SetColorMirror(clNone);
    c->SetColorMirrorTo(clNone);
    c->SetDirection(gdVertical);
    TVistaGradientBackground* h = GetColorHot();
    h->SetColor(0x00FFF1E6);
    h->SetColorTo(0x00FAEADE);
    h->SetColorMirror(clNone);
    h->SetColorMirrorTo(clNone);
    AdvToolBar::TButtonAppearance* b = GetButtonAppearance();
    b->SetColor(0x00FDEADA);
    b->SetColorTo(0x00E4AE88);
    b->SetColorHot(0x00CCF4FF);
    b->SetColorHotTo(0x0091D0FF);
    b->SetColorDown(0x004E91FE);
    b->SetColorDownTo(0x0091D3FF);
    b->SetColorChecked(0x008CD5FF);
    b->SetColorCheckedTo(0x0058AFFF);
    b->SetBorderHotColor(clNavy);
    b->SetBorderDownColor(clNavy);
    b->SetBorderCheckedColor(clNavy);
    TCaptionAppearance* ca = GetCaptionAppearance();
    ca->SetCaptionColor(clHighlight);
    ca->SetCaptionColorTo(clHighlight);
    ca->SetCaptionColorHot(0x00CCF4FF);
    ca->SetCaptionColorHotTo(0x0091D0FF);
    ca->SetCaptionTextColor(clWhite);
    ca->SetCaptionTextColorHot(clBlack);
    TTabAppearance* t = GetTabAppearance();
    t->SetBorderColor(clNone);
    t->SetColorHot(0x00CCF4FF);
    t->SetColorHotTo(0x00CCF4FF);
    t->SetBorderColorHot(clHighlight);
    t->SetColorSelected(0x00FCDCC4);
    t->SetColorSelectedTo(0x00FAF1E9);
    t->SetBorderColorSelected(clBlack);
    t->SetBorderColorSelectedHot(0x0060CCF9);
    t->SetColorDisabled(clWhite);
    t->SetColorDisabledTo(clSilver);
    t->SetBorderColorDisabled(clNone);
    t->SetTextColor(clBlack);
    t->SetTextColorHot(clBlack);
    t->SetTextColorSelected(clBlack);
    t->SetTextColorDisabled(clGray);
    t->GetBackGround()->SetColor(0x00E4AE88);
    t->GetBackGround()->SetColorTo(0x00FADAC4);
    TVistaPageBackground* pa = GetPageAppearance();
    pa->SetColor(0x00FADAC4);
    pa->SetColorTo(0x00FADAC4);
    pa->SetColorMirror(clNone);
    pa->SetColorMirrorTo(clNone);
    pa->SetBorderColor(0x00E3B28D);
    TVistaTextBackground* pc = GetPagerCaption();
    pc->SetColor(0x00E4AE88);
    pc->SetColorTo(0x00E4AE88);
    pc->SetColorMirror(clNone);
    pc->SetColorMirrorTo(clNone);
    pc->SetBorderColor(0x00F0CAAE);
    pc->SetTextColor(clGray);
    pc->SetTextColorExtended(clBlue);
    TQATAppearance* q = GetQATAppearance();
    q->SetColor(0x00FDEADA);
    q->SetColorTo(0x00E4AE88);
    q->SetBorderColor(0x00913500);
    q->SetFullSizeColor(0x00E4AE88);
    q->SetFullSizeColorTo(0x00E4AE88);
    q->SetFullSizeBorderColor(0x00E4AE88);
}

T_PUBLISHED(TAdvToolBarOfficeStyler) {
    P.Unit(L"AdvToolBarStylers");
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle);
    P.Prop(L"AutoThemeAdapt").Default(false);
}
