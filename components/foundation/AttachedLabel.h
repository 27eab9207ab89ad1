// The caption label that a labelled control (combo box, spin edit, and the
// labelled controls after them) creates and places beside itself.
#pragma once

#include "StdCtrls.h"

// Where the label sits against its control. The spin edit knows only the
// first ten positions (its own enumeration, same ordinals).
enum TLabelPosition {
    lpLeftTop, lpLeftCenter, lpLeftBottom, lpTopLeft, lpBottomLeft, lpLeftTopLeft, lpLeftCenterLeft,
    lpLeftBottomLeft, lpTopCenter, lpBottomCenter, lpRightTop, lpRightCenter, lpRighBottom
};
T_ENUM_INFO(TLabelPosition, lpLeftTop, lpLeftCenter, lpLeftBottom, lpTopLeft, lpBottomLeft, lpLeftTopLeft,
            lpLeftCenterLeft, lpLeftBottomLeft, lpTopCenter, lpBottomCenter, lpRightTop, lpRightCenter,
            lpRighBottom);

// The label's top-left corner for a control at Control (its bounds in the
// parent), a caption CaptionWidth wide as measured, and a label
// LabelWidth x LabelHeight; Margin is the gap. Left positions put the
// caption's measured width against the control, centred ones the label's.
TPoint AttachedLabelOrigin(TLabelPosition Position, const TRect& Control, int CaptionWidth, int LabelWidth,
                           int LabelHeight, int Margin);

// Width of Caption in Font as the label places it: measured with
// DT_CALCRECT | DT_HIDEPREFIX in a 1000 x 255 rectangle.
int AttachedCaptionWidth(const String& Caption, TFont* Font);

// Holds a control's label. The label is owned by the control through the
// component model (so it goes with the control), made through Create<> so
// its AfterConstruction runs, and forgotten when anything else frees it
// (its parent form, say): the control's Notification passes removals to
// Removed. Free, from the control's destructor, frees it once.
class TAttachedLabel {
public:
    explicit TAttachedLabel(TWinControl* AControl) : FControl(AControl) {}
    TAttachedLabel(const TAttachedLabel&) = delete;
    TAttachedLabel& operator=(const TAttachedLabel&) = delete;

    TLabel* Get() const { return FLabel; }
    explicit operator bool() const { return FLabel != nullptr; }
    TLabel* operator->() const { return FLabel; }

    // The label, made when missing: on the control's parent, with the
    // control as its focus control.
    TLabel* Make();
    String GetCaption() const { return FLabel ? FLabel->GetCaption() : String(); }
    // Follows the control onto its parent and to Position; the label is
    // shown when the control is.
    void Place(TLabelPosition Position, int Margin);
    void Removed(TComponent* AComponent) {
        ClearWatched(FLabel, AComponent);
    }
    void Free();
    // Bold on or off (the focus-label look).
    void SetBold(bool Bold);

private:
    TWinControl* FControl;
    TLabel* FLabel = nullptr;
};
