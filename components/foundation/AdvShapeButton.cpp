#include "AdvShapeButton.h"

#include "AdvDWM.h"
#include "AdvGlowButton.h"
#include "AdvGroupBox.h"
#include "AdvSharedDraw.h"
#include "Forms.h"
#include "SysUtils.h"
#include "apxpvs.h"

#include <algorithm>
#include <memory>
#include <vssym32.h>

using namespace AdvGlowButton;
using namespace AdvShapeButton;

namespace {

constexpr TColor RGBC(int R, int G, int B) { return R | (G << 8) | (B << 16); }

}  // namespace

UINT SBDrawImageMessage() {
    static const UINT msg = RegisterWindowMessageW(L"SBDRAWIMAGE");
    return msg;
}

UINT SBDrawButtonMessage() {
    static const UINT msg = RegisterWindowMessageW(L"SBDRAWBUTTON");
    return msg;
}

TColor LighterColor(TColor Color, int Percent) {
    return MoveColorBrightness(Color, Percent, TBrightnessRules{.TowardWhite = true, .RoundStep = true});
}

TColor DarkerColor(TColor Color, int Percent) { return MoveColorBrightness(Color, Percent, TBrightnessRules{.RoundStep = true}); }

// ===========================================================================
// Painters

void DrawOrb(TCanvas* Canvas, TGPRectF R, TColor BorderColor, TColor ColorTo, TColor Color, TColor InnerBorderColor) {
    TGPGraphics g(Canvas->GetHandle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPSolidBrush outer(ArgbFromColor(80, BorderColor));
    g.FillEllipse(&outer, R);
    TGPRectF r2 = GPRectFOf(R.X + 1, R.Y + 1, R.Width - 3, R.Height - 3);
    TGPLinearGradientBrush body(GPRectFOf(r2.X, r2.Y - 1, r2.Width, r2.Height + 2), ArgbFromColor(220, Color),
                                ArgbFromColor(220, ColorTo), LinearGradientModeVertical);
    g.FillEllipse(&body, r2);
    auto highlight = [&](TGPRectF e, uint8_t alpha) {
        TGPGraphicsPath path;
        path.AddEllipse(e);
        TGPPathGradientBrush b(&path);
        b.SetCenterColor(ArgbFromChannels(alpha, 255, 255, 255));
        ARGB surround = ArgbFromChannels(0, 255, 255, 255);
        int32_t n = 1;
        b.SetSurroundColors(&surround, n);
        g.FillEllipse(&b, e);
    };
    highlight(GPRectFOf(r2.X + r2.Width / 8, r2.Y + r2.Height / 3, r2.Width - r2.Width / 4, r2.Height - r2.Height / 3),
              120);
    highlight(GPRectFOf(r2.X + r2.Width / 4, r2.Y, r2.Width / 2, r2.Height / 5), 50);
    TGPRectF r3 = GPRectFOf(r2.X + 2, r2.Y + 2, r2.Width - 4, r2.Height - 4);
    TGPGraphicsPath crescent;
    crescent.AddArc(r3, 200, 140);
    TGPPointF pts[3] = {GPPointFOf(r3.X + r3.Width, r3.Y + 4 + r2.Height / 3),
                        GPPointFOf(r3.X + r3.Width / 2, r3.Y + 4 + r2.Height / 4),
                        GPPointFOf(r3.X, r3.Y + 4 + r2.Height / 3)};
    crescent.AddCurve(pts, 3);
    crescent.CloseFigure();
    TGPSolidBrush white(ArgbFromChannels(70, 255, 255, 255));
    g.FillPath(&white, &crescent);
    TGPPen inner(ArgbFromColor(100, InnerBorderColor));
    g.DrawEllipse(&inner, r2);
}

void DrawRectangleButton(TCanvas* Canvas, TGPRectF R, TColor BorderColor, TColor ColorMirrorTo, TColor ColorMirror,
                         TColor ColorTo, TColor Color, TColor InnerBorderColor) {
    TGPGraphics g(Canvas->GetHandle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    const float r = 3;
    float x = R.X, y = R.Y, w = R.Width, h = R.Height;
    TGPRectF i = GPRectFOf(x + 1, y + 1, w - 2, h - 2);
    auto fill = [&](TGPRectF rect, TColor a, TColor b) {
        if (a == clNone && b == clNone) return;
        if (a == clNone) a = b;
        if (b == clNone) b = a;
        TGPLinearGradientBrush br(GPRectFOf(rect.X - 1, rect.Y - 1, rect.Width + 2, rect.Height + 2),
                                  OpaqueArgbFromColor(a), OpaqueArgbFromColor(b), LinearGradientModeVertical);
        g.FillRectangle(&br, rect);
    };
    fill(GPRectFOf(i.X - 0.5f, i.Y, i.Width + 1, i.Height / 2), Color, ColorTo);
    fill(GPRectFOf(i.X - 0.5f, i.Y + i.Height / 2, i.Width + 1, i.Height / 2 + 1), ColorMirror, ColorMirrorTo);
    if (BorderColor != clNone) {
        TGPGraphicsPath path;
        path.AddLine(x, y, x + w - r, y);
        path.AddArc(x + w - 2 * r, y, 2 * r, 2 * r, 270, 90);
        path.AddLine(x + w, y + r, x + w, y + h);
        path.AddLine(x + w, y + h, x, y + h);
        path.AddLine(x, y + h, x, y);
        TGPPen pen(OpaqueArgbFromColor(BorderColor));
        g.DrawPath(&pen, &path);
    }
    if (InnerBorderColor != clNone) {
        TGPGraphicsPath inner;
        inner.AddLine(i.X, i.Y, i.X + i.Width - r, i.Y);
        inner.AddArc(i.X + i.Width - 2 * r, i.Y, 2 * r, 2 * r, 270, 90);
        TGPPen pen(OpaqueArgbFromColor(InnerBorderColor));
        g.DrawPath(&pen, &inner);
        for (TGPRectF side : {GPRectFOf(i.X - 0.5f, i.Y, 1, i.Height * 2 / 3),
                              GPRectFOf(i.X + i.Width, i.Y + r, 1, i.Height * 2 / 3)}) {
            TGPLinearGradientBrush br(GPRectFOf(side.X, side.Y - 1, side.Width, side.Height + 2),
                                      OpaqueArgbFromColor(InnerBorderColor), ArgbFromChannels(0, 255, 255, 255),
                                      LinearGradientModeVertical);
            g.FillRectangle(&br, side);
        }
    }
}

void DrawScenicRectangle(TCanvas* Canvas, TGPRectF R, TColor BorderColor, ARGB GlowColor, TColor ColorTo,
                         TColor Color, TColor InnerBorderColor) {
    TGPGraphics g(Canvas->GetHandle());
    g.SetSmoothingMode(SmoothingModeHighQuality);
    const float r = 3;
    float x = R.X, y = R.Y, w = R.Width, h = R.Height;
    auto body = [&](TGPGraphicsPath& p, float inset) {
        p.AddArc(x + inset, y + inset, 2 * r, 2 * r, 180, 90);
        p.AddArc(x + w - 2 * r - inset, y + inset, 2 * r, 2 * r, 270, 90);
        p.AddLine(x + w - inset, y + r + inset, x + w - inset, y + h - inset);
        p.AddLine(x + w - inset, y + h - inset, x + inset, y + h - inset);
        p.CloseFigure();
    };
    TGPGraphicsPath inner;
    body(inner, 1);
    g.SetClip(&inner);
    TGPSolidBrush mid(OpaqueArgbFromColor(ColorTo));
    g.FillRectangle(&mid, x + 1, y + h / 3, w - 2, h / 3);
    float top = std::nearbyint(h / 3) + 1;
    TGPLinearGradientBrush tb(GPRectFOf(x + 1, y, w - 2, top + 2), OpaqueArgbFromColor(Color),
                              OpaqueArgbFromColor(ColorTo), LinearGradientModeVertical);
    g.FillRectangle(&tb, x + 1, y + 1, w - 2, top);
    TGPLinearGradientBrush bb(GPRectFOf(x + 1, y + h - h / 3 - 1, w - 2, h / 3 + 2), OpaqueArgbFromColor(ColorTo),
                              OpaqueArgbFromColor(Color), LinearGradientModeVertical);
    g.FillRectangle(&bb, x + 1, y + h - h / 3, w - 2, h / 3);
    g.ResetClip();
    TGPPen ipen(OpaqueArgbFromColor(InnerBorderColor));
    g.DrawPath(&ipen, &inner);
    TGPGraphicsPath outer;
    body(outer, 0);
    TGPPen open(OpaqueArgbFromColor(BorderColor));
    g.DrawPath(&open, &outer);
    FillRadialShade(&g, TGPRectF{x + 4, y + h / 2, w - 6, h}, GPPointFOf(x + (w - 8) / 2, y + h + 3), GlowColor,
                    ArgbFromColor(0, InnerBorderColor), TGPRectF{x + 4, y + h / 2, w - 4, h});
}

void DrawMenuShape(TCanvas* Canvas, TGPRectF R, TColor Color) {
    TGPGraphics g(Canvas->GetHandle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    float x0 = R.X + (R.Width - 28) / 2, y0 = R.Y + 1 + (R.Height - 12) / 2;
    TGPPen shade(ArgbFromChannels(40, 0, 0, 0));
    g.DrawRectangle(&shade, x0, y0, 16, 12);
    TGPSolidBrush ink(OpaqueArgbFromColor(Color));
    g.FillRectangle(&ink, x0 + 1, y0, 4, 11);
    TGPLinearGradientBrush bar(GPRectFOf(x0 + 2, y0 + 1, 2, 11), ArgbFromChannels(0, 255, 255, 255),
                               ArgbFromColor(50, RGBC(128, 128, 128)), LinearGradientModeVertical);
    g.FillRectangle(&bar, x0 + 2, y0 + 2, 2, 9);
    TGPSolidBrush half(ArgbFromColor(200, Color));
    g.FillRectangle(&half, x0 + 5, y0, 1, 11);
    g.FillRectangle(&ink, x0 + 6, y0, 2, 11);
    g.FillRectangle(&ink, x0 + 14, y0, 2, 11);
    for (auto [yy, t] : {std::pair{1.0f, 2.0f}, {4.0f, 1.0f}, {6.0f, 1.0f}, {8.0f, 1.0f}, {10.0f, 2.0f}})
        g.FillRectangle(&ink, x0 + 6, y0 + yy, 8, t);
    TGPPointF tri[3] = {GPPointFOf(x0 + 20, y0 + 5), GPPointFOf(x0 + 27, y0 + 5), GPPointFOf(x0 + 23.5f, y0 + 9)};
    g.FillPolygon(&ink, tri, 3);
    TGPGraphicsPath outline;
    TGPPointF big[3] = {GPPointFOf(x0 + 19, y0 + 4), GPPointFOf(x0 + 28, y0 + 4), GPPointFOf(x0 + 23.5f, y0 + 10)};
    outline.AddPolygon(big, 3);
    g.DrawPath(&shade, &outline);
}

void DrawMetroMenuShape(TCanvas* Canvas, const TRect& R, TColor Color) {
    int L = R.Left, T = R.Top, B = R.Bottom;
    int t = T + (B - T - 13) / 2;
    Canvas->GetPen()->SetColor(Color);
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->Rectangle(L + 8, t, L + 24, t + 13);
    Canvas->MoveTo(L + 13, t);
    Canvas->LineTo(L + 13, t + 13);
    for (int dy : {3, 5, 7, 9}) {
        Canvas->MoveTo(L + 16, t + dy);
        Canvas->LineTo(L + 21, t + dy);
    }
    TPoint p(L + 33, T + (B - T - 2) / 2);
    Canvas->MoveTo(p.X, p.Y);
    Canvas->LineTo(p.X + 5, p.Y);
    Canvas->MoveTo(p.X + 1, p.Y + 1);
    Canvas->LineTo(p.X + 4, p.Y + 1);
    Canvas->SetPixels(p.X + 2, p.Y + 2, Color);
}

void DrawGDIPPicture(TGPGraphics* Graphics, TPoint P, TGDIPPicture* Picture) {
    // The glow button's picture routine is this one: the same key, the same
    // memory path and its failure text.
    DrawPictureAt(Graphics, P, Picture);
}

void DrawBitmapKeyed(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, bool Key, TBitmap* Bitmap) {
    if (!Bitmap || Bitmap->GetEmpty()) return;
    TMemoryStream bytes;
    Bitmap->SaveToStream(&bytes);
    TGPStreamImage img(bytes.Memory(), static_cast<size_t>(bytes.GetSize()), true);
    if (!img.Image()) return;
    std::unique_ptr<TGPGraphics> own;
    if (!Graphics) {
        if (!Canvas) return;
        own = std::make_unique<TGPGraphics>(Canvas->GetHandle());
        own->SetSmoothingMode(SmoothingModeAntiAlias);
        Graphics = own.get();
    }
    const float x = static_cast<float>(P.X), y = static_cast<float>(P.Y);
    if (Key && img.Image()->GetFormat() != ifPNG) {
        ARGB key = 0;
        static_cast<TGPBitmap*>(img.Image())->GetPixel(0, 0, key);
        DrawImageColorKeyed(Graphics, img.Image(), x, y, key);
    } else {
        Graphics->DrawImage(img.Image(), GPRectFOf(x, y, static_cast<float>(img.Image()->GetWidth()),
                                                   static_cast<float>(img.Image()->GetHeight())));
    }
}

void DrawGlowText(HDC DC, const String& Text, int32_t Len, uint32_t Flags, HTHEME Theme, const TRect& R) {
    DrawGlowingThemeText(DC, Text, Len, R, Theme, Flags);
}

void DrawButtonText(TCanvas* Canvas, TGPGraphics* Graphics, TAlignment Alignment, TRect& OutRect,
                    TAntiAlias AntiAlias, bool Draw, bool Enabled, TFont* Font, const String& Text,
                    TGPRectF LayoutRect, int LineAlignment) {
    OutRect = TRect();
    if (!Graphics || !Canvas || Text.empty()) return;
    TColor color = Enabled ? Font->GetColor() : TColor(8421504);
    if (AntiAlias == aaNone) {
        Canvas->SetFont(Font);
        RECT r{static_cast<LONG>(LayoutRect.X), static_cast<LONG>(LayoutRect.Y),
               static_cast<LONG>(LayoutRect.X + LayoutRect.Width), static_cast<LONG>(LayoutRect.Y + LayoutRect.Height)};
        RECT m = r;
        DrawTextW(Canvas->GetHandle(), Text.c_str(), -1, &m, DT_CALCRECT | DT_WORDBREAK);
        OutRect = m;
        if (Draw) {
            SetBkMode(Canvas->GetHandle(), TRANSPARENT);
            SetTextColor(Canvas->GetHandle(), ColorToRGB(color));
            UINT flags = DT_VCENTER | DT_SINGLELINE |
                         (Alignment == taRightJustify ? DT_RIGHT : Alignment == taCenter ? DT_CENTER : 0);
            DrawTextW(Canvas->GetHandle(), Text.c_str(), -1, &r, flags);
        }
        return;
    }
    std::unique_ptr<TGPFont> font(Graphics->MakeFont(Font));
    TGPStringFormat fmt(0);
    if (Draw) {
        fmt.SetAlignment(Alignment == taLeftJustify    ? StringAlignmentNear
                         : Alignment == taRightJustify ? StringAlignmentFar
                                                       : StringAlignmentCenter);
        fmt.SetLineAlignment(static_cast<StringAlignment>(LineAlignment));
    }
    fmt.SetHotkeyPrefix(HotkeyPrefixShow);
    fmt.SetTrimming(StringTrimmingNone);
    Graphics->SetTextRenderingHint(AntiAlias == aaClearType ? TextRenderingHintClearTypeGridFit
                                                            : TextRenderingHintAntiAlias);
    TGPRectF box{};
    Graphics->MeasureString(Text.c_str(), -1, font.get(), LayoutRect, &fmt, box);
    OutRect = TRect(static_cast<int>(std::nearbyint(box.X)), static_cast<int>(std::nearbyint(box.Y)),
                    static_cast<int>(std::nearbyint(box.X + box.Width)),
                    static_cast<int>(std::nearbyint(box.Y + box.Height)));
    if (Draw) {
        TGPSolidBrush brush(OpaqueArgbFromColor(color));
        Graphics->DrawString(Text, -1, font.get(), LayoutRect, &fmt, &brush);
    }
}

// ===========================================================================
// TFrameWindow

TFrameWindow::TFrameWindow(TComponent* AOwner, int Dummy) : TAdvPopupForm(AOwner, Dummy) {
    GetFont()->SetName(L"Tahoma");
    SetDoubleBuffered(true);
}

void TFrameWindow::UpdateRegion() { SetPopupRegion(RibbonPaintContext().Scenic, 1); }

void TFrameWindow::Paint() {
    TCustomForm::Paint();
    auto* button = dynamic_cast<TAdvCustomShapeButton*>(FOwner);
    TGPGraphics g(GetCanvas()->GetHandle());
    TColor c = button ? button->GetAppearance()->GetColor() : clWhite;
    float x = button ? static_cast<float>(button->GetLeft()) : 0;
    float w = static_cast<float>(FWidth) / 5 * 4.5f;
    TGPLinearGradientBrush strip(GPRectFOf(x - 1, 0, w + 2, 3), ArgbFromColor(255, c), ArgbFromColor(0, c),
                                 LinearGradientModeHorizontal);
    g.FillRectangle(&strip, x, 0, w, 3);
    GetCanvas()->GetPen()->SetColor(clActiveBorder);
    GetCanvas()->MoveTo(button ? button->GetLeft() + button->GetWidth() : 0, 0);
    GetCanvas()->LineTo(FWidth, 0);
}

void TFrameWindow::KeepButtonFormActive() {
    if (auto* button = dynamic_cast<TControl*>(FOwner))
        if (TCustomForm* f = GetParentForm(button)) SendMessageW(f->GetHandle(), WM_NCACTIVATE, 1, 0);
    UpdateRegion();
}

const TRibbonPaintContext& TFrameWindow::RibbonPaintContext() const {
    return RibbonPaintContextOf(dynamic_cast<const TControl*>(FOwner));
}

void TFrameWindow::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
    case WM_GETDLGCODE: Message.Result = 131; return;
    case WM_KEYDOWN:
    case CM_DIALOGCHAR: {
        TFreeGuard guard(this);  // a key handler may free the window
        TAdvPopupForm::WndProc(Message);
        if (!guard.Freed() && Message.WParam == VK_ESCAPE) Hide();
        return;
    }
    }
    TAdvPopupForm::WndProc(Message);
}

// ===========================================================================
// TAdvShapeButtonAppearance

void TAdvShapeButtonAppearance::Changed() {
    if (FOwner) FOwner->Invalidate();
    TNotifyingPersistent::Changed();
}

void TAdvShapeButtonAppearance::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Changed();
    UpdateButtonColor(Value);
}

void TAdvShapeButtonAppearance::SetShape(TAdvButtonShape Value) {
    if (FShape == Value) return;
    FShape = Value;
    Changed();
}

void TAdvShapeButtonAppearance::SetShowMenuShape(bool Value) {
    if (FShowMenuShape == Value) return;
    FShowMenuShape = Value;
    Changed();
}

void TAdvShapeButtonAppearance::SetShowPicture(bool Value) {
    if (FShowPicture == Value) return;
    FShowPicture = Value;
    Changed();
}

void TAdvShapeButtonAppearance::AssignColors(TAdvShapeButtonAppearance* S) {
#define SHAPE_COPY(N, D) F##N = S->F##N;
    SHAPE_COLORS(SHAPE_COPY)
#undef SHAPE_COPY
    FColor = S->FColor;
    Changed();
}

void TAdvShapeButtonAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TAdvShapeButtonAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    AssignColors(s);
    FShape = s->FShape;
    FShowMenuShape = s->FShowMenuShape;
    FShowPicture = s->FShowPicture;
    Changed();
}

void TAdvShapeButtonAppearance::UpdateButtonColor(TColor AColor) {
    if (!FOwner || !FOwner->GetUseGlobalColor()) return;
    FBorderColor = DarkerColor(AColor, 40);
    FInnerBorderColor = LighterColor(AColor, 40);
    FColor = LighterColor(AColor, 30);
    FColorTo = LighterColor(AColor, 10);
    FColorMirror = FColorMirrorTo = AColor;
    FBorderColorHot = LighterColor(FBorderColor, 10);
    FInnerBorderColorHot = LighterColor(FInnerBorderColor, 10);
    FColorHot = LighterColor(FColor, 10);
    FColorHotTo = LighterColor(FColorTo, 10);
    FColorHotMirror = LighterColor(FColorMirror, 10);
    FColorHotMirrorTo = LighterColor(FColorMirrorTo, 10);
    FBorderColorDown = FBorderColor;
    FInnerBorderColorDown = FInnerBorderColor;
    FColorDown = FColor;
    FColorDownTo = FColorTo;
    FColorDownMirror = FColorMirror;
    FColorDownMirrorTo = FColorMirrorTo;
    FOwner->ForEachFrameStyle([](IWinStyle* s, bool, int32_t c) { s->ColorChanged(c); }, false, AColor);
    Changed();
}

T_PUBLISHED(TAdvShapeButtonAppearance) {
    P.Unit(L"AdvShapeButton");
#define SHAPE_PUBLISH(N, D) P.Prop(L"" #N, &C::Get##N, &C::Set##N).Type(TypeInfoTColor()).Default(D);
    SHAPE_COLORS(SHAPE_PUBLISH)
#undef SHAPE_PUBLISH
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(13011785);
    P.Prop(L"Shape", &C::GetShape, &C::SetShape).Default(bsCustom);
    P.Prop(L"ShowMenuShape", &C::GetShowMenuShape, &C::SetShowMenuShape).Default(false);
    P.Prop(L"ShowPicture", &C::GetShowPicture, &C::SetShowPicture).Default(true);
}

// ===========================================================================
// TAdvCustomShapeButton

TAdvCustomShapeButton::TAdvCustomShapeButton(TComponent* AOwner) : TCustomControl(AOwner) {
    FIsAeroVista = IsComCtl6OrLater() && HasGetLocaleInfoEx() && apxpvs::ThemeLibraryBound() &&
                   apxpvs::IsThemeActive() && AdvDWM::DwmCompositionEnabled() &&
                   !ComponentState().Contains(csDesigning);
    FAppearance = new TAdvShapeButtonAppearance(this);
    FIPicture = new TGDIPPicture();
    FIPicture->OnChange = TNotifyEvent(this, &TAdvCustomShapeButton::PictureChanged);
    FIPictureHot = new TGDIPPicture();
    FIPictureDown = new TGDIPPicture();
    FIPictureDisabled = new TGDIPPicture();
    FIPictureDisabled->OnChange = TNotifyEvent(this, &TAdvCustomShapeButton::PictureChanged);
    SetBounds(0, 0, 23, 22);
    ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks};
    GetFont()->SetName(L"Tahoma");
    FOfficeHint = new TAdvHintInfo();
    SetShowHint(false);
    if (!FIsAeroVista) {
        SetDoubleBuffered(true);
    } else {
        SetParentBackground(true);
        FRefGlowButton = Create<TAdvGlowButton>(this);
        FRefGlowButton->SetParent(this);
        FRefGlowButton->SetBounds(1, 1, 1, 1);
        FRefGlowButton->SetTabStop(false);
        FRefGlowButton->SetTransparent(true);
    }
}

TTimer* TAdvCustomShapeButton::UnHotTimer() {
    if (!FUnHotTimer) {
        FUnHotTimer = Create<TTimer>(this);
        FUnHotTimer->SetEnabled(false);
        FUnHotTimer->SetInterval(1);
        FUnHotTimer->SetOnTimer(TNotifyEvent(this, &TAdvCustomShapeButton::UnHotTimerTick));
    }
    return FUnHotTimer;
}

TTimer* TAdvCustomShapeButton::ShowMenuTimer() {
    if (!FShowMenuTimer) {
        FShowMenuTimer = Create<TTimer>(this);
        FShowMenuTimer->SetEnabled(false);
        FShowMenuTimer->SetInterval(100);
        FShowMenuTimer->SetOnTimer(TNotifyEvent(this, &TAdvCustomShapeButton::ShowMenuTimerTick));
    }
    return FShowMenuTimer;
}

TAdvCustomShapeButton::~TAdvCustomShapeButton() {
    if (FMenuFrame) {
        FMenuFrame->OnHide = TNotifyEvent();
        if (FMenuFrame->GetVisible()) FMenuFrame->Hide();
    }
    if (FMenuFrame) {
        // The window shows the frame but does not own it.
        while (FMenuFrame->GetControlCount() > 0) FMenuFrame->GetControl(0)->SetParent(nullptr);
    }
    delete FMenuFrame;
    FMenuFrame = nullptr;
    if (IAdvShapeButtonMenu* menu = Menu()) menu->SetShapeButtonEvents({}, {});
    delete FShortCutHint;
    delete FAppearance;
    delete FMetroAppearance;
    delete FIPicture;
    delete FIPictureHot;
    delete FIPictureDown;
    delete FIPictureDisabled;
    delete FOfficeHint;
    delete FMenuShape;
    delete FMenuShapeDisabled;
    delete FMenuShapeHot;
    delete FMenuShapeDown;
}

String TAdvCustomShapeButton::GetVersion() {
    return VersionNumberText(GetVersionNr());
}

void TAdvCustomShapeButton::Loaded() {
    TFreeGuard guard(this);  // loading's handlers may free the button
    TCustomControl::Loaded();
    if (!guard.Freed() && FHasInitialDown && FInitialDown != FDown) SetDown(FInitialDown);
}

void TAdvCustomShapeButton::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FAdvPreviewMenu && !ComponentState().Contains(csDestroying))
        FAdvPreviewMenu = nullptr;
    if (Operation == opRemove) ClearWatched(FFrame, AComponent);
}

void TAdvCustomShapeButton::SetParent(TWinControl* AParent) {
    TCustomControl::SetParent(AParent);
    // Off the ribbon form there is no glass to draw on.
    if (FIsAeroVista && !ComponentState().Contains(csDesigning) && AParent &&
        !(dynamic_cast<IAdvShapeButtonHost*>(AParent) && dynamic_cast<IAdvShapeButtonHost*>(AParent)->OnRibbonForm())) {
        FIsAeroVista = false;
        ControlStyle.Exclude(csParentBackground);
        SetDoubleBuffered(true);
    }
}

void TAdvCustomShapeButton::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TFreeGuard guard(this);  // the resize handlers may free the control
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (guard.Freed()) return;
    FMenuShapeInvalid = true;
}

void TAdvCustomShapeButton::SetAdvPreviewMenu(TComponent* Value) {
    if (FAdvPreviewMenu == Value) return;
    if (IAdvShapeButtonMenu* menu = Menu()) menu->SetShapeButtonEvents({}, {});
    SetWatched(this, FAdvPreviewMenu, Value);
    if (Value) BindMenu();
}

void TAdvCustomShapeButton::SetAllowAllUp(bool Value) {
    if (FAllowAllUp == Value) return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TAdvCustomShapeButton::SetGroupIndex(int32_t Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    UpdateExclusive();
}

void TAdvCustomShapeButton::SetAntiAlias(TAntiAlias Value) {
    if (FAntiAlias == Value) return;
    FAntiAlias = Value;
    Invalidate();
}

void TAdvCustomShapeButton::SetLayout(TShapeButtonLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TAdvCustomShapeButton::SetTextAlignment(TAlignment Value) {
    if (FTextAlignment == Value) return;
    FTextAlignment = Value;
    Invalidate();
}

void TAdvCustomShapeButton::SetStyle(TAdvToolButtonStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Invalidate();
}

void TAdvCustomShapeButton::SetDown(bool Value) {
    if (ComponentState().Contains(csLoading)) {
        FInitialDown = Value;
        FHasInitialDown = true;
    }
    if (FGroupIndex == 0 && FStyle == tasButton) Value = false;
    if (FStyle == tasCheck) {
        FDown = Value;
        FState = Value ? absDown : absUp;
        Repaint();
        return;
    }
    if (SetGroupButtonDown(this, FDown, FState, Value, FAllowAllUp, absUp, absExclusive) && Value) UpdateExclusive();
}

void TAdvCustomShapeButton::UpdateExclusive() { NotifyGroupButtonPressed(this, FGroupIndex); }

IAdvShapeButtonMenu* TAdvCustomShapeButton::Menu() const { return dynamic_cast<IAdvShapeButtonMenu*>(FAdvPreviewMenu); }

IAdvShapeButtonHost* TAdvCustomShapeButton::Host() const { return dynamic_cast<IAdvShapeButtonHost*>(FParent); }

void TAdvCustomShapeButton::BindMenu() {
    if (IAdvShapeButtonMenu* menu = Menu()) {
        menu->SetShapeButtonEvents(TDrawButtonFrameTopEvent(this, &TAdvCustomShapeButton::DrawMenuButtonFrameTop),
                                   TNotifyEvent(this, &TAdvCustomShapeButton::PreviewHidden));
        menu->SetRibbonPaintContext(RibbonLook());
    }
}

void TAdvCustomShapeButton::GiveMenuButtonAppearance(IAdvShapeButtonMenu* Menu) {
    TAdvShapeButtonAppearance* a = AppearanceInUse();
    TGDIPPicture* picture = !FIPictureDown->GetEmpty() ? FIPictureDown : FIPicture;
    Menu->SetMenuButtonAppearance(a->GetBorderColorDown(), a->GetInnerBorderColorDown(), a->GetColorDown(),
                                  a->GetColorDownTo(), a->GetColorDownMirror(), a->GetColorDownMirrorTo(),
                                  a->GetMenuShapeColorDown(), a->GetShowMenuShape(), picture, GetCaption(),
                                  GetFont());
}

int TAdvCustomShapeButton::PagerCaptionHeight() {
    IAdvShapeButtonHost* host = Host();
    return host ? host->PagerCaptionHeight() : 0;
}

// ---------------------------------------------------------------------------
// Looks

void TAdvCustomShapeButton::SetAeroVista(bool On) {
    if ((On && ComponentState().Contains(csDesigning)) || On == FIsAeroVista) return;
    FIsAeroVista = On;
    if (On) {
        ControlStyle.Include(csParentBackground);
        ControlStyle.Exclude(csOpaque);
        SetDoubleBuffered(false);
    } else {
        ControlStyle.Exclude(csParentBackground);
        ControlStyle.Include(csOpaque);
        SetDoubleBuffered(true);
    }
    Invalidate();
}

void TAdvCustomShapeButton::InitializeColors() {
    OutputDebugStringW(L"init colors");
    TAdvShapeButtonAppearance* a = FAppearance;
    if (!RibbonLook().Scenic) {
        a->SetBorderColor(clWhite);
        a->SetBorderColorHot(clWhite);
        a->SetBorderColorDown(clWhite);
        a->SetBorderColorDisabled(clWhite);
        a->SetInnerBorderColor(8421504);
        a->SetInnerBorderColorHot(8421504);
        a->SetInnerBorderColorDown(8421504);
        a->SetColor(RGBC(152, 169, 197));
        a->SetColorTo(RGBC(228, 233, 239));
        a->SetColorHot(14408667);
        a->SetColorHotTo(14408667);
        a->SetColorDown(10724259);
        a->SetColorDownTo(10724259);
        a->SetColorDisabled(8421504);
        a->SetColorDisabledTo(8421504);
        Invalidate();
        return;
    }
    TAdvShapeButtonAppearance defaults(nullptr);
    a->AssignColors(&defaults);
    if (RibbonLook().TabsOnGlass) {
        a->SetBorderColor(RGBC(31, 72, 161));
        a->SetBorderColorDown(RGBC(31, 72, 161));
        a->SetInnerBorderColor(RGBC(68, 135, 229));
        a->SetInnerBorderColorDown(RGBC(68, 135, 229));
        a->SetColor(RGBC(62, 125, 218));
        a->SetColorDown(RGBC(62, 125, 218));
        a->SetColorTo(RGBC(40, 96, 178));
        a->SetColorDownTo(RGBC(40, 96, 178));
        a->SetInnerBorderColorHot(RGBC(85, 161, 243));
        a->SetColorHot(RGBC(67, 126, 221));
        a->SetColorHotTo(RGBC(50, 103, 188));
    } else {
        a->SetMenuShapeColor(clWhite);
        a->SetMenuShapeColorHot(clWhite);
        a->SetMenuShapeColorDown(clWhite);
        a->SetMenuShapeColorDisabled(clWhite);
    }
    ForEachFrameStyle([](IWinStyle* s, bool, int32_t c) { s->ColorChanged(c); }, false, a->GetColor());
    Invalidate();
}

void TAdvCustomShapeButton::InitializeStyle() {
    if (ComponentState().Contains(csDesigning) &&
        !(Owner() && (Owner()->ComponentState().Contains(csReading) ||
                      Owner()->ComponentState().Contains(csLoading))))
        InitializeColors();
    if (RibbonLook().Scenic) {
        FAppearance->SetShape(bsRectangle);
        FAppearance->SetShowMenuShape(!RibbonLook().TabsOnGlass);
        SetBounds(0, PagerCaptionHeight() + 3, 55, 24);
    } else {
        if (FAppearance->GetShape() == bsRectangle) FAppearance->SetShape(bsOrb);
        FAppearance->SetShowMenuShape(false);
        if (FIPicture->GetEmpty() || FAppearance->GetShape() != bsCustom) {
            SetBounds(5, 6, 45, 45);
        } else {
            try {
                if (FIPicture->GetImageSizes()) SetBounds(5, 6, FIPicture->GetWidth(), FIPicture->GetHeight());
            } catch (...) {
                // The bounds stay when the picture's size cannot be read.
            }
        }
    }
    Invalidate();
}

void TAdvCustomShapeButton::ChangeStyle(bool AWin7, int32_t AStyle) {
    InitializeStyle();
    if (AWin7)
        SetBounds(0, PagerCaptionHeight() + 3, 55, 24);
    else
        SetBounds(5, 6, 45, 45);
    Invalidate();
    if (IAdvShapeButtonMenu* menu = Menu()) {
        menu->SetRibbonPaintContext(RibbonLook());
        menu->ChangeStyle(AWin7, AStyle);
    }
    ForEachFrameStyle([](IWinStyle* s, bool w, int32_t st) { s->ChangeStyle(w, st); }, AWin7, AStyle);
}

void TAdvCustomShapeButton::SetMetro(bool On, const TColorTones& Tones) {
    if (!Host()) return;
    if (On) {
        // Empty tones leave the look as it is.
        if (TonesAreEmpty(Tones)) return;
        if (!FItones) {
            FItones = true;
            FOldAeroVista = FIsAeroVista;
            FIsAeroVista = false;
            SetDoubleBuffered(true);
        }
        if (!FMetroAppearance) FMetroAppearance = new TAdvShapeButtonAppearance(this);
        TAdvShapeButtonAppearance* m = FMetroAppearance;
        m->SetShape(bsRectangle);
        m->SetShowMenuShape(true);
        m->SetColor(Tones.Background.BrushColor);
        m->SetColorMirror(Tones.Background.BrushColor);
        m->SetColorHot(Tones.Hover.BrushColor);
        m->SetColorHotMirror(Tones.Hover.BrushColor);
        m->SetBorderColorHot(Tones.Hover.BorderColor);
        m->SetColorDown(Tones.Selected.BrushColor);
        m->SetColorDownMirror(Tones.Selected.BrushColor);
        m->SetBorderColorDown(Tones.Selected.BorderColor);
        m->SetMenuShapeColor(Tones.Selected.TextColor);
        m->SetMenuShapeColorDown(Tones.Selected.TextColor);
        m->SetMenuShapeColorHot(Tones.Hover.TextColor);
        m->SetBorderColor(clNone);
        m->SetColorTo(clNone);
        m->SetColorMirrorTo(clNone);
        m->SetColorHotTo(clNone);
        m->SetColorHotMirrorTo(clNone);
        m->SetColorDownTo(clNone);
        m->SetColorDownMirrorTo(clNone);
        m->SetColorDisabledTo(clNone);
        m->SetColorDisabledMirrorTo(clNone);
        SetBounds(0, PagerCaptionHeight() + 3, 55, 24);
    } else {
        if (FItones) {
            FItones = false;
            FIsAeroVista = FOldAeroVista;
        }
        InitializeStyle();
    }
    Invalidate();
}

// ---------------------------------------------------------------------------
// Painting

bool TAdvCustomShapeButton::IsPressed() {
    bool menu = Menu() && Menu()->MenuVisible();
    return (FMouseDownInControl && FMouseInControl) || FDown || menu || FMenuBeingShown;
}

TGDIPPicture* TAdvCustomShapeButton::StatePicture() {
    if (!GetEnabled() && !FIPictureDisabled->GetEmpty()) return FIPictureDisabled;
    if (IsPressed() && !FIPictureDown->GetEmpty()) return FIPictureDown;
    if ((FMouseInControl || Focused()) && !FIPictureHot->GetEmpty()) return FIPictureHot;
    return FIPicture;
}

void TAdvCustomShapeButton::PaintParentBackground(HDC DC) {
    if (!FParent) return;
    int save = SaveDC(DC);
    IntersectClipRect(DC, 0, 0, FWidth, FHeight);
    MoveWindowOrg(DC, -FLeft, -FTop);
    // The parent's paint handlers may free it, and this button with it.
    TWinControl* parent = FParent;
    TFreeGuard parentAlive(parent);
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    if (!parentAlive.Freed()) parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, save);
}

void TAdvCustomShapeButton::BuildMenuShapes() {
    if (!FMenuShapeInvalid && FMenuShape) return;
    TAdvShapeButtonAppearance* a = AppearanceInUse();
    struct Item {
        TBitmap*& Bmp;
        TColor Fill, Glyph;
    } items[] = {{FMenuShape, a->GetColor(), a->GetMenuShapeColor()},
                 {FMenuShapeDisabled, a->GetColorDisabled(), a->GetMenuShapeColorDisabled()},
                 {FMenuShapeHot, a->GetColorHot(), a->GetMenuShapeColorHot()},
                 {FMenuShapeDown, a->GetColorDown(), a->GetMenuShapeColorDown()}};
    for (Item& it : items) {
        if (!it.Bmp) it.Bmp = new TBitmap();
        it.Bmp->SetSize(30, std::max(1, FHeight - 1));
        it.Bmp->GetCanvas()->GetBrush()->SetColor(it.Fill == clNone ? clFuchsia : it.Fill);
        it.Bmp->GetCanvas()->FillRect(TRect(0, 0, 30, FHeight - 1));
        it.Bmp->SetTransparent(true);
        DrawMenuShape(it.Bmp->GetCanvas(), GPRectFOf(1, 1, 29, static_cast<float>(FHeight - 2)), it.Glyph);
    }
    FMenuShapeInvalid = false;
}

void TAdvCustomShapeButton::DrawBackground(TCanvas* Canvas, const TRect& R) {
    TAdvShapeButtonAppearance* a = AppearanceInUse();
    bool enabled = GetEnabled();
    bool pressed = IsPressed();
    bool hot = FMouseInControl || Focused();
    TColor glyph = clWhite;
    if (FItones) {
        TColor fill = clNone;
        if (pressed) {
            fill = a->GetColorDown();
            glyph = a->GetMenuShapeColorDown();
        } else if (hot) {
            fill = a->GetColorHot();
            glyph = a->GetMenuShapeColorHot();
        } else {
            glyph = a->GetMenuShapeColor();
        }
        if (!enabled) glyph = 8421504;
        if (fill != clNone) {
            Canvas->GetBrush()->SetColor(fill);
            Canvas->GetBrush()->SetStyle(bsSolid);
            Canvas->FillRect(R);
        }
    } else {
        TColor border, inner, c, cto, cm, cmto;
        ARGB glow = ArgbFromChannels(60, 255, 255, 255);
        if (!enabled) {
            border = a->GetBorderColorDisabled();
            inner = a->GetInnerBorderColorDisabled();
            c = a->GetColorDisabled();
            cto = a->GetColorDisabledTo();
            cm = a->GetColorDisabledMirror();
            cmto = a->GetColorDisabledMirrorTo();
        } else if (pressed) {
            border = a->GetBorderColorDown();
            inner = a->GetInnerBorderColorDown();
            c = a->GetColorDown();
            cto = a->GetColorDownTo();
            cm = a->GetColorDownMirror();
            cmto = a->GetColorDownMirrorTo();
            glow = ArgbFromChannels(0, 255, 255, 255);
        } else if (hot) {
            border = a->GetBorderColorHot();
            inner = a->GetInnerBorderColorHot();
            c = a->GetColorHot();
            cto = a->GetColorHotTo();
            cm = a->GetColorHotMirror();
            cmto = a->GetColorHotMirrorTo();
            glow = ArgbFromChannels(110, 255, 255, 255);
        } else {
            border = a->GetBorderColor();
            inner = a->GetInnerBorderColor();
            c = a->GetColor();
            cto = a->GetColorTo();
            cm = a->GetColorMirror();
            cmto = a->GetColorMirrorTo();
        }
        TGPRectF rf = GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(R.Width()),
                                static_cast<float>(R.Height()));
        switch (a->GetShape()) {
        case bsRectangle:
            if (RibbonLook().Scenic && RibbonLook().TabsOnGlass)
                DrawScenicRectangle(Canvas, rf, border, glow, cto, c, inner);
            else
                DrawRectangleButton(Canvas, rf, border, cmto, cm, cto, c, inner);
            break;
        case bsOrb: DrawOrb(Canvas, rf, border, cto, c, inner); break;
        case bsCustom: break;
        }
    }
    if (!a->GetShowMenuShape()) return;
    if (FItones) {
        DrawMetroMenuShape(Canvas, R, glyph);
    } else if (ComponentState().Contains(csDesigning)) {
        DrawMenuShape(Canvas,
                      GPRectFOf(static_cast<float>(R.Left), static_cast<float>(R.Top), static_cast<float>(R.Width()),
                                static_cast<float>(R.Height())),
                      !enabled  ? a->GetMenuShapeColorDisabled()
                      : pressed ? a->GetMenuShapeColorDown()
                      : hot     ? a->GetMenuShapeColorHot()
                                : a->GetMenuShapeColor());
    } else {
        BuildMenuShapes();
        TBitmap* b = !enabled ? FMenuShapeDisabled : pressed ? FMenuShapeDown : hot ? FMenuShapeHot : FMenuShape;
        DrawBitmapKeyed(nullptr, Canvas,
                        TPoint(R.Left + (R.Width() - b->GetWidth()) / 2, R.Top + (R.Height() - b->GetHeight()) / 2 - 1),
                        true, b);
    }
}

void TAdvCustomShapeButton::PictureLayout(TCanvas* Canvas, TGPGraphics* G, TGDIPPicture* Pic, TPoint& At,
                                          TRect& TextRect) {
    TextRect = TRect(0, 0, FWidth, FHeight);
    Pic->GetImageSizes();
    At = TPoint((FWidth - Pic->GetWidth()) / 2, (FHeight - Pic->GetHeight()) / 2);
    if (FLayout == plPictureCenter) return;
    TRect measured;
    DrawButtonText(Canvas, G, taCenter, measured, FAntiAlias, false, GetEnabled(), GetFont(), GetText(),
                   GPRectFOf(0, 0, 1000, 500), 0);
    int th = measured.Height();
    if (FLayout == plPictureOnTop) {
        At.Y = std::max(2, (FHeight - Pic->GetHeight() - th) / 2);
        TextRect = TRect(0, At.Y + Pic->GetHeight() - 2, FWidth, FHeight);
    } else {
        int a = std::max(2, (FHeight - Pic->GetHeight() - th) / 2);
        TextRect = TRect(0, a, FWidth, a + th - 1);
        At.Y = a + th;
    }
}

void TAdvCustomShapeButton::DrawPictureAndCaption(TCanvas* Canvas, bool Glass, bool Deferred) {
    TGDIPPicture* pic = StatePicture();
    TRect cr = GetClientRect();
    TRect textRect = cr;
    TGPGraphics g(Canvas->GetHandle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    String text = GetText();
    if (pic && !pic->GetEmpty()) {
        TPoint at;
        PictureLayout(Canvas, &g, pic, at, textRect);
        int x = at.X, y = at.Y;
        if (AppearanceInUse()->GetShowPicture()) {
            if (Glass)
                DrawGDIPPicture(&g, TPoint(x, y), pic);
            else
                Canvas->Draw(x, y, pic);
        }
    } else if (ComponentState().Contains(csDesigning) &&
               (Deferred ? text.empty() : AppearanceInUse()->GetShape() == bsCustom)) {
        // Only the designer sees where an empty button lies.
        Canvas->GetPen()->SetColor(0xFF0000);
        Canvas->GetPen()->SetStyle(psDot);
        Canvas->GetBrush()->SetStyle(bsClear);
        Canvas->Rectangle(cr);
        Canvas->GetPen()->SetStyle(psSolid);
    }
    if (FItones) return;
    TAlignment align = Deferred ? taCenter : FTextAlignment;
    if (!Deferred) {
        if (FTextAlignment == taLeftJustify)
            textRect.Left += FTextOffset;
        else
            textRect.Right -= FTextOffset;
    }
    TRect out;
    DrawButtonText(Canvas, &g, align, out, FAntiAlias, true, GetEnabled(), GetFont(), text,
                   GPRectFOf(static_cast<float>(textRect.Left), static_cast<float>(textRect.Top),
                             static_cast<float>(textRect.Width()), static_cast<float>(textRect.Height())),
                   FLayout == plPictureCenter ? 1 : 0);
}

void TAdvCustomShapeButton::DrawGlassCaption(TCanvas* Canvas, const String& Text, const TRect& R) {
    if (!apxpvs::ThemeLibraryBound() || !HandleAllocated()) return;
    PaintGlassBitmap(FHandle, Canvas->GetHandle(), R.Left, R.Top, R.Width(), R.Height(), [&](HDC mem, HTHEME theme) {
        // The picture and the caption are drawn once the glass is clear: the
        // button posts itself the two registered drawing messages.
        PostMessageW(FHandle, SBDrawButtonMessage(), 0, 0);
        if (!StatePicture()->GetEmpty()) PostMessageW(FHandle, SBDrawImageMessage(), 0, 0);
        DrawGlowText(mem, Text, -1, DT_VCENTER | DT_EXPANDTABS | DT_END_ELLIPSIS, theme,
                     TRect(4, R.Top + 6, R.Width(), R.Height()));
    });
}

void TAdvCustomShapeButton::DrawButton() {
    TCanvas* c = GetCanvas();
    TAdvShapeButtonAppearance* a = AppearanceInUse();
    if (!FItones && FIsAeroVista && !(RibbonLook().Scenic && RibbonLook().TabsOnGlass) && a->GetShape() != bsRectangle) {
        int line = 27 - FTop;
        if (line > 0) DrawGlassCaption(c, String(), TRect(0, 0, FWidth, std::min(line, FHeight)));
        if (line < FHeight) {
            c->GetBrush()->SetColor(GetColor());
            c->FillRect(TRect(0, std::max(0, line), FWidth, FHeight));
            c->GetPen()->SetColor(clBlack);
            c->MoveTo(0, 28 - FTop);
            c->LineTo(FWidth, 28 - FTop);
        }
    }
    DrawBackground(c, TRect(0, 0, FWidth - 1, FHeight - 1));
    DrawPictureAndCaption(c, FIsAeroVista, false);
    if (FIsAeroVista && FRefGlowButton) {
        FRef = !FRef;
        if (FRef) FRefGlowButton->Invalidate();
    }
}

void TAdvCustomShapeButton::DrawGlassPicture() { DrawPictureAndCaption(GetCanvas(), true, true); }

void TAdvCustomShapeButton::Paint() {
    if (!GetEnabled()) {
        FState = absDisabled;
        FPress.Cancel();
    } else if (FState == absDisabled) {
        FState = (FDown && FGroupIndex != 0) ? absExclusive : absUp;
    }
    if (FStyle == tasCheck && FDown) FState = absDown;
    if (!FIsAeroVista) {
        TFreeGuard alive(this);
        PaintParentBackground(GetCanvas()->GetHandle());
        if (alive.Freed()) return;
    }
    DrawButton();
}

void TAdvCustomShapeButton::DrawMenuButtonFrameTop(TObject*, TCanvas* Canvas, const TRect& R) {
    TAdvShapeButtonAppearance* a = AppearanceInUse();
    int top = Menu() ? Menu()->GetTopFrameHeight() : 16;
    const bool scenic = RibbonLook().Scenic;
    if (a->GetShape() == bsOrb && !scenic) {
        int x = R.Left - FPreviewMenuOffSet + 3, y = R.Top + top - FHeight - 2;
        DrawBackground(Canvas, TRect(x, y, x + FWidth - 1, y + FHeight - 1));
    }
    // The button's box on the frame: at the frame's top-left in the scenic
    // look, else where the button stands above it (shifted with the menu).
    TPoint origin = scenic ? TPoint(R.Left, R.Top + (FLayout == plPictureOnTop ? 3 : 2))
                           : TPoint(R.Left - FPreviewMenuOffSet + 3, R.Top + top - FHeight - 2);
    TRect textRect(0, 0, FWidth, FHeight);
    TGPGraphics g(Canvas->GetHandle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    // The menu's copy shows the pointer's state and the open menu, not the
    // button's own Down or focus.
    TGDIPPicture* pic = FIPicture;
    if (!GetEnabled()) {
        if (!FIPictureDisabled->GetEmpty()) pic = FIPictureDisabled;
    } else if ((FMouseDownInControl && FMouseInControl) || (Menu() && Menu()->MenuVisible())) {
        if (!FIPictureDown->GetEmpty()) pic = FIPictureDown;
    } else if (FMouseInControl && !FIPictureHot->GetEmpty()) {
        pic = FIPictureHot;
    }
    if (pic && !pic->GetEmpty()) {
        TPoint at;
        PictureLayout(Canvas, &g, pic, at, textRect);
        if (a->GetShowPicture()) {
            int save = SaveDC(Canvas->GetHandle());
            IntersectClipRect(Canvas->GetHandle(), R.Left, R.Top, R.Right, R.Bottom - 1);
            Canvas->Draw(origin.X + at.X, origin.Y + at.Y, pic);
            RestoreDC(Canvas->GetHandle(), save);
        }
    }
    String text = GetText();
    if (text.empty() || RibbonLook().TabsOnGlass) return;
    textRect = TRect(textRect.Left + origin.X, textRect.Top + origin.Y, textRect.Right + origin.X, textRect.Bottom + origin.Y);
    TRect out;
    DrawButtonText(Canvas, &g, taCenter, out, aaAntiAlias, true, GetEnabled(), GetFont(), text,
                   GPRectFOf(static_cast<float>(textRect.Left), static_cast<float>(textRect.Top),
                             static_cast<float>(textRect.Width()), static_cast<float>(textRect.Height())),
                   FLayout == plPictureCenter ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Pointer, keys and the menu

void TAdvCustomShapeButton::UpdateTracking() {
    POINT p{};
    GetCursorPos(&p);
    TPoint c = ScreenToClient(TPoint(p.x, p.y));
    bool in = c.X >= 0 && c.Y >= 0 && c.X < FWidth && c.Y < FHeight;
    if (in != FMouseInControl) Perform(in ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

void TAdvCustomShapeButton::UnHotTimerTick(TObject*) {
    POINT p{};
    GetCursorPos(&p);
    TPoint c = ScreenToClient(TPoint(p.x, p.y));
    if (c.X < 0 || c.Y < 0 || c.X >= FWidth || c.Y >= FHeight) {
        UnHotTimer()->SetEnabled(false);
        FMouseInControl = false;
        FHot = false;
        if (GetEnabled()) Invalidate();
    }
}

void TAdvCustomShapeButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseDown may free the button
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (guard.Freed() || Button != mbLeft || !GetEnabled() || ComponentState().Contains(csDesigning)) return;
    FMouseDownInControl = true;
    if (FPress.Press(FDown, FStyle == tasCheck)) {
        FState = absDown;
        // A check button shows its press at once.
        FStyle == tasCheck ? Repaint() : Invalidate();
    }
}

void TAdvCustomShapeButton::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseMove may free the button
    TCustomControl::MouseMove(Shift, X, Y);
    if (guard.Freed() || ComponentState().Contains(csDesigning)) return;
    if (FPress.Tracking()) {
        if (FPress.FollowState(FState, X, Y, GetClientWidth(), GetClientHeight(), FDown, FStyle == tasCheck))
            Invalidate();
    } else if (!FMouseInControl) {
        UpdateTracking();
    }
}

void TAdvCustomShapeButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseUp may free the button
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (guard.Freed() || ComponentState().Contains(csDesigning)) return;
    FMouseDownInControl = false;
    Invalidate();
    switch (FPress.Release(X, Y, GetClientWidth(), GetClientHeight(), FGroupIndex != 0, FDown)) {
    case peNone: return;
    case peToggle:
        SetDown(!FDown);
        if (FDown) Invalidate();
        break;
    case peExclusive: FState = absExclusive; break;
    case peKeep: break;
    case peUngrouped:
        FState = absUp;
        FMouseInControl = false;
        FHot = false;
        if (FStyle == tasCheck) SetDown(!FDown);
        if (FPress.ReleasedInside()) Invalidate();
        break;
    }
    UpdateTracking();
}

void TAdvCustomShapeButton::Click() {
    // A click made by the keyboard runs no OnClick; the flag lasts for this
    // one click only.
    bool internal = FInternalClick;
    FInternalClick = false;
    TFreeGuard guard(this);  // OnClick may free the button
    if (!internal) TCustomControl::Click();
    if (guard.Freed()) return;
    if ((FAdvPreviewMenu || FFrame) && GetEnabled() && !ComponentState().Contains(csDestroying) &&
        !ComponentState().Contains(csDesigning)) {
        FCanShowMenu = true;
        bool tipVisible = FShortCutHint && FShortCutHint->HandleAllocated() &&
                          IsWindowVisible(FShortCutHint->GetHandle());
        FDoShowMenuHint = tipVisible && !internal;
        ShowMenuTimer()->SetEnabled(true);
        FMenuBeingShown = true;
        Invalidate();
    }
}

void TAdvCustomShapeButton::ShowMenuTimerTick(TObject*) {
    ShowMenuTimer()->SetEnabled(false);
    ShowMenuOrFrame();
}

void TAdvCustomShapeButton::ShowMenuOrFrame() {
    if (!FCanShowMenu || ComponentState().Contains(csDestroying) || ComponentState().Contains(csDesigning)) return;
    bool tipVisible = FShortCutHint && FShortCutHint->HandleAllocated() && IsWindowVisible(FShortCutHint->GetHandle());
    bool keyTips = tipVisible || FDoShowMenuHint;
    FDoShowMenuHint = false;
    bool useFrame = FFrame && RibbonLook().Scenic && RibbonLook().TabsOnGlass;
    if (useFrame) {
        CreateFrameWindow();
        if (FMenuFrame->GetVisible()) {
            FMenuFrame->Hide();
            ForEachFrameStyle([](IWinStyle* s, bool, int32_t) { s->MenuHidden(); });
        } else {
            FMenuFrame->Show();
            FMenuFrame->Hide();
            PlaceFrame();
            FMenuFrame->Show();
            if (keyTips) ForEachFrameStyle([](IWinStyle* s, bool, int32_t) { s->ShowShortCutHints(); });
            if (FFrame->GetControlCount() > 0)
                if (auto* first = dynamic_cast<TWinControl*>(FFrame->GetControl(0)))
                    if (first->GetVisible() && first->CanFocus()) first->SetFocus();
        }
    } else if (IAdvShapeButtonMenu* menu = Menu()) {
        menu->SetRibbonPaintContext(RibbonLook());
        int w = 0, h = 0;
        menu->GetMenuWindowSize(w, h);
        FPreviewMenuOffSet = 0;
        int top = menu->GetTopFrameHeight();
        TPoint p = RibbonLook().Scenic ? ClientToScreen(TPoint(0, -1)) : ClientToScreen(TPoint(0, FHeight - top + 2));
        if (!RibbonLook().Scenic) p.X -= 3;
        HMONITOR mon = MonitorFromPoint(POINT{p.X, p.Y}, MONITOR_DEFAULTTONEAREST);
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        if (GetMonitorInfoW(mon, &mi) && p.X + w > mi.rcWork.right) {
            FPreviewMenuOffSet = mi.rcWork.right - (p.X + w);
            p.X += FPreviewMenuOffSet;
            BindMenu();
        }
        if (RibbonLook().Scenic) GiveMenuButtonAppearance(menu);
        // The menu's modal loop may free the button.
        TFreeGuard guard(this);
        menu->ShowMenu(p.X, p.Y);
        if (guard.Freed()) return;
        if (keyTips) {
            if (IAdvShapeButtonMenu* shown = Menu()) shown->ShowShortCutHints();
        }
    }
    FMenuBeingShown = false;
    FCanShowMenu = false;
    Invalidate();
}

void TAdvCustomShapeButton::SetFrame(TFrame* Value) {
    if (FFrame == Value) return;
    TFrame* old = FFrame;
    SetWatched(this, FFrame, Value);
    if (old) {
        if (FMenuFrame && old->GetParent() == FMenuFrame) old->SetParent(nullptr);
        old->SetVisible(true);
    }
    if (Value) Value->SetVisible(false);
}

void TAdvCustomShapeButton::ForEachFrameStyle(void (*Call)(IWinStyle*, bool, int32_t), bool A, int32_t B) {
    if (!FFrame) return;
    for (int i = 0; i < FFrame->GetControlCount(); ++i) {
        IWinStyle* style = nullptr;
        if (Supports<IWinStyle>(FFrame->GetControl(i), &style)) Call(style, A, B);
    }
}

void TAdvCustomShapeButton::CreateFrameWindow() {
    if (FMenuFrame) return;
    FMenuFrame = CreateNew<TFrameWindow>(this);
    FMenuFrame->PreparePopup();
    FMenuFrame->SetCtl3D(false);
    FMenuFrame->SetDoubleBuffered(true);
    FMenuFrame->OnHide = TNotifyEvent(this, &TAdvCustomShapeButton::FrameHidden);
}

void TAdvCustomShapeButton::FrameHidden(TObject*) {
    ForEachFrameStyle([](IWinStyle* s, bool, int32_t) { s->MenuHidden(); });
    Invalidate();
}

int TAdvCustomShapeButton::GetFrameHeight() {
    TWinControl* pager = FParent;
    if (!pager) return 0;
    if (FItones) return (pager->GetParent() ? pager->GetParent()->GetHeight() : 0) - FTop - FHeight - 1;
    TCustomForm* f = GetParentForm(pager);
    if (!f) return 0;
    int a = f->GetBorderStyle() == bsSizeable ? GetSystemMetrics(SM_CYFRAME) : 0;
    int b = HasGetLocaleInfoEx() ? 0 : f->GetBorderWidth();
    if (FIsAeroVista)
        return f->GetHeight() - (GetSystemMetrics(SM_CYCAPTION) + a + FHeight + 2 * GetSystemMetrics(SM_CXFRAME));
    return f->GetHeight() - (2 * GetSystemMetrics(SM_CXFRAME) + a + FHeight + FTop + 2 * b);
}

void TAdvCustomShapeButton::PlaceFrame() {
    if (!FMenuFrame || !FParent) return;
    TPoint p = ClientToScreen(TPoint(0, FHeight - 1));
    FMenuFrame->SetBounds(p.X, p.Y, FParent->GetWidth(), GetFrameHeight());
    FMenuFrame->UpdateRegion();
    if (FFrame) {
        FFrame->SetParent(FMenuFrame);
        FFrame->SetVisible(true);
        int top = FItones ? 0 : 3;
        FFrame->SetBounds(0, top, FMenuFrame->GetClientWidth(), FMenuFrame->GetClientHeight() - top);
    }
}

void TAdvCustomShapeButton::ParentResized() {
    if (FMenuFrame && FMenuFrame->GetVisible()) PlaceFrame();
}

void TAdvCustomShapeButton::HideFrame() {
    if (FMenuFrame && FMenuFrame->GetVisible()) FMenuFrame->Hide();
}

void TAdvCustomShapeButton::ShowShortCutHint() {
    // A button without a key tip shows no key-tip box.
    if (!FParent || FShortCutHintText.empty()) return;
    if (!FShortCutHint) {
        FShortCutHint = Create<TShortCutHintWindow>(this);
        FShortCutHint->SetVisible(false);
        FShortCutHint->FColor = clWhite;
        FShortCutHint->FColorTo = 12632256;
        if (IAdvShapeButtonHost* host = Host()) {
            TColor c = host->PagerStylerColor();
            if (c != clNone) FShortCutHint->FColorTo = c;
        }
    }
    FShortCutHint->SetText(FShortCutHintText);
    TRect r = FShortCutHint->CalcHintRect(200, FShortCutHintText, nullptr);
    int w = std::max(r.Width() + 4, TTextMeasure(FShortCutHint->GetCanvas()->GetFont()).TextExtent(L"O").cx + 8), h = r.Height() + 2;
    TPoint p = ClientToScreen(TPoint(0, 0));
    int left = FShortCutHint->GetLeft(), top = FShortCutHint->GetTop();
    switch (FShortCutHintPos) {
    case shpLeft: left = p.X - w / 2; top = p.Y + (FHeight - h) / 2; break;
    case shpTop: left = p.X + (FWidth - w) / 2; top = p.Y - h / 2; break;
    case shpRight: left = p.X + FWidth - w / 2; top = p.Y + (FHeight - h) / 2; break;
    case shpBottom: left = p.X + (FWidth - w) / 2; top = p.Y + FHeight - h / 2; break;
    case shpCenter: left = p.X + (FWidth - w) / 2; top = p.Y + (FHeight - h) / 2; break;
    default: break;
    }
    FShortCutHint->SetBounds(left, top, w, h);
    SetWindowPos(FShortCutHint->GetHandle(), HWND_TOPMOST, left, top, FShortCutHint->GetWidth(), h,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    FShortCutHint->SetVisible(true);
}

void TAdvCustomShapeButton::HideShortCutHint() {
    delete FShortCutHint;
    FShortCutHint = nullptr;
}

// The repaint of a transparent button paints its parent behind it, whose
// OnPaint, like the host's refresh, may free the button or the form: the
// enter or leave stops there.
void TAdvCustomShapeButton::CMMouseEnter(TMessage& Message) {
    TFreeGuard guard(this);
    TCustomControl::WndProc(Message);
    if (guard.Freed() || ComponentState().Contains(csDesigning)) return;
    FMouseInControl = true;
    if (GetEnabled()) {
        Repaint();
        if (guard.Freed()) return;
        if (IAdvShapeButtonHost* host = Host()) host->ShapeButtonRefreshed();
        if (guard.Freed()) return;
    }
    UnHotTimer()->SetEnabled(true);
    if (OnMouseEnter) OnMouseEnter(this);
}

void TAdvCustomShapeButton::CMMouseLeave(TMessage& Message) {
    TFreeGuard guard(this);
    TCustomControl::WndProc(Message);
    if (guard.Freed() || ComponentState().Contains(csDesigning)) return;
    if (FUnHotTimer) FUnHotTimer->SetEnabled(false);
    FMouseInControl = false;
    FHot = false;
    if (GetEnabled()) {
        Repaint();
        if (guard.Freed()) return;
        if (IAdvShapeButtonHost* host = Host()) host->ShapeButtonRefreshed();
        if (guard.Freed()) return;
    }
    if (OnMouseLeave) OnMouseLeave(this);
}

// Enabled, focus and caption changes show in the face.
void TAdvCustomShapeButton::InheritedThenInvalidate(TMessage& Message) {
    TCustomControl::WndProc(Message);
    Invalidate();
}

void TAdvCustomShapeButton::WMLButtonDblClk(TMessage& Message) {
    FCanShowMenu = FMenuBeingShown = FMouseDownInControl = false;
    TFreeGuard guard(this);  // OnDblClick may free the button
    TCustomControl::WndProc(Message);
    if (!guard.Freed()) FMouseDownInControl = false;
}

// Return and space press the button: a down face, then the click.
void TAdvCustomShapeButton::WMKeyDown(TMessage& Message) {
    if (Message.WParam == VK_RETURN || Message.WParam == VK_SPACE) {
        FMouseDownInControl = FMouseInControl = true;
        FState = absDown;
        Repaint();
        FMouseDownInControl = FMouseInControl = false;
        FState = absUp;
        FInternalClick = true;
        TFreeGuard guard(this);
        Click();
        if (guard.Freed()) return;
    }
    TCustomControl::WndProc(Message);
}

// Another button of the group went down: this one comes up.
void TAdvCustomShapeButton::CMButtonPressed(TMessage& Message) {
    auto* sender = PressedGroupButton<TAdvCustomShapeButton>(Message, FGroupIndex, this);
    if (!sender) return;
    if (sender->FDown && FDown) {
        FDown = false;
        FState = absUp;
        if (auto* a = dynamic_cast<TCustomAction*>(GetAction())) a->SetChecked(false);
        Invalidate();
    }
    FAllowAllUp = sender->FAllowAllUp;
}

// The pager's key-tip request carries a code, not hint information: it is
// answered here and goes no further.
void TAdvCustomShapeButton::CMHintShow(TMessage& Message) {
    if (Message.WParam != 1) {
        TCustomControl::WndProc(Message);
        return;
    }
    if (Message.LParam == 0)
        HideShortCutHint();
    else if (Message.LParam == 1)
        ShowShortCutHint();
    Message.Result = 1;
}

// Messages whose numbers are registered at run time, which a switch cannot
// name; any other message only goes to the inherited handling.
void TAdvCustomShapeButton::RegisteredMessage(TMessage& Message) {
    const UINT msg = Message.Msg;
    TCustomControl::WndProc(Message);
    static const UINT aero = RegisterWindowMessageW(L"TBSetAeroVista");
    static const UINT metro = RegisterWindowMessageW(L"TBSetMetro");
    if (msg == SBDrawButtonMessage()) {
        DrawBackground(GetCanvas(), TRect(0, 0, FWidth - 1, FHeight - 1));
        DrawGlassPicture();
    } else if (msg == SBDrawImageMessage()) {
        DrawGlassPicture();
    } else if (msg == aero) {
        SetAeroVista(Message.WParam != 0);
    } else if (msg == metro) {
        TColorTones tones;
        MakeEmptyTones(tones);
        if (const TColorTones* t = reinterpret_cast<const TColorTones*>(Message.LParam)) tones = *t;
        SetMetro(Message.WParam != 0, tones);
    }
}

void TAdvCustomShapeButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case CM_ENABLEDCHANGED:
    case CM_FOCUSCHANGED:
    case WM_SETTEXT: InheritedThenInvalidate(Message); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
    case WM_KEYDOWN: WMKeyDown(Message); break;
    case CM_BUTTONPRESSED: CMButtonPressed(Message); break;
    case CM_HINTSHOW: CMHintShow(Message); break;
    default: RegisteredMessage(Message);
    }
}

// ---------------------------------------------------------------------------
// Actions

const TActionLinkClassInfo* TAdvCustomShapeButton::GetActionLinkClass() {
    return ActionLinkClassOf<TAdvShapeButtonActionLink>();
}

void TAdvCustomShapeButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TCustomControl::ActionChange(Sender, CheckDefaults);
    if (auto* a = dynamic_cast<TCustomAction*>(Sender))
        if (CheckDefaults || FGroupIndex == 0) SetGroupIndex(a->GetGroupIndex());
}

T_PUBLISHED(TAdvCustomShapeButton) {
    P.Unit(L"AdvShapeButton");
    P.Prop(L"Action");
    P.Prop(L"Anchors");
    P.Prop(L"Constraints");
    P.Prop(L"Enabled");
    P.Prop(L"Font");
    P.Prop(L"ParentFont");
    P.Prop(L"ParentShowHint");
    P.Prop(L"PopupMenu");
    P.Prop(L"ShowHint");
    P.Prop(L"TabStop");
    P.Prop(L"TabOrder");
    P.Prop(L"Caption");
    P.Prop(L"Visible");
    P.Prop(L"Appearance", &C::GetAppearance, &C::SetAppearance);
    P.Prop(L"AdvPreviewMenu", &C::GetAdvPreviewMenu, &C::SetAdvPreviewMenu);
    P.Prop(L"AllowAllUp", &C::GetAllowAllUp, &C::SetAllowAllUp).Default(false);
    P.Prop(L"AntiAlias", &C::GetAntiAlias, &C::SetAntiAlias).Default(aaClearType);
    P.Prop(L"GroupIndex", &C::GetGroupIndex, &C::SetGroupIndex).Default(0);
    P.Prop(L"Down", &C::GetDown, &C::SetDown).Default(false);
    P.Prop(L"Layout", &C::GetLayout, &C::SetLayout).Default(plPictureCenter);
    P.Prop(L"Picture", &C::GetPicture, &C::SetPicture);
    P.Prop(L"PictureHot", &C::GetPictureHot, &C::SetPictureHot);
    P.Prop(L"PictureDown", &C::GetPictureDown, &C::SetPictureDown);
    P.Prop(L"PictureDisabled", &C::GetPictureDisabled, &C::SetPictureDisabled);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"Frame", &C::GetFrame, &C::SetFrame);
    P.Prop(L"ShortCutHint", &C::GetShortCutHint, &C::SetShortCutHint);
    P.Prop(L"ShortCutHintPos", &C::GetShortCutHintPos, &C::SetShortCutHintPos).Default(shpCenter);
    P.Prop(L"TextAlignment", &C::GetTextAlignment, &C::SetTextAlignment).Default(taCenter);
    P.Prop(L"TextOffset", &C::GetTextOffset, &C::SetTextOffset).Default(0);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(tasButton);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion);
    P.Prop(L"OnClick");
    P.Prop(L"OnDblClick");
    P.Prop(L"OnMouseDown");
    P.Prop(L"OnMouseMove");
    P.Prop(L"OnMouseUp");
    P.Prop(L"OnMouseEnter", &C::OnMouseEnter);
    P.Prop(L"OnMouseLeave", &C::OnMouseLeave);
}
