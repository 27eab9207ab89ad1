// The office containers: the office pager with its pages, panels with their
// styler, the status bar and the application menu, read from a description
// and driven through real windows and messages.
#include <gtest/gtest.h>

#include "ActnList.h"
#include "AdvOfficePager.h"
#include "AdvOfficePagerStylers.h"
#include "AdvOfficeStatusBar.h"
#include "AdvOfficeStatusBarStylers.h"
#include "AdvPanel.h"
#include "AdvPreviewMenu.h"
#include "AdvPreviewMenuStylers.h"
#include "OfficeClasses.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "WindowTest.h"

#include <vector>

using namespace testsupport;

// A form whose handlers the description binds by name.
class TOfficeTestForm : public TForm {
    T_PUBLISHED_CLASS(TOfficeTestForm, TForm)
public:
    TOfficeTestForm() : TForm(nullptr, 0) {}
    void AdvOfficePagerChange(TObject*) {
        Changes.push_back(dynamic_cast<TAdvOfficePager*>(FindComponent(L"AdvOfficePager"))->GetActivePageIndex());
    }
    void AdvPreviewMenuButtons0Click(TObject* Sender, TButtonCollectionItem* Button) {
        ++Exits;
        ExitSender = Sender;
        ExitButton = Button;
    }
    void NewExecute(TObject*) { ++News; }
    void LoadRecentClick(TObject* Sender) { Recent.push_back(Sender); }
    std::vector<int> Changes;
    std::vector<TObject*> Recent;
    int Exits = 0;
    int News = 0;
    TObject* ExitSender = nullptr;
    TButtonCollectionItem* ExitButton = nullptr;
};

T_PUBLISHED(TOfficeTestForm) {
    P.Method(L"AdvOfficePagerChange", &C::AdvOfficePagerChange);
    P.Method(L"AdvPreviewMenuButtons0Click", &C::AdvPreviewMenuButtons0Click);
    P.Method(L"NewExecute", &C::NewExecute);
    P.Method(L"LoadRecentClick", &C::LoadRecentClick);
}

namespace {

const wchar_t* const kDescription =
    L"object OfficeTestForm: TOfficeTestForm\n"
    L"  Left = 400\n"
    L"  Top = 200\n"
    L"  ClientWidth = 713\n"
    L"  ClientHeight = 500\n"
    L"  object ActionList1: TActionList\n"
    L"    object FileNewAction: TAction\n"
    L"      Caption = 'New script'\n"
    L"      OnExecute = NewExecute\n"
    L"    end\n"
    L"  end\n"
    L"  object AdvOfficePagerOfficeStyler: TAdvOfficePagerOfficeStyler\n"
    L"    Style = psOffice2007Luna\n"
    L"  end\n"
    L"  object AdvPanelStyler: TAdvPanelStyler\n"
    L"    Style = psOffice2007Luna\n"
    L"  end\n"
    L"  object AdvOfficeStatusBarOfficeStyler: TAdvOfficeStatusBarOfficeStyler\n"
    L"    Style = psOffice2007Luna\n"
    L"  end\n"
    L"  object AdvPreviewMenuOfficeStyler: TAdvPreviewMenuOfficeStyler\n"
    L"    Style = psOffice2003Blue\n"
    L"  end\n"
    L"  object AdvOfficePager: TAdvOfficePager\n"
    L"    Left = 0\n"
    L"    Top = 0\n"
    L"    Width = 713\n"
    L"    Height = 412\n"
    L"    Align = alTop\n"
    L"    TabPosition = tpBottom\n"
    L"    AdvOfficePagerStyler = AdvOfficePagerOfficeStyler\n"
    L"    ShowShortCutHints = False\n"
    L"    ActivePage = StepPage\n"
    L"    ButtonSettings.CloseButtonHint = 'Close'\n"
    L"    NextPictureChanged = False\n"
    L"    PrevPictureChanged = False\n"
    L"    OnChange = AdvOfficePagerChange\n"
    L"    object StepPage: TAdvOfficePage\n"
    L"      Caption = 'Steps'\n"
    L"      object StepLHPanel: TAdvPanel\n"
    L"        Left = 0\n"
    L"        Top = 0\n"
    L"        Width = 198\n"
    L"        Align = alLeft\n"
    L"        BevelOuter = bvNone\n"
    L"        Color = $00FAF1E9\n"
    L"        ColorTo = $00EDD8C7\n"
    L"        ShadowOffset = 0\n"
    L"        CollapsDelay = 0\n"
    L"        CollapsColor = clNone\n"
    L"        Caption.Visible = False\n"
    L"        StatusBar.Visible = False\n"
    L"        Styler = AdvPanelStyler\n"
    L"        FullHeight = 0\n"
    L"      end\n"
    L"    end\n"
    L"    object UnitsPage: TAdvOfficePage\n"
    L"      Caption = 'Units'\n"
    L"    end\n"
    L"  end\n"
    L"  object AdvOfficeStatusBar1: TAdvOfficeStatusBar\n"
    L"    Styler = AdvOfficeStatusBarOfficeStyler\n"
    L"    Panels = <\n"
    L"      item\n"
    L"        Width = 80\n"
    L"        AppearanceStyle = psLight\n"
    L"        DateFormat = 'dd/MM/yyyy'\n"
    L"        TimeFormat = 'hh:mm:ss'\n"
    L"      end\n"
    L"      item\n"
    L"        Width = 100\n"
    L"      end\n"
    L"      item\n"
    L"        Width = 130\n"
    L"        AppearanceStyle = psDark\n"
    L"      end\n"
    L"      item\n"
    L"        Width = 290\n"
    L"      end>\n"
    L"  end\n"
    L"  object PreviewMenu: TAdvPreviewMenu\n"
    L"    Styler = AdvPreviewMenuOfficeStyler\n"
    L"    SubMenuCaption = 'Recent Scripts'\n"
    L"    MenuItems = <\n"
    L"      item\n"
    L"        Action = FileNewAction\n"
    L"        CanSelect = True\n"
    L"        OfficeHint.Title = 'Create New script'\n"
    L"      end>\n"
    L"    Buttons = <\n"
    L"      item\n"
    L"        Caption = 'Exit'\n"
    L"        Width = 75\n"
    L"        OnClick = AdvPreviewMenuButtons0Click\n"
    L"      end>\n"
    L"  end\n"
    L"end\n";

::testing::AssertionResult Near(TColor Actual, TColor Expected, int Tolerance = 10) {
    Actual = ColorToRGB(Actual);
    Expected = ColorToRGB(Expected);
    int dr = abs(GetRValue(Actual) - GetRValue(Expected)), dg = abs(GetGValue(Actual) - GetGValue(Expected)),
        db = abs(GetBValue(Actual) - GetBValue(Expected));
    if (dr <= Tolerance && dg <= Tolerance && db <= Tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hex << "0x" << Actual << " is not near 0x" << Expected;
}

class OfficeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterOfficeClasses();
        RegisterComponentClass<TActionList>();
        RegisterComponentClass<TAction>();
        Form = new TOfficeTestForm();
        ReadComponentText(kDescription, Form);
        Pager = Find<TAdvOfficePager>(L"AdvOfficePager");
        Menu = Find<TAdvPreviewMenu>(L"PreviewMenu");
        ASSERT_TRUE(Pager && Menu);
    }
    void TearDown() override { Free(Form); }
    template <class T>
    T* Find(const wchar_t* Name) {
        return dynamic_cast<T*>(Form->FindComponent(Name));
    }
    void ClickAt(TWinControl* Control, int X, int Y) {
        SendMouse(Control, WM_MOUSEMOVE, X, Y);
        SendMouse(Control, WM_LBUTTONDOWN, X, Y, MK_LBUTTON);
        SendMouse(Control, WM_LBUTTONUP, X, Y);
        PumpPending();
    }

    TOfficeTestForm* Form = nullptr;
    TAdvOfficePager* Pager = nullptr;
    TAdvPreviewMenu* Menu = nullptr;
};

TEST_F(OfficeTest, PagerWithTabsAtTheBottomPlacesPagesAndTabsAsDesigned) {
    auto* steps = Find<TAdvOfficePage>(L"StepPage");
    auto* units = Find<TAdvOfficePage>(L"UnitsPage");
    ASSERT_TRUE(steps && units);
    ASSERT_EQ(Pager->GetAdvPageCount(), 2);
    EXPECT_EQ(Pager->GetActivePage(), steps);
    EXPECT_TRUE(Form->Changes.empty()) << "the description's ActivePage selects silently";
    EXPECT_TRUE(steps->GetVisible());
    EXPECT_FALSE(units->GetVisible());
    EXPECT_EQ(units->GetText(), L"Units");
    EXPECT_EQ(Pager->GetCurrentStyler(), Find<TAdvOfficePagerOfficeStyler>(L"AdvOfficePagerOfficeStyler"));
    EXPECT_FALSE(Pager->GetButtonSettings()->GetNextPictureChanged());
    // 713 x 412, tabs at the bottom 26 high, page margin 1: the page fills
    // (1, 2, 712, 386) and the tab run lies from y 382 to 408.
    EXPECT_EQ(Pager->GetPageRect(), TRect(1, 2, 712, 386));
    EXPECT_EQ(steps->GetBoundsRect(), TRect(1, 2, 712, 386));
    TRect tab0 = Pager->GetTabRect(0), tab1 = Pager->GetTabRect(1);
    EXPECT_EQ(tab0.Top, 382);
    EXPECT_EQ(tab0.Bottom, 408);
    EXPECT_EQ(tab0.Left, Pager->GetTabSettings()->GetStartMargin() + Pager->GetPageMargin());
    EXPECT_EQ(tab1.Left, tab0.Right + Pager->GetTabSettings()->GetSpacing());
    EXPECT_EQ(Pager->TabAtPoint(tab1.Left + 3, tab1.Top + 10), 1);
}

TEST_F(OfficeTest, ActivePageIndexFollowsTheRulesOfThePager) {
    struct Case {
        int Set;
        int Active;
        size_t Changes;
    } cases[] = {{0, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 2}};
    for (const Case& c : cases) {
        Pager->SetActivePageIndex(c.Set);
        EXPECT_EQ(Pager->GetActivePageIndex(), c.Active) << c.Set;
        EXPECT_EQ(Form->Changes.size(), c.Changes) << c.Set;
    }
    EXPECT_EQ(Form->Changes.back(), 0);
    // OnChanging may veto.
    struct Veto {
        void Changing(TObject*, int, int, bool& Allow) { Allow = false; }
    } veto;
    Pager->OnChanging = TTabChangingEvent(&veto, &Veto::Changing);
    Pager->SetActivePageIndex(1);
    EXPECT_EQ(Pager->GetActivePageIndex(), 0);
    Pager->OnChanging = TTabChangingEvent();
    // With a single page the active index is set again (and reported).
    Free(Find<TAdvOfficePage>(L"UnitsPage"));
    ASSERT_EQ(Pager->GetAdvPageCount(), 1);
    size_t before = Form->Changes.size();
    Pager->SetActivePageIndex(0);
    EXPECT_EQ(Form->Changes.size(), before + 1);
}

TEST_F(OfficeTest, ClickOnATabThroughRealMessagesShowsItsPage) {
    Form->Show();
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    TRect tab = Pager->GetTabRect(1);
    ClickAt(Pager, tab.Left + tab.Width() / 2, tab.Top + tab.Height() / 2);
    EXPECT_EQ(Pager->GetActivePageIndex(), 1);
    ASSERT_EQ(Form->Changes.size(), 1u);
    EXPECT_EQ(Form->Changes[0], 1);
    EXPECT_TRUE(Find<TAdvOfficePage>(L"UnitsPage")->GetVisible());
    EXPECT_FALSE(Find<TAdvOfficePage>(L"StepPage")->GetVisible());
}

TEST_F(OfficeTest, PanelsTakeTheStylersSettingsAndKeepTheirStoredFullHeight) {
    auto* panel = Find<TAdvPanel>(L"StepLHPanel");
    auto* styler = Find<TAdvPanelStyler>(L"AdvPanelStyler");
    ASSERT_TRUE(panel && styler);
    EXPECT_EQ(panel->GetWidth(), 198);
    EXPECT_EQ(panel->GetAlign(), alLeft);
    EXPECT_EQ(panel->GetStyler(), styler);
    EXPECT_FALSE(panel->GetPanelCaption()->GetVisible());
    // After loading the styler's look replaces the stored one.
    EXPECT_EQ(panel->GetColor(), styler->GetSettings()->GetColor());
    EXPECT_EQ(panel->GetColorMirror(), styler->GetSettings()->GetColorMirror());
    // A change of the styler reaches the panel.
    styler->GetSettings()->SetColorTo(clRed);
    EXPECT_EQ(panel->GetColorTo(), clRed);
    // The face: the upper half starts in Color, the lower in ColorMirror.
    styler->SetStyle(AdvPanel::psOffice2007Luna);
    auto bmp = RenderControl(panel);
    EXPECT_TRUE(Near(bmp->Pixel(panel->GetWidth() / 2, 1), panel->GetColor()));
    EXPECT_TRUE(Near(bmp->Pixel(panel->GetWidth() / 2, panel->GetHeight() / 2 + 1), panel->GetColorMirror()));
    // "FullHeight" is written with the panel and read back.
    String text = WriteComponentText(panel);
    EXPECT_NE(text.find(L"FullHeight"), String::npos);
}

TEST_F(OfficeTest, StatusBarPanelsLieSideBySideWithTheirAppearances) {
    auto* bar = Find<TAdvOfficeStatusBar>(L"AdvOfficeStatusBar1");
    auto* styler = Find<TAdvOfficeStatusBarOfficeStyler>(L"AdvOfficeStatusBarOfficeStyler");
    ASSERT_TRUE(bar && styler);
    EXPECT_EQ(bar->GetAlign(), alBottom);
    EXPECT_EQ(bar->GetHeight(), 19);
    ASSERT_EQ(bar->GetPanels()->Count(), 4);
    EXPECT_EQ(bar->GetPanels()->Items(0)->GetDateFormat(), L"dd/MM/yyyy");
    EXPECT_EQ(bar->GetPanelRect(0), TRect(0, 1, 80, 18));
    EXPECT_EQ(bar->GetPanelRect(2), TRect(180, 1, 310, 18));
    // The last panel takes the rest of the bar.
    EXPECT_EQ(bar->GetPanelRect(3).Right, bar->GetWidth() - 1);
    // Panel text: markup for psHTML panels, the text as it is for psText.
    const wchar_t* markup = L"<font color=\"clRed\">WWWWWW</font>";
    bar->GetPanels()->Items(0)->SetText(markup);
    bar->GetPanels()->Items(1)->SetStyle(AdvOfficeStatusBar::psText);
    bar->GetPanels()->Items(1)->SetText(markup);
    auto bmp = RenderControl(bar);
    EXPECT_GT(bmp->Count(clRed, TRect(0, 0, 80, 19)), 5) << "the markup's colour";
    EXPECT_EQ(bmp->Count(clRed, TRect(80, 0, 180, 19)), 0) << "plain text keeps the panel's colour";
    bar->GetPanels()->Items(0)->SetText(L"");
    bar->GetPanels()->Items(1)->SetText(L"");
    bmp = RenderControl(bar);
    EXPECT_TRUE(Near(bmp->Pixel(40, 1), styler->GetPanelAppearanceLight()->GetColor()));
    EXPECT_TRUE(Near(bmp->Pixel(240, 1), styler->GetPanelAppearanceDark()->GetColor()));
    EXPECT_EQ(bmp->Pixel(40, 0), styler->GetBorderColor());
}

TEST_F(OfficeTest, FreeingStylersLeavesEachContainerWithItsOwn) {
    auto* bar = Find<TAdvOfficeStatusBar>(L"AdvOfficeStatusBar1");
    auto* panel = Find<TAdvPanel>(L"StepLHPanel");
    Free(Find<TAdvOfficePagerOfficeStyler>(L"AdvOfficePagerOfficeStyler"));
    Free(Find<TAdvOfficeStatusBarOfficeStyler>(L"AdvOfficeStatusBarOfficeStyler"));
    Free(Find<TAdvPanelStyler>(L"AdvPanelStyler"));
    Free(Find<TAdvPreviewMenuOfficeStyler>(L"AdvPreviewMenuOfficeStyler"));
    EXPECT_EQ(Pager->GetAdvOfficePagerStyler(), nullptr);
    EXPECT_NE(Pager->GetCurrentStyler(), nullptr);
    EXPECT_EQ(bar->GetStyler(), nullptr);
    EXPECT_EQ(panel->GetStyler(), nullptr);
    EXPECT_EQ(Menu->GetStyler(), nullptr);
    EXPECT_NE(Menu->GetCurrentStyler(), nullptr);
    for (TControl* c : std::initializer_list<TControl*>{Pager, bar, panel}) EXPECT_EQ(RenderControl(c)->Width(), c->GetWidth());
    Menu->ShowMenu(300, 200);
    EXPECT_TRUE(Menu->MenuVisible());
    Menu->HideMenu();
}

TEST_F(OfficeTest, ColourTonesGiveThePagerAndTheStatusBarTheFlatLookAndBack) {
    auto* bar = Find<TAdvOfficeStatusBar>(L"AdvOfficeStatusBar1");
    auto* page = Find<TAdvOfficePage>(L"UnitsPage");
    auto* styler = Find<TAdvOfficePagerOfficeStyler>(L"AdvOfficePagerOfficeStyler");
    TColorTones tones;
    MakeMetroTones(false, RGB(0, 114, 198), tones);
    for (IKelmTones* t : std::initializer_list<IKelmTones*>{Pager, bar}) t->SetColorTones(tones);
    EXPECT_TRUE(Pager->GetItones());
    EXPECT_TRUE(bar->GetMetro());
    auto pageBmp = RenderControl(page);
    EXPECT_EQ(pageBmp->Pixel(page->GetWidth() / 2, page->GetHeight() / 2), tones.Background.BrushColor);
    auto barBmp = RenderControl(bar);
    EXPECT_EQ(barBmp->Pixel(40, 10), tones.Background.BrushColor);
    TColorTones empty;
    MakeEmptyTones(empty);
    for (IKelmTones* t : std::initializer_list<IKelmTones*>{Pager, bar}) t->SetColorTones(empty);
    EXPECT_FALSE(bar->GetMetro());
    // The pager keeps its tones until its styler next tells of a change.
    EXPECT_TRUE(Pager->GetItones());
    styler->SetRoundEdges(styler->GetRoundEdges());
    EXPECT_FALSE(Pager->GetItones());
    EXPECT_EQ(Pager->GetCurrentStyler(), styler);
}

TEST_F(OfficeTest, ApplicationMenuRunsItsItemsRecentEntriesAndButtonThroughRealClicks) {
    // The recent scripts, as the window inserts them at the head.
    TAdvPreviewSubMenuItems* recent = Menu->GetSubMenuItems();
    for (const wchar_t* title : {L"C:\\Tests\\a.qvcmds", L"C:\\Tests\\b.qvcmds"}) {
        TAdvPreviewSubMenuItem* item = recent->Insert(0);
        item->SetTitle(title);
        item->GetOfficeHint()->SetTitle(title);
        item->OnClick = TNotifyEvent(Form, &TOfficeTestForm::LoadRecentClick);
    }
    ASSERT_EQ(recent->Count(), 2);
    EXPECT_EQ(recent->Items(0)->GetTitle(), L"C:\\Tests\\b.qvcmds");
    int w = 0, h = 0;
    Menu->GetMenuWindowSize(w, h);
    EXPECT_GE(w, 2 * 10 + 100 + 110);  // frames and the two columns' floors
    EXPECT_GT(h, 100);
    Menu->ShowMenu(300, 200);
    EXPECT_TRUE(Menu->MenuVisible());
    TAdvPreviewMenuPanel* panel = Menu->GetMenuPanel();
    ASSERT_NE(panel, nullptr);
    // A recent entry: the menu hides and the entry's OnClick gets the entry.
    TRect r = panel->GetSubItemRect(1);
    ClickAt(panel, r.Left + 10, r.Top + r.Height() / 2);
    EXPECT_FALSE(Menu->MenuVisible());
    ASSERT_EQ(Form->Recent.size(), 1u);
    EXPECT_EQ(Form->Recent[0], recent->Items(1));
    // A left item bound to an action runs the action.
    Menu->ShowMenu(300, 200);
    r = panel->GetItemRect(0);
    ClickAt(panel, r.Left + 10, r.Top + r.Height() / 2);
    EXPECT_EQ(Form->News, 1);
    // Escape closes the menu without running anything.
    Menu->ShowMenu(300, 200);
    ASSERT_TRUE(Menu->MenuVisible());
    SendMessageW(Menu->GetMenuWindow()->GetHandle(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(Menu->MenuVisible());
    EXPECT_EQ(Form->News, 1);
    // Keys: Down makes the first item hot, Right moves to the recent
    // entries, Enter runs the hot one.
    Menu->ShowMenu(300, 200);
    HWND menuWindow = Menu->GetMenuWindow()->GetHandle();
    SendMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(panel->GetItemHot(), 0);
    SendMessageW(menuWindow, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(panel->GetSubMenuItemHot(), 1);
    SendMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(Menu->MenuVisible());
    ASSERT_EQ(Form->Recent.size(), 2u);
    EXPECT_EQ(Form->Recent[1], recent->Items(1));
    // The Exit button calls the handler the description bound.
    Menu->ShowMenu(300, 200);
    // The bottom buttons are glow buttons of their own.
    TAdvGlowButton* exitButton = panel->GetButton(0);
    ASSERT_NE(exitButton, nullptr);
    EXPECT_EQ(exitButton->GetWidth(), 75);
    ClickAt(exitButton, 10, exitButton->GetHeight() / 2);
    EXPECT_EQ(Form->Exits, 1);
    EXPECT_EQ(Form->ExitSender, Menu);
    EXPECT_EQ(Form->ExitButton, Menu->GetButtons()->Items(0));
    // For people to look at: the menu open with its recent entries.
    Menu->ShowMenu(300, 200);
    EXPECT_NE(SaveControlPng(Menu->GetMenuPanel(), L"ApplicationMenuRecentScripts"), L"");
    Menu->HideMenu();
    EXPECT_NE(SaveControlPng(Form, L"OfficeContainers"), L"");
    // The sub-items are stored with their titles and hint titles.
    String text = WriteComponentText(Menu);
    EXPECT_NE(text.find(L"Title = 'C:\\Tests\\a.qvcmds'"), String::npos) << StringToAnsi(text);
}

}  // namespace

namespace {

TEST(OfficeStylers, TheLibraryWideStyleSelectsTheNamedStyleOfEachStyler) {
    RegisterOfficeClasses();
    TAdvOfficePagerOfficeStyler pager(nullptr);
    TAdvOfficeStatusBarOfficeStyler bar(nullptr);
    TAdvPanelStyler panel(nullptr);
    TAdvPreviewMenuOfficeStyler menu(nullptr);
    struct Case {
        TKelmStyle Kelm;
        AdvPanel::TAdvPanelStyle Panel;
        AdvPreviewMenuStylers::TPreviewMenuStyle Menu;
    } cases[] = {
        {tsOffice2003Blue, AdvPanel::psOffice2003Blue, AdvPreviewMenuStylers::psOffice2003Blue},
        {tsOffice2007Luna, AdvPanel::psOffice2007Luna, AdvPreviewMenuStylers::psOffice2007Luna},
        {tsWhidbey, AdvPanel::psWhidbey, AdvPreviewMenuStylers::psWhidbeyStyle},
        {tsOffice2007Silver, AdvPanel::psOffice2007Silver, AdvPreviewMenuStylers::psOffice2007Silver},
        {tsWindows7, AdvPanel::psWindows7, AdvPreviewMenuStylers::psWindows7},
        {tsOffice2010Black, AdvPanel::psOffice2010Black, AdvPreviewMenuStylers::psOffice2010Black},
    };
    for (const Case& c : cases) {
        for (IKelmStyle* s : std::initializer_list<IKelmStyle*>{&pager, &bar, &panel, &menu}) s->SetComponentStyle(c.Kelm);
        EXPECT_EQ(static_cast<int>(pager.GetStyle()), static_cast<int>(c.Kelm));
        EXPECT_EQ(static_cast<int>(bar.GetStyle()), static_cast<int>(c.Kelm));
        EXPECT_EQ(panel.GetStyle(), c.Panel);
        EXPECT_EQ(menu.GetStyle(), c.Menu);
    }
    // tsCustom leaves the application menu's style as it was.
    menu.SetComponentStyle(tsCustom);
    EXPECT_EQ(menu.GetStyle(), AdvPreviewMenuStylers::psOffice2010Black);
    // The application menu passes the ribbon's look on to its styler.
    TAdvPreviewMenu preview(nullptr);
    preview.SetStyler(&menu);
    preview.ChangeStyle(true, tsOffice2007Luna);
    EXPECT_EQ(menu.GetStyle(), AdvPreviewMenuStylers::psWindows7);
    preview.ChangeStyle(false, tsOffice2007Luna);
    EXPECT_EQ(menu.GetStyle(), AdvPreviewMenuStylers::psOffice2007Luna);
    preview.SetStyler(nullptr);
}

// What the form stream writes of the pager's floating-window icons and of
// the version texts: a declared default is left out, a version without one
// is written, and a written version reads back without changing anything.
TEST(OfficeStreaming, DeclaredDefaultsAreLeftOutAndVersionsWithoutOneAreWritten) {
    RegisterOfficeClasses();
    ShownForm form(300, 200);
    auto* pager = Create<TAdvOfficePager>(form.Form);
    pager->SetName(L"Pager");
    pager->SetParent(form.Form);
    auto* panel = Create<TAdvPanel>(form.Form);
    panel->SetName(L"Panel");
    panel->SetParent(form.Form);
    auto* menu = Create<TAdvPreviewMenu>(form.Form);
    menu->SetName(L"Menu");
    String text = WriteComponentText(pager);
    EXPECT_EQ(text.find(L"FloatingBorderIcons"), String::npos) << text;
    pager->SetFloatingBorderIcons(TBorderIcons{biSystemMenu});
    text = WriteComponentText(pager);
    EXPECT_NE(text.find(L"FloatingBorderIcons = [biSystemMenu]"), String::npos) << text;
    EXPECT_EQ(text.find(L"Version"), String::npos) << "the pager's version is not stored";
    text = WriteComponentText(panel);
    EXPECT_NE(text.find(L"Version = '2.1.0.4'"), String::npos) << text;
    ReadComponentText(L"object Panel: TAdvPanel\r\n  Version = '9.9.9.9'\r\nend\r\n", panel);
    EXPECT_EQ(GetStrProp(panel, L"Version"), L"2.1.0.4");
    text = WriteComponentText(menu);
    EXPECT_NE(text.find(L"Version = '5.0.1.0'"), String::npos) << text;
    auto* bar = Create<TAdvOfficeStatusBar>(form.Form);
    bar->SetName(L"Bar");
    bar->SetParent(form.Form);
    text = WriteComponentText(bar);
    EXPECT_NE(text.find(L"Version = '1.5.0.0'"), String::npos) << text;
}

// The change events of the pager's button settings, the menu's page
// background and the panel styler's theme notifier are published, so a form
// description binds them by handler name.
TEST(OfficeClasses, SettingsAndNotifierEventsArePublished) {
    RegisterOfficeClasses();
    struct Sink : TObject {
        void Handler(TObject*) { ++Calls; }
        int Calls = 0;
    } sink;
    std::unique_ptr<TPageButtonSettings> buttons(Create<TPageButtonSettings>());
    std::unique_ptr<AdvPreviewMenu::TVistaBackground> background(new AdvPreviewMenu::TVistaBackground());
    std::unique_ptr<AdvPanel::TThemeNotifierWindow> notifier(Create<AdvPanel::TThemeNotifierWindow>(nullptr));
    struct Case {
        TObject* Object;
        const wchar_t* Event;
    } const cases[] = {{buttons.get(), L"OnChange"}, {background.get(), L"OnChange"}, {notifier.get(), L"OnThemeChange"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(IsPublishedProp(c.Object, c.Event)) << c.Event;
        EXPECT_EQ(PropType(c.Object, c.Event), tkMethod) << c.Event;
        SetMethodProp(c.Object, c.Event, TMethod(TNotifyEvent(&sink, &Sink::Handler)));
    }
    buttons->SetButtonSize(20);
    background->SetSteps(10);
    EXPECT_EQ(sink.Calls, 2);
    EXPECT_TRUE(notifier->OnThemeChange);
}

}  // namespace
