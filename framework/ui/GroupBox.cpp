// TCustomGroupBox: a framed, captioned container.
#include "StdCtrlsInternal.h"

using namespace stdctrlsinternal;

// ===========================================================================
// TCustomGroupBox

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    ControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks,
                                 csReplicatable, csParentBackground};
    SetBounds(0, 0, 185, 105);
}

void TCustomGroupBox::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

// Children sit below the caption and inside the frame.
void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    Rect.Top += FontTextHeight(GetFont());
    int inset = FCtl3D ? 2 : 1;
    Rect = TRect(Rect.Left + inset, Rect.Top + inset, Rect.Right - inset, Rect.Bottom - inset);
}

void TCustomGroupBox::Paint() {
    TCanvas* c = FCanvas;
    c->SetFont(GetFont());
    int h = c->TextHeight(L"0");
    TRect r(0, h / 2 - 1, FWidth, FHeight);
    if (FCtl3D) {
        r.Left += 1;
        r.Top += 1;
        c->GetBrush()->SetColor(clBtnHighlight);
        c->FrameRect(r);
        r = TRect(r.Left - 1, r.Top - 1, r.Right - 1, r.Bottom - 1);
        c->GetBrush()->SetColor(clBtnShadow);
    } else {
        c->GetBrush()->SetColor(clWindowFrame);
    }
    c->FrameRect(r);
    String text = GetText();
    if (text.empty()) return;
    UINT flags = DT_SINGLELINE;
    if (UseRightToLeftReading()) flags |= DT_RTLREADING;
    RECT t{8, 0, 0, h};
    HDC dc = c->GetHandle();
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t, flags | DT_CALCRECT);
    if (UseRightToLeftAlignment()) OffsetRect(&t, FWidth - 16 - t.right, 0);
    c->GetBrush()->SetColor(GetColor());
    c->FillRect(t);
    SetBkMode(c->GetHandle(), TRANSPARENT);
    DrawTextW(c->GetHandle(), text.c_str(), static_cast<int>(text.size()), &t, flags);
}

void TCustomGroupBox::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<uint16_t>(Message.WParam), GetCaption()) && CanFocus()) {
        SelectFirst();
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

void TCustomGroupBox::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case CM_DIALOGCHAR: CMDialogChar(Message); return;
    case CM_TEXTCHANGED:
    case CM_CTL3DCHANGED:
    case CM_FONTCHANGED: {
        TFreeGuard guard(this);  // the children's resize handlers may free the box
        TCustomControl::WndProc(Message);
        if (guard.Freed()) return;
        Invalidate();
        Realign();
        return;
    }
    case WM_SIZE: {
        TFreeGuard guard(this);  // OnResize may free the box
        TCustomControl::WndProc(Message);
        if (!guard.Freed()) Invalidate();
        return;
    }
    }
    TCustomControl::WndProc(Message);
}
