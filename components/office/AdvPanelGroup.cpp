// The panel group: arranges the panels placed in it in columns from the top
// or side by side from the left, with a scroll bar when they do not fit.
#include "AdvPanel.h"

#include "Forms.h"

#include <algorithm>
#include <exception>

using namespace AdvPanel;

TAdvPanelGroup::TAdvPanelGroup(TComponent* AOwner) : TAdvPanel(AOwner), FDefaultPanel(new TAdvPanelSettings()) {
    ControlStyle.Include(csAcceptsControls);
    ControlStyle.Exclude(csSetCaption);
    FScrollBar = Create<TScrollBar>(nullptr);
    FScrollBar->SetParent(this);
    FScrollBar->SetAlign(alRight);
    FScrollBar->SetPosition(0);
    FScrollBar->SetKind(sbVertical);
    FScrollBar->SetVisible(false);
    FScrollBar->SetLargeChange(20);
    FScrollBar->SetSmallChange(2);
    FScrollBar->SetTabStop(false);
    FScrollBar->OnScroll = TScrollEvent(this, &TAdvPanelGroup::Scroll);
    SetDoubleBuffered(!HasGetLocaleInfoEx());
}

TAdvPanelGroup::~TAdvPanelGroup() {
    // Each panel leaves the list as it goes (Notification), so none is freed twice.
    while (!FPanels.empty()) delete FPanels.back();
    delete FScrollBar;
    FScrollBar = nullptr;
    FreeAndNil(FDefaultPanel);
}

void TAdvPanelGroup::Notification(TComponent* AComponent, TOperation Operation) {
    TAdvPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    auto it = std::find(FPanels.begin(), FPanels.end(), static_cast<TObject*>(AComponent));
    if (it != FPanels.end()) FPanels.erase(it);
}

std::vector<TCustomAdvPanel*> TAdvPanelGroup::ChildPanels() const {
    std::vector<TCustomAdvPanel*> list;
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* p = dynamic_cast<TCustomAdvPanel*>(GetControl(i))) list.push_back(p);
    return list;
}

namespace {

// Whether Control is still a child of Parent: a handler run while a list
// of children is walked may have freed one still to come.
bool HasChild(const TWinControl* Parent, const TControl* Control) {
    for (int i = 0; i < Parent->GetControlCount(); ++i)
        if (Parent->GetControl(i) == Control) return true;
    return false;
}

}  // namespace

TCustomAdvPanel* TAdvPanelGroup::NewPanel(int32_t Index) {
    auto* panel = Create<TCustomAdvPanel>(this);
    // Each setting sizes or realigns the panel, which runs the group's
    // children's handlers (a panel's OnCanResize, OnResize): one may free
    // the new panel, or the group and the panel with it.
    TFreeGuard alive(panel);
    panel->SetParent(this);
    if (alive.Freed() || !panel->AssignSettings(FDefaultPanel)) return nullptr;
    TPanelCaption* dc = FDefaultPanel->GetCaption();
    TPanelCaption* caption = panel->GetPanelCaption();
    caption->SetVisible(dc->GetVisible());
    if (alive.Freed()) return nullptr;
    caption->SetMinMaxButton(dc->GetMinMaxButton());
    if (alive.Freed()) return nullptr;
    caption->SetCloseButton(dc->GetCloseButton());
    if (alive.Freed()) return nullptr;
    panel->SetIndex(Index);
    return panel;
}

TCustomAdvPanel* TAdvPanelGroup::AddPanel() {
    TCustomAdvPanel* panel = NewPanel(PanelCount());
    if (!panel) return nullptr;
    FPanels.push_back(panel);
    // The panels' resize handlers may free the new panel (it leaves the
    // list as it goes), or the group and the panel with it.
    TFreeGuard alive(this), panelAlive(panel);
    if (!UpdateScrollBar()) return nullptr;
    Arrange();
    if (alive.Freed() || !UpdateScrollBar()) return nullptr;
    return panelAlive.Freed() ? nullptr : panel;
}

TCustomAdvPanel* TAdvPanelGroup::AppendPanel() {
    TFreeGuard alive(this);
    TCustomAdvPanel* panel = AddPanel();
    if (alive.Freed() || !panel) return nullptr;
    TFreeGuard panelAlive(panel);
    if (PanelCount() > 1) MovePanel(PanelCount() - 1, 0);
    return panelAlive.Freed() ? nullptr : panel;
}

TCustomAdvPanel* TAdvPanelGroup::InsertPanel(int32_t Index) {
    // A place outside the list is the list's index error, raised before a
    // panel is made so that none is left behind outside the list.
    if (Index < 0 || Index > PanelCount()) throw EListError(L"List index out of bounds (" + IntToStr(Index) + L")");
    TCustomAdvPanel* panel = NewPanel(Index);
    // Freed as it took its settings, the group may have gone with it.
    if (!panel) return nullptr;
    // Another panel freed meanwhile left the list shorter.
    FPanels.insert(FPanels.begin() + std::min(Index, PanelCount()), panel);
    for (int i = 0; i < PanelCount(); ++i) FPanels[i]->SetIndex(i);
    // The panels' resize handlers may free the new panel, or the group.
    TFreeGuard alive(this), panelAlive(panel);
    if (!UpdateScrollBar()) return nullptr;
    Arrange();
    if (alive.Freed() || !UpdateScrollBar()) return nullptr;
    return panelAlive.Freed() ? nullptr : panel;
}

void TAdvPanelGroup::RemovePanel(int32_t Index) {
    if (Index < 0 || Index >= PanelCount()) return;
    delete FPanels[Index];  // leaves the list through Notification
    for (int i = 0; i < PanelCount(); ++i) FPanels[i]->SetIndex(i);
    Arrange();
}

TCustomAdvPanel* TAdvPanelGroup::GetPanel(int32_t Index) const {
    if (Index < 0 || Index >= PanelCount()) throw EListError(L"List index out of bounds (" + IntToStr(Index) + L")");
    return FPanels[Index];
}

void TAdvPanelGroup::SetPanel(int32_t Index, TCustomAdvPanel* Value) { GetPanel(Index)->Assign(Value); }

void TAdvPanelGroup::MovePanel(int32_t FromIndex, int32_t ToIndex) {
    if (FromIndex != ToIndex) {
        // A place outside the list is the list's index error, the list as it was.
        for (int32_t index : {ToIndex, FromIndex})
            if (index < 0 || index >= PanelCount())
                throw EListError(L"List index out of bounds (" + IntToStr(index) + L")");
        TCustomAdvPanel* p = FPanels[FromIndex];
        FPanels.erase(FPanels.begin() + FromIndex);
        FPanels.insert(FPanels.begin() + ToIndex, p);
    }
    const int n = PanelCount();
    for (int i = 0; i < n; ++i) FPanels[i]->SetIndex(n - i);
    const int saved = FUpdateCount;
    FUpdateCount = 0;
    TFreeGuard alive(this);  // the panels' resize handlers may free the group
    ArrangePanels();
    if (!alive.Freed()) FUpdateCount = saved;
}

void TAdvPanelGroup::ArrangePanels() {
    FCode = true;
    TFreeGuard alive(this);
    Arrange();
    if (!alive.Freed()) FCode = false;
}

void TAdvPanelGroup::ChildPanelChanged(TCustomAdvPanel*) {
    if (UpdateScrollBar()) Arrange();
}

void TAdvPanelGroup::UpdateGroup() {
    TFreeGuard alive(this);  // the panels' and the group's resize handlers may free it
    Arrange();
    if (alive.Freed() || !UpdateScrollBar()) return;
    SetHeight(GetHeight() + 1);
    if (alive.Freed()) return;
    SetHeight(GetHeight() - 1);
}

void TAdvPanelGroup::Clear() {
    for (TCustomAdvPanel* p : ChildPanels()) delete p;
    FPanels.clear();
    UpdateScrollBar();
}

void TAdvPanelGroup::InitPanels() {
    FPanels = ChildPanels();
    // List memberships, linked until the panel or the group goes.
    for (TCustomAdvPanel* p : FPanels) p->FreeNotification(this);
}

void TAdvPanelGroup::BeginUpdate() {
    if (HandleAllocated()) SendMessage(GetHandle(), WM_SETREDRAW, 0, 0);
    ++FUpdateCount;
}

void TAdvPanelGroup::EndUpdate() {
    if (FUpdateCount <= 0) return;
    if (--FUpdateCount > 0) return;
    if (HandleAllocated()) SendMessage(GetHandle(), WM_SETREDRAW, 1, 0);
    if (!UpdateScrollBar()) return;
    TFreeGuard alive(this);  // the panels' resize handlers may free the group
    Arrange();
    if (alive.Freed() || !UpdateScrollBar()) return;
    if (HandleAllocated()) RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
}

void TAdvPanelGroup::CloseAllPanels() {
    BeginUpdate();
    if (!CollapsAll(true)) return;
    TFreeGuard alive(this);
    EndUpdate();
    if (!alive.Freed()) Invalidate();
}

void TAdvPanelGroup::OpenAllPanels() {
    BeginUpdate();
    if (!CollapsAll(false)) return;
    EndUpdate();
}

bool TAdvPanelGroup::CollapsAll(bool Value) {
    // A panel's OnMinimize, OnMaximize or OnEndCollapsExpand handler may free
    // the group, or a panel still to come: each panel is looked for among
    // the children again before it is touched.
    TFreeGuard guard(this);
    for (TCustomAdvPanel* p : ChildPanels()) {
        const std::vector<TCustomAdvPanel*> now = ChildPanels();
        if (std::find(now.begin(), now.end(), p) == now.end()) continue;
        p->SetCollaps(Value);
        if (guard.Freed()) return false;
    }
    return true;
}

namespace {

// Runs Action on each panel with the group's key, store and location and the
// panel's name as its section, then gives the panel its own settings back,
// also when Action raises. One panel's place that cannot be read or written
// stops none of the others; the first error is raised once all had their
// turn. Loading a place moves, sizes and collapses the panel: its handlers
// may free it, the group or a panel still to come, so the panels are a copy,
// each looked for again, and nothing is touched of what went.
void AtGroupPosition(TAdvPanelGroup* Group, const std::vector<TCustomAdvPanel*>& Panels,
                     void (TCustomAdvPanel::*Action)()) {
    TFreeGuard groupAlive(Group);
    std::exception_ptr first;
    for (TCustomAdvPanel* p : Panels) {
        if (!HasChild(Group, p)) continue;
        TPanelPosition* group = Group->GetPosition();
        TPanelPosition own;
        own.Assign(p->GetPosition());
        TFreeGuard panelAlive(p);
        {
            TScopeExit giveBack([&] {
                if (!panelAlive.Freed()) p->GetPosition()->Assign(&own);
            });
            p->GetPosition()->SetKey(group->GetKey());
            p->GetPosition()->SetSave(group->GetSave());
            p->GetPosition()->SetLocation(group->GetLocation());
            p->GetPosition()->SetSection(p->GetName());
            try {
                (p->*Action)();
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (groupAlive.Freed()) break;
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace

void TAdvPanelGroup::SavePanelPositions() { AtGroupPosition(this, ChildPanels(), &TCustomAdvPanel::SavePosition); }

void TAdvPanelGroup::LoadPanelPositions() { AtGroupPosition(this, ChildPanels(), &TCustomAdvPanel::LoadPosition); }

void TAdvPanelGroup::SetColumns(int32_t Value) {
    if (Value <= 0) return;
    FColumns = Value;
    if (!UpdateScrollBar()) return;
    TFreeGuard alive(this);  // the panels' resize handlers may free the group
    Arrange();
    if (!alive.Freed()) UpdateScrollBar();
}

void TAdvPanelGroup::SetGroupStyle(TGroupStyle Value) {
    if (FGroupStyle == Value) return;
    FGroupStyle = Value;
    if (UpdateScrollBar()) Arrange();
}

void TAdvPanelGroup::SetHorzPadding(int32_t Value) {
    if (FHorzPadding == Value) return;
    FHorzPadding = Value;
    Arrange();
}

void TAdvPanelGroup::SetVertPadding(int32_t Value) {
    if (FVertPadding == Value) return;
    FVertPadding = Value;
    Arrange();
}

// ---------------------------------------------------------------------------
// Arrangement

void TAdvPanelGroup::Arrange() {
    if (ComponentState().Contains(csLoading) || FIsArranging || FUpdateCount > 0) return;
    // Each panel placed runs its resize handlers (and its children's), which
    // may free the group, or a panel still to be placed.
    TFreeGuard alive(this);
    FIsArranging = true;
    if (FGroupStyle == gsVertical)
        ArrangeVertical();
    else
        ArrangeHorizontal();
    if (!alive.Freed()) FIsArranging = false;
}

void TAdvPanelGroup::ArrangeVertical() {
    if (FUpdateCount > 0) return;
    ++FUpdateCount;
    std::vector<TCustomAdvPanel*> list = ChildPanels();
    for (size_t i = 0; i + 1 < list.size(); ++i)
        for (size_t j = 0; j + 1 < list.size() - i; ++j) {
            bool swap = FCode ? list[j]->GetIndex() > list[j + 1]->GetIndex() : list[j]->GetTop() > list[j + 1]->GetTop();
            if (swap) std::swap(list[j], list[j + 1]);
        }
    const bool scroll = FScrollBar->GetVisible();
    int y = FVertPadding;
    if (scroll) y -= FScrollBar->GetPosition();
    if (GetPanelCaption()->GetVisible()) y += GetPanelCaption()->GetHeight();
    if (FScrollSmooth)
        for (TCustomAdvPanel* p : list)
            if (p->GetVisible()) p->BeginUpdate();
    const int sbw = scroll ? FScrollBar->GetWidth() : 0;
    TFreeGuard alive(this);
    for (size_t i = 0; i < list.size(); ++i) {
        TCustomAdvPanel* p = list[i];
        if (!HasChild(this, p)) continue;
        const int left = ((GetWidth() - sbw - FHorzPadding) / FColumns) * int(i % FColumns) + FHorzPadding;
        const int width = (GetWidth() - 2 * FHorzPadding - sbw) / FColumns;
        p->SetBounds(left, y, width, p->GetHeight());
        if (alive.Freed()) return;
        if (HasChild(this, p) && p->GetVisible() && (int(i) + 1) % FColumns == 0) y += p->GetHeight() + FVertPadding;
    }
    for (TCustomAdvPanel* p : list) {
        if (!HasChild(this, p)) continue;
        TFreeGuard panelAlive(p);
        if (FScrollSmooth && p->GetVisible()) p->EndUpdate();
        if (alive.Freed()) return;
        if (panelAlive.Freed()) continue;
        p->Invalidate();
        std::vector<TControl*> children;
        for (int k = 0; k < p->GetControlCount(); ++k) children.push_back(p->GetControl(k));
        for (TControl* c : children) {
            if (!HasChild(p, c)) continue;
            auto* wc = dynamic_cast<TWinControl*>(c);
            if (wc && wc->GetVisible() && wc->GetControlCount() == 0 && wc->HandleAllocated()) {
                SendMessage(wc->GetHandle(), WM_SETREDRAW, 0, 0);
                SendMessage(wc->GetHandle(), WM_SETREDRAW, 1, 0);
            }
            c->SetWidth(c->GetWidth() + 1);
            if (alive.Freed()) return;
            if (panelAlive.Freed()) break;
            if (!HasChild(p, c)) continue;
            c->SetWidth(c->GetWidth() - 1);
            if (alive.Freed()) return;
            if (panelAlive.Freed()) break;
        }
    }
    --FUpdateCount;
    Invalidate();
}

void TAdvPanelGroup::ArrangeHorizontal() {
    std::vector<TCustomAdvPanel*> list = ChildPanels();
    std::stable_sort(list.begin(), list.end(),
                     [](TCustomAdvPanel* a, TCustomAdvPanel* b) { return a->GetLeft() < b->GetLeft(); });
    const bool scroll = FScrollBar->GetVisible();
    int x = FHorzPadding;
    if (scroll) x -= FScrollBar->GetPosition();
    TFreeGuard alive(this);
    for (TCustomAdvPanel* p : list) {
        if (!HasChild(this, p)) continue;
        int h = GetHeight() - 2 * FVertPadding - (scroll ? FScrollBar->GetHeight() : 0);
        p->SetBounds(x, FVertPadding, p->GetWidth(), h);
        if (alive.Freed()) return;
        if (HasChild(this, p) && p->GetVisible()) x += p->GetWidth() + FHorzPadding;
    }
}

bool TAdvPanelGroup::UpdateScrollBar() {
    if (FUpdateCount > 0 || !FScrollBar) return true;
    // The scroll bar's kind, place, size, range and visibility each run its
    // handlers (OnCanResize, OnResize, OnChange), or realign the group and
    // so the panels': one may free the group (the scroll bar with it).
    TFreeGuard alive(this);
    int total;
    bool show;
    if (FGroupStyle == gsHorizontal) {
        if (FScrollBar->GetKind() == sbVertical) FScrollBar->SetKind(sbHorizontal);
        if (alive.Freed()) return false;
        if (FScrollBar->GetAlign() == alRight) FScrollBar->SetAlign(alBottom);
        if (alive.Freed()) return false;
        FScrollBar->SetHeight(16);
        if (alive.Freed()) return false;
        total = FHorzPadding;
        for (TCustomAdvPanel* p : ChildPanels())
            if (p->GetVisible()) total += p->GetWidth() + FHorzPadding;
        show = GetWidth() < total;
        if (show) {
            if (FScrollBar->GetPosition() > total) FScrollBar->SetPosition(total);
            if (alive.Freed()) return false;
            FScrollBar->SetPageSize(GetWidth());
            if (alive.Freed()) return false;
            FScrollBar->SetLargeChange(GetWidth() / 3);
            if (alive.Freed()) return false;
            FScrollBar->SetMax(total);
            if (alive.Freed()) return false;
        }
    } else {
        if (FScrollBar->GetKind() == sbHorizontal) FScrollBar->SetKind(sbVertical);
        if (alive.Freed()) return false;
        if (FScrollBar->GetAlign() == alBottom) FScrollBar->SetAlign(alRight);
        if (alive.Freed()) return false;
        FScrollBar->SetWidth(16);
        if (alive.Freed()) return false;
        total = FVertPadding;
        for (int k = 0; k < GetControlCount(); ++k) {
            auto* p = dynamic_cast<TCustomAdvPanel*>(GetControl(k));
            if (p && p->GetVisible() && (k + 1) % FColumns == 0) total += p->GetHeight() + FVertPadding;
        }
        show = GetHeight() < total && total > 0;
        if (show) {
            if (FScrollBar->GetPosition() > total) FScrollBar->SetPosition(total);
            if (alive.Freed()) return false;
            FScrollBar->SetPageSize(GetHeight());
            if (alive.Freed()) return false;
            FScrollBar->SetLargeChange(GetHeight() / 3);
            if (alive.Freed()) return false;
            FScrollBar->SetMax(total);
            if (alive.Freed()) return false;
        }
    }
    FScrollBar->SetVisible(show);
    if (alive.Freed()) return false;
    FScrollBar->Invalidate();
    return true;
}

void TAdvPanelGroup::Scroll(TObject*, TScrollCode ScrollCode, int&) {
    if (ScrollCode == scEndScroll) EndScroll();
}

void TAdvPanelGroup::EndScroll() {
    const int limit = FScrollBar->GetMax() - FScrollBar->GetPageSize();
    if (FScrollBar->GetPosition() > limit) FScrollBar->SetPosition(limit);
    Arrange();
}

int32_t TAdvPanelGroup::GetScrollPosition() const { return FScrollBar->GetPosition(); }

void TAdvPanelGroup::SetScrollPosition(int32_t Value) {
    FScrollBar->SetPosition(Value);
    EndScroll();
}

bool TAdvPanelGroup::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
    if (!FScrollBar->GetVisible()) return TAdvPanel::DoMouseWheelDown(Shift, MousePos);
    // Only the thumb moves: the panels follow at the next arrangement.
    FScrollBar->SetPosition(FScrollBar->GetPosition() + 2 * FScrollBar->GetSmallChange());
    return true;
}

bool TAdvPanelGroup::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
    if (!FScrollBar->GetVisible()) return TAdvPanel::DoMouseWheelUp(Shift, MousePos);
    // Only the thumb moves: the panels follow at the next arrangement.
    FScrollBar->SetPosition(FScrollBar->GetPosition() - 2 * FScrollBar->GetSmallChange());
    return true;
}

void TAdvPanelGroup::StateChange() {
    TFreeGuard alive(this);  // the panels' resize handlers may free the group
    Arrange();
    if (!alive.Freed()) UpdateScrollBar();
}

void TAdvPanelGroup::AlignControls(TControl* AControl, TRect& Rect) {
    TFreeGuard guard(this);  // the panels' sizing handlers may free the group
    TAdvPanel::AlignControls(AControl, Rect);
    if (guard.Freed()) return;
    UpdateScrollBar();
}

void TAdvPanelGroup::WndProc(TMessage& Message) {
    TFreeGuard guard(this);  // the group's handlers may free it
    TAdvPanel::WndProc(Message);
    if (!guard.Freed() && Message.Msg == WM_SIZE) UpdateScrollBar();
}

void TAdvPanelGroup::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    const bool changed = AWidth != FGroupOldWidth || AHeight != FGroupOldHeight;
    TFreeGuard guard(this);  // the resize handlers may free the control
    TAdvPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (guard.Freed()) return;
    if (changed) Arrange();
    if (guard.Freed()) return;
    FGroupOldWidth = AWidth;
    FGroupOldHeight = AHeight;
}

void TAdvPanelGroup::Loaded() {
    // Each step runs the group's handlers, which may free it.
    TFreeGuard guard(this);
    TAdvPanel::Loaded();
    if (guard.Freed()) return;
    SetWidth(GetWidth() + 1);
    if (guard.Freed()) return;
    SetWidth(GetWidth() - 1);
    if (guard.Freed() || !UpdateScrollBar()) return;
    Arrange();
    if (guard.Freed()) return;
    InitPanels();
}

T_PUBLISHED(TAdvPanelGroup) {
    P.Unit(L"AdvPanel");
    P.Prop(L"Columns", &C::GetColumns, &C::SetColumns);
    P.Prop(L"DefaultPanel", &C::GetDefaultPanel, &C::SetDefaultPanel);
    P.Prop(L"GroupStyle", &C::GetGroupStyle, &C::SetGroupStyle);
    P.Prop(L"HorzPadding", &C::GetHorzPadding, &C::SetHorzPadding);
    P.Prop(L"VertPadding", &C::GetVertPadding, &C::SetVertPadding);
    P.Prop(L"ScrollSmooth", &C::GetScrollSmooth, &C::SetScrollSmooth).Default(false);
}
