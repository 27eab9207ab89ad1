#include "AdvMenus.h"

#include "ImgList.h"
#include "TypInfo.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// Appearance parts

void TGradientBar::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TGradientBar*>(Source)) {
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FGradientDirection = s->FGradientDirection;
        return;
    }
    TPersistent::Assign(Source);
}

void TIconBar::Assign(TPersistent* Source) {
    TGradientBar::Assign(Source);
    if (auto* s = dynamic_cast<TIconBar*>(Source)) FSize = s->FSize;
}

TSelectedItem::TSelectedItem() : TGradientBar(0x00D2BDB6, clNone), FFont(Create<TFont>()) {}
TSelectedItem::~TSelectedItem() { FreeAndNil(FFont); }

void TSelectedItem::Assign(TPersistent* Source) {
    TGradientBar::Assign(Source);
    if (auto* s = dynamic_cast<TSelectedItem*>(Source)) {
        FBorderColor = s->FBorderColor;
        FFont->Assign(s->FFont);
    }
}

TRootItem::TRootItem() : TGradientBar(clBtnFace, clNone), FFont(Create<TFont>()) {}
TRootItem::~TRootItem() { FreeAndNil(FFont); }

void TRootItem::Assign(TPersistent* Source) {
    TGradientBar::Assign(Source);
    if (auto* s = dynamic_cast<TRootItem*>(Source)) {
        FFont->Assign(s->FFont);
        FSelectedColor = s->FSelectedColor;
        FHoverColor = s->FHoverColor;
        FSelectedTextColor = s->FSelectedTextColor;
        FHoverTextColor = s->FHoverTextColor;
    }
}

// ---------------------------------------------------------------------------
// TCustomAdvMenuStyler

TCustomAdvMenuStyler::TCustomAdvMenuStyler(TComponent* AOwner)
    : TComponent(AOwner),
      FBackground(new TGradientBar(clWhite, clNone)),
      FIconBar(new TIconBar),
      FSelectedItem(new TSelectedItem),
      FRootItem(new TRootItem),
      FFont(Create<TFont>()) {
    NONCLIENTMETRICSW ncm{};
    ncm.cbSize = sizeof ncm;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0)) FFont->SetName(ncm.lfMenuFont.lfFaceName);
}

TCustomAdvMenuStyler::~TCustomAdvMenuStyler() {
    delete FBackground;
    delete FIconBar;
    delete FSelectedItem;
    delete FRootItem;
    FreeAndNil(FFont);
}

void TCustomAdvMenuStyler::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TCustomAdvMenuStyler*>(Source);
    if (!s) {
        TComponent::Assign(Source);
        return;
    }
    FBackground->Assign(s->FBackground);
    FIconBar->Assign(s->FIconBar);
    FSelectedItem->Assign(s->FSelectedItem);
    FRootItem->Assign(s->FRootItem);
    FFont->Assign(s->FFont);
    FMenuBorderColor = s->FMenuBorderColor;
    FSeparatorColor = s->FSeparatorColor;
    FAntiAlias = s->FAntiAlias;
}

namespace {
bool IsSeparator(TMenuItem* Item) { return Item->GetCaption() == L"-"; }
}  // namespace

void TCustomAdvMenuStyler::MeasureMenuItem(TMenuItem* Item, TCanvas* Canvas, int& Width, int& Height) const {
    if (IsSeparator(Item)) {
        Height = 5;
        return;
    }
    Canvas->GetFont()->Assign(FFont);
    SIZE sz{};
    String text = StripHotkey(Item->GetCaption());
    GetTextExtentPoint32W(Canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &sz);
    int iconSize = FIconBar->GetSize();
    Width = iconSize + 8 + sz.cx + 24;
    if (Item->GetShortCut() != 0) {
        String sc = ShortCutToText(Item->GetShortCut());
        GetTextExtentPoint32W(Canvas->GetHandle(), sc.c_str(), static_cast<int>(sc.size()), &sz);
        Width += sz.cx + 16;
    }
    Height = std::max<int>(iconSize, sz.cy + 6);
}

void TCustomAdvMenuStyler::DrawMenuItem(TMenuItem* Item, TCanvas* Canvas, const TRect& R, TOwnerDrawState State) const {
    HDC dc = Canvas->GetHandle();
    int iconSize = FIconBar->GetSize();
    // Window background and the icon column.
    DrawGradientRect(dc, R, FBackground->GetColor(), FBackground->GetColorTo(), true);
    TRect bar(R.Left, R.Top, R.Left + iconSize, R.Bottom);
    DrawGradientRect(dc, bar, FIconBar->GetColor(), FIconBar->GetColorTo(),
                     FIconBar->GetGradientDirection() == AdvMenus::gdVertical);
    if (IsSeparator(Item)) {
        int y = (R.Top + R.Bottom) / 2;
        Canvas->GetPen()->SetColor(FSeparatorColor);
        Canvas->MoveTo(R.Left + iconSize + 6, y);
        Canvas->LineTo(R.Right, y);
        return;
    }
    bool enabled = Item->GetEnabled() && !State.Contains(odDisabled) && !State.Contains(odGrayed);
    if (State.Contains(odSelected) && enabled) {
        TRect sel(R.Left + 1, R.Top, R.Right - 1, R.Bottom);
        DrawGradientRect(dc, sel, FSelectedItem->GetColor(), FSelectedItem->GetColorTo(), true);
        Canvas->GetBrush()->SetColor(FSelectedItem->GetBorderColor());
        Canvas->FrameRect(sel);
    }
    // The image of the item, from the item's or the menu's image list.
    if (TCustomImageList* images = Item->GetImageList()) {
        int index = Item->GetImageIndex();
        if (index >= 0 && index < images->GetCount())
            images->Draw(Canvas, R.Left + (iconSize - images->GetWidth()) / 2,
                         R.Top + (R.Height() - images->GetHeight()) / 2, index, enabled);
    }
    Canvas->GetFont()->Assign(FFont);
    Canvas->GetFont()->SetColor(enabled ? clMenuText : clGrayText);
    SetBkMode(dc, TRANSPARENT);
    RECT tr{R.Left + iconSize + 8, R.Top, R.Right - 8, R.Bottom};
    String text = Item->GetCaption();
    DrawTextW(Canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (Item->GetShortCut() != 0) {
        String sc = ShortCutToText(Item->GetShortCut());
        DrawTextW(Canvas->GetHandle(), sc.c_str(), static_cast<int>(sc.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
}

// ---------------------------------------------------------------------------
// TAdvPopupMenu

TAdvPopupMenu::TAdvPopupMenu(TComponent* AOwner) : TPopupMenu(AOwner) {
    FInternalStyler = new TCustomAdvMenuStyler(this);
    FInternalStyler->AfterConstruction();
    FInternalStyler->SetName(L"InternalMenuStyler");
    FInternalStyler->SetSubComponent(true);
    SetOwnerDraw(true);
}

TAdvPopupMenu::~TAdvPopupMenu() = default;

void TAdvPopupMenu::Loaded() {
    TPopupMenu::Loaded();
    PrepareItems();
}

void TAdvPopupMenu::SetMenuStyler(TCustomAdvMenuStyler* Value) {
    if (Value == GetCurrentMenuStyler()) return;
    if (FMenuStyler) FMenuStyler->RemoveFreeNotification(this);
    FMenuStyler = Value;
    if (Value) Value->FreeNotification(this);
    GetCurrentMenuStyler()->SetMenu(this);
}

void TAdvPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TPopupMenu::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FMenuStyler) FMenuStyler = nullptr;
    if (AComponent == FDisabledImages) FDisabledImages = nullptr;
}

void TAdvPopupMenu::Popup(int X, int Y) {
    PrepareItems();
    TPopupMenu::Popup(X, Y);
}

void TAdvPopupMenu::PrepareItems() {
    SetOwnerDraw(true);
    PrepareItem(GetItems());
}

void TAdvPopupMenu::PrepareItem(TMenuItem* Item) {
    for (int i = 0; i < Item->GetCount(); ++i) {
        TMenuItem* child = Item->GetItem(i);
        child->OnMeasureItem = TMenuMeasureItemEvent(this, &TAdvPopupMenu::ItemMeasure);
        child->OnAdvancedDrawItem = TAdvancedMenuDrawItemEvent(this, &TAdvPopupMenu::ItemAdvancedDraw);
        PrepareItem(child);
    }
}

void TAdvPopupMenu::ItemMeasure(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) GetCurrentMenuStyler()->MeasureMenuItem(item, ACanvas, Width, Height);
}

void TAdvPopupMenu::ItemAdvancedDraw(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State) {
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) GetCurrentMenuStyler()->DrawMenuItem(item, ACanvas, ARect, State);
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(TGradientBar) {
    P.Unit(L"AdvMenus");
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection);
}

T_PUBLISHED(TIconBar) {
    P.Unit(L"AdvMenus");
    P.Prop(L"Size", &C::GetSize, &C::SetSize).Default(24);
}

T_PUBLISHED(TSelectedItem) {
    P.Unit(L"AdvMenus");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
}

T_PUBLISHED(TRootItem) {
    P.Unit(L"AdvMenus");
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"SelectedColor", &C::GetSelectedColor, &C::SetSelectedColor).Type(TypeInfoTColor());
    P.Prop(L"HoverColor", &C::GetHoverColor, &C::SetHoverColor).Type(TypeInfoTColor());
    P.Prop(L"SelectedTextColor", &C::GetSelectedTextColor, &C::SetSelectedTextColor).Type(TypeInfoTColor());
    P.Prop(L"HoverTextColor", &C::GetHoverTextColor, &C::SetHoverTextColor).Type(TypeInfoTColor());
}

T_PUBLISHED(TCustomAdvMenuStyler) {
    P.Unit(L"AdvMenus");
    P.Prop(L"AntiAlias", &C::GetAntiAliasOrd, &C::SetAntiAliasOrd).Type(AntiAliasTypeInfo()).Default(1);
    P.Prop(L"Background", &C::GetBackground, &C::SetBackground);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"IconBar", &C::GetIconBar, &C::SetIconBar);
    P.Prop(L"MenuBorderColor", &C::GetMenuBorderColor, &C::SetMenuBorderColor).Type(TypeInfoTColor());
    P.Prop(L"RootItem", &C::GetRootItem, &C::SetRootItem);
    P.Prop(L"SelectedItem", &C::GetSelectedItem, &C::SetSelectedItem);
    P.Prop(L"SeparatorColor", &C::GetSeparatorColor, &C::SetSeparatorColor).Type(TypeInfoTColor());
}

T_PUBLISHED(TAdvPopupMenu) {
    P.Unit(L"AdvMenus");
    P.Prop(L"MenuStyler", &C::GetMenuStyler, &C::SetMenuStyler);
    P.Prop(L"DisabledImages", &C::GetDisabledImages, &C::SetDisabledImages);
}
