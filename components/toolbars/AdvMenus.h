// Owner-drawn menus: the menu styler with the look of each part of a menu
// (AdvMenusStyler.cpp), the drawing primitives of menu surfaces
// (AdvMenusDraw.cpp), the measuring and painting of items
// (AdvMenusPaint.cpp), and the main and pop-up menus that draw every item
// through their styler and frame their drop-down windows (AdvMenus.cpp).
#pragma once

#include "AdvMenuUtil.h"
#include "AdvGDIP.h"
#include "AdvStyleIF.h"
#include "Controls.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "WindowHooks.h"

class TAdvPopupMenu;
class TAdvMainMenu;
class TCustomAdvMenuStyler;
class TForm;

// The record of the foundation's TAntiAlias, for the AntiAlias properties of
// menu and toolbar stylers (published through their ordinal accessors).
PTypeInfo AntiAliasTypeInfo();

namespace AdvMenus {

// The menu unit's gradient direction (the opposite order to the toolbar
// unit's type of this name).
enum TGradientDirection { gdVertical, gdHorizontal };
T_ENUM_INFO(TGradientDirection, gdVertical, gdHorizontal);
enum TGradientType { gtLeft, gtRight, gtBoth };
T_ENUM_INFO(TGradientType, gtLeft, gtRight, gtBoth);
enum TSideBarPosition { spLeft, spRight };
T_ENUM_INFO(TSideBarPosition, spLeft, spRight);
enum TSideBarVisibleIn { viFirstVisible, viFirstLevel, viAnyLevel };
T_ENUM_INFO(TSideBarVisibleIn, viFirstVisible, viFirstLevel, viAnyLevel);
enum TDirection { dDownToUp, dUpToDown };
T_ENUM_INFO(TDirection, dDownToUp, dUpToDown);
enum TBackgroundPosition {
    bpTopLeft, bpTopRight, bpBottomLeft, bpBottomRight, bpTopCenter, bpBottomCenter, bpTiled, bpStretched, bpCenter, bpXY
};
T_ENUM_INFO(TBackgroundPosition, bpTopLeft, bpTopRight, bpBottomLeft, bpBottomRight, bpTopCenter, bpBottomCenter,
            bpTiled, bpStretched, bpCenter, bpXY);
enum TGlyphPosition { gpLeft, gpRight };
T_ENUM_INFO(TGlyphPosition, gpLeft, gpRight);

}  // namespace AdvMenus

// ---------------------------------------------------------------------------
// IAdvMenu: how the styler and the item painter reach a menu of either
// class. Found with GetAdvMenu; not reference counted.

class IAdvMenu {
public:
    // Re-creates the native menus, so the system measures every item again.
    virtual void UpdateItems() = 0;
    virtual TMenu* GetMenuObject() = 0;
    virtual TCustomAdvMenuStyler* GetMenuStyler() const = 0;
    virtual TCustomAdvMenuStyler* GetCurrentMenuStyler() const = 0;
    virtual void SetMenuStyler(TCustomAdvMenuStyler* Value) = 0;
    virtual uint8_t GetOpacity() const = 0;
    virtual void SetOpacity(uint8_t Value) = 0;
    virtual bool GetShowNotes() const = 0;
    virtual void SetShowNotes(bool Value) = 0;
    virtual bool GetIntlKeybShortCuts() const = 0;
    virtual void SetIntlKeybShortCuts(bool Value) = 0;

protected:
    ~IAdvMenu() = default;
};

// Measures the items again (Rebuild) and keeps a main menu's MDI window list
// hooked; nothing for a null interface or a menu that is going.
void RefreshMenu(IAdvMenu* Intf, bool Rebuild);

// ---------------------------------------------------------------------------
// Appearance of the parts of a menu. Each keeps the menu its styler is
// bound to, which its refreshing setters refresh.

class TGradientBar : public TPersistent {
    T_PUBLISHED_CLASS(TGradientBar, TPersistent)
public:
    explicit TGradientBar(TMenu* AMenu = nullptr) : FMenu(AMenu) {}
    void Assign(TPersistent* Source) override;
    TMenu* GetMenu() const { return FMenu; }

    // Index 0 Color, 1 ColorTo; EInvalidPropertyIndex otherwise.
    TColor GetColor(int32_t Index) const;
    void SetColor(int32_t Index, TColor Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { SetColor(0, Value); }
    TColor GetColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value) { SetColor(1, Value); }
    AdvMenus::TGradientDirection GetGradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(AdvMenus::TGradientDirection Value) { FGradientDirection = Value; }

protected:
    friend class TCustomAdvMenuStyler;
    void Refresh(bool Rebuild);
    virtual void SetMenu(TMenu* Value) { FMenu = Value; }

    AdvMenus::TGradientDirection FGradientDirection = AdvMenus::gdVertical;
    TMenu* FMenu;
    TColor FColor = 0x00D8BDAF;
    TColor FColorTo = clNone;
};

// The icon column at the left of the items, with the check and radio boxes.
class TIconBar : public TGradientBar {
    T_PUBLISHED_CLASS(TIconBar, TGradientBar)
public:
    explicit TIconBar(TMenu* AMenu = nullptr);
    void Assign(TPersistent* Source) override;

    TColor GetCheckColor(int32_t Index) const;
    void SetCheckColor(int32_t Index, TColor Value);
    TColor GetRadioColor(int32_t Index) const;
    void SetRadioColor(int32_t Index, TColor Value);
    TColor GetCheckBorder() const { return FCheckBorder; }
    void SetCheckBorder(TColor Value) { FCheckBorder = Value; }
    AdvMenus::TGradientDirection GetCheckGradientDirection() const { return FCheckGradientDirection; }
    void SetCheckGradientDirection(AdvMenus::TGradientDirection Value) { FCheckGradientDirection = Value; }
    TColor GetRadioBorder() const { return FRadioBorder; }
    void SetRadioBorder(TColor Value) { FRadioBorder = Value; }
    AdvMenus::TGradientDirection GetRadioGradientDirection() const { return FRadioGradientDirection; }
    void SetRadioGradientDirection(AdvMenus::TGradientDirection Value) { FRadioGradientDirection = Value; }
    TColor GetSeparatorColor() const { return FSeparatorColor; }
    void SetSeparatorColor(TColor Value) { FSeparatorColor = Value; }
    int32_t GetSize() const { return FSize; }
    // At least 16; the items are measured again.
    void SetSize(int32_t Value);

private:
    TColor FRadioBorder = 0x006F4B4B;
    TColor FCheckBorder = 0x006F4B4B;
    TColor FRadioColor = 0x006FC0FF;
    TColor FRadioColorTo = clNone;
    TColor FCheckColor = 0x006FC0FF;
    TColor FCheckColorTo = clNone;
    AdvMenus::TGradientDirection FCheckGradientDirection = AdvMenus::gdVertical;
    AdvMenus::TGradientDirection FRadioGradientDirection = AdvMenus::gdVertical;
    int32_t FSize = 24;
    TColor FSeparatorColor = clNone;
};

// The box of a selected drop-down item and its check and radio boxes.
class TSelectedItem : public TGradientBar {
    T_PUBLISHED_CLASS(TSelectedItem, TGradientBar)
public:
    explicit TSelectedItem(TMenu* AMenu = nullptr);
    ~TSelectedItem() override;
    void Assign(TPersistent* Source) override;

    TColor GetCheckColor(int32_t Index) const;
    void SetCheckColor(int32_t Index, TColor Value);
    TColor GetRadioColor(int32_t Index) const;
    void SetRadioColor(int32_t Index, TColor Value);
    TColor GetCheckBorder() const { return FCheckBorder; }
    void SetCheckBorder(TColor Value) { FCheckBorder = Value; }
    AdvMenus::TGradientDirection GetCheckGradientDirection() const { return FCheckGradientDirection; }
    void SetCheckGradientDirection(AdvMenus::TGradientDirection Value) { FCheckGradientDirection = Value; }
    TColor GetRadioBorder() const { return FRadioBorder; }
    void SetRadioBorder(TColor Value) { FRadioBorder = Value; }
    AdvMenus::TGradientDirection GetRadioGradientDirection() const { return FRadioGradientDirection; }
    void SetRadioGradientDirection(AdvMenus::TGradientDirection Value) { FRadioGradientDirection = Value; }
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { FBorderColor = Value; }
    TColor GetColorMirror() const { return FColorMirror; }
    void SetColorMirror(TColor Value) { FColorMirror = Value; }
    TColor GetColorMirrorTo() const { return FColorMirrorTo; }
    void SetColorMirrorTo(TColor Value) { FColorMirrorTo = Value; }
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value);
    TFont* GetNotesFont() const { return FNotesFont; }
    void SetNotesFont(TFont* Value);
    bool GetUseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);

private:
    TColor FRadioBorder = 0x006F4B4B;
    TColor FCheckBorder = 0x006F4B4B;
    TColor FRadioColor = 0x003E80FE;
    TColor FRadioColorTo = clNone;
    TColor FCheckColor = 0x003E80FE;
    TColor FCheckColorTo = clNone;
    AdvMenus::TGradientDirection FCheckGradientDirection = AdvMenus::gdVertical;
    AdvMenus::TGradientDirection FRadioGradientDirection = AdvMenus::gdVertical;
    TColor FBorderColor = 0x006F4B4B;
    TFont* FFont;
    bool FUseSystemFont = true;
    TColor FColorMirror = clNone;
    TColor FColorMirrorTo = clNone;
    TFont* FNotesFont;
};

// The items of a menu bar.
class TRootItem : public TGradientBar {
    T_PUBLISHED_CLASS(TRootItem, TGradientBar)
public:
    explicit TRootItem(TMenu* AMenu = nullptr);
    ~TRootItem() override;
    void Assign(TPersistent* Source) override;
    // Takes the screen's menu font again while UseSystemFont is set.
    void UpdateFont();

    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value);
    bool GetUseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);
    // Index 0 colour, 1 colour-to, 2 mirror, 3 mirror-to.
    TColor GetSelectedColor(int32_t Index) const;
    void SetSelectedColor(int32_t Index, TColor Value);
    TColor GetHoverColor(int32_t Index) const;
    void SetHoverColor(int32_t Index, TColor Value);
    TColor GetSelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor Value) { SetSelectedColor(0, Value); }
    TColor GetSelectedColorTo() const { return FSelectedColorTo; }
    void SetSelectedColorTo(TColor Value) { SetSelectedColor(1, Value); }
    TColor GetHoverColor() const { return FHoverColor; }
    void SetHoverColor(TColor Value) { SetHoverColor(0, Value); }
    TColor GetHoverColorTo() const { return FHoverColorTo; }
    void SetHoverColorTo(TColor Value) { SetHoverColor(1, Value); }
    AdvMenus::TGradientDirection GetSelectedGradientDirection() const { return FSelectedGradientDirection; }
    void SetSelectedGradientDirection(AdvMenus::TGradientDirection Value) { FSelectedGradientDirection = Value; }
    AdvMenus::TGradientDirection GetHoverGradientDirection() const { return FHoverGradientDirection; }
    void SetHoverGradientDirection(AdvMenus::TGradientDirection Value) { FHoverGradientDirection = Value; }
    TColor GetSelectedBorderColor() const { return FSelectedBorderColor; }
    void SetSelectedBorderColor(TColor Value) { FSelectedBorderColor = Value; }
    TColor GetSelectedTextColor() const { return FSelectedTextColor; }
    void SetSelectedTextColor(TColor Value) { FSelectedTextColor = Value; }
    TColor GetHoverBorderColor() const { return FHoverBorderColor; }
    void SetHoverBorderColor(TColor Value) { FHoverBorderColor = Value; }
    TColor GetHoverTextColor() const { return FHoverTextColor; }
    void SetHoverTextColor(TColor Value) { FHoverTextColor = Value; }

private:
    TFont* FFont;
    TColor FSelectedBorderColor = 0x00947C7C;
    TColor FSelectedTextColor = clWindowText;
    bool FUseSystemFont = true;
    TColor FHoverTextColor = clWindowText;
    TColor FHoverBorderColor = 0x006F4B4B;
    TColor FSelectedColor = 0x00F2E8E8;
    TColor FSelectedColorTo = 0x00CDB8B9;
    TColor FSelectedColorMirror = clNone;
    TColor FSelectedColorMirrorTo = clNone;
    TColor FHoverColor = 0x00CFF6FF;
    TColor FHoverColorTo = 0x009DD8FF;
    TColor FHoverColorMirror = clNone;
    TColor FHoverColorMirrorTo = clNone;
    AdvMenus::TGradientDirection FHoverGradientDirection = AdvMenus::gdVertical;
    AdvMenus::TGradientDirection FSelectedGradientDirection = AdvMenus::gdVertical;
};

// The sub-menu arrow, check mark and radio dot (monochrome: they take the
// font colour where they are drawn).
class TMenuGlyphs : public TPersistent {
    T_PUBLISHED_CLASS(TMenuGlyphs, TPersistent)
public:
    explicit TMenuGlyphs(TMenu* AMenu = nullptr);
    ~TMenuGlyphs() override;
    void Assign(TPersistent* Source) override;
    TMenu* GetMenu() const { return FMenu; }
    TBitmap* GetSubMenu() const { return FSubMenu; }
    void SetSubMenu(TBitmap* Value);
    TBitmap* GetCheck() const { return FCheck; }
    void SetCheck(TBitmap* Value);
    TBitmap* GetRadio() const { return FRadio; }
    void SetRadio(TBitmap* Value);

private:
    friend class TCustomAdvMenuStyler;
    void SetGlyph(TBitmap* Target, TBitmap* Value);
    TBitmap* FSubMenu;
    TBitmap* FCheck;
    TBitmap* FRadio;
    TMenu* FMenu;
};

// A gradient with an optional picture: the menu background and the two
// layers of the side bar.
class TBackground : public TGradientBar {
    T_PUBLISHED_CLASS(TBackground, TGradientBar)
public:
    explicit TBackground(TMenu* AMenu = nullptr);
    ~TBackground() override;
    void Assign(TPersistent* Source) override;
    // Where the picture stands in ARect by Position and the offsets.
    void CalcPicturePosition(const TRect& ARect, int32_t& X, int32_t& Y);
    // The picture (a bitmap in it is drawn with its automatic transparent
    // colour); null assigned drops it.
    TPicture* GetImage();
    void SetImage(TPicture* Value);
    // The picture holds a graphic with pixels.
    bool HasPicture() const;
    AdvMenus::TBackgroundPosition GetPosition() const { return FPosition; }
    void SetPosition(AdvMenus::TBackgroundPosition Value) { FPosition = Value; }
    int32_t GetOffsetX() const { return FOffsetX; }
    void SetOffsetX(int32_t Value) { FOffsetX = Value; }
    int32_t GetOffsetY() const { return FOffsetY; }
    void SetOffsetY(int32_t Value) { FOffsetY = Value; }
    int32_t GetMarginX() const { return FMarginX; }
    void SetMarginX(int32_t Value) { FMarginX = Value; }
    int32_t GetMarginY() const { return FMarginY; }
    void SetMarginY(int32_t Value) { FMarginY = Value; }
    // The cache PaintBackground renders into.
    TBitmap* GetBitmap();

private:
    TPicture* FImage = nullptr;
    int32_t FOffsetX = 0;
    int32_t FOffsetY = 0;
    AdvMenus::TBackgroundPosition FPosition = AdvMenus::bpCenter;
    int32_t FMarginX = 0;
    int32_t FMarginY = 0;
    TBitmap* FBitmap = nullptr;
};

// The caption of the side bar.
class TBarCaption : public TPersistent {
    T_PUBLISHED_CLASS(TBarCaption, TPersistent)
public:
    explicit TBarCaption(TMenu* AMenu = nullptr);
    ~TBarCaption() override;
    void Assign(TPersistent* Source) override;
    TMenu* GetMenu() const { return FMenu; }
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value);
    int32_t GetOffsetY() const { return FOffsetY; }
    AdvMenus::TDirection GetDirection() const { return FDirection; }
    void SetDirection(AdvMenus::TDirection Value) { FDirection = Value; }
    TColor GetShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value) { FShadowColor = Value; }
    TColor GetHighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor Value) { FHighlightColor = Value; }
    int32_t GetDepth() const { return FDepth; }
    void SetDepth(int32_t Value) { FDepth = Value; }
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value) { FAlignment = Value; }

protected:
    friend class TCustomAdvMenuStyler;
    void Refresh(bool Rebuild);
    String FCaption;
    TFont* FFont;
    int32_t FOffsetY = 6;
    AdvMenus::TDirection FDirection = AdvMenus::dDownToUp;
    TColor FShadowColor = clNone;
    TColor FHighlightColor = clNone;
    int32_t FDepth = 1;
    TAlignment FAlignment = taLeftJustify;
    TMenu* FMenu;
};

// A vertical bar at the left of the items of a drop-down window.
class TSideBar : public TBarCaption {
    T_PUBLISHED_CLASS(TSideBar, TBarCaption)
public:
    explicit TSideBar(TMenu* AMenu = nullptr);
    ~TSideBar() override;
    void Assign(TPersistent* Source) override;
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    AdvMenus::TSideBarVisibleIn GetVisibleIn() const { return FVisibleIn; }
    void SetVisibleIn(AdvMenus::TSideBarVisibleIn Value) { FVisibleIn = Value; }
    TBackground* GetImage() const { return FImage; }
    void SetImage(TBackground* Value);
    TBackground* GetBackground() const { return FBackground; }
    void SetBackground(TBackground* Value);
    AdvMenus::TSideBarPosition GetPosition() const { return FPosition; }
    int32_t GetSize() const { return FSize; }
    void SetSize(int32_t Value) { FSize = Value; }
    TColor GetSplitterColor() const { return FSplitterColor; }
    void SetSplitterColor(TColor Value) { FSplitterColor = Value; }
    TColor GetSplitterColorTo() const { return FSplitterColorTo; }
    void SetSplitterColorTo(TColor Value) { FSplitterColorTo = Value; }
    int32_t GetSplitterWidth() const { return FSplitterWidth; }
    void SetSplitterWidth(int32_t Value) { FSplitterWidth = Value; }
    int32_t GetSplitterMargin() const { return FSplitterMargin; }
    void SetSplitterMargin(int32_t Value) { FSplitterMargin = Value; }
    int32_t GetSplitterGradientWidth() const { return FSplitterGradientWidth; }
    void SetSplitterGradientWidth(int32_t Value) { FSplitterGradientWidth = Value; }
    AdvMenus::TGradientType GetSplitterGradientType() const { return FSplitterGradientType; }
    void SetSplitterGradientType(AdvMenus::TGradientType Value) { FSplitterGradientType = Value; }
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { FBorderColor = Value; }

private:
    bool FVisible = false;
    TBackground* FBackground;
    TBackground* FImage;
    int32_t FSplitterWidth = 1;
    AdvMenus::TSideBarPosition FPosition = AdvMenus::spLeft;
    int32_t FSize = 24;
    int32_t FSplitterMargin = 0;
    int32_t FSplitterGradientWidth = 0;
    AdvMenus::TGradientType FSplitterGradientType = AdvMenus::gtBoth;
    TColor FBorderColor = 0x00A19D9D;
    TColor FSplitterColor = clGray;
    TColor FSplitterColorTo = clNone;
    AdvMenus::TSideBarVisibleIn FVisibleIn = AdvMenus::viFirstVisible;
};

// The line of separator items.
class TSeparator : public TGradientBar {
    T_PUBLISHED_CLASS(TSeparator, TGradientBar)
public:
    explicit TSeparator(TMenu* AMenu = nullptr);
    void Assign(TPersistent* Source) override;
    AdvMenus::TGradientType GetGradientType() const { return FGradientType; }
    void SetGradientType(AdvMenus::TGradientType Value) { FGradientType = Value; }
    int32_t GetGradientWidth() const { return FGradientWidth; }
    void SetGradientWidth(int32_t Value) { FGradientWidth = Value; }
    int32_t GetMargin() const { return FMargin; }
    void SetMargin(int32_t Value) { FMargin = Value; }
    // The line's thickness.
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value) { FWidth = Value; }

private:
    AdvMenus::TGradientType FGradientType = AdvMenus::gtBoth;
    int32_t FGradientWidth = 0;
    int32_t FMargin = 2;
    int32_t FWidth = 1;
};

namespace AdvMenus {

// The look of buttons that show a menu, kept by the styler for its owner.
class TButtonAppearance : public TNotifyingPersistent {
    T_PUBLISHED_CLASS(TButtonAppearance, TNotifyingPersistent)
public:
    TButtonAppearance();
    ~TButtonAppearance() override;
    void Assign(TPersistent* Source) override;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { SetAndNotify(FColor, Value); }
    TColor GetColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value) { SetAndNotify(FColorTo, Value); }
    TColor GetDownColor() const { return FDownColor; }
    void SetDownColor(TColor Value) { SetAndNotify(FDownColor, Value); }
    TColor GetDownColorTo() const { return FDownColorTo; }
    void SetDownColorTo(TColor Value) { SetAndNotify(FDownColorTo, Value); }
    TColor GetHoverColor() const { return FHoverColor; }
    void SetHoverColor(TColor Value) { SetAndNotify(FHoverColor, Value); }
    TColor GetHoverColorTo() const { return FHoverColorTo; }
    void SetHoverColorTo(TColor Value) { SetAndNotify(FHoverColorTo, Value); }
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { SetAndNotify(FBorderColor, Value); }
    TColor GetDownBorderColor() const { return FDownBorderColor; }
    void SetDownBorderColor(TColor Value) { FDownBorderColor = Value; }
    TColor GetHoverBorderColor() const { return FHoverBorderColor; }
    void SetHoverBorderColor(TColor Value) { FHoverBorderColor = Value; }
    TGradientDirection GetGradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TGradientDirection Value);
    TFont* GetCaptionFont() const { return FCaptionFont; }
    void SetCaptionFont(TFont* Value);
    bool GetUseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);
    TGlyphPosition GetGlyphPosition() const { return FGlyphPosition; }

private:
    void SetAndNotify(TColor& Field, TColor Value);
    TColor FHoverColor = 0x00D2BDB6;
    TColor FColorTo = clNone;
    TColor FColor = clNone;
    TColor FHoverColorTo = clNone;
    TColor FDownColorTo = clNone;
    TColor FDownColor = 0x00B59285;
    TColor FDownBorderColor = 0x006A240A;
    TColor FBorderColor = clNone;
    TColor FHoverBorderColor = 0x006A240A;
    TGradientDirection FGradientDirection = gdVertical;
    TFont* FCaptionFont;
    TGlyphPosition FGlyphPosition = gpLeft;
    bool FUseSystemFont = true;
};

}  // namespace AdvMenus

// ---------------------------------------------------------------------------
// The menu styler

class TCustomAdvMenuStyler : public TComponent {
    T_CLASS(TCustomAdvMenuStyler, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomAdvMenuStyler(TComponent* AOwner);
    ~TCustomAdvMenuStyler() override;
    void Assign(TPersistent* Source) override;
    void Loaded() override;

    TBackground* GetBackground() const { return FBackground; }
    void SetBackground(TBackground* Value);
    TIconBar* GetIconBar() const { return FIconBar; }
    void SetIconBar(TIconBar* Value);
    TSelectedItem* GetSelectedItem() const { return FSelectedItem; }
    void SetSelectedItem(TSelectedItem* Value);
    TRootItem* GetRootItem() const { return FRootItem; }
    void SetRootItem(TRootItem* Value);
    TMenuGlyphs* GetGlyphs() const { return FGlyphs; }
    void SetGlyphs(TMenuGlyphs* Value);
    TSeparator* GetSeparator() const { return FSeparator; }
    void SetSeparator(TSeparator* Value);
    TSideBar* GetSideBar() const { return FSideBar; }
    void SetSideBar(TSideBar* Value);
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value);
    TFont* GetNotesFont() const { return FNotesFont; }
    void SetNotesFont(TFont* Value);
    bool GetUseSystemFont() const { return FUseSystemFont; }
    void SetUseSystemFont(bool Value);
    TColor GetMenuBorderColor() const { return FMenuBorderColor; }
    void SetMenuBorderColor(TColor Value) { FMenuBorderColor = Value; }
    TAntiAlias GetAntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value);
    int32_t GetAntiAliasOrd() const { return FAntiAlias; }
    void SetAntiAliasOrd(int32_t Value) { SetAntiAlias(static_cast<TAntiAlias>(Value)); }
    AdvMenus::TButtonAppearance* GetButtonAppearance() const { return FButtonAppearance; }
    void SetButtonAppearance(AdvMenus::TButtonAppearance* Value) { FButtonAppearance->Assign(Value); }
    // The cache of the background picture at the size of the last window.
    TBitmap* GetBackgroundBitmap() const { return FBackgroundBitmap; }

    // The menu this styler refreshes: the last one that linked it.
    TMenu* GetMenu() const { return FMenu; }
    void SetMenu(TMenu* Value);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Refresh(bool Rebuild);

private:
    bool FUseSystemFont = true;
    TSeparator* FSeparator;
    TBackground* FBackground;
    TFont* FFont;
    TIconBar* FIconBar;
    TMenuGlyphs* FGlyphs;
    TRootItem* FRootItem;
    TSelectedItem* FSelectedItem;
    TSideBar* FSideBar;
    TColor FMenuBorderColor = 0x007C7C94;
    TMenu* FMenu = nullptr;
    TBitmap* FBackgroundBitmap;
    TFont* FNotesFont;
    TAntiAlias FAntiAlias = aaNone;
    AdvMenus::TButtonAppearance* FButtonAppearance;
};

class TAdvMenuStyler : public TCustomAdvMenuStyler {
    T_PUBLISHED_CLASS(TAdvMenuStyler, TCustomAdvMenuStyler)
public:
    using TCustomAdvMenuStyler::TCustomAdvMenuStyler;
};

// ---------------------------------------------------------------------------
// Menu drawing primitives. clNone as a fill or frame colour draws nothing;
// as the end colour of a gradient it means the start colour.

void DrawMenuGradient(TCanvas* Canvas, const TRect& R, AdvMenus::TGradientDirection Direction, TColor StartColor,
                      TColor EndColor);
// The part of R's gradient that lies in Clip, so that neighbours continue
// one gradient.
void DrawClippedGradient(TCanvas* Canvas, const TRect& R, AdvMenus::TGradientDirection Direction, TColor StartColor,
                         TColor EndColor, const TRect& Clip);
void DrawGradientBox(TCanvas* Canvas, const TRect& R, bool Fill, TColor Border, AdvMenus::TGradientDirection Direction,
                     TColor Color, TColor ColorTo);
void DrawMirrorBox(TCanvas* Canvas, const TRect& R, bool Fill, TColor Border, AdvMenus::TGradientDirection Direction,
                   TColor Color, TColor ColorTo, TColor ColorMirror, TColor ColorMirrorTo);
// A strip that fades towards one or both ends (separators, splitters).
void DrawGradientLine(TCanvas* Canvas, const TRect& R, int32_t Margin, int32_t GradientWidth,
                      AdvMenus::TGradientType GradientType, AdvMenus::TGradientDirection Direction, TColor ColorTo,
                      TColor Color);
// Background's gradient and picture into R, through its cache bitmap.
void PaintBackground(TCanvas* Canvas, const TRect& R, TBackground* Background, bool WithGradient);

// ---------------------------------------------------------------------------
// Menu and item queries

TMenu* GetItemMenu(TMenuItem* Item);
IAdvMenu* GetAdvMenu(TMenu* Menu);
IAdvMenu* GetItemAdvMenu(TMenuItem* Item);
bool IsMenuBarItem(TMenuItem* Item);
bool IsRootItem(TMenuItem* Item);
bool IsFirstLevelItem(TMenuItem* Item);
bool IsInFirstVisibleMenu(TMenuItem* Item);
bool SideBarVisibleFor(TMenuItem* Item);
TMenuItem* FirstVisibleChild(TMenuItem* Item);
bool IsFirstVisibleItem(TMenuItem* Item);
int32_t VisibleIndexOf(TMenuItem* Item);
bool HasColumnBreakBefore(TMenuItem* Item);
int32_t MenuLevel(TMenuItem* Item);
HWND GetMenuWindow(TMenu* Menu);
HWND GetMDIClientWindow(IAdvMenu* Intf);
void GetMenuRect(TMenuItem* Item, HWND Wnd, TRect& R);
bool IsLastBarItem(TMenuItem* Item);
bool SubMenuOpensRight(TMenuItem* Item, HWND Wnd);

// Gives the menu's items its draw and measure handlers (Item alone, or every
// item, Recursive into sub-items); KeepOwn leaves an item's own handlers.
void HookMenu(TMenu* Menu, TMenuItem* Item, bool Recursive, bool KeepOwn, const TAdvancedMenuDrawItemEvent& Draw,
              const TMenuMeasureItemEvent& Measure);

// ---------------------------------------------------------------------------
// Item painting

void MeasureMenuItem(TMenuItem* Item, TCanvas* Canvas, int& Width, int& Height, bool SideBar);
void DrawMenuItem(TMenuItem* Item, TCanvas* Canvas, const TRect& R, bool SideBar, TOwnerDrawState State);
void DrawMenuItemText(TMenuItem* Item, TCanvas* Canvas, const String& Text, uint32_t Format, TOwnerDrawState State,
                      TRect& R);
String ShortCutText(TShortCut ShortCut, bool International);
// The border of a drop-down window, drawn after each of its items; the first
// time also subclasses, clips and moves the window.
void DrawMenuWindowFrame(TMenuItem* Item, TCanvas* Canvas);

// ---------------------------------------------------------------------------
// The menus

// What both menus share: the styler they draw with (a private internal one
// until one is given), the update bracket, the disabled images, the version
// and the IAdvMenu settings. TSelf is the menu class itself (its own draw
// handler and styler hooks are reached through it); TInternalStyler is the
// class of the private styler it makes.
template <class TBase, class TSelf, class TInternalStyler>
class TAdvMenuCommon : public TBase, public IAdvMenu {
public:
    ~TAdvMenuCommon() override;
    void Loaded() override;

    // IAdvMenu
    void UpdateItems() override { TBase::UpdateItems(); }
    TMenu* GetMenuObject() override { return this; }
    TCustomAdvMenuStyler* GetMenuStyler() const override { return FMenuStyler; }
    TCustomAdvMenuStyler* GetCurrentMenuStyler() const override { return FCurrentMenuStyler; }
    void SetMenuStyler(TCustomAdvMenuStyler* Value) override;
    uint8_t GetOpacity() const override { return FOpacity; }
    void SetOpacity(uint8_t Value) override { FOpacity = Value; }
    bool GetShowNotes() const override { return FShowNotes; }
    void SetShowNotes(bool Value) override { FShowNotes = Value; }
    bool GetIntlKeybShortCuts() const override { return FIntlKeybShortCuts; }
    void SetIntlKeybShortCuts(bool Value) override { FIntlKeybShortCuts = Value; }

    void BeginUpdate();
    void EndUpdate();
    bool GetMenuUpdating() const { return FMenuUpdating; }
    bool GetDirectUpdate() const { return FDirectUpdate; }
    void SetDirectUpdate(bool Value) { FDirectUpdate = Value; }
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value);
    String GetVersion() const;
    void SetVersion(const String&) {}
    virtual int32_t GetVersionNr() const;

    // The measure handler of every item.
    void ExpandItemWidth(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);

protected:
    explicit TAdvMenuCommon(TComponent* AOwner);
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CreateInternalStyler();
    // Hooks TSelf may hide: before the current styler is replaced, after a
    // new one is bound, and when an update bracket has closed.
    void StylerDetaching() {}
    void StylerAttached() {}
    void UpdateEnded() {}

    TCustomAdvMenuStyler* FMenuStyler = nullptr;
    TCustomAdvMenuStyler* FInternalMenuStyler = nullptr;
    TCustomAdvMenuStyler* FCurrentMenuStyler = nullptr;
    uint8_t FOpacity = 255;
    bool FShowNotes = true;
    bool FMenuUpdating = false;
    int32_t FUpdateRef = 0;
    bool FDirectUpdate = false;
    TCustomImageList* FDisabledImages = nullptr;
    bool FIntlKeybShortCuts = false;

private:
    TSelf* Self() { return static_cast<TSelf*>(this); }
};

class TAdvMainMenu;
class TAdvPopupMenu;
using TAdvMainMenuCommon = TAdvMenuCommon<TMainMenu, TAdvMainMenu, TAdvMenuStyler>;
using TAdvPopupMenuCommon = TAdvMenuCommon<TPopupMenu, TAdvPopupMenu, TCustomAdvMenuStyler>;

class TAdvMainMenu : public TAdvMainMenuCommon {
    T_PUBLISHED_CLASS(TAdvMainMenu, TMainMenu)
    T_PUBLISHED_ACCESS
    friend TAdvMainMenuCommon;

public:
    explicit TAdvMainMenu(TComponent* AOwner);
    ~TAdvMainMenu() override;
    void Loaded() override;

    // Measures the items again.
    void Refresh();
    void Merge(TMainMenu* Menu) { TMainMenu::Merge(Menu); }

    // The draw handler of every item.
    void AdvancedDrawItem(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State);
    // A window-list item: activates its MDI child.
    void WindowListItemClick(TObject* Sender);

    // The MDI client window whose window list this menu keeps (0 when none).
    HWND GetHookedMDIClient() const;

protected:
    friend void RefreshMenu(IAdvMenu* Intf, bool Rebuild);
    void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) override;
    void StylerDetaching();
    void StylerAttached();
    void UpdateEnded();
    void StylerFontChanged(TObject* Sender);
    void HookMDIClient(HWND Client);
    void MDIClientWindowProc(TMessage& Message);
    LRESULT RefreshWindowList(HWND Client);
    void DrawMDIChildIcon(TMenuItem* Item, const TRect& ARect);

private:
    // The subclassed MDI client window: one hook record of its own.
    TWindowHook FMDIClientHook;
};

class TAdvPopupMenu : public TAdvPopupMenuCommon {
    T_PUBLISHED_CLASS(TAdvPopupMenu, TPopupMenu)
    T_PUBLISHED_ACCESS
    friend TAdvPopupMenuCommon;

public:
    explicit TAdvPopupMenu(TComponent* AOwner);

    TObject* GetItemObject() const { return FItemObject; }
    void SetItemObject(TObject* Value) { FItemObject = Value; }

    // Shows the menu (moved to make room for the narrowed window) and
    // returns when it has closed; then OnClose.
    void Popup(int X, int Y) override;
    virtual void Popup(const TPoint& P);
    void PopupAtCursor();

    // The draw handler of every item.
    void AdvancedDrawItem(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State);

    TNotifyEvent OnClose;

protected:
    void MenuChanged(TObject* Sender, TMenuItem* Source, bool Rebuild) override;

private:
    TObject* FItemObject = nullptr;
};

// Switches the system's menu animation off while the program runs (the
// first call) and gives the saved setting back (RestoreMenuAnimation, at
// exit). The menus call the first on creation.
void SuppressMenuAnimation();
void RestoreMenuAnimation();
