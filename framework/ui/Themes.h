// Style services: drawing the parts of standard controls (buttons, check
// marks, caption buttons, drop-down arrows, spin arrows, edit frames, tool
// tips) in the look of the running system.
//
// The framework does not bind the theme library itself: the library is
// loaded by name at run time, once, by the component foundation, which then
// installs an IThemedDrawing provider here (SetThemedDrawing). With a
// provider whose themes are active, elements are drawn themed; without one,
// or where the provider cannot draw a part, the classic look is drawn with
// DrawFrameControl and DrawEdge, so every caller always gets a picture.
// StyleServices()->GetEnabled() tells whether themed drawing is in force.
#pragma once

#include "Graphics.h"

// The kinds of elements, each one class of the theme library.
enum TThemedElement { teButton, teComboBox, teEdit, teSpin, teToolBar, teToolTip, teWindow };

// One part of an element in one state, in the theme library's numbers.
struct TThemedElementDetails {
    TThemedElement Element = teButton;
    int Part = 0;
    int State = 0;
    bool operator==(const TThemedElementDetails&) const = default;
};

enum TThemedButton {
    tbPushButtonNormal, tbPushButtonHot, tbPushButtonPressed, tbPushButtonDisabled, tbPushButtonDefaulted,
    tbRadioButtonUncheckedNormal, tbRadioButtonUncheckedHot, tbRadioButtonUncheckedPressed,
    tbRadioButtonUncheckedDisabled, tbRadioButtonCheckedNormal, tbRadioButtonCheckedHot,
    tbRadioButtonCheckedPressed, tbRadioButtonCheckedDisabled,
    tbCheckBoxUncheckedNormal, tbCheckBoxUncheckedHot, tbCheckBoxUncheckedPressed, tbCheckBoxUncheckedDisabled,
    tbCheckBoxCheckedNormal, tbCheckBoxCheckedHot, tbCheckBoxCheckedPressed, tbCheckBoxCheckedDisabled,
    tbCheckBoxMixedNormal, tbCheckBoxMixedHot, tbCheckBoxMixedPressed, tbCheckBoxMixedDisabled,
    tbGroupBoxNormal, tbGroupBoxDisabled
};
enum TThemedComboBox {
    tcDropDownButtonNormal, tcDropDownButtonHot, tcDropDownButtonPressed, tcDropDownButtonDisabled
};
enum TThemedEdit { teEditTextNormal, teEditTextHot, teEditTextSelected, teEditTextDisabled, teEditTextFocused,
                   teEditTextReadOnly };
enum TThemedSpin {
    tsUpNormal, tsUpHot, tsUpPressed, tsUpDisabled, tsDownNormal, tsDownHot, tsDownPressed, tsDownDisabled
};
enum TThemedToolBar {
    ttbButtonNormal, ttbButtonHot, ttbButtonPressed, ttbButtonDisabled, ttbButtonChecked, ttbButtonCheckedHot
};
enum TThemedToolTip { tttStandardNormal };
enum TThemedWindow {
    twCaptionActive, twCaptionInactive, twCaptionDisabled,
    twCloseButtonNormal, twCloseButtonHot, twCloseButtonPushed, twCloseButtonDisabled,
    twMinButtonNormal, twMinButtonHot, twMinButtonPushed, twMinButtonDisabled,
    twMaxButtonNormal, twMaxButtonHot, twMaxButtonPushed, twMaxButtonDisabled,
    twRestoreButtonNormal, twRestoreButtonHot, twRestoreButtonPushed, twRestoreButtonDisabled
};

// What the theme library does for the framework. The provider opens and
// caches its own theme data per class name and drops it in ThemeChanged.
class IThemedDrawing {
public:
    virtual ~IThemedDrawing() = default;
    // Visual styles are on for this program.
    virtual bool ThemesActive() = 0;
    // Each answers false when it could not draw (the class or part is not in
    // the theme); the classic look is drawn instead.
    virtual bool DrawBackground(const wchar_t* ClassName, int Part, int State, HDC DC, const TRect& R,
                                const TRect* Clip) = 0;
    virtual bool DrawText(const wchar_t* ClassName, int Part, int State, HDC DC, const String& Text,
                          const TRect& R, UINT Flags) = 0;
    virtual bool GetPartSize(const wchar_t* ClassName, int Part, int State, HDC DC, SIZE& Size) = 0;
    // The theme changed (WM_THEMECHANGED): cached theme data is stale.
    virtual void ThemeChanged() = 0;
};

class TStyleServices {
public:
    // A provider is installed.
    bool GetAvailable() const { return FProvider != nullptr; }
    // Elements are drawn themed: a provider is installed and its themes
    // are active.
    bool GetEnabled() const;

    TThemedElementDetails GetElementDetails(TThemedButton Detail) const;
    TThemedElementDetails GetElementDetails(TThemedComboBox Detail) const;
    TThemedElementDetails GetElementDetails(TThemedEdit Detail) const;
    TThemedElementDetails GetElementDetails(TThemedSpin Detail) const;
    TThemedElementDetails GetElementDetails(TThemedToolBar Detail) const;
    TThemedElementDetails GetElementDetails(TThemedToolTip Detail) const;
    TThemedElementDetails GetElementDetails(TThemedWindow Detail) const;

    // Draws the element into R of DC (clipped to Clip when given): themed
    // when enabled and the provider draws it, else in the classic look.
    void DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R,
                     const TRect* Clip = nullptr) const;
    // Draws Text (DrawText flags) in the element's text look.
    void DrawText(HDC DC, const TThemedElementDetails& Details, const String& Text, const TRect& R,
                  UINT Flags) const;
    // The element's natural size; false when the theme does not tell (the
    // classic look has no fixed sizes but for check marks and caption
    // buttons, which it answers).
    bool GetElementSize(HDC DC, const TThemedElementDetails& Details, SIZE& Size) const;
    // Tells the provider that the theme changed.
    void ApplyThemeChange();

    // The theme library's class of an element ("BUTTON", "WINDOW", ...).
    static const wchar_t* ClassNameOf(TThemedElement Element);

private:
    friend void SetThemedDrawing(IThemedDrawing* Provider);
    IThemedDrawing* FProvider = nullptr;
};

// The program's style services.
TStyleServices* StyleServices();
// Installs the theme provider (null removes it). The caller keeps owning
// it and removes it before freeing it.
void SetThemedDrawing(IThemedDrawing* Provider);

// The classic (unthemed) look of an element, drawn with DrawFrameControl
// and DrawEdge; what DrawElement falls back to.
void DrawClassicElement(HDC DC, const TThemedElementDetails& Details, const TRect& R);
