// The ribbon's application button: an orb or a small rectangle in the
// pager's top-left corner that opens the application menu. It draws itself
// antialiased (on the glass frame too), follows the orb, scenic, Office 2010
// and Metro looks, and shows a key tip. Also the shape and glyph painters
// the application menu shares.
//
// The button sits below the ribbon and office libraries: it reaches the
// application menu and the pager through IAdvShapeButtonMenu and
// IAdvShapeButtonHost, which those libraries' classes implement.
#pragma once

#include "ActnList.h"
#include "AdvButtonActionLink.h"
#include "AdvButtonPress.h"
#include "AdvGDIP.h"
#include "AdvGlowButton.h"
#include "AdvHintInfo.h"
#include "AdvPopupForm.h"
#include "AdvStyleIF.h"
#include "Forms.h"
#include "GDIPicture.h"
#include "StdCtrls.h"
#include "Timers.h"

class TAdvCustomShapeButton;

enum TAdvButtonShape { bsCustom, bsRectangle, bsOrb };
enum TShapeButtonLayout { plPictureCenter, plPictureOnTop, plPictureAtBottom };
T_ENUM_INFO(TAdvButtonShape, bsCustom, bsRectangle, bsOrb);
T_ENUM_INFO(TShapeButtonLayout, plPictureCenter, plPictureOnTop, plPictureAtBottom);

// The toolbar unit has a button style and state of these names: the
// application button's lie in its unit's namespace.
namespace AdvShapeButton {
enum TAdvToolButtonStyle { tasButton, tasCheck };
T_ENUM_INFO(TAdvToolButtonStyle, tasButton, tasCheck);
}  // namespace AdvShapeButton

// "SBDRAWIMAGE": the deferred drawing of the picture on glass. The unit's
// own "SBDRAWBUTTON" carries the deferred drawing of the background and
// picture (a registered message: WM_NULL is the system's and is sent by
// anyone).
UINT SBDrawImageMessage();
UINT SBDrawButtonMessage();


// Colours as LighterColor and DarkerColor move them (system colours
// resolved): each channel c to c + MulDiv(255 - c, p, 100), or
// c - MulDiv(c, p, 100).
TColor LighterColor(TColor Color, int Percent);
TColor DarkerColor(TColor Color, int Percent);

// The painters (antialiased through GDI+).
void DrawOrb(TCanvas* Canvas, TGPRectF R, TColor BorderColor, TColor ColorTo, TColor Color, TColor InnerBorderColor);
void DrawRectangleButton(TCanvas* Canvas, TGPRectF R, TColor BorderColor, TColor ColorMirrorTo, TColor ColorMirror,
                         TColor ColorTo, TColor Color, TColor InnerBorderColor);
void DrawScenicRectangle(TCanvas* Canvas, TGPRectF R, TColor BorderColor, ARGB GlowColor, TColor ColorTo,
                         TColor Color, TColor InnerBorderColor);
void DrawMenuShape(TCanvas* Canvas, TGPRectF R, TColor Color);
void DrawMetroMenuShape(TCanvas* Canvas, const TRect& R, TColor Color);
// Draws Picture at P at its own size through GDI+; a BMP is keyed on its
// bottom-left pixel, as the picture draws it on a canvas.
void DrawGDIPPicture(TGPGraphics* Graphics, TPoint P, TGDIPPicture* Picture);
// Draws Bitmap at P at its own size through GDI+; with Key, and unless the
// image is a PNG, the colour of its top-left pixel is transparent. Without
// Graphics an antialiased one is made on Canvas for the call.
void DrawBitmapKeyed(TGPGraphics* Graphics, TCanvas* Canvas, TPoint P, bool Key, TBitmap* Bitmap);
// Black composited text with a 12-pixel glow in R, as the active window
// caption draws it.
void DrawGlowText(HDC DC, const String& Text, int32_t Len, uint32_t Flags, HTHEME Theme, const TRect& R);
// Measures (Draw false) or draws a caption; OutRect gets the measured box.
void DrawButtonText(TCanvas* Canvas, TGPGraphics* Graphics, TAlignment Alignment, TRect& OutRect,
                    TAntiAlias AntiAlias, bool Draw, bool Enabled, TFont* Font, const String& Text,
                    TGPRectF LayoutRect, int LineAlignment);

// The drop-down window that shows the button's Frame (the Office 2010
// look's full-width application menu). Its owner is the button. It shows
// without taking activation and does not hide when it loses it.
class TFrameWindow : public TAdvPopupForm, public IRibbonPaintContextOwner {
    T_CLASS(TFrameWindow, TAdvPopupForm)
public:
    // What the frame shows is drawn as its button's ribbon wants it.
    const TRibbonPaintContext& RibbonPaintContext() const override;
    TFrameWindow(TComponent* AOwner, int Dummy);
    void WndProc(TMessage& Message) override;
    // A plain rectangle with the scenic look, else 4-pixel round corners
    // (only for windows wider than 10).
    void UpdateRegion();
    bool FShowBorder = false;
    TColor FBorderColor = clNone;

protected:
    void Paint() override;
    void PopupActivated() override { KeepButtonFormActive(); }
    void PopupDeactivated() override { KeepButtonFormActive(); }

private:
    // The form above keeps its active caption; the region is renewed.
    void KeepButtonFormActive();
};

class TAdvShapeButtonAppearance : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TAdvShapeButtonAppearance, TNotifyingPersistent)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvShapeButtonAppearance(TAdvCustomShapeButton* AOwner) : FOwner(AOwner) {}
    void Assign(TPersistent* Source) override;
    // Copies every colour (not Shape, ShowMenuShape, ShowPicture).
    void AssignColors(TAdvShapeButtonAppearance* Source);
    // With the owner's UseGlobalColor: derives every colour from AColor.
    void UpdateButtonColor(TColor AColor);

#define SHAPE_COLORS(X)                                                                                            \
    X(BorderColor, 12413505) X(BorderColorHot, 13993796) X(BorderColorDown, 12413505)                              \
    X(BorderColorDisabled, 8421504) X(InnerBorderColor, 13607033) X(InnerBorderColorHot, 15978143)                 \
    X(InnerBorderColorDown, 13607033) X(InnerBorderColorDisabled, 12632256) X(ColorTo, 11757871)                   \
    X(ColorMirror, 8929562) X(ColorMirrorTo, 13540160) X(ColorHot, 15710584) X(ColorHotTo, 13796424)               \
    X(ColorHotMirror, 11488785) X(ColorHotMirrorTo, 16777110) X(ColorDown, 13011785) X(ColorDownTo, 11757871)      \
    X(ColorDownMirror, 8929562) X(ColorDownMirrorTo, 13540160) X(ColorDisabled, 14408667)                          \
    X(ColorDisabledTo, 12895428) X(ColorDisabledMirror, 11184810) X(ColorDisabledMirrorTo, 12632256)               \
    X(MenuShapeColor, 16777215) X(MenuShapeColorHot, 16777215) X(MenuShapeColorDown, 16777215)                    \
    X(MenuShapeColorDisabled, 16777215)
#define SHAPE_COLOR_ACCESS(N, D)              \
    TColor Get##N() const { return F##N; } \
    void Set##N(TColor Value) {            \
        if (F##N == Value) return;         \
        F##N = Value;                      \
        Changed();                         \
    }
    SHAPE_COLORS(SHAPE_COLOR_ACCESS)
#undef SHAPE_COLOR_ACCESS
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TAdvButtonShape GetShape() const { return FShape; }
    void SetShape(TAdvButtonShape Value);
    bool GetShowMenuShape() const { return FShowMenuShape; }
    void SetShowMenuShape(bool Value);
    bool GetShowPicture() const { return FShowPicture; }
    void SetShowPicture(bool Value);

protected:
    void Changed() override;

private:
    TAdvCustomShapeButton* FOwner;
#define SHAPE_COLOR_FIELD(N, D) TColor F##N = D;
    SHAPE_COLORS(SHAPE_COLOR_FIELD)
#undef SHAPE_COLOR_FIELD
    TColor FColor = 13011785;
    TAdvButtonShape FShape = bsCustom;
    bool FShowMenuShape = false;
    bool FShowPicture = true;
};

class TAdvCustomShapeButton : public TCustomControl, public IWinStyle {
    T_PUBLISHED_CLASS(TAdvCustomShapeButton, TCustomControl)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvCustomShapeButton(TComponent* AOwner);
    ~TAdvCustomShapeButton() override;
    void Loaded() override;
    void SetParent(TWinControl* AParent) override;
    void WndProc(TMessage& Message) override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void Click() override;

    virtual void DrawButton();
    virtual void DrawGlassPicture();
    virtual uint32_t GetVersionNr() { return (5u << 24) | (4u << 16); }
    String GetVersion();
    void SetVersion(const String&) {}

    // IWinStyle.
    void ChangeStyle(bool AWin7, int32_t AStyle) override;
    void ColorChanged(TColor) override {}
    void ParentResized() override;
    void HideFrame() override;
    void ShowShortCutHints() override {}
    void MenuHidden() override {}

    void ShowShortCutHint();
    void HideShortCutHint();
    void SetAeroVista(bool On);
    void SetMetro(bool On, const TColorTones& Tones);
    void InitializeStyle();
    void InitializeColors();
    // Draws the shape of the current state into R of Canvas.
    void DrawBackground(TCanvas* Canvas, const TRect& R);
    // The menu's OnDrawButtonFrameTop and OnPreviewHide.
    void DrawMenuButtonFrameTop(TObject* Sender, TCanvas* Canvas, const TRect& R);
    void PreviewHidden(TObject*) { Invalidate(); }

    // The published appearance is the button's own, also while the Metro
    // look draws with its own set (AppearanceInUse).
    TAdvShapeButtonAppearance* GetAppearance() const { return FAppearance; }
    TAdvShapeButtonAppearance* AppearanceInUse() const { return FItones ? FMetroAppearance : FAppearance; }
    void SetAppearance(TAdvShapeButtonAppearance* Value) { FAppearance->Assign(Value); Invalidate(); }
    TComponent* GetAdvPreviewMenu() const { return FAdvPreviewMenu; }
    void SetAdvPreviewMenu(TComponent* Value);
    bool GetAllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value);
    TAntiAlias GetAntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value);
    int32_t GetGroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t Value);
    bool GetDown() const { return FDown; }
    void SetDown(bool Value);
    TShapeButtonLayout GetLayout() const { return FLayout; }
    void SetLayout(TShapeButtonLayout Value);
    TGDIPPicture* GetPicture() const { return FIPicture; }
    void SetPicture(TGDIPPicture* Value) { FIPicture->Assign(Value); }
    TGDIPPicture* GetPictureHot() const { return FIPictureHot; }
    void SetPictureHot(TGDIPPicture* Value) { FIPictureHot->Assign(Value); }
    TGDIPPicture* GetPictureDown() const { return FIPictureDown; }
    void SetPictureDown(TGDIPPicture* Value) { FIPictureDown->Assign(Value); }
    TGDIPPicture* GetPictureDisabled() const { return FIPictureDisabled; }
    void SetPictureDisabled(TGDIPPicture* Value) { FIPictureDisabled->Assign(Value); }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    TFrame* GetFrame() const { return FFrame; }
    void SetFrame(TFrame* Value);
    TFrameWindow* GetMenuFrame() const { return FMenuFrame; }
    // The height of the frame window below the button.
    int GetFrameHeight();
    String GetShortCutHint() const { return FShortCutHintText; }
    void SetShortCutHint(const String& Value) { FShortCutHintText = Value; }
    TShortCutHintPos GetShortCutHintPos() const { return FShortCutHintPos; }
    void SetShortCutHintPos(TShortCutHintPos Value) { FShortCutHintPos = Value; }
    TAlignment GetTextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment Value);
    uint16_t GetTextOffset() const { return FTextOffset; }
    void SetTextOffset(uint16_t Value) { FTextOffset = Value; }
    AdvShapeButton::TAdvToolButtonStyle GetStyle() const { return FStyle; }
    void SetStyle(AdvShapeButton::TAdvToolButtonStyle Value);
    bool GetUseGlobalColor() const { return FUseGlobalColor; }
    void SetUseGlobalColor(bool Value) { FUseGlobalColor = Value; }
    AdvGlowButton::TAdvButtonState GetState() const { return FState; }
    bool GetIsAeroVista() const { return FIsAeroVista; }
    bool GetMetro() const { return FItones; }
    bool GetMenuBeingShown() const { return FMenuBeingShown; }
    bool GetInternalClick() const { return FInternalClick; }
    // Made on first use, like the hover timer: most buttons never need them.
    TTimer* GetShowMenuTimer() { return ShowMenuTimer(); }
    TShortCutHintWindow* GetShortCutHintWindow() const { return FShortCutHint; }
    bool GetMouseInControl() const { return FMouseInControl; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

protected:
    friend class TAdvShapeButtonAppearance;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    const TActionLinkClassInfo* GetActionLinkClass() override;
    void ActionChange(TObject* Sender, bool CheckDefaults) override;

private:
    friend class TAdvShapeButtonActionLink;
    void PaintParentBackground(HDC DC);
    void UpdateExclusive();
    void UpdateTracking();
    TTimer* UnHotTimer();
    TTimer* ShowMenuTimer();
    void UnHotTimerTick(TObject*);
    void ShowMenuTimerTick(TObject*);
    void ShowMenuOrFrame();
    void PictureChanged(TObject*) { Invalidate(); }
    void DrawGlassCaption(TCanvas* Canvas, const String& Text, const TRect& R);
    TGDIPPicture* StatePicture();
    bool IsPressed();
    // The menu and the pager through their interfaces (null when none).
    IAdvShapeButtonMenu* Menu() const;
    // How the ribbon the button stands in wants it drawn.
    const TRibbonPaintContext& RibbonLook() const { return RibbonPaintContextOf(this); }
    IAdvShapeButtonHost* Host() const;
    // Points the menu's top-frame drawing and hiding at this button.
    void BindMenu();
    // Gives the menu this button's down look for its top frame.
    void GiveMenuButtonAppearance(IAdvShapeButtonMenu* Menu);
    int PagerCaptionHeight();
    void DrawPictureAndCaption(TCanvas* Canvas, bool Glass, bool Deferred);
    // Where Pic goes in a box of the button's size at 0, 0 and the caption
    // rectangle its layout leaves there.
    void PictureLayout(TCanvas* Canvas, TGPGraphics* G, TGDIPPicture* Pic, TPoint& At, TRect& TextRect);
    void BuildMenuShapes();
    void CreateFrameWindow();
    void FrameHidden(TObject*);
    void PlaceFrame();
    void ForEachFrameStyle(void (*Call)(IWinStyle*, bool, int32_t), bool A = false, int32_t B = 0);
    // Message handlers.
    void CMMouseEnter(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void InheritedThenInvalidate(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    void WMKeyDown(TMessage& Message);
    void CMButtonPressed(TMessage& Message);
    void CMHintShow(TMessage& Message);
    void RegisteredMessage(TMessage& Message);

    uint16_t FTextOffset = 0;
    TAlignment FTextAlignment = taCenter;
    TFrameWindow* FMenuFrame = nullptr;
    TFrame* FFrame = nullptr;
    int32_t FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
    int32_t FOffSet = 4;
    bool FMouseInControl = false;
    bool FHot = false;
    AdvShapeButton::TAdvToolButtonStyle FStyle = AdvShapeButton::tasButton;
    AdvGlowButton::TAdvButtonState FState = AdvGlowButton::absUp;
    bool FMouseDownInControl = false;
    bool FGrouped = true;
    TButtonPress FPress;
    TTimer* FUnHotTimer = nullptr;
    bool FInitialDown = false;
    bool FHasInitialDown = false;
    TAdvHintInfo* FOfficeHint;
    TGDIPPicture* FIPictureDown;
    TGDIPPicture* FIPictureDisabled;
    TGDIPPicture* FIPicture;
    TGDIPPicture* FIPictureHot;
    TComponent* FAdvPreviewMenu = nullptr;
    TShortCutHintWindow* FShortCutHint = nullptr;
    TShortCutHintPos FShortCutHintPos = shpCenter;
    String FShortCutHintText;
    int32_t FPreviewMenuOffSet = 0;
    bool FInternalClick = false;
    bool FIsAeroVista = false;
    bool FRef = false;
    TAdvGlowButton* FRefGlowButton = nullptr;
    TTimer* FShowMenuTimer = nullptr;
    bool FCanShowMenu = false;
    bool FMenuBeingShown = false;
    bool FDoShowMenuHint = false;
    TAdvShapeButtonAppearance* FAppearance;
    TShapeButtonLayout FLayout = plPictureCenter;
    TAntiAlias FAntiAlias = aaClearType;
    bool FUseGlobalColor = false;
    TBitmap* FMenuShape = nullptr;
    TBitmap* FMenuShapeDisabled = nullptr;
    TBitmap* FMenuShapeHot = nullptr;
    TBitmap* FMenuShapeDown = nullptr;
    bool FMenuShapeInvalid = true;
    bool FItones = false;
    TAdvShapeButtonAppearance* FMetroAppearance = nullptr;
    bool FOldAeroVista = false;
};

class TAdvShapeButton : public TAdvCustomShapeButton {
    T_CLASS(TAdvShapeButton, TAdvCustomShapeButton)
public:
    using TAdvCustomShapeButton::TAdvCustomShapeButton;
};

class TAdvShapeButtonActionLink : public TDownButtonActionLink<TAdvCustomShapeButton> {
    T_CLASS(TAdvShapeButtonActionLink, TControlActionLink)
public:
    using TDownButtonActionLink::TDownButtonActionLink;
};
