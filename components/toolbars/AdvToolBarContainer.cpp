#include "AdvToolBarContainer.h"

#include "AdvGlowButton.h"
#include "Streaming.h"
#include "TypInfo.h"

#include <algorithm>

TAdvToolBarContainer::TAdvToolBarContainer(TComponent* AOwner)
    : TCustomControl(AOwner), FColor(new TGradientBackground()), FOfficeHint(Create<TAdvHintInfo>()) {
    ControlStyle.Exclude(csOpaque);
    ControlStyle.Include(csAcceptsControls);
    SetDoubleBuffered(true);
    FColor->OnChange = TNotifyEvent(this, &TAdvToolBarContainer::BackgroundChanged);
}

TAdvToolBarContainer::~TAdvToolBarContainer() {
    delete FColor;
    FColor = nullptr;
    FreeAndNil(FOfficeHint);
}

void TAdvToolBarContainer::Loaded() {
    TCustomControl::Loaded();
    UpdateStyle();
    Invalidate();
}

void TAdvToolBarContainer::ReadState(TReader* Reader) {
    TCustomControl::ReadState(Reader);
    if (auto* bar = dynamic_cast<TAdvToolBar*>(Reader->Parent())) SetAdvToolBar(bar);
}

void TAdvToolBarContainer::SetAdvToolBar(TAdvCustomToolBar* Value) {
    TAdvCustomToolBar* old = FAdvToolBar;
    if (!SetWatched(this, FAdvToolBar, Value)) return;
    // A container may live on after its toolbar (parented elsewhere): it
    // hears of the toolbar's going, and no glow button inside keeps calling
    // a toolbar it has left.
    if (old) {
        const TKeyEvent oldKeys(old, &TAdvCustomToolBar::GlowButtonKeyDown);
        for (int i = 0; i < GetControlCount(); ++i)
            if (auto* glow = dynamic_cast<TAdvCustomGlowButton*>(GetControl(i)); glow && glow->FOnInternalKeyDown == oldKeys)
                glow->FOnInternalKeyDown = nullptr;
    }
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (auto* item = dynamic_cast<TAdvCustomToolBarControl*>(c)) item->SetToolBarField(Value);
        if (Value) LinkGlowButtonKeys(c);
    }
    Invalidate();
}

void TAdvToolBarContainer::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == FAdvToolBar) SetAdvToolBar(nullptr);
}

void TAdvToolBarContainer::LinkGlowButtonKeys(TControl* AControl) {
    // The toolbar's arrow keys walk on from a glow button inside the frame.
    if (auto* glow = dynamic_cast<TAdvCustomGlowButton*>(AControl); glow && FAdvToolBar)
        glow->FOnInternalKeyDown = TKeyEvent(FAdvToolBar, &TAdvCustomToolBar::GlowButtonKeyDown);
}

void TAdvToolBarContainer::SetCaption(const String& Value) {
    FCaption = Value;
    Invalidate();
}

void TAdvToolBarContainer::SetLineColor(TColor Value) {
    FLineColor = Value;
    Invalidate();
}

void TAdvToolBarContainer::SetParentStyler(bool Value) {
    FParentStyler = Value;
    Invalidate();
}

void TAdvToolBarContainer::SetLine3D(bool Value) {
    FLine3D = Value;
    Invalidate();
}

void TAdvToolBarContainer::SetMargins(int32_t Value) {
    if (Value < 0 || Value > 14 || Value == FMargins) return;
    FMargins = Value;
    ClampControls();
}

void TAdvToolBarContainer::SetColor(TGradientBackground* Value) {
    // Assigning copies without announcing it: the look follows here.
    FColor->Assign(Value);
    BackgroundChanged(FColor);
}

void TAdvToolBarContainer::BackgroundChanged(TObject*) {
    TCustomControl::SetColor(FColor->GetColor());
    Invalidate();
}

void TAdvToolBarContainer::UpdateStyle() {
    if (!FAdvToolBar || !FAdvToolBar->GetCurrentToolBarStyler()) return;
    TCustomAdvToolBarStyler* styler = FAdvToolBar->GetCurrentToolBarStyler();
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* g = dynamic_cast<TAdvGlowButton*>(GetControl(i)))
            g->GetAppearance()->Assign(styler->GetGlowButtonAppearance());
    // A styler that stands for a library style passes it on to the controls
    // that follow one; user-defined colours (tsCustom) pass nothing.
    if (!dynamic_cast<IKelmStyle*>(styler) || styler->GetKelmStyle() == tsCustom) return;
    TKelmStyle style = styler->GetKelmStyle();
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* follower = dynamic_cast<IKelmStyle*>(GetControl(i))) follower->SetComponentStyle(style);
}

void TAdvToolBarContainer::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    Rect.Left += FMargins;
    Rect.Top += FMargins;
    Rect.Right -= FMargins;
    Rect.Bottom -= FMargins;
}

void TAdvToolBarContainer::AlignControls(TControl* AControl, TRect& Rect) {
    // A child's resize handler may free the container.
    TFreeGuard guard(this);
    TCustomControl::AlignControls(AControl, Rect);
    if (!guard.Freed()) ClampControls();
}

void TAdvToolBarContainer::ClampControls() {
    if (FInternalUpdating) return;
    FInternalUpdating = true;
    TScopeExit done([&] { FInternalUpdating = false; });
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        int32_t l = c->GetLeft(), t = c->GetTop();
        if (l < FMargins) l = FMargins;
        if (t < FMargins) t = FMargins;
        if (l + c->GetWidth() > GetWidth() - FMargins) l = GetWidth() - FMargins - c->GetWidth();
        if (t + c->GetHeight() > GetHeight() - FMargins) t = GetHeight() - FMargins - c->GetHeight();
        if (l != c->GetLeft() || t != c->GetTop()) c->SetBounds(l, t, c->GetWidth(), c->GetHeight());
    }
}

void TAdvToolBarContainer::CMControlChange(TMessage& Message) {
    if (!Message.LParam) return;
    auto* control = reinterpret_cast<TControl*>(Message.WParam);
    if (!control) return;
    LinkGlowButtonKeys(control);
    if (!ComponentState().Contains(csDesigning)) return;
    int32_t x = 0;
    for (int i = 0; i < GetControlCount(); ++i)
        if (GetControl(i) != control) x = std::max(x, GetControl(i)->GetLeft() + GetControl(i)->GetWidth());
    if (x > 0 && x < GetWidth()) control->SetLeft(x);
}

void TAdvToolBarContainer::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        Message.Result = 1;
        TCustomControl::WndProc(Message);
        return;
    case CM_MOUSEENTER: {
        // OnMouseEnter may free the container.
        TFreeGuard guard(this);
        TCustomControl::WndProc(Message);
        if (!guard.Freed()) Invalidate();
        return;
    }
    case CM_CONTROLCHANGE:
        TCustomControl::WndProc(Message);
        CMControlChange(Message);
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}

void TAdvToolBarContainer::Paint() {
    TCustomControl::Paint();
    TCanvas* canvas = GetCanvas();
    int w = GetClientWidth(), h = GetClientHeight();
    // The parent's background behind the container, so it looks transparent
    // on a gradient toolbar.
    if (FParent && FParent->HandleAllocated() && w > 0 && h > 0) {
        TBitmap bmp;
        bmp.SetSize(w, h);
        HDC dc = bmp.GetCanvas()->GetHandle();
        TPoint origin = FParent->ScreenToClient(ClientToScreen(TPoint(0, 0)));
        int saved = SaveDC(dc);
        SetWindowOrgEx(dc, origin.X, origin.Y, nullptr);
        // The parent's paint runs its handlers (the form's OnPaint), which
        // may free the parent or this container.
        TWinControl* parent = FParent;
        TFreeGuard self(this), parentAlive(parent);
        parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dc));
        if (!self.Freed() && !parentAlive.Freed()) parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        RestoreDC(dc, saved);
        if (self.Freed()) return;
        canvas->Draw(0, 0, &bmp);
    }
    TColor lineColor = FLineColor;
    bool line3D = FLine3D;
    if (FAdvToolBar && FParentStyler && FAdvToolBar->GetCurrentToolBarStyler()) {
        TContainerAppearance* a = FAdvToolBar->GetCurrentToolBarStyler()->GetContainerAppearance();
        lineColor = a->GetLineColor();
        line3D = a->GetLine3D();
    }
    if (lineColor == clNone) return;
    const int m = FMargin;
    canvas->GetBrush()->SetStyle(bsClear);
    auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
        canvas->GetPen()->SetColor(color);
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    if (!FCaption.empty()) {
        canvas->GetFont()->SetColor(clBlack);
        HDC dc = canvas->GetHandle();
        RECT r{10, 0, w + 10, h};
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, FCaption.c_str(), static_cast<int>(FCaption.size()), &r, DT_SINGLELINE | DT_TOP);
        RECT m2{10, 0, w + 10, h};
        DrawTextW(dc, FCaption.c_str(), static_cast<int>(FCaption.size()), &m2, DT_SINGLELINE | DT_TOP | DT_CALCRECT);
        int tw = m2.right;
        line(lineColor, 0, m + 2, 9, m + 2);
        line(lineColor, tw + 1, m + 2, w - m, m + 2);
        if (line3D) {
            line(clWhite, 0, m + 3, 9, m + 3);
            line(clWhite, tw + 1, m + 3, w - m, m + 3);
        }
    } else {
        line(lineColor, 0, m + 2, w - m, m + 2);
        if (line3D) line(clWhite, 0, m + 3, w - m, m + 3);
    }
    line(lineColor, 0, m + 2, 0, h - m);
    line(lineColor, 0, h - m, w - m, h - m);
    line(lineColor, w - m, h - m, w - m, m + 2);
    if (line3D) {
        line(clWhite, 1, m + 3, 1, h - m);
        line(clWhite, 1, h - m + 1, w - m + 1, h - m + 1);
        line(clWhite, w - m + 1, h - m + 1, w - m + 1, m + 2);
    }
}

T_PUBLISHED(TAdvToolBarContainer) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Align");
    P.Prop(L"AutoSize").Default(false);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"Color", &C::GetColor, &C::SetColor);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"LineColor", &C::GetLineColor, &C::SetLineColor);
    P.Prop(L"ParentStyler", &C::GetParentStyler, &C::SetParentStyler).Default(true);
    P.Prop(L"Line3D", &C::GetLine3D, &C::SetLine3D);
    P.Prop(L"Margins", &C::GetMargins, &C::SetMargins).Default(0);
}
