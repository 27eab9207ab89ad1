#include "AdvColorMath.h"

#include <algorithm>

namespace {

// N / 100 rounded half to even, and half away from zero; N may be negative.
int64_t HundredthHalfEven(int64_t N) {
    int64_t q = N / 100, r = N % 100;
    if (r < 0) r += 100, --q;
    if (2 * r > 100 || (2 * r == 100 && (q & 1))) ++q;
    return q;
}
int64_t HundredthHalfAway(int64_t N) { return N >= 0 ? (N + 50) / 100 : -((-N + 50) / 100); }
int ByteOf(int64_t V) { return static_cast<int>(std::clamp<int64_t>(V, 0, 255)); }
int ChannelOf(TColor C, int Shift) { return (C >> Shift) & 0xFF; }

int MoveChannel(int V, int32_t Percent, TBrightnessRules Rules) {
    int64_t step = Percent;
    if (Rules.SignedShade) {
        if (V == 0) return ByteOf(Percent);
        step = std::max<int64_t>(0, -step);
    }
    const int64_t span = (Rules.TowardWhite ? 255 : 0) - V;
    return ByteOf(Rules.RoundStep ? V + HundredthHalfAway(span * step) : HundredthHalfEven(100 * V + span * step));
}

}  // namespace

TColor MixColors(TColor Color, TColor Color2, int32_t Percent, TColorMixRules Rules) {
    if (Percent == 100 || (Rules.HoldEnds && Percent > 100)) return Color;
    if (Rules.HoldEnds && Percent <= 0) return Color2;
    if (Rules.NoneGivesOther && Color == clNone) return Color2;
    if (Rules.NoneGivesOther && Color2 == clNone) return Color;
    const TColor a = ColorToRGB(Color), b = ColorToRGB(Color2);
    TColor mixed = 0;
    for (int shift : {0, 8, 16})
        mixed |= ByteOf(HundredthHalfEven(int64_t(Percent) * ChannelOf(a, shift) +
                                          (100 - int64_t(Percent)) * ChannelOf(b, shift)))
                 << shift;
    return mixed;
}

TColor MoveColorBrightness(TColor Color, int32_t PercentRed, int32_t PercentGreen, int32_t PercentBlue,
                           TBrightnessRules Rules) {
    const TColor c = ColorToRGB(Color);
    return MoveChannel(ChannelOf(c, 0), PercentRed, Rules) | (MoveChannel(ChannelOf(c, 8), PercentGreen, Rules) << 8) |
           (MoveChannel(ChannelOf(c, 16), PercentBlue, Rules) << 16);
}
