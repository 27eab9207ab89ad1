// Ribbon groups that make room: the size steps of a group's glow buttons
// (large to label to glyph and back, measured or applied), and the compact
// state in which a whole group folds into one drop-down glow button whose
// controls move to a clone of the group in a TCompactWindow.
//
// The group's compact state lives in its compact window (owned by the group
// while it is compact), so a group and its clone find each other through it.
#pragma once

#include "AdvGlowButton.h"
#include "AdvPopupForm.h"
#include "AdvToolBar.h"
#include "Forms.h"
#include "Timers.h"

#include <map>
#include <utility>
#include <vector>

// What holds ribbon groups (the ribbon pager) hears when a compact group's
// window closed, so that it can open the neighbouring one under the mouse.
class ICompactGroupHost {
public:
    virtual void CompactWindowHidden(TAdvGlowButton* Button) = 0;

protected:
    ~ICompactGroupHost() = default;
};

// The borderless stay-on-top window below a compact group that holds the
// clone of the group with all its controls. The pop-up base keeps its owner,
// its hide timer and HideOnDeActivate; the window handles its activation
// itself (see WMActivate).
class TCompactWindow : public TAdvPopupForm,
                       public IRibbonPaintContextOwner,
                       public IAdvToolBarDropDownWindow,
                       public IAdvToolBarContainer {
    T_PUBLISHED_CLASS(TCompactWindow, TAdvPopupForm)
public:
    // The clone's controls show their office tips below the clone, as the
    // ribbon's do below their group.
    TAdvContainerRole ContainerRole() const override { return crCompactWindow; }
    explicit TCompactWindow(TComponent* AOwner) : TCompactWindow(AOwner, 0) {}
    TCompactWindow(TComponent* AOwner, int Dummy);
    ~TCompactWindow() override;
    // The clone is drawn as the ribbon of the group it stands for wants it.
    const TRibbonPaintContext& RibbonPaintContext() const override;
    TAdvCustomToolBar* DropDownSourceToolBar() const override { return FSourceToolBar; }

    TAdvCustomToolBar* GetAdvToolBar() const { return FAdvToolBar; }
    void SetAdvToolBar(TAdvCustomToolBar* Value) { FAdvToolBar = Value; }
    TAdvGlowButton* GetDropDownButton() const { return FDropDownButton; }
    // The button is told when the window hides: the window hears when the
    // button goes first (a group freed while its window is open).
    void SetDropDownButton(TAdvGlowButton* Value);

    // Sized to the clone with a 1-pixel frame in the styler's colour.
    void SetWindowSize();
    // A rounded window region with 4 x 4 corners.
    void UpdateRegion();
    bool CanHideOnDeActivate();
    // The top-level window above the owner, none when it has no parent.
    HWND TopLevelOwnerWindow();

    // The group this window serves and what it had before it was folded.
    TAdvCustomToolBar* FSourceToolBar = nullptr;
    TAdvGlowButton* FCompactBtn = nullptr;
    bool FOldAutoPosition = true;
    bool FOldAutoSize = true;
    bool FOldAutoArrangeButtons = true;
    bool FCompactSmallest = false;
    // Set while the group folds or unfolds.
    bool FCompactChanging = false;
    // The visibility of the clone's controls when they last were laid out
    // (true = visible), in control-list order.
    std::vector<bool> FCtrlVisList;
    // The object whose member is the compact button's click (freed here).
    TObject* FCompactHandler = nullptr;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void Paint() override;
    void DoHide() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void PopupActivated() override;
    void PopupDeactivated() override;
    // The hide timer's tick: the window hides, its button pops up, and the
    // group's host may open the compact group now under the mouse.
    void DeActivateHide() override;

private:
    void WMActivate(TMessage& Message);
    void WMNCHitTest(TMessage& Message);
    TAdvCustomToolBar* FAdvToolBar = nullptr;
    TAdvGlowButton* FDropDownButton = nullptr;
    // Set while the window is shown and active: its hiding refocuses the
    // group once.
    bool FRefocusOnHide = false;
};

// ---------------------------------------------------------------------------
// Size steps of a group on a ribbon page (or of a clone in a compact
// window). Each returns the width the step gains (shrink) or needs (grow),
// 0 when no step is possible, and the size state the step gives its buttons.
// A step always takes at least two neighbouring buttons.

int GetShrinkGain(TAdvCustomToolBar* ToolBar, TButtonSizeState& State);
int ShrinkButtons(TAdvCustomToolBar* ToolBar, TButtonSizeState& State, bool Apply = true);
int GetGrowGain(TAdvCustomToolBar* ToolBar, TButtonSizeState& State);
int GrowButtons(TAdvCustomToolBar* ToolBar, TButtonSizeState& State, bool Apply = true);
void ShrinkToSmallest(TAdvCustomToolBar* ToolBar);

// While one lives, the size steps measure each button in each size state
// once: a page's fitting pass measures the same buttons over and over, and
// a button's measure does not change during the pass.
class TButtonMeasureScope {
public:
    TButtonMeasureScope();
    ~TButtonMeasureScope();
    TButtonMeasureScope(const TButtonMeasureScope&) = delete;
    TButtonMeasureScope& operator=(const TButtonMeasureScope&) = delete;

private:
    bool FOuter = false;
    // The measures by button and size state (the outermost scope's only).
    std::map<std::pair<TControl*, int>, TSize> FMeasures;
};
void GrowToLargest(TAdvCustomToolBar* ToolBar);

// ---------------------------------------------------------------------------
// Compact state

// The compact window of a compact group, null for an expanded one.
TCompactWindow* CompactWindowOf(TAdvCustomToolBar* ToolBar);
bool GetCompact(TAdvCustomToolBar* ToolBar);
// Groups folded by the page can be unfolded by it.
bool CanAutoCompact(TAdvCustomToolBar* ToolBar);
// Folds the group (on a ribbon page, loaded) into its drop-down button, or
// unfolds it with every control back at its place.
void SwitchCompact(TAdvCustomToolBar* ToolBar, bool Compact);
// The compact width: the larger of 45 and the button's large width.
int GetCompactWidth(TAdvCustomToolBar* ToolBar);
// The expanded width; for a compact group its clone's, shrunk to its
// smallest once.
int GetExpandedWidth(TAdvCustomToolBar* ToolBar);
// Drops the group's controls down below its compact button.
void ShowCompactWindow(TAdvCustomToolBar* ToolBar);
void HideCompactWindow(TAdvCustomToolBar* ToolBar);
// The group's compact drop-down button, null when it is expanded.
TAdvGlowButton* CompactButtonOf(TAdvCustomToolBar* ToolBar);
// Sets the flag that the next drop-down lays the clone out at full size.
void SetCompactSmallest(TAdvCustomToolBar* ToolBar, bool Value);
