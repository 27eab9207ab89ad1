#include "AdvToolBarStyler.h"

#include "TypInfo.h"

#include <algorithm>
#include <functional>

int RibbonCornerRadius(bool Scenic) { return Scenic ? 0 : 3; }

// ---------------------------------------------------------------------------
// TCustomAdvToolBarStyler

TCustomAdvToolBarStyler::TCustomAdvToolBarStyler(TComponent* AOwner)
    : TComponent(AOwner),
      FBackGround(Create<TBitmap>()),
      FColor(Create<TVistaGradientBackground>()),
      FDockColor(Create<TGradientBackground>()),
      FDragGripImage(Create<TBitmap>()),
      FRightHandleImage(Create<TBitmap>()),
      FFont(Create<TFont>()),
      FControlList(Create<TDbgList>()),
      FButtonAppearance(Create<AdvToolBar::TButtonAppearance>()),
      FColorHot(Create<TVistaGradientBackground>()),
      FCaptionFont(Create<TFont>()),
      FContainerAppearance(Create<TContainerAppearance>()),
      FGlowButtonAppearance(Create<TGlowButtonAppearance>()),
      FPagerCaption(Create<TVistaTextBackground>()),
      FTabAppearance(Create<TTabAppearance>()),
      FPageAppearance(Create<TVistaPageBackground>()),
      FCaptionAppearance(Create<TCaptionAppearance>()),
      FGroupAppearance(Create<TGroupAppearance>()),
      FCompactGlowButtonAppearance(Create<TGlowButtonAppearance>()),
      FQATAppearance(Create<TQATAppearance>()) {
    FCaptionAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::ColorChanged);
    FColor->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::ColorChanged);
    FDockColor->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::ColorChanged);
    FInternalAdvMenuStyler = Create<TAdvMenuStyler>(this);
    FInternalAdvMenuStyler->SetName(L"InternalMenuStyler");
    FInternalAdvMenuStyler->SetSubComponent(true);
    FCurrentAdvMenuStyler = FInternalAdvMenuStyler;
    FColorHot->SetColor(clNone);
    FColorHot->SetColorTo(clNone);
    FContainerAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::ContainerChanged);
    FGlowButtonAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::GlowChanged);
    FCompactGlowButtonAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::GlowChanged);
    FPagerCaption->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::CaptionBarChanged);
    FTabAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::PagerChanged);
    FPageAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::PagerChanged);
    FGroupAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::PagerChanged);
    FQATAppearance->OnChange = TNotifyEvent(this, &TCustomAdvToolBarStyler::QATChanged);
    String fontName = ToolBarSystemFontName();
    FFont->SetName(fontName);
    FCaptionFont->SetName(fontName);
}

TCustomAdvToolBarStyler::~TCustomAdvToolBarStyler() {
    Destroying();
    DetachControls();
    FreeAndNil(FFont);
    FreeAndNil(FBackGround);
    FreeAndNil(FDragGripImage);
    FreeAndNil(FRightHandleImage);
    FreeAndNil(FControlList);
    FreeAndNil(FButtonAppearance);
    FreeAndNil(FColor);
    FreeAndNil(FDockColor);
    FreeAndNil(FColorHot);
    FreeAndNil(FCaptionFont);
    FreeAndNil(FContainerAppearance);
    FreeAndNil(FGlowButtonAppearance);
    FreeAndNil(FCompactGlowButtonAppearance);
    FreeAndNil(FPagerCaption);
    FreeAndNil(FTabAppearance);
    FreeAndNil(FPageAppearance);
    FreeAndNil(FCaptionAppearance);
    FreeAndNil(FGroupAppearance);
    FreeAndNil(FQATAppearance);
}

void TCustomAdvToolBarStyler::DetachControls() {
    if (!FControlList) return;
    int examined = 0;
    const int count = FControlList->Count();
    int i = 0;
    while (i < FControlList->Count() && examined < count) {
        ++examined;
        auto* c = static_cast<TControl*>(FControlList->Get(i));
        auto* client = dynamic_cast<IAdvToolBarStylerClient*>(c);
        if (client && !c->ComponentState().Contains(csDestroying)) {
            int before = FControlList->Count();
            client->DetachFromStyler(this);
            // The control's ToolBarStyler setter took the entry out: the same
            // index holds the next one.
            if (FControlList->Count() < before) continue;
        }
        ++i;
    }
}

void TCustomAdvToolBarStyler::AddControl(TControl* AControl) {
    if (!AControl || !FControlList) return;
    FControlList->Add(AControl);
    // A list membership, linked until the control or the styler goes.
    AControl->FreeNotification(this);
}

void TCustomAdvToolBarStyler::RemoveControl(TControl* AControl) {
    if (!FControlList) return;
    int i = FControlList->IndexOf(AControl);
    if (i >= 0) FControlList->Delete(i);
}

void TCustomAdvToolBarStyler::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (auto* control = dynamic_cast<TControl*>(AComponent); control && FControlList) {
        // A toolbar may be listed for its own styler and for the one it was
        // handed down: a control that goes leaves no entry behind, also
        // while this styler is itself on its way out (its owner marks it
        // so long before it is freed).
        for (int i = FControlList->IndexOf(control); i >= 0; i = FControlList->IndexOf(control))
            FControlList->Delete(i);
    }
    if (ComponentState().Contains(csDestroying)) return;
    if (ClearWatched(FAdvMenuStyler, AComponent)) {
        // The menu styler is on its way out: drop it before the setter would
        // withdraw the notification it is sending.
        SetAdvMenuStyler(nullptr);
        return;
    }
}

bool TCustomAdvToolBarStyler::Change(TToolBarChangeKind AKind) {
    if (!FControlList) return true;
    // The walk goes over a copy: a control that leaves the list while it is
    // told neither makes the walk skip another nor ends it. A control told
    // lays itself out again, and a resize handler on the way may free it,
    // another control, this styler or the form that owns them all: only what
    // is still listed is told, and the walk stops once the styler is gone.
    TDbgList snapshot;
    snapshot.AssignList(FControlList);
    TFreeGuard self(this);
    for (int i = 0; i < snapshot.Count(); ++i) {
        auto* c = static_cast<TControl*>(snapshot.Get(i));
        if (FControlList->IndexOf(c) < 0) continue;
        if (!dynamic_cast<TCustomControl*>(c) || c->GetName().empty()) continue;
        auto* client = dynamic_cast<IAdvToolBarStylerClient*>(c);
        if (!client) continue;
        TFreeGuard control(c);
        try {
            if (IAdvToolBarStylerClient* clone = client->StylerCompactClone()) {
                clone->StylerChanged(AKind);
                if (self.Freed()) return false;
                if (control.Freed()) continue;
            }
            client->StylerChanged(AKind);
        } catch (...) {
        }
        if (self.Freed()) return false;
    }
    return true;
}

void TCustomAdvToolBarStyler::ApplyStyleFamily(TKelmStyle AStyle) {
    FNewKelmStyle = AStyle;
    if (!FControlList) return;
    TDbgList snapshot;
    snapshot.AssignList(FControlList);
    // A pager's new flags resize it, and a resize handler may free it, the
    // next pager, or the form that owns this styler: only what is still
    // listed is told, and the walk stops once the styler is gone.
    TFreeGuard self(this);
    for (int i = 0; i < snapshot.Count() && !self.Freed(); ++i) {
        auto* c = static_cast<TControl*>(snapshot.Get(i));
        if (FControlList->IndexOf(c) < 0) continue;
        auto* pager = dynamic_cast<IAdvToolBarStylerPager*>(c);
        if (!pager) continue;
        if (AStyle != tsCustom) {
            bool office2010 = AStyle == tsOffice2010Blue || AStyle == tsOffice2010Silver || AStyle == tsOffice2010Black;
            TFreeGuard control(c);
            pager->SetStyleFamilyFlags(office2010, office2010 || AStyle == tsWindows7);
            if (control.Freed()) continue;
        }
        pager->StyleFamilyApplied();
    }
}

void TCustomAdvToolBarStyler::SetAdvMenuStyler(TCustomAdvMenuStyler* Value) {
    // A linked menu styler tells this one when it goes, wherever it lives.
    SetWatched(this, FAdvMenuStyler, Value);
    if (Value) {
        FCurrentAdvMenuStyler = Value;
        // A root item on the system font takes the screen's menu font now.
        if (TRootItem* root = Value->GetRootItem(); root && root->GetUseSystemFont()) root->UpdateFont();
    } else {
        FCurrentAdvMenuStyler = FInternalAdvMenuStyler;
    }
    Change(ckMenu);
}

void TCustomAdvToolBarStyler::SetBackGround(TBitmap* Value) { AssignAndChange(FBackGround, Value, ckAll); }

void TCustomAdvToolBarStyler::SetBackGroundTransparent(bool Value) { SetAndChange(FBackGroundTransparent, Value, ckAll); }

void TCustomAdvToolBarStyler::SetBackGroundDisplay(TBackGroundDisplay Value) { SetAndChange(FBackGroundDisplay, Value, ckAll); }

void TCustomAdvToolBarStyler::SetFont(TFont* Value) { AssignAndChange(FFont, Value, ckAll); }

void TCustomAdvToolBarStyler::SetCaptionFont(TFont* Value) { AssignAndChange(FCaptionFont, Value, ckColors); }

void TCustomAdvToolBarStyler::SetRightHandleImage(TBitmap* Value) { AssignAndChange(FRightHandleImage, Value, ckColors); }

void TCustomAdvToolBarStyler::SetDragGripStyle(TDragGripStyle Value) { SetAndChange(FDragGripStyle, Value, ckGrip); }

void TCustomAdvToolBarStyler::SetFloatingWindowBorderWidth(int32_t Value) { SetAndChange(FFloatingWindowBorderWidth, Value, ckColors); }

void TCustomAdvToolBarStyler::SetUseBevel(bool Value) { SetAndChange(FUseBevel, Value, ckColors); }

void TCustomAdvToolBarStyler::SetRoundEdges(bool Value) {
    FRoundEdges = Value;
    Change(ckColors);
}

void TCustomAdvToolBarStyler::SetBevel(TBevelCut Value) { SetAndChange(FBevel, Value, ckColors); }

void TCustomAdvToolBarStyler::SetShow3D(bool Value) { SetAndChange(FShow3D, Value, ckColors); }

void TCustomAdvToolBarStyler::SetShowShadow(bool Value) { SetAndChange(FShowShadow, Value, ckColors); }

void TCustomAdvToolBarStyler::SetSystemFont(bool Value) {
    if (FSystemFont == Value) return;
    FSystemFont = Value;
    if (Value) {
        String fontName = ToolBarSystemFontName();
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
    // Each step tells the registered controls, whose handlers may free this
    // styler, the source or the form holding both: the copy stops there.
    TFreeGuard self(this), source(s);
    const std::function<void()> steps[] = {
        [&] { if (FCurrentAdvMenuStyler && s->FAdvMenuStyler) FCurrentAdvMenuStyler->Assign(s->FAdvMenuStyler); },
        [&] { FColor->Assign(s->FColor); },
        [&] { FDockColor->Assign(s->FDockColor); },
        [&] { SetBackGround(s->FBackGround); },
        [&] { SetBackGroundTransparent(s->FBackGroundTransparent); },
        [&] { SetBackGroundDisplay(s->FBackGroundDisplay); },
        [&] { SetFont(s->FFont); },
        [&] { SetDragGripStyle(s->FDragGripStyle); },
        [&] { SetDragGripImage(s->FDragGripImage); },
        [&] { SetRightHandleImage(s->FRightHandleImage); },
        [&] { SetFloatingWindowBorderColor(s->FFloatingWindowBorderColor); },
        [&] { SetFloatingWindowBorderWidth(s->FFloatingWindowBorderWidth); },
        [&] { SetCaptionAppearance(s->FCaptionAppearance); },
        [&] { SetFormBorderColor(s->FFormBorderColor); },
        [&] { SetButtonAppearance(s->FButtonAppearance); },
        [&] { SetShowShadow(s->FShowShadow); },
        [&] { SetShow3D(s->FShow3D); },
    };
    for (const std::function<void()>& step : steps) {
        step();
        if (self.Freed() || source.Freed()) return;
    }
}

// ---------------------------------------------------------------------------
// Published properties (the paths form streams and style files use)

T_PUBLISHED(TPersistence) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Location", &C::GetLocation, &C::SetLocation);
    P.Prop(L"Key", &C::GetKey, &C::SetKey);
    P.Prop(L"Section", &C::GetSection, &C::SetSection);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled);
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(TGradientBackground) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"Direction", &C::GetDirection, &C::SetDirection);
    P.Prop(L"Steps", &C::GetSteps, &C::SetSteps).Default(64);
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(TMirrorGradient) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(TVistaGradientBackground) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Mirror", &C::GetMirror, &C::SetMirror);
}

T_PUBLISHED(TContainerAppearance) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"OnChange", &C::OnChange);
    P.Prop(L"Line3D", &C::GetLine3D, &C::SetLine3D);
    P.Prop(L"LineColor", &C::GetLineColor, &C::SetLineColor).Type(TypeInfoTColor());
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
    P.Prop(L"GradientDirectionHot", &C::GetGradientDirectionHot, &C::SetGradientDirectionHot).Default(gdVertical);
    P.Prop(L"GradientDirectionDown", &C::GetGradientDirectionDown, &C::SetGradientDirectionDown).Default(gdVertical);
    P.Prop(L"GradientDirectionChecked", &C::GetGradientDirectionChecked, &C::SetGradientDirectionChecked).Default(gdVertical);
    P.Prop(L"SystemFont", &C::GetSystemFont, &C::SetSystemFont).Default(true);
}

T_PUBLISHED(TCaptionAppearance) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"CaptionColor", &C::GetCaptionColor, &C::SetCaptionColor).Type(TypeInfoTColor()).Default(clGray);
    P.Prop(L"CaptionColorTo", &C::GetCaptionColorTo, &C::SetCaptionColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"CaptionTextColor", &C::GetCaptionTextColor, &C::SetCaptionTextColor).Type(TypeInfoTColor()).Default(clWhite);
    P.Prop(L"CaptionBorderColor", &C::GetCaptionBorderColor, &C::SetCaptionBorderColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"CaptionColorHot", &C::GetCaptionColorHot, &C::SetCaptionColorHot).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"CaptionColorHotTo", &C::GetCaptionColorHotTo, &C::SetCaptionColorHotTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"CaptionTextColorHot", &C::GetCaptionTextColorHot, &C::SetCaptionTextColorHot).Type(TypeInfoTColor()).Default(clWhite);
    P.Prop(L"CaptionBorderColorHot", &C::GetCaptionBorderColorHot, &C::SetCaptionBorderColorHot).Type(TypeInfoTColor()).Default(clNone);
}

T_PUBLISHED(TCustomTabAppearance) {
    P.Unit(L"AdvToolBar");
#define TAB_PUBLISH(N, D) P.Prop(L"" #N, &C::Get##N, &C::Set##N).Type(TypeInfoTColor()).Default(D);
    TAB_APPEARANCE_NOTIFY_COLORS(TAB_PUBLISH)
    TAB_APPEARANCE_PLAIN_COLORS(TAB_PUBLISH)
#undef TAB_PUBLISH
#define TAB_PUBLISH_GRADIENT(N) P.Prop(L"" #N, &C::Get##N, &C::Set##N).Default(ggVertical);
    TAB_APPEARANCE_GRADIENTS(TAB_PUBLISH_GRADIENT)
#undef TAB_PUBLISH_GRADIENT
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"SystemFont", &C::GetSystemFont, &C::SetSystemFont).Default(true);
}

T_PUBLISHED(TTabAppearance) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"BackGround", &C::GetBackGround, &C::SetBackGround);
}

T_PUBLISHED(TVistaBackground) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Steps", &C::GetSteps, &C::SetSteps).Default(64);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"Gradient", &C::GetGradient, &C::SetGradient);
    P.Prop(L"GradientMirror", &C::GetGradientMirror, &C::SetGradientMirror);
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(TVistaPageBackground) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"ShadowColor", &C::GetShadowColor, &C::SetShadowColor).Type(TypeInfoTColor());
    P.Prop(L"HighLightColor", &C::GetHighLightColor, &C::SetHighLightColor).Type(TypeInfoTColor());
}

T_PUBLISHED(TVistaTextBackground) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"TextColor", &C::GetTextColor, &C::SetTextColor).Type(TypeInfoTColor());
    P.Prop(L"TextColorExtended", &C::GetTextColorExtended, &C::SetTextColorExtended).Type(TypeInfoTColor());
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"SystemFont", &C::GetSystemFont, &C::SetSystemFont).Default(true);
}

T_PUBLISHED(TToolBarAppearance) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"BorderColorHot", &C::GetBorderColorHot, &C::SetBorderColorHot).Type(TypeInfoTColor());
    P.Prop(L"Color", &C::GetColor, &C::SetColor);
    P.Prop(L"ColorHot", &C::GetColorHot, &C::SetColorHot);
}

T_PUBLISHED(TGroupAppearance) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"Gradient", &C::GetGradient, &C::SetGradient);
    P.Prop(L"GradientMirror", &C::GetGradientMirror, &C::SetGradientMirror);
    P.Prop(L"TextColor", &C::GetTextColor, &C::SetTextColor).Type(TypeInfoTColor());
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"SystemFont", &C::GetSystemFont, &C::SetSystemFont).Default(true);
    P.Prop(L"CaptionAppearance", &C::GetCaptionAppearance, &C::SetCaptionAppearance);
    P.Prop(L"PageAppearance", &C::GetPageAppearance, &C::SetPageAppearance);
    P.Prop(L"ToolBarAppearance", &C::GetToolBarAppearance, &C::SetToolBarAppearance);
    P.Prop(L"TabAppearance", &C::GetTabAppearance, &C::SetTabAppearance);
}

T_PUBLISHED(TQATAppearance) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"FullSizeBorderColor", &C::GetFullSizeBorderColor, &C::SetFullSizeBorderColor).Type(TypeInfoTColor());
    P.Prop(L"FullSizeColor", &C::GetFullSizeColor, &C::SetFullSizeColor).Type(TypeInfoTColor());
    P.Prop(L"FullSizeColorTo", &C::GetFullSizeColorTo, &C::SetFullSizeColorTo).Type(TypeInfoTColor());
    P.Prop(L"Steps", &C::GetSteps, &C::SetSteps).Default(64);
}

// The toolbar styler declares its properties protected; the office styler
// publishes them.
T_PUBLISHED(TCustomAdvToolBarStyler) { P.Unit(L"AdvToolBar"); }
