// The application menu: a borderless pop-up with a left column of commands,
// a right column with a list of its own (the recent scripts) or the
// sub-items of the selected command, and a bottom row of glow buttons; its
// items, collections, action links, styler base, drawing routines and the
// panel that lays it out, paints it and drives it from keys and the mouse.
//
// The code is split by concern: AdvPreviewMenu.cpp (component, items, links,
// pop-up form), AdvPreviewMenuDraw.cpp (drawing routines),
// AdvPreviewMenuAppearances.cpp (appearances and the styler base),
// AdvPreviewMenuPanel.cpp (layout and painting) and AdvPreviewMenuInput.cpp
// (keys, mouse, sub-menus, key tips).
#pragma once

#include "ActnList.h"
#include "AdvGDIP.h"
#include "AdvGlowButton.h"
#include "AdvHintInfo.h"
#include "AdvPopupForm.h"
#include "AdvStyleIF.h"
#include "AdvToolBarDraw.h"
#include "Forms.h"
#include "GDIPicture.h"
#include "ImgList.h"
#include "OfficeEvents.h"
#include "Menus.h"
#include "Timers.h"
#include "TwoPartBackground.h"

#include <vector>

class TAdvPreviewMenu;
class TAdvPreviewMenuItem;
class TAdvPreviewSubMenuItem;
class TButtonCollectionItem;
class TAdvPreviewMenuPanel;
class TPreviewMenuWindow;
class TAdvCustomPreviewMenuStyler;

namespace AdvPreviewMenu {

using TButtonItemClickEvent = Delegate<void(TObject* Sender, TButtonCollectionItem* Button)>;
using TButtonClickEvent = Delegate<void(TObject* Sender, int ButtonIndex)>;
using TMenuItemClickEvent = Delegate<void(TObject* Sender, int ItemIndex)>;
using TSubMenuItemClickEvent = Delegate<void(TObject* Sender, int ItemIndex, int SubMenuItemIndex)>;
using TMenuDrawItemEvent = Delegate<void(TObject* Sender, TCanvas* Canvas, int ItemIndex, TRect R)>;
using TSubMenuDrawItemEvent =
    Delegate<void(TObject* Sender, TCanvas* Canvas, int ItemIndex, int SubMenuItemIndex, TRect R)>;
using TDrawButtonFrameTopEvent = Delegate<void(TObject* Sender, TCanvas* Canvas, const TRect& R)>;

// ---------------------------------------------------------------------------
// Drawing routines of the menu (free functions of a canvas and a rectangle)

// The colour blend the menu uses is the library's BlendColor (toolbar
// drawing unit): percent of the first colour and the rest of the second.
// One text through GDI+ (AntiAlias 1 ClearType, 2 anti-aliased) or GDI (0),
// always on a transparent background. HAlign 0 near, 1 far, 2 centre;
// VAlign 1 centres the line. R receives the text's box; Draw false only
// measures.
void DrawMenuText(TCanvas* Canvas, uint8_t HAlign, uint8_t VAlign, int32_t Format, const TRect& LayoutRect,
                  const String& Text, const String& WideText, TFont* Font, bool Enabled, bool Draw, int32_t AntiAlias,
                  TRect& R);
// The two-half background of a glow face: ColorMirror to ColorMirrorTo over
// the upper half, Color to ColorTo over the lower, and a border unless
// BorderColor is clNone (rounded by GroupPosition: 0 alone, 1 left end,
// 2 middle, 3 right end of a joined row).
void DrawGlowGradient(TCanvas* Canvas, const TRect& R, TColor ColorMirror, TColor ColorMirrorTo, TColor Color,
                      TColor ColorTo, TColor BorderColor, TGDIPGradient GradientMirror, TGDIPGradient Gradient,
                      const String& Text, TFont* Font, bool Enabled, bool Focused, int32_t AntiAlias, bool Rounded,
                      bool TallFill, uint8_t Layout, TGPGraphics* Graphics, uint8_t GroupPosition);
void DrawGroupRightBorder(TGPGraphics* Graphics, TColor Color, int X, int Y, int Width, int Height, int Radius,
                          bool DarkSeparator);
// A filled triangle pointing right, Size high at its left edge.
void DrawRightArrow(TCanvas* Canvas, int X, int Y, int Size, TColor Color);
// The size of a key-tip box for Text in the canvas's font.
void MeasureShortCutHint(TCanvas* Canvas, const String& Text, int& Height, int& Width);
// A key-tip box with its top-left corner at P.
void DrawShortCutHint(TAdvPreviewMenuPanel* Panel, TCanvas* Canvas, const String& Text, TPoint P, bool Shadow);

// The application button's face as the menu repeats it over its top frame
// in the scenic look: a square outline, two gradient halves, a highlight
// line along the top and fading highlight bands down both sides.
void DrawScenicMenuButton(TCanvas* Canvas, const TGPRectF& R, TColor BorderColor, TColor HighlightColor,
                          TColor UpperFrom, TColor UpperTo, TColor LowerFrom, TColor LowerTo);
// The application button's default glyph, 28 by 12 pixels centred in R.
void DrawMenuButtonShape(TCanvas* Canvas, const TGPRectF& R, TColor Color);
// The layout of the menu button's text: centred both ways, hot-key prefixes
// shown, and no trimming, so GDI+ does not cut the text at a character.
void SetMenuButtonTextFormat(TGPStringFormat& Format);
// An image of a list in the disabled look, made from the image's own mask:
// only the pixels the image covers are greyed, the rest stays as it was.
void DrawDisabledImage(TCanvas* Canvas, int X, int Y, TCustomImageList* Images, int Index);

// The frame gradient of the pop-up and the right column caption's colour
// (other units have classes of this name).
class TVistaBackground : public TTwoPartBackground {
    T_PUBLISHED_CLASS(TVistaBackground, TTwoPartBackground)
public:
    void Assign(TPersistent* Source) override;
    TColor GetCaptionBackground() const { return FCaptionBackground; }
    void SetCaptionBackground(TColor Value) { FCaptionBackground = Value; }

private:
    TColor FCaptionBackground = 0xEEE7DD;
};

}  // namespace AdvPreviewMenu

T_EVENT_INFO(AdvPreviewMenu::TButtonItemClickEvent, L"Sender: TObject; Button: TButtonCollectionItem")
T_EVENT_INFO(AdvPreviewMenu::TSubMenuItemClickEvent, L"Sender: TObject; ItemIndex, SubMenuItemIndex: Integer")
T_EVENT_INFO(AdvPreviewMenu::TMenuDrawItemEvent, L"Sender: TObject; Canvas: TCanvas; ItemIndex: Integer; R: TRect")
T_EVENT_INFO(AdvPreviewMenu::TSubMenuDrawItemEvent,
             L"Sender: TObject; Canvas: TCanvas; ItemIndex, SubMenuItemIndex: Integer; R: TRect")

// ---------------------------------------------------------------------------
// Appearances and the styler base

// The item looks of the menu: the glow button's per-state colours plus text
// colours and four fonts. TextColorHot, TextColorDown and SystemFont are its
// own, hiding the glow appearance's of those names.
class TSelectionAppearance : public TGlowButtonAppearance {
    T_PUBLISHED_CLASS(TSelectionAppearance, TGlowButtonAppearance)
public:
    TSelectionAppearance();
    ~TSelectionAppearance() override;
    void Assign(TPersistent* Source) override;

    bool GetSystemFont() const { return FSystemFont; }
    void SetSystemFont(bool Value);
    T_NOTIFYING_VALUE(TColor, TextColor, clBlack)
    T_NOTIFYING_VALUE(TColor, TextColorDisabled, clGray)
    T_NOTIFYING_VALUE(TColor, TextColorDown, clWhite)
    T_NOTIFYING_VALUE(TColor, TextColorHot, clWhite)
    T_NOTIFYING_VALUE(TColor, TextColorChecked, clBlack)
public:
    bool GetRounded() const { return FRounded; }
    void SetRounded(bool Value) { FRounded = Value; }
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    TFont* GetSubItemFont() const { return FSubItemFont; }
    void SetSubItemFont(TFont* Value) { FSubItemFont->Assign(Value); }
    TFont* GetSubItemTitleFont() const { return FSubItemTitleFont; }
    void SetSubItemTitleFont(TFont* Value) { FSubItemTitleFont->Assign(Value); }
    TFont* GetSubMenuCaptionFont() const { return FSubMenuCaptionFont; }
    void SetSubMenuCaptionFont(TFont* Value) { FSubMenuCaptionFont->Assign(Value); }

private:
    bool FRounded = true;
    TFont* FFont;
    TFont* FSubItemFont;
    TFont* FSubItemTitleFont;
    bool FSystemFont = true;
    TFont* FSubMenuCaptionFont;
};

class TAdvCustomPreviewMenuStyler : public TComponent {
    T_PUBLISHED_CLASS(TAdvCustomPreviewMenuStyler, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvCustomPreviewMenuStyler(TComponent* AOwner);
    ~TAdvCustomPreviewMenuStyler() override;
    void Assign(TPersistent* Source) override;

    TGlowButtonAppearance* GetButtonAppearance() const { return FButtonAppearance; }
    void SetButtonAppearance(TGlowButtonAppearance* Value) { FButtonAppearance->Assign(Value); }
    TSelectionAppearance* GetMenuItemAppearance() const { return FMenuItemAppearance; }
    void SetMenuItemAppearance(TSelectionAppearance* Value) { FMenuItemAppearance->Assign(Value); }
    AdvPreviewMenu::TVistaBackground* GetFrameAppearance() const { return FFrameAppearance; }
    void SetFrameAppearance(AdvPreviewMenu::TVistaBackground* Value) { FFrameAppearance->Assign(Value); }
    TColor GetRightFrameColor() const { return FRightFrameColor; }
    void SetRightFrameColor(TColor Value) { FRightFrameColor = Value; }
    TColor GetLeftFrameColor() const { return FLeftFrameColor; }
    void SetLeftFrameColor(TColor Value) { FLeftFrameColor = Value; }
    TColor GetRightFrameBorderColor() const { return FRightFrameBorderColor; }
    void SetRightFrameBorderColor(TColor Value) { FRightFrameBorderColor = Value; }

private:
    TGlowButtonAppearance* FButtonAppearance;
    TSelectionAppearance* FMenuItemAppearance;
    AdvPreviewMenu::TVistaBackground* FFrameAppearance;
    TColor FRightFrameColor = 0xEEEAE9;
    TColor FLeftFrameColor = clWhite;
    TColor FRightFrameBorderColor = clGray;
};

// ---------------------------------------------------------------------------
// Action links

// What the links of the menu's items, sub-items and buttons share: a client
// of its own class, the action's enabled state, image and visibility
// followed while they agree, and checked state, group, help, hint and
// shortcut never followed.
template <class TClient>
class TPreviewItemActionLink : public TActionLink {
public:
    using TActionLink::TActionLink;
    TClient* GetClient() const { return FClient; }

protected:
    void AssignClient(TObject* AClient) override {
        FClient = dynamic_cast<TClient*>(AClient);
        if (AClient && !FClient) throw EInvalidCast(L"Invalid class typecast");
    }
    bool IsCheckedLinked() override { return false; }
    bool IsEnabledLinked() override {
        return TActionLink::IsEnabledLinked() && Shows(FClient, &TClient::GetEnabled, &TCustomAction::GetEnabled);
    }
    bool IsGroupIndexLinked() override { return false; }
    bool IsHelpContextLinked() override { return false; }
    bool IsHintLinked() override { return false; }
    bool IsImageIndexLinked() override {
        return TActionLink::IsImageIndexLinked() &&
               Shows(FClient, &TClient::GetImageIndex, &TCustomAction::GetImageIndex);
    }
    bool IsShortCutLinked() override { return false; }
    bool IsVisibleLinked() override {
        return TActionLink::IsVisibleLinked() && Shows(FClient, &TClient::GetVisible, &TCustomAction::GetVisible);
    }
    void SetImageIndex(int32_t Value) override {
        if (IsImageIndexLinked()) FClient->SetImageIndex(Value);
    }

    TClient* FClient = nullptr;
};

class TItemActionLink : public TPreviewItemActionLink<TAdvPreviewMenuItem> {
    T_CLASS(TItemActionLink, TActionLink)
public:
    using TPreviewItemActionLink::TPreviewItemActionLink;

protected:
    friend class TAdvPreviewMenuItem;
    bool IsOnExecuteLinked() override;
    void SetOnExecute(const TNotifyEvent& Value) override;
    bool IsCaptionLinked() override;
    void SetCaption(const String& Value) override;
    void SetEnabled(bool Value) override;
    void SetVisible(bool Value) override;
};

class TSubItemActionLink : public TPreviewItemActionLink<TAdvPreviewSubMenuItem> {
    T_CLASS(TSubItemActionLink, TActionLink)
public:
    using TPreviewItemActionLink::TPreviewItemActionLink;

protected:
    friend class TAdvPreviewSubMenuItem;
    bool IsOnExecuteLinked() override;
    void SetOnExecute(const TNotifyEvent& Value) override;
    bool IsCaptionLinked() override;
    void SetCaption(const String& Value) override;
    void SetEnabled(bool Value) override;
    void SetVisible(bool Value) override;
};

class TButtonItemActionLink : public TPreviewItemActionLink<TButtonCollectionItem> {
    T_CLASS(TButtonItemActionLink, TActionLink)
public:
    using TPreviewItemActionLink::TPreviewItemActionLink;

protected:
    friend class TButtonCollectionItem;
    bool IsOnExecuteLinked() override;
    void SetOnExecute(const TNotifyEvent&) override {}
    bool IsCaptionLinked() override;
    void SetCaption(const String& Value) override;
    void SetEnabled(bool) override {}
    void SetVisible(bool Value) override;
};

// ---------------------------------------------------------------------------
// Items

// One entry of the right column.
class TAdvPreviewSubMenuItem : public TCollectionItem {
    T_PUBLISHED_CLASS(TAdvPreviewSubMenuItem, TCollectionItem)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPreviewSubMenuItem(TCollection* Collection);
    ~TAdvPreviewSubMenuItem() override;
    void Assign(TPersistent* Source) override;
    String GetDisplayName() const override;
    virtual void InitiateAction();
    // OnClick when it differs from the action's handler, else the action,
    // else OnClick (Sender: the item). The handler may free the item.
    void Click();

    TBasicAction* GetAction() const;
    void SetAction(TBasicAction* Value);
    const String& GetTitle() const { return FTitle; }
    void SetTitle(const String& Value) {
        if (FTitle != Value) FTitle = Value;
    }
    const String& GetWideTitle() const { return FWideTitle; }
    void SetWideTitle(const String& Value) { FWideTitle = Value; }
    TStringList* GetNotes() const { return FNotes; }
    void SetNotes(TStringList* Value) { FNotes->Assign(Value); }
    const String& GetWideNotes() const { return FWideNotes; }
    void SetWideNotes(const String& Value) { FWideNotes = Value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { FImageIndex = Value; }
    TGDIPPicture* GetDisabledPicture() const { return FIDisabledPicture; }
    void SetDisabledPicture(TGDIPPicture* Value) { FIDisabledPicture->Assign(Value); }
    TGDIPPicture* GetPicture() const { return FIPicture; }
    void SetPicture(TGDIPPicture* Value) { FIPicture->Assign(Value); }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    bool GetSeparator() const { return FSeparator; }
    void SetSeparator(bool Value) { FSeparator = Value; }
    TPopupMenu* GetSubMenu() const { return FSubMenu; }
    // The menu lives elsewhere: the item, no component, has its preview menu
    // watch it, which forgets it in every item when it goes.
    void SetSubMenu(TPopupMenu* Value);
    const String& GetShortCutHint() const { return FShortCutHint; }
    void SetShortCutHint(const String& Value) { FShortCutHint = Value; }
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    // The panel shows this entry's key tip.
    bool GetShortCutHintShowing() const { return FShortCutHintShowing; }

    TNotifyEvent OnClick;

protected:
    friend class TSubItemActionLink;
    friend class TAdvPreviewMenuPanel;
    friend class TAdvPreviewMenu;
    // An action takes the item's enabled state, image, caption, visibility
    // and click handler.
    void AssignTo(TPersistent* Dest) override;
    virtual TBasicActionLinkClass GetActionLinkClass();
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    void DoActionChange(TObject* Sender);
    TAdvPreviewMenu* PreviewMenu() const;
    bool IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
    bool IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
    bool IsImageIndexStored() const { return !FActionLink || !FActionLink->IsImageIndexLinked(); }
    bool IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }
    bool IsOnClickStored() const { return !FActionLink || !FActionLink->IsOnExecuteLinked(); }

private:
    String FTitle;
    int32_t FImageIndex = -1;
    bool FEnabled = true;
    TGDIPPicture* FIPicture;
    TGDIPPicture* FIDisabledPicture;
    TAdvHintInfo* FOfficeHint;
    TStringList* FNotes;
    TPopupMenu* FSubMenu = nullptr;
    String FShortCutHint;
    bool FShortCutHintShowing = false;
    bool FVisible = true;
    TSubItemActionLink* FActionLink = nullptr;
    int32_t FTag = 0;
    String FWideTitle;
    String FWideNotes;
    bool FSeparator = false;
};

class TAdvPreviewSubMenuItems : public TCollection {
    T_CLASS(TAdvPreviewSubMenuItems, TCollection)
public:
    explicit TAdvPreviewSubMenuItems(TPersistent* AOwner);
    TAdvPreviewSubMenuItem* Add() { return static_cast<TAdvPreviewSubMenuItem*>(TCollection::Add()); }
    TAdvPreviewSubMenuItem* Insert(int Index) { return static_cast<TAdvPreviewSubMenuItem*>(TCollection::Insert(Index)); }
    TAdvPreviewSubMenuItem* GetItem(int Index) const {
        return static_cast<TAdvPreviewSubMenuItem*>(TCollection::GetItem(Index));
    }
    void SetItem(int Index, TAdvPreviewSubMenuItem* Value) { TCollection::SetItem(Index, Value); }
    TAdvPreviewSubMenuItem* Items(int Index) const { return GetItem(Index); }
    void InitiateActions();
    TAdvPreviewMenu* GetPreviewMenu() const { return FPreviewMenu; }
    void SetPreviewMenu(TAdvPreviewMenu* Value) { FPreviewMenu = Value; }

protected:
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
    TAdvPreviewMenu* FPreviewMenu = nullptr;
};

// One command of the left column.
class TAdvPreviewMenuItem : public TCollectionItem {
    T_PUBLISHED_CLASS(TAdvPreviewMenuItem, TCollectionItem)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPreviewMenuItem(TCollection* Collection);
    ~TAdvPreviewMenuItem() override;
    void Assign(TPersistent* Source) override;
    String GetDisplayName() const override;
    virtual void InitiateAction();
    void Click();

    TBasicAction* GetAction() const;
    void SetAction(TBasicAction* Value);
    bool GetCanSelect() const { return FCanSelect; }
    void SetCanSelect(bool Value) { FCanSelect = Value; }
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value);
    const String& GetWideCaption() const { return FWideCaption; }
    void SetWideCaption(const String& Value) { FWideCaption = Value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { FImageIndex = Value; }
    TGDIPPicture* GetDisabledPicture() const { return FIDisabledPicture; }
    void SetDisabledPicture(TGDIPPicture* Value) { FIDisabledPicture->Assign(Value); }
    TGDIPPicture* GetPicture() const { return FIPicture; }
    void SetPicture(TGDIPPicture* Value) { FIPicture->Assign(Value); }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    TAdvPreviewSubMenuItems* GetSubItems() const { return FSubItems; }
    void SetSubItems(TAdvPreviewSubMenuItems* Value) { FSubItems->Assign(Value); }
    const String& GetSubMenuCaption() const { return FSubMenuCaption; }
    void SetSubMenuCaption(const String& Value) { FSubMenuCaption = Value; }
    int32_t GetSubMenuItemHeight() const { return FSubMenuItemHeight; }
    void SetSubMenuItemHeight(int32_t Value) {
        if (Value >= 0) FSubMenuItemHeight = Value;
    }
    const String& GetWideSubMenuCaption() const { return FWideSubMenuCaption; }
    void SetWideSubMenuCaption(const String& Value) { FWideSubMenuCaption = Value; }
    bool GetSeparator() const { return FSeparator; }
    void SetSeparator(bool Value) { FSeparator = Value; }
    int32_t GetSubMenuItemSpacing() const { return FSubMenuItemSpacing; }
    void SetSubMenuItemSpacing(int32_t Value) { FSubMenuItemSpacing = Value; }
    const String& GetShortCutHint() const { return FShortCutHint; }
    void SetShortCutHint(const String& Value) { FShortCutHint = Value; }
    const String& GetShortCutSubItemsHint() const { return FShortCutSubItemsHint; }
    void SetShortCutSubItemsHint(const String& Value) { FShortCutSubItemsHint = Value; }
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }
    // The selected entry of the sub-items (painted checked), -1 for none.
    int32_t GetSubMenuItemIndex() const { return FSubMenuItemIndex; }
    void SetSubMenuItemIndex(int32_t Value) { FSubMenuItemIndex = Value; }
    bool GetShortCutHintShowing() const { return FShortCutHintShowing; }
    bool GetShortCutSubItemHintShowing() const { return FShortCutSubItemHintShowing; }

    TNotifyEvent OnClick;

protected:
    friend class TItemActionLink;
    friend class TAdvPreviewMenuPanel;
    friend class TAdvPreviewMenu;
    // An action takes the item's enabled state, image, caption, visibility
    // and click handler.
    void AssignTo(TPersistent* Dest) override;
    virtual TBasicActionLinkClass GetActionLinkClass();
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    void DoActionChange(TObject* Sender);
    TAdvPreviewMenu* PreviewMenu() const;
    bool IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
    bool IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
    bool IsImageIndexStored() const { return !FActionLink || !FActionLink->IsImageIndexLinked(); }
    bool IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }
    bool IsOnClickStored() const { return !FActionLink || !FActionLink->IsOnExecuteLinked(); }

private:
    String FCaption;
    String FWideCaption;
    int32_t FImageIndex = -1;
    bool FEnabled = true;
    TGDIPPicture* FIPicture;
    TGDIPPicture* FIDisabledPicture;
    TAdvHintInfo* FOfficeHint;
    TAdvPreviewSubMenuItems* FSubItems;
    String FSubMenuCaption;
    int32_t FSubMenuItemHeight = 0;
    String FWideSubMenuCaption;
    bool FSeparator = false;
    int32_t FSubMenuItemSpacing = 4;
    int32_t FSubMenuItemIndex = -1;
    bool FCanSelect = false;
    String FShortCutHint;
    String FShortCutSubItemsHint;
    bool FShortCutHintShowing = false;
    bool FShortCutSubItemHintShowing = false;
    int32_t FTag = 0;
    bool FVisible = true;
    TItemActionLink* FActionLink = nullptr;
};

class TAdvPreviewMenuItems : public TCollection {
    T_CLASS(TAdvPreviewMenuItems, TCollection)
public:
    explicit TAdvPreviewMenuItems(TPersistent* AOwner);
    TAdvPreviewMenuItem* Add() { return static_cast<TAdvPreviewMenuItem*>(TCollection::Add()); }
    TAdvPreviewMenuItem* Insert(int Index) { return static_cast<TAdvPreviewMenuItem*>(TCollection::Insert(Index)); }
    TAdvPreviewMenuItem* GetItem(int Index) const { return static_cast<TAdvPreviewMenuItem*>(TCollection::GetItem(Index)); }
    void SetItem(int Index, TAdvPreviewMenuItem* Value) { TCollection::SetItem(Index, Value); }
    TAdvPreviewMenuItem* Items(int Index) const { return GetItem(Index); }
    void InitiateActions();
    // The menu when the collection's owner is one.
    TAdvPreviewMenu* GetPreviewMenu() const;

protected:
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
};

// One bottom button.
class TButtonCollectionItem : public TCollectionItem {
    T_PUBLISHED_CLASS(TButtonCollectionItem, TCollectionItem)
    T_PUBLISHED_ACCESS
public:
    explicit TButtonCollectionItem(TCollection* Collection);
    ~TButtonCollectionItem() override;
    void Assign(TPersistent* Source) override;
    String GetDisplayName() const override;

    TBasicAction* GetAction() const;
    void SetAction(TBasicAction* Value);
    const String& GetCaption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    int32_t GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(int32_t Value) { FImageIndex = Value; }
    TGDIPPicture* GetDisabledPicture() const { return FIDisabledPicture; }
    void SetDisabledPicture(TGDIPPicture* Value) { FIDisabledPicture->Assign(Value); }
    TGDIPPicture* GetPicture() const { return FIPicture; }
    void SetPicture(TGDIPPicture* Value) { FIPicture->Assign(Value); }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }
    int32_t GetTag() const { return FTag; }
    void SetTag(int32_t Value) { FTag = Value; }
    TFont* GetFont() const { return FFont; }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    int32_t GetWidth() const { return FWidth; }
    void SetWidth(int32_t Value) { FWidth = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }

    AdvPreviewMenu::TButtonItemClickEvent OnClick;

protected:
    friend class TButtonItemActionLink;
    virtual TBasicActionLinkClass GetActionLinkClass();
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    void DoActionChange(TObject* Sender);
    TAdvPreviewMenu* PreviewMenu() const;

private:
    String FCaption;
    bool FEnabled = true;
    int32_t FImageIndex = -1;
    TGDIPPicture* FIPicture;
    TGDIPPicture* FIDisabledPicture;
    TAdvHintInfo* FOfficeHint;
    int32_t FTag = 0;
    TFont* FFont;
    int32_t FWidth = 75;
    bool FVisible = true;
    TButtonItemActionLink* FActionLink = nullptr;
};

class TButtonCollection : public TCollection {
    T_CLASS(TButtonCollection, TCollection)
public:
    explicit TButtonCollection(TPersistent* AOwner);
    TButtonCollectionItem* Add() { return static_cast<TButtonCollectionItem*>(TCollection::Add()); }
    TButtonCollectionItem* Insert(int Index) { return static_cast<TButtonCollectionItem*>(TCollection::Insert(Index)); }
    TButtonCollectionItem* GetItem(int Index) const {
        return static_cast<TButtonCollectionItem*>(TCollection::GetItem(Index));
    }
    void SetItem(int Index, TButtonCollectionItem* Value) { TCollection::SetItem(Index, Value); }
    TButtonCollectionItem* Items(int Index) const { return GetItem(Index); }
    TAdvPreviewMenu* GetPreviewMenu() const { return FPreviewMenu; }
    void SetPreviewMenu(TAdvPreviewMenu* Value) { FPreviewMenu = Value; }

protected:
    TPersistent* GetOwner() const override { return FOwner; }

private:
    TPersistent* FOwner;
    TAdvPreviewMenu* FPreviewMenu = nullptr;
};

// ---------------------------------------------------------------------------
// Page position of the right column.

class TMenuItemScroller : public TObject {
    T_CLASS(TMenuItemScroller, TObject)
public:
    int32_t GetMin() const { return FMin; }
    void SetMin(int32_t Value) {
        if (Value <= FMax) FMin = Value;
    }
    int32_t GetMax() const { return FMax; }
    void SetMax(int32_t Value) {
        if (Value >= FMin) FMax = Value;
    }
    int32_t GetPosition() const { return FPosition; }
    void SetPosition(int32_t Value) { FPosition = Value; }
    bool CanGoBack() const { return FMin < FPosition; }
    bool CanGoForward() const { return FPosition < FMax; }
    bool GetVisible() const { return CanGoBack() || CanGoForward(); }

private:
    int32_t FMin = 0;
    int32_t FMax = 0;
    int32_t FPosition = 0;
};

// ---------------------------------------------------------------------------
// The panel

class TAdvCustomPreviewMenuPanel : public TCustomControl {
    T_CLASS(TAdvCustomPreviewMenuPanel, TCustomControl)
public:
    explicit TAdvCustomPreviewMenuPanel(TComponent* AOwner) : TCustomControl(AOwner), FOwner(AOwner) {}
    // Lays the panel out; the menu's panel measures every item here.
    virtual void InitializeAndUpdate() {}

protected:
    TComponent* FOwner;
};

// Lays out, paints and drives the menu: the left column of commands, the
// right column (the menu's own list, or the sheet of the hot command's
// sub-items) and the bottom glow buttons.
class TAdvPreviewMenuPanel : public TAdvCustomPreviewMenuPanel {
    T_PUBLISHED_CLASS(TAdvPreviewMenuPanel, TAdvCustomPreviewMenuPanel)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPreviewMenuPanel(TComponent* AOwner);
    ~TAdvPreviewMenuPanel() override;
    void WndProc(TMessage& Message) override;

    TAdvPreviewMenu* GetAdvPreviewMenu() const { return FAdvPreviewMenu; }
    void SetAdvPreviewMenu(TAdvPreviewMenu* Value) { FAdvPreviewMenu = Value; }
    TAdvHintInfo* GetOfficeHint() const { return FOfficeHint; }
    void SetOfficeHint(TAdvHintInfo* Value) { FOfficeHint->Assign(Value); }

    // Layout and geometry (client coordinates; (-1,-1,-1,-1) or -1 when
    // there is no answer).
    void InitializeAndUpdate() override;
    TRect GetLeftFrameRect() const { return FLeftFrameRect; }
    TRect GetRightFrameRect() const { return FRightFrameRect; }
    TRect GetFrameRect() const;
    int GetVisibleItemIndex(int Index);
    int GetVisibleItemCount();
    TRect GetItemRect(int Index);
    TRect GetItemDropDownRect(int Index);
    TAdvPreviewSubMenuItems* GetCurrentSubItems();
    int GetVisibleSubItemIndex(int Index);
    int SubItemsTop() const;
    int GetVisibleSubItemCount(int Item);
    int GetSubItemFromVisibleIndex(int VisibleIndex);
    TRect GetSubMenuCaptionRect();
    TRect GetSubItemRect(int Index);
    TRect GetScrollUpRect();
    TRect GetScrollDownRect();
    TRect ScrollUpPlace();
    TRect ScrollDownPlace();
    void InvalidateItem(int Index);
    // The bottom glow buttons, one per Buttons entry.
    int ButtonCount() const { return static_cast<int>(FButtonList.size()); }
    TAdvGlowButton* GetButton(int Index) const;

    // Painting.
    void DrawItem(int Index, bool InvalidateOnly);
    void DrawItems();
    void DrawSubItem(int Index, bool InvalidateOnly, TCanvas* ACanvas = nullptr);
    void DrawSubMenu(TCanvas* ACanvas);
    void DrawRightFrame(TCanvas* ACanvas, bool WithSubMenu);
    void DrawScrollUpButton();
    void DrawScrollDownButton();
    void InvalidateScrollButtons();
    void DrawItemShortCutHint(int Index);
    void DrawItemSubItemsShortCutHint(int Index);
    void DrawSubItemShortCutHint(int Index);

    // Right-column sizing and scrolling.
    void MeasureMenuItems(int& Height, int& Width);
    void MeasureSubMenu(int Item, int& Height, TAdvPreviewSubMenuItems* Items, int& Width);
    void UpdateSubMenuItemHeight();
    void ResetSubMenuScroller();
    void UpdateSubMenuScroller();
    void EnsureSubItemVisible(int Index);
    int ScrollSubMenu(int Pages);
    void ScrollSubMenuUp() { ScrollSubMenu(-1); }
    void ScrollSubMenuDown() { ScrollSubMenu(1); }
    void ScrollSubMenuTo(int NewTop);
    TMenuItemScroller* GetSubMenuScroller() const { return FSubMenuScroller; }

    // Selection.
    void SetItemHot(int Index);
    void SetItemHotByKey(int Index);
    TSize MeasureNoteLine(TFont* Font, const String& Text);
    void SetSubMenuItem(int Index);
    void SetSubItemHot(int Index);
    void SetButtonHot(int Index);
    void SelectNextItem();
    void SelectPreviousItem();
    void SelectLastItem();
    void SelectNextSubItem();
    void SelectPreviousSubItem();
    void SelectLastSubItem();
    void SelectNextButton();
    void SelectFirstButton();
    bool IsFirstItem(int Index, bool SkipDisabled, bool SkipInvisible);
    bool IsLastItem(int Index, bool SkipDisabled, bool SkipInvisible);
    bool IsFirstSubItem(int Index, bool SkipDisabled, bool SkipInvisible);
    bool IsLastSubItem(int Index, bool SkipDisabled, bool SkipInvisible);
    bool IsFirstButton(int Index, bool SkipDisabled, bool SkipInvisible);
    int ItemAtPos(int X, int Y);
    int SubItemAtPos(int X, int Y);
    void ItemClick(int Index);
    void SubItemClick(int Index);
    void ButtonClick(TObject* Sender);
    void HideMenu();

    // Key tips.
    void ShowShortCutHints();
    void HideShortCutHints();
    void ShowSubItemShortCutHints();
    void HideSubItemShortCutHints();
    void ShowItemShortCutHint(int Index);
    void HideItemShortCutHint(int Index);
    void ShowItemSubItemsShortCutHint(int Index);
    void HideItemSubItemsShortCutHint(int Index);
    void ShowSubItemShortCutHint(int Index);
    void HideSubItemShortCutHint(int Index);
    bool GetShortCutItemHintShowing() const { return FShortCutItemHintShowing; }
    bool GetShortCutSubMenuItemHintShowing() const { return FShortCutSubMenuItemHintShowing; }

    // The class-library pop-up of a right entry.
    void ShowSubMenuPopup(int Index);
    void CloseSubMenuPopup();
    TRect GetPopupOverlapRect(TPopupMenu* Menu, TPoint& P);
    void ClickAtCursor();
    void MenuKeyDown(uint16_t Key);
    void MenuMouseMove(int X, int Y);
    // The thread's message-filter hook while the pop-up is open: its keys and
    // mouse moves reach the panel once the rest of the hook chain has seen
    // them and left them alone.
    void SubMenuPopupMessage(int Code, WPARAM WParam, MSG& Msg, LRESULT NextResult);

    // State, for the menu and for tests.
    int GetItemHot() const { return FItemHot; }
    int GetItemDown() const { return FItemDown; }
    int GetItemIndex() const { return FItemIndex; }
    int GetSubMenuItem() const { return FSubMenuItem; }
    int GetSubMenuItemHot() const { return FSubMenuItemHot; }
    int GetButtonHot() const { return FButtonHot; }
    int GetItemHeight() const { return FItemHeight; }
    int GetSubMenuItemHeight() const { return FSubMenuItemHeight; }
    int GetSubMenuCaptionHeight() const { return FSubMenuCaptionHeight; }
    int GetTopSubMenuItem() const { return FTopSubMenuItem; }
    int GetSubMenuVisibleItemCount() const { return FSubMenuVisibleItemCount; }
    TTimer* GetMouseTimer() const { return FMouseTimer; }
    bool GetShowingPopupMenu() const { return FShowingPopupMenu; }

protected:
    void Paint() override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    void CreateBottomButtons();
    void DrawItemContent(TCanvas* ACanvas, int Index, const TRect& R, TColor Text);
    void DrawSubItemContent(TCanvas* ACanvas, int Index, const TRect& R, TColor Text);
    friend class TPreviewMenuWindow;
    void CMMouseLeave(TMessage& Message);
    void CMDialogChar(TMessage& Message);
    void CMFocusChanged(TMessage& Message);
    void MouseTimerTick(TObject* Sender);
    void ButtonInternalClick(TObject* Sender);
    void ButtonKeyPress(TObject* Sender, wchar_t& Key);
    void ButtonKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void ButtonMouseEnter(TObject* Sender);
    void ShortCutKey(uint16_t Key);
    void DrawMenuButtonText(TCanvas* ACanvas, const TRect& R);
    // The background of a row in a state's colours.
    struct TRowColors {
        TColor Color, ColorTo, ColorMirror, ColorMirrorTo, Border;
        TGDIPGradient Gradient, GradientMirror;
        TColor Text;
    };
    void DrawRowBackground(TCanvas* ACanvas, const TRect& R, const TRowColors& C, uint8_t Part, bool NeedBoth);
    void DrawItemImage(TCanvas* ACanvas, TRect& T, const TRect& R, TGDIPPicture* Picture, TGDIPPicture* DisabledPicture,
                       TCustomImageList* Images, TCustomImageList* DisabledImages, int ImageIndex, bool Enabled);
    int LeftFrameWidth();
    int TopFrameHeight();
    int BottomFrameHeight();
    void ImageSize(TGDIPPicture* Picture, TGDIPPicture* DisabledPicture, TCustomImageList* Images,
                   TCustomImageList* DisabledImages, int ImageIndex, bool Enabled, int& W, int& H);

    TAdvPreviewMenu* FAdvPreviewMenu = nullptr;
    TRect FLeftFrameRect{0, 0, 0, 0};
    TRect FRightFrameRect{0, 0, 0, 0};
    int FItemIndex = -1;
    int FItemHot = -1;
    int FItemDown = -1;
    int FItemHeight = 12;
    int FImageSpace = 4;
    int FLineSpace = 2;
    std::vector<TAdvGlowButton*> FButtonList;
    int FSubMenuItem = -1;
    int FSubMenuItemHeight = 12;
    int FSubMenuItemHot = -1;
    int FSubMenuItemDown = -1;
    int FSubMenuCaptionHeight = 0;
    TPopupMenu* FSubMenuPopup = nullptr;
    bool FInternalHideSubMenuPopup = false;
    TAdvHintInfo* FOfficeHint;
    bool FIgnoreMouseDown = false;
    bool FShortCutItemHintShowing = false;
    bool FShortCutSubMenuItemHintShowing = false;
    String FShortCutChars;
    bool FButtonPartHot = false;
    bool FDropDownPartHot = false;
    bool FInternalClick = false;
    TTimer* FMouseTimer;
    bool FMouseSetHot = false;
    int FMouseItemHot = -1;
    TMenuItemScroller* FSubMenuScroller;
    int FSubMenuVisibleItemCount = 0;
    int FTopSubMenuItem = 0;
    bool FSubMenuScollUpHot = false;
    bool FSubMenuScollUpDown = false;
    bool FSubMenuScollDownHot = false;
    bool FSubMenuScollDownDown = false;
    bool FSubMenuScrolling = false;
    int FButtonHot = -1;
    TRect FPopupOverlapRect{-1, -1, -1, -1};
    bool FShowingPopupMenu = false;
    // The pop-up's first item is selected once; the mouse is followed only
    // when it moved.
    bool FPopupDownPosted = false;
    POINT FPopupLastPos{-1, -1};
};

// The borderless pop-up form that holds the panel; its owner is the menu's
// owner.
class TPreviewMenuWindow : public TAdvPopupForm, public IRibbonPaintContextOwner {
    T_CLASS(TPreviewMenuWindow, TAdvPopupForm)
public:
    // The menu's items are drawn as the ribbon of its button wants them.
    const TRibbonPaintContext& RibbonPaintContext() const override;
    explicit TPreviewMenuWindow(TComponent* AOwner);
    void WndProc(TMessage& Message) override;
    TAdvCustomPreviewMenuPanel* GetPreviewMenuPanel() const { return FPreviewMenuPanel; }
    void SetPreviewMenuPanel(TAdvCustomPreviewMenuPanel* Value);
    // Lays the panel out and takes its size.
    void UpdateSize();
    void UpdateWindowRegion();

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    // The panel, freed on its own, is forgotten.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // The menu's form keeps its active caption; the region is renewed.
    void PopupActivated() override;
    // Hides at once (and once more on the timer): the menu is no longer showing.
    void PopupDeactivated() override;

private:
    bool FShowBorder = false;
    TColor FBorderColor = clNone;
    TAdvCustomPreviewMenuPanel* FPreviewMenuPanel = nullptr;
};

// ---------------------------------------------------------------------------
// The component

class TAdvPreviewMenu : public TComponent, public IAdvShapeButtonMenu {
    T_PUBLISHED_CLASS(TAdvPreviewMenu, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvPreviewMenu(TComponent* AOwner);
    ~TAdvPreviewMenu() override;
    // Copies the items, buttons and settings of another menu.
    void Assign(TPersistent* Source) override;
    void Loaded() override;

    TAntiAlias GetAntiAlias() const { return FAntiAlias; }
    void SetAntiAlias(TAntiAlias Value) { FAntiAlias = Value; }
    TButtonCollection* GetButtons() const { return FButtons; }
    void SetButtons(TButtonCollection* Value) { FButtons->Assign(Value); }
    int32_t GetButtonSpacing() const { return FButtonSpacing; }
    void SetButtonSpacing(int32_t Value) { FButtonSpacing = Value; }
    int32_t GetButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(int32_t Value) { FButtonHeight = Value; }
    TAdvPreviewMenuItems* GetMenuItems() const { return FMenuItems; }
    void SetMenuItems(TAdvPreviewMenuItems* Value) { FMenuItems->Assign(Value); }
    int32_t GetMenuSpacing() const { return FMenuSpacing; }
    void SetMenuSpacing(int32_t Value) { FMenuSpacing = Value; }
    TCustomImageList* GetMenuImages() const { return FMenuImages; }
    void SetMenuImages(TCustomImageList* Value);
    TCustomImageList* GetMenuDisabledImages() const { return FMenuDisabledImages; }
    void SetMenuDisabledImages(TCustomImageList* Value);
    int32_t GetMenuWidth() const { return FMenuWidth; }
    void SetMenuWidth(int32_t Value) { FMenuWidth = Value; }
    const String& GetMenuText() const { return FMenuText; }
    void SetMenuText(const String& Value) { FMenuText = Value; }
    TFont* GetMenuFont() const { return FMenuFont; }
    void SetMenuFont(TFont* Value) {
        if (Value != FMenuFont) FMenuFont->Assign(Value);
    }
    int32_t GetSubMenuWidth() const { return FSubMenuWidth; }
    void SetSubMenuWidth(int32_t Value) { FSubMenuWidth = Value; }
    TAdvPreviewSubMenuItems* GetSubMenuItems() const { return FSubMenuItems; }
    void SetSubMenuItems(TAdvPreviewSubMenuItems* Value) { FSubMenuItems->Assign(Value); }
    const String& GetSubMenuCaption() const { return FSubMenuCaption; }
    void SetSubMenuCaption(const String& Value) { FSubMenuCaption = Value; }
    int32_t GetSubMenuItemHeight() const { return FSubMenuItemHeight; }
    void SetSubMenuItemHeight(int32_t Value) {
        if (Value != FSubMenuItemHeight && Value >= 0) FSubMenuItemHeight = Value;
    }
    const String& GetWideSubMenuCaption() const { return FWideSubMenuCaption; }
    void SetWideSubMenuCaption(const String& Value) { FWideSubMenuCaption = Value; }
    int32_t GetSubMenuItemSpacing() const { return FSubMenuItemSpacing; }
    void SetSubMenuItemSpacing(int32_t Value) { FSubMenuItemSpacing = Value; }
    TCustomImageList* GetSubMenuImages() const { return FSubMenuImages; }
    void SetSubMenuImages(TCustomImageList* Value);
    TCustomImageList* GetSubMenuDisabledImages() const { return FSubMenuDisabledImages; }
    void SetSubMenuDisabledImages(TCustomImageList* Value);
    TCustomImageList* GetButtonImages() const { return FButtonImages; }
    void SetButtonImages(TCustomImageList* Value);
    TCustomImageList* GetButtonDisabledImages() const { return FButtonDisabledImages; }
    void SetButtonDisabledImages(TCustomImageList* Value);
    TAdvCustomPreviewMenuStyler* GetStyler() const { return FStyler; }
    void SetStyler(TAdvCustomPreviewMenuStyler* Value);
    // The styler in use: Styler, else the internal one.
    TAdvCustomPreviewMenuStyler* GetCurrentStyler() const { return FCurrentStyler; }
    TAdvCustomPreviewMenuStyler* GetInternalStyler() const { return FInternalStyler; }
    bool GetShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }
    String GetVersion() const;
    void SetVersion(const String&) {}
    uint32_t GetVersionNr() const;

    // What the application button asks of its menu.
    void ShowMenu(int X, int Y);
    void HideMenu();
    void GetMenuWindowSize(int& Width, int& Height);
    bool MenuVisible() const;
    bool GetMenuShowing() const { return FMenuShowing; }
    void SetMenuButtonAppearance(TColor BorderColor, TColor InnerBorderColor, TColor Color, TColor ColorTo,
                                 TColor ColorMirror, TColor ColorMirrorTo, TColor ShapeColor, bool DefaultShape,
                                 TGDIPPicture* Picture, const String& AText, TFont* AFont);
    void ShowShortCutHints() override;
    void HideShortCutHints();
    // The application button's top-frame drawing and hiding (IAdvShapeButtonMenu).
    void SetShapeButtonEvents(const TDrawButtonFrameTopEvent& DrawButtonFrameTop,
                              const TNotifyEvent& PreviewHide) override {
        OnDrawButtonFrameTop = DrawButtonFrameTop;
        OnPreviewHide = PreviewHide;
    }
    // Forwards to the bound styler's IWinStyle.
    void ChangeStyle(bool AWin7, int32_t AStyle);
    // The scenic look and the tabs on glass are the process's switches: the
    // menu's frame, region and painting follow them whether an application
    // button shows the menu or code does, so the context a button gives
    // (IAdvShapeButtonMenu) is not kept.
    void SetRibbonPaintContext(const TRibbonPaintContext&) override {}
    const TRibbonPaintContext& GetRibbonPaintContext() const { return ProcessRibbonPaintContext(); }
    int GetLeftFrameWidth() const;
    int GetTopFrameHeight() const;
    int GetBottomFrameHeight() const { return FButtonHeight + 8; }
    // Repaints a left item while the menu is open.
    void UpdateMenuItem(int Index);

    TPreviewMenuWindow* GetMenuWindow() const { return FPreviewMenuWindow; }
    TAdvPreviewMenuPanel* GetMenuPanel() const { return FAdvPreviewMenuPanel; }

    AdvPreviewMenu::TButtonClickEvent OnButtonClick;
    AdvPreviewMenu::TMenuItemClickEvent OnMenuItemClick;
    AdvPreviewMenu::TSubMenuItemClickEvent OnSubMenuItemClick;
    AdvPreviewMenu::TMenuDrawItemEvent OnMenuDrawItem;
    AdvPreviewMenu::TSubMenuDrawItemEvent OnSubMenuDrawItem;
    // Written by the application button.
    AdvPreviewMenu::TDrawButtonFrameTopEvent OnDrawButtonFrameTop;
    TNotifyEvent OnPreviewHide;

    // The application button's look, as SetMenuButtonAppearance stored it.
    TColor GetMenuShapeColor() const { return FMenuShapeColor; }
    TColor GetMenuButtonColor() const { return FMenuButtonColor; }
    TColor GetMenuButtonColorTo() const { return FMenuButtonColorTo; }
    TColor GetMenuButtonColorMirror() const { return FMenuButtonColorMirror; }
    TColor GetMenuButtonColorMirrorTo() const { return FMenuButtonColorMirrorTo; }
    TColor GetMenuButtonInnerBorderColor() const { return FMenuButtonInnerBorderColor; }
    TColor GetMenuButtonBorderColor() const { return FMenuButtonBorderColor; }
    bool GetMenuDefaultShape() const { return FMenuDefaultShape; }
    TGDIPPicture* GetMenuPicture() const { return FMenuPicture; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TAdvPreviewMenuPanel;
    friend class TPreviewMenuWindow;
    void CreateMenuWindow();
    void UpdateItemsFromActions();
    void PreviewWindowHide(TObject* Sender);
    void PreviewWindowClose(TObject* Sender, TCloseAction& Action);

    TAntiAlias FAntiAlias = aaClearType;
    TButtonCollection* FButtons;
    int32_t FButtonSpacing = 4;
    int32_t FButtonHeight = 25;
    TAdvPreviewMenuItems* FMenuItems;
    int32_t FMenuSpacing = 8;
    TCustomImageList* FMenuImages = nullptr;
    TCustomImageList* FMenuDisabledImages = nullptr;
    int32_t FMenuWidth = 0;
    TColor FMenuShapeColor = clNone;
    TColor FMenuButtonColor = clNone;
    TColor FMenuButtonColorTo = clNone;
    TColor FMenuButtonColorMirror = clNone;
    TColor FMenuButtonColorMirrorTo = clNone;
    TColor FMenuButtonInnerBorderColor = clNone;
    TColor FMenuButtonBorderColor = clNone;
    String FMenuText;
    bool FMenuDefaultShape = false;
    TGDIPPicture* FMenuPicture = nullptr;
    TFont* FMenuFont;
    int32_t FSubMenuWidth = 0;
    TAdvPreviewSubMenuItems* FSubMenuItems;
    String FSubMenuCaption;
    int32_t FSubMenuItemHeight = 0;
    String FWideSubMenuCaption;
    int32_t FSubMenuItemSpacing = 0;
    TCustomImageList* FSubMenuImages = nullptr;
    TCustomImageList* FSubMenuDisabledImages = nullptr;
    TCustomImageList* FButtonImages = nullptr;
    TCustomImageList* FButtonDisabledImages = nullptr;
    TComponent* FOwner;
    TAdvCustomPreviewMenuStyler* FStyler = nullptr;
    TAdvCustomPreviewMenuStyler* FInternalStyler;
    TAdvCustomPreviewMenuStyler* FCurrentStyler;
    TPreviewMenuWindow* FPreviewMenuWindow = nullptr;
    TAdvPreviewMenuPanel* FAdvPreviewMenuPanel = nullptr;
    int32_t FTopFrameHeight = 16;
    int32_t FOffSetX = 10;
    bool FMenuShowing = false;
    bool FShowHint = false;
};
