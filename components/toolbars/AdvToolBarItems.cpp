// The light-weight items of a toolbar: the control that binds an item to
// its bar, toolbar buttons, menu-bar buttons and separators. Items have no
// window; they paint on their bar's canvas.
#include "AdvToolBar.h"

#include "ActnList.h"
#include "AdvGlowButton.h"
#include "AdvToolBarDraw.h"
#include "AdvToolBarPopup.h"
#include "Forms.h"
#include "Streaming.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kButtonVersion = (5 << 24) | (4 << 16) | (0 << 8) | 2;
// A press lands on the drop-down part within this many pixels of the end,
// a little more than the section that is drawn.
constexpr int32_t kDropDownHitWidth = 14;
constexpr int32_t kGradientSteps = 40;

// Both colours: a banded gradient; one: a solid rectangle; none: nothing.
void FillLook(TCanvas* canvas, const TRect& r, TColor from, TColor to, bool horzGradient) {
    if (from == clNone || r.Right <= r.Left || r.Bottom <= r.Top) return;
    if (to != clNone) {
        // The splitter's banded gradient: band size from one pixel less
        // than the rectangle along the bands' axis.
        TRect bands = r;
        if (horzGradient)
            bands.Right -= 1;
        else
            bands.Bottom -= 1;
        FillBandGradient(canvas, from, to, kGradientSteps, bands, horzGradient);
        return;
    }
    canvas->GetBrush()->SetStyle(bsSolid);
    canvas->GetBrush()->SetColor(from);
    canvas->GetPen()->SetColor(from);
    canvas->Rectangle(r);
}

void OutlineRect(TCanvas* canvas, const TRect& r, TColor color) {
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->GetPen()->SetColor(color);
    canvas->Rectangle(r);
    canvas->GetBrush()->SetStyle(bsSolid);
}

// The drop-down arrow of pixel lines, pointing down, left or right.
void DrawButtonArrow(TCanvas* canvas, TPoint p, TDockAlign position, bool rotated, TColor color) {
    canvas->GetPen()->SetColor(color);
    if (!rotated) {
        canvas->MoveTo(p.X, p.Y);
        canvas->LineTo(p.X + 5, p.Y);
        canvas->MoveTo(p.X + 1, p.Y + 1);
        canvas->LineTo(p.X + 4, p.Y + 1);
        canvas->SetPixels(p.X + 2, p.Y + 2, color);
    } else if (position == daRight) {
        canvas->MoveTo(p.X, p.Y);
        canvas->LineTo(p.X, p.Y + 5);
        canvas->MoveTo(p.X - 1, p.Y + 1);
        canvas->LineTo(p.X - 1, p.Y + 4);
        canvas->SetPixels(p.X - 2, p.Y + 2, color);
    } else {
        canvas->MoveTo(p.X - 2, p.Y);
        canvas->LineTo(p.X - 2, p.Y + 5);
        canvas->MoveTo(p.X - 1, p.Y + 1);
        canvas->LineTo(p.X - 1, p.Y + 4);
        canvas->SetPixels(p.X, p.Y + 2, color);
    }
}

// The single-line extent of Text in a 1000 x 100 rectangle.
TSize MeasureCaption(TCanvas* canvas, const String& text) {
    RECT r{0, 0, 1000, 100};
    DrawTextW(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
    return TSize{r.right - r.left, r.bottom - r.top};
}

}  // namespace

// ---------------------------------------------------------------------------
// TAdvCustomToolBarControl

TAdvCustomToolBarControl::TAdvCustomToolBarControl(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TAdvCustomToolBarControl::SetAdvToolBar(TAdvCustomToolBar* Value) {
    if (FAdvToolBar == Value) return;
    if (FAdvToolBar) FAdvToolBar->RemoveToolBarControl(this);
    FAdvToolBar = nullptr;
    SetParent(Value);
    if (Value) {
        Value->ListControl(this);
        if (!FAdvToolBar) throw Exception(L"AdvToolBar not set");
    }
}

void TAdvCustomToolBarControl::BindToolBar(TAdvCustomToolBar* Value) {
    FAdvToolBar = Value;
    if (Value) SetPosition(Value->GetPosition());
}

bool TAdvCustomToolBarControl::StillRefersTo(const TComponent* AComponent) const {
    return (FAdvToolBar && AComponent == FAdvToolBar) || TGraphicControl::StillRefersTo(AComponent);
}

void TAdvCustomToolBarControl::ReadState(TReader* Reader) {
    TGraphicControl::ReadState(Reader);
    if (auto* toolBar = dynamic_cast<TAdvCustomToolBar*>(Reader->Parent())) {
        if (FAdvToolBar != toolBar) SetAdvToolBar(toolBar);
    } else if (Reader->Parent() && dynamic_cast<IAdvToolBarItemHost*>(Reader->Parent())) {
        FAdvQuickAccessToolBar = dynamic_cast<TControl*>(Reader->Parent());
        AdjustSize();
    }
}

void TAdvCustomToolBarControl::Resized() {
    TFreeGuard guard(this);
    AdjustSize();
    if (!guard.Freed()) Invalidate();
}

void TAdvCustomToolBarControl::SetPosition(TDockAlign Value) {
    if (FPosition == Value) return;
    FPosition = Value;
    Resized();
}

void TAdvCustomToolBarControl::SetParent(TWinControl* AParent) {
    TGraphicControl::SetParent(AParent);
    auto* toolBar = dynamic_cast<TAdvCustomToolBar*>(AParent);
    FAdvQuickAccessToolBar = nullptr;
    if (!toolBar && AParent && dynamic_cast<IAdvToolBarItemHost*>(AParent)) FAdvQuickAccessToolBar = AParent;
    if (toolBar)
        BindToolBar(toolBar);
    else if (!FAdvToolBar || !AParent || AParent != FAdvToolBar->GetOptionWindowPanel())
        FAdvToolBar = nullptr;
    // In its toolbar's option drop-down the control stays the toolbar's: it
    // draws with its images and look, and its click closes the drop-down.
}

IAdvToolBarItemHost* TAdvCustomToolBarControl::GetHost() const {
    if (FAdvToolBar) return FAdvToolBar;
    return dynamic_cast<IAdvToolBarItemHost*>(FAdvQuickAccessToolBar);
}

TCustomAdvToolBarStyler* TAdvCustomToolBarControl::BarStyler() const {
    IAdvToolBarItemHost* host = GetHost();
    return host ? host->ItemHostStyler() : nullptr;
}

TCustomImageList* TAdvCustomToolBarControl::BarImages() const {
    IAdvToolBarItemHost* host = GetHost();
    return host ? host->ItemHostImages() : nullptr;
}

TCustomImageList* TAdvCustomToolBarControl::BarDisabledImages() const {
    IAdvToolBarItemHost* host = GetHost();
    return host ? host->ItemHostDisabledImages() : nullptr;
}

// ---------------------------------------------------------------------------
// TAdvCustomToolBarButton: properties

TAdvCustomToolBarButton::TAdvCustomToolBarButton(TComponent* AOwner)
    : TAdvCustomToolBarControl(AOwner),
      FGlyph(Create<TBitmap>()),
      FGlyphDisabled(Create<TBitmap>()),
      FGlyphHot(Create<TBitmap>()),
      FGlyphDown(Create<TBitmap>()),
      FGlyphChecked(Create<TBitmap>()),
      FGlyphShade(Create<TBitmap>()),
      FAppearance(Create<AdvToolBar::TButtonAppearance>()),
      FPicture(Create<TGDIPPicture>()),
      FPictureDisabled(Create<TGDIPPicture>()),
      FUnHotTimer(Create<TTimer>(nullptr)),
      FDrawPosition(Create<TAdvToolBarButtonDrawPosition>()),
      FOfficeHint(Create<TAdvHintInfo>()) {
    FGlyph->OnChange = TNotifyEvent(this, &TAdvCustomToolBarButton::GlyphChanged);
    FPicture->OnChange = TNotifyEvent(this, &TAdvCustomToolBarButton::PictureChanged);
    FPictureDisabled->OnChange = TNotifyEvent(this, &TAdvCustomToolBarButton::PictureChanged);
    FAppearance->OnChange = TNotifyEvent(this, &TAdvCustomToolBarButton::AppearanceChanged);
    FDrawPosition->OnChange = TNotifyEvent(this, &TAdvCustomToolBarButton::AppearanceChanged);
    FUnHotTimer->SetEnabled(false);
    FUnHotTimer->SetInterval(1);
    FUnHotTimer->SetOnTimer(TNotifyEvent(this, &TAdvCustomToolBarButton::UnHotTimer));
    // Capture and double clicks only: the button decides itself on release
    // whether it was clicked (no click from the framework's own tracking).
    ControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
    SetBounds(0, 0, 23, 22);
    SetParentFont(true);
    GetFont()->SetName(L"Tahoma");
    FAutoSize = true;
}

TAdvCustomToolBarButton::~TAdvCustomToolBarButton() {
    delete FUnHotTimer;
    FUnHotTimer = nullptr;
    FreeAndNil(FGlyph);
    FreeAndNil(FGlyphDisabled);
    FreeAndNil(FGlyphHot);
    FreeAndNil(FGlyphDown);
    FreeAndNil(FGlyphChecked);
    FreeAndNil(FGlyphShade);
    FreeAndNil(FDrawPosition);
    FreeAndNil(FAppearance);
    FreeAndNil(FPicture);
    FreeAndNil(FPictureDisabled);
    FreeAndNil(FOfficeHint);
}

void TAdvCustomToolBarButton::Loaded() {
    TAdvCustomToolBarControl::Loaded();
    if (FInitialDown != FDown) SetDown(FInitialDown);
    if (FShaded) GenerateShade();
    AdjustSize();
}

void TAdvCustomToolBarButton::SetParent(TWinControl* AParent) {
    TAdvCustomToolBarControl::SetParent(AParent);
    // In a container on a toolbar the button takes the toolbar's look.
    if (auto* container = dynamic_cast<IAdvToolBarControlFrame*>(AParent))
        if (TAdvCustomToolBar* toolBar = container->FrameToolBar()) {
            SetWatched(this, FAdvToolBar, toolBar);
        }
    AdjustSize();
}

String TAdvCustomToolBarButton::GetVersion() const { return VersionNumberText(static_cast<uint32_t>(GetVersionNr())); }
int32_t TAdvCustomToolBarButton::GetVersionNr() const { return kButtonVersion; }

int TAdvCustomToolBarButton::GetIndex() const {
    if (!FAdvToolBar) return -1;
    for (int i = 0; i < FAdvToolBar->GetToolBarControlCount(); ++i)
        if (FAdvToolBar->GetToolBarControls(i) == this) return i;
    return -1;
}

const TActionLinkClassInfo* TAdvCustomToolBarButton::GetActionLinkClass() {
    return ActionLinkClassOf<TAdvToolBarButtonActionLink>();
}

void TAdvCustomToolBarButton::SetAllowAllUp(bool Value) {
    if (FAllowAllUp == Value) return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TAdvCustomToolBarButton::SetGroupIndex(int32_t Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    UpdateExclusive();
}

void TAdvCustomToolBarButton::SetImageIndex(int32_t Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    if (FShaded) GenerateShade();
    Resized();
}

void TAdvCustomToolBarButton::SetShaded(bool Value) {
    FShaded = Value;
    if (Value && !ComponentState().Contains(csLoading)) GenerateShade();
}

void TAdvCustomToolBarButton::SetShowCaption(bool Value) {
    FShowCaption = Value;
    Resized();
}

void TAdvCustomToolBarButton::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TAdvCustomToolBarButton::SetParentStyler(bool Value) {
    if (FParentStyler == Value) return;
    FParentStyler = Value;
    Invalidate();
}

void TAdvCustomToolBarButton::SetRotateDirection(TRotateDirection Value) {
    if (FRotateDirection == Value) return;
    FRotateDirection = Value;
    Invalidate();
}

void TAdvCustomToolBarButton::SetDropDownButton(bool Value) {
    if (FDropDownButton == Value) return;
    FDropDownButton = Value;
    Resized();
}

void TAdvCustomToolBarButton::SetGlyphPosition(AdvToolBar::TGlyphPosition Value) {
    if (FGlyphPosition == Value) return;
    FGlyphPosition = Value;
    Resized();
}

void TAdvCustomToolBarButton::SetCanRotate(bool Value) {
    if (FCanRotate == Value) return;
    FCanRotate = Value;
    Resized();
}

void TAdvCustomToolBarButton::SetDropDownMenu(TAdvPopupMenu* Value) {
    SetWatched(this, FDropDownMenu, Value);
}

void TAdvCustomToolBarButton::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
    if (FGlyphDisabled->GetEmpty() && !FGlyph->GetEmpty()) {
        // A grey copy: every pixel's mean halved and lifted to 96..223.
        FGlyphDisabled->Assign(FGlyph);
        TCanvas* c = FGlyphDisabled->GetCanvas();
        for (int y = 0; y < FGlyphDisabled->GetHeight(); ++y)
            for (int x = 0; x < FGlyphDisabled->GetWidth(); ++x) {
                TColor p = c->GetPixels(x, y);
                int g = ((GetRValue(p) + GetGValue(p) + GetBValue(p)) / 3) / 2 + 96;
                c->SetPixels(x, y, static_cast<TColor>(RGB(g, g, g)));
            }
    }
    Invalidate();
}

void TAdvCustomToolBarButton::SetPicture(TGDIPPicture* Value) {
    FPicture->Assign(Value);
    Invalidate();
}

void TAdvCustomToolBarButton::SetPictureDisabled(TGDIPPicture* Value) {
    FPictureDisabled->Assign(Value);
    Invalidate();
}

void TAdvCustomToolBarButton::GlyphChanged(TObject*) {
    Resized();
}

void TAdvCustomToolBarButton::PictureChanged(TObject*) {
    Resized();
}

void TAdvCustomToolBarButton::SetMenuItem(TMenuItem* Value) {
    if (Value) {
        SetAction(Value->GetAction());
        SetCaption(Value->GetCaption());
        SetDown(Value->GetChecked());
        SetEnabled(Value->GetEnabled());
        SetHint(Value->GetHint());
        SetImageIndex(Value->GetImageIndex());
        SetVisible(Value->GetVisible());
    }
    SetWatched(this, FMenuItem, Value);
}

int TAdvCustomToolBarButton::GetVisibleMenuItemCount() const {
    TMenuItem* items = FDropDownMenu ? FDropDownMenu->GetItems() : FMenuItem;
    if (!items) return 0;
    int n = 0;
    for (int i = 0; i < items->GetCount(); ++i)
        if (items->GetItem(i)->GetVisible()) ++n;
    return n;
}

void TAdvCustomToolBarButton::Notification(TComponent* AComponent, TOperation Operation) {
    TAdvCustomToolBarControl::Notification(AComponent, Operation);
    if (Operation != opRemove || ComponentState().Contains(csDestroying)) return;
    ClearWatched(FAdvToolBar, AComponent);
    ClearWatched(FDropDownMenu, AComponent);
    if (AComponent == FMenuItem) SetMenuItem(nullptr);
    if (AComponent && AComponent == BarImages()) FImageIndex = -1;
}

void TAdvCustomToolBarButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TAdvCustomToolBarControl::ActionChange(Sender, CheckDefaults);
    if (auto* a = dynamic_cast<TCustomAction*>(Sender)) {
        if (CheckDefaults || FGroupIndex == 0) SetGroupIndex(a->GetGroupIndex());
        SetImageIndex(a->GetImageIndex());
    }
}

// ---------------------------------------------------------------------------
// Down, groups and the hot look

void TAdvCustomToolBarButton::SetDown(bool Value) {
    if (ComponentState().Contains(csLoading)) FInitialDown = Value;
    if (FStyle == tasButton && FGroupIndex == 0) Value = false;
    if (FStyle == tasCheck) {
        FDown = Value;
        FState = Value ? absDown : absUp;
        Invalidate();
        return;
    }
    if (Value == FDown) return;
    if (FDown && !FAllowAllUp) return;
    FDown = Value;
    if (Value) {
        if (FState == absUp) Invalidate();
        FState = absExclusive;
        UpdateExclusive();
    } else {
        FState = absUp;
        Invalidate();
    }
}

void TAdvCustomToolBarButton::UpdateExclusive() {
    if (FGroupIndex == 0 || !GetParent()) return;
    TMessage msg{CM_BUTTONPRESSED, static_cast<WPARAM>(FGroupIndex), reinterpret_cast<LPARAM>(this), 0};
    TWinControl* parent = GetParent();
    parent->Broadcast(msg);
    // The group's other buttons may sit on the toolbar or in its option
    // drop-down, whichever this one is not on.
    if (FAdvToolBar && parent != FAdvToolBar)
        FAdvToolBar->Broadcast(msg);
    else if (FAdvToolBar && FAdvToolBar->GetOptionWindowPanel())
        FAdvToolBar->GetOptionWindowPanel()->Broadcast(msg);
    else if (!FAdvToolBar)
        if (IAdvToolBarItemHost* host = GetHost()) host->ItemHostBroadcast(msg);
}

void TAdvCustomToolBarButton::CMButtonPressed(TMessage& Message) {
    if (static_cast<int32_t>(Message.WParam) != FGroupIndex || FGroupIndex == 0) return;
    auto* sender = reinterpret_cast<TAdvCustomToolBarButton*>(Message.LParam);
    if (!sender || sender == this) return;
    if (FDown && sender->FDown) {
        FDown = false;
        FState = absUp;
        if (auto* a = dynamic_cast<TCustomAction*>(GetAction())) a->SetChecked(false);
        Invalidate();
    }
    FAllowAllUp = sender->FAllowAllUp;
}

void TAdvCustomToolBarButton::SetHot(bool Value) {
    bool old = FPropHot;
    FPropHot = Value && FState == absUp;
    if (FAdvToolBar)
        FAdvToolBar->MenuButtonHotChanged(this);
    else if (!FAdvQuickAccessToolBar)
        FPropHot = false;
    if (old != FPropHot) Invalidate();
}

void TAdvCustomToolBarButton::ResetState() {
    FMouseDownInControl = false;
    FMouseInControl = false;
    FHot = false;
    FState = absUp;
    Invalidate();
}

// ---------------------------------------------------------------------------
// Pointer

void TAdvCustomToolBarButton::CMMouseEnter(TMessage& Message) {
    TAdvCustomToolBarControl::WndProc(Message);
    if (ComponentState().Contains(csDesigning)) return;
    FMouseInControl = true;
    if (GetEnabled() && GetHost()) {
        SetHot(true);
        Invalidate();
    }
    FUnHotTimer->SetEnabled(true);
    if (OnMouseEnter) OnMouseEnter(this);
}

void TAdvCustomToolBarButton::CMMouseLeave(TMessage& Message) {
    TAdvCustomToolBarControl::WndProc(Message);
    if (ComponentState().Contains(csDesigning)) return;
    FUnHotTimer->SetEnabled(false);
    FMouseInControl = false;
    FHot = false;
    if (!(FAdvToolBar && FAdvToolBar->MenuLoopFocused()) || FAdvQuickAccessToolBar) SetHot(false);
    if (GetEnabled()) Invalidate();
    if (OnMouseLeave) OnMouseLeave(this);
}

void TAdvCustomToolBarButton::UnHotTimer(TObject*) {
    POINT pt{};
    GetCursorPos(&pt);
    TPoint p = ScreenToClient(TPoint(pt.x, pt.y));
    bool inside = p.X >= 0 && p.Y >= 0 && p.X < FWidth && p.Y < FHeight;
    bool menuOpen = FDropDownButton && IsMenuButton() && FMenuSel && (FDropDownMenu || FMenuItem);
    if (inside && !menuOpen) return;
    FUnHotTimer->SetEnabled(false);
    FMouseInControl = false;
    FHot = false;
    if (!(FAdvToolBar && FAdvToolBar->MenuLoopFocused()) || FAdvQuickAccessToolBar) SetHot(false);
    if (GetEnabled()) Invalidate();
}

void TAdvCustomToolBarButton::UpdateTracking() {
    if (!FFlat || !GetEnabled() || !GetParent()) return;
    POINT pt{};
    GetCursorPos(&pt);
    // Whatever lies over the button (a window, a sibling) takes the pointer
    // from it, so the control under the cursor decides, not the rectangle.
    bool inside = FindDragTarget(TPoint(pt.x, pt.y), true) == this;
    if (inside == FMouseInControl) return;
    Perform(inside ? CM_MOUSEENTER : CM_MOUSELEAVE, 0, 0);
}

void TAdvCustomToolBarButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_MOUSEENTER:
        CMMouseEnter(Message);
        return;
    case CM_MOUSELEAVE:
        CMMouseLeave(Message);
        return;
    case CM_BUTTONPRESSED:
        CMButtonPressed(Message);
        return;
    case CM_TEXTCHANGED:
        TAdvCustomToolBarControl::WndProc(Message);
        Resized();
        return;
    default:
        TAdvCustomToolBarControl::WndProc(Message);
    }
}

void TAdvCustomToolBarButton::DoDropDown() {
    if (!IsMenuButton()) return;
    FState = absDropDown;
    Invalidate();
    CheckMenuDropdown();
}

bool TAdvCustomToolBarButton::CheckMenuDropdown() {
    if (ComponentState().Contains(csDesigning)) return false;
    if (((FDropDownMenu && FDropDownMenu->GetAutoPopup()) || FMenuItem) && FAdvToolBar)
        return FAdvToolBar->TrackButtonMenu(this);
    return false;
}

void TAdvCustomToolBarButton::DropDownPressed() {
    FState = absUp;
    FMouseDownInControl = false;
    FMouseInControl = false;
    FHot = false;
    Invalidate();
    TFreeGuard guard(this);
    if (OnDropDown) OnDropDown(this);
    if (guard.Freed() || !FDropDownMenu) return;
    if (FStyle == tasButton) FDown = false;
    FHot = false;
    FMenuSel = true;
    Invalidate();
    if (TCustomAdvToolBarStyler* styler = BarStyler())
        if (TCustomAdvMenuStyler* ms = styler->GetCurrentAdvMenuStyler()) FDropDownMenu->SetMenuStyler(ms);
    TPoint p = ClientToScreen(TPoint(0, FHeight));
    FDropDownMenu->Popup(p.X, p.Y);
    if (guard.Freed()) return;
    FMenuSel = false;
    Invalidate();
}

void TAdvCustomToolBarButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TAdvCustomToolBarControl::MouseDown(Button, Shift, X, Y);
    if (guard.Freed() || Button != mbLeft || !GetEnabled() || ComponentState().Contains(csDesigning)) return;
    FMouseDownInControl = true;
    bool onSection = IsRotated() ? Y > FHeight - kDropDownHitWidth : X > FWidth - kDropDownHitWidth;
    if (IsMenuButton() && !FDropDownButton && (FDropDownMenu || FMenuItem)) {
        Invalidate();
        bool menuDropped = FAdvToolBar && FAdvToolBar->GetMenuDropped();
        if ((!menuDropped && !FMenuBeingClosed && !FMenuDisplayed) || FInternalClick) {
            if (!(FMenuItem && FMenuItem->GetCount() == 0)) FInternalClick = false;
            DoDropDown();
            if (guard.Freed()) return;
            FInternalClick = false;
        } else {
            FMenuBeingClosed = false;
        }
        return;
    }
    if ((FDropDownButton && onSection) || (FDropDownButton && !FDropDownSplit)) {
        DropDownPressed();
        if (guard.Freed()) return;
        // The press went to the menu: no click follows on release.
        FMouseDownInControl = false;
        FPress.Cancel();
        Invalidate();
        return;
    }
    if (FPress.Press(FDown, FStyle == tasCheck)) {
        FState = absDown;
        // A check button shows its press at once.
        FStyle == tasCheck ? Repaint() : Invalidate();
    }
}

void TAdvCustomToolBarButton::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TAdvCustomToolBarControl::MouseMove(Shift, X, Y);
    if (guard.Freed() || ComponentState().Contains(csDesigning)) return;
    if (FPress.Tracking()) {
        if (FPress.FollowState(FState, X, Y, GetClientWidth(), GetClientHeight(), FDown, FStyle == tasCheck))
            Invalidate();
    } else if (!FMouseInControl) {
        UpdateTracking();
    }
}

void TAdvCustomToolBarButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TAdvCustomToolBarControl::MouseUp(Button, Shift, X, Y);
    if (guard.Freed()) return;
    FMenuBeingClosed = false;
    FMenuDisplayed = false;
    if (ComponentState().Contains(csDesigning)) return;
    FMouseDownInControl = false;
    Invalidate();
    if (IsMenuButton() && !FDropDownButton && (FDropDownMenu || FMenuItem)) return;
    switch (FPress.Release(X, Y, GetClientWidth(), GetClientHeight(), FGroupIndex != 0, FDown)) {
    case peNone: return;
    case peToggle:
        SetDown(!FDown);
        Invalidate();
        break;
    case peExclusive:
        FState = absExclusive;
        Invalidate();
        break;
    case peKeep: Invalidate(); break;
    case peUngrouped:
        FState = absUp;
        FMouseInControl = false;
        FHot = false;
        if (FStyle == tasCheck && FPress.ReleasedInside()) {
            SetDown(!FDown);
            FState = absUp;
        }
        if (FPress.ReleasedInside() && FState != absDown && FState != absExclusive) Invalidate();
        break;
    }
    if (FPress.ReleasedInside()) {
        Click();
        if (guard.Freed()) return;
    }
    UpdateTracking();
}

void TAdvCustomToolBarButton::Click() {
    TFreeGuard guard(this);
    if (FAdvToolBar)
        FAdvToolBar->HideOptionWindow();
    else if (IAdvToolBarItemHost* host = GetHost())
        host->ItemHostClicking(this);
    TAdvCustomToolBarControl::Click();
    if (guard.Freed() || !FAdvToolBar) return;
    FAdvToolBar->ControlUsed(this);
    // A click moves nothing in or out of the bar: its size stays.
    FAdvToolBar->ArrangeControls(false);
    (void)FAdvToolBar->UpdateHiddenControls();  // the last step: a freed toolbar is not read again
}

// ---------------------------------------------------------------------------
// Sizing

TFont* TAdvCustomToolBarButton::ContentFont() const {
    if (FParentStyler)
        if (TCustomAdvToolBarStyler* styler = BarStyler())
            if (TCustomAdvMenuStyler* ms = styler->GetCurrentAdvMenuStyler())
                return IsMenuButton() ? ms->GetRootItem()->GetFont() : styler->GetButtonAppearance()->GetCaptionFont();
    return GetFont();
}

TCustomImageList* TAdvCustomToolBarButton::ContentImages(int32_t& Index) const {
    Index = FImageIndex;
    TCustomImageList* images = BarImages();
    if (auto* a = dynamic_cast<TCustomAction*>(GetAction()))
        if (TCustomActionList* list = a->GetActionList())
            if (list->GetImages()) {
                Index = a->GetImageIndex();
                images = list->GetImages();
            }
    if (FForceImageIndex && FImageIndex >= 0) {
        Index = FImageIndex;
        images = BarImages();
    }
    return images;
}

void TAdvCustomToolBarButton::AdjustSize() {
    if (!GetParent() || !FAutoSize || ComponentState().Contains(csLoading)) return;
    // The image's size.
    int iw = 0, ih = 0;
    // An action of an action list sizes by its own image, from the list's
    // images when it has them.
    int32_t index = FImageIndex;
    TCustomImageList* images = BarImages();
    if (auto* a = dynamic_cast<TCustomAction*>(GetAction()))
        if (TCustomActionList* list = a->GetActionList()) {
            index = a->GetImageIndex();
            if (list->GetImages()) images = list->GetImages();
        }
    if (index >= 0 && images) {
        iw = images->GetWidth();
        ih = images->GetHeight();
    } else {
        for (TBitmap* g : {FGlyph, FGlyphHot, FGlyphDown, FGlyphChecked, FGlyphDisabled})
            if (!g->GetEmpty()) {
                iw = std::max<int>(iw, g->GetWidth());
                ih = std::max<int>(ih, g->GetHeight());
            }
        if (FGlyph->GetEmpty() && FGlyphHot->GetEmpty() && FGlyphDown->GetEmpty() && FGlyphChecked->GetEmpty() &&
            !FPicture->GetEmpty()) {
            iw = FPicture->GetWidth();
            ih = FPicture->GetHeight();
        }
    }
    bool rotated = IsRotated();
    int along = rotated ? ih : iw, across = rotated ? iw : ih;
    // The caption's width and the text height.
    TTextMeasure measure;
    TCanvas* canvas = measure.Canvas(ContentFont());
    int tw = 0;
    if (FShowCaption && !GetCaption().empty()) {
        if (GlassText()) {
            // Measured as the glass text routine will draw it.
            TRect textRect;
            DrawAntiAliasText(canvas, taLeftJustify, DT_SINGLELINE, TRect(0, 0, 1000, 100), GetCaption(), String(),
                              canvas->GetFont(), true, false, aaClearType, false, false, textRect);
            tw = textRect.Width();
        } else {
            tw = MeasureCaption(canvas, GetCaption()).cx;
        }
    }
    int h = canvas->TextHeight(L"gh");
    // The content's length along the button: image, spacing and caption.
    int L = (along > 0 && tw > 0) ? along + FSpacing + tw : (along > 0 ? along : tw);
    bool qat = FAdvQuickAccessToolBar != nullptr;
    int w, hh;
    bool sideways = FGlyphPosition == AdvToolBar::gpLeft || FGlyphPosition == AdvToolBar::gpRight;
    if (!rotated) {
        if (sideways) {
            w = L + (qat ? 4 : 2) * FOffSet;
            hh = std::max(across, h) + 2 * FOffSet;
        } else {
            w = std::max(along, tw) + 2 * FOffSet;
            hh = h + across + FSpacing + 2 * FOffSet;
        }
        w = std::max(w, 15) + (FDropDownButton ? FDropDownSectWidth : 0);
        bool setHeight = qat;
        if (FAdvToolBar) {
            TAdvCustomToolBar* tb = FAdvToolBar;
            if (tb->GetToolBarState() == tsFloating) {
                if (FCanRotate) hh = std::max(hh, tb->GetSizeAtDock() - 4);
                setHeight = true;
            } else if (!(FPosition != daTop && FPosition != daBottom && !FCanRotate)) {
                int room = tb->GetHeight() - 4 - (tb->GetShowCaption() ? tb->GetCaptionHeight() : 0);
                hh = std::max(hh, room);
            }
            if (tb->GetAutoPositionControls()) setHeight = true;
        } else if (qat) {
            if (IAdvToolBarItemHost* host = GetHost()) hh = std::max(hh, host->ItemHostButtonHeight() - 1);
        }
        SetBounds(FLeft, FTop, w, setHeight ? hh : FHeight);
    } else {
        if (sideways) {
            hh = L + 2 * FOffSet;
            w = std::max(across, h) + 2 * FOffSet;
        } else {
            hh = std::max(along, tw) + 2 * FOffSet;
            w = h + across + FSpacing + 2 * FOffSet;
        }
        hh = std::max(hh, 15) + (FDropDownButton ? FDropDownSectWidth : 0);
        bool setWidth = !FAdvToolBar || FAdvToolBar->GetAutoPositionControls() ||
                        FAdvToolBar->GetToolBarState() == tsFloating;
        SetBounds(FLeft, FTop, setWidth ? w : FWidth, hh);
    }
}

// ---------------------------------------------------------------------------
// Painting

void TAdvCustomToolBarButton::Paint() {
    if (!GetEnabled()) {
        FState = absDisabled;
        FPress.Cancel();
    } else if (FState == absDisabled) {
        FState = (FDown && FGroupIndex != 0) ? absExclusive : absUp;
    }
    if (FStyle == tasCheck && FDown) FState = absDown;
    TCanvas* canvas = GetCanvas();
    DrawButtonBackground(canvas);
    if (ComponentState().Contains(csDesigning) && FImageIndex < 0 && !FShowCaption && FGlyph->GetEmpty()) {
        canvas->GetPen()->SetStyle(psDot);
        canvas->GetPen()->SetWidth(1);
        OutlineRect(canvas, TRect(0, 0, FWidth - 1, FHeight - 1), static_cast<TColor>(0xFF0000));
        canvas->GetPen()->SetStyle(psSolid);
    }
}

void TAdvCustomToolBarButton::PaintLook(TCanvas* canvas, const TLook& Look, bool sectionRight) {
    const TColor color = Look.Color, colorTo = Look.ColorTo, sectColor = Look.SectColor,
                 sectColorTo = Look.SectColorTo, borderColor = Look.BorderColor;
    const bool horzGradient = Look.HorzGradient;
    TColor textColor = Look.TextColor;
    TRect CL(0, 0, FWidth, FHeight);
    TRect S = sectionRight ? TRect(CL.Right - FDropDownSectWidth, CL.Top, CL.Right, CL.Bottom)
                           : TRect(CL.Left, CL.Bottom - FDropDownSectWidth, CL.Right, CL.Bottom);
    TRect M = CL;
    if (FDropDownButton) {
        if (sectionRight)
            M.Right = S.Left;
        else
            M.Bottom = S.Top;
    }
    bool glass = OnGlass();
    if (color != clNone) {
        TColor sectTo = colorTo != clNone ? sectColorTo : clNone;
        if (glass) {
            // On glass the faces go through GDI+; one colour fills flat.
            if (FDropDownButton) DrawGlowGradient(nullptr, canvas, sectColor, sectTo != clNone ? sectTo : sectColor, CL, horzGradient);
            DrawGlowGradient(nullptr, canvas, color, colorTo != clNone ? colorTo : color, M, horzGradient);
        } else {
            if (FDropDownButton) FillLook(canvas, CL, sectColor, sectTo, horzGradient);
            FillLook(canvas, M, color, colorTo, horzGradient);
        }
    }
    if (borderColor != clNone) {
        // A drop-down part split off has a frame of its own; joined, main
        // part and section share one.
        if (glass) {
            if (FDropDownButton && FDropDownSplit)
                DrawRectangleOutline(nullptr, canvas, borderColor, TRect(CL.Left, CL.Top, CL.Right - 1, CL.Bottom - 1));
            if (FDropDownButton && !FDropDownSplit)
                DrawRectangleOutline(nullptr, canvas, borderColor, TRect(M.Left, M.Top, CL.Right, M.Bottom));
            else
                DrawRectangleOutline(nullptr, canvas, borderColor, TRect(M.Left, M.Top, M.Right - 1, M.Bottom - 1));
        } else {
            if (FDropDownButton && FDropDownSplit) OutlineRect(canvas, CL, borderColor);
            if (FDropDownButton && !FDropDownSplit)
                OutlineRect(canvas, TRect(M.Left, M.Top, CL.Right, M.Bottom), borderColor);
            else
                OutlineRect(canvas, M, borderColor);
        }
    }
    if (FMenuSel && FDropDownSplit) {
        TColor frame = static_cast<TColor>(0x800000);
        if (FParentStyler)
            if (TCustomAdvToolBarStyler* styler = BarStyler())
                if (TCustomAdvMenuStyler* ms = styler->GetCurrentAdvMenuStyler()) frame = ms->GetMenuBorderColor();
        canvas->GetPen()->SetColor(frame);
        if (sectionRight) {
            canvas->MoveTo(M.Left, S.Bottom);
            canvas->LineTo(M.Left, S.Top);
            canvas->LineTo(S.Right - 1, S.Top);
            canvas->LineTo(S.Right - 1, S.Bottom);
        } else {
            canvas->MoveTo(M.Left, S.Bottom);
            canvas->LineTo(M.Left, M.Top);
            canvas->LineTo(S.Right - 1, M.Top);
            canvas->LineTo(S.Right - 1, S.Bottom);
        }
    }
    // On the glass of a maximized form the resting caption and arrow are
    // white: they stand on the dark frame there.
    TColor arrowColor = clBlack;
    if (glass && GetEnabled() && FState == absUp && !(FHot || FPropHot) && !ComponentState().Contains(csDesigning)) {
        IAdvToolBarItemHost* host = GetHost();
        TCustomForm* form = GetParentForm(this);
        if (host && !host->ItemHostFullSize() && form && form->GetWindowState() == wsMaximized) {
            arrowColor = clWhite;
            textColor = clWhite;
        }
    }
    if (FDropDownButton) {
        // A menu-bar button's arrow points left on any vertical bar.
        TDockAlign arrowSide = IsMenuButton() && !sectionRight ? daRight : FPosition;
        TPoint p;
        if (sectionRight)
            p = TPoint(S.Left + (S.Right - S.Left - 5) / 2, S.Top + (S.Bottom - S.Top - 3) / 2 + 1);
        else
            p = TPoint(S.Left + (S.Right - S.Left - 3) / 2 + (arrowSide == daLeft ? 2 : 1),
                       S.Top + (S.Bottom - S.Top - 5) / 2);
        if (glass)
            DrawDropDownArrow(nullptr, canvas, arrowColor, p);
        else
            DrawButtonArrow(canvas, p, arrowSide, !sectionRight, arrowColor);
    }
    DrawButtonContent(canvas, M, Look.Glyph, textColor);
}

TAdvCustomToolBarButton::TLook TAdvCustomToolBarButton::AppearanceLook(AdvToolBar::TButtonAppearance* A,
                                                                       TLookState State) const {
    TLook look;
    look.HorzGradient = A->GetGradientDirection() == gdHorizontal;
    switch (State) {
    case lsNormal:
    case lsDisabled:
        if (!FTransparent) {
            look.Color = A->GetColor();
            look.ColorTo = A->GetColorTo();
            look.BorderColor = A->GetBorderColor();
        }
        look.TextColor = A->GetCaptionTextColor();
        look.Glyph = State == lsDisabled ? FGlyphDisabled : FGlyph;
        break;
    case lsChecked:
        look.Color = A->GetColorChecked();
        look.ColorTo = A->GetColorCheckedTo();
        look.TextColor = A->GetCaptionTextColorChecked();
        look.BorderColor = A->GetBorderCheckedColor();
        look.HorzGradient = A->GetGradientDirectionChecked() == gdHorizontal;
        look.Glyph = FGlyphChecked;
        break;
    case lsDown:
        look.Color = A->GetColorDown();
        look.ColorTo = A->GetColorDownTo();
        look.SectColor = A->GetColorHot();
        look.SectColorTo = A->GetColorHotTo();
        look.TextColor = A->GetCaptionTextColorDown();
        look.BorderColor = A->GetBorderDownColor();
        look.HorzGradient = A->GetGradientDirectionDown() == gdHorizontal;
        look.Glyph = FGlyphDown;
        break;
    case lsHot:
        look.Color = A->GetColorHot();
        look.ColorTo = A->GetColorHotTo();
        look.TextColor = A->GetCaptionTextColorHot();
        look.BorderColor = A->GetBorderHotColor();
        look.HorzGradient = A->GetGradientDirectionHot() == gdHorizontal;
        look.Glyph = FGlyphHot;
        break;
    }
    if (State != lsDown) {
        look.SectColor = look.Color;
        look.SectColorTo = look.ColorTo;
    }
    if (look.Glyph->GetEmpty() && !FGlyph->GetEmpty()) look.Glyph = FGlyph;
    return look;
}

void TAdvCustomToolBarButton::DrawButtonBackground(TCanvas* ACanvas) {
    AdvToolBar::TButtonAppearance* src = FAppearance;
    if (FParentStyler)
        if (TCustomAdvToolBarStyler* styler = BarStyler()) src = styler->GetButtonAppearance();
    bool hot = FHot || FPropHot;
    bool held = FMouseDownInControl && (GetKeyState(VK_LBUTTON) < 0);
    TLook look;
    if (FState == absDisabled || !GetEnabled()) {
        look = AppearanceLook(FAppearance, lsDisabled);
    } else if ((FStyle == tasCheck && FState == absDown) || (FState == absExclusive && !hot && !held)) {
        look = AppearanceLook(src, lsChecked);
    } else if (FState == absDown || (FState == absExclusive && hot) || held) {
        look = AppearanceLook(src, lsDown);
    } else if (hot) {
        look = AppearanceLook(src, lsHot);
    } else {
        // At rest the face is the button's own, the caption the styler's.
        look = AppearanceLook(FAppearance, lsNormal);
        look.TextColor = src->GetCaptionTextColor();
    }
    PaintLook(ACanvas, look, !IsRotated());
}

// Where DrawButtonContent puts image and caption, worked out step by step.
struct TAdvCustomToolBarButton::TContentLayout {
    String Caption;
    bool Enabled = true;
    bool Rotated = false;
    // Caption size (tw x th, or 0 x button height without caption) and the
    // spacing between image and caption.
    int tw = 0, th = 0, sp = 0;
    // The image: from a list (Index >= 0 and Images), the glyph, or a picture.
    int32_t Index = -1;
    TCustomImageList* Images = nullptr;
    bool FromDisabledList = false;
    TGraphic* Picture = nullptr;
    int gw = 0, gh = 0;
    // The image's top-left, the caption's rectangle and format, and for a
    // turned caption its starting point.
    int X = 0, Y = 0;
    TRect CR;
    UINT Format = DT_SINGLELINE;
    TPoint TP;
};

void TAdvCustomToolBarButton::DrawButtonContent(TCanvas* ACanvas, const TRect& R, TBitmap* G, TColor T) {
    TContentLayout L;
    L.Caption = GetCaption();
    L.Enabled = GetEnabled();
    L.Rotated = IsRotated();
    L.th = FHeight;
    ACanvas->GetFont()->Assign(ContentFont());
    if (FShowCaption) {
        TSize sz = MeasureCaption(ACanvas, L.Caption);
        L.tw = sz.cx;
        L.th = sz.cy;
    }
    L.sp = (L.tw >= 1 && L.th >= 1) ? FSpacing : 0;
    ChooseContentImage(G, L);
    L.CR = R;
    if (L.Rotated)
        PlaceRotatedContent(R, L);
    else
        PlaceContent(R, L);
    KeepContentInside(L);
    if (FDrawPosition->GetEnabled()) {
        L.X = FDrawPosition->GetImageX();
        L.Y = FDrawPosition->GetImageY();
    }
    DrawContentImage(ACanvas, G, L);
    if (L.Caption.empty() || !FShowCaption) return;
    DrawContentCaption(ACanvas, T, L);
}

// The image comes from the image list in force (the disabled list for a
// disabled button), else the glyph, else the picture.
void TAdvCustomToolBarButton::ChooseContentImage(TBitmap* G, TContentLayout& L) const {
    L.Images = ContentImages(L.Index);
    if (!L.Enabled && BarDisabledImages() && L.Images) {
        L.Images = BarDisabledImages();
        L.FromDisabledList = true;
    }
    if (L.Index >= 0 && L.Images) {
        L.gw = L.Images->GetWidth();
        L.gh = L.Images->GetHeight();
    } else if (G && !G->GetEmpty()) {
        L.gw = G->GetWidth();
        L.gh = G->GetHeight();
    } else if (!FPicture->GetEmpty()) {
        L.Picture = (!L.Enabled && !FPictureDisabled->GetEmpty()) ? FPictureDisabled : FPicture;
        L.gw = L.Picture->GetWidth();
        L.gh = L.Picture->GetHeight();
    }
}

// Image and caption centred together, the image on the GlyphPosition side.
void TAdvCustomToolBarButton::PlaceContent(const TRect& R, TContentLayout& L) const {
    using namespace AdvToolBar;
    const int W = R.Right - R.Left, BH = FHeight;
    const int tw = L.tw, th = L.th, gw = L.gw, gh = L.gh, sp = L.sp;
    switch (FGlyphPosition) {
    case gpLeft:
        L.X = (W - tw - gw - sp) / 2;
        L.Y = (BH - gh) / 2;
        L.CR = TRect(L.X + gw + sp, R.Top, R.Right, R.Bottom);
        L.Format |= DT_VCENTER;
        break;
    case gpTop:
        L.X = (W - gw) / 2;
        L.Y = (BH - th - gh - sp) / 2;
        L.CR = TRect(R.Left, L.Y + gh + sp, R.Right, R.Bottom);
        L.Format |= DT_CENTER | DT_TOP;
        break;
    case gpRight:
        L.X = (W - gw) - (W - tw - gw - sp) / 2;
        L.Y = (BH - gh) / 2;
        L.CR = TRect((W - tw - gw - sp) / 2, R.Top, L.X - sp, R.Bottom);
        L.Format |= DT_RIGHT | DT_VCENTER;
        break;
    case gpBottom:
        L.X = (W - gw) / 2;
        L.Y = (BH - gh) - (BH - th - gh - sp) / 2;
        L.CR = TRect(R.Left, L.Y - sp - th, R.Right, L.Y);
        L.Format |= DT_CENTER | DT_VCENTER;
        break;
    }
    if (!FShowCaption && (FGlyphPosition == gpTop || FGlyphPosition == gpBottom)) {
        // No caption height to stack against: the image is centred.
        L.Y = (BH - gh) / 2;
    }
}

// The same on a turned button: the caption runs down (or up) the button.
void TAdvCustomToolBarButton::PlaceRotatedContent(const TRect& R, TContentLayout& L) const {
    using namespace AdvToolBar;
    const int W = R.Right - R.Left, H = R.Bottom - R.Top;
    const int tw = L.tw, th = L.th, gw = L.gw, gh = L.gh, sp = L.sp;
    switch (FGlyphPosition) {
    case gpLeft:
        L.X = (W - gw) / 2;
        L.Y = (H - tw - gh - sp) / 2;
        L.CR = TRect(R.Right - (W - th) / 2, L.Y + gh + sp, R.Right, R.Bottom);
        L.TP = TPoint(L.CR.Left, L.CR.Top);
        break;
    case gpTop:
        L.X = (W - gw) - (W - gw - sp - th) / 2;
        L.Y = (H - gh) / 2;
        L.CR = TRect(R.Left, R.Top + (H - tw) / 2, L.X - sp, R.Bottom);
        L.CR.Left = L.CR.Right - (L.CR.Right - L.CR.Left - th) / 2;
        L.TP = TPoint(L.CR.Left, L.CR.Top);
        break;
    case gpRight:
        L.X = (W - gw) / 2;
        L.Y = (H - gh) - (H - tw - gh - sp) / 2;
        L.CR = TRect(R.Right - (W - th) / 2, R.Top + (H - tw - gh - sp) / 2, R.Right, L.Y - sp);
        L.TP = TPoint(L.CR.Left, L.CR.Top);
        break;
    case gpBottom:
        L.X = (W - gw - sp - th) / 2;
        L.Y = (H - gh) / 2;
        L.CR = TRect(L.X + gw + sp, R.Top, R.Right, R.Bottom);
        L.CR.Left = L.CR.Right - (L.CR.Right - L.CR.Left - th) / 2;
        L.TP = TPoint(L.CR.Left, R.Top + (H - tw) / 2);
        break;
    }
}

// Without AutoSize the content stays inside the button: what does not fit
// starts at the edge and the caption ends in "...".
void TAdvCustomToolBarButton::KeepContentInside(TContentLayout& L) const {
    if (FAutoSize) return;
    if (!L.Rotated && L.X < 0) {
        L.CR.Left += std::abs(L.X) + 1;
        L.X = 1;
        L.Format |= DT_END_ELLIPSIS;
    } else if (L.Rotated && L.Y < 0) {
        L.CR.Top += std::abs(L.Y) + 1;
        L.TP.Y += std::abs(L.Y) + 1;
        L.Y = 1;
        L.Format |= DT_END_ELLIPSIS;
    }
}

// The shadow under a hot image, then the image (through GDI+ on glass).
void TAdvCustomToolBarButton::DrawContentImage(TCanvas* ACanvas, TBitmap* G, const TContentLayout& L) {
    const bool glass = OnGlass();
    const bool fromList = L.Index >= 0 && L.Images;
    const bool hasImage = L.gw > 0 || L.gh > 0;
    if (!glass && hasImage && FMouseInControl && (FHot || FPropHot) && FShaded && L.Enabled && FState == absUp &&
        !FMouseDownInControl && !FGlyphShade->GetEmpty()) {
        if (fromList == FShadedForGlyph) GenerateShade();
        if (!FGlyphShade->GetEmpty()) {
            FGlyphShade->SetTransparent(true);
            ACanvas->Draw(L.X + 2, L.Y + 2, FGlyphShade);
        }
    }
    const bool listEnabled = L.FromDisabledList ? true : L.Enabled;
    if (glass) {
        if (fromList)
            DrawImageListImage(nullptr, ACanvas, TPoint(L.X, L.Y), L.Images, L.Index, listEnabled);
        else if (G && !G->GetEmpty())
            DrawGDIPGraphic(nullptr, ACanvas, TPoint(L.X, L.Y), G, true);
        else if (L.Picture)
            DrawGDIPGraphic(nullptr, ACanvas, TPoint(L.X, L.Y), L.Picture, false);
    } else if (fromList) {
        L.Images->Draw(ACanvas, L.X, L.Y, L.Index, listEnabled);
    } else if (G && !G->GetEmpty()) {
        G->SetTransparentMode(tmAuto);
        G->SetTransparent(true);
        ACanvas->Draw(L.X, L.Y, G);
    } else if (L.Picture) {
        ACanvas->Draw(L.X, L.Y, L.Picture);
    }
}

// The caption: turned, embossed when disabled, through GDI+ on glass, else
// plain text in T.
void TAdvCustomToolBarButton::DrawContentCaption(TCanvas* ACanvas, TColor T, TContentLayout& L) {
    ACanvas->GetFont()->Assign(ContentFont());
    ACanvas->GetBrush()->SetStyle(bsClear);
    if (!FAutoSize) {
        if (L.Rotated && L.TP.Y < 0) {
            L.TP.Y = 1;
            L.Format |= DT_END_ELLIPSIS;
        } else if (!L.Rotated && L.CR.Left < 0) {
            L.CR.Left = 1;
            L.Format = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS;
        }
    }
    if (FDrawPosition->GetEnabled()) {
        L.Format = DT_SINGLELINE | DT_END_ELLIPSIS;
        L.CR = TRect(FDrawPosition->GetTextX(), FDrawPosition->GetTextY(), FWidth, FHeight);
    }
    if (FRotateDirection == rdReverse) L.TP = TPoint(L.CR.Left, L.CR.Bottom - 2);
    const bool disabledLook = FState == absDisabled;
    const String& caption = L.Caption;
    if (L.Rotated) {
        // The caption's font turned a quarter; the vertical text routine
        // underlines the accelerator along it.
        TFont* font = ACanvas->GetFont();
        font->SetOrientation(FRotateDirection == rdReverse ? 900 : -900);
        auto vertical = [&](TPoint at, TColor color) {
            font->SetColor(color);
            ACanvas->GetBrush()->SetStyle(bsClear);
            DrawVerticalText(ACanvas, caption, at);
        };
        if (disabledLook) {
            vertical(L.TP, clBtnHighlight);
            vertical(TPoint(L.TP.X - 1, L.TP.Y - 1), clBtnShadow);
        } else {
            vertical(L.TP, T);
        }
        font->SetOrientation(0);
        return;
    }
    HDC dc = ACanvas->GetHandle();
    SetBkMode(dc, TRANSPARENT);
    const UINT format = L.Format;
    auto draw = [&](const TRect& r, TColor color) {
        ACanvas->GetFont()->SetColor(color);
        HDC hdc = ACanvas->GetHandle();
        RECT rc{r.Left, r.Top, r.Right, r.Bottom};
        DrawTextW(hdc, caption.c_str(), static_cast<int>(caption.size()), &rc, format);
    };
    const TRect& CR = L.CR;
    if (disabledLook) {
        draw(TRect(CR.Left + 1, CR.Top + 1, CR.Right + 1, CR.Bottom + 1), clBtnHighlight);
        draw(CR, clBtnShadow);
    } else if (GlassText()) {
        TFont font;
        font.Assign(ContentFont());
        font.SetColor(T);
        TRect textRect;
        DrawAntiAliasText(ACanvas, taLeftJustify, format, CR, caption, String(), &font, L.Enabled, true, aaClearType,
                          (format & DT_END_ELLIPSIS) != 0, false, textRect);
    } else {
        draw(CR, T);
    }
}

bool TAdvCustomToolBarButton::OnGlass() const {
    IAdvToolBarItemHost* host = FAdvQuickAccessToolBar ? GetHost() : nullptr;
    return host && host->ItemHostOnGlass();
}

bool TAdvCustomToolBarButton::GlassText() const {
    return OnGlass() && !GetHost()->ItemHostFullSize();
}

void TAdvCustomToolBarButton::GenerateShade() {
    TBitmap* source = nullptr;
    TBitmap listImage;
    // From the image the button paints (an action's list image included), so
    // that a hot paint finds its shadow made and does not make it again.
    int32_t index = -1;
    TCustomImageList* images = ContentImages(index);
    if (index >= 0 && images) {
        listImage.SetSize(images->GetWidth(), images->GetHeight());
        TCanvas* lc = listImage.GetCanvas();
        lc->GetBrush()->SetColor(static_cast<TColor>(0xFF00FF));
        lc->FillRect(TRect(0, 0, listImage.GetWidth(), listImage.GetHeight()));
        images->Draw(lc, 0, 0, index, true);
        source = &listImage;
        FShadedForGlyph = false;
    } else if (!FGlyph->GetEmpty()) {
        source = FGlyph;
        FShadedForGlyph = true;
    }
    if (!source) return;
    int w = source->GetWidth(), h = source->GetHeight();
    FGlyphShade->SetSize(w, h);
    TCanvas* sc = FGlyphShade->GetCanvas();
    TCanvas* src = source->GetCanvas();
    TColor key = src->GetPixels(0, h - 1);
    // Grey where the image has colour, the key colour elsewhere.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sc->SetPixels(x, y, src->GetPixels(x, y) == key ? key : static_cast<TColor>(0x808080));
    FGlyphShade->SetTransparentMode(tmAuto);
}

// ---------------------------------------------------------------------------
// TAdvToolBarMenuButton

TAdvToolBarMenuButton::TAdvToolBarMenuButton(TComponent* AOwner) : TAdvCustomToolBarButton(AOwner) {
    FParentStyler = true;
}

void TAdvToolBarMenuButton::DrawButtonBackground(TCanvas* ACanvas) {
    AdvToolBar::TButtonAppearance* A = FAppearance;
    TCustomAdvToolBarStyler* styler = FParentStyler ? BarStyler() : nullptr;
    TCustomAdvMenuStyler* ms = styler ? styler->GetCurrentAdvMenuStyler() : nullptr;
    bool menuBar = FAdvToolBar && FAdvToolBar->GetMenu() && ms;
    TRootItem* root = menuBar ? ms->GetRootItem() : nullptr;
    AdvToolBar::TButtonAppearance* src = styler ? styler->GetButtonAppearance() : A;
    bool hot = FHot || FPropHot;
    bool held = FMouseDownInControl && (GetKeyState(VK_LBUTTON) < 0);
    TLook look;
    if (FState == absDisabled || !GetEnabled()) {
        look = AppearanceLook(A, lsDisabled);
    } else if (FState == absDown || FState == absDropDown || (FState == absExclusive && hot) || held) {
        look = AppearanceLook(src, lsDown);
        // On a menu bar the menu styler's root item gives the pressed look.
        if (root) {
            look.Color = root->GetSelectedColor();
            look.ColorTo = root->GetSelectedColorTo();
            look.SectColor = root->GetHoverColor();
            look.SectColorTo = root->GetHoverColorTo();
            look.TextColor = root->GetSelectedTextColor();
            look.BorderColor = root->GetSelectedBorderColor();
            look.HorzGradient = root->GetSelectedGradientDirection() == AdvMenus::gdHorizontal;
        }
    } else if (FState == absExclusive) {
        look = AppearanceLook(A, lsChecked);
    } else if (hot) {
        look = AppearanceLook(src, lsHot);
        if (root) {
            look.Color = look.SectColor = root->GetHoverColor();
            look.ColorTo = look.SectColorTo = root->GetHoverColorTo();
            look.TextColor = root->GetHoverTextColor();
            look.BorderColor = root->GetHoverBorderColor();
            look.HorzGradient = root->GetHoverGradientDirection() == AdvMenus::gdHorizontal;
        }
    } else {
        look = AppearanceLook(A, lsNormal);
        if (root && FTransparent) {
            look.TextColor = root->GetFont()->GetColor();
        } else if (root) {
            look.Color = look.SectColor = root->GetColor();
            look.ColorTo = look.SectColorTo = root->GetColorTo();
            look.TextColor = root->GetFont()->GetColor();
            look.HorzGradient = root->GetGradientDirection() == AdvMenus::gdHorizontal;
        }
    }
    // A menu button's section lies at the right on a horizontal bar and at
    // the bottom on a vertical one, whatever CanRotate says.
    PaintLook(ACanvas, look, IsHorizontal());
}

// ---------------------------------------------------------------------------
// TAdvToolBarSeparator

TAdvToolBarSeparator::TAdvToolBarSeparator(TComponent* AOwner) : TAdvCustomToolBarControl(AOwner) {
    FAutoSize = true;
    SetBounds(0, 0, 10, 22);
}

void TAdvToolBarSeparator::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TAdvToolBarSeparator*>(Source)) {
        SetSeparatorStyle(s->FSeparatorStyle);
        SetLineColor(s->FLineColor);
        return;
    }
    TAdvCustomToolBarControl::Assign(Source);
}

void TAdvToolBarSeparator::SetSeparatorStyle(TAdvSeparatorStyle Value) {
    if (FSeparatorStyle == Value) return;
    FSeparatorStyle = Value;
    Invalidate();
}

void TAdvToolBarSeparator::SetLineColor(TColor Value) {
    if (FLineColor == Value) return;
    FLineColor = Value;
    Invalidate();
}

void TAdvToolBarSeparator::AdjustSize() {
    if (!FAutoSize || !FAdvToolBar || ComponentState().Contains(csLoading)) return;
    if (IsHorizontal()) {
        int h = FAdvToolBar->GetHeight() - 4;
        if (FAdvToolBar->IsOnRibbonPage()) h -= FAdvToolBar->GetCaptionHeight();
        SetBounds(FLeft, FTop, 10, h);
    } else {
        SetBounds(FLeft, FTop, FAdvToolBar->GetWidth() - 4, 10);
    }
}

void TAdvToolBarSeparator::Paint() {
    if (FSeparatorStyle == ssBlank) return;
    TCanvas* canvas = GetCanvas();
    TRect CL(0, 0, FWidth, FHeight);
    if (IsHorizontal()) {
        int cx = CL.Left + (CL.Right - CL.Left) / 2;
        canvas->GetPen()->SetColor(FLineColor);
        canvas->MoveTo(cx, CL.Top + 3);
        canvas->LineTo(cx, CL.Bottom - 3);
        canvas->GetPen()->SetColor(clWhite);
        canvas->MoveTo(cx + 1, CL.Top + 4);
        canvas->LineTo(cx + 1, CL.Bottom - 2);
    } else {
        int cy = CL.Top + (CL.Bottom - CL.Top) / 2;
        canvas->GetPen()->SetColor(FLineColor);
        canvas->MoveTo(CL.Left + 3, cy);
        canvas->LineTo(CL.Right - 3, cy);
        canvas->GetPen()->SetColor(clWhite);
        canvas->MoveTo(CL.Left + 4, cy + 1);
        canvas->LineTo(CL.Right - 2, cy + 1);
    }
}

// ---------------------------------------------------------------------------
// Published properties

void TAdvToolBarButtonDrawPosition::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TAdvToolBarButtonDrawPosition*>(Source)) {
        FEnabled = s->FEnabled;
        FTextX = s->FTextX;
        FTextY = s->FTextY;
        FImageX = s->FImageX;
        FImageY = s->FImageY;
    }
    // Nothing else carries a draw position: nil or a foreign source leaves
    // it as it is.
}

T_PUBLISHED(TAdvToolBarButtonDrawPosition) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(false);
    P.Prop(L"TextX", &C::GetTextX, &C::SetTextX).Default(0);
    P.Prop(L"TextY", &C::GetTextY, &C::SetTextY).Default(0);
    P.Prop(L"ImageX", &C::GetImageX, &C::SetImageX).Default(0);
    P.Prop(L"ImageY", &C::GetImageY, &C::SetImageY).Default(0);
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(TAdvCustomToolBarControl) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(daTop);
}

namespace {

// The published properties of toolbar buttons; a menu-bar button leaves out
// those of grouping, down state, turned captions and the fixed draw
// position, which the menu bar decides for it.
template <class C>
void PublishToolBarButton(TPublisher<C>& P, bool MenuButton) {
    P.Unit(L"AdvToolBar");
    if (!MenuButton) {
        P.Prop(L"AllowAllUp", &C::GetAllowAllUp, &C::SetAllowAllUp).Default(false);
        P.Prop(L"AutoSize").Default(true);
        P.Prop(L"GroupIndex", &C::GetGroupIndex, &C::SetGroupIndex).Default(0);
        P.Prop(L"Down", &C::GetDown, &C::SetDown).Default(false);
        P.Prop(L"DrawPosition", &C::GetDrawPosition, &C::SetDrawPosition);
        P.Prop(L"PictureDisabled", &C::GetPictureDisabled, &C::SetPictureDisabled);
        P.Prop(L"RotateDirection", &C::GetRotateDirection, &C::SetRotateDirection).Default(rdNormal);
        P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(tasButton);
        P.Prop(L"Transparent", &C::GetTransparent, &C::SetTransparent).Default(true);
    }
    P.Prop(L"Appearance", &C::GetAppearance, &C::SetAppearance);
    P.Prop(L"CanRotate", &C::GetCanRotate, &C::SetCanRotate).Default(true);
    P.Prop(L"GlyphPosition", &C::GetGlyphPosition, &C::SetGlyphPosition).Default(AdvToolBar::gpLeft);
    P.Prop(L"DropDownButton", &C::GetDropDownButton, &C::SetDropDownButton).Default(false);
    P.Prop(L"DropDownMenu", &C::GetDropDownMenu, &C::SetDropDownMenu);
    P.Prop(L"DropDownSplit", &C::GetDropDownSplit, &C::SetDropDownSplit).Default(true);
    P.Prop(L"Glyph", &C::GetGlyph, &C::SetGlyph);
    P.Prop(L"GlyphHot", &C::GetGlyphHot, &C::SetGlyphHot);
    P.Prop(L"GlyphDown", &C::GetGlyphDown, &C::SetGlyphDown);
    P.Prop(L"GlyphDisabled", &C::GetGlyphDisabled, &C::SetGlyphDisabled);
    P.Prop(L"GlyphChecked", &C::GetGlyphChecked, &C::SetGlyphChecked);
    P.Prop(L"Picture", &C::GetPicture, &C::SetPicture);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"ParentStyler", &C::GetParentStyler, &C::SetParentStyler).Default(true);
    P.Prop(L"Shaded", &C::GetShaded, &C::SetShaded).Default(true);
    P.Prop(L"ShowCaption", &C::GetShowCaption, &C::SetShowCaption).Default(false);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Stored(false);
    P.Prop(L"OnMouseEnter", &C::OnMouseEnter);
    P.Prop(L"OnMouseLeave", &C::OnMouseLeave);
    P.Prop(L"OnDropDown", &C::OnDropDown);
}

}  // namespace

T_PUBLISHED(TAdvToolBarButton) { PublishToolBarButton(P, false); }

T_PUBLISHED(TAdvToolBarMenuButton) { PublishToolBarButton(P, true); }

T_PUBLISHED(TAdvToolBarSeparator) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"SeparatorStyle", &C::GetSeparatorStyle, &C::SetSeparatorStyle).Default(ssOffice2003);
    P.Prop(L"LineColor", &C::GetLineColor, &C::SetLineColor).Type(TypeInfoTColor()).Default(clBtnShadow);
}
