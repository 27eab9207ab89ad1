#include "AdvSpin.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "AdvStyleIF.h"
#include "Clipbrd.h"
#include "Forms.h"
#include "apxpvs.h"

using namespace AdvSpin;

// ===========================================================================
// Default glyphs

void LoadDefaultSpinGlyph(TBitmap* Glyph, bool Up) {
    // A 9 x 6 picture: the bottom-left pixel is the transparent colour
    // (silver); a 7-wide arrow of black centred in it.
    TBitmap bmp;
    bmp.SetPixelFormat(pf4bit);
    bmp.SetWidth(9);
    bmp.SetHeight(6);
    HDC dc = bmp.GetCanvas()->GetHandle();
    HBRUSH back = CreateSolidBrush(clSilver);
    RECT r{0, 0, 9, 6};
    FillRect(dc, &r, back);
    DeleteObject(back);
    // Rows 1..4: widths 1, 3, 5, 7 (up) or 7, 5, 3, 1 (down).
    for (int row = 0; row < 4; ++row) {
        int half = Up ? row : 3 - row;
        for (int x = 4 - half; x <= 4 + half; ++x) SetPixel(dc, x, 1 + row, RGB(0, 0, 0));
    }
    Glyph->Assign(&bmp);
}

int SpinThemePart(TButtonDirection Direction) {
    switch (Direction) {
    case bdUp: return 1;     // SPNP_UP
    case bdDown: return 2;   // SPNP_DOWN
    case bdRight: return 3;  // SPNP_UPHORZ
    case bdLeft: return 4;   // SPNP_DOWNHORZ
    }
    return 1;
}

int SpinThemeState(bool Enabled, bool Pressed, bool Hover) {
    if (!Enabled) return 4;
    if (Pressed) return 3;
    return Hover ? 2 : 1;
}

void DrawHighContrastSpinArrow(TCanvas* Canvas, const TRect& R, TButtonDirection Direction) {
    const int T = R.Top, Rt = R.Right;
    Canvas->GetPen()->SetColor(clBlack);
    Canvas->GetBrush()->SetColor(clBlack);
    Canvas->Rectangle(R);
    Canvas->GetPen()->SetColor(clWhite);
    Canvas->GetBrush()->SetColor(clWhite);
    switch (Direction) {
    case bdLeft: Canvas->Polygon({TPoint(Rt - 3, T + 5), TPoint(Rt - 6, T + 7), TPoint(Rt - 3, T + 9)}); break;
    case bdRight: Canvas->Polygon({TPoint(Rt - 6, T + 5), TPoint(Rt - 3, T + 7), TPoint(Rt - 6, T + 9)}); break;
    case bdUp: Canvas->Polygon({TPoint(Rt - 10, T + 6), TPoint(Rt - 4, T + 6), TPoint(Rt - 7, T + 3)}); break;
    case bdDown: Canvas->Polygon({TPoint(Rt - 10, T + 3), TPoint(Rt - 4, T + 3), TPoint(Rt - 7, T + 6)}); break;
    }
}

// ===========================================================================
// TAdvTimerSpeedButton

TAdvTimerSpeedButton::TAdvTimerSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {
    FIsWinXP = IsWinXPOrLater();
}

TAdvTimerSpeedButton::~TAdvTimerSpeedButton() { delete FRepeatTimer; }

void TAdvTimerSpeedButton::InvalidateParent() {
    if (TWinControl* p = GetParent(); p && p->HandleAllocated()) InvalidateRect(p->GetHandle(), nullptr, TRUE);
}

void TAdvTimerSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseDown may free the button
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    if (guard.Freed()) return;
    if (FTimeBtnState.Contains(tbAllowTimer)) {
        if (!FRepeatTimer) FRepeatTimer = Create<TTimer>(nullptr);
        FRepeatTimer->SetEnabled(false);
        FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TAdvTimerSpeedButton::TimerExpired));
        FRepeatTimer->SetInterval(SpinInitRepeatPause);
        FRepeatTimer->SetEnabled(true);
    }
    InvalidateParent();
}

void TAdvTimerSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // the click and OnMouseUp may free the button
    TSpeedButton::MouseUp(Button, Shift, X, Y);
    if (guard.Freed()) return;
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    InvalidateParent();
}

void TAdvTimerSpeedButton::TimerExpired(TObject*) {
    FRepeatTimer->SetInterval(SpinRepeatPause);
    if (FState == bsDown && GetMouseCapture()) {
        // A click that raises stops the repeating; the exception goes on.
        TFreeGuard guard(this);
        TScopeExit stop([&] {
            if (!guard.Freed()) FRepeatTimer->SetEnabled(false);
        });
        Click();
        stop.Release();
    }
}

void TAdvTimerSpeedButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        TSpeedButton::WndProc(Message);
        FHasMouse = true;
        Invalidate();
        return;
    case CM_MOUSELEAVE:
        TSpeedButton::WndProc(Message);
        FHasMouse = false;
        Invalidate();
        return;
    default: TSpeedButton::WndProc(Message);
    }
}

void TAdvTimerSpeedButton::Paint() {
    TRect R = GetClientRect();
    int L = R.Left, T = R.Top;
    TCanvas* cv = GetCanvas();
    HIGHCONTRASTW hc{};
    hc.cbSize = sizeof(hc);
    if (SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0) && (hc.dwFlags & HCF_HIGHCONTRASTON)) {
        DrawHighContrastSpinArrow(cv, R, FButtonDirection);
        return;
    }
    auto* spin = dynamic_cast<TAdvSpinButton*>(GetOwner());
    if (spin && spin->GetButtonColor() != clNone) {
        TColor c = FState == bsDown ? spin->GetButtonColorDown()
                   : FHasMouse      ? spin->GetButtonColorHot()
                                    : spin->GetButtonColor();
        cv->GetPen()->SetColor(c);
        cv->GetBrush()->SetColor(c);
        cv->Rectangle(R);
        cv->GetPen()->SetColor(clBlack);
        cv->GetBrush()->SetColor(clBlack);
        switch (FButtonDirection) {
        case bdLeft: cv->Polygon({TPoint(L + 5, T + 5), TPoint(L + 3, T + 7), TPoint(L + 5, T + 9)}); break;
        case bdRight: cv->Polygon({TPoint(L + 3, T + 5), TPoint(L + 5, T + 7), TPoint(L + 3, T + 9)}); break;
        case bdUp: cv->Polygon({TPoint(L + 4, T + 4), TPoint(L + 8, T + 4), TPoint(L + 6, T + 2)}); break;
        case bdDown: cv->Polygon({TPoint(L + 4, T + 2), TPoint(L + 8, T + 2), TPoint(L + 6, T + 4)}); break;
        }
        return;
    }
    if (FIsWinXP && apxpvs::ThemeLibraryBound() && apxpvs::IsThemeActive() && spin && spin->HandleAllocated()) {
        if (HTHEME theme = apxpvs::OpenThemeData(spin->GetHandle(), L"spin")) {
            RECT r = R;
            apxpvs::DrawThemeBackground(theme, cv->GetHandle(), SpinThemePart(FButtonDirection),
                                        SpinThemeState(GetEnabled(), FState == bsDown, FHasMouse), &r, nullptr);
            apxpvs::CloseThemeData(theme);
            return;
        }
    }
    if (FButtonDirection == bdLeft || FButtonDirection == bdRight) {
        UINT flags = FButtonDirection == bdLeft ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT;
        if (FState == bsDown) flags |= DFCS_PUSHED;
        if (!GetEnabled()) flags |= DFCS_INACTIVE;
        if (GetFlat()) flags |= DFCS_FLAT;
        RECT r = R;
        DrawFrameControl(cv->GetHandle(), &r, DFC_SCROLL, flags);
        return;
    }
    TSpeedButton::Paint();
}

// ===========================================================================
// TAdvSpinButton

TAdvSpinButton::TAdvSpinButton(TComponent* AOwner) : TWinControl(AOwner) {
    ControlStyle.Exclude(csAcceptsControls);
    ControlStyle.Exclude(csSetCaption);
    ControlStyle.Include(csOpaque);
    FUpButton = CreateButton();
    FDownButton = CreateButton();
    SetUpGlyph(nullptr);
    SetDownGlyph(nullptr);
    FUpButton->SetButtonDirection(bdUp);
    FDownButton->SetButtonDirection(bdDown);
    SetBounds(0, 0, 15, 25);
    FFocusedButton = FUpButton;
}

TAdvTimerSpeedButton* TAdvSpinButton::CreateButton() {
    auto* b = Create<TAdvTimerSpeedButton>(this);
    b->OnClick = TNotifyEvent(this, &TAdvSpinButton::BtnClick);
    b->OnMouseDown = TMouseEvent(this, &TAdvSpinButton::BtnMouseDown);
    b->SetVisible(true);
    b->SetEnabled(true);
    b->SetTimeBtnState(TTimeBtnState{tbAllowTimer});
    b->SetParent(this);
    return b;
}

void TAdvSpinButton::SetUpGlyph(TBitmap* Value) {
    if (!FUpButton) return;
    if (Value) {
        FUpButton->SetGlyph(Value);
    } else {
        LoadDefaultSpinGlyph(FUpButton->GetGlyph(), true);
        FUpButton->SetNumGlyphs(1);
        FUpButton->Invalidate();
    }
}

void TAdvSpinButton::SetDownGlyph(TBitmap* Value) {
    if (!FDownButton) return;
    if (Value) {
        FDownButton->SetGlyph(Value);
    } else {
        LoadDefaultSpinGlyph(FDownButton->GetGlyph(), false);
        FDownButton->SetNumGlyphs(1);
        FDownButton->Invalidate();
    }
}

void TAdvSpinButton::InvalidateButtons() {
    if (FUpButton) FUpButton->Invalidate();
    if (FDownButton) FDownButton->Invalidate();
}

void TAdvSpinButton::SetDirection(TSpinDirection Value) {
    if (Value == FDirection) return;
    FDirection = Value;
    if (FUpButton) FUpButton->SetButtonDirection(Value == spHorizontal ? bdRight : bdUp);
    if (FDownButton) FDownButton->SetButtonDirection(Value == spHorizontal ? bdLeft : bdDown);
    SetWidth(Value == spHorizontal ? 20 : 15);
    if (HandleAllocated()) RecreateWnd();
    InvalidateButtons();
}

void TAdvSpinButton::SetFocusControl(TWinControl* Value) {
    SetWatched(this, FFocusControl, Value);
}

void TAdvSpinButton::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    ClearWatched(FFocusControl, AComponent);
    // The two buttons are this control's own, yet reachable from outside
    // (UpButton, DownButton): one freed there, or moved to another parent
    // and freed with it, is forgotten here, and the focus goes to the other.
    ClearWatched(FUpButton, AComponent);
    ClearWatched(FDownButton, AComponent);
    if (ClearWatched(FFocusedButton, AComponent)) FFocusedButton = FUpButton ? FUpButton : FDownButton;
}

int TAdvSpinButton::AdjustSize(int W, int H) {
    if (!FUpButton || !FDownButton || ComponentState().Contains(csLoading)) return W;
    if (FDirection == spVertical) {
        W = std::max(W, 15);
        int bh = (H + 2) / 2;
        FUpButton->SetBounds(0, 0, W, bh);
        FDownButton->SetBounds(0, FUpButton->GetHeight(), W, bh);
    } else {
        W = std::max(W, 20);
        FDownButton->SetBounds(0, 0, W / 2, H);
        FUpButton->SetBounds(W / 2 + 1, 0, W / 2, H);
    }
    return W;
}

void TAdvSpinButton::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    int w = AdjustSize(AWidth, AHeight);
    TWinControl::SetBounds(ALeft, ATop, w, AHeight);
}

void TAdvSpinButton::Loaded() {
    TFreeGuard guard(this);  // loading's handlers may free the spin button
    TWinControl::Loaded();
    if (guard.Freed()) return;
    int w = AdjustSize(GetWidth(), GetHeight());
    if (w != GetWidth()) SetWidth(w);
}

void TAdvSpinButton::BtnClick(TObject* Sender) {
    if (Sender == FUpButton) {
        if (OnUpClick) OnUpClick(this);
    } else if (Sender == FDownButton && OnDownClick) {
        OnDownClick(this);
    }
}

void TAdvSpinButton::SetFocusBtn(TAdvTimerSpeedButton* Btn) {
    if (!Btn || !GetTabStop() || !CanFocus() || Btn == FFocusedButton) return;
    if (FFocusedButton)
        FFocusedButton->SetTimeBtnState(FFocusedButton->GetTimeBtnState() - TTimeBtnState{tbFocusRect});
    FFocusedButton = Btn;
    if (Focused()) {
        FFocusedButton->SetTimeBtnState(FFocusedButton->GetTimeBtnState() + TTimeBtnState{tbFocusRect});
        Invalidate();
    }
}

void TAdvSpinButton::BtnMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    if (Button != mbLeft) return;
    SetFocusBtn(static_cast<TAdvTimerSpeedButton*>(Sender));
    if (FFocusControl && FFocusControl->GetTabStop() && FFocusControl->CanFocus() && !FFocusControl->Focused())
        FFocusControl->SetFocus();
    else if (GetTabStop() && !Focused() && CanFocus())
        SetFocus();
}

void TAdvSpinButton::KeyDown(uint16_t& Key, TShiftState) {
    switch (Key) {
    case VK_SPACE:
        if (FFocusedButton) FFocusedButton->Click();
        break;
    case VK_UP:
        SetFocusBtn(FUpButton);
        if (FUpButton) FUpButton->Click();
        break;
    case VK_DOWN:
        SetFocusBtn(FDownButton);
        if (FDownButton) FDownButton->Click();
        break;
    }
}

void TAdvSpinButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SIZE: {
        TFreeGuard guard(this);  // OnResize may free the button
        TWinControl::WndProc(Message);
        if (guard.Freed()) return;
        int w = AdjustSize(GetWidth(), GetHeight());
        if (w != GetWidth()) SetWidth(w);
        Message.Result = 0;
        return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (TAdvTimerSpeedButton* b = FFocusedButton) {
            TTimeBtnState state = b->GetTimeBtnState();
            if (Message.Msg == WM_SETFOCUS)
                state.Include(tbFocusRect);
            else
                state.Exclude(tbFocusRect);
            b->SetTimeBtnState(state);
            b->Invalidate();
        }
        return;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS; return;
    default: TWinControl::WndProc(Message);
    }
}

T_PUBLISHED(TAdvSpinButton) {
    P.Unit(L"AdvSpin");
    P.Prop(L"Align");
    P.Prop(L"Anchors");
    P.Prop(L"Enabled");
    P.Prop(L"TabStop");
    P.Prop(L"Visible");
    P.Prop(L"Direction", &C::GetDirection, &C::SetDirection).Default(spVertical);
    P.Prop(L"DownGlyph", &C::GetDownGlyph, &C::SetDownGlyph);
    P.Prop(L"DownNumGlyphs", &C::GetDownNumGlyphs, &C::SetDownNumGlyphs).Default(1);
    P.Prop(L"FocusControl", &C::GetFocusControl, &C::SetFocusControl);
    P.Prop(L"UpGlyph", &C::GetUpGlyph, &C::SetUpGlyph);
    P.Prop(L"UpNumGlyphs", &C::GetUpNumGlyphs, &C::SetUpNumGlyphs).Default(1);
    P.Prop(L"ButtonColor", &C::GetButtonColor, &C::SetButtonColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ButtonColorHot", &C::GetButtonColorHot, &C::SetButtonColorHot).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ButtonColorDown", &C::GetButtonColorDown, &C::SetButtonColorDown)
        .Type(TypeInfoTColor())
        .Default(clNone);
    P.Prop(L"ButtonBorderColor", &C::FButtonBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ButtonTextColor", &C::FButtonTextColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ButtonTextColorHot", &C::FButtonTextColorHot).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ButtonTextColorDown", &C::FButtonTextColorDown).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"OnUpClick", &C::OnUpClick);
    P.Prop(L"OnDownClick", &C::OnDownClick);
}

// ===========================================================================
// TAdvSpinEdit

namespace {

// The date part of a date-time (whole days) and the time part.
double DatePart(TDateTime D) { return std::floor(D); }
double TimePart(TDateTime D) { return D - std::floor(D); }

int DaysInMonth(int Year, int Month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return Month == 2 && leap ? 29 : days[Month - 1];
}

// Moves a date by Months (a year is 12), keeping the time of day; a day that
// the target month lacks becomes its last day (31 March less a month is the
// end of February, 29 February plus a year is 28 February).
TDateTime AddMonths(TDateTime D, int Months) {
    uint16_t y, m, d;
    DecodeDate(D, y, m, d);
    int total = y * 12 + (m - 1) + Months;
    int ny = total / 12, nm = total % 12 + 1;
    if (ny < 1 || ny > 9999) return D;
    int nd = std::min<int>(d, DaysInMonth(ny, nm));
    return EncodeDate(static_cast<uint16_t>(ny), static_cast<uint16_t>(nm), static_cast<uint16_t>(nd)) +
           TimePart(D);
}

// A number character of any script (the locale's digits as well as 0-9).
bool IsNumberChar(wchar_t c) {
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE1, &c, 1, &type) && (type & C1_DIGIT);
}

bool IsHexLetter(wchar_t c) { return (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }
bool IsHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || IsHexLetter(c); }

// A whole-number result pinned to the 32-bit range instead of wrapping.
int32_t ClampToInt32(double V) {
    if (std::isnan(V)) return 0;
    return static_cast<int32_t>(std::clamp(V, double(std::numeric_limits<int32_t>::min()),
                                           double(std::numeric_limits<int32_t>::max())));
}

// The dates the date routines can encode: 1 January 1 to 31 December 9999.
constexpr double FirstDate = -693593.0, LastDate = 2958465.0;

String TimeFormat(bool Seconds) { return Seconds ? L"h:nn:ss" : L"h:nn"; }

}  // namespace

bool SpinEditDrawsBorder(const TSpinEditFrame& F) {
    return !F.Enabled || F.Flat || (F.FocusBorder && F.MouseInControl) || F.Border3D ||
           F.FocusBorderColor != clNone || F.BorderColor != clNone;
}

void DrawSpinEditBorders(HDC DC, const TRect& Window, const TSpinEditFrame& F) {
    RECT r = Window;
    auto frame = [&](TColor c) {
        HBRUSH b = CreateSolidBrush(ColorToRGB(c));
        FrameRect(DC, &r, b);
        DeleteObject(b);
    };
    if (!F.Enabled && F.Themed && F.DisabledBorder) {
        frame(clSilver);
    } else if (F.BorderColor == clNone || (F.Focused && F.FocusBorderColor != clNone)) {
        if (F.FocusBorderColor == clNone && F.Enabled) {
            if ((F.FocusBorder && (F.MouseInControl || F.Focused)) || F.Border3D) {
                DrawEdge(DC, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
                frame(clBtnFace);
            } else {
                // Two frames in the parent's colour: the edit sits flush
                // in its parent.
                frame(F.ParentColor);
                InflateRect(&r, -1, -1);
                frame(F.ParentColor);
            }
        } else if (F.FocusBorderColor != clNone && F.Focused) {
            frame(F.FocusBorderColor);
        }
    } else {
        frame(F.BorderColor);
    }
}

TAdvSpinEdit::TAdvSpinEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    FButton = Create<TAdvSpinButton>(this);
    FButton->SetBounds(0, 0, 15, 17);
    FButton->SetVisible(true);
    FButton->SetParent(this);
    FButton->SetFocusControl(this);
    FButton->OnUpClick = TNotifyEvent(this, &TAdvSpinEdit::StepUp);
    FButton->OnDownClick = TNotifyEvent(this, &TAdvSpinEdit::StepDown);
    FIsThemed = IsComCtl6OrLater();
    SetText(L"0");
    ControlStyle.Exclude(csSetCaption);
    FLabelFont = new TFont();
    FLabelFont->OnChange = TNotifyEvent(this, &TAdvSpinEdit::LabelFontChanged);
}

TAdvSpinEdit::~TAdvSpinEdit() {
    FLabel.Free();
    delete FLabelFont;
}

void TAdvSpinEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomMaskEdit::Notification(AComponent, Operation);
    if (Operation == opRemove) FLabel.Removed(AComponent);
}

void TAdvSpinEdit::LabelFontChanged(TObject*) {
    if (FLabel && !GetParentFont()) FLabel->SetFont(FLabelFont);
    UpdateLabel();
}

void TAdvSpinEdit::SetSpinFlat(bool Value) {
    for (TAdvTimerSpeedButton* b : {FButton->GetUpButton(), FButton->GetDownButton()})
        if (b) b->SetFlat(Value);
}

void TAdvSpinEdit::SetSpinTransparent(bool Value) {
    FSpinTransparent = Value;
    for (TAdvTimerSpeedButton* b : {FButton->GetUpButton(), FButton->GetDownButton()})
        if (b) b->SetTransparent(Value);
    ResizeControl();
}

int32_t TAdvSpinEdit::GetVersionNr() const { return (1 << 24) | (5 << 16) | (1 << 8) | 2; }

String TAdvSpinEdit::GetVersion() const {
    return VersionNumberText(static_cast<uint32_t>(GetVersionNr()));
}

// --- values ---------------------------------------------------------------

int32_t TAdvSpinEdit::GetValue() {
    String s = Trim(GetText());
    if (s.empty()) return 0;
    int32_t v;
    return TryStrToInt(s, v) ? v : FMinValue;
}

void TAdvSpinEdit::SetValue(int32_t Value) {
    if ((FMinValue != 0 || FMaxValue != 0) && !Loading()) Value = std::clamp(Value, FMinValue, std::max(FMinValue, FMaxValue));
    TFreeGuard guard(this);  // OnChange may free the editor
    SetText(IntToStr(Value));
    if (guard.Freed()) return;
    if (!FEditorEnabled && GetAutoSelect() && HandleAllocated()) SelectAll();
}

double TAdvSpinEdit::GetFloatValue() {
    String s = Trim(GetText());
    if (s.empty()) return 0;
    double v;
    // Not a number: the whole-number lower bound, as for Value.
    return TryStrToFloat(s, v) ? v : FMinValue;
}

void TAdvSpinEdit::SetFloatValue(double Value) {
    if (!std::isfinite(Value)) return;  // a step past the largest number
    if (FMinFloatValue != FMaxFloatValue && !Loading())
        Value = std::clamp(Value, FMinFloatValue, std::max(FMinFloatValue, FMaxFloatValue));
    String s;
    if (FPrecision < 0)
        s = FloatToStrF(Value, ffGeneral, 4, 4);
    else if (FPrecision > 0)
        s = FloatToStrF(Value, ffFixed, 15, std::min(FPrecision, 15));
    else
        s = FloatToStr(Value);
    SetText(s);
}

TDateTime TAdvSpinEdit::GetDateValue() {
    String s = Trim(GetText());
    if (s.empty() || s == L"0") return Now();
    TDateTime d;
    if (!TryStrToDateTime(s, d, FormatSettings())) return FMinDateValue;
    return TimePart(FDateValue) + DatePart(d);
}

void TAdvSpinEdit::SetDateTimeValue(TDateTime& Field, TDateTime Value, const String& Format) {
    Field = Value;
    if (Loading()) return;
    // Equal bounds mean none, as for the other kinds of value: clamping to
    // 0..0 would pin every time to midnight.
    if (FMinDateValue != FMaxDateValue) Field = std::clamp(Field, FMinDateValue, std::max(FMinDateValue, FMaxDateValue));
    int32_t caret = HandleAllocated() ? GetSelStart() : 0;
    TFreeGuard guard(this);  // OnChange may free the editor
    SetText(FormatDateTime(Format, Field));
    if (guard.Freed()) return;
    if (HandleAllocated()) SetSelStart(caret);
}

void TAdvSpinEdit::SetDateValue(TDateTime Value) {
    SetDateTimeValue(FDateValue, Value, FormatSettings().ShortDateFormat);
}

TDateTime TAdvSpinEdit::GetTimeValue() {
    String s = Trim(GetText());
    if (s.empty()) return 0;
    if (!FShowSeconds) s += String(1, FormatSettings().TimeSeparator) + L"00";
    TDateTime t;
    if (!TryStrToDateTime(s, t, FormatSettings())) return 0;
    return DatePart(FTimeValue) + TimePart(t);
}

void TAdvSpinEdit::SetTimeValue(TDateTime Value) { SetDateTimeValue(FTimeValue, Value, TimeFormat(FShowSeconds)); }

int32_t TAdvSpinEdit::GetHexValue() {
    String s = GetText();
    uint32_t v = 0;
    // Digits after "0x"; reading stops at the first character that is none.
    for (size_t i = 2; i < s.size() && IsHexDigit(s[i]); ++i) {
        wchar_t c = static_cast<wchar_t>(towupper(s[i]));
        v = v * 16 + static_cast<uint32_t>(c <= L'9' ? c - L'0' : c - L'A' + 10);
    }
    return static_cast<int32_t>(v);
}

void TAdvSpinEdit::SetHexValue(int32_t Value) {
    String s = L"0x" + IntToHex(static_cast<uint32_t>(Value), 1);
    if (GetMaxLength() > 0 && static_cast<int32_t>(s.size()) > GetMaxLength()) return;
    FHexValue = Value;
    if (!Loading()) SetText(s);
}

void TAdvSpinEdit::SetSpinType(TAdvSpinType Value) {
    FSpinType = Value;
    if (Loading()) return;
    // The value as the old type read it goes through the new type's writer.
    TScopeExit unblock([this, old = FBlockChange] { FBlockChange = old; });
    FBlockChange = true;
    switch (Value) {
    case sptNormal: SetValue(GetValue()); break;
    case sptFloat: SetFloatValue(GetFloatValue()); break;
    case sptDate: SetDateValue(GetDateValue()); break;
    case sptTime: SetTimeValue(GetTimeValue()); break;
    case sptHex: SetHexValue(GetValue()); break;
    }
}

void TAdvSpinEdit::SetPrecision(int32_t Value) {
    FPrecision = Value;
    if (FSpinType == sptFloat) SetFloatValue(GetFloatValue());
}

void TAdvSpinEdit::SetShowSeconds(bool Value) {
    // A description may name the seconds before the type: what is read is
    // kept, and Loaded shows the time with it.
    if (Loading()) {
        FShowSeconds = Value;
        return;
    }
    if (FSpinType != sptTime) return;
    TDateTime t = GetTimeValue();
    FShowSeconds = Value;
    SetTimeValue(t);
}

void TAdvSpinEdit::Change() {
    if (!FBlockChange) TCustomMaskEdit::Change();
}

// --- stepping ---------------------------------------------------------------

void TAdvSpinEdit::SmartStep(int Sign) {
    String t = GetText();
    int32_t p = GetSelStart();
    bool isFloat = FSpinType == sptFloat;
    double step;
    if (p == 0 || (p == 1 && !t.empty() && t[0] == L'-')) {
        step = isFloat ? FIncrementFloat : FIncrement;
    } else {
        int n = static_cast<int>(t.size()) - p;
        size_t dp = t.find(FormatSettings().DecimalSeparator);
        int f = dp == String::npos ? -1 : static_cast<int>(t.size() - dp - 1);
        if (n < f) {
            if (!isFloat) return;
            step = std::pow(10.0, -(f - n));
        } else {
            step = std::pow(10.0, n - f - 1);
        }
    }
    if (isFloat)
        SetFloatValue(GetFloatValue() + Sign * step);
    else if (FSpinType == sptNormal)
        SetValue(ClampToInt32(double(GetValue()) + Sign * step));
}

void TAdvSpinEdit::IncSmart() { SmartStep(1); }
void TAdvSpinEdit::DecSmart() { SmartStep(-1); }

void TAdvSpinEdit::StepValue(int Sign) {
    int32_t caret = GetSelStart();
    String t = GetText();
    switch (FSpinType) {
    case sptNormal:
        if (FIncrementSmart) SmartStep(Sign);
        else SetValue(ClampToInt32(double(GetValue()) + double(Sign) * FIncrement));
        break;
    case sptFloat:
        if (FIncrementSmart) SmartStep(Sign);
        else SetFloatValue(GetFloatValue() + Sign * FIncrementFloat);
        break;
    case sptDate: {
        size_t s1 = t.find(FormatSettings().DateSeparator);
        size_t s2 = s1 == String::npos ? String::npos : t.find(FormatSettings().DateSeparator, s1 + 1);
        int field = static_cast<size_t>(caret) <= s1 ? 0 : static_cast<size_t>(caret) <= s2 ? 1 : 2;
        // Field 0 and 1 are day and month in the locale's order; 2 the year.
        bool month = field == 0 ? FUSDates : field == 1 ? !FUSDates : false;
        TDateTime d = GetDateValue();
        if (field == 2) d = AddMonths(d, 12 * Sign);
        else if (month) d = AddMonths(d, Sign);
        else if (DatePart(d) + Sign >= FirstDate && DatePart(d) + Sign <= LastDate) d += Sign;
        SetDateValue(d);
        break;
    }
    case sptTime: {
        size_t s1 = t.find(FormatSettings().TimeSeparator);
        size_t s2 = s1 == String::npos ? String::npos : t.find(FormatSettings().TimeSeparator, s1 + 1);
        double step;
        if (static_cast<size_t>(caret) <= s1 && s1 != String::npos && FIncrementHours != 0)
            step = FIncrementHours / 24.0;
        else if (s2 != String::npos && static_cast<size_t>(caret) > s2 && FShowSeconds)
            step = 1 / 86400.0;
        else
            step = FIncrementMinutes / 1440.0;
        TDateTime v = GetTimeValue();
        // Never below midnight: a step down larger than the time is skipped.
        if (Sign < 0 && TimePart(v) + 1e-9 < step) break;
        SetTimeValue(v + Sign * step);
        break;
    }
    case sptHex: SetHexValue(ClampToInt32(double(GetHexValue()) + double(Sign) * FIncrement)); break;
    }
}

bool TAdvSpinEdit::ArrowStep(int Sign) {
    int32_t caret = GetSelStart(), sel = GetSelLength();
    String before = GetText();
    String df = UpperCase(FormatSettings().ShortDateFormat);
    FUSDates = df.find(L'M') < df.find(L'D');
    if (GetReadOnly()) {
        MessageBeep(0);
        return false;
    }
    TFreeGuard guard(this);  // OnChange may free the editor
    StepValue(Sign);
    if (guard.Freed()) return false;
    String after = GetText();
    bool minusBefore = !before.empty() && before[0] == L'-', minusAfter = !after.empty() && after[0] == L'-';
    if (minusAfter && !minusBefore) ++caret;
    if (!minusAfter && minusBefore && caret > 0) --caret;
    SetSelStart(caret);
    SetSelLength(sel);
    // A step up that changes a number's length selects the whole number.
    if (Sign > 0 && after.size() != before.size() && FSpinType != sptDate && FSpinType != sptTime)
        SetSelLength(static_cast<int32_t>(after.size()));
    if (after != before) SetModified(true);
    return true;
}

void TAdvSpinEdit::StepUp(TObject*) {
    if (ArrowStep(1) && OnUpClick) OnUpClick(this);
}

void TAdvSpinEdit::StepDown(TObject*) {
    if (ArrowStep(-1) && OnDownClick) OnDownClick(this);
}

void TAdvSpinEdit::PageStep(int Sign) {
    if (FSpinType == sptNormal) SetValue(ClampToInt32(double(GetValue()) + double(Sign) * FIncrementPage));
    else if (FSpinType == sptFloat) SetFloatValue(GetFloatValue() + Sign * FIncrementFloatPage);
}

// --- keys -------------------------------------------------------------------

void TAdvSpinEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    TFreeGuard guard(this);  // OnKeyDown and the OnChange of a step may free the editor
    TCustomMaskEdit::KeyDown(Key, Shift);
    if (guard.Freed()) return;
    if (Key == VK_RETURN && FReturnIsTab) {
        Key = VK_TAB;
        PostMessageW(GetHandle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    if (Key == VK_DELETE) {
        if (!FEditorEnabled || (FSpinType == sptHex && GetSelStart() < 2)) Key = 0;
        return;
    }
    if (Key != VK_PRIOR && Key != VK_NEXT && Key != VK_UP && Key != VK_DOWN) return;
    int32_t caret = GetSelStart(), sel = GetSelLength();
    String before = GetText();
    bool smart = FIncrementSmart && sel == 0;
    int sign = Key == VK_PRIOR || Key == VK_UP ? 1 : -1;
    if (Key == VK_PRIOR || Key == VK_NEXT) {
        if (smart) SmartStep(sign);
        else PageStep(sign);
        if (guard.Freed()) return;
    } else if (smart && (FSpinType == sptNormal || FSpinType == sptFloat)) {
        SmartStep(sign);
        if (guard.Freed()) return;
    } else {
        // Stepping keeps the caret itself.
        if (sign > 0) StepUp(this);
        else StepDown(this);
        Key = 0;
        return;
    }
    SetSelStart(caret);
    SetSelLength(sel);
    if (GetText() != before) SetModified(true);
    Key = 0;
}

bool TAdvSpinEdit::AcceptsChar(wchar_t& Key) {
    const TFormatSettings& fs = FormatSettings();
    wchar_t dec = fs.DecimalSeparator, th = fs.ThousandSeparator, ts = fs.TimeSeparator, ds = fs.DateSeparator;
    auto isSep = [&](wchar_t c) { return c == dec || c == th || c == ts || c == ds; };
    auto isSign = [](wchar_t c) { return c == L'+' || c == L'-'; };
    bool ctrl = Key < 32 && Key != VK_RETURN;
    bool ok = isSep(Key) || IsNumberChar(Key) || isSign(Key) || ctrl;
    if (FSpinType == sptNormal && isSep(Key) && !IsNumberChar(Key)) ok = false;
    bool numeric = FSpinType == sptNormal || FSpinType == sptFloat;
    auto shared = [&](wchar_t sep) { return sep == dec || sep == th || isSign(sep); };
    if (Key == ts && FSpinType != sptTime && !(shared(ts) && numeric)) ok = false;
    if (Key == ds && FSpinType != sptDate && !(shared(ds) && numeric)) ok = false;
    String t = GetText();
    int32_t caret = HandleAllocated() ? GetSelStart() : 0;
    int32_t sel = HandleAllocated() ? GetSelLength() : 0;
    if (FSpinType == sptFloat && Key != VK_ESCAPE && Key != VK_RETURN && Key != VK_BACK) {
        if (Key == th) Key = dec;
        if (Key == dec) {
            if (sel == static_cast<int32_t>(t.size()) && !t.empty()) ok = true;
            else if (t.find(dec) != String::npos || FPrecision == 0) ok = false;
        }
        size_t p = t.find(dec);
        if (ok && FPrecision > 0 && p != String::npos && caret > static_cast<int32_t>(p) && sel == 0 &&
            static_cast<int32_t>(t.size()) >= static_cast<int32_t>(p) + 1 + FPrecision)
            ok = false;
    }
    if (FSpinType == sptTime) {
        if (Key == L',' || Key == L'.') Key = ts;
        // A time holds two separators with seconds, one without.
        size_t have = static_cast<size_t>(std::count(t.begin(), t.end(), ts));
        if (Key == ts) ok = have < (FShowSeconds ? 2u : 1u);
    }
    if (FSpinType == sptHex) {
        ok = (IsNumberChar(Key) || IsHexLetter(Key) || ctrl) && caret >= 2;
        if (Key == VK_BACK && caret <= 2 && sel == 0) ok = false;
    }
    if (!FEditorEnabled) ok = ctrl && Key != VK_BACK;
    return ok;
}

void TAdvSpinEdit::KeyPress(wchar_t& Key) {
    if (!AcceptsChar(Key)) {
        MessageBeep(0);
        Key = 0;
        return;
    }
    TCustomMaskEdit::KeyPress(Key);
}

void TAdvSpinEdit::WMChar(TMessage& Message) {
    wchar_t ch = static_cast<wchar_t>(Message.WParam);
    if (ch == L'+') return;
    if (ch == L'-' && !(FSpinType == sptDate && FormatSettings().DateSeparator == L'-')) {
        if (FSigned && FEditorEnabled && !GetReadOnly()) {
            String t = GetText();
            int32_t caret = GetSelStart();
            if (!t.empty() && t[0] == L'-') {
                t.erase(0, 1);
                caret = std::max(0, caret - 1);
            } else {
                t.insert(0, 1, L'-');
                ++caret;
            }
            TFreeGuard guard(this);  // OnChange may free the editor
            SetText(t);
            if (guard.Freed()) return;
            SetSelStart(caret);
            SetModified(true);
        }
        wchar_t k = L'-';
        TWinControl::KeyPress(k);
        return;
    }
    if (ch == VK_RETURN) {
        wchar_t k = ch;
        TFreeGuard guard(this);  // OnKeyPress may free the editor
        if (OnKeyPress) OnKeyPress(this, k);
        if (guard.Freed()) return;
        if (!FDefaultHandling && GetParent()) {
            PostMessageW(GetParent()->GetHandle(), WM_KEYDOWN, VK_RETURN, 0);
            TCustomForm* f = GetParentForm(this);
            if (f && f->GetKeyPreview()) TCustomMaskEdit::WndProc(Message);
            else PostMessageW(GetParent()->GetHandle(), WM_KEYUP, VK_RETURN, 0);
        }
        return;
    }
    TCustomMaskEdit::WndProc(Message);
}

void TAdvSpinEdit::WMPaste(TMessage& Message) {
    if (!FEditorEnabled || GetReadOnly()) return;
    if (!Clipboard()->HasFormat(CF_UNICODETEXT)) return;
    String clip;
    try {
        clip = Clipboard()->GetAsText();
    } catch (const EClipboardException&) {
        return;  // held by another window just now: nothing is pasted
    }
    String t = GetText();
    int32_t s = GetSelStart(), l = GetSelLength();
    t.replace(static_cast<size_t>(s), static_cast<size_t>(l), clip);
    double v;
    if (!TryStrToFloat(t, v)) return;
    TCustomMaskEdit::WndProc(Message);
}

// --- focus and exit ---------------------------------------------------------

void TAdvSpinEdit::CMExit(TMessage& Message) {
    if (!FAllowNullValue || !GetText().empty()) {
        switch (FSpinType) {
        case sptNormal: {
            int32_t v = GetValue();
            if ((FMinValue != 0 || FMaxValue != 0) && (v < FMinValue || v > FMaxValue)) SetValue(v);
            break;
        }
        case sptFloat: SetFloatValue(GetFloatValue()); break;
        case sptDate: {
            TDateTime d = GetDateValue();
            if (FMinDateValue != FMaxDateValue && (d < FMinDateValue || d > FMaxDateValue)) SetDateValue(d);
            break;
        }
        case sptTime: {
            TDateTime d = GetTimeValue();
            if (FMinDateValue != FMaxDateValue && (d < FMinDateValue || d > FMaxDateValue)) SetTimeValue(d);
            break;
        }
        case sptHex: {
            int32_t v = GetHexValue();
            if (FMinValue != 0 || FMaxValue != 0) v = std::clamp(v, FMinValue, std::max(FMinValue, FMaxValue));
            SetHexValue(v);
            break;
        }
        }
    }
    TCustomMaskEdit::WndProc(Message);
}

void TAdvSpinEdit::WMSetFocus(TMessage& Message) {
    TFreeGuard guard(this);  // OnEnter may free the editor
    TCustomMaskEdit::WndProc(Message);
    if (guard.Freed()) return;
    if (FFocusBorderColor != clNone) RedrawBorder();
    if (FFocusColor != clNone) {
        SetColor(FFocusColor);
        // The arrows and the label are laid out again around the new look.
        if (IsWinXPOrLater()) ResizeControl();
        if (guard.Freed()) return;
    }
    if (FFocusFontColor != clNone) {
        FFontColor = GetFont()->GetColor();
        GetFont()->SetColor(FFocusFontColor);
    }
    if (FFocusLabel) {
        FLabel.SetBold(true);
        UpdateLabel();  // bold is wider: it keeps its margin to the edit
    }
}

void TAdvSpinEdit::WMKillFocus(TMessage& Message) {
    // OnExit, the value written back and the new size run the user's
    // handlers, which may free the edit.
    TFreeGuard guard(this);
    TCustomMaskEdit::WndProc(Message);
    if (guard.Freed()) return;
    if (FFocusColor != clNone && FNormalColor != clNone) SetColor(FNormalColor);
    if (FFocusLabel) {
        FLabel.SetBold(false);
        UpdateLabel();
    }
    if (FFocusFontColor != clNone) GetFont()->SetColor(FFontColor);
    if (!FAllowNullValue && GetText().empty()) {
        switch (FSpinType) {
        case sptNormal:
            if (FMinValue != FMaxValue) SetValue(FMinValue);
            break;
        case sptHex:
            // Written as a hexadecimal text, which a hex edit reads back.
            if (FMinValue != FMaxValue) SetHexValue(FMinValue);
            break;
        case sptFloat:
            if (FMinFloatValue != FMaxFloatValue) SetFloatValue(FMinFloatValue);
            break;
        case sptDate:
            if (FMinDateValue != FMaxDateValue) SetDateValue(FMinDateValue);
            break;
        case sptTime:
            // A time edit gets its earliest time, written as a time.
            if (FMinDateValue != FMaxDateValue) SetTimeValue(FMinDateValue);
            break;
        }
        if (guard.Freed()) return;
    }
    if (IsWinXPOrLater())
        ResizeControl();
    else
        Invalidate();
    if (!guard.Freed()) RedrawBorder();
}

void TAdvSpinEdit::CMEnter(TMessage& Message) {
    // Entering selects the whole text, except while a click places the
    // caret in an editable text.
    bool clicking = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    if (GetAutoSelect() && HandleAllocated() && !(clicking && FEditorEnabled)) SelectAll();
    TCustomMaskEdit::WndProc(Message);
}

// --- layout -----------------------------------------------------------------

void TAdvSpinEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    Params.Style |= ES_MULTILINE | WS_CLIPCHILDREN;
    if (FEditAlign == eaRight) Params.Style |= ES_RIGHT;
    if (FEditAlign == eaCenter) Params.Style |= ES_CENTER;
}

void TAdvSpinEdit::CreateWnd() {
    // The new window's size reaches resize handlers, which may free it.
    TFreeGuard createGuard(this);
    TCustomMaskEdit::CreateWnd();
    if (createGuard.Freed()) return;
    SetEditRect();
}

bool TAdvSpinEdit::CanAutoSize(int&, int&) { return true; }

void TAdvSpinEdit::SetEditRect() {
    if (!HandleAllocated()) return;
    TRect cr = GetClientRect();
    RECT r;
    bool noBorder = GetBorderStyle() == bsNone;
    if (FFlat) {
        r = RECT{2, 4, cr.Right - FButton->GetWidth() - 4, cr.Bottom - 4};
    } else {
        r.left = r.top = noBorder ? 2 : 0;
        if (!GetCtl3D()) r.left += 2;
        r.right = cr.Right - FButton->GetWidth() - (noBorder ? 2 : 0) - 2;
        r.bottom = cr.Bottom + 1;
    }
    SendMessageW(GetHandle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

int TAdvSpinEdit::MinHeight() {
    // Measured without any window.
    const TEXTMETRICW sys = TTextMeasure(static_cast<HFONT>(GetStockObject(SYSTEM_FONT))).Metrics();
    const TEXTMETRICW own = TTextMeasure(GetFont()).Metrics();
    int i = std::min(sys.tmHeight, own.tmHeight) / 4;
    int h = own.tmHeight + i + 2;
    if (GetBorderStyle() == bsSingle) h += 4 * GetSystemMetrics(SM_CYBORDER);
    return h;
}

void TAdvSpinEdit::ResizeControl() {
    TFreeGuard guard(this);  // the resize handlers may free the edit
    int w = GetWidth();
    SetWidth(w + 1);
    if (!guard.Freed()) SetWidth(w);
}

void TAdvSpinEdit::WMSize(TMessage& Message) {
    TFreeGuard guard(this);  // OnResize may free the edit
    TCustomMaskEdit::WndProc(Message);
    if (guard.Freed()) return;
    int mh = MinHeight();
    if (GetHeight() < mh) {
        SetHeight(mh);
        return;
    }
    int extra = GetBorderStyle() == bsNone ? 4 : 0;
    int bw = FButton->GetWidth();
    if (GetCtl3D())
        FButton->SetBounds(GetWidth() - bw - 4 + extra, 0, bw, GetHeight() - 5 + extra);
    else
        FButton->SetBounds(GetWidth() - bw - 1, 2, bw, GetHeight() - 3);
    SetEditRect();
}

void TAdvSpinEdit::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TFreeGuard guard(this);  // the resize handlers may free the control
    TCustomMaskEdit::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (guard.Freed()) return;
    UpdateLabel();
}

void TAdvSpinEdit::SetDirection(TSpinDirection Value) {
    FDirection = Value;
    FButton->SetDirection(Value);
    ResizeControl();
}

void TAdvSpinEdit::SetEditAlign(TEditAlign Value) {
    FEditAlign = Value;
    if (HandleAllocated()) RecreateWnd();
}

void TAdvSpinEdit::SetFlat(bool Value) {
    if (Loading()) {
        FFlat = Value;
        return;
    }
    if (FFlat == Value) return;
    FFlat = Value;
    if (Value) {
        FNormalColor = GetColor();
        SetBorderStyle(bsNone);
    } else {
        if (FNormalColor != clNone) SetColor(FNormalColor);
        SetBorderStyle(bsSingle);
    }
    SetEditRect();
    Invalidate();
}

void TAdvSpinEdit::SetBorderColor(TColor Value) {
    FBorderColor = Value;
    if (HandleAllocated()) RedrawNonClient();
}

// --- label ------------------------------------------------------------------

String TAdvSpinEdit::GetLabelCaption() const { return FLabel.GetCaption(); }

void TAdvSpinEdit::SetLabelCaption(const String& Value) {
    if (!FLabel) FLabel.Make()->SetFont(GetParentFont() ? GetFont() : FLabelFont);
    FLabel->SetCaption(Value);
    UpdateLabel();
}

void TAdvSpinEdit::SetLabelAlwaysEnabled(bool Value) {
    FLabelAlwaysEnabled = Value;
    if (!FLabel) return;
    FLabel->SetEnabled(Value || GetEnabled());
    FLabel->Invalidate();
}

void TAdvSpinEdit::UpdateLabel() {
    if (!FLabel) return;
    FLabel->SetTransparent(FLabelTransparent);
    // The spin edit's positions are the first ten of the shared ones.
    FLabel.Place(static_cast<::TLabelPosition>(FLabelPosition), FLabelMargin);
}

void TAdvSpinEdit::SetVisible(bool Value) {
    TCustomMaskEdit::SetVisible(Value);
    if (FLabel) FLabel->SetVisible(Value);
}

void TAdvSpinEdit::SetParent(TWinControl* AParent) {
    TCustomMaskEdit::SetParent(AParent);
    UpdateLabel();
}

void TAdvSpinEdit::SetEnabled(bool Value) {
    bool changed = GetEnabled() != Value;
    TCustomMaskEdit::SetEnabled(Value);
    if (FLabel && changed && !Loading() && !ComponentState().Contains(csDesigning) && !FLabelAlwaysEnabled)
        FLabel->SetEnabled(Value);
}

// --- painting ---------------------------------------------------------------

TSpinEditFrame TAdvSpinEdit::FrameState() {
    TSpinEditFrame f;
    f.Enabled = GetEnabled();
    f.Themed = FIsThemed;
    f.DisabledBorder = FDisabledBorder;
    f.Focused = HandleAllocated() && Focused();
    f.MouseInControl = FMouseInControl;
    f.FocusBorder = FFocusBorder;
    f.Border3D = FBorder3D;
    f.Flat = FFlat;
    f.BorderColor = FBorderColor;
    f.FocusBorderColor = FFocusBorderColor;
    f.ParentColor = GetParent() ? GetParent()->GetBrush()->GetColor() : clBtnFace;
    return f;
}

void TAdvSpinEdit::DrawBorders(HDC DC) {
    if (!HandleAllocated() || ComponentState().Contains(csDesigning)) return;
    TSpinEditFrame f = FrameState();
    if (!SpinEditDrawsBorder(f)) return;
    int save = SaveDC(DC);
    DrawSpinEditBorders(DC, TRect(0, 0, GetWidth(), GetHeight()), f);
    RestoreDC(DC, save);
}

void TAdvSpinEdit::RedrawBorder() {
    // The border lies in the window's frame and, without an edge, over the
    // client area: both are painted again.
    if (HandleAllocated() && IsWindowVisible(GetHandle()))
        RedrawWindow(GetHandle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

void TAdvSpinEdit::WMPaint(TMessage& Message) {
    // Through the framework's paint path, so the underline and the border
    // reach a context given with the message (a rendering) as well.
    TFreeGuard alive(this);  // the parent's paint behind a transparent edit may free it
    PaintHandler(Message);
    if (!alive.Freed()) FButton->Update();
}

void TAdvSpinEdit::PaintWindow(HDC DC) {
    // The system edit clips a context it is given to its text area and
    // leaves it so; the underline and the border lie outside that.
    int saved = SaveDC(DC);
    TCustomMaskEdit::PaintWindow(DC);
    RestoreDC(DC, saved);
    TRect client = GetClientRectInWindow();
    saved = SaveDC(DC);
    OffsetViewportOrgEx(DC, -client.Left, -client.Top, nullptr);
    PaintNonClient(DC);
    RestoreDC(DC, saved);
}

void TAdvSpinEdit::PaintNonClient(HDC DC) {
    TCustomMaskEdit::PaintNonClient(DC);
    if (!HandleAllocated()) return;
    TSpinEditFrame f = FrameState();
    // The flat look's parent-coloured frames lie under its underline, a
    // coloured or sunken border over it.
    bool nested = f.Flat && f.Enabled && f.BorderColor == clNone && f.FocusBorderColor == clNone &&
                  !f.Border3D && !(f.FocusBorder && (f.MouseInControl || f.Focused));
    if (nested) DrawBorders(DC);
    if (FFlat) {
        RECT er{};
        SendMessageW(GetHandle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&er));
        TRect client = GetClientRectInWindow();
        HPEN pen = CreatePen(PS_SOLID, 1, ColorToRGB(FFlatLineColor));
        HGDIOBJ old = SelectObject(DC, pen);
        MoveToEx(DC, client.Left + er.left, client.Bottom - 1, nullptr);
        LineTo(DC, client.Left + er.right, client.Bottom - 1);
        SelectObject(DC, old);
        DeleteObject(pen);
    }
    if (!nested) DrawBorders(DC);
}

void TAdvSpinEdit::WMEraseBkgnd(TMessage& Message) {
    if (!FTransparent) {
        TCustomMaskEdit::WndProc(Message);
        return;
    }
    DrawParentBackground(reinterpret_cast<HDC>(Message.WParam));
    Message.Result = 1;
}

void TAdvSpinEdit::CNCtlColor(TMessage& Message) {
    TCustomMaskEdit::WndProc(Message);
    if (FTransparent) {
        SetBkMode(reinterpret_cast<HDC>(Message.WParam), TRANSPARENT);
        Message.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
}

void TAdvSpinEdit::CNCommand(TMessage& Message) {
    if (HIWORD(Message.WParam) == EN_CHANGE && FBlockChange) {
        Message.Result = 0;
        return;
    }
    TCustomMaskEdit::WndProc(Message);
    if (HIWORD(Message.WParam) == EN_CHANGE && FTransparent) Invalidate();
}

void TAdvSpinEdit::CMFontChanged(TMessage& Message) {
    if (FLabel && (Loading() || ComponentState().Contains(csDesigning))) FLabel->SetFont(GetFont());
    TCustomMaskEdit::WndProc(Message);
    SetEditRect();
}

void TAdvSpinEdit::CMParentFontChanged(TMessage& Message) {
    TCustomMaskEdit::WndProc(Message);
    if (FLabel && GetParentFont()) {
        FLabel->SetFont(GetFont());
        UpdateLabel();
    }
}

void TAdvSpinEdit::CMMouseEnter(TMessage& Message) {
    TFreeGuard guard(this);  // the focus change's events may free the editor
    TCustomMaskEdit::WndProc(Message);
    if (guard.Freed()) return;
    if (FAutoFocus && !ComponentState().Contains(csDesigning) && CanFocus()) {
        TCustomForm* f = GetParentForm(this);
        if (f && f->HandleAllocated() && GetActiveWindow() == f->GetHandle()) SetFocus();
        if (guard.Freed()) return;
    }
    FMouseInControl = true;
    if (FFocusBorder) RedrawBorder();
    if (OnMouseEnter) OnMouseEnter(this);
}

void TAdvSpinEdit::CMMouseLeave(TMessage& Message) {
    TFreeGuard guard(this);
    TCustomMaskEdit::WndProc(Message);
    if (guard.Freed()) return;
    FMouseInControl = false;
    if (FFocusBorder) RedrawBorder();
    if (OnMouseLeave) OnMouseLeave(this);
}

void TAdvSpinEdit::CMEnabledChanged(TMessage& Message) {
    TCustomMaskEdit::WndProc(Message);
    for (TAdvTimerSpeedButton* b : {FButton->GetUpButton(), FButton->GetDownButton()})
        if (b) b->SetEnabled(GetEnabled());
    if (ComponentState().Contains(csDesigning) || Loading()) return;
    if (GetEnabled()) {
        if (FNormalColor != clNone) SetColor(FNormalColor);
    } else {
        FNormalColor = GetColor();
        if (FDisabledColor != clNone) SetColor(FDisabledColor);
    }
}

void TAdvSpinEdit::Init() {
    FNormalColor = GetColor();
    if (!GetEnabled() && FDisabledColor != clNone) SetColor(FDisabledColor);
}

void TAdvSpinEdit::Loaded() {
    // Loading, and the sizing and text changes below, run the user's
    // handlers, which may free the edit.
    TFreeGuard guard(this);
    TCustomMaskEdit::Loaded();
    if (guard.Freed()) return;
    const TColor entryColor = GetColor();
    FBlockChange = true;
    Init();
    if (FSpinType == sptDate) SetText(FormatDateTime(FormatSettings().ShortDateFormat, FDateValue));
    if (FSpinType == sptTime) SetText(FormatDateTime(TimeFormat(FShowSeconds), FTimeValue));
    if (FSpinType == sptHex) SetText(L"0x" + IntToHex(static_cast<uint32_t>(FHexValue), 1));
    SetSpinType(FSpinType);
    if (guard.Freed()) return;
    // The flat look; a plain edit keeps the border style it was read with
    // (the flat setter's way back would force a single border on it).
    if (FFlat) SetBorderStyle(bsNone);
    SetEditRect();
    Invalidate();
    if (guard.Freed()) return;
    SetBounds(GetLeft(), GetTop(), GetWidth(), GetHeight());
    if (guard.Freed()) return;
    String df = UpperCase(FormatSettings().ShortDateFormat);
    FUSDates = df.find(L'M') < df.find(L'D');
    if (FLabel && !GetEnabled() && !FLabelAlwaysEnabled) FLabel->SetEnabled(false);
    if (!GetCtl3D()) ResizeControl();
    if (guard.Freed()) return;
    FBlockChange = false;
    FNormalColor = entryColor;
    if (!GetEnabled() && FDisabledColor != clNone) SetColor(FDisabledColor);
}

void TAdvSpinEdit::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_CHAR: WMChar(Message); return;
    case WM_PASTE: WMPaste(Message); return;
    case WM_CUT:
        if (FEditorEnabled && !GetReadOnly()) TCustomMaskEdit::WndProc(Message);
        return;
    case WM_KEYDOWN:
        // Ctrl+Enter steps up.
        if (Message.WParam == VK_RETURN && (GetKeyState(VK_CONTROL) & 0x8000))
            PostMessageW(GetHandle(), WM_KEYDOWN, VK_UP, 0);
        TCustomMaskEdit::WndProc(Message);
        return;
    case WM_SIZE: WMSize(Message); return;
    case WM_PAINT: WMPaint(Message); return;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); return;
    case WM_SETFOCUS: WMSetFocus(Message); return;
    case WM_KILLFOCUS: WMKillFocus(Message); return;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORSTATIC: CNCtlColor(Message); return;
    case CN_COMMAND: CNCommand(Message); return;
    case CM_ENTER: CMEnter(Message); return;
    case CM_EXIT: CMExit(Message); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); return;
    case CM_FONTCHANGED: CMFontChanged(Message); return;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); return;
    case CM_TEXTCHANGED:
        if (!FBlockChange) TCustomMaskEdit::WndProc(Message);
        return;
    case CM_SHOWINGCHANGED:
        TCustomMaskEdit::WndProc(Message);
        if (FLabel) FLabel->SetVisible(GetVisible());
        return;
    case CM_MOUSEENTER: CMMouseEnter(Message); return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    default: TCustomMaskEdit::WndProc(Message);
    }
}

T_PUBLISHED(TAdvSpinEdit) {
    P.Unit(L"AdvSpin");
    P.Prop(L"Anchors");
    P.Prop(L"Align");
    P.Prop(L"Constraints");
    P.Prop(L"AutoSelect", &C::GetAutoSelect, &C::SetAutoSelect).Default(true);
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Type(TypeInfoTBorderStyle()).Default(bsSingle);
    P.Prop(L"Color");
    P.Prop(L"Ctl3D");
    P.Prop(L"Enabled");
    P.Prop(L"Font");
    P.Prop(L"MaxLength", &C::GetMaxLength, &C::SetMaxLength).Default(0);
    P.Prop(L"ParentColor");
    P.Prop(L"ParentFont");
    P.Prop(L"ReadOnly", &C::GetReadOnly, &C::SetReadOnly).Default(false);
    P.Prop(L"ShowHint");
    P.Prop(L"TabOrder");
    P.Prop(L"TabStop").Default(true);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(true);
    P.Prop(L"AllowNullValue", &C::FAllowNullValue).Default(true);
    P.Prop(L"AutoFocus", &C::FAutoFocus).Default(false);
    P.Prop(L"LabelFont", &C::GetLabelFont, &C::SetLabelFont);
    P.Prop(L"LabelTransparent", &C::GetLabelTransparent, &C::SetLabelTransparent).Default(false);
    P.Prop(L"SpinFlat", &C::GetSpinFlat, &C::SetSpinFlat).Default(false);
    P.Prop(L"SpinTransparent", &C::GetSpinTransparent, &C::SetSpinTransparent).Default(false);
    P.Prop(L"Transparent", &C::GetTransparent, &C::SetTransparent).Default(false);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"DateValue", &C::GetDateValue, &C::SetDateValue).Stored(&C::IsDateValueStored);
    P.Prop(L"Direction", &C::GetDirection, &C::SetDirection).Default(spVertical);
    P.Prop(L"DisabledBorder", &C::GetDisabledBorder, &C::SetDisabledBorder).Default(true);
    P.Prop(L"DisabledColor", &C::GetDisabledColor, &C::SetDisabledColor).Type(TypeInfoTColor()).Default(clSilver);
    P.Prop(L"EditAlign", &C::GetEditAlign, &C::SetEditAlign).Default(eaLeft);
    P.Prop(L"EditorEnabled", &C::FEditorEnabled).Default(true);
    P.Prop(L"Flat", &C::GetFlat, &C::SetFlat).Default(false);
    P.Prop(L"FlatLineColor", &C::GetFlatLineColor, &C::SetFlatLineColor).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"FloatValue", &C::GetFloatValue, &C::SetFloatValue).Stored(&C::IsFloatValueStored);
    P.Prop(L"FocusBorder", &C::GetFocusBorder, &C::SetFocusBorder).Default(false);
    P.Prop(L"FocusBorderColor", &C::FFocusBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"FocusColor", &C::FFocusColor).Type(TypeInfoTColor()).Default(clWindow);
    P.Prop(L"FocusFontColor", &C::FFocusFontColor).Type(TypeInfoTColor()).Default(clWindowText);
    P.Prop(L"FocusLabel", &C::FFocusLabel).Default(false);
    P.Prop(L"HexValue", &C::GetHexValue, &C::SetHexValue).Stored(&C::IsHexValueStored);
    P.Prop(L"Increment", &C::FIncrement).Default(1);
    P.Prop(L"IncrementFloat", &C::FIncrementFloat);
    P.Prop(L"IncrementFloatPage", &C::FIncrementFloatPage);
    P.Prop(L"IncrementHours", &C::FIncrementHours).Default(1);
    P.Prop(L"IncrementMinutes", &C::FIncrementMinutes).Default(1);
    P.Prop(L"IncrementPage", &C::FIncrementPage).Default(10);
    P.Prop(L"IncrementSmart", &C::FIncrementSmart).Default(false);
    P.Prop(L"LabelAlwaysEnabled", &C::GetLabelAlwaysEnabled, &C::SetLabelAlwaysEnabled).Default(false);
    P.Prop(L"LabelCaption", &C::GetLabelCaption, &C::SetLabelCaption);
    P.Prop(L"LabelMargin", &C::GetLabelMargin, &C::SetLabelMargin).Default(4);
    P.Prop(L"LabelPosition", &C::GetLabelPosition, &C::SetLabelPosition).Default(AdvSpin::lpLeftTop);
    P.Prop(L"MaxDateValue", &C::FMaxDateValue);
    P.Prop(L"MaxFloatValue", &C::FMaxFloatValue);
    P.Prop(L"MaxValue", &C::FMaxValue).Default(0);
    P.Prop(L"MinDateValue", &C::FMinDateValue);
    P.Prop(L"MinFloatValue", &C::FMinFloatValue);
    P.Prop(L"MinValue", &C::FMinValue).Default(0);
    P.Prop(L"Precision", &C::GetPrecision, &C::SetPrecision).Default(0);
    P.Prop(L"ReturnIsTab", &C::FReturnIsTab).Default(false);
    P.Prop(L"ShowSeconds", &C::GetShowSeconds, &C::SetShowSeconds).Default(true);
    P.Prop(L"Signed", &C::FSigned).Default(false);
    P.Prop(L"SpinType", &C::GetSpinType, &C::SetSpinType).Default(sptNormal);
    P.Prop(L"TimeValue", &C::GetTimeValue, &C::SetTimeValue).Stored(&C::IsTimeValueStored);
    P.Prop(L"Value", &C::GetValue, &C::SetValue).Stored(&C::IsValueStored);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion);
    P.Prop(L"OnChange", &C::OnChange);
    P.Prop(L"OnUpClick", &C::OnUpClick);
    P.Prop(L"OnDownClick", &C::OnDownClick);
    P.Prop(L"OnMouseEnter", &C::OnMouseEnter);
    P.Prop(L"OnMouseLeave", &C::OnMouseLeave);
}

