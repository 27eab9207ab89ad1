// The ribbon's own buttons: the caption bar's close, minimize and maximize
// glow buttons with their drawn glyphs.
#include "AdvToolBarPager.h"

#include "AdvShapeButton.h"
#include "Forms.h"
#include "Streams.h"

#include <functional>

namespace {

constexpr int kCaptionButtonSize = 16;

// A 14 x 14 glyph on magenta (left out when the picture is drawn), stored
// into Picture.
void MakeGlyphPicture(TGDIPPicture* Picture, const std::function<void(TCanvas*, const TRect&)>& Draw) {
    TBitmap bmp;
    bmp.SetSize(14, 14);
    TCanvas* c = bmp.GetCanvas();
    c->GetBrush()->SetColor(static_cast<TColor>(0x00FF00FF));
    c->FillRect(TRect(0, 0, 14, 14));
    Draw(c, TRect(0, 0, 14, 14));
    TMemoryStream ms;
    bmp.SaveToStream(&ms);
    ms.SetPosition(0);
    Picture->LoadFromStream(&ms);
}

}  // namespace

TGlowButtonAppearance* TAdvToolBarPager::ButtonAppearance() const {
    return FCurrentToolBarStyler ? FCurrentToolBarStyler->GetGlowButtonAppearance() : nullptr;
}

void TAdvToolBarPager::ApplyButtonAppearance(TAdvGlowButton* Button) {
    if (!Button) return;
    if (TGlowButtonAppearance* a = ButtonAppearance()) Button->GetAppearance()->Assign(a);
    if (FItones) {
        Button->SetRounded(false);
        String name;
        DefaultSystemFontName(name);
        Button->GetFont()->SetName(name);
    }
}

TAdvGlowButton* TAdvToolBarPager::GetCaptionButton(TCaptionButton Button) const {
    switch (Button) {
        case cbClose:
            return FCaptionCloseBtn;
        case cbMinimize:
            return FCaptionMinBtn;
        default:
            return FCaptionMaxBtn;
    }
}

void TAdvToolBarPager::UpdateCaptionButtons(bool ApplyPictures) {
    if (!FCaption->GetVisible() || FCaptionButtons.Empty()) {
        if (FCaptionCloseBtn || FCaptionMinBtn || FCaptionMaxBtn) FCaption->FRightIndent = FOldCapRightIndent;
        FreeAndNil(FCaptionCloseBtn);
        FreeAndNil(FCaptionMinBtn);
        FreeAndNil(FCaptionMaxBtn);
        return;
    }
    auto make = [this](TAdvGlowButton*& Field, void (TAdvToolBarPager::*Click)(TObject*)) {
        if (Field) return;
        Field = Create<TAdvGlowButton>(this);
        Field->SetBounds(0, 0, kCaptionButtonSize, kCaptionButtonSize);
        Field->SetCaption(L"");
        Field->SetTransparent(true);
        Field->SetFocusType(ftNone);
        Field->SetTabStop(false);
        Field->OnClick = TNotifyEvent(this, Click);
        Field->FreeNotification(this);
        Field->SetParent(this);
        ApplyButtonAppearance(Field);
    };
    if (!FCaptionCloseBtn) FOldCapRightIndent = FCaption->FRightIndent;
    make(FCaptionCloseBtn, &TAdvToolBarPager::CaptionCloseClick);
    make(FCaptionMinBtn, &TAdvToolBarPager::CaptionMinClick);
    make(FCaptionMaxBtn, &TAdvToolBarPager::CaptionMaxClick);

    int inset = PageInset();
    int top = GetCaptionRect().Top + inset + (FItones ? 4 : 0);
    int closeLeft = FWidth - inset - FCaptionCloseBtn->GetWidth() - 2;
    int maxLeft = closeLeft - FCaptionMaxBtn->GetWidth() - 2;
    int minLeft = maxLeft - FCaptionMinBtn->GetWidth() - 2;
    FCaptionCloseBtn->SetBounds(closeLeft, top, FCaptionCloseBtn->GetWidth(), FCaptionCloseBtn->GetHeight());
    FCaptionMaxBtn->SetBounds(maxLeft, top, FCaptionMaxBtn->GetWidth(), FCaptionMaxBtn->GetHeight());
    FCaptionMinBtn->SetBounds(minLeft, top, FCaptionMinBtn->GetWidth(), FCaptionMinBtn->GetHeight());
    FCaption->FRightIndent = std::max<int32_t>(FCaption->FRightIndent, FWidth - minLeft);

    if (ApplyPictures && FCurrentToolBarStyler) {
        TColor glyph = FCurrentToolBarStyler->GetSysButtonColor();
        TColor hot = FCaptionCloseBtn->GetAppearance()->GetTextColorHot();
        auto pictures = [&](TAdvGlowButton* b, const std::function<void(TCanvas*, const TRect&, TColor)>& draw) {
            MakeGlyphPicture(b->GetPicture(), [&](TCanvas* c, const TRect& r) { draw(c, r, glyph); });
            MakeGlyphPicture(b->GetHotPicture(), [&](TCanvas* c, const TRect& r) { draw(c, r, hot); });
        };
        pictures(FCaptionCloseBtn, [](TCanvas* c, const TRect& r, TColor col) { DrawCloseGlyph(c, r, col, 7); });
        if (TCustomForm* form = GetParentForm(this)) {
            bool restore = form->GetWindowState() != wsNormal;
            FFormWindowState = form->GetWindowState();
            pictures(FCaptionMaxBtn, [restore](TCanvas* c, const TRect& r, TColor col) {
                if (restore)
                    DrawRestoreGlyph(c, r, col);
                else
                    DrawMaximizeGlyph(c, r, col);
            });
        }
        pictures(FCaptionMinBtn, [](TCanvas* c, const TRect& r, TColor col) { DrawMinimizeGlyph(c, r, col); });
    }
    // On the glass frame the window's own buttons serve instead.
    bool glass = FIsAeroVista;
    FCaptionCloseBtn->SetVisible(!glass && FCaptionButtons.Contains(cbClose));
    FCaptionMinBtn->SetVisible(!glass && FCaptionButtons.Contains(cbMinimize));
    FCaptionMaxBtn->SetVisible(!glass && (FCaptionButtons.Contains(cbMaximize) || FCaptionMinBtn->GetVisible()));
    FCaptionCloseBtn->SetEnabled(FCaptionButtons.Contains(cbClose));
    FCaptionMinBtn->SetEnabled(FCaptionButtons.Contains(cbMinimize));
    FCaptionMaxBtn->SetEnabled(FCaptionButtons.Contains(cbMaximize));
    if (!ComponentState().Contains(csDesigning)) {
        FCaptionMinBtn->BringToFront();
        FCaptionMaxBtn->BringToFront();
        FCaptionCloseBtn->BringToFront();
    }
}

TRect TAdvToolBarPager::GetCaptionButtonsRect() {
    if (!FCaption->GetVisible() || FCaptionButtons.Empty()) return TRect(-1, -1, -1, -1);
    if (!FCaptionCloseBtn || !FCaptionMinBtn || !FCaptionMaxBtn) UpdateCaptionButtons(false);
    return TRect(FCaptionMinBtn->GetLeft(), FCaptionMaxBtn->GetTop(),
                 FCaptionCloseBtn->GetLeft() + FCaptionCloseBtn->GetWidth(),
                 FCaptionMaxBtn->GetTop() + FCaptionMaxBtn->GetHeight());
}

void TAdvToolBarPager::CaptionCloseClick(TObject*) {
    if (OnCloseButtonClick) {
        OnCloseButtonClick(FCaptionCloseBtn);
        return;
    }
    if (TCustomForm* form = GetParentForm(this)) form->Close();
}

void TAdvToolBarPager::CaptionMaxClick(TObject*) {
    if (OnMaxButtonClick) {
        OnMaxButtonClick(FCaptionMaxBtn);
        return;
    }
    TCustomForm* form = GetParentForm(this);
    if (!form) return;
    TFreeGuard guard(this);
    form->SetWindowState(form->GetWindowState() == wsNormal ? wsMaximized : wsNormal);
    if (!guard.Freed()) UpdateCaptionButtons(true);
}

void TAdvToolBarPager::CaptionMinClick(TObject*) {
    if (OnMinButtonClick) {
        OnMinButtonClick(FCaptionMinBtn);
        return;
    }
    if (FMinimizeApp) {
        Application->Minimize();
        return;
    }
    if (TCustomForm* form = GetParentForm(this)) form->SetWindowState(wsMinimized);
}

// The application button: the pager's first child of that class.
TControl* TAdvToolBarPager::GetShapeButton() const {
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* button = dynamic_cast<TAdvCustomShapeButton*>(GetControl(i))) return button;
    return nullptr;
}

