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
    FGlyph = new TBitmap();
    FGlyph->OnChange = TNotifyEvent(this, &TSpeedButton::GlyphChanged);
}

TSpeedButton::~TSpeedButton() { delete FGlyph; }

// A glyph bitmap of n square pictures side by side (n up to 4) holds n glyphs.
void TSpeedButton::GlyphChanged(TObject*) {
    int h = FGlyph->GetHeight(), w = FGlyph->GetWidth();
    if (h > 0 && w % h == 0) {
        int n = w / h;
        FNumGlyphs = n > 4 ? 1 : std::max(n, 1);
    }
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs Value) {
    Value = std::clamp(Value, 1, 4);
    if (FNumGlyphs == Value) return;
    FNumGlyphs = Value;
    Invalidate();
}

void TSpeedButton::SetAllowAllUp(bool Value) {
    if (FAllowAllUp == Value) return;
    FAllowAllUp = Value;
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (SetGroupButtonDown(this, FDown, FState, Value, FAllowAllUp, bsUp, bsExclusive) && Value) UpdateExclusive();
}

void TSpeedButton::SetFlat(bool Value) {
    if (FFlat == Value) return;
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int32_t Value) {
    if (FGroupIndex == Value) return;
    FGroupIndex = Value;
    UpdateExclusive();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(int32_t Value) {
    if (FMargin == Value || Value < -1) return;
    FMargin = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int32_t Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    if (Value)
        ControlStyle.Exclude(csOpaque);
    else
        ControlStyle.Include(csOpaque);
    Invalidate();
}

void TSpeedButton::UpdateExclusive() { NotifyGroupButtonPressed(this, FGroupIndex); }

// Another button of the group went down: this one comes up, and the group
// shares the pressed button's AllowAllUp.
void TSpeedButton::CMButtonPressed(TMessage& Message) {
    auto* sender = PressedGroupButton<TSpeedButton>(Message, FGroupIndex, this);
    if (!sender) return;
    if (sender->GetDown() && FDown) {
        FDown = false;
        FState = bsUp;
        Invalidate();
    }
    FAllowAllUp = sender->GetAllowAllUp();
}

void TSpeedButton::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<uint16_t>(Message.WParam), GetCaption()) && GetEnabled() && GetVisible() && FParent &&
        FParent->GetShowing()) {
        Click();
        Message.Result = 1;
    }
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseDown may free the button
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (guard.Freed() || Button != mbLeft || !GetEnabled()) return;
    if (!FDown) {
        FState = bsDown;
        Invalidate();
    }
    FDragging = true;
}

// While the button is held, it shows pressed only with the mouse over it.
void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TGraphicControl::MouseMove(Shift, X, Y);
    if (guard.Freed() || !FDragging) return;
    bool inside = X >= 0 && X < FWidth && Y >= 0 && Y <= FHeight;
    TButtonState newState = inside ? (FDown ? bsExclusive : bsDown) : (FDown ? bsExclusive : bsUp);
    if (newState != FState) {
        FState = newState;
        Invalidate();
    }
}

// The click comes on the release, and only over the button.
void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseUp may free the button
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (guard.Freed() || !FDragging) return;
    FDragging = false;
    bool doClick = X >= 0 && X < FWidth && Y >= 0 && Y <= FHeight;
    if (FGroupIndex == 0) {
        FState = bsUp;
        Invalidate();
    } else if (doClick) {
        SetDown(!FDown);
        if (FDown) Repaint();
    } else {
        if (FDown) FState = bsExclusive;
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
    if (FGlyph->GetEmpty() || FGlyph->GetWidth() == 0) return;
    int w = FGlyph->GetWidth() / FNumGlyphs, h = FGlyph->GetHeight();
    if (w <= 0 || h <= 0) return;
    int index = State;
    if (State == bsDown && FNumGlyphs < 3) index = bsUp;
    if (State == bsExclusive && FNumGlyphs < 4) index = FNumGlyphs >= 3 ? bsDown : bsUp;
    TColor transparent = FGlyph->GetTransparentColor();
    if (State == bsDisabled && FNumGlyphs < 2) {
        // Embossed from the first picture: its shape in the highlight colour
        // one pixel down and right, then in the shadow colour.
        TCanvas* src = FGlyph->GetCanvas();
        TColor hl = ColorToRGB(clBtnHighlight), sh = ColorToRGB(clBtnShadow);
        std::vector<bool> shape(static_cast<size_t>(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) shape[static_cast<size_t>(y * w + x)] = src->GetPixels(x, y) != transparent;
        for (int pass = 0; pass < 2; ++pass)
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (shape[static_cast<size_t>(y * w + x)])
                        FCanvas->SetPixels(X + x + (pass == 0), Y + y + (pass == 0), pass == 0 ? hl : sh);
        return;
    }
    if (index >= FNumGlyphs) index = 0;
    TBitmap picture(w, h, pf24bit);
    picture.GetCanvas()->CopyRect(TRect(0, 0, w, h), FGlyph->GetCanvas(), TRect(index * w, 0, index * w + w, h));
    picture.SetTransparentColor(transparent);
    picture.SetTransparent(true);
    FCanvas->Draw(X, Y, &picture);
}

void TSpeedButton::Paint() {
    if (!EffectivelyEnabled()) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        FState = FDown && FGroupIndex != 0 ? bsExclusive : bsUp;
    }
    TCanvas* c = FCanvas;
    c->SetFont(GetFont());
    bool pressed = FState == bsDown || FState == bsExclusive;
    RECT paint{0, 0, FWidth, FHeight};
    HDC dc = c->GetHandle();
    if (!FFlat) {
        UINT flags = DFCS_BUTTONPUSH | DFCS_ADJUSTRECT;
        if (pressed) flags |= DFCS_PUSHED;
        DrawFrameControl(dc, &paint, DFC_BUTTON, flags);
    } else {
        if (pressed || (FMouseInControl && FState != bsDisabled)) {
            DrawEdge(dc, &paint, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, (FTransparent ? 0 : BF_MIDDLE) | BF_RECT);
        } else if (!FTransparent) {
            c->GetBrush()->SetStyle(bsSolid);
            c->GetBrush()->SetColor(GetColor());
            c->FillRect(paint);
        }
        InflateRect(&paint, -1, -1);
    }
    TPoint offset(0, 0);
    if (pressed) {
        if (FState == bsExclusive && (!FFlat || !FMouseInControl)) {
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
    if (!FGlyph->GetEmpty()) glyphSize = TSize(FGlyph->GetWidth() / FNumGlyphs, FGlyph->GetHeight());
    TPoint glyphPos;
    TRect textBounds;
    CalcButtonLayout(paint, offset, glyphSize, textSize, FLayout, FMargin, FSpacing, glyphPos, textBounds);
    DrawGlyph(glyphPos.X, glyphPos.Y, FState);
    if (caption.empty()) return;
    c->GetBrush()->SetStyle(bsClear);
    RECT tr = textBounds;
    UINT flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (FState == bsDisabled) {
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
        if (FDown) DblClick();
        return;
    case CM_BUTTONPRESSED: CMButtonPressed(Message); return;
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_MOUSEENTER:
        TGraphicControl::WndProc(Message);
        if (!FMouseInControl && GetEnabled()) {
            FMouseInControl = true;
            if (FFlat) Invalidate();
        }
        return;
    case CM_MOUSELEAVE:
        TGraphicControl::WndProc(Message);
        if (FMouseInControl) {
            FMouseInControl = false;
            if (FFlat && GetEnabled() && !FDragging) Invalidate();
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
