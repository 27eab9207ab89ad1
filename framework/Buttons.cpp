#include "Buttons.h"

#include <algorithm>

// ===========================================================================
// Layout

void CalcButtonLayout(const TRect& Client, const TPoint& Offset, TSize GlyphSize, TSize TextSize,
                      TButtonLayout Layout, int Margin, int Spacing, TPoint& GlyphPos, TRect& TextBounds) {
    int cw = Client.Width(), ch = Client.Height();
    TPoint textPos;
    // Glyph and text share the other axis's middle.
    if (Layout == blGlyphLeft || Layout == blGlyphRight) {
        GlyphPos.Y = (ch - GlyphSize.cy + 1) / 2;
        textPos.Y = (ch - TextSize.cy + 1) / 2;
    } else {
        GlyphPos.X = (cw - GlyphSize.cx + 1) / 2;
        textPos.X = (cw - TextSize.cx + 1) / 2;
    }
    if (TextSize.cx == 0 || GlyphSize.cx == 0) Spacing = 0;
    bool across = Layout == blGlyphLeft || Layout == blGlyphRight;
    if (Margin == -1) {
        if (Spacing == -1) {
            int total = across ? GlyphSize.cx + TextSize.cx : GlyphSize.cy + TextSize.cy;
            Margin = ((across ? cw : ch) - total) / 3;
            Spacing = Margin;
        } else {
            int total = across ? GlyphSize.cx + Spacing + TextSize.cx : GlyphSize.cy + Spacing + TextSize.cy;
            Margin = ((across ? cw : ch) - total + 1) / 2;
        }
    } else if (Spacing == -1) {
        int free = across ? cw - (Margin + GlyphSize.cx) : ch - (Margin + GlyphSize.cy);
        Spacing = (free - (across ? TextSize.cx : TextSize.cy)) / 2;
    }
    switch (Layout) {
    case blGlyphLeft:
        GlyphPos.X = Margin;
        textPos.X = GlyphPos.X + GlyphSize.cx + Spacing;
        break;
    case blGlyphRight:
        GlyphPos.X = cw - Margin - GlyphSize.cx;
        textPos.X = GlyphPos.X - Spacing - TextSize.cx;
        break;
    case blGlyphTop:
        GlyphPos.Y = Margin;
        textPos.Y = GlyphPos.Y + GlyphSize.cy + Spacing;
        break;
    case blGlyphBottom:
        GlyphPos.Y = ch - Margin - GlyphSize.cy;
        textPos.Y = GlyphPos.Y - Spacing - TextSize.cy;
        break;
    }
    GlyphPos.X += Client.Left + Offset.X;
    GlyphPos.Y += Client.Top + Offset.Y;
    int left = textPos.X + Client.Left + Offset.X, top = textPos.Y + Client.Top + Offset.Y;
    TextBounds = TRect(left, top, left + TextSize.cx, top + TextSize.cy);
}

// ===========================================================================
// TSpeedButton

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    // Clicks come from the release over the button (MouseUp), not from the
    // framework's click detection.
    ControlStyle = TControlStyle{csCaptureMouse, csDoubleClicks};
    SetBounds(0, 0, 23, 22);
    glyph_ = new TBitmap();
    glyph_->OnChange = TNotifyEvent(this, &TSpeedButton::GlyphChanged);
}

TSpeedButton::~TSpeedButton() { delete glyph_; }

// A glyph bitmap of n square pictures side by side (n up to 4) holds n glyphs.
void TSpeedButton::GlyphChanged(TObject*) {
    int h = glyph_->GetHeight(), w = glyph_->GetWidth();
    if (h > 0 && w % h == 0) {
        int n = w / h;
        numGlyphs_ = n > 4 ? 1 : std::max(n, 1);
    }
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
    Value = std::clamp(Value, 1, 4);
    if (numGlyphs_ == Value) return;
    numGlyphs_ = Value;
    Invalidate();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
    if (allowAllUp_ == Value) return;
    allowAllUp_ = Value;
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
    if (groupIndex_ == 0) Value = false;
    if (Value == down_) return;
    if (down_ && !allowAllUp_) return;
    down_ = Value;
    if (Value) {
        if (state_ == bsUp) Invalidate();
        state_ = bsExclusive;
    } else {
        state_ = bsUp;
        Repaint();
    }
    if (Value) UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
    if (flat_ == Value) return;
    flat_ = Value;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int32_t Value) {
    if (groupIndex_ == Value) return;
    groupIndex_ = Value;
    UpdateExclusive();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
    if (layout_ == Value) return;
    layout_ = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(int32_t Value) {
    if (margin_ == Value || Value < -1) return;
    margin_ = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int32_t Value) {
    if (spacing_ == Value) return;
    spacing_ = Value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
    if (transparent_ == Value) return;
    transparent_ = Value;
    if (Value)
        ControlStyle.Exclude(csOpaque);
    else
        ControlStyle.Include(csOpaque);
    Invalidate();
}

void TSpeedButton::UpdateExclusive() {
    if (groupIndex_ == 0 || !parent_) return;
    TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), reinterpret_cast<LPARAM>(this), 0};
    parent_->Broadcast(m);
}

// Another button of the group went down: this one comes up, and the group
// shares the pressed button's AllowAllUp.
void TSpeedButton::CMButtonPressed(TMessage& Message) {
    if (Message.WParam != static_cast<WPARAM>(groupIndex_)) return;
    auto* sender = reinterpret_cast<TSpeedButton*>(Message.LParam);
    if (sender == this) return;
    if (sender->GetDown() && down_) {
        down_ = false;
        state_ = bsUp;
        Invalidate();
    }
    allowAllUp_ = sender->GetAllowAllUp();
}

void TSpeedButton::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<uint16_t>(Message.WParam), GetCaption()) && GetEnabled() && GetVisible() && parent_ &&
        parent_->GetShowing()) {
        Click();
        Message.Result = 1;
    }
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !GetEnabled()) return;
    if (!down_) {
        state_ = bsDown;
        Invalidate();
    }
    dragging_ = true;
}

// While the button is held, it shows pressed only with the mouse over it.
void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!dragging_) return;
    bool inside = X >= 0 && X < width_ && Y >= 0 && Y <= height_;
    TButtonState newState = inside ? (down_ ? bsExclusive : bsDown) : (down_ ? bsExclusive : bsUp);
    if (newState != state_) {
        state_ = newState;
        Invalidate();
    }
}

// The click comes on the release, and only over the button.
void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!dragging_) return;
    dragging_ = false;
    bool doClick = X >= 0 && X < width_ && Y >= 0 && Y <= height_;
    if (groupIndex_ == 0) {
        state_ = bsUp;
        Invalidate();
    } else if (doClick) {
        SetDown(!down_);
        if (down_) Repaint();
    } else {
        if (down_) state_ = bsExclusive;
        Repaint();
    }
    if (doClick) Click();
}

namespace {
// A brush of alternating pixels of two colours (a grouped button that is down).
HBRUSH CheckerBrush(TColor A, TColor B) {
    auto bgr = [](TColor c) {
        uint32_t rgb = static_cast<uint32_t>(ColorToRGB(c));
        return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    };
    struct {
        BITMAPINFOHEADER Header;
        uint32_t Bits[64];
    } dib{};
    dib.Header.biSize = sizeof dib.Header;
    dib.Header.biWidth = 8;
    dib.Header.biHeight = 8;
    dib.Header.biPlanes = 1;
    dib.Header.biBitCount = 32;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) dib.Bits[y * 8 + x] = ((x + y) & 1) ? bgr(B) : bgr(A);
    return CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS);
}
}  // namespace

void TSpeedButton::DrawGlyph(int X, int Y, TButtonState State) {
    if (glyph_->GetEmpty() || glyph_->GetWidth() == 0) return;
    int w = glyph_->GetWidth() / numGlyphs_, h = glyph_->GetHeight();
    if (w <= 0 || h <= 0) return;
    int index = State;
    if (State == bsDown && numGlyphs_ < 3) index = bsUp;
    if (State == bsExclusive && numGlyphs_ < 4) index = numGlyphs_ >= 3 ? bsDown : bsUp;
    TColor transparent = glyph_->GetTransparentColor();
    if (State == bsDisabled && numGlyphs_ < 2) {
        // Embossed from the first picture: its shape in the highlight colour
        // one pixel down and right, then in the shadow colour.
        TCanvas* src = glyph_->GetCanvas();
        TColor hl = ColorToRGB(clBtnHighlight), sh = ColorToRGB(clBtnShadow);
        std::vector<bool> shape(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) shape[static_cast<size_t>(y * w + x)] = src->GetPixels(x, y) != transparent;
        for (int pass = 0; pass < 2; ++pass)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (shape[static_cast<size_t>(y * w + x)])
                        canvas_->SetPixels(X + x + (pass == 0), Y + y + (pass == 0), pass == 0 ? hl : sh);
        return;
    }
    if (index >= numGlyphs_) index = 0;
    TBitmap picture(w, h, pf24bit);
    picture.GetCanvas()->CopyRect(TRect(0, 0, w, h), glyph_->GetCanvas(), TRect(index * w, 0, index * w + w, h));
    picture.SetTransparentColor(transparent);
    picture.SetTransparent(true);
    canvas_->Draw(X, Y, &picture);
}

void TSpeedButton::Paint() {
    if (!GetEnabled()) {
        state_ = bsDisabled;
        dragging_ = false;
    } else if (state_ == bsDisabled) {
        state_ = down_ && groupIndex_ != 0 ? bsExclusive : bsUp;
    }
    TCanvas* c = canvas_;
    c->SetFont(GetFont());
    bool pressed = state_ == bsDown || state_ == bsExclusive;
    RECT paint{0, 0, width_, height_};
    HDC dc = c->GetHandle();
    if (!flat_) {
        UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
        if (pressed) flags |= DFCS_PUSHED;
        DrawFrameControl(dc, &paint, DFC_BUTTON, flags);
    } else {
        if (pressed || (mouseInControl_ && state_ != bsDisabled)) {
            DrawEdge(dc, &paint, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, (transparent_ ? 0 : BF_MIDDLE) | BF_RECT);
        } else if (!transparent_) {
            c->GetBrush()->SetStyle(bsSolid);
            c->GetBrush()->SetColor(GetColor());
            c->FillRect(paint);
        }
        InflateRect(&paint, -1, -1);
    }
    TPoint offset(0, 0);
    if (pressed) {
        if (state_ == bsExclusive && (!flat_ || !mouseInControl_)) {
            HBRUSH pattern = CheckerBrush(clBtnFace, clBtnHighlight);
            FillRect(c->GetHandle(), &paint, pattern);
            DeleteObject(pattern);
        }
        offset = TPoint(1, 1);
    }
    // The glyph and the caption.
    String caption = GetCaption();
    TSize textSize;
    if (!caption.empty()) {
        RECT r{0, 0, paint.right - paint.left, 0};
        DrawTextW(c->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &r, DT_CALCRECT);
        textSize = TSize(r.right - r.left, r.bottom - r.top);
    }
    TSize glyphSize;
    if (!glyph_->GetEmpty()) glyphSize = TSize(glyph_->GetWidth() / numGlyphs_, glyph_->GetHeight());
    TPoint glyphPos;
    TRect textBounds;
    CalcButtonLayout(paint, offset, glyphSize, textSize, layout_, margin_, spacing_, glyphPos, textBounds);
    DrawGlyph(glyphPos.X, glyphPos.Y, state_);
    if (caption.empty()) return;
    c->GetBrush()->SetStyle(bsClear);
    RECT tr = textBounds;
    UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (state_ == bsDisabled) {
        OffsetRect(&tr, 1, 1);
        c->GetFont()->SetColor(clBtnHighlight);
        DrawTextW(c->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &tr, flags);
        OffsetRect(&tr, -1, -1);
        c->GetFont()->SetColor(clBtnShadow);
    }
    DrawTextW(c->GetHandle(), caption.c_str(), static_cast<int>(caption.size()), &tr, flags);
}

void TSpeedButton::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDBLCLK:
        // A double click counts for a button that stays down.
        TGraphicControl::WndProc(Message);
        if (down_) DblClick();
        return;
    case CM_BUTTONPRESSED: CMButtonPressed(Message); return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_MOUSEENTER:
        TGraphicControl::WndProc(Message);
        if (!mouseInControl_ && GetEnabled()) {
            mouseInControl_ = true;
            if (flat_) Invalidate();
        }
        return;
    case CM_MOUSELEAVE:
        TGraphicControl::WndProc(Message);
        if (mouseInControl_) {
            mouseInControl_ = false;
            if (flat_ && GetEnabled() && !dragging_) Invalidate();
        }
        return;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
    case CM_SYSCOLORCHANGE:
        TGraphicControl::WndProc(Message);
        Invalidate();
        return;
    }
    TGraphicControl::WndProc(Message);
}

T_PUBLISHED(TSpeedButton) {
    P.Unit(L"Buttons");
    P.Prop(L"AllowAllUp", &C::GetAllowAllUp, &C::SetAllowAllUp).Default(false);
    P.Prop(L"GroupIndex", &C::GetGroupIndex, &C::SetGroupIndex).Default(0);
    P.Prop(L"Down", &C::GetDown, &C::SetDown).Default(false);
    P.Prop(L"Flat", &C::GetFlat, &C::SetFlat).Default(false);
    P.Prop(L"Glyph", &C::GetGlyph, &C::SetGlyph);
    P.Prop(L"Layout", &C::GetLayout, &C::SetLayout).Default(blGlyphLeft);
    P.Prop(L"Margin", &C::GetMargin, &C::SetMargin).Default(-1);
    P.Prop(L"NumGlyphs", &C::GetNumGlyphs, &C::SetNumGlyphs).Default(1);
    P.Prop(L"Spacing", &C::GetSpacing, &C::SetSpacing).Default(4);
    P.Prop(L"Transparent", &C::GetTransparent, &C::SetTransparent).Default(true);
}

namespace {
const bool buttonsRegistered = (RegisterComponentClass<TSpeedButton>(), true);
}  // namespace
