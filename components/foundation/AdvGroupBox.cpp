#include "AdvGroupBox.h"

#include "AdvOfficeButtons.h"
#include "AdvSharedDraw.h"
#include "SysUtils.h"
#include "apxpvs.h"

#include <algorithm>
#include <vsstyle.h>

using namespace AdvGroupBox;

// ===========================================================================
// TGroupBoxCheck

void TGroupBoxCheck::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TGroupBoxCheck*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    SetHint(s->FHint);
    SetState(s->FState);
    SetThemed(s->FThemed);
    SetAllowGrayed(s->FAllowGrayed);
    SetAction(s->FAction);
    SetChecked(s->GetChecked());
    SetPosition(s->FPosition);
}

void TGroupBoxCheck::SetHint(const String& Value) {
    if (FHint == Value) return;
    FHint = Value;
    Changed();
}

void TGroupBoxCheck::SetThemed(bool Value) {
    if (FThemed == Value) return;
    FThemed = Value;
    Changed();
}

void TGroupBoxCheck::SetAllowGrayed(bool Value) {
    if (FAllowGrayed == Value) return;
    FAllowGrayed = Value;
    Changed();
}

void TGroupBoxCheck::SetPosition(TCheckBoxPos Value) {
    if (FPosition == Value) return;
    FPosition = Value;
    Changed();
}

void TGroupBoxCheck::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Changed();
}

void TGroupBoxCheck::SetHot(bool Value) {
    if (FHot == Value) return;
    FHot = Value;
    if (FGroupBox) FGroupBox->Repaint();
}

void TGroupBoxCheck::SetDown(bool Value) {
    if (FDown == Value) return;
    FDown = Value;
    if (FGroupBox) FGroupBox->Repaint();
}

void TGroupBoxCheck::SetState(TCheckBoxState Value) {
    if (FState == Value) return;
    FState = Value;
    if (!FGroupBox) return;
    // The repaint runs the form's OnPaint (a transparent box paints through
    // its parent) and the check action the children's OnClick and OnExit:
    // any of them may free the group box, and this object with it.
    TAdvCustomGroupBox* box = FGroupBox;
    TFreeGuard alive(box);
    box->Repaint();
    if (alive.Freed()) return;
    box->ApplyCheckAction();
    if (alive.Freed()) return;
    box->DoCheckBoxClick();
}

T_PUBLISHED(TGroupBoxCheck) {
    P.Unit(L"AdvGroupBox");
    P.Prop(L"Action", &C::GetAction, &C::SetAction).Default(caDisable);
    P.Prop(L"AllowGrayed", &C::GetAllowGrayed, &C::SetAllowGrayed).Default(false);
    P.Prop(L"Checked", &C::GetChecked, &C::SetChecked).Default(false);
    P.Prop(L"Hint", &C::GetHint, &C::SetHint);
    P.Prop(L"Position", &C::GetPosition, &C::SetPosition).Default(cpLeft);
    P.Prop(L"State", &C::GetState, &C::SetState).Default(cbUnchecked);
    P.Prop(L"Themed", &C::GetThemed, &C::SetThemed).Default(true);
    P.Prop(L"Visible", &C::GetVisible, &C::SetVisible).Default(false);
}

// ===========================================================================
// TAdvCustomGroupBox

TAdvCustomGroupBox::TAdvCustomGroupBox(TComponent* AOwner) : TCustomGroupBox(AOwner) {
    ControlStyle.Exclude(csOpaque);
    // The frame, caption and labels lie over the parent's background: one
    // buffered paint puts them on the screen together with it.
    SetDoubleBuffered(true);
    FCheckBox = Create<TGroupBoxCheck>(this);
    FCheckBox->OnChange = TNotifyEvent(this, &TAdvCustomGroupBox::CheckChanged);
    SetCtl3D(false);
    SetParentCtl3D(false);
}

TAdvCustomGroupBox::~TAdvCustomGroupBox() {
    delete FCheckBox;
    FCheckBox = nullptr;
}

String TAdvCustomGroupBox::GetVersion() const {
    return VersionNumberText(GetVersionNr());
}

void TAdvCustomGroupBox::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TAdvCustomGroupBox::SetBorderColor(TColor Value) {
    if (FBorderColor == Value) return;
    FBorderColor = Value;
    Invalidate();
}

void TAdvCustomGroupBox::SetRoundEdges(bool Value) {
    if (FRoundEdges == Value) return;
    FRoundEdges = Value;
    Invalidate();
}

void TAdvCustomGroupBox::SetImageIndex(int32_t Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Invalidate();
    Realign();
}

void TAdvCustomGroupBox::SetImages(TCustomImageList* Value) {
    if (!SetWatched(this, FImages, Value)) return;
    if (!FImages) FImageIndex = -1;
    Invalidate();
    Realign();
}

void TAdvCustomGroupBox::SetBorderStyle(AdvGroupBox::TBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    Invalidate();
    Realign();
}

void TAdvCustomGroupBox::SetCaptionPosition(TCaptionPosition Value) {
    if (FCaptionPosition == Value) return;
    FCaptionPosition = Value;
    Invalidate();
    Realign();
}

void TAdvCustomGroupBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomGroupBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FImages && !ComponentState().Contains(csDestroying)) SetImages(nullptr);
}

void TAdvCustomGroupBox::CaptionRects(TRect& Caption, TRect& Check, TRect& Text) {
    int tw = 0, th = 0;
    String caption = GetCaption();
    if (!caption.empty()) {
        TRect r = TTextMeasure(GetFont()).TextRect(caption, DT_SINGLELINE);
        tw = r.Width();
        th = r.Height();
    }
    int iw = 0, ih = 0;
    if (FImages && FImageIndex >= 0) {
        iw = FImages->GetWidth();
        ih = FImages->GetHeight();
    }
    int imageGap = (iw > 0 && tw > 0) ? 3 : 0;
    int checkSize = 0, checkGap = 0;
    if (FCheckBox->GetVisible()) {
        checkSize = FCheckBox->GetThemed() ? 16 : 14;
        checkGap = (tw > 0 || iw > 0) ? 3 : 0;
    }
    int ch = std::max({checkSize, ih, th}) + 2;
    int cw = tw + checkSize + checkGap + iw + imageGap;
    int left;
    switch (FCaptionPosition) {
    case cpTopLeft:
    case cpBottomLeft: left = 8; break;
    case cpTopRight:
    case cpBottomRight: left = FWidth - cw - 8; break;
    default: left = (FWidth - cw) / 2; break;
    }
    int top = IsTopPosition() ? 0 : FHeight - ch;
    Caption = TRect(left, top, left + cw, top + ch);
    Text = Caption;
    if (FCheckBox->GetVisible()) {
        int y = Caption.Top + (ch - checkSize) / 2;
        if (FCheckBox->GetPosition() == cpLeft) {
            Check = TRect(Caption.Left, y, Caption.Left + checkSize, y + checkSize);
            Text.Left = Check.Right + checkGap;
        } else {
            Check = TRect(Caption.Right - checkSize, y, Caption.Right, y + checkSize);
            Text.Right = Check.Left - checkGap;
        }
    } else {
        Check = TRect(-1, -1, -1, -1);
    }
}

int TAdvCustomGroupBox::BorderWidth() {
    switch (FBorderStyle) {
    case AdvGroupBox::bsNone: return 1;
    case AdvGroupBox::bsSingle: return GetCtl3D() ? 2 : 1;
    case bsDouble: return GetCtl3D() ? 4 : 2;
    }
    return 1;
}

int TAdvCustomGroupBox::CaptionBand() {
    TRect c, k, t;
    CaptionRects(c, k, t);
    return std::max(BorderWidth(), c.Height());
}

void TAdvCustomGroupBox::AdjustClientRect(TRect& Rect) {
    Rect = TRect(0, 0, FWidth, FHeight);
    int bw = BorderWidth(), band = CaptionBand();
    if (IsTopPosition())
        Rect = TRect(Rect.Left + bw, Rect.Top + band, Rect.Right - bw, Rect.Bottom - bw);
    else
        Rect = TRect(Rect.Left + bw, Rect.Top + bw, Rect.Right - bw, Rect.Bottom - band);
    Rect = TRect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
}

void TAdvCustomGroupBox::CreateWnd() {
    // The new window's size reaches resize handlers, which may free it.
    TFreeGuard createGuard(this);
    TCustomGroupBox::CreateWnd();
    if (createGuard.Freed()) return;
    if (!ComponentState().Contains(csDesigning) && FCheckBox->GetVisible() && FCheckBox->GetAction() != caNone)
        ApplyCheckAction();
}

void TAdvCustomGroupBox::Loaded() {
    TFreeGuard guard(this);  // loading's handlers may free the group box
    TCustomGroupBox::Loaded();
    if (guard.Freed()) return;
    if (!ComponentState().Contains(csDesigning) && FCheckBox->GetVisible() && FCheckBox->GetAction() != caNone)
        ApplyCheckAction();
}

void TAdvCustomGroupBox::DrawParentBackground(HDC DC) {
    if (!FParent) return;
    int save = SaveDC(DC);
    MoveWindowOrg(DC, -FLeft, -FTop);
    // The parent's paint handlers may free it, or this group box alone.
    TWinControl* parent = FParent;
    TFreeGuard parentAlive(parent);
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    if (!parentAlive.Freed()) parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    RestoreDC(DC, save);
}

void TAdvCustomGroupBox::DrawCheckBox(TCanvas* Canvas, const TRect& R) {
    if (!FCheckBox->GetVisible()) return;
    TCheckBoxState state = FCheckBox->GetState();
    if (HasGetLocaleInfoEx() && FCheckBox->GetThemed() && apxpvs::ThemeLibraryBound() && apxpvs::IsThemeActive() &&
        IsComCtl6OrLater() && HandleAllocated()) {
        if (HTHEME theme = apxpvs::OpenThemeData(FHandle, L"button")) {
            int s = 1;
            if (!GetEnabled())
                s = 4;
            else if (FCheckBox->GetDown())
                s = 3;
            else if (FCheckBox->GetHot())
                s = 2;
            if (state == cbChecked) s += 4;
            if (state == cbGrayed) s += 8;
            RECT r = R;
            apxpvs::DrawThemeBackground(theme, Canvas->GetHandle(), BP_CHECKBOX, s, &r, nullptr);
            apxpvs::CloseThemeData(theme);
            return;
        }
    }
    DrawCheckGlyph(Canvas, L"KELMGRP", state, FCheckBox->GetDown(), FCheckBox->GetHot(), R.Left, R.Top);
}

void TAdvCustomGroupBox::Paint() {
    TCanvas* c = GetCanvas();
    HDC dc = c->GetHandle();
    if (FTransparent) {
        TFreeGuard alive(this);  // the form's OnPaint may free the group box
        DrawParentBackground(dc);
        if (alive.Freed()) return;
    }
    TRect caption, check, text;
    CaptionRects(caption, check, text);
    int band = CaptionBand();
    bool hasCaption = !GetCaption().empty() || (FImages && FImageIndex >= 0);
    // The caption goes down first and is kept (widened by a pixel on both
    // sides), so that the frame drawn next stops at it. With neither text
    // nor image nothing is put back, and the frame line crosses a lone
    // check box.
    TRect area(caption.Left - 1, caption.Top, caption.Right + 1, caption.Bottom);
    TMemoryDC under(dc, std::max(1, area.Width()), std::max(1, area.Height()), mbCompatible);
    DrawCheckBox(c, check);
    TRect t = text;
    if (FImages && FImageIndex >= 0) {
        FImages->Draw(c, t.Left, t.Top, FImageIndex, GetEnabled());
        t.Left += FImages->GetWidth() + 3;
    }
    String s = GetCaption();
    if (!s.empty()) {
        c->SetFont(GetFont());
        c->GetBrush()->SetStyle(bsClear);
        SetBkMode(c->GetHandle(), TRANSPARENT);
        SetTextColor(c->GetHandle(), ColorToRGB(GetFont()->GetColor()));
        RECT r = t;
        DrawTextW(c->GetHandle(), s.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER);
    }
    dc = c->GetHandle();
    BitBlt(under.Handle(), 0, 0, area.Width(), area.Height(), dc, area.Left, area.Top, SRCCOPY);

    TRect frame(0, 0, FWidth, FHeight);
    if (IsTopPosition()) {
        frame.Top += band / 2;
    } else if (hasCaption) {
        frame.Bottom -= band / 2;
        if (FBorderStyle == bsDouble) frame.Bottom += 1;
    }
    c->GetBrush()->SetStyle(bsClear);
    auto shape = [&](const TRect& r) {
        if (FRoundEdges)
            c->RoundRect(r.Left, r.Top, r.Right, r.Bottom, 6, 6);
        else
            c->Rectangle(r);
    };
    auto etched = [&](const TRect& r) {
        c->GetPen()->SetColor(clWhite);
        shape(TRect(r.Left + 1, r.Top + 1, r.Right, r.Bottom));
        c->GetPen()->SetColor(clGray);
        shape(TRect(r.Left, r.Top, r.Right - 1, r.Bottom - 1));
    };
    switch (FBorderStyle) {
    case AdvGroupBox::bsSingle:
        c->GetPen()->SetColor(FBorderColor);
        shape(frame);
        break;
    case bsDouble:
        if (GetCtl3D()) {
            etched(frame);
            etched(TRect(frame.Left + 2, frame.Top + 2, frame.Right - 2, frame.Bottom - 2));
        } else {
            c->GetPen()->SetColor(FBorderColor);
            shape(frame);
            shape(TRect(frame.Left + 2, frame.Top + 2, frame.Right - 2, frame.Bottom - 2));
        }
        break;
    case AdvGroupBox::bsNone: break;
    }
    dc = c->GetHandle();
    if (hasCaption) BitBlt(dc, area.Left, area.Top, area.Width(), area.Height(), under.Handle(), 0, 0, SRCCOPY);
}

void TAdvCustomGroupBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseDown may free the group box
    TCustomGroupBox::MouseDown(Button, Shift, X, Y);
    if (guard.Freed() || ComponentState().Contains(csDesigning) || !GetEnabled() || !FCheckBox->GetVisible()) return;
    TRect caption, check, text;
    CaptionRects(caption, check, text);
    bool in = X >= caption.Left && X < caption.Right && Y >= caption.Top && Y < caption.Bottom;
    FCheckBox->SetDown(in);
    if (in) SetMouseCapture(true);
}

void TAdvCustomGroupBox::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseMove may free the group box
    TCustomGroupBox::MouseMove(Shift, X, Y);
    if (guard.Freed() || ComponentState().Contains(csDesigning) || !GetEnabled() || !FCheckBox->GetVisible()) return;
    TRect caption, check, text;
    CaptionRects(caption, check, text);
    bool in = X >= caption.Left && X < caption.Right && Y >= caption.Top && Y < caption.Bottom;
    FCheckBox->SetHot(in);
    if (GetMouseCapture()) FCheckBox->SetDown(in);
}

void TAdvCustomGroupBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);  // OnMouseUp may free the group box
    TCustomGroupBox::MouseUp(Button, Shift, X, Y);
    if (guard.Freed() || ComponentState().Contains(csDesigning) || !GetEnabled() || !FCheckBox->GetVisible()) return;
    if (!FCheckBox->GetDown()) return;
    SetMouseCapture(false);
    FCheckBox->SetDown(false);
    TRect caption, check, text;
    CaptionRects(caption, check, text);
    if (X >= caption.Left && X < caption.Right && Y >= caption.Top && Y < caption.Bottom) {
        if (!FCheckBox->GetAllowGrayed())
            FCheckBox->SetChecked(!FCheckBox->GetChecked());
        else
            FCheckBox->SetState(FCheckBox->GetState() == cbUnchecked ? cbGrayed
                                : FCheckBox->GetState() == cbChecked ? cbUnchecked
                                                                     : cbChecked);
    }
}

void TAdvCustomGroupBox::ApplyCheckAction() {
    if (ComponentState().Contains(csDesigning) || !GetEnabled() || !FCheckBox->GetVisible()) return;
    TCheckBoxState state = FCheckBox->GetState();
    const AdvGroupBox::TCheckBoxAction action = FCheckBox->GetAction();
    if (state == cbGrayed || action == caNone) return;
    bool on = state == cbChecked;
    // A child's OnClick (its check set) or OnExit (the focused child
    // disabled) may free this group box, the form, or a child still to
    // come: a copy of the children is walked, each looked for again.
    std::vector<TControl*> children;
    for (int i = 0; i < GetControlCount(); ++i) children.push_back(GetControl(i));
    TFreeGuard alive(this);
    for (TControl* c : children) {
        if (!HasControl(c)) continue;
        if (action == caDisable) {
            c->SetEnabled(on);
        } else if (auto* box = dynamic_cast<TCustomCheckBox*>(c)) {
            box->SetChecked(on);
        } else if (dynamic_cast<TWinControl*>(c) && UpperCase(c->ClassName()) == L"TADVOFFICECHECKBOX") {
            // Matched by name: any windowed control published under the
            // office check box's name takes the state as a click would.
            c->Perform(BM_SETCHECK, on ? 1 : 0, 0);
        }
        if (alive.Freed()) return;
    }
}

void TAdvCustomGroupBox::DoCheckBoxClick() {
    if (OnCheckBoxClick) OnCheckBoxClick(this);
}

void TAdvCustomGroupBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_ERASEBKGND:
        if (EraseScreenWithFace(Message)) return;
        break;
    case CM_ENABLEDCHANGED:
        TCustomGroupBox::WndProc(Message);
        Invalidate();
        return;
    case CM_MOUSELEAVE:
        TCustomGroupBox::WndProc(Message);
        if (GetEnabled() && FCheckBox->GetVisible()) {
            FCheckBox->SetHot(false);
            FCheckBox->SetDown(false);
        }
        return;
    case CM_HINTSHOW: {
        TCustomGroupBox::WndProc(Message);
        THintInfo* info = TCMHintShow(Message).HintInfo();
        if (info && !FCheckBox->GetHint().empty()) {
            TRect caption, check, text;
            CaptionRects(caption, check, text);
            TPoint p = info->CursorPos;
            if (p.X >= check.Left && p.X < check.Right && p.Y >= check.Top && p.Y < check.Bottom)
                info->HintStr = FCheckBox->GetHint();
        }
        return;
    }
    }
    TCustomGroupBox::WndProc(Message);
}

T_PUBLISHED(TAdvCustomGroupBox) {
    P.Unit(L"AdvGroupBox");
    P.Prop(L"Align");
    P.Prop(L"Anchors");
    P.Prop(L"BiDiMode");
    P.Prop(L"Caption");
    P.Prop(L"Color");
    P.Prop(L"Constraints");
    P.Prop(L"Ctl3D");
    P.Prop(L"DockSite");
    P.Prop(L"DragCursor");
    P.Prop(L"DragKind");
    P.Prop(L"DragMode");
    P.Prop(L"Enabled");
    P.Prop(L"Font");
    P.Prop(L"ParentBackground");
    P.Prop(L"ParentBiDiMode");
    P.Prop(L"ParentColor");
    P.Prop(L"ParentCtl3D");
    P.Prop(L"ParentFont");
    P.Prop(L"ParentShowHint");
    P.Prop(L"PopupMenu");
    P.Prop(L"ShowHint");
    P.Prop(L"TabOrder");
    P.Prop(L"TabStop");
    P.Prop(L"Visible");
    P.Prop(L"BorderColor", &C::GetBorderColor, &C::SetBorderColor).Type(TypeInfoTColor()).Default(clSilver);
    P.Prop(L"BorderStyle", &C::GetBorderStyle, &C::SetBorderStyle).Default(AdvGroupBox::bsSingle);
    P.Prop(L"CaptionPosition", &C::GetCaptionPosition, &C::SetCaptionPosition).Default(cpTopLeft);
    P.Prop(L"CheckBox", &C::GetCheckBox, &C::SetCheckBox);
    P.Prop(L"ImageIndex", &C::GetImageIndex, &C::SetImageIndex).Default(-1);
    P.Prop(L"Images", &C::GetImages, &C::SetImages);
    P.Prop(L"RoundEdges", &C::GetRoundEdges, &C::SetRoundEdges).Default(false);
    P.Prop(L"Transparent", &C::GetTransparent, &C::SetTransparent).Default(true);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Stored(false);
    P.Prop(L"OnCheckBoxClick", &C::OnCheckBoxClick);
    P.Prop(L"OnClick");
    P.Prop(L"OnContextPopup");
    P.Prop(L"OnDblClick");
    P.Prop(L"OnDragDrop");
    P.Prop(L"OnDockDrop");
    P.Prop(L"OnDockOver");
    P.Prop(L"OnDragOver");
    P.Prop(L"OnEndDock");
    P.Prop(L"OnEndDrag");
    P.Prop(L"OnEnter");
    P.Prop(L"OnExit");
    P.Prop(L"OnGetSiteInfo");
    P.Prop(L"OnMouseDown");
    P.Prop(L"OnMouseMove");
    P.Prop(L"OnMouseUp");
    P.Prop(L"OnStartDock");
    P.Prop(L"OnStartDrag");
    P.Prop(L"OnUnDock");
}
