// The ribbon's tab row beyond single tabs: the staged tab layout, tab groups
// with their captions over the caption bar, the quick-access area they leave,
// and scrolling of tabs that still do not fit.
#include "AdvToolBarPager.h"

#include "AdvQuickAccessToolBar.h"
#include "AdvScrollButtons.h"
#include "AdvToolBarStylers.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kMinTabWidth = 24;
constexpr int kTabStep = 5;
constexpr int kGroupCaptionExtra = 26;
const TRect kEmptyRect(-1, -1, -1, -1);

bool IsEmptyRect(const TRect& R) { return R.Left == -1 && R.Top == -1 && R.Right == -1 && R.Bottom == -1; }

}  // namespace

// ---------------------------------------------------------------------------
// Tab groups

int TAdvToolBarPager::GetTabGroupIndex(int PageIndex) {
    if (PageIndex < 0 || PageIndex >= GetAdvPageCount() || !FTabGroups) return -1;
    for (int i = 0; i < FTabGroups->Count(); ++i) {
        TTabGroupItem* g = FTabGroups->GetItem(i);
        if (g->GetTabIndexStart() <= PageIndex && PageIndex <= g->GetTabIndexEnd()) return i;
    }
    return -1;
}

int TAdvToolBarPager::GetTabGroupTabCount(int GroupIndex) {
    if (!FTabGroups || GroupIndex < 0 || GroupIndex >= FTabGroups->Count()) return 0;
    TTabGroupItem* g = FTabGroups->GetItem(GroupIndex);
    return std::abs(g->GetTabIndexEnd() - g->GetTabIndexStart()) + 1;
}

void TAdvToolBarPager::GetTabGroupRect(int GroupIndex, bool& LeftEdge, TRect& Rect, bool& RightEdge) {
    Rect = kEmptyRect;
    if (!FTabGroups || GroupIndex < 0 || GroupIndex >= FTabGroups->Count()) return;
    TTabGroupItem* g = FTabGroups->GetItem(GroupIndex);
    int first = g->GetTabIndexStart(), last = g->GetTabIndexEnd();
    if (first < 0 || last < 0 || last < first || last >= GetAdvPageCount()) return;
    bool qatInCaption = FQuickAccessToolBar && !FQuickAccessToolBar->GetFullSize() && FQuickAccessToolBar->GetVisible();
    if (first > 0 || !qatInCaption) {
        bool found = false;
        for (int i = first; i <= last; ++i) {
            if (!FAdvPages[static_cast<size_t>(i)]->GetTabVisible()) continue;
            TRect t = GetTabRect(i);
            if (IsEmptyRect(t)) continue;
            if (!found) {
                Rect = t;
                LeftEdge = RightEdge = true;
                found = true;
            }
            Rect.Right = t.Right;
        }
    }
    if (IsEmptyRect(Rect)) return;
    Rect.Top = GetCaptionRect().Top;
    const bool glass = IsOnGlass();
    const bool scenic = RibbonPaintContext().Scenic;
    int extra = 0;
    int spacing = FTabSettings->GetSpacing();
    if (spacing > 2) {
        if (glass && scenic) {
            Rect.Left -= 1;
            extra = 1;
        } else {
            Rect.Left -= spacing / 2;
            Rect.Right += spacing / 2;
            extra = spacing / 2;
        }
    }
    TRect area = GetTabAreaRect();
    // On the glass path the caption buttons are the frame's own: the scenic
    // look keeps a group off the area left of the tabs instead.
    if (scenic && FIsAeroVista) {
        if (Rect.Right > area.Left && Rect.Left < area.Left - extra) {
            Rect.Right = area.Left - 1;
            RightEdge = false;
        }
    } else if (FCaption->GetVisible() && !FCaptionButtons.Empty()) {
        TRect b = GetCaptionButtonsRect();
        if (b.Left >= 0) {
            if (b.Left < Rect.Right && b.Left < Rect.Left) {
                Rect = kEmptyRect;
                LeftEdge = RightEdge = false;
            }
            if (b.Left < Rect.Right && Rect.Left < b.Left - extra) {
                Rect.Right = b.Left - 1;
                RightEdge = false;
            }
        }
    }
    if (qatInCaption && !IsEmptyRect(Rect)) {
        if (ComponentState().Contains(csDesigning)) {
            if (Rect.Left < GetQATRect().Left + FQuickAccessToolBar->GetWidth()) {
                Rect = kEmptyRect;
                LeftEdge = RightEdge = false;
            }
        } else if (Rect.Left < FQuickAccessToolBar->GetLeft() + FQuickAccessToolBar->GetWidth() && first <= 1) {
            Rect = kEmptyRect;
            LeftEdge = RightEdge = false;
        }
    }
}

int TAdvToolBarPager::TabGroupAtPos(int X, int Y) {
    if (!FTabGroups) return -1;
    for (int i = 0; i < FTabGroups->Count(); ++i) {
        bool l = true, r = true;
        TRect rect;
        GetTabGroupRect(i, l, rect, r);
        if (IsEmptyRect(rect)) continue;
        if (X >= rect.Left && X < rect.Right && Y >= rect.Top && Y < rect.Bottom) return i;
    }
    return -1;
}

TGroupAppearance* TAdvToolBarPager::TabGroupAppearance(int GroupIndex) {
    TTabGroupItem* g = FTabGroups->GetItem(GroupIndex);
    if (!g->GetDefaultAppearance()) return g->GetGroupAppearance();
    return CurrentGroupAppearance();
}

TCustomTabAppearance* TAdvToolBarPager::TabAppearanceOf(int PageIndex) {
    int g = GetTabGroupIndex(PageIndex);
    if (g >= 0) return TabGroupAppearance(g)->GetTabAppearance();
    return CurrentTabAppearance();
}

void TAdvToolBarPager::TabGroupsChanged(TObject*) {
    if (!FPropertiesLoaded) return;
    RelayoutTabs();
    PaintOntoForm();
}

void TAdvToolBarPager::PaintOntoForm() {
    if (!FIsAeroVista || !FParent || !FParent->HandleAllocated() || !HandleAllocated()) return;
    HDC dc = GetDC(FParent->GetHandle());
    if (!dc) return;
    TScopeExit release([this, dc] { ReleaseDC(FParent->GetHandle(), dc); });
    PaintTo(dc, GetLeft(), GetTop());
}

void TAdvToolBarPager::PaintTabGroups(TCanvas* ACanvas) {
    if (FHideState || !FTabGroups) return;
    const bool scrolled = FTabScroller->GetMax() >= 1;
    TRect row = GetTabRowRect();
    for (int i = 0; i < FTabGroups->Count(); ++i) {
        bool leftEdge = true, rightEdge = true;
        TRect r;
        GetTabGroupRect(i, leftEdge, r, rightEdge);
        if (IsEmptyRect(r)) continue;
        TTabGroupItem* item = FTabGroups->GetItem(i);
        TGroupAppearance* a = TabGroupAppearance(i);
        TRect band(r.Left, r.Top + 8, r.Right, row.Top);
        // On the glass path the glass caption painter draws the band.
        if (!FIsAeroVista && !scrolled && band.Bottom > band.Top) {
            DrawSimpleGlowButton(ACanvas, band, a->GetColor(), a->GetColorTo(), a->GetColorMirror(), a->GetColorMirrorTo(),
                                 clNone, a->GetGradient(), a->GetGradientMirror(), L"", a->GetFont(), true, false,
                                 FAntiAlias, false);
        }
        PaintTabGroupEdges(ACanvas, a, r, row.Top, rightEdge);
        PaintTabGroupCaption(ACanvas, item, a, band);
    }
}

// A tab group's side edges down the tab row: on glass fading light and
// border lines and a shade under its header, off glass a line under the
// header and the group colour fading into the tab background.
void TAdvToolBarPager::PaintTabGroupEdges(TCanvas* ACanvas, TGroupAppearance* a, const TRect& r, int RowTop,
                                          bool rightEdge) {
    const bool glass = IsOnGlass(false);
    const bool scrolled = FTabScroller->GetMax() >= 1;
    TCustomTabAppearance* base = CurrentTabAppearance();
    if (glass && !scrolled) {
        HDC dc = ACanvas->GetHandle();
        DrawColorAlphaGradient(dc, TRect(r.Left, RowTop, r.Right, r.Bottom - 20), a->GetColorMirrorTo(), 90, 1);
        TColor light = BlendColor(a->GetColorMirrorTo(), clWhite, 20);
        DrawColorAlphaGradient(dc, TRect(r.Left, RowTop, r.Left + 1, r.Bottom - 8), light, 255, 1);
        DrawColorAlphaGradient(dc, TRect(r.Right, RowTop, r.Right + 1, r.Bottom - 8), light, 255, 1);
        DrawColorAlphaGradient(dc, TRect(r.Left + 1, RowTop, r.Left + 2, r.Bottom - 8), a->GetBorderColor(), 255, 50);
        DrawColorAlphaGradient(dc, TRect(r.Right - 1, RowTop, r.Right, r.Bottom - 8), a->GetBorderColor(), 255, 50);
    } else if (!glass) {
        if (!scrolled) {
            ACanvas->GetPen()->SetColor(BlendColor(a->GetColorMirrorTo(), clBlack, 80));
            ACanvas->MoveTo(r.Left, RowTop);
            ACanvas->LineTo(r.Right, RowTop);
            // The band's outer columns come out of the caption bar's colour.
            TColor from = FCurrentToolBarStyler->GetPagerCaption()->GetColor();
            DrawCanvasGradient(ACanvas, from, a->GetBorderColor(), false, TRect(r.Left, r.Top + 6, r.Left + 1, RowTop), 40);
            DrawCanvasGradient(ACanvas, from, a->GetBorderColor(), false,
                               TRect(r.Right - 1, r.Top + 6, r.Right, RowTop + 1), 40);
        }
        TColor back = base->GetBackGround()->GetColor();
        if (!RibbonPaintContext().Scenic || !scrolled) {
            DrawCanvasGradient(ACanvas, a->GetBorderColor(), back, false, TRect(r.Left, RowTop, r.Left + 1, r.Bottom), 40);
            if (rightEdge)
                DrawCanvasGradient(ACanvas, a->GetBorderColor(), back, false,
                                   TRect(r.Right - 1, RowTop, r.Right, r.Bottom), 40);
        }
    }
}

// Where a tab group's image goes in its header: placed by the caption's
// alignment beside a caption TextWidth wide, never left of MinLeft.
int TAdvToolBarPager::TabGroupImageLeft(TAlignment Alignment, const TRect& Header, int MinLeft, int ImageWidth,
                                        int TextWidth) {
    int x = MinLeft;
    if (Alignment == taRightJustify)
        x = Header.Right - ImageWidth - 3 - TextWidth - 3;
    else if (Alignment == taCenter)
        x = Header.Left + (Header.Width() - ImageWidth - 3 - TextWidth) / 2;
    return std::max<int>(x, MinLeft);
}

// A tab group's caption in its header band, after its image where it has one.
void TAdvToolBarPager::PaintTabGroupCaption(TCanvas* ACanvas, TTabGroupItem* item, TGroupAppearance* a,
                                            const TRect& band) {
    const bool glass = IsOnGlass(false);
    const bool scrolled = FTabScroller->GetMax() >= 1;
    TRect t = band;
    t.Left += 3;
    String caption = !item->GetWideCaption().empty() ? item->GetWideCaption() : item->GetCaption();
    ACanvas->GetFont()->Assign(a->GetFont());
    if (!scrolled && ((FImages || FDisabledImages) && item->GetImageIndex() >= 0)) {
        TCustomImageList* images = GetEnabled() ? FImages : (FDisabledImages ? FDisabledImages : FImages);
        if (images) {
            HDC dc = ACanvas->GetHandle();
            RECT m{0, 0, 1000, 100};
            DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &m, DT_CALCRECT | DT_SINGLELINE);
            int w = (m.right - m.left) + static_cast<int>(caption.size());
            int iw = images->GetWidth();
            int x = TabGroupImageLeft(item->GetCaptionAlignment(), band, t.Left, iw, w);
            DrawImageListImage(nullptr, ACanvas, TPoint(x, band.Top + (band.Height() - images->GetHeight()) / 2),
                               images, item->GetImageIndex(), GetEnabled() || FDisabledImages);
            t.Left = x + iw + 3;
        }
    }
    if (!glass && !scrolled && !caption.empty()) {
        auto font = std::make_unique<TFont>();
        font->Assign(a->GetFont());
        font->SetColor(a->GetTextColor());
        ACanvas->GetBrush()->SetStyle(bsClear);
        TRect measured;
        DrawAntiAliasText(ACanvas, taLeftJustify, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, t, item->GetCaption(),
                          item->GetWideCaption(), font.get(), true, true, FAntiAlias, true, false, measured);
        ACanvas->GetBrush()->SetStyle(bsSolid);
    }
}

TRect TAdvToolBarPager::GetQATRect() {
    if (!FQuickAccessToolBar) return TRect(-1, -1, -1, -1);
    int rowHeight = FCaption->GetHeight() - 2;
    TRect client = GetClientRect();
    if (FQuickAccessToolBar->GetFullSize()) {
        TRect r(client.Left, client.Bottom - rowHeight, client.Right, client.Bottom);
        if (!(IsOnGlass(false) && RibbonPaintContext().Scenic)) {
            r.Left += 2;
            r.Right -= 2;
        }
        return r;
    }
    if (!FCaption->GetVisible()) return TRect(-1, -1, -1, -1);
    int m = FCaption->GetMinWidth();
    if (!FCaptionButtons.Empty()) {
        TRect b = GetCaptionButtonsRect();
        if (b.Left >= 0) m += GetWidth() - b.Left + 2;
    }
    TRect r;
    r.Right = GetWidth() - std::min(GetWidth(), m);
    r.Bottom = GetCaptionRect().Top + FCaption->GetHeight();
    r.Top = r.Bottom - rowHeight;
    if (!RibbonPaintContext().Scenic && !FItones) {
        r.Left = FTabSettings->GetStartMargin() - 6;
    } else {
        r.Left = 5;
        if (ShadedScenicMaximized()) {
            r.Left = 7;
            r.Top += 5;
        }
    }
    if (!ComponentState().Contains(csDesigning) && !FHideState && FTabGroups) {
        int g = -1;
        for (int i = 0; i < FTabGroups->Count(); ++i) {
            if (FTabGroups->GetItem(i)->GetTabIndexStart() < 2) continue;
            bool le = true, re = true;
            TRect gr;
            GetTabGroupRect(i, le, gr, re);
            if (IsEmptyRect(gr)) continue;
            if (g < 0 || gr.Left < g) g = gr.Left;
        }
        if (g > 0 && g < r.Right) {
            r.Right = g;
            if (g - r.Left < 60) r.Right = r.Left + 60;
        }
    }
    return r;
}

// ---------------------------------------------------------------------------
// Tab layout

int TAdvPage::GetTabWidth() {
    if (!FAdvToolBarPager) return FTabClientWidth;
    TAdvToolBarPager* pager = FAdvToolBarPager;
    int g = pager->GetTabGroupIndex(GetPageIndex());
    if (g >= 0)
        return FTabClientWidth + 2 * pager->FTabGroups->GetItem(g)->FTabCurrentExtraXMargin +
               pager->FCurrentGroupTabLeftMargin + pager->FCurrentGroupTabRightMargin;
    return FTabClientWidth + pager->FCurrentTabLeftMargin + pager->FCurrentTabRightMargin;
}

bool TAdvPage::InTabGroup() { return FAdvToolBarPager && FAdvToolBarPager->GetTabGroupIndex(GetPageIndex()) >= 0; }

void TAdvToolBarPager::PositionTabs() {
    int x = GetTabAreaRect().Left;
    for (int i = 0; i < GetAdvPageCount(); ++i) {
        TAdvPage* page = FAdvPages[static_cast<size_t>(i)];
        page->FTabWidth = page->GetTabWidth();
        if (!page->GetTabVisible()) continue;
        page->SetTabLeft(x);
        x += page->FTabWidth + FCurrentTabSpacing;
    }
}

void TAdvToolBarPager::RepositionTabs(int First, int Last) {
    if (First < 0 || Last >= GetAdvPageCount() || Last < First) return;
    int x = 0;
    bool started = false;
    for (int i = First; i <= Last; ++i) {
        TAdvPage* page = FAdvPages[static_cast<size_t>(i)];
        page->FTabWidth = page->GetTabWidth();
        if (!page->GetTabVisible()) continue;
        if (started) page->SetTabLeft(x);
        started = true;
        x = page->FTabLeft + page->FTabWidth + FCurrentTabSpacing;
    }
}

int TAdvToolBarPager::TotalTabsWidth(int First, int Last) {
    int sum = 0;
    for (int i = std::max(0, First); i <= Last && i < GetAdvPageCount(); ++i) {
        if (!FAdvPages[static_cast<size_t>(i)]->GetTabVisible()) continue;
        sum += FAdvPages[static_cast<size_t>(i)]->GetTabWidth();
        if (i != GetAdvPageCount() - 1) sum += FCurrentTabSpacing;
    }
    return sum;
}

void TAdvToolBarPager::UpdateGroupExtraMargins() {
    if (!FTabGroups) return;
    for (int i = 0; i < FTabGroups->Count(); ++i) {
        TTabGroupItem* g = FTabGroups->GetItem(i);
        g->FTabExtraXMargin = g->FTabCurrentExtraXMargin = 0;
    }
    if (ComponentState().Contains(csDesigning)) return;
    PositionTabs();
    TTextMeasure measure;
    for (int i = 0; i < FTabGroups->Count(); ++i) {
        TTabGroupItem* g = FTabGroups->GetItem(i);
        bool le = true, re = true;
        TRect r;
        GetTabGroupRect(i, le, r, re);
        if (IsEmptyRect(r)) continue;
        int d = r.Width() -
                GlassTextWidth(measure.Canvas(), g->GetCaption(), g->GetWideCaption(), TabGroupAppearance(i)->GetFont(), FAntiAlias) -
                kGroupCaptionExtra;
        if (d >= 0) continue;
        int missing = -d;
        if (missing % 2) ++missing;
        int tabs = 0;
        for (int p = g->GetTabIndexStart(); p <= g->GetTabIndexEnd() && p < GetAdvPageCount(); ++p)
            if (p >= 0 && FAdvPages[static_cast<size_t>(p)]->GetTabVisible()) ++tabs;
        if (tabs == 0) continue;
        g->FTabExtraXMargin = g->FTabCurrentExtraXMargin = (missing / tabs) / 2;
    }
}

void TAdvToolBarPager::ResetTabMetrics() {
    if (FDestroying || !FPropertiesLoaded) return;
    FCurrentTabSpacing = FTabSettings->GetSpacing();
    FCurrentTabLeftMargin = FCurrentGroupTabLeftMargin = FTabSettings->GetLeftMargin();
    FCurrentTabRightMargin = FCurrentGroupTabRightMargin = FTabSettings->GetRightMargin();
    for (int i = 0; i < GetAdvPageCount(); ++i) MeasureTab(i);
    UpdateGroupExtraMargins();
    ResetTabScroll();
}

// How much a tab's caption is squeezed below its full width.
int TAdvToolBarPager::TabSqueeze(int Index) {
    TAdvPage* page = FAdvPages[static_cast<size_t>(Index)];
    return page->FTabRealClientWidth - page->FTabClientWidth;
}

// How much the visible tabs of tab groups are squeezed together.
int TAdvToolBarPager::GroupedTabsSqueeze() {
    int s = 0;
    for (int i = 0; i < GetAdvPageCount(); ++i)
        if (FAdvPages[static_cast<size_t>(i)]->GetTabVisible() && FAdvPages[static_cast<size_t>(i)]->InTabGroup())
            s += std::max(0, TabSqueeze(i));
    return s;
}

int TAdvToolBarPager::TabsOverflow(int Avail) { return TotalTabsWidth(0, GetAdvPageCount() - 1) - Avail; }

void TAdvToolBarPager::RepositionAllTabs() { RepositionTabs(0, GetAdvPageCount() - 1); }

void TAdvToolBarPager::TabLayout() {
    if (FDestroying || !FPropertiesLoaded || FAdvPages.empty()) return;
    const int n = GetAdvPageCount();
    int avail = GetTabAreaRect().Width();
    int total = TotalTabsWidth(0, n - 1);
    const int lastTotal = std::max(1, total);
    if (total == avail) {
        int s = GroupedTabsSqueeze();
        if (s > 0) avail += std::min(kTabStep, s);
    }
    if (total > avail) {
        ShrinkTabs(avail, lastTotal);
    } else if (total < avail && !GrowTabs(avail, avail - total, lastTotal)) {
        UpdateTabScroller();
        return;
    }
    RepositionAllTabs();
    UpdateTabScroller();
}

// Tabs too wide for the tab area give up room in stages: the spacing, the
// margins outside and inside tab groups, the groups' extra margins, and last
// the captions.
void TAdvToolBarPager::ShrinkTabs(int Avail, int LastTotal) {
    auto over = [&] { return TabsOverflow(Avail); };
    const int minSpacing = FTabSettings->MinSpacing(), minMargin = FTabSettings->MinMargin();
    while (over() > 0 && FCurrentTabSpacing > minSpacing) --FCurrentTabSpacing;
    RepositionAllTabs();
    auto lowerPair = [&](int& L, int& R) {
        while (over() > 0 && (L > minMargin || R > minMargin)) {
            if (L > minMargin) --L;
            if (over() > 0 && R > minMargin) --R;
        }
        RepositionAllTabs();
    };
    lowerPair(FCurrentTabLeftMargin, FCurrentTabRightMargin);
    lowerPair(FCurrentGroupTabLeftMargin, FCurrentGroupTabRightMargin);
    if (FTabGroups && FTabGroups->Count() > 0) {
        bool any = true;
        while (over() > 0 && any) {
            any = false;
            for (int g = 0; g < FTabGroups->Count() && over() > 0; ++g) {
                TTabGroupItem* item = FTabGroups->GetItem(g);
                if (item->FTabCurrentExtraXMargin > 0) {
                    --item->FTabCurrentExtraXMargin;
                    any = true;
                }
            }
        }
        RepositionAllTabs();
    }
    ShrinkTabCaptions(over(), LastTotal);
}

// Captions last: the widest tab gives up to 5 pixels at a time, outside tab
// groups first.
void TAdvToolBarPager::ShrinkTabCaptions(int Rest, int LastTotal) {
    const int n = GetAdvPageCount();
    auto grouped = [&](int i) { return FAdvPages[static_cast<size_t>(i)]->InTabGroup(); };
    auto width = [&](int i) { return FAdvPages[static_cast<size_t>(i)]->GetTabWidth(); };
    auto widest = [&](bool OutsideGroupsOnly) {
        int best = -1;
        for (int i = 0; i < n; ++i) {
            if (!FAdvPages[static_cast<size_t>(i)]->GetTabVisible() || (OutsideGroupsOnly && grouped(i))) continue;
            if (best < 0 || width(i) > width(best)) best = i;
        }
        return best;
    };
    auto squeeze = [&](bool OutsideGroupsOnly, bool StopOutsideGroups) {
        for (int pass = 0; Rest > 0 && pass < LastTotal; ++pass) {
            int w = widest(OutsideGroupsOnly);
            if (w < 0 || width(w) <= kMinTabWidth) break;
            if (StopOutsideGroups && !grouped(w)) break;
            int d = std::min({kTabStep, Rest, width(w) - kMinTabWidth});
            FAdvPages[static_cast<size_t>(w)]->FTabClientWidth -= d;
            RepositionAllTabs();
            Rest -= d;
        }
    };
    if (Rest <= 0) return;
    int w = widest(true);
    if (w >= 0 && width(w) > kMinTabWidth) {
        squeeze(true, false);
    } else {
        Rest -= kTabStep;
        if (Rest >= 1) squeeze(false, true);
    }
}

// Tabs with room to spare take back first their captions, then the spacing
// and margins. False when captions stay squeezed: the layout ends there.
bool TAdvToolBarPager::GrowTabs(int Avail, int Spare, int LastTotal) {
    if (!WidenTabCaptions(Spare, LastTotal)) return false;
    auto over = [&] { return TabsOverflow(Avail); };
    // Each step that makes the tabs overflow is undone and ends its stage.
    auto raise = [&](int& Value, int Limit) {
        if (Value >= Limit) return false;
        ++Value;
        if (over() > 0) {
            --Value;
            return false;
        }
        return true;
    };
    while (raise(FCurrentTabSpacing, FTabSettings->GetSpacing())) {}
    RepositionAllTabs();
    auto raisePair = [&](int& L, int& R) {
        bool more = true;
        while (more && (L < FTabSettings->GetLeftMargin() || R < FTabSettings->GetRightMargin())) {
            if (L < FTabSettings->GetLeftMargin() && !raise(L, FTabSettings->GetLeftMargin())) break;
            if (R < FTabSettings->GetRightMargin()) more = raise(R, FTabSettings->GetRightMargin());
        }
        RepositionAllTabs();
    };
    raisePair(FCurrentGroupTabLeftMargin, FCurrentGroupTabRightMargin);
    if (FTabGroups && FTabGroups->Count() > 0) {
        bool any = true, stop = false;
        while (any && !stop) {
            any = false;
            for (int g = 0; g < FTabGroups->Count() && !stop; ++g) {
                TTabGroupItem* item = FTabGroups->GetItem(g);
                if (item->FTabCurrentExtraXMargin >= item->FTabExtraXMargin) continue;
                if (raise(item->FTabCurrentExtraXMargin, item->FTabExtraXMargin))
                    any = true;
                else
                    stop = true;
            }
        }
        RepositionAllTabs();
    }
    raisePair(FCurrentTabLeftMargin, FCurrentTabRightMargin);
    return true;
}

// Squeezed captions widen by up to 5 pixels at a time, the narrowest first
// and grouped tabs before the others. False when some stay squeezed.
bool TAdvToolBarPager::WidenTabCaptions(int Spare, int LastTotal) {
    const int n = GetAdvPageCount();
    auto squeezed = [&](int i) { return FAdvPages[static_cast<size_t>(i)]->GetTabVisible() && TabSqueeze(i) > 0; };
    auto width = [&](int i) { return FAdvPages[static_cast<size_t>(i)]->GetTabWidth(); };
    bool anySqueezed = false;
    for (int i = 0; i < n; ++i)
        if (squeezed(i)) anySqueezed = true;
    if (!anySqueezed) return true;
    int s = GroupedTabsSqueeze();
    if (Spare > 0 && Spare < s) Spare += std::min(kTabStep, s - Spare);
    for (int pass = 0; Spare > 0 && pass < LastTotal; ++pass) {
        int pick = -1;
        for (int wantGrouped = 1; wantGrouped >= 0 && pick < 0; --wantGrouped)
            for (int i = 0; i < n; ++i) {
                if (!squeezed(i) || FAdvPages[static_cast<size_t>(i)]->InTabGroup() != (wantGrouped == 1)) continue;
                if (pick < 0 || width(i) < width(pick)) pick = i;
            }
        if (pick < 0) break;
        int d = std::min({TabSqueeze(pick), kTabStep, Spare});
        FAdvPages[static_cast<size_t>(pick)]->FTabClientWidth += d;
        RepositionAllTabs();
        Spare -= d;
    }
    for (int i = 0; i < n; ++i)
        if (squeezed(i)) return false;
    return true;
}

// ---------------------------------------------------------------------------
// Tab scrolling

int TAdvToolBarPager::CountFittingTabs(int Index, bool Forward, int& Last) {
    TRect area = GetTabAreaRect();
    int left = area.Left, count = 0;
    Last = -1;
    for (int i = Index; i >= 0 && i < GetAdvPageCount(); i += Forward ? 1 : -1) {
        if (!FAdvPages[static_cast<size_t>(i)]->GetTabVisible()) continue;
        int w = FAdvPages[static_cast<size_t>(i)]->GetTabWidth();
        if (left + w >= area.Right) break;
        ++count;
        Last = i;
        left += w + FCurrentTabSpacing;
    }
    return count;
}

void TAdvToolBarPager::UpdateTabScroller() {
    if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading) || FAdvPages.empty() ||
        FDestroying)
        return;
    TRect area = GetTabAreaRect();
    int visible = 0;
    for (TAdvPage* p : FAdvPages)
        if (p->GetTabVisible()) ++visible;
    int steps = 0;
    if (area.Width() < TotalTabsWidth(0, GetAdvPageCount() - 1)) {
        int counted = 0, start = 0;
        while (start < GetAdvPageCount()) {
            int last = -1;
            int c = CountFittingTabs(start, true, last);
            counted += std::max(1, c);
            if (counted >= visible) break;
            ++steps;
            start = last >= start ? last + 1 : start + 1;
        }
    }
    FTabScroller->SetMin(0);
    FTabScroller->SetMax(steps);
    FTabScroller->SetPosition(std::min(FTabScroller->GetPosition(), FTabScroller->GetMax()));
    TGlowButtonAppearance* look = ButtonAppearance();
    auto place = [&](TAdvPageScrollButton*& Btn, bool Show, bool Left) {
        if (Show) {
            if (!Btn) {
                Btn = Create<TAdvPageScrollButton>(this);
                Btn->SetButtonPosition(Left ? bpLeft : bpRight);
                Btn->SetScrollArrow(Left ? saLeft : saRight);
                Btn->OnClick = TNotifyEvent(this, Left ? &TAdvToolBarPager::LeftScrollClick
                                                       : &TAdvToolBarPager::RightScrollClick);
                Btn->SetParent(this);
            }
            if (look) Btn->GetAppearance()->Assign(look);
            int h = std::max(1, area.Height() - 5);
            Btn->SetBounds(Left ? area.Left : area.Right - 12, area.Top, 12, h);
            Btn->SetVisible(true);
            Btn->BringToFront();
        } else if (Btn) {
            Btn->SetVisible(false);
        }
    };
    // Drawn arrows stand in for the buttons while the scroller is Visible.
    bool buttons = !FTabScroller->GetVisible();
    place(FLeftScrollBtn, buttons && FTabScroller->CanGoBack(), true);
    place(FRightScrollBtn, buttons && FTabScroller->CanGoForward(), false);
    if (!buttons) InvalidateTab(-1);
}

int TAdvToolBarPager::ScrollTabs(int Delta) {
    if (Delta == 0) return 0;
    int steps = 0, target = FStartTabIndex;
    if (Delta > 0) {
        steps = std::min(Delta, FTabScroller->GetMax() - FTabScroller->GetPosition());
        if (!FTabScroller->CanGoForward() || steps <= 0) return 0;
        FTabScroller->SetPosition(FTabScroller->GetPosition() + steps);
        for (int s = 0; s < steps; ++s) {
            int last = -1;
            CountFittingTabs(target, true, last);
            target = last >= target ? last + 1 : target + 1;
        }
    } else {
        steps = std::min(-Delta, FTabScroller->GetPosition() - FTabScroller->GetMin());
        if (!FTabScroller->CanGoBack() || FStartTabIndex <= 0 || steps <= 0) return 0;
        FTabScroller->SetPosition(FTabScroller->GetPosition() - steps);
        int from = FStartTabIndex - 1;
        int lowest = from;
        for (int s = 0; s < steps && from >= 0; ++s) {
            int last = -1;
            CountFittingTabs(from, false, last);
            if (last >= 0) lowest = last;
            from = lowest - 1;
        }
        target = lowest <= 1 ? 0 : lowest - 1;
    }
    target = std::clamp(target, 0, GetAdvPageCount() - 1);
    ScrollToTab(target);
    InvalidatePageTop();
    return steps;
}

void TAdvToolBarPager::ScrollToTab(int Index) {
    if (Index < 0 || Index >= GetAdvPageCount()) return;
    TRect area = GetTabAreaRect();
    auto shift = [&](int D) {
        for (TAdvPage* p : FAdvPages) p->SetTabLeft(p->FTabLeft + D);
        InvalidateTab(-1);
    };
    int lastVisible = -1;
    for (int i = 0; i < GetAdvPageCount(); ++i)
        if (FAdvPages[static_cast<size_t>(i)]->GetTabVisible()) lastVisible = i;
    if (Index > FStartTabIndex) {
        for (;;) {
            int l1 = -1, l2 = -1;
            if (Index - 1 <= FStartTabIndex || CountFittingTabs(Index - 1, true, l1) <= CountFittingTabs(Index, true, l2))
                break;
            --Index;
        }
        if (Index > FStartTabIndex) {
            TAdvPage* target = FAdvPages[static_cast<size_t>(Index)];
            TAdvPage* last = lastVisible >= 0 ? FAdvPages[static_cast<size_t>(lastVisible)] : target;
            for (int guard = 0; guard < 10000; ++guard) {
                int toRight = last->FTabLeft + last->FTabWidth - area.Right;
                int toLeft = target->FTabLeft - area.Left;
                int remaining = std::min(toRight, toLeft);
                if (remaining <= 0) break;
                shift(-std::min(kTabStep, remaining));
            }
            FStartTabIndex = Index;
        }
    } else {
        int t = std::max(0, Index);
        TAdvPage* target = FAdvPages[static_cast<size_t>(t)];
        for (int guard = 0; guard < 10000; ++guard) {
            int remaining = area.Left - target->FTabLeft;
            if (remaining <= 0) break;
            shift(std::min(kTabStep, remaining));
        }
        FStartTabIndex = t;
    }
    UpdateTabScroller();
}

void TAdvToolBarPager::ResetTabScroll() {
    FStartTabIndex = 0;
    FTabScroller->SetMin(0);
    FTabScroller->SetMax(0);
    FTabScroller->SetPosition(0);
    PositionTabs();
    UpdateTabScroller();
}

void TAdvToolBarPager::InvalidatePageTop() {
    TAdvPage* page = GetActivePage();
    if (!page || !page->HandleAllocated()) return;
    RECT r{0, 0, page->GetWidth(), 3};
    InvalidateRect(page->GetHandle(), &r, TRUE);
}

// ---------------------------------------------------------------------------
// Group scrolling on a page

int TAdvPage::CountFittingToolBars(int Index, bool Forward) {
    auto groups = ShownGroups(false);
    int x = 3, count = 0;
    for (int i = Index; i >= 0 && i < static_cast<int>(groups.size()); i += Forward ? 1 : -1) {
        TAdvToolBar* tb = groups[static_cast<size_t>(i)];
        if (!tb->GetVisible()) continue;
        if (x + tb->GetWidth() >= FWidth) break;
        ++count;
        x += tb->GetWidth() + 3;
    }
    return count;
}

bool TAdvPage::AllToolBarsCompact() {
    for (TAdvToolBar* tb : ShownGroups(false))
        if (tb->GetVisible() && !GetCompact(tb)) return false;
    return true;
}

void TAdvPage::UpdateToolBarScroller() {
    if (ComponentState().Contains(csDesigning)) return;
    int fitting = std::max(1, CountFittingToolBars(0, true));
    int visible = 0;
    for (TAdvToolBar* tb : ShownGroups(false))
        if (tb->GetVisible()) ++visible;
    int steps = 0;
    if (fitting < visible && AllToolBarsCompact()) {
        int counted = 0;
        for (;;) {
            counted += std::max(1, CountFittingToolBars(counted, true));
            if (counted >= visible) break;
            ++steps;
        }
    }
    FToolBarScroller->SetMin(0);
    FToolBarScroller->SetMax(steps);
    FToolBarScroller->SetPosition(std::min(FToolBarScroller->GetPosition(), FToolBarScroller->GetMax()));
    TCustomAdvToolBarStyler* styler = FAdvToolBarPager ? FAdvToolBarPager->CurrentToolBarStyler() : nullptr;
    auto place = [&](TAdvPageScrollButton*& Btn, bool Show, bool Left) {
        if (Show) {
            if (!Btn) {
                Btn = Create<TAdvPageScrollButton>(this);
                Btn->SetAlign(Left ? alLeft : alRight);
                Btn->SetWidth(12);
                Btn->SetButtonPosition(Left ? bpLeft : bpRight);
                Btn->SetScrollArrow(Left ? saLeft : saRight);
                Btn->OnClick = TNotifyEvent(this, Left ? &TAdvPage::LeftATBScrollClick : &TAdvPage::RightATBScrollClick);
                Btn->SetParent(this);
            }
            if (styler) Btn->GetAppearance()->Assign(styler->GetCompactGlowButtonAppearance());
            Btn->SetVisible(true);
            Btn->BringToFront();
        } else if (Btn) {
            Btn->SetVisible(false);
        }
    };
    place(FLeftScrollBtn, FToolBarScroller->CanGoBack(), true);
    place(FRightScrollBtn, FToolBarScroller->CanGoForward(), false);
}

int TAdvPage::ScrollToolBars(int Delta) {
    int visible = 0;
    for (TAdvToolBar* tb : ShownGroups(false))
        if (tb->GetVisible()) ++visible;
    int steps = 0, target = FLeftATBIndex;
    if (Delta > 0) {
        steps = std::min(Delta, FToolBarScroller->GetMax() - FToolBarScroller->GetPosition());
        if (!FToolBarScroller->CanGoForward() || steps <= 0) return 0;
        FToolBarScroller->SetPosition(FToolBarScroller->GetPosition() + steps);
        for (int s = 0; s < steps && target < visible; ++s) target += std::max(1, CountFittingToolBars(FLeftATBIndex, true));
        target = std::min(target, visible - 1);
    } else if (Delta < 0) {
        steps = std::min(-Delta, FToolBarScroller->GetPosition() - FToolBarScroller->GetMin());
        if (!FToolBarScroller->CanGoBack() || FLeftATBIndex <= 0 || steps <= 0) return 0;
        FToolBarScroller->SetPosition(FToolBarScroller->GetPosition() - steps);
        for (int s = 0; s < steps && target > 0; ++s)
            target -= std::max(1, CountFittingToolBars(FLeftATBIndex - 1, false));
        target = std::max(target, 0);
    } else {
        return 0;
    }
    ScrollToToolBar(target);
    if (FLeftScrollBtn) FLeftScrollBtn->Invalidate();
    if (FRightScrollBtn) FRightScrollBtn->Invalidate();
    return steps;
}

void TAdvPage::ScrollToToolBar(int Index) {
    auto groups = ShownGroups(false);
    if (FUpdatingATBPosition || Index < 0 || Index >= static_cast<int>(groups.size())) return;
    {
        FUpdatingATBPosition = true;
        TScopeExit done([this] { FUpdatingATBPosition = false; });
        auto shift = [&](int D) {
            for (TAdvToolBar* tb : groups) tb->SetLeft(tb->GetLeft() + D);
        };
        if (Index > FLeftATBIndex) {
            while (Index - 1 > FLeftATBIndex && CountFittingToolBars(Index - 1, true) > CountFittingToolBars(Index, true))
                --Index;
            if (Index > FLeftATBIndex) {
                TAdvToolBar* target = groups[static_cast<size_t>(Index)];
                TAdvToolBar* last = groups.back();
                for (int guard = 0; guard < 10000; ++guard) {
                    int remaining = std::min(last->GetLeft() + last->GetWidth() - (FWidth - 3), target->GetLeft() - 3);
                    if (remaining <= 0) break;
                    shift(-std::min(5, remaining));
                }
                FLeftATBIndex = Index;
            }
        } else {
            int t = std::max(0, Index);
            TAdvToolBar* target = groups[static_cast<size_t>(t)];
            for (int guard = 0; guard < 10000; ++guard) {
                int remaining = 3 - target->GetLeft();
                if (remaining <= 0) break;
                shift(std::min(5, remaining));
            }
            FLeftATBIndex = t;
        }
    }
    UpdateToolBarScroller();
}

void TAdvPage::ResetToolBarScroll() {
    bool scrolled = FLeftATBIndex != 0;
    FLeftATBIndex = 0;
    FToolBarScroller->SetMin(0);
    FToolBarScroller->SetMax(0);
    FToolBarScroller->SetPosition(0);
    if (scrolled) ArrangeToolBars();
    UpdateToolBarScroller();
}

// ---------------------------------------------------------------------------
// What a page's groups ask of it

TGroupAppearance* TAdvPage::PageTabGroupAppearance() {
    if (!FAdvToolBarPager || FAdvToolBarPager->GetActivePage() != this) return nullptr;
    int g = FAdvToolBarPager->GetTabGroupIndex(GetPageIndex());
    return g >= 0 ? FAdvToolBarPager->TabGroupAppearance(g) : nullptr;
}

TToolBarAppearance* TAdvPage::PageTonesToolBarAppearance() {
    return FAdvToolBarPager && FAdvToolBarPager->GetItones() ? FAdvToolBarPager->GetTonesToolBarAppearance() : nullptr;
}

TColor TAdvPage::PageTonesCaptionTextColor() {
    return FAdvToolBarPager && FAdvToolBarPager->GetItones() ? FAdvToolBarPager->GetToolBarCaptionTextColor() : clNone;
}

// ---------------------------------------------------------------------------
// Drawn scroll arrows

TRect TAdvToolBarPager::GetScrollArrowsRect() {
    if (!FTabScroller || !FTabScroller->GetVisible()) return kEmptyRect;
    TRect a = GetTabAreaRect();
    return TRect(a.Right + 2, a.Top, a.Right + 34, a.Bottom);
}

TRect TAdvToolBarPager::GetLeftArrowRect() {
    TRect r = GetScrollArrowsRect();
    if (IsEmptyRect(r)) return r;
    r.Right = r.Left + r.Width() / 2 - 1;
    return r;
}

TRect TAdvToolBarPager::GetRightArrowRect() {
    TRect r = GetScrollArrowsRect();
    if (IsEmptyRect(r)) return r;
    r.Left = r.Left + r.Width() / 2;
    return r;
}

bool TAdvToolBarPager::PtInLeftArrow(int X, int Y) {
    TRect r = GetLeftArrowRect();
    return !IsEmptyRect(r) && X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom;
}

bool TAdvToolBarPager::PtInRightArrow(int X, int Y) {
    TRect r = GetRightArrowRect();
    return !IsEmptyRect(r) && X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom;
}

namespace {

// A solid arrowhead 9 pixels high: the vertical edge at EdgeX, the point at
// TipX, drawn with lines.
void DrawArrowHead(TCanvas* Canvas, TColor Color, int EdgeX, int TipX, int Top) {
    Canvas->GetPen()->SetColor(Color);
    int step = EdgeX > TipX ? -1 : 1, n = std::abs(EdgeX - TipX), mid = Top + 4;
    for (int i = 0; i <= n; ++i) {
        int half = 4 - (4 * i) / std::max(1, n);
        int x = EdgeX + step * i;
        Canvas->MoveTo(x, mid - half);
        Canvas->LineTo(x, mid + half + 1);
    }
}

}  // namespace

void TAdvToolBarPager::PaintLeftArrow(TCanvas* ACanvas) {
    TRect r = GetLeftArrowRect();
    if (IsEmptyRect(r)) return;
    TTabAppearance* a = CurrentTabAppearance();
    TColor c = FLeftArrowDown ? a->GetColorSelected() : FLeftArrowHot ? a->GetColorMirrorHotTo() : a->GetTextColor();
    if (!FTabScroller->CanGoBack()) c = clGray;
    DrawArrowHead(ACanvas, c, r.Left + 9, r.Left + 4, r.Top + (r.Height() - 12) / 2);
}

void TAdvToolBarPager::PaintRightArrow(TCanvas* ACanvas) {
    TRect r = GetRightArrowRect();
    if (IsEmptyRect(r)) return;
    TTabAppearance* a = CurrentTabAppearance();
    TColor c = FRightArrowDown ? a->GetColorSelected() : FRightArrowHot ? a->GetColorMirrorHotTo() : a->GetTextColor();
    if (!FTabScroller->CanGoForward()) c = clGray;
    DrawArrowHead(ACanvas, c, r.Left + 3, r.Left + 8, r.Top + (r.Height() - 12) / 2);
}

void TAdvToolBarPager::PaintScrollArrows(TCanvas* ACanvas) {
    PaintLeftArrow(ACanvas);
    PaintRightArrow(ACanvas);
}
