#include "AdvToolBarPager.h"

#include "AdvDockPanel.h"
#include "AdvMinimizedRibbon.h"
#include "AdvQuickAccessToolBar.h"
#include "AdvStyleIF.h"
#include "AdvToolBarStylers.h"
#include "Forms.h"
#include "Streaming.h"
#include "TypInfo.h"

#include <algorithm>
#include <climits>

#include "AdvGlowButton.h"

namespace {

// Where the first shown group starts: 3 pixels in, less the groups (and
// their 3-pixel gaps) scrolled out to the left of the page.
int FirstGroupLeft(const std::vector<TAdvToolBar*>& Groups, int LeftIndex) {
    int x = 3;
    int skipped = 0;
    for (TAdvToolBar* tb : Groups) {
        if (!tb->GetVisible() || tb->GetWidth() <= 0) continue;
        if (skipped++ >= LeftIndex) break;
        x -= tb->GetWidth() + 3;
    }
    return x;
}


constexpr int32_t kPagerVersion = (5 << 24) | (4 << 16) | (0 << 8) | 2;

UINT RegisterOnce(UINT& id, const wchar_t* name) {
    if (!id) id = RegisterWindowMessageW(name);
    return id;
}

// The messages are registered in the unit's order the first time any of
// them is asked for.
struct RibbonMessages {
    UINT CompactWinHide = 0, SetAeroVista = 0, SetIgnoreAlt = 0, UpdateContextMenu = 0, SetMetro = 0;
    RibbonMessages() {
        RegisterOnce(CompactWinHide, L"TBCompactWinHide");
        RegisterOnce(SetAeroVista, L"TBSetAeroVista");
        RegisterOnce(SetIgnoreAlt, L"TBPSetIgnoreALT");
        RegisterOnce(UpdateContextMenu, L"TBFUpdateContextMenu");
        RegisterOnce(SetMetro, L"TBSetMetro");
    }
};

const RibbonMessages& Messages() {
    static const RibbonMessages m;
    return m;
}

}  // namespace

UINT WM_TBCOMPACTWINHIDE() { return Messages().CompactWinHide; }
UINT WM_TBSETAEROVISTA() { return Messages().SetAeroVista; }
UINT WM_TBPSETIGNOREALT() { return Messages().SetIgnoreAlt; }
UINT WM_TBFUPDATECONTEXTMENU() { return Messages().UpdateContextMenu; }
UINT WM_TBSETMETRO() { return Messages().SetMetro; }

TColorTones& CurrentColorTones() {
    static TColorTones tones = [] {
        TColorTones t;
        MakeEmptyTones(t);
        return t;
    }();
    return tones;
}

// ---------------------------------------------------------------------------
// Settings objects

void TAdvPageCaption::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Changed();
}

void TAdvPageCaption::SetWideCaption(const String& Value) {
    if (FWideCaption == Value) return;
    FWideCaption = Value;
    Changed();
}

void TAdvPageCaption::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TAdvPageCaption*>(Source)) {
        FCaption = s->FCaption;
        FHeight = s->FHeight;
        SetVisible(s->FVisible);
        SetIndent(s->FIndent);
        SetMinWidth(s->FMinWidth);
        return;
    }
    TPersistent::Assign(Source);
}

void TATBTabSettings::SetGlass(bool Value) {
    if (Value == TabsOnGlassFlag()) return;
    SetTabsOnGlassFlag(Value);
    if (OnGlassChange) OnGlassChange(this);
}

void TATBTabSettings::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TATBTabSettings*>(Source)) {
        // Each through its setter (a change notifies); the spacing stays.
        SetLeftMargin(s->FLeftMargin);
        SetRightMargin(s->FRightMargin);
        SetHeight(s->FHeight);
        SetStartMargin(s->FStartMargin);
        SetEndMargin(s->FEndMargin);
        return;
    }
    TPersistent::Assign(Source);
}

void TPagerHints::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TPagerHints*>(Source);
    if (!s) return;
    SetMDICloseBtnHint(s->FMDICloseBtnHint);
    SetMDIMinimizeBtnHint(s->FMDIMinimizeBtnHint);
    SetMDIMaximizeBtnHint(s->FMDIMaximizeBtnHint);
    SetHelpBtnHint(s->FHelpBtnHint);
}

// ---------------------------------------------------------------------------
// TAdvPage

TAdvPage::TAdvPage(TComponent* AOwner) : TCustomControl(AOwner), FOfficeHint(Create<TAdvHintInfo>()) {
    ControlStyle.Include(csAcceptsControls);
    ControlStyle.Exclude(csOpaque);
    SetBounds(0, 0, 100, 51);
    FOldWidth = FWidth;
    FToolBarScroller = new TATBTabScroller();
}

void TAdvPage::StopGlow() {
    // Stopped, not freed: the tick that ends a fade runs inside the timer.
    // The pager starts it again for the next fade.
    if (FTimer) FTimer->SetEnabled(false);
}

bool TAdvPage::GlowRunning() const { return FTimer && FTimer->GetEnabled(); }

void TAdvPage::GlowTimerTick(TObject*) {
    if (!FAdvToolBarPager) {
        StopGlow();
        return;
    }
    switch (FGlowState) {
        case gsNone:
            return;
        case gsPush:
            FStepPush += FTimeInc;
            if ((FStepPush > 100 && FTimeInc > 0) || (FStepPush < 0 && FTimeInc < 0)) {
                StopGlow();
                FGlowState = gsNone;
                FStepPush = 0;
            } else {
                FAdvToolBarPager->InvalidateTab(-1);
            }
            return;
        case gsHover:
            FStepHover += FTimeInc;
            if (FStepHover >= 0 && FStepHover <= 100) {
                FAdvToolBarPager->InvalidateTab(-1);
            } else if (FStepHover > 100 && FTimeInc > 0) {
                FStepHover = 120;
                if (FAdvToolBarPager->GetHotPageIndex() != GetPageIndex()) {
                    FTimeInc = -20;
                    FGlowState = gsHover;
                    FAdvToolBarPager->FHotPageIndex = -1;
                    return;
                }
                FStepPush = 0;
            } else if (FStepHover < 0 && FTimeInc < 0) {
                StopGlow();
                FGlowState = gsNone;
                FAdvToolBarPager->InvalidateTab(-1);
                FStepPush = 0;
                FStepHover = -20;
            }
            return;
    }
}

TAdvPage::~TAdvPage() {
    delete FTimer;
    FTimer = nullptr;
    if (FAdvToolBarPager) FAdvToolBarPager->RemoveAdvPage(this);
    FreeAndNil(FOfficeHint);
    FreeAndNil(FToolBarScroller);
}

void TAdvPage::Loaded() {
    TCustomControl::Loaded();
    // Groups read before the page knew its pager take their places now, all
    // at once in their order from the left: placing them one by one would
    // lay each group out again for every one added.
    {
        const bool placing = FUpdatingATBPosition;
        FUpdatingATBPosition = true;
        TScopeExit done([this, placing] { FUpdatingATBPosition = placing; });
        for (int i = 0; i < GetControlCount(); ++i)
            if (auto* tb = dynamic_cast<TAdvToolBar*>(GetControl(i))) AddAdvToolBar(tb);
    }
    std::stable_sort(FAdvToolBars.begin(), FAdvToolBars.end(),
                     [](TAdvToolBar* a, TAdvToolBar* b) { return a->GetLeft() < b->GetLeft(); });
    // A pager still being read places and fits every page once when it is
    // loaded (AlignAllPages); doing it here too would only repeat that pass.
    if (FAdvToolBarPager && FAdvToolBarPager->ComponentState().Contains(csLoading)) return;
    ArrangeToolBars();
    UpdateAllToolBars();
}

void TAdvPage::ReadState(TReader* Reader) {
    TCustomControl::ReadState(Reader);
    if (auto* pager = dynamic_cast<TAdvToolBarPager*>(Reader->Parent())) SetAdvToolBarPager(pager);
}

TCustomAdvToolBarStyler* TAdvPage::CurrentToolBarStyler() {
    return FAdvToolBarPager ? FAdvToolBarPager->CurrentToolBarStyler() : nullptr;
}

int TAdvPage::ToolBarIndexOf(TAdvCustomToolBar* ToolBar) { return IndexOfAdvToolBar(dynamic_cast<TAdvToolBar*>(ToolBar)); }

void TAdvPage::MoveToolBarTo(TAdvCustomToolBar* ToolBar, int NewIndex) {
    MoveAdvToolBar(ToolBarIndexOf(ToolBar), NewIndex);
}

void TAdvPage::SetParent(TWinControl* AParent) {
    if (dynamic_cast<TAdvCustomToolBar*>(AParent) || dynamic_cast<TAdvDockPanel*>(AParent))
        throw Exception(L"Invalid Parent");
    auto* asPage = dynamic_cast<TAdvPage*>(AParent);
    auto* asPager = dynamic_cast<TAdvToolBarPager*>(AParent);
    if ((asPage || asPager) && !FUpdatingParent && FAdvToolBarPager) {
        // Dropped on a page or a pager: the page stays a page of a pager, and
        // on a page it takes that page's place.
        TAdvToolBarPager* target = asPager ? asPager : asPage->FAdvToolBarPager;
        // A page outside any pager has no place to give.
        if (!target) throw Exception(L"Invalid Parent");
        if (target != FAdvToolBarPager) {
            // The old pager's page-change handlers may free the page or
            // either pager.
            TFreeGuard guard(this);
            TFreeGuard targetGuard(target);
            FUpdatingParent = true;
            FAdvToolBarPager->RemoveAdvPage(this);
            if (guard.Freed()) return;
            FUpdatingParent = false;
            if (targetGuard.Freed()) throw Exception(L"Invalid Parent");
            target->AddAdvPage(this);
            if (guard.Freed()) return;
            if (FAdvToolBarPager != target) throw Exception(L"Invalid Parent");
        }
        if (asPage) {
            int from = GetPageIndex(), to = asPage->GetPageIndex();
            int n = FAdvToolBarPager->GetAdvPageCount();
            if (from < 0 || from >= n || to < 0 || to >= n)
                throw Exception(L"Invalid Parent " + std::to_wstring(from) + L":" + std::to_wstring(to));
            FAdvToolBarPager->MoveAdvPage(from, to);
        }
        FAdvToolBarPager->Invalidate();
        Invalidate();
        if (GetParent() != FAdvToolBarPager) TCustomControl::SetParent(FAdvToolBarPager);
        return;
    }
    if (asPager) {
        TCustomControl::SetParent(AParent);
        // AddAdvPage takes the page out of another pager's list first.
        if (FAdvToolBarPager != asPager) asPager->AddAdvPage(this);
        return;
    }
    if (FAdvToolBarPager && !FUpdatingParent) {
        TFreeGuard guard(this);
        FAdvToolBarPager->RemoveAdvPage(this);
        if (guard.Freed()) return;
    }
    TCustomControl::SetParent(AParent);
}

void TAdvPage::SetAdvToolBarPager(TAdvToolBarPager* Value) {
    if (Value == FAdvToolBarPager) return;
    if (Value)
        SetParent(Value);
    else
        SetParent(nullptr);
}

void TAdvPage::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    // A page always fills its pager's page rectangle.
    if (FAdvToolBarPager && !ComponentState().Contains(csLoading)) {
        TRect r = FAdvToolBarPager->GetPageRect();
        ALeft = r.Left;
        ATop = r.Top;
        AWidth = r.Width();
        AHeight = r.Height();
    }
    if (AWidth != FWidth) FOldWidth = FWidth;
    TFreeGuard guard(this);  // the resize handlers may free the control
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (guard.Freed()) return;
    ArrangeToolBars();
    // The window's size message fits the groups to the new width; a page
    // without a window gets no such message and fits them here.
    if (!HandleAllocated()) FitToWidthChange();
}

void TAdvPage::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // A resize repaints the page itself and its groups (their corners take
    // the page's colours beside them), not every button of every group as
    // the class's full redraw would: a group repaints its buttons when its
    // own size changes.
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

void TAdvPage::InvalidateFace() {
    if (!HandleAllocated()) return;
    Invalidate();
    for (TAdvToolBar* tb : FAdvToolBars)
        if (tb->GetParent() == this) tb->Invalidate();
}

void TAdvPage::FitToWidthChange() {
    // A narrower page shrinks its groups, a wider one grows them back.
    if (FWidth < FOldWidth)
        ShrinkToolBars();
    else if (FWidth > FOldWidth)
        GrowToolBars();
}

void TAdvPage::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    // The window text too, so that accessibility tools find the page.
    SetText(Value);
    if (FAdvToolBarPager) {
        FAdvToolBarPager->RelayoutTabs();
        FAdvToolBarPager->ResetTabScroll();
        // A tab group's header on glass lies over the form's caption too.
        if (FAdvToolBarPager->GetTabGroupIndex(GetPageIndex()) >= 0) FAdvToolBarPager->PaintOntoForm();
    }
    Invalidate();
}

void TAdvPage::SetWideCaption(const String& Value) {
    if (FWideCaption == Value) return;
    FWideCaption = Value;
    if (FAdvToolBarPager) {
        FAdvToolBarPager->RelayoutTabs();
        FAdvToolBarPager->ResetTabScroll();
    }
    Invalidate();
}

void TAdvPage::SetTabVisible(bool Value) {
    if (FTabVisible == Value) return;
    FTabVisible = Value;
    // A hidden tab's groups close their drop-downs.
    if (!Value)
        for (TAdvToolBar* tb : FAdvToolBars) HideCompactWindow(tb);
    if (FAdvToolBarPager) {
        FAdvToolBarPager->ResetTabMetrics();
        FAdvToolBarPager->TabLayout();
        FAdvToolBarPager->ResetTabScroll();
        FAdvToolBarPager->Invalidate();
        // On glass the caption bar, with the tab groups' headers over the
        // tabs, is the caption layer's: the pager's repaint leaves it.
        if (FAdvToolBarPager->GetIsAeroVista())
            if (TControl* layer = FAdvToolBarPager->GetCaptionLayer()) layer->Invalidate();
        if (TAdvPage* active = FAdvToolBarPager->GetActivePage()) active->Invalidate();
    }
    Invalidate();
}

void TAdvPage::SetTabEnabled(bool Value) {
    if (FTabEnabled == Value) return;
    FTabEnabled = Value;
    Invalidate();
    if (FAdvToolBarPager) FAdvToolBarPager->Invalidate();
}

void TAdvPage::SetImageIndex(int32_t Value) {
    FImageIndex = Value;
    if (FAdvToolBarPager) FAdvToolBarPager->RelayoutTabs();
}

void TAdvPage::SetAutoPosition(bool Value) {
    if (FAutoPosition == Value) return;
    FAutoPosition = Value;
    ArrangeToolBars();
}

int32_t TAdvPage::GetPageIndex() const { return FAdvToolBarPager ? FAdvToolBarPager->IndexOfPage(const_cast<TAdvPage*>(this)) : -1; }

void TAdvPage::SetPageIndex(int32_t Value) {
    if (!FAdvToolBarPager || Value < 0 || Value >= FAdvToolBarPager->GetAdvPageCount()) return;
    // A page already in its place moves nothing: laying the tabs out again
    // would only ask for the pager's window before the form shows.
    if (Value == GetPageIndex()) return;
    FAdvToolBarPager->MoveAdvPage(GetPageIndex(), Value);
    FAdvToolBarPager->RelayoutTabs();
    Invalidate();
}

TAdvToolBar* TAdvPage::GetAdvToolBars(int Index) const {
    if (Index < 0 || Index >= GetAdvToolBarCount()) return nullptr;
    return FAdvToolBars[static_cast<size_t>(Index)];
}

void TAdvPage::HideCompactWindows() {
    if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading) || !GetVisible()) return;
    for (TAdvToolBar* tb : FAdvToolBars) HideCompactWindow(tb);
}

TAdvGlowButton* TAdvPage::FindCompactButton(HWND Handle) {
    if (ComponentState().Contains(csDesigning)) return nullptr;
    for (TAdvToolBar* tb : FAdvToolBars) {
        TAdvGlowButton* btn = GetCompact(tb) ? CompactButtonOf(tb) : nullptr;
        if (btn && btn->HandleAllocated() && btn->GetHandle() == Handle) return btn;
    }
    return nullptr;
}

TAdvToolBar* TAdvPage::GetFirstToolBar(bool VisibleOnly) {
    for (TAdvToolBar* tb : FAdvToolBars)
        if (!VisibleOnly || tb->GetVisible()) return tb;
    return nullptr;
}

void TAdvPage::ApplyColorTones() {
    for (TAdvToolBar* tb : FAdvToolBars) tb->ApplyColorTones();
}

void TAdvPage::ResetColorTones() {
    for (TAdvToolBar* tb : FAdvToolBars) tb->ResetColorTones();
}

void TAdvPage::InvalidateToolBars() {
    if (!GetVisible()) return;
    for (TAdvToolBar* tb : FAdvToolBars) tb->Invalidate();
}

TAdvToolBar* TAdvPage::CreateAdvToolBar() {
    auto* tb = Create<TAdvToolBar>(this);
    tb->SetShowRightHandle(false);
    tb->SetShowCaption(true);
    tb->SetCaptionPosition(AdvToolBar::cpBottom);
    tb->SetCaptionAlignment(taCenter);
    tb->SetCaption(L"Untitled");
    AddAdvToolBar(tb);
    // A toolbar without a parent counts as docked and may not stop sizing
    // itself: the group stops once the page holds it, and takes the size it
    // is made with then (the page gives it its place and height).
    tb->SetAutoSize(false);
    tb->SetBounds(tb->GetLeft(), tb->GetTop(), 120, 26);
    tb->SetParentStyler(true);
    // Made in code, the group is complete: it lays its controls out itself.
    if (!ComponentState().Contains(csDesigning) && !ComponentState().Contains(csLoading)) tb->SetPropertiesLoaded();
    return tb;
}

int TAdvPage::AddAdvToolBar(TAdvToolBar* ToolBar) {
    if (!ToolBar || FCloning || IndexOfAdvToolBar(ToolBar) >= 0) return -1;
    bool loading = ComponentState().Contains(csLoading) || ToolBar->ComponentState().Contains(csLoading);
    if (!loading && !ComponentState().Contains(csDesigning)) {
        ToolBar->SetShowRightHandle(false);
        ToolBar->SetShowCaption(true);
        ToolBar->SetCaptionPosition(AdvToolBar::cpBottom);
        ToolBar->SetCaptionAlignment(taCenter);
    }
    FAdvToolBars.push_back(ToolBar);
    if (ToolBar->GetParent() != this) ToolBar->SetParent(this);
    // A list membership, linked until the group or the pager goes.
    ToolBar->FreeNotification(this);
    // A group without a styler of its own takes the ribbon's.
    if (!loading && !ComponentState().Contains(csDesigning) && !ToolBar->GetToolBarStyler())
        ToolBar->SetParentStyler(true);
    ArrangeToolBars();
    // A group added outside reading is complete: it lays its controls out
    // itself from now on.
    if (!ComponentState().Contains(csDesigning) && !loading && !ComponentState().Contains(csReading) &&
        !ToolBar->ComponentState().Contains(csReading))
        ToolBar->SetPropertiesLoaded();
    return static_cast<int>(FAdvToolBars.size()) - 1;
}

void TAdvPage::InsertAdvToolBar(int Index, TAdvToolBar* ToolBar) {
    if (!ToolBar || FCloning || IndexOfAdvToolBar(ToolBar) >= 0) return;
    Index = std::clamp(Index, 0, GetAdvToolBarCount());
    FAdvToolBars.insert(FAdvToolBars.begin() + Index, ToolBar);
    if (ToolBar->GetParent() != this) ToolBar->SetParent(this);
    ArrangeToolBars();
}

void TAdvPage::RemoveAdvToolBar(TAdvToolBar* ToolBar) {
    if (FCloning) return;
    auto it = std::find(FAdvToolBars.begin(), FAdvToolBars.end(), ToolBar);
    if (it == FAdvToolBars.end()) return;
    FAdvToolBars.erase(it);
    if (ToolBar->GetParent() == this && !ToolBar->ComponentState().Contains(csDestroying)) ToolBar->SetParent(nullptr);
}

void TAdvPage::MoveAdvToolBar(int CurIndex, int NewIndex) {
    int n = GetAdvToolBarCount();
    if (FCloning || CurIndex < 0 || CurIndex >= n || NewIndex < 0 || NewIndex >= n) return;
    TAdvToolBar* tb = FAdvToolBars[static_cast<size_t>(CurIndex)];
    FAdvToolBars.erase(FAdvToolBars.begin() + CurIndex);
    FAdvToolBars.insert(FAdvToolBars.begin() + NewIndex, tb);
    ArrangeToolBars();
}

int TAdvPage::IndexOfAdvToolBar(TAdvToolBar* ToolBar) const {
    auto it = std::find(FAdvToolBars.begin(), FAdvToolBars.end(), ToolBar);
    return it == FAdvToolBars.end() ? -1 : static_cast<int>(it - FAdvToolBars.begin());
}

void TAdvPage::GetToolBarsByLeft(TList* List) {
    if (!List) return;
    // Each visible group (every group in the designer) once, in front of the
    // first listed one further right (groups at one Left keep their child
    // order).
    const bool designing = ComponentState().Contains(csDesigning);
    for (int i = 0; i < GetControlCount(); ++i) {
        auto* tb = dynamic_cast<TAdvToolBar*>(GetControl(i));
        if (!tb || (!designing && !tb->GetVisible()) || List->IndexOf(tb) >= 0) continue;
        int at = List->Count();
        for (int k = 0; k < List->Count(); ++k)
            if (static_cast<TAdvToolBar*>(List->Get(k))->GetLeft() > tb->GetLeft()) {
                at = k;
                break;
            }
        List->Insert(at, tb);
    }
}

int32_t TAdvPage::PageGroupHeight() {
    if (!FAutoPosition || ComponentState().Contains(csLoading)) return -1;
    return std::max(0, FHeight - 6);
}

void TAdvPage::ArrangeToolBars() {
    if (FUpdatingATBPosition || !FAutoPosition || ComponentState().Contains(csLoading)) return;
    const int h = PageGroupHeight();
    // A group's size handlers (OnCanResize, OnResize) may free the group,
    // another group, the page or the pager: the groups are walked from a
    // copy, each still on the page, and the walk ends with the page.
    TFreeGuard guard(this);
    const std::vector<TAdvToolBar*> groups = FAdvToolBars;
    auto onPage = [this](TAdvToolBar* Group) {
        return std::find(FAdvToolBars.begin(), FAdvToolBars.end(), Group) != FAdvToolBars.end();
    };
    FUpdatingATBPosition = true;
    TScopeExit done([this, &guard] {
        if (!guard.Freed()) FUpdatingATBPosition = false;
    });
    if (FPlacingHeld) {
        // Only the groups' moves wait for the end of the pass: their height
        // is given at once, since a group's buttons take their sizes from it
        // in the pass's next steps.
        FArrangePending = true;
        for (TAdvToolBar* tb : groups) {
            if (!onPage(tb) || !tb->GetVisible() || tb->GetWidth() <= 0) continue;
            if (tb->GetTop() != 3 || tb->GetHeight() != h) tb->SetBounds(tb->GetLeft(), 3, tb->GetWidth(), h);
            if (guard.Freed()) return;
        }
        return;
    }
    FArrangePending = false;
    // Groups scrolled out lie left of the page.
    int x = FirstGroupLeft(FAdvToolBars, FLeftATBIndex);
    // On the floating ribbon's clone a compact group's button (and the clone
    // group in its window) take the group's height: the group does not
    // arrange them there.
    const bool onClone = PageInFloatingRibbon();
    // In the designer every group is placed, hidden or empty ones too.
    const bool designing = ComponentState().Contains(csDesigning);
    for (TAdvToolBar* tb : groups) {
        if (!onPage(tb)) continue;
        if (!designing && (!tb->GetVisible() || tb->GetWidth() <= 0)) continue;
        TFreeGuard group(tb);
        if (tb->GetLeft() != x || tb->GetTop() != 3 || tb->GetHeight() != h) tb->SetBounds(x, 3, tb->GetWidth(), h);
        if (guard.Freed()) return;
        if (group.Freed()) continue;
        if (TAdvGlowButton* btn = onClone ? CompactButtonOf(tb) : nullptr) {
            btn->SetBounds(btn->GetLeft(), btn->GetTop(), btn->GetWidth(), tb->GetHeight());
            if (guard.Freed()) return;
            if (group.Freed()) continue;
            if (TCompactWindow* w = CompactWindowOf(tb); w && w->GetAdvToolBar()) w->GetAdvToolBar()->SetHeight(tb->GetHeight());
            if (guard.Freed()) return;
            if (group.Freed()) continue;
        }
        x += tb->GetWidth() + 3;
    }
}

// ---------------------------------------------------------------------------
// Fitting the groups to the page's width

bool TAdvPage::FittingAllowed() const {
    if (ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return false;
    return !FAdvToolBarPager || FAdvToolBarPager->GetAutoCompactToolBars();
}

std::vector<TAdvToolBar*> TAdvPage::ShownGroups(bool WidthTest) {
    TList list;
    GetToolBarsByLeft(&list);
    std::vector<TAdvToolBar*> groups;
    for (int i = 0; i < list.Count(); ++i) {
        auto* tb = static_cast<TAdvToolBar*>(list.Get(i));
        if (!WidthTest || tb->GetWidth() > 0) groups.push_back(tb);
    }
    return groups;
}

int TAdvPage::FreeWidth() {
    auto groups = ShownGroups(false);
    if (groups.empty()) return 0;
    TAdvToolBar* last = groups.back();
    return FWidth - PlacedRight(last) - 2;
}

int TAdvPage::PlacedRight(TAdvToolBar* Group) {
    // Groups keep their order from the left while a pass holds their
    // places, so the last one by Left is still the last one placed.
    if (!FPlacingHeld || !FAutoPosition || ComponentState().Contains(csLoading))
        return Group->GetLeft() + Group->GetWidth();
    // The places ArrangeToolBars gives: from 3, 3 apart, the groups
    // scrolled out to the left of the page; a group it passes over stays.
    int x = FirstGroupLeft(FAdvToolBars, FLeftATBIndex);
    for (TAdvToolBar* tb : FAdvToolBars) {
        if (!tb->GetVisible() || tb->GetWidth() <= 0) continue;
        if (tb == Group) return x + tb->GetWidth();
        x += tb->GetWidth() + 3;
    }
    return Group->GetLeft() + Group->GetWidth();
}

bool TAdvPage::HoldPlacing() {
    const bool outer = !FPlacingHeld;
    FPlacingHeld = true;
    return outer;
}

void TAdvPage::ReleasePlacing(bool Outer) {
    if (!Outer) return;
    FPlacingHeld = false;
    if (FArrangePending) ArrangeToolBars();
}

int TAdvPage::PageInset() const { return FAdvToolBarPager ? FAdvToolBarPager->PageInset() : 4; }

namespace {

// A group takes part in the size steps when it is expanded and has been read.
bool CanChangeSize(TAdvToolBar* ToolBar) {
    return !GetCompact(ToolBar) && !ToolBar->ComponentState().Contains(csLoading);
}

// The best shrink step among Groups scanned from last to first: label steps
// before glyph steps, the smallest gain within a kind (the rightmost on
// equal gains); with Need, a taken step whose gain is below the need gives
// way to another of its kind.
TAdvToolBar* BestShrink(const std::vector<TAdvToolBar*>& Groups, int Need, bool NeedRule) {
    TAdvToolBar* best = nullptr;
    int bestGain = 0;
    TButtonSizeState bestKind = bsLabel;
    for (auto it = Groups.rbegin(); it != Groups.rend(); ++it) {
        if (!CanChangeSize(*it)) continue;
        TButtonSizeState kind = bsLabel;
        int gain = GetShrinkGain(*it, kind);
        if (gain <= 0) continue;
        bool take = !best || (kind == bestKind && (gain < bestGain || (NeedRule && bestGain < Need))) ||
                    (kind == bsLabel && bestKind == bsGlyph);
        if (take) {
            best = *it;
            bestGain = gain;
            bestKind = kind;
        }
    }
    return best;
}

// The best grow step among Groups, scanned from the first or the last:
// glyph-to-label steps before label-to-large ones, the largest need within a
// kind (the first scanned on equal needs); a step needing Limit or more is
// passed over. Need is the chosen step's.
TAdvToolBar* BestGrow(const std::vector<TAdvToolBar*>& Groups, bool FromLast, int Limit, int& Need) {
    TAdvToolBar* best = nullptr;
    int bestNeed = 0;
    TButtonSizeState bestKind = bsLabel;
    auto consider = [&](TAdvToolBar* tb) {
        if (!CanChangeSize(tb)) return;
        TButtonSizeState kind = bsLabel;
        int need = GetGrowGain(tb, kind);
        if (need <= 0 || need >= Limit) return;
        if (!best || (need > bestNeed && kind == bestKind) || (kind == bsLabel && bestKind == bsLarge)) {
            best = tb;
            bestNeed = need;
            bestKind = kind;
        }
    };
    if (FromLast)
        std::for_each(Groups.rbegin(), Groups.rend(), consider);
    else
        std::for_each(Groups.begin(), Groups.end(), consider);
    Need = bestNeed;
    return best;
}

// The last shown group that can still change size: the one to fold next.
TAdvToolBar* LastChangeable(const std::vector<TAdvToolBar*>& Groups) {
    for (auto it = Groups.rbegin(); it != Groups.rend(); ++it)
        if (CanChangeSize(*it)) return *it;
    return nullptr;
}

// The first shown group folded by the page: the only one considered for
// unfolding.
TAdvToolBar* FirstAutoCompact(const std::vector<TAdvToolBar*>& Groups) {
    for (TAdvToolBar* tb : Groups)
        if (GetCompact(tb) && CanAutoCompact(tb)) return tb;
    return nullptr;
}

}  // namespace

void TAdvPage::ShrinkToolBars() {
    if (!FittingAllowed()) return;
    TButtonMeasureScope measures;
    // The pass's steps move and size the groups and their buttons without
    // repainting; what moved repaints once when it ends.
    TChildRedrawHold redraw(this);
    // Each step changes the widths; the groups move once, after the last.
    const bool outer = HoldPlacing();
    TScopeExit placing([this, outer] { ReleasePlacing(outer); });
    // Each round changes one group's buttons or folds one group, and stops
    // when nothing can change any more.
    for (;;) {
        auto groups = ShownGroups(true);
        if (groups.empty()) return;
        int free = FreeWidth();
        if (free > 0) return;
        int need = -free;
        bool applied = false;
        if (TAdvToolBar* best = BestShrink(groups, need, false)) {
            TButtonSizeState kind = bsLabel;
            int gain = ShrinkButtons(best, kind, true);
            ArrangeToolBars();
            need -= gain;
            applied = gain > 0;
        }
        if (need <= 0) return;
        if (applied) continue;
        TAdvToolBar* last = LastChangeable(groups);
        if (!last) return;
        SwitchCompact(last, true);
        if (!GetCompact(last)) return;
        SetCompactSmallest(last, true);
        ArrangeToolBars();
    }
}

void TAdvPage::GrowToolBars() {
    if (!FittingAllowed()) return;
    TButtonMeasureScope measures;
    TChildRedrawHold redraw(this);
    const bool outer = HoldPlacing();
    TScopeExit placing([this, outer] { ReleasePlacing(outer); });
    for (;;) {
        auto groups = ShownGroups(true);
        if (groups.empty()) return;
        int free = FreeWidth();
        if (free <= 0) return;
        if (TAdvToolBar* compact = FirstAutoCompact(groups)) {
            if (GetExpandedWidth(compact) - GetCompactWidth(compact) + PageInset() > free) return;
            SwitchCompact(compact, false);
            ArrangeToolBars();
            if (GetCompact(compact)) return;
            continue;
        }
        // The leftmost on equal needs; a chosen step that does not fit ends
        // the pass.
        int need = 0;
        TAdvToolBar* best = BestGrow(groups, false, INT_MAX, need);
        if (!best || need >= free) return;
        TButtonSizeState kind = bsLabel;
        if (GrowButtons(best, kind, true) <= 0) return;
        ArrangeToolBars();
    }
}

void TAdvPage::UpdateAllToolBars() {
    if (!FittingAllowed() || FFitting || FWidth <= 0) return;
    TChildRedrawHold redraw(this);
    FFitting = true;
    FArrangePending = false;
    TScopeExit done([this] {
        FFitting = false;
        if (FArrangePending) ArrangeToolBars();
        FArrangePending = false;
    });
    TButtonMeasureScope measures;
    ArrangeToolBars();
    // A group unfolded in this pass is not folded again in it, nor the other
    // way round: the width a group measures folded and unfolded may differ
    // from its estimate, and the pass must end.
    std::vector<TAdvToolBar*> unfolded, folded;
    auto in = [](const std::vector<TAdvToolBar*>& v, TAdvToolBar* t) { return std::find(v.begin(), v.end(), t) != v.end(); };
    // Once the pass has had to give width back it only shrinks: a grow step
    // whose real width exceeds its estimate must not start an endless
    // exchange of growing and shrinking.
    bool shrinking = false;
    for (;;) {
        auto groups = ShownGroups(false);
        if (groups.empty()) return;
        int free = FreeWidth();
        if (free > 0 && shrinking) return;
        if (free > 0) {
            if (TAdvToolBar* compact = FirstAutoCompact(groups)) {
                if (in(folded, compact)) return;
                if (free < GetExpandedWidth(compact) - GetCompactWidth(compact) + PageInset()) return;
                SwitchCompact(compact, false);
                ArrangeToolBars();
                if (GetCompact(compact)) return;
                unfolded.push_back(compact);
                continue;
            }
            // The best grow step that fits, the rightmost on equal needs.
            int need = 0;
            TAdvToolBar* best = BestGrow(groups, true, free, need);
            if (!best) return;
            TButtonSizeState kind = bsLabel;
            if (GrowButtons(best, kind, true) <= 0) return;
            ArrangeToolBars();
            continue;
        }
        shrinking = true;
        int need = -free;
        if (TAdvToolBar* best = BestShrink(groups, need, true)) {
            TButtonSizeState kind = bsLabel;
            if (ShrinkButtons(best, kind, true) > 0) {
                ArrangeToolBars();
                continue;
            }
        }
        // Groups that just fit (no width needed) stay unfolded.
        if (need <= 0) return;
        TAdvToolBar* last = LastChangeable(groups);
        if (!last || in(unfolded, last)) return;
        SwitchCompact(last, true);
        if (!GetCompact(last)) return;
        folded.push_back(last);
        ArrangeToolBars();
    }
}

void TAdvPage::AlignControls(TControl* AControl, TRect& Rect) {
    TCustomControl::AlignControls(AControl, Rect);
    // A fitting pass places the groups itself after each of its steps (and
    // groups moved while they are placed need no placing again).
    if (!FFitting)
        ArrangeToolBars();
    else if (!FUpdatingATBPosition)
        FArrangePending = true;
}

void TAdvPage::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation == opRemove) {
        auto it = std::find(FAdvToolBars.begin(), FAdvToolBars.end(), AComponent);
        if (it != FAdvToolBars.end()) FAdvToolBars.erase(it);
        // A page whose clone went places its groups itself again.
        if (ClearWatched(FSelfClone, AComponent) && !FIsClone) FAutoPosition = FOldAutoPosition;
    }
}

void TAdvPage::CMControlChange(TMessage& Message) {
    auto* tb = dynamic_cast<TAdvToolBar*>(reinterpret_cast<TControl*>(Message.WParam));
    if (!tb || FCloning) return;
    if (Message.LParam) {
        if (!ComponentState().Contains(csLoading)) AddAdvToolBar(tb);
    } else {
        auto it = std::find(FAdvToolBars.begin(), FAdvToolBars.end(), tb);
        if (it != FAdvToolBars.end()) FAdvToolBars.erase(it);
        ArrangeToolBars();
    }
}

void TAdvPage::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    // The inherited handling of these runs the page's handlers (a shown
    // page's OnResize, a child's OnCanResize as it aligns), which may free
    // the page, its pager or the form.
    case CM_CONTROLCHANGE: {
        TFreeGuard guard(this);
        TCustomControl::WndProc(Message);
        if (!guard.Freed()) CMControlChange(Message);
        return;
    }
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case CM_VISIBLECHANGED: {
        TFreeGuard guard(this);
        TCustomControl::WndProc(Message);
        if (guard.Freed()) return;
        // A page hidden while its pager aligned its pages catches up now.
        if (Message.WParam && FAlignPending && FAdvToolBarPager && !FAdvToolBarPager->FDestroying)
            FAdvToolBarPager->AlignPage(this);
        return;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // A press anywhere while the groups' key tips hold the mouse ends
        // them and goes no further than the page.
        if (FToolBarShortCutShowing && HandleAllocated() && GetCapture() == GetHandle()) HideToolBarShortCutHints();
        TCustomControl::WndProc(Message);
        return;
    case WM_SIZE: {
        // The page's OnResize may free it (or its pager, or the form).
        TFreeGuard guard(this);
        TCustomControl::WndProc(Message);
        if (guard.Freed()) return;
        // Sent without a size by a group whose controls changed visibility:
        // the groups are fitted again at the page's present width.
        if (Message.WParam == 0 && Message.LParam == 0) {
            UpdateAllToolBars();
            return;
        }
        InvalidateFace();
        FitToWidthChange();
        ResetToolBarScroll();
        return;
    }
    default:
        TCustomControl::WndProc(Message);
    }
}

// ---------------------------------------------------------------------------
// TAdvToolBarPager

TAdvToolBarPager::TAdvToolBarPager(TComponent* AOwner)
    : TCustomControl(AOwner),
      FCaption(Create<TAdvPageCaption>()),
      FTabSettings(Create<TATBTabSettings>()),
      FHints(Create<TPagerHints>()),
      FPersistence(new TPersistence(this)),
      FOfficeHint(Create<TAdvHintInfo>()) {
    ControlStyle.Include(csAcceptsControls);
    ControlStyle.Exclude(csOpaque);
    SetAlign(alTop);
    FInternalToolBarStyler = Create<TCustomAdvToolBarStyler>(this);
    FInternalToolBarStyler->SetName(L"InternalStyler");
    FInternalToolBarStyler->SetSubComponent(true);
    FInternalToolBarStyler->AddControl(this);
    FCaption->OnChange = TNotifyEvent(this, &TAdvToolBarPager::SettingsChanged);
    FHints->OnChange = TNotifyEvent(this, &TAdvToolBarPager::HintsChanged);
    FTabSettings->OnChange = TNotifyEvent(this, &TAdvToolBarPager::SettingsChanged);
    FTabSettings->OnGlassChange = TNotifyEvent(this, &TAdvToolBarPager::TabSettingsGlassChanged);
    FIsWin7 = SystemVersionAbove(6);  // Windows 7 or later
    // Without a styler of its own the ribbon draws in the office look.
    auto* office = Create<TAdvToolBarOfficeStyler>(this);
    office->SetName(L"OfficeStyler");
    office->SetSubComponent(true);
    office->SetStyle(bsOffice2007Luna);
    office->AddControl(this);
    FOfficeToolBarStyler = office;
    FCurrentToolBarStyler = office;
    FTabGroups = new TTabGroups(this);
    FTabGroups->OnChange = TNotifyEvent(this, &TAdvToolBarPager::TabGroupsChanged);
    FTabScroller = new TATBTabScroller();
    // Ends a double-click sequence on the active tab.
    FDblClickTimer = Create<TTimer>(this);
    FDblClickTimer->SetEnabled(false);
    FDblClickTimer->SetInterval(600);
    FDblClickTimer->SetOnTimer(TNotifyEvent(this, &TAdvToolBarPager::DblClickTimerTick));
    // Painted off-screen and copied: tabs, caption and pages show without
    // flicker while the ribbon changes.
    SetDoubleBuffered(true);
    SetShowHint(false);
    SetTabStop(true);
    SetBounds(0, 0, 400, 149);
    FDesignTime = ComponentState().Contains(csDesigning) &&
                  !(AOwner && (AOwner->ComponentState().Contains(csLoading) || AOwner->ComponentState().Contains(csReading)));
    FIOptionPicture = Create<TGDIPPicture>();
    FIOptionDisabledPicture = Create<TGDIPPicture>();
    LoadPictureFromBitmapResource(FIOptionPicture, L"OPTIONIND_PIC");
    LoadPictureFromBitmapResource(FIOptionDisabledPicture, L"OPTIONIND_PICD");
    FIOptionPicture->OnChange = TNotifyEvent(this, &TAdvToolBarPager::OptionPictureChanged);
    FIOptionDisabledPicture->OnChange = TNotifyEvent(this, &TAdvToolBarPager::OptionPictureChanged);
    // A machine that draws glass gives the pager its glass and caption layer
    // from the start.
    FIsAeroVista = RibbonAeroTest() && !ComponentState().Contains(csDesigning);
    if (FIsAeroVista) ControlStyle.Include(csParentBackground);
    CreateCaptionLayer();
}

void TAdvToolBarPager::OptionPictureChanged(TObject*) {
    if (FDestroying) return;
    Invalidate();
    // The groups of the active page draw their option indicator from it.
    if (TAdvPage* page = GetActivePage()) {
        page->Invalidate();
        page->InvalidateToolBars();
    }
}

TAdvToolBarPager::~TAdvToolBarPager() {
    FDestroying = true;
    UnhookFormWindowProc();
    // The floating ribbon's window points its hide back here: it goes first,
    // giving the groups back to their page.
    ReleaseFloatingRibbon();
    RibbonKeysDestroying();
    if (FToolBarStyler) FToolBarStyler->RemoveControl(this);
    for (TAdvPage* page : FAdvPages) {
        page->FAdvToolBarPager = nullptr;
        // A page's fade timer is its own: a fade cut off stops here.
        page->StopGlow();
    }
    FAdvPages.clear();
    FreeAndNil(FCaption);
    FreeAndNil(FTabSettings);
    FreeAndNil(FHints);
    FreeAndNil(FOfficeHint);
    FreeAndNil(FIOptionPicture);
    FreeAndNil(FIOptionDisabledPicture);
    FreeAndNil(FTabGroups);
    FreeAndNil(FTabScroller);
    FreeAndNil(FPageAppearance);
    FreeAndNil(FTabAppearance);
    FreeAndNil(FGlowButtonAppearance);
    FreeAndNil(FPageGlowButtonAppearance);
    FreeAndNil(FToolBarAppearance);
    FreeAndNil(FCaptionAppearance);
    FreeAndNil(FGroupAppearance);
    delete FPersistence;
    FPersistence = nullptr;
}

String TAdvToolBarPager::GetVersion() const { return VersionNumberText(static_cast<uint32_t>(GetVersionNr())); }
int32_t TAdvToolBarPager::GetVersionNr() const { return kPagerVersion; }

// A pager made in code is never loaded: its first update does what loading
// does; later ones lay the buttons and tabs out again.
void TAdvToolBarPager::Update() {
    TCustomControl::Update();
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading) || FDestroying) return;
    // Placing the buttons and pages realigns the pager: the pages' resize
    // handlers (and its own) may free it.
    TFreeGuard alive(this);
    if (FPropertiesLoaded) {
        UpdateCaptionButtons(false);
        if (alive.Freed()) return;
        UpdateHelpButton();
        if (alive.Freed()) return;
        UpdateExpandCollapseButton();
        if (alive.Freed()) return;
        TabLayout();
        if (alive.Freed()) return;
        ResetTabScroll();
        if (alive.Freed()) return;
        PositionCaptionLayer();
        if (alive.Freed()) return;
    } else {
        Loaded();
        if (alive.Freed()) return;
    }
    Invalidate();
}

void TAdvToolBarPager::Loaded() {
    // Aligning, laying out and showing the pages run their resize and show
    // handlers, which may free a page or the pager.
    TFreeGuard alive(this);
    TCustomControl::Loaded();
    if (alive.Freed()) return;
    FPropertiesLoaded = true;
    CreateCaptionLayer();
    if (alive.Freed()) return;
    UpdateCaptionButtons(true);
    if (alive.Freed()) return;
    UpdateHelpButton();
    if (alive.Freed()) return;
    UpdateExpandCollapseButton();
    if (alive.Freed()) return;
    // Set again now that the form is read.
    if (FAutoMDIButtons) {
        FAutoMDIButtons = false;
        SetAutoMDIButtons(true);
        if (alive.Freed()) return;
    }
    ResetTabMetrics();
    TabLayout();
    if (alive.Freed()) return;
    AlignAllPages();
    if (alive.Freed()) return;
    for (TAdvPage* page : std::vector<TAdvPage*>(FAdvPages)) {
        const int index = IndexOfPage(page);
        if (index < 0) continue;
        page->SetVisible(index == FActivePageIndex);
        if (alive.Freed()) return;
    }
    RibbonKeysLoaded();
}

void TAdvToolBarPager::SetParent(TWinControl* AParent) {
    if (dynamic_cast<TAdvToolBarPager*>(AParent) || dynamic_cast<TAdvPage*>(AParent) ||
        dynamic_cast<TAdvCustomToolBar*>(AParent) || dynamic_cast<TAdvDockPanel*>(AParent))
        throw Exception(L"Invalid Parent");
    // Only the ribbon form gives the pager its glass: any other parent, or
    // none, takes it away for good.
    if (FIsAeroVista && !ComponentState().Contains(csDesigning) &&
        !dynamic_cast<IAdvRibbonForm*>(AParent))
        SetIsAeroVista(false);
    TCustomControl::SetParent(AParent);
}

TControl* TAdvToolBarPager::GetCaptionLayer() const { return FCaptionLayer; }

void TAdvToolBarPager::QATPostIgnoreAlt(bool Value) {
    if (HandleAllocated()) PostMessageW(GetHandle(), WM_TBPSETIGNOREALT(), Value ? 1 : 0, 0);
}

void TAdvToolBarPager::CreateCaptionLayer() {
    if (!FIsAeroVista || ComponentState().Contains(csDesigning)) return;
    if (!FCaptionLayer) {
        FCaptionLayer = Create<TCaptionLayer>(this);
        FCaptionLayer->SetParent(this);
        FCaptionLayer->SendToBack();
        FCaptionLayer->OnMouseDown = TMouseEvent(this, &TAdvToolBarPager::CaptionLayerMouseDown);
        FCaptionLayer->OnMouseUp = TMouseEvent(this, &TAdvToolBarPager::CaptionLayerMouseUp);
        FCaptionLayer->OnDoubleClick = TCaptionLayerDoubleClick(this, &TAdvToolBarPager::CaptionLayerDoubleClick);
        FCaptionLayer->OnTextPaint = TCaptionLayerTextPaint(this, &TAdvToolBarPager::CaptionLayerTextPaint);
    }
    PositionCaptionLayer();
}

void TAdvToolBarPager::PositionCaptionLayer() {
    if (!FIsAeroVista || !FCaptionLayer || ComponentState().Contains(csDesigning) ||
        ComponentState().Contains(csLoading) || !FPropertiesLoaded)
        return;
    FCaptionLayer->SetText(FCaption->GetCaption());
    TRect r = GetCaptionRect();
    if (r.Left < 0) {
        FCaptionLayer->SetVisible(false);
        return;
    }
    FCaptionLayer->SetBoundsRect(r);
    FCaptionLayer->SetVisible(FUseCaptionLayer);
}

void TAdvToolBarPager::CaptionLayerMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (!FCaptionLayer) return;
    TPoint p(X + FCaptionLayer->GetLeft(), Y + FCaptionLayer->GetTop());
    auto in = [&p](const TRect& R) { return R.Left >= 0 && p.X >= R.Left && p.X < R.Right && p.Y >= R.Top && p.Y < R.Bottom; };
    // Group headers lie over the caption bar, under the layer on glass: a
    // press on one is no caption press (its release selects the group).
    const bool onGroup = TabGroupAtPos(p.X, p.Y) >= 0;
    const TRect cr = GetCaptionRect();
    if (Button == mbRight && FCaption->GetVisible()) {
        // As on the pager: with the scenic look the caption reaches over the
        // tab row, where a group header or a tab is not caption; without it
        // the whole caption bar is, its group headers too.
        TRect wide = cr;
        if (wide.Left >= 0) wide.Bottom += FTabSettings->GetHeight();
        bool inCaption = RibbonPaintContext().Scenic ? !onGroup && TabAtPoint(p.X, p.Y) < 0 && in(wide) : in(cr);
        if (inCaption) ShowSystemMenu(ClientToScreen(p), false);
        return;
    }
    if (!FIsAeroVista || !GetParentForm(this) || !FCaption->GetVisible()) return;
    if (in(cr) && FCanMove && !onGroup) MoveFormByCaption(p);
}

void TAdvToolBarPager::CaptionLayerDoubleClick(TObject*, int X, int Y) {
    if (!FIsAeroVista || ComponentState().Contains(csDesigning) || !FCaptionLayer) return;
    // Over the caption only a window that can be maximized is.
    TabOrCaptionDoubleClick(TPoint(X + FCaptionLayer->GetLeft(), Y + FCaptionLayer->GetTop()), true);
}

// The pager's own double click: the usual handling (a press with the
// double flag) first, then the tab's report and the caption's toggle.
void TAdvToolBarPager::WMLButtonDblClk(TMessage& Message) {
    const TPoint p(static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam)));
    TFreeGuard guard(this);
    TCustomControl::WndProc(Message);
    if (guard.Freed()) return;
    TabOrCaptionDoubleClick(p, false);
}

// A double click at P (pager coordinates): a tab under it in the tab row is
// reported; on the caption bar the window is maximized or restored as the
// maximize button does (with MaximizeIcon, a normal window only when its
// border icons offer maximizing).
void TAdvToolBarPager::TabOrCaptionDoubleClick(TPoint P, bool MaximizeIcon) {
    TFreeGuard guard(this);
    const TRect row = GetTabRowRect();
    if (P.Y >= row.Top && P.Y < row.Bottom + 4)
        if (int tab = TabAtPoint(P.X, P.Y); tab >= 0 && OnTabDblClick) {
            OnTabDblClick(this, tab);
            if (guard.Freed()) return;
        }
    const TRect cr = GetCaptionRect();
    if (!FCaptionButtons.Contains(cbMaximize) || cr.Left < 0 || P.X < cr.Left || P.X >= cr.Right || P.Y < cr.Top ||
        P.Y >= cr.Bottom)
        return;
    TCustomForm* form = GetParentForm(this);
    if (!form) return;
    if (form->GetWindowState() != wsNormal)
        form->SetWindowState(wsNormal);
    else if (!MaximizeIcon || form->GetBorderIcons().Contains(biMaximize))
        form->SetWindowState(wsMaximized);
    if (!guard.Freed()) UpdateCaptionButtons(true);
}

void TAdvToolBarPager::SettingsChanged(TObject* Sender) {
    if (FDestroying) return;
    // Tabs on glass on the glass path take the shaded background.
    if (Sender == FTabSettings && RibbonPaintContext().TabsOnGlass && FIsAeroVista) FTabBackGroundShaded = true;
    // On glass the caption bar is as high as the form's caption band (the
    // change comes back here).
    if (Sender == FCaption && FIsAeroVista && !ComponentState().Contains(csDesigning) && FCaption->GetHeight() != 27) {
        FCaption->SetHeight(27);
        return;
    }
    // The caption bar's text is the ribbon's window text as well.
    if (Sender == FCaption && GetText() != FCaption->GetCaption()) SetText(FCaption->GetCaption());
    PositionCaptionLayer();
    ResetTabMetrics();
    TabLayout();
    AlignAllPages();
    if (Sender == FCaption) {
        UpdateCaptionButtons(true);
        if (FCaptionLayer && !ComponentState().Contains(csLoading)) FCaptionLayer->Invalidate();
    }
    if (FQuickAccessToolBar) FQuickAccessToolBar->UpdateLayout();
    if (TAdvPage* page = GetActivePage(); page && Sender == FTabSettings) page->Invalidate();
    Invalidate();
}

void TAdvToolBarPager::TabSettingsGlassChanged(TObject*) {
    if (FDestroying || ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading)) return;
    if (RibbonPaintContext().TabsOnGlass && FIsAeroVista) FTabBackGroundShaded = true;
    Invalidate();
    if (FParent && FParent->HandleAllocated()) {
        UpdateRegion();
        PositionCaptionLayer();
        // The ribbon form extends its glass frame again for the new tab row.
        SendMessageW(FParent->GetHandle(), WM_ACTIVATE, 0, 0);
        SendMessageW(FParent->GetHandle(), WM_ACTIVATE, 1, 1);
    }
}

void TAdvToolBarPager::SetStyleFamilyFlags(bool Glass, bool Win7Scenic) {
    FTabSettings->SetGlass(Glass);
    SetWin7ScenicRibbon(Win7Scenic);
}

void TAdvToolBarPager::StyleFamilyApplied() {
    FTabBackGroundShaded = RibbonPaintContext().TabsOnGlass && FIsAeroVista;
    FUpdateHelpButtonRes = true;
    UpdateHelpButton();
    Invalidate();
}

void TAdvToolBarPager::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (TAdvPage* page : FAdvPages) Proc(page);
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        if (!dynamic_cast<TAdvPage*>(c) && c->Owner() == Root) Proc(c);
    }
}

// Pages ----------------------------------------------------------------------

int TAdvToolBarPager::AddAdvPage(TAdvPage* AdvPage) {
    int index = IndexOfPage(AdvPage);
    if (index >= 0) return index;
    if (TAdvToolBarPager* old = AdvPage->FAdvToolBarPager; old && old != this) {
        // A page is listed by one pager only: it leaves the other first. That
        // one's page-change handlers may free either pager or the page.
        TFreeGuard guard(this);
        TFreeGuard pageGuard(AdvPage);
        old->RemoveAdvPage(AdvPage);
        if (guard.Freed() || pageGuard.Freed()) return -1;
        index = IndexOfPage(AdvPage);
        if (index >= 0) return index;
    }
    FAdvPages.push_back(AdvPage);
    index = static_cast<int>(FAdvPages.size()) - 1;
    AdvPage->FAdvToolBarPager = this;
    if (AdvPage->GetParent() != this) {
        AdvPage->FUpdatingParent = true;
        AdvPage->SetParent(this);
        AdvPage->FUpdatingParent = false;
    }
    TRect r = GetPageRect();
    AdvPage->TCustomControl::SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (index != FActivePageIndex) AdvPage->SetVisible(false);
    if (TAdvPage* active = GetActivePage()) active->BringToFront();
    RelayoutTabs();
    return index;
}

int TAdvToolBarPager::AddAdvPage(const String& PageCaption) {
    auto* page = Create<TAdvPage>(this);
    page->SetCaption(PageCaption);
    page->SetParent(this);
    return IndexOfPage(page);
}

void TAdvToolBarPager::RemoveAdvPage(TAdvPage* AdvPage) {
    if (IndexOfPage(AdvPage) < 0) return;
    // A page whose clone shows in the floating ribbon takes its groups back
    // before it leaves: they would otherwise go with the floating window, or
    // outlive the page they ask for their look.
    if (AdvPage->FSelfClone) {
        // The groups' handlers run as they move back and may free the page
        // (which then leaves through its destructor) or this pager.
        TFreeGuard guard(this), pageAlive(AdvPage);
        if (FMinimizedRibbonWindow && FMinimizedRibbonWindow->GetAdvPage() == AdvPage->FSelfClone) {
            if (!ReleaseFloatingRibbon()) return;
        } else {
            AdvPage->FreeClone();
        }
        if (guard.Freed() || pageAlive.Freed() || IndexOfPage(AdvPage) < 0) return;
    }
    // What this pager made for the page stays here: its tab's key tip goes,
    // its fade stops (the page may glow again on its next pager).
    AdvPage->HideShortCutHint();
    AdvPage->StopGlow();
    AdvPage->FGlowState = gsNone;
    if (IndexOfPage(AdvPage) == FActivePageIndex && !FDestroying) {
        // The next usable page takes over (and alone shows); its change
        // handlers may free the pager, or take the page out themselves.
        TFreeGuard guard(this);
        SelectNextPage(true);
        if (guard.Freed()) return;
    }
    const int index = IndexOfPage(AdvPage);
    if (index < 0) return;
    if (FHotPageIndex >= index) FHotPageIndex = -1;
    if (FDownPageIndex >= index) FDownPageIndex = -1;
    // The active page keeps its place among the others; when none could take
    // over from the page leaving, no page is active.
    TAdvPage* active = GetActivePage();
    FAdvPages.erase(FAdvPages.begin() + index);
    AdvPage->FAdvToolBarPager = nullptr;
    FActivePageIndex = active == AdvPage ? -1 : IndexOfPage(active);
    if (!FDestroying) RelayoutTabs();
}

void TAdvToolBarPager::RelayoutTabs() {
    ResetTabMetrics();
    TabLayout();
    Invalidate();
}

void TAdvToolBarPager::MoveAdvPage(int CurIndex, int NewIndex) {
    int n = GetAdvPageCount();
    if (CurIndex < 0 || CurIndex >= n || NewIndex < 0 || NewIndex >= n || CurIndex == NewIndex) return;
    TAdvPage* active = GetActivePage();
    TAdvPage* page = FAdvPages[static_cast<size_t>(CurIndex)];
    FAdvPages.erase(FAdvPages.begin() + CurIndex);
    FAdvPages.insert(FAdvPages.begin() + NewIndex, page);
    FActivePageIndex = IndexOfPage(active);
    // The tabs keep their scroll position: they follow on from where the
    // first shown tab stands now.
    UpdateTabScroller();
    RepositionAllTabs();
    Invalidate();
}

TAdvPage* TAdvToolBarPager::GetAdvPages(int Index) const {
    if (Index < 0 || Index >= GetAdvPageCount()) throw EListError(L"Index out of bounds in list read access");
    return FAdvPages[static_cast<size_t>(Index)];
}

int TAdvToolBarPager::IndexOfPage(TAdvPage* AdvPage) const {
    auto it = std::find(FAdvPages.begin(), FAdvPages.end(), AdvPage);
    return it == FAdvPages.end() ? -1 : static_cast<int>(it - FAdvPages.begin());
}

TAdvPage* TAdvToolBarPager::GetActivePage() const {
    if (FActivePageIndex < 0 || FActivePageIndex >= GetAdvPageCount()) return nullptr;
    return FAdvPages[static_cast<size_t>(FActivePageIndex)];
}

void TAdvToolBarPager::SetActivePage(TAdvPage* Value) {
    int index = IndexOfPage(Value);
    if (index >= 0) SetActivePageIndex(index);
}

void TAdvToolBarPager::SetActivePageIndex(int Value) {
    int old = FActivePageIndex;
    TFreeGuard guard(this);
    ChangeActivePage(Value);
    if (guard.Freed()) return;
    InvalidateTab(-1);
    // Reported for every other index asked for, also one refused by
    // OnChanging or outside the pages (the handler reads ActivePageIndex).
    // The description's ActivePage selects its page silently.
    if (Value != old && OnTabChanged && !ComponentState().Contains(csLoading)) OnTabChanged(this);
}

void TAdvToolBarPager::ChangeActivePage(int Index) {
    if (Index < 0 || Index >= GetAdvPageCount() || Index == FActivePageIndex) return;
    bool allow = true;
    TFreeGuard guard(this);
    // The description's ActivePage selects its page silently (see OnChange
    // below): no change is asked for that no handler will hear of.
    if (OnChanging && !ComponentState().Contains(csLoading)) OnChanging(this, FActivePageIndex, Index, allow);
    if (guard.Freed() || !allow) return;
    // Hiding and showing the pages resizes and aligns them, and moves the
    // focus: the pages' handlers may free the pager.
    if (TAdvPage* old = GetActivePage()) old->HideCompactWindows();
    if (guard.Freed()) return;
    if (TAdvPage* old = GetActivePage()) old->SetVisible(false);
    if (guard.Freed()) return;
    // A collapsed ribbon's floating window shows the old page's clone: the
    // old page takes its toolbars back and the window goes.
    if (!FExpanded && FMinimizedRibbonWindow) ReleaseFloatingRibbon();
    if (guard.Freed() || Index >= GetAdvPageCount()) return;
    FActivePageIndex = Index;
    TAdvPage* page = GetActivePage();
    TRect r = GetPageRect();
    // The page's own handlers may free it as well.
    TFreeGuard pageAlive(page);
    page->TCustomControl::SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (guard.Freed() || pageAlive.Freed()) return;
    page->SetVisible(true);
    if (guard.Freed() || pageAlive.Freed()) return;
    page->BringToFront();
    // The description's ActivePage selects its page silently: the window's
    // handlers would run on a half-read window (its other components not
    // there yet).
    if (OnChange && !ComponentState().Contains(csLoading)) OnChange(this);
}

void TAdvToolBarPager::SelectNextPage(bool GoForward) {
    int n = GetAdvPageCount();
    if (FActivePageIndex < 0 || n == 0) return;
    int i = FActivePageIndex;
    for (int step = 0; step < n - 1; ++step) {
        i = GoForward ? (i + 1) % n : (i - 1 + n) % n;
        TAdvPage* p = FAdvPages[static_cast<size_t>(i)];
        if (p->GetTabVisible() && p->GetTabEnabled()) {
            SetActivePageIndex(i);
            return;
        }
    }
}

TAdvPage* TAdvToolBarPager::FindNextPage(TAdvPage* CurPage, bool GoForward, bool CheckTabVisible) {
    const int n = GetAdvPageCount();
    const int start = IndexOfPage(CurPage);
    // A page of the pager is not its own next page; from outside, every
    // page may be.
    const int steps = start >= 0 ? n - 1 : n;
    int i = start;
    for (int step = 0; step < steps; ++step) {
        i = GoForward ? (i + 1 >= n ? 0 : i + 1) : (i - 1 < 0 ? n - 1 : i - 1);
        TAdvPage* p = FAdvPages[static_cast<size_t>(i)];
        if (!CheckTabVisible || p->GetTabVisible()) return p;
    }
    return nullptr;
}

int TAdvToolBarPager::FirstVisibleTab() const {
    for (int i = 0; i < GetAdvPageCount(); ++i)
        if (FAdvPages[static_cast<size_t>(i)]->GetTabVisible()) return i;
    return -1;
}

// Links ------------------------------------------------------------------------

void TAdvToolBarPager::SetToolBarStyler(TCustomAdvToolBarStyler* Value) {
    if (Value == FToolBarStyler && Value) return;
    if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) FToolBarStyler->RemoveControl(this);
    SetWatched(this, FToolBarStyler, Value);
    if (Value) {
        FCurrentToolBarStyler = Value;
        Value->AddControl(this);
    } else {
        FCurrentToolBarStyler = FInternalToolBarStyler;
    }
    ApplyStylerLink();
}

void TAdvToolBarPager::DetachFromStyler(TCustomAdvToolBarStyler* Styler) {
    if (Styler && Styler == FToolBarStyler && Styler != FInternalToolBarStyler && !FDestroying) SetToolBarStyler(nullptr);
}

void TAdvToolBarPager::ApplyStylerLink() {
    if (FDestroying) return;
    // The restyled controls' resize handlers may free the pager, a page or
    // a group.
    TFreeGuard guard(this);
    if (!ComponentState().Contains(csLoading)) {
        // Every toolbar on every page looks for its styler again, through
        // its ParentStyler as it stands: one that takes the pager's restyles
        // its controls.
        for (TAdvPage* page : std::vector<TAdvPage*>(FAdvPages)) {
            if (std::find(FAdvPages.begin(), FAdvPages.end(), page) == FAdvPages.end()) continue;
            TFreeGuard pageAlive(page);
            for (TAdvToolBar* tb : std::vector<TAdvToolBar*>(page->FAdvToolBars)) {
                if (pageAlive.Freed()) break;
                if (std::find(page->FAdvToolBars.begin(), page->FAdvToolBars.end(), tb) == page->FAdvToolBars.end())
                    continue;
                tb->SetParentStyler(tb->GetParentStyler());
                if (guard.Freed()) return;
            }
            if (!pageAlive.Freed()) page->Invalidate();
        }
    }
    StylerChanged(ckStyler);
    if (guard.Freed()) return;
    // The styler's family decides the glass and scenic looks.
    if (FToolBarStyler) FToolBarStyler->ApplyStyleFamily(FToolBarStyler->GetKelmStyle());
    if (guard.Freed() || ComponentState().Contains(csLoading)) return;
    if (FQuickAccessToolBar) FQuickAccessToolBar->Invalidate();
    SetPopupMenu(GetPopupMenu());
    Invalidate();
}

void TAdvToolBarPager::SetPopupMenu(TPopupMenu* Value) {
    TCustomControl::SetPopupMenu(Value);
    if (auto* menu = dynamic_cast<TAdvPopupMenu*>(Value))
        if (FCurrentToolBarStyler) menu->SetMenuStyler(FCurrentToolBarStyler->GetCurrentAdvMenuStyler());
}

void TAdvToolBarPager::StylerChanged(TToolBarChangeKind Kind) {
    if (FDestroying) return;
    // The groups that take the pager's styler hear of its changes through
    // the pager.
    // A restyled control's resize handlers may free it, or this pager.
    TFreeGuard guard(this);
    for (TAdvPage* page : FAdvPages) {
        for (TAdvToolBar* tb : page->FAdvToolBars)
            if (tb->GetCurrentToolBarStyler() == FCurrentToolBarStyler) tb->StylerChanged(Kind);
        page->Invalidate();
    }
    if (TAdvQuickAccessToolBar* qat = FQuickAccessToolBar) {
        TFreeGuard toolbar(qat);
        qat->StylerChanged(Kind);
        if (guard.Freed()) return;
        if (!toolbar.Freed()) qat->Invalidate();
    }
    // The pager's own buttons follow an assigned styler's glow look.
    if (FToolBarStyler)
        for (TAdvGlowButton* b :
             {FCaptionMinBtn, FCaptionMaxBtn, FCaptionCloseBtn, FHelpBtn, FExpCollapsBtn, FMDIMinBtn, FMDIMaxBtn, FMDICloseBtn}) {
            ApplyButtonAppearance(b);
            if (b) b->Invalidate();
        }
    if (Kind == ckCaption) UpdateCaptionButtons(true);
    // The application button only repaints: its style is the scenic
    // switch's and the style family's to change, not a styler change's.
    if (TControl* button = GetShapeButton()) {
        button->Invalidate();
        // On glass the application button stands on the tab background.
        if (FIsAeroVista) button->SetColor(CurrentTabAppearance()->GetBackGround()->GetColor());
    }
    // Another style ends the flat tones look.
    if (FItones) ResetColorTones();
    Invalidate();
}

void TAdvToolBarPager::SetImages(TCustomImageList* Value) {
    if (!SetWatched(this, FImages, Value, FDisabledImages)) return;
    RelayoutTabs();
}

void TAdvToolBarPager::SetDisabledImages(TCustomImageList* Value) {
    if (!SetWatched(this, FDisabledImages, Value, FImages)) return;
    Invalidate();
}

void TAdvToolBarPager::SetCaptionButtons(TCaptionButtons Value) {
    if (FCaptionButtons == Value) return;
    FCaptionButtons = Value;
    UpdateCaptionButtons(true);
    Invalidate();
}

void TAdvToolBarPager::SetAntiAliasOrd(int32_t Value) {
    FAntiAlias = static_cast<TAntiAlias>(Value);
    Invalidate();
}

void TAdvToolBarPager::SetShowHelpButton(bool Value) {
    if (FShowHelpButton == Value) return;
    FShowHelpButton = Value;
    UpdateHelpButton();
    if (FShowExpandCollapsButton) UpdateExpandCollapseButton();
    Invalidate();
}

void TAdvToolBarPager::SetShowExpandCollapsButton(bool Value) {
    if (FShowExpandCollapsButton == Value) return;
    FShowExpandCollapsButton = Value;
    UpdateExpandCollapseButton();
    Invalidate();
}

void TAdvToolBarPager::SetShowNonSelectedTabs(bool Value) {
    FShowNonSelectedTabs = Value;
    InvalidateTab(-1);
}

void TAdvToolBarPager::SetPageLeftMargin(int32_t Value) {
    if (Value < 0 || Value == FPageLeftMargin) return;
    FPageLeftMargin = Value;
    AlignAllPages();
    if (TAdvPage* page = GetActivePage()) page->Invalidate();
}

void TAdvToolBarPager::SetPageRightMargin(int32_t Value) {
    if (Value < 0 || Value == FPageRightMargin) return;
    FPageRightMargin = Value;
    AlignAllPages();
    if (TAdvPage* page = GetActivePage()) page->Invalidate();
}

void TAdvToolBarPager::SetWin7ScenicRibbon(bool Value) {
    SetWin7ScenicRibbonFlag(Value);
    // The style family the styler applied last: set before the styler's
    // own style value, which a family switch inside SetStyle has not
    // written yet.
    int style = FToolBarStyler ? static_cast<int>(FToolBarStyler->GetNewKelmStyle()) : -1;
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* w = dynamic_cast<IWinStyle*>(GetControl(i))) w->ChangeStyle(Value, style);
    StylerChanged(ckCaption);
    if (RibbonPaintContext().TabsOnGlass && FIsAeroVista && Value && !ComponentState().Contains(csDesigning) &&
        !ComponentState().Contains(csLoading) && FParent && FParent->HandleAllocated()) {
        UpdateRegion();
        PositionCaptionLayer();
        // The ribbon form extends its glass frame again for the tabs on glass.
        PostMessageW(FParent->GetHandle(), WM_ACTIVATE, 0, 0);
        PostMessageW(FParent->GetHandle(), WM_ACTIVATE, 1, 1);
    }
    // Width one larger and back: everything lays itself out again. The
    // resize handlers may free the pager.
    int width = FWidth;
    TFreeGuard guard(this);
    SetWidth(width + 1);
    if (!guard.Freed()) SetWidth(width);
}

bool TAdvToolBarPager::IsOnGlass(bool CheckMaximized) const {
    if (!RibbonPaintContext().TabsOnGlass || !RibbonPaintContext().Scenic || !FIsAeroVista || ComponentState().Contains(csDesigning))
        return false;
    if (!CheckMaximized) return true;
    TCustomForm* form = GetParentForm(const_cast<TAdvToolBarPager*>(this));
    if (!form) return false;
    return form->GetWindowState() != wsMaximized || ShadedScenicMaximized();
}

bool TAdvToolBarPager::ShadedGlassLook() const {
    return FIsAeroVista && RibbonPaintContext().TabsOnGlass && !ComponentState().Contains(csDesigning) && RibbonPaintContext().Scenic &&
           FIsWin7 && FTabBackGroundShaded;
}

bool TAdvToolBarPager::ShadedScenicMaximized() const {
    if (!FIsAeroVista || !FIsWin7 || !RibbonPaintContext().TabsOnGlass || !FTabBackGroundShaded ||
        ComponentState().Contains(csDesigning))
        return false;
    TCustomForm* form = GetParentForm(const_cast<TAdvToolBarPager*>(this));
    return form && form->GetWindowState() == wsMaximized;
}

void TAdvToolBarPager::Invalidate() {
    if (!FIsAeroVista || ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading) ||
        !FPropertiesLoaded || !HandleAllocated()) {
        TCustomControl::Invalidate();
        return;
    }
    // The caption bar on glass belongs to the caption layer.
    RECT r{0, 27, FWidth, FHeight};
    InvalidateRect(GetHandle(), &r, TRUE);
}

// ---------------------------------------------------------------------------
// The form's window, watched for wheel turns and size changes

void TAdvToolBarPager::CreateWnd() {
    FRegionSet = false;
    // The new window's size reaches resize handlers, which may free it.
    TFreeGuard createGuard(this);
    TCustomControl::CreateWnd();
    if (createGuard.Freed()) return;
    UpdateRegion();
    if (ComponentState().Contains(csDesigning)) {
        CreateDesignTimePages();
        return;
    }
    TCustomForm* form = GetParentForm(this);
    if (form && form->HandleAllocated() && !FFormHook.Installed())
        FFormHook.Install(form->GetHandle(), TWndMethod(this, &TAdvToolBarPager::FormHookProc));
    InstallMDIWatcher();
    HookFormWindowProc(form);
}

// The wheel reaches the form as CM_MOUSEWHEEL through its framework window
// procedure: passed up from the focused control (a list box, say), or made
// of a WM_MOUSEWHEEL at the form itself.
void TAdvToolBarPager::HookFormWindowProc(TCustomForm* Form) {
    if (!Form || FWheelForm == Form) return;
    UnhookFormWindowProc();
    SetWatched(this, FWheelForm, Form);
    FFormWndProc = Form->WindowProc;
    Form->WindowProc = TWndMethod(this, &TAdvToolBarPager::FormWindowProc);
}

void TAdvToolBarPager::UnhookFormWindowProc() {
    if (!FWheelForm) return;
    // Put back only what is still this pager's; a procedure set over it
    // later passes on to what it found.
    const TWndMethod mine(this, &TAdvToolBarPager::FormWindowProc);
    if (FWheelForm->WindowProc == mine) {
        FWheelForm->WindowProc = FFormWndProc;
    } else {
        // Another ribbon of the form hooked it after this one: that one
        // passes on to what this one passed on to.
        TWndMethod link = FWheelForm->WindowProc;
        for (int i = 0; i < 64 && link; ++i) {
            auto* pager = static_cast<TAdvToolBarPager*>(link.Data());
            if (!(link == TWndMethod(pager, &TAdvToolBarPager::FormWindowProc))) break;
            if (pager->FFormWndProc == mine) {
                pager->FFormWndProc = FFormWndProc;
                break;
            }
            link = pager->FFormWndProc;
        }
    }
    SetWatched(this, FWheelForm, nullptr);
    FFormWndProc = nullptr;
}

void TAdvToolBarPager::FormWindowProc(TMessage& Message) {
    if (Message.Msg == CM_MOUSEWHEEL && FEnableWheel && FExpanded && HandleAllocated()) {
        POINT p;
        GetCursorPos(&p);
        ::ScreenToClient(GetHandle(), &p);
        bool inside = p.x >= 0 && p.y >= 0 && p.x < FWidth && p.y < FHeight;
        bool focused = GetFocus() == GetHandle();
        if (inside && (!FNonActiveMouseWheelOnFocus || !focused) && !FocusInsidePager(this)) {
            // Away from the user: the previous page; toward: the next.
            SelectUsablePage(static_cast<short>(HIWORD(Message.WParam)) < 0);
            Message.Result = 1;
            return;
        }
    }
    if (FFormWndProc) FFormWndProc(Message);
}

void TAdvToolBarPager::CreateDesignTimePages() {
    // Only for a pager just dropped in the designer (a form read from its
    // description brings its pages along).
    if (!FDesignTime || GetName().empty()) return;
    TComponent* owner = Owner();
    if (owner && owner->FindComponent(GetName() + L"1")) return;
    FDesignTime = false;
    for (int i = 0; i < ComponentCount(); ++i)
        if (dynamic_cast<TAdvPage*>(Components(i))) return;
    for (int i = 1; i <= 3; ++i) {
        auto* page = Create<TAdvPage>(owner);
        page->SetName(GetName() + std::to_wstring(i));
        page->SetCaption(page->GetName());
        page->SetAdvToolBarPager(this);
    }
    SetActivePageIndex(0);
}

void TAdvToolBarPager::RemoveRegion() {
    if (HandleAllocated()) SetWindowRgn(GetHandle(), nullptr, TRUE);
    FRegionSet = false;
}

void TAdvToolBarPager::UpdateRegion() {
    if (!FIsAeroVista || FItones || !HandleAllocated()) return;
    RemoveRegion();
    int notch = 100;
    if (!ComponentState().Contains(csDesigning) && FIsWin7) {
        auto* form = dynamic_cast<IAdvRibbonForm*>(FParent) ? dynamic_cast<TCustomForm*>(FParent) : nullptr;
        notch = form && form->GetPixelsPerInch() > 96 ? 125 : 110;
    }
    const int height = ShadedScenicMaximized() ? 25 : 18;
    POINT pts[] = {{0, 0}, {FWidth - notch, 0}, {FWidth - notch, height}, {FWidth, height},
                   {FWidth, FHeight}, {0, FHeight}, {0, 0}};
    HRGN rgn = CreatePolygonRgn(pts, 7, WINDING);
    // The window owns the region from here on.
    if (SetWindowRgn(GetHandle(), rgn, TRUE))
        FRegionSet = true;
    else
        DeleteObject(rgn);
}

void TAdvToolBarPager::DestroyWnd() {
    FFormHook.Remove();
    FMDIHook.Remove();
    UnhookFormWindowProc();
    TCustomControl::DestroyWnd();
}

bool TAdvToolBarPager::SelectUsablePage(bool GoForward) {
    int n = GetAdvPageCount();
    for (int i = FActivePageIndex + (GoForward ? 1 : -1); i >= 0 && i < n; i += GoForward ? 1 : -1) {
        TAdvPage* p = FAdvPages[static_cast<size_t>(i)];
        if (p->GetTabVisible() && p->GetTabEnabled()) {
            SetActivePageIndex(i);
            return true;
        }
    }
    return false;
}

void TAdvToolBarPager::FormHookProc(TMessage& Message) {
    UINT msg = Message.Msg;
    WPARAM wparam = Message.WParam;
    // The form's own handling may free the form, and this pager with it.
    TFreeGuard guard(this);
    FFormHook.CallPrevious(Message);
    if (guard.Freed()) return;
    FormMessageEndsKeyTips(msg, wparam);
    if (msg == WM_WINDOWPOSCHANGING || msg == WM_SIZE)
        for (int i = 0; i < GetControlCount(); ++i)
            if (auto* w = dynamic_cast<IWinStyle*>(GetControl(i))) w->ParentResized();
}

void TAdvToolBarPager::SetAutoCompactToolBars(bool Value) {
    if (FAutoCompactToolBars == Value) return;
    FAutoCompactToolBars = Value;
    // Switched on, every page fits its groups at once; off, they stay.
    if (!Value) return;
    for (TAdvPage* page : FAdvPages) {
        page->ArrangeToolBars();
        page->UpdateAllToolBars();
    }
}

void TAdvToolBarPager::SetGlowSpeed(int Speed) {
    GlowSpeed = Speed;
}


void TAdvToolBarPager::ShapeButtonRefreshed() {
    TControl* button = GetShapeButton();
    if (!button) return;
    button->Invalidate();
    if (FIsAeroVista) button->SetColor(CurrentTabAppearance()->GetBackGround()->GetColor());
}

int TAdvToolBarPager::PagerCaptionHeight() { return FCaption->GetVisible() ? FCaption->GetHeight() : 0; }

TColor TAdvToolBarPager::PagerStylerColor() {
    return FCurrentToolBarStyler ? FCurrentToolBarStyler->GetGlowButtonAppearance()->GetColor() : clNone;
}

bool TAdvToolBarPager::OnRibbonForm() { return dynamic_cast<IAdvRibbonForm*>(GetParent()) != nullptr; }

// The flat look's own page, caption, tab and toolbar appearances, made on
// first use and coloured from the tones.
void TAdvToolBarPager::ApplyTonesToAppearances(const TColorTones& ATones) {
    const TColorTone &b = ATones.Background, &f = ATones.Foreground, &sel = ATones.Selected, &h = ATones.Hover,
                     &d = ATones.Disabled;
    if (!FPageAppearance) {
        FPageAppearance = new TVistaBackground();
        FTabAppearance = new TTabAppearance();
        FGlowButtonAppearance = new TGlowButtonAppearance();
        FPageGlowButtonAppearance = new TGlowButtonAppearance();
        FToolBarAppearance = new TToolBarAppearance();
        FCaptionAppearance = new TCaptionAppearance();
        FGroupAppearance = new TGroupAppearance();
    }
    FPageAppearance->SetColor(b.BrushColor);
    FPageAppearance->SetBorderColor(f.BorderColor);
    FPageAppearance->SetColorTo(clNone);
    FPageAppearance->SetColorMirror(clNone);
    FPageAppearance->SetColorMirrorTo(clNone);
    FCaptionAppearance->SetCaptionColor(b.BrushColor);
    FCaptionAppearance->SetCaptionTextColor(b.TextColor);
    TTabAppearance* tab = FTabAppearance;
    tab->ClearColors();
    tab->GetBackGround()->SetColor(sel.BrushColor);
    tab->GetBackGround()->SetColorTo(clNone);
    tab->SetColor(tab->GetBackGround()->GetColor());
    tab->SetTextColor(b.TextColor);
    tab->SetColorSelected(b.BrushColor);
    tab->SetBorderColorSelected(b.BrushColor);
    tab->SetTextColorSelected(b.TextColor);
    tab->SetColorHot(h.BrushColor);
    tab->SetBorderColorHot(h.BorderColor);
    tab->SetTextColorHot(h.TextColor);
    tab->SetColorDisabled(d.BrushColor);
    tab->SetBorderColorDisabled(d.BorderColor);
    tab->SetTextColorDisabled(d.TextColor);
    tab->SetBorderColorSelectedHot(tab->GetBorderColorSelected());
    FToolBarAppearance->GetColor()->SetColor(b.BrushColor);
    FToolBarAppearance->GetColor()->SetColorTo(clNone);
    FToolBarAppearance->GetColorHot()->SetColor(clNone);
    FToolBarAppearance->GetColorHot()->SetColorTo(clNone);
    FToolBarAppearance->SetBorderColor(f.BorderColor);
    FToolBarCaptionTextColor = b.TextColor;
}

// The flat look's glow button (page buttons alike) and group appearances.
void TAdvToolBarPager::ApplyTonesToGlowAppearances(const TColorTones& ATones) {
    const TColorTone &b = ATones.Background, &h = ATones.Hover, &sel = ATones.Selected;
    TGlowButtonAppearance* glow = FGlowButtonAppearance;
    ClearGlowAppearanceColors(glow);
    glow->SetColor(b.BrushColor);
    glow->SetColorMirror(b.BrushColor);
    glow->SetColorHot(h.BrushColor);
    glow->SetColorMirrorHot(h.BrushColor);
    glow->SetBorderColorHot(h.BorderColor);
    glow->SetTextColorHot(h.TextColor);
    glow->SetColorDown(sel.BrushColor);
    glow->SetColorMirrorDown(sel.BrushColor);
    glow->SetTextColorDown(sel.TextColor);
    glow->SetBorderColorDown(sel.BorderColor);
    for (auto setter : {&TGlowButtonAppearance::SetColorTo, &TGlowButtonAppearance::SetBorderColor,
                        &TGlowButtonAppearance::SetColorMirrorTo, &TGlowButtonAppearance::SetColorHotTo,
                        &TGlowButtonAppearance::SetColorMirrorHotTo, &TGlowButtonAppearance::SetColorDownTo,
                        &TGlowButtonAppearance::SetColorMirrorDownTo})
        (glow->*setter)(clNone);
    ClearGlowAppearanceColors(FPageGlowButtonAppearance);
    FPageGlowButtonAppearance->Assign(glow);
    FGroupAppearance->SetColor(sel.BrushColor);
    FGroupAppearance->SetColorTo(clNone);
    FGroupAppearance->SetColorMirror(clNone);
    FGroupAppearance->SetColorMirrorTo(clNone);
    FGroupAppearance->SetTextColor(sel.TextColor);
}

void TAdvToolBarPager::SetColorTones(const TColorTones& ATones) {
    if (FItonesBeingSet || ComponentState().Contains(csLoading)) return;
    // The form applies its pending set itself, and passes it on then.
    if (auto* form = dynamic_cast<IAdvRibbonForm*>(FParent); form && form->GetDoSetMetro()) return;
    FItonesBeingSet = true;
    TScopeExit done([this] { FItonesBeingSet = false; });
    const TColorTone& b = ATones.Background;
    ApplyTonesToAppearances(ATones);
    ApplyTonesToGlowAppearances(ATones);
    if (!FItones) {
        // The flat look leaves the glass: the caption layer hides until the
        // tones go.
        FOldAeroVista = FIsAeroVista;
        FIsAeroVista = false;
        ControlStyle.Exclude(csParentBackground);
    }
    // The caption text is not painted through the layer meanwhile.
    FUseCaptionLayer = false;
    if (FCaptionLayer) FCaptionLayer->SetVisible(false);
    FItones = true;
    FTabRoundEdges = FShow3D = FShadow = false;
    RemoveRegion();
    SetColor(b.BrushColor);
    if (FQuickAccessToolBar) {
        FQuickAccessToolBar->SetColor(b.BrushColor);
        FQuickAccessToolBar->SetColorTones(ATones);
        FQuickAccessToolBar->Invalidate();
    }
    AlignAllPages();
    UpdateCaptionButtons(true);
    UpdateMDIButtons(true);
    UpdateHelpButton();
    UpdateExpandCollapseButton();
    if (auto* form = dynamic_cast<IAdvRibbonForm*>(FParent)) form->SetColorTones(ATones);
    ApplyTonesToGroups(true);
    if (TControl* button = GetShapeButton())
        if (auto* w = dynamic_cast<TWinControl*>(button); w && w->HandleAllocated()) SendMessageW(w->GetHandle(), WM_TBSETMETRO(), 1, reinterpret_cast<LPARAM>(&ATones));
    Invalidate();
    if (TAdvPage* page = GetActivePage()) page->Invalidate();
    // Width one smaller and back: everything lays itself out for the flat look.
    const int width = FWidth;
    SetWidth(width - 1);
    SetWidth(width);
}

// The groups paint with the tones through their page (toolbar look and
// caption colour); each group gives its buttons and compact button the
// tones, or the styler's look back.
void TAdvToolBarPager::ApplyTonesToGroups(bool On) {
    for (TAdvPage* p : FAdvPages) {
        if (On)
            p->ApplyColorTones();
        else
            p->ResetColorTones();
        p->Invalidate();
    }
}

void TAdvToolBarPager::ResetColorTones() {
    if (!FItones) return;
    FItones = false;
    FTabRoundEdges = FShow3D = FShadow = true;
    FIsAeroVista = FOldAeroVista;
    FUseCaptionLayer = true;
    if (FIsAeroVista) ControlStyle.Include(csParentBackground);
    PositionCaptionLayer();
    UpdateRegion();
    if (auto* form = dynamic_cast<IAdvRibbonForm*>(FParent)) form->LeaveTonesMode();
    UpdateCaptionButtons(true);
    UpdateMDIButtons(true);
    UpdateHelpButton();
    UpdateExpandCollapseButton();
    AlignAllPages();
    ApplyTonesToGroups(false);
    if (FQuickAccessToolBar) {
        FQuickAccessToolBar->UpdateAppIcon();
        FQuickAccessToolBar->UpdateLayout();
        FQuickAccessToolBar->Invalidate();
    }
    if (TControl* button = GetShapeButton())
        if (auto* w = dynamic_cast<TWinControl*>(button); w && w->HandleAllocated()) SendMessageW(w->GetHandle(), WM_TBSETMETRO(), 0, 0);
    Invalidate();
}

TVistaBackground* TAdvToolBarPager::CurrentPageAppearance() const {
    if (FItones && FPageAppearance) return FPageAppearance;
    return FCurrentToolBarStyler->GetPageAppearance();
}

TGroupAppearance* TAdvToolBarPager::CurrentGroupAppearance() const {
    if (FItones && FGroupAppearance) return FGroupAppearance;
    return FCurrentToolBarStyler->GetGroupAppearance();
}

void TAdvToolBarPager::SetIsAeroVista(bool Value) {
    if ((Value && ComponentState().Contains(csDesigning)) || Value == FIsAeroVista) return;
    FIsAeroVista = Value;
    if (Value) {
        ControlStyle.Include(csParentBackground);
        CreateCaptionLayer();
        UpdateRegion();
        Resize();
    } else {
        ControlStyle.Exclude(csParentBackground);
        RemoveRegion();
        // Kept for the way back onto the glass.
        if (FCaptionLayer) FCaptionLayer->SetVisible(false);
    }
    if (FQuickAccessToolBar) FQuickAccessToolBar->SetIsAeroVista(Value);
    if (TControl* button = GetShapeButton()) {
        if (auto* w = dynamic_cast<TWinControl*>(button); w && w->HandleAllocated())
            PostMessageW(w->GetHandle(), WM_TBSETAEROVISTA(), Value ? 1 : 0, 0);
        button->Invalidate();
    }
}

void TAdvToolBarPager::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    ClearWatched(FCaptionCloseBtn, AComponent);
    ClearWatched(FCaptionMinBtn, AComponent);
    ClearWatched(FCaptionMaxBtn, AComponent);
    ClearWatched(FHelpBtn, AComponent);
    ClearWatched(FCaptionLayer, AComponent);
    ClearWatched(FMDICloseBtn, AComponent);
    ClearWatched(FMDIMinBtn, AComponent);
    ClearWatched(FMDIMaxBtn, AComponent);
    ClearWatched(FMDIChildForm, AComponent);
    ClearWatched(FExpCollapsBtn, AComponent);
    // The floating window freed by a handler (its clone gave the groups
    // back as it went).
    ClearWatched(FMinimizedRibbonWindow, AComponent);
    // The form goes with its window procedure.
    if (ClearWatched(FWheelForm, AComponent)) FFormWndProc = nullptr;
    if (FDestroying) return;
    if (ClearWatched(FToolBarStyler, AComponent)) {
        FCurrentToolBarStyler = FInternalToolBarStyler;
        ApplyStylerLink();
    }
    ClearWatched(FImages, AComponent);
    ClearWatched(FDisabledImages, AComponent);
}

// Geometry ---------------------------------------------------------------------

TRect TAdvToolBarPager::GetCaptionRect() {
    if (!FCaption->GetVisible()) return TRect(-1, -1, -1, -1);
    TRect r = GetClientRect();
    r.Bottom = r.Top + FCaption->GetHeight() + 1;
    return r;
}

TRect TAdvToolBarPager::GetTabRowRect() {
    TRect r = GetClientRect();
    if (FCaption->GetVisible()) r.Top += FCaption->GetHeight();
    r.Bottom = r.Top + FTabSettings->GetHeight();
    return r;
}

TRect TAdvToolBarPager::GetTabAreaRect() {
    TRect r = GetClientRect();
    int t = r.Top + (FCaption->GetVisible() ? FCaption->GetHeight() : 0);
    int inset = PageInset();
    r.Top = t + 4;
    r.Bottom = t + FTabSettings->GetHeight() + 4;
    r.Left += inset + FTabSettings->GetStartMargin() + FPageLeftMargin;
    r.Right -= FTabSettings->GetEndMargin() + FPageRightMargin + inset;
    if (FAutoMDIButtons && !ComponentState().Contains(csDesigning))
        r.Right -= (FMDIButtonsWidth + FMDIButtonsSpace) * 3 + 5;
    if (FTabScroller && FTabScroller->GetVisible()) r.Right -= 32;
    return r;
}

TRect TAdvToolBarPager::GetTabRect(int Index) {
    if (Index < 0 || Index >= GetAdvPageCount()) return TRect(-1, -1, -1, -1);
    TAdvPage* page = FAdvPages[static_cast<size_t>(Index)];
    if (!page->GetTabVisible()) return TRect(-1, -1, -1, -1);
    TRect area = GetTabAreaRect();
    return TRect(page->FTabLeft, area.Top, page->FTabLeft + page->FTabWidth, area.Bottom);
}

TRect TAdvToolBarPager::GetPageRect() {
    TRect r = GetClientRect();
    if (FCaption->GetVisible()) r.Top += FCaption->GetHeight();
    // A quick-access toolbar below the ribbon has its own row under the page.
    if (GetShowQATBelow()) r.Bottom -= FQuickAccessToolBar->GetHeight();
    r.Top += FTabSettings->GetHeight();
    int inset = PageInset();
    r.Left += inset + FPageLeftMargin;
    r.Right -= inset + FPageRightMargin;
    r.Bottom -= inset + 1;
    // Scenic tabs on glass: the page reaches the pager's bottom edge.
    if (FIsAeroVista && RibbonPaintContext().Scenic && IsOnGlass(false)) r.Bottom += 1;
    if (FItones) {
        r.Left -= 1;
        r.Right += 1;
        r.Bottom += 1;
    }
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    if (r.Right < r.Left) r.Right = r.Left;
    return r;
}

int TAdvToolBarPager::MeasureTab(int Index) {
    if (Index < 0 || Index >= GetAdvPageCount()) return 0;
    TAdvPage* page = FAdvPages[static_cast<size_t>(Index)];
    TFont* font = TabAppearanceOf(Index)->GetFont();
    int w = 0, extra = 5;
    const String& text = !page->GetCaption().empty() ? page->GetCaption() : page->GetWideCaption();
    if (!text.empty()) {
        w = TTextMeasure(font).TextRect(text, DT_SINGLELINE).Width();
        extra = std::max<int>(5, static_cast<int>(text.size()));
    }
    if (FAntiAlias == aaNone || IsOnGlass())
        extra = 2;
    else
        extra += std::max(0, font->GetSize() - 8);
    int content = w + extra;
    TCustomImageList* images = page->GetTabEnabled() ? FImages : (FDisabledImages ? FDisabledImages : FImages);
    if (images && page->GetImageIndex() >= 0) content += images->GetWidth() + 2;
    page->FTabClientWidth = content;
    page->FTabRealClientWidth = content;
    return content + FTabSettings->GetLeftMargin() + FTabSettings->GetRightMargin();
}

int TAdvToolBarPager::TabAtPoint(int X, int Y) {
    // Only the part of a tab inside the tab area can be hit: a tab scrolled
    // out of it lies under the scroll arrows or the buttons beside it.
    for (int i = 0; i < GetAdvPageCount(); ++i) {
        TRect r = GetVisibleTabRect(i);
        if (r.Left < 0) continue;
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
    }
    return -1;
}

void TAdvToolBarPager::AlignAllPages() {
    if (FDestroying) return;
    // Only the pages that show are aligned now: a width change fits the
    // groups of the page in view, not of every page. A hidden page aligns
    // when it is shown (its CM_VISIBLECHANGED).
    // A page's resize handlers may free it, another page or the pager.
    TFreeGuard guard(this);
    for (TAdvPage* page : std::vector<TAdvPage*>(FAdvPages)) {
        if (IndexOfPage(page) < 0) continue;
        if (page->GetVisible())
            AlignPage(page);
        else
            page->FAlignPending = true;
        if (guard.Freed()) return;
    }
}

void TAdvToolBarPager::AlignPage(TAdvPage* Page) {
    Page->FAlignPending = false;
    TRect r = GetPageRect();
    TFreeGuard page(Page);
    Page->TCustomControl::SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (page.Freed()) return;
    Page->UpdateAllToolBars();
    if (page.Freed()) return;
    Page->ResetToolBarScroll();
}

void TAdvToolBarPager::InvalidateTab(int Index) {
    if (!HandleAllocated()) return;
    TRect r = (Index < 0 || Index >= GetAdvPageCount()) ? GetTabRowRect() : GetTabRect(Index);
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    InvalidateRect(GetHandle(), &rc, TRUE);
}

void TAdvToolBarPager::AlignControls(TControl* AControl, TRect& Rect) {
    TCustomControl::AlignControls(AControl, Rect);
    if (auto* page = dynamic_cast<TAdvPage*>(AControl)) {
        TRect r = GetPageRect();
        page->TCustomControl::SetBounds(r.Left, r.Top, r.Width(), r.Height());
    }
}

// Messages and the mouse ------------------------------------------------------------

void TAdvToolBarPager::CMControlChange(TMessage& Message) {
    auto* control = reinterpret_cast<TControl*>(Message.WParam);
    // A control leaving while it is destroyed is no longer of its own class:
    // the toolbar that leaves is known by its address.
    if (!Message.LParam && control && static_cast<TControl*>(FQuickAccessToolBar) == control)
        FQuickAccessToolBar = nullptr;
    else if (auto* qat = dynamic_cast<TAdvQuickAccessToolBar*>(control); qat && Message.LParam)
        FQuickAccessToolBar = qat;
    // On glass the controls laid on the pager take the tab background's
    // colour (the application button keeps its own).
    if (control && Message.LParam && FIsAeroVista && !IsShapeButton(control))
        control->SetColor(CurrentTabAppearance()->GetBackGround()->GetColor());
}

namespace {

// Brings Buttons to the front of Pager's children in order (the last on top)
// unless they already lie so, windows and control list alike: the pager's
// resize places the same buttons on top each time, and restacking a window
// costs the window server a pass over its siblings.
void RestackFrontButtons(TWinControl* Pager, const std::vector<TWinControl*>& Buttons) {
    bool inPlace = Pager->HandleAllocated() && Pager->GetControlCount() >= static_cast<int>(Buttons.size());
    HWND h = inPlace ? GetWindow(Pager->GetHandle(), GW_CHILD) : nullptr;
    int index = Pager->GetControlCount() - 1;
    for (auto it = Buttons.rbegin(); inPlace && it != Buttons.rend(); ++it, --index) {
        inPlace = (*it)->HandleAllocated() && (*it)->GetHandle() == h && Pager->GetControl(index) == *it;
        h = inPlace ? GetWindow(h, GW_HWNDNEXT) : nullptr;
    }
    if (inPlace) return;
    for (TWinControl* b : Buttons) b->BringToFront();
}

}  // namespace

void TAdvToolBarPager::WMSize(TMessage& Message) {
    // The resize handlers (the pager's, its pages' and its buttons') may free
    // the pager.
    TFreeGuard guard(this);
    TCustomControl::WndProc(Message);
    if (guard.Freed()) return;
    // The face and what lies on it (buttons over the tab row take its look
    // where they now are); each page repaints what its own resize changes.
    Invalidate();
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(GetControl(i)); w && !dynamic_cast<TAdvPage*>(w)) w->Invalidate();
    if (FIsAeroVista && HandleAllocated()) UpdateRegion();
    if (FPropertiesLoaded) {
        std::vector<TWinControl*> front;
        {
            FFrontQueue = &front;
            TScopeExit done([this] { FFrontQueue = nullptr; });
            PositionCaptionLayer();
            UpdateCaptionButtons(false);
            UpdateMDIButtons(false);
            UpdateHelpButton();
            UpdateExpandCollapseButton();
        }
        if (guard.Freed()) return;
        RestackFrontButtons(this, front);
    }
    if (auto* style = dynamic_cast<IWinStyle*>(GetShapeButton())) style->ParentResized();
    if (guard.Freed()) return;
    AlignAllPages();
    if (guard.Freed()) return;
    TabLayout();
    ResetTabScroll();
    if (FQuickAccessToolBar) FQuickAccessToolBar->UpdateLayout();
}

void TAdvToolBarPager::CMMouseLeave(TMessage& Message) {
    TCustomControl::WndProc(Message);
    if (FLeftArrowHot || FRightArrowHot) {
        FLeftArrowHot = FRightArrowHot = false;
        InvalidateTab(-1);
    }
    FHintPageIndex = -1;
    if (ComponentState().Contains(csDesigning)) return;
    TFreeGuard guard(this);
    if (OnMouseLeave) OnMouseLeave(this);
    if (guard.Freed()) return;
    // Leaving for a child over the tab area (a key tip, a button) keeps the
    // hot tab: the pointer is still over the tabs.
    if (HandleAllocated()) {
        POINT p;
        GetCursorPos(&p);
        ::ScreenToClient(GetHandle(), &p);
        TRect area = GetTabAreaRect();
        if (p.x >= area.Left && p.x < area.Right && p.y >= area.Top && p.y < area.Bottom - 4) return;
    }
    if (FHotPageIndex >= GetAdvPageCount()) FHotPageIndex = -1;
    if (FHotPageIndex == FActivePageIndex) {
        FHotPageIndex = -1;
        Invalidate();
    } else {
        FadeOutHotTab();
    }
}

void TAdvToolBarPager::WndProc(TMessage& Message) {
    if (RibbonKeyMessage(Message)) return;
    switch (Message.Msg) {
    case CM_CONTROLCHANGE:
        TCustomControl::WndProc(Message);
        CMControlChange(Message);
        return;
    case WM_SIZE: WMSize(Message); return;
    case CM_MOUSEENTER:
        TCustomControl::WndProc(Message);
        if (OnMouseEnter) OnMouseEnter(this);
        return;
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case WM_ERASEBKGND: WMEraseBkgnd(Message); return;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case CM_DESIGNHITTEST: CMDesignHitTest(Message); return;
    case CM_HINTSHOW:
        TCustomControl::WndProc(Message);
        if (Message.LParam) TabHint(*reinterpret_cast<THintInfo*>(Message.LParam));
        return;
    case WM_NCHITTEST: WMNCHitTest(Message); return;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); return;
    default: TCustomControl::WndProc(Message);
    }
}

// On glass nothing is erased (the glass shows through); off it the
// background is erased as usual, into the off-screen buffer.
void TAdvToolBarPager::WMEraseBkgnd(TMessage& Message) {
    if (FIsAeroVista)
        Message.Result = 1;
    else
        TCustomControl::WndProc(Message);
}

// In the designer a press on a tab goes to the pager (it selects the page)
// instead of selecting the pager.
void TAdvToolBarPager::CMDesignHitTest(TMessage& Message) {
    const int x = static_cast<short>(LOWORD(Message.LParam)), y = static_cast<short>(HIWORD(Message.LParam));
    const TRect area = GetTabAreaRect();
    const bool inArea = x >= area.Left && x < area.Right && y >= area.Top && y < area.Bottom;
    if (ComponentState().Contains(csDesigning) && inArea && (GetAsyncKeyState(VK_LBUTTON) & 0x8000) &&
        TabAtPoint(x, y) >= 0) {
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

// The form's frame takes the pager's outer edges.
void TAdvToolBarPager::WMNCHitTest(TMessage& Message) {
    TCustomControl::WndProc(Message);
    if (ComponentState().Contains(csDesigning)) return;
    POINT p{static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
    ::ScreenToClient(GetHandle(), &p);
    if (p.y < 3 || p.x < 3 || p.x > FWidth - 6) Message.Result = HTTRANSPARENT;
}

void TAdvToolBarPager::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    {
        TFreeGuard guard(this);
        TCustomControl::MouseDown(Button, Shift, X, Y);
        if (guard.Freed()) return;
    }
    FDownPageIndex = -1;
    TRect cr = GetCaptionRect();
    // A tab group's header lies over the caption bar and is not a move handle.
    bool onGroup = TabGroupAtPos(X, Y) >= 0;
    auto in = [X, Y](const TRect& R) { return R.Left >= 0 && X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; };
    // With the scenic look (and with tabs on glass) the caption reaches over
    // the tab row where no tab lies.
    TRect wide = cr;
    if (wide.Left >= 0) wide.Bottom += FTabSettings->GetHeight();
    bool onTab = TabAtPoint(X, Y) >= 0;
    // A right click on the caption bar opens the window's system menu (off
    // the scenic look over the group headers in it too); elsewhere it is a
    // click like any other.
    if (Button == mbRight && FCaption->GetVisible() &&
        (RibbonPaintContext().Scenic ? !onGroup && !onTab && in(wide) : in(cr))) {
        ShowSystemMenu(ClientToScreen(TPoint(X, Y)), true);
        return;
    }
    // (The scroll arrows in that band stay buttons.)
    bool inCaption = !onGroup && (IsOnGlass() ? !onTab && !PtInLeftArrow(X, Y) && !PtInRightArrow(X, Y) && in(wide)
                                              : in(cr));
    // The caption bar moves the window as the system caption would.
    if (FCaption->GetVisible() && inCaption && FCanMove) {
        MoveFormByCaption(TPoint(X, Y));
        return;
    }
    FChangeActiveTab = false;
    TRect row = GetTabRowRect();
    if (Y < row.Top || Y >= row.Bottom + 4) return;
    int tab = TabAtPoint(X, Y);
    if (tab < 0) {
        // A drawn scroll arrow goes down.
        if (PtInLeftArrow(X, Y)) FLeftArrowDown = true;
        if (PtInRightArrow(X, Y)) FRightArrowDown = true;
        if (FLeftArrowDown || FRightArrowDown) InvalidateTab(-1);
        return;
    }
    TabMouseDown(tab);
}

// Only a button really held down drags (a sent click has none); a form
// maximized over the work area of the monitor under the point stays.
void TAdvToolBarPager::MoveFormByCaption(TPoint P) {
    TCustomForm* form = GetParentForm(this);
    if (!form || !form->HandleAllocated() || !(GetKeyState(VK_LBUTTON) & 0x8000)) return;
    TRect work;
    POINT screen{P.X, P.Y};
    if (HandleAllocated()) ::ClientToScreen(GetHandle(), &screen);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    if (HMONITOR monitor = MonitorFromPoint(screen, MONITOR_DEFAULTTONULL); monitor && GetMonitorInfoW(monitor, &mi))
        work = TRect(mi.rcWork.left, mi.rcWork.top, mi.rcWork.right, mi.rcWork.bottom);
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    if (form->GetWindowState() == wsMaximized && form->GetWidth() >= work.Width() - 10) return;
    ReleaseCapture();
    SendMessageW(form->GetHandle(), WM_SYSCOMMAND, 0xF011, 0);
}

// A press on a tab: the tab click event, then the page changes (with
// its push glow) or the tab shows pressed; a collapsed ribbon shows or hides
// its floating ribbon. Any handler may free the pager.
void TAdvToolBarPager::TabMouseDown(int tab) {
    TFreeGuard guard(this);
    if (OnTabClick) OnTabClick(this, tab);
    if (guard.Freed() || tab >= GetAdvPageCount()) return;
    TAdvPage* page = FAdvPages[static_cast<size_t>(tab)];
    if (tab != FActivePageIndex && page->GetTabEnabled()) {
        // The page's own handlers, run as it is shown, may free it: its tab
        // then does not glow.
        TFreeGuard pageAlive(page);
        ChangeActivePage(tab);
        if (guard.Freed()) return;
        // Also after a change that OnChanging refused: the click went to
        // another tab, and does not count toward a double click.
        FChangeActiveTab = true;
        if (!ComponentState().Contains(csDesigning) && !pageAlive.Freed()) {
            StartGlow(page, 20);
            page->FGlowState = gsPush;
        }
        Invalidate();
        FClickCount = -1;
        if (OnTabChanged) OnTabChanged(this);
        if (guard.Freed()) return;
    } else {
        FDownPageIndex = tab;
        InvalidateTab(-1);
    }
    // A collapsed ribbon shows the page in the floating ribbon, or hides it
    // again on a single click on the open page's tab.
    if (!FExpanded && !ComponentState().Contains(csDesigning)) {
        // A show stopped by a handler that freed the page ends the click.
        if (!IsFloatingRibbonShowing()) {
            if (!ShowFloatingRibbon()) return;
        } else if (FClickCount < 2) {
            HideFloatingRibbon();
        }
        if (guard.Freed()) return;
    }
    // An open application-menu frame closes.
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* style = dynamic_cast<IWinStyle*>(GetControl(i))) style->HideFrame();
}

bool TAdvToolBarPager::TabGroupClick(int Group) {
    // A group header shows the group's first usable page.
    TTabGroupItem* item = FTabGroups->GetItem(Group);
    TFreeGuard guard(this);
    for (int i = std::max(0, item->GetTabIndexStart()); i <= item->GetTabIndexEnd() && i < GetAdvPageCount(); ++i) {
        TAdvPage* page = FAdvPages[static_cast<size_t>(i)];
        if (!page->GetTabEnabled() || !page->GetTabVisible()) continue;
        if (i != FActivePageIndex) {
            ChangeActivePage(i);
            if (guard.Freed()) return false;
        }
        break;
    }
    if (OnTabGroupClick) OnTabGroupClick(this, Group);
    return !guard.Freed();
}

void TAdvToolBarPager::CaptionLayerMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
    if (!FIsAeroVista || !FCaptionLayer) return;
    // Group headers lie over the caption bar, under the layer on glass.
    int group = TabGroupAtPos(X + FCaptionLayer->GetLeft(), Y + FCaptionLayer->GetTop());
    if (group >= 0) TabGroupClick(group);
}

void TAdvToolBarPager::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    {
        TFreeGuard guard(this);
        TCustomControl::MouseUp(Button, Shift, X, Y);
        if (guard.Freed()) return;
    }
    if (FDownPageIndex >= 0) {
        FDownPageIndex = -1;
        InvalidateTab(-1);
    }
    TRect row = GetTabRowRect();
    if (FLeftArrowDown || FRightArrowDown) {
        bool left = FLeftArrowDown;
        FLeftArrowDown = FRightArrowDown = false;
        InvalidateTab(-1);
        ScrollTabs(left ? -1 : 1);
    }
    if (Y >= row.Top && Y < row.Bottom + 4) {
        int tab = TabAtPoint(X, Y);
        // A collapsed ribbon released over another enabled tab: that page
        // opens in the floating ribbon.
        if (tab >= 0 && tab != FActivePageIndex && !FExpanded && !ComponentState().Contains(csDesigning) &&
            FAdvPages[static_cast<size_t>(tab)]->GetTabEnabled()) {
            TFreeGuard guard(this);
            if (OnTabClick) OnTabClick(this, tab);
            if (guard.Freed() || tab >= GetAdvPageCount()) return;
            if (tab == FActivePageIndex) {
                FDownPageIndex = tab;
                InvalidateTab(-1);
            } else {
                ChangeActivePage(tab);
                if (guard.Freed()) return;
                FChangeActiveTab = true;
                Invalidate();
                FClickCount = -1;
                if (OnTabChanged) OnTabChanged(this);
                if (guard.Freed()) return;
            }
            if (!IsFloatingRibbonShowing() && !ShowFloatingRibbon()) return;
            if (guard.Freed()) return;
        }
        // Two clicks on the active tab within the double-click time toggle
        // the ribbon between expanded and collapsed.
        if (tab >= 0 && tab == FActivePageIndex && !FChangeActiveTab) {
            ++FClickCount;
            FDblClickTimer->SetEnabled(true);
        }
    } else if (int group = TabGroupAtPos(X, Y); group >= 0) {
        if (!TabGroupClick(group)) return;
    }
    if (FClickCount > 1 && FHidePagesOnDblClick) {
        FDblClickTimer->SetEnabled(false);
        FClickCount = 0;
        if (FExpanded)
            Collaps();
        else
            Expand();
    }
}

void TAdvToolBarPager::DblClickTimerTick(TObject*) {
    FDblClickTimer->SetEnabled(false);
    FClickCount = 0;
}

void TAdvToolBarPager::ShowSystemMenu(TPoint ScreenPoint, bool AppOwnerOnXP) {
    TCustomForm* form = GetParentForm(this);
    if (!form || !form->HandleAllocated()) return;
    HMENU menu = GetSystemMenu(form->GetHandle(), FALSE);
    if (!menu) return;
    // On XP itself the pager's menu belongs to the application's window.
    HWND owner = AppOwnerOnXP && IsWinXPOrLater() && !HasGetLocaleInfoEx() ? Application->GetHandle() : form->GetHandle();
    int command = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, ScreenPoint.X, ScreenPoint.Y, 0, owner, nullptr);
    if (command) SendMessageW(form->GetHandle(), WM_SYSCOMMAND, static_cast<WPARAM>(command), 0);
}

void TAdvToolBarPager::MouseMove(TShiftState Shift, int X, int Y) {
    {
        TFreeGuard guard(this);
        TCustomControl::MouseMove(Shift, X, Y);
        if (guard.Freed()) return;
    }
    if (ComponentState().Contains(csDesigning)) return;
    if (FHotPageIndex >= GetAdvPageCount()) FHotPageIndex = -1;
    // Above or below the tab row nothing changes: the hot tab stays lit
    // (its glow fades by itself once the pointer is off it).
    if (const TRect row = GetTabRowRect(); Y < row.Top || Y >= row.Bottom + 4) return;
    // The drawn scroll arrows follow the pointer.
    bool leftHot = PtInLeftArrow(X, Y), rightHot = PtInRightArrow(X, Y);
    if (leftHot != FLeftArrowHot || rightHot != FRightArrowHot) {
        FLeftArrowHot = leftHot;
        FRightArrowHot = rightHot;
        InvalidateTab(-1);
    }
    int hot = TabAtPoint(X, Y);
    // The hint follows the tab under the pointer; off the tabs none shows.
    if (hot < 0 || hot != FHintPageIndex) {
        FHintPageIndex = hot;
        if (Application) Application->CancelHint();
    }
    if (hot == FHotPageIndex) return;
    if (FDownPageIndex >= 0) {
        FDownPageIndex = -1;
        InvalidateTab(-1);
    }
    FadeOutHotTab();
    if (hot >= 0 && FAdvPages[static_cast<size_t>(hot)]->GetTabEnabled()) {
        FHotPageIndex = hot;
        FOldHotPageIndex = hot;
        TAdvPage* page = FAdvPages[static_cast<size_t>(hot)];
        StartGlow(page, 20);
        page->FGlowState = gsHover;
        InvalidateTab(-1);
    }
}

void TAdvToolBarPager::CompactWindowHidden(TAdvGlowButton* Button) {
    TAdvPage* page = GetActivePage();
    if (ComponentState().Contains(csDesigning) || !page || FChangeByKeyPress) {
        FChangeByKeyPress = false;
        return;
    }
    FChangeByKeyPress = false;
    POINT p;
    GetCursorPos(&p);
    HWND under = WindowFromPoint(p);
    // Only a glow button's window (its class may carry a style suffix).
    wchar_t cls[64] = {};
    const String name = under && GetClassNameW(under, cls, 64) ? UpperCase(cls) : String();
    if (name != L"TADVGLOWBUTTON" && name.rfind(L"TADVGLOWBUTTON.", 0) != 0) return;
    TAdvGlowButton* btn = page->FindCompactButton(under);
    if (!btn || btn == Button) return;
    // OnEnter and OnExit may free the button.
    TFreeGuard buttonAlive(btn);
    if (btn->CanFocus()) btn->SetFocus();
    if (buttonAlive.Freed()) return;
    btn->Invalidate();
    btn->InvokeClick();
}

void TAdvToolBarPager::TabHint(THintInfo& Info) {
    if (!FShowTabHint) {
        Info.HintStr = L"";
        return;
    }
    int index = TabAtPoint(Info.CursorPos.X, Info.CursorPos.Y);
    if (index < 0) return;
    TAdvPage* page = FAdvPages[static_cast<size_t>(index)];
    if (!page->GetTabHint().empty()) {
        Info.HintStr = page->GetTabHint();
        return;
    }
    // A caption the tab shows cut off is shown whole as the hint.
    if (!HandleAllocated()) return;
    TRect measured;
    DrawRibbonText(GetCanvas(), taLeftJustify, TRect(0, 0, 1000, 100), page->GetCaption(), L"",
                   TabAppearanceOf(index)->GetFont(), true, false, FAntiAlias == aaNone ? aaAntiAlias : FAntiAlias,
                   false, clNone, false, measured);
    if (page->FTabWidth - FCurrentTabLeftMargin - FCurrentTabRightMargin < measured.Right - measured.Left)
        Info.HintStr = page->GetCaption();
}

void TAdvToolBarPager::FadeOutHotTab() {
    if (FHotPageIndex < 0 || FHotPageIndex >= GetAdvPageCount()) return;
    TAdvPage* page = FAdvPages[static_cast<size_t>(FHotPageIndex)];
    StartGlow(page, -20);
    page->FGlowState = gsHover;
    FHotPageIndex = -1;
    InvalidateTab(-1);
}

void TAdvToolBarPager::StartGlow(TAdvPage* Page, int Increment) {
    if (!Page->GlowRunning() && !FItones && GlowSpeed > 0) {
        if (!Page->FTimer) {
            // The page's own: it glows on whichever pager it moves to.
            Page->FTimer = Create<TTimer>(Page);
            Page->FTimer->SetOnTimer(TNotifyEvent(Page, &TAdvPage::GlowTimerTick));
        }
        Page->FTimer->SetInterval(static_cast<uint32_t>(GlowSpeed));
        Page->FTimer->SetEnabled(true);
    }
    Page->FTimeInc = Increment;
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(TAdvPageCaption) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(true);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight).Default(27);
    P.Prop(L"Indent", &C::GetIndent, &C::SetIndent).Default(100);
    P.Prop(L"MinWidth", &C::GetMinWidth, &C::SetMinWidth).Default(100);
}

T_PUBLISHED(TATBTabSettings) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"LeftMargin", &C::GetLeftMargin, &C::SetLeftMargin).Default(4);
    P.Prop(L"RightMargin", &C::GetRightMargin, &C::SetRightMargin).Default(4);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight).Default(26);
    P.Prop(L"StartMargin", &C::GetStartMargin, &C::SetStartMargin).Default(60);
    P.Prop(L"EndMargin", &C::GetEndMargin, &C::SetEndMargin);
    P.Prop(L"Spacing", &C::GetSpacing, &C::SetSpacing).Default(4);
}

T_PUBLISHED(TPagerHints) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"MDICloseBtnHint", &C::GetMDICloseBtnHint, &C::SetMDICloseBtnHint);
    P.Prop(L"MDIMinimizeBtnHint", &C::GetMDIMinimizeBtnHint, &C::SetMDIMinimizeBtnHint);
    P.Prop(L"MDIMaximizeBtnHint", &C::GetMDIMaximizeBtnHint, &C::SetMDIMaximizeBtnHint);
    P.Prop(L"HelpBtnHint", &C::GetHelpBtnHint, &C::SetHelpBtnHint);
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(TAdvPage) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"AutoPosition", &C::GetAutoPosition, &C::SetAutoPosition).Default(true);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"TabHint", &C::GetTabHint, &C::SetTabHint);
    P.Prop(L"TabVisible", &C::GetTabVisible, &C::SetTabVisible).Default(true);
    P.Prop(L"TabEnabled", &C::GetTabEnabled, &C::SetTabEnabled).Default(true);
    P.Prop(L"PageIndex", &C::GetPageIndex, &C::SetPageIndex).Stored(false);
    P.Prop(L"ShortCutHint", &C::GetShortCutHint, &C::SetShortCutHint);
    P.Prop(L"ShortCutHintPos", &C::GetShortCutHintPos, &C::SetShortCutHintPos).Default(shpBottom);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"ParentShowHint");
    P.Prop(L"ShowHint");
    P.Prop(L"OnDblClick");
    P.Prop(L"OnMouseDown");
    P.Prop(L"OnMouseMove");
    P.Prop(L"OnMouseUp");
}

T_PUBLISHED(TAdvToolBarPager) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"ActivePage", &C::GetActivePage, &C::SetActivePage);
    P.Prop(L"AntiAlias", &C::GetAntiAliasOrd, &C::SetAntiAliasOrd).Type(AntiAliasTypeInfo()).Default(1);
    P.Prop(L"AutoMDIButtons", &C::GetAutoMDIButtons, &C::SetAutoMDIButtons).Default(false);
    P.Prop(L"CanMove", &C::GetCanMove, &C::SetCanMove).Default(true);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"CaptionButtons", &C::GetCaptionButtons, &C::SetCaptionButtons).Default(TCaptionButtons{cbClose, cbMinimize, cbMaximize});
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"DisabledImages", &C::GetDisabledImages, &C::SetDisabledImages);
    P.Prop(L"HidePagesOnDblClick", &C::GetHidePagesOnDblClick, &C::SetHidePagesOnDblClick).Default(true);
    P.Prop(L"Hints", &C::GetHints, &C::SetHints);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"EnableWheel", &C::GetEnableWheel, &C::SetEnableWheel).Default(true);
    P.Prop(L"TabSettings", &C::GetTabSettings, &C::SetTabSettings);
    P.Prop(L"TabGroups", &C::GetTabGroups, &C::SetTabGroups);
    P.Prop(L"Persistence", &C::GetPersistence, &C::SetPersistence);
    P.Prop(L"ToolBarStyler", &C::GetToolBarStyler, &C::SetToolBarStyler);
    P.Prop(L"ShowDisabledControlsHint", &C::GetShowDisabledControlsHint, &C::SetShowDisabledControlsHint).Default(false);
    P.Prop(L"ShowHelpButton", &C::GetShowHelpButton, &C::SetShowHelpButton).Default(true);
    P.Prop(L"ShowExpandCollapsButton", &C::GetShowExpandCollapsButton, &C::SetShowExpandCollapsButton).Default(false);
    P.Prop(L"ShowNonSelectedTabs", &C::GetShowNonSelectedTabs, &C::SetShowNonSelectedTabs).Default(false);
    P.Prop(L"ShowTabHint", &C::GetShowTabHint, &C::SetShowTabHint).Default(false);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Stored(false);
    P.Prop(L"OptionPicture", &C::GetOptionPicture, &C::SetOptionPicture);
    P.Prop(L"OptionDisabledPicture", &C::GetOptionDisabledPicture, &C::SetOptionDisabledPicture);
    P.Prop(L"PageLeftMargin", &C::GetPageLeftMargin, &C::SetPageLeftMargin).Default(0);
    P.Prop(L"PageRightMargin", &C::GetPageRightMargin, &C::SetPageRightMargin).Default(0);
    P.Prop(L"Win7ScenicRibbon", &C::GetWin7ScenicRibbon, &C::SetWin7ScenicRibbon).Default(false);
    P.Prop(L"PopupMenu");
    P.Prop(L"ShowHint").Default(false);
    P.Prop(L"ParentShowHint");
    P.Prop(L"Visible");
    P.Prop(L"TabOrder");
    P.Prop(L"TabStop").Default(true);
    P.Prop(L"OnChanging", &C::OnChanging);
    P.Prop(L"OnChange", &C::OnChange);
    P.Prop(L"OnTabChanged", &C::OnTabChanged);
    P.Prop(L"OnTabClick", &C::OnTabClick);
    P.Prop(L"OnTabDblClick", &C::OnTabDblClick);
    P.Prop(L"OnTabGroupClick", &C::OnTabGroupClick);
    P.Prop(L"OnCloseButtonClick", &C::OnCloseButtonClick);
    P.Prop(L"OnMinButtonClick", &C::OnMinButtonClick);
    P.Prop(L"OnMaxButtonClick", &C::OnMaxButtonClick);
    P.Prop(L"OnHelpClick", &C::OnHelpClick);
    P.Prop(L"OnExpand", &C::OnExpand);
    P.Prop(L"OnCollaps", &C::OnCollaps);
    P.Prop(L"OnFloatingRibbonHide", &C::OnFloatingRibbonHide);
    P.Prop(L"OnMouseEnter", &C::OnMouseEnter);
    P.Prop(L"OnMouseLeave", &C::OnMouseLeave);
    P.Prop(L"OnDblClick");
    P.Prop(L"OnEnter");
    P.Prop(L"OnExit");
    P.Prop(L"OnMouseDown");
    P.Prop(L"OnMouseMove");
    P.Prop(L"OnMouseUp");
    P.Prop(L"OnKeyDown");
    P.Prop(L"OnKeyUp");
    P.Prop(L"OnKeyPress");
}
