// Event types that several office units publish: one delegate type has one
// event information record, so each is declared once here for every unit.
#pragma once

#include "AdvOfficeButtons.h"
#include "AdvStyleIF.h"
#include "Classes.h"
#include "TypInfo.h"

// A link of a control's HTML text clicked, entered or left (a status bar's
// HTML panels, a panel's text and caption) is the office check box's
// `TAnchorClick`, with its event information; the panel names it
// `TAnchorEvent`.

// A paint on a canvas in a rectangle (a preview menu's button frame, a
// panel's own paint).
T_EVENT_INFO(TDrawButtonFrameTopEvent, L"Sender: TObject; Canvas: TCanvas; R: TRect")
