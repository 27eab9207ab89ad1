// The appearance hub of dock panels, toolbars, ribbon pagers and the ribbon
// form: gradient value classes, the layout-persistence settings, button,
// caption, tab, page and caption-bar appearances, and the toolbar styler
// that owns them and tells every registered control what changed.
//
// These classes belong to the toolbar unit, which spans the toolbars and the
// ribbon folders; they live here because toolbars read them and the ribbon
// library stands on the toolbars library, not the other way round.
#pragma once

#include "AdvGDIP.h"
#include "AdvGlowButton.h"
#include "AdvStyleIF.h"
#include "Controls.h"
#include "ExtCtrls.h"
#include "Lists.h"

#include <vector>

class TCustomAdvMenuStyler;

// The record of the foundation's TAntiAlias, for the AntiAlias properties
// (published through their ordinal accessors).
PTypeInfo AntiAliasTypeInfo();

enum TDockAlign { daLeft, daTop, daRight, daBottom };
T_ENUM_INFO(TDockAlign, daLeft, daTop, daRight, daBottom);

enum TGradientDirection { gdHorizontal, gdVertical };
T_ENUM_INFO(TGradientDirection, gdHorizontal, gdVertical);

enum TPersistenceLocation { plRegistry, plIniFile };
T_ENUM_INFO(TPersistenceLocation, plRegistry, plIniFile);

enum TBackGroundDisplay { bdTile, bdCenter, bdStretch };
T_ENUM_INFO(TBackGroundDisplay, bdTile, bdCenter, bdStretch);

enum TDragGripStyle { dsDots, dsSingleLine, dsDoubleLine, dsFlatDots, dsNone };
T_ENUM_INFO(TDragGripStyle, dsDots, dsSingleLine, dsDoubleLine, dsFlatDots, dsNone);

// ---------------------------------------------------------------------------
// Drawing routines of the toolbar unit (no state; every handle made is freed)

// A two-colour gradient; a clNone end makes a plain fill of the other, two
// clNone ends draw nothing.
void DrawGradientRect(HDC DC, const TRect& R, TColor From, TColor To, bool Vertical);
// The two-part background: the upper part of UpperHeight from UpperColor to
// UpperColorTo, the rest from LowerColor to LowerColorTo; the border unless clNone.
void DrawVistaGradient(TCanvas* Canvas, const TRect& R, int UpperHeight, int Radius, TColor BorderColor,
                       TColor LowerColorTo, TColor LowerColor, TColor UpperColorTo, TColor UpperColor);
// 0 with the Windows 7 scenic ribbon flag, else 3.
int RibbonCornerRadius();

// Declares a colour, integer or Boolean property of a value class: the setter
// stores a changed value and then calls Changed().
#define ATB_VALUE(Type_, Name_, Default_)                 \
public:                                                   \
    Type_ Get##Name_() const { return F##Name_; }         \
    void Set##Name_(Type_ Value) {                        \
        if (F##Name_ == Value) return;                    \
        F##Name_ = Value;                                 \
        Changed();                                        \
    }                                                     \
                                                          \
private:                                                  \
    Type_ F##Name_ = Default_;

// ---------------------------------------------------------------------------
// Value classes

// Where a toolbar or pager keeps its layout between runs.
class TPersistence : public TPersistent {
    T_CLASS(TPersistence, TPersistent)
public:
    explicit TPersistence(TComponent* AOwner = nullptr) : FOwnerComponent(AOwner) {}
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

    ATB_VALUE(TPersistenceLocation, Location, plRegistry)
    ATB_VALUE(bool, Enabled, false)
public:
    const String& GetKey() const { return FKey; }
    void SetKey(const String& Value);
    const String& GetSection() const { return FSection; }
    void SetSection(const String& Value);

protected:
    TPersistent* GetOwner() const override { return FOwnerComponent; }

private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    TComponent* FOwnerComponent;
    String FKey;
    String FSection;
};

class TGradientBackground : public TPersistent {
    T_CLASS(TGradientBackground, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATB_VALUE(TColor, Color, clWhite)
    ATB_VALUE(TColor, ColorTo, clBtnFace)
    ATB_VALUE(TGradientDirection, Direction, gdHorizontal)
    ATB_VALUE(int32_t, Steps, 64)
private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
};

class TVistaGradientBackground : public TPersistent {
    T_CLASS(TVistaGradientBackground, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATB_VALUE(TColor, Color, clWhite)
    ATB_VALUE(TColor, ColorTo, clBtnFace)
    ATB_VALUE(TColor, ColorMirror, clNone)
    ATB_VALUE(TColor, ColorMirrorTo, clNone)
    ATB_VALUE(TGradientDirection, Direction, gdVertical)
    ATB_VALUE(int32_t, Steps, 64)
public:
    // Paints this background over R (upper half Color..ColorTo, lower half
    // ColorMirror..ColorMirrorTo when the mirror is set).
    void Draw(TCanvas* Canvas, const TRect& R, TColor Border, int Radius) const;

private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
};

namespace AdvToolBar {

// Colours of toolbar buttons (the menu unit has a class of the same name).
class TButtonAppearance : public TPersistent {
    T_CLASS(TButtonAppearance, TPersistent)
public:
    TButtonAppearance();
    ~TButtonAppearance() override;
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

    ATB_VALUE(TColor, ColorHot, 13811126)
    ATB_VALUE(TColor, ColorHotTo, clNone)
    ATB_VALUE(TColor, Color, clNone)
    ATB_VALUE(TColor, ColorTo, clNone)
    ATB_VALUE(TColor, ColorDown, 11899525)
    ATB_VALUE(TColor, ColorDownTo, clNone)
    ATB_VALUE(TColor, ColorChecked, 14210516)
    ATB_VALUE(TColor, ColorCheckedTo, clNone)
    ATB_VALUE(TColor, BorderDownColor, RGB(10, 36, 106))
    ATB_VALUE(TColor, BorderColor, clNone)
    ATB_VALUE(TColor, BorderHotColor, RGB(10, 36, 106))
    ATB_VALUE(TColor, BorderCheckedColor, RGB(10, 36, 106))
    ATB_VALUE(TColor, CaptionTextColor, clBlack)
    ATB_VALUE(TColor, CaptionTextColorHot, clBlack)
    ATB_VALUE(TColor, CaptionTextColorDown, clBlack)
    ATB_VALUE(TColor, CaptionTextColorChecked, clBlack)
    ATB_VALUE(TGradientDirection, GradientDirection, gdVertical)
public:
    TFont* GetCaptionFont() const { return FCaptionFont; }
    void SetCaptionFont(TFont* Value);

private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    TFont* FCaptionFont;
};

}  // namespace AdvToolBar

// Toolbar group captions on ribbon pages.
class TCaptionAppearance : public TPersistent {
    T_CLASS(TCaptionAppearance, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATB_VALUE(TColor, CaptionColor, clNone)
    ATB_VALUE(TColor, CaptionColorTo, clNone)
    ATB_VALUE(TColor, CaptionBorderColor, clNone)
    ATB_VALUE(TColor, CaptionTextColor, clBlack)
    ATB_VALUE(TColor, CaptionColorHot, clNone)
    ATB_VALUE(TColor, CaptionColorHotTo, clNone)
    ATB_VALUE(TColor, CaptionBorderColorHot, clNone)
    ATB_VALUE(TColor, CaptionTextColorHot, clBlack)
private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
};

// The ribbon's tabs: a background strip and the tab faces by state.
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
    void SetFont(TFont* Value);
    ATB_VALUE(TColor, BorderColor, clNone)
    ATB_VALUE(TColor, BorderColorHot, clNone)
    ATB_VALUE(TColor, BorderColorSelected, clNone)
    ATB_VALUE(TColor, BorderColorSelectedHot, clNone)
    ATB_VALUE(TColor, BorderColorDisabled, clNone)
    ATB_VALUE(TColor, Color, clNone)
    ATB_VALUE(TColor, ColorTo, clNone)
    ATB_VALUE(TColor, ColorHot, clNone)
    ATB_VALUE(TColor, ColorHotTo, clNone)
    ATB_VALUE(TColor, ColorSelected, clNone)
    ATB_VALUE(TColor, ColorSelectedTo, clNone)
    ATB_VALUE(TColor, ColorDisabled, clNone)
    ATB_VALUE(TColor, ColorDisabledTo, clNone)
    ATB_VALUE(TColor, TextColor, clBlack)
    ATB_VALUE(TColor, TextColorHot, clBlack)
    ATB_VALUE(TColor, TextColorSelected, clBlack)
    ATB_VALUE(TColor, TextColorDisabled, clGray)
private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
    void SubChanged(TObject*) { Changed(); }
    TGradientBackground* FBackGround;
    TFont* FFont;
};

// A ribbon page's background.
class TVistaPageBackground : public TPersistent {
    T_CLASS(TVistaPageBackground, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATB_VALUE(TColor, Color, clNone)
    ATB_VALUE(TColor, ColorTo, clNone)
    ATB_VALUE(TColor, ColorMirror, clNone)
    ATB_VALUE(TColor, ColorMirrorTo, clNone)
    ATB_VALUE(TColor, BorderColor, clNone)
private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
};

// The ribbon's caption bar.
class TVistaTextBackground : public TPersistent {
    T_CLASS(TVistaTextBackground, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATB_VALUE(TColor, Color, clNone)
    ATB_VALUE(TColor, ColorTo, clNone)
    ATB_VALUE(TColor, ColorMirror, clNone)
    ATB_VALUE(TColor, ColorMirrorTo, clNone)
    ATB_VALUE(TColor, BorderColor, clNone)
    ATB_VALUE(TColor, TextColor, clBlack)
    ATB_VALUE(TColor, TextColorExtended, clGray)
private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
};

// The quick-access toolbar's strip.
class TQATAppearance : public TPersistent {
    T_CLASS(TQATAppearance, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATB_VALUE(TColor, Color, clNone)
    ATB_VALUE(TColor, ColorTo, clNone)
    ATB_VALUE(TColor, BorderColor, clNone)
    ATB_VALUE(TColor, FullSizeColor, clNone)
    ATB_VALUE(TColor, FullSizeColorTo, clNone)
    ATB_VALUE(TColor, FullSizeBorderColor, clNone)
private:
    void Changed() {
        if (OnChange) OnChange(this);
    }
};

// ---------------------------------------------------------------------------
// The toolbar styler

// Change kinds passed to the registered controls' StylerChanged.
constexpr int ATB_CHANGE_ALL = 1;
constexpr int ATB_CHANGE_COLORS = 2;
constexpr int ATB_CHANGE_CONTAINER = 4;
constexpr int ATB_CHANGE_GRIP = 5;
constexpr int ATB_CHANGE_MENU = 6;
constexpr int ATB_CHANGE_GLOW = 7;
constexpr int ATB_CHANGE_PAGER = 10;
constexpr int ATB_CHANGE_CAPTION = 11;
constexpr int ATB_CHANGE_QAT = 12;

// A control that hears of styler changes (dock panels, toolbars, pagers).
class IAdvToolBarStylerClient {
public:
    virtual void StylerChanged(int Kind) = 0;

protected:
    ~IAdvToolBarStylerClient() = default;
};

class TCustomAdvToolBarStyler;

// A container that hands its styler down to the toolbars in it (the ribbon
// pager and its pages).
class IAdvToolBarStylerSource {
public:
    virtual TCustomAdvToolBarStyler* CurrentToolBarStyler() = 0;

protected:
    ~IAdvToolBarStylerSource() = default;
};

class TCustomAdvToolBarStyler : public TComponent {
    T_CLASS(TCustomAdvToolBarStyler, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomAdvToolBarStyler(TComponent* AOwner);
    ~TCustomAdvToolBarStyler() override;
    void Assign(TPersistent* Source) override;

    // Registers a control for change notification (no duplicate test; nil
    // is ignored); the control's free notification takes it out again.
    void AddControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    int ControlCount() const { return static_cast<int>(FControlList.size()); }
    TControl* Controls(int Index) const { return FControlList.at(static_cast<size_t>(Index)); }
    // Tells every registered control; exceptions of a control are swallowed.
    void Change(int Kind);
    void UpdateStyle() { Change(ATB_CHANGE_COLORS); }

    // The menu styler the menus of the registered controls use.
    TCustomAdvMenuStyler* GetCurrentAdvMenuStyler() const;
    TCustomAdvMenuStyler* GetAdvMenuStyler() const { return FAdvMenuStyler; }
    void SetAdvMenuStyler(TCustomAdvMenuStyler* Value);

    TVistaGradientBackground* GetColor() const { return FColor; }
    void SetColor(TVistaGradientBackground* Value) { FColor->Assign(Value); }
    TVistaGradientBackground* GetColorHot() const { return FColorHot; }
    void SetColorHot(TVistaGradientBackground* Value) { FColorHot->Assign(Value); }
    TGradientBackground* GetDockColor() const { return FDockColor; }
    void SetDockColor(TGradientBackground* Value) { FDockColor->Assign(Value); }
    AdvToolBar::TButtonAppearance* GetButtonAppearance() const { return FButtonAppearance; }
    void SetButtonAppearance(AdvToolBar::TButtonAppearance* Value) { FButtonAppearance->Assign(Value); }
    TCaptionAppearance* GetCaptionAppearance() const { return FCaptionAppearance; }
    void SetCaptionAppearance(TCaptionAppearance* Value) { FCaptionAppearance->Assign(Value); }
    TTabAppearance* GetTabAppearance() const { return FTabAppearance; }
    void SetTabAppearance(TTabAppearance* Value) { FTabAppearance->Assign(Value); }
    TVistaPageBackground* GetPageAppearance() const { return FPageAppearance; }
    void SetPageAppearance(TVistaPageBackground* Value) { FPageAppearance->Assign(Value); }
    TVistaTextBackground* GetPagerCaption() const { return FPagerCaption; }
    void SetPagerCaption(TVistaTextBackground* Value) { FPagerCaption->Assign(Value); }
    // Glow buttons on toolbars, the ribbon's caption buttons and the
    // quick-access toolbar; and the drop-down button of a compact group.
    TGlowButtonAppearance* GetGlowButtonAppearance() const { return FGlowButtonAppearance; }
    void SetGlowButtonAppearance(TGlowButtonAppearance* Value) { FGlowButtonAppearance->Assign(Value); }
    TGlowButtonAppearance* GetCompactGlowButtonAppearance() const { return FCompactGlowButtonAppearance; }
    void SetCompactGlowButtonAppearance(TGlowButtonAppearance* Value) { FCompactGlowButtonAppearance->Assign(Value); }
    TQATAppearance* GetQATAppearance() const { return FQATAppearance; }
    void SetQATAppearance(TQATAppearance* Value) { FQATAppearance->Assign(Value); }
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value);
    TFont* GetCaptionFont() const { return FCaptionFont; }
    void SetCaptionFont(TFont* Value);

    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { SetColorValue(FBorderColor, Value, ATB_CHANGE_COLORS); }
    TColor GetBorderColorHot() const { return FBorderColorHot; }
    void SetBorderColorHot(TColor Value) { SetColorValue(FBorderColorHot, Value, ATB_CHANGE_COLORS); }
    TColor GetFormBorderColor() const { return FFormBorderColor; }
    void SetFormBorderColor(TColor Value) { FFormBorderColor = Value; }
    TColor GetSysButtonColor() const { return FSysButtonColor; }
    void SetSysButtonColor(TColor Value) { SetColorValue(FSysButtonColor, Value, ATB_CHANGE_CAPTION); }
    TDragGripStyle GetDragGripStyle() const { return FDragGripStyle; }
    void SetDragGripStyle(TDragGripStyle Value);
    bool GetUseBevel() const { return FUseBevel; }
    void SetUseBevel(bool Value);
    bool GetRoundEdges() const { return FRoundEdges; }
    bool GetBackGroundTransparent() const { return FBackGroundTransparent; }
    void SetBackGroundTransparent(bool Value) { FBackGroundTransparent = Value; }
    TBackGroundDisplay GetBackGroundDisplay() const { return FBackGroundDisplay; }
    void SetBackGroundDisplay(TBackGroundDisplay Value) { FBackGroundDisplay = Value; }
    bool GetAutoThemeAdapt() const { return FAutoThemeAdapt; }
    virtual void SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; }
    bool GetSystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value);
    TKelmStyle GetKelmStyle() const { return FKelmStyle; }
    bool GetShowShadow() const { return FShowShadow; }
    bool GetShow3D() const { return FShow3D; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetColorValue(TColor& Field, TColor Value, int Kind) {
        if (Field == Value) return;
        Field = Value;
        Change(Kind);
    }
    void AppearanceChanged(TObject* Sender);

    TKelmStyle FKelmStyle = tsOffice2003Blue;
    bool FRoundEdges = true;
    bool FShowShadow = true;
    bool FShow3D = true;
    bool FQatSharpCurve = false;

private:
    void DetachControls();

    std::vector<TControl*> FControlList;
    TVistaGradientBackground* FColor;
    TVistaGradientBackground* FColorHot;
    TGradientBackground* FDockColor;
    AdvToolBar::TButtonAppearance* FButtonAppearance;
    TCaptionAppearance* FCaptionAppearance;
    TTabAppearance* FTabAppearance;
    TVistaPageBackground* FPageAppearance;
    TVistaTextBackground* FPagerCaption;
    TQATAppearance* FQATAppearance;
    TGlowButtonAppearance* FGlowButtonAppearance;
    TGlowButtonAppearance* FCompactGlowButtonAppearance;
    TFont* FFont;
    TFont* FCaptionFont;
    TCustomAdvMenuStyler* FInternalAdvMenuStyler = nullptr;
    TCustomAdvMenuStyler* FAdvMenuStyler = nullptr;
    TColor FBorderColor = clNone;
    TColor FBorderColorHot = clNone;
    TColor FFormBorderColor = clGray;
    TColor FSysButtonColor = clBlack;
    TDragGripStyle FDragGripStyle = dsDots;
    TBackGroundDisplay FBackGroundDisplay = bdTile;
    bool FBackGroundTransparent = true;
    bool FUseBevel = false;
    bool FAutoThemeAdapt = false;
    bool FSystemFont = true;
    bool FDestroying = false;
};
