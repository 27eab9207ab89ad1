#include "AdvScrollButtons.h"

#include "AdvGDIP.h"
#include "AdvToolBarDraw.h"
#include "TypInfo.h"

namespace {

void PixelLine(HDC DC, int X1, int Y1, int X2, int Y2) {
    MoveToEx(DC, X1, Y1, nullptr);
    LineTo(DC, X2, Y2);
}

// A pen of Color selected into DC for the life of the object.
class TPenScope {
public:
    TPenScope(HDC DC, TColor Color) : FDC(DC) {
        FPen = CreatePen(PS_SOLID, 1, ColorToRGB(Color));
        FOld = SelectObject(DC, FPen);
    }
    ~TPenScope() {
        SelectObject(FDC, FOld);
        DeleteObject(FPen);
    }

private:
    HDC FDC;
    HPEN FPen;
    HGDIOBJ FOld;
};

void InitArrowButton(TControl* Button) {
    Button->SetBounds(0, 0, 23, 22);
    Button->ControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
    Button->SetParentFont(true);
    Button->GetFont()->SetName(L"Tahoma");
    Button->SetShowHint(false);
}

bool Designing(TComponent* C) { return C->ComponentState().Contains(csDesigning); }

}  // namespace

void DrawScrollArrow(HDC DC, TScrollArrow Arrow, int32_t W, int32_t H, TColor Color) {
    int cx = W / 2, cy = H / 2;
    TPenScope pen(DC, Color);
    switch (Arrow) {
        case saLeft:
            PixelLine(DC, cx - 1, cy, cx, cy);
            PixelLine(DC, cx, cy - 1, cx, cy + 2);
            PixelLine(DC, cx + 1, cy - 2, cx + 1, cy + 3);
            break;
        case saRight:
            PixelLine(DC, cx - 1, cy - 2, cx - 1, cy + 3);
            PixelLine(DC, cx, cy - 1, cx, cy + 2);
            PixelLine(DC, cx + 1, cy, cx + 2, cy);
            break;
        default:
            break;
    }
}

TArrowButtonColors ArrowButtonColors(TGlowButtonAppearance* A, bool Enabled, bool Pressed, bool Hot,
                                     TButtonPosition Position) {
    TArrowButtonColors c{};
    if (!Enabled) {
        c = {A->GetColorDisabled(),       A->GetColorDisabledTo(),    A->GetColorMirrorDisabled(),
             A->GetColorMirrorDisabledTo(), A->GetBorderColorDisabled(), A->GetGradientDisabled(),
             A->GetGradientMirrorDisabled()};
    } else if (Pressed) {
        c = {A->GetColorDown(),       A->GetColorDownTo(),    A->GetColorMirrorDown(), A->GetColorMirrorDownTo(),
             A->GetBorderColorDown(), A->GetGradientDown(), A->GetGradientMirrorDown()};
        if (Position != bpStandalone) c.BorderColor = A->GetBorderColor();
    } else if (Hot) {
        c = {A->GetColorHot(),       A->GetColorHotTo(),    A->GetColorMirrorHot(), A->GetColorMirrorHotTo(),
             A->GetBorderColorHot(), A->GetGradientHot(), A->GetGradientMirrorHot()};
    } else {
        c = {A->GetColor(),       A->GetColorTo(), A->GetColorMirror(), A->GetColorMirrorTo(),
             A->GetBorderColor(), A->GetGradient(), A->GetGradientMirror()};
    }
    return c;
}

void PaintParentUnder(TControl* Control, HDC DC, bool CornersOnly, TButtonPosition Position) {
    TWinControl* parent = Control->GetParent();
    if (!parent) return;
    int w = Control->GetWidth(), h = Control->GetHeight();
    HRGN rgn;
    if (!CornersOnly) {
        rgn = CreateRectRgn(0, 0, w, h);
    } else {
        rgn = CreateRectRgn(0, 0, 0, 0);
        auto add = [&](int x, int y) {
            HRGN p = CreateRectRgn(x, y, x + 1, y + 1);
            CombineRgn(rgn, rgn, p, RGN_OR);
            DeleteObject(p);
        };
        if (Position == bpStandalone || Position == bpLeft) {
            add(0, 0);
            add(0, h - 1);
        }
        if (Position == bpStandalone || Position == bpRight) {
            add(w - 1, 0);
            add(w - 1, h - 1);
        }
    }
    int save = SaveDC(DC);
    // The clip region is in device units: offset it by the DC's origin.
    POINT org{};
    GetViewportOrgEx(DC, &org);
    OffsetRgn(rgn, org.x, org.y);
    ExtSelectClipRgn(DC, rgn, RGN_AND);
    MoveWindowOrg(DC, -Control->GetLeft(), -Control->GetTop());
    // The parent's paint handlers (the form's OnPaint) may free the parent
    // or the control: the caller checks its own guard on return.
    TFreeGuard controlAlive(Control), parentAlive(parent);
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    // The parent's paint message with a DC paints its graphic children too
    // (the framework's paint handler): painting them again here would draw
    // each one twice, blending translucent ones darker.
    if (!controlAlive.Freed() && !parentAlive.Freed()) parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, save);
    DeleteObject(rgn);
}

// ===========================================================================
// TAdvPageScrollButton

TAdvPageScrollButton::TAdvPageScrollButton(TComponent* AOwner) : TCustomControl(AOwner) {
    FAppearance = new TGlowButtonAppearance();
    FAppearance->OnChange = TNotifyEvent(this, &TAdvPageScrollButton::AppearanceChanged);
    InitArrowButton(this);
}

TAdvPageScrollButton::~TAdvPageScrollButton() {
    delete FRepeatTimer;
    delete FAppearance;
}

void TAdvPageScrollButton::SetScrollArrow(TScrollArrow Value) {
    FScrollArrow = Value;
    Invalidate();
}

void TAdvPageScrollButton::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TAdvPageScrollButton::CMMouseEnter() {
    if (Designing(this) || FMouseEnter) return;
    FMouseEnter = true;
    if (GetEnabled()) Invalidate();
    if (OnMouseEnter) OnMouseEnter(this);
}

void TAdvPageScrollButton::CMMouseLeave() {
    if (Designing(this) || !FMouseEnter) return;
    FMouseEnter = false;
    if (GetEnabled()) Invalidate();
    if (OnMouseLeave) OnMouseLeave(this);
}

void TAdvPageScrollButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case CM_MOUSEENTER: {
            TFreeGuard guard(this);
            TCustomControl::WndProc(Message);
            if (!guard.Freed()) CMMouseEnter();
            return;
        }
        case CM_MOUSELEAVE: {
            TFreeGuard guard(this);
            TCustomControl::WndProc(Message);
            if (!guard.Freed()) CMMouseLeave();
            return;
        }
        case WM_ERASEBKGND:
            TCustomControl::WndProc(Message);
            Message.Result = 1;
            return;
        default:
            TCustomControl::WndProc(Message);
    }
}

void TAdvPageScrollButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (guard.Freed() || Designing(this) || Button != mbLeft || !GetEnabled()) return;
    if (FRepeatClick) {
        if (!FRepeatTimer) {
            FRepeatTimer = Create<TTimer>(nullptr);
            FRepeatTimer->SetOnTimer(TNotifyEvent(this, &TAdvPageScrollButton::RepeatTimerTick));
        }
        FRepeatTimer->SetInterval(FInitRepeatPause);
        FRepeatTimer->SetEnabled(true);
    }
    FPress.Press(false, false);
    Invalidate();
}

void TAdvPageScrollButton::RepeatTimerTick(TObject*) {
    FRepeatTimer->SetInterval(FRepeatPause);
    if (!FPress.Tracking() || !HandleAllocated() || ::GetCapture() != GetHandle()) return;
    TFreeGuard guard(this);
    // A click that raises stops the repeating (the exception goes on).
    TScopeExit stopOnFailure([&] {
        if (!guard.Freed() && FRepeatTimer) FRepeatTimer->SetEnabled(false);
    });
    Click();
    stopOnFailure.Release();
}

void TAdvPageScrollButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (guard.Freed() || Designing(this)) return;
    // Any button's release ends the press; only the left one's, over the button, clicks.
    bool pressed = FPress.Release(X, Y, GetWidth(), GetHeight(), false, false) != peNone;
    if (FRepeatTimer) FRepeatTimer->SetEnabled(false);
    Invalidate();
    if (pressed && Button == mbLeft && GetEnabled() && FPress.ReleasedInside()) Click();
}

void TAdvPageScrollButton::Paint() {
    TCanvas* canvas = GetCanvas();
    HDC dc = canvas->GetHandle();
    if (FTransparent && !FMouseEnter) {
        TFreeGuard alive(this);  // the parent's paint may free this button
        PaintParentUnder(this, dc, false, FButtonPosition);
        if (alive.Freed()) return;
    }
    // Unlike the press machine's Follow, the face stays down while held, off the button too.
    const bool held = FPress.Tracking();
    TArrowButtonColors c = ArrowButtonColors(FAppearance, GetEnabled(), held, FMouseEnter, FButtonPosition);
    bool rounded = true;
    TButtonPosition pos = FButtonPosition;
    if (RibbonPaintContextOf(this).TabsOnGlass) {
        rounded = false;
        pos = bpStandalone;
    }
    TPoint size;
    DrawGlowButtonFace(canvas, GetClientRect(), c.Color, c.ColorTo, c.ColorMirror, c.ColorMirrorTo, c.BorderColor,
                       c.Gradient, c.GradientMirror, FTransparent && !FMouseEnter && !held, FMouseEnter, pos,
                       rounded, size);
    dc = canvas->GetHandle();
    DrawScrollArrow(dc, FScrollArrow, GetWidth(), GetHeight(), BlendColor(clBlack, c.BorderColor, 50));
    if (GetParent() && !(FTransparent && !FMouseEnter)) PaintParentUnder(this, dc, true, FButtonPosition);
}

// ===========================================================================
// TAdvVistaButton

TAdvVistaButton::TAdvVistaButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    FAppearance = new TGlowButtonAppearance();
    FAppearance->OnChange = TNotifyEvent(this, &TAdvVistaButton::AppearanceChanged);
    InitArrowButton(this);
}

TAdvVistaButton::~TAdvVistaButton() { delete FAppearance; }

void TAdvVistaButton::SetScrollArrow(TScrollArrow Value) {
    FScrollArrow = Value;
    Invalidate();
}

void TAdvVistaButton::SetArrowStyle(TArrowStyle Value) {
    if (FArrowStyle == Value) return;
    FArrowStyle = Value;
    Invalidate();
}

void TAdvVistaButton::SetDown(bool Value) {
    if (FDown == Value) return;
    FDown = Value;
    Invalidate();
}

bool TAdvVistaButton::IsOnGlassQAT() const {
    if (auto* host = dynamic_cast<const IAdvVistaButtonHost*>(GetParent())) return host->VistaButtonHostOnGlass();
    return RibbonPaintContextOf(this).ScenicOnGlass();
}

void TAdvVistaButton::CMMouseEnter() {
    if (Designing(this) || FMouseEnter) return;
    FMouseEnter = true;
    if (GetEnabled() && !FDown) Invalidate();
    if (OnMouseEnter) OnMouseEnter(this);
}

void TAdvVistaButton::CMMouseLeave() {
    if (Designing(this) || !FMouseEnter) return;
    FMouseEnter = false;
    if (GetEnabled() && !FDown) Invalidate();
    TFreeGuard guard(this);
    if (OnMouseLeave) OnMouseLeave(this);
    if (guard.Freed()) return;
    if (auto* host = dynamic_cast<IAdvVistaButtonHost*>(GetParent())) host->VistaButtonHostRefreshGlass();
}

void TAdvVistaButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case CM_MOUSEENTER: {
            TFreeGuard guard(this);
            TGraphicControl::WndProc(Message);
            if (!guard.Freed()) CMMouseEnter();
            return;
        }
        case CM_MOUSELEAVE: {
            TFreeGuard guard(this);
            TGraphicControl::WndProc(Message);
            if (!guard.Freed()) CMMouseLeave();
            return;
        }
        case WM_ERASEBKGND:
            Message.Result = 1;
            return;
        default:
            TGraphicControl::WndProc(Message);
    }
}

void TAdvVistaButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (guard.Freed() || Designing(this) || Button != mbLeft || !GetEnabled()) return;
    FPress.Press(false, false);
    Invalidate();
}

void TAdvVistaButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (guard.Freed() || Designing(this)) return;
    // Any button's release ends the press; only the left one's, over the button, clicks.
    bool pressed = FPress.Release(X, Y, GetWidth(), GetHeight(), false, false) != peNone;
    Invalidate();
    if (pressed && Button == mbLeft && GetEnabled() && FPress.ReleasedInside()) Click();
}

void TAdvVistaButton::Paint() {
    TCanvas* canvas = GetCanvas();
    // Down while held, off the button too (no Follow), or while Down is set.
    bool pressed = FPress.Tracking() || FDown;
    bool enabled = GetEnabled();
    TArrowButtonColors c = ArrowButtonColors(FAppearance, enabled, pressed, FMouseEnter, FButtonPosition);
    if (!enabled || pressed || FMouseEnter) {
        TPoint size;
        DrawGlowButtonFace(canvas, GetClientRect(), c.Color, c.ColorTo, c.ColorMirror, c.ColorMirrorTo, c.BorderColor,
                           c.Gradient, c.GradientMirror, FTransparent && !FMouseEnter && !pressed, FMouseEnter,
                           FButtonPosition, true, size);
    }
    HDC dc = canvas->GetHandle();
    TRect r = GetClientRect();
    TColor pen = BlendColor(clBlack, c.BorderColor, 50);
    if (FScrollArrow == saLeft || (FScrollArrow == saRight && FArrowStyle == asSingle)) {
        DrawScrollArrow(dc, FScrollArrow, GetWidth(), GetHeight(), pen);
        return;
    }
    if (FScrollArrow == saRight && FArrowStyle == asDouble) {
        r.Top += 6;
        r.Left += 1;
        if (IsOnGlassQAT()) {
            TGPGraphics g(dc);
            g.SetSmoothingMode(SmoothingModeAntiAlias);
            TGPSolidBrush brush(0xFF000000);
            for (int x0 : {r.Right - 10, r.Right - 6}) {
                TGPPoint pts[3] = {{x0, r.Top + 2}, {x0, r.Top + 8}, {x0 + 3, r.Top + 5}};
                g.FillPolygon(&brush, pts, 3);
            }
            return;
        }
        for (int x0 : {r.Right - 10, r.Right - 6}) {
            {
                TPenScope black(dc, clBlack);
                PixelLine(dc, x0, r.Top + 5, x0, r.Top + 8);
                PixelLine(dc, x0, r.Top + 6, x0 + 2, r.Top + 6);
            }
            TPenScope white(dc, clWhite);
            PixelLine(dc, x0 + 1, r.Top + 7, x0 + 1, r.Top + 9);
            PixelLine(dc, x0 + 1, r.Top + 7, x0 + 3, r.Top + 7);
        }
        return;
    }
    if (FScrollArrow == saBottom) {
        r.Bottom -= 4;
        r.Left += 1;
        TGPGraphics g(dc);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        TGPPen dark(0xC8000000);
        TGPPen light(0xC8FFFFFF);
        g.DrawLine(&dark, r.Right - 10, r.Bottom - 9, r.Right - 5, r.Bottom - 9);
        g.DrawLine(&light, r.Right - 10, r.Bottom - 8, r.Right - 5, r.Bottom - 8);
        TGPSolidBrush brush(0xFF000000);
        TGPPoint tri[3] = {{r.Right - 10, r.Bottom - 6}, {r.Right - 4, r.Bottom - 6}, {r.Right - 7, r.Bottom - 3}};
        g.FillPolygon(&brush, tri, 3);
        g.DrawLine(&light, r.Right - 10, r.Bottom - 5, r.Right - 7, r.Bottom - 2);
        g.DrawLine(&light, r.Right - 7, r.Bottom - 2, r.Right - 5, r.Bottom - 5);
    }
}

// ===========================================================================
// TAdvGlowMenuButton

TAdvGlowMenuButton::TAdvGlowMenuButton(TComponent* AOwner) : TAdvCustomGlowButton(AOwner) {
    SetDropDownButton(true);
    SetWidth(32);
}

T_PUBLISHED(TAdvGlowMenuButton) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Appearance", &C::GetAppearance, &C::SetAppearance);
    P.Prop(L"Enabled");
    P.Prop(L"Layout", &C::GetLayout, &C::SetLayout).Default(AdvGlowButton::blGlyphLeft);
    // Stored although true: the declared default is false.
    P.Prop(L"DropDownButton", &C::GetDropDownButton, &C::SetDropDownButton).Default(false);
    P.Prop(L"DropDownPosition", &C::GetDropDownPosition, &C::SetDropDownPosition).Default(dpRight);
    P.Prop(L"DropDownSplit", &C::GetDropDownSplit, &C::SetDropDownSplit).Default(true);
    P.Prop(L"DropDownMenu", &C::GetDropDownMenu, &C::SetDropDownMenu);
    P.Prop(L"OnDropDown", &C::GetOnDropDown, &C::SetOnDropDown);
}
