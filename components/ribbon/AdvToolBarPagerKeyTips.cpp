// Driving the ribbon from the keyboard: Alt or F10 shows the key tips of the
// tabs, the quick-access toolbar and the application button; a tab's letters
// select it and show the key tips of its groups' buttons; a button's letters
// perform it; Escape steps back; the arrows walk the tabs; Ctrl+F1 minimizes
// or restores the ribbon.
#include "AdvQuickAccessToolBar.h"
#include "AdvToolBarPager.h"
#include "ThreadMessageHooks.h"
#include "TypInfo.h"

#include <algorithm>

namespace {

// How long Alt is held before the key tips show although it is still down.
constexpr int kAltHoldTime = 700;
constexpr int kAltWatchInterval = 50;

// Ctrl+F1 from the hook to its pager.
UINT WM_TBPCTRLF1() {
    static const UINT msg = RegisterWindowMessageW(L"TBPCtrlF1");
    return msg;
}

// Inner lies inside Outer: the parent chain of Inner, followed for at most
// 50 steps, reaches Outer.
bool WindowInside(HWND Inner, HWND Outer) {
    if (!Inner || !Outer || Inner == Outer) return false;
    HWND w = Inner;
    for (int i = 0; i < 50 && w; ++i) {
        w = GetParent(w);
        if (w == Outer) return true;
    }
    return false;
}

bool StartsWithText(const String& Whole, const String& Prefix) {
    String w = UpperCase(Whole), p = UpperCase(Prefix);
    return w.compare(0, p.size(), p) == 0;
}

}  // namespace

// ===========================================================================
// The page: its tab's key tip and the second level

void TAdvPage::ShowShortCutHint() {
    TAdvToolBarPager* pager = FAdvToolBarPager;
    // A page without a key tip shows none.
    if (!pager || !FTabEnabled || !FTabVisible || FShortCutHint.empty()) return;
    if (!FShortCutHintWindow) {
        FShortCutHintWindow = pager->CreateShortCutHintWindow();
        FShortCutHintWindow->SetVisible(false);
    }
    TShortCutHintWindow* w = FShortCutHintWindow;
    w->SetText(FShortCutHint);
    w->FColor = clWhite;
    // The tip's second colour: the glow buttons' colour, in the tones look
    // the look's own.
    if (TGlowButtonAppearance* a = pager->ButtonAppearance()) w->FColorTo = a->GetColor();
    TRect hr = w->CalcHintRect(200, FShortCutHint, nullptr);
    int width = std::max(hr.Width() + 4, 16), height = hr.Height() + 2;
    int index = pager->IndexOfPage(this);
    TRect r = pager->GetTabRect(index);
    TPoint p = pager->ClientToScreen(TPoint(r.Left, r.Top));
    int left = w->GetLeft(), top = w->GetTop();
    switch (FShortCutHintPos) {
        case shpLeft:
            left = p.X - width / 2;
            top = p.Y + (r.Height() - height) / 2;
            break;
        case shpTop:
            left = p.X + (r.Width() - width) / 2;
            top = p.Y - height / 2;
            break;
        case shpRight:
            left = p.X + r.Width() - width / 2;
            top = p.Y + (r.Height() - height) / 2;
            break;
        case shpBottom:
            left = p.X + (r.Width() - width) / 2;
            top = p.Y + r.Height() - height / 2;
            break;
        default:
            break;
    }
    w->SetBounds(left, top, width, height);
    SetWindowPos(w->GetHandle(), HWND_TOPMOST, left, top, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    w->SetVisible(true);
    w->Invalidate();
}

void TAdvPage::HideShortCutHint() {
    if (!FShortCutHintWindow || !FAdvToolBarPager) return;
    TShortCutHintWindow* w = FShortCutHintWindow;
    FShortCutHintWindow = nullptr;
    w->SetVisible(false);
    FAdvToolBarPager->FreeShortCutHintWindow(w);
}

void TAdvPage::ShowToolBarShortCutHints() {
    if (!FToolBarShortCutShowing && HandleAllocated()) SetCapture(GetHandle());
    for (TAdvToolBar* tb : FAdvToolBars)
        if (tb->GetVisible() && tb->GetEnabled()) tb->ShowShortCutHints();
    FToolBarShortCutShowing = true;
    FShortCutChars.clear();
}

void TAdvPage::HideToolBarShortCutHints() {
    if (HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
    for (TAdvToolBar* tb : FAdvToolBars)
        if (tb->GetVisible()) tb->HideShortCutHints();
    FToolBarShortCutShowing = false;
    FShortCutChars.clear();
}

void TAdvPage::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseDown may free the page
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (!guard.Freed() && FToolBarShortCutShowing) HideToolBarShortCutHints();
}

bool TAdvPage::SelectByShortCutHint(const String& Text) {
    int count = 0;
    TFreeGuard guard(this);
    // The groups in child order; only a performed button (which ends the
    // walk) may change them.
    std::vector<TAdvToolBar*> groups;
    for (int i = 0; i < GetControlCount(); ++i)
        if (auto* tb = dynamic_cast<TAdvToolBar*>(GetControl(i)); tb && tb->GetVisible()) groups.push_back(tb);
    for (TAdvToolBar* tb : groups) {
        if (tb->SelectByShortCutHint(Text, count)) return true;
        if (guard.Freed()) return false;
    }
    if (count == 0) {
        FToolBarShortCutShowing = false;
        MessageBeep(MB_OK);
    }
    return false;
}

// What the page's groups ask of it (a clone in the floating ribbon answers
// for the pager it belongs to).

String TAdvPage::PageAppendShortCutChar(wchar_t Ch) {
    FShortCutChars += Ch;
    return FShortCutChars;
}

void TAdvPage::PageShowTabShortCutHints() {
    if (FAdvToolBarPager) FAdvToolBarPager->ShowTabShortCutHints();
}

void TAdvPage::PageHideFloatingRibbon() {
    // Asked by the groups from their own keys and clicks.
    if (FAdvToolBarPager && FAdvToolBarPager->IsFloatingRibbonShowing()) FAdvToolBarPager->HideFloatingRibbon(true);
}

bool TAdvPage::PageFocusPager() {
    TAdvToolBarPager* pager = FAdvToolBarPager;
    if (!pager) return false;
    pager->FChangeByKeyPress = true;
    if (pager->CanFocus()) pager->SetFocus();
    return true;
}

void TAdvPage::PageRestoreFocus() {
    if (FAdvToolBarPager) FAdvToolBarPager->RestoreFocus();
}

bool TAdvPage::PageInFloatingRibbon() { return dynamic_cast<IAdvFloatingRibbonWindow*>(GetParent()) != nullptr; }

ICompactGroupHost* TAdvPage::PageCompactGroupHost() {
    if (FAdvToolBarPager) return FAdvToolBarPager;
    if (auto* w = dynamic_cast<IAdvFloatingRibbonWindow*>(GetParent())) return w->GetAdvToolBarPager();
    return nullptr;
}

bool TAdvPage::PageSetFloatingHideOnDeActivate(bool Value) {
    auto* w = dynamic_cast<IAdvFloatingRibbonWindow*>(GetParent());
    if (!w) return Value;
    bool old = w->GetHideOnDeActivate();
    w->SetHideOnDeActivate(Value);
    return old;
}

// ===========================================================================
// The pager

TShortCutHintWindow* TAdvToolBarPager::CreateShortCutHintWindow() {
    auto* w = Create<TShortCutHintWindow>(this);
    w->FColor = clWhite;
    w->FColorTo = FCurrentToolBarStyler ? FCurrentToolBarStyler->GetButtonAppearance()->GetColor() : clWhite;
    w->SetParent(this);
    FShortCutHintWinList.push_back(w);
    return w;
}

void TAdvToolBarPager::FreeShortCutHintWindow(TShortCutHintWindow* W) {
    auto it = std::find(FShortCutHintWinList.begin(), FShortCutHintWinList.end(), W);
    if (!W || it == FShortCutHintWinList.end()) return;
    *it = nullptr;
    delete W;
}

// The page whose groups show key tips: the floating ribbon's clone while it
// shows, else the active page.
static TAdvPage* KeyTipPage(TAdvToolBarPager* Pager) {
    TAdvPage* page = Pager->GetActivePage();
    if (page && Pager->IsFloatingRibbonShowing() && page->GetSelfClone()) return page->GetSelfClone();
    return page;
}

void TAdvToolBarPager::ShowTabShortCutHints() {
    // Taking the pointer and placing the tips' windows move the focus: the
    // pager's focus handlers may free it.
    TFreeGuard guard(this);
    if (!FTabShortCutHintShowing && HandleAllocated()) SetCapture(GetHandle());
    if (guard.Freed()) return;
    for (TAdvPage* page : std::vector<TAdvPage*>(FAdvPages)) {
        if (IndexOfPage(page) >= 0) page->ShowShortCutHint();
        if (guard.Freed()) return;
    }
    if (FQuickAccessToolBar) FQuickAccessToolBar->ShowShortCutHints();
    if (guard.Freed()) return;
    FTabShortCutHintShowing = true;
    FTabShortCutChars.clear();
    if (TControl* app = GetShapeButton()) app->Perform(CM_HINTSHOW, 1, 1);
}

void TAdvToolBarPager::HideTabShortCutHints(bool AlsoToolBars) {
    if (HandleAllocated() && GetCapture() == GetHandle()) ReleaseCapture();
    for (TAdvPage* page : FAdvPages) {
        page->HideShortCutHint();
        if (AlsoToolBars) page->HideToolBarShortCutHints();
    }
    if (AlsoToolBars)
        if (TAdvPage* clone = KeyTipPage(this); clone && clone != GetActivePage()) clone->HideToolBarShortCutHints();
    if (FQuickAccessToolBar) FQuickAccessToolBar->HideShortCutHints();
    if (FTabShortCutHintShowing)
        if (TControl* app = GetShapeButton()) app->Perform(CM_HINTSHOW, 1, 0);
    FTabShortCutHintShowing = false;
}

void TAdvToolBarPager::FormMessageEndsKeyTips(UINT Msg, WPARAM WParam) {
    bool ends = Msg == WM_SIZE || Msg == WM_LBUTTONDOWN || Msg == WM_MOVING ||
                (Msg == WM_SYSCOMMAND && ((WParam & 0xFFF0) == SC_MAXIMIZE || (WParam & 0xFFF0) == SC_MINIMIZE));
    if (ends) HideTabShortCutHints(true);
}

void TAdvToolBarPager::RestoreFocus() {
    if (ComponentState().Contains(csDesigning) || !FFocusCtrlH || !HandleAllocated()) return;
    if (WindowInside(FFocusCtrlH, GetHandle()) || !IsWindow(FFocusCtrlH)) return;
    TCustomForm* form = GetParentForm(this);
    if (form && form->HandleAllocated() && WindowInside(GetFocus(), form->GetHandle())) ::SetFocus(FFocusCtrlH);
}

bool TAdvToolBarPager::IsTabVisible(int Index) const {
    return Index >= 0 && Index < GetAdvPageCount() && FAdvPages[static_cast<size_t>(Index)]->GetTabVisible();
}

void TAdvToolBarPager::PrevActivePage() {
    for (int i = FActivePageIndex - 1; i >= 0; --i) {
        TAdvPage* p = FAdvPages[static_cast<size_t>(i)];
        if (p->GetTabEnabled() && p->GetTabVisible()) {
            SetActivePageIndex(i);
            return;
        }
    }
}

void TAdvToolBarPager::NextActivePage() {
    for (int i = FActivePageIndex + 1; i < GetAdvPageCount(); ++i) {
        TAdvPage* p = FAdvPages[static_cast<size_t>(i)];
        if (p->GetTabEnabled() && p->GetTabVisible()) {
            SetActivePageIndex(i);
            return;
        }
    }
}

static bool IsKeyHeld(int VK) { return GetKeyState(VK) < 0; }

// ---------------------------------------------------------------------------
// The message hook

// Every ribbon of the thread hears the keys; Alt and F10 start key tips only
// in the ribbon's own form. Ctrl+F1 in a form goes to that form's ribbon, and
// in a window of no ribbon's form (a dialog) to every ribbon.
static bool InRibbonForm(HWND Wnd) {
    auto* form = dynamic_cast<TCustomForm*>(FindControl(GetAncestor(Wnd, GA_ROOT)));
    if (!form) return false;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* pager = dynamic_cast<TAdvToolBarPager*>(form->Components(i));
            pager && MessageHookReceives(mhGetMessage, pager))
            return true;
    return false;
}

void TAdvToolBarPager::KeyTipMessageHook(int Code, WPARAM WParam, MSG& Msg) {
    if (Code != HC_ACTION) return;
    bool mine = false;
    if (TCustomForm* form = GetParentForm(this); form && form->HandleAllocated())
        mine = Msg.hwnd == form->GetHandle() || WindowInside(Msg.hwnd, form->GetHandle());
    // A message peeked and then retrieved, or a held key, counts once.
    bool fresh = WParam == PM_REMOVE;
    switch (Msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (!fresh) break;
            if (Msg.wParam != FHookLastKey) {
                FHookLastKey = Msg.wParam;
                if (Msg.wParam == VK_F1 && (mine || !InRibbonForm(Msg.hwnd))) {
                    TFreeGuard guard(this);
                    Perform(WM_TBPCTRLF1(), 0, 0);
                    if (guard.Freed()) return;
                }
                if (mine && (Msg.wParam == VK_MENU || Msg.wParam == VK_F10))
                    Perform(CM_DIALOGKEY, Msg.wParam, Msg.lParam);
                else if (Msg.wParam != VK_MENU && Msg.wParam != VK_F10)
                    FOnlyALT = false;
            }
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (!fresh) break;
            FHookLastKey = static_cast<WPARAM>(-1);
            // The release of Alt or F10 that starts key tips must not put
            // the form into its menu mode. Taken here, it never reaches the
            // pager's key-up: what that would note (Alt is up) is noted
            // here, so that the next Alt closes the tips.
            if (mine && (Msg.wParam == VK_MENU || Msg.wParam == VK_F10) && (FOnlyALT || GetTabShortCutHintShowing())) {
                Msg.message = WM_NULL;
                FALTDown = Msg.wParam != VK_MENU && IsKeyHeld(VK_MENU);
            }
            break;
        case WM_SYSCHAR:
            if (fresh) FOnlyALT = false;
            break;
    }
}

void TAdvToolBarPager::RibbonKeysLoaded() {
    if (ComponentState().Contains(csDesigning)) return;
    AddMessageHookReceiver(mhGetMessage, this, TMessageHookEvent(this, &TAdvToolBarPager::KeyTipMessageHook));
    LoadFromStore(this, [this] { LoadState(); });
}

void TAdvToolBarPager::RibbonKeysDestroying() {
    RemoveMessageHookReceiver(mhGetMessage, this);
    // A store that is refused (too large, unreadable) or cannot be written
    // is reported; the ribbon goes all the same.
    if (!ComponentState().Contains(csDesigning) && FPersistence) SaveWhileFreed(this, [this] { SaveState(); });
    ReleaseFloatingRibbon();
    delete FShortCutTimer;
    FShortCutTimer = nullptr;
    for (TAdvPage* page : FAdvPages) page->FShortCutHintWindow = nullptr;
    for (TShortCutHintWindow* w : FShortCutHintWinList) delete w;
    FShortCutHintWinList.clear();
}

// ---------------------------------------------------------------------------
// Keys

static void ShowKeyTipsNow(TAdvToolBarPager* Pager) {
    TCustomForm* form = GetParentForm(Pager);
    if (!form || !form->HandleAllocated() || GetActiveWindow() != form->GetHandle()) return;
    // The focus moves to the pager: its OnEnter (or the old control's OnExit)
    // may free it.
    TFreeGuard guard(Pager);
    if (Pager->HandleAllocated() && GetFocus() != Pager->GetHandle()) ::SetFocus(Pager->GetHandle());
    if (guard.Freed()) return;
    Pager->ShowTabShortCutHints();
    if (guard.Freed()) return;
    if (TAdvPage* page = Pager->GetActivePage(); page && page->GetToolBarShortCutShowing())
        page->HideToolBarShortCutHints();
}

void TAdvToolBarPager::ShortCutTimerTick(TObject*) {
    TAdvToolBarPager* p = this;
    if (!p->FOnlyALT) {
        p->FShortCutTimer->SetEnabled(false);
        p->FShortCutDelay = 0;
        return;
    }
    bool alt = IsKeyHeld(VK_MENU), f10 = IsKeyHeld(VK_F10);
    if (!alt && !f10) {
        p->FShortCutDelay = 0;
        p->FShortCutTimer->SetEnabled(false);
        p->FOnlyALT = false;
        p->FALTDown = false;
        ShowKeyTipsNow(p);
        return;
    }
    p->FShortCutDelay += static_cast<int>(p->FShortCutTimer->GetInterval());
    if (p->FShortCutDelay >= kAltHoldTime && alt) {
        p->FShortCutDelay = 0;
        p->FShortCutTimer->SetEnabled(false);
        p->FOnlyALT = false;
        ShowKeyTipsNow(p);
    }
}

// The typed text of the first level against the tabs, the quick-access
// toolbar and the application button.
static void TypeTabKeyTip(TAdvToolBarPager* Pager, String& Typed, wchar_t Ch) {
    Typed += Ch;
    bool matched = false;
    int count = 0;
    TFreeGuard guard(Pager);
    for (int i = 0; i < Pager->GetAdvPageCount(); ++i) {
        TAdvPage* page = Pager->GetAdvPages(i);
        const String& hint = page->GetShortCutHint();
        if (!hint.empty() && SameText(hint, Typed)) {
            Pager->HideTabShortCutHints(false);
            if (page->GetTabEnabled() && page->GetTabVisible()) {
                // The page change and the focus run the page's handlers
                // (OnEnter, OnResize), which may free the page itself.
                TFreeGuard pageAlive(page);
                if (i != Pager->GetActivePageIndex()) Pager->ReleaseFloatingRibbon();
                if (guard.Freed() || pageAlive.Freed()) return;
                Pager->SetActivePageIndex(i);
                if (guard.Freed() || pageAlive.Freed()) return;
                TAdvPage* target = page;
                if (!Pager->GetExpanded()) {
                    // The floating ribbon's groups cannot hear letters: the
                    // pager keeps the focus and passes them on.
                    if (!Pager->IsFloatingRibbonShowing() && !Pager->ShowFloatingRibbon()) return;
                    if (guard.Freed() || pageAlive.Freed()) return;
                    if (page->GetSelfClone()) target = page->GetSelfClone();
                } else {
                    // The first group's first button takes the letters (and
                    // the arrows); without one the pager keeps them.
                    for (int g = 0; g < page->GetAdvToolBarCount(); ++g)
                        if (TAdvToolBar* tb = page->GetAdvToolBars(g); tb->GetVisible()) {
                            if (tb->CanFocus()) tb->SetFocus();
                            break;
                        }
                    if (guard.Freed() || pageAlive.Freed()) return;
                }
                target->ShowToolBarShortCutHints();
            }
            return;
        }
        if (!hint.empty()) {
            if (!StartsWithText(hint, Typed))
                page->HideShortCutHint();
            else
                matched = true;
        }
        if (page->GetShortCutHintWindow() && page->GetShortCutHintWindow()->GetVisible()) ++count;
    }
    if (!matched)
        if (TAdvQuickAccessToolBar* qat = Pager->GetQuickAccessToolBar()) {
            if (qat->SelectByShortCutHint(Typed, count)) {
                if (guard.Freed()) return;
                Pager->HideTabShortCutHints(false);
                Pager->RestoreFocus();
                return;
            }
            if (guard.Freed()) return;
        }
    if (TControl* app = Pager->GetShapeButton()) {
        PPropInfo prop = GetPropInfo(app, L"ShortCutHint");
        String value = prop ? GetStrProp(app, L"ShortCutHint") : String();
        if (!value.empty()) {
            if (SameText(value, Typed)) {
                Pager->HideTabShortCutHints(false);
                if (app->GetEnabled()) {
                    app->Repaint();
                    app->Click();
                }
                return;
            }
            if (StartsWithText(value, Typed)) {
                matched = true;
                ++count;
            } else {
                app->Perform(CM_HINTSHOW, 1, 0);
            }
        }
    }
    if (count == 0) Pager->HideTabShortCutHints(false);
    if (!matched) MessageBeep(MB_OK);
}

// A key at the second level: letters and digits choose among the page's
// buttons, Escape goes back to the tabs, anything else leaves.
static void TypeGroupKeyTip(TAdvToolBarPager* Pager, TAdvPage* Page, uint16_t Key, wchar_t Ch) {
    if (!Ch) {
        Page->HideToolBarShortCutHints();
        if (Key == VK_ESCAPE) {
            if (Pager->IsFloatingRibbonShowing()) Pager->HideFloatingRibbon();
            Pager->ShowTabShortCutHints();
        }
        return;
    }
    Page->FShortCutChars += Ch;
    TFreeGuard guard(Pager), pageGuard(Page);
    // The chosen button's group hides the floating ribbon (which frees its
    // clone page) and gives the focus back itself (a compact group's window
    // keeps it instead).
    if (Page->SelectByShortCutHint(Page->FShortCutChars)) {
        if (guard.Freed() || pageGuard.Freed()) return;
        Page->HideToolBarShortCutHints();
    } else if (!Page->GetToolBarShortCutShowing()) {
        Page->HideToolBarShortCutHints();
    }
}

// The character a key at the groups' level stands for: letters, digits and
// the keypad digits; 0 for any other key, which leaves the level.
static wchar_t GroupKeyTipChar(uint16_t Key) {
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return static_cast<wchar_t>(L'0' + (Key - VK_NUMPAD0));
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return static_cast<wchar_t>(Key);
    return 0;
}

// The character a key typed at the tabs' level stands for: the keypad
// digits are digits, every other key is taken as the character of its code,
// so Tab, Space or Enter are typed too (and, matching no tip, end the mode
// with a beep). Shift or Ctrl alone type nothing (0): they only start a
// chord. The keypad's operators and F1 to F11 share their codes with the
// lower-case letters; as typed characters they stand for characters of
// their own, so F4 does not choose the tip "S".
static wchar_t KeyTipChar(uint16_t Key) {
    switch (Key) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_LSHIFT:
        case VK_RSHIFT:
        case VK_LCONTROL:
        case VK_RCONTROL:
            return 0;
    }
    if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return static_cast<wchar_t>(L'0' + (Key - VK_NUMPAD0));
    if (Key >= L'a' && Key <= L'z') return static_cast<wchar_t>(0xF000 + Key);
    return static_cast<wchar_t>(Key);
}

// Key tips of the tabs or of the active page's groups are showing.
bool TAdvToolBarPager::KeyTipsShowing() {
    return FTabShortCutHintShowing || (GetActivePage() && KeyTipPage(this)->GetToolBarShortCutShowing());
}

// Alt or F10 starts watching for a lone Alt that shows the tabs' key tips;
// Escape steps back a level.
bool TAdvToolBarPager::RibbonDialogKey(TMessage& Message) {
    const WPARAM key = Message.WParam;
    // Escape steps back a level only where the pager holds the focus
    // (a group's button takes it itself).
    if (key == VK_ESCAPE && HandleAllocated() && GetFocus() == GetHandle() && KeyTipsShowing()) {
        Perform(WM_KEYDOWN, VK_ESCAPE, 0);
        Message.Result = 1;
        return true;
    }
    // A ribbon left out of the tab order takes no key tips.
    if (!GetTabStop() || FIgnoreALT || !GetActivePage() || (key != VK_MENU && key != VK_F10)) {
        FOnlyALT = false;
        return false;
    }
    if (!FTabShortCutHintShowing) {
        if (!CanFocus()) return false;
        FFocusCtrlH = GetFocus();
        Message.Result = 1;
        FALTDown = true;
        FOnlyALT = true;
        if (!FShortCutTimer) {
            FShortCutTimer = Create<TTimer>(nullptr);
            FShortCutTimer->SetInterval(kAltWatchInterval);
            FShortCutTimer->SetOnTimer(TNotifyEvent(this, &TAdvToolBarPager::ShortCutTimerTick));
        }
        FShortCutDelay = 0;
        FShortCutTimer->SetEnabled(true);
        // The usual handling follows (the answer stays taken).
        return false;
    }
    if (!FALTDown) {
        HideTabShortCutHints(false);
        Message.Result = 1;
        return true;
    }
    return false;
}

// Alt with a tab's accelerator selects that tab.
bool TAdvToolBarPager::RibbonDialogChar(TMessage& Message) {
    FOnlyALT = false;
    if (!IsKeyHeld(VK_MENU)) return false;
    wchar_t ch = static_cast<wchar_t>(Message.WParam);
    for (int i = 0; i < GetAdvPageCount(); ++i) {
        TAdvPage* page = FAdvPages[static_cast<size_t>(i)];
        if (IsAccel(static_cast<uint16_t>(ch), page->GetCaption()) && page->GetTabVisible() && CanFocus()) {
            SetActivePageIndex(i);
            Message.Result = 1;
            return true;
        }
    }
    return false;
}

// A key typed while key tips show, or the tab row's own keys.
bool TAdvToolBarPager::RibbonKeyDown(uint16_t key) {
    TAdvPage* page = GetActivePage() ? KeyTipPage(this) : nullptr;
    if (page && page->GetToolBarShortCutShowing() && !FTabShortCutHintShowing) {
        TypeGroupKeyTip(this, page, key, GroupKeyTipChar(key));
        return true;
    }
    switch (key) {
        case VK_ESCAPE:
            HideTabShortCutHints(false);
            if (TWinControl* parent = GetParent())
                if (TWinControl* prev = parent->FindNextControl(this, false, true, false); prev && prev->CanFocus())
                    prev->SetFocus();
            return true;
        case VK_LEFT:
        case VK_RIGHT:
            HideTabShortCutHints(false);
            SelectNextPage(key == VK_RIGHT);
            return true;
        case VK_DOWN:
            // The tips go only when a group takes the focus (the first group
            // can take it only when it shows, so it is the first shown one).
            if (TAdvPage* active = GetActivePage();
                active && HandleAllocated() && GetFocus() == GetHandle() && active->GetAdvToolBarCount() > 0)
                if (TAdvToolBar* first = active->GetAdvToolBars(0); first->CanFocus()) {
                    // The group's OnEnter may free the pager.
                    TFreeGuard guard(this);
                    first->SetFocus();
                    if (!guard.Freed()) HideTabShortCutHints(false);
                }
            return true;
        default:
            if (!FTabShortCutHintShowing) return false;
            if (wchar_t ch = KeyTipChar(key)) TypeTabKeyTip(this, FTabShortCutChars, ch);
            return true;
    }
}

bool TAdvToolBarPager::RibbonKeyMessage(TMessage& Message) {
    switch (Message.Msg) {
        case CM_DIALOGKEY:
            return RibbonDialogKey(Message);
        case CM_DIALOGCHAR:
            return RibbonDialogChar(Message);
        case WM_GETDLGCODE:
            Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | (KeyTipsShowing() ? DLGC_WANTALLKEYS : 0);
            return true;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            FALTDown = IsKeyHeld(VK_MENU);
            return false;
        case WM_KEYDOWN: {
            // The ribbon's keys first, then the usual handling (OnKeyDown
            // hears every key, key tips or not).
            TFreeGuard guard(this);
            RibbonKeyDown(static_cast<uint16_t>(Message.WParam));
            return guard.Freed();
        }
        case CM_FOCUSCHANGED: {
            TFreeGuard guard(this);
            TCustomControl::WndProc(Message);
            if (guard.Freed() || !HandleAllocated()) return true;
            HWND focus = GetFocus();
            if (focus != GetHandle() && !WindowInside(focus, GetHandle())) {
                if (FTabShortCutHintShowing) HideTabShortCutHints(false);
                if (TAdvPage* page = GetActivePage(); page && page->GetToolBarShortCutShowing())
                    page->HideToolBarShortCutHints();
            }
            // The focus mark on the active tab follows.
            InvalidateTab(-1);
            return true;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The active tab shows whether the tab row has the focus.
            if (HandleAllocated()) {
                RECT r = GetTabRowRect();
                InvalidateRect(GetHandle(), &r, FALSE);
            }
            return false;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // A press, wherever it points while the tips hold the mouse,
            // ends them and goes no further than the pager.
            if (FTabShortCutHintShowing) HideTabShortCutHints(true);
            return MinimizedMouseMessage(this, Message);
        default:
            if (Message.Msg == WM_TBPCTRLF1()) {
                if (IsKeyHeld(VK_CONTROL) && !IsKeyHeld(VK_SHIFT) && !IsKeyHeld(VK_MENU)) {
                    if (FExpanded)
                        Collaps();
                    else
                        Expand();
                }
                return true;
            }
            if (Message.Msg == WM_TBPSETIGNOREALT()) {
                FIgnoreALT = Message.WParam != 0;
                return false;
            }
            return MinimizedMouseMessage(this, Message);
    }
}
