#include "AdvToolBar.h"

#include "AdvDockPanel.h"

#include "ActnList.h"
#include "Forms.h"
#include "TypInfo.h"

#include <algorithm>

namespace {

constexpr int32_t kToolBarVersion = (5 << 24) | (4 << 16) | (0 << 8) | 2;

// Space left of the first control: the drag grip of a docked toolbar.
constexpr int kControlMargin = 3;

// Posted when a button's menu has closed: the loan goes back afterwards,
// outside the popup's own message loop.
constexpr UINT WM_ATB_MENUCLOSED = 5120;

}  // namespace

// ---------------------------------------------------------------------------
// TAdvCustomToolBar

TAdvCustomToolBar::TAdvCustomToolBar(TComponent* AOwner)
    : TCustomControl(AOwner),
      FCaptionFont(Create<TFont>()),
      FPersistence(new TPersistence(this)),
      FOfficeHint(Create<TAdvHintInfo>()) {
    FATBControls = Create<TDbgList>();
    FRUControls = Create<TDbgList>();
    FLUHidedControls = Create<TDbgList>();
    FSeqControlList = Create<TDbgList>();
    ControlStyle.Include(csAcceptsControls);
    ControlStyle.Exclude(csOpaque);
    SetDoubleBuffered(true);
    FInternalToolBarStyler = Create<TCustomAdvToolBarStyler>(this);
    FInternalToolBarStyler->SetName(L"InternalStyler");
    FInternalToolBarStyler->SetSubComponent(true);
    FCurrentToolBarStyler = FInternalToolBarStyler;
    FInternalToolBarStyler->AddControl(this);
    FPersistence->SetSection(L"UnDockedAdvToolBars");
    FIOptionPicture = Create<TGDIPPicture>();
    FIOptionDisabledPicture = Create<TGDIPPicture>();
    FIOptionPicture->OnChange = TNotifyEvent(this, &TAdvCustomToolBar::OptionPictureChanged);
    FIOptionDisabledPicture->OnChange = TNotifyEvent(this, &TAdvCustomToolBar::OptionPictureChanged);
    FICompactPicture = Create<TGDIPPicture>();
    FICompactPicture->OnChange = TNotifyEvent(this, &TAdvCustomToolBar::CompactPictureChanged);
    FAutoSize = true;
    SetShowHint(true);
    SetParentShowHint(false);
    SetBounds(0, 0, 150, 26);
    // Until the first layout the toolbar is as long as its minimum length.
    GetConstraints()->SetMinWidth(FMinLength);
    GetConstraints()->SetMaxWidth(FMinLength);
}

TAdvCustomToolBar::~TAdvCustomToolBar() {
    FDestroying = true;
    // The form may outlive the toolbar: its window must not reach us again.
    RemoveMDIHook();
    // Items lent to the open drop-down go back to their menu item: the
    // pop-up is ours and would take them along (a handler of the drop-down
    // may free the toolbar while they are on loan).
    RestoreButtonMenu();
    if (FMenu && FMenu->OnChange == TMenuChangeEvent(this, &TAdvCustomToolBar::MenuChanged)) FMenu->OnChange = nullptr;
    ReleaseMenuBarHooks(this);
    FreeOptionWindow();
    if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) FToolBarStyler->RemoveControl(this);
    FreeAndNil(FCaptionFont);
    FreeAndNil(FOfficeHint);
    FreeAndNil(FIOptionPicture);
    FreeAndNil(FICompactPicture);
    FreeAndNil(FIOptionDisabledPicture);
    delete FTimer;
    FTimer = nullptr;
    delete FOptionTimer;
    FOptionTimer = nullptr;
    delete FPersistence;
    FPersistence = nullptr;
    FreeAndNil(FATBControls);
    FreeAndNil(FRUControls);
    FreeAndNil(FLUHidedControls);
    FreeAndNil(FSeqControlList);
}

String TAdvCustomToolBar::GetVersion() const { return VersionNumberText(static_cast<uint32_t>(GetVersionNr())); }
int32_t TAdvCustomToolBar::GetVersionNr() const { return kToolBarVersion; }

void TAdvCustomToolBar::Loaded() {
    // Aligning and laying out run the size handlers, which may free the
    // toolbar; so do a stored floating position undocking it, the menu
    // buttons sizing themselves and the customizer rebuilding the bar.
    TFreeGuard guard(this);
    TCustomControl::Loaded();
    if (guard.Freed()) return;
    // The grip's cursor gives way to the toolbar's own as read.
    FOldCursor = GetCursor();
    // The styler read with the toolbar (or its parent's) is current before
    // anything measures: captions take its fonts as the controls are laid out.
    ResolveStyler();
    if (guard.Freed()) return;

    // Every child read is listed by its place, those listed as they were
    // read too; the recently-used list starts in that order.
    BuildControlList();
    // Streamed children joined before the toolbar was complete: they take
    // the toolbar's hooks (a ribbon button sizes itself to the group's rows
    // through them) before they are laid out.
    for (int i = 0; i < FATBControls->Count(); ++i) PrepareJoiningControl(GetToolBarControls(i));
    ArrangeControls();
    if (guard.Freed()) return;
    BuildSequenceList(FSeqControlList, true);

    // The stored place and the controls' stored visibility are part of
    // loading: the toolbar is not complete before they are read.
    if (FPersistence->GetEnabled() && !ComponentState().Contains(csDesigning)) {
        LoadFromStore(this, [this] { LoadPosition(); });
        if (guard.Freed()) return;
    }
    if (ComponentState().Contains(csDesigning)) {
        FMenuImages = FMenu ? FMenu->GetImages() : nullptr;
        FTempMenuItemCount = 0;
    }
    // The menu may have changed after the buttons were made from it.
    if (FMenu) {
        AdjustButtonSizes(true);
        if (guard.Freed()) return;
        UpdateMenu();
        if (guard.Freed()) return;
    }
    // The form's hook waited for the form to be complete.
    if (FAutoMDIButtons) {
        FAutoMDIButtons = false;
        SetAutoMDIButtons(true);
        if (guard.Freed()) return;
    }
    // The toolbar as designed is the layout a customizer resets to; its
    // customized layout is then laid over it.
    if (auto* customizer = dynamic_cast<IAdvToolBarCustomizer*>(FCustomizer)) {
        customizer->CustomizedToolBarLoaded();
        if (guard.Freed()) return;
    }

    ApplyStylerToControls();
    FPropertiesLoaded = true;

    if (auto* page = dynamic_cast<IAdvToolBarPage*>(FParent); page && page->PageHostedByPager()) {
        // The pager's styler may have been set after the group was read.
        SetParentStyler(FParentStyler);
        if (guard.Freed()) return;
        // Key tips are placed by rows only in a ribbon.
        if (!ComponentState().Contains(csDesigning)) UpdateButtonRows();
        if (guard.Freed()) return;
    }
    // The styler's look replaced the pager's tones that the streamed buttons
    // took as they joined: they take them again, as a button joining later
    // keeps them.
    if (PagerColorTones())
        for (int i = 0; i < FATBControls->Count(); ++i)
            if (auto* glow = dynamic_cast<TAdvCustomGlowButton*>(GetToolBarControls(i))) PrepareJoiningControl(glow);
    // A designer's copy of an internal styler, the toolbar's own or its last
    // dock panel's, is no styler to keep a reference to.
    if (ComponentState().Contains(csDesigning) && !FParentStyler && FToolBarStyler &&
        (FToolBarStyler == FInternalToolBarStyler ||
         IsLastDockInternalStyler(FToolBarStyler)))
        SetToolBarStyler(nullptr);
}

void TAdvCustomToolBar::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    if (IsHorizontalBar() && FToolBarState != tsFloating && !FAutoPositionControls && FShowCaption && IsOnRibbonPage())
        Rect = GetControlsRect();
}

bool TAdvCustomToolBar::IsOnRibbonPage() const { return dynamic_cast<IAdvToolBarPage*>(FParent) != nullptr; }

namespace {

// A styler on its way out is never taken.
bool UsableStyler(TCustomAdvToolBarStyler* S) { return S && !S->ComponentState().Contains(csDestroying); }

}  // namespace

TCustomAdvToolBarStyler* TAdvCustomToolBar::HandedDownStyler() const {
    if (!FParentStyler) return nullptr;
    // A floating toolbar keeps the look of the panel it last docked in.
    TCustomAdvToolBarStyler* styler = nullptr;
    if (TCustomAdvToolBarStyler* dockStyler = LastDockStyler(); UsableStyler(dockStyler)) styler = dockStyler;
    // A group takes its pager's, only from a page the pager (or its floating
    // ribbon) holds: a window or control between them hands nothing down.
    if (auto* page = dynamic_cast<IAdvToolBarPage*>(FParent))
        if (TCustomAdvToolBarStyler* pagerStyler = page->PageToolBarStyler(); UsableStyler(pagerStyler))
            styler = pagerStyler;
    return styler;
}

bool TAdvCustomToolBar::IsToolBarStylerStored() const {
    // The container hands it down again when the form is read; stored under
    // every group it would copy an unnamed styler of the pager's there.
    return !FToolBarStyler || FToolBarStyler != HandedDownStyler();
}

void TAdvCustomToolBar::ResolveStyler() {
    if (FDestroying) return;
    TCustomAdvToolBarStyler* styler = UsableStyler(FToolBarStyler) ? FToolBarStyler : nullptr;
    if (TCustomAdvToolBarStyler* handed = HandedDownStyler()) styler = handed;
    // With ParentStyler the property takes the styler handed down; the
    // toolbar is told of the changes of the styler the property holds.
    if (styler != FToolBarStyler) {
        if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) FToolBarStyler->RemoveControl(this);
        FToolBarStyler = styler;
        if (styler && styler != FInternalToolBarStyler) styler->AddControl(this);
    }
    TCustomAdvToolBarStyler* current = FToolBarStyler ? FToolBarStyler : FInternalToolBarStyler;
    if (current == FCurrentToolBarStyler) return;
    FCurrentToolBarStyler = current;
    Invalidate();
    RestyleControls();
}

void TAdvCustomToolBar::RestyleControls() {
    if (FDestroying || ComponentState().Contains(csLoading)) return;
    // Captions measure with the new styler's fonts; the buttons' resize
    // handlers may free the toolbar.
    TFreeGuard alive(this);
    if (FParent) AdjustButtonSizes(false);
    if (alive.Freed()) return;
    ApplyStylerToControls();
}

void TAdvCustomToolBar::SetToolBarStyler(TCustomAdvToolBarStyler* Value) {
    // Setting nil again still finds the parent's styler anew.
    if (FToolBarStyler == Value && Value) return;
    if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) FToolBarStyler->RemoveControl(this);
    FToolBarStyler = Value;
    // ParentStyler stays as it is: a parent's styler takes the property's
    // place while it is on.
    if (TCustomAdvToolBarStyler* handed = FDestroying ? nullptr : HandedDownStyler()) FToolBarStyler = handed;
    if (FToolBarStyler && FToolBarStyler != FInternalToolBarStyler) FToolBarStyler->AddControl(this);
    FCurrentToolBarStyler = FToolBarStyler ? FToolBarStyler : FInternalToolBarStyler;
    Invalidate();
    // The buttons take the styler's look again even when it stayed: a look
    // given to one by hand goes.
    TFreeGuard alive(this);
    RestyleControls();
    if (!alive.Freed()) Invalidate();
}

void TAdvCustomToolBar::SetParentStyler(bool Value) {
    // Switching it on again finds the parent's styler anew (a pager's that
    // changed since); any change starts the resolution from no styler.
    if (FParentStyler == Value && !Value) return;
    FParentStyler = Value;
    SetToolBarStyler(nullptr);
}

void TAdvCustomToolBar::StylerChanged(TToolBarChangeKind Kind) {
    if (FDestroying) return;
    // Children with a parent colour follow the styler's.
    SetColor(FCurrentToolBarStyler->GetColor()->GetColor());
    // Only a change of the colours or of the glow looks restyles the glow
    // buttons: any other kind would overwrite the tones of a ribbon, or a
    // look a button was given by hand.
    if (Kind == ckColors || Kind == ckGlow) {
        ApplyStylerToControls();
        UpdateCompactButtonAppearance();
    }
    // Laying out and sizing run the resize handlers, which may free the
    // toolbar.
    TFreeGuard alive(this);
    if (Kind == ckGrip) {
        // The grip may have appeared or gone: the start offset changed. A
        // ribbon group shows no grip, but is laid out again all the same.
        ArrangeControls();
        if (alive.Freed()) return;
        if (!UpdateHiddenControls()) return;
    }
    // The menu buttons measure their captions with the menu styler's font.
    if (Kind == ckMenu && !ComponentState().Contains(csLoading)) {
        AdjustButtonSizes(true);
        if (alive.Freed()) return;
    }
    UpdateContainers();
    Invalidate();
}

void TAdvCustomToolBar::ApplyStylerToControls() {
    if (FDestroying) return;
    // Glow buttons take the styler's glow look (the compact one while the
    // group is folded); the other items read the styler when they paint,
    // and those that follow a library style take the styler's family
    // (user-defined colours, tsCustom, pass nothing on).
    TGlowButtonAppearance* look = IsCompact() ? FCurrentToolBarStyler->GetCompactGlowButtonAppearance()
                                                   : FCurrentToolBarStyler->GetGlowButtonAppearance();
    const bool family =
        dynamic_cast<IKelmStyle*>(FCurrentToolBarStyler) && FCurrentToolBarStyler->GetKelmStyle() != tsCustom;
    for (int i = 0; i < FATBControls->Count(); ++i) {
        auto* c = static_cast<TControl*>(FATBControls->Get(i));
        if (auto* glow = dynamic_cast<TAdvCustomGlowButton*>(c))
            glow->SetAppearance(look);
        else if (auto* follower = dynamic_cast<IKelmStyle*>(c); follower && family)
            follower->SetComponentStyle(FCurrentToolBarStyler->GetKelmStyle());
        c->Invalidate();
    }
}

// ---------------------------------------------------------------------------
// Colour tones

IAdvToolBarPage* TAdvCustomToolBar::GetOwningPage() const {
    IAdvToolBarPage* page = dynamic_cast<IAdvToolBarPage*>(FParent);
    // A clone in a compact window answers for the group it stands for.
    auto* window = dynamic_cast<IAdvToolBarDropDownWindow*>(FParent);
    if (TAdvCustomToolBar* source = window ? window->DropDownSourceToolBar() : nullptr; source && source != this)
        page = dynamic_cast<IAdvToolBarPage*>(source->GetParent());
    // A page in the floating ribbon stands for the page it copies.
    if (IAdvToolBarPage* copied = page ? page->PageCopiedFrom() : nullptr) page = copied;
    return page;
}

bool TAdvCustomToolBar::PagerUsesColorTones() const {
    IAdvToolBarPage* page = GetOwningPage();
    return page && page->PageTonesToolBarAppearance() != nullptr;
}

const TColorTones* TAdvCustomToolBar::PagerColorTones() const {
    IAdvToolBarPage* page = GetOwningPage();
    return page && PagerUsesColorTones() ? page->PageColorTones() : nullptr;
}

void TAdvCustomToolBar::ApplyColorTones() {
    if (FDestroying) return;
    const TColorTones* tones = PagerColorTones();
    if (!tones) return;
    ToneCompactButton();
    // A folded group shows only its compact button; its clone's buttons took
    // the tones as they joined the clone.
    if (!IsCompact())
        for (int i = 0; i < FATBControls->Count(); ++i) {
            TControl* c = GetToolBarControls(i);
            if (auto* glow = dynamic_cast<TAdvCustomGlowButton*>(c)) {
                glow->SetColorTones(*tones);
            } else if (TWinControl* container = AsControlFrame(c)) {
                for (int j = 0; j < container->GetControlCount(); ++j)
                    if (auto* inner = dynamic_cast<TAdvGlowButton*>(container->GetControl(j))) inner->SetColorTones(*tones);
            }
        }
    Invalidate();
}

void TAdvCustomToolBar::ResetColorTones() {
    if (FDestroying) return;
    UpdateCompactButtonAppearance();
    // The glow buttons took the tones' look over their own: without giving
    // the styler's back they would keep the tones after these are gone.
    if (!IsCompact()) {
        ApplyStylerToControls();
        for (int i = 0; i < FATBControls->Count(); ++i)
            if (auto* frame = dynamic_cast<IAdvToolBarControlFrame*>(GetToolBarControls(i))) frame->FrameUpdateStyle();
    }
    Invalidate();
}

void TAdvCustomToolBar::UpdateContainers() {
    for (int i = 0; i < FATBControls->Count(); ++i)
        if (TWinControl* container = AsControlFrame(GetToolBarControls(i))) container->Invalidate();
}

void TAdvCustomToolBar::SetHideOnEmpty(bool Value) { FHideOnEmpty = Value; }

void TAdvCustomToolBar::PrepareJoiningControl(TControl* AControl) {
    auto* glow = dynamic_cast<TAdvCustomGlowButton*>(AControl);
    if (!glow) return;
    if (FCurrentToolBarStyler) {
        if (const TColorTones* tones = PagerColorTones())
            glow->SetColorTones(*tones);
        else
            glow->SetAppearance(FCurrentToolBarStyler->GetGlowButtonAppearance());
    }
    if (ComponentState().Contains(csDesigning)) return;
    if (dynamic_cast<IAdvToolBarPage*>(FParent)) {
        glow->FOnInternalKeyDown = TKeyEvent(this, &TAdvCustomToolBar::GlowButtonKeyDown);
        glow->FOnSetButtonSize = TSetButtonSizeEvent(this, &TAdvCustomToolBar::GlowButtonSetSize);
        glow->FOnGetShortCutHintPos = TOnGetShortCutHintPos(this, &TAdvCustomToolBar::GlowButtonGetShortCutHintPos);
    } else if (DockSite()) {
        glow->FOnInternalClick = TNotifyEvent(this, &TAdvCustomToolBar::GlowButtonInternalClick);
    }
}

void TAdvCustomToolBar::UnhookLeavingControl(TControl* AControl) {
    auto* glow = dynamic_cast<TAdvCustomGlowButton*>(AControl);
    // The buttons of a folded group keep its hooks on the group's clone:
    // they still size themselves to the group's rows there.
    if (!glow || IsCompact()) return;
    // A button that moves on must not call back into a toolbar that may be
    // gone by the time it next sizes itself or hears a key.
    if (glow->FOnInternalKeyDown.Data() == this) glow->FOnInternalKeyDown.Clear();
    if (glow->FOnSetButtonSize.Data() == this) glow->FOnSetButtonSize.Clear();
    if (glow->FOnGetShortCutHintPos.Data() == this) glow->FOnGetShortCutHintPos.Clear();
    if (glow->FOnInternalClick.Data() == this) glow->FOnInternalClick.Clear();
}

void TAdvCustomToolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    ClearWatched(FFloatTimer, AComponent);
    FDockList.erase(std::remove_if(FDockList.begin(), FDockList.end(),
                                   [AComponent](const TDockCandidate& c) { return static_cast<TComponent*>(c.Panel) == AComponent; }),
                    FDockList.end());
    bool stylerGone = false;
    if (AComponent == FCurrentToolBarStyler && AComponent != FInternalToolBarStyler) {
        // Dropped before anything asks it to let go of the toolbar.
        FCurrentToolBarStyler = FInternalToolBarStyler;
        stylerGone = true;
    }
    if (ClearWatched(FToolBarStyler, AComponent)) {
        stylerGone = true;
    }
    if (stylerGone && !FDestroying) {
        ResolveStyler();
        Invalidate();
    }
    if (ClearWatched(FImages, AComponent)) {
        // The buttons drew from it, whoever owns them: their indexes no
        // longer name an image (a button told later finds no list to match).
        if (!FDestroying)
            for (int i = 0; i < FATBControls->Count(); ++i)
                if (auto* b = dynamic_cast<TAdvCustomToolBarButton*>(GetToolBarControls(i))) b->SetImageIndex(-1);
        Invalidate();
    }
    if (ClearWatched(FDisabledImages, AComponent)) Invalidate();
    ClearWatched(FOptionMenu, AComponent);
    if (ClearWatched(FMenu, AComponent)) {
        // The buttons made for the menu's items go with the menu.
        if (!FDestroying) FreeMenuButtons();
    }
    if (AComponent == FMergedMenu && !FDestroying) UnmergeMenu(FMergedMenu);
    ClearWatched(FTempMenu, AComponent);
    ClearWatched(FButtonMenu, AComponent);
    if (static_cast<void*>(AComponent) == static_cast<void*>(FOptionWindow)) {
        FOptionWindow = nullptr;
        FOptionWindowPanel = nullptr;
    }
    if (static_cast<void*>(AComponent) == static_cast<void*>(FOptionWindowPanel)) FOptionWindowPanel = nullptr;
    ClearWatched(FCustomizer, AComponent);
    // A toolbar may outlive the panel it last docked in and the form it
    // floated over: a drag, a close or a float must not reach them then.
    DockNotification(AComponent);
    ClearWatched(FParentForm, AComponent);
    MDIListNotification(AComponent);
    if (auto* c = dynamic_cast<TControl*>(AComponent); c && FATBControls) {
        // No list keeps a control that goes.
        RemoveToolBarControl(c);
        FRUControls->Remove(c);
        FLUHidedControls->Remove(c);
        FSeqControlList->Remove(c);
        ClearWatched(FMenuButton, c);
        ClearWatched(FLastMenuButton, c);
        ClearWatched(FHotButton, c);
        ClearWatched(FHintCtrl, c);
    }
}

void TAdvCustomToolBar::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    SetText(Value);
    Invalidate();
}

void TAdvCustomToolBar::SetCaptionHeight(int32_t Value) {
    if (FCaptionHeight == Value) return;
    FCaptionHeight = Value;
    // The caption band moves the controls only while it shows; the size
    // stays until the next layout that resizes.
    if (FShowCaption) ArrangeControls(false);
    Invalidate();
}

void TAdvCustomToolBar::SetCaptionPosition(AdvToolBar::TCaptionPosition Value) {
    if (FCaptionPosition == Value) return;
    FCaptionPosition = Value;
    // The caption band moves the controls only while it shows; the size
    // stays until the next layout that resizes.
    if (FShowCaption) ArrangeControls(false);
    Invalidate();
}

void TAdvCustomToolBar::SetCaptionAlignment(TAlignment Value) {
    if (FCaptionAlignment == Value) return;
    FCaptionAlignment = Value;
    Invalidate();
}

void TAdvCustomToolBar::SetShowCaption(bool Value) {
    if (FShowCaption == Value) return;
    FShowCaption = Value;
    ArrangeControls();
    Invalidate();
}

void TAdvCustomToolBar::SetShowRightHandle(bool Value) {
    if (FShowRightHandle == Value) return;
    FShowRightHandle = Value;
    FPopupIndicatorWidth = Value ? 14 : 4;
    // Its row may size the panel, whose resize handlers may free it and
    // this toolbar with it.
    TFreeGuard alive(this);
    ArrangeControls();
    if (alive.Freed()) return;
    if (DockedInSite() && !DockSite()->ArrangeToolBarRow(this)) return;
    if (!alive.Freed()) Invalidate();
}

void TAdvCustomToolBar::SetShowOptionIndicator(bool Value) {
    if (FShowOptionIndicator == Value) return;
    FShowOptionIndicator = Value;
    Invalidate();
}

bool TAdvCustomToolBar::MaySwitchOffAutoLayout() const {
    // Only a fixed toolbar (a group, or one placed by hand) may stop sizing
    // and laying itself out. One in a dock panel or floating may not, nor one
    // without a parent yet: it counts as docked until it gets one, and would
    // otherwise enter a dock panel without the limits its row relies on.
    // (A form description sets the parent before the properties.)
    return FToolBarState == tsFixed && !DockSite();
}

void TAdvCustomToolBar::SetAutoPositionControls(bool Value) {
    if (FAutoPositionControls == Value) return;
    if (!Value && !MaySwitchOffAutoLayout()) return;
    FAutoPositionControls = Value;
    if (Value)
        ArrangeControls();
    else
        SetAutoSize(false);
}

void TAdvCustomToolBar::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    if (!Value && !MaySwitchOffAutoLayout()) return;
    TCustomControl::SetAutoSize(Value);
    if (!Value) {
        // The limits were those of its own sizing: a group folded into its
        // compact button, or placed by hand, takes any width.
        TSizeConstraints* k = GetConstraints();
        k->SetMinWidth(0);
        k->SetMinHeight(0);
        k->SetMaxWidth(0);
        k->SetMaxHeight(0);
    }
    ArrangeControls();
}

void TAdvCustomToolBar::SetImages(TCustomImageList* Value) {
    TCustomImageList* old = FImages;
    if (!SetWatched(this, FImages, Value, FDisabledImages)) return;
    bool loading = ComponentState().Contains(csLoading);
    // The bar's and its controls' resize handlers may free a control, the
    // bar or the list.
    TFreeGuard alive(this);
    if (old) {
        // The thickness follows the change of the image size.
        int dh = (Value ? Value->GetHeight() : 0) - old->GetHeight();
        int dw = (Value ? Value->GetWidth() : 0) - old->GetWidth();
        if (IsHorizontalBar())
            SetBounds(FLeft, FTop, FWidth, FHeight + dh);
        else
            SetBounds(FLeft, FTop, FWidth + dw, FHeight);
        if (alive.Freed()) return;
        if (FToolBarState == tsFloating && !loading) FSizeAtDock += dh;
    }
    if (IsGroupHosted()) {
        // A ribbon group's glow buttons draw from the list too: every
        // control fits itself to the new images.
        for (int i = 0; i < FATBControls->Count(); ++i) {
            auto* c = static_cast<TControl*>(FATBControls->Get(i));
            TFreeGuard control(c);
            c->AdjustSize();
            if (alive.Freed()) return;
            if (control.Freed()) {
                if (FATBControls->IndexOf(c) < 0) --i;
                continue;
            }
            c->Invalidate();
        }
    } else if (!AdjustControlSizes()) {
        return;
    }
    ArrangeControls();
    if (alive.Freed()) return;
    if (FImages) {
        if (!AdjustControlSizes()) return;
        for (int i = 0; i < FATBControls->Count(); ++i)
            if (auto* b = dynamic_cast<TAdvCustomToolBarButton*>(GetToolBarControls(i))) b->GenerateShade();
    }
    if (FToolBarState == tsFloating && !loading) {
        FSizeAtDock = GetDockedThickness();
        ArrangeControls();
    }
    Invalidate();
}

bool TAdvCustomToolBar::AdjustControlSizes() {
    // A control's resize handler may free it, another control or the bar.
    TFreeGuard alive(this);
    for (int i = 0; i < FATBControls->Count(); ++i) {
        auto* item = dynamic_cast<TAdvCustomToolBarControl*>(GetToolBarControls(i));
        if (!item) continue;
        TFreeGuard control(item);
        static_cast<TControl*>(item)->AdjustSize();
        if (alive.Freed()) return false;
        if (control.Freed()) {
            if (FATBControls->IndexOf(item) < 0) --i;
            continue;
        }
        item->Invalidate();
    }
    return true;
}

void TAdvCustomToolBar::AdjustButtonSizes(bool MenuButtonsOnly) {
    // A button's resize handler may free it, or the toolbar.
    TFreeGuard alive(this);
    for (int i = 0; i < FATBControls->Count(); ++i) {
        auto* b = dynamic_cast<TAdvCustomToolBarButton*>(GetToolBarControls(i));
        if (!b || (MenuButtonsOnly && !dynamic_cast<TAdvToolBarMenuButton*>(b))) continue;
        TFreeGuard button(b);
        static_cast<TControl*>(b)->AdjustSize();
        if (alive.Freed()) return;
        if (button.Freed() && FATBControls->IndexOf(b) < 0) --i;
    }
}

void TAdvCustomToolBar::UpdateImagesShade() {
    if (!FImages) return;
    if (!AdjustControlSizes()) return;
    for (int i = 0; i < FATBControls->Count(); ++i)
        if (auto* b = dynamic_cast<TAdvCustomToolBarButton*>(GetToolBarControls(i))) b->GenerateShade();
}

void TAdvCustomToolBar::SetAllowFloating(bool Value) {
    // A floating toolbar stays floatable.
    FAllowFloating = Value || FToolBarState == tsFloating;
}

void TAdvCustomToolBar::SetLocked(bool Value) {
    // A floating toolbar cannot be locked.
    FLocked = Value && FToolBarState != tsFloating;
}

void TAdvCustomToolBar::SetAutoArrangeButtons(bool Value) {
    if (FAutoArrangeButtons == Value) return;
    FAutoArrangeButtons = Value;
    if (!Value && !ComponentState().Contains(csLoading) && FAutoRUL) FRUControls->AssignList(FATBControls);
}

void TAdvCustomToolBar::SetDisabledImages(TCustomImageList* Value) {
    if (!SetWatched(this, FDisabledImages, Value, FImages)) return;
    if (AdjustControlSizes()) Invalidate();
}

void TAdvCustomToolBar::SetOptionMenu(TPopupMenu* Value) {
    SetWatched(this, FOptionMenu, Value);
}

int32_t TAdvCustomToolBar::GetToolBarIndex() const {
    auto* page = dynamic_cast<IAdvToolBarPage*>(FParent);
    return page ? page->ToolBarIndexOf(const_cast<TAdvCustomToolBar*>(this)) : -1;
}

void TAdvCustomToolBar::SetToolBarIndex(int32_t Value) {
    auto* page = dynamic_cast<IAdvToolBarPage*>(FParent);
    if (!page) return;
    // The page lists its groups among its children: the highest index one
    // of them holds tells how many there are.
    int count = 0;
    for (int i = 0; i < FParent->GetControlCount(); ++i)
        if (auto* bar = dynamic_cast<TAdvCustomToolBar*>(FParent->GetControl(i)))
            count = std::max(count, page->ToolBarIndexOf(bar) + 1);
    if (count == 0) return;
    const int index = std::clamp(Value, 0, count - 1);
    // Moving a group on its page is the page's work; the page arranges its
    // groups again.
    if (index != GetToolBarIndex()) page->MoveToolBarTo(this, index);
    SetTabOrder(index);
}

TControl* TAdvCustomToolBar::GetToolBarControls(int Index) const {
    if (Index < 0 || Index >= FATBControls->Count()) return nullptr;
    return static_cast<TControl*>(FATBControls->Get(Index));
}

void TAdvCustomToolBar::ListControl(TControl* AControl) {
    if (!AControl || AControl->GetParent() != this) return;
    if (dynamic_cast<IAdvToolBarDropDownWindow*>(AControl)) return;
    if (FATBControls->IndexOf(AControl) >= 0) return;
    if (IsGroupHosted()) {
        // Layout order is the order of Left (then Top) as read.
        int pos = 0;
        while (pos < FATBControls->Count()) {
            auto* c = static_cast<TControl*>(FATBControls->Get(pos));
            if (c->GetLeft() > AControl->GetLeft() || (c->GetLeft() == AControl->GetLeft() && c->GetTop() > AControl->GetTop()))
                break;
            ++pos;
        }
        FATBControls->Insert(pos, AControl);
    } else {
        FATBControls->Insert(FindInsertIndex(-1, AControl->GetLeft(), AControl->GetTop()), AControl);
    }
    if (FAutoRUL && FRUControls->IndexOf(AControl) < 0) FRUControls->Add(AControl);
    // A list membership, linked until the control or the toolbar goes.
    AControl->FreeNotification(this);
}

void TAdvCustomToolBar::RemoveToolBarControl(TControl* AControl) {
    if (!FATBControls) return;
    FATBControls->Remove(AControl);
    if (FAutoRUL) {
        FRUControls->Remove(AControl);
        FLUHidedControls->Remove(AControl);
    }
}

void TAdvCustomToolBar::CMControlChange(TMessage& Message) {
    auto* control = reinterpret_cast<TControl*>(Message.WParam);
    // The toolbar moving its own controls between parents (the overflow, the
    // option drop-down, a size step) neither adds nor removes one. A control
    // a handler moves while the toolbar lays itself out does come or go.
    if (FInternalControlUpdation) return;
    // The option drop-down and the compact window are child windows of the
    // toolbar, never controls of it, docked or on a ribbon page.
    if (dynamic_cast<IAdvToolBarDropDownWindow*>(control)) return;
    if (!IsGroupHosted()) {
        if (FDestroying || ComponentState().Contains(csDestroying)) return;
        if (Message.LParam)
            ControlInserted(control);
        else
            ControlRemoved(control);
        return;
    }
    if (Message.LParam) {
        // Controls read with the group join its list in its Loaded, ordered
        // by their places.
        if (!ComponentState().Contains(csLoading)) ControlInserted(control);
    } else {
        UnhookLeavingControl(control);
        RemoveToolBarControl(control);
        if (!FDestroying && !ComponentState().Contains(csDestroying)) ArrangeControls();
    }
}

void TAdvCustomToolBar::CMMouseEnter(TMessage& Message) {
    TCustomControl::WndProc(Message);
    // Only a ribbon group has a hot look; a docked toolbar keeps its colours.
    if (!IsGroupHosted() || ComponentState().Contains(csDesigning)) return;
    FHot = true;
    StartHoverFade(20);
    Invalidate();
}

void TAdvCustomToolBar::StartHoverFade(int32_t Step) {
    FTimeInc = Step;
    FGlowState = gsHover;
    if (FTimer) return;
    FTimer = Create<TTimer>(this);
    FTimer->SetInterval(static_cast<uint32_t>(GlowSpeed));
    FTimer->SetOnTimer(TNotifyEvent(this, &TAdvCustomToolBar::HoverFadeTimer));
    FTimer->SetEnabled(true);
}

void TAdvCustomToolBar::HoverFadeTimer(TObject*) {
    if (FGlowState != gsHover) return;
    FStepHover += FTimeInc;
    // Without a hot colour there is nothing to fade to: the fade stops at once.
    TCustomAdvToolBarStyler* styler = GetCurrentToolBarStyler();
    bool noHot = styler && styler->GetColorHot()->GetColor() == clNone;
    bool ended = (FStepHover > 100 && FTimeInc > 0) || (FStepHover < 0 && FTimeInc < 0) || noHot;
    if (ended) {
        FStepHover = std::clamp(FStepHover, 0, 100);
        FGlowState = gsNone;
        TTimer* t = FTimer;
        FTimer = nullptr;
        delete t;
    }
    // Transparent controls, and those inside containers, show the group's
    // new colour too.
    RepaintTransparentControls();
    for (int i = 0; i < FATBControls->Count(); ++i)
        if (TWinControl* box = AsControlFrame(GetToolBarControls(i)))
            for (int j = 0; j < box->GetControlCount(); ++j) box->GetControl(j)->Invalidate();
}

void TAdvCustomToolBar::CMMouseLeave(TMessage& Message) {
    TCustomControl::WndProc(Message);
    if (GetCursor() == crSizeAll) SetCursor(FOldCursor);
    if (FHotPopupIndicator || FDownPopupIndicator) {
        FHotPopupIndicator = FDownPopupIndicator = false;
        DrawRightHandle();
    }
    if (FToolBarState == tsFloating) {
        if (FHotCustomizedBtn || FDownCustomizedBtn || FHotCloseBtn || FDownCloseBtn) {
            FHotCustomizedBtn = FDownCustomizedBtn = FHotCloseBtn = FDownCloseBtn = false;
            Invalidate();
        }
    } else {
        bool mdi = FMDIHotCloseBtn || FMDIDownCloseBtn || FMDIHotMaxBtn || FMDIDownMaxBtn || FMDIHotMinBtn || FMDIDownMinBtn;
        FMDIHotCloseBtn = FMDIDownCloseBtn = FMDIHotMaxBtn = FMDIDownMaxBtn = FMDIHotMinBtn = FMDIDownMinBtn = false;
        if (mdi || FCapOptIndicatorHot || FCapOptIndicatorDown) {
            FCapOptIndicatorHot = FCapOptIndicatorDown = false;
            Invalidate();
        }
    }
    POINT p;
    GetCursorPos(&p);
    TPoint local = ScreenToClient(TPoint(p.x, p.y));
    // Leaving for a child keeps the group hot.
    if (local.X >= 0 && local.Y >= 0 && local.X < FWidth && local.Y < FHeight) return;
    if (FHot) {
        FHot = false;
        if (IsOnRibbonPage()) Invalidate();
    }
    if (IsGroupHosted() && !ComponentState().Contains(csDesigning)) StartHoverFade(-20);
}

// A compact window that hid may leave the form's menu bar unpainted: a
// height step there and back makes the form lay it out again.
void TAdvCustomToolBar::CompactWindowHidden(TMessage& Message) {
    // A group's clone hears it in its compact window: the form meant is
    // the one its group sits on.
    TCustomForm* form = GetParentForm(this);
    auto* window = dynamic_cast<IAdvToolBarDropDownWindow*>(form);
    if (TAdvCustomToolBar* source = window ? window->DropDownSourceToolBar() : nullptr) form = GetParentForm(source);
    if (form && form->GetMenu()) {
        form->SetHeight(form->GetHeight() + 1);
        form->SetHeight(form->GetHeight() - 1);
    }
    TCustomControl::WndProc(Message);
}

// A ribbon group laid out while hidden measured nothing: the first time it
// shows it arranges its controls and takes its size.
void TAdvCustomToolBar::CMShowingChanged(TMessage& Message) {
    TCustomControl::WndProc(Message);
    if (FFirstShowing && GetShowing() && IsOnRibbonPage() && !FDestroying && !ComponentState().Contains(csLoading)) {
        FFirstShowing = false;
        ArrangeControls();
    }
}

void TAdvCustomToolBar::WMKeyDown(TMessage& Message) {
    // In the menu mode a key drops the hot button's menu down, whose
    // handlers may free the bar.
    TFreeGuard guard(this);
    if (MenuKeyDown(Message) || guard.Freed() || PageKeyDown(Message)) return;
    TCustomControl::WndProc(Message);
}

void TAdvCustomToolBar::WMSysKeyDown(TMessage& Message) {
    // The inherited handling raises OnKeyDown, whose handler may free the bar.
    TFreeGuard guard(this);
    TCustomControl::WndProc(Message);
    if (guard.Freed()) return;
    if (Message.WParam == VK_MENU && FInMenuLoop) CancelMenu();
}

void TAdvCustomToolBar::WMCaptureChanged(TMessage& Message) {
    TCustomControl::WndProc(Message);
    if (FInMenuLoop && FCaptureChangeCancels) CancelMenu();
}

// The keys of the menu mode are the menu bar's, not the form's dialog keys
// (focus moves, default and cancel buttons).
void TAdvCustomToolBar::CMWantSpecialKey(TMessage& Message) {
    if (FInMenuLoop && (Message.WParam == VK_LEFT || Message.WParam == VK_RIGHT || Message.WParam == VK_DOWN ||
                        Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE)) {
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

// Messages whose numbers are registered at run time, which a switch cannot
// name; any other message only goes to the inherited handling.
void TAdvCustomToolBar::RegisteredMessage(TMessage& Message) {
    if (Message.Msg == CompactWinHideMessage())
        CompactWindowHidden(Message);
    else
        TCustomControl::WndProc(Message);
}

void TAdvCustomToolBar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_VISIBLECHANGED:
    case WM_DESTROY: if (!DockWndProc(Message)) TCustomControl::WndProc(Message); break;
    case CM_CONTROLCHANGE: TCustomControl::WndProc(Message); CMControlChange(Message); break;
    case CM_SHOWINGCHANGED: CMShowingChanged(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    case WM_ERASEBKGND: Message.Result = 1; break;
    case CM_HINTSHOW: TCustomControl::WndProc(Message); CMHintShow(Message); break;
    case WM_SYSCOMMAND: if (!WMSysCommand(Message)) TCustomControl::WndProc(Message); break;
    case WM_KEYDOWN: WMKeyDown(Message); break;
    case WM_GETDLGCODE: if (!WMGetDlgCode(Message)) TCustomControl::WndProc(Message); break;
    case CM_FOCUSCHANGED: TCustomControl::WndProc(Message); CMFocusChanged(Message); break;
    case WM_SYSKEYDOWN: WMSysKeyDown(Message); break;
    case WM_CAPTURECHANGED: WMCaptureChanged(Message); break;
    case CM_DIALOGCHAR: if (!CMDialogChar(Message)) TCustomControl::WndProc(Message); break;
    case CM_WANTSPECIALKEY: CMWantSpecialKey(Message); break;
    case CN_CHAR: if (!MenuLoopChar(Message)) TCustomControl::WndProc(Message); break;
    case WM_ATB_MENUCLOSED: MenuClosed(static_cast<uint32_t>(Message.WParam)); break;
    default: RegisteredMessage(Message);
    }
}

UINT CompactWinHideMessage() {
    static const UINT id = RegisterWindowMessageW(L"TBCompactWinHide");
    return id;
}

// ---------------------------------------------------------------------------
// Published properties

namespace {

// The docking events share their signatures with others (a dock panel
// argument, a Boolean to veto), so they carry their own records by name.
PTypeInfo DockedEventTypeInfo() {
    static const PTypeInfo FInfo = typinfo_detail::MakeEvent<TAdvCustomToolBar::TDockedEvent>(
        L"TDockedEvent", L"Sender: TObject; AdvDockPanel: TAdvDockPanel");
    return FInfo;
}

PTypeInfo CanFloatEventTypeInfo() {
    static const PTypeInfo FInfo = typinfo_detail::MakeEvent<TAdvCustomToolBar::TCanFloatEvent>(
        L"TCanFloatEvent", L"Sender: TObject; var Allow: Boolean");
    return FInfo;
}

}  // namespace

T_PUBLISHED(TAdvCustomToolBar) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"AllowFloating", &C::GetAllowFloating, &C::SetAllowFloating).Default(true);
    P.Prop(L"AntiAlias", &C::GetAntiAliasOrd, &C::SetAntiAliasOrd).Type(AntiAliasTypeInfo()).Default(1);
    P.Prop(L"AutoArrangeButtons", &C::GetAutoArrangeButtons, &C::SetAutoArrangeButtons).Default(true);
    P.Prop(L"AutoDockOnClose", &C::GetAutoDockOnClose, &C::SetAutoDockOnClose).Default(false);
    P.Prop(L"AutoMDIButtons", &C::GetAutoMDIButtons, &C::SetAutoMDIButtons).Default(false);
    P.Prop(L"AutoOptionMenu", &C::GetAutoOptionMenu, &C::SetAutoOptionMenu).Default(false);
    P.Prop(L"AutoPositionControls", &C::GetAutoPositionControls, &C::SetAutoPositionControls).Default(true);
    P.Prop(L"AutoSize").Default(true);
    P.Prop(L"Locked", &C::GetLocked, &C::SetLocked).Default(false);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"CaptionFont", &C::GetCaptionFont, &C::SetCaptionFont);
    P.Prop(L"CaptionHeight", &C::GetCaptionHeight, &C::SetCaptionHeight).Default(16);
    P.Prop(L"CaptionPosition", &C::GetCaptionPosition, &C::SetCaptionPosition).Default(AdvToolBar::cpTop);
    P.Prop(L"CaptionAlignment", &C::GetCaptionAlignment, &C::SetCaptionAlignment).Default(taLeftJustify);
    P.Prop(L"CompactCaption", &C::GetCompactCaption, &C::SetCompactCaption);
    P.Prop(L"CompactImageIndex", &C::GetCompactImageIndex, &C::SetCompactImageIndex).Default(-1);
    P.Prop(L"CompactPicture", &C::GetCompactPicture, &C::SetCompactPicture);
    P.Prop(L"CompactShortCutHint", &C::GetCompactShortCutHint, &C::SetCompactShortCutHint);
    P.Prop(L"ShowCaption", &C::GetShowCaption, &C::SetShowCaption).Default(false);
    P.Prop(L"HintOptionButton", &C::GetHintOptionButton, &C::SetHintOptionButton);
    P.Prop(L"HintCloseButton", &C::GetHintCloseButton, &C::SetHintCloseButton);
    P.Prop(L"ShowRightHandle", &C::GetShowRightHandle, &C::SetShowRightHandle).Default(true);
    P.Prop(L"ShowClose", &C::GetShowClose, &C::SetShowClose).Default(true);
    P.Prop(L"ShowOptionIndicator", &C::GetShowOptionIndicator, &C::SetShowOptionIndicator).Default(true);
    P.Prop(L"DockableTo", &C::GetDockableTo, &C::SetDockableTo).Default(TDockableTo{daLeft, daTop, daRight, daBottom});
    P.Prop(L"DockMode", &C::GetDockMode, &C::SetDockMode).Default(dmAll);
    P.Prop(L"FullSize", &C::GetFullSize, &C::SetFullSize).Default(false);
    P.Prop(L"TextAutoOptionMenu", &C::GetTextAutoOptionMenu, &C::SetTextAutoOptionMenu);
    P.Prop(L"TextOptionMenu", &C::GetTextOptionMenu, &C::SetTextOptionMenu);
    P.Prop(L"ParentStyler", &C::GetParentStyler, &C::SetParentStyler).Default(true);
    P.Prop(L"ToolBarStyler", &C::GetToolBarStyler, &C::SetToolBarStyler).Stored(&C::IsToolBarStylerStored);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"DisabledImages", &C::GetDisabledImages, &C::SetDisabledImages);
    P.Prop(L"Menu", &C::GetMenu, &C::SetMenu);
    P.Prop(L"OptionMenu", &C::GetOptionMenu, &C::SetOptionMenu);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"OptionPicture", &C::GetOptionPicture, &C::SetOptionPicture);
    P.Prop(L"OptionDisabledPicture", &C::GetOptionDisabledPicture, &C::SetOptionDisabledPicture);
    P.Prop(L"ParentOptionPicture", &C::GetParentOptionPicture, &C::SetParentOptionPicture).Default(true);
    P.Prop(L"Persistence", &C::GetPersistence, &C::SetPersistence);
    P.Prop(L"ToolBarIndex", &C::GetToolBarIndex, &C::SetToolBarIndex).Stored(false);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Stored(false);
    P.Prop(L"ActiveMenu", &C::GetActiveMenu);
    P.Prop(L"ParentShowHint").Default(false);
    P.Prop(L"ShowHint").Default(true);
    P.Prop(L"OnClose", &C::OnClose);
    P.Prop(L"OnOptionClick", &C::OnOptionClick);
    P.Prop(L"OnUnDocked", &C::OnUnDocked);
    P.Prop(L"OnDocked", &C::OnDocked).Type(DockedEventTypeInfo());
    P.Prop(L"OnCanFloat", &C::OnCanFloat).Type(CanFloatEventTypeInfo());
}

// ---------------------------------------------------------------------------
// Menu buttons

void TAdvCustomToolBar::SetMenu(TMainMenu* Value) {
    if (FMenu == Value) return;
    // The new window and the menu buttons size the toolbar: its resize
    // handlers may free it.
    TFreeGuard guard(this);
    // A menu bar takes no dropped controls and answers the keyboard menu.
    if (ControlStyle.Contains(csAcceptsControls)) {
        ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csMenuEvents};
        if (HandleAllocated()) RecreateWnd();
        if (guard.Freed()) return;
    }
    const TMenuChangeEvent designChange(this, &TAdvCustomToolBar::MenuChanged);
    if (FMenu) {
        FreeMenuButtons();
        if (FMenu->OnChange == designChange) FMenu->OnChange = TMenuChangeEvent();
    }
    SetWatched(this, FMenu, Value, FMergedMenu);
    if (!Value) return;
    Value->GetHandle();
    if (ComponentState().Contains(csDesigning)) {
        Value->OnChange = designChange;
        FMenuImages = Value->GetImages();
    }
    if (!ComponentState().Contains(csLoading) || Value->GetImages()) {
        // The bar takes the menu's images: its controls' resize handlers
        // may free the bar or the menu.
        SetImages(Value->GetImages());
        if (guard.Freed() || FMenu != Value) return;
    }
    std::vector<TAdvToolBarMenuButton*> made;
    TMenuItem* items = Value->GetItems();
    for (int i = 0; i < items->GetCount(); ++i) {
        auto* b = Create<TAdvToolBarMenuButton>(this);
        // A button that cannot be set up goes again; the failure goes on.
        TFreeGuard buttonAlive(b);
        TScopeExit dropFailed([&] {
            if (!buttonAlive.Freed()) delete b;
        });
        b->SetParent(this);
        if (guard.Freed()) return;
        b->SetShowCaption(true);
        b->SetMenuItem(items->GetItem(i));
        b->FToolBarCreated = true;
        b->SetAutoSize(true);
        if (guard.Freed()) return;
        dropFailed.Release();
        made.push_back(b);
    }
    for (int i = 0; i < static_cast<int>(made.size()); ++i) {
        made[i]->SetMenuItem(items->GetItem(i));
        if (guard.Freed()) return;
    }
    ArrangeControls();
}

void TAdvCustomToolBar::FreeMenuButtons() {
    for (int i = GetControlCount() - 1; i >= 0; --i)
        if (auto* b = dynamic_cast<TAdvToolBarMenuButton*>(GetControl(i)))
            if (b->FToolBarCreated) delete b;
}

void TAdvCustomToolBar::RestoreButtonMenu() {
    // The window menu's MDI entries go with the loan, whatever happens.
    TScopeExit mdiItems([this] { RemoveMDIChildMenuItems(); });
    // The items go back to the item they were lent from even when the
    // button went meanwhile (a handler of the drop-down freed it).
    if (!FButtonMenu || !FTempMenu) return;
    TMenuItem* loaned = FTempMenu->GetItems();
    while (loaned->GetCount() > 0) {
        TMenuItem* it = loaned->GetItem(0);
        loaned->Remove(it);
        FButtonMenu->Add(it);
    }
    delete FTempMenu;
    FTempMenu = nullptr;
    FMenuButton = nullptr;
    SetWatched(this, FButtonMenu, nullptr);
}

namespace {
// Height of the visible items of Popup as the menu measures them, and the
// width of the item with the widest caption and shortcut text.
//
// An item's OnMeasureItem may free an item still to come or the menu (the
// button, the bar, the form): a copy of the items is walked, each looked
// for again, and a freed menu ends the measure.
void MeasurePopup(TPopupMenu* Popup, const TTextMeasure& Measure, int32_t& Width, int32_t& ItemsHeight) {
    Width = 0;
    ItemsHeight = 0;
    TFreeGuard alive(Popup);
    TMenuItem* items = Popup->GetItems();
    HWND list = PopupList ? PopupList->GetWindow() : nullptr;
    auto measure = [&](TMenuItem* item) {
        MEASUREITEMSTRUCT mis{};
        mis.CtlType = ODT_MENU;
        mis.itemID = item->GetCommand();
        mis.itemWidth = 10;
        mis.itemHeight = 10;
        if (list) SendMessageW(list, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        return mis;
    };
    std::vector<TMenuItem*> copy;
    for (int i = 0; i < items->GetCount(); ++i) copy.push_back(items->GetItem(i));
    TMenuItem* widest = nullptr;
    int32_t widestText = -1;
    for (TMenuItem* item : copy) {
        if (items->IndexOf(item) < 0) continue;
        int32_t w = Measure.TextExtent(item->GetCaption()).cx + Measure.TextExtent(ShortCutToText(item->GetShortCut())).cx;
        if (w > widestText) {
            widestText = w;
            widest = item;
        }
        if (item->GetVisible()) ItemsHeight += static_cast<int32_t>(measure(item).itemHeight);
        if (alive.Freed()) return;
    }
    if (widest && items->IndexOf(widest) >= 0) Width = static_cast<int32_t>(measure(widest).itemWidth);
}

int VisibleItemCount(TMenuItem* Items) {
    int visible = 0;
    for (int i = 0; i < Items->GetCount(); ++i)
        if (Items->GetItem(i)->GetVisible()) ++visible;
    return visible;
}

// The monitor nearest to the point (a button partly off every monitor still
// opens on the one beside it), else the primary screen.
RECT MonitorAreaAt(const TPoint& P) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (HMONITOR monitor = MonitorFromPoint(POINT{P.X, P.Y}, MONITOR_DEFAULTTONEAREST)) {
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(monitor, &info)) area = info.rcMonitor;
    }
    return area;
}
}  // namespace

TAdvPopupMenu* TAdvCustomToolBar::LendItemMenu(TAdvCustomToolBarButton* Button, TMenuItem* Item) {
    RestoreButtonMenu();
    FTempMenu = Create<TAdvPopupMenu>(this);
    TMenu* owner = Item->GetParentMenu();
    if (owner) FTempMenu->SetBiDiMode(owner->GetBiDiMode());
    FTempMenu->SetHelpContext(Item->GetHelpContext());
    FTempMenu->SetTrackButton(tbLeftButton);
    if (owner) {
        FTempMenu->SetAutoHotkeys(owner->GetAutoHotkeys());
        FTempMenu->SetImages(owner->GetImages());
        if (auto* adv = dynamic_cast<TAdvMainMenu*>(owner)) FTempMenu->SetDisabledImages(adv->GetDisabledImages());
    }
    SetWatched(this, FButtonMenu, Item);
    FMenuButton = Button;
    AddMDIChildMenuItems(Item);
    // The sub-items go over on loan, in their order.
    while (Item->GetCount() > 0) {
        TMenuItem* sub = Item->GetItem(0);
        Item->Remove(sub);
        FTempMenu->GetItems()->Add(sub);
    }
    return FTempMenu;
}

// Under (above) a horizontal bar, beside a vertical one, and inside the
// monitor.
TPoint TAdvCustomToolBar::ButtonMenuPosition(TAdvCustomToolBarButton* Button, TAdvPopupMenu* Popup,
                                             int VisibleItems) {
    int32_t menuWidth = 0, itemsHeight = 0;
    {
        // The items' measure handlers may free the button, the menu or this
        // bar: the caller looks before it goes on.
        TFreeGuard alive(this), buttonAlive(Button), popupAlive(Popup);
        MeasurePopup(Popup, TTextMeasure(GetCanvas()->GetFont()), menuWidth, itemsHeight);
        if (alive.Freed() || buttonAlive.Freed() || popupAlive.Freed()) return TPoint();
    }
    TPoint p;
    switch (FPosition) {
    case daLeft:
        p = Button->ClientToScreen(TPoint(Button->GetWidth(), 1));
        break;
    case daRight:
        p = Button->ClientToScreen(TPoint(0, 1));
        p.X -= menuWidth;
        break;
    default: {
        p = Button->ClientToScreen(TPoint(Popup->IsRightToLeft() ? Button->GetWidth() : 0, Button->GetHeight()));
        const RECT area = MonitorAreaAt(p);
        // Items that are hidden take no room in the menu: counted, they would
        // open it above the button where it fits below.
        int32_t height = FPosition == daBottom ? GetSystemMetrics(SM_CYMENU) * VisibleItems : itemsHeight;
        if (height + p.Y + 10 > area.bottom) p.Y -= Button->GetHeight() + height + 4;
        if (p.X + menuWidth + 52 > area.right) p.X = area.right - menuWidth - 52;
        break;
    }
    }
    return p;
}

void TAdvCustomToolBar::SettleMenuButton(TAdvCustomToolBarButton* Button, bool StillModal) {
    FMenuButton = Button;
    Button->ResetState();
    // Left by Esc or for another button: the bar keeps its keyboard.
    if (StillModal && MenuLoopFocused()) SetHotMenuButton(Button);
    ControlUsed(Button);
}

bool TAdvCustomToolBar::TrackButtonMenu(TAdvCustomToolBarButton* Button) {
    TFreeGuard guard(this);
    // The item's OnClick and the items' actions' OnUpdate may free the
    // button or its menu (the bar, the form) before the menu opens: it does
    // not open then.
    TFreeGuard buttonGuard(Button);
    FCaptureChangeCancels = false;
    // A closed notice still on its way belongs to the drop-down before.
    const uint32_t generation = ++FMenuGeneration;
    if (FLastMenuButton && FLastMenuButton != Button) FLastMenuButton->FMenuDisplayed = false;
    TAdvPopupMenu* popup = Button->GetDropDownMenu();
    TMenuItem* item = popup ? nullptr : Button->GetMenuItem();
    if (!popup && !item) {
        if (HandleAllocated()) PostMessageW(GetHandle(), WM_ATB_MENUCLOSED, generation, 0);
        return false;
    }
    // However the drop-down ends (the menu closed, a handler freed the
    // button or the menu, a handler raised), a living button is settled,
    // then the hook goes and the closed notice, which gives a loan back,
    // follows. (A toolbar freed meanwhile took its hook and its loan along.)
    bool hooked = false;
    bool stillModal = false;
    TScopeExit finish([&] {
        if (guard.Freed()) return;
        if (hooked && MenuBarTracking().ToolBar == this) ReleaseMenuBarMsgFilterHook();
        if (HandleAllocated()) PostMessageW(GetHandle(), WM_ATB_MENUCLOSED, generation, 0);
    });
    TScopeExit settle([&] {
        if (!guard.Freed() && !buttonGuard.Freed()) SettleMenuButton(Button, stillModal);
    });
    if (!popup) {
        if (!(Button->FInternalClick && item->GetCount() == 0)) {
            TFreeGuard itemGuard(item);
            item->Click();
            if (guard.Freed() || buttonGuard.Freed() || itemGuard.Freed()) return true;
        }
        popup = LendItemMenu(Button, item);
    }
    // The items update themselves before they are counted and measured.
    TFreeGuard popupGuard(popup);
    if (!ComponentState().Contains(csDesigning)) popup->DispatchPopup(popup->GetHandle());
    if (guard.Freed() || buttonGuard.Freed() || popupGuard.Freed()) return true;
    TMenuItem* items = popup->GetItems();
    const int visible = VisibleItemCount(items);
    Perform(CM_CANCELMODE, 0, 0);
    popup->SetPopupComponent(this);
    // The menu hook lets the pointer and the arrows move on to the bar's
    // other menus while this one is open.
    hooked = items->GetCount() > 0 && FMenu;
    if (hooked) InstallMenuBarMsgFilterHook(this, Button->GetIndex());
    SetHotMenuButtonIndex(-1);
    const TPoint p = ButtonMenuPosition(Button, popup, visible);
    if (guard.Freed() || buttonGuard.Freed() || popupGuard.Freed()) return true;
    FMenuDropped = true;
    if (TCustomAdvMenuStyler* ms = FCurrentToolBarStyler->GetCurrentAdvMenuStyler()) popup->SetMenuStyler(ms);
    if (visible > 0) {
        Button->FMenuDisplayed = true;
        popup->Popup(p.X, p.Y);
        if (guard.Freed()) return true;
        stillModal = hooked && MenuBarTracking().StillModal;
        FLastMenuButton = buttonGuard.Freed() ? nullptr : Button;
    }
    return true;
}

void TAdvCustomToolBar::MenuClosed(uint32_t Generation) {
    // The notice of a menu that another one has replaced in the meantime:
    // the loan it would give back is the open menu's.
    if (Generation != FMenuGeneration) return;
    RestoreButtonMenu();
    if (FLastMenuButton && GetParent() && GetParent()->HandleAllocated() && FMenu && !FLastMenuButton->FInternalClick) {
        POINT cursor{};
        GetCursorPos(&cursor);
        TPoint c = FLastMenuButton->ScreenToClient(TPoint(cursor.x, cursor.y));
        if (c.X >= 0 && c.Y >= 0 && c.X < FLastMenuButton->GetWidth() && c.Y < FLastMenuButton->GetHeight()) {
            // The click that closed the menu must not open it again.
            FLastMenuButton->FMenuBeingClosed = true;
            TPoint at(FLastMenuButton->GetLeft() + 1, FLastMenuButton->GetTop() + 1);
            PostMessageW(GetParent()->GetHandle(), WM_LBUTTONUP, MK_LBUTTON, MAKELPARAM(at.X, at.Y));
        }
    }
    FMenuDropped = false;
    if (FLastMenuButton) FLastMenuButton->FMenuDisplayed = false;
    if (FMenuButton) FMenuButton->Invalidate();
    FMenuButton = nullptr;
    FCaptureChangeCancels = true;
    Invalidate();
}

void TAdvCustomToolBar::ClickButton(TAdvCustomToolBarButton* Button, bool ByMouse) {
    if (!Button || !HandleAllocated()) return;
    FCaptureChangeCancels = false;
    FLastMenuButton = nullptr;
    Button->FInternalClick = true;
    TPoint p = Button->ClientToScreen(TPoint(0, 0));
    if (ByMouse) {
        // A real press where the pointer is: the open menu closes on it and
        // the press then reaches the button.
        INPUT input[2]{};
        input[0].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].type = INPUT_MOUSE;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(Button->GetVisibleMenuItemCount() == 0 ? 2 : 1, input, sizeof(INPUT));
        return;
    }
    TPoint c = ScreenToClient(p);
    TMenuItem* item = Button->GetMenuItem();
    if (item && item->GetCount() > 0) {
        PostMessageW(GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.X, c.Y));
        return;
    }
    // Nothing to drop down: a click just off the button closes the open
    // menu, and the button is made hot in the menu mode afterwards.
    TPoint off = IsHorizontalBar() ? TPoint(c.X, c.Y - 1) : TPoint(c.X - 1, c.Y);
    PostMessageW(GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(off.X, off.Y));
    PostMessageW(GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(off.X, off.Y));
    FNextMenuHotButton = Button;
    Button->FInternalClick = false;
    if (!FMenuItemTimer) {
        FMenuItemTimer = Create<TTimer>(this);
        FMenuItemTimer->SetEnabled(false);
        FMenuItemTimer->SetInterval(1);
        FMenuItemTimer->SetOnTimer(TNotifyEvent(this, &TAdvCustomToolBar::MenuItemTimerTick));
    }
    FMenuItemTimer->SetEnabled(true);
}

void TAdvCustomToolBar::MenuItemTimerTick(TObject*) {
    FMenuItemTimer->SetEnabled(false);
    if (!FNextMenuHotButton) return;
    // The button may have gone since.
    if (FATBControls->IndexOf(FNextMenuHotButton) < 0) {
        FNextMenuHotButton = nullptr;
        return;
    }
    if (FInMenuLoop) {
        SetHotMenuButton(FNextMenuHotButton);
        FNextMenuHotButton = nullptr;
        return;
    }
    // Entering the mode makes the pending button the hot one (the mode's
    // loop runs until it ends).
    TFreeGuard guard(this);
    RunMenuLoop(nullptr);
    if (!guard.Freed()) FNextMenuHotButton = nullptr;
}

void TAdvCustomToolBar::MenuButtonHotChanged(TAdvCustomToolBarButton* Button) {
    if (Button && !Button->GetHot()) {
        if (FHotButton == Button) FHotButton = nullptr;
        return;
    }
    TAdvCustomToolBarButton* old = FHotButton;
    FHotButton = Button;
    if (old && old != Button) old->SetHot(false);
}


// ---------------------------------------------------------------------------
// Update bracket and lengths

void TAdvCustomToolBar::BeginUpdate() {
    // A hidden toolbar neither paints nor lays out anyway: only a shown one
    // counts (and needs its redraw held).
    if (!GetVisible()) return;
    if (++FUpdateCount == 1 && HandleAllocated()) SendMessageW(GetHandle(), WM_SETREDRAW, 0, 0);
}

void TAdvCustomToolBar::EndUpdate() {
    // A bracket opened while hidden never counted; one opened while shown
    // closes even when the toolbar was hidden meanwhile, or it would never
    // lay out or paint again.
    const bool shown = GetVisible();
    if (!shown && FUpdateCount == 0) return;
    if (FUpdateCount > 0) --FUpdateCount;
    if (FUpdateCount > 0) return;
    // Redrawing on would mark a hidden window visible: showing it again
    // turns it on instead.
    if (shown && HandleAllocated()) SendMessageW(GetHandle(), WM_SETREDRAW, 1, 0);
    if (!IsGroupHosted()) {
        ArrangeControls();
        if (!UpdateHiddenControls()) return;
    } else {
        // A ribbon group lays out the controls that joined meanwhile once.
        ArrangeControls();
    }
    if (!shown || !HandleAllocated()) return;
    Invalidate();
    // Windows made while the redrawing was held were never drawn.
    if (IsGroupHosted()) RedrawWindow(GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

int32_t TAdvCustomToolBar::GetShrinkRoom() const {
    TSizeConstraints* k = GetConstraints();
    return IsHorizontalBar() ? FWidth - k->GetMinWidth() : FHeight - k->GetMinHeight();
}

int32_t TAdvCustomToolBar::GetGrowRoom() const {
    TSizeConstraints* k = GetConstraints();
    return IsHorizontalBar() ? k->GetMaxWidth() - FWidth : k->GetMaxHeight() - FHeight;
}

void TAdvCustomToolBar::OptionPictureChanged(TObject*) { Invalidate(); }
