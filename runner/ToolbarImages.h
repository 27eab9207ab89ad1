// The main window's toolbar images: 16 by 16 glyphs drawn here, at the
// indexes its actions and buttons name.
#pragma once

#include "Graphics.h"

class TCustomImageList;

enum TToolbarImage {
    tiAdd = 0,           // a green plus: new script, add step, unit or action
    tiOpen = 1,          // an open folder
    tiSave = 2,          // a disk
    tiDuplicate = 5,     // two sheets
    tiDelete = 7,        // a red cross
    tiRun = 14,          // a green triangle
    tiMoveDown = 22,     // an arrow down
    tiMoveUp = 23,       // an arrow up
    tiInsertBefore = 25  // an arrow onto a line
};
constexpr int ToolbarImageCount = 26;

// Empties the list, sets it to 16 by 16 and adds the ToolbarImageCount
// images; the indexes nobody names stay transparent.
void DrawToolbarImages(TCustomImageList* Images);
// The same images in the disabled look, for the toolbars' DisabledImages:
// each glyph greyed through its own mask, the rest left transparent.
void DrawDisabledToolbarImages(TCustomImageList* Images);
// The grey a colour of a glyph takes in the disabled look.
TColor DisabledLook(TColor Color);
