// Toolbars and their items: the toolbar control (docked, floating or fixed
// on a ribbon page, where it shows a group caption), the light-weight
// toolbar buttons and separators painted on their bar's canvas, and the
// link of toolbars to the toolbar styler.
#pragma once

#include "AdvHintInfo.h"
#include "ActnList.h"
#include "AdvButtonActionLink.h"
#include "AdvButtonPress.h"
#include "Forms.h"
#include "GDIPicture.h"
#include "Timers.h"
#include "WindowHooks.h"
#include "AdvMenus.h"
#include "AdvToolBarStyler.h"
#include "ImgList.h"

#include <map>
#include <memory>
#include <vector>

class TLookCache;

class TAdvCustomToolBar;
class TAdvQuickAccessToolBar;
class TOptionSelectorWindow;
class TControlSelectorPanel;
class ICompactGroupHost;
class TSizeStepScope;
class TAdvDockPanel;
class TFloatingWindow;

// The right handle or the caption option indicator was clicked: a point just
// below the toolbar's right-hand end, in client and in screen coordinates.
using TOptionEvent = Delegate<void(TObject* Sender, TPoint ClientPoint, TPoint ScreenPoint)>;

enum TToolBarState { tsDocked, tsFloating, tsFixed };
T_ENUM_INFO(TToolBarState, tsDocked, tsFloating, tsFixed);

using TDockableTo = TSet<TDockAlign>;
T_SET_INFO(TDockableTo, TDockAlign)

enum TDockMode { dmAll, dmAllParentDockPanels, dmParentDockPanelOnly };
T_ENUM_INFO(TDockMode, dmAll, dmAllParentDockPanels, dmParentDockPanelOnly);

namespace AdvToolBar {
enum TCaptionPosition { cpTop, cpBottom };
T_ENUM_INFO(TCaptionPosition, cpTop, cpBottom);
}  // namespace AdvToolBar

enum TAdvToolButtonStyle { tasButton, tasCheck };
T_ENUM_INFO(TAdvToolButtonStyle, tasButton, tasCheck);

enum TAdvButtonState { absUp, absDisabled, absDown, absDropDown, absExclusive };
T_ENUM_INFO(TAdvButtonState, absUp, absDisabled, absDown, absDropDown, absExclusive);

namespace AdvToolBar {
enum TGlyphPosition { gpLeft, gpTop, gpRight, gpBottom };
T_ENUM_INFO(TGlyphPosition, gpLeft, gpTop, gpRight, gpBottom);
}  // namespace AdvToolBar

// Direction of a rotated caption: top to bottom, or bottom to top.
enum TRotateDirection { rdNormal, rdReverse };
T_ENUM_INFO(TRotateDirection, rdNormal, rdReverse);

enum TAdvSeparatorStyle { ssOffice2003, ssBlank };
T_ENUM_INFO(TAdvSeparatorStyle, ssOffice2003, ssBlank);

class TAdvCustomToolBarButton;

// ---------------------------------------------------------------------------
// Items

// Fixed places of a button's image and caption (used when Enabled).
class TAdvToolBarButtonDrawPosition : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TAdvToolBarButtonDrawPosition, TNotifyingPersistent)
public:
    void Assign(TPersistent* Source) override;
    ATB_VALUE(bool, Enabled, false)
    ATB_VALUE(int32_t, TextX, 0)
    ATB_VALUE(int32_t, TextY, 0)
    ATB_VALUE(int32_t, ImageX, 0)
    ATB_VALUE(int32_t, ImageY, 0)
};

// What an item asks of the bar it sits on: a toolbar, or the ribbon's
// quick-access toolbar (which lives in the ribbon library).
class IAdvToolBarItemHost {
public:
    virtual TCustomAdvToolBarStyler* ItemHostStyler() = 0;
    virtual TCustomImageList* ItemHostImages() = 0;
    virtual TCustomImageList* ItemHostDisabledImages() = 0;
    // Called before an item fires its click (a quick-access toolbar hides
    // its overflow window).
    virtual void ItemHostClicking(TControl* Item) = 0;
    // The height that the bar's items are raised to (0: none).
    virtual int32_t ItemHostButtonHeight() { return 0; }
    // Group exclusivity among the bar's items (CM_BUTTONPRESSED).
    virtual void ItemHostBroadcast(TMessage& Message) { (void)Message; }
    // The bar draws on the glass frame (its items then draw through GDI+),
    // and spans the whole width (its items keep their plain text there).
    virtual bool ItemHostOnGlass() { return false; }
    virtual bool ItemHostFullSize() { return false; }

protected:
    ~IAdvToolBarItemHost() = default;
};

// Binds an item to the toolbar (or quick-access toolbar) it sits on.
class TAdvCustomToolBarControl : public TGraphicControl {
    T_PUBLISHED_CLASS(TAdvCustomToolBarControl, TGraphicControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvCustomToolBarControl(TComponent* AOwner);

    TAdvCustomToolBar* GetAdvToolBar() const { return FAdvToolBar; }
    // Leaves the old toolbar, becomes a child of Value and joins its lists;
    // raises "AdvToolBar not set" when the binding did not take.
    virtual void SetAdvToolBar(TAdvCustomToolBar* Value);
    TControl* GetAdvQuickAccessToolBar() const { return FAdvQuickAccessToolBar; }
    // The bar the item sits on, whichever kind it is (null when none).
    IAdvToolBarItemHost* GetHost() const;
    TDockAlign GetPosition() const { return FPosition; }
    void SetPosition(TDockAlign Value);
    void SetParent(TWinControl* AParent) override;
    void ReadState(TReader* Reader) override;
    // Called by the toolbar when the item joins it (no list upkeep): the
    // item takes the toolbar and its position.
    void BindToolBar(TAdvCustomToolBar* Value);
    // A container's item only learns the toolbar it belongs to: it keeps
    // its own position, as the container lays its items out its own way.
    void SetToolBarField(TAdvCustomToolBar* Value) { FAdvToolBar = Value; }
    // The toolbar the item takes its look from keeps its link to the item.
    bool StillRefersTo(const TComponent* AComponent) const override;

protected:
    // Sized again for a changed look, then drawn again while it lives: the
    // new size realigns the toolbar, whose resize handlers may free it.
    void Resized();
    // The styler of the owning bar (the pager's for a quick-access toolbar).
    TCustomAdvToolBarStyler* BarStyler() const;
    // The owning bar's image lists.
    TCustomImageList* BarImages() const;
    TCustomImageList* BarDisabledImages() const;
    bool IsHorizontal() const { return FPosition == daTop || FPosition == daBottom; }

    TAdvCustomToolBar* FAdvToolBar = nullptr;
    TDockAlign FPosition = daTop;
    TControl* FAdvQuickAccessToolBar = nullptr;
};

class TAdvToolBarButtonActionLink : public TDownButtonActionLink<TAdvCustomToolBarButton> {
    T_CLASS(TAdvToolBarButtonActionLink, TControlActionLink)
public:
    using TDownButtonActionLink::TDownButtonActionLink;
};

class TAdvCustomToolBarButton : public TAdvCustomToolBarControl {
    T_CLASS(TAdvCustomToolBarButton, TAdvCustomToolBarControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvCustomToolBarButton(TComponent* AOwner);
    ~TAdvCustomToolBarButton() override;

    void Click() override;
    void WndProc(TMessage& Message) override;
    void Loaded() override;
    void SetParent(TWinControl* AParent) override;

    bool GetDown() const { return FDown; }
    void SetDown(bool Value);
    int32_t GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t Value);
    bool GetAllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    TAdvToolButtonStyle GetStyle() const { return FStyle; }
    void SetStyle(TAdvToolButtonStyle Value) { FStyle = Value; }
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    bool GetShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool GetShaded() const { return FShaded; }
    void SetShaded(bool Value);
    bool GetParentStyler() const { return FParentStyler; }
    void SetParentStyler(bool Value);
    bool GetDropDownButton() const { return FDropDownButton; }
    void SetDropDownButton(bool Value);
    bool GetDropDownSplit() const { return FDropDownSplit; }
    void SetDropDownSplit(bool Value) { FDropDownSplit = Value; Invalidate(); }
    TAdvPopupMenu* GetDropDownMenu() const { return FDropDownMenu; }
    void SetDropDownMenu(TAdvPopupMenu* Value);
    AdvToolBar::TGlyphPosition GetGlyphPosition() const { return FGlyphPosition; }
    void SetGlyphPosition(AdvToolBar::TGlyphPosition Value);
    bool GetCanRotate() const { return FCanRotate; }
    void SetCanRotate(bool Value);
    TRotateDirection GetRotateDirection() const { return FRotateDirection; }
    void SetRotateDirection(TRotateDirection Value);
    int32_t GetSpacing() const { return FSpacing; }
    AdvToolBar::TButtonAppearance* GetAppearance() const { return FAppearance; }
    void SetAppearance(AdvToolBar::TButtonAppearance* Value) {
        FAppearance->Assign(Value);
        Invalidate();
    }
    TBitmap* GetGlyph() const { return FGlyph; }
    void SetGlyph(TBitmap* Value);
    TBitmap* GetGlyphHot() const { return FGlyphHot; }
    void SetGlyphHot(TBitmap* Value) { FGlyphHot->Assign(Value); }
    TBitmap* GetGlyphDown() const { return FGlyphDown; }
    void SetGlyphDown(TBitmap* Value) { FGlyphDown->Assign(Value); }
    TBitmap* GetGlyphDisabled() const { return FGlyphDisabled; }
    void SetGlyphDisabled(TBitmap* Value) { FGlyphDisabled->Assign(Value); }
    TBitmap* GetGlyphChecked() const { return FGlyphChecked; }
    void SetGlyphChecked(TBitmap* Value) { FGlyphChecked->Assign(Value); }
    TBitmap* GetGlyphShade() const { return FGlyphShade; }
    TGDIPPicture* GetPicture() const { return FPicture; }
    void SetPicture(TGDIPPicture* Value);
    TGDIPPicture* GetPictureDisabled() const { return FPictureDisabled; }
    void SetPictureDisabled(TGDIPPicture* Value);
    bool GetForceImageIndex() const { return FForceImageIndex; }
    void SetForceImageIndex(bool Value) { FForceImageIndex = Value; }
    TAdvButtonState GetState() const { return FState; }
    bool GetMouseInControl() const { return FMouseInControl; }
    // Position in the owning toolbar's control list (-1 without toolbar).
    int GetIndex() const;
    String GetVersion() const;
    void SetVersion(const String&) {}
    virtual int32_t GetVersionNr() const;
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    TAdvToolBarButtonDrawPosition* GetDrawPosition() const { return FDrawPosition; }
    void SetDrawPosition(TAdvToolBarButtonDrawPosition* Value) { FDrawPosition->Assign(Value); }
    TMenuItem* GetMenuItem() const { return FMenuItem; }
    // Takes over a menu item's action, caption, check, enabled state, hint,
    // image and visibility (the menu bar's buttons).
    void SetMenuItem(TMenuItem* Value);
    int32_t GetCommandID() const { return FCommandID; }
    void SetCommandID(int32_t Value) { FCommandID = Value; }
    bool GetHot() const { return FPropHot; }
    // Hot look requested; on a toolbar the toolbar's hot menu button follows.
    void SetHot(bool Value);
    // Menu-bar bookkeeping shared with the toolbar.
    bool FInternalClick = false;
    bool FMenuBeingClosed = false;
    bool FMenuDisplayed = false;
    bool FToolBarCreated = false;
    // Shows an item of a merged menu (freed or given back on unmerging).
    bool FMerged = false;
    bool FCustomizerCreated = false;

    void DoDropDown();
    // Back to the plain look after a menu closed.
    void ResetState();
    int GetVisibleMenuItemCount() const;
    // Rebuilds the grey silhouette drawn under the image in the hot look.
    void GenerateShade();
    virtual bool IsMenuButton() const { return false; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnDropDown;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;
    const TActionLinkClassInfo* GetActionLinkClass() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AdjustSize() override;
    virtual bool CheckMenuDropdown();
    virtual void DrawButtonBackground(TCanvas* ACanvas);
    virtual void DrawButtonContent(TCanvas* ACanvas, const TRect& R, TBitmap* Glyph, TColor TextColor);
    // The steps of DrawButtonContent.
    struct TContentLayout;
    void ChooseContentImage(TBitmap* Glyph, TContentLayout& L) const;
    void PlaceContent(const TRect& R, TContentLayout& L) const;
    void PlaceRotatedContent(const TRect& R, TContentLayout& L) const;
    void KeepContentInside(TContentLayout& L) const;
    void DrawContentImage(TCanvas* ACanvas, TBitmap* Glyph, const TContentLayout& L);
    void DrawContentCaption(TCanvas* ACanvas, TColor TextColor, TContentLayout& L);
    void UpdateExclusive();
    void UpdateTracking();
    void DropDownPressed();
    void CMButtonPressed(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void UnHotTimer(TObject* Sender);
    void GlyphChanged(TObject* Sender);
    void PictureChanged(TObject* Sender);
    void AppearanceChanged(TObject*) { Invalidate(); }
    // Is the button drawn turned (on a vertical bar, CanRotate on)?
    bool IsRotated() const { return !IsHorizontal() && FCanRotate; }
    // On a quick-access toolbar that draws on the glass frame; GlassText
    // also asks that it is not full size (text goes through GDI+ then).
    bool OnGlass() const;
    bool GlassText() const;
    // Image of the content: the list and index in force, or none (-1).
    TCustomImageList* ContentImages(int32_t& Index) const;
    // The font that sizing and content drawing use.
    TFont* ContentFont() const;
    // The looks a button takes, and the colours and image of one.
    enum TLookState { lsNormal, lsHot, lsDown, lsChecked, lsDisabled };
    struct TLook {
        TColor Color = clNone, ColorTo = clNone;
        // The drop-down section's face.
        TColor SectColor = clNone, SectColorTo = clNone;
        TColor TextColor = clBlack, BorderColor = clNone;
        bool HorzGradient = false;
        TBitmap* Glyph = nullptr;
    };
    // The look of State as the appearance A gives it (toolbar and menu-bar
    // buttons alike): a transparent button has no face at rest or disabled,
    // a pressed one shows its section hot. Takes the state's glyph, or the
    // plain one when that is empty.
    TLook AppearanceLook(AdvToolBar::TButtonAppearance* A, TLookState State) const;
    // Draws the button's look in CL (the steps shared by toolbar and
    // menu-bar buttons).
    void PaintLook(TCanvas* ACanvas, const TLook& Look, bool SectionRight);

    friend class TAdvToolBarButtonActionLink;

    int32_t FGroupIndex = 0;
    TBitmap* FGlyph;
    bool FDown = false;
    TRotateDirection FRotateDirection = rdNormal;
    bool FAllowAllUp = false;
    int32_t FSpacing = 4;
    bool FTransparent = true;
    int32_t FOffSet = 4;
    bool FFlat = true;
    bool FMouseInControl = false;
    bool FHot = false;
    bool FMenuSel = false;
    TBitmap* FGlyphDisabled;
    TBitmap* FGlyphHot;
    TBitmap* FGlyphDown;
    TBitmap* FGlyphChecked;
    TBitmap* FGlyphShade;
    bool FShaded = true;
    TAdvToolButtonStyle FStyle = tasButton;
    bool FDropDownButton = false;
    TAdvPopupMenu* FDropDownMenu = nullptr;
    bool FParentStyler = true;
    TAdvButtonState FState = absUp;
    AdvToolBar::TGlyphPosition FGlyphPosition = AdvToolBar::gpLeft;
    bool FMouseDownInControl = false;
    int32_t FDropDownSectWidth = 12;
    bool FGrouped = true;
    TMenuItem* FMenuItem = nullptr;
    int32_t FImageIndex = -1;
    bool FShadedForGlyph = false;
    TButtonPress FPress;
    AdvToolBar::TButtonAppearance* FAppearance;
    bool FShowCaption = false;
    bool FPropHot = false;
    TGDIPPicture* FPicture;
    TGDIPPicture* FPictureDisabled;
    TTimer* FUnHotTimer;
    TAdvToolBarButtonDrawPosition* FDrawPosition;
    bool FInitialDown = false;
    TAdvHintInfo* FOfficeHint;
    bool FDropDownSplit = true;
    bool FForceImageIndex = false;
    bool FCanRotate = true;
    int32_t FCommandID = -1;
};

class TAdvToolBarButton : public TAdvCustomToolBarButton {
    T_PUBLISHED_CLASS(TAdvToolBarButton, TAdvCustomToolBarButton)
public:
    using TAdvCustomToolBarButton::TAdvCustomToolBarButton;

protected:
    // A plain item: its Notification (the custom button's, the control's,
    // the component's) acts on removals only, of its toolbar, drop-down
    // menu, menu item, images, popup menu, action or custom hint, or of a
    // component linked with it; never of another toolbar button. A toolbar
    // of thousands adds and frees each button without calling every other.
    const std::type_info& PlainItemClass() const override { return typeid(TAdvToolBarButton); }
};

// One top-level item of a menu bar.
class TAdvToolBarMenuButton : public TAdvCustomToolBarButton {
    T_PUBLISHED_CLASS(TAdvToolBarMenuButton, TAdvCustomToolBarButton)
public:
    explicit TAdvToolBarMenuButton(TComponent* AOwner);
    bool IsMenuButton() const override { return true; }

protected:
    void DrawButtonBackground(TCanvas* ACanvas) override;
};

class TAdvToolBarSeparator : public TAdvCustomToolBarControl {
    T_PUBLISHED_CLASS(TAdvToolBarSeparator, TAdvCustomToolBarControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvToolBarSeparator(TComponent* AOwner);
    void Assign(TPersistent* Source) override;
    TAdvSeparatorStyle GetSeparatorStyle() const { return FSeparatorStyle; }
    void SetSeparatorStyle(TAdvSeparatorStyle Value);
    TColor GetLineColor() const { return FLineColor; }
    void SetLineColor(TColor Value);

protected:
    void Paint() override;
    void AdjustSize() override;

private:
    TAdvSeparatorStyle FSeparatorStyle = ssOffice2003;
    TColor FLineColor = clBtnShadow;
};

// What the toolbar and its drop-down ask of a toolbar customizer (in a unit
// above this one): the text of its "Customize" entry, the dialog it opens,
// and the word that the toolbar finished loading.
class IAdvToolBarCustomizer {
public:
    virtual String GetCustomizeText() = 0;
    virtual void ShowCustomizeDialog() = 0;
    // The toolbar as loaded is the layout to reset to; the customized one
    // is then laid over it.
    virtual void CustomizedToolBarLoaded() {}

protected:
    ~IAdvToolBarCustomizer() = default;
};

// A frame of controls on a toolbar (the toolbar container, in a unit above
// this one) as the toolbar and its items see it.
class IAdvToolBarControlFrame {
public:
    virtual TAdvCustomToolBar* FrameToolBar() const = 0;
    // The styler's look again for the glow buttons inside.
    virtual void FrameUpdateStyle() = 0;

protected:
    ~IAdvToolBarControlFrame() = default;
};

// A pop-up window that a toolbar parents (its option drop-down, a ribbon
// group's compact window; both in units above this one): a child window of
// the toolbar, never one of its controls.
class IAdvToolBarDropDownWindow {
public:
    // The group whose clone the window holds (a compact window), which
    // answers for the clone; null for any other drop-down.
    virtual TAdvCustomToolBar* DropDownSourceToolBar() const { return nullptr; }

protected:
    ~IAdvToolBarDropDownWindow() = default;
};

// The registered "TBCompactWinHide" message (TAdvCustomToolBar::PostCompactWinHide).
UINT CompactWinHideMessage();

// C as a frame of controls, null when it is none.
inline TWinControl* AsControlFrame(TObject* C) {
    return dynamic_cast<IAdvToolBarControlFrame*>(C) ? dynamic_cast<TWinControl*>(C) : nullptr;
}

// Drops hint windows, frames of controls and windowed controls that cannot
// take the focus; the rest keep their order.
void RemoveUnfocusableControls(TList* List);

// ---------------------------------------------------------------------------
// The toolbar

// A ribbon page as its groups see it: the page's list of its toolbars (in
// the ribbon library, above this one).
class IAdvToolBarPage {
public:
    virtual int ToolBarIndexOf(TAdvCustomToolBar* ToolBar) = 0;
    virtual void MoveToolBarTo(TAdvCustomToolBar* ToolBar, int NewIndex) = 0;
    // The look of the tab group the page belongs to while it is the active
    // page (null outside a tab group).
    virtual TGroupAppearance* PageTabGroupAppearance() { return nullptr; }
    // The pager's toolbar look while its colour tones are set (null without).
    virtual TToolBarAppearance* PageTonesToolBarAppearance() { return nullptr; }
    virtual TColor PageTonesCaptionTextColor() { return clNone; }
    // The pager draws on the glass frame.
    virtual bool PageOnGlass() { return false; }
    // The pager shows the hints of disabled controls.
    virtual bool PageShowDisabledControlsHint() { return false; }
    // The pager's colour tones while it has them set and they are not empty
    // (null otherwise), and the pager's own glow look that goes with them.
    virtual const TColorTones* PageColorTones() { return nullptr; }
    virtual TGlowButtonAppearance* PageTonesGlowButtonAppearance() { return nullptr; }
    // The page fits all its groups again (a group was folded by program).
    virtual void PageUpdateAllToolBars() {}
    // Who hears that a compact group's window closed: the page's pager, also
    // while the page is shown in the floating ribbon (null without one).
    virtual ICompactGroupHost* PageCompactGroupHost() { return nullptr; }
    // A group was shown or hidden: the page arranges its groups, then
    // shrinks them (shown) or grows them back (hidden).
    virtual void PageToolBarVisibleChanged(bool Visible) { (void)Visible; }
    // The pager's pictures of the caption option indicator (null without a
    // pager); a group with ParentOptionPicture draws these instead of its own.
    virtual TGDIPPicture* PageOptionPicture(bool Disabled) { (void)Disabled; return nullptr; }
    // For a page shown in the floating ribbon of a minimized pager: the page
    // it copies, which answers for it (null for any other page).
    virtual IAdvToolBarPage* PageCopiedFrom() { return nullptr; }
    // The page sits in a pager or in the pager's floating ribbon window: its
    // groups may keep taking their styler from their parent.
    virtual bool PageHostedByPager() { return false; }
    // The styler the page's pager hands down to the groups (its current one,
    // or its internal one while the current one goes); null for a page in
    // no pager or when neither can be taken.
    virtual TCustomAdvToolBarStyler* PageToolBarStyler() { return nullptr; }
    // The colour the page draws at its client point (X, Y), from its own
    // drawing, never read back from the screen (clNone when it cannot tell):
    // a group's rounded corners show it, also in a paint into a bitmap.
    virtual TColor PageColorAt(int X, int Y) { (void)X; (void)Y; return clNone; }

    // Key tips and the keyboard (the page's side, in the ribbon library).
    // The page's group key-tip level, its typed text and its tab key tip.
    virtual bool PageToolBarShortCutShowing() { return false; }
    virtual void PageShowToolBarShortCutHints() {}
    virtual void PageHideToolBarShortCutHints() {}
    virtual bool PageTabShortCutHintExists() { return false; }
    // Appends a character to the typed text and answers the whole text.
    virtual String PageAppendShortCutChar(wchar_t Ch) { return String(1, Ch); }
    // Offers the typed text to the page's groups; true when one performed.
    virtual bool PageSelectByShortCutHint(const String& Text) { (void)Text; return false; }
    // The pager's tab key tips again.
    virtual void PageShowTabShortCutHints() {}
    // The pager's floating ribbon hides when it shows.
    virtual void PageHideFloatingRibbon() {}
    // The pager takes the focus as a keyboard change; false without one.
    virtual bool PageFocusPager() { return false; }
    virtual void PageRestoreFocus() {}
    // The page is the clone shown in the floating ribbon window, whose
    // hide-on-deactivation flag is set (the old value is answered).
    virtual bool PageInFloatingRibbon() { return false; }
    virtual bool PageSetFloatingHideOnDeActivate(bool Value) { return Value; }
    // The page's visible groups ordered by Left.
    virtual void PageToolBarsByLeft(TList* List) { (void)List; }
    // The height the page gives every group it lines up (-1 when it leaves
    // its groups' heights to them).
    virtual int32_t PageGroupHeight() { return -1; }

protected:
    ~IAdvToolBarPage() = default;
};

// A dock panel as its toolbars see it (the dock panel lives in files above
// this unit): whether a toolbar counts as docked in it, the correction of a
// docked toolbar's bounds and the re-arrangement of its row.
class IAdvToolBarDockSite {
public:
    // The toolbar, a child of this site, is docked (not fixed) in it.
    virtual bool DocksToolBar(TAdvCustomToolBar* ToolBar) = 0;
    // Corrects the bounds a docked toolbar asks for (row, neighbours); false
    // when the neighbours' handlers freed the site, the toolbar or one of its
    // neighbours on the way, and the toolbar then takes no new bounds.
    virtual bool CorrectToolBarBounds(TAdvCustomToolBar* ToolBar, int32_t& ALeft, int32_t& ATop, int32_t& AWidth,
                                      int32_t& AHeight) {
        (void)ToolBar, (void)ALeft, (void)ATop, (void)AWidth, (void)AHeight;
        return true;
    }
    // These run the row's toolbars' handlers, which may free the site and
    // the toolbar with it: false once the toolbar went.
    // The toolbar's row arranges its toolbars again (a child moved).
    [[nodiscard]] virtual bool ArrangeToolBarRow(TAdvCustomToolBar* ToolBar) {
        (void)ToolBar;
        return true;
    }
    // A full-size toolbar takes its whole row.
    [[nodiscard]] virtual bool GiveToolBarFullRow(TAdvCustomToolBar* ToolBar) {
        (void)ToolBar;
        return true;
    }

protected:
    ~IAdvToolBarDockSite() = default;
};

// What the floating window needs of its toolbar to wrap it into more or
// fewer rows while an edge is dragged; the toolbar's row layout provides it.
class IFloatingToolBarRows {
public:
    virtual int32_t FloatingRowCount() = 0;
    // Ignores counts below 1, above the most rows possible and the current
    // one; otherwise re-lays the toolbar out and resizes the window.
    virtual void SetFloatingRowCount(int32_t Rows) = 0;
    // The toolbar's size for Rows rows; false when Rows rows are impossible.
    virtual bool FloatingSizeForRows(int32_t Rows, int32_t& AWidth, int32_t& AHeight) = 0;

protected:
    ~IFloatingToolBarRows() = default;
};

class TAdvCustomToolBar : public TCustomControl,
                          public IAdvToolBarStylerClient,
                          public IAdvToolBarItemHost,
                          public IAdvToolBarContainer,
                          public IFloatingToolBarRows,
                          public IFormShortCutTarget {
    T_PUBLISHED_CLASS(TAdvCustomToolBar, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvCustomToolBar(TComponent* AOwner);
    ~TAdvCustomToolBar() override;

    void Loaded() override;
    // A group made in code on a ribbon page counts as read: from then on it
    // lays its controls out on its own size changes.
    void SetPropertiesLoaded() { FPropertiesLoaded = true; }
    bool GetPropertiesLoaded() const { return FPropertiesLoaded; }
    void SetParent(TWinControl* AParent) override;
    void WndProc(TMessage& Message) override;
    // A captioned ribbon group with hand-placed controls keeps its caption
    // band free of aligned children.
    void AdjustClientRect(TRect& Rect) override;
    // A new height (a ribbon page sizing its groups) re-lays out the items,
    // with or without a window.
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

    // Styler link.
    TCustomAdvToolBarStyler* GetToolBarStyler() const { return FToolBarStyler; }
    void SetToolBarStyler(TCustomAdvToolBarStyler* Value);
    TCustomAdvToolBarStyler* GetCurrentToolBarStyler() const { return FCurrentToolBarStyler; }
    bool GetParentStyler() const { return FParentStyler; }
    void SetParentStyler(bool Value);
    // The styler the toolbar's containers hand down while ParentStyler is on
    // (its last dock panel's, or on a ribbon page its pager's), null when
    // none does.
    TCustomAdvToolBarStyler* HandedDownStyler() const;
    // A handed-down styler is the container's: a form does not store it.
    bool IsToolBarStylerStored() const;
    void StylerChanged(TToolBarChangeKind Kind) override;
    TAdvContainerRole ContainerRole() const override { return crToolBar; }

    // Properties.
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    TFont* GetCaptionFont() const { return FCaptionFont; }
    void SetCaptionFont(TFont* Value) {
        FCaptionFont->Assign(Value);
        Invalidate();
    }
    int32_t GetCaptionHeight() const { return FCaptionHeight; }
    void SetCaptionHeight(int32_t Value);
    AdvToolBar::TCaptionPosition GetCaptionPosition() const { return FCaptionPosition; }
    void SetCaptionPosition(AdvToolBar::TCaptionPosition Value);
    TAlignment GetCaptionAlignment() const { return FCaptionAlignment; }
    void SetCaptionAlignment(TAlignment Value);
    bool GetShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    bool GetShowRightHandle() const { return FShowRightHandle; }
    void SetShowRightHandle(bool Value);
    bool GetShowOptionIndicator() const { return FShowOptionIndicator; }
    void SetShowOptionIndicator(bool Value);
    // The right handle shows its drop-down part.
    bool GetShowPopupIndicator() const { return FShowPopupIndicator; }
    void SetShowPopupIndicator(bool Value) {
        if (FShowPopupIndicator == Value) return;
        FShowPopupIndicator = Value;
        Invalidate();
    }
    bool GetShowClose() const { return FShowClose; }
    void SetShowClose(bool Value) { FShowClose = Value; }
    bool GetAllowFloating() const { return FAllowFloating; }
    void SetAllowFloating(bool Value);
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool Value);
    bool GetFullSize() const { return FFullSize; }
    void SetFullSize(bool Value);
    bool GetAutoArrangeButtons() const { return FAutoArrangeButtons; }
    void SetAutoArrangeButtons(bool Value);
    bool GetAutoPositionControls() const { return FAutoPositionControls; }
    void SetAutoPositionControls(bool Value);
    // Off only for a fixed toolbar; off clears the size constraints.
    void SetAutoSize(bool Value) override;
    bool GetAutoOptionMenu() const { return FAutoOptionMenu; }
    void SetAutoOptionMenu(bool Value) { FAutoOptionMenu = Value; }
    bool GetAutoDockOnClose() const { return FAutoDockOnClose; }
    void SetAutoDockOnClose(bool Value) { FAutoDockOnClose = Value; }
    bool GetAutoMDIButtons() const { return FAutoMDIButtons; }
    // With FullSize and a Menu, the toolbar hooks its form's window to
    // follow a maximized MDI child and draws the child's buttons at its end.
    void SetAutoMDIButtons(bool Value);
    bool GetMDIButtonsVisible() const { return FMDIButtonsVisible; }
    TRect GetMDICloseButtonRect();
    TRect GetMDIMaxButtonRect();
    TRect GetMDIMinButtonRect();
    bool PtInMDICloseButton(const TPoint& P);
    bool PtInMDIMaxButton(const TPoint& P);
    bool PtInMDIMinButton(const TPoint& P);
    void CloseMDIChild();
    void RestoreMDIChild();
    void MinimizeMDIChild();
    void PaintMDIButtons(TCanvas* ACanvas);
    bool MDIHookInstalled() const { return FMDIFormHook.Installed(); }
    TDockableTo GetDockableTo() const { return FDockableTo; }
    void SetDockableTo(TDockableTo Value) { FDockableTo = Value; }
    TDockMode GetDockMode() const { return FDockMode; }
    void SetDockMode(TDockMode Value) { FDockMode = Value; }
    TAntiAlias GetAntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value) { FAntiAlias = Value; Invalidate(); }
    int32_t GetAntiAliasOrd() const { return FAntiAlias; }
    void SetAntiAliasOrd(int32_t Value) { SetAntiAlias(static_cast<TAntiAlias>(Value)); }
    const String& GetTextAutoOptionMenu() const { return FTextAutoOptionMenu; }
    void SetTextAutoOptionMenu(const String& Value) { FTextAutoOptionMenu = Value; }
    const String& GetTextOptionMenu() const { return FTextOptionMenu; }
    void SetTextOptionMenu(const String& Value) { FTextOptionMenu = Value; }
    const String& GetHintOptionButton() const { return FHintOptionButton; }
    void SetHintOptionButton(const String& Value) { FHintOptionButton = Value; }
    const String& GetHintCloseButton() const { return FHintCloseButton; }
    void SetHintCloseButton(const String& Value) { FHintCloseButton = Value; }
    // The compact button of a folded ribbon group: caption, picture (or
    // image of Images), key tip.
    const String& GetCompactCaption() const { return FCompactCaption; }
    void SetCompactCaption(const String& Value);
    const String& GetWideCompactCaption() const { return FWideCompactCaption; }
    void SetWideCompactCaption(const String& Value) { FWideCompactCaption = Value; }
    int32_t GetCompactImageIndex() const { return FCompactImageIndex; }
    void SetCompactImageIndex(int32_t Value);
    TGDIPPicture* GetCompactPicture() const { return FICompactPicture; }
    void SetCompactPicture(TGDIPPicture* Value) { FICompactPicture->Assign(Value); }
    const String& GetCompactShortCutHint() const { return FCompactShortCutHint; }
    void SetCompactShortCutHint(const String& Value) { FCompactShortCutHint = Value; }
    // Folds (or unfolds) the group by program: the page's fitting then
    // leaves it folded however wide the page grows.
    bool IsCompact() const;
    void SetCompact(bool Value);
    bool GetCompactMode() const { return FCompactMode; }
    // Asked before the compact window closes.
    TCloseQueryEvent GetOnCompactCloseQuery() const { return FOnCompactCloseQuery; }
    void SetOnCompactCloseQuery(TCloseQueryEvent Value);
    TGDIPPicture* GetOptionPicture() const { return FIOptionPicture; }
    void SetOptionPicture(TGDIPPicture* Value) { FIOptionPicture->Assign(Value); }
    TGDIPPicture* GetOptionDisabledPicture() const { return FIOptionDisabledPicture; }
    void SetOptionDisabledPicture(TGDIPPicture* Value) { FIOptionDisabledPicture->Assign(Value); }
    bool GetParentOptionPicture() const { return FParentOptionPicture; }
    void SetParentOptionPicture(bool Value) {
        FParentOptionPicture = Value;
        Invalidate();
    }
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);
    TPopupMenu* GetOptionMenu() const { return FOptionMenu; }
    void SetOptionMenu(TPopupMenu* Value);
    TPersistence* GetPersistence() const { return FPersistence; }
    void SetPersistence(TPersistence* Value) { FPersistence->Assign(Value); }
    TToolBarState GetToolBarState() const { return FToolBarState; }
    TDockAlign GetPosition() const { return FPosition; }
    // Position among the toolbars of its ribbon page, -1 elsewhere.
    int32_t GetToolBarIndex() const;
    void SetToolBarIndex(int32_t Value);
    String GetVersion() const;
    void SetVersion(const String&) {}
    int32_t GetVersionNr() const;
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }

    // The control list (layout order) and its upkeep.
    int GetToolBarControlCount() const { return FATBControls->Count(); }
    TControl* GetToolBarControls(int Index) const;
    // Makes AControl a child (listed by its position) and moves it to the
    // end of the list: its new index, -1 for nil, a listed control or a child.
    int AddToolBarControl(TControl* AControl);
    void RemoveToolBarControl(TControl* AControl);
    // Lines the controls up (from left to right, or in button rows on a
    // ribbon page) and sizes the toolbar to them when AutoSize.
    void UpdateSize();
    void ArrangeControls(bool Resize = true);
    // Orientation: the dock panel turns the toolbar (daLeft, daRight: vertical).
    void SetPosition(TDockAlign Value);
    // Thickness of the docked toolbar from its controls (at least 26).
    int32_t GetDockedThickness(bool ForFloating = false) const;
    // Floating rows: how many rows the controls can take at most, the size
    // for R rows, and the number of rows in use.
    int32_t GetMaxFloatingRows() const;
    bool GetFloatingSizeForRows(int32_t Rows, int32_t& W, int32_t& H) const;
    void GetFloatingSize(int32_t& W, int32_t& H) const;
    int32_t GetFloatingRows() const { return FFloatingRows; }
    void SetFloatingRows(int32_t Value);
    void SetAllowBoundChange(bool Value) { FAllowBoundChange = Value; }
    bool GetAllowBoundChange() const { return FAllowBoundChange; }
    int32_t GetRow() const { return FRow; }
    void SetRow(int32_t Value) { FRow = Value; }
    int32_t GetMaxLength() const { return FMaxLength; }
    int32_t GetMinLength() const { return FMinLength; }
    // Control lists (recently used first, hidden by overflow).
    int GetRUControlCount() const { return FRUControls->Count(); }
    TControl* GetRUControl(int Index) const;
    int GetHiddenControlCount() const { return FLUHidedControls->Count(); }
    TControl* GetHiddenControl(int Index) const;
    // Shown: listed and not hidden by overflow.
    bool IsControlShown(TControl* AControl) const;
    // Areas of the toolbar in client coordinates (hit tests, layout, paint).
    TRect GetCaptionRect() const;
    TRect GetControlsRect() const;
    TRect GetCloseButtonRect() const;
    TRect GetOptionButtonRect() const;
    TRect GetCaptionOptionIndicatorRect() const;
    // Length the toolbar could lose, or gain up to its full length.
    int32_t GetShrinkRoom() const;
    int32_t GetGrowRoom() const;
    void BeginUpdate();
    void EndUpdate();
    // A ribbon-page toolbar: the bar of a TAdvPage (fixed, caption bottom).
    bool IsOnRibbonPage() const;

    // Menu buttons: drops down Button's menu (its drop-down menu, or its
    // menu item's sub-items on a temporary popup) under it and waits for the
    // menu to close; true when a menu was shown.
    virtual bool TrackButtonMenu(TAdvCustomToolBarButton* Button);
    // A menu button became hot: the one hot before goes un-hot.
    void MenuButtonHotChanged(TAdvCustomToolBarButton* Button);
    bool GetMenuDropped() const { return FMenuDropped; }
    // The menu bar holds the keyboard in its menu loop.
    bool MenuLoopFocused() const { return FInMenuLoop && FMenuFocused; }
    TMainMenu* GetMenu() const { return FMenu; }
    void SetMenu(TMainMenu* Value);
    // The key of a key message as a shortcut of Menu, else (ConsiderButtons)
    // of the action of a button in the control list; true when one took it.
    bool IsShortCut(TMessage& Message, bool ConsiderButtons = true);
    // The menu buttons take their items' state again; an item without a
    // button rebuilds the menu bar.
    void UpdateMenu();
    // A menu bar answers its form's shortcuts as the form's menu would.
    bool FormShortCut(TMessage& Message) override;
    // Another main menu's top-level items join the menu bar by group index:
    // an item replaces the button of its group, new groups go in group order.
    void MergeMenu(TMainMenu* AMenu);
    void UnmergeMenu(TMainMenu* AMenu);
    TMainMenu* GetMergedMenu() const { return FMergedMenu; }
    const String& GetWideCaption() const { return FWideCaption; }
    void SetWideCaption(const String& Value);
    // Key tips and the keyboard on ribbon pages (AdvToolBarKeys.cpp).
    void ShowShortCutHints();
    void HideShortCutHints();
    bool SelectByShortCutHint(const String& Text, int& Count);
    void GlowButtonKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    // Posts "TBCompactWinHide" to this toolbar's window (a compact window
    // hid; see WndProc). Nothing without a window.
    void PostCompactWinHide();
    // A button of the toolbar has its menu dropped down.
    bool HasDroppedDownButton();
    // The compact button takes the styler's compact glow look.
    void UpdateCompactButtonAppearance();
    // A compact group's clone shows its controls' key tips.
    bool GetCompactShortCutHintShowing() const { return FCompactShortCutHintShowing; }
    TAdvPopupMenu* GetActiveMenu() const { return FTempMenu; }
    // Keyboard menu mode of a menu bar (F10, a lone Alt or Alt+letter):
    // runs until Esc, Alt or a click elsewhere ends it; B drops down first.
    bool RunMenuLoop(TAdvCustomToolBarButton* B);
    virtual void CancelMenu();
    // Opens Button's menu from the menu hook or the menu mode: by mouse a
    // real press at the pointer, by keyboard a press posted to the bar.
    virtual void ClickButton(TAdvCustomToolBarButton* Button, bool ByMouse);
    // The first visible, enabled button whose caption has Accel as its
    // accelerator, or null.
    TAdvCustomToolBarButton* FindButtonByAccel(wchar_t Accel) const;
    // Items of Menu at every level.
    int GetMenuItemCount() const;
    bool SetHotMenuButton(TAdvCustomToolBarButton* P);
    // The n-th selectable menu button (visible, enabled, not hidden by the
    // overflow of a docked toolbar) becomes hot; n < 0 clears.
    bool SetHotMenuButtonIndex(int N);
    TAdvCustomToolBarButton* GetHotButton() const { return FHotButton; }
    bool GetInMenuLoop() const { return FInMenuLoop; }
    // The MDI window list: entries (caption, child form) that the toolbar
    // appends to its form's window menu while that menu is dropped down.
    void AddMDIChildMenu(TForm* AForm, const String& ACaption);
    void RemoveMDIChildMenu(TForm* AForm, const String& ACaption);
    void RemoveAllMDIChildMenu();
    int GetMDIChildMenuCount() const { return static_cast<int>(FMDIChildMenuSL.size()); }
    // The form the toolbar serves: up from its dock panel (current, else
    // last), else from its parent.
    TCustomForm* FindOwnerForm();
    uint32_t GetMenuGeneration() const { return FMenuGeneration; }
    // Thickness of the docked toolbar (height of one floating row).
    int32_t GetSizeAtDock() const { return FSizeAtDock; }
    // Closes the option drop-down of the right handle when it is open.
    void HideOptionWindow();
    // A control was used: it moves to the front of the recently-used order.
    void ControlUsed(TControl* AControl);
    // Hides the least recently used controls that do not fit, or brings
    // hidden ones back when there is room. False when the controls' or the
    // toolbar's handlers freed the toolbar (or its panel, its form with it).
    [[nodiscard]] bool UpdateHiddenControls();


    TNotifyEvent OnClose;
    TOptionEvent OnOptionClick;
    TNotifyEvent OnUnDocked;

    // The option drop-down of the right handle: made on first use, filled
    // with the hidden controls and shown below the handle.
    void PrepareOptionWindow();
    void ShowOptionWindow(int32_t X, int32_t Y, bool UsePoint);
    TOptionSelectorWindow* GetOptionWindow() const { return FOptionWindow; }
    TControlSelectorPanel* GetOptionWindowPanel() const { return FOptionWindowPanel; }
    // A customizer (implementing IAdvToolBarCustomizer) linked to the toolbar.
    TComponent* GetCustomizer() const { return FCustomizer; }
    void SetCustomizer(TComponent* Value);
    void ShowCustomizer();
    // Public operations on the control list.
    int IndexOfToolBarControl(TControl* AControl) const { return FATBControls->IndexOf(AControl); }
    int InsertToolBarControl(int Index, TControl* AControl);
    void MoveToolBarControl(int FromIndex, int ToIndex);
    // Puts the listed controls of First at the front of the control list in
    // their order (each once), the others after them in theirs, in one pass;
    // then arranges as a move does.
    void OrderToolBarControls(const std::vector<TControl*>& First);
    void MoveUpInRUList(TControl* AControl);
    int32_t GetRequiredLength() const;
    // Every toolbar button (or only every menu button) sizes itself again.
    void AdjustButtonSizes(bool MenuButtonsOnly);
    void Update() override;
    // Docks the toolbar into ADockPanel (nothing for null or the panel it
    // is docked in) and frees the window it floated in.
    void SetAdvDockPanel(TAdvDockPanel* ADockPanel);
    // Docks the toolbar into ADockPanel (nothing for null), also when it
    // already sits there, and frees a window it kept from floating before.
    void Dock(TAdvDockPanel* ADockPanel);
    // Hit tests in client coordinates.
    bool PtInDragGrip(const TPoint& P) const;
    bool PtInRightHandle(const TPoint& P) const;
    bool PtInFloatingCaption(const TPoint& P) const;
    bool PtInCloseButton(const TPoint& P) const;
    bool PtInOptionButton(const TPoint& P) const;
    TAdvCustomToolBarButton* ButtonAtPos(int X, int Y) const;
    void RightHandleClick();
    void CaptionOptionClick();
    bool GetHotPopupIndicator() const { return FHotPopupIndicator; }
    bool GetDownPopupIndicator() const { return FDownPopupIndicator; }
    bool GetHotCloseBtn() const { return FHotCloseBtn; }
    bool GetHotCustomizedBtn() const { return FHotCustomizedBtn; }
    bool GetCapOptIndicatorHot() const { return FCapOptIndicatorHot; }
    bool GetCapOptIndicatorDown() const { return FCapOptIndicatorDown; }
    int32_t GetStepHover() const { return FStepHover; }
    bool GetHoverFading() const { return FTimer != nullptr; }
    int32_t GetOptionStepHover() const { return FOptionStepHover; }
    bool GetOptionFading() const { return FOptionTimer != nullptr; }
    // How many looks the paint cache holds now (0 when every paint so far
    // was drawn straight).
    int PaintCacheLooks() const;

protected:
    void Paint() override;
    bool PaintsAtAnyOrigin() const override { return true; }
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CMHintShow(TMessage& Message);
    bool MenuKeyDown(TMessage& Message);
    bool PageKeyDown(TMessage& Message);
    bool WMGetDlgCode(TMessage& Message);
    void CMFocusChanged(TMessage& Message);
    // The pager of the toolbar's page (or of the group a clone stands for)
    // shows the hints of disabled controls.
    bool ShowDisabledControlsHint() const;
    TControl* FHintCtrl = nullptr;
    bool WMSysCommand(TMessage& Message);
    // Alt+letter (or a letter in the menu loop): the accelerator's button
    // drops down or is clicked; true when one took it.
    bool CMDialogChar(TMessage& Message);
    // A letter typed in the menu mode goes the accelerators' way.
    bool MenuLoopChar(TMessage& Message);
    bool IsSelectableMenuButton(TControl* C) const;
    int SelectableIndexOf(TAdvCustomToolBarButton* B) const;
    int SelectableCount() const;
    bool FMenuResult = false;
    bool FCaptureChangeCancels = false;
    void OptionWindowHidden(TObject* Sender);
    // Frees the option drop-down, cut loose from the toolbar first.
    void FreeOptionWindow();
    // The toolbar sizes itself along its length (UpdateSize); the
    // framework's fit to the children's extent does not apply.
    bool CanAutoSize(int& NewWidth, int& NewHeight) override {
        (void)NewWidth;
        (void)NewHeight;
        return false;
    }
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void CMControlChange(TMessage& Message);
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    // The small handlers WndProc's switch calls.
    void CMShowingChanged(TMessage& Message);
    void CMWantSpecialKey(TMessage& Message);
    void WMKeyDown(TMessage& Message);
    void WMSysKeyDown(TMessage& Message);
    void WMCaptureChanged(TMessage& Message);
    void CompactWindowHidden(TMessage& Message);
    void RegisteredMessage(TMessage& Message);
    void ApplyStylerToControls();
    bool RightHandleShown() const;
    TDragGripStyle EffectiveGripStyle() const;
    // The steps of Paint.
    struct TPaintContext;
    struct TBackgroundLook;
    TPaintContext PaintContext() const;
    TBackgroundLook BackgroundLook(const TPaintContext& Ctx) const;
    void PaintBackgroundFill(TCanvas* ACanvas, const TPaintContext& Ctx, const TBackgroundLook& Look);
    void PaintBevel(TCanvas* ACanvas);
    // The styler names a bevel: rounded corners are then left alone and the
    // frame is a plain rectangle, whether or not the bevel is drawn.
    bool BevelSet() const;
    // B as the corners and the frame use it: over the caption band too when
    // the corners are rounded.
    TRect FrameRect(const TPaintContext& Ctx, const TBackgroundLook& Look) const;
    using TCornerPixels = std::vector<std::pair<TPoint, TColor>>;
    TCornerPixels RoundedCornerPixels(const TPaintContext& Ctx, const TBackgroundLook& Look) const;
    void PaintRoundedCorners(TCanvas* ACanvas, const TCornerPixels& Pixels);
    // Everything Paint draws before the MDI buttons, into ACanvas.
    void PaintUpToBorder(TCanvas* ACanvas, const TPaintContext& Ctx, const TBackgroundLook& Look,
                         const TCornerPixels& Corners);
    void PaintBorder(TCanvas* ACanvas, const TPaintContext& Ctx, const TBackgroundLook& Look);
    void PaintGroupEdge(TCanvas* ACanvas, const TPaintContext& Ctx, const TBackgroundLook& Look, const TRect& B);
    void PaintRightHandleCorners(TCanvas* ACanvas, const TRect& Face, TColor C, TColor To);
    void PaintRightHandleGlyphs(TCanvas* ACanvas, const TRect& H);
    void PaintFloatingCaption(TCanvas* ACanvas);
    struct TCaptionLook {
        TColor Color, ColorTo, Border, Text;
    };
    TCaptionLook GroupCaptionLook(TGroupAppearance* TabGroup, TToolBarAppearance* Tones, bool Fading,
                                  bool HotLook) const;
    // True when the steps up to the border can come from the paint cache;
    // Key then holds everything their pixels depend on.
    bool PaintCacheKey(const TPaintContext& Ctx, const TBackgroundLook& Look, const TCaptionLook& Caption,
                       const TCornerPixels& Corners, std::vector<uint32_t>& Key) const;
    void PaintGroupCaption(TCanvas* ACanvas, TGroupAppearance* TabGroup, TToolBarAppearance* Tones, bool Fading,
                           bool HotLook);
    void DrawCaptionOptionIndicator(TCanvas* ACanvas);
    TGDIPPicture* CaptionOptionPicture() const;
    void OptionPictureChanged(TObject* Sender);
    void DrawCaptionButtonFace(const TRect& R, bool Down, bool Hot, TColor& CrossColor);

    TAntiAlias FAntiAlias = aaClearType;
    TDbgList* FATBControls;
    TDbgList* FLUHidedControls;
    TOptionSelectorWindow* FOptionWindow = nullptr;
    TControlSelectorPanel* FOptionWindowPanel = nullptr;
    TComponent* FCustomizer = nullptr;
    TCursor FOldCursor = crDefault;
    TDbgList* FSeqControlList;
    bool FInternalControlUpdation = false;
    bool FUpdatingControls = false;
    bool FAllowBoundChange = false;
    bool FDoCheckBoundChange = false;
    bool FAutoRUL = true;
    int32_t FRow = -1;
    bool IsHorizontalBar() const { return FPosition == daTop || FPosition == daBottom; }
    // A group on a ribbon page or its clone in a compact window.
    bool IsGroupHosted() const;
    // AutoSize and AutoPositionControls may be switched off.
    bool MaySwitchOffAutoLayout() const;
    IAdvToolBarDockSite* DockSite() const;
    bool DockedInSite() const { return FToolBarState == tsDocked && DockSite() != nullptr; }
    int32_t StartOffset() const;
    bool HandleCounted() const { return FShowPopupIndicator; }
    bool ShownForLayout(TControl* c) const;
    void ParkControl(TControl* c, bool horizontal);
    // False when the control's handlers freed this toolbar.
    [[nodiscard]] bool TakeBack(TControl* c);
    int32_t Extent(TControl* c) const;
    int32_t EndEdge(TControl* c) const;
    bool IsSeparator(TControl* c) const;
    void GroupBounds(int index, int& first, int& last, bool ShownBounds = false) const;
    bool GroupHasShown(int index, TControl* except, bool ShownBounds = false) const;
    TControl* BorderingSeparator(int index, bool hidden, bool ShownBounds = false) const;
    // A shown control that is no separator lies before (Before) or after the
    // index; Also counts as shown.
    bool ShownButtonBeside(int index, bool Before, TControl* Also = nullptr) const;
    // While the overflow hides a control that is no separator, hides every
    // shown separator with no shown control beside it on one side.
    void HideLoneSeparators();
    bool HidesButtons() const;
    // The reveal of the overflow: hidden controls come back while they fit.
    [[nodiscard]] bool RevealHiddenControls(int room);
    // The ribbon-page layout of groups and compact clones: places the
    // controls in columns, never sizes them.
    void ArrangePageControls();
    // The needed length N, the full length L and the thickness T of the
    // toolbar as its controls lie now.
    void MeasureLengths(int32_t& N, int32_t& L, int32_t& T) const;
    // A control's extent across the toolbar as the thickness counts it.
    int32_t ThicknessOf(TControl* c) const;
    // The group's constraints, length and height from its measures.
    void UpdateGroupSize(int32_t N, int32_t L, int32_t T);
    // Large glow buttons whose height the group's row gives take it again.
    void FitLargeButtonsToRow();
    // The large size of each glow button that a size step made smaller.
    TCustomAdvToolBarStyler* FInternalToolBarStyler;
    TCustomAdvToolBarStyler* FToolBarStyler = nullptr;
    TCustomAdvToolBarStyler* FCurrentToolBarStyler;
    bool FParentStyler = true;
    int32_t FDragGripWidth = 7;
    int32_t FPopupIndicatorWidth = 14;
    TDockAlign FPosition = daTop;
    TToolBarState FToolBarState = tsDocked;
    bool FFullSize = false;
    TDockableTo FDockableTo{daLeft, daTop, daRight, daBottom};
    String FCaption;
    TFont* FCaptionFont;
    bool FShowOptionIndicator = true;
    bool FShowClose = true;
    int32_t FCaptionHeight = 16;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    bool FShowRightHandle = true;
    TPersistence* FPersistence;
    TAdvHintInfo* FOfficeHint;
    TPopupMenu* FOptionMenu = nullptr;
    bool FAllowFloating = true;
    bool FLocked = false;
    bool FAutoOptionMenu = false;
    String FHintOptionButton;
    String FHintCloseButton;
    String FTextAutoOptionMenu = L"Add or Remove Buttons";
    String FTextOptionMenu = L"Options";
    bool FAutoArrangeButtons = true;
    bool FAutoMDIButtons = false;
    bool FAutoDockOnClose = false;
    bool FShowCaption = false;
    AdvToolBar::TCaptionPosition FCaptionPosition = AdvToolBar::cpTop;
    TAlignment FCaptionAlignment = taLeftJustify;
    bool FHot = false;
    bool FAutoPositionControls = true;
    String FCompactCaption;
    int32_t FCompactImageIndex = -1;
    bool FParentOptionPicture = true;
    bool FPropertiesLoaded = false;
    TDockMode FDockMode = dmAll;
    bool FInternalControlPositioning = false;
    bool FDestroying = false;
    TMainMenu* FMenu = nullptr;
    TMainMenu* FMergedMenu = nullptr;
    // MDI buttons: the form's hook, the maximized child, the buttons' looks.
    TWindowHook FMDIFormHook;
    TForm* FMDIChildForm = nullptr;
    bool FMDIButtonsVisible = false;
    bool FMDIDownCloseBtn = false, FMDIHotCloseBtn = false;
    bool FMDIDownMaxBtn = false, FMDIHotMaxBtn = false;
    bool FMDIDownMinBtn = false, FMDIHotMinBtn = false;
    void MDIFormHookProc(TMessage& Message);
    void RemoveMDIHook();
    // The MDI window list's entries and the items made from them for the
    // dropped-down window menu.
    std::vector<std::pair<String, TForm*>> FMDIChildMenuSL;
    std::vector<TMenuItem*> FMDIChildMenuList;
    void AddMDIChildMenuItems(TMenuItem* ADropped);
    void RemoveMDIChildMenuItems();
    void MDIChildMenuClick(TObject* Sender);
    void MDIListNotification(TComponent* AComponent);
    // The maximized active child while the buttons may act, else null.
    TForm* MaximizedMDIChild();
    bool FindShortCutControl(TWinControl* AParent, TShortCut AShortCut, bool ControlList);
    void BuildMergedMenuButtons();
    void RemoveMergedMenuButtons();
    TAdvPopupMenu* FTempMenu = nullptr;
    bool FInMenuLoop = false;
    bool FMenuFocused = false;
    bool FMenuDropped = false;
    TAdvCustomToolBarButton* FMenuButton = nullptr;
    TAdvCustomToolBarButton* FLastMenuButton = nullptr;
    TAdvCustomToolBarButton* FHotButton = nullptr;
    TMenuItem* FButtonMenu = nullptr;
    uint32_t FMenuGeneration = 0;
    // Design time: the images the menu had when the bar was built (a
    // change of them rebuilds the bar).
    TCustomImageList* FMenuImages = nullptr;
    // Design time: change events of the menu still to be let pass unanswered
    // after its image list changed (one per item but the one that noticed).
    int32_t FTempMenuItemCount = 0;
    TAdvCustomToolBarButton* FNextMenuHotButton = nullptr;
    TTimer* FMenuItemTimer = nullptr;
    void MenuItemTimerTick(TObject* Sender);
    friend struct TMenuBarTracking;
    // A size step of a ribbon group holds the group's own layout meanwhile.
    int32_t FSizeAtDock = 26;
    int32_t FFloatingRows = 1;
    int32_t FMaxLength = 60;
    int32_t FMinLength = 60;
    int32_t FUpdateCount = 0;
    bool FShowPopupIndicator = true;
    bool FHotPopupIndicator = false;
    bool FDownPopupIndicator = false;
    bool FHotCustomizedBtn = false;
    bool FDownCustomizedBtn = false;
    bool FHotCloseBtn = false;
    bool FDownCloseBtn = false;
    bool FCapOptIndicatorHot = false;
    bool FCapOptIndicatorDown = false;
    bool FActive = false;
    bool FFirstRun = true;
    // The drawn background (caption band, fill, bevel, corners, border) per
    // look; made at the first paint that can use it.
    std::shared_ptr<TLookCache> FPaintCache;
    bool FFirstShowing = true;
    String FWideCaption;
    // Hover fade of a ribbon-page toolbar (null until used) and its position.
    TTimer* FTimer = nullptr;
    int32_t FStepHover = 0;
    int32_t FTimeInc = 20;
    TGlowState FGlowState = gsNone;
    // Starts (or turns) the hover fade of a ribbon group: +20 or -20 a tick.
    void StartHoverFade(int32_t Step);
    // Fade of the caption option indicator: hover (gsHover) or press (gsPush).
    TTimer* FOptionTimer = nullptr;
    int32_t FOptionStepHover = 0;
    int32_t FOptionStepPush = 0;
    int32_t FOptionTimeInc = 20;
    TGlowState FOptionGlowState = gsNone;
    void StartOptionFade(int32_t Step, TGlowState State);
    // Repaints only the caption option indicator, or the caption band.
    void InvalidateOptionIndicator();
    void InvalidateCaptionBand();
    void OptionFadeTimer(TObject* Sender);
    void HoverFadeTimer(TObject* Sender);
    TGDIPPicture* FIOptionPicture = nullptr;
    TGDIPPicture* FIOptionDisabledPicture = nullptr;
    TDbgList* FRUControls;

public:
    // Finds the styler in force again: the container's while ParentStyler
    // hands one down, else its own (dropped when it goes); restyles the
    // controls only when the styler in force changed.
    void ResolveStyler();
    // The buttons size themselves for the styler in force and the controls
    // take its look (not while loading: Loaded does it).
    void RestyleControls();

    // Colour tones of the ribbon, applied and cleared by the pager: the
    // group's glow buttons (and those in its containers) and its compact
    // button take the tones; clearing gives the styler's look back.
    void ApplyColorTones();
    void ResetColorTones();
    // The page that answers for the owning pager: the toolbar's own, or for
    // a clone in a compact window that of the group the clone stands for.
    IAdvToolBarPage* GetOwningPage() const;
    bool PagerUsesColorTones() const;
    // A compact group whose controls were shown or hidden measures its clone
    // again and has its page fit its groups anew.
    void UpdateControlsVisibility();
    // The clone of a folded group takes the group's look and settings and,
    // with MoveControls, its controls in their order and its caption.
    void SyncClone(bool MoveControls);
    // A ribbon-page toolbar without a visible control takes no length.
    bool GetHideOnEmpty() const { return FHideOnEmpty; }
    void SetHideOnEmpty(bool Value);
    // Tops of up to three button rows of a ribbon group (-100: none).
    void UpdateButtonRows();
    int32_t GetButtonRow(int Index) const { return Index >= 0 && Index < 3 ? FButtonRows[Index] : -100; }
    // Hooks of the glow buttons of a ribbon group (bound as they join): the
    // row height of large buttons, the key-tip placement (the keyboard is
    // GlowButtonKeyDown).
    void GlowButtonSetSize(TObject* Sender, int& W, int& H);
    void GlowButtonGetShortCutHintPos(TObject* Sender, TButtonSizeState ButtonSizeState, TShortCutHintPos& Pos);
    // Hook of the glow buttons of a docked toolbar: a click closes the
    // option drop-down.
    void GlowButtonInternalClick(TObject* Sender);

private:
    // A control joining the toolbar takes the tones or the styler's look,
    // and on a ribbon page or in a dock panel the toolbar's hooks.
    void PrepareJoiningControl(TControl* AControl);
    // A control leaving drops the hooks that point at this toolbar.
    void UnhookLeavingControl(TControl* AControl);
    const TColorTones* PagerColorTones() const;
    // Gives a folded group's compact button the pager's tones.
    void ToneCompactButton();
    void CompactPictureChanged(TObject* Sender);
    bool FHideOnEmpty = false;
    int32_t FButtonRows[3] = {-100, -100, -100};
    bool FCompactMode = false;
    String FWideCompactCaption;
    String FCompactShortCutHint;
    TGDIPPicture* FICompactPicture = nullptr;
    TCloseQueryEvent FOnCompactCloseQuery;

    // Internals: the layout's control lists, the menu bar's upkeep, the
    // direct repaints of the pointer handling, and the interfaces the
    // toolbar serves its items and its floating window through.
    bool FCompactShortCutHintShowing = false;
    // Lists a child without the public operation's checks (an item binding
    // itself to the toolbar).
    friend class TAdvCustomToolBarControl;
    // A size step of a ribbon group holds the group's own layout and reads
    // its sequence list (AdvToolBarCompact).
    friend class TSizeStepScope;
    void ListControl(TControl* AControl);
    int32_t FloatingRowCount() override { return FFloatingRows; }
    void SetFloatingRowCount(int32_t Rows) override { SetFloatingRows(Rows); }
    bool FloatingSizeForRows(int32_t Rows, int32_t& AWidth, int32_t& AHeight) override {
        return GetFloatingSizeForRows(Rows, AWidth, AHeight);
    }
    void BuildSequenceList(TDbgList* List, bool OnlyVisible) const;
    int FindInsertIndex(int CurIndex, int X, int Y) const;
    int MoveControlToIndex(int Index, int X, int Y);
    void ControlInserted(TControl* AControl);
    void ControlRemoved(TControl* AControl);
    void ControlMoved(TControl* AControl);
    [[nodiscard]] bool RestoreHiddenControls();
    void RevealFittingControls();
    // Repaint one part directly (the pointer handling's hot and down looks).
    void DrawDragGrip();
    void DrawRightHandle();
    void DrawCloseButton();
    void DrawOptionButton();
    // The menu's change event at design time: the changed top-level item's
    // button follows it; a change of the whole menu, a new top-level item or
    // a new image list rebuilds the bar.
    void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild);
    // Gives the menu item's sub-items back after the menu closed.
    void RestoreButtonMenu();
    // A popup that borrows the menu item's sub-items for the button's drop-down.
    TAdvPopupMenu* LendItemMenu(TAdvCustomToolBarButton* Button, TMenuItem* Item);
    // Where the button's drop-down opens, in screen coordinates.
    TPoint ButtonMenuPosition(TAdvCustomToolBarButton* Button, TAdvPopupMenu* Popup, int VisibleItems);
    // The button after its drop-down closed.
    void SettleMenuButton(TAdvCustomToolBarButton* Button, bool StillModal);
    // Frees the buttons the toolbar made for its menu's top-level items.
    void FreeMenuButtons();
    TCustomAdvToolBarStyler* ItemHostStyler() override { return FCurrentToolBarStyler; }
    TCustomImageList* ItemHostImages() override { return FImages; }
    TCustomImageList* ItemHostDisabledImages() override { return FDisabledImages; }
    void ItemHostClicking(TControl*) override {}

    // Builds the layout-order control list from the children.
    void BuildControlList();
    void RestorePagerFocus();
    TWinControl* GetFirstFocusControl(bool FocusableOnly);
    TWinControl* GetLastFocusControl(bool FocusableOnly);
    void RepaintTransparentControls();
    void EnterMenuMode(TAdvCustomToolBarButton* B);
    // The closed notice of drop-down number Generation; a notice of an
    // earlier drop-down arriving while a later menu is open is ignored.
    void MenuClosed(uint32_t Generation);
    // With Images: every item resizes and every button rebuilds its shade.
    void UpdateImagesShade();
    // Each control fits itself to the images; false once a handler freed
    // the bar.
    bool AdjustControlSizes();
    // Repaints every toolbar container of the control list.
    void UpdateContainers();

    // ---- Docking, dragging, floating (AdvToolBarDock.cpp) ----
public:
    using TDockedEvent = Delegate<void(TObject* Sender, TAdvDockPanel* AdvDockPanel)>;
    using TCanFloatEvent = Delegate<void(TObject* Sender, bool& Allow)>;
    void BeforeDestruction() override;
    bool CanDockTo(TAdvDockPanel* ADockPanel);
    // Starts floating at (X, Y) on the screen, or at the cursor without UsePoint.
    void MakeFloating(int32_t X, int32_t Y, bool UsePoint);
    void SetToolBarFloating(TPoint P);
    // Left and Top, or the floating window's screen position while floating.
    TPoint GetToolBarPosition() const;
    void CloseFloating();
    void LoadPosition();
    void SavePosition();
    void TrackDrag(TShiftState Shift, int32_t X, int32_t Y);
    void DragMoveTo(int32_t X, int32_t Y);
    void StopDrag();
    TAdvDockPanel* GetAdvDockPanel() const { return FCurrentDock; }
    void SetCurrentDock(TAdvDockPanel* Value) { FCurrentDock = Value; }
    TAdvDockPanel* GetLastDock() const { return FLastDock; }
    // The window list names forms too: the form a floating toolbar follows
    // keeps its link while the list still holds it; so do its controls.
    bool StillRefersTo(const TComponent* AComponent) const override;
    TFloatingWindow* GetFloatingWindow() const { return FFloatingWindow; }
    // Whether the floating toolbar watches its form (shown and hidden with it).
    bool GetFloatTimerRunning() const;
    // Length limits along the dock row (a FullSize toolbar spans its row).
    // The rows read a toolbar's room from its size constraints along the row.
    // Each limit may size the toolbar, whose resize handlers may free it (or
    // its panel and it with it): false once it went.
    [[nodiscard]] bool SetLengthLimits(int32_t AMinLength, int32_t AMaxLength) {
        FMinLength = AMinLength;
        FMaxLength = AMaxLength;
        TSizeConstraints* k = GetConstraints();
        const bool horizontal = FPosition == daTop || FPosition == daBottom;
        TFreeGuard alive(this);
        if (horizontal)
            k->SetMinWidth(AMinLength);
        else
            k->SetMinHeight(AMinLength);
        if (alive.Freed()) return false;
        if (horizontal)
            k->SetMaxWidth(AMaxLength);
        else
            k->SetMaxHeight(AMaxLength);
        return !alive.Freed();
    }
    bool GetDraging() const { return FDraging; }
    bool GetPersistSettingLoaded() const { return FPersistSettingLoaded; }
    TDockedEvent OnDocked;
    TCanFloatEvent OnCanFloat;

protected:
    // A press on the grip or the floating caption starts a drag; true when it did.
    bool DockMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    // While floating, the window follows its form's visibility every 40 ms.
    void StartFloatTimer();
    void StopFloatTimer();
    void FloatTimer(TObject* Sender);
    // The docking side's messages (visibility, the window going); true when handled.
    bool DockWndProc(TMessage& Message);
    // The current styler of the panel the toolbar last docked in, null
    // without one or while it goes.
    TCustomAdvToolBarStyler* LastDockStyler() const;
    // Styler is the internal styler of the panel the toolbar last docked in.
    bool IsLastDockInternalStyler(TCustomAdvToolBarStyler* Styler) const;
    // The docking side's part of Notification (the last dock panel going).
    void DockNotification(TComponent* AComponent);

private:
    // LoadPosition's reading, its unreadable values read as defaults.
    void ReadPosition();
    struct TDockCandidate {
        TAdvDockPanel* Panel;
        TRect Rect;
    };
    void BuildDockList();
    void UpdateDockListRects();
    TAdvDockPanel* FCurrentDock = nullptr;
    TAdvDockPanel* FLastDock = nullptr;
    TFloatingWindow* FFloatingWindow = nullptr;
    TCustomForm* FParentForm = nullptr;
    bool FDraging = false;
    bool FAutoHiding = false;
    bool FPersistSettingLoaded = false;
    int32_t FOldMouseX = 0;
    int32_t FOldMouseY = 0;
    TTimer* FFloatTimer = nullptr;
    std::vector<TDockCandidate> FDockList;
    // ---- end of docking, dragging, floating ----
};

class TAdvToolBar : public TAdvCustomToolBar {
    T_CLASS(TAdvToolBar, TAdvCustomToolBar)
public:
    using TAdvCustomToolBar::TAdvCustomToolBar;
};

// ---------------------------------------------------------------------------
// Menu-bar hooks
//
// While a menu-bar toolbar has a button's menu dropped down, a message-filter
// hook of the thread watches the menu's own loop: the pointer moving onto
// another menu button of the bar, or Right on an item without sub-items and
// Left on an item of the menu's top level, close the menu and open that
// button's instead. In the keyboard menu mode a get-message hook hands the
// keys to the toolbar while no menu is open. Both are receivers of the
// thread's message hooks (ThreadMessageHooks.h), the toolbar the receiver:
// there is one tracking of each kind at a time, and a toolbar that goes is
// dropped from the hook.

// The dropped-down menu being tracked.
struct TMenuBarTracking {
    TAdvCustomToolBar* ToolBar = nullptr;
    // The tracked menu button's position in the toolbar's control list.
    int ButtonIndex = -1;
    // The item last selected in the open menu (from WM_MENUSELECT).
    TMenuItem* LastMenuItem = nullptr;
    bool Initialised = false;
    // The menu closes without leaving the menu mode (Esc, or moving to
    // another button).
    bool StillModal = false;
    TPoint LastMousePos;

    // The tracking toolbar receives the message-filter hook.
    bool Hooked() const;
    // The hook's handler: mirrors the arrows of a right-to-left menu before
    // the rest of the chain sees them; once the next hook has passed on a
    // menu message, filters it.
    void HookMessage(int Code, WPARAM WParam, MSG& Msg);
    void AfterNextHook(int Code, WPARAM WParam, MSG& Msg, LRESULT NextResult);
    static void Filter(MSG* Msg);
    static TAdvCustomToolBarButton* FindButton(bool Forward);
};

// The toolbar in keyboard menu mode.
struct TMenuBarKeyTracking {
    TAdvCustomToolBar* ToolBar = nullptr;

    // The toolbar receives the get-message hook.
    bool Hooked() const;
    void HookMessage(int Code, WPARAM WParam, MSG& Msg);
};

TMenuBarTracking& MenuBarTracking();
TMenuBarKeyTracking& MenuBarKeyTracking();

// Records the toolbar and the index of its button whose menu drops down and
// installs the message-filter hook (unless installed).
void InstallMenuBarMsgFilterHook(TAdvCustomToolBar* ToolBar, int ButtonIndex);
// Unhooks and forgets the tracking.
void ReleaseMenuBarMsgFilterHook();
void InstallMenuBarKeyHook(TAdvCustomToolBar* ToolBar);
void ReleaseMenuBarKeyHook();
// A toolbar that goes takes the hooks that point at it along.
void ReleaseMenuBarHooks(TAdvCustomToolBar* ToolBar);
// From the tracked button, the next (or previous) visible, enabled toolbar
// button of the tracking toolbar, wrapping around; null when none.
TAdvCustomToolBarButton* FindMenuBarButton(bool Forward);
