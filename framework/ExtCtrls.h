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

    TAlignment GetAlignment() const { return alignment_; }
    void SetAlignment(TAlignment Value);
    TPanelBevel GetBevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel Value);
    TPanelBevel GetBevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel Value);
    int32_t GetBevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int32_t Value);
    TBorderStyle GetBorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);
    // Repaint everything when the size changes (else only what is uncovered).
    bool GetFullRepaint() const { return fullRepaint_; }
    void SetFullRepaint(bool Value) { fullRepaint_ = Value; }

    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    // Children go inside the border and the bevels.
    void AdjustClientRect(TRect& Rect) override;
    void Paint() override;

private:
    TAlignment alignment_ = taCenter;
    TPanelBevel bevelInner_ = bvNone;
    TPanelBevel bevelOuter_ = bvRaised;
    int32_t bevelWidth_ = 1;
    TBorderStyle borderStyle_ = bsNone;
    bool fullRepaint_ = true;
};

class TPanel : public TCustomPanel {
    T_CLASS(TPanel, TCustomPanel)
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
    T_CLASS(TSplitter, TGraphicControl)
    T_PUBLISHED_ACCESS
public:
    explicit TSplitter(TComponent* AOwner);
    ~TSplitter() override;

    bool GetAutoSnap() const { return autoSnap_; }
    void SetAutoSnap(bool Value) { autoSnap_ = Value; }
    bool GetBeveled() const { return beveled_; }
    void SetBeveled(bool Value);
    int32_t GetMinSize() const { return minSize_; }
    void SetMinSize(int32_t Value);
    TResizeStyle GetResizeStyle() const { return resizeStyle_; }
    void SetResizeStyle(TResizeStyle Value) { resizeStyle_ = Value; }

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

    TControl* control_ = nullptr;  // the control being resized (during a drag)
    TWinControl* activeControl_ = nullptr;  // whose OnKeyDown is ours meanwhile
    TKeyEvent oldKeyDown_;
    int32_t startSize_ = 0;
    TPoint downPos_;
    int32_t minSize_ = 30;
    int32_t maxSize_ = 0;
    int32_t newSize_ = 0;
    int32_t oldSize_ = -1;
    int32_t split_ = 0;
    TResizeStyle resizeStyle_ = rsPattern;
    bool autoSnap_ = true;
    bool beveled_ = false;
    bool lineVisible_ = false;
    HDC lineDC_ = nullptr;
    HBRUSH lineBrush_ = nullptr;
    HGDIOBJ prevBrush_ = nullptr;
};

// ---------------------------------------------------------------------------
// The image control: shows a picture at its own size, centred, or stretched
// over the control.

class TImage : public TGraphicControl {
    T_CLASS(TImage, TGraphicControl)
    T_PUBLISHED_ACCESS
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* GetPicture() const { return picture_; }
    void SetPicture(TPicture* Value) { picture_->Assign(Value); }
    bool GetCenter() const { return center_; }
    void SetCenter(bool Value);
    bool GetStretch() const { return stretch_; }
    void SetStretch(bool Value);
    // The graphic leaves out its transparent colour (bitmaps).
    bool GetTransparent() const { return transparent_; }
    void SetTransparent(bool Value);
    // Where the picture goes in the client area.
    TRect DestRect();

protected:
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void Paint() override;
    void PictureChanged(TObject* Sender);

private:
    TPicture* picture_;
    bool center_ = false;
    bool stretch_ = false;
    bool transparent_ = false;
    bool drawing_ = false;
};
