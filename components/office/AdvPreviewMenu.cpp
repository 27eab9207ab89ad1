#include "AdvPreviewMenu.h"

#include "TypInfo.h"

#include <algorithm>

using namespace AdvPreviewMenu;

namespace {

String SystemFontName() { return HasGetLocaleInfoEx() ? L"Segoe UI" : L"Tahoma"; }

// Height of the caption strip over the right column.
constexpr int kRightCaptionHeight = 26;
// Margin of the columns inside the frame.
constexpr int kFrameMargin = 6;

}  // namespace

// ---------------------------------------------------------------------------
// Appearances and styler

namespace AdvPreviewMenu {

void TVistaBackground::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TVistaBackground*>(Source)) {
        FSteps = s->FSteps;
        FColor = s->FColor;
        FColorTo = s->FColorTo;
        FColorMirror = s->FColorMirror;
        FColorMirrorTo = s->FColorMirrorTo;
        FBorderColor = s->FBorderColor;
        FCaptionBackground = s->FCaptionBackground;
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

}  // namespace AdvPreviewMenu

TSelectionAppearance::TSelectionAppearance()
    : FFont(Create<TFont>()), FSubItemFont(Create<TFont>()), FSubItemTitleFont(Create<TFont>()), FSubMenuCaptionFont(Create<TFont>()) {
    for (TFont* f : {FFont, FSubItemFont, FSubItemTitleFont, FSubMenuCaptionFont}) f->SetName(SystemFontName());
    FSubItemTitleFont->SetStyle(TFontStyles{fsBold});
    FSubMenuCaptionFont->SetStyle(TFontStyles{fsBold});
}

TSelectionAppearance::~TSelectionAppearance() {
    FreeAndNil(FFont);
    FreeAndNil(FSubItemFont);
    FreeAndNil(FSubItemTitleFont);
    FreeAndNil(FSubMenuCaptionFont);
}

void TSelectionAppearance::SetSystemFont(bool Value) {
    if (FSystemFont == Value) return;
    FSystemFont = Value;
    if (Value)
        for (TFont* f : {FFont, FSubItemFont, FSubItemTitleFont, FSubMenuCaptionFont}) f->SetName(SystemFontName());
}

void TSelectionAppearance::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TSelectionAppearance*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    FColor = s->FColor;
    FColorTo = s->FColorTo;
    FColorMirror = s->FColorMirror;
    FColorMirrorTo = s->FColorMirrorTo;
    FBorderColor = s->FBorderColor;
    FColorHot = s->FColorHot;
    FColorHotTo = s->FColorHotTo;
    FBorderColorHot = s->FBorderColorHot;
    FColorDown = s->FColorDown;
    FColorDownTo = s->FColorDownTo;
    FBorderColorDown = s->FBorderColorDown;
    FTextColor = s->FTextColor;
    FTextColorHot = s->FTextColorHot;
    FTextColorDown = s->FTextColorDown;
    FTextColorChecked = s->FTextColorChecked;
    FTextColorDisabled = s->FTextColorDisabled;
    FRounded = s->FRounded;
    FSystemFont = s->FSystemFont;
    FFont->Assign(s->FFont);
    FSubItemFont->Assign(s->FSubItemFont);
    FSubItemTitleFont->Assign(s->FSubItemTitleFont);
    FSubMenuCaptionFont->Assign(s->FSubMenuCaptionFont);
    Changed();
}

TAdvCustomPreviewMenuStyler::TAdvCustomPreviewMenuStyler(TComponent* AOwner)
    : TComponent(AOwner), FMenuItemAppearance(Create<TSelectionAppearance>()), FFrameAppearance(Create<AdvPreviewMenu::TVistaBackground>()) {}

TAdvCustomPreviewMenuStyler::~TAdvCustomPreviewMenuStyler() {
    FreeAndNil(FMenuItemAppearance);
    FreeAndNil(FFrameAppearance);
}

void TAdvCustomPreviewMenuStyler::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TAdvCustomPreviewMenuStyler*>(Source)) {
        FMenuItemAppearance->Assign(s->FMenuItemAppearance);
        FFrameAppearance->Assign(s->FFrameAppearance);
        FRightFrameColor = s->FRightFrameColor;
        FLeftFrameColor = s->FLeftFrameColor;
        FRightFrameBorderColor = s->FRightFrameBorderColor;
        return;
    }
    TComponent::Assign(Source);
}

// ---------------------------------------------------------------------------
// Items

TAdvPreviewSubMenuItem::TAdvPreviewSubMenuItem(TCollection* Collection)
    : TCollectionItem(Collection), FNotes(Create<TStringList>()), FOfficeHint(Create<TAdvHintInfo>()) {}

TAdvPreviewSubMenuItem::~TAdvPreviewSubMenuItem() {
    FreeAndNil(FNotes);
    FreeAndNil(FOfficeHint);
}

void TAdvPreviewSubMenuItem::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TAdvPreviewSubMenuItem*>(Source)) {
        FAction = s->FAction;
        FTitle = s->FTitle;
        FWideTitle = s->FWideTitle;
        FNotes->Assign(s->FNotes);
        FOfficeHint->Assign(s->FOfficeHint);
        FShortCutHint = s->FShortCutHint;
        FImageIndex = s->FImageIndex;
        FTag = s->FTag;
        FEnabled = s->FEnabled;
        FSeparator = s->FSeparator;
        FVisible = s->FVisible;
        OnClick = s->OnClick;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

void TAdvPreviewSubMenuItem::SetTitle(const String& Value) {
    if (FTitle == Value) return;
    FTitle = Value;
    Changed(false);
}

String TAdvPreviewSubMenuItem::GetDisplayName() const { return FTitle.empty() ? TCollectionItem::GetDisplayName() : FTitle; }

void TAdvPreviewSubMenuItem::Click() {
    if (FAction) {
        FAction->Execute();
        return;
    }
    if (OnClick) OnClick(this);
}

TAdvPreviewSubMenuItems::TAdvPreviewSubMenuItems(TPersistent* AOwner)
    : TCollection(CollectionItemClass<TAdvPreviewSubMenuItem>()), FOwner(AOwner) {}

void TAdvPreviewSubMenuItems::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (FPreviewMenu)
        if (TAdvPreviewMenuPanel* panel = FPreviewMenu->GetMenuPanel()) panel->Invalidate();
}

TAdvPreviewMenuItem::TAdvPreviewMenuItem(TCollection* Collection)
    : TCollectionItem(Collection), FOfficeHint(Create<TAdvHintInfo>()), FSubItems(new TAdvPreviewSubMenuItems(this)) {
    if (auto* items = dynamic_cast<TAdvPreviewMenuItems*>(Collection)) FSubItems->SetPreviewMenu(items->GetPreviewMenu());
}

TAdvPreviewMenuItem::~TAdvPreviewMenuItem() {
    FreeAndNil(FOfficeHint);
    delete FSubItems;
    FSubItems = nullptr;
}

void TAdvPreviewMenuItem::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TAdvPreviewMenuItem*>(Source)) {
        FAction = s->FAction;
        FCanSelect = s->FCanSelect;
        FCaption = s->FCaption;
        FWideCaption = s->FWideCaption;
        FOfficeHint->Assign(s->FOfficeHint);
        FSubItems->Assign(s->FSubItems);
        FSubMenuCaption = s->FSubMenuCaption;
        FShortCutHint = s->FShortCutHint;
        FImageIndex = s->FImageIndex;
        FSubMenuItemHeight = s->FSubMenuItemHeight;
        FSubMenuItemSpacing = s->FSubMenuItemSpacing;
        FTag = s->FTag;
        FEnabled = s->FEnabled;
        FSeparator = s->FSeparator;
        FVisible = s->FVisible;
        OnClick = s->OnClick;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

String TAdvPreviewMenuItem::DisplayCaption() const {
    if (!FCaption.empty()) return FCaption;
    if (auto* a = dynamic_cast<TCustomAction*>(FAction)) return a->GetCaption();
    return FWideCaption;
}

bool TAdvPreviewMenuItem::DisplayEnabled() const {
    if (auto* a = dynamic_cast<TCustomAction*>(FAction)) return FEnabled && a->GetEnabled();
    return FEnabled;
}

int32_t TAdvPreviewMenuItem::DisplayImageIndex() const {
    if (FImageIndex >= 0) return FImageIndex;
    if (auto* a = dynamic_cast<TCustomAction*>(FAction)) return a->GetImageIndex();
    return -1;
}

String TAdvPreviewMenuItem::GetDisplayName() const { return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption; }

void TAdvPreviewMenuItem::Click() {
    if (FAction) {
        FAction->Execute();
        return;
    }
    if (OnClick) OnClick(this);
}

TAdvPreviewMenuItems::TAdvPreviewMenuItems(TAdvPreviewMenu* AOwner)
    : TCollection(CollectionItemClass<TAdvPreviewMenuItem>()), FOwner(AOwner) {}

TPersistent* TAdvPreviewMenuItems::GetOwner() const { return FOwner; }

void TAdvPreviewMenuItems::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (TAdvPreviewMenuPanel* panel = FOwner->GetMenuPanel()) panel->Invalidate();
}

TButtonCollectionItem::TButtonCollectionItem(TCollection* Collection)
    : TCollectionItem(Collection), FOfficeHint(Create<TAdvHintInfo>()), FFont(Create<TFont>()) {}

TButtonCollectionItem::~TButtonCollectionItem() {
    FreeAndNil(FOfficeHint);
    FreeAndNil(FFont);
}

void TButtonCollectionItem::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TButtonCollectionItem*>(Source)) {
        FAction = s->FAction;
        FCaption = s->FCaption;
        FOfficeHint->Assign(s->FOfficeHint);
        FFont->Assign(s->FFont);
        FImageIndex = s->FImageIndex;
        FTag = s->FTag;
        FWidth = s->FWidth;
        FEnabled = s->FEnabled;
        FVisible = s->FVisible;
        OnClick = s->OnClick;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

String TButtonCollectionItem::GetDisplayName() const { return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption; }

void TButtonCollectionItem::Click() {
    if (FAction) {
        FAction->Execute();
        return;
    }
    TObject* sender = GetCollection() ? GetCollection()->Owner() : nullptr;
    if (OnClick) OnClick(sender, this);
}

TButtonCollection::TButtonCollection(TAdvPreviewMenu* AOwner)
    : TCollection(CollectionItemClass<TButtonCollectionItem>()), FOwner(AOwner) {}

TPersistent* TButtonCollection::GetOwner() const { return FOwner; }

// ---------------------------------------------------------------------------
// The panel

TAdvPreviewMenuPanel::TAdvPreviewMenuPanel(TComponent* AOwner, TAdvPreviewMenu* Menu)
    : TAdvCustomPreviewMenuPanel(AOwner), FMenu(Menu) {
    ControlStyle.Include(csOpaque);
}

TAdvPreviewSubMenuItems* TAdvPreviewMenuPanel::RightItems() {
    if (FSelectedItem >= 0 && FSelectedItem < FMenu->FMenuItems->Count()) {
        TAdvPreviewMenuItem* item = FMenu->FMenuItems->Items(FSelectedItem);
        if (item->GetSubItems()->Count() > 0) return item->GetSubItems();
    }
    return FMenu->FSubMenuItems;
}

String TAdvPreviewMenuPanel::RightCaption() {
    if (FSelectedItem >= 0 && FSelectedItem < FMenu->FMenuItems->Count()) {
        TAdvPreviewMenuItem* item = FMenu->FMenuItems->Items(FSelectedItem);
        if (item->GetSubItems()->Count() > 0) return item->GetSubMenuCaption();
    }
    return FMenu->FSubMenuCaption;
}

void TAdvPreviewMenuPanel::ArrangeItems() {
    HDC dc = GetDC(nullptr);
    TSelectionAppearance* ap = FMenu->GetCurrentStyler()->GetMenuItemAppearance();
    HGDIOBJ old = SelectObject(dc, ap->GetFont()->GetHandle());
    int left = 0;
    int imageWidth = FMenu->FMenuImages ? FMenu->FMenuImages->GetWidth() : 16;
    for (int i = 0; i < FMenu->FMenuItems->Count(); ++i) {
        String text = FMenu->FMenuItems->Items(i)->DisplayCaption();
        SIZE sz{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &sz);
        left = std::max<int>(left, sz.cx);
    }
    FLeftWidth = FMenu->FMenuWidth > 0 ? FMenu->FMenuWidth : std::max(150, left + imageWidth + 3 * FMenu->FMenuSpacing + 8);
    SelectObject(dc, ap->GetSubItemFont()->GetHandle());
    int right = 0;
    auto measure = [&](TAdvPreviewSubMenuItems* items) {
        for (int i = 0; i < items->Count(); ++i) {
            const String& t = items->Items(i)->GetTitle();
            SIZE sz{};
            GetTextExtentPoint32W(dc, t.c_str(), static_cast<int>(t.size()), &sz);
            right = std::max<int>(right, sz.cx);
        }
    };
    measure(FMenu->FSubMenuItems);
    for (int i = 0; i < FMenu->FMenuItems->Count(); ++i) measure(FMenu->FMenuItems->Items(i)->GetSubItems());
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    FRightWidth = FMenu->FSubMenuWidth > 0 ? FMenu->FSubMenuWidth : std::clamp(right + 24, 250, 600);
    FSubItemHeight = FMenu->FSubMenuItemHeight > 0 ? FMenu->FSubMenuItemHeight : 22;
    int leftHeight = 0;
    for (int i = 0; i < FMenu->FMenuItems->Count(); ++i)
        if (FMenu->FMenuItems->Items(i)->GetVisible()) leftHeight += FItemHeight + (FMenu->FMenuItems->Items(i)->GetSeparator() ? 4 : 0);
    int rightCount = FMenu->FSubMenuItems->Count();
    for (int i = 0; i < FMenu->FMenuItems->Count(); ++i) rightCount = std::max(rightCount, FMenu->FMenuItems->Items(i)->GetSubItems()->Count());
    int rightHeight = kRightCaptionHeight + rightCount * FSubItemHeight + 4;
    int body = std::max(leftHeight + 8, rightHeight);
    int width = kFrameMargin * 2 + FLeftWidth + FRightWidth;
    int height = FMenu->FTopFrameHeight + body + FMenu->FButtonHeight + 2 * FMenu->FButtonSpacing + 2;
    SetBounds(0, 0, width, height);
}

TRect TAdvPreviewMenuPanel::LeftItemRect(int Index) {
    int y = FMenu->FTopFrameHeight + 4;
    for (int i = 0; i < FMenu->FMenuItems->Count(); ++i) {
        TAdvPreviewMenuItem* item = FMenu->FMenuItems->Items(i);
        if (!item->GetVisible()) {
            if (i == Index) return TRect(-1, -1, -1, -1);
            continue;
        }
        if (i == Index) return TRect(kFrameMargin + 2, y, kFrameMargin + FLeftWidth - 2, y + FItemHeight);
        y += FItemHeight + (item->GetSeparator() ? 4 : 0);
    }
    return TRect(-1, -1, -1, -1);
}

TRect TAdvPreviewMenuPanel::RightCaptionRect() {
    int x = kFrameMargin + FLeftWidth;
    return TRect(x, FMenu->FTopFrameHeight, x + FRightWidth, FMenu->FTopFrameHeight + kRightCaptionHeight);
}

TRect TAdvPreviewMenuPanel::RightItemRect(int Index) {
    TAdvPreviewSubMenuItems* items = RightItems();
    if (Index < 0 || Index >= items->Count()) return TRect(-1, -1, -1, -1);
    TRect cap = RightCaptionRect();
    int y = cap.Bottom + 2 + Index * FSubItemHeight;
    return TRect(cap.Left + 4, y, cap.Right - 4, y + FSubItemHeight);
}

TRect TAdvPreviewMenuPanel::ButtonRect(int Index) {
    int right = FWidth - kFrameMargin;
    int top = FHeight - FMenu->FButtonHeight - FMenu->FButtonSpacing;
    for (int i = FMenu->FButtons->Count() - 1; i >= 0; --i) {
        TButtonCollectionItem* b = FMenu->FButtons->Items(i);
        if (!b->GetVisible()) continue;
        TRect r(right - b->GetWidth(), top, right, top + FMenu->FButtonHeight);
        if (i == Index) return r;
        right -= b->GetWidth() + FMenu->FButtonSpacing;
    }
    return TRect(-1, -1, -1, -1);
}

namespace {
bool Inside(const TRect& r, int X, int Y) { return r.Left >= 0 && X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom; }
}  // namespace

int TAdvPreviewMenuPanel::LeftItemAt(int X, int Y) {
    for (int i = 0; i < FMenu->FMenuItems->Count(); ++i)
        if (Inside(LeftItemRect(i), X, Y)) return i;
    return -1;
}

int TAdvPreviewMenuPanel::RightItemAt(int X, int Y) {
    for (int i = 0; i < RightItems()->Count(); ++i)
        if (Inside(RightItemRect(i), X, Y)) return i;
    return -1;
}

int TAdvPreviewMenuPanel::ButtonAt(int X, int Y) {
    for (int i = 0; i < FMenu->FButtons->Count(); ++i)
        if (Inside(ButtonRect(i), X, Y)) return i;
    return -1;
}

void TAdvPreviewMenuPanel::MouseMove(TShiftState Shift, int X, int Y) {
    TAdvCustomPreviewMenuPanel::MouseMove(Shift, X, Y);
    int left = LeftItemAt(X, Y), right = RightItemAt(X, Y), button = ButtonAt(X, Y);
    if (left >= 0) {
        TAdvPreviewMenuItem* item = FMenu->FMenuItems->Items(left);
        // A selectable item with sub-items shows them in the right column.
        if (item->GetCanSelect() && item->GetSubItems()->Count() > 0) FSelectedItem = left;
    }
    if (left != FHotLeft || right != FHotRight || button != FHotButton) {
        FHotLeft = left;
        FHotRight = right;
        FHotButton = button;
        Invalidate();
    }
}

void TAdvPreviewMenuPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TAdvCustomPreviewMenuPanel::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // Each click hides the menu and runs its item; nothing of the panel is
    // touched after that, since a handler may close the window it is on.
    TAdvPreviewMenu* menu = FMenu;
    if (int i = LeftItemAt(X, Y); i >= 0) {
        if (menu->FMenuItems->Items(i)->DisplayEnabled())
            menu->MenuItemClicked(i);
        return;
    }
    if (int i = RightItemAt(X, Y); i >= 0) {
        int selected = FSelectedItem;
        if (RightItems()->Items(i)->GetEnabled()) menu->SubMenuItemClicked(selected, i);
        return;
    }
    if (int i = ButtonAt(X, Y); i >= 0) {
        if (menu->FButtons->Items(i)->GetEnabled()) menu->ButtonClicked(i);
    }
}

bool TAdvPreviewMenuPanel::HandleKey(uint16_t Key) {
    TAdvPreviewMenu* menu = FMenu;
    int leftCount = menu->FMenuItems->Count();
    int rightCount = RightItems()->Count();
    auto step = [&](int from, int count, int dir, auto enabled) {
        for (int n = 0, i = from; n < count; ++n) {
            i = (i + dir + count) % count;
            if (enabled(i)) return i;
        }
        return from;
    };
    auto leftEnabled = [&](int i) {
        TAdvPreviewMenuItem* item = menu->FMenuItems->Items(i);
        return item->GetVisible() && item->DisplayEnabled() && !item->DisplayCaption().empty();
    };
    auto rightEnabled = [&](int i) { return RightItems()->Items(i)->GetVisible() && RightItems()->Items(i)->GetEnabled(); };
    switch (Key) {
    case VK_DOWN:
    case VK_UP: {
        int dir = Key == VK_DOWN ? 1 : -1;
        if (FHotRight >= 0 && rightCount > 0)
            FHotRight = step(FHotRight, rightCount, dir, rightEnabled);
        else if (leftCount > 0)
            FHotLeft = step(FHotLeft < 0 ? (dir > 0 ? -1 : 0) : FHotLeft, leftCount, dir, leftEnabled);
        Invalidate();
        return true;
    }
    case VK_RIGHT:
        if (rightCount > 0 && FHotRight < 0) {
            FHotRight = step(-1, rightCount, 1, rightEnabled);
            Invalidate();
        }
        return true;
    case VK_LEFT:
        if (FHotRight >= 0) {
            FHotRight = -1;
            Invalidate();
        }
        return true;
    case VK_RETURN:
        // As a click: nothing of the panel is touched afterwards.
        if (FHotRight >= 0) {
            menu->SubMenuItemClicked(FSelectedItem, FHotRight);
            return true;
        }
        if (FHotLeft >= 0 && leftEnabled(FHotLeft)) {
            menu->MenuItemClicked(FHotLeft);
            return true;
        }
        return true;
    default:
        return false;
    }
}

void TAdvPreviewMenuPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        Message.Result = 1;
        return;
    case CM_MOUSELEAVE:
        TAdvCustomPreviewMenuPanel::WndProc(Message);
        FHotLeft = FHotRight = FHotButton = -1;
        Invalidate();
        return;
    default:
        TAdvCustomPreviewMenuPanel::WndProc(Message);
    }
}

void TAdvPreviewMenuPanel::DrawItemBackground(TCanvas* ACanvas, const TRect& R, bool Hot) {
    TSelectionAppearance* ap = FMenu->GetCurrentStyler()->GetMenuItemAppearance();
    TColor from = Hot ? ap->GetColorHot() : ap->GetColor();
    TColor to = Hot ? ap->GetColorHotTo() : ap->GetColorTo();
    TColor border = Hot ? ap->GetBorderColorHot() : ap->GetBorderColor();
    DrawGradientRect(ACanvas->GetHandle(), R, from, to, true);
    if (border != clNone && (from != clNone || to != clNone)) {
        ACanvas->GetBrush()->SetColor(border);
        ACanvas->FrameRect(R);
    }
}

void TAdvPreviewMenuPanel::Paint() {
    TCanvas* canvas = GetCanvas();
    HDC dc = canvas->GetHandle();
    TAdvCustomPreviewMenuStyler* styler = FMenu->GetCurrentStyler();
    AdvPreviewMenu::TVistaBackground* frame = styler->GetFrameAppearance();
    TSelectionAppearance* ap = styler->GetMenuItemAppearance();
    TRect r(0, 0, FWidth, FHeight);
    // The frame: a two-part gradient with the border.
    DrawVistaGradient(canvas, r, FHeight / 2, 0, frame->GetBorderColor(), frame->GetColorMirrorTo(), frame->GetColorMirror(),
                      frame->GetColorTo(), frame->GetColor());
    TRect top(1, 1, FWidth - 1, FMenu->FTopFrameHeight);
    if (FMenu->OnDrawButtonFrameTop) {
        FMenu->OnDrawButtonFrameTop(FMenu, canvas, top);
    } else if (FMenu->FButtonColor != clNone) {
        // The application button's lower part, continued on the top frame
        // in the look it was given.
        TRect b(kFrameMargin, 0, kFrameMargin + 40, FMenu->FTopFrameHeight);
        DrawGradientRect(canvas->GetHandle(), b, FMenu->FButtonColor, FMenu->FButtonColorTo, true);
        if (FMenu->FButtonBorderColor != clNone) {
            canvas->GetBrush()->SetColor(FMenu->FButtonBorderColor);
            canvas->FrameRect(b);
        }
    }
    // The two columns.
    TRect leftCol(kFrameMargin, FMenu->FTopFrameHeight, kFrameMargin + FLeftWidth,
                  FHeight - FMenu->FButtonHeight - 2 * FMenu->FButtonSpacing);
    TRect rightCol(leftCol.Right, leftCol.Top, leftCol.Right + FRightWidth, leftCol.Bottom);
    canvas->GetBrush()->SetColor(styler->GetLeftFrameColor());
    canvas->FillRect(leftCol);
    canvas->GetBrush()->SetColor(styler->GetRightFrameColor());
    canvas->FillRect(rightCol);
    canvas->GetBrush()->SetColor(styler->GetRightFrameBorderColor());
    canvas->FrameRect(TRect(leftCol.Left, leftCol.Top, rightCol.Right, rightCol.Bottom));
    SetBkMode(dc, TRANSPARENT);
    // Left items.
    for (int i = 0; i < FMenu->FMenuItems->Count(); ++i) {
        TRect ir = LeftItemRect(i);
        if (ir.Left < 0) continue;
        TAdvPreviewMenuItem* item = FMenu->FMenuItems->Items(i);
        bool enabled = item->DisplayEnabled();
        bool hot = enabled && (i == FHotLeft || i == FSelectedItem);
        DrawItemBackground(canvas, ir, hot);
        int x = ir.Left + FMenu->FMenuSpacing;
        int image = item->DisplayImageIndex();
        TCustomImageList* images = (!enabled && FMenu->FMenuDisabledImages) ? FMenu->FMenuDisabledImages : FMenu->FMenuImages;
        if (images && image >= 0 && image < images->GetCount()) {
            images->Draw(canvas, x, ir.Top + (ir.Height() - images->GetHeight()) / 2, image, enabled);
            x += images->GetWidth() + FMenu->FMenuSpacing;
        } else {
            x += 16 + FMenu->FMenuSpacing;
        }
        canvas->GetFont()->Assign(ap->GetFont());
        canvas->GetFont()->SetColor(!enabled ? ap->GetTextColorDisabled() : hot ? ap->GetTextColorHot() : ap->GetTextColor());
        String text = item->DisplayCaption();
        RECT tr{x, ir.Top, ir.Right - 4, ir.Bottom};
        DrawTextW(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
        if (item->GetSeparator()) {
            canvas->GetPen()->SetColor(styler->GetRightFrameBorderColor());
            canvas->MoveTo(ir.Left + 4, ir.Bottom + 2);
            canvas->LineTo(ir.Right - 4, ir.Bottom + 2);
        }
    }
    // The right column: caption and entries.
    TRect cap = RightCaptionRect();
    canvas->GetBrush()->SetColor(frame->GetCaptionBackground());
    canvas->FillRect(TRect(cap.Left + 1, cap.Top + 1, cap.Right - 1, cap.Bottom));
    canvas->GetFont()->Assign(ap->GetSubMenuCaptionFont());
    canvas->GetFont()->SetColor(ap->GetTextColor());
    String caption = RightCaption();
    RECT ctr{cap.Left + 8, cap.Top, cap.Right - 4, cap.Bottom};
    DrawTextW(canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &ctr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
    TAdvPreviewSubMenuItems* items = RightItems();
    for (int i = 0; i < items->Count(); ++i) {
        TAdvPreviewSubMenuItem* sub = items->Items(i);
        if (!sub->GetVisible()) continue;
        TRect ir = RightItemRect(i);
        bool enabled = sub->GetEnabled();
        bool hot = enabled && i == FHotRight;
        DrawItemBackground(canvas, ir, hot);
        canvas->GetFont()->Assign(ap->GetSubItemFont());
        canvas->GetFont()->SetColor(!enabled ? ap->GetTextColorDisabled() : hot ? ap->GetTextColorHot() : ap->GetTextColor());
        // The position number as an accelerator, then the title.
        String text = std::to_wstring(i + 1) + L"  " + sub->GetTitle();
        RECT tr{ir.Left + 6, ir.Top, ir.Right - 4, ir.Bottom};
        DrawTextW(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_PATH_ELLIPSIS | DT_NOPREFIX);
    }
    // Bottom buttons.
    for (int i = 0; i < FMenu->FButtons->Count(); ++i) {
        TRect br = ButtonRect(i);
        if (br.Left < 0) continue;
        TButtonCollectionItem* b = FMenu->FButtons->Items(i);
        bool hot = b->GetEnabled() && i == FHotButton;
        DrawGradientRect(dc, br, hot ? ap->GetColorHot() : frame->GetColor(), hot ? ap->GetColorHotTo() : frame->GetColorTo(), true);
        canvas->GetBrush()->SetColor(hot ? ap->GetBorderColorHot() : frame->GetBorderColor());
        canvas->FrameRect(br);
        canvas->GetFont()->Assign(b->GetFont());
        canvas->GetFont()->SetColor(b->GetEnabled() ? clBlack : clGrayText);
        RECT tr{br.Left, br.Top, br.Right, br.Bottom};
        const String& text = b->GetCaption();
        DrawTextW(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

// ---------------------------------------------------------------------------
// The window

TPreviewMenuWindow::TPreviewMenuWindow(TComponent* AOwner, TAdvPreviewMenu* Menu)
    : TCustomForm(AOwner, 0), FMenu(Menu) {
    SetBorderStyle(bsNone);
    FPanel = new TAdvPreviewMenuPanel(this, Menu);
    FPanel->AfterConstruction();
    FPanel->SetParent(this);
}

void TPreviewMenuWindow::CreateParams(TCreateParams& Params) {
    TCustomForm::CreateParams(Params);
    Params.Style = WS_POPUP | WS_CLIPCHILDREN;
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WindowClass.style |= CS_DROPSHADOW;
}

void TPreviewMenuWindow::WndProc(TMessage& Message) {
    // Escape closes the menu.
    if ((Message.Msg == WM_KEYDOWN || Message.Msg == CM_DIALOGKEY) && Message.WParam == VK_ESCAPE) {
        FMenu->HideMenu();
        Message.Result = 1;
        return;
    }
    if (Message.Msg == WM_KEYDOWN || Message.Msg == CM_DIALOGKEY) {
        if (FPanel->HandleKey(static_cast<uint16_t>(Message.WParam))) {
            Message.Result = 1;
            return;
        }
    }
    TCustomForm::WndProc(Message);
    // Losing activation closes the menu, as a menu does.
    if (Message.Msg == WM_ACTIVATE && LOWORD(Message.WParam) == WA_INACTIVE && FMenu->MenuVisible()) FMenu->HideMenu();
}

// ---------------------------------------------------------------------------
// TAdvPreviewMenu

TAdvPreviewMenu::TAdvPreviewMenu(TComponent* AOwner)
    : TComponent(AOwner),
      FMenuItems(new TAdvPreviewMenuItems(this)),
      FSubMenuItems(new TAdvPreviewSubMenuItems(this)),
      FButtons(new TButtonCollection(this)),
      FMenuFont(Create<TFont>()) {
    FSubMenuItems->SetPreviewMenu(this);
    FInternalStyler = new TAdvCustomPreviewMenuStyler(this);
    FInternalStyler->AfterConstruction();
    FInternalStyler->SetName(L"InternalStyler");
    FInternalStyler->SetSubComponent(true);
}

TAdvPreviewMenu::~TAdvPreviewMenu() {
    // The window is owned by the menu's owner and may be gone already.
    if (FMenuWindow) {
        FMenuWindow->RemoveFreeNotification(this);
        FreeAndNil(FMenuWindow);
    }
    delete FMenuItems;
    delete FSubMenuItems;
    delete FButtons;
    FreeAndNil(FMenuFont);
}

void TAdvPreviewMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FMenuWindow) FMenuWindow = nullptr;
    if (AComponent == FStyler) FStyler = nullptr;
    if (AComponent == FMenuImages) FMenuImages = nullptr;
    if (AComponent == FMenuDisabledImages) FMenuDisabledImages = nullptr;
    if (AComponent == FSubMenuImages) FSubMenuImages = nullptr;
    if (AComponent == FButtonImages) FButtonImages = nullptr;
}

void TAdvPreviewMenu::SetStyler(TAdvCustomPreviewMenuStyler* Value) {
    if (FStyler == Value) return;
    if (FStyler) FStyler->RemoveFreeNotification(this);
    FStyler = Value;
    if (Value) Value->FreeNotification(this);
    if (TAdvPreviewMenuPanel* panel = GetMenuPanel()) panel->Invalidate();
}

#define PREVIEW_IMAGE_SETTER(Name_)                                \
    void TAdvPreviewMenu::Set##Name_(TCustomImageList* Value) {    \
        if (F##Name_) F##Name_->RemoveFreeNotification(this);      \
        F##Name_ = Value;                                          \
        if (Value) Value->FreeNotification(this);                  \
    }
PREVIEW_IMAGE_SETTER(MenuImages)
PREVIEW_IMAGE_SETTER(MenuDisabledImages)
PREVIEW_IMAGE_SETTER(SubMenuImages)
PREVIEW_IMAGE_SETTER(ButtonImages)
#undef PREVIEW_IMAGE_SETTER

TAdvPreviewMenuPanel* TAdvPreviewMenu::GetMenuPanel() const { return FMenuWindow ? FMenuWindow->GetPanel() : nullptr; }

void TAdvPreviewMenu::EnsureWindow() {
    if (FMenuWindow) return;
    FMenuWindow = new TPreviewMenuWindow(Owner(), this);
    FMenuWindow->AfterConstruction();
    FMenuWindow->FreeNotification(this);
}

void TAdvPreviewMenu::GetMenuWindowSize(int& Width, int& Height) {
    EnsureWindow();
    TAdvPreviewMenuPanel* panel = FMenuWindow->GetPanel();
    panel->ArrangeItems();
    FMenuWindow->SetClientWidth(panel->GetWidth());
    FMenuWindow->SetClientHeight(panel->GetHeight());
    Width = panel->GetWidth();
    Height = panel->GetHeight();
}

void TAdvPreviewMenu::ShowMenu(int X, int Y) {
    int w = 0, h = 0;
    GetMenuWindowSize(w, h);
    FMenuWindow->SetBounds(X, Y, w, h);
    FMenuWindow->GetPanel()->ResetHot();
    FMenuShowing = true;
    FMenuWindow->Show();
    FMenuWindow->GetPanel()->Invalidate();
}

void TAdvPreviewMenu::ChangeStyle(bool AWin7, int32_t AStyle) {
    if (auto* win = dynamic_cast<IWinStyle*>(GetCurrentStyler())) win->ChangeStyle(AWin7, AStyle);
}

void TAdvPreviewMenu::HideMenu() {
    if (!FMenuWindow || !FMenuShowing) return;
    FMenuShowing = false;
    FMenuWindow->Hide();
    DoPreviewHide();
}

void TAdvPreviewMenu::DoPreviewHide() {
    if (OnPreviewHide) OnPreviewHide(this);
}

bool TAdvPreviewMenu::MenuVisible() const { return FMenuWindow && FMenuShowing && FMenuWindow->GetVisible(); }

void TAdvPreviewMenu::SetMenuButtonAppearance(TColor BorderColor, TColor InnerBorderColor, TColor Color, TColor ColorTo,
                                              TColor ColorMirror, TColor ColorMirrorTo, TColor ShapeColor,
                                              bool DefaultShape, TGDIPPicture* Picture, const String& AText,
                                              TFont* AFont) {
    (void)InnerBorderColor;
    (void)ColorMirror;
    (void)ColorMirrorTo;
    (void)ShapeColor;
    (void)DefaultShape;
    (void)Picture;
    (void)AText;
    (void)AFont;
    FButtonBorderColor = BorderColor;
    FButtonColor = Color;
    FButtonColorTo = ColorTo;
    FButtonText = AText;
    if (TAdvPreviewMenuPanel* panel = GetMenuPanel()) panel->Invalidate();
}

void TAdvPreviewMenu::MenuItemClicked(int Index) {
    HideMenu();
    TAdvPreviewMenuItem* item = FMenuItems->Items(Index);
    auto onMenuItemClick = OnMenuItemClick;
    item->Click();
    if (onMenuItemClick) onMenuItemClick(this, Index);
}

void TAdvPreviewMenu::SubMenuItemClicked(int ItemIndex, int SubIndex) {
    HideMenu();
    TAdvPreviewSubMenuItems* items = FSubMenuItems;
    if (ItemIndex >= 0 && ItemIndex < FMenuItems->Count() && FMenuItems->Items(ItemIndex)->GetSubItems()->Count() > 0)
        items = FMenuItems->Items(ItemIndex)->GetSubItems();
    auto onSubClick = OnSubMenuItemClick;
    items->Items(SubIndex)->Click();
    if (onSubClick) onSubClick(this, ItemIndex, SubIndex);
}

void TAdvPreviewMenu::ButtonClicked(int Index) {
    HideMenu();
    auto onButtonClick = OnButtonClick;
    FButtons->Items(Index)->Click();
    if (onButtonClick) onButtonClick(this, Index);
}

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(AdvPreviewMenu::TVistaBackground) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"CaptionBackground", &C::GetCaptionBackground, &C::SetCaptionBackground).Type(TypeInfoTColor());
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"Steps", &C::GetSteps, &C::SetSteps).Default(64);
}

T_PUBLISHED(TSelectionAppearance) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor());
    P.Prop(L"BorderColorHot", &C::GetBorderColorHot, &C::SetBorderColorHot).Type(TypeInfoTColor());
    P.Prop(L"BorderColorDown", &C::GetBorderColorDown, &C::SetBorderColorDown).Type(TypeInfoTColor());
    P.Prop(L"Color", &C::GetColor, &C::SetColor).Type(TypeInfoTColor());
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorMirror", &C::GetColorMirror, &C::SetColorMirror).Type(TypeInfoTColor());
    P.Prop(L"ColorMirrorTo", &C::GetColorMirrorTo, &C::SetColorMirrorTo).Type(TypeInfoTColor());
    P.Prop(L"ColorHot", &C::GetColorHot, &C::SetColorHot).Type(TypeInfoTColor());
    P.Prop(L"ColorHotTo", &C::GetColorHotTo, &C::SetColorHotTo).Type(TypeInfoTColor());
    P.Prop(L"ColorDown", &C::GetColorDown, &C::SetColorDown).Type(TypeInfoTColor());
    P.Prop(L"ColorDownTo", &C::GetColorDownTo, &C::SetColorDownTo).Type(TypeInfoTColor());
    P.Prop(L"SystemFont", &C::GetSystemFont, &C::SetSystemFont).Default(true);
    P.Prop(L"TextColorHot", &C::GetTextColorHot, &C::SetTextColorHot).Type(TypeInfoTColor());
    P.Prop(L"TextColorDown", &C::GetTextColorDown, &C::SetTextColorDown).Type(TypeInfoTColor());
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"SubMenuCaptionFont", &C::GetSubMenuCaptionFont, &C::SetSubMenuCaptionFont);
    P.Prop(L"SubItemTitleFont", &C::GetSubItemTitleFont, &C::SetSubItemTitleFont);
    P.Prop(L"SubItemFont", &C::GetSubItemFont, &C::SetSubItemFont);
    P.Prop(L"TextColor", &C::GetTextColor, &C::SetTextColor).Type(TypeInfoTColor());
    P.Prop(L"TextColorChecked", &C::GetTextColorChecked, &C::SetTextColorChecked).Type(TypeInfoTColor());
    P.Prop(L"TextColorDisabled", &C::GetTextColorDisabled, &C::SetTextColorDisabled).Type(TypeInfoTColor());
    P.Prop(L"Rounded", &C::GetRounded, &C::SetRounded);
}

T_PUBLISHED(TAdvCustomPreviewMenuStyler) {
    P.Unit(L"AdvPreviewMenu");
}

T_PUBLISHED(TAdvPreviewSubMenuItem) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"Action", &C::GetAction, &C::SetAction);
    P.Prop(L"Title", &C::GetTitle, &C::SetTitle);
    P.Prop(L"WideTitle", &C::GetWideTitle, &C::SetWideTitle);
    P.Prop(L"Notes", &C::GetNotes, &C::SetNotes);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"Separator", &C::GetSeparator, &C::SetSeparator);
    P.Prop(L"ShortCutHint", &C::GetShortCutHint, &C::SetShortCutHint);
    P.Prop(L"Tag", &C::GetTag, &C::SetTag).Default(0);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible);
    P.Prop(L"OnClick", &C::OnClick);
}

T_PUBLISHED(TAdvPreviewMenuItem) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"Action", &C::GetAction, &C::SetAction);
    P.Prop(L"CanSelect", &C::GetCanSelect, &C::SetCanSelect);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"WideCaption", &C::GetWideCaption, &C::SetWideCaption);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"SubItems", &C::GetSubItems, &C::SetSubItems);
    P.Prop(L"SubMenuCaption", &C::GetSubMenuCaption, &C::SetSubMenuCaption);
    P.Prop(L"SubMenuItemHeight", &C::GetSubMenuItemHeight, &C::SetSubMenuItemHeight).Default(0);
    P.Prop(L"Separator", &C::GetSeparator, &C::SetSeparator);
    P.Prop(L"SubMenuItemSpacing", &C::GetSubMenuItemSpacing, &C::SetSubMenuItemSpacing);
    P.Prop(L"ShortCutHint", &C::GetShortCutHint, &C::SetShortCutHint);
    P.Prop(L"Tag", &C::GetTag, &C::SetTag).Default(0);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible);
    P.Prop(L"OnClick", &C::OnClick);
}

T_PUBLISHED(TButtonCollectionItem) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"Action", &C::GetAction, &C::SetAction);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"Enabled", &C::GetEnabled, &C::SetEnabled).Default(true);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"OfficeHint", &C::GetOfficeHint, &C::SetOfficeHint);
    P.Prop(L"Tag", &C::GetTag, &C::SetTag).Default(0);
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"Width", &C::GetWidth, &C::SetWidth);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(true);
    P.Prop(L"OnClick", &C::OnClick);
}

T_PUBLISHED(TAdvPreviewMenu) {
    P.Unit(L"AdvPreviewMenu");
    P.Prop(L"AntiAlias", &C::GetAntiAliasOrd, &C::SetAntiAliasOrd).Type(AntiAliasTypeInfo()).Default(1);
    P.Prop(L"Buttons", &C::GetButtons, &C::SetButtons);
    P.Prop(L"ButtonSpacing", &C::GetButtonSpacing, &C::SetButtonSpacing);
    P.Prop(L"ButtonHeight", &C::GetButtonHeight, &C::SetButtonHeight);
    P.Prop(L"MenuItems", &C::GetMenuItems, &C::SetMenuItems);
    P.Prop(L"MenuSpacing", &C::GetMenuSpacing, &C::SetMenuSpacing);
    P.Prop(L"MenuImages", &C::GetMenuImages, &C::SetMenuImages);
    P.Prop(L"MenuDisabledImages", &C::GetMenuDisabledImages, &C::SetMenuDisabledImages);
    P.Prop(L"MenuWidth", &C::GetMenuWidth, &C::SetMenuWidth);
    P.Prop(L"MenuText", &C::GetMenuText, &C::SetMenuText);
    P.Prop(L"MenuFont", &C::GetMenuFont, &C::SetMenuFont);
    P.Prop(L"SubMenuWidth", &C::GetSubMenuWidth, &C::SetSubMenuWidth);
    P.Prop(L"SubMenuItems", &C::GetSubMenuItems, &C::SetSubMenuItems);
    P.Prop(L"SubMenuCaption", &C::GetSubMenuCaption, &C::SetSubMenuCaption);
    P.Prop(L"SubMenuItemHeight", &C::GetSubMenuItemHeight, &C::SetSubMenuItemHeight).Default(0);
    P.Prop(L"WideSubMenuCaption", &C::GetWideSubMenuCaption, &C::SetWideSubMenuCaption);
    P.Prop(L"SubMenuItemSpacing", &C::GetSubMenuItemSpacing, &C::SetSubMenuItemSpacing);
    P.Prop(L"SubMenuImages", &C::GetSubMenuImages, &C::SetSubMenuImages);
    P.Prop(L"ButtonImages", &C::GetButtonImages, &C::SetButtonImages);
    P.Prop(L"Styler", &C::GetStyler, &C::SetStyler);
    P.Prop(L"ShowHint", &C::GetShowHint, &C::SetShowHint);
    P.Prop(L"TopFrameHeight", &C::GetTopFrameHeight, &C::SetTopFrameHeight);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Stored(false);
    P.Prop(L"OnButtonClick", &C::OnButtonClick);
    P.Prop(L"OnMenuItemClick", &C::OnMenuItemClick);
    P.Prop(L"OnSubMenuItemClick", &C::OnSubMenuItemClick);
    P.Prop(L"OnDrawButtonFrameTop", &C::OnDrawButtonFrameTop);
    P.Prop(L"OnPreviewHide", &C::OnPreviewHide);
}
