#include "Themes.h"

#include <vsstyle.h>

namespace {
TStyleServices styleServices;

// Element enumerations list their states in the theme library's order, so a
// detail is the part plus an offset from the part's first state.
TThemedElementDetails Details(TThemedElement Element, int Part, int State) {
    TThemedElementDetails d;
    d.Element = Element;
    d.Part = Part;
    d.State = State;
    return d;
}
}  // namespace

TStyleServices* StyleServices() { return &styleServices; }

void SetThemedDrawing(IThemedDrawing* Provider) { styleServices.FProvider = Provider; }

bool TStyleServices::GetEnabled() const { return FProvider && FProvider->ThemesActive(); }

const wchar_t* TStyleServices::ClassNameOf(TThemedElement Element) {
    switch (Element) {
    case teButton: return L"BUTTON";
    case teComboBox: return L"COMBOBOX";
    case teEdit: return L"EDIT";
    case teSpin: return L"SPIN";
    case teToolBar: return L"TOOLBAR";
    case teToolTip: return L"TOOLTIP";
    case teWindow: return L"WINDOW";
    }
    return L"";
}

TThemedElementDetails TStyleServices::GetElementDetails(TThemedButton Detail) const {
    int d = static_cast<int>(Detail);
    if (Detail <= tbPushButtonDefaulted) return Details(teButton, BP_PUSHBUTTON, PBS_NORMAL + d);
    if (Detail <= tbRadioButtonCheckedDisabled)
        return Details(teButton, BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL + d - tbRadioButtonUncheckedNormal);
    if (Detail <= tbCheckBoxMixedDisabled)
        return Details(teButton, BP_CHECKBOX, CBS_UNCHECKEDNORMAL + d - tbCheckBoxUncheckedNormal);
    return Details(teButton, BP_GROUPBOX, GBS_NORMAL + d - tbGroupBoxNormal);
}

TThemedElementDetails TStyleServices::GetElementDetails(TThemedComboBox Detail) const {
    return Details(teComboBox, CP_DROPDOWNBUTTON, CBXS_NORMAL + static_cast<int>(Detail));
}

TThemedElementDetails TStyleServices::GetElementDetails(TThemedEdit Detail) const {
    return Details(teEdit, EP_EDITTEXT, ETS_NORMAL + static_cast<int>(Detail));
}

TThemedElementDetails TStyleServices::GetElementDetails(TThemedSpin Detail) const {
    if (Detail <= tsUpDisabled) return Details(teSpin, SPNP_UP, UPS_NORMAL + static_cast<int>(Detail));
    return Details(teSpin, SPNP_DOWN, DNS_NORMAL + static_cast<int>(Detail) - tsDownNormal);
}

TThemedElementDetails TStyleServices::GetElementDetails(TThemedToolBar Detail) const {
    return Details(teToolBar, TP_BUTTON, TS_NORMAL + static_cast<int>(Detail));
}

TThemedElementDetails TStyleServices::GetElementDetails(TThemedToolTip) const {
    return Details(teToolTip, TTP_STANDARD, TTSS_NORMAL);
}

TThemedElementDetails TStyleServices::GetElementDetails(TThemedWindow Detail) const {
    int d = static_cast<int>(Detail);
    if (Detail <= twCaptionDisabled) return Details(teWindow, WP_CAPTION, CS_ACTIVE + d);
    if (Detail <= twCloseButtonDisabled) return Details(teWindow, WP_CLOSEBUTTON, CBS_NORMAL + d - twCloseButtonNormal);
    if (Detail <= twMinButtonDisabled) return Details(teWindow, WP_MINBUTTON, MINBS_NORMAL + d - twMinButtonNormal);
    if (Detail <= twMaxButtonDisabled) return Details(teWindow, WP_MAXBUTTON, MAXBS_NORMAL + d - twMaxButtonNormal);
    return Details(teWindow, WP_RESTOREBUTTON, RBS_NORMAL + d - twRestoreButtonNormal);
}

void TStyleServices::DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R,
                                 const TRect* Clip) const {
    if (GetEnabled() &&
        FProvider->DrawBackground(ClassNameOf(Details.Element), Details.Part, Details.State, DC, R, Clip))
        return;
    int saved = 0;
    if (Clip) {
        saved = SaveDC(DC);
        IntersectClipRect(DC, Clip->Left, Clip->Top, Clip->Right, Clip->Bottom);
    }
    DrawClassicElement(DC, Details, R);
    if (Clip) RestoreDC(DC, saved);
}

void TStyleServices::DrawText(HDC DC, const TThemedElementDetails& Details, const String& Text, const TRect& R,
                              UINT Flags) const {
    if (GetEnabled() &&
        FProvider->DrawText(ClassNameOf(Details.Element), Details.Part, Details.State, DC, Text, R, Flags))
        return;
    // Classic text: the disabled states are drawn grey, the caption in the
    // caption text colour, everything else in the button or window text.
    int colour = COLOR_BTNTEXT;
    bool disabled = false;
    switch (Details.Element) {
    case teButton:
        disabled = (Details.Part == BP_PUSHBUTTON && Details.State == PBS_DISABLED) ||
                   (Details.Part == BP_GROUPBOX && Details.State == GBS_DISABLED) ||
                   (Details.Part != BP_PUSHBUTTON && Details.Part != BP_GROUPBOX && Details.State % 4 == 0);
        break;
    case teEdit:
        colour = COLOR_WINDOWTEXT;
        disabled = Details.State == ETS_DISABLED;
        break;
    case teToolTip: colour = COLOR_INFOTEXT; break;
    case teWindow:
        if (Details.Part == WP_CAPTION)
            colour = Details.State == CS_ACTIVE ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT;
        break;
    default: disabled = Details.State == 4; break;
    }
    if (disabled) colour = COLOR_GRAYTEXT;
    int oldMode = SetBkMode(DC, TRANSPARENT);
    COLORREF oldColour = SetTextColor(DC, GetSysColor(colour));
    RECT rc = R;
    ::DrawTextW(DC, Text.c_str(), static_cast<int>(Text.size()), &rc, Flags);
    SetTextColor(DC, oldColour);
    SetBkMode(DC, oldMode);
}

bool TStyleServices::GetElementSize(HDC DC, const TThemedElementDetails& Details, SIZE& Size) const {
    if (GetEnabled() &&
        FProvider->GetPartSize(ClassNameOf(Details.Element), Details.Part, Details.State, DC, Size))
        return true;
    if (Details.Element == teButton && (Details.Part == BP_CHECKBOX || Details.Part == BP_RADIOBUTTON)) {
        Size.cx = Size.cy = 13;
        return true;
    }
    if (Details.Element == teWindow && Details.Part != WP_CAPTION) {
        Size.cx = GetSystemMetrics(SM_CXSIZE) - 2;
        Size.cy = GetSystemMetrics(SM_CYSIZE) - 4;
        return true;
    }
    return false;
}

void TStyleServices::ApplyThemeChange() {
    if (FProvider) FProvider->ThemeChanged();
}

// The classic look --------------------------------------------------------------------

namespace {
// The DrawFrameControl state flags of a four-state part (normal, hot,
// pressed, disabled) whose state numbers start at First.
UINT FourStateFlags(int State, int First) {
    switch (State - First) {
    case 1: return DFCS_HOT;
    case 2: return DFCS_PUSHED;
    case 3: return DFCS_INACTIVE;
    default: return 0;
    }
}

void FillSys(HDC DC, const TRect& R, int Colour) {
    RECT rc = R;
    FillRect(DC, &rc, GetSysColorBrush(Colour));
}

void FrameControl(HDC DC, const TRect& R, UINT Type, UINT State) {
    RECT rc = R;
    DrawFrameControl(DC, &rc, Type, State);
}

void Edge(HDC DC, const TRect& R, UINT EdgeKind, UINT Flags) {
    RECT rc = R;
    DrawEdge(DC, &rc, EdgeKind, Flags);
}
}  // namespace

void DrawClassicElement(HDC DC, const TThemedElementDetails& Details, const TRect& R) {
    int part = Details.Part, state = Details.State;
    switch (Details.Element) {
    case teButton:
        if (part == BP_PUSHBUTTON) {
            UINT flags = DFCS_BUTTONPUSH;
            if (state == PBS_HOT) flags |= DFCS_HOT;
            if (state == PBS_PRESSED) flags |= DFCS_PUSHED;
            if (state == PBS_DISABLED) flags |= DFCS_INACTIVE;
            FrameControl(DC, R, DFC_BUTTON, flags);
        } else if (part == BP_RADIOBUTTON || part == BP_CHECKBOX) {
            // States run in groups of four (normal, hot, pressed, disabled):
            // unchecked, checked, then mixed for check boxes.
            int group = (state - 1) / 4;
            UINT flags = part == BP_RADIOBUTTON ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
            if (group == 1) flags |= DFCS_CHECKED;
            if (group == 2) flags = DFCS_BUTTON3STATE | DFCS_CHECKED;
            flags |= FourStateFlags((state - 1) % 4 + 1, 1);
            FrameControl(DC, R, DFC_BUTTON, flags);
        } else if (part == BP_GROUPBOX) {
            Edge(DC, R, EDGE_ETCHED, BF_RECT);
        }
        break;
    case teComboBox:
        FrameControl(DC, R, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | FourStateFlags(state, CBXS_NORMAL));
        break;
    case teSpin:
        FrameControl(DC, R, DFC_SCROLL,
                     (part == SPNP_UP ? DFCS_SCROLLUP : DFCS_SCROLLDOWN) | FourStateFlags(state, UPS_NORMAL));
        break;
    case teEdit: {
        FillSys(DC, R, state == ETS_DISABLED || state == ETS_READONLY ? COLOR_BTNFACE : COLOR_WINDOW);
        Edge(DC, R, EDGE_SUNKEN, BF_RECT);
        break;
    }
    case teToolBar:
        // A flat button: no frame at rest, raised when hot, sunken when
        // pressed or checked.
        if (state == TS_HOT)
            Edge(DC, R, BDR_RAISEDINNER, BF_RECT);
        else if (state == TS_PRESSED || state == TS_CHECKED || state == TS_HOTCHECKED)
            Edge(DC, R, BDR_SUNKENOUTER, BF_RECT);
        break;
    case teToolTip: {
        FillSys(DC, R, COLOR_INFOBK);
        RECT rc = R;
        FrameRect(DC, &rc, GetSysColorBrush(COLOR_INFOTEXT));
        break;
    }
    case teWindow:
        if (part == WP_CAPTION) {
            FillSys(DC, R, state == CS_ACTIVE ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        } else {
            UINT kind = part == WP_CLOSEBUTTON  ? DFCS_CAPTIONCLOSE
                        : part == WP_MINBUTTON  ? DFCS_CAPTIONMIN
                        : part == WP_MAXBUTTON  ? DFCS_CAPTIONMAX
                                                : DFCS_CAPTIONRESTORE;
            FrameControl(DC, R, DFC_CAPTION, kind | FourStateFlags(state, 1));
        }
        break;
    }
}
