#include "ExtCtrls.h"

#include "Forms.h"

#include <algorithm>

// ===========================================================================
// Frame3D

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width) {
    Canvas->GetPen()->SetWidth(1);
    Canvas->GetPen()->SetStyle(psSolid);
    Rect.Bottom -= 1;
    Rect.Right -= 1;
    while (Width-- > 0) {
        TPoint topLeft(Rect.Left, Rect.Top), topRight(Rect.Right, Rect.Top);
        TPoint bottomLeft(Rect.Left, Rect.Bottom), bottomRight(Rect.Right, Rect.Bottom);
        Canvas->GetPen()->SetColor(TopColor);
        Canvas->Polyline({bottomLeft, topLeft, topRight});
        Canvas->GetPen()->SetColor(BottomColor);
        bottomLeft.X -= 1;
        Canvas->Polyline({topRight, bottomRight, bottomLeft});
        Rect = TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
    }
    Rect.Bottom += 1;
    Rect.Right += 1;
}

// ===========================================================================
// TCustomPanel

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                 csDoubleClicks, csReplicatable};
    SetBounds(0, 0, 185, 41);
    SetColor(clBtnFace);
    FUseDockManager = true;
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) {
        if (FCtl3D)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel Value) {
    if (FBevelInner == Value) return;
    FBevelInner = Value;
    TFreeGuard guard(this);  // the children's size handlers may free the panel
    Realign();
    if (!guard.Freed()) Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value) {
    if (FBevelOuter == Value) return;
    FBevelOuter = Value;
    TFreeGuard guard(this);  // the children's size handlers may free the panel
    Realign();
    if (!guard.Freed()) Invalidate();
}

void TCustomPanel::SetBevelWidth(int32_t Value) {
    if (Value < 1) Value = 1;
    if (FBevelWidth == Value) return;
    FBevelWidth = Value;
    TFreeGuard guard(this);  // the children's size handlers may free the panel
    Realign();
    if (!guard.Freed()) Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment Value) {
    if (FVerticalAlignment == Value) return;
    FVerticalAlignment = Value;
    Invalidate();
}

void TCustomPanel::SetShowCaption(bool Value) {
    if (FShowCaption == Value) return;
    FShowCaption = Value;
    Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    int inset = FBorderWidth;
    if (FBevelOuter != bvNone) inset += FBevelWidth;
    if (FBevelInner != bvNone) inset += FBevelWidth;
    Rect = TRect(Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset);
}

namespace {
void BevelColors(TPanelBevel Bevel, TColor& Top, TColor& Bottom) {
    Top = Bevel == bvLowered ? clBtnShadow : clBtnHighlight;
    Bottom = Bevel == bvLowered ? clBtnHighlight : clBtnShadow;
}
}  // namespace

// The outer bevel, a border of the panel's colour, the inner bevel, the
// face, and the caption in the middle of the height.
void TCustomPanel::Paint() {
    TCanvas* c = FCanvas;
    TRect r = GetClientRect();
    TColor top, bottom;
    if (FBevelOuter != bvNone) {
        BevelColors(FBevelOuter, top, bottom);
        Frame3D(c, r, top, bottom, FBevelWidth);
    }
    Frame3D(c, r, GetColor(), GetColor(), FBorderWidth);
    if (FBevelInner != bvNone) {
        BevelColors(FBevelInner, top, bottom);
        Frame3D(c, r, top, bottom, FBevelWidth);
    }
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(r);
    String text = GetText();
    if (text.empty() || !FShowCaption) return;
    c->GetBrush()->SetStyle(bsClear);
    c->SetFont(GetFont());
    int h = c->TextHeight(L"W");
    switch (FVerticalAlignment) {
    case taAlignTop: break;
    case taAlignBottom: r.Top = r.Bottom - h; break;
    case taVerticalCenter: r.Top = (r.Bottom + r.Top - h) / 2; break;
    }
    r.Bottom = r.Top + h;
    UINT flags = DT_EXPANDTABS | DT_VCENTER;
    switch (FAlignment) {
    case taLeftJustify: flags |= DT_LEFT; break;
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
    }
    if (UseRightToLeftReading()) flags |= DT_RTLREADING;
    RECT tr = r;
    DrawTextW(c->GetHandle(), text.c_str(), static_cast<int>(text.size()), &tr, flags);
}

void TCustomPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_TEXTCHANGED:
        TCustomControl::WndProc(Message);
        Invalidate();
        return;
    case CM_CTL3DCHANGED:
        TCustomControl::WndProc(Message);
        if (FBorderStyle == bsSingle) RecreateWnd();
        return;
    case WM_SIZE: {
        // OnResize may free the panel.
        TFreeGuard guard(this);
        TCustomControl::WndProc(Message);
        if (!guard.Freed() && FFullRepaint) Invalidate();
        return;
    }
    }
    TCustomControl::WndProc(Message);
}

T_PUBLISHED(TPanel) {
    P.Unit(L"ExtCtrls");
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Default(taCenter);
    P.Prop(L"BevelInner", &C::GetBevelInner, &C::SetBevelInner).Default(bvNone);
    P.Prop(L"BevelOuter", &C::GetBevelOuter, &C::SetBevelOuter).Default(bvRaised);
    P.Prop(L"BevelWidth", &C::GetBevelWidth, &C::SetBevelWidth).Default(1);
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Type(TypeInfoTBorderStyle()).Default(bsNone);
    P.Prop(L"Color").Default(clBtnFace);
    P.Prop(L"FullRepaint", &C::GetFullRepaint, &C::SetFullRepaint).Default(true);
    P.Prop(L"Locked", &C::GetLocked, &C::SetLocked).Default(false);
    P.Prop(L"ParentColor").Default(false);
    P.Prop(L"ShowCaption", &C::GetShowCaption, &C::SetShowCaption).Default(true);
    P.Prop(L"VerticalAlignment", &C::GetVerticalAlignment, &C::SetVerticalAlignment).Default(taVerticalCenter);
}

// ===========================================================================
// TSplitter

PTypeInfo TypeInfoTSplitterCanResizeEvent() {
    static const PTypeInfo info = MakeEventTypeInfo(L"TCanResizeEvent", L"Sender: TObject; var NewSize: Integer; var Accept: Boolean",
                                                    String(), typeid(ExtCtrls::TCanResizeEvent));
    return info;
}

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    SetCursor(crHSplit);
}

TSplitter::~TSplitter() {
    if (FActiveControl) {
        FActiveControl->OnKeyDown = FOldKeyDown;
        SetWatched(this, FActiveControl, nullptr, FControl);
    }
    SetWatched(this, FControl, nullptr, FActiveControl);
    ReleaseLineDC();
}

void TSplitter::SetBeveled(bool Value) {
    if (FBeveled == Value) return;
    FBeveled = Value;
    Invalidate();
}

void TSplitter::SetMinSize(int32_t Value) { FMinSize = std::max<int32_t>(Value, 1); }

void TSplitter::RequestAlign() {
    // Aligning resizes the splitter: its resize handlers may free it.
    TFreeGuard guard(this);
    TGraphicControl::RequestAlign();
    if (guard.Freed()) return;
    if (GetCursor() != crVSplit && GetCursor() != crHSplit) return;
    SetCursor(GetAlign() == alTop || GetAlign() == alBottom ? crVSplit : crHSplit);
}

TControl* TSplitter::FindControl() {
    if (!FParent) return nullptr;
    TPoint p(FLeft, FTop);
    TAlign align = GetAlign();
    switch (align) {
    case alLeft: p.X -= 1; break;
    case alRight: p.X += FWidth; break;
    case alTop: p.Y -= 1; break;
    case alBottom: p.Y += FHeight; break;
    default: return nullptr;
    }
    bool towardsStart = align == alTop || align == alLeft;
    for (int i = 0; i < FParent->GetControlCount(); ++i) {
        TControl* c = FParent->GetControl(i);
        if (!c->GetVisible() || !c->GetEnabled()) continue;
        TRect r = c->GetBoundsRect();
        if (r.Width() == 0) (towardsStart ? r.Left : r.Right) += towardsStart ? -1 : 1;
        if (r.Height() == 0) (towardsStart ? r.Top : r.Bottom) += towardsStart ? -1 : 1;
        if (p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom) return c;
    }
    return nullptr;
}

bool TSplitter::CanResize(int& NewSize) {
    bool accept = true;
    if (OnCanResize) OnCanResize(this, NewSize, accept);
    return accept;
}

bool TSplitter::DoCanResize(int& NewSize) {
    TFreeGuard guard(this);  // OnCanResize may free the splitter
    bool result = CanResize(NewSize);
    if (guard.Freed()) return false;
    if (result && NewSize <= FMinSize && FAutoSnap) NewSize = 0;
    return result;
}

// The size the control would take with the pointer at X, Y, kept within
// MinSize and what the rest of the parent can spare; Split is where the
// line goes, relative to the splitter.
void TSplitter::CalcSplitSize(int X, int Y, int& NewSize, int& Split) {
    TAlign align = GetAlign();
    bool horizontal = align == alLeft || align == alRight;
    Split = horizontal ? X - FDownPos.X : Y - FDownPos.Y;
    int s = 0;
    switch (align) {
    case alLeft: s = FControl->GetWidth() + Split; break;
    case alRight: s = FControl->GetWidth() - Split; break;
    case alTop: s = FControl->GetHeight() + Split; break;
    case alBottom: s = FControl->GetHeight() - Split; break;
    default: break;
    }
    NewSize = std::clamp(s, FMinSize, std::max(FMinSize, FMaxSize));
    if (s != NewSize) Split += (align == alRight || align == alBottom) ? s - NewSize : NewSize - s;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseDown may free the splitter
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (guard.Freed() || Button != mbLeft || !FParent) return;
    StopSizing();  // a drag whose button-up never came
    // Watched: a handler during the drag may free the control.
    SetWatched(this, FControl, FindControl(), FActiveControl);
    FDownPos = TPoint(X, Y);
    if (!FControl) return;
    bool horizontal = GetAlign() == alLeft || GetAlign() == alRight;
    // The room the other aligned controls of that axis leave.
    FMaxSize = (horizontal ? FParent->GetClientWidth() : FParent->GetClientHeight()) - FMinSize;
    for (int i = 0; i < FParent->GetControlCount(); ++i) {
        TControl* c = FParent->GetControl(i);
        if (!c->GetVisible()) continue;
        TAlign a = c->GetAlign();
        if (horizontal && (a == alLeft || a == alRight)) FMaxSize -= c->GetWidth();
        if (!horizontal && (a == alTop || a == alBottom)) FMaxSize -= c->GetHeight();
    }
    FMaxSize += horizontal ? FControl->GetWidth() : FControl->GetHeight();
    CalcSplitSize(X, Y, FNewSize, FSplit);
    FOldSize = horizontal ? FControl->GetWidth() : FControl->GetHeight();
    FStartSize = FOldSize;
    if (TCustomForm* form = GetParentForm(this))
        if (TWinControl* active = form->GetActiveControl()) {
            SetWatched(this, FActiveControl, active, FControl);
            FOldKeyDown = active->OnKeyDown;
            active->OnKeyDown = TKeyEvent(this, &TSplitter::FocusKeyDown);
        }
    if (FResizeStyle == rsLine || FResizeStyle == rsPattern) {
        AllocateLineDC();
        DrawLine();
    }
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseMove, OnCanResize and OnMoved may free the splitter
    TGraphicControl::MouseMove(Shift, X, Y);
    if (guard.Freed() || !Shift.Contains(ssLeft) || !FControl) return;
    int newSize, split;
    CalcSplitSize(X, Y, newSize, split);
    bool accepted = DoCanResize(newSize);
    if (guard.Freed() || !accepted) return;
    bool line = FResizeStyle == rsLine || FResizeStyle == rsPattern;
    if (line) DrawLine();
    FNewSize = newSize;
    FSplit = split;
    if (FResizeStyle == rsUpdate) UpdateControlSize();
    if (guard.Freed()) return;
    if (line) DrawLine();
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseUp and OnMoved may free the splitter
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (guard.Freed() || !FControl) return;
    if (FLineVisible) DrawLine();
    UpdateControlSize();
    if (guard.Freed()) return;
    StopSizing();
}

void TSplitter::StopSizing() {
    if (FActiveControl) {
        FActiveControl->OnKeyDown = FOldKeyDown;
        SetWatched(this, FActiveControl, nullptr, FControl);
        FOldKeyDown = nullptr;
    }
    if (!FControl) return;
    if (FLineVisible) DrawLine();
    SetWatched(this, FControl, nullptr, FActiveControl);
    ReleaseLineDC();
}

void TSplitter::CancelSizing() {
    if (!FControl) return;
    // rsUpdate has resized already: the size of the press comes back.
    FNewSize = FStartSize;
    TFreeGuard guard(this);  // OnMoved may free the splitter
    UpdateControlSize();
    if (guard.Freed()) return;
    StopSizing();
}

void TSplitter::FocusKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE) {
        CancelSizing();
        Key = 0;
        return;
    }
    if (FOldKeyDown) FOldKeyDown(Sender, Key, Shift);
}

void TSplitter::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (ClearWatched(FActiveControl, AComponent)) FOldKeyDown = nullptr;
    // The control being resized went: the drag ends (its line taken away).
    if (ClearWatched(FControl, AComponent)) {
        if (FLineVisible) DrawLine();
        ReleaseLineDC();
    }
}

void TSplitter::UpdateControlSize() {
    if (!FControl || FNewSize == FOldSize) return;
    // The control's new size realigns the parent: the resize handlers there,
    // this splitter's own among them, may free it (or the parent).
    TFreeGuard guard(this);
    switch (GetAlign()) {
    case alLeft: FControl->SetWidth(FNewSize); break;
    case alTop: FControl->SetHeight(FNewSize); break;
    case alRight:
    case alBottom: {
        // Grows towards the splitter: the far edge stays.
        TWinControl* parent = FParent;
        TFreeGuard parentAlive(parent);
        parent->DisableAlign();
        {
            TScopeExit cleanup([&] {
                if (!parentAlive.Freed()) parent->EnableAlign();
            });
            const bool right = GetAlign() == alRight;
            TControl* control = FControl;
            if (right)
                control->SetLeft(control->GetLeft() + (control->GetWidth() - FNewSize));
            else
                control->SetTop(control->GetTop() + (control->GetHeight() - FNewSize));
            if (guard.Freed() || !FControl) break;
            if (right)
                FControl->SetWidth(FNewSize);
            else
                FControl->SetHeight(FNewSize);
        }
        break;
    }
    default: break;
    }
    if (guard.Freed()) return;
    Update();
    if (guard.Freed()) return;  // its paint's OnPaint may free it
    if (OnMoved) OnMoved(this);
    if (!guard.Freed()) FOldSize = FNewSize;
}

// The line of rsLine and rsPattern: inverted on the parent's window, so that
// drawing it twice takes it away.
void TSplitter::AllocateLineDC() {
    if (FLineDC || !FParent || !FParent->HandleAllocated()) return;
    FLineDC = GetDCEx(FParent->GetHandle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (FResizeStyle == rsPattern) {
        static const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP bmp = CreateBitmap(8, 8, 1, 1, pattern);
        FLineBrush = CreatePatternBrush(bmp);
        DeleteObject(bmp);
        FPrevBrush = SelectObject(FLineDC, FLineBrush);
    } else {
        FPrevBrush = SelectObject(FLineDC, GetStockObject(WHITE_BRUSH));
    }
}

void TSplitter::ReleaseLineDC() {
    if (!FLineDC) return;
    if (FPrevBrush) SelectObject(FLineDC, FPrevBrush);
    if (FParent && FParent->HandleAllocated()) ReleaseDC(FParent->GetHandle(), FLineDC);
    FLineDC = nullptr;
    FPrevBrush = nullptr;
    if (FLineBrush) DeleteObject(FLineBrush);
    FLineBrush = nullptr;
    FLineVisible = false;
}

void TSplitter::DrawLine() {
    if (!FLineDC) return;
    FLineVisible = !FLineVisible;
    TPoint p(FLeft, FTop);
    if (GetAlign() == alLeft || GetAlign() == alRight)
        p.X += FSplit;
    else
        p.Y += FSplit;
    PatBlt(FLineDC, p.X, p.Y, FWidth, FHeight, PATINVERT);
}

void TSplitter::Paint() {
    TCanvas* c = FCanvas;
    TRect r = GetClientRect();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(r);
    if (FBeveled) {
        RECT b = r;
        if (GetAlign() == alLeft || GetAlign() == alRight)
            InflateRect(&b, -1, 2);
        else
            InflateRect(&b, 2, -1);
        OffsetRect(&b, 1, 1);
        c->GetBrush()->SetColor(clBtnHighlight);
        c->FrameRect(b);
        OffsetRect(&b, -2, -2);
        c->GetBrush()->SetColor(clBtnShadow);
        c->FrameRect(b);
    }
    if (OnPaint) OnPaint(this);
}

T_PUBLISHED(TSplitter) {
    P.Unit(L"ExtCtrls");
    P.Prop(L"Align").Default(alLeft);
    P.Prop(L"AutoSnap", &C::GetAutoSnap, &C::SetAutoSnap).Default(true);
    P.Prop(L"Beveled", &C::GetBeveled, &C::SetBeveled).Default(false);
    P.Prop(L"Cursor").Default(crHSplit);
    P.Prop(L"MinSize", &C::GetMinSize, &C::SetMinSize).Default(30);
    P.Prop(L"ResizeStyle", &C::GetResizeStyle, &C::SetResizeStyle).Default(rsPattern);
    P.Prop(L"OnCanResize", &C::OnCanResize).Type(TypeInfoTSplitterCanResizeEvent());
    P.Prop(L"OnMoved", &C::OnMoved);
    P.Prop(L"OnPaint", &C::OnPaint);
}

// ===========================================================================
// TImage

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle.Include(csReplicatable);
    FPicture = new TPicture();
    FPicture->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() { delete FPicture; }

TRect TImage::DestRect() {
    int w = FPicture->GetWidth(), h = FPicture->GetHeight();
    TRect client = GetClientRect();
    int cw = client.Width(), ch = client.Height();
    if (FStretch) {
        w = cw;
        h = ch;
    }
    TRect r(0, 0, w, h);
    if (FCenter) r = TRect((cw - w) / 2, (ch - h) / 2, (cw - w) / 2 + w, (ch - h) / 2 + h);
    return r;
}

void TImage::SetCenter(bool Value) {
    if (FCenter == Value) return;
    FCenter = Value;
    PictureChanged(this);
}

void TImage::SetStretch(bool Value) {
    if (FStretch == Value) return;
    FStretch = Value;
    PictureChanged(this);
}

void TImage::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    PictureChanged(this);
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight) {
    if (FPicture->GetWidth() > 0 && FPicture->GetHeight() > 0) {
        TAlign a = GetAlign();
        if (a == alNone || a == alLeft || a == alRight) NewWidth = FPicture->GetWidth();
        if (a == alNone || a == alTop || a == alBottom) NewHeight = FPicture->GetHeight();
    }
    return true;
}

// A picture that covers the whole control hides what lies behind it.
void TImage::PictureChanged(TObject*) {
    if (FAutoSize && FPicture->GetWidth() > 0 && FPicture->GetHeight() > 0)
        SetBounds(FLeft, FTop, FPicture->GetWidth(), FPicture->GetHeight());
    TGraphic* g = FPicture->GetGraphic();
    if (g) {
        if (!dynamic_cast<TIcon*>(g) && g->GetTransparent() != FTransparent) g->SetTransparent(FTransparent);
        TRect d = DestRect();
        if (!g->GetTransparent() && d.Left <= 0 && d.Top <= 0 && d.Right >= FWidth && d.Bottom >= FHeight)
            ControlStyle.Include(csOpaque);
        else
            ControlStyle.Exclude(csOpaque);
    } else {
        ControlStyle.Exclude(csOpaque);
    }
    if (!FDrawing) Invalidate();
}

void TImage::Paint() {
    TGraphic* g = FPicture->GetGraphic();
    if (!g || g->GetEmpty()) return;
    bool saved = FDrawing;
    FDrawing = true;
    {
        TScopeExit cleanup([&] { FDrawing = saved; });
        FCanvas->StretchDraw(DestRect(), g);
    }
}

T_PUBLISHED(TImage) {
    P.Unit(L"ExtCtrls");
    P.Prop(L"Center", &C::GetCenter, &C::SetCenter).Default(false);
    P.Prop(L"Picture", &C::GetPicture, &C::SetPicture);
    P.Prop(L"Stretch", &C::GetStretch, &C::SetStretch).Default(false);
    P.Prop(L"Transparent", &C::GetTransparent, &C::SetTransparent).Default(false);
}
