// Cuebench's editors driven through the window as a user drives them: the
// action and step fields typed into, the combo boxes chosen from, actions
// dragged, steps run by Enter and a double click, and the ribbon's caption,
// key tips and small buttons as a new user meets them.
#include <gtest/gtest.h>

#include "MissingFaces.h"
#include "AdvCombo.h"
#include "AdvGlowButton.h"
#include "AdvOfficePager.h"
#include "AdvPanel.h"
#include "AdvSpin.h"
#include "AdvToolBar.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "CuebenchMain.h"
#include "IniFiles.h"
#include "SysUtils.h"
#include "TestSupport.h"
#include "UnitSimulator.h"
#include "WindowTest.h"
#include "CuebenchDriving.h"

#include <deque>
#include <functional>
#include <string>

using namespace testsupport;
// This file answers the dialogs its own way; it takes only the driving helpers.
using cuebenchdriving::Click;
using cuebenchdriving::Focus;
using cuebenchdriving::HasLineWith;
using cuebenchdriving::Lines;
using cuebenchdriving::Type;

namespace {

std::vector<String> Messages;

TModalResult AnswerDlg(const TMessageDlgRequest& Request) {
    Messages.push_back(Request.Msg);
    return mrCancel;
}

std::deque<String> FileAnswers;

bool AnswerFile(TOpenDialog* Dialog, HWND) {
    if (FileAnswers.empty()) return false;
    Dialog->SetFileName(FileAnswers.front());
    FileAnswers.pop_front();
    return true;
}

const char* const QvHeader =
    "#define CMD_GAIN\t12\t// Gain in dB\r\n"
    "#define CMD_LEVEL\t13\t// Level\r\n"
    "#define CMD_NAME\t14\t// Name of the unit\r\n";

// One step of three actions on one unit at Port, and a second step.
AnsiString ThreeActionScript(uint16_t Port, bool Enabled = true) {
    std::string s = "[Units]\r\nCount=1\r\nUnit1=Rack:127.0.0.1:" + std::to_string(Port) + ":" +
                    (Enabled ? "1" : "0") + ":Qv\r\n\r\n";
    s += "[Steps]\r\nCount=2\r\nRepeat=0\r\nLoop=0\r\n\r\n";
    s += "[Step1]\r\nTitle=Levels\r\nTime=1\r\nActionCount=3\r\n";
    s += "Action1=1:SetValue:CMD_GAIN:5:0:0\r\nAction2=1:GetValue:CMD_LEVEL::0:3\r\n";
    s += "Action3=1:SetText:CMD_NAME:Rack:0:0\r\n\r\n";
    s += "[Step2]\r\nTitle=Again\r\nTime=1\r\nActionCount=1\r\nAction1=1:SetValue:CMD_GAIN:6:0:0\r\n";
    return s;
}

void ClickLine(TCustomListBox* List, int Line, UINT Down = WM_LBUTTONDOWN) {
    TRect r = List->ItemRect(Line);
    TPoint p(r.Left + 40, (r.Top + r.Bottom) / 2);
    SendMouse(List, Down, p.X, p.Y, MK_LBUTTON);
    HWND c = GetCapture();
    HWND to = c ? c : List->GetHandle();
    POINT s = {p.X, p.Y};
    ClientToScreen(List->GetHandle(), &s);
    ScreenToClient(to, &s);
    SendMessageW(to, WM_LBUTTONUP, 0, MAKELPARAM(s.x, s.y));
    PumpPending();
}

// Characters typed into an edit at a caret position.
void TypeAt(TCustomEdit* Edit, int Caret, const String& Chars) {
    Focus(Edit);
    SendMessageW(Edit->GetHandle(), EM_SETSEL, Caret, Caret);
    for (wchar_t c : Chars) PostMessageW(Edit->GetHandle(), WM_CHAR, c, 1);
    PumpPending();
}

// Text put over the whole of an edit's text, as a paste over a selection.
void PasteOver(TCustomEdit* Edit, const String& Text) {
    Focus(Edit);
    SendMessageW(Edit->GetHandle(), EM_SETSEL, 0, -1);
    SendMessageW(Edit->GetHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Text.c_str()));
    PumpPending();
}

int Caret(TCustomEdit* Edit) {
    DWORD start = 0;
    SendMessageW(Edit->GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<int>(start);
}

// A click on a glow button, where the pointer would press it.
void ClickButton(TAdvGlowButton* Button) {
    int x = Button->GetWidth() / 2, y = Button->GetHeight() / 2;
    SendMouse(Button, WM_MOUSEMOVE, x, y);
    SendMouse(Button, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    HWND up = GetCapture() ? GetCapture() : Button->GetHandle();
    TPoint s = Button->ClientToScreen(TPoint(x, y));
    POINT c = {s.X, s.Y};
    ScreenToClient(up, &c);
    SendMessageW(up, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
    PumpPending();
}

// Chooses line Index of a drop-down list with the keyboard.
void Choose(TAdvComboBox* Combo, int Index) {
    Focus(Combo);
    Type(VK_HOME);
    for (int i = 0; i < Index; ++i) Type(VK_DOWN);
}

String TestRoot() { return L"Software\\TervaneCuebenchEditTest" + IntToStr(static_cast<int>(GetCurrentProcessId())); }

class CuebenchEditing : public cuebenchdriving::CuebenchFixture {
protected:
    CuebenchEditing() : CuebenchFixture(TestRoot(), &AnswerDlg, &AnswerFile) {}

    void SetUp() override {
        CuebenchFixture::SetUp();
        Messages.clear();
        FileAnswers.clear();
    }

    TCuebenchFrm* Show() { return ShowAt(40, 700); }

    // Opens a script of that text through Ctrl+O.
    String Open(const wchar_t* Name, const AnsiString& Text) {
        String path = FDir.File(Name);
        WriteFileBytes(path, Text);
        FileAnswers.push_back(path);
        Focus(Frm->StepList);
        Type('O', true);
        return path;
    }

};

// A character no single-byte code page holds.
const wchar_t Foreign = L'\u4E2D';

}  // namespace

// ---------------------------------------------------------------------------
// What a field cannot hold it refuses where it is typed, and the caret stays
// where the user types.

TEST(CuebenchFieldRules, WholeNumbersAsTheyAreTyped) {
    struct Case {
        const wchar_t* text;
        int64_t min, max;
        bool fits;
    } cases[] = {
        {L"", 0, 999999, true},           {L"-", INT32_MIN, INT32_MAX, true},
        {L"-", 0, 999999, false},         {L"0", 0, 999999, true},
        {L"999999", 0, 999999, true},     {L"1000000", 0, 999999, false},
        {L"2147483647", INT32_MIN, INT32_MAX, true},
        {L"2147483648", INT32_MIN, INT32_MAX, false},
        {L"-2147483648", INT32_MIN, INT32_MAX, true},
        {L"-2147483649", INT32_MIN, INT32_MAX, false},
        {L"99999999999999999999999", INT32_MIN, INT32_MAX, false},
        {L"007", 0, 999999, true},        {L"-0", INT32_MIN, INT32_MAX, true},
        {L"+1", INT32_MIN, INT32_MAX, false}, {L"1 ", INT32_MIN, INT32_MAX, false},
        {L" 1", INT32_MIN, INT32_MAX, false}, {L"3.7", INT32_MIN, INT32_MAX, false},
        {L"1-", INT32_MIN, INT32_MAX, false}, {L"--1", INT32_MIN, INT32_MAX, false},
        {L"$10", INT32_MIN, INT32_MAX, false}, {L"\u0661", INT32_MIN, INT32_MAX, false},  // an Arabic-Indic one
    };
    for (const Case& c : cases) EXPECT_EQ(FitsWholeNumber(c.text, c.min, c.max), c.fits) << c.text;
}

TEST(CuebenchFieldRules, RemovalsAndScriptText) {
    struct Case {
        const wchar_t* before;
        const wchar_t* after;
        bool removal;
    } cases[] = {
        {L"12x", L"12", true},   {L"12x", L"2x", true},  {L"12x", L"1x", true},  {L"12x", L"", true},
        {L"12x", L"12x", false}, {L"12x", L"12xy", false}, {L"12x", L"ab", false}, {L"abcd", L"ad", true},
        {L"abcd", L"ac", false}, {L"aa", L"a", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsRemoval(c.before, c.after), c.removal) << c.before << " " << c.after;
    EXPECT_TRUE(FitsScriptText(L""));
    EXPECT_TRUE(FitsScriptText(L"Rack 12: x-y"));
    EXPECT_FALSE(FitsScriptText(String(L"Rack") + Foreign));
}

TEST_F(CuebenchEditing, TextFieldsRefuseCharactersAScriptCannotHold) {
    ASSERT_FALSE(FitsScriptText(String(1, Foreign)));
    Show();
    Open(L"Text.qvcmds", ThreeActionScript(1, false));
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 2);  // SetText "Rack"
    struct Case {
        const wchar_t* name;
        TCustomEdit* field;
        int page;  // office page
        std::function<AnsiString()> model;
    } cases[] = {
        {L"title", Frm->TitleEdit, 0, [&] { return Frm->StepDb.Title(0); }},
        {L"value", Frm->ActionValue, 0, [&] { return Frm->StepDb.ActionValue(0, 2); }},
        {L"unit name", Frm->UnitName, 1, [&] { return Frm->UnitDb.UnitName(0); }},
        {L"address", Frm->UnitIpAddress, 1, [&] { return Frm->UnitDb.IpAddress(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frm->AdvOfficePager->SetActivePageIndex(c.page);
        PumpPending();
        if (c.page == 1) ClickLine(Frm->UnitCheckList, 0);
        String before = c.field->GetText();
        AnsiString stored = c.model();
        Frm->SetModified(false);
        // Typed and pasted: the field keeps its text, the caret its place.
        TypeAt(c.field, 2, String(1, Foreign));
        EXPECT_EQ(c.field->GetText(), before);
        EXPECT_EQ(Caret(c.field), 2);
        EXPECT_EQ(c.model(), stored);
        EXPECT_FALSE(Frm->Modified());
        SendMessageW(c.field->GetHandle(), EM_SETSEL, 1, 3);
        SendMessageW(c.field->GetHandle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"a\u4E2Db"));
        PumpPending();
        EXPECT_EQ(c.field->GetText(), before);
        EXPECT_EQ(c.model(), stored);
        // What it can hold goes in where the caret is, and the caret stays
        // after it (the unit name's list refresh used to put it at the start).
        TypeAt(c.field, 2, L"7");
        String after = before.substr(0, 2) + L"7" + before.substr(2);
        EXPECT_EQ(c.field->GetText(), after);
        EXPECT_EQ(Caret(c.field), 3);
        EXPECT_EQ(AnsiToString(c.model()), after);
        EXPECT_TRUE(Frm->Modified());
    }
}

TEST_F(CuebenchEditing, NumberFieldsTakeOnlyWholeNumbersInRange) {
    UnitSimulator sim;
    Show();
    Open(L"Numbers.qvcmds", ThreeActionScript(sim.Port()));
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0); }));
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 1);  // GetValue: min and max show
    ASSERT_TRUE(Frm->ActionMinValue->GetVisible());
    struct Case {
        const wchar_t* name;
        TCustomEdit* field;
        int action;
        std::function<int64_t()> model;
        bool negative;
        const wchar_t* tooBig;
    } cases[] = {
        {L"time", Frm->TimeEdit, 1, [&] { return Frm->StepDb.Seconds(0); }, false, L"1000000"},
        {L"min", Frm->ActionMinValue, 1, [&] { return Frm->StepDb.ActionMin(0, 1); }, true, L"2147483648"},
        {L"max", Frm->ActionMaxValue, 1, [&] { return Frm->StepDb.ActionMax(0, 1); }, true, L"99999999999"},
        {L"value to set", Frm->ActionValue, 0,
         [&] { return StrToIntDef(AnsiToString(Frm->StepDb.ActionValue(0, 0)), -12345); }, true, L"99999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickLine(Frm->ActionList, c.action);
        PasteOver(c.field, L"42");
        ASSERT_EQ(c.field->GetText(), L"42");
        ASSERT_EQ(c.model(), 42);
        for (const wchar_t* refused : {L"abc", L"3.7", c.tooBig, L"4 2", L"+4"}) {
            PasteOver(c.field, refused);
            EXPECT_EQ(c.field->GetText(), L"42") << refused;
            EXPECT_EQ(c.model(), 42) << refused;
        }
        TypeAt(c.field, 1, L"x.");
        EXPECT_EQ(c.field->GetText(), L"42");
        EXPECT_EQ(Caret(c.field), 1);
        TypeAt(c.field, 1, L"0");
        EXPECT_EQ(c.field->GetText(), L"402");
        EXPECT_EQ(c.model(), 402);
        // A number being typed may start with its sign.
        PasteOver(c.field, L"-");
        EXPECT_EQ(c.field->GetText(), c.negative ? L"-" : L"402");
        if (c.negative) {
            TypeAt(c.field, 1, L"7");
            EXPECT_EQ(c.model(), -7);
        }
        // The ends of the range are taken.
        PasteOver(c.field, c.negative ? L"-2147483648" : L"999999");
        EXPECT_EQ(c.model(), c.negative ? INT32_MIN : 999999);
    }
    // What the value field shows is what goes on the wire.
    ClickLine(Frm->ActionList, 0);
    PasteOver(Frm->ActionValue, L"99999999999");
    EXPECT_EQ(Frm->ActionValue->GetText(), L"-2147483648");
    ClickButton(Frm->RunActionButton);
    ASSERT_TRUE(sim.WaitForRequests(1, 5000));
    EXPECT_EQ(sim.Requests()[0].Value, INT32_MIN);
    // A text value takes any text.
    ClickLine(Frm->ActionList, 2);
    PasteOver(Frm->ActionValue, L"3.7 abc");
    EXPECT_EQ(Frm->StepDb.ActionValue(0, 2), "3.7 abc");
}

// A script file's value to set that is no 32-bit whole number reads as
// written and is shown so, but is never sent as another number: running it
// gives an error line naming the step, the action and the value, and the
// step's other actions go out. Taking characters out of it is an edit the
// field takes, and then it is sent.
TEST_F(CuebenchEditing, AFilesValueThatIsNoNumberIsNotSent) {
    UnitSimulator sim;
    std::string s = "[Units]\r\nCount=1\r\nUnit1=Rack:127.0.0.1:" + std::to_string(sim.Port()) + ":1:Qv\r\n";
    s += "[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=Odd\r\nTime=abc\r\nActionCount=3\r\n";
    s += "Action1=1:SetValue:CMD_GAIN:12x:abc:3.7\r\nAction2=1:SetValue:CMD_GAIN:99999999999:0:0\r\n";
    s += "Action3=1:SetValue:CMD_LEVEL:4:0:0\r\n";
    Show();
    Open(L"Odd.qvcmds", s);
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0); }));
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 0);
    EXPECT_EQ(Frm->ActionValue->GetText(), L"12x");
    EXPECT_EQ(Frm->StepDb.ActionMin(0, 0), 0);
    EXPECT_EQ(Frm->StepDb.ActionMax(0, 0), 0);
    EXPECT_EQ(Frm->StepDb.Seconds(0), 0);
    size_t logged = Lines(Frm->ErrorLog).size();
    ClickButton(Frm->RunStepButton);
    ASSERT_TRUE(sim.WaitForRequests(1, 5000));
    EXPECT_EQ(sim.Requests()[0].Id, 13);
    EXPECT_EQ(sim.Requests()[0].Value, 4);
    // The entry's lines may take a row each.
    std::vector<String> log = Lines(Frm->ErrorLog);
    ASSERT_GE(log.size(), logged + 2);
    EXPECT_EQ(log[logged], L"Step: Odd");
    String entry;
    for (size_t i = logged + 1; i < log.size(); ++i) entry += log[i];
    EXPECT_EQ(entry,
              L"Step 1, action 1: The value \"12x\" is no 32-bit whole number: nothing is sent\r\n"
              L"Step 1, action 2: The value \"99999999999\" is no 32-bit whole number: nothing is sent\r\n");
    TypeAt(Frm->ActionValue, 3, L"5");
    EXPECT_EQ(Frm->ActionValue->GetText(), L"12x");
    Focus(Frm->ActionValue);
    SendMessageW(Frm->ActionValue->GetHandle(), EM_SETSEL, 2, 3);
    SendMessageW(Frm->ActionValue->GetHandle(), WM_CHAR, VK_BACK, 1);
    PumpPending();
    EXPECT_EQ(Frm->ActionValue->GetText(), L"12");
    EXPECT_EQ(Frm->StepDb.ActionValue(0, 0), "12");
    ClickButton(Frm->RunActionButton);
    ASSERT_TRUE(sim.WaitForRequests(2, 5000));
    EXPECT_EQ(sim.Requests()[1].Id, 12);
    EXPECT_EQ(sim.Requests()[1].Value, 12);
    EXPECT_FALSE(sim.WaitForRequests(3, 200));
}

// ---------------------------------------------------------------------------
// The action editors, each through its own control.

TEST_F(CuebenchEditing, TheActionEditorsWriteTheModel) {
    std::string s = "[Units]\r\nCount=2\r\nUnit1=Rack:127.0.0.1:2100:0:Qv\r\nUnit2=Desk:127.0.0.1:2100:0:Qv\r\n";
    s += "[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=T\r\nTime=1\r\nActionCount=1\r\n";
    s += "Action1=1:SetText:CMD_NAME:7:0:0\r\n";
    Show();
    Open(L"Editors.qvcmds", s);
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 0);
    EXPECT_FALSE(Frm->ActionMinValue->GetVisible());
    Frm->SetModified(false);
    // The unit.
    Choose(Frm->ActionUnit, 1);
    EXPECT_EQ(Frm->StepDb.ActionUnit(0, 0), 2);
    EXPECT_EQ(Frm->ActionList->GetItems()->Strings(0), L"1: Desk - SetText - CMD_NAME - 7 - 0 - 0");
    EXPECT_TRUE(Frm->Modified());
    // The type: the limits show exactly for the two value checks.
    const wchar_t* types[] = {L"GetValue", L"SetValue", L"GetText", L"SetText", L"GetItemText", L"GetItemValue"};
    for (int t = 0; t < 6; ++t) {
        SCOPED_TRACE(t);
        Choose(Frm->ActionType, t);
        EXPECT_EQ(AnsiToString(Frm->StepDb.ActionType(0, 0)), types[t]);
        bool limits = t == 0 || t == 5;
        EXPECT_EQ(Frm->ActionMinValue->GetVisible(), limits);
        EXPECT_EQ(Frm->ActionMaxValue->GetVisible(), limits);
        EXPECT_EQ(Frm->MinValueLabel->GetVisible(), limits);
        EXPECT_EQ(Frm->MaxValueLabel->GetVisible(), limits);
    }
    // The command, with its comment.
    Choose(Frm->ActionCommand, Frm->ActionCommand->GetItems()->IndexOf(L"CMD_LEVEL"));
    EXPECT_EQ(Frm->StepDb.ActionCommand(0, 0), "CMD_LEVEL");
    EXPECT_EQ(Frm->CommandComment->GetCaption(), L"Level");
    // Value, min and max, typed.
    PasteOver(Frm->ActionValue, L"Hello");
    PasteOver(Frm->ActionMinValue, L"-3");
    PasteOver(Frm->ActionMaxValue, L"9");
    EXPECT_EQ(Frm->ActionList->GetItems()->Strings(0), L"1: Desk - GetItemValue - CMD_LEVEL - Hello - -3 - 9");
    // The step's time.
    PasteOver(Frm->TimeEdit, L"15");
    EXPECT_EQ(Frm->StepDb.Seconds(0), 15);
    EXPECT_EQ(Frm->StepList->GetItems()->Strings(0), L"1: T - 15");
    // All of it reaches the file.
    Focus(Frm->StepList);
    Type('S', true);
    EXPECT_FALSE(Frm->Modified());
    TIniFile ini(FDir.File(L"Editors.qvcmds"));
    EXPECT_EQ(ini.ReadString(L"Step1", L"Action1", L""), L"2:GetItemValue:CMD_LEVEL:Hello:-3:9");
    EXPECT_EQ(ini.ReadString(L"Step1", L"Time", L""), L"15");
}

// Choosing SetValue sets the type whatever the value holds; a value that
// is no 32-bit whole number is then never sent, and the run says so for its
// action, as for such a value read from a file.
TEST_F(CuebenchEditing, ChangingTheTypeToSetValueTakesAnyValueAndTheRunTellsWhatItCannotSend) {
    UnitSimulator sim;
    std::string s = "[Units]\r\nCount=1\r\nUnit1=Rack:127.0.0.1:" + std::to_string(sim.Port()) + ":1:Qv\r\n";
    s += "[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=T\r\nTime=1\r\nActionCount=3\r\n";
    s += "Action1=1:SetText:CMD_GAIN:-abc:0:0\r\nAction2=1:SetText:CMD_GAIN:99999999999:0:0\r\n";
    s += "Action3=1:SetText:CMD_GAIN:-12:0:0\r\n";
    Show();
    Open(L"Types.qvcmds", s);
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0); }));
    ClickLine(Frm->StepList, 0);
    const wchar_t* lines[] = {L"1: Rack - SetValue - CMD_GAIN - -abc - 0 - 0",
                              L"2: Rack - SetValue - CMD_GAIN - 99999999999 - 0 - 0",
                              L"3: Rack - SetValue - CMD_GAIN - -12 - 0 - 0"};
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE(a);
        ClickLine(Frm->ActionList, a);
        Frm->SetModified(false);
        Focus(Frm->ActionType);
        Type('S');  // the first type starting with S: SetValue
        EXPECT_EQ(Frm->StepDb.ActionType(0, a), "SetValue");
        EXPECT_EQ(Frm->ActionType->GetText(), L"SetValue");
        EXPECT_EQ(Frm->ActionList->GetItems()->Strings(a), lines[a]);
        EXPECT_TRUE(Frm->Modified());
    }
    size_t logged = Lines(Frm->ErrorLog).size();
    ClickButton(Frm->RunStepButton);
    ASSERT_TRUE(sim.WaitForRequests(1, 5000));
    EXPECT_EQ(sim.Requests()[0].Type, SimSetValue);
    EXPECT_EQ(sim.Requests()[0].Value, -12);
    std::vector<String> log = Lines(Frm->ErrorLog);
    ASSERT_GE(log.size(), logged + 2);
    EXPECT_EQ(log[logged], L"Step: T");
    String entry;
    for (size_t i = logged + 1; i < log.size(); ++i) entry += log[i];
    EXPECT_EQ(entry,
              L"Step 1, action 1: The value \"-abc\" is no 32-bit whole number: nothing is sent\r\n"
              L"Step 1, action 2: The value \"99999999999\" is no 32-bit whole number: nothing is sent\r\n");
}

TEST_F(CuebenchEditing, InsertAndDuplicateActionFromTheRibbonAndTheKeys) {
    Show();
    Open(L"Insert.qvcmds", ThreeActionScript(1, false));
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 1);
    Frm->SetModified(false);
    // Insert Action Before, on the Actions page of the ribbon.
    Frm->ToolBarPager->SetActivePage(Frm->ActionTools);
    PumpPending();
    auto* insert = dynamic_cast<TAdvGlowButton*>(Frm->FindComponent(L"InsertActionHere"));
    ASSERT_NE(insert, nullptr);
    ClickButton(insert);
    ASSERT_EQ(Frm->StepDb.ActionCount(0), 4u);
    EXPECT_EQ(Frm->StepDb.ActionType(0, 1), "");  // the new action
    EXPECT_EQ(Frm->StepDb.ActionType(0, 2), "GetValue");
    EXPECT_EQ(Frm->ActionList->GetItemIndex(), 1);
    EXPECT_EQ(Frm->ActionValue->GetText(), L"");
    EXPECT_TRUE(Frm->Modified());
    // Duplicate Action: the copy of the selected action goes to the end.
    ClickLine(Frm->ActionList, 2);
    auto* duplicate = dynamic_cast<TAdvGlowButton*>(Frm->FindComponent(L"DuplicateAction"));
    ASSERT_NE(duplicate, nullptr);
    ClickButton(duplicate);
    ASSERT_EQ(Frm->StepDb.ActionCount(0), 5u);
    EXPECT_EQ(Frm->StepDb.ActionType(0, 4), "GetValue");
    EXPECT_EQ(Frm->StepDb.ActionMax(0, 4), 3);
    EXPECT_EQ(Frm->ActionList->GetItemIndex(), 4);
    EXPECT_TRUE(Frm->ActionMinValue->GetVisible());
    // The same from the keys, with no action selected: Insert puts the new
    // action first.
    Focus(Frm->ActionList);
    Frm->ActionList->SetItemIndex(-1);
    Type(VK_INSERT);
    ASSERT_EQ(Frm->StepDb.ActionCount(0), 6u);
    EXPECT_EQ(Frm->StepDb.ActionType(0, 0), "");
    EXPECT_EQ(Frm->ActionList->GetItemIndex(), 0);
    ClickLine(Frm->ActionList, 3);
    Focus(Frm->ActionList);
    Type('D', true);
    ASSERT_EQ(Frm->StepDb.ActionCount(0), 7u);
    EXPECT_EQ(Frm->StepDb.ActionType(0, 6), "GetValue");
}

// Dragging an action onto another line moves it there; drops on the dragged
// line, on empty space, outside the list or from another list change nothing.
TEST_F(CuebenchEditing, DraggingActionsAndTheDropsThatAreRefused) {
    Show();
    Open(L"Drag.qvcmds", ThreeActionScript(1, false));
    ClickLine(Frm->StepList, 0);
    Mouse->DragImmediate = false;
    auto order = [&] {
        std::vector<AnsiString> r;
        for (uint32_t j = 0; j < Frm->StepDb.ActionCount(0); ++j) r.push_back(Frm->StepDb.ActionType(0, j));
        return r;
    };
    const std::vector<AnsiString> start{"SetValue", "GetValue", "SetText"};
    // Drags line From of List to the point To of the window Over.
    auto drag = [&](TCustomListBox* List, int From, TWinControl* Over, TPoint To) {
        ClickLine(List, From);
        TRect from = List->ItemRect(From);
        TPoint down(30, (from.Top + from.Bottom) / 2);
        SendMouse(List, WM_LBUTTONDOWN, down.X, down.Y, MK_LBUTTON);
        auto moveTo = [&](TPoint s) {
            SetCursorPos(s.X, s.Y);
            HWND cap = GetCapture();
            POINT p = {s.X, s.Y};
            ScreenToClient(cap, &p);
            SendMessageW(cap, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        };
        moveTo(List->ClientToScreen(TPoint(down.X, down.Y - 10)));
        TPoint target = Over->ClientToScreen(To);
        moveTo(target);
        moveTo(TPoint(target.X, target.Y + 1));
        HWND cap = GetCapture();
        POINT p = {target.X, target.Y + 1};
        ScreenToClient(cap, &p);
        SendMessageW(cap, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        PumpPending();
    };
    auto middle = [](TCustomListBox* List, int Line) {
        TRect r = List->ItemRect(Line);
        return TPoint(30, (r.Top + r.Bottom) / 2);
    };
    Frm->SetModified(false);
    struct Refused {
        const wchar_t* name;
        TCustomListBox* from;
        int line;
        TWinControl* over;
        TPoint at;
    } refused[] = {
        {L"onto itself", Frm->ActionList, 2, Frm->ActionList, middle(Frm->ActionList, 2)},
        {L"empty space", Frm->ActionList, 2, Frm->ActionList, TPoint(30, Frm->ActionList->GetClientHeight() - 3)},
        {L"outside", Frm->ActionList, 2, Frm->TitleEdit, TPoint(5, 5)},
        {L"a step", Frm->StepList, 1, Frm->ActionList, middle(Frm->ActionList, 0)},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        drag(r.from, r.line, r.over, r.at);
        EXPECT_EQ(order(), start);
        EXPECT_EQ(Frm->StepDb.Count(), 2u);
        EXPECT_EQ(Frm->StepDb.Title(0), "Levels");
        EXPECT_FALSE(Frm->Modified());
        ClickLine(Frm->StepList, 0);
    }
    drag(Frm->ActionList, 2, Frm->ActionList, middle(Frm->ActionList, 0));
    EXPECT_EQ(order(), (std::vector<AnsiString>{"SetText", "SetValue", "GetValue"}));
    EXPECT_EQ(Frm->ActionList->GetItemIndex(), 0);
    EXPECT_EQ(Frm->ActionValue->GetText(), L"Rack");
    EXPECT_TRUE(Frm->Modified());
}

// Enter and a double click on a step run it; a double click on an action
// runs that action.
TEST_F(CuebenchEditing, EnterAndADoubleClickRunAStep) {
    UnitSimulator sim;
    Show();
    Open(L"Enter.qvcmds", ThreeActionScript(sim.Port()));
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0); }));
    ClickLine(Frm->StepList, 0);
    Focus(Frm->StepList);
    Type(VK_RETURN);
    ASSERT_TRUE(sim.WaitForRequests(3, 5000));
    ClickLine(Frm->StepList, 1);
    ClickLine(Frm->StepList, 1, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(sim.WaitForRequests(4, 5000));
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 2);
    ClickLine(Frm->ActionList, 2, WM_LBUTTONDBLCLK);
    ASSERT_TRUE(sim.WaitForRequests(5, 5000));
    auto requests = sim.Requests();
    std::vector<uint16_t> ids;
    std::vector<int32_t> values;
    for (const SimRequest& r : requests) {
        ids.push_back(r.Id);
        values.push_back(r.Value);
    }
    EXPECT_EQ(ids, (std::vector<uint16_t>{12, 13, 14, 12, 14}));
    EXPECT_EQ(values[3], 6);  // step 2's gain
    EXPECT_EQ(requests[4].Text, "Rack");
    EXPECT_FALSE(Frm->Modified());
}

// Run Step and Run Action start disabled with the run and are offered again
// from the first step change on, while the script still runs.
TEST_F(CuebenchEditing, RunStepAndRunActionWhileAScriptRuns) {
    UnitSimulator sim;
    Show();
    Open(L"Running.qvcmds", ThreeActionScript(sim.Port()));
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0); }));
    ClickButton(Frm->RunScriptButton);
    ASSERT_TRUE(Frm->StepTimer->GetEnabled());
    // The timer is driven by hand: no real tick comes between.
    Frm->StepTimer->SetInterval(600000);
    EXPECT_FALSE(Frm->RunStepButton->GetEnabled());
    EXPECT_FALSE(Frm->RunActionButton->GetEnabled());
    Frm->StepTimerTimer(Frm->StepTimer);  // step 1 of 1 second is over
    ASSERT_EQ(Frm->StepList->GetItemIndex(), 1);
    ASSERT_TRUE(Frm->StepTimer->GetEnabled());
    EXPECT_EQ(Frm->RunScriptButton->GetCaption(), L"STOP");
    EXPECT_FALSE(Frm->RHPanel->GetEnabled());
    EXPECT_TRUE(Frm->RunStepButton->GetEnabled());
    EXPECT_TRUE(Frm->RunActionButton->GetEnabled());
    ASSERT_TRUE(sim.WaitForRequests(4, 5000));
    ClickButton(Frm->RunStepButton);
    ASSERT_TRUE(sim.WaitForRequests(5, 5000));
    EXPECT_EQ(sim.Requests()[4].Value, 6);
    ClickButton(Frm->RunScriptButton);  // STOP
    EXPECT_FALSE(Frm->StepTimer->GetEnabled());
    EXPECT_TRUE(Frm->RunStepButton->GetEnabled());
}

// The editing display offers both single runs, whatever the selected step
// holds: after STOP, and after a run that ended by itself, until the next
// step change sets them from what there is to run.
TEST_F(CuebenchEditing, TheEditingDisplayOffersBothSingleRuns) {
    std::string s = "[Units]\r\nCount=0\r\n\r\n[Steps]\r\nCount=1\r\nRepeat=0\r\nLoop=0\r\n\r\n"
                    "[Step1]\r\nTitle=Empty\r\nTime=1\r\nActionCount=0\r\n";
    Show();
    Open(L"NoActions.qvcmds", s);
    EXPECT_FALSE(Frm->RunActionButton->GetEnabled()) << "a step change sets it from what there is";
    ClickButton(Frm->RunScriptButton);
    ASSERT_TRUE(Frm->StepTimer->GetEnabled());
    Frm->StepTimer->SetInterval(600000);
    EXPECT_FALSE(Frm->RunActionButton->GetEnabled());
    ClickButton(Frm->RunScriptButton);  // STOP
    ASSERT_FALSE(Frm->StepTimer->GetEnabled());
    EXPECT_TRUE(Frm->RunStepButton->GetEnabled());
    EXPECT_TRUE(Frm->RunActionButton->GetEnabled());
    ClickButton(Frm->RunScriptButton);
    Frm->StepTimer->SetInterval(600000);
    Frm->StepTimerTimer(Frm->StepTimer);  // the one step of 1 second is over: the run ends
    ASSERT_FALSE(Frm->StepTimer->GetEnabled());
    EXPECT_TRUE(Frm->RunStepButton->GetEnabled());
    EXPECT_TRUE(Frm->RunActionButton->GetEnabled());
    ClickLine(Frm->StepList, 0);
    EXPECT_FALSE(Frm->RunActionButton->GetEnabled());
}

// A run selects the first step by program, at its start and at STOP. The
// editors follow the list: what is typed after STOP lands in the step the
// list shows, and every step keeps its own title and values in the file.
TEST_F(CuebenchEditing, AfterARunTheEditorsEditTheStepTheListShows) {
    UnitSimulator sim;
    std::string s = "[Units]\r\nCount=1\r\nUnit1=Rack:127.0.0.1:" + std::to_string(sim.Port()) + ":1:Qv\r\n\r\n";
    s += "[Steps]\r\nCount=2\r\nRepeat=0\r\nLoop=0\r\n\r\n";
    s += "[Step1]\r\nTitle=Alpha\r\nTime=30\r\nActionCount=1\r\nAction1=1:SetValue:CMD_GAIN:1:0:0\r\n\r\n";
    s += "[Step2]\r\nTitle=Beta\r\nTime=30\r\nActionCount=1\r\nAction1=1:SetValue:CMD_GAIN:2:0:0\r\n";
    Show();
    String path = Open(L"Follow.qvcmds", s);
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->UnitDb.IsConnected(0); }));
    ClickLine(Frm->StepList, 1);
    ClickLine(Frm->ActionList, 0);
    ASSERT_EQ(Frm->TitleEdit->GetText(), L"Beta");

    ClickButton(Frm->RunScriptButton);
    ASSERT_TRUE(Frm->StepTimer->GetEnabled());
    EXPECT_EQ(Frm->StepList->GetItemIndex(), 0);
    EXPECT_EQ(Frm->TitleEdit->GetText(), L"Alpha");
    EXPECT_EQ(Frm->ActionValue->GetText(), L"1");
    EXPECT_FALSE(Frm->RunStepButton->GetEnabled()) << "the running display starts without the single runs";
    EXPECT_FALSE(Frm->RunActionButton->GetEnabled());

    ClickLine(Frm->StepList, 1);  // the operator looks at step 2 meanwhile
    ClickLine(Frm->ActionList, 0);
    ClickButton(Frm->RunScriptButton);  // STOP
    ASSERT_FALSE(Frm->StepTimer->GetEnabled());
    ASSERT_TRUE(Frm->RHPanel->GetEnabled());
    EXPECT_EQ(Frm->StepList->GetItemIndex(), 0);
    EXPECT_EQ(Frm->TitleEdit->GetText(), L"Alpha");
    EXPECT_TRUE(Frm->RunStepButton->GetEnabled());
    EXPECT_TRUE(Frm->RunActionButton->GetEnabled());
    // What goes to the units is unchanged: step 1 at the start and again at STOP.
    ASSERT_TRUE(sim.WaitForRequests(2, 5000));

    TypeAt(Frm->TitleEdit, static_cast<int>(Frm->TitleEdit->GetText().size()), L"X");
    TypeAt(Frm->ActionValue, static_cast<int>(Frm->ActionValue->GetText().size()), L"0");
    Focus(Frm->StepList);
    Type('S', true);
    EXPECT_FALSE(Frm->Modified());
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString(L"Step1", L"Title", L""), L"AlphaX");
    EXPECT_EQ(ini.ReadString(L"Step1", L"Action1", L""), L"1:SetValue:CMD_GAIN:10:0:0");
    EXPECT_EQ(ini.ReadString(L"Step2", L"Title", L""), L"Beta");
    EXPECT_EQ(ini.ReadString(L"Step2", L"Action1", L""), L"1:SetValue:CMD_GAIN:2:0:0");
    auto requests = sim.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) EXPECT_EQ(r.Value, 1);
}

// ---------------------------------------------------------------------------
// The unit type of a unit.

TEST_F(CuebenchEditing, ChoosingAUnitTypeSetsTheUnitsType) {
    WriteFileBytes(FDir.File(L"TeAmpApi.h"), "#define CMD_A\t1\t// A\r\n");
    std::string s = "[Units]\r\nCount=1\r\nUnit1=Rack:127.0.0.1:2100:0:Qv\r\n";
    s += "[Steps]\r\nCount=1\r\n[Step1]\r\nTitle=T\r\nTime=1\r\nActionCount=1\r\n";
    s += "Action1=1:GetValue:CMD_LEVEL::0:3\r\n";
    Show();
    Open(L"Types.qvcmds", s);
    ASSERT_EQ(Frm->UnitType->GetItems()->Count(), 2);
    Frm->AdvOfficePager->SetActivePageIndex(1);
    PumpPending();
    ClickLine(Frm->UnitCheckList, 0);
    EXPECT_EQ(Frm->UnitType->GetText(), L"Qv");
    Frm->SetModified(false);
    Choose(Frm->UnitType, Frm->UnitType->GetItems()->IndexOf(L"Amp"));
    EXPECT_EQ(Frm->UnitDb.UnitType(0), "Amp");
    EXPECT_EQ(Frm->UnitCheckList->GetItems()->Strings(0), L"1: Rack - Amp - 127.0.0.1 - 2100");
    EXPECT_EQ(Frm->UnitCheckList->GetItemIndex(), 0);
    EXPECT_TRUE(Frm->Modified());
    // The action of that unit now offers the new type's commands.
    Frm->AdvOfficePager->SetActivePageIndex(0);
    PumpPending();
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 0);
    EXPECT_EQ(Frm->LoadedUnitType, "Amp");
    ASSERT_EQ(Frm->ActionCommand->GetItems()->Count(), 1);
    EXPECT_EQ(Frm->ActionCommand->GetItems()->Strings(0), L"CMD_A");
}

// ---------------------------------------------------------------------------
// What a new user sees of the ribbon.

// The script's name and the product stand apart in the two-colour caption.
TEST_F(CuebenchEditing, TheCaptionKeepsTheBlankBeforeItsDash) {
    Show();
    Open(L"bench.qvcmds", ThreeActionScript(1, false));
    EXPECT_EQ(Frm->GetCaption(), L"bench - Tervane Cuebench");
    auto* styler = dynamic_cast<TAdvToolBarOfficeStyler*>(Frm->FindComponent(L"AdvToolBarOfficeStyler"));
    ASSERT_NE(styler, nullptr);
    const TColor name = RGB(0, 0, 255), rest = RGB(255, 0, 0);
    styler->GetPagerCaption()->SetTextColorExtended(name);
    styler->GetPagerCaption()->SetTextColor(rest);
    // Where the two colours lie along the caption bar.
    TRect bar = Frm->ToolBarPager->GetCaptionRect();
    auto bmp = RenderControl(Frm->ToolBarPager);
    auto inked = [&](int x, TColor c) {
        for (int y = bar.Top; y < bar.Bottom; ++y) {
            TColor p = bmp->Pixel(x, y);
            if (std::abs(GetRValue(p) - GetRValue(c)) < 40 && std::abs(GetGValue(p) - GetGValue(c)) < 40 &&
                std::abs(GetBValue(p) - GetBValue(c)) < 40)
                return true;
        }
        return false;
    };
    int nameEnd = -1, restStart = -1;
    for (int x = bar.Left; x < bar.Right; ++x) {
        if (inked(x, name)) nameEnd = x;
        if (restStart < 0 && inked(x, rest)) restStart = x;
    }
    ASSERT_GE(nameEnd, 0);
    ASSERT_GT(restStart, nameEnd);
    // At least a blank's width of the caption font lies between them.
    TCanvas* canvas = Frm->GetCanvas();
    canvas->GetFont()->Assign(styler->GetPagerCaption()->GetFont());
    int blank = canvas->TextWidth(L" ");
    EXPECT_GE(restStart - nameEnd - 1, blank + 2) << "name ends at " << nameEnd << ", the dash starts at " << restStart;
    SaveControlPng(Frm->ToolBarPager, L"CuebenchCaption");
}

// A click while the key tips show ends them and does nothing else: it
// neither selects the line nor performs the button it lands on.
TEST_F(CuebenchEditing, AClickWhileKeyTipsShowOnlyEndsThem) {
    Show();
    Open(L"Tips.qvcmds", ThreeActionScript(1, false));
    HWND form = Frm->GetHandle();
    SetForegroundWindow(form);
    ASSERT_TRUE(PumpAppUntil([&] { return GetForegroundWindow() == form; }));
    auto showTips = [&] {
        Focus(Frm->StepList);
        Type(VK_MENU);
        ASSERT_TRUE(PumpAppUntil([&] { return Frm->ToolBarPager->GetTabShortCutHintShowing(); }));
    };
    // A press goes to the window that holds the mouse; the release to the
    // one that holds it then, or to the window under the pointer.
    auto click = [&](TWinControl* Target, TPoint At) {
        TPoint s = Target->ClientToScreen(At);
        SetCursorPos(s.X, s.Y);
        HWND cap = GetCapture();
        ASSERT_NE(cap, nullptr);
        POINT p = {s.X, s.Y};
        ScreenToClient(cap, &p);
        SendMessageW(cap, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        PumpPending();
        HWND up = GetCapture() ? GetCapture() : Target->GetHandle();
        p = {s.X, s.Y};
        ScreenToClient(up, &p);
        SendMessageW(up, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
        PumpPending();
    };
    // On a line of the step list.
    showTips();
    ASSERT_EQ(Frm->StepList->GetItemIndex(), 0);
    TRect line = Frm->StepList->ItemRect(1);
    click(Frm->StepList, TPoint(30, (line.Top + line.Bottom) / 2));
    EXPECT_FALSE(Frm->ToolBarPager->GetTabShortCutHintShowing());
    EXPECT_EQ(Frm->StepList->GetItemIndex(), 0);
    EXPECT_EQ(Frm->TitleEdit->GetText(), L"Levels");
    // On a button of the ribbon.
    showTips();
    auto* add = dynamic_cast<TAdvGlowButton*>(Frm->FindComponent(L"AddStepButton"));
    ASSERT_NE(add, nullptr);
    click(add, TPoint(add->GetWidth() / 2, add->GetHeight() / 2));
    EXPECT_FALSE(Frm->ToolBarPager->GetTabShortCutHintShowing());
    EXPECT_EQ(Frm->StepDb.Count(), 2u);
    // The key tips of a page's groups hold the mouse too.
    showTips();
    Type('S');
    ASSERT_TRUE(PumpAppUntil([&] { return Frm->ScriptTools->GetToolBarShortCutShowing(); }));
    line = Frm->StepList->ItemRect(1);
    click(Frm->StepList, TPoint(30, (line.Top + line.Bottom) / 2));
    EXPECT_FALSE(Frm->ScriptTools->GetToolBarShortCutShowing());
    EXPECT_EQ(Frm->StepList->GetItemIndex(), 0);
    EXPECT_EQ(Frm->TitleEdit->GetText(), L"Levels");
}

// The small buttons of the editing groups show their captions on one line,
// whole: none is narrower than its caption and picture need.
TEST_F(CuebenchEditing, TheSmallButtonsShowTheirCaptionsWhole) {
    Show();
    int checked = 0;
    for (TAdvToolBar* bar : {Frm->StepsToolbar, Frm->UnitsToolbar, Frm->ActionsToolbar}) {
        for (int i = 0; i < bar->GetControlCount(); ++i) {
            auto* b = dynamic_cast<TAdvGlowButton*>(bar->GetControl(i));
            if (!b) continue;
            SCOPED_TRACE(b->GetName());
            int w = 0, h = 0;
            b->GetButtonSize(bsLabel, w, h);
            EXPECT_LE(w, b->GetWidth()) << b->GetCaption().c_str();
            ++checked;
        }
    }
    EXPECT_EQ(checked, 16);
    SaveControlPng(Frm->ToolBarPager, L"CuebenchStepButtons");
}

// The move commands are offered where a move is possible; a move past
// either end changes no step or action but still counts as an edit. An
// action the window cannot show in full (no unit, a type or command it does
// not offer) shows nothing of another action in its place.
TEST_F(CuebenchEditing, MovesAtTheEndsAndActionsTheEditorsCannotShow) {
    std::string s = "[Units]\r\nCount=1\r\nUnit1=Rack:127.0.0.1:2100:0:Qv\r\n";
    s += "[Steps]\r\nCount=3\r\n[Step1]\r\nTitle=a\r\nTime=1\r\nActionCount=3\r\n";
    s += "Action1=1:GetValue:CMD_LEVEL::0:3\r\nAction2=1:Peek:CMD_NONE:x:0:0\r\nAction3=0:GetValue:CMD_LEVEL::1:2\r\n";
    s += "[Step2]\r\nTitle=b\r\nTime=1\r\n[Step3]\r\nTitle=c\r\nTime=1\r\n";
    Show();
    Open(L"Ends.qvcmds", s);
    struct Case {
        int Step;
        bool Up, Down;
    };
    for (Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
        SCOPED_TRACE(c.Step);
        ClickLine(Frm->StepList, c.Step);
        EXPECT_EQ(Frm->StepMoveUpAction->GetEnabled(), c.Up);
        EXPECT_EQ(Frm->StepMoveDownAction->GetEnabled(), c.Down);
    }
    // Ctrl+Down on the last step and Ctrl+Up on the first.
    for (int step : {2, 0}) {
        SCOPED_TRACE(step);
        ClickLine(Frm->StepList, step);
        Frm->SetModified(false);
        Focus(Frm->StepList);
        Type(step == 0 ? VK_UP : VK_DOWN, true);
        EXPECT_EQ(Frm->StepDb.Title(0), "a");
        EXPECT_EQ(Frm->StepDb.Title(2), "c");
        EXPECT_EQ(Frm->StepList->GetItemIndex(), step);
        EXPECT_TRUE(Frm->Modified());
    }
    ClickLine(Frm->StepList, 0);
    ClickLine(Frm->ActionList, 0);
    EXPECT_FALSE(Frm->ActionMoveUpAction->GetEnabled());
    EXPECT_TRUE(Frm->ActionMoveDownAction->GetEnabled());
    EXPECT_EQ(Frm->CommandComment->GetCaption(), L"Level");
    // A type and a command the lists do not hold: no type, no limits, and
    // not the comment of the action shown before.
    ClickLine(Frm->ActionList, 1);
    EXPECT_EQ(Frm->ActionType->GetItemIndex(), -1);
    EXPECT_EQ(Frm->ActionCommand->GetItemIndex(), -1);
    EXPECT_FALSE(Frm->ActionMinValue->GetVisible());
    EXPECT_FALSE(Frm->MaxValueLabel->GetVisible());
    EXPECT_EQ(Frm->CommandComment->GetCaption(), L"");
    // Unit 0: no unit chosen and no commands offered.
    ClickLine(Frm->ActionList, 2);
    EXPECT_EQ(Frm->ActionUnit->GetItemIndex(), -1);
    EXPECT_EQ(Frm->ActionCommand->GetItems()->Count(), 0);
    EXPECT_TRUE(Frm->ActionMoveUpAction->GetEnabled());
    EXPECT_FALSE(Frm->ActionMoveDownAction->GetEnabled());
    Frm->SetModified(false);
    Focus(Frm->ActionList);
    Type(VK_DOWN, true);
    EXPECT_EQ(Frm->StepDb.ActionUnit(0, 2), 0);
    EXPECT_EQ(Frm->ActionList->GetItemIndex(), 2);
    EXPECT_TRUE(Frm->Modified());
}
