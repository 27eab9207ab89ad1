// The office page and the pager's page list, active page, events, styler
// and colour tones wiring, layout string and keyboard handling.
#include "AdvOfficePager.h"

#include "AdvSharedDraw.h"
#include "ComponentFreeing.h"

#include "AdvDWM.h"
#include "TypInfo.h"

#include <algorithm>

using namespace AdvOfficePager;

namespace {

constexpr int32_t kOfficePagerVersion = (3 << 24) | (0 << 16) | (0 << 8) | 1;


}  // namespace

// ---------------------------------------------------------------------------
// TAdvOfficePage

TAdvOfficePage::TAdvOfficePage(TComponent* AOwner)
    : TCustomControl(AOwner),
      FOfficeHint(Create<TAdvHintInfo>()),
      FIPicture(Create<TGDIPPicture>()),
      FIDisabledPicture(Create<TGDIPPicture>()),
      FTabAppearance(Create<AdvOfficePager::TTabAppearance>()),
      FPageAppearance(Create<AdvOfficePager::TVistaBackground>()),
      FBkgCache(Create<TBitmap>()),
      FProgress(Create<TTabProgress>()) {
    ControlStyle.Include(csAcceptsControls);
    ControlStyle.Exclude(csOpaque);
    FProgress->OnChange = TNotifyEvent(this, &TAdvOfficePage::ProgressChanged);
    FIPicture->OnChange = TNotifyEvent(this, &TAdvOfficePage::PictureChanged);
    FIDisabledPicture->OnChange = TNotifyEvent(this, &TAdvOfficePage::PictureChanged);
    FTabAppearance->OnChange = TNotifyEvent(this, &TAdvOfficePage::TabAppearanceChanged);
    FTabAppearance->OnFontChange = TNotifyEvent(this, &TAdvOfficePage::TabFontChanged);
    FPageAppearance->OnChange = TNotifyEvent(this, &TAdvOfficePage::PageAppearanceChanged);
    if (auto* pager = dynamic_cast<TAdvOfficePager*>(AOwner)) FTabIndex = pager->GetAdvPageCount();
    SetDoubleBuffered(true);
    SetBounds(0, 0, 100, 100);
}

TAdvOfficePage::~TAdvOfficePage() {
    if (FAdvOfficePager) FAdvOfficePager->RemoveAdvPage(this);
    if (FParentPager && FParentPager->FFloatingPages) FParentPager->FFloatingPages->Remove(this);
    StopGlow();
    FreeAndNil(FTimer);
    FreeAndNil(FOfficeHint);
    FreeAndNil(FIPicture);
    FreeAndNil(FIDisabledPicture);
    FreeAndNil(FTabAppearance);
    FreeAndNil(FPageAppearance);
    FreeAndNil(FProgress);
    FreeAndNil(FBkgCache);
}

void TAdvOfficePage::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    ClearWatched(FAdvOfficePager, AComponent);
    ClearWatched(FParentPager, AComponent);
    // The key tip and the close buttons are the pager's (made owned by it):
    // they may go with it while the page lives on.
    ClearWatched(FShortCutHint, AComponent);
    ClearWatched(FCloseButton, AComponent);
    ClearWatched(FCloseButtonChrome, AComponent);
}

void TAdvOfficePage::LinkPager(TAdvOfficePager*& Field, TAdvOfficePager* Value) {
    TAdvOfficePager* holder = Field && Field->HoldsPage(this) ? Field : nullptr;
    SetWatched(this, Field, Value, FAdvOfficePager, FParentPager, holder);
}

void TAdvOfficePage::ProgressChanged(TObject*) {
    if (FAdvOfficePager) FAdvOfficePager->Invalidate();
    Invalidate();
}

void TAdvOfficePage::PagerStepsAfterCaption() {
    if (!FAdvOfficePager) return;
    FAdvOfficePager->Invalidate();
    if (FAdvOfficePager->GetCloseOnTab() && FAdvOfficePager->GetActivePage() == this) FAdvOfficePager->UpdateButtons();
    FAdvOfficePager->UpdateTabScroller();
}

void TAdvOfficePage::PictureChanged(TObject*) {
    if (FAdvOfficePager) {
        FAdvOfficePager->Invalidate();
        if (!ComponentState().Contains(csLoading)) {
            if (FAdvOfficePager->GetCloseOnTab() && FAdvOfficePager->GetActivePage() == this)
                FAdvOfficePager->UpdateButtons();
            FAdvOfficePager->UpdateTabScroller();
        }
    }
    Invalidate();
}

void TAdvOfficePage::TabAppearanceChanged(TObject*) {
    if (FAdvOfficePager) FAdvOfficePager->Invalidate();
    Invalidate();
}

void TAdvOfficePage::TabFontChanged(TObject*) {
    if (!FUseTabAppearance) return;
    Invalidate();
    PagerStepsAfterCaption();
}

void TAdvOfficePage::PageAppearanceChanged(TObject*) {
    FValidCache = false;
    Invalidate();
}

void TAdvOfficePage::SetAdvOfficePager(TAdvOfficePager* Value) {
    if (Value == FAdvOfficePager) return;
    if (FAdvOfficePager) FAdvOfficePager->RemoveAdvPage(this);
    SetParent(Value);
    if (Value) {
        Value->AddAdvPage(this);
        FTabIndex = Value->GetAdvPageCount() - 1;
    }
    TabFontChanged(FTabAppearance);
    if (FGlow && Value) Value->StartGlowPulse();
}

void TAdvOfficePage::ReadState(TReader* Reader) {
    TCustomControl::ReadState(Reader);
    if (auto* pager = dynamic_cast<TAdvOfficePager*>(Reader->Parent())) SetAdvOfficePager(pager);
}

void TAdvOfficePage::SetParent(TWinControl* AParent) {
    TWinControl* parent = AParent;
    auto* asPage = dynamic_cast<TAdvOfficePage*>(AParent);
    auto* asPager = dynamic_cast<TAdvOfficePager*>(AParent);
    if ((asPage || asPager) && !FUpdatingParent) {
        TAdvOfficePager* target = asPager ? asPager : asPage->FAdvOfficePager;
        if (FAdvOfficePager && target) {
            if (target != FAdvOfficePager) {
                FUpdatingParent = true;
                TScopeExit reset([&] { FUpdatingParent = false; });
                SetAdvOfficePager(target);
            }
            if (FAdvOfficePager != target) throw Exception(L"Invalid Parent");
            if (asPage) {
                int cur = target->IndexOfPage(this), dest = target->IndexOfPage(asPage);
                int n = target->GetAdvPageCount();
                if (cur < 0 || dest < 0 || cur >= n || dest >= n)
                    throw Exception(L"Invalid Parent " + IntToStr(cur) + L":" + IntToStr(dest));
                target->MoveAdvPage(cur, dest);
            }
            target->Invalidate();
            Invalidate();
            // A page parented to a sibling page sits on their pager.
            parent = target;
        }
    }
    TCustomControl::SetParent(parent);
}

void TAdvOfficePage::AdjustClientRect(TRect& Rect) {
    Rect = TRect(Rect.Left + 2, Rect.Top + 2, Rect.Right - 2, Rect.Bottom - 2);
    TCustomControl::AdjustClientRect(Rect);
}

void TAdvOfficePage::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    SetText(Value);
    Invalidate();
    PagerStepsAfterCaption();
}

void TAdvOfficePage::SetWideCaption(const String& Value) {
    if (FWideCaption == Value) return;
    FWideCaption = Value;
    Invalidate();
    if (FCaption.empty()) PagerStepsAfterCaption();
}

void TAdvOfficePage::SetTabVisible(bool Value) {
    if (FTabVisible == Value) return;
    if (FAdvOfficePager) {
        TStringList* list = FAdvOfficePager->FClosedPageList;
        if (Value) {
            int i = list->IndexOfObject(this);
            if (i >= 0) list->Delete(i);
        } else {
            list->AddObject(GetName(), this);
        }
        FAdvOfficePager->UpdateClosedListButton();
    }
    FTabVisible = Value;
    if (FAdvOfficePager) {
        if (FAdvOfficePager->GetCloseOnTab()) FAdvOfficePager->UpdateButtons();
        if (TAdvOfficePage* a = FAdvOfficePager->GetActivePage()) a->Invalidate();
        FAdvOfficePager->Invalidate();
        FAdvOfficePager->UpdateTabScroller();
    }
    Invalidate();
}

void TAdvOfficePage::SetTabEnabled(bool Value) {
    if (FTabEnabled == Value) return;
    FTabEnabled = Value;
    Invalidate();
    if (FAdvOfficePager) {
        // A tab enabled under the pointer turns hot at the pointer's next move.
        FAdvOfficePager->FEnteredDisabledPageIndex = -1;
        FAdvOfficePager->Invalidate();
    }
}

void TAdvOfficePage::SetImageIndex(int32_t Value) {
    FImageIndex = Value;
    if (FAdvOfficePager && !ComponentState().Contains(csLoading) && !ComponentState().Contains(csDesigning)) {
        FAdvOfficePager->UpdateButtons();
        FAdvOfficePager->UpdateTabScroller();
    }
    if (FAdvOfficePager) FAdvOfficePager->Invalidate();
}

void TAdvOfficePage::SetShowClose(bool Value) {
    if (FShowClose == Value) return;
    FShowClose = Value;
    if (!Value) {
        // Possibly from an OnClosePage handler inside the button's own click:
        // the pager frees the buttons once that click has returned.
        if (FAdvOfficePager) {
            FAdvOfficePager->ReleaseCloseButtons(this);
        } else {
            FreeAndNil(FCloseButton);
            FreeAndNil(FCloseButtonChrome);
        }
    }
    if (FAdvOfficePager) {
        FAdvOfficePager->UpdateButtons();
        FAdvOfficePager->Invalidate();
    }
    Invalidate();
}

void TAdvOfficePage::SetShowCheckBox(bool Value) {
    if (FShowCheckBox == Value) return;
    FShowCheckBox = Value;
    if (FAdvOfficePager) {
        FAdvOfficePager->UpdateButtons();
        FAdvOfficePager->Invalidate();
    }
    Invalidate();
}

void TAdvOfficePage::SetChecked(bool Value) {
    if (FChecked == Value) return;
    FChecked = Value;
    if (FAdvOfficePager) FAdvOfficePager->Invalidate();
    Invalidate();
}

void TAdvOfficePage::SetGlow(bool Value) {
    if (FGlow == Value) return;
    FGlow = Value;
    if (FAdvOfficePager) {
        FAdvOfficePager->StartGlowPulse();
        FAdvOfficePager->Invalidate();
    }
}

void TAdvOfficePage::SetUsePageAppearance(bool Value) {
    if (FUsePageAppearance == Value) return;
    FUsePageAppearance = Value;
    FValidCache = false;
    Invalidate();
}

void TAdvOfficePage::SetUseTabAppearance(bool Value) {
    if (FUseTabAppearance == Value) return;
    FUseTabAppearance = Value;
    TabFontChanged(FTabAppearance);
    if (FAdvOfficePager) FAdvOfficePager->Invalidate();
    Invalidate();
}

int32_t TAdvOfficePage::GetPageIndex() const {
    return FAdvOfficePager ? FAdvOfficePager->IndexOfPage(const_cast<TAdvOfficePage*>(this)) : -1;
}

void TAdvOfficePage::SetPageIndex(int32_t Value) {
    if (!FAdvOfficePager || Value < 0 || Value >= FAdvOfficePager->GetAdvPageCount()) return;
    FAdvOfficePager->MoveAdvPage(GetPageIndex(), Value);
    FAdvOfficePager->Invalidate();
    Invalidate();
}

void TAdvOfficePage::SelectFirstControl() { SelectFirst(); }

void TAdvOfficePage::ShowShortCutHint() {
    if (!FAdvOfficePager) return;
    if (!FShortCutHint) SetWatched(this, FShortCutHint, FAdvOfficePager->CreateShortCutHintWindow());
    FShortCutHint->SetVisible(false);
    FShortCutHint->SetCaption(FShortCutHintText);
    TRect t = FAdvOfficePager->GetTabRect(this);
    TPoint p = FAdvOfficePager->ClientToScreen(TPoint(t.Left, t.Top));
    int w = FShortCutHint->GetWidth(), h = FShortCutHint->GetHeight();
    switch (FShortCutHintPos) {
    case shpLeft: FShortCutHint->SetLeft(p.X - w / 2), FShortCutHint->SetTop(p.Y + (t.Height() - h) / 2); break;
    case shpTop: FShortCutHint->SetLeft(p.X + (t.Width() - w) / 2), FShortCutHint->SetTop(p.Y - h / 2); break;
    case shpRight:
        FShortCutHint->SetLeft(p.X + t.Width() - w / 2), FShortCutHint->SetTop(p.Y + (t.Height() - h) / 2);
        break;
    case shpBottom:
        FShortCutHint->SetLeft(p.X + (t.Width() - w) / 2), FShortCutHint->SetTop(p.Y + t.Height() - h / 2);
        break;
    default: break;
    }
    FShortCutHint->SetVisible(true);
}

void TAdvOfficePage::HideShortCutHint() {
    if (!FShortCutHint || !FAdvOfficePager) return;
    TShortCutHintWindow* tip = FShortCutHint;
    tip->SetVisible(false);
    SetWatched(this, FShortCutHint, nullptr);
    FAdvOfficePager->FreeShortCutHintWindow(tip);
}

IFloatingPagerWindow* TAdvOfficePage::FloatingWindow() {
    if (ComponentState().Contains(csDesigning) || !GetParent()) return nullptr;
    return dynamic_cast<IFloatingPagerWindow*>(GetParent()->GetParent());
}

TForm* TAdvOfficePage::GetFloatingWindow() {
    if (!FloatingWindow()) return nullptr;
    return dynamic_cast<TForm*>(GetParent()->GetParent());
}

void TAdvOfficePage::SetFloating(int X, int Y) {
    if (!ComponentState().Contains(csDesigning) && FAdvOfficePager) FAdvOfficePager->UndockPageAt(this, X, Y);
}

void TAdvOfficePage::SetFloating(int X, int Y, int, int) { SetFloating(X, Y); }

void TAdvOfficePage::StartGlow(int32_t TimeInc, TGlowState State) {
    if (!FAdvOfficePager) return;
    if (!FTimer) {
        // The page owns its timer: a pager it glowed in (a floating one, say)
        // may be freed while the page lives on elsewhere.
        FTimer = Create<TTimer>(this);
        FTimer->SetInterval(50);
        FTimer->SetOnTimer(TNotifyEvent(this, &TAdvOfficePage::GlowTimerTick));
    }
    FTimeInc = TimeInc;
    FGlowState = State;
    FTimer->SetEnabled(true);
}

void TAdvOfficePage::StopGlow() {
    // The timer is only stopped here: freeing it inside its own tick would
    // free the object that is dispatching the tick.
    if (FTimer) FTimer->SetEnabled(false);
    FGlowState = gsNone;
}

void TAdvOfficePage::GlowTimerTick(TObject*) {
    switch (FGlowState) {
    case gsNone: return;
    case gsPush:
        FStepPush += FTimeInc;
        if ((FStepPush > 100 && FTimeInc > 0) || (FStepPush < 0 && FTimeInc < 0)) {
            StopGlow();
            FStepPush = 0;
            return;
        }
        if (FAdvOfficePager) FAdvOfficePager->InvalidateTab(-1);
        return;
    case gsHover: {
        FStepHover += FTimeInc;
        bool up = FStepHover > 100 && FTimeInc > 0;
        bool down = FStepHover < 0 && FTimeInc < 0;
        if (!up && !down) {
            if (FAdvOfficePager) FAdvOfficePager->InvalidateTab(-1);
            return;
        }
        if (up && FAdvOfficePager) {
            FStepHover = 120;
            POINT pt;
            GetCursorPos(&pt);
            TPoint p = FAdvOfficePager->ScreenToClient(TPoint(pt.x, pt.y));
            TRect t = FAdvOfficePager->GetTabRect(this);
            if (!PtInTRect(t, p)) {
                FTimeInc = -20;
                FAdvOfficePager->FHotPageIndex = -1;
                return;
            }
        } else if (down) {
            StopGlow();
            if (FAdvOfficePager) FAdvOfficePager->InvalidateTab(-1);
        }
        FStepPush = 0;
        if (FStepHover > 100) FStepHover = 120;
        if (FStepHover < 0) FStepHover = -20;
        return;
    }
    }
}

void TAdvOfficePage::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_SHOWINGCHANGED: {
        TFreeGuard guard(this);
        TCustomControl::WndProc(Message);
        if (!guard.Freed() && GetShowing() && OnShow) OnShow(this);
        return;
    }
    case CM_ENABLEDCHANGED:
        TCustomControl::WndProc(Message);
        if (FAdvOfficePager) FAdvOfficePager->Invalidate();
        Invalidate();
        return;
    default: TCustomControl::WndProc(Message);
    }
}

void TAdvOfficePage::Paint() {
    TAdvOfficePager* pager = FAdvOfficePager;
    if (!pager || !pager->GetCurrentStyler()) return;
    TCustomAdvOfficePagerStyler* styler = pager->GetCurrentStyler();
    AdvOfficePager::TVistaBackground* bg =
        FUsePageAppearance ? FPageAppearance : pager->GetPagerPageAppearance();
    if (bg->GetColor() != GetColor()) SetColor(bg->GetColor());
    TRect r = GetClientRect();
    bool glass = pager->IsOnGlassFrame();
    bool tones = pager->GetItones();
    bool round = styler->FRoundEdges && !tones;
    TCanvas* c = GetCanvas();
    auto drawBg = [&](TCanvas* target, const TRect& rr) {
        DrawVistaBackground(target, rr, bg->GetColor(), bg->GetColorTo(), bg->GetColorMirror(), bg->GetColorMirrorTo(),
                            bg->GetBorderColor(), bg->GetGradient(), bg->GetGradientMirror(), round, true,
                            pager->GetTabPosition(), nullptr, glass);
    };
    if (!pager->GetBufferedPages()) {
        drawBg(c, TRect(0, 0, GetWidth(), GetHeight()));
    } else {
        if (!FValidCache) {
            FBkgCache->SetSize(r.Width(), r.Height());
            drawBg(FBkgCache->GetCanvas(), TRect(0, 0, FBkgCache->GetWidth(), FBkgCache->GetHeight()));
            FValidCache = true;
        }
        c->Draw(r.Left, r.Top, FBkgCache);
    }
    if (bg->GetBorderColor() != clNone && pager->GetShow3D()) Paint3DEdges();
    if (pager->GetActivePage() == this && pager->GetTabSettings()->GetHeight() > 0) PaintTabSeam();
    if (!pager->UseAeroGlass() && round && pager->GetPageMargin() > 0 && pager->HandleAllocated())
        PaintRoundedCorners();
}

// A light line inside the border on every side but the tabs' (and the
// sides that glass shows through).
void TAdvOfficePage::Paint3DEdges() {
    TAdvOfficePager* pager = FAdvOfficePager;
    TCustomAdvOfficePagerStyler* styler = pager->GetCurrentStyler();
    AdvOfficePager::TVistaBackground* bg = FUsePageAppearance ? FPageAppearance : pager->GetPagerPageAppearance();
    TRect r = GetClientRect();
    bool glass = pager->IsOnGlassFrame();
    bool tones = pager->GetItones();
    bool round = styler->FRoundEdges && !tones;
    TCanvas* c = GetCanvas();
    TTabPosition pos = pager->GetTabPosition();
    c->GetPen()->SetColor(GlowBlendColor(clWhite, bg->GetBorderColor(), styler->FBlendFactor));
    int E = round ? 3 : 2;
    auto line = [&](int x1, int y1, int x2, int y2) {
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    switch (pos) {
    case tpTop:
        if (!glass) {
            line(r.Left + 1, r.Top + E, r.Left + 1, r.Bottom - 2);
            line(r.Right - 2, r.Top + E, r.Right - 2, r.Bottom - 2);
        }
        if (!(glass && pager->GetAlign() == alClient)) line(r.Left + 3, r.Bottom - 2, r.Right - 2, r.Bottom - 2);
        break;
    case tpBottom:
        if (!glass) {
            line(r.Left + 1, r.Top + 2, r.Left + 1, r.Bottom - E);
            line(r.Right - 2, r.Top + 2, r.Right - 2, r.Bottom - E);
        }
        line(r.Left + 3, r.Top + 1, r.Right - 2, r.Top + 1);
        break;
    case tpLeft:
        line(r.Left + E, r.Top + 1, r.Right - 2, r.Top + 1);
        line(r.Left + E, r.Bottom - 2, r.Right - 2, r.Bottom - 2);
        if (!glass) line(r.Right - 2, r.Top + 3, r.Right - 2, r.Bottom - 2);
        break;
    case tpRight:
        line(r.Left + 2, r.Top + 1, r.Right - E, r.Top + 1);
        line(r.Left + 2, r.Bottom - 2, r.Right - E, r.Bottom - 2);
        if (!glass) line(r.Left + 1, r.Top + 3, r.Left + 1, r.Bottom - 2);
        break;
    }
}

// The seam to the active tab: the page runs on into its tab.
void TAdvOfficePage::PaintTabSeam() {
    TAdvOfficePager* pager = FAdvOfficePager;
    AdvOfficePager::TVistaBackground* bg = FUsePageAppearance ? FPageAppearance : pager->GetPagerPageAppearance();
    bool tones = pager->GetItones();
    TCanvas* c = GetCanvas();
    TTabPosition pos = pager->GetTabPosition();
    TRect t = pager->GetTabRect(this);
    if (t.Left >= 0) {
        int M = pager->GetPageMargin();
        TRect b = pager->GetButtonsRect();
        int Rn = pager->GetTabSettings()->GetRounding() / 2;
        bool horiz = pos == tpTop || pos == tpBottom;
        int A = horiz ? t.Left - M : t.Top - M;
        int Z = horiz ? std::min(t.Right - M, b.Left) : std::min(t.Bottom - M, b.Top);
        TAdvTabShape shape = pager->GetTabSettings()->GetShape();
        if (!pager->IsPlainTabShape()) {
            switch (shape) {
            case tsRectangle: A += 1; break;
            case tsLeftRamp:
                if (pos == tpLeft) A += 1, Z -= 1 + Rn;
                else if (pos == tpRight) A += 1 + Rn;
                else A += 2 + Rn;
                break;
            case tsRightRamp:
                if (pos == tpLeft) A += 2 + Rn;
                else A += 1, Z -= (pos == tpBottom ? Rn : 1 + Rn);
                break;
            case tsLeftRightRamp:
                A += (pos == tpBottom ? 1 + Rn : 2 + Rn);
                Z -= (pos == tpBottom ? Rn : 1 + Rn);
                break;
            }
        }
        c->GetPen()->SetColor(bg->GetColor());
        bool shortLine = !pager->FTabRoundEdges && !tones && shape == tsRectangle;
        int W = GetWidth(), H = GetHeight();
        auto line = [&](int x1, int y1, int x2, int y2) {
            c->MoveTo(x1, y1);
            c->LineTo(x2, y2);
        };
        switch (pos) {
        case tpTop: shortLine ? line(A + 1, 0, Z - 1, 0) : line(A, 0, Z, 0); break;
        case tpBottom: shortLine ? line(A + 1, H - 1, Z - 1, H - 1) : line(A, H - 1, Z, H - 1); break;
        case tpLeft: shortLine ? line(0, A, 0, Z - 1) : line(0, A - 1, 0, Z - 1); break;
        case tpRight: shortLine ? line(W - 1, A, W - 1, Z - 1) : line(W - 1, A - 1, W - 1, Z - 1); break;
        }
    }
}

// Rounded corners: the pixels just outside the page on the pager show
// through the page's corners. They come from the pager's own drawing (its
// face without its pages, drawn into a bitmap here), never from the screen:
// a page painted into memory, or one whose pager is hidden or covered, gets
// the same corners. That drawing runs no handler and paints no other
// control; should one ever run there, it may have freed the page or pager.
void TAdvOfficePage::PaintRoundedCorners() {
    TAdvOfficePager* pager = FAdvOfficePager;
    int pw = pager->GetClientWidth(), ph = pager->GetClientHeight();
    if (pw <= 0 || ph <= 0) return;
    HDC dc = GetCanvas()->GetHandle();
    TMemoryDC pagerFace(dc, pw, ph);
    HDC pdc = pagerFace.Handle();
    if (!pdc) return;
    TFreeGuard self(this), pagerGuard(pager);
    pager->PaintFaceWithoutEvents(pdc);
    if (self.Freed() || pagerGuard.Freed()) return;
    TRect r = GetClientRect();
    int L = GetLeft(), T = GetTop(), W = GetWidth(), H = GetHeight();
    COLORREF tl = GetPixel(pdc, L - 1, T - 1), tl2 = GetPixel(pdc, L + 1, T - 1), tl3 = GetPixel(pdc, L - 1, T);
    COLORREF bl = GetPixel(pdc, L - 1, T + H), tr = GetPixel(pdc, L + W, T), br = GetPixel(pdc, L + W, T + H);
    dc = GetCanvas()->GetHandle();
    auto put = [&](int x, int y, COLORREF col) {
        if (col != CLR_INVALID) SetPixel(dc, x, y, col);
    };
    put(r.Left, r.Top, tl), put(r.Left + 1, r.Top, tl2), put(r.Left, r.Top + 1, tl3);
    put(r.Left, r.Bottom - 1, bl), put(r.Left + 1, r.Bottom - 1, bl), put(r.Left, r.Bottom - 2, bl);
    put(r.Right - 1, r.Top, tr), put(r.Right - 2, r.Top, tr), put(r.Right - 1, r.Top + 1, tr);
    put(r.Right - 1, r.Bottom - 1, br), put(r.Right - 2, r.Bottom - 1, br), put(r.Right - 1, r.Bottom - 2, br);
}

// ---------------------------------------------------------------------------
// TFloatingPagerWindow

void TFloatingPagerWindow::SetAdvPager(TAdvOfficePager* Pager) { SetWatched(this, FAdvPager, Pager); }

void TFloatingPagerWindow::Notification(TComponent* AComponent, TOperation Operation) {
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FAdvPager, AComponent);
}

// ---------------------------------------------------------------------------
// TAdvOfficePager: construction and page list

TAdvOfficePager::TAdvOfficePager(TComponent* AOwner)
    : TCustomControl(AOwner),
      FAdvPages(Create<TDbgList>()),
      FTabSettings(Create<TPagerTabSettings>()),
      FTabScroller(new TPagerTabScroller()),
      FButtonSettings(Create<TPageButtonSettings>()),
      FOfficeHint(Create<TAdvHintInfo>()),
      FClosedPageList(Create<TStringList>()),
      FShortCutHintWinList(Create<TDbgList>()),
      FButtonsBkg(Create<TBitmap>()) {
    FIsAeroVista = PagerOnAeroSystem() &&
                   !ComponentState().Contains(csDesigning);
    ControlStyle.Include(csAcceptsControls);
    ControlStyle.Exclude(csOpaque);
    FIsWinXP = IsComCtl6OrLater();
    FInternalOfficePagerStyler = Create<TCustomAdvOfficePagerStyler>(this);
    FInternalOfficePagerStyler->SetName(L"InternalStyler");
    FCurrentOfficePagerStyler = FInternalOfficePagerStyler;
    FInternalOfficePagerStyler->AddControl(this);
    FInternalOfficePagerStyler->SetSubComponent(true);
    FTabSettings->FPager = this;
    FTabSettings->OnChange = TNotifyEvent(this, &TAdvOfficePager::TabSettingsChanged);
    FButtonSettings->OnChange = TNotifyEvent(this, &TAdvOfficePager::ButtonSettingsChanged);
    SetShowHint(false);
    SetDoubleBuffered(true);
    SetBounds(0, 0, 400, 200);
    AssignDefaultOfficeLook(FInternalOfficePagerStyler);
    FFloatingBorderIcons = TBorderIcons{biSystemMenu, biMinimize, biMaximize};
    const TComponentState& st = ComponentState();
    FDesignTime = st.Contains(csDesigning) && AOwner && !AOwner->ComponentState().Contains(csReading) &&
                  !AOwner->ComponentState().Contains(csLoading);
}

void TAdvOfficePager::CreateWnd() {
    // The new window's size reaches resize handlers, which may free it.
    TFreeGuard createGuard(this);
    TCustomControl::CreateWnd();
    if (createGuard.Freed()) return;
    // A pager just placed on a form in the designer starts with three pages.
    if (!ComponentState().Contains(csDesigning) || !FDesignTime || GetName().empty()) return;
    FDesignTime = false;
    for (int i = 1; i <= 3; ++i) {
        auto* page = Create<TAdvOfficePage>(Owner());
        page->SetName(GetName() + IntToStr(i));
        page->SetCaption(page->GetName());
        page->SetAdvOfficePager(this);
        page->SetTabIndex(i - 1);
    }
    SetActivePageIndex(0);
}

TAdvOfficePager::~TAdvOfficePager() {
    FDestroying = true;
    ReleaseFloatingWindows();
    FreeAndNil(FBrGlowTimer);
    FreeAndNil(FArrow);
    if (FFormHook) {
        delete FFormHook;
        FFormHook = nullptr;
    }
    if (FOfficePagerStyler && FOfficePagerStyler != FInternalOfficePagerStyler) FOfficePagerStyler->RemoveControl(this);
    FreeAndNil(FInternalOfficePagerStyler);
    // The pages watch this pager (as their pager and as the one they float
    // from): they let it go when it starts to go.
    FreeAndNil(FFloatingPages);
    FreeAndNil(FAdvPages);
    FreeAndNil(FTabSettings);
    delete FTabScroller;
    FTabScroller = nullptr;
    FreeAndNil(FOfficeHint);
    FreeAndNil(FButtonSettings);
    FreeAndNil(FClosedPageList);
    for (int i = 0; i < FShortCutHintWinList->Count(); ++i)
        delete static_cast<TShortCutHintWindow*>(FShortCutHintWinList->Get(i));
    FreeAndNil(FShortCutHintWinList);
    FreeAndNil(FTonesPageAppearance);
    FreeAndNil(FTonesTabAppearance);
    FreeAndNil(FTonesGlowButtonAppearance);
    FreeAndNil(FButtonsBkg);
}

void TAdvOfficePager::ReleaseFloatingWindows() {
    // The floating pagers are this pager's, their windows its owner's: a
    // window left behind would close into a freed pager. Each goes with the
    // pager (its own pager and pages go with this one's components).
    std::vector<TForm*> windows;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* floating = dynamic_cast<TAdvOfficePager*>(Components(i));
        if (!floating || floating->FClonedOfPager != this) continue;
        floating->FClonedOfPager = nullptr;
        auto* form = dynamic_cast<TForm*>(floating->GetParent());
        if (!form) continue;
        form->OnClose = TCloseEvent();
        if (auto* w = dynamic_cast<IFloatingPagerWindow*>(form)) w->SetAdvPager(nullptr);
        windows.push_back(form);
    }
    SetFloatingWindow(nullptr);
    for (TForm* form : windows) {
        if (!form->HandleAllocated()) {
            delete form;
            continue;
        }
        // Possibly inside one of the window's own messages: freed later. A
        // window being shown (the pager freed from a handler its showing
        // ran) cannot be hidden there; the release takes it down.
        if (!form->FormState.Contains(fsShowing)) form->Hide();
        form->Release();
    }
}

String TAdvOfficePager::GetVersion() const { return VersionNumberText(static_cast<uint32_t>(kOfficePagerVersion)); }

int32_t TAdvOfficePager::GetVersionNr() const { return kOfficePagerVersion; }

void TAdvOfficePager::Init() { FPropertiesLoaded = true; }

void TAdvOfficePager::Loaded() {
    TCustomControl::Loaded();
    FPropertiesLoaded = true;
    UpdateButtons();
    UpdateTabScroller();
}

void TAdvOfficePager::SetParent(TWinControl* AParent) {
    if (dynamic_cast<TAdvOfficePager*>(AParent)) throw Exception(L"Invalid Parent");
    TCustomControl::SetParent(AParent);
    const TComponentState& st = ComponentState();
    if (AParent && !FPropertiesLoaded && !st.Contains(csDesigning) && !st.Contains(csLoading)) {
        Init();
        UpdateButtons();
    }
}

void TAdvOfficePager::DefineProperties(TFiler* Filer) {
    TCustomControl::DefineProperties(Filer);
    Filer->DefineProperty(L"NextPictureChanged", TReaderProc(this, &TAdvOfficePager::ReadNextPictureChanged),
                          TWriterProc(this, &TAdvOfficePager::WriteNextPictureChanged), true);
    Filer->DefineProperty(L"PrevPictureChanged", TReaderProc(this, &TAdvOfficePager::ReadPrevPictureChanged),
                          TWriterProc(this, &TAdvOfficePager::WritePrevPictureChanged), true);
}

void TAdvOfficePager::ReadNextPictureChanged(TReader* Reader) {
    FButtonSettings->FNextPictureChanged = Reader->ReadBoolean();
}
void TAdvOfficePager::WriteNextPictureChanged(TWriter* Writer) {
    Writer->WriteBoolean(FButtonSettings->FNextPictureChanged);
}
void TAdvOfficePager::ReadPrevPictureChanged(TReader* Reader) {
    FButtonSettings->FPrevPictureChanged = Reader->ReadBoolean();
}
void TAdvOfficePager::WritePrevPictureChanged(TWriter* Writer) {
    Writer->WriteBoolean(FButtonSettings->FPrevPictureChanged);
}

void TAdvOfficePager::GetChildren(TGetChildProc Proc, TComponent* Root) {
    for (int i = 0; i < GetAdvPageCount(); ++i) Proc(PageAt(i));
    for (int i = 0; i < GetControlCount(); ++i) {
        TControl* c = GetControl(i);
        auto* page = dynamic_cast<TAdvOfficePage*>(c);
        if ((!page || IndexOfPage(page) < 0) && c->Owner() == Root) Proc(c);
    }
}

void TAdvOfficePager::SetChildOrder(TComponent* Child, int Order) {
    // Pages are written in tab order (GetChildren): their order is the page
    // list's, not the child list's.
    auto* page = dynamic_cast<TAdvOfficePage*>(Child);
    if (page && IndexOfPage(page) >= 0)
        page->SetPageIndex(Order);
    else
        TCustomControl::SetChildOrder(Child, Order);
}

int TAdvOfficePager::AddAdvPage(TAdvOfficePage* Page) {
    if (!Page) return -1;
    TForm* floating = Page->GetFloatingWindow();
    int result = IndexOfPage(Page);
    if (result < 0) {
        FAdvPages->Add(Page);
        result = GetAdvPageCount() - 1;
        if (FFloatingPages) FFloatingPages->Remove(Page);
        if (ComponentState().Contains(csDesigning) && FCurrentOfficePagerStyler) {
            AssignPageAppearance(Page, GetPagerPageAppearance());
            AssignTabAppearance(Page, GetPagerTabAppearance());
        }
    }
    // Taking the page in aligns the pages, whose sizing handlers may free
    // this pager (and the page with it) or the page.
    TFreeGuard guard(this), pageGuard(Page);
    if (Page->GetParent() != this) {
        Page->FUpdatingParent = true;
        TScopeExit reset([&] {
            if (!pageGuard.Freed()) Page->FUpdatingParent = false;
        });
        Page->SetParent(this);
    }
    if (guard.Freed() || pageGuard.Freed()) return -1;
    Page->LinkPager(Page->FAdvOfficePager, this);
    SetPageBounds(Page);
    if (guard.Freed() || pageGuard.Freed()) return -1;
    if (!FClonedOfPager) {
        // Docked in a pager of its own, the page floats no more: the pager it
        // floated from lets it go, and the page forgets that pager, which
        // may be freed long before the page is.
        Page->FFloating = false;
        if (TAdvOfficePager* from = Page->FParentPager) {
            if (from->FFloatingPages) from->FFloatingPages->Remove(Page);
            Page->LinkPager(Page->FParentPager, nullptr);
        }
    }
    if (floating) {
        if (floating == FFloatingWindow) SetFloatingWindow(nullptr);
        floating->Release();
    }
    if (Page != GetActivePage()) Page->SetVisible(false);
    if (guard.Freed()) return -1;
    InvalidateTab(-1);
    if (TAdvOfficePage* a = GetActivePage()) {
        a->BringToFront();
        a->Invalidate();
    }
    UpdateTabScroller();
    return result;
}

int TAdvOfficePager::AddAdvPage(const String& PageCaption) {
    auto* page = Create<TAdvOfficePage>(this);
    page->SetCaption(PageCaption);
    return AddAdvPage(page);
}

void TAdvOfficePager::ReleaseCloseButton(TControl* Button, int Kind) {
    if (!Button) return;
    Button->SetVisible(false);
    // Deferred while the button may be inside its own click; without a
    // window there is no message to wait for and no click running.
    if (HandleAllocated())
        PostMessageW(GetHandle(), OPDestroyCloseBtnMessage(), WPARAM(Button), Kind);
    else
        delete Button;
}

void TAdvOfficePager::ReleaseCloseButtons(TAdvOfficePage* Page) {
    TAdvGlowButton* glow = Page->FCloseButton;
    TAdvPagerButton* chrome = Page->FCloseButtonChrome;
    SetWatched(Page, Page->FCloseButton, nullptr);
    SetWatched(Page, Page->FCloseButtonChrome, nullptr);
    ReleaseCloseButton(glow, 0);
    ReleaseCloseButton(chrome, 1);
}

void TAdvOfficePager::RemoveAdvPage(TAdvOfficePage* Page) {
    int index = IndexOfPage(Page);
    if (index < 0) return;
    int target = index < FActivePageIndex ? FActivePageIndex - 1 : FActivePageIndex;
    if (index == FActivePageIndex && !FDestroying) {
        TFreeGuard guard(this), pageGuard(Page);
        SelectNextPage(true);
        if (guard.Freed()) return;
        // The change's handlers may have freed the page (its removal is then
        // done) or moved it.
        if (pageGuard.Freed() || (index = IndexOfPage(Page)) < 0) return;
        // The next page moves down by one once this page leaves the list.
        target = FActivePageIndex > index ? FActivePageIndex - 1 : FActivePageIndex;
        if (FActivePageIndex == index) target = -1;
    }
    int closed = FClosedPageList->IndexOfObject(Page);
    if (closed >= 0) FClosedPageList->Delete(closed);
    FAdvPages->Delete(index);
    // The page's key tip belongs to this pager: it goes before the page does.
    Page->HideShortCutHint();
    Page->StopGlow();
    Page->LinkPager(Page->FAdvOfficePager, nullptr);
    if (!FDestroying) ReleaseCloseButtons(Page);
    if (target < 0 || target >= GetAdvPageCount())
        FActivePageIndex = -1;
    else
        FActivePageIndex = target;
    if (!FDestroying) {
        ScrollTabIntoView(FActivePageIndex);
        UpdateButtons();
        UpdateTabScroller();
    }
    InvalidateTab(-1);
    Invalidate();
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

void TAdvOfficePager::ClearAdvPages() {
    // Taking out the active page selects another: its handlers may free
    // pages, this one among them, or this pager.
    TFreeGuard guard(this);
    for (int i = GetAdvPageCount() - 1; i >= 0; --i) {
        if (i >= GetAdvPageCount()) continue;
        TAdvOfficePage* page = PageAt(i);
        TFreeGuard pageGuard(page);
        RemoveAdvPage(page);
        if (guard.Freed()) return;
        if (!pageGuard.Freed()) delete page;
        if (guard.Freed()) return;
    }
}

void TAdvOfficePager::MoveAdvPage(int CurIndex, int NewIndex) {
    int n = GetAdvPageCount();
    if (CurIndex < 0 || CurIndex >= n || NewIndex < 0 || NewIndex >= n) return;
    TAdvOfficePage* active = GetActivePage();
    FAdvPages->Move(CurIndex, NewIndex);
    if (active) {
        // The same page stays active under its new index, and in view.
        FActivePageIndex = IndexOfPage(active);
        ScrollTabIntoView(FActivePageIndex);
    }
    UpdateTabScroller();
    Invalidate();
    if (OnTabMoved) OnTabMoved(this, CurIndex, NewIndex);
}

TAdvOfficePage* TAdvOfficePager::GetAdvPages(int Index) const {
    return static_cast<TAdvOfficePage*>(FAdvPages->GetItemsEx(Index));
}

TAdvOfficePage* TAdvOfficePager::GetFloatingPages(int Index) const {
    if (!FFloatingPages || Index >= FFloatingPages->Count() || Index < 0) return nullptr;
    return static_cast<TAdvOfficePage*>(FFloatingPages->Get(Index));
}

int TAdvOfficePager::IndexOfPage(TAdvOfficePage* Page) const { return FAdvPages->IndexOf(Page); }

TAdvOfficePage* TAdvOfficePager::FindNextPage(TAdvOfficePage* CurPage, bool GoForward, bool CheckTabVisible) {
    int n = GetAdvPageCount();
    if (n == 0) return nullptr;
    int i = IndexOfPage(CurPage);
    if (i < 0) return PageAt(GoForward ? 0 : n - 1);
    for (int step = 0; step < n; ++step) {
        i = GoForward ? (i + 1) % n : (i + n - 1) % n;
        if (!CheckTabVisible || PageAt(i)->GetTabVisible()) return PageAt(i);
    }
    return nullptr;
}

void TAdvOfficePager::SelectNextPage(bool GoForward) {
    if (FActivePageIndex < 0) return;
    int n = GetAdvPageCount();
    int i = FActivePageIndex;
    for (int step = 0; step < n; ++step) {
        i = GoForward ? (i + 1) % n : (i + n - 1) % n;
        TAdvOfficePage* p = PageAt(i);
        if (i != FActivePageIndex && p->GetTabVisible() && p->GetTabEnabled()) {
            SetActivePageIndex(i);
            return;
        }
    }
}

void TAdvOfficePager::InitOrder() {
    for (int i = 0; i < GetAdvPageCount(); ++i) PageAt(i)->FTabIndex = i;
}

void TAdvOfficePager::ResetPages() {
    if (FFloatingPages) {
        for (int i = FFloatingPages->Count() - 1; i >= 0; --i) {
            if (i >= FFloatingPages->Count()) continue;
            auto* page = static_cast<TAdvOfficePage*>(FFloatingPages->Get(i));
            int tabIndex = page->FTabIndex;
            if (TAdvOfficePager* host = page->FAdvOfficePager) host->RemoveAdvPage(page);
            AddAdvPage(page);
            PageAt(GetAdvPageCount() - 1)->FTabIndex = tabIndex;
        }
    }
    for (int i = 0; i < GetAdvPageCount(); ++i) PageAt(i)->SetTabVisible(true);
    // An OnTabMoved handler may free the pager.
    TFreeGuard guard(this);
    for (int n = 0; n < GetAdvPageCount(); ++n)
        for (int i = 0; i < GetAdvPageCount(); ++i)
            if (PageAt(i)->FTabIndex == n) {
                MoveAdvPage(i, n);
                if (guard.Freed()) return;
                break;
            }
}

TAdvOfficePage* TAdvOfficePager::GetActivePage() const {
    if (FActivePageIndex < 0 || FActivePageIndex >= GetAdvPageCount()) return nullptr;
    return PageAt(FActivePageIndex);
}

void TAdvOfficePager::SetActivePage(TAdvOfficePage* Value) {
    int index = IndexOfPage(Value);
    if (index >= 0) SetActivePageIndex(index);
}

// A tab scrolled off the strip or past its end is scrolled to, so the
// active tab shows.
void TAdvOfficePager::ScrollTabIntoView(int Value) {
    TRect r = GetTabRect(Value);
    if (r.Left == -1 && Value >= 0 && Value < GetAdvPageCount()) {
        int n = 0;
        for (int i = 0; i < Value; ++i)
            if (PageAt(i)->GetTabVisible()) ++n;
        FTabScroller->SetPosition(std::min(n, FTabScroller->GetMax()) - FFixedTabs);
    }
}

void TAdvOfficePager::SetActivePageIndex(int Value) {
    ScrollTabIntoView(Value);
    TFreeGuard guard(this);
    ChangeActivePage(Value);
    if (guard.Freed()) return;
    TRect area = GetTabsArea();
    if (HandleAllocated()) {
        RECT rc{area.Left, area.Top, area.Right, area.Bottom};
        InvalidateRect(GetHandle(), &rc, TRUE);
    }
}

void TAdvOfficePager::ChangeActivePage(int Index) {
    int n = GetAdvPageCount();
    if (Index < 0 || Index >= n) return;
    if (Index == FActivePageIndex && n != 1) return;
    if (FTabShortCutHintShowing) HideTabShortCutHints();
    const TComponentState& st = ComponentState();
    bool loading = st.Contains(csLoading), designing = st.Contains(csDesigning);
    bool destroying = FDestroying || st.Contains(csDestroying);
    TFreeGuard guard(this);
    // The page to show is followed as an object: a handler may add, move or
    // free pages, and an index taken before it may name another page or none.
    TAdvOfficePage* target = PageAt(Index);
    TFreeGuard targetGuard(target);
    auto targetGone = [&] { return targetGuard.Freed() || IndexOfPage(target) < 0; };
    if (OnChanging && FPropertiesLoaded && !destroying) {
        bool allow = true;
        OnChanging(this, FActivePageIndex, Index, allow);
        if (guard.Freed() || !allow || targetGone()) return;
        Index = IndexOfPage(target);
    }
    TCustomForm* form = GetParentForm(this);
    TAdvOfficePage* old = GetActivePage();
    bool focusWasInPage = false;
    if (form && old) {
        TWinControl* ac = form->GetActiveControl();
        focusWasInPage = ac == old || (ac && old->ContainsControl(ac));
    }
    if (old) {
        // Hiding it moves the focus off it: an OnExit may free the page or
        // this pager, and a page freed goes as one that freed itself in OnHide.
        TFreeGuard hidden(old);
        old->SetVisible(false);
        if (guard.Freed() || targetGone()) return;
        if (hidden.Freed() || GetActivePage() != old) {
            if (GetActivePage() != target) ChangeActivePage(IndexOfPage(target));
            return;
        }
        // A page that frees itself in its OnHide is taken out of the list,
        // which moves the pager on to another page: the page hears nothing
        // more of that move, and this change then goes on from there. A
        // page being freed (this change runs from its destructor) hears
        // nothing: its handler would be handed a half-destroyed page.
        if (old->OnHide && old != FHidingPage && !IsBeingFreed(old)) {
            TFreeGuard oldGuard(old);
            TAdvOfficePage* outer = FHidingPage;
            FHidingPage = old;
            TScopeExit restore([&] {
                if (!guard.Freed()) FHidingPage = outer;
            });
            old->OnHide(old);
            if (guard.Freed() || targetGone()) return;
            if (oldGuard.Freed() || GetActivePage() != old) {
                if (GetActivePage() != target) ChangeActivePage(IndexOfPage(target));
                return;
            }
            Index = IndexOfPage(target);
        }
    }
    FActivePageIndex = Index;
    UpdateButtons();
    TAdvOfficePage* page = GetActivePage();
    bool shown = GetVisible() || designing;
    if (page && shown) {
        // The page's OnShow is off the page while the change puts it in
        // place, and fires once when it is there.
        TFreeGuard pageGuard(page);
        TNotifyEvent onShow = page->OnShow;
        page->OnShow = TNotifyEvent();
        if (page->GetControlCount() == 0) {
            page->SetVisible(true);
            page->BringToFront();
        }
        // Moving the focus runs the enter and exit events of the controls.
        if (form && old && focusWasInPage) form->SetActiveControl(page->CanFocus() ? static_cast<TWinControl*>(page) : this);
        if (guard.Freed() || pageGuard.Freed()) return;
        SetPageBounds(page);
        if (guard.Freed() || pageGuard.Freed()) return;
        page->SetVisible(true);
        if (guard.Freed() || pageGuard.Freed()) return;
        page->BringToFront();
        if (!designing && form && focusWasInPage) page->SelectFirstControl();
        if (guard.Freed() || pageGuard.Freed()) return;
        page->OnShow = onShow;
        if (!loading && HandleAllocated() && GetVisible() && onShow && page->GetVisible()) {
            onShow(page);
            if (guard.Freed()) return;
        }
    }
    if (!destroying && !loading && OnChange) OnChange(this);
}

// ---------------------------------------------------------------------------
// Styler and tones

AdvOfficePager::TTabAppearance* TAdvOfficePager::GetPagerTabAppearance() const {
    if (FItones && FTonesTabAppearance) return FTonesTabAppearance;
    return FCurrentOfficePagerStyler->GetTabAppearance();
}

AdvOfficePager::TVistaBackground* TAdvOfficePager::GetPagerPageAppearance() const {
    if (FItones && FTonesPageAppearance) return FTonesPageAppearance;
    return FCurrentOfficePagerStyler->GetPageAppearance();
}

void TAdvOfficePager::AssignPageAppearance(TAdvOfficePage* Page, AdvOfficePager::TVistaBackground* Source) {
    if (Source && !Page->GetUsePageAppearance()) Page->GetPageAppearance()->Assign(Source);
}

void TAdvOfficePager::AssignTabAppearance(TAdvOfficePage* Page, AdvOfficePager::TTabAppearance* Source) {
    if (Source && !Page->GetUseTabAppearance()) Page->GetTabAppearance()->Assign(Source);
}

int TAdvOfficePager::GetAdvPageVisibleCount() const {
    int n = 0;
    for (int i = 0; i < GetAdvPageCount(); ++i)
        if (PageAt(i)->GetVisible()) ++n;
    return n;
}

AdvOfficePager::TTabAppearance* TAdvOfficePager::TabAppearanceOf(TAdvOfficePage* Page) const {
    if (Page && Page->GetUseTabAppearance()) return Page->GetTabAppearance();
    return GetPagerTabAppearance();
}

bool TAdvOfficePager::GetShow3D() const { return FItones ? FShow3D : FCurrentOfficePagerStyler->GetShow3D(); }

bool TAdvOfficePager::GetShowShadow() const {
    return FItones ? FShadow : FCurrentOfficePagerStyler->GetShowShadow();
}

void TAdvOfficePager::SetAdvOfficePagerStyler(TCustomAdvOfficePagerStyler* Value) {
    InvalidateTabCaches();
    if (Value == FOfficePagerStyler && Value) return;
    if (FOfficePagerStyler && FOfficePagerStyler != FInternalOfficePagerStyler)
        FOfficePagerStyler->RemoveControl(this);
    SetWatched(this, FOfficePagerStyler, Value);
    if (Value) {
        FCurrentOfficePagerStyler = Value;
        Value->AddControl(this);
    } else {
        FCurrentOfficePagerStyler = FInternalOfficePagerStyler;
    }
    if (!FDestroying && !ComponentState().Contains(csLoading))
        for (int i = 0; i < GetAdvPageCount(); ++i) PageAt(i)->Invalidate();
    if (FDestroying) return;
    StylerChanged(TCustomAdvOfficePagerStyler::ckStylerAssigned);
    FCurrentOfficePagerStyler->UpdateTones();
    // Set again once the new look is in place, so that whatever the setter
    // ties to the menu is tied anew.
    SetPopupMenu(GetPopupMenu());
    InvalidateTabCaches();
    Invalidate();
}

void TAdvOfficePager::StylerChanged(TCustomAdvOfficePagerStyler::TChangeKind Kind) {
    if (FDestroying) return;
    if (ComponentState().Contains(csDesigning) && FCurrentOfficePagerStyler) {
        for (int i = 0; i < GetAdvPageCount(); ++i) {
            AssignPageAppearance(PageAt(i), FCurrentOfficePagerStyler->GetPageAppearance());
            AssignTabAppearance(PageAt(i), FCurrentOfficePagerStyler->GetTabAppearance());
        }
    }
    InvalidateTabCaches();
    Invalidate();
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
    switch (Kind) {
    case TCustomAdvOfficePagerStyler::ckPageAppearance:
    case TCustomAdvOfficePagerStyler::ckGlowButtonAppearance: UpdateButtons(); break;
    case TCustomAdvOfficePagerStyler::ckTabFont: TabSettingsChanged(FTabSettings); break;
    default: break;
    }
    if (FItones) {
        FItones = false;
        FTabRoundEdges = FShow3D = FShadow = true;
        UpdateButtons();
    }
}

void TAdvOfficePager::SetColorTones(const TColorTones& ATones) {
    FTones = ATones;
    FItones = true;
    FTabRoundEdges = FShow3D = FShadow = false;
    if (!FTonesPageAppearance) FTonesPageAppearance = Create<AdvOfficePager::TVistaBackground>();
    if (!FTonesTabAppearance) FTonesTabAppearance = Create<AdvOfficePager::TTabAppearance>();
    if (!FTonesGlowButtonAppearance) FTonesGlowButtonAppearance = Create<TGlowButtonAppearance>();
    const TColorTone &b = ATones.Background, &sel = ATones.Selected, &h = ATones.Hover, &d = ATones.Disabled;
    AdvOfficePager::TVistaBackground* p = FTonesPageAppearance;
    p->SetColor(b.BrushColor);
    p->SetBorderColor(sel.BorderColor);
    p->SetColorTo(clNone);
    p->SetColorMirror(clNone);
    p->SetColorMirrorTo(clNone);
    AdvOfficePager::TTabAppearance* t = FTonesTabAppearance;
    t->ClearValues();
    t->GetBackGround()->SetColor(sel.BrushColor);
    t->GetBackGround()->SetColorTo(clNone);
    t->SetColor(t->GetBackGround()->GetColor());
    t->SetTextColor(b.TextColor);
    t->SetTextColorSelected(b.TextColor);
    t->SetColorSelected(b.BrushColor);
    t->SetBorderColorSelected(b.BrushColor);
    t->SetColorHot(h.BrushColor);
    t->SetBorderColorHot(h.BorderColor);
    t->SetTextColorHot(h.TextColor);
    t->SetColorDisabled(d.BrushColor);
    t->SetBorderColorDisabled(d.BorderColor);
    t->SetTextColorDisabled(d.TextColor);
    t->SetBorderColorSelectedHot(t->GetBorderColorSelected());
    String fontName;
    DefaultSystemFontName(fontName);
    t->GetFont()->SetName(fontName);
    TGlowButtonAppearance* g = FTonesGlowButtonAppearance;
    for (auto set : {&TGlowButtonAppearance::SetBorderColor, &TGlowButtonAppearance::SetBorderColorHot,
                     &TGlowButtonAppearance::SetBorderColorDown, &TGlowButtonAppearance::SetColor,
                     &TGlowButtonAppearance::SetColorTo, &TGlowButtonAppearance::SetColorDown,
                     &TGlowButtonAppearance::SetColorDownTo, &TGlowButtonAppearance::SetColorHot,
                     &TGlowButtonAppearance::SetColorHotTo, &TGlowButtonAppearance::SetColorMirror,
                     &TGlowButtonAppearance::SetColorMirrorTo, &TGlowButtonAppearance::SetColorMirrorHot,
                     &TGlowButtonAppearance::SetColorMirrorHotTo, &TGlowButtonAppearance::SetColorMirrorDown,
                     &TGlowButtonAppearance::SetColorMirrorDownTo, &TGlowButtonAppearance::SetColorDisabled,
                     &TGlowButtonAppearance::SetColorDisabledTo})
        (g->*set)(clNone);
    g->SetColor(b.BrushColor);
    g->SetColorMirror(b.BrushColor);
    g->SetColorTo(clNone);
    g->SetBorderColor(clNone);
    g->SetColorMirrorTo(clNone);
    g->SetColorHot(h.BrushColor);
    g->SetColorMirrorHot(h.BrushColor);
    g->SetColorHotTo(clNone);
    g->SetColorMirrorHotTo(clNone);
    g->SetBorderColorHot(h.BorderColor);
    g->SetTextColorHot(h.TextColor);
    g->SetTextColorDown(sel.TextColor);
    g->SetColorDown(sel.BrushColor);
    g->SetColorMirrorDown(sel.BrushColor);
    g->SetColorDownTo(clNone);
    g->SetColorMirrorDownTo(clNone);
    g->SetBorderColorDown(sel.BorderColor);
    g->SetColorDisabled(0xC0C0C0);
    g->SetColorDisabledTo(0xC0C0C0);
    g->SetColorMirrorDisabled(0xC0C0C0);
    g->SetColorMirrorDisabledTo(0xC0C0C0);
    TFreeGuard guard(this);  // the pages' sizing handlers may free the pager
    UpdatePageBounds();
    if (guard.Freed()) return;
    UpdateButtons();
    Invalidate();
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

void TAdvOfficePager::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove && !FDestroying) {
        if (AComponent == FOfficePagerStyler) SetAdvOfficePagerStyler(nullptr);
        if (AComponent == GetPopupMenu()) SetPopupMenu(nullptr);
        ClearWatched(FImages, AComponent);
        ClearWatched(FDisabledImages, AComponent);
        ClearWatched(FPageListMenu, AComponent);
        ClearWatched(FClosedListMenu, AComponent);
        ClearWatched(FInternalClosedListMenu, AComponent);
        ClearWatched(FDragingPage, AComponent);
        ClearWatched(FUndockPage, AComponent);
        ClearWatched(FFloatingWindow, AComponent);
        if (auto* page = dynamic_cast<TAdvOfficePage*>(AComponent)) {
            // Taking out the active page selects the next one: its change
            // and focus handlers may free this pager.
            TFreeGuard guard(this);
            RemoveAdvPage(page);
            if (guard.Freed()) return;
        }
    }
    TCustomControl::Notification(AComponent, Operation);
}

// ---------------------------------------------------------------------------
// Property setters

void TAdvOfficePager::SetTabPosition(TTabPosition Value) {
    if (FTabPosition == Value) return;
    FTabPosition = Value;
    InvalidateTabCaches();
    TFreeGuard guard(this);  // the pages' sizing handlers may free the pager
    UpdatePageBounds();
    if (guard.Freed()) return;
    UpdateTabScroller();
    Invalidate();
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
    FreeAndNil(FArrow);
}

void TAdvOfficePager::SetPageMargin(int32_t Value) {
    if (FPageMargin == Value) return;
    FPageMargin = Value;
    TFreeGuard guard(this);  // the pages' sizing handlers may free the pager
    UpdatePageBounds();
    if (guard.Freed()) return;
    UpdateTabScroller();
    Invalidate();
}

void TAdvOfficePager::SetImages(TCustomImageList* Value) {
    SetWatched(this, FImages, Value, FDisabledImages);
    Invalidate();
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

void TAdvOfficePager::SetDisabledImages(TCustomImageList* Value) {
    SetWatched(this, FDisabledImages, Value, FImages);
    Invalidate();
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

// The page list and closed list menus may be one menu, and the pager's pop-up
// menu too: the link stays while another role holds it.
void TAdvOfficePager::SetPageListMenu(TPopupMenu* Value) {
    SetWatched(this, FPageListMenu, Value, FClosedListMenu, GetPopupMenu());
}

void TAdvOfficePager::SetClosedListMenu(TPopupMenu* Value) {
    SetWatched(this, FClosedListMenu, Value, FPageListMenu, GetPopupMenu());
}

void TAdvOfficePager::SetButtonSettings(TPageButtonSettings* Value) {
    FButtonSettings->Assign(Value);
    Invalidate();
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

void TAdvOfficePager::SetCloseOnTab(bool Value) {
    if (FCloseOnTab == Value) return;
    FCloseOnTab = Value;
    UpdateTabScroller();
    Invalidate();
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

void TAdvOfficePager::SetCloseOnTabPosition(TCloseOnTabPos Value) {
    if (FCloseOnTabPosition == Value) return;
    FCloseOnTabPosition = Value;
    UpdateButtons();
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
    Invalidate();
}

void TAdvOfficePager::SetShowCloseOnNonSelectedTabs(bool Value) {
    if (FShowCloseOnNonSelectedTabs == Value) return;
    FShowCloseOnNonSelectedTabs = Value;
    UpdateTabScroller();
    InvalidateTab(-1);
}

void TAdvOfficePager::SetRotateTabLeftRight(bool Value) {
    if (FRotateTabLeftRight == Value) return;
    FRotateTabLeftRight = Value;
    UpdateTabScroller();
    Invalidate();
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

void TAdvOfficePager::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TAdvOfficePager::SetFixedTabs(int32_t Value) {
    if (FFixedTabs == Value) return;
    if (Value < 0) Value = 0;
    if (Value >= GetAdvPageCount() && !ComponentState().Contains(csLoading)) Value = 0;
    FFixedTabs = Value;
    if (!ComponentState().Contains(csDesigning) && Value > 0) FTabScroller->SetPosition(0);
    UpdateTabScroller();
    Invalidate();
}

void TAdvOfficePager::TabSettingsChanged(TObject*) {
    InvalidateTabCaches();
    TFreeGuard guard(this);  // the pages' sizing handlers may free the pager
    UpdatePageBounds();
    if (guard.Freed()) return;
    UpdateButtons();
    UpdateTabScroller();
    Invalidate();
    if (TAdvOfficePage* a = GetActivePage()) a->Invalidate();
}

void TAdvOfficePager::AlignControls(TControl* AControl, TRect& Rect) {
    TFreeGuard guard(this);  // the children's sizing handlers may free the pager
    TCustomControl::AlignControls(AControl, Rect);
    if (guard.Freed()) return;
    UpdatePageBounds();
}

// ---------------------------------------------------------------------------
// Layout string

String TAdvOfficePager::GetSettings() {
    String s = L"P:" + IntToStr(FActivePageIndex);
    for (int i = 0; i < GetAdvPageCount(); ++i)
        s += String(L",") + (PageAt(i)->GetTabVisible() ? L"V:" : L"H:") + IntToStr(PageAt(i)->FTabIndex);
    for (int i = 0; i < GetFloatingPageCount(); ++i) {
        TAdvOfficePage* p = GetFloatingPages(i);
        TForm* f = p->GetFloatingWindow();
        s += L",F:" + IntToStr(p->FTabIndex) + L"[" + IntToStr(f ? f->GetLeft() : 0) + L":" +
             IntToStr(f ? f->GetTop() : 0) + L":" + IntToStr(f ? f->GetWidth() : 0) + L":" +
             IntToStr(f ? f->GetHeight() : 0) + L"]";
    }
    return s;
}

namespace {

bool ParseInt(const String& s, int& v) {
    if (s.empty()) return false;
    wchar_t* end = nullptr;
    long r = wcstol(s.c_str(), &end, 10);
    if (!end || *end) return false;
    v = int(r);
    return true;
}

}  // namespace

void TAdvOfficePager::SetSettings(const String& Value) {
    // The undock and move events may free the pager on the way.
    TFreeGuard guard(this);
    ResetPages();
    if (guard.Freed()) return;
    std::vector<String> items;
    String cur;
    for (wchar_t ch : Value) {
        if (ch == L',') {
            items.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    items.push_back(cur);
    auto pageOfTabIndex = [&](int tabIndex) -> TAdvOfficePage* {
        for (int i = 0; i < GetAdvPageCount(); ++i)
            if (PageAt(i)->FTabIndex == tabIndex) return PageAt(i);
        return nullptr;
    };
    std::vector<TAdvOfficePage*> order;
    int active = 0;
    for (const String& item : items) {
        if (item.size() < 2) continue;
        wchar_t kind = item[0];
        String rest = item.substr(2);
        int v = 0;
        if (kind == L'F') {
            size_t b = rest.find(L'['), e = rest.find(L']');
            if (b == String::npos || e == String::npos) continue;
            int idx = 0, l = 0, t = 0, w = 0, h = 0;
            String nums = rest.substr(b + 1, e - b - 1);
            size_t c1 = nums.find(L':'), c2 = nums.find(L':', c1 + 1), c3 = nums.find(L':', c2 + 1);
            if (!ParseInt(rest.substr(0, b), idx) || c3 == String::npos || !ParseInt(nums.substr(0, c1), l) ||
                !ParseInt(nums.substr(c1 + 1, c2 - c1 - 1), t) || !ParseInt(nums.substr(c2 + 1, c3 - c2 - 1), w) ||
                !ParseInt(nums.substr(c3 + 1), h))
                continue;
            if (TAdvOfficePage* p = pageOfTabIndex(idx)) {
                UndockPage(p, l, t, w, h);
                if (guard.Freed()) return;
            }
        } else if (kind == L'H' || kind == L'V') {
            if (!ParseInt(rest, v)) continue;
            TAdvOfficePage* p = pageOfTabIndex(v);
            if (!p) continue;
            p->SetTabVisible(kind == L'V');
            if (kind == L'V') order.push_back(p);
        } else if (kind == L'P') {
            ParseInt(rest, active);
        }
    }
    for (size_t n = 0; n < order.size(); ++n) {
        int i = IndexOfPage(order[n]);
        if (i < 0) continue;
        MoveAdvPage(i, int(n));
        if (guard.Freed()) return;
    }
    SetActivePageIndex(active);
}

void TAdvOfficePager::SaveToFile(const String& FileName) {
    std::unique_ptr<TStringList> list(Create<TStringList>());
    list->Add(GetSettings());
    list->SaveToFile(FileName);
}

void TAdvOfficePager::LoadFromFile(const String& FileName) {
    std::unique_ptr<TStringList> list(Create<TStringList>());
    list->LoadFromFile(FileName);
    if (list->Count() == 1) SetSettings(list->Strings(0));
}

// ---------------------------------------------------------------------------
// Window procedure and keyboard

void TAdvOfficePager::TabKeyDown(uint16_t Key) {
    switch (Key) {
    case VK_TAB:
        // The parent's next tab stop that can take the focus, past the end
        // round to the first, as the dialog keys walk them.
        if (TWinControl* p = GetParent())
            if (TWinControl* next = p->FindNextControl(this, true, true, false)) next->SetFocus();
        return;
    case VK_ESCAPE: HideTabShortCutHints(); return;
    case VK_LEFT:
    case VK_UP:
        HideTabShortCutHints();
        SelectNextPage(false);
        return;
    case VK_RIGHT:
    case VK_DOWN:
        HideTabShortCutHints();
        SelectNextPage(true);
        return;
    default: break;
    }
    if (!FTabShortCutHintShowing) return;
    wchar_t ch = wchar_t(MapVirtualKeyW(Key, MAPVK_VK_TO_CHAR));
    if (!ch) return;
    FTabShortCutChars += ch;
    bool matched = false;
    for (int i = 0; i < GetAdvPageCount(); ++i) {
        TAdvOfficePage* p = PageAt(i);
        const String& tip = p->GetShortCutHint();
        if (!tip.empty() && CompareText(tip, FTabShortCutChars) == 0) {
            HideTabShortCutHints();
            SetActivePageIndex(i);
            return;
        }
        if (tip.empty()) continue;
        if (CompareText(tip.substr(0, FTabShortCutChars.size()), FTabShortCutChars) != 0)
            p->HideShortCutHint();
        else
            matched = true;
    }
    bool anyVisible = false;
    for (int i = 0; i < GetAdvPageCount(); ++i)
        if (PageAt(i)->FShortCutHint && PageAt(i)->FShortCutHint->GetVisible()) anyVisible = true;
    if (!anyVisible) FTabShortCutHintShowing = false;
    if (!matched) Beep(500, 30);
}

void TAdvOfficePager::WndProc(TMessage& Message) {
    const UINT msg = Message.Msg;
    if (msg == OPDestroyCloseBtnMessage() && msg != 0) {
        if (Message.WParam) delete reinterpret_cast<TControl*>(Message.WParam);
        return;
    }
    switch (msg) {
    case WM_PAINT:
        if (!PaintBufferedOnGlass(Message)) TCustomControl::WndProc(Message);
        return;
    case kHideKeyTipsMessage: HideTabShortCutHints(); return;
    case WM_GETDLGCODE: Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_KEYDOWN: WMKeyDown(Message); return;
    case WM_SIZE: WMSize(Message); return;
    case WM_DESTROY: WMDestroy(Message); return;
    // The inherited handling of these runs the pager's own handlers (OnExit,
    // OnMouseLeave, a focus moved off a hidden control), which may free it.
    case WM_KILLFOCUS: {
        TFreeGuard guard(this);
        TCustomControl::WndProc(Message);
        if (!guard.Freed()) HideTabShortCutHints();
        return;
    }
    case CM_DESIGNHITTEST: CMDesignHitTest(Message); return;
    case CM_DOCKCLIENT: DockClient(Message); return;
    case CM_DOCKNOTIFICATION: DockNotification(Message); return;
    case CM_UNDOCKCLIENT: UnDockClient(Message); return;
    case WM_LBUTTONDOWN: WMLButtonDown(Message); return;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); return;
    case CM_VISIBLECHANGED: {
        TFreeGuard guard(this);
        TCustomControl::WndProc(Message);
        if (guard.Freed()) return;
        if (TAdvOfficePage* a = GetActivePage()) a->SetVisible(GetVisible());
        return;
    }
    case CM_MOUSELEAVE: {
        TFreeGuard guard(this);
        TCustomControl::WndProc(Message);
        if (!guard.Freed()) MouseLeft();
        return;
    }
    case CM_HINTSHOW: CMHintShow(Message); return;
    case CM_DIALOGKEY: CMDialogKey(Message); return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_FOCUSCHANGED: CMFocusChanged(Message); return;
    default: TCustomControl::WndProc(Message);
    }
}

// The tab keys first; the inherited key handling after, unless they freed
// the pager.
void TAdvOfficePager::WMKeyDown(TMessage& Message) {
    TFreeGuard guard(this);
    TabKeyDown(uint16_t(Message.WParam));
    if (guard.Freed()) return;
    TCustomControl::WndProc(Message);
}

void TAdvOfficePager::WMSize(TMessage& Message) {
    // The inherited sizing runs OnResize, which may free the pager.
    TFreeGuard guard(this);
    TCustomControl::WndProc(Message);
    if (guard.Freed()) return;
    UpdatePageBounds();
    if (guard.Freed()) return;
    UpdateTabScroller();
    if (FButtonSettings->GetClosedListButton()) UpdateClosedListButton();
    InvalidateTabCaches();
}

// The form hook goes with the window (a designer's window keeps none).
void TAdvOfficePager::WMDestroy(TMessage& Message) {
    if (!ComponentState().Contains(csDesigning) && FFormHook) {
        delete FFormHook;
        FFormHook = nullptr;
    }
    TCustomControl::WndProc(Message);
}

// In the designer a click on a tab goes to the pager.
void TAdvOfficePager::CMDesignHitTest(TMessage& Message) {
    int x = int16_t(LOWORD(Message.LParam)), y = int16_t(HIWORD(Message.LParam));
    if (PtInTRect(GetTabsRect(), TPoint(x, y)) && (GetKeyState(VK_LBUTTON) & 0x8000) && IndexOfTabAt(x, y) >= 0) {
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

// A press on a dock client set to drag by itself starts its drag.
void TAdvOfficePager::WMLButtonDown(TMessage& Message) {
    TFreeGuard guard(this);
    TCustomControl::WndProc(Message);
    if (guard.Freed()) return;
    int x = int16_t(LOWORD(Message.LParam)), y = int16_t(HIWORD(Message.LParam));
    if (TControl* c = GetDockClientAt(x, y); c && c->GetDragMode() == dmAutomatic && c->GetDragKind() == dkDock)
        c->BeginDrag(false, -1);
}

// A double click floats the dock client under it and tells of the tab under
// it.
void TAdvOfficePager::WMLButtonDblClk(TMessage& Message) {
    TFreeGuard guard(this);
    TCustomControl::WndProc(Message);
    if (guard.Freed()) return;
    int x = int16_t(LOWORD(Message.LParam)), y = int16_t(HIWORD(Message.LParam));
    if (TControl* c = GetDockClientAt(x, y)) {
        c->ManualDock(nullptr, nullptr, alNone);
        if (guard.Freed()) return;
    }
    if (PtInTRect(GetTabsArea(), TPoint(x, y))) {
        int index = IndexOfTabAt(x, y);
        if (index >= 0 && OnTabDblClick) OnTabDblClick(this, index);
    }
}

// The insert button's hint, or the hovered tab's.
void TAdvOfficePager::CMHintShow(TMessage& Message) {
    auto* info = reinterpret_cast<THintInfo*>(Message.LParam);
    if (info) {
        POINT pt;
        GetCursorPos(&pt);
        TPoint p = ScreenToClient(TPoint(pt.x, pt.y));
        if (IsOnInsertButton(p.X, p.Y))
            info->HintStr = FButtonSettings->GetInsertButtonHint();
        else if (FShowTabHint && FHintPageIndex >= 0 && FHintPageIndex < GetAdvPageCount())
            info->HintStr = PageAt(FHintPageIndex)->GetTabHint();
        else if (!FShowTabHint)
            info->HintStr = L"";
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab step through the pages.
void TAdvOfficePager::CMDialogKey(TMessage& Message) {
    HWND focus = GetFocus();
    bool mine = HandleAllocated() && (focus == GetHandle() || IsChild(GetHandle(), focus));
    if (mine && Message.WParam == VK_TAB && (GetKeyState(VK_CONTROL) & 0x8000)) {
        SelectNextPage(!(GetKeyState(VK_SHIFT) & 0x8000));
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

// A page's accelerator key selects it.
void TAdvOfficePager::CMDialogChar(TMessage& Message) {
    wchar_t ch = wchar_t(Message.WParam);
    for (int i = 0; i < GetAdvPageCount(); ++i) {
        TAdvOfficePage* p = PageAt(i);
        const String& cap = p->GetCaption().empty() ? p->GetWideCaption() : p->GetCaption();
        if (IsAccel(ch, cap) && p->GetTabVisible() && CanFocus()) {
            SetActivePageIndex(i);
            Message.Result = 1;
            return;
        }
    }
    TCustomControl::WndProc(Message);
}

// Key tips show while the pager itself has the focus.
void TAdvOfficePager::CMFocusChanged(TMessage& Message) {
    TCustomControl::WndProc(Message);
    auto* target = reinterpret_cast<TWinControl*>(Message.LParam);
    if (target == this) {
        if (!ComponentState().Contains(csLoading) && !ComponentState().Contains(csDesigning))
            ShowTabShortCutHints();
    } else if (FTabShortCutHintShowing) {
        HideTabShortCutHints();
    }
    InvalidateTab(-1);
}

// ---------------------------------------------------------------------------
// Docking foreign controls (DockSite): each docked control gets a page.

TAdvOfficePage* TAdvOfficePager::GetPageOfDockClient(TControl* Client) {
    if (!Client || Client->GetHostDockSite() != this) return nullptr;
    auto* page = dynamic_cast<TAdvOfficePage*>(Client->GetParent());
    return page && IndexOfPage(page) >= 0 ? page : nullptr;
}

TControl* TAdvOfficePager::GetDockClientAt(int X, int Y) {
    if (!GetDockSite()) return nullptr;
    int index = IndexOfTabAt(X, Y);
    if (index < 0) return nullptr;
    TAdvOfficePage* page = PageAt(index);
    for (int i = 0; i < page->GetControlCount(); ++i)
        if (page->GetControl(i)->GetHostDockSite() == this) return page->GetControl(i);
    return nullptr;
}

void TAdvOfficePager::DockClient(TMessage& Message) {
    TCMDockClient m(Message);
    Message.Result = 0;
    TDragDockObject* source = m.DockSource();
    TControl* control = source ? source->GetControl() : nullptr;
    if (!control) return;
    if (auto* page = dynamic_cast<TAdvOfficePage*>(control->GetParent()); page && IndexOfPage(page) >= 0) {
        page->SetPageIndex(GetAdvPageCount() - 1);
        return;
    }
    FNewPage = Create<TAdvOfficePage>(this);
    TAdvOfficePage* page = FNewPage;
    // OnDockDrop and the resize handlers on the way may free the pager, and
    // its new page with it.
    TFreeGuard self(this), pageAlive(page);
    {
        // A page that cannot take the docked control goes again.
        TScopeExit dropPage([&] {
            if (self.Freed()) return;
            FNewPage = nullptr;
            if (!pageAlive.Freed()) delete page;
        });
        page->SetAdvOfficePager(this);
        DoAddDockClient(control, source->DockRect);
        if (self.Freed() || pageAlive.Freed()) return;
        TPoint p = m.MousePos();
        DockDrop(source, p.X, p.Y);
        if (self.Freed()) return;
        if (pageAlive.Freed()) {
            FNewPage = nullptr;
            dropPage.Release();
            return;
        }
        dropPage.Release();
    }
    FNewPage = nullptr;
    page->SetTabVisible(control->GetVisible());
    if (control->GetVisible()) {
        TFreeGuard guard(this), pageGuard(page), controlGuard(control);
        SetActivePage(page);
        if (guard.Freed() || pageGuard.Freed() || controlGuard.Freed()) return;
    }
    control->SetAlign(alClient);
    if (auto* form = dynamic_cast<TCustomForm*>(control)) page->SetCaption(form->GetCaption());
}

void TAdvOfficePager::DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
    RECT wr;
    GetWindowRect(GetHandle(), &wr);
    Source->DockRect = TRect(wr);
    TCustomControl::DockOver(Source, X, Y, State, Accept);
}

void TAdvOfficePager::DoAddDockClient(TControl* Client, const TRect& ARect) {
    if (!FNewPage) {
        TCustomControl::DoAddDockClient(Client, ARect);
        return;
    }
    Client->SetParent(FNewPage);
}

void TAdvOfficePager::DockNotification(TMessage& Message) {
    TCMDockNotification m(Message);
    TControl* client = m.Client();
    if (TAdvOfficePage* page = GetPageOfDockClient(client); page && m.NotifyRec()) {
        const TDockNotifyRec& rec = *m.NotifyRec();
        if (rec.ClientMsg == WM_SETTEXT) {
            if (auto* form = dynamic_cast<TCustomForm*>(client)) {
                page->SetCaption(form->GetCaption());
            } else {
                String text = rec.MsgLParam ? String(reinterpret_cast<const wchar_t*>(rec.MsgLParam)) : String();
                size_t cut = text.find_first_of(L"\r\n");
                page->SetCaption(cut == String::npos ? text : text.substr(0, cut));
            }
        } else if (rec.ClientMsg == CM_VISIBLECHANGED) {
            page->SetTabVisible(rec.MsgWParam != 0);
        }
    }
    DefaultHandler(Message);
}

void TAdvOfficePager::UnDockClient(TMessage& Message) {
    TCMUnDockClient m(Message);
    Message.Result = 0;
    HoldPage(FUndockPage, GetPageOfDockClient(m.Client()));
    if (m.Client()) m.Client()->SetAlign(alNone);
    if (m.Client()) DoRemoveDockClient(m.Client());
}

void TAdvOfficePager::DoRemoveDockClient(TControl* Client) {
    if (FDestroying || !FUndockPage) return;
    TAdvOfficePage* page = FUndockPage;
    HoldPage(FUndockPage, nullptr);
    // The control leaves the page before the page goes.
    if (Client && Client->GetParent() == page) Client->SetParent(nullptr);
    // The change's handlers may free the page, or the pager with it.
    TFreeGuard guard(this), pageGuard(page);
    if (page == GetActivePage()) SelectNextPage(true);
    if (guard.Freed() || pageGuard.Freed()) return;
    delete page;
}

// ---------------------------------------------------------------------------
// Published properties

namespace {

PTypeInfo PagerEventTypeInfo(int Which) {
    static const PTypeInfo moved =
        typinfo_detail::MakeEvent<TTabMovedEvent>(L"TTabMovedEvent", L"Sender: TObject; FromPos, ToPos: Integer");
    static const PTypeInfo closedList =
        typinfo_detail::MakeEvent<TClosedListClick>(L"TClosedListClick", L"Sender: TObject; X, Y: Integer");
    static const PTypeInfo pageList =
        typinfo_detail::MakeEvent<TOnPageListClick>(L"TOnPageListClick", L"Sender: TObject; X, Y: Integer");
    static const PTypeInfo closed =
        typinfo_detail::MakeEvent<TOnClosedPage>(L"TOnClosedPage", L"Sender: TObject; PageIndex: Integer");
    static const PTypeInfo tab = typinfo_detail::MakeEvent<TTabEvent>(L"TTabEvent", L"Sender: TObject; PageIndex: Integer");
    switch (Which) {
    case 0: return moved;
    case 1: return closedList;
    case 2: return pageList;
    case 3: return closed;
    default: return tab;
    }
}

}  // namespace

T_PUBLISHED(TAdvOfficePage) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"Checked", &C::GetChecked, &C::SetChecked).Default(false);
    P.Prop(L"DisabledPicture", &C::GetDisabledPicture, &C::SetDisabledPicture);
    P.Prop(L"Glow", &C::GetGlow, &C::SetGlow).Default(false);
    P.Prop(L"GlowColor", &C::GetGlowColor, &C::SetGlowColor).Type(TypeInfoTColor()).Default(int32_t(clRed));
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"Locked", &C::GetLocked, &C::SetLocked).Default(false);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"PageAppearance", &C::GetPageAppearance, &C::SetPageAppearance);
    P.Prop(L"PageIndex", &C::GetPageIndex, &C::SetPageIndex).Stored(false);
    P.Prop(L"Picture", &C::GetPicture, &C::SetPicture);
    P.Prop(L"Progress", &C::GetProgress, &C::SetProgress);
    P.Prop(L"ShortCutHint", &C::GetShortCutHint, &C::SetShortCutHint);
    P.Prop(L"ShortCutHintPos", &C::GetShortCutHintPos, &C::SetShortCutHintPos).Default(shpTop);
    P.Prop(L"ShowCheckBox", &C::GetShowCheckBox, &C::SetShowCheckBox).Default(false);
    P.Prop(L"ShowClose", &C::GetShowClose, &C::SetShowClose).Default(true);
    P.Prop(L"TabAppearance", &C::GetTabAppearance, &C::SetTabAppearance);
    P.Prop(L"TabEnabled", &C::GetTabEnabled, &C::SetTabEnabled).Default(true);
    P.Prop(L"TabHint", &C::GetTabHint, &C::SetTabHint);
    P.Prop(L"TabVisible", &C::GetTabVisible, &C::SetTabVisible).Default(true);
    P.Prop(L"UsePageAppearance", &C::GetUsePageAppearance, &C::SetUsePageAppearance).Default(false);
    P.Prop(L"UseTabAppearance", &C::GetUseTabAppearance, &C::SetUseTabAppearance).Default(false);
    P.Prop(L"WideCaption", &C::GetWideCaption, &C::SetWideCaption);
    P.Prop(L"OnShow", &C::OnShow);
    P.Prop(L"OnHide", &C::OnHide);
}

T_PUBLISHED(TAdvOfficePager) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"AdvOfficePagerStyler", &C::GetAdvOfficePagerStyler, &C::SetAdvOfficePagerStyler);
    P.Prop(L"ActivePage", &C::GetActivePage, &C::SetActivePage);
    P.Prop(L"AllowTabUndock", &C::GetAllowTabUndock, &C::SetAllowTabUndock).Default(false);
    P.Prop(L"AntiAlias", &C::GetAntiAliasOrd, &C::SetAntiAliasOrd).Type(AntiAliasTypeInfo()).Default(1);
    P.Prop(L"ButtonSettings", &C::GetButtonSettings, &C::SetButtonSettings);
    P.Prop(L"CloseOnTab", &C::GetCloseOnTab, &C::SetCloseOnTab).Default(false);
    P.Prop(L"CloseOnTabPosition", &C::GetCloseOnTabPosition, &C::SetCloseOnTabPosition).Default(cpRight);
    P.Prop(L"ClosedListMenu", &C::GetClosedListMenu, &C::SetClosedListMenu);
    P.Prop(L"DisabledImages", &C::GetDisabledImages, &C::SetDisabledImages);
    P.Prop(L"FixedTabs", &C::GetFixedTabs, &C::SetFixedTabs).Default(0);
    P.Prop(L"FloatingBorderIcons", &C::GetFloatingBorderIcons, &C::SetFloatingBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    P.Prop(L"FloatingBorderStyle", &C::GetFloatingBorderStyle, &C::SetFloatingBorderStyle).Default(bsSizeable);
    P.Prop(L"FreeOnClose", &C::GetFreeOnClose, &C::SetFreeOnClose).Default(false);
    P.Prop(L"Glow", &C::GetGlow, &C::SetGlow).Default(true);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"PageListMenu", &C::GetPageListMenu, &C::SetPageListMenu);
    P.Prop(L"PageMargin", &C::GetPageMargin, &C::SetPageMargin).Default(1);
    P.Prop(L"RotateTabLeftRight", &C::GetRotateTabLeftRight, &C::SetRotateTabLeftRight).Default(true);
    P.Prop(L"ShowCloseOnNonSelectedTabs", &C::GetShowCloseOnNonSelectedTabs, &C::SetShowCloseOnNonSelectedTabs)
        .Default(false);
    P.Prop(L"ShowNonSelectedTabs", &C::GetShowNonSelectedTabs, &C::SetShowNonSelectedTabs).Default(false);
    P.Prop(L"ShowShortCutHints", &C::GetShowShortCutHints, &C::SetShowShortCutHints);
    P.Prop(L"ShowTabHint", &C::GetShowTabHint, &C::SetShowTabHint).Default(false);
    P.Prop(L"TabPosition", &C::GetTabPosition, &C::SetTabPosition).Default(tpTop);
    P.Prop(L"TabReorder", &C::GetTabReorder, &C::SetTabReorder).Default(false);
    P.Prop(L"TabReorderIndicatorColor", &C::GetTabReorderIndicatorColor, &C::SetTabReorderIndicatorColor)
        .Type(TypeInfoTColor())
        .Default(int32_t(0xFF0000));
    P.Prop(L"TabSettings", &C::GetTabSettings, &C::SetTabSettings);
    P.Prop(L"Transparent", &C::GetTransparent, &C::SetTransparent).Default(false);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Stored(false);
    P.Prop(L"OnChanging", &C::OnChanging);
    P.Prop(L"OnChange", &C::OnChange);
    P.Prop(L"OnTabMoved", &C::OnTabMoved).Type(PagerEventTypeInfo(0));
    P.Prop(L"OnInsertPage", &C::OnInsertPage);
    P.Prop(L"OnClosePage", &C::OnClosePage);
    P.Prop(L"OnClosedPage", &C::OnClosedPage).Type(PagerEventTypeInfo(3));
    P.Prop(L"OnClosedListClick", &C::OnClosedListClick).Type(PagerEventTypeInfo(1));
    P.Prop(L"OnPageListClick", &C::OnPageListClick).Type(PagerEventTypeInfo(2));
    P.Prop(L"OnTabClick", &C::OnTabClick);
    P.Prop(L"OnTabDblClick", &C::OnTabDblClick);
    P.Prop(L"OnTabRightClick", &C::OnTabRightClick);
    P.Prop(L"OnTabCheckBoxClick", &C::OnTabCheckBoxClick);
    P.Prop(L"OnTabMouseEnter", &C::OnTabMouseEnter).Type(PagerEventTypeInfo(4));
    P.Prop(L"OnTabMouseLeave", &C::OnTabMouseLeave).Type(PagerEventTypeInfo(4));
    P.Prop(L"OnDrawTab", &C::OnDrawTab);
    P.Prop(L"OnPrevClick", &C::OnPrevClick);
    P.Prop(L"OnNextClick", &C::OnNextClick);
    P.Prop(L"OnFirstClick", &C::OnFirstClick);
    P.Prop(L"OnLastClick", &C::OnLastClick);
    P.Prop(L"OnTabDock", &C::OnTabDock);
    P.Prop(L"OnTabUnDock", &C::OnTabUnDock);
}
