// The office pager: a tab control with office-style tabs on any side, whose
// pages (TAdvOfficePage) are containers for the controls of one tab, and the
// pager styler with the tab and page appearances shared by its pagers.
#pragma once

#include "AdvHintInfo.h"
#include "AdvStyleIF.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStyler.h"

#include <vector>

class TAdvOfficePager;
class TAdvOfficePage;

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
T_ENUM_INFO(TTabPosition, tpTop, tpBottom, tpLeft, tpRight);

enum TImagePosition { ipLeft, ipTop, ipRight, ipBottom };
T_ENUM_INFO(TImagePosition, ipLeft, ipTop, ipRight, ipBottom);

enum TCloseOnTabPos { cpRight, cpLeft };
T_ENUM_INFO(TCloseOnTabPos, cpRight, cpLeft);

// The pager unit's own appearance classes (the ribbon has classes of these
// names too).
namespace AdvOfficePager {

// The page background: an upper gradient and a lower mirror gradient.
class TVistaBackground : public TPersistent {
    T_CLASS(TVistaBackground, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATB_VALUE(int32_t, Steps, 64)
    ATB_VALUE(TColor, Color, clWhite)
    ATB_VALUE(TColor, ColorTo, clWhite)
    ATB_VALUE(TColor, ColorMirror, clSilver)
    ATB_VALUE(TColor, ColorMirrorTo, clWhite)
    ATB_VALUE(TColor, BorderColor, clGray)
public:
    // Upper half Color..ColorTo, lower half ColorMirror..ColorMirrorTo, frame.
    void Draw(TCanvas* Canvas, const TRect& R) const;

private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
};

// Tab colours per state.
class TTabAppearance : public TPersistent {
    T_CLASS(TTabAppearance, TPersistent)
public:
    TTabAppearance();
    ~TTabAppearance() override;
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    TGradientBackground* GetBackGround() const { return FBackGround; }
    void SetBackGround(TGradientBackground* Value) { FBackGround->Assign(Value); }
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    ATB_VALUE(TColor, BorderColor, clBtnFace)
    ATB_VALUE(TColor, BorderColorHot, clBlue)
    ATB_VALUE(TColor, BorderColorSelected, clBtnFace)
    ATB_VALUE(TColor, BorderColorSelectedHot, clNone)
    ATB_VALUE(TColor, BorderColorDisabled, clNone)
    ATB_VALUE(TColor, BorderColorDown, clNone)
    ATB_VALUE(TColor, Color, clBtnFace)
    ATB_VALUE(TColor, ColorTo, clWhite)
    ATB_VALUE(TColor, ColorSelected, clWhite)
    ATB_VALUE(TColor, ColorSelectedTo, clBtnFace)
    ATB_VALUE(TColor, ColorDisabled, clNone)
    ATB_VALUE(TColor, ColorDisabledTo, clNone)
    ATB_VALUE(TColor, ColorHot, clYellow)
    ATB_VALUE(TColor, ColorHotTo, clNone)
    ATB_VALUE(TColor, ColorMirror, clWhite)
    ATB_VALUE(TColor, ColorMirrorTo, clWhite)
    ATB_VALUE(TColor, ColorMirrorHot, clNone)
    ATB_VALUE(TColor, ColorMirrorHotTo, clNone)
    ATB_VALUE(TColor, ColorMirrorSelected, clWhite)
    ATB_VALUE(TColor, ColorMirrorSelectedTo, clWhite)
    ATB_VALUE(TColor, ColorMirrorDisabled, clNone)
    ATB_VALUE(TColor, ColorMirrorDisabledTo, clNone)
    ATB_VALUE(TColor, TextColor, clBlue)
    ATB_VALUE(TColor, TextColorHot, clBlue)
    ATB_VALUE(TColor, TextColorSelected, clBlue)
    ATB_VALUE(TColor, TextColorDisabled, clWhite)
private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    void SubChanged(TObject*) { Changed(); }
    TGradientBackground* FBackGround;
    TFont* FFont;
};

}  // namespace AdvOfficePager

// The geometry of the tab strip.
class TPagerTabSettings : public TPersistent {
    T_CLASS(TPagerTabSettings, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATB_VALUE(TAlignment, Alignment, taLeftJustify)
    ATB_VALUE(int32_t, LeftMargin, 4)
    ATB_VALUE(int32_t, RightMargin, 4)
    ATB_VALUE(int32_t, StartMargin, 4)
    ATB_VALUE(int32_t, EndMargin, 0)
    ATB_VALUE(int32_t, Height, 26)
    ATB_VALUE(int32_t, Spacing, 4)
    ATB_VALUE(int32_t, Width, 0)
    ATB_VALUE(bool, WordWrap, false)
    ATB_VALUE(TImagePosition, ImagePosition, ipLeft)
    ATB_VALUE(int32_t, Rounding, 1)
    ATB_VALUE(bool, Glass, false)
private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
};

// Hints and pictures of the pager's own buttons.
class TPageButtonSettings : public TPersistent {
    T_CLASS(TPageButtonSettings, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    const String& GetCloseButtonHint() const { return FCloseButtonHint; }
    void SetCloseButtonHint(const String& Value) { FCloseButtonHint = Value; }
    const String& GetInsertButtonHint() const { return FInsertButtonHint; }
    void SetInsertButtonHint(const String& Value) { FInsertButtonHint = Value; }
    const String& GetPageListButtonHint() const { return FPageListButtonHint; }
    void SetPageListButtonHint(const String& Value) { FPageListButtonHint = Value; }
    const String& GetScrollButtonNextHint() const { return FScrollButtonNextHint; }
    void SetScrollButtonNextHint(const String& Value) { FScrollButtonNextHint = Value; }
    const String& GetScrollButtonPrevHint() const { return FScrollButtonPrevHint; }
    void SetScrollButtonPrevHint(const String& Value) { FScrollButtonPrevHint = Value; }
    const String& GetScrollButtonFirstHint() const { return FScrollButtonFirstHint; }
    void SetScrollButtonFirstHint(const String& Value) { FScrollButtonFirstHint = Value; }
    const String& GetScrollButtonLastHint() const { return FScrollButtonLastHint; }
    void SetScrollButtonLastHint(const String& Value) { FScrollButtonLastHint = Value; }
    const String& GetClosedListButtonHint() const { return FClosedListButtonHint; }
    void SetClosedListButtonHint(const String& Value) { FClosedListButtonHint = Value; }
    ATB_VALUE(bool, CloseButton, false)
    ATB_VALUE(bool, PageListButton, false)
    ATB_VALUE(bool, ScrollButtonsAlways, false)
    ATB_VALUE(bool, FirstButton, false)
    ATB_VALUE(bool, LastButton, false)
    ATB_VALUE(bool, ClosedListButton, false)
    ATB_VALUE(bool, NextPictureChanged, true)
    ATB_VALUE(bool, PrevPictureChanged, true)
private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    String FCloseButtonHint = L"Close";
    String FInsertButtonHint = L"Insert new item";
    String FPageListButtonHint = L"Page List";
    String FScrollButtonNextHint = L"Next";
    String FScrollButtonPrevHint = L"Previous";
    String FScrollButtonFirstHint = L"First";
    String FScrollButtonLastHint = L"Last";
    String FClosedListButtonHint = L"Closed Pages";
};

// The shared appearance of pagers; tells every registered pager of a change.
class TCustomAdvOfficePagerStyler : public TComponent {
    T_CLASS(TCustomAdvOfficePagerStyler, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomAdvOfficePagerStyler(TComponent* AOwner);
    ~TCustomAdvOfficePagerStyler() override;
    void Assign(TPersistent* Source) override;

    void AddControl(TCustomControl* AControl);
    void RemoveControl(TCustomControl* AControl);
    void Change(int Kind);

    AdvOfficePager::TTabAppearance* GetTabAppearance() const { return FTabAppearance; }
    void SetTabAppearance(AdvOfficePager::TTabAppearance* Value) { FTabAppearance->Assign(Value); }
    AdvOfficePager::TVistaBackground* GetPageAppearance() const { return FPageAppearance; }
    void SetPageAppearance(AdvOfficePager::TVistaBackground* Value) { FPageAppearance->Assign(Value); }
    bool GetAutoThemeAdapt() const { return FAutoThemeAdapt; }
    virtual void SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; }
    bool GetRoundEdges() const { return FRoundEdges; }
    void SetRoundEdges(bool Value);
    bool GetShow3D() const { return FShow3D; }
    void SetShow3D(bool Value) { FShow3D = Value; Change(0); }
    bool GetShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value) { FShowShadow = Value; Change(0); }
    int32_t GetBlendFactor() const { return FBlendFactor; }
    void SetBlendFactor(int32_t Value) { FBlendFactor = Value; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void AppearanceChanged(TObject* Sender);
    std::vector<TCustomControl*> FControlList;
    AdvOfficePager::TTabAppearance* FTabAppearance;
    AdvOfficePager::TVistaBackground* FPageAppearance;
    bool FAutoThemeAdapt = false;
    bool FRoundEdges = true;
    bool FShow3D = true;
    bool FShowShadow = true;
    int32_t FBlendFactor = 50;
};

// ---------------------------------------------------------------------------
// One page of the pager.

class TAdvOfficePage : public TCustomControl {
    T_CLASS(TAdvOfficePage, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficePage(TComponent* AOwner);
    ~TAdvOfficePage() override;

    void SetParent(TWinControl* AParent) override;
    void WndProc(TMessage& Message) override;

    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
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
    bool GetShowClose() const { return FShowClose; }
    void SetShowClose(bool Value) { FShowClose = Value; }
    bool GetUsePageAppearance() const { return FUsePageAppearance; }
    void SetUsePageAppearance(bool Value);
    bool GetUseTabAppearance() const { return FUseTabAppearance; }
    void SetUseTabAppearance(bool Value);
    AdvOfficePager::TVistaBackground* GetPageAppearance() const { return FPageAppearance; }
    void SetPageAppearance(AdvOfficePager::TVistaBackground* Value) { FPageAppearance->Assign(Value); }
    AdvOfficePager::TTabAppearance* GetTabAppearance() const { return FTabAppearance; }
    void SetTabAppearance(AdvOfficePager::TTabAppearance* Value) { FTabAppearance->Assign(Value); }
    int32_t GetPageIndex() const;
    void SetPageIndex(int32_t Value);
    TAdvOfficePager* GetAdvOfficePager() const { return FAdvOfficePager; }

    // Tab geometry computed by the pager's tab layout.
    TRect FTabRect{-1, -1, -1, -1};

protected:
    void Paint() override;

private:
    friend class TAdvOfficePager;
    void AppearanceChanged(TObject*);
    TAdvOfficePager* FAdvOfficePager = nullptr;
    String FCaption;
    String FTabHint;
    String FShortCutHint;
    int32_t FImageIndex = -1;
    bool FTabVisible = true;
    bool FTabEnabled = true;
    bool FShowClose = true;
    bool FUsePageAppearance = false;
    bool FUseTabAppearance = false;
    AdvOfficePager::TVistaBackground* FPageAppearance;
    AdvOfficePager::TTabAppearance* FTabAppearance;
};

// ---------------------------------------------------------------------------
// The pager.

class TAdvOfficePager : public TCustomControl, public IKelmTones {
    T_CLASS(TAdvOfficePager, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficePager(TComponent* AOwner);
    ~TAdvOfficePager() override;

    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;

    // Pages.
    int AddAdvPage(TAdvOfficePage* Page);
    void RemoveAdvPage(TAdvOfficePage* Page);
    void MoveAdvPage(int CurIndex, int NewIndex);
    int GetAdvPageCount() const { return static_cast<int>(FAdvPages.size()); }
    TAdvOfficePage* GetAdvPages(int Index) const;
    int IndexOfPage(TAdvOfficePage* Page) const;
    TAdvOfficePage* GetActivePage() const;
    void SetActivePage(TAdvOfficePage* Value);
    int GetActivePageIndex() const { return FActivePageIndex; }
    // Outside the pages: ignored; the active index: ignored unless the pager
    // has exactly one page; else OnChanging may veto, then OnChange.
    void SetActivePageIndex(int Value);

    // Links and settings.
    TCustomAdvOfficePagerStyler* GetAdvOfficePagerStyler() const { return FOfficePagerStyler; }
    void SetAdvOfficePagerStyler(TCustomAdvOfficePagerStyler* Value);
    TCustomAdvOfficePagerStyler* GetCurrentStyler() const { return FCurrentOfficePagerStyler; }
    TPagerTabSettings* GetTabSettings() const { return FTabSettings; }
    void SetTabSettings(TPagerTabSettings* Value) { FTabSettings->Assign(Value); }
    TPageButtonSettings* GetButtonSettings() const { return FButtonSettings; }
    void SetButtonSettings(TPageButtonSettings* Value) { FButtonSettings->Assign(Value); }
    TTabPosition GetTabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    int32_t GetPageMargin() const { return FPageMargin; }
    void SetPageMargin(int32_t Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);
    int32_t GetAntiAliasOrd() const { return FAntiAlias; }
    void SetAntiAliasOrd(int32_t Value) { FAntiAlias = static_cast<TAntiAlias>(Value); Invalidate(); }
    bool GetShowNonSelectedTabs() const { return FShowNonSelectedTabs; }
    void SetShowNonSelectedTabs(bool Value) { FShowNonSelectedTabs = Value; Invalidate(); }
    bool GetShowShortCutHints() const { return FShowShortCutHints; }
    void SetShowShortCutHints(bool Value) { FShowShortCutHints = Value; }
    bool GetShowTabHint() const { return FShowTabHint; }
    void SetShowTabHint(bool Value) { FShowTabHint = Value; }
    bool GetCloseOnTab() const { return FCloseOnTab; }
    void SetCloseOnTab(bool Value) { FCloseOnTab = Value; Invalidate(); }
    bool GetGlow() const { return FGlow; }
    void SetGlow(bool Value) { FGlow = Value; }
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; Invalidate(); }
    bool GetTabReorder() const { return FTabReorder; }
    void SetTabReorder(bool Value) { FTabReorder = Value; }
    bool GetRotateTabLeftRight() const { return FRotateTabLeftRight; }
    void SetRotateTabLeftRight(bool Value) { FRotateTabLeftRight = Value; Invalidate(); }
    bool GetFreeOnClose() const { return FFreeOnClose; }
    void SetFreeOnClose(bool Value) { FFreeOnClose = Value; }
    bool GetAllowTabUndock() const { return FAllowTabUndock; }
    void SetAllowTabUndock(bool Value) { FAllowTabUndock = Value; }
    int32_t GetFixedTabs() const { return FFixedTabs; }
    void SetFixedTabs(int32_t Value) { FFixedTabs = Value; }
    TPopupMenu* GetPageListMenu() const { return FPageListMenu; }
    void SetPageListMenu(TPopupMenu* Value) { FPageListMenu = Value; }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    TPopupMenu* GetClosedListMenu() const { return FClosedListMenu; }
    void SetClosedListMenu(TPopupMenu* Value) { FClosedListMenu = Value; }
    String GetVersion() const;
    void SetVersion(const String&) {}

    // Colour tones: the flat look from a tone set; an empty set goes back to
    // the styler's look.
    void SetColorTones(const TColorTones& ATones) override;
    bool GetItones() const { return FTonesStyler && FCurrentOfficePagerStyler == FTonesStyler; }

    // Geometry (client coordinates).
    TRect GetPageRect();
    TRect GetTabStripRect();
    TRect GetTabRect(int Index);
    int TabAtPoint(int X, int Y);
    void UpdateTabRects();
    void UpdatePageBounds();
    void InvalidateTab(int Index);

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;
    TTabClickEvent OnTabClick;
    TTabClickEvent OnTabDblClick;
    TTabClickEvent OnTabRightClick;

protected:
    friend class TAdvOfficePage;
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void ChangeActivePage(int Index);
    void PaintTab(TCanvas* ACanvas, int Index);
    void StylerChanged(int Kind);

private:
    friend class TCustomAdvOfficePagerStyler;
    void SettingsChanged(TObject*);
    AdvOfficePager::TTabAppearance* TabAppearanceOf(TAdvOfficePage* Page) const;

    std::vector<TAdvOfficePage*> FAdvPages;
    TCustomAdvOfficePagerStyler* FInternalOfficePagerStyler;
    TCustomAdvOfficePagerStyler* FOfficePagerStyler = nullptr;
    TCustomAdvOfficePagerStyler* FCurrentOfficePagerStyler;
    TCustomAdvOfficePagerStyler* FTonesStyler = nullptr;
    TPagerTabSettings* FTabSettings;
    TPageButtonSettings* FButtonSettings;
    TAdvHintInfo* FOfficeHint;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    TPopupMenu* FPageListMenu = nullptr;
    TPopupMenu* FClosedListMenu = nullptr;
    TTabPosition FTabPosition = tpTop;
    TAntiAlias FAntiAlias = aaClearType;
    int FActivePageIndex = -1;
    int FHotPageIndex = -1;
    int32_t FPageMargin = 1;
    int32_t FTabOffSet = 4;
    int32_t FFixedTabs = 0;
    bool FShowNonSelectedTabs = false;
    bool FShowShortCutHints = false;
    bool FShowTabHint = false;
    bool FCloseOnTab = false;
    bool FGlow = true;
    bool FTransparent = false;
    bool FTabReorder = false;
    bool FRotateTabLeftRight = true;
    bool FFreeOnClose = false;
    bool FAllowTabUndock = false;
    bool FPropertiesLoaded = false;
    bool FDestroying = false;
};
