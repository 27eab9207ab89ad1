// The pager's settings and appearance objects, its styler base, the button
// settings with their built-in pictures, the chrome close button, the
// floating window and the reorder arrow.
#include "AdvOfficePager.h"

#include "OfficeStylerControls.h"
#include "TypInfo.h"

#include <algorithm>

namespace AdvOfficePager {

void TGradientBackground::Assign(TPersistent* Source) {
    // From anything else: ignored, without an error.
    if (auto* s = dynamic_cast<TGradientBackground*>(Source)) {
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FDirection = s->FDirection;
        FSteps = s->FSteps;
    }
}

void TVistaBackground::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TVistaBackground*>(Source)) {
        AssignTwoPart(s);
        return;
    }
    TPersistent::Assign(Source);
}

TCustomTabAppearance::TCustomTabAppearance() : FBackGround(Create<TGradientBackground>()), FFont(Create<TFont>()) {
    FFont->SetName(L"Tahoma");
    FFont->SetSize(8);
    FBackGround->OnChange = TNotifyEvent(this, &TCustomTabAppearance::BackGroundChanged);
    FFont->OnChange = TNotifyEvent(this, &TCustomTabAppearance::FontChanged);
}

TCustomTabAppearance::~TCustomTabAppearance() {
    FreeAndNil(FBackGround);
    FreeAndNil(FFont);
}

void TCustomTabAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TCustomTabAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FBorderColor = s->FBorderColor;
    FBorderColorHot = s->FBorderColorHot;
    FBorderColorSelectedHot = s->FBorderColorSelectedHot;
    FBorderColorDown = s->FBorderColorDown;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorHot = s->FColorHot;
    FColorHotTo = s->FColorHotTo;
    FColorSelectedTo = s->FColorSelectedTo;
    FBorderColorDisabled = s->FBorderColorDisabled;
    FBorderColorSelected = s->FBorderColorSelected;
    FColorDisabled = s->FColorDisabled;
    FColorDisabledTo = s->FColorDisabledTo;
    FColorSelected = s->FColorSelected;
    FColorMirror = s->FColorMirror;
    FColorMirrorTo = s->FColorMirrorTo;
    FColorMirrorHot = s->FColorMirrorHot;
    FColorMirrorHotTo = s->FColorMirrorHotTo;
    FGradientMirror = s->FGradientMirror;
    FGradientMirrorHot = s->FGradientMirrorHot;
    FGradient = s->FGradient;
    FGradientHot = s->FGradientHot;
    FColorMirrorDisabledTo = s->FColorMirrorDisabledTo;
    FColorMirrorDisabled = s->FColorMirrorDisabled;
    FColorMirrorSelectedTo = s->FColorMirrorSelectedTo;
    FColorMirrorSelected = s->FColorMirrorSelected;
    FGradientSelected = s->FGradientSelected;
    FGradientDisabled = s->FGradientDisabled;
    FGradientMirrorSelected = s->FGradientMirrorSelected;
    FGradientMirrorDisabled = s->FGradientMirrorDisabled;
    FTextColorDisabled = s->FTextColorDisabled;
    FTextColorSelected = s->FTextColorSelected;
    // The font reports a change (and so OnFontChange) only when it differs.
    TFont* f = s->FFont;
    if (f->GetName() != FFont->GetName() || f->GetHeight() != FFont->GetHeight() || f->GetStyle() != FFont->GetStyle() ||
        f->GetColor() != FFont->GetColor() || f->GetCharset() != FFont->GetCharset() ||
        f->GetPitch() != FFont->GetPitch())
        FFont->Assign(f);
    SetTextColor(s->FTextColor);
    SetTextColorHot(s->FTextColorHot);
    FShadowColor = s->FShadowColor;
    FHighLightColor = s->FHighLightColor;
    FHighLightColorHot = s->FHighLightColorHot;
    FHighLightColorSelected = s->FHighLightColorSelected;
    FHighLightColorSelectedHot = s->FHighLightColorSelectedHot;
    FHighLightColorDown = s->FHighLightColorDown;
    FBackGround->Assign(s->FBackGround);
}

void TCustomTabAppearance::ClearValues() {
    for (TColor* c : {&FBorderColor, &FBorderColorHot, &FColor, &FColorTo, &FColorHot, &FColorHotTo, &FColorSelectedTo,
                      &FBorderColorDisabled, &FBorderColorSelected, &FColorDisabled, &FColorDisabledTo, &FColorSelected,
                      &FColorMirror, &FColorMirrorTo, &FColorMirrorHot, &FColorMirrorHotTo, &FColorMirrorDisabledTo,
                      &FColorMirrorDisabled, &FColorMirrorSelectedTo, &FColorMirrorSelected, &FTextColorDisabled,
                      &FTextColorSelected, &FTextColor, &FTextColorHot, &FBorderColorSelectedHot, &FBorderColorDown,
                      &FHighLightColorHot, &FShadowColor, &FHighLightColorDown, &FHighLightColorSelected,
                      &FHighLightColorSelectedHot, &FHighLightColor})
        *c = clNone;
}

}  // namespace AdvOfficePager

using namespace AdvOfficePager;

void TTabProgress::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TTabProgress*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FColor = s->FColor;
    FCompleteColor = s->FCompleteColor;
    FMax = s->FMax;
    FMin = s->FMin;
    FVisible = s->FVisible;
    FPosition = s->FPosition;
    FColorTo = s->FColorTo;
    FCompleteColorTo = s->FCompleteColorTo;
    Changed();
}

// ---------------------------------------------------------------------------
// TPagerTabSettings

void TPagerTabSettings::SetRounding(int32_t Value) {
    Value = std::clamp(Value, 0, 8);
    if (FRounding == Value) return;
    FRounding = Value;
    Changed();
}

void TPagerTabSettings::SetGlass(bool Value) {
    if (FGlass == Value) return;
    FGlass = Value;
    if (FPager) FPager->UpdateGlassFrame();
    Changed();
}

void TPagerTabSettings::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TPagerTabSettings*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // Spacing is left as it is.
    SetLeftMargin(s->FLeftMargin);
    SetRightMargin(s->FRightMargin);
    SetHeight(s->FHeight);
    SetStartMargin(s->FStartMargin);
    SetEndMargin(s->FEndMargin);
    SetWidth(s->FWidth);
    SetWordWrap(s->FWordWrap);
    SetImagePosition(s->FImagePosition);
    SetShape(s->FShape);
    SetRounding(s->FRounding);
    SetAlignment(s->FAlignment);
    SetGlass(s->FGlass);
}

// ---------------------------------------------------------------------------
// TPageButtonSettings

namespace {

// A built-in picture of the button settings. Its bytes are read at once but
// decoded for its size only when the size is first asked for (or the picture
// is replaced): most of them (scroll buttons, the closed-page list) are never
// shown, and each decode costs GDI+ work and window-server round trips at the
// pager's construction. Drawing decodes as for any picture.
class TBuiltInPicture : public TGDIPPicture {
public:
    explicit TBuiltInPicture(const wchar_t* ResName) {
        HINSTANCE module = GetModuleHandleW(nullptr);
        if (!FindResourceW(module, ResName, RT_RCDATA)) return;
        TResourceStream stream(module, ResName, RT_RCDATA);
        TGDIPPicture::ReadData(&stream);  // the bytes, not decoded
        SetModified(true);  // as a load marks it; nobody listens yet
        FSizePending = true;
    }
    int32_t GetWidth() const override {
        Settle();
        return TGDIPPicture::GetWidth();
    }
    int32_t GetHeight() const override {
        Settle();
        return TGDIPPicture::GetHeight();
    }
    // Whatever replaces the picture starts from the size the built-in
    // picture had, as it would had it been decoded at once.
    void Assign(TPersistent* Source) override {
        Settle();
        TGDIPPicture::Assign(Source);
    }
    void LoadFromFile(const String& FileName) override {
        Settle();
        TGDIPPicture::LoadFromFile(FileName);
    }
    void LoadFromStream(TStream* Stream) override {
        Settle();
        TGDIPPicture::LoadFromStream(Stream);
    }
    void ReadData(TStream* Stream) override {
        Settle();
        TGDIPPicture::ReadData(Stream);
    }

private:
    void Settle() const {
        if (!FSizePending) return;
        FSizePending = false;
        const_cast<TBuiltInPicture*>(this)->GetImageSizes();
    }
    mutable bool FSizePending = false;
};

TGDIPPicture* BuiltInPicture(const wchar_t* ResName) {
    auto* p = Create<TBuiltInPicture>(ResName);
    return p;
}

}  // namespace

TPageButtonSettings::TPageButtonSettings() {
    FScrollButtonNextPicture = BuiltInPicture(L"KELMAONEXT");
    FScrollButtonPrevPicture = BuiltInPicture(L"KELMAOPREV");
    FScrollButtonFirstPicture = BuiltInPicture(L"KELMAOFIRST");
    FScrollButtonLastPicture = BuiltInPicture(L"KELMAOLAST");
    FPageListButtonPicture = BuiltInPicture(L"KELMAOLIST");
    FCloseButtonPicture = BuiltInPicture(L"KELMAOCLOSE");
    FClosedListButtonPicture = BuiltInPicture(L"KELMAOLIST");
    for (TGDIPPicture* p : {FScrollButtonNextPicture, FScrollButtonPrevPicture, FScrollButtonFirstPicture,
                            FScrollButtonLastPicture, FPageListButtonPicture, FCloseButtonPicture,
                            FClosedListButtonPicture})
        p->OnChange = TNotifyEvent(this, &TPageButtonSettings::PictureChanged);
    FScrollButtonDownPicture = BuiltInPicture(L"KELMAODOWN");
    FScrollButtonUpPicture = BuiltInPicture(L"KELMAOUP");
    FScrollButtonDownLastPicture = BuiltInPicture(L"KELMAODOWNLAST");
    FScrollButtonUpFirstPicture = BuiltInPicture(L"KELMAOUPFIRST");
}

TPageButtonSettings::~TPageButtonSettings() {
    for (TGDIPPicture* p : {FScrollButtonNextPicture, FScrollButtonPrevPicture, FScrollButtonFirstPicture,
                            FScrollButtonLastPicture, FPageListButtonPicture, FCloseButtonPicture,
                            FClosedListButtonPicture, FScrollButtonDownPicture, FScrollButtonUpPicture,
                            FScrollButtonDownLastPicture, FScrollButtonUpFirstPicture})
        delete p;
}

void TPageButtonSettings::PictureChanged(TObject* Sender) {
    if (Sender == FScrollButtonNextPicture) FNextPictureChanged = true;
    if (Sender == FScrollButtonPrevPicture) FPrevPictureChanged = true;
    if (Sender == FScrollButtonLastPicture) FLastPictureChanged = true;
    if (Sender == FScrollButtonFirstPicture) FFirstPictureChanged = true;
    Changed();
}

void TPageButtonSettings::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TPageButtonSettings*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FPageListButton = s->FPageListButton;
    FCloseButton = s->FCloseButton;
    FClosedListButton = s->FClosedListButton;
    FScrollButtonNextPicture->Assign(s->FScrollButtonNextPicture);
    FScrollButtonPrevPicture->Assign(s->FScrollButtonPrevPicture);
    FPageListButtonPicture->Assign(s->FPageListButtonPicture);
    FCloseButtonPicture->Assign(s->FCloseButtonPicture);
    FClosedListButtonPicture->Assign(s->FClosedListButtonPicture);
    FScrollButtonsAlways = s->FScrollButtonsAlways;
    FFirstButton = s->FFirstButton;
    FLastButton = s->FLastButton;
    FScrollButtonFirstPicture->Assign(s->FScrollButtonFirstPicture);
    FScrollButtonLastPicture->Assign(s->FScrollButtonLastPicture);
    FScrollButtonPrevHint = s->FScrollButtonPrevHint;
    FScrollButtonNextHint = s->FScrollButtonNextHint;
    FCloseButtonHint = s->FCloseButtonHint;
    FPageListButtonHint = s->FPageListButtonHint;
    FScrollButtonFirstHint = s->FScrollButtonFirstHint;
    FScrollButtonLastHint = s->FScrollButtonLastHint;
    FClosedListButtonHint = s->FClosedListButtonHint;
    FInsertButtonHint = s->FInsertButtonHint;
    SetCloseButtonLook(s->FCloseButtonLook);
    SetShowInsertButton(s->FShowInsertButton);
    SetButtonSize(s->FButtonSize);
}

// ---------------------------------------------------------------------------
// TCustomAdvOfficePagerStyler

TCustomAdvOfficePagerStyler::TCustomAdvOfficePagerStyler(TComponent* AOwner)
    : TComponent(AOwner),
      FControlList(Create<TDbgList>()),
      FTabAppearance(Create<AdvOfficePager::TTabAppearance>()),
      FPageAppearance(Create<AdvOfficePager::TVistaBackground>()),
      FGlowButtonAppearance(Create<TGlowButtonAppearance>()) {
    TGlowButtonAppearance* g = FGlowButtonAppearance;
    g->SetColor(15653832);
    g->SetColorTo(16178633);
    g->SetColorMirror(15586496);
    g->SetColorMirrorTo(16245200);
    g->SetBorderColor(14727579);
    g->SetGradient(ggVertical);
    g->SetGradientMirror(ggVertical);
    g->SetColorHot(15465983);
    g->SetColorHotTo(11332863);
    g->SetColorMirrorHot(5888767);
    g->SetColorMirrorHotTo(10807807);
    g->SetBorderColorHot(10079963);
    g->SetGradientHot(ggVertical);
    g->SetGradientMirrorHot(ggVertical);
    g->SetColorDown(7778289);
    g->SetColorDownTo(4296947);
    g->SetColorMirrorDown(946929);
    g->SetColorMirrorDownTo(5021693);
    g->SetBorderColorDown(4548219);
    g->SetGradientDown(ggVertical);
    g->SetGradientMirrorDown(ggVertical);
    g->SetColorChecked(11918331);
    g->SetColorCheckedTo(7915518);
    g->SetColorMirrorChecked(10480637);
    g->SetColorMirrorCheckedTo(5682430);
    g->SetBorderColorChecked(4548219);
    g->SetGradientChecked(ggVertical);
    g->SetGradientMirrorChecked(ggVertical);
    FTabAppearance->OnChange = TNotifyEvent(this, &TCustomAdvOfficePagerStyler::TabAppearanceChanged);
    FTabAppearance->OnFontChange = TNotifyEvent(this, &TCustomAdvOfficePagerStyler::TabFontChanged);
    FPageAppearance->OnChange = TNotifyEvent(this, &TCustomAdvOfficePagerStyler::PageAppearanceChanged);
    FGlowButtonAppearance->OnChange = TNotifyEvent(this, &TCustomAdvOfficePagerStyler::GlowButtonAppearanceChanged);
}

TCustomAdvOfficePagerStyler::~TCustomAdvOfficePagerStyler() {
    if (ComponentState().Contains(csDesigning)) {
        for (int i = FControlList->Count() - 1; i >= 0; --i) {
            auto* pager = dynamic_cast<TAdvOfficePager*>(static_cast<TCustomControl*>(FControlList->Get(i)));
            if (pager && pager->GetAdvOfficePagerStyler() == this &&
                !pager->ComponentState().Contains(csDestroying))
                pager->SetAdvOfficePagerStyler(nullptr);
        }
    }
    FreeAndNil(FControlList);
    FreeAndNil(FTabAppearance);
    FreeAndNil(FPageAppearance);
    FreeAndNil(FGlowButtonAppearance);
}

void TCustomAdvOfficePagerStyler::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TCustomAdvOfficePagerStyler*>(Source);
    if (!s) {
        TComponent::Assign(Source);
        return;
    }
    FTabAppearance->Assign(s->FTabAppearance);
    FPageAppearance->Assign(s->FPageAppearance);
    SetRoundEdges(s->FRoundEdges);
    FBlendFactor = s->FBlendFactor;
    SetShowShadow(s->FShowShadow);
    SetShow3D(s->FShow3D);
}

void TCustomAdvOfficePagerStyler::AddControl(TCustomControl* AControl) { FControlList->Add(AControl); }

void TCustomAdvOfficePagerStyler::RemoveControl(TCustomControl* AControl) { FControlList->Remove(AControl); }

void TCustomAdvOfficePagerStyler::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (ComponentState().Contains(csDestroying) || Operation != opRemove) return;
    FControlList->Remove(AComponent);
}

void TCustomAdvOfficePagerStyler::SetRoundEdges(bool Value) {
    FRoundEdges = Value;
    Change(ckRoundEdges);
}

void TCustomAdvOfficePagerStyler::SetShow3D(bool Value) {
    if (FShow3D == Value) return;
    FShow3D = Value;
    Change(ckTabAppearance);
}

void TCustomAdvOfficePagerStyler::SetShowShadow(bool Value) {
    if (FShowShadow == Value) return;
    FShowShadow = Value;
    Change(ckTabAppearance);
}

void TCustomAdvOfficePagerStyler::Change(TChangeKind Kind) {
    if (ComponentState().Contains(csDestroying)) return;
    TellStylerControls<TAdvOfficePager>(FControlList, [&](TAdvOfficePager* pager) { pager->StylerChanged(Kind); });
}

void TCustomAdvOfficePagerStyler::ApplyTones(const TColorTones& Tones) {
    // A copy: a pager's tones may be the ones handed in.
    TColorTones copy = Tones;
    if (ComponentState().Contains(csDestroying)) return;
    TellStylerControls<TAdvOfficePager>(FControlList, [&](TAdvOfficePager* pager) { pager->SetColorTones(copy); });
}

// ---------------------------------------------------------------------------
// TAdvPagerButton

TAdvPagerButton::TAdvPagerButton(TComponent* AOwner)
    : TGraphicControl(AOwner),
      FIPicture(Create<TGDIPPicture>()),
      FIHotPicture(Create<TGDIPPicture>()),
      FIDownPicture(Create<TGDIPPicture>()),
      FIDisabledPicture(Create<TGDIPPicture>()) {
    SetBounds(0, 0, 22, 23);
    ControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
    SetParentFont(true);
    GetFont()->SetName(L"Tahoma");
    SetShowHint(false);
}

TAdvPagerButton::~TAdvPagerButton() {
    delete FIPicture;
    delete FIHotPicture;
    delete FIDownPicture;
    delete FIDisabledPicture;
}

void TAdvPagerButton::Click() { TGraphicControl::Click(); }

void TAdvPagerButton::WndProc(TMessage& Message) {
    bool designing = ComponentState().Contains(csDesigning);
    switch (Message.Msg) {
    case CM_MOUSEENTER: {
        TFreeGuard guard(this);
        TGraphicControl::WndProc(Message);
        if (guard.Freed() || designing || FMouseEnter) return;
        FMouseEnter = true;
        if (GetEnabled()) Invalidate();
        if (OnMouseEnter) OnMouseEnter(this);
        return;
    }
    case CM_MOUSELEAVE: {
        TFreeGuard guard(this);
        TGraphicControl::WndProc(Message);
        if (guard.Freed() || designing || !FMouseEnter) return;
        FMouseEnter = false;
        if (GetEnabled()) Invalidate();
        if (OnMouseLeave) OnMouseLeave(this);
        return;
    }
    default: TGraphicControl::WndProc(Message);
    }
}

void TAdvPagerButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (guard.Freed()) return;
    if (Button == mbLeft && GetEnabled() && !ComponentState().Contains(csDesigning)) {
        FPress.Press(false, false);
        Invalidate();
    }
}

void TAdvPagerButton::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TGraphicControl::MouseMove(Shift, X, Y);
    if (guard.Freed() || ComponentState().Contains(csDesigning)) return;
    bool inside = TButtonPress::Inside(X, Y, GetWidth(), GetHeight());
    if (inside != FMouseEnter) {
        FMouseEnter = inside;
        Invalidate();
    }
}

void TAdvPagerButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (guard.Freed() || ComponentState().Contains(csDesigning)) return;
    Invalidate();
    FPress.Release(X, Y, GetWidth(), GetHeight(), false, false);
    // Unlike the press machine, any button released over it clicks, whether or not a press began on it.
    if (GetEnabled() && FMouseEnter) Click();
}

void TAdvPagerButton::Paint() {
    TRect r = GetClientRect();
    float w = float(r.Width()), h = float(r.Height());
    float k = float(GetWidth() / 3);
    TGPGraphics g(GetCanvas()->GetHandle());
    g.SetSmoothingMode(SmoothingModeAntiAlias);
    int grey = 165;
    if (FPress.Tracking() && FMouseEnter) {
        TGPSolidBrush b(OpaqueArgbFromChannels(67, 30, 32));
        g.FillEllipse(&b, 2.0f, 1.0f, w - 3, h - 3);
        grey = 235;
    } else if (FMouseEnter) {
        TGPSolidBrush b(OpaqueArgbFromChannels(192, 53, 53));
        g.FillEllipse(&b, 2.0f, 1.0f, w - 3, h - 3);
        grey = 235;
    }
    TGPPen pen(ArgbFromChannels(220, uint8_t(grey), uint8_t(grey), uint8_t(grey)), 1.6f);
    g.DrawLine(&pen, k, k - 1, w - k + 1, h - k);
    g.DrawLine(&pen, w - k + 1, k - 1, k, h - k);
}

// ---------------------------------------------------------------------------
// TArrowWindow

TArrowWindow::TArrowWindow(TComponent* AOwner, TArrowDirection Direction) : TPanel(AOwner), FDir(Direction) {
    SetColor(clBlue);
    SetParent(dynamic_cast<TWinControl*>(AOwner));
    SetVisible(false);
    ControlStyle = TControlStyle{csOpaque};
    SetHeight(9);
    SetWidth(9);
}

void TArrowWindow::CreateParams(TCreateParams& Params) {
    TPanel::CreateParams(Params);
    Params.Style = WS_POPUP;
}

void TArrowWindow::CreateWnd() {
    // The new window's size reaches resize handlers, which may free it.
    TFreeGuard createGuard(this);
    TPanel::CreateWnd();
    if (createGuard.Freed()) return;
    static const TPoint outlines[4][7] = {
        {{5, 0}, {10, 5}, {7, 5}, {7, 9}, {3, 9}, {3, 5}, {0, 5}},
        {{3, 0}, {7, 0}, {7, 4}, {9, 4}, {5, 8}, {1, 4}, {3, 4}},
        {{0, 3}, {0, 7}, {4, 7}, {4, 10}, {8, 5}, {4, 0}, {4, 3}},
        {{0, 5}, {4, 10}, {4, 7}, {8, 7}, {8, 3}, {4, 3}, {4, 0}},
    };
    POINT pts[7];
    for (int i = 0; i < 7; ++i) {
        FArrow[i] = outlines[FDir][i];
        pts[i] = POINT{FArrow[i].X, FArrow[i].Y};
    }
    HRGN rgn = CreatePolygonRgn(pts, 7, WINDING);
    SetWindowRgn(GetHandle(), rgn, TRUE);
}

void TArrowWindow::Paint() {
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetColor(GetColor());
    c->GetPen()->SetColor(GetColor());
    TRect r = GetClientRect();
    c->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

UINT OPDestroyCloseBtnMessage() {
    static UINT msg = RegisterWindowMessageW(L"OPDESTROYCLOSEBTN");
    return msg;
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(AdvOfficePager::TGradientBackground) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"Direction", &C::GetDirection, &C::SetDirection);
    P.Prop(L"Steps", &C::GetSteps, &C::SetSteps).Default(64);
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(AdvOfficePager::TVistaBackground) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"Gradient", &C::GetGradient, &C::SetGradient);
    P.Prop(L"GradientMirror", &C::GetGradientMirror, &C::SetGradientMirror);
    P.Prop(L"Steps", &C::GetSteps, &C::SetSteps).Default(64);
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(AdvOfficePager::TCustomTabAppearance) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"BorderColorHot", &C::GetBorderColorHot, &C::SetBorderColorHot).Type(TypeInfoTColor());
    P.Prop(L"BorderColorSelected", &C::GetBorderColorSelected, &C::SetBorderColorSelected).Type(TypeInfoTColor());
    P.Prop(L"BorderColorSelectedHot", &C::GetBorderColorSelectedHot, &C::SetBorderColorSelectedHot)
        .Type(TypeInfoTColor());
    P.Prop(L"BorderColorDisabled", &C::GetBorderColorDisabled, &C::SetBorderColorDisabled).Type(TypeInfoTColor());
    P.Prop(L"BorderColorDown", &C::GetBorderColorDown, &C::SetBorderColorDown).Type(TypeInfoTColor());
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorSelected", &C::GetColorSelected, &C::SetColorSelected).Type(TypeInfoTColor());
    P.Prop(L"ColorSelectedTo", &C::GetColorSelectedTo, &C::SetColorSelectedTo).Type(TypeInfoTColor());
    P.Prop(L"ColorDisabled", &C::GetColorDisabled, &C::SetColorDisabled).Type(TypeInfoTColor());
    P.Prop(L"ColorDisabledTo", &C::GetColorDisabledTo, &C::SetColorDisabledTo).Type(TypeInfoTColor());
    P.Prop(L"ColorHot", &C::GetColorHot, &C::SetColorHot).Type(TypeInfoTColor());
    P.Prop(L"ColorHotTo", &C::GetColorHotTo, &C::SetColorHotTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorHot", &C::GetColorMirrorHot, &C::SetColorMirrorHot).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorHotTo", &C::GetColorMirrorHotTo, &C::SetColorMirrorHotTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorSelected", &C::GetColorMirrorSelected, &C::SetColorMirrorSelected).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorSelectedTo", &C::GetColorMirrorSelectedTo, &C::SetColorMirrorSelectedTo)
        .Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorDisabled", &C::GetColorMirrorDisabled, &C::SetColorMirrorDisabled).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorDisabledTo", &C::GetColorMirrorDisabledTo, &C::SetColorMirrorDisabledTo)
        .Type(TypeInfoTColor());
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"Gradient", &C::GetGradient, &C::SetGradient);
    P.Prop(L"GradientMirror", &C::GetGradientMirror, &C::SetGradientMirror);
    P.Prop(L"GradientHot", &C::GetGradientHot, &C::SetGradientHot);
    P.Prop(L"GradientMirrorHot", &C::GetGradientMirrorHot, &C::SetGradientMirrorHot);
    P.Prop(L"GradientSelected", &C::GetGradientSelected, &C::SetGradientSelected);
    P.Prop(L"GradientMirrorSelected", &C::GetGradientMirrorSelected, &C::SetGradientMirrorSelected);
    P.Prop(L"GradientDisabled", &C::GetGradientDisabled, &C::SetGradientDisabled);
    P.Prop(L"GradientMirrorDisabled", &C::GetGradientMirrorDisabled, &C::SetGradientMirrorDisabled);
    P.Prop(L"TextColor", &C::GetTextColor, &C::SetTextColor).Type(TypeInfoTColor());
    P.Prop(L"TextColorHot", &C::GetTextColorHot, &C::SetTextColorHot).Type(TypeInfoTColor());
    P.Prop(L"TextColorSelected", &C::GetTextColorSelected, &C::SetTextColorSelected).Type(TypeInfoTColor());
    P.Prop(L"TextColorDisabled", &C::GetTextColorDisabled, &C::SetTextColorDisabled).Type(TypeInfoTColor());
    P.Prop(L"ShadowColor", &C::GetShadowColor, &C::SetShadowColor).Type(TypeInfoTColor());
    P.Prop(L"HighLightColor", &C::GetHighLightColor, &C::SetHighLightColor).Type(TypeInfoTColor());
    P.Prop(L"HighLightColorHot", &C::GetHighLightColorHot, &C::SetHighLightColorHot).Type(TypeInfoTColor());
    P.Prop(L"HighLightColorSelected", &C::GetHighLightColorSelected, &C::SetHighLightColorSelected)
        .Type(TypeInfoTColor());
    P.Prop(L"HighLightColorSelectedHot", &C::GetHighLightColorSelectedHot, &C::SetHighLightColorSelectedHot)
        .Type(TypeInfoTColor());
    P.Prop(L"HighLightColorDown", &C::GetHighLightColorDown, &C::SetHighLightColorDown).Type(TypeInfoTColor());
}

T_PUBLISHED(AdvOfficePager::TTabAppearance) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"BackGround", &C::GetBackGround, &C::SetBackGround);
}

T_PUBLISHED(TTabProgress) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(int32_t(clWhite));
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(int32_t(clSilver));
    P.Prop(L"CompleteColor", &C::GetCompleteColor, &C::SetCompleteColor).Type(TypeInfoTColor()).Default(int32_t(clWhite));
    P.Prop(L"CompleteColorTo", &C::GetCompleteColorTo, &C::SetCompleteColorTo).Type(TypeInfoTColor()).Default(int32_t(clRed));
    P.Prop(L"Max", &C::GetMax, &C::SetMax).Default(100);
    P.Prop(L"Min", &C::GetMin, &C::SetMin).Default(0);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(50);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(false);
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(TPagerTabSettings) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Default(taLeftJustify);
    P.Prop(L"LeftMargin", &C::GetLeftMargin, &C::SetLeftMargin).Default(4);
    P.Prop(L"RightMargin", &C::GetRightMargin, &C::SetRightMargin).Default(4);
    P.Prop(L"StartMargin", &C::GetStartMargin, &C::SetStartMargin).Default(4);
    P.Prop(L"EndMargin", &C::GetEndMargin, &C::SetEndMargin).Default(0);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight).Default(26);
    P.Prop(L"Spacing", &C::GetSpacing, &C::SetSpacing).Default(4);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth).Default(0);
    P.Prop(L"WordWrap", &C::GetWordWrap, &C::SetWordWrap).Default(false);
    P.Prop(L"ImagePosition", &C::GetImagePosition, &C::SetImagePosition).Default(ipLeft);
    P.Prop(L"Shape", &C::GetShape, &C::SetShape).Default(tsRectangle);
    P.Prop(L"Rounding", &C::GetRounding, &C::SetRounding).Default(1);
    P.Prop(L"Glass", &C::GetGlass, &C::SetGlass).Default(false);
}

T_PUBLISHED(TPageButtonSettings) {
    P.Unit(L"AdvOfficePager");
    P.Prop(L"CloseButton", &C::GetCloseButton, &C::SetCloseButton).Default(false);
    P.Prop(L"PageListButton", &C::GetPageListButton, &C::SetPageListButton).Default(false);
    P.Prop(L"ClosedListButton", &C::GetClosedListButton, &C::SetClosedListButton).Default(false);
    P.Prop(L"CloseButtonPicture", &C::GetCloseButtonPicture, &C::SetCloseButtonPicture);
    P.Prop(L"PageListButtonPicture", &C::GetPageListButtonPicture, &C::SetPageListButtonPicture);
    P.Prop(L"ScrollButtonPrevPicture", &C::GetScrollButtonPrevPicture, &C::SetScrollButtonPrevPicture);
    P.Prop(L"ScrollButtonNextPicture", &C::GetScrollButtonNextPicture, &C::SetScrollButtonNextPicture);
    P.Prop(L"ScrollButtonFirstPicture", &C::GetScrollButtonFirstPicture, &C::SetScrollButtonFirstPicture);
    P.Prop(L"ScrollButtonLastPicture", &C::GetScrollButtonLastPicture, &C::SetScrollButtonLastPicture);
    P.Prop(L"ClosedListButtonPicture", &C::GetClosedListButtonPicture, &C::SetClosedListButtonPicture);
    P.Prop(L"CloseButtonHint", &C::GetCloseButtonHint, &C::SetCloseButtonHint);
    P.Prop(L"InsertButtonHint", &C::GetInsertButtonHint, &C::SetInsertButtonHint);
    P.Prop(L"PageListButtonHint", &C::GetPageListButtonHint, &C::SetPageListButtonHint);
    P.Prop(L"ScrollButtonsAlways", &C::GetScrollButtonsAlways, &C::SetScrollButtonsAlways).Default(false);
    P.Prop(L"ScrollButtonNextHint", &C::GetScrollButtonNextHint, &C::SetScrollButtonNextHint);
    P.Prop(L"ScrollButtonPrevHint", &C::GetScrollButtonPrevHint, &C::SetScrollButtonPrevHint);
    P.Prop(L"ScrollButtonFirstHint", &C::GetScrollButtonFirstHint, &C::SetScrollButtonFirstHint);
    P.Prop(L"ScrollButtonLastHint", &C::GetScrollButtonLastHint, &C::SetScrollButtonLastHint);
    P.Prop(L"ClosedListButtonHint", &C::GetClosedListButtonHint, &C::SetClosedListButtonHint);
    P.Prop(L"FirstButton", &C::GetFirstButton, &C::SetFirstButton).Default(false);
    P.Prop(L"LastButton", &C::GetLastButton, &C::SetLastButton).Default(false);
    P.Prop(L"CloseButtonLook", &C::GetCloseButtonLook, &C::SetCloseButtonLook).Default(cblOffice);
    P.Prop(L"ButtonSize", &C::GetButtonSize, &C::SetButtonSize).Default(18);
    P.Prop(L"ShowInsertButton", &C::GetShowInsertButton, &C::SetShowInsertButton).Default(false);
    P.Prop(L"OnChange", &C::OnChange);
}

T_PUBLISHED(TCustomAdvOfficePagerStyler) { P.Unit(L"AdvOfficePager"); }

T_PUBLISHED(TAdvPagerButton) { P.Unit(L"AdvOfficePager"); }

T_PUBLISHED(TFloatingPagerWindow) {
    P.Unit(L"AdvOfficePager");
}
