// The minimized ribbon: collapsing and restoring, the floating window with a
// clone of the active page, its hiding and release, and the state stored in
// an ini file and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AdvMinimizedRibbon.h"
#include "AdvQuickAccessToolBar.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "FaultingHeap.h"
#include "VictimFreer.h"
#include "IniFiles.h"
#include "RibbonClasses.h"
#include "Streaming.h"
#include "TestSupport.h"
#include "WindowTest.h"

using namespace testsupport;

class TMinimizedTestForm : public TAdvToolBarForm {
    T_PUBLISHED_CLASS(TMinimizedTestForm, TAdvToolBarForm)
public:
    TMinimizedTestForm() : TAdvToolBarForm(nullptr, 0) {}
    void PagerCollaps(TObject*) { ++Collapses; }
    void PagerExpand(TObject*) { ++Expands; }
    TAdvToolBarPager* Pager() { return dynamic_cast<TAdvToolBarPager*>(FindComponent(L"ToolBarPager")); }
    int Collapses = 0;
    int Expands = 0;
};

T_PUBLISHED(TMinimizedTestForm) {
    P.Method(L"PagerCollaps", &C::PagerCollaps);
    P.Method(L"PagerExpand", &C::PagerExpand);
}

namespace {

String FormText(const String& PersistenceLines) {
    return L"object MinimizedTestForm: TMinimizedTestForm\n"
           L"  Left = 440\n"
           L"  Top = 280\n"
           L"  ClientWidth = 520\n"
           L"  ClientHeight = 260\n"
           L"  object AdvToolBarOfficeStyler: TAdvToolBarOfficeStyler\n"
           L"    Style = bsOffice2007Luna\n"
           L"  end\n"
           L"  object ToolBarPager: TAdvToolBarPager\n"
           L"    Left = 0\n"
           L"    Top = 0\n"
           L"    Width = 520\n"
           L"    Height = 130\n"
           L"    Align = alTop\n"
           L"    ActivePage = ScriptTools\n"
           L"    Caption.Caption = 'Minimized ribbon'\n"
           L"    ToolBarStyler = AdvToolBarOfficeStyler\n"
           L"    ShowHelpButton = False\n" +
           PersistenceLines +
           L"    OnCollaps = PagerCollaps\n"
           L"    OnExpand = PagerExpand\n"
           L"    object ScriptTools: TAdvPage\n"
           L"      Caption = 'Script'\n"
           L"      object RunToolBar: TAdvToolBar\n"
           L"        Left = 3\n"
           L"        Top = 3\n"
           L"        Caption = 'Run'\n"
           L"        ShowRightHandle = False\n"
           L"        object RunButton: TAdvGlowButton\n"
           L"          Left = 2\n"
           L"          Top = 2\n"
           L"          Width = 60\n"
           L"          Height = 60\n"
           L"          Caption = 'Run'\n"
           L"        end\n"
           L"      end\n"
           L"      object EditToolBar: TAdvToolBar\n"
           L"        Left = 100\n"
           L"        Top = 3\n"
           L"        Caption = 'Edit'\n"
           L"        ShowRightHandle = False\n"
           L"        object AddButton: TAdvGlowButton\n"
           L"          Left = 2\n"
           L"          Top = 2\n"
           L"          Width = 60\n"
           L"          Height = 60\n"
           L"          Caption = 'Add'\n"
           L"        end\n"
           L"      end\n"
           L"    end\n"
           L"    object UnitsTools: TAdvPage\n"
           L"      Caption = 'Units'\n"
           L"    end\n"
           L"    object AdvQuickAccessToolBar: TAdvQuickAccessToolBar\n"
           L"    end\n"
           L"  end\n"
           L"end\n";
}

class MinimizedRibbonTest : public ::testing::Test {
protected:
    void Open(const String& PersistenceLines = L"") {
        RegisterRibbonClasses();
        Form = new TMinimizedTestForm();
        ReadComponentText(FormText(PersistenceLines), Form);
        Pager = Form->Pager();
        ASSERT_NE(Pager, nullptr);
        Form->Show();
        ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    }
    void Close() {
        Free(Form);
        Form = nullptr;
        Pager = nullptr;
    }
    void TearDown() override { Close(); }
    template <class T>
    T* Find(const wchar_t* Name) {
        return dynamic_cast<T*>(Form->FindComponent(Name));
    }
    void Click(int X, int Y, bool Double = false) {
        SendMouse(Pager, WM_MOUSEMOVE, X, Y);
        SendMouse(Pager, Double ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, X, Y, MK_LBUTTON);
        SendMouse(Pager, WM_LBUTTONUP, X, Y);
        PumpPending();
    }
    TPoint TabCentre(int Index) {
        TRect r = Pager->GetTabRect(Index);
        return TPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    }

    TMinimizedTestForm* Form = nullptr;
    TAdvToolBarPager* Pager = nullptr;
};

TEST_F(MinimizedRibbonTest, CollapseKeepsTheTabRowAndRestoresTheExactHeight) {
    Open();
    int height = Pager->GetHeight();
    Pager->Collaps();
    EXPECT_FALSE(Pager->GetExpanded());
    EXPECT_EQ(Pager->GetHeight(), Pager->GetTabRowRect().Bottom);
    Pager->Collaps();  // nothing more
    EXPECT_EQ(Form->Collapses, 1);
    Pager->Expand();
    Pager->Expand();
    EXPECT_TRUE(Pager->GetExpanded());
    EXPECT_EQ(Pager->GetHeight(), height);
    EXPECT_EQ(Form->Expands, 1);

    // With the quick-access toolbar below, its row stays and comes back.
    Pager->SetShowQATBelow(true);
    int row = Pager->GetCaption()->GetHeight() - 2;
    EXPECT_EQ(Pager->GetHeight(), height + row);
    Pager->Collaps();
    EXPECT_EQ(Pager->GetHeight(), Pager->GetTabRowRect().Bottom + row);
    Pager->Expand();
    EXPECT_EQ(Pager->GetHeight(), height + row);
}

TEST_F(MinimizedRibbonTest, DoubleClickOnTheActiveTabTogglesAndATabClickOpensTheFloatingRibbon) {
    Open();
    TPoint tab0 = TabCentre(0);
    Click(tab0.X, tab0.Y);
    Click(tab0.X, tab0.Y, true);
    ASSERT_FALSE(Pager->GetExpanded());

    // A click on a tab of the minimized ribbon opens its page in the
    // floating window, the groups moved onto a clone.
    auto* page = Find<TAdvPage>(L"ScriptTools");
    auto* run = Find<TAdvToolBar>(L"RunToolBar");
    auto* edit = Find<TAdvToolBar>(L"EditToolBar");
    Click(tab0.X, tab0.Y);
    TMinimizedRibbonWindow* win = Pager->GetMinimizedRibbonWindow();
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->IsFloatingRibbonShowing(); }));
    TAdvPage* clone = page->GetSelfClone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(win->GetAdvPage(), clone);
    // A pop-up of the form's (no window of its own elsewhere), with the
    // platform's shadow.
    const LONG_PTR style = GetWindowLongPtrW(win->GetHandle(), GWL_STYLE);
    EXPECT_NE(style & WS_POPUP, 0);
    EXPECT_EQ(style & WS_CHILD, 0);
    EXPECT_EQ(GetWindowLongPtrW(win->GetHandle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_NE(GetClassLongPtrW(win->GetHandle(), GCL_STYLE) & CS_DROPSHADOW, 0u);
    EXPECT_NE(GetWindow(win->GetHandle(), GW_OWNER), nullptr);
    EXPECT_EQ(run->GetParent(), clone);
    EXPECT_EQ(edit->GetParent(), clone);
    // Both pages list the groups, in the page's order, while they sit on the
    // clone; nothing was moved out of or into either list on the way.
    ASSERT_EQ(page->GetAdvToolBarCount(), 2);
    ASSERT_EQ(clone->GetAdvToolBarCount(), 2);
    TAdvToolBar* first = page->GetAdvToolBars(0);
    EXPECT_EQ(clone->GetAdvToolBars(0), first);
    EXPECT_EQ(clone->GetAdvToolBars(1), page->GetAdvToolBars(1));
    EXPECT_FALSE(page->FCloning);
    EXPECT_FALSE(clone->FCloning);
    // Below the tab row, on the screen.
    TPoint below = Pager->ClientToScreen(TPoint(0, Pager->GetTabRowRect().Bottom));
    EXPECT_EQ(win->GetTop(), below.Y);
    EXPECT_GT(win->GetHeight(), 40);
    // Opening again reuses the window and its clone.
    Pager->ShowFloatingRibbon();
    EXPECT_EQ(Pager->GetMinimizedRibbonWindow(), win);
    EXPECT_EQ(page->GetSelfClone(), clone);

    // Screen picture: minimized, with the floating ribbon open.
    {
        TRect r = Form->GetBoundsRect();
        MemoryBitmap shot(r.Width(), r.Height());
        HDC screen = GetDC(nullptr);
        BitBlt(shot.DC(), 0, 0, r.Width(), r.Height(), screen, r.Left, r.Top, SRCCOPY);
        ReleaseDC(nullptr, screen);
        CreateDirectoryW((BuildFolder() + L"\\screenshots").c_str(), nullptr);
        EXPECT_TRUE(shot.SavePng(BuildFolder() + L"\\screenshots\\MinimizedRibbon.png"));
    }

    // Closing gives every group back to its page.
    Pager->HideFloatingRibbon();
    EXPECT_EQ(Pager->GetMinimizedRibbonWindow(), nullptr);
    EXPECT_EQ(page->GetSelfClone(), nullptr);
    EXPECT_EQ(run->GetParent(), page);
    EXPECT_EQ(edit->GetParent(), page);
    EXPECT_EQ(page->GetAdvToolBarCount(), 2);
    // Double click again restores.
    Click(tab0.X, tab0.Y, true);
    EXPECT_TRUE(Pager->GetExpanded());
}

// A real click through the system's input queue at a point of the screen.
void RealClick(TPoint Screen) {
    SetCursorPos(Screen.X, Screen.Y);
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
}

// Dark pixels of the expand/collapse button's picture (the arrow and the
// pin differ in how many they have).
int PictureInk(TAdvGlowButton* Button) {
    auto shot = RenderControl(Button, clWhite);
    return shot->Count(RGB(60, 60, 60), TRect(0, 0, shot->Width(), shot->Height()));
}

// With the ribbon minimized, a click on another tab while the floating
// ribbon shows one page opens it with the other page's groups; meanwhile
// the expand/collapse button shows a pin and a click on it changes nothing.
TEST_F(MinimizedRibbonTest, RealClicksMoveTheFloatingRibbonToAnotherPage) {
    Open();
    auto* units = Find<TAdvPage>(L"UnitsTools");
    auto* runs = Create<TAdvToolBar>(Form);
    runs->SetName(L"UnitsToolBar");
    runs->SetCaption(L"Units");
    runs->SetParent(units);
    Pager->SetShowExpandCollapsButton(true);
    Pager->SetActivePageIndex(0);
    Pager->Collaps();
    TAdvGlowButton* button = Pager->GetExpandCollapsButton();
    ASSERT_NE(button, nullptr);
    int collapsedInk = PictureInk(button);
    SetForegroundWindow(Form->GetHandle());
    PumpPending();

    RealClick(Pager->ClientToScreen(TabCentre(0)));
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->IsFloatingRibbonShowing(); }));
    EXPECT_EQ(Find<TAdvToolBar>(L"RunToolBar")->GetParent(), Find<TAdvPage>(L"ScriptTools")->GetSelfClone());
    int pinInk = PictureInk(button);
    EXPECT_NE(pinInk, collapsedInk);

    // The button does nothing while the floating ribbon shows.
    TRect b = button->GetBoundsRect();
    SendMouse(button, WM_LBUTTONDOWN, b.Width() / 2, b.Height() / 2, MK_LBUTTON);
    SendMouse(button, WM_LBUTTONUP, b.Width() / 2, b.Height() / 2);
    PumpPending();
    EXPECT_FALSE(Pager->GetExpanded());

    RealClick(Pager->ClientToScreen(TabCentre(1)));
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetActivePageIndex() == 1 && Pager->IsFloatingRibbonShowing(); }));
    EXPECT_EQ(runs->GetParent(), units->GetSelfClone());
    EXPECT_EQ(Pager->GetMinimizedRibbonWindow()->GetAdvPage(), units->GetSelfClone());
    EXPECT_EQ(Find<TAdvToolBar>(L"RunToolBar")->GetParent(), Find<TAdvPage>(L"ScriptTools"));
    EXPECT_EQ(PictureInk(button), pinInk);

    Pager->HideFloatingRibbon();
    EXPECT_EQ(PictureInk(button), collapsedInk);
    Pager->Expand();
}

TEST_F(MinimizedRibbonTest, GroupsOnTheFloatingRibbonAskThePageTheyWereTakenFrom) {
    Open();
    TTabGroupItem* tabGroup = Pager->GetTabGroups()->Add();
    tabGroup->SetCaption(L"Tools");
    tabGroup->SetTabIndexStart(0);
    tabGroup->SetTabIndexEnd(0);
    Pager->SetShowDisabledControlsHint(true);
    Pager->Collaps();
    Pager->ShowFloatingRibbon();
    auto* page = Find<TAdvPage>(L"ScriptTools");
    auto* run = Find<TAdvToolBar>(L"RunToolBar");
    ASSERT_NE(page->GetSelfClone(), nullptr);
    ASSERT_EQ(run->GetParent(), page->GetSelfClone());
    // The copy stands for the page: the tab group it belongs to, the pager's
    // hint setting.
    IAdvToolBarPage* owning = run->GetOwningPage();
    EXPECT_EQ(owning, static_cast<IAdvToolBarPage*>(page));
    ASSERT_NE(owning, nullptr);
    EXPECT_NE(owning->PageTabGroupAppearance(), nullptr);
    EXPECT_TRUE(owning->PageShowDisabledControlsHint());
    // The page inside the pager copies nothing.
    EXPECT_EQ(static_cast<IAdvToolBarPage*>(page)->PageCopiedFrom(), nullptr);
    Pager->HideFloatingRibbon();
    EXPECT_EQ(run->GetOwningPage(), static_cast<IAdvToolBarPage*>(page));
}

TEST_F(MinimizedRibbonTest, HiddenStateLeavesTheCaptionBarAndGivesEverythingBack) {
    Open();
    auto* qat = Find<TAdvQuickAccessToolBar>(L"AdvQuickAccessToolBar");
    int height = Pager->GetHeight();
    Pager->SetHideState(true);
    EXPECT_EQ(Pager->GetHeight(), Pager->GetCaption()->GetHeight());
    EXPECT_FALSE(qat->GetVisible());
    Pager->SetHideState(true);
    Pager->SetHideState(false);
    EXPECT_EQ(Pager->GetHeight(), height);
    EXPECT_TRUE(qat->GetVisible());
}

struct HideAnswer {
    bool Allow = false;
    int Asked = 0;
    void Hide(TObject*, bool& CanHide) {
        ++Asked;
        CanHide = Allow;
    }
};

TEST_F(MinimizedRibbonTest, RefusedHideKeepsTheTimerAskingUntilAnAllowedTickReleases) {
    Open();
    Pager->Collaps();
    Pager->ShowFloatingRibbon();
    TMinimizedRibbonWindow* win = Pager->GetMinimizedRibbonWindow();
    ASSERT_NE(win, nullptr);
    // Set up as a pop-up of the pager's that only the pager closes.
    EXPECT_EQ(win->GetParent(), Pager);
    EXPECT_TRUE(win->GetBorderIcons().Empty());
    EXPECT_TRUE(static_cast<bool>(win->OnCloseQuery));
    EXPECT_TRUE(static_cast<bool>(win->OnClose));
    EXPECT_EQ(GetWindowLongW(win->GetHandle(), GWL_STYLE) & WS_CHILD, 0);
    HideAnswer answer;
    Pager->OnFloatingRibbonHide = TRibbonHideEvent(&answer, &HideAnswer::Hide);
    Pager->HideFloatingRibbon();
    EXPECT_EQ(answer.Asked, 1);
    EXPECT_EQ(Pager->GetMinimizedRibbonWindow(), win);

    // As after a deactivation: refused, the hide timer keeps asking.
    win->GetHideTimer()->SetEnabled(true);
    ASSERT_TRUE(PumpAppUntil([&] { return answer.Asked >= 4; }));
    EXPECT_TRUE(win->GetHideTimer()->GetEnabled());
    EXPECT_TRUE(win->GetVisible());

    // Allowed at a later tick: hidden then, freed afterwards by the pager.
    answer.Allow = true;
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetMinimizedRibbonWindow() == nullptr; }));
    EXPECT_EQ(Find<TAdvToolBar>(L"RunToolBar")->GetParent(), Find<TAdvPage>(L"ScriptTools"));
    Pager->OnFloatingRibbonHide = TRibbonHideEvent();
}

// Expanding asks to hide the floating ribbon like any other close: when the
// answer is no, the window and the groups on it stay until a hide is let go.
TEST_F(MinimizedRibbonTest, ExpandLeavesAFloatingRibbonWhoseHideWasRefused) {
    Open();
    Pager->Collaps();
    Pager->ShowFloatingRibbon();
    TMinimizedRibbonWindow* win = Pager->GetMinimizedRibbonWindow();
    ASSERT_NE(win, nullptr);
    HideAnswer answer;
    Pager->OnFloatingRibbonHide = TRibbonHideEvent(&answer, &HideAnswer::Hide);
    Pager->Expand();
    EXPECT_EQ(answer.Asked, 1);
    EXPECT_TRUE(Pager->GetExpanded());
    EXPECT_EQ(Pager->GetMinimizedRibbonWindow(), win);
    EXPECT_NE(Find<TAdvPage>(L"ScriptTools")->GetSelfClone(), nullptr);
    answer.Allow = true;
    Pager->HideFloatingRibbon();
    EXPECT_EQ(Pager->GetMinimizedRibbonWindow(), nullptr);
    EXPECT_EQ(Find<TAdvToolBar>(L"RunToolBar")->GetParent(), Find<TAdvPage>(L"ScriptTools"));
    Pager->OnFloatingRibbonHide = TRibbonHideEvent();
}

// The hide timer's tick asks the pager's OnFloatingRibbonHide, whose
// handler frees the pager (and the window with it) or the whole form:
// nothing of either is touched after.
TEST_F(MinimizedRibbonTest, TheHideTicksHandlerFreesThePagerOrTheForm) {
    for (bool form : {false, true}) {
        const char* label = form ? "the form freed" : "the pager freed";
        SCOPED_TRACE(label);
        TFaultingHeapScope faulting(label);
        Open();
        Pager->Collaps();
        Pager->ShowFloatingRibbon();
        TMinimizedRibbonWindow* win = Pager->GetMinimizedRibbonWindow();
        ASSERT_NE(win, nullptr);
        TVictimFreer freer;
        freer.Victim = form ? static_cast<TComponent*>(Form) : Pager;
        TFreeGuard victimAlive(freer.Victim), windowAlive(win);
        Pager->OnFloatingRibbonHide = TRibbonHideEvent(&freer, &TVictimFreer::CanHide);
        win->GetHideTimer()->SetEnabled(true);
        EXPECT_TRUE(PumpAppUntil([&] { return freer.Calls > 0; }));
        PumpPending();
        EXPECT_EQ(freer.Calls, 1);
        EXPECT_TRUE(victimAlive.Freed());
        EXPECT_TRUE(windowAlive.Freed());
        Pager = nullptr;
        if (form) Form = nullptr;
        Close();
    }
}

TEST_F(MinimizedRibbonTest, StateIsSavedOnCloseAndRestoredOnLoad) {
    TempDir dir;
    String ini = dir.File(L"ribbon.ini");
    String persistence = L"    Persistence.Enabled = True\n"
                         L"    Persistence.Location = plIniFile\n"
                         L"    Persistence.Key = '" +
                         ini +
                         L"'\n"
                         L"    Persistence.Section = 'Ribbon'\n";
    Open(persistence);
    EXPECT_TRUE(Pager->GetExpanded());
    Pager->Collaps();
    Close();
    {
        TIniFile file(ini);
        EXPECT_EQ(file.ReadInteger(L"Ribbon", L"Minimized", -1), 1);
        EXPECT_EQ(file.ReadInteger(L"Ribbon", L"ShowQATBelow", -1), 0);
    }
    Open(persistence);
    EXPECT_FALSE(Pager->GetExpanded());
    EXPECT_EQ(Form->Collapses, 1);
    Pager->Expand();
    Pager->SetShowQATBelow(true);
    Close();
    Open(persistence);
    EXPECT_TRUE(Pager->GetExpanded());
    EXPECT_TRUE(Pager->GetShowQATBelow());
    Close();

    // Without a section nothing is written.
    String other = dir.File(L"other.ini");
    Open(L"    Persistence.Enabled = True\n"
         L"    Persistence.Location = plIniFile\n"
         L"    Persistence.Key = '" +
         other + L"'\n");
    Pager->Collaps();
    Close();
    EXPECT_EQ(GetFileAttributesW(other.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A store that cannot be read never stops the form opening: the ribbon keeps
// its state; a file refused for its size or a damaged line says so through
// the application's exception handling and the form opens all the same,
// while a direct LoadState raises with the same message.
TEST_F(MinimizedRibbonTest, AStoreThatCannotBeReadLeavesTheStateAndTheFormOpens) {
    TempDir dir;
    static std::vector<String> shown;
    TShowExceptionStandIn show([](Exception& E) { shown.push_back(E.Message); });
    auto persistence = [](const String& Key) {
        return L"    Persistence.Enabled = True\n"
               L"    Persistence.Location = plIniFile\n"
               L"    Persistence.Key = '" +
               Key + L"'\n    Persistence.Section = 'Ribbon'\n";
    };
    TUnreadableStores stores(dir, "[Ribbon]\r\nMinimized=1\r\nShowQATBelow=1\r\n");
    for (const auto& c : stores.Cases()) {
        SCOPED_TRACE(StringToAnsi(c.Key));
        shown.clear();
        Open(persistence(c.Key));
        EXPECT_TRUE(Pager->GetExpanded());
        EXPECT_FALSE(Pager->GetShowQATBelow());
        if (c.Message.empty()) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0], c.Message);
            try {
                Pager->LoadState();
                ADD_FAILURE() << "a direct load said nothing";
            } catch (const EIniFileException& e) {
                EXPECT_EQ(e.Message, c.Message);
            }
            EXPECT_TRUE(Pager->GetExpanded());
        }
        Close();
    }
}

// The ribbon's state in the registry: a value of another type than the
// setting's reads as the default and the rest still loads; the form opens
// and the load says so once. Text where a number is kept reads as the
// default without a word, as it does from an ini file. A direct load reads
// the same and raises once at its end. A key that cannot be opened is said,
// and nothing is read or written anywhere else.
TEST_F(MinimizedRibbonTest, ARegistryValueOfAnotherTypeReadsAsTheDefaultAndTheFormOpens) {
    static std::vector<String> shown;
    TShowExceptionStandIn show([](Exception& E) { shown.push_back(E.Message); });
    const String key = L"Software\\CuebenchRibbonStoreTest" + IntToStr(static_cast<int>(GetCurrentProcessId()));
    TScopeExit cleanup([&] { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); });
    auto persistence = [](const String& Key) {
        return L"    Persistence.Enabled = True\n"
               L"    Persistence.Key = '" +
               Key + L"'\n    Persistence.Section = 'Ribbon'\n";
    };
    const uint32_t one = 1;
    std::vector<TRawRegistryValue> cases = OtherTypesThanANumber(1);
    const String textOne = L"one";
    cases.push_back({"text", REG_SZ, std::string(reinterpret_cast<const char*>(textOne.c_str()), 8)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
        WriteRawRegistryValue(key + L"\\Ribbon", L"Minimized", c);
        WriteRawRegistryValue(key + L"\\Ribbon", L"ShowQATBelow",
                              {"number", REG_DWORD, std::string(reinterpret_cast<const char*>(&one), 4)});
        shown.clear();
        Open(persistence(key));
        EXPECT_TRUE(Pager->GetExpanded());
        EXPECT_TRUE(Pager->GetShowQATBelow());
        if (c.Type == REG_SZ)
            EXPECT_TRUE(shown.empty());
        else
            EXPECT_EQ(shown, std::vector<String>{L"Invalid data type for 'Minimized'"});
        // A direct load does the same and raises the first once at its end.
        Pager->SetShowQATBelow(false);
        String raised;
        try {
            Pager->LoadState();
        } catch (const ERegistryException& e) {
            raised = e.Message;
        }
        EXPECT_EQ(raised, c.Type == REG_SZ ? String() : String(L"Invalid data type for 'Minimized'"));
        EXPECT_TRUE(Pager->GetExpanded());
        EXPECT_TRUE(Pager->GetShowQATBelow());
        Close();
    }
    // No key of that name can be made (a name past the system's bound).
    const String unopenable = L"Software\\" + String(300, L'k');
    shown.clear();
    Open(persistence(unopenable));
    EXPECT_TRUE(Pager->GetExpanded());
    EXPECT_EQ(shown, std::vector<String>{L"Failed to create key " + unopenable});
    Pager->Collaps();
    shown.clear();
    Close();
    EXPECT_EQ(shown, std::vector<String>{L"Failed to create key " + unopenable});
    HKEY stray = nullptr;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Ribbon", 0, KEY_READ, &stray), ERROR_SUCCESS);
    if (stray) RegCloseKey(stray);
}

// A state that cannot be saved as the ribbon goes (a file past the size
// bound) is said once; the form goes all the same.
TEST_F(MinimizedRibbonTest, AStateThatCannotBeSavedAtCloseIsSaid) {
    TempDir dir;
    static std::vector<String> shown;
    TShowExceptionStandIn show([](Exception& E) { shown.push_back(E.Message); });
    TUnreadableStores stores(dir, "[Ribbon]\r\nMinimized=0\r\n");
    const TUnreadableStores::TCase& large = stores.Cases()[2];
    Open(L"    Persistence.Enabled = True\n"
         L"    Persistence.Location = plIniFile\n"
         L"    Persistence.Key = '" +
         large.Key + L"'\n    Persistence.Section = 'Ribbon'\n");
    Pager->Collaps();
    shown.clear();
    Close();
    EXPECT_EQ(shown, std::vector<String>{large.Message});
}

// The stored state's collapse runs OnCollaps, whose handler may free the
// pager: the load reads nothing more of it.
TEST_F(MinimizedRibbonTest, ALoadWhoseCollapseFreesThePagerStops) {
    TempDir dir;
    const String ini = dir.File(L"ribbon.ini");
    TFaultingHeapScope faulting("the pager freed by OnCollaps");
    Open(L"    Persistence.Enabled = True\n"
         L"    Persistence.Location = plIniFile\n"
         L"    Persistence.Key = '" +
         ini + L"'\n    Persistence.Section = 'Ribbon'\n");
    {
        TIniFile file(ini);
        file.WriteInteger(L"Ribbon", L"Minimized", 1);
        file.WriteInteger(L"Ribbon", L"ShowQATBelow", 1);
        file.UpdateFile();
    }
    TVictimFreer freer;
    freer.Victim = Pager;
    TFreeGuard alive(Pager);
    Pager->OnCollaps = TNotifyEvent(&freer, &TVictimFreer::Notify);
    Pager->LoadState();
    EXPECT_EQ(freer.Calls, 1);
    EXPECT_TRUE(alive.Freed());
    Pager = nullptr;
    Close();
}

}  // namespace

// A release over another tab of a minimized ribbon opens that page in the
// floating ribbon (the press may have gone to a window closing meanwhile).
TEST_F(MinimizedRibbonTest, ReleaseOverAnotherTabOpensItsPage) {
    Open();
    Pager->Collaps();
    TPoint tab1 = TabCentre(1);
    SendMouse(Pager, WM_LBUTTONUP, tab1.X, tab1.Y);
    PumpPending();
    EXPECT_EQ(Pager->GetActivePageIndex(), 1);
    EXPECT_TRUE(Pager->IsFloatingRibbonShowing());
    EXPECT_NE(Find<TAdvPage>(L"UnitsTools")->GetSelfClone(), nullptr);
    Pager->HideFloatingRibbon();
    Pager->Expand();
}

// The release opens the page whichever button it is of.
TEST_F(MinimizedRibbonTest, ReleaseOfTheRightOrMiddleButtonOverAnotherTabOpensItsPage) {
    Open();
    Pager->Collaps();
    for (UINT up : {WM_RBUTTONUP, WM_MBUTTONUP}) {
        SCOPED_TRACE(up);
        int other = 1 - Pager->GetActivePageIndex();
        TPoint tab = TabCentre(other);
        SendMouse(Pager, up, tab.X, tab.Y);
        PumpPending();
        EXPECT_EQ(Pager->GetActivePageIndex(), other);
        EXPECT_TRUE(Pager->IsFloatingRibbonShowing());
    }
    Pager->HideFloatingRibbon();
    Pager->Expand();
}

// Leaving the pager for something over its tab area (a key tip, say) keeps
// the hot tab; leaving it for elsewhere does not.
TEST_F(MinimizedRibbonTest, LeavingOverTheTabAreaKeepsTheHotTab) {
    Open();
    int saved = GlowSpeed;
    GlowSpeed = 0;
    TPoint tab1 = TabCentre(1);
    SendMouse(Pager, WM_MOUSEMOVE, tab1.X, tab1.Y);
    ASSERT_EQ(Pager->GetHotPageIndex(), 1);
    TPoint over = Pager->ClientToScreen(tab1);
    SetCursorPos(over.X, over.Y);
    Pager->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Pager->GetHotPageIndex(), 1);
    TPoint away = Pager->ClientToScreen(TPoint(tab1.X, Pager->GetHeight() + 40));
    SetCursorPos(away.X, away.Y);
    Pager->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Pager->GetHotPageIndex(), -1);
    EXPECT_EQ(Pager->GetOldHotPageIndex(), 1);
    GlowSpeed = saved;
}

// A page leaving its pager while its clone shows in the floating ribbon
// (no other page could take over, so the window stays up) takes its groups
// back first; one freed takes them with it, and nothing is left to read it
// (on the faulting heap).
TEST_F(MinimizedRibbonTest, APageLeavingOrFreedWhileItsCloneFloatsTakesItsGroupsBack) {
    for (bool freed : {false, true}) {
        SCOPED_TRACE(freed);
        TFaultingHeapScope faulting;
        Open();
        auto* page = Find<TAdvPage>(L"ScriptTools");
        Find<TAdvPage>(L"UnitsTools")->SetTabEnabled(false);
        Pager->SetActivePageIndex(0);
        Pager->Collaps();
        Pager->ShowFloatingRibbon();
        ASSERT_NE(page->GetSelfClone(), nullptr);
        auto* run = Find<TAdvToolBar>(L"RunToolBar");
        ASSERT_EQ(run->GetParent(), page->GetSelfClone());
        if (freed) {
            Free(page);
            EXPECT_EQ(Find<TAdvToolBar>(L"RunToolBar"), nullptr);
            // Whatever group were left would ask the freed page for its look.
            if (auto* left = Find<TAdvToolBar>(L"EditToolBar")) left->GetOwningPage()->PageOnGlass();
        } else {
            page->SetParent(Form);
            EXPECT_EQ(run->GetParent(), page);
            EXPECT_EQ(Find<TAdvToolBar>(L"EditToolBar")->GetParent(), page);
            EXPECT_EQ(page->GetSelfClone(), nullptr);
            EXPECT_EQ(page->GetAdvToolBarCount(), 2);
        }
        EXPECT_EQ(Pager->GetMinimizedRibbonWindow(), nullptr);
        EXPECT_EQ(Pager->IndexOfPage(page), -1);
        PumpPending();
        Close();
    }
}

// With the ribbon minimized and the page's height changed, the groups take
// another height on the clone and again on the page: a group's OnResize run
// while the clone is made and shown, given back, or left for another page,
// or while the page leaves the pager, may free the clone, the floating
// window, the page or the pager, at any of its calls. Whatever lives then
// points at nothing that went: the pager at no freed window, the window at
// no freed clone, the page at no freed clone; and a page that lives keeps
// its groups, back on it once its clone went.
TEST_F(MinimizedRibbonTest, AGroupsOnResizeFreesTheCloneTheWindowThePageOrThePager) {
    enum TStep { sShow, sHide, sOtherPage, sRemovePage };
    enum TVictim { vClone, vWindow, vPage, vPager };
    static const char* const steps[] = {"shown", "hidden", "another page chosen", "page removed"};
    static const char* const victims[] = {"the clone", "the window", "the page", "the pager"};
    // Another page and the page's removal release the window as hiding
    // does: their rows free only what their own steps go on to touch.
    const std::vector<std::pair<TStep, std::vector<TVictim>>> rows = {
        {sShow, {vClone, vWindow, vPage, vPager}},
        {sHide, {vClone, vWindow, vPage, vPager}},
        {sOtherPage, {vWindow, vPager}},
        {sRemovePage, {vPage, vPager}},
    };
    for (const auto& [step, stepVictims] : rows)
        for (TVictim victim : stepVictims)
            for (int at = 1;; ++at) {
                const std::string label = std::string(steps[step]) + ", " + victims[victim] + " freed at call " +
                                          std::to_string(at);
                SCOPED_TRACE(label);
                TFaultingHeapScope faulting(label.c_str());
                Open();
                auto* page = Find<TAdvPage>(L"ScriptTools");
                TAdvToolBar* groups[] = {Find<TAdvToolBar>(L"RunToolBar"), Find<TAdvToolBar>(L"EditToolBar")};
                Pager->Collaps();
                page->TCustomControl::SetBounds(page->GetLeft(), page->GetTop(), page->GetWidth(), 60);
                if (step != sShow) {
                    Pager->ShowFloatingRibbon();
                    ASSERT_NE(page->GetSelfClone(), nullptr);
                }
                PumpPending();
                TFreeGuard pagerAlive(Pager), pageAlive(page);
                TMinimizedRibbonWindow* shown = Pager->GetMinimizedRibbonWindow();
                std::unique_ptr<TFreeGuard> shownAlive = std::make_unique<TFreeGuard>(shown);
                TNthCallFreer freer;
                freer.At = at;
                freer.Victim = [&]() -> TComponent* {
                    switch (victim) {
                        case vClone:
                            return page->GetSelfClone();
                        case vWindow:
                            if (TMinimizedRibbonWindow* w = Pager->GetMinimizedRibbonWindow()) return w;
                            return shownAlive->Freed() ? nullptr : shown;
                        case vPage:
                            return page;
                        case vPager:
                            return Pager;
                    }
                    return nullptr;
                };
                for (TAdvToolBar* g : groups) g->OnResize = TNotifyEvent(&freer, &TNthCallFreer::Notify);
                switch (step) {
                    case sShow:
                        Pager->ShowFloatingRibbon();
                        break;
                    case sHide:
                        Pager->HideFloatingRibbon();
                        break;
                    case sOtherPage:
                        Pager->SetActivePageIndex(1);
                        break;
                    case sRemovePage:
                        Pager->RemoveAdvPage(page);
                        break;
                }
                freer.At = -1;
                const bool done = freer.Calls < at;
                if (pagerAlive.Freed()) Pager = nullptr;
                if (Pager) {
                    TMinimizedRibbonWindow* w = Pager->GetMinimizedRibbonWindow();
                    EXPECT_FALSE(faultingheap::IsFreedBlock(w));
                    if (w && !faultingheap::IsFreedBlock(w)) EXPECT_FALSE(faultingheap::IsFreedBlock(w->GetAdvPage()));
                }
                if (!pageAlive.Freed()) {
                    TAdvPage* clone = page->GetSelfClone();
                    EXPECT_FALSE(faultingheap::IsFreedBlock(clone));
                    if (clone && faultingheap::IsFreedBlock(clone)) clone = nullptr;
                    EXPECT_EQ(page->GetAdvToolBarCount(), 2);
                    for (TAdvToolBar* g : groups) {
                        ASSERT_FALSE(faultingheap::IsFreedBlock(g));
                        EXPECT_TRUE(g->GetParent() == page || (clone && g->GetParent() == clone));
                        g->OnResize = nullptr;
                    }
                    if (!clone) EXPECT_TRUE(page->GetAutoPosition());
                }
                // What lives goes on: the floating ribbon closes, the ribbon
                // comes back, and the page shows its groups.
                if (Pager) {
                    Pager->HideFloatingRibbon();
                    Pager->Expand();
                    EXPECT_EQ(Pager->GetMinimizedRibbonWindow(), nullptr);
                }
                if (!pageAlive.Freed()) {
                    EXPECT_EQ(page->GetSelfClone(), nullptr);
                    for (TAdvToolBar* g : groups) EXPECT_EQ(g->GetParent(), page);
                    if (page->GetAdvToolBarPager()) RenderControl(page);
                }
                PumpPending();
                Close();
                if (done) break;
                ASSERT_LT(at, 100) << "the step never ends its handler calls";
            }
}

// The floating window focuses a group as it shows: the group's OnEnter may
// free the page shown, the pager or the clone while the window is still in
// its showing, where a form refuses to hide. The page or pager that goes
// releases the window without hiding it (no exception out of its
// destructor), the show says it stopped, and nothing that lives points at
// what went (on the faulting heap).
TEST_F(MinimizedRibbonTest, AGroupsOnEnterFreesThePageThePagerOrTheCloneAsTheWindowShows) {
    enum TVictim { vPage, vPager, vClone };
    static const char* const victims[] = {"the page", "the pager", "the clone"};
    for (TVictim victim : {vPage, vPager, vClone}) {
        SCOPED_TRACE(victims[victim]);
        TFaultingHeapScope faulting(victims[victim]);
        Open();
        auto* page = Find<TAdvPage>(L"ScriptTools");
        TAdvToolBar* groups[] = {Find<TAdvToolBar>(L"RunToolBar"), Find<TAdvToolBar>(L"EditToolBar")};
        Pager->SetActivePageIndex(0);
        Pager->Collaps();
        PumpPending();
        TFreeGuard pagerAlive(Pager), pageAlive(page);
        TNthCallFreer freer;
        freer.At = 1;
        freer.Victim = [&]() -> TComponent* {
            switch (victim) {
                case vPage: return page;
                case vPager: return Pager;
                case vClone: return page->GetSelfClone();
            }
            return nullptr;
        };
        for (TAdvToolBar* g : groups) g->OnEnter = TNotifyEvent(&freer, &TNthCallFreer::Notify);
        const bool shown = Pager->ShowFloatingRibbon();
        freer.At = -1;
        ASSERT_TRUE(freer.Freed) << "no group took the focus as the window showed";
        if (pagerAlive.Freed()) Pager = nullptr;
        EXPECT_EQ(shown, victim == vClone);
        if (Pager) {
            TMinimizedRibbonWindow* w = Pager->GetMinimizedRibbonWindow();
            ASSERT_FALSE(faultingheap::IsFreedBlock(w));
            if (victim == vPage) {
                EXPECT_EQ(w, nullptr);
                EXPECT_EQ(Pager->IndexOfPage(page), -1);
            }
            if (w) {
                EXPECT_FALSE(faultingheap::IsFreedBlock(w->GetAdvPage()));
            }
        }
        if (!pageAlive.Freed()) {
            EXPECT_EQ(page->GetSelfClone(), nullptr);
            for (TAdvToolBar* g : groups) {
                EXPECT_EQ(g->GetParent(), page);
                g->OnEnter = nullptr;
            }
        }
        // What lives goes on: the floating ribbon closes and the ribbon comes
        // back.
        if (Pager) {
            Pager->HideFloatingRibbon();
            Pager->Expand();
            EXPECT_EQ(Pager->GetMinimizedRibbonWindow(), nullptr);
        }
        PumpPending();
        Close();
    }
}
