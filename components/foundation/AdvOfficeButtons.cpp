#include "AdvOfficeButtons.h"

#include "AdvSharedDraw.h"
#include "SysUtils.h"
#include "apxpvs.h"

#include <vsstyle.h>

// ===========================================================================
// TCustomAdvOfficeCheckBox

TCustomAdvOfficeCheckBox::TCustomAdvOfficeCheckBox(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 120, 20);
    // The control clicks itself (Toggle, then Click) on release.
    ControlStyle.Exclude(csClickEvents);
    ControlStyle.Include(csCaptureMouse);
    // The box and caption lie over the parent's background: one buffered
    // paint puts them on the screen together with it.
    SetDoubleBuffered(true);
    FImageCache = new THTMLPictureCache();
    FBkgBmp = new TBitmap();
    if (ComponentState().Contains(csDesigning) && AOwner &&
        !AOwner->ComponentState().Contains(csReading) && !AOwner->ComponentState().Contains(csLoading))
        FCaption = ClassName();
}

TCustomAdvOfficeCheckBox::~TCustomAdvOfficeCheckBox() {
    delete FBkgBmp;
    delete FImageCache;
}

String TCustomAdvOfficeCheckBox::GetVersion() {
    return VersionNumberText(GetVersionNr());
}

void TCustomAdvOfficeCheckBox::Loaded() {
    TFreeGuard guard(this);  // loading's handlers may free the control
    TCustomControl::Loaded();
    if (!guard.Freed()) FOldCursor = GetCursor();
}

void TCustomAdvOfficeCheckBox::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TFreeGuard guard(this);  // the resize handlers may free the control
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (guard.Freed()) return;
    FBkgCache = false;
    Invalidate();
}

void TCustomAdvOfficeCheckBox::SetChecked(bool Value) {
    if (Value == (FState == cbChecked)) return;
    FState = Value ? cbChecked : cbUnchecked;
    Invalidate();
}

void TCustomAdvOfficeCheckBox::Toggle() {
    if (FReadOnly) return;
    if (FAllowGrayed) {
        switch (FState) {
        case cbUnchecked: SetState(cbGrayed); break;
        case cbChecked: SetState(cbUnchecked); break;
        case cbGrayed: SetState(cbChecked); break;
        }
    } else {
        SetChecked(!GetChecked());
    }
}

void TCustomAdvOfficeCheckBox::SetState(TCheckBoxState Value) {
    if (FState == Value) return;
    FState = Value;
    if (HandleAllocated() && FParent) InvalidateBox();
}

// The box's side of the client area: its left 20 pixels, or its right 20
// when the box is drawn at the right.
void TCustomAdvOfficeCheckBox::InvalidateBox() {
    if (!HandleAllocated()) return;
    RECT r = GetClientRect();
    bool right = FAlignment == taRightJustify || UseRightToLeftAlignment();
    if (right)
        r.left = r.right - 20;
    else
        r.right = r.left + 20;
    InvalidateRect(FHandle, &r, TRUE);
}

// What a press or a release redraws: the client area's left 16 pixels,
// whichever side the box is drawn on.
void TCustomAdvOfficeCheckBox::InvalidatePressArea() {
    if (!HandleAllocated()) return;
    RECT r = GetClientRect();
    r.right = r.left + 16;
    InvalidateRect(FHandle, &r, TRUE);
}

void TCustomAdvOfficeCheckBox::SetCaption(const String& Value) {
    SetText(Value);
    FCaption = Value;
    Invalidate();
}

#define OFFICE_CHECK_SETTER(Name, Type, Field) \
    void TCustomAdvOfficeCheckBox::Set##Name(Type Value) { \
        if (Field == Value) return;                         \
        Field = Value;                                      \
        Invalidate();                                       \
    }
OFFICE_CHECK_SETTER(Themed, bool, FThemed)
OFFICE_CHECK_SETTER(URLColor, TColor, FURLColor)
OFFICE_CHECK_SETTER(ButtonVertAlign, TTextLayout, FBtnVAlign)
OFFICE_CHECK_SETTER(Alignment, TLeftRight, FAlignment)
OFFICE_CHECK_SETTER(Ellipsis, bool, FEllipsis)
OFFICE_CHECK_SETTER(ShadowColor, TColor, FShadowColor)
OFFICE_CHECK_SETTER(ShadowOffset, int32_t, FShadowOffset)
#undef OFFICE_CHECK_SETTER

void TCustomAdvOfficeCheckBox::SetImages(TCustomImageList* Value) {
    SetWatched(this, FImages, Value);
    Invalidate();
}

void TCustomAdvOfficeCheckBox::SetPictureContainer(TPictureContainer* Value) {
    SetWatched(this, FContainer, Value);
    Invalidate();
}

void TCustomAdvOfficeCheckBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    ClearWatched(FImages, AComponent);
    ClearWatched(FContainer, AComponent);
}

// ---------------------------------------------------------------------------
// Geometry and the caption

TRect TCustomAdvOfficeCheckBox::CaptionRect() {
    TRect r = GetClientRect();
    if (FAlignment == taRightJustify || UseRightToLeftAlignment()) {
        r.Left = 0;
        r.Right -= 16;
    } else {
        r.Left += 16;
    }
    r.Top += 4;
    return r;
}

TRect TCustomAdvOfficeCheckBox::BoxRect() {
    TRect c = GetClientRect();
    bool right = FAlignment == taRightJustify || UseRightToLeftAlignment();
    int size = 13;
    TSize glyph = CheckGlyphSize(L"KELMOFC");
    int w = glyph.cx > 0 ? glyph.cx : size, h = glyph.cy > 0 ? glyph.cy : size;
    int gh = TTextMeasure(FCanvas->GetFont()).TextExtent(L"gh").cy;
    int y = FBtnVAlign == tlTop ? (gh - h) / 2 + 4 : FBtnVAlign == tlCenter ? c.Height() / 2 - h / 2 : c.Bottom - h;
    int x = right ? c.Right - w - 1 : 0;
    return TRect(x, y, x + w, y + h);
}

bool TCustomAdvOfficeCheckBox::DrawCaption(TCanvas* Canvas, const TRect& R, int MouseX, int MouseY, bool HitTest,
                                           TColor FontColor, TColor LinkColor, String& Anchor, int& ExtentX,
                                           int& ExtentY) {
    String plain, focused;
    int32_t links = 0, hitIndex = -1;
    TRect hitRect;
    Canvas->SetFont(GetFont());
    if (FontColor != clNone) Canvas->GetFont()->SetColor(FontColor);
    int32_t ex = 0, ey = 0;
    bool hit = DrawHtmlText(Canvas, FCaption, R, FImages, MouseX, MouseY, -1, -1, FShadowOffset, HitTest, false,
                            false, false, false, false, !FEllipsis, 1.0, LinkColor, clNone, clNone, FShadowColor,
                            Anchor, plain, focused, ex, ey, links, hitIndex, hitRect, FImageCache, FContainer, 0);
    ExtentX = ex;
    ExtentY = ey;
    return hit;
}

String TCustomAdvOfficeCheckBox::AnchorAt(int X, int Y) {
    // Hit-tested in the same rectangle the caption is drawn in (right-
    // justified boxes draw it from the left edge).
    String anchor;
    int ex = 0, ey = 0;
    TBitmap bmp;
    bmp.SetSize(1, 1);
    if (DrawCaption(bmp.GetCanvas(), CaptionRect(), X, Y, true, clNone, FURLColor, anchor, ex, ey)) return anchor;
    return String();
}

// ---------------------------------------------------------------------------
// Painting

void TCustomAdvOfficeCheckBox::PaintParentBackground(HDC DC) {
    if (!FParent) return;
    int save = SaveDC(DC);
    POINT org{};
    GetViewportOrgEx(DC, &org);
    SetViewportOrgEx(DC, org.x - FLeft, org.y - FTop, nullptr);
    TRect pc = FParent->GetClientRect();
    IntersectClipRect(DC, pc.Left, pc.Top, pc.Right, pc.Bottom);
    // The parent's paint handlers may free it, or this check box alone.
    TWinControl* parent = FParent;
    TFreeGuard parentAlive(parent);
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    if (!parentAlive.Freed()) parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, save);
}

void TCustomAdvOfficeCheckBox::DrawBox(TCanvas* Canvas) {
    TRect c = GetClientRect();
    bool right = FAlignment == taRightJustify || UseRightToLeftAlignment();
    bool themed = IsWinXPOrLater() && FThemed && apxpvs::ThemeLibraryBound() && apxpvs::IsThemeActive() &&
                  (GetFileVersionMS(L"COMCTL32.DLL") >> 16) > 5 && HandleAllocated();
    if (themed) {
        if (HTHEME theme = apxpvs::OpenThemeData(FHandle, L"button")) {
            int gh = Canvas->TextHeight(L"gh");
            int y = FBtnVAlign == tlTop ? (gh - 16) / 2 + 4 : FBtnVAlign == tlCenter ? c.Height() / 2 - 8 : c.Bottom - 16;
            int x = right ? c.Right - 17 : 0;
            RECT r{x, y, x + 16, y + 16};
            int s = 1;
            if (!GetEnabled())
                s = 4;
            else if (FDown)
                s = 3;
            else if (FHot)
                s = 2;
            if (FState == cbChecked) s += 4;
            if (FState == cbGrayed) s += 8;
            apxpvs::DrawThemeBackground(theme, Canvas->GetHandle(), BP_CHECKBOX, s, &r, nullptr);
            apxpvs::CloseThemeData(theme);
            return;
        }
    }
    TRect b = BoxRect();
    DrawCheckGlyph(Canvas, L"KELMOFC", FState, FDown, FHot, b.Left, b.Top);
}

void TCustomAdvOfficeCheckBox::Paint() {
    TCanvas* c = GetCanvas();
    c->SetFont(GetFont());
    HDC dc = c->GetHandle();
    // The parent's paint runs the form's OnPaint, which may free this check
    // box (or the form with it).
    TFreeGuard alive(this);
    if (!FDrawBkg) {
        // The caller paints what lies behind.
    } else if (FTransparentCaching) {
        if (!FBkgCache) {
            FBkgBmp->SetSize(FWidth, FHeight);
            PaintParentBackground(FBkgBmp->GetCanvas()->GetHandle());
            if (alive.Freed()) return;
            FBkgCache = true;
        }
        c->Draw(0, 0, FBkgBmp);
    } else {
        PaintParentBackground(dc);
        if (alive.Freed()) return;
    }
    DrawBox(c);
    TRect r = CaptionRect();
    int ex = 0, ey = 0;
    String anchor;
    bool rtl = GetBiDiMode() == bdRightToLeft;
    if (!rtl || FCaption.find(L"</") != String::npos) {
        {
            TBitmap probe;
            probe.SetSize(1, 1);
            DrawCaption(probe.GetCanvas(), r, 0, 0, true, clNone, FURLColor, anchor, ex, ey);
        }
        if (UseRightToLeftAlignment()) r.Left = r.Right - ex - 3;
        if (GetEnabled()) {
            DrawCaption(c, r, -1, -1, false, clNone, FURLColor, anchor, ex, ey);
        } else {
            TRect shifted(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
            DrawCaption(c, shifted, -1, -1, false, clWhite, clWhite, anchor, ex, ey);
            DrawCaption(c, r, -1, -1, false, FDisabledFontColor, clGray, anchor, ex, ey);
        }
    } else {
        c->GetBrush()->SetStyle(bsClear);
        SetBkMode(dc, TRANSPARENT);
        RECT tr = r;
        if (!GetEnabled()) {
            RECT sr{tr.left + 1, tr.top + 1, tr.right + 1, tr.bottom + 1};
            SetTextColor(dc, RGB(255, 255, 255));
            DrawTextW(dc, FCaption.c_str(), -1, &sr, DT_RIGHT);
            SetTextColor(dc, ColorToRGB(FDisabledFontColor));
        }
        DrawTextW(dc, FCaption.c_str(), -1, &tr, DT_RIGHT);
        SIZE sz{};
        GetTextExtentPoint32W(dc, FCaption.c_str(), static_cast<int>(FCaption.size()), &sz);
        ex = sz.cx;
        ey = sz.cy;
    }
    if (FFocused && GetTabStop() && FShowFocus) {
        LOGBRUSH lb{BS_SOLID, static_cast<COLORREF>(ColorToRGB(c->GetFont()->GetColor())), 0};
        HPEN pen = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
        HGDIOBJ old = SelectObject(dc, pen);
        int l = r.Left, t = r.Top, rr = r.Left + ex + 3, bb = r.Top + ey;
        MoveToEx(dc, l, t, nullptr);
        LineTo(dc, rr, t);
        LineTo(dc, rr, bb);
        LineTo(dc, l, bb);
        LineTo(dc, l, t);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

// ---------------------------------------------------------------------------
// Mouse, keys, focus

void TCustomAdvOfficeCheckBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button != mbLeft) {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        return;
    }
    FGotClick = true;
    // OnAnchorClick, the focus change and OnMouseDown may free the box.
    TFreeGuard guard(this);
    String anchor;
    if (FFocused) {
        anchor = AnchorAt(X, Y);
        if (!anchor.empty()) {
            if (anchor.find(L"://") != String::npos || anchor.find(L"mailto:") != String::npos)
                OpenLink(anchor);
            else if (OnAnchorClick)
                OnAnchorClick(this, anchor);
        }
    } else if (CanFocus() && !ComponentState().Contains(csDesigning)) {
        SetFocus();
        if (guard.Freed()) return;
        FFocused = true;
    }
    if (guard.Freed()) return;
    if (anchor.empty()) {
        TCustomControl::MouseDown(Button, Shift, X, Y);
        if (guard.Freed()) return;
        SetMouseCapture(true);
        FDown = true;
    }
    InvalidatePressArea();
}

void TCustomAdvOfficeCheckBox::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseMove may free the box
    TCustomControl::MouseMove(Shift, X, Y);
    if (guard.Freed()) return;
    if (GetMouseCapture()) {
        bool in = X >= 0 && X <= FWidth && Y >= 0 && Y <= FHeight;
        if (in != FDown) {
            FDown = in;
            InvalidateBox();
        }
    }
    if (!FFocused) return;
    String anchor = AnchorAt(X, Y);
    if (!anchor.empty()) {
        if (GetCursor() == crDefault || anchor != FAnchor) {
            FAnchor = anchor;
            SetCursor(crHandPoint);
            if (OnAnchorEnter) OnAnchorEnter(this, anchor);
        }
    } else if (GetCursor() == crHandPoint) {
        SetCursor(FOldCursor);
        FAnchor.clear();
        if (OnAnchorExit) OnAnchorExit(this, String());
    }
}

void TCustomAdvOfficeCheckBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    bool gotClick = FGotClick;
    FGotClick = false;
    TFreeGuard guard(this);  // OnClick and OnMouseUp may free the box
    if (Button == mbLeft) {
        SetMouseCapture(false);
        FDown = false;
        if (X >= 0 && X <= FWidth && Y >= 0 && Y <= FHeight && FFocused && gotClick) {
            Toggle();
            Click();
            if (guard.Freed()) return;
        }
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (guard.Freed()) return;
    if (HandleAllocated() && !ComponentState().Contains(csDestroying) && GetVisible()) InvalidatePressArea();
}

void TCustomAdvOfficeCheckBox::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (Key == VK_RETURN && FReturnIsTab) {
        Key = VK_TAB;
        PostMessageW(FHandle, WM_KEYDOWN, VK_TAB, 0);
    }
    if (Key == VK_SPACE) {
        FDown = true;
        InvalidateBox();
    }
    TCustomControl::KeyDown(Key, Shift);
}

void TCustomAdvOfficeCheckBox::DoEnter() {
    TFreeGuard guard(this);  // OnEnter may free the box
    TCustomControl::DoEnter();
    if (guard.Freed()) return;
    FFocused = true;
    Invalidate();
}

void TCustomAdvOfficeCheckBox::DoExit() {
    TFreeGuard guard(this);  // OnExit may free the box
    TCustomControl::DoExit();
    if (guard.Freed()) return;
    FFocused = false;
    Invalidate();
}

void TCustomAdvOfficeCheckBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_KEYUP:
        if (WMKeyUp(Message)) return;
        break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: CMMouseEnterLeave(Message); return;
    case CM_ENABLEDCHANGED:
        TCustomControl::WndProc(Message);
        Invalidate();
        return;
    case CM_DIALOGCHAR:
        if (CMDialogChar(Message)) return;
        break;
    case WM_ERASEBKGND:
        if (!EraseScreenWithFace(Message)) TCustomControl::WndProc(Message);
        return;
    case BM_SETCHECK:
        if (!BMSetCheck(Message)) return;
        break;
    }
    TCustomControl::WndProc(Message);
}

// Space's release clicks; the inherited key-up does not run then (true).
bool TCustomAdvOfficeCheckBox::WMKeyUp(TMessage& Message) {
    if (Message.WParam != VK_SPACE) return false;
    FDown = false;
    Toggle();
    TFreeGuard guard(this);  // OnClick may free the box
    Click();
    if (!guard.Freed()) InvalidateBox();
    return true;
}

void TCustomAdvOfficeCheckBox::CMMouseEnterLeave(TMessage& Message) {
    TFreeGuard guard(this);  // OnMouseEnter or OnMouseLeave may free the box
    TCustomControl::WndProc(Message);
    if (guard.Freed()) return;
    FHot = Message.Msg == CM_MOUSEENTER;
    InvalidateBox();
    if (HandleAllocated()) UpdateWindow(FHandle);
}

// The accelerator of the caption toggles the box (true: taken).
bool TCustomAdvOfficeCheckBox::CMDialogChar(TMessage& Message) {
    TWMKey k(Message);
    if (!IsAccel(k.CharCode(), FCaption) || !CanFocus()) return false;
    Toggle();
    TFreeGuard guard(this);  // OnClick may free the box
    if (OnClick) OnClick(this);
    if (guard.Freed()) return true;
    if (GetTabStop() && CanFocus() && !ComponentState().Contains(csDesigning)) SetFocus();
    Message.Result = 1;
    return true;
}

// 0 and 1 check and click, 2 grays; false when the click freed the box.
bool TCustomAdvOfficeCheckBox::BMSetCheck(TMessage& Message) {
    if (Message.WParam == 0 || Message.WParam == 1) {
        SetChecked(Message.WParam == 1);
        TFreeGuard guard(this);  // OnClick may free the box
        Click();
        if (guard.Freed()) return false;
    } else if (Message.WParam == 2) {
        SetState(cbGrayed);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Actions

const TActionLinkClassInfo* TCustomAdvOfficeCheckBox::GetActionLinkClass() {
    return ActionLinkClassOf<TAdvOfficeCheckBoxActionLink>();
}

void TCustomAdvOfficeCheckBox::ActionChange(TObject* Sender, bool CheckDefaults) {
    TCustomControl::ActionChange(Sender, CheckDefaults);
    if (auto* a = dynamic_cast<TCustomAction*>(Sender)) {
        if (!CheckDefaults || FCaption.empty()) SetCaption(a->GetCaption());
        if (!CheckDefaults || !GetChecked()) SetChecked(a->GetChecked());
        if (!CheckDefaults || GetEnabled()) SetEnabled(a->GetEnabled());
    }
}

void TAdvOfficeCheckBoxActionLink::AssignClient(TObject* AClient) {
    TControlActionLink::AssignClient(AClient);
    FCheckClient = dynamic_cast<TCustomAdvOfficeCheckBox*>(AClient);
}

void TAdvOfficeCheckBoxActionLink::SetChecked(bool Value) {
    if (IsCheckedLinked() && FCheckClient) FCheckClient->SetChecked(Value);
}

void TAdvOfficeCheckBoxActionLink::SetCaption(const String& Value) {
    if (IsCaptionLinked() && FCheckClient) FCheckClient->SetCaption(Value);
}

T_PUBLISHED(TCustomAdvOfficeCheckBox) {
    P.Unit(L"AdvOfficeButtons");
    P.Prop(L"Action");
    P.Prop(L"Align");
    P.Prop(L"Anchors");
    P.Prop(L"BiDiMode");
    P.Prop(L"Constraints");
    P.Prop(L"Color");
    P.Prop(L"DragCursor");
    P.Prop(L"DragKind");
    P.Prop(L"DragMode");
    P.Prop(L"Enabled");
    P.Prop(L"Font");
    P.Prop(L"ParentFont");
    P.Prop(L"ParentColor");
    P.Prop(L"PopupMenu");
    P.Prop(L"ShowHint");
    P.Prop(L"TabOrder");
    P.Prop(L"TabStop");
    P.Prop(L"Visible");
    // No default: the alignment is always written.
    P.Prop(L"Alignment", &C::GetAlignment, &C::SetAlignment).Type(TypeInfoTLeftRight());
    P.Prop(L"ButtonVertAlign", &C::GetButtonVertAlign, &C::SetButtonVertAlign).Default(tlTop);
    P.Prop(L"Caption", &C::GetCaption, &C::SetCaption);
    P.Prop(L"Checked", &C::GetChecked, &C::SetChecked).Default(false);
    P.Prop(L"DisabledFontColor", &C::GetDisabledFontColor, &C::SetDisabledFontColor)
        .Type(TypeInfoTColor())
        .Default(clGray);
    P.Prop(L"Down", &C::GetDown, &C::SetDown).Default(false);
    P.Prop(L"Ellipsis", &C::GetEllipsis, &C::SetEllipsis).Default(false);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"PictureContainer", &C::GetPictureContainer, &C::SetPictureContainer);
    P.Prop(L"ReturnIsTab", &C::GetReturnIsTab, &C::SetReturnIsTab);
    P.Prop(L"ShadowColor", &C::GetShadowColor, &C::SetShadowColor).Type(TypeInfoTColor()).Default(clGray);
    P.Prop(L"ShadowOffset", &C::GetShadowOffset, &C::SetShadowOffset).Default(1);
    P.Prop(L"ShowFocus", &C::GetShowFocus, &C::SetShowFocus).Default(true);
    P.Prop(L"State", &C::GetState, &C::SetState).Default(cbUnchecked);
    P.Prop(L"Themed", &C::GetThemed, &C::SetThemed).Default(false);
    P.Prop(L"URLColor", &C::GetURLColor, &C::SetURLColor).Type(TypeInfoTColor()).Default(clBlue);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion);
    P.Prop(L"OnAnchorClick", &C::OnAnchorClick);
    P.Prop(L"OnAnchorEnter", &C::OnAnchorEnter);
    P.Prop(L"OnAnchorExit", &C::OnAnchorExit);
    P.Prop(L"OnClick");
    P.Prop(L"OnDragDrop");
    P.Prop(L"OnDragOver");
    P.Prop(L"OnEndDrag");
    P.Prop(L"OnEnter");
    P.Prop(L"OnExit");
    P.Prop(L"OnKeyDown");
    P.Prop(L"OnKeyPress");
    P.Prop(L"OnKeyUp");
    P.Prop(L"OnMouseDown");
    P.Prop(L"OnMouseMove");
    P.Prop(L"OnMouseUp");
}
