// The group box whose caption can carry an image and a check box, whose
// frame is single, double or etched with square or rounded corners, and
// whose caption sits at one of six places on the top or bottom edge. The
// caption check box can enable or disable the children, or check or
// uncheck the check boxes among them.
#pragma once

#include "AdvStyleIF.h"
#include "ImgList.h"
#include "StdCtrls.h"

enum TCaptionPosition { cpTopLeft, cpTopRight, cpTopCenter, cpBottomLeft, cpBottomRight, cpBottomCenter };
enum TCheckBoxPos { cpLeft, cpRight };
T_ENUM_INFO(TCaptionPosition, cpTopLeft, cpTopRight, cpTopCenter, cpBottomLeft, cpBottomRight, cpBottomCenter);
T_ENUM_INFO(TCheckBoxPos, cpLeft, cpRight);

// The frame styles and check actions have names the framework uses for
// other types (the control border style, the form's close action): they lie
// in the unit's namespace.
namespace AdvGroupBox {
enum TBorderStyle { bsNone, bsSingle, bsDouble };
enum TCheckBoxAction { caNone, caDisable, caCheckAll };
T_ENUM_INFO(TBorderStyle, bsNone, bsSingle, bsDouble);
T_ENUM_INFO(TCheckBoxAction, caNone, caDisable, caCheckAll);
}  // namespace AdvGroupBox

class TAdvCustomGroupBox;

// The caption's check box.
class TGroupBoxCheck : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TGroupBoxCheck, TNotifyingPersistent)
    T_PUBLISHED_ACCESS
public:
    explicit TGroupBoxCheck(TAdvCustomGroupBox* AGroupBox) : FGroupBox(AGroupBox) {}
    void Assign(TPersistent* Source) override;

    String GetHint() const { return FHint; }
    void SetHint(const String& Value);
    TCheckBoxState GetState() const { return FState; }
    void SetState(TCheckBoxState Value);
    bool GetChecked() const { return FState == cbChecked; }
    void SetChecked(bool Value) {
        if (Value != GetChecked()) SetState(Value ? cbChecked : cbUnchecked);
    }
    bool GetThemed() const { return FThemed; }
    void SetThemed(bool Value);
    bool GetAllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool Value);
    AdvGroupBox::TCheckBoxAction GetAction() const { return FAction; }
    void SetAction(AdvGroupBox::TCheckBoxAction Value) { FAction = Value; }
    TCheckBoxPos GetPosition() const { return FPosition; }
    void SetPosition(TCheckBoxPos Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool GetHot() const { return FHot; }
    void SetHot(bool Value);
    bool GetDown() const { return FDown; }
    void SetDown(bool Value);

private:
    String FHint;
    TCheckBoxState FState = cbUnchecked;
    bool FThemed = true;
    bool FAllowGrayed = false;
    AdvGroupBox::TCheckBoxAction FAction = AdvGroupBox::caDisable;
    TCheckBoxPos FPosition = cpLeft;
    bool FVisible = false;
    bool FHot = false;
    bool FDown = false;
    TAdvCustomGroupBox* FGroupBox;
};

class TAdvCustomGroupBox : public TCustomGroupBox {
    T_PUBLISHED_CLASS(TAdvCustomGroupBox, TCustomGroupBox)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvCustomGroupBox(TComponent* AOwner);
    ~TAdvCustomGroupBox() override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;
    uint32_t GetVersionNr() const { return (1u << 24) | (1u << 16) | (0u << 8) | 2u; }
    String GetVersion() const;
    void SetVersion(const String&) {}

    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    AdvGroupBox::TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(AdvGroupBox::TBorderStyle Value);
    TCaptionPosition GetCaptionPosition() const { return FCaptionPosition; }
    void SetCaptionPosition(TCaptionPosition Value);
    bool GetRoundEdges() const { return FRoundEdges; }
    void SetRoundEdges(bool Value);
    TGroupBoxCheck* GetCheckBox() const { return FCheckBox; }
    void SetCheckBox(TGroupBoxCheck* Value) { FCheckBox->Assign(Value); }
    TNotifyEvent OnCheckBoxClick;

    // The caption layout: the whole caption, the check box (-1s without
    // one) and the text.
    void CaptionRects(TRect& Caption, TRect& Check, TRect& Text);
    // The caption band: the larger of the border width and caption height.
    int CaptionBand();

protected:
    friend class TGroupBoxCheck;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AdjustClientRect(TRect& Rect) override;
    void CreateWnd() override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    virtual void DrawParentBackground(HDC DC);
    virtual void ApplyCheckAction();
    virtual void DoCheckBoxClick();
    // Draws the caption check box into DC (caption bitmap coordinates given
    // by Offset).
    void DrawCheckBox(TCanvas* Canvas, const TRect& R);

private:
    void CheckChanged(TObject*) { Invalidate(); }
    int BorderWidth();
    bool IsTopPosition() const { return FCaptionPosition <= cpTopCenter; }

    bool FTransparent = true;
    TColor FBorderColor = clSilver;
    int32_t FImageIndex = -1;
    TCustomImageList* FImages = nullptr;
    AdvGroupBox::TBorderStyle FBorderStyle = AdvGroupBox::bsSingle;
    TCaptionPosition FCaptionPosition = cpTopLeft;
    bool FRoundEdges = false;
    TGroupBoxCheck* FCheckBox;
};

class TAdvGroupBox : public TAdvCustomGroupBox {
    T_CLASS(TAdvGroupBox, TAdvCustomGroupBox)
public:
    using TAdvCustomGroupBox::TAdvCustomGroupBox;
};

