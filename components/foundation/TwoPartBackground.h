// The values that the two-part (upper gradient, lower mirror gradient)
// backgrounds of the ribbon, the office pager and the application menu have
// in common: band count, the five colours and the two gradient kinds, with
// their defaults. Each unit's own background class derives from it, publishes the
// values under its own names and adds what is its own.
#pragma once

#include "AdvGlowButton.h"  // TGDIPGradient
#include "Classes.h"
#include "Graphics.h"

class TTwoPartBackground : public TNotifyingPersistent {
    T_CLASS(TTwoPartBackground, TNotifyingPersistent)
public:
    T_NOTIFYING_VALUE(int32_t, Steps, 64)
    T_NOTIFYING_VALUE(TColor, Color, clWhite)
    T_NOTIFYING_VALUE(TColor, ColorTo, clWhite)
    T_NOTIFYING_VALUE(TColor, ColorMirror, clSilver)
    T_NOTIFYING_VALUE(TColor, ColorMirrorTo, clWhite)
    T_NOTIFYING_VALUE(TColor, BorderColor, clGray)
    T_NOTIFYING_VALUE(TGDIPGradient, Gradient, ggVertical)
    T_NOTIFYING_VALUE(TGDIPGradient, GradientMirror, ggVertical)

protected:
    // The band count and the colours are copied without notification, the
    // two gradient kinds through their setters.
    void AssignTwoPart(const TTwoPartBackground* Source) {
        FSteps = Source->FSteps;
        FColor = Source->FColor;
        FColorTo = Source->FColorTo;
        FColorMirror = Source->FColorMirror;
        FColorMirrorTo = Source->FColorMirrorTo;
        FBorderColor = Source->FBorderColor;
        SetGradient(Source->FGradient);
        SetGradientMirror(Source->FGradientMirror);
    }
};
