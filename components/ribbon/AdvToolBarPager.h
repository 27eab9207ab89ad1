// The ribbon: the toolbar pager with its caption bar, tab row and pages
// (TAdvPage), each page holding toolbars as its groups; the caption and tab
// settings the pager keeps; and the ribbon's window messages.
#pragma once

#include "AdvHintInfo.h"
#include "WindowHooks.h"
#include "AdvQuickAccessToolBar.h"
#include "AdvToolBar.h"
#include "AdvToolBarCompact.h"
#include "AdvDockPanel.h"
#include "AdvToolBarDraw.h"
#include "AdvToolBarStyler.h"
#include "TabEvents.h"

#include <memory>
#include <vector>

class TAdvToolBarPager;
class TAdvQuickAccessToolBar;
class TAdvToolBarOfficeStyler;
class TMinimizedRibbonWindow;
class TAdvPageScrollButton;

// The ribbon form a pager stands on (in the unit above this one, which
// includes it), as the pager sees it.
class IAdvRibbonForm {
public:
    virtual bool GetIsAeroVista() const = 0;
    // A tone set waits to be applied once the window is made.
    virtual bool GetDoSetMetro() const = 0;
    virtual void SetColorTones(const TColorTones& ATones) = 0;
    virtual void LeaveTonesMode() = 0;
    virtual bool MaximizedFillsWorkArea() = 0;

protected:
    ~IAdvRibbonForm() = default;
};

// The floating ribbon's window (in the unit above this one, which includes
// it), as the pages it shows see it.
class IAdvFloatingRibbonWindow {
public:
    virtual TAdvToolBarPager* GetAdvToolBarPager() const = 0;
    virtual bool GetHideOnDeActivate() const = 0;
    virtual void SetHideOnDeActivate(bool Value) = 0;

protected:
    ~IAdvFloatingRibbonWindow() = default;
};

// The layer a ribbon lays over its caption bar on the glass path: it paints
// the caption text on glass, moves a maximized window when dragged and
// resizes the window from its top 6 pixels.
using TCaptionLayerTextPaint = Delegate<void(TObject* Sender, const String& Text, bool& Handled, TRect R)>;
using TCaptionLayerDoubleClick = Delegate<void(TObject* Sender, int X, int Y)>;

class TCaptionLayer : public TCustomControl {
    T_CLASS(TCaptionLayer, TCustomControl)
public:
    explicit TCaptionLayer(TComponent* AOwner);
    void Loaded() override;
    void WndProc(TMessage& Message) override;

    TColor GetBackColor() const { return FBackColor; }
    // A 1 x 1 transparent glow button invalidated on every second Paint,
    // which makes the system refresh the glass under the layer.
    TControl* GetRefGlowButton() const { return FRefGlowButton; }
    void SetBackColor(TColor Value) { FBackColor = Value; }
    bool GetResizing() const { return FResizing; }

    TCaptionLayerTextPaint OnTextPaint;
    TCaptionLayerDoubleClick OnDoubleClick;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TColor FBackColor = clNone;
    TControl* FRefGlowButton = nullptr;
    bool FRef = false;
    bool FResizing = false;
    int FMouseY = 0;
    int FResizingDir = 0;
    // The edge a drag resizes: the layer offers only the top one.
    TResizingClip FResizingClip = rcTop;
    TCursor FOldCursor = crDefault;
    void WMPaint(TMessage& Message);
};

// Tab clicks and double clicks of a minimized ribbon (true: handled); with
// the pager's other minimized-state code in AdvMinimizedRibbon.cpp.
bool MinimizedMouseMessage(TAdvToolBarPager* Pager, TMessage& Message);

// Asked before the floating ribbon hides: CanHide false keeps it open (the
// same signature as a close question, whose type information it shares).
using TRibbonHideEvent = Delegate<void(TObject* Sender, bool& CanHide)>;

// Registered window messages of the ribbon unit, in registration order:
// "TBCompactWinHide", "TBSetAeroVista", "TBPSetIgnoreALT",
// "TBFUpdateContextMenu", "TBSetMetro" (registered on first use).
UINT WM_TBCOMPACTWINHIDE();
UINT WM_TBSETAEROVISTA();
UINT WM_TBPSETIGNOREALT();
UINT WM_TBFUPDATECONTEXTMENU();
UINT WM_TBSETMETRO();

// Points the application button's questions about its pager (caption
// height, repaint, styler colour) at the toolbar pager; done at registration.

// The last colour-tone set applied to a ribbon (empty at start).
TColorTones& CurrentColorTones();
// The glass path's test shared by the ribbon form and the pager: common
// controls 6, Vista or later, visual styles and desktop composition.
bool RibbonAeroTest();

// Fills Picture from the program's bitmap resource ResName: the ribbon's
// built-in pictures ("OPTIONIND_PIC", "ATBHELP_BTN", ...) are bitmaps whose
// bottom-left colour is left out when drawn. A missing resource leaves the
// picture as it was.
void LoadPictureFromBitmapResource(TGDIPPicture* Picture, const String& ResName);

// Glowing theme text on glass in Color (the glass caption's painter): Text,
// or WideText when Text is empty, through the theme's window-caption part.
void DrawPagerThemeText(HDC DC, const String& Text, const String& WideText, TColor Color, int GlowSize,
                        uint32_t Flags, HTHEME Theme, const TRect& R);

enum TCaptionButton { cbClose, cbMinimize, cbMaximize };
T_ENUM_INFO(TCaptionButton, cbClose, cbMinimize, cbMaximize);
using TCaptionButtons = TSet<TCaptionButton>;
T_SET_INFO(TCaptionButtons, TCaptionButton)

// ---------------------------------------------------------------------------
// Settings objects of the pager

// The ribbon's caption bar: the window's title text and its metrics.
class TAdvPageCaption : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TAdvPageCaption, TNotifyingPersistent)
public:
    void Assign(TPersistent* Source) override;
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    const String& GetWideCaption() const { return FWideCaption; }
    void SetWideCaption(const String& Value);
    ATB_VALUE(bool, Visible, true)
    ATB_VALUE(int32_t, Height, 27)
    ATB_VALUE(int32_t, Indent, 100)
    ATB_VALUE(int32_t, MinWidth, 100)
public:
    // Room kept free at the caption bar's right end (the caption buttons');
    // no property.
    int32_t FRightIndent = 0;

private:
    String FCaption;
    String FWideCaption;
};

// The metrics of the tab row.
class TATBTabSettings : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TATBTabSettings, TNotifyingPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnGlassChange;
    ATB_VALUE(int32_t, LeftMargin, 4)
    ATB_VALUE(int32_t, RightMargin, 4)
    ATB_VALUE(int32_t, Height, 26)
    ATB_VALUE(int32_t, StartMargin, 60)
    ATB_VALUE(int32_t, EndMargin, 0)
    ATB_VALUE(int32_t, Spacing, 4)
public:
    // The process-wide switch (ProcessRibbonPaintContext): every pager sees it.
    bool GetGlass() const { return TabsOnGlassFlag(); }
    void SetGlass(bool Value);
    int32_t MinSpacing() const { return 3; }
    int32_t MinMargin() const { return 3; }

private:
};

// Hint texts of the pager's own buttons.
class TPagerHints : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TPagerHints, TNotifyingPersistent)
public:
    void Assign(TPersistent* Source) override;
    const String& GetMDICloseBtnHint() const { return FMDICloseBtnHint; }
    void SetMDICloseBtnHint(const String& Value) { SetText(FMDICloseBtnHint, Value); }
    const String& GetMDIMinimizeBtnHint() const { return FMDIMinimizeBtnHint; }
    void SetMDIMinimizeBtnHint(const String& Value) { SetText(FMDIMinimizeBtnHint, Value); }
    const String& GetMDIMaximizeBtnHint() const { return FMDIMaximizeBtnHint; }
    void SetMDIMaximizeBtnHint(const String& Value) { SetText(FMDIMaximizeBtnHint, Value); }
    const String& GetHelpBtnHint() const { return FHelpBtnHint; }
    void SetHelpBtnHint(const String& Value) { SetText(FHelpBtnHint, Value); }

private:
    void SetText(String& Field, const String& Value) {
        if (Field == Value) return;
        Field = Value;
        Changed();
    }
    String FMDIMaximizeBtnHint = L"Maximize";
    String FMDIMinimizeBtnHint = L"Minimize";
    String FMDICloseBtnHint = L"Close";
    String FHelpBtnHint = L"Help";
};

// ---------------------------------------------------------------------------
// A ribbon page: its groups (toolbars) side by side, its tab's caption.

class TAdvPage : public TCustomControl, public IAdvToolBarStylerSource, public IAdvToolBarPage {
    T_PUBLISHED_CLASS(TAdvPage, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPage(TComponent* AOwner);
    ~TAdvPage() override;
    // A clone freed before its page took its groups back (its window freed
    // by a handler, or the clone itself) gives them back first: they would
    // otherwise go with it as its children.
    void BeforeDestruction() override;

    void Loaded() override;
    // A page read inside a pager joins it.
    void ReadState(TReader* Reader) override;
    void SetParent(TWinControl* AParent) override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    TCustomAdvToolBarStyler* CurrentToolBarStyler() override;
    int ToolBarIndexOf(TAdvCustomToolBar* ToolBar) override;
    void MoveToolBarTo(TAdvCustomToolBar* ToolBar, int NewIndex) override;
    // What the page's groups paint with: the tab group's look while this is
    // the active page of a tab group, the pager's tones.
    TGroupAppearance* PageTabGroupAppearance() override;
    TToolBarAppearance* PageTonesToolBarAppearance() override;
    TColor PageTonesCaptionTextColor() override;
    // The groups' side of the tones (AdvToolBarPageLink.cpp).
    const TColorTones* PageColorTones() override;
    TGlowButtonAppearance* PageTonesGlowButtonAppearance() override;
    void PageUpdateAllToolBars() override { UpdateAllToolBars(); }
    ICompactGroupHost* PageCompactGroupHost() override;
    void PageToolBarVisibleChanged(bool Visible) override {
        ArrangeToolBars();
        if (Visible)
            ShrinkToolBars();
        else
            GrowToolBars();
    }
    // The pager's option indicator pictures (AdvToolBarPageLink.cpp).
    TGDIPPicture* PageOptionPicture(bool Disabled) override;
    bool PageOnGlass() override;
    bool PageShowDisabledControlsHint() override;
    IAdvToolBarPage* PageCopiedFrom() override;
    bool PageHostedByPager() override;
    TCustomAdvToolBarStyler* PageToolBarStyler() override;
    // From the page's drawing kept by Face (the corners the pager shows
    // through are not in it; no group reaches them).
    TColor PageColorAt(int X, int Y) override;

    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    // The tab's text where Caption is empty.
    const String& GetWideCaption() const { return FWideCaption; }
    void SetWideCaption(const String& Value);
    bool GetTabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    bool GetTabEnabled() const { return FTabEnabled; }
    void SetTabEnabled(bool Value);
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    const String& GetTabHint() const { return FTabHint; }
    void SetTabHint(const String& Value) { FTabHint = Value; }
    const String& GetShortCutHint() const { return FShortCutHint; }
    void SetShortCutHint(const String& Value) { FShortCutHint = Value; }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    bool GetAutoPosition() const { return FAutoPosition; }
    void SetAutoPosition(bool Value);
    // The page's position in its pager (-1 without pager); setting it moves
    // the page there (ignored outside the pager's pages).
    int32_t GetPageIndex() const;
    void SetPageIndex(int32_t Value);
    TAdvToolBarPager* GetAdvToolBarPager() const { return FAdvToolBarPager; }
    void SetAdvToolBarPager(TAdvToolBarPager* Value);

    // Groups.
    int GetAdvToolBarCount() const { return static_cast<int>(FAdvToolBars.size()); }
    TAdvToolBar* GetAdvToolBars(int Index) const;
    TAdvToolBar* CreateAdvToolBar();
    int AddAdvToolBar(TAdvToolBar* ToolBar);
    void InsertAdvToolBar(int Index, TAdvToolBar* ToolBar);
    void RemoveAdvToolBar(TAdvToolBar* ToolBar);
    void MoveAdvToolBar(int CurIndex, int NewIndex);
    int IndexOfAdvToolBar(TAdvToolBar* ToolBar) const;
    // Closes the drop-downs of the page's compact groups (a shown page only).
    void HideCompactWindows();
    // The compact drop-down button of a listed compact group with that window.
    TAdvGlowButton* FindCompactButton(HWND Handle);
    TAdvToolBar* GetFirstToolBar(bool VisibleOnly);
    // The pager's tones, or their end, passed on to every listed group.
    void ApplyColorTones();
    void ResetColorTones();
    void InvalidateToolBars();
    // Lines the groups up from the left, 3 pixels apart, at Top 3.
    void ArrangeToolBars();
    // Fitting the groups to the page's width: shrink steps the rightmost
    // group that can still shrink until all fit; grow steps groups back,
    // leftmost first, while they keep fitting.
    void ShrinkToolBars();
    void GrowToolBars();
    void UpdateAllToolBars();
    void GetToolBarsByLeft(TList* List);

    // Group scrolling (AdvToolBarPagerTabGroups.cpp): when every group is
    // compact and they still do not fit, runs of groups move through two
    // scroll buttons at the page's ends.
    TATBTabScroller* GetToolBarScroller() const { return FToolBarScroller; }
    int GetLeftATBIndex() const { return FLeftATBIndex; }
    TAdvPageScrollButton* GetLeftScrollButton() const { return FLeftScrollBtn; }
    TAdvPageScrollButton* GetRightScrollButton() const { return FRightScrollBtn; }
    int CountFittingToolBars(int Index, bool Forward);
    bool AllToolBarsCompact();
    void UpdateToolBarScroller();
    int ScrollToolBars(int Delta);
    void ScrollToToolBar(int Index);
    void ResetToolBarScroll();
    TATBTabScroller* FToolBarScroller = nullptr;
    int32_t FLeftATBIndex = 0;
    TAdvPageScrollButton* FLeftScrollBtn = nullptr;
    TAdvPageScrollButton* FRightScrollBtn = nullptr;
    void LeftATBScrollClick(TObject*) { ScrollToolBars(-1); }
    void RightATBScrollClick(TObject*) { ScrollToolBars(1); }

    // The tab's fade: the pager starts it, each tick steps it.
    void GlowTimerTick(TObject* Sender);
    void StopGlow();
    bool GlowRunning() const;
    TTimer* FTimer = nullptr;
    int32_t FTimeInc = 0;
    int32_t FStepHover = 0;
    int32_t FStepPush = 0;
    TGlowState FGlowState = gsNone;

    // Tab geometry kept for the pager's tab layout: the tab's full width
    // (its content and the margins in use, a tab group's extra space on
    // both sides for a grouped tab), whether it lies in a tab group, and
    // where the layout puts its left edge.
    int GetTabWidth();
    bool InTabGroup();
    void SetTabLeft(int Value) { FTabLeft = Value; }
    int32_t FTabLeft = 0;
    int32_t FTabWidth = 0;
    int32_t FTabClientWidth = 0;
    int32_t FTabRealClientWidth = 0;

    // Key tips (AdvToolBarPagerKeyTips.cpp): the tab's own key tip and the
    // second level, the key tips of the page's groups.
    void ShowShortCutHint();
    void HideShortCutHint();
    void ShowToolBarShortCutHints();
    void HideToolBarShortCutHints();
    bool SelectByShortCutHint(const String& Text);
    TShortCutHintPos GetShortCutHintPos() const { return FShortCutHintPos; }
    void SetShortCutHintPos(TShortCutHintPos Value) { FShortCutHintPos = Value; }
    bool GetToolBarShortCutShowing() const { return FToolBarShortCutShowing; }
    TShortCutHintWindow* GetShortCutHintWindow() const { return FShortCutHintWindow; }
    // What the page's groups ask of it for key tips and the keyboard.
    bool PageToolBarShortCutShowing() override { return FToolBarShortCutShowing; }
    void PageShowToolBarShortCutHints() override { ShowToolBarShortCutHints(); }
    void PageHideToolBarShortCutHints() override { HideToolBarShortCutHints(); }
    bool PageTabShortCutHintExists() override { return FShortCutHintWindow != nullptr; }
    String PageAppendShortCutChar(wchar_t Ch) override;
    bool PageSelectByShortCutHint(const String& Text) override { return SelectByShortCutHint(Text); }
    void PageShowTabShortCutHints() override;
    void PageHideFloatingRibbon() override;
    bool PageFocusPager() override;
    void PageRestoreFocus() override;
    bool PageInFloatingRibbon() override;
    bool PageSetFloatingHideOnDeActivate(bool Value) override;
    void PageToolBarsByLeft(TList* List) override { GetToolBarsByLeft(List); }
    int32_t PageGroupHeight() override;
    // The clone shown in the floating ribbon (AdvMinimizedRibbon.cpp): the
    // groups move onto it while it exists.
    // Null when the groups' handlers freed the page or the clone meanwhile;
    // a clone freed gives the groups back and the page forgets it.
    TAdvPage* CreateClone(TCustomForm* Window);
    void MoveToolBarsToClone();
    void MoveToolBarsBack();
    // False when the groups' handlers freed the page.
    bool FreeClone();
    TAdvPage* GetSelfClone() const { return FSelfClone; }
    TShortCutHintWindow* FShortCutHintWindow = nullptr;
    TShortCutHintPos FShortCutHintPos = shpBottom;
    bool FToolBarShortCutShowing = false;
    String FShortCutChars;
    // Page and clone watch each other through it.
    TAdvPage* FSelfClone = nullptr;
    // This page is a clone shown in the floating ribbon.
    bool FIsClone = false;
    // Set while the groups move between the page and its clone: both pages
    // list them throughout, so neither page's list follows the moves.
    bool FCloning = false;
    bool FOldAutoPosition = true;

protected:
    void Paint() override;
    bool PaintsAtAnyOrigin() const override { return true; }
    // The page's drawing but for the corners the pager shows through, drawn
    // again only when something it depends on changed (FaceKey holds all of
    // that by value): each paint copies it, and the groups take their
    // corners' colours from it.
    TBitmap* Face();
    std::vector<uint32_t> FaceKey();
    void PaintFace(TCanvas* bc, TColor Behind);
    void PaintStylerFace(TCanvas* bc, TVistaBackground* pa, bool RoundEdges);
    void PaintScenicBottomEdge(TCanvas* bc, TColor background, TColor border, TColor shadow);
    void PaintPagerCorners(TCanvas* bc, TColor Behind);
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CMControlChange(TMessage& Message);
    // A press on the page (which holds the mouse while its groups show
    // their key tips) leaves that level.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    friend class TAdvToolBarPager;
    std::unique_ptr<TBitmap> FFace;
    std::vector<uint32_t> FFaceKey;
    // The tab's caption as last drawn, by everything its pixels depend on
    // (the pixels under it included), the most recent first.
    struct TTabCaptionLook {
        std::vector<uint32_t> Key;
        std::unique_ptr<TBitmap> Picture;
    };
    std::vector<TTabCaptionLook> FTabCaptionLooks;
    std::vector<TAdvToolBar*> FAdvToolBars;
    TAdvToolBarPager* FAdvToolBarPager = nullptr;
    String FCaption;
    String FWideCaption;
    String FTabHint;
    String FShortCutHint;
    TAdvHintInfo* FOfficeHint;
    int32_t FImageIndex = -1;
    bool FTabVisible = true;
    bool FTabEnabled = true;
    bool FAutoPosition = true;
    bool FUpdatingATBPosition = false;
    bool FUpdatingParent = false;
    bool FFitting = false;
    // Set when a group changed its width during a fitting pass: the pass
    // places the groups after each step, and once more at its end if one
    // changed since.
    bool FArrangePending = false;
    // Set while a fitting pass runs: the groups keep their places until the
    // pass ends and are placed once then; the pass reckons the width left
    // from where they will go (PlacedRight).
    bool FPlacingHeld = false;
    // Set while the page was hidden when its pager aligned its pages: it
    // takes the page rectangle and fits its groups when it is shown.
    bool FAlignPending = false;
    int32_t FOldWidth = 0;
    bool FittingAllowed() const;
    // The visible groups ordered by Left (with WidthTest only those wider
    // than 0), and the width left right of the last one.
    std::vector<TAdvToolBar*> ShownGroups(bool WidthTest);
    int FreeWidth();
    // Where the right edge of Group lies once the groups are placed.
    int PlacedRight(TAdvToolBar* Group);
    // Holds the placing of the groups for a fitting pass (true for the
    // outermost hold); releasing the outermost places them once, if a group
    // changed meanwhile.
    bool HoldPlacing();
    void ReleasePlacing(bool Outer);
    int PageInset() const;
    // Shrinks or grows the groups after the width moved away from FOldWidth.
    void FitToWidthChange();
    // Repaints the page and its groups after a change of its size.
    void InvalidateFace();
};

// ---------------------------------------------------------------------------
// The toolbar pager (the ribbon)

class TAdvToolBarPager : public TCustomControl,
                         public IAdvToolBarStylerClient,
                         public IAdvToolBarStylerSource,
                         public IKelmTones,
                         public IAdvShapeButtonHost,
                         public ICompactGroupHost,
                         public IAdvToolBarContainer,
                         public IAdvToolBarStylerPager,
                         public IRibbonPaintContextOwner,
                         public IAdvQuickAccessToolBarPager {
    T_PUBLISHED_CLASS(TAdvToolBarPager, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvToolBarPager(TComponent* AOwner);
    ~TAdvToolBarPager() override;

    void Loaded() override;
    void Update() override;
    void SetParent(TWinControl* AParent) override;
    void WndProc(TMessage& Message) override;
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void StylerChanged(TToolBarChangeKind Kind) override;
    TCustomAdvToolBarStyler* CurrentToolBarStyler() override { return FCurrentToolBarStyler; }
    TCustomAdvToolBarStyler* GetInternalToolBarStyler() const { return FInternalToolBarStyler; }
    // The styler is going: let go of it while it is still whole.
    void DetachFromStyler(TCustomAdvToolBarStyler* Styler) override;

    // Pages.
    int AddAdvPage(TAdvPage* AdvPage);
    int AddAdvPage(const String& PageCaption);
    void RemoveAdvPage(TAdvPage* AdvPage);
    void MoveAdvPage(int CurIndex, int NewIndex);
    // EListError outside the pages.
    TAdvPage* GetAdvPages(int Index) const;
    int GetAdvPageCount() const { return static_cast<int>(FAdvPages.size()); }
    int IndexOfPage(TAdvPage* AdvPage) const;
    TAdvPage* GetActivePage() const;
    void SetActivePage(TAdvPage* Value);
    int GetActivePageIndex() const { return FActivePageIndex; }
    void SetActivePageIndex(int Value);
    void SelectNextPage(bool GoForward);
    // The page after (or before) CurPage, wrapping round; with
    // CheckTabVisible only pages whose tab shows. From the ends when CurPage
    // is not a page of the pager; null when no other page qualifies.
    TAdvPage* FindNextPage(TAdvPage* CurPage, bool GoForward, bool CheckTabVisible);
    int FirstVisibleTab() const;

    // Settings and links.
    TAdvPageCaption* GetCaption() const { return FCaption; }
    void SetCaption(TAdvPageCaption* Value) { FCaption->Assign(Value); }
    TATBTabSettings* GetTabSettings() const { return FTabSettings; }
    void SetTabSettings(TATBTabSettings* Value) { FTabSettings->Assign(Value); }
    TPagerHints* GetHints() const { return FHints; }
    void SetHints(TPagerHints* Value) { FHints->Assign(Value); }
    TPersistence* GetPersistence() const { return FPersistence; }
    void SetPersistence(TPersistence* Value) { FPersistence->Assign(Value); }
    TCustomAdvToolBarStyler* GetToolBarStyler() const { return FToolBarStyler; }
    void SetToolBarStyler(TCustomAdvToolBarStyler* Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);
    void SetPopupMenu(TPopupMenu* Value) override;
    TCaptionButtons GetCaptionButtons() const { return FCaptionButtons; }
    void SetCaptionButtons(TCaptionButtons Value);
    TAntiAlias GetAntiAlias() const { return FAntiAlias; }
    int32_t GetAntiAliasOrd() const { return FAntiAlias; }
    void SetAntiAliasOrd(int32_t Value);
    bool GetCanMove() const { return FCanMove; }
    void SetCanMove(bool Value) { FCanMove = Value; }
    bool GetShowHelpButton() const { return FShowHelpButton; }
    void SetShowHelpButton(bool Value);
    bool GetShowExpandCollapsButton() const { return FShowExpandCollapsButton; }
    void SetShowExpandCollapsButton(bool Value);
    // The help and expand/collapse glow buttons at the tab row's right end.
    void UpdateHelpButton();
    TRect GetHelpButtonRect();
    void UpdateExpandCollapseButton();
    TRect GetExpandCollapseButtonRect();
    void UpdateExpandCollapsePicture();
    TAdvGlowButton* GetHelpButton() const { return FHelpBtn; }
    TAdvGlowButton* GetExpandCollapsButton() const { return FExpCollapsBtn; }
    bool GetShowNonSelectedTabs() const { return FShowNonSelectedTabs; }
    void SetShowNonSelectedTabs(bool Value);
    bool GetShowTabHint() const { return FShowTabHint; }
    void SetShowTabHint(bool Value) { FShowTabHint = Value; }
    bool GetShowDisabledControlsHint() const override { return FShowDisabledControlsHint; }
    void SetShowDisabledControlsHint(bool Value) { FShowDisabledControlsHint = Value; }
    bool GetHidePagesOnDblClick() const { return FHidePagesOnDblClick; }
    void SetHidePagesOnDblClick(bool Value) { FHidePagesOnDblClick = Value; }
    // Pages fit their groups to their width (steps and compacting).
    bool GetAutoCompactToolBars() const { return FAutoCompactToolBars; }
    void SetAutoCompactToolBars(bool Value);
    // The page inset: 0 in tones mode or with the Windows 7 scenic flag, else 4.
    int PageInset() const { return (FItones || RibbonPaintContext().Scenic) ? 0 : 4; }
    bool GetEnableWheel() const { return FEnableWheel; }
    void SetEnableWheel(bool Value) { FEnableWheel = Value; }
    bool GetAutoMDIButtons() const { return FAutoMDIButtons; }
    void SetAutoMDIButtons(bool Value);
    // Buttons that minimize, restore and close a maximized MDI child of the
    // parent form, right of the tab area.
    void UpdateMDIState();
    void UpdateMDIButtons(bool ApplyPictures);
    TRect GetMDIButtonsRect();
    TAdvGlowButton* GetMDIButton(TCaptionButton Button) const;
    bool GetWin7ScenicRibbon() const { return Win7ScenicRibbonFlag(); }
    // Its tabs on glass and scenic look, for everything it holds.
    const TRibbonPaintContext& RibbonPaintContext() const override { return ProcessRibbonPaintContext(); }
    bool GetNonActiveMouseWheelOnFocus() const { return FNonActiveMouseWheelOnFocus; }
    void SetNonActiveMouseWheelOnFocus(bool Value) { FNonActiveMouseWheelOnFocus = Value; }
    void SetWin7ScenicRibbon(bool Value);
    int32_t GetPageLeftMargin() const { return FPageLeftMargin; }
    void SetPageLeftMargin(int32_t Value);
    int32_t GetPageRightMargin() const { return FPageRightMargin; }
    void SetPageRightMargin(int32_t Value);
    bool GetExpanded() const { return FExpanded; }
    // The caption-only state of a narrow ribbon form: the pager keeps only
    // its caption bar and hides the quick-access toolbar and the
    // application button, or comes back.
    void SetHideState(bool Value);
    bool GetHideState() const { return FHideState; }
    // The ribbon shrinks to its caption bar and tabs, or comes back.
    void Collaps();
    void Expand();
    TAdvQuickAccessToolBar* GetQuickAccessToolBar() const { return FQuickAccessToolBar; }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    // The pictures of the groups' caption option indicator (built-in ones
    // drawn at construction); a change repaints the active page's groups.
    TGDIPPicture* GetOptionPicture() const { return FIOptionPicture; }
    void SetOptionPicture(TGDIPPicture* Value) { FIOptionPicture->Assign(Value); }
    TGDIPPicture* GetOptionDisabledPicture() const { return FIOptionDisabledPicture; }
    void SetOptionDisabledPicture(TGDIPPicture* Value) { FIOptionDisabledPicture->Assign(Value); }
    String GetVersion() const;
    void SetVersion(const String&) {}
    int32_t GetVersionNr() const;
    int GetHotPageIndex() const { return FHotPageIndex; }
    int GetOldHotPageIndex() const { return FOldHotPageIndex; }

    // The stores the glow buttons' fade speed (process-wide).
    void SetGlowSpeed(int Speed);
    // What the application button asks of the pager (IAdvShapeButtonHost).
    void ShapeButtonRefreshed() override;
    int PagerCaptionHeight() override;
    TColor PagerStylerColor() override;
    bool OnRibbonForm() override;
    TAdvContainerRole ContainerRole() const override { return crRibbon; }
    // The application button (first child whose class name is TAdvShapeButton).
    TControl* GetShapeButton() const;
    static bool IsShapeButton(TControl* Control);
    void SetIsAeroVista(bool Value);
    // On the glass path the pager's window leaves a notch at its top right
    // for the form's own caption buttons in the glass frame.
    void UpdateRegion();
    void RemoveRegion();
    bool GetRegionSet() const { return FRegionSet; }
    bool GetIsAeroVista() const { return FIsAeroVista; }
    // The layer over the caption bar on the glass path (null elsewhere).
    TControl* GetCaptionLayer() const override;
    void PositionCaptionLayer();
    bool GetUseCaptionLayer() const { return FUseCaptionLayer; }
    // Colour tones: a set that is not empty switches the ribbon, its form
    // and its groups to the flat tones look (the pager's own appearances
    // take the tones); an empty set goes back to the styler's look.
    void SetColorTones(const TColorTones& ATones) override;
    void ResetColorTones();
    bool GetItones() const override { return FItones; }
    // The tabs are drawn on the glass frame (with CheckMaximized, not while
    // the form is maximized).
    bool IsOnGlass(bool CheckMaximized = true) const;
    // The Windows 7 scenic look of tabs on glass with a shaded background
    // (a style family on glass switches it on).
    bool GetTabBackGroundShaded() const { return FTabBackGroundShaded; }
    bool ShadedGlassLook() const;
    // A maximized form keeps the shaded tabs on glass.
    bool ShadedScenicMaximized() const;
    // On the glass path the caption bar is painted through the caption
    // layer: repainting leaves its top 27 rows alone.
    void Invalidate() override;
    // On the glass path the pager's look is painted straight onto its
    // form's window (tab group headers lie over the glass caption).
    void PaintOntoForm();
    // A style family's glass and scenic flags (IAdvToolBarStylerPager).
    void SetStyleFamilyFlags(bool Glass, bool Win7Scenic) override;
    void StyleFamilyApplied() override;

    // Geometry (client coordinates).
    TRect GetCaptionRect();
    TRect GetTabRowRect();
    TRect GetTabAreaRect();
    TRect GetTabRect(int Index);
    // The right end of the tab-group headers in the caption bar; false when
    // none shows there.
    bool CaptionHeadersRight(int& Right);
    TRect GetPageRect();
    // A tab's rectangle clipped to the tab area; (-1, -1, -1, -1) outside it.
    TRect GetVisibleTabRect(int Index);
    // Creates, places, pictures and shows (or frees) the caption bar's
    // close, minimize and maximize glow buttons.
    void UpdateCaptionButtons(bool ApplyPictures);
    // Brings one of the pager's own buttons to the front, or while a resize
    // updates them (FFrontQueue), queues it for one restacking at the end.
    void BringButtonToFront(TWinControl* Button);
    std::vector<TWinControl*>* FFrontQueue = nullptr;
    TRect GetCaptionButtonsRect();
    TAdvGlowButton* GetCaptionButton(TCaptionButton Button) const;
    bool GetMinimizeApp() const { return FMinimizeApp; }
    void SetMinimizeApp(bool Value) { FMinimizeApp = Value; }
    // The page index of the tab at a client point, -1 for none.
    int TabAtPoint(int X, int Y);
    // Measures the tabs and places them from the tab area's left, taking
    // room from spacing, margins, group space and captions in turn when
    // they do not fit, and giving it back when they fit again.
    void TabLayout();
    void ResetTabMetrics();
    // The tabs measured afresh, placed and repainted.
    void RelayoutTabs();
    void UpdateGroupExtraMargins();
    void PositionTabs();
    void RepositionTabs(int First, int Last);
    int TotalTabsWidth(int First, int Last);

    // Tab groups (AdvToolBarPagerTabGroups.cpp).
    TTabGroups* GetTabGroups() const { return FTabGroups; }
    void SetTabGroups(TTabGroups* Value) { FTabGroups->Assign(Value); }
    // The first group spanning the page, -1 for none.
    int GetTabGroupIndex(int PageIndex);
    int GetTabGroupTabCount(int GroupIndex);
    // The group's caption rectangle over its tabs (empty: not shown) and
    // whether its left and right border lines are drawn.
    void GetTabGroupRect(int GroupIndex, bool& LeftEdge, TRect& Rect, bool& RightEdge);
    int TabGroupAtPos(int X, int Y);
    void PaintTabGroups(TCanvas* ACanvas);
    // The quick-access toolbar's area: in the caption bar up to the first
    // tab group's caption, or the row below the ribbon.
    TRect GetQATRect() override;
    bool QATCaptionVisible() override { return FCaption->GetVisible(); }
    int32_t QATCaptionHeight() override { return FCaption->GetHeight(); }
    void QATSetIgnoreAlt(bool Value) override { FIgnoreALT = Value; }
    void QATPostIgnoreAlt(bool Value) override;
    bool QATOnRibbonForm() override { return dynamic_cast<IAdvRibbonForm*>(GetParent()) != nullptr; }

    // Tab scrolling: runs of whole tabs move through two scroll buttons.
    TATBTabScroller* GetTabScroller() const { return FTabScroller; }
    int GetStartTabIndex() const { return FStartTabIndex; }
    TAdvPageScrollButton* GetLeftScrollButton() const { return FLeftScrollBtn; }
    TAdvPageScrollButton* GetRightScrollButton() const { return FRightScrollBtn; }
    void ResetTabScroll();
    void UpdateTabScroller();
    void ScrollToTab(int Index);
    int ScrollTabs(int Delta);
    // The visible tabs from Index on (or back) that fit into the tab area.
    int CountFittingTabs(int Index, bool Forward, int& Last);
    void InvalidatePageTop();
    // Drawn scroll arrows right of the tab area, used instead of the scroll
    // buttons while the tab scroller's Visible flag is on.
    TRect GetScrollArrowsRect();
    TRect GetLeftArrowRect();
    TRect GetRightArrowRect();
    bool PtInLeftArrow(int X, int Y);
    bool PtInRightArrow(int X, int Y);
    void PaintScrollArrows(TCanvas* ACanvas);
    void PaintLeftArrow(TCanvas* ACanvas);
    void PaintRightArrow(TCanvas* ACanvas);
    bool FLeftArrowHot = false, FRightArrowHot = false, FLeftArrowDown = false, FRightArrowDown = false;
    void AlignAllPages();
    // Gives Page the page rectangle and fits its groups to it.
    void AlignPage(TAdvPage* Page);
    void InvalidateTab(int Index);

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;
    TNotifyEvent OnTabChanged;
    TTabClickEvent OnTabClick;
    TTabClickEvent OnTabDblClick;
    TTabClickEvent OnTabGroupClick;
    TNotifyEvent OnCloseButtonClick;
    TNotifyEvent OnMinButtonClick;
    TNotifyEvent OnMaxButtonClick;
    TNotifyEvent OnHelpClick;
    TNotifyEvent OnExpand;
    TNotifyEvent OnCollaps;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // Key tips and keyboard (AdvToolBarPagerKeyTips.cpp).
    void ShowShortCutHint() { ShowTabShortCutHints(); }
    void HideShortCutHint() { HideTabShortCutHints(true); }
    void ShowTabShortCutHints();
    void HideTabShortCutHints(bool AlsoToolBars);
    TShortCutHintWindow* CreateShortCutHintWindow();
    void FreeShortCutHintWindow(TShortCutHintWindow* W);
    void RestoreFocus();
    bool IsTabVisible(int Index) const;
    void PrevActivePage();
    void NextActivePage();
    bool GetTabShortCutHintShowing() const { return FTabShortCutHintShowing; }
    // The minimized and floating ribbon (AdvMinimizedRibbon.cpp).
    // False when a handler run meanwhile freed the pager, the window or the
    // page shown, and the show stopped.
    bool ShowFloatingRibbon();
    // ReleaseLater: asked from a control inside the floating ribbon, which
    // hides now and is freed once that control's message has returned.
    void HideFloatingRibbon(bool ReleaseLater = false);
    void FloatingRibbonHidden(TObject* Sender);
    void FloatingRibbonCloseQuery(TObject* Sender, bool& CanClose);
    void FloatingRibbonClose(TObject* Sender, TCloseAction& Action);
    bool IsFloatingRibbonShowing() const;
    // Frees the floating window and returns the groups to their page; false
    // when the groups' or the window's handlers freed the pager.
    bool ReleaseFloatingRibbon();
    TMinimizedRibbonWindow* GetMinimizedRibbonWindow() const { return FMinimizedRibbonWindow; }
    bool GetShowQATBelow() const;
    void SetShowQATBelow(bool Value);
    void SaveState();
    void LoadState();
    TRibbonHideEvent OnFloatingRibbonHide;
    // Messages of the key tips and the minimized ribbon, taken before the
    // pager's own handling (true: handled).
    bool RibbonKeyMessage(TMessage& Message);
    // A message the form's window handled: sizing, moving, a click or
    // minimizing or maximizing ends key-tip mode.
    void FormMessageEndsKeyTips(UINT Msg, WPARAM WParam);
    void RibbonKeysLoaded();
    void RibbonKeysDestroying();
    // The thread's message hook: Ctrl+F1, and Alt and F10 for this pager's
    // form, before the form's window gets them.
    void KeyTipMessageHook(int Code, WPARAM WParam, MSG& Msg);
    // The Alt watcher's tick (50 ms while an Alt or F10 press is pending).
    void ShortCutTimerTick(TObject* Sender);

    std::vector<TShortCutHintWindow*> FShortCutHintWinList;
    bool FTabShortCutHintShowing = false;
    String FTabShortCutChars;
    TTimer* FShortCutTimer = nullptr;
    bool FALTDown = false;
    bool FOnlyALT = false;
    // The key last pressed as the hook saw it: a held key repeats.
    WPARAM FHookLastKey = static_cast<WPARAM>(-1);
    int FShortCutDelay = 0;
    HWND FFocusCtrlH = nullptr;
    bool FIgnoreALT = false;
    bool FChangeByKeyPress = false;
    int32_t FExpandedHeight = 0;
    TMinimizedRibbonWindow* FMinimizedRibbonWindow = nullptr;
    bool FHideState = false;
    int32_t FOldHeight = 0;
    int FQATOldVisible = -1;
    int FShapeBtnOldVisible = -1;

protected:
    friend class TAdvPage;
    void Paint() override;
    void PaintTo(HDC DC, int X, int Y) override;
    bool PaintsAtAnyOrigin() const override { return true; }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClickTimerTick(TObject* Sender);
    void CreateWnd() override;
    void DestroyWnd() override;
    void FormHookProc(TMessage& Message);
    // Starts (or turns) a tab's fade with the step Increment.
    void StartGlow(TAdvPage* Page, int Increment);
    void FadeOutHotTab();
    // The hint of the tab under the mouse: its TabHint, or its caption when
    // the tab shows it cut off.
    void TabHint(THintInfo& Info);
public:
    // A compact group's window closed: the compact group under the mouse
    // (another than Button's) drops down at once.
    void CompactWindowHidden(TAdvGlowButton* Button) override;
protected:
    // Makes the next (or previous) page with a visible, enabled tab active;
    // false at the end of the pages.
    bool SelectUsablePage(bool GoForward);
    // Tracks the parent window's system menu and performs the chosen command.
    void ShowSystemMenu(TPoint ScreenPoint, bool AppOwnerOnXP);
    void ChangeActivePage(int Index);
    void CMControlChange(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMEraseBkgnd(TMessage& Message);
    void CMDesignHitTest(TMessage& Message);
    void WMNCHitTest(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    void TabOrCaptionDoubleClick(TPoint P, bool MaximizeIcon);
    void PaintCaptionBar(TCanvas* ACanvas);
    // The caption bar on the Aero path: group headers and the window caption
    // as composited glowing text on the glass, drawn into the caption layer.
    void PaintGlassCaption();
    // The steps of Paint besides the caption bar and the tab row.
    void PaintStylerBackGround(TCanvas* Canvas);
    void PaintDesignerHint(TCanvas* canvas);
    void PaintActivePageShadow(TCanvas* canvas);
    void PaintFormCorners(TCanvas* canvas);
    void PaintGlassTabGroupHeaders(HDC Mem, HTHEME Theme, int Dx);
    void PaintGlassTabGroupBand(HDC Mem, TRect& HR, TGroupAppearance* A);
    void PaintGlassTabGroupCaption(HDC Mem, HTHEME Theme, TTabGroupItem* Item, TGroupAppearance* A, const TRect& HR,
                                   bool Scrolled);
    void PaintGlassCaptionTitle(HDC Mem, HTHEME Theme, int Dx);
    void CaptionLayerTextPaint(TObject* Sender, const String& Text, bool& Handled, TRect R);
    void PaintTonesCaption(TCanvas* ACanvas);
    void PaintTabRow(TCanvas* ACanvas);
    // The rectangle the tab row's background fills, and the colour the
    // pager's background and that fill leave at a point of it (clNone on
    // glass that the pager leaves unpainted).
    TRect TabRowBackGroundRect();
    TColor TabRowBackGroundAt(int X, int Y);
    void PaintTab(TCanvas* ACanvas, int Index);
    // The steps of PaintTab, in order.
    struct TTabPaint;
    bool StartTabPaint(int Index, TTabPaint& Tab);
    void SetTabStateLook(TTabPaint& Tab);
    void BlendTabFade(TTabPaint& Tab);
    TCanvas* PrepareTabBuffer(TBitmap& Buffer, const TRect& TabRect);
    void PaintTabSeparator(TCanvas* Canvas, const TTabPaint& Tab);
    void PaintTabFace(TCanvas* Target, TCanvas* Canvas, const TTabPaint& Tab);
    void PaintTabRelief(TCanvas* Canvas, const TTabPaint& Tab);
    void PaintTabCaption(TCanvas* Canvas, const TTabPaint& Tab);
    void CopyVisibleTabPart(TCanvas* Target, TCanvas* Canvas, const TTabPaint& Tab);
    // The caption text's rectangle and alignment on the caption bar.
    // Where the window's title goes in the caption bar, and how it aligns
    // there (ForGlass: for the glass painter).
    TRect CaptionTextBounds(TAlignment& Alignment, bool& BesideHeaders);
    int CaptionTextWidth(const String& Text, TFont* Font);
    TRect CaptionTextRect(TAlignment& Alignment, bool ForGlass = false);
    void CaptionCloseClick(TObject* Sender);
    void CaptionMinClick(TObject* Sender);
    void CaptionMaxClick(TObject* Sender);
    TGlowButtonAppearance* ButtonAppearance() const;
    void ApplyButtonAppearance(TAdvGlowButton* Button);
    // The appearances painting reads: the pager's own in tones mode, else
    // the current styler's.
    TTabAppearance* CurrentTabAppearance() const {
        return FItones && FTabAppearance ? FTabAppearance : FCurrentToolBarStyler->GetTabAppearance();
    }
    // The raised look and the shadows: the pager's own in tones mode.
    bool Show3D() const { return FItones ? FShow3D : FCurrentToolBarStyler->GetShow3D(); }
    bool ShowShadow() const { return FItones ? FShadow : FCurrentToolBarStyler->GetShowShadow(); }
public:
    TVistaBackground* CurrentPageAppearance() const;
    TGroupAppearance* CurrentGroupAppearance() const;
    // Tones mode's own appearances (null before the first tone set).
    TTabAppearance* GetTonesTabAppearance() const { return FTabAppearance; }
    TGlowButtonAppearance* GetTonesGlowButtonAppearance() const { return FGlowButtonAppearance; }
    TToolBarAppearance* GetTonesToolBarAppearance() const { return FToolBarAppearance; }
    TColor GetToolBarCaptionTextColor() const { return FToolBarCaptionTextColor; }
protected:

private:
    void SettingsChanged(TObject* Sender);
    int MeasureTab(int Index);
    void ApplyStylerLink();

    std::vector<TAdvPage*> FAdvPages;
    // Tabs on glass (kept by the tab settings) and the scenic look.
    TCustomAdvToolBarStyler* FInternalToolBarStyler;
    TCustomAdvToolBarStyler* FToolBarStyler = nullptr;
    TCustomAdvToolBarStyler* FCurrentToolBarStyler;
    TCustomAdvToolBarStyler* FOfficeToolBarStyler;
    // The appearances of tones mode, made by the first tone set; they
    // stand in for the styler's while the tones are on.
    TVistaBackground* FPageAppearance = nullptr;
    TTabAppearance* FTabAppearance = nullptr;
    TGlowButtonAppearance* FGlowButtonAppearance = nullptr;
    TGlowButtonAppearance* FPageGlowButtonAppearance = nullptr;
    TToolBarAppearance* FToolBarAppearance = nullptr;
    TColor FToolBarCaptionTextColor = clNone;
    TCaptionAppearance* FCaptionAppearance = nullptr;
    TGroupAppearance* FGroupAppearance = nullptr;
    void ApplyTonesToAppearances(const TColorTones& ATones);
    void ApplyTonesToGlowAppearances(const TColorTones& ATones);
    void ApplyTonesToGroups(bool On);
    // The steps of PaintTabGroups.
    static int TabGroupImageLeft(TAlignment Alignment, const TRect& Header, int MinLeft, int ImageWidth,
                                 int TextWidth);
    void PaintTabGroupEdges(TCanvas* ACanvas, TGroupAppearance* a, const TRect& r, int RowTop, bool rightEdge);
    void PaintTabGroupCaption(TCanvas* ACanvas, TTabGroupItem* item, TGroupAppearance* a, const TRect& band);
    // The steps of MouseDown.
    void MoveFormByCaption(TPoint P);
    void TabMouseDown(int tab);
    // The steps of RibbonKeyMessage.
    bool KeyTipsShowing();
    bool RibbonDialogKey(TMessage& Message);
    bool RibbonDialogChar(TMessage& Message);
    bool RibbonKeyDown(uint16_t key);
    // The steps of TabLayout.
    int TabSqueeze(int Index);
    int GroupedTabsSqueeze();
    int TabsOverflow(int Avail);
    void RepositionAllTabs();
    void ShrinkTabs(int Avail, int LastTotal);
    void ShrinkTabCaptions(int Rest, int LastTotal);
    bool GrowTabs(int Avail, int Spare, int LastTotal);
    bool WidenTabCaptions(int Spare, int LastTotal);
    bool FItones = false;
    bool FItonesBeingSet = false;
    // Rounded tab corners, page shadow and 3-D frame: off in the flat tones look.
    bool FTabRoundEdges = true;
    bool FShadow = true;
    bool FShow3D = true;
    TAdvPageCaption* FCaption;
    TATBTabSettings* FTabSettings;
    TPagerHints* FHints;
    TPersistence* FPersistence;
    TAdvHintInfo* FOfficeHint;
    TGDIPPicture* FIOptionPicture;
    TGDIPPicture* FIOptionDisabledPicture;
    void OptionPictureChanged(TObject* Sender);
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    TAdvQuickAccessToolBar* FQuickAccessToolBar = nullptr;
    TCaptionButtons FCaptionButtons{cbClose, cbMinimize, cbMaximize};
    TAntiAlias FAntiAlias = aaClearType;
    int FActivePageIndex = -1;
    int FHotPageIndex = -1;
    // The tab that was hot last (it stays set after the pointer leaves).
    int FOldHotPageIndex = -1;
    // The tab whose hint shows (-1: none); another tab asks for its own.
    int FHintPageIndex = -1;
    int FDownPageIndex = -1;
    TAdvGlowButton* FCaptionCloseBtn = nullptr;
    TAdvGlowButton* FCaptionMinBtn = nullptr;
    TAdvGlowButton* FCaptionMaxBtn = nullptr;
    TAdvGlowButton* FHelpBtn = nullptr;
    // Nothing painted yet: a pager placed in the designer (never loaded)
    // makes its buttons on its first paint.
    bool FFirstRun = true;
    // The context the pager painted itself into in the PaintTo that runs:
    // its active page, painted straight into the same rendering right
    // after, takes the pager's pixels round its corners from it. Only the
    // pager's own paint of a PaintTo records it, not the paints it makes
    // later for the background of a child.
    HDC FRenderingDC = nullptr;
    bool FRecordRendering = false;
    TAdvGlowButton* FMDICloseBtn = nullptr;
    TAdvGlowButton* FMDIMinBtn = nullptr;
    TAdvGlowButton* FMDIMaxBtn = nullptr;
    // The MDI buttons' drawn glyphs (close, restore, minimize), made once.
    TImageList* FMDIBtnImages = nullptr;
    TForm* FMDIChildForm = nullptr;
    bool FMDIButtonsVisible = false;
    int32_t FMDIButtonsWidth = 16;
    int32_t FMDIButtonsSpace = 2;
    // The form's window, watched while the MDI buttons follow its children;
    // the hook keeps the previous procedure in its own record.
    TWindowHook FMDIHook;
    void InstallMDIWatcher();
    void MDIHookProc(TMessage& Message);
    void MDICloseClick(TObject* Sender);
    void MDIMinClick(TObject* Sender);
    void MDIMaxClick(TObject* Sender);
    // A caption button's click on the maximized child the buttons stand for:
    // the child to State when its border shows Icon, then the buttons follow.
    void MDIStateClick(TBorderIcon Icon, TWindowState State);
    // The buttons stand for a maximized child form now.
    bool MDIButtonsOnChild();
    void UpdateMDIButtonPictures();
    TAdvGlowButton* FExpCollapsBtn = nullptr;
    void HelpClick(TObject* Sender);
    void ExpandCollapseMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void HintsChanged(TObject* Sender);
    int32_t FOldCapRightIndent = 0;
    bool FMinimizeApp = true;
    bool FChangeActiveTab = false;
    int FClickCount = 0;
    TTimer* FDblClickTimer = nullptr;
    TWindowHook FFormHook;
    // The form whose framework window procedure this pager replaced (for the
    // wheel), and what it replaced.
    TCustomForm* FWheelForm = nullptr;
    TWndMethod FFormWndProc;
    void HookFormWindowProc(TCustomForm* Form);
    void UnhookFormWindowProc();
    void FormWindowProc(TMessage& Message);
    TCaptionLayer* FCaptionLayer = nullptr;
    void CreateCaptionLayer();
    void CaptionLayerMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CaptionLayerMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // A click on a tab group's header: its first usable page becomes
    // active, then OnTabGroupClick; false when the pager went meanwhile.
    bool TabGroupClick(int Group);
    void CaptionLayerDoubleClick(TObject* Sender, int X, int Y);
    bool FNonActiveMouseWheelOnFocus = false;
    TWindowState FFormWindowState = wsNormal;
    // Spacing and inner margins in use: smaller than the settings' while the
    // tabs are squeezed.
    int FCurrentTabSpacing = 4;
    int FCurrentTabLeftMargin = 4;
    int FCurrentTabRightMargin = 4;
    int FCurrentGroupTabLeftMargin = 4;
    int FCurrentGroupTabRightMargin = 4;
    TTabGroups* FTabGroups = nullptr;
    TATBTabScroller* FTabScroller = nullptr;
    int FStartTabIndex = 0;
    TAdvPageScrollButton* FLeftScrollBtn = nullptr;
    TAdvPageScrollButton* FRightScrollBtn = nullptr;
    void TabGroupsChanged(TObject* Sender);
    void LeftScrollClick(TObject*) { ScrollTabs(-1); }
    void RightScrollClick(TObject*) { ScrollTabs(1); }
    TGroupAppearance* TabGroupAppearance(int GroupIndex);
    TCustomTabAppearance* TabAppearanceOf(int PageIndex);
    int32_t FPageLeftMargin = 0;
    int32_t FPageRightMargin = 0;
    bool FPropertiesLoaded = false;
    bool FShowNonSelectedTabs = false;
    bool FShowTabHint = false;
    bool FCanMove = true;
    bool FShowHelpButton = true;
    bool FShowExpandCollapsButton = false;
    bool FShowDisabledControlsHint = false;
    bool FHidePagesOnDblClick = true;
    bool FEnableWheel = true;
    bool FAutoCompactToolBars = true;
    bool FAutoMDIButtons = false;
    bool FExpanded = true;
    bool FIsAeroVista = false;
    bool FIsWin7 = false;
    bool FTabBackGroundShaded = false;
    bool FOldAeroVista = false;
    bool FUpdateHelpButtonRes = false;
    // The resource the help button's picture was last read from.
    const wchar_t* FHelpButtonPicture = nullptr;
    bool FRegionSet = false;
    bool FDestroying = false;
    // The caption on glass is painted through the caption layer (else onto
    // the pager itself); off while the colour tones are on.
    bool FUseCaptionLayer = true;
    // Dropped in the designer (not read with a form): the first window
    // gives it three pages named after it.
    bool FDesignTime = false;
    void CreateDesignTimePages();
    void TabSettingsGlassChanged(TObject* Sender);
};
