// The panel's settings classes, its data model and the panel styler; the
// painting, behaviour and panel group are in files of their own.
#include "AdvPanel.h"

#include "Forms.h"
#include "TypInfo.h"
#include "apxpvs.h"

#include <functional>

using namespace AdvPanel;

// ---------------------------------------------------------------------------
// Caption

TPanelCaption::TPanelCaption()
    : FFont(new TFont()),
      FMinGlyph(new TBitmap()),
      FCloseMinGlyph(new TBitmap()),
      FCloseMaxGlyph(new TBitmap()),
      FMaxGlyph(new TBitmap()),
      FBackground(new TBitmap()) {
    FFont->SetColor(clHighlightText);
    FFont->OnChange = TNotifyEvent(this, &TPanelCaption::FontChanged);
}

TPanelCaption::~TPanelCaption() {
    FreeAndNil(FFont);
    FreeAndNil(FMinGlyph);
    FreeAndNil(FCloseMinGlyph);
    FreeAndNil(FCloseMaxGlyph);
    FreeAndNil(FMaxGlyph);
    FreeAndNil(FBackground);
}

void TPanelCaption::ShadeChanged() {
    if (OnShadeChange) OnShadeChange(this);
    Changed();
}

void TPanelCaption::StateChanged() {
    if (OnStateChange) OnStateChange(this);
}

void TPanelCaption::FontChanged(TObject*) {
    if (OnFontChange) OnFontChange(this);
}

void TPanelCaption::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TPanelCaption*>(Source);
    if (!s) throw EInvalidCast(L"Invalid class typecast");
    SetBackground(s->FBackground);
    FButtonPosition = s->FButtonPosition;
    SetColor(s->FColor);
    SetColorTo(s->FColorTo);
    SetCloseColor(s->FCloseColor);
    SetCloseButton(s->FCloseButton);
    SetCloseButtonColor(s->FCloseButtonColor);
    FCloseButtonHoverColor = s->FCloseButtonHoverColor;
    SetCloseMinGlyph(s->FCloseMinGlyph);
    SetCloseMaxGlyph(s->FCloseMaxGlyph);
    SetFlat(s->FFlat);
    SetFont(s->FFont);
    SetHeight(s->FHeight);
    SetIndent(s->FIndent);
    SetMinGlyph(s->FMinGlyph);
    SetMaxGlyph(s->FMaxGlyph);
    SetMinMaxButton(s->FMinMaxButton);
    SetMinMaxButtonColor(s->FMinMaxButtonColor);
    FMinMaxButtonHoverColor = s->FMinMaxButtonHoverColor;
    SetShadeLight(s->FShadeLight);
    SetShadeGrain(s->FShadeGrain);
    SetShadeType(s->FShadeType);
    SetShape(s->FShape);
    SetGradientDirection(s->FGradientDirection);
}

void TPanelCaption::SetBackground(TBitmap* Value) {
    FBackground->Assign(Value);
    ShadeChanged();
}

void TPanelCaption::SetCloseButton(bool Value) {
    if (FCloseButton == Value) return;
    FCloseButton = Value;
    Changed();
}

void TPanelCaption::SetCloseButtonColor(TColor Value) {
    if (FCloseButtonColor == Value) return;
    FCloseButtonColor = Value;
    Changed();
}

void TPanelCaption::SetCloseColor(TColor Value) {
    if (FCloseColor == Value) return;
    FCloseColor = Value;
    Changed();
}

void TPanelCaption::SetCloseMaxGlyph(TBitmap* Value) {
    FCloseMaxGlyph->Assign(Value);
    Changed();
}

void TPanelCaption::SetCloseMinGlyph(TBitmap* Value) {
    FCloseMinGlyph->Assign(Value);
    Changed();
}

void TPanelCaption::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    ShadeChanged();
}

void TPanelCaption::SetColorTo(TColor Value) {
    FColorTo = Value;
    Changed();
}

void TPanelCaption::SetFlat(bool Value) {
    FFlat = Value;
    ShadeChanged();
}

void TPanelCaption::SetFont(TFont* Value) {
    FFont->Assign(Value);
    FontChanged(this);
    Changed();
}

void TPanelCaption::SetGradientDirection(AdvPanel::TGradientDirection Value) {
    FGradientDirection = Value;
    Changed();
}

void TPanelCaption::SetHeight(int32_t Value) {
    if (FHeight == Value) return;
    FHeight = Value;
    Changed();
}

void TPanelCaption::SetIndent(int32_t Value) {
    if (FIndent == Value) return;
    FIndent = Value;
    Changed();
}

void TPanelCaption::SetMinMaxButton(bool Value) {
    if (FMinMaxButton == Value) return;
    FMinMaxButton = Value;
    Changed();
}

void TPanelCaption::SetMinMaxButtonColor(TColor Value) {
    if (FMinMaxButtonColor == Value) return;
    FMinMaxButtonColor = Value;
    Changed();
}

void TPanelCaption::SetPosition(TCaptionPosition Value) {
    if (FPosition == Value) return;
    FPosition = Value;
    if (OnPositionChange) OnPositionChange(this);
}

void TPanelCaption::SetShadeGrain(uint8_t Value) {
    FShadeGrain = Value;
    ShadeChanged();
}

void TPanelCaption::SetShadeLight(int32_t Value) {
    FShadeLight = Value < 200 ? 200 : Value;
    ShadeChanged();
}

void TPanelCaption::SetShadeType(TShadeType Value) {
    FShadeType = Value;
    ShadeChanged();
}

void TPanelCaption::SetShape(TCaptionShape Value) {
    FShape = Value;
    ShadeChanged();
}

void TPanelCaption::SetText(const String& Value) {
    FText = Value;
    Changed();
}

void TPanelCaption::SetTopIndent(int32_t Value) {
    if (FTop == Value) return;
    FTop = Value;
    Changed();
}

void TPanelCaption::SetVisible(bool Value) {
    FVisible = Value;
    Changed();
    StateChanged();
}

// ---------------------------------------------------------------------------
// Status bar, position, auto size

TPanelStatusBar::TPanelStatusBar() : FFont(new TFont()) {
    FFont->SetName(L"Tahoma");
    FFont->OnChange = TNotifyEvent(this, &TPanelStatusBar::FontChanged);
}

TPanelStatusBar::~TPanelStatusBar() { FreeAndNil(FFont); }

void TPanelStatusBar::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TPanelStatusBar*>(Source);
    if (!s) return;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FGradientDirection = s->FGradientDirection;
    FBorderStyle = s->FBorderStyle;
    FBorderColor = s->FBorderColor;
    FFont->Assign(s->FFont);
}

void TPanelPosition::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TPanelPosition*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FKey = s->FKey;
    FSection = s->FSection;
    FSave = s->FSave;
    FLocation = s->FLocation;
}

void TAutoSize::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TAutoSize*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // The flags first: enabling sizes the panel at once, by the flags it
    // finds, so copying them after would size it by the old ones.
    FHeight = s->FHeight;
    FWidth = s->FWidth;
    SetEnabled(s->FEnabled);
}

void TAutoSize::SetEnabled(bool Value) {
    FEnabled = Value;
    if (Value && FOwner) FOwner->DoAutoSize();
}

// ---------------------------------------------------------------------------
// Settings

TAdvPanelSettings::TAdvPanelSettings()
    : FFont(new TFont()), FCaption(new TPanelCaption()), FStatusBar(new TPanelStatusBar()) {
    FCaption->OnChange = TNotifyEvent(this, &TAdvPanelSettings::CaptionChanged);
}

TAdvPanelSettings::~TAdvPanelSettings() {
    FreeAndNil(FFont);
    FreeAndNil(FCaption);
    FreeAndNil(FStatusBar);
}

void TAdvPanelSettings::SetColorTo(TColor Value) {
    if (FColorTo == Value) return;
    FColorTo = Value;
    Changed();
}

void TAdvPanelSettings::SetColorMirror(TColor Value) {
    if (FColorMirror == Value) return;
    FColorMirror = Value;
    Changed();
}

void TAdvPanelSettings::SetColorMirrorTo(TColor Value) {
    if (FColorMirrorTo == Value) return;
    FColorMirrorTo = Value;
    Changed();
}

void TAdvPanelSettings::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TAdvPanelSettings*>(Source);
    if (!s) return;
    FFixedHeight = s->FFixedHeight;
    FCanMove = s->FCanMove;
    FFixedWidth = s->FFixedWidth;
    FHover = s->FHover;
    FAutoHideChildren = s->FAutoHideChildren;
    FAnchorHint = s->FAnchorHint;
    FFixedLeft = s->FFixedLeft;
    FCanSize = s->FCanSize;
    FShowHint = s->FShowHint;
    FFixedTop = s->FFixedTop;
    FCollaps = s->FCollaps;
    FShowMoveCursor = s->FShowMoveCursor;
    FCollapsDelay = s->FCollapsDelay;
    FBevelWidth = s->FBevelWidth;
    FCollapsSteps = s->FCollapsSteps;
    FHeight = s->FHeight;
    FShadowOffset = s->FShadowOffset;
    FText = s->FText;
    FHint = s->FHint;
    FBevelOuter = s->FBevelOuter;
    FBevelInner = s->FBevelInner;
    FHoverColor = s->FHoverColor;
    FCollapsColor = s->FCollapsColor;
    FBorderColor = s->FBorderColor;
    FHoverFontColor = s->FHoverFontColor;
    FShadowColor = s->FShadowColor;
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorMirror = s->FColorMirror;
    FColorMirrorTo = s->FColorMirrorTo;
    FURLColor = s->FURLColor;
    FFont->Assign(s->FFont);
    FCaption->Assign(s->FCaption);
    FPosition = s->FPosition;
    FTextVAlign = s->FTextVAlign;
    FBorderStyle = s->FBorderStyle;
    FCursor = s->FCursor;
    FBorderShadow = s->FBorderShadow;
    FIndent = s->FIndent;
    FTopIndent = s->FTopIndent;
    FWidth = s->FWidth;
    FBorderWidth = s->FBorderWidth;
    FStatusBar->Assign(s->FStatusBar);
}

// ---------------------------------------------------------------------------
// The panel's data model

TCustomAdvPanel::TCustomAdvPanel(TComponent* AOwner)
    : TCustomPanel(AOwner),
      FImage(new TAdvImage()),
      FCaption(new TPanelCaption()),
      FPosition(new TPanelPosition(this)),
      FImageCache(new THTMLPictureCache()),
      FShadedHeader(new TBitmap()),
      FAutoSize(new TAutoSize(this)),
      FStatusBar(new TPanelStatusBar()) {
    FImage->OnChange = TNotifyEvent(this, &TCustomAdvPanel::PartChanged);
    FCaption->OnChange = TNotifyEvent(this, &TCustomAdvPanel::CaptionChanged);
    FCaption->OnShadeChange = TNotifyEvent(this, &TCustomAdvPanel::CaptionShadeChanged);
    FCaption->OnStateChange = TNotifyEvent(this, &TCustomAdvPanel::CaptionStateChanged);
    FCaption->OnFontChange = TNotifyEvent(this, &TCustomAdvPanel::CaptionFontChanged);
    FCaption->OnPositionChange = TNotifyEvent(this, &TCustomAdvPanel::CaptionPositionChanged);
    FStatusBar->OnChange = TNotifyEvent(this, &TCustomAdvPanel::PartChanged);
    SetDoubleBuffered(true);
    ControlStyle.Exclude(csSetCaption);
    FOldColor = GetColor();
    OSVERSIONINFOW vi{};
    vi.dwOSVersionInfoSize = sizeof(vi);
    GetVersionExW(&vi);
    FIsWinXP = vi.dwMajorVersion > 5 || (vi.dwMajorVersion == 5 && vi.dwMinorVersion > 0);
    SetWidth(300);
    SetHeight(200);
}

TCustomAdvPanel::~TCustomAdvPanel() {
    FreeAndNil(FImage);
    FreeAndNil(FCaption);
    FreeAndNil(FPosition);
    delete FImageCache;
    FImageCache = nullptr;
    FreeAndNil(FShadedHeader);
    FreeAndNil(FAutoSize);
    FreeAndNil(FStatusBar);
}

void TCustomAdvPanel::AfterConstruction() {
    TCustomPanel::AfterConstruction();
    ShadeHeader();
}

void TCustomAdvPanel::BeforeDestruction() {
    if (FPosition->GetSave() && HandleAllocated()) {
        try {
            SavePosition();
        } catch (...) {
            // Thrown on, it would leave the panel's freeing and end the
            // program: said, and the panel goes.
            if (Application) Application->HandleException(this);
        }
    }
    TCustomPanel::BeforeDestruction();
}

void TCustomAdvPanel::DefineProperties(TFiler* Filer) {
    TCustomPanel::DefineProperties(Filer);
    Filer->DefineProperty(L"FullHeight", TReaderProc(this, &TCustomAdvPanel::ReadFullHeight),
                          TWriterProc(this, &TCustomAdvPanel::WriteFullHeight), true);
}

void TCustomAdvPanel::ReadFullHeight(TReader* Reader) { FFullHeight = Reader->ReadInteger(); }
void TCustomAdvPanel::WriteFullHeight(TWriter* Writer) { Writer->WriteInteger(FFullHeight); }

void TCustomAdvPanel::CaptionChanged(TObject*) {
    TFreeGuard guard(this);  // the children's size handlers may free the panel
    if (GetControlCount() > 0) Realign();
    if (!guard.Freed()) Invalidate();
}

namespace {

// What a caption's Assign reports, held back until the copy is whole: a
// report realigns the panel, whose children's handlers may free it, and the
// caption with it, in the middle of the copy.
struct TCaptionNotices : TObject {
    bool Changed = false, Shade = false, Font = false;
    void OnChange(TObject*) { Changed = true; }
    void OnShade(TObject*) { Shade = true; }
    void OnFont(TObject*) { Font = true; }
};

// A caption told of each value it copies would tell its panel, whose
// realign runs the children's handlers; one may free the panel, and the
// caption with it, in the middle of the copy. The copy runs with the
// notices held, and each kind is sent once afterwards. False once the panel
// (PanelAlive's) went.
bool AssignCaptionHeld(TPanelCaption* Caption, TPanelCaption* Source, const TFreeGuard& PanelAlive) {
    TCaptionNotices notices;
    const TNotifyEvent changed = Caption->OnChange, shade = Caption->OnShadeChange, font = Caption->OnFontChange;
    Caption->OnChange = TNotifyEvent(&notices, &TCaptionNotices::OnChange);
    Caption->OnShadeChange = TNotifyEvent(&notices, &TCaptionNotices::OnShade);
    Caption->OnFontChange = TNotifyEvent(&notices, &TCaptionNotices::OnFont);
    Caption->Assign(Source);
    Caption->OnChange = changed;
    Caption->OnShadeChange = shade;
    Caption->OnFontChange = font;
    if (notices.Font && font) font(Caption);
    if (PanelAlive.Freed()) return false;
    if (notices.Shade && shade) shade(Caption);
    if (PanelAlive.Freed()) return false;
    if ((notices.Changed || notices.Shade) && changed) changed(Caption);
    return !PanelAlive.Freed();
}

}  // namespace

void TCustomAdvPanel::CaptionPositionChanged(TObject*) {
    TFreeGuard guard(this);  // the auto size's OnResize may free the panel
    DoAutoSize();
    if (guard.Freed()) return;
    ShadeHeader();
    Invalidate();
}

void TCustomAdvPanel::SetHeight(int32_t Value) {
    TFreeGuard guard(this);  // the sizing handlers may free the panel
    TCustomPanel::SetHeight(Value);
    if (guard.Freed()) return;
    if (!FCollaps && !FIsCollapsing && FCaption->GetPosition() == cpTop) FFullHeight = Value;
}

void TCustomAdvPanel::SetWidth(int32_t Value) {
    TFreeGuard guard(this);  // the sizing handlers may free the panel
    TCustomPanel::SetWidth(Value);
    if (guard.Freed()) return;
    if (FCaption->GetPosition() != cpTop && !FCollaps && !FIsCollapsing) FFullHeight = Value;
}

void TCustomAdvPanel::SetAutoSizeSettings(TAutoSize* Value) {
    if (!Value || ComponentState().Contains(csLoading)) return;
    FAutoSize->Assign(Value);
}

void TCustomAdvPanel::SetBackground(TAdvImage* Value) {
    FImage->Assign(Value);
    Invalidate();
}

void TCustomAdvPanel::SetBackgroundPosition(TBackGroundPosition Value) {
    FBackgroundPosition = Value;
    Invalidate();
}

void TCustomAdvPanel::SetBorderColor(TColor Value) {
    FBorderColor = Value;
    Invalidate();
}

void TCustomAdvPanel::SetBorderShadow(bool Value) {
    FBorderShadow = Value;
    Invalidate();
}

void TCustomAdvPanel::SetCanSize(bool Value) {
    FCanSize = Value;
    Invalidate();
}

void TCustomAdvPanel::SetColorTo(TColor Value) {
    if (FColorTo == Value) return;
    FColorTo = Value;
    Invalidate();
}

void TCustomAdvPanel::SetColorMirror(TColor Value) {
    if (FColorMirror == Value) return;
    FColorMirror = Value;
    Invalidate();
}

void TCustomAdvPanel::SetColorMirrorTo(TColor Value) {
    if (FColorMirrorTo == Value) return;
    FColorMirrorTo = Value;
    Invalidate();
}

void TCustomAdvPanel::SetEllipsis(bool Value) {
    FEllipsis = Value;
    Invalidate();
}

void TCustomAdvPanel::SetGradientDirection(AdvPanel::TGradientDirection Value) {
    FGradientDirection = Value;
    Invalidate();
}

void TCustomAdvPanel::SetImages(TCustomImageList* Value) {
    SetWatched(this, FImages, Value);
    Invalidate();
}

void TCustomAdvPanel::SetIndent(int32_t Value) {
    FIndent = Value;
    Invalidate();
}

void TCustomAdvPanel::SetLineSpacing(int32_t Value) {
    FLineSpacing = Value;
    Invalidate();
}

void TCustomAdvPanel::SetPictureContainer(TPictureContainer* Value) {
    SetWatched(this, FContainer, Value);
}

void TCustomAdvPanel::SetShadowColor(TColor Value) {
    FShadowColor = Value;
    Invalidate();
}

void TCustomAdvPanel::SetShadowOffset(int32_t Value) {
    FShadowOffset = Value;
    Invalidate();
}

void TCustomAdvPanel::SetPanelText(const String& Value) {
    FText = Value;
    Invalidate();
    DoAutoSize();
}

void TCustomAdvPanel::SetTextVAlign(TTextVAlignment Value) {
    FTextVAlign = Value;
    Invalidate();
}

void TCustomAdvPanel::SetTopIndent(int32_t Value) {
    FTopIndent = Value;
    Invalidate();
}

void TCustomAdvPanel::SetURLColor(TColor Value) {
    FURLColor = Value;
    Invalidate();
}

void TCustomAdvPanel::SetCursor(TCursor Value) {
    FOldCursor = Value;
    TCustomPanel::SetCursor(Value);
}

void TCustomAdvPanel::BeginUpdate() {
    if (HandleAllocated()) SendMessage(GetHandle(), WM_SETREDRAW, 0, 0);
}

void TCustomAdvPanel::EndUpdate() {
    if (!HandleAllocated()) return;
    SendMessage(GetHandle(), WM_SETREDRAW, 1, 0);
    Repaint();
}

void TCustomAdvPanel::SetStyler(TAdvPanelStyler* Value) {
    SetWatched(this, FStyler, Value);
    if (Value && !ComponentState().Contains(csLoading) && Value->GetSettings()) ApplySettings(Value->GetSettings());
}

void TCustomAdvPanel::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove) {
        ClearWatched(FImages, AComponent);
        ClearWatched(FContainer, AComponent);
        ClearWatched(FStyler, AComponent);
    }
    TCustomPanel::Notification(AComponent, Operation);
}

// A child that leaves (freed, or given another parent) while the panel is
// collapsed is no longer one the expand keeps hidden: a control made later
// where it was, or the same one back, is shown like any other.
bool TCustomAdvPanel::RemoveControl(TControl* AControl) {
    FHideList.erase(std::remove(FHideList.begin(), FHideList.end(), AControl), FHideList.end());
    return TCustomPanel::RemoveControl(AControl);
}

bool TCustomAdvPanel::AssignSettings(TAdvPanelSettings* Settings) {
    // Read from a copy, as ApplySettings reads them: a handler may free the
    // settings' holder too.
    TAdvPanelSettings copy;
    copy.Assign(Settings);
    TFreeGuard guard(this);
    ApplySettings(&copy);
    if (guard.Freed()) return false;
    SetHeight(copy.GetHeight());
    if (guard.Freed()) return false;
    SetWidth(copy.GetWidth());
    if (guard.Freed()) return false;
    SetHint(copy.GetHint());
    return !guard.Freed();
}

// Each setter may lay the panel out, repaint it or hand a font or colour to
// its children, which runs their handlers; one that frees the panel ends the
// apply. The settings are read from a copy: such a handler may free the
// styler that holds them too.
void TCustomAdvPanel::ApplySettings(TAdvPanelSettings* Source) {
    TAdvPanelSettings copy;
    copy.Assign(Source);
    TAdvPanelSettings* Settings = &copy;
    TFreeGuard guard(this);
    FAnchorHint = Settings->GetAnchorHint();
    FAutoHideChildren = Settings->GetAutoHideChildren();
    SetBevelInner(Settings->GetBevelInner());
    if (guard.Freed()) return;
    SetBevelOuter(Settings->GetBevelOuter());
    if (guard.Freed()) return;
    SetBevelWidth(Settings->GetBevelWidth());
    if (guard.Freed()) return;
    SetBorderColor(Settings->GetBorderColor());
    if (guard.Freed()) return;
    SetBorderShadow(Settings->GetBorderShadow());
    if (guard.Freed()) return;
    SetBorderStyle(Settings->GetBorderStyle());
    if (guard.Freed()) return;
    SetBorderWidth(Settings->GetBorderWidth());
    if (guard.Freed()) return;
    FCanMove = Settings->GetCanMove();
    SetCanSize(Settings->GetCanSize());
    if (guard.Freed()) return;
    // A styler never changes which caption buttons a panel shows.
    const bool minMax = FCaption->GetMinMaxButton(), close = FCaption->GetCloseButton();
    if (!AssignCaptionHeld(FCaption, Settings->GetCaption(), guard)) return;
    FCaption->SetMinMaxButton(minMax);
    if (guard.Freed()) return;
    FCaption->SetCloseButton(close);
    if (guard.Freed()) return;
    FCollapsColor = Settings->GetCollapsColor();
    FCollapsDelay = Settings->GetCollapsDelay();
    FCollapsSteps = Settings->GetCollapsSteps();
    SetColor(Settings->GetColor());
    if (guard.Freed()) return;
    SetColorTo(Settings->GetColorTo());
    if (guard.Freed()) return;
    SetColorMirror(Settings->GetColorMirror());
    if (guard.Freed()) return;
    SetColorMirrorTo(Settings->GetColorMirrorTo());
    if (guard.Freed()) return;
    TCustomPanel::SetCursor(Settings->GetCursor());
    if (guard.Freed()) return;
    if (GetParentFont())
        FCaption->GetFont()->Assign(GetFont());
    else
        GetFont()->Assign(Settings->GetFont());
    if (guard.Freed()) return;
    FFixedTop = Settings->GetFixedTop();
    FFixedLeft = Settings->GetFixedLeft();
    FFixedHeight = Settings->GetFixedHeight();
    FFixedWidth = Settings->GetFixedWidth();
    SetHover(Settings->GetHover());
    if (guard.Freed()) return;
    FHoverColor = Settings->GetHoverColor();
    FHoverFontColor = Settings->GetHoverFontColor();
    SetIndent(Settings->GetIndent());
    if (guard.Freed()) return;
    SetShadowColor(Settings->GetShadowColor());
    if (guard.Freed()) return;
    SetShadowOffset(Settings->GetShadowOffset());
    if (guard.Freed()) return;
    FShowMoveCursor = Settings->GetShowMoveCursor();
    FStatusBar->Assign(Settings->GetStatusBar());
    if (guard.Freed()) return;
    SetTextVAlign(Settings->GetTextVAlign());
    if (guard.Freed()) return;
    SetTopIndent(Settings->GetTopIndent());
    if (guard.Freed()) return;
    SetURLColor(Settings->GetURLColor());
}

void TCustomAdvPanel::Assign(TPersistent* Source) { static_cast<void>(AssignPanel(Source)); }

bool TCustomAdvPanel::AssignPanel(TPersistent* Source) {
    auto* s = dynamic_cast<TCustomAdvPanel*>(Source);
    if (!s) throw EInvalidCast(L"Invalid class typecast");
    // A border, a caption, a size or a font taken realigns the children,
    // whose OnCanResize may free this panel, the source or the form holding
    // both: the copy stops at that step.
    TFreeGuard self(this), source(s);
    const std::function<void()> steps[] = {
        [&] {
            FAnchorHint = s->FAnchorHint;
            FAutoHideChildren = s->FAutoHideChildren;
            FImage->Assign(s->FImage);
        },
        [&] { SetBackgroundPosition(s->FBackgroundPosition); },
        [&] { SetBevelInner(s->GetBevelInner()); },
        [&] { SetBevelOuter(s->GetBevelOuter()); },
        [&] { SetBevelWidth(s->GetBevelWidth()); },
        [&] { SetBorderColor(s->FBorderColor); },
        [&] { SetBorderShadow(s->FBorderShadow); },
        [&] { SetBorderStyle(s->GetBorderStyle()); },
        [&] {
            FCanMove = s->FCanMove;
            SetCanSize(s->FCanSize);
        },
        [&] { static_cast<void>(AssignCaptionHeld(FCaption, s->FCaption, self)); },
        [&] {
            FCollapsColor = s->FCollapsColor;
            FCollapsDelay = s->FCollapsDelay;
            FCollapsSteps = s->FCollapsSteps;
            SetColor(s->GetColor());
        },
        [&] { SetColorTo(s->FColorTo); },
        [&] { SetColorMirror(s->FColorMirror); },
        [&] { SetColorMirrorTo(s->FColorMirrorTo); },
        [&] { TCustomPanel::SetCursor(s->GetCursor()); },
        [&] { SetEnabled(s->GetEnabled()); },
        [&] { GetFont()->Assign(s->GetFont()); },
        [&] {
            FFixedTop = s->FFixedTop;
            FFixedLeft = s->FFixedLeft;
            FFixedHeight = s->FFixedHeight;
            FFixedWidth = s->FFixedWidth;
            FFreeOnClose = s->FFreeOnClose;
            SetHeight(s->GetHeight());
        },
        [&] { SetHelpContext(s->GetHelpContext()); },
        [&] { SetHint(s->GetHint()); },
        [&] {
            FHover = s->FHover;
            FHoverColor = s->FHoverColor;
            FHoverFontColor = s->FHoverFontColor;
            SetImages(s->FImages);
        },
        [&] { SetParentColor(s->GetParentColor()); },
        [&] { SetParentFont(s->GetParentFont()); },
        [&] { SetParentShowHint(s->GetParentShowHint()); },
        [&] { SetPictureContainer(s->FContainer); },
        [&] { SetPopupMenu(s->GetPopupMenu()); },
        [&] { FPosition->Assign(s->FPosition); },
        [&] { FStatusBar->Assign(s->FStatusBar); },
        [&] { SetShadowColor(s->FShadowColor); },
        [&] { SetShadowOffset(s->FShadowOffset); },
        [&] { SetShowHint(s->GetShowHint()); },
        [&] {
            FShowMoveCursor = s->FShowMoveCursor;
            SetTabStop(s->GetTabStop());
        },
        [&] { SetTag(s->GetTag()); },
        [&] { SetPanelText(s->FText); },
        [&] { SetTextVAlign(s->FTextVAlign); },
        [&] { SetURLColor(s->FURLColor); },
        [&] { SetVisible(s->GetVisible()); },
    };
    for (const std::function<void()>& step : steps) {
        step();
        if (self.Freed() || source.Freed()) return false;
    }
    return true;
}

void TCustomAdvPanel::Loaded() {
    TCustomPanel::Loaded();
    TFreeGuard guard(this);  // the stored place and size run the panel's handlers
    // Read collapsed, the panel hid nothing (a collapse while it is read sets
    // only the flag): the children hidden by design are listed as a collapse
    // lists them, so that an expansion, the stored place's included, leaves
    // them hidden.
    if (FCollaps && FAutoHideChildren && FHideList.empty())
        for (int i = 0; i < GetControlCount(); ++i)
            if (!GetControl(i)->GetVisible()) FHideList.push_back(GetControl(i));
    if (FPosition->GetSave()) {
        try {
            LoadPosition();
        } catch (const ERegistryException&) {
            // A stored value that cannot be read as a number (read as its
            // default): said, and the form opens with the rest.
            if (!Application) throw;
            Application->HandleException(guard.Freed() ? nullptr : this);
        }
    }
    if (guard.Freed()) return;
    FTopLeft = ClientToScreen(TPoint(0, 0));  // makes the windows, whose sizing runs handlers
    if (guard.Freed()) return;
    FWidthHeight = TPoint(GetWidth(), GetHeight());
    FOldCursor = GetCursor();
    FOldColor = GetColor();
    if (FStyler) ApplySettings(FStyler->GetSettings());
}

void TCustomAdvPanel::SetColorTones(const TColorTones& ATones) {
    String fontName;
    DefaultSystemFontName(fontName);
    FCaption->SetColor(ATones.Selected.BrushColor);
    FCaption->SetColorTo(clNone);
    FCaption->GetFont()->SetName(fontName);
    FCaption->GetFont()->SetColor(ATones.Selected.TextColor);
    FCaption->SetFlat(true);
    FCaption->SetShadeType(stNormal);
    FCaption->SetCloseColor(ATones.Selected.BrushColor);
    SetColor(ATones.Background.BrushColor);
    SetColorTo(clNone);
    GetFont()->SetName(fontName);
    GetFont()->SetColor(ATones.Background.TextColor);
    SetBevelInner(bvNone);
    SetBevelOuter(bvNone);
    SetBorderStyle(bsNone);
    FStatusBar->GetFont()->SetName(fontName);
    FStatusBar->GetFont()->SetColor(ATones.Foreground.TextColor);
    FStatusBar->SetColor(ATones.Foreground.BrushColor);
    FStatusBar->SetColorTo(clNone);
}

// ---------------------------------------------------------------------------
// Styler

namespace AdvPanel {

TThemeNotifierWindow::TThemeNotifierWindow(TComponent* AOwner) : TThemeFollowerWindow(AOwner) { SetVisible(false); }

void TThemeNotifierWindow::WndProc(TMessage& Message) {
    if (!FireThemeChange(this, Message, OnThemeChange, false)) return;
    TWinControl::WndProc(Message);
}

int32_t GetXPColorScheme() {
    if (!IsWinXPOrLater() || !apxpvs::ThemeLibraryBound() || !apxpvs::IsThemeActive()) return 0;
    wchar_t file[255] = {}, color[255] = {}, size[255] = {};
    apxpvs::GetCurrentThemeName(file, 255, color, 255, size, 255);
    const String name = color;
    if (name == L"NormalColor") return 1;
    if (name == L"HomeStead") return 2;
    if (name == L"Metallic") return 3;
    return 0;
}

}  // namespace AdvPanel

TAdvPanelStyler::TAdvPanelStyler(TComponent* AOwner) : TComponent(AOwner) {
    FTheme.MakeWindow<AdvPanel::TThemeNotifierWindow>(AOwner, TNotifyEvent(this, &TAdvPanelStyler::AdaptToSystemTheme));
    FSettings = new TAdvPanelSettings();
    FSettings->OnChange = TNotifyEvent(this, &TAdvPanelStyler::PushSettings);
    SetStyle(psXP);
    FAutoThemeAdapt = false;
}

TAdvPanelStyler::~TAdvPanelStyler() {
    FreeAndNil(FSettings);
}

void TAdvPanelStyler::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    FTheme.Notification(AComponent, Operation);
}

void TAdvPanelStyler::Loaded() {
    TComponent::Loaded();
    if (!ComponentState().Contains(csDesigning)) {
        // The theme's style and the form's settings reach the panels in the
        // one push below, not in one push each.
        TNotifyEvent push = FSettings->OnChange;
        FSettings->OnChange = TNotifyEvent();
        TScopeExit restore([this, push] { FSettings->OnChange = push; });
        AdaptToSystemTheme();
    }
    PushSettings();
}

void TAdvPanelStyler::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TAdvPanelStyler*>(Source);
    if (!s) return;
    FAutoThemeAdapt = s->FAutoThemeAdapt;
    FSettings->Assign(s->FSettings);
    FComments = s->FComments;
    SetStyle(s->FStyle);
}

void TAdvPanelStyler::PushSettings(TObject*) {
    TComponent* owner = Owner();
    if (!owner || !FSettings || ComponentState().Contains(csLoading)) return;
    // A panel's handlers run while it takes the settings and may free other
    // panels, the styler or the form: the panels are listed first, and each
    // is still asked for once the one before is done.
    std::vector<TCustomAdvPanel*> panels;
    for (int i = 0; i < owner->ComponentCount(); ++i)
        if (auto* panel = dynamic_cast<TCustomAdvPanel*>(owner->Components(i)))
            if (panel->GetStyler() == this) panels.push_back(panel);
    TFreeGuard styler(this), form(owner);
    for (TCustomAdvPanel* panel : panels) {
        if (styler.Freed() || form.Freed()) return;
        bool owned = false;
        for (int i = 0; i < owner->ComponentCount() && !owned; ++i) owned = owner->Components(i) == panel;
        if (owned && panel->GetStyler() == this) panel->ApplySettings(FSettings);
    }
}

void TAdvPanelStyler::AdaptToSystemTheme(TObject*) {
    if (!FAutoThemeAdapt) return;
    switch (GetXPColorScheme()) {
    case 1: SetStyle(psOffice2003Blue); break;
    case 2: SetStyle(psOffice2003Olive); break;
    case 3: SetStyle(psOffice2003Silver); break;
    default: SetStyle(psOffice2003Classic); break;
    }
}

void TAdvPanelStyler::SetComponentStyle(TKelmStyle AStyle) {
    static const TAdvPanelStyle map[] = {psOffice2003Blue, psOffice2003Silver, psOffice2003Olive, psOffice2003Classic,
                                         psOffice2007Luna, psOffice2007Obsidian, psWindowsXP, psWhidbey, psCustom,
                                         psOffice2007Silver, psWindowsVista, psWindows7, psTerminal, psOffice2010Blue,
                                         psOffice2010Silver, psOffice2010Black};
    if (AStyle < tsOffice2003Blue || AStyle > tsOffice2010Black || AStyle == tsCustom) return;
    SetStyle(map[AStyle]);
}

void TAdvPanelStyler::SetColorTones(const TColorTones& ATones) {
    SetStyle(psCustom);
    String fontName;
    DefaultSystemFontName(fontName);
    TPanelCaption* c = FSettings->GetCaption();
    c->SetColor(ATones.Selected.BrushColor);
    c->SetColorTo(clNone);
    TFont font;
    font.Assign(c->GetFont());
    font.SetName(fontName);
    font.SetColor(ATones.Selected.TextColor);
    c->SetFont(&font);
    c->SetFlat(true);
    c->SetShadeType(stNormal);
    c->SetCloseColor(ATones.Selected.BrushColor);
    FSettings->SetColor(ATones.Background.BrushColor);
    FSettings->SetColorTo(clNone);
    font.Assign(FSettings->GetFont());
    font.SetName(fontName);
    font.SetColor(ATones.Background.TextColor);
    FSettings->SetFont(&font);
    FSettings->SetBevelInner(bvNone);
    FSettings->SetBevelOuter(bvNone);
    FSettings->SetBorderStyle(bsNone);
    TPanelStatusBar sb;
    sb.Assign(FSettings->GetStatusBar());
    sb.GetFont()->SetName(fontName);
    sb.GetFont()->SetColor(ATones.Foreground.TextColor);
    sb.SetColor(ATones.Foreground.BrushColor);
    sb.SetColorTo(clNone);
    FSettings->SetStatusBar(&sb);
}

namespace {

// One row of a named style; clDefault where the style leaves a value alone.
struct PanelStyleRow {
    TAdvPanelStyle Style;
    TColor Color, ColorTo, ColorMirror, ColorMirrorTo;
    int32_t ShadeGrain, ShadeLight;  // -1: left alone
    TShadeType ShadeType;
    TColor FontColor, CaptionFontColor;
    TBevelCut BevelInner, BevelOuter;
    TColor BorderColor;
    bool BorderShadow;
    TColor CollapsColor, CaptionColor, CaptionColorTo;
    int32_t CaptionHeight, CaptionIndent;  // -1: left alone
    int32_t CaptionVisible;                // -1 left alone, 0, 1
    AdvPanel::TGradientDirection CaptionDirection;
    TColor StatusBorderColor;
    TBorderStyle StatusBorderStyle;
    bool StatusBevelInner;
    TColor StatusColor, StatusColorTo;
    int32_t StatusDirection;  // -1 left alone
    TColor StatusFontColor;
};

constexpr TColor kKeep = clDefault;

const PanelStyleRow kPanelStyles[] = {
    {psXP, 0xFFFFFF, 0xE3F0F2, clNone, clNone, -1, -1, stNormal, kKeep, clHighlightText, bvNone, bvNone, 0x808080,
     true, clBtnFace, clHighlight, 0xFF0000, 20, 2, -1, AdvPanel::gdHorizontal, 0xC0C0C0, bsSingle, false, 0xE3F0F2, 0xFFFFFF, -1,
     0x000000},
    {psFlat, clBtnFace, clNone, clNone, clNone, 32, 255, stNormal, clWindowText, clHighlightText, bvNone, bvNone,
     0x808080, false, clBtnFace, clHighlight, clNone, -1, -1, -1, AdvPanel::gdHorizontal, clNone, bsNone, false, clBtnFace,
     clNone, -1, 0x000000},
    {psKelm, 0xFFFFFF, 0xE4E4E4, clNone, clNone, 32, 255, stRMetal, clWindowText, 0x000000, bvNone, bvNone, 0x808080,
     true, clBtnFace, 0xFFFFFF, clNone, 20, 4, 1, AdvPanel::gdHorizontal, 0xFFFFFF, bsSingle, false, 0xDEDEDE, 0xA9A9A9, -1,
     0x000000},
    {psClassic, clBtnFace, clNone, clNone, clNone, 32, 255, stNormal, clWindowText, 0x000000, bvNone, bvRaised,
     0x808080, false, clBtnFace, 0xFFFFFF, clNone, -1, -1, 0, AdvPanel::gdHorizontal, clNone, bsNone, true, clBtnFace, clNone, -1,
     0x000000},
    {psOffice2003Blue, 0xFDEADA, 0xE4AE88, clNone, clNone, 32, 255, stNormal, clWindowText, 0xFFFFFF, bvNone, bvNone,
     0x808080, false, clNone, 0xD68759, 0x933803, -1, -1, -1, AdvPanel::gdVertical, clNone, bsSingle, false, 0xE08F65, 0xF9DBC4,
     -1, 0xFFFFFF},
    {psOffice2003Olive, 0xCFF0EA, 0x8CC0B1, clNone, clNone, 32, 255, stNormal, clWindowText, 0xFFFFFF, bvNone, bvNone,
     0x588060, false, clNone, 0x82C0AF, 0x447A63, -1, -1, -1, AdvPanel::gdVertical, clNone, bsSingle, false, 0x6B9C8A, 0xB7D9CF,
     -1, 0xFFFFFF},
    {psOffice2003Silver, 0xECE2E1, 0xB39698, clNone, clNone, 32, 255, stNormal, clWindowText, 0x000000, bvNone,
     bvNone, 0x947C7C, false, clNone, 0xBDA4A5, 0x957475, -1, -1, -1, AdvPanel::gdVertical, clNone, bsSingle, false, 0xA88F90,
     0xE4DADB, -1, 0x000000},
    {psOffice2003Classic, 0xFFFFFF, 0xC9D1D5, clNone, clNone, -1, -1, stNormal, kKeep, clHighlightText, bvNone, bvNone,
     0x808080, true, clBtnFace, clHighlight, 0xFF0000, 20, 2, -1, AdvPanel::gdHorizontal, 0xC0C0C0, bsSingle, false, 0xE3F0F2,
     0xFFFFFF, -1, 0x000000},
    {psOffice2007Luna, 0xFAF1E9, 0xEDD8C7, 0xEDD8C7, 0xFFF2E7, 32, 255, stNormal, 0x723708, 0x000000, bvNone, bvNone,
     0xFFD2AF, false, clNone, 0xFFEFE3, 0xFFD2AF, -1, -1, -1, AdvPanel::gdVertical, 0xFFD2AF, bsSingle, false, 0xF7E3D3, 0xF5D0B3,
     AdvPanel::gdVertical, 0x723708},
    {psOffice2007Obsidian, 0xF2F1F0, 0xC9C2BD, 0xC9C2BD, 0xE2DEDB, 32, 255, stNormal, 0x433C37, 0x000000, bvNone,
     bvNone, 0x5C534C, false, clNone, 0xF2F1F0, 0xC9C2BD, -1, -1, -1, AdvPanel::gdVertical, 0x5C534C, bsSingle, false, 0xD8D5D1,
     0xBEB9B2, AdvPanel::gdVertical, 0x433C37},
    {psWhidbey, 0xF5F9FA, 0xA8C0C0, clNone, clNone, -1, -1, stNormal, kKeep, 0x000000, bvNone, bvNone, 0x808080, true,
     clBtnFace, 0xEBEEEF, 0x7E9898, 20, 2, -1, AdvPanel::gdVertical, 0xC0C0C0, bsSingle, false, 0xEBEEEF, 0xA8C0C0, -1,
     0x000000},
    {psWindowsXP, clBtnFace, clNone, clNone, clNone, 32, 255, stNormal, clWindowText, 0x000000, bvNone, bvRaised,
     0x808080, false, clBtnFace, clBtnFace, clNone, -1, -1, 0, AdvPanel::gdHorizontal, clNone, bsNone, true, clBtnFace, clNone,
     -1, 0x000000},
    {psOffice2007Silver, 0xF8F7F6, 0xE8E5E2, 0xDEDAD6, 0xF1EFED, 32, 255, stNormal, 0x5C534C, 0x000000, bvNone,
     bvNone, 0xD2CCC7, false, clNone, 0xF8F7F6, 0xDEDAD6, -1, -1, -1, AdvPanel::gdVertical, 0xD2CCC7, bsSingle, false, 0xF2F1F0,
     0xE0DDDA, AdvPanel::gdVertical, 0x5C534C},
    {psWindowsVista, 0xFFFDF9, 0xFFFAF0, clNone, clNone, 32, 255, stNormal, 0x000000, 0x000000, bvNone, bvNone,
     0xFCF2DA, false, clNone, 0xFFFDF9, 0xFEF0DB, -1, -1, -1, AdvPanel::gdVertical, 0xFCF2DA, bsSingle, false, 0xFFFDF9, 0xFFFAF0,
     AdvPanel::gdVertical, 0x000000},
    {psWindows7, 0xFDFBFA, 0xFDF3EB, clNone, clNone, 32, 255, stNormal, 0x000000, 0x000000, bvNone, bvNone, 0xCEA27D,
     false, clNone, 0xFCEBDC, 0xFCDBC1, -1, -1, -1, AdvPanel::gdVertical, 0xCEA27D, bsSingle, false, 0xFDFBFA, 0xFDF3EB,
     AdvPanel::gdVertical, 0x000000},
    {psTerminal, clBtnFace, clNone, clNone, clNone, 32, 255, stNormal, clWindowText, clWhite, bvNone, bvNone, clGray,
     false, clBtnFace, clGray, clNone, -1, -1, -1, AdvPanel::gdHorizontal, clGray, bsSingle, false, clBtnFace, clNone, -1,
     0x000000},
    {psOffice2010Blue, 0xFDF6EF, 0xF0DAC7, clNone, clNone, 32, 255, stNormal, 0x5B391E, 0x5B391E, bvNone, bvNone,
     0xC7B29F, false, clNone, 0xEDDBCD, 0xF8EDE4, -1, -1, -1, AdvPanel::gdVertical, 0xC7B29F, bsSingle, false, 0xFDF6EF, 0xF0DAC7,
     AdvPanel::gdVertical, 0x5B391E},
    {psOffice2010Silver, 0xFFFFFF, 0xEDE5E0, clNone, clNone, 32, 255, stNormal, 0x5C534C, 0x5C534C, bvNone, bvNone,
     0xD2CDC8, false, clNone, 0xF3EEEA, 0xFFFFFF, -1, -1, -1, AdvPanel::gdVertical, 0xD2CDC8, bsSingle, false, 0xFFFFFF, 0xEDE5E0,
     AdvPanel::gdVertical, 0x5C534C},
    {psOffice2010Black, 0xBFBFBF, 0x919191, clNone, clNone, 32, 255, stNormal, 0x000000, 0xFFFFFF, bvNone, bvNone,
     0x6D6D6D, false, clNone, 0x6D6D6D, 0x505050, -1, -1, -1, AdvPanel::gdVertical, 0x6D6D6D, bsSingle, false, 0xBFBFBF,
     0x919191, AdvPanel::gdVertical, 0x000000},
};

}  // namespace

void TAdvPanelStyler::SetStyle(TAdvPanelStyle Value) {
    FStyle = Value;
    TAdvPanelSettings* s = FSettings;
    s->BeginUpdate();
    for (const PanelStyleRow& r : kPanelStyles) {
        if (r.Style != Value) continue;
        TPanelCaption* c = s->GetCaption();
        TPanelStatusBar* sb = s->GetStatusBar();
        s->SetColor(r.Color);
        s->SetColorTo(r.ColorTo);
        s->SetColorMirror(r.ColorMirror);
        s->SetColorMirrorTo(r.ColorMirrorTo);
        if (r.ShadeGrain >= 0) c->SetShadeGrain(static_cast<uint8_t>(r.ShadeGrain));
        if (r.ShadeLight >= 0) c->SetShadeLight(r.ShadeLight);
        c->SetShadeType(r.ShadeType);
        if (r.FontColor != kKeep) s->GetFont()->SetColor(r.FontColor);
        s->SetBevelInner(r.BevelInner);
        s->SetBevelOuter(r.BevelOuter);
        s->SetBorderColor(r.BorderColor);
        s->SetBorderShadow(r.BorderShadow);
        s->SetBorderStyle(bsNone);
        s->SetCollapsColor(r.CollapsColor);
        c->SetColor(r.CaptionColor);
        c->SetColorTo(r.CaptionColorTo);
        if (r.CaptionHeight >= 0) c->SetHeightField(r.CaptionHeight);
        if (r.CaptionIndent >= 0) c->SetIndent(r.CaptionIndent);
        if (r.CaptionVisible >= 0) c->SetVisible(r.CaptionVisible == 1);
        c->GetFont()->SetColor(r.CaptionFontColor);
        c->SetGradientDirection(r.CaptionDirection);
        sb->SetBorderColor(r.StatusBorderColor);
        sb->SetBorderStyle(r.StatusBorderStyle);
        sb->SetBevelInner(r.StatusBevelInner);
        sb->SetColor(r.StatusColor);
        sb->SetColorTo(r.StatusColorTo);
        if (r.StatusDirection >= 0) sb->SetGradientDirection(static_cast<AdvPanel::TGradientDirection>(r.StatusDirection));
        sb->GetFont()->SetColor(r.StatusFontColor);
        break;
    }
    s->EndUpdate();
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(TPanelCaption) {
    P.Unit(L"AdvPanel");
    P.Prop(L"Background", &C::GetBackground, &C::SetBackground);
    P.Prop(L"ButtonPosition", &C::GetButtonPosition, &C::SetButtonPosition).Default(cbpRight);
    P.Prop(L"CloseButton", &C::GetCloseButton, &C::SetCloseButton).Default(false);
    P.Prop(L"CloseButtonColor", &C::GetCloseButtonColor, &C::SetCloseButtonColor).Type(TypeInfoTColor()).Default(clWhite);
    P.Prop(L"CloseButtonHoverColor", &C::GetCloseButtonHoverColor, &C::SetCloseButtonHoverColor)
        .Type(TypeInfoTColor())
        .Default(clNone);
    P.Prop(L"CloseColor", &C::GetCloseColor, &C::SetCloseColor).Type(TypeInfoTColor()).Default(clBtnFace);
    P.Prop(L"CloseMaxGlyph", &C::GetCloseMaxGlyph, &C::SetCloseMaxGlyph);
    P.Prop(L"CloseMinGlyph", &C::GetCloseMinGlyph, &C::SetCloseMinGlyph);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(clHighlight);
    P.Prop(L"Flat", &C::GetFlat, &C::SetFlat).Default(false);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection).Default(AdvPanel::gdHorizontal);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight).Default(20);
    P.Prop(L"Indent", &C::GetIndent, &C::SetIndent).Default(0);
    P.Prop(L"MaxGlyph", &C::GetMaxGlyph, &C::SetMaxGlyph);
    P.Prop(L"MinGlyph", &C::GetMinGlyph, &C::SetMinGlyph);
    P.Prop(L"MinMaxButton", &C::GetMinMaxButton, &C::SetMinMaxButton).Default(false);
    P.Prop(L"MinMaxButtonColor", &C::GetMinMaxButtonColor, &C::SetMinMaxButtonColor)
        .Type(TypeInfoTColor())
        .Default(clWhite);
    P.Prop(L"MinMaxButtonHoverColor", &C::GetMinMaxButtonHoverColor, &C::SetMinMaxButtonHoverColor)
        .Type(TypeInfoTColor())
        .Default(clNone);
    P.Prop(L"MinMaxCaption", &C::GetMinMaxCaption, &C::SetMinMaxCaption).Default(false);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(cpTop);
    P.Prop(L"ShadeGrain", &C::GetShadeGrain, &C::SetShadeGrain).Default(32);
    P.Prop(L"ShadeLight", &C::GetShadeLight, &C::SetShadeLight).Default(200);
    P.Prop(L"ShadeType", &C::GetShadeType, &C::SetShadeType).Default(stNormal);
    P.Prop(L"Shape", &C::GetShape, &C::SetShape).Default(csRectangle);
    P.Prop(L"Text", &C::GetText, &C::SetText);
    P.Prop(L"TopIndent", &C::GetTopIndent, &C::SetTopIndent).Default(0);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(false);
}

T_PUBLISHED(TPanelStatusBar) {
    P.Unit(L"AdvPanel");
    P.Prop(L"BevelInner", &C::GetBevelInner, &C::SetBevelInner).Default(false);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(0);
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Type(TypeInfoTBorderStyle()).Default(bsNone);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor()).Default(clBtnFace);
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection).Default(AdvPanel::gdHorizontal);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight).Default(18);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"Text", &C::GetText, &C::SetText);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(false);
}

T_PUBLISHED(TPanelPosition) {
    P.Unit(L"AdvPanel");
    P.Prop(L"Save", &C::GetSave, &C::SetSave).Default(false);
    P.Prop(L"Key", &C::GetKey, &C::SetKey);
    P.Prop(L"Section", &C::GetSection, &C::SetSection);
    P.Prop(L"Location", &C::GetLocation, &C::SetLocation).Default(clRegistry);
}

T_PUBLISHED(TAutoSize) {
    P.Unit(L"AdvPanel");
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(false);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight).Default(true);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth).Default(true);
}

T_PUBLISHED(TAdvPanelSettings) {
    P.Unit(L"AdvPanel");
    P.Prop(L"AnchorHint", &C::GetAnchorHint, &C::SetAnchorHint);
    P.Prop(L"AutoHideChildren", &C::GetAutoHideChildren, &C::SetAutoHideChildren).Default(true);
    P.Prop(L"BevelInner", &C::GetBevelInner, &C::SetBevelInner);
    P.Prop(L"BevelOuter", &C::GetBevelOuter, &C::SetBevelOuter);
    P.Prop(L"BevelWidth", &C::GetBevelWidth, &C::SetBevelWidth);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"BorderShadow", &C::GetBorderShadow, &C::SetBorderShadow);
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Type(TypeInfoTBorderStyle());
    P.Prop(L"BorderWidth", &C::GetBorderWidth, &C::SetBorderWidth);
    P.Prop(L"CanMove", &C::GetCanMove, &C::SetCanMove);
    P.Prop(L"CanSize", &C::GetCanSize, &C::SetCanSize);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"Collaps", &C::GetCollaps, &C::SetCollaps);
    P.Prop(L"CollapsColor", &C::GetCollapsColor, &C::SetCollapsColor).Type(TypeInfoTColor());
    P.Prop(L"CollapsDelay", &C::GetCollapsDelay, &C::SetCollapsDelay);
    P.Prop(L"CollapsSteps", &C::GetCollapsSteps, &C::SetCollapsSteps);
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"Cursor", &C::GetCursor, &C::SetCursor).Type(TypeInfoTCursor());
    P.Prop(L"FixedHeight", &C::GetFixedHeight, &C::SetFixedHeight);
    P.Prop(L"FixedLeft", &C::GetFixedLeft, &C::SetFixedLeft);
    P.Prop(L"FixedTop", &C::GetFixedTop, &C::SetFixedTop);
    P.Prop(L"FixedWidth", &C::GetFixedWidth, &C::SetFixedWidth);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight);
    P.Prop(L"Hint", &C::GetHint, &C::SetHint);
    P.Prop(L"Hover", &C::GetHover, &C::SetHover);
    P.Prop(L"HoverColor", &C::GetHoverColor, &C::SetHoverColor).Type(TypeInfoTColor());
    P.Prop(L"HoverFontColor", &C::GetHoverFontColor, &C::SetHoverFontColor).Type(TypeInfoTColor());
    P.Prop(L"Indent", &C::GetIndent, &C::SetIndent);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition);
    P.Prop(L"ShadowColor", &C::GetShadowColor, &C::SetShadowColor).Type(TypeInfoTColor());
    P.Prop(L"ShadowOffset", &C::GetShadowOffset, &C::SetShadowOffset);
    P.Prop(L"ShowHint", &C::GetShowHint, &C::SetShowHint);
    P.Prop(L"ShowMoveCursor", &C::GetShowMoveCursor, &C::SetShowMoveCursor);
    P.Prop(L"StatusBar", &C::GetStatusBar, &C::SetStatusBar);
    P.Prop(L"Text", &C::GetText, &C::SetText);
    P.Prop(L"TextVAlign", &C::GetTextVAlign, &C::SetTextVAlign);
    P.Prop(L"TopIndent", &C::GetTopIndent, &C::SetTopIndent);
    P.Prop(L"URLColor", &C::GetURLColor, &C::SetURLColor).Type(TypeInfoTColor());
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth);
}

T_PUBLISHED(TCustomAdvPanel) {
    P.Unit(L"AdvPanel");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Default(taCenter);
    P.Prop(L"BevelInner", &C::GetBevelInner, &C::SetBevelInner).Default(bvNone);
    P.Prop(L"BevelOuter", &C::GetBevelOuter, &C::SetBevelOuter).Default(bvRaised);
    P.Prop(L"BevelWidth", &C::GetBevelWidth, &C::SetBevelWidth).Default(1);
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Type(TypeInfoTBorderStyle()).Default(bsNone);
    P.Prop(L"BorderWidth").Default(0);
    P.Prop(L"Color").Default(clBtnFace);
    P.Prop(L"FullRepaint", &C::GetFullRepaint, &C::SetFullRepaint).Default(true);
    P.Prop(L"Locked", &C::GetLocked, &C::SetLocked).Default(false);
    P.Prop(L"ParentColor").Default(false);
    P.Prop(L"AnchorHint", &C::GetAnchorHint, &C::SetAnchorHint).Default(false);
    P.Prop(L"AutoHideChildren", &C::GetAutoHideChildren, &C::SetAutoHideChildren).Default(true);
    P.Prop(L"AutoSize", &C::GetAutoSizeSettings, &C::SetAutoSizeSettings);
    P.Prop(L"Background", &C::GetBackground, &C::SetBackground);
    P.Prop(L"BackgroundPosition", &C::GetBackgroundPosition, &C::SetBackgroundPosition).Default(bpTopLeft);
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(0);
    P.Prop(L"BorderShadow", &C::GetBorderShadow, &C::SetBorderShadow).Default(false);
    P.Prop(L"Buffered", &C::GetBuffered, &C::SetBuffered).Default(true);
    P.Prop(L"CanMove", &C::GetCanMove, &C::SetCanMove).Default(false);
    P.Prop(L"CanSize", &C::GetCanSize, &C::SetCanSize).Default(false);
    P.Prop(L"Caption", &C::GetPanelCaption, &C::SetPanelCaption);
    P.Prop(L"Collaps", &C::GetCollaps, &C::SetCollaps).Default(false);
    P.Prop(L"CollapsColor", &C::GetCollapsColor, &C::SetCollapsColor).Type(TypeInfoTColor()).Default(clGray);
    P.Prop(L"CollapsDelay", &C::GetCollapsDelay, &C::SetCollapsDelay).Default(20);
    P.Prop(L"CollapsSteps", &C::GetCollapsSteps, &C::SetCollapsSteps).Default(0);
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"Ellipsis", &C::GetEllipsis, &C::SetEllipsis).Default(false);
    P.Prop(L"FixedHeight", &C::GetFixedHeight, &C::SetFixedHeight).Default(false);
    P.Prop(L"FixedLeft", &C::GetFixedLeft, &C::SetFixedLeft).Default(false);
    P.Prop(L"FixedTop", &C::GetFixedTop, &C::SetFixedTop).Default(false);
    P.Prop(L"FixedWidth", &C::GetFixedWidth, &C::SetFixedWidth).Default(false);
    P.Prop(L"FreeOnClose", &C::GetFreeOnClose, &C::SetFreeOnClose).Default(false);
    P.Prop(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection).Default(AdvPanel::gdVertical);
    P.Prop(L"Height", &C::GetHeight, &C::SetHeight);
    P.Prop(L"Hover", &C::GetHover, &C::SetHover).Default(false);
    P.Prop(L"HoverColor", &C::GetHoverColor, &C::SetHoverColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"HoverFontColor", &C::GetHoverFontColor, &C::SetHoverFontColor).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"Indent", &C::GetIndent, &C::SetIndent).Default(0);
    P.Prop(L"LineSpacing", &C::GetLineSpacing, &C::SetLineSpacing).Default(0);
    P.Prop(L"PictureContainer", &C::GetPictureContainer, &C::SetPictureContainer);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition);
    P.Prop(L"ShadowColor", &C::GetShadowColor, &C::SetShadowColor).Type(TypeInfoTColor()).Default(clGray);
    P.Prop(L"ShadowOffset", &C::GetShadowOffset, &C::SetShadowOffset).Default(2);
    P.Prop(L"ShowMoveCursor", &C::GetShowMoveCursor, &C::SetShowMoveCursor).Default(false);
    P.Prop(L"StatusBar", &C::GetStatusBar, &C::SetStatusBar);
    P.Prop(L"Styler", &C::GetStyler, &C::SetStyler);
    P.Prop(L"Text", &C::GetPanelText, &C::SetPanelText);
    P.Prop(L"TextVAlign", &C::GetTextVAlign, &C::SetTextVAlign).Default(tvaTop);
    P.Prop(L"TopIndent", &C::GetTopIndent, &C::SetTopIndent).Default(0);
    P.Prop(L"URLColor", &C::GetURLColor, &C::SetURLColor).Type(TypeInfoTColor()).Default(clBlue);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth);
    P.Prop(L"OnAnchorClick", &C::OnAnchorClick);
    P.Prop(L"OnAnchorEnter", &C::OnAnchorEnter);
    P.Prop(L"OnAnchorExit", &C::OnAnchorExit);
    P.Prop(L"OnAnchorHint", &C::OnAnchorHint);
    P.Prop(L"OnCaptionClick", &C::OnCaptionClick);
    P.Prop(L"OnCaptionDBlClick", &C::OnCaptionDBlClick);
    P.Prop(L"OnClose", &C::OnClose);
    P.Prop(L"OnEndCollapsExpand", &C::OnEndCollapsExpand);
    P.Prop(L"OnEndMoveSize", &C::OnEndMoveSize);
    P.Prop(L"OnMaximize", &C::OnMaximize);
    P.Prop(L"OnMinimize", &C::OnMinimize);
    P.Prop(L"OnMouseEnter", &C::OnMouseEnter);
    P.Prop(L"OnMouseLeave", &C::OnMouseLeave);
    P.Prop(L"OnPaint", &C::OnPaint);
}

T_PUBLISHED(AdvPanel::TThemeNotifierWindow) {
    P.Unit(L"AdvPanel");
    P.Prop(L"OnThemeChange", &C::OnThemeChange);
}

T_PUBLISHED(TAdvPanelStyler) {
    P.Unit(L"AdvPanel");
    P.Prop(L"AutoThemeAdapt", &C::GetAutoThemeAdapt, &C::SetAutoThemeAdapt).Default(false);
    P.Prop(L"Comments", &C::GetComments, &C::SetComments);
    P.Prop(L"Settings", &C::GetSettings, &C::SetSettings);
    P.Prop(L"Style", &C::GetStyle, &C::SetStyle).Default(psXP);
    P.Prop(L"Tag", &C::GetTag, &C::SetTag);
}
