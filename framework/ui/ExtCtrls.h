// Panels (a container with 3D bevels and a caption), the splitter bar that
// resizes the control aligned next to it, and the image control.
#pragma once

#include "StdCtrls.h"

// ---------------------------------------------------------------------------
// Bevels

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
using TPanelBevel = TBevelCut;
T_ENUM_INFO(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace);

// Draws Width nested 1-pixel frames just inside Rect, TopColor on the top and
// left edges, BottomColor on the bottom and right ones, and leaves Rect as
// what lies inside them.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

// ---------------------------------------------------------------------------
// Panels

class TCustomPanel : public TCustomControl {
    T_CLASS(TCustomPanel, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomPanel(TComponent* AOwner);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TPanelBevel GetBevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel Value);
    TPanelBevel GetBevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel Value);
    int32_t GetBevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int32_t Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    // Repaint everything when the size changes (else only what is uncovered).
    bool GetFullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool Value) { FFullRepaint = Value; }
    // Where the caption lies between top and bottom, and whether it shows.
    TVerticalAlignment GetVerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TVerticalAlignment Value);
    bool GetShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    // A locked panel stays in place when an embedded object activates in
    // its form (kept for the descriptions that set it).
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    // Children go inside the border and the bevels.
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;

private:
    TAlignment FAlignment = taCenter;
    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvRaised;
    int32_t FBevelWidth = 1;
    TBorderStyle FBorderStyle = bsNone;
    bool FFullRepaint = true;
    TVerticalAlignment FVerticalAlignment = taVerticalCenter;
    bool FShowCaption = true;
    bool FLocked = false;
};

class TPanel : public TCustomPanel {
    T_PUBLISHED_CLASS(TPanel, TCustomPanel)
public:
    using TCustomPanel::TCustomPanel;
};

// ---------------------------------------------------------------------------
// The splitter: a bar aligned next to another aligned control; dragging it
// resizes that control. A drag that would make the control smaller than
// MinSize snaps it shut (AutoSnap) or stops at MinSize; the rest of the
// parent keeps at least MinSize too. ResizeStyle: rsUpdate resizes while the
// mouse moves, rsLine and rsPattern show an inverted line and resize when
// the button goes up, rsNone only then. Esc during a drag cancels it: the
// control keeps (or gets back) the size it had when the drag began.

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
T_ENUM_INFO(TResizeStyle, rsNone, rsLine, rsUpdate, rsPattern);

namespace ExtCtrls {
// The splitter's OnCanResize: the new size of the control it resizes.
using TCanResizeEvent = Delegate<void(TObject* Sender, int& NewSize, bool& Accept)>;
}  // namespace ExtCtrls
PTypeInfo TypeInfoTSplitterCanResizeEvent();

class TSplitter : public TGraphicControl {
    T_PUBLISHED_CLASS(TSplitter, TGraphicControl)
    T_PUBLISHED_ACCESS
public:
    explicit TSplitter(TComponent* AOwner);
    ~TSplitter() override;

    bool GetAutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool Value) { FAutoSnap = Value; }
    bool GetBeveled() const { return FBeveled; }
    void SetBeveled(bool Value);
    int32_t GetMinSize() const { return FMinSize; }
    void SetMinSize(int32_t Value);
    TResizeStyle GetResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle Value) { FResizeStyle = Value; }

    ExtCtrls::TCanResizeEvent OnCanResize;
    TNotifyEvent OnMoved;
    TNotifyEvent OnPaint;

protected:
    using TGraphicControl::CanResize;
    // Whether the control may take NewSize (OnCanResize may change it).
    virtual bool CanResize(int& NewSize);
    // CanResize, then AutoSnap: a size at or below MinSize becomes 0.
    bool DoCanResize(int& NewSize);
    // The visible, enabled control of the parent on the side the splitter is
    // aligned to (a control of zero width or height counts as one pixel).
    TControl* FindControl();
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Paint() override;
    // The cursor follows the alignment (crHSplit, crVSplit).
    void RequestAlign() override;
    virtual void StopSizing();
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    // The focused control's keys come here during a drag (for Esc).
    void FocusKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void CancelSizing();
    void CalcSplitSize(int X, int Y, int& NewSize, int& Split);
    void UpdateControlSize();
    void AllocateLineDC();
    void ReleaseLineDC();
    void DrawLine();

    TControl* FControl = nullptr;  // the control being resized (during a drag)
    TWinControl* FActiveControl = nullptr;  // whose OnKeyDown is ours meanwhile
    TKeyEvent FOldKeyDown;
    int32_t FStartSize = 0;
    TPoint FDownPos;
    int32_t FMinSize = 30;
    int32_t FMaxSize = 0;
    int32_t FNewSize = 0;
    int32_t FOldSize = -1;
    int32_t FSplit = 0;
    TResizeStyle FResizeStyle = rsPattern;
    bool FAutoSnap = true;
    bool FBeveled = false;
    bool FLineVisible = false;
    HDC FLineDC = nullptr;
    HBRUSH FLineBrush = nullptr;
    HGDIOBJ FPrevBrush = nullptr;
};

// ---------------------------------------------------------------------------
// The image control: shows a picture at its own size, centred, or stretched
// over the control.

class TImage : public TGraphicControl {
    T_PUBLISHED_CLASS(TImage, TGraphicControl)
    T_PUBLISHED_ACCESS
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* GetPicture() const { return FPicture; }
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    bool GetCenter() const { return FCenter; }
    void SetCenter(bool Value);
    bool GetStretch() const { return FStretch; }
    void SetStretch(bool Value);
    // The graphic leaves out its transparent colour (bitmaps).
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    // Where the picture goes in the client area.
    TRect DestRect();

protected:
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void Paint() override;
    void PictureChanged(TObject* Sender);

private:
    TPicture* FPicture;
    bool FCenter = false;
    bool FStretch = false;
    bool FTransparent = false;
    bool FDrawing = false;
};
