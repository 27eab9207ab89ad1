// The tab events that both pagers raise, the ribbon's and the office one:
// the question before the active page changes, and a click on a tab.
#pragma once

#include "TypInfo.h"

using TTabChangingEvent = Delegate<void(TObject* Sender, int FromPage, int ToPage, bool& AllowChange)>;
T_EVENT_INFO(TTabChangingEvent, L"Sender: TObject; FromPage, ToPage: Integer; var AllowChange: Boolean")
using TTabClickEvent = Delegate<void(TObject* Sender, int Page)>;
T_EVENT_INFO(TTabClickEvent, L"Sender: TObject; Page: Integer")
