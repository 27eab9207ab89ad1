// A captioned, group-box-style frame that holds any controls on a toolbar or
// a ribbon group, drawn over a copy of its parent's background.
#pragma once

#include "AdvToolBar.h"

class TAdvToolBarContainer : public TCustomControl, public IAdvToolBarControlFrame {
    T_PUBLISHED_CLASS(TAdvToolBarContainer, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvToolBarContainer(TComponent* AOwner);
    ~TAdvToolBarContainer() override;

    void Loaded() override;
    void ReadState(TReader* Reader) override;
    void WndProc(TMessage& Message) override;

    TAdvCustomToolBar* GetAdvToolBar() const { return FAdvToolBar; }
    void SetAdvToolBar(TAdvCustomToolBar* Value);
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    TGradientBackground* GetColor() const { return FColor; }
    void SetColor(TGradientBackground* Value);
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    TColor GetLineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);
    bool GetParentStyler() const { return FParentStyler; }
    void SetParentStyler(bool Value);
    bool GetLine3D() const { return FLine3D; }
    void SetLine3D(bool Value);
    int32_t GetMargins() const { return FMargins; }
    void SetMargins(int32_t Value);

    // The styler's glow look for the glow buttons inside, and its library
    // style for the controls that follow one (at loading).
    void UpdateStyle();
    TAdvCustomToolBar* FrameToolBar() const override { return FAdvToolBar; }
    void FrameUpdateStyle() override { UpdateStyle(); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void BackgroundChanged(TObject* Sender);
    // Keeps every child inside the margins.
    void ClampControls();

private:
    void CMControlChange(TMessage& Message);
    // Points a glow button's internal key-down at the toolbar.
    void LinkGlowButtonKeys(TControl* AControl);

    TAdvCustomToolBar* FAdvToolBar = nullptr;
    bool FParentStyler = true;
    bool FLine3D = true;
    String FCaption;
    TColor FLineColor = clBtnShadow;
    TGradientBackground* FColor;
    int32_t FMargin = 2;
    TAdvHintInfo* FOfficeHint;
    int32_t FMargins = 0;
    bool FInternalUpdating = false;
};

// Access to a windowed control's painting of its graphic (non-windowed)
// children onto a device context, from First on (null: all of them); no
// object of it is made, a windowed control is passed for it.
class TWinCtrl : public TWinControl {
public:
    static void PaintCtrls(TWinControl* Control, HDC DC, TControl* First) { Control->PaintControls(DC, First); }
};
