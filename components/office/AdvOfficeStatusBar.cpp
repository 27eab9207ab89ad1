#include "AdvOfficeStatusBar.h"

#include "AdvGlowButton.h"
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
    Changed();
}

}  // namespace AdvOfficeStatusBar

TCustomAdvOfficeStatusBarStyler::TCustomAdvOfficeStatusBarStyler(TComponent* AOwner)
    : TComponent(AOwner),
      FPanelAppearanceLight(Create<AdvOfficeStatusBar::TVistaBackground>()),
      FPanelAppearanceDark(Create<AdvOfficeStatusBar::TVistaBackground>()) {
    FPanelAppearanceLight->OnChange = TNotifyEvent(this, &TCustomAdvOfficeStatusBarStyler::AppearanceChanged);
    FPanelAppearanceDark->OnChange = TNotifyEvent(this, &TCustomAdvOfficeStatusBarStyler::AppearanceChanged);
}

TCustomAdvOfficeStatusBarStyler::~TCustomAdvOfficeStatusBarStyler() {
    FControlList.clear();
    FreeAndNil(FPanelAppearanceLight);
    FreeAndNil(FPanelAppearanceDark);
}

void TCustomAdvOfficeStatusBarStyler::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCustomAdvOfficeStatusBarStyler*>(Source)) {
        FBorderColor = s->FBorderColor;
        FPanelAppearanceLight->Assign(s->FPanelAppearanceLight);
        FPanelAppearanceDark->Assign(s->FPanelAppearanceDark);
        Change();
        return;
    }
    TComponent::Assign(Source);
}

void TCustomAdvOfficeStatusBarStyler::AddControl(TCustomControl* AControl) {
    if (!AControl) return;
    FControlList.push_back(AControl);
    AControl->FreeNotification(this);
}

void TCustomAdvOfficeStatusBarStyler::RemoveControl(TCustomControl* AControl) {
    auto it = std::find(FControlList.begin(), FControlList.end(), AControl);
    if (it != FControlList.end()) FControlList.erase(it);
}

void TCustomAdvOfficeStatusBarStyler::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove)
        FControlList.erase(std::remove(FControlList.begin(), FControlList.end(), AComponent), FControlList.end());
}

void TCustomAdvOfficeStatusBarStyler::SetBorderColor(TColor Value) {
    if (FBorderColor == Value) return;
    FBorderColor = Value;
    Change();
}

void TCustomAdvOfficeStatusBarStyler::Change() {
    if (ComponentState().Contains(csLoading)) return;
    for (TCustomControl* c : FControlList) c->Invalidate();
}

void TProgressStyle::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TProgressStyle*>(Source)) {
        FMin = s->FMin;
        FMax = s->FMax;
        FPosition = s->FPosition;
        FIndication = s->FIndication;
        FBackground = s->FBackground;
        FLevel0Color = s->FLevel0Color;
        FLevel0ColorTo = s->FLevel0ColorTo;
        FBorderColor = s->FBorderColor;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// Panels

TAdvOfficeStatusPanel::TAdvOfficeStatusPanel(TCollection* Collection)
    : TCollectionItem(Collection), FProgress(Create<TProgressStyle>()) {
    FProgress->OnChange = TNotifyEvent(this, &TAdvOfficeStatusPanel::ProgressChanged);
    FDateFormat = FormatSettings.ShortDateFormat;
    FTimeFormat = FormatSettings.LongTimeFormat;
}

TAdvOfficeStatusPanel::~TAdvOfficeStatusPanel() { FreeAndNil(FProgress); }

void TAdvOfficeStatusPanel::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TAdvOfficeStatusPanel*>(Source)) {
        FText = s->FText;
        FWidth = s->FWidth;
        FMinWidth = s->FMinWidth;
        FAutoSize = s->FAutoSize;
        FAlignment = s->FAlignment;
        FStyle = s->FStyle;
        FAppearanceStyle = s->FAppearanceStyle;
        FEnabled = s->FEnabled;
        FButton = s->FButton;
        FDateFormat = s->FDateFormat;
        FTimeFormat = s->FTimeFormat;
        FImageIndex = s->FImageIndex;
        FHTMLOffsetX = s->FHTMLOffsetX;
        FHTMLOffsetY = s->FHTMLOffsetY;
        FProgress->Assign(s->FProgress);
        Changed(true);
        return;
    }
    TCollectionItem::Assign(Source);
}

void TAdvOfficeStatusPanel::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    Changed(false);
}

void TAdvOfficeStatusPanel::SetWidth(int32_t Value) {
    if (FWidth == Value) return;
    FWidth = Value;
    Changed(true);
}

void TAdvOfficeStatusPanel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Changed(false);
}

void TAdvOfficeStatusPanel::SetStyle(TAdvOfficeStatusPanelStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Changed(false);
}

void TAdvOfficeStatusPanel::SetAppearanceStyle(TPanelAppearanceStyle Value) {
    if (FAppearanceStyle == Value) return;
    FAppearanceStyle = Value;
    Changed(true);
}

void TAdvOfficeStatusPanel::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Changed(false);
}

String TAdvOfficeStatusPanel::DisplayText() const {
    switch (FStyle) {
    case psTime: return FormatDateTime(FTimeFormat, Now());
    case psDate: return FormatDateTime(FDateFormat, Now());
    case psNumLock: return (GetKeyState(VK_NUMLOCK) & 1) ? L"NUM" : L"";
    case psCapsLock: return (GetKeyState(VK_CAPITAL) & 1) ? L"CAP" : L"";
    case psScrollLock: return (GetKeyState(VK_SCROLL) & 1) ? L"SCRL" : L"";
    default: return FText;
    }
}

TAdvOfficeStatusPanels::TAdvOfficeStatusPanels(TAdvOfficeStatusBar* StatusBar)
    : TCollection(CollectionItemClass<TAdvOfficeStatusPanel>()), FStatusBar(StatusBar) {}

TPersistent* TAdvOfficeStatusPanels::GetOwner() const { return FStatusBar; }

void TAdvOfficeStatusPanels::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (FStatusBar) {
        FStatusBar->UpdateClock();
        FStatusBar->Invalidate();
    }
}

// ---------------------------------------------------------------------------
// TAdvOfficeStatusBar

TAdvOfficeStatusBar::TAdvOfficeStatusBar(TComponent* AOwner)
    : TCustomControl(AOwner), FPanels(new TAdvOfficeStatusPanels(this)) {
    ControlStyle.Include(csCaptureMouse);
    ControlStyle.Include(csClickEvents);
    ControlStyle.Include(csDoubleClicks);
    ControlStyle.Include(csAcceptsControls);
    FInternalStyler = new TCustomAdvOfficeStatusBarStyler(this);
    FInternalStyler->AfterConstruction();
    FInternalStyler->SetName(L"InternalStyler");
    FInternalStyler->SetSubComponent(true);
    FInternalStyler->AddControl(this);
    SetColor(clBtnFace);
    SetParentColor(false);
    SetAlign(alBottom);
    SetBounds(0, 0, 200, 19);
}

TAdvOfficeStatusBar::~TAdvOfficeStatusBar() {
    FDestroying = true;
    if (FStyler) FStyler->RemoveControl(this);
    delete FPanels;
    FPanels = nullptr;
}

void TAdvOfficeStatusBar::SetStyler(TCustomAdvOfficeStatusBarStyler* Value) {
    if (FStyler == Value) return;
    if (FStyler) {
        FStyler->RemoveControl(this);
        FStyler->RemoveFreeNotification(this);
    }
    FStyler = Value;
    if (Value) {
        Value->AddControl(this);
        Value->FreeNotification(this);
    }
    Invalidate();
}

void TAdvOfficeStatusBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FStyler) {
        FStyler = nullptr;
        if (!FDestroying) Invalidate();
    }
    if (AComponent == FImages) FImages = nullptr;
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
    Invalidate();
}

void TAdvOfficeStatusBar::SetStretchPanel(int32_t Value) {
    if (Value < -1 || Value >= FPanels->Count()) return;
    FStretchPanel = Value;
    Invalidate();
}

void TAdvOfficeStatusBar::SetUseSystemFont(bool Value) {
    FUseSystemFont = Value;
    if (Value) SetParentFont(false);
}

void TAdvOfficeStatusBar::SetImages(TCustomImageList* Value) {
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (Value) Value->FreeNotification(this);
    Invalidate();
}

void TAdvOfficeStatusBar::SetColorTones(const TColorTones& ATones) {
    if (TonesAreEmpty(ATones)) {
        FMetro = false;
        Invalidate();
        return;
    }
    if (!FTonesStyler) {
        FTonesStyler = new TCustomAdvOfficeStatusBarStyler(this);
        FTonesStyler->AfterConstruction();
        FTonesStyler->SetName(L"TonesStyler");
        FTonesStyler->SetSubComponent(true);
    }
    FTonesStyler->SetBorderColor(ATones.Foreground.BorderColor);
    for (AdvOfficeStatusBar::TVistaBackground* a : {FTonesStyler->GetPanelAppearanceLight(), FTonesStyler->GetPanelAppearanceDark()}) {
        a->SetColor(ATones.Background.BrushColor);
        a->SetColorTo(ATones.Background.BrushColor);
        a->SetColorMirror(ATones.Background.BrushColor);
        a->SetColorMirrorTo(ATones.Background.BrushColor);
        a->SetBorderColor(clNone);
        a->SetTextColor(ATones.Background.TextColor);
        a->SetColorHot(ATones.Hover.BrushColor);
        a->SetColorHotTo(ATones.Hover.BrushColor);
        a->SetTextColorHot(ATones.Hover.TextColor);
        a->SetColorDown(ATones.Selected.BrushColor);
        a->SetColorDownTo(ATones.Selected.BrushColor);
        a->SetTextColorDown(ATones.Selected.TextColor);
    }
    FMetro = true;
    Invalidate();
}

void TAdvOfficeStatusBar::UpdateClock() {
    if (FDestroying || !FPanels) return;
    bool needed = false;
    for (int i = 0; i < FPanels->Count(); ++i) {
        auto style = FPanels->Items(i)->GetStyle();
        if (style == psTime || style == psDate || style == psNumLock || style == psCapsLock || style == psScrollLock) needed = true;
    }
    if (needed && !FClock) {
        FClock = new TTimer(this);
        FClock->AfterConstruction();
        FClock->SetInterval(1000);
        FClock->SetOnTimer(TNotifyEvent(this, &TAdvOfficeStatusBar::ClockTick));
    }
    if (FClock) FClock->SetEnabled(needed);
}

TRect TAdvOfficeStatusBar::GetPanelRect(int Index) {
    if (Index < 0 || Index >= FPanels->Count()) return TRect(-1, -1, -1, -1);
    int x = 0;
    for (int i = 0; i < Index; ++i) x += FPanels->Items(i)->GetWidth();
    int right = x + FPanels->Items(Index)->GetWidth();
    // The last panel (or the stretching one) takes the rest of the bar.
    bool stretch = FStretchPanel == Index || (FStretchPanel < 0 && Index == FPanels->Count() - 1);
    if (stretch) {
        int rest = 0;
        for (int i = Index + 1; i < FPanels->Count(); ++i) rest += FPanels->Items(i)->GetWidth();
        right = std::max(right, FWidth - rest);
    } else if (FStretchPanel >= 0 && Index > FStretchPanel) {
        int rest = 0;
        for (int i = Index; i < FPanels->Count(); ++i) rest += FPanels->Items(i)->GetWidth();
        x = FWidth - rest;
        right = x + FPanels->Items(Index)->GetWidth();
    }
    return TRect(x, 0, right, FHeight);
}

int TAdvOfficeStatusBar::PanelAtPoint(int X, int Y) {
    for (int i = 0; i < FPanels->Count(); ++i) {
        TRect r = GetPanelRect(i);
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
    }
    return -1;
}

void TAdvOfficeStatusBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    int panel = PanelAtPoint(X, Y);
    if (panel < 0) return;
    if (Button == mbLeft && OnPanelClick) OnPanelClick(this, panel);
    if (Button == mbRight && OnPanelRightClick) OnPanelRightClick(this, panel);
}

void TAdvOfficeStatusBar::WndProc(TMessage& Message) {
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

namespace {

// A panel's face: the upper half from Color to ColorTo, the lower half from
// ColorMirror to ColorMirrorTo.
void PaintMirroredFace(HDC DC, const TRect& R, AdvOfficeStatusBar::TVistaBackground* Appearance) {
    TRect upper = R, lower = R;
    upper.Bottom = R.Top + R.Height() / 2;
    lower.Top = upper.Bottom;
    DrawGradientRect(DC, upper, Appearance->GetColor(), Appearance->GetColorTo(), true);
    DrawGradientRect(DC, lower, Appearance->GetColorMirror(), Appearance->GetColorMirrorTo(), true);
}

}  // namespace

void TAdvOfficeStatusBar::PaintPanel(TCanvas* ACanvas, int Index, const TRect& R) {
    TAdvOfficeStatusPanel* panel = FPanels->Items(Index);
    TCustomAdvOfficeStatusBarStyler* styler = GetCurrentStyler();
    AdvOfficeStatusBar::TVistaBackground* ap =
        panel->GetAppearanceStyle() == psDark ? styler->GetPanelAppearanceDark() : styler->GetPanelAppearanceLight();
    HDC dc = ACanvas->GetHandle();
    PaintMirroredFace(dc, R, ap);
    if (ap->GetBorderColor() != clNone) {
        ACanvas->GetBrush()->SetColor(ap->GetBorderColor());
        ACanvas->FrameRect(R);
    }
    if (panel->GetStyle() == psProgress) {
        TProgressStyle* p = panel->GetProgress();
        int range = std::max(1, p->GetMax() - p->GetMin());
        TRect bar(R.Left + 2, R.Top + 3, R.Right - 2, R.Bottom - 3);
        TRect done = bar;
        done.Right = bar.Left + bar.Width() * std::clamp(p->GetPosition() - p->GetMin(), 0, range) / range;
        DrawGradientRect(dc, done, p->GetLevel0Color(), p->GetLevel0ColorTo(), true);
        ACanvas->GetBrush()->SetColor(p->GetBorderColor());
        ACanvas->FrameRect(bar);
        return;
    }
    String text = panel->DisplayText();
    if (text.empty()) return;
    ACanvas->GetFont()->Assign(GetFont());
    SetBkMode(dc, TRANSPARENT);
    ACanvas->GetFont()->SetColor(panel->GetEnabled() ? ap->GetTextColor() : clGrayText);
    if (panel->GetStyle() == psHTML) {
        // The panel's markup through the library's HTML engine.
        TRect hr(R.Left + panel->GetHTMLOffsetX(), R.Top + panel->GetHTMLOffsetY(), R.Right - 2, R.Bottom);
        String anchor, plain, focused;
        int32_t ex = 0, ey = 0, links = 0, hitLink = -1;
        TRect hitRect;
        ACanvas->GetBrush()->SetColor(ap->GetColor());
        DrawHtmlText(ACanvas, text, hr, FImages, -1, -1, -1, -1, 0, false, false, false, false, true, false, false, 1.0,
                     FURLColor, clNone, clNone, clGray, anchor, plain, focused, ex, ey, links, hitLink, hitRect, nullptr,
                     nullptr, 0);
        return;
    }
    RECT tr{R.Left + panel->GetHTMLOffsetX() + 2, R.Top, R.Right - 2, R.Bottom};
    UINT align = panel->GetAlignment() == taCenter ? DT_CENTER : panel->GetAlignment() == taRightJustify ? DT_RIGHT : DT_LEFT;
    UINT ellipsis = panel->GetStyle() == psFileEllipsText ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS;
    DrawTextW(ACanvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | align | ellipsis | DT_NOPREFIX);
}

void TAdvOfficeStatusBar::Paint() {
    TCanvas* canvas = GetCanvas();
    TRect r(0, 0, FWidth, FHeight);
    TCustomAdvOfficeStatusBarStyler* styler = GetCurrentStyler();
    AdvOfficeStatusBar::TVistaBackground* light = styler->GetPanelAppearanceLight();
    HDC dc = canvas->GetHandle();
    // The bar's face where no panel lies.
    PaintMirroredFace(dc, r, light);
    if (FSimplePanel) {
        SetBkMode(dc, TRANSPARENT);
        canvas->GetFont()->Assign(GetFont());
        RECT tr{4, 0, FWidth - 4, FHeight};
        DrawTextW(canvas->GetHandle(), FSimpleText.c_str(), static_cast<int>(FSimpleText.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    } else {
        for (int i = 0; i < FPanels->Count(); ++i) {
            TRect pr = GetPanelRect(i);
            PaintPanel(canvas, i, pr);
            if (FShowSplitter && i < FPanels->Count() - 1) {
                // A splitter: a dark line with a light one beside it.
                canvas->GetPen()->SetColor(GlowBlendColor(styler->GetBorderColor(), clWhite, 60));
                canvas->MoveTo(pr.Right - 1, 2);
                canvas->LineTo(pr.Right - 1, FHeight - 2);
                canvas->GetPen()->SetColor(clWhite);
                canvas->MoveTo(pr.Right, 2);
                canvas->LineTo(pr.Right, FHeight - 2);
            }
        }
    }
    // The outer border along the top.
    canvas->GetPen()->SetColor(styler->GetBorderColor());
    canvas->MoveTo(0, 0);
    canvas->LineTo(FWidth, 0);
    if (FSizeGrip) {
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col <= row; ++col) {
                int x = FWidth - 4 - col * 4, y = FHeight - 4 - (2 - row) * 4;
                canvas->SetPixels(x, y, styler->GetBorderColor());
                canvas->SetPixels(x + 1, y + 1, clWhite);
            }
    }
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
}

T_PUBLISHED(TCustomAdvOfficeStatusBarStyler) {
    P.Unit(L"AdvOfficeStatusBar");
}

T_PUBLISHED(TProgressStyle) {
    P.Unit(L"AdvOfficeStatusBar");
    P.Prop(L"Background", &C::GetBackground, &C::SetBackground).Type(TypeInfoTColor());
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"Indication", &C::GetIndication, &C::SetIndication).Default(piPercentage);
    P.Prop(L"Level0Color", &C::GetLevel0Color, &C::SetLevel0Color).Type(TypeInfoTColor());
    P.Prop(L"Level0ColorTo", &C::GetLevel0ColorTo, &C::SetLevel0ColorTo).Type(TypeInfoTColor());
    P.Prop(L"Min", &C::GetMin, &C::SetMin).Default(0);
    P.Prop(L"Max", &C::GetMax, &C::SetMax).Default(100);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(0);
}

T_PUBLISHED(TAdvOfficeStatusPanel) {
    P.Unit(L"AdvOfficeStatusBar");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Default(taLeftJustify);
    P.Prop(L"AppearanceStyle", &C::GetAppearanceStyle, &C::SetAppearanceStyle).Default(psLight);
    P.Prop(L"AutoSize", &C::GetAutoSize, &C::SetAutoSize).Default(false);
    P.Prop(L"Button", &C::GetButton, &C::SetButton).Default(false);
    P.Prop(L"DateFormat", &C::GetDateFormat, &C::SetDateFormat);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Prop(L"HTMLOffsetX", &C::GetHTMLOffsetX, &C::SetHTMLOffsetX).Default(2);
    P.Prop(L"HTMLOffsetY", &C::GetHTMLOffsetY, &C::SetHTMLOffsetY).Default(1);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"MinWidth", &C::GetMinWidth, &C::SetMinWidth).Default(20);
    P.Prop(L"Progress", &C::GetProgress, &C::SetProgress);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(psHTML);
    P.Prop(L"Text", &C::GetText, &C::SetText);
    P.Prop(L"TimeFormat", &C::GetTimeFormat, &C::SetTimeFormat);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth).Default(50);
}

T_PUBLISHED(TAdvOfficeStatusBar) {
    P.Unit(L"AdvOfficeStatusBar");
    P.Prop(L"Align").Default(alBottom);
    P.Prop(L"AnchorHint", &C::GetAnchorHint, &C::SetAnchorHint).Default(false);
    P.Prop(L"AntiAlias", &C::GetAntiAliasOrd, &C::SetAntiAliasOrd).Type(AntiAliasTypeInfo()).Default(1);
    P.Prop(L"AutoHint", &C::GetAutoHint, &C::SetAutoHint).Default(false);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"Panels", &C::GetPanels, &C::SetPanels);
    P.Prop(L"ShowSplitter", &C::GetShowSplitter, &C::SetShowSplitter).Default(true);
    P.Prop(L"SimplePanel", &C::GetSimplePanel, &C::SetSimplePanel).Default(false);
    P.Prop(L"SimpleText", &C::GetSimpleText, &C::SetSimpleText);
    P.Prop(L"SizeGrip", &C::GetSizeGrip, &C::SetSizeGrip).Default(true);
    P.Prop(L"StretchPanel", &C::GetStretchPanel, &C::SetStretchPanel).Default(-1);
    P.Prop(L"Styler", &C::GetStyler, &C::SetStyler);
    P.Prop(L"URLColor", &C::GetURLColor, &C::SetURLColor).Type(TypeInfoTColor()).Default(clBlue);
    P.Prop(L"UseSystemFont", &C::GetUseSystemFont, &C::SetUseSystemFont).Default(true);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Stored(false);
    P.Prop(L"OnPanelClick", &C::OnPanelClick);
    P.Prop(L"OnPanelDblClick", &C::OnPanelDblClick);
    P.Prop(L"OnPanelRightClick", &C::OnPanelRightClick);
}
