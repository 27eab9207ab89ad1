// TControl: bounds, alignment requests, visibility, text, fonts and colours, hints, actions, mouse
// input and dragging of every control.
#include "ControlsInternal.h"

using namespace controlsinternal;

// ---------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
    WindowProc = TWndMethod(this, &TControl::WndProc);
    ControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FFont = new TFont();
    FFont->OnChange = TNotifyEvent(this, &TControl::FontChanged);
    FConstraints = new TSizeConstraints(this);
    FMargins = new TMargins(this);
    FMargins->OnChange = TNotifyEvent(this, &TControl::MarginsChanged);
    static uint64_t creations = 0;
    FCreationOrder = ++creations;
}

TControl::~TControl() {
    if (IHintHost* host = HintHost()) host->ControlDestroyed(this);
    if (Shared().FMouseControl == this) Shared().FMouseControl = nullptr;
    if (Shared().FCaptureControl == this) {
        Shared().FCaptureControl = nullptr;
        if (FParent && FParent->HandleAllocated() && GetCapture() == FParent->FHandle) ReleaseCapture();
    }
    DragManager::ControlDestroyed(this);
    if (FHostDockSite) EraseValue(FHostDockSite->FDockClients, this);
    FHostDockSite = nullptr;
    if (FParent) SetParent(nullptr);
    delete FActionLink;
    FActionLink = nullptr;
    delete FConstraints;
    delete FMargins;
    delete FFont;
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage m{Msg, WParam, LParam, 0};
    if (WindowProc)
        WindowProc(m);
    else
        WndProc(m);
    return m.Result;
}

// What every mouse message does before its handler: a double click the
// control does not take becomes a press, the hint follows the pointer, the
// left button's state is kept, and an automatic drag starts (false: the
// press went to the drag).
bool TControl::BeforeMouseMessage(TMessage& Message) {
    UINT msg = Message.Msg;
    if (!ControlStyle.Contains(csDoubleClicks) &&
        (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK)) {
        msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        Message.Msg = msg;
    }
    switch (msg) {
    case WM_MOUSEMOVE:
        if (IHintHost* host = HintHost()) host->HintMouseMessage(this, Message);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (FDragMode == dmAutomatic && !DragManager::Object) {
            BeginAutoDrag();
            return false;
        }
        ControlState.Include(csLButtonDown);
        break;
    case WM_LBUTTONUP: ControlState.Exclude(csLButtonDown); break;
    }
    return true;
}

void TControl::WndProc(TMessage& Message) {
    if (Message.Msg >= WM_MOUSEMOVE && Message.Msg <= WM_MBUTTONDBLCLK && !BeforeMouseMessage(Message)) return;
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMMouseButtonDown(Message, mbLeft, false); break;
    case WM_LBUTTONDBLCLK: WMMouseButtonDown(Message, mbLeft, true); break;
    case WM_RBUTTONDOWN: WMMouseButtonDown(Message, mbRight, false); break;
    case WM_RBUTTONDBLCLK: WMMouseButtonDown(Message, mbRight, true); break;
    case WM_MBUTTONDOWN: WMMouseButtonDown(Message, mbMiddle, false); break;
    case WM_MBUTTONDBLCLK: WMMouseButtonDown(Message, mbMiddle, true); break;
    case WM_LBUTTONUP: WMMouseButtonUp(Message, mbLeft); break;
    case WM_RBUTTONUP: WMMouseButtonUp(Message, mbRight); break;
    case WM_MBUTTONUP: WMMouseButtonUp(Message, mbMiddle); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_CONTEXTMENU: WMContextMenu(Message); break;
    case WM_CANCELMODE: WMCancelMode(Message); break;
    case WM_WINDOWPOSCHANGED: break;  // graphic controls: sent by SetBounds
    case WM_SETTEXT:
        DefaultHandler(Message);
        SendDockNotification(WM_SETTEXT, Message.WParam, Message.LParam);
        break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_PARENTSHOWHINTCHANGED: CMParentShowHintChanged(Message); break;
    case CM_PARENTBIDIMODECHANGED: CMParentBiDiModeChanged(Message); break;
    case CM_HITTEST: CMHitTest(Message); break;
    case CM_DRAG: CMDrag(Message); break;
    case CM_MOUSEWHEEL: CMMouseWheel(Message); break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
    case CM_HINTSHOW:
    case CM_TEXTCHANGED:
    case CM_SHOWHINTCHANGED:
    case CM_BIDIMODECHANGED:
    case CM_SYSCOLORCHANGE:
    case CM_CANCELMODE:
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED:
    case CM_CONTROLCHANGE:
    case CM_CONTROLLISTCHANGE:
        break;
    default: DefaultHandler(Message);
    }
}

void TControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<wchar_t*>(Message.LParam);
        size_t cap = static_cast<size_t>(Message.WParam);
        if (!buf || cap == 0) {
            Message.Result = 0;
            break;
        }
        size_t n = std::min(cap - 1, FText.size());
        std::copy_n(FText.data(), n, buf);
        buf[n] = 0;
        Message.Result = static_cast<LRESULT>(n);
        break;
    }
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(FText.size()); break;
    case WM_SETTEXT:
        FText = Message.LParam ? reinterpret_cast<const wchar_t*>(Message.LParam) : L"";
        Message.Result = TRUE;
        break;
    }
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    ClearWatched(FPopupMenu, AComponent);
    if (FActionLink && static_cast<TComponent*>(FActionLink->GetAction()) == AComponent) SetAction(nullptr);
    ClearWatched(FCustomHint, AComponent);
}

// Custom hints ------------------------------------------------------------------

TCustomHint* TControl::GetCustomHint() const {
    if (FCustomHint) return FCustomHint;
    if (FParentCustomHint && FParent) return FParent->GetCustomHint();
    return nullptr;
}

void TControl::SetCustomHint(TCustomHint* Value) { SetWatched(this, FCustomHint, Value); }

// Action targets ------------------------------------------------------------------

bool TControl::ExecuteAction(TBasicAction* Action) {
    if (!Action || !Action->HandlesTarget(this)) return false;
    Action->ExecuteTarget(this);
    return true;
}

bool TControl::UpdateAction(TBasicAction* Action) {
    if (!Action || !Action->HandlesTarget(this)) return false;
    Action->UpdateTarget(this);
    return true;
}

// A site hears of its clients' captions and visibility only while they are
// docked, not while one is dragged, read or destroyed.
void TControl::SendDockNotification(UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (!FHostDockSite || GetDragObject()) return;
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
    TDockNotifyRec rec{Msg, WParam, LParam};
    FHostDockSite->Perform(CM_DOCKNOTIFICATION, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&rec));
}

// Actions --------------------------------------------------------------------------

TBasicAction* TControl::GetAction() const { return FActionLink ? FActionLink->GetAction() : nullptr; }

bool TControl::StillRefersTo(const TComponent* AComponent) const {
    return (AComponent && AComponent == GetAction()) || TComponent::StillRefersTo(AComponent);
}

// The action is held by the link; the control watches it all the same.
void TControl::SetAction(TBasicAction* Value) {
    TBasicAction* old = GetAction();
    if (!Value) {
        delete FActionLink;
        FActionLink = nullptr;
        ControlStyle.Exclude(csActionClient);
        RelinkWatched(this, old, nullptr);
        return;
    }
    ControlStyle.Include(csActionClient);
    if (!FActionLink) FActionLink = GetActionLinkClass()->Make(this);
    FActionLink->SetAction(Value);
    RelinkWatched(this, old, Value);
    FActionLink->OnChange = TNotifyEvent(this, &TControl::DoActionChange);
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
}

const TActionLinkClassInfo* TControl::GetActionLinkClass() { return ActionLinkClassOf<TControlActionLink>(); }

void TControl::DoActionChange(TObject* Sender) {
    if (Sender == GetAction()) ActionChange(Sender, false);
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* a = dynamic_cast<TCustomAction*>(Sender);
    if (!a) return;
    if (!CheckDefaults || GetCaption().empty() || GetCaption() == GetName()) SetCaption(a->GetCaption());
    if (!CheckDefaults || FEnabled) SetEnabled(a->GetEnabled());
    if (!CheckDefaults || FHint.empty()) SetHint(a->GetHint());
    if (!CheckDefaults || FVisible) SetVisible(a->GetVisible());
    if (!CheckDefaults || !OnClick) OnClick = a->GetOnExecute();
    if (!CheckDefaults || FHelpContext == 0) SetHelpContext(a->GetHelpContext());
    if (!CheckDefaults || FHelpKeyword.empty()) SetHelpKeyword(a->GetHelpKeyword());
    if (!CheckDefaults || FHelpType == htContext) SetHelpType(a->GetHelpType());
}

// Parent ---------------------------------------------------------------------

void TControl::SetParent(TWinControl* AParent) {
    if (FParent == AParent) return;
    if (AParent == this) throw EInvalidOperation(L"A control cannot have itself as its parent");
    bool moving = FParent && AParent;
    FReparenting = moving;
    {
        // Joining the new parent shows and aligns this control there, and
        // resize handlers may free it. Leaving the old one realigns that,
        // whose children's handlers may free the new parent: the control
        // is left without one then.
        TFreeGuard guard(this), parentAlive(AParent);
        TScopeExit cleanup([&] {
            if (!guard.Freed()) FReparenting = false;
        });
        // A stop with this control living means the old parent went once
        // this one was out of it: the move goes on.
        if (FParent && !FParent->RemoveControl(this) && guard.Freed()) return;
        if (AParent && parentAlive.Freed()) {
            // Moved without a stop, its window is still the old parent's.
            if (auto* w = dynamic_cast<TWinControl*>(this)) w->ParkWindow();
            return;
        }
        if (AParent) {
            AParent->InsertControl(this);
            if (guard.Freed()) return;
            UpdateAnchorRules();
        }
    }
}

TComponent* TControl::GetParentComponent() const { return FParent; }

void TControl::SetParentComponent(TComponent* Value) {
    if (auto* w = dynamic_cast<TWinControl*>(Value)) SetParent(w);
}

void TControl::ReadState(TReader* Reader) {
    ControlState.Include(csReadingState);
    {
        TScopeExit cleanup([&] { ControlState.Exclude(csReadingState); });
        if (auto* w = dynamic_cast<TWinControl*>(Reader->Parent())) SetParent(w);
        Reader->ReadData(this);
    }
    if (FParent) {
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
        Perform(CM_PARENTFONTCHANGED, 0, 0);
        Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    }
}

void TControl::Loaded() {
    TComponent::Loaded();
    // The action's handlers, and everything Loaded runs after this, may
    // free the control.
    TFreeGuard guard(this);
    if (TBasicAction* a = GetAction()) ActionChange(a, true);
    if (guard.Freed()) return;
    UpdateAnchorRules();
}

// Bounds -----------------------------------------------------------------------

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    bool result = true;
    if (OnCanResize) OnCanResize(this, NewWidth, NewHeight, result);
    return result;
}

bool TControl::CanAutoSize(int&, int&) { return true; }

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

// The size a control takes: what OnCanResize allows, the automatic size
// when AutoSize, and the constraints last. False leaves the size as it is.
bool TControl::CheckNewSize(int& NewWidth, int& NewHeight) {
    int w = NewWidth, h = NewHeight;
    // A control its handlers free takes no size.
    TFreeGuard guard(this);
    if (!CanResize(w, h) || guard.Freed()) return false;
    if (FAutoSize && FAlign != alClient) {
        int aw = w, ah = h;
        if (CanAutoSize(aw, ah)) {
            if (FAlign == alNone || FAlign == alLeft || FAlign == alRight) w = aw;
            if (FAlign == alNone || FAlign == alTop || FAlign == alBottom) h = ah;
        }
    }
    int minW = FConstraints->GetMinWidth(), minH = FConstraints->GetMinHeight();
    int maxW = FConstraints->GetMaxWidth(), maxH = FConstraints->GetMaxHeight();
    ConstrainedResize(minW, minH, maxW, maxH);
    if (guard.Freed()) return false;
    if (maxW > 0 && w > maxW) w = maxW;
    if (minW > 0 && w < minW) w = minW;
    if (maxH > 0 && h > maxH) h = maxH;
    if (minH > 0 && h < minH) h = minH;
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    NewWidth = w;
    NewHeight = h;
    return true;
}

void TControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    if (!CheckNewSize(AWidth, AHeight)) return;
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    InvalidateControl(FVisible, false);
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    UpdateAnchorRules();
    Invalidate();
    TFreeGuard guard(this);
    Perform(WM_WINDOWPOSCHANGED, 0, 0);
    if (guard.Freed()) return;
    RequestAlign();
    if (guard.Freed()) return;
    if (!ComponentState().Contains(csLoading)) Resize();
}

void TControl::UpdateBoundsRect(const TRect& R) {
    FLeft = R.Left;
    FTop = R.Top;
    FWidth = R.Width();
    FHeight = R.Height();
    UpdateAnchorRules();
}

TRect TControl::GetClientRect() { return TRect(0, 0, FWidth, FHeight); }

void TControl::SetClientWidth(int32_t Value) {
    TRect c = GetClientRect();
    SetBounds(FLeft, FTop, FWidth - c.Right + Value, FHeight);
}

void TControl::SetClientHeight(int32_t Value) {
    TRect c = GetClientRect();
    SetBounds(FLeft, FTop, FWidth, FHeight - c.Bottom + Value);
}

TPoint TControl::GetClientOrigin() {
    if (!FParent) ParentRequired(this);
    TPoint p = FParent->GetClientOrigin();
    return TPoint(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& P) {
    TPoint o = GetClientOrigin();
    return TPoint(P.X + o.X, P.Y + o.Y);
}

TPoint TControl::ScreenToClient(const TPoint& P) {
    TPoint o = GetClientOrigin();
    return TPoint(P.X - o.X, P.Y - o.Y);
}

TPoint TControl::ClientToParent(const TPoint& P, TWinControl* AParent) {
    if (!AParent) AParent = FParent;
    if (!AParent) ParentRequired(this);
    TPoint r = P;
    for (TControl* c = this; c != AParent; c = c->FParent) {
        if (!c->FParent) throw EInvalidOperation(L"'" + AParent->GetName() + L"' is not a parent of '" + GetName() + L"'");
        r.X += c->FLeft;
        r.Y += c->FTop;
    }
    return r;
}

TPoint TControl::ParentToClient(const TPoint& P, TWinControl* AParent) {
    TPoint o = ClientToParent(TPoint(0, 0), AParent);
    return TPoint(P.X - o.X, P.Y - o.Y);
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    TAlign old = FAlign;
    FAlign = Value;
    FAnchors = [Value]() -> TAnchors {
        switch (Value) {
        case alTop: return {akLeft, akTop, akRight};
        case alBottom: return {akLeft, akRight, akBottom};
        case alLeft: return {akLeft, akTop, akBottom};
        case alRight: return {akRight, akTop, akBottom};
        case alClient: return {akLeft, akTop, akRight, akBottom};
        default: return {akLeft, akTop};
        }
    }();
    if (!ComponentState().Contains(csLoading) && old != alNone && Value == alNone) UpdateAnchorRules();
    if (FParent && !ComponentState().Contains(csLoading) && !ControlState.Contains(csReadingState))
        FParent->PlaceAfterAligned(this);
    RequestAlign();
}

void TControl::SetAlignWithMargins(bool Value) {
    if (FAlignWithMargins == Value) return;
    FAlignWithMargins = Value;
    if (Value)
        ControlStyle.Include(csAlignWithMargins);
    else
        ControlStyle.Exclude(csAlignWithMargins);
    RequestAlign();
}

void TControl::MarginsChanged(TObject*) {
    if (FAlignWithMargins) RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
    if (FAnchors == Value) return;
    FAnchors = Value;
    if (!ComponentState().Contains(csLoading)) UpdateAnchorRules();
}

// Anchor rules: for a right (bottom) anchor the distance to the parent's
// right (bottom) edge is kept, with both left and right the width follows
// the parent, with neither the centre keeps its relative place.
void TControl::UpdateAnchorRules() {
    if (FAnchorMove || ComponentState().Contains(csLoading)) return;
    if (FAnchors == TAnchors{akLeft, akTop}) {
        FOriginalParentSize = TPoint(0, 0);
        return;
    }
    if (FAnchors.Contains(akRight))
        FAnchorRules.X = FAnchors.Contains(akLeft) ? FWidth : FLeft;
    else
        FAnchorRules.X = FLeft + FWidth / 2;
    if (FAnchors.Contains(akBottom))
        FAnchorRules.Y = FAnchors.Contains(akTop) ? FHeight : FTop;
    else
        FAnchorRules.Y = FTop + FHeight / 2;
    if (FParent) {
        if (FParent->HandleAllocated()) {
            TRect r = FParent->GetClientRect();
            FOriginalParentSize = TPoint(r.Right, r.Bottom);
        } else {
            FOriginalParentSize = TPoint(FParent->FWidth, FParent->FHeight);
        }
    }
}

void TControl::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    if (Value) AdjustSize();
}

void TControl::AdjustSize() {
    if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::ConstraintsChanged(TObject*) { AdjustSize(); }

void TControl::RequestAlign() {
    if (FParent) FParent->AlignControl(this);
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

void TControl::Changed() { Perform(CM_CHANGED, 0, reinterpret_cast<LPARAM>(this)); }

void TControl::ChangeScale(int M, int D) {
    if (M == D) return;
    SetBounds(MulDiv(FLeft, M, D), MulDiv(FTop, M, D), MulDiv(FWidth, M, D), MulDiv(FHeight, M, D));
    if (!FParentFont) FFont->SetSize(MulDiv(FFont->GetSize(), M, D));
}

void TControl::SetZOrder(bool TopMost) {
    if (!FParent) return;
    SetZOrderPosition(TopMost ? static_cast<int>(FParent->FControls.size()) - 1 : 0);
}

void TControl::SetZOrderPosition(int Position) {
    if (!FParent) return;
    auto& list = FParent->FControls;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    int count = static_cast<int>(list.size());
    Position = std::clamp(Position, 0, count - 1);
    list.erase(it);
    list.insert(list.begin() + Position, this);
    InvalidateControl(FVisible, true);
}

// Visibility and state -------------------------------------------------------

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    VisibleChanging();
    FVisible = Value;
    // Hiding moves the focus off the control: an OnExit may free it.
    TFreeGuard guard(this);
    Perform(CM_VISIBLECHANGED, Value, 0);
    if (guard.Freed()) return;
    SendDockNotification(CM_VISIBLECHANGED, Value, 0);
    if (guard.Freed()) return;
    RequestAlign();
}

void TControl::Show() {
    if (FParent) FParent->ShowControl(this);
    SetVisible(true);
}

bool TControl::EffectivelyEnabled() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->GetEnabled()) return false;
    return true;
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

bool TControl::IsVisibleOnScreen() const {
    const TControl* c = this;
    for (; c; c = c->FParent) {
        if (!c->FVisible) return false;
        if (auto* w = dynamic_cast<const TWinControl*>(c)) return w->FShowing;
    }
    return false;
}

// Text ------------------------------------------------------------------------

int TControl::GetTextLen() { return static_cast<int>(Perform(WM_GETTEXTLENGTH, 0, 0)); }

String TControl::GetText() {
    int len = GetTextLen();
    if (len <= 0) return String();
    String s(static_cast<size_t>(len) + 1, L'\0');
    LRESULT n = Perform(WM_GETTEXT, static_cast<WPARAM>(len + 1), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(std::max<LRESULT>(0, std::min<LRESULT>(n, len))));
    return s;
}

void TControl::SetText(const String& Value) {
    if (GetText() == Value) return;
    Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
    Perform(CM_TEXTCHANGED, 0, 0);
}

// Appearance --------------------------------------------------------------------

void TControl::FontChanged(TObject*) {
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value) return;
    FParentFont = Value;
    if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
    if (FParentColor == Value) return;
    FParentColor = Value;
    if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
    if (FCursor == Value) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
    if (FBiDiMode == Value) return;
    FBiDiMode = Value;
    FParentBiDiMode = false;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
    if (FParentBiDiMode == Value) return;
    FParentBiDiMode = Value;
    if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

bool TControl::IsRightToLeft() const { return MiddleEast() && FBiDiMode != bdLeftToRight; }

bool TControl::UseRightToLeftAlignment() const { return MiddleEast() && FBiDiMode == bdRightToLeft; }

bool TControl::UseRightToLeftReading() const { return MiddleEast() && FBiDiMode != bdLeftToRight; }

bool TControl::UseRightToLeftScrollBar() const {
    return MiddleEast() && (FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign);
}

void TControl::SetShowHint(bool Value) {
    if (FShowHint == Value) return;
    FShowHint = Value;
    FParentShowHint = false;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
    if (FParentShowHint == Value) return;
    FParentShowHint = Value;
    if (FParent && !ComponentState().Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* Value) { SetWatched(this, FPopupMenu, Value); }

// Painting -----------------------------------------------------------------------

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
    // A parent that is not showing paints itself whole when it shows.
    if (!IsVisible || !FParent || !FParent->HandleAllocated() || !IsWindowVisible(FParent->FHandle)) return;
    RECT r = GetBoundsRect();
    InvalidateRect(FParent->FHandle, &r,
                   !(IsOpaque || ControlStyle.Contains(csOpaque) || FParent->ControlStyle.Contains(csOpaque)));
}

void TControl::Invalidate() { InvalidateControl(FVisible, ControlStyle.Contains(csOpaque)); }

void TControl::Repaint() {
    if (!FVisible || !FParent || !FParent->HandleAllocated()) return;
    if (ControlStyle.Contains(csOpaque)) {
        HDC dc = GetDC(FParent->FHandle);
        IntersectClipRect(dc, FLeft, FTop, FLeft + FWidth, FTop + FHeight);
        FParent->PaintControls(dc, this);
        ReleaseDC(FParent->FHandle, dc);
    } else {
        Invalidate();
        Update();
    }
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::PaintTo(HDC DC, int X, int Y) {
    int save = SaveDC(DC);
    MoveWindowOrg(DC, X, Y);
    IntersectClipRect(DC, 0, 0, FWidth, FHeight);
    ControlState.Include(csPaintCopy);
    {
        TScopeExit cleanup([&] {
            ControlState.Exclude(csPaintCopy);
            RestoreDC(DC, save);
        });
        Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    }
}

HDC TControl::GetDeviceContext(HWND& WindowHandle) {
    if (!FParent) ParentRequired(this);
    HDC dc = FParent->GetDeviceContext(WindowHandle);
    SetViewportOrgEx(dc, FLeft, FTop, nullptr);
    IntersectClipRect(dc, 0, 0, FWidth, FHeight);
    return dc;
}

// Mouse -----------------------------------------------------------------------------

bool TControl::GetMouseCapture() { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
    if (GetMouseCapture() == Value) return;
    SetCaptureControl(Value ? this : nullptr);
}

// The controls told may free this control, or a form on the way up: the
// walk stops at a form that went, and the caller checks for itself.
void TControl::SendCancelMode(TControl* Sender) {
    for (TControl* c = this; c; c = c->FParent)
        if (auto* f = dynamic_cast<IParentForm*>(c)) {
            TFreeGuard form(c);
            f->SendCancelMode(Sender);
            if (form.Freed()) return;
        }
}

// The mouse handlers run events that may free this control (see
// TFreeGuard): after each, nothing of the control is touched once it is gone.
void TControl::WMMouseButtonDown(TMessage& Message, TMouseButton Button, bool Double) {
    TFreeGuard guard(this);
    if (Button == mbLeft) SendCancelMode(this);
    if (guard.Freed()) return;
    DefaultHandler(Message);
    if (guard.Freed()) return;
    if (Button == mbLeft) {
        if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
        if (ControlStyle.Contains(csClickEvents)) {
            if (Double)
                DblClick();
            else
                ControlState.Include(csClicked);
            if (guard.Freed()) return;
        }
    }
    if (!ControlStyle.Contains(csNoStdEvents)) {
        TWMMouse m(Message);
        TShiftState shift = KeysToShiftState(m.Keys());
        if (Double) shift.Include(ssDouble);
        MouseDown(Button, shift, m.XPos(), m.YPos());
    }
}

void TControl::WMMouseButtonUp(TMessage& Message, TMouseButton Button) {
    TFreeGuard guard(this);
    // A system button notifies its parent of the click from in here.
    DefaultHandler(Message);
    if (guard.Freed()) return;
    TWMMouse m(Message);
    if (Button == mbLeft) {
        if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
        if (ControlState.Contains(csClicked)) {
            ControlState.Exclude(csClicked);
            TRect r = GetClientRect();
            if (m.XPos() >= r.Left && m.XPos() < r.Right && m.YPos() >= r.Top && m.YPos() < r.Bottom) Click();
            if (guard.Freed()) return;
        }
    }
    if (!ControlStyle.Contains(csNoStdEvents)) MouseUp(Button, KeysToShiftState(m.Keys()), m.XPos(), m.YPos());
}

void TControl::WMMouseMove(TMessage& Message) {
    TFreeGuard guard(this);
    DefaultHandler(Message);
    if (guard.Freed()) return;
    if (!ControlStyle.Contains(csNoStdEvents)) {
        TWMMouse m(Message);
        MouseMove(KeysToShiftState(m.Keys()), m.XPos(), m.YPos());
    }
}

void TControl::WMContextMenu(TMessage& Message) {
    if (Message.Result != 0) return;
    TPoint pos = LParamToPoint(Message.LParam);
    TPoint client = pos;
    if (pos.X == -1 && pos.Y == -1)
        client = TPoint(-1, -1);
    else if (FParent || dynamic_cast<TWinControl*>(this))
        client = ScreenToClient(pos);
    bool handled = false;
    TFreeGuard guard(this);
    DoContextPopup(client, handled);
    // A control its handler freed is done with the menu.
    if (handled || guard.Freed()) {
        Message.Result = 1;
        return;
    }
    if (FPopupMenu && FPopupMenu->GetAutoPopup()) {
        if (pos.X == -1 && pos.Y == -1) pos = ClientToScreen(TPoint(0, 0));
        // The active control's answer to the cancel may free this control,
        // its form or the menu.
        SendCancelMode(nullptr);
        if (guard.Freed()) {
            Message.Result = 1;
            return;
        }
        TPopupMenu* menu = FPopupMenu;
        if (!menu) {
            Message.Result = 1;
            return;
        }
        menu->SetPopupComponent(this);
        menu->Popup(pos.X, pos.Y);
        Message.Result = 1;
        return;
    }
    DefaultHandler(Message);
}

void TControl::WMCancelMode(TMessage& Message) {
    (void)Message;
    if (GetMouseCapture()) {  // MouseUp is the last thing done
        SetMouseCapture(false);
        if (ControlState.Contains(csLButtonDown)) {
            POINT p{};
            GetCursorPos(&p);
            TPoint c = FParent || dynamic_cast<TWinControl*>(this) ? ScreenToClient(p) : TPoint(p);
            ControlState.Exclude(csLButtonDown);
            ControlState.Exclude(csClicked);
            MouseUp(mbLeft, TShiftState(), c.X, c.Y);
        }
    }
}

void TControl::DoContextPopup(const TPoint& MousePos, bool& Handled) {
    if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

// A control with an action runs it, unless its OnClick was set to a
// handler of its own.
void TControl::Click() { ClickThroughAction(this, OnClick, FActionLink); }

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, const TPoint& MousePos) {
    bool handled = false;
    // A wheel handler may free the control: then the wheel is handled.
    TFreeGuard guard(this);
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (guard.Freed()) return true;
    if (!handled && WheelDelta != 0)
        handled = WheelDelta < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
    return handled;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) {
    bool handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) {
    bool handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TControl::CMMouseWheel(TMessage& Message) {
    TWMMouseWheel m(Message);
    Message.Result = 0;
    TFreeGuard guard(this);
    if (DoMouseWheel(KeysToShiftState(m.Keys()), m.WheelDelta(), m.Pos()) || guard.Freed())
        Message.Result = 1;
    else if (FParent)
        Message.Result = FParent->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

// Messages of TControl --------------------------------------------------------------

void TControl::CMVisibleChanged(TMessage&) { InvalidateControl(true, FVisible && ControlStyle.Contains(csOpaque)); }

void TControl::CMEnabledChanged(TMessage&) { Invalidate(); }

void TControl::CMFontChanged(TMessage&) { Invalidate(); }

void TControl::CMColorChanged(TMessage&) { Invalidate(); }

// Taking the parent's font, colour, hint or reading order reaches handlers
// (a size change's OnCanResize, a child's OnResize) that may free this
// control, its parent with it.
void TControl::CMParentFontChanged(TMessage& Message) {
    if (!FParentFont) return;
    TFont* source = Message.WParam ? reinterpret_cast<TFont*>(Message.LParam) : (FParent ? FParent->FFont : nullptr);
    if (!source) return;
    TFreeGuard guard(this);
    SetFont(source);
    if (!guard.Freed()) FParentFont = true;
}

void TControl::CMParentColorChanged(TMessage& Message) {
    if (!FParentColor) return;
    TFreeGuard guard(this);
    if (Message.WParam)
        SetColor(static_cast<TColor>(Message.LParam));
    else if (FParent)
        SetColor(FParent->FColor);
    if (!guard.Freed()) FParentColor = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (!FParentShowHint || !FParent) return;
    TFreeGuard guard(this);
    SetShowHint(FParent->FShowHint);
    if (!guard.Freed()) FParentShowHint = true;
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
    if (!FParentBiDiMode || !FParent) return;
    TFreeGuard guard(this);
    SetBiDiMode(FParent->FBiDiMode);
    if (!guard.Freed()) FParentBiDiMode = true;
}

void TControl::CMHitTest(TMessage& Message) { Message.Result = HTCLIENT; }

// Drag and drop ------------------------------------------------------------------------

void TControl::BeginDrag(bool Immediate, int Threshold) {
    if (dynamic_cast<IParentForm*>(this) && FDragKind != dkDock)
        throw EInvalidOperation(L"Cannot drag a form");
    if (DragManager::Object) return;
    if (Threshold < 0) Threshold = Mouse->DragThreshold;
    DragManager::Init(this, Immediate, Threshold);
}

void TControl::BeginAutoDrag() { BeginDrag(Mouse->DragImmediate, Mouse->DragThreshold); }

void TControl::EndDrag(bool Drop) {
    if (Dragging()) DragManager::Done(Drop);
}

bool TControl::Dragging() const { return DragManager::Control == this; }

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    Accept = false;
    if (OnDragOver) {
        Accept = true;
        OnDragOver(this, Source, X, Y, State, Accept);
    }
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
    if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
    if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DoStartDock(TDragObject*& DragObject) {
    if (OnStartDock) {
        TDragDockObject* d = nullptr;
        OnStartDock(this, d);
        DragObject = d;
    }
}

void TControl::DoEndDock(TObject* Target, int X, int Y) {
    if (OnEndDock) OnEndDock(this, Target, X, Y);
}

void TControl::CMDrag(TMessage& Message) {
    TCMDrag m(Message);
    switch (m.DragMessage()) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove:
    case dmDragDrop:
        if (TControl* target = m.DragRec()->Target) {
            if (target == this)
                DoDragMsg(Message);
            else
                target->Perform(CM_DRAG, Message.WParam, Message.LParam);
        }
        break;
    case dmFindTarget: Message.Result = reinterpret_cast<LRESULT>(this); break;
    default: break;
    }
}

// The drag message reaches the target control: its drag-over or drop (or,
// for a dock site, its dock-over or dock-drop).
void TControl::DoDragMsg(TMessage& Message) {
    TCMDrag m(Message);
    TDragRec* rec = m.DragRec();
    TPoint p = ScreenToClient(rec->Pos);
    auto* site = dynamic_cast<TWinControl*>(this);
    if (rec->Docking && site) {
        auto* dock = dynamic_cast<TDragDockObject*>(rec->Source);
        switch (m.DragMessage()) {
        case dmDragEnter:
        case dmDragLeave:
        case dmDragMove: {
            bool accept = true;
            site->DockOver(dock, p.X, p.Y, static_cast<TDragState>(m.DragMessage()), accept);
            Message.Result = accept;
            break;
        }
        case dmDragDrop: site->DockDrop(dock, p.X, p.Y); break;
        default: break;
        }
        return;
    }
    TObject* source = rec->Source->EventSource();
    switch (m.DragMessage()) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
        bool accept = true;
        DragOver(source, p.X, p.Y, static_cast<TDragState>(m.DragMessage()), accept);
        Message.Result = accept;
        break;
    }
    case dmDragDrop: DragDrop(source, p.X, p.Y); break;
    default: break;
    }
}

// Docking ----------------------------------------------------------------------------------

TWinControl* TControl::GetDockSiteParent() const { return FHostDockSite; }

void TControl::SetHostDockSite(TWinControl* Value) {
    if (FHostDockSite == Value) return;
    if (FHostDockSite) EraseValue(FHostDockSite->FDockClients, this);
    FHostDockSite = Value;
    if (Value) Value->FDockClients.push_back(this);
}

bool TControl::GetFloating() const { return FHostDockSite == nullptr && FDragKind == dkDock && !FParent; }

bool TControl::ManualDock(TWinControl* NewDockSite, TControl* DropControl, TAlign ControlSide) {
    if (!NewDockSite) {
        TRect r = GetBoundsRect();
        if (FParent) {
            TPoint o = FParent->ClientToScreen(TPoint(r.Left, r.Top));
            r = Bounds(o.X, o.Y, r.Width(), r.Height());
        }
        return ManualFloat(r);
    }
    if (FHostDockSite == NewDockSite && FParent) return true;
    // The old site's OnUnDock, the new site's OnDockDrop and the resize
    // handlers on the way may free this control or the new site.
    TFreeGuard self(this), site(NewDockSite);
    if (FHostDockSite && !FHostDockSite->DoUnDock(NewDockSite, this)) return false;
    if (self.Freed() || site.Freed()) return false;
    TDragDockObject obj(this);
    obj.DropAlign = ControlSide;
    obj.DropOnControl = DropControl;
    TPoint origin = FParent ? FParent->ClientToScreen(TPoint(FLeft, FTop)) : TPoint(FLeft, FTop);
    obj.DockRect = Bounds(origin.X, origin.Y, FWidth, FHeight);
    obj.DragTarget = NewDockSite;
    SetHostDockSite(NewDockSite);
    TPoint drop = NewDockSite->ScreenToClient(origin);
    NewDockSite->Perform(CM_DOCKCLIENT, reinterpret_cast<WPARAM>(&obj), PointToLParam(drop));
    if (self.Freed()) return false;
    DoEndDock(site.Freed() ? nullptr : NewDockSite, drop.X, drop.Y);
    return !self.Freed();
}

bool TControl::ManualFloat(const TRect& ScreenPos) {
    TFreeGuard self(this);  // OnUnDock and the resize handlers may free this control
    if (FHostDockSite) {
        if (!FHostDockSite->DoUnDock(nullptr, this) || self.Freed()) return false;
        SetHostDockSite(nullptr);
    }
    SetParent(nullptr);
    if (self.Freed()) return false;
    SetBounds(ScreenPos.Left, ScreenPos.Top, ScreenPos.Width(), ScreenPos.Height());
    if (self.Freed()) return false;
    DoEndDock(nullptr, ScreenPos.Left, ScreenPos.Top);
    return !self.Freed();
}

// Published properties ------------------------------------------------------------------

T_PUBLISHED(TControl) {
    P.Unit(L"Controls");
    P.Prop(L"Left", &C::GetLeft, &C::SetLeft);
    P.Prop(L"Top", &C::GetTop, &C::SetTop);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight);
    P.Prop(L"Align", &C::GetAlign, &C::SetAlign).Default(alNone);
    P.Prop(L"AlignWithMargins", &C::GetAlignWithMargins, &C::SetAlignWithMargins).Default(false);
    P.Prop(L"Margins", &C::GetMargins, &C::SetMargins);
    P.Prop(L"CustomHint", &C::GetCustomHint, &C::SetCustomHint).Stored(&C::IsCustomHintStored);
    P.Prop(L"ParentCustomHint", &C::GetParentCustomHint, &C::SetParentCustomHint).Default(true);
    P.Prop(L"Anchors", &C::GetAnchors, &C::SetAnchors).Default(TAnchors{akLeft, akTop});
    P.Prop(L"AutoSize", &C::GetAutoSize, &C::SetAutoSize).Default(false);
    P.Prop(L"BiDiMode", &C::GetBiDiMode, &C::SetBiDiMode).Stored(&C::IsBiDiModeStored);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"Text", &C::GetText, &C::SetText).Stored(false);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Stored(&C::IsColorStored);
    P.Prop(L"Constraints", &C::GetConstraints, &C::SetConstraints);
    P.Prop(L"Cursor", &C::GetCursor, &C::SetCursor).Type(TypeInfoTCursor()).Default(crDefault);
    P.Prop(L"DragCursor", &C::GetDragCursor, &C::SetDragCursor).Type(TypeInfoTCursor()).Default(crDrag);
    P.Prop(L"DragKind", &C::GetDragKind, &C::SetDragKind).Default(dkDrag);
    P.Prop(L"DragMode", &C::GetDragMode, &C::SetDragMode).Default(dmManual);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Prop(L"Font", &C::GetFont, &C::SetFont).Stored(&C::IsFontStored);
    P.Prop(L"HelpContext", &C::GetHelpContext, &C::SetHelpContext).Default(0);
    P.Prop(L"HelpKeyword", &C::GetHelpKeyword, &C::SetHelpKeyword);
    P.Prop(L"HelpType", &C::GetHelpType, &C::SetHelpType).Default(htContext);
    P.Prop(L"Hint", &C::GetHint, &C::SetHint);
    P.Prop(L"ParentBiDiMode", &C::GetParentBiDiMode, &C::SetParentBiDiMode).Default(true);
    P.Prop(L"ParentColor", &C::GetParentColor, &C::SetParentColor).Default(true);
    P.Prop(L"ParentFont", &C::GetParentFont, &C::SetParentFont).Default(true);
    P.Prop(L"ParentShowHint", &C::GetParentShowHint, &C::SetParentShowHint).Default(true);
    P.Prop(L"ShowHint", &C::GetShowHint, &C::SetShowHint).Stored(&C::IsShowHintStored);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(true);
    P.Prop(L"Action", &C::GetAction, &C::SetAction);
    P.Prop(L"PopupMenu", &C::GetPopupMenu, &C::SetPopupMenu);
    P.Prop(L"OnCanResize", &C::OnCanResize);
    P.Prop(L"OnClick", &C::OnClick);
    P.Prop(L"OnConstrainedResize", &C::OnConstrainedResize);
    P.Prop(L"OnContextPopup", &C::OnContextPopup);
    P.Prop(L"OnDblClick", &C::OnDblClick);
    P.Prop(L"OnDragDrop", &C::OnDragDrop);
    P.Prop(L"OnDragOver", &C::OnDragOver);
    P.Prop(L"OnEndDock", &C::OnEndDock).Type(TypeInfoTEndDragEvent());
    P.Prop(L"OnEndDrag", &C::OnEndDrag).Type(TypeInfoTEndDragEvent());
    P.Prop(L"OnMouseDown", &C::OnMouseDown);
    P.Prop(L"OnMouseMove", &C::OnMouseMove);
    P.Prop(L"OnMouseUp", &C::OnMouseUp);
    P.Prop(L"OnMouseWheel", &C::OnMouseWheel);
    P.Prop(L"OnMouseWheelDown", &C::OnMouseWheelDown);
    P.Prop(L"OnMouseWheelUp", &C::OnMouseWheelUp);
    P.Prop(L"OnResize", &C::OnResize);
    P.Prop(L"OnStartDock", &C::OnStartDock);
    P.Prop(L"OnStartDrag", &C::OnStartDrag);
}
