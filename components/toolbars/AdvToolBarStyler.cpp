#include "AdvToolBarStyler.h"

#include "AdvMenus.h"
#include "TypInfo.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Drawing routines

void DrawGradientRect(HDC DC, const TRect& R, TColor From, TColor To, bool Vertical) {
    if (R.Right <= R.Left || R.Bottom <= R.Top) return;
    if (From == clNone && To == clNone) return;
    if (From == clNone) From = To;
    if (To == clNone) To = From;
    TColor a = ColorToRGB(From), b = ColorToRGB(To);
    if (a == b) {
        HBRUSH br = CreateSolidBrush(static_cast<COLORREF>(a));
        RECT rc{R.Left, R.Top, R.Right, R.Bottom};
        FillRect(DC, &rc, br);
        DeleteObject(br);
        return;
    }
    TRIVERTEX v[2];
    v[0].x = R.Left;
    v[0].y = R.Top;
    v[0].Red = static_cast<COLOR16>(GetRValue(a) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(a) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(a) << 8);
    v[0].Alpha = 0;
    v[1].x = R.Right;
    v[1].y = R.Bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(b) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(b) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(b) << 8);
    v[1].Alpha = 0;
    GRADIENT_RECT g{0, 1};
    GradientFill(DC, v, 2, &g, 1, Vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
}

void DrawVistaGradient(TCanvas* Canvas, const TRect& R, int UpperHeight, int Radius, TColor BorderColor,
                       TColor LowerColorTo, TColor LowerColor, TColor UpperColorTo, TColor UpperColor) {
    HDC dc = Canvas->GetHandle();
    TRect upper = R;
    upper.Bottom = std::min(R.Bottom, R.Top + UpperHeight);
    TRect lower = R;
    lower.Top = upper.Bottom;
    DrawGradientRect(dc, upper, UpperColor, UpperColorTo, true);
    if (LowerColor == clNone && LowerColorTo == clNone)
        DrawGradientRect(dc, lower, UpperColorTo != clNone ? UpperColorTo : UpperColor,
                         UpperColorTo != clNone ? UpperColorTo : UpperColor, true);
    else
        DrawGradientRect(dc, lower, LowerColor, LowerColorTo, true);
    if (BorderColor != clNone) {
        HPEN pen = CreatePen(PS_SOLID, 1, static_cast<COLORREF>(ColorToRGB(BorderColor)));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        if (Radius > 0)
            RoundRect(dc, R.Left, R.Top, R.Right, R.Bottom, Radius * 2, Radius * 2);
        else
            Rectangle(dc, R.Left, R.Top, R.Right, R.Bottom);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
}

PTypeInfo AntiAliasTypeInfo() {
    static const PTypeInfo info = MakeEnumTypeInfo(L"TAntiAlias", L"aaNone, aaClearType, aaAntiAlias", L"AdvGDIP");
    return info;
}

int RibbonCornerRadius() { return Win7ScenicRibbonFlag() ? 0 : 3; }

// ---------------------------------------------------------------------------
// Value classes

void TPersistence::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TPersistence*>(Source)) {
        FLocation = s->FLocation;
        FKey = s->FKey;
        FSection = s->FSection;
        FEnabled = s->FEnabled;
        return;
    }
    TPersistent::Assign(Source);
}

void TPersistence::SetKey(const String& Value) {
    if (FKey == Value) return;
    FKey = Value;
    Changed();
}

void TPersistence::SetSection(const String& Value) {
    if (FSection == Value) return;
    FSection = Value;
    Changed();
}

void TGradientBackground::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TGradientBackground*>(Source)) {
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FDirection = s->FDirection;
        FSteps = s->FSteps;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TVistaGradientBackground::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TVistaGradientBackground*>(Source)) {
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FColorMirror = s->FColorMirror;
        FColorMirrorTo = s->FColorMirrorTo;
        FDirection = s->FDirection;
        FSteps = s->FSteps;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TVistaGradientBackground::Draw(TCanvas* Canvas, const TRect& R, TColor Border, int Radius) const {
    if (FColorMirror != clNone || FColorMirrorTo != clNone)
        DrawVistaGradient(Canvas, R, R.Height() / 2, Radius, Border, FColorMirrorTo, FColorMirror, FColorTo, FColor);
    else
        DrawVistaGradient(Canvas, R, R.Height(), Radius, Border, clNone, clNone, FColorTo, FColor);
}

namespace AdvToolBar {

TButtonAppearance::TButtonAppearance() : FCaptionFont(Create<TFont>()) {
    FCaptionFont->SetName(HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma");
}

TButtonAppearance::~TButtonAppearance() { FreeAndNil(FCaptionFont); }

void TButtonAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TButtonAppearance*>(Source);
    if (!s) return;
    FColorHot = s->FColorHot;
    FColorHotTo = s->FColorHotTo;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorDown = s->FColorDown;
    FColorDownTo = s->FColorDownTo;
    FColorChecked = s->FColorChecked;
    FColorCheckedTo = s->FColorCheckedTo;
    FCaptionTextColor = s->FCaptionTextColor;
    FCaptionTextColorHot = s->FCaptionTextColorHot;
    FCaptionTextColorDown = s->FCaptionTextColorDown;
    FCaptionTextColorChecked = s->FCaptionTextColorChecked;
    FGradientDirection = s->FGradientDirection;
    FBorderDownColor = s->FBorderDownColor;
    FBorderColor = s->FBorderColor;
    FBorderHotColor = s->FBorderHotColor;
    FBorderCheckedColor = s->FBorderCheckedColor;
}

void TButtonAppearance::SetCaptionFont(TFont* Value) {
    FCaptionFont->Assign(Value);
    Changed();
}

}  // namespace AdvToolBar

void TCaptionAppearance::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TCaptionAppearance*>(Source)) {
        FCaptionColor = s->FCaptionColor;
        FCaptionColorTo = s->FCaptionColorTo;
        FCaptionBorderColor = s->FCaptionBorderColor;
        FCaptionTextColor = s->FCaptionTextColor;
        FCaptionColorHot = s->FCaptionColorHot;
        FCaptionColorHotTo = s->FCaptionColorHotTo;
        FCaptionBorderColorHot = s->FCaptionBorderColorHot;
        FCaptionTextColorHot = s->FCaptionTextColorHot;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

TTabAppearance::TTabAppearance() : FBackGround(Create<TGradientBackground>()), FFont(Create<TFont>()) {
    FBackGround->SetColor(clNone);
    FBackGround->SetColorTo(clNone);
    FBackGround->OnChange = TNotifyEvent(this, &TTabAppearance::SubChanged);
    FFont->SetName(HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma");
    FFont->OnChange = TNotifyEvent(this, &TTabAppearance::SubChanged);
}

TTabAppearance::~TTabAppearance() {
    FreeAndNil(FBackGround);
    FreeAndNil(FFont);
}

void TTabAppearance::SetFont(TFont* Value) { FFont->Assign(Value); }

void TTabAppearance::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TTabAppearance*>(Source)) {
        FBackGround->Assign(s->FBackGround);
        FFont->Assign(s->FFont);
        FBorderColor = s->FBorderColor;
        FBorderColorHot = s->FBorderColorHot;
        FBorderColorSelected = s->FBorderColorSelected;
        FBorderColorSelectedHot = s->FBorderColorSelectedHot;
        FBorderColorDisabled = s->FBorderColorDisabled;
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FColorHot = s->FColorHot;
        FColorHotTo = s->FColorHotTo;
        FColorSelected = s->FColorSelected;
        FColorSelectedTo = s->FColorSelectedTo;
        FColorDisabled = s->FColorDisabled;
        FColorDisabledTo = s->FColorDisabledTo;
        FTextColor = s->FTextColor;
        FTextColorHot = s->FTextColorHot;
        FTextColorSelected = s->FTextColorSelected;
        FTextColorDisabled = s->FTextColorDisabled;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TVistaPageBackground::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TVistaPageBackground*>(Source)) {
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FColorMirror = s->FColorMirror;
        FColorMirrorTo = s->FColorMirrorTo;
        FBorderColor = s->FBorderColor;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TVistaTextBackground::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TVistaTextBackground*>(Source)) {
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FColorMirror = s->FColorMirror;
        FColorMirrorTo = s->FColorMirrorTo;
        FBorderColor = s->FBorderColor;
        FTextColor = s->FTextColor;
        FTextColorExtended = s->FTextColorExtended;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TQATAppearance::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TQATAppearance*>(Source)) {
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FBorderColor = s->FBorderColor;
        FFullSizeColor = s->FFullSizeColor;
        FFullSizeColorTo = s->FFullSizeColorTo;
        FFullSizeBorderColor = s->FFullSizeBorderColor;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// TCustomAdvToolBarStyler

TCustomAdvToolBarStyler::TCustomAdvToolBarStyler(TComponent* AOwner)
    : TComponent(AOwner),
      FColor(Create<TVistaGradientBackground>()),
      FColorHot(Create<TVistaGradientBackground>()),
      FDockColor(Create<TGradientBackground>()),
      FButtonAppearance(Create<AdvToolBar::TButtonAppearance>()),
      FCaptionAppearance(Create<TCaptionAppearance>()),
      FTabAppearance(Create<TTabAppearance>()),
      FPageAppearance(Create<TVistaPageBackground>()),
      FPagerCaption(Create<TVistaTextBackground>()),
      FQATAppearance(Create<TQATAppearance>()),
      FGlowButtonAppearance(Create<TGlowButtonAppearance>()),
      FCompactGlowButtonAppearance(Create<TGlowButtonAppearance>()),
      FFont(Create<TFont>()),
      FCaptionFont(Create<TFont>()) {
    String fontName = HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma";
    FFont->SetName(fontName);
    FCaptionFont->SetName(fontName);
    FColorHot->SetColor(clNone);
    FColorHot->SetColorTo(clNone);
    FColor->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::AppearanceChanged);
    FDockColor->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::AppearanceChanged);
    FCaptionAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::AppearanceChanged);
    FTabAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::AppearanceChanged);
    FPageAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::AppearanceChanged);
    FPagerCaption->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::AppearanceChanged);
    FQATAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::AppearanceChanged);
    FGlowButtonAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::AppearanceChanged);
    FCompactGlowButtonAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::AppearanceChanged);
    FInternalAdvMenuStyler = new TAdvMenuStyler(this);
    FInternalAdvMenuStyler->AfterConstruction();
    FInternalAdvMenuStyler->SetName(L"InternalMenuStyler");
    FInternalAdvMenuStyler->SetSubComponent(true);
}

TCustomAdvToolBarStyler::~TCustomAdvToolBarStyler() {
    FDestroying = true;
    DetachControls();
    FreeAndNil(FColor);
    FreeAndNil(FColorHot);
    FreeAndNil(FDockColor);
    FreeAndNil(FButtonAppearance);
    FreeAndNil(FCaptionAppearance);
    FreeAndNil(FTabAppearance);
    FreeAndNil(FPageAppearance);
    FreeAndNil(FPagerCaption);
    FreeAndNil(FQATAppearance);
    FreeAndNil(FGlowButtonAppearance);
    FreeAndNil(FCompactGlowButtonAppearance);
    FreeAndNil(FFont);
    FreeAndNil(FCaptionFont);
}

void TCustomAdvToolBarStyler::DetachControls() {
    // The controls hear of the styler's end through their free notification.
    FControlList.clear();
}

void TCustomAdvToolBarStyler::AddControl(TControl* AControl) {
    if (!AControl) return;
    FControlList.push_back(AControl);
    AControl->FreeNotification(this);
}

void TCustomAdvToolBarStyler::RemoveControl(TControl* AControl) {
    auto it = std::find(FControlList.begin(), FControlList.end(), AControl);
    if (it != FControlList.end()) FControlList.erase(it);
}

void TCustomAdvToolBarStyler::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    FControlList.erase(std::remove(FControlList.begin(), FControlList.end(), AComponent), FControlList.end());
    if (AComponent == FAdvMenuStyler) {
        FAdvMenuStyler = nullptr;
        Change(ATB_CHANGE_MENU);
    }
}

void TCustomAdvToolBarStyler::Change(int Kind) {
    if (FDestroying || ComponentState().Contains(csLoading)) return;
    // A control may unregister itself while it is told; walk a copy.
    std::vector<TControl*> list = FControlList;
    for (TControl* c : list) {
        if (std::find(FControlList.begin(), FControlList.end(), c) == FControlList.end()) continue;
        try {
            if (auto* client = dynamic_cast<IAdvToolBarStylerClient*>(c))
                client->StylerChanged(Kind);
            else
                c->Invalidate();
        } catch (...) {
        }
    }
}

void TCustomAdvToolBarStyler::AppearanceChanged(TObject* Sender) {
    if (Sender == FColor || Sender == FDockColor || Sender == FCaptionAppearance)
        Change(ATB_CHANGE_COLORS);
    else if (Sender == FPagerCaption)
        Change(ATB_CHANGE_CAPTION);
    else if (Sender == FQATAppearance)
        Change(ATB_CHANGE_QAT);
    else if (Sender == FGlowButtonAppearance || Sender == FCompactGlowButtonAppearance)
        Change(ATB_CHANGE_GLOW);
    else
        Change(ATB_CHANGE_PAGER);
}

TCustomAdvMenuStyler* TCustomAdvToolBarStyler::GetCurrentAdvMenuStyler() const {
    return FAdvMenuStyler ? FAdvMenuStyler : FInternalAdvMenuStyler;
}

void TCustomAdvToolBarStyler::SetAdvMenuStyler(TCustomAdvMenuStyler* Value) {
    if (FAdvMenuStyler == Value) return;
    if (FAdvMenuStyler) FAdvMenuStyler->RemoveFreeNotification(this);
    FAdvMenuStyler = Value;
    if (Value) Value->FreeNotification(this);
    Change(ATB_CHANGE_MENU);
}

void TCustomAdvToolBarStyler::SetFont(TFont* Value) {
    FFont->Assign(Value);
    Change(ATB_CHANGE_ALL);
}

void TCustomAdvToolBarStyler::SetCaptionFont(TFont* Value) {
    FCaptionFont->Assign(Value);
    Change(ATB_CHANGE_COLORS);
}

void TCustomAdvToolBarStyler::SetDragGripStyle(TDragGripStyle Value) {
    if (FDragGripStyle == Value) return;
    FDragGripStyle = Value;
    Change(ATB_CHANGE_GRIP);
}

void TCustomAdvToolBarStyler::SetUseBevel(bool Value) {
    if (FUseBevel == Value) return;
    FUseBevel = Value;
    Change(ATB_CHANGE_COLORS);
}

void TCustomAdvToolBarStyler::SetSystemFont(bool Value) {
    FSystemFont = Value;
    if (Value) {
        String fontName = HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma";
        FFont->SetName(fontName);
        FCaptionFont->SetName(fontName);
    }
}

void TCustomAdvToolBarStyler::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TCustomAdvToolBarStyler*>(Source);
    if (!s) {
        TComponent::Assign(Source);
        return;
    }
    FColor->Assign(s->FColor);
    FColorHot->Assign(s->FColorHot);
    FDockColor->Assign(s->FDockColor);
    FButtonAppearance->Assign(s->FButtonAppearance);
    FCaptionAppearance->Assign(s->FCaptionAppearance);
    FTabAppearance->Assign(s->FTabAppearance);
    FPageAppearance->Assign(s->FPageAppearance);
    FPagerCaption->Assign(s->FPagerCaption);
    FQATAppearance->Assign(s->FQATAppearance);
    FGlowButtonAppearance->Assign(s->FGlowButtonAppearance);
    FCompactGlowButtonAppearance->Assign(s->FCompactGlowButtonAppearance);
    FFont->Assign(s->FFont);
    FCaptionFont->Assign(s->FCaptionFont);
    FBorderColor = s->FBorderColor;
    FBorderColorHot = s->FBorderColorHot;
    FFormBorderColor = s->FFormBorderColor;
    FSysButtonColor = s->FSysButtonColor;
    FDragGripStyle = s->FDragGripStyle;
    FUseBevel = s->FUseBevel;
    FRoundEdges = s->FRoundEdges;
    FKelmStyle = s->FKelmStyle;
    Change(ATB_CHANGE_ALL);
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(TPersistence) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Location", &C::GetLocation, &C::SetLocation).Default(plRegistry);
    P.Prop(L"Key", &C::GetKey, &C::SetKey);
    P.Prop(L"Section", &C::GetSection, &C::SetSection);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(false);
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(TGradientBackground) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"Direction", &C::GetDirection, &C::SetDirection);
    P.Prop(L"Steps", &C::GetSteps, &C::SetSteps).Default(64);
}

T_PUBLISHED(TVistaGradientBackground) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"Direction", &C::GetDirection, &C::SetDirection);
    P.Prop(L"Steps", &C::GetSteps, &C::SetSteps).Default(64);
}

T_PUBLISHED(AdvToolBar::TButtonAppearance) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"BorderDownColor", &C::GetBorderDownColor, &C::SetBorderDownColor).Type(TypeInfoTColor()).Default(RGB(10, 36, 106));
    P.Prop(L"BorderHotColor", &C::GetBorderHotColor, &C::SetBorderHotColor).Type(TypeInfoTColor()).Default(RGB(10, 36, 106));
    P.Prop(L"BorderCheckedColor", &C::GetBorderCheckedColor, &C::SetBorderCheckedColor).Type(TypeInfoTColor()).Default(RGB(10, 36, 106));
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"CaptionFont", &C::GetCaptionFont, &C::SetCaptionFont);
    P.Prop(L"CaptionTextColor", &C::GetCaptionTextColor, &C::SetCaptionTextColor).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"CaptionTextColorHot", &C::GetCaptionTextColorHot, &C::SetCaptionTextColorHot).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"CaptionTextColorDown", &C::GetCaptionTextColorDown, &C::SetCaptionTextColorDown).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"CaptionTextColorChecked", &C::GetCaptionTextColorChecked, &C::SetCaptionTextColorChecked).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorHot", &C::GetColorHot, &C::SetColorHot).Type(TypeInfoTColor()).Default(13811126);
    P.Prop(L"ColorHotTo", &C::GetColorHotTo, &C::SetColorHotTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorDown", &C::GetColorDown, &C::SetColorDown).Type(TypeInfoTColor()).Default(11899525);
    P.Prop(L"ColorDownTo", &C::GetColorDownTo, &C::SetColorDownTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorChecked", &C::GetColorChecked, &C::SetColorChecked).Type(TypeInfoTColor()).Default(14210516);
    P.Prop(L"ColorCheckedTo", &C::GetColorCheckedTo, &C::SetColorCheckedTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection).Default(gdVertical);
}

T_PUBLISHED(TCaptionAppearance) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"CaptionColor", &C::GetCaptionColor, &C::SetCaptionColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"CaptionColorTo", &C::GetCaptionColorTo, &C::SetCaptionColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"CaptionBorderColor", &C::GetCaptionBorderColor, &C::SetCaptionBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"CaptionTextColor", &C::GetCaptionTextColor, &C::SetCaptionTextColor).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"CaptionColorHot", &C::GetCaptionColorHot, &C::SetCaptionColorHot).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"CaptionColorHotTo", &C::GetCaptionColorHotTo, &C::SetCaptionColorHotTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"CaptionBorderColorHot", &C::GetCaptionBorderColorHot, &C::SetCaptionBorderColorHot).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"CaptionTextColorHot", &C::GetCaptionTextColorHot, &C::SetCaptionTextColorHot).Type(TypeInfoTColor()).Default(clBlack);
}

T_PUBLISHED(TTabAppearance) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"BackGround", &C::GetBackGround, &C::SetBackGround);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"BorderColorHot", &C::GetBorderColorHot, &C::SetBorderColorHot).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"BorderColorSelected", &C::GetBorderColorSelected, &C::SetBorderColorSelected).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"BorderColorSelectedHot", &C::GetBorderColorSelectedHot, &C::SetBorderColorSelectedHot).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"BorderColorDisabled", &C::GetBorderColorDisabled, &C::SetBorderColorDisabled).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorHot", &C::GetColorHot, &C::SetColorHot).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorHotTo", &C::GetColorHotTo, &C::SetColorHotTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorSelected", &C::GetColorSelected, &C::SetColorSelected).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorSelectedTo", &C::GetColorSelectedTo, &C::SetColorSelectedTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorDisabled", &C::GetColorDisabled, &C::SetColorDisabled).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorDisabledTo", &C::GetColorDisabledTo, &C::SetColorDisabledTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"TextColor", &C::GetTextColor, &C::SetTextColor).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"TextColorHot", &C::GetTextColorHot, &C::SetTextColorHot).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"TextColorSelected", &C::GetTextColorSelected, &C::SetTextColorSelected).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"TextColorDisabled", &C::GetTextColorDisabled, &C::SetTextColorDisabled).Type(TypeInfoTColor()).Default(clGray);
}

T_PUBLISHED(TVistaPageBackground) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor()).Default(clNone);
}

T_PUBLISHED(TVistaTextBackground) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"TextColor", &C::GetTextColor, &C::SetTextColor).Type(TypeInfoTColor()).Default(clBlack);
    P.Prop(L"TextColorExtended", &C::GetTextColorExtended, &C::SetTextColorExtended).Type(TypeInfoTColor()).Default(clGray);
}

T_PUBLISHED(TQATAppearance) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"FullSizeBorderColor", &C::GetFullSizeBorderColor, &C::SetFullSizeBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"FullSizeColor", &C::GetFullSizeColor, &C::SetFullSizeColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"FullSizeColorTo", &C::GetFullSizeColorTo, &C::SetFullSizeColorTo).Type(TypeInfoTColor()).Default(clNone);
}

T_PUBLISHED(TCustomAdvToolBarStyler) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"AdvMenuStyler", &C::GetAdvMenuStyler, &C::SetAdvMenuStyler);
    P.Prop(L"AutoThemeAdapt", &C::GetAutoThemeAdapt, &C::SetAutoThemeAdapt).Default(false);
    P.Prop(L"BackGroundTransparent", &C::GetBackGroundTransparent, &C::SetBackGroundTransparent).Default(true);
    P.Prop(L"BackGroundDisplay", &C::GetBackGroundDisplay, &C::SetBackGroundDisplay).Default(bdTile);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"BorderColorHot", &C::GetBorderColorHot, &C::SetBorderColorHot).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ButtonAppearance", &C::GetButtonAppearance, &C::SetButtonAppearance);
    P.Prop(L"CaptionAppearance", &C::GetCaptionAppearance, &C::SetCaptionAppearance);
    P.Prop(L"CaptionFont", &C::GetCaptionFont, &C::SetCaptionFont);
    P.Prop(L"Color", &C::GetColor, &C::SetColor);
    P.Prop(L"ColorHot", &C::GetColorHot, &C::SetColorHot);
    P.Prop(L"DockColor", &C::GetDockColor, &C::SetDockColor);
    P.Prop(L"DragGripStyle", &C::GetDragGripStyle, &C::SetDragGripStyle).Default(dsDots);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"GlowButtonAppearance", &C::GetGlowButtonAppearance, &C::SetGlowButtonAppearance);
    P.Prop(L"CompactGlowButtonAppearance", &C::GetCompactGlowButtonAppearance, &C::SetCompactGlowButtonAppearance);
    P.Prop(L"FormBorderColor", &C::GetFormBorderColor, &C::SetFormBorderColor).Type(TypeInfoTColor());
    P.Prop(L"PageAppearance", &C::GetPageAppearance, &C::SetPageAppearance);
    P.Prop(L"PagerCaption", &C::GetPagerCaption, &C::SetPagerCaption);
    P.Prop(L"QATAppearance", &C::GetQATAppearance, &C::SetQATAppearance);
    P.Prop(L"SysButtonColor", &C::GetSysButtonColor, &C::SetSysButtonColor).Type(TypeInfoTColor());
    P.Prop(L"SystemFont", &C::GetSystemFont, &C::SetSystemFont).Default(true);
    P.Prop(L"TabAppearance", &C::GetTabAppearance, &C::SetTabAppearance);
    P.Prop(L"UseBevel", &C::GetUseBevel, &C::SetUseBevel).Default(false);
}
