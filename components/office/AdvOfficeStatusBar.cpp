#include "AdvOfficeStatusBar.h"

#include "AdvGlowButton.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "Forms.h"
#include "OfficeStylerControls.h"
#include "StdActns.h"
#include <commctrl.h>
#include <windowsx.h>
#include "HTMLEngine.h"
#include "SysUtils.h"
#include "TypInfo.h"

#include <algorithm>

using namespace AdvOfficeStatusBar;

// ---------------------------------------------------------------------------
// Appearance and styler

namespace AdvOfficeStatusBar {

void TVistaBackground::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TVistaBackground*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FSteps = s->FSteps;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorMirror = s->FColorMirror;
    FColorMirrorTo = s->FColorMirrorTo;
    FColorDown = s->FColorDown;
    FColorDownTo = s->FColorDownTo;
    FColorMirrorDown = s->FColorMirrorDown;
    FColorMirrorDownTo = s->FColorMirrorDownTo;
    FBorderColor = s->FBorderColor;
    FBorderColorDown = s->FBorderColorDown;
    FTextColor = s->FTextColor;
    FTextColorDown = s->FTextColorDown;
    FColorHot = s->FColorHot;
    FColorHotTo = s->FColorHotTo;
    FColorMirrorHot = s->FColorMirrorHot;
    FColorMirrorHotTo = s->FColorMirrorHotTo;
    FBorderColorHot = s->FBorderColorHot;
    FTextColorHot = s->FTextColorHot;
    SetTextStyle(s->FTextStyle);
}

}  // namespace AdvOfficeStatusBar

namespace AdvOfficeStatusBar {

}  // namespace AdvOfficeStatusBar

TCustomAdvOfficeStatusBarStyler::TCustomAdvOfficeStatusBarStyler(TComponent* AOwner)
    : TComponent(AOwner),
      FControlList(new TDbgList()),
      FPanelAppearanceLight(Create<AdvOfficeStatusBar::TVistaBackground>()),
      FPanelAppearanceDark(Create<AdvOfficeStatusBar::TVistaBackground>()) {
    FPanelAppearanceLight->OnChange = TNotifyEvent(this, &TCustomAdvOfficeStatusBarStyler::AppearanceChanged);
    FPanelAppearanceDark->OnChange = TNotifyEvent(this, &TCustomAdvOfficeStatusBarStyler::AppearanceChanged);
}

TCustomAdvOfficeStatusBarStyler::~TCustomAdvOfficeStatusBarStyler() {
    FreeAndNil(FControlList);
    FreeAndNil(FPanelAppearanceLight);
    FreeAndNil(FPanelAppearanceDark);
}

void TCustomAdvOfficeStatusBarStyler::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomAdvOfficeStatusBarStyler*>(Source)) {
        FAutoThemeAdapt = s->FAutoThemeAdapt;
        FPanelAppearanceLight->Assign(s->FPanelAppearanceLight);
        FPanelAppearanceDark->Assign(s->FPanelAppearanceDark);
        SetBorderColor(s->FBorderColor);
        return;
    }
    TComponent::Assign(Source);
}

void TCustomAdvOfficeStatusBarStyler::AddControl(TCustomControl* AControl) {
    if (!AControl) return;
    FControlList->Add(static_cast<TObject*>(AControl));
    // A list membership, linked until the control or the styler goes.
    AControl->FreeNotification(this);
}

void TCustomAdvOfficeStatusBarStyler::RemoveControl(TCustomControl* AControl) {
    int32_t i = FControlList->IndexOf(static_cast<TObject*>(AControl));
    if (i >= 0) FControlList->Delete(i);
}

void TCustomAdvOfficeStatusBarStyler::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove || ComponentState().Contains(csDestroying) || !FControlList) return;
    while (FControlList->Remove(static_cast<TObject*>(AComponent)) >= 0) {
    }
}

void TCustomAdvOfficeStatusBarStyler::SetBorderColor(TColor Value) {
    if (FBorderColor == Value) return;
    FBorderColor = Value;
    Change(ckColors);
}

void TCustomAdvOfficeStatusBarStyler::Change(TChangeKind) {
    if (ComponentState().Contains(csLoading)) return;
    TellStylerControls<TAdvOfficeStatusBar>(FControlList, [](TAdvOfficeStatusBar* bar) { bar->Invalidate(); });
}

// ---------------------------------------------------------------------------
// Progress settings

void TProgressStyle::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TProgressStyle*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FMin = s->FMin;
    FMax = s->FMax;
    FPosition = s->FPosition;
    FIndication = s->FIndication;
    FBackground = s->FBackground;
    FLevel0Color = s->FLevel0Color;
    FLevel0ColorTo = s->FLevel0ColorTo;
    FLevel1Color = s->FLevel1Color;
    FLevel1ColorTo = s->FLevel1ColorTo;
    FLevel2Color = s->FLevel2Color;
    FLevel2ColorTo = s->FLevel2ColorTo;
    FLevel3Color = s->FLevel3Color;
    FLevel3ColorTo = s->FLevel3ColorTo;
    FLevel1Perc = s->FLevel1Perc;
    FLevel2Perc = s->FLevel2Perc;
    FBorderColor = s->FBorderColor;
    FShowBorder = s->FShowBorder;
    FStacked = s->FStacked;
    FShowPercentage = s->FShowPercentage;
    FShowGradient = s->FShowGradient;
    FCompletionSmooth = s->FCompletionSmooth;
    FPrefix = s->FPrefix;
    FSuffix = s->FSuffix;
    FLastPercent = Percent();
    Changed();
}

int32_t TProgressStyle::Percent() const {
    if (FMax > FMin) return int32_t(Round(double(FPosition - FMin) / (FMax - FMin) * 100));
    if (FMax < FMin) return int32_t(Round(double(FPosition - FMin) * 100));
    return 0;
}

void TProgressStyle::Changed() {
    if (!FOwner) return;
    if (TAdvOfficeStatusBar* bar = FOwner->StatusBar()) bar->InvalidatePanel(FOwner->GetIndex());
}

// The gauge repaints whenever the number it shows changes: the per cent,
// or the position itself when the panel shows the position.
void TProgressStyle::RangeChanged() {
    int32_t p = Percent();
    if (p != FLastPercent || FIndication != piPercentage) {
        FLastPercent = p;
        Changed();
    }
}

void TProgressStyle::SetMin(int32_t Value) {
    if (FMin == Value) return;
    FMin = Value;
    RangeChanged();
}

void TProgressStyle::SetMax(int32_t Value) {
    if (FMax == Value) return;
    FMax = Value;
    RangeChanged();
}

void TProgressStyle::SetPosition(int32_t Value) {
    if (FPosition == Value) return;
    FPosition = Value;
    RangeChanged();
}

// ---------------------------------------------------------------------------
// Panels

TAdvOfficeStatusPanel::TAdvOfficeStatusPanel(TCollection* Collection)
    : TCollectionItem(nullptr),
      FProgress(new TProgressStyle(this)),
      FImageIndexes(new TStringList()),
      FOfficeHint(new TAdvHintInfo()) {
    FDateFormat = FormatSettings().ShortDateFormat;
    FTimeFormat = FormatSettings().LongTimeFormat;
    SetCollection(Collection);
    if (TAdvOfficeStatusBar* bar = StatusBar()) FBiDiMode = bar->GetBiDiMode();
}

TAdvOfficeStatusPanel::~TAdvOfficeStatusPanel() {
    FreeAndNil(FProgress);
    FreeAndNil(FImageIndexes);
    FreeAndNil(FOfficeHint);
}

TAdvOfficeStatusBar* TAdvOfficeStatusPanel::StatusBar() const {
    auto* panels = dynamic_cast<TAdvOfficeStatusPanels*>(GetCollection());
    return panels ? panels->GetStatusBar() : nullptr;
}

void TAdvOfficeStatusPanel::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TAdvOfficeStatusPanel*>(Source);
    if (!s) {
        TCollectionItem::Assign(Source);
        return;
    }
    FText = s->FText;
    FWidth = s->FWidth;
    FAlignment = s->FAlignment;
    FBevel = s->FBevel;
    FStyle = s->FStyle;
    FDateFormat = s->FDateFormat;
    FTimeFormat = s->FTimeFormat;
    FProgress->Assign(s->FProgress);
    FOfficeHint->Assign(s->FOfficeHint);
    FAppearanceStyle = s->FAppearanceStyle;
    FAutoSize = s->FAutoSize;
    FMinWidth = s->FMinWidth;
    Changed(true);
}

String TAdvOfficeStatusPanel::GetDisplayName() const {
    return FText.empty() ? TCollectionItem::GetDisplayName() : FText;
}

void TAdvOfficeStatusPanel::Notify() {
    auto* panels = dynamic_cast<TAdvOfficeStatusPanels*>(GetCollection());
    if (panels && panels->FOnChange) panels->FOnChange(panels);
}

void TAdvOfficeStatusPanel::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    Changed(false);
    if (FAutoSize)
        if (TAdvOfficeStatusBar* bar = StatusBar()) bar->AutoSizePanels();
}

void TAdvOfficeStatusPanel::SetWidth(int32_t Value) {
    if (FWidth == Value) return;
    FWidth = Value;
    Changed(true);
    Notify();
}

void TAdvOfficeStatusPanel::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    if (Value)
        if (TAdvOfficeStatusBar* bar = StatusBar()) bar->AutoSizePanels();
}

void TAdvOfficeStatusPanel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Changed(false);
    Notify();
}

void TAdvOfficeStatusPanel::SetStyle(TAdvOfficeStatusPanelStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Changed(false);
    Notify();
}

void TAdvOfficeStatusPanel::SetAppearanceStyle(TPanelAppearanceStyle Value) {
    if (FAppearanceStyle == Value) return;
    FAppearanceStyle = Value;
    Changed(true);
    Notify();
}

void TAdvOfficeStatusPanel::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Changed(false);
    Notify();
}

void TAdvOfficeStatusPanel::SetButton(bool Value) {
    if (FButton == Value) return;
    FButton = Value;
    Changed(true);
    Notify();
}

void TAdvOfficeStatusPanel::SetDateFormat(const String& Value) {
    FDateFormat = Value;
    Changed(true);
    Notify();
}

void TAdvOfficeStatusPanel::SetTimeFormat(const String& Value) {
    FTimeFormat = Value;
    Changed(true);
    Notify();
}

void TAdvOfficeStatusPanel::SetImageIndex(int32_t Value) {
    FImageIndex = Value;
    Changed(true);
    Notify();
}

void TAdvOfficeStatusPanel::SetHTMLOffsetX(int32_t Value) {
    FHTMLOffsetX = Value;
    Changed(true);
    Notify();
}

void TAdvOfficeStatusPanel::SetHTMLOffsetY(int32_t Value) {
    FHTMLOffsetY = Value;
    Changed(true);
    Notify();
}

void TAdvOfficeStatusPanel::SetAnimationImages(TCustomImageList* Value) {
    if (TAdvOfficeStatusBar* bar = StatusBar()) {
        // The bar watches the list for its panels: its link to the old list
        // stays while the bar's own images or another panel still use it.
        TCustomImageList* const shared = bar->PanelAnimationImages(FAnimationImages, this);
        SetWatchedIn(this, bar, FAnimationImages, Value, bar->FImages, bar->FDisabledImages, shared);
    } else {
        FAnimationImages = Value;
    }
    FAnimIndex = 0;
    Changed(true);
}

void TAdvOfficeStatusPanel::SetAnimated(bool Value) {
    FAnimated = Value;
    Changed(true);
}

void TAdvOfficeStatusPanel::SetProgress(TProgressStyle* Value) {
    FProgress->Assign(Value);
    Changed(true);
}

void TAdvOfficeStatusPanel::SetBiDiMode(TBiDiMode Value) {
    if (FBiDiMode == Value) return;
    FBiDiMode = Value;
    FParentBiDiMode = false;
    Changed(false);
}

void TAdvOfficeStatusPanel::SetParentBiDiMode(bool Value) {
    FParentBiDiMode = Value;
    if (Value)
        if (TAdvOfficeStatusBar* bar = StatusBar()) {
            FBiDiMode = bar->GetBiDiMode();
            Changed(false);
        }
}

void TAdvOfficeStatusPanel::StepIt() {
    if (FProgress->GetPosition() < FProgress->GetMax()) FProgress->SetPosition(FProgress->GetPosition() + 1);
}

int32_t TAdvOfficeStatusPanel::GetImageIndexes(int32_t Index) const {
    if (Index < 0 || Index >= FImageIndexes->Count()) return -1;
    return StrToIntDef(FImageIndexes->Get(Index), -1);
}

void TAdvOfficeStatusPanel::SetImageIndexes(int32_t Index, int32_t Value) {
    if (Index < 0) return;
    while (FImageIndexes->Count() <= Index) FImageIndexes->Add(L"-1");
    FImageIndexes->SetStrings(Index, IntToStr(Value));
    Changed(false);
}

void TAdvOfficeStatusPanel::ClearImageIndexes() {
    FImageIndexes->Clear();
    Changed(false);
}

TAdvOfficeStatusPanels::TAdvOfficeStatusPanels(TAdvOfficeStatusBar* StatusBar)
    : TCollection(CollectionItemClass<TAdvOfficeStatusPanel>()), FStatusBar(StatusBar) {}

TPersistent* TAdvOfficeStatusPanels::GetOwner() const { return FStatusBar; }

void TAdvOfficeStatusPanels::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (!FStatusBar) return;
    if (Item) FStatusBar->InvalidatePanel(FStatusBar->GetSimplePanel() ? -1 : Item->GetIndex());
    // A changed panel shows at once, not at the next idle paint; the panels
    // leaving with a bar that is going are not painted.
    if (!FStatusBar->FDestroying) {
        // An owner-drawn panel's handler may free the bar, and these panels
        // with it.
        TFreeGuard guard(FStatusBar);
        FStatusBar->Repaint();
        if (guard.Freed()) return;
    }
    if (FOnChange) FOnChange(this);
}

namespace AdvOfficeStatusBar {

TDummyHintControl::TDummyHintControl(TComponent* AOwner) : TControl(AOwner), FOfficeHint(new TAdvHintInfo()) {
    SetVisible(false);
}

TDummyHintControl::~TDummyHintControl() { FreeAndNil(FOfficeHint); }

}  // namespace AdvOfficeStatusBar

// ---------------------------------------------------------------------------
// TAdvOfficeStatusBar

TAdvOfficeStatusBar::TAdvOfficeStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner), FPanels(new TAdvOfficeStatusPanels(this)) {
    ControlStyle.Include(csCaptureMouse);
    ControlStyle.Include(csClickEvents);
    ControlStyle.Include(csDoubleClicks);
    ControlStyle.Include(csAcceptsControls);
    SetDoubleBuffered(true);
    FInternalStyler = Create<TCustomAdvOfficeStatusBarStyler>(this);
    FInternalStyler->SetName(L"InternalStyler");
    FInternalStyler->SetSubComponent(true);
    SetCurrentStyler(FInternalStyler);
    FPanels->FOnChange = TNotifyEvent(this, &TAdvOfficeStatusBar::PanelsChanged);
    FHintControl = Create<TDummyHintControl>(this);
    FHintControl->SetParent(this);
    SetColor(clBtnFace);
    SetParentColor(false);
    SetAlign(alBottom);
    SetBounds(0, 0, 200, 19);
    ApplySystemFont();
}

TAdvOfficeStatusBar::~TAdvOfficeStatusBar() {
    FDestroying = true;
    if (FStyler) FStyler->RemoveControl(this);
    if (FInternalStyler) FInternalStyler->RemoveControl(this);
    delete FPanels;
    FPanels = nullptr;
}

void TAdvOfficeStatusBar::PanelsChanged(TObject*) {
    if (FPanels && FPanels->UpdateCount() == 0 && !FDestroying) Repaint();
}

void TAdvOfficeStatusBar::SetCurrentStyler(TCustomAdvOfficeStatusBarStyler* Value) {
    FCurrentStyler = Value;
    if (Value && Value->GetControlList()->IndexOf(static_cast<TObject*>(this)) < 0) Value->AddControl(this);
}

void TAdvOfficeStatusBar::SetStyler(TCustomAdvOfficeStatusBarStyler* Value) {
    if (Value && FStyler == Value) return;
    if (FStyler) FStyler->RemoveControl(this);
    SetWatched(this, FStyler, Value);
    SetCurrentStyler(Value ? Value : FInternalStyler);
    Invalidate();
}

void TAdvOfficeStatusBar::RemoveStyler() {
    SetCurrentStyler(FInternalStyler);
    Invalidate();
}

void TAdvOfficeStatusBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    ClearWatched(FPictureContainer, AComponent);
    if (FDestroying) return;
    ClearWatched(FImages, AComponent);
    ClearWatched(FDisabledImages, AComponent);
    if (FPanels)
        for (int i = 0; i < FPanels->Count(); ++i)
            ClearWatched(FPanels->Items(i)->FAnimationImages, AComponent);
    if (ClearWatched(FStyler, AComponent)) {
        SetCurrentStyler(FInternalStyler);
        Invalidate();
    }
}

void TAdvOfficeStatusBar::Loaded() {
    TCustomControl::Loaded();
    FOldCursor = GetCursor();
    UpdateStatusPanels();
    ApplySystemFont();
    AutoSizePanels();
}

void TAdvOfficeStatusBar::CreateParams(TCreateParams& Params) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    TCustomControl::CreateParams(Params);
}

void TAdvOfficeStatusBar::CreateWnd() {
    // The new window's size reaches resize handlers, which may free it.
    TFreeGuard createGuard(this);
    TCustomControl::CreateWnd();
    if (createGuard.Freed()) return;
    FTimerID = SetTimer(GetHandle(), 111, 100, nullptr);
}

// With the system font the bar keeps its height and font whatever the form's
// scaling: only its place moves with it.
void TAdvOfficeStatusBar::ChangeScale(int M, int D) {
    if (!FUseSystemFont) {
        TCustomControl::ChangeScale(M, D);
        return;
    }
    if (M == D || D == 0) return;
    SetBounds(GetLeft(), MulDiv(GetTop(), M, D), GetWidth(), GetHeight());
}

void TAdvOfficeStatusBar::ApplySystemFont() {
    if (!FUseSystemFont || ComponentState().Contains(csLoading) || !Screen) return;
    GetFont()->Assign(Screen->GetHintFont());
}

void TAdvOfficeStatusBar::SetUseSystemFont(bool Value) {
    FUseSystemFont = Value;
    if (Value) {
        SetParentFont(false);
        ApplySystemFont();
    }
}

void TAdvOfficeStatusBar::SetParentFontProp(bool Value) {
    if (Value && FUseSystemFont) FUseSystemFont = false;
    SetParentFont(Value);
}

void TAdvOfficeStatusBar::SetShowSplitter(bool Value) {
    if (FShowSplitter == Value) return;
    FShowSplitter = Value;
    Invalidate();
}

void TAdvOfficeStatusBar::SetSimplePanel(bool Value) {
    if (FSimplePanel == Value) return;
    FSimplePanel = Value;
    Invalidate();
}

void TAdvOfficeStatusBar::SetSimpleText(const String& Value) {
    if (FSimpleText == Value) return;
    FSimpleText = Value;
    Invalidate();
}

void TAdvOfficeStatusBar::SetSizeGrip(bool Value) {
    if (FSizeGrip == Value) return;
    FSizeGrip = Value;
    if (HandleAllocated()) RecreateWnd();
    Invalidate();
}

void TAdvOfficeStatusBar::SetStretchPanel(int32_t Value) {
    if (Value < -1 || Value >= FPanels->Count()) return;
    FStretchPanel = Value;
    Invalidate();
}

void TAdvOfficeStatusBar::SetAntiAlias(TAntiAlias Value) {
    FAntiAlias = Value;
    Invalidate();
}

void TAdvOfficeStatusBar::SetImages(TCustomImageList* Value) {
    TCustomImageList* const panels = PanelAnimationImages(FImages, nullptr);
    SetWatched(this, FImages, Value, FDisabledImages, panels);
    Invalidate();
}

void TAdvOfficeStatusBar::SetDisabledImages(TCustomImageList* Value) {
    TCustomImageList* const panels = PanelAnimationImages(FDisabledImages, nullptr);
    SetWatched(this, FDisabledImages, Value, FImages, panels);
    Invalidate();
}

TCustomImageList* TAdvOfficeStatusBar::PanelAnimationImages(TCustomImageList* List,
                                                            const TAdvOfficeStatusPanel* Except) const {
    if (!List || !FPanels) return nullptr;
    for (int i = 0; i < FPanels->Count(); ++i) {
        const TAdvOfficeStatusPanel* p = FPanels->Items(i);
        if (p != Except && p->FAnimationImages == List) return List;
    }
    return nullptr;
}

void TAdvOfficeStatusBar::SetPictureContainer(TPictureContainer* Value) {
    SetWatched(this, FPictureContainer, Value);
}

void TAdvOfficeStatusBar::SetColorTones(const TColorTones& ATones) {
    // Empty tones end the flat look and are applied like any others: the
    // styler's colours come back when its style is set again.
    FMetro = !TonesAreEmpty(ATones);
    TCustomAdvOfficeStatusBarStyler* styler = FCurrentStyler;
    styler->SetBorderColor(ATones.Background.BorderColor);
    auto fill = [&](AdvOfficeStatusBar::TVistaBackground* a, const TColorTone& face) {
        a->SetBorderColor(clNone);
        a->SetColor(face.BrushColor);
        a->SetColorTo(face.BrushColor);
        a->SetColorMirror(face.BrushColor);
        a->SetColorMirrorTo(face.BrushColor);
        a->SetTextColor(face.TextColor);
        a->SetColorHot(ATones.Hover.BrushColor);
        a->SetColorHotTo(ATones.Hover.BrushColor);
        a->SetColorMirrorHot(ATones.Hover.BrushColor);
        a->SetColorMirrorHotTo(ATones.Hover.BrushColor);
        a->SetBorderColorHot(ATones.Hover.BorderColor);
        a->SetTextColorHot(ATones.Hover.TextColor);
        a->SetColorDown(ATones.Selected.BrushColor);
        a->SetColorDownTo(ATones.Selected.BrushColor);
        a->SetColorMirrorDown(ATones.Selected.BrushColor);
        a->SetColorMirrorDownTo(ATones.Selected.BrushColor);
        a->SetBorderColorDown(ATones.Selected.BorderColor);
        a->SetTextColorDown(ATones.Selected.TextColor);
    };
    fill(styler->GetPanelAppearanceLight(), ATones.Background);
    fill(styler->GetPanelAppearanceDark(), ATones.Foreground);
    Invalidate();
}

// ---------------------------------------------------------------------------
// Geometry

namespace {

int32_t SumOfWidths(TAdvOfficeStatusPanels* Panels, int32_t Except) {
    int32_t sum = 0;
    for (int i = 0; i < Panels->Count(); ++i)
        if (i != Except) sum += Panels->Items(i)->GetWidth();
    return sum;
}

}  // namespace

void TAdvOfficeStatusBar::GetPanelRect(int32_t Index, TRect& R) {
    R = TRect(-1, -1, -1, -1);
    if (Index < 0 || Index >= FPanels->Count()) return;
    int32_t x = 0;
    const int32_t last = FPanels->Count() - 1;
    for (int32_t i = 0; i <= Index; ++i) {
        int32_t end;
        if (i == FStretchPanel)
            end = std::max(x, FWidth - SumOfWidths(FPanels, i) + x);
        else if (i == last)
            end = std::max(FWidth - 1, x);
        else
            end = x + FPanels->Items(i)->GetWidth();
        if (i == Index) R = TRect(x, 1, end, FHeight - 1);
        x = end;
    }
}

TRect TAdvOfficeStatusBar::GetPanelPaintRect(int32_t Index) {
    if (Index < 0 || Index >= FPanels->Count()) return TRect(-1, -1, -1, -1);
    int32_t x = 0;
    const int32_t last = FPanels->Count() - 1;
    TRect r;
    for (int32_t i = 0; i <= Index; ++i) {
        int32_t end;
        if (i == FStretchPanel)
            end = std::max(x, FWidth + x - SumOfWidths(FPanels, i));
        else if (i == last && FStretchPanel == -1)
            end = std::max(FWidth, x);
        else
            end = x + FPanels->Items(i)->GetWidth();
        // The next panel starts where this one ends, as the hit rectangles
        // do, so a stretched panel is never painted over.
        r = TRect(x == 0 ? 1 : x, 0, end == FWidth - 1 ? FWidth - 2 : end, FHeight - 1);
        x = end;
    }
    return r;
}

int32_t TAdvOfficeStatusBar::GetPanel(int32_t X) {
    for (int32_t i = 0; i < FPanels->Count(); ++i) {
        TRect r;
        GetPanelRect(i, r);
        if (X >= r.Left && X <= r.Right) return i;
    }
    return -1;
}

int32_t TAdvOfficeStatusBar::IndexOfPanel(TAdvOfficeStatusPanel* Panel) const {
    for (int32_t i = 0; i < FPanels->Count(); ++i)
        if (FPanels->Items(i) == Panel) return i;
    return -1;
}

bool TAdvOfficeStatusBar::IsLastPanel(TAdvOfficeStatusPanel* Panel) const {
    return FPanels->Count() > 0 && IndexOfPanel(Panel) == FPanels->Count() - 1;
}

void TAdvOfficeStatusBar::InvalidatePanel(int32_t Index) {
    if (!HandleAllocated()) return;
    if (Index < 0 || Index >= FPanels->Count()) {
        Invalidate();
        return;
    }
    TRect r;
    GetPanelRect(Index, r);
    RECT rc = r;
    InvalidateRect(GetHandle(), &rc, FALSE);
}

bool TAdvOfficeStatusBar::SizeGripAllowed() {
    auto* form = dynamic_cast<TCustomForm*>(GetParent());
    if (!form) return false;
    for (int i = 0; i < form->GetControlCount(); ++i)
        if (dynamic_cast<TAdvToolBarPager*>(form->GetControl(i))) return true;
    return form->GetBorderStyle() == bsSizeable || form->GetBorderStyle() == bsSizeToolWin;
}

bool TAdvOfficeStatusBar::SizeGripVisible() {
    if (!FSizeGrip || !SizeGripAllowed()) return false;
    auto* form = dynamic_cast<TCustomForm*>(GetParent());
    if (form && form->HandleAllocated()) {
        WINDOWPLACEMENT wp{};
        wp.length = sizeof(wp);
        if (GetWindowPlacement(form->GetHandle(), &wp) && wp.showCmd == SW_MAXIMIZE) return false;
    }
    return true;
}

bool TAdvOfficeStatusBar::DoHint() {
    if (!OnHint) return false;
    OnHint(this);
    return true;
}

bool TAdvOfficeStatusBar::ExecuteAction(TBasicAction* Action) {
    if (FAutoHint && dynamic_cast<THintAction*>(Action)) {
        TFreeGuard guard(this);
        bool handled = DoHint();
        if (guard.Freed()) return true;
        if (!handled) {
            String hint = static_cast<THintAction*>(Action)->GetHint();
            if (FSimplePanel || FPanels->Count() == 0)
                SetSimpleText(hint);
            else
                FPanels->Items(0)->SetText(hint);
            return true;
        }
    }
    return TCustomControl::ExecuteAction(Action);
}

void TAdvOfficeStatusBar::FlipChildren(bool) {
    if (!HandleAllocated() || FSimplePanel || FPanels->Count() == 0) return;
    int32_t firstWidth = FPanels->Items(0)->GetWidth();
    TAdvOfficeStatusPanels copy(nullptr);
    copy.Assign(FPanels);
    FPanels->BeginUpdate();
    const int n = FPanels->Count();
    for (int i = 0; i < n; ++i) FPanels->Items(i)->Assign(copy.Items(n - 1 - i));
    int32_t others = 0;
    for (int i = 0; i < n - 1; ++i) others += FPanels->Items(i)->GetWidth();
    FPanels->Items(n - 1)->SetWidth(firstWidth);
    FPanels->Items(0)->SetWidth(GetClientWidth() - (others - FPanels->Items(0)->GetWidth()) - firstWidth);
    FPanels->EndUpdate();
}

// ---------------------------------------------------------------------------
// Timer, sizing of panels, mouse

void TAdvOfficeStatusBar::UpdateStatusPanels() {
    if (FDestroying || !FPanels) return;
    for (int i = 0; i < FPanels->Count(); ++i) {
        TAdvOfficeStatusPanel* p = FPanels->Items(i);
        switch (p->GetStyle()) {
        case psHTML:
            if ((FTimerCount == 5 || FTimerCount == 10) && UpperCase(p->GetText()).find(L"<BLINK") != String::npos) {
                String text = p->GetText();
                p->SetText(L"");
                p->SetText(text);
            }
            break;
        case psTime: p->SetText(FormatDateTime(p->GetTimeFormat(), Now())); break;
        case psDate: p->SetText(FormatDateTime(p->GetDateFormat(), Now())); break;
        case psNumLock: p->SetText((GetKeyState(VK_NUMLOCK) & 1) ? L"NUM" : L""); break;
        case psCapsLock: p->SetText((GetKeyState(VK_CAPITAL) & 1) ? L"CAP" : L""); break;
        case psScrollLock: p->SetText((GetKeyState(VK_SCROLL) & 1) ? L"SCRL" : L""); break;
        case psAnimation:
            if (p->FAnimationImages && FTimerCount % (p->FAnimationDelay + 1) == 0) {
                int count = p->FAnimationImages->GetCount();
                p->FAnimIndex = count > 0 ? (p->FAnimIndex + 1) % count : 0;
                String text = p->GetText();
                p->SetText(L"*");
                p->SetText(text);
            }
            break;
        default: break;
        }
    }
}

void TAdvOfficeStatusBar::WMTimer() {
    UpdateStatusPanels();
    if (++FTimerCount > 10) FTimerCount = 0;
}

void TAdvOfficeStatusBar::AutoSizePanels() {
    if (!FPanels || ComponentState().Contains(csLoading)) return;
    TTextMeasure measure;
    TCanvas* canvas = measure.Canvas();
    for (int i = 0; i < FPanels->Count(); ++i) {
        TAdvOfficeStatusPanel* p = FPanels->Items(i);
        if (!p->GetAutoSize()) continue;
        canvas->GetFont()->Assign(GetFont());
        int32_t imageWidth = 0;
        String text;
        switch (p->GetStyle()) {
        case psHTML: {
            String anchor, plain, focused;
            int32_t ex = 0, ey = 0, links = 0, hit = -1;
            TRect hr;
            DrawHtmlText(canvas, p->GetText(), TRect(0, 0, 4096, 100), FImages, 0, 0, -1, -1, 1, false, true, false,
                         false, true, false, false, 1.0, FURLColor, clNone, clNone, clGray, anchor, plain, focused, ex,
                         ey, links, hit, hr, nullptr, FPictureContainer, 0);
            p->SetWidth(std::max(ex + 10, p->GetMinWidth()));
            continue;
        }
        case psText:
        case psTime:
        case psDate: text = p->GetText(); break;
        case psNumLock: text = L"NUM"; break;
        case psCapsLock: text = L"CAP"; break;
        case psScrollLock: text = L"SCRL"; break;
        case psImage:
            text = p->GetText();
            if (FImages && p->GetImageIndex() >= 0) imageWidth = FImages->GetWidth();
            break;
        default: continue;
        }
        if (text.empty()) continue;
        TRect tr;
        DrawPanelText(canvas, p->GetAlignment(), DT_END_ELLIPSIS | DT_SINGLELINE | DT_VCENTER, tr, false, true,
                      FAntiAlias, false, true, GetFont(), text, TRect(0, 0, 1000, 100));
        int32_t w = std::max(tr.Width() + imageWidth + 12, p->GetMinWidth());
        if (FSizeGrip && i == FPanels->Count() - 1) w += 16;
        p->SetWidth(w);
    }
}

String TAdvOfficeStatusBar::AnchorAt(int32_t X, int32_t Y) {
    String text;
    TRect r;
    // The text is laid out as the paint lays it out: the same font,
    // rectangle and alignment.
    TBitmap measure(1, 1);
    TCanvas* canvas = measure.GetCanvas();
    canvas->GetFont()->Assign(GetFont());
    if (FSimplePanel) {
        text = FSimpleText;
        if (PosNoCase(L"href", text) == 0) return L"";
        r = SimpleTextRect(canvas);
    } else {
        int32_t i = GetPanel(X);
        if (i < 0 || FPanels->Items(i)->GetStyle() != psHTML || !FCurrentStyler) return L"";
        TAdvOfficeStatusPanel* p = FPanels->Items(i);
        text = p->GetText();
        if (PosNoCase(L"href", text) == 0) return L"";
        const TRect content = PanelContentRect(p, PanelFaceRect(GetPanelPaintRect(i)));
        if (content.Right <= content.Left) return L"";
        AdvOfficeStatusBar::TVistaBackground* ap = p->GetAppearanceStyle() == psDark
                                                       ? FCurrentStyler->GetPanelAppearanceDark()
                                                       : FCurrentStyler->GetPanelAppearanceLight();
        canvas->GetFont()->SetStyle(ap->GetTextStyle());
        r = HTMLTextRect(canvas, p, content, PanelAlignment(p));
    }
    String anchor, plain, focused;
    int32_t ex = 0, ey = 0, links = 0, hit = -1;
    TRect hr;
    if (!DrawHtmlText(canvas, text, r, FImages, X, Y, -1, -1, 1, true, false, false, false, true, false, false, 1.0,
                      FURLColor, clNone, clNone, clGray, anchor, plain, focused, ex, ey, links, hit, hr, nullptr,
                      FPictureContainer, 0))
        return L"";
    return anchor;
}

void TAdvOfficeStatusBar::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseMove(Shift, X, Y);
    if (guard.Freed()) return;
    int32_t panel = FSimplePanel ? -1 : GetPanel(X);
    if (panel != FMousePanel) {
        FMousePanel = panel;
        if (Application) Application->CancelHint();
    }
    int32_t hot = (panel >= 0 && FPanels->Items(panel)->GetButton() && Y > 0 && Y < FHeight) ? panel : -1;
    if (hot != FHotPanelIndex) {
        InvalidatePanel(FHotPanelIndex);
        FHotPanelIndex = hot;
        InvalidatePanel(hot);
    }
    String anchor = AnchorAt(X, Y);
    if (!anchor.empty()) {
        if (anchor != FAnchor || GetCursor() == crDefault) {
            FAnchor = anchor;
            SetCursor(crHandPoint);
            if (FAnchorHint && Application) Application->CancelHint();
            if (OnAnchorEnter) OnAnchorEnter(this, anchor);
        }
    } else if (GetCursor() == crHandPoint && FOldCursor != crHandPoint) {
        FAnchor.clear();
        SetCursor(crDefault);
        if (OnAnchorExit) OnAnchorExit(this, L"");
    }
}

void TAdvOfficeStatusBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (guard.Freed()) return;
    int32_t panel = FSimplePanel ? -1 : GetPanel(X);
    if (panel >= 0 && FPanels->Items(panel)->GetButton() && Y > 0 && Y < FHeight) {
        InvalidatePanel(FDownPanelIndex);
        FDownPanelIndex = panel;
        InvalidatePanel(panel);
    } else if (panel < 0 && FDownPanelIndex >= 0) {
        InvalidatePanel(FDownPanelIndex);
        FDownPanelIndex = -1;
    }
    if (Button == mbLeft && OnPanelClick) OnPanelClick(this, panel);
    if (guard.Freed()) return;
    if (Button == mbRight && OnPanelRightClick) OnPanelRightClick(this, panel);
    if (guard.Freed()) return;
    String anchor = AnchorAt(X, Y);
    if (anchor.empty()) return;
    if (anchor.find(L"://") != String::npos || PosNoCase(L"mailto:", anchor) > 0) {
        OpenLink(anchor);
    } else if (OnAnchorClick) {
        OnAnchorClick(this, anchor);
    }
}

void TAdvOfficeStatusBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (guard.Freed()) return;
    if (FDownPanelIndex >= 0) {
        InvalidatePanel(FDownPanelIndex);
        FDownPanelIndex = -1;
    }
}

void TAdvOfficeStatusBar::CMMouseLeave() {
    if (FDownPanelIndex >= 0) InvalidatePanel(FDownPanelIndex);
    if (FHotPanelIndex >= 0) InvalidatePanel(FHotPanelIndex);
    FDownPanelIndex = FHotPanelIndex = FMousePanel = -1;
}

void TAdvOfficeStatusBar::WMNCHitTest(TMessage& Message) {
    TCustomControl::WndProc(Message);
    if (FMetro) return;
    TPoint p = ScreenToClient(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
    // The grip sizes the form whatever its border: the bar takes the drag
    // itself (WM_NCLBUTTONDOWN below), so a sizeable form's grip works too.
    if (p.X > FWidth - GetSystemMetrics(SM_CXHSCROLL) && p.Y > FHeight - GetSystemMetrics(SM_CYHSCROLL) &&
        Message.Result == HTCLIENT && SizeGripVisible()) {
        SetWindowPos(GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Message.Result = HTBOTTOMRIGHT;
    } else if (p.Y > FHeight - 4 || p.X > FWidth - 4) {
        auto* form = dynamic_cast<TCustomForm*>(GetParent());
        if (!form || form->GetBorderStyle() != bsSizeable) Message.Result = HTTRANSPARENT;
    }
}

void TAdvOfficeStatusBar::CMHintShow(TMessage& Message) {
    TCustomControl::WndProc(Message);
    THintInfo* info = TCMHintShow(Message).HintInfo();
    if (!info || FSimplePanel) return;
    int32_t i = GetPanel(info->CursorPos.X);
    if (i < 0) return;
    TAdvOfficeStatusPanel* p = FPanels->Items(i);
    FHintControl->GetOfficeHint()->Assign(p->GetOfficeHint());
    info->HintControl = FHintControl;
    TRect r;
    GetPanelRect(i, r);
    info->CursorRect = r;
    if (p->GetStyle() == psHTML && FAnchorHint) {
        String anchor = AnchorAt(info->CursorPos.X, info->CursorPos.Y);
        if (!anchor.empty()) {
            TPoint scr = ClientToScreen(info->CursorPos);
            info->HintPos = TPoint(scr.X + 10, scr.Y - 10);
            FHintControl->GetOfficeHint()->SetTitle(L"");
            FHintControl->GetOfficeHint()->GetNotes()->SetText(anchor);
            info->HintStr = anchor;
        }
    }
}

void TAdvOfficeStatusBar::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_TIMER: WMTimer(); return;
    case WM_DESTROY:
        if (FTimerID) KillTimer(GetHandle(), FTimerID);
        FTimerID = 0;
        break;
    case WM_SIZE: WMSize(Message); return;
    case WM_NCHITTEST: WMNCHitTest(Message); return;
    case WM_NCLBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (GripMessage(Message)) return;
        break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); return;
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(FSimpleText.size()); return;
    case WM_SETTINGCHANGE:
        TCustomControl::WndProc(Message);
        if (Message.WParam == 0 || Message.WParam == SPI_SETNONCLIENTMETRICS) ApplySystemFont();
        return;
    case CM_SYSFONTCHANGED:
        TCustomControl::WndProc(Message);
        ApplySystemFont();
        return;
    case CM_COLORCHANGED:
    case CM_SYSCOLORCHANGE:
        TCustomControl::WndProc(Message);
        if (HandleAllocated()) RecreateWnd();
        return;
    case CM_HINTSHOW: CMHintShow(Message); return;
    case CM_MOUSELEAVE:
        TCustomControl::WndProc(Message);
        CMMouseLeave();
        return;
    }
    TCustomControl::WndProc(Message);
}

void TAdvOfficeStatusBar::WMSize(TMessage& Message) {
    TFreeGuard guard(this);  // OnResize may free the bar
    if (!ComponentState().Contains(csLoading)) TCustomControl::WndProc(Message);
    if (guard.Freed()) return;
    Invalidate();
    if (HandleAllocated()) UpdateWindow(GetHandle());
}

// The size grip's drag: a press on the grip starts it, the pointer moves
// the form, a release or a lost capture ends it. True: the message was the
// drag's.
bool TAdvOfficeStatusBar::GripMessage(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCLBUTTONDOWN:
        if (Message.WParam != HTBOTTOMRIGHT) return false;
        StartGripDrag();
        Message.Result = 0;
        return true;
    case WM_MOUSEMOVE:
        if (!FGripDragging) return false;
        GripDragTo();
        return true;
    default:  // WM_LBUTTONUP, WM_CAPTURECHANGED
        if (!FGripDragging) return false;
        FGripDragging = false;
        if (Message.Msg == WM_LBUTTONUP) ReleaseCapture();
        return true;
    }
}

void TAdvOfficeStatusBar::WMLButtonDblClk(TMessage& Message) {
    TFreeGuard guard(this);
    TCustomControl::WndProc(Message);
    if (guard.Freed()) return;
    if (OnPanelDblClick) OnPanelDblClick(this, GetPanel(GET_X_LPARAM(Message.LParam)));
}

void TAdvOfficeStatusBar::StartGripDrag() {
    TCustomForm* form = GetParentForm(this);
    if (!form) return;
    GetCursorPos(reinterpret_cast<POINT*>(&FGripStart));
    FGripFormSize = TPoint(form->GetWidth(), form->GetHeight());
    FGripDragging = true;
    SetCapture(GetHandle());
}

void TAdvOfficeStatusBar::GripDragTo() {
    TCustomForm* form = GetParentForm(this);
    if (!form) return;
    POINT pt;
    GetCursorPos(&pt);
    int32_t w = std::max<int32_t>(FGripFormSize.X + pt.x - FGripStart.X, GetSystemMetrics(SM_CXMIN));
    int32_t h = std::max<int32_t>(FGripFormSize.Y + pt.y - FGripStart.Y, GetSystemMetrics(SM_CYMIN));
    form->SetBounds(form->GetLeft(), form->GetTop(), w, h);
}

// ---------------------------------------------------------------------------
// Painting

void TAdvOfficeStatusBar::Paint() {
    TCanvas* canvas = GetCanvas();
    const int32_t W = FWidth, H = FHeight;
    TCustomAdvOfficeStatusBarStyler* styler = FCurrentStyler;
    if (!FSimplePanel && FPanels->Count() == 0 && styler) {
        // No panel covers the bar: its face is the light appearance.
        AdvOfficeStatusBar::TVistaBackground* a = styler->GetPanelAppearanceLight();
        DrawMirrorGradient(canvas, TRect(0, 0, W, H), a->GetColor(), true, clNone, true, a->GetColorMirrorTo(),
                           a->GetColorMirror(), a->GetColorTo());
    }
    {
        TFreeGuard guard(this);
        DrawPanels();
        if (guard.Freed()) return;
    }
    if (SizeGripVisible()) DrawSizeGrip(TRect(W - 18, 0, W - 3, H - 1));
    if (!styler) return;
    TPen* pen = canvas->GetPen();
    pen->SetWidth(1);
    pen->SetStyle(psSolid);
    if (!FMetro) {
        pen->SetColor(styler->GetBorderColor());
        canvas->MoveTo(0, 0);
        canvas->LineTo(0, H - 1);
        canvas->LineTo(W - 1, H - 1);
        canvas->LineTo(W - 1, 0);
        pen->SetColor(GlowBlendColor(styler->GetBorderColor(), clWhite, 80));
        canvas->MoveTo(0, 0);
        canvas->LineTo(W, 0);
    }
    if (dynamic_cast<TAdvToolBarForm*>(GetParent()) && !HasGetLocaleInfoEx()) DrawFormCorners(canvas);
    if (FStyler && FStyler->GetBorderColor() != clNone) {
        pen->SetColor(FStyler->GetBorderColor());
        canvas->MoveTo(0, 0);
        canvas->LineTo(W, 0);
    }
}

void TAdvOfficeStatusBar::DrawFormCorners(TCanvas* Canvas) {
    auto* form = dynamic_cast<TCustomForm*>(GetParent());
    TColor c = clGray;
    for (int i = 0; form && i < form->GetControlCount(); ++i)
        if (auto* pager = dynamic_cast<TAdvToolBarPager*>(form->GetControl(i)))
            if (TCustomAdvToolBarStyler* s = pager->CurrentToolBarStyler())
                c = s->GetCaptionAppearance()->GetCaptionTextColor();
    if (FStyler && FStyler->GetBorderColor() != clNone) c = FStyler->GetBorderColor();
    if (ColorToRGB(c) == ColorToRGB(clWhite)) c = clBlack;
    const int32_t W = FWidth, H = FHeight;
    Canvas->GetPen()->SetColor(c);
    auto line = [&](int x1, int y1, int x2, int y2) {
        Canvas->MoveTo(x1, y1);
        Canvas->LineTo(x2, y2);
    };
    line(0, H - 7, 0, H);
    line(1, H - 4, 1, H);
    line(0, H - 1, 7, H - 1);
    line(1, H - 2, 4, H - 2);
    line(W - 1, H - 7, W - 1, H);
    line(W - 2, H - 4, W - 2, H);
    line(W - 1, H - 1, W - 8, H - 1);
    line(W - 1, H - 2, W - 5, H - 2);
}

void TAdvOfficeStatusBar::DrawPanels() {
    if (FSimplePanel) {
        DrawSimplePanel();
        return;
    }
    // An owner-drawn panel's handler may free the bar.
    TFreeGuard guard(this);
    for (int32_t i = 0; i < FPanels->Count(); ++i) {
        DrawPanel(FPanels->Items(i), GetPanelPaintRect(i));
        if (guard.Freed()) return;
    }
}

void TAdvOfficeStatusBar::DrawSimplePanel() {
    TCanvas* canvas = GetCanvas();
    if (!FCurrentStyler) return;
    AdvOfficeStatusBar::TVistaBackground* a = FCurrentStyler->GetPanelAppearanceLight();
    DrawMirrorGradient(canvas, TRect(0, 0, FWidth, FHeight), a->GetColor(), true, clNone, true, a->GetColorMirrorTo(),
                       a->GetColorMirror(), a->GetColorTo());
    canvas->GetFont()->Assign(GetFont());
    canvas->GetFont()->SetColor(a->GetTextColor());
    canvas->GetBrush()->SetStyle(bsClear);
    TRect r = SimpleTextRect(canvas);
    String anchor, plain, focused;
    int32_t ex = 0, ey = 0, links = 0, hit = -1;
    TRect hr;
    DrawHtmlText(canvas, FSimpleText, r, FImages, 0, 0, -1, -1, 1, false, false, false, false, FTimerCount > 5, false,
                 false, 1.0, FURLColor, clNone, clNone, clGray, anchor, plain, focused, ex, ey, links, hit, hr, nullptr,
                 FPictureContainer, 0);
}

void TAdvOfficeStatusBar::DrawSizeGrip(const TRect& G) {
    TCanvas* canvas = GetCanvas();
    if (!FCurrentStyler) return;
    auto square = [&](int dx, int dy, TColor c) {
        canvas->GetPen()->SetColor(c);
        canvas->GetBrush()->SetColor(c);
        canvas->Rectangle(G.Left + dx, G.Bottom + dy, G.Left + dx + 2, G.Bottom + dy + 2);
    };
    static const int kLight[6][2] = {{5, -4}, {9, -4}, {13, -4}, {13, -8}, {13, -12}, {9, -8}};
    if (!FMetro) {
        TColor light = GlowBlendColor(FCurrentStyler->GetPanelAppearanceDark()->GetColor(), clWhite, 50);
        for (const auto& o : kLight) square(o[0], o[1], light);
    }
    for (const auto& o : kLight) square(o[0] - 1, o[1] - 1, FCurrentStyler->GetBorderColor());
}

namespace {

UINT AlignmentFormat(TAlignment A) { return A == taRightJustify ? DT_RIGHT : A == taCenter ? DT_CENTER : DT_LEFT; }

}  // namespace

void TAdvOfficeStatusBar::DrawPanel(TAdvOfficeStatusPanel* Panel, const TRect& ARect) {
    TCustomAdvOfficeStatusBarStyler* styler = FCurrentStyler;
    if (ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top || !styler) return;
    TCanvas* canvas = GetCanvas();
    const TRect R = PanelFaceRect(ARect);
    const TAlignment A = PanelAlignment(Panel);

    AdvOfficeStatusBar::TVistaBackground* ap =
        Panel->GetAppearanceStyle() == psDark ? styler->GetPanelAppearanceDark() : styler->GetPanelAppearanceLight();
    const TColor textColor = DrawPanelFace(Panel, R);
    const TRect content = PanelContentRect(Panel, R);
    if (content.Right <= content.Left) return;

    TFont* font = canvas->GetFont();
    font->Assign(GetFont());
    font->SetStyle(ap->GetTextStyle());
    font->SetColor(Panel->GetEnabled() ? textColor : clGray);
    canvas->GetBrush()->SetStyle(bsClear);

    const UINT align = AlignmentFormat(A);
    const UINT ellipsisFormat = DT_END_ELLIPSIS | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    switch (Panel->GetStyle()) {
    case psHTML: DrawHTMLPanel(Panel, content, A); break;
    case psProgress:
        font->SetColor(textColor);
        DrawProgressPanel(Panel, content);
        break;
    case psImage: {
        TRect r = content;
        if (FImages) {
            const int32_t iw = FImages->GetWidth();
            r.Left = A == taRightJustify ? content.Right - iw - 2
                     : A == taCenter     ? content.Left + (content.Width() - iw) / 2
                                         : content.Left + 2;
            DrawPanelImage(Panel, FImages, r.Left, content, Panel->GetImageIndex());
            // Right-justified, the image ends the panel and no room is left
            // for the text.
            if (A == taRightJustify)
                r.Right -= iw;
            else
                r.Left += iw;
        }
        r.Left += 2;
        // The text lies by the panel's own alignment in plain GDI and by the
        // right-to-left-adjusted one in GDI+.
        DrawPanelCaption(Panel, r, ellipsisFormat | AlignmentFormat(Panel->GetAlignment()), true, A);
        break;
    }
    case psImageList: {
        if (!FImages || Panel->ImageCount() == 0) break;
        int32_t x = content.Left;
        for (int32_t i = 0; i < Panel->ImageCount(); ++i) {
            x += 2;
            DrawPanelImage(Panel, FImages, x, content, Panel->GetImageIndexes(i));
            x += FImages->GetWidth();
        }
        break;
    }
    case psAnimation: {
        TRect r = content;
        if (TCustomImageList* anim = Panel->GetAnimationImages()) {
            r.Left += 2;
            DrawPanelImage(Panel, anim, r.Left, content, Panel->GetAnimated() ? Panel->GetAnimIndex() : 0);
            r.Left += anim->GetWidth();
        }
        r.Left += 2;
        DrawPanelCaption(Panel, r, ellipsisFormat | AlignmentFormat(Panel->GetAlignment()), true,
                         Panel->GetAlignment());
        break;
    }
    case psEllipsText:
    case psFileEllipsText: {
        TRect r = content;
        if (align == DT_LEFT) r.Left += 2;
        const bool path = Panel->GetStyle() == psFileEllipsText;
        UINT format = (path ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS) | DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | align;
        DrawPanelCaption(Panel, r, format, !path);
        break;
    }
    default: {
        if (Panel->GetStyle() == psOwnerDraw && OnDrawPanel) {
            // The last thing done here: the handler may free the bar, which
            // DrawPanels looks at before the next panel.
            OnDrawPanel(this, Panel, ARect);
            break;
        }
        TRect r(content.Left + 2, content.Top, content.Right - 2, content.Bottom);
        DrawPanelCaption(Panel, r, ellipsisFormat | align, true);
        break;
    }
    }
}

// The panel's face in its state's colours (button panels go hot and down)
// and the splitter at its left; returns the state's text colour.
TColor TAdvOfficeStatusBar::DrawPanelFace(TAdvOfficeStatusPanel* Panel, const TRect& R) {
    TCustomAdvOfficeStatusBarStyler* styler = FCurrentStyler;
    TCanvas* canvas = GetCanvas();
    const int32_t index = Panel->GetIndex();
    const bool first = index == 0;
    AdvOfficeStatusBar::TVistaBackground* ap =
        Panel->GetAppearanceStyle() == psDark ? styler->GetPanelAppearanceDark() : styler->GetPanelAppearanceLight();
    const bool down = Panel->GetButton() && index == FDownPanelIndex;
    const bool hot = !down && Panel->GetButton() && index == FHotPanelIndex;
    TColor c, cto, cm, cmto, border, textColor;
    if (down) {
        c = ap->GetColorDown(), cto = ap->GetColorDownTo(), cm = ap->GetColorMirrorDown();
        cmto = ap->GetColorMirrorDownTo(), border = ap->GetBorderColorDown(), textColor = ap->GetTextColorDown();
    } else if (hot) {
        c = ap->GetColorHot(), cto = ap->GetColorHotTo(), cm = ap->GetColorMirrorHot();
        cmto = ap->GetColorMirrorHotTo(), border = ap->GetBorderColorHot(), textColor = ap->GetTextColorHot();
    } else {
        c = ap->GetColor(), cto = ap->GetColorTo(), cm = ap->GetColorMirror();
        cmto = ap->GetColorMirrorTo(), border = ap->GetBorderColor(), textColor = ap->GetTextColor();
    }
    TRect face = R;
    if (!first && FShowSplitter) face.Left += 2;
    DrawMirrorGradient(canvas, face, c, true, border, true, cmto, cm, cto);

    if (!first && FShowSplitter && !FMetro) {
        const TColor K = ap->GetColorTo();
        const int32_t L = R.Left, M = R.Top + (R.Bottom - R.Top) / 2;
        const TColor k70 = GlowBlendColor(K, clWhite, 70), k50 = GlowBlendColor(K, clWhite, 50),
                     k10 = GlowBlendColor(K, clWhite, 10);
        DrawBandGradient(canvas, k70, K, 40, TRect(L, R.Top, L + 1, M + 1), false);
        DrawBandGradient(canvas, K, k70, 40, TRect(L, M, L + 1, R.Bottom), false);
        DrawBandGradient(canvas, k50, k10, 40, TRect(L + 1, R.Top, L + 2, M + 1), false);
        DrawBandGradient(canvas, k10, k50, 40, TRect(L + 1, M, L + 2, R.Bottom), false);
    } else if (!first && FMetro) {
        canvas->GetPen()->SetColor(styler->GetBorderColor());
        canvas->MoveTo(R.Left, R.Top);
        canvas->LineTo(R.Left, R.Bottom + 1);
    }
    return textColor;
}

// The caption in r, with the panel's alignment for anti-aliased text.
void TAdvOfficeStatusBar::DrawPanelCaption(TAdvOfficeStatusPanel* Panel, TRect r, UINT Format, bool EndEllipsis) {
    DrawPanelCaption(Panel, r, Format, EndEllipsis, Panel->GetAlignment());
}

void TAdvOfficeStatusBar::DrawPanelCaption(TAdvOfficeStatusPanel* Panel, TRect r, UINT Format, bool EndEllipsis,
                                           TAlignment Alignment) {
    // No room, no text: a layout box of no width would not clip it.
    if (r.Right <= r.Left) return;
    TRect measured;
    DrawPanelText(GetCanvas(), Alignment, Format, measured, false, EndEllipsis, FAntiAlias, true,
                  GetEnabled(), GetCanvas()->GetFont(), Panel->GetText(), r);
}

// An image of List at x, centred across r; greyed (or from the disabled
// images) on a disabled panel.
void TAdvOfficeStatusBar::DrawPanelImage(TAdvOfficeStatusPanel* Panel, TCustomImageList* List, int32_t x,
                                         const TRect& r, int32_t ImageIndex) {
    TCanvas* canvas = GetCanvas();
    int32_t y = r.Top + (r.Height() - List->GetHeight()) / 2;
    if (Panel->GetEnabled())
        List->Draw(canvas, x, y, ImageIndex, true);
    else if (FDisabledImages)
        FDisabledImages->Draw(canvas, x, y, ImageIndex, true);
    else
        List->Draw(canvas, x, y, ImageIndex, false);
}

// HTML text, right-aligned or centred by a measuring pass.
TRect TAdvOfficeStatusBar::PanelFaceRect(const TRect& ARect) {
    TRect R = ARect;
    if (FStyler && FStyler->GetBorderColor() != clNone && !FMetro) {
        R.Top += 1;
        R.Bottom -= 1;
    } else if (FMetro) {
        R.Left -= 1;
        R.Right += 1;
    }
    return R;
}

TRect TAdvOfficeStatusBar::PanelContentRect(TAdvOfficeStatusPanel* Panel, const TRect& Face) {
    TRect content(Face.Left + 2, Face.Top, Face.Right - 2, Face.Bottom);
    if (Panel->GetIndex() == FPanels->Count() - 1 && SizeGripVisible()) content.Right -= 15;
    return content;
}

TAlignment TAdvOfficeStatusBar::PanelAlignment(TAdvOfficeStatusPanel* Panel) {
    // The library's own Middle-East question (as the HTML text asks it), so
    // the right-to-left alignment is the same for every kind of panel.
    return HtmlMiddleEast() && GetBiDiMode() == bdRightToLeft ? taRightJustify : Panel->GetAlignment();
}

// The rectangle HTML text is drawn in: right-aligned or centred by a
// measuring pass on Canvas.
TRect TAdvOfficeStatusBar::HTMLTextRect(TCanvas* Canvas, TAdvOfficeStatusPanel* Panel, const TRect& Content,
                                        TAlignment A) {
    TRect tr(Content.Left + Panel->GetHTMLOffsetX(), Content.Top + Panel->GetHTMLOffsetY(), Content.Right,
             Content.Bottom);
    if (A == taRightJustify || A == taCenter) {
        String anchor, plain, focused;
        int32_t ex = 0, ey = 0, links = 0, hit = -1;
        TRect hr;
        DrawHtmlText(Canvas, Panel->GetText(), tr, FImages, 0, 0, -1, -1, 1, false, true, false, false, true, false,
                     false, 1.0, FURLColor, clNone, clNone, clGray, anchor, plain, focused, ex, ey, links, hit, hr,
                     nullptr, FPictureContainer, 0);
        if (ex < tr.Width())
            tr.Left = A == taRightJustify ? tr.Right - ex - Panel->GetHTMLOffsetX() : tr.Left + (tr.Width() - ex) / 2;
    }
    return tr;
}

// The simple text's rectangle; right to left it ends short of the grip.
TRect TAdvOfficeStatusBar::SimpleTextRect(TCanvas* Canvas) {
    TRect r(2, 2, FWidth - 1, FHeight - 1);
    if (GetBiDiMode() == bdRightToLeft) {
        String anchor, plain, focused;
        int32_t ex = 0, ey = 0, links = 0, hit = -1;
        TRect hr;
        DrawHtmlText(Canvas, FSimpleText, r, FImages, 0, 0, -1, -1, 1, false, true, false, false, true, false, false,
                     1.0, FURLColor, clNone, clNone, clGray, anchor, plain, focused, ex, ey, links, hit, hr, nullptr,
                     FPictureContainer, 0);
        int32_t right = SizeGripVisible() ? FWidth - 18 : FWidth - 3;
        r.Left = right - ex;
    }
    return r;
}

void TAdvOfficeStatusBar::DrawHTMLPanel(TAdvOfficeStatusPanel* Panel, const TRect& Content, TAlignment A) {
    TRect tr = HTMLTextRect(GetCanvas(), Panel, Content, A);
    String anchor, plain, focused;
    int32_t ex = 0, ey = 0, links = 0, hit = -1;
    TRect hr;
    DrawHtmlText(GetCanvas(), Panel->GetText(), tr, FImages, 0, 0, -1, -1, 1, false, false, false, false,
                 FTimerCount > 5, false, false, 1.0, FURLColor, clNone, clNone, clGray, anchor, plain, focused, ex,
                 ey, links, hit, hr, nullptr, FPictureContainer, 0);
}

// The progress gauge with the panel's progress settings.
void TAdvOfficeStatusBar::DrawProgressPanel(TAdvOfficeStatusPanel* Panel, const TRect& Content) {
    TProgressStyle* p = Panel->GetProgress();
    TGaugeSettings g;
    g.Level0Color = p->GetLevel0Color();
    g.Level0ColorTo = p->GetLevel0ColorTo();
    g.Level1Color = p->GetLevel1Color();
    g.Level1ColorTo = p->GetLevel1ColorTo();
    g.Level2Color = p->GetLevel2Color();
    g.Level2ColorTo = p->GetLevel2ColorTo();
    g.Level3Color = p->GetLevel3Color();
    g.Level3ColorTo = p->GetLevel3ColorTo();
    g.Level1Perc = p->GetLevel1Perc();
    g.Level2Perc = p->GetLevel2Perc();
    g.BorderColor = p->GetBorderColor();
    g.ShowBorder = p->GetShowBorder();
    g.Stacked = p->GetStacked();
    g.ShowPercentage = p->GetShowPercentage();
    g.Font = GetCanvas()->GetFont();
    g.CompletionSmooth = p->GetCompletionSmooth();
    g.ShowGradient = p->GetShowGradient();
    g.Steps = 11;
    g.Position = p->GetPosition();
    g.BackgroundColor = p->GetBackground();
    g.Orientation = goHorizontal;
    g.IsPercent = p->GetIndication() == piPercentage;
    g.Prefix = p->GetPrefix();
    g.Suffix = p->GetSuffix();
    g.Text = Panel->GetText();
    DrawProgressGauge(GetCanvas(), Content, p->Percent(), g);
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(AdvOfficeStatusBar::TVistaBackground) {
    P.Unit(L"AdvOfficeStatusBar");
    P.Prop(L"Steps", &C::GetSteps, &C::SetSteps).Default(64);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorHot", &C::GetColorHot, &C::SetColorHot).Type(TypeInfoTColor());
    P.Prop(L"ColorHotTo", &C::GetColorHotTo, &C::SetColorHotTo).Type(TypeInfoTColor());
    P.Prop(L"ColorDown", &C::GetColorDown, &C::SetColorDown).Type(TypeInfoTColor());
    P.Prop(L"ColorDownTo", &C::GetColorDownTo, &C::SetColorDownTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorHot", &C::GetColorMirrorHot, &C::SetColorMirrorHot).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorHotTo", &C::GetColorMirrorHotTo, &C::SetColorMirrorHotTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorDown", &C::GetColorMirrorDown, &C::SetColorMirrorDown).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorDownTo", &C::GetColorMirrorDownTo, &C::SetColorMirrorDownTo).Type(TypeInfoTColor());
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"BorderColorHot", &C::GetBorderColorHot, &C::SetBorderColorHot).Type(TypeInfoTColor());
    P.Prop(L"BorderColorDown", &C::GetBorderColorDown, &C::SetBorderColorDown).Type(TypeInfoTColor());
    P.Prop(L"TextColor", &C::GetTextColor, &C::SetTextColor).Type(TypeInfoTColor());
    P.Prop(L"TextColorHot", &C::GetTextColorHot, &C::SetTextColorHot).Type(TypeInfoTColor());
    P.Prop(L"TextColorDown", &C::GetTextColorDown, &C::SetTextColorDown).Type(TypeInfoTColor());
    P.Prop(L"TextStyle", &C::GetTextStyle, &C::SetTextStyle);
}

T_PUBLISHED(TCustomAdvOfficeStatusBarStyler) {
    P.Unit(L"AdvOfficeStatusBar");
}

T_PUBLISHED(TProgressStyle) {
    P.Unit(L"AdvOfficeStatusBar");
    P.Prop(L"BackGround", &C::GetBackground, &C::SetBackground).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"CompletionSmooth", &C::GetCompletionSmooth, &C::SetCompletionSmooth).Default(false);
    P.Prop(L"Indication", &C::GetIndication, &C::SetIndication).Default(piPercentage);
    P.Prop(L"Level0Color", &C::GetLevel0Color, &C::SetLevel0Color).Type(TypeInfoTColor()).Default(clLime);
    P.Prop(L"Level0ColorTo", &C::GetLevel0ColorTo, &C::SetLevel0ColorTo).Type(TypeInfoTColor()).Default(0xE1FFE1);
    P.Prop(L"Level1Color", &C::GetLevel1Color, &C::SetLevel1Color).Type(TypeInfoTColor()).Default(clYellow);
    P.Prop(L"Level1ColorTo", &C::GetLevel1ColorTo, &C::SetLevel1ColorTo).Type(TypeInfoTColor()).Default(0xCAFFFF);
    P.Prop(L"Level2Color", &C::GetLevel2Color, &C::SetLevel2Color).Type(TypeInfoTColor()).Default(0x53A9FF);
    P.Prop(L"Level2ColorTo", &C::GetLevel2ColorTo, &C::SetLevel2ColorTo).Type(TypeInfoTColor()).Default(0xA8D3FF);
    P.Prop(L"Level3Color", &C::GetLevel3Color, &C::SetLevel3Color).Type(TypeInfoTColor()).Default(clRed);
    P.Prop(L"Level3ColorTo", &C::GetLevel3ColorTo, &C::SetLevel3ColorTo).Type(TypeInfoTColor()).Default(0xCACAFF);
    P.Prop(L"Level1Perc", &C::GetLevel1Perc, &C::SetLevel1Perc).Default(70);
    P.Prop(L"Level2Perc", &C::GetLevel2Perc, &C::SetLevel2Perc).Default(90);
    P.Prop(L"Min", &C::GetMin, &C::SetMin).Default(0);
    P.Prop(L"Max", &C::GetMax, &C::SetMax).Default(100);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(0);
    P.Prop(L"Prefix", &C::GetPrefix, &C::SetPrefix);
    P.Prop(L"ShowBorder", &C::GetShowBorder, &C::SetShowBorder).Default(false);
    P.Prop(L"ShowGradient", &C::GetShowGradient, &C::SetShowGradient).Default(true);
    P.Prop(L"ShowPercentage", &C::GetShowPercentage, &C::SetShowPercentage).Default(true);
    P.Prop(L"Stacked", &C::GetStacked, &C::SetStacked).Default(false);
    P.Prop(L"Suffix", &C::GetSuffix, &C::SetSuffix);
}

T_PUBLISHED(TAdvOfficeStatusPanel) {
    P.Unit(L"AdvOfficeStatusBar");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Default(taLeftJustify);
    P.Prop(L"Animated", &C::GetAnimated, &C::SetAnimated).Default(false);
    P.Prop(L"AnimationDelay", &C::GetAnimationDelay, &C::SetAnimationDelay).Default(0);
    P.Prop(L"AnimationImages", &C::GetAnimationImages, &C::SetAnimationImages);
    P.Prop(L"AppearanceStyle", &C::GetAppearanceStyle, &C::SetAppearanceStyle).Default(psLight);
    P.Prop(L"AutoSize", &C::GetAutoSize, &C::SetAutoSize).Default(false);
    P.Prop(L"BiDiMode", &C::GetBiDiMode, &C::SetBiDiMode).Stored(&C::IsBiDiModeStored);
    P.Prop(L"Button", &C::GetButton, &C::SetButton).Default(false);
    P.Prop(L"DateFormat", &C::GetDateFormat, &C::SetDateFormat);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Prop(L"HTMLOffsetX", &C::GetHTMLOffsetX, &C::SetHTMLOffsetX).Default(1);
    P.Prop(L"HTMLOffsetY", &C::GetHTMLOffsetY, &C::SetHTMLOffsetY).Default(1);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"MinWidth", &C::GetMinWidth, &C::SetMinWidth).Default(20);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"ParentBiDiMode", &C::GetParentBiDiMode, &C::SetParentBiDiMode).Default(true);
    P.Prop(L"Progress", &C::GetProgress, &C::SetProgress);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(psHTML);
    P.Prop(L"Text", &C::GetText, &C::SetText);
    P.Prop(L"TimeFormat", &C::GetTimeFormat, &C::SetTimeFormat);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth).Default(50);
}

T_PUBLISHED(AdvOfficeStatusBar::TDummyHintControl) {
    P.Unit(L"AdvOfficeStatusBar");
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
}

T_PUBLISHED(TAdvOfficeStatusBar) {
    P.Unit(L"AdvOfficeStatusBar");
    P.Prop(L"Action");
    P.Prop(L"Align").Default(alBottom);
    P.Prop(L"Anchors");
    P.Prop(L"BiDiMode");
    P.Prop(L"Color").Default(clBtnFace);
    P.Prop(L"Constraints");
    P.Prop(L"Enabled");
    P.Prop(L"Font").Stored(&C::IsFontStored);
    P.Prop(L"ParentBiDiMode");
    P.Prop(L"ParentColor");
    P.Prop(L"ParentShowHint");
    P.Prop(L"PopupMenu");
    P.Prop(L"ShowHint");
    P.Prop(L"Visible");
    P.Prop(L"AnchorHint", &C::GetAnchorHint, &C::SetAnchorHint).Default(false);
    P.Prop(L"AntiAlias", &C::GetAntiAliasOrd, &C::SetAntiAliasOrd).Type(AntiAliasTypeInfo()).Default(1);
    P.Prop(L"AutoHint", &C::GetAutoHint, &C::SetAutoHint).Default(false);
    P.Prop(L"DisabledImages", &C::GetDisabledImages, &C::SetDisabledImages);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"Panels", &C::GetPanels, &C::SetPanels);
    P.Prop(L"ParentFont", &C::GetParentFontProp, &C::SetParentFontProp).Default(false);
    P.Prop(L"PictureContainer", &C::GetPictureContainer, &C::SetPictureContainer);
    P.Prop(L"ShowSplitter", &C::GetShowSplitter, &C::SetShowSplitter).Default(true);
    P.Prop(L"SimplePanel", &C::GetSimplePanel, &C::SetSimplePanel).Default(false);
    P.Prop(L"SimpleText", &C::GetSimpleText, &C::SetSimpleText);
    P.Prop(L"SizeGrip", &C::GetSizeGrip, &C::SetSizeGrip).Default(true);
    P.Prop(L"StretchPanel", &C::GetStretchPanel, &C::SetStretchPanel).Default(-1);
    P.Prop(L"Styler", &C::GetStyler, &C::SetStyler);
    P.Prop(L"URLColor", &C::GetURLColor, &C::SetURLColor).Type(TypeInfoTColor()).Default(clBlue);
    P.Prop(L"UseSystemFont", &C::GetUseSystemFont, &C::SetUseSystemFont).Default(true);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion);
    P.Prop(L"OnAnchorClick", &C::OnAnchorClick);
    P.Prop(L"OnAnchorEnter", &C::OnAnchorEnter);
    P.Prop(L"OnAnchorExit", &C::OnAnchorExit);
    P.Prop(L"OnDrawPanel", &C::OnDrawPanel);
    P.Prop(L"OnHint", &C::OnHint);
    P.Prop(L"OnPanelClick", &C::OnPanelClick);
    P.Prop(L"OnPanelDblClick", &C::OnPanelDblClick);
    P.Prop(L"OnPanelRightClick", &C::OnPanelRightClick);
}
