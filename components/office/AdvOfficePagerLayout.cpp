// The pager's tab layout: the regions of the tab strip, tab lengths, which
// tabs show when they do not all fit, the scroller, page rectangles, check
// boxes and the glass predicates.
#include "AdvOfficePager.h"

#include <algorithm>

using namespace AdvOfficePager;

TRect TAdvOfficePager::GetTabsArea() {
    TRect r = GetClientRect();
    int H = FTabSettings->GetHeight();
    switch (FTabPosition) {
    case tpTop: r.Bottom = r.Top + H; break;
    case tpBottom: r.Top = r.Bottom - H; break;
    case tpLeft: r.Right = r.Left + H; break;
    case tpRight: r.Left = r.Right - H; break;
    }
    return r;
}

int TAdvOfficePager::ScrollButtonCount() const {
    return 2 + (FButtonSettings->GetFirstButton() ? 1 : 0) + (FButtonSettings->GetLastButton() ? 1 : 0);
}

TRect TAdvOfficePager::GetButtonsRect() {
    TRect cr = GetClientRect(), r;
    int H = FTabSettings->GetHeight(), O = FTabOffSet, PM = FPageMargin, BS = FButtonSettings->GetButtonSize();
    int EM = FTabSettings->GetEndMargin();
    switch (FTabPosition) {
    case tpTop:
        r.Bottom = cr.Top + O + H, r.Top = r.Bottom - BS - 8;
        r.Right = cr.Right - EM - PM - 3;
        break;
    case tpBottom:
        r.Top = cr.Bottom - H - O, r.Bottom = r.Top + BS + 8;
        r.Right = cr.Right - EM - PM - 3;
        break;
    case tpLeft:
        r.Right = cr.Left + O + H, r.Left = r.Right - BS - 8;
        r.Bottom = cr.Bottom - EM - PM - 3;
        break;
    case tpRight:
        r.Left = cr.Right - H - O, r.Right = r.Left + BS + 8;
        r.Bottom = cr.Bottom - EM - PM - 3;
        break;
    }
    int len = 3;
    if (FTabScroller->GetVisible()) {
        int n = ScrollButtonCount();
        len += n * BS + 2 * n;
    }
    if (FButtonSettings->GetPageListButton()) len += BS + 3;
    if (FButtonSettings->GetCloseButton() && !FCloseOnTab) len += BS + 3;
    if (FButtonSettings->GetClosedListButton() && FClosedPageList->Count() > 0) len += BS + 3;
    if (IsHorizontal())
        r.Left = r.Right - len;
    else
        r.Top = r.Bottom - len;
    return r;
}

TRect TAdvOfficePager::GetTabsRect() {
    TRect cr = GetClientRect(), b = GetButtonsRect(), r;
    int H = FTabSettings->GetHeight(), O = FTabOffSet, PM = FPageMargin, SM = FTabSettings->GetStartMargin();
    switch (FTabPosition) {
    case tpTop:
        r.Top = cr.Top + O, r.Bottom = r.Top + H;
        r.Left = cr.Left + SM + PM, r.Right = b.Left;
        break;
    case tpBottom:
        r.Top = cr.Bottom - H - O, r.Bottom = cr.Bottom - O;
        r.Left = cr.Left + SM + PM, r.Right = b.Left;
        break;
    case tpLeft:
        r.Top = cr.Top + SM + PM, r.Bottom = b.Top;
        r.Left = cr.Left + O, r.Right = r.Left + H;
        break;
    case tpRight:
        r.Top = cr.Top + SM + PM, r.Bottom = b.Top;
        r.Left = cr.Right - H - O, r.Right = cr.Right - O;
        break;
    }
    if (FButtonSettings->GetShowInsertButton()) {
        int cut = FButtonSettings->GetButtonSize() + 6;
        if (IsHorizontal())
            r.Right -= cut;
        else
            r.Bottom -= cut;
    }
    return r;
}

TRect TAdvOfficePager::GetPageRect() {
    TRect r = GetClientRect();
    int H = FTabSettings->GetHeight(), PM = FPageMargin;
    bool glass = IsOnGlassFrame();
    switch (FTabPosition) {
    case tpTop:
        r.Top += H;
        if (!glass) r.Left += PM, r.Right -= PM;
        if (!(glass && GetAlign() == alClient)) r.Bottom -= PM + 1;
        break;
    case tpBottom:
        r.Top += PM + 1;
        if (!glass) r.Left += PM, r.Right -= PM;
        r.Bottom -= H;
        break;
    case tpLeft:
        r.Top += PM + 1, r.Left += H, r.Bottom -= PM + 1;
        if (!glass) r.Right -= PM;
        break;
    case tpRight:
        r.Top += PM + 1, r.Right -= H, r.Bottom -= PM + 1;
        if (!glass) r.Left += PM;
        break;
    }
    if (FItones) {
        if (FTabPosition == tpBottom)
            r.Top -= 1;
        else
            r.Bottom += 1;
    }
    return r;
}

TSize TAdvOfficePager::GetTabImageSize(int PageIndex) {
    if (PageIndex < 0 || PageIndex >= GetAdvPageCount()) return TSize(0, 0);
    TAdvOfficePage* p = PageAt(PageIndex);
    bool disabled = !p->GetTabEnabled();
    TGDIPPicture* pic = p->GetPicture();
    if (disabled && !p->GetDisabledPicture()->GetEmpty()) pic = p->GetDisabledPicture();
    if (!pic->GetEmpty()) return TSize(pic->GetWidth(), pic->GetHeight());
    if ((FImages || FDisabledImages) && p->GetImageIndex() >= 0) {
        TCustomImageList* list = disabled && FDisabledImages ? FDisabledImages : FImages;
        if (list) return TSize(list->GetWidth(), list->GetHeight());
    }
    return TSize(0, 0);
}

bool TAdvOfficePager::IsPlainTabShape() {
    int r = FTabSettings->GetRounding();
    if (!IsHorizontal() && !FRotateTabLeftRight) return r == 1;
    return FTabSettings->GetShape() == tsRectangle && r == 1;
}

int TAdvOfficePager::GetLeftRampSize() {
    TAdvTabShape s = FTabSettings->GetShape();
    if (IsPlainTabShape() || (!IsHorizontal() && !FRotateTabLeftRight)) return 0;
    return (s == tsLeftRamp || s == tsLeftRightRamp) ? FTabSettings->GetRounding() * 2 + 5 : 0;
}

int TAdvOfficePager::GetRightRampSize() {
    TAdvTabShape s = FTabSettings->GetShape();
    if (IsPlainTabShape() || (!IsHorizontal() && !FRotateTabLeftRight)) return 0;
    return (s == tsRightRamp || s == tsLeftRightRamp) ? FTabSettings->GetRounding() * 2 + 5 : 0;
}

int TAdvOfficePager::GetTabLength(int PageIndex) {
    TAdvOfficePage* p = PageAt(PageIndex);
    // Tabs are also measured while the pager is read, before it has a
    // window: the measure makes neither the pager's nor the form's window.
    AdvOfficePager::TTabAppearance* ta = TabAppearanceOf(p);
    TTextMeasure measure(ta->GetFont());
    TSize img = GetTabImageSize(PageIndex);
    TImagePosition ip = FTabSettings->GetImagePosition();
    int BS = FButtonSettings->GetButtonSize();
    int len;
    if (IsHorizontal()) {
        TRect t = DrawPagerText(measure.Canvas(ta->GetFont()), 0, TRect(0, 0, 1000, 100), p->GetCaption(), p->GetWideCaption(), ta->GetFont(),
                                p->GetTabEnabled(), false, FAntiAlias, FTabPosition, false,
                                FTabSettings->GetWordWrap());
        int W = t.Right;
        len = GetLeftRampSize() + FTabSettings->GetLeftMargin() + W + FTabSettings->GetRightMargin() +
              GetRightRampSize() + 3;
        if (ip == ipLeft || ip == ipRight) len += img.cx + (img.cx > 0 ? 2 : 0);
    } else {
        int W = 0, Ht = 0;
        String text = !p->GetCaption().empty() ? p->GetCaption() : p->GetWideCaption();
        if (!text.empty()) {
            TRect rc = measure.TextRect(text, DT_SINGLELINE);
            W = rc.Right, Ht = rc.Bottom;
        }
        int a = FTabSettings->GetLeftMargin() + W + 5 + FTabSettings->GetRightMargin();
        int b = Ht;
        if (ip == ipLeft || ip == ipRight) {
            a += img.cx + 2;
            b = std::max(b, int(img.cy));
        } else {
            b += img.cy + 2;
        }
        b += 12;
        if (!FRotateTabLeftRight) return FTabSettings->GetWidth() > 0 ? FTabSettings->GetWidth() : b;
        len = a + GetLeftRampSize() + GetRightRampSize();
    }
    if (FButtonSettings->GetCloseButton() && FCloseOnTab && p->GetShowClose()) len += BS + 4;
    if (p->GetShowCheckBox()) len += 20;
    if (FTabSettings->GetWidth() > 0) len = FTabSettings->GetWidth();
    return len;
}

bool TAdvOfficePager::CalcTabRect(int StartIndex, int PageIndex, TRect& R, bool UseScroller) {
    R = TRect(-1, -1, -1, -1);
    if (PageIndex < 0 || PageIndex >= GetAdvPageCount() || !PageAt(PageIndex)->GetTabVisible()) return false;
    TRect run = GetTabsRect();
    int fixed = ComponentState().Contains(csDesigning) ? 0 : FFixedTabs;
    int pos = 0, spacing = FTabSettings->GetSpacing();
    bool horiz = IsHorizontal();
    if (FUseMaxSpace) {
        TRect area = GetTabsArea();
        int end = (horiz ? area.Right : area.Bottom) - FTabSettings->GetEndMargin() - FPageMargin - 3;
        if (horiz)
            run.Right = end;
        else
            run.Bottom = end;
    }
    int start = horiz ? run.Left : run.Top;
    int limit = (horiz ? run.Right : run.Bottom) - FPageMargin;
    for (int index = 0; index <= PageIndex; ++index) {
        TAdvOfficePage* p = PageAt(index);
        if (!p->GetTabVisible() || !(index >= StartIndex || index < fixed)) continue;
        int length = GetTabLength(index);
        if (start + length > limit) {
            bool goOn = (UseScroller && (!FTabScroller->GetVisible() || index != PageIndex ||
                                          FTabScroller->GetPosition() == PageIndex)) ||
                        (index < fixed && StartIndex == 0);
            if (!goOn) break;
        }
        bool place = true;
        if (UseScroller && FTabScroller->GetVisible() && pos < FTabScroller->GetPosition()) {
            if (index < fixed && StartIndex == 0)
                --pos;
            else
                place = false;
        }
        if (place) {
            TRect t = horiz ? TRect(start, run.Top, start + length, run.Bottom)
                            : TRect(run.Left, start, run.Right, start + length);
            if (index == PageIndex) R = t;
            start += length + spacing;
        }
        ++pos;
    }
    return R.Left != -1;
}

TRect TAdvOfficePager::GetTabRect(int PageIndex) {
    TRect r;
    CalcTabRect(0, PageIndex, r, true);
    return r;
}

int TAdvOfficePager::IndexOfTabAt(int X, int Y) {
    for (int i = 0; i < GetAdvPageCount(); ++i) {
        TRect r = GetTabRect(i);
        if (r.Left >= 0 && PtInTRect(r, TPoint(X, Y))) return i;
    }
    return -1;
}

int TAdvOfficePager::VisibleTabCount() const {
    int n = 0;
    for (int i = 0; i < GetAdvPageCount(); ++i)
        if (PageAt(i)->GetTabVisible()) ++n;
    return n;
}

int TAdvOfficePager::CalcMaxScrollPos(bool& Fits) {
    int last = -1;
    for (int i = GetAdvPageCount() - 1; i >= 0; --i)
        if (PageAt(i)->GetTabVisible()) {
            last = i;
            break;
        }
    if (last <= 0) return 0;
    bool designing = ComponentState().Contains(csDesigning);
    for (int s = 0;;) {
        TRect r;
        CalcTabRect(s, last, r, false);
        if (r.Left != -1) {
            int result = 0;
            for (int i = 0; i < s; ++i)
                if (PageAt(i)->GetTabVisible()) ++result;
            if (FFixedTabs > 0 && !designing && result > 0) result -= FFixedTabs;
            Fits = true;
            return result;
        }
        ++s;
        if (s >= GetAdvPageCount()) return 0;
        FTabScroller->SetVisible(true);
    }
}

void TAdvOfficePager::UpdateTabScroller() {
    if (FDestroying || !FTabScroller) return;
    bool fits = false;
    bool designing = ComponentState().Contains(csDesigning);
    FUseMaxSpace = false;
    if (!FButtonSettings->GetScrollButtonsAlways()) FTabScroller->SetVisible(false);
    FTabScroller->SetMin(0);
    int mx = CalcMaxScrollPos(fits);
    FTabScroller->SetMax(mx);
    if (FTabScroller->GetMax() == 0 && !fits) {
        if (FFixedTabs > 0 && !designing) {
            FTabScroller->SetMax(std::max(0, VisibleTabCount() - FFixedTabs));
        } else {
            FUseMaxSpace = true;
            FTabScroller->SetMax(CalcMaxScrollPos(fits));
            if (FTabScroller->GetMax() == 0) FTabScroller->SetMax(std::max(0, VisibleTabCount() - 1));
        }
    }
    if (fits) {
        if (FTabScroller->GetPosition() > FTabScroller->GetMax()) FTabScroller->SetPosition(FTabScroller->GetMax());
        int probe = -1, count = 0;
        int from = (FFixedTabs > 0 && !designing) ? FFixedTabs : 0;
        for (int i = from; i < GetAdvPageCount(); ++i) {
            if (!PageAt(i)->GetTabVisible()) continue;
            if (count >= FTabScroller->GetPosition()) {
                probe = (FFixedTabs > 0 && !designing) ? i : count;
                break;
            }
            ++count;
        }
        if (probe >= 0 && GetTabRect(probe).Right == -1 && FTabScroller->GetPosition() > 0 &&
            FTabSettings->GetEndMargin() == 0) {
            FUseMaxSpace = true;
            FTabScroller->SetMax(CalcMaxScrollPos(fits));
            if (FTabScroller->GetMax() == 0) FUseMaxSpace = false;
        }
    }
    FTabScroller->SetVisible(FTabScroller->GetMin() < FTabScroller->GetMax() ||
                             FButtonSettings->GetScrollButtonsAlways());
    if (FTabScroller->GetPosition() > FTabScroller->GetMax()) FTabScroller->SetPosition(FTabScroller->GetMax());
    UpdateButtons();
}

void TAdvOfficePager::ScrollFirst() {
    if (!FTabScroller->GetVisible() || !FTabScroller->CanGoBack()) return;
    FTabScroller->SetPosition(FTabScroller->GetMin());
    InvalidateTab(-1);
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

void TAdvOfficePager::ScrollPrev() {
    if (!FTabScroller->GetVisible() || !FTabScroller->CanGoBack()) return;
    FTabScroller->SetPosition(FTabScroller->GetPosition() - 1);
    InvalidateTab(-1);
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

void TAdvOfficePager::ScrollNext() {
    if (!FTabScroller->GetVisible() || !FTabScroller->CanGoForward()) return;
    FTabScroller->SetPosition(FTabScroller->GetPosition() + 1);
    InvalidateTab(-1);
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

void TAdvOfficePager::ScrollLast() {
    if (!FTabScroller->GetVisible() || !FTabScroller->CanGoForward()) return;
    FTabScroller->SetPosition(FTabScroller->GetMax());
    InvalidateTab(-1);
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

void TAdvOfficePager::UpdatePageBounds() {
    if (FDestroying) return;
    // A page's sizing handlers may free the pager.
    TFreeGuard guard(this);
    for (int i = 0; i < GetAdvPageCount(); ++i) {
        SetPageBounds(PageAt(i));
        if (guard.Freed()) return;
    }
}

void TAdvOfficePager::SetPageBounds(TAdvOfficePage* Page) {
    if (IndexOfPage(Page) < 0) return;
    TRect r = GetPageRect();
    // A page already in place is left alone: every move of one of the
    // pager's own buttons realigns the pager, and a page's sizing handlers
    // (run even for an unchanged size) could free the pager in the middle
    // of its button layout. The size changes themselves (the pager's size,
    // its tabs' height and side, its margin) size the pages first and stop
    // once the pager is gone.
    if (Page->GetBoundsRect() == r) return;
    Page->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TAdvOfficePager::InvalidateTab(int PageIndex) {
    if (!HandleAllocated()) return;
    TRect r = (PageIndex >= 0 && PageIndex < GetAdvPageCount()) ? GetTabRect(PageIndex) : GetTabsArea();
    if (r.Left < 0) r = GetTabsArea();
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    InvalidateRect(GetHandle(), &rc, TRUE);
}

void TAdvOfficePager::InvalidateTabCaches() {
    for (int i = 0; i < GetAdvPageCount(); ++i) PageAt(i)->FValidCache = false;
}

TRect TAdvOfficePager::GetCheckBoxRect(int PageIndex) {
    TRect t = GetTabRect(PageIndex);
    if (t.Left < 0) return t;
    int BS = FButtonSettings->GetButtonSize();
    bool closeShows = FButtonSettings->GetCloseButton() && FCloseOnTab && PageAt(PageIndex)->GetShowClose() &&
                      (PageIndex == FActivePageIndex || FShowCloseOnNonSelectedTabs);
    int closeLen = closeShows ? BS : 0;
    TRect r;
    if (IsHorizontal()) {
        int left = t.Left + 5 + (closeShows && FCloseOnTabPosition == cpLeft ? BS : 0);
        r = TRect(left, t.Top + (t.Height() - 15) / 2, left + 15, t.Top + (t.Height() - 15) / 2 + 15);
    } else if (FRotateTabLeftRight) {
        int left = t.Left + (t.Width() - 15) / 2;
        int top = FTabPosition == tpLeft ? t.Bottom - closeLen - 20 : t.Top + 5 + closeLen;
        r = TRect(left, top, left + 15, top + 15);
    } else {
        int left = FTabPosition == tpLeft ? t.Left + 5 : t.Right - 20;
        r = TRect(left, t.Top + 5, left + 15, t.Top + 20);
    }
    return r;
}

bool TAdvOfficePager::IsOnCheckBox(int PageIndex, int X, int Y) {
    if (PageIndex < 0 || PageIndex >= GetAdvPageCount() || !PageAt(PageIndex)->GetShowCheckBox()) return false;
    return PtInTRect(GetCheckBoxRect(PageIndex), TPoint(X, Y));
}

bool TAdvOfficePager::UseAeroGlass() {
    return FTabSettings->GetGlass() && FIsAeroVista && FTransparent && !ComponentState().Contains(csDesigning);
}

bool TAdvOfficePager::IsOnGlassFrame() {
    if (!UseAeroGlass()) return false;
    auto* form = dynamic_cast<TCustomForm*>(GetParent());
    if (!form || !form->GetGlassFrame()->GetEnabled()) return false;
    TAlign a = GetAlign();
    return a == alTop || a == alBottom || a == alClient;
}

void TAdvOfficePager::UpdateGlassFrame() {
    const TComponentState& st = ComponentState();
    if (!st.Contains(csDesigning) || st.Contains(csLoading)) return;
    auto* form = dynamic_cast<TCustomForm*>(GetParent());
    TAlign a = GetAlign();
    bool aligned = form && (a == alTop || a == alBottom || a == alClient);
    if (FTabSettings->GetGlass()) {
        SetTransparent(true);
        if (aligned) {
            form->GetGlassFrame()->SetTop(27);
            form->GetGlassFrame()->SetEnabled(true);
        }
    } else {
        SetTransparent(false);
        if (aligned && form->GetGlassFrame()->GetTop() == 27) {
            form->GetGlassFrame()->SetTop(0);
            form->GetGlassFrame()->SetEnabled(false);
        }
    }
}

TSize TAdvOfficePager::GetTabTextSize(int PageIndex) {
    TAdvOfficePage* p = PageAt(PageIndex);
    bool wide = p->GetCaption().empty();
    String text = wide ? p->GetWideCaption() : p->GetCaption();
    TRect rc;
    if (!text.empty()) rc = TTextMeasure(GetPagerTabAppearance()->GetFont()).TextRect(text, DT_SINGLELINE);
    int w = rc.Right;
    // GDI+ text runs wider than the GDI measure.
    if (FAntiAlias == aaNone || FAntiAlias == aaClearType) w += wide ? int(text.size()) : int(text.size()) / 3;
    return TSize(w, rc.Bottom);
}

bool TAdvOfficePager::GetTabContentRects(int PageIndex, TRect& CloseRect, TRect& ImageRect, TRect& TextRect) {
    CloseRect = ImageRect = TextRect = TRect(0, 0, 0, 0);
    if (FTabSettings->GetHeight() <= 0 || FTabSettings->GetWidth() <= 0) return false;
    TRect t = GetTabRect(PageIndex);
    if (t.Left < 0) return false;
    TSize img = GetTabImageSize(PageIndex);
    TSize txt = GetTabTextSize(PageIndex);
    int BS = FButtonSettings->GetButtonSize();
    bool active = PageIndex == FActivePageIndex;
    int cs = FCloseOnTab ? BS : 0;
    bool closeShown = FCloseOnTab && active;
    bool closeLeft = closeShown && FCloseOnTabPosition == cpLeft, closeRight = closeShown && FCloseOnTabPosition == cpRight;
    TImagePosition ip = FTabSettings->GetImagePosition();
    bool rotated = IsRotated();
    int w = (ip == ipTop || ip == ipBottom) ? 0 : int(img.cx), h = int(img.cy);
    int avail = (rotated ? t.Height() : t.Width());
    if (active && cs > 0) avail -= cs + 4;
    if (w > 0) avail -= w + 2;
    avail -= txt.cx;
    int half = avail / 2;
    TAdvTabShape shape = FTabSettings->GetShape();
    bool leftRamp = shape == tsLeftRamp || shape == tsLeftRightRamp;
    bool rightRamp = shape == tsRightRamp || shape == tsLeftRightRamp;
    int W = txt.cx;
    if (!rotated) {
        int L = t.Left, R = t.Right;
        if (rightRamp) R -= FTabSettings->GetRounding();
        if (FTabSettings->GetAlignment() != taCenter) return true;
        int x = std::max(L + half, L);
        if (closeLeft) CloseRect.Left = x, CloseRect.Right = x + BS, x += BS + 4;
        if (ip == ipLeft) ImageRect.Left = x, x += w + 2;
        TextRect.Left = x, TextRect.Right = x + W, x = std::min(x + W, R);
        if (ip == ipRight) ImageRect.Left = x + 2, x += w + 2;
        if (closeRight) CloseRect.Left = x + 4, CloseRect.Right = x + BS + 4;
        return true;
    }
    int T = t.Top, B = t.Bottom;
    if (leftRamp) B -= FTabSettings->GetRounding();
    if (rightRamp) T += FTabSettings->GetRounding();
    TAlignment al = FTabSettings->GetAlignment();
    if (al == taLeftJustify) return true;
    int hh = (ip == ipLeft || ip == ipRight) ? h : 0;
    bool up = (FTabPosition == tpLeft && al == taCenter) || (FTabPosition == tpRight && al == taRightJustify);
    // The reading order: close on the left, image on the left, text, image
    // on the right, close on the right; which end starts depends on side
    // and alignment. What comes before the text leaves its gap behind it,
    // what follows the text keeps its gap in front.
    bool leftFirst = al == taCenter;
    int y = FTabPosition == tpLeft ? (al == taCenter ? std::min(B - half, B) : T)
                                   : (al == taCenter ? std::min(T + half, B) : B);
    auto leading = [&](TRect& r, int len, int gap) {
        if (up) {
            r.Bottom = y, r.Top = y - len, y = r.Top - gap;
        } else {
            r.Top = y, r.Bottom = y + len, y = r.Bottom + gap;
        }
    };
    auto trailing = [&](TRect& r, int len, int gap) {
        if (up) {
            r.Bottom = y - gap, r.Top = r.Bottom - len, y = r.Top;
        } else {
            r.Top = y + gap, r.Bottom = r.Top + len, y = r.Bottom;
        }
    };
    if (leftFirst) {
        if (closeLeft) leading(CloseRect, BS, 4);
        if (ip == ipLeft) leading(ImageRect, hh, 2);
    } else {
        if (closeRight) leading(CloseRect, BS, 4);
        if (ip == ipRight) leading(ImageRect, hh, 2);
    }
    if (up) {
        TextRect.Bottom = y, TextRect.Top = y - W;
        y = std::max(y - W, T);
    } else {
        TextRect.Top = y, TextRect.Bottom = y + W;
        // On the left, right-justified text ends by the centred layout's start.
        y = std::min(y + W, FTabPosition == tpLeft ? std::min(B - half, B) : B);
    }
    if (leftFirst) {
        if (ip == ipRight) trailing(ImageRect, hh, 2);
        if (closeRight) trailing(CloseRect, BS, 4);
    } else {
        if (ip == ipLeft) trailing(ImageRect, hh, 2);
        if (closeLeft) trailing(CloseRect, BS, 4);
    }
    return true;
}
