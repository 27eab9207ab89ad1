#include "AdvSplitter.h"

#include "AdvGlowButton.h"
#include "SysUtils.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor RGBC(int R, int G, int B) { return R | (G << 8) | (B << 16); }

}  // namespace

// ===========================================================================
// Drawing routines

void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int32_t Steps, const TRect& R, bool Vertical) {
    // The glow button's banded gradient, with the band size taken from one
    // pixel less than R along the bands' axis.
    TRect bands = R;
    if (Vertical)
        bands.Right -= 1;
    else
        bands.Bottom -= 1;
    FillBandGradient(Canvas, FromColor, ToColor, Steps, bands, Vertical);
}

void Draw3DLine(TCanvas* Canvas, TPoint P1, TPoint P2, bool Raised, bool Vertical) {
    TColor a = Raised ? clWhite : clBtnShadow;
    TColor b = Raised ? clBtnShadow : clWhite;
    int x1 = P1.X, y1 = P1.Y, x2 = P2.X, y2 = P2.Y;
    Canvas->GetPen()->SetColor(a);
    if (Vertical) {
        Canvas->MoveTo(x1 - 1, y1 - 1);
        Canvas->LineTo(x2 - 1, y2);
        Canvas->LineTo(x2 + 1, y2);
    } else {
        Canvas->MoveTo(x1 - 1, y1 + 1);
        Canvas->LineTo(x1 - 1, y1 - 1);
        Canvas->LineTo(x2 + 1, y2 - 1);
    }
    Canvas->GetPen()->SetColor(b);
    if (Vertical) {
        Canvas->MoveTo(x2 + 1, y2);
        Canvas->LineTo(x2 + 1, y1);
        Canvas->LineTo(x2 - 1, y1);
    } else {
        Canvas->MoveTo(x2 + 1, y2 - 1);
        Canvas->LineTo(x2 + 1, y2 + 1);
        Canvas->LineTo(x1, y1 + 1);
    }
}

// ===========================================================================
// TSplitterAppearance

void TSplitterAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TSplitterAppearance*>(Source);
    if (!s) return;
    FBorderColor = s->FBorderColor;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FBorderColorHot = s->FBorderColorHot;
    FColorHot = s->FColorHot;
    FColorHotTo = s->FColorHotTo;
    FDirection = s->FDirection;
    FSteps = s->FSteps;
}

T_PUBLISHED(TSplitterAppearance) {
    P.Unit(L"AdvSplitter");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"BorderColorHot", &C::GetBorderColorHot, &C::SetBorderColorHot).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clWhite);
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(RGBC(192, 192, 192));
    P.Prop(L"ColorHot", &C::GetColorHot, &C::SetColorHot).Type(TypeInfoTColor()).Default(clWhite);
    P.Prop(L"ColorHotTo", &C::GetColorHotTo, &C::SetColorHotTo).Type(TypeInfoTColor()).Default(RGBC(128, 128, 128));
    P.Prop(L"Direction", &C::GetDirection, &C::SetDirection).Default(gdHorizontal);
    P.Prop(L"DirectionType", &C::GetDirectionType, &C::SetDirectionType).Default(dtAuto);
    P.Prop(L"OnChange", &C::OnChange);
}

// ===========================================================================
// TAdvCustomSplitter

TAdvCustomSplitter::TAdvCustomSplitter(TComponent* AOwner) : TSplitter(AOwner) {
    ControlStyle.Include(csDoubleClicks);
    FAppearance = new TSplitterAppearance();
    FAppearance->OnChange = TNotifyEvent(this, &TAdvCustomSplitter::AppearanceChanged);
    FGlyph = new TBitmap();
    FGlyph->OnChange = TNotifyEvent(this, &TAdvCustomSplitter::GlyphChanged);
}

TAdvCustomSplitter::~TAdvCustomSplitter() {
    delete FAppearance;
    delete FGlyph;
}

void TAdvCustomSplitter::Loaded() { TSplitter::Loaded(); }

String TAdvCustomSplitter::GetVersion() const {
    return VersionNumberText(GetVersionNr());
}

void TAdvCustomSplitter::SetGripStyle(TSplitterGripStyle Value) {
    if (FGripStyle == Value) return;
    FGripStyle = Value;
    Invalidate();
}

void TAdvCustomSplitter::Paint() {
    TCanvas* c = GetCanvas();
    TRect r = GetClientRect();
    TAlign align = GetAlign();
    bool vertical = false;
    switch (FAppearance->GetDirectionType()) {
    case dtFixed: vertical = FAppearance->GetDirection() == gdHorizontal; break;
    case dtAuto: vertical = align == alLeft || align == alRight; break;
    case dtAutoInvers: vertical = align == alTop || align == alBottom; break;
    }
    TColor border;
    if (FMouseInControl) {
        DrawGradient(c, FAppearance->GetColorHot(), FAppearance->GetColorHotTo(), FAppearance->GetSteps(), r, vertical);
        border = FAppearance->GetBorderColorHot();
    } else {
        DrawGradient(c, FAppearance->GetColor(), FAppearance->GetColorTo(), FAppearance->GetSteps(), r, vertical);
        border = FAppearance->GetBorderColor();
    }
    if (!FGlyph->GetEmpty()) {
        FGlyph->SetTransparent(true);
        c->Draw(r.Left + 1 + (r.Width() - FGlyph->GetWidth()) / 2, r.Top + 1 + (r.Height() - FGlyph->GetHeight()) / 2,
                FGlyph);
    } else if (align == alTop || align == alBottom || align == alLeft || align == alRight) {
        bool horz = align == alTop || align == alBottom;
        int x0 = (FWidth - 34) / 2, y0 = (FHeight - 34) / 2;
        int yc = r.Top + r.Height() / 2, xc = r.Left + r.Width() / 2;
        auto square = [c](int x, int y, TColor col) {
            c->GetPen()->SetColor(col);
            c->GetBrush()->SetColor(col);
            c->GetBrush()->SetStyle(bsSolid);
            c->Rectangle(x, y, x + 2, y + 2);
        };
        switch (FGripStyle) {
        case sgDots:
            for (int i = 0; i < 9; ++i)
                horz ? square(x0 + 4 * i + 1, yc, clWhite) : square(xc, y0 + 4 * i + 1, clWhite);
            for (int i = 0; i < 9; ++i)
                horz ? square(x0 + 4 * i, yc - 1, clBlack) : square(xc - 1, y0 + 4 * i, clBlack);
            for (int i = 0; i < 9; ++i)
                horz ? c->SetPixels(x0 + 4 * i + 1, yc, FAppearance->GetColorTo())
                     : c->SetPixels(xc, y0 + 4 * i + 1, FAppearance->GetColorTo());
            break;
        case sgFlatDots:
            for (int i = 0; i < 9; ++i)
                horz ? square(x0 + 1 + 4 * i, yc - 1, RGBC(165, 165, 165))
                     : square(xc - 1, y0 + 1 + 4 * i, RGBC(165, 165, 165));
            break;
        case sgSingleLine:
            if (horz)
                Draw3DLine(c, TPoint(x0 + 1, yc), TPoint(x0 + 37, yc), true, false);
            else
                Draw3DLine(c, TPoint(xc - 1, y0 + 1), TPoint(xc - 1, y0 + 37), true, true);
            break;
        case sgDoubleLine:
            c->GetPen()->SetColor(RGBC(165, 165, 165));
            if (horz) {
                for (int y : {yc - 1, yc + 1}) {
                    c->MoveTo(x0 + 1, y);
                    c->LineTo(x0 + 37, y);
                }
            } else {
                for (int x : {xc - 2, xc}) {
                    c->MoveTo(x, y0 + 1);
                    c->LineTo(x, y0 + 37);
                }
            }
            break;
        case sgNone: break;
        }
    }
    if (border != clNone) {
        c->GetBrush()->SetStyle(bsClear);
        c->GetPen()->SetColor(border);
        c->Rectangle(r);
    }
}

void TAdvCustomSplitter::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        TSplitter::WndProc(Message);
        if (!ComponentState().Contains(csDesigning)) {
            FMouseInControl = Message.Msg == CM_MOUSEENTER;
            Invalidate();
        }
        return;
    }
    TSplitter::WndProc(Message);
}

TControl* TAdvCustomSplitter::FindControl() {
    if (!FParent) return nullptr;
    TAlign align = GetAlign();
    TPoint p(FLeft, FTop);
    switch (align) {
    case alTop: p.Y -= 1; break;
    case alBottom: p.Y += FHeight; break;
    case alLeft: p.X -= 1; break;
    case alRight: p.X += FWidth; break;
    default: return nullptr;
    }
    bool back = align == alTop || align == alLeft;
    for (int i = 0; i < FParent->GetControlCount(); ++i) {
        TControl* c = FParent->GetControl(i);
        if (c == this || !c->GetVisible() || !c->GetEnabled()) continue;
        TRect r = c->GetBoundsRect();
        if (r.Width() == 0) {
            if (back)
                r.Left -= 1;
            else
                r.Right += 1;
        }
        if (r.Height() == 0) {
            if (back)
                r.Top -= 1;
            else
                r.Bottom += 1;
        }
        if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) return c;
    }
    return nullptr;
}

void TAdvCustomSplitter::RestoreSnapped() {
    if (!GetAutoSnap() || !FParent || FLeft > GetMinSize() || FTop > GetMinSize()) return;
    TAlign align = GetAlign();
    // Only a splitter on a side has a neighbour it snapped shut.
    if (align != alLeft && align != alRight && align != alTop && align != alBottom) return;
    bool sideways = align == alLeft || align == alRight;
    TPoint p = sideways ? TPoint(FLeft + FWidth - 1, FTop) : TPoint(FLeft, FTop + FHeight - 1);
    for (int i = 0; i < FParent->GetControlCount(); ++i) {
        TControl* c = FParent->GetControl(i);
        if (c == this || !c->GetVisible() || !c->GetEnabled()) continue;
        TRect r = c->GetBoundsRect();
        if (sideways ? r.Width() != 0 : r.Height() != 0) continue;
        if (sideways)
            r.Left -= 1;
        else
            r.Top -= 1;
        if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) {
            if (sideways)
                c->SetLeft(FLeft - 1);
            else
                c->SetTop(FTop - 1);
            return;
        }
    }
}

void TAdvCustomSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    RestoreSnapped();
    TSplitter::MouseDown(Button, Shift, X, Y);
}

void TAdvCustomSplitter::DblClick() {
    TFreeGuard guard(this);  // OnDblClick and OnCanResize may free the splitter
    TSplitter::DblClick();
    if (guard.Freed() || FDefaultSize <= 0) return;
    const bool accepted = CanResize(FDefaultSize);
    if (guard.Freed() || !accepted) return;
    TControl* c = FindControl();
    if (!c) return;
    // The neighbour's OnResize may free the neighbour, this splitter or the
    // control both sit on: nothing of this splitter is read after the
    // resize, and the rest only while it lives.
    const int size = FDefaultSize;
    const TAlign align = GetAlign();
    TFreeGuard neighbour(c);
    switch (align) {
    case alTop: c->SetHeight(size); break;
    case alLeft: c->SetWidth(size); break;
    case alBottom:
    case alRight: {
        TWinControl* parent = c->GetParent();
        TFreeGuard parentAlive(parent);
        if (parent) parent->DisableAlign();
        TScopeExit resume([&] {
            if (parent && !parentAlive.Freed()) parent->EnableAlign();
        });
        if (align == alBottom)
            c->SetBounds(c->GetLeft(), c->GetTop() + c->GetHeight() - size, c->GetWidth(), size);
        else
            c->SetBounds(c->GetLeft() + c->GetWidth() - size, c->GetTop(), size, c->GetHeight());
        break;
    }
    default: break;
    }
    if (!neighbour.Freed()) c->Invalidate();
}

void TAdvCustomSplitter::SetComponentStyle(TKelmStyle AStyle) {
    if (AStyle == tsCustom) return;
    auto set = [this](TColor c, TColor cto, TColor hot, TColor hotTo) {
        FAppearance->SetColor(c);
        FAppearance->SetColorTo(cto);
        FAppearance->SetColorHot(hot);
        FAppearance->SetColorHotTo(hotTo);
    };
    const TColor hot03 = RGBC(255, 248, 211), hot03To = RGBC(255, 193, 118);
    const TColor hot10 = RGBC(255, 238, 123), hot10To = RGBC(255, 208, 108);
    switch (AStyle) {
    case tsOffice2003Blue: set(RGBC(218, 234, 253), RGBC(136, 174, 228), hot03, hot03To); break;
    case tsOffice2003Silver: set(RGBC(225, 226, 236), RGBC(152, 150, 179), hot03, hot03To); break;
    case tsOffice2003Olive: set(RGBC(234, 240, 207), RGBC(177, 192, 140), hot03, hot03To); break;
    case tsOffice2003Classic:
    case tsWindowsXP:
        // No far colour: the gradient counts a clNone end as white.
        set(clBtnFace, clNone, RGBC(182, 189, 210), clNone);
        break;
    case tsOffice2007Luna: set(RGBC(233, 241, 250), RGBC(199, 216, 237), hot03, hot03To); break;
    case tsOffice2007Obsidian: set(RGBC(193, 198, 207), RGBC(180, 187, 197), hot03, hot03To); break;
    case tsWhidbey: set(RGBC(255, 255, 255), RGBC(242, 240, 227), hot03, hot03To); break;
    case tsOffice2007Silver: set(RGBC(243, 245, 249), RGBC(213, 220, 231), hot03, hot03To); break;
    case tsWindowsVista:
        set(RGBC(249, 253, 255), RGBC(240, 250, 255), RGBC(240, 249, 254), RGBC(215, 240, 253));
        break;
    case tsWindows7: set(RGBC(250, 251, 253), RGBC(235, 243, 253), RGBC(220, 235, 252), RGBC(193, 219, 252)); break;
    case tsTerminal: set(RGBC(192, 192, 192), RGBC(192, 192, 192), clHighlight, clHighlight); break;
    case tsOffice2010Blue: set(RGBC(239, 246, 253), RGBC(199, 218, 240), hot10, hot10To); break;
    case tsOffice2010Silver: set(RGBC(255, 255, 255), RGBC(224, 229, 237), hot10, hot10To); break;
    case tsOffice2010Black: set(RGBC(191, 191, 191), RGBC(145, 145, 145), hot10, hot10To); break;
    case tsCustom: break;
    }
    FAppearance->SetDirectionType(dtAuto);
}

T_PUBLISHED(TAdvCustomSplitter) {
    P.Unit(L"AdvSplitter");
    P.Prop(L"Appearance", &C::GetAppearance, &C::SetAppearance);
    P.Prop(L"DefaultSize", &C::GetDefaultSize, &C::SetDefaultSize).Default(0);
    P.Prop(L"Glyph", &C::GetGlyph, &C::SetGlyph);
    P.Prop(L"GripStyle", &C::GetGripStyle, &C::SetGripStyle).Default(sgDots);
    P.Prop(L"ShowHint");
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion);
    P.Prop(L"OnClick");
    P.Prop(L"OnDblClick");
}
