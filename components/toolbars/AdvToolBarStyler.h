// The appearance hub of dock panels, toolbars, ribbon pagers and the ribbon
// form: the bounds-checked list, gradient value classes, the layout
// persistence settings, button, caption, tab, page, caption-bar, group and
// quick-access toolbar appearances, the pager's tab groups, and the toolbar
// styler that owns the appearances, tells every registered control what
// changed and writes and reads the body of toolbar style files.
//
// These classes belong to the toolbar unit, which spans the toolbars and the
// ribbon folders; they live here because toolbars read them and the ribbon
// library stands on the toolbars library, not the other way round.
#pragma once

#include "AdvGDIP.h"
#include "AdvGlowButton.h"
#include "AdvMenus.h"
#include "AdvStyleIF.h"
#include "Controls.h"
#include "ExtCtrls.h"
#include "Lists.h"
#include "StdCtrls.h"
#include "TwoPartBackground.h"

#include <functional>
#include <vector>

enum TDockAlign { daLeft, daTop, daRight, daBottom };
T_ENUM_INFO(TDockAlign, daLeft, daTop, daRight, daBottom);

// The toolbar unit's gradient direction; the splitter unit has one of the
// same name, so each keeps its own type information. The units of this
// library name it unqualified (none of them includes the splitter's header).
namespace AdvToolBar {
enum TGradientDirection { gdHorizontal, gdVertical };
T_ENUM_INFO(TGradientDirection, gdHorizontal, gdVertical);
}  // namespace AdvToolBar
using AdvToolBar::TGradientDirection;
using AdvToolBar::gdHorizontal;
using AdvToolBar::gdVertical;

enum TPersistenceLocation { plRegistry, plIniFile };
T_ENUM_INFO(TPersistenceLocation, plRegistry, plIniFile);

enum TBackGroundDisplay { bdTile, bdCenter, bdStretch };
T_ENUM_INFO(TBackGroundDisplay, bdTile, bdCenter, bdStretch);

enum TDragGripStyle { dsDots, dsSingleLine, dsDoubleLine, dsFlatDots, dsNone };
T_ENUM_INFO(TDragGripStyle, dsDots, dsSingleLine, dsDoubleLine, dsFlatDots, dsNone);

// ---------------------------------------------------------------------------
// Drawing routines of the toolbar unit (no state; every handle made is freed)

// 0 with the scenic look, else 3.
int RibbonCornerRadius(bool Scenic);

// Declares a colour, integer or Boolean property of a value class: the setter
// stores a changed value and then calls Changed().
#define ATB_VALUE(Type_, Name_, Default_) T_NOTIFYING_VALUE(Type_, Name_, Default_)

// The name of the system font: "Segoe UI" from Vista on, else "Tahoma".
String ToolBarSystemFontName();

// ---------------------------------------------------------------------------
// TDbgList: the toolbar unit's list, a TList whose item access tests the
// upper bound with its own messages. It never owns its items.

class TDbgList : public TList {
    T_CLASS(TDbgList, TList)
public:
    // Index at or past Count: Exception "Index out of bounds in list read
    // access"; a negative index: the list's own index error.
    void* GetItemsEx(int32_t Index) const;
    // Index at or past Count: Exception "Index out of bounds in list write
    // access".
    void SetItemsEx(int32_t Index, void* Value);
    // Clears this list and appends every item of ListA in order.
    void AssignList(TList* ListA);
};

// ---------------------------------------------------------------------------
// Value classes

class TCustomIniFile;

// A stored place or size beyond this reach is damage (windows measure in 16
// bits, and a toolbar never stands that far out or grows that large): it
// reads as Default, what the toolbar has.
constexpr int32_t kStoredReach = 16383;
int32_t ReadStoredPosition(TCustomIniFile* Ini, const String& Section, const String& Ident, int32_t Default);
int32_t ReadStoredSize(TCustomIniFile* Ini, const String& Section, const String& Ident, int32_t Default);

// Where a dock panel, a toolbar or the pager keeps its layout, and whether
// it keeps it at all. The owners read and write; this only carries settings.
class TPersistence : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TPersistence, TNotifyingPersistent)
public:
    explicit TPersistence(TComponent* AOwner = nullptr) : FOwner(AOwner) {}
    // From another TPersistence: the four settings, without OnChange; any
    // other source is ignored.
    void Assign(TPersistent* Source) override;

    ATB_VALUE(TPersistenceLocation, Location, plRegistry)
    ATB_VALUE(bool, Enabled, false)
public:
    const String& GetKey() const { return FKey; }
    void SetKey(const String& Value);
    const String& GetSection() const { return FSection; }
    void SetSection(const String& Value);

    // True when the owner may load and save: Enabled, Key and Section set and
    // the owner not being designed.
    bool CanStore() const;
    // The store for one operation (an ini file on Key, or the registry path
    // Key under the current user's hive), or null when CanStore fails. The
    // caller frees it when the operation ends; nothing is cached.
    TCustomIniFile* OpenStore() const;
    // The store on Location and Key, whatever Enabled says. An ini file is
    // read once into memory, each value as the profile functions read it, and
    // keeps what is written until UpdateFile applies it to the file as those
    // functions would have. A file that cannot be read (locked, access
    // denied, a folder) reads the defaults, as those functions read it, and
    // its save is refused; one past the size bound raises EIniFileException
    // "Ini file too large: <file name>" here, as does a section with a line
    // past the bound when it is read. A registry key that cannot be opened
    // raises ERegistryException "Failed to create key <Key>".
    TCustomIniFile* OpenLocation() const;

protected:
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TComponent* FOwner;
    String FKey;
    String FSection;
};

// A store's reading while a form is read (from Loaded): a store that refuses
// (a file too large, a line past the bound, a count past its bound) says so
// through the application's exception handling, which shows the message and
// goes on, and the form opens with what it has. A direct call of the same
// reading raises instead. A value the registry holds as another type than
// the setting's reads as the default and the rest loads; the load then says
// so the same way, once.
void LoadFromStore(TComponent* Sender, const std::function<void()>& Load);

// A store's reading of its own (a program's direct call of a load): a value
// the registry holds as another type than the setting's reads as the default
// and the rest loads; the first such raises its ERegistryException once the
// load is over. Inside LoadFromStore, or inside another such reading, it is
// said once by the outermost.
void ReadStoredValues(const std::function<void()>& Load);

// A store's writing while its owner is freed (a layout saved at close):
// whatever fails is reported through the application's exception handling
// and the freeing goes on; nothing is thrown out of a destructor.
void SaveWhileFreed(TComponent* Sender, const std::function<void()>& Save);

// A two-colour banded gradient. Its setters notify on every assignment, also
// of the value it holds.
class TGradientBackground : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TGradientBackground, TNotifyingPersistent)
public:
    TGradientBackground();
    // From a TGradientBackground (or descendant): the four values, without
    // OnChange; any other source is ignored.
    void Assign(TPersistent* Source) override;

    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TColor GetColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value);
    TGradientDirection GetDirection() const { return FDirection; }
    void SetDirection(TGradientDirection Value);
    int32_t GetSteps() const { return FSteps; }
    void SetSteps(int32_t Value);

private:
    int32_t FSteps = 64;
    TColor FColor = clWhite;
    TColor FColorTo = clBtnFace;
    TGradientDirection FDirection = gdHorizontal;
};

// The mirror half of a two-part gradient: upper Color to ColorTo, lower
// ColorMirror to ColorMirrorTo. Notifies only on a real change.
class TMirrorGradient : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TMirrorGradient, TNotifyingPersistent)
public:
    // From a TMirrorGradient: the four colours without OnChange; any other
    // source: the platform's assignment error.
    void Assign(TPersistent* Source) override;
    ATB_VALUE(TColor, ColorTo, clBtnFace)
    ATB_VALUE(TColor, Color, clWhite)
    ATB_VALUE(TColor, ColorMirrorTo, static_cast<TColor>(0x00FFF4E3))
    ATB_VALUE(TColor, ColorMirror, static_cast<TColor>(0x00EDD9C8))
};

// A gradient background with its mirror. The mirror's OnChange is its own:
// whoever embeds the background subscribes to both.
class TVistaGradientBackground : public TGradientBackground {
    T_PUBLISHED_CLASS(TVistaGradientBackground, TGradientBackground)
public:
    TVistaGradientBackground();
    ~TVistaGradientBackground() override;
    void Assign(TPersistent* Source) override;
    TMirrorGradient* GetMirror() const { return FMirror; }
    void SetMirror(TMirrorGradient* Value) { FMirror->Assign(Value); }

    // Paints the background over R from Color to ColorTo (the docked
    // toolbar's face).
    void Draw(TCanvas* Canvas, const TRect& R, TColor Border, int Radius) const;

private:
    TMirrorGradient* FMirror;
};

// The frame lines of toolbar containers.
class TContainerAppearance : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TContainerAppearance, TNotifyingPersistent)
public:
    void Assign(TPersistent* Source) override;
    ATB_VALUE(bool, Line3D, true)
    ATB_VALUE(TColor, LineColor, clBtnShadow)
};

namespace AdvToolBar {

// Colours of toolbar buttons (the menu unit has a class of the same name).
class TButtonAppearance : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TButtonAppearance, TNotifyingPersistent)
public:
    TButtonAppearance();
    ~TButtonAppearance() override;
    void Assign(TPersistent* Source) override;

    ATB_VALUE(TColor, ColorHot, 13811126)
    ATB_VALUE(TColor, ColorHotTo, clNone)
    ATB_VALUE(TColor, Color, clNone)
    ATB_VALUE(TColor, ColorTo, clNone)
    ATB_VALUE(TColor, ColorDown, 11899525)
    ATB_VALUE(TColor, ColorDownTo, clNone)
    ATB_VALUE(TColor, ColorChecked, 14210516)
    ATB_VALUE(TColor, ColorCheckedTo, clNone)
    ATB_VALUE(TColor, BorderColor, clNone)
    ATB_VALUE(TColor, BorderCheckedColor, RGB(10, 36, 106))
    ATB_VALUE(TColor, BorderDownColor, RGB(10, 36, 106))
    ATB_VALUE(TColor, BorderHotColor, RGB(10, 36, 106))
    ATB_VALUE(TColor, CaptionTextColor, clBlack)
    ATB_VALUE(TColor, CaptionTextColorHot, clBlack)
    ATB_VALUE(TColor, CaptionTextColorDown, clBlack)
    ATB_VALUE(TColor, CaptionTextColorChecked, clBlack)
    ATB_VALUE(TGradientDirection, GradientDirection, gdVertical)
    // The other looks' directions only store: the next repaint shows them.
    T_PLAIN_VALUE(TGradientDirection, GradientDirectionHot, gdVertical)
    T_PLAIN_VALUE(TGradientDirection, GradientDirectionDown, gdVertical)
    T_PLAIN_VALUE(TGradientDirection, GradientDirectionChecked, gdVertical)
public:
    TFont* GetCaptionFont() const { return FCaptionFont; }
    void SetCaptionFont(TFont* Value);
    // When set, the caption font takes the system font's name.
    bool GetSystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value);

private:
    TFont* FCaptionFont;
    bool FSystemFont = true;
};

}  // namespace AdvToolBar

// ---------------------------------------------------------------------------
// The ribbon's appearance classes. Simple setters store a different value
// and fire OnChange; object-valued properties copy into the owned object.

// Captions below toolbars and of tab groups.
class TCaptionAppearance : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TCaptionAppearance, TNotifyingPersistent)
public:
    void Assign(TPersistent* Source) override;
    ATB_VALUE(TColor, CaptionTextColorHot, clWhite)
    ATB_VALUE(TColor, CaptionTextColor, clWhite)
    ATB_VALUE(TColor, CaptionBorderColorHot, clNone)
    ATB_VALUE(TColor, CaptionColorHot, clNone)
    ATB_VALUE(TColor, CaptionColorTo, clNone)
    ATB_VALUE(TColor, CaptionColor, clGray)
    ATB_VALUE(TColor, CaptionColorHotTo, clNone)
    ATB_VALUE(TColor, CaptionBorderColor, clNone)
};

// The ribbon tabs' colours per state (normal, Hot, Selected, SelectedHot,
// Down, Disabled). Border of the hot tab, shadow and highlight colours are
// plain fields: changing them repaints nothing by itself.
#define TAB_APPEARANCE_NOTIFY_COLORS(X)                                                                       \
    X(BorderColor, clBtnFace) X(BorderColorSelected, clBtnFace) X(BorderColorSelectedHot, clNone)             \
    X(BorderColorDown, clNone) X(BorderColorDisabled, clNone) X(Color, clBtnFace) X(ColorTo, clWhite)          \
    X(ColorMirror, clWhite) X(ColorMirrorTo, clWhite) X(ColorHot, static_cast<TColor>(0x00FFFF))               \
    X(ColorHotTo, clNone) X(ColorMirrorHot, clNone) X(ColorMirrorHotTo, clNone) X(ColorSelected, clWhite)      \
    X(ColorSelectedTo, clBtnFace) X(ColorMirrorSelected, clWhite) X(ColorMirrorSelectedTo, clWhite)           \
    X(ColorDisabled, clNone) X(ColorDisabledTo, clNone) X(ColorMirrorDisabled, clNone)                       \
    X(ColorMirrorDisabledTo, clNone) X(TextColor, static_cast<TColor>(0xFF0000))                              \
    X(TextColorHot, static_cast<TColor>(0xFF0000)) X(TextColorSelected, static_cast<TColor>(0xFF0000))       \
    X(TextColorDisabled, clWhite)
#define TAB_APPEARANCE_PLAIN_COLORS(X)                                                                        \
    X(BorderColorHot, static_cast<TColor>(0xFF0000)) X(ShadowColor, static_cast<TColor>(0xE8C7AE))            \
    X(HighLightColor, static_cast<TColor>(0xFFFABF)) X(HighLightColorHot, static_cast<TColor>(0xFDF4ED))      \
    X(HighLightColorSelected, static_cast<TColor>(0x63CCF8))                                                  \
    X(HighLightColorSelectedHot, static_cast<TColor>(0xBDFFFF)) X(HighLightColorDown, static_cast<TColor>(0xFFFBD0))
#define TAB_APPEARANCE_GRADIENTS(X)                                                                           \
    X(Gradient) X(GradientMirror) X(GradientHot) X(GradientMirrorHot) X(GradientSelected)                     \
    X(GradientMirrorSelected) X(GradientDisabled) X(GradientMirrorDisabled)

class TCustomTabAppearance : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TCustomTabAppearance, TNotifyingPersistent)
public:
    TCustomTabAppearance();
    ~TCustomTabAppearance() override;
    void Assign(TPersistent* Source) override;

#define TAB_NOTIFY_ACCESS(N, D) ATB_VALUE(TColor, N, D)
    TAB_APPEARANCE_NOTIFY_COLORS(TAB_NOTIFY_ACCESS)
#undef TAB_NOTIFY_ACCESS
#define TAB_PLAIN_ACCESS(N, D) T_PLAIN_VALUE(TColor, N, D)
    TAB_APPEARANCE_PLAIN_COLORS(TAB_PLAIN_ACCESS)
#undef TAB_PLAIN_ACCESS
#define TAB_GRADIENT_ACCESS(N) ATB_VALUE(TGDIPGradient, N, ggVertical)
    TAB_APPEARANCE_GRADIENTS(TAB_GRADIENT_ACCESS)
#undef TAB_GRADIENT_ACCESS
public:
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    // Switching it on gives the font the system font's name; no notification.
    bool GetSystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value);
    TGradientBackground* GetBackGround() const { return FBackGround; }
    void SetBackGround(TGradientBackground* Value) { FBackGround->Assign(Value); }

    // Every colour of the state matrix, the shadow and the highlight colours
    // become clNone, without notification (colour tones start from there).
    void ClearColors();

private:
    void BackGroundChanged(TObject*) { Changed(); }
    TFont* FFont;
    bool FSystemFont = true;
    TGradientBackground* FBackGround;
};

// The styler's tab appearance: publishes its background too.
class TTabAppearance : public TCustomTabAppearance {
    T_PUBLISHED_CLASS(TTabAppearance, TCustomTabAppearance)
};

// A two-part background (upper part and mirrored lower part) of the ribbon
// page and the caption bar.
class TVistaBackground : public TTwoPartBackground {
    T_PUBLISHED_CLASS(TVistaBackground, TTwoPartBackground)
public:
    void Assign(TPersistent* Source) override;
    T_PLAIN_VALUE(TColor, ShadowColor, static_cast<TColor>(0xC4AA96))
    T_PLAIN_VALUE(TColor, HighLightColor, static_cast<TColor>(0xFDF9CE))
};

// The ribbon page's background (publishes ShadowColor and HighLightColor).
class TVistaPageBackground : public TVistaBackground {
    T_PUBLISHED_CLASS(TVistaPageBackground, TVistaBackground)
};

// The caption bar's background and text.
class TVistaTextBackground : public TVistaBackground {
    T_PUBLISHED_CLASS(TVistaTextBackground, TVistaBackground)
public:
    TVistaTextBackground();
    ~TVistaTextBackground() override;
    void Assign(TPersistent* Source) override;
    ATB_VALUE(TColor, TextColor, static_cast<TColor>(0xFF0000))
    ATB_VALUE(TColor, TextColorExtended, clGray)
public:
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool GetSystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value);

private:
    TFont* FFont;
    bool FSystemFont = true;
};

// The toolbars inside a tab group. Changes inside the two gradient objects
// fire nothing here.
class TToolBarAppearance : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TToolBarAppearance, TNotifyingPersistent)
public:
    TToolBarAppearance();
    ~TToolBarAppearance() override;
    void Assign(TPersistent* Source) override;
    ATB_VALUE(TColor, BorderColorHot, clNone)
    ATB_VALUE(TColor, BorderColor, clNone)
public:
    TGradientBackground* GetColor() const { return FColor; }
    void SetColor(TGradientBackground* Value) { FColor->Assign(Value); }
    TGradientBackground* GetColorHot() const { return FColorHot; }
    void SetColorHot(TGradientBackground* Value) { FColorHot->Assign(Value); }

private:
    TGradientBackground* FColor;
    TGradientBackground* FColorHot;
};

// The whole look of one tab group: its tabs, pages, toolbars and caption.
class TGroupAppearance : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TGroupAppearance, TNotifyingPersistent)
public:
    TGroupAppearance();
    ~TGroupAppearance() override;
    void Assign(TPersistent* Source) override;
    ATB_VALUE(TColor, Color, clWhite)
    ATB_VALUE(TColor, ColorTo, clWhite)
    ATB_VALUE(TColor, ColorMirror, clSilver)
    ATB_VALUE(TColor, ColorMirrorTo, clWhite)
    ATB_VALUE(TColor, BorderColor, static_cast<TColor>(0xA3B8AC))
    ATB_VALUE(TGDIPGradient, GradientMirror, ggVertical)
    ATB_VALUE(TGDIPGradient, Gradient, ggVertical)
    ATB_VALUE(TColor, TextColor, static_cast<TColor>(0xFF0000))
public:
    TCaptionAppearance* GetCaptionAppearance() const { return FCaptionAppearance; }
    void SetCaptionAppearance(TCaptionAppearance* Value) { FCaptionAppearance->Assign(Value); }
    TVistaPageBackground* GetPageAppearance() const { return FPageAppearance; }
    void SetPageAppearance(TVistaPageBackground* Value) { FPageAppearance->Assign(Value); }
    TToolBarAppearance* GetToolBarAppearance() const { return FToolBarAppearance; }
    void SetToolBarAppearance(TToolBarAppearance* Value) { FToolBarAppearance->Assign(Value); }
    TCustomTabAppearance* GetTabAppearance() const { return FTabAppearance; }
    void SetTabAppearance(TCustomTabAppearance* Value) { FTabAppearance->Assign(Value); }
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool GetSystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value);
    int32_t GetSteps() const { return FSteps; }

private:
    void PartChanged(TObject*) { Changed(); }
    int32_t FSteps = 64;
    TCaptionAppearance* FCaptionAppearance;
    TVistaPageBackground* FPageAppearance;
    TToolBarAppearance* FToolBarAppearance;
    TCustomTabAppearance* FTabAppearance;
    TFont* FFont;
    bool FSystemFont = true;
};

// The scroll state of a row of tabs (the pager's) or of toolbars (a ribbon
// page's). Max takes only values at or above Min, Min only values at or
// below Max.
class TATBTabScroller : public TObject {
    T_CLASS(TATBTabScroller, TObject)
public:
    int32_t GetMin() const { return FMin; }
    void SetMin(int32_t Value) {
        if (FMax >= Value) FMin = Value;
    }
    int32_t GetMax() const { return FMax; }
    void SetMax(int32_t Value) {
        if (Value >= FMin) FMax = Value;
    }
    int32_t GetPosition() const { return FPosition; }
    void SetPosition(int32_t Value) { FPosition = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    bool CanGoBack() const { return FMin < FPosition; }
    bool CanGoForward() const { return FPosition < FMax; }

private:
    int32_t FMin = 0;
    int32_t FMax = 0;
    int32_t FPosition = 0;
    bool FVisible = false;
};

class TTabGroups;

// A named group of adjacent tabs of the pager (page indexes TabIndexStart to
// TabIndexEnd). Every change tells the collection's OnChange.
class TTabGroupItem : public TCollectionItem {
    T_PUBLISHED_CLASS(TTabGroupItem, TCollectionItem)
public:
    explicit TTabGroupItem(TCollection* Collection);
    ~TTabGroupItem() override;
    // Caption, ImageIndex, TabIndexStart and TabIndexEnd, through the setters.
    void Assign(TPersistent* Source) override;

    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    int32_t GetTabIndexStart() const { return FTabIndexStart; }
    void SetTabIndexStart(int32_t Value);
    int32_t GetTabIndexEnd() const { return FTabIndexEnd; }
    void SetTabIndexEnd(int32_t Value);
    const String& GetWideCaption() const { return FWideCaption; }
    void SetWideCaption(const String& Value);
    bool GetDefaultAppearance() const { return FDefaultAppearance; }
    void SetDefaultAppearance(bool Value);
    TGroupAppearance* GetGroupAppearance() const { return FGroupAppearance; }
    void SetGroupAppearance(TGroupAppearance* Value) { FGroupAppearance->Assign(Value); }
    TAlignment GetCaptionAlignment() const { return FCaptionAlignment; }
    void SetCaptionAlignment(TAlignment Value);

    // Gives the group its own colour: its appearance starts from the pager's
    // styler's group appearance, with Value as border and mirror colour (and
    // face colours under the Windows 7 scenic ribbon) and tab borders.
    void SetCustomColor(TColor Value);

    // Used by the pager's tab layout.
    int32_t FTabExtraXMargin = 0;
    int32_t FTabCurrentExtraXMargin = 0;

private:
    void NotifyCollection();
    void GroupAppearanceChanged(TObject*) { NotifyCollection(); }

    String FCaption;
    int32_t FImageIndex = 0;
    int32_t FTabIndexStart = 0;
    int32_t FTabIndexEnd = 0;
    String FWideCaption;
    bool FDefaultAppearance = true;
    TGroupAppearance* FGroupAppearance;
    TAlignment FCaptionAlignment = taLeftJustify;
};

// The pager's tab groups (its published TabGroups).
class TTabGroups : public TCollection {
    T_PUBLISHED_CLASS(TTabGroups, TCollection)
public:
    // AOwner is the pager.
    explicit TTabGroups(TComponent* AOwner);
    TTabGroupItem* Add() { return static_cast<TTabGroupItem*>(TCollection::Add()); }
    TTabGroupItem* Insert(int32_t Index) { return static_cast<TTabGroupItem*>(TCollection::Insert(Index)); }
    // Out of range: the list's index error.
    TTabGroupItem* GetItem(int32_t Index) const { return static_cast<TTabGroupItem*>(TCollection::GetItem(Index)); }
    void SetItem(int32_t Index, TTabGroupItem* Value) { TCollection::SetItem(Index, Value); }
    TNotifyEvent OnChange;

protected:
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TComponent* FOwner;
};

// The quick-access toolbar's colours.
class TQATAppearance : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TQATAppearance, TNotifyingPersistent)
public:
    void Assign(TPersistent* Source) override;
    ATB_VALUE(TColor, FullSizeColorTo, static_cast<TColor>(0xE3B28D))
    ATB_VALUE(TColor, FullSizeColor, static_cast<TColor>(0xE3B28D))
    ATB_VALUE(TColor, FullSizeBorderColor, static_cast<TColor>(0xC59F81))
    ATB_VALUE(int32_t, Steps, 64)
    ATB_VALUE(TColor, Color, clWhite)
    ATB_VALUE(TColor, ColorTo, clSilver)
    ATB_VALUE(TColor, BorderColor, clGray)
};

// ---------------------------------------------------------------------------
// The toolbar styler

// What changed in a toolbar styler, passed to the registered controls'
// StylerChanged.
enum TToolBarChangeKind {
    ckStyler = 0,     // the styler itself set or replaced: every look follows
    ckAll = 1,        // background, its layout, the font
    ckColors = 2,     // colours, borders, caption, bevel
    ckContainer = 4,  // container lines
    ckGrip = 5,       // drag grip style
    ckMenu = 6,       // menu styler set or cleared
    ckGlow = 7,       // glow button appearances
    ckPager = 10,     // tab, page and group appearances
    ckCaption = 11,   // caption bar, system buttons
    ckQAT = 12,       // quick-access toolbar
};

class TCustomAdvToolBarStyler;

// A control that hears of styler changes (dock panels, toolbars, pagers).
class IAdvToolBarStylerClient {
public:
    virtual void StylerChanged(TToolBarChangeKind Kind) = 0;
    // A compact toolbar's clone in its compact window, told of each change
    // before the toolbar itself; null when there is none.
    virtual IAdvToolBarStylerClient* StylerCompactClone() { return nullptr; }
    // Called while Styler is being destroyed: a dock panel or pager whose
    // ToolBarStyler is Styler sets its ToolBarStyler to nil (and so leaves
    // Styler's list); toolbars do nothing here.
    virtual void DetachFromStyler(TCustomAdvToolBarStyler* /*Styler*/) {}

protected:
    ~IAdvToolBarStylerClient() = default;
};

// A registered pager: the styler hands it the glass and scenic flags of a
// style family.
class IAdvToolBarStylerPager {
public:
    // Glass: the tab settings' glass flag; Win7Scenic: the pager's
    // Win7ScenicRibbon.
    virtual void SetStyleFamilyFlags(bool Glass, bool Win7Scenic) = 0;
    // Recomputes the shaded tab background from the glass flag and the aero
    // state and updates the help button.
    virtual void StyleFamilyApplied() = 0;

protected:
    ~IAdvToolBarStylerPager() = default;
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
    T_PUBLISHED_CLASS(TCustomAdvToolBarStyler, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomAdvToolBarStyler(TComponent* AOwner);
    ~TCustomAdvToolBarStyler() override;
    // From another toolbar styler: only its colours, dock colour, background,
    // font, grip, pictures, floating window border, caption appearance, form
    // border, button appearance, shadow and 3D settings.
    void Assign(TPersistent* Source) override;

    // Registers a control for change notification (no duplicate test; nil
    // is ignored); the control's free notification takes it out again.
    void AddControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    int ControlCount() const { return FControlList ? FControlList->Count() : 0; }
    TControl* Controls(int Index) const { return static_cast<TControl*>(FControlList->GetItemsEx(Index)); }
    void UpdateStyle() { Change(ckColors); }

    // The menu styler the menus of the registered controls use.
    TCustomAdvMenuStyler* GetCurrentAdvMenuStyler() const { return FCurrentAdvMenuStyler; }
    TCustomAdvMenuStyler* GetAdvMenuStyler() const { return FAdvMenuStyler; }
    void SetAdvMenuStyler(TCustomAdvMenuStyler* Value);

    TGlowButtonAppearance* GetGlowButtonAppearance() const { return FGlowButtonAppearance; }
    void SetGlowButtonAppearance(TGlowButtonAppearance* Value) { FGlowButtonAppearance->Assign(Value); }
    TGlowButtonAppearance* GetCompactGlowButtonAppearance() const { return FCompactGlowButtonAppearance; }
    void SetCompactGlowButtonAppearance(TGlowButtonAppearance* Value) { FCompactGlowButtonAppearance->Assign(Value); }
    TCaptionAppearance* GetCaptionAppearance() const { return FCaptionAppearance; }
    void SetCaptionAppearance(TCaptionAppearance* Value) { FCaptionAppearance->Assign(Value); }
    // Switching it on names both fonts after the system font; nothing is sent.
    bool GetSystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value);
    TColor GetSysButtonColor() const { return FSysButtonColor; }
    void SetSysButtonColor(TColor Value) { SetColorValue(FSysButtonColor, Value, ckCaption); }

    // The properties the office styler publishes.
    TBitmap* GetBackGround() const { return FBackGround; }
    void SetBackGround(TBitmap* Value);
    bool GetBackGroundTransparent() const { return FBackGroundTransparent; }
    void SetBackGroundTransparent(bool Value);
    TBackGroundDisplay GetBackGroundDisplay() const { return FBackGroundDisplay; }
    void SetBackGroundDisplay(TBackGroundDisplay Value);
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { SetColorValue(FBorderColor, Value, ckColors); }
    TColor GetBorderColorHot() const { return FBorderColorHot; }
    void SetBorderColorHot(TColor Value) { SetColorValue(FBorderColorHot, Value, ckColors); }
    AdvToolBar::TButtonAppearance* GetButtonAppearance() const { return FButtonAppearance; }
    void SetButtonAppearance(AdvToolBar::TButtonAppearance* Value) { FButtonAppearance->Assign(Value); }
    TFont* GetCaptionFont() const { return FCaptionFont; }
    void SetCaptionFont(TFont* Value);
    TContainerAppearance* GetContainerAppearance() const { return FContainerAppearance; }
    void SetContainerAppearance(TContainerAppearance* Value) { FContainerAppearance->Assign(Value); }
    TVistaGradientBackground* GetColor() const { return FColor; }
    void SetColor(TVistaGradientBackground* Value) { FColor->Assign(Value); }
    TVistaGradientBackground* GetColorHot() const { return FColorHot; }
    void SetColorHot(TVistaGradientBackground* Value) { FColorHot->Assign(Value); }
    TGradientBackground* GetDockColor() const { return FDockColor; }
    void SetDockColor(TGradientBackground* Value) { FDockColor->Assign(Value); }
    TDragGripStyle GetDragGripStyle() const { return FDragGripStyle; }
    void SetDragGripStyle(TDragGripStyle Value);
    TBitmap* GetDragGripImage() const { return FDragGripImage; }
    void SetDragGripImage(TBitmap* Value) { FDragGripImage->Assign(Value); }
    TColor GetFloatingWindowBorderColor() const { return FFloatingWindowBorderColor; }
    void SetFloatingWindowBorderColor(TColor Value) { SetColorValue(FFloatingWindowBorderColor, Value, ckColors); }
    int32_t GetFloatingWindowBorderWidth() const { return FFloatingWindowBorderWidth; }
    void SetFloatingWindowBorderWidth(int32_t Value);
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value);
    TColor GetFormBorderColor() const { return FFormBorderColor; }
    void SetFormBorderColor(TColor Value) { FFormBorderColor = Value; }
    TGroupAppearance* GetGroupAppearance() const { return FGroupAppearance; }
    void SetGroupAppearance(TGroupAppearance* Value) { FGroupAppearance->Assign(Value); }
    TVistaPageBackground* GetPageAppearance() const { return FPageAppearance; }
    void SetPageAppearance(TVistaPageBackground* Value) { FPageAppearance->Assign(Value); }
    TVistaTextBackground* GetPagerCaption() const { return FPagerCaption; }
    void SetPagerCaption(TVistaTextBackground* Value) { FPagerCaption->Assign(Value); }
    TQATAppearance* GetQATAppearance() const { return FQATAppearance; }
    void SetQATAppearance(TQATAppearance* Value) { FQATAppearance->Assign(Value); }
    TBitmap* GetRightHandleImage() const { return FRightHandleImage; }
    void SetRightHandleImage(TBitmap* Value);
    TColor GetRightHandleColor() const { return FRightHandleColor; }
    void SetRightHandleColor(TColor Value) { SetColorValue(FRightHandleColor, Value, ckColors); }
    TColor GetRightHandleColorTo() const { return FRightHandleColorTo; }
    void SetRightHandleColorTo(TColor Value) { SetColorValue(FRightHandleColorTo, Value, ckColors); }
    TColor GetRightHandleColorHot() const { return FRightHandleColorHot; }
    void SetRightHandleColorHot(TColor Value) { SetColorValue(FRightHandleColorHot, Value, ckColors); }
    TColor GetRightHandleColorHotTo() const { return FRightHandleColorHotTo; }
    void SetRightHandleColorHotTo(TColor Value) { SetColorValue(FRightHandleColorHotTo, Value, ckColors); }
    TColor GetRightHandleColorDown() const { return FRightHandleColorDown; }
    void SetRightHandleColorDown(TColor Value) { SetColorValue(FRightHandleColorDown, Value, ckColors); }
    TColor GetRightHandleColorDownTo() const { return FRightHandleColorDownTo; }
    void SetRightHandleColorDownTo(TColor Value) { SetColorValue(FRightHandleColorDownTo, Value, ckColors); }
    TTabAppearance* GetTabAppearance() const { return FTabAppearance; }
    void SetTabAppearance(TTabAppearance* Value) { FTabAppearance->Assign(Value); }
    bool GetUseBevel() const { return FUseBevel; }
    void SetUseBevel(bool Value);
    bool GetAutoThemeAdapt() const { return FAutoThemeAdapt; }
    virtual void SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; }

    // Read by the painting of toolbars, pages and the pager.
    bool GetRoundEdges() const { return FRoundEdges; }
    TBevelCut GetBevel() const { return FBevel; }
    bool GetTransparent() const { return FTransparent; }
    TKelmStyle GetKelmStyle() const { return FKelmStyle; }
    TKelmStyle GetNewKelmStyle() const { return FNewKelmStyle; }
    bool GetShowShadow() const { return FShowShadow; }
    bool GetShow3D() const { return FShow3D; }
    bool GetQatSharpCurve() const { return FQatSharpCurve; }

    // Tells every registered control the change kind; false when a
    // control's handler freed this styler on the way (nothing of it may be
    // touched then).
    bool Change(TToolBarChangeKind AKind);

protected:
    // Stores a changed value and tells the registered controls of AKind.
    template <class T>
    void SetAndChange(T& Field, T Value, TToolBarChangeKind AKind) {
        if (Field == Value) return;
        Field = Value;
        Change(AKind);
    }
    // Copies Value into an owned object and tells the controls of AKind.
    void AssignAndChange(TPersistent* Field, TPersistent* Value, TToolBarChangeKind AKind) {
        Field->Assign(Value);
        Change(AKind);
    }

public:
    // Gives every registered pager the glass and scenic flags of AStyle.
    void ApplyStyleFamily(TKelmStyle AStyle);

    // A setting by its property path ("GroupAppearance.TabAppearance.ColorHot",
    // "RoundEdges", "KelmStyle"), as named styles and style files address
    // them: a colour, integer, Boolean or enumeration ordinal, applied
    // through the setting's setter. An unknown path raises EPropertyError.
    int32_t GetStyleValue(const String& Path);
    void SetStyleValue(const String& Path, int32_t Value);

    // One line of a style file's body as read: the value to apply, or none.
    struct TStyleBodyValue {
        int32_t Entry;   // index into the body's fixed order
        int32_t Value;   // colour, integer, Boolean, ordinal or font style bits
        String Text;     // a font name
    };
    using TStyleBody = std::vector<TStyleBodyValue>;

    // The body of the toolbar style file: 303 lines "Key=Value". Save appends
    // them to Lines. Parse reads them from Lines starting at index FirstLine
    // (the end of the list reads as empty lines) without changing anything;
    // a value that does not convert raises "Corrupt file" followed by the
    // line's number in Lines (counted from 1) and its text. Apply sets the
    // parsed values through their setters, in the body's order. Load does
    // both, so a bad file leaves the styler as it was.
    void SaveStyleBody(TStrings* Lines);
    TStyleBody ParseStyleBody(TStrings* Lines, int32_t FirstLine);
    void ApplyStyleBody(const TStyleBody& Body);
    void LoadStyleBody(TStrings* Lines, int32_t FirstLine) { ApplyStyleBody(ParseStyleBody(Lines, FirstLine)); }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void SetColorValue(TColor& Field, TColor Value, TToolBarChangeKind Kind) {
        if (Field == Value) return;
        Field = Value;
        Change(Kind);
    }
    // Sends ckColors also when the value is unchanged.
    void SetRoundEdges(bool Value);
    void SetBevel(TBevelCut Value);
    void SetShow3D(bool Value);
    void SetShowShadow(bool Value);
    void DetachControls();

    TKelmStyle FKelmStyle = tsOffice2003Blue;
    TKelmStyle FNewKelmStyle = tsOffice2003Blue;
    bool FQatSharpCurve = false;

private:
    void ColorChanged(TObject*) { Change(ckColors); }
    void ContainerChanged(TObject*) { Change(ckContainer); }
    void GlowChanged(TObject*) { Change(ckGlow); }
    void PagerChanged(TObject*) { Change(ckPager); }
    void CaptionBarChanged(TObject*) { Change(ckCaption); }
    void QATChanged(TObject*) { Change(ckQAT); }

    bool FBackGroundTransparent = true;
    TBackGroundDisplay FBackGroundDisplay = bdTile;
    TBitmap* FBackGround;
    TVistaGradientBackground* FColor;
    TGradientBackground* FDockColor;
    TCustomAdvMenuStyler* FInternalAdvMenuStyler = nullptr;
    TCustomAdvMenuStyler* FAdvMenuStyler = nullptr;
    TCustomAdvMenuStyler* FCurrentAdvMenuStyler = nullptr;
    TDragGripStyle FDragGripStyle = dsDots;
    TBitmap* FDragGripImage;
    TBitmap* FRightHandleImage;
    TFont* FFont;
    bool FTransparent = false;
    TDbgList* FControlList;
    bool FRoundEdges = true;
    TColor FRightHandleColor = static_cast<TColor>(0x009E9E9E);
    TColor FRightHandleColorHot = static_cast<TColor>(0x00D2BDB6);
    TColor FRightHandleColorTo = clBlack;
    TColor FRightHandleColorHotTo = clBlack;
    int32_t FFloatingWindowBorderWidth = 2;
    TColor FFloatingWindowBorderColor = static_cast<TColor>(0x006D6D6D);
    AdvToolBar::TButtonAppearance* FButtonAppearance;
    bool FAutoThemeAdapt = false;
    TColor FRightHandleColorDownTo = static_cast<TColor>(0x002DA0FF);
    TColor FRightHandleColorDown = static_cast<TColor>(0x0076C1FF);
    TBevelCut FBevel = bvNone;
    bool FUseBevel = false;
    TColor FBorderColorHot = clNone;
    TColor FBorderColor = clNone;
    TVistaGradientBackground* FColorHot;
    TFont* FCaptionFont;
    TContainerAppearance* FContainerAppearance;
    TGlowButtonAppearance* FGlowButtonAppearance;
    TVistaTextBackground* FPagerCaption;
    TTabAppearance* FTabAppearance;
    TVistaPageBackground* FPageAppearance;
    TCaptionAppearance* FCaptionAppearance;
    TGroupAppearance* FGroupAppearance;
    TGlowButtonAppearance* FCompactGlowButtonAppearance;
    TQATAppearance* FQATAppearance;
    bool FSystemFont = true;
    TColor FFormBorderColor = clGray;
    TColor FSysButtonColor = clBlack;
    bool FShowShadow = true;
    bool FShow3D = true;
};
