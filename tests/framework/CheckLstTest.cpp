// The check list box with a real window: the box of a line moves on when
// the user clicks it or presses the space bar, the grey state only with
// AllowGrayed, and each line keeps its state and object through edits.
#include "CheckLst.h"
#include "ControlHost.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

class TCheckLog : public TObject {
public:
    std::vector<String> Lines;
    TCheckListBox* List = nullptr;
    void ClickCheck(TObject*) {
        int i = List->GetItemIndex();
        Lines.push_back(L"check" + std::to_wstring(i) + L"=" + std::to_wstring(List->GetState(i)));
    }
    void Click(TObject*) { Lines.push_back(L"click" + std::to_wstring(List->GetItemIndex())); }
    String Joined() const {
        String s;
        for (const String& l : Lines) s += (s.empty() ? L"" : L" ") + l;
        return s;
    }
};

class CheckLstTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = Create<TCheckListBox>(host.Panel);
        list->SetName(L"UnitCheckList");
        list->SetBounds(10, 10, 200, 120);
        list->SetParent(host.Panel);
        list->GetItems()->SetCommaText(L"Rack,Amp,Scope");
        log.List = list;
        list->OnClickCheck = MakeEvent(&log, &TCheckLog::ClickCheck);
        list->OnClick = MakeEvent(&log, &TCheckLog::Click);
    }
    // A press and release at X of line Index's middle.
    void ClickLine(int Index, int X) {
        TRect r = list->ItemRect(Index);
        int y = (r.Top + r.Bottom) / 2;
        SendMouse(list, WM_LBUTTONDOWN, r.Left + X, y, MK_LBUTTON);
        SendMouse(list, WM_LBUTTONUP, r.Left + X, y);
        PumpPending();
    }
    ctltest::Host host;
    TCheckListBox* list = nullptr;
    TCheckLog log;
};

TEST_F(CheckLstTest, ClickingTheBoxCyclesThroughTheGreyStateWhenAllowed) {
    ClickLine(1, 6);
    EXPECT_EQ(cbChecked, list->GetState(1)) << "without AllowGrayed: straight to checked";
    ClickLine(1, 6);
    EXPECT_EQ(cbUnchecked, list->GetState(1));

    list->SetAllowGrayed(true);
    log.Lines.clear();
    for (int i = 0; i < 3; ++i) ClickLine(1, 6);
    EXPECT_EQ(L"check1=2 click1 check1=1 click1 check1=0 click1", log.Joined());

    // Two quick clicks (the second arrives as a double click) move it twice.
    TRect r = list->ItemRect(1);
    int y = (r.Top + r.Bottom) / 2;
    SendMouse(list, WM_LBUTTONDOWN, r.Left + 6, y, MK_LBUTTON);
    SendMouse(list, WM_LBUTTONUP, r.Left + 6, y);
    SendMouse(list, WM_LBUTTONDBLCLK, r.Left + 6, y, MK_LBUTTON);
    SendMouse(list, WM_LBUTTONUP, r.Left + 6, y);
    PumpPending();
    EXPECT_EQ(cbChecked, list->GetState(1));
    list->SetState(1, cbUnchecked);

    // A click on the text only selects.
    log.Lines.clear();
    ClickLine(2, 60);
    EXPECT_EQ(cbUnchecked, list->GetState(2));
    EXPECT_EQ(L"click2", log.Joined());
}

// The main window's unit list drags automatically: a press on a box still
// selects the line and moves the box on once.
TEST_F(CheckLstTest, BoxOfAnAutomaticallyDraggedListTakesThePress) {
    list->SetDragMode(dmAutomatic);
    list->SetAllowGrayed(true);
    TRect r = list->ItemRect(2);
    TPoint p(r.Left + 6, (r.Top + r.Bottom) / 2);
    SendMouse(list, WM_LBUTTONDOWN, p.X, p.Y, MK_LBUTTON);
    if (HWND c = GetCapture()) SendMessageW(c, WM_LBUTTONUP, 0, PointToLParam(list->ClientToScreen(p)));
    PumpPending();
    EXPECT_EQ(cbGrayed, list->GetState(2));
    EXPECT_EQ(L"click2 check2=2", log.Joined());
}

TEST_F(CheckLstTest, SpaceMovesTheSelectedLinesBoxOn) {
    list->SetAllowGrayed(true);
    list->SetItemIndex(0);
    list->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return list->Focused(); }));
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        PressKey(VK_SPACE);  // the loop makes the character of it
        seen.push_back(list->GetState(0));
    }
    EXPECT_EQ((std::vector<int>{cbGrayed, cbChecked, cbUnchecked}), seen);
    EXPECT_EQ(3u, log.Lines.size());
}

TEST_F(CheckLstTest, ProgramChangesAreSilentAndDisabledLinesTakeNoClicks) {
    list->SetChecked(0, true);
    list->SetState(2, cbGrayed);
    EXPECT_TRUE(list->GetChecked(0));
    EXPECT_FALSE(list->GetChecked(2)) << "grey is not checked";
    EXPECT_TRUE(log.Lines.empty());

    list->SetItemEnabled(1, false);
    ClickLine(1, 6);
    EXPECT_EQ(cbUnchecked, list->GetState(1));
    EXPECT_EQ(L"click1", log.Joined());
    EXPECT_EQ(L"List index out of bounds (3)", MessageOf<EStringListError>([&] { list->GetState(3); }));
}

TEST_F(CheckLstTest, LinesKeepStateAndObjectThroughEditsAndANewWindow) {
    TObject rack, scope;
    TStrings* items = list->GetItems();
    items->SetObjects(0, &rack);
    items->SetObjects(2, &scope);
    list->SetChecked(0, true);
    list->SetState(2, cbGrayed);
    items->Move(0, 2);  // Amp, Scope, Rack
    EXPECT_EQ(L"Amp,Scope,Rack", items->GetCommaText());
    EXPECT_EQ(cbGrayed, list->GetState(1));
    EXPECT_EQ(&scope, items->Objects(1));
    EXPECT_EQ(cbChecked, list->GetState(2));
    EXPECT_EQ(&rack, items->Objects(2));

    items->SetStrings(2, L"Rack 2");
    list->SetBorderStyle(bsNone);  // a new window
    EXPECT_EQ(cbChecked, list->GetState(2));
    EXPECT_EQ(&rack, items->Objects(2));
    items->Delete(0);
    EXPECT_EQ(cbGrayed, list->GetState(0));
    items->Add(L"New");
    EXPECT_EQ(cbUnchecked, list->GetState(2));
    EXPECT_EQ(nullptr, items->Objects(2));
    items->Clear();
    EXPECT_EQ(0, list->GetCount());
}

// The boxes as drawn: empty, ticked, and filled grey.
TEST_F(CheckLstTest, BoxesShowTheStates) {
    list->SetState(1, cbChecked);
    list->SetState(2, cbGrayed);
    auto bmp = RenderControl(list, clWhite);
    RECT wr;
    GetWindowRect(list->GetHandle(), &wr);
    TPoint o = list->ClientToScreen(TPoint(0, 0));
    int dx = o.X - wr.left, dy = o.Y - wr.top;
    auto interior = [&](int i) {
        TRect r = list->ItemRect(i);
        int left = dx + r.Left + (list->GetCheckWidth() - TCheckListBox::CheckSize) / 2;
        int top = dy + r.Top + (r.Height() - TCheckListBox::CheckSize) / 2;
        return TRect(left + 3, top + 3, left + TCheckListBox::CheckSize - 3, top + TCheckListBox::CheckSize - 3);
    };
    TColor window = ColorToRGB(clWindow);
    TRect box0 = interior(0), box1 = interior(1), box2 = interior(2);
    int area = box0.Width() * box0.Height();
    EXPECT_EQ(area, bmp->Count(window, box0)) << "unchecked: empty";
    EXPECT_LT(bmp->Count(window, box1), area) << "checked: a tick";
    EXPECT_LT(bmp->Count(window, box2), area) << "grayed: filled";
    EXPECT_GT(bmp->Count(ColorToRGB(clBtnFace), box2), 0);
}

}  // namespace
