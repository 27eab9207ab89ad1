// The ribbon form: a top-level form whose caption area belongs to the
// toolbar pager placed on it. With desktop composition the glass frame is
// extended under the pager's caption and tabs; without it the form drops the
// system caption (the pager draws the title, the caption buttons and moves
// the window), draws its own border in the styler's form border colour and
// does its own resize hit testing. Colour tones switch it to a flat look
// with a 2-pixel border and its own size grip.
#pragma once

#include "AdvDockPanel.h"
#include "AdvStyleIF.h"
#include "AdvToolBarPager.h"
#include "Forms.h"

class TAdvToolBarPager;
class TAdvDockPanel;

class TAdvToolBarForm : public TForm, public IRibbonPaintContextOwner, public IAdvRibbonForm {
    T_PUBLISHED_CLASS(TAdvToolBarForm, TForm)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvToolBarForm(TComponent* AOwner);
    TAdvToolBarForm(TComponent* AOwner, int Dummy);
    // The form, and what it holds, is drawn with the process's two ribbon
    // switches, with or without a pager of its own.
    const TRibbonPaintContext& RibbonPaintContext() const override;

    void AfterConstruction() override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;
    // Made and read: a focus message that arrived while the form was read
    // and hidden was put off until then.
    bool GetCreated() const { return FCreated; }
    // In tones mode the platform's shadow window is kept directly behind
    // the form (found once among the thread's windows).
    void UpdateSysShadow();
    HWND GetSysShadowHandle() const { return FSysShadowHandle; }

    // The first direct child that is a toolbar pager (null when none).
    TAdvToolBarPager* GetPager() const;

    bool GetSubclassAsRibbon() const { return FSubClassAsRibbon; }
    void SetSubclassAsRibbon(bool Value);
    bool GetNoDropShadow() const { return FNoDropShadow; }
    void SetNoDropShadow(bool Value) { FNoDropShadow = Value; }
    bool GetSingleBorder() const { return FSingleBorder; }
    void SetSingleBorder(bool Value);
    bool GetThickBorder() const { return FThickBorder; }
    void SetThickBorder(bool Value);
    bool GetSizeGrip() const { return FSizeGrip; }
    void SetSizeGrip(bool Value);
    TColor GetSizeGripColor() const { return FSizeGripColor; }
    void SetSizeGripColor(TColor Value);
    bool GetIsAeroVista() const override { return FIsAeroVista; }
    // Applies a colour-tone set (the flat look); an empty set leaves it.
    void SetColorTones(const TColorTones& ATones) override;
    // A tone set waits to be applied once the window is made.
    bool GetDoSetMetro() const override { return FDoSetMetro; }
    void LeaveTonesMode() override;
    bool GetItones() const { return FItones; }

    // The glass path's test: common controls 6, Vista or later, visual
    // styles and desktop composition, not designing.
    bool AeroTest() const;
    // The self-drawn frame's resize hit test of a client point on a normal
    // window; 0 where the frame leaves the point to the window.
    int FrameHitTest(int X, int Y) const;
    // A border drawn instead of the platform's (not on XP itself).
    bool SingleBorderActive() const;
    // Maximized within the monitor's work area (constraints allowing).
    bool MaximizedFillsWorkArea() override;
    // The system menu of a window on glass that became normal: restore is
    // disabled, size and move enabled, minimize and maximize enabled where
    // the border icons have them (left alone otherwise).
    void UpdateSystemMenu();
    // A dock panel and the ribbon take turns as the window's top bar: the
    // one leaving goes back to its owner (which must be a windowed
    // control), the one coming is parented on the form.
    void SwitchFromDockPanelToRibbon(TAdvDockPanel* ADockPanel, TAdvToolBarPager* ARibbon);
    void SwitchFromRibbonToDockPanel(TAdvToolBarPager* ARibbon, TAdvDockPanel* ADockPanel);
    void InitRibbonAndDockPanel(TAdvToolBarPager* ARibbon, TAdvDockPanel* ADockPanel);
    void InitDockPanelAndRibbon(TAdvDockPanel* ADockPanel, TAdvToolBarPager* ARibbon);
    bool GetDoNotSizeWindow() const { return FDoNotSizeWindow; }
    // Glass path, maximized, tabs on glass with the Windows 7 scenic look:
    // treated like a window that is not maximized.
    bool ScenicMaximized() const;
    // The tab row's share of the glass frame (0 unless the tabs are on it).
    int GlassTabHeight() const;
    // The glass frame's top margin for the window's state.
    int GlassFrameTop() const;
    // The caption's height on glass: 27, or 33 maximized.
    int CaptionBand() const;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void AdjustClientRect(TRect& Rect) override;
    TRect CreationClientRect() override;
    void Activate() override;
    void Paint() override;
    // The form is made (its description read): the last colour tones set on
    // a ribbon are applied before OnCreate runs.
    void DoCreate() override;

private:
    void InitRibbonForm();
    void EnterTonesMode();
    void ApplySingleBorder(bool Value);
    void UpdateAeroState();
    void ExtendGlass();
    void WMGetMinMaxInfo(TMessage& Message);
    // WM_WINDOWPOSCHANGING of a state change (after the inherited handling).
    void WindowStateChanging(const WINDOWPOS& Pos);
    // An MDI form's WM_ACTIVATE (after the inherited handling): the glass,
    // OnActivate, and in tones mode the shadow and a repaint.
    void MDIFormActivated(bool Active);
    void WMSize(TMessage& Message);
    void SizeHideState();
    void CompositionChanged(TMessage& Message);
    // The glass frame's handling of a message; false when the message is
    // left to the form's own handling.
    bool RibbonFrameProc(TMessage& Message);
    // What the glass frame's own non-client sizing leaves of a window
    // rectangle as client area (the caption area is client area).
    void RibbonClientArea(RECT& R);
    void PaintSizeGrip(TCanvas* Canvas);
    // The border colour: the pager's styler's form border colour, else grey.
    TColor BorderColor() const;

    bool FIsAeroVista = false;
    bool FDestroying = false;
    bool FSubClassAsRibbon = true;
    bool FNoDropShadow = false;
    HWND FSysShadowHandle = nullptr;
    void InheritedWndProc(TMessage& Message);
    void RibbonWndProc(TMessage& Message);
    void WMUpdateContextMenu(TMessage& Message);
    void WMSetMetro();
    bool CaptionDragMaximized(TMessage& Message);
    void AeroWndProc(TMessage& Message);
    void AeroEraseBkgnd(TMessage& Message);
    int32_t FMaxY = 0;
    int32_t FMaxX = 0;
    bool FUpdatingSize = false;
    bool FSingleBorder = false;
    bool FThickBorder = false;
    bool FSizeGrip = false;
    bool FItones = false;
    bool FItonesBeingSet = false;
    bool FOldAeroVista = false;
    TFormBorderStyle FOldBorderStyle = bsSizeable;
    int32_t FOldBorderWidth = 0;
    bool FOldGlassFrameEnble = false;
    bool FOldCtl3D = true;
    bool FCreated = false;
    bool FIsWin7 = false;
    bool FDoSetMetro = false;
    bool FActivated = false;
    bool FInternalActivate = false;
    bool FDoNotSizeWindow = false;
    bool FSwitchingOnXP = false;
    TWindowState FOldWndState = wsNormal;
    TColor FSizeGripColor = 0x00F2BC00;
    TColor FBorderClr = clNone;
};

