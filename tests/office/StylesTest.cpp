// The stylers side by side: following the machine's office theme through
// the theme notifier and each styler's notifier window, leaving the notifier
// when a styler goes, and a sheet of every named style on one small ribbon
// form with its office pager, panel and status bar.
#include <gtest/gtest.h>

#include "AdvOfficePagerStylers.h"
#include "AdvOfficeStatusBar.h"
#include "AdvOfficeStatusBarStylers.h"
#include "AdvPanel.h"
#include "AdvPreviewMenuStylers.h"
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
        auto* s = Create<S>(form);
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

// A styler read with a form that has no window yet makes no window of its
// own then (it would need a hidden parking window): its window is made with
// the form's, registered with the notifier then, and hears the theme.
TEST(ThemeFollowing, AStylersWindowIsMadeWithItsFormsAndRegisteredThen) {
    RegisterOfficeClasses();
    TThemeNotifier* notifier = ThemeNotifierInstance(nullptr);
    TForm* form = Create<TForm>(nullptr, 0);
    TScopeExit freeForm([&] { Free(form); });
    auto* s = Create<TThemedToolBarStyler>(form);
    s->Loading();
    s->SetAutoThemeAdapt(true);
    s->Loaded();
    EXPECT_EQ(s->GetStyle(), bsOffice2010Black);
    EXPECT_EQ(s->GetThemeNotifier(), notifier);
    TWinControl* window = s->GetNotifierWindow();
    EXPECT_FALSE(window->HandleAllocated());
    form->HandleNeeded();
    ASSERT_TRUE(window->HandleAllocated());
    HWND wnd = window->GetHandle();
    EXPECT_EQ(GetParent(wnd), form->GetHandle());
    EXPECT_TRUE(notifier->IsWindowRegistered(wnd));
    s->Theme = ot2007Silver;
    SendMessageW(wnd, WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(s->GetStyle(), bsOffice2007Silver);
    // Turned off before the form's window is made, it stays unmade and unregistered.
    auto* off = Create<TThemedToolBarStyler>(form);
    TForm* second = Create<TForm>(nullptr, 0);
    TScopeExit freeSecond([&] { Free(second); });
    auto* later = Create<TThemedToolBarStyler>(second);
    later->Loading();
    later->SetAutoThemeAdapt(true);
    later->Loaded();
    later->SetAutoThemeAdapt(false);
    second->HandleNeeded();
    EXPECT_FALSE(later->GetNotifierWindow()->HandleAllocated());
    EXPECT_FALSE(notifier->IsWindowRegistered(later->GetNotifierWindow()->GetHandle()));
    Free(off);
    Free(s);
    EXPECT_FALSE(notifier->IsWindowRegistered(wnd));
}

TEST(ThemeFollowing, ThePagerStylerRegistersOnceAndUnregistersWhenTurnedOff) {
    RegisterOfficeClasses();
    TThemeNotifier* notifier = ThemeNotifierInstance(nullptr);
    TForm* form = Create<TForm>(nullptr, 0);
    TScopeExit freeForm([&] { Free(form); });
    auto* s = Create<TThemedPagerStyler>(form);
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
// The named styles' tables, value for value: fingerprints of what each style
// gives a fresh styler, and of what one styler holds after each style in
// turn (a style leaves some values of the one before). They pin the tables
// as they stood before they were rewritten as data.

namespace {

// Fresh styles in the order of the enumeration, then the same in turn.
const std::vector<uint64_t> kPagerFingerprints = {
    0x8C391289D88A4958ull, 0x07687307625E0549ull, 0x1A88B110A0A438FDull, 0x54B7D2FACAED7F48ull,
    0x7DF5413DD6FFF325ull, 0x5BA1F55158B9F814ull, 0x91A053B818352C6Aull, 0xD57D645FFC94F325ull,
    0x7DF5413DD6FFF325ull, 0x38FCAE8391E0F7CEull, 0x443A51BC7983A4BFull, 0x8E93E965D40A1635ull,
    0xF8E32CD5C26A37EAull, 0x5D39F02FCFF13A5Dull, 0x89B88BA39929DF84ull, 0x966776AAA97CF4D5ull,
    0x8C391289D88A4958ull, 0x07687307625E0549ull, 0x1A88B110A0A438FDull, 0x54B7D2FACAED7F48ull,
    0x7DF5413DD6FFF325ull, 0x5BA1F55158B9F814ull, 0x9C05BF79E61E2FFCull, 0x5134F8381868E082ull,
    0x5134F8381868E082ull, 0x971FFDABA54D2C58ull, 0x8F926BE2496C9B96ull, 0x4C2EEF50C0B9AE20ull,
    0x6B80E7DF74EDADBCull, 0x06FFF07C98F9936Cull, 0x985D1AF6A3BF3345ull, 0x2FADEB8EEC1E8320ull,
};
const std::vector<uint64_t> kMenuFingerprints = {
    0x5B37E8982E39AA7Full, 0x002B67F51D956DFFull, 0xEB5AC0A765D34AA3ull, 0x889F968AAA62CB23ull,
    0x999F5A4022207243ull, 0x433E24BEE2DE286Bull, 0xB7756329E43F35ABull, 0xBF439CC5511F80DAull,
    0x9724149BD09F3723ull, 0xE4D409B3EB85BFBAull, 0x9558BFE84AF489C7ull, 0xDE67AC6B733A50AAull,
    0xAC8348C46C052D57ull, 0x3593EA4E966BBD3Aull, 0x360B22D26AF6E44Full, 0x96949AE46A35FC45ull,
    0x3128132AD1511D7Cull, 0x5B37E8982E39AA7Full, 0x002B67F51D956DFFull, 0xEB5AC0A765D34AA3ull,
    0x317A1A654A332CFFull, 0x999F5A4022207243ull, 0x433E24BEE2DE286Bull, 0xC3344853F14D50A7ull,
    0xFA0EB5713F8269BDull, 0xFA0EB5713F8269BDull, 0xE0EC6A0FCED1CCF6ull, 0x9558BFE84AF489C7ull,
    0x1C349FE293B82E7Eull, 0x9A2815A260839ACBull, 0xFF5E606038FDAACEull, 0x3BE1E955A39AE5CBull,
    0xBF9D9DAB8B421EB1ull, 0x0439F298BC2E56D8ull,
};
const uint64_t kScenicMenuFingerprint = 0x17D79E5E2F796B09ull;

uint64_t Fingerprint(const String& Text) {
    uint64_t h = 14695981039346656037ull;
    for (wchar_t c : Text) h = (h ^ uint16_t(c)) * 1099511628211ull;
    return h;
}

// Round edges and the blend factor are not streamed.
String PagerTableText(TAdvOfficePagerOfficeStyler* S) {
    return TableText(S) + L"RoundEdges " + IntToStr(int(S->GetRoundEdges())) + L"\nBlendFactor " +
           IntToStr(S->GetBlendFactor()) + L"\n";
}

// The fingerprint of each style on a fresh styler, then of each style taken
// in turn by one styler; Text makes the table text of a styler.
template <class S, class E, class F>
void CheckFingerprints(int Count, F Text, const std::vector<uint64_t>& Expected) {
    ASSERT_EQ(Expected.size(), size_t(2 * Count));
    S chain(nullptr);
    for (int i = 0; i < 2 * Count; ++i) {
        E style = static_cast<E>(i % Count);
        String text;
        if (i < Count) {
            S fresh(nullptr);
            fresh.SetStyle(style);
            text = Text(&fresh);
        } else {
            chain.SetStyle(style);
            text = Text(&chain);
        }
        EXPECT_EQ(Fingerprint(text), Expected[i])
            << (i < Count ? "fresh " : "in turn ") << GetEnumName(TypeInfo<E>(), style) << ":\n" << text;
    }
}

}  // namespace

TEST(NamedStyles, EveryPagerStyleSetsTheValuesItAlwaysSet) {
    RegisterOfficeClasses();
    CheckFingerprints<TAdvOfficePagerOfficeStyler, TOfficePagerStyle>(
        16, [](TAdvOfficePagerOfficeStyler* s) { return PagerTableText(s); }, kPagerFingerprints);
}

TEST(NamedStyles, EveryApplicationMenuStyleSetsTheValuesItAlwaysSet) {
    RegisterOfficeClasses();
    auto text = [](TAdvPreviewMenuOfficeStyler* s) { return TableText(s); };
    // The Windows 7 record follows the process-wide scenic switch.
    const bool was = Win7ScenicRibbonFlag();
    TScopeExit restore([&] { SetWin7ScenicRibbonFlag(was); });
    SetWin7ScenicRibbonFlag(false);
    CheckFingerprints<TAdvPreviewMenuOfficeStyler, TPreviewMenuStyle>(17, text, kMenuFingerprints);
    // The scenic Windows 7 look has a table of its own.
    TAdvPreviewMenuOfficeStyler s(nullptr);
    SetWin7ScenicRibbonFlag(true);
    s.SetStyle(AdvPreviewMenuStylers::psWindows7);
    EXPECT_EQ(Fingerprint(TableText(&s)), kScenicMenuFingerprint) << TableText(&s);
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
    // The ribbon's styles turn the process-wide scenic switch on and off, the
    // last one on: the tests after this one find it as it was.
    const bool wasScenic = Win7ScenicRibbonFlag();
    TScopeExit restoreScenic([&] { SetWin7ScenicRibbonFlag(wasScenic); });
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

TEST(ColourTones, TheStatusBarsStylerTakesItsStyleBackWhenTheStyleIsSetAfterTheTones) {
    RegisterOfficeClasses();
    ShownForm shown(300, 60);
    auto* styler = Create<TAdvOfficeStatusBarOfficeStyler>(shown.Form);
    styler->SetStyle(AdvOfficeStatusBarStylers::psOffice2007Luna);
    auto* bar = Create<TAdvOfficeStatusBar>(shown.Form);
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
    styler->SetComponentStyle(tsOffice2010Blue);
    styler->SetComponentStyle(tsOffice2007Luna);
    EXPECT_EQ(TableText(styler), TableOf<TAdvOfficeStatusBarOfficeStyler>(AdvOfficeStatusBarStylers::psOffice2007Luna));
}
