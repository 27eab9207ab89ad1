// Owner-drawn menus: the menu styler with the looks of a menu's parts, and
// the pop-up menu that always draws its items through a styler (its own
// "InternalMenuStyler" while none is linked).
#pragma once

#include "AdvToolBarStyler.h"
#include "Menus.h"

class TAdvPopupMenu;

namespace AdvMenus {

// The menu unit's gradient direction (the opposite order to the toolbar
// unit's type of this name).
enum TGradientDirection { gdVertical, gdHorizontal };
T_ENUM_INFO(TGradientDirection, gdVertical, gdHorizontal);

}  // namespace AdvMenus

// The common base of a menu part's look: a colour pair.
class TGradientBar : public TPersistent {
    T_CLASS(TGradientBar, TPersistent)
public:
    explicit TGradientBar(TColor AColor = 0x00D8BDAF, TColor AColorTo = clNone) : FColor(AColor), FColorTo(AColorTo) {}
    void Assign(TPersistent* Source) override;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TColor GetColorTo() const { return FColorTo; }
    void SetColorTo(TColor Value) { FColorTo = Value; }
    AdvMenus::TGradientDirection GetGradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(AdvMenus::TGradientDirection Value) { FGradientDirection = Value; }

protected:
    TColor FColor;
    TColor FColorTo;
    AdvMenus::TGradientDirection FGradientDirection = AdvMenus::gdVertical;
};

// The icon column at the left of the items.
class TIconBar : public TGradientBar {
    T_CLASS(TIconBar, TGradientBar)
public:
    TIconBar() : TGradientBar(0x00FFF9F9, 0x00BBA0A1) { FGradientDirection = AdvMenus::gdHorizontal; }
    void Assign(TPersistent* Source) override;
    int32_t GetSize() const { return FSize; }
    void SetSize(int32_t Value) { FSize = Value < 16 ? 16 : Value; }

private:
    int32_t FSize = 24;
};

// The box of a selected item.
class TSelectedItem : public TGradientBar {
    T_CLASS(TSelectedItem, TGradientBar)
public:
    TSelectedItem();
    ~TSelectedItem() override;
    void Assign(TPersistent* Source) override;
    TColor GetBorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value) { FBorderColor = Value; }
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }

private:
    TColor FBorderColor = 0x006F4B4B;
    TFont* FFont;
};

// The look of a menu-bar item.
class TRootItem : public TGradientBar {
    T_CLASS(TRootItem, TGradientBar)
public:
    TRootItem();
    ~TRootItem() override;
    void Assign(TPersistent* Source) override;
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TColor GetSelectedColor() const { return FSelectedColor; }
    void SetSelectedColor(TColor Value) { FSelectedColor = Value; }
    TColor GetHoverColor() const { return FHoverColor; }
    void SetHoverColor(TColor Value) { FHoverColor = Value; }
    TColor GetSelectedTextColor() const { return FSelectedTextColor; }
    void SetSelectedTextColor(TColor Value) { FSelectedTextColor = Value; }
    TColor GetHoverTextColor() const { return FHoverTextColor; }
    void SetHoverTextColor(TColor Value) { FHoverTextColor = Value; }

private:
    TFont* FFont;
    TColor FSelectedColor = 0x00E6D5CB;
    TColor FHoverColor = 0x00D2BDB6;
    TColor FSelectedTextColor = clMenuText;
    TColor FHoverTextColor = clMenuText;
};

class TCustomAdvMenuStyler : public TComponent {
    T_CLASS(TCustomAdvMenuStyler, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomAdvMenuStyler(TComponent* AOwner);
    ~TCustomAdvMenuStyler() override;
    void Assign(TPersistent* Source) override;

    TGradientBar* GetBackground() const { return FBackground; }
    void SetBackground(TGradientBar* Value) { FBackground->Assign(Value); }
    TIconBar* GetIconBar() const { return FIconBar; }
    void SetIconBar(TIconBar* Value) { FIconBar->Assign(Value); }
    TSelectedItem* GetSelectedItem() const { return FSelectedItem; }
    void SetSelectedItem(TSelectedItem* Value) { FSelectedItem->Assign(Value); }
    TRootItem* GetRootItem() const { return FRootItem; }
    void SetRootItem(TRootItem* Value) { FRootItem->Assign(Value); }
    TColor GetMenuBorderColor() const { return FMenuBorderColor; }
    void SetMenuBorderColor(TColor Value) { FMenuBorderColor = Value; }
    TColor GetSeparatorColor() const { return FSeparatorColor; }
    void SetSeparatorColor(TColor Value) { FSeparatorColor = Value; }
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TAntiAlias GetAntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value) { FAntiAlias = Value; }
    int32_t GetAntiAliasOrd() const { return FAntiAlias; }
    void SetAntiAliasOrd(int32_t Value) { SetAntiAlias(static_cast<TAntiAlias>(Value)); }

    // The menu this styler draws last (told by the menu's MenuStyler setter).
    TMenu* GetMenu() const { return FMenu; }
    void SetMenu(TMenu* Value) { FMenu = Value; }

    // Item painting: measures and draws one item of a menu with this look.
    void MeasureMenuItem(TMenuItem* Item, TCanvas* Canvas, int& Width, int& Height) const;
    void DrawMenuItem(TMenuItem* Item, TCanvas* Canvas, const TRect& R, TOwnerDrawState State) const;

private:
    TGradientBar* FBackground;
    TIconBar* FIconBar;
    TSelectedItem* FSelectedItem;
    TRootItem* FRootItem;
    TFont* FFont;
    TMenu* FMenu = nullptr;
    TColor FMenuBorderColor = 0x00816E6E;
    TColor FSeparatorColor = 0x00C5A8A5;
    TAntiAlias FAntiAlias = aaClearType;
};

class TAdvMenuStyler : public TCustomAdvMenuStyler {
    T_CLASS(TAdvMenuStyler, TCustomAdvMenuStyler)
public:
    using TCustomAdvMenuStyler::TCustomAdvMenuStyler;
};

// A pop-up menu whose items are always drawn by its menu styler.
class TAdvPopupMenu : public TPopupMenu {
    T_CLASS(TAdvPopupMenu, TPopupMenu)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPopupMenu(TComponent* AOwner);
    ~TAdvPopupMenu() override;
    void Loaded() override;

    // The styler in force: the linked one, else the internal one.
    TCustomAdvMenuStyler* GetCurrentMenuStyler() const { return FMenuStyler ? FMenuStyler : FInternalStyler; }
    TCustomAdvMenuStyler* GetMenuStyler() const { return FMenuStyler; }
    void SetMenuStyler(TCustomAdvMenuStyler* Value);
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* Value) { FDisabledImages = Value; }

    void Popup(int X, int Y) override;
    // Hands every item to the styler's measure and draw routines.
    void PrepareItems();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void ItemMeasure(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
    void ItemAdvancedDraw(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State);
    void PrepareItem(TMenuItem* Item);

    TCustomAdvMenuStyler* FInternalStyler = nullptr;
    TCustomAdvMenuStyler* FMenuStyler = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
};
