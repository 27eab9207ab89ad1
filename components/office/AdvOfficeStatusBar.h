// The office status bar: a row of panels with two-part gradient faces from a
// styler, splitter lines between them and a size grip; each panel shows
// text, the time or date, or a progress gauge.
#pragma once

#include "AdvGDIP.h"
#include "AdvStyleIF.h"
#include "AdvToolBarStyler.h"
#include "AdvHintInfo.h"
#include "OfficeEvents.h"
#include "ImgList.h"
#include "PictureContainer.h"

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

// ---------------------------------------------------------------------------
// Drawing routines: the bar paints everything through these, and they hold
// no state, so each can be drawn and probed on a memory bitmap.

enum TGaugeOrientation { goHorizontal, goVertical };

struct TGaugeSettings {
    TColor Level0Color = clLime;
    TColor Level0ColorTo = 0xE1FFE1;
    TColor Level1Color = clYellow;
    TColor Level1ColorTo = 0xCAFFFF;
    TColor Level2Color = 0x53A9FF;
    TColor Level2ColorTo = 0xA8D3FF;
    TColor Level3Color = clRed;
    TColor Level3ColorTo = 0xCACAFF;
    int32_t Level1Perc = 70;
    int32_t Level2Perc = 90;
    TColor BorderColor = clBlack;
    bool ShowBorder = false;
    bool Stacked = false;
    bool ShowPercentage = true;
    TFont* Font = nullptr;  // not owned
    bool CompletionSmooth = false;
    bool ShowGradient = true;
    int32_t Steps = 11;
    int32_t Position = 0;
    TColor BackgroundColor = clNone;
    TGaugeOrientation Orientation = goHorizontal;
    bool IsPercent = true;
    String Suffix;
    String Prefix;
    String Text;
};

void FillColorRect(TCanvas* Canvas, const TRect& R, TColor Color);
// Steps bands from FromColor towards ToColor (ToColor itself is never
// reached): side by side when Horizontal, stacked otherwise. Each band is one
// pixel wider than its share, so neighbours overlap and leave no gaps.
void DrawBandGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int32_t Steps, const TRect& R,
                      bool Horizontal);
// Two halves (top and bottom when SplitVertically, else left and right):
// Color -> ColorTo, then ColorMirror -> ColorMirrorTo; one gradient over the
// whole rectangle when ColorMirror is clNone. A BorderColor other than clNone
// frames the rectangle.
void DrawMirrorGradient(TCanvas* Canvas, const TRect& R, TColor Color, bool DrawFill, TColor BorderColor,
                        bool SplitVertically, TColor ColorMirrorTo, TColor ColorMirror, TColor ColorTo);
// Two-pixel gaps every nine pixels across the filled bar B; Background holds
// what lay under the gauge rectangle G before painting.
void DrawGaugeGaps(TCanvas* Canvas, const TRect& B, int32_t Value, const TGaugeSettings& S, const TRect& G,
                   TBitmap* Background);
// The whole gauge for Value per cent. A value beyond 0..100 draws the bar
// empty or full, never past the gauge.
void DrawProgressGauge(TCanvas* Canvas, const TRect& R, int32_t Value, const TGaugeSettings& S);
// Measures (TextRect, empty for an empty text) and, when Draw, draws one line
// of Text in LayoutRect: through GDI with Format, or through GDI+ for
// anti-aliased text in an installed outline font. Flag has no effect (the bar
// always passes false).
void DrawPanelText(TCanvas* Canvas, TAlignment Alignment, UINT Format, TRect& TextRect, bool Flag, bool EndEllipsis,
                   TAntiAlias AntiAlias, bool Draw, bool Enabled, TFont* Font, const String& Text,
                   const TRect& LayoutRect);
// ShortenPathToWidth; any failure gives an empty text.
void EllipsisPathText(const String& Text, TCanvas* Canvas, String& Result, int32_t MaxWidth);
// Drops folders from the left of a file path, marking the cut with "...\",
// then the drive, until the text fits MaxWidth or only the name is left.
void ShortenPathToWidth(const String& Text, TCanvas* Canvas, int32_t MaxWidth, String& Result);
// "\a\b\" -> "\...\b\"; "...\b\" -> "...\"; "\" and "" -> "".
void DropFirstPathFolder(String& Path);

// One panel appearance of the status bar styler (other units have classes
// of this name).
class TVistaBackground : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TVistaBackground, TNotifyingPersistent)
public:
    void Assign(TPersistent* Source) override;
    T_NOTIFYING_VALUE(int32_t, Steps, 64)
    T_NOTIFYING_VALUE(TColor, Color, 0xFFFFFF)
    T_NOTIFYING_VALUE(TColor, ColorTo, 0xFFFFFF)
    T_NOTIFYING_VALUE(TColor, ColorMirror, 0xC0C0C0)
    T_NOTIFYING_VALUE(TColor, ColorMirrorTo, 0xFFFFFF)
    T_NOTIFYING_VALUE(TColor, ColorDown, 0xFFFFFF)
    T_NOTIFYING_VALUE(TColor, ColorDownTo, 0xFFFFFF)
    T_NOTIFYING_VALUE(TColor, ColorMirrorDown, 0xC0C0C0)
    T_NOTIFYING_VALUE(TColor, ColorMirrorDownTo, 0xFFFFFF)
    T_NOTIFYING_VALUE(TColor, BorderColor, clNone)
    T_NOTIFYING_VALUE(TColor, BorderColorDown, 0x808080)
    T_NOTIFYING_VALUE(TColor, TextColor, 0x000000)
    T_NOTIFYING_VALUE(TColor, TextColorDown, 0x000000)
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
    // Always notifies, changed or not.
    TFontStyles GetTextStyle() const { return FTextStyle; }
    void SetTextStyle(TFontStyles Value) {
        FTextStyle = Value;
        Changed();
    }

private:
    TColor FColorHot = 0xFFFFFF;
    TColor FColorHotTo = 0xFFFFFF;
    TColor FColorMirrorHot = 0xC0C0C0;
    TColor FColorMirrorHotTo = 0xFFFFFF;
    TColor FBorderColorHot = 0x808080;
    TColor FTextColorHot = 0x000000;
    TFontStyles FTextStyle;
};

}  // namespace AdvOfficeStatusBar

namespace AdvOfficeStatusBar {


}  // namespace AdvOfficeStatusBar

// The bars using a styler, the bar border colour and the light and dark
// panel appearances.
class TCustomAdvOfficeStatusBarStyler : public TComponent {
    T_PUBLISHED_CLASS(TCustomAdvOfficeStatusBarStyler, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomAdvOfficeStatusBarStyler(TComponent* AOwner);
    ~TCustomAdvOfficeStatusBarStyler() override;
    void Assign(TPersistent* Source) override;
    // A bar may be listed more than once; RemoveControl takes out the first.
    void AddControl(TCustomControl* AControl);
    void RemoveControl(TCustomControl* AControl);
    // What changed: the bars repaint whatever it was, so there is one kind,
    // for the colours (border or panel appearances).
    enum TChangeKind { ckColors = 1 };
    // Every listed bar repaints.
    void Change(TChangeKind Kind = ckColors);
    TDbgList* GetControlList() const { return FControlList; }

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
    void AppearanceChanged(TObject*) { Change(ckColors); }
    TDbgList* FControlList;
    bool FAutoThemeAdapt = false;
    AdvOfficeStatusBar::TVistaBackground* FPanelAppearanceLight;
    AdvOfficeStatusBar::TVistaBackground* FPanelAppearanceDark;
    TColor FBorderColor = RGB(59, 90, 130);
};

class TAdvOfficeStatusPanel;
class TAdvOfficeStatusPanels;

using TDrawPanelEvent = Delegate<void(TAdvOfficeStatusBar* StatusBar, TAdvOfficeStatusPanel* Panel, const TRect& Rect)>;
T_EVENT_INFO(TDrawPanelEvent, L"StatusBar: TStatusBar; Panel: TStatusPanel; const Rect: TRect")
using TPanelClick = Delegate<void(TObject* Sender, int32_t PanelIndex)>;
// (the same delegate type as the ribbon pager's tab click, whose event
// information the type shares)

// The progress settings of a panel.
class TProgressStyle : public TPersistent {
    T_PUBLISHED_CLASS(TProgressStyle, TPersistent)
public:
    explicit TProgressStyle(TAdvOfficeStatusPanel* AOwner = nullptr) : FOwner(AOwner) {}
    void Assign(TPersistent* Source) override;
    TAdvOfficeStatusPanel* GetPanel() const { return FOwner; }

    // Min, Max and Position repaint only when the shown per cent changes.
    int32_t GetMin() const { return FMin; }
    void SetMin(int32_t Value);
    int32_t GetMax() const { return FMax; }
    void SetMax(int32_t Value);
    int32_t GetPosition() const { return FPosition; }
    void SetPosition(int32_t Value);

    T_ALWAYS_NOTIFYING_VALUE(AdvOfficeStatusBar::TProgressIndication, Indication, AdvOfficeStatusBar::piPercentage)
    T_ALWAYS_NOTIFYING_VALUE(TColor, Background, clNone)
    T_ALWAYS_NOTIFYING_VALUE(TColor, Level0Color, clLime)
    T_ALWAYS_NOTIFYING_VALUE(TColor, Level0ColorTo, 0xE1FFE1)
    T_ALWAYS_NOTIFYING_VALUE(TColor, Level1Color, clYellow)
    T_ALWAYS_NOTIFYING_VALUE(TColor, Level1ColorTo, 0xCAFFFF)
    T_ALWAYS_NOTIFYING_VALUE(TColor, Level2Color, 0x53A9FF)
    T_ALWAYS_NOTIFYING_VALUE(TColor, Level2ColorTo, 0xA8D3FF)
    T_ALWAYS_NOTIFYING_VALUE(TColor, Level3Color, clRed)
    T_ALWAYS_NOTIFYING_VALUE(TColor, Level3ColorTo, 0xCACAFF)
    T_ALWAYS_NOTIFYING_VALUE(int32_t, Level1Perc, 70)
    T_ALWAYS_NOTIFYING_VALUE(int32_t, Level2Perc, 90)
    T_ALWAYS_NOTIFYING_VALUE(TColor, BorderColor, clBlack)
    T_ALWAYS_NOTIFYING_VALUE(bool, ShowBorder, false)
    T_ALWAYS_NOTIFYING_VALUE(bool, Stacked, false)
    T_ALWAYS_NOTIFYING_VALUE(bool, ShowPercentage, true)
    T_ALWAYS_NOTIFYING_VALUE(bool, ShowGradient, true)
    T_ALWAYS_NOTIFYING_VALUE(bool, CompletionSmooth, false)
    T_ALWAYS_NOTIFYING_VALUE(String, Prefix, L"")
    T_ALWAYS_NOTIFYING_VALUE(String, Suffix, L"")
public:
    // The per cent the gauge shows: Position against Min..Max.
    int32_t Percent() const;

private:
    void Changed();
    void RangeChanged();
    TAdvOfficeStatusPanel* FOwner;
    int32_t FMin = 0;
    int32_t FMax = 100;
    int32_t FPosition = 0;
    int32_t FLastPercent = 0;
};

class TAdvOfficeStatusPanel : public TCollectionItem {
    T_PUBLISHED_CLASS(TAdvOfficeStatusPanel, TCollectionItem)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficeStatusPanel(TCollection* Collection);
    ~TAdvOfficeStatusPanel() override;
    void Assign(TPersistent* Source) override;
    String GetDisplayName() const override;
    TAdvOfficeStatusBar* StatusBar() const;

    const String& GetText() const { return FText; }
    void SetText(const String& Value);
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value);
    int32_t GetMinWidth() const { return FMinWidth; }
    void SetMinWidth(int32_t Value) { FMinWidth = Value; }
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    AdvOfficeStatusBar::TAdvOfficeStatusPanelStyle GetStyle() const { return FStyle; }
    void SetStyle(AdvOfficeStatusBar::TAdvOfficeStatusPanelStyle Value);
    AdvOfficeStatusBar::TPanelAppearanceStyle GetAppearanceStyle() const { return FAppearanceStyle; }
    void SetAppearanceStyle(AdvOfficeStatusBar::TPanelAppearanceStyle Value);
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool GetButton() const { return FButton; }
    void SetButton(bool Value);
    const String& GetDateFormat() const { return FDateFormat; }
    void SetDateFormat(const String& Value);
    const String& GetTimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const String& Value);
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    int32_t GetHTMLOffsetX() const { return FHTMLOffsetX; }
    void SetHTMLOffsetX(int32_t Value);
    int32_t GetHTMLOffsetY() const { return FHTMLOffsetY; }
    void SetHTMLOffsetY(int32_t Value);
    TCustomImageList* GetAnimationImages() const { return FAnimationImages; }
    void SetAnimationImages(TCustomImageList* Value);
    bool GetAnimated() const { return FAnimated; }
    void SetAnimated(bool Value);
    int32_t GetAnimationDelay() const { return FAnimationDelay; }
    void SetAnimationDelay(int32_t Value) {
        if (Value >= 0) FAnimationDelay = Value;
    }
    int32_t GetAnimIndex() const { return FAnimIndex; }
    TProgressStyle* GetProgress() const { return FProgress; }
    void SetProgress(TProgressStyle* Value);
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    TBiDiMode GetBiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value);
    bool GetParentBiDiMode() const { return FParentBiDiMode; }
    bool IsBiDiModeStored() const { return !FParentBiDiMode; }
    void SetParentBiDiMode(bool Value);

    void StepIt();
    int32_t GetImageIndexes(int32_t Index) const;
    void SetImageIndexes(int32_t Index, int32_t Value);
    void ClearImageIndexes();
    int32_t ImageCount() const { return FImageIndexes->Count(); }

private:
    friend class TAdvOfficeStatusBar;
    void Notify();
    String FText;
    int32_t FWidth = 50;
    TAlignment FAlignment = taLeftJustify;
    uint8_t FBevel = 0;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentBiDiMode = true;
    AdvOfficeStatusBar::TAdvOfficeStatusPanelStyle FStyle = AdvOfficeStatusBar::psHTML;
    String FTimeFormat;
    String FDateFormat;
    int32_t FAnimIndex = 0;
    TProgressStyle* FProgress;
    int32_t FHTMLOffsetY = 1;
    int32_t FHTMLOffsetX = 1;
    int32_t FImageIndex = -1;
    TStringList* FImageIndexes;
    TCustomImageList* FAnimationImages = nullptr;
    int32_t FAnimationDelay = 0;
    bool FAnimated = false;
    bool FEnabled = true;
    AdvOfficeStatusBar::TPanelAppearanceStyle FAppearanceStyle = AdvOfficeStatusBar::psLight;
    TAdvHintInfo* FOfficeHint;
    bool FButton = false;
    bool FAutoSize = false;
    int32_t FMinWidth = 20;
};

class TAdvOfficeStatusPanels : public TCollection {
    T_CLASS(TAdvOfficeStatusPanels, TCollection)
public:
    explicit TAdvOfficeStatusPanels(TAdvOfficeStatusBar* StatusBar);
    TAdvOfficeStatusPanel* Add() { return static_cast<TAdvOfficeStatusPanel*>(TCollection::Add()); }
    TAdvOfficeStatusPanel* Items(int Index) const { return static_cast<TAdvOfficeStatusPanel*>(GetItem(Index)); }
    void SetItems(int Index, TAdvOfficeStatusPanel* Value) { SetItem(Index, Value); }
    TAdvOfficeStatusBar* GetStatusBar() const { return FStatusBar; }
    TNotifyEvent FOnChange;

protected:
    TPersistent* GetOwner() const override;
    void Update(TCollectionItem* Item) override;

private:
    friend class TAdvOfficeStatusPanel;
    TAdvOfficeStatusBar* FStatusBar;
};

namespace AdvOfficeStatusBar {

// Invisible control that carries the office hint of the panel under the
// mouse, so the office hint window finds one hint per panel.
class TDummyHintControl : public TControl {
    T_PUBLISHED_CLASS(TDummyHintControl, TControl)
    T_PUBLISHED_ACCESS
public:
    explicit TDummyHintControl(TComponent* AOwner);
    ~TDummyHintControl() override;
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }

private:
    TAdvHintInfo* FOfficeHint;
};

}  // namespace AdvOfficeStatusBar

class TAdvOfficeStatusBar : public TCustomControl, public IKelmTones {
    T_PUBLISHED_CLASS(TAdvOfficeStatusBar, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficeStatusBar(TComponent* AOwner);
    ~TAdvOfficeStatusBar() override;
    void WndProc(TMessage& Message) override;
    void Loaded() override;
    bool ExecuteAction(TBasicAction* Action) override;
    void FlipChildren(bool AllLevels) override;

    TAdvOfficeStatusPanels* GetPanels() const { return FPanels; }
    void SetPanels(TAdvOfficeStatusPanels* Value) { FPanels->Assign(Value); }
    TCustomAdvOfficeStatusBarStyler* GetStyler() const { return FStyler; }
    void SetStyler(TCustomAdvOfficeStatusBarStyler* Value);
    TCustomAdvOfficeStatusBarStyler* GetCurrentStyler() const { return FCurrentStyler; }
    void RemoveStyler();
    // Colour tones: the current styler's appearances take the tones.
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
    bool GetParentFontProp() const { return GetParentFont(); }
    // The font is written only when it is the bar's own.
    bool IsFontStored() const { return !FUseSystemFont && !GetParentFont(); }
    void SetParentFontProp(bool Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);
    TPictureContainer* GetPictureContainer() const { return FPictureContainer; }
    void SetPictureContainer(TPictureContainer* Value);
    TAntiAlias GetAntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value);
    int32_t GetAntiAliasOrd() const { return FAntiAlias; }
    void SetAntiAliasOrd(int32_t Value) { SetAntiAlias(static_cast<TAntiAlias>(Value)); }
    String GetVersion() const { return L"1.5.0.0"; }
    void SetVersion(const String&) {}

    // The hit rectangle of a panel; (-1, -1, -1, -1) for a missing index.
    void GetPanelRect(int32_t Index, TRect& R);
    TRect GetPanelRect(int32_t Index) {
        TRect r;
        GetPanelRect(Index, r);
        return r;
    }
    // The rectangle DrawPanels paints a panel in.
    TRect GetPanelPaintRect(int32_t Index);
    int32_t GetPanel(int32_t X);
    int32_t IndexOfPanel(TAdvOfficeStatusPanel* Panel) const;
    bool IsFirstPanel(TAdvOfficeStatusPanel* Panel) const { return IndexOfPanel(Panel) == 0; }
    bool IsLastPanel(TAdvOfficeStatusPanel* Panel) const;
    void InvalidatePanel(int32_t Index);
    bool SizeGripVisible();
    void AutoSizePanels();
    virtual void UpdateStatusPanels();
    virtual bool DoHint();
    virtual bool SizeGripAllowed();

    // The 100 ms timer of the bar's window: its id while the window exists
    // (0 without), and the tick within the 11-tick blink cycle.
    UINT_PTR GetTimerID() const { return FTimerID; }
    int32_t GetTimerCount() const { return FTimerCount; }
    int32_t GetHotPanelIndex() const { return FHotPanelIndex; }
    int32_t GetDownPanelIndex() const { return FDownPanelIndex; }
    const String& GetAnchor() const { return FAnchor; }
    AdvOfficeStatusBar::TDummyHintControl* GetHintControl() const { return FHintControl; }

    TDrawPanelEvent OnDrawPanel;
    TNotifyEvent OnHint;
    TPanelClick OnPanelClick;
    TPanelClick OnPanelDblClick;
    TPanelClick OnPanelRightClick;
    TAnchorClick OnAnchorClick;
    TAnchorClick OnAnchorEnter;
    TAnchorClick OnAnchorExit;

protected:
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void ChangeScale(int M, int D) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    virtual void DrawPanel(TAdvOfficeStatusPanel* Panel, const TRect& R);
    void DrawPanels();
    void DrawSimplePanel();
    void DrawSizeGrip(const TRect& G);

private:
    void PanelsChanged(TObject*);
    void SetCurrentStyler(TCustomAdvOfficeStatusBarStyler* Value);
    void ApplySystemFont();
    void DrawFormCorners(TCanvas* Canvas);
    String AnchorAt(int32_t X, int32_t Y);
    void WMTimer();
    void WMNCHitTest(TMessage& Message);
    void CMHintShow(TMessage& Message);
    void CMMouseLeave();
    void StartGripDrag();
    void GripDragTo();
    void WMSize(TMessage& Message);
    bool GripMessage(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    // The steps of DrawPanel.
    TColor DrawPanelFace(TAdvOfficeStatusPanel* Panel, const TRect& R);
    void DrawPanelCaption(TAdvOfficeStatusPanel* Panel, TRect r, UINT Format, bool EndEllipsis);
    void DrawPanelCaption(TAdvOfficeStatusPanel* Panel, TRect r, UINT Format, bool EndEllipsis, TAlignment Alignment);
    void DrawPanelImage(TAdvOfficeStatusPanel* Panel, TCustomImageList* List, int32_t x, const TRect& r,
                        int32_t ImageIndex);
    void DrawHTMLPanel(TAdvOfficeStatusPanel* Panel, const TRect& Content, TAlignment A);
    // Where a panel's face, content and HTML text go, shared by the paint and
    // the link lookup so that a link is found where it is drawn.
    TRect PanelFaceRect(const TRect& ARect);
    TRect PanelContentRect(TAdvOfficeStatusPanel* Panel, const TRect& Face);
    TAlignment PanelAlignment(TAdvOfficeStatusPanel* Panel);
    TRect HTMLTextRect(TCanvas* Canvas, TAdvOfficeStatusPanel* Panel, const TRect& Content, TAlignment A);
    TRect SimpleTextRect(TCanvas* Canvas);
    void DrawProgressPanel(TAdvOfficeStatusPanel* Panel, const TRect& Content);
    // The panels' animation lists are watched by the bar.
    friend class TAdvOfficeStatusPanel;
    friend class TAdvOfficeStatusPanels;
    // List, when a panel other than Except animates from it; else null.
    TCustomImageList* PanelAnimationImages(TCustomImageList* List, const TAdvOfficeStatusPanel* Except) const;

    TAdvOfficeStatusPanels* FPanels;
    TCustomAdvOfficeStatusBarStyler* FInternalStyler;
    TCustomAdvOfficeStatusBarStyler* FStyler = nullptr;
    TCustomAdvOfficeStatusBarStyler* FCurrentStyler = nullptr;
    AdvOfficeStatusBar::TDummyHintControl* FHintControl;
    UINT_PTR FTimerID = 0;
    int32_t FTimerCount = 0;
    int32_t FMousePanel = -1;
    int32_t FHotPanelIndex = -1;
    int32_t FDownPanelIndex = -1;
    String FAnchor;
    TCursor FOldCursor = crDefault;
    bool FMetro = false;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    TPictureContainer* FPictureContainer = nullptr;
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
    // A drag of the size grip: where it began and the form's size then.
    bool FGripDragging = false;
    TPoint FGripStart;
    TPoint FGripFormSize;
};
