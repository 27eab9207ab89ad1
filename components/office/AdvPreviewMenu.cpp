// The application menu component, its items and collections, their action
// links and the pop-up form.
#include "AdvPreviewMenu.h"

#include "TypInfo.h"


namespace {

TGDIPPicture* NewPicture() {
    auto* p = Create<TGDIPPicture>();
    return p;
}

template <class TLink, class TClient>
TLink* MakeLink(TClient* Client, TBasicActionLinkClass Class) {
    TBasicActionLink* link = Class->Make(Client);
    auto* typed = dynamic_cast<TLink*>(link);
    if (!typed) {
        delete link;
        throw EInvalidCast(L"Invalid class typecast");
    }
    return typed;
}

// Points an item's action link at Value, creating the link on first use, or
// frees the link for no action. Returns the item's menu when the action's
// values are to be taken over now (a menu to notify exists), else null.
template <class TLink, class TItem>
TAdvPreviewMenu* LinkItemAction(TItem* Item, TLink*& Link, TBasicActionLinkClass Class, TBasicAction* Value,
                                const TNotifyEvent& OnChange, TAdvPreviewMenu* Menu) {
    if (!Value) {
        delete Link;
        Link = nullptr;
        return nullptr;
    }
    if (!Link) Link = MakeLink<TLink>(Item, Class);
    Link->SetAction(Value);
    Link->OnChange = OnChange;
    return Menu;
}

// An entry's values copied onto an action; false when Dest is no action.
bool AssignEntryToAction(TPersistent* Dest, bool Enabled, int32_t ImageIndex, const String& Caption, bool Visible,
                         const TNotifyEvent& OnClick) {
    auto* a = dynamic_cast<TCustomAction*>(Dest);
    if (!a) return false;
    a->SetEnabled(Enabled);
    a->SetImageIndex(ImageIndex);
    a->SetCaption(Caption);
    a->SetVisible(Visible);
    a->SetOnExecute(OnClick);
    return true;
}

// Frees the parts every menu entry owns: its action link, pictures and hint.
template <class TLink>
void FreeEntryParts(TLink*& Link, TGDIPPicture*& Picture, TGDIPPicture*& DisabledPicture, TAdvHintInfo*& Hint) {
    delete Link;
    Link = nullptr;
    FreeAndNil(Picture);
    FreeAndNil(DisabledPicture);
    FreeAndNil(Hint);
}

// An entry's click: its own handler when it replaces the action's, else the
// action run through the link, else its handler alone.
template <class TItem, class TLink>
void ClickEntry(TItem* Item, const TNotifyEvent& OnClick, TBasicAction* Action, TLink* Link, TAdvPreviewMenu* Menu) {
    if (OnClick && Action && !(OnClick == Action->GetOnExecute())) {
        OnClick(Item);
        return;
    }
    if (Link) {
        Link->Execute(Menu);
        return;
    }
    if (OnClick) OnClick(Item);
}

}  // namespace

// ---------------------------------------------------------------------------
// Action links

bool TItemActionLink::IsOnExecuteLinked() {
    return TActionLink::IsOnExecuteLinked() && FClient && FAction && FClient->OnClick == FAction->GetOnExecute();
}
void TItemActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) FClient->OnClick = Value;
}
bool TItemActionLink::IsCaptionLinked() {
    return TActionLink::IsCaptionLinked() && FClient && AnsiSameCaption(FClient->GetCaption(), CustomAction()->GetCaption());
}
void TItemActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TItemActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TItemActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->FVisible = Value;
}

bool TSubItemActionLink::IsOnExecuteLinked() {
    return TActionLink::IsOnExecuteLinked() && FClient && FAction && FClient->OnClick == FAction->GetOnExecute();
}
void TSubItemActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) FClient->OnClick = Value;
}
bool TSubItemActionLink::IsCaptionLinked() {
    return TActionLink::IsCaptionLinked() && FClient && AnsiSameCaption(FClient->GetTitle(), CustomAction()->GetCaption());
}
void TSubItemActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked()) FClient->SetTitle(Value);
}
void TSubItemActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) FClient->SetEnabled(Value);
}
void TSubItemActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->FVisible = Value;
}

// The button's click event has the menu and the entry as its arguments, so
// it can never be the action's handler.
bool TButtonItemActionLink::IsOnExecuteLinked() { return false; }
bool TButtonItemActionLink::IsCaptionLinked() {
    return TActionLink::IsCaptionLinked() && FClient && AnsiSameCaption(FClient->GetCaption(), CustomAction()->GetCaption());
}
void TButtonItemActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked()) FClient->SetCaption(Value);
}
void TButtonItemActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) FClient->SetVisible(Value);
}

// ---------------------------------------------------------------------------
// TAdvPreviewSubMenuItem

TAdvPreviewSubMenuItem::TAdvPreviewSubMenuItem(TCollection* Collection)
    : TCollectionItem(Collection),
      FIPicture(NewPicture()),
      FIDisabledPicture(NewPicture()),
      FOfficeHint(Create<TAdvHintInfo>()),
      FNotes(Create<TStringList>()) {}

TAdvPreviewSubMenuItem::~TAdvPreviewSubMenuItem() {
    FreeEntryParts(FActionLink, FIPicture, FIDisabledPicture, FOfficeHint);
    FreeAndNil(FNotes);
}

TAdvPreviewMenu* TAdvPreviewSubMenuItem::PreviewMenu() const {
    auto* items = dynamic_cast<TAdvPreviewSubMenuItems*>(GetCollection());
    return items ? items->GetPreviewMenu() : nullptr;
}

void TAdvPreviewSubMenuItem::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TAdvPreviewSubMenuItem*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    FTitle = s->FTitle;
    FWideTitle = s->FWideTitle;
    FImageIndex = s->FImageIndex;
    FEnabled = s->FEnabled;
    if (!s->FIPicture->GetEmpty()) FIPicture->Assign(s->FIPicture);
    if (!s->FIDisabledPicture->GetEmpty()) FIDisabledPicture->Assign(s->FIDisabledPicture);
    FOfficeHint->Assign(s->FOfficeHint);
    FNotes->Assign(s->FNotes);
    FWideNotes = s->FWideNotes;
    FSeparator = s->FSeparator;
    FShortCutHint = s->FShortCutHint;
    FVisible = s->FVisible;
    FTag = s->FTag;
    SetAction(s->GetAction());
    SetSubMenu(s->FSubMenu);
    OnClick = s->OnClick;
}

void TAdvPreviewSubMenuItem::SetSubMenu(TPopupMenu* Value) {
    if (TAdvPreviewMenu* menu = PreviewMenu())
        SetWatchedIn(this, menu, FSubMenu, Value);
    else
        FSubMenu = Value;
}

void TAdvPreviewSubMenuItem::AssignTo(TPersistent* Dest) {
    if (!AssignEntryToAction(Dest, FEnabled, FImageIndex, FTitle, FVisible, OnClick)) TCollectionItem::AssignTo(Dest);
}

String TAdvPreviewSubMenuItem::GetDisplayName() const { return TCollectionItem::GetDisplayName(); }

TBasicAction* TAdvPreviewSubMenuItem::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

TBasicActionLinkClass TAdvPreviewSubMenuItem::GetActionLinkClass() { return ActionLinkClassOf<TSubItemActionLink>(); }

void TAdvPreviewSubMenuItem::SetAction(TBasicAction* Value) {
    if (TAdvPreviewMenu* menu = LinkItemAction(this, FActionLink, GetActionLinkClass(), Value,
                                               TNotifyEvent(this, &TAdvPreviewSubMenuItem::DoActionChange), PreviewMenu())) {
        TFreeGuard menuGone(menu), actionGone(Value);
        ActionChange(Value, Value->ComponentState().Contains(csLoading));
        if (menuGone.Freed() || actionGone.Freed()) return;
        // The item's action link holds the action, not a field: linked until the action or the menu goes.
        Value->FreeNotification(menu);
    }
}

void TAdvPreviewSubMenuItem::DoActionChange(TObject* Sender) {
    if (Sender == GetAction()) ActionChange(Sender, false);
}

void TAdvPreviewSubMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* a = dynamic_cast<TCustomAction*>(Sender);
    if (!a) return;
    if (!CheckDefaults || (FTitle.empty() && FWideTitle.empty())) SetTitle(a->GetCaption());
    if (!CheckDefaults || FEnabled) SetEnabled(a->GetEnabled());
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(a->GetImageIndex());
    if (!CheckDefaults || FVisible) FVisible = a->GetVisible();
    if (!CheckDefaults || !OnClick) OnClick = a->GetOnExecute();
}

void TAdvPreviewSubMenuItem::InitiateAction() {
    // The action's OnUpdate may free the menu, and this item with it.
    if (FActionLink) FActionLink->Update();
}

void TAdvPreviewSubMenuItem::Click() {
    ClickEntry(this, OnClick, GetAction(), FActionLink, PreviewMenu());
}

// ---------------------------------------------------------------------------
// TAdvPreviewSubMenuItems

TAdvPreviewSubMenuItems::TAdvPreviewSubMenuItems(TPersistent* AOwner)
    : TCollection(CollectionItemClass<TAdvPreviewSubMenuItem>()), FOwner(AOwner) {}

void TAdvPreviewSubMenuItems::InitiateActions() {
    // An action's OnUpdate may free the menu, and these items with it.
    TAdvPreviewMenu* menu = FPreviewMenu;
    TFreeGuard menuGone(menu);
    for (int i = 0; i < Count(); ++i) {
        GetItem(i)->InitiateAction();
        if (menu && menuGone.Freed()) return;
    }
}

// ---------------------------------------------------------------------------
// TAdvPreviewMenuItem

TAdvPreviewMenuItem::TAdvPreviewMenuItem(TCollection* Collection)
    : TCollectionItem(Collection),
      FIPicture(NewPicture()),
      FIDisabledPicture(NewPicture()),
      FOfficeHint(Create<TAdvHintInfo>()),
      FSubItems(new TAdvPreviewSubMenuItems(this)) {
    if (auto* items = dynamic_cast<TAdvPreviewMenuItems*>(Collection)) FSubItems->SetPreviewMenu(items->GetPreviewMenu());
}

TAdvPreviewMenuItem::~TAdvPreviewMenuItem() {
    FreeEntryParts(FActionLink, FIPicture, FIDisabledPicture, FOfficeHint);
    delete FSubItems;
    FSubItems = nullptr;
}

TAdvPreviewMenu* TAdvPreviewMenuItem::PreviewMenu() const {
    auto* items = dynamic_cast<TAdvPreviewMenuItems*>(GetCollection());
    return items ? items->GetPreviewMenu() : nullptr;
}

void TAdvPreviewMenuItem::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    if (TAdvPreviewMenu* menu = PreviewMenu()) menu->UpdateMenuItem(GetIndex());
}

void TAdvPreviewMenuItem::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    if (TAdvPreviewMenu* menu = PreviewMenu()) menu->UpdateMenuItem(GetIndex());
}

void TAdvPreviewMenuItem::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TAdvPreviewMenuItem*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    FCaption = s->FCaption;
    FWideCaption = s->FWideCaption;
    FTag = s->FTag;
    FImageIndex = s->FImageIndex;
    FEnabled = s->FEnabled;
    if (!s->FIPicture->GetEmpty()) FIPicture->Assign(s->FIPicture);
    if (!s->FIDisabledPicture->GetEmpty()) FIDisabledPicture->Assign(s->FIDisabledPicture);
    FOfficeHint->Assign(s->FOfficeHint);
    FSubItems->Assign(s->FSubItems);
    FSubMenuCaption = s->FSubMenuCaption;
    FSubMenuItemHeight = s->FSubMenuItemHeight;
    FWideSubMenuCaption = s->FWideSubMenuCaption;
    FSeparator = s->FSeparator;
    FSubMenuItemSpacing = s->FSubMenuItemSpacing;
    FSubMenuItemIndex = s->FSubMenuItemIndex;
    FCanSelect = s->FCanSelect;
    FShortCutSubItemsHint = s->FShortCutSubItemsHint;
    FShortCutHint = s->FShortCutHint;
    FVisible = s->FVisible;
    OnClick = s->OnClick;
    SetAction(s->GetAction());
}

void TAdvPreviewMenuItem::AssignTo(TPersistent* Dest) {
    if (!AssignEntryToAction(Dest, FEnabled, FImageIndex, FCaption, FVisible, OnClick)) TCollectionItem::AssignTo(Dest);
}

String TAdvPreviewMenuItem::GetDisplayName() const { return TCollectionItem::GetDisplayName(); }

TBasicAction* TAdvPreviewMenuItem::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

TBasicActionLinkClass TAdvPreviewMenuItem::GetActionLinkClass() { return ActionLinkClassOf<TItemActionLink>(); }

void TAdvPreviewMenuItem::SetAction(TBasicAction* Value) {
    if (TAdvPreviewMenu* menu = LinkItemAction(this, FActionLink, GetActionLinkClass(), Value,
                                               TNotifyEvent(this, &TAdvPreviewMenuItem::DoActionChange), PreviewMenu())) {
        TFreeGuard menuGone(menu), actionGone(Value);
        ActionChange(Value, Value->ComponentState().Contains(csLoading));
        if (menuGone.Freed() || actionGone.Freed()) return;
        // The item's action link holds the action, not a field: linked until the action or the menu goes.
        Value->FreeNotification(menu);
    }
}

void TAdvPreviewMenuItem::DoActionChange(TObject* Sender) {
    if (Sender == GetAction()) ActionChange(Sender, false);
}

void TAdvPreviewMenuItem::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* a = dynamic_cast<TCustomAction*>(Sender);
    if (!a) return;
    if (TAdvPreviewMenu* menu = PreviewMenu(); menu && !menu->ComponentState().Contains(csLoading)) {
        // Its OnUpdate may free the menu (and this item) or the action.
        TFreeGuard menuGone(menu), actionGone(a);
        a->Update();
        if (menuGone.Freed() || actionGone.Freed()) return;
    }
    if (!CheckDefaults || (FCaption.empty() && FWideCaption.empty())) SetCaption(a->GetCaption());
    if (!CheckDefaults || FEnabled) SetEnabled(a->GetEnabled());
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(a->GetImageIndex());
    if (!CheckDefaults || FVisible) FVisible = a->GetVisible();
    if (!CheckDefaults || !OnClick) OnClick = a->GetOnExecute();
}

void TAdvPreviewMenuItem::InitiateAction() {
    if (FActionLink) {
        // The action's OnUpdate may free the menu, and this item with it.
        TAdvPreviewMenu* menu = PreviewMenu();
        TFreeGuard menuGone(menu);
        FActionLink->Update();
        if (menu && menuGone.Freed()) return;
    }
    FSubItems->InitiateActions();
}

void TAdvPreviewMenuItem::Click() {
    ClickEntry(this, OnClick, GetAction(), FActionLink, PreviewMenu());
}

// ---------------------------------------------------------------------------
// TAdvPreviewMenuItems

TAdvPreviewMenuItems::TAdvPreviewMenuItems(TPersistent* AOwner)
    : TCollection(CollectionItemClass<TAdvPreviewMenuItem>()), FOwner(AOwner) {}

TAdvPreviewMenu* TAdvPreviewMenuItems::GetPreviewMenu() const { return dynamic_cast<TAdvPreviewMenu*>(FOwner); }

void TAdvPreviewMenuItems::InitiateActions() {
    // An action's OnUpdate may free the menu, and these items with it.
    TAdvPreviewMenu* menu = GetPreviewMenu();
    TFreeGuard menuGone(menu);
    for (int i = 0; i < Count(); ++i) {
        GetItem(i)->InitiateAction();
        if (menu && menuGone.Freed()) return;
    }
}

// ---------------------------------------------------------------------------
// TButtonCollectionItem

TButtonCollectionItem::TButtonCollectionItem(TCollection* Collection)
    : TCollectionItem(Collection),
      FIPicture(NewPicture()),
      FIDisabledPicture(NewPicture()),
      FOfficeHint(Create<TAdvHintInfo>()),
      FFont(Create<TFont>()) {}

TButtonCollectionItem::~TButtonCollectionItem() {
    FreeEntryParts(FActionLink, FIPicture, FIDisabledPicture, FOfficeHint);
    FreeAndNil(FFont);
}

TAdvPreviewMenu* TButtonCollectionItem::PreviewMenu() const {
    auto* items = dynamic_cast<TButtonCollection*>(GetCollection());
    return items ? items->GetPreviewMenu() : nullptr;
}

void TButtonCollectionItem::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TButtonCollectionItem*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    FCaption = s->FCaption;
    FVisible = s->FVisible;
    FTag = s->FTag;
    FImageIndex = s->FImageIndex;
    FEnabled = s->FEnabled;
    FWidth = s->FWidth;
    FIPicture->Assign(s->FIPicture);
    FIDisabledPicture->Assign(s->FIDisabledPicture);
    FOfficeHint->Assign(s->FOfficeHint);
    FFont->Assign(s->FFont);
    SetAction(s->GetAction());
}

String TButtonCollectionItem::GetDisplayName() const { return TCollectionItem::GetDisplayName(); }

TBasicAction* TButtonCollectionItem::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

TBasicActionLinkClass TButtonCollectionItem::GetActionLinkClass() { return ActionLinkClassOf<TButtonItemActionLink>(); }

void TButtonCollectionItem::SetAction(TBasicAction* Value) {
    if (TAdvPreviewMenu* menu = LinkItemAction(this, FActionLink, GetActionLinkClass(), Value,
                                               TNotifyEvent(this, &TButtonCollectionItem::DoActionChange), PreviewMenu())) {
        ActionChange(Value, Value->ComponentState().Contains(csLoading));
        // The item's action link holds the action, not a field: linked until the action or the menu goes.
        Value->FreeNotification(menu);
    }
}

void TButtonCollectionItem::DoActionChange(TObject* Sender) {
    if (Sender == GetAction()) ActionChange(Sender, false);
}

void TButtonCollectionItem::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* a = dynamic_cast<TCustomAction*>(Sender);
    if (!a) return;
    if (!CheckDefaults || FCaption.empty()) SetCaption(a->GetCaption());
    if (!CheckDefaults || FEnabled) SetEnabled(a->GetEnabled());
    if (!CheckDefaults || FImageIndex == -1) SetImageIndex(a->GetImageIndex());
    if (!CheckDefaults || FVisible) SetVisible(a->GetVisible());
}

TButtonCollection::TButtonCollection(TPersistent* AOwner)
    : TCollection(CollectionItemClass<TButtonCollectionItem>()), FOwner(AOwner) {}

// ---------------------------------------------------------------------------
// TPreviewMenuWindow

void TPreviewMenuWindow::SetPreviewMenuPanel(TAdvCustomPreviewMenuPanel* Value) {
    SetWatched(this, FPreviewMenuPanel, Value);
}

void TPreviewMenuWindow::Notification(TComponent* AComponent, TOperation Operation) {
    TAdvPopupForm::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FPreviewMenuPanel, AComponent);
}

TPreviewMenuWindow::TPreviewMenuWindow(TComponent* AOwner) : TAdvPopupForm(AOwner, 0) {
    GetFont()->SetName(L"Tahoma");
    SetDoubleBuffered(true);
}

void TPreviewMenuWindow::CreateParams(TCreateParams& Params) {
    TAdvPopupForm::CreateParams(Params);
    Params.ExStyle |= WS_EX_TOOLWINDOW;
    if (CheckWin32Version(5, 1)) Params.WindowClass.style |= CS_DROPSHADOW;
}

void TPreviewMenuWindow::Paint() {
    TCustomForm::Paint();
    if (!FShowBorder) return;
    GetCanvas()->GetBrush()->SetStyle(bsClear);
    GetCanvas()->GetPen()->SetColor(FBorderColor);
    GetCanvas()->Rectangle(GetClientRect());
}

void TPreviewMenuWindow::UpdateSize() {
    if (!FPreviewMenuPanel) return;
    FPreviewMenuPanel->InitializeAndUpdate();
    FPreviewMenuPanel->SetTop(0);
    FPreviewMenuPanel->SetLeft(0);
    SetWidth(FPreviewMenuPanel->GetWidth());
    SetHeight(FPreviewMenuPanel->GetHeight());
}

const TRibbonPaintContext& TPreviewMenuWindow::RibbonPaintContext() const {
    if (auto* panel = dynamic_cast<TAdvPreviewMenuPanel*>(FPreviewMenuPanel))
        if (TAdvPreviewMenu* menu = panel->GetAdvPreviewMenu()) return menu->GetRibbonPaintContext();
    return RibbonPaintContextOf(nullptr);
}

void TPreviewMenuWindow::UpdateWindowRegion() { SetPopupRegion(RibbonPaintContext().Scenic, 0); }

static TAdvPreviewMenu* MenuOfPanel(TAdvCustomPreviewMenuPanel* Panel) {
    auto* panel = dynamic_cast<TAdvPreviewMenuPanel*>(Panel);
    return panel ? panel->GetAdvPreviewMenu() : nullptr;
}

void TPreviewMenuWindow::PopupActivated() {
    if (TAdvPreviewMenu* menu = MenuOfPanel(FPreviewMenuPanel))
        if (auto* form = dynamic_cast<TCustomForm*>(menu->FOwner); form && form->HandleAllocated())
            SendMessageW(form->GetHandle(), WM_NCACTIVATE, 1, 0);
    UpdateWindowRegion();
}

void TPreviewMenuWindow::PopupDeactivated() {
    if (!FHideOnDeActivate || !GetVisible()) return;
    // The menu stays showing until its HideMenu: the panel reads that when
    // the popup is shown again.
    TFreeGuard guard(this);  // OnHide may free the window
    Hide();
    if (!guard.Freed()) FHideTimer->SetEnabled(true);
}

void TPreviewMenuWindow::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYDOWN: {
        TFreeGuard guard(this);
        TAdvPopupForm::WndProc(Message);
        if (guard.Freed()) return;
        if (auto* panel = dynamic_cast<TAdvPreviewMenuPanel*>(FPreviewMenuPanel)) {
            uint16_t key = static_cast<uint16_t>(Message.WParam);
            panel->KeyDown(key, TShiftState());
        }
        return;
    }
    case WM_GETDLGCODE:
        Message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return;
    default:
        TAdvPopupForm::WndProc(Message);
    }
}

// ---------------------------------------------------------------------------
// TAdvPreviewMenu

TAdvPreviewMenu::TAdvPreviewMenu(TComponent* AOwner) : TComponent(AOwner), FOwner(AOwner) {
    FInternalStyler = Create<TAdvCustomPreviewMenuStyler>(this);
    FInternalStyler->SetName(L"InternalStyler");
    FCurrentStyler = FInternalStyler;
    FInternalStyler->SetSubComponent(true);
    FMenuItems = new TAdvPreviewMenuItems(this);
    FButtons = new TButtonCollection(this);
    FButtons->SetPreviewMenu(this);
    FSubMenuItems = new TAdvPreviewSubMenuItems(this);
    FSubMenuItems->SetPreviewMenu(this);
    FMenuFont = Create<TFont>();
}

TAdvPreviewMenu::~TAdvPreviewMenu() {
    // The pop-up belongs to the menu's owner, but shows only this menu: it
    // goes with the menu, so that its panel never reads a freed menu.
    if (FPreviewMenuWindow) {
        if (FAdvPreviewMenuPanel) FAdvPreviewMenuPanel->SetAdvPreviewMenu(nullptr);
        TPreviewMenuWindow* w = FPreviewMenuWindow;
        SetWatched(this, FPreviewMenuWindow, nullptr);
        SetWatched(this, FAdvPreviewMenuPanel, nullptr);
        // Its events lead back here: hiding it on the way out must not call
        // into a menu that is going.
        w->OnHide = nullptr;
        w->OnClose = nullptr;
        if (!w->ComponentState().Contains(csDestroying)) delete w;
    }
    FreeAndNil(FMenuFont);
    delete FMenuItems;
    FMenuItems = nullptr;
    delete FButtons;
    FButtons = nullptr;
    delete FSubMenuItems;
    FSubMenuItems = nullptr;
}

String TAdvPreviewMenu::GetVersion() const {
    uint32_t v = GetVersionNr();
    return IntToStr(int(v >> 24)) + L"." + IntToStr(int((v >> 16) & 0xFF)) + L"." + IntToStr(int((v >> 8) & 0xFF)) +
           L"." + IntToStr(int(v & 0xFF));
}

uint32_t TAdvPreviewMenu::GetVersionNr() const { return (5u << 24) | (0u << 16) | (1u << 8) | 0u; }

// A menu takes nothing from another object, and raises nothing either:
// assigning one is a no-op, whatever the source.
void TAdvPreviewMenu::Assign(TPersistent*) {}

void TAdvPreviewMenu::Loaded() {
    TComponent::Loaded();
    UpdateItemsFromActions();
}

void TAdvPreviewMenu::UpdateItemsFromActions() {
    TFreeGuard self(this);  // a left item's action runs its OnUpdate, which may free the menu
    for (int i = 0; i < FMenuItems->Count(); ++i) {
        TAdvPreviewMenuItem* item = FMenuItems->GetItem(i);
        if (TBasicAction* a = item->GetAction()) item->ActionChange(a, true);
        if (self.Freed()) return;
        TAdvPreviewSubMenuItems* subs = item->GetSubItems();
        for (int j = 0; j < subs->Count(); ++j)
            if (TBasicAction* a = subs->GetItem(j)->GetAction()) subs->GetItem(j)->ActionChange(a, true);
    }
    for (int j = 0; j < FSubMenuItems->Count(); ++j)
        if (TBasicAction* a = FSubMenuItems->GetItem(j)->GetAction()) FSubMenuItems->GetItem(j)->ActionChange(a, true);
}

void TAdvPreviewMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The window is the menu owner's and the panel the window's: either may
    // go first (the panel also when moved elsewhere and freed there).
    ClearWatched(FAdvPreviewMenuPanel, AComponent);
    if (ClearWatched(FPreviewMenuWindow, AComponent)) {
        SetWatched(this, FAdvPreviewMenuPanel, nullptr);
        FMenuShowing = false;
    }
    if (ComponentState().Contains(csDestroying)) return;
    if (AComponent == FMenuImages) SetMenuImages(nullptr);
    if (AComponent == FSubMenuImages) SetSubMenuImages(nullptr);
    if (AComponent == FButtonImages) SetButtonImages(nullptr);
    if (AComponent == FMenuDisabledImages) SetMenuDisabledImages(nullptr);
    if (AComponent == FSubMenuDisabledImages) SetSubMenuDisabledImages(nullptr);
    if (AComponent == FButtonDisabledImages) SetButtonDisabledImages(nullptr);
    if (AComponent == FStyler) SetStyler(nullptr);
    if (dynamic_cast<TPopupMenu*>(AComponent)) {
        auto forget = [AComponent](TAdvPreviewSubMenuItems* Items) {
            for (int j = 0; j < Items->Count(); ++j)
                if (Items->GetItem(j)->GetSubMenu() == AComponent) Items->GetItem(j)->SetSubMenu(nullptr);
        };
        for (int i = 0; i < FMenuItems->Count(); ++i) forget(FMenuItems->GetItem(i)->GetSubItems());
        forget(FSubMenuItems);
    }
    if (auto* action = dynamic_cast<TBasicAction*>(AComponent)) {
        for (int i = 0; i < FMenuItems->Count(); ++i) {
            TAdvPreviewMenuItem* item = FMenuItems->GetItem(i);
            if (item->GetAction() == action) item->SetAction(nullptr);
            TAdvPreviewSubMenuItems* subs = item->GetSubItems();
            for (int j = 0; j < subs->Count(); ++j)
                if (subs->GetItem(j)->GetAction() == action) subs->GetItem(j)->SetAction(nullptr);
        }
        for (int j = 0; j < FSubMenuItems->Count(); ++j)
            if (FSubMenuItems->GetItem(j)->GetAction() == action) FSubMenuItems->GetItem(j)->SetAction(nullptr);
        for (int j = 0; j < FButtons->Count(); ++j)
            if (FButtons->GetItem(j)->GetAction() == action) FButtons->GetItem(j)->SetAction(nullptr);
    }
}

void TAdvPreviewMenu::SetStyler(TAdvCustomPreviewMenuStyler* Value) {
    if (Value == FStyler && Value) return;
    // A freed styler must not stay in use: the menu hears of its removal.
    SetWatched(this, FStyler, Value);
    FCurrentStyler = Value ? Value : FInternalStyler;
}

#define PREVIEW_IMAGE_SETTER(Name_)                                                         \
    void TAdvPreviewMenu::Set##Name_(TCustomImageList* Value) {                             \
        SetWatched(this, F##Name_, Value, FMenuImages, FMenuDisabledImages, FSubMenuImages, \
                   FSubMenuDisabledImages, FButtonImages, FButtonDisabledImages);           \
    }
PREVIEW_IMAGE_SETTER(MenuImages)
PREVIEW_IMAGE_SETTER(MenuDisabledImages)
PREVIEW_IMAGE_SETTER(SubMenuImages)
PREVIEW_IMAGE_SETTER(SubMenuDisabledImages)
PREVIEW_IMAGE_SETTER(ButtonImages)
PREVIEW_IMAGE_SETTER(ButtonDisabledImages)
#undef PREVIEW_IMAGE_SETTER

int TAdvPreviewMenu::GetLeftFrameWidth() const { return Win7ScenicRibbonFlag() ? 1 : FOffSetX; }
int TAdvPreviewMenu::GetTopFrameHeight() const { return Win7ScenicRibbonFlag() ? 26 : FTopFrameHeight; }

void TAdvPreviewMenu::PreviewWindowHide(TObject*) {
    if (OnPreviewHide) OnPreviewHide(this);
}

void TAdvPreviewMenu::PreviewWindowClose(TObject*, TCloseAction&) {}

void TAdvPreviewMenu::CreateMenuWindow() {
    if (!FPreviewMenuWindow) {
        SetWatched(this, FPreviewMenuWindow, Create<TPreviewMenuWindow>(FOwner));
        FPreviewMenuWindow->PreparePopup();
        FPreviewMenuWindow->SetCtl3D(false);
        FPreviewMenuWindow->OnHide = TNotifyEvent(this, &TAdvPreviewMenu::PreviewWindowHide);
        FPreviewMenuWindow->OnClose = TCloseEvent(this, &TAdvPreviewMenu::PreviewWindowClose);
        FPreviewMenuWindow->SetDefaultMonitor(dmDesktop);
    }
    if (!FAdvPreviewMenuPanel) {
        SetWatched(this, FAdvPreviewMenuPanel, Create<TAdvPreviewMenuPanel>(FPreviewMenuWindow));
        FAdvPreviewMenuPanel->SetParent(FPreviewMenuWindow);
    }
    FAdvPreviewMenuPanel->SetAdvPreviewMenu(this);
    FPreviewMenuWindow->SetPreviewMenuPanel(FAdvPreviewMenuPanel);
    FPreviewMenuWindow->UpdateSize();
    UpdateItemsFromActions();
}

void TAdvPreviewMenu::GetMenuWindowSize(int& Width, int& Height) {
    TFreeGuard self(this);  // an action's OnUpdate may free the menu
    CreateMenuWindow();
    if (self.Freed() || !FPreviewMenuWindow) {
        Width = Height = 0;
        return;
    }
    Width = FPreviewMenuWindow->GetWidth();
    Height = FPreviewMenuWindow->GetHeight();
}

void TAdvPreviewMenu::ShowMenu(int X, int Y) {
    TFreeGuard self(this);  // the actions' OnUpdate may free the menu
    CreateMenuWindow();
    if (self.Freed()) return;
    FMenuItems->InitiateActions();
    if (self.Freed() || !FPreviewMenuWindow) return;
    TPreviewMenuWindow* w = FPreviewMenuWindow;
    TFreeGuard guard(w);
    w->SetLeft(X);
    w->SetTop(Y);
    int width = w->GetWidth(), height = w->GetHeight();
    if (!HasGetLocaleInfoEx()) {
        w->SetWidth(0);
        w->SetHeight(0);
        w->SetVisible(true);
        w->SetWidth(1);
        w->SetHeight(1);
        w->SetVisible(false);
    }
    w->SetVisible(true);
    if (guard.Freed() || self.Freed()) return;
    if (!HasGetLocaleInfoEx()) {
        w->Show();
        w->SetLeft(X);
        w->SetTop(Y);
        w->SetWidth(width);
        w->SetHeight(height);
        w->UpdateWindowRegion();
    }
    FMenuShowing = true;
}

void TAdvPreviewMenu::HideMenu() {
    FMenuShowing = false;
    if (FPreviewMenuWindow) FPreviewMenuWindow->Hide();
}

bool TAdvPreviewMenu::MenuVisible() const { return FPreviewMenuWindow && FPreviewMenuWindow->GetVisible(); }

void TAdvPreviewMenu::SetMenuButtonAppearance(TColor BorderColor, TColor InnerBorderColor, TColor Color, TColor ColorTo,
                                              TColor ColorMirror, TColor ColorMirrorTo, TColor ShapeColor,
                                              bool DefaultShape, TGDIPPicture* Picture, const String& AText,
                                              TFont* AFont) {
    FMenuButtonBorderColor = BorderColor;
    FMenuButtonInnerBorderColor = InnerBorderColor;
    FMenuShapeColor = ShapeColor;
    FMenuButtonColor = Color;
    FMenuButtonColorTo = ColorTo;
    FMenuButtonColorMirror = ColorMirror;
    FMenuButtonColorMirrorTo = ColorMirrorTo;
    FMenuDefaultShape = DefaultShape;
    FMenuPicture = Picture;
    FMenuText = AText;
    if (AFont) FMenuFont->Assign(AFont);
}

void TAdvPreviewMenu::ShowShortCutHints() {
    if (FAdvPreviewMenuPanel && FAdvPreviewMenuPanel->GetVisible()) FAdvPreviewMenuPanel->ShowShortCutHints();
}

void TAdvPreviewMenu::HideShortCutHints() {
    if (FAdvPreviewMenuPanel && FAdvPreviewMenuPanel->GetVisible()) FAdvPreviewMenuPanel->HideShortCutHints();
}

void TAdvPreviewMenu::ChangeStyle(bool AWin7, int32_t AStyle) {
    if (auto* win = dynamic_cast<IWinStyle*>(FStyler)) win->ChangeStyle(AWin7, AStyle);
}

void TAdvPreviewMenu::UpdateMenuItem(int Index) {
    if (FPreviewMenuWindow && FPreviewMenuWindow->GetVisible() && FAdvPreviewMenuPanel)
        FAdvPreviewMenuPanel->DrawItem(Index, false);
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(TAdvPreviewSubMenuItem) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"Action", &C::GetAction, &C::SetAction);
    P.Prop(L"Title", &C::GetTitle, &C::SetTitle).Stored(&C::IsCaptionStored);
    P.Prop(L"WideTitle", &C::GetWideTitle, &C::SetWideTitle);
    P.Prop(L"Notes", &C::GetNotes, &C::SetNotes);
    P.Prop(L"WideNotes", &C::GetWideNotes, &C::SetWideNotes);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true).Stored(&C::IsEnabledStored);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1).Stored(&C::IsImageIndexStored);
    P.Prop(L"DisabledPicture", &C::GetDisabledPicture, &C::SetDisabledPicture);
    P.Prop(L"Picture", &C::GetPicture, &C::SetPicture);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"Separator", &C::GetSeparator, &C::SetSeparator).Default(false);
    P.Prop(L"SubMenu", &C::GetSubMenu, &C::SetSubMenu);
    P.Prop(L"ShortCutHint", &C::GetShortCutHint, &C::SetShortCutHint);
    P.Prop(L"Tag", &C::GetTag, &C::SetTag).Default(0);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Stored(&C::IsVisibleStored);
    P.Prop(L"OnClick", &C::OnClick).Stored(&C::IsOnClickStored);
}

T_PUBLISHED(TAdvPreviewMenuItem) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"Action", &C::GetAction, &C::SetAction);
    P.Prop(L"CanSelect", &C::GetCanSelect, &C::SetCanSelect);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption).Stored(&C::IsCaptionStored);
    P.Prop(L"WideCaption", &C::GetWideCaption, &C::SetWideCaption);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true).Stored(&C::IsEnabledStored);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1).Stored(&C::IsImageIndexStored);
    P.Prop(L"DisabledPicture", &C::GetDisabledPicture, &C::SetDisabledPicture);
    P.Prop(L"Picture", &C::GetPicture, &C::SetPicture);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"SubItems", &C::GetSubItems, &C::SetSubItems);
    P.Prop(L"SubMenuCaption", &C::GetSubMenuCaption, &C::SetSubMenuCaption);
    P.Prop(L"SubMenuItemHeight", &C::GetSubMenuItemHeight, &C::SetSubMenuItemHeight).Default(0);
    P.Prop(L"WideSubMenuCaption", &C::GetWideSubMenuCaption, &C::SetWideSubMenuCaption);
    P.Prop(L"Separator", &C::GetSeparator, &C::SetSeparator);
    P.Prop(L"SubMenuItemSpacing", &C::GetSubMenuItemSpacing, &C::SetSubMenuItemSpacing);
    P.Prop(L"ShortCutHint", &C::GetShortCutHint, &C::SetShortCutHint);
    P.Prop(L"ShortCutSubItemsHint", &C::GetShortCutSubItemsHint, &C::SetShortCutSubItemsHint);
    P.Prop(L"Tag", &C::GetTag, &C::SetTag).Default(0);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Stored(&C::IsVisibleStored);
    P.Prop(L"OnClick", &C::OnClick).Stored(&C::IsOnClickStored);
}

T_PUBLISHED(TButtonCollectionItem) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"Action", &C::GetAction, &C::SetAction);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"DisabledPicture", &C::GetDisabledPicture, &C::SetDisabledPicture);
    P.Prop(L"Picture", &C::GetPicture, &C::SetPicture);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"Tag", &C::GetTag, &C::SetTag).Default(0);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(true);
    P.Prop(L"OnClick", &C::OnClick);
}

T_PUBLISHED(TAdvPreviewMenu) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"AntiAlias", &C::GetAntiAlias, &C::SetAntiAlias).Default(aaClearType);
    P.Prop(L"Buttons", &C::GetButtons, &C::SetButtons);
    P.Prop(L"ButtonSpacing", &C::GetButtonSpacing, &C::SetButtonSpacing);
    P.Prop(L"ButtonHeight", &C::GetButtonHeight, &C::SetButtonHeight);
    P.Prop(L"MenuItems", &C::GetMenuItems, &C::SetMenuItems);
    P.Prop(L"MenuSpacing", &C::GetMenuSpacing, &C::SetMenuSpacing);
    P.Prop(L"MenuImages", &C::GetMenuImages, &C::SetMenuImages);
    P.Prop(L"MenuDisabledImages", &C::GetMenuDisabledImages, &C::SetMenuDisabledImages);
    P.Prop(L"MenuWidth", &C::GetMenuWidth, &C::SetMenuWidth);
    P.Prop(L"MenuText", &C::GetMenuText, &C::SetMenuText);
    P.Prop(L"MenuFont", &C::GetMenuFont, &C::SetMenuFont);
    P.Prop(L"SubMenuWidth", &C::GetSubMenuWidth, &C::SetSubMenuWidth);
    P.Prop(L"SubMenuItems", &C::GetSubMenuItems, &C::SetSubMenuItems);
    P.Prop(L"SubMenuCaption", &C::GetSubMenuCaption, &C::SetSubMenuCaption);
    P.Prop(L"SubMenuItemHeight", &C::GetSubMenuItemHeight, &C::SetSubMenuItemHeight).Default(0);
    P.Prop(L"WideSubMenuCaption", &C::GetWideSubMenuCaption, &C::SetWideSubMenuCaption);
    P.Prop(L"SubMenuItemSpacing", &C::GetSubMenuItemSpacing, &C::SetSubMenuItemSpacing);
    P.Prop(L"SubMenuImages", &C::GetSubMenuImages, &C::SetSubMenuImages);
    P.Prop(L"SubMenuDisabledImages", &C::GetSubMenuDisabledImages, &C::SetSubMenuDisabledImages);
    P.Prop(L"ButtonImages", &C::GetButtonImages, &C::SetButtonImages);
    P.Prop(L"ButtonDisabledImages", &C::GetButtonDisabledImages, &C::SetButtonDisabledImages);
    P.Prop(L"Styler", &C::GetStyler, &C::SetStyler);
    P.Prop(L"ShowHint", &C::GetShowHint, &C::SetShowHint);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion);
    P.Prop(L"OnButtonClick", &C::OnButtonClick);
    P.Prop(L"OnMenuItemClick", &C::OnMenuItemClick);
    P.Prop(L"OnSubMenuItemClick", &C::OnSubMenuItemClick);
    P.Prop(L"OnMenuDrawItem", &C::OnMenuDrawItem);
    P.Prop(L"OnSubMenuDrawItem", &C::OnSubMenuDrawItem);
}
