// Window placement records in the application storage: the show state, the
// flags, the minimized and maximized positions and the normal rectangle of a
// form, the rectangles also kept under a name that carries the desktop size.
#pragma once

#include "Forms.h"
#include "JvAppStorage.h"

enum TPlacementOption { fpState, fpSize, fpLocation, fpActiveControl };
using TPlacementOptions = TSet<TPlacementOption>;
T_ENUM_INFO(TPlacementOption, fpState, fpSize, fpLocation, fpActiveControl);
T_SET_INFO(TPlacementOptions, TPlacementOption)

void WriteWindowPlacement(TCustomForm* Form, TJvCustomAppStorage* AppStorage, const String& StorePath,
                          TPlacementOptions Options);
void ReadWindowPlacement(TCustomForm* Form, TJvCustomAppStorage* AppStorage, const String& StorePath,
                         TPlacementOptions Options);
// "(<desktop width>x<desktop height>)".
String DesktopSizeSuffix();
void WritePlacementText(TJvCustomAppStorage* AppStorage, const String& Path, const String& Value);
String ReadPlacementText(TJvCustomAppStorage* AppStorage, const String& Path);
// Both the top-left corner and the last pixel lie on a monitor.
bool RectOnMonitors(const RECT& Rect);
// Sets a window's placement unless it already has it: setting even the same
// placement costs the window server a pass over the window's children.
void ApplyWindowPlacement(HWND Wnd, const WINDOWPLACEMENT& Placement);
// Sets Position without moving the form.
void SetFormPositionDesigning(TCustomForm* Form, TPosition Position);
bool ApplicationIconic();
// Four extra drag cursors in the screen's cursor table (368 to 371).
void InitPlacementCursors();
