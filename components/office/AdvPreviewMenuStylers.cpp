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

// Four face colours of one look: upper half from, to; lower half from, to.
struct TFace {
    TColor Color, ColorTo, Mirror, MirrorTo;
};

constexpr TFace Flat(TColor C) { return {C, C, C, C}; }

// The hot, down and checked looks of the button or the items.
struct TStates {
    TFace Hot{}, Down{}, Checked{};
    TColor BorderHot = clNone, BorderDown = clNone, BorderChecked = clNone;
};

// What each style sets: the button's normal look and the frame; for styles
// outside the two office groups (OwnStates) also every state of button and
// item and the item's text colours.
struct TStyleRecord {
    TFace Button;
    TColor ButtonBorder;
    TFace Frame;
    TColor FrameBorder;
    TColor RightFrame;
    TColor Text;  // clNone: the group's text colours stay
    bool OwnStates;
    TStates ButtonStates{}, ItemStates{};
};

// The Office 2003 button states, which the Office 2007 group gives its items
// too.
constexpr TFace k2003Hot{0xEBFDFF, 0xACECFF, 0x59DAFF, 0xA4E9FF};
constexpr TFace k2003Down{0x76AFF1, 0x4190F3, 0x0E72F1, 0x4C9FFD};
constexpr TFace k2003Checked{0xB5DBFB, 0x78C7FE, 0x9FEBFD, 0x56B4FE};

// Shared by Office2003Classic button, WindowsXP button.
constexpr TStates kButtonStatesOfOffice2003Classic = {.Hot = {0xE2B598, 0xE2B598, 0xD3A27F, 0xE2B598},
    .Down = {0xB59285, 0xB59285, 0xA07E71, 0xB59285},
    .Checked = {0xD8D5D4, 0xD8D5D4, 0xCAC6C5, 0xD8D5D4},
    .BorderHot = 0x6A240A, .BorderDown = 0x6A240A, .BorderChecked = 0x6A240A};

// Shared by Office2003Classic item, WindowsXP item, OfficeXP button.
constexpr TStates kItemStatesOfOffice2003Classic = {.Hot = Flat(0xD2BDB6),
    .Down = Flat(0xB59285),
    .Checked = Flat(0xE2CEC7),
    .BorderHot = 0x6A240A, .BorderDown = 0x6A240A, .BorderChecked = 0x6A240A};

// The records in the order of TPreviewMenuStyle.
constexpr TStyleRecord kRecords[] = {
    // psOffice2003Blue
    {.Button = {0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0}, .ButtonBorder = 0xE0B99B,
     .Frame = {0xE7B38F, 0xE7B38F, 0xE7B38F, 0xF6F6F6}, .FrameBorder = 0x385D3F,
     .RightFrame = 0xFDE9DB, .Text = clNone, .OwnStates = false},
    // psOffice2003Silver
    {.Button = {0xF2E8E5, 0xE9DBD7, 0xE2D1CC, 0xECE2DF}, .ButtonBorder = 0xA99A96,
     .Frame = {0xDCC9C4, 0xDCC9C4, 0xDCC9C4, 0xF6F4F3}, .FrameBorder = 0x947C7C,
     .RightFrame = 0xF4EDEB, .Text = clNone, .OwnStates = false},
    // psOffice2003Olive
    {.Button = {0xD1EBE4, 0xBDDDD5, 0xAED3C9, 0xC7E4DD}, .ButtonBorder = 0x8CC0B1,
     .Frame = {0xA7D9D9, 0x90C6C6, 0x90C6C6, 0xF2F7F7}, .FrameBorder = 0x588060,
     .RightFrame = 0xE4F1F2, .Text = clNone, .OwnStates = false},
    // psOffice2003Classic
    {.Button = {0xFEFEFE, 0xF4F0EF, 0xEAE4E2, 0xF2EFEE}, .ButtonBorder = 0xA0A0A0,
     .Frame = {0xE5E2E1, 0xD9D4D3, 0xD9D4D3, 0xF7F6F6}, .FrameBorder = 0x808080,
     .RightFrame = 0xF0EEED, .Text = clBlack, .OwnStates = true,
     .ButtonStates = kButtonStatesOfOffice2003Classic,
     .ItemStates = kItemStatesOfOffice2003Classic},
    // psOffice2007Luna
    {.Button = {0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0}, .ButtonBorder = 0xE0B99B,
     .Frame = {0xF5E1D1, 0xE7CDB8, 0xF5E1D1, 0xE7CDB8}, .FrameBorder = 0xC9AF9C,
     .RightFrame = 0xEEEAE9, .Text = 0x6E1500, .OwnStates = false},
    // psOffice2007Obsidian
    {.Button = {0xF2F1F0, 0xE4E2DF, 0xD6D3CF, 0xE9E7E5}, .ButtonBorder = 0x9C9997,
     .Frame = {0x5C534C, 0x3E3834, 0x5C534C, 0x3E3834}, .FrameBorder = 0x2B2623,
     .RightFrame = 0xEBEAE9, .Text = clBlack, .OwnStates = false},
    // psWindowsXP
    {.Button = {0xFEFEFE, 0xF4F0EF, 0xEAE4E2, 0xF2EFEE}, .ButtonBorder = 0xA0A0A0,
     .Frame = {0xF7F3EF, 0xE3DCD6, 0xE3DCD6, 0xF7F3EF}, .FrameBorder = 0x808080,
     .RightFrame = 0xEFEBE7, .Text = clBlack, .OwnStates = true,
     .ButtonStates = kButtonStatesOfOffice2003Classic,
     .ItemStates = kItemStatesOfOffice2003Classic},
    // psWhidbeyStyle
    {.Button = {0xF5F9FA, 0xE5EEF0, 0xD8E4E7, 0xE9F0F2}, .ButtonBorder = 0xB2C1C5,
     .Frame = {0xDAE4E6, 0xC7D6D9, 0xC7D6D9, 0xF4F7F8}, .FrameBorder = 0x7A9298,
     .RightFrame = 0xF0F4F5, .Text = clNone, .OwnStates = false},
    // psCustom: takes no record
    {},
    // psOfficeXP
    {.Button = {0xFFFFFF, 0xFFFFFF, 0xF0F0F0, 0xF0F0F0}, .ButtonBorder = 0x808080,
     .Frame = Flat(clBtnFaceSys), .FrameBorder = 0x808080,
     .RightFrame = clBtnFaceSys, .Text = clBlack, .OwnStates = true,
     .ButtonStates = kItemStatesOfOffice2003Classic,
     .ItemStates = {.Hot = Flat(0xD2BDB6),
                    .Down = Flat(0xB59285),
                    .Checked = Flat(clHighlightSys),
                    .BorderHot = 0x6A240A, .BorderDown = 0x6A240A, .BorderChecked = 0x6A240A}},
    // psOffice2007Silver
    {.Button = {0xF9F8F8, 0xE8E4E2, 0xDAD5D2, 0xEEEBE9}, .ButtonBorder = 0xB4AEAB,
     .Frame = {0xF2F1F0, 0xE1DEDB, 0xF2F1F0, 0xE1DEDB}, .FrameBorder = 0xA9A29E,
     .RightFrame = 0xF0EFEE, .Text = 0x5C534C, .OwnStates = false},
    // psWindowsVista
    {.Button = {0xFDF8F1, 0xFCEFD5, 0xFDEDD3, 0xFDF2E3}, .ButtonBorder = 0xFDDE99,
     .Frame = {0xFFFFFF, 0xF4F1EE, 0xEDE6E0, 0xF7F4F1}, .FrameBorder = 0xB1A29A,
     .RightFrame = 0xF7F4F1, .Text = clBlack, .OwnStates = true,
     .ButtonStates = {.Hot = {0xFFFAF0, 0xFFF4E0, 0xFBE7C2, 0xFDF0D6},
                      .Down = {0xF8E1B9, 0xF1CD8E, 0xEAB96A, 0xF1CD8E},
                      .Checked = {0xF9E7C8, 0xF5D9A7, 0xF0CB86, 0xF5D9A7},
                      .BorderHot = 0xE8C48A, .BorderDown = 0xC59A5B, .BorderChecked = 0xC59A5B},
     .ItemStates = {.Hot = {0xFFF6E8, 0xFDEBCB, 0xFDEBCB, 0xFFF6E8},
                    .Down = {0xF8E1B9, 0xF1CD8E, 0xF1CD8E, 0xF8E1B9},
                    .Checked = {0xFCEFD8, 0xF9E2B6, 0xF9E2B6, 0xFCEFD8},
                    .BorderHot = 0xE8C48A, .BorderDown = 0xC59A5B, .BorderChecked = 0xC59A5B}},
    // psWindows7
    {.Button = {0xFCEBDC, 0xFCDBC1, 0xFCDBC1, 0xFCDBC1}, .ButtonBorder = 0xCEA27D,
     .Frame = {0xFCEBDC, 0xFCDBC1, 0xFCDBC1, 0xFCEBDC}, .FrameBorder = 0xCEA27D,
     .RightFrame = 0xEEEAE9, .Text = clBlack, .OwnStates = true,
     .ButtonStates = {.Hot = {0xFDFBFA, 0xFDF3EB, 0xFDF3EB, 0xFDFBFA},
                      .Down = {0xFCEBDC, 0xFCDBC1, 0xFCDBC1, 0xFCEBDC},
                      .Checked = {0xFDF4ED, 0xFCE8D8, 0xFCE8D8, 0xFDF4ED},
                      .BorderHot = 0xFBD6B8, .BorderDown = 0xCEA27D, .BorderChecked = clHighlightSys},
     .ItemStates = {.Hot = {0xFDFBFA, 0xFDF3EB, 0xFDF3EB, 0xFDFBFA},
                    .Down = {0xFCEBDC, 0xFCDBC1, 0xFCDBC1, 0xFCEBDC},
                    .Checked = {0xFDF4ED, 0xFCE8D8, 0xFCE8D8, 0xFDF4ED},
                    .BorderHot = 0xFBD6B8, .BorderDown = 0xCEA27D, .BorderChecked = 0xCEA27D}},
    // psTerminal
    {.Button = {0xFFFFFF, 0xFFFFFF, 0xF0F0F0, 0xF0F0F0}, .ButtonBorder = 0x808080,
     .Frame = Flat(clBtnFaceSys), .FrameBorder = 0x808080,
     .RightFrame = clBtnFaceSys, .Text = clBlack, .OwnStates = true,
     .ButtonStates = {.Hot = Flat(0xC0C0C0),
                      .Down = Flat(0xB59285),
                      .Checked = Flat(0xE2CEC7),
                      .BorderHot = 0x000000, .BorderDown = 0x000000, .BorderChecked = 0x000000},
     .ItemStates = {.Hot = Flat(0xC0C0C0),
                    .Down = Flat(clHighlightSys),
                    .Checked = Flat(0xE0E0E0),
                    .BorderHot = 0x000000, .BorderDown = 0x000000, .BorderChecked = 0x000000}},
    // psOffice2010Blue
    {.Button = {0xFDF6EF, 0xF0DAC7, 0xEBD2BC, 0xF7E8DB}, .ButtonBorder = 0xC9B29F,
     .Frame = {0xF0DAC7, 0xEDD3BB, 0xF4E3D5, 0xFBF3EC}, .FrameBorder = 0xB9A08A,
     .RightFrame = 0xFAF1E9, .Text = 0x5B391E, .OwnStates = true,
     .ButtonStates = {.Hot = {0xD9F9FD, 0x8AE3FD, 0x8AE3FD, 0xD9F9FD},
                      .Down = {0x7BEEFF, 0x6CD3FF, 0x6CD3FF, 0x7BEEFF},
                      .Checked = Flat(0x96E4FE),
                      .BorderHot = 0x58CAF1, .BorderDown = 0x3FABEA, .BorderChecked = 0x3FABEA},
     .ItemStates = {.Hot = {0xD9F9FD, 0x8AE3FD, 0x8AE3FD, 0xD9F9FD},
                    .Down = {0x7BEEFF, 0x6CD3FF, 0x6CD3FF, 0x7BEEFF},
                    .Checked = {0xB5EFFE, 0xA8E6FE, 0xA8E6FE, 0xB5EFFE},
                    .BorderHot = 0x58CAF1, .BorderDown = 0x3FABEA, .BorderChecked = 0x3FABEA}},
    // psOffice2010Silver
    {.Button = {0xFFFFFF, 0xEDE5E0, 0xE5DDD7, 0xF6F2F0}, .ButtonBorder = 0xBDB5AF,
     .Frame = {0xF6F2F0, 0xE5DDD7, 0xEDE5E0, 0xFBFAF9}, .FrameBorder = 0xA8A19C,
     .RightFrame = 0xF8F6F5, .Text = 0x5D5D5D, .OwnStates = true,
     .ButtonStates = {.Hot = {0xDCFAFF, 0x9AE9FF, 0x9AE9FF, 0xDCFAFF},
                      .Down = {0x7BEEFF, 0x6CD3FF, 0x6CD3FF, 0x7BEEFF},
                      .Checked = Flat(0x9CE9FE),
                      .BorderHot = 0x60CDF2, .BorderDown = 0x48ADE8, .BorderChecked = 0x48ADE8},
     .ItemStates = {.Hot = {0xDCFAFF, 0x9AE9FF, 0x9AE9FF, 0xDCFAFF},
                    .Down = {0x7BEEFF, 0x6CD3FF, 0x6CD3FF, 0x7BEEFF},
                    .Checked = {0xBCF1FE, 0xAEE8FE, 0xAEE8FE, 0xBCF1FE},
                    .BorderHot = 0x60CDF2, .BorderDown = 0x48ADE8, .BorderChecked = 0x48ADE8}},
    // psOffice2010Black
    {.Button = {0xBFBFBF, 0x919191, 0x868686, 0xA6A6A6}, .ButtonBorder = 0x5D5D5D,
     .Frame = {0x6D6D6D, 0x525252, 0x525252, 0x838383}, .FrameBorder = 0x333333,
     .RightFrame = 0xE5E5E5, .Text = clBlack, .OwnStates = true,
     .ButtonStates = {.Hot = {0xD0F6FE, 0x7BDEFC, 0x7BDEFC, 0xD0F6FE},
                      .Down = {0x6EE7FF, 0x5BC6FE, 0x5BC6FE, 0x6EE7FF},
                      .Checked = Flat(0x8DDDFC),
                      .BorderHot = 0x4FC0EE, .BorderDown = 0x309FE6, .BorderChecked = 0x309FE6},
     .ItemStates = {.Hot = {0xD0F6FE, 0x7BDEFC, 0x7BDEFC, 0xD0F6FE},
                    .Down = {0x6EE7FF, 0x5BC6FE, 0x5BC6FE, 0x6EE7FF},
                    .Checked = {0xA8EAFD, 0x9CE1FD, 0x9CE1FD, 0xA8EAFD},
                    .BorderHot = 0x4FC0EE, .BorderDown = 0x309FE6, .BorderChecked = 0x309FE6}},
};
static_assert(sizeof(kRecords) / sizeof(kRecords[0]) == psOffice2010Black + 1);

// Windows 7 while the scenic ribbon look is on.
constexpr TStyleRecord kWindows7Scenic = {
    .Button = {0xFBF8F6, 0xF5EEE6, 0xF1E8DF, 0xF4EAE1}, .ButtonBorder = 0xD2BEB0,
    .Frame = {0xFFFEFC, 0xFBF1E8, 0xF4E6DC, 0xF7E9DD}, .FrameBorder = 0xA69284,
    .RightFrame = 0xFAF5EF, .Text = 0x644225, .OwnStates = true,
    .ButtonStates = {.Hot = {0xE1F0FD, 0x69CEFF, 0xCBFFFF, 0x69CEFF},
                     .Down = {0xBEE1F8, 0x50B4FF, 0xA0E6FF, 0x50B4FF},
                     .Checked = {0xC8E8FC, 0x64C4FF, 0xB9F0FF, 0x64C4FF},
                     .BorderHot = 0x00B7FF, .BorderDown = 0x3C96C2, .BorderChecked = 0x3C96C2},
    .ItemStates = {.Hot = {0xE1F0FD, 0xA0DEFF, 0xA0DEFF, 0xE1F0FD},
                   .Down = {0xBEE1F8, 0x78C4FF, 0x78C4FF, 0xBEE1F8},
                   .Checked = {0xD2ECFC, 0x8CD2FF, 0x8CD2FF, 0xD2ECFC},
                   .BorderHot = 0x00B7FF, .BorderDown = 0x3C96C2, .BorderChecked = 0x3C96C2}
};

const TStyleRecord& Record(TPreviewMenuStyle Style, bool Scenic) {
    return Style == psWindows7 && Scenic ? kWindows7Scenic : kRecords[Style];
}

void SetHot(TGlowButtonAppearance* A, const TFace& F, TColor Border) {
    A->SetColorHot(F.Color);
    A->SetColorHotTo(F.ColorTo);
    A->SetColorMirrorHot(F.Mirror);
    A->SetColorMirrorHotTo(F.MirrorTo);
    A->SetBorderColorHot(Border);
    A->SetGradientHot(ggVertical);
    A->SetGradientMirrorHot(ggVertical);
}

void SetDown(TGlowButtonAppearance* A, const TFace& F, TColor Border) {
    A->SetColorDown(F.Color);
    A->SetColorDownTo(F.ColorTo);
    A->SetColorMirrorDown(F.Mirror);
    A->SetColorMirrorDownTo(F.MirrorTo);
    A->SetBorderColorDown(Border);
    A->SetGradientDown(ggVertical);
    A->SetGradientMirrorDown(ggVertical);
}

void SetChecked(TGlowButtonAppearance* A, const TFace& F) {
    A->SetColorChecked(F.Color);
    A->SetColorCheckedTo(F.ColorTo);
    A->SetColorMirrorChecked(F.Mirror);
    A->SetColorMirrorCheckedTo(F.MirrorTo);
    A->SetGradientChecked(ggVertical);
    A->SetGradientMirrorChecked(ggVertical);
}

void SetStates(TGlowButtonAppearance* A, const TStates& S) {
    SetHot(A, S.Hot, S.BorderHot);
    SetDown(A, S.Down, S.BorderDown);
    SetChecked(A, S.Checked);
    A->SetBorderColorChecked(S.BorderChecked);
}

// Every style starts from a clean item look.
void ClearItemLook(TSelectionAppearance* Item) {
    Item->SetColor(clNone);
    Item->SetColorTo(clNone);
    Item->SetColorMirror(clNone);
    Item->SetColorMirrorTo(clNone);
    Item->SetBorderColor(clNone);
    Item->SetGradient(ggVertical);
    Item->SetGradientMirror(ggVertical);
    Item->SetColorDisabled(clNone);
    Item->SetColorDisabledTo(clNone);
    Item->SetColorMirrorDisabled(clNone);
    Item->SetColorMirrorDisabledTo(clNone);
    Item->SetBorderColorDisabled(clNone);
    Item->SetGradientDisabled(ggVertical);
    Item->SetGradientMirrorDisabled(ggVertical);
}

bool IsOffice2007Group(TPreviewMenuStyle Style) {
    return Style == psOffice2007Luna || Style == psOffice2007Obsidian || Style == psOffice2007Silver;
}

// The states that the Office 2003 and Office 2007 groups of styles share,
// set before the style's own record.
void ApplyGroupStates(TPreviewMenuStyle Style, TGlowButtonAppearance* Button, TSelectionAppearance* Item) {
    switch (Style) {
    case psOffice2003Blue:
    case psOffice2003Silver:
    case psOffice2003Olive:
    case psWhidbeyStyle:
        SetHot(Button, k2003Hot, 0x99CEDB);
        SetDown(Button, k2003Down, 0x45667B);
        SetChecked(Button, k2003Checked);
        SetHot(Item, Flat(0xC2EEFF), 0x385D3F);
        SetDown(Item, Flat(0x3E80FE), 0x385D3F);
        SetChecked(Item, Flat(0x6FC0FF));
        Item->SetBorderColorChecked(0x385D3F);
        Item->SetTextColor(clBlack);
        Item->SetTextColorHot(clBlack);
        Item->SetTextColorDown(clBlack);
        Item->GetSubItemTitleFont()->SetStyle(TFontStyles{fsBold});
        break;
    case psOffice2007Luna:
    case psOffice2007Obsidian:
    case psOffice2007Silver:
        for (TGlowButtonAppearance* a : {Button, static_cast<TGlowButtonAppearance*>(Item)}) {
            SetHot(a, k2003Hot, 0x99CEDB);
            SetDown(a, k2003Down, 0x45667B);
            SetChecked(a, k2003Checked);
        }
        Item->SetBorderColorChecked(0x45667B);
        Item->GetSubItemTitleFont()->SetStyle(TFontStyles{fsBold});
        break;
    default:
        break;
    }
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
    ClearItemLook(item);
    SetLeftFrameColor(clWhite);
    SetRightFrameColor(0xEEEAE9);
    frame->SetGradient(ggVertical);
    frame->SetGradientMirror(ggVertical);
    ApplyGroupStates(Value, button, item);

    // The style's own record.
    // The Windows 7 look follows the process-wide scenic switch as it stands
    // when the style is applied, however the style was chosen.
    const bool scenic = Value == psWindows7 && Win7ScenicRibbonFlag();
    const TStyleRecord& r = Record(Value, scenic);
    button->SetColor(r.Button.Color);
    button->SetColorTo(r.Button.ColorTo);
    button->SetColorMirror(r.Button.Mirror);
    button->SetColorMirrorTo(r.Button.MirrorTo);
    button->SetBorderColor(r.ButtonBorder);
    button->SetGradient(ggVertical);
    button->SetGradientMirror(ggVertical);
    frame->SetBorderColor(r.FrameBorder);
    frame->SetColor(r.Frame.Color);
    frame->SetColorMirror(r.Frame.Mirror);
    frame->SetColorMirrorTo(r.Frame.MirrorTo);
    frame->SetColorTo(r.Frame.ColorTo);
    SetRightFrameColor(r.RightFrame);
    if (IsOffice2007Group(Value)) button->SetBorderColorChecked(0x45667B);
    if (r.OwnStates) {
        SetStates(button, r.ButtonStates);
        SetStates(item, r.ItemStates);
    }
    if (r.Text != clNone) {
        item->SetTextColor(r.Text);
        item->SetTextColorHot(r.Text);
        item->SetTextColorDown(r.Text);
    }
    if (scenic) {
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
