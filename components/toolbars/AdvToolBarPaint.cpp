// How a toolbar paints itself: background by state and context, picture,
// bevel, floating caption with its buttons, group caption, drag grip, right
// handle or caption option indicator, rounded corners and border.
#include "AdvToolBar.h"

#include "AdvDockPanel.h"
#include "AdvToolBarCompact.h"
#include "AdvToolBarDraw.h"
#include "AdvToolBarPopup.h"
#include "LookCache.h"

#include <algorithm>
#include <cstring>

namespace {

// A toolbar's looks kept by its paint cache: plain, hot and one more.
constexpr size_t kToolBarLooks = 3;

// A pair with one clNone end is a plain fill; both set, a banded gradient.
void FillPair(TCanvas* canvas, const TRect& r, TColor color, TColor colorTo, int32_t steps, bool horzBands) {
    if (color == clNone && colorTo == clNone) return;
    if (color == clNone || colorTo == clNone) {
        TColor c = color == clNone ? colorTo : color;
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(c);
        canvas->GetPen()->SetColor(c);
        canvas->Rectangle(r);
        return;
    }
    DrawGradient(canvas, color, colorTo, steps, r, horzBands);
}

void HollowRect(TCanvas* canvas, const TRect& r, TColor color) {
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetPen()->SetColor(color);
    canvas->Rectangle(r);
    canvas->GetBrush()->SetStyle(bsSolid);
}

void HLine(TCanvas* canvas, int x1, int x2, int y, TColor color) {
    canvas->GetPen()->SetColor(color);
    canvas->MoveTo(x1, y);
    canvas->LineTo(x2, y);
}

// What shows behind the toolbar at its client point (X, Y): the dock
// panel's background image where the toolbar docks in one (the panel keeps
// it for this), the page beside it on a ribbon page (as the page draws it),
// else Fallback. Nothing is read back from the screen: a paint into a bitmap
// comes out the same whatever the screen shows.
TColor BehindToolBar(const TControl* bar, int X, int Y, TColor Fallback) {
    TWinControl* parent = bar->GetParent();
    if (auto* page = dynamic_cast<IAdvToolBarPage*>(parent)) {
        // What the page draws in the same row just beside the toolbar.
        int px = X < bar->GetWidth() / 2 ? bar->GetLeft() - 1 : bar->GetLeft() + bar->GetWidth();
        TColor c = page->PageColorAt(px, bar->GetTop() + Y);
        return c == clNone ? Fallback : c;
    }
    auto* panel = dynamic_cast<TAdvDockPanel*>(parent);
    TBitmap* image = panel ? panel->GetDockImage() : nullptr;
    int px = bar->GetLeft() + X, py = bar->GetTop() + Y;
    if (!image || image->GetEmpty() || px < 0 || py < 0 || px >= image->GetWidth() || py >= image->GetHeight())
        return Fallback;
    return image->GetCanvas()->GetPixels(px, py);
}

// The page a group paints for: its own, or in a compact window the page of
// the group the window stands for.
IAdvToolBarPage* GroupPage(const TControl* bar) {
    auto* toolBar = dynamic_cast<const TAdvCustomToolBar*>(bar);
    return toolBar ? toolBar->GetOwningPage() : nullptr;
}

TColor Blend(TColor hot, TColor normal, int step) {
    if (hot == clNone) return normal;
    if (normal == clNone) return hot;
    return BlendColor(hot, normal, step);
}

}  // namespace

// ---------------------------------------------------------------------------
// Rectangles

TRect TAdvCustomToolBar::GetCaptionRect() const {
    TRect c(0, 0, FWidth, FHeight);
    if (FToolBarState == tsFloating) {
        c.Bottom = c.Top + FCaptionHeight;
        return c;
    }
    if (!FShowCaption) return TRect(0, 0, 0, 0);
    bool horizontal = FPosition == daTop || FPosition == daBottom;
    bool top = FCaptionPosition == AdvToolBar::cpTop;
    if (horizontal) {
        if (top)
            c.Bottom = c.Top + FCaptionHeight;
        else
            c.Top = c.Bottom - FCaptionHeight;
    } else {
        if (top)
            c.Right = c.Left + FCaptionHeight;
        else
            c.Left = c.Right - FCaptionHeight;
    }
    return c;
}

TRect TAdvCustomToolBar::GetControlsRect() const {
    TRect r(0, 0, FWidth, FHeight);
    TRect c = GetCaptionRect();
    if (c.Right <= c.Left || c.Bottom <= c.Top) return r;
    bool horizontal = FPosition == daTop || FPosition == daBottom;
    if (FToolBarState == tsFloating || (horizontal && FCaptionPosition == AdvToolBar::cpTop))
        r.Top = c.Bottom;
    else if (horizontal)
        r.Bottom = c.Top;
    else if (FCaptionPosition == AdvToolBar::cpTop)
        r.Left = c.Right;
    else
        r.Right = c.Left;
    return r;
}

TRect TAdvCustomToolBar::GetCloseButtonRect() const {
    if (FToolBarState != tsFloating || !FShowClose) return TRect(0, 0, 0, 0);
    TRect c = GetCaptionRect();
    return TRect(c.Right - FCaptionHeight - 1, c.Top + 1, c.Right - 1, c.Bottom - 1);
}

TRect TAdvCustomToolBar::GetOptionButtonRect() const {
    if (FToolBarState != tsFloating || !FShowOptionIndicator) return TRect(0, 0, 0, 0);
    TRect c = GetCaptionRect();
    if (FShowClose) {
        TRect cl = GetCloseButtonRect();
        return TRect(cl.Left - 2 - FCaptionHeight, cl.Top, cl.Left - 2, cl.Bottom);
    }
    return TRect(c.Right - 1 - FCaptionHeight, c.Top + 1, c.Right - 1, c.Bottom - 1);
}

TRect TAdvCustomToolBar::GetCaptionOptionIndicatorRect() const {
    bool horizontal = FPosition == daTop || FPosition == daBottom;
    if (!horizontal || FToolBarState == tsFloating || !FShowOptionIndicator || !FShowCaption || FShowRightHandle)
        return TRect(-1, -1, -1, -1);
    TRect c = GetCaptionRect();
    TRect r(c.Right - FCaptionHeight + 1, c.Top + 2, c.Right - 1, c.Bottom - 1);
    if (RibbonPaintContextOf(this).Scenic) r.Right -= 2;
    return r;
}

bool TAdvCustomToolBar::RightHandleShown() const {
    return FShowPopupIndicator && FShowRightHandle && FToolBarState != tsFloating && !FFullSize;
}

TDragGripStyle TAdvCustomToolBar::EffectiveGripStyle() const {
    if (IsGroupHosted() || FToolBarState == tsFloating) return dsNone;
    return FCurrentToolBarStyler->GetDragGripStyle();
}

// ---------------------------------------------------------------------------
// Paint

// What Paint works out once for its steps: where the toolbar stands and the
// rectangle its background covers.
struct TAdvCustomToolBar::TPaintContext {
    TCustomAdvToolBarStyler* Styler;
    IAdvToolBarPage* Page;
    bool InCompact;
    TGroupAppearance* TabGroup;
    TToolBarAppearance* Tones;
    bool OnPage;
    bool Horizontal;
    bool Fading;
    bool HotLook;
    TRect B;
};

// The background's colours after the state, the tab group, the hover fade
// and the pager's colour tones had their say.
struct TAdvCustomToolBar::TBackgroundLook {
    TColor Color, ColorTo, Mirror, MirrorTo, Border;
    int32_t Steps;
    bool HorzBands;
    bool Rounded;
};

void TAdvCustomToolBar::Paint() {
    if (FUpdateCount > 0) return;
    // The first paint of a docked toolbar shows what fits of the hidden controls.
    if (FFirstRun && FToolBarState == tsDocked && !IsGroupHosted()) RevealFittingControls();
    TCustomControl::Paint();
    TCanvas* canvas = GetCanvas();
    const TPaintContext ctx = PaintContext();
    const TBackgroundLook look = BackgroundLook(ctx);
    const TCaptionLook caption = GroupCaptionLook(ctx.TabGroup, ctx.Tones, ctx.Fading, ctx.HotLook);
    const TCornerPixels corners = RoundedCornerPixels(ctx, look);
    // Everything up to the border as one picture from the cache, when its
    // look can be told by value.
    std::vector<uint32_t> key;
    if (LookCacheEnabled() && PaintCacheKey(ctx, look, caption, corners, key)) {
        if (!FPaintCache) FPaintCache = std::make_shared<TLookCache>(kToolBarLooks);
        if (FPaintCache->Draw(canvas, std::move(key), TRect(0, 0, FWidth, FHeight),
                              [&](TCanvas* c) { PaintUpToBorder(c, ctx, look, corners); })) {
            // The canvas is left with the caption's font, as the painter leaves it.
            if (FShowCaption && !(FCaption.empty() && FWideCaption.empty())) {
                canvas->GetFont()->Assign(ctx.Styler->GetCaptionFont());
                canvas->GetFont()->SetColor(caption.Text);
            }
            PaintMDIButtons(canvas);
            FFirstRun = false;
            return;
        }
    }
    PaintUpToBorder(canvas, ctx, look, corners);
    PaintMDIButtons(canvas);
    FFirstRun = false;
}

void TAdvCustomToolBar::PaintUpToBorder(TCanvas* canvas, const TPaintContext& ctx, const TBackgroundLook& look,
                                        const TCornerPixels& corners) {
    if (FToolBarState == tsFloating) PaintFloatingCaption(canvas);
    if (FToolBarState != tsFloating && FShowCaption)
        PaintGroupCaption(canvas, ctx.TabGroup, ctx.Tones, ctx.Fading, ctx.HotLook);
    if (!ctx.Styler->GetTransparent()) PaintBackgroundFill(canvas, ctx, look);
    const TRect& B = ctx.B;
    DrawBackGroundPicture(canvas, ctx.Styler->GetBackGround(), ctx.Styler->GetBackGroundDisplay(), FWidth, FHeight,
                          TRect(0, 0, FWidth - 1, FHeight - 1), TRect(B.Left + 2, B.Top + 2, B.Right - 2, B.Bottom - 2));
    PaintBevel(canvas);
    DrawDragGrip();
    // The option indicator draws on the given canvas (the cache's picture).
    if (RightHandleShown())
        DrawRightHandle();
    else
        DrawCaptionOptionIndicator(canvas);
    PaintRoundedCorners(canvas, corners);
    PaintBorder(canvas, ctx, look);
}

int TAdvCustomToolBar::PaintCacheLooks() const { return FPaintCache ? FPaintCache->Count() : 0; }

// The cache keeps only a docked (or compact) look that covers the whole
// toolbar: no grip, right handle, hot or pressed option indicator, background
// picture or hover fade in it.
bool TAdvCustomToolBar::PaintCacheKey(const TPaintContext& ctx, const TBackgroundLook& look,
                                      const TCaptionLook& caption, const TCornerPixels& corners,
                                      std::vector<uint32_t>& key) const {
    TCustomAdvToolBarStyler* styler = ctx.Styler;
    if (FToolBarState == tsFloating || ctx.Fading || styler->GetTransparent() || EffectiveGripStyle() != dsNone ||
        RightHandleShown())
        return false;
    // The caption option indicator at rest draws only its picture.
    const bool indicator = GetCaptionOptionIndicatorRect().Left >= 0;
    if (indicator && (FCapOptIndicatorDown || FCapOptIndicatorHot || FOptionTimer)) return false;
    TBitmap* picture = styler->GetBackGround();
    if (picture && !picture->GetEmpty()) return false;
    // Covered: the caption band and the fill below it each have a colour.
    if (FShowCaption && caption.Color == clNone && caption.ColorTo == clNone) return false;
    if (look.Color == clNone) return false;
    const bool vista = look.ColorTo != clNone && ctx.Page && !ctx.TabGroup;
    if (vista && look.Mirror == clNone && look.MirrorTo != clNone) return false;
    key.clear();
    auto put = [&key](auto... v) { (key.push_back(static_cast<uint32_t>(v)), ...); };
    // A colour both as given and as drawn now (a system colour follows the system).
    auto colour = [&](TColor c) { put(c, c == clNone ? clNone : ColorToRGB(c)); };
    put(FWidth, FHeight, FTop, FPosition, FCaptionPosition, FCaptionAlignment, FCaptionHeight, FShowCaption,
        FToolBarState, FFullSize, ctx.Page != nullptr, ctx.TabGroup != nullptr, ctx.Tones != nullptr, ctx.InCompact,
        ctx.Horizontal, IsCompact(), RibbonPaintContextOf(this).Scenic, ctx.Page && ctx.Page->PageOnGlass(),
        RibbonCornerRadius(RibbonPaintContextOf(this).Scenic), BevelSet(), styler->GetBevel(), look.Steps, look.HorzBands, look.Rounded);
    for (TColor c : {look.Color, look.ColorTo, look.Mirror, look.MirrorTo, look.Border, caption.Color,
                     caption.ColorTo, caption.Border, caption.Text, styler->GetTabAppearance()->GetBorderColor(),
                     ctx.TabGroup ? ctx.TabGroup->GetBorderColor() : clNone})
        colour(c);
    put(corners.size());
    for (const auto& [p, c] : corners) {
        put(p.X, p.Y);
        colour(c);
    }
    // The indicator's picture by what it is and how often it changed (a
    // load or assign takes a new count), and its size now.
    TGDIPPicture* pic = indicator ? CaptionOptionPicture() : nullptr;
    put(pic != nullptr);
    if (pic) {
        const auto address = reinterpret_cast<uintptr_t>(pic);
        const uint64_t changes = pic->GetChangeCount();
        put(address, uint64_t(address) >> 32, changes, changes >> 32, pic->GetWidth(), pic->GetHeight());
    }
    const String text = FCaption.empty() ? FWideCaption : FCaption;
    put(text.size());
    for (wchar_t ch : text) put(ch);
    // The caption font, each field of its description (the face name too).
    const LOGFONTW lf = styler->GetCaptionFont()->GetLogFont();
    const auto* words = reinterpret_cast<const uint8_t*>(&lf);
    for (size_t i = 0; i < sizeof lf; i += 4) {
        uint32_t w = 0;
        std::memcpy(&w, words + i, std::min<size_t>(4, sizeof lf - i));
        key.push_back(w);
    }
    return true;
}

TAdvCustomToolBar::TPaintContext TAdvCustomToolBar::PaintContext() const {
    TPaintContext ctx;
    ctx.Styler = FCurrentToolBarStyler;
    ctx.Page = GroupPage(this);
    ctx.InCompact = dynamic_cast<TCompactWindow*>(FParent) != nullptr;
    ctx.TabGroup = ctx.Page ? ctx.Page->PageTabGroupAppearance() : nullptr;
    ctx.Tones = ctx.Page ? ctx.Page->PageTonesToolBarAppearance() : nullptr;
    ctx.OnPage = ctx.Page != nullptr || ctx.InCompact;
    ctx.Horizontal = FPosition == daTop || FPosition == daBottom;
    // An active group on a page shows its hot look outright; elsewhere (a
    // compact window too) the fade goes on.
    ctx.Fading = FTimer != nullptr && (!FActive || !dynamic_cast<IAdvToolBarPage*>(FParent));
    ctx.HotLook = FHot || (ctx.OnPage && FActive && GetEnabled());
    ctx.B = GetControlsRect();
    ctx.B.Right += 1;
    ctx.B.Bottom += 1;
    return ctx;
}

TAdvCustomToolBar::TBackgroundLook TAdvCustomToolBar::BackgroundLook(const TPaintContext& ctx) const {
    TCustomAdvToolBarStyler* styler = ctx.Styler;
    TVistaGradientBackground* back = styler->GetColor();
    TVistaGradientBackground* backHot = styler->GetColorHot();
    TBackgroundLook look;
    TColor hot = backHot->GetColor(), hotTo = backHot->GetColorTo();
    look.Color = back->GetColor();
    look.ColorTo = back->GetColorTo();
    // On a ribbon page the mirror's upper colours are the face.
    if (ctx.OnPage) {
        look.Color = back->GetMirror()->GetColor();
        look.ColorTo = back->GetMirror()->GetColorTo();
        hot = backHot->GetMirror()->GetColor();
        hotTo = backHot->GetMirror()->GetColorTo();
    }
    look.Mirror = back->GetMirror()->GetColorMirror();
    look.MirrorTo = back->GetMirror()->GetColorMirrorTo();
    TColor hotMirror = backHot->GetMirror()->GetColorMirror(), hotMirrorTo = backHot->GetMirror()->GetColorMirrorTo();
    look.Steps = back->GetSteps();
    int32_t hotSteps = backHot->GetSteps();
    look.Border = styler->GetBorderColor();
    TColor hotBorder = styler->GetBorderColorHot();
    look.HorzBands = back->GetDirection() == gdHorizontal;
    if (!ctx.Horizontal && !FParentStyler) look.HorzBands = !look.HorzBands;
    look.Rounded = styler->GetRoundEdges();
    // A full-size toolbar takes the dock's colours; a group in a tab group
    // the tab group's toolbar look, full size or not.
    if (FFullSize) {
        look.Steps = 256;
        look.Color = styler->GetDockColor()->GetColor();
        look.ColorTo = FToolBarState == tsFloating ? look.Color : styler->GetDockColor()->GetColorTo();
        // The dock's direction, turned on a vertical toolbar as the styler's own.
        look.HorzBands = styler->GetDockColor()->GetDirection() == gdHorizontal;
        if (!ctx.Horizontal && !FParentStyler) look.HorzBands = !look.HorzBands;
        if (FToolBarState != tsFloating) look.Border = clNone;
        look.Rounded = false;
        look.Mirror = look.MirrorTo = clNone;
    }
    if (FToolBarState != tsFloating && ctx.TabGroup) {
        TToolBarAppearance* ta = ctx.TabGroup->GetToolBarAppearance();
        look.Steps = ta->GetColor()->GetSteps();
        look.Color = ta->GetColor()->GetColor();
        look.ColorTo = ta->GetColor()->GetColorTo();
        look.Border = ta->GetBorderColor();
        hotSteps = ta->GetColorHot()->GetSteps();
        hot = ta->GetColorHot()->GetColor();
        hotTo = ta->GetColorHot()->GetColorTo();
        hotBorder = ta->GetBorderColorHot();
    }
    // Hover: part of the way to the hot colours while fading, all of it when hot.
    if (ctx.Fading && hot != clNone) {
        look.Color = Blend(hot, look.Color, FStepHover);
        look.ColorTo = Blend(hotTo, look.ColorTo, FStepHover);
        look.Mirror = Blend(hotMirror, look.Mirror, FStepHover);
        look.MirrorTo = Blend(hotMirrorTo, look.MirrorTo, FStepHover);
        if (look.Border != clNone || hotBorder != clNone) look.Border = Blend(hotBorder, look.Border, FStepHover);
        look.Steps = hotSteps;
    } else if (ctx.HotLook) {
        if (hot != clNone) look.Color = hot;
        if (hotTo != clNone) look.ColorTo = hotTo;
        if (hotMirror != clNone) look.Mirror = hotMirror;
        if (hotMirrorTo != clNone) look.MirrorTo = hotMirrorTo;
        if (look.Border != clNone || hotBorder != clNone) look.Border = hotBorder;
        look.Steps = hotSteps;
    }
    // The pager's colour tones win over all of it.
    if (ctx.Tones && FToolBarState != tsFloating) {
        look.Color = ctx.Tones->GetColor()->GetColor();
        look.ColorTo = ctx.Tones->GetColor()->GetColorTo();
        look.Border = ctx.Tones->GetBorderColor();
        look.Mirror = look.MirrorTo = clNone;
    }
    return look;
}

void TAdvCustomToolBar::PaintBackgroundFill(TCanvas* canvas, const TPaintContext& ctx, const TBackgroundLook& look) {
    const TRect& B = ctx.B;
    if (look.ColorTo == clNone) {
        FillPair(canvas, B, look.Color, clNone, look.Steps, look.HorzBands);
    } else if (FToolBarState != tsFloating || FFloatingRows <= 1) {
        if (ctx.Page && !ctx.TabGroup) {
            // The upper part ends 22 pixels down the page, level across
            // groups whatever their own top.
            int split = FCaptionPosition == AdvToolBar::cpBottom ? std::max(0, 22 - FTop) : 0;
            AdvToolBar::DrawVistaGradient(canvas, B, split, look.Color, look.ColorTo, look.Mirror, look.MirrorTo,
                                          clNone, RibbonCornerRadius(RibbonPaintContextOf(this).Scenic));
        } else {
            FillPair(canvas, B, look.Color, look.ColorTo, look.Steps, look.HorzBands);
        }
    } else {
        // Floating in several rows: each row its own gradient.
        for (int y = B.Top; y < B.Bottom; y += FSizeAtDock)
            FillPair(canvas, TRect(B.Left, y, B.Right, std::min<int>(B.Bottom, y + FSizeAtDock)), look.Color,
                     look.ColorTo, look.Steps, look.HorzBands);
    }
}

void TAdvCustomToolBar::PaintBevel(TCanvas* canvas) {
    TCustomAdvToolBarStyler* styler = FCurrentToolBarStyler;
    if (!styler->GetUseBevel() || FToolBarState == tsFloating || styler->GetBevel() == bvNone) return;
    bool lowered = styler->GetBevel() == bvLowered;
    canvas->GetPen()->SetColor(lowered ? clBtnShadow : clWhite);
    int o = lowered ? 1 : 0;
    canvas->MoveTo(o, FHeight);
    canvas->LineTo(o, o);
    canvas->LineTo(FWidth, o);
    canvas->GetPen()->SetColor(lowered ? clWhite : clBtnShadow);
    canvas->MoveTo(FWidth - 1, o);
    canvas->LineTo(FWidth - 1, FHeight - 1);
    canvas->LineTo(o, FHeight - 1);
}

bool TAdvCustomToolBar::BevelSet() const { return FCurrentToolBarStyler->GetBevel() != bvNone; }

TRect TAdvCustomToolBar::FrameRect(const TPaintContext& ctx, const TBackgroundLook& look) const {
    TRect R = ctx.B;
    if (!look.Rounded || BevelSet() || FToolBarState == tsFloating || !FShowCaption) return R;
    // The rounded frame goes round the caption band too.
    if (ctx.Horizontal && FCaptionPosition == AdvToolBar::cpBottom)
        R.Bottom = FHeight + 1;
    else if (ctx.Horizontal)
        R.Top = 0;
    else if (FCaptionPosition == AdvToolBar::cpBottom)
        R.Right = FWidth + 1;
    else
        R.Left = 0;
    return R;
}

// Rounded corners: the three outer pixels of each corner take the colour
// behind the toolbar. Worked out apart from the drawing: the colours come
// from outside the toolbar's own state, and the paint cache keys on them.
TAdvCustomToolBar::TCornerPixels TAdvCustomToolBar::RoundedCornerPixels(const TPaintContext& ctx,
                                                                        const TBackgroundLook& look) const {
    TCornerPixels pixels;
    if (!look.Rounded || BevelSet()) return pixels;
    const TRect R = FrameRect(ctx, look);
    // In a compact window the corners take the group's own colour.
    TColor behind = ctx.InCompact ? look.Color : FParent ? FParent->GetColor() : clBtnFace;
    auto corner = [&](int x, int y, int dx, int dy) {
        for (TPoint q : {TPoint(x, y), TPoint(x + dx, y), TPoint(x, y + dy)})
            pixels.push_back({q, BehindToolBar(this, q.X, q.Y, behind)});
    };
    // The start edge is the left one of a horizontal toolbar, the top one of
    // a vertical toolbar; the end edge faces it.
    bool skipStart = ctx.Page && !ctx.InCompact && ctx.Horizontal && RibbonPaintContextOf(this).Scenic && ctx.Page->PageOnGlass();
    if (!skipStart) {
        corner(R.Left, R.Top, 1, 1);
        if (ctx.Horizontal)
            corner(R.Left, R.Bottom - 2, 1, -1);
        else
            corner(R.Right - 2, R.Top, -1, 1);
    }
    // The right handle paints the corners at its end itself.
    if (!RightHandleShown()) {
        if (ctx.Horizontal)
            corner(R.Right - 2, R.Top, -1, 1);
        else
            corner(R.Left, R.Bottom - 2, 1, -1);
        corner(R.Right - 2, R.Bottom - 2, -1, -1);
    }
    return pixels;
}

void TAdvCustomToolBar::PaintRoundedCorners(TCanvas* canvas, const TCornerPixels& pixels) {
    for (const auto& [p, color] : pixels) canvas->SetPixels(p.X, p.Y, color);
}

void TAdvCustomToolBar::PaintBorder(TCanvas* canvas, const TPaintContext& ctx, const TBackgroundLook& look) {
    if (FToolBarState == tsFloating || look.Border == clNone) return;
    const TRect B = FrameRect(ctx, look);
    if (RibbonPaintContextOf(this).Scenic || ctx.Tones) {
        // A ribbon group draws only its right-hand edge.
        if (ctx.Page) PaintGroupEdge(canvas, ctx, look, B);
    } else if (!look.Rounded || BevelSet()) {
        HollowRect(canvas, B, look.Border);
    } else {
        canvas->GetBrush()->SetStyle(bsClear);
        canvas->GetPen()->SetColor(look.Border);
        canvas->RoundRect(B.Left, B.Top, B.Right - 1, B.Bottom - 1, 6, 6);
        canvas->GetBrush()->SetStyle(bsSolid);
    }
}

void TAdvCustomToolBar::PaintGroupEdge(TCanvas* canvas, const TPaintContext& ctx, const TBackgroundLook& look,
                                       const TRect& B) {
    if (ctx.Tones && !IsCompact()) {
        canvas->GetPen()->SetColor(look.Border);
        canvas->MoveTo(B.Right - 2, B.Top);
        canvas->LineTo(B.Right - 2, B.Bottom);
    } else if (ctx.Page->PageOnGlass()) {
        TColor bg = look.Color == clNone ? clWhite : look.Color;
        DrawAlphaGradient(canvas->GetHandle(), TRect(B.Right - 4, B.Top, B.Right, B.Bottom), bg,
                          BlendColor(bg, clWhite, 50), 255, 60);
        // The group's edge line: in a tab group stronger in its lower half,
        // towards the group's own border colour.
        TColor tabBorder = ctx.Styler->GetTabAppearance()->GetBorderColor();
        int x = B.Right - 3;
        if (ctx.TabGroup) {
            int mid = B.Top + (B.Bottom - B.Top) / 2;
            DrawAlphaGradient(canvas->GetHandle(), TRect(x, mid, x + 1, B.Bottom), tabBorder,
                              ctx.TabGroup->GetBorderColor(), 210, 140);
            DrawAlphaGradient(canvas->GetHandle(), TRect(x, B.Top, x + 1, mid), tabBorder, tabBorder, 140, 50);
        } else {
            DrawAlphaGradient(canvas->GetHandle(), TRect(x, B.Top, x + 1, B.Bottom), tabBorder, tabBorder, 255, 60);
        }
    } else {
        canvas->GetPen()->SetWidth(3);
        canvas->GetPen()->SetColor(static_cast<TColor>(RGB(236, 241, 250)));
        canvas->MoveTo(B.Right - 3, B.Top + 5);
        canvas->LineTo(B.Right - 3, B.Bottom - 5);
        canvas->GetPen()->SetWidth(1);
        canvas->GetPen()->SetColor(look.Border);
        canvas->MoveTo(B.Right - 3, B.Top + 6);
        canvas->LineTo(B.Right - 3, B.Bottom - 6);
    }
}

void TAdvCustomToolBar::PaintFloatingCaption(TCanvas* canvas) {
    TCaptionAppearance* ca = FCurrentToolBarStyler->GetCaptionAppearance();
    TRect C = GetCaptionRect();
    FillPair(canvas, C, ca->GetCaptionColor(), ca->GetCaptionColorTo(), 80, false);
    if (ca->GetCaptionBorderColor() != clNone) HollowRect(canvas, C, ca->GetCaptionBorderColor());
    String text = FCaption.empty() ? FWideCaption : FCaption;
    if (!text.empty()) {
        canvas->GetFont()->Assign(FParentStyler ? FCurrentToolBarStyler->GetCaptionFont() : FCaptionFont);
        canvas->GetFont()->SetColor(ca->GetCaptionTextColor());
        int right = C.Right;
        if (FShowOptionIndicator)
            right = GetOptionButtonRect().Left;
        else if (FShowClose)
            right = GetCloseButtonRect().Left;
        HDC dc = canvas->GetHandle();
        SetBkMode(dc, TRANSPARENT);
        RECT tr{C.Left + 3, C.Top, right, C.Bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    DrawOptionButton();
    DrawCloseButton();
}

// The group caption's colours after the tab group, the pager's tones and
// the hover had their say.
TAdvCustomToolBar::TCaptionLook TAdvCustomToolBar::GroupCaptionLook(TGroupAppearance* tabGroup,
                                                                    TToolBarAppearance* tones, bool fading,
                                                                    bool hotLook) const {
    TCaptionAppearance* ca = tabGroup ? tabGroup->GetCaptionAppearance() : FCurrentToolBarStyler->GetCaptionAppearance();
    TColor color = ca->GetCaptionColor(), colorTo = ca->GetCaptionColorTo(), border = ca->GetCaptionBorderColor();
    TColor text = ca->GetCaptionTextColor();
    TColor hot = ca->GetCaptionColorHot(), hotTo = ca->GetCaptionColorHotTo(), hotBorder = ca->GetCaptionBorderColorHot();
    TColor hotText = ca->GetCaptionTextColorHot();
    if (tones) {
        IAdvToolBarPage* page = GroupPage(this);
        color = colorTo = hot = hotTo = tones->GetColor()->GetColor();
        border = hotBorder = clNone;
        text = hotText = page ? page->PageTonesCaptionTextColor() : text;
    }
    if (fading && hot != clNone) {
        color = Blend(hot, color, FStepHover);
        colorTo = Blend(hotTo, colorTo, FStepHover);
        if (border != clNone || hotBorder != clNone) border = Blend(hotBorder, border, FStepHover);
        if (text != clNone || hotText != clNone) text = Blend(hotText, text, FStepHover);
    } else if (hotLook) {
        // Hot or active, the caption lights up in the styler's own hot
        // colours, in a tab group and with tones too.
        TCaptionAppearance* own = FCurrentToolBarStyler->GetCaptionAppearance();
        if (own->GetCaptionColorHot() != clNone) color = own->GetCaptionColorHot();
        if (own->GetCaptionColorHotTo() != clNone) colorTo = own->GetCaptionColorHotTo();
        if (own->GetCaptionBorderColorHot() != clNone) border = own->GetCaptionBorderColorHot();
        if (own->GetCaptionTextColorHot() != clNone) text = own->GetCaptionTextColorHot();
    }
    return TCaptionLook{color, colorTo, border, text};
}

void TAdvCustomToolBar::PaintGroupCaption(TCanvas* canvas, TGroupAppearance* tabGroup, TToolBarAppearance* tones,
                                          bool fading, bool hotLook) {
    const TCaptionLook look = GroupCaptionLook(tabGroup, tones, fading, hotLook);
    const TColor color = look.Color, colorTo = look.ColorTo, border = look.Border, text = look.Text;
    TRect C = GetCaptionRect();
    FillPair(canvas, C, color, colorTo, 80, false);
    if (border != clNone) HollowRect(canvas, C, border);
    String caption = FCaption.empty() ? FWideCaption : FCaption;
    if (caption.empty()) return;
    bool horizontal = FPosition == daTop || FPosition == daBottom;
    TRect T = C;
    int startIn = EffectiveGripStyle() == dsNone ? 3 : FDragGripWidth + 3;
    if (horizontal)
        T.Left += startIn;
    else
        T.Top += startIn;
    if (RightHandleShown()) {
        if (horizontal)
            T.Right -= FPopupIndicatorWidth + 2;
        else
            T.Bottom -= FPopupIndicatorWidth + 2;
    }
    canvas->GetFont()->Assign(FCurrentToolBarStyler->GetCaptionFont());
    canvas->GetFont()->SetColor(text);
    HDC dc = canvas->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    if (horizontal) {
        TRect ind = GetCaptionOptionIndicatorRect();
        if (ind.Left >= 0) T.Right = ind.Left;
        UINT align = FCaptionAlignment == taCenter ? DT_CENTER : FCaptionAlignment == taRightJustify ? DT_RIGHT : DT_LEFT;
        RECT tr{T.Left, T.Top, T.Right, T.Bottom};
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &tr,
                  DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | align);
        return;
    }
    int W = canvas->TextWidth(caption);
    TPoint P;
    if (FPosition == daLeft) {
        P = FCaptionAlignment == taLeftJustify    ? TPoint(T.Left, T.Bottom - 2)
            : FCaptionAlignment == taRightJustify ? TPoint(T.Left, T.Top + W + 2)
                                                  : TPoint(T.Left, T.Bottom - (T.Bottom - T.Top - W) / 2);
    } else {
        P = FCaptionAlignment == taLeftJustify    ? TPoint(T.Right, T.Top)
            : FCaptionAlignment == taRightJustify ? TPoint(T.Right, T.Bottom - W - 5)
                                                  : TPoint(T.Right, T.Top + (T.Bottom - T.Top - W) / 2);
    }
    canvas->GetFont()->SetOrientation(FPosition == daLeft ? -2700 : -900);
    canvas->GetBrush()->SetStyle(bsClear);
    DrawVerticalText(canvas, caption, P);
    canvas->GetFont()->SetOrientation(0);
    canvas->GetBrush()->SetStyle(bsSolid);
}

// ---------------------------------------------------------------------------
// Grip, right handle, option indicator and floating caption buttons

void TAdvCustomToolBar::DrawDragGrip() {
    TDragGripStyle style = EffectiveGripStyle();
    if (style == dsNone) return;
    TCanvas* canvas = GetCanvas();
    bool horizontal = FPosition == daTop || FPosition == daBottom;
    TRect G = horizontal ? TRect(1, 1, FDragGripWidth, FHeight) : TRect(1, 1, FWidth, FDragGripWidth);
    TBitmap* image = FCurrentToolBarStyler->GetDragGripImage();
    if (image && !image->GetEmpty()) {
        canvas->StretchDraw(G, image);
        return;
    }
    int L = horizontal ? FHeight : FWidth;
    // Across and along positions relative to G.
    auto at = [&](int across, int along) {
        return horizontal ? TPoint(G.Left + across, G.Top + along) : TPoint(G.Left + along, G.Top + across);
    };
    switch (style) {
    case dsDots: {
        int m = L - 8;
        if (m < 0) m = L - 5;
        if (m < 4) break;
        for (int i = 0; i < m / 4; ++i) {
            TPoint p = at(3, 4 + 4 * i);
            canvas->GetBrush()->SetColor(clWhite);
            canvas->FillRect(TRect(p.X + 1, p.Y + 1, p.X + 3, p.Y + 3));
            canvas->GetBrush()->SetColor(clBtnShadow);
            canvas->FillRect(TRect(p.X, p.Y, p.X + 2, p.Y + 2));
        }
        break;
    }
    case dsSingleLine:
    case dsDoubleLine: {
        int endGap = horizontal ? 4 : 5;
        int lengthG = horizontal ? G.Height() : G.Width();
        for (int across : style == dsSingleLine ? std::vector<int>{4} : std::vector<int>{2, 5}) {
            TPoint a = at(across, 3), b = at(across, lengthG - endGap);
            Draw3DLine(canvas, a, b, true, horizontal);
        }
        break;
    }
    case dsFlatDots:
        canvas->GetPen()->SetColor(static_cast<TColor>(RGB(165, 165, 165)));
        for (int i = 0; i < (L - 8) / 2; ++i) {
            TPoint a = at(2, 4 + 2 * i), b = at(5, 4 + 2 * i);
            canvas->MoveTo(a.X, a.Y);
            canvas->LineTo(b.X, b.Y);
        }
        break;
    default:
        break;
    }
}

void TAdvCustomToolBar::DrawRightHandle() {
    TCanvas* canvas = GetCanvas();
    if (!RightHandleShown()) {
        DrawCaptionOptionIndicator(canvas);
        return;
    }
    TCustomAdvToolBarStyler* s = FCurrentToolBarStyler;
    bool horizontal = FPosition == daTop || FPosition == daBottom;
    bool round = s->GetRoundEdges();
    TRect H = horizontal ? TRect(FWidth - FPopupIndicatorWidth, 0, FWidth + 1, FHeight + 1)
                         : TRect(0, FHeight - FPopupIndicatorWidth, FWidth, FHeight);
    if (!round)
        H = horizontal ? TRect(H.Left - 1, H.Top + 1, H.Right - 2, H.Bottom - 2)
                       : TRect(H.Left + 1, H.Top, H.Right - 1, H.Bottom - 1);
    TColor c, cTo, border;
    // The handle stays pressed while the drop-down it opened shows.
    bool optionShown = FOptionWindow && FOptionWindow->GetVisible();
    if (FDownPopupIndicator || optionShown) {
        c = s->GetRightHandleColorDown();
        cTo = s->GetRightHandleColorDownTo();
        border = s->GetButtonAppearance()->GetBorderDownColor();
    } else if (FHotPopupIndicator) {
        c = s->GetRightHandleColorHot();
        cTo = s->GetRightHandleColorHotTo();
        border = s->GetButtonAppearance()->GetBorderHotColor();
    } else {
        c = s->GetRightHandleColor();
        cTo = s->GetRightHandleColorTo();
        border = s->GetButtonAppearance()->GetBorderColor();
    }
    TBitmap* image = s->GetRightHandleImage();
    if (image && !image->GetEmpty()) {
        canvas->StretchDraw(H, image);
        return;
    }
    TRect face = H;
    if (horizontal)
        face.Left += 3;
    else
        face.Top += 3;
    if (c == clNone || cTo == clNone)
        FillPair(canvas, face, c, clNone, 16, false);
    else
        DrawGradient(canvas, c, cTo, 16, face, !horizontal);
    if (round)
        PaintRightHandleCorners(canvas, face, c, cTo == clNone ? c : cTo);
    else if (border != clNone)
        // The frame goes round the face, not the gap before it.
        HollowRect(canvas, horizontal ? TRect(face.Left, face.Top, H.Right - 1, H.Bottom - 1) : face, border);
    PaintRightHandleGlyphs(canvas, H);
}

// A rounded handle: the far end shows what lies behind the toolbar, the
// side towards the toolbar body a notch in the face colours C and To.
void TAdvCustomToolBar::PaintRightHandleCorners(TCanvas* canvas, const TRect& face, TColor c, TColor to) {
    const bool horizontal = FPosition == daTop || FPosition == daBottom;
    // The handle's far end shows the dock panel's background at its
    // three outer corner pixels.
    if (dynamic_cast<TAdvDockPanel*>(FParent)) {
        int x2 = FWidth - 1, y2 = FHeight - 1;
        TPoint outer[] = {horizontal ? TPoint(x2, 0) : TPoint(0, y2), horizontal ? TPoint(x2 - 1, 0) : TPoint(1, y2),
                          horizontal ? TPoint(x2, 1) : TPoint(0, y2 - 1), TPoint(x2, y2), TPoint(x2 - 1, y2),
                          TPoint(x2, y2 - 1)};
        for (TPoint q : outer) canvas->SetPixels(q.X, q.Y, BehindToolBar(this, q.X, q.Y, canvas->GetPixels(q.X, q.Y)));
    }
    if (horizontal) {
        // The notch on the side towards the toolbar body.
        canvas->SetPixels(face.Left, face.Top, c);
        canvas->SetPixels(face.Left + 1, face.Top, c);
        canvas->SetPixels(face.Left, face.Top + 1, c);
        canvas->SetPixels(face.Left, face.Bottom - 2, to);
        canvas->SetPixels(face.Left + 1, face.Bottom - 2, to);
        canvas->SetPixels(face.Left, face.Bottom - 3, to);
    } else {
        canvas->SetPixels(face.Left, face.Top, c);
        canvas->SetPixels(face.Left + 1, face.Top, c);
        canvas->SetPixels(face.Left, face.Top + 1, c);
        canvas->SetPixels(face.Right - 1, face.Top, to);
        canvas->SetPixels(face.Right - 2, face.Top, to);
        canvas->SetPixels(face.Right - 1, face.Top + 1, to);
    }
}

// The handle's glyphs in H: the chevron when controls are hidden, the arrow
// with the option indicator (drawn for a horizontal bar, turned on a
// vertical one).
void TAdvCustomToolBar::PaintRightHandleGlyphs(TCanvas* canvas, const TRect& H) {
    const bool horizontal = FPosition == daTop || FPosition == daBottom;
    const bool round = FCurrentToolBarStyler->GetRoundEdges();
    int X = H.Left, Y = H.Top, R = H.Right, Bt = H.Bottom;
    if (!horizontal) {
        // The horizontal shapes turned: placed at the handle's left and top.
        R = H.Left + (H.Bottom - H.Top);
        Bt = H.Top + (H.Right - H.Left);
    }
    auto px = [&](int x, int y, TColor col) {
        if (horizontal)
            canvas->SetPixels(x, y, col);
        else
            canvas->SetPixels(H.Left + (y - H.Top), H.Top + (x - H.Left), col);
    };
    auto row = [&](int x1, int x2, int y, TColor col) {
        for (int x = x1; x < x2; ++x) px(x, y, col);
    };
    bool chevron = GetGrowRoom() > 0;
    if (round) {
        if (chevron)
            for (int mx : {R - 10, R - 6}) {
                for (int y = Y + 5; y < Y + 8; ++y) px(mx, y, clBlack);
                row(mx + 1, mx + 3, Y + 6, clBlack);
                // Its white shadow, stub too, one right and two down.
                for (int y = Y + 7; y < Y + 9; ++y) px(mx + 1, y, clWhite);
                row(mx + 2, mx + 4, Y + 8, clWhite);
            }
        if (FShowOptionIndicator) {
            for (int pass = 1; pass >= 0; --pass) {
                TColor col = pass ? clWhite : clBlack;
                row(R - 9 + pass, R - 3 + pass, Bt - 11 + pass, col);
                row(R - 9 + pass, R - 3 + pass, Bt - 8 + pass, col);
                row(R - 8 + pass, R - 4 + pass, Bt - 7 + pass, col);
                px(R - 7 + pass, Bt - 6 + pass, col);
            }
        }
    } else {
        if (chevron) {
            canvas->GetPen()->SetColor(clBlack);
            for (int dx : {6, 8}) {
                for (int i = 0; i < 3; ++i) px(X + dx + i, Y + 3 + i, clBlack);
                for (int i = 0; i < 4; ++i) px(X + dx + 3 - i, Y + 6 + i, clBlack);
            }
        }
        if (FShowOptionIndicator) {
            row(R - 9, R - 3, Bt - 9, clBlack);
            row(R - 9, R - 3, Bt - 7, clBlack);
            row(R - 8, R - 4, Bt - 6, clBlack);
            px(R - 7, Bt - 5, clBlack);
        }
    }
}

void TAdvCustomToolBar::DrawCaptionOptionIndicator(TCanvas* canvas) {
    TRect r = GetCaptionOptionIndicatorRect();
    if (r.Left < 0) return;
    TGlowButtonAppearance* A = FCurrentToolBarStyler->GetGlowButtonAppearance();
    TColor c = clNone, cTo = clNone, m = clNone, mTo = clNone, border = clNone;
    TGDIPGradient g = ggVertical, gm = ggVertical;
    bool pushFade = FOptionTimer && FOptionGlowState == gsPush;
    bool hoverFade = FOptionTimer && FOptionGlowState == gsHover;
    auto hotColours = [&] {
        c = A->GetColorHot();
        cTo = A->GetColorHotTo();
        m = A->GetColorMirrorHot();
        mTo = A->GetColorMirrorHotTo();
        border = A->GetBorderColorHot();
        g = A->GetGradientHot();
        gm = A->GetGradientMirrorHot();
        if (hoverFade) {
            // Fading in from (or out to) the caption's own colours.
            TCaptionAppearance* ca = FCurrentToolBarStyler->GetCaptionAppearance();
            TColor from = ca->GetCaptionColor();
            TColor fromTo = ca->GetCaptionColorTo() != clNone ? ca->GetCaptionColorTo() : from;
            c = Blend(c, from, FOptionStepHover);
            cTo = Blend(cTo, fromTo, FOptionStepHover);
            m = Blend(m, from, FOptionStepHover);
            mTo = Blend(mTo, from, FOptionStepHover);
            border = Blend(border, A->GetBorderColor(), FOptionStepHover);
        }
    };
    if (FCapOptIndicatorDown || pushFade) {
        c = A->GetColorDown();
        cTo = A->GetColorDownTo();
        m = A->GetColorMirrorDown();
        mTo = A->GetColorMirrorDownTo();
        border = A->GetBorderColorDown();
        g = A->GetGradientDown();
        gm = A->GetGradientMirrorDown();
        if (pushFade) {
            // From the hot look towards the pressed one by the press step.
            c = Blend(c, A->GetColorHot(), FOptionStepPush);
            cTo = Blend(cTo, A->GetColorHotTo(), FOptionStepPush);
            m = Blend(m, A->GetColorMirrorHot(), FOptionStepPush);
            mTo = Blend(mTo, A->GetColorMirrorHotTo(), FOptionStepPush);
            border = Blend(border, A->GetBorderColorHot(), FOptionStepPush);
        }
    } else if (FCapOptIndicatorHot || hoverFade) {
        hotColours();
    }
    // With colour tones the pager's own glow look gives the pressed and hot
    // faces.
    IAdvToolBarPage* page = GroupPage(this);
    if (TGlowButtonAppearance* tones = page && page->PageColorTones() ? page->PageTonesGlowButtonAppearance() : nullptr) {
        if (FCapOptIndicatorDown) {
            c = cTo = m = mTo = tones->GetColorDown();
            border = tones->GetBorderColorDown();
        } else if (FCapOptIndicatorHot) {
            c = cTo = m = mTo = tones->GetColorHot();
            border = tones->GetBorderColorHot();
        }
    }
    if (c != clNone || cTo != clNone)
        DrawSimpleGlowButton(canvas, r, c, cTo, m, mTo, border, g, gm, String(), GetFont(), GetEnabled(), false,
                             FAntiAlias, true);
    if (TGDIPPicture* pic = CaptionOptionPicture())
        canvas->Draw(r.Left + std::max(0, (r.Width() - pic->GetWidth()) / 2),
                     r.Top + std::max(0, (r.Height() - pic->GetHeight()) / 2), pic);
}

// The picture the caption option indicator shows (null for none). A group
// on a pager's page takes the pager's pictures unless told not to.
TGDIPPicture* TAdvCustomToolBar::CaptionOptionPicture() const {
    TGDIPPicture* optPic = FIOptionPicture;
    TGDIPPicture* optDisPic = FIOptionDisabledPicture;
    if (IAdvToolBarPage* page = FParentOptionPicture ? GetOwningPage() : nullptr)
        if (TGDIPPicture* p = page->PageOptionPicture(false)) {
            optPic = p;
            optDisPic = page->PageOptionPicture(true);
        }
    // An enabled toolbar shows its option picture or none: the disabled
    // picture stands in only while the toolbar is disabled.
    TGDIPPicture* pic = GetEnabled() || !optDisPic || optDisPic->GetEmpty() ? optPic : optDisPic;
    return pic && !pic->GetEmpty() ? pic : nullptr;
}

void TAdvCustomToolBar::DrawCaptionButtonFace(const TRect& r, bool down, bool hot, TColor& crossColor) {
    TCanvas* canvas = GetCanvas();
    TCustomAdvMenuStyler* ms = FCurrentToolBarStyler->GetCurrentAdvMenuStyler();
    TColor brush;
    if (down) {
        canvas->GetPen()->SetColor(clBlack);
        brush = ms ? ms->GetRootItem()->GetColor() : clBtnFace;
        crossColor = clWhite;
    } else if (hot) {
        canvas->GetPen()->SetColor(clBlack);
        brush = ms ? ms->GetRootItem()->GetHoverColor() : clBtnFace;
        crossColor = clBlack;
    } else {
        brush = FCurrentToolBarStyler->GetCaptionAppearance()->GetCaptionColor();
        canvas->GetPen()->SetColor(brush);
        crossColor = clWhite;
    }
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(brush);
    canvas->Rectangle(r);
}

void TAdvCustomToolBar::DrawCloseButton() {
    TRect r = GetCloseButtonRect();
    if (r.Right <= r.Left) return;
    TColor cross;
    DrawCaptionButtonFace(r, FDownCloseBtn, FHotCloseBtn, cross);
    TCanvas* canvas = GetCanvas();
    canvas->GetPen()->SetColor(cross);
    int X = r.Left + 4, Y = r.Top + 4;
    canvas->MoveTo(X, Y + 7);
    canvas->LineTo(X + 8, Y);
    canvas->MoveTo(X + 1, Y + 7);
    canvas->LineTo(X + 7, Y);
    canvas->MoveTo(X, Y + 1);
    canvas->LineTo(X + 8, Y + 8);
    canvas->MoveTo(X + 1, Y + 1);
    canvas->LineTo(X + 7, Y + 8);
}

void TAdvCustomToolBar::DrawOptionButton() {
    TRect r = GetOptionButtonRect();
    if (r.Right <= r.Left) return;
    TColor cross;
    DrawCaptionButtonFace(r, FDownCustomizedBtn, FHotCustomizedBtn, cross);
    TCanvas* canvas = GetCanvas();
    int X = r.Left, B = r.Bottom;
    HLine(canvas, X + 5, X + 12, B - 10, cross);
    HLine(canvas, X + 6, X + 11, B - 9, cross);
    HLine(canvas, X + 7, X + 10, B - 8, cross);
    HLine(canvas, X + 8, X + 9, B - 7, cross);
}
