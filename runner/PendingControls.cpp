#include "PendingControls.h"

#include "ActnList.h"
#include "Controls.h"
#include "ExtCtrls.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "TypInfo.h"

// HAVE_GLOW_BUTTON and the others come from the build (runner/CMakeLists.txt):
// it looks for the foundation's headers each time it configures, so that a
// header that arrives recompiles this file.
#if HAVE_GLOW_BUTTON
#include "AdvGlowButton.h"
#endif
#if HAVE_SHAPE_BUTTON
#include "AdvShapeButton.h"
#endif
#if HAVE_SPLITTER
#include "AdvSplitter.h"
#endif
#if HAVE_OFFICE_CHECK_BOX
#include "AdvOfficeButtons.h"
#endif
#if HAVE_GROUP_BOX
#include "AdvGroupBox.h"
#endif

#if !HAVE_SHAPE_BUTTON
#include "AdvPreviewMenu.h"
#endif

namespace {

// A face with an optional image and a caption, sunk while down.
void PaintFace(TCanvas* Canvas, const TRect& R, const String& Caption, bool Down, bool Enabled,
               TCustomImageList* Images, int ImageIndex) {
    HDC dc = Canvas->GetHandle();
    Canvas->GetBrush()->SetColor(Down ? TColor(0x0080D0F8) : clBtnFace);
    Canvas->FillRect(R);
    RECT r{R.Left, R.Top, R.Right, R.Bottom};
    DrawEdge(dc, &r, Down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    int x = R.Left + 4;
    if (Images && ImageIndex >= 0 && ImageIndex < Images->GetCount()) {
        Images->Draw(Canvas, x, R.Top + (R.Height() - Images->GetHeight()) / 2, ImageIndex, Enabled);
        x += Images->GetWidth() + 4;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Enabled ? clBtnText : clGrayText)));
    RECT t{x, R.Top, R.Right - 2, R.Bottom};
    DrawTextW(dc, Caption.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

}  // namespace

#if !HAVE_GLOW_BUTTON
class TAdvGlowButton : public TCustomControl {
    T_CLASS(TAdvGlowButton, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvGlowButton(TComponent* AOwner) : TCustomControl(AOwner) {
        SetBounds(0, 0, 100, 24);
        SetTabStop(true);
    }
    bool GetDown() const { return FDown; }
    void SetDown(bool Value) {
        if (FDown == Value) return;
        FDown = Value;
        Invalidate();
    }
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value) {
        FImages = Value;
        Invalidate();
    }

protected:
    void Paint() override {
        int index = FImageIndex;
        if (index < 0)
            if (auto* action = dynamic_cast<TCustomAction*>(GetAction())) index = action->GetImageIndex();
        PaintFace(GetCanvas(), GetClientRect(), GetCaption(), FDown, GetEnabled(), FImages, index);
    }
    void Click() override {
        // A button of a group that may be all up toggles; the handler then
        // sets the state it wants.
        if (FGroupIndex != 0 && FAllowAllUp) SetDown(!FDown);
        TCustomControl::Click();
    }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TCustomControl::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FImages) FImages = nullptr;
    }

private:
    bool FDown = false;
    bool FAllowAllUp = false;
    int32_t FGroupIndex = 0;
    int32_t FImageIndex = -1;
    TCustomImageList* FImages = nullptr;
};

T_PUBLISHED(TAdvGlowButton) {
    P.Unit(L"AdvGlowButton");
    P.Prop(L"AllowAllUp", &C::FAllowAllUp).Default(false);
    P.Prop(L"Down", &C::GetDown, &C::SetDown).Default(false);
    P.Prop(L"GroupIndex", &C::FGroupIndex).Default(0);
    P.Prop(L"ImageIndex", &C::FImageIndex).Default(-1);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
}
#endif

#if !HAVE_SHAPE_BUTTON
// The application button: a round button that opens the application menu
// below itself.
class TAdvShapeButton : public TCustomControl {
    T_CLASS(TAdvShapeButton, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvShapeButton(TComponent* AOwner) : TCustomControl(AOwner) { SetBounds(0, 0, 30, 30); }
    TAdvPreviewMenu* GetAdvPreviewMenu() const { return FMenu; }
    void SetAdvPreviewMenu(TAdvPreviewMenu* Value) { FMenu = Value; }

protected:
    void Paint() override {
        TCanvas* c = GetCanvas();
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect(GetClientRect());
        c->GetBrush()->SetColor(TColor(0x00C07030));
        c->GetPen()->SetColor(TColor(0x00804010));
        c->Ellipse(1, 1, GetWidth() - 1, GetHeight() - 1);
    }
    void Click() override {
        TCustomControl::Click();
        if (!FMenu) return;
        TPoint p = ClientToScreen(TPoint(0, GetHeight()));
        FMenu->ShowMenu(p.X, p.Y);
    }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TCustomControl::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FMenu) FMenu = nullptr;
    }

private:
    TAdvPreviewMenu* FMenu = nullptr;
};

T_PUBLISHED(TAdvShapeButton) {
    P.Unit(L"AdvShapeButton");
    P.Prop(L"AdvPreviewMenu", &C::GetAdvPreviewMenu, &C::SetAdvPreviewMenu);
}
#endif

#if !HAVE_SPLITTER
class TAdvSplitter : public TSplitter {
    T_CLASS(TAdvSplitter, TSplitter)
public:
    using TSplitter::TSplitter;
};

T_PUBLISHED(TAdvSplitter) { P.Unit(L"AdvSplitter"); }
#endif

#if !HAVE_OFFICE_CHECK_BOX
// A check box whose click toggles Checked and then fires OnClick; setting
// Checked by program fires nothing.
class TAdvOfficeCheckBox : public TCustomControl {
    T_CLASS(TAdvOfficeCheckBox, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficeCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
        SetBounds(0, 0, 120, 20);
        SetTabStop(true);
    }
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool Value) {
        if (FChecked == Value) return;
        FChecked = Value;
        Invalidate();
    }

protected:
    void Paint() override {
        TCanvas* c = GetCanvas();
        TRect r = GetClientRect();
        c->GetBrush()->SetColor(clBtnFace);
        c->FillRect(r);
        // Right-justified: the box at the right edge, the caption to its left.
        bool right = FAlignment == taRightJustify;
        int top = (r.Height() - 13) / 2;
        RECT box = right ? RECT{r.Right - 14, top, r.Right - 1, top + 13} : RECT{1, top, 14, top + 13};
        DrawFrameControl(c->GetHandle(), &box, DFC_BUTTON,
                         DFCS_BUTTONCHECK | (FChecked ? DFCS_CHECKED : 0) | (GetEnabled() ? 0 : DFCS_INACTIVE));
        SetBkMode(c->GetHandle(), TRANSPARENT);
        SetTextColor(c->GetHandle(), static_cast<COLORREF>(ColorToRGB(GetEnabled() ? clBtnText : clGrayText)));
        RECT t = right ? RECT{0, 0, r.Right - 18, r.Bottom} : RECT{18, 0, r.Right, r.Bottom};
        String caption = GetCaption();
        DrawTextW(c->GetHandle(), caption.c_str(), -1, &t,
                  DT_SINGLELINE | DT_VCENTER | (right ? DT_RIGHT : DT_LEFT));
    }
    void Click() override {
        SetChecked(!FChecked);
        TCustomControl::Click();
    }

private:
    bool FChecked = false;
    TAlignment FAlignment = taLeftJustify;
};

T_PUBLISHED(TAdvOfficeCheckBox) {
    P.Unit(L"AdvOfficeButtons");
    P.Prop(L"Alignment", &C::FAlignment).Default(taLeftJustify);
    P.Prop(L"Checked", &C::GetChecked, &C::SetChecked).Default(false);
}
#endif

#if !HAVE_GROUP_BOX
class TAdvGroupBox : public TGroupBox {
    T_CLASS(TAdvGroupBox, TGroupBox)
public:
    using TGroupBox::TGroupBox;

private:
    bool FRoundEdges = false;
};

T_PUBLISHED(TAdvGroupBox) {
    P.Unit(L"AdvGroupBox");
    P.Prop(L"RoundEdges", &C::FRoundEdges).Default(false);
}
#endif

void RegisterPendingControls() {
    RegisterComponentClass<TAdvGlowButton>();
    RegisterComponentClass<TAdvShapeButton>();
    RegisterComponentClass<TAdvSplitter>();
    RegisterComponentClass<TAdvOfficeCheckBox>();
    RegisterComponentClass<TAdvGroupBox>();
}
