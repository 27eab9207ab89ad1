// A combo box that draws its own frame and drop-down button: an optional flat
// look (1-pixel frame and an underline), border, focus-border and button
// colours, a colour for the focused state, and a caption label it creates,
// places beside itself and enables together with itself.
#pragma once

#include "AttachedLabel.h"
#include "StdCtrls.h"

// What the combo's frame depends on, taken from the control when it paints.
struct TComboFrame {
    bool Enabled = true;
    bool Themed = false;  // common controls 6 or later
    bool DisabledBorder = true;
    bool Focused = false;
    bool FocusBorderActive = false;
    bool Flat = false;
    TColor BorderColor = clNone;
    TColor FocusBorderColor = clNone;
    TColor ParentColor = clBtnFace;
    TColor Color = clWindow;
    TColor FlatLineColor = clBlack;
    int ButtonWidth = 17;
};

// The themed drop-down button's state (1 normal, 2 hot, 3 pressed, 4
// disabled) for a mouse button held down, the list dropped down and the
// mouse over the button.
int ComboButtonThemeState(bool Enabled, bool MouseDown, bool DroppedDown, bool Hover);

// The combo's frame in Window (the window's rectangle at 0, 0): the
// disabled, border-colour, focus-border-colour, sunken focus and flat
// frames, and the flat look's underline.
void DrawComboBorders(HDC DC, const TRect& Window, const TComboFrame& Frame);
// The classic drop-down button's edge (raised or etched, flat while the list
// is down; a plain face while the combo is not active).
void DrawComboButtonEdge(HDC DC, const TRect& Window, int ClientWidth, int ClientHeight, int ButtonWidth,
                         bool Active, bool Etched, bool DroppedDown);

class TAdvCustomCombo : public TCustomComboBox {
    T_CLASS(TAdvCustomCombo, TCustomComboBox)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvCustomCombo(TComponent* AOwner);
    ~TAdvCustomCombo() override;

    void Loaded() override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void SetEnabled(bool Value) override;
    // The label moves to the combo's new parent.
    void SetParent(TWinControl* AParent) override;
    void WndProc(TMessage& Message) override;

    // 1.4.0.0 packed as major, minor, release, build (one byte each).
    virtual int32_t GetVersionNr();
    String GetVersion();

    // Colour and visibility also reach the remembered colour and the label.
    void SetColor(TColor Value);
    void SetVisible(bool Value);

    // Selects the first item equal to AString; nothing when there is none.
    void SelectItem(const String& AString);

    bool GetAutoFocus() const { return FAutoFocus; }
    void SetAutoFocus(bool Value) { FAutoFocus = Value; }
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool Value);
    bool GetEtched() const { return FEtched; }
    void SetEtched(bool Value);
    int32_t GetButtonWidth() const { return FButtonWidth; }
    // Only 14..32 are taken.
    void SetButtonWidth(int32_t Value);
    bool GetFocusBorder() const { return FFocusBorder; }
    void SetFocusBorder(bool Value) { FFocusBorder = Value; }
    int32_t GetDropWidth() const { return FDropWidth; }
    void SetDropWidth(int32_t Value);
    TColor GetFlatLineColor() const { return FFlatLineColor; }
    void SetFlatLineColor(TColor Value);
    bool GetFlatParentColor() const { return FFlatParentColor; }
    void SetFlatParentColor(bool Value);
    TColor GetFocusColor() const { return FFocusColor; }
    void SetFocusColor(TColor Value) { FFocusColor = Value; }
    TColor GetFocusBorderColor() const { return FFocusBorderColor; }
    void SetFocusBorderColor(TColor Value) { FFocusBorderColor = Value; }
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    bool GetDisabledBorder() const { return FDisabledBorder; }
    void SetDisabledBorder(bool Value) { FDisabledBorder = Value; }
    bool GetFocusLabel() const { return FFocusLabel; }
    void SetFocusLabel(bool Value) { FFocusLabel = Value; }

    // The caption label (created by the first caption set).
    TLabel* GetComboLabel() const { return FLabel.Get(); }
    String GetLabelCaption() const;
    void SetLabelCaption(const String& Value);
    bool GetLabelAlwaysEnabled() const { return FLabelAlwaysEnabled; }
    void SetLabelAlwaysEnabled(bool Value);
    bool GetLabelTransparent() const { return FLabelTransparent; }
    void SetLabelTransparent(bool Value);
    int32_t GetLabelMargin() const { return FLabelMargin; }
    void SetLabelMargin(int32_t Value);
    TLabelPosition GetLabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(TLabelPosition Value);
    TFont* GetLabelFont() const { return FLabelFont; }
    void SetLabelFont(TFont* Value);

    // Button colours: with ButtonColor set the button is drawn flat in them.
    TColor GetButtonColor() const { return FButtonColor; }
    void SetButtonColor(TColor Value) { FButtonColor = Value; }
    TColor GetButtonColorHot() const { return FButtonColorHot; }
    void SetButtonColorHot(TColor Value) { FButtonColorHot = Value; }
    TColor GetButtonColorDown() const { return FButtonColorDown; }
    void SetButtonColorDown(TColor Value) { FButtonColorDown = Value; }
    TColor GetButtonBorderColor() const { return FButtonBorderColor; }
    void SetButtonBorderColor(TColor Value) { FButtonBorderColor = Value; }
    TColor GetButtonTextColor() const { return FButtonTextColor; }
    void SetButtonTextColor(TColor Value) { FButtonTextColor = Value; }
    TColor GetButtonTextColorHot() const { return FButtonTextColorHot; }
    void SetButtonTextColorHot(TColor Value) { FButtonTextColorHot = Value; }
    TColor GetButtonTextColorDown() const { return FButtonTextColorDown; }
    void SetButtonTextColorDown(TColor Value) { FButtonTextColorDown = Value; }

    // The list closed.
    TNotifyEvent OnDropUp;

    bool GetMouseInControl() const { return FMouseInControl; }
    bool GetButtonHover() const { return FButtonHover; }

    void UpdateLabel();
    // The frame and the classic button edge into DC, whose origin is the
    // window's top-left corner; nothing while the system frame stays.
    void DrawControlBorder(HDC DC);
    // The frame state the drawing routines take.
    TComboFrame FrameState();
    bool ThemesInUse() const;

protected:
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateWnd() override;
    // The own look: background, button, the system's text, then the frame.
    void PaintWindow(HDC DC) override;
    // The frame, in window coordinates: from WM_NCPAINT, from PaintTo, and
    // after the client paint (a combo's frame lies over its client area,
    // which the client paint covers).
    void PaintNonClient(HDC DC) override;

    bool FocusBorderActive();
    bool IsActive();
    void DrawBorders(HDC DC);
    void DrawButton(HDC DC);
    // The combo or its edit part has the keyboard focus.
    bool HasFocusNow();
    static bool MouseButtonDown();

private:
    TColor FButtonColor = clNone;
    TColor FButtonColorHot = clNone;
    TColor FButtonColorDown = clNone;
    TColor FButtonBorderColor = clNone;
    TColor FButtonTextColor = clNone;
    TColor FButtonTextColorHot = clNone;
    TColor FButtonTextColorDown = clNone;
    void LabelFontChanged(TObject* Sender);
    // Has the frame painted again (through the paint messages).
    void RedrawBorder();
    // The own look is painted rather than the system's alone.
    bool OwnLook();
    // The frame is drawn (by PaintNonClient).
    bool FrameDrawn();
    void SetLabelBold(bool Bold);
    // The focus colour while focused; the colour before it comes back after.
    void ApplyFocusColor();
    void RestoreNormalColor();
    bool IsLoading() const { return ComponentState().Contains(csLoading); }
    bool IsDesigning() const { return ComponentState().Contains(csDesigning); }

    void CMEnter(TMessage& Message);
    void CMExit(TMessage& Message);
    void CMFontChanged(TMessage& Message);
    void CMParentFontChanged(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMEnabledChanged(TMessage& Message);
    void WMPaint(TMessage& Message);
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void CNCommand(TMessage& Message);

    bool FAutoFocus = false;
    bool FFlat = false;
    bool FEtched = false;
    TColor FOldColor = clWindow;
    TColor FLoadedColor = clWindow;
    bool FOldParentColor = false;
    int32_t FButtonWidth;
    bool FFocusBorder = false;
    bool FMouseInControl = false;
    int32_t FDropWidth = 0;
    bool FIsWinXP;
    bool FIsThemed;
    bool FButtonHover = false;
    bool FLabelAlwaysEnabled = false;
    bool FLabelTransparent = false;
    int32_t FLabelMargin = 4;
    TFont* FLabelFont;
    TLabelPosition FLabelPosition = lpLeftTop;
    TAttachedLabel FLabel{this};
    TColor FFlatLineColor = clBlack;
    bool FFlatParentColor = true;
    TColor FFocusColor = clNone;
    TColor FFocusBorderColor = clNone;
    TColor FBorderColor = clNone;
    bool FDisabledBorder = true;
    TColor FNormalColor = clWindow;
    bool FHasFocus = false;
    bool FFocusLabel = false;
};

class TAdvComboBox : public TAdvCustomCombo {
    T_PUBLISHED_CLASS(TAdvComboBox, TAdvCustomCombo)
public:
    using TAdvCustomCombo::TAdvCustomCombo;
};
