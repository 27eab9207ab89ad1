#include "AdvPreviewMenuStylers.h"

#include "TypInfo.h"

using namespace AdvPreviewMenuStylers;

TAdvPreviewMenuOfficeStyler::TAdvPreviewMenuOfficeStyler(TComponent* AOwner) : TAdvCustomPreviewMenuStyler(AOwner) {}

void TAdvPreviewMenuOfficeStyler::SetStyle(TPreviewMenuStyle Value) {
    FStyle = Value;
    TSelectionAppearance* item = GetMenuItemAppearance();
    AdvPreviewMenu::TVistaBackground* frame = GetFrameAppearance();
    switch (Value) {
    case psCustom:
        return;
    case psOffice2003Blue:
    case psOffice2003Silver:
    case psOffice2003Olive:
    case psWhidbeyStyle:
        frame->SetColor(0xFCE1CB);
        frame->SetColorTo(0xE0A57D);
        frame->SetColorMirror(0xE0A57D);
        frame->SetColorMirrorTo(0xCB8C5C);
        frame->SetBorderColor(0x962D00);
        frame->SetCaptionBackground(0xF5D0B3);
        SetLeftFrameColor(clWhite);
        SetRightFrameColor(0xFCEEE5);
        SetRightFrameBorderColor(0xE0A57D);
        item->SetColorHot(0xC2EEFF);
        item->SetColorHotTo(0x64DAFF);
        item->SetBorderColorHot(0x99CEDB);
        item->SetColorDown(0x76AFF1);
        item->SetColorDownTo(0x4190F3);
        item->SetTextColor(clBlack);
        item->SetTextColorHot(clBlack);
        item->SetTextColorDown(clBlack);
        item->GetSubItemTitleFont()->SetStyle(TFontStyles{fsBold});
        break;
    default:
        frame->SetColor(0xF5E7DB);
        frame->SetColorTo(0xE9D3C1);
        frame->SetColorMirror(0xDEC1A9);
        frame->SetColorMirrorTo(0xE4CDBA);
        frame->SetBorderColor(0xB07D56);
        frame->SetCaptionBackground(0xEEE7DD);
        SetLeftFrameColor(clWhite);
        SetRightFrameColor(0xFAF1E9);
        SetRightFrameBorderColor(0xE3B28D);
        item->SetColorHot(0xDDFFFF);
        item->SetColorHotTo(0x6BD8FF);
        item->SetBorderColorHot(0x99CEDB);
        item->SetColorDown(0x76AFF1);
        item->SetColorDownTo(0x4190F3);
        item->SetTextColor(clBlack);
        item->SetTextColorHot(clBlack);
        item->SetTextColorDown(clBlack);
        break;
    }
}

void TAdvPreviewMenuOfficeStyler::SetComponentStyle(TKelmStyle AStyle) {
    static const TPreviewMenuStyle map[] = {psOffice2003Blue, psOffice2003Silver, psOffice2003Olive, psOffice2003Classic,
                                            psOffice2007Luna, psOffice2007Obsidian, psWindowsXP, psWhidbeyStyle, psCustom,
                                            psOffice2007Silver, psWindowsVista, psWindows7, psTerminal, psOffice2010Blue,
                                            psOffice2010Silver, psOffice2010Black};
    if (AStyle == tsCustom || AStyle < tsOffice2003Blue || AStyle > tsOffice2010Black) return;
    SetStyle(map[AStyle]);
}

void TAdvPreviewMenuOfficeStyler::ChangeStyle(bool AWin7, int32_t AStyle) {
    // The Windows 7 ribbon look, else the style of the ribbon's family.
    if (AWin7)
        SetStyle(psWindows7);
    else if (AStyle >= tsOffice2003Blue && AStyle <= tsOffice2010Black)
        SetComponentStyle(static_cast<TKelmStyle>(AStyle));
}

T_PUBLISHED(TAdvPreviewMenuOfficeStyler) {
    P.Unit(L"AdvPreviewMenuStylers");
    P.Prop(L"FrameAppearance", &C::GetFrameAppearance, &C::SetFrameAppearance);
    P.Prop(L"LeftFrameColor", &C::GetLeftFrameColor, &C::SetLeftFrameColor).Type(TypeInfoTColor());
    P.Prop(L"RightFrameColor", &C::GetRightFrameColor, &C::SetRightFrameColor).Type(TypeInfoTColor());
    P.Prop(L"RightFrameBorderColor", &C::GetRightFrameBorderColor, &C::SetRightFrameBorderColor).Type(TypeInfoTColor());
    P.Prop(L"MenuItemAppearance", &C::GetMenuItemAppearance, &C::SetMenuItemAppearance);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle);
}
