// Painting of the pager: the strip background, every tab with its state
// colours, fades, pulse, decorations, check box and content, the button
// frame and the insert button; the glow pulse and key tips.
#include "AdvOfficePager.h"

#include "AdvDWM.h"
#include "AdvSharedDraw.h"
#include "GlassFrame.h"
#include "apxpvs.h"

#include <algorithm>
#include <memory>

using namespace AdvOfficePager;

bool TAdvOfficePager::AnyButtonShows() {
    return FTabScroller->GetVisible() || FButtonSettings->GetPageListButton() ||
           (FButtonSettings->GetClosedListButton() && FClosedPageList->Count() > 0) ||
           (FButtonSettings->GetCloseButton() && !FCloseOnTab);
}

void TAdvOfficePager::PaintParentBackground() {
    TWinControl* parent = GetParent();
    if (!parent || !parent->HandleAllocated()) return;
    HDC dc = GetCanvas()->GetHandle();
    int saved = SaveDC(dc);
    POINT org;
    GetWindowOrgEx(dc, &org);
    SetWindowOrgEx(dc, org.x + GetLeft(), org.y + GetTop(), nullptr);
    // The parent's paint handlers may free it, or this pager alone.
    const HWND wnd = parent->GetHandle();
    TFreeGuard self(this), parentAlive(parent);
    SendMessageW(wnd, WM_ERASEBKGND, WPARAM(dc), 0);
    if (!self.Freed() && !parentAlive.Freed()) SendMessageW(wnd, WM_PAINT, WPARAM(dc), 0);
    RestoreDC(dc, saved);
}

bool PagerOnAeroSystem() {
    // Tests stand in for a machine that draws glass.
    if (DwmLibrary::CompositionStandIn() >= 0) return DwmLibrary::CompositionEnabled();
    return IsComCtl6OrLater() && HasGetLocaleInfoEx() && DwmCompositionFlag();
}

bool TAdvOfficePager::PaintBufferedOnGlass(TMessage& Message) {
    // A WM_PAINT that brings its own device context is a paint into that
    // context, not the window's update.
    if (Message.WParam || !UseAeroGlass() || !AdvDWM::DwmCompositionEnabled() || !FTransparent) return false;
    HWND wnd = GetHandle();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(wnd, &ps);
    TScopeExit end([&] { EndPaint(wnd, &ps); });
    HDC target = dc;
    HPAINTBUFFER buffer = nullptr;
    if (apxpvs::ThemeLibraryBound()) {
        BP_PAINTPARAMS params{};
        params.cbSize = sizeof(params);
        HDC bufferDC = nullptr;
        buffer = apxpvs::BeginBufferedPaint(dc, &ps.rcPaint, BPBF_TOPDOWNDIB, &params, &bufferDC);
        if (buffer && bufferDC) target = bufferDC;
    }
    // Glass shows through every pixel the erase leaves at alpha 0; the
    // buffer is made opaque before the tabs are painted over it.
    SendMessageW(wnd, WM_ERASEBKGND, WPARAM(target), LPARAM(target));
    if (buffer) apxpvs::BufferedPaintMakeOpaque(buffer, nullptr);
    SendMessageW(wnd, WM_PRINTCLIENT, WPARAM(target), PRF_CLIENT);
    if (buffer) apxpvs::EndBufferedPaint(buffer, TRUE);
    Message.Result = 0;
    return true;
}

void TAdvOfficePager::PaintFaceWithoutEvents(HDC DC) {
    // No erase or paint message: a pager with ParentBackground would have its
    // parent paint into the context, and the paint path draws the controls
    // on the pager after Paint; either runs handlers of other controls in the
    // middle of a page's paint, and one of them may free the page or the
    // pager. The parent's colour stands for what shows through.
    TWinControl* parent = GetParent();
    bool showsParent = (FTransparent || GetParentBackground()) && parent;
    HBRUSH brush = CreateSolidBrush(ColorToRGB(showsParent ? parent->GetColor() : GetColor()));
    RECT r{0, 0, GetClientWidth(), GetClientHeight()};
    FillRect(DC, &r, brush);
    DeleteObject(brush);
    TCanvas* c = GetCanvas();
    HDC previous = c->HandleAllocated() ? c->GetHandle() : nullptr;
    c->SetHandle(DC);
    FFaceOnly = true;
    TScopeExit reset([&] {
        FFaceOnly = false;
        c->SetHandle(previous);
    });
    Paint();
}

void TAdvOfficePager::Paint() {
    // The parent's paint behind a transparent pager runs the form's OnPaint,
    // and an OnDrawTab handler runs for each tab: either may free the pager.
    TFreeGuard guard(this);
    if (FTransparent && !FFaceOnly) {
        PaintParentBackground();
        if (guard.Freed()) return;
    }
    DrawAllTabs();
    if (guard.Freed()) return;
    DrawInsertButton();
    DrawButtonsFrame();
    if (ComponentState().Contains(csDesigning) && GetAdvPageCount() == 0 && !FFaceOnly) {
        TCanvas* c = GetCanvas();
        c->GetFont()->Assign(GetFont());
        c->GetBrush()->SetStyle(bsClear);
        int th = c->TextHeight(L"gh"), y = GetHeight() / 2;
        c->TextOut(10, y, L"Right-click and choose \"New Page\"");
        c->TextOut(10, y + th, L"to insert a new tabsheet");
        c->GetFont()->SetStyle(TFontStyles{fsItalic});
        c->TextOut(10, y + 3 * th, L"If no such right-click menu option appears");
        c->TextOut(10, y + 4 * th, L"please install designtime package!");
    }
}

void TAdvOfficePager::DrawAllTabs() {
    TCanvas* c = GetCanvas();
    if (!FTransparent) {
        AdvOfficePager::TGradientBackground* bg = GetPagerTabAppearance()->GetBackGround();
        TRect r = GetClientRect();
        if (bg->GetColor() != clNone && bg->GetColorTo() != clNone) {
            DrawGradient(c, bg->GetColor(), bg->GetColorTo(), bg->GetDirection() == gdHorizontal, r, bg->GetSteps());
        } else if (bg->GetColor() != clNone) {
            c->GetBrush()->SetStyle(bsSolid);
            c->GetBrush()->SetColor(bg->GetColor());
            c->GetPen()->SetColor(bg->GetColor());
            c->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        }
    }
    if (AnyButtonShows() && !FFaceOnly) {
        TRect b = GetButtonsRect();
        if (b.Width() > 0 && b.Height() > 0) {
            // Both at once: a bitmap with one side 0 holds no image.
            FButtonsBkg->SetSize(b.Width(), b.Height());
            BitBlt(FButtonsBkg->GetCanvas()->GetHandle(), 0, 0, b.Width(), b.Height(), c->GetHandle(), b.Left, b.Top,
                   SRCCOPY);
        }
    }
    TFreeGuard guard(this);  // an OnDrawTab handler may free the pager
    for (int i = 0; i < GetAdvPageCount(); ++i) {
        DrawTab(i);
        if (guard.Freed()) return;
    }
}

void TAdvOfficePager::DrawButtonsFrame() {
    if (!(FTabScroller->GetVisible() || (FButtonSettings->GetCloseButton() && !FCloseOnTab) ||
          FButtonSettings->GetPageListButton()))
        return;
    TRect a = GetButtonsRect();
    TColor border = GetPagerPageAppearance()->GetBorderColor();
    if (border == clNone) return;
    TCanvas* c = GetCanvas();
    if (UseAeroGlass()) {
        TGPGraphics g(c->GetHandle());
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        TGPPen pen(OpaqueArgbFromColor(border), 1.0f);
        int R = FItones ? 1 : 3;
        DrawRoundedRect(&g, &pen, a.Left, a.Top, a.Width() - 1, a.Height() - 1, R);
        return;
    }
    c->GetBrush()->SetStyle(bsClear);
    c->GetPen()->SetColor(border);
    if (FItones)
        c->Rectangle(a.Left, a.Top, a.Right, a.Bottom);
    else
        c->RoundRect(a.Left, a.Top, a.Right, a.Bottom, 5, 5);
    c->GetBrush()->SetStyle(bsSolid);
}

void TAdvOfficePager::DrawInsertButton() {
    TRect r = GetInsertButtonRect();
    if (r.Left < 0) return;
    TCanvas* c = GetCanvas();
    TGPGraphics g(c->GetHandle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    TAdvTabShape shape = FTabSettings->GetShape();
    bool ramp = FTabPosition == tpLeft ? (shape == tsLeftRamp || shape == tsLeftRightRamp)
                                       : (shape == tsRightRamp || shape == tsLeftRightRamp);
    std::unique_ptr<TGPGraphicsPath> path(CreateInsertButtonPath(
        r, ramp ? 3 : 0, std::max(FTabSettings->GetRounding(), 1), FRotateTabLeftRight, FTabPosition));
    ARGB fill, outline, outer, inner;
    if (FInsertButtonDown)
        fill = ArgbFromChannels(25, 10, 10, 10), outline = ArgbFromChannels(170, 50, 79, 83),
        outer = ArgbFromChannels(180, 52, 87, 120), inner = ArgbFromChannels(130, 255, 255, 255);
    else if (FInsertButtonHot)
        fill = ArgbFromChannels(70, 255, 255, 255), outline = ArgbFromChannels(130, 41, 69, 77),
        outer = ArgbFromChannels(240, 37, 70, 112), inner = ArgbFromChannels(230, 217, 226, 231);
    else
        fill = ArgbFromChannels(40, 255, 255, 255), outline = ArgbFromChannels(130, 41, 69, 77),
        outer = ArgbFromChannels(200, 52, 83, 121), inner = ArgbFromChannels(180, 255, 255, 255);
    {
        TGPSolidBrush b(fill);
        g.FillPath(&b, path.get());
        TGPPen p(outline, 1.5f);
        g.DrawPath(&p, path.get());
    }
    g.SetSmoothingMode(SmoothingModeNone);
    int w = r.Width(), h = r.Height();
    int s = std::min(w, h) - 6;
    if (s % 2) ++s;
    int x = r.Left + (w - s) / 2 + 1, y = r.Top + h / 2 + 1;
    int vx = r.Left + w / 2 + 1, vy = r.Top + (h - s) / 2 + 1;
    int pw = std::max(std::min(w, h) / 4, 4);
    TGPPen po(outer, float(pw));
    g.DrawLine(&po, float(x), float(y), float(x + s), float(y));
    g.DrawLine(&po, float(vx), float(vy), float(vx), float(vy + s));
    TGPPen pi(inner, float(pw - 2));
    g.DrawLine(&pi, float(x + 1), float(y), float(x + s - 1), float(y));
    g.DrawLine(&pi, float(vx), float(vy + 1), float(vx), float(vy + s - 1));
}

// The colours a tab is drawn in, as its state, fades, focus and pulse make
// them.
struct TAdvOfficePager::TTabColors {
    TColor face = clNone, faceTo = clNone, mirror = clNone, mirrorTo = clNone, border = clNone, text = clNone;
    TColor highLight = clNone;
    TGDIPGradient grad = ggVertical, gradMirror = ggVertical;
    bool drawFace = true;
    bool focused = false;
    bool timerRuns = false;  // a hover or push fade is running
};

void TAdvOfficePager::DrawTab(int PageIndex) {
    if (PageIndex < 0 || PageIndex >= GetAdvPageCount() || FTabSettings->GetHeight() < 1) return;
    TRect r = GetTabRect(PageIndex);
    if (r.Left < 0) return;
    TAdvOfficePage* page = PageAt(PageIndex);
    bool active = PageIndex == FActivePageIndex;
    TTabColors colors = TabStateColors(PageIndex);
    FadeTabColors(PageIndex, colors);
    if (colors.drawFace) DrawTabFace(PageIndex, r, colors);
    if (page->GetShowCheckBox()) DrawTabCheckBox(PageIndex);
    if (FFaceOnly) {
        // nothing of the content shows at a page's corners
    } else if (OnDrawTab) {
        page->FTxtColor = colors.text;
        TFreeGuard guard(this);
        OnDrawTab(this, PageIndex, r);
        if (guard.Freed()) return;
    } else {
        page->FTxtColor = colors.text;
        DrawTabContent(PageIndex, r);
    }
    // The active tab stays on top of its neighbours.
    if (!active && FActivePageIndex >= 0) {
        int prev = -1, next = -1;
        for (int i = FActivePageIndex - 1; i >= 0; --i)
            if (PageAt(i)->GetTabVisible()) {
                prev = i;
                break;
            }
        for (int i = FActivePageIndex + 1; i < GetAdvPageCount(); ++i)
            if (PageAt(i)->GetTabVisible()) {
                next = i;
                break;
            }
        if (PageIndex == prev || PageIndex == next) DrawTab(FActivePageIndex);
    }
}

// The colours of the tab's state: disabled, selected, hot or normal (or no
// face at all for normal tabs while only the selected one shows).
TAdvOfficePager::TTabColors TAdvOfficePager::TabStateColors(int PageIndex) {
    TAdvOfficePage* page = PageAt(PageIndex);
    AdvOfficePager::TTabAppearance* A = TabAppearanceOf(page);
    bool active = PageIndex == FActivePageIndex, hot = PageIndex == FHotPageIndex, enabled = page->GetTabEnabled();
    TTabColors k;
    TColor &face = k.face, &faceTo = k.faceTo, &mirror = k.mirror, &mirrorTo = k.mirrorTo, &border = k.border,
           &text = k.text, &highLight = k.highLight;
    TGDIPGradient &grad = k.grad, &gradMirror = k.gradMirror;
    bool& drawFace = k.drawFace;
    highLight = A->GetHighLightColor();
    if (!enabled && FShowNonSelectedTabs) {
        face = A->GetColorDisabled(), faceTo = A->GetColorDisabledTo(), mirror = A->GetColorMirrorDisabled(),
        mirrorTo = A->GetColorMirrorDisabledTo(), border = A->GetBorderColorDisabled();
        grad = A->GetGradientDisabled(), gradMirror = A->GetGradientMirrorDisabled(), text = A->GetTextColorDisabled();
    } else if (active) {
        face = A->GetColorSelected(), faceTo = A->GetColorSelectedTo(), mirror = A->GetColorMirrorSelected(),
        mirrorTo = A->GetColorMirrorSelectedTo(), border = A->GetBorderColorSelected();
        grad = A->GetGradientSelected(), gradMirror = A->GetGradientMirrorSelected(), text = A->GetTextColorSelected();
        if (hot) border = A->GetBorderColorSelectedHot(), highLight = A->GetHighLightColorSelectedHot();
    } else if (hot) {
        face = A->GetColorHot(), faceTo = A->GetColorHotTo(), mirror = A->GetColorMirrorHot(),
        mirrorTo = A->GetColorMirrorHotTo(), border = A->GetBorderColorHot();
        grad = A->GetGradientHot(), gradMirror = A->GetGradientMirrorHot(), text = A->GetTextColorHot();
        highLight = A->GetHighLightColorHot();
    } else if (FShowNonSelectedTabs) {
        face = A->GetColor(), faceTo = A->GetColorTo(), mirror = A->GetColorMirror(), mirrorTo = A->GetColorMirrorTo(),
        border = A->GetBorderColor();
        grad = A->GetGradient(), gradMirror = A->GetGradientMirror(), text = A->GetTextColor();
    } else {
        drawFace = false;
        text = enabled ? A->GetTextColor() : A->GetTextColorDisabled();
        grad = A->GetGradientHot(), gradMirror = A->GetGradientMirrorHot();
    }
    return k;
}

// The hover and push fades, the focused look of the active tab and the
// glow pulse, over the state's colours.
void TAdvOfficePager::FadeTabColors(int PageIndex, TTabColors& k) {
    TAdvOfficePage* page = PageAt(PageIndex);
    AdvOfficePager::TTabAppearance* A = TabAppearanceOf(page);
    bool designing = ComponentState().Contains(csDesigning);
    bool active = PageIndex == FActivePageIndex;
    TColor &face = k.face, &faceTo = k.faceTo, &mirror = k.mirror, &mirrorTo = k.mirrorTo, &border = k.border,
           &highLight = k.highLight;
    bool& drawFace = k.drawFace;
    bool timerRuns = k.timerRuns = page->FTimer && page->FTimer->GetEnabled() && page->FGlowState != gsNone;
    if (active) {
        if (timerRuns && page->FGlowState == gsPush) {
            int p = page->FStepPush;
            face = GlowBlendColor(A->GetColorSelected(), A->GetColorHot(), p);
            faceTo = GlowBlendColor(A->GetColorSelectedTo(), A->GetColorHotTo(), p);
            mirror = GlowBlendColor(A->GetColorMirrorSelected(), A->GetColorMirrorHot(), p);
            mirrorTo = GlowBlendColor(A->GetColorMirrorSelectedTo(), A->GetColorMirrorHotTo(), p);
            border = GlowBlendColor(A->GetBorderColorSelected(), A->GetBorderColorHot(), p);
        } else if (timerRuns && page->FGlowState == gsHover) {
            border = GlowBlendColor(A->GetBorderColorSelectedHot(), A->GetBorderColorSelected(), page->FStepHover);
        }
        if (FDownPageIndex == PageIndex && !designing) border = A->GetBorderColorDown(), highLight = A->GetHighLightColorDown();
    } else if (timerRuns && page->FGlowState == gsHover) {
        AdvOfficePager::TGradientBackground* bg = GetPagerTabAppearance()->GetBackGround();
        int p = page->FStepHover;
        TColor nFace = FShowNonSelectedTabs ? A->GetColor() : bg->GetColor();
        TColor nFaceTo = FShowNonSelectedTabs ? A->GetColorTo() : (bg->GetColorTo() != clNone ? bg->GetColorTo() : bg->GetColor());
        TColor nMirror = FShowNonSelectedTabs ? A->GetColorMirror() : bg->GetColor();
        TColor nMirrorTo = FShowNonSelectedTabs ? A->GetColorMirrorTo() : bg->GetColor();
        TColor nBorder = FShowNonSelectedTabs ? A->GetBorderColor() : bg->GetColor();
        face = GlowBlendColor(A->GetColorHot(), nFace, p);
        faceTo = GlowBlendColor(A->GetColorHotTo(), nFaceTo, p);
        mirror = GlowBlendColor(A->GetColorMirrorHot(), nMirror, p);
        mirrorTo = GlowBlendColor(A->GetColorMirrorHotTo(), nMirrorTo, p);
        border = GlowBlendColor(A->GetBorderColorHot(), nBorder, p);
        drawFace = true;
    } else if (FDownPageIndex == PageIndex && !designing) {
        border = A->GetBorderColorDown(), highLight = A->GetHighLightColorDown();
    }
    // Focus: the active tab of a focused pager looks hot.
    if (active && Focused()) {
        face = A->GetColorHot(), faceTo = A->GetColorHotTo(), mirror = A->GetColorMirrorHot(),
        mirrorTo = A->GetColorMirrorHotTo();
        border = A->GetBorderColorSelectedHot();
        highLight = A->GetHighLightColorSelected();
        k.focused = true;
    }
    // Pulse.
    if (!designing && CanGlow() && FBrGlowTimer && page->GetGlow() && page->GetGlowColor() != clNone)
        border = GlowBlendColor(page->GetGlowColor(), border, FStepHover);
}

// The tab's face in its shape; a plain tab keeps the strip's corner pixels
// and gets its 3D, shadow and highlight lines.
void TAdvOfficePager::DrawTabFace(int PageIndex, const TRect& r, const TTabColors& k) {
    TCanvas* canvas = GetCanvas();
    TTabPosition drawPos = FTabPosition;
    TAdvTabShape shape = FTabSettings->GetShape();
    bool rotated = true;
    if (!IsHorizontal() && !FRotateTabLeftRight) drawPos = tpTop, rotated = false, shape = tsRectangle;
    int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    HDC dc = canvas->GetHandle();
    TColor c1, c2, c3 = clNone, c4 = clNone;
    switch (FTabPosition) {
    case tpTop: c1 = GetPixel(dc, L, T), c2 = GetPixel(dc, R - 1, T); break;
    case tpBottom: c1 = GetPixel(dc, L, B - 2), c2 = GetPixel(dc, R - 1, B - 1); break;
    case tpLeft: c1 = GetPixel(dc, L, T), c2 = GetPixel(dc, L, B - 1); break;
    default:
        c1 = GetPixel(dc, R, T), c2 = GetPixel(dc, R, B - 1), c3 = GetPixel(dc, R - 1, T), c4 = GetPixel(dc, R - 1, B - 1);
        break;
    }
    bool plain = IsPlainTabShape();
    PaintTabShape(PageIndex, r, k, shape, rotated, drawPos);
    if (!plain) return;
    dc = canvas->GetHandle();
    auto put = [&](int x, int y, TColor col) { SetPixel(dc, x, y, col); };
    if (FTabRoundEdges) {
        switch (FTabPosition) {
        case tpTop:
            put(L, T, c1), put(L + 1, T, c1), put(L, T + 1, c1);
            put(R - 1, T, c2), put(R - 2, T, c2), put(R - 1, T + 1, c2);
            break;
        case tpBottom:
            put(L, B - 2, c1), put(L + 1, B - 1, c1), put(L, B - 1, c1);
            put(R - 1, B - 1, c2), put(R - 2, B - 1, c2), put(R - 1, B - 2, c2);
            break;
        case tpLeft:
            put(L, T, c1), put(L + 1, T, c1), put(L, T + 1, c1);
            put(L, B - 1, c2), put(L + 1, B - 1, c2), put(L, B - 2, c2);
            break;
        case tpRight:
            put(R, T, c1), put(R - 1, T, c1), put(R, T + 1, c1);
            put(R, B - 1, c2), put(R - 1, B - 1, c2), put(R, B - 2, c2);
            put(R - 1, T, c3), put(R - 1, B - 1, c4);
            break;
        }
    }
    DrawTabEdgeLines(PageIndex, r, k);
}

// The face in the tab's shape. The active tab carrying its close button is
// composed off-screen and put on the strip in one step, so the button over
// it never sees a half-drawn face.
void TAdvOfficePager::PaintTabShape(int PageIndex, const TRect& r, const TTabColors& k, TAdvTabShape shape,
                                    bool rotated, TTabPosition drawPos) {
    TCanvas* canvas = GetCanvas();
    TAdvOfficePage* page = PageAt(PageIndex);
    bool active = PageIndex == FActivePageIndex;
    bool plain = IsPlainTabShape();
    TTabProgress* progress = page->GetProgress();
    int L = r.Left, T = r.Top;
    HDC dc = canvas->GetHandle();
    bool offscreen = active && FCloseOnTab && FButtonSettings->GetCloseButton();
    std::unique_ptr<TBitmap> faceBmp;
    TCanvas* target = canvas;
    TRect fr = r;
    TColor key = GlowBlendColor(k.border, clWhite, 50);
    if (offscreen) {
        faceBmp.reset(Create<TBitmap>());
        faceBmp->SetSize(r.Width(), r.Height());
        target = faceBmp->GetCanvas();
        fr = TRect(0, 0, r.Width(), r.Height());
        if (plain) {
            BitBlt(target->GetHandle(), 0, 0, r.Width(), r.Height(), dc, L, T, SRCCOPY);
        } else {
            target->GetBrush()->SetStyle(bsSolid);
            target->GetBrush()->SetColor(key);
            target->FillRect(fr);
        }
    }
    if (plain) {
        DrawVistaBackground(target, fr, k.face, k.faceTo, k.mirror, k.mirrorTo, k.border, k.grad, k.gradMirror,
                            FTabRoundEdges, rotated, drawPos, progress, false);
    } else {
        TRect cut = fr;
        switch (FTabPosition) {
        case tpTop: cut.Bottom -= 3; break;
        case tpBottom: cut.Top += 2; break;
        case tpLeft: cut.Right -= 3; break;
        case tpRight: cut.Left += 2; break;
        }
        if (offscreen) {
            // One pixel more, so the outline's far edges stay inside
            // the bitmap.
            switch (FTabPosition) {
            case tpTop: cut.Right -= 1; break;
            case tpBottom: cut.Right -= 1, cut.Bottom -= 1; break;
            case tpLeft: cut.Bottom -= 1; break;
            case tpRight: cut.Right -= 1, cut.Bottom -= 2; break;
            }
        }
        DrawShapedTab(target, cut, k.face, k.faceTo, k.mirror, k.mirrorTo, k.border, k.grad, k.gradMirror, shape,
                      FTabSettings->GetRounding(), FRotateTabLeftRight, FTabPosition, progress);
    }
    if (offscreen) {
        if (UseAeroGlass()) {
            bool keyed = FTabSettings->GetShape() != tsRectangle || FTabSettings->GetRounding() > 3;
            TGPGraphics g(canvas->GetHandle());
            DrawGraphicImage(&g, canvas, TPoint(L, T), keyed, faceBmp.get());
        } else {
            if (!plain) {
                faceBmp->SetTransparentColor(key);
                faceBmp->SetTransparent(true);
            }
            canvas->Draw(L, T, faceBmp.get());
        }
    }
}

// A plain tab's lines: the 3D line inside its top, the shadow beside it and
// the highlight around it.
void TAdvOfficePager::DrawTabEdgeLines(int PageIndex, const TRect& r, const TTabColors& k) {
    TCanvas* canvas = GetCanvas();
    TAdvOfficePage* page = PageAt(PageIndex);
    AdvOfficePager::TTabAppearance* A = TabAppearanceOf(page);
    TTabProgress* progress = page->GetProgress();
    bool active = PageIndex == FActivePageIndex;
    const bool focused = k.focused, timerRuns = k.timerRuns;
    const TColor face = k.face, border = k.border, highLight = k.highLight;
    int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
    bool progressShown = progress->GetVisible();
    auto line = [&](TColor col, int x1, int y1, int x2, int y2) {
        canvas->GetPen()->SetColor(col);
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    bool rot = FRotateTabLeftRight;
    if (GetShow3D() && !progressShown && face != clNone) {
        int p = focused ? 20 : 50;
        if (timerRuns) p = (page->FGlowState == gsPush || page->FGlowState == gsNone) && !focused ? 50 : 20;
        TColor col = GlowBlendColor(clWhite, face, p);
        switch (FTabPosition) {
        case tpTop: line(col, L + 3, T + 3, R - 3, T + 3); break;
        case tpBottom: line(col, L + 3, B - 3, R - 3, B - 3); break;
        case tpLeft:
            if (rot) line(col, L + 3, T + 3, L + 3, B - 3); else line(col, L + 3, T + 3, R - 5, T + 3);
            break;
        case tpRight:
            if (rot) line(col, R - 3, T + 3, R - 3, B - 3); else line(col, L + 5, T + 3, R - 3, T + 3);
            break;
        }
    }
    TColor shadow = A->GetShadowColor();
    if (shadow != clNone && !UseAeroGlass() && GetShowShadow()) {
        TColor second = GlowBlendColor(shadow, GetPagerTabAppearance()->GetBackGround()->GetColor(), 40);
        switch (FTabPosition) {
        case tpTop: line(shadow, R, T + 3, R, B - 4), line(second, R + 1, T + 4, R + 1, B - 4); break;
        case tpBottom: line(shadow, R, T + 4, R, B - 2), line(second, R + 1, T + 4, R + 1, B - 3); break;
        case tpLeft:
            if (rot)
                line(shadow, L + 3, T - 1, R, T - 1), line(second, L + 4, T - 2, R, T - 2);
            else
                line(shadow, L + 3, B, R, B), line(second, L + 4, B + 1, R, B + 1);
            break;
        case tpRight: line(shadow, L + 3, B, R - 3, B), line(second, L + 4, B + 1, R - 4, B + 1); break;
        }
    }
    if (GetShow3D() && highLight != clNone && (!progressShown || !FShowNonSelectedTabs || active)) {
        TColor first = GlowBlendColor(face, border, 80);
        switch (FTabPosition) {
        case tpTop:
            line(first, L + 3, T + 1, R - 3, T + 1);
            line(highLight, L + 1, T + 3, L + 1, B - 5);
            line(highLight, R - 2, T + 3, R - 2, B - 5);
            break;
        case tpBottom:
            line(first, L + 3, B - 2, R - 3, B - 2);
            line(highLight, L + 1, B - 3, L + 1, T + 5);
            line(highLight, R - 2, B - 3, R - 2, T + 5);
            break;
        case tpLeft:
            line(first, L + 1, T + 3, L + 1, B - 3);
            line(highLight, L + 3, T + 1, R - 5, T + 1);
            line(highLight, L + 3, B - 2, R - 5, B - 2);
            break;
        case tpRight:
            line(first, R - 2, T + 3, R - 2, B - 3);
            line(highLight, L + 5, T + 1, R - 3, T + 1);
            line(highLight, L + 5, B - 2, R - 3, B - 2);
            break;
        }
    }
}

// The tab's check box, themed where the theme library is on.
void TAdvOfficePager::DrawTabCheckBox(int PageIndex) {
    TCanvas* canvas = GetCanvas();
    TAdvOfficePage* page = PageAt(PageIndex);
    bool designing = ComponentState().Contains(csDesigning);
    bool enabled = page->GetTabEnabled();
    TRect cb = GetCheckBoxRect(PageIndex);
    HDC dc = canvas->GetHandle();
    RECT rc{cb.Left, cb.Top, cb.Right, cb.Bottom};
    bool themed = FIsWinXP && apxpvs::ThemeLibraryBound() && apxpvs::IsThemeActive() && !designing;
    HTHEME theme = themed ? apxpvs::OpenThemeData(GetHandle(), L"button") : nullptr;
    if (theme) {
        int state = page->GetChecked() ? (enabled ? 5 : 8) : 0;
        apxpvs::DrawThemeBackground(theme, dc, 3, state, &rc, nullptr);
        apxpvs::CloseThemeData(theme);
    } else {
        UINT st = DFCS_BUTTONCHECK | (page->GetChecked() ? DFCS_CHECKED : 0) | (!enabled && page->GetChecked() ? DFCS_INACTIVE : 0);
        DrawFrameControl(dc, &rc, DFC_BUTTON, st);
    }
}

// What the steps of drawing a tab's content share: the tab's settings, the
// text box as the ramp, buttons and image take room from it, and where the
// image and the caption went.
struct TAdvOfficePager::TTabContent {
    int PageIndex;
    TAdvOfficePage* page;
    std::unique_ptr<TFont> font;
    String caption, wide;
    TAntiAlias aa;
    bool clip;
    int BS;
    bool rotated, horiz, enabled;
    TRect R;  // the tab, past its ramp
    TRect T;  // the text box
    TGDIPPicture* pic = nullptr;
    bool usePic = false;
    TCustomImageList* list = nullptr;
    bool listEnabled = false;
    int w = 0, h = 0;
    TImagePosition ip;
    bool fixed;
    // The content layout of fixed-width tabs.
    TRect closeR, imageR, textR;
    bool content, centredFixed, closeHere;
    int ix = 0, iy = 0;
    bool hasImage = false;
    TRect Q;  // where the caption was drawn
};

void TAdvOfficePager::DrawTabContent(int PageIndex, TRect R) {
    if (PageIndex < 0 || PageIndex >= GetAdvPageCount()) return;
    TTabContent t;
    t.PageIndex = PageIndex;
    t.page = PageAt(PageIndex);
    AdvOfficePager::TTabAppearance* A = TabAppearanceOf(t.page);
    t.font.reset(Create<TFont>());
    t.font->Assign(A->GetFont());
    t.font->SetColor(t.page->FTxtColor != clNone ? t.page->FTxtColor : A->GetTextColor());
    t.caption = t.page->GetCaption(), t.wide = t.page->GetWideCaption();
    t.aa = UseAeroGlass() ? aaAntiAlias : FAntiAlias;
    t.clip = FTabSettings->GetWidth() >= 1 && !FTabSettings->GetWordWrap();
    t.BS = FButtonSettings->GetButtonSize();
    t.rotated = IsRotated();
    t.horiz = IsHorizontal();
    t.enabled = t.page->GetTabEnabled();
    t.R = R;
    LayOutTabTextBox(t);
    PlaceTabImage(t);
    DrawTabCaption(t);
    DrawTabImage(t);
    // The button area stays on top of tabs that run into it.
    if (AnyButtonShows()) {
        TRect b = GetButtonsRect();
        RECT rr = t.R, rb = b, ro;
        if (IntersectRect(&ro, &rr, &rb) && !FButtonsBkg->GetEmpty())
            BitBlt(GetCanvas()->GetHandle(), ro.left, ro.top, ro.right - ro.left, ro.bottom - ro.top,
                   FButtonsBkg->GetCanvas()->GetHandle(), 0, 0, SRCCOPY);
    }
}

// The text box: the tab past its ramp and left margin, less the room of the
// close button and the check box.
void TAdvOfficePager::LayOutTabTextBox(TTabContent& t) {
    TRect& R = t.R;
    const bool horiz = t.horiz, rotated = t.rotated;
    const int BS = t.BS;
    TAdvOfficePage* page = t.page;
    const int PageIndex = t.PageIndex;
    if (!IsPlainTabShape()) {
        if (horiz)
            R.Left += GetLeftRampSize();
        else if (rotated && FTabPosition == tpLeft)
            R.Bottom -= GetLeftRampSize();
        else if (rotated && FTabPosition == tpRight)
            R.Top += GetLeftRampSize();
    }
    TRect& T = t.T;
    T = R;
    int LM = FTabSettings->GetLeftMargin();
    if (horiz)
        T.Left += LM;
    else if (rotated && FTabPosition == tpLeft)
        T.Bottom -= LM;
    else if (rotated)
        T.Top += LM;
    else
        T.Left += LM + (FTabPosition == tpRight ? 3 : 0);
    // Close-button and check-box room.
    if (FButtonSettings->GetCloseButton() && FCloseOnTab && page->GetShowClose()) {
        bool shows = PageIndex == FActivePageIndex || FShowCloseOnNonSelectedTabs;
        if (shows && FCloseOnTabPosition == cpLeft && FTabSettings->GetAlignment() != taCenter) {
            int room = (!rotated && FTabPosition == tpRight) ? BS + 5 : BS + 4;
            if (horiz || !rotated)
                T.Left += room;
            else if (FTabPosition == tpLeft)
                T.Bottom -= room;
            else
                T.Top += room;
        } else if (shows && !horiz && !rotated && FCloseOnTabPosition == cpRight &&
                   !(FTabSettings->GetWidth() > 0 && FTabSettings->GetAlignment() == taCenter)) {
            T.Right -= BS + 4;
        } else if (!shows && (horiz || rotated)) {
            int room = (BS + 4) / 2;
            if (horiz)
                T.Left += room;
            else if (FTabPosition == tpLeft)
                T.Bottom -= room;
            else
                T.Top += room;
        }
    }
    if (page->GetShowCheckBox()) {
        if (rotated && FTabPosition == tpLeft)
            T.Bottom -= 25;
        else if (rotated)
            T.Top += 20;
        else
            T.Left += 20;
    }
}

// The tab's picture (its disabled one on a disabled tab), else its
// image-list image, and that image's size.
void TAdvOfficePager::ChooseTabImage(TTabContent& t) {
    TAdvOfficePage* page = t.page;
    const bool enabled = t.enabled;
    t.pic = page->GetPicture();
    if (!enabled && !page->GetDisabledPicture()->GetEmpty()) t.pic = page->GetDisabledPicture();
    t.usePic = !t.pic->GetEmpty();
    t.listEnabled = enabled;
    if (!t.usePic && page->GetImageIndex() >= 0) {
        if (!enabled && FDisabledImages)
            t.list = FDisabledImages, t.listEnabled = true;
        else
            t.list = FImages;
    }
    if (t.usePic)
        t.w = t.pic->GetWidth(), t.h = t.pic->GetHeight();
    else if (t.list)
        t.w = t.list->GetWidth(), t.h = t.list->GetHeight();
}

// Where the image goes, and the room it takes from the text box.
void TAdvOfficePager::PlaceTabImage(TTabContent& t) {
    ChooseTabImage(t);
    TAdvOfficePage* page = t.page;
    const bool horiz = t.horiz, rotated = t.rotated, usePic = t.usePic;
    const TRect& R = t.R;
    TRect& T = t.T;
    const int w = t.w, h = t.h;
    int &ix = t.ix, &iy = t.iy;
    const int BS = t.BS;
    const TImagePosition ip = t.ip = FTabSettings->GetImagePosition();
    t.fixed = FTabSettings->GetWidth() > 0;
    t.content = t.fixed && GetTabContentRects(t.PageIndex, t.closeR, t.imageR, t.textR);
    const bool centredFixed = t.centredFixed = t.content && FTabSettings->GetAlignment() == taCenter;
    const TRect& imageR = t.imageR;
    const bool closeHere = t.closeHere = FButtonSettings->GetCloseButton() && FCloseOnTab && page->GetShowClose() &&
                     (t.PageIndex == FActivePageIndex || FShowCloseOnNonSelectedTabs);
    int SM = FTabSettings->GetStartMargin(), RM = FTabSettings->GetRightMargin();
    t.hasImage = w > 0 && h > 0;
    if (t.hasImage) {
        // Centred across the tab: vertically for images beside the text on
        // unrotated tabs and above or below it on rotated ones.
        int cy = R.Top + (R.Height() - h) / 2, cx = R.Left + (R.Width() - w) / 2;
        // The content layout's place along the tab, for fixed-width centred
        // tabs.
        int along = rotated ? imageR.Top : imageR.Left;
        if (horiz) {
            switch (ip) {
            case ipLeft:
                ix = centredFixed ? along : T.Left + (usePic ? 2 : 0), iy = cy;
                T.Left += w + 2;
                break;
            case ipTop: ix = cx, iy = T.Top + SM, T.Top += h; break;
            case ipRight:
                ix = centredFixed ? along : T.Right - w - RM, iy = cy;
                T.Right = ix - 2;
                if (closeHere && FCloseOnTabPosition == cpRight && !centredFixed) ix -= BS;
                if (page->GetShowCheckBox()) ix -= 25;
                break;
            case ipBottom: ix = cx, iy = T.Bottom - h - SM, T.Bottom -= h; break;
            }
        } else if (rotated && FTabPosition == tpLeft) {
            switch (ip) {
            case ipLeft: ix = cx, iy = centredFixed ? along : T.Bottom - h, T.Bottom = iy - 2; break;
            case ipTop: iy = cy, ix = T.Left, T.Left += w; break;
            case ipRight: ix = cx, iy = centredFixed ? along : T.Top + RM, T.Top = iy + h + 2; break;
            case ipBottom: iy = cy, ix = T.Right - w, T.Right -= w; break;
            }
        } else if (rotated) {
            switch (ip) {
            case ipLeft: ix = cx, iy = centredFixed ? along : T.Top, T.Top += h + 2; break;
            case ipTop: iy = cy, ix = T.Right - w, T.Right -= w; break;
            case ipRight: ix = cx, iy = centredFixed ? along : T.Bottom - h - RM, T.Bottom = iy - 2; break;
            case ipBottom: iy = cy, ix = T.Left, T.Left += w; break;
            }
        } else if (FTabPosition == tpLeft) {
            switch (ip) {
            case ipLeft:
                ix = centredFixed ? along : T.Left + (usePic ? 0 : 2), iy = cy;
                T.Left += w + 2;
                break;
            case ipTop: ix = cx, iy = T.Top, T.Top += h; break;
            case ipRight: ix = centredFixed ? along : T.Right - w - RM, iy = cy, T.Right = ix - 2; break;
            case ipBottom:
                ix = cx;
                if (usePic) {
                    iy = T.Bottom - h, T.Bottom -= h;
                } else {
                    // An image-list image sits halfway between the text
                    // line and the tab's end.
                    TCanvas* c = GetCanvas();
                    c->GetFont()->Assign(t.font.get());
                    int th = c->TextHeight(L"gh");
                    iy = T.Bottom - h - (T.Height() - th - h) / 2;
                    T.Bottom -= h + 4;
                }
                break;
            }
        } else {
            switch (ip) {
            case ipLeft: ix = centredFixed ? along : T.Left, iy = cy, T.Left += w + 2; break;
            case ipTop: ix = cx, iy = T.Top, T.Top += h; break;
            case ipRight: ix = (centredFixed && !usePic) ? along : T.Right - w, iy = cy, T.Right = ix - 2; break;
            case ipBottom: ix = cx, iy = T.Bottom - h, T.Bottom -= h; break;
            }
        }
    }
}

// Without word wrap a caption is cut to the text box before drawing.
void TAdvOfficePager::CutTabCaption(TTabContent& t, TTabPosition Side, String& Cut, String& WideCut) {
    if (FTabSettings->GetWordWrap()) return;
    TCanvas* c = GetCanvas();
    c->GetFont()->Assign(t.font.get());
    TRect measureBox = t.T;
    if (!t.caption.empty())
        Cut = TruncateText(t.caption, measureBox, false, false, Side, t.clip, nullptr, nullptr, c, nullptr);
    else
        WideCut = TruncateWideText(t.wide, measureBox, false, false, Side, t.clip, nullptr, nullptr, c, nullptr);
}

// The caption in the text box, along the tab's side; Q takes where it went.
void TAdvOfficePager::DrawTabCaption(TTabContent& t) {
    TCanvas* c = GetCanvas();
    const TRect& T = t.T;
    TRect& Q = t.Q;
    const String &caption = t.caption, &wide = t.wide;
    const TAntiAlias aa = t.aa;
    const bool horiz = t.horiz, rotated = t.rotated, fixed = t.fixed, content = t.content, closeHere = t.closeHere;
    const bool enabled = t.enabled, clip = t.clip;
    const TImagePosition ip = t.ip;
    const TRect& textR = t.textR;
    const int BS = t.BS;
    TFont* font = t.font.get();
    SetBkMode(c->GetHandle(), TRANSPARENT);
    c->GetBrush()->SetStyle(bsClear);
    Q = TRect(T.Left, T.Top, T.Left, T.Top);
    TAlignment ta = FTabSettings->GetAlignment();
    if (horiz) {
        TRect box = T;
        int alignment;
        if (fixed) {
            alignment = ta == taLeftJustify ? 0 : ta == taRightJustify ? 1 : 0;
            if (ta == taRightJustify && !IsPlainTabShape()) box.Right -= GetRightRampSize();
            if (ta == taCenter && content && textR.Right > textR.Left) {
                // Centred fixed-width tabs put the text where the content
                // layout places it, drawn from its left.
                box.Left = textR.Left - 3;
                box.Right = std::max(box.Right, textR.Right + 3);
            } else if (ta == taCenter) {
                alignment = 2;
            }
            if (FCloseOnTab && closeHere && FCloseOnTabPosition == cpRight) box.Right -= BS + 4;
        } else {
            alignment = (ip == ipTop || ip == ipBottom) ? 2 : 0;
            if (alignment == 0) box.Right += 10;
        }
        String cut = caption, wcut = wide;
        CutTabCaption(t, tpTop, cut, wcut);
        Q = DrawPagerText(c, alignment, box, cut, wcut, font, enabled, true, aa, FTabPosition, clip,
                          FTabSettings->GetWordWrap());
    } else if (!rotated) {
        // Unrotated side tabs: the caption is not cut first.
        TRect box = T;
        int alignment;
        if (fixed) {
            alignment = ta == taLeftJustify ? 0 : ta == taRightJustify ? 1 : 2;
            if (ta == taRightJustify) box.Right -= 3;
        } else if (ip == ipTop || ip == ipBottom) {
            alignment = 2;
            if (FTabPosition == tpLeft) box.Left -= FTabSettings->GetLeftMargin(), box.Right -= 3;
        } else {
            alignment = 0;
        }
        Q = DrawPagerText(c, alignment, box, caption, wide, font, enabled, true, aa, tpTop, clip,
                          FTabSettings->GetWordWrap());
    } else if (FTabPosition == tpRight && aa != aaNone && !fixed) {
        // Anti-aliased text on the right runs downwards by itself.
        int alignment = (ip == ipTop || ip == ipBottom) ? 2 : 0;
        TRect box = T;
        if (alignment == 0) box.Right += 10;
        String cut = caption, wcut = wide;
        CutTabCaption(t, tpRight, cut, wcut);
        Q = DrawPagerText(c, alignment, box, cut, wcut, font, enabled, true, aa, tpRight, clip,
                          FTabSettings->GetWordWrap());
    } else {
        DrawRotatedTabCaption(t);
    }
}

// Rotated text runs along the side: bottom to top on the left. It is cut to
// the tab's length as every other caption is: kept whole with word wrap,
// marked with "..." only when clipped to a fixed width.
void TAdvOfficePager::DrawRotatedTabCaption(TTabContent& t) {
    TCanvas* c = GetCanvas();
    const TRect& T = t.T;
    TRect& Q = t.Q;
    const String &caption = t.caption, &wide = t.wide;
    const bool fixed = t.fixed, content = t.content, enabled = t.enabled;
    const TImagePosition ip = t.ip;
    const TRect& textR = t.textR;
    const TAlignment ta = FTabSettings->GetAlignment();
    TFont* font = t.font.get();
    String cut = caption, wcut = wide;
    CutTabCaption(t, FTabPosition, cut, wcut);
    String text = !caption.empty() ? cut : wcut;
    LOGFONTW lf{};
    GetObjectW(font->GetHandle(), sizeof(lf), &lf);
    lf.lfEscapement = lf.lfOrientation = FTabPosition == tpLeft ? 900 : 2700;
    HFONT rf = CreateFontIndirectW(&lf);
    HDC dc = c->GetHandle();
    HGDIOBJ old = SelectObject(dc, rf);
    SetTextColor(dc, ColorToRGB(enabled ? font->GetColor() : TColor(0x808080)));
    SetBkMode(dc, TRANSPARENT);
    SIZE ext{0, 0};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &ext);
    int len = ext.cx, th = ext.cy;
    bool centreAlong = fixed ? ta == taCenter : (ip == ipTop || ip == ipBottom);
    bool fromContent = content && FTabSettings->GetAlignment() != taLeftJustify && textR.Bottom > textR.Top;
    if (FTabPosition == tpLeft) {
        int x = T.Left + (T.Width() - th) / 2;
        int y = fromContent ? textR.Bottom : (centreAlong ? T.Bottom - (T.Height() - len) / 2 : T.Bottom);
        TextOutW(dc, x, y, text.c_str(), int(text.size()));
        Q = TRect(x, y - len, x + th, y);
    } else {
        int x = T.Right - (T.Width() - th) / 2;
        int y = fromContent ? textR.Top : (centreAlong ? T.Top + (T.Height() - len) / 2 : T.Top);
        TextOutW(dc, x, y, text.c_str(), int(text.size()));
        Q = TRect(x - th, y, x, y + len);
    }
    SelectObject(dc, old);
    DeleteObject(rf);
}

// The image, moved against the caption that was just drawn.
void TAdvOfficePager::DrawTabImage(TTabContent& t) {
    if (!t.hasImage) return;
    TCanvas* c = GetCanvas();
    const TRect& Q = t.Q;
    const TRect& T = t.T;
    const bool horiz = t.horiz, rotated = t.rotated, usePic = t.usePic, listEnabled = t.listEnabled;
    const TImagePosition ip = t.ip;
    const int w = t.w, h = t.h;
    int &ix = t.ix, &iy = t.iy;
    TAdvOfficePage* page = t.page;
    if (horiz) {
        if (ip == ipTop) iy = std::max(Q.Top - h - 2, 4);
        if (ip == ipBottom) iy = std::min(Q.Bottom + 2, T.Bottom);
    } else if (rotated && FTabPosition == tpLeft) {
        if (ip == ipTop) ix = std::max(Q.Left - w - 2, 4);
        if (ip == ipBottom) ix = std::max(Q.Right + 2, 4);
    } else if (rotated) {
        if (ip == ipTop) ix = std::max(Q.Right + 2, 4);
        if (ip == ipBottom) ix = std::max(Q.Left - w - 2, 4);
    } else {
        if (ip == ipTop) iy = std::max(Q.Top - h - 2, 4);
        if (ip == ipRight) ix = Q.Right + 4;
        if (ip == ipBottom) iy = std::max(Q.Bottom + 2, 4);
    }
    if (UseAeroGlass()) {
        TGPGraphics g(c->GetHandle());
        if (usePic)
            DrawGraphicImage(&g, c, TPoint(ix, iy), true, t.pic);
        else
            DrawImageListImage(&g, c, TPoint(ix, iy), t.list, page->GetImageIndex(), listEnabled);
    } else if (usePic) {
        c->Draw(ix, iy, t.pic);
    } else if (t.list) {
        t.list->Draw(c, ix, iy, page->GetImageIndex(), listEnabled);
    }
}

// ---------------------------------------------------------------------------
// Glow pulse

bool TAdvOfficePager::HasGlowingTab() {
    for (int i = 0; i < GetAdvPageCount(); ++i) {
        TAdvOfficePage* p = PageAt(i);
        if (p->GetGlow() && p->GetGlowColor() != clNone && p->GetTabVisible() && p->GetTabEnabled()) return true;
    }
    return false;
}

void TAdvOfficePager::StartGlowPulse() {
    if (ComponentState().Contains(csDesigning) || !CanGlow() || !HasGlowingTab()) {
        if (FBrGlowTimer) FBrGlowTimer->SetEnabled(false);
        return;
    }
    if (!FBrGlowTimer) {
        FBrGlowTimer = Create<TTimer>(this);
        FBrGlowTimer->SetEnabled(false);
        FBrGlowTimer->SetInterval(70);
        FBrGlowTimer->SetOnTimer(TNotifyEvent(this, &TAdvOfficePager::PulseTimerTick));
    }
    if (!FBrGlowTimer->GetEnabled()) {
        FTimeInc = 20;
        FStepHover = 0;
        FBrGlowTimer->SetEnabled(true);
    }
}

void TAdvOfficePager::PulseTimerTick(TObject*) {
    if (ComponentState().Contains(csDesigning)) return;
    FStepHover += FTimeInc;
    if ((FStepHover > 140 && FTimeInc > 0) || (FStepHover < 0 && FTimeInc < 0)) FTimeInc = -FTimeInc;
    for (int i = 0; i < GetAdvPageCount(); ++i) {
        TAdvOfficePage* p = PageAt(i);
        // Only a tab that glows changes with the pulse.
        if (!p->GetGlow() || p->GetGlowColor() == clNone || !p->GetTabVisible() || !p->GetTabEnabled()) continue;
        if (i == FActivePageIndex || i == FHotPageIndex || FShowNonSelectedTabs) InvalidateTab(i);
    }
}

// ---------------------------------------------------------------------------
// Key tips

TShortCutHintWindow* TAdvOfficePager::CreateShortCutHintWindow() {
    auto* w = Create<TShortCutHintWindow>(this);
    w->SetParent(this);
    FShortCutHintWinList->Add(w);
    return w;
}

void TAdvOfficePager::FreeShortCutHintWindow(TShortCutHintWindow* Window) {
    // Only a window of this pager's own list: another pager frees its own.
    int i = FShortCutHintWinList->IndexOf(Window);
    if (i < 0) return;
    FShortCutHintWinList->Delete(i);
    delete Window;
}

void TAdvOfficePager::FormWindowProc(TMessage& Message) {
    if (!FFormHook) return;
    FFormHook->CallPrevious(Message);
    // The hook is taken out by hiding the key tips: never inside its own
    // dispatch, so the hiding is posted to the pager.
    bool hide = false;
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_LBUTTONDOWN:
    case WM_MOVING: hide = true; break;
    case WM_SYSCOMMAND:
        hide = (Message.WParam & 0xFFF0) == SC_MINIMIZE || (Message.WParam & 0xFFF0) == SC_MAXIMIZE;
        break;
    default: break;
    }
    if (hide && HandleAllocated()) PostMessageW(GetHandle(), kHideKeyTipsMessage, 0, 0);
}

void TAdvOfficePager::ShowTabShortCutHints() {
    if (!FShowShortCutHints) return;
    for (int i = 0; i < GetAdvPageCount(); ++i) PageAt(i)->ShowShortCutHint();
    FTabShortCutHintShowing = true;
    FTabShortCutChars.clear();
    if (!ComponentState().Contains(csDesigning) && !FFormHook) {
        for (TWinControl* p = GetParent(); p; p = p->GetParent()) {
            if (auto* f = dynamic_cast<TForm*>(p); f && f->HandleAllocated()) {
                FFormHook = new TWindowHook();
                FFormHook->Install(f->GetHandle(), TWndMethod(this, &TAdvOfficePager::FormWindowProc));
                break;
            }
        }
    }
}

void TAdvOfficePager::HideTabShortCutHints() {
    for (int i = 0; i < GetAdvPageCount(); ++i) PageAt(i)->HideShortCutHint();
    FTabShortCutHintShowing = false;
    if (!ComponentState().Contains(csDesigning) && FFormHook) {
        TWindowHook* hook = FFormHook;
        FFormHook = nullptr;
        delete hook;
    }
}
