// Painting of the ribbon: the caption bar, the tab row with its tabs and the
// pages, through the toolbar unit's drawing routines.
#include "AdvToolBarPager.h"

#include "AdvQuickAccessToolBar.h"
#include "AdvToolBarStylers.h"
#include "AdvStyleIF.h"
#include "AdvSharedDraw.h"
#include "Streams.h"
#include "apxpvs.h"
#include <vssym32.h>

#include <algorithm>
#include <memory>

void DrawPagerThemeText(HDC DC, const String& Text, const String& WideText, TColor Color, int GlowSize,
                        uint32_t Flags, HTHEME Theme, const TRect& R) {
    DTTOPTS opts{};
    opts.dwSize = sizeof(DTTOPTS);
    opts.dwFlags = DTT_COMPOSITED | DTT_GLOWSIZE | DTT_TEXTCOLOR;
    opts.crText = static_cast<COLORREF>(ColorToRGB(Color));
    opts.iGlowSize = GlowSize;
    RECT rc = R;
    const String& shown = !Text.empty() ? Text : WideText;
    apxpvs::DrawThemeTextEx(Theme, DC, WP_CAPTION, CS_ACTIVE, shown.c_str(), -1, Flags, &rc, &opts);
}

namespace {
// The DrawText flag of an alignment.
uint32_t AlignmentTextFlag(TAlignment Alignment) {
    return Alignment == taCenter ? DT_CENTER : Alignment == taRightJustify ? DT_RIGHT : DT_LEFT;
}

// Whether a step that draws only inside R (give or take Margin pixels) can
// change a pixel the canvas lets through. A transparent child asks for its
// background with its own rectangle as the clip; the steps that lie wholly
// outside it are left out, so the pixels inside come out the same.
bool ReachesClip(TCanvas* Canvas, const TRect& R, int Margin) {
    RECT box;
    if (GetClipBox(Canvas->GetHandle(), &box) == ERROR) return true;
    return R.Left - Margin < box.right && box.left < R.Right + Margin && R.Top - Margin < box.bottom &&
           box.top < R.Bottom + Margin;
}


// The colours one tab is drawn in.
struct TTabLook {
    TColor Face = clNone, FaceTo = clNone, Mirror = clNone, MirrorTo = clNone, Border = clNone, Text = clBlack;
    TColor HighLight = clNone;
    TGDIPGradient Gradient = ggVertical, GradientMirror = ggVertical;
    bool Background = true;
};

// One state row of a tab appearance: the upper and mirrored lower halves,
// each with its own gradient kind.
void SetFace(TTabLook& L, TColor Color, TColor ColorTo, TColor Mirror, TColor MirrorTo, TColor Border,
             TGDIPGradient Gradient, TGDIPGradient GradientMirror) {
    L.Face = Color;
    L.FaceTo = ColorTo;
    L.Mirror = Mirror;
    L.MirrorTo = MirrorTo;
    L.Border = Border;
    L.Gradient = Gradient;
    L.GradientMirror = GradientMirror;
}

std::unique_ptr<TFont> FontInColour(TFont* Source, TColor Color) {
    auto font = std::make_unique<TFont>();
    if (Source) font->Assign(Source);
    font->SetColor(Color);
    return font;
}

}  // namespace

// ---------------------------------------------------------------------------
// The page

namespace {
// The tab row's colour, which shows round the page's rounded corners.
TColor TabRowColor(TTabAppearance* ta) {
    TColor behind = ta->GetBackGround()->GetColorTo() != clNone ? ta->GetBackGround()->GetColorTo()
                                                                 : ta->GetBackGround()->GetColor();
    return behind != clNone ? behind : clBtnFace;
}
}  // namespace

void TAdvPage::Paint() {
    TCustomAdvToolBarStyler* styler = CurrentToolBarStyler();
    if (!FAdvToolBarPager || !styler) return;
    TVistaBackground* pa = FAdvToolBarPager->CurrentPageAppearance();
    // The page's Color follows its appearance (controls on it take it).
    if (GetColor() != pa->GetColor()) SetColor(pa->GetColor());
    TCanvas* canvas = GetCanvas();
    canvas->Draw(0, 0, Face());
    // An active page's round corners show the pager's own pixels round them.
    if (FAdvToolBarPager->GetActivePage() == this && styler->GetRoundEdges() && !FAdvToolBarPager->GetItones() &&
        !RibbonPaintContextOf(this).Scenic) {
        TRect tab = FAdvToolBarPager->GetVisibleTabRect(GetPageIndex());
        if (tab.Left > 0 && tab.Right > 0) PaintPagerCorners(canvas, TabRowColor(FAdvToolBarPager->CurrentTabAppearance()));
    }
}

TColor TAdvPage::PageColorAt(int X, int Y) {
    if (!FAdvToolBarPager || !CurrentToolBarStyler() || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return clNone;
    return Face()->GetCanvas()->GetPixels(X, Y);
}

// Everything PaintFace's pixels depend on, by value: the size, the looks in
// use (each colour as given and as it shows now: a system colour follows the
// system), the flags that choose a drawing and, on the active page, where
// its tab joins it.
std::vector<uint32_t> TAdvPage::FaceKey() {
    std::vector<uint32_t> key;
    auto put = [&key](auto... v) { (key.push_back(static_cast<uint32_t>(v)), ...); };
    auto colour = [&](TColor c) { put(c, c == clNone ? clNone : ColorToRGB(c)); };
    auto twoPart = [&](TTwoPartBackground* b) {
        put(b->GetSteps(), b->GetGradient(), b->GetGradientMirror());
        for (TColor c : {b->GetColor(), b->GetColorTo(), b->GetColorMirror(), b->GetColorMirrorTo(), b->GetBorderColor()})
            colour(c);
    };
    TAdvToolBarPager* pager = FAdvToolBarPager;
    TVistaBackground* pa = pager->CurrentPageAppearance();
    TTabAppearance* ta = pager->CurrentTabAppearance();
    put(FWidth, FHeight, CurrentToolBarStyler()->GetRoundEdges(), RibbonPaintContextOf(this).Scenic,
        RibbonCornerRadius(RibbonPaintContextOf(this).Scenic),
        pager->GetItones(), pager->IsOnGlass(), pager->IsOnGlass(false), pager->GetIsAeroVista(), pager->GetAntiAlias());
    twoPart(pa);
    colour(pa->GetShadowColor());
    colour(pa->GetHighLightColor());
    colour(ta->GetBackGround()->GetColor());
    colour(ta->GetBackGround()->GetColorTo());
    colour(ta->GetBorderColor());
    colour(clBtnFace);
    const bool active = pager->GetActivePage() == this;
    const int group = active ? pager->GetTabGroupIndex(GetPageIndex()) : -1;
    put(active, group >= 0);
    if (group >= 0) {
        TGroupAppearance* ga = pager->TabGroupAppearance(group);
        twoPart(ga->GetPageAppearance());
        colour(ga->GetPageAppearance()->GetShadowColor());
        colour(ga->GetBorderColor());
    }
    if (active) {
        TRect tab = pager->GetVisibleTabRect(GetPageIndex());
        put(tab.Left, tab.Right, pager->GetTabSettings()->GetHeight(), pager->PageInset(), pager->GetPageLeftMargin());
    }
    return key;
}

TBitmap* TAdvPage::Face() {
    std::vector<uint32_t> key = FaceKey();
    if (FFace && key == FFaceKey) return FFace.get();
    // A new bitmap each time: the drawing starts from a fresh canvas.
    FFaceKey.clear();
    FFace = std::make_unique<TBitmap>();
    FFace->SetSize(std::max(1, FWidth), std::max(1, FHeight));
    PaintFace(FFace->GetCanvas(), TabRowColor(FAdvToolBarPager->CurrentTabAppearance()));
    FFaceKey = std::move(key);
    return FFace.get();
}

// Drawn over the tab row's colour (Behind), which shows where the page's
// drawing leaves its corners round.
void TAdvPage::PaintFace(TCanvas* bc, TColor Behind) {
    TCustomAdvToolBarStyler* styler = CurrentToolBarStyler();
    TVistaBackground* pa = FAdvToolBarPager->CurrentPageAppearance();
    TTabAppearance* ta = FAdvToolBarPager->CurrentTabAppearance();
    TRect r(0, 0, FWidth, FHeight);
    bc->GetBrush()->SetColor(Behind);
    bc->FillRect(r);
    TColor background = pa->GetColor(), border = ta->GetBorderColor(), shadow = pa->GetShadowColor();
    int group = FAdvToolBarPager->GetTabGroupIndex(GetPageIndex());
    if (group >= 0 && FAdvToolBarPager->GetActivePage() == this) {
        // The active page of a tab group wears the group's page look.
        TGroupAppearance* ga = FAdvToolBarPager->TabGroupAppearance(group);
        TVistaBackground* gp = ga->GetPageAppearance();
        background = gp->GetColor();
        border = ga->GetBorderColor();
        shadow = gp->GetShadowColor();
        bool scenic = RibbonPaintContextOf(this).Scenic;
        DrawSimpleGlowButton(bc, r, gp->GetColor(), gp->GetColorTo(), gp->GetColorMirror(), gp->GetColorMirrorTo(),
                             ga->GetBorderColor(), gp->GetGradient(), gp->GetGradientMirror(), L"", GetFont(), true, false,
                             FAdvToolBarPager->GetAntiAlias(), !scenic && styler->GetRoundEdges());
        if (scenic) {
            bc->GetPen()->SetColor(ga->GetBorderColor());
            bc->MoveTo(0, 0);
            bc->LineTo(FWidth, 0);
        }
    } else if (FAdvToolBarPager->GetItones()) {
        AdvToolBar::DrawVistaGradient(bc, r, 22, pa->GetColor(), pa->GetColorTo(), pa->GetColorMirror(),
                                      pa->GetColorMirrorTo(), clNone, 0);
        if (pa->GetBorderColor() != clNone) DrawGPLine(bc->GetHandle(), pa->GetBorderColor(), 0, static_cast<float>(FHeight - 1), static_cast<float>(FWidth), 0);
    } else {
        PaintStylerFace(bc, pa, styler->GetRoundEdges());
    }
    if (FAdvToolBarPager->GetActivePage() == this) {
        TRect tab = FAdvToolBarPager->GetVisibleTabRect(GetPageIndex());
        // The active tab joins its page: the top row under it, from the
        // tab's left to its right, takes the page's colour.
        if (tab.Left > 0 && tab.Right > 0 && FAdvToolBarPager->GetTabSettings()->GetHeight() > 0 &&
            background != clNone) {
            int shift = FAdvToolBarPager->PageInset() + FAdvToolBarPager->GetPageLeftMargin();
            bc->GetPen()->SetColor(background);
            bc->MoveTo(tab.Left - shift, 0);
            bc->LineTo(tab.Right - shift, 0);
        }
    }
    PaintScenicBottomEdge(bc, background, border, shadow);
}

// The page in the styler's page look: its gradient, the shadow under it off
// glass and the highlight round its inside.
void TAdvPage::PaintStylerFace(TCanvas* bc, TVistaBackground* pa, bool RoundEdges) {
    TRect r(0, 0, FWidth, FHeight);
    AdvToolBar::DrawVistaGradient(bc, r, 22, pa->GetColor(), pa->GetColorTo(), pa->GetColorMirror(),
                                  pa->GetColorMirrorTo(), pa->GetBorderColor(), RibbonCornerRadius(RibbonPaintContextOf(this).Scenic));
    TPen* pen = bc->GetPen();
    if (!FAdvToolBarPager->IsOnGlass() && pa->GetShadowColor() != clNone) {
        pen->SetColor(pa->GetShadowColor());
        bc->MoveTo(r.Left + 2, r.Bottom - 1);
        bc->LineTo(r.Right - 2, r.Bottom - 1);
    }
    if (!RibbonPaintContextOf(this).Scenic && pa->GetHighLightColor() != clNone) {
        pen->SetColor(pa->GetHighLightColor());
        bc->MoveTo(r.Left + 1, r.Top + 10);
        bc->LineTo(r.Left + 1, r.Bottom - 2);
        bc->MoveTo(r.Right - 2, r.Top + 10);
        bc->LineTo(r.Right - 2, r.Bottom - 2);
        bc->MoveTo(r.Left + 3, r.Bottom - 2);
        bc->LineTo(r.Right - 2, r.Bottom - 2);
    }
}

// Each corner pixel of the page and its two neighbours along the edges take
// the pager's colour just outside that corner, as the pager draws it (never
// read back from the screen).
void TAdvPage::PaintPagerCorners(TCanvas* bc, TColor Behind) {
    if (FWidth < 3 || FHeight < 3) return;
    const int L = FLeft, T = FTop, W = FWidth, H = FHeight;
    // The pager's Cols x Rows pixels from (X, Y), as a bitmap.
    struct TPart {
        std::unique_ptr<TBitmap> Bitmap;
        int X = 0, Y = 0;
        TColor At(int PX, int PY) const { return Bitmap->GetCanvas()->GetPixels(PX - X, PY - Y); }
    };
    // Painted straight into the pager's rendering right after the pager
    // (the context is the one the pager painted itself into, its origin
    // moved onto the page), the pager's pixels lie round the page there: a
    // copy reads them, since a copy's source is not clipped to the page.
    const HDC dc = bc->GetHandle();
    const bool inPagersRendering = ControlState.Contains(csParentPaintedBelow) &&
                                   ControlState.Contains(csPaintCopy) && dc == FAdvToolBarPager->FRenderingDC;
    auto renderedPart = [&](int X, int Y, int Cols, int Rows) {
        TPart part{std::make_unique<TBitmap>(), X, Y};
        part.Bitmap->SetSize(Cols, Rows);
        BitBlt(part.Bitmap->GetCanvas()->GetHandle(), 0, 0, Cols, Rows, dc, X - L, Y - T, SRCCOPY);
        return part;
    };
    // Otherwise the pager paints those pixels with a clip of just them: the
    // steps of its paint that lie wholly outside are left out. What the
    // pager leaves unpainted (the glass) keeps the tab row's colour.
    // The pager's paint runs its graphic children's paint handlers, which
    // may free the pager or this page.
    TFreeGuard alive(this), pagerAlive(FAdvToolBarPager);
    auto pagerPart = [this, Behind, &alive, &pagerAlive](int X, int Y, int Cols, int Rows) {
        TPart part{std::make_unique<TBitmap>(), X, Y};
        part.Bitmap->SetSize(Cols, Rows);
        TCanvas* c = part.Bitmap->GetCanvas();
        c->GetBrush()->SetColor(Behind);
        c->FillRect(TRect(0, 0, Cols, Rows));
        HDC pdc = c->GetHandle();
        const int save = SaveDC(pdc);
        SetWindowOrgEx(pdc, X, Y, nullptr);
        IntersectClipRect(pdc, X, Y, X + Cols, Y + Rows);
        TAdvToolBarPager* pager = FAdvToolBarPager;
        if (!alive.Freed() && !pagerAlive.Freed())
            pager->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pdc), reinterpret_cast<LPARAM>(pdc));
        if (!alive.Freed() && !pagerAlive.Freed())
            pager->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(pdc), PRF_CLIENT);
        RestoreDC(pdc, save);
        return part;
    };
    auto part = [&](int X, int Y, int Cols, int Rows) {
        return inPagersRendering ? renderedPart(X, Y, Cols, Rows) : pagerPart(X, Y, Cols, Rows);
    };
    // Two narrow parts, one down each side of the page, instead of two
    // rows as wide as the pager: the caption bar and the tabs lie outside
    // them and are left out.
    const TPart left = part(L - 1, T - 1, 3, H + 2), right = part(L + W + 1, T, 1, H + 1);
    if (alive.Freed()) return;
    auto put = [bc](int X, int Y, TColor C) { bc->SetPixels(X, Y, C); };
    put(0, 0, left.At(L - 1, T - 1));
    put(1, 0, left.At(L + 1, T - 1));
    put(0, 1, left.At(L - 1, T));
    for (TPoint p : {TPoint(0, H - 1), TPoint(1, H - 1), TPoint(0, H - 2)}) put(p.X, p.Y, left.At(L - 1, T + H));
    for (TPoint p : {TPoint(W - 1, 0), TPoint(W - 2, 0), TPoint(W - 1, 1)}) put(p.X, p.Y, right.At(L + W + 1, T));
    for (TPoint p : {TPoint(W - 1, H - 1), TPoint(W - 2, H - 1), TPoint(W - 1, H - 2)})
        put(p.X, p.Y, right.At(L + W + 1, T + H));
}

// Scenic pages on glass close their bottom edge with three lines.
void TAdvPage::PaintScenicBottomEdge(TCanvas* bc, TColor background, TColor border, TColor shadow) {
    if (!RibbonPaintContextOf(this).Scenic || !FAdvToolBarPager->IsOnGlass(false) || !FAdvToolBarPager->GetIsAeroVista() ||
        FHeight < 3)
        return;
    auto row = [&](int Y, TColor C) {
        bc->GetPen()->SetColor(C);
        bc->MoveTo(0, Y);
        bc->LineTo(FWidth, Y);
    };
    if (border != clNone) row(FHeight - 3, border);
    if (shadow != clNone && background != clNone) {
        row(FHeight - 2, BlendColor(shadow, background, 70));
        row(FHeight - 1, BlendColor(shadow, background, 50));
    }
}

// ---------------------------------------------------------------------------
// The pager

// The right end of the tab-group headers in the caption bar; false when no
// header shows there.
bool TAdvToolBarPager::CaptionHeadersRight(int& Right) {
    if (FHideState || !FTabGroups) return false;
    bool any = false;
    for (int i = 0; i < FTabGroups->Count(); ++i) {
        bool le = true, re = true;
        TRect g;
        GetTabGroupRect(i, le, g, re);
        if (g.Left == -1 && g.Right == -1) continue;
        Right = any ? std::max<int>(Right, g.Right) : g.Right;
        any = true;
    }
    return any;
}

// The width of Text in the caption bar's font.
int TAdvToolBarPager::CaptionTextWidth(const String& Text, TFont* Font) {
    TTextMeasure measure;
    TRect measured;
    DrawRibbonText(measure.Canvas(), taLeftJustify, TRect(0, 0, 1000, 100), Text, L"", Font, true, false,
                   FAntiAlias == aaNone ? aaAntiAlias : FAntiAlias, false, clNone, false, measured);
    return measured.Right - measured.Left;
}

// The title's room in the caption bar: right of the quick-access toolbar
// in the caption, or of the tab-group headers (then centred there).
TRect TAdvToolBarPager::CaptionTextBounds(TAlignment& Alignment, bool& BesideHeaders) {
    TRect r = GetCaptionRect();
    Alignment = taLeftJustify;
    BesideHeaders = false;
    if (r.Left < 0) return r;
    TRect t = r;
    if (FHideState) {
        t.Left += 5;
        return t;
    }
    t.Left += FCaption->GetIndent();
    if (FQuickAccessToolBar && FQuickAccessToolBar->GetVisible() && !FQuickAccessToolBar->GetFullSize())
        t.Left = FQuickAccessToolBar->GetLeft() + FQuickAccessToolBar->GetWidth();
    t.Right -= FCaption->FRightIndent;
    int headersRight = 0;
    if (CaptionHeadersRight(headersRight)) {
        t.Left = headersRight;
        Alignment = taCenter;
        BesideHeaders = true;
    }
    return t;
}

TRect TAdvToolBarPager::CaptionTextRect(TAlignment& Alignment, bool ForGlass) {
    bool besideHeaders = false;
    TRect t = CaptionTextBounds(Alignment, besideHeaders);
    if (t.Left < 0 || FHideState || besideHeaders) return t;
    // Centred on the whole bar when it fits there (on glass the scenic
    // caption keeps to the left unless the tabs lie on the glass).
    if (!ForGlass || !RibbonPaintContext().Scenic || IsOnGlass(false)) {
        String text = !FCaption->GetCaption().empty() ? FCaption->GetCaption() : FCaption->GetWideCaption();
        int width = CaptionTextWidth(text, FCurrentToolBarStyler->GetPagerCaption()->GetFont());
        t.Left = std::max<int>(t.Left, (GetCaptionRect().Width() - width) / 2);
    }
    return t;
}

void TAdvToolBarPager::PaintTonesCaption(TCanvas* ACanvas) {
    if (!FCaptionAppearance || !FTabAppearance) return;
    TRect r = GetCaptionRect();
    ACanvas->GetBrush()->SetStyle(bsSolid);
    ACanvas->GetBrush()->SetColor(FCaptionAppearance->GetCaptionColor());
    ACanvas->FillRect(GetClientRect());
    ACanvas->GetBrush()->SetColor(FTabAppearance->GetBackGround()->GetColor());
    ACanvas->FillRect(TRect(0, 0, FWidth, 3));
    String text = !FCaption->GetCaption().empty() ? FCaption->GetCaption() : FCaption->GetWideCaption();
    if (r.Left < 0 || text.empty()) return;
    TAlignment alignment;
    bool besideHeaders = false;
    TRect t = CaptionTextBounds(alignment, besideHeaders);
    if (FQuickAccessToolBar && FQuickAccessToolBar->GetVisible() && !FQuickAccessToolBar->GetFullSize() && !FHideState)
        t.Left = FQuickAccessToolBar->GetLeft() + FQuickAccessToolBar->GetWidth() + 8;
    TBitmap bmp;
    bmp.SetSize(std::max(1, r.Width()), std::max(1, r.Height() - 3));
    TCanvas* bc = bmp.GetCanvas();
    bc->GetBrush()->SetColor(FCaptionAppearance->GetCaptionColor());
    bc->FillRect(TRect(0, 0, bmp.GetWidth(), bmp.GetHeight()));
    auto font = FontInColour(FCurrentToolBarStyler->GetPagerCaption()->GetFont(), FTabAppearance->GetTextColor());
    TRect textRect(t.Left - r.Left, 0, t.Right - r.Left, bmp.GetHeight()), measured;
    DrawRibbonText(bc, taLeftJustify, textRect, text, L"", font.get(), GetEnabled(), true, FAntiAlias, false, clNone, false,
                   measured);
    ACanvas->Draw(r.Left, r.Top + 3, &bmp);
}

void TAdvToolBarPager::PaintCaptionBar(TCanvas* ACanvas) {
    TRect r = GetCaptionRect();
    if (r.Left < 0) return;
    // A paint clipped to the page's edges (the page's rounded corners ask
    // for the pager's pixels there) leaves the caption bar out.
    if (!ReachesClip(ACanvas, TRect(r.Left, r.Top, r.Right, r.Bottom + 1), 20)) return;
    if (FItones) {
        PaintTonesCaption(ACanvas);
        return;
    }
    // On the Aero path the glass shows through; its painter draws the text.
    if (FIsAeroVista) return;
    TVistaTextBackground* pc = FCurrentToolBarStyler->GetPagerCaption();
    DrawSimpleGlowButton(ACanvas, TRect(r.Left, r.Top, r.Right, r.Bottom + 1), pc->GetColor(), pc->GetColorTo(),
                         pc->GetColorMirror(), pc->GetColorMirrorTo(), pc->GetBorderColor(), pc->GetGradient(),
                         pc->GetGradientMirror(), L"", pc->GetFont(), GetEnabled(), false, FAntiAlias, false);
    String text = !FCaption->GetCaption().empty() ? FCaption->GetCaption() : FCaption->GetWideCaption();
    if (text.empty()) return;
    TAlignment alignment;
    TRect t = CaptionTextRect(alignment, false);
    auto font = FontInColour(pc->GetFont(), pc->GetTextColor());
    TAntiAlias aa = FAntiAlias;
    TRect tr;
    size_t dash = text.find(L" - ");
    if (dash == String::npos) {
        DrawRibbonText(ACanvas, alignment, t, text, L"", font.get(), GetEnabled(), true, aa, false, clNone, false, tr);
        return;
    }
    // "Name - Product": the name in the extended colour, the rest in the text colour.
    int whole = CaptionTextWidth(text, font.get());
    int headersRight = 0;
    if (whole < t.Width() && CaptionHeadersRight(headersRight)) t.Left += (t.Width() - whole) / 2;
    // The rest keeps the blank before its dash: drawn from the dash, 3 pixels
    // into the name's end, it would join the name ("bench- Product") and
    // the caption would read other than it is.
    String first = text.substr(0, dash), rest = text.substr(dash);
    auto extended = FontInColour(pc->GetFont(), pc->GetTextColorExtended());
    TRect firstRect = t;
    firstRect.Right -= CaptionTextWidth(L"W...", extended.get());
    DrawRibbonText(ACanvas, taLeftJustify, firstRect, first, L"", extended.get(), GetEnabled(), true, aa, false, clNone,
                   false, tr);
    t.Left += CaptionTextWidth(first, extended.get()) - 3;
    DrawRibbonText(ACanvas, taLeftJustify, t, rest, L"", font.get(), GetEnabled(), true, aa, false, clNone, false, tr);
}

TRect TAdvToolBarPager::TabRowBackGroundRect() {
    TRect row = GetTabRowRect();
    row.Bottom = GetClientRect().Bottom;
    // On the Aero path the row reaches one pixel past each side, and below
    // the tabs when they sit on the glass.
    if (FIsAeroVista) {
        row.Left -= 1;
        row.Right += 1;
        if (IsOnGlass()) row.Top += FTabSettings->GetHeight() - 1;
    }
    return row;
}

TColor TAdvToolBarPager::TabRowBackGroundAt(int X, int Y) {
    TGradientBackground* bg = CurrentTabAppearance()->GetBackGround();
    const TColor back = bg->GetColor() != clNone ? bg->GetColor() : clBtnFace;
    // Paint's fill, which the glass path leaves out.
    TColor at = FIsAeroVista ? clNone : ColorToRGB(bg->GetColorTo() != clNone ? bg->GetColorTo() : back);
    const TRect row = TabRowBackGroundRect();
    if (ShadedGlassLook() || X < row.Left || X >= row.Right || Y < row.Top || Y >= row.Bottom) return at;
    if (bg->GetColor() != clNone && bg->GetColorTo() != clNone) {
        const bool horizontal = bg->GetDirection() == gdHorizontal;
        TColor c = CanvasGradientColorAt(bg->GetColor(), bg->GetColorTo(), horizontal ? row.Width() : row.Height(),
                                         bg->GetSteps(), horizontal ? X - row.Left : Y - row.Top);
        if (c != clNone) at = c;
    } else if (bg->GetColor() != clNone && !(FItones && Y == row.Top)) {
        at = ColorToRGB(bg->GetColor());
    }
    // The lines PaintTabRow draws over the fill.
    if (!FItones && FCaption->GetVisible() && FIsAeroVista) {
        if (X == row.Left || X == row.Right - 1 || Y == row.Top + 1) at = clBlack;
    } else if (!FItones && FCaption->GetVisible() && bg->GetColor() != clNone && Y == row.Top + 1) {
        at = ColorToRGB(BlendColor(clWhite, bg->GetColor(), 70));
    }
    return at;
}

void TAdvToolBarPager::PaintTabRow(TCanvas* ACanvas) {
    const TRect row = TabRowBackGroundRect();
    TTabAppearance* ta = CurrentTabAppearance();
    TGradientBackground* bg = ta->GetBackGround();
    // The shaded glass look leaves the row to the glass.
    const bool shaded = ShadedGlassLook();
    if (shaded) {
    } else if (bg->GetColor() != clNone && bg->GetColorTo() != clNone) {
        DrawCanvasGradient(ACanvas, bg->GetColor(), bg->GetColorTo(), bg->GetDirection() == gdHorizontal, row,
                           bg->GetSteps());
    } else if (bg->GetColor() != clNone) {
        ACanvas->GetBrush()->SetStyle(bsSolid);
        ACanvas->GetBrush()->SetColor(bg->GetColor());
        TRect solid = row;
        if (FItones) solid.Top += 1;
        ACanvas->FillRect(solid);
    }
    if (!FItones && FCaption->GetVisible() && FIsAeroVista) {
        // The glass frame's dark edge round the page area.
        ACanvas->GetPen()->SetColor(clBlack);
        ACanvas->MoveTo(row.Left, row.Top);
        ACanvas->LineTo(row.Left, row.Bottom);
        ACanvas->MoveTo(row.Left, row.Top + 1);
        ACanvas->LineTo(row.Right, row.Top + 1);
        ACanvas->MoveTo(row.Right - 1, row.Top + 1);
        ACanvas->LineTo(row.Right - 1, row.Bottom);
    } else if (!FItones && FCaption->GetVisible() && bg->GetColor() != clNone) {
        ACanvas->GetPen()->SetColor(BlendColor(clWhite, bg->GetColor(), 70));
        ACanvas->MoveTo(row.Left, row.Top + 1);
        ACanvas->LineTo(row.Right, row.Top + 1);
    }
    // The tab-group headers lie under the tabs of their groups (and
    // under the band below).
    PaintTabGroups(ACanvas);
    // Scenic tabs on glass stand on a band that fades in toward the page.
    if (FIsAeroVista && IsOnGlass() && RibbonPaintContext().Scenic && FTabBackGroundShaded) {
        const int th = FTabSettings->GetHeight();
        const int y = row.Top - th + 1;
        TColor band = FToolBarStyler && FToolBarStyler->GetNewKelmStyle() == tsOffice2010Black ? 0x004C4947 : clWhite;
        DrawFadingAlphaGradient(ACanvas->GetHandle(), TRect(row.Left + 1, y, row.Right, y + th - 2), band, 0, 180);
    }
    for (int i = 0; i < GetAdvPageCount(); ++i) {
        // A tab draws through a buffer of the pager's size: leave out those
        // that cannot reach the clip.
        TRect tr = GetTabRect(i);
        if (tr.Left >= 0 && !ReachesClip(ACanvas, tr, 4)) continue;
        PaintTab(ACanvas, i);
    }
    PaintScrollArrows(ACanvas);
}

TRect TAdvToolBarPager::GetVisibleTabRect(int Index) {
    TRect tr = GetTabRect(Index), ta = GetTabAreaRect();
    if (tr.Left < 0 || tr.Right <= ta.Left || tr.Left >= ta.Right) return TRect(-1, -1, -1, -1);
    tr.Left = std::max(tr.Left, ta.Left);
    tr.Right = std::min(tr.Right, ta.Right);
    return tr;
}

// What one tab's paint needs to know, gathered once: where it lies, its
// state and the colours that state gives it.
struct TAdvToolBarPager::TTabPaint {
    int Index = -1;
    TAdvPage* Page = nullptr;
    TCustomTabAppearance* Appearance = nullptr;
    TRect Rect, Area;
    bool Active = false, Hot = false, Enabled = false, Pressed = false, Shown = false, FocusedActive = false;
    bool Glass = false, Scenic = false;
    // Drawn through a bitmap of the pager's size rather than on the canvas.
    bool OffScreen = false;
    TTabLook Look;
};

void TAdvToolBarPager::PaintTab(TCanvas* ACanvas, int Index) {
    if (Index < 0 || Index >= GetAdvPageCount() || FTabSettings->GetHeight() <= 0) return;
    TTabPaint tab;
    if (!StartTabPaint(Index, tab)) return;
    SetTabStateLook(tab);
    BlendTabFade(tab);
    TBitmap buffer;
    TCanvas* canvas = tab.OffScreen ? PrepareTabBuffer(buffer, tab.Rect) : ACanvas;
    PaintTabSeparator(canvas, tab);
    if (tab.Look.Background) PaintTabFace(ACanvas, canvas, tab);
    PaintTabCaption(canvas, tab);
    if (tab.OffScreen) CopyVisibleTabPart(ACanvas, canvas, tab);
    ACanvas->Refresh();
}

bool TAdvToolBarPager::StartTabPaint(int Index, TTabPaint& Tab) {
    Tab.Rect = GetTabRect(Index);
    Tab.Area = GetTabAreaRect();
    const TRect& tr = Tab.Rect;
    if (tr.Left < 0 || tr.Right <= Tab.Area.Left || tr.Left >= Tab.Area.Right) return false;
    Tab.Index = Index;
    Tab.Page = FAdvPages[static_cast<size_t>(Index)];
    Tab.Appearance = TabAppearanceOf(Index);
    Tab.Active = Index == FActivePageIndex;
    Tab.Hot = Index == FHotPageIndex;
    Tab.Enabled = Tab.Page->GetTabEnabled();
    const bool designing = ComponentState().Contains(csDesigning);
    Tab.Pressed = Index == FDownPageIndex && !designing;
    Tab.Shown = FExpanded || IsFloatingRibbonShowing();
    // The focused ribbon's current tab is lit whatever else holds (a
    // collapsed ribbon's too).
    Tab.FocusedActive = Tab.Active && HandleAllocated() && GetFocus() == GetHandle();
    Tab.Glass = IsOnGlass();
    Tab.Scenic = RibbonPaintContext().Scenic;
    // A tab wholly inside the tab area is drawn straight on the canvas; a
    // tab cut by the area's ends, or on glass while lit or fading, goes
    // through a bitmap of the pager's size and only its visible part is
    // copied (through GDI+ on glass, so that its alpha survives).
    const bool inside = tr.Left >= Tab.Area.Left && tr.Right <= Tab.Area.Right;
    Tab.OffScreen = !inside || (Tab.Glass && (Tab.Active || Tab.Hot || Tab.Page->GlowRunning()));
    return true;
}

void TAdvToolBarPager::SetTabStateLook(TTabPaint& Tab) {
    TCustomTabAppearance* a = Tab.Appearance;
    TTabLook& look = Tab.Look;
    auto hotRow = [&] {
        SetFace(look, a->GetColorHot(), a->GetColorHotTo(), a->GetColorMirrorHot(), a->GetColorMirrorHotTo(),
                a->GetBorderColorHot(), a->GetGradientHot(), a->GetGradientMirrorHot());
    };
    if (Tab.FocusedActive) {
        // The focused ribbon's current tab looks lit.
        hotRow();
        look.Border = a->GetBorderColorSelectedHot();
        look.Text = a->GetTextColorHot();
        look.HighLight = a->GetHighLightColorSelected();
    } else if (Tab.Active && (Tab.Enabled || !FShowNonSelectedTabs) && Tab.Shown) {
        SetFace(look, a->GetColorSelected(), a->GetColorSelectedTo(), a->GetColorMirrorSelected(),
                a->GetColorMirrorSelectedTo(), a->GetBorderColorSelected(), a->GetGradientSelected(),
                a->GetGradientMirrorSelected());
        look.Text = a->GetTextColorSelected();
        look.HighLight = a->GetHighLightColor();
        if (Tab.Hot) {
            look.Border = a->GetBorderColorSelectedHot();
            look.HighLight = a->GetHighLightColorSelectedHot();
        }
        if (Tab.Pressed) {
            look.Border = a->GetBorderColorDown();
            look.HighLight = a->GetHighLightColorDown();
        }
    } else if (Tab.Hot) {
        hotRow();
        look.Text = a->GetTextColorHot();
        look.HighLight = a->GetHighLightColorHot();
    } else if (FShowNonSelectedTabs && Tab.Enabled) {
        SetFace(look, a->GetColor(), a->GetColorTo(), a->GetColorMirror(), a->GetColorMirrorTo(), a->GetBorderColor(),
                a->GetGradient(), a->GetGradientMirror());
        look.Text = a->GetTextColor();
    } else if (FShowNonSelectedTabs) {
        SetFace(look, a->GetColorDisabled(), a->GetColorDisabledTo(), a->GetColorMirrorDisabled(),
                a->GetColorMirrorDisabledTo(), a->GetBorderColorDisabled(), a->GetGradientDisabled(),
                a->GetGradientMirrorDisabled());
        look.Text = a->GetTextColorDisabled();
    } else {
        look.Background = false;
        look.Text = Tab.Enabled ? a->GetTextColor() : a->GetTextColorDisabled();
        look.Gradient = a->GetGradientHot();
        look.GradientMirror = a->GetGradientMirrorHot();
    }
}

// A running fade blends the state colours by its step.
void TAdvToolBarPager::BlendTabFade(TTabPaint& Tab) {
    TAdvPage* page = Tab.Page;
    if (!page->GlowRunning()) return;
    TCustomTabAppearance* a = Tab.Appearance;
    TTabLook& look = Tab.Look;
    // A fade without faces for the other tabs ends in the tab row's own
    // background, also for a tab of a group with a look of its own.
    TGradientBackground* bg = CurrentTabAppearance()->GetBackGround();
    TColor back = bg->GetColor(), backTo = bg->GetColorTo() != clNone ? bg->GetColorTo() : bg->GetColor();
    if (Tab.Active && look.Background) {
        if (page->FGlowState == gsPush) {
            int step = std::clamp<int>(page->FStepPush, 0, 100);
            look.Face = BlendColor(a->GetColorHot(), look.Face, step);
            look.FaceTo = BlendColor(a->GetColorHotTo(), look.FaceTo, step);
            look.Mirror = BlendColor(a->GetColorMirrorHot(), look.Mirror, step);
            look.MirrorTo = BlendColor(a->GetColorMirrorHotTo(), look.MirrorTo, step);
            look.Border = BlendColor(a->GetBorderColorHot(), look.Border, step);
        } else {
            look.Border = BlendColor(a->GetBorderColorSelectedHot(), a->GetBorderColorSelected(),
                                     std::clamp<int>(page->FStepHover, 0, 100));
        }
    } else if (!Tab.Active && page->FGlowState == gsHover) {
        int step = std::clamp<int>(page->FStepHover, 0, 100);
        if (FShowNonSelectedTabs) {
            look.Face = BlendColor(a->GetColorHot(), a->GetColor(), step);
            look.FaceTo = BlendColor(a->GetColorHotTo(), a->GetColorTo(), step);
            look.Mirror = BlendColor(a->GetColorMirrorHot(), a->GetColorMirror(), step);
            look.MirrorTo = BlendColor(a->GetColorMirrorHotTo(), a->GetColorMirrorTo(), step);
            look.Border = BlendColor(a->GetBorderColorHot(), a->GetBorderColor(), step);
        } else {
            look.Face = BlendColor(a->GetColorHot(), back, step);
            look.FaceTo = BlendColor(a->GetColorHotTo(), backTo, step);
            look.Mirror = BlendColor(a->GetColorMirrorHot(), back, step);
            look.MirrorTo = BlendColor(a->GetColorMirrorHotTo(), back, step);
            look.Border = BlendColor(a->GetBorderColorHot(), back, step);
            look.Background = true;
        }
    }
}

// The bitmap a tab is drawn on off screen, holding the tab row's background
// under the tab.
TCanvas* TAdvToolBarPager::PrepareTabBuffer(TBitmap& Buffer, const TRect& TabRect) {
    Buffer.SetSize(std::max(1, FWidth), std::max(1, FHeight));
    TCanvas* canvas = Buffer.GetCanvas();
    TGradientBackground* bg = CurrentTabAppearance()->GetBackGround();
    if (bg->GetColor() != clNone && bg->GetColorTo() != clNone) {
        DrawCanvasGradient(canvas, bg->GetColor(), bg->GetColorTo(), bg->GetDirection() == gdHorizontal, TabRect,
                           bg->GetSteps());
    } else if (bg->GetColor() != clNone) {
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(bg->GetColor());
        canvas->FillRect(TabRect);
    }
    return canvas;
}

// Squeezed tabs are told apart by a thin separator.
void TAdvToolBarPager::PaintTabSeparator(TCanvas* Canvas, const TTabPaint& Tab) {
    const TRect& tr = Tab.Rect;
    const bool squeezed = FCurrentTabSpacing <= FTabSettings->MinSpacing() &&
                          FCurrentTabLeftMargin <= FTabSettings->GetLeftMargin() &&
                          FCurrentTabRightMargin <= FTabSettings->GetRightMargin() && Tab.Index != FirstVisibleTab();
    if (!squeezed || (Tab.OffScreen && !(Tab.Glass && Tab.Scenic))) return;
    if (Tab.Glass && Tab.Scenic) {
        HDC sdc = Canvas->GetHandle();
        DrawColorAlphaGradient(sdc, TRect(tr.Left - 1, tr.Top + 1, tr.Left, tr.Bottom - 4), clWhite, 60, 255);
        DrawColorAlphaGradient(sdc, TRect(tr.Left - 2, tr.Top + 1, tr.Left - 1, tr.Bottom - 5), RGB(182, 186, 191),
                               100, 255);
    } else {
        TCustomTabAppearance* base = CurrentTabAppearance();
        DrawCanvasGradient(Canvas, BlendColor(base->GetBackGround()->GetColor(), base->GetBorderColorSelected(), 60),
                           base->GetBorderColorSelected(), false, TRect(tr.Left - 2, tr.Top + 1, tr.Left - 1, tr.Bottom),
                           40);
    }
}

// The tab's face, its rounded corners showing what lies round it, and the
// raised look's lines. Target is the pager's canvas, Canvas what the tab is
// drawn on (the same, or the off-screen bitmap).
void TAdvToolBarPager::PaintTabFace(TCanvas* Target, TCanvas* Canvas, const TTabPaint& Tab) {
    const TRect& tr = Tab.Rect;
    const TTabLook& look = Tab.Look;
    TCustomTabAppearance* a = Tab.Appearance;
    bool round = FTabRoundEdges;
    // The rounded corners show what lies round the tab: on glass what
    // the drawing surface holds beside them, off glass the pager's own
    // pixels (the last tab of a tab group borrows its top-left one on
    // the right).
    TCanvas* around = Tab.Glass ? Canvas : Target;
    TColor topLeft = around->GetPixels(tr.Left - 1, tr.Top - 1), left = around->GetPixels(tr.Left - 1, tr.Top);
    TColor above = around->GetPixels(tr.Left + 1, tr.Top - 1);
    TColor right = around->GetPixels(tr.Right + 1, tr.Top);
    if (!Tab.Glass) {
        int g = GetTabGroupIndex(Tab.Index);
        if (g >= 0 && FTabGroups->GetItem(g)->GetTabIndexEnd() == Tab.Index) right = topLeft;
    }
    DrawSimpleGlowButton(Canvas, tr, look.Face, look.FaceTo, look.Mirror, look.MirrorTo, look.Border, look.Gradient,
                         look.GradientMirror, L"", a->GetFont(), Tab.Enabled, false, FAntiAlias, round);
    if (round) {
        Canvas->SetPixels(tr.Left, tr.Top, topLeft);
        Canvas->SetPixels(tr.Left + 1, tr.Top, above);
        Canvas->SetPixels(tr.Left, tr.Top + 1, left);
        Canvas->SetPixels(tr.Right - 1, tr.Top, right);
        Canvas->SetPixels(tr.Right - 2, tr.Top, right);
        Canvas->SetPixels(tr.Right - 1, tr.Top + 1, right);
    }
    PaintTabRelief(Canvas, Tab);
}

// The raised look: a light line under the top, the shadow on the right and
// the highlight round the inside.
void TAdvToolBarPager::PaintTabRelief(TCanvas* Canvas, const TTabPaint& Tab) {
    const TRect& tr = Tab.Rect;
    const TTabLook& look = Tab.Look;
    auto line = [&](TColor C, int X1, int Y1, int X2, int Y2) {
        Canvas->GetPen()->SetColor(C);
        Canvas->MoveTo(X1, Y1);
        Canvas->LineTo(X2, Y2);
    };
    const bool show3D = Show3D();
    const bool showShadow = ShowShadow();
    if (show3D) {
        bool strong = Tab.FocusedActive || (Tab.Page->GlowRunning() && Tab.Page->FGlowState == gsHover);
        line(BlendColor(clWhite, look.Face, strong ? 20 : 50), tr.Left + 3, tr.Top + 3, tr.Right - 3, tr.Top + 3);
    }
    TColor shadow = FCurrentToolBarStyler->GetTabAppearance()->GetShadowColor();
    if (showShadow && shadow != clNone && !Tab.Glass) {
        line(shadow, tr.Right, tr.Top + 3, tr.Right, tr.Bottom - 4);
        int g = GetTabGroupIndex(Tab.Index);
        bool lastOfGroup = g >= 0 && FTabGroups->GetItem(g)->GetTabIndexEnd() == Tab.Index;
        if (!lastOfGroup)
            line(BlendColor(shadow, Tab.Appearance->GetBackGround()->GetColor(), 40), tr.Right + 1, tr.Top + 4,
                 tr.Right + 1, tr.Bottom - 4);
    }
    if (!show3D || look.HighLight == clNone) return;
    // Scenic tabs on glass light only a hot tab, all round in the highlight
    // colour.
    if (Tab.Glass && Tab.Scenic) {
        if (Tab.Hot && !Tab.Active) {
            line(look.HighLight, tr.Left + 3, tr.Top + 1, tr.Right - 3, tr.Top + 1);
            line(look.HighLight, tr.Left + 1, tr.Top + 3, tr.Left + 1, tr.Bottom - 5);
            line(look.HighLight, tr.Right - 2, tr.Top + 3, tr.Right - 2, tr.Bottom - 5);
        }
    } else {
        line(BlendColor(look.Face, look.Border, 80), tr.Left + 3, tr.Top + 1, tr.Right - 3, tr.Top + 1);
        line(look.HighLight, tr.Left + 1, tr.Top + 3, tr.Left + 1, tr.Bottom - 5);
        line(look.HighLight, tr.Right - 2, tr.Top + 3, tr.Right - 2, tr.Bottom - 5);
    }
}

// The tab's image and caption, after the tab's (or its group's) left margin.
void TAdvToolBarPager::PaintTabCaption(TCanvas* Canvas, const TTabPaint& Tab) {
    const TRect& tr = Tab.Rect;
    const TTabLook& look = Tab.Look;
    TAdvPage* page = Tab.Page;
    TRect tt = tr;
    int group = GetTabGroupIndex(Tab.Index);
    tt.Left += group >= 0 ? FCurrentGroupTabLeftMargin + FTabGroups->GetItem(group)->FTabCurrentExtraXMargin
                          : FCurrentTabLeftMargin;
    if (FImages && page->GetImageIndex() >= 0) {
        TCustomImageList* images = (!Tab.Enabled && FDisabledImages) ? FDisabledImages : FImages;
        DrawImageListImage(nullptr, Canvas, TPoint(tt.Left, tr.Top + (tr.Height() - images->GetHeight()) / 2), images,
                           page->GetImageIndex(), Tab.Enabled || FDisabledImages);
        tt.Left += images->GetWidth() + 2;
    }
    tt.Right -= 2;
    if (Tab.Glass && Tab.Scenic) tt.Bottom -= 4;
    // On glass the text is drawn as glass text: the active tab's (and a lit
    // hot tab's) through a bitmap; the dark 2010 look keeps that only while
    // the ribbon is expanded and lays the text on the tab's lower colour.
    bool glow = Tab.Active || (Tab.Hot && look.Face != clNone && Tab.Glass);
    TColor extra = clNone;
    if (FToolBarStyler && FToolBarStyler->GetNewKelmStyle() == tsOffice2010Black && Tab.Glass && !FItones) {
        extra = look.MirrorTo;
        glow = glow && FExpanded;
    }
    TAntiAlias aa = Tab.Glass && FAntiAlias == aaNone ? aaAntiAlias : FAntiAlias;
    // The text keeps the ribbon's tab font, also on a tab group's tabs.
    TFont* tabFont = FItones && FTabAppearance ? FTabAppearance->GetFont() : FCurrentToolBarStyler->GetTabAppearance()->GetFont();
    // The text changes no pixel outside tt.
    if (tt.Width() <= 0 || tt.Height() <= 0 || !ReachesClip(Canvas, tt, 0)) return;
    // Drawn over a copy of what lies under the text, then copied back. The
    // page keeps the last few results by all they depend on, the pixels
    // under the text included, so the same caption over the same pixels is
    // copied rather than drawn (the pager paints its tab row again for the
    // active page's corners).
    const int w = tt.Width(), h = tt.Height();
    TRect local(0, 0, w, h);
    std::vector<uint32_t> key;
    auto put = [&key](uint64_t v) {
        key.push_back(static_cast<uint32_t>(v));
        key.push_back(static_cast<uint32_t>(v >> 32));
    };
    auto putText = [&](const String& t) {
        put(t.size());
        key.insert(key.end(), t.begin(), t.end());
    };
    put(tabFont->GetChangeCount());
    for (TColor c : {look.Text, extra}) put(static_cast<uint32_t>(c) | uint64_t(ColorToRGB(c)) << 32);
    put(static_cast<uint64_t>(aa) | uint64_t(Tab.Glass) << 8 | uint64_t(glow) << 9);
    putText(page->GetCaption());
    putText(page->GetWideCaption());
    TMemoryDC below(Canvas->GetHandle(), w, h);
    if (below.Handle() && below.Bits()) {
        BitBlt(below.Handle(), 0, 0, w, h, Canvas->GetHandle(), tt.Left, tt.Top, SRCCOPY);
        GdiFlush();
        const auto* pixels = static_cast<const uint32_t*>(below.Bits());
        key.insert(key.end(), pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h));
        auto& looks = page->FTabCaptionLooks;
        auto hit = std::find_if(looks.begin(), looks.end(), [&](const TAdvPage::TTabCaptionLook& l) { return l.Key == key; });
        if (hit != looks.end()) {
            std::rotate(looks.begin(), hit, hit + 1);
            Canvas->CopyRect(tt, looks.front().Picture->GetCanvas(), local);
            return;
        }
    }
    auto text = std::make_unique<TBitmap>();
    text->SetSize(w, h);
    text->GetCanvas()->CopyRect(local, Canvas, tt);
    auto font = FontInColour(tabFont, look.Text);
    TRect measured;
    DrawRibbonText(text->GetCanvas(), taLeftJustify, local, page->GetCaption(), page->GetWideCaption(), font.get(), true,
                   true, aa, Tab.Glass && glow, extra, Tab.Glass, measured);
    Canvas->CopyRect(tt, text->GetCanvas(), local);
    if (!below.Handle() || !below.Bits()) return;
    constexpr size_t kTabCaptionLooks = 4;
    auto& looks = page->FTabCaptionLooks;
    if (looks.size() >= kTabCaptionLooks) looks.pop_back();
    looks.insert(looks.begin(), TAdvPage::TTabCaptionLook{std::move(key), std::move(text)});
}

// Copies the part of an off-screen tab that lies inside the tab area.
void TAdvToolBarPager::CopyVisibleTabPart(TCanvas* Target, TCanvas* Canvas, const TTabPaint& Tab) {
    const TRect& tr = Tab.Rect;
    TRect shown(std::max(tr.Left, Tab.Area.Left), tr.Top, std::min(tr.Right, Tab.Area.Right), tr.Bottom);
    if (shown.Width() <= 0 || shown.Height() <= 0) return;
    if (!Tab.Glass) {
        Target->CopyRect(shown, Canvas, shown);
        return;
    }
    TBitmap part;
    part.SetSize(shown.Width(), shown.Height());
    part.GetCanvas()->CopyRect(TRect(0, 0, shown.Width(), shown.Height()), Canvas, shown);
    DrawGDIPGraphic(nullptr, Target, TPoint(shown.Left, shown.Top), &part, false);
}

void TAdvToolBarPager::PaintTo(HDC DC, int X, int Y) {
    FRenderingDC = nullptr;
    FRecordRendering = true;
    TFreeGuard guard(this);
    TScopeExit forget([&] {
        if (guard.Freed()) return;
        FRenderingDC = nullptr;
        FRecordRendering = false;
    });
    TWinControl::PaintTo(DC, X, Y);
}

void TAdvToolBarPager::Paint() {
    TCanvas* canvas = GetCanvas();
    if (FRecordRendering) {
        FRecordRendering = false;
        FRenderingDC = canvas->GetHandle();
    }
    TRect r(0, 0, FWidth, FHeight);
    TTabAppearance* ta = CurrentTabAppearance();
    TGradientBackground* bg = ta->GetBackGround();
    TColor back = bg->GetColor() != clNone ? bg->GetColor() : clBtnFace;
    // On the glass path what is not painted shows the glass.
    if (!FIsAeroVista) {
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(bg->GetColorTo() != clNone ? bg->GetColorTo() : back);
        canvas->FillRect(r);
    }
    if (FFirstRun) {
        FFirstRun = false;
        if (ComponentState().Contains(csDesigning)) {
            UpdateCaptionButtons(true);
            UpdateHelpButton();
            UpdateExpandCollapseButton();
        }
    }
    PaintStylerBackGround(canvas);
    // Without the caption layer the caption on glass goes onto the pager.
    if (!FUseCaptionLayer) PaintGlassCaption();
    PaintCaptionBar(canvas);
    PaintTabRow(canvas);
    if (ComponentState().Contains(csDesigning) && FAdvPages.empty()) PaintDesignerHint(canvas);
    PaintActivePageShadow(canvas);
    UpdateMDIState();
    // A caption button shows the restore glyph while the form is maximized.
    if (TCustomForm* form = GetParentForm(this); form && FCaption->GetVisible() && !FCaptionButtons.Empty() &&
                                                 form->GetWindowState() != FFormWindowState) {
        FFormWindowState = form->GetWindowState();
        UpdateCaptionButtons(true);
    }
    PaintFormCorners(canvas);
}

// The styler's background picture, tiled, centred or stretched.
void TAdvToolBarPager::PaintStylerBackGround(TCanvas* Canvas) {
    DrawBackGroundPicture(Canvas, FCurrentToolBarStyler->GetBackGround(), FCurrentToolBarStyler->GetBackGroundDisplay(),
                          FWidth, FHeight, TRect(1, 1, FWidth - 2, FHeight - 2), TRect(2, 2, FWidth - 2, FHeight - 2));
}

// How the designer's user gets a first page.
void TAdvToolBarPager::PaintDesignerHint(TCanvas* canvas) {
    canvas->GetFont()->Assign(GetFont());
    canvas->GetBrush()->SetStyle(bsClear);
    const int h = canvas->TextHeight(L"gh"), y = FHeight / 2;
    canvas->TextOut(10, y, L"Right-click and choose \"New Page\"");
    canvas->TextOut(10, y + h, L"to insert a new tabsheet");
    canvas->GetFont()->SetStyle(TFontStyles{fsItalic});
    canvas->TextOut(10, y + 3 * h, L"If no such right-click menu option appears");
    canvas->TextOut(10, y + 4 * h, L"please install designtime package!");
    canvas->GetFont()->SetStyle(TFontStyles{});
    canvas->GetBrush()->SetStyle(bsSolid);
}

// The active page's shadow on its bottom and right.
void TAdvToolBarPager::PaintActivePageShadow(TCanvas* canvas) {
    TAdvPage* ap = GetActivePage();
    if (!ap || !ap->GetVisible() || FHideState || !ShowShadow() ||
        (FIsAeroVista && IsOnGlass() && RibbonPaintContext().Scenic))
        return;
    TColor shadow = FCurrentToolBarStyler->GetPageAppearance()->GetShadowColor();
    if (shadow == clNone) return;
    TRect p(ap->GetLeft(), ap->GetTop(), ap->GetLeft() + ap->GetWidth(), ap->GetTop() + ap->GetHeight());
    // The right-hand shadow darkens the row's colour under the page, taken
    // from the pager's own drawing: read back from the target, a clipped
    // paint or one into a fresh bitmap would find nothing (or the screen's
    // stale pixels) there.
    TColor below = TabRowBackGroundAt(p.Left, p.Bottom + 1);
    if (below == clNone) below = clBlack;
    TPen* pen = canvas->GetPen();
    pen->SetColor(DarkenColor(shadow, -15));
    canvas->MoveTo(p.Left + 4, p.Bottom);
    canvas->LineTo(p.Right, p.Bottom);
    pen->SetColor(DarkenColor(below, 10));
    canvas->LineTo(p.Right, p.Top + 4);
    pen->SetColor(DarkenColor(shadow, -20));
    canvas->MoveTo(p.Left + 5, p.Bottom + 1);
    canvas->LineTo(p.Right + 1, p.Bottom + 1);
    pen->SetColor(DarkenColor(below, 5));
    canvas->LineTo(p.Right + 1, p.Top + 5);
}

// The form's rounded frame corners before Vista; a form maximized over its
// work area has none.
void TAdvToolBarPager::PaintFormCorners(TCanvas* canvas) {
    TColor line = FCurrentToolBarStyler->GetFormBorderColor();
    auto* ribbonForm = dynamic_cast<IAdvRibbonForm*>(FParent);
    auto* form = dynamic_cast<TCustomForm*>(FParent);
    if (ribbonForm && form && !HasGetLocaleInfoEx() && line != clNone &&
        !(form->GetWindowState() == wsMaximized && ribbonForm->MaximizedFillsWorkArea())) {
        canvas->GetPen()->SetColor(line);
        canvas->MoveTo(0, 1);
        canvas->LineTo(0, 0);
        canvas->LineTo(2, 0);
        canvas->MoveTo(FWidth - 2, 0);
        canvas->LineTo(FWidth - 1, 0);
        canvas->LineTo(FWidth - 1, 2);
    }
}

// ---------------------------------------------------------------------------
// The caption on glass

void TAdvToolBarPager::CaptionLayerTextPaint(TObject*, const String&, bool& Handled, TRect) {
    PaintGlassCaption();
    Handled = true;
}

void TAdvToolBarPager::PaintGlassCaption() {
    if (!FIsAeroVista || ComponentState().Contains(csDesigning) || !FCaption->GetVisible()) return;
    if (FUseCaptionLayer && (!FCaptionLayer || !FCaptionLayer->HandleAllocated())) return;
    if (!apxpvs::ThemeLibraryBound() || (!FUseCaptionLayer && !HandleAllocated())) return;
    // Onto the layer's window, or without it onto the pager's own canvas
    // over its caption rectangle.
    HWND target = FUseCaptionLayer ? FCaptionLayer->GetHandle() : GetHandle();
    const TRect cr = GetCaptionRect();
    const int dx = FUseCaptionLayer ? FCaptionLayer->GetLeft() : 0;
    const int w = std::max(1, FUseCaptionLayer ? FCaptionLayer->GetWidth() : cr.Right);
    const int h = std::max(1, FUseCaptionLayer ? FCaptionLayer->GetHeight() : cr.Bottom);
    HDC dc = FUseCaptionLayer ? nullptr : GetCanvas()->GetHandle();
    PaintGlassBitmap(target, dc, 0, 0, w, h, [&](HDC mem, HTHEME theme) {
        if (!FHideState && IsOnGlass() && RibbonPaintContext().Scenic && FTabBackGroundShaded) {
            // A faint light over the caption's lower part, short of its end.
            DrawColorAlphaGradient(mem, TRect(0, h - 25, w - 35, h), clWhite, 0, 15);
        }
        if (!FHideState && FTabGroups) PaintGlassTabGroupHeaders(mem, theme, dx);
        PaintGlassCaptionTitle(mem, theme, dx);
    });
}

// The tab groups' headers in the caption bar on glass, dx to the left of
// the bitmap they are drawn on.
void TAdvToolBarPager::PaintGlassTabGroupHeaders(HDC Mem, HTHEME Theme, int Dx) {
    const bool scrolled = FTabScroller->GetMax() >= 1;
    TRect row = GetTabRowRect();
    for (int i = 0; i < FTabGroups->Count(); ++i) {
        bool le = true, re = true;
        TRect g;
        GetTabGroupRect(i, le, g, re);
        if (g.Left == -1 && g.Right == -1) continue;
        TRect hr(g.Left - Dx, g.Top + 5, std::min<int>(g.Right - Dx, FWidth - (FIsWin7 ? 110 : 102)), row.Top);
        TGroupAppearance* a = TabGroupAppearance(i);
        if (!scrolled) PaintGlassTabGroupBand(Mem, hr, a);
        PaintGlassTabGroupCaption(Mem, Theme, FTabGroups->GetItem(i), a, hr, scrolled);
    }
}

// A tab group header's band: on glass a shaded band with light and border
// edges (HR moves up two pixels), off glass the scenic or shaded group back.
void TAdvToolBarPager::PaintGlassTabGroupBand(HDC Mem, TRect& HR, TGroupAppearance* A) {
    TRect& hr = HR;
    if (IsOnGlass(false)) {
        hr.Top -= 2;
        DrawColorAlphaGradient(Mem, TRect(hr.Left, 1, hr.Right, 5), A->GetColorMirrorTo(), 255, 255);
        DrawColorAlphaGradient(Mem, hr, A->GetColorMirrorTo(), 200, 80);
        float len = static_cast<float>(hr.Bottom - hr.Top + 5);
        TColor light = BlendColor(A->GetColorMirrorTo(), clWhite, 20);
        DrawGPLine(Mem, light, static_cast<float>(hr.Left), 1, 0, len);
        DrawGPLine(Mem, light, static_cast<float>(hr.Right), 1, 0, len);
        DrawGPLine(Mem, A->GetBorderColor(), static_cast<float>(hr.Left + 1), 1, 0, len);
        DrawGPLine(Mem, A->GetBorderColor(), static_cast<float>(hr.Right - 1), 1, 0, len);
    } else if (RibbonPaintContext().Scenic) {
        DrawGlassGroupBackground(Mem, TRect(hr.Left, hr.Top - 3, hr.Right, hr.Bottom), A->GetColor(), A->GetBorderColor());
    } else {
        DrawGlassGroupShade(Mem, hr, A->GetColorMirrorTo());
    }
}

// A tab group header's image and caption in the header rectangle HR.
void TAdvToolBarPager::PaintGlassTabGroupCaption(HDC Mem, HTHEME Theme, TTabGroupItem* Item, TGroupAppearance* A,
                                                 const TRect& HR, bool Scrolled) {
    const TRect& hr = HR;
    String caption = !Item->GetCaption().empty() ? Item->GetCaption() : Item->GetWideCaption();
    TRect tr(hr.Left + 3, hr.Top + 3, hr.Right, hr.Bottom);
    TAlignment textAlign = Item->GetCaptionAlignment();
    // The group's image beside its caption, placed by the caption's
    // alignment; the text then follows it.
    TCustomImageList* images = GetEnabled() ? FImages : (FDisabledImages ? FDisabledImages : FImages);
    if (images && Item->GetImageIndex() >= 0 && !Scrolled) {
        TCanvas target;
        target.SetHandle(Mem);
        target.GetFont()->Assign(A->GetFont());
        int w = target.TextWidth(caption) + static_cast<int>(caption.size());
        int iw = images->GetWidth();
        int x = TabGroupImageLeft(Item->GetCaptionAlignment(), hr, tr.Left, iw, w);
        DrawImageListImage(nullptr, &target, TPoint(x, hr.Top + (hr.Height() - images->GetHeight()) / 2), images,
                           Item->GetImageIndex(), GetEnabled() || FDisabledImages);
        target.SetHandle(nullptr);
        tr.Left = x + iw + 3;
        textAlign = taLeftJustify;
    }
    if (IsOnGlass(false) && !Scrolled) {
        TFont f;
        f.Assign(A->GetFont());
        f.SetSize(f.GetSize() + 1);
        f.SetColor(A->GetTextColor());
        TRect measured;
        // On glass the caption stands centred in what the header leaves it.
        DrawGlassText(Mem, taCenter, tr, Item->GetCaption(), Item->GetWideCaption(), &f, true, true, FAntiAlias,
                      A->GetBorderColor(), true, measured);
    } else {
        // Glowing theme text in the group's own font and text colour.
        TRect moved(tr.Left + 3, tr.Top + 2, tr.Right + 3, tr.Bottom + 2);
        TFont f;
        f.Assign(A->GetFont());
        HGDIOBJ old = SelectObject(Mem, f.GetHandle());
        DrawPagerThemeText(Mem, Item->GetCaption(), Item->GetWideCaption(), A->GetTextColor(), 12,
                           DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | AlignmentTextFlag(textAlign), Theme, moved);
        SelectObject(Mem, old);
    }
}

// The window's title in the caption bar on glass, as glowing theme text.
void TAdvToolBarPager::PaintGlassCaptionTitle(HDC Mem, HTHEME Theme, int Dx) {
    TAlignment alignment;
    TRect t = CaptionTextRect(alignment, true);
    t.Left += 8 - Dx;
    t.Right -= Dx + 105;
    if (!FHideState) t.Right += FCaption->FRightIndent;
    t.Top += ShadedScenicMaximized() ? 11 : 6;
    if (!FCaption->GetCaption().empty() || !FCaption->GetWideCaption().empty())
        DrawPagerThemeText(Mem, FCaption->GetCaption(), FCaption->GetWideCaption(), clWindowText, 12,
                           DT_VCENTER | DT_EXPANDTABS | DT_END_ELLIPSIS | AlignmentTextFlag(alignment), Theme, t);
}
