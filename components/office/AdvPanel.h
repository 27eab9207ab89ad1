// The office panel: a panel with a two-part gradient face, an optional
// caption bar and status bar, that can collapse to its caption; and the
// panel styler that pushes one set of settings to every panel naming it.
#pragma once

#include "AdvStyleIF.h"
#include "AdvToolBarStyler.h"
#include "ExtCtrls.h"
#include "Streaming.h"

#include <vector>

class TAdvPanelStyler;

enum TTextVAlignment { tvaTop, tvaCenter, tvaBottom };
T_ENUM_INFO(TTextVAlignment, tvaTop, tvaCenter, tvaBottom);

namespace AdvPanel {
enum TAdvPanelStyle {
    psXP, psFlat, psKelm, psClassic, psOffice2003Blue, psOffice2003Olive, psOffice2003Silver, psOffice2003Classic,
    psOffice2007Luna, psOffice2007Obsidian, psWhidbey, psWindowsXP, psCustom, psOffice2007Silver, psWindowsVista,
    psWindows7, psTerminal, psOffice2010Blue, psOffice2010Silver, psOffice2010Black
};
T_ENUM_INFO(TAdvPanelStyle, psXP, psFlat, psKelm, psClassic, psOffice2003Blue, psOffice2003Olive, psOffice2003Silver,
            psOffice2003Classic, psOffice2007Luna, psOffice2007Obsidian, psWhidbey, psWindowsXP, psCustom,
            psOffice2007Silver, psWindowsVista, psWindows7, psTerminal, psOffice2010Blue, psOffice2010Silver,
            psOffice2010Black);
}  // namespace AdvPanel
using AdvPanel::TAdvPanelStyle;

// The caption bar of a panel.
class TPanelCaption : public TPersistent {
    T_CLASS(TPanelCaption, TPersistent)
public:
    TPanelCaption();
    ~TPanelCaption() override;
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value);
    const String& GetText() const { return FText; }
    void SetText(const String& Value);
    ATB_VALUE(bool, Visible, false)
    ATB_VALUE(TColor, Color, clHighlight)
    ATB_VALUE(TColor, ColorTo, clNone)
    ATB_VALUE(int32_t, Height, 20)
    ATB_VALUE(int32_t, Indent, 0)
    ATB_VALUE(TGradientDirection, GradientDirection, gdHorizontal)
    ATB_VALUE(bool, CloseButton, false)
    ATB_VALUE(bool, MinMaxButton, false)
    ATB_VALUE(bool, Flat, false)
    ATB_VALUE(TColor, CloseColor, clBtnFace)
private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    TFont* FFont;
    String FText;
};

// The status bar at the bottom of a panel.
class TPanelStatusBar : public TPersistent {
    T_CLASS(TPanelStatusBar, TPersistent)
public:
    TPanelStatusBar();
    ~TPanelStatusBar() override;
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value);
    const String& GetText() const { return FText; }
    void SetText(const String& Value);
    ATB_VALUE(bool, Visible, false)
    ATB_VALUE(TColor, Color, clBtnFace)
    ATB_VALUE(TColor, ColorTo, clNone)
    ATB_VALUE(TColor, BorderColor, clNone)
    ATB_VALUE(int32_t, Height, 18)
    ATB_VALUE(TGradientDirection, GradientDirection, gdVertical)
private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    TFont* FFont;
    String FText;
};

// One set of panel settings: what a styler pushes to its panels.
class TAdvPanelSettings : public TPersistent {
    T_CLASS(TAdvPanelSettings, TPersistent)
public:
    TAdvPanelSettings();
    ~TAdvPanelSettings() override;
    void Assign(TPersistent* Source) override;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() {
        if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
    }
    TNotifyEvent OnChange;

    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); Changed(); }
    TPanelCaption* GetCaption() const { return FCaption; }
    void SetCaption(TPanelCaption* Value) { FCaption->Assign(Value); Changed(); }
    TPanelStatusBar* GetStatusBar() const { return FStatusBar; }
    void SetStatusBar(TPanelStatusBar* Value) { FStatusBar->Assign(Value); Changed(); }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    ATB_VALUE(TColor, ColorTo, clNone)
    ATB_VALUE(TColor, ColorMirror, clNone)
    ATB_VALUE(TColor, ColorMirrorTo, clNone)
public:
#define PANEL_SETTING(Type_, Name_, Default_)             \
    Type_ Get##Name_() const { return F##Name_; }         \
    void Set##Name_(Type_ Value) {                        \
        F##Name_ = Value;                                 \
        Changed();                                        \
    }                                                     \
    Type_ F##Name_ = Default_;
    PANEL_SETTING(bool, AnchorHint, false)
    PANEL_SETTING(bool, AutoHideChildren, true)
    PANEL_SETTING(TBevelCut, BevelInner, bvNone)
    PANEL_SETTING(TBevelCut, BevelOuter, bvNone)
    PANEL_SETTING(int32_t, BevelWidth, 1)
    PANEL_SETTING(TColor, BorderColor, clNone)
    PANEL_SETTING(bool, BorderShadow, false)
    PANEL_SETTING(TBorderStyle, BorderStyle, bsSingle)
    PANEL_SETTING(bool, CanMove, false)
    PANEL_SETTING(bool, CanSize, false)
    PANEL_SETTING(bool, Collaps, false)
    PANEL_SETTING(TColor, CollapsColor, clBtnFace)
    PANEL_SETTING(int32_t, CollapsDelay, 0)
    PANEL_SETTING(int32_t, CollapsSteps, 0)
    PANEL_SETTING(bool, Hover, false)
    PANEL_SETTING(TColor, HoverColor, clNone)
    PANEL_SETTING(TColor, HoverFontColor, clNone)
    PANEL_SETTING(int32_t, Indent, 0)
    PANEL_SETTING(String, Text, String())
    PANEL_SETTING(TTextVAlignment, TextVAlign, tvaTop)
    PANEL_SETTING(int32_t, TopIndent, 0)
    PANEL_SETTING(TColor, URLColor, 0xFF0000)
#undef PANEL_SETTING
    int32_t FHeight = 120;
    int32_t FWidth = 0;
    int32_t FShadowOffset = 0;
    TColor FShadowColor = clNone;
    String FHint;
    bool FShowHint = false;
    bool FFixedHeight = false, FFixedWidth = false, FFixedLeft = false, FFixedTop = false, FShowMoveCursor = false;
    int32_t GetHeight() const { return FHeight; }
    void SetHeight(int32_t Value) { FHeight = Value; }
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value) { FWidth = Value; }
    int32_t GetShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(int32_t Value) { FShadowOffset = Value; }
    TColor GetShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value) { FShadowColor = Value; }
    const String& GetHint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }

private:
    void Changed() {
        if (FUpdateCount == 0 && OnChange) OnChange(this);
    }
    void SubChanged(TObject*) { Changed(); }
    TColor FColor = clBtnFace;
    TFont* FFont;
    TPanelCaption* FCaption;
    TPanelStatusBar* FStatusBar;
    int FUpdateCount = 0;
};

// ---------------------------------------------------------------------------

class TCustomAdvPanel : public TCustomPanel, public IKelmTones {
    T_CLASS(TCustomAdvPanel, TCustomPanel)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomAdvPanel(TComponent* AOwner);
    ~TCustomAdvPanel() override;

    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void DefineProperties(TFiler* Filer) override;

    void SetColorTones(const TColorTones& ATones) override;

    // Takes a styler's settings (Height, Width and Hint only when asked).
    void AssignSettings(TAdvPanelSettings* Settings);
    void AssignStyle(TAdvPanelSettings* Settings);

    TColor GetColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value);
    TColor GetColorMirror() const { return FColorMirror; }
    void SetColorMirror(TColor Value);
    TColor GetColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(TColor Value);
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    bool GetBorderShadow() const { return FBorderShadow; }
    void SetBorderShadow(bool Value);
    TGradientDirection GetGradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TGradientDirection Value);
    TPanelCaption* GetPanelCaption() const { return FCaption; }
    void SetPanelCaption(TPanelCaption* Value) { FCaption->Assign(Value); }
    TPanelStatusBar* GetStatusBar() const { return FStatusBar; }
    void SetStatusBar(TPanelStatusBar* Value) { FStatusBar->Assign(Value); }
    TAdvPanelStyler* GetStyler() const { return FStyler; }
    virtual void SetStyler(TAdvPanelStyler* Value);
    const String& GetPanelText() const { return FText; }
    void SetPanelText(const String& Value);
    int32_t GetShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(int32_t Value) { FShadowOffset = Value; Invalidate(); }
    TColor GetShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value) { FShadowColor = Value; Invalidate(); }
    TColor GetCollapsColor() const { return FCollapsColor; }
    void SetCollapsColor(TColor Value) { FCollapsColor = Value; }
    int32_t GetCollapsDelay() const { return FCollapsDelay; }
    void SetCollapsDelay(int32_t Value) { FCollapsDelay = Value; }
    int32_t GetCollapsSteps() const { return FCollapsSteps; }
    void SetCollapsSteps(int32_t Value) { FCollapsSteps = Value; }
    bool GetCollaps() const { return FCollaps; }
    void SetCollaps(bool Value);
    bool GetCanMove() const { return FCanMove; }
    void SetCanMove(bool Value) { FCanMove = Value; }
    bool GetCanSize() const { return FCanSize; }
    void SetCanSize(bool Value) { FCanSize = Value; Invalidate(); }
    bool GetHover() const { return FHover; }
    void SetHover(bool Value) { FHover = Value; }
    TColor GetHoverColor() const { return FHoverColor; }
    void SetHoverColor(TColor Value) { FHoverColor = Value; }
    TColor GetHoverFontColor() const { return FHoverFontColor; }
    void SetHoverFontColor(TColor Value) { FHoverFontColor = Value; }
    TColor GetURLColor() const { return FURLColor; }
    void SetURLColor(TColor Value) { FURLColor = Value; Invalidate(); }
    int32_t GetIndent() const { return FIndent; }
    void SetIndent(int32_t Value) { FIndent = Value; Invalidate(); }
    int32_t GetTopIndent() const { return FTopIndent; }
    void SetTopIndent(int32_t Value) { FTopIndent = Value; Invalidate(); }
    TTextVAlignment GetTextVAlign() const { return FTextVAlign; }
    void SetTextVAlign(TTextVAlignment Value) { FTextVAlign = Value; Invalidate(); }
    bool GetAutoHideChildren() const { return FAutoHideChildren; }
    void SetAutoHideChildren(bool Value) { FAutoHideChildren = Value; }
    bool GetAnchorHint() const { return FAnchorHint; }
    void SetAnchorHint(bool Value) { FAnchorHint = Value; }
    bool GetBuffered() const { return FBuffered; }
    void SetBuffered(bool Value) { FBuffered = Value; }
    int32_t GetFullHeight() const { return FFullHeight; }
    String GetVersion() const { return L"2.1.0.4"; }
    void SetVersion(const String&) {}

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ReadFullHeight(TReader* Reader);
    void WriteFullHeight(TWriter* Writer);
    void PartChanged(TObject*);

    TPanelCaption* FCaption;
    TPanelStatusBar* FStatusBar;
    TAdvPanelStyler* FStyler = nullptr;
    String FText;
    TColor FColorTo = clNone;
    TColor FColorMirror = clNone;
    TColor FColorMirrorTo = clNone;
    TColor FBorderColor = clBlack;
    TColor FShadowColor = clGray;
    TColor FCollapsColor = clGray;
    TColor FHoverColor = clNone;
    TColor FHoverFontColor = clNone;
    TColor FURLColor = clBlue;
    TGradientDirection FGradientDirection = gdVertical;
    TTextVAlignment FTextVAlign = tvaTop;
    int32_t FShadowOffset = 2;
    int32_t FCollapsDelay = 20;
    int32_t FCollapsSteps = 0;
    int32_t FFullHeight = 0;
    int32_t FIndent = 0;
    int32_t FTopIndent = 0;
    bool FCollaps = false;
    bool FBorderShadow = false;
    bool FCanMove = false;
    bool FCanSize = false;
    bool FHover = false;
    bool FAutoHideChildren = true;
    bool FAnchorHint = false;
    bool FBuffered = true;
    bool FTones = false;
};

class TAdvPanel : public TCustomAdvPanel {
    T_CLASS(TAdvPanel, TCustomAdvPanel)
public:
    using TCustomAdvPanel::TCustomAdvPanel;
};

// ---------------------------------------------------------------------------

class TAdvPanelStyler : public TComponent, public IKelmStyle {
    T_CLASS(TAdvPanelStyler, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPanelStyler(TComponent* AOwner);
    ~TAdvPanelStyler() override;
    void Loaded() override;

    TAdvPanelSettings* GetSettings() const { return FSettings; }
    void SetSettings(TAdvPanelSettings* Value) { FSettings->Assign(Value); }
    TAdvPanelStyle GetStyle() const { return FStyle; }
    void SetStyle(TAdvPanelStyle Value);
    bool GetAutoThemeAdapt() const { return FAutoThemeAdapt; }
    void SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; }
    const String& GetComments() const { return FComments; }
    void SetComments(const String& Value) { FComments = Value; }
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    // Pushes the settings to every panel of the owner that names this styler.
    void UpdatePanels();
    // Follows the system colour scheme with an Office 2003 style.
    void ThemeChanged();
    // The library-wide style selects the panel style of the same name.
    void SetComponentStyle(TKelmStyle AStyle) override;

private:
    void SettingsChanged(TObject*);
    TAdvPanelSettings* FSettings;
    String FComments;
    int32_t FTag = 0;
    TAdvPanelStyle FStyle = AdvPanel::psXP;
    bool FAutoThemeAdapt = false;
};
