// Cuebench's main window made from its form description and driven with
// real messages under Xvfb, against the unit simulator: scripts written by
// the test are opened, run, edited and saved back.
#include <gtest/gtest.h>

#include "MissingFaces.h"
#include "AdvCombo.h"
#include "AdvGlowButton.h"
#include "AdvOfficeButtons.h"
#include "AdvOfficePager.h"
#include "AdvShapeButton.h"
#include "AdvPanel.h"
#include "AdvPreviewMenu.h"
#include "AdvToolBarPager.h"
#include "AdvSpin.h"
#include "CuebenchMain.h"
#include "IniFiles.h"
#include "Menus.h"
#include "Registry.h"
#include "SysUtils.h"
#include "LongFolder.h"
#include "TestSupport.h"
#include "ToolbarImages.h"
#include "TypInfo.h"
#include "UnitSimulator.h"
#include "WindowTest.h"
#include "CuebenchDriving.h"

#include <dlgs.h>

#include <algorithm>
#include <deque>
#include <string>

using namespace testsupport;
using namespace cuebenchdriving;

namespace {

// A whole script: one unit at the simulator and two steps.
AnsiString TwoStepScript(uint16_t Port, int Seconds1 = 1, int Seconds2 = 1, bool Loop = false) {
    std::string s;
    s += "[Units]\r\nCount=1\r\nUnit1=Sim:127.0.0.1:" + std::to_string(Port) + ":1:Qv\r\n\r\n";
    s += "[Steps]\r\nCount=2\r\nRepeat=0\r\nLoop=" + std::string(Loop ? "1" : "0") + "\r\n\r\n";
    s += "[Step1]\r\nTitle=Set gain\r\nTime=" + std::to_string(Seconds1) +
         "\r\nActionCount=1\r\nAction1=1:SetValue:CMD_GAIN:5:0:0\r\n\r\n";
    s += "[Step2]\r\nTitle=Check level\r\nTime=" + std::to_string(Seconds2) +
         "\r\nActionCount=2\r\nAction1=1:GetValue:CMD_LEVEL::0:3\r\nAction2=1:GetText:CMD_NAME:Rack:0:0\r\n";
    return s;
}

void ClickLine(TCustomListBox* List, int Line, int X = -1) {
    TRect r = List->ItemRect(Line);
    TPoint p(X >= 0 ? X : r.Left + 40, (r.Top + r.Bottom) / 2);
    SendMouse(List, WM_LBUTTONDOWN, p.X, p.Y, MK_LBUTTON);
    if (HWND c = GetCapture()) {
        POINT s = {p.X, p.Y};
        ClientToScreen(List->GetHandle(), &s);
        ScreenToClient(c, &s);
        SendMessageW(c, WM_LBUTTONUP, 0, MAKELPARAM(s.x, s.y));
    } else {
        SendMouse(List, WM_LBUTTONUP, p.X, p.Y);
    }
    PumpPending();
}

// The platform's own file dialog, answered by a timer that runs inside its
// modal loop: the file name goes into the dialog's name box and OK is pressed.
String DialogFileName;
int DialogsAnswered = 0;

BOOL CALLBACK FindFileDialog(HWND Wnd, LPARAM Found) {
    wchar_t cls[16];
    if (IsWindowVisible(Wnd) && GetClassNameW(Wnd, cls, 16) && wcscmp(cls, L"#32770") == 0) {
        *reinterpret_cast<HWND*>(Found) = Wnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK AnswerRealDialog(HWND, UINT, UINT_PTR Timer, DWORD) {
    HWND dlg = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindFileDialog, reinterpret_cast<LPARAM>(&dlg));
    if (!dlg) return;
    KillTimer(nullptr, Timer);
    // Explorer-style dialogs keep the name in a combo box (cmb13), the old
    // style in an edit (edt1).
    HWND name = GetDlgItem(dlg, cmb13);
    if (!name) name = GetDlgItem(dlg, edt1);
    SetWindowTextW(name, DialogFileName.c_str());
    ++DialogsAnswered;
    PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
}

void AnswerNextRealDialog(const String& FileName) {
    DialogFileName = FileName;
    SetTimer(nullptr, 0, 50, AnswerRealDialog);
}

// Opens the application menu with a click on the application button.
TAdvPreviewMenuPanel* OpenApplicationMenu(TCuebenchFrm* Frm) {
    Click(dynamic_cast<TControl*>(Frm->FindComponent(L"AdvShapeButton")));
    EXPECT_TRUE(PumpAppUntil([&] { return Frm->PreviewMenu->MenuVisible(); }, 3000));
    return Frm->PreviewMenu->GetMenuPanel();
}

void ClickIn(TWinControl* Control, const TRect& R) {
    int x = R.Left + 10, y = (R.Top + R.Bottom) / 2;
    SendMouse(Control, WM_MOUSEMOVE, x, y);
    SendMouse(Control, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    SendMouse(Control, WM_LBUTTONUP, x, y);
    PumpPending();
}

void ClickRecent(TCuebenchFrm* Frm, int Index) {
    TAdvPreviewMenuPanel* panel = OpenApplicationMenu(Frm);
    ASSERT_NE(panel, nullptr);
    ClickIn(panel, panel->GetSubItemRect(Index));
}

int FindExactIndex(TAdvComboBox* Combo, const String& Text) { return Combo->GetItems()->IndexOf(Text); }

// A click on a tab of a pager.
template <class Pager>
void ClickTab(Pager* P, int Index) {
    TRect r = P->GetTabRect(Index);
    TPoint c((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    SendMouse(P, WM_LBUTTONDOWN, c.X, c.Y, MK_LBUTTON);
    SendMouse(P, WM_LBUTTONUP, c.X, c.Y);
    PumpPending();
}

void AdvancePagers(TCuebenchFrm* Frm, int Index) { ClickTab(Frm->AdvOfficePager, Index); }

// ---------------------------------------------------------------------------
// The screen during a live border drag.

// A script of a few steps whose second step has two actions, so that the
// step list, the title and the action list all show text.
AnsiString DragScript() {
    std::string s = "[Units]\r\nCount=1\r\nUnit1=Rack:127.0.0.1:2100:0:Qv\r\n\r\n[Steps]\r\nCount=6\r\nRepeat=0\r\nLoop=0\r\n\r\n";
    for (int i = 1; i <= 6; ++i)
        s += "[Step" + std::to_string(i) + "]\r\nTitle=Step number " + std::to_string(i) +
             "\r\nTime=5\r\nActionCount=2\r\nAction1=1:SetValue:CMD_GAIN:" + std::to_string(i) +
             ":0:0\r\nAction2=1:GetValue:CMD_LEVEL::0:3\r\n\r\n";
    return s;
}

// What the window shows on the screen now, without asking anything of it to
// paint: its window surface copied as it stands.
std::unique_ptr<MemoryBitmap> ScreenOf(HWND Wnd) {
    RECT wr;
    GetWindowRect(Wnd, &wr);
    auto bmp = std::make_unique<MemoryBitmap>(wr.right - wr.left, wr.bottom - wr.top, clFuchsia);
    HDC dc = GetWindowDC(Wnd);
    BitBlt(bmp->DC(), 0, 0, bmp->Width(), bmp->Height(), dc, 0, 0, SRCCOPY);
    ReleaseDC(Wnd, dc);
    GdiFlush();
    return bmp;
}

// The client area of Control in the coordinates of ScreenOf(Top).
TRect WindowRectIn(TWinControl* Control, HWND Top) {
    RECT r;
    ::GetClientRect(Control->GetHandle(), &r);
    MapWindowPoints(Control->GetHandle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    RECT wr;
    GetWindowRect(Top, &wr);
    return TRect(r.left - wr.left, r.top - wr.top, r.right - wr.left, r.bottom - wr.top);
}

// Whether every pixel of R (less a margin that a frame may take) is one colour.
bool IsPlainFill(const MemoryBitmap& Bmp, TRect R) {
    R = TRect(R.Left + 2, R.Top + 2, R.Right - 2, R.Bottom - 2);
    if (R.Right <= R.Left || R.Bottom <= R.Top) return true;
    TColor first = Bmp.Pixel(R.Left, R.Top);
    return Bmp.Count(first, R) == (R.Right - R.Left) * (R.Bottom - R.Top);
}

// Whether R shows nothing but a background: every row one colour, as a flat
// fill or a top-to-bottom gradient has.
bool IsBackgroundOnly(const MemoryBitmap& Bmp, const TRect& R) {
    for (int y = R.Top; y < R.Bottom; ++y)
        if (Bmp.Count(Bmp.Pixel(R.Left, y), TRect(R.Left, y, R.Right, y + 1)) != R.Right - R.Left) return false;
    return true;
}

String TestRoot() { return L"Software\\TervaneCuebenchTest" + IntToStr(static_cast<int>(GetCurrentProcessId())); }

class CuebenchWindow : public cuebenchdriving::CuebenchFixture {
protected:
    CuebenchWindow() : CuebenchFixture(TestRoot(), &AnswerDlg, &AnswerFile) {}

    // The window, shown, with its settings under the test's own key.
    TCuebenchFrm* Show() { return ShowAt(40, 700); }
};

// ---------------------------------------------------------------------------

TEST_F(CuebenchWindow, StartsWithTheWholeDescriptionAndNoScript) {
    Show();
    // Windowed controls carry their caption as window text.
    // Windowed controls carry their caption as their window text. The pages
    // of the two pagers keep their tab captions apart from their windows
    // (the pagers draw them), so they are not held to it here.
    for (int i = 0; i < Frm->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(Frm->Components(i));
        if (!c || !c->HandleAllocated() || !IsPublishedProp(c, L"Caption")) continue;
        if (c->ClassName() == L"TAdvPage" || c->ClassName() == L"TAdvOfficePage") continue;
        PPropInfo prop = GetPropInfo(c, L"Caption");
        if (prop->PropType->Kind != tkUString && prop->PropType->Kind != tkWString && prop->PropType->Kind != tkLString &&
            prop->PropType->Kind != tkString)
            continue;
        String caption = GetStrProp(c, L"Caption");
        if (caption.empty()) continue;
        wchar_t text[256] = {};
        GetWindowTextW(c->GetHandle(), text, 256);
        EXPECT_EQ(String(text), caption) << c->GetName();
    }
    EXPECT_FALSE(Frm->Modified());
    EXPECT_TRUE(Frm->StepList->GetItems()->Count() == 0);
    // The step and action editors are as a new script leaves them: nothing
    // typed there could reach a step.
    EXPECT_EQ(Frm->TitleEdit->GetText(), L"");
    EXPECT_EQ(Frm->TimeEdit->GetValue(), 1);
    for (TWinControl* c : std::initializer_list<TWinControl*>{Frm->TitleEdit, Frm->TimeEdit, Frm->ActionUnit,
                                                              Frm->ActionType, Frm->ActionCommand, Frm->ActionValue}) {
        EXPECT_FALSE(c->GetEnabled()) << c->GetName();
        EXPECT_EQ(c->GetColor(), clBtnFace) << c->GetName();
    }
    EXPECT_EQ(Frm->ActionType->GetItemIndex(), 0);
    EXPECT_EQ(Frm->ActionCommand->GetItemIndex(), -1);
    EXPECT_EQ(Frm->ActionValue->GetText(), L"");
    EXPECT_TRUE(Frm->NoActions->GetVisible());
    EXPECT_FALSE(Frm->ActionMinValue->GetVisible());
    EXPECT_EQ(Frm->UnitType->GetItems()->Count(), 1);
    EXPECT_EQ(Frm->UnitType->GetItems()->Strings(0), L"Qv");
    EXPECT_FALSE(Frm->RunScriptButton->GetEnabled());
    EXPECT_EQ(Frm->ToolbarImages->GetCount(), 26);
    auto* actions = dynamic_cast<TActionList*>(Frm->FindComponent(L"ActionList1"));
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->GetActionCount(), 19);
    struct ActionCase {
        const wchar_t* name;
        int image;
        TShortCut shortCut;
        bool enabled;
    } table[] = {
        {L"FileNewAction", 0, scCtrl | 'N', true},         {L"FileOpenAction", 1, scCtrl | 'O', true},
        {L"FileSaveAction", 2, scCtrl | 'S', false},       {L"StepInsertAction", 0, 0, true},
        {L"StepInsertBeforeAction", 25, 0, true},          {L"StepDuplicateAction", 5, 0, true},
        {L"StepDeleteAction", 7, 0, true},                 {L"StepMoveUpAction", 23, 0, false},
        {L"StepMoveDownAction", 22, 0, false},             {L"UnitAddAction", 0, 0, true},
        {L"UnitDeleteAction", 7, 0, true},                 {L"UnitMoveUpAction", 23, 0, false},
        {L"UnitMoveDownAction", 22, 0, false},             {L"ActionAddAction", 0, 0, true},
        {L"ActionInsertBeforeAction", 25, 0, true},        {L"ActionDuplicateAction", 5, 0, true},
        {L"ActionDeleteAction", 7, 0, true},               {L"ActionMoveUpAction", 23, 0, false},
        {L"ActionMoveDownAction", 22, 0, false},
    };
    for (const ActionCase& a : table) {
        auto* action = dynamic_cast<TAction*>(Frm->FindComponent(a.name));
        ASSERT_NE(action, nullptr) << a.name;
        EXPECT_EQ(action->GetImageIndex(), a.image) << a.name;
        EXPECT_EQ(action->GetShortCut(), a.shortCut) << a.name;
        EXPECT_EQ(action->GetEnabled(), a.enabled) << a.name;
        EXPECT_TRUE(static_cast<bool>(action->GetOnExecute())) << a.name;
    }
    // The three context menus run the actions, with a separator before the
    // moves.
    struct MenuCase {
        const wchar_t* menu;
        const wchar_t* list;
        std::vector<const wchar_t*> actions;
    } menus[] = {
        {L"StepPopupMenu", L"StepList",
         {L"StepInsertAction", L"StepInsertBeforeAction", L"StepDuplicateAction", L"StepDeleteAction", nullptr,
          L"StepMoveUpAction", L"StepMoveDownAction"}},
        {L"UnitPopupMenu", L"UnitCheckList",
         {L"UnitAddAction", L"UnitDeleteAction", nullptr, L"UnitMoveUpAction", L"UnitMoveDownAction"}},
        {L"ActionsPopupMenu", L"ActionList",
         {L"ActionAddAction", L"ActionInsertBeforeAction", L"ActionDuplicateAction", L"ActionDeleteAction", nullptr,
          L"ActionMoveUpAction", L"ActionMoveDownAction"}},
    };
    for (const MenuCase& m : menus) {
        auto* menu = dynamic_cast<TPopupMenu*>(Frm->FindComponent(m.menu));
        ASSERT_NE(menu, nullptr) << m.menu;
        EXPECT_EQ(menu->ClassName(), L"TAdvPopupMenu");
        EXPECT_EQ(dynamic_cast<TControl*>(Frm->FindComponent(m.list))->GetPopupMenu(), menu) << m.menu;
        ASSERT_EQ(menu->GetItems()->GetCount(), static_cast<int>(m.actions.size())) << m.menu;
        for (size_t i = 0; i < m.actions.size(); ++i) {
            TMenuItem* item = menu->GetItems()->GetItem(static_cast<int>(i));
            if (m.actions[i])
                EXPECT_EQ(item->GetAction(), Frm->FindComponent(m.actions[i])) << m.menu << " " << i;
            else
                EXPECT_EQ(item->GetCaption(), L"-") << m.menu << " " << i;
        }
    }
    // Saved for people to look at.
    EXPECT_FALSE(SaveControlPng(Frm, L"CuebenchNoScript").empty());
}

TEST_F(CuebenchWindow, OpensRunsAndSavesAScript) {
    UnitSimulator sim;
    sim.SetValue(13, 0, 7);        // out of the range 0..3: the check fails
    sim.SetText(14, 0, "Rack");    // as expected
    String path = WriteScript(L"Run.qvcmds", TwoStepScript(sim.Port()));
    Show();
    Open(path);
    ASSERT_EQ(Lines(Frm->StepList).size(), 2u);
    EXPECT_EQ(Frm->GetCaption(), L"Run - Tervane Cuebench");
    EXPECT_FALSE(Frm->Modified());
    EXPECT_EQ(Frm->OpenDialog->GetFileName(), path);
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0); }));

    Click(Frm->RunScriptButton);
    EXPECT_TRUE(Frm->StepTimer->GetEnabled());
    EXPECT_TRUE(Frm->RunScriptButton->GetDown());
    EXPECT_EQ(Frm->RunScriptButton->GetCaption(), L"STOP");
    EXPECT_FALSE(Frm->RHPanel->GetEnabled());
    EXPECT_TRUE(Frm->TimeLeft->GetVisible());
    // Step 1 at once, step 2 after its second, then the script ends.
    ASSERT_TRUE(PumpAppUntil([&] { return !Frm->StepTimer->GetEnabled(); }, 10000));
    ASSERT_TRUE(sim.WaitForRequests(3, 5000));
    auto requests = sim.Requests();
    EXPECT_EQ(requests[0].Type, SimSetValue);
    EXPECT_EQ(requests[0].Id, 12);
    EXPECT_EQ(requests[0].Value, 5);
    EXPECT_EQ(requests[1].Type, SimGetValue);
    EXPECT_EQ(requests[1].Id, 13);
    EXPECT_EQ(requests[2].Type, SimGetText);
    EXPECT_EQ(requests[2].Id, 14);
    EXPECT_EQ(Frm->RunScriptButton->GetCaption(), L"Run Script");
    EXPECT_FALSE(Frm->RunScriptButton->GetDown());
    EXPECT_TRUE(Frm->RHPanel->GetEnabled());
    // The failed check reaches the error list, the good one does not.
    ASSERT_TRUE(PumpAppUntil([&] { return HasLineWith(Frm->ErrorLog, L"Check Failed"); }, 5000));
    EXPECT_TRUE(HasLineWith(Frm->ErrorLog, L"Step: "));
    EXPECT_FALSE(HasLineWith(Frm->ErrorLog, L"Rack"));

    // An edit, then Ctrl+S writes it back.
    ClickLine(Frm->StepList, 1);
    SendMessageW(Frm->TitleEdit->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Level check"));
    PumpPending();
    EXPECT_TRUE(Frm->Modified());
    EXPECT_EQ(Frm->StepList->GetItems()->Strings(1), L"2: Level check - 1");
    Focus(Frm->StepList);
    Type('S', true);
    EXPECT_FALSE(Frm->Modified());
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString(L"Step2", L"Title", L""), L"Level check");
    EXPECT_EQ(ini.ReadString(L"Step2", L"Action1", L""), L"1:GetValue:CMD_LEVEL::0:3");
    EXPECT_TRUE(FileDialogsShown == std::vector<bool>{false});  // no save dialog for a named script
}

// STOP puts the units back to the script's first state: step 0 is selected
// and its actions are posted once more, and nothing else.
TEST_F(CuebenchWindow, StopPostsTheFirstStepOnceMore) {
    UnitSimulator sim;
    String path = WriteScript(L"Stop.qvcmds", TwoStepScript(sim.Port(), 30, 30));
    Show();
    Open(path);
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0); }));
    Click(Frm->RunScriptButton);
    ASSERT_TRUE(sim.WaitForRequests(1, 5000));
    ClickLine(Frm->StepList, 1);  // the operator looks at step 2 meanwhile
    Click(Frm->RunScriptButton);  // STOP
    EXPECT_FALSE(Frm->StepTimer->GetEnabled());
    EXPECT_EQ(Frm->RunScriptButton->GetCaption(), L"Run Script");
    EXPECT_EQ(Frm->StepList->GetItemIndex(), 0);
    ASSERT_TRUE(sim.WaitForRequests(2, 5000));
    // A request queued after it would arrive within a few exchanges: run
    // step 2 by hand and see that only its requests follow.
    ClickLine(Frm->StepList, 1);
    Click(Frm->RunStepButton);
    ASSERT_TRUE(sim.WaitForRequests(4, 5000));
    auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 4u);
    for (int i : {0, 1}) {
        EXPECT_EQ(requests[i].Type, SimSetValue) << i;
        EXPECT_EQ(requests[i].Id, 12) << i;
        EXPECT_EQ(requests[i].Value, 5) << i;
    }
    EXPECT_EQ(requests[2].Id, 13);
    EXPECT_EQ(requests[3].Id, 14);
}

TEST_F(CuebenchWindow, RequestsThatReachNoUnitBecomeErrorLines) {
    UnitSimulator sim;
    std::string s = "[Units]\r\nCount=1\r\nUnit1=Off:127.0.0.1:" + std::to_string(sim.Port()) + ":0:Qv\r\n";
    s += "[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=Lonely\r\nTime=1\r\nActionCount=2\r\n";
    s += "Action1=1:SetValue:CMD_GAIN:1:0:0\r\nAction2=3:SetValue:CMD_GAIN:1:0:0\r\n";
    Show();
    Open(WriteScript(L"NoUnit.qvcmds", s));
    ClickLine(Frm->StepList, 0);
    Click(Frm->RunStepButton);
    EXPECT_EQ(Lines(Frm->ErrorLog), (std::vector<String>{L"Step: Lonely", L"Unit not connected: 127.0.0.1\r\n",
                                                         L"No unit 3 in the unit list\r\n"}));
    EXPECT_EQ(sim.RequestCount(), 0u);
}

TEST_F(CuebenchWindow, AUnitThatCannotConnectTurnsGreyAndAClickEnablesItAgain) {
    uint16_t port;
    {
        UnitSimulator gone;  // a port where nothing listens any more
        port = gone.Port();
    }
    Show();
    // The poll waits until the loaded line has been seen checked: the connect
    // to nothing may fail before the load's own messages are through.
    Frm->PollTimer->SetEnabled(false);
    Open(WriteScript(L"Lost.qvcmds", TwoStepScript(port)));
    EXPECT_EQ(Frm->UnitCheckList->GetState(0), cbChecked);
    Frm->PollTimer->SetEnabled(true);
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitCheckList->GetState(0) == cbGrayed; }, 10000));
    EXPECT_TRUE(Frm->UnitDb.IsEnabled(0));  // still enabled in the model
    EXPECT_FALSE(Frm->Modified());
    // A click on the grey box checks it and enables the unit again. The poll
    // stops first: a tick between the click and the look would grey the
    // still unconnected unit again, as it should.
    Frm->PollTimer->SetEnabled(false);
    AdvancePagers(Frm, 1);
    ClickLine(Frm->UnitCheckList, 0, Frm->UnitCheckList->ItemRect(0).Left + 6);
    EXPECT_EQ(Frm->UnitCheckList->GetState(0), cbChecked);
    EXPECT_TRUE(Frm->UnitDb.IsEnabled(0));
    EXPECT_TRUE(Frm->Modified());
}

TEST_F(CuebenchWindow, EditsStepsAndActionsWithKeysAndDragging) {
    Show();
    Focus(Frm->StepList);
    Type('N', true);  // new script
    EXPECT_TRUE(Frm->Modified());
    EXPECT_EQ(Frm->GetCaption(), L"New Script - Tervane Cuebench");
    Focus(Frm->StepList);
    for (int i = 0; i < 4; ++i) Type('A', true);
    ASSERT_EQ(Lines(Frm->StepList).size(), 4u);
    EXPECT_EQ(Frm->StepList->GetItemIndex(), 3);
    for (int i = 0; i < 4; ++i) Frm->StepDb.SetTitle(i, AnsiString(1, char('a' + i)));
    Frm->RefreshStepList();
    EXPECT_TRUE(Frm->RunScriptButton->GetEnabled());
    // Ctrl+Up moves step d up; Insert puts a new step before it.
    Type(VK_UP, true);
    EXPECT_EQ(Frm->StepDb.Title(2), "d");
    EXPECT_EQ(Frm->StepList->GetItemIndex(), 2);
    Type(VK_INSERT);
    EXPECT_EQ(Frm->StepDb.Count(), 5u);
    EXPECT_EQ(Frm->StepDb.Title(3), "d");
    Type(VK_DELETE);
    EXPECT_EQ(Frm->StepDb.Count(), 4u);
    Type('D', true);
    EXPECT_EQ(Frm->StepDb.Count(), 5u);
    EXPECT_EQ(Frm->StepDb.Title(4), "d");

    // Dragging step 5 onto line 2 makes it step 2.
    Mouse->DragImmediate = false;
    TRect from = Frm->StepList->ItemRect(4), to = Frm->StepList->ItemRect(1);
    ClickLine(Frm->StepList, 4);
    auto moveTo = [&](int y) {
        TPoint s = Frm->StepList->ClientToScreen(TPoint(30, y));
        SetCursorPos(s.X, s.Y);
        HWND cap = GetCapture();
        POINT p = {s.X, s.Y};
        ScreenToClient(cap, &p);
        SendMessageW(cap, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    };
    SendMouse(Frm->StepList, WM_LBUTTONDOWN, 30, (from.Top + from.Bottom) / 2, MK_LBUTTON);
    moveTo((from.Top + from.Bottom) / 2 - 10);
    moveTo((to.Top + to.Bottom) / 2);
    moveTo((to.Top + to.Bottom) / 2 + 1);
    SendMessageW(GetCapture(), WM_LBUTTONUP, 0, 0);
    PumpPending();
    EXPECT_EQ(Frm->StepDb.Title(1), "d");
    EXPECT_EQ(Frm->StepList->GetItemIndex(), 1);

    // Actions: Ctrl+A in the action list adds, with the editors enabled.
    Focus(Frm->ActionList);
    Type('A', true);
    Type('A', true);
    ASSERT_EQ(Frm->StepDb.ActionCount(1), 2u);
    EXPECT_FALSE(Frm->NoActions->GetVisible());
    EXPECT_TRUE(Frm->ActionType->GetEnabled());
    EXPECT_EQ(Frm->ActionList->GetItemIndex(), 1);
    Type(VK_UP, true);
    EXPECT_EQ(Frm->ActionList->GetItemIndex(), 0);
    Type(VK_DELETE);
    EXPECT_EQ(Frm->StepDb.ActionCount(1), 1u);

    // The loop switch goes to the model at once.
    Click(Frm->Loop);
    EXPECT_TRUE(Frm->StepDb.GetLoop());
    Click(Frm->Loop);
    EXPECT_FALSE(Frm->StepDb.GetLoop());
}

TEST_F(CuebenchWindow, TheCommandListFollowsTheActionsUnitTypeAndNewHeaders) {
    std::string s = "[Units]\r\nCount=2\r\nUnit1=Q:127.0.0.1:2100:0:Qv\r\nUnit2=N:127.0.0.1:2100:0:New\r\n";
    s += "[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=T\r\nTime=1\r\nActionCount=2\r\n";
    s += "Action1=1:GetValue:CMD_LEVEL::0:3\r\nAction2=2:SetText:CMD_X:a:0:0\r\n";
    Show();
    Open(WriteScript(L"Types.qvcmds", s));
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 0);
    EXPECT_EQ(Frm->LoadedUnitType, "Qv");
    EXPECT_EQ(Frm->ActionCommand->GetItems()->Count(), 3);
    EXPECT_EQ(Frm->ActionCommand->GetItemIndex(), FindExactIndex(Frm->ActionCommand, L"CMD_LEVEL"));
    EXPECT_EQ(Frm->CommandComment->GetCaption(), L"Level");
    EXPECT_TRUE(Frm->ActionMinValue->GetVisible());
    ClickLine(Frm->ActionList, 1);
    EXPECT_EQ(Frm->LoadedUnitType, "New");
    EXPECT_EQ(Frm->ActionCommand->GetItems()->Count(), 0);  // no header for New yet
    EXPECT_FALSE(Frm->ActionMinValue->GetVisible());
    // The header appears: showing the action again finds it.
    WriteFileBytes(FDir.File(L"TeNewApi.h"), "#define CMD_X\t3\t// X marks it\r\n");
    ClickLine(Frm->ActionList, 1);
    EXPECT_EQ(Frm->ActionCommand->GetItems()->Count(), 1);
    EXPECT_EQ(Frm->CommandComment->GetCaption(), L"X marks it");
    // New chooses no command, so no comment shows.
    Focus(Frm->StepList);
    Type('N', true);
    EXPECT_EQ(Frm->StepDb.Count(), 0u);
    EXPECT_EQ(Frm->ActionCommand->GetItemIndex(), -1);
    EXPECT_EQ(Frm->CommandComment->GetCaption(), L"");
    // The unit types were found once, when the window was made: dropping
    // the list down offers no header found since.
    AdvancePagers(Frm, 1);
    Focus(Frm->UnitType);
    SendMessageW(Frm->UnitType->GetHandle(), CB_SHOWDROPDOWN, TRUE, 0);
    PumpPending();
    SendMessageW(Frm->UnitType->GetHandle(), CB_SHOWDROPDOWN, FALSE, 0);
    PumpPending();
    ASSERT_EQ(Frm->UnitType->GetItems()->Count(), 1);
    EXPECT_EQ(Frm->UnitType->GetItems()->Strings(0), L"Qv");
}

TEST_F(CuebenchWindow, EditsUnitsWithTheAddressFilterAndCheckMarks) {
    UnitSimulator sim;
    Show();
    Focus(Frm->StepList);
    Type('N', true);
    AdvancePagers(Frm, 1);
    Focus(Frm->UnitCheckList);
    Type('A', true);
    ASSERT_EQ(Frm->UnitDb.Count(), 1u);
    EXPECT_EQ(Frm->UnitDb.IpAddress(0), "192.168.0.");
    EXPECT_EQ(Frm->UnitDb.Port(0), "2100");
    // Only digits, periods and backspace reach the address.
    Focus(Frm->UnitIpAddress);
    SendMessageW(Frm->UnitIpAddress->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"127.0.0."));
    SendMessageW(Frm->UnitIpAddress->GetHandle(), EM_SETSEL, 8, 8);
    for (wchar_t c : String(L"1x,")) PostMessageW(Frm->UnitIpAddress->GetHandle(), WM_CHAR, c, 1);
    PumpPending();
    EXPECT_EQ(Frm->UnitIpAddress->GetText(), L"127.0.0.1");
    EXPECT_EQ(Frm->UnitDb.IpAddress(0), "127.0.0.1");
    EXPECT_EQ(Frm->UnitCheckList->GetItems()->Strings(0), L"1:  -  - 127.0.0.1 - 2100");
    // A paste is held to the same rule: a colon would split the unit's record
    // in the script file.
    auto paste = [&](const wchar_t* Text, int From, int To) {
        ASSERT_TRUE(OpenClipboard(Frm->GetHandle()));
        EmptyClipboard();
        size_t bytes = (wcslen(Text) + 1) * sizeof(wchar_t);
        HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
        memcpy(GlobalLock(mem), Text, bytes);
        GlobalUnlock(mem);
        SetClipboardData(CF_UNICODETEXT, mem);
        CloseClipboard();
        SendMessageW(Frm->UnitIpAddress->GetHandle(), EM_SETSEL, From, To);
        SendMessageW(Frm->UnitIpAddress->GetHandle(), WM_PASTE, 0, 0);
        PumpPending();
    };
    for (const wchar_t* refused : {L"127.0.0.1:5", L":", L"rack", L"1 2"}) {
        paste(refused, 0, -1);
        EXPECT_EQ(Frm->UnitIpAddress->GetText(), L"127.0.0.1") << refused;
        EXPECT_EQ(Frm->UnitDb.IpAddress(0), "127.0.0.1") << refused;
    }
    paste(L"10.0.0.2", 0, -1);
    EXPECT_EQ(Frm->UnitDb.IpAddress(0), "10.0.0.2");
    paste(L"5", 7, 8);
    EXPECT_EQ(Frm->UnitDb.IpAddress(0), "10.0.0.5");
    paste(L"127.0.0.1", 0, -1);
    // The port comes from the unit; the simulator listens elsewhere, so a
    // unit there is made from the file.
    (void)sim;
    // Clicking the box: grey (disabled), checked (enabled), clear. The poll
    // is held back meanwhile: it would grey the enabled unit, whose connect
    // fails, between two clicks.
    Frm->PollTimer->SetEnabled(false);
    TRect r = Frm->UnitCheckList->ItemRect(0);
    std::vector<bool> enabled;
    for (int i = 0; i < 3; ++i) {
        ClickLine(Frm->UnitCheckList, 0, r.Left + 6);
        enabled.push_back(Frm->UnitDb.IsEnabled(0));
    }
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
    Frm->PollTimer->SetEnabled(true);
    // Renaming shows in the unit list and the action editor's list.
    SendMessageW(Frm->UnitName->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Rack"));
    PumpPending();
    EXPECT_EQ(Frm->ActionUnit->GetItems()->Strings(0), L"1: Rack ");
    Focus(Frm->UnitCheckList);
    Type(VK_DELETE);
    EXPECT_EQ(Frm->UnitDb.Count(), 0u);
}

// Answering Yes goes on only after a successful save; cancel and failures
// keep the script.
TEST_F(CuebenchWindow, TheSaveQuestionLetsNothingBeLost) {
    Show();
    String a = WriteScript(L"A.qvcmds", TwoStepScript(1));
    Open(a);
    Focus(Frm->StepList);
    Type('A', true);  // a third step: modified
    ASSERT_TRUE(Frm->Modified());

    // New, Cancel: nothing changes.
    DlgAnswers = {mrCancel};
    Type('N', true);
    EXPECT_EQ(Frm->StepDb.Count(), 3u);
    EXPECT_EQ(DlgMessages.back(), L"File changed.\nSave File?");

    // The file cannot be written: Yes saves, fails, says so, and stops.
    SetFileAttributesW(a.c_str(), FILE_ATTRIBUTE_READONLY);
    DlgAnswers = {mrYes, mrOk};
    Type('N', true);
    EXPECT_EQ(Frm->StepDb.Count(), 3u);
    EXPECT_TRUE(Frm->Modified());
    EXPECT_EQ(DlgMessages.back(), L"Unable to write to " + a);
    SetFileAttributesW(a.c_str(), FILE_ATTRIBUTE_NORMAL);

    // A cancelled open dialog keeps the script and its modified flag.
    DlgAnswers = {mrNo};
    FileAnswers = {L""};
    Type('O', true);
    EXPECT_EQ(Frm->StepDb.Count(), 3u);
    EXPECT_TRUE(Frm->Modified());

    // Closing through the application menu's Exit: Cancel keeps the window.
    DlgAnswers = {mrCancel};
    TAdvPreviewMenuPanel* panel = OpenApplicationMenu(Frm);
    ASSERT_NE(panel, nullptr);
    TAdvGlowButton* exitButton = panel->GetButton(0);
    ASSERT_NE(exitButton, nullptr);
    ClickIn(exitButton, TRect(0, 0, exitButton->GetWidth(), exitButton->GetHeight()));
    EXPECT_EQ(DlgMessages.back(), L"File changed.\nSave File?");
    EXPECT_TRUE(Frm->GetVisible());

    // Yes then saves and goes on.
    DlgAnswers = {mrYes};
    Type('N', true);
    EXPECT_EQ(Frm->StepDb.Count(), 0u);
    TIniFile ini(a);
    EXPECT_EQ(ini.ReadInteger(L"Steps", L"Count", 0), 3);
}

TEST_F(CuebenchWindow, RecentScripts) {
    Show();
    String a = WriteScript(L"A.qvcmds", TwoStepScript(1));
    String b = WriteScript(L"B.qvcmds", TwoStepScript(1, 5, 5));
    Open(a);
    Open(b);
    Open(a);
    auto* items = Frm->PreviewMenu->GetSubMenuItems();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Items(0)->GetTitle(), L"A");
    EXPECT_EQ(items->Items(1)->GetTitle(), L"B");
    EXPECT_EQ(Frm->OpenDialog->GetFileName(), a);

    // A recent script asks about unsaved changes first.
    Focus(Frm->StepList);
    Type('A', true);
    DlgAnswers = {mrCancel};
    ClickRecent(Frm, 1);
    EXPECT_EQ(DlgMessages.back(), L"File changed.\nSave File?");
    EXPECT_EQ(Frm->StepDb.Count(), 3u);
    DlgAnswers = {mrNo};
    ClickRecent(Frm, 1);
    EXPECT_EQ(Frm->ScriptFileName, b);
    EXPECT_EQ(Frm->StepDb.Seconds(0), 5);
    EXPECT_FALSE(Frm->Modified());

    // A vanished script leaves the current one and says so.
    DeleteFileW(a.c_str());
    ClickRecent(Frm, 1);
    EXPECT_EQ(Frm->ScriptFileName, b);
    EXPECT_EQ(Frm->StepDb.Seconds(0), 5);
    EXPECT_EQ(DlgMessages.back(), L"Could not open " + a);
}

TEST_F(CuebenchWindow, ThePlatformsOwnOpenAndSaveDialogs) {
    SetFileDialogProc(FOldFile);  // the real dialogs
    DialogsAnswered = 0;
    String a = WriteScript(L"Real.qvcmds", TwoStepScript(1, 7, 1));
    Show();
    AnswerNextRealDialog(a);
    Focus(Frm->StepList);
    Type('O', true);
    EXPECT_EQ(DialogsAnswered, 1);
    EXPECT_EQ(Frm->ScriptFileName, a);
    EXPECT_EQ(Frm->StepDb.Seconds(0), 7);

    DlgAnswers = {mrNo};
    Type('N', true);
    Type('A', true);
    String b = FDir.File(L"Saved.qvcmds");
    AnswerNextRealDialog(b);
    Type('S', true);
    EXPECT_EQ(DialogsAnswered, 2);
    EXPECT_FALSE(Frm->Modified());
    EXPECT_EQ(Frm->GetCaption(), L"Saved - Tervane Cuebench");
    TIniFile ini(b);
    EXPECT_EQ(ini.ReadInteger(L"Steps", L"Count", 0), 1);
}

TEST_F(CuebenchWindow, TheTwoPagersFollowEachOther) {
    Show();
    auto ribbon = [&] { return Frm->ToolBarPager->GetActivePageIndex(); };
    auto office = [&] { return Frm->AdvOfficePager->GetActivePageIndex(); };
    auto actionsTab = [&] { return Frm->ActionTools->GetTabVisible(); };
    EXPECT_EQ(ribbon(), 0);
    EXPECT_EQ(office(), 0);
    AdvancePagers(Frm, 1);  // the Units tab
    EXPECT_EQ(ribbon(), 1);
    EXPECT_FALSE(actionsTab());
    AdvancePagers(Frm, 0);
    EXPECT_EQ(ribbon(), 0);
    EXPECT_TRUE(actionsTab());
    ClickTab(Frm->ToolBarPager, 2);  // Actions: no office page of its own
    EXPECT_EQ(ribbon(), 2);
    EXPECT_EQ(office(), 0);
    ClickTab(Frm->ToolBarPager, 1);
    EXPECT_EQ(office(), 1);
    // The focus in the step or action list brings its ribbon page.
    AdvancePagers(Frm, 0);
    Focus(Frm->ActionList);
    EXPECT_EQ(ribbon(), 2);
    Focus(Frm->StepList);
    EXPECT_EQ(ribbon(), 0);
}

// Two steps of 3 and 2 seconds, tick by tick as the step timer calls it.
TEST_F(CuebenchWindow, TheCountdown) {
    for (bool loop : {false, true}) {
        Show();
        Open(WriteScript(L"Count.qvcmds", TwoStepScript(1, 3, 2, loop)));
        EXPECT_EQ(Frm->StepDb.GetLoop(), loop);
        Click(Frm->RunScriptButton);
        std::vector<String> shown{Frm->TimeLeft->GetCaption()};
        for (int i = 0; i < 5; ++i) {
            Frm->StepTimerTimer(Frm->StepTimer);
            shown.push_back(Frm->StepTimer->GetEnabled() ? Frm->TimeLeft->GetCaption() : L"end");
        }
        if (loop)
            EXPECT_EQ(shown, (std::vector<String>{L"3", L"2", L"1", L"2", L"1", L"3"}));
        else
            EXPECT_EQ(shown, (std::vector<String>{L"3", L"2", L"1", L"2", L"1", L"end"}));
        EXPECT_EQ(Frm->TimeLeft->GetVisible(), loop);
        delete Frm;
        Frm = nullptr;
    }
}

// Placement, the step panel's width, the pager's height, the last script and
// the recent scripts survive in the registry, and the last script is opened
// again at the next start.
TEST_F(CuebenchWindow, SettingsSurviveARestart) {
    String a = WriteScript(L"Kept.qvcmds", TwoStepScript(1, 4, 1));
    Show();
    // A first start stores nothing: no script, no recent entry of the
    // dialog's pattern.
    auto* items = Frm->PreviewMenu->GetSubMenuItems();
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->Count(), 0);
    EXPECT_EQ(Frm->ScriptFileName, L"");
    Open(a);
    Frm->StepLHPanel->SetWidth(301);
    Frm->AdvOfficePager->SetHeight(281);
    Frm->SetBounds(60, 70, 800, 690);
    Frm->Close();
    PumpPending();
    delete Frm;
    Frm = nullptr;

    Show();
    EXPECT_EQ(Frm->ScriptFileName, a);
    EXPECT_EQ(Frm->StepDb.Seconds(0), 4);
    EXPECT_FALSE(Frm->Modified());
    EXPECT_EQ(Frm->StepLHPanel->GetWidth(), 301);
    EXPECT_EQ(Frm->AdvOfficePager->GetHeight(), 281);
    EXPECT_EQ(Frm->GetWidth(), 800);
    items = Frm->PreviewMenu->GetSubMenuItems();
    ASSERT_EQ(items->Count(), 1);
    EXPECT_EQ(items->Items(0)->GetTitle(), L"Kept");
    // The restored entries open their scripts.
    EXPECT_TRUE(static_cast<bool>(items->Items(0)->OnClick));
}

// The open dialog's name is the last script, stored at close and opened at
// the next start. An open that is refused leaves it on the script still
// shown, so the next start opens that one without a word; a stored script
// refused at a start is said once, not at every start.
TEST_F(CuebenchWindow, ARefusedOpenIsNotTheScriptTheNextStartOpens) {
    String shown = WriteScript(L"Shown.qvcmds", TwoStepScript(1, 4, 1));
    String notes = WriteScript(L"Notes.qvcmds", "just some notes\r\n");
    String gone = FDir.File(L"Gone.qvcmds");
    auto restart = [this] {
        Frm->Close();
        PumpPending();
        delete Frm;
        Frm = nullptr;
        DlgMessages.clear();
        Show();
    };
    const struct {
        const String& Path;
        const wchar_t* Said;
    } refused[] = {{notes, L"is not a script"}, {gone, L"Could not open"}};
    Show();
    for (const String& before : {String(), shown}) {
        if (!before.empty()) Open(before);
        for (const auto& r : refused) {
            SCOPED_TRACE(StringToAnsi(before + L" then " + r.Path));
            DlgMessages.clear();
            Open(r.Path);
            ASSERT_EQ(DlgMessages.size(), 1u);
            EXPECT_NE(DlgMessages[0].find(r.Said), String::npos) << StringToAnsi(DlgMessages[0]);
            EXPECT_EQ(Frm->ScriptFileName, before);
            EXPECT_EQ(Frm->OpenDialog->GetFileName(), before);
        }
    }
    restart();
    EXPECT_TRUE(DlgMessages.empty()) << StringToAnsi(DlgMessages.empty() ? String() : DlgMessages[0]);
    EXPECT_EQ(Frm->ScriptFileName, shown);
    EXPECT_EQ(Frm->StepDb.Seconds(0), 4);

    // The script shown is no script by the next start.
    WriteFileBytes(shown, "no script any more\r\n");
    restart();
    ASSERT_EQ(DlgMessages.size(), 1u);
    EXPECT_NE(DlgMessages[0].find(L"is not a script"), String::npos) << StringToAnsi(DlgMessages[0]);
    EXPECT_EQ(Frm->ScriptFileName, L"");
    restart();
    EXPECT_TRUE(DlgMessages.empty()) << StringToAnsi(DlgMessages.empty() ? String() : DlgMessages[0]);
    EXPECT_EQ(Frm->ScriptFileName, L"");
}

}  // namespace

// The file dialogs change the current folder; headers are still found where
// the program started.
TEST_F(CuebenchWindow, HeadersAreLookedUpWhereTheProgramStarted) {
    Show();
    TempDir elsewhere;
    SetCurrentDirectoryW(elsewhere.Path().c_str());
    Open(WriteScript(L"Gain.qvcmds", TwoStepScript(1)));
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 0);
    EXPECT_EQ(Frm->ActionCommand->GetItems()->Count(), 3);
    EXPECT_EQ(Frm->StepDb.GetMsg(0, 0).Unsendable, "");
    ASSERT_EQ(Frm->UnitType->GetItems()->Count(), 1);
    EXPECT_EQ(Frm->UnitType->GetItems()->Strings(0), L"Qv");
}

// Every header file where the program started names a unit type (its name
// less "Te" and "Api.h"); a folder of such a name names none, and TeApi.h
// none either (an empty type would be read back from a script as "Qv"). The
// first found is chosen.
TEST_F(CuebenchWindow, UnitTypesAreTheHeaderFilesWhereTheProgramStarted) {
    WriteFileBytes(FDir.File(L"TeABApi.h"), "#define CMD_A\t1\t// A\r\n");
    WriteFileBytes(FDir.File(L"TeApi.h"), "");
    ASSERT_TRUE(CreateDirectoryW(FDir.File(L"TeXXApi.h").c_str(), nullptr));
    Show();
    std::vector<String> types;
    for (int32_t i = 0; i < Frm->UnitType->GetItems()->Count(); ++i)
        types.push_back(Frm->UnitType->GetItems()->Strings(i));
    std::sort(types.begin(), types.end());  // in the order the folder lists them
    EXPECT_EQ(types, (std::vector<String>{L"AB", L"Qv"}));
    EXPECT_EQ(Frm->UnitType->GetItemIndex(), 0);
}

// Folder and file names the 8-bit code page cannot hold. A script opened
// from such a folder is saved into the file it came from (not into "Lodz"
// beside "Łodz", nor into "Skript?"), and its path stays whole in the save
// dialog's answer, the caption, the recent list, the last script kept in the
// registry and the reopening after a restart.
TEST_F(CuebenchWindow, PathsTheCodePageCannotHoldStayWhole) {
    if (FitsScriptText(L"\u0141\u0416\u03A9")) GTEST_SKIP() << "the code page holds these names";
    String plain = FDir.File(L"Lodz\\"), lodz = FDir.File(L"\u0141odz\\"), skript = FDir.File(L"Skript\u0416\\");
    for (const String& d : {plain, lodz, skript}) ASSERT_TRUE(CreateDirectoryW(d.c_str(), nullptr));
    AnsiString old = "[Units]\r\nCount=0\r\n[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=Old\r\nTime=1\r\n";
    WriteFileBytes(plain + L"S.qvcmds", old);
    WriteFileBytes(lodz + L"S.qvcmds", old);
    String omega = skript + L"\u03A9mega.qvcmds";
    auto Read = [](const String& Path, const wchar_t* Section, const wchar_t* Key) {
        return TIniFile(Path).ReadString(Section, Key, L"<none>");
    };
    Show();

    // A new script saved under such a name through the save dialog.
    Focus(Frm->StepList);
    Type('N', true);
    Type('A', true);
    FileAnswers = {omega};
    Type('S', true);
    EXPECT_EQ(DlgMessages, std::vector<String>{});
    EXPECT_FALSE(Frm->Modified());
    EXPECT_EQ(Frm->ScriptFileName, omega);
    EXPECT_EQ(Frm->GetCaption(), L"\u03A9mega - Tervane Cuebench");
    EXPECT_EQ(Read(omega, L"Steps", L"Count"), L"1");
    EXPECT_FALSE(FileExists(skript + L"Omega.qvcmds"));

    // Open, edit, save: the file it came from takes the edit.
    for (const String& path : {omega, lodz + L"S.qvcmds"}) {
        SCOPED_TRACE(StringToAnsi(path));
        Open(path);
        EXPECT_EQ(Frm->ScriptFileName, path);
        ClickLine(Frm->StepList, 0);
        SendMessageW(Frm->TitleEdit->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Edited"));
        PumpPending();
        ASSERT_TRUE(Frm->Modified());
        Focus(Frm->StepList);
        Type('S', true);
        EXPECT_EQ(DlgMessages, std::vector<String>{});
        EXPECT_FALSE(Frm->Modified());
        EXPECT_EQ(Read(path, L"Step1", L"Title"), L"Edited");
        EXPECT_EQ(Frm->OpenDialog->GetFileName(), path);
    }
    EXPECT_EQ(ReadFileBytes(plain + L"S.qvcmds"), old);
    auto* items = Frm->PreviewMenu->GetSubMenuItems();
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Items(0)->GetOfficeHint()->GetTitle(), lodz + L"S.qvcmds");
    EXPECT_EQ(items->Items(1)->GetOfficeHint()->GetTitle(), omega);
    EXPECT_EQ(items->Items(1)->GetTitle(), L"\u03A9mega");

    // A restart reopens the last script; the recent entry opens the other.
    Frm->Close();
    PumpPending();
    delete Frm;
    Frm = nullptr;
    Show();
    EXPECT_EQ(Frm->ScriptFileName, lodz + L"S.qvcmds");
    EXPECT_EQ(Frm->StepDb.Title(0), "Edited");
    items = Frm->PreviewMenu->GetSubMenuItems();
    ASSERT_EQ(items->Count(), 2);
    ClickRecent(Frm, 1);
    EXPECT_EQ(Frm->ScriptFileName, omega);
    EXPECT_EQ(Frm->StepDb.Title(0), "Edited");
    EXPECT_EQ(DlgMessages, std::vector<String>{});
}

// The API headers are read from the start folder whatever its name.
TEST_F(CuebenchWindow, HeadersInAFolderTheCodePageCannotNameGiveTheirCommands) {
    if (FitsScriptText(L"\u0416")) GTEST_SKIP() << "the code page holds this name";
    String start = FDir.File(L"Start\u0416");
    ASSERT_TRUE(CreateDirectoryW(start.c_str(), nullptr));
    WriteFileBytes(start + L"\\TeQvApi.h", QvHeader);
    SetCurrentDirectoryW(start.c_str());
    Show();
    Open(WriteScript(L"Gain.qvcmds", TwoStepScript(1)));
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 0);
    EXPECT_EQ(Frm->ActionCommand->GetItems()->Count(), 3);
    EXPECT_EQ(Frm->ActionCommand->GetText(), L"CMD_GAIN");
    EXPECT_EQ(Frm->CommandComment->GetCaption(), L"Gain in dB");
}

// A start folder too long for a buffer of MAX_PATH is taken whole: the
// headers are read from it, not from wherever a file dialog went since.
TEST_F(CuebenchWindow, HeadersInALongStartFolderGiveTheirCommands) {
    for (size_t length : {260u, 600u}) {
        SCOPED_TRACE(length);
        testsupport::LongFolder start(FDir, length);
        ASSERT_FALSE(start.Path().empty());
        WriteFileBytes(start.File(L"TeQvApi.h"), QvHeader);
        ASSERT_TRUE(SetCurrentDirectoryW(start.Path().c_str()));
        Show();
        // The file dialog leaves another folder current, holding no headers.
        TempDir elsewhere;
        SetCurrentDirectoryW(elsewhere.Path().c_str());
        Open(WriteScript(L"Gain.qvcmds", TwoStepScript(1)));
        ClickLine(Frm->StepList, 0);
        ClickLine(Frm->ActionList, 0);
        EXPECT_EQ(Frm->ActionCommand->GetItems()->Count(), 3);
        EXPECT_EQ(Frm->ActionCommand->GetText(), L"CMD_GAIN");
        delete Frm;
        Frm = nullptr;
        testsupport::PumpPending();
        SetCurrentDirectoryW(FDir.Path().c_str());
    }
}

// The window's shortcuts reach it from every control of the window, also
// right after a click into a list: Ctrl+O shows the open dialog and Ctrl+N
// starts a new script.
TEST_F(CuebenchWindow, ShortcutsReachTheWindowFromEveryControl) {
    String path = WriteScript(L"Keys.qvcmds", TwoStepScript(1));
    Show();
    Open(path);
    ClickLine(Frm->StepList, 1);
    ClickLine(Frm->ActionList, 0);  // GetValue: its limits show
    Click(Frm->RunStepButton);      // no unit connected: lines in the error list
    ASSERT_GT(Frm->ErrorLog->GetItems()->Count(), 0);
    struct Target {
        int page;
        TWinControl* control;
        bool click;  // a click on its top line; else the focus is put there
    } targets[] = {
        {0, Frm->StepList, true},        {0, Frm->ActionList, true},     {0, Frm->ErrorLog, true},
        {0, Frm->TitleEdit, false},      {0, Frm->TimeEdit, false},      {0, Frm->ActionUnit, false},
        {0, Frm->ActionType, false},     {0, Frm->ActionCommand, false}, {0, Frm->ActionValue, false},
        {0, Frm->ActionMinValue, false}, {0, Frm->ActionMaxValue, false}, {1, Frm->UnitCheckList, true},
        {1, Frm->UnitName, false},       {1, Frm->UnitType, false},      {1, Frm->UnitIpAddress, false},
    };
    for (const Target& t : targets) {
        SCOPED_TRACE(StringToAnsi(t.control->GetName()));
        auto reach = [&] {
            AdvancePagers(Frm, t.page);
            if (t.click) {
                // A click of the real pointer, through the system's input.
                auto* list = static_cast<TCustomListBox*>(t.control);
                TRect r = list->ItemRect(list->GetTopIndex());
                TPoint at = list->ClientToScreen(TPoint(r.Left + 20, (r.Top + r.Bottom) / 2));
                SetCursorPos(at.X, at.Y);
                INPUT in[2]{};
                in[0].type = in[1].type = INPUT_MOUSE;
                in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
                in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
                SendInput(2, in, sizeof(INPUT));
                EXPECT_TRUE(PumpAppUntil([&] { return GetKeyState(VK_LBUTTON) >= 0 && t.control->Focused(); }, 2000));
                PumpPending();
            } else {
                Focus(t.control);
            }
        };
        reach();
        size_t shown = FileDialogsShown.size();
        Type('O', true);  // cancelled
        EXPECT_EQ(FileDialogsShown.size(), shown + 1);
        reach();
        Type('N', true);
        EXPECT_EQ(Frm->GetCaption(), L"New Script - Tervane Cuebench");
        EXPECT_EQ(Frm->StepDb.Count(), 0u);
        // Back to the script, on the Steps page, with lines to click.
        AdvancePagers(Frm, 0);
        DlgAnswers = {mrNo};
        Open(path);
        ClickLine(Frm->StepList, 1);
        ClickLine(Frm->ActionList, 0);
        Click(Frm->RunStepButton);
    }
}

// A save of a new script that fails keeps the script without a name: the
// next save asks for one again.
TEST_F(CuebenchWindow, AFailedSaveUnderANewNameAsksForTheNameAgain) {
    Show();
    Focus(Frm->StepList);
    Type('N', true);
    String unreachable = FDir.File(L"missing\\New.qvcmds");
    FileAnswers = {unreachable};
    DlgAnswers = {mrOk};
    Type('S', true);
    ASSERT_FALSE(DlgMessages.empty());
    EXPECT_EQ(DlgMessages.back(), L"Unable to write to " + unreachable);
    EXPECT_TRUE(Frm->ScriptFileName.empty());
    EXPECT_EQ(Frm->GetCaption(), L"New Script - Tervane Cuebench");
    EXPECT_TRUE(Frm->Modified());

    String good = FDir.File(L"New.qvcmds");
    FileAnswers = {good};
    size_t shown = FileDialogsShown.size();
    Type('S', true);
    EXPECT_EQ(FileDialogsShown.size(), shown + 1);
    EXPECT_EQ(Frm->ScriptFileName, good);
    EXPECT_EQ(Frm->GetCaption(), L"New - Tervane Cuebench");
    EXPECT_FALSE(Frm->Modified());
}

// Opening the unit type list of a unit whose type has no header and
// escaping it shows no other type.
TEST_F(CuebenchWindow, EscapingTheUnitTypeListKeepsTheUnitsType) {
    WriteFileBytes(FDir.File(L"TeAmpApi.h"), "#define CMD_A\t1\t// A\r\n");
    Show();
    Open(WriteScript(L"Odd.qvcmds", "[Units]\r\nCount=1\r\nUnit1=X:127.0.0.1:2100:0:Odd\r\n[Steps]\r\nCount=0\r\n"));
    AdvancePagers(Frm, 1);
    ClickLine(Frm->UnitCheckList, 0);
    ASSERT_EQ(Frm->UnitType->GetItemIndex(), -1);
    Focus(Frm->UnitType);
    Type(VK_F4);
    Type(VK_ESCAPE);
    EXPECT_EQ(Frm->UnitType->GetItemIndex(), -1);
    EXPECT_EQ(Frm->UnitType->GetText(), L"");
    EXPECT_EQ(Frm->UnitDb.UnitType(0), "Odd");
    EXPECT_EQ(Frm->UnitCheckList->GetItems()->Strings(0), L"1: X - Odd - 127.0.0.1 - 2100");
}

namespace {

bool Overlap(TControl* A, TControl* B) {
    TRect a = A->GetBoundsRect(), b = B->GetBoundsRect();
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The labels of the value limits stand beside their own fields, clear of
// the other's.
void ExpectLimitLabelsClear(TCuebenchFrm* Frm) {
    EXPECT_FALSE(Overlap(Frm->MaxValueLabel, Frm->ActionMinValue));
    EXPECT_FALSE(Overlap(Frm->MaxValueLabel, Frm->ActionMaxValue));
    EXPECT_FALSE(Overlap(Frm->MinValueLabel, Frm->ActionMinValue));
    EXPECT_LE(Frm->MinValueLabel->GetLeft() + Frm->MinValueLabel->GetWidth(), Frm->ActionMinValue->GetLeft());
    EXPECT_GE(Frm->MaxValueLabel->GetLeft(), Frm->ActionMinValue->GetLeft() + Frm->ActionMinValue->GetWidth());
    EXPECT_LE(Frm->MaxValueLabel->GetLeft() + Frm->MaxValueLabel->GetWidth(), Frm->ActionMaxValue->GetLeft());
}

int RightGap(TControl* C) { return C->GetParent()->GetClientWidth() - (C->GetLeft() + C->GetWidth()); }

}  // namespace

// Lists, editors and the error list follow the window's size; the editors
// keep to the right edge.
TEST_F(CuebenchWindow, TheWindowFollowsItsSize) {
    Show();
    Open(WriteScript(L"Sized.qvcmds", TwoStepScript(1)));
    ClickLine(Frm->StepList, 1);
    ClickLine(Frm->ActionList, 0);
    ASSERT_TRUE(Frm->ActionMaxValue->GetVisible());
    ExpectLimitLabelsClear(Frm);
    // At the designed size, with a loaded script, for people to look at.
    Frm->SetClientWidth(713);
    Frm->SetClientHeight(633);
    PumpPending();
    EXPECT_FALSE(SaveControlPng(Frm, L"Cuebench").empty());
    int errorWidth = Frm->ErrorLog->GetWidth(), errorHeight = Frm->ErrorLog->GetHeight();
    int actionListWidth = Frm->ActionList->GetWidth();
    int loopGap = RightGap(Frm->Loop), valueGap = RightGap(Frm->ActionValue), timeGap = RightGap(Frm->TimeEdit);
    EXPECT_GE(loopGap, 0);
    int titleWidth = Frm->TitleEdit->GetWidth();

    Frm->SetBounds(20, 20, Frm->GetWidth() + 400, Frm->GetHeight() + 200);
    PumpPending();
    EXPECT_EQ(Frm->ErrorLog->GetWidth(), errorWidth + 400);
    EXPECT_EQ(Frm->ErrorLog->GetHeight(), errorHeight + 200);
    EXPECT_EQ(Frm->ActionList->GetWidth(), actionListWidth + 400);
    EXPECT_EQ(Frm->TitleEdit->GetWidth(), titleWidth + 400);
    EXPECT_EQ(RightGap(Frm->Loop), loopGap);
    EXPECT_EQ(RightGap(Frm->ActionValue), valueGap);
    EXPECT_EQ(RightGap(Frm->TimeEdit), timeGap);
    ExpectLimitLabelsClear(Frm);

    AdvancePagers(Frm, 1);
    int unitListWidth = Frm->UnitCheckList->GetWidth();
    auto* group = dynamic_cast<TControl*>(Frm->FindComponent(L"UnitAddressGroup"));
    ASSERT_NE(group, nullptr);
    int groupGap = RightGap(group);
    Frm->SetBounds(20, 20, Frm->GetWidth() - 200, Frm->GetHeight());
    PumpPending();
    EXPECT_EQ(Frm->UnitCheckList->GetWidth(), unitListWidth - 200);
    EXPECT_EQ(RightGap(group), groupGap);
    AdvancePagers(Frm, 0);

    ShowWindow(Frm->GetHandle(), SW_MAXIMIZE);
    PumpPending();
    EXPECT_GT(Frm->ErrorLog->GetWidth(), errorWidth);
    EXPECT_EQ(RightGap(Frm->Loop), loopGap);
    EXPECT_FALSE(SaveControlPng(Frm, L"CuebenchMaximized").empty());
}

// The system's resize loop erases at once what a resize uncovers and leaves
// the paints in the queue: every step of a drag is caught on the screen in
// between, and the step list and the editors show their faces there, never
// a plain fill; the group box's frame, caption and labels and the check box,
// drawn over their parent's background, never show that background alone.
TEST_F(CuebenchWindow, NoFrameOfALiveBorderDragShowsAPlainListOrEditor) {
    Show();
    ASSERT_TRUE(Frm->LoadScript(WriteScript(L"Drag.qvcmds", DragScript())));
    Frm->StepList->SetItemIndex(1);
    Frm->StepListClick(Frm->StepList);
    PumpAppUntil([&] { return GetUpdateRect(Frm->GetHandle(), nullptr, FALSE) == FALSE; }, 2000);
    PumpPending();
    HWND wnd = Frm->GetHandle();
    struct Area {
        const char* name;
        TWinControl* control;
    } areas[] = {
        {"step list", Frm->StepList},         {"step title", Frm->TitleEdit},
        {"step time", Frm->TimeEdit},         {"action list", Frm->ActionList},
        {"action unit", Frm->ActionUnit},     {"action command", Frm->ActionCommand},
        {"action value", Frm->ActionValue},   {"editors' panel", Frm->RHPanel},
    };
    // Faces drawn over their parent's background, which a rub-out shows as
    // nothing but that background: the group box's frame and caption row, a
    // label inside it (painted by the group box) and the check box.
    TWinControl* group = Frm->ActionList->GetParent();
    auto* valueLabel = dynamic_cast<TControl*>(Frm->FindComponent(L"ValueLabel"));
    ASSERT_TRUE(valueLabel && valueLabel->GetParent() == group);
    auto overBackground = [&] {
        TRect g = WindowRectIn(group, wnd);
        TRect v(g.Left + valueLabel->GetLeft(), g.Top + valueLabel->GetTop(), 0, 0);
        v.Right = v.Left + valueLabel->GetWidth();
        v.Bottom = v.Top + valueLabel->GetHeight();
        return std::vector<std::pair<const char*, TRect>>{
            {"actions frame and caption", TRect(g.Left, g.Top, g.Right, g.Top + Frm->ActionList->GetTop())},
            {"value label", v},
            {"loop check box", WindowRectIn(Frm->Loop, wnd)},
        };
    };
    // The faces as they look when painted in peace: none is a plain fill.
    {
        auto settled = ScreenOf(wnd);
        for (const Area& a : areas)
            ASSERT_FALSE(IsPlainFill(*settled, WindowRectIn(a.control, wnd))) << a.name;
        for (const auto& [name, rect] : overBackground()) ASSERT_FALSE(IsBackgroundOnly(*settled, rect)) << name;
    }

    // The system's resize loop: a WM_SIZING, then the move, whose erasing
    // happens before SetWindowPos returns; the paint waits in the queue.
    SendMessageW(wnd, WM_ENTERSIZEMOVE, 0, 0);
    RECT r;
    GetWindowRect(wnd, &r);
    int caughtBeforePaint = 0;
    const int steps[][2] = {{24, 16}, {24, 16}, {40, 0}, {0, 30}, {-16, -12}, {-40, -20}, {60, 40}, {-30, 0}};
    for (int i = 0; i < static_cast<int>(std::size(steps)); ++i) {
        RECT next{r.left, r.top, r.right + steps[i][0], r.bottom + steps[i][1]};
        SendMessageW(wnd, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&next));
        SetWindowPos(wnd, nullptr, next.left, next.top, next.right - next.left, next.bottom - next.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(wnd, &r);
        // The title editor changes its width with the window: its paint is
        // still to come, so this frame is the one a user sees in between.
        if (GetUpdateRect(Frm->TitleEdit->GetHandle(), nullptr, FALSE)) ++caughtBeforePaint;
        auto frame = ScreenOf(wnd);
        std::string plain;
        for (const Area& a : areas)
            if (IsPlainFill(*frame, WindowRectIn(a.control, wnd))) plain += std::string(plain.empty() ? "" : ", ") + a.name;
        for (const auto& [name, rect] : overBackground())
            if (IsBackgroundOnly(*frame, rect)) plain += std::string(plain.empty() ? "" : ", ") + name;
        if (!plain.empty()) {
            ADD_FAILURE() << "step " << i + 1 << " of the drag shows a plain fill for: " << plain;
            String dir = BuildFolder() + L"\\screenshots";
            CreateDirectoryW(dir.c_str(), nullptr);
            frame->SavePng(dir + L"\\CuebenchDragStep" + IntToStr(i + 1) + L".png");
        }
        // The rest of the step: the loop hands out what waits, the paint too.
        PumpPending();
    }
    SendMessageW(wnd, WM_EXITSIZEMOVE, 0, 0);
    PumpPending();
    EXPECT_GT(caughtBeforePaint, 0);
}

// A step panel stored wider than leaves the editors room comes back narrower,
// and the splitter stops there too.
TEST_F(CuebenchWindow, AStoredStepPanelWidthLeavesTheEditorsRoom) {
    Show();
    int editors = Frm->RHPanel->GetWidth() - (Frm->ActionList->GetWidth() - TCuebenchFrm::MinActionListWidth);
    Frm->StepLHPanel->SetWidth(2000);
    Frm->Close();
    PumpPending();
    delete Frm;
    Frm = nullptr;

    Show();
    EXPECT_LE(Frm->StepLHPanel->GetWidth(), Frm->StepPanelWidthLimit());
    EXPECT_GE(Frm->RHPanel->GetWidth(), editors);
    EXPECT_GE(RightGap(Frm->Loop), 0);
    EXPECT_GE(Frm->Loop->GetLeft(), Frm->TitleEdit->GetLeft() + Frm->TitleEdit->GetWidth());
    int size = 5000;
    bool accept = true;
    Frm->StepSplitterCanResize(nullptr, size, accept);
    EXPECT_EQ(size, Frm->StepPanelWidthLimit());
}

// An entry of several lines shows them as lines, each in a row the list can
// show whole; the list scrolls sideways to its longest line and keeps the
// newest entry in view.
TEST_F(CuebenchWindow, TheErrorListShowsLinesScrollsSidewaysAndKeepsTheNewestInView) {
    UnitSimulator sim;
    std::string s = "[Units]\r\nCount=1\r\nUnit1=Off:127.0.0.1:" + std::to_string(sim.Port()) + ":0:Qv\r\n";
    s += "[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=" + std::string(300, 'T') + "\r\nTime=1\r\nActionCount=2\r\n";
    s += "Action1=1:SetValue:CMD_GAIN:1:0:0\r\nAction2=3:SetValue:CMD_GAIN:1:0:0\r\n";
    Show();
    Open(WriteScript(L"Errors.qvcmds", s));
    ClickLine(Frm->StepList, 0);
    Click(Frm->RunStepButton);
    ASSERT_EQ(Frm->ErrorLog->GetItems()->Count(), 3);
    HWND list = Frm->ErrorLog->GetHandle();
    RECT client;
    GetClientRect(list, &client);
    RECT item;
    // The entry's second line is drawn in a row of its own.
    int one = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    for (int i : {1, 2}) {
        EXPECT_EQ(static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0)), one) << i;
        Frm->ErrorLog->SetTopIndex(i);
        PumpPending();
        auto bmp = RenderControl(Frm->ErrorLog, clWhite);
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        ASSERT_LE(item.bottom, client.bottom) << i;
        int border = (Frm->ErrorLog->GetHeight() - Frm->ErrorLog->GetClientHeight()) / 2;
        TRect row(border + item.left, border + item.top, border + item.right, border + item.bottom);
        EXPECT_LT(bmp->Count(clWhite, row), (row.Right - row.Left) * (row.Bottom - row.Top)) << i;
    }
    // Sideways to the longest line.
    EXPECT_GT(static_cast<int>(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0)), Frm->ErrorLog->GetClientWidth());
    // The newest entry stays in view.
    for (int i = 0; i < 20; ++i) Click(Frm->RunStepButton);
    int last = Frm->ErrorLog->GetItems()->Count() - 1;
    SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(last), reinterpret_cast<LPARAM>(&item));
    EXPECT_GE(item.top, 0);
    EXPECT_LE(item.bottom, client.bottom);
}

// ---------------------------------------------------------------------------
// Nothing lost, nothing sent to the wrong unit, nothing stale.

// A file that cannot be read, or that is no script, is named in a message and
// changes nothing: the script, its name, its modified state and the recent
// list stay, so that a save cannot write over the file that was not read.
TEST_F(CuebenchWindow, AScriptThatCannotBeReadIsRefusedAndSaveLeavesItAlone) {
    String a = WriteScript(L"Kept.qvcmds", TwoStepScript(1));
    std::string noise;
    for (int i = 0; i < 700; ++i) noise += static_cast<char>((i * 7919 + 13) % 251 + 1);
    String locked = WriteScript(L"Locked.qvcmds", TwoStepScript(1, 9, 9));
    String random = WriteScript(L"Noise.qvcmds", noise);
    String huge = WriteScript(L"Huge.qvcmds", "[Units]\r\nCount=5000\r\n");
    Show();
    Open(a);
    Focus(Frm->StepList);
    Type('A', true);  // a third step: modified
    ASSERT_TRUE(Frm->Modified());
    HANDLE hold = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    for (const String& bad : {locked, random, huge}) {
        SCOPED_TRACE(StringToAnsi(bad));
        DlgMessages.clear();
        DlgAnswers = {mrNo, mrOk};  // do not save; then the message
        Open(bad);
        ASSERT_EQ(DlgMessages.size(), 2u);
        EXPECT_NE(DlgMessages[1].find(bad), String::npos) << StringToAnsi(DlgMessages[1]);
        EXPECT_EQ(Frm->ScriptFileName, a);
        EXPECT_EQ(Frm->GetCaption(), L"Kept - Tervane Cuebench");
        EXPECT_EQ(Frm->StepDb.Count(), 3u);
        EXPECT_TRUE(Frm->Modified());
        ASSERT_EQ(Frm->PreviewMenu->GetSubMenuItems()->Count(), 1);
        EXPECT_EQ(Frm->PreviewMenu->GetSubMenuItems()->Items(0)->GetTitle(), L"Kept");
    }
    CloseHandle(hold);
    Focus(Frm->StepList);
    Type('S', true);
    EXPECT_FALSE(Frm->Modified());
    EXPECT_EQ(ReadFileBytes(locked), TwoStepScript(1, 9, 9));
    EXPECT_EQ(ReadFileBytes(random), noise);
    TIniFile ini(a);
    EXPECT_EQ(ini.ReadInteger(L"Steps", L"Count", 0), 3);
}

// Deleting a unit keeps every action on the unit it was made for; the
// deleted unit's actions address none and are reported when run.
TEST_F(CuebenchWindow, DeletingAUnitSendsNoActionToAnotherUnit) {
    UnitSimulator mute, sim1;
    std::string s = "[Units]\r\nCount=2\r\nUnit1=Mute:127.0.0.1:" + std::to_string(mute.Port()) +
                    ":1:Qv\r\nUnit2=Sim1:127.0.0.1:" + std::to_string(sim1.Port()) + ":1:Qv\r\n";
    s += "[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=Both\r\nTime=1\r\nActionCount=2\r\n";
    s += "Action1=1:SetValue:CMD_GAIN:1:0:0\r\nAction2=2:SetValue:CMD_LEVEL:2:0:0\r\n";
    Show();
    Open(WriteScript(L"TwoUnits.qvcmds", s));
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(1); }));
    AdvancePagers(Frm, 1);
    ClickLine(Frm->UnitCheckList, 0);
    Frm->DeleteUnitButtonClick(Frm->UnitCheckList);
    ASSERT_EQ(Frm->UnitDb.Count(), 1u);
    EXPECT_EQ(Frm->StepDb.ActionUnit(0, 0), 0);
    EXPECT_EQ(Frm->StepDb.ActionUnit(0, 1), 1);
    EXPECT_EQ(Frm->StepDb.ActionText(0, 0).find("Sim1"), AnsiString::npos);
    EXPECT_NE(Frm->StepDb.ActionText(0, 1).find("Sim1"), AnsiString::npos);
    AdvancePagers(Frm, 0);
    ClickLine(Frm->StepList, 0);
    Click(Frm->RunStepButton);
    ASSERT_TRUE(sim1.WaitForRequests(1, 5000));
    // One more exchange behind it: a wrongly sent action would be in by then.
    Click(Frm->RunStepButton);
    ASSERT_TRUE(sim1.WaitForRequests(2, 5000));
    for (const SimRequest& r : sim1.Requests()) EXPECT_EQ(r.Id, 13);
    EXPECT_TRUE(HasLineWith(Frm->ErrorLog, L"No unit 0 in the unit list"));
}

// A unit whose connection breaks turns grey at the next poll; a click on its
// box connects it again, and the requests reach the unit once more.
TEST_F(CuebenchWindow, ALostConnectionTurnsGreyAndAClickReconnects) {
    UnitSimulator sim;
    Show();
    Open(WriteScript(L"Drop.qvcmds", TwoStepScript(sim.Port())));
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0); }));
    // The unit must have taken the connection before it can drop it: under
    // load its accept may come after the worker saw itself connected.
    ASSERT_TRUE(sim.WaitForConnections(1, 5000));
    sim.CloseConnections();
    // Closed on the unit's side first: a request that came before would be
    // answered, and the connection's loss never seen.
    ASSERT_TRUE(sim.WaitForOpenConnections(0, 5000));
    ClickLine(Frm->StepList, 0);
    Click(Frm->RunStepButton);
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitCheckList->GetState(0) == cbGrayed; }, 10000));
    EXPECT_TRUE(HasLineWith(Frm->ErrorLog, L"127.0.0.1"));
    AdvancePagers(Frm, 1);
    ClickLine(Frm->UnitCheckList, 0, Frm->UnitCheckList->ItemRect(0).Left + 6);
    EXPECT_EQ(Frm->UnitCheckList->GetState(0), cbChecked);
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0); }));
    sim.ClearRequests();
    AdvancePagers(Frm, 0);
    ClickLine(Frm->StepList, 0);
    Click(Frm->RunStepButton);
    ASSERT_TRUE(sim.WaitForRequests(1, 5000));
    EXPECT_EQ(sim.Requests()[0].Id, 12);
}

// New, Open and a recent script leave a running script running: its next
// step is the next one of the script loaded, and a script without steps ends
// the run. STOP stays usable whatever the script now holds.
TEST_F(CuebenchWindow, NewOrOpenWhileRunningRunsOnIntoTheLoadedScript) {
    String a = WriteScript(L"Long.qvcmds", TwoStepScript(1, 30, 30));
    String b = WriteScript(L"Other.qvcmds", TwoStepScript(1, 7, 9));
    Show();
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        DlgAnswers.clear();
        if (Frm->Modified()) DlgAnswers = {mrNo};  // New leaves the script modified
        Open(a);
        ASSERT_FALSE(Frm->StepTimer->GetEnabled());
        Click(Frm->RunScriptButton);
        ASSERT_TRUE(Frm->StepTimer->GetEnabled());
        // The timer is driven by hand: no real tick comes between.
        Frm->StepTimer->SetInterval(600000);
        EXPECT_TRUE(Frm->RunScriptButton->GetEnabled());
        EXPECT_FALSE(Frm->RunStepButton->GetEnabled());
        Focus(Frm->StepList);
        if (how == 0) {
            Type('N', true);
        } else if (how == 1) {
            Open(b);
        } else {
            ClickRecent(Frm, 1);  // b, below a
        }
        bool steps = how != 0;
        EXPECT_EQ(Frm->StepList->GetItems()->Count(), steps ? 2 : 0);
        EXPECT_TRUE(Frm->StepTimer->GetEnabled());
        EXPECT_EQ(Frm->RunScriptButton->GetCaption(), L"STOP");
        EXPECT_TRUE(Frm->RunScriptButton->GetDown());
        EXPECT_TRUE(Frm->RunScriptButton->GetEnabled());
        EXPECT_TRUE(Frm->TimeLeft->GetVisible());
        EXPECT_FALSE(Frm->RHPanel->GetEnabled());
        // The running step's last second.
        Frm->SecondsLeft = 1;
        Frm->StepTimerTimer(Frm->StepTimer);
        if (steps) {
            EXPECT_TRUE(Frm->StepTimer->GetEnabled());
            EXPECT_EQ(Frm->StepList->GetItemIndex(), 1);
            EXPECT_EQ(Frm->TimeLeft->GetCaption(), L"9");
            Click(Frm->RunScriptButton);  // STOP
        }
        EXPECT_FALSE(Frm->StepTimer->GetEnabled());
        EXPECT_EQ(Frm->RunScriptButton->GetCaption(), L"Run Script");
        EXPECT_TRUE(Frm->RHPanel->GetEnabled());
    }
}

// The editors show what is selected; a field that takes no input looks
// disabled. Open keeps the selected step.
TEST_F(CuebenchWindow, EditorsShowTheSelection) {
    String a = WriteScript(L"Editors.qvcmds", TwoStepScript(1));
    String empty = WriteScript(L"NoSteps.qvcmds", "[Units]\r\nCount=0\r\n");
    Show();
    Open(a);
    ClickLine(Frm->StepList, 1);
    ClickLine(Frm->ActionList, 1);
    ASSERT_EQ(Frm->ActionValue->GetText(), L"Rack");
    ASSERT_GE(Frm->ActionType->GetItemIndex(), 0);
    WriteScript(L"Editors.qvcmds", TwoStepScript(1, 1, 4));
    Open(a);  // the same script again, read anew: the same step, shown anew
    EXPECT_EQ(Frm->StepList->GetItemIndex(), 1);
    EXPECT_EQ(Frm->ActionList->GetItemIndex(), 1);
    EXPECT_EQ(Frm->TitleEdit->GetText(), L"Check level");
    EXPECT_EQ(Frm->TimeEdit->GetValue(), 4);
    EXPECT_EQ(Frm->ActionValue->GetText(), L"Rack");
    EXPECT_NE(Frm->CommandComment->GetCaption(), L"");
    EXPECT_EQ(Frm->ActionValue->GetColor(), clWindow);
    // A script with fewer steps shows its last one.
    String one = WriteScript(L"One.qvcmds",
                             "[Units]\r\nCount=0\r\n[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=Only\r\nTime=1\r\n");
    Open(one);
    EXPECT_EQ(Frm->StepList->GetItemIndex(), 0);
    EXPECT_EQ(Frm->TitleEdit->GetText(), L"Only");

    // New starts the action editors from the first type, no command and an
    // empty value; a load without steps leaves them disabled as they were.
    auto checkDisabled = [&] {
        EXPECT_EQ(Frm->ActionUnit->GetItemIndex(), -1);
        EXPECT_EQ(Frm->TitleEdit->GetText(), L"");
        EXPECT_EQ(Frm->TimeEdit->GetValue(), 1);
        EXPECT_TRUE(Frm->NoActions->GetVisible());
        for (TWinControl* c : std::initializer_list<TWinControl*>{Frm->ActionValue, Frm->TitleEdit, Frm->TimeEdit,
                                                                  Frm->ActionUnit, Frm->ActionType, Frm->ActionCommand}) {
            EXPECT_FALSE(c->GetEnabled()) << c->GetName();
            EXPECT_EQ(c->GetColor(), clBtnFace) << c->GetName();
        }
    };
    {
        SCOPED_TRACE("after New");
        Focus(Frm->StepList);
        Type('N', true);
        checkDisabled();
        EXPECT_EQ(Frm->ActionType->GetItemIndex(), 0);
        EXPECT_EQ(Frm->ActionCommand->GetItemIndex(), -1);
        EXPECT_EQ(Frm->ActionValue->GetText(), L"");
        EXPECT_EQ(Frm->ActionMinValue->GetText(), L"0");
        EXPECT_EQ(Frm->ActionMaxValue->GetText(), L"0");
    }
    {
        SCOPED_TRACE("after a load without steps");
        DlgAnswers = {mrNo};
        Open(a);
        ClickLine(Frm->StepList, 1);
        ClickLine(Frm->ActionList, 1);
        Open(empty);
        checkDisabled();
        EXPECT_EQ(Frm->ActionType->GetItemIndex(), FindExactIndex(Frm->ActionType, L"GetText"));
        EXPECT_EQ(Frm->ActionValue->GetText(), L"Rack");
    }
}

// The quick-access toolbar's disabled Save button shows its disk greyed
// through the glyph's own mask, not a grey square.
TEST_F(CuebenchWindow, TheDisabledSavePictureIsTheGlyphGreyed) {
    Show();
    ASSERT_FALSE(Frm->FileSaveAction->GetEnabled());
    auto* save = dynamic_cast<TControl*>(Frm->FindComponent(L"SaveScriptButton"));
    ASSERT_NE(save, nullptr);
    TWinControl* bar = save->GetParent();
    ASSERT_NE(bar, nullptr);
    auto bmp = RenderControl(bar);
    TRect r(save->GetLeft(), save->GetTop(), save->GetLeft() + save->GetWidth(), save->GetTop() + save->GetHeight());
    // The disk's body and its label in their greys, each over an area of
    // its own; the transparent border around the disk shows no grey.
    EXPECT_GE(bmp->Count(DisabledLook(RGB(50, 90, 170)), r), 40);
    EXPECT_GE(bmp->Count(DisabledLook(RGB(250, 250, 250)), r), 10);
    Frm->FileSaveAction->SetEnabled(true);
    auto enabled = RenderControl(bar);
    EXPECT_EQ(enabled->Count(DisabledLook(RGB(50, 90, 170)), r), 0);
    EXPECT_GE(enabled->Count(RGB(50, 90, 170), r), 40);
}

// The design values of the application menu, the status bar and the ribbon
// pages; Alt shows the tabs' key tips (and no empty box on the application
// button) and a letter chooses the tab.
TEST_F(CuebenchWindow, DesignValuesAndTabKeyTips) {
    Show();
    TAdvPreviewMenu* menu = Frm->PreviewMenu;
    EXPECT_TRUE(menu->GetShowHint());
    EXPECT_EQ(menu->GetButtonImages(), Frm->ToolbarImages);
    ASSERT_EQ(menu->GetMenuItems()->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        TAdvPreviewMenuItem* item = menu->GetMenuItems()->Items(i);
        EXPECT_EQ(item->GetCanSelect(), i < 3);
        if (i >= 3) {
            EXPECT_FALSE(item->GetEnabled());
            EXPECT_EQ(item->GetCaption(), L"");
        }
    }
    auto* bar = dynamic_cast<TControl*>(Frm->FindComponent(L"AdvOfficeStatusBar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetHeight(), 19);
    auto* panels = dynamic_cast<TCollection*>(GetObjectProp(bar, L"Panels"));
    ASSERT_NE(panels, nullptr);
    ASSERT_EQ(panels->Count(), 4);
    int widths[] = {80, 100, 130, 290};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GetOrdProp(panels->GetItem(i), L"Width"), widths[i]);
        EXPECT_EQ(GetEnumProp(panels->GetItem(i), L"Style"), L"psHTML");
    }
    EXPECT_TRUE(Frm->Loop->GetThemed());
    EXPECT_EQ(Frm->Loop->GetAlignment(), taRightJustify);
    EXPECT_EQ(Frm->ScriptTools->GetShortCutHint(), L"S");
    EXPECT_EQ(Frm->UnitsTools->GetShortCutHint(), L"U");
    EXPECT_EQ(Frm->ActionTools->GetShortCutHint(), L"A");

    HWND form = Frm->GetHandle();
    SetForegroundWindow(form);
    ASSERT_TRUE(PumpAppUntil([&] { return GetForegroundWindow() == form; }));
    Focus(Frm->StepList);
    auto tap = [](WORD vk) {
        INPUT in[2]{};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = vk;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof(INPUT));
        PumpAppUntil([vk] { return GetKeyState(vk) >= 0; }, 2000);
        PumpPending();
    };
    tap(VK_MENU);
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->ToolBarPager->GetTabShortCutHintShowing(); }));
    for (TAdvPage* page : {Frm->ScriptTools, Frm->UnitsTools, Frm->ActionTools}) {
        TShortCutHintWindow* w = page->GetShortCutHintWindow();
        ASSERT_NE(w, nullptr) << page->GetName();
        EXPECT_TRUE(IsWindowVisible(w->GetHandle())) << page->GetName();
    }
    auto* app = dynamic_cast<TAdvShapeButton*>(Frm->FindComponent(L"AdvShapeButton"));
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->GetShortCutHintWindow(), nullptr);
    tap('U');
    EXPECT_TRUE(PumpAppUntil([&] { return Frm->ToolBarPager->GetActivePage() == Frm->UnitsTools; }));
    tap(VK_ESCAPE);
    tap(VK_ESCAPE);
}

namespace {
// A published value as the description writes it: colours and enumerations by
// name, sets in brackets, references by component name.
String PropText(TObject* Root, const String& Path) {
    TPropPath p = ResolvePropPath(Root, Path);
    PTypeInfo type = p.PropInfo->PropType;
    switch (type->Kind) {
    case tkInteger:
        if (type->Name == L"TColor") return ColorToString(static_cast<TColor>(GetOrdProp(p.Instance, p.PropInfo)));
        return IntToStr(static_cast<int>(GetOrdProp(p.Instance, p.PropInfo)));
    case tkEnumeration:
        return GetEnumProp(p.Instance, p.PropInfo);
    case tkSet:
        return GetSetProp(p.Instance, p.PropInfo, true);
    case tkClass: {
        auto* c = dynamic_cast<TComponent*>(GetObjectProp(p.Instance, p.PropInfo));
        return c ? c->GetName() : String(L"nil");
    }
    default:
        return GetStrProp(p.Instance, p.PropInfo);
    }
}
}  // namespace

// The description's layout and appearance at the designed client size: the
// office pager's height and hints, the step panel's width, the error list in
// the room left, the panels' flat look and the ribbon styler's caption border.
TEST_F(CuebenchWindow, TheDescriptionHoldsItsDesignValues) {
    Show();
    Frm->SetClientWidth(713);
    Frm->SetClientHeight(633);
    PumpPending();
    struct Case {
        const wchar_t* control;
        const wchar_t* property;
        const wchar_t* value;
    } cases[] = {
        {L"AdvOfficePager", L"Width", L"713"},
        {L"AdvOfficePager", L"Height", L"412"},
        {L"AdvOfficePager", L"ShowShortCutHints", L"False"},
        {L"AdvOfficePager", L"ButtonSettings.CloseButtonHint", L"Close"},
        {L"AdvOfficePager", L"ButtonSettings.InsertButtonHint", L"Insert new page"},
        {L"AdvOfficePager", L"ButtonSettings.PageListButtonHint", L"Page List"},
        {L"AdvOfficePager", L"ButtonSettings.ClosedListButtonHint", L"Closed Pages"},
        {L"HorizontalSplitter", L"Top", L"566"},
        {L"ErrorLog", L"Top", L"570"},
        {L"ErrorLog", L"Height", L"44"},
        {L"StepLHPanel", L"Width", L"198"},
        {L"StepLHPanel", L"BevelOuter", L"bvNone"},
        {L"StepLHPanel", L"ShadowOffset", L"0"},
        {L"StepLHPanel", L"CollapsDelay", L"0"},
        {L"StepLHPanel", L"Styler", L"AdvPanelStyler"},
        {L"RHPanel", L"BevelOuter", L"bvNone"},
        {L"RHPanel", L"ShadowOffset", L"0"},
        {L"RHPanel", L"CollapsDelay", L"0"},
        {L"RHPanel", L"Styler", L"AdvPanelStyler"},
        {L"AdvOfficeStatusBar1", L"Styler", L"AdvOfficeStatusBarOfficeStyler"},
        {L"AdvToolBarOfficeStyler", L"CaptionAppearance.CaptionBorderColor", L"clHighlight"},
        {L"AdvToolBarOfficeStyler", L"AutoThemeAdapt", L"True"},
        {L"AdvOfficePagerOfficeStyler", L"AutoThemeAdapt", L"True"},
    };
    for (const Case& c : cases) {
        String path = String(c.control) + L"." + c.property;
        EXPECT_EQ(PropText(Frm, path), c.value) << path;
    }
}

namespace {
// Whether two controls of one parent, or a control and a combo box's or
// spin edit's label, share any pixel (by their rectangles in the form).
TRect InForm(TControl* C) {
    TPoint p = C->ClientToScreen(TPoint(0, 0));
    return TRect(p.X, p.Y, p.X + C->GetWidth(), p.Y + C->GetHeight());
}
bool Apart(TControl* A, TControl* B) {
    TRect a = InForm(A), b = InForm(B);
    return a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top;
}
}  // namespace

// At the window's smallest size no label or editor lies over another, and
// neither side of the splitter under the editors collapses, also when a
// stored layout asks for it.
TEST_F(CuebenchWindow, TheSmallestWindowKeepsEveryEditorWhole) {
    Show();
    Open(WriteScript(L"Narrow.qvcmds", TwoStepScript(1)));
    ClickLine(Frm->StepList, 1);
    ClickLine(Frm->ActionList, 0);
    Frm->SetBounds(20, 20, 200, 200);
    PumpPending();
    EXPECT_GE(Frm->GetWidth(), Frm->GetConstraints()->GetMinWidth());
    EXPECT_GT(Frm->GetConstraints()->GetMinWidth(), 365);
    EXPECT_GE(Frm->GetHeight(), 500);
    auto* titleLabel = dynamic_cast<TControl*>(Frm->FindComponent(L"TitleLabel"));
    ASSERT_NE(titleLabel, nullptr);
    TControl* timeLabel = Frm->TimeEdit->GetSpinLabel();
    ASSERT_NE(timeLabel, nullptr);
    std::vector<std::pair<TControl*, TControl*>> pairs = {
        {titleLabel, Frm->Loop},        {timeLabel, Frm->Loop},          {titleLabel, timeLabel},
        {Frm->TitleEdit, Frm->TimeEdit}, {Frm->TimeEdit, Frm->Loop},     {timeLabel, Frm->TitleEdit},
    };
    for (TAdvComboBox* combo : {Frm->ActionUnit, Frm->ActionType, Frm->ActionCommand}) {
        ASSERT_NE(combo->GetComboLabel(), nullptr);
        pairs.push_back({combo->GetComboLabel(), Frm->ActionList});
    }
    pairs.push_back({Frm->ActionValue, Frm->ActionList});
    for (auto& [a, b] : pairs) EXPECT_TRUE(Apart(a, b)) << a->GetName() << " / " << b->GetName();
    EXPECT_GE(Frm->ActionList->GetWidth(), TCuebenchFrm::MinActionListWidth);
    EXPECT_GE(Frm->StepLHPanel->GetWidth(), TCuebenchFrm::MinStepPanelWidth);
    EXPECT_GE(Frm->ErrorLog->GetHeight(), TCuebenchFrm::MinErrorLogHeight);
    EXPECT_GE(Frm->AdvOfficePager->GetHeight(), TCuebenchFrm::MinPagerHeight);
    // The error list lies whole above the status bar, not under it.
    auto* bar = dynamic_cast<TControl*>(Frm->FindComponent(L"AdvOfficeStatusBar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_LE(Frm->ErrorLog->GetTop() + Frm->ErrorLog->GetHeight(), bar->GetTop());
    EXPECT_FALSE(SaveControlPng(Frm, L"CuebenchNarrow").empty());

    // The splitter stops short of collapsing either side.
    for (int asked : {0, 5000}) {
        int size = asked;
        bool accept = true;
        Frm->HorizontalSplitterCanResize(nullptr, size, accept);
        EXPECT_GE(size, TCuebenchFrm::MinPagerHeight);
        EXPECT_LE(size, Frm->PagerHeightLimit());
    }
    // A stored layout that collapsed the error list or the editors comes
    // back with both.
    for (int stored : {0, 5000}) {
        Frm->AdvOfficePager->SetHeight(stored);
        Frm->StepLHPanel->SetWidth(stored);
        Frm->Close();
        PumpPending();
        delete Frm;
        Frm = nullptr;
        Show();
        SCOPED_TRACE(stored);
        EXPECT_GE(Frm->ErrorLog->GetHeight(), TCuebenchFrm::MinErrorLogHeight);
        EXPECT_GE(Frm->AdvOfficePager->GetHeight(), TCuebenchFrm::MinPagerHeight);
        EXPECT_GE(Frm->StepLHPanel->GetWidth(), TCuebenchFrm::MinStepPanelWidth);
        EXPECT_LE(Frm->StepLHPanel->GetWidth(), Frm->StepPanelWidthLimit());
    }
}

// The recent scripts show whole, as many as the menu's height allows, clear
// of the scroll arrows; scrolling shows the rest.
TEST_F(CuebenchWindow, TheRecentListShowsEveryEntryWhole) {
    Show();
    const int n = 10;
    for (int i = 0; i < n; ++i) Open(WriteScript((L"R" + IntToStr(i) + L".qvcmds").c_str(), TwoStepScript(1)));
    TAdvPreviewMenuPanel* panel = OpenApplicationMenu(Frm);
    ASSERT_NE(panel, nullptr);
    auto clear = [](const TRect& A, const TRect& B) {
        return B.Right <= B.Left || A.Bottom <= B.Top || B.Bottom <= A.Top || A.Right <= B.Left || B.Right <= A.Left;
    };
    std::vector<bool> seen(n, false);
    int pages = 0, firstPageRows = 0;
    for (;;) {
        ++pages;
        ASSERT_LE(pages, n);
        TRect up = panel->GetScrollUpRect(), down = panel->GetScrollDownRect();
        int rows = 0;
        for (int i = 0; i < n; ++i) {
            TRect r = panel->GetSubItemRect(i);
            if (r.Right <= r.Left) continue;
            ++rows;
            seen[i] = true;
            EXPECT_TRUE(clear(r, up)) << "entry " << i << " under the up arrow";
            EXPECT_TRUE(clear(r, down)) << "entry " << i << " under the down arrow";
            EXPECT_LE(r.Bottom, panel->GetHeight());
        }
        if (pages == 1) firstPageRows = rows;
        if (down.Right <= down.Left) break;
        ClickIn(panel, down);
    }
    EXPECT_GE(firstPageRows, 5);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(seen[i]) << i;
}

namespace {
int DarkPixels(const MemoryBitmap& Bmp, const TRect& R) {
    int n = 0;
    for (int y = std::max(0, R.Top); y < std::min(Bmp.Height(), R.Bottom); ++y)
        for (int x = std::max(0, R.Left); x < std::min(Bmp.Width(), R.Right); ++x) {
            TColor c = Bmp.Pixel(x, y);
            if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 110) ++n;
        }
    return n;
}
}  // namespace

// On a system without the usual faces the ribbon's tabs and buttons and the
// office pager's tabs still show their text.
TEST_F(CuebenchWindow, TheWindowsTextShowsWithoutTheUsualFaces) {
    TGPFaceMissingStandIn missing(&testsupport::UsualFacesMissing);
    Show();
    auto ribbon = RenderControl(Frm->ToolBarPager);
    for (int i = 0; i < 3; ++i) EXPECT_GT(DarkPixels(*ribbon, Frm->ToolBarPager->GetTabRect(i)), 5) << "tab " << i;
    auto* add = dynamic_cast<TControl*>(Frm->FindComponent(L"AddStepButton"));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->GetEnabled());
    auto button = RenderControl(add);
    EXPECT_GT(DarkPixels(*button, TRect(20, 0, button->Width(), button->Height())), 5);
    auto pager = RenderControl(Frm->AdvOfficePager);
    for (int i = 0; i < 2; ++i) EXPECT_GT(DarkPixels(*pager, Frm->AdvOfficePager->GetTabRect(i)), 5) << "page " << i;
}
