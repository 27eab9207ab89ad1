// Spin controls: a pair of arrow buttons that repeat while held
// (TAdvSpinButton with its TAdvTimerSpeedButtons) and the edit that steps a
// whole number, real number, date, time or hexadecimal number with them
// (TAdvSpinEdit).
#pragma once

#include "AttachedLabel.h"
#include "Buttons.h"
#include "Controls.h"
#include "Mask.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "Timers.h"

enum TSpinDirection { spVertical, spHorizontal };
enum TButtonDirection { bdLeft, bdRight, bdUp, bdDown };
enum TTimeBtnStateItem { tbFocusRect, tbAllowTimer };
using TTimeBtnState = TSet<TTimeBtnStateItem>;

T_ENUM_INFO(TSpinDirection, spVertical, spHorizontal);
T_ENUM_INFO(TButtonDirection, bdLeft, bdRight, bdUp, bdDown);
T_ENUM_INFO(TTimeBtnStateItem, tbFocusRect, tbAllowTimer);
T_SET_INFO(TTimeBtnState, TTimeBtnStateItem)

// The delays of a held arrow: the first repeat, then every further one.
constexpr uint32_t SpinInitRepeatPause = 400;
constexpr uint32_t SpinRepeatPause = 100;

// The default arrow glyphs (9 x 6, 16 colours): black arrows on a
// transparent (bottom-left colour) background.
void LoadDefaultSpinGlyph(TBitmap* Glyph, bool Up);

// The themed arrow: the part of the "spin" class for a direction, and its
// state (1 normal, 2 hot, 3 pressed, 4 disabled).
int SpinThemePart(TButtonDirection Direction);
int SpinThemeState(bool Enabled, bool Pressed, bool Hover);

// The high-contrast arrow: a black button with a white triangle near its
// right edge.
void DrawHighContrastSpinArrow(TCanvas* Canvas, const TRect& R, TButtonDirection Direction);

class TAdvSpinButton;

// A speed button that clicks again and again while it is held down.
class TAdvTimerSpeedButton : public TSpeedButton {
    T_CLASS(TAdvTimerSpeedButton, TSpeedButton)
public:
    explicit TAdvTimerSpeedButton(TComponent* AOwner);
    ~TAdvTimerSpeedButton() override;

    TTimeBtnState GetTimeBtnState() const { return FTimeBtnState; }
    void SetTimeBtnState(TTimeBtnState Value) { FTimeBtnState = Value; }
    TButtonDirection GetButtonDirection() const { return FButtonDirection; }
    void SetButtonDirection(TButtonDirection Value) { FButtonDirection = Value; }
    bool GetIsWinXP() const { return FIsWinXP; }
    bool GetHasMouse() const { return FHasMouse; }
    // The repeat timer (null before the first press).
    TTimer* GetRepeatTimer() const { return FRepeatTimer; }

    void WndProc(TMessage& Message) override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;

private:
    void TimerExpired(TObject* Sender);
    void InvalidateParent();

    TTimer* FRepeatTimer = nullptr;
    TTimeBtnState FTimeBtnState;
    TButtonDirection FButtonDirection = bdUp;
    bool FIsWinXP = false;
    bool FHasMouse = false;
};

// The two arrow buttons, stacked (vertical) or side by side (horizontal).
class TAdvSpinButton : public TWinControl {
    T_PUBLISHED_CLASS(TAdvSpinButton, TWinControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvSpinButton(TComponent* AOwner);

    TBitmap* GetUpGlyph() const { return FUpButton->GetGlyph(); }
    void SetUpGlyph(TBitmap* Value);
    TBitmap* GetDownGlyph() const { return FDownButton->GetGlyph(); }
    void SetDownGlyph(TBitmap* Value);
    TNumGlyphs GetUpNumGlyphs() const { return FUpButton->GetNumGlyphs(); }
    void SetUpNumGlyphs(TNumGlyphs Value) { FUpButton->SetNumGlyphs(Value); }
    TNumGlyphs GetDownNumGlyphs() const { return FDownButton->GetNumGlyphs(); }
    void SetDownNumGlyphs(TNumGlyphs Value) { FDownButton->SetNumGlyphs(Value); }
    TSpinDirection GetDirection() const { return FDirection; }
    void SetDirection(TSpinDirection Value);
    TWinControl* GetFocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);

    TColor GetButtonColor() const { return FButtonColor; }
    void SetButtonColor(TColor Value) { FButtonColor = Value; InvalidateButtons(); }
    TColor GetButtonColorHot() const { return FButtonColorHot; }
    void SetButtonColorHot(TColor Value) { FButtonColorHot = Value; InvalidateButtons(); }
    TColor GetButtonColorDown() const { return FButtonColorDown; }
    void SetButtonColorDown(TColor Value) { FButtonColorDown = Value; InvalidateButtons(); }
    TColor FButtonBorderColor = clNone;
    TColor FButtonTextColor = clNone;
    TColor FButtonTextColorHot = clNone;
    TColor FButtonTextColorDown = clNone;

    TAdvTimerSpeedButton* GetUpButton() const { return FUpButton; }
    TAdvTimerSpeedButton* GetDownButton() const { return FDownButton; }
    TAdvTimerSpeedButton* GetFocusedButton() const { return FFocusedButton; }

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;

private:
    TAdvTimerSpeedButton* CreateButton();
    void BtnClick(TObject* Sender);
    void BtnMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SetFocusBtn(TAdvTimerSpeedButton* Btn);
    // Lays the buttons out for W x H; returns the width the control takes.
    int AdjustSize(int W, int H);
    void InvalidateButtons();

    TAdvTimerSpeedButton* FUpButton;
    TAdvTimerSpeedButton* FDownButton;
    TAdvTimerSpeedButton* FFocusedButton;
    TWinControl* FFocusControl = nullptr;
    TSpinDirection FDirection = spVertical;
    TColor FButtonColor = clNone;
    TColor FButtonColorHot = clNone;
    TColor FButtonColorDown = clNone;
};

// The combo box's unit names a label position with three more values: the
// spin edit's own lies in a namespace named after its unit.
namespace AdvSpin {
enum TLabelPosition {
    lpLeftTop, lpLeftCenter, lpLeftBottom, lpTopLeft, lpBottomLeft, lpLeftTopLeft, lpLeftCenterLeft,
    lpLeftBottomLeft, lpTopCenter, lpBottomCenter
};
T_ENUM_INFO(TLabelPosition, lpLeftTop, lpLeftCenter, lpLeftBottom, lpTopLeft, lpBottomLeft, lpLeftTopLeft,
            lpLeftCenterLeft, lpLeftBottomLeft, lpTopCenter, lpBottomCenter);
}  // namespace AdvSpin

enum TAdvSpinType { sptNormal, sptFloat, sptDate, sptTime, sptHex };
enum TEditAlign { eaLeft, eaRight, eaCenter };

T_ENUM_INFO(TAdvSpinType, sptNormal, sptFloat, sptDate, sptTime, sptHex);
T_ENUM_INFO(TEditAlign, eaLeft, eaRight, eaCenter);

// What the spin edit's border depends on, taken from the control when it
// paints.
struct TSpinEditFrame {
    bool Enabled = true;
    bool Themed = false;  // common controls 6 or later
    bool DisabledBorder = true;
    bool Focused = false;
    bool MouseInControl = false;
    bool FocusBorder = false;
    bool Border3D = false;
    bool Flat = false;
    TColor BorderColor = clNone;
    TColor FocusBorderColor = clNone;
    TColor ParentColor = clBtnFace;
};

// Whether the spin edit draws a border of its own at all.
bool SpinEditDrawsBorder(const TSpinEditFrame& Frame);
// The border in Window (the window's rectangle at 0, 0): the disabled
// frame, the border and focus-border colours, the sunken 3D look, or two
// nested frames in the parent's colour.
void DrawSpinEditBorders(HDC DC, const TRect& Window, const TSpinEditFrame& Frame);

// An edit with arrow buttons at its right edge that step its value.
class TAdvSpinEdit : public TCustomMaskEdit {
    T_PUBLISHED_CLASS(TAdvSpinEdit, TCustomMaskEdit)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvSpinEdit(TComponent* AOwner);
    ~TAdvSpinEdit() override;

    // Values. Reading never raises; writing formats the text.
    int32_t GetValue();
    void SetValue(int32_t Value);
    double GetFloatValue();
    void SetFloatValue(double Value);
    TDateTime GetDateValue();
    void SetDateValue(TDateTime Value);
    TDateTime GetTimeValue();
    void SetTimeValue(TDateTime Value);
    int32_t GetHexValue();
    void SetHexValue(int32_t Value);

    // Only the value of the edit's own type is written to a description:
    // the others read its text as something else (a float's text as the
    // whole-number bound) and, read back after it, would overwrite it.
    bool IsValueStored() const { return FSpinType == sptNormal; }
    bool IsFloatValueStored() const { return FSpinType == sptFloat; }
    bool IsDateValueStored() const { return FSpinType == sptDate; }
    bool IsTimeValueStored() const { return FSpinType == sptTime; }
    bool IsHexValueStored() const { return FSpinType == sptHex; }

    TAdvSpinType GetSpinType() const { return FSpinType; }
    void SetSpinType(TAdvSpinType Value);
    int32_t GetPrecision() const { return FPrecision; }
    void SetPrecision(int32_t Value);
    bool GetShowSeconds() const { return FShowSeconds; }
    void SetShowSeconds(bool Value);
    TSpinDirection GetDirection() const { return FDirection; }
    void SetDirection(TSpinDirection Value);
    TEditAlign GetEditAlign() const { return FEditAlign; }
    void SetEditAlign(TEditAlign Value);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool Value);
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    String GetLabelCaption() const;
    void SetLabelCaption(const String& Value);
    AdvSpin::TLabelPosition GetLabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(AdvSpin::TLabelPosition Value) { FLabelPosition = Value; UpdateLabel(); }
    int32_t GetLabelMargin() const { return FLabelMargin; }
    void SetLabelMargin(int32_t Value) { FLabelMargin = Value; UpdateLabel(); }
    // The arrows: flat, and flat showing the parent through.
    bool GetSpinFlat() const { return FButton->GetUpButton()->GetFlat(); }
    void SetSpinFlat(bool Value);
    bool GetSpinTransparent() const { return FSpinTransparent; }
    void SetSpinTransparent(bool Value);
    bool GetLabelTransparent() const { return FLabelTransparent; }
    void SetLabelTransparent(bool Value) { FLabelTransparent = Value; UpdateLabel(); }
    // The label's font (the edit's own font when ParentFont is set).
    TFont* GetLabelFont() const { return FLabelFont; }
    void SetLabelFont(TFont* Value) { FLabelFont->Assign(Value); }
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; Invalidate(); }
    String GetVersion() const;
    void SetVersion(const String&) {}
    virtual int32_t GetVersionNr() const;

    // Looks that repaint when changed.
    bool GetDisabledBorder() const { return FDisabledBorder; }
    void SetDisabledBorder(bool Value) { FDisabledBorder = Value; Invalidate(); }
    TColor GetDisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(TColor Value) { FDisabledColor = Value; Invalidate(); }
    bool GetBorder3D() const { return FBorder3D; }
    void SetBorder3D(bool Value) { FBorder3D = Value; Invalidate(); }
    bool GetFocusBorder() const { return FFocusBorder; }
    void SetFocusBorder(bool Value) { FFocusBorder = Value; Invalidate(); }
    TColor GetFlatLineColor() const { return FFlatLineColor; }
    void SetFlatLineColor(TColor Value) { FFlatLineColor = Value; Invalidate(); }

    // Shows or hides the label with the edit.
    void SetVisible(bool Value);

    // The label stays enabled while the edit is disabled.
    bool GetLabelAlwaysEnabled() const { return FLabelAlwaysEnabled; }
    void SetLabelAlwaysEnabled(bool Value);

    TAdvSpinButton* GetButton() const { return FButton; }
    TLabel* GetSpinLabel() const { return FLabel.Get(); }
    bool GetIsThemed() const { return FIsThemed; }
    bool GetMouseInControl() const { return FMouseInControl; }
    // The border state the drawing routine takes.
    TSpinEditFrame FrameState();
    // The border into DC, whose origin is the window's top-left corner.
    void DrawBorders(HDC DC);

    virtual void StepUp(TObject* Sender);
    virtual void StepDown(TObject* Sender);
    void IncSmart();
    void DecSmart();
    void Init();
    // Whether the key filter lets Key in at the caret, given the text.
    virtual bool AcceptsChar(wchar_t& Key);

    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void SetParent(TWinControl* AParent) override;
    void SetEnabled(bool Value) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void GetChildren(TGetChildProc, TComponent*) override {}

    // Published plain settings.
    bool FEditorEnabled = true;
    bool FReturnIsTab = false;
    bool FSigned = false;
    bool FIncrementSmart = false;
    bool FAllowNullValue = true;
    bool FDefaultHandling = true;
    int32_t FMinValue = 0, FMaxValue = 0;
    double FMinFloatValue = 0, FMaxFloatValue = 0;
    TDateTime FMinDateValue = 0, FMaxDateValue = 0;
    int32_t FIncrement = 1;
    double FIncrementFloat = 0.1;
    int32_t FIncrementPage = 10;
    double FIncrementFloatPage = 1.0;
    uint16_t FIncrementHours = 1;
    uint16_t FIncrementMinutes = 1;
    TColor FFlatLineColor = clBlack;
    TColor FDisabledColor = clSilver;
    TColor FFocusColor = clWindow;
    TColor FFocusFontColor = clWindowText;
    TColor FFocusBorderColor = clNone;
    bool FDisabledBorder = true;
    bool FFocusBorder = false;
    bool FBorder3D = false;
    bool FFocusLabel = false;
    bool FAutoFocus = false;

    TNotifyEvent OnUpClick;
    TNotifyEvent OnDownClick;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    // The arrows lie inside the edit: sizing to the children would shrink
    // the edit to them. Its height follows the font in WM_SIZE instead.
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    // The system's text, then the frame (PaintNonClient), which the client
    // paint would cover where it lies over the client area.
    void PaintWindow(HDC DC) override;
    // The border and the flat underline, in window coordinates: from
    // WM_NCPAINT, from PaintTo, and after the client paint.
    void PaintNonClient(HDC DC) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void Change() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool Loading() const { return ComponentState().Contains(csLoading); }
    // Stores a date or time value (within the date bounds, when set) and
    // shows it in Format, keeping the caret where it was.
    void SetDateTimeValue(TDateTime& Field, TDateTime Value, const String& Format);
    void SetEditRect();
    void ResizeControl();
    void UpdateLabel();
    void SmartStep(int Sign);
    // An arrow's step, keeping the caret on its digit as a minus sign comes
    // or goes; false when no click may follow (read-only, or freed).
    bool ArrowStep(int Sign);
    void StepValue(int Sign);
    void PageStep(int Sign);
    int MinHeight();
    void WMChar(TMessage& Message);
    void WMPaste(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMPaint(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void CMEnter(TMessage& Message);
    void CMExit(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMParentFontChanged(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CNCommand(TMessage& Message);
    void CNCtlColor(TMessage& Message);
    // Asks for the border to be painted again (through the paint messages).
    void RedrawBorder();

    TAdvSpinButton* FButton;
    TAttachedLabel FLabel{this};
    bool FLabelAlwaysEnabled = false;
    bool FIsThemed = false;
    TAdvSpinType FSpinType = sptNormal;
    int32_t FPrecision = 0;
    bool FShowSeconds = true;
    TSpinDirection FDirection = spVertical;
    TEditAlign FEditAlign = eaLeft;
    bool FFlat = false;
    TColor FBorderColor = clNone;
    AdvSpin::TLabelPosition FLabelPosition = AdvSpin::lpLeftTop;
    int32_t FLabelMargin = 4;
    TDateTime FDateValue = 0;
    TDateTime FTimeValue = 0;
    int32_t FHexValue = 0;
    TColor FNormalColor = clWindow;
    TColor FFontColor = clWindowText;
    bool FUSDates = false;
    bool FBlockChange = false;
    bool FMouseInControl = false;
    bool FLabelTransparent = false;
    bool FSpinTransparent = false;
    bool FTransparent = false;
    TFont* FLabelFont;
    void LabelFontChanged(TObject* Sender);
};
