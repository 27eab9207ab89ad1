#include "AdvDockPanel.h"

#include "AdvToolBarDraw.h"
#include "AdvMenus.h"
#include "IniFiles.h"
#include "TypInfo.h"

#include <algorithm>
#include <map>
#include <memory>

// The foundation's banded gradient (its header's own gradient type clashes
// with the toolbar styler's).
void DrawGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int32_t Steps, const TRect& R, bool Vertical);

namespace {

constexpr int32_t kDockPanelVersion = (5 << 24) | (4 << 16) | (0 << 8) | 2;
constexpr int32_t kMinRowHeight = 26;

bool IsHorizontal(TDockAlign Align) { return Align == daTop || Align == daBottom; }

// Position and length along the row, and across it.
int32_t Pos(TAdvCustomToolBar* T, bool H) { return H ? T->GetLeft() : T->GetTop(); }
int32_t Len(TAdvCustomToolBar* T, bool H) { return H ? T->GetWidth() : T->GetHeight(); }
int32_t End(TAdvCustomToolBar* T, bool H) { return Pos(T, H) + Len(T, H); }
int32_t Thick(TAdvCustomToolBar* T, bool H) { return H ? T->GetHeight() : T->GetWidth(); }
int32_t Grow(TAdvCustomToolBar* T) { return std::max(0, T->GetGrowRoom()); }
int32_t Shrink(TAdvCustomToolBar* T) { return std::max(0, T->GetShrinkRoom()); }

// Bounds the rows set go straight to the toolbar, not back to the panel.
// The toolbar's resize handlers may free it.
void SetBoundsAllowed(TAdvCustomToolBar* T, int32_t L, int32_t Tp, int32_t W, int32_t Ht) {
    bool old = T->GetAllowBoundChange();
    T->SetAllowBoundChange(true);
    TFreeGuard guard(T);
    T->SetBounds(L, Tp, W, Ht);
    if (!guard.Freed()) T->SetAllowBoundChange(old);
}

void SetAlong(TAdvCustomToolBar* T, bool H, int32_t P, int32_t L) {
    if (Pos(T, H) == P && Len(T, H) == L) return;
    if (H)
        SetBoundsAllowed(T, P, T->GetTop(), L, T->GetHeight());
    else
        SetBoundsAllowed(T, T->GetLeft(), P, T->GetWidth(), L);
}

void MoveAlong(TAdvCustomToolBar* T, bool H, int32_t D) { SetAlong(T, H, Pos(T, H) + D, Len(T, H)); }

void SetAcross(TAdvCustomToolBar* T, bool H, int32_t P) {
    if (H) {
        if (T->GetTop() != P) SetBoundsAllowed(T, T->GetLeft(), P, T->GetWidth(), T->GetHeight());
    } else if (T->GetLeft() != P) {
        SetBoundsAllowed(T, P, T->GetTop(), T->GetWidth(), T->GetHeight());
    }
}

// Whether Control lies inside Container (at any depth).
bool IsInside(const TControl* Control, const TWinControl* Container) {
    for (TWinControl* w = Control->GetParent(); w; w = w->GetParent())
        if (w == Container) return true;
    return false;
}

template <class V, class X>
void EraseValue(V& List, X Value) {
    List.erase(std::remove(List.begin(), List.end(), Value), List.end());
}

template <class V, class P>
void EraseIf(V& List, P Pred) {
    List.erase(std::remove_if(List.begin(), List.end(), Pred), List.end());
}

}  // namespace

// ---------------------------------------------------------------------------
// TRowCollectionItem

TRowCollectionItem::TRowCollectionItem(TCollection* Collection) : TCollectionItem(Collection) {}

TRowCollectionItem::~TRowCollectionItem() = default;

// The framework's delete takes an item out of its collection before its
// destructor runs: the row's index is told from here, where it still has one.
void TRowCollectionItem::BeforeDestruction() {
    auto* rows = dynamic_cast<TRowCollection*>(GetCollection());
    if (rows && rows->OnDeleteItem) rows->OnDeleteItem(rows, GetIndex());
    TCollectionItem::BeforeDestruction();
}

TRowCollection* TRowCollectionItem::Rows() const { return static_cast<TRowCollection*>(GetCollection()); }
bool TRowCollectionItem::Horizontal() const { return IsHorizontal(Rows()->FOwner->GetAlign()); }
int32_t TRowCollectionItem::RowStart() const { return Horizontal() ? FRowRect.Left : FRowRect.Top; }
int32_t TRowCollectionItem::RowEnd() const { return Horizontal() ? FRowRect.Right : FRowRect.Bottom; }
int32_t TRowCollectionItem::OffSetX() const { return Rows()->FOffSetX; }

int TRowCollectionItem::IndexOf(TAdvCustomToolBar* ToolBar) const {
    auto it = std::find(FToolBarList.begin(), FToolBarList.end(), ToolBar);
    return it == FToolBarList.end() ? -1 : static_cast<int>(it - FToolBarList.begin());
}

int32_t TRowCollectionItem::GetGap(TAdvCustomToolBar* A, TAdvCustomToolBar* B) const {
    bool h = Horizontal();
    if (A && B) return Pos(B, h) - End(A, h) - OffSetX();
    if (B) return Pos(B, h) - RowStart() - OffSetX();
    if (A) return RowEnd() - End(A, h) - OffSetX();
    return 0;
}

int32_t TRowCollectionItem::GapBefore(int Index) const {
    return GetGap(Index > 0 ? FToolBarList[Index - 1] : nullptr, FToolBarList[Index]);
}

class TRowCollectionItem::TWatch {
public:
    explicit TWatch(const TRowCollectionItem* Row) : FPanel(Row->Rows()->GetDockPanel()) {
        for (TAdvCustomToolBar* t : Row->FToolBarList) FBars.push_back(std::make_unique<TFreeGuard>(t));
    }
    bool Gone() const {
        return FPanel.Freed() || std::any_of(FBars.begin(), FBars.end(), [](const auto& b) { return b->Freed(); });
    }

private:
    TFreeGuard FPanel;
    std::vector<std::unique_ptr<TFreeGuard>> FBars;
};

void TRowCollectionItem::MoveRange(int From, int To, int32_t D, const TWatch& Alive) {
    const bool h = Horizontal();
    for (int k = From; k <= To; ++k) {
        MoveAlong(FToolBarList[k], h, D);
        if (Alive.Gone()) return;
    }
}

bool TRowCollectionItem::IsAllowed(TAdvCustomToolBar* ToolBar) const {
    if (!FToolBarList.empty() && FToolBarList.front()->GetFullSize()) return false;
    if (ToolBar && ToolBar->GetFullSize()) return FToolBarList.empty();
    return true;
}

int TRowCollectionItem::AddToolBar(TAdvCustomToolBar* ToolBar) {
    if (!ToolBar || IndexOf(ToolBar) >= 0 || !IsAllowed(ToolBar)) return -1;
    bool h = Horizontal();
    FToolBarList.push_back(ToolBar);
    bool old = ToolBar->GetAllowBoundChange();
    ToolBar->SetAllowBoundChange(true);
    // Sizing the toolbar runs its resize handlers, which may free it or the
    // panel (and this row with it). The toolbar's row index is not yet this
    // row's, so its going need not take it out of this row: that is done
    // here when the row is still there (a row it leaves empty goes), and the
    // caller told by -1.
    TRowCollection* rows = Rows();
    TFreeGuard panel(rows->GetDockPanel()), bar(ToolBar);
    auto gone = [&, self = this] {
        if (panel.Freed()) return true;
        if (!bar.Freed()) return false;
        if (rows->Holds(self)) {
            EraseValue(FToolBarList, ToolBar);
            // The caller asks its own guards what the layout's handlers left.
            static_cast<void>(rows->DeleteRowIfEmpty(self));
        }
        return true;
    };
    if (ToolBar->GetFullSize()) {
        int32_t len = RowEnd() - RowStart() - 2 * OffSetX();
        // gone() is asked either way: it takes a freed toolbar out of the row.
        const bool limited = ToolBar->SetLengthLimits(0, len) && !gone() && ToolBar->SetLengthLimits(len, len);
        if (gone() || !limited) return -1;
        SetAlong(ToolBar, h, Pos(ToolBar, h), len);
        if (gone()) return -1;
        if (!ToolBar->UpdateHiddenControls()) {
            (void)gone();  // takes the freed toolbar out of a row that lives
            return -1;
        }
    } else {
        int32_t p = FToolBarList.size() == 1 ? RowStart() + OffSetX()
                                             : End(FToolBarList[FToolBarList.size() - 2], h) + OffSetX();
        SetAlong(ToolBar, h, p, Len(ToolBar, h));
    }
    if (gone()) return -1;
    ToolBar->SetAllowBoundChange(old);
    ToolBar->SetRow(GetIndex());
    // Now the toolbar's going takes it out of this row, and the emptied row
    // goes too.
    if (!rows->UpdateRowRects() || bar.Freed()) return -1;
    return IndexOf(ToolBar);
}

bool TRowCollectionItem::InsertToolBar(TAdvCustomToolBar* ToolBar) {
    if (!ToolBar || IndexOf(ToolBar) >= 0 || ToolBar->GetFullSize() || !IsAllowed(ToolBar)) return false;
    bool h = Horizontal();
    bool before = false;
    for (size_t i = 0; i < FToolBarList.size(); ++i)
        if (Pos(FToolBarList[i], h) > Pos(ToolBar, h)) {
            FToolBarList.insert(FToolBarList.begin() + static_cast<std::ptrdiff_t>(i), ToolBar);
            before = true;
            break;
        }
    if (!before) FToolBarList.push_back(ToolBar);
    ToolBar->SetRow(GetIndex());
    // Its caller guards the panel: nothing here is read afterwards.
    static_cast<void>(Rows()->UpdateRowRects());
    return before;
}

bool TRowCollectionItem::RemoveToolBar(TAdvCustomToolBar* ToolBar, bool DeleteIfEmpty) {
    if (IndexOf(ToolBar) < 0) return true;
    EraseValue(FToolBarList, ToolBar);
    // Closing the gap runs the row's toolbars' handlers: one that freed the
    // panel took this row with it; one that freed the row's last other
    // toolbar deleted the row as that one left.
    TRowCollection* rows = Rows();
    TFreeGuard panel(rows->GetDockPanel());
    if (!ArrangeToolBars()) {
        if (panel.Freed()) return false;
        if (!rows->Holds(this)) return true;
    }
    return !DeleteIfEmpty || rows->DeleteRowIfEmpty(this);
}

int32_t TRowCollectionItem::GetHeight() const {
    bool h = Horizontal();
    int32_t r = kMinRowHeight;
    for (TAdvCustomToolBar* t : FToolBarList) r = std::max(r, Thick(t, h));
    return r;
}

bool TRowCollectionItem::NeedsArrange() const {
    if (FToolBarList.empty()) return false;
    bool h = Horizontal();
    TAdvCustomToolBar* first = FToolBarList.front();
    if (first->GetFullSize() &&
        (Len(first, h) != RowEnd() - RowStart() - 2 * OffSetX() || Pos(first, h) != RowStart() + OffSetX()))
        return true;
    int32_t gaps = 0;
    bool grow = false;
    for (size_t i = 0; i < FToolBarList.size(); ++i) {
        int32_t g = GetGap(FToolBarList[i], i + 1 < FToolBarList.size() ? FToolBarList[i + 1] : nullptr);
        if (g < 0) return true;
        gaps += g;
        if (Grow(FToolBarList[i]) > 0) grow = true;
    }
    return gaps >= 1 && grow;
}

bool TRowCollectionItem::ArrangeToolBars() {
    auto& T = FToolBarList;
    int n = static_cast<int>(T.size());
    if (n == 0) return true;
    // Each move or size runs the toolbars' resize handlers, which may free a
    // toolbar, or the panel and this row with it: the arrangement stops at
    // the first free (the toolbar's removal arranges the row again) and
    // tells its caller.
    const TWatch alive(this);
    auto gone = [&] { return alive.Gone(); };
    bool h = Horizontal();
    int32_t across = h ? FRowRect.Top : FRowRect.Left;
    int32_t off = OffSetX();
    auto moveRange = [&](int from, int to, int32_t d) {
        for (int k = from; k <= to && !gone(); ++k) MoveAlong(T[k], h, d);
    };
    for (int c = 0; c < n; ++c) {
        SetAcross(T[c], h, across);
        if (gone()) return false;
        if (T[c]->GetRow() != GetIndex()) T[c]->SetRow(GetIndex());
        if (gone()) return false;
        if (c == 0 && T[0]->GetFullSize()) {
            int32_t len = RowEnd() - RowStart() - 2 * off;
            if (!T[0]->SetLengthLimits(0, len) || gone()) return false;
            if (!T[0]->SetLengthLimits(len, len) || gone()) return false;
            SetAlong(T[0], h, RowStart() + off, len);
            if (gone()) return false;
            break;
        }
        int32_t e = GetGap(T[c], c + 1 < n ? T[c + 1] : nullptr);
        if (e > 0) {
            int32_t left = e;
            for (int f = c; f >= 0 && left > 0; --f) {
                int32_t g = std::min(Grow(T[f]), left);
                if (g <= 0) continue;
                SetAlong(T[f], h, Pos(T[f], h), Len(T[f], h) + g);
                if (gone()) return false;
                moveRange(f + 1, c, g);
                if (gone()) return false;
                left -= g;
            }
            for (int k = c + 1; k < n && left > 0; ++k) {
                int32_t g = std::min(Grow(T[k]), left);
                if (g <= 0) continue;
                SetAlong(T[k], h, Pos(T[k], h), Len(T[k], h) + g);
                if (gone()) return false;
                left -= g;
            }
        } else if (e < 0) {
            int32_t ov = -e;
            for (int f = c; f >= 0 && ov > 0; --f) {
                int32_t m = std::min(GapBefore(f), ov);
                if (m <= 0) continue;
                moveRange(f, c, -m);
                if (gone()) return false;
                ov -= m;
            }
            for (int f = c; f >= 0 && ov > 0; --f) {
                int32_t s = std::min(Shrink(T[f]), ov);
                if (s <= 0) continue;
                SetAlong(T[f], h, Pos(T[f], h), Len(T[f], h) - s);
                if (gone()) return false;
                moveRange(f + 1, c, -s);
                if (gone()) return false;
                ov -= s;
            }
        }
        int32_t t = Grow(T[c]);
        for (int f = c; f >= 0 && t > 0; --f) {
            int32_t g = std::min(GapBefore(f), t);
            if (g <= 0) continue;
            moveRange(f, c, -g);
            if (gone()) return false;
            SetAlong(T[f], h, Pos(T[f], h), Len(T[f], h) + g);
            if (gone()) return false;
            t -= g;
        }
    }
    if (T[0]->GetFullSize()) return true;
    for (int d = 0; d < n; ++d) {
        if (d == 0) {
            int32_t g = GapBefore(0);
            if (g < 0) MoveAlong(T[0], h, -g);
            if (gone()) return false;
        }
        if (d == n - 1) {
            int32_t g = GetGap(T[d], nullptr);
            if (g < 0) RemoveOverlapAtEnd(d, -g, alive);
        } else {
            int32_t g = GetGap(T[d], T[d + 1]);
            if (g < 0) MoveAlong(T[d + 1], h, -g);
        }
        if (gone()) return false;
    }
    return true;
}

void TRowCollectionItem::RemoveOverlapAtEnd(int Last, int32_t Overlap, const TWatch& Alive) {
    auto& T = FToolBarList;
    bool h = Horizontal();
    int32_t ov = Overlap;
    for (int f = Last; f >= 0 && ov > 0; --f) {
        int32_t m = std::min(GapBefore(f), ov);
        if (m <= 0) continue;
        MoveRange(f, Last, -m, Alive);
        if (Alive.Gone()) return;
        ov -= m;
    }
    for (int f = Last; f >= 0 && ov > 0; --f) {
        int32_t s = std::min(Shrink(T[f]), ov);
        if (s <= 0) continue;
        SetAlong(T[f], h, Pos(T[f], h), Len(T[f], h) - s);
        if (Alive.Gone()) return;
        MoveRange(f + 1, Last, -s, Alive);
        if (Alive.Gone()) return;
        ov -= s;
    }
}

bool TRowCollectionItem::SetToolBarLeftAndWidth(TAdvCustomToolBar* ToolBar, int32_t& ALeft, int32_t& AWidth) {
    if (IndexOf(ToolBar) < 0) throw Exception(L"Invalid ToolBar Index");
    return !Horizontal() || CorrectAlong(ToolBar, ALeft, AWidth);
}

bool TRowCollectionItem::SetToolBarTopAndHeight(TAdvCustomToolBar* ToolBar, int32_t& ATop, int32_t& AHeight) {
    if (IndexOf(ToolBar) < 0) throw Exception(L"Invalid ToolBar Index");
    return Horizontal() || CorrectAlong(ToolBar, ATop, AHeight);
}

namespace {
// How much the toolbars From up to (not including) To can grow together.
int32_t GrowRoom(const std::vector<TAdvCustomToolBar*>& T, int From, int To) {
    int32_t room = 0;
    for (int k = From; k < To; ++k) room += Grow(T[k]);
    return room;
}
}  // namespace

// The gaps before the toolbar, nearest first: it and the ones between move
// back.
int32_t TRowCollectionItem::TakeGapsBefore(int Index, int32_t Need, const TWatch& Alive) {
    for (int p = Index; p >= 0 && Need > 0; --p) {
        int32_t m = std::min(GapBefore(p), Need);
        if (m <= 0) continue;
        MoveRange(p, Index, -m, Alive);
        if (Alive.Gone()) return Need;
        Need -= m;
    }
    return Need;
}

// The toolbars before shrink while the toolbar and the ones after can grow
// back into the room.
int32_t TRowCollectionItem::ShrinkBeforeGrowAfter(int Index, int32_t Need, const TWatch& Alive) {
    auto& T = FToolBarList;
    const bool h = Horizontal();
    const int n = static_cast<int>(T.size());
    const int i = Index;
    for (int p = i - 1; p >= 0 && Need > 0; --p) {
        int32_t s = std::min({Need, Shrink(T[p]), GrowRoom(T, i, n)});
        if (s <= 0) continue;
        SetAlong(T[p], h, Pos(T[p], h), Len(T[p], h) - s);
        if (Alive.Gone()) return Need;
        MoveRange(p + 1, i - 1, -s, Alive);
        if (Alive.Gone()) return Need;
        int32_t freed = s;
        for (int k = i; k < n && freed > 0; ++k) {
            int32_t g = std::min(Grow(T[k]), freed);
            if (g <= 0) continue;
            SetAlong(T[k], h, Pos(T[k], h) - g, Len(T[k], h) + g);
            if (Alive.Gone()) return Need;
            MoveRange(i + 1 > k ? k : i + 1, k - 1, -g, Alive);
            if (Alive.Gone()) return Need;
            freed -= g;
        }
        Need -= s;
    }
    return Need;
}

// The gaps after the toolbar, nearest first: it and the ones between move on.
int32_t TRowCollectionItem::TakeGapsAfter(int Index, int32_t Need, const TWatch& Alive) {
    auto& T = FToolBarList;
    const int n = static_cast<int>(T.size());
    for (int p = Index; p < n && Need > 0; ++p) {
        int32_t m = std::min(GetGap(T[p], p + 1 < n ? T[p + 1] : nullptr), Need);
        if (m <= 0) continue;
        MoveRange(Index, p, m, Alive);
        if (Alive.Gone()) return Need;
        Need -= m;
    }
    return Need;
}

// The toolbars after shrink from the far end while the ones before can grow
// into the room; never more than those can take.
int32_t TRowCollectionItem::ShrinkAfterGrowBefore(int Index, int32_t Need, const TWatch& Alive) {
    auto& T = FToolBarList;
    Need = std::min(Need, GrowRoom(T, 0, Index));
    const bool h = Horizontal();
    const int n = static_cast<int>(T.size());
    const int i = Index;
    for (int p = n - 1; p >= i && Need > 0; --p) {
        int32_t s = std::min(Need, Shrink(T[p]));
        if (s <= 0) continue;
        SetAlong(T[p], h, Pos(T[p], h) + s, Len(T[p], h) - s);
        if (Alive.Gone()) return Need;
        // T[i] goes forward with the rest: left where it was, the growing
        // T[i-1] would lie over it.
        MoveRange(i, p - 1, s, Alive);
        if (Alive.Gone()) return Need;
        int32_t freed = s;
        for (int k = i - 1; k >= 0 && freed > 0; --k) {
            int32_t g = std::min(Grow(T[k]), freed);
            if (g <= 0) continue;
            SetAlong(T[k], h, Pos(T[k], h), Len(T[k], h) + g);
            if (Alive.Gone()) return Need;
            MoveRange(k + 1, i - 1, g, Alive);
            if (Alive.Gone()) return Need;
            freed -= g;
        }
        Need -= s;
    }
    return Need;
}

int32_t TRowCollectionItem::GapsUpTo(int Index) const {
    int32_t before = 0;
    for (int k = 0; k <= Index; ++k) before += GapBefore(k);
    return before;
}

// Towards APos: gaps first, then shrinking the toolbars before; still short
// and nearly at the one before, the two change places.
void TRowCollectionItem::PullBack(int Index, int32_t APos, const TWatch& Alive) {
    auto& T = FToolBarList;
    const int n = static_cast<int>(T.size());
    int32_t need = TakeGapsBefore(Index, Pos(T[Index], Horizontal()) - APos, Alive);
    if (Alive.Gone()) return;
    if (need > 0 && GetGap(T[n - 1], nullptr) < 1) need = ShrinkBeforeGrowAfter(Index, need, Alive);
    if (Alive.Gone()) return;
    if (need > 0 && !T[Index]->ComponentState().Contains(csLoading) && Index > 0 &&
        Pos(T[Index - 1], Horizontal()) + 5 >= APos) {
        std::swap(T[Index - 1], T[Index]);
        // The caller asks Alive what a stop left.
        static_cast<void>(ArrangeToolBars());
    }
}

void TRowCollectionItem::PushForward(int Index, int32_t Need, const TWatch& Alive) {
    Need = TakeGapsAfter(Index, Need, Alive);
    if (Alive.Gone()) return;
    if (Need > 0 && GapsUpTo(Index) < 1) ShrinkAfterGrowBefore(Index, Need, Alive);
}

// Longer into the gaps after it, then the ones before it.
void TRowCollectionItem::Lengthen(int Index, int32_t Need, const TWatch& Alive) {
    auto& T = FToolBarList;
    const bool h = Horizontal();
    const int n = static_cast<int>(T.size());
    TAdvCustomToolBar* toolBar = T[Index];
    for (int p = Index; p < n && Need > 0; ++p) {
        int32_t m = std::min(GetGap(T[p], p + 1 < n ? T[p + 1] : nullptr), Need);
        if (m <= 0) continue;
        MoveRange(Index + 1, p, m, Alive);
        if (Alive.Gone()) return;
        SetAlong(toolBar, h, Pos(toolBar, h), Len(toolBar, h) + m);
        if (Alive.Gone()) return;
        Need -= m;
    }
    if (Need <= 0 || GapsUpTo(Index) <= 0) return;
    for (int p = Index; p >= 0 && Need > 0; --p) {
        int32_t m = std::min(GapBefore(p), Need);
        if (m <= 0) continue;
        MoveRange(p, Index, -m, Alive);
        if (Alive.Gone()) return;
        SetAlong(toolBar, h, Pos(toolBar, h), Len(toolBar, h) + m);
        if (Alive.Gone()) return;
        Need -= m;
    }
}

bool TRowCollectionItem::CorrectAlong(TAdvCustomToolBar* ToolBar, int32_t& APos, int32_t& ALen) {
    const bool h = Horizontal();
    const int i = IndexOf(ToolBar);
    const int32_t L = Pos(ToolBar, h), W = Len(ToolBar, h);
    // Moving the row's toolbars runs their handlers, which may free one of
    // them, or the panel and this row with it: the correction stops there,
    // touching neither.
    const TWatch alive(this);
    if (APos < L) {
        if (APos < RowStart() + OffSetX()) APos = RowStart() + OffSetX();
        if (i == 0) return true;
        PullBack(i, APos, alive);
    } else if (APos > L) {
        PushForward(i, APos - L, alive);
    } else if (ALen < W) {
        if (ToolBarCount() == 1) {
            if (!ArrangeToolBars()) return false;
            ALen = Len(ToolBar, h);
            APos = Pos(ToolBar, h);
        }
        return true;
    } else if (ALen > W) {
        Lengthen(i, ALen - W, alive);
    }
    if (alive.Gone()) return false;
    APos = Pos(ToolBar, h);
    ALen = Len(ToolBar, h);
    return true;
}

// ---------------------------------------------------------------------------
// TRowCollection

TRowCollection::TRowCollection(TAdvDockPanel* AOwner)
    : TCollection(CollectionItemClass<TRowCollectionItem>()), FOwner(AOwner) {}

TPersistent* TRowCollection::GetOwner() const { return FOwner; }

TRowCollectionItem* TRowCollection::Add() {
    auto* r = static_cast<TRowCollectionItem*>(TCollection::Add());
    return UpdateRowRects() ? r : nullptr;
}

TRowCollectionItem* TRowCollection::Insert(int Index) {
    auto* r = static_cast<TRowCollectionItem*>(TCollection::Insert(Index));
    // The rows after it moved down by one: numbered before the layout runs
    // their handlers, a toolbar freed there leaves the row that holds it.
    NumberRows();
    return UpdateRowRects() ? r : nullptr;
}

void TRowCollection::NumberRows() {
    for (int i = 0; i < Count(); ++i)
        for (TAdvCustomToolBar* t : GetItem(i)->FToolBarList) t->SetRow(i);
}

TRowCollectionItem* TRowCollection::GetItem(int Index) const {
    return static_cast<TRowCollectionItem*>(TCollection::GetItem(Index));
}

void TRowCollection::SetItem(int Index, TRowCollectionItem* Value) { TCollection::SetItem(Index, Value); }

bool TRowCollection::Designing() const { return FOwner->ComponentState().Contains(csDesigning); }
bool TRowCollection::Locked() const { return FOwner->HeightLocked(); }

int TRowCollection::IsToolBarAlreadyAdded(TAdvCustomToolBar* ToolBar) const {
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->IndexOf(ToolBar) >= 0) return i;
    return -1;
}

bool TRowCollection::Holds(const TRowCollectionItem* Row) const {
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i) == Row) return true;
    return false;
}

bool TRowCollection::MoveToolBarToRow(TAdvCustomToolBar* ToolBar, int RowIndex) {
    if (RowIndex < 0 || RowIndex >= Count()) throw Exception(L"Invalid Row Index");
    if (!ToolBar || RowIndex == ToolBar->GetRow() || !GetItem(RowIndex)->IsAllowed(ToolBar)) return true;
    // The rows are held by what they are, not where: the toolbars' handlers
    // may free a toolbar whose leaving deletes its emptied row, and the rows
    // after it move up.
    TRowCollectionItem* to = GetItem(RowIndex);
    TRowCollectionItem* from = nullptr;
    TFreeGuard panel(FOwner), bar(ToolBar);
    if (ToolBar->GetRow() >= 0 && ToolBar->GetRow() < Count()) {
        from = GetItem(ToolBar->GetRow());
        if (!from->RemoveToolBar(ToolBar, false)) return false;
        // The row it left may have gone with it.
        if (bar.Freed()) {
            static_cast<void>(DeleteRowIfStillEmpty(from));
            return false;
        }
        // The row it was going to went with its last toolbar: it takes a
        // row of its own at the end.
        if (!Holds(to) && !(to = Add())) return false;
        if (bar.Freed()) {
            static_cast<void>(DeleteRowIfStillEmpty(to) && DeleteRowIfStillEmpty(from));
            return false;
        }
    }
    to->AddToolBar(ToolBar);
    if (panel.Freed()) return false;
    if (bar.Freed()) {
        static_cast<void>(DeleteRowIfStillEmpty(from));
        return false;
    }
    return !from || DeleteRowIfStillEmpty(from);
}

bool TRowCollection::DeleteRowIfStillEmpty(TRowCollectionItem* Row) {
    return !Holds(Row) || DeleteRowIfEmpty(Row);
}

bool TRowCollection::DeleteRowIfEmpty(TRowCollectionItem* Row) {
    if (!Row || Row->ToolBarCount() > 0 || Locked()) return true;
    delete Row;
    // The rows after it moved up by one.
    NumberRows();
    return UpdateRowRects();
}

// All at once: the rows are numbered and laid out once, not once per row
// that goes (a stored layout may name a thousand rows and fill three).
bool TRowCollection::DeleteEmptyRows() {
    if (Locked()) return true;
    bool deleted = false;
    for (int i = Count() - 1; i >= 0; --i)
        if (GetItem(i)->ToolBarCount() == 0) {
            delete GetItem(i);
            deleted = true;
        }
    if (!deleted) return true;
    NumberRows();
    return UpdateRowRects();
}

bool TRowCollection::PutInOwnRow(TAdvCustomToolBar* ToolBar) {
    int r = ToolBar->GetRow();
    if (r < 0 || r >= Count()) return true;
    TRowCollectionItem* row = GetItem(r);
    // Leaving the row, the new row and the panel's new size run the rows'
    // toolbars' handlers, which may free the panel, the toolbar or another
    // toolbar (and with the row's last one, the row).
    TFreeGuard panel(FOwner), bar(ToolBar);
    if (!row->RemoveToolBar(ToolBar, false)) return false;
    if (!DeleteRowIfStillEmpty(row)) return false;
    if (bar.Freed()) return false;
    TRowCollectionItem* own = Insert(std::min(r, Count()));
    if (!own) return false;
    if (bar.Freed()) {
        static_cast<void>(DeleteRowIfStillEmpty(own));
        return false;
    }
    own->AddToolBar(ToolBar);
    if (panel.Freed() || bar.Freed()) return false;
    // The toolbar is the row's only one: a stop is the panel or it going.
    return own->ArrangeToolBars();
}

bool TRowCollection::UpdateToolBarVisibility(TAdvCustomToolBar* ToolBar) {
    int r = ToolBar->GetRow();
    bool valid = r >= 0 && r < Count();
    if (!ToolBar->GetVisible()) {
        if (valid && GetItem(r)->IndexOf(ToolBar) >= 0) return GetItem(r)->RemoveToolBar(ToolBar, true);
        return true;
    }
    if (IsToolBarAlreadyAdded(ToolBar) >= 0) return true;
    TFreeGuard panel(FOwner);
    if (valid && GetItem(r)->IsAllowed(ToolBar) && !Designing())
        GetItem(r)->InsertToolBar(ToolBar);
    else if (Locked() && Count() > 0)
        GetItem(Count() - 1)->AddToolBar(ToolBar);
    else if (TRowCollectionItem* row = Add())
        row->AddToolBar(ToolBar);
    return !panel.Freed();
}

bool TRowCollection::PackToolBars() {
    bool h = IsHorizontal(FOwner->GetAlign());
    // Arranging a row and placing each toolbar run the toolbars' handlers,
    // which may free the panel (these rows with it), a toolbar, or with a
    // row's last toolbar the row: rows and toolbars are walked as they
    // were, passing over what went.
    TFreeGuard panel(FOwner);
    std::vector<TRowCollectionItem*> rows;
    for (int i = 0; i < Count(); ++i) rows.push_back(GetItem(i));
    for (TRowCollectionItem* row : rows) {
        if (!Holds(row)) continue;
        if (!row->ArrangeToolBars()) {
            if (panel.Freed()) return false;
            if (!Holds(row)) continue;
        }
        int32_t p = row->RowStart() + FOffSetX;
        for (TAdvCustomToolBar* t : std::vector<TAdvCustomToolBar*>(row->FToolBarList)) {
            if (!Holds(row)) break;
            if (row->IndexOf(t) < 0 || !t->GetVisible()) continue;
            TFreeGuard bar(t);
            SetAlong(t, h, p, Len(t, h));
            if (panel.Freed()) return false;
            if (!bar.Freed()) p += Len(t, h) + FOffSetX;
        }
    }
    return true;
}

bool TRowCollection::ToNewRow(TAdvCustomToolBar* ToolBar, TRowCollectionItem* From, int Index) {
    // As MoveToolBarToRow: the handlers that run may free the panel, the
    // toolbar, or another toolbar and with it the row it emptied.
    TFreeGuard panel(FOwner), bar(ToolBar);
    if (!From->RemoveToolBar(ToolBar, false)) return false;
    if (bar.Freed()) {
        static_cast<void>(DeleteRowIfStillEmpty(From));
        return false;
    }
    TRowCollectionItem* row = Insert(std::min(Index, Count()));
    if (!row) return false;
    if (bar.Freed()) {
        static_cast<void>(DeleteRowIfStillEmpty(row) && DeleteRowIfStillEmpty(From));
        return false;
    }
    row->AddToolBar(ToolBar);
    if (panel.Freed()) return false;
    // The row it left may have gone with it.
    if (bar.Freed()) {
        static_cast<void>(DeleteRowIfStillEmpty(From));
        return false;
    }
    return DeleteRowIfStillEmpty(From);
}

bool TRowCollection::SetToolBarTopAndHeight(TAdvCustomToolBar* ToolBar, int32_t& ATop, int32_t& AHeight) {
    return !IsHorizontal(FOwner->GetAlign()) || MoveAcross(ToolBar, ATop, AHeight, true);
}

bool TRowCollection::SetToolBarLeftAndWidth(TAdvCustomToolBar* ToolBar, int32_t& ALeft, int32_t& AWidth) {
    return IsHorizontal(FOwner->GetAlign()) || MoveAcross(ToolBar, ALeft, AWidth, false);
}

bool TRowCollection::MoveAcross(TAdvCustomToolBar* ToolBar, int32_t& APos, int32_t& ALen, bool Horizontal) {
    int r = ToolBar->GetRow();
    if (r < 0 || r >= Count()) return true;
    TRowCollectionItem* R = GetItem(r);
    const TRect& rr = R->GetRowRect();
    int32_t RT = Horizontal ? rr.Top : rr.Left;
    int32_t A = APos;
    bool locked = Locked();
    // After a move the toolbar's own (new) position across is the answer;
    // without one it snaps back into its row.
    auto current = [&] { return Horizontal ? ToolBar->GetTop() : ToolBar->GetLeft(); };
    // Each move sizes the panel, whose resize handlers may free it (and the
    // toolbar with it), and arranges rows, whose toolbars' handlers may free
    // the toolbar.
    TFreeGuard panel(FOwner), bar(ToolBar);
    if (A >= RT - 5 && A <= RT - 3 && R->ToolBarCount() >= 2) {
        if (!locked && !ToNewRow(ToolBar, R, R->GetIndex())) return false;
        if (bar.Freed()) return false;
        A = current();
    } else if (A < RT - 6 && r > 0) {
        // Vertical panels only look at the columns before this one.
        int last = Horizontal ? Count() : r;
        for (int k = 0; k < last; ++k) {
            if (k == r) continue;
            const TRect& t = GetItem(k)->GetRowRect();
            int32_t top = Horizontal ? t.Top : t.Left, bottom = Horizontal ? t.Bottom : t.Right;
            if (top <= A && A < bottom) {
                if (GetItem(k)->IsAllowed(ToolBar)) {
                    if (!MoveToolBarToRow(ToolBar, k)) return false;
                } else if (!locked && !ToNewRow(ToolBar, R, k)) {
                    return false;
                }
                break;
            }
        }
        if (bar.Freed()) return false;
        A = current();
    } else if (A >= RT + 3 && A <= RT + 5 && R->ToolBarCount() >= 2) {
        if (!locked && !ToNewRow(ToolBar, R, r + 1)) return false;
        if (bar.Freed()) return false;
        A = current();
    } else if (A > RT + 5 && r < Count() - 1) {
        for (int k = r + 1; k < Count(); ++k) {
            const TRect& t = GetItem(k)->GetRowRect();
            int32_t bottom = Horizontal ? t.Bottom : t.Right;
            if (bottom > A) {
                if (GetItem(k)->IsAllowed(ToolBar)) {
                    if (!MoveToolBarToRow(ToolBar, k)) return false;
                } else if (!locked && !ToNewRow(ToolBar, R, k + 1)) {
                    return false;
                }
                break;
            }
        }
        if (bar.Freed()) return false;
        A = current();
    } else {
        if (Horizontal && Designing() && A > RT + 5 && r == Count() - 1 && R->ToolBarCount() > 1) {
            if (!ToNewRow(ToolBar, R, Count())) return false;
            if (bar.Freed()) return false;
            A = current();
        } else {
            A = RT;
        }
    }
    APos = A;
    int32_t thick = Horizontal ? ToolBar->GetHeight() : ToolBar->GetWidth();
    if (ALen != thick) {
        if (Horizontal)
            SetBoundsAllowed(ToolBar, ToolBar->GetLeft(), ToolBar->GetTop(), ToolBar->GetWidth(), ALen);
        else
            SetBoundsAllowed(ToolBar, ToolBar->GetLeft(), ToolBar->GetTop(), ALen, ToolBar->GetHeight());
        if (panel.Freed() || bar.Freed() || !UpdateRowRects()) return false;
    }
    return !bar.Freed();
}

bool TRowCollection::UpdateRowRects() {
    TFreeGuard panel(FOwner);
    bool h = IsHorizontal(FOwner->GetAlign());
    int32_t length = h ? FOwner->GetWidth() : FOwner->GetHeight();
    int32_t px = FOwner->GetOffSetX();
    int32_t a = FOffSetY;
    for (int i = 0; i < Count(); ++i) {
        TRowCollectionItem* row = GetItem(i);
        int32_t ht = row->GetHeight();
        row->SetRowRect(h ? TRect(px, a, length - px, a + ht + FOffSetY) : TRect(a, px, a + ht + FOffSetY, length - px));
        if (!row->ArrangeToolBars() && panel.Freed()) return false;
        // A toolbar freed by its resize handler leaves its row, and an
        // emptied row goes; its going laid the rows out again.
        if (i >= Count() || GetItem(i) != row) return true;
        a += row->GetHeight() + FOffSetY;
    }
    return UpdateDockSize();
}

bool TRowCollection::UpdateDockSize() {
    if (Locked()) return true;
    TAdvDockPanel* p = FOwner;
    bool h = IsHorizontal(p->GetAlign());
    int32_t extra = h ? p->GetOffSetY() : p->GetOffSetX();
    int32_t t;
    bool runTime = !Designing() || p->GetUseRunTimeHeight();
    if (Count() == 0) {
        t = runTime ? p->GetMinimumSize() : 2 * extra + 13;
    } else {
        const TRect& last = GetItem(Count() - 1)->GetRowRect();
        t = (h ? last.Bottom : last.Right) + extra + (runTime ? 0 : 13);
    }
    // The panel's resize handlers may free it, and these rows with it.
    TFreeGuard panel(p);
    switch (p->GetAlign()) {
    case daTop:
        if (p->GetHeight() != t) p->SetHeight(t);
        break;
    case daLeft:
        if (p->GetWidth() != t) p->SetWidth(t);
        break;
    case daBottom:
        if (p->GetHeight() < t)
            p->SetBounds(p->GetLeft(), p->GetTop() - (t - p->GetHeight()), p->GetWidth(), t);
        else if (p->GetHeight() != t)
            p->SetHeight(t);
        break;
    case daRight:
        if (p->GetWidth() < t)
            p->SetBounds(p->GetLeft() - (t - p->GetWidth()), p->GetTop(), t, p->GetHeight());
        else if (p->GetWidth() != t)
            p->SetWidth(t);
        break;
    }
    return !panel.Freed();
}

// ---------------------------------------------------------------------------
// TAdvDockPanel

TAdvDockPanel::TAdvDockPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle.Exclude(csCaptureMouse);
    ControlStyle.Exclude(csClickEvents);
    ControlStyle.Exclude(csOpaque);
    ControlStyle.Include(csAcceptsControls);
    FMyImage = new TBitmap();
    TCustomControl::SetAlign(alTop);
    FInternalToolBarStyler = Create<TCustomAdvToolBarStyler>(this);
    FInternalToolBarStyler->SetName(L"InternalStyler");
    FCurrentToolBarStyler = FInternalToolBarStyler;
    FInternalToolBarStyler->AddControl(this);
    FInternalToolBarStyler->SetSubComponent(true);
    FRows = new TRowCollection(this);
    FPersistence = new TPersistence(this);
    FPersistence->OnChange = TNotifyEvent(this, &TAdvDockPanel::PersistenceChange);
    SetDoubleBuffered(true);
    SetBounds(0, 0, 200, FMinimumSize);
}

TAdvDockPanel::~TAdvDockPanel() {
    FDestroying = true;
    // A store that cannot be written is reported; the form closes all the same.
    if (FPersistence->GetEnabled() && !ComponentState().Contains(csDesigning))
        SaveWhileFreed(this, [this] { SaveToolBarsPosition(); });
    if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) FToolBarStyler->RemoveControl(this);
    FInternalToolBarStyler->RemoveControl(this);
    for (TAdvCustomToolBar* t : FToolBars)
        if (t->GetAdvDockPanel() == this) t->SetCurrentDock(nullptr);
    delete FRows;
    FRows = nullptr;
    delete FMyImage;
    delete FPersistence;
}

String TAdvDockPanel::GetVersion() const { return VersionNumberText(static_cast<uint32_t>(GetVersionNr())); }
int32_t TAdvDockPanel::GetVersionNr() const { return kDockPanelVersion; }

bool TAdvDockPanel::HeightLocked() const {
    return FLockHeight && FPropertiesLoaded && !ComponentState().Contains(csDesigning);
}

void TAdvDockPanel::SetParent(TWinControl* AParent) {
    if (dynamic_cast<TAdvDockPanel*>(AParent) || dynamic_cast<TAdvCustomToolBar*>(AParent))
        throw Exception(L"Invalid Parent");
    TCustomControl::SetParent(AParent);
}

void TAdvDockPanel::SetAlign(TDockAlign Value) {
    if (FDockAlign == Value) return;
    FDockAlign = Value;
    static const TAlign aligns[] = {alLeft, alTop, alRight, alBottom};
    // Aligned anew, the panel takes a new size, and so do its toolbars:
    // their resize handlers and its own may free a toolbar or this panel.
    TFreeGuard alive(this);
    TCustomControl::SetAlign(aligns[Value]);
    if (alive.Freed()) return;
    for (TAdvCustomToolBar* t : std::vector<TAdvCustomToolBar*>(FToolBars)) {
        if (std::find(FToolBars.begin(), FToolBars.end(), t) == FToolBars.end()) continue;
        t->SetPosition(Value);
        if (alive.Freed()) return;
    }
}

void TAdvDockPanel::SetMinimumSize(int32_t Value) {
    if (Value == FMinimumSize || Value <= 0) return;
    FMinimumSize = Value;
    // The last step: nothing is read after it, whatever its handlers freed.
    if (!ComponentState().Contains(csDesigning)) static_cast<void>(FRows->UpdateDockSize());
}

void TAdvDockPanel::SetUseRunTimeHeight(bool Value) {
    if (FUseRunTimeHeight == Value) return;
    FUseRunTimeHeight = Value;
    // The last step: nothing is read after it, whatever its handlers freed.
    static_cast<void>(FRows->UpdateRowRects());
}

void TAdvDockPanel::SetPopupMenu(TPopupMenu* Value) {
    FPopupMenu = Value;
    TCustomControl::SetPopupMenu(Value);
    if (auto* m = dynamic_cast<TAdvPopupMenu*>(Value); m && FCurrentToolBarStyler)
        m->SetMenuStyler(FCurrentToolBarStyler->GetCurrentAdvMenuStyler());
}

void TAdvDockPanel::SetToolBarStyler(TCustomAdvToolBarStyler* Value) {
    if (Value && Value == FToolBarStyler) return;
    if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) FToolBarStyler->RemoveControl(this);
    SetWatched(this, FToolBarStyler, Value);
    if (Value) {
        FCurrentToolBarStyler = Value;
        Value->AddControl(this);
    } else {
        FCurrentToolBarStyler = FInternalToolBarStyler;
    }
    // The toolbars measure again with the new look: their controls' resize
    // handlers may free a toolbar or this panel.
    TFreeGuard alive(this);
    if (!FDestroying && !ComponentState().Contains(csLoading))
        for (TAdvCustomToolBar* t : std::vector<TAdvCustomToolBar*>(FToolBars)) {
            if (std::find(FToolBars.begin(), FToolBars.end(), t) == FToolBars.end()) continue;
            TFreeGuard bar(t);
            t->SetParentStyler(t->GetParentStyler());
            if (alive.Freed()) return;
            if (bar.Freed()) continue;
            t->ResolveStyler();
            if (alive.Freed()) return;
            if (!bar.Freed()) t->Invalidate();
        }
    SetPopupMenu(FPopupMenu);
    Invalidate();
}

void TAdvDockPanel::StylerChanged(TToolBarChangeKind Kind) {
    SetColor(FCurrentToolBarStyler->GetDockColor()->GetColor());
    if (Kind == ckMenu) SetPopupMenu(FPopupMenu);
    Invalidate();
}

void TAdvDockPanel::DetachFromStyler(TCustomAdvToolBarStyler* Styler) {
    if (Styler && Styler == FToolBarStyler && Styler != FInternalToolBarStyler && !FDestroying) SetToolBarStyler(nullptr);
}

bool TAdvDockPanel::StillRefersTo(const TComponent* AComponent) const {
    return std::find(FToolBars.begin(), FToolBars.end(), AComponent) != FToolBars.end() ||
           std::find(FHiddenToolBars.begin(), FHiddenToolBars.end(), AComponent) != FHiddenToolBars.end() ||
           TCustomControl::StillRefersTo(AComponent);
}

void TAdvDockPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (FDestroying || ComponentState().Contains(csDestroying)) {
        if (ClearWatched(FToolBarStyler, AComponent)) FCurrentToolBarStyler = FInternalToolBarStyler;
        return;
    }
    if (AComponent == FToolBarStyler) SetToolBarStyler(nullptr);
    ClearWatched(FPopupMenu, AComponent);
    if (auto* t = dynamic_cast<TAdvCustomToolBar*>(AComponent)) RemoveToolBar(t);
}

void TAdvDockPanel::PersistenceChange(TObject*) {
    // The hidden toolbars too: they load and save their own settings with
    // the layout, and a store they no longer share loses what they keep.
    std::vector<TAdvCustomToolBar*> toolBars;
    for (int i = 0; i < FRows->Count(); ++i)
        for (int k = 0; k < FRows->GetItem(i)->ToolBarCount(); ++k) toolBars.push_back(FRows->GetItem(i)->ToolBars(k));
    toolBars.insert(toolBars.end(), FHiddenToolBars.begin(), FHiddenToolBars.end());
    for (TAdvCustomToolBar* t : toolBars) {
        TPersistence* p = t->GetPersistence();
        p->SetEnabled(FPersistence->GetEnabled());
        p->SetKey(FPersistence->GetKey());
        p->SetLocation(FPersistence->GetLocation());
    }
}

int TAdvDockPanel::FindAllowedRow(TAdvCustomToolBar* ToolBar) const {
    int n = FRows->Count();
    if (FDockAlign == daLeft || FDockAlign == daTop) {
        for (int i = n - 1; i >= 0; --i)
            if (FRows->GetItem(i)->IsAllowed(ToolBar)) return i;
    } else {
        for (int i = 0; i < n; ++i)
            if (FRows->GetItem(i)->IsAllowed(ToolBar)) return i;
    }
    return -1;
}

int TAdvDockPanel::DockToolBar(TAdvCustomToolBar* ToolBar) {
    bool loading = ComponentState().Contains(csLoading);
    int row = -1;
    if (HeightLocked()) {
        row = FindAllowedRow(ToolBar);
        if (row < 0) return -1;
    }
    ToolBar->SetCurrentDock(nullptr);
    ToolBar->SetPosition(FDockAlign);
    ToolBar->SetCurrentDock(this);
    if (std::find(FToolBars.begin(), FToolBars.end(), ToolBar) == FToolBars.end()) FToolBars.push_back(ToolBar);
    // A list membership, linked until the toolbar or the panel goes.
    ToolBar->FreeNotification(this);
    int result = 0;
    // A hidden toolbar joins the hidden ones and takes no row until it is
    // shown, as one streamed hidden does: a row would be a blank band.
    if (!ToolBar->GetVisible() && !loading) {
        if (std::find(FHiddenToolBars.begin(), FHiddenToolBars.end(), ToolBar) == FHiddenToolBars.end())
            FHiddenToolBars.push_back(ToolBar);
    } else if (!loading) {
        // The row sizes this panel and the toolbar, whose resize handlers
        // may free either.
        TFreeGuard alive(this), bar(ToolBar);
        TRowCollectionItem* r = row >= 0 ? FRows->GetItem(row) : FRows->Add();
        // A new row lays the rows out: the toolbar may be gone before it
        // joins, and the row made for it goes again.
        if (alive.Freed()) return -1;
        if (bar.Freed()) {
            if (row < 0 && r) static_cast<void>(FRows->DeleteRowIfStillEmpty(r));
            return -1;
        }
        if (!r) return -1;
        result = r->AddToolBar(ToolBar);
        if (alive.Freed() || bar.Freed()) return -1;
    }
    TPersistence* p = ToolBar->GetPersistence();
    p->SetEnabled(FPersistence->GetEnabled());
    p->SetKey(FPersistence->GetKey());
    p->SetLocation(FPersistence->GetLocation());
    return result;
}

void TAdvDockPanel::RemoveToolBar(TAdvCustomToolBar* ToolBar) {
    if (!ComponentState().Contains(csLoading) && FRows) {
        int r = ToolBar->GetRow();
        if (r >= 0 && r < FRows->Count() && !FRows->GetItem(r)->RemoveToolBar(ToolBar, true)) return;
    }
    EraseValue(FToolBars, ToolBar);
    EraseValue(FHiddenToolBars, ToolBar);
}

bool TAdvDockPanel::SetToolBarBounds(TAdvCustomToolBar* ToolBar, int32_t& ALeft, int32_t& ATop, int32_t& AWidth,
                                     int32_t& AHeight) {
    if (ComponentState().Contains(csLoading) || !ToolBar->GetVisible()) return true;
    if (FRows->IsToolBarAlreadyAdded(ToolBar) < 0) return true;
    // Moving the toolbar across its rows sizes it: its handlers may free it
    // or this panel.
    TFreeGuard guard(this), bar(ToolBar);
    if (IsHorizontal(FDockAlign)) {
        if (!FRows->SetToolBarTopAndHeight(ToolBar, ATop, AHeight) || guard.Freed() || bar.Freed()) return false;
        int r = ToolBar->GetRow();
        if (r >= 0 && r < FRows->Count()) return FRows->GetItem(r)->SetToolBarLeftAndWidth(ToolBar, ALeft, AWidth);
    } else {
        if (!FRows->SetToolBarLeftAndWidth(ToolBar, ALeft, AWidth) || guard.Freed() || bar.Freed()) return false;
        int r = ToolBar->GetRow();
        if (r >= 0 && r < FRows->Count()) return FRows->GetItem(r)->SetToolBarTopAndHeight(ToolBar, ATop, AHeight);
    }
    return true;
}

bool TAdvDockPanel::ToolBarVisibleChanged(TAdvCustomToolBar* ToolBar) {
    if (ToolBar->GetVisible())
        EraseValue(FHiddenToolBars, ToolBar);
    else if (std::find(FHiddenToolBars.begin(), FHiddenToolBars.end(), ToolBar) == FHiddenToolBars.end())
        FHiddenToolBars.push_back(ToolBar);
    return FRows->UpdateToolBarVisibility(ToolBar);
}

bool TAdvDockPanel::ToolBarFullSizeChanged(TAdvCustomToolBar* ToolBar) { return FRows->PutInOwnRow(ToolBar); }

bool TAdvDockPanel::ArrangeChangedRows() {
    // Each arrangement runs the row's toolbars' handlers, which may free
    // this panel (the rows with it), a toolbar, or with a row's last
    // toolbar the row: the rows are walked as they were, passing over what
    // went.
    TFreeGuard alive(this);
    std::vector<TRowCollectionItem*> rows;
    for (int i = 0; i < FRows->Count(); ++i) rows.push_back(FRows->GetItem(i));
    for (TRowCollectionItem* row : rows)
        if (FRows->Holds(row) && row->NeedsArrange() && !row->ArrangeToolBars() && alive.Freed()) return false;
    return true;
}

bool TAdvDockPanel::ArrangeToolBars() { return FRows->PackToolBars(); }

bool TAdvDockPanel::ArrangeToolBarRow(TAdvCustomToolBar* ToolBar) {
    int r = ToolBar ? ToolBar->GetRow() : -1;
    if (r < 0 || r >= FRows->Count()) return true;
    TRowCollectionItem* row = FRows->GetItem(r);
    const TRect& rr = row->GetRowRect();
    int32_t thick = IsHorizontal(FDockAlign) ? rr.Bottom - rr.Top : rr.Right - rr.Left;
    // The rows' toolbars' handlers may free this panel (and the toolbar with
    // it), the toolbar, or another toolbar, which stops the arrangement but
    // spares the toolbar.
    TFreeGuard bar(ToolBar);
    // A row that grew or shrank across moves the rows after it.
    if (thick != row->GetHeight() + FRows->GetOffSetY()) {
        if (!FRows->UpdateRowRects()) return false;
    } else if (!row->ArrangeToolBars()) {
        return !bar.Freed();
    }
    // The rows laid out whole may still have lost the toolbar.
    return !bar.Freed();
}

void TAdvDockPanel::Loaded() {
    // Aligning, rows taking the toolbars and the panel's new size run resize
    // handlers, which may free the panel or a toolbar.
    TFreeGuard alive(this);
    TCustomControl::Loaded();
    if (alive.Freed()) return;
    bool h = IsHorizontal(FDockAlign);
    std::vector<TAdvCustomToolBar*> order = FToolBars;
    std::stable_sort(order.begin(), order.end(), [h](TAdvCustomToolBar* a, TAdvCustomToolBar* b) {
        int32_t aa = h ? a->GetTop() : a->GetLeft(), ba = h ? b->GetTop() : b->GetLeft();
        if (aa != ba) return aa < ba;
        return (h ? a->GetLeft() : a->GetTop()) < (h ? b->GetLeft() : b->GetTop());
    });
    for (TAdvCustomToolBar* t : order) {
        // An earlier toolbar's handlers may have freed or taken out this one.
        if (std::find(FToolBars.begin(), FToolBars.end(), t) == FToolBars.end()) continue;
        // A toolbar read hidden takes no row until it is shown.
        if (!t->GetVisible()) {
            if (std::find(FHiddenToolBars.begin(), FHiddenToolBars.end(), t) == FHiddenToolBars.end())
                FHiddenToolBars.push_back(t);
            continue;
        }
        // One already in a row (the panel loaded again) keeps it: listed in
        // a second row, it would stay in the first when it goes.
        bool inRow = false;
        for (int i = 0; i < FRows->Count() && !inRow; ++i) inRow = FRows->GetItem(i)->IndexOf(t) >= 0;
        if (inRow) continue;
        int32_t l = t->GetLeft(), tp = t->GetTop();
        TFreeGuard bar(t);
        TRowCollectionItem* row = FRows->Add();
        if (alive.Freed()) return;
        // Laying out the new row may free the toolbar before it joins: the
        // row made for it goes again.
        if (bar.Freed()) {
            if (row) static_cast<void>(FRows->DeleteRowIfStillEmpty(row));
            continue;
        }
        if (row) row->AddToolBar(t);
        if (alive.Freed()) return;
        if (bar.Freed()) continue;
        // Through the row correction: a position inside an earlier row moves
        // the toolbar into that row.
        t->SetLeft(l);
        if (alive.Freed()) return;
        if (!bar.Freed()) t->SetTop(tp);
        if (alive.Freed()) return;
    }
    if (FPersistence->GetEnabled() && !ComponentState().Contains(csDesigning))
        LoadFromStore(this, [this] { LoadToolBarsPosition(); });
    if (alive.Freed()) return;
    FPropertiesLoaded = true;
}

void TAdvDockPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SIZE: {
        // OnResize may free the panel.
        TFreeGuard guard(this);
        TCustomControl::WndProc(Message);
        // The last step: nothing is read after it, whatever its handlers freed.
        if (!guard.Freed() && FRows) static_cast<void>(FRows->UpdateRowRects());
        return;
    }
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    default:
        TCustomControl::WndProc(Message);
    }
}

void TAdvDockPanel::Paint() {
    int w = GetWidth(), h = GetHeight();
    if (w <= 0 || h <= 0) return;
    FMyImage->SetSize(w, h);
    TCanvas* c = FMyImage->GetCanvas();
    TRect r(0, 0, w, h);
    TGradientBackground* dc = FCurrentToolBarStyler->GetDockColor();
    if (dc->GetColorTo() == clNone) {
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(dc->GetColor());
        c->GetPen()->SetColor(dc->GetColor());
        c->Rectangle(r);
    } else {
        DrawGradient(c, dc->GetColor(), dc->GetColorTo(), dc->GetSteps(), r, dc->GetDirection() == gdHorizontal);
    }
    DrawBackGroundPicture(c, FCurrentToolBarStyler->GetBackGround(), FCurrentToolBarStyler->GetBackGroundDisplay(), w,
                          h, TRect(1, 1, w - 2, h - 2), TRect(2, 2, w - 2, h - 2));
    GetCanvas()->Draw(0, 0, FMyImage);
}

// ---------------------------------------------------------------------------
// Layout persistence

void CollectDockPanels(TWinControl* Root, std::vector<TAdvDockPanel*>& Panels) {
    if (!Root) return;
    for (int i = 0; i < Root->GetControlCount(); ++i) {
        auto* w = dynamic_cast<TWinControl*>(Root->GetControl(i));
        if (!w) continue;
        if (auto* p = dynamic_cast<TAdvDockPanel*>(w)) Panels.push_back(p);
        CollectDockPanels(w, Panels);
    }
}

void TAdvDockPanel::SaveToolBarsPosition() {
    if (FPersistence->GetKey().empty() || FPersistence->GetSection().empty() ||
        ComponentState().Contains(csDesigning))
        return;
    // Through the same reading as a load: a file too large is refused before
    // anything is written, and the save is one write of the whole file.
    std::unique_ptr<TCustomIniFile> ini(FPersistence->OpenLocation());
    const String& sec = FPersistence->GetSection();
    // Each toolbar once: the rows' in their order, then the hidden ones that
    // no row holds.
    std::vector<TAdvCustomToolBar*> stored;
    for (int i = 0; i < FRows->Count(); ++i)
        for (int k = 0; k < FRows->GetItem(i)->ToolBarCount(); ++k) stored.push_back(FRows->GetItem(i)->ToolBars(k));
    for (TAdvCustomToolBar* t : FHiddenToolBars)
        if (std::find(stored.begin(), stored.end(), t) == stored.end()) stored.push_back(t);
    ini->WriteInteger(sec, L"ToolBarCount", static_cast<int>(stored.size()));
    ini->WriteInteger(sec, L"RowCount", FRows->Count());
    int n = 0;
    for (TAdvCustomToolBar* t : stored) {
        ++n;
        String name = t->GetName();
        ini->WriteString(sec, L"Name" + IntToStr(n), name);
        ini->WriteInteger(sec, name + L".Row", t->GetRow());
        ini->WriteInteger(sec, name + L".Left", t->GetLeft());
        ini->WriteInteger(sec, name + L".Top", t->GetTop());
        ini->WriteInteger(sec, name + L".Width", t->GetWidth());
        ini->WriteInteger(sec, name + L".Height", t->GetHeight());
        ini->WriteInteger(sec, name + L".Visible", t->GetVisible() ? 1 : 0);
    }
    ini->UpdateFile();
}

namespace {
// No panel holds more toolbars, nor a layout more rows, than these: a section
// that stores more is refused whole, as a file too large is, rather than cut
// at the bound.
constexpr int kMaxStoredToolBars = 10000;
constexpr int kMaxStoredRows = 1000;

[[noreturn]] void RefuseStoredCount(TCustomIniFile* Ini, const String& Section, int Bound, const wchar_t* What) {
    throw EIniFileException(L"Section " + Section + L" of " + Ini->GetFileName() + L" stores more than " +
                            IntToStr(Bound) + L" " + What);
}

// The n of a "Name<n>" key as the save writes it, or -1 for any other key.
int NameKeyIndex(const String& Ident) {
    static const String prefix = L"NAME";
    if (Ident.size() <= prefix.size() || Ident.size() > prefix.size() + 9) return -1;
    String upper = AnsiUpperCase(Ident);
    if (upper.compare(0, prefix.size(), prefix) != 0 || upper[prefix.size()] == L'0') return -1;
    int index = 0;
    for (size_t i = prefix.size(); i < upper.size(); ++i) {
        if (upper[i] < L'0' || upper[i] > L'9') return -1;
        index = index * 10 + (upper[i] - L'0');
    }
    return index;
}

// The stored entries, in order: the n from 1 to the stored count whose
// "Name<n>" the section holds. Each stored toolbar wrote its name line, so a
// damaged count costs no more than the section's lines.
std::vector<int> StoredEntries(TCustomIniFile* Ini, const String& Section, int Count) {
    TStringList keys;
    Ini->ReadSection(Section, &keys);
    std::vector<int> entries;
    for (int k = 0; k < keys.Count(); ++k) {
        int n = NameKeyIndex(keys[k]);
        if (n >= 1 && n <= Count) entries.push_back(n);
    }
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    if (entries.size() > static_cast<size_t>(kMaxStoredToolBars))
        RefuseStoredCount(Ini, Section, kMaxStoredToolBars, L"toolbars");
    return entries;
}

TAdvCustomToolBar* TakeNamed(std::vector<TAdvCustomToolBar*>& ToolBars, const String& Name) {
    for (auto it = ToolBars.begin(); it != ToolBars.end(); ++it)
        if ((*it)->GetName() == Name) {
            TAdvCustomToolBar* t = *it;
            ToolBars.erase(it);
            return t;
        }
    return nullptr;
}
}  // namespace

void TAdvDockPanel::LoadToolBarsPosition() {
    // A value the registry holds as another type reads as the default and the
    // rest loads; said once, at the end.
    ReadStoredValues([this] { ReadToolBarsPosition(); });
}

void TAdvDockPanel::ReadToolBarsPosition() {
    if (FPersistence->GetKey().empty() || FPersistence->GetSection().empty() ||
        ComponentState().Contains(csDesigning))
        return;
    // An ini file is read once into memory, each value as the profile
    // functions read it: a long line costs one pass, not one per key.
    std::unique_ptr<TCustomIniFile> ini(FPersistence->OpenLocation());
    const String& sec = FPersistence->GetSection();
    // A section past a bound is refused before anything changes, the
    // toolbars' own settings included.
    int count = ini->ReadInteger(sec, L"ToolBarCount", 0);
    std::vector<int> entries;
    if (count > 0) {
        entries = StoredEntries(ini.get(), sec, count);
        if (ini->ReadInteger(sec, L"RowCount", 0) > kMaxStoredRows) RefuseStoredCount(ini.get(), sec, kMaxStoredRows, L"rows");
    }
    // The toolbars' own loading, their docking here and their new bounds size
    // this panel, whose resize handlers may free it.
    TFreeGuard alive(this);
    std::vector<TAdvCustomToolBar*> names = LoadOwnToolBars();
    if (alive.Freed() || count <= 0) return;
    // Rows left empty go again below.
    int rowCount = std::max(ini->ReadInteger(sec, L"RowCount", FRows->Count()), 0);
    FStoredThicknessFits = StoredThicknessFits(ini.get(), entries, rowCount, names);
    TScopeExit fits([this, &alive] {
        if (!alive.Freed()) FStoredThicknessFits = true;
    });
    StartStoredRows(rowCount);
    std::vector<TAdvCustomToolBar*> outOfRange;
    for (int n : entries) {
        String name = ini->ReadString(sec, L"Name" + IntToStr(n), GetName());
        // The handlers of a toolbar that took its stored bounds may have
        // freed one still to come.
        KeepDocked(names);
        TAdvCustomToolBar* t = TakeNamed(names, name);
        if (!t) t = TakeFromOtherPanel(name);
        if (alive.Freed()) return;
        if (t) PlaceStoredToolBar(ini.get(), name, t, outOfRange);
        if (alive.Freed()) return;
    }
    KeepDocked(names);
    KeepDocked(outOfRange);
    SettleLoadedRows(outOfRange, names);
}

void TAdvDockPanel::KeepDocked(std::vector<TAdvCustomToolBar*>& List) const {
    EraseIf(List, [this](TAdvCustomToolBar* t) { return !Docks(t); });
}

bool TAdvDockPanel::Docks(const TAdvCustomToolBar* ToolBar) const {
    return std::find(FToolBars.begin(), FToolBars.end(), ToolBar) != FToolBars.end();
}

// Whether the panel as the store lays it out, together with the form's
// other panels along the same edges, stays within what the form can show.
// Every row counts as the panel will have it: the stored rows, each as thick
// as its thickest stored toolbar, rows of their own at the end for stored
// toolbars outside the stored rows and for the visible toolbars the store
// does not name. Each size alone may be sound while they add up past any
// screen: then the stored thicknesses read as the toolbars' own.
bool TAdvDockPanel::StoredThicknessFits(TCustomIniFile* Ini, const std::vector<int>& Entries, int RowCount,
                                        const std::vector<TAdvCustomToolBar*>& Own) {
    TCustomForm* form = GetParentForm(this);
    if (!form) return true;
    const bool horizontal = IsHorizontal(FDockAlign);
    const int64_t room = horizontal ? form->GetClientHeight() : form->GetClientWidth();
    const String& sec = FPersistence->GetSection();
    std::vector<int64_t> rows(static_cast<size_t>(RowCount), 0);
    std::vector<TAdvCustomToolBar*> seen;
    for (int n : Entries) {
        String name = Ini->ReadString(sec, L"Name" + IntToStr(n), GetName());
        TAdvCustomToolBar* t = nullptr;
        for (TAdvCustomToolBar* c : Own)
            if (c->GetName() == name) t = c;
        if (!t) t = FindInOtherPanel(name);
        if (!t || std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
        seen.push_back(t);
        if (Ini->ReadInteger(sec, name + L".Visible", t->GetVisible() ? 1 : 0) == 0) continue;
        int32_t thickness = horizontal ? ReadStoredSize(Ini, sec, name + L".Height", t->GetHeight())
                                       : ReadStoredSize(Ini, sec, name + L".Width", t->GetWidth());
        int row = Ini->ReadInteger(sec, name + L".Row", t->GetRow());
        if (row >= 0 && row < RowCount)
            rows[static_cast<size_t>(row)] = std::max<int64_t>(rows[static_cast<size_t>(row)], thickness);
        else
            rows.push_back(thickness);
    }
    for (TAdvCustomToolBar* t : Own)
        if (t->GetVisible() && std::find(seen.begin(), seen.end(), t) == seen.end()) rows.push_back(Thick(t, horizontal));
    // Thick as the rows and the panel's size make it: empty rows go, a row is
    // at least kMinRowHeight, each row and the panel add their offsets.
    int64_t total = 0;
    bool anyRow = false;
    for (int64_t r : rows)
        if (r > 0) {
            total += std::max<int64_t>(r, kMinRowHeight) + FRows->GetOffSetY();
            anyRow = true;
        }
    total = anyRow ? total + FRows->GetOffSetY() + (horizontal ? FOffSetY : FOffSetX) : FMinimumSize;
    std::vector<TAdvDockPanel*> panels;
    CollectDockPanels(static_cast<TWinControl*>(form), panels);
    for (TAdvDockPanel* p : panels)
        if (p != this && !IsInside(p, this) && p->GetVisible() && IsHorizontal(p->GetAlign()) == horizontal)
            total += horizontal ? p->GetHeight() : p->GetWidth();
    return total <= room;
}

// The panel's toolbars load their own settings first. A toolbar stored
// floating leaves its row as it loads: the toolbars are taken first and
// loaded from that list, never by walking the rows. Returns those still
// docked here.
std::vector<TAdvCustomToolBar*> TAdvDockPanel::LoadOwnToolBars() {
    std::vector<TAdvCustomToolBar*> docked;
    for (int i = 0; i < FRows->Count(); ++i)
        for (int k = 0; k < FRows->GetItem(i)->ToolBarCount(); ++k) docked.push_back(FRows->GetItem(i)->ToolBars(k));
    for (TAdvCustomToolBar* t : FHiddenToolBars)
        if (std::find(docked.begin(), docked.end(), t) == docked.end()) docked.push_back(t);
    TFreeGuard alive(this);
    for (TAdvCustomToolBar*& t : docked) {
        if (t->GetPersistSettingLoaded()) continue;
        // A toolbar stored floating fires OnUnDocked, whose handler may free
        // it; leaving its row sizes this panel, whose handlers may free it.
        TFreeGuard guard(t);
        t->LoadPosition();
        if (alive.Freed()) return {};
        if (guard.Freed()) t = nullptr;
    }
    std::vector<TAdvCustomToolBar*> names;
    for (TAdvCustomToolBar* t : docked)
        if (t && std::find(FToolBars.begin(), FToolBars.end(), t) != FToolBars.end()) names.push_back(t);
    return names;
}

// Every toolbar leaves its row; the stored rows are built anew.
void TAdvDockPanel::StartStoredRows(int RowCount) {
    for (int i = 0; i < FRows->Count(); ++i) FRows->GetItem(i)->FToolBarList.clear();
    FRows->Clear();
    for (int i = 0; i < RowCount; ++i) static_cast<TCollection*>(FRows)->Add();
}

// A stored toolbar docked in another panel of the form (not one inside this
// panel) moves over to this one. One this panel refuses (its height locked
// without a row for it) stays where it is, and out of this layout.
TAdvCustomToolBar* TAdvDockPanel::TakeFromOtherPanel(const String& Name) {
    TAdvCustomToolBar* t = FindInOtherPanel(Name);
    if (t) {
        // Docking here fires OnDocked, whose handler may free the toolbar.
        TFreeGuard guard(t);
        t->SetParent(this);
        if (guard.Freed() || t->GetParent() != this) return nullptr;
        for (int i = 0; i < FRows->Count(); ++i) EraseValue(FRows->GetItem(i)->FToolBarList, t);
    }
    return t;
}

TAdvCustomToolBar* TAdvDockPanel::FindInOtherPanel(const String& Name) {
    TCustomForm* form = GetParentForm(this);
    if (!form) return nullptr;
    TAdvCustomToolBar* t = nullptr;
    std::vector<TAdvDockPanel*> panels;
    CollectDockPanels(static_cast<TWinControl*>(form), panels);
    for (TAdvDockPanel* p : panels) {
        if (p == this || IsInside(p, this)) continue;
        for (TAdvCustomToolBar* c : p->FToolBars)
            if (SameText(c->GetName(), Name)) {
                t = c;
                break;
            }
        if (t) break;
    }
    return t;
}

// The stored row, bounds and visibility. A row index outside the stored rows
// puts the toolbar on a row of its own at the end instead of leaving it in no
// row at all. A hidden toolbar takes no row (stores written with one still
// load).
void TAdvDockPanel::PlaceStoredToolBar(TCustomIniFile* Ini, const String& Name, TAdvCustomToolBar* ToolBar,
                                       std::vector<TAdvCustomToolBar*>& OutOfRange) {
    const String& sec = FPersistence->GetSection();
    TAdvCustomToolBar* t = ToolBar;
    int row = Ini->ReadInteger(sec, Name + L".Row", t->GetRow());
    int32_t l = ReadStoredPosition(Ini, sec, Name + L".Left", t->GetLeft());
    int32_t tp = ReadStoredPosition(Ini, sec, Name + L".Top", t->GetTop());
    int32_t w = ReadStoredSize(Ini, sec, Name + L".Width", t->GetWidth());
    int32_t ht = ReadStoredSize(Ini, sec, Name + L".Height", t->GetHeight());
    if (!FStoredThicknessFits) {
        if (FDockAlign == daTop || FDockAlign == daBottom)
            ht = t->GetHeight();
        else
            w = t->GetWidth();
    }
    bool vis = Ini->ReadInteger(sec, Name + L".Visible", t->GetVisible() ? 1 : 0) != 0;
    if (!vis) {
        if (row >= 0 && row < FRows->Count()) t->SetRow(row);
    } else if (row >= 0 && row < FRows->Count()) {
        FRows->GetItem(row)->FToolBarList.push_back(t);
        t->SetRow(row);
    } else {
        OutOfRange.push_back(t);
    }
    // Each bound runs the toolbar's resize handlers, which may free it or
    // this panel.
    TFreeGuard alive(this), bar(t);
    auto gone = [&] { return alive.Freed() || bar.Freed(); };
    bool old = t->GetAllowBoundChange();
    t->SetAllowBoundChange(true);
    if (t->GetWidth() != w) t->SetWidth(w);
    if (!gone() && t->GetLeft() != l) t->SetLeft(l);
    if (!gone() && t->GetTop() != tp) t->SetTop(tp);
    if (!gone() && t->GetHeight() != ht) t->SetHeight(ht);
    if (alive.Freed()) return;
    if (bar.Freed()) {
        EraseValue(OutOfRange, t);
        return;
    }
    t->SetAllowBoundChange(old);
    if (t->GetVisible() != vis) t->SetVisible(vis);
}

// Empty rows go; toolbars with a row out of range and visible ones the store
// did not name get rows of their own at the end.
void TAdvDockPanel::SettleLoadedRows(const std::vector<TAdvCustomToolBar*>& OutOfRange,
                                     const std::vector<TAdvCustomToolBar*>& Unstored) {
    // Each row added sizes this panel, whose resize handlers may free it.
    TFreeGuard alive(this);
    if (!FRows->DeleteEmptyRows()) return;
    // The new row sizes the panel, whose handlers may free the toolbar: the
    // row it leaves empty goes.
    auto ownRow = [this](TAdvCustomToolBar* t) {
        TRowCollectionItem* row = FRows->Add();
        if (!row) return;
        if (Docks(t))
            row->AddToolBar(t);
        else
            static_cast<void>(FRows->DeleteRowIfStillEmpty(row));
    };
    // Each row's toolbars' handlers may free a toolbar still to come.
    for (TAdvCustomToolBar* t : OutOfRange) {
        if (Docks(t) && FRows->IsToolBarAlreadyAdded(t) < 0) ownRow(t);
        if (alive.Freed()) return;
    }
    for (TAdvCustomToolBar* t : Unstored) {
        if (Docks(t) && t->GetVisible() && FRows->IsToolBarAlreadyAdded(t) < 0) ownRow(t);
        if (alive.Freed()) return;
    }
    if (!FRows->UpdateRowRects()) return;
    for (TAdvCustomToolBar* t : std::vector<TAdvCustomToolBar*>(FToolBars)) {
        if (!Docks(t) || !t->GetVisible()) continue;
        TFreeGuard bar(t);
        t->ArrangeControls();
        if (alive.Freed()) return;
        if (!bar.Freed() && !t->UpdateHiddenControls()) {
            if (alive.Freed()) return;
            continue;  // the toolbar went: the others still settle
        }
        if (alive.Freed()) return;
    }
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(TAdvDockPanel) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Align", &C::GetAlign, &C::SetAlign).Default(daTop);
    P.Prop(L"MinimumSize", &C::GetMinimumSize, &C::SetMinimumSize).Default(3);
    P.Prop(L"LockHeight", &C::GetLockHeight, &C::SetLockHeight).Default(false);
    P.Prop(L"Persistence", &C::GetPersistence, &C::SetPersistence);
    P.Prop(L"PopupMenu", &C::GetPopupMenu, &C::SetPopupMenu);
    P.Prop(L"ToolBarStyler", &C::GetToolBarStyler, &C::SetToolBarStyler);
    P.Prop(L"UseRunTimeHeight", &C::GetUseRunTimeHeight, &C::SetUseRunTimeHeight).Default(false);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion);
    P.Prop(L"Hint");
    P.Prop(L"ShowHint");
    P.Prop(L"ParentShowHint").Default(true);
    P.Prop(L"Visible").Default(true);
}

// ---------------------------------------------------------------------------
// TFloatingWindow

TFloatingWindow::TFloatingWindow(TComponent* AOwner) : TFloatingWindow(AOwner, 0) {}

TFloatingWindow::TFloatingWindow(TComponent* AOwner, int Dummy) : TCustomForm(AOwner, Dummy), FOwner(AOwner) {
    FBorderWidth = 2;
    FBorderColor = 7171437;
}

void TFloatingWindow::Loaded() {
    TCustomForm::Loaded();
    FOldCursor = GetCursor();
}

void TFloatingWindow::CreateParams(TCreateParams& Params) {
    TCustomForm::CreateParams(Params);
    // A tool window: no taskbar button of its own.
    Params.ExStyle |= WS_EX_TOOLWINDOW;
}

void TFloatingWindow::SetBorderWidth(int32_t Value) {
    if (FBorderWidth == Value) return;
    FBorderWidth = Value;
    SetWindowSize();
}

void TFloatingWindow::SetWindowSize() {
    if (!FAdvCustomToolBar) return;
    int32_t h = FAdvCustomToolBar->GetHeight() + 2 * FBorderWidth + 2;
    int32_t w = FAdvCustomToolBar->GetWidth() + 2 * FBorderWidth + 2;
    SetBounds(GetLeft(), GetTop(), w, h);
    bool old = FAdvCustomToolBar->GetAllowBoundChange();
    FAdvCustomToolBar->SetAllowBoundChange(true);
    FAdvCustomToolBar->SetBounds(FBorderWidth + 1, FBorderWidth + 1, FAdvCustomToolBar->GetWidth(),
                                 FAdvCustomToolBar->GetHeight());
    FAdvCustomToolBar->SetAllowBoundChange(old);
    Invalidate();
}

void TFloatingWindow::Paint() {
    TCustomForm::Paint();
    if (FBorderColor == clNone) return;
    TCanvas* c = GetCanvas();
    int w = GetWidth(), h = GetHeight(), b = FBorderWidth;
    c->GetBrush()->SetStyle(bsClear);
    c->GetPen()->SetColor(FBorderColor);
    c->GetPen()->SetWidth(b);
    c->Rectangle(TRect(1, 1, w, h));
    c->GetPen()->SetWidth(1);
    c->SetPixels(b, b, FBorderColor);
    c->SetPixels(w - b - 1, b, FBorderColor);
    c->SetPixels(b, h - b - 1, FBorderColor);
    c->SetPixels(w - b - 1, h - b - 1, FBorderColor);
}

void TFloatingWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomForm::MouseDown(Button, Shift, X, Y);
    if (guard.Freed() || Button != mbLeft) return;
    int w = GetWidth(), h = GetHeight();
    if (X >= w - 5 && X <= w) {
        FResizingClip = rcRight;
        FMouseX = w;
        FMouseY = Y;
    } else if (Y >= h - 5 && Y <= h) {
        FResizingClip = rcBottom;
        FMouseX = X;
        FMouseY = h;
    } else if (X >= 0 && X <= 5) {
        FResizingClip = rcLeft;
        FMouseX = 0;
        FMouseY = Y;
    } else if (Y >= 0 && Y <= 5) {
        FResizingClip = rcTop;
        FMouseX = X;
        FMouseY = 0;
    } else {
        return;
    }
    FResizing = true;
    FResizingDir = 0;
}

void TFloatingWindow::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomForm::MouseMove(Shift, X, Y);
    if (guard.Freed()) return;
    int w = GetWidth(), h = GetHeight();
    TCursor cur = FOldCursor;
    if ((X >= 0 && X <= 5) || (X >= w - 5 && X <= w))
        cur = crSizeWE;
    else if ((Y >= 0 && Y <= 5) || (Y >= h - 5 && Y <= h))
        cur = crSizeNS;
    if (GetCursor() != cur) SetCursor(cur);
    if (FResizing && Shift.Contains(ssLeft)) ResizeByEdge(X, Y);
}

void TFloatingWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FResizing = false;
    FResizingDir = 0;
    FMouseX = 0;
    FMouseY = 0;
    TCustomForm::MouseUp(Button, Shift, X, Y);
}

void TFloatingWindow::ResizeByEdge(int X, int Y) {
    auto* rows = dynamic_cast<IFloatingToolBarRows*>(FAdvCustomToolBar);
    if (!rows) return;
    int32_t n = rows->FloatingRowCount();
    int32_t oldW = GetWidth(), oldH = GetHeight();
    int32_t b = FBorderWidth;
    int32_t w = 0, h = 0;
    auto possible = [&](int32_t k) { return rows->FloatingSizeForRows(k, w, h); };
    switch (FResizingClip) {
    case rcLeft: {
        int32_t d = X - FMouseX;
        if ((d < -5 && FResizingDir == 0) || (d <= -3 && FResizingDir == 1)) {
            rows->SetFloatingRowCount(n - 1);
            FResizingDir = 1;
        } else if ((d > 5 && FResizingDir == 0) || (d > 2 && FResizingDir == 2)) {
            rows->SetFloatingRowCount(n + 1);
            FResizingDir = 2;
        } else if (FResizingDir == 1 && possible(n + 1) && X >= GetWidth() - 2 * b - w) {
            rows->SetFloatingRowCount(n + 1);
        } else if (FResizingDir == 2 && possible(n - 1) && X <= GetWidth() - 2 * b - w) {
            rows->SetFloatingRowCount(n - 1);
        } else {
            return;
        }
        // The right edge stays where it is.
        SetBounds(GetLeft() + oldW - GetWidth(), GetTop(), GetWidth(), GetHeight());
        FMouseX = 0;
        break;
    }
    case rcTop: {
        int32_t d = Y - FMouseY;
        if ((d < -5 && FResizingDir == 0) || (d <= -3 && FResizingDir == 1)) {
            rows->SetFloatingRowCount(n + 1);
            FResizingDir = 1;
        } else if ((d > 5 && FResizingDir == 0) || (d > 2 && FResizingDir == 2)) {
            rows->SetFloatingRowCount(n - 1);
            FResizingDir = 2;
        } else if (FResizingDir == 1 && possible(n - 1) && Y >= GetHeight() - 2 * b - h - 2) {
            rows->SetFloatingRowCount(n - 1);
        } else if (FResizingDir == 2 && possible(n + 1) && Y <= GetHeight() - 2 * b - h) {
            rows->SetFloatingRowCount(n + 1);
        } else {
            return;
        }
        SetBounds(GetLeft(), GetTop() + oldH - GetHeight(), GetWidth(), GetHeight());
        FMouseY = 0;
        break;
    }
    case rcRight: {
        int32_t d = X - FMouseX;
        if ((d > 5 && FResizingDir == 0) || (d > 2 && FResizingDir == 1)) {
            rows->SetFloatingRowCount(n - 1);
            FResizingDir = 1;
        } else if ((d < -5 && FResizingDir == 0) || (d <= -3 && FResizingDir == 2)) {
            rows->SetFloatingRowCount(n + 1);
            FResizingDir = 2;
        } else if (FResizingDir == 1 && possible(n + 1) && X <= 2 * b + w) {
            rows->SetFloatingRowCount(n + 1);
        } else if (FResizingDir == 2 && possible(n - 1) && X >= 2 * b + w) {
            rows->SetFloatingRowCount(n - 1);
        } else {
            return;
        }
        FMouseX = GetWidth();
        break;
    }
    case rcBottom: {
        int32_t d = Y - FMouseY;
        if ((d > 5 && FResizingDir == 0) || (d > 2 && FResizingDir == 1)) {
            rows->SetFloatingRowCount(n + 1);
            FResizingDir = 1;
        } else if ((d < -5 && FResizingDir == 0) || (d <= -3 && FResizingDir == 2)) {
            rows->SetFloatingRowCount(n - 1);
            FResizingDir = 2;
        } else if (FResizingDir == 1 && possible(n - 1) && Y <= 2 * b + h + 2) {
            rows->SetFloatingRowCount(n - 1);
        } else if (FResizingDir == 2 && possible(n + 1) && Y >= 2 * b + h) {
            rows->SetFloatingRowCount(n + 1);
        } else {
            return;
        }
        FMouseY = GetHeight();
        break;
    }
    }
    if (rows->FloatingRowCount() != n) Invalidate();
}

void TFloatingWindow::WndProc(TMessage& Message) {
    if (Message.Msg == WM_CLOSE) {
        TFreeGuard guard(this);
        TCustomForm::WndProc(Message);
        if (!guard.Freed() && FAdvCustomToolBar) FAdvCustomToolBar->SetVisible(false);
        return;
    }
    TCustomForm::WndProc(Message);
}

T_PUBLISHED(TFloatingWindow) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"AdvCustomToolBar", &C::GetAdvCustomToolBar, &C::SetAdvCustomToolBar);
    P.Prop(L"BorderWidth", &C::GetBorderWidth, &C::SetBorderWidth).Default(2);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Default(clGray);
}
