#include "AdvToolBarCompact.h"

#include "AdvToolBarDraw.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

bool IsGroupHost(TWinControl* Parent) {
    return Parent && (dynamic_cast<IAdvToolBarPage*>(Parent) || dynamic_cast<TCompactWindow*>(Parent));
}

bool StepsAllowed(TAdvCustomToolBar* ToolBar) {
    return ToolBar && ToolBar->GetAutoPositionControls() && ToolBar->GetAutoSize() &&
           IsGroupHost(ToolBar->GetParent()) && !GetCompact(ToolBar);
}

}  // namespace

// While a size step measures and sizes the group's buttons, the group holds
// its own layout (a button the step sizes does not lay the group out on its
// own) and lists its visible controls by Left, then Top, in its sequence
// list; the step lays the group out once, after.
class TSizeStepScope {
public:
    explicit TSizeStepScope(TAdvCustomToolBar* ToolBar)
        : FToolBar(ToolBar), FAlive(ToolBar), FOldPositioning(ToolBar->FInternalControlPositioning),
          FOldUpdation(ToolBar->FInternalControlUpdation) {
        ToolBar->FInternalControlPositioning = true;
        ToolBar->FInternalControlUpdation = true;
        ToolBar->BuildSequenceList(ToolBar->FSeqControlList, true);
    }
    ~TSizeStepScope() {
        if (FAlive.Freed()) return;
        FToolBar->FInternalControlPositioning = FOldPositioning;
        FToolBar->FInternalControlUpdation = FOldUpdation;
    }
    TSizeStepScope(const TSizeStepScope&) = delete;
    TSizeStepScope& operator=(const TSizeStepScope&) = delete;

    std::vector<TControl*> Sequence() const {
        TDbgList* list = FToolBar->FSeqControlList;
        std::vector<TControl*> v;
        v.reserve(static_cast<size_t>(list->Count()));
        for (int i = 0; i < list->Count(); ++i) v.push_back(static_cast<TControl*>(list->Get(i)));
        return v;
    }
    bool Freed() const { return FAlive.Freed(); }

private:
    TAdvCustomToolBar* FToolBar;
    TFreeGuard FAlive;
    bool FOldPositioning, FOldUpdation;
};

namespace {

TAdvCustomGlowButton* Sizable(TControl* C) {
    auto* glow = dynamic_cast<TAdvCustomGlowButton*>(C);
    return glow && glow->GetAutoSize() ? glow : nullptr;
}

TButtonSizeState MinState(TAdvCustomGlowButton* B) {
    auto* g = dynamic_cast<TAdvGlowButton*>(B);
    return g ? g->GetMinButtonSizeState() : bsGlyph;
}
TButtonSizeState MaxState(TAdvCustomGlowButton* B) {
    auto* g = dynamic_cast<TAdvGlowButton*>(B);
    return g ? g->GetMaxButtonSizeState() : bsLarge;
}

bool CanShrinkFrom(TControl* C, TButtonSizeState S) {
    auto* b = Sizable(C);
    return b && b->GetButtonSizeState() == S && MinState(b) < S;
}
bool CanGrowFrom(TControl* C, TButtonSizeState S) {
    auto* b = Sizable(C);
    return b && b->GetButtonSizeState() == S && MaxState(b) > S;
}

// The measures of the running pass, owned by its outermost
// TButtonMeasureScope; null when no pass runs. Kept here rather than passed
// along because the size steps are reached from the page's fitting pass
// through toolbar calls that carry no context; one pass runs at a time, on
// the main thread.
std::map<std::pair<TControl*, int>, TSize>* MeasureCache = nullptr;

// A button's size in a state, measured once in a pass.
TSize SizeIn(TControl* C, TButtonSizeState S) {
    if (MeasureCache) {
        auto it = MeasureCache->find({C, S});
        if (it != MeasureCache->end()) return it->second;
    }
    int w = 0, h = 0;
    static_cast<TAdvCustomGlowButton*>(Sizable(C))->GetButtonSize(S, w, h);
    if (MeasureCache) (*MeasureCache)[{C, S}] = TSize{w, h};
    return TSize{w, h};
}

int WidthIn(TControl* C, TButtonSizeState S) { return SizeIn(C, S).cx; }

// Gives each button of a step its new state and the size its own auto-size
// would give it: the size the step was chosen by, then the group's row rule
// through the button's size hook.
void ApplyState(const std::vector<TControl*>& Run, TButtonSizeState State) {
    for (TControl* c : Run) {
        auto* b = Sizable(c);
        const TSize size = SizeIn(c, State);
        int w = size.cx, h = size.cy;
        // Sized right below: painting now would only measure it again.
        b->SetButtonSizeState(State, false);
        if (b->FOnSetButtonSize) b->FOnSetButtonSize(b, w, h);
        c->SetBounds(c->GetLeft(), c->GetTop(), w, h);
    }
}

// The run of up to three controls from index I backwards that pass Test,
// and (when Column) share the Left of control I.
std::vector<TControl*> RunFrom(const std::vector<TControl*>& Seq, int I, bool Column,
                               bool (*Test)(TControl*, TButtonSizeState), TButtonSizeState S) {
    std::vector<TControl*> run;
    for (int k = I; k >= 0 && k > I - 3; --k) {
        if (!Test(Seq[k], S)) break;
        if (Column && Seq[k]->GetLeft() != Seq[I]->GetLeft()) break;
        run.push_back(Seq[k]);
    }
    return run;
}

int FirstPairFromEnd(const std::vector<TControl*>& Seq, bool (*Test)(TControl*, TButtonSizeState),
                     TButtonSizeState S) {
    for (int i = static_cast<int>(Seq.size()) - 1; i > 0; --i)
        if (Test(Seq[i], S) && Test(Seq[i - 1], S)) return i;
    return -1;
}

// Runs a size step with the toolbar's own layout held; F answers the gain
// and whether it gave buttons a new state, after which the group lays
// itself out again with its new sizes.
template <class F>
int Step(TAdvCustomToolBar* ToolBar, F f) {
    if (!StepsAllowed(ToolBar)) return 0;
    bool applied = false;
    int gain = 0;
    TFreeGuard alive(ToolBar);
    {
        TSizeStepScope scope(ToolBar);
        gain = f(scope.Sequence(), applied);
    }
    if (applied && !alive.Freed()) ToolBar->ArrangeControls();
    return gain;
}

}  // namespace

// ===========================================================================
// Size steps

int ShrinkButtons(TAdvCustomToolBar* ToolBar, TButtonSizeState& State, bool Apply) {
    return Step(ToolBar, [&](const std::vector<TControl*>& seq, bool& applied) {
        // Large buttons side by side become one column of label buttons.
        int i = FirstPairFromEnd(seq, CanShrinkFrom, bsLarge);
        if (i > 0) {
            auto run = RunFrom(seq, i, false, CanShrinkFrom, bsLarge);
            int oldW = 0, newW = 0;
            for (TControl* c : run) {
                oldW += c->GetWidth();
                newW = std::max(newW, WidthIn(c, bsLabel));
            }
            State = bsLabel;
            if (Apply) {
                ApplyState(run, bsLabel);
                applied = true;
            }
            return std::abs(oldW - newW);
        }
        // A column of label buttons loses its captions.
        i = FirstPairFromEnd(seq, CanShrinkFrom, bsLabel);
        if (i > 0) {
            auto run = RunFrom(seq, i, true, CanShrinkFrom, bsLabel);
            int oldW = 0, newW = 0;
            for (TControl* c : run) {
                oldW = std::max(oldW, c->GetWidth());
                newW = std::max(newW, WidthIn(c, bsGlyph));
            }
            State = bsGlyph;
            if (Apply) {
                ApplyState(run, bsGlyph);
                applied = true;
            }
            return std::abs(oldW - newW);
        }
        return 0;
    });
}

int GetShrinkGain(TAdvCustomToolBar* ToolBar, TButtonSizeState& State) { return ShrinkButtons(ToolBar, State, false); }

int GrowButtons(TAdvCustomToolBar* ToolBar, TButtonSizeState& State, bool Apply) {
    return Step(ToolBar, [&](const std::vector<TControl*>& seq, bool& applied) {
        int i = FirstPairFromEnd(seq, CanGrowFrom, bsGlyph);
        if (i > 0) {
            auto run = RunFrom(seq, i, true, CanGrowFrom, bsGlyph);
            int oldW = 0, newW = 0;
            for (TControl* c : run) {
                oldW = std::max(oldW, c->GetWidth());
                newW = std::max(newW, WidthIn(c, bsLabel));
            }
            State = bsLabel;
            if (Apply) {
                ApplyState(run, bsLabel);
                applied = true;
            }
            return std::abs(newW - oldW);
        }
        i = FirstPairFromEnd(seq, CanGrowFrom, bsLabel);
        if (i > 0) {
            auto run = RunFrom(seq, i, false, CanGrowFrom, bsLabel);
            int oldW = 0, newW = 0;
            for (TControl* c : run) {
                oldW = std::max(oldW, c->GetWidth());
                newW += WidthIn(c, bsLarge);
            }
            State = bsLarge;
            if (Apply) {
                ApplyState(run, bsLarge);
                applied = true;
            }
            return std::abs(newW - oldW);
        }
        return 0;
    });
}

int GetGrowGain(TAdvCustomToolBar* ToolBar, TButtonSizeState& State) { return GrowButtons(ToolBar, State, false); }

TButtonMeasureScope::TButtonMeasureScope() {
    if (!MeasureCache) {
        MeasureCache = &FMeasures;
        FOuter = true;
    }
}

TButtonMeasureScope::~TButtonMeasureScope() {
    if (FOuter) MeasureCache = nullptr;
}

void ShrinkToSmallest(TAdvCustomToolBar* ToolBar) {
    TButtonSizeState s = bsLarge;
    // Every step makes at least one button smaller, so this ends.
    while (ShrinkButtons(ToolBar, s, true) > 0) {
    }
}

void GrowToLargest(TAdvCustomToolBar* ToolBar) {
    TButtonSizeState s = bsGlyph;
    while (GrowButtons(ToolBar, s, true) > 0) {
    }
}

// ===========================================================================
// The compact window

TCompactWindow::TCompactWindow(TComponent* AOwner, int Dummy) : TAdvPopupForm(AOwner, Dummy) { SetBorderStyle(bsNone); }

const TRibbonPaintContext& TCompactWindow::RibbonPaintContext() const {
    return RibbonPaintContextOf(FSourceToolBar);
}

TCompactWindow::~TCompactWindow() { delete FCompactHandler; }

void TCompactWindow::CreateParams(TCreateParams& Params) {
    TAdvPopupForm::CreateParams(Params);
    Params.Style = (Params.Style | WS_POPUP) & ~(WS_CHILD | WS_CAPTION | WS_THICKFRAME);
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    if (IsWinXPOrLater()) Params.WindowClass.style |= CS_DROPSHADOW;
}

void TCompactWindow::SetWindowSize() {
    if (!FAdvToolBar) return;
    SetHeight(FAdvToolBar->GetHeight() + 2);
    SetWidth(FAdvToolBar->GetWidth() + 2);
    FAdvToolBar->SetBounds(1, 1, FAdvToolBar->GetWidth(), FAdvToolBar->GetHeight());
    if (TCustomAdvToolBarStyler* s = FAdvToolBar->GetCurrentToolBarStyler()) SetColor(s->GetColor()->GetColor());
}

void TCompactWindow::UpdateRegion() { SetPopupRegion(false, 1); }

bool TCompactWindow::CanHideOnDeActivate() { return CloseQuery() && FHideOnDeActivate; }

HWND TCompactWindow::TopLevelOwnerWindow() {
    auto* owner = dynamic_cast<TWinControl*>(FOwner);
    if (!owner || !owner->HandleAllocated()) return nullptr;
    HWND w = owner->GetHandle();
    if (!::GetParent(w)) return nullptr;
    while (HWND p = ::GetParent(w)) w = p;
    return w;
}

void TCompactWindow::Paint() {
    TAdvPopupForm::Paint();
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->GetPen()->SetColor(GetColor());
    c->FillRect(TRect(-4, -4, GetClientWidth() + 4, GetClientHeight() + 4));
}

void TCompactWindow::SetDropDownButton(TAdvGlowButton* Value) {
    SetWatched(this, FDropDownButton, Value, FCompactBtn);
}

void TCompactWindow::Notification(TComponent* AComponent, TOperation Operation) {
    TAdvPopupForm::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    ClearWatched(FDropDownButton, AComponent);
    ClearWatched(FCompactBtn, AComponent);
}

void TCompactWindow::DoHide() {
    TAdvPopupForm::DoHide();
    if (FDropDownButton) FDropDownButton->SetDown(false);
    if (FAdvToolBar) FAdvToolBar->PostCompactWinHide();
}

void TCompactWindow::DeActivateHide() {
    FHideTimer->SetEnabled(false);
    TFreeGuard guard(this);  // OnHide may free the window
    Hide();
    if (guard.Freed()) return;
    if (FDropDownButton) FDropDownButton->SetDown(false);
    if (FAdvToolBar) FAdvToolBar->HideShortCutHints();
    // The group's host may open the compact group now under the mouse.
    if (!FSourceToolBar || !FSourceToolBar->GetParent()) return;
    // In the floating ribbon the page's parent is the ribbon's window: the
    // page names its pager.
    ICompactGroupHost* host = nullptr;
    if (auto* page = dynamic_cast<IAdvToolBarPage*>(FSourceToolBar->GetParent())) host = page->PageCompactGroupHost();
    if (!host) host = dynamic_cast<ICompactGroupHost*>(FSourceToolBar->GetParent()->GetParent());
    if (host) host->CompactWindowHidden(FCompactBtn);
}

// The form's own activation handling is left out: it would move the focus
// to the window's first control, while the keys belong to the clone.
void TCompactWindow::WMActivate(TMessage& Message) {
    Message.Result = 0;
    if (!GetVisible()) {
        // The activation leaving the window as it hides gives the focus
        // back to the group once; later activation messages of the hidden
        // window must not take the focus from wherever the user has put it
        // since.
        bool refocus = FRefocusOnHide;
        FRefocusOnHide = false;
        if (refocus && FSourceToolBar && ControlAndParentsVisible(FSourceToolBar) && FSourceToolBar->CanFocus())
            FSourceToolBar->SetFocus();
    } else if (LOWORD(Message.WParam) != WA_INACTIVE) {
        PopupActivated();
    } else {
        PopupDeactivated();
    }
}

void TCompactWindow::PopupActivated() {
    FRefocusOnHide = true;
    // Reopened before a hide from an earlier deactivation ran.
    FHideTimer->SetEnabled(false);
    // The keys act in the clone, also when the window was opened with the
    // mouse.
    if (FAdvToolBar && FAdvToolBar->GetVisible() && FAdvToolBar->CanFocus() && !FAdvToolBar->Focused())
        FAdvToolBar->SetFocus();
    if (HWND top = TopLevelOwnerWindow()) KeepCaptionActive(top);
}

void TCompactWindow::PopupDeactivated() {
    if (!CanHideOnDeActivate() || !GetVisible()) return;
    // A drop-down menu of a button inside keeps the window open.
    bool droppedDown =
        FAdvToolBar && FSourceToolBar && FSourceToolBar->GetVisible() && FAdvToolBar->HasDroppedDownButton();
    if (!droppedDown) FHideTimer->SetEnabled(true);
}

// The bottom-right corner sizes the window; nothing else of it is a hit
// target of its own.
void TCompactWindow::WMNCHitTest(TMessage& Message) {
    POINT p{static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
    ::ScreenToClient(GetHandle(), &p);
    Message.Result = (p.x > GetWidth() - 10 && p.y > GetHeight() - 10) ? HTBOTTOMRIGHT : 0;
}

void TCompactWindow::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ACTIVATE: WMActivate(Message); break;
    case WM_NCHITTEST: WMNCHitTest(Message); break;
    default: TAdvPopupForm::WndProc(Message);
    }
}

// ===========================================================================
// Compact state

namespace {

// The compact button's click: a member of the window so that the event has
// an object to call.
struct TCompactButtonHandler : TObject {
    TAdvCustomToolBar* FToolBar = nullptr;
    void Click(TObject*) { ShowCompactWindow(FToolBar); }
};

}  // namespace

void TAdvCustomToolBar::PostCompactWinHide() {
    if (HandleAllocated()) PostMessageW(GetHandle(), CompactWinHideMessage(), 0, 0);
}

TCompactWindow* CompactWindowOf(TAdvCustomToolBar* ToolBar) {
    if (!ToolBar) return nullptr;
    for (int i = 0; i < ToolBar->ComponentCount(); ++i)
        if (auto* w = dynamic_cast<TCompactWindow*>(ToolBar->Components(i)); w && w->FSourceToolBar == ToolBar)
            return w;
    return nullptr;
}

bool GetCompact(TAdvCustomToolBar* ToolBar) { return CompactWindowOf(ToolBar) != nullptr; }

bool CanAutoCompact(TAdvCustomToolBar* ToolBar) { return ToolBar && !ToolBar->GetCompactMode(); }

TAdvGlowButton* CompactButtonOf(TAdvCustomToolBar* ToolBar) {
    TCompactWindow* w = CompactWindowOf(ToolBar);
    return w ? w->FCompactBtn : nullptr;
}

void SetCompactSmallest(TAdvCustomToolBar* ToolBar, bool Value) {
    if (TCompactWindow* w = CompactWindowOf(ToolBar)) w->FCompactSmallest = Value;
}

int GetCompactWidth(TAdvCustomToolBar* ToolBar) {
    constexpr int kCompactMinWidth = 45;
    if (!ToolBar) return 0;
    if (!dynamic_cast<IAdvToolBarPage*>(ToolBar->GetParent())) return ToolBar->GetWidth();
    TAdvGlowButton* btn = CompactButtonOf(ToolBar);
    if (!btn || ToolBar->GetCompactCaption().empty()) return kCompactMinWidth;
    int w = 0, h = 0;
    btn->GetButtonSize(bsLarge, w, h);
    return std::max(kCompactMinWidth, w);
}

int GetExpandedWidth(TAdvCustomToolBar* ToolBar) {
    TCompactWindow* w = CompactWindowOf(ToolBar);
    if (!w || !w->GetAdvToolBar()) return ToolBar ? ToolBar->GetWidth() : 0;
    if (w->FOldAutoPosition && w->FOldAutoSize && !w->FCompactSmallest) {
        ShrinkToSmallest(w->GetAdvToolBar());
        w->FCompactSmallest = true;
    }
    return w->GetAdvToolBar()->GetWidth();
}

namespace {

// The compact button shows the group's CompactImageIndex: an image list of
// the platform kind draws it itself; any other list's image is drawn once
// into a picture (white as transparent), from DisabledImages when the group
// is disabled and has them.
void GiveCompactImage(TAdvCustomToolBar* ToolBar, TAdvGlowButton* Button) {
    TCustomImageList* list = ToolBar->GetImages();
    const int index = ToolBar->GetCompactImageIndex();
    if (!list || index < 0) return;
    if (dynamic_cast<TImageList*>(list)) {
        Button->GetPicture()->Assign(nullptr);
        Button->SetImages(list);
        Button->SetImageIndex(index);
        return;
    }
    TCustomImageList* source =
        !ToolBar->GetEnabled() && ToolBar->GetDisabledImages() ? ToolBar->GetDisabledImages() : list;
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(list->GetWidth(), list->GetHeight());
    bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
    bmp.GetCanvas()->FillRect(TRect(0, 0, list->GetWidth(), list->GetHeight()));
    source->Draw(bmp.GetCanvas(), 0, 0, index);
    bmp.SetTransparentColor(clWhite);
    TMemoryStream stream;
    bmp.SaveToStream(&stream);
    stream.SetPosition(0);
    Button->GetPicture()->LoadFromStream(&stream);
    Button->SetImageIndex(-1);
}

// Which of the group's controls are visible, in control-list order.
std::vector<bool> ControlVisibility(TAdvCustomToolBar* ToolBar) {
    std::vector<bool> v;
    for (int i = 0; i < ToolBar->GetToolBarControlCount(); ++i) v.push_back(ToolBar->GetToolBarControls(i)->GetVisible());
    return v;
}

void MoveControls(TAdvCustomToolBar* From, TAdvCustomToolBar* To) {
    std::vector<TControl*> controls;
    for (int i = 0; i < From->GetToolBarControlCount(); ++i) controls.push_back(From->GetToolBarControls(i));
    for (TControl* c : controls) {
        int left = c->GetLeft(), top = c->GetTop();
        c->SetParent(To);
        c->SetBounds(left, top, c->GetWidth(), c->GetHeight());
    }
    // Each control joined by its position, and a hidden one (parked below
    // the group at its old Left) behind the neighbour that took its place:
    // when every control arrived, the order they had holds again.
    if (To->GetToolBarControlCount() == static_cast<int>(controls.size())) To->OrderToolBarControls(controls);
}

// The window the folded group drops down from; the group stops laying itself
// out while folded and gets its old settings back on expanding.
TCompactWindow* MakeCompactWindow(TAdvCustomToolBar* ToolBar) {
    auto* w = CreateNew<TCompactWindow>(ToolBar);
    w->FSourceToolBar = ToolBar;
    w->FCompactChanging = true;
    w->FOldAutoPosition = ToolBar->GetAutoPositionControls();
    w->FOldAutoSize = ToolBar->GetAutoSize();
    w->FOldAutoArrangeButtons = ToolBar->GetAutoArrangeButtons();
    ToolBar->SetAutoPositionControls(false);
    ToolBar->SetAutoSize(false);
    ToolBar->SetAutoArrangeButtons(false);
    if (!ToolBar->GetName().empty()) w->SetName(ToolBar->GetName() + L"_CompactWindow");
    // A child of the group, which leaves it out of its controls; its window
    // is a pop-up all the same (CreateParams).
    w->SetParent(ToolBar);
    w->SetBorderIcons(TBorderIcons{});
    w->SetBorderStyle(bsNone);
    w->SetCtl3D(false);
    w->SetFormStyle(fsStayOnTop);
    w->SetVisible(false);
    w->SetBounds(0, 0, 30, 30);
    w->SetAutoScroll(false);
    w->SetBorderWidth(0);
    w->OnCloseQuery = ToolBar->GetOnCompactCloseQuery();
    if (TCustomForm* form = GetParentForm(ToolBar)) w->SetFont(form->GetFont());
    return w;
}

// The toolbar the folded group's controls live on, with the group's events;
// SyncClone gives it the group's look.
TAdvCustomToolBar* MakeSelfClone(TAdvCustomToolBar* ToolBar, TCompactWindow* w) {
    auto* clone = Create<TAdvToolBar>(w);
    if (!ToolBar->GetName().empty()) clone->SetName(ToolBar->GetName() + L"_SelfClone");
    // Made the window's child first: a plain parent ends ParentStyler and
    // drops the styler the clone holds, so SyncClone gives it the group's
    // styler only after this.
    clone->SetParent(w);
    if (ToolBar->OnDblClick) clone->OnDblClick = ToolBar->OnDblClick;
    if (ToolBar->OnKeyPress) clone->OnKeyPress = ToolBar->OnKeyPress;
    if (ToolBar->OnKeyDown) clone->OnKeyDown = ToolBar->OnKeyDown;
    if (ToolBar->OnKeyUp) clone->OnKeyUp = ToolBar->OnKeyUp;
    w->SetAdvToolBar(clone);
    return clone;
}

// The folded group shrinks to one drop-down button that opens the window.
void AddCompactButton(TAdvCustomToolBar* ToolBar, TCompactWindow* w) {
    int width = GetCompactWidth(ToolBar);
    ToolBar->SetBounds(ToolBar->GetLeft(), ToolBar->GetTop(), width, ToolBar->GetHeight());
    auto* btn = Create<TAdvGlowButton>(ToolBar);
    btn->SetFocusType(ftNone);
    btn->SetPicture(ToolBar->GetCompactPicture());
    if (ToolBar->GetCompactPicture()->GetEmpty()) GiveCompactImage(ToolBar, btn);
    btn->SetCaption(ToolBar->GetCompactCaption());
    btn->SetWideCaption(ToolBar->GetWideCompactCaption());
    btn->SetLayout(AdvGlowButton::blGlyphTop);
    btn->SetDropDownButton(true);
    btn->SetDropDownPosition(dpBottom);
    btn->SetDropDownSplit(false);
    btn->SetStyle(bsCheck);
    btn->SetOfficeHint(ToolBar->GetOfficeHint());
    btn->SetShortCutHint(ToolBar->GetCompactShortCutHint());
    btn->SetShortCutHintPos(shpBelowBottomCenter);
    btn->SetShortCutHint(ToolBar->GetCompactShortCutHint());
    auto* handler = new TCompactButtonHandler;
    handler->FToolBar = ToolBar;
    w->FCompactBtn = btn;
    // The handler lives as long as the button: the window frees it.
    btn->OnClick = TNotifyEvent(handler, &TCompactButtonHandler::Click);
    w->FCompactHandler = handler;
    btn->SetParent(ToolBar);
    width = GetCompactWidth(ToolBar);
    btn->SetBounds(0, 0, width, ToolBar->GetHeight());
    // Joining the group gave the button the group's glow look: it takes
    // the compact look, and the pager's tones while these are set.
    ToolBar->UpdateCompactButtonAppearance();
    ToolBar->ApplyColorTones();
    ToolBar->SetBounds(ToolBar->GetLeft(), ToolBar->GetTop(), width, ToolBar->GetHeight());
}

void FoldIntoWindow(TAdvCustomToolBar* ToolBar) {
    TCompactWindow* w = MakeCompactWindow(ToolBar);
    MakeSelfClone(ToolBar, w);
    ToolBar->SyncClone(true);
    AddCompactButton(ToolBar, w);
    w->FCompactChanging = false;
    ToolBar->Invalidate();
}

// The controls go back from the clone and the window and button are freed.
void ExpandFromWindow(TAdvCustomToolBar* ToolBar) {
    TCompactWindow* w = CompactWindowOf(ToolBar);
    if (w->GetVisible()) w->Hide();
    w->FCompactChanging = true;
    TAdvCustomToolBar* clone = w->GetAdvToolBar();
    ToolBar->SetBounds(ToolBar->GetLeft(), ToolBar->GetTop(), GetExpandedWidth(ToolBar), ToolBar->GetHeight());
    if (clone) ToolBar->SetShowCaption(clone->GetShowCaption());
    TAdvGlowButton* btn = w->FCompactBtn;
    w->FCompactBtn = nullptr;
    delete btn;
    if (clone) {
        MoveControls(clone, ToolBar);
        clone->SetToolBarStyler(nullptr);
    }
    bool oldPosition = w->FOldAutoPosition, oldSize = w->FOldAutoSize, oldArrange = w->FOldAutoArrangeButtons;
    // Found no more through the window, the group is expanded from here on.
    w->FSourceToolBar = nullptr;
    delete w;
    ToolBar->SetAutoArrangeButtons(oldArrange);
    ToolBar->SetAutoSize(oldSize);
    ToolBar->SetAutoPositionControls(oldPosition);
    ToolBar->ArrangeControls();
}

}  // namespace

void SwitchCompact(TAdvCustomToolBar* ToolBar, bool Compact) {
    if (!ToolBar || Compact == GetCompact(ToolBar) || ToolBar->GetCompactMode()) return;
    if (!dynamic_cast<IAdvToolBarPage*>(ToolBar->GetParent())) return;
    if (ToolBar->ComponentState().Contains(csLoading)) return;
    if (Compact)
        FoldIntoWindow(ToolBar);
    else
        ExpandFromWindow(ToolBar);
}

void ShowCompactWindow(TAdvCustomToolBar* ToolBar) {
    TCompactWindow* w = CompactWindowOf(ToolBar);
    if (!w) return;
    TAdvCustomToolBar* clone = w->GetAdvToolBar();
    const bool onPage = dynamic_cast<IAdvToolBarPage*>(ToolBar->GetParent()) != nullptr;
    // Folded at its smallest: the clone lays itself out again (as the group
    // did before it folded) and takes its largest form for the drop-down.
    if (w->FCompactSmallest && clone && onPage && w->FOldAutoPosition && w->FOldAutoSize) {
        clone->SetAutoPositionControls(true);
        clone->SetAutoSize(true);
        GrowToLargest(clone);
        w->FCompactSmallest = false;
    }
    // Controls shown or hidden since the clone was laid out leave no gaps.
    if (clone && onPage && w->FOldAutoPosition && ControlVisibility(clone) != w->FCtrlVisList) {
        w->FCtrlVisList = ControlVisibility(clone);
        const bool wasPositioning = clone->GetAutoPositionControls(), wasSizing = clone->GetAutoSize();
        if (w->FOldAutoSize) clone->SetAutoSize(true);
        clone->SetAutoPositionControls(true);
        clone->ArrangeControls(w->FOldAutoSize);
        clone->SetAutoPositionControls(wasPositioning);
        clone->SetAutoSize(wasSizing);
    }
    TPoint p = ToolBar->GetParent()->ClientToScreen(TPoint(ToolBar->GetLeft(), ToolBar->GetTop() + ToolBar->GetHeight() + 1));
    w->SetDropDownButton(w->FCompactBtn);
    // The form's font may have changed since the window was made.
    if (TCustomForm* form = GetParentForm(ToolBar)) w->SetFont(form->GetFont());
    w->SetWindowSize();
    HMONITOR mon = MonitorFromPoint(POINT{p.X, p.Y}, MONITOR_DEFAULTTONEAREST);
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    RECT work{};
    if (mon && GetMonitorInfoW(mon, &mi))
        work = mi.rcWork;
    else
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Pulled back inside the work area only from a point that lies in it.
    if (p.X < work.right && p.X + w->GetWidth() > work.right) p.X = work.right - w->GetWidth();
    const int width = w->GetWidth(), height = w->GetHeight();
    w->SetBounds(p.X, p.Y, width, height);
    // The floating ribbon the group sits on must not hide as the window
    // takes the activation from it.
    auto* page = dynamic_cast<IAdvToolBarPage*>(ToolBar->GetParent());
    const bool floating = page && page->PageInFloatingRibbon();
    const bool oldHide = floating ? page->PageSetFloatingHideOnDeActivate(false) : false;
    // It appears as a single pixel and only then takes its size: nothing of
    // the unshaped window shows where it was last.
    w->SetBounds(p.X, p.Y, 1, 1);
    w->Show();
    w->SetBounds(p.X, p.Y, 1, 1);
    w->SetBounds(p.X, p.Y, width, height);
    if (floating) page->PageSetFloatingHideOnDeActivate(oldHide);
    w->UpdateRegion();
}

void TAdvCustomToolBar::SyncClone(bool MoveControls) {
    TCompactWindow* w = CompactWindowOf(this);
    TAdvCustomToolBar* clone = w ? w->GetAdvToolBar() : nullptr;
    if (!clone) return;
    clone->SetToolBarStyler(FToolBarStyler);
    if (!FToolBarStyler && FCurrentToolBarStyler) clone->SetToolBarStyler(FCurrentToolBarStyler);
    // Cleared, not switched off: switching them off lays the clone out.
    clone->FAutoPositionControls = false;
    clone->FAutoSize = false;
    clone->SetAutoArrangeButtons(false);
    clone->SetCaption(FCaption);
    clone->SetCaptionHeight(FCaptionHeight);
    clone->SetCaptionPosition(FCaptionPosition);
    clone->SetCaptionAlignment(FCaptionAlignment);
    clone->SetShowRightHandle(FShowRightHandle);
    clone->SetShowOptionIndicator(FShowOptionIndicator);
    // The clone answers for the group's menu (its menu buttons, which move
    // over, act and draw as a menu bar's there); the buttons the menu makes
    // on the clone go again, or the group would come back with two sets.
    // Before the images: the menu gives the clone its image list.
    if (clone->FMenu != FMenu) {
        clone->SetMenu(FMenu);
        clone->FreeMenuButtons();
    }
    clone->SetImages(FImages);
    clone->SetDisabledImages(FDisabledImages);
    clone->SetEnabled(GetEnabled());
    clone->SetAllowFloating(FAllowFloating);
    clone->SetAutoOptionMenu(FAutoOptionMenu);
    clone->SetCaptionFont(FCaptionFont);
    clone->SetShowClose(FShowClose);
    clone->SetShowHint(GetShowHint());
    clone->GetFont()->Assign(GetFont());
    // The option indicator shows what the group showed: the pager's
    // pictures when the group took those, else its own.
    IAdvToolBarPage* page = GetOwningPage();
    const bool pagerPictures = FParentOptionPicture && page && page->PageOptionPicture(false);
    clone->SetOptionPicture(pagerPictures ? page->PageOptionPicture(false) : FIOptionPicture);
    clone->SetOptionDisabledPicture(pagerPictures && page->PageOptionPicture(true) ? page->PageOptionPicture(true)
                                                                                  : FIOptionDisabledPicture);
    clone->SetParentOptionPicture(false);
    clone->OnOptionClick = OnOptionClick;
    if (!MoveControls) return;
    clone->SetBounds(0, 0, GetWidth(), GetHeight());
    clone->SetShowCaption(FShowCaption);
    SetShowCaption(false);
    ::MoveControls(this, clone);
    w->FCtrlVisList = ControlVisibility(clone);
    w->SetWindowSize();
}

void TAdvCustomToolBar::UpdateControlsVisibility() {
    TCompactWindow* w = CompactWindowOf(this);
    auto* page = dynamic_cast<IAdvToolBarPage*>(FParent);
    TAdvCustomToolBar* clone = w ? w->GetAdvToolBar() : nullptr;
    if (!clone || !page || FInternalControlPositioning) return;
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning)) return;
    if (!w->FOldAutoPosition || !w->FOldAutoSize || w->FCompactChanging || !w->FCompactSmallest) return;
    // The clone lays itself out (and sizes itself) from here on, so that the
    // expanded width the page asks for counts only the visible controls.
    clone->BuildSequenceList(clone->FSeqControlList, true);
    clone->SetAutoPositionControls(w->FOldAutoPosition);
    clone->SetAutoSize(w->FOldAutoSize);
    clone->ArrangeControls();
    FParent->Perform(WM_SIZE, 0, 0);
}

void HideCompactWindow(TAdvCustomToolBar* ToolBar) {
    TCompactWindow* w = CompactWindowOf(ToolBar);
    if (w && w->GetVisible()) w->Hide();
}

// ===========================================================================
// The compact button's look

void TAdvCustomToolBar::ToneCompactButton() {
    TAdvGlowButton* button = CompactButtonOf(this);
    IAdvToolBarPage* page = GetOwningPage();
    TGlowButtonAppearance* tones = page ? page->PageTonesGlowButtonAppearance() : nullptr;
    if (!button || !tones) return;
    TGlowButtonAppearance* a = button->GetAppearance();
    a->SetColor(tones->GetColor());
    for (auto setter : {&TGlowButtonAppearance::SetColorTo, &TGlowButtonAppearance::SetColorMirror,
                        &TGlowButtonAppearance::SetColorMirrorTo, &TGlowButtonAppearance::SetColorCheckedTo,
                        &TGlowButtonAppearance::SetColorMirrorChecked, &TGlowButtonAppearance::SetColorMirrorCheckedTo})
        (a->*setter)(clNone);
    button->SetBounds(button->GetLeft(), button->GetTop(), button->GetWidth(), GetHeight());
}

void TAdvCustomToolBar::UpdateCompactButtonAppearance() {
    if (TAdvGlowButton* button = CompactButtonOf(this); button && FCurrentToolBarStyler)
        button->SetAppearance(FCurrentToolBarStyler->GetCompactGlowButtonAppearance());
}

// ===========================================================================
// Hooks of the glow buttons of a ribbon group

namespace {

constexpr int kRowTolerance = 4;

bool NearRow(int Top, int Row) { return Row != -100 && std::abs(Top - Row) <= kRowTolerance; }

}  // namespace

void TAdvCustomToolBar::UpdateButtonRows() {
    // Rows place key tips, which only a ribbon shows: a page of a pager or
    // of its floating ribbon.
    auto* page = dynamic_cast<IAdvToolBarPage*>(FParent);
    if (!page || !page->PageHostedByPager()) return;
    for (int32_t& row : FButtonRows) row = -100;
    for (int i = 0; i < FATBControls->Count(); ++i) {
        TControl* c = GetToolBarControls(i);
        if (!c->GetVisible() || c->GetTop() < 0) continue;
        int top = c->GetTop();
        if (FButtonRows[0] == -100) {
            FButtonRows[0] = top;
        } else if (NearRow(top, FButtonRows[0])) {
            continue;
        } else if (FButtonRows[1] == -100) {
            FButtonRows[1] = top;
        } else if (NearRow(top, FButtonRows[1])) {
            continue;
        } else if (FButtonRows[2] == -100) {
            FButtonRows[2] = top;
        }
    }
    if (FButtonRows[1] > 0 && FButtonRows[1] < FButtonRows[0]) std::swap(FButtonRows[0], FButtonRows[1]);
    if (FButtonRows[2] > 0 && FButtonRows[2] < FButtonRows[1]) std::swap(FButtonRows[1], FButtonRows[2]);
}

void TAdvCustomToolBar::GlowButtonSetSize(TObject* Sender, int& W, int& H) {
    (void)W;
    auto* glow = dynamic_cast<TAdvCustomGlowButton*>(Sender);
    if (!glow || glow->GetButtonSizeState() != bsLarge) return;
    TCompactWindow* w = CompactWindowOf(this);
    if (FAutoPositionControls || (w && w->FOldAutoPosition)) H = GetHeight() - FCaptionHeight - 5;
}

void TAdvCustomToolBar::FitLargeButtonsToRow() {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning)) return;
    // Only the row rule of the size hook changes with the group's height: the
    // measured part of each button's size stays as it is.
    TFreeGuard guard(this);  // a button's resize handler may free the group
    for (int i = 0; i < FATBControls->Count(); ++i) {
        auto* glow = dynamic_cast<TAdvCustomGlowButton*>(GetToolBarControls(i));
        if (!glow || !glow->GetAutoSize() || glow->GetButtonSizeState() != bsLarge || !glow->FOnSetButtonSize) continue;
        int w = glow->GetWidth(), h = glow->GetHeight();
        glow->FOnSetButtonSize(glow, w, h);
        if (w == glow->GetWidth() && h == glow->GetHeight()) continue;
        glow->SetBounds(glow->GetLeft(), glow->GetTop(), w, h);
        if (guard.Freed()) return;
    }
}

void TAdvCustomToolBar::GlowButtonGetShortCutHintPos(TObject* Sender, TButtonSizeState, TShortCutHintPos& Pos) {
    auto* c = dynamic_cast<TControl*>(Sender);
    if (!c || Pos != shpAuto) return;
    if (c->GetHeight() >= GetHeight() - FCaptionHeight - 15) {
        Pos = shpBottom;
        return;
    }
    int rows = 0;
    while (rows < 3 && FButtonRows[rows] != -100) ++rows;
    int row = -1;
    for (int i = 0; i < rows && row < 0; ++i)
        if (NearRow(c->GetTop(), FButtonRows[i])) row = i;
    if (rows == 3 && row >= 0)
        Pos = row == 0 ? shpTopLeft : row == 1 ? shpLeft : shpBottomLeft;
    else if (rows == 2 && row >= 0)
        Pos = row == 0 ? shpAboveTopLeft : shpBelowBottomLeft;
    else
        Pos = shpBottomLeft;
}

void TAdvCustomToolBar::GlowButtonInternalClick(TObject*) { HideOptionWindow(); }

// ===========================================================================
// Compact properties

bool TAdvCustomToolBar::IsCompact() const { return GetCompact(const_cast<TAdvCustomToolBar*>(this)); }

void TAdvCustomToolBar::SetCompact(bool Value) {
    auto* page = dynamic_cast<IAdvToolBarPage*>(FParent);
    if (!page || Value == IsCompact()) return;
    if (Value) {
        SwitchCompact(this, true);
        FCompactMode = IsCompact();
    } else {
        FCompactMode = false;
        SwitchCompact(this, false);
    }
    page->PageUpdateAllToolBars();
}

void TAdvCustomToolBar::SetOnCompactCloseQuery(TCloseQueryEvent Value) {
    FOnCompactCloseQuery = Value;
    if (TCompactWindow* w = CompactWindowOf(this)) w->OnCloseQuery = Value;
}

void TAdvCustomToolBar::SetCompactCaption(const String& Value) {
    if (Value == FCompactCaption) return;
    FCompactCaption = Value;
    if (TAdvGlowButton* button = CompactButtonOf(this); button && button->GetCaption() != Value) button->SetCaption(Value);
}

void TAdvCustomToolBar::CompactPictureChanged(TObject*) {
    if (TAdvGlowButton* button = CompactButtonOf(this)) button->SetPicture(FICompactPicture);
    Invalidate();
}

void TAdvCustomToolBar::SetCompactImageIndex(int32_t Value) {
    if (Value == FCompactImageIndex) return;
    FCompactImageIndex = Value;
    TAdvGlowButton* button = CompactButtonOf(this);
    if (button && dynamic_cast<IAdvToolBarPage*>(FParent) && !ComponentState().Contains(csLoading) &&
        !ComponentState().Contains(csDesigning)) {
        if (!FICompactPicture->GetEmpty() || !FImages || Value < 0) {
            if (Value < 0) button->SetImageIndex(Value);
        } else {
            GiveCompactImage(this, button);
        }
    }
    Invalidate();
}

T_PUBLISHED(TCompactWindow) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"AdvToolBar", &C::GetAdvToolBar, &C::SetAdvToolBar);
    P.Prop(L"DropDownButton", &C::GetDropDownButton, &C::SetDropDownButton);
}
