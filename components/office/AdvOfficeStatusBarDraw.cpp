// The status bar's drawing routines: banded and mirrored gradients, the
// progress gauge and single-line panel text through GDI or GDI+.
#include "AdvOfficeStatusBar.h"

#include "AdvToolBarDraw.h"  // IsInstalledVectorFont
#include "Forms.h"
#include "SysUtils.h"

#include <algorithm>
#include <memory>

namespace AdvOfficeStatusBar {

namespace {

int32_t Channel(TColor C, int Shift) { return (C >> Shift) & 0xFF; }

}  // namespace

void FillColorRect(TCanvas* Canvas, const TRect& R, TColor Color) {
    Canvas->GetBrush()->SetColor(Color);
    Canvas->FillRect(R);
}

void DrawBandGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int32_t Steps, const TRect& R,
                      bool Horizontal) {
    if (Steps <= 0) Steps = 1;
    TColor from = ColorToRGB(FromColor), to = ColorToRGB(ToColor);
    double step[3];
    for (int c = 0; c < 3; ++c) step[c] = double(Channel(to, c * 8) - Channel(from, c * 8)) / Steps;
    double band = double(Horizontal ? R.Right - R.Left : R.Bottom - R.Top) / Steps;
    TPen* pen = Canvas->GetPen();
    pen->SetStyle(psSolid);
    pen->SetWidth(1);
    for (uint16_t i = 0; i < static_cast<uint32_t>(Steps); ++i) {
        int32_t ch[3];
        for (int c = 0; c < 3; ++c) ch[c] = Channel(from, c * 8) + int32_t(Round(i * step[c]));
        TColor color = RGB(ch[0], ch[1], ch[2]);
        pen->SetColor(color);
        Canvas->GetBrush()->SetColor(color);
        int32_t o = uint16_t(Round(i * band));
        int32_t w = int32_t(Round(band));
        if (Horizontal) {
            Canvas->Rectangle(R.Left + o, R.Top, R.Left + o + w + 1, R.Bottom);
        } else if (R.Left + 1 < R.Right) {
            Canvas->Rectangle(R.Left, R.Top + o, R.Right, R.Top + o + w + 1);
        } else {
            Canvas->MoveTo(R.Left, R.Top + o);
            Canvas->LineTo(R.Right, R.Top + o + w + 1);
        }
    }
}

void DrawMirrorGradient(TCanvas* Canvas, const TRect& R, TColor Color, bool DrawFill, TColor BorderColor,
                        bool SplitVertically, TColor ColorMirrorTo, TColor ColorMirror, TColor ColorTo) {
    // A missing end colour is a plain fill of the start colour.
    if (ColorTo == clNone) ColorTo = Color;
    if (ColorMirrorTo == clNone) ColorMirrorTo = ColorMirror;
    if (DrawFill && Color != clNone) {
        if (ColorMirror != clNone) {
            TRect first = R, second = R;
            if (SplitVertically)
                first.Bottom = second.Top = R.Top + (R.Bottom - R.Top) / 2;
            else
                first.Right = second.Left = R.Left + (R.Right - R.Left) / 2;
            DrawBandGradient(Canvas, Color, ColorTo, 128, first, !SplitVertically);
            DrawBandGradient(Canvas, ColorMirror, ColorMirrorTo, 128, second, !SplitVertically);
        } else {
            DrawBandGradient(Canvas, Color, ColorTo, 128, R, !SplitVertically);
        }
    }
    if (BorderColor != clNone) {
        Canvas->GetBrush()->SetColor(BorderColor);
        Canvas->FrameRect(R);
    }
}

void DrawGaugeGaps(TCanvas* Canvas, const TRect& B, int32_t, const TGaugeSettings& S, const TRect& G,
                   TBitmap* Background) {
    for (int32_t x = B.Left + 8; x + 2 < B.Right; x += 9) {
        TRect gap(x, B.Top, x + 2, B.Bottom + 1);
        if (S.BackgroundColor == clNone) {
            if (!Background) continue;
            TRect src(gap.Left - G.Left, gap.Top - G.Top, gap.Right - G.Left, gap.Bottom - G.Top);
            Canvas->CopyRect(gap, Background->GetCanvas(), src);
        } else {
            Canvas->FillRect(gap);
        }
    }
}

namespace {

// The gauge's percentage, position or text, centred.
void DrawGaugeText(TCanvas* Canvas, const TRect& R, int32_t Value, const TGaugeSettings& S) {
    TFont* font = Canvas->GetFont();
    if (S.Font) {
        font->SetName(S.Font->GetName());
        font->SetSize(S.Font->GetSize());
        font->SetColor(S.Font->GetColor());
        font->SetStyle(S.Font->GetStyle());
    }
    Canvas->GetBrush()->SetStyle(bsClear);
    String text;
    if (S.ShowPercentage)
        text = S.Prefix + (S.IsPercent ? IntToStr(Value) + L"%" : IntToStr(S.Position)) + S.Suffix;
    else
        text = S.Text;
    if (text.empty()) return;
    int32_t tw = Canvas->TextWidth(text), th = Canvas->TextHeight(text);
    Canvas->TextOut(R.Left + (R.Right - R.Left) / 2 - tw / 2, R.Top + (R.Bottom - R.Top) / 2 - th / 2, text);
}

}  // namespace

void DrawProgressGauge(TCanvas* Canvas, const TRect& Rect, int32_t Value, const TGaugeSettings& S) {
    if (Rect.Right <= Rect.Left || Rect.Bottom <= Rect.Top) return;
    TRect R = Rect;
    // What lies under the gauge, for the gaps of a gauge without background.
    auto background = std::make_unique<TBitmap>(R.Width(), R.Height());
    background->GetCanvas()->CopyRect(TRect(0, 0, R.Width(), R.Height()), Canvas, R);
    const TRect gauge = R;

    int32_t W = R.Width();
    TBrush* brush = Canvas->GetBrush();
    TPen* pen = Canvas->GetPen();
    auto useBackgroundBrush = [&] {
        if (S.BackgroundColor != clNone) brush->SetColor(S.BackgroundColor);
    };
    useBackgroundBrush();
    if (S.ShowBorder) {
        pen->SetColor(S.BorderColor);
        pen->SetWidth(1);
        pen->SetStyle(psSolid);
        R = TRect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    } else {
        pen->SetColor(S.BackgroundColor);
    }
    if (S.BackgroundColor != clNone) {
        Canvas->Rectangle(R);
    } else if (S.ShowBorder) {
        brush->SetStyle(bsClear);
        Canvas->Rectangle(R);
    }
    W -= S.ShowBorder ? 4 : 2;

    // The bar never reaches past the gauge, whatever the caller passes.
    const int32_t v = std::clamp(Value, 0, 100);
    auto levelColors = [&](int level, TColor& c, TColor& cto) {
        switch (level) {
        case 0: c = S.Level0Color; cto = S.Level0ColorTo; break;
        case 1: c = S.Level1Color; cto = S.Level1ColorTo; break;
        case 2: c = S.Level2Color; cto = S.Level2ColorTo; break;
        default: c = S.Level3Color; cto = S.Level3ColorTo; break;
        }
    };
    auto fillBar = [&](const TRect& bar, TColor c, TColor cto, TColor plain) {
        if (bar.Right <= bar.Left) return;
        if (S.ShowGradient) {
            TRect upper = bar, lower = bar;
            upper.Bottom = lower.Top = bar.Top + (bar.Bottom - bar.Top) / 2;
            DrawBandGradient(Canvas, cto, c, S.Steps, upper, false);
            DrawBandGradient(Canvas, c, cto, S.Steps, lower, false);
        } else {
            FillColorRect(Canvas, bar, plain);
        }
    };
    auto gaps = [&](TRect bar) {
        if (S.CompletionSmooth) return;
        useBackgroundBrush();
        DrawGaugeGaps(Canvas, bar, v, S, gauge, background.get());
    };
    if (v > 0) {
        if (S.Stacked) {
            int32_t x = R.Left + 1;
            const int32_t top = R.Top + 1, bottom = R.Bottom - 2;
            int32_t w1 = int32_t(Round(std::min(v, S.Level1Perc) / 100.0 * W));
            int32_t w2 = 0;
            for (int seg = 0; seg < 3; ++seg) {
                int32_t w;
                if (seg == 0) w = w1;
                else if (seg == 1) w = w2 = int32_t(Round(W * (std::min(v, S.Level2Perc) - S.Level1Perc) / 100.0));
                else w = v == 100 ? W - w1 - w2 : int32_t(Round(W * (v - S.Level2Perc) / 100.0));
                TRect bar(x, top, x + w, bottom);
                TColor c, cto;
                levelColors(seg, c, cto);
                fillBar(bar, c, cto, seg == 2 ? S.Level3Color : c);
                gaps(TRect(bar.Left, bar.Top + 1, bar.Right, bar.Bottom - 1));
                x += w;
                if ((seg == 0 && v < S.Level1Perc) || (seg == 1 && v < S.Level2Perc)) break;
            }
        } else {
            int level = v < S.Level1Perc ? 0 : v < S.Level2Perc ? 1 : v > 99 ? 3 : 2;
            TColor c, cto;
            levelColors(level, c, cto);
            TRect bar = S.CompletionSmooth
                            ? TRect(R.Left + 1, R.Top + 1, R.Left + 1 + int32_t(Round(v / 100.0 * W)), R.Bottom - 2)
                            : TRect(R.Left + 2, R.Top + 2, R.Left + int32_t(Round(double(v) * W / 100)), R.Bottom - 3);
            fillBar(bar, c, cto, c);
            gaps(bar);
        }
    }

    DrawGaugeText(Canvas, R, Value, S);
}

void DropFirstPathFolder(String& Path) {
    if (Path.empty() || Path == L"\\") {
        Path.clear();
        return;
    }
    bool rooted = Path[0] == L'\\';
    if (rooted) Path.erase(0, 1);
    if (!Path.empty() && Path[0] == L'.') Path.erase(0, std::min<size_t>(4, Path.size()));
    size_t cut = Path.find(L'\\');
    if (cut != String::npos)
        Path = L"...\\" + Path.substr(cut + 1);
    else
        Path.clear();
    if (rooted) Path = L"\\" + Path;
}

void ShortenPathToWidth(const String& Text, TCanvas* Canvas, int32_t MaxWidth, String& Result) {
    Result = Text;
    String dir = ExtractFilePath(Text), name = ExtractFileName(Text), drive;
    if (dir.size() >= 2 && dir[1] == L':') {
        drive = dir.substr(0, 2);
        dir.erase(0, 2);
    }
    while ((!dir.empty() || !drive.empty()) && Canvas->TextWidth(Result) > MaxWidth) {
        if (dir == L"\\...\\") {
            drive.clear();
            dir = L"...\\";
        } else if (dir.empty()) {
            drive.clear();
        } else {
            DropFirstPathFolder(dir);
        }
        Result = drive + dir + name;
    }
}

void EllipsisPathText(const String& Text, TCanvas* Canvas, String& Result, int32_t MaxWidth) {
    try {
        ShortenPathToWidth(Text, Canvas, MaxWidth, Result);
    } catch (...) {
        Result.clear();
    }
}

void DrawPanelText(TCanvas* Canvas, TAlignment Alignment, UINT Format, TRect& TextRect, bool, bool EndEllipsis,
                   TAntiAlias AntiAlias, bool Draw, bool Enabled, TFont* Font, const String& AText,
                   const TRect& L) {
    TextRect = TRect(0, 0, 0, 0);
    if (AText.empty()) return;
    if (Font) Canvas->GetFont()->SetName(Font->GetName());
    if (AntiAlias == aaNone || !IsInstalledVectorFont(Canvas)) {
        HDC dc = Canvas->GetHandle();
        RECT m{0, 0, 1000, 100};
        DrawTextW(dc, AText.c_str(), int(AText.size()), &m, DT_NOPREFIX | DT_CALCRECT | DT_SINGLELINE);
        TextRect = TRect(m.left, m.top, m.right, m.bottom);
        if (Draw) {
            RECT r{L.Left, L.Top, L.Right, L.Bottom};
            DrawTextW(dc, AText.c_str(), int(AText.size()), &r, Format);
        }
        return;
    }
    String text = AText;
    if (Format & DT_PATH_ELLIPSIS) EllipsisPathText(AText, Canvas, text, L.Width());
    if (EnsureGdiplusStarted() != Gdiplus::Ok) return;
    TFont* f = Font ? Font : Canvas->GetFont();
    std::unique_ptr<TGPGraphics> graphics(new TGPGraphics(Canvas->GetHandle()));
    std::unique_ptr<TGPFontFamily> family(new TGPFontFamily(f->GetName()));
    if (graphics->GetLastStatus() != Gdiplus::Ok || family->GetLastStatus() != Gdiplus::Ok) return;
    std::unique_ptr<TGPFont> font(new TGPFont(family.get(), float(f->GetSize()), Gdiplus::FontStyleRegular, Gdiplus::UnitPoint));
    if (font->GetLastStatus() != Gdiplus::Ok) return;
    graphics->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    std::unique_ptr<TGPStringFormat> format(new TGPStringFormat(0));
    format->SetAlignment(Alignment == taRightJustify ? Gdiplus::StringAlignmentFar
                         : Alignment == taCenter     ? Gdiplus::StringAlignmentCenter
                                                     : Gdiplus::StringAlignmentNear);
    format->SetLineAlignment(Gdiplus::StringAlignmentCenter);
    format->SetHotkeyPrefix(Gdiplus::HotkeyPrefixNone);
    std::unique_ptr<TGPSolidBrush> brush(new TGPSolidBrush(OpaqueArgbFromColor(Enabled ? f->GetColor() : clGray)));
    graphics->SetTextRenderingHint(AntiAlias == aaClearType ? Gdiplus::TextRenderingHintClearTypeGridFit
                                                            : Gdiplus::TextRenderingHintAntiAlias);
    const TGPRectF layout = GPRectFOf(float(L.Left), float(L.Top), float(L.Width()), float(L.Height()));
    const TGPRectF wide = GPRectFOf(float(L.Left), float(L.Top), 1000.0f, float(L.Height()));
    TGPRectF box{};
    graphics->MeasureString(text.c_str(), int32_t(text.size()), font.get(), Draw ? wide : layout, format.get(), box);
    TextRect = TRect(int32_t(Round(box.X)), int32_t(Round(box.Y)), int32_t(Round(box.X + box.Width)),
                     int32_t(Round(box.Y + box.Height)));
    if (!Draw) return;
    if (box.Width > L.Width()) {
        const String suffix = EndEllipsis ? L"..." : L"";
        for (;;) {
            String probe = text + suffix;
            graphics->MeasureString(probe.c_str(), int32_t(probe.size()), font.get(), wide, format.get(), box);
            if (box.Width <= L.Width() || text.empty()) break;
            text.pop_back();
        }
        text += suffix;
    }
    graphics->DrawString(text.c_str(), int32_t(text.size()), font.get(), layout, format.get(), brush.get());
}

}  // namespace AdvOfficeStatusBar
