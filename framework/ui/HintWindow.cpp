// THintWindow: the pop-up that shows a hint.
#include "ControlsInternal.h"

using namespace controlsinternal;

// ---------------------------------------------------------------------------
// THintWindow

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    FVisible = false;
    FColor = clInfoBk;
    FParentColor = false;
    FBrush->SetColor(clInfoBk);
    if (IScreenResources* screen = ScreenResources()) FCanvas->SetFont(screen->GetHintFont());
    FCanvas->GetBrush()->SetStyle(bsClear);
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    Params.WndParent = nullptr;
    Params.WindowClass.style |= CS_SAVEBITS | CS_DROPSHADOW;
    Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

void THintWindow::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_NCHITTEST: Message.Result = HTTRANSPARENT; return;
    case WM_MOUSEACTIVATE: Message.Result = MA_NOACTIVATE; return;
    }
    TCustomControl::WndProc(Message);
}

void THintWindow::Paint() {
    RECT r = GetClientRect();
    r.left += 2;
    r.top += 2;
    if (IScreenResources* screen = ScreenResources()) FCanvas->GetFont()->SetColor(screen->GetHintFont()->GetColor());
    FCanvas->GetBrush()->SetStyle(bsClear);
    String text = GetText();
    DrawTextW(FCanvas->GetHandle(), text.c_str(), -1, &r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

TRect THintWindow::CalcHintRect(int MaxWidth, const String& AHint, void*) {
    TRect r = TTextMeasure(FCanvas->GetFont())
                  .TextRect(AHint.c_str(), DT_LEFT | DT_WORDBREAK | DT_NOPREFIX, TRect(0, 0, MaxWidth, 0));
    r.Right += 6;
    r.Bottom += 2;
    return r;
}

void THintWindow::ActivateHint(const TRect& Rect, const String& AHint) {
    TRect r = Rect;
    SetText(AHint);
    r.Bottom += 4;
    UpdateBoundsRect(r);
    int dw = GetSystemMetrics(SM_CXVIRTUALSCREEN), dh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    int dl = GetSystemMetrics(SM_XVIRTUALSCREEN), dt = GetSystemMetrics(SM_YVIRTUALSCREEN);
    if (r.Top + FHeight > dt + dh) r.Top = dt + dh - FHeight;
    if (r.Left + FWidth > dl + dw) r.Left = dl + dw - FWidth;
    if (r.Left < dl) r.Left = dl;
    if (r.Top < dt) r.Top = dt;
    FLeft = r.Left;
    FTop = r.Top;
    SetWindowPos(GetHandle(), HWND_TOPMOST, r.Left, r.Top, FWidth, FHeight, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    Invalidate();
}

void THintWindow::ActivateHintData(const TRect& Rect, const String& AHint, void*) { ActivateHint(Rect, AHint); }

bool THintWindow::IsHintMsg(const MSG& Msg) {
    return (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST) ||
           (Msg.message == CM_ACTIVATE || Msg.message == CM_DEACTIVATE) || Msg.message == CM_APPKEYDOWN ||
           Msg.message == CM_APPSYSCOMMAND || Msg.message == WM_COMMAND ||
           (Msg.message > WM_MOUSEMOVE && Msg.message <= WM_MOUSELAST) || Msg.message == WM_NCMOUSEMOVE;
}

void THintWindow::ReleaseHandle() { DestroyHandle(); }
