// The light-weight items of a toolbar: the control that binds an item to
// its bar, toolbar buttons and separators.
#include "AdvToolBar.h"

#include "ActnList.h"
#include "Forms.h"

#include <algorithm>

namespace {

constexpr int32_t kButtonVersion = (5 << 24) | (4 << 16) | (0 << 8) | 2;

void FrameRectColor(HDC dc, const TRect& r, TColor color) {
    if (color == clNone) return;
    HBRUSH br = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(color)));
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    FrameRect(dc, &rc, br);
    DeleteObject(br);
}

}  // namespace
// ---------------------------------------------------------------------------
// TAdvCustomToolBarControl

TAdvCustomToolBarControl::TAdvCustomToolBarControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TAdvCustomToolBarControl::SetAdvToolBar(TAdvCustomToolBar* Value) {
    if (FAdvToolBar == Value) return;
    FAdvToolBar = Value;
    if (Value) FPosition = Value->GetPosition();
    Invalidate();
}

void TAdvCustomToolBarControl::SetPosition(TDockAlign Value) {
    if (FPosition == Value) return;
    FPosition = Value;
    AdjustSize();
    Invalidate();
}

void TAdvCustomToolBarControl::SetParent(TWinControl* AParent) {
    TGraphicControl::SetParent(AParent);
    auto* toolBar = dynamic_cast<TAdvCustomToolBar*>(AParent);
    FAdvQuickAccessToolBar = nullptr;
    if (!toolBar && AParent && dynamic_cast<IAdvToolBarItemHost*>(AParent)) FAdvQuickAccessToolBar = AParent;
    SetAdvToolBar(toolBar);
}

IAdvToolBarItemHost* TAdvCustomToolBarControl::GetHost() const {
    if (FAdvToolBar) return FAdvToolBar;
    return dynamic_cast<IAdvToolBarItemHost*>(FAdvQuickAccessToolBar);
}

TCustomAdvToolBarStyler* TAdvCustomToolBarControl::BarStyler() const {
    IAdvToolBarItemHost* host = GetHost();
    return host ? host->ItemHostStyler() : nullptr;
}

TCustomImageList* TAdvCustomToolBarControl::BarImages() const {
    IAdvToolBarItemHost* host = GetHost();
    return host ? host->ItemHostImages() : nullptr;
}

TCustomImageList* TAdvCustomToolBarControl::BarDisabledImages() const {
    IAdvToolBarItemHost* host = GetHost();
    return host ? host->ItemHostDisabledImages() : nullptr;
}

// ---------------------------------------------------------------------------
// TAdvCustomToolBarButton

TAdvCustomToolBarButton::TAdvCustomToolBarButton(TComponent* AOwner)
    : TAdvCustomToolBarControl(AOwner),
      FGlyph(Create<TBitmap>()),
      FAppearance(Create<AdvToolBar::TButtonAppearance>()),
      FOfficeHint(Create<TAdvHintInfo>()),
      FDrawPosition(Create<TAdvToolBarButtonDrawPosition>()) {
    FAppearance->OnChange = TNotifyEvent(this, &TAdvCustomToolBarButton::AppearanceChanged);
    FDrawPosition->OnChange = TNotifyEvent(this, &TAdvCustomToolBarButton::AppearanceChanged);
    ControlStyle.Include(csCaptureMouse);
    ControlStyle.Include(csDoubleClicks);
    SetBounds(0, 0, 23, 22);
    GetFont()->SetName(L"Tahoma");
    FAutoSize = true;
}

TAdvCustomToolBarButton::~TAdvCustomToolBarButton() {
    FreeAndNil(FGlyph);
    FreeAndNil(FAppearance);
    FreeAndNil(FOfficeHint);
    FreeAndNil(FDrawPosition);
}

void TAdvCustomToolBarButton::Loaded() {
    TAdvCustomToolBarControl::Loaded();
    if (FInitialDown) SetDown(true);
}

String TAdvCustomToolBarButton::GetVersion() const { return VersionNumberText(static_cast<uint32_t>(GetVersionNr())); }
int32_t TAdvCustomToolBarButton::GetVersionNr() const { return kButtonVersion; }

int TAdvCustomToolBarButton::GetIndex() const {
    if (!FAdvToolBar) return -1;
    for (int i = 0; i < FAdvToolBar->GetToolBarControlCount(); ++i)
        if (FAdvToolBar->GetToolBarControls(i) == this) return i;
    return -1;
}

AdvToolBar::TButtonAppearance* TAdvCustomToolBarButton::CurrentAppearance() const {
    if (FParentStyler)
        if (TCustomAdvToolBarStyler* styler = BarStyler()) return styler->GetButtonAppearance();
    return FAppearance;
}

void TAdvCustomToolBarButton::SetDown(bool Value) {
    if (ComponentState().Contains(csLoading)) {
        FInitialDown = Value;
        return;
    }
    if (FGroupIndex == 0 && FStyle == tasButton) Value = false;
    if (FDown == Value) return;
    // The last down button of a group stays down unless AllowAllUp.
    if (FDown && FGroupIndex != 0 && !FAllowAllUp && !Value) return;
    FDown = Value;
    FState = Value ? absExclusive : absUp;
    if (Value) UpdateExclusive();
    Invalidate();
}

void TAdvCustomToolBarButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !GetParent()) return;
    TMessage msg{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
    TWinControl* parent = GetParent();
    for (int i = 0; i < parent->GetControlCount(); ++i) {
        TControl* c = parent->GetControl(i);
        if (c != this) c->WindowProc(msg);
    }
}

void TAdvCustomToolBarButton::CMButtonPressed(TMessage& Message) {
    if (static_cast<int32_t>(Message.WParam) != FGroupIndex || FGroupIndex == 0) return;
    if (reinterpret_cast<TControl*>(Message.LParam) == this) return;
    if (FDown) {
        FDown = false;
        FState = absUp;
        Invalidate();
    }
}

void TAdvCustomToolBarButton::SetGroupIndex(int32_t Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    UpdateExclusive();
}

void TAdvCustomToolBarButton::SetStyle(TAdvToolButtonStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Invalidate();
}

void TAdvCustomToolBarButton::SetImageIndex(int32_t Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    AdjustSize();
    Invalidate();
}

void TAdvCustomToolBarButton::SetShowCaption(bool Value) {
    if (FShowCaption == Value) return;
    FShowCaption = Value;
    AdjustSize();
    Invalidate();
}

void TAdvCustomToolBarButton::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TAdvCustomToolBarButton::SetParentStyler(bool Value) {
    if (FParentStyler == Value) return;
    FParentStyler = Value;
    Invalidate();
}

void TAdvCustomToolBarButton::SetDropDownButton(bool Value) {
    if (FDropDownButton == Value) return;
    FDropDownButton = Value;
    AdjustSize();
    Invalidate();
}

void TAdvCustomToolBarButton::SetDropDownMenu(TAdvPopupMenu* Value) {
    if (FDropDownMenu == Value) return;
    if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
    FDropDownMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TAdvCustomToolBarButton::SetGlyphPosition(AdvToolBar::TGlyphPosition Value) {
    if (FGlyphPosition == Value) return;
    FGlyphPosition = Value;
    AdjustSize();
    Invalidate();
}

void TAdvCustomToolBarButton::Notification(TComponent* AComponent, TOperation Operation) {
    TAdvCustomToolBarControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

void TAdvCustomToolBarButton::AdjustSize() {
    if (!FAutoSize || ComponentState().Contains(csLoading)) return;
    int w = 0, h = 0;
    TCustomImageList* images = BarImages();
    if (images && FImageIndex >= 0) {
        w = images->GetWidth();
        h = images->GetHeight();
    } else if (!FGlyph->Empty()) {
        w = FGlyph->GetWidth();
        h = FGlyph->GetHeight();
    }
    if (FShowCaption && !GetCaption().empty()) {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
        SIZE sz{};
        String text = GetCaption();
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &sz);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        if (FGlyphPosition == AdvToolBar::gpTop || FGlyphPosition == AdvToolBar::gpBottom) {
            w = std::max<int>(w, sz.cx);
            h += sz.cy + (h ? FSpacing : 0);
        } else {
            w += sz.cx + (w ? FSpacing : 0);
            h = std::max<int>(h, sz.cy);
        }
    }
    w += FOffSet * 2 - 1;
    h += FOffSet * 2 - 2;
    if (FDropDownButton) w += FDropDownSectWidth;
    w = std::max(w, 23);
    h = std::max(h, 22);
    if (w != FWidth || h != FHeight) SetBounds(FLeft, FTop, w, h);
}

void TAdvCustomToolBarButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TAdvCustomToolBarControl::ActionChange(Sender, CheckDefaults);
    if (auto* a = dynamic_cast<TCustomAction*>(Sender)) {
        if (!CheckDefaults || FImageIndex == -1) SetImageIndex(a->GetImageIndex());
        if (!CheckDefaults || !FDown) {
            if (FStyle == tasCheck || FGroupIndex != 0) SetDown(a->GetChecked());
        }
        Invalidate();
    }
}

void TAdvCustomToolBarButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        TAdvCustomToolBarControl::WndProc(Message);
        if (GetEnabled()) {
            FMouseInControl = true;
            Invalidate();
        }
        if (OnMouseEnter) OnMouseEnter(this);
        return;
    case CM_MOUSELEAVE:
        TAdvCustomToolBarControl::WndProc(Message);
        FMouseInControl = false;
        if (FState == absDown && !FMouseDownInControl) FState = FDown ? absExclusive : absUp;
        Invalidate();
        if (OnMouseLeave) OnMouseLeave(this);
        return;
    case CM_BUTTONPRESSED:
        CMButtonPressed(Message);
        return;
    case CM_ENABLEDCHANGED:
        TAdvCustomToolBarControl::WndProc(Message);
        FState = GetEnabled() ? (FDown ? absExclusive : absUp) : absDisabled;
        Invalidate();
        return;
    default:
        TAdvCustomToolBarControl::WndProc(Message);
    }
}

void TAdvCustomToolBarButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TAdvCustomToolBarControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !GetEnabled()) return;
    FMouseDownInControl = true;
    bool onDropDown = FDropDownButton && X >= FWidth - FDropDownSectWidth;
    if (onDropDown || (FDropDownButton && !FDropDownSplit)) {
        FState = absDropDown;
        Invalidate();
        if (OnDropDown) OnDropDown(this);
        if (FDropDownMenu) {
            TPoint p = ClientToScreen(TPoint(0, FHeight));
            FDropDownMenu->Popup(p.X, p.Y);
        }
        FMouseDownInControl = false;
        FState = FDown ? absExclusive : absUp;
        Invalidate();
        return;
    }
    FState = absDown;
    Invalidate();
}

void TAdvCustomToolBarButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    bool wasDown = FMouseDownInControl;
    FMouseDownInControl = false;
    if (wasDown && Button == mbLeft) {
        FState = FDown ? absExclusive : absUp;
        Invalidate();
    }
    // The click runs from the framework's mouse-up handling, last: a handler
    // may free the button.
    TAdvCustomToolBarControl::MouseUp(Button, Shift, X, Y);
}

void TAdvCustomToolBarButton::Click() {
    if (FStyle == tasCheck || FGroupIndex != 0) {
        if (FGroupIndex == 0)
            SetDown(!FDown);
        else if (!FDown)
            SetDown(true);
        else if (FAllowAllUp) {
            FDown = false;
            FState = absUp;
            Invalidate();
        }
    }
    if (IAdvToolBarItemHost* host = GetHost()) host->ItemHostClicking(this);
    TAdvCustomToolBarControl::Click();
}

void TAdvCustomToolBarButton::DrawButtonBackground(TCanvas* ACanvas) {
    AdvToolBar::TButtonAppearance* ap = CurrentAppearance();
    HDC dc = ACanvas->GetHandle();
    TRect r(0, 0, FWidth, FHeight);
    bool vertical = ap->GetGradientDirection() == gdVertical;
    TColor from = clNone, to = clNone, border = clNone;
    bool enabled = GetEnabled();
    if (enabled && (FState == absDown || FState == absDropDown || (FMouseDownInControl && FMouseInControl))) {
        from = ap->GetColorDown();
        to = ap->GetColorDownTo();
        border = ap->GetBorderDownColor();
    } else if (FDown) {
        from = FMouseInControl ? ap->GetColorDown() : ap->GetColorChecked();
        to = FMouseInControl ? ap->GetColorDownTo() : ap->GetColorCheckedTo();
        border = ap->GetBorderCheckedColor();
    } else if (enabled && FMouseInControl) {
        from = ap->GetColorHot();
        to = ap->GetColorHotTo();
        border = ap->GetBorderHotColor();
    } else if (!FTransparent) {
        from = ap->GetColor();
        to = ap->GetColorTo();
        border = ap->GetBorderColor();
    }
    DrawGradientRect(dc, r, from, to, vertical);
    FrameRectColor(dc, r, border);
    if (FDropDownButton && FDropDownSplit && border != clNone) {
        ACanvas->GetPen()->SetColor(border);
        ACanvas->MoveTo(FWidth - FDropDownSectWidth, 0);
        ACanvas->LineTo(FWidth - FDropDownSectWidth, FHeight);
    }
}

void TAdvCustomToolBarButton::DrawButtonContent(TCanvas* ACanvas, const TRect& R, TColor TextColor) {
    TCustomImageList* images = BarImages();
    bool enabled = GetEnabled();
    int imgW = 0, imgH = 0;
    bool hasImage = false;
    if (images && FImageIndex >= 0 && FImageIndex < images->GetCount()) {
        imgW = images->GetWidth();
        imgH = images->GetHeight();
        hasImage = true;
    } else if (!FGlyph->Empty()) {
        imgW = FGlyph->GetWidth();
        imgH = FGlyph->GetHeight();
        hasImage = true;
    }
    String text = FShowCaption ? GetCaption() : String();
    HDC dc = ACanvas->GetHandle();
    ACanvas->GetFont()->Assign(GetFont());
    SIZE sz{};
    if (!text.empty()) GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &sz);
    int totalW = imgW + (!text.empty() ? sz.cx + (hasImage ? FSpacing : 0) : 0);
    int x = R.Left + (R.Width() - totalW) / 2;
    bool fixed = FDrawPosition->GetEnabled();
    if (fixed) x = R.Left + FDrawPosition->GetImageX();
    if (hasImage) {
        int y = fixed ? R.Top + FDrawPosition->GetImageY() : R.Top + (R.Height() - imgH) / 2;
        if (images && FImageIndex >= 0) {
            TCustomImageList* disabled = BarDisabledImages();
            if (!enabled && disabled && FImageIndex < disabled->GetCount())
                disabled->Draw(ACanvas, x, y, FImageIndex, true);
            else
                images->Draw(ACanvas, x, y, FImageIndex, enabled);
        } else {
            ACanvas->Draw(x, y, FGlyph);
        }
        x += imgW + FSpacing;
    }
    if (fixed) x = R.Left + FDrawPosition->GetTextX();
    if (!text.empty()) {
        SetBkMode(dc, TRANSPARENT);
        ACanvas->GetFont()->SetColor(enabled ? TextColor : clGrayText);
        RECT tr{x, fixed ? R.Top + FDrawPosition->GetTextY() : R.Top, R.Right, R.Bottom};
        DrawTextW(ACanvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &tr,
                  (fixed ? DT_TOP : DT_VCENTER) | DT_SINGLELINE | DT_LEFT);
    }
}

void TAdvCustomToolBarButton::Paint() {
    TCanvas* canvas = GetCanvas();
    DrawButtonBackground(canvas);
    AdvToolBar::TButtonAppearance* ap = CurrentAppearance();
    TColor textColor = ap->GetCaptionTextColor();
    if (FDown) textColor = ap->GetCaptionTextColorChecked();
    if (FMouseInControl) textColor = ap->GetCaptionTextColorHot();
    if (FState == absDown) textColor = ap->GetCaptionTextColorDown();
    TRect content(0, 0, FWidth - (FDropDownButton ? FDropDownSectWidth : 0), FHeight);
    if (FState == absDown) content = TRect(content.Left + 1, content.Top + 1, content.Right + 1, content.Bottom + 1);
    DrawButtonContent(canvas, content, textColor);
    if (FDropDownButton) {
        // The drop-down arrow: a small filled triangle.
        int cx = FWidth - FDropDownSectWidth / 2 - 1, cy = FHeight / 2;
        canvas->GetBrush()->SetColor(GetEnabled() ? clBlack : clGrayText);
        canvas->GetPen()->SetColor(GetEnabled() ? clBlack : clGrayText);
        canvas->Polygon({TPoint(cx - 3, cy - 1), TPoint(cx + 3, cy - 1), TPoint(cx, cy + 2)});
    }
}

// ---------------------------------------------------------------------------
// TAdvToolBarSeparator

TAdvToolBarSeparator::TAdvToolBarSeparator(TComponent* AOwner) : TAdvCustomToolBarControl(AOwner) {
    FAutoSize = true;
    SetBounds(0, 0, 10, 22);
}

void TAdvToolBarSeparator::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TAdvToolBarSeparator*>(Source)) {
        SetSeparatorStyle(s->FSeparatorStyle);
        SetLineColor(s->FLineColor);
        return;
    }
    TAdvCustomToolBarControl::Assign(Source);
}

void TAdvToolBarSeparator::SetSeparatorStyle(TAdvSeparatorStyle Value) {
    if (FSeparatorStyle == Value) return;
    FSeparatorStyle = Value;
    Invalidate();
}

void TAdvToolBarSeparator::SetLineColor(TColor Value) {
    if (FLineColor == Value) return;
    FLineColor = Value;
    Invalidate();
}

void TAdvToolBarSeparator::Paint() {
    if (FSeparatorStyle == ssBlank) return;
    TCanvas* canvas = GetCanvas();
    bool horizontal = FPosition == daTop || FPosition == daBottom;
    if (horizontal) {
        int x = FWidth / 2;
        canvas->GetPen()->SetColor(FLineColor);
        canvas->MoveTo(x, 3);
        canvas->LineTo(x, FHeight - 3);
        canvas->GetPen()->SetColor(clWhite);
        canvas->MoveTo(x + 1, 4);
        canvas->LineTo(x + 1, FHeight - 2);
    } else {
        int y = FHeight / 2;
        canvas->GetPen()->SetColor(FLineColor);
        canvas->MoveTo(3, y);
        canvas->LineTo(FWidth - 3, y);
        canvas->GetPen()->SetColor(clWhite);
        canvas->MoveTo(4, y + 1);
        canvas->LineTo(FWidth - 2, y + 1);
    }
}

// ---------------------------------------------------------------------------
// Published properties

void TAdvToolBarButtonDrawPosition::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TAdvToolBarButtonDrawPosition*>(Source)) {
        FEnabled = s->FEnabled;
        FTextX = s->FTextX;
        FTextY = s->FTextY;
        FImageX = s->FImageX;
        FImageY = s->FImageY;
        return;
    }
    TPersistent::Assign(Source);
}

T_PUBLISHED(TAdvToolBarButtonDrawPosition) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(false);
    P.Prop(L"TextX", &C::GetTextX, &C::SetTextX).Default(0);
    P.Prop(L"TextY", &C::GetTextY, &C::SetTextY).Default(0);
    P.Prop(L"ImageX", &C::GetImageX, &C::SetImageX).Default(0);
    P.Prop(L"ImageY", &C::GetImageY, &C::SetImageY).Default(0);
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(TAdvCustomToolBarControl) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(daTop);
}

T_PUBLISHED(TAdvCustomToolBarButton) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"AllowAllUp", &C::GetAllowAllUp, &C::SetAllowAllUp).Default(false);
    P.Prop(L"AutoSize").Default(true);
    P.Prop(L"Appearance", &C::GetAppearance, &C::SetAppearance);
    P.Prop(L"CanRotate", &C::GetCanRotate, &C::SetCanRotate).Default(true);
    P.Prop(L"GlyphPosition", &C::GetGlyphPosition, &C::SetGlyphPosition).Default(AdvToolBar::gpLeft);
    P.Prop(L"GroupIndex", &C::GetGroupIndex, &C::SetGroupIndex).Default(0);
    P.Prop(L"Down", &C::GetDown, &C::SetDown).Default(false);
    P.Prop(L"DrawPosition", &C::GetDrawPosition, &C::SetDrawPosition);
    P.Prop(L"DropDownButton", &C::GetDropDownButton, &C::SetDropDownButton).Default(false);
    P.Prop(L"DropDownMenu", &C::GetDropDownMenu, &C::SetDropDownMenu);
    P.Prop(L"DropDownSplit", &C::GetDropDownSplit, &C::SetDropDownSplit).Default(true);
    P.Prop(L"Glyph", &C::GetGlyph, &C::SetGlyph);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"ParentStyler", &C::GetParentStyler, &C::SetParentStyler).Default(true);
    P.Prop(L"Shaded", &C::GetShaded, &C::SetShaded).Default(true);
    P.Prop(L"ShowCaption", &C::GetShowCaption, &C::SetShowCaption).Default(false);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(tasButton);
    P.Prop(L"Transparent", &C::GetTransparent, &C::SetTransparent).Default(true);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Stored(false);
    P.Prop(L"OnMouseEnter", &C::OnMouseEnter);
    P.Prop(L"OnMouseLeave", &C::OnMouseLeave);
    P.Prop(L"OnDropDown", &C::OnDropDown);
}

T_PUBLISHED(TAdvToolBarSeparator) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"SeparatorStyle", &C::GetSeparatorStyle, &C::SetSeparatorStyle).Default(ssOffice2003);
    P.Prop(L"LineColor", &C::GetLineColor, &C::SetLineColor).Type(TypeInfoTColor()).Default(clBtnShadow);
}
