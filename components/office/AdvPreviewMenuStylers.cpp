#include "AdvPreviewMenuStylers.h"

#include "TypInfo.h"

using namespace AdvPreviewMenuStylers;

namespace AdvPreviewMenuStylers {

void TNotifierWindow::WndProc(TMessage& Message) {
    if (!FireThemeChange(this, Message, OnThemeChange, false)) return;
    TWinControl::WndProc(Message);
}

}  // namespace AdvPreviewMenuStylers

namespace {

constexpr TColor clHighlightSys = TColor(0xFF00000D);
constexpr TColor clBtnFaceSys = TColor(0xFF00000F);
constexpr TColor RGBC(int R, int G, int B) { return R | (G << 8) | (B << 16); }

// Four face colours of one look: upper half from, to; lower half from, to.
struct TFace {
    TColor C, CT, CM, CMT;
};

// What the switch of each style sets: the button's normal look and the
// frame; for styles outside the two office groups also every state of
// button and item and the item's text colours.
struct TStyleRecord {
    TFace Button;
    TColor ButtonBorder;
    TColor FrameColor, FrameColorTo, FrameColorMirror, FrameColorMirrorTo, FrameBorder;
    TColor RightFrame;
    TColor Text;  // clNone: the group's text colours stay
    bool OwnStates;
    TFace ButtonHot{}, ButtonDown{}, ButtonChecked{};
    TColor ButtonBorderHot = clNone, ButtonBorderDown = clNone, ButtonBorderChecked = clNone;
    TFace ItemHot{}, ItemDown{}, ItemChecked{};
    TColor ItemBorderHot = clNone, ItemBorderDown = clNone, ItemBorderChecked = clNone;
};

const TFace k2003Hot{0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF};
const TFace k2003Down{0x76AFF1, 0x4190F3, 0x0E72F1, 0x4C9FFD};
const TFace k2003Checked{0xB5DBFB, 0x78C7FE, 0x9FEBFD, 0x56B4FE};

TStyleRecord Record(TPreviewMenuStyle Style, bool Scenic) {
    TStyleRecord r{};
    r.Text = clNone;
    switch (Style) {
    case psOffice2003Blue:
        r = {{0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0}, 0xE0B99B, 0xE7B38F, 0xE7B38F, 0xE7B38F, 0xF6F6F6, 0x385D3F,
             0xFDE9DB, clNone, false};
        break;
    case psOffice2003Silver:
        r = {{0xF2E8E5, 0xE9DBD7, 0xE2D1CC, 0xECE2DF}, 0xA99A96, 0xDCC9C4, 0xDCC9C4, 0xDCC9C4, 0xF6F4F3, 0x947C7C,
             0xF4EDEB, clNone, false};
        break;
    case psOffice2003Olive:
        r = {{0xD1EBE4, 0xBDDDD5, 0xAED3C9, 0xC7E4DD}, 0x8CC0B1, 0xA7D9D9, 0x90C6C6, 0x90C6C6, 0xF2F7F7, 0x588060,
             0xE4F1F2, clNone, false};
        break;
    case psOffice2003Classic:
    case psWindowsXP:
        // Red-first constants of the classic branch, turned into colours.
        r = {{0xFEFEFE, 0xF4F0EF, 0xEAE4E2, 0xF2EFEE}, 0xA0A0A0, 0xE5E2E1, 0xD9D4D3, 0xD9D4D3, 0xF7F6F6, 0x808080,
             0xF0EEED, clBlack, true};
        r.ButtonHot = {0xE2B598, 0xE2B598, 0xD3A27F, 0xE2B598};
        r.ButtonDown = {0xB59285, 0xB59285, 0xA07E71, 0xB59285};
        r.ButtonChecked = {0xD8D5D4, 0xD8D5D4, 0xCAC6C5, 0xD8D5D4};
        r.ButtonBorderHot = 0x6A240A;
        r.ButtonBorderDown = 0x6A240A;
        r.ButtonBorderChecked = 0x6A240A;
        r.ItemHot = {0xD2BDB6, 0xD2BDB6, 0xD2BDB6, 0xD2BDB6};
        r.ItemDown = {0xB59285, 0xB59285, 0xB59285, 0xB59285};
        r.ItemChecked = {0xE2CEC7, 0xE2CEC7, 0xE2CEC7, 0xE2CEC7};
        r.ItemBorderHot = r.ItemBorderDown = r.ItemBorderChecked = 0x6A240A;
        if (Style == psWindowsXP) {
            r.FrameColor = 0xF7F3EF;
            r.FrameColorTo = 0xE3DCD6;
            r.FrameColorMirror = 0xE3DCD6;
            r.FrameColorMirrorTo = 0xF7F3EF;
            r.RightFrame = 0xEFEBE7;
        }
        break;
    case psOffice2007Luna:
        r = {{0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0}, 0xE0B99B, 0xF5E1D1, 0xE7CDB8, 0xF5E1D1, 0xE7CDB8, 0xC9AF9C,
             0xEEEAE9, 0x6E1500, false};
        break;
    case psOffice2007Obsidian:
        r = {{0xF2F1F0, 0xE4E2DF, 0xD6D3CF, 0xE9E7E5}, 0x9C9997, 0x5C534C, 0x3E3834, 0x5C534C, 0x3E3834, 0x2B2623,
             0xEBEAE9, 0x000000, false};
        break;
    case psWhidbeyStyle:
        r = {{0xF5F9FA, 0xE5EEF0, 0xD8E4E7, 0xE9F0F2}, 0xB2C1C5, 0xDAE4E6, 0xC7D6D9, 0xC7D6D9, 0xF4F7F8, 0x7A9298,
             0xF0F4F5, clNone, false};
        break;
    case psOfficeXP:
    case psTerminal:
        r = {{0xFFFFFF, 0xFFFFFF, 0xF0F0F0, 0xF0F0F0}, 0x808080, clBtnFaceSys, clBtnFaceSys, clBtnFaceSys, clBtnFaceSys,
             0x808080, clBtnFaceSys, clBlack, true};
        r.ButtonHot = {0xD2BDB6, 0xD2BDB6, 0xD2BDB6, 0xD2BDB6};
        r.ButtonDown = {0xB59285, 0xB59285, 0xB59285, 0xB59285};
        r.ButtonChecked = {0xE2CEC7, 0xE2CEC7, 0xE2CEC7, 0xE2CEC7};
        r.ButtonBorderHot = r.ButtonBorderDown = r.ButtonBorderChecked = 0x6A240A;
        if (Style == psOfficeXP) {
            r.ItemHot = {0xD2BDB6, 0xD2BDB6, 0xD2BDB6, 0xD2BDB6};
            r.ItemDown = {0xB59285, 0xB59285, 0xB59285, 0xB59285};
            r.ItemChecked = {clHighlightSys, clHighlightSys, clHighlightSys, clHighlightSys};
        } else {
            r.ButtonHot = {0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0};
            r.ItemHot = {0xC0C0C0, 0xC0C0C0, 0xC0C0C0, 0xC0C0C0};
            r.ItemDown = {clHighlightSys, clHighlightSys, clHighlightSys, clHighlightSys};
            r.ItemChecked = {0xE0E0E0, 0xE0E0E0, 0xE0E0E0, 0xE0E0E0};
            r.ButtonBorderHot = r.ButtonBorderDown = r.ButtonBorderChecked = 0x000000;
        }
        r.ItemBorderHot = r.ItemBorderDown = r.ItemBorderChecked = Style == psOfficeXP ? 0x6A240A : 0x000000;
        break;
    case psOffice2007Silver:
        r = {{0xF9F8F8, 0xE8E4E2, 0xDAD5D2, 0xEEEBE9}, 0xB4AEAB, 0xF2F1F0, 0xE1DEDB, 0xF2F1F0, 0xE1DEDB, 0xA9A29E,
             0xF0EFEE, 0x5C534C, false};
        break;
    case psWindowsVista:
        r = {{0xFDF8F1, 0xFCEFD5, 0xFDEDD3, 0xFDF2E3}, 0xFDDE99, 0xFFFFFF, 0xF4F1EE, 0xEDE6E0, 0xF7F4F1, 0xB1A29A,
             0xF7F4F1, clBlack, true};
        r.ButtonHot = {0xFFFAF0, 0xFFF4E0, 0xFBE7C2, 0xFDF0D6};
        r.ButtonDown = {0xF8E1B9, 0xF1CD8E, 0xEAB96A, 0xF1CD8E};
        r.ButtonChecked = {0xF9E7C8, 0xF5D9A7, 0xF0CB86, 0xF5D9A7};
        r.ButtonBorderHot = 0xE8C48A;
        r.ButtonBorderDown = 0xC59A5B;
        r.ButtonBorderChecked = 0xC59A5B;
        r.ItemHot = {0xFFF6E8, 0xFDEBCB, 0xFDEBCB, 0xFFF6E8};
        r.ItemDown = {0xF8E1B9, 0xF1CD8E, 0xF1CD8E, 0xF8E1B9};
        r.ItemChecked = {0xFCEFD8, 0xF9E2B6, 0xF9E2B6, 0xFCEFD8};
        r.ItemBorderHot = 0xE8C48A;
        r.ItemBorderDown = r.ItemBorderChecked = 0xC59A5B;
        break;
    case psWindows7:
        if (!Scenic) {
            r = {{0xFCEBDC, 0xFCDBC1, 0xFCDBC1, 0xFCDBC1}, 0xCEA27D, 0xFCEBDC, 0xFCDBC1, 0xFCDBC1, 0xFCEBDC, 0xCEA27D,
                 0xEEEAE9, clBlack, true};
            r.ButtonHot = {0xFDFBFA, 0xFDF3EB, 0xFDF3EB, 0xFDFBFA};
            r.ButtonBorderHot = 0xFBD6B8;
            r.ButtonDown = {0xFCEBDC, 0xFCDBC1, 0xFCDBC1, 0xFCEBDC};
            r.ButtonBorderDown = 0xCEA27D;
            r.ButtonChecked = {0xFDF4ED, 0xFCE8D8, 0xFCE8D8, 0xFDF4ED};
            r.ButtonBorderChecked = clHighlightSys;
            r.ItemHot = {0xFDFBFA, 0xFDF3EB, 0xFDF3EB, 0xFDFBFA};
            r.ItemDown = {0xFCEBDC, 0xFCDBC1, 0xFCDBC1, 0xFCEBDC};
            r.ItemChecked = {0xFDF4ED, 0xFCE8D8, 0xFCE8D8, 0xFDF4ED};
            r.ItemBorderHot = 0xFBD6B8;
            r.ItemBorderDown = r.ItemBorderChecked = 0xCEA27D;
        } else {
            r = {{RGBC(246, 248, 251), RGBC(230, 238, 245), RGBC(223, 232, 241), RGBC(225, 234, 244)},
                 RGBC(176, 190, 210), RGBC(252, 254, 255), RGBC(232, 241, 251), RGBC(220, 230, 244),
                 RGBC(221, 233, 247), RGBC(132, 146, 166), RGBC(239, 245, 250), RGBC(37, 66, 100), true};
            r.ButtonHot = {RGBC(253, 240, 225), RGBC(255, 206, 105), RGBC(255, 255, 203), RGBC(255, 206, 105)};
            r.ButtonBorderHot = RGBC(255, 183, 0);
            r.ButtonDown = {RGBC(248, 225, 190), RGBC(255, 180, 80), RGBC(255, 230, 160), RGBC(255, 180, 80)};
            r.ButtonBorderDown = RGBC(194, 150, 60);
            r.ButtonChecked = {RGBC(252, 232, 200), RGBC(255, 196, 100), RGBC(255, 240, 185), RGBC(255, 196, 100)};
            r.ButtonBorderChecked = RGBC(194, 150, 60);
            r.ItemHot = {RGBC(253, 240, 225), RGBC(255, 222, 160), RGBC(255, 222, 160), RGBC(253, 240, 225)};
            r.ItemDown = {RGBC(248, 225, 190), RGBC(255, 196, 120), RGBC(255, 196, 120), RGBC(248, 225, 190)};
            r.ItemChecked = {RGBC(252, 236, 210), RGBC(255, 210, 140), RGBC(255, 210, 140), RGBC(252, 236, 210)};
            r.ItemBorderHot = RGBC(255, 183, 0);
            r.ItemBorderDown = r.ItemBorderChecked = RGBC(194, 150, 60);
        }
        break;
    case psOffice2010Blue:
        r = {{0xFDF6EF, 0xF0DAC7, 0xEBD2BC, 0xF7E8DB}, 0xC9B29F, 0xF0DAC7, 0xEDD3BB, 0xF4E3D5, 0xFBF3EC, 0xB9A08A,
             0xFAF1E9, 0x5B391E, true};
        r.ButtonHot = {0xD9F9FD, 0x8AE3FD, 0x8AE3FD, 0xD9F9FD};
        r.ButtonDown = {0x7BEEFF, 0x6CD3FF, 0x6CD3FF, 0x7BEEFF};
        r.ButtonChecked = {0x96E4FE, 0x96E4FE, 0x96E4FE, 0x96E4FE};
        r.ButtonBorderHot = 0x58CAF1;
        r.ButtonBorderDown = r.ButtonBorderChecked = 0x3FABEA;
        r.ItemHot = {0xD9F9FD, 0x8AE3FD, 0x8AE3FD, 0xD9F9FD};
        r.ItemDown = {0x7BEEFF, 0x6CD3FF, 0x6CD3FF, 0x7BEEFF};
        r.ItemChecked = {0xB5EFFE, 0xA8E6FE, 0xA8E6FE, 0xB5EFFE};
        r.ItemBorderHot = 0x58CAF1;
        r.ItemBorderDown = r.ItemBorderChecked = 0x3FABEA;
        break;
    case psOffice2010Silver:
        r = {{0xFFFFFF, 0xEDE5E0, 0xE5DDD7, 0xF6F2F0}, 0xBDB5AF, 0xF6F2F0, 0xE5DDD7, 0xEDE5E0, 0xFBFAF9, 0xA8A19C,
             0xF8F6F5, 0x5D5D5D, true};
        r.ButtonHot = {0xDCFAFF, 0x9AE9FF, 0x9AE9FF, 0xDCFAFF};
        r.ButtonDown = {0x7BEEFF, 0x6CD3FF, 0x6CD3FF, 0x7BEEFF};
        r.ButtonChecked = {0x9CE9FE, 0x9CE9FE, 0x9CE9FE, 0x9CE9FE};
        r.ButtonBorderHot = 0x60CDF2;
        r.ButtonBorderDown = r.ButtonBorderChecked = 0x48ADE8;
        r.ItemHot = {0xDCFAFF, 0x9AE9FF, 0x9AE9FF, 0xDCFAFF};
        r.ItemDown = {0x7BEEFF, 0x6CD3FF, 0x6CD3FF, 0x7BEEFF};
        r.ItemChecked = {0xBCF1FE, 0xAEE8FE, 0xAEE8FE, 0xBCF1FE};
        r.ItemBorderHot = 0x60CDF2;
        r.ItemBorderDown = r.ItemBorderChecked = 0x48ADE8;
        break;
    case psOffice2010Black:
        r = {{0xBFBFBF, 0x919191, 0x868686, 0xA6A6A6}, 0x5D5D5D, 0x6D6D6D, 0x525252, 0x525252, 0x838383, 0x333333,
             0xE5E5E5, clBlack, true};
        r.ButtonHot = {0xD0F6FE, 0x7BDEFC, 0x7BDEFC, 0xD0F6FE};
        r.ButtonDown = {0x6EE7FF, 0x5BC6FE, 0x5BC6FE, 0x6EE7FF};
        r.ButtonChecked = {0x8DDDFC, 0x8DDDFC, 0x8DDDFC, 0x8DDDFC};
        r.ButtonBorderHot = 0x4FC0EE;
        r.ButtonBorderDown = r.ButtonBorderChecked = 0x309FE6;
        r.ItemHot = {0xD0F6FE, 0x7BDEFC, 0x7BDEFC, 0xD0F6FE};
        r.ItemDown = {0x6EE7FF, 0x5BC6FE, 0x5BC6FE, 0x6EE7FF};
        r.ItemChecked = {0xA8EAFD, 0x9CE1FD, 0x9CE1FD, 0xA8EAFD};
        r.ItemBorderHot = 0x4FC0EE;
        r.ItemBorderDown = r.ItemBorderChecked = 0x309FE6;
        break;
    case psCustom:
        break;
    }
    return r;
}

}  // namespace

TAdvPreviewMenuOfficeStyler::TAdvPreviewMenuOfficeStyler(TComponent* AOwner) : TAdvCustomPreviewMenuStyler(AOwner) {
    FTheme.MakeWindow<AdvPreviewMenuStylers::TNotifierWindow>(
        AOwner, TNotifyEvent(this, &TAdvPreviewMenuOfficeStyler::ThemeChanged));
}

void TAdvPreviewMenuOfficeStyler::Notification(TComponent* AComponent, TOperation Operation) {
    TAdvCustomPreviewMenuStyler::Notification(AComponent, Operation);
    FTheme.Notification(AComponent, Operation);
}

void TAdvPreviewMenuOfficeStyler::Loaded() {
    TAdvCustomPreviewMenuStyler::Loaded();
    ThemeChanged(this);
}

void TAdvPreviewMenuOfficeStyler::SetStyle(TPreviewMenuStyle Value) {
    FStyle = Value;
    if (Value == psCustom) return;
    TSelectionAppearance* item = GetMenuItemAppearance();
    TGlowButtonAppearance* button = GetButtonAppearance();
    AdvPreviewMenu::TVistaBackground* frame = GetFrameAppearance();
    // 2. Start from a clean item look.
    item->SetColor(clNone);
    item->SetColorTo(clNone);
    item->SetColorMirror(clNone);
    item->SetColorMirrorTo(clNone);
    item->SetBorderColor(clNone);
    item->SetGradient(ggVertical);
    item->SetGradientMirror(ggVertical);
    item->SetColorDisabled(clNone);
    item->SetColorDisabledTo(clNone);
    item->SetColorMirrorDisabled(clNone);
    item->SetColorMirrorDisabledTo(clNone);
    item->SetBorderColorDisabled(clNone);
    item->SetGradientDisabled(ggVertical);
    item->SetGradientMirrorDisabled(ggVertical);
    SetLeftFrameColor(clWhite);
    SetRightFrameColor(0xEEEAE9);
    frame->SetGradient(ggVertical);
    frame->SetGradientMirror(ggVertical);

    auto buttonState = [&](const TFace& f, void (TGlowButtonAppearance::*c)(TColor),
                           void (TGlowButtonAppearance::*ct)(TColor), void (TGlowButtonAppearance::*cm)(TColor),
                           void (TGlowButtonAppearance::*cmt)(TColor), TGlowButtonAppearance* a) {
        (a->*c)(f.C);
        (a->*ct)(f.CT);
        (a->*cm)(f.CM);
        (a->*cmt)(f.CMT);
    };
    using A = TGlowButtonAppearance;
    auto hot = [&](A* a, const TFace& f, TColor border) {
        buttonState(f, &A::SetColorHot, &A::SetColorHotTo, &A::SetColorMirrorHot, &A::SetColorMirrorHotTo, a);
        a->SetBorderColorHot(border);
        a->SetGradientHot(ggVertical);
        a->SetGradientMirrorHot(ggVertical);
    };
    auto down = [&](A* a, const TFace& f, TColor border) {
        buttonState(f, &A::SetColorDown, &A::SetColorDownTo, &A::SetColorMirrorDown, &A::SetColorMirrorDownTo, a);
        a->SetBorderColorDown(border);
        a->SetGradientDown(ggVertical);
        a->SetGradientMirrorDown(ggVertical);
    };
    auto checked = [&](A* a, const TFace& f) {
        buttonState(f, &A::SetColorChecked, &A::SetColorCheckedTo, &A::SetColorMirrorChecked,
                    &A::SetColorMirrorCheckedTo, a);
        a->SetGradientChecked(ggVertical);
        a->SetGradientMirrorChecked(ggVertical);
    };
    auto flat = [](TColor c) { return TFace{c, c, c, c}; };

    switch (Value) {
    // 3. The Office 2003 group.
    case psOffice2003Blue:
    case psOffice2003Silver:
    case psOffice2003Olive:
    case psWhidbeyStyle:
        hot(button, k2003Hot, 0x99CEDB);
        down(button, k2003Down, 0x45667B);
        checked(button, k2003Checked);
        hot(item, flat(0xC2EEFF), 0x385D3F);
        down(item, flat(0x3E80FE), 0x385D3F);
        checked(item, flat(0x6FC0FF));
        item->SetBorderColorChecked(0x385D3F);
        item->SetTextColor(clBlack);
        item->SetTextColorHot(clBlack);
        item->SetTextColorDown(clBlack);
        item->GetSubItemTitleFont()->SetStyle(TFontStyles{fsBold});
        break;
    // 4. The Office 2007 group.
    case psOffice2007Luna:
    case psOffice2007Obsidian:
    case psOffice2007Silver:
        for (A* a : {static_cast<A*>(button), static_cast<A*>(item)}) {
            hot(a, k2003Hot, 0x99CEDB);
            down(a, k2003Down, 0x45667B);
            checked(a, k2003Checked);
        }
        item->SetBorderColorChecked(0x45667B);
        item->GetSubItemTitleFont()->SetStyle(TFontStyles{fsBold});
        break;
    default:
        break;
    }

    // 5. The style's own values.
    TStyleRecord r = Record(Value, Win7ScenicRibbonFlag());
    button->SetColor(r.Button.C);
    button->SetColorTo(r.Button.CT);
    button->SetColorMirror(r.Button.CM);
    button->SetColorMirrorTo(r.Button.CMT);
    button->SetBorderColor(r.ButtonBorder);
    button->SetGradient(ggVertical);
    button->SetGradientMirror(ggVertical);
    frame->SetBorderColor(r.FrameBorder);
    frame->SetColor(r.FrameColor);
    frame->SetColorMirror(r.FrameColorMirror);
    frame->SetColorMirrorTo(r.FrameColorMirrorTo);
    frame->SetColorTo(r.FrameColorTo);
    SetRightFrameColor(r.RightFrame);
    if (Value == psOffice2007Luna || Value == psOffice2007Obsidian || Value == psOffice2007Silver)
        button->SetBorderColorChecked(0x45667B);
    if (r.OwnStates) {
        hot(button, r.ButtonHot, r.ButtonBorderHot);
        down(button, r.ButtonDown, r.ButtonBorderDown);
        checked(button, r.ButtonChecked);
        button->SetBorderColorChecked(r.ButtonBorderChecked);
        hot(item, r.ItemHot, r.ItemBorderHot);
        down(item, r.ItemDown, r.ItemBorderDown);
        checked(item, r.ItemChecked);
        item->SetBorderColorChecked(r.ItemBorderChecked);
    }
    if (r.Text != clNone) {
        item->SetTextColor(r.Text);
        item->SetTextColorHot(r.Text);
        item->SetTextColorDown(r.Text);
    }
    if (Value == psWindows7 && Win7ScenicRibbonFlag()) {
        button->SetColorDisabled(clNone);
        button->SetColorDisabledTo(clNone);
        button->SetColorMirrorDisabled(clNone);
        button->SetColorMirrorDisabledTo(clNone);
        button->SetBorderColorDisabled(clGray);
    }
}

void TAdvPreviewMenuOfficeStyler::SetComponentStyle(TKelmStyle AStyle) {
    int s = static_cast<int>(AStyle);
    if (s < 0 || s > 15 || AStyle == tsCustom) return;
    if (s <= 7)
        SetStyle(static_cast<TPreviewMenuStyle>(s));
    else
        SetStyle(static_cast<TPreviewMenuStyle>(s + 1));
}

void TAdvPreviewMenuOfficeStyler::ChangeStyle(bool AWin7, int32_t) {
    SetStyle(AWin7 ? AdvPreviewMenuStylers::psWindows7 : AdvPreviewMenuStylers::psOffice2007Luna);
}

T_PUBLISHED(TAdvPreviewMenuOfficeStyler) {
    P.Unit(L"AdvPreviewMenuStylers");
    P.Prop(L"FrameAppearance", &C::GetFrameAppearance, &C::SetFrameAppearance);
    P.Prop(L"LeftFrameColor", &C::GetLeftFrameColor, &C::SetLeftFrameColor).Type(TypeInfoTColor());
    P.Prop(L"RightFrameColor", &C::GetRightFrameColor, &C::SetRightFrameColor).Type(TypeInfoTColor());
    P.Prop(L"MenuItemAppearance", &C::GetMenuItemAppearance, &C::SetMenuItemAppearance);
    P.Prop(L"ButtonAppearance", &C::GetButtonAppearance, &C::SetButtonAppearance);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle);
}
