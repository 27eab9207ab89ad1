// The glow button: the push, check and drop-down button of the component
// library (TAdvCustomGlowButton, TAdvGlowButton), its colour set
// (TGlowButtonAppearance), the key-tip popup that ribbons and toolbars show
// over buttons (TShortCutHintWindow), the action link, the dataset
// navigation button (TDBAdvGlowButton) and the colour and drawing routines
// that the toolbars, the pager and the application menu share.
//
// The face is two stacked gradient halves with a one-pixel rounded border,
// a glyph, a caption with optional notes and an optional drop-down part; the
// looks fade into one another on a timer of GlowSpeed milliseconds.
#pragma once

#include "ActnList.h"
#include "AdvButtonPress.h"
#include "AdvGDIP.h"
#include "AdvHintInfo.h"
#include "AdvStyleIF.h"
#include "Controls.h"
#include "DB.h"
#include "Dialogs.h"
#include "GDIPicture.h"
#include "ImgList.h"
#include "LookCache.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "Timers.h"

#include <memory>
#include <vector>

// ---------------------------------------------------------------------------
// Enumerations

enum TGlowState { gsHover, gsPush, gsNone };
enum TAdvButtonStyle { bsButton, bsCheck };
enum TDropDownPosition { dpRight, dpBottom };
enum TDropDownDirection { ddDown, ddRight };
enum TGDIPGradient { ggRadial, ggVertical, ggDiagonalForward, ggDiagonalBackward };
enum TFocusType { ftBorder, ftHot, ftHotBorder, ftNone };
enum TShortCutHintPos {
    shpLeft, shpTop, shpRight, shpBottom, shpCenter, shpAuto, shpTopLeft, shpTopRight, shpAboveTop,
    shpAboveTopLeft, shpAboveTopRight, shpBottomLeft, shpBottomRight, shpBelowBottom, shpBelowBottomLeft,
    shpBelowBottomRight, shpBelowBottomCenter
};
enum TButtonPosition { bpStandalone, bpLeft, bpMiddle, bpRight };
enum TGlowButtonState { gsNormal, gsHot, gsDown };
enum TButtonSizeState { bsGlyph, bsLabel, bsLarge };
enum TImageListType { ipActionList, ipOwnLists };
enum TDBGlowButtonType {
    dbCustom, dbFirst, dbPrior, dbNext, dbLast, dbInsert, dbAppend, dbDelete, dbEdit, dbPost, dbCancel, dbRefresh
};
enum TDBBDisableControl { drBOF, drEOF, drReadonly, drNotEditing, drEditing, drEmpty, drEvent };
using TDBBDisableControls = TSet<TDBBDisableControl>;

// The framework's speed button has a layout of the same name with four of
// these values in another order, and the toolbar unit has a button state of
// the same name: the glow button's lie in its unit's namespace.
namespace AdvGlowButton {
enum TAdvButtonState { absUp, absDisabled, absDown, absDropDown, absExclusive };
T_ENUM_INFO(TAdvButtonState, absUp, absDisabled, absDown, absDropDown, absExclusive);
enum TButtonLayout {
    blGlyphLeft, blGlyphTop, blGlyphRight, blGlyphBottom, blGlyphLeftAdjusted, blGlyphRightAdjusted,
    blGlyphTopAdjusted, blGlyphBottomAdjusted
};
T_ENUM_INFO(TButtonLayout, blGlyphLeft, blGlyphTop, blGlyphRight, blGlyphBottom, blGlyphLeftAdjusted,
            blGlyphRightAdjusted, blGlyphTopAdjusted, blGlyphBottomAdjusted);
}  // namespace AdvGlowButton

T_ENUM_INFO(TGlowState, gsHover, gsPush, gsNone);
T_ENUM_INFO(TAdvButtonStyle, bsButton, bsCheck);
T_ENUM_INFO(TDropDownPosition, dpRight, dpBottom);
T_ENUM_INFO(TDropDownDirection, ddDown, ddRight);
T_ENUM_INFO(TGDIPGradient, ggRadial, ggVertical, ggDiagonalForward, ggDiagonalBackward);
T_ENUM_INFO(TFocusType, ftBorder, ftHot, ftHotBorder, ftNone);
T_ENUM_INFO(TShortCutHintPos, shpLeft, shpTop, shpRight, shpBottom, shpCenter, shpAuto, shpTopLeft, shpTopRight,
            shpAboveTop, shpAboveTopLeft, shpAboveTopRight, shpBottomLeft, shpBottomRight, shpBelowBottom,
            shpBelowBottomLeft, shpBelowBottomRight, shpBelowBottomCenter);
T_ENUM_INFO(TButtonPosition, bpStandalone, bpLeft, bpMiddle, bpRight);
T_ENUM_INFO(TGlowButtonState, gsNormal, gsHot, gsDown);
T_ENUM_INFO(TButtonSizeState, bsGlyph, bsLabel, bsLarge);
T_ENUM_INFO(TImageListType, ipActionList, ipOwnLists);
T_ENUM_INFO(TDBGlowButtonType, dbCustom, dbFirst, dbPrior, dbNext, dbLast, dbInsert, dbAppend, dbDelete, dbEdit,
            dbPost, dbCancel, dbRefresh);
T_ENUM_INFO(TDBBDisableControl, drBOF, drEOF, drReadonly, drNotEditing, drEditing, drEmpty, drEvent);
T_SET_INFO(TDBBDisableControls, TDBBDisableControl)
T_ENUM_INFO(TAntiAlias, aaNone, aaClearType, aaAntiAlias);
namespace Gdiplus {
T_ENUM_INFO(StringTrimming, StringTrimmingNone, StringTrimmingCharacter, StringTrimmingWord,
            StringTrimmingEllipsisCharacter, StringTrimmingEllipsisWord, StringTrimmingEllipsisPath);
}

// ---------------------------------------------------------------------------
// Events

class TAdvCustomGlowButton;

using TGlowButtonDrawEvent = Delegate<void(TObject* Sender, TCanvas* Canvas, TRect Rect, TGlowButtonState State)>;
using TSetButtonSizeEvent = Delegate<void(TObject* Sender, int& W, int& H)>;
using TOnGetShortCutHintPos =
    Delegate<void(TObject* Sender, TButtonSizeState ButtonSizeState, TShortCutHintPos& ShortCutHintPosition)>;
using TBeforeActionEvent = Delegate<void(TObject* Sender, bool& DoAction)>;
using TAfterActionEvent = Delegate<void(TObject* Sender, bool& ShowException)>;
using TGetConfirmEvent =
    Delegate<void(TObject* Sender, String& Question, TMsgDlgButtons& Buttons, int& HelpCtx)>;
using TGetEnabledEvent = Delegate<void(TObject* Sender, bool& Enabled)>;

T_EVENT_INFO(TGlowButtonDrawEvent, L"Sender: TObject; Canvas: TCanvas; Rect: TRect; State: TGlowButtonState")
T_EVENT_INFO(TSetButtonSizeEvent, L"Sender: TObject; var W, H: Integer")
T_EVENT_INFO(TOnGetShortCutHintPos,
             L"Sender: TObject; ButtonSizeState: TButtonSizeState; var ShortCutHintPosition: TShortCutHintPos")
T_EVENT_INFO(TGetConfirmEvent,
             L"Sender: TObject; var Question: string; var Buttons: TMsgDlgButtons; var HelpCtx: Integer")

// ---------------------------------------------------------------------------
// Process-wide fade speed: the interval in milliseconds of every glow-button
// and toolbar fade timer; 0 or less switches fading off.
inline int32_t GlowSpeed = 30;

// ---------------------------------------------------------------------------
// Colour routines (channels of the colour after resolving system colours)

// Each channel c becomes rnd(min(100, 100 + Percent) / 100 * c) when c > 0,
// max(0, Percent) when c is 0.
TColor AdjustBrightness(TColor Color, int32_t Percent);
TColor AdjustBrightnessRGB(TColor Color, int32_t PercentRed, int32_t PercentGreen, int32_t PercentBlue);
// Percent of Color1 mixed into Color2; a clNone end gives the other colour.
TColor GlowBlendColor(TColor Color1, TColor Color2, int32_t Percent);
// Steps bands from FromColor to ToColor over R: side by side from left to
// right when Vertical, else stacked from top to bottom. A pair with one
// clNone end is a plain fill of the other colour; both clNone draw nothing.
void FillBandGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, int32_t Steps, const TRect& R,
                      bool Vertical);

// ---------------------------------------------------------------------------
// Drawing routines of the face

void FillGlowHalf(TGPGraphics* Graphics, const TRect& R, TColor First, TColor Second, TGDIPGradient Kind,
                  bool Upper);
void DrawStandaloneBorder(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int Radius);
void DrawLeftBorder(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int Radius, bool Scenic);
void DrawMiddleBorder(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int Radius, bool Hot,
                      bool Scenic);
void DrawRightBorder(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int Radius, bool Hot);
void DrawDottedRoundRect(TGPGraphics* Graphics, TColor Color, int X, int Y, int W, int H, int Radius);
void DrawDropArrow(TCanvas* Canvas, TPoint P, TColor Color, TColor Shadow, bool Down);
void DrawGlassDropArrow(TCanvas* Canvas, TPoint P, TColor Color);

// The picture routines copy the picture's bytes into movable global memory
// and draw them through GDI+. When that memory cannot be had nothing is
// drawn and false is returned: a paint never fails for a picture.
bool DrawPictureStretched(TGPGraphics* Graphics, TCanvas* Canvas, const TRect& R, TGDIPPicture* Picture);
bool DrawPictureAt(TGPGraphics* Graphics, TPoint P, TGDIPPicture* Picture);
void DrawImageKeyed(TGPGraphics* Graphics, TPoint P, TCustomImageList* Images, int Index, bool Enabled);

// Everything the face painter needs besides the control, canvas and
// rectangle: the current look's colours and what to draw.
struct TGlowFace {
    TColor Color = clNone, ColorTo = clNone, ColorMirror = clNone, ColorMirrorTo = clNone;
    TColor BorderColor = clNone;
    TGDIPGradient Gradient = ggVertical, GradientMirror = ggVertical;
    String Caption, WideCaption;
    bool DrawCaption = true;
    TFont* Font = nullptr;
    TCustomImageList* Images = nullptr;
    int32_t ImageIndex = -1;
    bool EnabledImage = true;
    AdvGlowButton::TButtonLayout Layout = AdvGlowButton::blGlyphLeft;
    bool DropDownButton = false;
    bool StateColours = false;  // down, hot or hot by focus
    bool Enabled = true;
    bool Focus = false;
    TDropDownPosition DropDownPosition = dpRight;
    TGDIPPicture* Picture = nullptr;
    TIcon* Icon = nullptr;
    TSize ForcedSize{0, 0};
    TAntiAlias AntiAlias = aaClearType;
    bool DrawPic = true;
    TBitmap* Glyph = nullptr;
    int32_t HotPart = 0;  // 1 over the drop-down part, 2 over the main part
    bool NoBackground = false;
    bool MouseEnter = false;
    TButtonPosition Position = bpStandalone;
    bool DropDownSplit = true;
    bool BorderSingle = true;
    bool OverlappedText = false;
    bool WordWrap = true;
    bool SizeOnly = false;
    bool Rounded = true;
    bool ArrowDown = true;
    int32_t Spacing = 2;
    StringTrimming Trimming = StringTrimmingNone;
    TStrings* Notes = nullptr;
    TFont* NotesFont = nullptr;
    bool DownChecked = false;
    bool DroppedDown = false;
    bool TranspHover = false;
    bool OnGlassQAT = false;
    // The ribbon the button stands in.
    TRibbonPaintContext Ribbon;
};

// The colours and gradients of a face's look; StateColours while the down,
// hot or hot-by-focus colours are in use.
struct TGlowLook {
    TColor Color = clNone, ColorTo = clNone, ColorMirror = clNone, ColorMirrorTo = clNone, Border = clNone;
    TGDIPGradient Gradient = ggVertical, GradientMirror = ggVertical;
    bool StateColours = false;
};

// Draws the face into R of Canvas (or, with SizeOnly, only measures it) and
// returns the size the glyph, caption and notes need. Control is used only
// to find its parent's class name.
TSize PaintGlowFace(TControl* Control, TCanvas* Canvas, const TRect& R, const TGlowFace& Face);

// Told, for each caption drawn, where the origin of the context it is drawn
// on lies on the device; null (the program's case) tells nobody. The test
// seam of where a face's text is laid out.
using TGlowCaptionOriginProc = void (*)(TPoint Origin);
TGlowCaptionOriginProc GlowCaptionOrigin();
void SetGlowCaptionOrigin(TGlowCaptionOriginProc Proc);
// Sets the seam for its lifetime and puts the earlier one back.
using TGlowCaptionOriginStandIn = TStandIn<TGlowCaptionOriginProc, GlowCaptionOrigin, SetGlowCaptionOrigin>;

// The length above which a wrapped caption is handed to the system only as
// far as it shows (a caption longer than its face could show always is);
// the test seam that lets the same caption be drawn whole and cut.
size_t GlowLongCaption();
void SetGlowLongCaption(size_t Length);
using TGlowLongCaptionStandIn = TStandIn<size_t, GlowLongCaption, SetGlowLongCaption>;

// Faces drawn once per look and copied at each paint: a button shows its few
// looks (plain, hot, down, checked, focused, disabled) again and again, and
// the GDI+ fills, borders and text of a face cost far more than a copy. The
// key holds everything the face's pixels depend on (colours also as resolved
// now, caption, fonts, notes, size, position, flags by value; the picture and
// the image list by their addresses and change counts), so a changed property
// finds no entry and draws anew, and building a key costs no more than
// reading those values. Only a face that covers its whole rectangle is kept,
// so what lay below never shows through a copy.
// Copies Face into R of Canvas through Cache, drawing it into the cache first
// when the look is new; false, with nothing drawn, for a face the cache does
// not keep. Control is what PaintGlowFace is given.
bool DrawCachedGlowFace(TLookCache& Cache, TControl* Control, TCanvas* Canvas, const TRect& R,
                        const TGlowFace& Face);
// A button has a handful of looks.
constexpr size_t kGlowFaceLooks = 4;

// ---------------------------------------------------------------------------
// TGlowButtonAppearance

// The colour set of a glow button: for the normal, hot, down, checked and
// disabled looks four face colours (upper half Color to ColorTo, lower half
// ColorMirror to ColorMirrorTo), a border colour and two gradient kinds.
#define GLOW_APPEARANCE_COLORS(X)                                                                         \
    X(BorderColor) X(BorderColorHot) X(BorderColorDown) X(BorderColorChecked) X(BorderColorDisabled)     \
    X(Color) X(ColorTo) X(ColorMirror) X(ColorMirrorTo) X(ColorHot) X(ColorHotTo) X(ColorMirrorHot)      \
    X(ColorMirrorHotTo) X(ColorDown) X(ColorDownTo) X(ColorMirrorDown) X(ColorMirrorDownTo) X(ColorChecked) \
    X(ColorCheckedTo) X(ColorMirrorChecked) X(ColorMirrorCheckedTo) X(ColorDisabled) X(ColorDisabledTo)  \
    X(ColorMirrorDisabled) X(ColorMirrorDisabledTo) X(TextColorHot) X(TextColorDown)
#define GLOW_APPEARANCE_GRADIENTS(X)                                                                  \
    X(Gradient) X(GradientMirror) X(GradientHot) X(GradientMirrorHot) X(GradientDown) X(GradientMirrorDown) \
    X(GradientChecked) X(GradientMirrorChecked) X(GradientDisabled) X(GradientMirrorDisabled)

class TGlowButtonAppearance : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TGlowButtonAppearance, TNotifyingPersistent)
    T_PUBLISHED_ACCESS
public:
    TGlowButtonAppearance();
    void Assign(TPersistent* Source) override;

#define GLOW_COLOR_ACCESS(N)                          \
    TColor Get##N() const { return F##N; }            \
    void Set##N(TColor Value) {                       \
        if (F##N == Value) return;                    \
        F##N = Value;                                 \
        Changed();                                    \
    }
    GLOW_APPEARANCE_COLORS(GLOW_COLOR_ACCESS)
#undef GLOW_COLOR_ACCESS
#define GLOW_GRADIENT_ACCESS(N)                       \
    TGDIPGradient Get##N() const { return F##N; }     \
    void Set##N(TGDIPGradient Value) {                \
        if (F##N == Value) return;                    \
        F##N = Value;                                 \
        Changed();                                    \
    }
    GLOW_APPEARANCE_GRADIENTS(GLOW_GRADIENT_ACCESS)
#undef GLOW_GRADIENT_ACCESS

    bool GetSystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value) {
        if (FSystemFont == Value) return;
        FSystemFont = Value;
        Changed();
    }
    // A transparent button keeps its parent's background under the hover
    // look too (no notification).
    T_PLAIN_VALUE(bool, TranspHover, false)

private:
#define GLOW_COLOR_FIELD(N) TColor F##N = clNone;
    GLOW_APPEARANCE_COLORS(GLOW_COLOR_FIELD)
#undef GLOW_COLOR_FIELD
#define GLOW_GRADIENT_FIELD(N) TGDIPGradient F##N = ggVertical;
    GLOW_APPEARANCE_GRADIENTS(GLOW_GRADIENT_FIELD)
#undef GLOW_GRADIENT_FIELD
    bool FSystemFont = true;
};

// ---------------------------------------------------------------------------
// TShortCutHintWindow: the key tip, a small window with a two-colour
// gradient face and a centred one-line text.

class TShortCutHintWindow : public THintWindow {
    T_PUBLISHED_CLASS(TShortCutHintWindow, THintWindow)
    T_PUBLISHED_ACCESS
public:
    explicit TShortCutHintWindow(TComponent* AOwner);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) {
        FColor = Value;
        Invalidate();
    }
    TColor GetColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value) {
        FColorTo = Value;
        Invalidate();
    }
    void WndProc(TMessage& Message) override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

    // The fields are public for the containers that make key tips of their
    // own (the office pager sets them directly).
    TColor FColor = clWhite;
    TColor FColorTo = clWhite;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
};

// ---------------------------------------------------------------------------
// TAdvCustomGlowButton

class TAdvCustomGlowButton : public TCustomControl, public IKelmStyle, public IKelmTones {
    T_PUBLISHED_CLASS(TAdvCustomGlowButton, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvCustomGlowButton(TComponent* AOwner);
    ~TAdvCustomGlowButton() override;

    void Assign(TPersistent* Source) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;

    // IKelmStyle, IKelmTones.
    void SetComponentStyle(TKelmStyle AStyle) override;
    void SetColorTones(const TColorTones& ATones) override;

    // Performs the button as a keyboard action (dialog keys, toolbars and
    // the ribbon): a drop-down button opens its menu, a check button toggles.
    void InvokeClick();
    // Opens DropDownMenu from the keyboard.
    void DoDropDown();
    void ShowShortCutHint();
    void HideShortCutHint();
    // Without PaintNow the button is only invalidated: a caller that gives
    // the button its size itself (the ribbon's fitting) spares a paint.
    void SetButtonSizeState(TButtonSizeState State, bool PaintNow = true);
    TButtonSizeState GetButtonSizeState() const { return FButtonSizeState; }
    // The size the button needs in a size state, without changing it.
    // Measured once until the button's look changes (anything that changes
    // it invalidates the button) or its bounds do.
    void GetButtonSize(TButtonSizeState State, int& W, int& H);
    void Invalidate() override;
    void Click() override;
    virtual uint32_t GetVersionNr();
    String GetVersion();
    void SetVersion(const String&) {}

    // Properties.
    TAntiAlias GetAntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value);
    TGlowButtonAppearance* GetAppearance() const { return FAppearance; }
    void SetAppearance(TGlowButtonAppearance* Value);
    void SetAutoSize(bool Value) override;
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    bool GetCancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    bool GetDefault() const { return FDefault; }
    void SetDefault(bool Value) { FDefault = Value; }
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);
    TGDIPPicture* GetDisabledPicture() const { return FIDisabledPicture; }
    void SetDisabledPicture(TGDIPPicture* Value);
    TFocusType GetFocusType() const { return FFocusType; }
    void SetFocusType(TFocusType Value) { FFocusType = Value; }
    TCustomImageList* GetHotImages() const { return FHotImages; }
    void SetHotImages(TCustomImageList* Value);
    TGDIPPicture* GetHotPicture() const { return FIHotPicture; }
    void SetHotPicture(TGDIPPicture* Value) { FIHotPicture->Assign(Value); }
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    TImageListType GetImageListType() const { return FImageListType; }
    void SetImageListType(TImageListType Value);
    int32_t GetInitRepeatPause() const { return FInitRepeatPause; }
    void SetInitRepeatPause(int32_t Value) { FInitRepeatPause = Value; }
    int32_t GetMarginHorz() const { return FMarginHorz; }
    void SetMarginHorz(int32_t Value);
    int32_t GetMarginVert() const { return FMarginVert; }
    void SetMarginVert(int32_t Value);
    int32_t GetModalResult() const { return FModalResult; }
    void SetModalResult(int32_t Value) { FModalResult = Value; }
    TStrings* GetNotes() const { return FNotes; }
    void SetNotes(TStrings* Value);
    TFont* GetNotesFont() const { return FNotesFont; }
    void SetNotesFont(TFont* Value);
    TGDIPPicture* GetPicture() const { return FIPicture; }
    void SetPicture(TGDIPPicture* Value);
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    TButtonPosition GetPosition() const { return FButtonPosition; }
    void SetPosition(TButtonPosition Value);
    bool GetRepeatClick() const { return FRepeatClick; }
    void SetRepeatClick(bool Value) { FRepeatClick = Value; }
    int32_t GetRepeatPause() const { return FRepeatPause; }
    void SetRepeatPause(int32_t Value) { FRepeatPause = Value; }
    bool GetRounded() const { return FRounded; }
    void SetRounded(bool Value);
    String GetShortCutHint() const { return FShortCutHintText; }
    void SetShortCutHint(const String& Value) { FShortCutHintText = Value; }
    TShortCutHintPos GetShortCutHintPos() const { return FShortCutHintPos; }
    void SetShortCutHintPos(TShortCutHintPos Value) { FShortCutHintPos = Value; }
    bool GetShowCaption() const { return FShowCaption; }
    void SetShowCaption(bool Value);
    bool GetShowDisabled() const { return FShowDisabled; }
    void SetShowDisabled(bool Value);
    int32_t GetSpacing() const { return FSpacing; }
    void SetSpacing(int32_t Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    StringTrimming GetTrimming() const { return FTrimming; }
    void SetTrimming(StringTrimming Value);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    String GetWideCaption() const { return FWideCaption; }
    void SetWideCaption(const String& Value);
    AdvGlowButton::TAdvButtonState GetState() const { return FState; }
    bool GetDroppedDown() const { return FDroppedDown; }
    bool GetDown() const { return FDownChecked; }

    // Public state the containers set.
    bool FStaticButton = false;  // the face is never drawn with a background
    bool FKeepDown = false;      // forces the down look
    bool FOverlappedText = false;
    bool FInternalIsOnGlassQAT = false;
    bool FDefaultPicDrawing = true;
    bool FDefaultCaptionDrawing = true;
    bool FCustomizerCreated = false;
    int32_t FCommandID = -1;
    TIcon* FIcon = nullptr;  // owned; drawn instead of the picture without a caption

    // Hooks for containers.
    TNotifyEvent FOnInternalClick;
    TKeyEvent FOnInternalKeyDown;
    TNotifyEvent FOnInternalDropDown;
    TSetButtonSizeEvent FOnSetButtonSize;
    TOnGetShortCutHintPos FOnGetShortCutHintPos;

    // Events.
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TGlowButtonDrawEvent OnDrawButton;

    // State seen by tests and containers.
    int32_t GetStepHover() const { return FStepHover; }
    int32_t GetStepPush() const { return FStepPush; }
    TGlowState GetGlowState() const { return FGlowState; }
    TTimer* GetFadeTimer() const { return FTimer; }
    TTimer* GetRepeatTimer() const { return FRepeatTimer; }
    bool GetHot() const { return FHot; }
    bool GetMouseEnter() const { return FMouseEnter; }
    bool GetPressed() const { return FDown; }
    bool GetActive() const { return FActive; }
    TShortCutHintWindow* GetShortCutHintWindow() const { return FShortCutHint; }

protected:
    friend class TAdvGlowButtonActionLink;

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateWnd() override;
    void Paint() override;
    // Regions of the face's corners are offset by the context's origin. A
    // transparent face shows its parent painted with the origin moved onto
    // the button, and the parent's anti-aliased drawing rounds by where the
    // device origin lies: on a surface of its own the button shows what its
    // window shows.
    bool PaintsAtAnyOrigin() const override { return !FTransparent; }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void KeyPress(wchar_t& Key) override;
    void KeyUp(uint16_t& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;
    const TActionLinkClassInfo* GetActionLinkClass() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

    // New virtual operations.
    virtual void RepeatTimerExpired(TObject* Sender);
    virtual void DoPaintFinished() {}
    virtual void DoGlyph(TBitmap*) {}
    virtual bool IsMenuButton() { return false; }
    virtual bool IsBorderSingle() { return FBorderStyle == bsSingle; }
    virtual bool IsFocusBorderShown() { return FHasFocus && (FFocusType == ftBorder || FFocusType == ftHotBorder); }

    // The setters behind TAdvGlowButton's published properties.
    void SetDown(bool Value);
    void SetStyle(TAdvButtonStyle Value) { FStyle = Value; }
    void SetGroupIndex(int32_t Value);
    void SetAllowAllUp(bool Value);
    void SetLayout(AdvGlowButton::TButtonLayout Value);
    void SetDropDownButton(bool Value);
    void SetDropDownDirection(TDropDownDirection Value);
    void SetDropDownPosition(TDropDownPosition Value);
    void SetDropDownSplit(bool Value) { FDropDownSplit = Value; }
    void SetDropDownMenu(TPopupMenu* Value);
    void SetMaxButtonSizeState(TButtonSizeState Value);
    void SetMinButtonSizeState(TButtonSizeState Value);

    // Re-sizes when AutoSize, else repaints.
    void DoAutoSize();
    void UpdateTracking();
    void StartFadeTimer();
    void FadeTimerTick(TObject* Sender);
    // False when the button's paint handlers freed it.
    bool RepaintNow();
    void BroadcastGroup();
    TPopupMenu* FDropDownMenu = nullptr;

    // Message handlers.
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void CMButtonPressed(TMessage& Message);
    void CMDialogKey(TMessage& Message);
    void CMDialogChar(TMessage& Message);
    void CMFocusChanged(TMessage& Message);
    void WMLButtonDown(TMessage& Message);
    void WMLButtonUp(TMessage& Message);
    void WMSetText(TMessage& Message);

    bool FActive = false;
    bool FDown = false;
    bool FLeftDown = false;
    bool FMouseDown = false;
    TTimer* FTimer = nullptr;
    int32_t FStepHover = 0;
    int32_t FStepPush = 0;
    int32_t FTimeInc = 20;
    TGlowState FGlowState = gsNone;
    TCustomImageList* FImages = nullptr;
    int32_t FImageIndex = -1;
    AdvGlowButton::TAdvButtonState FState = AdvGlowButton::absUp;
    bool FMouseInControl = false;
    bool FMouseEnter = false;
    bool FDownChecked = false;
    bool FInitialDown = false;
    bool FHasInitialDown = false;
    // The left-button press being tracked.
    TButtonPress FPress;
    TAdvButtonStyle FStyle = bsButton;
    int32_t FGroupIndex = 0;
    bool FAllowAllUp = false;
    bool FTransparent = false;
    AdvGlowButton::TButtonLayout FLayout = AdvGlowButton::blGlyphLeft;
    bool FDropDownButton = false;
    bool FDropDownSplit = true;
    TDropDownDirection FDropDownDirection = ddDown;
    TDropDownPosition FDropDownPosition = dpRight;
    TGlowButtonAppearance* FAppearance;
    TCustomImageList* FDisabledImages = nullptr;
    TCustomImageList* FInternalImages = nullptr;
    TCustomImageList* FHotImages = nullptr;
    TGDIPPicture* FIPicture;
    TGDIPPicture* FIDisabledPicture;
    TGDIPPicture* FIHotPicture;
    bool FShowCaption = true;
    TAntiAlias FAntiAlias = aaClearType;
    int32_t FModalResult = 0;
    bool FDefault = false;
    bool FCancel = false;
    bool FInButton = false;
    TBorderStyle FBorderStyle = bsSingle;
    TButtonPosition FButtonPosition = bpStandalone;
    TAdvHintInfo* FOfficeHint;
    bool FCheckLinked = false;
    bool FGroupIndexLinked = false;
    TFocusType FFocusType = ftBorder;
    TShortCutHintWindow* FShortCutHint = nullptr;
    TShortCutHintPos FShortCutHintPos = shpTop;
    String FShortCutHintText;
    bool FShowDisabled = true;
    bool FDroppedDown = false;
    int32_t FSpacing = 2;
    bool FWordWrap = true;
    bool FDoAutoSize = false;
    bool FFirstPaint = true;
    int32_t FMarginVert = 1;
    int32_t FMarginHorz = 1;
    bool FRounded = true;
    String FWideCaption;
    StringTrimming FTrimming = StringTrimmingNone;
    TTimer* FRepeatTimer = nullptr;
    int32_t FInitRepeatPause = 400;
    int32_t FRepeatPause = 100;
    bool FRepeatClick = false;
    bool FPainting = false;
    TButtonSizeState FButtonSizeState = bsLarge;
    TButtonSizeState FMaxButtonSizeState = bsLarge;
    AdvGlowButton::TButtonLayout FOldLayout = AdvGlowButton::blGlyphLeft;
    TDropDownPosition FOldDropDownPosition = dpRight;
    TButtonSizeState FMinButtonSizeState = bsGlyph;
    bool FIsVista = false;
    TStringList* FNotes;
    TFont* FNotesFont;
    bool FGotButtonClick = false;
    bool FHasFocus = false;
    TChangeLink* FImageChangeLink;
    TChangeLink* FDisabledImageChangeLink;
    TChangeLink* FHotImageChangeLink;
    TLookCache FFaceCache{kGlowFaceLooks};
    TImageListType FImageListType = ipActionList;
    bool FHot = false;
    TNotifyEvent FOnDropDown;

private:
    void AppearanceChanged(TObject* Sender);
    void PictureChanged(TObject* Sender);
    void ImageListChange(TObject* Sender);
    void OtherImageListChange(TObject* Sender);
    void NotesChanged(TObject* Sender);
    void UpdateShortCutHintColors();
    void PaintParentBackground(HDC DC);
    // The steps of a paint: the state as the paint shows it, the look of
    // that state and its fades, the look finished with the press, disabled
    // and focus rules and put into the face, the auto size, the face.
    void NormaliseState();
    bool IsCheckDown() const;
    TGlowLook StateLook();
    void BlendFades(TGlowLook& Look);
    void FinishLook(TGlowLook& Look, TGlowFace& Face, TFont& Font);
    void AutoSizeToFace(const TGlowFace& Face);
    void PaintFace(const TGlowFace& Face);
    // The inputs of a paint in the current look, minus the look's colours.
    void CollectFace(TGlowFace& Face, TBitmap* Glyph, TFont* Font, bool ForSize, TButtonSizeState SizeState);
    void ApplyActionImages(TGlowFace& Face);
    bool IsDropDownZone(int X, int Y, int Zone) const;
    void PopupAt();
    struct TSizeMeasure {
        uint32_t Look = 0;
        int32_t BoundsW = -1, BoundsH = -1;
        bool Enabled = false;
        int W = 0, H = 0;
    };
    uint32_t FLook = 1;
    TSizeMeasure FSizeMeasures[3];
    // The 1x1 bitmap the glyph hook receives, kept from one paint to the
    // next while no hook changes it: making a bitmap costs more than a paint
    // copied from the face cache. Not for a measure inside a paint, which
    // would change the bitmap the paint draws with.
    TBitmap* HookGlyph();
    std::unique_ptr<TBitmap> FHookGlyph;
    uint64_t FHookGlyphCount = 0;
};

// The published glow button.
class TAdvGlowButton : public TAdvCustomGlowButton {
    T_PUBLISHED_CLASS(TAdvGlowButton, TAdvCustomGlowButton)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvGlowButton(TComponent* AOwner) : TAdvCustomGlowButton(AOwner) {}

    using TAdvCustomGlowButton::SetDown;
    using TAdvCustomGlowButton::SetStyle;
    TAdvButtonStyle GetStyle() const { return FStyle; }
    using TAdvCustomGlowButton::SetGroupIndex;
    int32_t GetGroupIndex() const { return FGroupIndex; }
    using TAdvCustomGlowButton::SetAllowAllUp;
    bool GetAllowAllUp() const { return FAllowAllUp; }
    using TAdvCustomGlowButton::SetLayout;
    AdvGlowButton::TButtonLayout GetLayout() const { return FLayout; }
    using TAdvCustomGlowButton::SetDropDownButton;
    bool GetDropDownButton() const { return FDropDownButton; }
    using TAdvCustomGlowButton::SetDropDownDirection;
    TDropDownDirection GetDropDownDirection() const { return FDropDownDirection; }
    using TAdvCustomGlowButton::SetDropDownPosition;
    TDropDownPosition GetDropDownPosition() const { return FDropDownPosition; }
    using TAdvCustomGlowButton::SetDropDownSplit;
    bool GetDropDownSplit() const { return FDropDownSplit; }
    using TAdvCustomGlowButton::SetDropDownMenu;
    TPopupMenu* GetDropDownMenu() const { return FDropDownMenu; }
    using TAdvCustomGlowButton::SetMaxButtonSizeState;
    TButtonSizeState GetMaxButtonSizeState() const { return FMaxButtonSizeState; }
    using TAdvCustomGlowButton::SetMinButtonSizeState;
    TButtonSizeState GetMinButtonSizeState() const { return FMinButtonSizeState; }
    const TNotifyEvent& GetOnDropDown() const { return FOnDropDown; }
    void SetOnDropDown(const TNotifyEvent& Value) { FOnDropDown = Value; }
};

// ---------------------------------------------------------------------------
// The action link: Checked, GroupIndex, help and image index follow the
// action while they agree with the button.

class TAdvGlowButtonActionLink : public TControlActionLink {
    T_CLASS(TAdvGlowButtonActionLink, TControlActionLink)
public:
    using TControlActionLink::TControlActionLink;
    int32_t GetImageIndex() const { return FImageIndex; }
    bool IsCheckedLinked() override;
    bool IsGroupIndexLinked() override;
    bool IsImageIndexLinked() override;
    bool IsHelpLinked() override;

protected:
    friend class TAdvCustomGlowButton;
    void AssignClient(TObject* AClient) override;
    void SetChecked(bool Value) override;
    void SetGroupIndex(int32_t Value) override;
    void SetHelpContext(int32_t Value) override;
    void SetHelpKeyword(const String& Value) override;
    void SetHelpType(THelpType Value) override;
    void SetImageIndex(int32_t Value) override;

    TAdvCustomGlowButton* FGlowClient = nullptr;
    int32_t FImageIndex = -1;
};

// ---------------------------------------------------------------------------
// The dataset navigation button

class TDBAdvGlowButton;

// The data link of the dataset button: the framework's notifications fire
// its three events with the link as sender.
class TDBGlowButtonDataLink : public TDataLink {
    T_CLASS(TDBGlowButtonDataLink, TDataLink)
public:
    TDBGlowButtonDataLink() = default;
    TNotifyEvent OnEditingChanged;
    TNotifyEvent OnDataSetChanged;
    TNotifyEvent OnActiveChanged;

protected:
    void EditingChanged() override;
    void DataSetChanged() override;
    void ActiveChanged() override;
};

// A plain push button: of the published button's properties it publishes
// only the appearance, the layout and the enabled state; no group, style,
// drop-down or size-state properties.
class TDBAdvGlowButton : public TAdvCustomGlowButton {
    T_PUBLISHED_CLASS(TDBAdvGlowButton, TAdvCustomGlowButton)
    T_PUBLISHED_ACCESS
public:
    explicit TDBAdvGlowButton(TComponent* AOwner);
    ~TDBAdvGlowButton() override;

    using TAdvCustomGlowButton::SetLayout;
    AdvGlowButton::TButtonLayout GetLayout() const { return FLayout; }

    void Loaded() override;
    void Click() override;
    void WndProc(TMessage& Message) override;

    TDataSource* GetDataSource() const { return FDataLink->GetDataSource(); }
    void SetDataSource(TDataSource* Value);
    // The data link holds the data source; the button answers for it.
    bool StillRefersTo(const TComponent* AComponent) const override;
    TDBGlowButtonType GetDBButtonType() const { return FDBButtonType; }
    void SetDBButtonType(TDBGlowButtonType Value);
    String GetConfirmActionString() const { return FConfirmActionString; }
    void SetConfirmActionString(const String& Value) { FConfirmActionString = Value; }
    bool GetAutoDisable() const { return FAutoDisable; }
    void SetAutoDisable(bool Value) { FAutoDisable = Value; }
    bool GetConfirmAction() const { return FConfirmAction; }
    void SetConfirmAction(bool Value) { FConfirmAction = Value; }
    TDBBDisableControls GetDisableControl() const { return FDisableControls; }
    void SetDisableControl(TDBBDisableControls Value) { FDisableControls = Value; }
    TDBGlowButtonDataLink* GetDataLink() const { return FDataLink; }

    TAfterActionEvent OnAfterAction;
    TBeforeActionEvent OnBeforeAction;
    TGetConfirmEvent OnGetConfirm;
    TGetEnabledEvent OnGetEnabled;
    TNotifyEvent OnEnabledChanged;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    virtual void DoBeforeAction(bool& DoAction);
    virtual void GetConfirmQuestion(String& Question, TMsgDlgButtons& Buttons, int& HelpCtx);
    virtual bool AskConfirmation();
    virtual void DoDBAction();
    virtual void UpdateEnabledState();
    virtual void UpdateDBImage();

private:
    void DataChanged(TObject*) { UpdateEnabledState(); }

    TDBGlowButtonDataLink* FDataLink;
    bool FAutoDisable = true;
    TDBBDisableControls FDisableControls;
    TDBGlowButtonType FDBButtonType = dbCustom;
    bool FConfirmAction = false;
    String FConfirmActionString;
    bool FInProcUpdateEnabled = false;
};

// The text the dataset button asks before deleting a record.
constexpr const wchar_t* SDeleteRecordQuestion = L"Delete record?";
