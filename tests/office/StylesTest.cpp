// The stylers side by side: following the machine's office theme through
// the theme notifier and each styler's notifier window, leaving the notifier
// when a styler goes, and a sheet of every named style on one small ribbon
// form with its office pager, panel and status bar.
#include <gtest/gtest.h>

#include "AdvOfficePagerStylers.h"
#include "AdvOfficeStatusBar.h"
#include "AdvOfficeStatusBarStylers.h"
#include "AdvPanel.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "OfficeClasses.h"
#include "Streaming.h"
#include "TestSupport.h"
#include "TypInfo.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

// Stylers whose machine theme the test sets.
class TThemedPagerStyler : public TAdvOfficePagerOfficeStyler {
    T_PUBLISHED_CLASS(TThemedPagerStyler, TAdvOfficePagerOfficeStyler)
public:
    using TAdvOfficePagerOfficeStyler::TAdvOfficePagerOfficeStyler;
    TOfficeTheme Theme = ot2010Black;

protected:
    TOfficeTheme CurrentOfficeTheme() override { return Theme; }
};

class TThemedStatusBarStyler : public TAdvOfficeStatusBarOfficeStyler {
    T_PUBLISHED_CLASS(TThemedStatusBarStyler, TAdvOfficeStatusBarOfficeStyler)
public:
    using TAdvOfficeStatusBarOfficeStyler::TAdvOfficeStatusBarOfficeStyler;
    TOfficeTheme Theme = ot2010Black;

protected:
    TOfficeTheme CurrentOfficeTheme() override { return Theme; }
};

class TThemedToolBarStyler : public TAdvToolBarOfficeStyler {
    T_PUBLISHED_CLASS(TThemedToolBarStyler, TAdvToolBarOfficeStyler)
public:
    using TAdvToolBarOfficeStyler::TAdvToolBarOfficeStyler;
    TOfficeTheme Theme = ot2010Black;

protected:
    TOfficeTheme CurrentOfficeTheme() override { return Theme; }
};

}  // namespace

T_PUBLISHED(TThemedPagerStyler) {}
T_PUBLISHED(TThemedStatusBarStyler) {}
T_PUBLISHED(TThemedToolBarStyler) {}

namespace {

// The styles a styler takes for three themes, as ordinals of its own enum.
struct ThemeStyles {
    int Black2010, Olive2003, Silver2007;
};

// A styler of type S owned by a form follows its theme after loading and on
// both messages, is registered with the process-wide notifier while it
// lives, and leaves it when it is freed, or when its form is freed first
// (its window's handle then goes before the styler).
template <class S>
void CheckThemeFollowing(const ThemeStyles& expected) {
    TThemeNotifier* notifier = ThemeNotifierInstance(nullptr);
    ASSERT_NE(notifier, nullptr);
    for (bool freeFormFirst : {false, true}) {
        SCOPED_TRACE(freeFormFirst ? "form freed first" : "styler freed");
        TForm* form = Create<TForm>(nullptr, 0);
        TScopeExit freeForm([&] { Free(form); });
        auto* s = new S(form);
        s->AfterConstruction();
        s->SetAutoThemeAdapt(true);
        s->Loaded();
        EXPECT_EQ(static_cast<int>(s->GetStyle()), expected.Black2010);
        EXPECT_EQ(s->GetThemeNotifier(), notifier);
        HWND wnd = s->GetNotifierWindow()->GetHandle();
        EXPECT_TRUE(notifier->IsWindowRegistered(wnd));
        s->Theme = ot2003Olive;
        SendMessageW(wnd, WM_REGMONITORCHANGE, 0, 0);
        EXPECT_EQ(static_cast<int>(s->GetStyle()), expected.Olive2003);
        s->Theme = ot2007Silver;
        SendMessageW(wnd, WM_THEMECHANGED, 0, 0);
        EXPECT_EQ(static_cast<int>(s->GetStyle()), expected.Silver2007);
        if (!freeFormFirst) Free(s);
        Free(form);
        form = nullptr;
        EXPECT_FALSE(notifier->IsWindowRegistered(wnd));
    }
}

}  // namespace

TEST(ThemeFollowing, EachStylerFollowsBothMessagesAndLeavesTheNotifierWhenFreed) {
    RegisterOfficeClasses();
    {
        SCOPED_TRACE("office pager styler");
        using namespace AdvOfficePagerStylers;
        CheckThemeFollowing<TThemedPagerStyler>({psOffice2010Black, psOffice2003Olive, psOffice2007Silver});
    }
    {
        SCOPED_TRACE("status bar styler");
        using namespace AdvOfficeStatusBarStylers;
        CheckThemeFollowing<TThemedStatusBarStyler>({psOffice2010Black, psOffice2003Olive, psOffice2007Silver});
    }
    {
        SCOPED_TRACE("toolbar styler");
        CheckThemeFollowing<TThemedToolBarStyler>({bsOffice2010Black, bsOffice2003Olive, bsOffice2007Silver});
    }
}

TEST(ThemeFollowing, ThePagerStylerRegistersOnceAndUnregistersWhenTurnedOff) {
    RegisterOfficeClasses();
    TThemeNotifier* notifier = ThemeNotifierInstance(nullptr);
    TForm* form = Create<TForm>(nullptr, 0);
    TScopeExit freeForm([&] { Free(form); });
    auto* s = new TThemedPagerStyler(form);
    s->AfterConstruction();
    HWND wnd = s->GetNotifierWindow()->GetHandle();
    EXPECT_FALSE(notifier->IsWindowRegistered(wnd)) << "off: not registered";
    s->SetAutoThemeAdapt(true);
    EXPECT_TRUE(notifier->IsWindowRegistered(wnd)) << "the handle exists: registered at once";
    EXPECT_EQ(s->GetStyle(), AdvOfficePagerStylers::psOffice2010Black);
    s->SetAutoThemeAdapt(false);
    EXPECT_FALSE(notifier->IsWindowRegistered(wnd));
    s->Theme = ot2003Blue;
    SendMessageW(wnd, WM_REGMONITORCHANGE, 0, 0);
    EXPECT_EQ(s->GetStyle(), AdvOfficePagerStylers::psOffice2010Black) << "off: the theme is not followed";
}

// ---------------------------------------------------------------------------
// Every named style is a table of its own.

namespace {

// What a styler streams without its name and its Style line: the whole
// table its style set.
String TableText(TComponent* Styler) {
    String text = WriteComponentText(Styler), out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(L'\n', at);
        if (end == String::npos) end = text.size();
        String line = text.substr(at, end - at);
        bool styleLine = line.find(L"Style = ") != String::npos && line.find(L".") == String::npos;
        if (line.rfind(L"object ", 0) != 0 && !styleLine) out += line + L"\n";
        at = end + 1;
    }
    return out;
}

// The table a fresh styler of type S holds after taking Style.
template <class S, class E>
String TableOf(E Style) {
    S s(nullptr);
    s.SetStyle(Style);
    return TableText(&s);
}

template <class S, class E>
void CheckDistinctTables(std::initializer_list<E> Styles) {
    std::vector<std::pair<E, String>> seen;
    for (E style : Styles) {
        String table = TableOf<S>(style);
        for (const auto& [other, otherTable] : seen)
            EXPECT_NE(table, otherTable) << GetEnumName(TypeInfo<E>(), style) << " repeats "
                                         << GetEnumName(TypeInfo<E>(), other);
        seen.emplace_back(style, table);
    }
}

}  // namespace

TEST(NamedStyles, NoTwoStylesOfAStylerShareATable) {
    RegisterOfficeClasses();
    {
        using namespace AdvOfficePagerStylers;
        CheckDistinctTables<TAdvOfficePagerOfficeStyler, TOfficePagerStyle>(
            {psOffice2003Blue, psOffice2003Silver, psOffice2003Olive, psOffice2003Classic, psOffice2007Luna,
             psOffice2007Obsidian, psWindowsXP, psWhidbey, psOffice2007Silver, psWindowsVista, psWindows7, psTerminal,
             psOffice2010Blue, psOffice2010Silver, psOffice2010Black});
    }
    {
        using namespace AdvOfficeStatusBarStylers;
        CheckDistinctTables<TAdvOfficeStatusBarOfficeStyler, TOfficeStatusBarStyle>(
            {psOffice2003Blue, psOffice2003Silver, psOffice2003Olive, psOffice2003Classic, psOffice2007Luna,
             psOffice2007Obsidian, psWindowsXP, psWhidbey, psOffice2007Silver, psWindowsVista, psWindows7, psTerminal,
             psOffice2010Blue, psOffice2010Silver, psOffice2010Black});
    }
    {
        using namespace AdvPanel;
        CheckDistinctTables<TAdvPanelStyler, TAdvPanelStyle>(
            {psXP, psFlat, psKelm, psClassic, psOffice2003Blue, psOffice2003Olive, psOffice2003Silver,
             psOffice2003Classic, psOffice2007Luna, psOffice2007Obsidian, psWhidbey, psWindowsXP, psOffice2007Silver,
             psWindowsVista, psWindows7, psTerminal, psOffice2010Blue, psOffice2010Silver, psOffice2010Black});
    }
}

// ---------------------------------------------------------------------------
// A sheet of every named style, for people to look at.

namespace {

const wchar_t* const kStyleForm =
    L"object StylesForm: TAdvToolBarForm\n"
    L"  ClientWidth = 330\n"
    L"  ClientHeight = 300\n"
    L"  object ToolBarStyler: TAdvToolBarOfficeStyler\n"
    L"  end\n"
    L"  object PagerStyler: TAdvOfficePagerOfficeStyler\n"
    L"  end\n"
    L"  object PanelStyler: TAdvPanelStyler\n"
    L"  end\n"
    L"  object BarStyler: TAdvOfficeStatusBarOfficeStyler\n"
    L"  end\n"
    L"  object Ribbon: TAdvToolBarPager\n"
    L"    Width = 330\n"
    L"    Height = 125\n"
    L"    Caption.Caption = 'Style'\n"
    L"    ActivePage = Page\n"
    L"    ToolBarStyler = ToolBarStyler\n"
    L"    ShowHelpButton = False\n"
    L"    object Page: TAdvPage\n"
    L"      Caption = 'Script'\n"
    L"      object Group: TAdvToolBar\n"
    L"        Left = 3\n"
    L"        Top = 3\n"
    L"        Caption = 'Group'\n"
    L"        ShowCaption = True\n"
    L"        ShowRightHandle = False\n"
    L"        object Button: TAdvGlowButton\n"
    L"          Left = 2\n"
    L"          Top = 2\n"
    L"          Width = 60\n"
    L"          Height = 30\n"
    L"          Caption = 'Glow'\n"
    L"        end\n"
    L"      end\n"
    L"    end\n"
    L"    object Other: TAdvPage\n"
    L"      Caption = 'Units'\n"
    L"    end\n"
    L"  end\n"
    L"  object OfficePager: TAdvOfficePager\n"
    L"    Left = 0\n"
    L"    Top = 125\n"
    L"    Width = 330\n"
    L"    Height = 150\n"
    L"    ActivePage = StepPage\n"
    L"    AdvOfficePagerStyler = PagerStyler\n"
    L"    object StepPage: TAdvOfficePage\n"
    L"      Caption = 'Steps'\n"
    L"      object Panel: TAdvPanel\n"
    L"        Left = 0\n"
    L"        Top = 0\n"
    L"        Width = 160\n"
    L"        Height = 100\n"
    L"        Styler = PanelStyler\n"
    L"        Caption.Visible = True\n"
    L"        Caption.Text = 'Panel'\n"
    L"        Text = 'Step'\n"
    L"      end\n"
    L"    end\n"
    L"    object UnitsPage: TAdvOfficePage\n"
    L"      Caption = 'Units'\n"
    L"    end\n"
    L"  end\n"
    L"  object StatusBar: TAdvOfficeStatusBar\n"
    L"    Left = 0\n"
    L"    Top = 280\n"
    L"    Width = 330\n"
    L"    Height = 20\n"
    L"    Styler = BarStyler\n"
    L"  end\n"
    L"end\n";

}  // namespace

TEST(StylesSheet, SavesEveryNamedStyleSideBySide) {
    RegisterOfficeClasses();
    // The Windows 7 style turns on the program-wide scenic flag, which
    // reshapes every later application menu: it goes back as it was.
    const bool scenic = Win7ScenicRibbonFlag();
    TScopeExit restoreScenic([&] { SetWin7ScenicRibbonFlag(scenic); });
    auto* form = Create<TAdvToolBarForm>(nullptr, 0);
    TScopeExit freeForm([&] { Free(form); });
    ReadComponentText(kStyleForm, form);
    auto* ribbon = dynamic_cast<TAdvToolBarPager*>(form->FindComponent(L"Ribbon"));
    auto* bar = dynamic_cast<TAdvOfficeStatusBar*>(form->FindComponent(L"StatusBar"));
    auto* pagerStyler = dynamic_cast<TAdvOfficePagerOfficeStyler*>(form->FindComponent(L"PagerStyler"));
    auto* panelStyler = dynamic_cast<TAdvPanelStyler*>(form->FindComponent(L"PanelStyler"));
    auto* barStyler = dynamic_cast<TAdvOfficeStatusBarOfficeStyler*>(form->FindComponent(L"BarStyler"));
    auto* toolBarStyler = dynamic_cast<TAdvToolBarOfficeStyler*>(form->FindComponent(L"ToolBarStyler"));
    ASSERT_TRUE(ribbon && bar && pagerStyler && panelStyler && barStyler && toolBarStyler);
    bar->GetPanels()->Add()->SetWidth(120);
    bar->GetPanels()->Add()->SetWidth(200);
    bar->GetPanels()->Items(0)->SetText(L"Status");
    IKelmStyle* stylers[] = {toolBarStyler, pagerStyler, panelStyler, barStyler};

    std::vector<TKelmStyle> styles;
    for (int i = tsOffice2003Blue; i <= tsOffice2010Black; ++i)
        if (i != tsCustom) styles.push_back(static_cast<TKelmStyle>(i));
    auto first = RenderControl(form, clWhite);
    const int w = first->Width(), h = first->Height(), columns = 5;
    const int rows = (static_cast<int>(styles.size()) + columns - 1) / columns;
    MemoryBitmap sheet(columns * (w + 4), rows * (h + 4), clWhite);
    TColor lastBarPixel = clNone;
    int i = 0, differing = 0;
    for (TKelmStyle style : styles) {
        for (IKelmStyle* s : stylers) s->SetComponentStyle(style);
        ribbon->GetCaption()->SetCaption(GetEnumName(TypeInfo<TKelmStyle>(), style));
        auto bmp = RenderControl(form, clWhite);
        ASSERT_EQ(bmp->Width(), w);
        BitBlt(sheet.DC(), (i % columns) * (w + 4), (i / columns) * (h + 4), w, h, bmp->DC(), 0, 0, SRCCOPY);
        // Each style looks its own: the middle of the status bar changes
        // colour from one style to the next in most of them.
        RECT wr;
        GetWindowRect(form->GetHandle(), &wr);
        TPoint mid = bar->ClientToScreen(TPoint(bar->GetWidth() / 2, bar->GetHeight() / 2));
        TColor px = bmp->Pixel(mid.X - wr.left, mid.Y - wr.top);
        if (px != lastBarPixel) ++differing;
        lastBarPixel = px;
        ++i;
    }
    EXPECT_GE(differing, static_cast<int>(styles.size()) / 2);
    String dir = BuildFolder() + L"\\screenshots";
    CreateDirectoryW(dir.c_str(), nullptr);
    EXPECT_TRUE(sheet.SavePng(dir + L"\\Styles.png"));
}

TEST(ColourTones, LeavingTheStatusBarsTonesGivesItsStylerItsOwnStyleBack) {
    RegisterOfficeClasses();
    ShownForm shown(300, 60);
    auto* styler = new TAdvOfficeStatusBarOfficeStyler(shown.Form);
    styler->AfterConstruction();
    styler->SetStyle(AdvOfficeStatusBarStylers::psOffice2007Luna);
    auto* bar = new TAdvOfficeStatusBar(shown.Form);
    bar->AfterConstruction();
    bar->SetParent(shown.Form);
    bar->SetStyler(styler);
    TColorTones tones;
    MakeMetroTones(true, RGB(0, 114, 198), tones);
    bar->SetColorTones(tones);
    EXPECT_TRUE(bar->GetMetro());
    EXPECT_EQ(styler->GetPanelAppearanceLight()->GetColor(), tones.Background.BrushColor);
    EXPECT_EQ(styler->GetPanelAppearanceDark()->GetColor(), tones.Foreground.BrushColor);
    TColorTones empty;
    MakeEmptyTones(empty);
    bar->SetColorTones(empty);
    EXPECT_FALSE(bar->GetMetro());
    EXPECT_EQ(styler->GetStyle(), AdvOfficeStatusBarStylers::psOffice2007Luna);
    EXPECT_EQ(TableText(styler), TableOf<TAdvOfficeStatusBarOfficeStyler>(AdvOfficeStatusBarStylers::psOffice2007Luna));
}
