// The speed button: a graphic button with a glyph and a caption, flat or
// raised, that clicks when the mouse is released over it. Buttons of one
// GroupIndex on one parent work as a group: pressing one puts it down and
// the others up; with AllowAllUp the down one comes up again when pressed.
#pragma once

#include "Controls.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
// How the button shows: up, disabled, pressed while the mouse holds it, and
// down as a member of a group.
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
using TNumGlyphs = int32_t;  // 1..4: the glyph bitmap holds that many pictures side by side

T_ENUM_INFO(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom);
T_ENUM_INFO(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive);

// Where the glyph and the caption go in Client: GlyphSize and TextSize are
// their sizes, Margin the gap from the edge to the glyph (-1: centred) and
// Spacing the gap between glyph and text (-1: the free room shared out).
// Offset moves both (a pressed button's shift).
void CalcButtonLayout(const TRect& Client, const TPoint& Offset, TSize GlyphSize, TSize TextSize,
                      TButtonLayout Layout, int Margin, int Spacing, TPoint& GlyphPos, TRect& TextBounds);

class TSpeedButton : public TGraphicControl {
    T_PUBLISHED_CLASS(TSpeedButton, TGraphicControl)
    T_PUBLISHED_ACCESS
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    bool GetAllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    // Down is only for a button of a group (GroupIndex <> 0).
    bool GetDown() const { return FDown; }
    void SetDown(bool Value);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool Value);
    int32_t GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t Value);
    // The glyph bitmap; its bottom-left pixel's colour is left out. A bitmap
    // n times as wide as high (n up to 4) sets NumGlyphs to n.
    TBitmap* GetGlyph() const { return FGlyph; }
    void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
    TNumGlyphs GetNumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(TNumGlyphs Value);
    TButtonLayout GetLayout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    int32_t GetMargin() const { return FMargin; }
    void SetMargin(int32_t Value);
    int32_t GetSpacing() const { return FSpacing; }
    void SetSpacing(int32_t Value);
    // A flat button without the mouse over it shows the parent through.
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TButtonState GetButtonState() const { return FState; }
    bool GetMouseInControl() const { return FMouseInControl; }

    void Click() override;
    void WndProc(TMessage& Message) override;

protected:
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;
    // Draws the picture of State at X, Y of the canvas (the disabled one is
    // embossed from the first when there is none).
    void DrawGlyph(int X, int Y, TButtonState State);
    // Tells the other buttons of the group (CM_BUTTONPRESSED).
    void UpdateExclusive();
    void GlyphChanged(TObject* Sender);

    void CMButtonPressed(TMessage& Message);
    void CMDialogChar(TMessage& Message);

    TButtonState FState = bsUp;
    bool FMouseInControl = false;
    bool FDragging = false;  // the left button went down on the button

private:
    TBitmap* FGlyph;
    TNumGlyphs FNumGlyphs = 1;
    int32_t FGroupIndex = 0;
    TButtonLayout FLayout = blGlyphLeft;
    int32_t FMargin = -1;
    int32_t FSpacing = 4;
    bool FAllowAllUp = false;
    bool FDown = false;
    bool FFlat = false;
    bool FTransparent = true;
};
