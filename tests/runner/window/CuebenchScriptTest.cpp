// Cuebench's main window keeping a script whole: units moved with their
// actions, loads taken whole or not at all, colons and texts at the limits
// of the file and the wire, the error list's tall entries and the question
// before a new script replaces a file. Driven with real messages under Xvfb
// against the unit simulator; the saved files are read back as text.
#include <gtest/gtest.h>

#include "AdvCombo.h"
#include "AdvGlowButton.h"
#include "AdvOfficeButtons.h"
#include "AdvOfficePager.h"
#include "AdvPreviewMenu.h"
#include "CuebenchMain.h"
#include "IniFiles.h"
#include "Registry.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "TypInfo.h"
#include "UnitSimulator.h"
#include "WindowTest.h"
#include "CuebenchDriving.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>

using namespace testsupport;
using namespace cuebenchdriving;

namespace {

std::string Port(const UnitSimulator& Sim) { return std::to_string(Sim.Port()); }

void ClickLine(TCustomListBox* List, int Line) {
    TRect r = List->ItemRect(Line);
    TPoint p(r.Left + 40, (r.Top + r.Bottom) / 2);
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

// Text typed into an edit as the user's paste would put it there.
void SetText(TWinControl* Edit, const wchar_t* Text) {
    SendMessageW(Edit->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Text));
    PumpPending();
}

void ShowPage(TCuebenchFrm* Frm, int Index) {
    TRect r = Frm->AdvOfficePager->GetTabRect(Index);
    TPoint c((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    SendMouse(Frm->AdvOfficePager, WM_LBUTTONDOWN, c.X, c.Y, MK_LBUTTON);
    SendMouse(Frm->AdvOfficePager, WM_LBUTTONUP, c.X, c.Y);
    PumpPending();
}

// Drags line From of List onto line To with the mouse, past the platform's
// drag threshold.
void DragLine(TCustomListBox* List, int From, int To) {
    Mouse->DragImmediate = false;
    TRect from = List->ItemRect(From), to = List->ItemRect(To);
    ClickLine(List, From);
    auto moveTo = [&](int y) {
        TPoint s = List->ClientToScreen(TPoint(30, y));
        SetCursorPos(s.X, s.Y);
        HWND cap = GetCapture();
        POINT p = {s.X, s.Y};
        ScreenToClient(cap, &p);
        SendMessageW(cap, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    };
    SendMouse(List, WM_LBUTTONDOWN, 30, (from.Top + from.Bottom) / 2, MK_LBUTTON);
    int step = to.Top > from.Top ? 10 : -10;
    moveTo((from.Top + from.Bottom) / 2 + step);
    moveTo((to.Top + to.Bottom) / 2);
    moveTo((to.Top + to.Bottom) / 2 + 1);
    SendMessageW(GetCapture(), WM_LBUTTONUP, 0, 0);
    PumpPending();
}

String TestRoot() { return L"Software\\TervaneCuebenchScriptTest" + IntToStr(static_cast<int>(GetCurrentProcessId())); }

class CuebenchScript : public cuebenchdriving::CuebenchFixture {
protected:
    CuebenchScript() : CuebenchFixture(TestRoot(), &AnswerDlg, &AnswerFile) {}

    void SetUp() override {
        CuebenchFixture::SetUp();
        GetCursorPos(&FOldCursor);
    }

    void TearDown() override {
        CuebenchFixture::TearDown();
        // A drag moves the one pointer: it goes back where it was, so that no
        // later test finds it over its window.
        SetCursorPos(FOldCursor.x, FOldCursor.y);
        Mouse->DragImmediate = FOldDragImmediate;
    }

    TCuebenchFrm* Show(int Height = 700) { return ShowAt(10, Height); }

    void Save() {
        ShowPage(Frm, 0);
        Focus(Frm->StepList);
        Type('S', true);
    }

    // Runs step 0 with the Run Step button.
    void RunFirstStep() {
        ShowPage(Frm, 0);
        ClickLine(Frm->StepList, 0);
        Click(Frm->RunStepButton);
    }

    POINT FOldCursor{};
    bool FOldDragImmediate = Mouse->DragImmediate;
};

String Read(const String& Path, const wchar_t* Section, const wchar_t* Key) {
    TIniFile ini(Path);
    return ini.ReadString(Section, Key, L"<none>");
}

// What each simulator received: the command ids and values, in order.
std::vector<std::pair<int, int>> IdsAndValues(const UnitSimulator& Sim) {
    std::vector<std::pair<int, int>> r;
    for (const SimRequest& q : Sim.Requests()) r.emplace_back(q.Id, q.Value);
    return r;
}

}  // namespace

// ---------------------------------------------------------------------------

// Moving a unit by each of the window's three ways keeps every action on the
// unit it was made for: in the window, in the saved file (which still names
// units by number) and on the wire.
TEST_F(CuebenchScript, MovingAUnitKeepsEachActionOnItsUnit) {
    UnitSimulator simA, simB;
    std::string s = "[Units]\r\nCount=2\r\nUnit1=A:127.0.0.1:" + Port(simA) + ":1:Qv\r\nUnit2=B:127.0.0.1:" +
                    Port(simB) + ":1:Qv\r\n";
    s += "[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=Both\r\nTime=1\r\nActionCount=2\r\n";
    s += "Action1=1:SetValue:CMD_GAIN:1:0:0\r\nAction2=2:SetValue:CMD_LEVEL:2:0:0\r\n";
    Show();
    String path = WriteScript(L"Move.qvcmds", s);
    Open(path);
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0) && Frm->UnitDb.IsConnected(1); }));

    struct Way {
        const char* name;
        std::function<void()> move;
        const wchar_t* unit1;  // the file's first unit record after the move starts so
        const wchar_t* action1;
        const wchar_t* action2;
    } ways[] = {
        {"Ctrl+Down", [&] { ClickLine(Frm->UnitCheckList, 0); Focus(Frm->UnitCheckList); Type(VK_DOWN, true); },
         L"B:", L"2:SetValue:CMD_GAIN:1:0:0", L"1:SetValue:CMD_LEVEL:2:0:0"},
        {"Move Unit Down button",
         [&] {
             ClickLine(Frm->UnitCheckList, 0);
             Click(dynamic_cast<TControl*>(Frm->FindComponent(L"MoveUnitDownButton")));
         },
         L"A:", L"1:SetValue:CMD_GAIN:1:0:0", L"2:SetValue:CMD_LEVEL:2:0:0"},
        {"dragging", [&] { DragLine(Frm->UnitCheckList, 1, 0); }, L"B:", L"2:SetValue:CMD_GAIN:1:0:0",
         L"1:SetValue:CMD_LEVEL:2:0:0"},
        {"Ctrl+Up", [&] { ClickLine(Frm->UnitCheckList, 1); Focus(Frm->UnitCheckList); Type(VK_UP, true); },
         L"A:", L"1:SetValue:CMD_GAIN:1:0:0", L"2:SetValue:CMD_LEVEL:2:0:0"},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        ShowPage(Frm, 1);
        w.move();
        ASSERT_TRUE(Frm->Modified());
        ASSERT_EQ(Frm->UnitDb.UnitName(0), AnsiString(1, char(w.unit1[0])));
        // The action lines name the units they address.
        EXPECT_EQ(Frm->StepDb.ActionText(0, 0).substr(0, 4), "1: A");
        EXPECT_EQ(Frm->StepDb.ActionText(0, 1).substr(0, 4), "2: B");
        Save();
        ASSERT_FALSE(Frm->Modified());
        EXPECT_EQ(Read(path, L"Units", L"Unit1").substr(0, 2), w.unit1);
        EXPECT_EQ(Read(path, L"Step1", L"Action1"), w.action1);
        EXPECT_EQ(Read(path, L"Step1", L"Action2"), w.action2);
        simA.ClearRequests();
        simB.ClearRequests();
        RunFirstStep();
        ASSERT_TRUE(simA.WaitForRequests(1, 5000));
        ASSERT_TRUE(simB.WaitForRequests(1, 5000));
        // One more run behind it: a request sent to the wrong unit would be
        // in by the time the second ones are.
        Click(Frm->RunStepButton);
        ASSERT_TRUE(simA.WaitForRequests(2, 5000));
        ASSERT_TRUE(simB.WaitForRequests(2, 5000));
        EXPECT_EQ(IdsAndValues(simA), (std::vector<std::pair<int, int>>{{12, 1}, {12, 1}}));
        EXPECT_EQ(IdsAndValues(simB), (std::vector<std::pair<int, int>>{{13, 2}, {13, 2}}));
    }
}

// A script whose unit list fails part-way (the system refuses a worker
// thread) is not taken: the window keeps its script, name, caption, modified
// state and recent list, says why, and a save writes the old script, not a
// mix of the two.
TEST_F(CuebenchScript, ALoadThatFailsPartWayChangesNothingAndSaysWhy) {
    String kept = WriteScript(L"Kept.qvcmds",
                              "[Units]\r\nCount=1\r\nUnit1=Old:127.0.0.1:2100:0:Qv\r\n[Steps]\r\nCount=2\r\n"
                              "[Step1]\r\nTitle=One\r\nTime=1\r\n[Step2]\r\nTitle=Two\r\nTime=2\r\n");
    String other = WriteScript(L"Other.qvcmds",
                               "[Units]\r\nCount=3\r\nUnit1=N1:127.0.0.1:2100:0:Qv\r\nUnit2=N2:127.0.0.1:2100:0:Qv\r\n"
                               "Unit3=N3:127.0.0.1:2100:0:Qv\r\n[Steps]\r\nCount=1\r\nLoop=1\r\n[Step1]\r\nTitle=New\r\n");
    Show();
    Open(kept);
    Focus(Frm->StepList);
    Type('A', true);  // a third step: modified
    ASSERT_TRUE(Frm->Modified());
    static int made;
    made = 0;
    {
        TWorkerStartStandIn refuseSecond([] {
            if (++made == 2) throw EThread(L"Thread creation error: no more threads");
        });
        DlgAnswers = {mrNo, mrOk};  // do not save; then the message
        Open(other);
    }
    ASSERT_EQ(DlgMessages.size(), 2u);
    EXPECT_NE(DlgMessages[1].find(other), String::npos) << StringToAnsi(DlgMessages[1]);
    EXPECT_NE(DlgMessages[1].find(L"Couldn't load the units: Thread creation error"), String::npos)
        << StringToAnsi(DlgMessages[1]);
    EXPECT_EQ(Frm->ScriptFileName, kept);
    EXPECT_EQ(Frm->GetCaption(), L"Kept - Tervane Cuebench");
    EXPECT_TRUE(Frm->Modified());
    ASSERT_EQ(Frm->UnitDb.Count(), 1u);
    EXPECT_EQ(Frm->UnitDb.UnitName(0), "Old");
    EXPECT_EQ(Frm->StepDb.Count(), 3u);
    EXPECT_EQ(Lines(Frm->StepList).size(), 3u);
    EXPECT_FALSE(Frm->Loop->GetChecked());
    ASSERT_EQ(Frm->PreviewMenu->GetSubMenuItems()->Count(), 1);
    Save();
    EXPECT_FALSE(Frm->Modified());
    EXPECT_EQ(Read(kept, L"Units", L"Count"), L"1");
    EXPECT_EQ(Read(kept, L"Units", L"Unit1"), L"Old:127.0.0.1:2100:0:Qv");
    EXPECT_EQ(Read(kept, L"Steps", L"Count"), L"3");
    EXPECT_EQ(Read(kept, L"Step1", L"Title"), L"One");
    EXPECT_EQ(Read(other, L"Units", L"Count"), L"3");
}

// A damaged script opens as before, and the error list says, once, what its
// reading skipped: the user knows before a save writes the script back.
TEST_F(CuebenchScript, ADamagedScriptOpensAndTheErrorListSaysWhatItCouldNotRead) {
    String path = WriteScript(L"Damaged.qvcmds",
                              "[Units]\r\nCount=1\r\nUnit1=Rack\r\n[Steps]\r\nCount=4\r\n"
                              "[Step1]\r\nTitle=One\r\nTime=1\r\nActionCount=5\r\nAction1=1:SetValue:CMD_GAIN:12abc:0:0\r\n"
                              "[Step2]\r\nTitle=Two\r\nActionCount=2\r\nAction1=1:GetValue:CMD_LEVEL::0:3\r\n"
                              "Action2=garbage\r\n[Step3]\r\nTitle=Three\r\nTime=3\r\nActionCount=1\r\n"
                              "Action1=1:GetValue:CMD_LEVEL::0:3\r\n[Step4\r\nTitle=Four\r\nTime=4\r\n");
    Show();
    Open(path);
    EXPECT_EQ(Lines(Frm->StepList), (std::vector<String>{L"1: One - 1", L"2: Two - 0", L"3: Three - 3", L"4:  - 0"}));
    EXPECT_FALSE(Frm->Modified());
    std::vector<String> log = Lines(Frm->ErrorLog);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], L"Script: " + path);
    String text;
    for (size_t i = 1; i < log.size(); ++i) text += log[i];
    EXPECT_EQ(text, L"[Units] read only in part: Unit1=Rack\r\n"
                    L"Step 1, action 1: The value \"12abc\" is no 32-bit whole number: nothing is sent\r\n"
                    L"[Step1] ActionCount=5, but Action2 to Action5 are missing\r\n"
                    L"[Step2] read only in part: Action2=garbage\r\n"
                    L"[Step3] not read: [Step4\r\n"
                    L"[Step3] not read, Title is given before: Title=Four\r\n"
                    L"[Step3] not read, Time is given before: Time=4\r\n"
                    L"[Steps] Count=4, but [Step4] is missing\r\n");
    // Running the step says it again, as a run does; opening said it once.
    RunFirstStep();
    log = Lines(Frm->ErrorLog);
    size_t told = 0;
    for (const String& line : log)
        for (size_t at = line.find(L"12abc"); at != String::npos; at = line.find(L"12abc", at + 1)) ++told;
    EXPECT_EQ(told, 2u);
    EXPECT_EQ(std::count(log.begin(), log.end(), L"Script: " + path), 1);
}

// A title with blanks or quotes at its ends comes back from the file as it
// was typed.
TEST_F(CuebenchScript, ATitleComesBackAsTyped) {
    String path = WriteScript(L"Titles.qvcmds", "[Units]\r\nCount=0\r\n[Steps]\r\nCount=2\r\n"
                                                "[Step1]\r\nTitle=a\r\n[Step2]\r\nTitle=b\r\n");
    Show();
    Open(path);
    ClickLine(Frm->StepList, 0);
    SetText(Frm->TitleEdit, L"\"Measure\"");
    ClickLine(Frm->StepList, 1);
    SetText(Frm->TitleEdit, L"  Tear down  ");
    Save();
    ASSERT_FALSE(Frm->Modified());
    Open(path);
    EXPECT_EQ(Lines(Frm->StepList), (std::vector<String>{L"1: \"Measure\" - 0", L"2:   Tear down   - 0"}));
    ClickLine(Frm->StepList, 0);
    EXPECT_EQ(Frm->TitleEdit->GetText(), L"\"Measure\"");
}

// A colon typed into a unit's name or an action's value goes to the file,
// comes back from it in its place, and reaches the unit as typed.
TEST_F(CuebenchScript, ColonsInANameAndAValueRoundTripToTheWire) {
    UnitSimulator sim;
    std::string s = "[Units]\r\nCount=1\r\nUnit1=Rack:127.0.0.1:" + Port(sim) + ":1:Qv\r\n";
    s += "[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=Name it\r\nTime=1\r\nActionCount=1\r\n";
    s += "Action1=1:SetText:CMD_NAME:x:0:0\r\n";
    Show();
    String path = WriteScript(L"Colons.qvcmds", s);
    Open(path);
    ShowPage(Frm, 1);
    ClickLine(Frm->UnitCheckList, 0);
    SetText(Frm->UnitName, L"Rack:A");
    ShowPage(Frm, 0);
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 0);
    SetText(Frm->ActionValue, L"http://x:80/a:b");
    Save();
    ASSERT_FALSE(Frm->Modified());
    EXPECT_EQ(Read(path, L"Units", L"Unit1"), L"Rack:A:127.0.0.1:" + AnsiToString(Port(sim)) + L":1:Qv");
    EXPECT_EQ(Read(path, L"Step1", L"Action1"), L"1:SetText:CMD_NAME:http://x:80/a:b:0:0");

    // Reopened: the same unit, the same text, on the wire too.
    Frm->LoadScript(String());
    Open(path);
    ASSERT_EQ(Frm->UnitDb.Count(), 1u);
    EXPECT_EQ(Frm->UnitDb.UnitName(0), "Rack:A");
    EXPECT_EQ(Frm->UnitDb.IpAddress(0), "127.0.0.1");
    EXPECT_EQ(Frm->UnitDb.Port(0), Port(sim));
    EXPECT_TRUE(Frm->UnitDb.IsEnabled(0));
    EXPECT_EQ(Frm->UnitDb.UnitType(0), "Qv");
    EXPECT_EQ(Frm->StepDb.ActionValue(0, 0), "http://x:80/a:b");
    EXPECT_EQ(Frm->StepDb.ActionMax(0, 0), 0);
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0); }));
    RunFirstStep();
    ASSERT_TRUE(sim.WaitForRequests(1, 5000));
    SimRequest r = sim.Requests()[0];
    EXPECT_EQ(r.Type, SimSetText);
    EXPECT_EQ(r.Id, 14);
    EXPECT_EQ(r.Text, "http://x:80/a:b");
    EXPECT_TRUE(Lines(Frm->ErrorLog).empty());
}

// What the protocol's 16-bit fields cannot hold is not sent as something
// else: a text past 65535 bytes gives an error line naming its step, action
// and the limit; a header line whose id passes 65535 is not offered, and the
// error list says which line was skipped, once.
TEST_F(CuebenchScript, WhatTheSixteenBitFieldsCannotHoldIsNotSent) {
    UnitSimulator sim;
    WriteFileBytes(FDir.File(L"TeQvApi.h"), std::string(QvHeader) + "#define CMD_HUGE\t70000\t// Past 16 bits\r\n");
    std::string big(70000, 'x');
    std::string s = "[Units]\r\nCount=2\r\nUnit1=Rack:127.0.0.1:" + Port(sim) + ":1:Qv\r\n";
    s += "Unit2=Other:127.0.0.1:2100:0:Nx\r\n";
    s += "[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=Long\r\nTime=1\r\nActionCount=5\r\n";
    s += "Action1=1:SetText:CMD_NAME:" + big + ":0:0\r\nAction2=1:GetText:CMD_NAME:" + big + ":0:0\r\n";
    s += "Action3=1:SetValue:CMD_HUGE:5:0:0\r\nAction4=1:SetValue:CMD_GAIN:7:0:0\r\n";
    s += "Action5=2:SetValue:CMD_GAIN:1:0:0\r\n";
    Show();
    Open(WriteScript(L"Long.qvcmds", s));
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0); }));

    // Showing an action of the unit reads the header: CMD_HUGE is not offered.
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 2);
    EXPECT_EQ(Frm->ActionCommand->GetItems()->IndexOf(L"CMD_HUGE"), -1);
    EXPECT_NE(Frm->ActionCommand->GetItems()->IndexOf(L"CMD_GAIN"), -1);
    // Each line of an entry is a row of its own (see
    // EveryLineOfATallErrorEntryCanBeSeen).
    std::vector<String> log = Lines(Frm->ErrorLog);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], L"Header: " + FDir.File(L"TeQvApi.h"));
    EXPECT_EQ(log[1] + log[2], L"Commands not offered:\r\nLine 5: CMD_HUGE has the id 70000; a command id is 0 to 65535\r\n");
    // Another unit type's action, then this one's again: the header is read
    // anew, and what it skips was said already.
    ClickLine(Frm->ActionList, 4);
    EXPECT_EQ(Frm->LoadedUnitType, "Nx");
    ClickLine(Frm->ActionList, 2);
    EXPECT_EQ(Frm->LoadedUnitType, "Qv");
    EXPECT_EQ(Lines(Frm->ErrorLog).size(), 3u);

    Click(Frm->RunStepButton);
    ASSERT_TRUE(sim.WaitForRequests(1, 5000));
    // The run's own entries come first; a poll may have added the worker's.
    log = Lines(Frm->ErrorLog);
    ASSERT_GE(log.size(), 7u);
    EXPECT_EQ(log[3], L"Step: Long");
    EXPECT_EQ(log[4] + log[5] + log[6], L"Step 1, action 1: The text has 70000 bytes, more than the 65535 bytes a request can carry\r\n"
                      L"Step 1, action 2: The text has 70000 bytes, more than the 65535 bytes a request can carry\r\n"
                      L"Unit not connected: 127.0.0.1\r\n");
    // The worker's own line for the command it could not find follows.
    ASSERT_TRUE(PumpAppUntil([&] { return HasLineWith(Frm->ErrorLog, L"Unknown command CMD_HUGE"); }, 5000));
    Click(Frm->RunStepButton);
    ASSERT_TRUE(sim.WaitForRequests(2, 5000));
    EXPECT_EQ(IdsAndValues(sim), (std::vector<std::pair<int, int>>{{12, 7}, {12, 7}}));
}

// An entry taller than the list shows goes on in the rows after it: every
// line of it is in a row, every row is tall enough for its lines, and each
// row's last line is drawn when the row is scrolled to, in the window at its
// design size, with the sideways scroll bar a long title brings.
TEST_F(CuebenchScript, EveryLineOfATallErrorEntryCanBeSeen) {
    std::string title = "Many" + std::string(150, 'W');
    std::string s = "[Units]\r\nCount=0\r\n[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=" + title +
                    "\r\nTime=1\r\nActionCount=40\r\n";
    for (int j = 1; j <= 40; ++j)
        s += "Action" + std::to_string(j) + "=" + std::to_string(100 + j) + ":SetValue:CMD_GAIN:1:0:0\r\n";
    Show();
    Frm->SetClientWidth(713);
    Frm->SetClientHeight(633);
    PumpPending();
    ASSERT_EQ(Frm->ErrorLog->GetHeight(), 44);
    Open(WriteScript(L"Many.qvcmds", s));
    RunFirstStep();
    std::vector<String> rows = Lines(Frm->ErrorLog);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], L"Step: " + AnsiToString(title));
    String expected, joined;
    for (int j = 1; j <= 40; ++j) expected += L"No unit " + IntToStr(100 + j) + L" in the unit list\r\n";
    for (size_t i = 1; i < rows.size(); ++i) joined += rows[i];
    EXPECT_EQ(joined, expected);

    HWND list = Frm->ErrorLog->GetHandle();
    int line = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)) - 2;
    RECT client;
    GetClientRect(list, &client);
    int border = (Frm->ErrorLog->GetHeight() - Frm->ErrorLog->GetClientHeight()) / 2;
    for (int i = 1; i < static_cast<int>(rows.size()); ++i) {
        SCOPED_TRACE(i);
        int n = static_cast<int>(ErrorEntryLines(rows[i]).size());
        int height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0));
        EXPECT_LE(height, TCuebenchFrm::MaxErrorRowHeight);
        EXPECT_GE(height, n * line);
        ASSERT_LE(height, client.bottom) << "the list is too low to show a whole row";
        Frm->ErrorLog->SetTopIndex(i);
        PumpPending();
        RECT item;
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        ASSERT_LE(item.bottom, client.bottom);
        auto bmp = RenderControl(Frm->ErrorLog, clWhite);
        TRect last(border + item.left, border + item.top + (n - 1) * line + 1, border + item.left + 150,
                   border + item.top + n * line + 1);
        EXPECT_LT(bmp->Count(clWhite, last), (last.Right - last.Left) * (last.Bottom - last.Top));
    }
}

TEST(CuebenchScriptRules, ErrorEntryRowsKeepWholeLinesAndTheText) {
    struct Case {
        const wchar_t* text;
        size_t perRow;
        std::vector<String> rows;
    } cases[] = {
        {L"a\r\nb\r\n", 2, {L"a\r\nb\r\n"}},
        {L"a\r\nb\r\nc\r\n", 2, {L"a\r\nb\r\n", L"c\r\n"}},
        {L"a\r\nb\r\nc", 1, {L"a\r\n", L"b\r\n", L"c"}},
        {L"a\nb\rc\r\nd", 3, {L"a\nb\rc\r\n", L"d"}},
        {L"", 3, {L""}},
        {L"one", 0, {L"one"}},
        {L"a\r\nb", 0, {L"a\r\n", L"b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorEntryRows(c.text, c.perRow), c.rows) << StringToAnsi(c.text);
}

// Save on a new script asks before it replaces a file that is there: No
// shows the dialog again (cancelled here: nothing written), Yes replaces it;
// a name of no file asks nothing.
TEST_F(CuebenchScript, SavingANewScriptOverAFileAsksFirst) {
    AnsiString before = "[Units]\r\nCount=0\r\n[Steps]\r\nCount=2\r\n[Step1]\r\nTitle=Old\r\n[Step2]\r\nTitle=Old2\r\n";
    String there = WriteScript(L"There.qvcmds", before);
    Show();
    Focus(Frm->StepList);
    Type('N', true);
    Type('A', true);  // one step
    FileAnswers = {there};
    DlgAnswers = {mrNo};
    Save();
    ASSERT_EQ(DlgMessages.size(), 1u);
    EXPECT_EQ(DlgMessages[0], there + L" already exists.\nDo you want to replace it?");
    EXPECT_EQ(FileDialogsShown, (std::vector<bool>{true, true}));
    EXPECT_EQ(ReadFileBytes(there), before);
    EXPECT_TRUE(Frm->Modified());
    EXPECT_EQ(Frm->GetCaption(), L"New Script - Tervane Cuebench");

    FileAnswers = {there};
    DlgAnswers = {mrYes};
    Save();
    EXPECT_EQ(DlgMessages.size(), 2u);
    EXPECT_FALSE(Frm->Modified());
    EXPECT_EQ(Frm->GetCaption(), L"There - Tervane Cuebench");
    EXPECT_EQ(Read(there, L"Steps", L"Count"), L"1");

    // A fresh name asks nothing.
    Focus(Frm->StepList);
    Type('N', true);
    String fresh = FDir.File(L"Fresh.qvcmds");
    FileAnswers = {fresh};
    Save();
    EXPECT_EQ(DlgMessages.size(), 2u);
    EXPECT_FALSE(Frm->Modified());
    EXPECT_EQ(Read(fresh, L"Steps", L"Count"), L"0");
}
