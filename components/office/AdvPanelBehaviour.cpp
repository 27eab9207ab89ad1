// Behaviour of the gradient panel: collapse and expand, child layout, auto
// size, caption buttons, links, hover, hints, moving and sizing through the
// non-client hit test, and position persistence.
#include "AdvPanel.h"

#include "Forms.h"
#include "IniFiles.h"
#include "Registry.h"

#include <algorithm>
#include <memory>
#include <windowsx.h>

using namespace AdvPanel;

// ---------------------------------------------------------------------------
// Collapse and expand

void TCustomAdvPanel::SetCollaps(bool Value) {
    TFreeGuard guard(this);
    if (FCollaps && !Value && OnMaximize) OnMaximize(this);
    if (guard.Freed()) return;
    if (!FCollaps && Value && OnMinimize) OnMinimize(this);
    if (guard.Freed() || FIsCollapsing) return;
    const int extra = (GetBorderWidth() > 0 && FBorderShadow) ? GetBorderWidth() + 2 : 0;
    if (Value != FCollaps) {
        FIsCollapsing = true;
        FCollaps = Value;
        if (!ComponentState().Contains(csLoading)) {
            const TCaptionPosition pos = FCaption->GetPosition();
            const int sbh = FStatusBar->GetVisible() ? FStatusBar->GetHeight() : 0;
            const int ch = FCaption->GetHeight();
            // Each size step runs the panel's sizing handlers, and the
            // messages processed between steps any handler: either may free
            // the panel.
            auto animateStep = [&] {
                if (guard.Freed()) return;
                if (Application) Application->ProcessMessages();
                if (guard.Freed()) return;
                Synchronize();
                if (!guard.Freed() && FCollapsDelay > 0) Sleep(static_cast<DWORD>(FCollapsDelay));
            };
            if (Value) {
                FOldLeft = GetLeft();
                if (pos == cpTop) FFullHeight = GetHeight(); else FFullHeight = GetWidth();
                if (FAutoHideChildren) ShowChildren(false);
                if (guard.Freed()) return;
                FOldColor = GetColor();
                if (FCollapsSteps > 0) {
                    if (FCollapsColor != clNone) SetColor(FCollapsColor);
                    if (pos == cpTop) {
                        const int step = (GetHeight() - ch - sbh - 2 * GetBorderWidth()) / FCollapsSteps;
                        for (int i = 0; i < FCollapsSteps && !guard.Freed(); ++i) {
                            TCustomPanel::SetHeight(GetHeight() - step);
                            animateStep();
                        }
                    } else {
                        const int step = (GetWidth() - ch - sbh) / FCollapsSteps;
                        for (int i = 0; i < FCollapsSteps && !guard.Freed(); ++i) {
                            if (pos == cpRight)
                                TCustomPanel::SetBounds(GetLeft() + step, GetTop(), GetWidth() - step, GetHeight());
                            else
                                TCustomPanel::SetWidth(GetWidth() - step);
                            animateStep();
                        }
                    }
                    if (guard.Freed()) return;
                }
                if (pos == cpTop) {
                    TCustomPanel::SetHeight(ch + sbh - 2 + extra);
                } else {
                    TCustomPanel::SetWidth(ch + sbh + extra);
                    if (!guard.Freed() && pos == cpRight) TCustomPanel::SetLeft(FFullHeight + FOldLeft - GetWidth());
                }
                if (guard.Freed()) return;
            } else {
                if (pos == cpRight) FOldLeft = GetLeft() - (FFullHeight - GetWidth());
                if (FCollapsSteps > 0) {
                    if (FCollapsColor != clNone) SetColor(FOldColor);
                    const int step = (FFullHeight - ch - sbh) / FCollapsSteps;
                    for (int i = 0; i < FCollapsSteps && !guard.Freed(); ++i) {
                        if (pos == cpTop)
                            TCustomPanel::SetHeight(GetHeight() + step);
                        else if (pos == cpRight)
                            TCustomPanel::SetBounds(GetLeft() - step, GetTop(), GetWidth() + step, GetHeight());
                        else
                            TCustomPanel::SetWidth(GetWidth() + step);
                        animateStep();
                    }
                    if (guard.Freed()) return;
                }
                if (pos == cpTop) {
                    TCustomPanel::SetHeight(FFullHeight);
                } else {
                    TCustomPanel::SetWidth(FFullHeight);
                    if (!guard.Freed() && pos == cpRight) TCustomPanel::SetLeft(FOldLeft);
                }
                if (guard.Freed()) return;
                if (FAutoHideChildren) ShowChildren(true);
                if (guard.Freed()) return;
            }
            Synchronize();
            if (guard.Freed()) return;
        }
        FIsCollapsing = false;
    }
    StateChange();
    if (guard.Freed()) return;
    if (OnEndCollapsExpand) OnEndCollapsExpand(this);
}

void TCustomAdvPanel::ShowChildren(bool Show) {
    // Hiding the focused child moves the focus: its OnExit (or a child's
    // show or hide handler) may free this panel, the form, or a child still
    // to come. A copy of the children is walked, each looked for again.
    std::vector<TControl*> children;
    for (int i = 0; i < GetControlCount(); ++i) children.push_back(GetControl(i));
    TFreeGuard alive(this);
    if (!Show) {
        for (TControl* c : children) {
            if (!HasControl(c)) continue;
            if (!c->GetVisible()) {
                FHideList.push_back(c);
                continue;
            }
            // Controls placed on the caption bar stay visible.
            if (FCaption->GetVisible() && c->GetTop() < FCaption->GetHeight()) continue;
            c->SetVisible(false);
            if (alive.Freed()) return;
        }
        return;
    }
    for (TControl* c : children) {
        if (!HasControl(c)) continue;
        if (std::find(FHideList.begin(), FHideList.end(), c) == FHideList.end()) c->SetVisible(true);
        if (alive.Freed()) return;
    }
    FHideList.clear();
}

void TCustomAdvPanel::Synchronize() {
    if (auto* group = dynamic_cast<TAdvPanelGroup*>(GetParent())) group->ChildPanelChanged(this);
}

// ---------------------------------------------------------------------------
// Layout and size

void TCustomAdvPanel::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
    TFreeGuard guard(this);  // the resize handlers may free the control
    TCustomPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (guard.Freed()) return;
    if (ComponentState().Contains(csDesigning)) Synchronize();
    if (AWidth != FOldWidth || AHeight != FOldHeight) {
        for (int i = 0; i < GetControlCount(); ++i) GetControl(i)->Invalidate();
        Invalidate();
    }
    FOldWidth = AWidth;
    FOldHeight = AHeight;
}

void TCustomAdvPanel::AlignControls(TControl* AControl, TRect& Rect) {
    const int ch = FCaption->GetHeight();
    if (FCaption->GetVisible()) {
        switch (FCaption->GetPosition()) {
        case cpTop:
            if (Rect.Top < ch) Rect.Top = ch - 2;
            break;
        case cpLeft:
            if (Rect.Left < ch) Rect.Left = ch - 2;
            break;
        case cpRight:
            if (Rect.Right > GetWidth() - ch) Rect.Right = GetWidth() - ch - 2;
            break;
        }
    }
    if (FStatusBar->GetVisible()) {
        const int sh = FStatusBar->GetHeight();
        switch (FCaption->GetPosition()) {
        case cpTop:
            if (Rect.Bottom > GetHeight() - sh) Rect.Bottom = GetHeight() - sh;
            break;
        case cpLeft:
            if (Rect.Right > GetWidth() - sh) Rect.Right = GetWidth() - sh;
            break;
        case cpRight:
            if (Rect.Left < sh) Rect.Left = sh;
            break;
        }
    }
    TCustomPanel::AlignControls(AControl, Rect);
}

void TCustomAdvPanel::CreateWnd() {
    // The new window's size reaches resize handlers, which may free it.
    TFreeGuard createGuard(this);
    TCustomPanel::CreateWnd();
    if (createGuard.Freed()) return;
    auto* group = dynamic_cast<TAdvPanelGroup*>(GetParent());
    if (!group || !ComponentState().Contains(csDesigning)) return;
    if (group->GetGroupStyle() == gsVertical) {
        SetWidth(group->GetWidth() - 2 * group->GetHorzPadding());
        SetLeft(group->GetHorzPadding());
        if (GetTop() < group->GetVertPadding()) SetTop(group->GetVertPadding());
    } else {
        SetHeight(group->GetHeight() - 2 * group->GetHorzPadding());
        SetTop(group->GetVertPadding());
        if (GetLeft() < group->GetHorzPadding()) SetLeft(group->GetHorzPadding());
    }
}

void TCustomAdvPanel::DoAutoSize() {
    if (!FAutoSize || !FAutoSize->GetEnabled() || ComponentState().Contains(csLoading)) return;
    const int BW = GetBevelWidth();
    TRect r(0, 0, FAutoSize->GetWidth() ? 0xFFFF : GetWidth() - 2 * BW,
            FAutoSize->GetHeight() ? 0xFFFF : GetHeight() - 2 * BW);
    TTextMeasure measure;
    TCanvas* c = measure.Canvas(GetFont());
    String anchor, plain, focused;
    int32_t tw = 0, th = 0, links = 0, hit = -1;
    TRect hr;
    DrawHtmlText(c, FText, r, FImages, 0, 0, -1, FHoverHyperLink, FShadowOffset, false, true, false, false, true,
                 FHover, true, 1.0, FURLColor, FHoverColor, FHoverFontColor, FShadowColor, anchor, plain, focused, tw,
                 th, links, hit, hr, FImageCache, FContainer, FLineSpacing);
    tw += 2 * GetBorderWidth() + (FBorderShadow ? 2 : 0);
    th += 2 * GetBorderWidth() + (FBorderShadow ? 2 : 0);
    const bool top = FCaption->GetPosition() == cpTop;
    const int sbh = FStatusBar->GetVisible() ? FStatusBar->GetHeight() : 0;
    const int ch = FCaption->GetHeight();
    TFreeGuard guard(this);  // each size change runs OnResize, which may free the panel
    if (FAutoSize->GetWidth()) {
        if (top)
            SetWidth(2 * BW + tw + FIndent);
        else if (FCaption->GetVisible())
            SetWidth(ch + tw + sbh + 2 * BW + FIndent);
        else
            SetWidth(sbh + tw + 2 * BW + FIndent);
        if (guard.Freed()) return;
    }
    if (FAutoSize->GetHeight()) {
        if (!top)
            SetHeight(2 * BW + th + FTopIndent);
        else if (FCaption->GetVisible())
            SetHeight(FStatusBar->GetVisible() ? ch + th + sbh + 2 * BW + FTopIndent + 2 * GetBorderWidth()
                                               : ch + th + 2 * BW + FTopIndent);
        else
            SetHeight(sbh + th + 2 * BW + FTopIndent);
        if (guard.Freed()) return;
    }
    Synchronize();
}

void TCustomAdvPanel::Resize() {
    // The repaint's OnPaint and OnResize may free the panel.
    TFreeGuard guard(this);
    if (!FOptimizePaint && HandleAllocated()) Repaint();
    if (guard.Freed()) return;
    TCustomPanel::Resize();
    if (guard.Freed()) return;
    DoAutoSize();
}

void TCustomAdvPanel::ChangeScale(int M, int D) {
    TCustomPanel::ChangeScale(M, D);
    if (D == 0) return;
    FCaption->SetHeightField(MulDiv(FCaption->GetHeight(), M, D));
    FCaption->GetFont()->SetSize(MulDiv(FCaption->GetFont()->GetSize(), M, D));
}

// ---------------------------------------------------------------------------
// Caption buttons

int32_t TCustomAdvPanel::CaptionButtonSize(bool NonClient) const {
    int32_t w = 12;
    if (!FCaption->GetCloseMinGlyph()->Empty() && !FCaption->GetCloseMaxGlyph()->Empty())
        w = FCaption->GetCloseMinGlyph()->GetWidth();
    if (!FCaption->GetMaxGlyph()->Empty() && !FCaption->GetMinGlyph()->Empty())
        w = NonClient ? FCaption->GetMinGlyph()->GetWidth() : FCaption->GetMaxGlyph()->GetWidth();
    if (FCaption->GetShadeType() == stXPCaption && IsThemedXP()) w = 16;
    return w;
}

namespace {

// The close area, and the min/max hover area, in a client rectangle.
TRect ButtonArea(TCaptionButtonPosition BP, TCaptionPosition P, const TRect& C, int w) {
    const int L = C.Left, T = C.Top, R = C.Right, B = C.Bottom;
    if (BP == cbpLeft) {
        if (P == cpTop) return TRect(L + 2, T + 2, L + w + 2, T + w + 2);
        if (P == cpLeft) return TRect(L + 2, B - w - 2, L + w + 2, B - 2);
        return TRect(R - w - 2, T + 2, R - 2, T + w + 2);
    }
    if (P == cpTop) return TRect(R - w - 2, T + 2, R - 2, T + w + 2);
    if (P == cpLeft) return TRect(L + 2, T + 2, L + w + 2, T + w + 2);
    return TRect(R - w - 2, B - w - 2, R - 2, B - 2);
}

}  // namespace

TRect TCustomAdvPanel::CloseButtonRect() {
    return ButtonArea(FCaption->GetButtonPosition(), FCaption->GetPosition(), GetClientRect(), CaptionButtonSize(false));
}

// The client rectangle shifted past the close button.
static TRect ShiftedClient(TPanelCaption* Caption, const TRect& Client, int w) {
    TRect c = Client;
    if (!Caption->GetCloseButton()) return c;
    if (Caption->GetButtonPosition() == cbpLeft) {
        if (Caption->GetPosition() == cpTop) c.Left += w;
        else if (Caption->GetPosition() == cpLeft) c.Bottom -= w;
        else c.Top += w;
    } else {
        if (Caption->GetPosition() == cpTop) c.Right -= w;
        else if (Caption->GetPosition() == cpLeft) c.Top += w;
        else c.Bottom -= w;
    }
    return c;
}

TRect TCustomAdvPanel::MinMaxHoverRect() {
    const int w = CaptionButtonSize(false);
    return ButtonArea(FCaption->GetButtonPosition(), FCaption->GetPosition(),
                      ShiftedClient(FCaption, GetClientRect(), w), w);
}

TRect TCustomAdvPanel::MinMaxClickRect() {
    const int w = CaptionButtonSize(false);
    TRect c = ShiftedClient(FCaption, GetClientRect(), w);
    if (FCaption->GetPosition() == cpRight) {
        const int L = c.Left, T = c.Top, R = c.Right, B = c.Bottom;
        (void)L;
        return FCaption->GetButtonPosition() == cbpLeft ? TRect(R - w - 4, T + 2, R - 4, T + w + 2)
                                                        : TRect(R - w - 4, B - w - 4, R - 4, B - 4);
    }
    return ButtonArea(FCaption->GetButtonPosition(), FCaption->GetPosition(), c, w);
}

TRect TCustomAdvPanel::CaptionBarRect(bool Shifted) {
    TRect c = Shifted ? ShiftedClient(FCaption, GetClientRect(), CaptionButtonSize(false)) : GetClientRect();
    const int ch = FCaption->GetHeight();
    switch (FCaption->GetPosition()) {
    case cpTop: return TRect(c.Left, c.Top, c.Right - 2, c.Top + ch);
    case cpLeft: return TRect(c.Left, c.Top, c.Left + ch, c.Bottom);
    default: return TRect(c.Right - ch, c.Top, c.Right, c.Bottom);
    }
}

// ---------------------------------------------------------------------------
// Links and mouse

bool TCustomAdvPanel::InTextArea(int32_t X, int32_t Y) const {
    if (!FCaption->GetVisible()) return true;
    switch (FCaption->GetPosition()) {
    case cpTop: return Y >= FCaption->GetHeight();
    case cpLeft: return X >= FCaption->GetHeight();
    default: return X <= GetWidth() - FCaption->GetHeight();
    }
}

String TCustomAdvPanel::HitTestAnchor(int32_t X, int32_t Y, TRect& LinkRect) {
    TTextMeasure measure;
    TCanvas* c = measure.Canvas(GetFont());
    String anchor, plain, focused;
    int32_t ex = 0, th = 0, links = 0, hit = -1;
    bool found = false;
    if (InTextArea(X, Y)) {
        // The body's links are found in the rectangle the painter lays the
        // text out in, wrapped as it wraps it, and only where the text shows:
        // not under the status bar, nor past an ellipsis.
        const TRect t = BodyTextRect(c);
        const TRect shown = BodyTextShown(t);
        if (X >= shown.Left && X < shown.Right && Y >= shown.Top && Y < shown.Bottom) {
            found = DrawHtmlText(c, FText, t, FImages, X, Y, -1, -1, 2, true, false, false, false, true, false,
                                 BodyTextWraps(), 1.0, FURLColor, 0xFF0000, 0x0000FF, 0x808080, anchor, plain,
                                 focused, ex, th, links, hit, LinkRect, FImageCache, FContainer, FLineSpacing);
        }
        FHoverHyperLink = found ? hit : -1;
    } else if (FCaption->GetPosition() == cpTop) {
        // The caption's links are found where its text is drawn: beside the
        // caption buttons, by its own indents, from its own top whatever the
        // body text's indents and vertical alignment.
        c->GetFont()->Assign(FCaption->GetFont());
        const TRect t = CaptionTextRect(c);
        hit = -1;
        found = DrawHtmlText(c, FCaption->GetText(), t, FImages, X, Y, -1, -1, 2, true, false, false, false, true,
                             false, false, 1.0, FURLColor, 0xFF0000, 0x0000FF, 0x808080, anchor, plain, focused, ex,
                             th, links, hit, LinkRect, FImageCache, FContainer, 0);
        FCaptionHoverHyperLink = found ? hit : -1;
    }
    return found ? anchor : String();
}

void TCustomAdvPanel::RepaintRect(const TRect& R) {
    if (!HandleAllocated()) return;
    if (GetDoubleBuffered()) {
        Invalidate();
    } else if (FHover) {
        RECT r = R;
        InvalidateRect(GetHandle(), &r, TRUE);
    }
}

void TCustomAdvPanel::EnterAnchor(const String& Anchor, const TRect& R) {
    if (GetCursor() == FOldCursor || Anchor != FAnchor) {
        if (FAnchorHint && Application) Application->CancelHint();
        TCustomPanel::SetCursor(crHandPoint);
        TFreeGuard guard(this);
        if (OnAnchorEnter) OnAnchorEnter(this, Anchor);
        if (guard.Freed()) return;
        if (FHover) RepaintRect(R);
    }
    FAnchor = Anchor;
}

void TCustomAdvPanel::ReleaseBodyLink() {
    if (FHoverHyperLink < 0 && FOldHoverHyperLink < 0) return;
    FHoverHyperLink = FOldHoverHyperLink = -1;
    FCurrHoverRect = TRect(FCurrHoverRect.Left - 1, FCurrHoverRect.Top - 1, FCurrHoverRect.Right + 1,
                           FCurrHoverRect.Bottom + 1);
    RepaintRect(FCurrHoverRect);
}

void TCustomAdvPanel::ReleaseCaptionLink() {
    if (FCaptionHoverHyperLink < 0) return;
    FCaptionHoverHyperLink = -1;
    RepaintRect(FCaptionCurrHoverRect);
}

void TCustomAdvPanel::MouseMove(TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomPanel::MouseMove(Shift, X, Y);
    if (guard.Freed()) return;
    TRect linkRect;
    const String anchor = HitTestAnchor(X, Y, linkRect);
    FInMove = false;
    if (!ComponentState().Contains(csDesigning) && FCaption->GetVisible()) {
        if (FCaption->GetCloseButtonHoverColor() != clNone) {
            bool hover = FCaption->GetCloseButton() && InRect(CloseButtonRect(), X, Y);
            if (hover != FHoverCloseBtn) {
                FHoverCloseBtn = hover;
                Invalidate();
            }
        }
        if (FCaption->GetMinMaxButtonHoverColor() != clNone) {
            bool hover = FCaption->GetMinMaxButton() && InRect(MinMaxHoverRect(), X, Y);
            if (hover != FHoverMinMaxBtn) {
                FHoverMinMaxBtn = hover;
                Invalidate();
            }
        }
    }
    auto exitAnchor = [&] {
        TCustomPanel::SetCursor(FOldCursor);
        FAnchor.clear();
        if (OnAnchorExit) OnAnchorExit(this, L"");
    };
    if (InTextArea(X, Y)) {
        ReleaseCaptionLink();
        if (!anchor.empty()) {
            if (anchor != FAnchor || !(linkRect == FCurrHoverRect) || FHoverHyperLink == -1 ||
                FHoverHyperLink != FOldHoverHyperLink) {
                TRect old(FCurrHoverRect.Left - 1, FCurrHoverRect.Top - 1, FCurrHoverRect.Right + 1,
                          FCurrHoverRect.Bottom + 1);
                if (FHover) {
                    RepaintRect(old);
                    RepaintRect(linkRect);
                }
            }
            EnterAnchor(anchor, linkRect);
            if (guard.Freed()) return;
            FCurrHoverRect = linkRect;
            FOldHoverHyperLink = FHoverHyperLink;
        } else if (GetCursor() == crHandPoint) {
            exitAnchor();
            if (guard.Freed()) return;
            ReleaseBodyLink();
        }
    } else if (FCaption->GetVisible() && InRect(CaptionBarRect(false), X, Y)) {
        ReleaseBodyLink();
        if (!anchor.empty()) {
            if (anchor != FAnchor || !(linkRect == FCaptionCurrHoverRect) || FCaptionHoverHyperLink == -1) {
                if (!FAnchor.empty()) RepaintRect(FCaptionCurrHoverRect);
                RepaintRect(linkRect);
            }
            EnterAnchor(anchor, linkRect);
            if (guard.Freed()) return;
            FCaptionCurrHoverRect = linkRect;
        } else if (GetCursor() == crHandPoint) {
            exitAnchor();
            if (guard.Freed()) return;
            // The hit test has already let go of the caption's link index:
            // the link left is repainted whatever the index holds now.
            FCaptionHoverHyperLink = -1;
            RepaintRect(FCaptionCurrHoverRect);
        }
    }
}

void TCustomAdvPanel::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomPanel::MouseDown(Button, Shift, X, Y);
    if (guard.Freed()) return;
    TRect linkRect;
    const String anchor = HitTestAnchor(X, Y, linkRect);
    if (anchor.empty()) return;
    if (anchor.find(L"://") != String::npos || anchor.find(L"mailto:") != String::npos) {
        OpenLink(anchor);
    } else if (OnAnchorClick) {
        OnAnchorClick(this, anchor);
    }
}

void TCustomAdvPanel::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TFreeGuard guard(this);
    TCustomPanel::MouseUp(Button, Shift, X, Y);
    if (guard.Freed() || ComponentState().Contains(csDesigning) || !FCaption->GetVisible()) return;
    bool toggle = FCaption->GetMinMaxCaption();
    if (FCaption->GetCloseButton() && InRect(CloseButtonRect(), X, Y)) {
        // Hiding a focused panel moves the focus: an OnExit may free it.
        SetVisible(false);
        if (guard.Freed()) return;
        if (OnClose) OnClose(this);
        if (guard.Freed()) return;
        Synchronize();
        toggle = false;
        if (FFreeOnClose) {
            delete this;
            return;
        }
    }
    if (FCaption->GetMinMaxButton() && InRect(MinMaxClickRect(), X, Y)) {
        toggle = false;
        SetCollaps(!FCollaps);
        if (guard.Freed()) return;
    }
    if (InRect(CaptionBarRect(true), X, Y)) {
        if (toggle) {
            SetCollaps(!FCollaps);
            if (guard.Freed()) return;
        }
        if (OnCaptionClick) OnCaptionClick(this);
    }
}

// ---------------------------------------------------------------------------
// Messages

void TCustomAdvPanel::WMNCHitTest(TMessage& Message) {
    TCustomPanel::WndProc(Message);
    if (ComponentState().Contains(csDesigning)) return;
    const int w = CaptionButtonSize(true);
    // The buttons lie on the client rectangle: under a border the window's
    // rectangle would leave most of a right-hand button to the caption drag.
    TRect r = GetClientRect();
    const int buttons = (FCaption->GetCloseButton() ? 1 : 0) + (FCaption->GetMinMaxButton() ? 1 : 0);
    const bool left = FCaption->GetButtonPosition() == cbpLeft;
    switch (FCaption->GetPosition()) {
    case cpTop: (left ? r.Left += w * buttons : r.Right -= w * buttons); break;
    case cpLeft: (left ? r.Bottom -= w * buttons : r.Top += w * buttons); break;
    case cpRight: (left ? r.Top += w * buttons : r.Bottom -= w * buttons); break;
    }
    const TPoint p = ScreenToClient(TPoint(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
    const int ch = FCaption->GetHeight();
    bool onBar = false;
    if (FCaption->GetVisible()) {
        switch (FCaption->GetPosition()) {
        case cpTop: onBar = p.Y < ch && p.X > r.Left && p.X < r.Right; break;
        case cpLeft: onBar = p.X < ch && p.Y > r.Top && p.Y < r.Bottom; break;
        case cpRight: onBar = p.X > GetWidth() - ch && p.Y > r.Top && p.Y < r.Bottom; break;
        }
    }
    FInMove = false;
    if (onBar) {
        TRect linkRect;
        if (HitTestAnchor(p.X, p.Y, linkRect).empty() && Message.Result == HTCLIENT && FCanMove) {
            // Its OnMouseMove may free the panel; the answer is the message's.
            TFreeGuard guard(this);
            MouseMove(TShiftState(), p.X, p.Y);
            Message.Result = HTCAPTION;
            if (guard.Freed()) return;
            FInMove = true;
        }
    }
    if (Message.Result != HTCLIENT || !FCanSize || FCollaps) return;
    const int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
    const int W = GetWidth(), H = GetHeight();
    LRESULT answer = HTCLIENT;
    if (FCaption->GetPosition() == cpRight) {
        if (!FFixedHeight && !FFixedWidth && p.Y > H - fy - 2 && p.X < fx + 2) answer = HTBOTTOMLEFT;
        else if (!FFixedHeight && p.Y > H - fy) answer = HTBOTTOM;
        else if (!FFixedWidth && p.X < fx + 2) answer = HTLEFT;
    } else {
        if (!FFixedHeight && !FFixedWidth && p.Y > H - fy - 2 && p.X > W - fx - 2) answer = HTBOTTOMRIGHT;
        else if (!FFixedHeight && p.Y > H - fy) answer = HTBOTTOM;
        else if (!FFixedWidth && p.X > W - fx) answer = HTRIGHT;
    }
    if (answer != HTCLIENT) {
        SetWindowPos(GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Message.Result = answer;
    }
}

void TCustomAdvPanel::WMMoving(TMessage& Message) {
    FTopLeft = ClientToScreen(TPoint(0, 0));
    if (FInMove) SetWindowPos(GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (ComponentState().Contains(csDesigning)) {
        TCustomPanel::WndProc(Message);
        return;
    }
    auto* r = reinterpret_cast<RECT*>(Message.LParam);
    if (FFixedLeft) {
        const int w = r->right - r->left;
        r->left = FTopLeft.X;
        r->right = r->left + w;
    }
    if (FFixedTop) {
        const int h = r->bottom - r->top;
        r->top = FTopLeft.Y;
        r->bottom = r->top + h;
    }
    Message.Result = 0;
}

void TCustomAdvPanel::WMSizing(TMessage& Message) {
    if (ComponentState().Contains(csDesigning)) {
        TCustomPanel::WndProc(Message);
        return;
    }
    auto* r = reinterpret_cast<RECT*>(Message.LParam);
    if (FFixedWidth) r->right = r->left + FWidthHeight.X;
    if (FFixedHeight) r->bottom = r->top + FWidthHeight.Y;
    FFullHeight = FCaption->GetPosition() == cpTop ? r->bottom - r->top : r->right - r->left;
    Message.Result = 0;
    if (GetWidth() != r->right - r->left) ShadeHeader();
}

void TCustomAdvPanel::CMHintShow(TMessage& Message) {
    Message.Result = 0;
    THintInfo* info = TCMHintShow(Message).HintInfo();
    if (!FAnchorHint || !info) return;
    TRect linkRect;
    String anchor = HitTestAnchor(info->CursorPos.X, info->CursorPos.Y, linkRect);
    if (anchor.empty()) return;
    TFreeGuard guard(this);
    if (OnAnchorHint) OnAnchorHint(this, anchor);
    if (guard.Freed()) return;
    TPoint scr = ClientToScreen(info->CursorPos);
    info->HintPos = TPoint(scr.X + 10, scr.Y - 10);
    info->HintStr = anchor;
}

void TCustomAdvPanel::CMMouseLeave(TMessage& Message) {
    TFreeGuard guard(this);
    ReleaseBodyLink();
    ReleaseCaptionLink();
    if (OnMouseLeave) OnMouseLeave(this);
    if (guard.Freed()) return;
    if (FHoverCloseBtn || FHoverMinMaxBtn) {
        FHoverCloseBtn = FHoverMinMaxBtn = false;
        Invalidate();
    }
    TCustomPanel::WndProc(Message);
}

void TCustomAdvPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case WM_DESTROY:
        if (FPosition->GetSave()) SavePosition();
        break;
    case WM_NCHITTEST: WMNCHitTest(Message); return;
    case WM_ENTERSIZEMOVE:
        FTopLeft = ClientToScreen(TPoint(0, 0));
        FWidthHeight = TPoint(GetWidth(), GetHeight());
        break;
    case WM_MOVING: WMMoving(Message); return;
    case WM_SIZING: WMSizing(Message); return;
    case WM_EXITSIZEMOVE: WMExitSizeMove(Message); return;
    case WM_SIZE: {
        TFreeGuard guard(this);  // OnResize may free the panel
        TCustomPanel::WndProc(Message);
        if (guard.Freed()) return;
        if (FShadedHeader && FShadedHeader->GetWidth() != GetWidth()) ShadeHeader();
        Invalidate();
        return;
    }
    case WM_ERASEBKGND:
        if (FOptimizePaint) {
            Message.Result = 1;
            return;
        }
        break;
    case WM_PAINT:
        // Each paint starts from a white canvas brush.
        GetCanvas()->GetBrush()->SetColor(clWhite);
        break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); return;
    case CM_MOUSEENTER: {
        TFreeGuard guard(this);
        if (OnMouseEnter) OnMouseEnter(this);
        if (guard.Freed()) return;
        break;
    }
    case CM_MOUSELEAVE: CMMouseLeave(Message); return;
    case CM_HINTSHOW: CMHintShow(Message); return;
    case CM_PARENTFONTCHANGED:
        TCustomPanel::WndProc(Message);
        if (GetParentFont()) FCaption->GetFont()->Assign(GetFont());
        return;
    }
    TCustomPanel::WndProc(Message);
}

void TCustomAdvPanel::WMExitSizeMove(TMessage& Message) {
    TFreeGuard guard(this);
    TCustomPanel::WndProc(Message);
    if (guard.Freed()) return;
    if (OnEndMoveSize) OnEndMoveSize(this);
    if (guard.Freed()) return;
    Synchronize();
}

// A double click on the caption bar runs OnCaptionDBlClick.
void TCustomAdvPanel::WMLButtonDblClk(TMessage& Message) {
    TFreeGuard guard(this);
    TCustomPanel::WndProc(Message);
    if (guard.Freed()) return;
    if (FCaption->GetVisible() &&
        InRect(CaptionBarRect(false), GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)) &&
        OnCaptionDBlClick)
        OnCaptionDBlClick(this);
}

// ---------------------------------------------------------------------------
// Position persistence

TCustomIniFile* TCustomAdvPanel::OpenPositionStore() {
    if (FPosition->GetLocation() == clInifile) return new TIniFile(FPosition->GetKey());
    return new TRegistryIniFile(FPosition->GetKey());
}

void TCustomAdvPanel::SavePosition() {
    if (FPosition->GetKey().empty() || FPosition->GetSection().empty() || ComponentState().Contains(csDesigning))
        return;
    std::unique_ptr<TCustomIniFile> store(OpenPositionStore());
    const String& s = FPosition->GetSection();
    store->WriteInteger(s, L"Top", GetTop());
    store->WriteInteger(s, L"Left", GetLeft());
    store->WriteInteger(s, L"Height", GetHeight());
    store->WriteInteger(s, L"FullHeight", FFullHeight);
    store->WriteInteger(s, L"Width", GetWidth());
    store->WriteInteger(s, L"Collaps", FCollaps ? 1 : 0);
}

void TCustomAdvPanel::LoadPosition() {
    if (FPosition->GetKey().empty() || FPosition->GetSection().empty() || ComponentState().Contains(csDesigning))
        return;
    std::unique_ptr<TCustomIniFile> store(OpenPositionStore());
    const String& s = FPosition->GetSection();
    // A value the registry holds as another type than a number reads as its
    // default, as a missing one does, so that the rest still loads; the
    // first is raised once the place is read.
    String unread;
    auto readInteger = [&](const wchar_t* Name, int Default) {
        try {
            return store->ReadInteger(s, Name, Default);
        } catch (const ERegistryException& e) {
            if (unread.empty()) unread = e.Message;
            return Default;
        }
    };
    // A store may hold anything: a value no window could show (beyond the
    // largest window the system tracks) reads as the value's default.
    const int maxX = GetSystemMetrics(SM_CXMAXTRACK), maxY = GetSystemMetrics(SM_CYMAXTRACK);
    auto read = [&](const wchar_t* Name, int Default, int Low, int High) {
        int v = readInteger(Name, Default);
        return v < Low || v > High ? Default : v;
    };
    // Each move, size and collapse runs the panel's handlers, which may free
    // it.
    TFreeGuard guard(this);
    [&] {
        SetTop(read(L"Top", GetTop(), -maxY, maxY));
        if (guard.Freed()) return;
        SetLeft(read(L"Left", GetLeft(), -maxX, maxX));
        if (guard.Freed()) return;
        SetHeight(read(L"Height", GetHeight(), 0, maxY));
        if (guard.Freed()) return;
        SetWidth(read(L"Width", GetWidth(), 0, maxX));
        if (guard.Freed()) return;
        SetCollaps(readInteger(L"Collaps", 0) == 1);
        if (guard.Freed()) return;
        // The full extent is a height with the caption at the top, a width
        // with the caption at a side.
        const int maxFull = FCaption->GetPosition() == cpTop ? maxY : maxX;
        FFullHeight = read(L"FullHeight", GetHeight(), 0, maxFull);
    }();
    if (!unread.empty()) throw ERegistryException(unread);
}
