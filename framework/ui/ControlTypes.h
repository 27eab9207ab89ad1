// The enumerations that controls share with the menus below them: the state
// of the shift keys and mouse buttons (key events, shortcuts) and the
// reading order (BiDiMode of controls and menus).
#pragma once

#include "TypInfo.h"

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

T_ENUM_INFO(TShiftStateItem, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble);
T_SET_INFO(TShiftState, TShiftStateItem)
T_ENUM_INFO(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly);
