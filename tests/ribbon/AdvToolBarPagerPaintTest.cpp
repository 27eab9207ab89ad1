// The ribbon as it is painted: the caption bar and its text colours, the
// active and hot tabs, the application button on the pager and the caption
// bar's glow buttons, probed on renders and driven with real mouse messages.
#include <gtest/gtest.h>

#include "AdvQuickAccessToolBar.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "RibbonClasses.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <cstdlib>

using namespace testsupport;

class TRibbonPaintForm : public TAdvToolBarForm {
    T_PUBLISHED_CLASS(TRibbonPaintForm, TAdvToolBarForm)
public:
    TRibbonPaintForm() : TAdvToolBarForm(nullptr, 0) {}
    void CloseClick(TObject* Sender) {
        ++Closes;
        LastSender = Sender;
    }
    int Closes = 0;
    TObject* LastSender = nullptr;
};

T_PUBLISHED(TRibbonPaintForm) { P.Method(L"CloseClick", &C::CloseClick); }

namespace {

const wchar_t* const kPaintDescription =
    L"object RibbonPaintForm: TRibbonPaintForm\n"
    L"  Left = 480\n"
    L"  Top = 320\n"
    L"  ClientWidth = 520\n"
    L"  ClientHeight = 200\n"
    L"  object Styler: TAdvToolBarOfficeStyler\n"
    L"    Style = bsOffice2007Luna\n"
    L"  end\n"
    L"  object ToolBarPager: TAdvToolBarPager\n"
    L"    Left = 0\n"
    L"    Top = 0\n"
    L"    Width = 520\n"
    L"    Height = 130\n"
    L"    ActivePage = ScriptTools\n"
    L"    Caption.Caption = 'Ribbon paint'\n"
    L"    ToolBarStyler = Styler\n"
    L"    Persistence.Enabled = False\n"
    L"    ShowHelpButton = False\n"
    L"    OnCloseButtonClick = CloseClick\n"
    L"    object ScriptTools: TAdvPage\n"
    L"      Caption = 'Script'\n"
    L"    end\n"
    L"    object UnitsTools: TAdvPage\n"
    L"      Caption = 'Units'\n"
    L"    end\n"
    L"    object AppButton: TAdvShapeButton\n"
    L"      Left = 2\n"
    L"      Top = 2\n"
    L"      Width = 30\n"
    L"      Height = 30\n"
    L"      Appearance.Shape = bsOrb\n"
    L"    end\n"
    L"  end\n"
    L"end\n";

bool Near(TColor A, TColor B, int Tol) {
    A = ColorToRGB(A);
    B = ColorToRGB(B);
    return std::abs(GetRValue(A) - GetRValue(B)) <= Tol && std::abs(GetGValue(A) - GetGValue(B)) <= Tol &&
           std::abs(GetBValue(A) - GetBValue(B)) <= Tol;
}

// Pixels near Color in R of a render.
int CountNear(const MemoryBitmap& B, TColor Color, const TRect& R, int Tol = 40) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
        for (int x = R.Left; x < R.Right; ++x)
            if (Near(B.Pixel(x, y), Color, Tol)) ++n;
    return n;
}

class RibbonPaint : public ::testing::Test {
protected:
    // Shown with the focus on the form, not the ribbon: a focused ribbon
    // lights its current tab.
    void ShowUnfocused() {
        Form->Show();
        ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
        Unfocus();
    }
    void Unfocus() {
        Form->SetActiveControl(nullptr);
        ::SetFocus(Form->GetHandle());
        ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == Form->GetHandle(); }, 2000));
    }
    void SetUp() override {
        RegisterRibbonClasses();
        Form = new TRibbonPaintForm();
        ReadComponentText(kPaintDescription, Form);
        Pager = dynamic_cast<TAdvToolBarPager*>(Form->FindComponent(L"ToolBarPager"));
        Styler = dynamic_cast<TAdvToolBarOfficeStyler*>(Form->FindComponent(L"Styler"));
        ASSERT_NE(Pager, nullptr);
        Pager->SetAlign(alNone);
    }
    void TearDown() override { Free(Form); }
    TRibbonPaintForm* Form = nullptr;
    TAdvToolBarPager* Pager = nullptr;
    TAdvToolBarOfficeStyler* Styler = nullptr;
};

}  // namespace

TEST_F(RibbonPaint, CaptionTextTakesTheStylersCaptionColours) {
    TRect caption = Pager->GetCaptionRect();
    struct Case {
        const wchar_t* Text;
        TColor TextColor, Extended;
        bool ExtendedShown;
    } cases[] = {
        {L"Ribbon paint", RGB(255, 0, 0), RGB(0, 0, 255), false},
        {L"Ribbon paint", RGB(0, 160, 0), RGB(0, 0, 255), false},
        {L"Script.qvcmds - Cuebench", RGB(255, 0, 0), RGB(0, 0, 255), true},
    };
    for (const Case& c : cases) {
        Pager->GetCaption()->SetCaption(c.Text);
        Styler->GetPagerCaption()->SetTextColor(c.TextColor);
        Styler->GetPagerCaption()->SetTextColorExtended(c.Extended);
        auto bmp = RenderControl(Pager);
        EXPECT_GT(CountNear(*bmp, c.TextColor, caption), 10) << c.Text;
        EXPECT_EQ(CountNear(*bmp, c.Extended, caption, 30) > 10, c.ExtendedShown) << c.Text;
    }
    // The text lies centred on the bar when it fits there.
    Pager->GetCaption()->SetCaption(L"Ribbon paint");
    Styler->GetPagerCaption()->SetTextColor(RGB(255, 0, 0));
    auto bmp = RenderControl(Pager);
    int first = -1, last = -1;
    for (int x = 0; x < bmp->Width(); ++x)
        if (CountNear(*bmp, RGB(255, 0, 0), TRect(x, caption.Top, x + 1, caption.Bottom)) > 0) {
            if (first < 0) first = x;
            last = x;
        }
    ASSERT_GE(first, 0);
    EXPECT_LT(std::abs((first + last) / 2 - Pager->GetWidth() / 2), 12);
}

TEST_F(RibbonPaint, ActiveAndHotTabsShowTheirFaces) {
    ShowUnfocused();
    TTabAppearance* ta = Styler->GetTabAppearance();
    ta->SetColorSelected(RGB(250, 200, 40));
    ta->SetColorSelectedTo(RGB(250, 200, 40));
    ta->SetColorHot(RGB(40, 200, 250));
    ta->SetColorHotTo(RGB(40, 200, 250));
    TRect active = Pager->GetTabRect(0), other = Pager->GetTabRect(1);
    auto before = RenderControl(Pager);
    EXPECT_TRUE(Near(before->Pixel(active.Left + active.Width() / 2, active.Top + 5), RGB(250, 200, 40), 12));
    // A tab that is neither active nor hot shows the row behind it.
    EXPECT_FALSE(Near(before->Pixel(other.Left + other.Width() / 2, other.Top + 5), RGB(40, 200, 250), 40));
    // With fading off the hot face shows at once; with fading on it fades in
    // from the row's background over the timer's ticks.
    auto* units = dynamic_cast<TAdvPage*>(Form->FindComponent(L"UnitsTools"));
    int x = other.Left + other.Width() / 2, y = other.Top + 5;
    int saved = GlowSpeed;
    for (int speed : {0, 30}) {
        GlowSpeed = speed;
        SendMouse(Pager, WM_MOUSEMOVE, 300, 110);  // away from the tabs
        ASSERT_TRUE(PumpAppUntil([&] { return !units->GlowRunning(); }, 3000));
        SendMouse(Pager, WM_MOUSEMOVE, x, y);
        EXPECT_EQ(Pager->GetHotPageIndex(), 1);
        auto first = RenderControl(Pager);
        EXPECT_EQ(Near(first->Pixel(x, y), RGB(40, 200, 250), 12), speed == 0) << speed;
        EXPECT_EQ(units->GlowRunning(), speed > 0);
        ASSERT_TRUE(PumpAppUntil([&] { return units->FStepHover >= 100 || !units->GlowRunning(); }, 3000));
        auto hot = RenderControl(Pager);
        EXPECT_TRUE(Near(hot->Pixel(x, y), RGB(40, 200, 250), 12)) << speed;
        EXPECT_TRUE(Near(hot->Pixel(active.Left + active.Width() / 2, active.Top + 5), RGB(250, 200, 40), 12));
    }
    GlowSpeed = saved;
}

// The styler's background picture shows where nothing else paints (here
// the tab row without a background of its own), tiled, centred or stretched.
TEST_F(RibbonPaint, StylersBackgroundPictureByItsDisplay) {
    const int w = Pager->GetWidth(), h = Pager->GetHeight();
    // A band as wide as the pager: its left end shows in the page's inset.
    TBitmap pic;
    pic.SetSize(w, 8);
    pic.GetCanvas()->GetBrush()->SetColor(RGB(200, 0, 200));
    pic.GetCanvas()->FillRect(TRect(0, 0, w, 8));
    Styler->SetBackGround(&pic);
    Styler->GetTabAppearance()->GetBackGround()->SetColor(clNone);
    Styler->GetTabAppearance()->GetBackGround()->SetColorTo(clNone);
    struct Case {
        TBackGroundDisplay Display;
        TPoint Shown, Bare;
    } cases[] = {
        {bdTile, TPoint(2, h - 3), TPoint(0, h - 3)},
        {bdCenter, TPoint(2, (h - 8) / 2 + 4), TPoint(2, h - 3)},
        {bdStretch, TPoint(2, h - 3), TPoint(1, h - 3)},
    };
    for (const Case& c : cases) {
        Styler->SetBackGroundDisplay(c.Display);
        auto bmp = RenderControl(Pager);
        EXPECT_TRUE(Near(bmp->Pixel(c.Shown.X, c.Shown.Y), RGB(200, 0, 200), 8)) << c.Display;
        EXPECT_FALSE(Near(bmp->Pixel(c.Bare.X, c.Bare.Y), RGB(200, 0, 200), 8)) << c.Display;
    }
}

TEST_F(RibbonPaint, ApplicationButtonIsThePagersChildAndDrawsItsOrb) {
    TControl* button = Pager->GetShapeButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParent(), Pager);
    EXPECT_EQ(button, Form->FindComponent(L"AppButton"));
    // The pager gives it its style: the orb over caption bar and tab row.
    EXPECT_EQ(button->GetBoundsRect(), TRect(5, 6, 50, 51));
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    auto bmp = RenderControl(Pager);
    TColor centre = bmp->Pixel(27, 28);
    TColor captionBack = bmp->Pixel(300, 3);
    EXPECT_FALSE(Near(centre, captionBack, 20)) << std::hex << centre;
    EXPECT_NE(centre, static_cast<TColor>(clFuchsia));
}

// A resize places the pager's own buttons on top again in the same order
// (help over the caption buttons, close over maximize over minimize), also
// when something was brought in front of them meanwhile.
TEST_F(RibbonPaint, ResizeKeepsThePagersButtonsOnTopInOrder) {
    Pager->SetShowHelpButton(true);
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    auto onTop = [&] {
        std::vector<TWinControl*> order = {Pager->GetHelpButton(), Pager->GetCaptionButton(cbClose),
                                           Pager->GetCaptionButton(cbMaximize), Pager->GetCaptionButton(cbMinimize)};
        HWND h = GetWindow(Pager->GetHandle(), GW_CHILD);
        int index = Pager->GetControlCount() - 1;
        for (TWinControl* c : order) {
            if (!c || !c->HandleAllocated() || c->GetHandle() != h || Pager->GetControl(index--) != c) return false;
            h = GetWindow(h, GW_HWNDNEXT);
        }
        return true;
    };
    for (int width : {700, 650, 700}) {
        Pager->SetWidth(width);
        EXPECT_TRUE(onTop()) << width;
        EXPECT_EQ(Pager->GetCaptionButton(cbClose)->GetLeft(), width - Pager->PageInset() - 16 - 2) << width;
    }
    Pager->GetActivePage()->BringToFront();
    EXPECT_FALSE(onTop());
    Pager->SetWidth(640);
    EXPECT_TRUE(onTop());
}

TEST_F(RibbonPaint, CaptionButtonsAreGlowButtonsThatActOnTheForm) {
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    TAdvGlowButton* close = Pager->GetCaptionButton(cbClose);
    TAdvGlowButton* max = Pager->GetCaptionButton(cbMaximize);
    TAdvGlowButton* min = Pager->GetCaptionButton(cbMinimize);
    ASSERT_TRUE(close && max && min);
    int inset = Pager->PageInset();
    struct Case {
        TAdvGlowButton* Button;
        int Left;
    } places[] = {{close, Pager->GetWidth() - inset - 16 - 2},
                  {max, Pager->GetWidth() - inset - 16 - 2 - 18},
                  {min, Pager->GetWidth() - inset - 16 - 2 - 36}};
    for (const Case& c : places) {
        EXPECT_EQ(c.Button->GetLeft(), c.Left);
        EXPECT_EQ(c.Button->GetTop(), inset);
        EXPECT_EQ(c.Button->GetWidth(), 16);
        EXPECT_TRUE(c.Button->GetVisible());
        EXPECT_FALSE(c.Button->GetPicture()->GetEmpty());
        EXPECT_EQ(c.Button->GetAppearance()->GetColorHot(), Styler->GetGlowButtonAppearance()->GetColorHot());
    }
    EXPECT_EQ(Pager->GetCaptionButtonsRect(), TRect(min->GetLeft(), inset, close->GetLeft() + 16, inset + 16));
    // A real click on the close button reaches the pager's event with the button.
    SendMouse(close, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
    SendMouse(close, WM_LBUTTONUP, 8, 8);
    PumpPending();
    EXPECT_EQ(Form->Closes, 1);
    EXPECT_EQ(Form->LastSender, close);
    // Only minimize: maximize stays (disabled), close goes.
    Pager->SetCaptionButtons(TCaptionButtons{cbMinimize});
    EXPECT_FALSE(close->GetVisible());
    EXPECT_TRUE(min->GetVisible() && min->GetEnabled());
    EXPECT_TRUE(max->GetVisible());
    EXPECT_FALSE(max->GetEnabled());
    // None: the buttons go and the caption's right indent comes back.
    Pager->SetCaptionButtons(TCaptionButtons{});
    EXPECT_EQ(Pager->GetCaptionButton(cbClose), nullptr);
    EXPECT_EQ(Pager->GetCaption()->FRightIndent, 0);
    Pager->SetCaptionButtons(TCaptionButtons{cbClose, cbMinimize, cbMaximize});
    ASSERT_NE(Pager->GetCaptionButton(cbMaximize), nullptr);
    // Maximize: the form maximizes and back.
    max = Pager->GetCaptionButton(cbMaximize);
    SendMouse(max, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
    SendMouse(max, WM_LBUTTONUP, 8, 8);
    PumpPending();
    EXPECT_EQ(Form->GetWindowState(), wsMaximized);
    max = Pager->GetCaptionButton(cbMaximize);
    SendMouse(max, WM_LBUTTONDOWN, 8, 8, MK_LBUTTON);
    SendMouse(max, WM_LBUTTONUP, 8, 8);
    PumpPending();
    EXPECT_EQ(Form->GetWindowState(), wsNormal);
}

TEST_F(RibbonPaint, TabClicksReportBeforeTheChangeAndDoubleClicksCollapse) {
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    struct Recorder {
        std::vector<String> Log;
        TAdvToolBarPager* P = nullptr;
        void Click(TObject*, int Page) { Log.push_back(L"click " + std::to_wstring(Page) + L" active " + std::to_wstring(P->GetActivePageIndex())); }
        void Changed(TObject*) { Log.push_back(L"changed " + std::to_wstring(P->GetActivePageIndex())); }
        void Changing(TObject*, int, int To, bool& Allow) { Allow = To != 1 || !Refuse; }
        void Collapsed(TObject*) { Log.push_back(L"collapsed"); }
        void Expanded(TObject*) { Log.push_back(L"expanded"); }
        bool Refuse = false;
    } rec;
    rec.P = Pager;
    Pager->OnTabClick = TTabClickEvent(&rec, &Recorder::Click);
    Pager->OnTabChanged = TNotifyEvent(&rec, &Recorder::Changed);
    Pager->OnChanging = TTabChangingEvent(&rec, &Recorder::Changing);
    Pager->OnCollaps = TNotifyEvent(&rec, &Recorder::Collapsed);
    Pager->OnExpand = TNotifyEvent(&rec, &Recorder::Expanded);
    auto click = [&](int Tab) {
        TRect r = Pager->GetTabRect(Tab);
        int x = r.Left + r.Width() / 2, y = r.Top + 6;
        SendMouse(Pager, WM_MOUSEMOVE, x, y);
        SendMouse(Pager, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
        SendMouse(Pager, WM_LBUTTONUP, x, y);
    };
    // The click is reported before the page changes; a click on another tab
    // reports a tab change even when it was refused.
    struct Case {
        int Tab;
        bool Refuse;
        std::vector<String> Expected;
    } cases[] = {
        {1, false, {L"click 1 active 0", L"changed 1"}},
        {0, true, {L"click 0 active 1", L"changed 0"}},
        {1, true, {L"click 1 active 0", L"changed 0"}},
    };
    for (const Case& c : cases) {
        rec.Log.clear();
        rec.Refuse = c.Refuse;
        click(c.Tab);
        EXPECT_EQ(rec.Log, c.Expected) << c.Tab;
    }
    rec.Refuse = false;
    EXPECT_EQ(Pager->GetActivePageIndex(), 0);
    // Out of range or refused through the property: reported, unchanged.
    rec.Log.clear();
    Pager->SetActivePageIndex(7);
    rec.Refuse = true;
    Pager->SetActivePageIndex(1);
    EXPECT_EQ(rec.Log, (std::vector<String>{L"changed 0", L"changed 0"}));
    rec.Refuse = false;
    // Two clicks on the active tab within the double-click time collapse the
    // ribbon to its caption and tabs; two more expand it.
    // (The click that last changed the page does not count as the first of two.)
    int height = Pager->GetHeight();
    click(0);
    rec.Log.clear();
    click(0);
    click(0);
    EXPECT_FALSE(Pager->GetExpanded());
    EXPECT_LT(Pager->GetHeight(), height);
    // The page stays shown; the lower ribbon cuts it off.
    EXPECT_TRUE(Pager->GetActivePage()->GetVisible());
    click(0);
    click(0);
    EXPECT_TRUE(Pager->GetExpanded());
    EXPECT_EQ(Pager->GetHeight(), height);
    EXPECT_TRUE(Pager->GetActivePage()->GetVisible());
    EXPECT_EQ(rec.Log, (std::vector<String>{L"click 0 active 0", L"click 0 active 0", L"collapsed", L"click 0 active 0",
                                             L"click 0 active 0", L"expanded"}));
}

// Outside the caption bar the right and middle buttons press tabs as the
// left one does: the click is reported and the page changes.
TEST_F(RibbonPaint, RightAndMiddlePressesOnATabReportTheClickAndChangeThePage) {
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    std::vector<int> clicks;
    struct Recorder {
        std::vector<int>* Clicks;
        void Click(TObject*, int Page) { Clicks->push_back(Page); }
    } rec{&clicks};
    Pager->OnTabClick = TTabClickEvent(&rec, &Recorder::Click);
    struct {
        UINT Down, Up;
        WPARAM Keys;
    } buttons[] = {{WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON}, {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON}};
    for (auto& b : buttons) {
        SCOPED_TRACE(b.Down);
        for (int tab : {1, 0}) {
            clicks.clear();
            TRect r = Pager->GetTabRect(tab);
            int x = r.Left + r.Width() / 2, y = r.Top + 6;
            ASSERT_LT(Pager->GetCaptionRect().Bottom, y);
            SendMouse(Pager, WM_MOUSEMOVE, x, y);
            SendMouse(Pager, b.Down, x, y, b.Keys);
            SendMouse(Pager, b.Up, x, y);
            EXPECT_EQ(clicks, std::vector<int>{tab});
            EXPECT_EQ(Pager->GetActivePageIndex(), tab);
        }
    }
    Pager->OnTabClick = TTabClickEvent();
}

TEST_F(RibbonPaint, APageDroppedOnAnotherTakesItsPlace) {
    auto* script = dynamic_cast<TAdvPage*>(Form->FindComponent(L"ScriptTools"));
    auto* units = dynamic_cast<TAdvPage*>(Form->FindComponent(L"UnitsTools"));
    ASSERT_TRUE(script && units);
    units->SetParent(script);
    EXPECT_EQ(units->GetParent(), Pager);
    EXPECT_EQ(units->GetPageIndex(), 0);
    EXPECT_EQ(script->GetPageIndex(), 1);
    units->SetParent(Pager);  // already there: stays
    EXPECT_EQ(Pager->GetAdvPageCount(), 2);
    TAdvToolBar* group = script->CreateAdvToolBar();
    try {
        units->SetParent(group);
        ADD_FAILURE() << "a group is no parent for a page";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, L"Invalid Parent");
    }
    EXPECT_EQ(units->GetParent(), Pager);
}

TEST_F(RibbonPaint, WheelOverTheRibbonTurnsPagesAndEdgesBelongToTheFrame) {
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    auto* third = Create<TAdvPage>(Form);
    third->SetCaption(L"Hidden");
    third->SetParent(Pager);
    third->SetTabVisible(false);
    // The cursor over the ribbon's tab row.
    TRect tab = Pager->GetTabRect(0);
    POINT over{tab.Left + 5, tab.Top + 5};
    ClientToScreen(Pager->GetHandle(), &over);
    SetCursorPos(over.x, over.y);
    auto wheel = [&](int Delta) {
        return SendMessageW(Form->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(Delta)),
                            MAKELPARAM(over.x, over.y));
    };
    struct Case {
        int Delta, Active;
    } cases[] = {{-120, 1}, {-120, 1}, {120, 0}, {120, 0}};  // the hidden tab and the ends stop it
    for (const Case& c : cases) {
        EXPECT_EQ(wheel(c.Delta), 1);
        EXPECT_EQ(Pager->GetActivePageIndex(), c.Active) << c.Delta;
    }
    // Collapsed, the wheel goes to the form unchanged.
    Pager->Collaps();
    wheel(-120);
    EXPECT_EQ(Pager->GetActivePageIndex(), 0);
    Pager->Expand();
    // The pager's top and side edges belong to the form's frame.
    POINT edge{10, 1};
    ClientToScreen(Pager->GetHandle(), &edge);
    EXPECT_EQ(SendMessageW(Pager->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(edge.x, edge.y)), HTTRANSPARENT);
    POINT inside{100, 40};
    ClientToScreen(Pager->GetHandle(), &inside);
    EXPECT_EQ(SendMessageW(Pager->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
    EXPECT_EQ(Pager->GetVersion(), L"5.4.0.2");
    // Negative margins are refused.
    Pager->SetPageLeftMargin(-5);
    EXPECT_EQ(Pager->GetPageLeftMargin(), 0);
}

TEST_F(RibbonPaint, HelpAndExpandCollapseButtonsAtTheTabRowsEnd) {
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    EXPECT_EQ(Pager->GetHelpButton(), nullptr);  // the description switches it off
    struct Counter {
        int Helps = 0;
        void Help(TObject*) { ++Helps; }
    } counter;
    Pager->OnHelpClick = TNotifyEvent(&counter, &Counter::Help);
    Pager->GetHints()->SetHelpBtnHint(L"Ribbon help");
    Pager->SetShowHelpButton(true);
    Pager->SetShowExpandCollapsButton(true);
    TAdvGlowButton* help = Pager->GetHelpButton();
    TAdvGlowButton* exp = Pager->GetExpandCollapsButton();
    ASSERT_TRUE(help && exp);
    TRect row = Pager->GetTabRowRect();
    int top = row.Top + (row.Height() - 20) / 2 + 1;
    EXPECT_EQ(help->GetBoundsRect(), TRect(row.Right - Pager->PageInset() - 22, top, row.Right - Pager->PageInset() - 2, top + 20));
    EXPECT_EQ(exp->GetLeft() + exp->GetWidth(), help->GetLeft() - 1);
    EXPECT_EQ(exp->GetWidth(), 20);
    EXPECT_EQ(help->GetHint(), L"Ribbon help");
    EXPECT_FALSE(help->GetPicture()->GetEmpty());
    SendMouse(help, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(help, WM_LBUTTONUP, 10, 10);
    PumpPending();
    EXPECT_EQ(counter.Helps, 1);
    // The expand/collapse button minimizes the ribbon and brings it back.
    SendMouse(exp, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(exp, WM_LBUTTONUP, 10, 10);
    PumpPending();
    EXPECT_FALSE(Pager->GetExpanded());
    SendMouse(exp, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
    SendMouse(exp, WM_LBUTTONUP, 10, 10);
    PumpPending();
    EXPECT_TRUE(Pager->GetExpanded());
    Pager->SetShowHelpButton(false);
    EXPECT_EQ(Pager->GetHelpButton(), nullptr);
    EXPECT_EQ(exp->GetLeft() + exp->GetWidth(), row.Right - Pager->PageInset() - 2);
}

TEST_F(RibbonPaint, TabHintsShowCutCaptionsAndTabHints) {
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    auto* units = dynamic_cast<TAdvPage*>(Form->FindComponent(L"UnitsTools"));
    units->SetCaption(L"A caption much too long for a narrow ribbon");
    auto hintAt = [&](int Tab) {
        TRect r = Pager->GetTabRect(Tab);
        THintInfo info;
        info.HintControl = Pager;
        info.CursorPos = TPoint(r.Left + 3, r.Top + 5);
        info.HintStr = L"default";
        Pager->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
        return info.HintStr;
    };
    Pager->SetShowTabHint(true);
    EXPECT_EQ(hintAt(1), L"default");  // wide enough: shown whole
    Pager->SetWidth(200);             // squeezed: the tab cuts it
    EXPECT_EQ(hintAt(1), units->GetCaption());
    units->SetTabHint(L"Units and their addresses");
    EXPECT_EQ(hintAt(1), L"Units and their addresses");
    Pager->SetShowTabHint(false);
    EXPECT_EQ(hintAt(1), L"");
}

namespace {

// A 9 x 9 picture: a 5 x 5 block of Color on magenta (left out when drawn).
void BlockPicture(TGDIPPicture* Picture, TColor Color) {
    TBitmap bmp;
    bmp.SetSize(9, 9);
    bmp.GetCanvas()->GetBrush()->SetColor(static_cast<TColor>(0x00FF00FF));
    bmp.GetCanvas()->FillRect(TRect(0, 0, 9, 9));
    bmp.GetCanvas()->GetBrush()->SetColor(Color);
    bmp.GetCanvas()->FillRect(TRect(2, 2, 7, 7));
    Picture->Assign(&bmp);
}

}  // namespace

// A group's caption option indicator shows the pager's pictures (its own
// built-in ones, or what the pager is given) unless the group takes its own.
TEST_F(RibbonPaint, GroupsOptionIndicatorTakesThePagersPictures) {
    ASSERT_FALSE(Pager->GetOptionPicture()->GetEmpty());
    ASSERT_FALSE(Pager->GetOptionDisabledPicture()->GetEmpty());
    EXPECT_EQ(Pager->GetOptionPicture()->GetWidth(), 9);
    auto* script = dynamic_cast<TAdvPage*>(Form->FindComponent(L"ScriptTools"));
    ASSERT_NE(script, nullptr);
    TAdvToolBar* group = script->CreateAdvToolBar();
    group->SetCaption(L"Run");
    group->SetBounds(3, 3, 120, 85);
    TRect ind = group->GetCaptionOptionIndicatorRect();
    ASSERT_GT(ind.Width(), 9);
    const TColor red = RGB(255, 0, 0), green = RGB(0, 200, 0), blue = RGB(0, 0, 255);
    // The built-in picture: a dark corner and arrow.
    auto bmp = RenderControl(group);
    EXPECT_GT(CountNear(*bmp, 0x00665544, ind, 12), 10);
    BlockPicture(Pager->GetOptionPicture(), red);
    BlockPicture(Pager->GetOptionDisabledPicture(), green);
    BlockPicture(group->GetOptionPicture(), blue);
    struct Case {
        bool Parent, Enabled;
        TColor Shown;
    } cases[] = {{true, true, red}, {true, false, green}, {false, true, blue}, {false, false, blue}};
    for (const Case& c : cases) {
        group->SetParentOptionPicture(c.Parent);
        group->SetEnabled(c.Enabled);
        bmp = RenderControl(group);
        for (TColor col : {red, green, blue})
            EXPECT_EQ(CountNear(*bmp, col, ind, 30), col == c.Shown ? 25 : 0) << c.Parent << c.Enabled << " " << col;
    }
}

// In the designer a pager without pages tells how to add one, and a press on
// a tab goes to the pager rather than selecting it.
TEST_F(RibbonPaint, DesignerSeesHowToAddPagesAndTabPressesReachThePager) {
    auto* empty = Create<TAdvToolBarPager>(Form);
    empty->SetParent(Form);
    empty->SetAlign(alNone);
    empty->SetBounds(0, 0, 400, 149);
    const int y = empty->GetHeight() / 2;
    const TRect text(10, y, 330, empty->GetHeight() - 2);
    auto bmp = RenderControl(empty);
    EXPECT_EQ(CountNear(*bmp, clBlack, text, 60), 0) << "no text outside the designer";
    empty->SetDesigning(true, false);
    bmp = RenderControl(empty);
    EXPECT_GT(CountNear(*bmp, clBlack, text, 60), 40);
    // Four lines: two plain ones, a blank, two more.
    const int h = bmp->Height() - y;
    int rowsWithText = 0;
    for (int r = y; r < y + h; ++r)
        if (CountNear(*bmp, clBlack, TRect(10, r, 330, r + 1), 60) > 0) ++rowsWithText;
    EXPECT_GT(rowsWithText, 12);
    // A page ends the text.
    empty->SetDesigning(false, false);
    empty->AddAdvPage(L"First");
    empty->SetDesigning(true, false);
    bmp = RenderControl(empty);
    EXPECT_EQ(CountNear(*bmp, clBlack, TRect(10, y + 2 * (h / 5), 330, y + h), 60), 0);

    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    Pager->SetDesigning(true, false);
    TRect tab = Pager->GetTabRect(1);
    const TPoint onTab((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    const TPoint onPage(40, Pager->GetHeight() - 20);
    auto hit = [&](TPoint P) { return SendMessageW(Pager->GetHandle(), CM_DESIGNHITTEST, 0, MAKELPARAM(P.X, P.Y)); };
    EXPECT_EQ(hit(onTab), 0) << "the button is up";
    POINT screen{onTab.X, onTab.Y};
    ClientToScreen(Pager->GetHandle(), &screen);
    SetCursorPos(screen.x, screen.y);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &in, sizeof(in));
    ASSERT_TRUE(PumpAppUntil([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }));
    EXPECT_EQ(hit(onTab), 1);
    EXPECT_EQ(hit(onPage), 0);
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &in, sizeof(in));
    PumpAppUntil([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; });
    Pager->SetDesigning(false, false);
    EXPECT_EQ(hit(onTab), 0);
}

// A pager dropped in the designer gets three pages named after it with its
// first window, once.
TEST(RibbonDesigner, DroppedPagerGetsThreePages) {
    RegisterRibbonClasses();
    auto* form = CreateNew<TForm>(nullptr);
    TScopeExit free([&] { Free(form); });
    form->SetDesigning(true);
    auto* pager = Create<TAdvToolBarPager>(form);
    pager->SetName(L"Ribbon");
    pager->SetParent(form);
    pager->HandleNeeded();
    ASSERT_EQ(pager->GetAdvPageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        TAdvPage* page = pager->GetAdvPages(i);
        const String name = L"Ribbon" + std::to_wstring(i + 1);
        EXPECT_EQ(page->GetName(), name);
        EXPECT_EQ(page->GetCaption(), name);
        EXPECT_EQ(page->Owner(), form);
    }
    EXPECT_EQ(pager->GetActivePageIndex(), 0);
    pager->RecreateWnd();
    pager->HandleNeeded();
    EXPECT_EQ(pager->GetAdvPageCount(), 3) << "only the first window";
    // Outside the designer a pager starts without pages.
    auto* plain = Create<TAdvToolBarPager>(nullptr);
    TScopeExit freePlain([&] { Free(plain); });
    plain->SetName(L"Plain");
    plain->SetParent(form);
    plain->HandleNeeded();
    EXPECT_EQ(plain->GetAdvPageCount(), 0);
}

// The tab under the mouse shows the hot face also after its tab was
// disabled.
TEST_F(RibbonPaint, AHotTabShowsTheHotFaceAlsoWhenDisabled) {
    int saved = GlowSpeed;
    GlowSpeed = 0;
    TScopeExit restore([saved] { GlowSpeed = saved; });
    SetCursorPos(0, 0);
    ShowUnfocused();
    TRect hot = Pager->GetTabRect(1);
    TPoint over = Pager->ClientToScreen(TPoint(hot.Left + hot.Width() / 2, hot.Top + 5));
    SetCursorPos(over.X, over.Y);
    SendMouse(Pager, WM_MOUSEMOVE, hot.Left + hot.Width() / 2, hot.Top + 5);
    ASSERT_EQ(Pager->GetHotPageIndex(), 1);
    Pager->GetAdvPages(1)->SetTabEnabled(false);
    ASSERT_EQ(Pager->GetHotPageIndex(), 1);
    auto bmp = RenderControl(Pager);
    EXPECT_TRUE(Near(bmp->Pixel(hot.Left + hot.Width() / 2, hot.Bottom - 6), Styler->GetTabAppearance()->GetColorMirrorHotTo(), 24));
    Pager->GetAdvPages(1)->SetTabEnabled(true);
    SendMouse(Pager, WM_MOUSEMOVE, 300, 110);
}

// Each state of a tab draws its upper half and its mirrored lower half in
// that state's own colours and gradient kinds (Luna's hot tab lights from
// its centre).
TEST_F(RibbonPaint, TabFacesTakeEachStatesMirrorColoursAndGradients) {
    // No fades: the faces show their colours at once.
    int saved = GlowSpeed;
    GlowSpeed = 0;
    SetCursorPos(0, 0);
    ShowUnfocused();
    auto* third = Create<TAdvPage>(Form);
    third->SetCaption(L"Tools");
    third->SetParent(Pager);
    Pager->Update();
    TTabAppearance* ta = Styler->GetTabAppearance();
    ASSERT_EQ(ta->GetGradientHot(), ggRadial);
    ASSERT_EQ(ta->GetColorMirrorHotTo(), static_cast<TColor>(0x00A3D3E1));
    // The selected and plain rows get mirror halves unlike their upper ones.
    ta->SetColorMirrorSelected(RGB(200, 40, 40));
    ta->SetColorMirrorSelectedTo(RGB(200, 40, 40));
    Pager->SetShowNonSelectedTabs(true);
    ta->SetColor(RGB(230, 230, 230));
    ta->SetColorTo(RGB(230, 230, 230));
    ta->SetColorMirror(RGB(40, 160, 40));
    ta->SetColorMirrorTo(RGB(40, 160, 40));
    TRect active = Pager->GetTabRect(0), hot = Pager->GetTabRect(1), plain = Pager->GetTabRect(2);
    // The pointer itself over the tab: the pager keeps its hot tab when the
    // system reports the mouse leaving for a point over the tabs.
    TPoint over = Pager->ClientToScreen(TPoint(hot.Left + hot.Width() / 2, hot.Top + 5));
    SetCursorPos(over.X, over.Y);
    SendMouse(Pager, WM_MOUSEMOVE, hot.Left + hot.Width() / 2, hot.Top + 5);
    ASSERT_EQ(Pager->GetHotPageIndex(), 1);
    auto bmp = RenderControl(Pager);
    // Three quarters down: in the lower half, above the row joining the page.
    auto lower = [&](const TRect& R) { return bmp->Pixel(R.Left + R.Width() / 2, R.Bottom - 6); };
    EXPECT_TRUE(Near(lower(active), RGB(200, 40, 40), 16));
    EXPECT_TRUE(Near(lower(plain), RGB(40, 160, 40), 16));
    EXPECT_TRUE(Near(lower(hot), 0x00A3D3E1, 24));
    // The hot tab's upper half: its centre and its edge differ along one row.
    int y = hot.Top + hot.Height() / 4;
    TColor centre = bmp->Pixel(hot.Left + hot.Width() / 2, y), edge = bmp->Pixel(hot.Left + 3, y);
    EXPECT_FALSE(Near(centre, edge, 6)) << std::hex << ColorToRGB(centre) << " " << ColorToRGB(edge);
    SendMouse(Pager, WM_MOUSEMOVE, 300, 110);
    GlowSpeed = saved;
}

// A pressed active tab has the pressed border; the focused ribbon's current
// tab looks lit; while the floating ribbon shows, the current tab keeps its
// selected face.
TEST_F(RibbonPaint, PressedFocusedAndFloatingTabs) {
    int saved = GlowSpeed;
    GlowSpeed = 0;
    SetCursorPos(0, 0);
    ShowUnfocused();
    TTabAppearance* ta = Styler->GetTabAppearance();
    ta->SetBorderColorDown(RGB(255, 0, 0));
    ta->SetColorHot(RGB(0, 200, 0));
    ta->SetColorHotTo(RGB(0, 200, 0));
    ta->SetColorSelected(RGB(250, 250, 250));
    ta->SetColorSelectedTo(RGB(250, 250, 250));
    TRect active = Pager->GetTabRect(0);
    int cx = active.Left + active.Width() / 2;
    auto borderShows = [&](TColor C) {
        auto bmp = RenderControl(Pager);
        return CountNear(*bmp, C, TRect(active.Left, active.Top, active.Right, active.Top + 3), 30) > 5;
    };
    SendMouse(Pager, WM_MOUSEMOVE, cx, active.Top + 5);
    SendMouse(Pager, WM_LBUTTONDOWN, cx, active.Top + 5, MK_LBUTTON);
    EXPECT_TRUE(borderShows(RGB(255, 0, 0)));
    SendMouse(Pager, WM_LBUTTONUP, cx, active.Top + 5);
    EXPECT_FALSE(borderShows(RGB(255, 0, 0)));
    SendMouse(Pager, WM_MOUSEMOVE, 300, 110);
    PumpPending();

    auto upper = [&] { return RenderControl(Pager)->Pixel(cx, active.Top + 5); };
    EXPECT_TRUE(Near(upper(), RGB(250, 250, 250), 12));
    Pager->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == Pager->GetHandle(); }, 2000));
    EXPECT_TRUE(Near(upper(), RGB(0, 200, 0), 12));
    Unfocus();

    Pager->Collaps();
    EXPECT_FALSE(Near(upper(), RGB(250, 250, 250), 12));
    // Focused, the collapsed ribbon's current tab is lit as well.
    Pager->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == Pager->GetHandle(); }, 2000));
    EXPECT_TRUE(Near(upper(), RGB(0, 200, 0), 12));
    Unfocus();
    Pager->ShowFloatingRibbon();
    ASSERT_TRUE(Pager->IsFloatingRibbonShowing());
    EXPECT_TRUE(Near(upper(), RGB(250, 250, 250), 12));
    Pager->HideFloatingRibbon();
    Pager->Expand();
    GlowSpeed = saved;
}

// The title is measured and drawn in the caption bar's own font; it starts
// right of the tab-group headers; with the quick-access toolbar below the
// ribbon it is drawn, and the page ends above that toolbar's row.
TEST_F(RibbonPaint, TitleInTheCaptionFontBesideHeadersAndTheQuickAccessToolBar) {
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    TRect caption = Pager->GetCaptionRect();
    Styler->GetPagerCaption()->SetTextColor(RGB(255, 0, 0));
    Pager->GetCaption()->SetCaption(L"Ribbon paint");
    // Rows holding title pixels: the text height.
    auto textRows = [&](int& Left) {
        auto bmp = RenderControl(Pager);
        int top = -1, bottom = -1;
        Left = -1;
        for (int y = caption.Top; y < caption.Bottom; ++y)
            for (int x = 0; x < bmp->Width(); ++x)
                if (Near(bmp->Pixel(x, y), RGB(255, 0, 0), 40)) {
                    if (top < 0) top = y;
                    bottom = y;
                    if (Left < 0 || x < Left) Left = x;
                }
        return top < 0 ? 0 : bottom - top + 1;
    };
    int left = 0;
    Styler->GetPagerCaption()->GetFont()->SetSize(8);
    int small = textRows(left);
    Styler->GetPagerCaption()->GetFont()->SetSize(14);
    int large = textRows(left);
    EXPECT_GT(small, 0);
    EXPECT_GT(large, small + 3) << small << " " << large;
    Styler->GetPagerCaption()->GetFont()->SetSize(8);

    // A tab group over the second tab: the title starts right of its header.
    TTabGroupItem* group = Pager->GetTabGroups()->Add();
    group->SetTabIndexStart(1);
    group->SetTabIndexEnd(1);
    group->SetCaption(L"Group");
    int headersRight = 0;
    ASSERT_TRUE(Pager->CaptionHeadersRight(headersRight));
    textRows(left);
    EXPECT_GE(left, headersRight);
    delete group;

    // The quick-access toolbar in the caption and below the ribbon.
    auto* qat = Create<TAdvQuickAccessToolBar>(Form);
    qat->SetParent(Pager);
    for (bool below : {false, true}) {
        SCOPED_TRACE(below);
        Pager->SetShowQATBelow(below);
        ASSERT_EQ(Pager->GetShowQATBelow(), below);
        EXPECT_GT(textRows(left), 0);
        if (!below) {
            EXPECT_GE(left, qat->GetLeft() + qat->GetWidth());
        }
        TRect page = Pager->GetPageRect();
        if (below) {
            EXPECT_LE(page.Bottom, qat->GetTop());
        } else {
            EXPECT_GE(page.Bottom, Pager->GetClientRect().Bottom - 6);
        }
    }
}

// The wheel as the system sends it: to the focused control. A list box
// passes a turn it does not take up its parents to the form, where the
// ribbon takes it when the pointer is over the ribbon; over the list the
// list scrolls and the page stays.
TEST_F(RibbonPaint, WheelAtAFocusedListTurnsPagesOnlyOverTheRibbon) {
    ShowUnfocused();
    auto* list = Create<TListBox>(Form);
    list->SetParent(Form);
    list->SetBounds(10, 135, 200, 60);
    for (int i = 0; i < 40; ++i) list->GetItems()->Add(L"Line " + std::to_wstring(i));
    list->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == list->GetHandle(); }, 2000));
    auto wheelAt = [&](TWinControl* Over, int X, int Y) {
        POINT p{X, Y};
        ClientToScreen(Over->GetHandle(), &p);
        SetCursorPos(p.x, p.y);
        SendMessageW(list->GetHandle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(p.x, p.y));
        PumpPending();
    };
    TRect tab = Pager->GetTabRect(0);
    ASSERT_EQ(Pager->GetActivePageIndex(), 0);
    wheelAt(Pager, tab.Left + 5, tab.Top + 5);
    EXPECT_EQ(Pager->GetActivePageIndex(), 1);
    EXPECT_EQ(list->GetTopIndex(), 0);
    wheelAt(list, 20, 20);
    EXPECT_EQ(Pager->GetActivePageIndex(), 1);
    EXPECT_GT(list->GetTopIndex(), 0);
}

// The styler's RoundEdges is set by its named styles only.
struct TRoundEdgesAccess : TCustomAdvToolBarStyler {
    using TCustomAdvToolBarStyler::SetRoundEdges;
};

// Tab corners are the ribbon's own choice (round unless in the flat tones
// look), whatever the styler's RoundEdges says for its toolbars.
TEST_F(RibbonPaint, TabCornersFollowTheRibbonNotTheStyler) {
    ShowUnfocused();
    TTabAppearance* ta = Styler->GetTabAppearance();
    ta->SetBorderColorSelected(RGB(255, 0, 0));
    TRect active = Pager->GetTabRect(0);
    for (bool stylerRound : {true, false}) {
        SCOPED_TRACE(stylerRound);
        static_cast<TRoundEdgesAccess*>(static_cast<TCustomAdvToolBarStyler*>(Styler))->SetRoundEdges(stylerRound);
        auto bmp = RenderControl(Pager);
        EXPECT_TRUE(Near(bmp->Pixel(active.Left + active.Width() / 2, active.Top), RGB(255, 0, 0), 30));
        EXPECT_FALSE(Near(bmp->Pixel(active.Left, active.Top), RGB(255, 0, 0), 30));
    }
}

// A transparent child asks the pager for its background with its own
// rectangle as the clip: the pixels inside must be those of a whole paint,
// whatever steps the clipped paint leaves out.
TEST_F(RibbonPaint, PaintClippedToARectangleGivesTheWholePaintsPixelsThere) {
    ShowUnfocused();
    TRect t1 = Pager->GetTabRect(1);
    ASSERT_GE(t1.Left, 0);
    auto paint = [&](MemoryBitmap& B) {
        Pager->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(B.DC()), 0);
        Pager->Perform(WM_PAINT, reinterpret_cast<WPARAM>(B.DC()), 0);
    };
    MemoryBitmap whole(Pager->GetWidth(), Pager->GetHeight(), RGB(255, 0, 255));
    paint(whole);
    TAdvPage* page = Pager->GetActivePage();
    ASSERT_NE(page, nullptr);
    const int l = page->GetLeft(), t = page->GetTop(), r = l + page->GetWidth(), b = t + page->GetHeight();
    const TRect rects[] = {
        t1,  // on a tab that is not the active one
        TRect(t1.Right + 4, t1.Top, t1.Right + 24, t1.Bottom),  // just beside the last tab
        TRect(Pager->GetWidth() - 60, 0, Pager->GetWidth(), 24),  // the caption buttons' corner
        TRect(t1.Right + 40, t1.Top, t1.Right + 80, t1.Bottom + 4),  // on the row, far from the tabs
        // Round the active page's corners, where its shadow lies.
        TRect(l - 3, t - 3, l + 3, t + 3),
        TRect(r - 3, t - 3, r + 3, t + 3),
        TRect(l - 3, b - 3, l + 3, b + 3),
        TRect(r - 3, b - 3, r + 3, b + 3),
    };
    for (const TRect& r : rects) {
        MemoryBitmap part(Pager->GetWidth(), Pager->GetHeight(), RGB(255, 0, 255));
        int save = SaveDC(part.DC());
        IntersectClipRect(part.DC(), r.Left, r.Top, r.Right, r.Bottom);
        paint(part);
        RestoreDC(part.DC(), save);
        int differ = 0;
        for (int y = std::max(0, r.Top); y < std::min(r.Bottom, part.Height()); ++y)
            for (int x = std::max(0, r.Left); x < std::min(r.Right, part.Width()); ++x)
                if (part.Pixel(x, y) != whole.Pixel(x, y)) ++differ;
        EXPECT_EQ(differ, 0) << r.Left << "," << r.Top << "-" << r.Right << "," << r.Bottom;
    }
}

// The active page's round corners show the pager's pixels just outside
// them, as a whole paint of the pager has them: never black, whether the
// page paints on its own or straight into the pager's rendering.
TEST_F(RibbonPaint, PageCornersShowThePagersPixelsOutsideThem) {
    ShowUnfocused();
    TAdvPage* page = Pager->GetActivePage();
    ASSERT_NE(page, nullptr);
    const int l = page->GetLeft(), t = page->GetTop(), w = page->GetWidth(), h = page->GetHeight();
    MemoryBitmap pager(Pager->GetWidth(), Pager->GetHeight(), RGB(255, 0, 255));
    Pager->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(pager.DC()), 0);
    Pager->Perform(WM_PAINT, reinterpret_cast<WPARAM>(pager.DC()), 0);
    auto own = RenderControl(page);
    auto within = RenderControl(Pager);
    // Each corner pixel and the pager's pixel that shows there.
    const struct {
        TPoint OnPage, OnPager;
    } corners[] = {
        {TPoint(0, 0), TPoint(l - 1, t - 1)},
        {TPoint(w - 1, 0), TPoint(l + w + 1, t)},
        {TPoint(0, h - 1), TPoint(l - 1, t + h)},
        {TPoint(w - 1, h - 1), TPoint(l + w + 1, t + h)},
    };
    for (const auto& c : corners) {
        const TColor want = pager.Pixel(c.OnPager.X, c.OnPager.Y);
        EXPECT_NE(want, clBlack) << c.OnPage.X << "," << c.OnPage.Y;
        EXPECT_EQ(own->Pixel(c.OnPage.X, c.OnPage.Y), want) << c.OnPage.X << "," << c.OnPage.Y;
        EXPECT_EQ(within->Pixel(l + c.OnPage.X, t + c.OnPage.Y), want) << c.OnPage.X << "," << c.OnPage.Y;
    }
    // The four corners of the ribbon's rendering, 12 x 12 pixels each,
    // eight times enlarged side by side, for people to look at.
    const int cell = 12, zoom = 8;
    MemoryBitmap crops(4 * cell * zoom, cell * zoom);
    const TPoint from[] = {TPoint(l - 6, t - 6), TPoint(l + w - 6, t - 6), TPoint(l - 6, t + h - 6),
                           TPoint(l + w - 6, t + h - 6)};
    for (int i = 0; i < 4; ++i)
        StretchBlt(crops.DC(), i * cell * zoom, 0, cell * zoom, cell * zoom, within->DC(), from[i].X, from[i].Y, cell,
                   cell, SRCCOPY);
    CreateDirectoryW((BuildFolder() + L"\\screenshots").c_str(), nullptr);
    EXPECT_TRUE(crops.SavePng(BuildFolder() + L"\\screenshots\\ribbon-page-corners.png"));
}

// A tab of a tab group fading out of its hover look (no faces for the other
// tabs) fades toward the tab row's own background, the pager's, not toward
// its group's.
TEST_F(RibbonPaint, GroupedTabsHoverFadeEndsInThePagersBackground) {
    const int32_t speed = GlowSpeed;
    GlowSpeed = 100000;  // the fade stays where the test puts it
    TScopeExit restoreSpeed([speed] { GlowSpeed = speed; });
    SetCursorPos(0, 0);
    ShowUnfocused();
    TTabGroupItem* group = Pager->GetTabGroups()->Add();
    group->SetCaption(L"Units");
    group->SetTabIndexStart(1);
    group->SetTabIndexEnd(1);
    Pager->Update();
    TGradientBackground* pagerBack = Styler->GetTabAppearance()->GetBackGround();
    pagerBack->SetColor(RGB(0, 0, 200));
    pagerBack->SetColorTo(RGB(0, 0, 200));
    TGradientBackground* groupBack = Styler->GetGroupAppearance()->GetTabAppearance()->GetBackGround();
    groupBack->SetColor(RGB(200, 0, 0));
    groupBack->SetColorTo(RGB(200, 0, 0));
    TRect tab = Pager->GetTabRect(1);
    SendMouse(Pager, WM_MOUSEMOVE, tab.Left + tab.Width() / 2, tab.Top + 5);
    auto* units = dynamic_cast<TAdvPage*>(Form->FindComponent(L"UnitsTools"));
    ASSERT_TRUE(units->GlowRunning());
    units->FGlowState = gsHover;
    units->FStepHover = 0;
    auto bmp = RenderControl(Pager);
    TColor face = bmp->Pixel(tab.Left + tab.Width() / 2, tab.Bottom - 6);
    EXPECT_TRUE(Near(face, RGB(0, 0, 200), 24)) << std::hex << ColorToRGB(face);
    units->StopGlow();
    SendMouse(Pager, WM_MOUSEMOVE, 300, 110);
}

namespace {

// A control on the pager that records the style changes it is told.
class TStyleRecorder : public TCustomControl, public IWinStyle {
    T_CLASS(TStyleRecorder, TCustomControl)
public:
    using TCustomControl::TCustomControl;
    void ChangeStyle(bool AWin7, int32_t AStyle) override { Told.push_back({AWin7, AStyle}); }
    void ColorChanged(TColor) override {}
    void ParentResized() override {}
    void HideFrame() override {}
    void ShowShortCutHints() override {}
    void MenuHidden() override {}
    std::vector<std::pair<bool, int32_t>> Told;
};

}  // namespace

// A styler change repaints the application button and leaves its style
// (and so its place) alone.
TEST_F(RibbonPaint, AStylerChangeRepaintsTheApplicationButtonWithoutRestylingIt) {
    auto* app = dynamic_cast<TControl*>(Form->FindComponent(L"AppButton"));
    ASSERT_NE(app, nullptr);
    app->SetBounds(2, 2, 30, 30);
    Styler->GetPagerCaption()->SetColor(RGB(200, 10, 10));
    Styler->GetTabAppearance()->SetColor(RGB(10, 200, 10));
    EXPECT_EQ(app->GetBoundsRect(), TRect(2, 2, 32, 32));
}

// The scenic switch that a style family turns on tells the pager's
// controls that family, not the style the styler had before.
TEST_F(RibbonPaint, TheScenicSwitchTellsTheControlsTheNewStyleFamily) {
    auto* rec = Create<TStyleRecorder>(Form);
    rec->SetBounds(300, 2, 10, 10);
    rec->SetParent(Pager);
    struct Case {
        TToolBarStyle Style;
        int32_t Family;
    } cases[] = {{bsWindows7, tsWindows7}, {bsOffice2003Classic, tsOffice2003Classic}, {bsOffice2010Blue, tsOffice2010Blue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Style);
        rec->Told.clear();
        Styler->SetStyle(c.Style);
        ASSERT_FALSE(rec->Told.empty());
        for (const auto& told : rec->Told) EXPECT_EQ(told.second, c.Family);
    }
    SetTabsOnGlassFlag(false);
    SetWin7ScenicRibbonFlag(false);
}
