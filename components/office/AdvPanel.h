// The gradient panel: a container that paints its own face (one colour, a
// gradient or a two-part mirror gradient, a background picture, a border
// with a shadow), an optional caption bar with close and collapse buttons,
// an optional status bar and a body text in the library's HTML markup with
// clickable links. It collapses to its caption in animated steps, can be
// moved by its caption and sized by its edges, and keeps its position in the
// registry or an ini file. The panel styler pushes one set of settings to
// every panel of its owner that names it; the panel group stacks panels.
#pragma once

#include "AdvImage.h"
#include "AdvStyleIF.h"
#include "AdvToolBarStyler.h"
#include "ExtCtrls.h"
#include "HTMLEngine.h"
#include "ImgList.h"
#include "OfficeEvents.h"
#include "PictureContainer.h"
#include "StdCtrls.h"
#include "Streaming.h"

#include <vector>

class TAdvPanelStyler;
class TCustomAdvPanel;

namespace AdvPanel {

enum TCaptionPosition { cpTop, cpLeft, cpRight };
T_ENUM_INFO(TCaptionPosition, cpTop, cpLeft, cpRight);
enum TCaptionButtonPosition { cbpRight, cbpLeft };
T_ENUM_INFO(TCaptionButtonPosition, cbpRight, cbpLeft);
enum TCaptionShape { csRectangle, csRounded, csSemiRounded };
T_ENUM_INFO(TCaptionShape, csRectangle, csRounded, csSemiRounded);
enum TShadeType {
    stNormal, stNoise, stDiagShade, stHShade, stVShade, stHBump, stVBump, stSoftBump, stHardBump, stLMetal, stRMetal,
    stIRadial, stORadial, stHShadeInv, stVShadeInv, stXPCaption, stBitmap, stBitmapRStretch, stBitmapLStretch
};
T_ENUM_INFO(TShadeType, stNormal, stNoise, stDiagShade, stHShade, stVShade, stHBump, stVBump, stSoftBump, stHardBump,
            stLMetal, stRMetal, stIRadial, stORadial, stHShadeInv, stVShadeInv, stXPCaption, stBitmap,
            stBitmapRStretch, stBitmapLStretch);
enum TBackGroundPosition { bpTopLeft, bpTopRight, bpBottomLeft, bpBottomRight, bpTiled, bpStretched, bpCenter };
T_ENUM_INFO(TBackGroundPosition, bpTopLeft, bpTopRight, bpBottomLeft, bpBottomRight, bpTiled, bpStretched, bpCenter);
// This unit's own direction type: its order differs from the toolbars'.
enum TGradientDirection { gdVertical, gdHorizontal };
T_ENUM_INFO(TGradientDirection, gdVertical, gdHorizontal);
enum TTextVAlignment { tvaTop, tvaCenter, tvaBottom };
T_ENUM_INFO(TTextVAlignment, tvaTop, tvaCenter, tvaBottom);
enum TPanelPositionLocation { clRegistry, clInifile };
T_ENUM_INFO(TPanelPositionLocation, clRegistry, clInifile);
enum TGroupStyle { gsVertical, gsHorizontal };
T_ENUM_INFO(TGroupStyle, gsVertical, gsHorizontal);

enum TAdvPanelStyle {
    psXP, psFlat, psKelm, psClassic, psOffice2003Blue, psOffice2003Olive, psOffice2003Silver, psOffice2003Classic,
    psOffice2007Luna, psOffice2007Obsidian, psWhidbey, psWindowsXP, psCustom, psOffice2007Silver, psWindowsVista,
    psWindows7, psTerminal, psOffice2010Blue, psOffice2010Silver, psOffice2010Black
};
T_ENUM_INFO(TAdvPanelStyle, psXP, psFlat, psKelm, psClassic, psOffice2003Blue, psOffice2003Olive, psOffice2003Silver,
            psOffice2003Classic, psOffice2007Luna, psOffice2007Obsidian, psWhidbey, psWindowsXP, psCustom,
            psOffice2007Silver, psWindowsVista, psWindows7, psTerminal, psOffice2010Blue, psOffice2010Silver,
            psOffice2010Black);

// (the anchor and paint events share their types and event information
// with other office units; the hint's is declared after the unit's
// namespace, where the type information looks for it)
using TAnchorEvent = ::TAnchorClick;
using TAnchorHintEvent = Delegate<void(TObject* Sender, String& Anchor)>;
using TPaintEvent = Delegate<void(TObject* Sender, TCanvas* Canvas, const TRect& Rect)>;

// ---------------------------------------------------------------------------
// Drawing routines of the unit

// At most 32 bands (0 steps: one band) from Start to End.
void DrawPanelGradient(TCanvas* Canvas, TColor Start, TColor End, bool Horizontal, const TRect& R, int32_t Steps);
// The first half Color -> ColorTo, the second ColorMirror -> ColorMirrorTo.
void DrawPanelMirrorGradient(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo, TColor ColorMirror,
                             TColor ColorMirrorTo, TGradientDirection Direction);
// Percent of C1 over C2; 100 returns C1 unresolved.
TColor BlendPanelColors(TColor C1, TColor C2, int32_t Percent);
int32_t PointDistance(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
// Line-break tags become CR LF, "<z>...</z>" goes whole, other tags go.
String HtmlToPlainText(const String& Text);

}  // namespace AdvPanel

T_EVENT_INFO(AdvPanel::TAnchorHintEvent, L"Sender: TObject; var Anchor: string")

// ---------------------------------------------------------------------------

// The caption bar of a panel.
class TPanelCaption : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TPanelCaption, TNotifyingPersistent)
    T_PUBLISHED_ACCESS
public:
    TPanelCaption();
    ~TPanelCaption() override;
    void Assign(TPersistent* Source) override;

    TNotifyEvent OnShadeChange, OnStateChange, OnPositionChange, OnFontChange;

    TBitmap* GetBackground() const { return FBackground; }
    void SetBackground(TBitmap* Value);
    AdvPanel::TCaptionButtonPosition GetButtonPosition() const { return FButtonPosition; }
    void SetButtonPosition(AdvPanel::TCaptionButtonPosition Value) { FButtonPosition = Value; }
    bool GetCloseButton() const { return FCloseButton; }
    void SetCloseButton(bool Value);
    TColor GetCloseButtonColor() const { return FCloseButtonColor; }
    void SetCloseButtonColor(TColor Value);
    TColor GetCloseButtonHoverColor() const { return FCloseButtonHoverColor; }
    void SetCloseButtonHoverColor(TColor Value) { FCloseButtonHoverColor = Value; }
    TColor GetCloseColor() const { return FCloseColor; }
    void SetCloseColor(TColor Value);
    TBitmap* GetCloseMaxGlyph() const { return FCloseMaxGlyph; }
    void SetCloseMaxGlyph(TBitmap* Value);
    TBitmap* GetCloseMinGlyph() const { return FCloseMinGlyph; }
    void SetCloseMinGlyph(TBitmap* Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TColor GetColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool Value);
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value);
    AdvPanel::TGradientDirection GetGradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(AdvPanel::TGradientDirection Value);
    int32_t GetHeight() const { return FHeight; }
    void SetHeight(int32_t Value);
    // The height without notification (scaling).
    void SetHeightField(int32_t Value) { FHeight = Value; }
    int32_t GetIndent() const { return FIndent; }
    void SetIndent(int32_t Value);
    TBitmap* GetMaxGlyph() const { return FMaxGlyph; }
    void SetMaxGlyph(TBitmap* Value) { FMaxGlyph->Assign(Value); }
    TBitmap* GetMinGlyph() const { return FMinGlyph; }
    void SetMinGlyph(TBitmap* Value) { FMinGlyph->Assign(Value); }
    bool GetMinMaxButton() const { return FMinMaxButton; }
    void SetMinMaxButton(bool Value);
    TColor GetMinMaxButtonColor() const { return FMinMaxButtonColor; }
    void SetMinMaxButtonColor(TColor Value);
    TColor GetMinMaxButtonHoverColor() const { return FMinMaxButtonHoverColor; }
    void SetMinMaxButtonHoverColor(TColor Value) { FMinMaxButtonHoverColor = Value; }
    bool GetMinMaxCaption() const { return FMinMaxCaption; }
    void SetMinMaxCaption(bool Value) { FMinMaxCaption = Value; }
    AdvPanel::TCaptionPosition GetPosition() const { return FPosition; }
    void SetPosition(AdvPanel::TCaptionPosition Value);
    uint8_t GetShadeGrain() const { return FShadeGrain; }
    void SetShadeGrain(uint8_t Value);
    int32_t GetShadeLight() const { return FShadeLight; }
    void SetShadeLight(int32_t Value);
    AdvPanel::TShadeType GetShadeType() const { return FShadeType; }
    void SetShadeType(AdvPanel::TShadeType Value);
    AdvPanel::TCaptionShape GetShape() const { return FShape; }
    void SetShape(AdvPanel::TCaptionShape Value);
    const String& GetText() const { return FText; }
    void SetText(const String& Value);
    int32_t GetTopIndent() const { return FTop; }
    void SetTopIndent(int32_t Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);

private:
    void ShadeChanged();
    void StateChanged();
    void FontChanged(TObject*);
    int32_t FHeight = 20;
    String FText;
    TColor FColor = clHighlight;
    TFont* FFont;
    bool FVisible = false;
    bool FCloseButton = false;
    bool FMinMaxButton = false;
    TColor FMinMaxButtonColor = clWhite;
    TColor FCloseButtonColor = clWhite;
    TBitmap* FMinGlyph;
    TBitmap* FCloseMinGlyph;
    TBitmap* FCloseMaxGlyph;
    TBitmap* FMaxGlyph;
    TColor FCloseColor = clBtnFace;
    int32_t FShadeLight = 200;
    uint8_t FShadeGrain = 32;
    AdvPanel::TShadeType FShadeType = AdvPanel::stNormal;
    AdvPanel::TCaptionShape FShape = AdvPanel::csRectangle;
    bool FFlat = false;
    TBitmap* FBackground;
    int32_t FIndent = 0;
    int32_t FTop = 0;
    AdvPanel::TCaptionButtonPosition FButtonPosition = AdvPanel::cbpRight;
    TColor FColorTo = clNone;
    AdvPanel::TCaptionPosition FPosition = AdvPanel::cpTop;
    bool FMinMaxCaption = false;
    TColor FCloseButtonHoverColor = clNone;
    TColor FMinMaxButtonHoverColor = clNone;
    AdvPanel::TGradientDirection FGradientDirection = AdvPanel::gdHorizontal;
};

// The status bar at the bottom (or side) of a panel.
class TPanelStatusBar : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TPanelStatusBar, TNotifyingPersistent)
public:
    TPanelStatusBar();
    ~TPanelStatusBar() override;
    void Assign(TPersistent* Source) override;
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    T_NOTIFYING_VALUE(int32_t, ImageIndex, -1)
    T_NOTIFYING_VALUE(String, Text, L"")
    T_NOTIFYING_VALUE(TColor, Color, clBtnFace)
    T_NOTIFYING_VALUE(TColor, ColorTo, clNone)
    T_NOTIFYING_VALUE(AdvPanel::TGradientDirection, GradientDirection, AdvPanel::gdHorizontal)
    T_NOTIFYING_VALUE(bool, Visible, false)
    T_NOTIFYING_VALUE(int32_t, Height, 18)
    T_NOTIFYING_VALUE(bool, BevelInner, false)
    T_NOTIFYING_VALUE(TBorderStyle, BorderStyle, bsNone)
    T_NOTIFYING_VALUE(TColor, BorderColor, 0)
private:
    void FontChanged(TObject*) { Changed(); }
    TFont* FFont;
};

// Where a panel keeps its position.
class TPanelPosition : public TPersistent {
    T_PUBLISHED_CLASS(TPanelPosition, TPersistent)
public:
    explicit TPanelPosition(TCustomAdvPanel* AOwner = nullptr) : FOwner(AOwner) {}
    void Assign(TPersistent* Source) override;
    bool GetSave() const { return FSave; }
    void SetSave(bool Value) { FSave = Value; }
    const String& GetKey() const { return FKey; }
    void SetKey(const String& Value) { FKey = Value; }
    const String& GetSection() const { return FSection; }
    void SetSection(const String& Value) { FSection = Value; }
    AdvPanel::TPanelPositionLocation GetLocation() const { return FLocation; }
    void SetLocation(AdvPanel::TPanelPositionLocation Value) { FLocation = Value; }

private:
    bool FSave = false;
    String FKey;
    String FSection;
    AdvPanel::TPanelPositionLocation FLocation = AdvPanel::clRegistry;
    TCustomAdvPanel* FOwner;
};

// The panel's auto-size switches.
class TAutoSize : public TPersistent {
    T_PUBLISHED_CLASS(TAutoSize, TPersistent)
public:
    explicit TAutoSize(TCustomAdvPanel* AOwner = nullptr) : FOwner(AOwner) {}
    void Assign(TPersistent* Source) override;
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool GetHeight() const { return FHeight; }
    void SetHeight(bool Value) { FHeight = Value; }
    bool GetWidth() const { return FWidth; }
    void SetWidth(bool Value) { FWidth = Value; }

private:
    TCustomAdvPanel* FOwner;
    bool FHeight = true;
    bool FWidth = true;
    bool FEnabled = false;
};

// One set of panel settings: what a styler pushes to its panels.
class TAdvPanelSettings : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TAdvPanelSettings, TNotifyingPersistent)
public:
    TAdvPanelSettings();
    ~TAdvPanelSettings() override;
    void Assign(TPersistent* Source) override;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() {
        if (FUpdateCount > 0 && --FUpdateCount == 0) Changed();
    }

    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) {
        FFont->Assign(Value);
        Changed();
    }
    TPanelCaption* GetCaption() const { return FCaption; }
    void SetCaption(TPanelCaption* Value) {
        FCaption->Assign(Value);
        Changed();
    }
    TPanelStatusBar* GetStatusBar() const { return FStatusBar; }
    void SetStatusBar(TPanelStatusBar* Value) {
        FStatusBar->Assign(Value);
        Changed();
    }
    TPanelPosition* GetPosition() const { return FPosition; }
    void SetPosition(TPanelPosition* Value) { FPosition = Value; }
    TColor GetColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value);
    TColor GetColorMirror() const { return FColorMirror; }
    void SetColorMirror(TColor Value);
    TColor GetColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(TColor Value);

    T_ALWAYS_NOTIFYING_VALUE(bool, AnchorHint, false)
    T_ALWAYS_NOTIFYING_VALUE(bool, AutoHideChildren, true)
    T_ALWAYS_NOTIFYING_VALUE(TBevelCut, BevelInner, bvNone)
    T_ALWAYS_NOTIFYING_VALUE(TBevelCut, BevelOuter, bvNone)
    T_ALWAYS_NOTIFYING_VALUE(int32_t, BevelWidth, 1)
    T_ALWAYS_NOTIFYING_VALUE(TColor, BorderColor, 0)
    T_ALWAYS_NOTIFYING_VALUE(bool, BorderShadow, false)
    T_ALWAYS_NOTIFYING_VALUE(TBorderStyle, BorderStyle, bsSingle)
    T_ALWAYS_NOTIFYING_VALUE(int32_t, BorderWidth, 0)
    T_ALWAYS_NOTIFYING_VALUE(bool, CanMove, false)
    T_ALWAYS_NOTIFYING_VALUE(bool, CanSize, false)
    T_ALWAYS_NOTIFYING_VALUE(bool, Collaps, false)
    T_ALWAYS_NOTIFYING_VALUE(TColor, CollapsColor, clBtnFace)
    T_ALWAYS_NOTIFYING_VALUE(int32_t, CollapsDelay, 0)
    T_ALWAYS_NOTIFYING_VALUE(int32_t, CollapsSteps, 0)
    T_ALWAYS_NOTIFYING_VALUE(TCursor, Cursor, crDefault)
    T_ALWAYS_NOTIFYING_VALUE(bool, Hover, false)
    T_ALWAYS_NOTIFYING_VALUE(TColor, HoverColor, clNone)
    T_ALWAYS_NOTIFYING_VALUE(TColor, HoverFontColor, clNone)
    T_ALWAYS_NOTIFYING_VALUE(int32_t, Indent, 0)
    T_ALWAYS_NOTIFYING_VALUE(String, Text, String())
    T_ALWAYS_NOTIFYING_VALUE(AdvPanel::TTextVAlignment, TextVAlign, AdvPanel::tvaTop)
    T_ALWAYS_NOTIFYING_VALUE(int32_t, TopIndent, 0)
    T_ALWAYS_NOTIFYING_VALUE(TColor, URLColor, 0xFF0000)
    T_PLAIN_VALUE(TColor, Color, clBtnFace)
    T_PLAIN_VALUE(bool, FixedHeight, false)
    T_PLAIN_VALUE(bool, FixedLeft, false)
    T_PLAIN_VALUE(bool, FixedTop, false)
    T_PLAIN_VALUE(bool, FixedWidth, false)
    T_PLAIN_VALUE(int32_t, Height, 120)
    T_PLAIN_VALUE(String, Hint, String())
    T_PLAIN_VALUE(TColor, ShadowColor, 0)
    T_PLAIN_VALUE(int32_t, ShadowOffset, 0)
    T_PLAIN_VALUE(bool, ShowHint, false)
    T_PLAIN_VALUE(bool, ShowMoveCursor, false)
    T_PLAIN_VALUE(int32_t, Width, 0)

private:
    void Changed() override {
        if (FUpdateCount == 0) TNotifyingPersistent::Changed();
    }
    void CaptionChanged(TObject*) { Changed(); }
    TColor FColorTo = clNone;
    TColor FColorMirror = clNone;
    TColor FColorMirrorTo = clNone;
    TFont* FFont;
    TPanelCaption* FCaption;
    TPanelPosition* FPosition = nullptr;
    TPanelStatusBar* FStatusBar;
    int FUpdateCount = 0;
};

// ---------------------------------------------------------------------------

class TCustomAdvPanel : public TCustomPanel, public IKelmTones {
    T_PUBLISHED_CLASS(TCustomAdvPanel, TCustomPanel)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomAdvPanel(TComponent* AOwner);
    ~TCustomAdvPanel() override;

    void AfterConstruction() override;
    // The position is saved while the whole panel still exists.
    void BeforeDestruction() override;
    void Assign(TPersistent* Source) override;
    void Loaded() override;
    void WndProc(TMessage& Message) override;
    void DefineProperties(TFiler* Filer) override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

    void SetColorTones(const TColorTones& ATones) override;
    // Assign that says whether it ran whole: false once a handler run on the
    // way (a child's OnCanResize as the panel realigns) freed this panel or
    // the source, where the copy stops.
    [[nodiscard]] bool AssignPanel(TPersistent* Source);
    // False when the panel's handlers, or its children's, freed it on the way.
    bool AssignSettings(TAdvPanelSettings* Settings);
    virtual void ApplySettings(TAdvPanelSettings* Settings);
    virtual void ShadeHeader();
    virtual void StateChange() {}
    // A stored value the registry holds as another type than a number reads
    // as its default and the rest loads; then the first raises, once.
    void LoadPosition();
    void SavePosition();
    void Synchronize();
    // Remembers the cursor as the one a link hover gives back, then sets it.
    void SetCursor(TCursor Value);
    void BeginUpdate();
    void EndUpdate();

    // Width and height as the panel keeps them: the expanded extent follows.
    void SetHeight(int32_t Value);
    void SetWidth(int32_t Value);

    bool GetAnchorHint() const { return FAnchorHint; }
    void SetAnchorHint(bool Value) { FAnchorHint = Value; }
    bool GetAutoHideChildren() const { return FAutoHideChildren; }
    void SetAutoHideChildren(bool Value) { FAutoHideChildren = Value; }
    TAutoSize* GetAutoSizeSettings() const { return FAutoSize; }
    void SetAutoSizeSettings(TAutoSize* Value);
    TAdvImage* GetBackground() const { return FImage; }
    void SetBackground(TAdvImage* Value);
    AdvPanel::TBackGroundPosition GetBackgroundPosition() const { return FBackgroundPosition; }
    void SetBackgroundPosition(AdvPanel::TBackGroundPosition Value);
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    bool GetBorderShadow() const { return FBorderShadow; }
    void SetBorderShadow(bool Value);
    bool GetBuffered() const { return FBuffered; }
    void SetBuffered(bool Value) { FBuffered = Value; }
    bool GetCanMove() const { return FCanMove; }
    void SetCanMove(bool Value) { FCanMove = Value; }
    bool GetCanSize() const { return FCanSize; }
    void SetCanSize(bool Value);
    TPanelCaption* GetPanelCaption() const { return FCaption; }
    void SetPanelCaption(TPanelCaption* Value) { FCaption->Assign(Value); }
    bool GetCollaps() const { return FCollaps; }
    void SetCollaps(bool Value);
    TColor GetCollapsColor() const { return FCollapsColor; }
    void SetCollapsColor(TColor Value) { FCollapsColor = Value; }
    int32_t GetCollapsDelay() const { return FCollapsDelay; }
    void SetCollapsDelay(int32_t Value) { FCollapsDelay = Value; }
    int32_t GetCollapsSteps() const { return FCollapsSteps; }
    void SetCollapsSteps(int32_t Value) { FCollapsSteps = Value; }
    TColor GetColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value);
    TColor GetColorMirror() const { return FColorMirror; }
    void SetColorMirror(TColor Value);
    TColor GetColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(TColor Value);
    bool GetEllipsis() const { return FEllipsis; }
    void SetEllipsis(bool Value);
    bool GetFixedHeight() const { return FFixedHeight; }
    void SetFixedHeight(bool Value) { FFixedHeight = Value; }
    bool GetFixedLeft() const { return FFixedLeft; }
    void SetFixedLeft(bool Value) { FFixedLeft = Value; }
    bool GetFixedTop() const { return FFixedTop; }
    void SetFixedTop(bool Value) { FFixedTop = Value; }
    bool GetFixedWidth() const { return FFixedWidth; }
    void SetFixedWidth(bool Value) { FFixedWidth = Value; }
    bool GetFreeOnClose() const { return FFreeOnClose; }
    void SetFreeOnClose(bool Value) { FFreeOnClose = Value; }
    AdvPanel::TGradientDirection GetGradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(AdvPanel::TGradientDirection Value);
    bool GetHover() const { return FHover; }
    void SetHover(bool Value) { FHover = Value; }
    TColor GetHoverColor() const { return FHoverColor; }
    void SetHoverColor(TColor Value) { FHoverColor = Value; }
    TColor GetHoverFontColor() const { return FHoverFontColor; }
    void SetHoverFontColor(TColor Value) { FHoverFontColor = Value; }
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    int32_t GetIndent() const { return FIndent; }
    void SetIndent(int32_t Value);
    int32_t GetLineSpacing() const { return FLineSpacing; }
    void SetLineSpacing(int32_t Value);
    TPictureContainer* GetPictureContainer() const { return FContainer; }
    void SetPictureContainer(TPictureContainer* Value);
    TPanelPosition* GetPosition() const { return FPosition; }
    void SetPosition(TPanelPosition* Value) { FPosition->Assign(Value); }
    TColor GetShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value);
    int32_t GetShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(int32_t Value);
    bool GetShowMoveCursor() const { return FShowMoveCursor; }
    void SetShowMoveCursor(bool Value) { FShowMoveCursor = Value; }
    TPanelStatusBar* GetStatusBar() const { return FStatusBar; }
    void SetStatusBar(TPanelStatusBar* Value) { FStatusBar->Assign(Value); }
    TAdvPanelStyler* GetStyler() const { return FStyler; }
    virtual void SetStyler(TAdvPanelStyler* Value);
    const String& GetPanelText() const { return FText; }
    void SetPanelText(const String& Value);
    AdvPanel::TTextVAlignment GetTextVAlign() const { return FTextVAlign; }
    void SetTextVAlign(AdvPanel::TTextVAlignment Value);
    int32_t GetTopIndent() const { return FTopIndent; }
    void SetTopIndent(int32_t Value);
    TColor GetURLColor() const { return FURLColor; }
    void SetURLColor(TColor Value);
    String GetVersion() const { return L"2.1.0.4"; }
    void SetVersion(const String&) {}
    int32_t GetFullHeight() const { return FFullHeight; }
    void SetFullHeight(int32_t Value) { FFullHeight = Value; }
    int32_t GetIndex() const { return FIndex; }
    void SetIndex(int32_t Value) { FIndex = Value; }
    bool GetOptimizePaint() const { return FOptimizePaint; }
    void SetOptimizePaint(bool Value) { FOptimizePaint = Value; }
    bool GetShowSizeMoveGrip() const { return FShowSizeMoveGrip; }
    void SetShowSizeMoveGrip(bool Value) { FShowSizeMoveGrip = Value; }
    String GetRawText() const { return AdvPanel::HtmlToPlainText(FText); }
    TBitmap* GetShadedHeader() const { return FShadedHeader; }
    bool GetIsCollapsing() const { return FIsCollapsing; }
    bool GetHoverCloseBtn() const { return FHoverCloseBtn; }
    bool GetHoverMinMaxBtn() const { return FHoverMinMaxBtn; }
    const String& GetAnchor() const { return FAnchor; }
    bool GetInMove() const { return FInMove; }

    // The anchor under a client point; its link rectangle in LinkRect.
    String HitTestAnchor(int32_t X, int32_t Y, TRect& LinkRect);
    // The caption button width of the mouse handlers (NonClient: the
    // non-client hit test's variant).
    int32_t CaptionButtonSize(bool NonClient) const;
    // The caption button areas (client coordinates).
    TRect CloseButtonRect();
    TRect MinMaxHoverRect();
    TRect MinMaxClickRect();
    TRect CaptionBarRect(bool Shifted);
    bool IsThemedXP() const;

    AdvPanel::TAnchorEvent OnAnchorClick, OnAnchorEnter, OnAnchorExit;
    AdvPanel::TAnchorHintEvent OnAnchorHint;
    TNotifyEvent OnCaptionClick, OnCaptionDBlClick, OnClose, OnEndCollapsExpand, OnEndMoveSize, OnMaximize, OnMinimize,
        OnMouseEnter, OnMouseLeave;
    AdvPanel::TPaintEvent OnPaint;

    [[nodiscard]] bool RemoveControl(TControl* AControl) override;

protected:
    void Paint() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateWnd() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void Resize() override;
    void ChangeScale(int M, int D) override;
    void DoAutoSize();
    void ShowChildren(bool Show);
    void DrawCaptionBackground(TCanvas* ACanvas, TRect R);
    void DrawCaptionBitmap(TCanvas* ACanvas, const TRect& R);
    HRGN OutlineCaptionShape(TCanvas* ACanvas, TRect& R);

private:
    friend class TAutoSize;
    void ReadFullHeight(TReader* Reader);
    void WriteFullHeight(TWriter* Writer);
    void CaptionChanged(TObject*);
    void CaptionShadeChanged(TObject*) { ShadeHeader(); }
    void CaptionStateChanged(TObject*) { StateChange(); }
    void CaptionFontChanged(TObject*) { SetParentFont(false); }
    void CaptionPositionChanged(TObject*);
    void PartChanged(TObject*) { Invalidate(); }
    void RepaintRect(const TRect& R);
    void EnterAnchor(const String& Anchor, const TRect& R);
    void ReleaseBodyLink();
    void ReleaseCaptionLink();
    bool InTextArea(int32_t X, int32_t Y) const;
    bool InRect(const TRect& R, int32_t X, int32_t Y) const {
        return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
    }
    void WMNCHitTest(TMessage& Message);
    void WMMoving(TMessage& Message);
    void WMSizing(TMessage& Message);
    void WMExitSizeMove(TMessage& Message);
    void WMLButtonDblClk(TMessage& Message);
    void CMHintShow(TMessage& Message);
    void CMMouseLeave(TMessage& Message);
    void PaintFace(TCanvas* Canvas);
    // The steps of PaintFace.
    void PaintBackground(TCanvas* Canvas);
    TRect PaintBorder(TCanvas* Canvas);
    void PaintBorderShadow(TCanvas* Canvas, const TRect& Border);
    void PaintBevels(TCanvas* Canvas, TRect CL);
    TRect TextArea();
    void PaintBackgroundPicture(TCanvas* Canvas, const TRect& TextArea);
    bool BodyTextWraps() const { return !FEllipsis; }
    TRect BodyTextRect(TCanvas* Canvas);
    TRect BodyTextShown(const TRect& Layout);
    void PaintBodyText(TCanvas* Canvas);
    TRect StatusBarRect() const;
    TRect CaptionRect() const;
    bool ThemedCaptionButtons() const;
    TRect PastCloseButton(TRect CR, bool Themed) const;
    TRect CaptionTextRect(TCanvas* Canvas) const;
    void PaintCaption(TCanvas* Canvas);
    void PaintCaptionText(TCanvas* Canvas);
    void PaintCaptionButtons(TCanvas* Canvas, const TRect& CR);
    void DrawThemedCaptionButton(TCanvas* Canvas, const TRect& CR, int Part);
    void PaintCloseButton(TCanvas* Canvas, const TRect& CR, bool Themed);
    void PaintMinMaxButton(TCanvas* Canvas, const TRect& CR, bool Themed);
    void PaintStatusBar(TCanvas* Canvas);
    void PaintSizeGrip(TCanvas* Canvas);
    TCustomIniFile* OpenPositionStore();

    String FText;
    TAdvImage* FImage;
    AdvPanel::TBackGroundPosition FBackgroundPosition = AdvPanel::bpTopLeft;
    TPanelCaption* FCaption;
    TCustomImageList* FImages = nullptr;
    TColor FURLColor = clBlue;
    TColor FOldColor = clBtnFace;
    bool FCollaps = false;
    int32_t FFullHeight = 0;
    String FAnchor;
    int32_t FHoverHyperLink = -1;
    int32_t FOldHoverHyperLink = -1;
    int32_t FCaptionHoverHyperLink = -1;
    TRect FCurrHoverRect;
    TRect FCaptionCurrHoverRect;
    bool FAnchorHint = false;
    bool FHover = false;
    TColor FHoverColor = clNone;
    TColor FHoverFontColor = clNone;
    int32_t FShadowOffset = 2;
    TColor FShadowColor = clGray;
    bool FCanSize = false;
    bool FCanMove = false;
    bool FShowSizeMoveGrip = true;
    AdvPanel::TTextVAlignment FTextVAlign = AdvPanel::tvaTop;
    TPanelPosition* FPosition;
    bool FFixedHeight = false, FFixedLeft = false, FFixedWidth = false, FFixedTop = false;
    TPoint FTopLeft;
    TPoint FWidthHeight;
    TCursor FOldCursor = crDefault;
    bool FInMove = false;
    TPictureContainer* FContainer = nullptr;
    THTMLPictureCache* FImageCache;
    bool FShowMoveCursor = false;
    TBitmap* FShadedHeader;
    bool FIsWinXP = false;
    bool FFreeOnClose = false;
    bool FIsCollapsing = false;
    int32_t FCollapsDelay = 20;
    int32_t FCollapsSteps = 0;
    TColor FCollapsColor = clGray;
    TAutoSize* FAutoSize;
    bool FAutoHideChildren = true;
    TColor FColorTo = clNone;
    TColor FBorderColor = clBlack;
    int32_t FIndex = 0;
    bool FBuffered = true;
    bool FBorderShadow = false;
    int32_t FIndent = 0;
    int32_t FTopIndent = 0;
    int32_t FLineSpacing = 0;
    bool FEllipsis = false;
    TAdvPanelStyler* FStyler = nullptr;
    int32_t FOldWidth = -1;
    int32_t FOldHeight = -1;
    AdvPanel::TGradientDirection FGradientDirection = AdvPanel::gdVertical;
    bool FHoverCloseBtn = false;
    bool FHoverMinMaxBtn = false;
    TPanelStatusBar* FStatusBar;
    TColor FColorMirror = clNone;
    TColor FColorMirrorTo = clNone;
    bool FOptimizePaint = false;
    std::vector<TControl*> FHideList;
    int32_t FOldLeft = -1;
};

class TAdvPanel : public TCustomAdvPanel {
    T_CLASS(TAdvPanel, TCustomAdvPanel)
public:
    using TCustomAdvPanel::TCustomAdvPanel;
};

// ---------------------------------------------------------------------------

namespace AdvPanel {

// The styler's hidden window: reports WM_THEMECHANGED (this unit's class).
class TThemeNotifierWindow : public TThemeFollowerWindow {
    T_PUBLISHED_CLASS(TThemeNotifierWindow, TThemeFollowerWindow)
    T_PUBLISHED_ACCESS
public:
    explicit TThemeNotifierWindow(TComponent* AOwner);
    TNotifyEvent OnThemeChange;

protected:
    void WndProc(TMessage& Message) override;
};

// The Windows XP colour scheme: 1 "NormalColor", 2 "HomeStead",
// 3 "Metallic", 0 anything else or no active theme.
int32_t GetXPColorScheme();

}  // namespace AdvPanel

class TAdvPanelStyler : public TComponent, public IKelmStyle, public IKelmTones {
    T_PUBLISHED_CLASS(TAdvPanelStyler, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPanelStyler(TComponent* AOwner);
    ~TAdvPanelStyler() override;
    void Loaded() override;
    void Assign(TPersistent* Source) override;

    TAdvPanelSettings* GetSettings() const { return FSettings; }
    void SetSettings(TAdvPanelSettings* Value) { FSettings->Assign(Value); }
    AdvPanel::TAdvPanelStyle GetStyle() const { return FStyle; }
    void SetStyle(AdvPanel::TAdvPanelStyle Value);
    bool GetAutoThemeAdapt() const { return FAutoThemeAdapt; }
    void SetAutoThemeAdapt(bool Value) { FAutoThemeAdapt = Value; }
    const String& GetComments() const { return FComments; }
    void SetComments(const String& Value) { FComments = Value; }
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    AdvPanel::TThemeNotifierWindow* GetNotifierWindow() const {
        return static_cast<AdvPanel::TThemeNotifierWindow*>(FTheme.Window());
    }
    // Pushes the settings to every panel of the owner that names this styler.
    void PushSettings(TObject* Sender = nullptr);
    // Follows the Windows colour scheme with the matching Office 2003 style.
    void AdaptToSystemTheme(TObject* Sender = nullptr);
    void SetComponentStyle(TKelmStyle AStyle) override;
    void SetColorTones(const TColorTones& ATones) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TAdvPanelSettings* FSettings;
    String FComments;
    int32_t FTag = 0;
    TThemeFollower FTheme{this};
    AdvPanel::TAdvPanelStyle FStyle = AdvPanel::psXP;
    bool FAutoThemeAdapt = false;
};

// ---------------------------------------------------------------------------

// Panels stacked in columns from the top, or side by side from the left,
// with a scroll bar when they do not fit.
class TAdvPanelGroup : public TAdvPanel {
    T_PUBLISHED_CLASS(TAdvPanelGroup, TAdvPanel)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPanelGroup(TComponent* AOwner);
    ~TAdvPanelGroup() override;
    void Loaded() override;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
    void StateChange() override;
    void WndProc(TMessage& Message) override;

    // Null when the handlers run as the new panel takes its settings and
    // place freed it, or the group: the list holds no panel that went.
    TCustomAdvPanel* AddPanel();
    TCustomAdvPanel* AppendPanel();
    TCustomAdvPanel* InsertPanel(int32_t Index);
    void RemovePanel(int32_t Index);
    TCustomAdvPanel* GetPanel(int32_t Index) const;
    void SetPanel(int32_t Index, TCustomAdvPanel* Value);
    void MovePanel(int32_t FromIndex, int32_t ToIndex);
    void ArrangePanels();
    void ChildPanelChanged(TCustomAdvPanel* Panel);
    void UpdateGroup();
    void Clear();
    void InitPanels();
    void BeginUpdate();
    void EndUpdate();
    void CloseAllPanels();
    void OpenAllPanels();
    void SavePanelPositions();
    void LoadPanelPositions();
    void Arrange();
    // False when the scroll bar's handlers freed the group.
    bool UpdateScrollBar();

    int32_t GetColumns() const { return FColumns; }
    void SetColumns(int32_t Value);
    TAdvPanelSettings* GetDefaultPanel() const { return FDefaultPanel; }
    void SetDefaultPanel(TAdvPanelSettings* Value) { FDefaultPanel->Assign(Value); }
    AdvPanel::TGroupStyle GetGroupStyle() const { return FGroupStyle; }
    void SetGroupStyle(AdvPanel::TGroupStyle Value);
    int32_t GetHorzPadding() const { return FHorzPadding; }
    void SetHorzPadding(int32_t Value);
    int32_t GetVertPadding() const { return FVertPadding; }
    void SetVertPadding(int32_t Value);
    bool GetScrollSmooth() const { return FScrollSmooth; }
    void SetScrollSmooth(bool Value) { FScrollSmooth = Value; }
    bool GetIsArranging() const { return FIsArranging; }
    int32_t PanelCount() const { return static_cast<int32_t>(FPanels.size()); }
    int32_t GetScrollPosition() const;
    void SetScrollPosition(int32_t Value);
    TScrollBar* GetScrollBar() const { return FScrollBar; }

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    bool DoMouseWheelDown(TShiftState Shift, const TPoint& MousePos) override;
    bool DoMouseWheelUp(TShiftState Shift, const TPoint& MousePos) override;

private:
    void Scroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
    void EndScroll();
    void ArrangeVertical();
    void ArrangeHorizontal();
    std::vector<TCustomAdvPanel*> ChildPanels() const;
    // Collapses or expands every child panel; false when the group was
    // freed on the way.
    bool CollapsAll(bool Value);
    // A panel with the default panel's settings and caption buttons, not yet
    // in the list; null when the handlers run as it takes them freed it (or
    // the group with it).
    TCustomAdvPanel* NewPanel(int32_t Index);

    int32_t FUpdateCount = 0;
    int32_t FHorzPadding = 8;
    int32_t FVertPadding = 8;
    AdvPanel::TGroupStyle FGroupStyle = AdvPanel::gsVertical;
    bool FIsArranging = false;
    TScrollBar* FScrollBar;
    std::vector<TCustomAdvPanel*> FPanels;
    TAdvPanelSettings* FDefaultPanel;
    int32_t FColumns = 1;
    bool FCode = false;
    bool FScrollSmooth = false;
    int32_t FGroupOldWidth = -1;
    int32_t FGroupOldHeight = -1;
};
