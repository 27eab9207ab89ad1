// The office pager: a tab control with office-style tabs on any side, whose
// pages (TAdvOfficePage) are containers for the controls of one tab, the
// pager styler with the tab, page and glow-button appearances shared by its
// pagers, the pager's drawing routines and its small companions (button
// settings, chrome close button, floating window, reorder arrow).
#pragma once

#include "AdvButtonPress.h"
#include "AdvGDIP.h"
#include "AdvGlowButton.h"
#include "AdvHintInfo.h"
#include "AdvStyleIF.h"
#include "AdvToolBarDraw.h"
#include "AdvToolBarStyler.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "GDIPicture.h"
#include "Lists.h"
#include "Menus.h"
#include "Streaming.h"
#include "TabEvents.h"
#include "Timers.h"
#include "TwoPartBackground.h"
#include "WindowHooks.h"

#include <vector>

class TAdvOfficePager;
class TAdvOfficePage;

enum TTabPosition { tpTop, tpBottom, tpLeft, tpRight };
T_ENUM_INFO(TTabPosition, tpTop, tpBottom, tpLeft, tpRight);

enum TImagePosition { ipLeft, ipTop, ipRight, ipBottom };
T_ENUM_INFO(TImagePosition, ipLeft, ipTop, ipRight, ipBottom);

enum TCloseOnTabPos { cpRight, cpLeft };
T_ENUM_INFO(TCloseOnTabPos, cpRight, cpLeft);

enum TAdvTabShape { tsRectangle, tsLeftRamp, tsRightRamp, tsLeftRightRamp };
T_ENUM_INFO(TAdvTabShape, tsRectangle, tsLeftRamp, tsRightRamp, tsLeftRightRamp);

enum TCloseButtonLook { cblOffice, cblChrome };
T_ENUM_INFO(TCloseButtonLook, cblOffice, cblChrome);

enum TArrowDirection { arrUp, arrDown, arrLeft, arrRight };

// Events of one signature are one C++ type: the pager's own names for them
// are described by PagerEventTypeInfo and named with .Type(...).
using TTabMovedEvent = Delegate<void(TObject* Sender, int FromPos, int ToPos)>;
using TClosedListClick = Delegate<void(TObject* Sender, int X, int Y)>;
using TOnPageListClick = TClosedListClick;
using TOnClosedPage = TTabClickEvent;
using TTabEvent = TTabClickEvent;
using TPageEvent = Delegate<void(TObject* Sender, TAdvOfficePage* APage)>;
T_EVENT_INFO(TPageEvent, L"Sender: TObject; APage: TAdvOfficePage")
using TOnClosePage = Delegate<void(TObject* Sender, int PageIndex, bool& Allow)>;
T_EVENT_INFO(TOnClosePage, L"Sender: TObject; PageIndex: Integer; var Allow: Boolean")
using TDrawTabEvent = Delegate<void(TObject* Sender, int TabIndex, TRect TabRect)>;
T_EVENT_INFO(TDrawTabEvent, L"Sender: TObject; TabIndex: Integer; TabRect: TRect")

// The pager unit's own appearance classes (other units have classes of
// these names with other fields).
namespace AdvOfficePager {


// The two-colour background of the tab strip. Its setters notify even for
// an unchanged value.
class TGradientBackground : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TGradientBackground, TNotifyingPersistent)
public:
    void Assign(TPersistent* Source) override;
    int32_t GetSteps() const { return FSteps; }
    void SetSteps(int32_t Value) { FSteps = Value; Changed(); }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; Changed(); }
    TColor GetColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value) { FColorTo = Value; Changed(); }
    TGradientDirection GetDirection() const { return FDirection; }
    void SetDirection(TGradientDirection Value) { FDirection = Value; Changed(); }

private:
    int32_t FSteps = 64;
    TColor FColor = clWhite;
    TColor FColorTo = clBtnFace;
    TGradientDirection FDirection = gdHorizontal;
};

// The page background and frame: an upper gradient and a lower mirror one.
class TVistaBackground : public TTwoPartBackground {
    T_PUBLISHED_CLASS(TVistaBackground, TTwoPartBackground)
public:
    void Assign(TPersistent* Source) override;
};

// Tab colours per state: normal, hot, selected, selected-hot, down, disabled.
class TCustomTabAppearance : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TCustomTabAppearance, TNotifyingPersistent)
public:
    TCustomTabAppearance();
    ~TCustomTabAppearance() override;
    void Assign(TPersistent* Source) override;
    // Every colour to clNone, silently (the look of colour tones starts here).
    void ClearValues();
    TNotifyEvent OnFontChange;
    TGradientBackground* GetBackGround() const { return FBackGround; }
    void SetBackGround(TGradientBackground* Value) { FBackGround->Assign(Value); }
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    T_NOTIFYING_VALUE(TColor, BorderColor, clBtnFace)
    T_NOTIFYING_VALUE(TColor, BorderColorSelected, clBtnFace)
    T_NOTIFYING_VALUE(TColor, BorderColorSelectedHot, clNone)
    T_NOTIFYING_VALUE(TColor, BorderColorDisabled, clNone)
    T_NOTIFYING_VALUE(TColor, BorderColorDown, clNone)
    T_NOTIFYING_VALUE(TColor, Color, clBtnFace)
    T_NOTIFYING_VALUE(TColor, ColorTo, clWhite)
    T_NOTIFYING_VALUE(TColor, ColorSelected, clWhite)
    T_NOTIFYING_VALUE(TColor, ColorSelectedTo, clBtnFace)
    T_NOTIFYING_VALUE(TColor, ColorDisabled, clNone)
    T_NOTIFYING_VALUE(TColor, ColorDisabledTo, clNone)
    T_NOTIFYING_VALUE(TColor, ColorHot, clYellow)
    T_NOTIFYING_VALUE(TColor, ColorHotTo, clNone)
    T_NOTIFYING_VALUE(TColor, ColorMirror, clWhite)
    T_NOTIFYING_VALUE(TColor, ColorMirrorTo, clWhite)
    T_NOTIFYING_VALUE(TColor, ColorMirrorHot, clNone)
    T_NOTIFYING_VALUE(TColor, ColorMirrorHotTo, clNone)
    T_NOTIFYING_VALUE(TColor, ColorMirrorSelected, clWhite)
    T_NOTIFYING_VALUE(TColor, ColorMirrorSelectedTo, clWhite)
    T_NOTIFYING_VALUE(TColor, ColorMirrorDisabled, clNone)
    T_NOTIFYING_VALUE(TColor, ColorMirrorDisabledTo, clNone)
    T_NOTIFYING_VALUE(TGDIPGradient, Gradient, ggVertical)
    T_NOTIFYING_VALUE(TGDIPGradient, GradientMirror, ggVertical)
    T_NOTIFYING_VALUE(TGDIPGradient, GradientHot, ggVertical)
    T_NOTIFYING_VALUE(TGDIPGradient, GradientMirrorHot, ggVertical)
    T_NOTIFYING_VALUE(TGDIPGradient, GradientSelected, ggVertical)
    T_NOTIFYING_VALUE(TGDIPGradient, GradientMirrorSelected, ggVertical)
    T_NOTIFYING_VALUE(TGDIPGradient, GradientDisabled, ggVertical)
    T_NOTIFYING_VALUE(TGDIPGradient, GradientMirrorDisabled, ggVertical)
    T_NOTIFYING_VALUE(TColor, TextColor, clBlue)
    T_NOTIFYING_VALUE(TColor, TextColorHot, clBlue)
    T_NOTIFYING_VALUE(TColor, TextColorSelected, clBlue)
    T_NOTIFYING_VALUE(TColor, TextColorDisabled, clWhite)
public:
    // Plain fields: written without notification.
    TColor GetBorderColorHot() const { return FBorderColorHot; }
    void SetBorderColorHot(TColor Value) { FBorderColorHot = Value; }
    TColor GetShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value) { FShadowColor = Value; }
    TColor GetHighLightColor() const { return FHighLightColor; }
    void SetHighLightColor(TColor Value) { FHighLightColor = Value; }
    TColor GetHighLightColorHot() const { return FHighLightColorHot; }
    void SetHighLightColorHot(TColor Value) { FHighLightColorHot = Value; }
    TColor GetHighLightColorSelected() const { return FHighLightColorSelected; }
    void SetHighLightColorSelected(TColor Value) { FHighLightColorSelected = Value; }
    TColor GetHighLightColorSelectedHot() const { return FHighLightColorSelectedHot; }
    void SetHighLightColorSelectedHot(TColor Value) { FHighLightColorSelectedHot = Value; }
    TColor GetHighLightColorDown() const { return FHighLightColorDown; }
    void SetHighLightColorDown(TColor Value) { FHighLightColorDown = Value; }

protected:

private:
    void BackGroundChanged(TObject*) { Changed(); }
    void FontChanged(TObject*) {
        if (OnFontChange) OnFontChange(this);
    }
    TColor FBorderColorHot = clBlue;
    TColor FShadowColor = 0xE8C7AE;
    TColor FHighLightColor = 0xFFFABF;
    TColor FHighLightColorHot = 0xFDF4ED;
    TColor FHighLightColorSelected = 0x63CCF8;
    TColor FHighLightColorSelectedHot = 0xBDFFFF;
    TColor FHighLightColorDown = 0xFFFBD0;
    TGradientBackground* FBackGround;
    TFont* FFont;
};

class TTabAppearance : public TCustomTabAppearance {
    T_PUBLISHED_CLASS(TTabAppearance, TCustomTabAppearance)
};

}  // namespace AdvOfficePager

// A progress bar drawn inside a tab.
class TTabProgress : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TTabProgress, TNotifyingPersistent)
public:
    void Assign(TPersistent* Source) override;
    T_NOTIFYING_VALUE(TColor, Color, clWhite)
    T_NOTIFYING_VALUE(TColor, ColorTo, clSilver)
    T_NOTIFYING_VALUE(TColor, CompleteColor, clWhite)
    T_NOTIFYING_VALUE(TColor, CompleteColorTo, clRed)
    T_NOTIFYING_VALUE(int32_t, Min, 0)
    T_NOTIFYING_VALUE(int32_t, Max, 100)
    T_NOTIFYING_VALUE(int32_t, Position, 50)
    T_NOTIFYING_VALUE(bool, Visible, false)
};

// Scroll state of the tab strip: while visible, the first Position
// scrollable visible tabs are scrolled out. It behaves as the ribbon's tab
// scroller does (Max only at or above Min, Min only at or below Max).
class TPagerTabScroller : public TATBTabScroller {
    T_CLASS(TPagerTabScroller, TATBTabScroller)
};

// The geometry of the tab strip.
class TPagerTabSettings : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TPagerTabSettings, TNotifyingPersistent)
public:
    void Assign(TPersistent* Source) override;
    T_NOTIFYING_VALUE(TAlignment, Alignment, taLeftJustify)
    T_NOTIFYING_VALUE(int32_t, LeftMargin, 4)
    T_NOTIFYING_VALUE(int32_t, RightMargin, 4)
    T_NOTIFYING_VALUE(int32_t, StartMargin, 4)
    T_NOTIFYING_VALUE(int32_t, EndMargin, 0)
    T_NOTIFYING_VALUE(int32_t, Height, 26)
    T_NOTIFYING_VALUE(int32_t, Spacing, 4)
    T_NOTIFYING_VALUE(int32_t, Width, 0)
    T_NOTIFYING_VALUE(bool, WordWrap, false)
    T_NOTIFYING_VALUE(TImagePosition, ImagePosition, ipLeft)
    T_NOTIFYING_VALUE(TAdvTabShape, Shape, tsRectangle)
public:
    int32_t GetRounding() const { return FRounding; }
    // 0..8; values outside are brought into the range.
    void SetRounding(int32_t Value);
    bool GetGlass() const { return FGlass; }
    void SetGlass(bool Value);
    TAdvOfficePager* FPager = nullptr;

private:
    int32_t FRounding = 1;
    bool FGlass = false;
};

// Which extra buttons a pager shows, how tab close buttons look, and the
// pictures and hints of every button.
class TPageButtonSettings : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TPageButtonSettings, TNotifyingPersistent)
public:
    TPageButtonSettings();
    ~TPageButtonSettings() override;
    void Assign(TPersistent* Source) override;

#define PBS_PICTURE(N)                                   \
    TGDIPPicture* Get##N() const { return F##N; }        \
    void Set##N(TGDIPPicture* Value) {                   \
        F##N->Assign(Value);                             \
        Changed();                                       \
    }
    PBS_PICTURE(CloseButtonPicture)
    PBS_PICTURE(PageListButtonPicture)
    PBS_PICTURE(ScrollButtonPrevPicture)
    PBS_PICTURE(ScrollButtonNextPicture)
    PBS_PICTURE(ScrollButtonFirstPicture)
    PBS_PICTURE(ScrollButtonLastPicture)
    PBS_PICTURE(ClosedListButtonPicture)
#undef PBS_PICTURE
#define PBS_HINT(N)                                      \
    const String& Get##N() const { return F##N; }        \
    void Set##N(const String& Value) { F##N = Value; }
    PBS_HINT(CloseButtonHint)
    PBS_HINT(InsertButtonHint)
    PBS_HINT(PageListButtonHint)
    PBS_HINT(ScrollButtonNextHint)
    PBS_HINT(ScrollButtonPrevHint)
    PBS_HINT(ScrollButtonFirstHint)
    PBS_HINT(ScrollButtonLastHint)
    PBS_HINT(ClosedListButtonHint)
#undef PBS_HINT
    T_NOTIFYING_VALUE(bool, CloseButton, false)
    T_NOTIFYING_VALUE(bool, PageListButton, false)
    T_NOTIFYING_VALUE(bool, ClosedListButton, false)
    T_NOTIFYING_VALUE(bool, ScrollButtonsAlways, false)
    T_NOTIFYING_VALUE(bool, FirstButton, false)
    T_NOTIFYING_VALUE(bool, LastButton, false)
    T_NOTIFYING_VALUE(TCloseButtonLook, CloseButtonLook, cblOffice)
    T_NOTIFYING_VALUE(int32_t, ButtonSize, 18)
    T_NOTIFYING_VALUE(bool, ShowInsertButton, false)
public:
    // Built-in arrows for side tabs; the four changed flags say whether the
    // user replaced the Previous, Next, First and Last pictures.
    TGDIPPicture* FScrollButtonDownPicture;
    TGDIPPicture* FScrollButtonDownLastPicture;
    TGDIPPicture* FScrollButtonUpPicture;
    TGDIPPicture* FScrollButtonUpFirstPicture;
    bool FPrevPictureChanged = false;
    bool FNextPictureChanged = false;
    bool FFirstPictureChanged = false;
    bool FLastPictureChanged = false;
    bool GetNextPictureChanged() const { return FNextPictureChanged; }
    void SetNextPictureChanged(bool Value) { FNextPictureChanged = Value; }
    bool GetPrevPictureChanged() const { return FPrevPictureChanged; }
    void SetPrevPictureChanged(bool Value) { FPrevPictureChanged = Value; }

private:
    void PictureChanged(TObject* Sender);
    TGDIPPicture* FCloseButtonPicture;
    TGDIPPicture* FPageListButtonPicture;
    TGDIPPicture* FScrollButtonPrevPicture;
    TGDIPPicture* FScrollButtonNextPicture;
    TGDIPPicture* FScrollButtonFirstPicture;
    TGDIPPicture* FScrollButtonLastPicture;
    TGDIPPicture* FClosedListButtonPicture;
    String FCloseButtonHint = L"Close";
    String FInsertButtonHint = L"Insert new page";
    String FPageListButtonHint = L"Page List";
    String FScrollButtonNextHint = L"Next";
    String FScrollButtonPrevHint = L"Previous";
    String FScrollButtonFirstHint = L"First";
    String FScrollButtonLastHint = L"Last";
    String FClosedListButtonHint = L"Closed Pages";
};

// The shared appearance of pagers; tells every registered pager of a change
// with its kind.
class TCustomAdvOfficePagerStyler : public TComponent {
    T_PUBLISHED_CLASS(TCustomAdvOfficePagerStyler, TComponent)
    T_PUBLISHED_ACCESS
public:
    // What changed. The pager itself sends ckStylerAssigned when it takes a
    // styler; the others come from the styler.
    enum TChangeKind {
        ckStylerAssigned = 0,
        ckTabAppearance = 1,  // also Show3D and ShowShadow
        ckPageAppearance = 2,
        ckRoundEdges = 3,
        ckGlowButtonAppearance = 4,
        ckTabFont = 5,
    };

    explicit TCustomAdvOfficePagerStyler(TComponent* AOwner);
    ~TCustomAdvOfficePagerStyler() override;
    void Assign(TPersistent* Source) override;

    void AddControl(TCustomControl* AControl);
    void RemoveControl(TCustomControl* AControl);
    void Change(TChangeKind Kind);
    void ApplyTones(const TColorTones& Tones);
    virtual void UpdateTones() {}
    int ControlCount() const { return FControlList->Count(); }

    AdvOfficePager::TTabAppearance* GetTabAppearance() const { return FTabAppearance; }
    void SetTabAppearance(AdvOfficePager::TTabAppearance* Value) { FTabAppearance->Assign(Value); }
    AdvOfficePager::TVistaBackground* GetPageAppearance() const { return FPageAppearance; }
    void SetPageAppearance(AdvOfficePager::TVistaBackground* Value) { FPageAppearance->Assign(Value); }
    TGlowButtonAppearance* GetGlowButtonAppearance() const { return FGlowButtonAppearance; }
    void SetGlowButtonAppearance(TGlowButtonAppearance* Value) { FGlowButtonAppearance->Assign(Value); }
    bool GetAutoThemeAdapt() const { return FAutoThemeAdapt; }
    virtual void SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; }
    bool GetRoundEdges() const { return FRoundEdges; }
    void SetRoundEdges(bool Value);
    bool GetShow3D() const { return FShow3D; }
    void SetShow3D(bool Value);
    bool GetShowShadow() const { return FShowShadow; }
    void SetShowShadow(bool Value);
    int32_t GetBlendFactor() const { return FBlendFactor; }
    void SetBlendFactor(int32_t Value) { FBlendFactor = Value; }

    bool FRoundEdges = true;
    int32_t FBlendFactor = 50;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool FAutoThemeAdapt = false;

private:
    void TabAppearanceChanged(TObject*) { Change(ckTabAppearance); }
    void TabFontChanged(TObject*) { Change(ckTabFont); }
    void PageAppearanceChanged(TObject*) { Change(ckPageAppearance); }
    void GlowButtonAppearanceChanged(TObject*) { Change(ckGlowButtonAppearance); }
    TDbgList* FControlList;
    AdvOfficePager::TTabAppearance* FTabAppearance;
    AdvOfficePager::TVistaBackground* FPageAppearance;
    TGlowButtonAppearance* FGlowButtonAppearance;
    bool FShowShadow = true;
    bool FShow3D = true;
};

// Gives Styler the tab and page look of a fresh office styler in its
// Office 2007 Luna style (the look a pager starts with). The named styles
// live with the office styler, whose unit builds on this one.
void AssignDefaultOfficeLook(TCustomAdvOfficePagerStyler* Styler);

// ---------------------------------------------------------------------------
// Drawing routines (free functions of a canvas or graphics and a rectangle)

TGPGraphicsPath* CreateTabPath(const TRect& R, TAdvTabShape Shape, int32_t Rounding, bool Rotated,
                               TTabPosition TabPosition);
void DrawVistaBackground(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
                         TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient,
                         TGDIPGradient GradientMirror, bool RoundEdges, bool Rotated, TTabPosition TabPosition,
                         TTabProgress* Progress, bool Glass);
void DrawShapedTab(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
                   TColor ColorMirrorTo, TColor BorderColor, TGDIPGradient Gradient, TGDIPGradient GradientMirror,
                   TAdvTabShape Shape, int32_t Rounding, bool Rotated, TTabPosition TabPosition,
                   TTabProgress* Progress);
void DrawProgress(TTabProgress* Progress, TGPGraphics* Graphics, const TRect& R, TTabPosition TabPosition,
                  bool Rotated);
// Draws (or, with Draw false, measures) a caption; returns its rectangle.
TRect DrawPagerText(TCanvas* Canvas, int Alignment, const TRect& R, const String& Caption,
                    const String& WideCaption, TFont* Font, bool Enabled, bool Draw, TAntiAlias AntiAlias,
                    TTabPosition Orientation, bool Clip, bool WordWrap);
String TruncateText(const String& Text, const TRect& R, bool UseGDIPlus, bool WordWrap, TTabPosition Orientation,
                    bool AddEllipsis, TGPStringFormat* StringFormat, TGPFont* Font, TCanvas* Canvas,
                    TGPGraphics* Graphics);
String TruncateWideText(const String& Text, const TRect& R, bool UseGDIPlus, bool WordWrap,
                        TTabPosition Orientation, bool AddEllipsis, TGPStringFormat* StringFormat, TGPFont* Font,
                        TCanvas* Canvas, TGPGraphics* Graphics);
void DrawGraphicImage(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, bool Transparent, TGraphic* Graphic);
void DrawPictureInRect(TGPGraphics* Graphics, const TRect& R, TGDIPPicture* Picture);
TGPGraphicsPath* CreateInsertButtonPath(const TRect& R, int Kind, int Radius, bool Rotated,
                                        TTabPosition TabPosition);
TSize GetWideTextExtent(HDC DC, const String& Text);
TSize GetCanvasWideTextExtent(TCanvas* Canvas, const String& Text);
int GetWideTextWidth(TCanvas* Canvas, const String& Text);
// What a pager's construction reads: a visual-styles common controls
// library on a system with composition, and composition reported on.
bool PagerOnAeroSystem();

// ---------------------------------------------------------------------------
// Companions of the pager

// The chrome close button of a tab: a grey cross, a red disc when hot.
class TAdvPagerButton : public TGraphicControl {
    T_PUBLISHED_CLASS(TAdvPagerButton, TGraphicControl)
public:
    explicit TAdvPagerButton(TComponent* AOwner);
    ~TAdvPagerButton() override;
    void Click() override;
    void WndProc(TMessage& Message) override;
    bool GetHot() const { return FMouseEnter; }
    bool GetPressed() const { return FPress.Tracking(); }
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    bool FMouseEnter = false;
    bool FTransparent = true;
    TButtonPress FPress;
    TGDIPPicture* FIPicture;
    TGDIPPicture* FIHotPicture;
    TGDIPPicture* FIDownPicture;
    TGDIPPicture* FIDisabledPicture;
};

// What a floating page's window tells about the pager inside it.
class IFloatingPagerWindow : public IInterface {
public:
    static constexpr GUID IID = {0x26C994ED, 0xF15A, 0x4CBC, {0x92, 0xFF, 0x5D, 0xD2, 0x4E, 0x3D, 0x24, 0xC6}};
    virtual TAdvOfficePager* AdvPager() = 0;
    virtual void SetAdvPager(TAdvOfficePager* Pager) = 0;
};

// The form that holds the pager of an undocked page.
class TFloatingPagerWindow : public TForm, public IFloatingPagerWindow {
    T_PUBLISHED_CLASS(TFloatingPagerWindow, TForm)
public:
    explicit TFloatingPagerWindow(TComponent* AOwner) : TForm(AOwner, 0) {}
    TAdvOfficePager* AdvPager() override { return FAdvPager; }
    // The pager is the one it floats from's, not the window's: watched.
    void SetAdvPager(TAdvOfficePager* Pager) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TAdvOfficePager* FAdvPager = nullptr;
};

// The 9 x 9 popup arrow shown while a tab is dragged to a new place.
class TArrowWindow : public TPanel {
    T_CLASS(TArrowWindow, TPanel)
public:
    TArrowWindow(TComponent* AOwner, TArrowDirection Direction);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;

private:
    TArrowDirection FDir;
    TPoint FArrow[9];
};

// Whether P lies in R (right and bottom edges excluded).
inline bool PtInTRect(const TRect& R, const TPoint& P) {
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// The pager's own message to hide its key tips after a form message.
constexpr UINT kHideKeyTipsMessage = WM_APP + 0x4F1;

// The registered message by which a pager frees a tab close button later.
UINT OPDestroyCloseBtnMessage();

// ---------------------------------------------------------------------------
// One page of the pager.

class TAdvOfficePage : public TCustomControl {
    T_PUBLISHED_CLASS(TAdvOfficePage, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficePage(TComponent* AOwner);
    ~TAdvOfficePage() override;

    void SetParent(TWinControl* AParent) override;
    void WndProc(TMessage& Message) override;
    void ReadState(TReader* Reader) override;
    void AdjustClientRect(TRect& Rect) override;

    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    const String& GetWideCaption() const { return FWideCaption; }
    void SetWideCaption(const String& Value);
    TGDIPPicture* GetPicture() const { return FIPicture; }
    void SetPicture(TGDIPPicture* Value) { FIPicture->Assign(Value); }
    TGDIPPicture* GetDisabledPicture() const { return FIDisabledPicture; }
    void SetDisabledPicture(TGDIPPicture* Value) { FIDisabledPicture->Assign(Value); }
    bool GetTabVisible() const { return FTabVisible; }
    void SetTabVisible(bool Value);
    bool GetTabEnabled() const { return FTabEnabled; }
    void SetTabEnabled(bool Value);
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    const String& GetTabHint() const { return FTabHint; }
    void SetTabHint(const String& Value) { FTabHint = Value; }
    const String& GetShortCutHint() const { return FShortCutHintText; }
    void SetShortCutHint(const String& Value) { FShortCutHintText = Value; }
    TShortCutHintPos GetShortCutHintPos() const { return FShortCutHintPos; }
    void SetShortCutHintPos(TShortCutHintPos Value) { FShortCutHintPos = Value; }
    bool GetShowClose() const { return FShowClose; }
    void SetShowClose(bool Value);
    bool GetShowCheckBox() const { return FShowCheckBox; }
    void SetShowCheckBox(bool Value);
    bool GetChecked() const { return FChecked; }
    void SetChecked(bool Value);
    bool GetGlow() const { return FGlow; }
    void SetGlow(bool Value);
    TColor GetGlowColor() const { return FGlowColor; }
    void SetGlowColor(TColor Value) { FGlowColor = Value; }
    bool GetLocked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }
    TTabProgress* GetProgress() const { return FProgress; }
    void SetProgress(TTabProgress* Value) { FProgress->Assign(Value); }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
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
    int32_t GetTabIndex() const { return FTabIndex; }
    void SetTabIndex(int32_t Value) { FTabIndex = Value; }
    TAdvOfficePager* GetAdvOfficePager() const { return FAdvOfficePager; }
    void SetAdvOfficePager(TAdvOfficePager* Value);

    void SelectFirstControl();
    void ShowShortCutHint();
    void HideShortCutHint();
    IFloatingPagerWindow* FloatingWindow();
    TForm* GetFloatingWindow();
    void SetFloating(int X, int Y);
    void SetFloating(int X, int Y, int W, int H);
    bool GetFloating() const { return FFloating; }

    // Glow state, driven by the pager and the page's timer.
    TGlowState GetGlowState() const { return FGlowState; }
    int32_t GetStepHover() const { return FStepHover; }
    int32_t GetStepPush() const { return FStepPush; }
    TTimer* GetGlowTimer() const { return FTimer; }
    TShortCutHintWindow* GetShortCutHintWindow() const { return FShortCutHint; }

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;

protected:
    void Paint() override;
    // The pager and the pager the page floats from are watched: either may
    // go first.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TAdvOfficePager;
    // The steps of Paint after the background.
    void Paint3DEdges();
    void PaintTabSeam();
    void PaintRoundedCorners();
    void ProgressChanged(TObject*);
    void PictureChanged(TObject*);
    void TabAppearanceChanged(TObject*);
    void TabFontChanged(TObject*);
    void PageAppearanceChanged(TObject*);
    void GlowTimerTick(TObject*);
    // Starts (or re-starts) the glow timer with a step and a state.
    void StartGlow(int32_t TimeInc, TGlowState State);
    void StopGlow();
    void PagerStepsAfterCaption();
    // Moves one of the page's two pager fields to Value. The page and a pager
    // share one free-notification link, serving both fields and the pager's
    // hold on the page while it drags or undocks it: letting go keeps the
    // link while another of these still names the other side.
    void LinkPager(TAdvOfficePager*& Field, TAdvOfficePager* Value);

    bool FTabVisible = true;
    TAdvOfficePager* FAdvOfficePager = nullptr;
    String FCaption;
    bool FTabEnabled = true;
    int32_t FImageIndex = -1;
    TTimer* FTimer = nullptr;
    int32_t FTimeInc = 20;
    int32_t FStepHover = 0;
    int32_t FStepPush = 0;
    TGlowState FGlowState = gsNone;
    String FTabHint;
    TAdvHintInfo* FOfficeHint;
    TGDIPPicture* FIPicture;
    TGDIPPicture* FIDisabledPicture;
    bool FUpdatingParent = false;
    TShortCutHintWindow* FShortCutHint = nullptr;
    TShortCutHintPos FShortCutHintPos = shpTop;
    String FShortCutHintText;
    bool FShowClose = true;
    bool FUseTabAppearance = false;
    AdvOfficePager::TTabAppearance* FTabAppearance;
    AdvOfficePager::TVistaBackground* FPageAppearance;
    bool FUsePageAppearance = false;
    TBitmap* FBkgCache;
    bool FValidCache = false;
    String FWideCaption;
    bool FShowCheckBox = false;
    bool FChecked = false;
    TAdvGlowButton* FCloseButton = nullptr;
    TAdvPagerButton* FCloseButtonChrome = nullptr;
    TTabProgress* FProgress;
    bool FGlow = false;
    TColor FGlowColor = clRed;
    TColor FTxtColor = clNone;
    int32_t FTabIndex = 0;
    bool FLocked = false;
    TAdvOfficePager* FParentPager = nullptr;
    bool FFloating = false;
    bool FDraggingAccept = false;
};

// ---------------------------------------------------------------------------
// The pager.

class TAdvOfficePager : public TCustomControl, public IKelmTones {
    T_PUBLISHED_CLASS(TAdvOfficePager, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvOfficePager(TComponent* AOwner);
    ~TAdvOfficePager() override;

    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void GetChildren(TGetChildProc Proc, TComponent* Root) override;
    void SetChildOrder(TComponent* Child, int Order) override;
    void SetParent(TWinControl* AParent) override;
    void DefineProperties(TFiler* Filer) override;
    void CreateWnd() override;
    // For pagers made in code: from now on events and buttons work.
    void Init();

    // Pages.
    int AddAdvPage(TAdvOfficePage* Page);
    int AddAdvPage(const String& PageCaption);
    void RemoveAdvPage(TAdvOfficePage* Page);
    void MoveAdvPage(int CurIndex, int NewIndex);
    void ClearAdvPages();
    int GetAdvPageCount() const { return FAdvPages->Count(); }
    // Pages whose control is visible (not whose tab is).
    int GetAdvPageVisibleCount() const;
    TAdvOfficePage* GetAdvPages(int Index) const;
    int IndexOfPage(TAdvOfficePage* Page) const;
    TAdvOfficePage* FindNextPage(TAdvOfficePage* CurPage, bool GoForward, bool CheckTabVisible);
    void SelectNextPage(bool GoForward);
    void InitOrder();
    void ResetPages();
    TAdvOfficePage* GetActivePage() const;
    void SetActivePage(TAdvOfficePage* Value);
    int GetActivePageIndex() const { return FActivePageIndex; }
    void SetActivePageIndex(int Value);
    int GetHotPageIndex() const { return FHotPageIndex; }
    int GetFloatingPageCount() const { return FFloatingPages ? FFloatingPages->Count() : 0; }
    TAdvOfficePage* GetFloatingPages(int Index) const;

    // Layout string and its file.
    String GetSettings();
    void SetSettings(const String& Value);
    void SaveToFile(const String& FileName);
    void LoadFromFile(const String& FileName);

    // Links and settings.
    TCustomAdvOfficePagerStyler* GetAdvOfficePagerStyler() const { return FOfficePagerStyler; }
    void SetAdvOfficePagerStyler(TCustomAdvOfficePagerStyler* Value);
    TCustomAdvOfficePagerStyler* GetCurrentStyler() const { return FCurrentOfficePagerStyler; }
    TPagerTabSettings* GetTabSettings() const { return FTabSettings; }
    void SetTabSettings(TPagerTabSettings* Value) { FTabSettings->Assign(Value); }
    TPageButtonSettings* GetButtonSettings() const { return FButtonSettings; }
    void SetButtonSettings(TPageButtonSettings* Value);
    TPagerTabScroller* GetTabScroller() const { return FTabScroller; }
    TTabPosition GetTabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition Value);
    int32_t GetPageMargin() const { return FPageMargin; }
    void SetPageMargin(int32_t Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);
    TAntiAlias GetAntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value) { FAntiAlias = Value; Invalidate(); }
    int32_t GetAntiAliasOrd() const { return FAntiAlias; }
    void SetAntiAliasOrd(int32_t Value) { SetAntiAlias(static_cast<TAntiAlias>(Value)); }
    bool GetShowNonSelectedTabs() const { return FShowNonSelectedTabs; }
    void SetShowNonSelectedTabs(bool Value) { FShowNonSelectedTabs = Value; InvalidateTab(-1); }
    bool GetShowCloseOnNonSelectedTabs() const { return FShowCloseOnNonSelectedTabs; }
    void SetShowCloseOnNonSelectedTabs(bool Value);
    bool GetShowShortCutHints() const { return FShowShortCutHints; }
    void SetShowShortCutHints(bool Value) { FShowShortCutHints = Value; }
    bool GetShowTabHint() const { return FShowTabHint; }
    void SetShowTabHint(bool Value) { FShowTabHint = Value; }
    bool GetCloseOnTab() const { return FCloseOnTab; }
    void SetCloseOnTab(bool Value);
    TCloseOnTabPos GetCloseOnTabPosition() const { return FCloseOnTabPosition; }
    void SetCloseOnTabPosition(TCloseOnTabPos Value);
    bool GetGlow() const { return FGlow; }
    void SetGlow(bool Value) { FGlow = Value; }
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool GetTabReorder() const { return FTabReorder; }
    void SetTabReorder(bool Value) { FTabReorder = Value; }
    TColor GetTabReorderIndicatorColor() const { return FTabReorderIndicatorColor; }
    void SetTabReorderIndicatorColor(TColor Value) { FTabReorderIndicatorColor = Value; }
    bool GetRotateTabLeftRight() const { return FRotateTabLeftRight; }
    void SetRotateTabLeftRight(bool Value);
    bool GetFreeOnClose() const { return FFreeOnClose; }
    void SetFreeOnClose(bool Value) { FFreeOnClose = Value; }
    bool GetAllowTabUndock() const { return FAllowTabUndock; }
    void SetAllowTabUndock(bool Value) { FAllowTabUndock = Value; }
    int32_t GetFixedTabs() const { return FFixedTabs; }
    void SetFixedTabs(int32_t Value);
    bool GetBufferedPages() const { return FBufferedPages; }
    void SetBufferedPages(bool Value) { FBufferedPages = Value; }
    TPopupMenu* GetPageListMenu() const { return FPageListMenu; }
    void SetPageListMenu(TPopupMenu* Value);
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    TPopupMenu* GetClosedListMenu() const { return FClosedListMenu; }
    void SetClosedListMenu(TPopupMenu* Value);
    TBorderIcons GetFloatingBorderIcons() const { return FFloatingBorderIcons; }
    void SetFloatingBorderIcons(TBorderIcons Value) { FFloatingBorderIcons = Value; }
    TFormBorderStyle GetFloatingBorderStyle() const { return FFloatingBorderStyle; }
    void SetFloatingBorderStyle(TFormBorderStyle Value) { FFloatingBorderStyle = Value; }
    // The form class an undocked page's window is made of: a registered
    // form class that implements IFloatingPagerWindow; others give a
    // TFloatingPagerWindow.
    TClass GetFloatingPagerWindowClass() const { return FFloatingPagerWindowClass; }
    void SetFloatingPagerWindowClass(TClass Value) { FFloatingPagerWindowClass = Value; }
    String GetVersion() const;
    void SetVersion(const String&) {}
    int32_t GetVersionNr() const;

    // Colour tones: the flat look from a tone set, until the next styler
    // change.
    void SetColorTones(const TColorTones& ATones) override;
    bool GetItones() const { return FItones; }
    bool GetShow3D() const;
    bool GetShowShadow() const;
    bool CanGlow() const { return FGlow && !FItones; }
    AdvOfficePager::TTabAppearance* GetPagerTabAppearance() const;
    AdvOfficePager::TVistaBackground* GetPagerPageAppearance() const;
    // A page that does not use its own appearance takes Source's.
    void AssignPageAppearance(TAdvOfficePage* Page, AdvOfficePager::TVistaBackground* Source);
    void AssignTabAppearance(TAdvOfficePage* Page, AdvOfficePager::TTabAppearance* Source);

    // Geometry (client coordinates).
    TRect GetPageRect();
    TRect GetTabsArea();
    TRect GetTabsRect();
    TRect GetButtonsRect();
    TRect GetTabRect(int PageIndex);
    TRect GetTabRect(TAdvOfficePage* Page) { return GetTabRect(IndexOfPage(Page)); }
    int IndexOfTabAt(int X, int Y);
    int PageIndexAt(int X, int Y) { return IndexOfTabAt(X, Y); }
    int TabAtPoint(int X, int Y) { return IndexOfTabAt(X, Y); }
    int GetTabLength(int PageIndex);
    // Along a fixed-width tab: where its close button, image and text go
    // (only the coordinates along the tab are filled); false when the tab
    // is not fixed-width or not shown.
    bool GetTabContentRects(int PageIndex, TRect& CloseRect, TRect& ImageRect, TRect& TextRect);
    TSize GetTabTextSize(int PageIndex);
    TSize GetTabImageSize(int PageIndex);
    int GetLeftRampSize();
    int GetRightRampSize();
    bool IsPlainTabShape();
    TRect GetCheckBoxRect(int PageIndex);
    bool IsOnCheckBox(int PageIndex, int X, int Y);
    void UpdateTabScroller();
    void UpdatePageBounds();
    void SetPageBounds(TAdvOfficePage* Page);
    void InvalidateTab(int PageIndex);
    void InvalidateTabCaches();
    void ScrollFirst();
    void ScrollPrev();
    void ScrollNext();
    void ScrollLast();
    bool UseAeroGlass();
    bool IsOnGlassFrame();
    void UpdateGlassFrame();

    // Buttons, closing and the insert button.
    void UpdateButtons();
    void UpdateClosedListButton();
    TRect GetScrollButtonsRect();
    TRect GetFirstButtonRect();
    TRect GetPrevButtonRect();
    TRect GetNextButtonRect();
    TRect GetLastButtonRect();
    TRect GetClosedListButtonRect();
    TRect GetPageListButtonRect();
    TRect GetCloseButtonRect(int PageIndex);
    TRect GetInsertButtonRect();
    bool IsOnInsertButton(int X, int Y);
    bool CloseActivePage();
    bool OpenClosedPage(TAdvOfficePage* APage);
    void OpenAllClosedPages();
    int ClosedPageCount() const { return FClosedPageList->Count(); }
    TAdvOfficePage* ClosedPage(int Index) const;
    virtual void InsertNewPage();
    void ClosePage(TObject* Sender);
    TAdvGlowButton* GetScrollPrevButton() const { return FScrollPrevButton; }
    TAdvGlowButton* GetScrollNextButton() const { return FScrollNextButton; }
    TAdvGlowButton* GetScrollFirstButton() const { return FScrollFirstButton; }
    TAdvGlowButton* GetScrollLastButton() const { return FScrollLastButton; }
    TAdvGlowButton* GetPageListButton() const { return FPageListButton; }
    TAdvGlowButton* GetClosedListButton() const { return FClosedListButton; }
    TAdvGlowButton* GetCloseButtonGlobal() const { return FCloseButtonGlobal; }
    TPopupMenu* GetInternalClosedListMenu() const { return FInternalClosedListMenu; }
    void ClosedListButtonClick(TObject* Sender);
    void PageListButtonClick(TObject* Sender);

    // Undocking and reordering.
    void UndockPage(TAdvOfficePage* Page, int X, int Y, int Width, int Height);
    void UndockPageAt(TAdvOfficePage* Page, int X, int Y) { UndockPage(Page, X, Y, -1, -1); }
    TArrowWindow* GetArrow() const { return FArrow; }
    void DragDrop(TObject* Source, int X, int Y) override;
    // Where a tab dragged by the pager itself may drop; places the arrow.
    void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void TabDragMove(TPoint P);
    void EndTabDrag();

    // Painting, glow and key tips.
    void DrawTab(int PageIndex);
    void DrawTabContent(int PageIndex, TRect R);
    void StartGlowPulse();
    void ShowTabShortCutHints();
    void HideTabShortCutHints();
    bool GetTabShortCutHintShowing() const { return FTabShortCutHintShowing; }
    TShortCutHintWindow* CreateShortCutHintWindow();
    void FreeShortCutHintWindow(TShortCutHintWindow* Window);
    int32_t GetPulseStep() const { return FStepHover; }
    TTimer* GetPulseTimer() const { return FBrGlowTimer; }

    TTabChangingEvent OnChanging;
    TNotifyEvent OnChange;
    TTabMovedEvent OnTabMoved;
    TPageEvent OnInsertPage;
    TOnClosePage OnClosePage;
    TOnClosedPage OnClosedPage;
    TClosedListClick OnClosedListClick;
    TOnPageListClick OnPageListClick;
    TTabClickEvent OnTabClick;
    TTabClickEvent OnTabRightClick;
    TTabClickEvent OnTabDblClick;
    TTabClickEvent OnTabCheckBoxClick;
    TTabEvent OnTabMouseEnter;
    TTabEvent OnTabMouseLeave;
    TDrawTabEvent OnDrawTab;
    TNotifyEvent OnPrevClick;
    TNotifyEvent OnNextClick;
    TNotifyEvent OnFirstClick;
    TNotifyEvent OnLastClick;
    TPageEvent OnTabDock;
    TPageEvent OnTabUnDock;

    void StylerChanged(TCustomAdvOfficePagerStyler::TChangeKind Kind);

protected:
    friend class TAdvOfficePage;
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DoEndDrag(TObject* Target, int X, int Y) override;
    void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) override;
    void DoAddDockClient(TControl* Client, const TRect& ARect) override;
    void DoRemoveDockClient(TControl* Client) override;
    void DragCanceled() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void ChangeActivePage(int Index);
    void TabSettingsChanged(TObject*);
    void ButtonSettingsChanged(TObject*);

private:
    friend class TCustomAdvOfficePagerStyler;
    // The page dragged or undocked, watched while held (see LinkPager).
    bool HoldsPage(const TAdvOfficePage* Page) const { return Page && (FDragingPage == Page || FUndockPage == Page); }
    void HoldPage(TAdvOfficePage*& Field, TAdvOfficePage* Value);
    // The window of the page being dragged out (the owner's, watched).
    void SetFloatingWindow(TForm* Value);
    void FloatingWindowClose(TObject* Sender, TCloseAction& Action);
    void ReadNextPictureChanged(TReader* Reader);
    void WriteNextPictureChanged(TWriter* Writer);
    void ReadPrevPictureChanged(TReader* Reader);
    void WritePrevPictureChanged(TWriter* Writer);
    AdvOfficePager::TTabAppearance* TabAppearanceOf(TAdvOfficePage* Page) const;
    TAdvOfficePage* PageAt(int Index) const { return static_cast<TAdvOfficePage*>(FAdvPages->Get(Index)); }
    bool CalcTabRect(int StartIndex, int PageIndex, TRect& R, bool UseScroller);
    int CalcMaxScrollPos(bool& Fits);
    int VisibleTabCount() const;
    int ScrollButtonCount() const;
    bool AnyButtonShows();
    bool IsHorizontal() const { return FTabPosition == tpTop || FTabPosition == tpBottom; }
    bool IsRotated() const { return !IsHorizontal() && FRotateTabLeftRight; }
    TRect PlaceAcross(TRect Along);
    void CMDesignHitTest(TMessage& Message);
    void WMLButtonDown(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    void WMKeyDown(TMessage& Message);
    void WMSize(TMessage& Message);
    void WMDestroy(TMessage& Message);
    void CMHintShow(TMessage& Message);
    void CMDialogKey(TMessage& Message);
    void CMDialogChar(TMessage& Message);
    void CMFocusChanged(TMessage& Message);
    void DockClient(TMessage& Message);
    void DockNotification(TMessage& Message);
    void UnDockClient(TMessage& Message);
    TAdvOfficePage* GetPageOfDockClient(TControl* Client);
    TControl* GetDockClientAt(int X, int Y);
    TAdvGlowButton* MakeGlowButton(TNotifyEvent Click);
    void StyleButton(TAdvGlowButton* Button);
    void ReleaseCloseButtons(TAdvOfficePage* Page);
    void ReleaseCloseButton(TControl* Button, int Kind);
    void ReleaseFloatingWindows();
    void DrawAllTabs();
    void DrawButtonsFrame();
    void DrawInsertButton();
    void PaintParentBackground();
    void ScrollTabIntoView(int Value);
    // The face a page's rounded corners take their pixels from: background
    // and tab faces only, with no handler run and no other window painted.
    void PaintFaceWithoutEvents(HDC DC);
    // WM_PAINT under glass: through a buffered paint made opaque; false when
    // the message takes the usual path.
    bool PaintBufferedOnGlass(TMessage& Message);
    void PrevButtonClick(TObject* Sender);
    void NextButtonClick(TObject* Sender);
    void FirstButtonClick(TObject* Sender);
    void LastButtonClick(TObject* Sender);
    void CloseButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ClosedListItemClick(TObject* Sender);
    void PageListItemClick(TObject* Sender);
    void PulseTimerTick(TObject*);
    bool HasGlowingTab();
    void CreateArrow();
    void HideArrow();
    void StartTabDrag(TPoint P, TAdvOfficePage* Page);
    TAdvOfficePager* CreateFloatingPager(TForm* Form);
    TForm* CreateFloatingWindow();
    void MouseLeft();
    void LeaveHotTab();
    void TabKeyDown(uint16_t Key);
    void FormWindowProc(TMessage& Message);
    // The steps of UpdateButtons.
    void UpdateCloseButtons(bool anyTab);
    void UpdateTabCloseButton(int i, bool anyTab);
    void UpdatePageListButton(bool anyTab);
    void UpdateScrollButtons();
    // The steps of drawing a tab, and the colours they share.
    struct TTabColors;
    TTabColors TabStateColors(int PageIndex);
    void FadeTabColors(int PageIndex, TTabColors& k);
    void DrawTabFace(int PageIndex, const TRect& r, const TTabColors& k);
    void PaintTabShape(int PageIndex, const TRect& r, const TTabColors& k, TAdvTabShape shape, bool rotated,
                       TTabPosition drawPos);
    void DrawTabEdgeLines(int PageIndex, const TRect& r, const TTabColors& k);
    void DrawTabCheckBox(int PageIndex);
    // The steps of drawing a tab's content, and the state they share.
    struct TTabContent;
    void LayOutTabTextBox(TTabContent& t);
    void ChooseTabImage(TTabContent& t);
    void PlaceTabImage(TTabContent& t);
    void CutTabCaption(TTabContent& t, TTabPosition Side, String& Cut, String& WideCut);
    void DrawTabCaption(TTabContent& t);
    void DrawRotatedTabCaption(TTabContent& t);
    void DrawTabImage(TTabContent& t);

    TDbgList* FAdvPages;
    TCustomAdvOfficePagerStyler* FInternalOfficePagerStyler;
    TCustomAdvOfficePagerStyler* FOfficePagerStyler = nullptr;
    TCustomAdvOfficePagerStyler* FCurrentOfficePagerStyler;
    TPagerTabSettings* FTabSettings;
    TPagerTabScroller* FTabScroller;
    TPageButtonSettings* FButtonSettings;
    TAdvHintInfo* FOfficeHint;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    TPopupMenu* FPageListMenu = nullptr;
    TPopupMenu* FClosedListMenu = nullptr;
    TPopupMenu* FInternalClosedListMenu = nullptr;
    TStringList* FClosedPageList;
    TDbgList* FShortCutHintWinList;
    TDbgList* FFloatingPages = nullptr;
    // Where a dragged floating page docks: a pager and its strip on the
    // screen, taken when the drag starts.
    struct TDockRecord {
        TAdvOfficePager* Pager;
        TRect Rect;
    };
    std::vector<TDockRecord> FDockList;
    TAdvGlowButton* FCloseButtonGlobal = nullptr;
    TAdvGlowButton* FPageListButton = nullptr;
    TAdvGlowButton* FScrollPrevButton = nullptr;
    TAdvGlowButton* FScrollNextButton = nullptr;
    TAdvGlowButton* FScrollFirstButton = nullptr;
    TAdvGlowButton* FScrollLastButton = nullptr;
    TAdvGlowButton* FClosedListButton = nullptr;
    TBitmap* FButtonsBkg;
    TTimer* FBrGlowTimer = nullptr;
    TArrowWindow* FArrow = nullptr;
    TWindowHook* FFormHook = nullptr;
    TAdvOfficePage* FDragingPage = nullptr;
    TAdvOfficePage* FNewPage = nullptr;
    TAdvOfficePage* FUndockPage = nullptr;
    TForm* FFloatingWindow = nullptr;
    TAdvOfficePager* FClonedOfPager = nullptr;
    AdvOfficePager::TVistaBackground* FTonesPageAppearance = nullptr;
    AdvOfficePager::TTabAppearance* FTonesTabAppearance = nullptr;
    TGlowButtonAppearance* FTonesGlowButtonAppearance = nullptr;
    TColorTones FTones{};
    TTabPosition FTabPosition = tpTop;
    TAntiAlias FAntiAlias = aaClearType;
    TCloseOnTabPos FCloseOnTabPosition = cpRight;
    TBorderIcons FFloatingBorderIcons;
    TClass FFloatingPagerWindowClass = TFloatingPagerWindow::StaticClass();
    TFormBorderStyle FFloatingBorderStyle = bsSizeable;
    TColor FTabReorderIndicatorColor = 0xFF0000;
    String FTabShortCutChars;
    int FActivePageIndex = -1;
    int FHotPageIndex = -1;
    int FDownPageIndex = -1;
    int FHintPageIndex = -1;
    // A disabled tab the pointer is on: entered, though never hot.
    int FEnteredDisabledPageIndex = -1;
    // The page whose OnHide runs now (compared only): a change that its
    // handler sets off does not tell it again.
    TAdvOfficePage* FHidingPage = nullptr;
    int32_t FPageMargin = 1;
    int32_t FTabOffSet = 4;
    int32_t FFixedTabs = 0;
    int32_t FStepHover = 0;
    int32_t FTimeInc = 20;
    int FOldMouseX = 0;
    int FOldMouseY = 0;
    int FDragTabX = 0;
    int FDragTabY = 0;
    bool FIsAeroVista = false;
    bool FIsWinXP = false;
    bool FDesignTime = false;
    bool FUseMaxSpace = false;
    bool FShowNonSelectedTabs = false;
    bool FShowCloseOnNonSelectedTabs = false;
    bool FShowShortCutHints = false;
    bool FShowTabHint = false;
    bool FCloseOnTab = false;
    bool FGlow = true;
    bool FTransparent = false;
    bool FTabReorder = false;
    bool FRotateTabLeftRight = true;
    bool FFreeOnClose = false;
    bool FAllowTabUndock = false;
    bool FBufferedPages = false;
    bool FPropertiesLoaded = false;
    bool FDestroying = false;
    bool FIsClosing = false;
    bool FTabShortCutHintShowing = false;
    bool FInsertButtonHot = false;
    bool FInsertButtonDown = false;
    bool FFaceOnly = false;  // a paint for a page's corners: no events, no parent paint
    bool FDraging = false;
    bool FItones = false;
    bool FTabRoundEdges = true;
    bool FShow3D = true;
    bool FShadow = true;
};
