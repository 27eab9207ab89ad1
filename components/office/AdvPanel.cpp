#include "AdvPanel.h"

#include "HTMLEngine.h"
#include "TypInfo.h"

#include <algorithm>

using namespace AdvPanel;

// ---------------------------------------------------------------------------
// Caption and status bar

TPanelCaption::TPanelCaption() : FFont(Create<TFont>()) { FFont->SetColor(clHighlightText); }
TPanelCaption::~TPanelCaption() { FreeAndNil(FFont); }

void TPanelCaption::SetFont(TFont* Value) {
    FFont->Assign(Value);
    Changed();
}

void TPanelCaption::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    Changed();
}

void TPanelCaption::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TPanelCaption*>(Source)) {
        FVisible = s->FVisible;
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FHeight = s->FHeight;
        FIndent = s->FIndent;
        FGradientDirection = s->FGradientDirection;
        FCloseButton = s->FCloseButton;
        FMinMaxButton = s->FMinMaxButton;
        FFlat = s->FFlat;
        FCloseColor = s->FCloseColor;
        FText = s->FText;
        FFont->Assign(s->FFont);
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

TPanelStatusBar::TPanelStatusBar() : FFont(Create<TFont>()) {}
TPanelStatusBar::~TPanelStatusBar() { FreeAndNil(FFont); }

void TPanelStatusBar::SetFont(TFont* Value) {
    FFont->Assign(Value);
    Changed();
}

void TPanelStatusBar::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    Changed();
}

void TPanelStatusBar::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TPanelStatusBar*>(Source)) {
        FVisible = s->FVisible;
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FBorderColor = s->FBorderColor;
        FHeight = s->FHeight;
        FGradientDirection = s->FGradientDirection;
        FText = s->FText;
        FFont->Assign(s->FFont);
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// Settings

TAdvPanelSettings::TAdvPanelSettings()
    : FFont(Create<TFont>()), FCaption(Create<TPanelCaption>()), FStatusBar(Create<TPanelStatusBar>()) {
    FCaption->OnChange = TNotifyEvent(this, &TAdvPanelSettings::SubChanged);
}

TAdvPanelSettings::~TAdvPanelSettings() {
    FreeAndNil(FFont);
    FreeAndNil(FCaption);
    FreeAndNil(FStatusBar);
}

void TAdvPanelSettings::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TAdvPanelSettings*>(Source);
    if (!s) return;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorMirror = s->FColorMirror;
    FColorMirrorTo = s->FColorMirrorTo;
    FAnchorHint = s->FAnchorHint;
    FAutoHideChildren = s->FAutoHideChildren;
    FBevelInner = s->FBevelInner;
    FBevelOuter = s->FBevelOuter;
    FBevelWidth = s->FBevelWidth;
    FBorderColor = s->FBorderColor;
    FBorderShadow = s->FBorderShadow;
    FBorderStyle = s->FBorderStyle;
    FCanMove = s->FCanMove;
    FCanSize = s->FCanSize;
    FCollaps = s->FCollaps;
    FCollapsColor = s->FCollapsColor;
    FCollapsDelay = s->FCollapsDelay;
    FCollapsSteps = s->FCollapsSteps;
    FHover = s->FHover;
    FHoverColor = s->FHoverColor;
    FHoverFontColor = s->FHoverFontColor;
    FIndent = s->FIndent;
    FText = s->FText;
    FTextVAlign = s->FTextVAlign;
    FTopIndent = s->FTopIndent;
    FURLColor = s->FURLColor;
    FHeight = s->FHeight;
    FWidth = s->FWidth;
    FShadowOffset = s->FShadowOffset;
    FShadowColor = s->FShadowColor;
    FHint = s->FHint;
    FShowHint = s->FShowHint;
    FFixedHeight = s->FFixedHeight;
    FFixedWidth = s->FFixedWidth;
    FFixedLeft = s->FFixedLeft;
    FFixedTop = s->FFixedTop;
    FShowMoveCursor = s->FShowMoveCursor;
    FFont->Assign(s->FFont);
    FCaption->Assign(s->FCaption);
    FStatusBar->Assign(s->FStatusBar);
}

// ---------------------------------------------------------------------------
// TCustomAdvPanel

TCustomAdvPanel::TCustomAdvPanel(TComponent* AOwner)
    : TCustomPanel(AOwner), FCaption(Create<TPanelCaption>()), FStatusBar(Create<TPanelStatusBar>()) {
    FCaption->OnChange = TNotifyEvent(this, &TCustomAdvPanel::PartChanged);
    FStatusBar->OnChange = TNotifyEvent(this, &TCustomAdvPanel::PartChanged);
    SetBounds(0, 0, 300, 200);
}

TCustomAdvPanel::~TCustomAdvPanel() {
    FreeAndNil(FCaption);
    FreeAndNil(FStatusBar);
}

void TCustomAdvPanel::PartChanged(TObject*) {
    Realign();
    Invalidate();
}

void TCustomAdvPanel::Loaded() {
    TCustomPanel::Loaded();
    if (FFullHeight == 0) FFullHeight = FHeight;
    // The styler's settings were stored but not applied while loading.
    if (FStyler && !FStyler->ComponentState().Contains(csLoading)) AssignStyle(FStyler->GetSettings());
}

void TCustomAdvPanel::DefineProperties(TFiler* Filer) {
    TCustomPanel::DefineProperties(Filer);
    Filer->DefineProperty(L"FullHeight", TReaderProc(this, &TCustomAdvPanel::ReadFullHeight),
                          TWriterProc(this, &TCustomAdvPanel::WriteFullHeight), true);
}

void TCustomAdvPanel::ReadFullHeight(TReader* Reader) { FFullHeight = Reader->ReadInteger(); }
void TCustomAdvPanel::WriteFullHeight(TWriter* Writer) { Writer->WriteInteger(FFullHeight); }

void TCustomAdvPanel::SetColorTo(TColor Value) {
    if (FColorTo == Value) return;
    FColorTo = Value;
    Invalidate();
}

void TCustomAdvPanel::SetColorMirror(TColor Value) {
    if (FColorMirror == Value) return;
    FColorMirror = Value;
    Invalidate();
}

void TCustomAdvPanel::SetColorMirrorTo(TColor Value) {
    if (FColorMirrorTo == Value) return;
    FColorMirrorTo = Value;
    Invalidate();
}

void TCustomAdvPanel::SetBorderColor(TColor Value) {
    FBorderColor = Value;
    Invalidate();
}

void TCustomAdvPanel::SetBorderShadow(bool Value) {
    FBorderShadow = Value;
    Invalidate();
}

void TCustomAdvPanel::SetGradientDirection(TGradientDirection Value) {
    FGradientDirection = Value;
    Invalidate();
}

void TCustomAdvPanel::SetPanelText(const String& Value) {
    FText = Value;
    Invalidate();
}

void TCustomAdvPanel::SetCollaps(bool Value) {
    if (FCollaps == Value) return;
    FCollaps = Value;
    if (ComponentState().Contains(csLoading)) return;
    // A collapsed panel keeps its caption only.
    if (Value) {
        FFullHeight = FHeight;
        SetHeight(FCaption->GetVisible() ? FCaption->GetHeight() + 2 : 2);
    } else if (FFullHeight > 0) {
        SetHeight(FFullHeight);
    }
}

void TCustomAdvPanel::SetStyler(TAdvPanelStyler* Value) {
    if (FStyler == Value) return;
    if (FStyler) FStyler->RemoveFreeNotification(this);
    FStyler = Value;
    if (Value) {
        Value->FreeNotification(this);
        if (!ComponentState().Contains(csLoading)) AssignStyle(Value->GetSettings());
    }
}

void TCustomAdvPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomPanel::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FStyler) FStyler = nullptr;
}

void TCustomAdvPanel::AssignStyle(TAdvPanelSettings* Settings) {
    // The look of the settings; the size, hint and text stay the panel's.
    SetColor(Settings->GetColor());
    FColorTo = Settings->GetColorTo();
    FColorMirror = Settings->GetColorMirror();
    FColorMirrorTo = Settings->GetColorMirrorTo();
    FBorderColor = Settings->GetBorderColor();
    FBorderShadow = Settings->GetBorderShadow();
    SetBevelInner(Settings->GetBevelInner());
    SetBevelOuter(Settings->GetBevelOuter());
    SetBevelWidth(Settings->GetBevelWidth());
    FShadowOffset = Settings->GetShadowOffset();
    FShadowColor = Settings->GetShadowColor();
    FCollapsColor = Settings->GetCollapsColor();
    FCollapsDelay = Settings->GetCollapsDelay();
    FCollapsSteps = Settings->GetCollapsSteps();
    FHover = Settings->GetHover();
    FHoverColor = Settings->GetHoverColor();
    FHoverFontColor = Settings->GetHoverFontColor();
    FURLColor = Settings->GetURLColor();
    FIndent = Settings->GetIndent();
    FTopIndent = Settings->GetTopIndent();
    FTextVAlign = Settings->GetTextVAlign();
    FCanMove = Settings->GetCanMove();
    FCanSize = Settings->GetCanSize();
    FAnchorHint = Settings->GetAnchorHint();
    FAutoHideChildren = Settings->GetAutoHideChildren();
    // The caption keeps its own visibility and text.
    bool visible = FCaption->GetVisible();
    String text = FCaption->GetText();
    FCaption->Assign(Settings->GetCaption());
    FCaption->SetVisible(visible);
    FCaption->SetText(text);
    Invalidate();
}

void TCustomAdvPanel::AssignSettings(TAdvPanelSettings* Settings) {
    AssignStyle(Settings);
    SetHeight(Settings->GetHeight());
    if (Settings->GetWidth() > 0) SetWidth(Settings->GetWidth());
    SetHint(Settings->GetHint());
}

void TCustomAdvPanel::SetColorTones(const TColorTones& ATones) {
    if (TonesAreEmpty(ATones)) {
        FTones = false;
        if (FStyler) AssignStyle(FStyler->GetSettings());
        return;
    }
    FTones = true;
    SetColor(ATones.Background.BrushColor);
    FColorTo = clNone;
    FColorMirror = clNone;
    FColorMirrorTo = clNone;
    FBorderColor = ATones.Background.BorderColor;
    GetFont()->SetColor(ATones.Background.TextColor);
    Invalidate();
}

void TCustomAdvPanel::AdjustClientRect(TRect& Rect) {
    TCustomPanel::AdjustClientRect(Rect);
    if (FCaption->GetVisible()) Rect.Top += FCaption->GetHeight();
    if (FStatusBar->GetVisible()) Rect.Bottom -= FStatusBar->GetHeight();
}

void TCustomAdvPanel::WndProc(TMessage& Message) {
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    TCustomPanel::WndProc(Message);
}

void TCustomAdvPanel::Paint() {
    TCanvas* canvas = GetCanvas();
    HDC dc = canvas->GetHandle();
    TRect r(0, 0, FWidth, FHeight);
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(r);
    TRect body = r;
    if (FCaption->GetVisible()) body.Top += FCaption->GetHeight();
    if (FStatusBar->GetVisible()) body.Bottom -= FStatusBar->GetHeight();
    bool vertical = FGradientDirection == gdVertical;
    if (FColorTo != clNone || FColorMirror != clNone) {
        if (FColorMirror != clNone) {
            // The upper half Color..ColorTo, the lower ColorMirror..ColorMirrorTo.
            TRect upper = body, lower = body;
            if (vertical) {
                upper.Bottom = body.Top + body.Height() / 2;
                lower.Top = upper.Bottom;
            } else {
                upper.Right = body.Left + body.Width() / 2;
                lower.Left = upper.Right;
            }
            DrawGradientRect(dc, upper, GetColor(), FColorTo, vertical);
            DrawGradientRect(dc, lower, FColorMirror, FColorMirrorTo != clNone ? FColorMirrorTo : FColorMirror, vertical);
        } else {
            DrawGradientRect(dc, body, GetColor(), FColorTo, vertical);
        }
    }
    if (FCaption->GetVisible()) {
        TRect cr(0, 0, FWidth, FCaption->GetHeight());
        DrawGradientRect(dc, cr, FCaption->GetColor(), FCaption->GetColorTo(), FCaption->GetGradientDirection() == gdVertical);
        canvas->GetFont()->Assign(FCaption->GetFont());
        SetBkMode(dc, TRANSPARENT);
        RECT tr{cr.Left + 4 + FCaption->GetIndent(), cr.Top, cr.Right - 4, cr.Bottom};
        const String& text = FCaption->GetText();
        DrawTextW(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
    }
    if (FStatusBar->GetVisible()) {
        TRect sr(0, FHeight - FStatusBar->GetHeight(), FWidth, FHeight);
        DrawGradientRect(dc, sr, FStatusBar->GetColor(), FStatusBar->GetColorTo(), FStatusBar->GetGradientDirection() == gdVertical);
        canvas->GetFont()->Assign(FStatusBar->GetFont());
        SetBkMode(dc, TRANSPARENT);
        RECT tr{sr.Left + 4, sr.Top, sr.Right - 4, sr.Bottom};
        const String& text = FStatusBar->GetText();
        DrawTextW(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
    }
    if (!FText.empty()) {
        // The panel's text is markup of the library's HTML engine.
        canvas->GetFont()->Assign(GetFont());
        canvas->GetBrush()->SetColor(GetColor());
        TRect tr(body.Left + 2 + FIndent, body.Top + 2 + FTopIndent, body.Right - 2, body.Bottom - 2);
        String anchor, plain, focused;
        int32_t ex = 0, ey = 0, links = 0, hitLink = -1;
        TRect hitRect;
        if (FTextVAlign != tvaTop) {
            DrawHtmlText(canvas, FText, tr, nullptr, -1, -1, -1, -1, 0, false, true, false, false, true, false, true, 1.0,
                         FURLColor, FHoverColor, FHoverFontColor, FShadowColor, anchor, plain, focused, ex, ey, links,
                         hitLink, hitRect, nullptr, nullptr, 0);
            int room = tr.Height() - ey;
            if (room > 0) tr.Top += FTextVAlign == tvaCenter ? room / 2 : room;
        }
        DrawHtmlText(canvas, FText, tr, nullptr, -1, -1, -1, -1, 0, false, false, false, false, true, false, true, 1.0,
                     FURLColor, FHoverColor, FHoverFontColor, FShadowColor, anchor, plain, focused, ex, ey, links, hitLink,
                     hitRect, nullptr, nullptr, 0);
    }
    if (FBorderColor != clNone && GetBevelOuter() == bvNone) {
        canvas->GetBrush()->SetColor(FBorderColor);
        canvas->FrameRect(r);
    }
    if (GetBevelOuter() != bvNone) {
        TRect br = r;
        Frame3D(canvas, br, GetBevelOuter() == bvLowered ? clBtnShadow : clBtnHighlight,
                GetBevelOuter() == bvLowered ? clBtnHighlight : clBtnShadow, GetBevelWidth());
    }
}

// ---------------------------------------------------------------------------
// TAdvPanelStyler

TAdvPanelStyler::TAdvPanelStyler(TComponent* AOwner) : TComponent(AOwner), FSettings(Create<TAdvPanelSettings>()) {
    FSettings->OnChange = TNotifyEvent(this, &TAdvPanelStyler::SettingsChanged);
    FStyle = psCustom;
    SetStyle(psXP);
}

TAdvPanelStyler::~TAdvPanelStyler() { FreeAndNil(FSettings); }

void TAdvPanelStyler::Loaded() {
    TComponent::Loaded();
    if (FAutoThemeAdapt) ThemeChanged();
    UpdatePanels();
}

void TAdvPanelStyler::SettingsChanged(TObject*) {
    if (!ComponentState().Contains(csLoading)) UpdatePanels();
}

void TAdvPanelStyler::UpdatePanels() {
    TComponent* owner = Owner();
    if (!owner || ComponentState().Contains(csLoading)) return;
    for (int i = 0; i < owner->ComponentCount(); ++i)
        if (auto* panel = dynamic_cast<TCustomAdvPanel*>(owner->Components(i)))
            if (panel->GetStyler() == this) panel->AssignStyle(FSettings);
}

void TAdvPanelStyler::SetComponentStyle(TKelmStyle AStyle) {
    static const TAdvPanelStyle map[] = {psOffice2003Blue, psOffice2003Silver, psOffice2003Olive, psOffice2003Classic,
                                         psOffice2007Luna, psOffice2007Obsidian, psWindowsXP, psWhidbey, psCustom,
                                         psOffice2007Silver, psWindowsVista, psWindows7, psTerminal, psOffice2010Blue,
                                         psOffice2010Silver, psOffice2010Black};
    if (AStyle < tsOffice2003Blue || AStyle > tsOffice2010Black) return;
    SetStyle(map[AStyle]);
}

void TAdvPanelStyler::ThemeChanged() {
    // The Office 2003 style of the Windows colour scheme; under a scheme this
    // library does not tell apart, the blue one.
    SetStyle(psOffice2003Blue);
}

void TAdvPanelStyler::SetStyle(TAdvPanelStyle Value) {
    FStyle = Value;
    TAdvPanelSettings* s = FSettings;
    s->BeginUpdate();
    TPanelCaption* c = s->GetCaption();
    switch (Value) {
    case psOffice2007Luna:
    case psOffice2007Silver:
    case psOffice2007Obsidian:
    case psWindowsVista:
    case psWindows7:
        s->SetColor(0xFAF1E9);
        s->SetColorTo(0xEDD8C7);
        s->SetColorMirror(0xEDD8C7);
        s->SetColorMirrorTo(0xFFF2E7);
        s->SetBorderColor(0xFFD2AF);
        c->SetColor(0xF2E3D7);
        c->SetColorTo(0xE3C3AA);
        c->GetFont()->SetColor(0x8B4215);
        break;
    case psOffice2010Blue:
    case psOffice2010Silver:
    case psOffice2010Black:
        s->SetColor(0xFDF6EF);
        s->SetColorTo(0xF0DAC7);
        s->SetColorMirror(clNone);
        s->SetColorMirrorTo(clNone);
        s->SetBorderColor(0xC7B29F);
        c->SetColor(0xEDDBCD);
        c->SetColorTo(clNone);
        c->GetFont()->SetColor(0x5B391E);
        break;
    case psOffice2003Blue:
    case psOffice2003Olive:
    case psOffice2003Silver:
    case psOffice2003Classic:
    case psWhidbey:
        s->SetColor(0xFADAC4);
        s->SetColorTo(0xF5BFA0);
        s->SetColorMirror(clNone);
        s->SetColorMirrorTo(clNone);
        s->SetBorderColor(0x962D00);
        c->SetColor(0xD68759);
        c->SetColorTo(0x933803);
        c->GetFont()->SetColor(clWhite);
        break;
    case psCustom:
        break;
    default:
        s->SetColor(clBtnFace);
        s->SetColorTo(clNone);
        s->SetColorMirror(clNone);
        s->SetColorMirrorTo(clNone);
        s->SetBorderColor(clBtnShadow);
        c->SetColor(clHighlight);
        c->SetColorTo(clNone);
        c->GetFont()->SetColor(clHighlightText);
        break;
    }
    s->EndUpdate();
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(TPanelCaption) {
    P.Unit(L"AdvPanel");
    P.Prop(L"CloseButton", &C::GetCloseButton, &C::SetCloseButton).Default(false);
    P.Prop(L"CloseColor", &C::GetCloseColor, &C::SetCloseColor).Type(TypeInfoTColor());
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"Flat", &C::GetFlat, &C::SetFlat).Default(false);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection).Default(gdHorizontal);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight).Default(20);
    P.Prop(L"Indent", &C::GetIndent, &C::SetIndent).Default(0);
    P.Prop(L"MinMaxButton", &C::GetMinMaxButton, &C::SetMinMaxButton).Default(false);
    P.Prop(L"Text", &C::GetText, &C::SetText);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(false);
}

T_PUBLISHED(TPanelStatusBar) {
    P.Unit(L"AdvPanel");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection).Default(gdVertical);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight).Default(18);
    P.Prop(L"Text", &C::GetText, &C::SetText);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(false);
}

T_PUBLISHED(TAdvPanelSettings) {
    P.Unit(L"AdvPanel");
    P.Prop(L"AnchorHint", &C::GetAnchorHint, &C::SetAnchorHint);
    P.Prop(L"AutoHideChildren", &C::GetAutoHideChildren, &C::SetAutoHideChildren).Default(true);
    P.Prop(L"BevelInner", &C::GetBevelInner, &C::SetBevelInner);
    P.Prop(L"BevelOuter", &C::GetBevelOuter, &C::SetBevelOuter);
    P.Prop(L"BevelWidth", &C::GetBevelWidth, &C::SetBevelWidth);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"BorderShadow", &C::GetBorderShadow, &C::SetBorderShadow);
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Type(TypeInfoTBorderStyle());
    P.Prop(L"CanMove", &C::GetCanMove, &C::SetCanMove);
    P.Prop(L"CanSize", &C::GetCanSize, &C::SetCanSize);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"Collaps", &C::GetCollaps, &C::SetCollaps);
    P.Prop(L"CollapsColor", &C::GetCollapsColor, &C::SetCollapsColor).Type(TypeInfoTColor());
    P.Prop(L"CollapsDelay", &C::GetCollapsDelay, &C::SetCollapsDelay);
    P.Prop(L"CollapsSteps", &C::GetCollapsSteps, &C::SetCollapsSteps);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight);
    P.Prop(L"Hint", &C::GetHint, &C::SetHint);
    P.Prop(L"Hover", &C::GetHover, &C::SetHover);
    P.Prop(L"HoverColor", &C::GetHoverColor, &C::SetHoverColor).Type(TypeInfoTColor());
    P.Prop(L"HoverFontColor", &C::GetHoverFontColor, &C::SetHoverFontColor).Type(TypeInfoTColor());
    P.Prop(L"Indent", &C::GetIndent, &C::SetIndent);
    P.Prop(L"ShadowColor", &C::GetShadowColor, &C::SetShadowColor).Type(TypeInfoTColor());
    P.Prop(L"ShadowOffset", &C::GetShadowOffset, &C::SetShadowOffset);
    P.Prop(L"ShowHint", &C::GetShowHint, &C::SetShowHint);
    P.Prop(L"StatusBar", &C::GetStatusBar, &C::SetStatusBar);
    P.Prop(L"Text", &C::GetText, &C::SetText);
    P.Prop(L"TextVAlign", &C::GetTextVAlign, &C::SetTextVAlign);
    P.Prop(L"TopIndent", &C::GetTopIndent, &C::SetTopIndent);
    P.Prop(L"URLColor", &C::GetURLColor, &C::SetURLColor).Type(TypeInfoTColor());
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth);
}

T_PUBLISHED(TCustomAdvPanel) {
    P.Unit(L"AdvPanel");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Default(taCenter);
    P.Prop(L"BevelInner", &C::GetBevelInner, &C::SetBevelInner).Default(bvNone);
    P.Prop(L"BevelOuter", &C::GetBevelOuter, &C::SetBevelOuter).Default(bvRaised);
    P.Prop(L"BevelWidth", &C::GetBevelWidth, &C::SetBevelWidth).Default(1);
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Type(TypeInfoTBorderStyle()).Default(bsNone);
    P.Prop(L"Color").Default(clBtnFace);
    P.Prop(L"FullRepaint", &C::GetFullRepaint, &C::SetFullRepaint).Default(true);
    P.Prop(L"ParentColor").Default(false);
    P.Prop(L"AnchorHint", &C::GetAnchorHint, &C::SetAnchorHint).Default(false);
    P.Prop(L"AutoHideChildren", &C::GetAutoHideChildren, &C::SetAutoHideChildren).Default(true);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(0);
    P.Prop(L"BorderShadow", &C::GetBorderShadow, &C::SetBorderShadow).Default(false);
    P.Prop(L"Buffered", &C::GetBuffered, &C::SetBuffered).Default(true);
    P.Prop(L"CanMove", &C::GetCanMove, &C::SetCanMove).Default(false);
    P.Prop(L"CanSize", &C::GetCanSize, &C::SetCanSize).Default(false);
    P.Prop(L"Caption", &C::GetPanelCaption, &C::SetPanelCaption);
    P.Prop(L"Collaps", &C::GetCollaps, &C::SetCollaps).Default(false);
    P.Prop(L"CollapsColor", &C::GetCollapsColor, &C::SetCollapsColor).Type(TypeInfoTColor()).Default(clGray);
    P.Prop(L"CollapsDelay", &C::GetCollapsDelay, &C::SetCollapsDelay).Default(20);
    P.Prop(L"CollapsSteps", &C::GetCollapsSteps, &C::SetCollapsSteps).Default(0);
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection).Default(gdVertical);
    P.Prop(L"Hover", &C::GetHover, &C::SetHover).Default(false);
    P.Prop(L"HoverColor", &C::GetHoverColor, &C::SetHoverColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"HoverFontColor", &C::GetHoverFontColor, &C::SetHoverFontColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"Indent", &C::GetIndent, &C::SetIndent).Default(0);
    P.Prop(L"ShadowColor", &C::GetShadowColor, &C::SetShadowColor).Type(TypeInfoTColor()).Default(clGray);
    P.Prop(L"ShadowOffset", &C::GetShadowOffset, &C::SetShadowOffset).Default(2);
    P.Prop(L"StatusBar", &C::GetStatusBar, &C::SetStatusBar);
    P.Prop(L"Styler", &C::GetStyler, &C::SetStyler);
    P.Prop(L"Text", &C::GetPanelText, &C::SetPanelText);
    P.Prop(L"TextVAlign", &C::GetTextVAlign, &C::SetTextVAlign).Default(tvaTop);
    P.Prop(L"TopIndent", &C::GetTopIndent, &C::SetTopIndent).Default(0);
    P.Prop(L"URLColor", &C::GetURLColor, &C::SetURLColor).Type(TypeInfoTColor()).Default(clBlue);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Stored(false);
}

T_PUBLISHED(TAdvPanelStyler) {
    P.Unit(L"AdvPanel");
    P.Prop(L"AutoThemeAdapt", &C::GetAutoThemeAdapt, &C::SetAutoThemeAdapt).Default(false);
    P.Prop(L"Comments", &C::GetComments, &C::SetComments);
    P.Prop(L"Settings", &C::GetSettings, &C::SetSettings);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(psXP);
    P.Prop(L"Tag", &C::GetTag, &C::SetTag);
}
