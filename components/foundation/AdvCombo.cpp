#include "AdvCombo.h"

#include "AdvStyleIF.h"
#include "Forms.h"
#include "apxpvs.h"

#include <vssym32.h>

namespace {

void FrameWith(HDC DC, const RECT& R, TColor Color) {
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)));
    FrameRect(DC, &R, b);
    DeleteObject(b);
}

void FillWith(HDC DC, const RECT& R, TColor Color) {
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)));
    FillRect(DC, &R, b);
    DeleteObject(b);
}

void HorzLine(HDC DC, int X1, int X2, int Y, TColor Color) {
    RECT r{X1, Y, X2, Y + 1};
    if (X2 > X1) FillWith(DC, r, Color);
}

}  // namespace

int ComboButtonThemeState(bool Enabled, bool MouseDown, bool DroppedDown, bool Hover) {
    if (!Enabled) return CBXS_DISABLED;
    if (MouseDown && DroppedDown) return CBXS_PRESSED;
    if (MouseDown || !Hover || DroppedDown) return CBXS_NORMAL;
    return CBXS_HOT;
}

void DrawComboBorders(HDC DC, const TRect& Window, const TComboFrame& F) {
    RECT W = Window;
    if (!F.Enabled && F.Themed && !F.DisabledBorder) {
        FrameWith(DC, W, static_cast<TColor>(0xB99D7F));
        return;
    }
    if (F.BorderColor != clNone && !(F.Focused && F.FocusBorderColor != clNone)) {
        FrameWith(DC, W, F.BorderColor);
        return;
    }
    if (F.FocusBorderColor != clNone) {
        if (F.Focused) FrameWith(DC, W, F.FocusBorderColor);
        return;
    }
    TColor outer = F.FocusBorderActive ? clBtnFace : F.ParentColor;
    if (F.FocusBorderActive) {
        DrawEdge(DC, &W, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        FrameWith(DC, W, outer);
        InflateRect(&W, -1, -1);
        FrameWith(DC, W, F.Color);
    } else {
        FrameWith(DC, W, outer);
        InflateRect(&W, -1, -1);
        RECT r = W;
        r.right -= F.ButtonWidth;
        FrameWith(DC, r, outer);
        InflateRect(&r, -1, -1);
        FrameWith(DC, r, F.Color);
    }
    // The underline runs along the last row up to the button.
    if (F.Flat && F.FlatLineColor != clNone)
        HorzLine(DC, Window.Left - 2, Window.Right - F.ButtonWidth - 1, Window.Bottom - 1, F.FlatLineColor);
}

void DrawComboButtonEdge(HDC DC, const TRect& Window, int ClientWidth, int ClientHeight, int ButtonWidth,
                         bool Active, bool Etched, bool DroppedDown) {
    ExcludeClipRect(DC, ClientWidth - ButtonWidth + 4, 4, ClientWidth - 4, ClientHeight - 4);
    RECT br{ClientWidth - ButtonWidth - 2, Window.Top, Window.Right, Window.Bottom};
    InflateRect(&br, -2, -2);
    if (Active) {
        UINT flags = BF_RECT;
        if (DroppedDown) flags |= BF_FLAT;
        DrawEdge(DC, &br, Etched ? EDGE_ETCHED : EDGE_RAISED, flags);
    } else {
        RECT r{br.left, br.top + 1, br.right - 1, br.bottom - 1};
        FillRect(DC, &r, GetSysColorBrush(COLOR_BTNFACE));
    }
    ExcludeClipRect(DC, br.left, br.top, br.right, br.bottom);
}

TAdvCustomCombo::TAdvCustomCombo(TComponent* AOwner) : TCustomComboBox(AOwner) {
    FButtonWidth = GetSystemMetrics(SM_CXVSCROLL) + 2;
    FIsWinXP = IsWinXPOrLater();
    FIsThemed = IsComCtl6OrLater();
    FLabelFont = new TFont();
    FLabelFont->OnChange = TNotifyEvent(this, &TAdvCustomCombo::LabelFontChanged);
}

TAdvCustomCombo::~TAdvCustomCombo() {
    FLabel.Free();
    delete FLabelFont;
    FLabelFont = nullptr;
}

int32_t TAdvCustomCombo::GetVersionNr() { return static_cast<int32_t>(MAKELONG(MAKEWORD(0, 0), MAKEWORD(4, 1))); }

String TAdvCustomCombo::GetVersion() {
    return VersionNumberText(static_cast<uint32_t>(GetVersionNr()));
}

void TAdvCustomCombo::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove) FLabel.Removed(AComponent);
}

// ---------------------------------------------------------------------------
// Properties

void TAdvCustomCombo::SetColor(TColor Value) {
    // The colour given last is the one the flat look and the focus colour
    // return to.
    FLoadedColor = Value;
    FNormalColor = Value;
    TControl::SetColor(Value);
}

void TAdvCustomCombo::SetVisible(bool Value) {
    TControl::SetVisible(Value);
    if (FLabel) FLabel->SetVisible(Value);
}

void TAdvCustomCombo::SetEnabled(bool Value) {
    bool changed = GetEnabled() != Value;
    TCustomComboBox::SetEnabled(Value);
    if (!changed || IsLoading() || IsDesigning() || !FLabel) return;
    if (!FLabelAlwaysEnabled) FLabel->SetEnabled(Value);
    UpdateLabel();
}

void TAdvCustomCombo::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TFreeGuard guard(this);  // the resize handlers may free the control
    TCustomComboBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (guard.Freed()) return;
    if (FLabel && !ComponentState().Contains(csDestroying)) UpdateLabel();
}

void TAdvCustomCombo::SetParent(TWinControl* AParent) {
    TCustomComboBox::SetParent(AParent);
    if (FLabel && !ComponentState().Contains(csDestroying)) UpdateLabel();
}

void TAdvCustomCombo::SetFlat(bool Value) {
    if (FFlat == Value) return;
    FFlat = Value;
    SetCtl3D(!Value);
    if (FFlatParentColor && Value && GetParent())
        TControl::SetColor(GetParent()->GetBrush()->GetColor());
    else
        TControl::SetColor(FLoadedColor);
    Invalidate();
}

void TAdvCustomCombo::SetEtched(bool Value) {
    FEtched = Value;
    Invalidate();
}

void TAdvCustomCombo::SetFlatLineColor(TColor Value) {
    FFlatLineColor = Value;
    Invalidate();
}

void TAdvCustomCombo::SetFlatParentColor(bool Value) {
    FFlatParentColor = Value;
    Invalidate();
}

void TAdvCustomCombo::SetButtonWidth(int32_t Value) {
    if (Value < 14 || Value > 32) return;
    FButtonWidth = Value;
    Invalidate();
}

void TAdvCustomCombo::SetBorderColor(TColor Value) {
    if (FBorderColor == Value) return;
    FBorderColor = Value;
    if (FHandle) RedrawWindow(FHandle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
}

void TAdvCustomCombo::SetDropWidth(int32_t Value) {
    FDropWidth = Value;
    if (Value > 0 && FHandle) SendMessageW(FHandle, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Value), 0);
}

// A window made again (a style change) keeps the list's width.
void TAdvCustomCombo::CreateWnd() {
    TFreeGuard guard(this);  // the new window's resize handlers may free the combo
    TCustomComboBox::CreateWnd();
    if (guard.Freed()) return;
    if (FDropWidth > 0) SendMessageW(FHandle, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(FDropWidth), 0);
}

void TAdvCustomCombo::SelectItem(const String& AString) {
    int32_t i = GetItems()->IndexOf(AString);
    if (i >= 0) SetItemIndex(i);
}

void TAdvCustomCombo::Loaded() {
    TFreeGuard guard(this);  // loading's handlers may free the combo
    TCustomComboBox::Loaded();
    if (guard.Freed()) return;
    if (FDropWidth > 0) SetDropWidth(FDropWidth);
    FOldColor = FLoadedColor;
    if (!FFlatParentColor || FFlat) TControl::SetColor(FLoadedColor);
    if (FLabel) {
        if (!FLabelAlwaysEnabled) FLabel->SetEnabled(GetEnabled());
        if (GetParentFont()) FLabel->SetFont(GetFont());
        UpdateLabel();
    }
    FNormalColor = GetColor();
}

// ---------------------------------------------------------------------------
// The label

String TAdvCustomCombo::GetLabelCaption() const { return FLabel.GetCaption(); }

void TAdvCustomCombo::SetLabelCaption(const String& Value) {
    if (!FLabel) {
        FLabel.Make()->SetFont(FLabelFont);
        FLabel->SetParentFont(GetParentFont());
    }
    FLabel->SetCaption(Value);
    UpdateLabel();
}

void TAdvCustomCombo::SetLabelAlwaysEnabled(bool Value) {
    FLabelAlwaysEnabled = Value;
    if (FLabel) {
        FLabel->SetEnabled(Value || GetEnabled());
        UpdateLabel();
    }
}

void TAdvCustomCombo::SetLabelTransparent(bool Value) {
    FLabelTransparent = Value;
    if (FLabel) UpdateLabel();
}

void TAdvCustomCombo::SetLabelMargin(int32_t Value) {
    FLabelMargin = Value;
    if (FLabel) UpdateLabel();
}

void TAdvCustomCombo::SetLabelPosition(TLabelPosition Value) {
    FLabelPosition = Value;
    if (FLabel) UpdateLabel();
}

void TAdvCustomCombo::SetLabelFont(TFont* Value) {
    if (!GetParentFont()) FLabelFont->Assign(Value);
}

void TAdvCustomCombo::LabelFontChanged(TObject*) {
    if (IsDesigning() && !IsLoading()) SetParentFont(false);
    if (FLabel) UpdateLabel();
}

void TAdvCustomCombo::UpdateLabel() {
    if (!FLabel) return;
    FLabel->SetTransparent(FLabelTransparent);
    if (!GetParentFont()) FLabel->SetFont(FLabelFont);
    FLabel.Place(FLabelPosition, FLabelMargin);
}

void TAdvCustomCombo::SetLabelBold(bool Bold) {
    FLabel.SetBold(Bold);
    UpdateLabel();
}

// ---------------------------------------------------------------------------
// State

bool TAdvCustomCombo::ThemesInUse() const {
    return FIsThemed && apxpvs::ThemeLibraryBound() && apxpvs::IsThemeActive();
}

bool TAdvCustomCombo::HasFocusNow() {
    if (!FHandle) return false;
    HWND f = GetFocus();
    return f && (f == FHandle || IsChild(FHandle, f));
}

bool TAdvCustomCombo::FocusBorderActive() {
    return FFocusBorder && !IsDesigning() && (FMouseInControl || (Screen && Screen->GetActiveControl() == this));
}

bool TAdvCustomCombo::IsActive() {
    if (IsDesigning()) return GetEnabled();
    return FMouseInControl || (Screen && Screen->GetActiveControl() == this);
}

bool TAdvCustomCombo::MouseButtonDown() {
    return (GetAsyncKeyState(VK_RBUTTON) & 0x8000) || (GetAsyncKeyState(VK_LBUTTON) & 0x8000);
}

void TAdvCustomCombo::ApplyFocusColor() {
    if (FFocusColor == clNone) return;
    if (GetColor() != FFocusColor) FNormalColor = GetColor();
    TControl::SetColor(FFocusColor);
}

void TAdvCustomCombo::RestoreNormalColor() {
    if (FFocusColor != clNone && FNormalColor != clNone) TControl::SetColor(FNormalColor);
}

// ---------------------------------------------------------------------------
// Drawing

void TAdvCustomCombo::RedrawBorder() {
    // The frame lies in the window's client area (a combo has no non-client
    // edge of its own), so both paint messages are asked for.
    if (FHandle && IsWindowVisible(FHandle))
        RedrawWindow(FHandle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN);
}

TComboFrame TAdvCustomCombo::FrameState() {
    TComboFrame f;
    f.Enabled = GetEnabled();
    f.Themed = FIsThemed;
    f.DisabledBorder = FDisabledBorder;
    f.Focused = HasFocusNow();
    f.FocusBorderActive = FocusBorderActive();
    f.Flat = FFlat;
    f.BorderColor = FBorderColor;
    f.FocusBorderColor = FFocusBorderColor;
    f.ParentColor = GetParent() ? GetParent()->GetBrush()->GetColor() : clBtnFace;
    f.Color = GetColor();
    f.FlatLineColor = FFlatLineColor;
    f.ButtonWidth = FButtonWidth;
    return f;
}

void TAdvCustomCombo::DrawControlBorder(HDC DC) {
    if (GetEnabled() && !FFlat && FBorderColor == clNone && FFocusBorderColor == clNone) return;
    if (!FHandle || !DC) return;
    RECT wr{}, cr{};
    GetWindowRect(FHandle, &wr);
    ::GetClientRect(FHandle, &cr);
    TRect W(0, 0, wr.right - wr.left, wr.bottom - wr.top);
    int save = SaveDC(DC);
    DrawComboBorders(DC, W, FrameState());
    if (GetStyle() != csSimple && !(FIsWinXP && ThemesInUse()))
        DrawComboButtonEdge(DC, W, cr.right, cr.bottom, FButtonWidth, IsActive(), FEtched, GetDroppedDown());
    RestoreDC(DC, save);
}

void TAdvCustomCombo::DrawButton(HDC DC) {
    RECT cr{}, wr{};
    ::GetClientRect(FHandle, &cr);
    GetWindowRect(FHandle, &wr);
    int cw = cr.right, ch = cr.bottom;
    RECT br{cw - FButtonWidth + 2, 0, wr.right - wr.left, wr.bottom - wr.top};
    InflateRect(&br, -1, -1);
    bool down = MouseButtonDown();

    if (FButtonColor == clNone) {
        HTHEME theme = ThemesInUse() ? apxpvs::OpenThemeData(FHandle, L"combobox") : nullptr;
        if (theme) {
            int state = ComboButtonThemeState(GetEnabled(), down, GetDroppedDown(), FButtonHover);
            apxpvs::DrawThemeBackground(theme, DC, CP_DROPDOWNBUTTON, state, &br, nullptr);
            apxpvs::CloseThemeData(theme);
        } else {
            DrawFrameControl(DC, &br, DFC_SCROLL,
                             GetEnabled() ? DFCS_SCROLLCOMBOBOX | DFCS_FLAT : DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE);
        }
    } else {
        // Hover and pressed colours left unset fall back to the plain ones.
        TColor fill = FButtonColor;
        if (FButtonHover && down && FButtonColorDown != clNone)
            fill = FButtonColorDown;
        else if (FButtonHover && !down && FButtonColorHot != clNone)
            fill = FButtonColorHot;
        RECT r{br.left - 1, br.top + 1, br.right - 1, br.bottom - 1};
        FillWith(DC, r, fill);
        if (FButtonBorderColor != clNone) {
            RECT line{r.left, r.top, r.left + 1, r.bottom};
            FillWith(DC, line, FButtonBorderColor);
        }
        TColor text = FButtonTextColor != clNone ? FButtonTextColor : clWindowText;
        if (down && FButtonTextColorDown != clNone) text = FButtonTextColorDown;
        COLORREF c = static_cast<COLORREF>(ColorToRGB(text));
        HBRUSH b = CreateSolidBrush(c);
        HPEN p = CreatePen(PS_SOLID, 1, c);
        HGDIOBJ ob = SelectObject(DC, b), op = SelectObject(DC, p);
        POINT tri[3] = {{r.left + 4, r.top + 7}, {r.left + 10, r.top + 7}, {r.left + 7, r.top + 10}};
        Polygon(DC, tri, 3);
        SelectObject(DC, ob);
        SelectObject(DC, op);
        DeleteObject(b);
        DeleteObject(p);
    }
    ExcludeClipRect(DC, cw - FButtonWidth - 4, 0, cw + 2, ch);
}

// ---------------------------------------------------------------------------
// Messages

bool TAdvCustomCombo::OwnLook() {
    return FFlat || FButtonColor != clNone || FBorderColor != clNone ||
           (FFocusBorderColor != clNone && HasFocusNow()) || (!GetEnabled() && ThemesInUse() && !FDisabledBorder);
}

void TAdvCustomCombo::WMPaint(TMessage& Message) {
    if (!FHandle || !OwnLook()) {
        TCustomComboBox::WndProc(Message);
        return;
    }
    // The framework's paint path gives the context (the message's, or the
    // window's own paint) to PaintWindow.
    PaintHandler(Message);
    Message.Result = 0;
}

void TAdvCustomCombo::PaintWindow(HDC DC) {
    if (!OwnLook()) {
        TCustomComboBox::PaintWindow(DC);
        return;
    }
    int save = SaveDC(DC);
    if (GetStyle() != csSimple) {
        RECT cr{};
        ::GetClientRect(FHandle, &cr);
        FillRect(DC, &cr, GetBrush()->GetHandle());
        DrawButton(DC);
    }
    TCustomComboBox::PaintWindow(DC);
    RestoreDC(DC, save);
    // The frame covers what the system painted at the edges: the frame's
    // one routine, moved from window to client coordinates.
    TRect client = GetClientRectInWindow();
    save = SaveDC(DC);
    OffsetViewportOrgEx(DC, -client.Left, -client.Top, nullptr);
    PaintNonClient(DC);
    RestoreDC(DC, save);
}

bool TAdvCustomCombo::FrameDrawn() {
    return FFlat || (!GetEnabled() && ThemesInUse() && !FDisabledBorder) ||
           (FFocusBorderColor != clNone && HasFocusNow()) || FBorderColor != clNone;
}

void TAdvCustomCombo::PaintNonClient(HDC DC) {
    TCustomComboBox::PaintNonClient(DC);
    if (FHandle && FrameDrawn()) DrawControlBorder(DC);
}

void TAdvCustomCombo::CMEnter(TMessage& Message) {
    if (!IsDesigning()) {
        FHasFocus = true;
        RedrawBorder();
        ApplyFocusColor();
        if (FFocusLabel) SetLabelBold(true);
    }
    TCustomComboBox::WndProc(Message);
}

void TAdvCustomCombo::CMExit(TMessage& Message) {
    if (!IsDesigning()) {
        FHasFocus = false;
        RedrawBorder();
        RestoreNormalColor();
        if (FFocusLabel) SetLabelBold(false);
    }
    TCustomComboBox::WndProc(Message);
}

void TAdvCustomCombo::WMSetFocus(TMessage& Message) {
    TFreeGuard guard(this);  // OnEnter may free the combo
    TCustomComboBox::WndProc(Message);
    if (guard.Freed()) return;
    if (FFocusBorderColor != clNone) Invalidate();
    ApplyFocusColor();
    if (FFocusLabel) SetLabelBold(true);
}

void TAdvCustomCombo::WMKillFocus(TMessage& Message) {
    TCustomComboBox::WndProc(Message);
    // The combo hands its focus on to its own edit part: that is no loss.
    HWND next = reinterpret_cast<HWND>(Message.WParam);
    if (next && FHandle && (next == FHandle || IsChild(FHandle, next))) return;
    RestoreNormalColor();
    if (FFocusLabel) SetLabelBold(false);
    Invalidate();
}

void TAdvCustomCombo::CMFontChanged(TMessage& Message) {
    TCustomComboBox::WndProc(Message);
    if (FLabel && GetParentFont()) {
        FLabel->SetFont(GetFont());
        UpdateLabel();
    }
}

void TAdvCustomCombo::CMParentFontChanged(TMessage& Message) {
    TCustomComboBox::WndProc(Message);
    if (!FLabel) return;
    if (GetParentFont()) FLabel->SetFont(GetFont());
    UpdateLabel();
}

void TAdvCustomCombo::CMMouseEnter(TMessage& Message) {
    TFreeGuard guard(this);  // the focus change's events may free the combo box
    TCustomComboBox::WndProc(Message);
    if (guard.Freed()) return;
    if (!FMouseInControl && GetEnabled()) {
        FMouseInControl = true;
        RedrawBorder();
    }
    if (FAutoFocus && !IsDesigning()) {
        TCustomForm* form = GetParentForm(this);
        if ((!form || (form->HandleAllocated() && form->GetHandle() == GetActiveWindow())) && CanFocus()) SetFocus();
        if (guard.Freed()) return;
    }
    if (FIsWinXP) Invalidate();
}

void TAdvCustomCombo::CMMouseLeave(TMessage& Message) {
    TFreeGuard guard(this);
    TCustomComboBox::WndProc(Message);
    if (guard.Freed()) return;
    if (FMouseInControl && GetEnabled()) {
        FMouseInControl = false;
        RedrawBorder();
    }
    FButtonHover = false;
    if (FIsWinXP) Invalidate();
}

void TAdvCustomCombo::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseMove may free the combo
    TCustomComboBox::MouseMove(Shift, X, Y);
    if (guard.Freed()) return;
    bool hover = X > GetWidth() - FButtonWidth && X < GetWidth();
    if (hover != FButtonHover) {
        FButtonHover = hover;
        Invalidate();
    }
}

// A flat combo shows its parent's colour while disabled and gets its own back
// when enabled again.
void TAdvCustomCombo::CMEnabledChanged(TMessage& Message) {
    if (FFlat && !IsLoading()) {
        if (GetEnabled()) {
            TControl::SetColor(FOldColor);
            SetParentColor(FOldParentColor);
        } else {
            FOldParentColor = GetParentColor();
            FOldColor = GetColor();
            SetParentColor(true);
        }
    }
    TCustomComboBox::WndProc(Message);
}

void TAdvCustomCombo::CNCommand(TMessage& Message) {
    WORD code = HIWORD(Message.WParam);
    TFreeGuard guard(this);  // OnChange, OnClick or OnDropDown may free the combo box
    TCustomComboBox::WndProc(Message);
    if (guard.Freed()) return;
    if (code != CBN_DROPDOWN && code != CBN_CLOSEUP) return;
    if (FHandle) {
        RECT cr{};
        ::GetClientRect(FHandle, &cr);
        cr.left = cr.right - FButtonWidth;
        InvalidateRect(FHandle, &cr, FALSE);
    }
    if (code == CBN_CLOSEUP && OnDropUp) OnDropUp(this);
}

void TAdvCustomCombo::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_ENTER: CMEnter(Message); return;
    case CM_EXIT: CMExit(Message); return;
    case CM_FONTCHANGED: CMFontChanged(Message); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); return;
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); return;
    case WM_PAINT: WMPaint(Message); return;
    case WM_SETFOCUS: WMSetFocus(Message); return;
    case WM_KILLFOCUS: WMKillFocus(Message); return;
    case CN_COMMAND: CNCommand(Message); return;
    }
    TCustomComboBox::WndProc(Message);
}

T_PUBLISHED(TAdvComboBox) {
    P.Unit(L"AdvCombo");
    P.Prop(L"AutoComplete", &C::GetAutoComplete, &C::SetAutoComplete).Default(true);
    P.Prop(L"AutoFocus", &C::GetAutoFocus, &C::SetAutoFocus).Default(false);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ButtonWidth", &C::GetButtonWidth, &C::SetButtonWidth);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clWindow);
    P.Prop(L"DisabledBorder", &C::GetDisabledBorder, &C::SetDisabledBorder).Default(true);
    P.Prop(L"DropDownCount", &C::GetDropDownCount, &C::SetDropDownCount).Default(8);
    P.Prop(L"DropWidth", &C::GetDropWidth, &C::SetDropWidth).Default(0);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Prop(L"Etched", &C::GetEtched, &C::SetEtched).Default(false);
    P.Prop(L"Flat", &C::GetFlat, &C::SetFlat).Default(false);
    P.Prop(L"FlatLineColor", &C::GetFlatLineColor, &C::SetFlatLineColor).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"FlatParentColor", &C::GetFlatParentColor, &C::SetFlatParentColor).Default(true);
    P.Prop(L"FocusBorder", &C::GetFocusBorder, &C::SetFocusBorder).Default(false);
    P.Prop(L"FocusBorderColor", &C::GetFocusBorderColor, &C::SetFocusBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"FocusColor", &C::GetFocusColor, &C::SetFocusColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"FocusLabel", &C::GetFocusLabel, &C::SetFocusLabel).Default(false);
    P.Prop(L"ItemHeight", &C::GetItemHeight, &C::SetItemHeight).Stored(&C::IsItemHeightStored);
    P.Prop(L"ItemIndex", &C::GetItemIndex, &C::SetItemIndex).Default(-1);
    P.Prop(L"Items", &C::GetItems, &C::SetItems);
    P.Prop(L"LabelAlwaysEnabled", &C::GetLabelAlwaysEnabled, &C::SetLabelAlwaysEnabled).Default(false);
    P.Prop(L"LabelCaption", &C::GetLabelCaption, &C::SetLabelCaption);
    P.Prop(L"LabelFont", &C::GetLabelFont, &C::SetLabelFont);
    P.Prop(L"LabelMargin", &C::GetLabelMargin, &C::SetLabelMargin).Default(4);
    P.Prop(L"LabelPosition", &C::GetLabelPosition, &C::SetLabelPosition).Default(lpLeftTop);
    P.Prop(L"LabelTransparent", &C::GetLabelTransparent, &C::SetLabelTransparent).Default(false);
    P.Prop(L"MaxLength", &C::GetMaxLength, &C::SetMaxLength).Default(0);
    P.Prop(L"ParentColor").Default(false);
    P.Prop(L"Sorted", &C::GetSorted, &C::SetSorted).Default(false);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(csDropDown);
    P.Prop(L"TabStop").Default(true);
    P.Prop(L"Text", &C::GetText, &C::SetText);
    P.Prop(L"Version", &C::GetVersion);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(true);
    P.Prop(L"OnChange", &C::OnChange);
    P.Prop(L"OnCloseUp", &C::OnCloseUp);
    P.Prop(L"OnDrawItem", &C::OnDrawItem);
    P.Prop(L"OnDropDown", &C::OnDropDown);
    P.Prop(L"OnDropUp", &C::OnDropUp);
    P.Prop(L"OnMeasureItem", &C::OnMeasureItem);
    P.Prop(L"OnSelect", &C::OnSelect);
}
