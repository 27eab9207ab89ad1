// The menu panel's layout (measuring, geometry, the right column's paging)
// and its painting.
#include "AdvPreviewMenu.h"

#include "TypInfo.h"

#include <algorithm>
#include <memory>


namespace {

const TRect kNoRect(-1, -1, -1, -1);

bool IsEmptyRect(const TRect& R) { return R.Left == -1 && R.Top == -1 && R.Right == -1 && R.Bottom == -1; }

// Width and height of a single line in a font, measured on the screen.
TSize MeasureLine(TFont* Font, const String& Text) {
    TRect r = TTextMeasure(Font).TextRect(Text, DT_SINGLELINE);
    return TSize{r.Width(), r.Height()};
}

}  // namespace

// A note line is measured the way it is drawn (GDI+ unless anti-aliasing is
// off), so the widest note fits the column it is drawn in.
TSize TAdvPreviewMenuPanel::MeasureNoteLine(TFont* Font, const String& Text) {
    TBitmap bmp(1, 1);
    TCanvas* canvas = bmp.GetCanvas();
    canvas->GetFont()->Assign(Font);
    TRect out;
    AdvPreviewMenu::DrawMenuText(canvas, 0, 0, DT_SINGLELINE, TRect(0, 0, 1000, 100), Text, L"", Font, true, false,
                                 FAdvPreviewMenu ? FAdvPreviewMenu->FAntiAlias : 1, out);
    return TSize{out.Width(), out.Height()};
}

// ---------------------------------------------------------------------------
// Construction

TAdvPreviewMenuPanel::TAdvPreviewMenuPanel(TComponent* AOwner)
    : TAdvCustomPreviewMenuPanel(AOwner), FOfficeHint(Create<TAdvHintInfo>()), FSubMenuScroller(new TMenuItemScroller()) {
    FMouseTimer = Create<TTimer>(this);
    FMouseTimer->SetInterval(300);
    FMouseTimer->SetEnabled(false);
    FMouseTimer->SetOnTimer(TNotifyEvent(this, &TAdvPreviewMenuPanel::MouseTimerTick));
    GetFont()->SetName(L"Tahoma");
    ControlStyle.Include(csOpaque);
}

TAdvPreviewMenuPanel::~TAdvPreviewMenuPanel() {
    FButtonList.clear();
    FreeAndNil(FOfficeHint);
    delete FSubMenuScroller;
    FSubMenuScroller = nullptr;
}

int TAdvPreviewMenuPanel::LeftFrameWidth() { return FAdvPreviewMenu->GetLeftFrameWidth(); }
int TAdvPreviewMenuPanel::TopFrameHeight() { return FAdvPreviewMenu->GetTopFrameHeight(); }
int TAdvPreviewMenuPanel::BottomFrameHeight() { return FAdvPreviewMenu->GetBottomFrameHeight(); }

TAdvGlowButton* TAdvPreviewMenuPanel::GetButton(int Index) const {
    return Index >= 0 && Index < ButtonCount() ? FButtonList[static_cast<size_t>(Index)] : nullptr;
}

// ---------------------------------------------------------------------------
// Measuring

void TAdvPreviewMenuPanel::ImageSize(TGDIPPicture* Picture, TGDIPPicture* DisabledPicture, TCustomImageList* Images,
                                     TCustomImageList* DisabledImages, int ImageIndex, bool Enabled, int& W, int& H) {
    W = H = 0;
    if (!Picture->GetEmpty()) {
        W = Picture->GetWidth();
        H = Picture->GetHeight();
    } else if (!Enabled && !DisabledPicture->GetEmpty()) {
        W = DisabledPicture->GetWidth();
        H = DisabledPicture->GetHeight();
    } else if (Images && ImageIndex >= 0) {
        TCustomImageList* list = (DisabledImages && !Enabled) ? DisabledImages : Images;
        W = list->GetWidth();
        H = list->GetHeight();
    }
    if (W != 0) W += FImageSpace;
}

void TAdvPreviewMenuPanel::MeasureMenuItems(int& Height, int& Width) {
    Height = Width = 0;
    if (!FAdvPreviewMenu) return;
    TAdvPreviewMenu* m = FAdvPreviewMenu;
    TFont* font = m->GetCurrentStyler()->GetMenuItemAppearance()->GetFont();
    int w = 0, h = 0;
    for (int i = 0; i < m->FMenuItems->Count(); ++i) {
        TAdvPreviewMenuItem* item = m->FMenuItems->GetItem(i);
        if (!item->GetVisible()) continue;
        int iw = 0, ih = 0;
        ImageSize(item->GetPicture(), item->GetDisabledPicture(), m->FMenuImages, m->FMenuDisabledImages,
                  item->GetImageIndex(), item->GetEnabled(), iw, ih);
        String caption = !item->GetCaption().empty() ? item->GetCaption() : item->GetWideCaption();
        TSize t = MeasureLine(font, caption);
        int tw = t.cx;
        if (item->GetSubItems()->Count() > 0 && !caption.empty()) tw += 24;
        w = std::max(w, iw + tw);
        h = std::max({h, ih, int(t.cy)});
    }
    Height = h + m->FMenuSpacing;
    Width = w + 2 * m->FMenuSpacing + 2;
}

void TAdvPreviewMenuPanel::MeasureSubMenu(int Item, int& Height, TAdvPreviewSubMenuItems* Items, int& Width) {
    if (!FAdvPreviewMenu) return;
    TAdvPreviewMenu* m = FAdvPreviewMenu;
    if (Item >= m->FMenuItems->Count()) return;
    if (Item < 0 && !Items) return;
    int s = 0, itemHeight = 0;
    String caption;
    if (Item >= 0) {
        TAdvPreviewMenuItem* li = m->FMenuItems->GetItem(Item);
        Items = li->GetSubItems();
        s = li->GetSubMenuItemSpacing();
        caption = !li->GetSubMenuCaption().empty() ? li->GetSubMenuCaption() : li->GetWideSubMenuCaption();
        itemHeight = li->GetSubMenuItemHeight();
    } else {
        s = m->FSubMenuItemSpacing;
        caption = !m->FSubMenuCaption.empty() ? m->FSubMenuCaption : m->FWideSubMenuCaption;
        itemHeight = m->FSubMenuItemHeight;
    }
    TSelectionAppearance* ap = m->GetCurrentStyler()->GetMenuItemAppearance();
    int colWidth = 0, rowHeight = 0;
    if (!caption.empty()) {
        TSize c = MeasureLine(ap->GetSubMenuCaptionFont(), caption);
        FSubMenuCaptionHeight = c.cy + s + 6;
        colWidth = c.cx;
        rowHeight = c.cy;
    } else {
        FSubMenuCaptionHeight = 0;
    }
    int ghHeight = MeasureLine(ap->GetSubItemFont(), L"gh").cy;
    for (int i = 0; i < Items->Count(); ++i) {
        TAdvPreviewSubMenuItem* e = Items->GetItem(i);
        if (!e->GetVisible()) continue;
        int iw = 0, ih = 0;
        ImageSize(e->GetPicture(), e->GetDisabledPicture(), m->FSubMenuImages, m->FSubMenuDisabledImages,
                  e->GetImageIndex(), e->GetEnabled(), iw, ih);
        int a = e->GetSubMenu() ? 24 : 0;
        String title = !e->GetTitle().empty() ? e->GetTitle() : e->GetWideTitle();
        TSize t = MeasureLine(ap->GetSubItemTitleFont(), title);
        int w = t.cx + a, h = FLineSpace + t.cy;
        bool anyNote = false;
        for (int n = 0; n < e->GetNotes()->Count(); ++n) {
            String line = e->GetNotes()->Strings(n);
            if (line.empty()) continue;
            anyNote = true;
            TSize l = MeasureNoteLine(ap->GetSubItemFont(), line);
            w = std::max(w, int(l.cx) + a + 4);
            h += FLineSpace + l.cy;
        }
        if (!anyNote && !e->GetWideNotes().empty()) {
            TRect r = TTextMeasure(ap->GetSubItemFont())
                          .TextRect(e->GetWideNotes(), DT_WORDBREAK,
                                    TRect(0, 0, m->FSubMenuWidth > 0 ? m->FSubMenuWidth : 1000, 100));
            int bh = r.Height();
            w = std::max(w, int(r.Width()) + a);
            int lines = std::max(1, ghHeight > 0 ? bh / ghHeight : 1);
            h += lines * FLineSpace + bh + 4;
        }
        colWidth = std::max(colWidth, iw + w);
        rowHeight = std::max({rowHeight, ih, h});
    }
    Width = 2 * s + colWidth + 2;
    Height = rowHeight + 2 * s;
    if (itemHeight >= 1) Height = itemHeight;
}

void TAdvPreviewMenuPanel::UpdateSubMenuItemHeight() {
    if (!FAdvPreviewMenu) return;
    int h = 0, w = 0;
    MeasureSubMenu(FSubMenuItem, h, FSubMenuItem < 0 ? FAdvPreviewMenu->FSubMenuItems : nullptr, w);
    FSubMenuItemHeight = std::max(12, h);
}

void TAdvPreviewMenuPanel::InitializeAndUpdate() {
    if (!FAdvPreviewMenu) return;
    TAdvPreviewMenu* m = FAdvPreviewMenu;
    // Nothing hot, pressed or open, and no key tips.
    SetTabStop(true);
    SetTabOrder(0);
    FTopSubMenuItem = 0;
    SetShowHint(m->FShowHint);
    FShortCutItemHintShowing = FShortCutSubMenuItemHintShowing = false;
    FShortCutChars.clear();
    FButtonPartHot = FDropDownPartHot = false;
    FItemIndex = FItemHot = FItemDown = FSubMenuItem = FSubMenuItemHot = FSubMenuItemDown = FButtonHot = -1;
    const int offX = LeftFrameWidth(), topH = TopFrameHeight(), bottomH = BottomFrameHeight();
    // The item column fits its items (at least three rows high).
    int h = 0, w = 0;
    MeasureMenuItems(h, w);
    int leftH = std::max(GetVisibleItemCount(), 3) * h + 2;
    if (std::max(GetVisibleItemCount(), 3) * h <= 0) leftH = 140;
    int leftW = std::max(100, w);
    // The sub-menu column fits the widest sub-menu of any item, or the menu's own.
    int widest = 0;
    for (int i = 0; i < m->FMenuItems->Count(); ++i) {
        if (!m->FMenuItems->GetItem(i)->GetVisible()) continue;
        int sh = 0, sw = 0;
        MeasureSubMenu(i, sh, nullptr, sw);
        widest = std::max(widest, sw);
    }
    {
        int sh = 0, sw = 0;
        MeasureSubMenu(-1, sh, m->FSubMenuItems, sw);
        widest = std::max(widest, sw);
    }
    int rightW = std::max(110, widest + 5);
    UpdateSubMenuItemHeight();
    // The row of bottom buttons.
    int btnW = 2 * offX;
    for (int i = 0; i < m->FButtons->Count(); ++i)
        if (m->FButtons->GetItem(i)->GetVisible()) btnW += m->FButtons->GetItem(i)->GetWidth();
    btnW += (m->FButtons->Count() - 1) * m->FButtonSpacing;
    // Widths the menu sets win.
    if (m->FSubMenuWidth > 0) rightW = m->FSubMenuWidth;
    if (m->FMenuWidth > 0) leftW = m->FMenuWidth;
    // The columns widen to the bottom buttons' row.
    int total = 2 * offX + leftW + rightW;
    if (total < btnW) {
        rightW += btnW - total;
        total = btnW;
    }
    // The two columns' rectangles.
    FItemHeight = h;
    FLeftFrameRect = TRect(offX, topH, offX + leftW, topH + leftH);
    FRightFrameRect = TRect(FLeftFrameRect.Right, topH, FLeftFrameRect.Right + rightW, topH + leftH);
    // The panel's size.
    SetHeight(topH + leftH + bottomH);
    SetWidth(total);
    ResetSubMenuScroller();
    CreateBottomButtons();
}

// The bottom glow buttons, made anew for every opening and laid out from
// the right under the sub-menu column.
void TAdvPreviewMenuPanel::CreateBottomButtons() {
    TAdvPreviewMenu* m = FAdvPreviewMenu;
    const int offX = LeftFrameWidth();
    std::vector<TAdvGlowButton*> old;
    old.swap(FButtonList);
    for (TAdvGlowButton* b : old) delete b;
    for (int i = 0; i < m->FButtons->Count(); ++i) {
        auto* b = Create<TAdvGlowButton>(this);
        b->SetParent(this);
        b->SetAntiAlias(aaClearType);
        FButtonList.push_back(b);
    }
    int x = GetWidth() - offX;
    for (int i = 0; i < m->FButtons->Count(); ++i) {
        TButtonCollectionItem* e = m->FButtons->GetItem(i);
        TAdvGlowButton* b = FButtonList[static_cast<size_t>(i)];
        b->SetWidth(e->GetWidth());
        b->SetHeight(m->FButtonHeight);
        if (!e->GetPicture()->GetEmpty()) b->SetPicture(e->GetPicture());
        if (!e->GetDisabledPicture()->GetEmpty()) b->SetDisabledPicture(e->GetDisabledPicture());
        b->SetOfficeHint(e->GetOfficeHint());
        b->SetShowHint(GetShowHint());
        b->SetEnabled(e->GetEnabled());
        b->SetFont(e->GetFont());
        b->SetCaption(e->GetCaption());
        b->SetAntiAlias(m->FAntiAlias);
        b->SetShowCaption(!e->GetCaption().empty());
        b->SetImages(m->FButtonImages);
        b->SetDisabledImages(m->FButtonDisabledImages);
        b->SetImageIndex(e->GetImageIndex());
        b->SetAppearance(m->GetCurrentStyler()->GetButtonAppearance());
        b->SetVisible(e->GetVisible());
        if (!e->GetVisible()) continue;
        b->SetTop(FRightFrameRect.Bottom + 4);
        b->SetLeft(x - b->GetWidth() - 5);
        x = b->GetLeft() - m->FButtonSpacing;
        b->OnClick = TNotifyEvent(this, &TAdvPreviewMenuPanel::ButtonClick);
        b->FOnInternalClick = TNotifyEvent(this, &TAdvPreviewMenuPanel::ButtonInternalClick);
        b->OnKeyPress = TKeyPressEvent(this, &TAdvPreviewMenuPanel::ButtonKeyPress);
        b->OnKeyDown = TKeyEvent(this, &TAdvPreviewMenuPanel::ButtonKeyDown);
        b->OnMouseEnter = TNotifyEvent(this, &TAdvPreviewMenuPanel::ButtonMouseEnter);
        b->SetAction(e->GetAction());
        b->SetCaption(e->GetCaption());
    }
    // The buttons take the tab order from the right.
    int order = 0;
    for (int i = m->FButtons->Count() - 1; i >= 0; --i) {
        TAdvGlowButton* b = FButtonList[static_cast<size_t>(i)];
        if (!b->GetVisible()) continue;
        b->SetTabOrder(order++);
        b->SetTabStop(true);
    }
}

// ---------------------------------------------------------------------------
// Geometry

TRect TAdvPreviewMenuPanel::GetFrameRect() const {
    return TRect(FLeftFrameRect.Left, FLeftFrameRect.Top, FRightFrameRect.Right, FRightFrameRect.Bottom);
}

int TAdvPreviewMenuPanel::GetVisibleItemIndex(int Index) {
    if (!FAdvPreviewMenu || Index < 0 || Index >= FAdvPreviewMenu->FMenuItems->Count()) return -1;
    if (!FAdvPreviewMenu->FMenuItems->GetItem(Index)->GetVisible()) return -1;
    int n = 0;
    for (int i = 0; i < Index; ++i)
        if (FAdvPreviewMenu->FMenuItems->GetItem(i)->GetVisible()) ++n;
    return n;
}

int TAdvPreviewMenuPanel::GetVisibleItemCount() {
    if (!FAdvPreviewMenu) return 0;
    int n = 0;
    for (int i = 0; i < FAdvPreviewMenu->FMenuItems->Count(); ++i)
        if (FAdvPreviewMenu->FMenuItems->GetItem(i)->GetVisible()) ++n;
    return n;
}

TRect TAdvPreviewMenuPanel::GetItemRect(int Index) {
    int v = GetVisibleItemIndex(Index);
    if (v < 0) return kNoRect;
    TRect r(FLeftFrameRect.Left + 1, FLeftFrameRect.Top + 1, FLeftFrameRect.Right - 1, FLeftFrameRect.Bottom - 1);
    r.Top = r.Top + v * FItemHeight;
    r.Bottom = r.Top + FItemHeight;
    return r;
}

TRect TAdvPreviewMenuPanel::GetItemDropDownRect(int Index) {
    TRect r = GetItemRect(Index);
    if (IsEmptyRect(r)) return r;
    return TRect(r.Right - 24, r.Top, r.Right, r.Bottom);
}

TAdvPreviewSubMenuItems* TAdvPreviewMenuPanel::GetCurrentSubItems() {
    if (!FAdvPreviewMenu) return nullptr;
    if (FSubMenuItem < 0) return FAdvPreviewMenu->FSubMenuItems;
    if (FSubMenuItem >= FAdvPreviewMenu->FMenuItems->Count()) return nullptr;
    return FAdvPreviewMenu->FMenuItems->GetItem(FSubMenuItem)->GetSubItems();
}

int TAdvPreviewMenuPanel::GetVisibleSubItemIndex(int Index) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items || Index < 0 || Index >= items->Count() || !items->GetItem(Index)->GetVisible()) return -1;
    int n = 0;
    for (int i = 0; i < Index; ++i)
        if (items->GetItem(i)->GetVisible()) ++n;
    return n;
}

int TAdvPreviewMenuPanel::GetVisibleSubItemCount(int Item) {
    if (!FAdvPreviewMenu) return 0;
    TAdvPreviewSubMenuItems* items = nullptr;
    if (Item < 0)
        items = FAdvPreviewMenu->FSubMenuItems;
    else if (Item < FAdvPreviewMenu->FMenuItems->Count())
        items = FAdvPreviewMenu->FMenuItems->GetItem(Item)->GetSubItems();
    if (!items) return 0;
    int n = 0;
    for (int i = 0; i < items->Count(); ++i)
        if (items->GetItem(i)->GetVisible()) ++n;
    return n;
}

int TAdvPreviewMenuPanel::GetSubItemFromVisibleIndex(int VisibleIndex) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items) return -1;
    int n = 0;
    for (int i = 0; i < items->Count(); ++i) {
        if (!items->GetItem(i)->GetVisible()) continue;
        if (n == VisibleIndex) return i;
        ++n;
    }
    return -1;
}

TRect TAdvPreviewMenuPanel::GetSubMenuCaptionRect() {
    if (!FAdvPreviewMenu) return kNoRect;
    TRect r(FRightFrameRect.Left + 1, FRightFrameRect.Top + 1, FRightFrameRect.Right - 5, FRightFrameRect.Bottom - 1);
    if (FSubMenuItem < 0) r.Right += 4;
    r.Bottom = r.Top + FSubMenuCaptionHeight;
    return r;
}

TRect TAdvPreviewMenuPanel::GetScrollUpRect() {
    if (!FAdvPreviewMenu || !FSubMenuScroller->CanGoBack()) return kNoRect;
    return ScrollUpPlace();
}

TRect TAdvPreviewMenuPanel::GetScrollDownRect() {
    if (!FAdvPreviewMenu || !FSubMenuScroller->CanGoForward()) return kNoRect;
    return ScrollDownPlace();
}

// Where the scroll buttons go, whether the scroller can move that way now
// or not.
TRect TAdvPreviewMenuPanel::ScrollUpPlace() {
    int k = FSubMenuItem < 0 ? 0 : 4;
    const TRect& R = FRightFrameRect;
    if (FSubMenuCaptionHeight > 0) {
        TRect c = GetSubMenuCaptionRect();
        return TRect(c.Left + 2, c.Bottom, c.Right - 1, c.Bottom + 11);
    }
    return TRect(R.Left + 3, R.Top + 1, R.Right - 2 - k, R.Top + 11);
}

TRect TAdvPreviewMenuPanel::ScrollDownPlace() {
    const TRect& R = FRightFrameRect;
    TRect r(R.Left + 3, R.Bottom - 12, R.Right - 2, R.Bottom - 2);
    if (FSubMenuItem >= 0) {
        r.Right -= 4;
        r.Top -= 4;
        r.Bottom -= 4;
    }
    return r;
}

// A list that pages keeps its rows clear of the scroll arrows above and
// below them, so that every row shown is whole.
int TAdvPreviewMenuPanel::SubItemsTop() const {
    return FRightFrameRect.Top + 2 + FSubMenuCaptionHeight + (FSubMenuScroller->GetMax() > 0 ? 11 : 0);
}

TRect TAdvPreviewMenuPanel::GetSubItemRect(int Index) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items || Index < 0 || Index >= items->Count() || !items->GetItem(Index)->GetVisible()) return kNoRect;
    int v = GetVisibleSubItemIndex(Index);
    bool paged = FSubMenuScroller->GetVisible() && !FSubMenuScrolling;
    if (paged && (v < FTopSubMenuItem || v >= FTopSubMenuItem + FSubMenuVisibleItemCount)) return kNoRect;
    int k = FSubMenuItem < 0 ? 0 : 4;
    const TRect& R = FRightFrameRect;
    int top = SubItemsTop() + (v - FTopSubMenuItem) * FSubMenuItemHeight;
    TRect r(R.Left + 2, top, R.Right - k - 1, top + FSubMenuItemHeight);
    if (paged && FSubMenuScroller->CanGoForward() && GetScrollDownRect().Top - 2 < r.Top) return kNoRect;
    return r;
}

void TAdvPreviewMenuPanel::InvalidateItem(int Index) {
    TRect r = GetItemRect(Index);
    if (IsEmptyRect(r) || !HandleAllocated()) return;
    RECT rr = r;
    InvalidateRect(GetHandle(), &rr, TRUE);
}

// ---------------------------------------------------------------------------
// Scrolling

void TAdvPreviewMenuPanel::UpdateSubMenuScroller() {
    int avail = FRightFrameRect.Bottom - FRightFrameRect.Top - FSubMenuCaptionHeight;
    int rows = (avail - 7) / FSubMenuItemHeight;
    int n = GetVisibleSubItemCount(FSubMenuItem);
    if (rows < n) {
        // Room for the rows between the two scroll arrows.
        rows = (avail - 25 - (FSubMenuItem < 0 ? 0 : 4)) / FSubMenuItemHeight;
        FSubMenuScroller->SetMax(rows <= 0 ? 0 : (n + rows - 1) / rows - 1);
    } else {
        FSubMenuScroller->SetMax(0);
    }
    FSubMenuVisibleItemCount = rows;
    FSubMenuScroller->SetPosition(std::min(FSubMenuScroller->GetPosition(), FSubMenuScroller->GetMax()));
}

void TAdvPreviewMenuPanel::ResetSubMenuScroller() {
    FTopSubMenuItem = 0;
    FSubMenuScroller->SetMin(0);
    FSubMenuScroller->SetMax(0);
    FSubMenuScroller->SetPosition(0);
    UpdateSubMenuScroller();
}

int TAdvPreviewMenuPanel::ScrollSubMenu(int Pages) {
    if (Pages == 0 || !FAdvPreviewMenu) return 0;
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items) return 0;
    const int rows = FSubMenuVisibleItemCount;
    int moved = 0;
    if (Pages < 0) {
        moved = -std::min(-Pages, FSubMenuScroller->GetPosition() - FSubMenuScroller->GetMin());
        if (FSubMenuScroller->CanGoBack() && moved < 0) {
            FSubMenuScroller->SetPosition(FSubMenuScroller->GetPosition() + moved);
            int count = 0;
            for (int v = FTopSubMenuItem - 1; v >= 0 && count < -moved * rows && count < FTopSubMenuItem; --v) ++count;
            ScrollSubMenuTo(FTopSubMenuItem - count);
            InvalidateScrollButtons();
        }
    } else {
        moved = std::min(Pages, FSubMenuScroller->GetMax() - FSubMenuScroller->GetPosition());
        if (FSubMenuScroller->CanGoForward() && moved > 0) {
            FSubMenuScroller->SetPosition(FSubMenuScroller->GetPosition() + moved);
            int n = GetVisibleSubItemCount(FSubMenuItem);
            int count = 0;
            for (int v = std::min(n - 1, FTopSubMenuItem + rows); v < n && count < moved * rows; ++v) ++count;
            ScrollSubMenuTo(FTopSubMenuItem + count);
            InvalidateScrollButtons();
        }
    }
    return moved;
}

void TAdvPreviewMenuPanel::EnsureSubItemVisible(int Index) {
    if (!FSubMenuScroller->GetVisible() || FSubMenuScrolling) return;
    int v = GetVisibleSubItemIndex(Index);
    if (v < 0) return;
    if (v < FTopSubMenuItem)
        ScrollSubMenuUp();
    else if (v >= FTopSubMenuItem + FSubMenuVisibleItemCount)
        ScrollSubMenuDown();
}

void TAdvPreviewMenuPanel::ScrollSubMenuTo(int NewTop) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items) return;
    int oldTop = FTopSubMenuItem;
    bool forward = NewTop > oldTop && NewTop < items->Count();
    bool backward = NewTop < oldTop && NewTop >= 0;
    if (!forward && !backward) return;
    if (HandleAllocated() && GetVisible()) {
        TAdvCustomPreviewMenuStyler* st = FAdvPreviewMenu->GetCurrentStyler();
        int k = FSubMenuItem < 0 ? 0 : 4;
        // Rows start at SubItemsTop, below the caption and the up arrow's
        // room: the bitmap reaches past the last row and past the last page
        // the slide copies from, however tall the rows' top is.
        const int pageEnd = std::max(oldTop, NewTop) + FSubMenuVisibleItemCount;
        int bh = std::max(GetHeight(), SubItemsTop() + (std::max(items->Count(), pageEnd) + 1) * FSubMenuItemHeight);
        TBitmap bmp(GetWidth(), bh, pf24bit);
        bmp.GetCanvas()->GetBrush()->SetColor(FSubMenuItem < 0 ? st->GetRightFrameColor() : st->GetLeftFrameColor());
        bmp.GetCanvas()->FillRect(TRect(0, 0, GetWidth(), bh));
        FSubMenuScrolling = true;
        FTopSubMenuItem = 0;
        DrawSubMenu(bmp.GetCanvas());
        FTopSubMenuItem = oldTop;
        FSubMenuScrolling = false;
        const TRect& R = FRightFrameRect;
        TRect d(R.Left + 3, SubItemsTop(), R.Right - k - 1, SubItemsTop() + FSubMenuVisibleItemCount * FSubMenuItemHeight);
        int srcTop = d.Top + oldTop * FSubMenuItemHeight;
        int delta = std::abs(NewTop - oldTop) * FSubMenuItemHeight;
        HDC dc = GetCanvas()->GetHandle();
        HDC src = bmp.GetCanvas()->GetHandle();
        int movedBy = 0;
        auto copy = [&]() { BitBlt(dc, d.Left, d.Top, d.Width(), d.Height(), src, d.Left, srcTop, SRCCOPY); };
        while (movedBy + 5 < delta) {
            srcTop += forward ? 5 : -5;
            movedBy += 5;
            copy();
        }
        srcTop += forward ? delta - movedBy : -(delta - movedBy);
        copy();
    }
    FTopSubMenuItem = NewTop;
}

// ---------------------------------------------------------------------------
// Painting

void TAdvPreviewMenuPanel::DrawRowBackground(TCanvas* ACanvas, const TRect& R, const TRowColors& C, uint8_t Part,
                                             bool NeedBoth) {
    TSelectionAppearance* ap = FAdvPreviewMenu->GetCurrentStyler()->GetMenuItemAppearance();
    if (C.ColorTo != clNone && (!NeedBoth || C.Color != clNone)) {
        AdvPreviewMenu::DrawGlowGradient(ACanvas, R, C.Color, C.ColorTo, C.ColorMirror, C.ColorMirrorTo, C.Border, C.Gradient,
                         C.GradientMirror, L"", ap->GetFont(), true, false, 1, ap->GetRounded(), false, 1, nullptr, Part);
    } else if (C.ColorTo == clNone && C.Color != clNone) {
        ACanvas->GetBrush()->SetStyle(bsSolid);
        ACanvas->GetBrush()->SetColor(C.Color);
        ACanvas->GetPen()->SetColor(C.Color);
        ACanvas->Rectangle(R);
    }
}

namespace {

enum TRowState { rsNormal, rsChecked, rsHot, rsDown, rsDisabled };

struct TStateColors {
    TColor Color, ColorTo, ColorMirror, ColorMirrorTo, Border, Text;
    TGDIPGradient Gradient, GradientMirror;
};

TStateColors StateColors(TSelectionAppearance* a, TRowState s) {
    switch (s) {
    case rsChecked:
        return {a->GetColorChecked(), a->GetColorCheckedTo(), a->GetColorMirrorChecked(), a->GetColorMirrorCheckedTo(),
                a->GetBorderColorChecked(), a->GetTextColorChecked(), a->GetGradientChecked(), a->GetGradientMirrorChecked()};
    case rsHot:
        return {a->GetColorHot(), a->GetColorHotTo(), a->GetColorMirrorHot(), a->GetColorMirrorHotTo(),
                a->GetBorderColorHot(), a->GetTextColorHot(), a->GetGradientHot(), a->GetGradientMirrorHot()};
    case rsDown:
        return {a->GetColorDown(), a->GetColorDownTo(), a->GetColorMirrorDown(), a->GetColorMirrorDownTo(),
                a->GetBorderColorDown(), a->GetTextColorDown(), a->GetGradientDown(), a->GetGradientMirrorDown()};
    case rsDisabled:
        return {a->GetColorDisabled(), a->GetColorDisabledTo(), a->GetColorMirrorDisabled(),
                a->GetColorMirrorDisabledTo(), a->GetBorderColorDisabled(), a->GetTextColorDisabled(),
                a->GetGradientDisabled(), a->GetGradientMirrorDisabled()};
    case rsNormal:
    default:
        return {a->GetColor(), a->GetColorTo(), a->GetColorMirror(), a->GetColorMirrorTo(), a->GetBorderColor(),
                a->GetTextColor(), a->GetGradient(), a->GetGradientMirror()};
    }
}

TColor Lighten(TColor C) { return C == clNone ? clNone : BlendColor(C, clWhite, 50); }

// The drop-down part of a split item: the state whose colours it takes,
// whether they are lightened, and the part of the row look it draws in
// (the hot colours, unlightened, while the mouse is on the part).
struct TDropDownLook {
    TStateColors Colors;
    bool Lighten;
    uint8_t Part;
};

TDropDownLook DropDownLook(TSelectionAppearance* Ap, TRowState State, const TStateColors& Colors, uint8_t Mode,
                           bool PartHot) {
    TDropDownLook look{StateColors(Ap, rsNormal), false, 3};
    switch (State) {
    case rsNormal:
    case rsChecked: break;
    case rsHot: look = {StateColors(Ap, rsHot), true, 3}; break;
    case rsDown: look = {StateColors(Ap, rsDown), true, Mode}; break;
    case rsDisabled: look.Colors = Colors; break;
    }
    if (PartHot && (State == rsHot || State == rsDown)) look = {StateColors(Ap, rsHot), false, 3};
    return look;
}

}  // namespace

void TAdvPreviewMenuPanel::DrawItemImage(TCanvas* ACanvas, TRect& T, const TRect& R, TGDIPPicture* Picture,
                                         TGDIPPicture* DisabledPicture, TCustomImageList* Images,
                                         TCustomImageList* DisabledImages, int ImageIndex, bool Enabled) {
    if (!Picture->GetEmpty() || (!Enabled && !DisabledPicture->GetEmpty())) {
        TGDIPPicture* pic = (!Enabled && !DisabledPicture->GetEmpty()) ? DisabledPicture : Picture;
        int y = T.Top + (T.Height() - pic->GetHeight()) / 2;
        ACanvas->Draw(T.Left, y, pic);
        T.Left += pic->GetWidth() + FImageSpace;
    } else if (Images && ImageIndex >= 0) {
        int y = R.Top + (T.Height() - Images->GetHeight()) / 2;
        if (DisabledImages && !Enabled)
            DisabledImages->Draw(ACanvas, T.Left, y, ImageIndex, true);
        else if (!Enabled)
            AdvPreviewMenu::DrawDisabledImage(ACanvas, T.Left, y, Images, ImageIndex);
        else
            Images->Draw(ACanvas, T.Left, y, ImageIndex, true);
        T.Left += Images->GetWidth() + FImageSpace;
    }
}

namespace {

// The light line under the right two thirds of a row that ends a group.
void DrawSeparatorLine(TCanvas* Canvas, const TRect& R) {
    Canvas->GetPen()->SetColor(RGB(197, 197, 197));
    Canvas->MoveTo(R.Left + (R.Right - R.Left) / 3, R.Bottom - 1);
    Canvas->LineTo(R.Right, R.Bottom - 1);
}

}  // namespace

void TAdvPreviewMenuPanel::DrawItem(int Index, bool InvalidateOnly) {
    if (!FAdvPreviewMenu || Index < 0 || Index >= FAdvPreviewMenu->FMenuItems->Count()) return;
    TAdvPreviewMenu* m = FAdvPreviewMenu;
    TAdvPreviewMenuItem* item = m->FMenuItems->GetItem(Index);
    if (!item->GetVisible()) return;
    TCanvas* canvas = GetCanvas();
    TSelectionAppearance* ap = m->GetCurrentStyler()->GetMenuItemAppearance();
    TRect R = GetItemRect(Index);
    TRect M = R, D(0, 0, 0, 0);
    bool hasSub = item->GetSubItems()->Count() > 0;
    bool split = hasSub && item->GetCanSelect();
    uint8_t mode = split ? 1 : 0;
    if (split) {
        D = GetItemDropDownRect(Index);
        M.Right = D.Left + 1;
    }
    // A separator line under the item.
    if (item->GetSeparator()) {
        DrawSeparatorLine(canvas, R);
        M.Bottom -= 1;
    }
    // The row's state; a normal or checked row that is only to be invalidated waits for the next paint.
    TRowState state;
    if (!item->GetEnabled())
        state = rsDisabled;
    else if (Index == FItemDown || (Index == FItemHot && FItemHot == FItemIndex))
        state = rsDown;
    else if (Index == FItemHot)
        state = rsHot;
    else
        state = Index == FItemIndex ? rsChecked : rsNormal;
    if ((state == rsNormal || state == rsChecked) && InvalidateOnly) {
        if (HandleAllocated()) {
            RECT rr = R;
            InvalidateRect(GetHandle(), &rr, TRUE);
        }
        return;
    }
    TStateColors sc = StateColors(ap, state);
    auto row = [&](const TStateColors& c, bool lighten) {
        TRowColors r{c.Color, c.ColorTo, c.ColorMirror, c.ColorMirrorTo, c.Border, c.Gradient, c.GradientMirror, c.Text};
        if (lighten) {
            r.Color = Lighten(r.Color);
            r.ColorTo = Lighten(r.ColorTo);
            r.ColorMirror = Lighten(r.ColorMirror);
            r.ColorMirrorTo = Lighten(r.ColorMirrorTo);
        }
        return r;
    };
    // The main part: lightened beside the drop-down part, in the hot colours
    // while the mouse is on it.
    bool lightenMain = split && state != rsDisabled && ((state != rsNormal && state != rsChecked) || sc.Color != clNone);
    TRowColors main = row(sc, lightenMain);
    if (FButtonPartHot && (state == rsHot || state == rsDown)) {
        TStateColors hot = StateColors(ap, rsHot);
        main.Color = hot.Color;
        main.ColorTo = hot.ColorTo;
        main.ColorMirror = hot.ColorMirror;
        main.ColorMirrorTo = hot.ColorMirrorTo;
        DrawRowBackground(canvas, M, main, state == rsHot ? 1 : 3, false);
    } else {
        DrawRowBackground(canvas, M, main, mode, false);
    }
    // The drop-down part of a split item.
    if (split) {
        TDropDownLook look = DropDownLook(ap, state, sc, mode, FDropDownPartHot);
        TRowColors d = row(look.Colors, look.Lighten);
        // Flat (no gradient): the part takes the appearance's plain colours,
        // never lightened.
        if (d.ColorTo == clNone)
            d.Color = (state == rsNormal || state == rsChecked) ? ap->GetColor() : ap->GetColorHot();
        d.Border = sc.Border;
        DrawRowBackground(canvas, D, d, look.Part, false);
        if (!((state == rsNormal || state == rsChecked) && sc.Border == clNone)) {
            canvas->GetPen()->SetColor(sc.Border);
            canvas->MoveTo(D.Left, D.Top);
            canvas->LineTo(D.Left, D.Bottom);
        }
    }
    // The image and caption, or the handler's drawing.
    canvas->GetFont()->Assign(ap->GetFont());
    canvas->GetFont()->SetColor(sc.Text);
    if (m->OnMenuDrawItem) {
        TFreeGuard guard(this);
        m->OnMenuDrawItem(m, canvas, Index, R);
        if (guard.Freed()) return;
    } else {
        DrawItemContent(canvas, Index, R, sc.Text);
    }
    // The arrow of an item with sub-items.
    if (hasSub) AdvPreviewMenu::DrawRightArrow(canvas, R.Right - 15, R.Top + (R.Height() - 6) / 2, 6, canvas->GetFont()->GetColor());
    // Key tips.
    if (FShortCutItemHintShowing) {
        if (item->FShortCutHintShowing) DrawItemShortCutHint(Index);
        if (item->FShortCutSubItemHintShowing) DrawItemSubItemsShortCutHint(Index);
    }
}

void TAdvPreviewMenuPanel::DrawItems() {
    if (!FAdvPreviewMenu) return;
    // A draw handler may free the menu, and the panel with it.
    TFreeGuard guard(this);
    for (int i = 0; i < FAdvPreviewMenu->FMenuItems->Count(); ++i) {
        DrawItem(i, false);
        if (guard.Freed()) return;
    }
}

void TAdvPreviewMenuPanel::DrawSubItem(int Index, bool InvalidateOnly, TCanvas* ACanvas) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items || Index < 0 || Index >= items->Count() || !items->GetItem(Index)->GetVisible()) return;
    TRect R = GetSubItemRect(Index);
    if (IsEmptyRect(R)) return;
    TAdvPreviewMenu* m = FAdvPreviewMenu;
    TCanvas* canvas = ACanvas ? ACanvas : GetCanvas();
    TAdvPreviewSubMenuItem* e = items->GetItem(Index);
    TSelectionAppearance* ap = m->GetCurrentStyler()->GetMenuItemAppearance();
    int selected = FSubMenuItem < 0 ? -1 : m->FMenuItems->GetItem(FSubMenuItem)->GetSubMenuItemIndex();
    // 1. Rows that a scroll button cuts are composed off-screen.
    TRect V = R;
    bool clipped = false;
    if (FSubMenuScroller->GetVisible() && !FSubMenuScrolling) {
        TRect up = GetScrollUpRect(), down = GetScrollDownRect();
        if (FSubMenuScroller->CanGoBack() && up.Bottom > R.Top && up.Bottom < R.Bottom) {
            V = TRect(R.Left, up.Bottom, R.Right, R.Bottom);
            clipped = true;
        } else if (FSubMenuScroller->CanGoForward() && down.Top > R.Top && down.Top < R.Bottom) {
            V = TRect(R.Left, R.Top, R.Right, down.Top);
            clipped = true;
        }
    }
    std::unique_ptr<TBitmap> off;
    TCanvas* target = canvas;
    if (clipped) {
        off = std::make_unique<TBitmap>(GetWidth(), GetHeight(), pf24bit);
        off->GetCanvas()->CopyRect(V, canvas, V);
        target = off->GetCanvas();
    }
    // A separator line under the item.
    if (e->GetSeparator()) {
        DrawSeparatorLine(target, R);
        R.Bottom -= 1;
    }
    // The row's state; a normal or checked row that is only to be invalidated waits for the next paint.
    TRowState state;
    if (!e->GetEnabled())
        state = rsDisabled;
    else if (Index == FSubMenuItemDown || (Index == FSubMenuItemHot && Index == selected))
        state = rsDown;
    else if (Index == FSubMenuItemHot)
        state = rsHot;
    else
        state = Index == selected ? rsChecked : rsNormal;
    if ((state == rsNormal || state == rsChecked) && InvalidateOnly) {
        if (HandleAllocated() && !ACanvas) {
            RECT rr = V;
            InvalidateRect(GetHandle(), &rr, TRUE);
        }
        return;
    }
    TStateColors sc = StateColors(ap, state);
    TRowColors rc{sc.Color, sc.ColorTo, sc.ColorMirror, sc.ColorMirrorTo, sc.Border, sc.Gradient, sc.GradientMirror, sc.Text};
    DrawRowBackground(target, R, rc, 0, state == rsNormal || state == rsChecked);
    // The image, caption and notes, or the handler's drawing.
    if (m->OnSubMenuDrawItem) {
        TFreeGuard guard(this);
        m->OnSubMenuDrawItem(m, target, FSubMenuItem, Index, R);
        if (guard.Freed()) return;
    } else {
        DrawSubItemContent(target, Index, R, sc.Text);
    }
    // The arrow of an item with a sub-menu; a clipped row goes on the panel in one step.
    if (e->GetSubMenu()) AdvPreviewMenu::DrawRightArrow(target, R.Right - 20, R.Top + (R.Height() - 6) / 2, 6, sc.Text);
    if (clipped) canvas->CopyRect(V, target, V);
    // Key tips.
    if (FShortCutSubMenuItemHintShowing && e->FShortCutHintShowing && canvas == GetCanvas()) DrawSubItemShortCutHint(Index);
}

// An item's image and caption.
void TAdvPreviewMenuPanel::DrawItemContent(TCanvas* canvas, int Index, const TRect& R, TColor Text) {
    TAdvPreviewMenu* m = FAdvPreviewMenu;
    TAdvPreviewMenuItem* item = m->FMenuItems->GetItem(Index);
    TSelectionAppearance* ap = m->GetCurrentStyler()->GetMenuItemAppearance();
    TRect T(R.Left + m->FMenuSpacing, R.Top, R.Right - m->FMenuSpacing, R.Bottom);
    DrawItemImage(canvas, T, R, item->GetPicture(), item->GetDisabledPicture(), m->FMenuImages,
                  m->FMenuDisabledImages, item->GetImageIndex(), item->GetEnabled());
    canvas->GetBrush()->SetStyle(bsClear);
    TFont* font = ap->GetFont();
    TColor oldColor = font->GetColor();
    font->SetColor(Text);
    TRect out;
    AdvPreviewMenu::DrawMenuText(canvas, 0, 1, DT_SINGLELINE | DT_VCENTER, T, item->GetCaption(), item->GetWideCaption(), font,
                 true, true, m->FAntiAlias, out);
    font->SetColor(oldColor);
}

// A sub-menu item's image, title and notes (lines, or wide notes wrapped).
void TAdvPreviewMenuPanel::DrawSubItemContent(TCanvas* target, int Index, const TRect& R, TColor Text) {
    TAdvPreviewMenu* m = FAdvPreviewMenu;
    TAdvPreviewSubMenuItem* e = GetCurrentSubItems()->GetItem(Index);
    TSelectionAppearance* ap = m->GetCurrentStyler()->GetMenuItemAppearance();
    int s = FSubMenuItem < 0 ? m->FSubMenuItemSpacing : m->FMenuItems->GetItem(FSubMenuItem)->GetSubMenuItemSpacing();
    TRect T(R.Left + s, R.Top, R.Right - s, R.Bottom);
    DrawItemImage(target, T, R, e->GetPicture(), e->GetDisabledPicture(), m->FSubMenuImages,
                  m->FSubMenuDisabledImages, e->GetImageIndex(), e->GetEnabled());
    target->GetBrush()->SetStyle(bsClear);
    bool hasNotes = !e->GetWideNotes().empty();
    for (int n = 0; n < e->GetNotes()->Count() && !hasNotes; ++n) hasNotes = !e->GetNotes()->Strings(n).empty();
    String title = !e->GetTitle().empty() ? e->GetTitle() : e->GetWideTitle();
    if (!title.empty()) {
        TFont* font = ap->GetSubItemTitleFont();
        TColor oldColor = font->GetColor();
        font->SetColor(Text);
        TRect out;
        AdvPreviewMenu::DrawMenuText(target, 0, hasNotes ? 0 : 1, hasNotes ? DT_SINGLELINE : DT_SINGLELINE | DT_VCENTER, T,
                     e->GetTitle(), e->GetWideTitle(), font, true, true, m->FAntiAlias, out);
        font->SetColor(oldColor);
        T.Top += MeasureLine(font, title).cy + 2 * FLineSpace;
    }
    TFont* notesFont = ap->GetSubItemFont();
    TColor oldColor = notesFont->GetColor();
    notesFont->SetColor(Text);
    bool anyLine = false;
    for (int n = 0; n < e->GetNotes()->Count(); ++n) {
        String line = e->GetNotes()->Strings(n);
        if (line.empty()) continue;
        anyLine = true;
        TRect out;
        AdvPreviewMenu::DrawMenuText(target, 0, 0, DT_SINGLELINE, T, line, L"", notesFont, true, true, m->FAntiAlias, out);
        T.Top += MeasureLine(notesFont, line).cy + FLineSpace;
    }
    if (!anyLine && !e->GetWideNotes().empty()) {
        target->GetFont()->Assign(notesFont);
        HDC dc = target->GetHandle();
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ColorToRGB(Text));
        RECT tr = T;
        const String& wn = e->GetWideNotes();
        DrawTextW(dc, wn.c_str(), int(wn.size()), &tr, DT_WORDBREAK);
    }
    notesFont->SetColor(oldColor);
}

void TAdvPreviewMenuPanel::DrawSubMenu(TCanvas* ACanvas) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items) return;
    TAdvPreviewMenu* m = FAdvPreviewMenu;
    TAdvCustomPreviewMenuStyler* st = m->GetCurrentStyler();
    TSelectionAppearance* ap = st->GetMenuItemAppearance();
    int s;
    String caption;
    if (FSubMenuItem < 0) {
        s = m->FSubMenuItemSpacing;
        caption = !m->FSubMenuCaption.empty() ? m->FSubMenuCaption : m->FWideSubMenuCaption;
    } else {
        TAdvPreviewMenuItem* li = m->FMenuItems->GetItem(FSubMenuItem);
        s = li->GetSubMenuItemSpacing();
        caption = !li->GetSubMenuCaption().empty() ? li->GetSubMenuCaption() : li->GetWideSubMenuCaption();
    }
    // The sub-menu caption over a line.
    if (!caption.empty()) {
        TRect cr = GetSubMenuCaptionRect();
        if (FSubMenuItem >= 0) {
            ACanvas->GetBrush()->SetStyle(bsSolid);
            ACanvas->GetBrush()->SetColor(st->GetFrameAppearance()->GetCaptionBackground());
            ACanvas->FillRect(cr);
        }
        TRect r = cr;
        r.Left += s;
        r.Bottom -= 3;
        ACanvas->GetBrush()->SetStyle(bsClear);
        ACanvas->GetFont()->Assign(ap->GetSubMenuCaptionFont());
        ACanvas->GetFont()->SetColor(ap->GetTextColor());
        HDC dc = ACanvas->GetHandle();
        SetBkMode(dc, TRANSPARENT);
        RECT tr = r;
        DrawTextW(dc, caption.c_str(), int(caption.size()), &tr, DT_SINGLELINE | DT_VCENTER);
        ACanvas->GetPen()->SetColor(RGB(197, 197, 197));
        ACanvas->MoveTo(cr.Left, cr.Bottom - 2);
        ACanvas->LineTo(cr.Right, cr.Bottom - 2);
        ACanvas->GetPen()->SetColor(BlendColor(st->GetRightFrameColor(), clWhite, 30));
        ACanvas->MoveTo(cr.Left, cr.Bottom - 1);
        ACanvas->LineTo(cr.Right, cr.Bottom - 1);
    }
    // An item's sub-menu gets a line along its top and left.
    if (FSubMenuItem >= 0) {
        TRect cr = GetSubMenuCaptionRect();
        const TRect& R = FRightFrameRect;
        ACanvas->GetPen()->SetColor(0xC0C0C0);
        ACanvas->MoveTo(cr.Left + 1, cr.Top);
        ACanvas->LineTo(cr.Right, cr.Top);
        ACanvas->MoveTo(R.Left + 1, R.Top + 2);
        ACanvas->LineTo(R.Left + 1, R.Bottom - 5);
    }
    // The items.
    {
        TFreeGuard guard(this);
        for (int i = 0; i < items->Count(); ++i) {
            DrawSubItem(i, false, ACanvas);
            if (guard.Freed()) return;
        }
    }
    // The scroll buttons over the items.
    if (FSubMenuScroller->GetVisible() && !FSubMenuScrolling && ACanvas == GetCanvas()) {
        DrawScrollUpButton();
        DrawScrollDownButton();
    }
}

void TAdvPreviewMenuPanel::DrawRightFrame(TCanvas* ACanvas, bool WithSubMenu) {
    if (!FAdvPreviewMenu) return;
    TAdvCustomPreviewMenuStyler* st = FAdvPreviewMenu->GetCurrentStyler();
    const TRect& R = FRightFrameRect;
    TRect r(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    ACanvas->GetBrush()->SetStyle(bsSolid);
    ACanvas->GetBrush()->SetColor(FSubMenuItem < 0 ? st->GetRightFrameColor() : st->GetLeftFrameColor());
    ACanvas->FillRect(r);
    if (FSubMenuItem >= 0) {
        r.Right -= 4;
        r.Bottom -= 4;
        auto line = [&](int x1, int y1, int x2, int y2) {
            ACanvas->MoveTo(x1, y1);
            ACanvas->LineTo(x2, y2);
        };
        ACanvas->GetPen()->SetColor(st->GetFrameAppearance()->GetBorderColor());
        line(r.Right, r.Top + 1, r.Right, r.Bottom);
        line(r.Left + 1, r.Bottom, r.Right, r.Bottom);
        TColor b = st->GetRightFrameBorderColor();
        ACanvas->GetPen()->SetColor(b);
        line(r.Right + 1, r.Top + 3, r.Right + 1, r.Bottom + 2);
        line(r.Left + 3, r.Bottom + 1, r.Right + 2, r.Bottom + 1);
        ACanvas->SetPixels(r.Right, r.Bottom, b);
        ACanvas->GetPen()->SetColor(BlendColor(b, clWhite, 70));
        line(r.Right + 2, r.Top + 4, r.Right + 2, r.Bottom + 2);
        line(r.Left + 4, r.Bottom + 2, r.Right + 3, r.Bottom + 2);
        ACanvas->GetPen()->SetColor(BlendColor(b, clWhite, 50));
        line(r.Right + 3, r.Top + 5, r.Right + 3, r.Bottom + 1);
        line(r.Left + 5, r.Bottom + 3, r.Right + 2, r.Bottom + 3);
    }
    if (WithSubMenu) DrawSubMenu(ACanvas);
}

void TAdvPreviewMenuPanel::DrawScrollUpButton() {
    TRect b = GetScrollUpRect();
    if (IsEmptyRect(b)) return;
    TGlowButtonAppearance* a = FAdvPreviewMenu->GetCurrentStyler()->GetButtonAppearance();
    TCanvas* c = GetCanvas();
    TColor pen = FSubMenuScollUpDown ? a->GetBorderColorDown() : FSubMenuScollUpHot ? a->GetBorderColorHot() : a->GetBorderColor();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(FSubMenuScollUpDown ? a->GetColorDown() : FSubMenuScollUpHot ? a->GetColorHotTo() : a->GetColor());
    c->GetPen()->SetColor(pen);
    c->RoundRect(b.Left, b.Top, b.Right, b.Bottom, 1, 1);
    int cx = b.Left + b.Width() / 2, cy = b.Top + b.Height() / 2;
    TColor arrow = BlendColor(clBlack, pen, 50);
    c->GetPen()->SetColor(arrow);
    c->MoveTo(cx - 2, cy + 1);
    c->LineTo(cx + 3, cy + 1);
    c->MoveTo(cx - 1, cy);
    c->LineTo(cx + 2, cy);
    c->SetPixels(cx, cy - 1, arrow);
}

void TAdvPreviewMenuPanel::DrawScrollDownButton() {
    TRect b = GetScrollDownRect();
    if (IsEmptyRect(b)) return;
    TGlowButtonAppearance* a = FAdvPreviewMenu->GetCurrentStyler()->GetButtonAppearance();
    TCanvas* c = GetCanvas();
    TColor pen = FSubMenuScollDownDown ? a->GetBorderColorDown()
                 : FSubMenuScollDownHot ? a->GetBorderColorHot()
                                        : a->GetBorderColor();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(FSubMenuScollDownDown ? a->GetColorDown()
                            : FSubMenuScollDownHot ? a->GetColorHotTo()
                                                   : a->GetColor());
    c->GetPen()->SetColor(pen);
    c->RoundRect(b.Left, b.Top, b.Right, b.Bottom, 1, 1);
    c->GetPen()->SetColor(BlendColor(clWhite, pen, 80));
    c->MoveTo(b.Left, b.Bottom);
    c->LineTo(b.Right, b.Bottom);
    int cx = b.Left + b.Width() / 2, cy = b.Top + b.Height() / 2;
    TColor arrow = BlendColor(clBlack, pen, 50);
    c->GetPen()->SetColor(arrow);
    c->MoveTo(cx - 2, cy - 1);
    c->LineTo(cx + 3, cy - 1);
    c->MoveTo(cx - 1, cy);
    c->LineTo(cx + 2, cy);
    c->SetPixels(cx, cy + 1, arrow);
}

// Both places, the buttons shown or not: the slide copies only the rows, so
// a button that went with the move (the down arrow on the last page, the up
// arrow back on the first) is painted over here.
void TAdvPreviewMenuPanel::InvalidateScrollButtons() {
    if (!HandleAllocated() || !FAdvPreviewMenu) return;
    RECT up = ScrollUpPlace(), down = ScrollDownPlace();
    down.bottom += 1;
    InvalidateRect(GetHandle(), &up, TRUE);
    InvalidateRect(GetHandle(), &down, TRUE);
}

void AdvPreviewMenu::SetMenuButtonTextFormat(TGPStringFormat& Format) {
    Format.SetAlignment(StringAlignmentCenter);
    Format.SetLineAlignment(StringAlignmentCenter);
    Format.SetHotkeyPrefix(HotkeyPrefixShow);
    Format.SetTrimming(StringTrimmingNone);
}

void TAdvPreviewMenuPanel::DrawMenuButtonText(TCanvas* ACanvas, const TRect& R) {
    TAdvPreviewMenu* m = FAdvPreviewMenu;
    if (m->FMenuText.empty()) return;
    TGPGraphics g(ACanvas->GetHandle());
    std::unique_ptr<TGPFont> font(g.MakeFont(m->FMenuFont));
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    TGPStringFormat format(0);
    AdvPreviewMenu::SetMenuButtonTextFormat(format);
    g.SetTextRenderingHint(TextRenderingHintClearTypeGridFit);
    TGPSolidBrush brush(OpaqueArgbFromColor(m->FMenuFont->GetColor()));
    g.DrawString(m->FMenuText.c_str(), int32_t(m->FMenuText.size()), font.get(),
                 TGPRectF{float(R.Left), float(R.Top), float(R.Width()), float(R.Height())}, &format, &brush);
}

void TAdvPreviewMenuPanel::Paint() {
    TAdvCustomPreviewMenuPanel::Paint();
    if (!FAdvPreviewMenu) return;
    TAdvPreviewMenu* m = FAdvPreviewMenu;
    TCanvas* canvas = GetCanvas();
    TAdvCustomPreviewMenuStyler* st = m->GetCurrentStyler();
    AdvPreviewMenu::TVistaBackground* FA = st->GetFrameAppearance();
    const TRect CR = GetClientRect();
    const TRect& L = FLeftFrameRect;
    const TRect& R = FRightFrameRect;
    const bool scenic = m->GetRibbonPaintContext().Scenic;
    const int topH = TopFrameHeight(), bottomH = BottomFrameHeight();
    // The frame's sides.
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(FA->GetColor());
    canvas->FillRect(TRect(CR.Left, CR.Top, L.Left, CR.Bottom));
    canvas->FillRect(TRect(R.Right, CR.Top, CR.Right, CR.Bottom));
    // The top band.
    TRect T(CR.Left, CR.Top, CR.Right, CR.Top + topH);
    AdvPreviewMenu::DrawGlowGradient(canvas, T, FA->GetColor(), FA->GetColorTo(), FA->GetColorMirror(), FA->GetColorMirrorTo(), clNone,
                     FA->GetGradient(), FA->GetGradientMirror(), L"", GetFont(), GetEnabled(), false, 1, false, false, 1,
                     nullptr, 0);
    // The bottom band (scenic: without its mirror).
    TRect B(CR.Left, CR.Bottom - bottomH, CR.Right, CR.Bottom);
    if (scenic)
        AdvPreviewMenu::DrawGlowGradient(canvas, B, FA->GetColor(), FA->GetColorTo(), FA->GetColorTo(), FA->GetColorTo(), clNone,
                         FA->GetGradient(), FA->GetGradientMirror(), L"", GetFont(), GetEnabled(), false, 1, false, false,
                         1, nullptr, 0);
    else
        AdvPreviewMenu::DrawGlowGradient(canvas, B, FA->GetColor(), FA->GetColorTo(), FA->GetColorMirror(), FA->GetColorMirrorTo(),
                         clNone, FA->GetGradient(), FA->GetGradientMirror(), L"", GetFont(), GetEnabled(), false, 1,
                         false, false, 1, nullptr, 0);
    // The outer border and a light line inside it (scenic: square).
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetPen()->SetColor(FA->GetBorderColor());
    if (scenic)
        canvas->Rectangle(CR);
    else
        canvas->RoundRect(CR.Left, CR.Top, CR.Right, CR.Bottom, 5, 5);
    canvas->GetPen()->SetColor(BlendColor(FA->GetColor(), clWhite, 50));
    if (scenic)
        canvas->Rectangle(CR.Left + 1, CR.Top + 1, CR.Right - 1, CR.Bottom - 1);
    else
        canvas->RoundRect(CR.Left + 1, CR.Top + 1, CR.Right - 1, CR.Bottom - 1, 5, 5);
    // The item column.
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(st->GetLeftFrameColor());
    canvas->FillRect(L);
    // The sub-menu column.
    DrawRightFrame(canvas, false);
    // The light and dark frames around both columns.
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetPen()->SetColor(BlendColor(FA->GetColor(), clWhite, 50));
    TRect F = GetFrameRect();
    canvas->Rectangle(F.Left, F.Top - 2, F.Right - 1, F.Bottom + 2);
    canvas->Rectangle(F);
    if (!scenic) {
        canvas->MoveTo(F.Left - 2, F.Top - 3);
        canvas->LineTo(F.Right + 2, F.Top - 3);
    }
    canvas->GetPen()->SetColor(FA->GetBorderColor());
    canvas->Rectangle(F.Left - 1, F.Top - 1, F.Right + 1, F.Bottom + 1);
    // The line between the columns.
    canvas->GetPen()->SetColor(0xC0C0C0);
    canvas->MoveTo(L.Right, L.Top);
    canvas->LineTo(L.Right, L.Bottom);
    // The scenic application button on the frame's top.
    if (scenic) {
        AdvPreviewMenu::DrawScenicMenuButton(canvas, TGPRectF{0, 1, 55, 23}, m->FMenuButtonBorderColor, m->FMenuButtonInnerBorderColor,
                             m->FMenuButtonColor, m->FMenuButtonColorTo, m->FMenuButtonColorMirror,
                             m->FMenuButtonColorMirrorTo);
        if (m->GetRibbonPaintContext().TabsOnGlass) DrawMenuButtonText(canvas, TRect(0, 1, 55, 24));
        if (m->FMenuDefaultShape) AdvPreviewMenu::DrawMenuButtonShape(canvas, TGPRectF{-1, 3, 55, 19}, m->FMenuShapeColor);
    }
    // The handler's drawing on the top band.
    if (m->OnDrawButtonFrameTop) {
        TFreeGuard guard(this);
        m->OnDrawButtonFrameTop(m, canvas, T);
        if (guard.Freed()) return;
    }
    // The items and the sub-menu.
    TFreeGuard guard(this);
    DrawItems();
    if (guard.Freed()) return;
    DrawSubMenu(canvas);
}

// ---------------------------------------------------------------------------
// Key tips

void TAdvPreviewMenuPanel::DrawItemShortCutHint(int Index) {
    if (!FAdvPreviewMenu || Index < 0 || Index >= FAdvPreviewMenu->FMenuItems->Count()) return;
    TAdvPreviewMenuItem* item = FAdvPreviewMenu->FMenuItems->GetItem(Index);
    if (!item->FShortCutHintShowing) return;
    String text = item->GetShortCutHint();
    if (text.empty())
        if (wchar_t c = GetHotkey(item->GetCaption())) text = String(1, c);
    if (text.empty()) return;
    TCanvas* c = GetCanvas();
    c->GetFont()->Assign(GetFont());
    int h = 0, w = 0;
    AdvPreviewMenu::MeasureShortCutHint(c, text, h, w);
    TRect R = GetItemRect(Index);
    int sp = FAdvPreviewMenu->FMenuSpacing;
    AdvPreviewMenu::DrawShortCutHint(this, c, text, TPoint(R.Left + 2 * sp + 4, R.Bottom - sp - h + 2), true);
}

void TAdvPreviewMenuPanel::DrawItemSubItemsShortCutHint(int Index) {
    if (!FAdvPreviewMenu || Index < 0 || Index >= FAdvPreviewMenu->FMenuItems->Count()) return;
    TAdvPreviewMenuItem* item = FAdvPreviewMenu->FMenuItems->GetItem(Index);
    if (!item->FShortCutSubItemHintShowing || item->GetShortCutSubItemsHint().empty()) return;
    TCanvas* c = GetCanvas();
    c->GetFont()->Assign(GetFont());
    int h = 0, w = 0;
    AdvPreviewMenu::MeasureShortCutHint(c, item->GetShortCutSubItemsHint(), h, w);
    TRect R = GetItemRect(Index);
    AdvPreviewMenu::DrawShortCutHint(this, c, item->GetShortCutSubItemsHint(), TPoint(R.Right - w - 3, R.Bottom - FAdvPreviewMenu->FMenuSpacing - h),
                     true);
}

void TAdvPreviewMenuPanel::DrawSubItemShortCutHint(int Index) {
    TAdvPreviewSubMenuItems* items = GetCurrentSubItems();
    if (!items || Index < 0 || Index >= items->Count()) return;
    TAdvPreviewSubMenuItem* e = items->GetItem(Index);
    if (!e->FShortCutHintShowing) return;
    String text = e->GetShortCutHint();
    if (text.empty())
        if (wchar_t ch = GetHotkey(e->GetTitle())) text = String(1, ch);
    if (text.empty()) return;
    TRect R = GetSubItemRect(Index);
    if (IsEmptyRect(R)) return;
    TCanvas* c = GetCanvas();
    c->GetFont()->Assign(GetFont());
    int h = 0, w = 0;
    AdvPreviewMenu::MeasureShortCutHint(c, text, h, w);
    int sp = FAdvPreviewMenu->FMenuSpacing;
    AdvPreviewMenu::DrawShortCutHint(this, c, text, TPoint(R.Left + 2 * sp, R.Bottom - sp - h), true);
}

T_PUBLISHED(TAdvPreviewMenuPanel) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"AdvPreviewMenu", &C::GetAdvPreviewMenu, &C::SetAdvPreviewMenu);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
}
