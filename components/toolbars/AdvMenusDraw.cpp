// Menu drawing primitives: gradients (whole or clipped, so that neighbouring
// items continue one gradient), boxes, fading lines and backgrounds.
#include "AdvMenus.h"

using namespace AdvMenus;

namespace {

void FillSolid(HDC DC, const TRect& R, TColor Color) {
    if (Color == clNone || R.Right <= R.Left || R.Bottom <= R.Top) return;
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)));
    RECT r{R.Left, R.Top, R.Right, R.Bottom};
    FillRect(DC, &r, brush);
    DeleteObject(brush);
}

void FrameSolid(HDC DC, const TRect& R, TColor Color) {
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)));
    RECT r{R.Left, R.Top, R.Right, R.Bottom};
    FrameRect(DC, &r, brush);
    DeleteObject(brush);
}

int Channel(int From, int To, int Offset, int Length) { return From + (To - From) * Offset / Length; }

TColor ColorAt(TColor Start, TColor End, int Offset, int Length) {
    uint8_t r1, g1, b1, r2, g2, b2;
    SplitColor(Start, r1, g1, b1);
    SplitColor(End, r2, g2, b2);
    return static_cast<TColor>(RGB(Channel(r1, r2, Offset, Length), Channel(g1, g2, Offset, Length),
                                   Channel(b1, b2, Offset, Length)));
}

}  // namespace

void DrawMenuGradient(TCanvas* Canvas, const TRect& R, AdvMenus::TGradientDirection Direction, TColor StartColor,
                      TColor EndColor) {
    if (StartColor == clNone) return;
    if (EndColor == clNone) EndColor = StartColor;
    HDC dc = Canvas->GetHandle();
    if (StartColor == EndColor) {
        FillSolid(dc, R, StartColor);
        return;
    }
    const int w = RectWidth(R), h = RectHeight(R);
    if (h <= 0 || w <= 0) return;
    uint8_t r1, g1, b1, r2, g2, b2;
    SplitColor(StartColor, r1, g1, b1);
    SplitColor(EndColor, r2, g2, b2);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DC_BRUSH));
    if (Direction == AdvMenus::gdVertical) {
        for (int y = R.Top; y < R.Bottom; ++y) {
            int o = y - R.Top;
            SetDCBrushColor(dc, RGB(Channel(r1, r2, o, h), Channel(g1, g2, o, h), Channel(b1, b2, o, h)));
            PatBlt(dc, R.Left, y, w, 1, PATCOPY);
        }
    } else {
        for (int x = R.Left; x < R.Right; ++x) {
            int o = x - R.Left;
            SetDCBrushColor(dc, RGB(Channel(r1, r2, o, w), Channel(g1, g2, o, w), Channel(b1, b2, o, w)));
            PatBlt(dc, x, R.Top, 1, h, PATCOPY);
        }
    }
    SelectObject(dc, old);
}

void DrawClippedGradient(TCanvas* Canvas, const TRect& R, AdvMenus::TGradientDirection Direction, TColor StartColor,
                         TColor EndColor, const TRect& Clip) {
    TRect v(std::max(R.Left, Clip.Left), std::max(R.Top, Clip.Top), std::min(R.Right, Clip.Right),
            std::min(R.Bottom, Clip.Bottom));
    if (v.Right <= v.Left || v.Bottom <= v.Top) return;
    if (StartColor == clNone) return;
    if (EndColor == clNone) EndColor = StartColor;
    const int n = Direction == AdvMenus::gdHorizontal ? RectWidth(R) : RectHeight(R);
    if (n <= 0) return;
    const int first = Direction == AdvMenus::gdHorizontal ? v.Left - R.Left : v.Top - R.Top;
    const int last = Direction == AdvMenus::gdHorizontal ? v.Right - R.Left : v.Bottom - R.Top;
    DrawMenuGradient(Canvas, v, Direction, ColorAt(StartColor, EndColor, first, n), ColorAt(StartColor, EndColor, last, n));
}

void DrawGradientBox(TCanvas* Canvas, const TRect& R, bool Fill, TColor Border, AdvMenus::TGradientDirection Direction,
                     TColor Color, TColor ColorTo) {
    if (Fill && Color != clNone) DrawMenuGradient(Canvas, R, Direction, Color, ColorTo);
    if (Border != clNone) FrameSolid(Canvas->GetHandle(), R, Border);
}

void DrawMirrorBox(TCanvas* Canvas, const TRect& R, bool Fill, TColor Border, AdvMenus::TGradientDirection Direction,
                   TColor Color, TColor ColorTo, TColor ColorMirror, TColor ColorMirrorTo) {
    if (Fill && Color != clNone) {
        if (ColorMirror != clNone) {
            int mid = R.Top + RectHeight(R) / 2;
            DrawMenuGradient(Canvas, TRect(R.Left, R.Top, R.Right, mid), Direction, Color, ColorTo);
            DrawMenuGradient(Canvas, TRect(R.Left, mid, R.Right, R.Bottom), Direction, ColorMirror, ColorMirrorTo);
        } else {
            DrawMenuGradient(Canvas, R, Direction, Color, ColorTo);
        }
    }
    if (Border != clNone) FrameSolid(Canvas->GetHandle(), R, Border);
}

void DrawGradientLine(TCanvas* Canvas, const TRect& R, int32_t Margin, int32_t GradientWidth, TGradientType GradientType,
                      AdvMenus::TGradientDirection Direction, TColor ColorTo, TColor Color) {
    // A line without its own colour still shows its solid part in ColorTo
    // (a one-sided fade); what would be drawn in clNone is left out.
    const TColor c2 = ColorTo == clNone ? Color : ColorTo;
    const bool horz = Direction == AdvMenus::gdHorizontal;
    TRect r = R;
    int g = GradientWidth;
    if (horz) {
        r.Left += Margin;
        r.Right -= Margin;
    } else {
        r.Top += Margin;
        r.Bottom -= Margin;
        if (GradientType == gtBoth) g *= 2;
    }
    const int length = horz ? RectWidth(r) : RectHeight(r);
    if (length <= 0) return;
    HDC dc = Canvas->GetHandle();
    if (g >= length) {
        g = length;
    } else {
        const int e = g > 0 ? g : 0;
        switch (GradientType) {
        case gtLeft:
            // The solid part lies beside the fading end: the right part of a
            // horizontal strip, the upper part of a vertical one.
            if (horz)
                FillSolid(dc, TRect(r.Left + e, r.Top, r.Right, r.Bottom), c2);
            else
                FillSolid(dc, TRect(r.Left, r.Top, r.Right, r.Bottom - e), c2);
            break;
        case gtRight:
            if (horz)
                FillSolid(dc, TRect(r.Left, r.Top, r.Right - e, r.Bottom), c2);
            else
                FillSolid(dc, TRect(r.Left, r.Top + e, r.Right, r.Bottom), c2);
            break;
        case gtBoth:
            if (horz)
                FillSolid(dc, TRect(r.Left + e / 2, r.Top, r.Right - e / 2, r.Bottom), Color);
            else
                FillSolid(dc, TRect(r.Left, r.Top + e / 2, r.Right, r.Bottom - e / 2), Color);
            break;
        }
    }
    if (g <= 0) return;
    switch (GradientType) {
    case gtLeft:
        if (horz)
            DrawMenuGradient(Canvas, TRect(r.Left, r.Top, r.Left + g, r.Bottom), AdvMenus::gdHorizontal, Color, c2);
        else
            DrawMenuGradient(Canvas, TRect(r.Left, r.Bottom - g, r.Right, r.Bottom), AdvMenus::gdVertical, c2, Color);
        break;
    case gtRight:
        if (horz)
            DrawMenuGradient(Canvas, TRect(r.Right - g, r.Top, r.Right, r.Bottom), AdvMenus::gdHorizontal, c2, Color);
        else
            DrawMenuGradient(Canvas, TRect(r.Left, r.Top, r.Right, r.Top + g), AdvMenus::gdVertical, Color, c2);
        break;
    case gtBoth: {
        const int h = g / 2;
        if (horz) {
            DrawMenuGradient(Canvas, TRect(r.Left, r.Top, r.Left + h, r.Bottom), AdvMenus::gdHorizontal, c2, Color);
            DrawMenuGradient(Canvas, TRect(r.Right - h, r.Top, r.Right, r.Bottom), AdvMenus::gdHorizontal, Color, c2);
        } else {
            DrawMenuGradient(Canvas, TRect(r.Left, r.Top, r.Right, r.Top + h), AdvMenus::gdVertical, c2, Color);
            DrawMenuGradient(Canvas, TRect(r.Left, r.Bottom - h, r.Right, r.Bottom), AdvMenus::gdVertical, Color, c2);
        }
        break;
    }
    }
}

void PaintBackground(TCanvas* Canvas, const TRect& R, TBackground* Background, bool WithGradient) {
    TRect r(R.Left + Background->GetMarginX(), R.Top + Background->GetMarginY(), R.Right - Background->GetMarginX(),
            R.Bottom - Background->GetMarginY());
    const int w = RectWidth(r), h = RectHeight(r);
    if (w <= 0 || h <= 0) return;
    TBitmap* cache = Background->GetBitmap();
    cache->SetSize(w, h);
    TCanvas* cc = cache->GetCanvas();
    const bool picture = Background->HasPicture();
    TGraphic* graphic = picture ? Background->GetImage()->GetGraphic() : nullptr;
    const TBackgroundPosition pos = Background->GetPosition();
    const bool transparentBitmap = graphic && graphic->GetTransparent() && dynamic_cast<TBitmap*>(graphic);
    if (WithGradient && (!picture || (pos != bpTiled && pos != bpStretched) || transparentBitmap))
        DrawMenuGradient(cc, TRect(0, 0, w, h), Background->GetGradientDirection(), Background->GetColor(),
                         Background->GetColorTo());
    if (graphic) {
        const int pw = graphic->GetWidth(), ph = graphic->GetHeight();
        switch (pos) {
        case bpTiled:
            if (pw >= 1 && ph >= 1)
                for (int y = 0; y < h; y += ph)
                    for (int x = 0; x < w; x += pw) cc->Draw(x, y, graphic);
            break;
        case bpStretched: cc->StretchDraw(TRect(0, 0, w, h), graphic); break;
        case bpXY: cc->Draw(Background->GetOffsetX(), Background->GetOffsetY(), graphic); break;
        default: {
            int x = 0, y = 0;
            Background->CalcPicturePosition(TRect(0, 0, w, h), x, y);
            cc->Draw(x, y, graphic);
            break;
        }
        }
    }
    Canvas->Draw(r.Left, r.Top, cache);
}
