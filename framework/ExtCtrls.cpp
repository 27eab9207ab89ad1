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
    useDockManager_ = true;
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (borderStyle_ == bsSingle) {
        if (ctl3D_)
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

void TCustomPanel::SetAlignment(TAlignment Value) {
    if (alignment_ == Value) return;
    alignment_ = Value;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel Value) {
    if (bevelInner_ == Value) return;
    bevelInner_ = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel Value) {
    if (bevelOuter_ == Value) return;
    bevelOuter_ = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int32_t Value) {
    if (Value < 1) Value = 1;
    if (bevelWidth_ == Value) return;
    bevelWidth_ = Value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderStyle(TBorderStyle Value) {
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    RecreateWnd();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    int inset = borderWidth_;
    if (bevelOuter_ != bvNone) inset += bevelWidth_;
    if (bevelInner_ != bvNone) inset += bevelWidth_;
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
    TCanvas* c = canvas_;
    TRect r = GetClientRect();
    TColor top, bottom;
    if (bevelOuter_ != bvNone) {
        BevelColors(bevelOuter_, top, bottom);
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    Frame3D(c, r, GetColor(), GetColor(), borderWidth_);
    if (bevelInner_ != bvNone) {
        BevelColors(bevelInner_, top, bottom);
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(r);
    String text = GetText();
    if (text.empty()) return;
    c->GetBrush()->SetStyle(bsClear);
    c->SetFont(GetFont());
    int h = c->TextHeight(L"W");
    r.Top = (r.Bottom + r.Top - h) / 2;
    r.Bottom = r.Top + h;
    UINT flags = DT_EXPANDTABS | DT_VCENTER;
    switch (alignment_) {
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
        if (borderStyle_ == bsSingle) RecreateWnd();
        return;
    case WM_SIZE:
        TCustomControl::WndProc(Message);
        if (fullRepaint_) Invalidate();
        return;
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
    P.Prop(L"ParentColor").Default(false);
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
    if (activeControl_) {
        activeControl_->OnKeyDown = oldKeyDown_;
        activeControl_->RemoveFreeNotification(this);
    }
    ReleaseLineDC();
}

void TSplitter::SetBeveled(bool Value) {
    if (beveled_ == Value) return;
    beveled_ = Value;
    Invalidate();
}

void TSplitter::SetMinSize(int32_t Value) { minSize_ = std::max<int32_t>(Value, 1); }

void TSplitter::RequestAlign() {
    TGraphicControl::RequestAlign();
    if (GetCursor() != crVSplit && GetCursor() != crHSplit) return;
    SetCursor(GetAlign() == alTop || GetAlign() == alBottom ? crVSplit : crHSplit);
}

TControl* TSplitter::FindControl() {
    if (!parent_) return nullptr;
    TPoint p(left_, top_);
    TAlign align = GetAlign();
    switch (align) {
    case alLeft: p.X -= 1; break;
    case alRight: p.X += width_; break;
    case alTop: p.Y -= 1; break;
    case alBottom: p.Y += height_; break;
    default: return nullptr;
    }
    bool towardsStart = align == alTop || align == alLeft;
    for (int i = 0; i < parent_->GetControlCount(); ++i) {
        TControl* c = parent_->GetControl(i);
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
    bool result = CanResize(NewSize);
    if (result && NewSize <= minSize_ && autoSnap_) NewSize = 0;
    return result;
}

// The size the control would take with the pointer at X, Y, kept within
// MinSize and what the rest of the parent can spare; Split is where the
// line goes, relative to the splitter.
void TSplitter::CalcSplitSize(int X, int Y, int& NewSize, int& Split) {
    TAlign align = GetAlign();
    bool horizontal = align == alLeft || align == alRight;
    Split = horizontal ? X - downPos_.X : Y - downPos_.Y;
    int s = 0;
    switch (align) {
    case alLeft: s = control_->GetWidth() + Split; break;
    case alRight: s = control_->GetWidth() - Split; break;
    case alTop: s = control_->GetHeight() + Split; break;
    case alBottom: s = control_->GetHeight() - Split; break;
    default: break;
    }
    NewSize = std::clamp(s, minSize_, std::max(minSize_, maxSize_));
    if (s != NewSize) Split += (align == alRight || align == alBottom) ? s - NewSize : NewSize - s;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !parent_) return;
    StopSizing();  // a drag whose button-up never came
    control_ = FindControl();
    downPos_ = TPoint(X, Y);
    if (!control_) return;
    bool horizontal = GetAlign() == alLeft || GetAlign() == alRight;
    // The room the other aligned controls of that axis leave.
    maxSize_ = (horizontal ? parent_->GetClientWidth() : parent_->GetClientHeight()) - minSize_;
    for (int i = 0; i < parent_->GetControlCount(); ++i) {
        TControl* c = parent_->GetControl(i);
        if (!c->GetVisible()) continue;
        TAlign a = c->GetAlign();
        if (horizontal && (a == alLeft || a == alRight)) maxSize_ -= c->GetWidth();
        if (!horizontal && (a == alTop || a == alBottom)) maxSize_ -= c->GetHeight();
    }
    maxSize_ += horizontal ? control_->GetWidth() : control_->GetHeight();
    CalcSplitSize(X, Y, newSize_, split_);
    oldSize_ = horizontal ? control_->GetWidth() : control_->GetHeight();
    startSize_ = oldSize_;
    if (TCustomForm* form = GetParentForm(this))
        if (TWinControl* active = form->GetActiveControl()) {
            activeControl_ = active;
            oldKeyDown_ = active->OnKeyDown;
            active->OnKeyDown = TKeyEvent(this, &TSplitter::FocusKeyDown);
            active->FreeNotification(this);
        }
    if (resizeStyle_ == rsLine || resizeStyle_ == rsPattern) {
        AllocateLineDC();
        DrawLine();
    }
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!Shift.Contains(ssLeft) || !control_) return;
    int newSize, split;
    CalcSplitSize(X, Y, newSize, split);
    if (!DoCanResize(newSize)) return;
    bool line = resizeStyle_ == rsLine || resizeStyle_ == rsPattern;
    if (line) DrawLine();
    newSize_ = newSize;
    split_ = split;
    if (resizeStyle_ == rsUpdate) UpdateControlSize();
    if (line) DrawLine();
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!control_) return;
    if (lineVisible_) DrawLine();
    UpdateControlSize();
    StopSizing();
}

void TSplitter::StopSizing() {
    if (activeControl_) {
        activeControl_->OnKeyDown = oldKeyDown_;
        activeControl_->RemoveFreeNotification(this);
        activeControl_ = nullptr;
        oldKeyDown_ = nullptr;
    }
    if (!control_) return;
    if (lineVisible_) DrawLine();
    control_ = nullptr;
    ReleaseLineDC();
}

void TSplitter::CancelSizing() {
    if (!control_) return;
    // rsUpdate has resized already: the size of the press comes back.
    newSize_ = startSize_;
    UpdateControlSize();
    StopSizing();
}

void TSplitter::FocusKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
    if (Key == VK_ESCAPE) {
        CancelSizing();
        Key = 0;
        return;
    }
    if (oldKeyDown_) oldKeyDown_(Sender, Key, Shift);
}

void TSplitter::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent && AComponent == activeControl_) {
        activeControl_ = nullptr;
        oldKeyDown_ = nullptr;
    }
}

void TSplitter::UpdateControlSize() {
    if (!control_ || newSize_ == oldSize_) return;
    switch (GetAlign()) {
    case alLeft: control_->SetWidth(newSize_); break;
    case alTop: control_->SetHeight(newSize_); break;
    case alRight:
    case alBottom: {
        // Grows towards the splitter: the far edge stays.
        parent_->DisableAlign();
        try {
            if (GetAlign() == alRight) {
                control_->SetLeft(control_->GetLeft() + (control_->GetWidth() - newSize_));
                control_->SetWidth(newSize_);
            } else {
                control_->SetTop(control_->GetTop() + (control_->GetHeight() - newSize_));
                control_->SetHeight(newSize_);
            }
        } catch (...) {
            parent_->EnableAlign();
            throw;
        }
        parent_->EnableAlign();
        break;
    }
    default: break;
    }
    Update();
    if (OnMoved) OnMoved(this);
    oldSize_ = newSize_;
}

// The line of rsLine and rsPattern: inverted on the parent's window, so that
// drawing it twice takes it away.
void TSplitter::AllocateLineDC() {
    if (lineDC_ || !parent_ || !parent_->HandleAllocated()) return;
    lineDC_ = GetDCEx(parent_->GetHandle(), nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (resizeStyle_ == rsPattern) {
        static const WORD pattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        HBITMAP bmp = CreateBitmap(8, 8, 1, 1, pattern);
        lineBrush_ = CreatePatternBrush(bmp);
        DeleteObject(bmp);
        prevBrush_ = SelectObject(lineDC_, lineBrush_);
    } else {
        prevBrush_ = SelectObject(lineDC_, GetStockObject(WHITE_BRUSH));
    }
}

void TSplitter::ReleaseLineDC() {
    if (!lineDC_) return;
    if (prevBrush_) SelectObject(lineDC_, prevBrush_);
    if (parent_ && parent_->HandleAllocated()) ReleaseDC(parent_->GetHandle(), lineDC_);
    lineDC_ = nullptr;
    prevBrush_ = nullptr;
    if (lineBrush_) DeleteObject(lineBrush_);
    lineBrush_ = nullptr;
    lineVisible_ = false;
}

void TSplitter::DrawLine() {
    if (!lineDC_) return;
    lineVisible_ = !lineVisible_;
    TPoint p(left_, top_);
    if (GetAlign() == alLeft || GetAlign() == alRight)
        p.X += split_;
    else
        p.Y += split_;
    PatBlt(lineDC_, p.X, p.Y, width_, height_, PATINVERT);
}

void TSplitter::Paint() {
    TCanvas* c = canvas_;
    TRect r = GetClientRect();
    c->GetBrush()->SetStyle(bsSolid);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(r);
    if (beveled_) {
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
    picture_ = new TPicture();
    picture_->OnChange = TNotifyEvent(this, &TImage::PictureChanged);
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() { delete picture_; }

TRect TImage::DestRect() {
    int w = picture_->GetWidth(), h = picture_->GetHeight();
    TRect client = GetClientRect();
    int cw = client.Width(), ch = client.Height();
    if (stretch_) {
        w = cw;
        h = ch;
    }
    TRect r(0, 0, w, h);
    if (center_) r = TRect((cw - w) / 2, (ch - h) / 2, (cw - w) / 2 + w, (ch - h) / 2 + h);
    return r;
}

void TImage::SetCenter(bool Value) {
    if (center_ == Value) return;
    center_ = Value;
    PictureChanged(this);
}

void TImage::SetStretch(bool Value) {
    if (stretch_ == Value) return;
    stretch_ = Value;
    PictureChanged(this);
}

void TImage::SetTransparent(bool Value) {
    if (transparent_ == Value) return;
    transparent_ = Value;
    PictureChanged(this);
}

bool TImage::CanAutoSize(int& NewWidth, int& NewHeight) {
    if (picture_->GetWidth() > 0 && picture_->GetHeight() > 0) {
        TAlign a = GetAlign();
        if (a == alNone || a == alLeft || a == alRight) NewWidth = picture_->GetWidth();
        if (a == alNone || a == alTop || a == alBottom) NewHeight = picture_->GetHeight();
    }
    return true;
}

// A picture that covers the whole control hides what lies behind it.
void TImage::PictureChanged(TObject*) {
    if (autoSize_ && picture_->GetWidth() > 0 && picture_->GetHeight() > 0)
        SetBounds(left_, top_, picture_->GetWidth(), picture_->GetHeight());
    TGraphic* g = picture_->GetGraphic();
    if (g) {
        if (!dynamic_cast<TIcon*>(g) && g->GetTransparent() != transparent_) g->SetTransparent(transparent_);
        TRect d = DestRect();
        if (!g->GetTransparent() && d.Left <= 0 && d.Top <= 0 && d.Right >= width_ && d.Bottom >= height_)
            ControlStyle.Include(csOpaque);
        else
            ControlStyle.Exclude(csOpaque);
    } else {
        ControlStyle.Exclude(csOpaque);
    }
    if (!drawing_) Invalidate();
}

void TImage::Paint() {
    TGraphic* g = picture_->GetGraphic();
    if (!g || g->GetEmpty()) return;
    bool saved = drawing_;
    drawing_ = true;
    try {
        canvas_->StretchDraw(DestRect(), g);
    } catch (...) {
        drawing_ = saved;
        throw;
    }
    drawing_ = saved;
}

T_PUBLISHED(TImage) {
    P.Unit(L"ExtCtrls");
    P.Prop(L"Center", &C::GetCenter, &C::SetCenter).Default(false);
    P.Prop(L"Picture", &C::GetPicture, &C::SetPicture);
    P.Prop(L"Stretch", &C::GetStretch, &C::SetStretch).Default(false);
    P.Prop(L"Transparent", &C::GetTransparent, &C::SetTransparent).Default(false);
}

namespace {
const bool extCtrlsRegistered = [] {
    RegisterComponentClass<TPanel>();
    RegisterComponentClass<TSplitter>();
    RegisterComponentClass<TImage>();
    return true;
}();
}  // namespace
