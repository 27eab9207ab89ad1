// Layout, sizing and overflow of docked, floating and fixed toolbars: where
// the controls go, how long and thick the toolbar is, which controls the
// overflow hides into the option drop-down and in which order they return.
// Ribbon groups and their compact clones keep their own column layout.
#include "AdvToolBar.h"
#include "AdvDockPanel.h"
#include "AdvToolBarCompact.h"
#include "AdvToolBarPopup.h"

#include <deque>
#include <algorithm>
#include <vector>

namespace {

TControl* At(const TDbgList* list, int index) { return static_cast<TControl*>(list->GetItemsEx(index)); }

bool Designing(const TComponent* c) { return c->ComponentState().Contains(csDesigning); }
bool IsLoading(const TComponent* c) { return c->ComponentState().Contains(csLoading); }

// Sets a flag for a scope and gives back its old value afterwards.
// Sets a flag of Owner for a scope; the flag is put back only while Owner
// lives (a handler run inside the scope may free it).
class TFlagScope {
public:
    TFlagScope(TComponent* Owner, bool& flag, bool value) : FOwner(Owner), FFlag(flag), FOld(flag) { flag = value; }
    ~TFlagScope() {
        if (!FOwner.Freed()) FFlag = FOld;
    }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    TFreeGuard FOwner;
    bool& FFlag;
    bool FOld;
};

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

bool TAdvCustomToolBar::IsGroupHosted() const {
    return FParent && (dynamic_cast<IAdvToolBarPage*>(FParent) || dynamic_cast<TCompactWindow*>(FParent));
}

IAdvToolBarDockSite* TAdvCustomToolBar::DockSite() const { return dynamic_cast<IAdvToolBarDockSite*>(FParent); }

int32_t TAdvCustomToolBar::StartOffset() const {
    bool grip = FCurrentToolBarStyler->GetDragGripStyle() != dsNone && !IsGroupHosted() && FToolBarState != tsFloating;
    return grip ? FDragGripWidth + 2 : 2;
}

bool TAdvCustomToolBar::IsSeparator(TControl* c) const { return dynamic_cast<TAdvToolBarSeparator*>(c) != nullptr; }

bool TAdvCustomToolBar::IsControlShown(TControl* c) const {
    return FATBControls->IndexOf(c) >= 0 && FLUHidedControls->IndexOf(c) < 0;
}

bool TAdvCustomToolBar::ShownForLayout(TControl* c) const {
    return (c->GetVisible() || Designing(this)) && FLUHidedControls->IndexOf(c) < 0;
}

int32_t TAdvCustomToolBar::Extent(TControl* c) const { return IsHorizontalBar() ? c->GetWidth() : c->GetHeight(); }

int32_t TAdvCustomToolBar::EndEdge(TControl* c) const {
    return IsHorizontalBar() ? c->GetLeft() + c->GetWidth() : c->GetTop() + c->GetHeight();
}

void TAdvCustomToolBar::ParkControl(TControl* c, bool horizontal) {
    // Out of sight below (beside, when vertical) the toolbar.
    if (c->GetParent() != this) return;
    if (horizontal) {
        if (c->GetTop() != FHeight + 2) c->SetTop(FHeight + 2);
    } else if (c->GetLeft() != FWidth + 2) {
        c->SetLeft(FWidth + 2);
    }
}

TControl* TAdvCustomToolBar::GetRUControl(int Index) const {
    return Index >= 0 && Index < FRUControls->Count() ? At(FRUControls, Index) : nullptr;
}

TControl* TAdvCustomToolBar::GetHiddenControl(int Index) const {
    return Index >= 0 && Index < FLUHidedControls->Count() ? At(FLUHidedControls, Index) : nullptr;
}

// ---------------------------------------------------------------------------
// Arranging

void TAdvCustomToolBar::ArrangeControls(bool Resize) {
    if (FDestroying || !FATBControls) return;
    if (IsGroupHosted() && IsHorizontalBar()) {
        // Controls joining inside an update bracket are laid out once, when
        // it closes (EndUpdate).
        if (FUpdateCount > 0 || IsLoading(this)) return;
        // A group placed by hand keeps its controls where they are.
        if (FAutoPositionControls) ArrangePageControls();
        if (Resize) UpdateSize();
        return;
    }
    if (IsLoading(this) || FUpdateCount > 0) return;
    if (FToolBarState == tsFixed && !FAutoPositionControls && !DockSite()) return;
    // A control's resize handler may free it, or the toolbar: the walk stops
    // at once, and a control gone leaves the list.
    TFreeGuard alive(this);
    {
        const bool oldPositioning = FInternalControlPositioning;
        FInternalControlPositioning = true;
        TScopeExit positioning([&] {
            if (!alive.Freed()) FInternalControlPositioning = oldPositioning;
        });
        bool horizontal = IsHorizontalBar();
        if (FToolBarState == tsFloating) {
            bool rows = FFloatingRows > 1;
            if (rows && Resize) UpdateSize();
            if (alive.Freed()) return;
            int x = 2, y = FCaptionHeight + 2;
            for (int i = 0; i < FATBControls->Count(); ++i) {
                TControl* c = At(FATBControls, i);
                if (!c->GetVisible() && !Designing(this)) {
                    ParkControl(c, true);
                    if (alive.Freed()) return;
                    continue;
                }
                if (rows && x > 2 && FWidth - x - 2 < c->GetWidth()) {
                    x = 2;
                    y += FSizeAtDock;
                }
                TFreeGuard control(c);
                if (c->GetLeft() != x || c->GetTop() != y) c->SetBounds(x, y, c->GetWidth(), c->GetHeight());
                if (alive.Freed()) return;
                if (control.Freed()) {
                    if (FATBControls->IndexOf(c) >= 0) break;
                    --i;
                    continue;
                }
                x += c->GetWidth();
            }
            if (rows) return;
        } else {
            bool captionFirst = FShowCaption && FCaptionPosition == AdvToolBar::cpTop;
            int run = StartOffset();
            int across = captionFirst ? FCaptionHeight + 2 : 2;
            for (int i = 0; i < FATBControls->Count(); ++i) {
                TControl* c = At(FATBControls, i);
                if (!ShownForLayout(c)) {
                    ParkControl(c, horizontal);
                    if (alive.Freed()) return;
                    continue;
                }
                int x = horizontal ? run : across, y = horizontal ? across : run;
                TFreeGuard control(c);
                if (c->GetLeft() != x || c->GetTop() != y) c->SetBounds(x, y, c->GetWidth(), c->GetHeight());
                if (alive.Freed()) return;
                if (control.Freed()) {
                    if (FATBControls->IndexOf(c) >= 0) break;
                    --i;
                    continue;
                }
                run += horizontal ? c->GetWidth() : c->GetHeight();
            }
        }
    }
    if (Resize) UpdateSize();
}

void TAdvCustomToolBar::ArrangePageControls() {
    TFlagScope positioning(this, FInternalControlPositioning, true);
    const bool designing = Designing(this);
    // Left to right from the start offset; glow buttons smaller than large
    // stack up to three in a column as wide as its widest.
    const int firstY = FShowCaption && FCaptionPosition == AdvToolBar::cpTop ? FCaptionHeight + 2 : 2;
    int x = StartOffset();
    int columnX = x, columnWidth = 0, columnY = firstY, inColumn = 0;
    auto closeColumn = [&] {
        if (inColumn > 0) x = columnX + columnWidth;
        inColumn = 0;
    };
    for (int i = 0; i < FATBControls->Count(); ++i) {
        TControl* c = At(FATBControls, i);
        if (!c->GetVisible() && !designing) {
            ParkControl(c, true);
            continue;
        }
        auto* glow = dynamic_cast<TAdvCustomGlowButton*>(c);
        if (glow && glow->GetButtonSizeState() != bsLarge) {
            if (inColumn == 3) closeColumn();
            if (inColumn == 0) {
                columnX = x;
                columnWidth = 0;
                columnY = firstY;
            }
            if (c->GetLeft() != columnX || c->GetTop() != columnY) c->SetBounds(columnX, columnY, c->GetWidth(), c->GetHeight());
            columnY += c->GetHeight();
            columnWidth = std::max(columnWidth, c->GetWidth());
            ++inColumn;
            continue;
        }
        closeColumn();
        if (c->GetLeft() != x || c->GetTop() != firstY) c->SetBounds(x, firstY, c->GetWidth(), c->GetHeight());
        x += c->GetWidth();
    }
}

// ---------------------------------------------------------------------------
// Sizing

int32_t TAdvCustomToolBar::ThicknessOf(TControl* c) const {
    if (!IsHorizontalBar()) return c->GetWidth();
    // A large button whose height the group's row gives it counts with the
    // height it measures: counting the height it took from the group would
    // make the group a pixel shorter at each layout, and the button with it.
    auto* glow = dynamic_cast<TAdvCustomGlowButton*>(c);
    if (glow && glow->GetAutoSize() && glow->GetButtonSizeState() == bsLarge && glow->FOnSetButtonSize &&
        glow->FOnSetButtonSize.Data() == this && FAutoPositionControls) {
        int w = 0, h = 0;
        glow->GetButtonSize(bsLarge, w, h);
        return h;
    }
    return c->GetHeight();
}

void TAdvCustomToolBar::MeasureLengths(int32_t& N, int32_t& L, int32_t& T) const {
    const bool design = Designing(this);
    const bool horizontal = IsHorizontalBar();
    // A horizontal group lays its controls out in columns.
    const bool columns = IsGroupHosted() && horizontal;
    const int handle = HandleCounted() ? FPopupIndicatorWidth : 0;
    N = FMinLength;
    if (FATBControls->Count() > 0) {
        N = 15;
        for (int i = FATBControls->Count() - 1; i >= 0; --i) {
            TControl* c = At(FATBControls, i);
            if (!ShownForLayout(c)) continue;
            N = EndEdge(c);
            if (columns) {
                // The right edge of the last column: back from the end up to
                // the first control that is no small glow button, or up to
                // the third small one.
                int right = 0, small = 0;
                for (int k = i; k >= 0; --k) {
                    TControl* d = At(FATBControls, k);
                    if (!ShownForLayout(d)) continue;
                    right = std::max(right, d->GetLeft() + d->GetWidth());
                    auto* glow = dynamic_cast<TAdvCustomGlowButton*>(d);
                    if (!glow || glow->GetButtonSizeState() == bsLarge || ++small == 3) break;
                }
                if (right > 0) N = right;
            }
            break;
        }
        N += handle;
    }
    L = StartOffset() + handle;
    T = 26;
    bool anyVisible = false;
    for (int i = 0; i < FATBControls->Count(); ++i) {
        TControl* c = At(FATBControls, i);
        anyVisible = anyVisible || c->GetVisible();
        if (!c->GetVisible() && !design) continue;
        L += Extent(c);
        if (!IsSeparator(c)) T = std::max(T, ThicknessOf(c) + 4);
    }
    L = columns ? N : std::max(L, N);
    if (!GetVisible() && !design) L = N = 0;
    if (columns && FHideOnEmpty && dynamic_cast<IAdvToolBarPage*>(FParent) && !anyVisible && !design) L = N = 0;
}

void TAdvCustomToolBar::UpdateGroupSize(int32_t N, int32_t L, int32_t T) {
    const TRect area = GetControlsRect();
    const int oldWidth = FWidth;
    // Each new limit or size runs the resize handlers, which may free the
    // group.
    TFreeGuard guard(this);
    {
        // The sizes are the group's own doing, not changes to lay out again.
        TFlagScope positioning(this, FInternalControlPositioning, true);
        TSizeConstraints* k = GetConstraints();
        k->SetMinHeight(0);
        if (guard.Freed()) return;
        k->SetMaxHeight(0);
        if (guard.Freed()) return;
        k->SetMinWidth(std::min(FMinLength, N));
        if (guard.Freed()) return;
        k->SetMaxWidth(L);
        if (guard.Freed()) return;
        if (FWidth < N || (FWidth > N && FWidth > L)) SetBounds(FLeft, FTop, N, FHeight);
        if (guard.Freed()) return;
        if (FShowCaption) T += FCaptionHeight;
        if (auto* w = dynamic_cast<TCompactWindow*>(FParent); w && w->FSourceToolBar && !Designing(this)) {
            T = w->FSourceToolBar->GetHeight();
        } else if (auto* page = dynamic_cast<IAdvToolBarPage*>(FParent)) {
            // A page that lines its groups up gives each of them its height;
            // a group taking another would only be given the page's again.
            if (const int given = page->PageGroupHeight(); given >= 0) T = given;
        }
        if (FHeight != T) SetBounds(FLeft, FTop, FWidth, T);
        if (guard.Freed()) return;
    }
    // The caption's room moved: the controls move with it.
    const TRect now = GetControlsRect();
    if (FPropertiesLoaded && FAutoPositionControls &&
        (now.Left != area.Left || now.Top != area.Top || now.Bottom != area.Bottom))
        ArrangePageControls();
    if (guard.Freed()) return;
    // A ribbon page lines its groups up again when one changes its width.
    if (FWidth != oldWidth && FParent) FParent->Realign();
}

void TAdvCustomToolBar::UpdateSize() {
    if (FDestroying || !FATBControls) return;
    if (IsLoading(this)) return;
    TSizeConstraints* k = GetConstraints();
    bool design = Designing(this);
    if (FToolBarState == tsFloating) {
        TFlagScope positioning(this, FInternalControlPositioning, true);
        k->SetMinWidth(0);
        k->SetMaxWidth(0);
        k->SetMinHeight(0);
        k->SetMaxHeight(0);
        int w = 0, h = 0;
        if (FFloatingRows > 1) {
            GetFloatingSize(w, h);
        } else {
            w = FMinLength;
            for (int i = FATBControls->Count() - 1; i >= 0; --i)
                if (TControl* c = At(FATBControls, i); c->GetVisible() || design) {
                    w = std::max(FMinLength, c->GetLeft() + c->GetWidth() + 2);
                    break;
                }
            h = FSizeAtDock + FCaptionHeight;
        }
        if (w != FWidth || h != FHeight) SetBounds(FLeft, FTop, w, h);
        if (FFloatingWindow && FParent == FFloatingWindow && FFloatingWindow->GetVisible())
            FFloatingWindow->SetWindowSize();
        return;
    }
    bool horizontal = IsHorizontalBar();
    int N = 0, L = 0, T = 0;
    MeasureLengths(N, L, T);
    FMaxLength = L;
    if (FFullSize || !FAutoSize) return;
    if (IsGroupHosted() && horizontal) {
        UpdateGroupSize(N, L, T);
        return;
    }
    TFlagScope positioning(this, FInternalControlPositioning, true);
    TFlagScope bounds(this, FAllowBoundChange, !FDoCheckBoundChange);
    int minLength = std::min(FMinLength, N);
    // Each new limit or size runs the resize handlers, which may free the
    // toolbar.
    TFreeGuard guard(this);
    auto step = [&](auto&& Change) {
        if (!guard.Freed()) Change();
    };
    if (horizontal) {
        step([&] { k->SetMinHeight(0); });
        step([&] { k->SetMaxHeight(0); });
        step([&] { k->SetMinWidth(minLength); });
        step([&] {
            if (FDoCheckBoundChange && k->GetMaxWidth() != L && L < FWidth && FWidth != N) SetBounds(FLeft, FTop, N, FHeight);
        });
        step([&] { k->SetMaxWidth(L); });
        step([&] {
            if (FWidth < N || (FWidth > N && FWidth > L)) SetBounds(FLeft, FTop, N, FHeight);
        });
        step([&] {
            if (FShowCaption) T += FCaptionHeight;
            if (FHeight != T) SetBounds(FLeft, FTop, FWidth, T);
        });
    } else {
        step([&] { k->SetMinWidth(0); });
        step([&] { k->SetMaxWidth(0); });
        step([&] { k->SetMinHeight(minLength); });
        step([&] {
            if (FDoCheckBoundChange && k->GetMaxHeight() != L && L < FHeight && FHeight != N) SetBounds(FLeft, FTop, FWidth, N);
        });
        step([&] { k->SetMaxHeight(L); });
        step([&] {
            if (FHeight < N || (FHeight > N && FHeight > L)) SetBounds(FLeft, FTop, FWidth, N);
        });
        step([&] {
            if (FShowCaption) T += FCaptionHeight;
            if (FWidth != T) SetBounds(FLeft, FTop, T, FHeight);
        });
    }
}

int32_t TAdvCustomToolBar::GetDockedThickness(bool ForFloating) const {
    bool horizontal = IsHorizontalBar();
    int t = 0;
    for (int i = 0; i < FATBControls->Count(); ++i) {
        TControl* c = At(FATBControls, i);
        if (IsSeparator(c)) continue;
        if (horizontal)
            t = std::max(t, c->GetHeight());
        else if (!ForFloating && FToolBarState != tsFloating)
            t = std::max(t, c->GetWidth());
        else if (dynamic_cast<TAdvCustomToolBarButton*>(c))
            t = std::max(t, c->GetHeight() > c->GetWidth() ? c->GetHeight() : c->GetWidth());
        else if (!dynamic_cast<TAdvCustomToolBarControl*>(c))
            t = std::max(t, c->GetHeight());
    }
    return std::max(26, t + 4);
}

void TAdvCustomToolBar::SetPosition(TDockAlign Value) {
    if (FPosition == Value) return;
    FPosition = Value;
    TSizeConstraints* k = GetConstraints();
    {
        TFlagScope bounds(this, FAllowBoundChange, true);
        if (!IsHorizontalBar()) {
            k->SetMinWidth(0);
            k->SetMaxWidth(0);
            k->SetMinHeight(FMinLength);
            k->SetMaxHeight(FMaxLength);
            SetBounds(FLeft, FTop, FSizeAtDock, FMaxLength);
        } else {
            k->SetMinHeight(0);
            k->SetMaxHeight(0);
            k->SetMinWidth(FMinLength);
            k->SetMaxWidth(FMaxLength);
            SetBounds(FLeft, FTop, FMaxLength, FSizeAtDock);
        }
    }
    // Every item takes the new orientation (and turns its content); their
    // size changes are the toolbar's own doing, not moves to answer.
    {
        TFlagScope positioning(this, FInternalControlPositioning, true);
        for (int i = 0; i < FATBControls->Count(); ++i)
            if (auto* item = dynamic_cast<TAdvCustomToolBarControl*>(At(FATBControls, i))) item->SetPosition(Value);
    }
    int length = StartOffset() + (HandleCounted() ? FPopupIndicatorWidth : 0);
    for (int i = 0; i < FATBControls->Count(); ++i)
        if (TControl* c = At(FATBControls, i); c->GetVisible() || Designing(this)) length += Extent(c);
    FMaxLength = std::max(length, FMinLength);
    {
        TFlagScope bounds(this, FAllowBoundChange, true);
        if (IsHorizontalBar()) {
            k->SetMaxWidth(FMaxLength);
            SetBounds(FLeft, FTop, FMaxLength, FHeight);
        } else {
            k->SetMaxHeight(FMaxLength);
            SetBounds(FLeft, FTop, FWidth, FMaxLength);
        }
    }
    ArrangeControls(false);
    if (!UpdateHiddenControls()) return;
    Invalidate();
}

void TAdvCustomToolBar::SetFullSize(bool Value) {
    if (FFullSize == Value) return;
    FFullSize = Value;
    if (FToolBarState != tsDocked || !DockSite()) {
        Invalidate();
        return;
    }
    if (Value) {
        // A row of its own sizes the panel, whose resize handlers may free it
        // and this toolbar with it.
        TFreeGuard alive(this);
        SetParentStyler(true);
        if (alive.Freed() || !DockSite()) return;
        if (!DockSite()->GiveToolBarFullRow(this) || alive.Freed()) return;
        if (!UpdateHiddenControls()) return;
        ArrangeControls();
    } else {
        UpdateSize();
    }
    Invalidate();
}

// ---------------------------------------------------------------------------
// Floating rows

int32_t TAdvCustomToolBar::GetMaxFloatingRows() const {
    int widest = 0;
    for (int i = 0; i < FATBControls->Count(); ++i) widest = std::max(widest, At(FATBControls, i)->GetWidth());
    int W = std::max(widest + 2, FMinLength);
    int x = 2, rows = 1;
    for (int i = 0; i < FATBControls->Count(); ++i) {
        int w = At(FATBControls, i)->GetWidth();
        if (w > W - x) {
            ++rows;
            x = 2;
        }
        x += w;
        if (x >= W) {
            ++rows;
            x = 2;
        }
    }
    if (rows > 1) rows = std::min(rows, FATBControls->Count());
    return rows;
}

bool TAdvCustomToolBar::GetFloatingSizeForRows(int32_t Rows, int32_t& W, int32_t& H) const {
    if (Rows <= 0 || Rows > GetMaxFloatingRows()) return false;
    bool horizontal = IsHorizontalBar();
    auto length = [horizontal](TControl* c) { return horizontal ? c->GetWidth() : c->GetHeight(); };
    int widest = 0;
    for (int i = 0; i < FATBControls->Count(); ++i) widest = std::max(widest, length(At(FATBControls, i)));
    W = std::max(widest + 4, FMinLength);
    for (;;) {
        int x = 2, rows = 1, slack = W;
        for (int i = 0; i < FATBControls->Count() && rows <= Rows; ++i) {
            int w = length(At(FATBControls, i));
            if (W - x - 2 < w) {
                slack = std::min(slack, W - x - 2);
                ++rows;
                x = 2;
            }
            x += w;
        }
        if (rows > Rows) {
            W += 10;
            continue;
        }
        H = rows * FSizeAtDock + FCaptionHeight;
        if (rows > 1) {
            slack = std::min(slack, W - x - 2);
            W -= slack;
        }
        return true;
    }
}

void TAdvCustomToolBar::GetFloatingSize(int32_t& W, int32_t& H) const {
    if (!GetFloatingSizeForRows(FFloatingRows, W, H)) {
        W = FWidth;
        H = FHeight;
    }
}

void TAdvCustomToolBar::SetFloatingRows(int32_t Value) {
    if (Value <= 0 || Value > GetMaxFloatingRows() || Value == FFloatingRows) return;
    FFloatingRows = Value;
    if (IsLoading(this)) return;
    ArrangeControls(true);
    if (FToolBarState == tsFloating && FFloatingWindow && FParent == FFloatingWindow) FFloatingWindow->SetWindowSize();
}

// ---------------------------------------------------------------------------
// Bounds

void TAdvCustomToolBar::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TFreeGuard guard(this);  // the resize handlers may free the toolbar
    if (!FATBControls || IsGroupHosted()) {
        const int oldHeight = FHeight;
        TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
        if (guard.Freed()) return;
        if (FHeight == oldHeight || FDestroying) return;
        if (FATBControls) FitLargeButtonsToRow();
        if (guard.Freed()) return;
        if (FPropertiesLoaded && !FInternalControlPositioning) ArrangeControls();
        return;
    }
    if (FToolBarState == tsDocked && !FAllowBoundChange)
        if (IAdvToolBarDockSite* site = DockSite()) {
            if (!site->CorrectToolBarBounds(this, ALeft, ATop, AWidth, AHeight) || guard.Freed()) return;
        }
    int oldLength = IsHorizontalBar() ? FWidth : FHeight;
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (guard.Freed()) return;
    int newLength = IsHorizontalBar() ? FWidth : FHeight;
    // The last step: a freed toolbar is not read again.
    if (newLength != oldLength && !IsLoading(this) && !FDestroying) (void)UpdateHiddenControls();
}

void TAdvCustomToolBar::Resize() {
    // OnResize may free the toolbar.
    TFreeGuard guard(this);
    TCustomControl::Resize();
    if (guard.Freed()) return;
    // In the designer a group follows its new size at once; at run time its
    // own sizing and the height its page gives it lay it out.
    if (IsOnRibbonPage() && Designing(this) && FAutoPositionControls && !FInternalControlPositioning &&
        FPropertiesLoaded)
        ArrangeControls();
}

void TAdvCustomToolBar::AlignControls(TControl* AControl, TRect& Rect) {
    // The children's and the toolbar's own size handlers may free it.
    TFreeGuard guard(this);
    TCustomControl::AlignControls(AControl, Rect);
    if (guard.Freed()) return;
    if (AControl && !FInternalControlPositioning && !FDestroying) ControlMoved(AControl);
}

// ---------------------------------------------------------------------------
// Control lists

void TAdvCustomToolBar::BuildControlList() {
    FATBControls->Clear();
    bool horizontal = IsHorizontalBar();
    bool page = dynamic_cast<IAdvToolBarPage*>(FParent) != nullptr;
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (dynamic_cast<IAdvToolBarDropDownWindow*>(c)) continue;
        int pos = 0;
        while (pos < FATBControls->Count()) {
            TControl* e = At(FATBControls, pos);
            bool after;
            if (page)
                after = e->GetLeft() < c->GetLeft() || (e->GetLeft() == c->GetLeft() && e->GetTop() <= c->GetTop());
            else
                after = horizontal ? e->GetLeft() <= c->GetLeft() : e->GetTop() <= c->GetTop();
            if (!after) break;
            ++pos;
        }
        FATBControls->Insert(pos, c);
        // A list membership, linked until the control or the toolbar goes.
        c->FreeNotification(this);
        if (auto* item = dynamic_cast<TAdvCustomToolBarControl*>(c)) item->BindToolBar(this);
    }
    if (FAutoRUL) FRUControls->AssignList(FATBControls);
}

void TAdvCustomToolBar::BuildSequenceList(TDbgList* List, bool OnlyVisible) const {
    List->Clear();
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (OnlyVisible && !c->GetVisible()) continue;
        // The compact window and option drop-down are no controls of ours.
        if (dynamic_cast<IAdvToolBarDropDownWindow*>(c)) continue;
        int pos = 0;
        while (pos < List->Count()) {
            TControl* e = At(List, pos);
            if (!(e->GetLeft() < c->GetLeft() || (e->GetLeft() == c->GetLeft() && e->GetTop() <= c->GetTop()))) break;
            ++pos;
        }
        List->Insert(pos, c);
    }
}

int TAdvCustomToolBar::FindInsertIndex(int CurIndex, int X, int Y) const {
    int count = FATBControls->Count();
    if (CurIndex >= 0 && count <= 1) return CurIndex;
    // A control placed at the edge (a new control without a position) goes last.
    if (X == 0 || Y == 0) return count;
    bool horizontal = IsHorizontalBar();
    int key = horizontal ? X : Y;
    for (int i = 0; i < count; ++i) {
        if (i == CurIndex) continue;
        TControl* e = At(FATBControls, i);
        if ((horizontal ? e->GetLeft() : e->GetTop()) >= key) return i;
    }
    return count;
}

int TAdvCustomToolBar::MoveControlToIndex(int Index, int X, int Y) {
    int target = FindInsertIndex(Index, X, Y);
    if (Index < 0 || target == Index) return Index;
    void* item = FATBControls->GetItemsEx(Index);
    FATBControls->Delete(Index);
    if (target > Index) --target;
    FATBControls->Insert(std::min(target, FATBControls->Count()), item);
    return target;
}

void TAdvCustomToolBar::ControlInserted(TControl* AControl) {
    if (!AControl || dynamic_cast<IAdvToolBarDropDownWindow*>(AControl)) return;
    bool quiet = IsLoading(this) || Designing(this);
    if (auto* item = dynamic_cast<TAdvCustomToolBarControl*>(AControl)) {
        item->BindToolBar(this);
        if (!quiet) item->AdjustSize();
    }
    {
        // A glow button takes the toolbar's look one property at a time, and
        // its window (made as it joined) would be invalidated for each: its
        // redrawing is held meanwhile and it is invalidated once.
        auto* glow = dynamic_cast<TAdvCustomGlowButton*>(AControl);
        HWND held = glow && glow->HandleAllocated() && IsWindowVisible(glow->GetHandle()) ? glow->GetHandle() : nullptr;
        if (held) SendMessageW(held, WM_SETREDRAW, FALSE, 0);
        TScopeExit redraw([&] {
            if (!held) return;
            SendMessageW(held, WM_SETREDRAW, TRUE, 0);
            AControl->Invalidate();
        });
        PrepareJoiningControl(AControl);
    }
    int index = FATBControls->IndexOf(AControl);
    if (index >= 0)
        MoveControlToIndex(index, AControl->GetLeft(), AControl->GetTop());
    else
        FATBControls->Insert(FindInsertIndex(-1, AControl->GetLeft(), AControl->GetTop()), AControl);
    // A list membership, linked until the control or the toolbar goes.
    AControl->FreeNotification(this);
    if (FAutoRUL && FRUControls->IndexOf(AControl) < 0) FRUControls->Add(AControl);
    ArrangeControls(true);
}

void TAdvCustomToolBar::ControlRemoved(TControl* AControl) {
    if (FATBControls->IndexOf(AControl) < 0) return;
    // A control the option drop-down borrowed stays the toolbar's.
    if (FLUHidedControls->IndexOf(AControl) >= 0 && AControl->GetParent() && AControl->GetParent() != this) return;
    if (auto* button = dynamic_cast<TAdvCustomToolBarButton*>(AControl)) button->BindToolBar(nullptr);
    UnhookLeavingControl(AControl);
    RemoveToolBarControl(AControl);
    ArrangeControls(true);
}

void TAdvCustomToolBar::ControlMoved(TControl* AControl) {
    int index = FATBControls->IndexOf(AControl);
    if (index < 0) return;
    bool quiet = IsLoading(this) || Designing(this);
    if (quiet) MoveControlToIndex(index, AControl->GetLeft(), AControl->GetTop());
    // The controls' and the toolbar's resize handlers may free it.
    TFreeGuard alive(this);
    {
        const bool oldCheck = FDoCheckBoundChange;
        FDoCheckBoundChange = !quiet && DockedInSite();
        TScopeExit check([&] {
            if (!alive.Freed()) FDoCheckBoundChange = oldCheck;
        });
        ArrangeControls(true);
        if (alive.Freed()) return;
        if (!UpdateHiddenControls()) return;
    }
    if (!quiet && DockedInSite() && !FAllowBoundChange && FRow >= 0) {
        // The row may size the panel, whose resize handlers may free it
        // and this toolbar with it.
        if (!DockSite()->ArrangeToolBarRow(this) || alive.Freed()) return;
    }
    if (!Designing(this) && FAutoOptionMenu && FOptionWindow && FOptionWindow->GetVisible()) PrepareOptionWindow();
}

// ---------------------------------------------------------------------------
// Overflow

bool TAdvCustomToolBar::TakeBack(TControl* c) {
    if (c->GetParent() != this && !Designing(this) && !IsLoading(this)) {
        // Taking the control back runs its handlers (OnCanResize, OnResize),
        // which may free it, this toolbar, its panel or its form.
        TFreeGuard alive(this);
        {
            TFlagScope updation(this, FInternalControlUpdation, true);
            TFlagScope updating(this, FUpdatingControls, true);
            c->SetParent(this);
        }
        if (alive.Freed()) return false;
    }
    // A control that went left the lists with its destruction.
    FLUHidedControls->Remove(c);
    return true;
}

void TAdvCustomToolBar::GroupBounds(int index, int& first, int& last, bool ShownBounds) const {
    // With ShownBounds a separator the overflow hid bounds nothing: the
    // group reaches to the nearest shown one.
    auto bound = [&](TControl* c) { return IsSeparator(c) && (!ShownBounds || (IsControlShown(c) && c->GetVisible())); };
    first = index;
    while (first > 0 && !bound(At(FATBControls, first - 1))) --first;
    last = index;
    while (last + 1 < FATBControls->Count() && !bound(At(FATBControls, last + 1))) ++last;
}

bool TAdvCustomToolBar::GroupHasShown(int index, TControl* except, bool ShownBounds) const {
    int first, last;
    GroupBounds(index, first, last, ShownBounds);
    for (int i = first; i <= last; ++i) {
        TControl* c = At(FATBControls, i);
        if (c != except && IsControlShown(c) && c->GetVisible()) return true;
    }
    return false;
}

TControl* TAdvCustomToolBar::BorderingSeparator(int index, bool hidden, bool ShownBounds) const {
    // The separator before the group, else the one after it, in the state asked for.
    int first, last;
    GroupBounds(index, first, last, ShownBounds);
    auto fits = [&](TControl* s) { return hidden ? FLUHidedControls->IndexOf(s) >= 0 : IsControlShown(s); };
    if (first > 0 && fits(At(FATBControls, first - 1))) return At(FATBControls, first - 1);
    if (last + 1 < FATBControls->Count() && fits(At(FATBControls, last + 1))) return At(FATBControls, last + 1);
    return nullptr;
}

bool TAdvCustomToolBar::RestoreHiddenControls() {
    // Each control's handlers may free it, this toolbar or its form: the
    // walk goes over a copy and skips what went.
    TFreeGuard alive(this);
    {
        TFlagScope updation(this, FInternalControlUpdation, true);
        TFlagScope updating(this, FUpdatingControls, true);
        std::vector<TControl*> hidden;
        for (int i = 0; i < FLUHidedControls->Count(); ++i) hidden.push_back(At(FLUHidedControls, i));
        std::deque<TFreeGuard> controls;
        for (TControl* c : hidden) controls.emplace_back(c);
        for (size_t i = 0; i < hidden.size(); ++i) {
            if (controls[i].Freed()) continue;
            TControl* c = hidden[i];
            if (c->GetParent() != this && !Designing(this) && !IsLoading(this)) c->SetParent(this);
            if (alive.Freed()) return false;
        }
    }
    FLUHidedControls->Clear();
    return true;
}

bool TAdvCustomToolBar::UpdateHiddenControls() {
    if (!FATBControls || FToolBarState != tsDocked || FUpdateCount > 0 || FUpdatingControls || FDestroying) return true;
    if (IsGroupHosted() || IsLoading(this)) return true;
    // Taking controls back and laying out run their handlers and the
    // toolbar's, which may free this toolbar (or its panel, its form).
    TFreeGuard alive(this);
    if (FFullSize) {
        if (!RestoreHiddenControls()) return false;
        ArrangeControls(false);
        return !alive.Freed();
    }
    bool horizontal = IsHorizontalBar();
    int room = (horizontal ? FWidth : FHeight) - FPopupIndicatorWidth;
    auto lastShown = [&](bool skipSeparators) -> int {
        for (int i = FATBControls->Count() - 1; i >= 0; --i) {
            TControl* c = At(FATBControls, i);
            if (IsControlShown(c) && c->GetVisible() && !(skipSeparators && IsSeparator(c))) return i;
        }
        return -1;
    };
    // A control left alone behind a hidden separator goes with it.
    if (int i = lastShown(true); i >= 0) {
        for (int j = i - 1; j >= 0; --j)
            if (IsSeparator(At(FATBControls, j))) {
                if (FLUHidedControls->IndexOf(At(FATBControls, j)) >= 0) FLUHidedControls->Add(At(FATBControls, i));
                break;
            }
    }
    // Where the shown controls end as laid out now (hidden ones parked).
    ArrangeControls(false);
    if (alive.Freed()) return false;
    int last = lastShown(false);
    if (last >= 0 && EndEdge(At(FATBControls, last)) >= room) {
        int excess = EndEdge(At(FATBControls, last)) - room;
        while (excess > 0) {
            TControl* victim = nullptr;
            for (int i = FRUControls->Count() - 1; i >= 0; --i) {
                TControl* c = At(FRUControls, i);
                if (c->GetVisible() && IsControlShown(c) && !IsSeparator(c)) {
                    victim = c;
                    break;
                }
            }
            if (!victim) break;
            FLUHidedControls->Add(victim);
            excess -= Extent(victim);
            int index = FATBControls->IndexOf(victim);
            if (!GroupHasShown(index, nullptr, true))
                if (TControl* sep = BorderingSeparator(index, false, true)) {
                    FLUHidedControls->Add(sep);
                    excess -= Extent(sep);
                }
        }
        // Hiding whole controls may leave room, and separators with nothing
        // left to separate: those go, and what fits of the hidden controls
        // comes back in the same run, so the toolbar never shows a lone
        // separator while a button that would fit stays hidden.
        HideLoneSeparators();
        ArrangeControls(false);
        if (alive.Freed()) return false;
    }
    if (!RevealHiddenControls(room)) return false;
    HideLoneSeparators();
    ArrangeControls(false);
    if (alive.Freed()) return false;
    Invalidate();
    return true;
}

bool TAdvCustomToolBar::ShownButtonBeside(int index, bool Before, TControl* Also) const {
    for (int i = Before ? index - 1 : index + 1; i >= 0 && i < FATBControls->Count(); i += Before ? -1 : 1) {
        TControl* c = At(FATBControls, i);
        if (!IsSeparator(c) && c->GetVisible() && (c == Also || IsControlShown(c))) return true;
    }
    return false;
}

void TAdvCustomToolBar::HideLoneSeparators() {
    if (!HidesButtons()) return;
    for (int i = 0; i < FATBControls->Count(); ++i) {
        TControl* c = At(FATBControls, i);
        if (IsSeparator(c) && IsControlShown(c) && c->GetVisible() &&
            (!ShownButtonBeside(i, true) || !ShownButtonBeside(i, false)))
            FLUHidedControls->Add(c);
    }
}

bool TAdvCustomToolBar::RevealHiddenControls(int room) {
    if (FLUHidedControls->Count() == 0) return true;
    auto lastHiddenButton = [&]() -> TControl* {
        for (int i = FLUHidedControls->Count() - 1; i >= 0; --i)
            if (!IsSeparator(At(FLUHidedControls, i))) return At(FLUHidedControls, i);
        return nullptr;
    };
    int last = -1;
    for (int i = FATBControls->Count() - 1; i >= 0 && last < 0; --i)
        if (TControl* c = At(FATBControls, i); IsControlShown(c) && c->GetVisible()) last = i;
    if (last < 0) {
        // Nothing shown: the most recently hidden controls come back while
        // they fit beside the grip; separators hidden after the last control
        // to come back stay hidden, as they would separate nothing.
        int free = room - (StartOffset() > 2 ? FDragGripWidth : 0);
        bool control = false;
        for (int i = FLUHidedControls->Count() - 1; i >= 0; --i) {
            TControl* h = At(FLUHidedControls, i);
            if (IsSeparator(h) && !control) continue;
            if (Extent(h) > free) break;
            free -= Extent(h);
            control = control || !IsSeparator(h);
            if (!TakeBack(h)) return false;
            // A control freed by its own handlers left the list: go on
            // from what is there now.
            i = std::min(i, FLUHidedControls->Count());
        }
        return true;
    }
    int free = room - EndEdge(At(FATBControls, last));
    for (;;) {
        TControl* h = lastHiddenButton();
        if (!h || free < Extent(h)) break;
        int index = FATBControls->IndexOf(h);
        TControl* sep = index >= 0 && !GroupHasShown(index, h) ? BorderingSeparator(index, true) : nullptr;
        // The separator comes along only where it would stand between the
        // control and another shown one.
        if (sep) {
            int at = FATBControls->IndexOf(sep);
            if (!ShownButtonBeside(at, at > index, h) || !ShownButtonBeside(at, at < index, h)) sep = nullptr;
        }
        if (!sep) {
            free -= Extent(h);
            if (!TakeBack(h)) return false;
        } else if (free >= Extent(h) + Extent(sep)) {
            free -= Extent(h) + Extent(sep);
            TFreeGuard control(h);
            if (!TakeBack(sep)) return false;
            if (!control.Freed() && !TakeBack(h)) return false;
        } else {
            break;
        }
    }
    // Every control back: the separators that were left out come back too
    // when they all fit, and the toolbar shows its whole layout again.
    if (!HidesButtons()) {
        int separators = 0;
        for (int i = 0; i < FLUHidedControls->Count(); ++i) separators += Extent(At(FLUHidedControls, i));
        if (separators <= free)
            while (FLUHidedControls->Count() > 0)
                if (!TakeBack(At(FLUHidedControls, FLUHidedControls->Count() - 1))) return false;
    }
    return true;
}

bool TAdvCustomToolBar::HidesButtons() const {
    for (int i = 0; i < FLUHidedControls->Count(); ++i)
        if (!IsSeparator(At(FLUHidedControls, i))) return true;
    return false;
}

void TAdvCustomToolBar::RevealFittingControls() {
    if (FToolBarState != tsDocked || FFullSize) return;
    for (;;) {
        int hidden = FLUHidedControls->Count();
        if (hidden == 0) return;
        int end = StartOffset();
        for (int i = FATBControls->Count() - 1; i >= 0; --i)
            if (TControl* c = At(FATBControls, i); IsControlShown(c) && c->GetVisible()) {
                end = EndEdge(c);
                break;
            }
        int length = IsHorizontalBar() ? FWidth : FHeight;
        int free = length - end - FPopupIndicatorWidth;
        if (free <= 0) return;
        TControl* h = nullptr;
        for (int i = hidden - 1; i >= 0 && !h; --i)
            if (!IsSeparator(At(FLUHidedControls, i))) h = At(FLUHidedControls, i);
        if (!h || Extent(h) > free) return;
        if (!UpdateHiddenControls()) return;
        if (FLUHidedControls->Count() >= hidden) return;
    }
}

void TAdvCustomToolBar::ControlUsed(TControl* AControl) {
    if (FATBControls->IndexOf(AControl) < 0) return;
    if (FAutoArrangeButtons) {
        FRUControls->Remove(AControl);
        FRUControls->Insert(0, AControl);
        if (FLUHidedControls->IndexOf(AControl) >= 0 && !IsSeparator(AControl)) {
            int index = FATBControls->IndexOf(AControl);
            if (!GroupHasShown(index, AControl))
                if (TControl* sep = BorderingSeparator(index, true)) {
                    TFreeGuard control(AControl);
                    if (!TakeBack(sep)) return;
                    if (control.Freed()) return;
                }
        }
        if (!TakeBack(AControl)) return;
    }
    HideOptionWindow();
    (void)UpdateHiddenControls();  // the last step: a freed toolbar is not read again
}
