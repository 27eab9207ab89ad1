// Ribbon key tips and keyboard: which tip shows for which item, what typed
// letters select (down to a compact group's window and into the floating
// ribbon), the walk across a page's groups, and the real keys (Alt, letters,
// arrows, Escape, Ctrl+F1) through the system's input queue.
#include <gtest/gtest.h>

#include "AdvQuickAccessToolBar.h"
#include "AdvToolBarCompact.h"
#include "AdvToolBarForm.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "ExtCtrls.h"
#include "RibbonClasses.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "WindowTest.h"

#include <string>
#include <vector>

using namespace testsupport;

class TKeyTipTestForm : public TAdvToolBarForm {
    T_PUBLISHED_CLASS(TKeyTipTestForm, TAdvToolBarForm)
public:
    TKeyTipTestForm() : TAdvToolBarForm(nullptr, 0) {}
    void ButtonClick(TObject* Sender) { Clicked.push_back(dynamic_cast<TComponent*>(Sender)->GetName()); }
    TAdvToolBarPager* Pager() { return dynamic_cast<TAdvToolBarPager*>(FindComponent(L"ToolBarPager")); }
    std::vector<String> Clicked;
};

T_PUBLISHED(TKeyTipTestForm) { P.Method(L"ButtonClick", &C::ButtonClick); }

namespace {

const wchar_t* const kKeyTipForm =
    L"object KeyTipTestForm: TKeyTipTestForm\n"
    L"  Left = 420\n"
    L"  Top = 260\n"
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
    L"    ActivePage = UnitsTools\n"
    L"    Caption.Caption = 'Key tips'\n"
    L"    ToolBarStyler = AdvToolBarOfficeStyler\n"
    L"    ShowHelpButton = False\n"
    L"    object ScriptTools: TAdvPage\n"
    L"      Caption = 'Script'\n"
    L"      ShortCutHint = 'S'\n"
    L"      object RunToolBar: TAdvToolBar\n"
    L"        Left = 3\n"
    L"        Top = 3\n"
    L"        Caption = 'Run'\n"
    L"        ShowRightHandle = False\n"
    L"        object RunButton: TAdvGlowButton\n"
    L"          Left = 2\n"
    L"          Top = 2\n"
    L"          Width = 60\n"
    L"          Height = 30\n"
    L"          Caption = 'Run'\n"
    L"          ShortCutHint = 'R'\n"
    L"          OnClick = ButtonClick\n"
    L"        end\n"
    L"        object PauseButton: TAdvGlowButton\n"
    L"          Left = 62\n"
    L"          Top = 2\n"
    L"          Width = 60\n"
    L"          Height = 30\n"
    L"          Caption = 'Pause'\n"
    L"          ShortCutHint = 'PA'\n"
    L"          OnClick = ButtonClick\n"
    L"        end\n"
    L"        object PlayButton: TAdvGlowButton\n"
    L"          Left = 122\n"
    L"          Top = 2\n"
    L"          Width = 60\n"
    L"          Height = 30\n"
    L"          Caption = 'Play'\n"
    L"          ShortCutHint = 'PB'\n"
    L"          OnClick = ButtonClick\n"
    L"        end\n"
    L"      end\n"
    L"    end\n"
    L"    object UnitsTools: TAdvPage\n"
    L"      Caption = 'Units'\n"
    L"      ShortCutHint = 'U'\n"
    L"    end\n"
    L"    object ActionTools: TAdvPage\n"
    L"      Caption = 'Actions'\n"
    L"      ShortCutHint = 'A'\n"
    L"    end\n"
    L"    object AdvQuickAccessToolBar: TAdvQuickAccessToolBar\n"
    L"      object QatSaveButton: TAdvGlowButton\n"
    L"        Width = 20\n"
    L"        Height = 20\n"
    L"        ShortCutHint = '1'\n"
    L"        OnClick = ButtonClick\n"
    L"      end\n"
    L"    end\n"
    L"  end\n"
    L"end\n";

class KeyTipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRibbonClasses();
        Form = new TKeyTipTestForm();
        ReadComponentText(kKeyTipForm, Form);
        Pager = Form->Pager();
        ASSERT_NE(Pager, nullptr);
        Form->Show();
        ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
    }
    void TearDown() override {
        if (Pager) Pager->HideTabShortCutHints(true);
        Free(Form);
    }
    template <class T>
    T* Find(const wchar_t* Name) {
        return dynamic_cast<T*>(Form->FindComponent(Name));
    }
    TAdvPage* Page(int i) { return Pager->GetAdvPages(i); }
    bool TabTipShown(int i) {
        TShortCutHintWindow* w = Page(i)->GetShortCutHintWindow();
        return w && w->GetVisible() && IsWindowVisible(w->GetHandle());
    }
    bool ButtonTipShown(const wchar_t* Name) {
        TShortCutHintWindow* w = Find<TAdvGlowButton>(Name)->GetShortCutHintWindow();
        return w && w->GetVisible();
    }
    // A key handed to the pager as its window would get it.
    void Type(uint16_t VK) {
        Pager->Perform(WM_KEYDOWN, VK, 1);
        PumpPending();
    }

    TKeyTipTestForm* Form = nullptr;
    TAdvToolBarPager* Pager = nullptr;
};

TEST_F(KeyTipsTest, FirstLevelShowsATipForEveryTabAndTheQuickAccessButtons) {
    Pager->ShowTabShortCutHints();
    EXPECT_TRUE(Pager->GetTabShortCutHintShowing());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(TabTipShown(i));
        // Centred on the bottom edge of its tab (the pages' default place).
        TRect tab = Pager->GetTabRect(i);
        TPoint p = Pager->ClientToScreen(TPoint(tab.Left + tab.Width() / 2, tab.Bottom));
        TShortCutHintWindow* w = Page(i)->GetShortCutHintWindow();
        EXPECT_NEAR(w->GetLeft() + w->GetWidth() / 2, p.X, 1);
        EXPECT_NEAR(w->GetTop() + w->GetHeight() / 2, p.Y, 1);
        EXPECT_EQ(w->GetText(), Page(i)->GetShortCutHint());
    }
    EXPECT_TRUE(ButtonTipShown(L"QatSaveButton"));
    EXPECT_FALSE(ButtonTipShown(L"RunButton"));
    Pager->HideTabShortCutHints(true);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(TabTipShown(i));
    EXPECT_FALSE(ButtonTipShown(L"QatSaveButton"));
}

TEST_F(KeyTipsTest, TypedSequencesSelectTabsAndPerformButtons) {
    struct Case {
        std::vector<uint16_t> keys;
        int activePage;          // -1: unchanged (1)
        String clicked;          // the button performed, if any
        bool firstLevel;         // tab tips still shown
        bool secondLevel;        // group tips of the active page shown
    };
    const Case cases[] = {
        {{'S'}, 0, L"", false, true},
        {{'A'}, 2, L"", false, true},
        {{'S', 'R'}, 0, L"RunButton", false, false},
        {{'S', 'P', 'B'}, 0, L"PlayButton", false, false},
        {{'S', 'P'}, 0, L"", false, true},
        {{VK_NUMPAD1}, -1, L"QatSaveButton", false, false},
        {{'X'}, -1, L"", false, false},
        {{'S', VK_ESCAPE}, 0, L"", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << " first " << c.keys[0]);
        Pager->HideTabShortCutHints(true);
        Pager->SetActivePageIndex(1);
        Form->Clicked.clear();
        Pager->ShowTabShortCutHints();
        for (uint16_t k : c.keys) Type(k);
        EXPECT_EQ(Pager->GetActivePageIndex(), c.activePage < 0 ? 1 : c.activePage);
        if (c.clicked.empty())
            EXPECT_TRUE(Form->Clicked.empty());
        else
            EXPECT_EQ(Form->Clicked, std::vector<String>{c.clicked});
        EXPECT_EQ(Pager->GetTabShortCutHintShowing(), c.firstLevel);
        EXPECT_EQ(Pager->GetActivePage()->GetToolBarShortCutShowing(), c.secondLevel);
    }
    // "P" keeps both P tips and hides the others.
    Pager->HideTabShortCutHints(true);
    Pager->ShowTabShortCutHints();
    Type('S');
    EXPECT_TRUE(ButtonTipShown(L"RunButton"));
    Type('P');
    EXPECT_FALSE(ButtonTipShown(L"RunButton"));
    EXPECT_TRUE(ButtonTipShown(L"PauseButton"));
    EXPECT_TRUE(ButtonTipShown(L"PlayButton"));
}

// A real key tapped through the system's input queue.
void TapKey(WORD VK) {
    SendKey(VK, false);
    SendKey(VK, true);
    PumpPending();
}

TEST_F(KeyTipsTest, RealAltLettersArrowsEscapeAndCtrlF1) {
    HWND form = Form->GetHandle();
    SetForegroundWindow(form);
    ASSERT_TRUE(PumpAppUntil([&] { return GetForegroundWindow() == form && GetActiveWindow() == form; }));
    // Alt pressed and released shows the first level.
    TapKey(VK_MENU);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing(); }));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(TabTipShown(i));

    // Screen picture of the ribbon with its key tips.
    {
        TRect r = Form->GetBoundsRect();
        MemoryBitmap shot(r.Width(), r.Height());
        HDC screen = GetDC(nullptr);
        BitBlt(shot.DC(), 0, 0, r.Width(), r.Height(), screen, r.Left, r.Top, SRCCOPY);
        ReleaseDC(nullptr, screen);
        CreateDirectoryW((BuildFolder() + L"\\screenshots").c_str(), nullptr);
        EXPECT_TRUE(shot.SavePng(BuildFolder() + L"\\screenshots\\KeyTips.png"));
    }

    // A tab's letter selects it and shows its groups' tips.
    TapKey('S');
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetActivePageIndex() == 0; }));
    EXPECT_TRUE(Page(0)->GetToolBarShortCutShowing());
    EXPECT_TRUE(ButtonTipShown(L"RunButton"));
    // Escape goes back to the tabs, a second Escape ends the mode.
    TapKey(VK_ESCAPE);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing(); }));
    EXPECT_FALSE(Page(0)->GetToolBarShortCutShowing());
    TapKey(VK_ESCAPE);
    ASSERT_TRUE(PumpAppUntil([&] { return !Pager->GetTabShortCutHintShowing(); }));

    // The arrows walk the tabs while the pager has the focus.
    ::SetFocus(Pager->GetHandle());
    TapKey(VK_RIGHT);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetActivePageIndex() == 1; }));
    TapKey(VK_LEFT);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetActivePageIndex() == 0; }));

    // Ctrl+F1 minimizes and restores; with Shift it does nothing.
    int height = Pager->GetHeight();
    auto ctrlF1 = [&](bool Shift) {
        SendKey(VK_CONTROL, false);
        if (Shift) SendKey(VK_SHIFT, false);
        SendKey(VK_F1, false);
        SendKey(VK_F1, true);
        if (Shift) SendKey(VK_SHIFT, true);
        SendKey(VK_CONTROL, true);
        PumpPending();
    };
    ctrlF1(false);
    ASSERT_TRUE(PumpAppUntil([&] { return !Pager->GetExpanded(); }));
    EXPECT_LT(Pager->GetHeight(), height);
    ctrlF1(true);
    PumpPending();
    EXPECT_FALSE(Pager->GetExpanded());
    ctrlF1(false);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetExpanded(); }));
    EXPECT_EQ(Pager->GetHeight(), height);
}

TEST_F(KeyTipsTest, HeldAltShowsTheTipsAfterItsPauseAndAltWithALetterDoesNot) {
    HWND form = Form->GetHandle();
    SetForegroundWindow(form);
    ASSERT_TRUE(PumpAppUntil([&] { return GetForegroundWindow() == form && GetActiveWindow() == form; }));
    // Alt with a letter is an accelerator, not the start of key tips.
    SendKey(VK_MENU, false);
    TapKey('S');
    SendKey(VK_MENU, true);
    PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing(); }, 300);
    EXPECT_FALSE(Pager->GetTabShortCutHintShowing());
    // Held, the tips come while Alt is still down, not before the pause.
    DWORD start = GetTickCount();
    SendKey(VK_MENU, false);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing(); }, 3000));
    EXPECT_GE(GetTickCount() - start, 650u);
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    SendKey(VK_MENU, true);
    PumpPending();
    EXPECT_TRUE(Pager->GetTabShortCutHintShowing());
    TapKey(VK_ESCAPE);
    ASSERT_TRUE(PumpAppUntil([&] { return !Pager->GetTabShortCutHintShowing(); }));
    // F10 tapped does the same as Alt.
    SetForegroundWindow(form);
    TapKey(VK_F10);
    EXPECT_TRUE(PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing(); }));
}

// Alt closes the tips again, however they came: after a tap, and after a
// hold that showed them while Alt was still down.
TEST_F(KeyTipsTest, AltClosesTheTipsItShowed) {
    HWND form = Form->GetHandle();
    SetForegroundWindow(form);
    ASSERT_TRUE(PumpAppUntil([&] { return GetForegroundWindow() == form && GetActiveWindow() == form; }));
    TapKey(VK_MENU);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing(); }));
    TapKey(VK_MENU);
    EXPECT_TRUE(PumpAppUntil([&] { return !Pager->GetTabShortCutHintShowing(); }));
    EXPECT_FALSE(PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing(); }, 300));

    SendKey(VK_MENU, false);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing(); }, 3000));
    SendKey(VK_MENU, true);
    PumpPending();
    ASSERT_TRUE(Pager->GetTabShortCutHintShowing());
    TapKey(VK_MENU);
    EXPECT_TRUE(PumpAppUntil([&] { return !Pager->GetTabShortCutHintShowing(); }));
    EXPECT_FALSE(PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing(); }, 300));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(TabTipShown(i));
}

// Every ribbon form of the program has key tips, each in its own form only,
// and the others keep them when one form goes.
TEST_F(KeyTipsTest, EveryRibbonFormHasKeyTipsInItsOwnForm) {
    TKeyTipTestForm* forms[2] = {Form, new TKeyTipTestForm()};
    TScopeExit freeSecond([&] { Free(forms[1]); });
    ReadComponentText(kKeyTipForm, forms[1]);
    forms[1]->SetLeft(Form->GetLeft() + 80);
    forms[1]->SetTop(Form->GetTop() + 80);
    forms[1]->Show();
    TAdvToolBarPager* pagers[2] = {Pager, forms[1]->Pager()};
    ASSERT_NE(pagers[1], nullptr);
    auto altIn = [&](int i) {
        SCOPED_TRACE(i);
        HWND form = forms[i]->GetHandle();
        SetForegroundWindow(form);
        ASSERT_TRUE(PumpAppUntil([&] { return GetForegroundWindow() == form && GetActiveWindow() == form; }));
        TapKey(VK_MENU);
        ASSERT_TRUE(PumpAppUntil([&] { return pagers[i]->GetTabShortCutHintShowing(); }));
        if (pagers[1 - i]) {
            EXPECT_FALSE(pagers[1 - i]->GetTabShortCutHintShowing());
        }
        TapKey(VK_ESCAPE);
        ASSERT_TRUE(PumpAppUntil([&] { return !pagers[i]->GetTabShortCutHintShowing(); }));
    };
    for (int i : {1, 0, 1}) altIn(i);
    Free(Form);
    Form = nullptr;
    Pager = pagers[0] = nullptr;
    altIn(1);
}

// A page of three groups for the keyboard: two plain ones and one folded
// into its compact button.
const wchar_t* const kWalkForm =
    L"object KeyTipTestForm: TKeyTipTestForm\n"
    L"  Left = 400\n"
    L"  Top = 240\n"
    L"  ClientWidth = 640\n"
    L"  ClientHeight = 260\n"
    L"  object AdvToolBarOfficeStyler: TAdvToolBarOfficeStyler\n"
    L"    Style = bsOffice2007Luna\n"
    L"  end\n"
    L"  object ToolBarPager: TAdvToolBarPager\n"
    L"    Left = 0\n"
    L"    Top = 0\n"
    L"    Width = 640\n"
    L"    Height = 130\n"
    L"    Align = alTop\n"
    L"    ActivePage = EditTools\n"
    L"    Caption.Caption = 'Walk'\n"
    L"    ToolBarStyler = AdvToolBarOfficeStyler\n"
    L"    ShowHelpButton = False\n"
    L"    object EditTools: TAdvPage\n"
    L"      Caption = 'Edit'\n"
    L"      ShortCutHint = 'E'\n"
    L"      object FileToolBar: TAdvToolBar\n"
    L"        Left = 3\n"
    L"        Top = 3\n"
    L"        Caption = 'File'\n"
    L"        ShowRightHandle = False\n"
    L"        object A1: TAdvGlowButton\n"
    L"          Left = 2\n"
    L"          Top = 2\n"
    L"          Width = 50\n"
    L"          Height = 30\n"
    L"          Caption = 'A1'\n"
    L"          ShortCutHint = 'A'\n"
    L"          TabStop = True\n"
    L"          OnClick = ButtonClick\n"
    L"        end\n"
    L"        object A2: TAdvGlowButton\n"
    L"          Left = 52\n"
    L"          Top = 2\n"
    L"          Width = 50\n"
    L"          Height = 30\n"
    L"          Caption = 'A2'\n"
    L"          TabStop = True\n"
    L"          OnClick = ButtonClick\n"
    L"        end\n"
    L"      end\n"
    L"      object ViewToolBar: TAdvToolBar\n"
    L"        Left = 150\n"
    L"        Top = 3\n"
    L"        Caption = 'View'\n"
    L"        ShowRightHandle = False\n"
    L"        object B1: TAdvGlowButton\n"
    L"          Left = 2\n"
    L"          Top = 2\n"
    L"          Width = 50\n"
    L"          Height = 30\n"
    L"          Caption = 'B1'\n"
    L"          TabStop = True\n"
    L"          OnClick = ButtonClick\n"
    L"        end\n"
    L"        object B2: TAdvGlowButton\n"
    L"          Left = 52\n"
    L"          Top = 2\n"
    L"          Width = 50\n"
    L"          Height = 30\n"
    L"          Caption = 'B2'\n"
    L"          TabStop = True\n"
    L"          OnClick = ButtonClick\n"
    L"        end\n"
    L"      end\n"
    L"      object ClipToolBar: TAdvToolBar\n"
    L"        Left = 300\n"
    L"        Top = 3\n"
    L"        Caption = 'Clip'\n"
    L"        CompactCaption = 'Clip'\n"
    L"        CompactShortCutHint = 'ZC'\n"
    L"        ShowRightHandle = False\n"
    L"        object C1: TAdvGlowButton\n"
    L"          Left = 2\n"
    L"          Top = 2\n"
    L"          Width = 50\n"
    L"          Height = 30\n"
    L"          Caption = 'C1'\n"
    L"          ShortCutHint = '1'\n"
    L"          OnClick = ButtonClick\n"
    L"        end\n"
    L"        object C2: TAdvGlowButton\n"
    L"          Left = 52\n"
    L"          Top = 2\n"
    L"          Width = 50\n"
    L"          Height = 30\n"
    L"          Caption = 'C2'\n"
    L"          ShortCutHint = '2'\n"
    L"          OnClick = ButtonClick\n"
    L"        end\n"
    L"      end\n"
    L"    end\n"
    L"    object OtherTools: TAdvPage\n"
    L"      Caption = 'Other'\n"
    L"      ShortCutHint = 'O'\n"
    L"    end\n"
    L"  end\n"
    L"end\n";

class RibbonKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRibbonClasses();
        Form = new TKeyTipTestForm();
        ReadComponentText(kWalkForm, Form);
        Pager = Form->Pager();
        ASSERT_NE(Pager, nullptr);
        Clip = dynamic_cast<TAdvToolBar*>(Form->FindComponent(L"ClipToolBar"));
        Form->Show();
        ASSERT_TRUE(PumpAppUntil([&] { return Pager->HandleAllocated() && IsWindowVisible(Pager->GetHandle()); }));
        // Folded here, not by the page's fitting.
        Pager->SetAutoCompactToolBars(false);
        SwitchCompact(Clip, true);
        ASSERT_TRUE(GetCompact(Clip));
        HWND form = Form->GetHandle();
        SetForegroundWindow(form);
        ASSERT_TRUE(PumpAppUntil([&] { return GetForegroundWindow() == form && GetActiveWindow() == form; }));
    }
    void TearDown() override {
        if (Pager) Pager->HideTabShortCutHints(true);
        Free(Form);
    }
    HWND HandleOf(const wchar_t* Name) {
        return dynamic_cast<TWinControl*>(Form->FindComponent(Name))->GetHandle();
    }
    bool TipShown(TAdvCustomGlowButton* B) {
        TShortCutHintWindow* w = B->GetShortCutHintWindow();
        return w && w->GetVisible();
    }
    bool TipShown(const wchar_t* Name) { return TipShown(dynamic_cast<TAdvCustomGlowButton*>(Form->FindComponent(Name))); }
    // The tab row has the focus; Down moves it onto the first group.
    void FocusFirstControl() {
        ::SetFocus(Pager->GetHandle());
        ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == Pager->GetHandle(); }));
        TapKey(VK_DOWN);
        ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == HandleOf(L"A1"); }));
    }

    TKeyTipTestForm* Form = nullptr;
    TAdvToolBarPager* Pager = nullptr;
    TAdvToolBar* Clip = nullptr;
};

TEST_F(RibbonKeyboardTest, ArrowsAndTabWalkTheGroupsAndEnterOrSpaceRunsTheSelectedButton) {
    HWND compact = CompactButtonOf(Clip)->GetHandle();
    struct Case {
        std::vector<WORD> keys;
        const wchar_t* focused;  // null: the compact button
        const wchar_t* clicked;  // null: nothing
    };
    const Case cases[] = {
        {{VK_RIGHT}, L"A2", nullptr},
        {{VK_RIGHT, VK_RIGHT}, L"B1", nullptr},
        {{VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT}, nullptr, nullptr},
        {{VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT}, L"A1", nullptr},
        {{VK_LEFT}, nullptr, nullptr},
        {{VK_LEFT, VK_LEFT}, L"B2", nullptr},
        {{VK_RIGHT, VK_RIGHT, VK_LEFT}, L"A2", nullptr},
        {{VK_TAB, VK_TAB}, L"B1", nullptr},
        {{VK_UP}, L"ToolBarPager", nullptr},
        {{VK_RIGHT, VK_ESCAPE}, L"ToolBarPager", nullptr},
        {{VK_RIGHT, VK_RETURN}, L"A2", L"A2"},
        {{VK_RIGHT, VK_RIGHT, VK_SPACE}, L"B1", L"B1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << " last " << c.keys.back());
        FocusFirstControl();
        Form->Clicked.clear();
        for (WORD k : c.keys) TapKey(k);
        HWND want = c.focused ? HandleOf(c.focused) : compact;
        EXPECT_TRUE(PumpAppUntil([&] { return GetFocus() == want; }, 2000));
        if (c.clicked)
            EXPECT_EQ(Form->Clicked, std::vector<String>{c.clicked});
        else
            EXPECT_TRUE(Form->Clicked.empty());
    }
    // Space on the compact button opens the group's window.
    FocusFirstControl();
    TapKey(VK_LEFT);
    TapKey(VK_SPACE);
    EXPECT_TRUE(PumpAppUntil([&] { return CompactWindowOf(Clip)->GetVisible(); }, 2000));
    HideCompactWindow(Clip);
}

TEST_F(RibbonKeyboardTest, ACompactGroupsTipOpensItsWindowAndShowsItsButtonsTips) {
    TAdvCustomToolBar* clone = CompactWindowOf(Clip)->GetAdvToolBar();
    TAdvCustomGlowButton* compactButton = CompactButtonOf(Clip);
    EXPECT_EQ(compactButton->GetShortCutHint(), L"ZC");
    TapKey(VK_MENU);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing(); }));
    TapKey('E');
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetActivePage()->GetToolBarShortCutShowing(); }));
    EXPECT_TRUE(TipShown(compactButton));
    EXPECT_TRUE(TipShown(L"A1"));
    // The first group's first button hears the letters.
    EXPECT_EQ(GetFocus(), HandleOf(L"A1"));
    // The compact group's tip: its window opens with its buttons' tips.
    TapKey('Z');
    TapKey('C');
    ASSERT_TRUE(PumpAppUntil([&] { return CompactWindowOf(Clip)->GetVisible() && clone->GetCompactShortCutHintShowing(); }));
    EXPECT_TRUE(TipShown(L"C1"));
    EXPECT_TRUE(TipShown(L"C2"));
    EXPECT_FALSE(TipShown(L"A1"));
    EXPECT_TRUE(PumpAppUntil([&] { return GetFocus() == clone->GetHandle(); }));
    // Escape steps back to the page's tips, on the compact button.
    TapKey(VK_ESCAPE);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetActivePage()->GetToolBarShortCutShowing(); }));
    EXPECT_FALSE(TipShown(L"C1"));
    EXPECT_TRUE(TipShown(L"A1"));
    EXPECT_TRUE(PumpAppUntil([&] { return GetFocus() == compactButton->GetHandle(); }));
    // Again, and a button's tip inside the window performs it.
    Form->Clicked.clear();
    TapKey('Z');
    TapKey('C');
    ASSERT_TRUE(PumpAppUntil([&] { return clone->GetCompactShortCutHintShowing(); }));
    // Reopened at once, the window stays open for its tips.
    EXPECT_TRUE(PumpAppUntil([&] { return GetFocus() == clone->GetHandle(); }));
    TapKey('2');
    ASSERT_TRUE(PumpAppUntil([&] { return !Form->Clicked.empty(); }));
    EXPECT_EQ(Form->Clicked, std::vector<String>{L"C2"});
    EXPECT_FALSE(TipShown(L"C1"));
    EXPECT_FALSE(clone->GetCompactShortCutHintShowing());
    HideCompactWindow(Clip);
}

// A compact button in the floating ribbon chosen by its key tip that goes as
// it takes the focus (its OnEnter frees it) still ends the choice as a
// choice ends: the floating ribbon hides on deactivation again.
TEST_F(RibbonKeyboardTest, ACompactButtonFreedAsItsTipChoosesItGivesTheRibbonItsHidingBack) {
    struct TFreeOnEnter : TObject {
        TControl* Victim = nullptr;
        void Enter(TObject*) {
            delete Victim;
            Victim = nullptr;
        }
    } freer;
    TAdvGlowButton* button = CompactButtonOf(Clip);
    ASSERT_NE(button, nullptr);
    freer.Victim = button;
    button->OnEnter = TNotifyEvent(&freer, &TFreeOnEnter::Enter);
    Pager->Collaps();
    TapKey(VK_MENU);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing(); }));
    TapKey('E');
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->IsFloatingRibbonShowing() && TipShown(button); }));
    auto* ribbon = dynamic_cast<IAdvFloatingRibbonWindow*>(Clip->GetParent()->GetParent());
    ASSERT_NE(ribbon, nullptr);
    ASSERT_TRUE(ribbon->GetHideOnDeActivate());
    TapKey('Z');
    TapKey('C');
    ASSERT_TRUE(PumpAppUntil([&] { return freer.Victim == nullptr; }));
    PumpPending();
    EXPECT_TRUE(ribbon->GetHideOnDeActivate());
    Pager->Expand();
}

// A compact group's window opened with a real click takes the keys: Right
// moves the focus inside it, Escape closes it, raises the compact button and
// gives the focus to the pager; a click outside closes it too. Only the
// window's bottom-right corner is a hit target of its own.
TEST_F(RibbonKeyboardTest, ACompactWindowOpenedWithTheMouseTakesTheKeys) {
    TAdvCustomGlowButton* button = CompactButtonOf(Clip);
    TCompactWindow* w = CompactWindowOf(Clip);
    TAdvCustomToolBar* clone = w->GetAdvToolBar();
    auto click = [](TPoint p) {
        SetCursorPos(p.X, p.Y);
        INPUT in[2]{};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, in, sizeof(INPUT));
    };
    const TPoint onButton = button->ClientToScreen(TPoint(button->GetWidth() / 2, button->GetHeight() / 2));
    click(onButton);
    ASSERT_TRUE(PumpAppUntil([&] { return w->GetVisible(); }));
    EXPECT_TRUE(PumpAppUntil([&] { return GetFocus() == clone->GetHandle(); }));
    TapKey(VK_RIGHT);
    EXPECT_TRUE(PumpAppUntil([&] { return GetFocus() && ::GetParent(GetFocus()) == clone->GetHandle(); }));
    TapKey(VK_ESCAPE);
    EXPECT_TRUE(PumpAppUntil([&] { return !w->GetVisible(); }));
    EXPECT_FALSE(button->GetDown());
    EXPECT_TRUE(PumpAppUntil([&] { return GetFocus() == Pager->GetHandle(); }));

    click(onButton);
    ASSERT_TRUE(PumpAppUntil([&] { return w->GetVisible(); }));
    struct Hit {
        int x, y;  // from the window's bottom-right corner when negative
        LRESULT answer;
    };
    const Hit hits[] = {{-1, -1, HTBOTTOMRIGHT}, {-9, -9, HTBOTTOMRIGHT}, {-11, -1, 0}, {-1, -11, 0}, {1, 1, 0}, {20, 12, 0}};
    RECT wr;
    GetWindowRect(w->GetHandle(), &wr);
    for (const Hit& h : hits) {
        int x = h.x < 0 ? wr.right + h.x : wr.left + h.x, y = h.y < 0 ? wr.bottom + h.y : wr.top + h.y;
        EXPECT_EQ(SendMessageW(w->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(x, y)), h.answer) << h.x << "," << h.y;
    }
    click(Form->ClientToScreen(TPoint(20, Form->GetClientHeight() - 10)));
    EXPECT_TRUE(PumpAppUntil([&] { return !w->GetVisible(); }));
    EXPECT_FALSE(button->GetDown());
}

TEST_F(RibbonKeyboardTest, KeyTipsGoWhenTheFormMovesOrChangesSizeOrOnAClick) {
    HWND form = Form->GetHandle();
    auto showTips = [&] {
        Pager->ShowTabShortCutHints();
        Pager->GetActivePage()->ShowToolBarShortCutHints();
        ASSERT_TRUE(Pager->GetTabShortCutHintShowing());
        ASSERT_TRUE(TipShown(L"A1"));
    };
    showTips();
    // The form dragged by its caption hears WM_MOVING.
    RECT r;
    GetWindowRect(form, &r);
    OffsetRect(&r, 20, 10);
    SendMessageW(form, WM_MOVING, WMSZ_TOP, reinterpret_cast<LPARAM>(&r));
    EXPECT_FALSE(Pager->GetTabShortCutHintShowing());
    EXPECT_FALSE(Pager->GetActivePage()->GetToolBarShortCutShowing());
    EXPECT_FALSE(TipShown(L"A1"));
    showTips();
    Form->SetBounds(Form->GetLeft(), Form->GetTop(), Form->GetWidth() + 40, Form->GetHeight());
    PumpPending();
    EXPECT_FALSE(Pager->GetTabShortCutHintShowing());
    EXPECT_FALSE(TipShown(L"A1"));
    // A click anywhere while the groups show their tips ends them: the page
    // holds the mouse.
    TAdvPage* page = Pager->GetActivePage();
    page->ShowToolBarShortCutHints();
    EXPECT_EQ(GetCapture(), page->GetHandle());
    POINT p{10, Form->GetClientHeight() - 10};
    ClientToScreen(form, &p);
    SetCursorPos(p.x, p.y);
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
    EXPECT_TRUE(PumpAppUntil([&] { return !page->GetToolBarShortCutShowing(); }));
    EXPECT_FALSE(TipShown(L"A1"));
    EXPECT_NE(GetCapture(), page->GetHandle());
}

TEST_F(RibbonKeyboardTest, TheFormFreesSafelyWithACompactGroupsWindowOpen) {
    ShowCompactWindow(Clip);
    ASSERT_TRUE(PumpAppUntil([&] { return CompactWindowOf(Clip)->GetVisible(); }));
    Free(Form);
    Form = nullptr;
    Pager = nullptr;
}

TEST_F(RibbonKeyboardTest, AButtonsTipInTheFloatingRibbonPerformsItAndClosesTheRibbon) {
    Pager->Collaps();
    ASSERT_FALSE(Pager->GetExpanded());
    TapKey(VK_MENU);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing(); }));
    TapKey('E');
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->IsFloatingRibbonShowing() && TipShown(L"A1"); }));
    // Escape closes the floating ribbon and goes back to the tab tips.
    TapKey(VK_ESCAPE);
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->GetTabShortCutHintShowing() && !Pager->IsFloatingRibbonShowing(); }));
    EXPECT_FALSE(TipShown(L"A1"));
    TapKey('E');
    ASSERT_TRUE(PumpAppUntil([&] { return Pager->IsFloatingRibbonShowing() && TipShown(L"A1"); }));
    TapKey('A');
    ASSERT_TRUE(PumpAppUntil([&] { return !Form->Clicked.empty(); }));
    EXPECT_EQ(Form->Clicked, std::vector<String>{L"A1"});
    EXPECT_TRUE(PumpAppUntil([&] { return !Pager->IsFloatingRibbonShowing(); }));
    EXPECT_FALSE(TipShown(L"A1"));
    Pager->Expand();
}

}  // namespace

// Alt reaches the ribbon as a dialog key: taken (key-tip mode pending) only
// while the ribbon is in the tab order; left to the form otherwise.
TEST_F(KeyTipsTest, AltIsTakenOnlyByARibbonInTheTabOrder) {
    struct Case {
        bool TabStop;
        LRESULT Result;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.TabStop);
        Pager->SetTabStop(c.TabStop);
        EXPECT_EQ(Pager->Perform(CM_DIALOGKEY, VK_MENU, 0), c.Result);
        EXPECT_EQ(Pager->Perform(CM_DIALOGKEY, 'A', 0), 0);  // another key is never the ribbon's
        Pager->HideTabShortCutHints(false);
    }
}

// The ribbon's own keys come first, then the usual handling: the pager's
// OnKeyDown hears Escape, the arrows and the key-tip letters too.
TEST_F(KeyTipsTest, OnKeyDownHearsTheKeysThatKeyTipsTake) {
    struct Recorder {
        std::vector<uint16_t> Keys;
        std::vector<bool> TipsShowing;
        TAdvToolBarPager* P = nullptr;
        void KeyDown(TObject*, uint16_t& Key, TShiftState) {
            Keys.push_back(Key);
            TipsShowing.push_back(P->GetTabShortCutHintShowing());
        }
    } rec;
    rec.P = Pager;
    Pager->OnKeyDown = TKeyEvent(&rec, &Recorder::KeyDown);
    struct Case {
        uint16_t Key;
        int Active;  // the page active afterwards (from the first)
    } cases[] = {{VK_ESCAPE, 0}, {VK_LEFT, 2}, {VK_RIGHT, 1}, {'U', 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        rec.Keys.clear();
        rec.TipsShowing.clear();
        Pager->HideTabShortCutHints(true);
        Pager->SetActivePageIndex(0);
        Pager->ShowTabShortCutHints();
        Type(c.Key);
        // Handled by the ribbon before the event: the tips are gone.
        EXPECT_EQ(rec.Keys, std::vector<uint16_t>{c.Key});
        EXPECT_EQ(rec.TipsShowing, std::vector<bool>{false});
        EXPECT_EQ(Pager->GetActivePageIndex(), c.Active);
    }
    // Down, where the ribbon has nothing to take it to, is heard as well.
    rec.Keys.clear();
    Type(VK_DOWN);
    EXPECT_EQ(rec.Keys, std::vector<uint16_t>{uint16_t(VK_DOWN)});
    Pager->OnKeyDown = TKeyEvent();
}

// While key tips show, a typed character is handled and then passed on:
// the pager's OnKeyPress hears it, at the tabs' level and after a tab's tip
// opened its groups' level.
TEST_F(KeyTipsTest, OnKeyPressHearsTheCharactersTypedWhileTipsShow) {
    struct Recorder {
        std::vector<wchar_t> Chars;
        void KeyPress(TObject*, wchar_t& Key) { Chars.push_back(Key); }
    } rec;
    Pager->OnKeyPress = TKeyPressEvent(&rec, &Recorder::KeyPress);
    Pager->SetActivePageIndex(1);
    Pager->ShowTabShortCutHints();
    Pager->Perform(WM_CHAR, L'q', 1);
    EXPECT_EQ(rec.Chars, std::vector<wchar_t>{L'q'});
    EXPECT_TRUE(Pager->GetTabShortCutHintShowing());
    // A tab's tip: the key selects the page, its character follows.
    Type('S');
    ASSERT_EQ(Pager->GetActivePageIndex(), 0);
    ASSERT_TRUE(Pager->GetActivePage()->GetToolBarShortCutShowing());
    Pager->Perform(WM_CHAR, L's', 1);
    EXPECT_EQ(rec.Chars, (std::vector<wchar_t>{L'q', L's'}));
    Pager->OnKeyPress = TKeyPressEvent();
}

// Key tips hold the mouse; the press that ends them (first or second level)
// does only that: the control it points at hears nothing of it.
TEST_F(KeyTipsTest, ThePressThatEndsKeyTipsEndsThemAndNothingElse) {
    struct Recorder {
        int Presses = 0;
        void Down(TObject*, TMouseButton, TShiftState, int, int) { ++Presses; }
    } rec;
    auto* panel = Create<TPanel>(Form);
    panel->SetBounds(20, Pager->GetHeight() + 20, 200, 60);
    panel->SetParent(Form);
    panel->OnMouseDown = TMouseEvent(&rec, &Recorder::Down);
    PumpAppUntil([&] { return panel->HandleAllocated() && IsWindowVisible(panel->GetHandle()); });
    // The press as the holder gets it: in its own client coordinates.
    auto pressThrough = [&](TWinControl* Holder) {
        ASSERT_EQ(GetCapture(), Holder->GetHandle());
        POINT p{40, 20};
        ClientToScreen(panel->GetHandle(), &p);
        ScreenToClient(Holder->GetHandle(), &p);
        SendMouse(Holder, WM_LBUTTONDOWN, p.x, p.y, MK_LBUTTON);
        SendMouse(Holder, WM_LBUTTONUP, p.x, p.y);
        PumpPending();
    };
    Pager->ShowTabShortCutHints();
    pressThrough(Pager);
    EXPECT_FALSE(Pager->GetTabShortCutHintShowing());
    EXPECT_EQ(rec.Presses, 0);
    TAdvPage* page = Pager->GetActivePage();
    page->ShowToolBarShortCutHints();
    pressThrough(page);
    EXPECT_FALSE(page->GetToolBarShortCutShowing());
    EXPECT_EQ(rec.Presses, 0);
    ReleaseCapture();
}

// At the tabs' level every key is typed: keys that match no tip (Tab,
// Space, Enter, a function key) end the mode without choosing anything;
// Shift or Ctrl alone keep it. F4 and F6 share their codes with "s" and
// "u" and still choose no tab.
TEST_F(KeyTipsTest, EveryKeyIsTypedAtTheTabsLevel) {
    struct Case {
        uint16_t Key;
        bool StillShowing;
    } cases[] = {{VK_TAB, false},   {VK_SPACE, false},   {VK_RETURN, false}, {VK_F2, false}, {VK_F4, false},
                 {VK_F6, false},    {VK_MULTIPLY, false}, {VK_SHIFT, true},   {VK_CONTROL, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        Pager->HideTabShortCutHints(true);
        Pager->SetActivePageIndex(1);
        Pager->ShowTabShortCutHints();
        Type(c.Key);
        EXPECT_EQ(Pager->GetTabShortCutHintShowing(), c.StillShowing);
        EXPECT_EQ(Pager->GetActivePageIndex(), 1);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(TabTipShown(i), c.StillShowing) << i;
        EXPECT_FALSE(Pager->GetActivePage()->GetToolBarShortCutShowing());
        EXPECT_TRUE(Form->Clicked.empty());
    }
}

// Down leaves the tabs' tips only for a group that takes the focus; on a
// page whose groups cannot, the tips stay.
TEST_F(KeyTipsTest, DownEndsTheTipsOnlyWhenAGroupTakesTheFocus) {
    ::SetFocus(Pager->GetHandle());
    ASSERT_EQ(GetFocus(), Pager->GetHandle());
    Pager->SetActivePageIndex(0);
    TAdvToolBar* group = Find<TAdvToolBar>(L"RunToolBar");
    ASSERT_NE(group, nullptr);
    group->SetEnabled(false);
    Pager->ShowTabShortCutHints();
    Type(VK_DOWN);
    EXPECT_TRUE(Pager->GetTabShortCutHintShowing());
    EXPECT_EQ(GetFocus(), Pager->GetHandle());
    group->SetEnabled(true);
    Type(VK_DOWN);
    EXPECT_FALSE(Pager->GetTabShortCutHintShowing());
    EXPECT_NE(GetFocus(), Pager->GetHandle());
}

// The focus goes back to the window that had it before the key tips only
// when the focus now lies inside the form, not on the form itself.
TEST_F(KeyTipsTest, RestoreFocusOnlyFromAWindowInsideTheForm) {
    auto* edit = Create<TEdit>(Form);
    edit->SetBounds(20, Pager->GetHeight() + 20, 100, 24);
    edit->SetParent(Form);
    HWND form = Form->GetHandle();
    SetForegroundWindow(form);
    ASSERT_TRUE(PumpAppUntil([&] { return GetActiveWindow() == form; }));
    edit->SetFocus();
    ASSERT_EQ(GetFocus(), edit->GetHandle());
    // Alt as a dialog key notes the focused window.
    Pager->Perform(CM_DIALOGKEY, VK_MENU, 0);
    Pager->Perform(CM_DIALOGCHAR, 'X', 0);  // another key: no tips come
    Pager->HideTabShortCutHints(true);
    ::SetFocus(form);
    ASSERT_EQ(GetFocus(), form);
    Pager->RestoreFocus();
    EXPECT_EQ(GetFocus(), form);
    ::SetFocus(Pager->GetHandle());
    Pager->RestoreFocus();
    EXPECT_EQ(GetFocus(), edit->GetHandle());
}
