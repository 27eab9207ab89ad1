// The pager's buttons (scroll, page list, closed list, close, insert),
// closing and reopening pages, the mouse handlers, reordering tabs with the
// arrow window, and undocking a page into a floating window and back.
#include "AdvOfficePager.h"

#include <algorithm>

using namespace AdvOfficePager;

namespace {

TRect NoRect() { return TRect(-1, -1, -1, -1); }

}  // namespace

// ---------------------------------------------------------------------------
// Button rectangles

TRect TAdvOfficePager::PlaceAcross(TRect Along) {
    // Along holds the extent along the strip; across it, 5 pixels in from
    // the button area's edge next to the page.
    TRect a = GetButtonsRect();
    int BS = FButtonSettings->GetButtonSize();
    switch (FTabPosition) {
    case tpTop: Along.Bottom = a.Bottom - 5, Along.Top = Along.Bottom - BS; break;
    case tpBottom: Along.Top = a.Top + 5, Along.Bottom = Along.Top + BS; break;
    case tpLeft: Along.Right = a.Right - 5, Along.Left = Along.Right - BS; break;
    case tpRight: Along.Left = a.Left + 5, Along.Right = Along.Left + BS; break;
    }
    return Along;
}

TRect TAdvOfficePager::GetScrollButtonsRect() {
    if (!FTabScroller->GetVisible()) return NoRect();
    TRect a = GetButtonsRect();
    int BS = FButtonSettings->GetButtonSize(), n = ScrollButtonCount();
    TRect r;
    if (IsHorizontal())
        r.Left = a.Left, r.Right = a.Left + n * BS + 8;
    else
        r.Top = a.Top, r.Bottom = a.Top + n * BS + 8;
    return PlaceAcross(r);
}

namespace {

TRect Along(bool horiz, int start, int len) {
    return horiz ? TRect(start, 0, start + len, 0) : TRect(0, start, 0, start + len);
}

int EndOf(bool horiz, const TRect& r) { return horiz ? r.Right : r.Bottom; }
int StartOf(bool horiz, const TRect& r) { return horiz ? r.Left : r.Top; }

}  // namespace

TRect TAdvOfficePager::GetFirstButtonRect() {
    TRect g = GetScrollButtonsRect();
    if (g.Left < 0 || !FButtonSettings->GetFirstButton()) return NoRect();
    bool h = IsHorizontal();
    return PlaceAcross(Along(h, StartOf(h, g) + 3, FButtonSettings->GetButtonSize()));
}

TRect TAdvOfficePager::GetPrevButtonRect() {
    TRect g = GetScrollButtonsRect();
    if (g.Left < 0) return NoRect();
    bool h = IsHorizontal();
    int gap = h ? 2 : 3;
    TRect f = GetFirstButtonRect();
    int start = f.Left >= 0 ? EndOf(h, f) + gap : StartOf(h, g) + gap;
    return PlaceAcross(Along(h, start, FButtonSettings->GetButtonSize()));
}

TRect TAdvOfficePager::GetNextButtonRect() {
    TRect p = GetPrevButtonRect();
    if (p.Left < 0) return NoRect();
    bool h = IsHorizontal();
    return PlaceAcross(Along(h, EndOf(h, p) + 2, FButtonSettings->GetButtonSize()));
}

TRect TAdvOfficePager::GetLastButtonRect() {
    TRect n = GetNextButtonRect();
    if (n.Left < 0) return NoRect();
    if (!FButtonSettings->GetLastButton()) return n;
    bool h = IsHorizontal();
    return PlaceAcross(Along(h, EndOf(h, n) + 2, FButtonSettings->GetButtonSize()));
}

TRect TAdvOfficePager::GetClosedListButtonRect() {
    if (!FButtonSettings->GetClosedListButton()) return NoRect();
    bool h = IsHorizontal();
    int BS = FButtonSettings->GetButtonSize();
    TRect last = GetLastButtonRect();
    int start = last.Left >= 0 ? EndOf(h, last) + 3 : StartOf(h, GetButtonsRect()) + 3;
    return PlaceAcross(Along(h, start, BS));
}

TRect TAdvOfficePager::GetPageListButtonRect() {
    if (!FButtonSettings->GetPageListButton()) return NoRect();
    bool h = IsHorizontal();
    int BS = FButtonSettings->GetButtonSize();
    int start;
    TRect closed = GetClosedListButtonRect(), last = GetLastButtonRect();
    if (closed.Left >= 0 && FClosedPageList->Count() > 0)
        start = EndOf(h, closed) + 3;
    else if (last.Left >= 0)
        start = EndOf(h, last) + 3;
    else
        start = StartOf(h, GetButtonsRect()) + 3;
    return PlaceAcross(Along(h, start, BS));
}

TRect TAdvOfficePager::GetCloseButtonRect(int PageIndex) {
    bool h = IsHorizontal();
    int BS = FButtonSettings->GetButtonSize();
    if (PageIndex < 0 || !FCloseOnTab) {
        if (!FButtonSettings->GetCloseButton()) return NoRect();
        int start;
        TRect pl = GetPageListButtonRect(), cl = GetClosedListButtonRect(), last = GetLastButtonRect();
        if (pl.Left >= 0)
            start = EndOf(h, pl) + 2;
        else if (cl.Left >= 0 && FClosedPageList->Count() > 0)
            start = EndOf(h, cl) + 2;
        else if (last.Left >= 0)
            start = EndOf(h, last) + 3;
        else
            start = StartOf(h, GetButtonsRect()) + 3;
        return PlaceAcross(Along(h, start, BS));
    }
    if (PageIndex >= GetAdvPageCount() || !(PageIndex == FActivePageIndex || FShowCloseOnNonSelectedTabs))
        return NoRect();
    TRect t = GetTabRect(PageIndex);
    if (t.Left < 0) return NoRect();
    int L = t.Left, T = t.Top, R = t.Right, B = t.Bottom;
    int lr = GetLeftRampSize(), rr = GetRightRampSize();
    bool left = FCloseOnTabPosition == cpLeft;
    TRect r;
    // A fixed-width centred tab places its button by its content layout.
    TRect cr, ir, tr;
    bool content = FTabSettings->GetWidth() > 0 && FTabSettings->GetAlignment() == taCenter &&
                   GetTabContentRects(PageIndex, cr, ir, tr) && (cr.Right > cr.Left || cr.Bottom > cr.Top);
    switch (FTabPosition) {
    case tpTop:
    case tpBottom:
        r.Left = content ? cr.Left : (left ? L + lr + 4 : R - BS - rr - 4);
        r.Right = r.Left + BS;
        if (FTabPosition == tpTop)
            r.Bottom = B - 5, r.Top = B - BS - 5;
        else
            r.Top = T + 5, r.Bottom = r.Top + BS;
        break;
    case tpLeft:
        if (FRotateTabLeftRight) {
            r.Top = content ? cr.Top : (left ? B - BS - lr - 4 : T + rr + 4);
            r.Bottom = r.Top + BS;
            r.Right = R - 5, r.Left = r.Right - BS;
        } else {
            r.Left = left ? L + 4 : R - BS - 5;
            r.Right = r.Left + BS;
            r.Top = T + (t.Height() - BS) / 2, r.Bottom = r.Top + BS;
        }
        break;
    case tpRight:
        if (FRotateTabLeftRight) {
            r.Bottom = content ? cr.Bottom : (left ? T + lr + BS + 4 : B - rr - 4);
            r.Top = r.Bottom - BS;
            r.Left = L + 5, r.Right = r.Left + BS;
        } else {
            r.Left = left ? L + 5 : R - BS - 3;
            r.Right = r.Left + BS;
            r.Top = T + (t.Height() - BS) / 2, r.Bottom = r.Top + BS;
        }
        break;
    }
    return r;
}

TRect TAdvOfficePager::GetInsertButtonRect() {
    if (!FButtonSettings->GetShowInsertButton()) return NoRect();
    int BS = FButtonSettings->GetButtonSize();
    int last = -1;
    for (int i = GetAdvPageCount() - 1; i >= 0; --i)
        if (GetTabRect(i).Left >= 0) {
            last = i;
            break;
        }
    TRect run = GetTabsRect();
    TRect anchor = last >= 0 ? GetTabRect(last) : TRect(run.Left, run.Top, run.Left, run.Top);
    if (last < 0) {
        if (IsHorizontal())
            anchor.Top = run.Top, anchor.Bottom = run.Bottom;
        else
            anchor.Left = run.Left, anchor.Right = run.Right;
    }
    int L = anchor.Left, T = anchor.Top, R = anchor.Right, B = anchor.Bottom;
    TRect r;
    switch (FTabPosition) {
    case tpTop: r = TRect(R, T + 5, R + BS + 6, B - 8); break;
    case tpBottom: r = TRect(R, T + 8, R + BS + 6, B - 5); break;
    case tpLeft:
        r.Top = B, r.Bottom = B + BS + 6;
        if (FRotateTabLeftRight)
            r.Left = L + 5, r.Right = R - 8;
        else
            r.Right = R - 8, r.Left = R - BS - 9;
        break;
    case tpRight:
        r.Top = B, r.Bottom = B + BS + 6;
        if (FRotateTabLeftRight)
            r.Left = L + 8, r.Right = R - 5;
        else
            r.Left = L + 8, r.Right = L + BS + 9;
        break;
    }
    return r;
}

bool TAdvOfficePager::IsOnInsertButton(int X, int Y) {
    TRect r = GetInsertButtonRect();
    return r.Left >= 0 && PtInTRect(r, TPoint(X, Y));
}

// ---------------------------------------------------------------------------
// UpdateButtons

TAdvGlowButton* TAdvOfficePager::MakeGlowButton(TNotifyEvent Click) {
    auto* b = Create<TAdvGlowButton>(this);
    b->SetParent(this);
    b->OnClick = Click;
    return b;
}

void TAdvOfficePager::StyleButton(TAdvGlowButton* Button) {
    if (FItones && FTonesGlowButtonAppearance) {
        Button->GetAppearance()->Assign(FTonesGlowButtonAppearance);
        Button->SetRounded(false);
        String name;
        DefaultSystemFontName(name);
        Button->GetFont()->SetName(name);
    } else {
        Button->GetAppearance()->Assign(FCurrentOfficePagerStyler->GetGlowButtonAppearance());
    }
}

namespace {

void Place(TControl* c, const TRect& r) { c->SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

}  // namespace

void TAdvOfficePager::UpdateButtons() {
    if (FDestroying) return;
    if (!FPropertiesLoaded && !ComponentState().Contains(csDesigning)) return;
    bool anyTab = VisibleTabCount() > 0;
    UpdateCloseButtons(anyTab);
    UpdateClosedListButton();
    UpdatePageListButton(anyTab);
    UpdateScrollButtons();
}

// The close buttons: none, one on each tab (glow or chrome look) or one
// for the active page among the buttons.
void TAdvOfficePager::UpdateCloseButtons(bool anyTab) {
    if (!FButtonSettings->GetCloseButton()) {
        for (int i = 0; i < GetAdvPageCount(); ++i) ReleaseCloseButtons(PageAt(i));
        FreeAndNil(FCloseButtonGlobal);
    } else if (FCloseOnTab) {
        if (FCloseButtonGlobal) FCloseButtonGlobal->SetWidth(0);
        for (int i = 0; i < GetAdvPageCount(); ++i) UpdateTabCloseButton(i, anyTab);
    } else {
        for (int i = 0; i < GetAdvPageCount(); ++i)
            if (PageAt(i)->FCloseButton) PageAt(i)->FCloseButton->SetWidth(0);
        if (!FCloseButtonGlobal) FCloseButtonGlobal = MakeGlowButton(TNotifyEvent(this, &TAdvOfficePager::ClosePage));
        Place(FCloseButtonGlobal, GetCloseButtonRect(-1));
        StyleButton(FCloseButtonGlobal);
        FCloseButtonGlobal->SetPicture(FButtonSettings->GetCloseButtonPicture());
        FCloseButtonGlobal->SetHint(FButtonSettings->GetCloseButtonHint());
        FCloseButtonGlobal->SetShowHint(true);
        TAdvOfficePage* a = GetActivePage();
        bool closeEnabled = a ? a->GetShowClose() : (FShowCloseOnNonSelectedTabs && GetAdvPageCount() > 0);
        FCloseButtonGlobal->SetEnabled(anyTab && closeEnabled);
    }
}

// The close button on tab i, in the button settings' look.
void TAdvOfficePager::UpdateTabCloseButton(int i, bool anyTab) {
    TAdvOfficePage* p = PageAt(i);
    if (!p->GetShowClose()) {
        if (p->FCloseButton) p->FCloseButton->SetVisible(false);
        return;
    }
    TRect r = GetCloseButtonRect(i);
    TControl* btn;
    if (FButtonSettings->GetCloseButtonLook() == cblChrome) {
        if (p->FCloseButton) {
            TAdvGlowButton* old = p->FCloseButton;
            SetWatched(p, p->FCloseButton, nullptr);
            ReleaseCloseButton(old, 0);
        }
        if (!p->FCloseButtonChrome) {
            SetWatched(p, p->FCloseButtonChrome, Create<TAdvPagerButton>(this));
            p->FCloseButtonChrome->SetParent(this);
            p->FCloseButtonChrome->OnClick = TNotifyEvent(this, &TAdvOfficePager::ClosePage);
        }
        btn = p->FCloseButtonChrome;
    } else {
        if (p->FCloseButtonChrome) {
            TAdvPagerButton* old = p->FCloseButtonChrome;
            SetWatched(p, p->FCloseButtonChrome, nullptr);
            ReleaseCloseButton(old, 1);
        }
        if (!p->FCloseButton) {
            SetWatched(p, p->FCloseButton, MakeGlowButton(TNotifyEvent()));
            p->FCloseButton->OnMouseUp = TMouseEvent(this, &TAdvOfficePager::CloseButtonMouseUp);
        }
        p->FCloseButton->SetPicture(FButtonSettings->GetCloseButtonPicture());
        StyleButton(p->FCloseButton);
        btn = p->FCloseButton;
    }
    bool shows = (FShowCloseOnNonSelectedTabs || i == FActivePageIndex) && r.Left >= 0;
    if (shows) Place(btn, r);
    btn->SetTag(i);
    btn->SetHint(FButtonSettings->GetCloseButtonHint());
    btn->SetShowHint(true);
    btn->SetEnabled(anyTab);
    btn->SetVisible(shows);
    if (!shows) btn->SetWidth(0);
}

void TAdvOfficePager::UpdatePageListButton(bool anyTab) {
    if (FButtonSettings->GetPageListButton()) {
        if (!FPageListButton) FPageListButton = MakeGlowButton(TNotifyEvent(this, &TAdvOfficePager::PageListButtonClick));
        Place(FPageListButton, GetPageListButtonRect());
        StyleButton(FPageListButton);
        FPageListButton->SetPicture(FButtonSettings->GetPageListButtonPicture());
        FPageListButton->SetHint(FButtonSettings->GetPageListButtonHint());
        FPageListButton->SetShowHint(true);
        FPageListButton->SetEnabled(anyTab);
    } else {
        FreeAndNil(FPageListButton);
    }
}

// The first, previous, next and last buttons while the tabs scroll; side
// tabs take the built-in up and down pictures unless the user changed them.
void TAdvOfficePager::UpdateScrollButtons() {
    if (!FTabScroller->GetVisible()) {
        FreeAndNil(FScrollFirstButton);
        FreeAndNil(FScrollLastButton);
        FreeAndNil(FScrollPrevButton);
        FreeAndNil(FScrollNextButton);
        return;
    }
    bool side = !IsHorizontal();
    TPageButtonSettings* bs = FButtonSettings;
    auto pic = [&](TGDIPPicture* user, TGDIPPicture* builtIn, bool changed) {
        return side && !changed ? builtIn : user;
    };
    struct Spec {
        TAdvGlowButton** Field;
        TNotifyEvent Click;
        TRect Rect;
        TGDIPPicture* Picture;
        String Hint;
        bool Enabled;
        bool Shown;
    };
    Spec specs[4] = {
        {&FScrollFirstButton, TNotifyEvent(this, &TAdvOfficePager::FirstButtonClick), GetFirstButtonRect(),
         pic(bs->GetScrollButtonFirstPicture(), bs->FScrollButtonUpFirstPicture, bs->FFirstPictureChanged),
         bs->GetScrollButtonFirstHint(), FTabScroller->CanGoBack(), bs->GetFirstButton()},
        {&FScrollLastButton, TNotifyEvent(this, &TAdvOfficePager::LastButtonClick), GetLastButtonRect(),
         pic(bs->GetScrollButtonLastPicture(), bs->FScrollButtonDownLastPicture, bs->FLastPictureChanged),
         bs->GetScrollButtonLastHint(), FTabScroller->CanGoForward(), bs->GetLastButton()},
        {&FScrollPrevButton, TNotifyEvent(this, &TAdvOfficePager::PrevButtonClick), GetPrevButtonRect(),
         pic(bs->GetScrollButtonPrevPicture(), bs->FScrollButtonUpPicture, bs->FPrevPictureChanged),
         bs->GetScrollButtonPrevHint(), FTabScroller->CanGoBack(), true},
        {&FScrollNextButton, TNotifyEvent(this, &TAdvOfficePager::NextButtonClick), GetNextButtonRect(),
         pic(bs->GetScrollButtonNextPicture(), bs->FScrollButtonDownPicture, bs->FNextPictureChanged),
         bs->GetScrollButtonNextHint(), FTabScroller->CanGoForward(), true},
    };
    for (Spec& s : specs) {
        if (!*s.Field) *s.Field = MakeGlowButton(s.Click);
        TAdvGlowButton* b = *s.Field;
        if (s.Rect.Left >= 0) Place(b, s.Rect);
        StyleButton(b);
        b->SetPicture(s.Picture);
        b->SetHint(s.Hint);
        b->SetShowHint(true);
        b->SetRepeatClick(true);
        b->SetEnabled(s.Enabled);
        b->SetVisible(s.Shown);
        if (!s.Shown) b->SetWidth(0);
    }
}

void TAdvOfficePager::UpdateClosedListButton() {
    if (!FClosedListButton || FDestroying) return;
    int BS = FButtonSettings->GetButtonSize();
    FClosedListButton->SetWidth(BS);
    FClosedListButton->SetHeight(BS);
    bool shows = FClosedPageList->Count() > 0;
    FClosedListButton->SetVisible(shows);
    if (!shows) return;
    StyleButton(FClosedListButton);
    FClosedListButton->SetPicture(FButtonSettings->GetClosedListButtonPicture());
    FClosedListButton->SetHint(FButtonSettings->GetClosedListButtonHint());
    FClosedListButton->SetShowHint(true);
    Place(FClosedListButton, GetClosedListButtonRect());
}

void TAdvOfficePager::ButtonSettingsChanged(TObject*) {
    if (FButtonSettings->GetClosedListButton() && !ComponentState().Contains(csDesigning)) {
        if (!FClosedListButton)
            FClosedListButton = MakeGlowButton(TNotifyEvent(this, &TAdvOfficePager::ClosedListButtonClick));
        UpdateClosedListButton();
    }
    UpdateTabScroller();
    Invalidate();
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

// ---------------------------------------------------------------------------
// Scroll buttons

void TAdvOfficePager::PrevButtonClick(TObject* Sender) {
    TFreeGuard guard(this);
    ScrollPrev();
    UpdateButtons();
    if (OnPrevClick) OnPrevClick(Sender);
}

void TAdvOfficePager::NextButtonClick(TObject* Sender) {
    ScrollNext();
    UpdateButtons();
    if (OnNextClick) OnNextClick(Sender);
}

void TAdvOfficePager::FirstButtonClick(TObject* Sender) {
    TFreeGuard guard(this);
    if (OnFirstClick) OnFirstClick(Sender);
    if (guard.Freed()) return;
    ScrollFirst();
    UpdateButtons();
}

void TAdvOfficePager::LastButtonClick(TObject* Sender) {
    TFreeGuard guard(this);
    if (OnLastClick) OnLastClick(Sender);
    if (guard.Freed()) return;
    ScrollLast();
    UpdateButtons();
}

// ---------------------------------------------------------------------------
// Closing and reopening

void TAdvOfficePager::ClosePage(TObject* Sender) {
    int index = FActivePageIndex;
    if (FCloseOnTab) {
        if (auto* g = dynamic_cast<TAdvGlowButton*>(Sender); g && g != FCloseButtonGlobal) index = g->GetTag();
        if (auto* c = dynamic_cast<TAdvPagerButton*>(Sender)) index = c->GetTag();
    }
    if (index < 0 || index >= GetAdvPageCount() || FIsClosing) return;
    TFreeGuard guard(this);
    FIsClosing = true;
    TScopeExit reset([&] {
        if (!guard.Freed()) FIsClosing = false;
    });
    // The page is followed as an object across the handlers, which may move
    // or free it (a page freeing itself in its OnHide).
    TAdvOfficePage* page = PageAt(index);
    TFreeGuard pageGuard(page);
    bool allow = true;
    if (OnClosePage) {
        OnClosePage(this, index, allow);
        if (guard.Freed()) return;
    }
    if (!allow || pageGuard.Freed() || IndexOfPage(page) < 0) return;
    page->StopGlow();
    if (page == GetActivePage()) {
        SelectNextPage(true);
        if (guard.Freed()) return;
    }
    // A page the change freed is gone already: nothing is left to close.
    if (!pageGuard.Freed()) {
        TAdvOfficePage* value = GetActivePage();
        if (value == page) value = nullptr;
        TFreeGuard valueGuard(value);
        InvalidateTab(-1);
        if (FFreeOnClose) {
            ReleaseCloseButtons(page);
            delete page;
            if (guard.Freed()) return;
            FActivePageIndex = -1;
            if (value && !valueGuard.Freed()) SetActivePage(value);
            if (guard.Freed()) return;
        } else {
            page->SetTabVisible(false);
            // Hiding it moves the focus off it: an OnExit may free the page
            // or this pager.
            page->SetVisible(false);
            if (guard.Freed()) return;
            if (!pageGuard.Freed()) {
                if (FCloseOnTab) {
                    if (page->FCloseButton) page->FCloseButton->SetVisible(false);
                    if (page->FCloseButtonChrome) page->FCloseButtonChrome->SetVisible(false);
                }
                if (value == nullptr) FActivePageIndex = -1;
            }
            UpdateClosedListButton();
        }
    }
    UpdateTabScroller();
    if (TAdvOfficePage* a = GetActivePage())
        a->Invalidate();
    else
        Invalidate();
    if (OnClosedPage) OnClosedPage(this, index);
}

void TAdvOfficePager::CloseButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
    auto* c = dynamic_cast<TControl*>(Sender);
    // A release outside the button does not close.
    if (Button == mbLeft && (!c || (X >= 0 && Y >= 0 && X < c->GetWidth() && Y < c->GetHeight()))) ClosePage(Sender);
}

bool TAdvOfficePager::CloseActivePage() {
    TAdvOfficePage* a = GetActivePage();
    if (!a) return true;
    TFreeGuard guard(this);
    ClosePage(this);
    if (guard.Freed()) return true;
    return GetActivePage() != a;
}

TAdvOfficePage* TAdvOfficePager::ClosedPage(int Index) const {
    return static_cast<TAdvOfficePage*>(FClosedPageList->Objects(Index));
}

bool TAdvOfficePager::OpenClosedPage(TAdvOfficePage* APage) {
    if (!APage || FClosedPageList->IndexOfObject(APage) < 0) return false;
    APage->SetTabVisible(true);
    if (VisibleTabCount() == 1) {
        TFreeGuard guard(this);
        SetActivePage(APage);
        if (guard.Freed()) return true;
    }
    UpdateClosedListButton();
    return true;
}

void TAdvOfficePager::OpenAllClosedPages() {
    // Walks a copy: each page leaves the list as its tab shows again.
    std::vector<TAdvOfficePage*> pages;
    for (int i = 0; i < FClosedPageList->Count(); ++i) pages.push_back(ClosedPage(i));
    for (TAdvOfficePage* p : pages) p->SetTabVisible(true);
    FClosedPageList->Clear();
    UpdateClosedListButton();
}

void TAdvOfficePager::ClosedListButtonClick(TObject*) {
    if (FClosedPageList->Count() == 0 || ComponentState().Contains(csDesigning)) return;
    TPopupMenu* menu = FClosedListMenu;
    if (!menu) {
        if (!FInternalClosedListMenu) {
            FInternalClosedListMenu = Create<TPopupMenu>(this);
        }
        menu = FInternalClosedListMenu;
    }
    menu->GetItems()->Clear();
    menu->SetImages(FImages);
    for (int i = 0; i < FClosedPageList->Count(); ++i) {
        auto* item = Create<TMenuItem>(this);
        item->SetCaption(ClosedPage(i)->GetCaption());
        item->SetTag(i);
        item->SetImageIndex(ClosedPage(i)->GetImageIndex());
        item->OnClick = TNotifyEvent(this, &TAdvOfficePager::ClosedListItemClick);
        menu->GetItems()->Add(item);
    }
    TPoint p(0, 0);
    if (FClosedListButton) {
        TRect b = FClosedListButton->GetBoundsRect();
        switch (FTabPosition) {
        case tpTop: p = ClientToScreen(TPoint(b.Left, b.Bottom)); break;
        case tpBottom: {
            p = ClientToScreen(TPoint(b.Left, b.Bottom));
            HMONITOR mon = MonitorFromPoint(POINT{p.X, p.Y}, MONITOR_DEFAULTTONEAREST);
            MONITORINFO mi{};
            mi.cbSize = sizeof(mi);
            GetMonitorInfoW(mon, &mi);
            int items = FClosedPageList->Count(), cy = GetSystemMetrics(SM_CYMENU);
            if (mi.rcMonitor.bottom - mi.rcMonitor.top < p.Y + cy * items + 10) p.Y -= cy * items + b.Height() + 4;
            break;
        }
        case tpLeft: p = ClientToScreen(TPoint(b.Right, b.Bottom)); break;
        case tpRight: p = ClientToScreen(TPoint(GetWidth(), b.Bottom)); break;
        }
    }
    if (OnClosedListClick)
        OnClosedListClick(this, p.X, p.Y);
    else
        menu->Popup(p.X, p.Y);
}

void TAdvOfficePager::ClosedListItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    int tag = item->GetTag();
    if (tag >= 0 && tag < FClosedPageList->Count()) OpenClosedPage(ClosedPage(tag));
}

void TAdvOfficePager::PageListButtonClick(TObject*) {
    if (!FButtonSettings->GetPageListButton()) return;
    if (FPageListMenu) {
        FPageListMenu->GetItems()->Clear();
        FPageListMenu->SetImages(FImages);
        for (int i = 0; i < GetAdvPageCount(); ++i) {
            TAdvOfficePage* p = PageAt(i);
            if (!p->GetTabVisible()) continue;
            auto* item = Create<TMenuItem>(this);
            item->SetCaption(!p->GetCaption().empty() ? p->GetCaption() : p->GetWideCaption());
            item->SetRadioItem(true);
            item->SetChecked(i == FActivePageIndex);
            item->SetTag(i);
            item->SetImageIndex(p->GetImageIndex());
            item->OnClick = TNotifyEvent(this, &TAdvOfficePager::PageListItemClick);
            FPageListMenu->GetItems()->Add(item);
        }
    }
    TPoint p(0, 0);
    if (FPageListButton) {
        TRect b = GetPageListButtonRect();
        TPoint local = IsHorizontal() ? TPoint(b.Left, b.Bottom) : TPoint(b.Right, b.Top);
        p = ClientToScreen(local);
        if (FTabPosition == tpBottom && FPageListMenu) {
            HMONITOR mon = MonitorFromPoint(POINT{p.X, p.Y}, MONITOR_DEFAULTTONEAREST);
            MONITORINFO mi{};
            mi.cbSize = sizeof(mi);
            GetMonitorInfoW(mon, &mi);
            int items = FPageListMenu->GetItems()->GetCount(), cy = GetSystemMetrics(SM_CYMENU);
            if (mi.rcMonitor.bottom - mi.rcMonitor.top < p.Y + cy * items + 10) p.Y -= cy * items + b.Height() + 4;
        }
    }
    if (OnPageListClick)
        OnPageListClick(this, p.X, p.Y);
    else if (FPageListMenu)
        FPageListMenu->Popup(p.X, p.Y);
}

void TAdvOfficePager::PageListItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (item && item->GetTag() >= 0 && item->GetTag() < GetAdvPageCount()) SetActivePageIndex(item->GetTag());
}

void TAdvOfficePager::InsertNewPage() {
    TFreeGuard guard(this);
    String caption = L"AdvOfficePage" + IntToStr(GetAdvPageCount());
    const int index = AddAdvPage(caption);
    if (guard.Freed()) return;
    SetActivePageIndex(index);
    if (guard.Freed()) return;
    if (OnInsertPage) OnInsertPage(this, GetActivePage());
}

// ---------------------------------------------------------------------------
// Mouse

void TAdvOfficePager::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (guard.Freed()) return;
    FDownPageIndex = -1;
    if (!PtInTRect(GetTabsArea(), TPoint(X, Y))) return;
    bool designing = ComponentState().Contains(csDesigning);
    int index = IndexOfTabAt(X, Y);
    if (index < 0) {
        if (IsOnInsertButton(X, Y) && Button == mbLeft) {
            FInsertButtonDown = true;
            Invalidate();
        }
        return;
    }
    // The pressed tab's page is followed as an object: the handlers below may
    // move or free pages (its own OnShow or OnHide freeing a page).
    TAdvOfficePage* page = PageAt(index);
    TFreeGuard pageGuard(page);
    auto pageGone = [&] { return pageGuard.Freed() || (index = IndexOfPage(page)) < 0; };
    // The click event comes before the change, so a handler sees the old page.
    if (Button == mbLeft && OnTabClick) OnTabClick(this, index);
    if (guard.Freed()) return;
    if (Button == mbRight && OnTabRightClick) OnTabRightClick(this, index);
    if (guard.Freed() || pageGone()) return;
    if (Button != mbMiddle && index != FActivePageIndex && page->GetTabEnabled()) {
        ChangeActivePage(index);
        if (guard.Freed()) return;
        if (pageGone()) {
            Invalidate();
            return;
        }
        if (!designing && CanGlow()) {
            page->FStepPush = 0;
            page->StartGlow(20, gsPush);
        }
        Invalidate();
    } else {
        FDownPageIndex = index;
        InvalidateTab(-1);
    }
    if (Button != mbLeft || !page->GetTabEnabled()) return;
    if (FTabReorder && (designing || !FAllowTabUndock || page->GetLocked())) {
        BeginDrag(false, 4);
        if (guard.Freed()) return;
        if (!designing) CreateArrow();
    } else if (FAllowTabUndock && !page->GetLocked() && !FDraging) {
        POINT pt;
        GetCursorPos(&pt);
        if (FClonedOfPager) {
            page->FFloating = true;
            FClonedOfPager->SetFloatingWindow(dynamic_cast<TForm*>(GetParent()));
            FClonedOfPager->StartTabDrag(TPoint(pt.x, pt.y), page);
        } else {
            StartTabDrag(TPoint(pt.x, pt.y), page);
        }
    }
}

void TAdvOfficePager::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (guard.Freed()) return;
    if (!ComponentState().Contains(csDesigning)) HideArrow();
    if (FDownPageIndex >= 0) {
        FDownPageIndex = -1;
        InvalidateTab(-1);
    }
    if (FInsertButtonDown) {
        FInsertButtonDown = false;
        Invalidate();
        if (IsOnInsertButton(X, Y)) {
            InsertNewPage();
            if (guard.Freed()) return;
        }
    }
    if (!PtInTRect(GetTabsArea(), TPoint(X, Y))) return;
    int index = IndexOfTabAt(X, Y);
    if (index >= 0 && IsOnCheckBox(index, X, Y)) {
        TAdvOfficePage* p = PageAt(index);
        p->SetChecked(!p->GetChecked());
        if (OnTabCheckBoxClick) OnTabCheckBoxClick(this, index);
        if (guard.Freed()) return;
        InvalidateTab(index);
    }
}

void TAdvOfficePager::LeaveHotTab() {
    int hot = FHotPageIndex;
    TFreeGuard guard(this);
    if (OnTabMouseLeave) OnTabMouseLeave(this, hot);
    if (guard.Freed()) return;
    if (hot >= 0 && hot < GetAdvPageCount() && CanGlow()) PageAt(hot)->StartGlow(-20, gsHover);
    FHotPageIndex = -1;
    InvalidateTab(-1);
}

void TAdvOfficePager::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseMove(Shift, X, Y);
    if (guard.Freed() || ComponentState().Contains(csDesigning)) return;
    bool overInsert = IsOnInsertButton(X, Y);
    if (overInsert != FInsertButtonHot) {
        FInsertButtonHot = overInsert;
        Invalidate();
    }
    if (!PtInTRect(GetTabsArea(), TPoint(X, Y))) return;
    int index = IndexOfTabAt(X, Y);
    if (index >= 0 && !overInsert && index != FHintPageIndex) {
        FHintPageIndex = index;
        Application->CancelHint();
    }
    // The insert button lies against the last tab: a tab's hint goes when
    // the pointer moves straight on to the button, so the button's shows.
    if (overInsert && FHintPageIndex >= 0) {
        FHintPageIndex = -1;
        Application->CancelHint();
    }
    // A disabled tab is entered once a visit: moves over it enter it no more.
    if (index != FEnteredDisabledPageIndex) FEnteredDisabledPageIndex = -1;
    if (index >= 0 && index != FHotPageIndex && index != FEnteredDisabledPageIndex) {
        if (FDownPageIndex >= 0) {
            FDownPageIndex = -1;
            InvalidateTab(-1);
        }
        if (FHotPageIndex >= 0) {
            LeaveHotTab();
            if (guard.Freed()) return;
            // The leave handler may have removed pages: the tab under the
            // pointer is found again.
            index = IndexOfTabAt(X, Y);
            if (index < 0) return;
        }
        // The handler may remove pages: the tab entered is followed as its page.
        TAdvOfficePage* p = PageAt(index);
        TFreeGuard pageGuard(p);
        if (OnTabMouseEnter) OnTabMouseEnter(this, index);
        if (guard.Freed()) return;
        if (pageGuard.Freed() || (index = IndexOfPage(p)) < 0) return;
        if (p->GetTabEnabled()) {
            FHotPageIndex = index;
            if (CanGlow()) p->StartGlow(20, gsHover);
            Invalidate();
        } else {
            FEnteredDisabledPageIndex = index;
        }
    } else if (index < 0 && FHotPageIndex >= 0) {
        if (FDownPageIndex >= 0) {
            FDownPageIndex = -1;
            InvalidateTab(-1);
        }
        LeaveHotTab();
        if (guard.Freed()) return;
    }
    // Between the tabs, whatever hint shows goes: a tab's, or the insert
    // button's that the pointer just left.
    if (index < 0 && !overInsert) {
        FHintPageIndex = -1;
        Application->CancelHint();
    }
}

void TAdvOfficePager::MouseLeft() {
    FHintPageIndex = -1;
    FEnteredDisabledPageIndex = -1;
    POINT pt;
    GetCursorPos(&pt);
    TPoint p = ScreenToClient(TPoint(pt.x, pt.y));
    TRect run = GetTabsRect();
    switch (FTabPosition) {
    case tpTop: run.Bottom -= 4; break;
    case tpBottom: run.Top += 4; break;
    case tpLeft: run.Right -= 4; break;
    case tpRight: run.Left += 4; break;
    }
    if (PtInTRect(run, p)) return;
    if (FHotPageIndex >= 0 && FHotPageIndex == FActivePageIndex) {
        FHotPageIndex = -1;
        Invalidate();
        return;
    }
    if (FHotPageIndex >= 0 && FHotPageIndex < GetAdvPageCount() && CanGlow())
        PageAt(FHotPageIndex)->StartGlow(-20, gsHover);
    FHotPageIndex = -1;
    InvalidateTab(-1);
}

// ---------------------------------------------------------------------------
// Reordering with the framework's drag

void TAdvOfficePager::CreateArrow() {
    if (ComponentState().Contains(csDesigning) || FArrow) return;
    FArrow = Create<TArrowWindow>(this, IsHorizontal() ? arrDown : arrLeft);
    FArrow->SetColor(FTabReorderIndicatorColor);
}

void TAdvOfficePager::HideArrow() {
    if (FArrow && FArrow->GetVisible()) FArrow->SetVisible(false);
}

void TAdvOfficePager::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    TFreeGuard guard(this);
    TCustomControl::DragOver(Source, X, Y, State, Accept);
    if (guard.Freed() || !FTabReorder || Source != this) return;
    int index = IndexOfTabAt(X, Y);
    Accept = index >= 0;
    if (Accept && FArrow) {
        TRect t = GetTabRect(index);
        TPoint p = IsHorizontal() ? TPoint(t.Left + t.Width() / 2, t.Top - FArrow->GetHeight())
                                  : TPoint(t.Left - FArrow->GetWidth(), t.Top + t.Height() / 2);
        p = ClientToScreen(p);
        FArrow->SetColor(FTabReorderIndicatorColor);
        FArrow->SetBounds(p.X, p.Y, 9, 9);
        FArrow->SetVisible(true);
        SetWindowPos(FArrow->GetHandle(), HWND_TOPMOST, p.X, p.Y, 9, 9, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    } else if (!Accept) {
        HideArrow();
    }
}

void TAdvOfficePager::DragDrop(TObject* Source, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::DragDrop(Source, X, Y);
    if (guard.Freed()) return;
    int from = FActivePageIndex, to = IndexOfTabAt(X, Y);
    if (from >= 0 && to >= 0 && from != to) {
        MoveAdvPage(from, to);
        if (guard.Freed()) return;
        Invalidate();
        if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
    }
    HideArrow();
}

void TAdvOfficePager::DragCanceled() {
    TCustomControl::DragCanceled();
    HideArrow();
}

void TAdvOfficePager::DoEndDrag(TObject* Target, int X, int Y) {
    // OnEndDrag may free the pager.
    TFreeGuard guard(this);
    TCustomControl::DoEndDrag(Target, X, Y);
    if (!guard.Freed()) HideArrow();
}

// ---------------------------------------------------------------------------
// Undocking and docking back

namespace {

TRect StripOfWindow(TAdvOfficePager* Pager) {
    RECT wr;
    GetWindowRect(Pager->GetHandle(), &wr);
    TRect r(wr.left, wr.top, wr.right, wr.bottom);
    int H = Pager->GetTabSettings()->GetHeight();
    switch (Pager->GetTabPosition()) {
    case tpTop: r.Bottom = r.Top + H; break;
    case tpBottom: r.Top = r.Bottom - H; break;
    case tpLeft: r.Right = r.Left + H; break;
    case tpRight: r.Left = r.Right - H; break;
    }
    return r;
}

}  // namespace

void TAdvOfficePager::StartTabDrag(TPoint P, TAdvOfficePage* Page) {
    if (ComponentState().Contains(csDesigning) || !FAllowTabUndock || !Page || !Page->FAdvOfficePager) return;
    FOldMouseX = P.X, FOldMouseY = P.Y;
    HoldPage(FDragingPage, Page);
    SetCapture(GetHandle());
    FDraging = true;
    TAdvOfficePager* host = Page->FAdvOfficePager;
    TRect tab = host->GetTabRect(Page);
    TPoint q = host->ScreenToClient(P);
    FDragTabX = q.X + host->GetTabSettings()->GetStartMargin() - tab.Left;
    FDragTabY = q.Y - tab.Top + 28;
    Page->FDraggingAccept = false;
    FDockList.assign(1, TDockRecord{this, StripOfWindow(this)});
    TFreeGuard guard(this);
    MSG msg;
    while (!guard.Freed() && GetCapture() == GetHandle()) {
        BOOL r = GetMessageW(&msg, nullptr, 0, 0);
        if (r == -1) break;
        if (r == 0) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE) {
            POINT pt;
            GetCursorPos(&pt);
            TabDragMove(TPoint(pt.x, pt.y));
        } else if (msg.message == WM_LBUTTONUP) {
            EndTabDrag();
            break;
        } else {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (!guard.Freed()) EndTabDrag();
}


void TAdvOfficePager::TabDragMove(TPoint P) {
    TAdvOfficePage* page = FDragingPage;
    if (!FDraging || !page) return;
    page->FDraggingAccept = false;
    if (page->FFloating) {
        if (FFloatingWindow) FFloatingWindow->SetBounds(P.X - FDragTabX, P.Y - FDragTabY, FFloatingWindow->GetWidth(),
                                                        FFloatingWindow->GetHeight());
        for (const TDockRecord& record : FDockList) {
            if (!PtInTRect(record.Rect, P) || page->FAdvOfficePager == record.Pager) continue;
            // The page's and the pagers' handlers run in the change: each
            // step goes on only with what still lives.
            TAdvOfficePager* target = record.Pager;
            TFreeGuard self(this), pageGuard(page), targetGuard(target);
            if (TAdvOfficePager* host = page->FAdvOfficePager) host->RemoveAdvPage(page);
            if (self.Freed() || pageGuard.Freed() || targetGuard.Freed()) return;
            target->AddAdvPage(page);
            target->SetActivePage(page);
            if (self.Freed() || pageGuard.Freed()) return;
            page->FFloating = false;
            SetFloatingWindow(nullptr);
            if (OnTabDock) OnTabDock(this, page);
            break;
        }
        return;
    }
    TAdvOfficePager* host = page->FAdvOfficePager;
    if (!host) return;
    TRect R = host->GetTabsRect();
    TPoint Q = host->ScreenToClient(P);
    bool off = host->IsHorizontal()
                   ? (Q.Y >= R.Bottom + 10 || Q.Y < R.Top - 10 || Q.X < R.Left - 100 || Q.X > R.Right + 100)
                   : (Q.X >= R.Right + 10 || Q.X < R.Left - 10 || Q.Y < R.Top - 100 || Q.Y > R.Bottom + 100);
    if (off) {
        host->HideArrow();
        host->UndockPageAt(page, P.X, P.Y);
        return;
    }
    int moved = host->IsHorizontal() ? std::abs(P.X - FOldMouseX) : std::abs(P.Y - FOldMouseY);
    if (host->GetTabReorder() && PtInTRect(R, Q) && moved > 5) {
        host->CreateArrow();
        // The pager's OnDragOver may free the page: its flag is set after.
        TFreeGuard pageGuard(page);
        bool accept = true;
        host->DragOver(host, Q.X, Q.Y, dsDragMove, accept);
        if (!pageGuard.Freed()) page->FDraggingAccept = accept;
    }
}

void TAdvOfficePager::EndTabDrag() {
    FDraging = false;
    if (HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
    TAdvOfficePage* page = FDragingPage;
    if (page && page->FAdvOfficePager && page->FAdvOfficePager->GetTabReorder() && page->FDraggingAccept) {
        TAdvOfficePager* host = page->FAdvOfficePager;
        POINT pt;
        GetCursorPos(&pt);
        TPoint q = host->ScreenToClient(TPoint(pt.x, pt.y));
        // The drop's handlers (OnDragDrop, OnTabMoved) may free either.
        TFreeGuard self(this), pageGuard(page);
        host->DragDrop(host, q.X, q.Y);
        if (self.Freed()) return;
        if (pageGuard.Freed()) page = nullptr;
    }
    if (page) page->FFloating = page->FFloating && page->FAdvOfficePager != this && page->FAdvOfficePager != nullptr &&
                                page->FAdvOfficePager->FClonedOfPager == this;
    HoldPage(FDragingPage, nullptr);
    SetFloatingWindow(nullptr);
    FDockList.clear();
}

void TAdvOfficePager::HoldPage(TAdvOfficePage*& Field, TAdvOfficePage* Value) {
    TAdvOfficePage* old = Field;
    TAdvOfficePage* linked = old && (old->FAdvOfficePager == this || old->FParentPager == this) ? old : nullptr;
    SetWatched(this, Field, Value, FDragingPage, FUndockPage, linked);
}

void TAdvOfficePager::SetFloatingWindow(TForm* Value) { SetWatched(this, FFloatingWindow, Value); }

TAdvOfficePager* TAdvOfficePager::CreateFloatingPager(TForm* Form) {
    auto* p = Create<TAdvOfficePager>(this);
    p->SetParent(Form);
    p->FClonedOfPager = this;
    p->SetHeight(GetHeight());
    p->SetWidth(GetWidth());
    p->SetTransparent(FTransparent);
    p->SetAdvOfficePagerStyler(FOfficePagerStyler);
    p->GetButtonSettings()->Assign(FButtonSettings);
    p->GetTabSettings()->Assign(FTabSettings);
    p->SetAntiAlias(FAntiAlias);
    p->SetCloseOnTab(FCloseOnTab);
    p->SetCloseOnTabPosition(FCloseOnTabPosition);
    p->SetDisabledImages(FDisabledImages);
    p->SetFreeOnClose(FFreeOnClose);
    p->SetGlow(FGlow);
    p->SetImages(FImages);
    p->SetPageMargin(FPageMargin);
    p->SetShowTabHint(FShowTabHint);
    if (FItones) p->SetColorTones(FTones);
    p->SetTabPosition(tpTop);
    TPageButtonSettings* bs = p->GetButtonSettings();
    bs->SetCloseButton(false);
    bs->SetPageListButton(false);
    bs->SetClosedListButton(false);
    bs->SetFirstButton(false);
    bs->SetLastButton(false);
    bs->SetShowInsertButton(false);
    return p;
}

TForm* TAdvOfficePager::CreateFloatingWindow() {
    TClass cls = FFloatingPagerWindowClass;
    if (cls && cls != TFloatingPagerWindow::StaticClass() && cls->Factory) {
        TObject* made = cls->Factory(Owner());
        if (auto* form = dynamic_cast<TForm*>(made); form && dynamic_cast<IFloatingPagerWindow*>(form)) return form;
        delete made;
    }
    return Create<TFloatingPagerWindow>(Owner());
}

void TAdvOfficePager::UndockPage(TAdvOfficePage* Page, int X, int Y, int Width, int Height) {
    if (ComponentState().Contains(csDesigning) || !Page || IndexOfPage(Page) < 0 || Page->FFloating) return;
    TFreeGuard guard(this), pageGuard(Page);
    TAdvOfficePager* source = FClonedOfPager ? FClonedOfPager : this;
    // The page is listed by the pager it floats from, and knows that pager so
    // that freeing the page takes it off the list.
    Page->LinkPager(Page->FParentPager, source);
    RemoveAdvPage(Page);
    if (guard.Freed() || pageGuard.Freed()) return;
    if (!source->FFloatingPages) source->FFloatingPages = Create<TDbgList>();
    if (source->FFloatingPages->IndexOf(Page) < 0) source->FFloatingPages->Add(Page);
    Page->FFloating = true;
    TForm* form = CreateFloatingWindow();
    form->SetBorderIcons(FFloatingBorderIcons);
    form->SetBorderStyle(FFloatingBorderStyle);
    if (FFloatingBorderStyle == bsNone) form->GetPadding()->SetBounds(2, 2, 2, 2);
    if (TCustomForm* top = GetParentForm(this)) form->GetGlassFrame()->Assign(top->GetGlassFrame());
    TAdvOfficePager* pager = source->CreateFloatingPager(form);
    if (auto* w = dynamic_cast<IFloatingPagerWindow*>(form)) w->SetAdvPager(pager);
    form->OnClose = TCloseEvent(pager, &TAdvOfficePager::FloatingWindowClose);
    // Taking the page in and sizing the window and its pager run the page's
    // handlers (OnCanResize, OnResize, OnShow), which may free this pager,
    // the pager it floats from, the floating pager or its window.
    TFreeGuard sourceGuard(source), floating(pager), window(form);
    auto gone = [&] {
        return guard.Freed() || sourceGuard.Freed() || floating.Freed() || window.Freed() || pageGuard.Freed();
    };
    pager->AddAdvPage(Page);
    if (!gone()) pager->SetActivePage(Page);
    if (guard.Freed() || sourceGuard.Freed() || floating.Freed() || window.Freed()) return;
    if (pageGuard.Freed()) {
        // The page's OnShow freed it: its window has nothing to hold.
        form->Release();
        return;
    }
    pager->SetAllowTabUndock(true);
    if (gone()) return;
    form->SetClientWidth(pager->GetWidth());
    if (gone()) return;
    form->SetClientHeight(pager->GetHeight());
    if (gone()) return;
    pager->SetAlign(alClient);
    if (gone()) return;
    if (X > 0 || Y > 0) {
        form->SetLeft(X);
        if (gone()) return;
        form->SetTop(Y);
    } else {
        // No place given: the window goes where its pager's client area
        // starts on the screen.
        TPoint origin = pager->ClientToScreen(TPoint(0, 0));
        form->SetLeft(origin.X);
        if (gone()) return;
        form->SetTop(origin.Y);
    }
    if (gone()) return;
    if (Width != -1) form->SetWidth(Width);
    if (gone()) return;
    if (Height != -1) form->SetHeight(Height);
    if (gone()) return;
    source->SetFloatingWindow(form);
    form->Show();
    if (guard.Freed() || pageGuard.Freed()) return;
    if (OnTabUnDock) OnTabUnDock(this, Page);
}

void TAdvOfficePager::FloatingWindowClose(TObject*, TCloseAction& Action) {
    // In the floating pager: its pages go back to the pager they came from,
    // which releases this window once the last page has left it.
    Action = caHide;
    TAdvOfficePager* source = FClonedOfPager;
    if (!source) return;
    TFreeGuard self(this), sourceGuard(source);
    while (GetAdvPageCount() > 0) {
        TAdvOfficePage* page = PageAt(0);
        TFreeGuard pageGuard(page);
        RemoveAdvPage(page);
        if (self.Freed() || sourceGuard.Freed()) return;
        if (pageGuard.Freed()) continue;
        page->FFloating = false;
        source->AddAdvPage(page);
        if (source->OnTabDock) {
            source->OnTabDock(source, page);
            if (self.Freed() || sourceGuard.Freed()) return;
        }
    }
    if (source->FFloatingWindow == GetParent()) source->SetFloatingWindow(nullptr);
}
