// The owner-drawn main and pop-up menus: hooking their items to the item
// painter, linking stylers, the frame of their drop-down windows, the MDI
// window list and the system's menu animation.
#include "AdvMenus.h"

#include "Forms.h"
#include "ImgList.h"
#include "TypInfo.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace AdvMenus;

namespace {

constexpr int kNarrowing = 17;               // every drop-down window loses this much on the right
constexpr TShortCut kWindowListMarker = 0xABCD;  // the separator before the window list
constexpr int32_t kWindowListGroup = 205;

bool Going(TComponent* C) {
    return C->ComponentState().Contains(csDestroying) || C->ComponentState().Contains(csLoading);
}

TForm* OwnerForm(TMenu* Menu) { return Menu ? dynamic_cast<TForm*>(Menu->Owner()) : nullptr; }

bool QueryItemRect(HWND Wnd, HMENU Menu, int Index, TRect& R) {
    RECT r;
    if (!GetMenuItemRect(Wnd, Menu, static_cast<UINT>(Index), &r)) return false;
    R = TRect(r.left, r.top, r.right, r.bottom);
    return true;
}

// ---------------------------------------------------------------------------
// Drop-down windows: subclassed from the first painted item until they hide.

class TMenuWindowHook {
public:
    explicit TMenuWindowHook(HWND Wnd) : FWnd(Wnd) {
        FHook.Install(Wnd, TWndMethod(this, &TMenuWindowHook::WndProc));
        Hooks().push_back(this);
    }
    ~TMenuWindowHook() {
        auto& hooks = Hooks();
        hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
    }
    static bool IsHooked(HWND Wnd) {
        for (TMenuWindowHook* h : Hooks())
            if (h->FWnd == Wnd) return true;
        return false;
    }

private:
    // The drop-down windows of menus that are open now (a handful at most).
    static std::vector<TMenuWindowHook*>& Hooks() {
        static std::vector<TMenuWindowHook*> hooks;
        return hooks;
    }

    void WndProc(TMessage& Message) {
        if (Message.Msg == WM_ERASEBKGND) {
            Message.Result = 1;
            return;
        }
        const bool release = (Message.Msg == WM_SHOWWINDOW && Message.WParam == 0) || Message.Msg == WM_CLOSE ||
                             Message.Msg == WM_DESTROY;
        if (release) {
            SetWindowRgn(FWnd, nullptr, TRUE);
            FHook.Remove();
        }
        FHook.CallPrevious(Message);
        if (release) delete this;
    }

    HWND FWnd;
    TWindowHook FHook;
};

// ---------------------------------------------------------------------------
// Menu animation
//
// The animation setting is the system's, not a menu's: the process saves it
// once, before its first change, and gives it back at exit, so the saved
// value is process-wide by nature.

bool animationSaved = false;
BOOL savedAnimation = FALSE;

}  // namespace

void RestoreMenuAnimation() {
    if (!animationSaved) return;
    animationSaved = false;
    SystemParametersInfoW(SPI_SETMENUANIMATION, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(savedAnimation)),
                          SPIF_SENDCHANGE);
}

void SuppressMenuAnimation() {
    if (animationSaved) return;
    if (!SystemParametersInfoW(SPI_GETMENUANIMATION, 0, &savedAnimation, 0)) return;
    animationSaved = true;
    SystemParametersInfoW(SPI_SETMENUANIMATION, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(FALSE)),
                          SPIF_SENDCHANGE);
    atexit(&RestoreMenuAnimation);
}

// ---------------------------------------------------------------------------
// Queries

TMenu* GetItemMenu(TMenuItem* Item) {
    if (!Item) return nullptr;
    if (Item->GetParent()) return Item->GetParent()->GetParentMenu();
    return dynamic_cast<TMenu*>(Item->Owner());
}

IAdvMenu* GetAdvMenu(TMenu* Menu) { return dynamic_cast<IAdvMenu*>(Menu); }

IAdvMenu* GetItemAdvMenu(TMenuItem* Item) { return GetAdvMenu(GetItemMenu(Item)); }

bool IsMenuBarItem(TMenuItem* Item) {
    TMenuItem* parent = Item ? Item->GetParent() : nullptr;
    return parent && !parent->GetParent() && dynamic_cast<TMainMenu*>(parent->GetParentMenu()) != nullptr;
}

bool IsRootItem(TMenuItem* Item) {
    TMenuItem* parent = Item ? Item->GetParent() : nullptr;
    if (!parent || parent->GetParent()) return false;
    TMenu* menu = parent->GetParentMenu();
    return menu && !dynamic_cast<TAdvPopupMenu*>(menu);
}

bool IsFirstLevelItem(TMenuItem* Item) {
    TMenuItem* parent = Item ? Item->GetParent() : nullptr;
    if (!parent) return false;
    if (!parent->GetParent()) return dynamic_cast<TPopupMenu*>(parent->GetParentMenu()) != nullptr;
    return !parent->GetParent()->GetParent() && dynamic_cast<TMainMenu*>(parent->GetParentMenu()) != nullptr;
}

bool IsInFirstVisibleMenu(TMenuItem* Item) {
    TMenu* menu = GetItemMenu(Item);
    if (auto* main = dynamic_cast<TMainMenu*>(menu)) {
        TMenuItem* first = FirstVisibleChild(main->GetItems());
        return first && Item->GetParent() == first;
    }
    return IsRootItem(Item);
}

bool SideBarVisibleFor(TMenuItem* Item) {
    IAdvMenu* intf = GetItemAdvMenu(Item);
    if (!intf) return false;
    TSideBar* sb = intf->GetCurrentMenuStyler()->GetSideBar();
    if (!sb->GetVisible()) return false;
    switch (sb->GetVisibleIn()) {
    case viFirstVisible: return IsInFirstVisibleMenu(Item);
    case viFirstLevel: return IsFirstLevelItem(Item);
    default: return !IsMenuBarItem(Item);
    }
}

TMenuItem* FirstVisibleChild(TMenuItem* Item) {
    for (int i = 0; i < Item->GetCount(); ++i)
        if (Item->GetItem(i)->GetVisible()) return Item->GetItem(i);
    return nullptr;
}

bool IsFirstVisibleItem(TMenuItem* Item) { return Item->GetParent() && FirstVisibleChild(Item->GetParent()) == Item; }

int32_t VisibleIndexOf(TMenuItem* Item) {
    if (!Item->GetVisible()) return -1;
    TMenuItem* parent = Item->GetParent();
    if (!parent) return 0;
    int n = 0;
    for (int i = 0; i < parent->GetCount() && parent->GetItem(i) != Item; ++i)
        if (parent->GetItem(i)->GetVisible()) ++n;
    return n;
}

bool HasColumnBreakBefore(TMenuItem* Item) {
    TMenuItem* parent = Item->GetParent();
    if (!parent) return false;
    for (int i = Item->GetMenuIndex(); i >= 0; --i) {
        TMenuItem* sibling = parent->GetItem(i);
        if (sibling->GetVisible() && sibling->GetBreak() != mbNone) return true;
    }
    return false;
}

int32_t MenuLevel(TMenuItem* Item) {
    // Counting the menu above the root item among the parents: 0 for the
    // root item's children, 1 for the first drop-down of a bar item.
    int n = 1;
    for (TMenuItem* p = Item->GetParent(); p; p = p->GetParent()) ++n;
    return n - 2;
}

HWND GetMenuWindow(TMenu* Menu) {
    if (!Menu) return nullptr;
    TForm* f = OwnerForm(Menu);
    if (f && f->GetFormStyle() == fsMDIChild) {
        if (!f->HandleAllocated()) return nullptr;
        return GetParent(GetParent(f->GetHandle()));
    }
    return Menu->GetWindowHandle();
}

HWND GetMDIClientWindow(IAdvMenu* Intf) {
    if (!Intf) return nullptr;
    auto* menu = dynamic_cast<TMainMenu*>(Intf->GetMenuObject());
    if (!menu || menu->ComponentState().Contains(csDestroying)) return nullptr;
    TForm* f = OwnerForm(menu);
    if (!f) return nullptr;
    if (f->GetFormStyle() == fsMDIChild) return f->HandleAllocated() ? GetParent(f->GetHandle()) : nullptr;
    if (f->GetFormStyle() == fsMDIForm) return f->GetClientHandle();
    return nullptr;
}

void GetMenuRect(TMenuItem* Item, HWND Wnd, TRect& R) {
    TMenuItem* parent = Item->GetParent();
    if (!parent || !parent->HandleAllocated()) return;
    HMENU h = parent->GetHandle();
    TRect last = R;
    if (QueryItemRect(Wnd, h, 0, last)) R = last;
    for (int i = 1; i <= parent->GetCount(); ++i) {
        QueryItemRect(Wnd, h, i, last);
        R = TRect(std::min(R.Left, last.Left), std::min(R.Top, last.Top), std::max(R.Right, last.Right),
                  std::max(R.Bottom, last.Bottom));
    }
}

bool IsLastBarItem(TMenuItem* Item) {
    if (!IsMenuBarItem(Item)) return false;
    TMenu* menu = Item->GetParentMenu();
    TMenuItem* root = menu->GetItems();
    if (Item->GetMenuIndex() < root->GetCount() - 1) {
        if (auto* owner = dynamic_cast<TWinControl*>(menu->Owner()); owner && owner->HandleAllocated()) {
            TRect a, b;
            if (QueryItemRect(owner->GetHandle(), menu->GetHandle(), Item->GetMenuIndex(), a) &&
                QueryItemRect(owner->GetHandle(), menu->GetHandle(), Item->GetMenuIndex() + 1, b) && a.Top != b.Top &&
                RectWidth(b) > 0 && RectHeight(b) > 0)
                return true;
        }
    }
    HWND wnd = GetMenuWindow(menu);
    HMENU native = wnd ? GetMenu(wnd) : nullptr;
    if (!native) return false;
    for (int i = GetMenuItemCount(native) - 1; i >= 0; --i) {
        MENUITEMINFOW mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(native, static_cast<UINT>(i), TRUE, &mii)) continue;
        if (!(mii.fType & MFT_OWNERDRAW)) continue;
        return mii.wID == Item->GetCommand() || (Item->HandleAllocated() && mii.hSubMenu == Item->GetHandle());
    }
    return false;
}

bool SubMenuOpensRight(TMenuItem* Item, HWND Wnd) {
    (void)Wnd;  // the NT family finds a menu's window by itself
    if (IsRootItem(Item)) return true;
    TMenuItem* parent = Item->GetParent();
    if (!parent || !parent->HandleAllocated()) return true;
    TRect r(0, 0, 0, 0);
    QueryItemRect(nullptr, parent->GetHandle(), 0, r);
    if (RectWidth(r) == 0 && RectHeight(r) == 0) return true;
    TMenuItem* grand = parent->GetParent();
    if (!parent->GetVisible() || !grand) return false;
    TRect p(0, 0, 0, 0);
    HWND owner = nullptr;
    if (!grand->GetParent()) owner = GetMenuWindow(grand->GetParentMenu());
    if (!QueryItemRect(owner, grand->GetHandle(), VisibleIndexOf(parent), p)) return false;
    return p.Left < r.Left || (p.Left == r.Left && p.Right < r.Right);
}

// ---------------------------------------------------------------------------
// Refresh and hooking

void RefreshMenu(IAdvMenu* Intf, bool Rebuild) {
    if (!Intf) return;
    TMenu* menu = Intf->GetMenuObject();
    if (!menu || Going(menu)) return;
    if (Rebuild) Intf->UpdateItems();
    if (auto* main = dynamic_cast<TAdvMainMenu*>(menu)) {
        HWND client = GetMDIClientWindow(Intf);
        if (client && main->GetHookedMDIClient() != client) main->HookMDIClient(client);
    }
}

namespace {

void HookMenuItem(TMenu* Menu, TMenuItem* Item, bool KeepOwn, const TAdvancedMenuDrawItemEvent& Draw,
                  const TMenuMeasureItemEvent& Measure) {
    if (Menu->ComponentState().Contains(csLoading)) return;
    if (Item->OnAdvancedDrawItem == Draw) return;
    if (!Item->OnMeasureItem || !KeepOwn) Item->OnMeasureItem = Measure;
    if ((!Item->OnAdvancedDrawItem && !Item->OnDrawItem) || !KeepOwn) Item->OnAdvancedDrawItem = Draw;
}

void HookMenuItems(TMenu* Menu, TMenuItem* Item, bool Recursive, bool KeepOwn, const TAdvancedMenuDrawItemEvent& Draw,
                   const TMenuMeasureItemEvent& Measure) {
    for (int i = 0; i < Item->GetCount(); ++i) {
        TMenuItem* child = Item->GetItem(i);
        HookMenuItem(Menu, child, KeepOwn, Draw, Measure);
        if (Recursive && child->GetCount() > 0) HookMenuItems(Menu, child, Recursive, KeepOwn, Draw, Measure);
    }
}

}  // namespace

void HookMenu(TMenu* Menu, TMenuItem* Item, bool Recursive, bool KeepOwn, const TAdvancedMenuDrawItemEvent& Draw,
              const TMenuMeasureItemEvent& Measure) {
    if (!Menu) return;
    if (Item)
        HookMenuItem(Menu, Item, KeepOwn, Draw, Measure);
    else
        HookMenuItems(Menu, Menu->GetItems(), Recursive, KeepOwn, Draw, Measure);
}

namespace {

// A changed item and what it holds: items added in code get their handlers
// with the change that adds them.
template <class M>
void HookChanged(M* Menu, TMenuItem* Source) {
    TAdvancedMenuDrawItemEvent draw(Menu, &M::AdvancedDrawItem);
    TMenuMeasureItemEvent measure(Menu, &M::ExpandItemWidth);
    if (Source && Source != Menu->GetItems()) {
        HookMenu(Menu, Source, true, true, draw, measure);
        HookMenuItems(Menu, Source, true, true, draw, measure);
    } else {
        HookMenu(Menu, nullptr, true, true, draw, measure);
    }
}

template <class M>
void HookAll(M* Menu) {
    HookMenu(Menu, nullptr, true, true, TAdvancedMenuDrawItemEvent(Menu, &M::AdvancedDrawItem),
             TMenuMeasureItemEvent(Menu, &M::ExpandItemWidth));
}

}  // namespace

// ---------------------------------------------------------------------------
// The drop-down window frame

void DrawMenuWindowFrame(TMenuItem* Item, TCanvas* Canvas) {
    HWND w = WindowFromDC(Canvas->GetHandle());
    if (!w || !IsWindow(w)) return;
    TMenu* menu = Item->GetParentMenu();
    if (!menu || w == menu->GetWindowHandle() || IsMenuBarItem(Item)) return;
    RECT wr;
    GetWindowRect(w, &wr);
    const int width = wr.right - wr.left, height = wr.bottom - wr.top;
    const int level = MenuLevel(Item) + (dynamic_cast<TPopupMenu*>(menu) ? 1 : 0);
    if (!TMenuWindowHook::IsHooked(w)) {
        try {
            new TMenuWindowHook(w);
        } catch (const EOSError&) {
            return;  // a window that cannot be hooked keeps the system's frame
        }
        SetWindowRgn(w, CreateRectRgn(1, 1, width - 1 - kNarrowing, height - 1), TRUE);
        const UINT flags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        if (level == 1) {
            SetWindowPos(w, nullptr, wr.left - 1, wr.top - 2, 0, 0, flags);
        } else if (level >= 2) {
            int left = SubMenuOpensRight(Item, w) ? wr.left - kNarrowing : wr.left + kNarrowing;
            SetWindowPos(w, nullptr, left + 3, wr.top, 0, 0, flags);
        }
        GetWindowRect(w, &wr);
    }
    TCustomAdvMenuStyler* s = GetItemAdvMenu(Item)->GetCurrentMenuStyler();
    HDC dc = GetWindowDC(w);
    if (!dc) return;
    {
        TCanvas canvas;
        canvas.SetHandle(dc);
        // The border follows the window's region, whichever way it opened.
        TRect f(1, 1, width - 1 - kNarrowing, height - 1);
        canvas.GetBrush()->SetColor(s->GetMenuBorderColor());
        canvas.FrameRect(f);
        TMenuItem* parent = Item->GetParent();
        if (level == 1 && parent && parent->GetParent()) {
            int p = parent->GetMenuIndex();
            TMenuItem* root = parent->GetParent();
            for (int i = 0; i <= parent->GetMenuIndex(); ++i)
                if (!root->GetItem(i)->GetVisible()) --p;
            TRect pr;
            HWND barWnd = GetMenuWindow(menu);
            if (QueryItemRect(barWnd ? barWnd : GetParent(w), menu->GetHandle(), p, pr)) {
                pr = TRect(pr.Left - wr.left, pr.Top - wr.top, pr.Right - wr.left, pr.Bottom - wr.top);
                canvas.GetPen()->SetColor(s->GetBackground()->GetColor());
                canvas.MoveTo(pr.Left + 1, 1);
                canvas.LineTo(pr.Right - 1, 1);
            }
        }
        f = TRect(f.Left + 1, f.Top + 1, f.Right - 1, f.Bottom - 1);
        canvas.GetBrush()->SetColor(s->GetBackground()->GetColor());
        canvas.FrameRect(f);
        canvas.SetHandle(nullptr);
    }
    ReleaseDC(w, dc);
}

// ---------------------------------------------------------------------------
// TAdvMenuCommon

template <class TBase, class TSelf, class TInternalStyler>
TAdvMenuCommon<TBase, TSelf, TInternalStyler>::TAdvMenuCommon(TComponent* AOwner) : TBase(AOwner) {
    this->SetOwnerDraw(true);
    CreateInternalStyler();
    SuppressMenuAnimation();
}

template <class TBase, class TSelf, class TInternalStyler>
TAdvMenuCommon<TBase, TSelf, TInternalStyler>::~TAdvMenuCommon() {
    FMenuStyler = nullptr;
    TCustomAdvMenuStyler* internal = FInternalMenuStyler;
    FInternalMenuStyler = nullptr;
    FCurrentMenuStyler = nullptr;
    Free(internal);
}

template <class TBase, class TSelf, class TInternalStyler>
void TAdvMenuCommon<TBase, TSelf, TInternalStyler>::CreateInternalStyler() {
    FMenuStyler = nullptr;
    if (!FInternalMenuStyler) {
        FInternalMenuStyler = Create<TInternalStyler>(this);
        FInternalMenuStyler->SetName(L"InternalMenuStyler");
        FInternalMenuStyler->SetSubComponent(true);
    }
    FCurrentMenuStyler = FInternalMenuStyler;
}

template <class TBase, class TSelf, class TInternalStyler>
void TAdvMenuCommon<TBase, TSelf, TInternalStyler>::SetMenuStyler(TCustomAdvMenuStyler* Value) {
    if (Value == FMenuStyler) return;
    Self()->StylerDetaching();
    // The old styler names this menu no more; another menu it serves keeps
    // its name.
    if (FMenuStyler && FMenuStyler != FInternalMenuStyler && FMenuStyler->GetMenu() == this)
        FMenuStyler->SetMenu(nullptr);
    SetWatched(this, FMenuStyler, Value);
    if (Value) {
        if (FInternalMenuStyler && !this->ComponentState().Contains(csLoading)) {
            TCustomAdvMenuStyler* internal = FInternalMenuStyler;
            FInternalMenuStyler = nullptr;
            Free(internal);
        }
        FCurrentMenuStyler = Value;
    } else {
        CreateInternalStyler();
    }
    FCurrentMenuStyler->SetMenu(this);
    Self()->StylerAttached();
}

template <class TBase, class TSelf, class TInternalStyler>
void TAdvMenuCommon<TBase, TSelf, TInternalStyler>::SetDisabledImages(TCustomImageList* Value) {
    SetWatched(this, FDisabledImages, Value);
}

template <class TBase, class TSelf, class TInternalStyler>
void TAdvMenuCommon<TBase, TSelf, TInternalStyler>::BeginUpdate() {
    FMenuUpdating = true;
    ++FUpdateRef;
}

template <class TBase, class TSelf, class TInternalStyler>
void TAdvMenuCommon<TBase, TSelf, TInternalStyler>::EndUpdate() {
    if (FUpdateRef > 0) --FUpdateRef;
    if (FUpdateRef != 0) return;
    HookAll(Self());
    Self()->UpdateEnded();
    FMenuUpdating = false;
}

template <class TBase, class TSelf, class TInternalStyler>
int32_t TAdvMenuCommon<TBase, TSelf, TInternalStyler>::GetVersionNr() const {
    return (2 << 24) | (5 << 16) | (4 << 8) | 0;
}

template <class TBase, class TSelf, class TInternalStyler>
String TAdvMenuCommon<TBase, TSelf, TInternalStyler>::GetVersion() const {
    int32_t v = GetVersionNr();
    return IntToStr((v >> 24) & 0xFF) + L"." + IntToStr((v >> 16) & 0xFF) + L"." + IntToStr((v >> 8) & 0xFF) + L"." +
           IntToStr(v & 0xFF);
}

template <class TBase, class TSelf, class TInternalStyler>
void TAdvMenuCommon<TBase, TSelf, TInternalStyler>::Loaded() {
    TBase::Loaded();
    this->SetOwnerDraw(true);
    HookAll(Self());
    if (FInternalMenuStyler && FInternalMenuStyler != FCurrentMenuStyler) {
        TCustomAdvMenuStyler* internal = FInternalMenuStyler;
        FInternalMenuStyler = nullptr;
        Free(internal);
    }
}

template <class TBase, class TSelf, class TInternalStyler>
void TAdvMenuCommon<TBase, TSelf, TInternalStyler>::Notification(TComponent* AComponent, TOperation Operation) {
    TBase::Notification(AComponent, Operation);
    if (Operation != opRemove || !AComponent) return;
    if (ClearWatched(FMenuStyler, AComponent)) {
        if (!this->ComponentState().Contains(csDestroying) && AComponent->Owner() != this) {
            CreateInternalStyler();
            FCurrentMenuStyler->SetMenu(this);
        }
    }
    ClearWatched(FDisabledImages, AComponent);
}

template <class TBase, class TSelf, class TInternalStyler>
void TAdvMenuCommon<TBase, TSelf, TInternalStyler>::ExpandItemWidth(TObject* Sender, TCanvas* ACanvas, int& Width,
                                                                     int& Height) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender))
        MeasureMenuItem(item, ACanvas, Width, Height, SideBarVisibleFor(item));
}

template class TAdvMenuCommon<TMainMenu, TAdvMainMenu, TAdvMenuStyler>;
template class TAdvMenuCommon<TPopupMenu, TAdvPopupMenu, TCustomAdvMenuStyler>;

// ---------------------------------------------------------------------------
// TAdvMainMenu

TAdvMainMenu::TAdvMainMenu(TComponent* AOwner) : TAdvMainMenuCommon(AOwner) {}

TAdvMainMenu::~TAdvMainMenu() {
    FMDIClientHook.Remove();
    StylerDetaching();
}

void TAdvMainMenu::StylerDetaching() {
    if (FCurrentMenuStyler && FCurrentMenuStyler->GetFont()->OnChange == TNotifyEvent(this, &TAdvMainMenu::StylerFontChanged))
        FCurrentMenuStyler->GetFont()->OnChange = nullptr;
}

// The bar is measured again when the styler's font changes.
void TAdvMainMenu::StylerAttached() {
    FCurrentMenuStyler->GetFont()->OnChange = TNotifyEvent(this, &TAdvMainMenu::StylerFontChanged);
}

void TAdvMainMenu::UpdateEnded() {
    if (GetWindowHandle()) DrawMenuBar(GetWindowHandle());
}

void TAdvMainMenu::StylerFontChanged(TObject*) { RefreshMenu(this, false); }

void TAdvMainMenu::Refresh() { RefreshMenu(this, true); }

void TAdvMainMenu::Loaded() {
    TAdvMainMenuCommon::Loaded();
    if (GetItems()->GetCount() > 0) {
        // Hiding and showing the first item makes the bar rebuild.
        TMenuItem* first = GetItems()->GetItem(0);
        const bool visible = first->GetVisible();
        first->SetVisible(!visible);
        first->SetVisible(visible);
    }
    RefreshMenu(this, false);
}

void TAdvMainMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
    (void)Rebuild;
    if (!Going(this)) {
        // Items are hooked with every change outside an update bracket; the
        // bracket's end hooks the whole menu.
        if (!FMenuUpdating) HookChanged(this, Source);
        if (!FMenuUpdating || FDirectUpdate) RefreshMenu(this, false);
    }
    TMainMenu::MenuChanged(Sender, Source, true);
}

void TAdvMainMenu::AdvancedDrawItem(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State) {
    if (FUpdateRef > 0) return;
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    TRect r = ARect;
    if (!IsMenuBarItem(item)) r.Right -= kNarrowing;
    DrawMDIChildIcon(item, r);
    DrawMenuItem(item, ACanvas, r, SideBarVisibleFor(item), State);
}

HWND TAdvMainMenu::GetHookedMDIClient() const { return FMDIClientHook.Window(); }

void TAdvMainMenu::HookMDIClient(HWND Client) {
    FMDIClientHook.Remove();
    FMDIClientHook.Install(Client, TWndMethod(this, &TAdvMainMenu::MDIClientWindowProc));
}

void TAdvMainMenu::MDIClientWindowProc(TMessage& Message) {
    if (Message.Msg != WM_MDIREFRESHMENU) {
        FMDIClientHook.CallPrevious(Message);
        return;
    }
    Message.Result = RefreshWindowList(FMDIClientHook.Window());
}

LRESULT TAdvMainMenu::RefreshWindowList(HWND Client) {
    auto* f = dynamic_cast<TForm*>(FindFormByHandle(GetParent(Client)));
    if (!f || f->GetFormStyle() != fsMDIForm || !f->GetMenu() || !f->GetWindowMenu()) return 0;
    auto* m = dynamic_cast<TAdvMainMenu*>(f->GetMenu());
    if (!m) return 0;
    TMenuItem* windowMenu = f->GetWindowMenu();
    m->BeginUpdate();
    TMenuItem* marker = m->FindItem(kWindowListMarker, fkShortCut);
    if (!marker || marker->GetCaption() != L"-") {
        marker = Create<TMenuItem>(m);
        marker->SetCaption(L"-");
        marker->SetShortCut(kWindowListMarker);
        marker->SetAutoLineReduction(maAutomatic);
        marker->SetVisible(f->GetMDIChildCount() > 0);
        windowMenu->Add(marker);
    } else {
        // The entries of the last refresh go (they belong to this list only).
        int at = windowMenu->IndexOf(marker);
        while (at >= 0 && windowMenu->GetCount() > at + 1) Free(windowMenu->GetItem(at + 1));
    }
    struct TEntry {
        String Caption;
        HWND Handle;
    };
    std::vector<TEntry> entries;
    for (int i = 0; i < f->GetMDIChildCount(); ++i) {
        TForm* child = f->GetMDIChildren(i);
        if (!child || child->ComponentState().Contains(csDestroying) || !child->HandleAllocated()) continue;
        entries.push_back({child->GetCaption(), child->GetHandle()});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry& a, const TEntry& b) { return lstrcmpiW(a.Caption.c_str(), b.Caption.c_str()) < 0; });
    TForm* active = f->GetActiveMDIChild();
    HWND activeHandle = active && active->HandleAllocated() ? active->GetHandle() : nullptr;
    for (size_t j = 0; j < entries.size(); ++j) {
        auto* item = Create<TMenuItem>(m);
        item->SetCaption(IntToStr(j + 1) + L" " + entries[j].Caption);
        item->SetTag(reinterpret_cast<INT_PTR>(entries[j].Handle));
        item->OnClick = TNotifyEvent(m, &TAdvMainMenu::WindowListItemClick);
        item->SetRadioItem(true);
        item->SetGroupIndex(kWindowListGroup);
        item->SetChecked(entries[j].Handle == activeHandle);
        windowMenu->Add(item);
    }
    m->EndUpdate();
    return reinterpret_cast<LRESULT>(m->GetHandle());
}

void TAdvMainMenu::WindowListItemClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item || item->GetTag() == 0) return;
    HWND client = GetMDIClientWindow(GetAdvMenu(GetItemMenu(item)));
    if (!client) return;
    if (SendMessageW(client, WM_MDIACTIVATE, static_cast<WPARAM>(item->GetTag()), 0) == 0) item->SetChecked(true);
}

void TAdvMainMenu::DrawMDIChildIcon(TMenuItem* Item, const TRect& ARect) {
    if (!IsMenuBarItem(Item) || Item->GetParent()->IndexOf(Item) > 0 || ARect.Left < 5) return;
    TForm* f = OwnerForm(this);
    if (!f || f->GetFormStyle() != fsMDIForm || !f->HandleAllocated()) return;
    TForm* child = f->GetActiveMDIChild();
    if (!child || !child->HandleAllocated()) return;
    HWND cw = child->GetHandle();
    HICON icon = reinterpret_cast<HICON>(GetClassLongPtrW(cw, GCLP_HICONSM));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(cw, WM_GETICON, ICON_SMALL, 0));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(cw, WM_GETICON, ICON_SMALL2, 0));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageW(cw, WM_GETICON, ICON_BIG, 0));
    if (!icon) return;
    const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
    HICON copy = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, cx, cy, 0));
    if (!copy) return;
    TRect r(4, ARect.Top, ARect.Left, ARect.Bottom);
    if (r.Right < cx) {
        DestroyIcon(copy);
        return;
    }
    HDC dc = GetWindowDC(f->GetHandle());
    {
        TCanvas canvas;
        canvas.SetHandle(dc);
        TRootItem* ri = FCurrentMenuStyler->GetRootItem();
        DrawClippedGradient(&canvas, r, ri->GetGradientDirection(), ri->GetColor(),
                            ri->GetGradientDirection() == AdvMenus::gdVertical ? ri->GetColorTo() : ri->GetColor(), r);
        DrawIconEx(canvas.GetHandle(), r.Right - 16, r.Top + 2, copy, 16, 16, 0, nullptr, DI_NORMAL);
        canvas.SetHandle(nullptr);
    }
    ReleaseDC(f->GetHandle(), dc);
    DestroyIcon(copy);
}

// ---------------------------------------------------------------------------
// TAdvPopupMenu

TAdvPopupMenu::TAdvPopupMenu(TComponent* AOwner) : TAdvPopupMenuCommon(AOwner) {}

void TAdvPopupMenu::MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) {
    if (!Going(this)) {
        if (FDirectUpdate) {
            HookChanged(this, Source);
            if (!FMenuUpdating) RefreshMenu(this, false);
        } else if (!FMenuUpdating) {
            HookChanged(this, Source);
        } else {
            RefreshMenu(this, false);
        }
    }
    TPopupMenu::MenuChanged(Sender, Source, Rebuild);
}

void TAdvPopupMenu::AdvancedDrawItem(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    TRect r = ARect;
    r.Right -= kNarrowing;
    DrawMenuItem(item, ACanvas, r, SideBarVisibleFor(item), State);
}

void TAdvPopupMenu::Popup(int X, int Y) {
    if (GetItems()->GetCount() == 0) {
        TPopupMenu::Popup(X, Y);
        return;
    }
    // Room for the window's narrowing: the first item's width as the
    // painter measures it.
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = GetItems()->GetItem(0)->GetCommand();
    mis.itemWidth = 10;
    mis.itemHeight = 10;
    // The item's own OnMeasureItem may free the menu: it does not open then.
    TFreeGuard guard(this);
    SendMessageW(PopupList->GetWindow(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    if (guard.Freed()) return;
    const int w = static_cast<int>(mis.itemWidth) + kNarrowing;
    const int desktop = Screen ? Screen->GetDesktopWidth() : GetSystemMetrics(SM_CXVIRTUALSCREEN);
    switch (GetAlignment()) {
    case paRight:
        if (X - kNarrowing - w >= 0) X += kNarrowing;
        break;
    case paLeft:
        if (desktop <= X + w + 2 * kNarrowing) X += kNarrowing;
        break;
    case paCenter: X += 8; break;
    }
    if (X >= desktop) X = desktop - 1;
    TPopupMenu::Popup(X, Y);
    if (guard.Freed()) return;
    if (OnClose) OnClose(this);
}

void TAdvPopupMenu::Popup(const TPoint& P) { Popup(P.X, P.Y); }

void TAdvPopupMenu::PopupAtCursor() {
    POINT p;
    GetCursorPos(&p);
    Popup(TPoint(p.x, p.y));
}

// ---------------------------------------------------------------------------
// Published properties

namespace {

// The properties both menus publish.
template <class C>
void PublishAdvMenu(TPublisher<C>& P) {
    P.Unit(L"AdvMenus");
    P.Prop(L"DisabledImages", &C::GetDisabledImages, &C::SetDisabledImages);
    P.Prop(L"IntlKeybShortCuts", &C::GetIntlKeybShortCuts, &C::SetIntlKeybShortCuts).Default(false);
    P.Prop(L"MenuStyler", &C::GetMenuStyler, &C::SetMenuStyler);
    P.Prop(L"OwnerDraw").Default(true);
    P.Prop(L"ShowNotes", &C::GetShowNotes, &C::SetShowNotes).Default(true);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion);
}

}  // namespace

T_PUBLISHED(TAdvMainMenu) { PublishAdvMenu(P); }

T_PUBLISHED(TAdvPopupMenu) {
    PublishAdvMenu(P);
    P.Prop(L"OnClose", &C::OnClose);
}
