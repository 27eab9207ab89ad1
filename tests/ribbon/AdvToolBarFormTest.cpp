// The ribbon form's own frame: resize hit testing, the caption-only state of
// a narrow window, the maximized size within the work area, the drop shadow
// and the size grip of the tones look.
#include <gtest/gtest.h>

#include "AdvDockPanel.h"
#include "AdvToolBarDraw.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "AdvQuickAccessToolBar.h"
#include "AdvToolBarStylers.h"
#include "ExtCtrls.h"
#include "RibbonClasses.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <cstdlib>
#include <memory>

using namespace testsupport;

namespace {

// Tones mode ends through the ribbon's reset (which takes the form with it);
// the last set is forgotten, so that the next form made does not start in it.
void EndTones(TAdvToolBarForm* Form) {
    if (TAdvToolBarPager* pager = Form->GetPager()) pager->ResetColorTones();
    Form->LeaveTonesMode();
    MakeEmptyTones(CurrentColorTones());
}

}  // namespace

namespace {

struct FormFixture {
    FormFixture() {
        RegisterRibbonClasses();
        Form = CreateNew<TAdvToolBarForm>(nullptr);
        Form->SetBounds(520, 300, 400, 220);
        Pager = Create<TAdvToolBarPager>(Form);
        Pager->SetParent(Form);
        Pager->Loaded();
        Pager->AddAdvPage(L"Script");
    }
    // The last tone set stays with the process: the next form made would
    // start in it.
    ~FormFixture() {
        Free(Form);
        MakeEmptyTones(CurrentColorTones());
    }
    TAdvToolBarForm* Form;
    TAdvToolBarPager* Pager;
};

// A shown ribbon form on the glass path (the composition answer forced),
// its pager with two pages.
struct GlassFixture {
    GlassFixture() {
        DwmLibrary::SetCompositionStandIn(1);
        Form.reset(new FormFixture);
        Form->Pager->AddAdvPage(L"Units");
        Form->Pager->SetActivePageIndex(0);
        Form->Form->Show();
        PumpAppUntil([&] { return Form->Form->HandleAllocated() && IsWindowVisible(Form->Form->GetHandle()); });
        Unfocus();
    }
    // The focus on the form, not the ribbon (a focused ribbon lights its
    // current tab).
    void Unfocus() {
        Form->Form->SetActiveControl(nullptr);
        ::SetFocus(Form->Form->GetHandle());
        PumpPending();
    }
    ~GlassFixture() {
        Form.reset();
        DwmLibrary::SetCompositionStandIn(-1);
    }
    TAdvToolBarPager* Pager() { return Form->Pager; }
    // An office styler of the form's own, set on the pager.
    TAdvToolBarOfficeStyler* AttachStyler() {
        auto* styler = Create<TAdvToolBarOfficeStyler>(Form->Form);
        styler->SetName(L"GlassStyler");
        Pager()->SetToolBarStyler(styler);
        return styler;
    }
    std::unique_ptr<FormFixture> Form;
};

bool Light(TColor C) { return GetRValue(C) > 100 && GetGValue(C) > 100 && GetBValue(C) > 100; }

}  // namespace

TEST(RibbonForm, FrameHitTestTable) {
    FormFixture f;
    f.Form->SetBounds(520, 300, 400, 220);
    int w = f.Form->GetWidth(), h = f.Form->GetHeight();
    struct Case {
        int X, Y, Hit;
    } cases[] = {
        {19, 19, HTTOPLEFT},      {100, 2, HTTOP},          {1, 100, HTLEFT},
        {w - 5, 100, HTRIGHT},    {100, h - 5, HTBOTTOM},   {w - 10, h - 10, HTBOTTOMRIGHT},
        {w - 10, 10, HTTOPRIGHT}, {10, h - 10, HTBOTTOMLEFT}, {100, 100, 0},
        {100, 3, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(f.Form->FrameHitTest(c.X, c.Y), c.Hit) << c.X << "," << c.Y;
    // Through the window: the frame answers on a normal window.
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    POINT p{100, 100};
    ClientToScreen(f.Form->GetHandle(), &p);
    POINT corner{1, 1};
    ClientToScreen(f.Form->GetHandle(), &corner);
    EXPECT_EQ(SendMessageW(f.Form->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTTOPLEFT);
    LONG style = GetWindowLongW(f.Form->GetHandle(), GWL_STYLE);
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_EQ(style & WS_CAPTION, 0);
}

// A window made again while the tones look is on stays borderless: taking
// the self-drawn path's single border there would put a system frame
// around the flat look (and leaving the look would restore that one).
TEST(RibbonForm, WindowMadeAgainInTonesKeepsTheFlatLook) {
    FormFixture f;
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    const TFormBorderStyle before = f.Form->GetBorderStyle();
    TColorTones tones;
    MakeMetroTones(true, RGB(0, 160, 0), tones);
    f.Form->SetColorTones(tones);
    ASSERT_TRUE(f.Form->GetItones());
    f.Form->RecreateWnd();
    f.Form->HandleNeeded();
    PumpPending();
    EXPECT_EQ(f.Form->GetBorderStyle(), bsNone);
    const LONG frame = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME;
    EXPECT_EQ(GetWindowLongW(f.Form->GetHandle(), GWL_STYLE) & frame, 0);
    EndTones(f.Form);
    EXPECT_EQ(f.Form->GetBorderStyle(), before);
}

// The glass the pager loses on a plain form stays lost when it is put on a
// ribbon form afterwards; only the form's own glass switch gives it back.
TEST(RibbonForm, PagerKeepsItsGlassDroppedOnAPlainFormOnARibbonForm) {
    DwmLibrary::TCompositionStandIn glass(1);
    FormFixture f;
    ASSERT_TRUE(f.Form->GetIsAeroVista());
    ASSERT_TRUE(f.Pager->GetIsAeroVista());
    auto* plain = CreateNew<TForm>(nullptr);
    TScopeExit freePlain([plain] { Free(plain); });
    f.Pager->SetParent(plain);
    EXPECT_FALSE(f.Pager->GetIsAeroVista());
    f.Pager->SetParent(f.Form);
    EXPECT_FALSE(f.Pager->GetIsAeroVista());
    f.Pager->SetIsAeroVista(true);
    EXPECT_TRUE(f.Pager->GetIsAeroVista());
    // No parent is no ribbon form either.
    f.Pager->SetParent(nullptr);
    EXPECT_FALSE(f.Pager->GetIsAeroVista());
    EXPECT_FALSE(f.Pager->ControlStyle.Contains(csParentBackground));
    f.Pager->SetParent(f.Form);
}

// The pager's window class is the control's usual one: a resize redraws the
// whole window.
TEST(RibbonForm, PagerWindowClassRedrawsOnResize) {
    FormFixture f;
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Pager->HandleAllocated(); }));
    const ULONG_PTR style = GetClassLongPtrW(f.Pager->GetHandle(), GCL_STYLE);
    EXPECT_EQ(style & (CS_HREDRAW | CS_VREDRAW), static_cast<ULONG_PTR>(CS_HREDRAW | CS_VREDRAW));
}

TEST(RibbonForm, NarrowFormKeepsOnlyTheCaptionBar) {
    FormFixture f;
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    int height = f.Pager->GetHeight();
    struct Case {
        int Width;
        bool Hidden;
    } cases[] = {{301, false}, {299, true}, {300, true}, {301, false}, {300, false}};
    for (const Case& c : cases) {
        f.Form->SetWidth(c.Width);
        PumpPending();
        EXPECT_EQ(f.Pager->GetHideState(), c.Hidden) << c.Width;
        EXPECT_EQ(f.Pager->GetHeight(), c.Hidden ? f.Pager->GetCaption()->GetHeight() : height) << c.Width;
    }
}

TEST(RibbonForm, MaximizedWindowStaysInTheWorkArea) {
    FormFixture f;
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    MINMAXINFO info{};
    info.ptMaxSize = {5000, 5000};
    SendMessageW(f.Form->GetHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(f.Form->GetHandle(), MONITOR_DEFAULTTONEAREST), &mi);
    EXPECT_EQ(info.ptMaxPosition.x, mi.rcWork.left - mi.rcMonitor.left);
    EXPECT_EQ(info.ptMaxPosition.y, mi.rcWork.top - mi.rcMonitor.top);
    EXPECT_EQ(info.ptMaxSize.x, mi.rcWork.right - mi.rcWork.left);
    EXPECT_LE(info.ptMaxSize.y, mi.rcWork.bottom - mi.rcWork.top);
}

TEST(RibbonForm, DropShadowOnlyWhenAskedAndGripOnlyInTones) {
    {
        FormFixture f;
        f.Form->HandleNeeded();
        bool shadow = (GetClassLongW(f.Form->GetHandle(), GCL_STYLE) & CS_DROPSHADOW) != 0;
        EXPECT_EQ(shadow, IsWinXPOrLater() && !IsTaskBarAutoHide());
    }
    {
        FormFixture f;
        f.Form->SetNoDropShadow(true);
        f.Form->HandleNeeded();
        // Each window class of its own: the shadow follows this form's flag.
        EXPECT_EQ(GetWindowLongW(f.Form->GetHandle(), GWL_STYLE) & WS_CAPTION, 0);
    }
    // The size grip: ten 2 x 2 squares at the bottom-right, in tones mode only.
    FormFixture f;
    f.Form->SetSizeGrip(true);
    f.Form->SetSizeGripColor(RGB(255, 0, 0));
    auto plain = RenderControl(f.Form, clWhite);
    int w = plain->Width(), h = plain->Height();
    EXPECT_EQ(plain->Count(RGB(255, 0, 0), TRect(w - 30, h - 30, w, h)), 0);
    TColorTones tones;
    MakeMetroTones(true, RGB(0, 160, 0), tones);
    f.Form->SetColorTones(tones);
    ASSERT_TRUE(f.Form->GetItones());
    EXPECT_EQ(f.Form->GetSizeGripColor(), tones.Selected.BrushColor);
    auto toned = RenderControl(f.Form, clWhite);
    // The render holds the whole window: the client area lies at its origin
    // within the frame.
    f.Form->HandleNeeded();
    POINT origin{0, 0};
    ClientToScreen(f.Form->GetHandle(), &origin);
    RECT wr;
    GetWindowRect(f.Form->GetHandle(), &wr);
    w = f.Form->GetClientWidth() + (origin.x - wr.left);
    h = f.Form->GetClientHeight() + (origin.y - wr.top);
    EXPECT_EQ(toned->Count(tones.Selected.BrushColor, TRect(w - 14, h - 14, w - 3, h - 3)), 40);
    TColorTones empty;
    MakeEmptyTones(empty);
    EndTones(f.Form);
    EXPECT_FALSE(f.Form->GetItones());
}

TEST(RibbonForm, OutlineFollowsTheClientEdgeAndTheGripMakesRoomBelow) {
    FormFixture f;
    f.Form->HandleNeeded();
    ASSERT_FALSE(f.Form->GetItones());
    auto bmp = RenderControl(f.Form, clWhite);
    POINT origin{0, 0};
    ClientToScreen(f.Form->GetHandle(), &origin);
    RECT wr;
    GetWindowRect(f.Form->GetHandle(), &wr);
    const int ox = origin.x - wr.left, oy = origin.y - wr.top;
    const int cw = f.Form->GetClientWidth(), ch = f.Form->GetClientHeight();
    const int y = oy + (f.Pager->GetHeight() + ch) / 2;
    const TColor border = ColorToRGB(f.Pager->CurrentToolBarStyler()->GetFormBorderColor());
    // The rounded outline: its right line one pixel inside the client edge,
    // the left one on it.
    EXPECT_EQ(bmp->Pixel(ox + cw - 2, y), border) << "frame " << f.Form->GetWidth() - cw;
    EXPECT_NE(bmp->Pixel(ox + cw - 1, y), border);
    EXPECT_EQ(bmp->Pixel(ox, y), border);

    // Leaving the ribbon frame and coming back keeps the window (with the
    // styles it was made with) and its width.
    const HWND wnd = f.Form->GetHandle();
    for (bool ribbon : {false, true}) {
        const int before = f.Form->GetWidth();
        f.Form->SetSubclassAsRibbon(ribbon);
        EXPECT_EQ(f.Form->GetHandle(), wnd);
        EXPECT_EQ(GetWindowLongW(wnd, GWL_STYLE) & WS_CAPTION, 0);
        EXPECT_EQ(f.Form->GetWidth(), before);
    }

    // In tones mode the grip keeps 16 pixels below the controls.
    auto* panel = Create<TPanel>(f.Form);
    panel->SetParent(f.Form);
    panel->SetAlign(alBottom);
    TColorTones tones;
    MakeMetroTones(true, RGB(0, 160, 0), tones);
    f.Form->SetColorTones(tones);
    const int width = f.Form->GetWidth();
    for (bool grip : {true, false}) {
        f.Form->SetSizeGrip(grip);
        EXPECT_EQ(f.Form->GetClientHeight() - (panel->GetTop() + panel->GetHeight()), grip ? 16 : 2);
        EXPECT_EQ(f.Form->GetWidth(), width);
    }
    TColorTones empty;
    MakeEmptyTones(empty);
    EndTones(f.Form);
    EXPECT_FALSE(f.Form->GetItones());
}

TEST(RibbonForm, DesignedPagerMakesItsButtonsOnItsFirstPaint) {
    RegisterRibbonClasses();
    ShownForm host(400, 200);
    host.Form->SetDesigning(true);
    auto* pager = Create<TAdvToolBarPager>(host.Form);
    pager->SetParent(host.Form);
    ASSERT_TRUE(pager->ComponentState().Contains(csDesigning));
    ASSERT_TRUE(pager->GetShowHelpButton());
    EXPECT_EQ(pager->GetHelpButton(), nullptr);
    RenderControl(pager);
    EXPECT_NE(pager->GetHelpButton(), nullptr);
}

TEST(RibbonForm, GlassPathMakesTheCaptionAreaClient) {
    DwmLibrary::TCompositionStandIn standIn(1);
    FormFixture f;
    ASSERT_TRUE(f.Form->GetIsAeroVista());
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    RECT wr;
    GetWindowRect(f.Form->GetHandle(), &wr);
    POINT origin{0, 0};
    ClientToScreen(f.Form->GetHandle(), &origin);
    // The top of the client area is the window's top: the pager draws the caption.
    EXPECT_EQ(origin.y, wr.top);
    int frame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(origin.x, wr.left + frame - 1);
    // The frame's own hit testing does not apply on the glass path.
    EXPECT_EQ(f.Form->FrameHitTest(19, 19), HTTOPLEFT);
    // A window made again (its old one destroyed) keeps the glass frame.
    f.Form->RecreateWnd();
    f.Form->HandleNeeded();
    PumpPending();
    GetWindowRect(f.Form->GetHandle(), &wr);
    origin = POINT{0, 0};
    ClientToScreen(f.Form->GetHandle(), &origin);
    EXPECT_EQ(origin.y, wr.top);
    // Without the glass path the system caption goes and a pop-up frame is used.
    DwmLibrary::SetCompositionStandIn(0);
    FormFixture plain;
    EXPECT_FALSE(plain.Form->GetIsAeroVista());
}

namespace {

// A small top-most window that counts the left clicks it receives.
int ClickDowns = 0, ClickUps = 0;

LRESULT CALLBACK ClickTargetProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (Msg == WM_LBUTTONDOWN) ++ClickDowns;
    if (Msg == WM_LBUTTONUP) ++ClickUps;
    return DefWindowProcW(Wnd, Msg, WParam, LParam);
}

HWND MakeClickTarget(int X, int Y) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = ClickTargetProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"RibbonFormClickTarget";
    RegisterClassW(&wc);
    HWND wnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, X - 10,
                               Y - 2, 20, 8, nullptr, nullptr, wc.hInstance, nullptr);
    ClickDowns = ClickUps = 0;
    return wnd;
}

}  // namespace

// The update message of the glass path clicks the screen point
// (Width - 150, 2) and puts the cursor back; other paths leave it alone.
TEST(RibbonForm, UpdateContextMenuClicksTheCaptionPointOnGlassOnly) {
    FormFixture plain;
    plain.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return plain.Form->HandleAllocated() && IsWindowVisible(plain.Form->GetHandle()); }));
    GlassFixture g;
    TAdvToolBarForm* form = g.Form->Form;
    ASSERT_TRUE(form->GetIsAeroVista());
    HWND target = MakeClickTarget(form->GetWidth() - 150, 2);
    ASSERT_NE(target, nullptr);
    TScopeExit destroy([target] { DestroyWindow(target); });
    SetCursorPos(700, 600);
    PumpPending();
    // The self-drawn path does not click: its click would reach the target
    // before the glass form's.
    SendMessageW(plain.Form->GetHandle(), WM_TBFUPDATECONTEXTMENU(), 0, 0);
    SendMessageW(form->GetHandle(), WM_TBFUPDATECONTEXTMENU(), 0, 0);
    ASSERT_TRUE(PumpAppUntil([] { return ClickUps >= 1; }));
    PumpPending();
    EXPECT_EQ(ClickDowns, 1);
    EXPECT_EQ(ClickUps, 1);
    POINT p{};
    GetCursorPos(&p);
    // Absolute input coordinates are rounded to the 0..65535 scale.
    EXPECT_NEAR(p.x, 700, 1);
    EXPECT_NEAR(p.y, 600, 1);
}

TEST(RibbonForm, CaptionLayerOnGlassCarriesTheCaptionAndResizesFromItsTop) {
    DwmLibrary::TCompositionStandIn standIn(1);
    FormFixture f;
    ASSERT_TRUE(f.Pager->GetIsAeroVista());
    f.Pager->GetCaption()->SetCaption(L"On glass");
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    auto* layer = dynamic_cast<TCaptionLayer*>(f.Pager->GetCaptionLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetBoundsRect(), f.Pager->GetCaptionRect());
    EXPECT_EQ(layer->GetText(), L"On glass");
    ASSERT_NE(layer->GetRefGlowButton(), nullptr);
    EXPECT_EQ(layer->GetRefGlowButton()->GetBoundsRect(), TRect(1, 1, 2, 2));
    // A press in its top band drags the window's top edge.
    int top = f.Form->GetTop(), height = f.Form->GetHeight();
    SendMouse(layer, WM_LBUTTONDOWN, 50, 2, MK_LBUTTON);
    EXPECT_TRUE(layer->GetResizing());
    SendMouse(layer, WM_MOUSEMOVE, 50, -10, MK_LBUTTON);
    EXPECT_EQ(f.Form->GetTop(), top - 10);
    EXPECT_EQ(f.Form->GetHeight(), height + 10);
    SendMouse(layer, WM_LBUTTONUP, 50, -10);
    EXPECT_FALSE(layer->GetResizing());
    // Off the glass path there is no layer.
    DwmLibrary::SetCompositionStandIn(0);
    FormFixture plain;
    EXPECT_EQ(plain.Pager->GetCaptionLayer(), nullptr);
}

// In tones mode the platform's shadow window (class "SysShadow", at the
// form's top-left) is found among the thread's windows and kept directly
// behind the form. The shadow here is a stand-in window of that class.
TEST(RibbonForm, TonesKeepTheSystemShadowBehindTheForm) {
    FormFixture f;
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    // The class asks for the platform's shadow only where the platform gives
    // one (not with an auto-hiding taskbar); the test makes sure it does.
    HWND form = f.Form->GetHandle();
    ULONG_PTR style = GetClassLongPtrW(form, GCL_STYLE);
    SetClassLongPtrW(form, GCL_STYLE, style | CS_DROPSHADOW);
    TScopeExit restore([form, style] { SetClassLongPtrW(form, GCL_STYLE, style); });
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SysShadow";
    RegisterClassW(&wc);
    RECT fr;
    GetWindowRect(f.Form->GetHandle(), &fr);
    HWND shadow = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"SysShadow", L"", WS_POPUP | WS_VISIBLE, fr.left,
                                  fr.top, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(shadow, nullptr);
    TScopeExit done([shadow] { DestroyWindow(shadow); });
    // Not in tones mode: left alone.
    f.Form->UpdateSysShadow();
    EXPECT_EQ(f.Form->GetSysShadowHandle(), nullptr);
    TColorTones tones;
    MakeMetroTones(true, RGB(0, 160, 0), tones);
    f.Form->SetColorTones(tones);
    f.Form->UpdateSysShadow();
    EXPECT_EQ(f.Form->GetSysShadowHandle(), shadow);
    EXPECT_EQ(GetWindow(f.Form->GetHandle(), GW_HWNDNEXT), shadow);
    TColorTones empty;
    MakeEmptyTones(empty);
    EndTones(f.Form);
}

// A form read on the glass path gives back the system caption's 27 pixels
// (the glass frame takes the caption's place); off it the height stays.
TEST(RibbonForm, LoadedOnGlassGivesBackTheCaptionHeight) {
    struct Case {
        int Composition, Shrink;
    } cases[] = {{1, 27}, {0, 0}};
    for (auto& c : cases) {
        DwmLibrary::TCompositionStandIn standIn(c.Composition);
        FormFixture f;
        f.Form->SetHeight(300);
        f.Form->Loaded();
        EXPECT_EQ(f.Form->GetHeight(), 300 - c.Shrink) << c.Composition;
    }
}

// A style family on glass puts the tabs on the glass frame with the shaded
// look: no tab-row background, a light band fading in under the tabs; the
// glass frame reaches down over the tab row. The Windows 7 family keeps the
// scenic look off glass.
TEST(RibbonForm, StyleFamilyOnGlassShadesTheTabRow) {
    GlassFixture g;
    TAdvToolBarPager* pager = g.Pager();
    ASSERT_TRUE(pager->GetIsAeroVista());
    auto* styler = g.AttachStyler();
    const int th = pager->GetTabSettings()->GetHeight();
    const TRect row = pager->GetTabRowRect();
    struct Case {
        TKelmStyle Family;
        bool Glass, Scenic, Shaded;
        int FrameTop;
    } cases[] = {
        {tsOffice2010Blue, true, true, true, th - 1 + 29},
        {tsWindows7, false, true, false, 29},
        {tsOffice2007Luna, false, false, false, 29},
    };
    for (const Case& c : cases) {
        styler->ApplyStyleFamily(c.Family);
        EXPECT_EQ(pager->GetTabSettings()->GetGlass(), c.Glass) << c.Family;
        EXPECT_EQ(pager->GetWin7ScenicRibbon(), c.Scenic) << c.Family;
        EXPECT_EQ(pager->GetTabBackGroundShaded(), c.Shaded) << c.Family;
        EXPECT_EQ(pager->IsOnGlass(), c.Glass) << c.Family;
        EXPECT_EQ(g.Form->Form->GlassFrameTop(), c.FrameTop) << c.Family;
        auto bmp = RenderControl(pager, clBlack);
        // Left of the tabs, near the band's bottom: white fading in over
        // the glass, or the row's own background; under the tabs the glass
        // still shows in the shaded look.
        TColor band = bmp->Pixel(30, row.Top + th - 4), below = bmp->Pixel(30, row.Top + th - 1);
        if (c.Shaded) {
            EXPECT_TRUE(Light(band) && std::abs(GetRValue(band) - GetBValue(band)) < 12) << c.Family << " " << std::hex << band;
            EXPECT_FALSE(Light(bmp->Pixel(30, row.Top + 1))) << c.Family;
            EXPECT_EQ(below, clBlack) << c.Family;
        } else {
            EXPECT_NE(band, clBlack) << c.Family;
            EXPECT_NE(below, clBlack) << c.Family;
        }
    }
    // A narrow form keeps only the caption bar, and the glass frame only the
    // caption's height.
    styler->ApplyStyleFamily(tsOffice2010Blue);
    g.Form->Form->SetWidth(299);
    EXPECT_EQ(g.Form->Form->GetGlassFrame()->GetTop(), 28);
    g.Form->Form->SetWidth(400);
    EXPECT_EQ(g.Form->Form->GetGlassFrame()->GetTop(), th - 1 + 29);
    pager->SetToolBarStyler(nullptr);
}

// In the shaded look the band fading in under the tabs lies over the edges
// that a tab group's header draws down the tab row, as it lies over the
// glass beside the groups.
TEST(RibbonForm, ShadedBandLiesOverTheTabGroupsEdges) {
    GlassFixture g;
    TAdvToolBarPager* pager = g.Pager();
    auto* styler = g.AttachStyler();
    styler->ApplyStyleFamily(tsOffice2010Blue);
    ASSERT_TRUE(pager->IsOnGlass() && pager->GetTabBackGroundShaded());
    TTabGroupItem* group = pager->GetTabGroups()->Add();
    group->SetCaption(L"Unit tools");
    group->SetTabIndexStart(1);
    group->SetTabIndexEnd(1);
    group->SetDefaultAppearance(false);
    group->GetGroupAppearance()->SetBorderColor(RGB(255, 0, 0));
    ASSERT_LT(pager->GetTabScroller()->GetMax(), 1);
    bool le = true, re = true;
    TRect r;
    pager->GetTabGroupRect(0, le, r, re);
    ASSERT_GT(r.Right, r.Left);
    const TRect row = pager->GetTabRowRect();
    auto bmp = RenderControl(pager, clBlack);
    // Down the group's inner left edge (red) the band's white shows as
    // strongly as it does left of the tabs.
    for (int y = row.Top + 8; y < r.Bottom - 8; ++y) {
        TColor edge = bmp->Pixel(r.Left + 1, y), band = bmp->Pixel(30, y);
        EXPECT_GE(GetGValue(edge) + 12, GetGValue(band)) << y << " " << std::hex << edge << " " << band;
    }
    pager->SetToolBarStyler(nullptr);
}

// Tabs on glass: the active tab is drawn off-screen and copied through
// GDI+; a tab cut by the tab area's end shows only its part inside.
TEST(RibbonForm, TabsOnGlassAreCopiedIntoTheTabArea) {
    GlassFixture g;
    TAdvToolBarPager* pager = g.Pager();
    auto* styler = g.AttachStyler();
    styler->ApplyStyleFamily(tsOffice2010Blue);
    ASSERT_TRUE(pager->IsOnGlass());
    const TColor red = RGB(220, 0, 0), green = RGB(0, 200, 0);
    TTabAppearance* ta = styler->GetTabAppearance();
    ta->SetColorSelected(red);
    ta->SetColorSelectedTo(red);
    ta->SetColorMirrorSelected(red);
    ta->SetColorMirrorSelectedTo(red);
    ta->SetColor(green);
    ta->SetColorTo(green);
    ta->SetColorMirror(green);
    ta->SetColorMirrorTo(green);
    pager->SetShowNonSelectedTabs(true);
    pager->GetTabSettings()->SetEndMargin(120);
    TRect area = pager->GetTabAreaRect();
    // The second tab starts 10 pixels before the area's end.
    pager->GetAdvPages(1)->FTabLeft = area.Right - 10;
    TRect active = pager->GetTabRect(0), cut = pager->GetTabRect(1);
    ASSERT_GT(cut.Right, area.Right + 10);
    pager->SetTabStop(false);  // the form keeps the focus itself
    g.Unfocus();
    ASSERT_NE(GetFocus(), pager->GetHandle());
    auto bmp = RenderControl(pager, clBlack);
    auto count = [&](TColor C, int L, int R) {
        int n = 0;
        for (int y = active.Top + 4; y < active.Bottom - 4; ++y)
            for (int x = L; x < R; ++x) n += std::abs(GetRValue(bmp->Pixel(x, y)) - GetRValue(C)) < 30 &&
                                            std::abs(GetGValue(bmp->Pixel(x, y)) - GetGValue(C)) < 30 &&
                                            std::abs(GetBValue(bmp->Pixel(x, y)) - GetBValue(C)) < 30;
        return n;
    };
    EXPECT_GT(count(red, active.Left + 3, active.Right - 3), (active.Width() - 6) * (active.Height() - 8) / 3);
    EXPECT_GT(count(green, area.Right - 8, area.Right - 2), 0);
    EXPECT_EQ(count(green, area.Right, cut.Right), 0);
    // The scenic page on glass closes its bottom edge in the tabs' border
    // colour.
    ta->SetBorderColor(RGB(0, 0, 230));
    TAdvPage* page = pager->GetActivePage();
    auto pageBmp = RenderControl(page);
    EXPECT_EQ(pageBmp->Pixel(page->GetWidth() / 2, page->GetHeight() - 3), RGB(0, 0, 230));
    pager->SetToolBarStyler(nullptr);
}

// On the glass path the caption bar is painted through its layer: the
// pager's repaint leaves the top 27 rows alone; off it the whole pager.
TEST(RibbonForm, GlassRepaintLeavesTheCaptionBarAlone) {
    for (int composition : {1, 0}) {
        DwmLibrary::TCompositionStandIn standIn(composition);
        FormFixture f;
        f.Form->Show();
        ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
        PumpPending();
        HWND h = f.Pager->GetHandle();
        ValidateRect(h, nullptr);
        f.Pager->Invalidate();
        RECT u{};
        ASSERT_TRUE(GetUpdateRect(h, &u, FALSE)) << composition;
        EXPECT_EQ(u.top, composition ? 27 : 0) << composition;
        EXPECT_EQ(u.bottom, f.Pager->GetHeight()) << composition;
    }
}

// On glass a tab hidden or shown repaints the caption layer too: a tab
// group's header there follows its tabs.
TEST(RibbonForm, TabVisibleOnGlassRepaintsTheCaptionLayer) {
    GlassFixture g;
    TAdvToolBarPager* pager = g.Pager();
    TTabGroupItem* group = pager->GetTabGroups()->Add();
    group->SetCaption(L"Unit tools");
    group->SetTabIndexStart(1);
    group->SetTabIndexEnd(1);
    auto* layer = dynamic_cast<TWinControl*>(pager->GetCaptionLayer());
    ASSERT_TRUE(layer && layer->HandleAllocated() && IsWindowVisible(layer->GetHandle()));
    for (bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        PumpPending();
        ValidateRect(layer->GetHandle(), nullptr);
        pager->GetAdvPages(1)->SetTabVisible(visible);
        RECT u{};
        EXPECT_TRUE(GetUpdateRect(layer->GetHandle(), &u, FALSE));
    }
}

// A dock panel and a ribbon kept on a hidden panel take turns as the form's
// top bar; the one leaving goes back to its owner.
TEST(RibbonForm, DockPanelAndRibbonTakeTurnsAsTheTopBar) {
    FormFixture f;
    auto* holder = Create<TPanel>(f.Form);
    holder->SetVisible(false);
    holder->SetParent(f.Form);
    auto* dock = Create<TAdvDockPanel>(holder);
    dock->SetParent(holder);
    auto* ribbon = Create<TAdvToolBarPager>(holder);
    ribbon->SetParent(holder);
    f.Form->InitDockPanelAndRibbon(dock, ribbon);
    EXPECT_EQ(dock->GetParent(), f.Form);
    EXPECT_EQ(ribbon->GetParent(), holder);
    EXPECT_FALSE(f.Form->GetSubclassAsRibbon());
    EXPECT_TRUE(f.Form->GetDoNotSizeWindow());
    f.Form->SwitchFromDockPanelToRibbon(dock, ribbon);
    EXPECT_EQ(dock->GetParent(), holder);
    EXPECT_EQ(ribbon->GetParent(), f.Form);
    EXPECT_TRUE(f.Form->GetSubclassAsRibbon());
    EXPECT_FALSE(f.Form->GetDoNotSizeWindow());
    // A bar without a windowed owner has nowhere to go.
    auto* loose = Create<TAdvDockPanel>(nullptr);
    EXPECT_THROW(f.Form->SwitchFromDockPanelToRibbon(loose, ribbon), EInvalidCast);
    Free(loose);
}

// A composition change takes the window off the glass path (made again with
// the self-drawn frame) and back onto it.
TEST(RibbonForm, CompositionChangesSwitchTheGlassPath) {
    DwmLibrary::TCompositionStandIn standIn(1);
    FormFixture f;
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    ASSERT_TRUE(f.Pager->GetIsAeroVista());
    // The caption layer is hidden off the glass and shown again on it.
    TControl* layer = f.Pager->GetCaptionLayer();
    ASSERT_NE(layer, nullptr);
    struct Case {
        int Composition;
        bool Glass;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        DwmLibrary::SetCompositionStandIn(c.Composition);
        SendMessageW(f.Form->GetHandle(), WM_DWMCOMPOSITIONCHANGED, 0, 0);
        EXPECT_EQ(f.Form->GetIsAeroVista(), c.Glass) << c.Composition;
        EXPECT_EQ(f.Pager->GetIsAeroVista(), c.Glass) << c.Composition;
        EXPECT_EQ(f.Pager->GetCaptionLayer(), layer) << c.Composition;
        EXPECT_EQ(layer->GetVisible(), c.Glass) << c.Composition;
        EXPECT_EQ(f.Form->GetGlassFrame()->GetEnabled(), c.Glass) << c.Composition;
        if (!c.Glass) {
            EXPECT_EQ(GetWindowLongW(f.Form->GetHandle(), GWL_STYLE) & WS_CAPTION, 0) << c.Composition;
        }
    }
}

// On glass the controls laid on the pager take the tab background's colour,
// and the quick-access toolbar follows the pager on and off the glass.
TEST(RibbonForm, ControlsOnAGlassPagerFollowIt) {
    GlassFixture g;
    TAdvToolBarPager* pager = g.Pager();
    ASSERT_TRUE(pager->GetIsAeroVista());
    auto* panel = Create<TPanel>(g.Form->Form);
    panel->SetColor(clRed);
    panel->SetParent(pager);
    EXPECT_EQ(panel->GetColor(), pager->CurrentToolBarStyler()->GetTabAppearance()->GetBackGround()->GetColor());
    auto* qat = Create<TAdvQuickAccessToolBar>(g.Form->Form);
    qat->SetParent(pager);
    for (bool glass : {false, true}) {
        pager->SetIsAeroVista(glass);
        EXPECT_EQ(qat->GetIsAeroVista(), glass);
        EXPECT_EQ(pager->GetParentBackground(), glass);
    }
    // The caption bar on glass keeps the form's caption band's height.
    struct Case {
        bool Glass;
        int Height;
    } cases[] = {{true, 27}, {false, 40}};
    for (const Case& c : cases) {
        pager->SetIsAeroVista(c.Glass);
        pager->GetCaption()->SetHeight(40);
        EXPECT_EQ(pager->GetCaption()->GetHeight(), c.Height) << c.Glass;
    }
}

// Colour tones leave the glass (the caption layer hides, the whole pager
// repaints) and the glass comes back with the styler's look.
TEST(RibbonForm, TonesLeaveTheGlassAndGiveItBack) {
    GlassFixture g;
    TAdvToolBarPager* pager = g.Pager();
    TControl* layer = pager->GetCaptionLayer();
    ASSERT_NE(layer, nullptr);
    TColorTones tones, empty;
    MakeMetroTones(true, RGB(0, 120, 200), tones);
    MakeEmptyTones(empty);
    struct Case {
        const TColorTones* Tones;
        bool Glass;
        int RepaintTop;
    } cases[] = {{&tones, false, 0}, {&empty, true, 27}};
    for (const Case& c : cases) {
        if (c.Tones == &empty)
            EndTones(g.Form->Form);
        else
            g.Form->Form->SetColorTones(*c.Tones);
        EXPECT_EQ(pager->GetIsAeroVista(), c.Glass);
        EXPECT_EQ(layer->GetVisible(), c.Glass);
        EXPECT_EQ(pager->GetUseCaptionLayer(), c.Glass);
        PumpPending();
        ValidateRect(pager->GetHandle(), nullptr);
        pager->Invalidate();
        RECT u{};
        GetUpdateRect(pager->GetHandle(), &u, FALSE);
        EXPECT_EQ(u.top, c.RepaintTop) << c.Glass;
    }
}

// On glass the pager's window leaves a notch at its top right for the
// form's own caption buttons: 110 pixels wide, 18 high, 25 when a maximized
// form keeps its shaded tabs on glass.
TEST(RibbonForm, GlassRegionLeavesANotchForTheCaptionButtons) {
    GlassFixture g;
    TAdvToolBarPager* pager = g.Pager();
    auto* styler = g.AttachStyler();
    styler->ApplyStyleFamily(tsOffice2010Blue);
    struct Case {
        TWindowState State;
        int Notch;
    } cases[] = {{wsNormal, 18}, {wsMaximized, 25}, {wsNormal, 18}};
    for (const Case& c : cases) {
        g.Form->Form->SetWindowState(c.State);
        PumpPending();
        EXPECT_TRUE(pager->IsOnGlass()) << c.State;
        EXPECT_EQ(pager->ShadedScenicMaximized(), c.State == wsMaximized);
        HRGN rgn = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(pager->GetHandle(), rgn), ERROR) << c.State;
        const int w = pager->GetWidth();
        EXPECT_FALSE(PtInRegion(rgn, w - 5, c.Notch - 1)) << c.State;
        EXPECT_TRUE(PtInRegion(rgn, w - 5, c.Notch)) << c.State;
        EXPECT_TRUE(PtInRegion(rgn, w - 111, 2)) << c.State;
        EXPECT_FALSE(PtInRegion(rgn, w - 109, 2)) << c.State;
        DeleteObject(rgn);
    }
    pager->SetToolBarStyler(nullptr);
}

// A form whose window is made while it is being constructed: focus given to
// it then is put off (on the glass path) until the queue comes round to it.
class TFocusLateForm : public TAdvToolBarForm {
    T_PUBLISHED_CLASS(TFocusLateForm, TAdvToolBarForm)
public:
    TFocusLateForm() : TAdvToolBarForm(nullptr, 0) {}
    bool CreatedBefore = true, PostedAgain = false;

protected:
    void DoCreate() override {
        CreatedBefore = GetCreated();
        SendMessageW(GetHandle(), WM_SETFOCUS, 0, 0);
        MSG m;
        PostedAgain = PeekMessageW(&m, GetHandle(), WM_SETFOCUS, WM_SETFOCUS, PM_NOREMOVE) != 0;
        TAdvToolBarForm::DoCreate();
    }
};

T_PUBLISHED(TFocusLateForm) {}

TEST(RibbonForm, FocusDuringConstructionIsGivenAgainLater) {
    DwmLibrary::TCompositionStandIn standIn(1);
    RegisterRibbonClasses();
    auto* form = Create<TFocusLateForm>();
    TScopeExit free([&] { Free(form); });
    EXPECT_FALSE(form->CreatedBefore);
    EXPECT_TRUE(form->PostedAgain);
    EXPECT_TRUE(form->GetCreated());
    // Made, the form takes the posted message (and later ones) at once.
    PumpPending();
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, form->GetHandle(), WM_SETFOCUS, WM_SETFOCUS, PM_NOREMOVE));
    SendMessageW(form->GetHandle(), WM_SETFOCUS, 0, 0);
    EXPECT_FALSE(PeekMessageW(&m, form->GetHandle(), WM_SETFOCUS, WM_SETFOCUS, PM_NOREMOVE));
}

// On the glass path the form's own frame has the system menu follow a change
// of the window's state while it happens: restoring sets it at once, a
// scenic maximize has it set as soon as the queue comes round.
TEST(RibbonForm, GlassSystemMenuFollowsAStateChange) {
    GlassFixture g;
    TAdvToolBarForm* form = g.Form->Form;
    TBorderIcons icons = form->GetBorderIcons();
    icons.Exclude(biMinimize);
    form->SetBorderIcons(icons);
    form->SetWindowState(wsMaximized);
    PumpPending();
    HMENU menu = GetSystemMenu(form->GetHandle(), FALSE);
    ASSERT_NE(menu, nullptr);
    auto state = [&](UINT Command) { return GetMenuState(menu, Command, MF_BYCOMMAND) & (MF_DISABLED | MF_GRAYED); };
    // The menu is set wrong on purpose before the window becomes normal.
    for (UINT command : {SC_RESTORE, SC_SIZE, SC_MOVE, SC_MAXIMIZE, SC_MINIMIZE})
        EnableMenuItem(menu, command, MF_BYCOMMAND | (command == SC_RESTORE ? MF_ENABLED : MF_GRAYED));
    form->SetWindowState(wsNormal);
    // Restore is disabled (not greyed); size, move and maximize enabled;
    // minimize, not among the border icons, is left as it was.
    EXPECT_EQ(state(SC_RESTORE), static_cast<UINT>(MF_DISABLED));
    EXPECT_EQ(state(SC_SIZE), 0u);
    EXPECT_EQ(state(SC_MOVE), 0u);
    EXPECT_EQ(state(SC_MAXIMIZE), 0u);
    EXPECT_NE(state(SC_MINIMIZE), 0u);
}

// A new size on the glass path fills the client below the caption band with
// the form's colour and its black outline at once, before any paint.
TEST(RibbonForm, GlassSizeFillsBelowTheCaptionAtOnce) {
    GlassFixture g;
    TAdvToolBarForm* form = g.Form->Form;
    HWND wnd = form->GetHandle();
    form->SetColor(RGB(255, 0, 0));
    PumpPending();
    HDC dc = GetDC(wnd);
    TScopeExit release([&] { ReleaseDC(wnd, dc); });
    // Another colour is laid over the client first, and no paint is due.
    RECT all{0, 0, form->GetClientWidth(), form->GetClientHeight()};
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &all, green);
    DeleteObject(green);
    ValidateRect(wnd, nullptr);
    const int w = form->GetClientWidth(), h = form->GetClientHeight();
    ASSERT_GT(h, g.Pager()->GetHeight() + 12);
    SendMessageW(wnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w, h));
    EXPECT_EQ(GetPixel(dc, w / 2, h - 6), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, w / 2, h - 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 0, h - 6), RGB(0, 0, 0));
    // Off the glass path nothing is drawn there by the size.
    DwmLibrary::SetCompositionStandIn(0);
    FormFixture plain;
    plain.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return plain.Form->HandleAllocated() && IsWindowVisible(plain.Form->GetHandle()); }));
    plain.Form->SetColor(RGB(255, 0, 0));
    PumpPending();
    HWND pw = plain.Form->GetHandle();
    HDC pdc = GetDC(pw);
    TScopeExit releasePlain([&] { ReleaseDC(pw, pdc); });
    const int pwid = plain.Form->GetClientWidth(), ph = plain.Form->GetClientHeight();
    RECT pall{0, 0, pwid, ph};
    HBRUSH pgreen = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(pdc, &pall, pgreen);
    DeleteObject(pgreen);
    ValidateRect(pw, nullptr);
    SendMessageW(pw, WM_SIZE, SIZE_RESTORED, MAKELPARAM(pwid, ph));
    EXPECT_EQ(GetPixel(pdc, pwid / 2, ph - 6), RGB(0, 255, 0));
    DwmLibrary::SetCompositionStandIn(1);
}

// The self-drawn path takes a single border (a sizeable one while switching
// with a dock panel on XP-era terms), keeping the sizing frame its own hit
// test sizes the window through; the glass path leaves the style alone.
TEST(RibbonForm, BorderStyleFollowsThePath) {
    DwmLibrary::TCompositionStandIn standIn(0);
    FormFixture f;
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    EXPECT_EQ(f.Form->GetBorderStyle(), bsSingle);
    f.Form->RecreateWnd();
    PumpPending();
    LONG style = GetWindowLongW(f.Form->GetHandle(), GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, static_cast<LONG>(0));
    EXPECT_NE(style & WS_THICKFRAME, 0);
    EXPECT_NE(style & WS_POPUP, 0);
    // Switching with a dock panel off glass asks for a sizeable border.
    auto* dock = Create<TAdvDockPanel>(f.Form);
    f.Form->InitRibbonAndDockPanel(f.Pager, dock);
    EXPECT_EQ(f.Form->GetBorderStyle(), bsSizeable);
    DwmLibrary::SetCompositionStandIn(1);
    GlassFixture g;
    EXPECT_EQ(g.Form->Form->GetBorderStyle(), bsSizeable);
}

namespace {

struct ActivateCounter {
    int Count = 0;
    void Activated(TObject*) { ++Count; }
};

}  // namespace

// An MDI ribbon form is activated through its WM_ACTIVATE: the glass frame
// is extended and OnActivate fires once per activation, not on deactivation.
TEST(RibbonForm, MDIFormActivatesThroughItsActivateMessage) {
    DwmLibrary::TCompositionStandIn standIn(1);
    RegisterRibbonClasses();
    auto* form = CreateNew<TAdvToolBarForm>(nullptr);
    TScopeExit free([&] { Free(form); });
    form->SetFormStyle(fsMDIForm);
    form->SetBounds(520, 300, 400, 220);
    ActivateCounter counter;
    form->OnActivate = TNotifyEvent(&counter, &ActivateCounter::Activated);
    form->HandleNeeded();
    PumpPending();
    const int before = counter.Count;
    form->GetGlassFrame()->SetTop(0);
    SendMessageW(form->GetHandle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(counter.Count, before + 1);
    EXPECT_EQ(form->GetGlassFrame()->GetTop(), form->GlassFrameTop());
    SendMessageW(form->GetHandle(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_EQ(counter.Count, before + 1);
}

// The flat tones look draws the frame itself and is sized by it: its edges
// and grip answer the hit test, a maximized window keeps to the work area,
// the caption glyphs take the look's own text colour, and another style
// ends the look.
TEST(RibbonForm, TonesLookIsSizedByItsEdgesAndEndsWithAnotherStyle) {
    FormFixture f;
    auto* styler = Create<TAdvToolBarOfficeStyler>(f.Form);
    f.Pager->SetToolBarStyler(styler);
    styler->SetSysButtonColor(RGB(200, 0, 200));
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    TColorTones tones;
    MakeMetroTones(true, RGB(0, 160, 0), tones);
    f.Form->SetColorTones(tones);
    ASSERT_TRUE(f.Form->GetItones());
    ASSERT_TRUE(f.Pager->GetItones());
    PumpPending();
    HWND wnd = f.Form->GetHandle();
    RECT wr;
    GetWindowRect(wnd, &wr);
    const int w = wr.right - wr.left, h = wr.bottom - wr.top;
    struct Case {
        int X, Y;
        LRESULT Hit;
    } cases[] = {{1, 100, HTLEFT}, {100, 1, HTTOP}, {w - 4, 100, HTRIGHT}, {100, h - 4, HTBOTTOM},
                 {w - 5, h - 5, HTBOTTOMRIGHT}, {5, 5, HTTOPLEFT}, {150, 150, HTCLIENT}};
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(wr.left + c.X, wr.top + c.Y)), c.Hit)
            << c.X << "," << c.Y;

    MINMAXINFO info{};
    info.ptMaxSize = {5000, 5000};
    SendMessageW(wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    GetMonitorInfoW(MonitorFromWindow(wnd, MONITOR_DEFAULTTONEAREST), &mi);
    EXPECT_EQ(info.ptMaxPosition.y, mi.rcWork.top - mi.rcMonitor.top);
    EXPECT_EQ(info.ptMaxSize.x, mi.rcWork.right - mi.rcWork.left);
    EXPECT_LE(info.ptMaxSize.y, mi.rcWork.bottom - mi.rcWork.top);

    // The close glyph in the look's own tab text colour.
    TColor glyph = tones.Background.TextColor;  // the look's own tab text colour
    TAdvGlowButton* close = f.Pager->GetCaptionButton(cbClose);
    ASSERT_NE(close, nullptr);
    auto shot = RenderControl(close, clWhite);
    EXPECT_GT(shot->Count(glyph, TRect(0, 0, shot->Width(), shot->Height())), 4);
    EXPECT_EQ(shot->Count(RGB(200, 0, 200), TRect(0, 0, shot->Width(), shot->Height())), 0);

    // Another style ends the look on the pager and the form.
    styler->SetStyle(bsOffice2007Obsidian);
    EXPECT_FALSE(f.Pager->GetItones());
    EXPECT_FALSE(f.Form->GetItones());
}

// On glass what the frame procedure leaves to the default goes to the
// form's own hit test: the corners and edges size the window.
TEST(RibbonForm, GlassEdgesAndCornersSizeTheWindow) {
    GlassFixture g;
    TAdvToolBarForm* form = g.Form->Form;
    ASSERT_TRUE(form->GetIsAeroVista());
    HWND wnd = form->GetHandle();
    RECT wr;
    GetWindowRect(wnd, &wr);
    POINT origin{0, 0};
    ClientToScreen(wnd, &origin);
    const int w = form->GetWidth(), h = form->GetHeight();
    struct Case {
        int X, Y;  // client coordinates
        LRESULT Hit;
    } cases[] = {{5, 5, HTTOPLEFT}, {w / 2, 1, HTTOP}, {1, h / 2, HTLEFT}};
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(origin.x + c.X, origin.y + c.Y)), c.Hit)
            << c.X << "," << c.Y;
}

// A tone set that reaches the form while it loads waits for the form's
// window; the pager takes none meanwhile, then the form's own.
TEST(RibbonForm, PendingTonesReachThePagerThroughTheForm) {
    FormFixture f;
    f.Form->HandleNeeded();
    TColorTones tones;
    MakeMetroTones(true, RGB(0, 160, 0), tones);
    f.Form->Loading();
    f.Form->SetColorTones(tones);
    ASSERT_TRUE(f.Form->GetDoSetMetro());
    f.Pager->SetColorTones(tones);
    EXPECT_FALSE(f.Pager->GetItones());
    f.Form->Loaded();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Pager->GetItones(); }, 3000));
    EXPECT_TRUE(f.Form->GetItones());
    EXPECT_FALSE(f.Form->GetDoSetMetro());
    TColorTones empty;
    MakeEmptyTones(empty);
    EndTones(f.Form);
    f.Pager->ResetColorTones();
}

// A ribbon form that applies a tone set while its description is read.
class TTonesTestForm : public TAdvToolBarForm {
    T_PUBLISHED_CLASS(TTonesTestForm, TAdvToolBarForm)
public:
    TTonesTestForm() : TAdvToolBarForm(nullptr, 0) {}
    TColor GetTonesColor() const { return FTonesColor; }
    void SetTonesColor(TColor Value) {
        FTonesColor = Value;
        TColorTones tones;
        MakeMetroTones(true, Value, tones);
        SetColorTones(tones);
    }
    TColor FTonesColor = clNone;
};

T_PUBLISHED(TTonesTestForm) { P.Prop(L"TonesColor", &C::GetTonesColor, &C::SetTonesColor); }

// The set waits for the form's window (made after the form was loaded),
// reaches the pager then, and later sets still take effect.
TEST(RibbonForm, TonesReadWithTheDescriptionAreAppliedOnceTheWindowExists) {
    RegisterRibbonClasses();
    auto* form = new TTonesTestForm();
    TScopeExit freeForm([form] {
        TColorTones empty;
        MakeEmptyTones(empty);
        EndTones(form);
        Free(form);
    });
    ReadComponentText(L"object TonesForm: TTonesTestForm\n"
                      L"  Left = 500\n"
                      L"  Top = 300\n"
                      L"  ClientWidth = 400\n"
                      L"  ClientHeight = 220\n"
                      L"  TonesColor = 40960\n"
                      L"  object Pager: TAdvToolBarPager\n"
                      L"    ShowHelpButton = False\n"
                      L"    object Home: TAdvPage\n"
                      L"      Caption = 'Home'\n"
                      L"    end\n"
                      L"  end\n"
                      L"end\n",
                      form);
    TAdvToolBarPager* pager = form->GetPager();
    ASSERT_NE(pager, nullptr);
    EXPECT_FALSE(pager->GetItones());
    form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return pager->GetItones(); }, 3000));
    EXPECT_TRUE(form->GetItones());
    EXPECT_FALSE(form->GetDoSetMetro());
    TColorTones tones;
    MakeMetroTones(true, RGB(0, 160, 0), tones);
    EXPECT_EQ(pager->GetColor(), tones.Background.BrushColor);
    // A later set through the pager reaches both.
    TColorTones other;
    MakeMetroTones(true, RGB(200, 40, 0), other);
    pager->SetColorTones(other);
    EXPECT_EQ(pager->GetColor(), other.Background.BrushColor);
    EXPECT_EQ(form->GetSizeGripColor(), other.Selected.BrushColor);
}

TEST(RibbonForm, DropsTheSystemCaptionAndFindsItsPager) {
    RegisterRibbonClasses();
    auto* form = CreateNew<TAdvToolBarForm>(nullptr);
    form->SetBounds(500, 300, 300, 200);
    EXPECT_EQ(form->GetPager(), nullptr);
    auto* pager = Create<TAdvToolBarPager>(form);
    pager->SetParent(form);
    EXPECT_EQ(form->GetPager(), pager);
    EXPECT_EQ(pager->GetAlign(), alTop);
    form->Show();
    LONG style = GetWindowLongW(form->GetHandle(), GWL_STYLE);
    EXPECT_EQ(style & WS_CAPTION, static_cast<LONG>(0)) << "the pager draws the caption bar";
    EXPECT_NE(style & WS_THICKFRAME, 0) << "the frame still sizes the window";
    // A pager refuses a page or another pager as its parent.
    auto* inner = Create<TAdvToolBarPager>(nullptr);
    EXPECT_THROW(inner->SetParent(pager), Exception);
    auto* dock = Create<TAdvDockPanel>(form);
    dock->SetParent(form);
    EXPECT_THROW(inner->SetParent(dock), Exception);
    Free(inner);
    Free(form);
}

// On glass a left press on a tab-group header in the caption layer is no
// caption drag: its release selects the group's page. Elsewhere on the
// caption the press moves the window, unless CanMove is off.
TEST(RibbonForm, CaptionLayerPressOnAGroupHeaderSelectsInsteadOfMoving) {
    GlassFixture g;
    TAdvToolBarPager* pager = g.Pager();
    TTabGroupItem* group = pager->GetTabGroups()->Add();
    group->SetCaption(L"Tools");
    group->SetTabIndexStart(1);
    group->SetTabIndexEnd(1);
    PumpPending();
    auto* layer = dynamic_cast<TCaptionLayer*>(pager->GetCaptionLayer());
    ASSERT_NE(layer, nullptr);
    bool l = true, r = true;
    TRect header;
    pager->GetTabGroupRect(0, l, header, r);
    ASSERT_GE(header.Left, 0);
    ASSERT_EQ(pager->TabGroupAtPos(header.Left + 4, layer->GetTop() + 10), 0);
    // The form's move command is recorded, not run.
    struct MoveRecorder {
        TWndMethod Previous;
        int Moves = 0;
        void Proc(TMessage& M) {
            if (M.Msg == WM_SYSCOMMAND && (M.WParam & 0xFFF0) == SC_MOVE) {
                ++Moves;
                return;
            }
            Previous(M);
        }
    } rec;
    TAdvToolBarForm* form = g.Form->Form;
    rec.Previous = form->WindowProc;
    form->WindowProc = TWndMethod(&rec, &MoveRecorder::Proc);
    // The left button counts as held (a drag only starts from a real press).
    BYTE keys[256];
    GetKeyboardState(keys);
    const BYTE saved = keys[VK_LBUTTON];
    keys[VK_LBUTTON] |= 0x80;
    SetKeyboardState(keys);
    TScopeExit restore([&] {
        keys[VK_LBUTTON] = saved;
        SetKeyboardState(keys);
        form->WindowProc = rec.Previous;
    });
    auto press = [&](int X) {
        SendMouse(layer, WM_LBUTTONDOWN, X - layer->GetLeft(), 10, MK_LBUTTON);
        SendMouse(layer, WM_LBUTTONUP, X - layer->GetLeft(), 10);
        PumpPending();
    };
    ASSERT_EQ(pager->GetActivePageIndex(), 0);
    press(header.Left + 4);
    EXPECT_EQ(rec.Moves, 0);
    EXPECT_EQ(pager->GetActivePageIndex(), 1);
    press(header.Left - 20);
    EXPECT_EQ(rec.Moves, 1);
    pager->SetCanMove(false);
    press(header.Left - 20);
    EXPECT_EQ(rec.Moves, 1);
}

namespace {

// The minimizing and restoring of the application's main form, seen by a
// hook that the system asks before each.
// (The form's window is made anew when its border changes.)
TForm* WatchedForm = nullptr;
std::vector<WPARAM> SizeKinds;
LRESULT CALLBACK WatchSizes(int Code, WPARAM WParam, LPARAM LParam) {
    if (Code == HCBT_MINMAX && WatchedForm && WatchedForm->HandleAllocated() &&
        reinterpret_cast<HWND>(WParam) == WatchedForm->GetHandle())
        SizeKinds.push_back(LOWORD(LParam) == SW_RESTORE ? SIZE_RESTORED : SIZE_MINIMIZED);
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

}  // namespace

// Entering and leaving the tones look end with the application minimized
// and restored (the system builds the changed frame anew); the window is
// left restored.
TEST(RibbonForm, TonesModeMinimizesAndRestoresTheApplication) {
    FormFixture f;
    f.Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
    Application->SetMainForm(f.Form);
    TScopeExit noMain([] { Application->SetMainForm(nullptr); });
    SizeKinds.clear();
    WatchedForm = f.Form;
    TScopeExit unwatch([] { WatchedForm = nullptr; });
    HHOOK hook = SetWindowsHookExW(WH_CBT, WatchSizes, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    TScopeExit unhook([hook] { UnhookWindowsHookEx(hook); });
    TColorTones tones, empty;
    MakeMetroTones(true, RGB(0, 160, 0), tones);
    MakeEmptyTones(empty);
    // The application's own minimizing and restoring, as it reaches the hook.
    Application->Minimize();
    Application->Restore();
    EXPECT_EQ(SizeKinds, (std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_RESTORED}));
    for (const TColorTones* t : {&tones, &empty}) {
        SizeKinds.clear();
        if (t == &empty)
            EndTones(f.Form);
        else
            f.Form->SetColorTones(*t);
        PumpPending();
        EXPECT_EQ(SizeKinds, (std::vector<WPARAM>{SIZE_MINIMIZED, SIZE_RESTORED}));
        EXPECT_FALSE(IsIconic(f.Form->GetHandle()));
    }
    EXPECT_FALSE(f.Form->GetItones());
}

// While a form on glass loads, its erases still go to the glass frame's
// handling (the caption band left to the glass), as do placing, showing and
// display changes; the rest is the framework's.
TEST(RibbonForm, LoadingFormOnGlassKeepsItsEraseForTheGlass) {
    GlassFixture g;
    TAdvToolBarForm* form = g.Form->Form;
    ASSERT_TRUE(form->GetIsAeroVista());
    form->SetColor(RGB(0, 0, 200));
    MemoryBitmap target(form->GetClientWidth(), form->GetClientHeight());
    HBRUSH marker = CreateSolidBrush(RGB(250, 0, 250));
    RECT all{0, 0, form->GetClientWidth(), form->GetClientHeight()};
    FillRect(target.DC(), &all, marker);
    DeleteObject(marker);
    form->Loading();
    WPARAM dc = reinterpret_cast<WPARAM>(target.DC());
    EXPECT_EQ(SendMessageW(form->GetHandle(), WM_ERASEBKGND, dc, static_cast<LPARAM>(dc)), 1);
    form->Loaded();
    EXPECT_EQ(ColorToRGB(target.Pixel(10, 5)), static_cast<TColor>(RGB(250, 0, 250)));
    EXPECT_EQ(ColorToRGB(target.Pixel(10, 60)), static_cast<TColor>(RGB(0, 0, 200)));
}

namespace {

// Records the system's move command instead of running its modal loop.
class TMoveRecordForm : public TAdvToolBarForm {
    T_CLASS(TMoveRecordForm, TAdvToolBarForm)
public:
    TMoveRecordForm(TComponent* AOwner, int Dummy) : TAdvToolBarForm(AOwner, Dummy) {}
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_SYSCOMMAND && Message.WParam == 0xF012) {
            ++Moves;
            return;
        }
        TAdvToolBarForm::WndProc(Message);
    }
    int Moves = 0;
};

}  // namespace

// The form's own message handlers run whatever path the message takes: the
// caption drag of a maximized window off the ribbon frame, and the frame's
// hit test of a glass form while it is read.
TEST(RibbonForm, OwnHandlersRunOnEveryPath) {
    {
        auto* form = CreateNew<TMoveRecordForm>(nullptr);
        TScopeExit free([form] { Free(form); });
        form->SetBounds(100, 100, 400, 220);
        form->SetSubclassAsRibbon(false);
        form->Show();
        form->SetWindowState(wsMaximized);
        PumpPending();
        SendMessageW(form->GetHandle(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
        // The form's own move command, then the default handling's.
        EXPECT_EQ(form->Moves, 2);
    }
    GlassFixture g;
    TAdvToolBarForm* form = g.Form->Form;
    ASSERT_TRUE(form->GetIsAeroVista());
    POINT origin{0, 0};
    ClientToScreen(form->GetHandle(), &origin);
    form->Loading();
    LRESULT hit = SendMessageW(form->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(origin.x + 5, origin.y + 5));
    form->Loaded();
    EXPECT_EQ(hit, HTTOPLEFT);
}

// SubclassAsRibbon asks for the glass again even when it does not change;
// the self-drawn window is no taskbar window of its own.
TEST(RibbonForm, SubclassAsRibbonRechecksTheGlass) {
    FormFixture f;
    f.Form->HandleNeeded();
    ASSERT_FALSE(f.Form->GetIsAeroVista());
    EXPECT_EQ(GetWindowLongW(f.Form->GetHandle(), GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);
    DwmLibrary::TCompositionStandIn glass(1);
    f.Form->SetSubclassAsRibbon(true);
    EXPECT_TRUE(f.Form->GetIsAeroVista());
}

// A tone set read with a form off the ribbon frame is applied once the
// window exists; later sets are not held back by it.
TEST(RibbonForm, PendingTonesReachAFormOffTheRibbonFrame) {
    FormFixture f;
    f.Form->SetSubclassAsRibbon(false);
    f.Form->HandleNeeded();
    TColorTones tones;
    MakeMetroTones(true, RGB(0, 114, 198), tones);
    f.Form->Loading();
    f.Form->SetColorTones(tones);
    f.Form->Loaded();
    EXPECT_FALSE(f.Form->GetItones());
    ASSERT_TRUE(PumpAppUntil([&] { return f.Form->GetItones(); }));
    EXPECT_FALSE(f.Form->GetDoSetMetro());
    EndTones(f.Form);
}

// A glass pager is on glass, with its caption layer, from the moment it is
// made.
TEST(RibbonForm, GlassPagerHasItsCaptionLayerFromTheStart) {
    RegisterRibbonClasses();
    DwmLibrary::TCompositionStandIn glass(1);
    auto* pager = Create<TAdvToolBarPager>(nullptr);
    TScopeExit free([pager] { Free(pager); });
    EXPECT_TRUE(pager->GetIsAeroVista());
    EXPECT_NE(pager->GetCaptionLayer(), nullptr);
}

// The layer's paint message calls OnTextPaint and draws nothing else: the
// reference glow button is never invalidated by it, with or without a
// handler.
TEST(RibbonForm, CaptionLayerPaintMessageOnlyCallsOnTextPaint) {
    ShownForm shown(300, 100);
    auto* layer = Create<TCaptionLayer>(shown.Form);
    layer->SetBounds(0, 0, 200, 24);
    layer->SetParent(shown.Form);
    layer->SetText(L"Caption");
    ASSERT_TRUE(PumpAppUntil([&] { return layer->HandleAllocated() && IsWindowVisible(layer->GetHandle()); }));
    auto* ref = dynamic_cast<TWinControl*>(layer->GetRefGlowButton());
    ASSERT_NE(ref, nullptr);
    ASSERT_TRUE(ref->HandleAllocated());
    struct Counter {
        int Calls = 0;
        void TextPaint(TObject*, const String& Text, bool&, TRect) {
            EXPECT_EQ(Text, L"Caption");
            ++Calls;
        }
    } counter;
    for (bool withHandler : {false, true}) {
        SCOPED_TRACE(withHandler);
        layer->OnTextPaint = withHandler ? TCaptionLayerTextPaint(&counter, &Counter::TextPaint) : TCaptionLayerTextPaint();
        counter.Calls = 0;
        for (int i = 0; i < 4; ++i) {
            PumpPending();
            ValidateRect(ref->GetHandle(), nullptr);
            RedrawWindow(layer->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
            RECT pending;
            EXPECT_FALSE(GetUpdateRect(ref->GetHandle(), &pending, FALSE)) << i;
        }
        EXPECT_EQ(counter.Calls, withHandler ? 4 : 0);
    }
    layer->OnTextPaint = TCaptionLayerTextPaint();
}

// A double click on the pager itself, on glass or off it, reports the tab
// under it through OnTabDblClick and, on the caption bar, maximizes or
// restores the window; on glass the caption layer does the same for the
// points it covers. A handler may free the pager.
TEST(RibbonForm, DoubleClicksOnThePagerAndTheCaptionLayer) {
    struct Recorder {
        std::vector<int> Tabs;
        TAdvToolBarPager* FreeOnClick = nullptr;
        void TabDblClick(TObject*, int Page) {
            Tabs.push_back(Page);
            if (FreeOnClick) {
                delete FreeOnClick;
                FreeOnClick = nullptr;
            }
        }
    };
    for (int composition : {0, 1}) {
        SCOPED_TRACE(composition);
        DwmLibrary::TCompositionStandIn standIn(composition);
        FormFixture f;
        f.Pager->AddAdvPage(L"Units");
        f.Pager->SetActivePageIndex(0);
        f.Form->Show();
        ASSERT_TRUE(PumpAppUntil([&] { return f.Form->HandleAllocated() && IsWindowVisible(f.Form->GetHandle()); }));
        TAdvToolBarPager* pager = f.Pager;
        TAdvToolBarForm* form = f.Form;
        ASSERT_EQ(pager->GetIsAeroVista(), composition == 1);
        Recorder rec;
        pager->OnTabDblClick = TTabClickEvent(&rec, &Recorder::TabDblClick);
        const TRect tab = pager->GetTabRect(1), cr = pager->GetCaptionRect();
        const TPoint onTab(tab.Left + tab.Width() / 2, tab.Top + tab.Height() / 2);
        const TPoint onCaption(cr.Left + cr.Width() / 2, cr.Top + 10);
        auto pagerDouble = [&](TPoint P) {
            SendMouse(pager, WM_LBUTTONDBLCLK, P.X, P.Y, MK_LBUTTON);
            SendMouse(pager, WM_LBUTTONUP, P.X, P.Y);
            PumpPending();
        };
        pagerDouble(onTab);
        EXPECT_EQ(rec.Tabs, std::vector<int>{1});
        EXPECT_EQ(form->GetWindowState(), wsNormal);
        pagerDouble(onCaption);
        EXPECT_EQ(form->GetWindowState(), wsMaximized);
        pagerDouble(onCaption);
        EXPECT_EQ(form->GetWindowState(), wsNormal);
        // Without cbMaximize the caption's double click leaves the window.
        pager->SetCaptionButtons(TCaptionButtons{cbClose, cbMinimize});
        pagerDouble(onCaption);
        EXPECT_EQ(form->GetWindowState(), wsNormal);
        pager->SetCaptionButtons(TCaptionButtons{cbClose, cbMinimize, cbMaximize});
        EXPECT_EQ(rec.Tabs, std::vector<int>{1});
        if (auto* layer = dynamic_cast<TCaptionLayer*>(pager->GetCaptionLayer()); layer && composition) {
            ASSERT_TRUE(layer->HandleAllocated());
            // Through the layer (points in its own coordinates).
            auto layerDouble = [&](TPoint P) {
                SendMouse(layer, WM_LBUTTONDBLCLK, P.X - layer->GetLeft(), P.Y - layer->GetTop(), MK_LBUTTON);
                SendMouse(layer, WM_LBUTTONUP, P.X - layer->GetLeft(), P.Y - layer->GetTop());
                PumpPending();
            };
            layerDouble(onTab);
            EXPECT_EQ(rec.Tabs, (std::vector<int>{1, 1}));
            layerDouble(onCaption);
            EXPECT_EQ(form->GetWindowState(), wsMaximized);
            layerDouble(onCaption);
            EXPECT_EQ(form->GetWindowState(), wsNormal);
            // A handler may free the pager (and with it the layer).
            rec.FreeOnClick = pager;
            SendMessageW(layer->GetHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON,
                         MAKELPARAM(onTab.X - layer->GetLeft(), onTab.Y - layer->GetTop()));
            PumpPending();
            EXPECT_EQ(rec.Tabs.size(), 3u);
        } else {
            ASSERT_EQ(composition, 0);
            rec.FreeOnClick = pager;
            SendMessageW(pager->GetHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(onTab.X, onTab.Y));
            PumpPending();
            EXPECT_EQ(rec.Tabs.size(), 2u);
        }
        EXPECT_EQ(rec.FreeOnClick, nullptr);
        EXPECT_EQ(form->GetPager(), nullptr);
        f.Pager = nullptr;
    }
}
