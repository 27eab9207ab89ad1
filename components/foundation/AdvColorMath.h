// The colour arithmetic of the component library: one mix of two colours
// and one brightness step, each with the edge rules its callers name (ends,
// clNone, rounding, direction of the percent). Below every drawing unit, so
// that the style interface and the drawing routines both stand on it.
#pragma once

#include "Graphics.h"

#include <cstdint>

// How MixColors treats its ends and clNone.
struct TColorMixRules {
    // Percent 100 or more gives Color, 0 or less Color2, each as given
    // (system colours and clNone unresolved). Without it only exactly 100
    // gives Color as given, and percents beyond the ends extrapolate.
    bool HoldEnds = true;
    // A clNone end gives the other colour as given.
    bool NoneGivesOther = false;
};
// Percent of Color mixed into Color2 channel by channel, on the resolved
// colours (clNone mixes as white): Round((Percent * c1 + (100 - Percent) * c2)
// / 100), halves to even, held inside 0..255. Exact integer arithmetic, so
// both builds give the same colour on a half.
TColor MixColors(TColor Color, TColor Color2, int32_t Percent, TColorMixRules Rules);

// How MoveColorBrightness reads its percent and rounds.
struct TBrightnessRules {
    // The channels move Percent per cent of the way towards 255, else
    // towards 0 (a negative Percent moves them away).
    bool TowardWhite = false;
    // Percent is a signed brightness change: a negative one darkens by
    // -Percent, a positive one only lifts zero channels to Percent.
    bool SignedShade = false;
    // The step rounds half away from zero (as MulDiv does), else the
    // resulting channel rounds half to even.
    bool RoundStep = false;
};
// Each channel of the resolved colour (clNone counts as white) moved by its
// percent under Rules, held inside 0..255.
TColor MoveColorBrightness(TColor Color, int32_t PercentRed, int32_t PercentGreen, int32_t PercentBlue,
                           TBrightnessRules Rules);
inline TColor MoveColorBrightness(TColor Color, int32_t Percent, TBrightnessRules Rules) {
    return MoveColorBrightness(Color, Percent, Percent, Percent, Rules);
}
