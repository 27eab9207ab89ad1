// Event types that several office units publish: one delegate type has one
// event information record, so each is declared once here for every unit.
#pragma once

#include "AdvStyleIF.h"
#include "Classes.h"
#include "TypInfo.h"

// A link of a control's HTML text clicked, entered or left (a status bar's
// HTML panels, a panel's text and caption).
using TAnchorClick = Delegate<void(TObject* Sender, const String& Anchor)>;
T_EVENT_INFO(TAnchorClick, L"Sender: TObject; Anchor: string")

// A paint on a canvas in a rectangle (a preview menu's button frame, a
// panel's own paint).
T_EVENT_INFO(TDrawButtonFrameTopEvent, L"Sender: TObject; Canvas: TCanvas; R: TRect")
