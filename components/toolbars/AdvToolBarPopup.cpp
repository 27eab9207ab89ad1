// The owner-drawn popup panel: entries in a tree, one borderless window per
// level, painted with a menu styler's colours and glyphs; and the action
// link of toolbar buttons.
#include "AdvToolBarPopup.h"

#include "AdvGlowButton.h"
#include "AdvSharedDraw.h"
#include <windowsx.h>
#include "TypInfo.h"

#include <algorithm>

void PaintPopupBackground(TCanvas* Canvas, int Width, int Height, TColor Color, TColor ColorTo,
                          TGradientDirection Direction, TColor BorderColor) {
    if (ColorTo != clNone) DrawGradient(Canvas, Color, ColorTo, 40, TRect(0, 0, Width, Height), Direction == gdHorizontal);
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->GetPen()->SetColor(BorderColor);
    Canvas->MoveTo(0, 0);
    Canvas->LineTo(0, Height);
    Canvas->MoveTo(0, 0);
    Canvas->LineTo(Width - 1, 0);
    Canvas->MoveTo(0, Height - 1);
    Canvas->LineTo(Width - 1, Height - 1);
    Canvas->MoveTo(Width - 1, Height);
    Canvas->LineTo(Width - 1, -1);
}

namespace {

// Text extents in a font, without needing the control's own window.
int TextWidthIn(TFont* Font, const String& Text) { return TTextMeasure(Font).TextExtent(Text).cx; }

void FillColumn(TCanvas* Canvas, const TRect& R, TColor Color, TColor ColorTo) {
    if (Color == clNone || ColorTo == clNone) {
        if (Color == clNone) return;
        Canvas->GetBrush()->SetStyle(bsSolid);
        Canvas->GetBrush()->SetColor(Color);
        Canvas->GetPen()->SetColor(Color);
        Canvas->Rectangle(R);
    } else {
        DrawGradient(Canvas, Color, ColorTo, 40, R, true);
    }
}

// Draws Graphic centred in R when it fits, else stretched over R.
void DrawFitted(TCanvas* Canvas, const TRect& R, TGraphic* Graphic) {
    const int w = Graphic->GetWidth(), h = Graphic->GetHeight();
    if (w <= RectWidth(R) && h <= RectHeight(R))
        Canvas->Draw(R.Left + (RectWidth(R) - w) / 2, R.Top + (RectHeight(R) - h) / 2, Graphic);
    else
        Canvas->StretchDraw(R, Graphic);
}

}  // namespace

// ---------------------------------------------------------------------------
// TATBMenuItem

TATBMenuItem::~TATBMenuItem() { Clear(); }

TATBMenuItem* TATBMenuItem::Add() {
    auto* item = new TATBMenuItem;
    item->FParentItem = this;
    FItems.push_back(item);
    return item;
}

void TATBMenuItem::Clear() {
    std::vector<TATBMenuItem*> items;
    items.swap(FItems);
    for (TATBMenuItem* item : items) delete item;
}

TATBMenuItem* TATBMenuItem::GetItem(int Index) const {
    if (Index < 0 || Index >= GetCount()) throw EListError(Format(L"List index out of bounds (%d)", {Index}));
    return FItems[static_cast<size_t>(Index)];
}

// ---------------------------------------------------------------------------
// TATBCustomPopupPanel

TATBCustomPopupPanel::TATBCustomPopupPanel(TComponent* AOwner) : TCustomPanel(AOwner), FOwner(AOwner) {
    SetBevelOuter(bvNone);
    SetBevelWidth(1);
    SetColor(0x00F7F8F9);
    SetShowCaption(false);
}

void TATBCustomPopupPanel::Paint() {
    TCustomPanel::Paint();
    PaintPopupBackground(GetCanvas(), GetWidth(), GetHeight(), GetColor(), FColorTo, FGradientDirection,
                         FWindowBorderColor);
}

void FreeDetachedPopup(TATBPopupWindow*& Window) {
    if (!Window) return;
    TATBPopupWindow* w = Window;
    Window = nullptr;
    w->OnHide = nullptr;
    w->OnDeActivateHide = nullptr;
    Free(w);
}

// ---------------------------------------------------------------------------
// TATBPopupPanel

TATBPopupPanel::TATBPopupPanel(TComponent* AOwner) : TATBCustomPopupPanel(AOwner) {}

TATBPopupPanel::~TATBPopupPanel() {
    // The next level's window points its events back at this panel: it goes
    // now, cut loose first, before this panel stops being whole.
    FreeDetachedPopup(FItemPopup);
}

TATBPopupWindow* TATBPopupPanel::OwnWindow() const { return dynamic_cast<TATBPopupWindow*>(GetParent()); }

void TATBPopupPanel::SetItems(TATBMenuItem* Value) {
    FItems = Value;
    ArrangeItems();
}

void TATBPopupPanel::ArrangeItems() {
    if (!FItems) return;
    int w = 0;
    for (int i = 0; i < FItems->GetCount(); ++i) {
        TATBMenuItem* item = FItems->GetItem(i);
        w = std::max(w, TextWidthIn(GetFont(), item->GetCaption()) + 7);
        if (item->HasChildren()) w += 30;
    }
    for (int i = 0; i < FItems->GetCount() && !FShowImageBar; ++i) {
        TObject* o = FItems->GetItem(i)->GetObjects();
        if (auto* b = dynamic_cast<TAdvCustomToolBarButton*>(o)) {
            if (b->GetImageIndex() >= 0 || !b->GetGlyph()->GetEmpty()) FShowImageBar = true;
        } else if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(o)) {
            if (g->GetImageIndex() >= 0 || (g->GetPicture() && !g->GetPicture()->GetEmpty())) {
                FShowImageBar = true;
            } else if (auto* a = dynamic_cast<TCustomAction*>(g->GetAction());
                       a && a->GetActionList() && a->GetImageIndex() >= 0) {
                FShowImageBar = true;
            }
        }
    }
    if (FAdvMenuStyler && FShowIconBar) w += FAdvMenuStyler->GetIconBar()->GetSize();
    if (FShowImageBar) w += FImageBarSize;
    w = std::max(w, 70);
    int y = FMarginY;
    for (int i = 0; i < FItems->GetCount(); ++i) {
        FItems->GetItem(i)->SetBoundRect(TRect(FMarginX, y, FMarginX + w, y + FItemHeight));
        y += FItemHeight + FMarginY;
    }
    SetWidth(w + 2 * FMarginX);
    SetHeight(y);
}

int TATBPopupPanel::IndexOfItemAt(int X, int Y) {
    if (!FItems) return -1;
    for (int i = 0; i < FItems->GetCount(); ++i) {
        const TRect& r = FItems->GetItem(i)->GetBoundRect();
        if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) return i;
    }
    return -1;
}

void TATBPopupPanel::ToggleCheck(int Index) {
    if (!FItems || Index < 0 || Index >= FItems->GetCount()) return;
    TATBMenuItem* item = FItems->GetItem(Index);
    auto* control = dynamic_cast<TControl*>(item->GetObjects());
    if (!control) return;
    control->SetVisible(!control->GetVisible());
    item->SetChecked(control->GetVisible());
    InvalidateItem(Index);
}

void TATBPopupPanel::InvalidateItem(int ItemIndex) {
    if (!FItems || ItemIndex < 0 || ItemIndex >= FItems->GetCount() || !HandleAllocated()) return;
    const TRect& r = FItems->GetItem(ItemIndex)->GetBoundRect();
    RECT rc{r.Left, r.Top, r.Right, r.Bottom};
    InvalidateRect(GetHandle(), &rc, TRUE);
}

void TATBPopupPanel::SetHotItem(int32_t Value) {
    if (Value == FHotItem) return;
    if (FHotItem >= 0) {
        HideItemPopup();
        int old = FHotItem;
        FHotItem = -1;
        InvalidateItem(old);
    }
    FHotItem = Value;
    if (Value >= 0) InvalidateItem(Value);
}

void TATBPopupPanel::HideItemPopup() {
    if (FItemPopup && FItemPopup->GetVisible()) FItemPopup->Hide();
}

void TATBPopupPanel::ResetPopup() {
    HideItemPopup();
    FHotItem = -1;
    FPopupItem = -1;
}

void TATBPopupPanel::Notification(TComponent* AComponent, TOperation Operation) {
    TATBCustomPopupPanel::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FItemPopup, AComponent);
}

void TATBPopupPanel::ShowItemPopup() {
    if (FHotItem == FPopupItem || FHotItem < 0 || !FItems) return;
    HideItemPopup();
    TATBMenuItem* hot = FItems->GetItem(FHotItem);
    if (!hot->HasChildren()) return;
    TATBPopupWindow* own = OwnWindow();
    if (!FItemPopup) {
        FItemPopup = CreateNew<TATBPopupWindow>(this);
        FItemPopup->PreparePopup(10, 10);
        if (own) FItemPopup->SetAdvToolBar(own->GetAdvToolBar());
        FItemPopup->OnHide = TNotifyEvent(this, &TATBPopupPanel::ItemPopupHidden);
        FItemPopup->OnDeActivateHide = TNotifyEvent(this, &TATBPopupPanel::ItemPopupDeActivated);
    }
    TATBPopupPanel* child = FItemPopup->GetPopupPanel();
    child->SetItems(hot);
    child->SetShowIconBar(true);
    child->SetAdvMenuStyler(FAdvMenuStyler);
    FPopupItem = FHotItem;
    child->ArrangeItems();
    FItemPopup->SetWindowSize();
    if (own) own->SetHideOnDeActivate(false);
    const TRect& r = hot->GetBoundRect();
    FItemPopup->PopupAt(ClientToScreen(TPoint(r.Right + 2, r.Top)), ClientToScreen(TPoint(r.Left, r.Top)).X);
}

void TATBPopupPanel::ItemPopupHidden(TObject*) {
    if (TATBPopupWindow* own = OwnWindow()) own->SetHideOnDeActivate(true);
    FPopupItem = -1;
}

void TATBPopupPanel::ItemPopupDeActivated(TObject*) {
    TATBPopupWindow* own = OwnWindow();
    if (!own) return;
    TFreeGuard guard(own);
    own->Hide();
    if (guard.Freed()) return;
    if (own->OnDeActivateHide) own->OnDeActivateHide(own);
}

void TATBPopupPanel::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TATBCustomPopupPanel::MouseMove(Shift, X, Y);
    if (guard.Freed()) return;
    int index = IndexOfItemAt(X, Y);
    if (index >= 0 && index != FHotItem && !Shift.Contains(ssLeft)) {
        SetHotItem(index);
        ShowItemPopup();
    }
}

void TATBPopupPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TATBCustomPopupPanel::MouseUp(Button, Shift, X, Y);
    if (guard.Freed()) return;
    ItemClick(IndexOfItemAt(X, Y));
}

void TATBPopupPanel::ItemClick(int Index) {
    if (!FItems || Index < 0 || Index >= FItems->GetCount()) return;
    if (FItems->GetItem(Index)->GetAutoCheck()) ToggleCheck(Index);
}

void TATBPopupPanel::WndProc(TMessage& Message) {
    TFreeGuard guard(this);
    TATBCustomPopupPanel::WndProc(Message);
    if (guard.Freed()) return;
    if (Message.Msg == CM_MOUSELEAVE && FPopupItem < 0) SetHotItem(-1);
}

void TATBPopupPanel::Paint() {
    TATBCustomPopupPanel::Paint();
    TCanvas* canvas = GetCanvas();
    TRect r(FMarginX, FMarginY, GetWidth() - FMarginX, GetHeight() - FMarginY);
    TRect col(r.Left, r.Top, r.Left, r.Bottom);
    if (FAdvMenuStyler && FShowIconBar) {
        TIconBar* ib = FAdvMenuStyler->GetIconBar();
        col.Right = r.Left + ib->GetSize() + (FShowImageBar ? FImageBarSize : 0);
        FillColumn(canvas, col, ib->GetColor(), ib->GetColorTo());
        FImageBarColor = ib->GetColorTo();
    } else if (FShowImageBar && FAdvMenuStyler) {
        FImageBarColor = FAdvMenuStyler->GetIconBar()->GetColor();
        FImageBarColorTo = FAdvMenuStyler->GetIconBar()->GetColorTo();
        col.Right += FImageBarSize;
        FillColumn(canvas, col, FImageBarColor, FImageBarColorTo);
    }
    DrawItems();
}

void TATBPopupPanel::DrawItems() {
    if (!FItems) return;
    for (int i = 0; i < FItems->GetCount(); ++i) DrawItem(i);
}

void TATBPopupPanel::DrawItem(int Index) {
    TATBMenuItem* item = FItems->GetItem(Index);
    TCanvas* canvas = GetCanvas();
    const TRect r = item->GetBoundRect();
    const bool hot = Index == FHotItem;
    if (hot && FAdvMenuStyler) {
        TSelectedItem* si = FAdvMenuStyler->GetSelectedItem();
        if (si->GetColor() == clNone || si->GetColorTo() == clNone)
            FillColumn(canvas, r, si->GetColor(), clNone);
        else
            DrawGradient(canvas, si->GetColor(), si->GetColorTo(), 40, r,
                         si->GetGradientDirection() == AdvMenus::gdHorizontal);
        if (si->GetBorderColor() != clNone) {
            canvas->GetBrush()->SetStyle(bsClear);
            canvas->GetPen()->SetColor(si->GetBorderColor());
            canvas->Rectangle(r);
        }
    }
    int x = r.Left;
    if (FShowIconBar && FAdvMenuStyler) {
        TRect col(r.Left, r.Top, r.Left + FAdvMenuStyler->GetIconBar()->GetSize(), r.Bottom);
        x = col.Right;
        if (item->GetAutoCheck())
            DrawCheck(item, TRect(col.Left + 1, col.Top + 1, col.Right - 2, col.Bottom - 1), hot);
        else if (!FShowImageBar)
            DrawImage(item, col);
    }
    if (FShowImageBar) {
        TRect ic(x, r.Top, x + FImageBarSize, r.Bottom);
        DrawImage(item, ic);
        x = ic.Right;
    }
    canvas->GetFont()->Assign(GetFont());
    canvas->GetBrush()->SetStyle(bsClear);
    RECT tr{x + 4, r.Top, r.Right, r.Bottom};
    const String& caption = item->GetCaption();
    DrawTextW(canvas->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &tr,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (item->HasChildren() && FAdvMenuStyler) {
        TBitmap* arrow = FAdvMenuStyler->GetGlyphs()->GetSubMenu();
        const int m = (r.Top + r.Bottom - 5) / 2;
        TRect box(r.Right - 8, m, r.Right - 5, m + 6);
        canvas->Draw(box.Left + (RectWidth(box) - arrow->GetWidth()) / 2,
                     box.Top + (RectHeight(box) - arrow->GetHeight()) / 2, arrow);
    }
}

void TATBPopupPanel::DrawCheck(TATBMenuItem* Item, const TRect& R, bool Hot) {
    if (!Item->GetChecked() || !Item->GetEnabled()) return;
    TCanvas* canvas = GetCanvas();
    TColor color, colorTo, border;
    if (Hot) {
        TSelectedItem* si = FAdvMenuStyler->GetSelectedItem();
        color = si->GetCheckColor(0);
        colorTo = si->GetCheckColor(1);
        border = si->GetBorderColor();
    } else {
        TIconBar* ib = FAdvMenuStyler->GetIconBar();
        color = ib->GetCheckColor(0);
        colorTo = ib->GetCheckColor(1);
        border = ib->GetCheckBorder();
    }
    if (colorTo != clNone) {
        DrawGradient(canvas, color, colorTo, 16, R, true);
    } else if (color != clNone) {
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(color);
        canvas->GetPen()->SetColor(color);
        canvas->Rectangle(R);
    }
    if (border != clNone) {
        canvas->GetBrush()->SetStyle(bsSolid);
        canvas->GetBrush()->SetColor(border);
        canvas->FrameRect(R);
    }
    TBitmap* check = FAdvMenuStyler->GetGlyphs()->GetCheck();
    canvas->GetFont()->SetColor(clBlack);
    canvas->Draw(R.Left + (RectWidth(R) - check->GetWidth()) / 2, R.Top + (RectHeight(R) - check->GetHeight()) / 2,
                 check);
}

void TATBPopupPanel::DrawImage(TATBMenuItem* Item, const TRect& R) {
    TCanvas* canvas = GetCanvas();
    TObject* o = Item->GetObjects();
    auto* control = dynamic_cast<TControl*>(o);
    if (!control) return;
    TATBPopupWindow* own = OwnWindow();
    TCustomImageList* list = own && own->GetAdvToolBar() ? own->GetAdvToolBar()->GetImages() : nullptr;
    int index = -1;
    if (auto* b = dynamic_cast<TAdvCustomToolBarButton*>(o)) index = b->GetImageIndex();
    if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(o)) index = g->GetImageIndex();
    if (auto* a = dynamic_cast<TCustomAction*>(control->GetAction()); a && a->GetActionList()) {
        index = a->GetImageIndex();
        if (a->GetActionList()->GetImages()) list = a->GetActionList()->GetImages();
    }
    auto drawFromList = [&](bool viaBitmap) {
        const int w = list->GetWidth(), h = list->GetHeight();
        if (!viaBitmap && w <= RectWidth(R) && h <= RectHeight(R)) {
            list->Draw(canvas, R.Left + (RectWidth(R) - w) / 2, R.Top + (RectHeight(R) - h) / 2, index, true);
            return;
        }
        TBitmap bmp(w, h, pf32bit);
        bmp.GetCanvas()->GetBrush()->SetColor(clFuchsia);
        bmp.GetCanvas()->FillRect(TRect(0, 0, w, h));
        list->Draw(bmp.GetCanvas(), 0, 0, index, true);
        bmp.SetTransparent(true);
        DrawFitted(canvas, R, &bmp);
    };
    if (auto* b = dynamic_cast<TAdvCustomToolBarButton*>(o)) {
        if (list && index >= 0)
            drawFromList(false);
        else if (!b->GetGlyph()->GetEmpty())
            DrawFitted(canvas, R, b->GetGlyph());
    } else if (auto* g = dynamic_cast<TAdvCustomGlowButton*>(o)) {
        if (list && index >= 0)
            drawFromList(true);
        else if (g->GetPicture() && !g->GetPicture()->GetEmpty())
            DrawFitted(canvas, R, g->GetPicture());
    }
}

// ---------------------------------------------------------------------------
// TATBPopupForm

void TATBPopupForm::PreparePopup(int32_t AWidth, int32_t AHeight) {
    TAdvPopupForm::PreparePopup();
    SetWidth(AWidth);
    SetHeight(AHeight);
}

void TATBPopupForm::PopupAt(TPoint P, int32_t LeftX) {
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    if (P.Y + GetHeight() + 2 > work.bottom) P.Y = work.bottom - GetHeight() - 2;
    if (P.X + GetWidth() > work.right) P.X = LeftX - GetWidth();
    SetLeft(P.X);
    SetTop(P.Y);
    SetVisible(true);
}

const TRibbonPaintContext& TATBPopupForm::RibbonPaintContext() const { return RibbonPaintContextOf(FAdvToolBar); }

void TATBPopupForm::SetAdvToolBar(TAdvCustomToolBar* Value) { SetWatched(this, FAdvToolBar, Value); }

void TATBPopupForm::Notification(TComponent* AComponent, TOperation Operation) {
    TAdvPopupForm::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FAdvToolBar, AComponent);
}

void TATBPopupForm::WndProc(TMessage& Message) {
    if (Message.Msg == WM_NCHITTEST) {
        TPoint p = ScreenToClient(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
        Message.Result = (p.X > GetWidth() - 10 && p.Y > GetHeight() - 10) ? HTBOTTOMRIGHT : 0;
        return;
    }
    TAdvPopupForm::WndProc(Message);
}

// ---------------------------------------------------------------------------
// TATBPopupWindow

TATBPopupWindow::TATBPopupWindow(TComponent* AOwner, int Dummy) : TATBPopupForm(AOwner, Dummy) {
    FPopupPanel = Create<TATBPopupPanel>(this);
    FPopupPanel->SetParent(this);
}

TATBPopupWindow::TATBPopupWindow(TComponent* AOwner) : TATBPopupForm(AOwner, 0) { FOwner = nullptr; }

TATBPopupWindow::~TATBPopupWindow() {
    if (FPopupPanel) FPopupPanel->SetItems(nullptr);
    delete FItems;
}

void TATBPopupWindow::CreateItems() {
    if (!FItems) FItems = new TATBMenuItem;
    if (FPopupPanel) FPopupPanel->SetItems(FItems);
}

void TATBPopupWindow::SetWindowSize() {
    if (!FPopupPanel) return;
    SetHeight(FPopupPanel->GetWindowHeight());
    SetWidth(FPopupPanel->GetWidth());
}

void TATBPopupWindow::Hide() {
    if (FPopupPanel) FPopupPanel->ResetPopup();
    TCustomForm::Hide();
}

void TATBPopupWindow::Notification(TComponent* AComponent, TOperation Operation) {
    TATBPopupForm::Notification(AComponent, Operation);
    if (Operation == opRemove) ClearWatched(FPopupPanel, AComponent);
}

void TATBPopupWindow::DeActivateHide() {
    TFreeGuard guard(this);
    Hide();
    if (guard.Freed()) return;
    FHideTimer->SetEnabled(false);
    if (OnDeActivateHide) OnDeActivateHide(this);
}

void TATBPopupWindow::PopupActivated() {
    if (FPopupPanel && FPopupPanel->CanFocus()) FPopupPanel->SetFocus();
    HWND start = nullptr;
    if (FAdvToolBar && FAdvToolBar->HandleAllocated())
        start = FAdvToolBar->GetHandle();
    else if (auto* w = dynamic_cast<TWinControl*>(FOwner); w && w->HandleAllocated())
        start = w->GetHandle();
    if (start) KeepCaptionActive(start);
}

// ---------------------------------------------------------------------------
// TAdvToolBarButtonActionLink

// ---------------------------------------------------------------------------
// Published properties

T_PUBLISHED(TATBCustomPopupPanel) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"ColorTo", &C::GetColorTo, &C::SetColorTo).Type(TypeInfoTColor()).Default(clNone);
    P.Prop(L"WindowBorderColor", &C::GetWindowBorderColor, &C::SetWindowBorderColor)
        .Type(TypeInfoTColor())
        .Default(clGray);
    P.Prop(L"GradientDirection", &C::GetGradientDirection, &C::SetGradientDirection).NoDefault();
}

T_PUBLISHED(TATBPopupWindow) {
    P.Unit(L"AdvToolBar");
    P.Prop(L"AdvToolBar", &C::GetAdvToolBar, &C::SetAdvToolBar);
    P.Prop(L"PopupPanel", &C::GetPopupPanel, &C::SetPopupPanel);
    P.Prop(L"OnDeActivateHide", &C::OnDeActivateHide);
}
