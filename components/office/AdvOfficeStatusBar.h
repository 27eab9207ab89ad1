// The office status bar: a row of panels with two-part gradient faces from a
// styler, splitter lines between them and a size grip; each panel shows
// text, the time or date, or a progress gauge.
#pragma once

#include "AdvStyleIF.h"
#include "AdvToolBarStyler.h"
#include "ImgList.h"
#include "Timers.h"

#include <vector>

class TAdvOfficeStatusBar;

namespace AdvOfficeStatusBar {

enum TAdvOfficeStatusPanelStyle {
    psHTML, psText, psOwnerDraw, psTime, psDate, psNumLock, psCapsLock, psScrollLock, psProgress, psImage,
    psImageList, psAnimation, psEllipsText, psFileEllipsText
};
T_ENUM_INFO(TAdvOfficeStatusPanelStyle, psHTML, psText, psOwnerDraw, psTime, psDate, psNumLock, psCapsLock,
            psScrollLock, psProgress, psImage, psImageList, psAnimation, psEllipsText, psFileEllipsText);

enum TPanelAppearanceStyle { psLight, psDark };
T_ENUM_INFO(TPanelAppearanceStyle, psLight, psDark);

enum TProgressIndication { piPercentage, piAbsolute, piNone };
T_ENUM_INFO(TProgressIndication, piPercentage, piAbsolute, piNone);

// One panel appearance of the status bar styler (other units have classes
// of this name).
class TVistaBackground : public TPersistent {
    T_CLASS(TVistaBackground, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATB_VALUE(int32_t, Steps, 64)
    ATB_VALUE(TColor, Color, 0xFFFFFF)
    ATB_VALUE(TColor, ColorTo, 0xFFFFFF)
    ATB_VALUE(TColor, ColorMirror, 0xC0C0C0)
    ATB_VALUE(TColor, ColorMirrorTo, 0xFFFFFF)
    ATB_VALUE(TColor, ColorDown, 0xFFFFFF)
    ATB_VALUE(TColor, ColorDownTo, 0xFFFFFF)
    ATB_VALUE(TColor, ColorMirrorDown, 0xC0C0C0)
    ATB_VALUE(TColor, ColorMirrorDownTo, 0xFFFFFF)
    ATB_VALUE(TColor, BorderColor, clNone)
    ATB_VALUE(TColor, BorderColorDown, 0x808080)
    ATB_VALUE(TColor, TextColor, 0x000000)
    ATB_VALUE(TColor, TextColorDown, 0x000000)
public:
    // Hot values are stored without notification.
    TColor GetColorHot() const { return FColorHot; }
    void SetColorHot(TColor Value) { FColorHot = Value; }
    TColor GetColorHotTo() const { return FColorHotTo; }
    void SetColorHotTo(TColor Value) { FColorHotTo = Value; }
    TColor GetColorMirrorHot() const { return FColorMirrorHot; }
    void SetColorMirrorHot(TColor Value) { FColorMirrorHot = Value; }
    TColor GetColorMirrorHotTo() const { return FColorMirrorHotTo; }
    void SetColorMirrorHotTo(TColor Value) { FColorMirrorHotTo = Value; }
    TColor GetBorderColorHot() const { return FBorderColorHot; }
    void SetBorderColorHot(TColor Value) { FBorderColorHot = Value; }
    TColor GetTextColorHot() const { return FTextColorHot; }
    void SetTextColorHot(TColor Value) { FTextColorHot = Value; }

private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    TColor FColorHot = 0xFFFFFF;
    TColor FColorHotTo = 0xFFFFFF;
    TColor FColorMirrorHot = 0xC0C0C0;
    TColor FColorMirrorHotTo = 0xFFFFFF;
    TColor FBorderColorHot = 0x808080;
    TColor FTextColorHot = 0x000000;
};

}  // namespace AdvOfficeStatusBar

// The bars using a styler, the bar border colour and the light and dark
// panel appearances.
class TCustomAdvOfficeStatusBarStyler : public TComponent {
    T_CLASS(TCustomAdvOfficeStatusBarStyler, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomAdvOfficeStatusBarStyler(TComponent* AOwner);
    ~TCustomAdvOfficeStatusBarStyler() override;
    void Assign(TPersistent* Source) override;
    void AddControl(TCustomControl* AControl);
    void RemoveControl(TCustomControl* AControl);
    void Change();

    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    AdvOfficeStatusBar::TVistaBackground* GetPanelAppearanceLight() const { return FPanelAppearanceLight; }
    void SetPanelAppearanceLight(AdvOfficeStatusBar::TVistaBackground* Value) { FPanelAppearanceLight->Assign(Value); }
    AdvOfficeStatusBar::TVistaBackground* GetPanelAppearanceDark() const { return FPanelAppearanceDark; }
    void SetPanelAppearanceDark(AdvOfficeStatusBar::TVistaBackground* Value) { FPanelAppearanceDark->Assign(Value); }
    bool GetAutoThemeAdapt() const { return FAutoThemeAdapt; }
    virtual void SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void AppearanceChanged(TObject*) { Change(); }
    std::vector<TCustomControl*> FControlList;
    bool FAutoThemeAdapt = false;
    AdvOfficeStatusBar::TVistaBackground* FPanelAppearanceLight;
    AdvOfficeStatusBar::TVistaBackground* FPanelAppearanceDark;
    TColor FBorderColor = RGB(59, 90, 130);
};

// The progress settings of a panel.
class TProgressStyle : public TPersistent {
    T_CLASS(TProgressStyle, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATB_VALUE(int32_t, Min, 0)
    ATB_VALUE(int32_t, Max, 100)
    ATB_VALUE(int32_t, Position, 0)
    ATB_VALUE(AdvOfficeStatusBar::TProgressIndication, Indication, AdvOfficeStatusBar::piPercentage)
    ATB_VALUE(TColor, Background, clNone)
    ATB_VALUE(TColor, Level0Color, clLime)
    ATB_VALUE(TColor, Level0ColorTo, 0x00E1FFE1)
    ATB_VALUE(TColor, BorderColor, clBlack)
private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
};

class TAdvOfficeStatusPanel : public TCollectionItem {
    T_CLASS(TAdvOfficeStatusPanel, TCollectionItem)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficeStatusPanel(TCollection* Collection);
    ~TAdvOfficeStatusPanel() override;
    void Assign(TPersistent* Source) override;

    const String& GetText() const { return FText; }
    void SetText(const String& Value);
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value);
    int32_t GetMinWidth() const { return FMinWidth; }
    void SetMinWidth(int32_t Value) { FMinWidth = Value; }
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    AdvOfficeStatusBar::TAdvOfficeStatusPanelStyle GetStyle() const { return FStyle; }
    void SetStyle(AdvOfficeStatusBar::TAdvOfficeStatusPanelStyle Value);
    AdvOfficeStatusBar::TPanelAppearanceStyle GetAppearanceStyle() const { return FAppearanceStyle; }
    void SetAppearanceStyle(AdvOfficeStatusBar::TPanelAppearanceStyle Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool GetButton() const { return FButton; }
    void SetButton(bool Value) { FButton = Value; Changed(true); }
    const String& GetDateFormat() const { return FDateFormat; }
    void SetDateFormat(const String& Value) { FDateFormat = Value; Changed(true); }
    const String& GetTimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const String& Value) { FTimeFormat = Value; Changed(true); }
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { FImageIndex = Value; Changed(false); }
    int32_t GetHTMLOffsetX() const { return FHTMLOffsetX; }
    void SetHTMLOffsetX(int32_t Value) { FHTMLOffsetX = Value; }
    int32_t GetHTMLOffsetY() const { return FHTMLOffsetY; }
    void SetHTMLOffsetY(int32_t Value) { FHTMLOffsetY = Value; }
    TProgressStyle* GetProgress() const { return FProgress; }
    void SetProgress(TProgressStyle* Value) { FProgress->Assign(Value); }
    // The text the panel shows now (the time or date for those styles).
    String DisplayText() const;

private:
    void ProgressChanged(TObject*) { Changed(false); }
    String FText;
    int32_t FWidth = 50;
    int32_t FMinWidth = 20;
    bool FAutoSize = false;
    TAlignment FAlignment = taLeftJustify;
    AdvOfficeStatusBar::TAdvOfficeStatusPanelStyle FStyle = AdvOfficeStatusBar::psHTML;
    AdvOfficeStatusBar::TPanelAppearanceStyle FAppearanceStyle = AdvOfficeStatusBar::psLight;
    bool FEnabled = true;
    bool FButton = false;
    String FDateFormat;
    String FTimeFormat;
    int32_t FImageIndex = -1;
    int32_t FHTMLOffsetX = 2;
    int32_t FHTMLOffsetY = 1;
    TProgressStyle* FProgress;
};

class TAdvOfficeStatusPanels : public TCollection {
    T_CLASS(TAdvOfficeStatusPanels, TCollection)
public:
    explicit TAdvOfficeStatusPanels(TAdvOfficeStatusBar* StatusBar);
    TAdvOfficeStatusPanel* Add() { return static_cast<TAdvOfficeStatusPanel*>(TCollection::Add()); }
    TAdvOfficeStatusPanel* Items(int Index) const { return static_cast<TAdvOfficeStatusPanel*>(GetItem(Index)); }
    TAdvOfficeStatusBar* GetStatusBar() const { return FStatusBar; }

protected:
    TPersistent* GetOwner() const override;
    void Update(TCollectionItem* Item) override;

private:
    TAdvOfficeStatusBar* FStatusBar;
};

class TAdvOfficeStatusBar : public TCustomControl, public IKelmTones {
    T_CLASS(TAdvOfficeStatusBar, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficeStatusBar(TComponent* AOwner);
    ~TAdvOfficeStatusBar() override;
    void WndProc(TMessage& Message) override;

    TAdvOfficeStatusPanels* GetPanels() const { return FPanels; }
    void SetPanels(TAdvOfficeStatusPanels* Value) { FPanels->Assign(Value); }
    TCustomAdvOfficeStatusBarStyler* GetStyler() const { return FStyler; }
    void SetStyler(TCustomAdvOfficeStatusBarStyler* Value);
    TCustomAdvOfficeStatusBarStyler* GetCurrentStyler() const {
        if (FMetro) return FTonesStyler;
        return FStyler ? FStyler : FInternalStyler;
    }
    // Colour tones: flat panels in the tones; an empty set goes back.
    void SetColorTones(const TColorTones& ATones) override;
    bool GetMetro() const { return FMetro; }
    bool GetShowSplitter() const { return FShowSplitter; }
    void SetShowSplitter(bool Value);
    bool GetSimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool Value);
    const String& GetSimpleText() const { return FSimpleText; }
    void SetSimpleText(const String& Value);
    bool GetSizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    bool GetAnchorHint() const { return FAnchorHint; }
    void SetAnchorHint(bool Value) { FAnchorHint = Value; }
    bool GetAutoHint() const { return FAutoHint; }
    void SetAutoHint(bool Value) { FAutoHint = Value; }
    TColor GetURLColor() const { return FURLColor; }
    void SetURLColor(TColor Value) { FURLColor = Value; }
    int32_t GetStretchPanel() const { return FStretchPanel; }
    void SetStretchPanel(int32_t Value);
    bool GetUseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int32_t GetAntiAliasOrd() const { return FAntiAlias; }
    void SetAntiAliasOrd(int32_t Value) { FAntiAlias = static_cast<TAntiAlias>(Value); Invalidate(); }
    String GetVersion() const { return L"1.5.0.0"; }
    void SetVersion(const String&) {}

    // The clock: while a panel shows the time, the date or a lock key, a
    // timer repaints the bar once a second.
    void UpdateClock();
    bool GetClockRunning() const { return FClock && FClock->GetEnabled(); }

    // The rectangle of a panel (the last stretches to the bar's end or the grip).
    TRect GetPanelRect(int Index);
    int PanelAtPoint(int X, int Y);

    Delegate<void(TObject* Sender, int PanelIndex)> OnPanelClick;
    Delegate<void(TObject* Sender, int PanelIndex)> OnPanelDblClick;
    Delegate<void(TObject* Sender, int PanelIndex)> OnPanelRightClick;

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void PaintPanel(TCanvas* ACanvas, int Index, const TRect& R);

private:
    TAdvOfficeStatusPanels* FPanels;
    TCustomAdvOfficeStatusBarStyler* FInternalStyler;
    TCustomAdvOfficeStatusBarStyler* FStyler = nullptr;
    TCustomAdvOfficeStatusBarStyler* FTonesStyler = nullptr;
    TTimer* FClock = nullptr;
    void ClockTick(TObject*) { Invalidate(); }
    bool FMetro = false;
    TCustomImageList* FImages = nullptr;
    String FSimpleText;
    TColor FURLColor = clBlue;
    TAntiAlias FAntiAlias = aaClearType;
    int32_t FStretchPanel = -1;
    bool FShowSplitter = true;
    bool FSimplePanel = false;
    bool FSizeGrip = true;
    bool FAnchorHint = false;
    bool FAutoHint = false;
    bool FUseSystemFont = true;
    bool FDestroying = false;
};
