#include "AdvOfficeHint.h"

#include "HTMLEngine.h"
#include "SysUtils.h"
#include "TypInfo.h"

#include <algorithm>
#include <cmath>

T_PUBLISHED(TAdvOfficeHint) {
    P.Unit(L"AdvOfficeHint");
    P.Prop(L"Font", &C::GetFont, &C::SetFont);
    P.Prop(L"HintWidth", &C::GetHintWidth, &C::SetHintWidth).Default(200);
    P.Prop(L"HintHelpText", &C::GetHintHelpText, &C::SetHintHelpText);
    P.Prop(L"HintHelpPicture", &C::GetHintHelpPicture, &C::SetHintHelpPicture);
    P.Prop(L"HintColor", &C::GetHintColor, &C::SetHintColor).Default(clWhite);
    P.Prop(L"HintColorTo", &C::GetHintColorTo, &C::SetHintColorTo).Default(0xEFD9CA);
    P.Prop(L"HintHelpLineColor", &C::GetHintHelpLineColor, &C::SetHintHelpLineColor).Default(0xFFC69A);
    P.Prop(L"SystemFont", &C::GetSystemFont, &C::SetSystemFont).Default(true);
    P.Prop(L"BiDiMode", &C::GetBiDiMode, &C::SetBiDiMode).Default(bdLeftToRight);
    P.Prop(L"ImageList", &C::GetImageList, &C::SetImageList);
    P.Prop(L"Version", &C::GetVersion, &C::SetVersion).Stored(false);
    P.Prop(L"OnBeforeShowHint", &C::OnBeforeShowHint);
}

T_PUBLISHED(TAdvOfficeHintWindow) { P.Unit(L"AdvOfficeHint"); }

namespace {

String SystemFontName() {
    String name;
    DefaultSystemFontName(name);
    return name;
}

String WithoutFinalLineBreak(String S) {
    if (S.size() >= 2 && S.compare(S.size() - 2, 2, L"\r\n") == 0)
        S.resize(S.size() - 2);
    else if (!S.empty() && (S.back() == L'\n' || S.back() == L'\r'))
        S.pop_back();
    return S;
}

String WithoutLineBreaks(const String& S) {
    String r;
    for (wchar_t c : S)
        if (c != L'\r' && c != L'\n') r += c;
    return r;
}

bool IsHtml(const String& Notes) { return Notes.find(L"</") != String::npos; }

bool PublishesOfficeHint(TControl* Control) {
    return Control && GetPropInfo(Control, L"OfficeHint", TTypeKinds{tkClass}) != nullptr;
}

// The engine with the hint's parameters: word wrap, a grey shadow, blue
// links, no hover, no picture cache or container.
int32_t HtmlNotes(TCanvas* Canvas, const String& Notes, const TRect& R, TCustomImageList* Images, bool Measure,
                  int32_t* ExtentX = nullptr) {
    String anchor, plain, focused;
    int32_t ex = 0, ey = 0, links = 0, hit = -1;
    TRect hitRect;
    DrawHtmlText(Canvas, Notes, R, Images, -1, -1, -1, -1, 2, false, Measure, false, false, true, false, true, 1.0,
                 clBlue, clNone, clNone, clGray, anchor, plain, focused, ex, ey, links, hit, hitRect, nullptr,
                 nullptr, 0, bdLeftToRight);
    if (ExtentX) *ExtentX = ex;
    return ey;
}

}  // namespace

// ---------------------------------------------------------------------------

void DrawHintGradient(TCanvas* Canvas, TColor FromColor, TColor ToColor, bool Horizontal, const TRect& R,
                      int32_t Steps) {
    if (R.Width() <= 0 || R.Height() <= 0) return;
    const TColor from = ColorToRGB(FromColor) & 0xFFFFFF;
    // One step has no second colour to go to: the area is plain.
    if (Steps <= 1) {
        Canvas->GetBrush()->SetColor(from);
        Canvas->GetPen()->SetColor(from);
        Canvas->FillRect(R);
        return;
    }
    const TColor to = ColorToRGB(ToColor) & 0xFFFFFF;
    const int32_t fr = GetRValue(from), fg = GetGValue(from), fb = GetBValue(from);
    const int32_t dr = GetRValue(to) - fr, dg = GetGValue(to) - fg, db = GetBValue(to) - fb;
    const double s = (Horizontal ? R.Width() : R.Height()) / double(Steps);
    const int32_t extent = static_cast<int32_t>(std::trunc(s)) + 1;
    for (int32_t n = 0; n < Steps; ++n) {
        auto channel = [&](int32_t base, int32_t diff) {
            return static_cast<uint8_t>(base + static_cast<int32_t>(std::nearbyint(double(n) * diff / (Steps - 1))));
        };
        const TColor c = RGBColor(channel(fr, dr), channel(fg, dg), channel(fb, db));
        Canvas->GetBrush()->SetColor(c);
        Canvas->GetPen()->SetColor(c);
        const int32_t start = static_cast<int32_t>(std::nearbyint(n * s));
        if (Horizontal) {
            const int32_t x = R.Left + start;
            Canvas->FillRect(TRect(x, R.Top, std::min(R.Right, x + extent), R.Bottom));
        } else {
            const int32_t y = R.Top + start;
            Canvas->FillRect(TRect(R.Left, y, R.Right, std::min(R.Bottom, y + extent)));
        }
    }
}

// ---------------------------------------------------------------------------
// TAdvOfficeHint

TAdvOfficeHint::TAdvOfficeHint(TComponent* AOwner) : TComponent(AOwner) {
    if (!dynamic_cast<TCustomForm*>(AOwner)) throw Exception(L"Control parent must be a form!");
    int count = 0;
    for (int i = 0; i < AOwner->ComponentCount(); ++i)
        if (dynamic_cast<TAdvOfficeHint*>(AOwner->Components(i))) ++count;
    if (count >= 2) throw Exception(L"Only one instance of TAdvOfficeHint allowed on form");

    FHintInfo = new TAdvHintInfo;
    FFont = new TFont;
    FFont->SetName(SystemFontName());
    FHintHelpPicture = new TGDIPPicture;

    if (!ComponentState().Contains(csDesigning) && Application) {
        Application->SetHintWindowClass(HintWindowClassOf<TAdvOfficeHintWindow>());
        FAppEvents = Create<TApplicationEvents>(this);
        FAppEvents->OnShowHint = MakeEvent(this, &TAdvOfficeHint::AppShowHint);
        // Off and on again, so the hint window is made anew of the new class.
        Application->SetShowHint(false);
        Application->SetShowHint(true);
    }
}

TAdvOfficeHint::~TAdvOfficeHint() {
    if (Application && Application->GetHintWindow()) {
        // The window must not paint for a component that is gone.
        Application->CancelHint();
    }
    delete FHintHelpPicture;
    delete FFont;
    delete FHintInfo;
}

int32_t TAdvOfficeHint::GetVersionNr() const { return static_cast<int32_t>(MAKELONG(MAKEWORD(0, 0), MAKEWORD(5, 1))); }

String TAdvOfficeHint::GetVersion() const {
    uint32_t vn = static_cast<uint32_t>(GetVersionNr());
    return std::to_wstring(HIBYTE(HIWORD(vn))) + L"." + std::to_wstring(LOBYTE(HIWORD(vn))) + L"." +
           std::to_wstring(HIBYTE(LOWORD(vn))) + L"." + std::to_wstring(LOBYTE(LOWORD(vn)));
}

void TAdvOfficeHint::SetSystemFont(bool Value) {
    FSystemFont = Value;
    if (Value) FFont->SetName(SystemFontName());
}

void TAdvOfficeHint::SetImageList(TCustomImageList* Value) {
    SetWatched(this, FImageList, Value);
}

void TAdvOfficeHint::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    ClearWatched(FImageList, AComponent);
    ClearWatched(FHintControl, AComponent);
}

void TAdvOfficeHint::SetHintControl(TControl* Value) { SetWatched(this, FHintControl, Value); }

void TAdvOfficeHint::AppShowHint(String& HintStr, bool& CanShow, THintInfo& HintInfo) {
    SetHintControl(HintInfo.HintControl);
    FIsOfficeHint = false;
    if (!FHintControl) return;

    TAdvHintInfo* source = nullptr;
    IOfficeHintProvider* provider = nullptr;
    if (Supports<IOfficeHintProvider>(FHintControl, &provider)) {
        TPoint pos = HintInfo.CursorPos;
        provider->GetHintInfoAt(pos, source);
        // A provider's control shows office hints, even where it gives none
        // at the cursor (its plain text is then the hint).
        FUseOfficeHint = FIsOfficeHint = true;
    } else if (PublishesOfficeHint(FHintControl)) {
        source = dynamic_cast<TAdvHintInfo*>(GetObjectProp(FHintControl, L"OfficeHint"));
        if (source) FUseOfficeHint = FIsOfficeHint = true;
    }

    if (source) {
        FHintInfo->Assign(source);
        CanShow = !(source->GetTitle().empty() && source->GetNotes()->GetText().empty() && HintStr.empty() &&
                    source->GetWideTitle().empty() && source->GetWideNotes().empty());
        if (FHintInfo->GetTitle().empty() && FHintInfo->GetNotes()->GetText().empty() &&
            FHintInfo->GetWideTitle().empty() && FHintInfo->GetWideNotes().empty()) {
            FHintInfo->GetNotes()->SetText(HintStr);
            FHintInfo->GetPicture()->Assign(nullptr);
            FUseOfficeHint = FIsOfficeHint = false;
        }
        if (CanShow && FIsOfficeHint) HintStr = L"*";
    } else {
        FHintInfo->SetTitle(L"");
        FHintInfo->SetWideTitle(L"");
        FHintInfo->GetNotes()->SetText(HintStr);
        FHintInfo->SetShowHelp(false);
        FHintInfo->GetPicture()->Assign(nullptr);
        FUseOfficeHint = false;
    }

    if (OnBeforeShowHint) {
        TFreeGuard guard(this);  // the handler may free this component
        OnBeforeShowHint(this, FHintControl, FHintInfo, FUseOfficeHint);
        if (guard.Freed()) return;
        if (!FUseOfficeHint)
            FUseOfficeHint = !(FHintInfo->GetNotes()->GetText().empty() && FHintInfo->GetTitle() == HintStr);
        FIsOfficeHint = true;
    }
}

void TAdvOfficeHint::SetColorTones(const TColorTones& ATones) {
    FHintColor = ATones.Background.BrushColor;
    FHintColorTo = ATones.Background.BrushColor;
    FHintHelpLineColor = ATones.Selected.BrushColor;
    FFont->SetColor(ATones.Background.TextColor);
}

void TAdvOfficeHint::SetComponentStyle(TKelmStyle AStyle) {
    struct Look {
        TColor Color, ColorTo, HelpLine;
    };
    Look look{};
    switch (AStyle) {
    case tsOffice2003Blue: look = {0xFCE1CB, 0xE0A57D, 0x962D00}; break;
    case tsOffice2003Silver: look = {0xECE2E1, 0xB39698, 0x947C7C}; break;
    case tsOffice2003Olive: look = {0xCFF0EA, 0x8CC0B1, 0x588060}; break;
    case tsOffice2003Classic: look = {0xFFFFFF, 0xC9D1D5, 0x8C8D8E}; break;
    case tsOffice2007Luna: look = {0xFFFFFF, 0xEFD9CA, 0xFFC69A}; break;
    case tsOffice2007Obsidian:
    case tsOffice2007Silver: look = {0xF2F1F0, 0xC9C2BD, 0xC9C2BD}; break;
    case tsWindowsXP: look = {0xFFFFFF, clBtnFace, 0x808080}; break;
    case tsWhidbey: look = {0xF5F9FA, 0xA8C0C0, 0x7E9898}; break;
    case tsCustom: return;
    case tsWindowsVista: look = {0xFDF8F1, 0xFCEFD5, 0xFDDE99}; break;
    case tsWindows7: look = {0xFCEBDC, 0xFCDBC1, 0xCEA27D}; break;
    case tsTerminal: look = {clBtnFace, clBtnFace, 0x808080}; break;
    case tsOffice2010Blue: look = {0xFFFEFD, 0xF0DBCC, 0xDDBB9E}; break;
    case tsOffice2010Silver:
    case tsOffice2010Black: look = {0xFFFEFD, 0xF1E6E6, 0xA49991}; break;
    default: return;
    }
    FHintColor = look.Color;
    FHintColorTo = look.ColorTo;
    FHintHelpLineColor = look.HelpLine;
}

// ---------------------------------------------------------------------------
// TAdvOfficeHintWindow

TAdvOfficeHintWindow::TAdvOfficeHintWindow(TComponent* AOwner) : THintWindow(AOwner) {}

TAdvOfficeHint* TAdvOfficeHintWindow::FindOfficeHint() {
    TForm* main = Application ? Application->GetMainForm() : nullptr;
    if (!main) return nullptr;
    for (int i = 0; i < main->ComponentCount(); ++i)
        if (auto* hint = dynamic_cast<TAdvOfficeHint*>(main->Components(i))) return hint;
    return nullptr;
}

void TAdvOfficeHintWindow::CreateParams(TCreateParams& Params) {
    THintWindow::CreateParams(Params);
    Params.Style &= ~DWORD(WS_BORDER);
    const TWindowsVersionInfo& system = GetWindowsVersionInfo();
    if (system.PlatformId == VER_PLATFORM_WIN32_NT && system.AtLeast(5, 1))
        Params.WindowClass.style |= CS_DROPSHADOW;
}

void TAdvOfficeHintWindow::WndProc(TMessage& Message) {
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    THintWindow::WndProc(Message);
}

bool TAdvOfficeHintWindow::ShouldHideHint() {
    bool hide = THintWindow::ShouldHideHint();
    if (hide) {
        if (TAdvOfficeHint* hint = FindOfficeHint()) hint->SetHintControl(nullptr);
    }
    return hide;
}

bool TAdvOfficeHintWindow::UsesOfficeLayout(TAdvOfficeHint* Hint) const {
    TControl* control = Hint->GetHintControl();
    return (PublishesOfficeHint(control) && Hint->GetIsOfficeHint()) || Hint->GetUseOfficeHint();
}

void TAdvOfficeHintWindow::SelectFont(TAdvOfficeHint* Hint) {
    FCanvas->GetFont()->Assign(Hint->GetFont());
    if (Hint->GetSystemFont()) FCanvas->GetFont()->SetName(SystemFontName());
}

bool TAdvOfficeHintWindow::TipPosition(TControl* Control, TPoint& P) {
    if (!Control) return false;
    TPoint p = P;
    TAdvContainerRole role;
    if (ContainerRoleOf(Control, role) && role == crToolBar && Control->GetParent())
        p = Control->GetParent()->ClientToScreen(TPoint(Control->GetLeft(), Control->GetTop() + Control->GetHeight() + 7));
    for (TWinControl* parent = Control->GetParent(); parent; parent = parent->GetParent()) {
        if (!ContainerRoleOf(parent, role)) continue;
        if (role == crToolBar) {
            p = parent->ClientToScreen(TPoint(Control->GetLeft(), parent->GetTop() + parent->GetHeight() + 4));
        } else if (role == crRibbon || role == crCompactWindow) {
            P = p;
            return true;
        }
    }
    return false;
}

void TAdvOfficeHintWindow::ActivateHint(const TRect& Rect, const String& AHint) {
    if (FIsActivating) return;
    TAdvOfficeHint* hint = FindOfficeHint();
    // Without an office hint component the platform's hint shows as usual.
    if (!hint) {
        THintWindow::ActivateHint(Rect, AHint);
        return;
    }
    SetText(AHint);
    HandleNeeded();
    SelectFont(hint);
    FIsActivating = true;
    // Measured apart from the window, in the font the tip will paint in.
    TTextMeasure measure;
    TCanvas* canvas = measure.Canvas(FCanvas->GetFont());

    TRect R = Rect;
    TPoint P(-100, -100);
    R.Right += 4;
    bool placed = false;
    TControl* control = hint->GetHintControl();
    TAdvHintInfo* info = hint->GetHintInfo();

    if (control) {
        if (UsesOfficeLayout(hint)) {
            const int32_t width = hint->GetHintWidth() <= 0 ? 200 : hint->GetHintWidth();
            R.Right = R.Left + width;
            TGDIPPicture* pic = info->GetPicture();
            const bool hasPicture = pic && !pic->Empty();
            if (TipPosition(control, P)) {
                R.Right = R.Left + (hasPicture ? 318 : 210);
                placed = true;
            }
            TRect T(R.Left, R.Top, R.Right - 16, R.Bottom);
            int32_t picW = 0, picH = 0;
            if (hasPicture) {
                picW = pic->GetWidth();
                picH = pic->GetHeight();
                T.Right -= picW + 2;
            }
            String notes = WithoutFinalLineBreak(info->GetNotes()->GetText());
            const UINT format = DT_CALCRECT | (hint->GetHintWidth() != 0 ? DT_WORDBREAK : DT_SINGLELINE);
            int32_t H;
            if (IsHtml(notes)) {
                int32_t ex = 0;
                H = HtmlNotes(canvas, WithoutLineBreaks(notes), T, hint->GetImageList(), true, &ex);
                if (hint->GetHintWidth() == 0) T.Right = T.Left + ex;
            } else {
                String shown = notes.empty() ? info->GetWideNotes() : notes;
                RECT tr = T;
                int32_t th = DrawTextW(canvas->GetHandle(), shown.c_str(), static_cast<int>(shown.size()), &tr, format);
                // The measure narrows the text rectangle to the text.
                T.Right = tr.right;
                H = std::max(picH, th);
            }
            int32_t L = canvas->TextHeight(L"gh");
            H += L / 2;
            if (hint->GetHintWidth() == 0) R.Right = T.Right + picW + 24;
            if (!info->GetTitle().empty() || !info->GetWideTitle().empty())
                H += L + L / 2;
            else
                R.Right = T.Right + picW + 24;
            if (info->GetShowHelp()) {
                TGDIPPicture* help = hint->GetHintHelpPicture();
                if (help && !help->Empty()) L = std::max(L, help->GetHeight());
                H += L + L / 2;
            }
            R.Bottom = R.Top + H;
        } else if (hint->GetHintWidth() <= 0) {
            R.Bottom += 8;
        } else {
            R.Right = R.Left + hint->GetHintWidth();
            RECT m{0, 0, hint->GetHintWidth(), 0};
            String text = GetText();
            DrawTextW(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &m,
                      BiDiDrawTextFlags(DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX, hint->GetBiDiMode()));
            if (m.right != hint->GetHintWidth()) R.Right = R.Left + m.right + 10;
            R.Bottom = R.Top + (m.bottom - m.top) + 8;
        }

        // Keep the tip on its monitor.
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        HMONITOR monitor = MonitorFromPoint(POINT{R.Left, R.Top}, MONITOR_DEFAULTTONEAREST);
        RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (monitor && GetMonitorInfoW(monitor, &mi)) area = mi.rcMonitor;
        if (R.Right > area.right) {
            const int32_t dx = R.Right - area.right;
            R.Left -= dx;
            R.Right -= dx;
            P.X = R.Left;
        }
        if (R.Bottom > area.bottom) {
            const int32_t dy = R.Bottom - area.bottom;
            R.Top -= dy;
            R.Bottom -= dy;
            P.Y = R.Top;
        }
    }

    if (R.Height() < 22) R.Bottom = R.Top + 22;
    if (placed && P.X >= 0 && P.Y >= 0) {
        R = TRect(P.X, P.Y, P.X + R.Width(), P.Y + R.Height());
        if (R.Height() < 50) R.Bottom = R.Top + 50;
    }

    SetBounds(R.Left, R.Top, R.Width(), R.Height());
    const TPoint at = (P.X > 0 && P.Y > 0) ? P : R.TopLeft();
    SetWindowPos(GetHandle(), HWND_TOPMOST, at.X, at.Y, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOSIZE);
    FIsActivating = false;
    Invalidate();
}

void TAdvOfficeHintWindow::Paint() {
    if (FIsPainting) return;
    TAdvOfficeHint* hint = FindOfficeHint();
    if (!hint) {
        THintWindow::Paint();
        return;
    }
    FIsPainting = true;
    // A picture that fails to draw ends the paint early: the guard must not
    // stay set, or the window never paints again.
    TScopeExit painted([this] { FIsPainting = false; });
    TCanvas* canvas = FCanvas;
    const TRect client = GetClientRect();
    if (HandleAllocated())
        SetWindowRgn(GetHandle(), CreateRoundRectRgn(0, 0, client.Width(), client.Height(), 4, 4), FALSE);

    DrawHintGradient(canvas, hint->GetHintColor(), hint->GetHintColorTo(), false, client, 64);
    canvas->GetPen()->SetColor(clGray);
    canvas->GetPen()->SetWidth(1);
    canvas->GetBrush()->SetStyle(bsClear);
    canvas->RoundRect(client.Left, client.Top, client.Right - 1, client.Bottom - 1, 5, 5);

    SelectFont(hint);
    canvas->GetBrush()->SetStyle(bsClear);
    TRect Q = client;
    Q.Top += 4;
    Q.Left += 2;
    const UINT bidi = BiDiDrawTextFlags(DT_WORDBREAK, hint->GetBiDiMode());
    const bool rtl = hint->GetBiDiMode() != bdLeftToRight;
    TControl* control = hint->GetHintControl();
    TAdvHintInfo* info = hint->GetHintInfo();
    String text = GetText();

    if (!control) {
        if (rtl)
            Q.Right -= 4;
        else
            Q.Left += 4;
        RECT r = Q;
        DrawTextW(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &r, bidi);
    } else if (UsesOfficeLayout(hint)) {
        const UINT F = rtl ? (DT_RTLREADING | DT_RIGHT) : 0;
        int32_t top = Q.Top;
        const int32_t gh = canvas->TextHeight(L"gh");

        TFontStyles bold = canvas->GetFont()->GetStyle();
        bold.Include(fsBold);
        canvas->GetFont()->SetStyle(bold);
        String title = info->GetTitle().empty() ? info->GetWideTitle() : info->GetTitle();
        if (!title.empty()) {
            RECT tr{Q.Left + 4, top, Q.Right - 4, Q.Bottom};
            // The reading order applies to the notes only.
            int32_t h = DrawTextW(canvas->GetHandle(), title.c_str(), static_cast<int>(title.size()), &tr,
                                  DT_SINGLELINE | DT_END_ELLIPSIS);
            top += h + h / 3;
        }

        TRect B(Q.Left, top, Q.Right, Q.Bottom);
        TGDIPPicture* pic = info->GetPicture();
        int32_t picH = 0;
        if (pic && !pic->Empty()) {
            canvas->Draw(Q.Left + 4, top, pic);
            B.Left += pic->GetWidth();
            picH = pic->GetHeight();
        }

        TFontStyles regular = canvas->GetFont()->GetStyle();
        regular.Exclude(fsBold);
        canvas->GetFont()->SetStyle(regular);
        B.Left += 8;
        B.Right -= 8;
        String notes = WithoutFinalLineBreak(info->GetNotes()->GetText());
        if (!IsHtml(notes)) {
            String shown = notes.empty() ? info->GetWideNotes() : notes;
            RECT br{B.Left, top, B.Right, B.Bottom};
            int32_t h = DrawTextW(canvas->GetHandle(), shown.c_str(), static_cast<int>(shown.size()), &br,
                                  DT_WORDBREAK | F);
            top += std::max(picH, h) + gh / 3;
        } else {
            top += HtmlNotes(canvas, WithoutLineBreaks(notes), TRect(B.Left, top, B.Right, B.Bottom),
                             hint->GetImageList(), false);
        }

        if (info->GetShowHelp()) {
            canvas->GetPen()->SetColor(hint->GetHintHelpLineColor());
            canvas->GetPen()->SetWidth(1);
            canvas->MoveTo(Q.Left - 1, top);
            canvas->LineTo(Q.Right - 2, top);
            top += 4;
            canvas->GetFont()->SetStyle(bold);
            TRect help(Q.Left + 4, top, Q.Right - 4, Q.Bottom);
            TGDIPPicture* helpPic = hint->GetHintHelpPicture();
            if (helpPic && !helpPic->Empty()) {
                canvas->Draw(help.Left, help.Top, helpPic);
                help.Left += helpPic->GetWidth() + 4;
            }
            canvas->GetBrush()->SetStyle(bsClear);
            // Without a help text the line stands alone.
            const String helpText = hint->GetHintHelpText();
            RECT hr = help;
            if (!helpText.empty())
                DrawTextW(canvas->GetHandle(), helpText.c_str(), static_cast<int>(helpText.size()), &hr,
                          DT_SINGLELINE | DT_END_ELLIPSIS);
            canvas->GetFont()->SetStyle(regular);
        }
    } else {
        if (rtl)
            Q.Right -= 6;
        else
            Q.Left += 2;
        RECT r = Q;
        DrawTextW(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &r, bidi);
    }
}
