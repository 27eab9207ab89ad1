#include "AdvOfficePagerStylers.h"

#include "TypInfo.h"

using namespace AdvOfficePagerStylers;

namespace {

// One named style: every value a style assigns, in the order it assigns
// them. Kept* flags leave the previous style's value where a style does not
// set it.
struct TPagerStyleRow {
    TColor BgColor, BgColorTo;
    TColor Border, BorderDisabled, BorderHot, BorderSelected, BorderSelectedHot;
    TColor Text, TextHot, TextSelected, TextDisabled;
    TColor Selected, SelectedTo, MirrorSelected, MirrorSelectedTo;
    TColor Disabled, DisabledTo, MirrorDisabled, MirrorDisabledTo;
    TColor Hot, HotTo, MirrorHot, MirrorHotTo;
    TColor Shadow, HighLight, HighLightSelected, HighLightSelectedHot, HighLightDown, HighLightHot;
    bool RoundEdges;
    TColor PageBorder, PageColor, PageColorTo, PageMirror, PageMirrorTo;
    TColor GColor, GColorTo, GMirror, GMirrorTo, GBorder;
    TColor GHot, GHotTo, GMirrorHot, GMirrorHotTo, GBorderHot;
    TColor GDown, GDownTo, GMirrorDown, GMirrorDownTo, GBorderDown;
    TColor GChecked, GCheckedTo, GMirrorChecked, GMirrorCheckedTo, GBorderChecked;
    int BlendFactor;
    TGDIPGradient GradientHot;
    bool SetHighLight;
    bool SetGlowBorderChecked;
    bool RoundEdgesFirst;
};

// The glow-button rows that several office styles share.
#define GLOW_LUNA                                                                                                  \
    15653832, 16178633, 15586496, 16245200, 14727579, 15465983, 11332863, 5888767, 10807807, 10079963, 7778289, \
        4296947, 946929, 5021693, 4548219, 11918331, 7915518, 10480637, 5682430, 4548219

const TPagerStyleRow kRows[16] = {
    // psOffice2003Blue
    {0xE4AE88, 0xFADAC4, clNone, clNone, clHighlight, clBlack, 0x60CCF9, clBlack, clBlack, clBlack, clGray,
     0xFCDCC4, 0xFAF1E9, 0xFAF1E9, 0xFAF1E9, clWhite, clSilver, clWhite, clSilver, 0xCCF4FF, 0xCCF4FF, 0xCCF4FF,
     0x91D0FF, 0xC9A078, 0xFCE8D9, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFFF2E5, true, 0x962D00, 0xFADAC4, 0xFADAC4,
     0xFADAC4, 0xFADAC4, 0xFCE1CB, 0xE0A57D, 0xE0A57D, 0xFCE1CB, 0x962D00, 0xDCFFFF, 0x5BC0F7, 0x5BC0F7, 0xDCFFFF,
     0x000080, 0x087FE8, 0x7CDAF7, 0x7CDAF7, 0x087FE8, 0x000080, 0x3FABF5, 0xBAF1FE, 0xBAF1FE, 0x3FABF5, 0x000080,
     50, ggVertical, true, false, true},
    // psOffice2003Silver
    {0xD8C8C6, 0xEEE3E2, clNone, clNone, clHighlight, 0x947C7C, 0x60CCF9, clBlack, clBlack, clBlack, clGray,
     0xF6EEED, 0xECE1E0, 0xECE1E0, 0xE6DADA, clWhite, clSilver, clWhite, clSilver, 0xCCF4FF, 0xCCF4FF, 0xCCF4FF,
     0x91D0FF, 0xB5A3A1, 0xF7F3F3, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xF9F5F5, true, 0x947C7C, 0xECE1E0, 0xECE1E0,
     0xECE1E0, 0xECE1E0, 0xECE1E0, 0xB8A5A5, 0xB8A5A5, 0xECE1E0, 0x947C7C, 0xDCFFFF, 0x5BC0F7, 0x5BC0F7, 0xDCFFFF,
     0x6F4B4B, 0x087FE8, 0x7CDAF7, 0x7CDAF7, 0x087FE8, 0x6F4B4B, 0x3FABF5, 0xBAF1FE, 0xBAF1FE, 0x3FABF5, 0x6F4B4B,
     50, ggVertical, true, false, true},
    // psOffice2003Olive
    {0x94D9CF, 0xCFF0EA, clNone, clNone, clHighlight, 0x588060, 0x60CCF9, clBlack, clBlack, clBlack, clGray,
     0xD5F0E6, 0xC5E8DE, 0xC5E8DE, 0xB6E0D6, clWhite, clSilver, clWhite, clSilver, 0xCCF4FF, 0xCCF4FF, 0xCCF4FF,
     0x91D0FF, 0x8CBFB5, 0xE4F6F2, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xEBF8F5, true, 0x588060, 0xCFF0EA, 0xCFF0EA,
     0xCFF0EA, 0xCFF0EA, 0xCFF0EA, 0x8CC0B1, 0x8CC0B1, 0xCFF0EA, 0x588060, 0xDCFFFF, 0x5BC0F7, 0x5BC0F7, 0xDCFFFF,
     0x385D3F, 0x087FE8, 0x7CDAF7, 0x7CDAF7, 0x087FE8, 0x385D3F, 0x3FABF5, 0xBAF1FE, 0xBAF1FE, 0x3FABF5, 0x385D3F,
     50, ggVertical, true, false, true},
    // psOffice2003Classic
    {0xD9D9D9, 0xF2F2F2, clNone, clNone, 0x808080, 0x808080, 0xB59285, clBlack, clBlack, clBlack, clGray, clWhite,
     0xF3F3F3, 0xF3F3F3, 0xECECEC, clWhite, clSilver, clWhite, clSilver, 0xD2BDB6, 0xD2BDB6, 0xD2BDB6, 0xC6ADA4,
     0xB3B3B3, 0xF7F7F7, 0xB59285, 0xE2D4CE, 0xD8C6BE, 0xF2F2F2, true, 0x808080, 0xF2F2F2, 0xF2F2F2, 0xF2F2F2,
     0xF2F2F2, clWhite, 0xD8D8D8, 0xD8D8D8, clWhite, 0x808080, 0xD2BDB6, 0xD2BDB6, 0xD2BDB6, 0xD2BDB6, 0x6F4B4B,
     0xB59285, 0xB59285, 0xB59285, 0xB59285, 0x6F4B4B, 0xD8D5D4, 0xD8D5D4, 0xD8D5D4, 0xD8D5D4, 0x808080, 80,
     ggVertical, true, false, true},
    // psOffice2007Luna
    {16767935, clNone, clNone, clNone, 15383705, 14922381, 6343929, 9126421, 9126421, 9126421, clGray, 16709360,
     16445929, 16445929, 16181984, clWhite, clSilver, clWhite, clSilver, 14542308, 16768709, 14016477, 10736609,
     15255470, 16775871, 6540536, 12451839, 16776144, 16643309, true, 14922381, 16445929, 15587527, 15587527,
     16773863, GLOW_LUNA, 50, ggRadial, true, true, false},
    // psOffice2007Obsidian
    {0x535353, clNone, clNone, clNone, 0x9D9D9D, 0x4C4C4C, 0x60CCF9, clWhite, clBlack, clBlack, clGray, 0xF2F1F0,
     0xE6E3E1, 0xE6E3E1, 0xD9D5D2, clWhite, clSilver, clWhite, clSilver, 0xE6E6E6, 0xD9F2FF, 0xCCCCCC, 0x9DE2FF,
     0x3F3F3F, 0xE9E9E9, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xF2F2F2, true, 0x4C4C4C, 0xE6E3E1, 0xD9D5D2, 0xD9D5D2,
     0xF2F1F0, 0xF2F1F0, 0xE1DEDB, 0xD6D1CD, 0xE8E5E2, 0x9C9592, 15465983, 11332863, 5888767, 10807807, 10079963,
     7778289, 4296947, 946929, 5021693, 4548219, 11918331, 7915518, 10480637, 5682430, 4548219, 50, ggRadial, true,
     true, true},
    // psWindowsXP (system colours)
    {clBtnFace, clBtnFace, clNone, clNone, clHighlight, clBlack, clHighlight, clBlack, clBlack, clBlack, clGray,
     15717318, clBtnFace, clBtnFace, clBtnFace, clWhite, clBtnFace, clWhite, clBtnFace, 15717318, 15717318, 15717318,
     15717318, 12560798, 16775871, 6540536, 12451839, 16776144, 16643309, false, clBlack, clBtnFace, clBtnFace,
     clBtnFace, clBtnFace, clWhite, 12179676, 12179676, 12179676, 12179676, 15717318, 15717318, 15717318, 15717318,
     clHighlight, 11899524, 11899524, 11899524, 11899524, clHighlight, 12179676, 12179676, 12179676, 12179676,
     clBlack, 50, ggVertical, true, true, true},
    // psWhidbey
    {0xD7E2E5, 0xF2F7F8, clNone, clNone, 0x6F4B4B, 0x99A8AC, 0x60CCF9, clBlack, clBlack, clBlack, clGray, clWhite,
     0xF7F8F9, 0xF7F8F9, 0xEEF2F3, clWhite, clSilver, clWhite, clSilver, 0xE2B598, 0xE2B598, 0xE2B598, 0xD6A078,
     0xB5C2C5, 0xF9FBFB, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xF7F4F2, true, 0x99A8AC, 0xF2F7F8, 0xF2F7F8, 0xF2F7F8,
     0xF2F7F8, 0xF5F8F9, 0xD3DEE1, 0xD3DEE1, 0xF5F8F9, 0x99A8AC, 0xE2B598, 0xE2B598, 0xE2B598, 0xE2B598, 0x6F4B4B,
     0xD6A078, 0xD6A078, 0xD6A078, 0xD6A078, 0x6F4B4B, 0xE7CBB8, 0xE7CBB8, 0xE7CBB8, 0xE7CBB8, 0x6F4B4B, 50,
     ggVertical, true, false, true},
    // psCustom: no row
    {},
    // psOffice2007Silver
    {0xEEE8E4, clNone, clNone, clNone, 0xCCC3BE, 0xB1A9A5, 0x60CCF9, 0x5C534C, 0x5C534C, 0x5C534C, clGray, 0xFBFAF9,
     0xF4F1EF, 0xF4F1EF, 0xECE7E4, clWhite, clSilver, clWhite, clSilver, 0xE6E6E6, 0xD9F2FF, 0xD5DFDD, 0xA3D3E1,
     0xCFC7C2, 0xFDFCFB, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFBFAF9, true, 0xB1A9A5, 0xF7F5F4, 0xF0ECE9, 0xF0ECE9,
     0xFBFAF9, 0xF6F3F1, 0xEBE6E2, 0xE4DDD8, 0xF3F0ED, 0xB4ABA5, 15465983, 11332863, 5888767, 10807807, 10079963,
     7778289, 4296947, 946929, 5021693, 4548219, 11918331, 7915518, 10480637, 5682430, 4548219, 50, ggRadial, true,
     true, true},
    // psWindowsVista
    {0xFDF8F1, 0xFCEFD5, clNone, clNone, 0xFBD7A3, 0xDBBC8B, 0xF9C178, clBlack, clBlack, clBlack, clGray, 0xFEF9F0,
     0xFDF0D7, 0xFDF0D7, 0xFCE9C4, clWhite, clSilver, clWhite, clSilver, 0xFFFDF9, 0xFFFAF0, 0xFEF6E6, 0xFDEFD3,
     0xE3D1B4, 0, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFFFBF4, false, 0xDBBC8B, 0xFFFDF9, 0xFEF7EC, 0xFEF7EC, 0xFFFDF9,
     0xFFFDF9, 0xFFFAF0, 0xFEF0D7, 0xFDE7C2, 0xFCF1D7, 0xFFFAF0, 0xFEF3DC, 0xFDE7BD, 0xFBD79C, 0xFBD7A3, 0xFCEFD5,
     0xFCE4B8, 0xFAD8A0, 0xF9CC86, 0xDBBC8B, 0xFEF6E6, 0xFDEFD3, 0xFCE3B2, 0xF9D18F, 0xDBBC8B, 50, ggVertical,
     false, true, true},
    // psWindows7
    {0xFCF5EC, 0xFAEEDB, clNone, clNone, 0xF0C68F, 0xCEA56C, 0xF1C48B, clBlack, clBlack, clBlack, clGray, 0xFEFAF4,
     0xFCF0DE, 0xFCF0DE, 0xFAE6CA, clWhite, clSilver, clWhite, clSilver, 0xFDFBF6, 0xFCF3E6, 0xFBEEDA, 0xF9E3C5,
     0xDAC4A6, 0, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFFFAF3, false, 0xCEA56C, 0xFEFCF9, 0xFCF4E9, 0xFCF4E9, 0xFEFCF9,
     0xFDFBF6, 0xFCF4E9, 0xFBEDD9, 0xF9E5C8, 0xEAC9A0, 0xFDF4E4, 0xFCECD2, 0xFADFB8, 0xF7D098, 0xF0C68F, 0xF9E2C2,
     0xF7D8AD, 0xF5CC92, 0xF2C17E, 0xCEA56C, 0xFCEEDA, 0xFAE4C4, 0xF8D9AC, 0xF5CE96, 0xCEA56C, 50, ggVertical,
     false, true, true},
    // psTerminal
    {clBtnFace, clBtnFace, clNone, clNone, clGray, clGray, clBlack, clBlack, clBlack, clBlack, clGray, clWhite,
     clWhite, clWhite, clWhite, clBtnFace, clBtnFace, clBtnFace, clBtnFace, clSilver, clSilver, clSilver, clSilver,
     clGray, 0, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, clWhite, false, clGray, clWhite, clWhite, clWhite, clWhite, clBtnFace,
     clBtnFace, clBtnFace, clBtnFace, clGray, clSilver, clSilver, clSilver, clSilver, clBlack, clGray, clGray,
     clGray, clGray, clBlack, clSilver, clSilver, clSilver, clSilver, clGray, 50, ggVertical, false, false, true},
    // psOffice2010Blue
    {0xF7E5D8, clNone, clNone, clNone, 0xE9C7AB, 0xD6B79B, 0x5CC7F8, 0x5B391E, 0x5B391E, 0x5B391E, clGray, 0xFFFDFB,
     0xFDF4ED, 0xFDF4ED, 0xFBEDE2, clWhite, clSilver, clWhite, clSilver, 0xEBFDFF, 0xACECFF, 0x8DE1FF, 0xA4E9FF,
     0xD9C1AC, 0, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFEF9F5, false, 0xD6B79B, 0xFDF7F2, 0xFBEFE5, 0xFBEFE5, 0xFDF7F2,
     0xFDF6EF, 0xF0DAC7, 0xF0DAC7, 0xFDF6EF, 0xCFAE8F, 0xDAF9FF, 0x98E4FD, 0x6AD6FD, 0xB5EFFF, 0x58C8F6, 0x7ED9F9,
     0x4EC1F5, 0x4EC1F5, 0x8DE4FB, 0x2D9FE5, 0xAEE9FD, 0x7ED7FA, 0x7ED7FA, 0xAEE9FD, 0x3EAEEE, 50, ggVertical,
     false, true, true},
    // psOffice2010Silver
    {0xF2EEEB, clNone, clNone, clNone, 0xDCD7D3, 0xCAC3BE, 0x5CC7F8, 0x5C534C, 0x5C534C, 0x5C534C, clGray, clWhite,
     0xFAF9F8, 0xFAF9F8, 0xF4F2F1, clWhite, clSilver, clWhite, clSilver, 0xEBFDFF, 0xACECFF, 0x8DE1FF, 0xA4E9FF,
     0xD3CDC8, 0, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xFCFBFA, false, 0xCAC3BE, 0xFCFBFA, 0xF5F3F2, 0xF5F3F2, 0xFCFBFA,
     0xFCFBFA, 0xEDEAE7, 0xEDEAE7, 0xFCFBFA, 0xC4BDB7, 0xDAF9FF, 0x98E4FD, 0x6AD6FD, 0xB5EFFF, 0x58C8F6, 0x7ED9F9,
     0x4EC1F5, 0x4EC1F5, 0x8DE4FB, 0x2D9FE5, 0xAEE9FD, 0x7ED7FA, 0x7ED7FA, 0xAEE9FD, 0x3EAEEE, 50, ggVertical,
     false, true, true},
    // psOffice2010Black
    {0x454545, clNone, clNone, clNone, 0x8E8E8E, 0x5C5C5C, 0x5CC7F8, clWhite, clWhite, clBlack, clGray, 0xF2F2F2,
     0xDDDDDD, 0xDDDDDD, 0xCFCFCF, clWhite, clSilver, clWhite, clSilver, 0xEBFDFF, 0xACECFF, 0x8DE1FF, 0xA4E9FF,
     0x333333, 0, 0x63CCF8, 0xBDFFFF, 0xFFFBD0, 0xEDEDED, false, 0x5C5C5C, 0xE6E6E6, 0xD2D2D2, 0xD2D2D2, 0xE6E6E6,
     0xDFDFDF, 0xC6C6C6, 0xC6C6C6, 0xDFDFDF, 0x6D6D6D, 0xDAF9FF, 0x98E4FD, 0x6AD6FD, 0xB5EFFF, 0x58C8F6, 0x7ED9F9,
     0x4EC1F5, 0x4EC1F5, 0x8DE4FB, 0x2D9FE5, 0xAEE9FD, 0x7ED7FA, 0x7ED7FA, 0xAEE9FD, 0x3EAEEE, 50, ggVertical,
     false, true, true},
};

}  // namespace

// ---------------------------------------------------------------------------
// TNotifierWindow

void TNotifierWindow::WndProc(TMessage& Message) {
    if (Message.Msg == WM_THEMECHANGED || Message.Msg == WM_OFFICETHEMECHANGED) {
        TFreeGuard guard(this);
        if (OnThemeChange) OnThemeChange(this);
        if (guard.Freed()) return;
    }
    TWinControl::WndProc(Message);
}

// ---------------------------------------------------------------------------
// TAdvOfficePagerOfficeStyler

TAdvOfficePagerOfficeStyler::TAdvOfficePagerOfficeStyler(TComponent* AOwner) : TCustomAdvOfficePagerStyler(AOwner) {
    FOldOfficeTheme = otUnknown;
    MakeSystemTones(FTones);
    FMetroColor = FTones.Selected.BrushColor;
    FMetroTextColor = clBlack;
    FMetroStyle = msLight;
    FMetro = false;
    FNotifierWnd = new TNotifierWindow(this);
    FNotifierWnd->AfterConstruction();
    for (TComponent* c = AOwner; c; c = c->Owner())
        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            FNotifierWnd->SetParent(w);
            break;
        }
    FNotifierWnd->SetVisible(false);
    FNotifierWnd->OnThemeChange = TNotifyEvent(this, &TAdvOfficePagerOfficeStyler::AdaptToOfficeTheme);
    SetStyle(psWindowsXP);
    SetStyle(AdvOfficePagerStylers::psOffice2007Luna);
}

TAdvOfficePagerOfficeStyler::~TAdvOfficePagerOfficeStyler() {
    // The notifier outlives this styler and must never send to a window
    // that is gone.
    RegisterNotifier(false);
    if (FNotifierWnd) FNotifierWnd->OnThemeChange = TNotifyEvent();
    if (FThemeNotifier) FThemeNotifier->RemoveFreeNotification(this);
}

void TAdvOfficePagerOfficeStyler::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && AComponent == FThemeNotifier) {
        FThemeNotifier = nullptr;
        FRegisteredWnd = nullptr;
    }
    if (Operation == opRemove && AComponent == FNotifierWnd) FNotifierWnd = nullptr;
    TCustomAdvOfficePagerStyler::Notification(AComponent, Operation);
}

void TAdvOfficePagerOfficeStyler::RegisterNotifier(bool On) {
    if (On) {
        if (!FNotifierWnd || FRegisteredWnd) return;
        HWND wnd = FNotifierWnd->GetHandle();
        if (!FThemeNotifier) {
            FThemeNotifier = ThemeNotifierInstance(FNotifierWnd);
            FThemeNotifier->FreeNotification(this);
        }
        FThemeNotifier->RegisterWindow(wnd);
        FRegisteredWnd = wnd;
        return;
    }
    if (FThemeNotifier && FRegisteredWnd) FThemeNotifier->UnRegisterWindow(FRegisteredWnd);
    FRegisteredWnd = nullptr;
}

void TAdvOfficePagerOfficeStyler::Loaded() {
    TCustomAdvOfficePagerStyler::Loaded();
    if (!ComponentState().Contains(csDesigning)) {
        AdaptToOfficeTheme();
        // A styler without a windowed owner gets a parentless hidden window
        // for the notifier to send to.
        if (GetAutoThemeAdapt()) RegisterNotifier(true);
    }
    if (FMetro) ApplyTones(FTones);
}

void TAdvOfficePagerOfficeStyler::AdaptToOfficeTheme(TObject*) {
    const TComponentState& st = ComponentState();
    if (!GetAutoThemeAdapt() || st.Contains(csDesigning) || st.Contains(csLoading)) return;
    TOfficeTheme theme = CurrentOfficeTheme();
    if (theme == FOldOfficeTheme) return;
    FOfficePagerStyle = AdvOfficePagerStylers::psCustom;
    switch (theme) {
    case ot2003Blue: SetStyle(psOffice2003Blue); break;
    case ot2003Silver: SetStyle(psOffice2003Silver); break;
    case ot2003Olive: SetStyle(psOffice2003Olive); break;
    case ot2003Classic: SetStyle(psOffice2003Classic); break;
    case ot2007Blue: SetStyle(AdvOfficePagerStylers::psOffice2007Luna); break;
    case ot2007Silver: SetStyle(psOffice2007Silver); break;
    case ot2007Black: SetStyle(psOffice2007Obsidian); break;
    case ot2010Blue: SetStyle(psOffice2010Blue); break;
    case ot2010Silver: SetStyle(psOffice2010Silver); break;
    case ot2010Black: SetStyle(psOffice2010Black); break;
    default: break;
    }
    FOldOfficeTheme = theme;
}

void TAdvOfficePagerOfficeStyler::SetAutoThemeAdapt(bool Value) {
    if (Value == GetAutoThemeAdapt()) return;
    TCustomAdvOfficePagerStyler::SetAutoThemeAdapt(Value);
    if (Value) AdaptToOfficeTheme();
    const TComponentState& st = ComponentState();
    if (!st.Contains(csDesigning) && FNotifierWnd && FNotifierWnd->HandleAllocated() && !st.Contains(csLoading))
        RegisterNotifier(Value);
}

void TAdvOfficePagerOfficeStyler::SetStyle(TOfficePagerStyle Value) {
    if (Value == FOfficePagerStyle) return;
    FOfficePagerStyle = Value;
    FBlendFactor = 50;
    SetShow3D(true);
    SetShowShadow(true);
    GetGlowButtonAppearance()->SetBorderColorDisabled(13882323);
    if (Value != AdvOfficePagerStylers::psCustom) ApplyRow(Value);
    if (Value != AdvOfficePagerStylers::psCustom) GetGlowButtonAppearance()->SetGradientMirrorChecked(ggVertical);
    Change(2);
}

void TAdvOfficePagerOfficeStyler::ApplyRow(TOfficePagerStyle Style) {
    const TPagerStyleRow& r = kRows[Style];
    if (r.RoundEdgesFirst) SetRoundEdges(r.RoundEdges);
    AdvOfficePager::TTabAppearance* t = GetTabAppearance();
    t->GetBackGround()->SetColor(r.BgColor);
    t->GetBackGround()->SetColorTo(r.BgColorTo);
    if (Style == psOffice2007Obsidian) t->GetBackGround()->SetDirection(gdVertical);
    t->SetBorderColor(r.Border);
    t->SetBorderColorDisabled(r.BorderDisabled);
    t->SetBorderColorHot(r.BorderHot);
    t->SetBorderColorSelected(r.BorderSelected);
    t->SetBorderColorSelectedHot(r.BorderSelectedHot);
    t->SetTextColor(r.Text);
    t->SetTextColorHot(r.TextHot);
    t->SetTextColorSelected(r.TextSelected);
    t->SetTextColorDisabled(r.TextDisabled);
    t->SetColorSelected(r.Selected);
    t->SetColorSelectedTo(r.SelectedTo);
    t->SetColorMirrorSelected(r.MirrorSelected);
    t->SetColorMirrorSelectedTo(r.MirrorSelectedTo);
    t->SetColorDisabled(r.Disabled);
    t->SetColorDisabledTo(r.DisabledTo);
    t->SetColorMirrorDisabled(r.MirrorDisabled);
    t->SetColorMirrorDisabledTo(r.MirrorDisabledTo);
    t->SetColorHot(r.Hot);
    t->SetColorHotTo(r.HotTo);
    t->SetColorMirrorHot(r.MirrorHot);
    t->SetColorMirrorHotTo(r.MirrorHotTo);
    t->SetGradient(ggVertical);
    t->SetGradientDisabled(ggVertical);
    t->SetGradientHot(r.GradientHot);
    t->SetGradientMirrorDisabled(ggVertical);
    t->SetGradientMirrorHot(Style == psOffice2007Obsidian ? ggRadial : ggVertical);
    t->SetGradientMirrorSelected(ggVertical);
    t->SetGradientSelected(ggVertical);
    t->SetShadowColor(r.Shadow);
    if (r.SetHighLight) t->SetHighLightColor(r.HighLight);
    t->SetHighLightColorSelected(r.HighLightSelected);
    t->SetHighLightColorSelectedHot(r.HighLightSelectedHot);
    t->SetHighLightColorDown(r.HighLightDown);
    t->SetHighLightColorHot(r.HighLightHot);
    if (!r.RoundEdgesFirst) SetRoundEdges(r.RoundEdges);
    FBlendFactor = r.BlendFactor;
    AdvOfficePager::TVistaBackground* p = GetPageAppearance();
    p->SetBorderColor(r.PageBorder);
    p->SetColor(r.PageColor);
    p->SetColorTo(r.PageColorTo);
    p->SetColorMirror(r.PageMirror);
    p->SetColorMirrorTo(r.PageMirrorTo);
    p->SetGradient(ggVertical);
    p->SetGradientMirror(ggVertical);
    TGlowButtonAppearance* g = GetGlowButtonAppearance();
    g->SetColor(r.GColor);
    g->SetColorTo(r.GColorTo);
    g->SetColorMirror(r.GMirror);
    g->SetColorMirrorTo(r.GMirrorTo);
    g->SetBorderColor(r.GBorder);
    g->SetGradient(ggVertical);
    g->SetGradientMirror(ggVertical);
    g->SetColorHot(r.GHot);
    g->SetColorHotTo(r.GHotTo);
    g->SetColorMirrorHot(r.GMirrorHot);
    g->SetColorMirrorHotTo(r.GMirrorHotTo);
    g->SetBorderColorHot(r.GBorderHot);
    g->SetGradientHot(ggVertical);
    g->SetGradientMirrorHot(ggVertical);
    g->SetColorDown(r.GDown);
    g->SetColorDownTo(r.GDownTo);
    g->SetColorMirrorDown(r.GMirrorDown);
    g->SetColorMirrorDownTo(r.GMirrorDownTo);
    g->SetBorderColorDown(r.GBorderDown);
    g->SetGradientDown(ggVertical);
    g->SetGradientMirrorDown(ggVertical);
    g->SetColorChecked(r.GChecked);
    g->SetColorCheckedTo(r.GCheckedTo);
    g->SetColorMirrorChecked(r.GMirrorChecked);
    g->SetColorMirrorCheckedTo(r.GMirrorCheckedTo);
    if (r.SetGlowBorderChecked) g->SetBorderColorChecked(r.GBorderChecked);
    g->SetGradientChecked(ggVertical);
}

void TAdvOfficePagerOfficeStyler::SetMetro(bool Value) {
    if (FMetro == Value) return;
    FMetro = Value;
    if (Value && ComponentState().Contains(csDesigning)) FOfficePagerStyle = AdvOfficePagerStylers::psCustom;
    if (FMetro) ChangeTones();
}

void TAdvOfficePagerOfficeStyler::SetMetroColor(TColor Value) {
    if (FMetroColor == Value) return;
    FMetroColor = Value;
    ChangeTones();
}

void TAdvOfficePagerOfficeStyler::SetMetroTextColor(TColor Value) {
    if (FMetroTextColor == Value) return;
    FMetroTextColor = Value;
    ChangeTones();
}

void TAdvOfficePagerOfficeStyler::SetMetroStyle(TMetroStyle Value) {
    if (FMetroStyle == Value) return;
    FMetroStyle = Value;
    ChangeTones();
}

void TAdvOfficePagerOfficeStyler::ChangeTones() {
    TColorTones tones;
    MakeMetroTones(FMetroStyle == msLight, FMetroColor, tones);
    FTones = tones;
    if (FOfficePagerStyle == AdvOfficePagerStylers::psCustom && FMetro) ApplyTones(FTones);
}

T_PUBLISHED(AdvOfficePagerStylers::TNotifierWindow) {
    P.Unit(L"AdvOfficePagerStylers");
    P.Prop(L"OnThemeChange", &C::OnThemeChange);
}

T_PUBLISHED(TAdvOfficePagerOfficeStyler) {
    P.Unit(L"AdvOfficePagerStylers");
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(AdvOfficePagerStylers::psOffice2007Luna);
    P.Prop(L"AutoThemeAdapt", &C::GetAutoThemeAdapt, &C::SetAutoThemeAdapt).Default(false);
    P.Prop(L"PageAppearance", &C::GetPageAppearance, &C::SetPageAppearance);
    P.Prop(L"TabAppearance", &C::GetTabAppearance, &C::SetTabAppearance);
    P.Prop(L"GlowButtonAppearance", &C::GetGlowButtonAppearance, &C::SetGlowButtonAppearance);
    P.Prop(L"Metro", &C::GetMetro, &C::SetMetro).Default(false);
    P.Prop(L"MetroColor", &C::GetMetroColor, &C::SetMetroColor).Type(TypeInfoTColor()).Default(int32_t(clHighlight));
    P.Prop(L"MetroTextColor", &C::GetMetroTextColor, &C::SetMetroTextColor)
        .Type(TypeInfoTColor())
        .Default(int32_t(clBlack));
    P.Prop(L"MetroStyle", &C::GetMetroStyle, &C::SetMetroStyle).Default(msLight);
    P.Prop(L"Show3D", &C::GetShow3D, &C::SetShow3D).Default(true);
    P.Prop(L"ShowShadow", &C::GetShowShadow, &C::SetShowShadow).Default(true);
}
