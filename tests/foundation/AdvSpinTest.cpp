#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "AdvSpin.h"
#include "Clipbrd.h"
#include "ExtCtrls.h"
#include "FaultingHeap.h"
#include "FoundationClasses.h"
#include "Forms.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "WindowTest.h"

using namespace AdvSpin;

using namespace testsupport;

namespace {

// Counts the arrow clicks of a spin button and when they came.
struct ClickLog {
    std::vector<DWORD> up, down;
    void Up(TObject*) { up.push_back(GetTickCount()); }
    void Down(TObject*) { down.push_back(GetTickCount()); }
};

class SpinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { shared = new ShownForm(300, 200, 650, 480); }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    void SetUp() override { shared->Raise(); }
    void TearDown() override {
        for (TControl* c : made) delete c;
        PumpPending();
    }
    TForm* Main() { return shared->Form; }
    TAdvSpinButton* NewSpin() {
        auto* s = new TAdvSpinButton(nullptr);
        s->SetParent(Main());
        s->SetBounds(10, 10, 15, 25);
        s->OnUpClick = TNotifyEvent(&log, &ClickLog::Up);
        s->OnDownClick = TNotifyEvent(&log, &ClickLog::Down);
        made.push_back(s);
        return s;
    }
    TAdvSpinEdit* NewEdit() {
        auto* e = new TAdvSpinEdit(nullptr);
        e->SetParent(Main());
        e->SetBounds(60, 40, 120, 24);
        made.push_back(e);
        return e;
    }
    TEdit* NewOther() {
        auto* e = new TEdit(nullptr);
        e->SetParent(Main());
        e->SetBounds(60, 120, 80, 24);
        made.push_back(e);
        return e;
    }
    // Types Text into the focused window through real key messages.
    static void Type(const String& Text) {
        for (wchar_t c : Text) PostMessageW(GetFocus(), WM_CHAR, c, 1);
        PumpPending();
    }

    static ShownForm* shared;
    std::vector<TControl*> made;
    ClickLog log;
};
ShownForm* SpinTest::shared = nullptr;

}  // namespace

// ---------------------------------------------------------------------------
// Spin button

TEST_F(SpinTest, ButtonLayoutKeepsTheMinimumWidthAndSplitsTheArea) {
    struct Case {
        TSpinDirection dir;
        int w, h;
        int width;        // width the control takes
        TRect up, down;   // button rectangles
    };
    const Case cases[] = {
        {spVertical, 10, 25, 15, TRect(0, 0, 15, 13), TRect(0, 13, 15, 26)},
        {spVertical, 30, 40, 30, TRect(0, 0, 30, 21), TRect(0, 21, 30, 42)},
        {spHorizontal, 10, 16, 20, TRect(11, 0, 21, 16), TRect(0, 0, 10, 16)},
        {spHorizontal, 31, 16, 31, TRect(16, 0, 31, 16), TRect(0, 0, 15, 16)},
    };
    for (const Case& c : cases) {
        TAdvSpinButton* s = NewSpin();
        s->SetDirection(c.dir);
        s->SetBounds(10, 10, c.w, c.h);
        SCOPED_TRACE(testing::Message() << c.dir << " " << c.w << "x" << c.h);
        EXPECT_EQ(s->GetWidth(), c.width);
        EXPECT_EQ(s->GetUpButton()->GetBoundsRect(), c.up);
        EXPECT_EQ(s->GetDownButton()->GetBoundsRect(), c.down);
        EXPECT_EQ(s->GetUpButton()->GetButtonDirection(), c.dir == spVertical ? bdUp : bdRight);
        EXPECT_EQ(s->GetDownButton()->GetButtonDirection(), c.dir == spVertical ? bdDown : bdLeft);
    }
}

TEST_F(SpinTest, HeldArrowRepeatsAfterTheFirstPauseAndShortPressClicksOnce) {
    TAdvSpinButton* s = NewSpin();
    // A short press: one click, from the release.
    SendMouse(s, WM_LBUTTONDOWN, 5, 4, MK_LBUTTON);
    SendMouse(s, WM_LBUTTONUP, 5, 4);
    PumpPending();
    EXPECT_EQ(log.up.size(), 1u);
    EXPECT_TRUE(log.down.empty());

    // Held down: repeats from the timer.
    log.up.clear();
    DWORD pressed = GetTickCount();
    SendMouse(s, WM_LBUTTONDOWN, 5, 4, MK_LBUTTON);
    ASSERT_TRUE(PumpAppUntil([&] { return log.up.size() >= 4; }, 3000));
    size_t held = log.up.size();
    SendMouse(s, WM_LBUTTONUP, 5, 4);
    PumpPending();
    // The first repeat waits the long pause, the next ones the short one
    // each: counted from the press, since a late tick shortens the gap to
    // the next one (the timer keeps its own beat).
    for (size_t i = 0; i < 4; ++i)
        EXPECT_GE(log.up[i] - pressed, SpinInitRepeatPause + i * SpinRepeatPause - 30) << i;
    // Released: the timer stops (no more clicks than the release's own).
    ASSERT_TRUE(s->GetUpButton()->GetRepeatTimer());
    EXPECT_FALSE(s->GetUpButton()->GetRepeatTimer()->GetEnabled());
    EXPECT_EQ(log.up.size(), held + 1);

    // The lower half is the down arrow.
    SendMouse(s, WM_LBUTTONDOWN, 5, 20, MK_LBUTTON);
    SendMouse(s, WM_LBUTTONUP, 5, 20);
    EXPECT_EQ(log.down.size(), 1u);
}

TEST_F(SpinTest, ArrowKeysClickAndMoveTheFocusedArrow) {
    TAdvSpinButton* s = NewSpin();
    s->SetTabStop(true);
    s->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == s->GetHandle(); }, 2000));
    EXPECT_EQ(SendMessageW(s->GetHandle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    EXPECT_TRUE(s->GetUpButton()->GetTimeBtnState().Contains(tbFocusRect));
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    EXPECT_EQ(log.down.size(), 2u);
    EXPECT_EQ(s->GetFocusedButton(), s->GetDownButton());
    EXPECT_TRUE(s->GetDownButton()->GetTimeBtnState().Contains(tbFocusRect));
    EXPECT_FALSE(s->GetUpButton()->GetTimeBtnState().Contains(tbFocusRect));
    PressKey(VK_SPACE);
    EXPECT_EQ(log.down.size(), 3u);
    PressKey(VK_UP);
    EXPECT_EQ(log.up.size(), 1u);
    EXPECT_EQ(s->GetFocusedButton(), s->GetUpButton());
}

TEST_F(SpinTest, ColouredLookFollowsPressAndHover) {
    TAdvSpinButton* s = NewSpin();
    s->SetButtonColor(clRed);
    s->SetButtonColorHot(clLime);
    s->SetButtonColorDown(clBlue);
    auto bmp = RenderControl(s);
    // Up arrow: its face colour and a black triangle pointing up at (6, 2..4).
    EXPECT_EQ(bmp->Pixel(1, 1), clRed);
    EXPECT_EQ(bmp->Pixel(6, 3), clBlack);
    EXPECT_EQ(bmp->Pixel(6, 5), clRed);
    // Down arrow (from y 13): the triangle points down.
    EXPECT_EQ(bmp->Pixel(6, 13 + 3), clBlack);
    EXPECT_EQ(bmp->Pixel(6, 13 + 1), clRed);

    SendMouse(s, WM_LBUTTONDOWN, 5, 18, MK_LBUTTON);
    bmp = RenderControl(s);
    EXPECT_EQ(bmp->Pixel(1, 14), clBlue);
    EXPECT_EQ(bmp->Pixel(1, 1), clRed);
    SendMouse(s, WM_LBUTTONUP, 5, 18);
    s->GetUpButton()->Perform(CM_MOUSEENTER, 0, 0);
    bmp = RenderControl(s);
    EXPECT_EQ(bmp->Pixel(1, 1), clLime);
    s->GetUpButton()->Perform(CM_MOUSELEAVE, 0, 0);
    bmp = RenderControl(s);
    EXPECT_EQ(bmp->Pixel(1, 1), clRed);
}

TEST_F(SpinTest, PlainLookDrawsTheArrows) {
    for (TSpinDirection dir : {spVertical, spHorizontal}) {
        TAdvSpinButton* s = NewSpin();
        s->SetDirection(dir);
        s->SetBounds(10, 10, dir == spVertical ? 15 : 30, dir == spVertical ? 25 : 16);
        auto bmp = RenderControl(s, clFuchsia);
        SCOPED_TRACE(dir);
        if (dir == spHorizontal) SaveControlPng(s, L"AdvSpinHorizontal");
        else SaveControlPng(s, L"AdvSpinVertical");
        // Each arrow button is filled and carries a dark arrow in it.
        for (TAdvTimerSpeedButton* b : {s->GetUpButton(), s->GetDownButton()}) {
            TRect r = b->GetBoundsRect();
            EXPECT_EQ(bmp->Count(clFuchsia, r), 0);
            int dark = 0;
            // Inside the button's edges: the arrow, not the frame.
            for (int y = r.Top + 2; y < r.Bottom - 2; ++y)
                for (int x = r.Left + 2; x < r.Right - 2; ++x) {
                    TColor c = bmp->Pixel(x, y);
                    dark += (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 80;
                }
            EXPECT_GT(dark, 0);
        }
    }
}

// ---------------------------------------------------------------------------
// Spin edit

TEST_F(SpinTest, EditReadsTextAsValueWithinBounds) {
    TAdvSpinEdit* e = NewEdit();
    EXPECT_EQ(e->GetText(), L"0");
    struct Case {
        const wchar_t* text;
        int32_t min, max, value;
    };
    const Case cases[] = {
        {L"42", 0, 0, 42}, {L" 17 ", 0, 0, 17}, {L"", 5, 10, 0}, {L"abc", 5, 10, 5}, {L"-3", 0, 0, -3},
    };
    for (const Case& c : cases) {
        e->FMinValue = c.min;
        e->FMaxValue = c.max;
        e->SetText(c.text);
        EXPECT_EQ(e->GetValue(), c.value) << c.text;
    }
    // Writing limits only when a bound is set.
    e->FMinValue = e->FMaxValue = 0;
    e->SetValue(123456789);
    EXPECT_EQ(e->GetText(), L"123456789");
    e->FMaxValue = 999999;
    e->SetValue(1000000);
    EXPECT_EQ(e->GetText(), L"999999");
    e->SetValue(-5);
    EXPECT_EQ(e->GetText(), L"0");
}

TEST_F(SpinTest, LeavingTheEditPullsTheValueIntoItsBounds) {
    TAdvSpinEdit* e = NewEdit();
    TEdit* other = NewOther();
    e->FMaxValue = 999999;
    e->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == e->GetHandle(); }, 2000));
    e->SelectAll();
    Type(L"1000000");
    EXPECT_EQ(e->GetText(), L"1000000");
    other->SetFocus();
    PumpPending();
    EXPECT_EQ(e->GetText(), L"999999");
}

TEST_F(SpinTest, ArrowsKeysAndPagesStepTheNumber) {
    TAdvSpinEdit* e = NewEdit();
    int changes = 0;
    struct Counter {
        int* n;
        void Changed(TObject*) { ++*n; }
    } counter{&changes};
    e->OnChange = TNotifyEvent(&counter, &Counter::Changed);
    e->SetValue(5);
    e->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == e->GetHandle(); }, 2000));
    changes = 0;
    PressKey(VK_UP);
    EXPECT_EQ(e->GetValue(), 6);
    PressKey(VK_PRIOR);
    EXPECT_EQ(e->GetValue(), 16);
    PressKey(VK_NEXT);
    PressKey(VK_DOWN);
    EXPECT_EQ(e->GetValue(), 5);
    EXPECT_EQ(changes, 4);
    EXPECT_TRUE(e->GetModified());

    // The arrow buttons step it too, and tell OnUpClick.
    int ups = 0;
    struct Up {
        int* n;
        void Click(TObject*) { ++*n; }
    } up{&ups};
    e->OnUpClick = TNotifyEvent(&up, &Up::Click);
    TAdvSpinButton* b = e->GetButton();
    SendMouse(b, WM_LBUTTONDOWN, 4, 3, MK_LBUTTON);
    SendMouse(b, WM_LBUTTONUP, 4, 3);
    EXPECT_EQ(e->GetValue(), 6);
    EXPECT_EQ(ups, 1);
    // Read-only: no step.
    e->SetReadOnly(true);
    e->StepUp(nullptr);
    EXPECT_EQ(e->GetValue(), 6);
}

TEST_F(SpinTest, SmartSteppingChangesTheDigitLeftOfTheCaret) {
    TAdvSpinEdit* e = NewEdit();
    e->FIncrementSmart = true;
    struct Case {
        TAdvSpinType type;
        int precision;
        const wchar_t* text;
        int caret;
        const wchar_t* up;
    };
    const Case cases[] = {
        {sptNormal, 0, L"123", 3, L"124"},  {sptNormal, 0, L"123", 2, L"133"},
        {sptNormal, 0, L"123", 1, L"223"},  {sptNormal, 0, L"123", 0, L"124"},
        {sptNormal, 0, L"-5", 1, L"-4"},    {sptFloat, 2, L"1.25", 4, L"1.26"},
        {sptFloat, 2, L"1.25", 3, L"1.35"}, {sptFloat, 2, L"1.25", 1, L"2.25"},
    };
    for (const Case& c : cases) {
        e->SetSpinType(c.type);
        e->SetPrecision(c.precision);
        e->SetText(c.text);
        e->SetSelStart(c.caret);
        e->IncSmart();
        EXPECT_EQ(e->GetText(), c.up) << c.text << " at " << c.caret;
    }
}

TEST_F(SpinTest, TimeAndDateStepTheFieldAtTheCaret) {
    TAdvSpinEdit* e = NewEdit();
    wchar_t ts = FormatSettings().TimeSeparator;
    e->SetSpinType(sptTime);
    e->SetTimeValue(EncodeTime(0, 0, 30, 0));
    String t = e->GetText();
    size_t minutes = t.find(ts) + 1;
    e->SetSelStart(static_cast<int32_t>(minutes));
    e->StepDown(nullptr);
    EXPECT_EQ(e->GetText(), t);  // 30 s less a minute would be below midnight
    e->StepUp(nullptr);
    EXPECT_NEAR(e->GetTimeValue(), EncodeTime(0, 1, 30, 0), 1e-7);
    e->SetSelStart(0);
    e->StepUp(nullptr);
    EXPECT_NEAR(e->GetTimeValue(), EncodeTime(1, 1, 30, 0), 1e-7);
    e->SetSelStart(static_cast<int32_t>(e->GetText().size()));
    e->StepDown(nullptr);
    EXPECT_NEAR(e->GetTimeValue(), EncodeTime(1, 1, 29, 0), 1e-7);

    e->SetSpinType(sptDate);
    e->SetDateValue(EncodeDate(2024, 1, 31));
    String d = e->GetText();
    wchar_t ds = FormatSettings().DateSeparator;
    String df = UpperCase(FormatSettings().ShortDateFormat);
    bool dayFirst = df.find(L'D') < df.find(L'M');
    size_t s1 = d.find(ds), s2 = d.find(ds, s1 + 1);
    auto stepAt = [&](size_t caret) {
        e->SetDateValue(EncodeDate(2024, 1, 31));
        e->SetSelStart(static_cast<int32_t>(caret));
        e->StepUp(nullptr);
        return e->GetDateValue();
    };
    TDateTime dayStep = EncodeDate(2024, 2, 1), monthStep = EncodeDate(2024, 2, 29);
    EXPECT_DOUBLE_EQ(std::floor(stepAt(0)), dayFirst ? dayStep : monthStep);
    EXPECT_DOUBLE_EQ(std::floor(stepAt(s1 + 1)), dayFirst ? monthStep : dayStep);
    EXPECT_DOUBLE_EQ(std::floor(stepAt(s2 + 1)), EncodeDate(2025, 1, 31));
    // 29 February a year on is the last day of February.
    e->SetDateValue(EncodeDate(2024, 2, 29));
    e->SetSelStart(static_cast<int32_t>(s2 + 1));
    e->StepUp(nullptr);
    EXPECT_DOUBLE_EQ(std::floor(e->GetDateValue()), EncodeDate(2025, 2, 28));
}

TEST_F(SpinTest, TypedCharactersAreFilteredByKind) {
    TAdvSpinEdit* e = NewEdit();
    e->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == e->GetHandle(); }, 2000));
    wchar_t dec = FormatSettings().DecimalSeparator;
    struct Case {
        TAdvSpinType type;
        int precision;
        bool isSigned;
        const wchar_t* start;
        int caret;
        String typed;
        String result;
    };
    const Case cases[] = {
        {sptNormal, 0, false, L"12", 2, L"3a+", L"123"},
        {sptNormal, 0, false, L"12", 2, String(1, dec), L"12"},
        {sptNormal, 0, true, L"12", 2, L"-", L"-12"},
        {sptNormal, 0, true, L"12", 2, L"--", L"12"},
        {sptFloat, 2, false, L"1", 1, String(1, dec) + L"2345", String(L"1") + dec + L"23"},
        {sptFloat, 0, false, L"1", 1, String(1, dec), L"1"},
        {sptHex, 0, false, L"0x1", 0, L"F", L"0x1"},
        {sptHex, 0, false, L"0x1", 3, L"fG", L"0x1f"},
        {sptHex, 0, false, L"0x1", 2, L"\b", L"0x1"},
    };
    for (const Case& c : cases) {
        e->SetSpinType(c.type);
        e->SetPrecision(c.precision);
        e->FSigned = c.isSigned;
        e->SetText(c.start);
        e->SetSelStart(c.caret);
        e->SetSelLength(0);
        Type(c.typed);
        EXPECT_EQ(e->GetText(), c.result) << c.type << " '" << testing::PrintToString(c.typed) << "'";
    }
    // The hex prefix cannot be deleted.
    e->SetText(L"0x1");
    e->SetSelStart(0);
    PressKey(VK_DELETE);
    EXPECT_EQ(e->GetText(), L"0x1");
    // With the editor off only the arrows change the value.
    e->SetSpinType(sptNormal);
    e->FEditorEnabled = false;
    e->SetText(L"7");
    e->SetSelStart(1);
    Type(L"8\b");
    EXPECT_EQ(e->GetText(), L"7");
    PressKey(VK_UP);
    EXPECT_EQ(e->GetText(), L"8");
}

TEST_F(SpinTest, OtherKindsRoundTripThroughTheirText) {
    TAdvSpinEdit* e = NewEdit();
    e->SetSpinType(sptHex);
    e->SetHexValue(0x1A2B);
    EXPECT_EQ(e->GetText(), L"0x1A2B");
    EXPECT_EQ(e->GetHexValue(), 0x1A2B);
    e->SetText(L"0x123");
    EXPECT_EQ(e->GetHexValue(), 0x123);
    e->SetMaxLength(4);
    e->SetHexValue(0xFFFF);  // would not fit
    EXPECT_EQ(e->GetText(), L"0x123");

    e->SetSpinType(sptFloat);
    for (auto [prec, text] : {std::pair{2, L"3.14"}, std::pair{-1, L"3.142"}, std::pair{0, L"3.14159"}}) {
        e->SetPrecision(prec);
        e->SetFloatValue(3.14159);
        String want = text;
        std::replace(want.begin(), want.end(), L'.', FormatSettings().DecimalSeparator);
        EXPECT_EQ(e->GetText(), want) << prec;
    }
    e->FMinFloatValue = 1;
    e->FMaxFloatValue = 2;
    e->SetFloatValue(5);
    EXPECT_DOUBLE_EQ(e->GetFloatValue(), 2);
    // Not a number reads as the whole-number lower bound, as Value does.
    e->FMinValue = 7;
    e->SetText(L"x");
    EXPECT_DOUBLE_EQ(e->GetFloatValue(), 7);

    // Equal time bounds mean none.
    e->SetSpinType(sptTime);
    e->SetShowSeconds(false);
    e->SetTimeValue(EncodeTime(13, 45, 0, 0));
    EXPECT_NEAR(e->GetTimeValue(), EncodeTime(13, 45, 0, 0), 1e-7);
    String text = e->GetText();
    EXPECT_EQ(std::count(text.begin(), text.end(), FormatSettings().TimeSeparator), 1);
}

TEST_F(SpinTest, PublishedPropertiesAreReachableByName) {
    TAdvSpinEdit* e = NewEdit();
    SetOrdProp(e, L"MaxValue", 50);
    SetOrdProp(e, L"Value", 80);
    EXPECT_EQ(e->GetText(), L"50");
    EXPECT_EQ(GetStrProp(e, L"Version"), L"1.5.1.2");
    SetStrProp(e, L"LabelCaption", L"Seconds");
    ASSERT_TRUE(e->GetSpinLabel());
    EXPECT_EQ(e->GetSpinLabel()->GetParent(), Main());
    // The label sits left of the edit at its top, the margin apart.
    EXPECT_EQ(e->GetSpinLabel()->GetTop(), e->GetTop());
    EXPECT_LE(e->GetSpinLabel()->GetLeft() + e->GetSpinLabel()->GetWidth(), e->GetLeft() - 4 + 1);
    SetOrdProp(e, L"LabelPosition", AdvSpin::lpTopLeft);
    EXPECT_EQ(e->GetSpinLabel()->GetLeft(), e->GetLeft());
    EXPECT_EQ(e->GetSpinLabel()->GetTop() + e->GetSpinLabel()->GetHeight() + 4, e->GetTop());
    for (const wchar_t* name : {L"AutoSize", L"DragMode", L"PopupMenu", L"ParentCtl3D", L"ParentShowHint",
                                L"OnClick", L"OnDblClick", L"OnEnter", L"OnExit", L"OnKeyDown", L"OnKeyPress",
                                L"OnKeyUp", L"OnMouseDown", L"OnMouseMove", L"OnMouseUp",
                                L"IncrementFloatPage", L"FocusFontColor"})
        EXPECT_TRUE(GetPropInfo(e, name)) << name;
    TAdvSpinButton* b = NewSpin();
    EXPECT_TRUE(GetPropInfo(b, L"ButtonColorHot"));
    EXPECT_TRUE(GetPropInfo(b, L"OnUpClick"));
}

TEST_F(SpinTest, FlatLookUnderlinesAndDisablingTakesTheDisabledColour) {
    TAdvSpinEdit* e = NewEdit();
    e->Init();
    e->FFlatLineColor = clRed;
    e->SetFlat(true);
    EXPECT_EQ(e->GetBorderStyle(), bsNone);
    PumpPending();  // the window is made again without its border
    ASSERT_EQ(GetWindowLongPtrW(e->GetHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    auto bmp = RenderControl(e, clFuchsia);
    int bottom = e->GetHeight() - 1;
    // The underline runs under the text area, not under the arrows.
    EXPECT_EQ(bmp->Pixel(5, bottom), clRed);
    EXPECT_EQ(bmp->Pixel(e->GetButton()->GetLeft() - 8, bottom), clRed);
    EXPECT_NE(bmp->Pixel(5, bottom - 3), clRed);
    // The arrows sit at the right edge.
    EXPECT_GE(e->GetButton()->GetLeft(), e->GetWidth() - e->GetButton()->GetWidth() - 4);

    e->SetColor(clYellow);
    e->SetEnabled(false);
    EXPECT_EQ(e->GetColor(), clSilver);
    EXPECT_FALSE(e->GetButton()->GetUpButton()->GetEnabled());
    e->SetEnabled(true);
    EXPECT_EQ(e->GetColor(), clYellow);
    EXPECT_TRUE(e->GetButton()->GetDownButton()->GetEnabled());
}


TEST_F(SpinTest, ReturnIsTabMovesTheFocusOn) {
    TAdvSpinEdit* e = NewEdit();
    TEdit* other = NewOther();
    e->FReturnIsTab = true;
    e->SetTabOrder(0);
    other->SetTabOrder(1);
    e->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == e->GetHandle(); }, 2000));
    PressKey(VK_RETURN);
    EXPECT_TRUE(PumpAppUntil([&] { return GetFocus() == other->GetHandle(); }, 2000));
    EXPECT_EQ(e->GetText(), L"0");  // Enter typed nothing into the edit
}

TEST_F(SpinTest, LabelFreedWithItsParentIsForgotten) {
    auto* panel = new TPanel(nullptr);
    panel->SetParent(Main());
    made.push_back(panel);
    TAdvSpinEdit* e = NewEdit();
    e->SetParent(panel);
    e->SetLabelCaption(L"Count");
    ASSERT_TRUE(e->GetSpinLabel());
    e->SetParent(Main());  // the label follows
    EXPECT_EQ(e->GetSpinLabel()->GetParent(), Main());
    e->GetSpinLabel()->SetParent(panel);
    made.erase(std::find(made.begin(), made.end(), panel));
    delete panel;  // frees the label with it
    EXPECT_EQ(e->GetSpinLabel(), nullptr);
    EXPECT_EQ(e->GetLabelCaption(), L"");
}

// The arrows are the spin button's own, yet reachable from outside: one
// freed there, or moved to another parent and freed with it, is forgotten,
// and the spin button (and the spin edit around one) goes on without it.
TEST_F(SpinTest, ArrowsFreedOrMovedAwayAreForgotten) {
    struct Row {
        const char* Name;
        bool InEdit;
        std::function<void(TAdvSpinButton* S, TForm* Main)> Free;
    };
    const Row rows[] = {
        {"the up arrow freed", false, [](TAdvSpinButton* S, TForm*) { delete S->GetUpButton(); }},
        {"the focused down arrow moved to a panel freed with it", false,
         [](TAdvSpinButton* S, TForm* Main) {
             auto* panel = new TPanel(nullptr);
             panel->SetParent(Main);
             S->GetDownButton()->SetParent(panel);
             delete panel;
         }},
        {"both arrows of a spin edit freed", true,
         [](TAdvSpinButton* S, TForm*) {
             delete S->GetUpButton();
             delete S->GetDownButton();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        testsupport::TFaultingHeapScope faulting;
        testsupport::faultingheap::SetLabel(row.Name);
        TAdvSpinEdit* e = row.InEdit ? NewEdit() : nullptr;
        TAdvSpinButton* s = e ? e->GetButton() : NewSpin();
        s->SetTabStop(true);
        s->SetFocus();
        PumpPending();
        PressKey(VK_DOWN);  // the down arrow takes the focus rectangle
        row.Free(s, Main());
        PumpPending();
        EXPECT_TRUE(!s->GetUpButton() || !s->GetDownButton());
        // The focus rectangle moves to the arrow left, if any.
        EXPECT_EQ(s->GetFocusedButton(), s->GetUpButton() ? s->GetUpButton() : s->GetDownButton());
        // Everything that reaches the arrows.
        s->SetFocus();
        PumpPending();
        for (uint16_t key : {VK_UP, VK_DOWN, VK_SPACE}) PressKey(key);
        NewOther()->SetFocus();
        PumpPending();
        s->SetDirection(spHorizontal);
        s->SetBounds(10, 10, 30, 20);
        s->SetUpGlyph(nullptr);
        s->SetDownGlyph(nullptr);
        s->SetButtonColor(clRed);
        if (e) {
            e->SetSpinFlat(true);
            e->SetSpinTransparent(true);
            e->SetEnabled(false);
            e->SetEnabled(true);
        }
        RenderControl(e ? static_cast<TControl*>(e) : s);
        testsupport::faultingheap::SetLabel(nullptr);
    }
}

TEST_F(SpinTest, PressingAnArrowFocusesTheEdit) {
    TAdvSpinEdit* e = NewEdit();
    TEdit* other = NewOther();
    other->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == other->GetHandle(); }, 2000));
    TAdvSpinButton* b = e->GetButton();
    int lower = b->GetDownButton()->GetTop() + 2;
    SendMouse(b, WM_LBUTTONDOWN, 4, lower, MK_LBUTTON);
    SendMouse(b, WM_LBUTTONUP, 4, lower);
    EXPECT_TRUE(PumpAppUntil([&] { return GetFocus() == e->GetHandle(); }, 2000));
    EXPECT_EQ(e->GetValue(), -1);
}

// The value kinds through the real key path: steps, pages, bounds, and the
// ends of what each kind can hold (stepping there neither wraps nor raises).
TEST_F(SpinTest, KeysStepEveryKindWithinItsBoundsAndLimits) {
    TAdvSpinEdit* e = NewEdit();
    e->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == e->GetHandle(); }, 2000));
    wchar_t dec = FormatSettings().DecimalSeparator;
    auto num = [&](const wchar_t* text) {
        String s = text;
        std::replace(s.begin(), s.end(), L'.', dec);
        return s;
    };
    struct Case {
        TAdvSpinType type;
        int32_t min, max;
        double fmin, fmax;
        int precision;
        String start;
        uint16_t key;
        String result;
    };
    const Case cases[] = {
        {sptNormal, 0, 10, 0, 0, 0, L"9", VK_PRIOR, L"10"},
        {sptNormal, 0, 10, 0, 0, 0, L"1", VK_NEXT, L"0"},
        {sptNormal, 0, 0, 0, 0, 0, L"2147483647", VK_UP, L"2147483647"},
        {sptNormal, 0, 0, 0, 0, 0, L"-2147483648", VK_NEXT, L"-2147483648"},
        {sptFloat, 0, 0, 0, 0, 1, num(L"1.0"), VK_UP, num(L"1.1")},
        {sptFloat, 0, 0, 0, 0, 1, num(L"1.0"), VK_DOWN, num(L"0.9")},
        {sptFloat, 0, 0, 0, 2, 1, num(L"1.5"), VK_PRIOR, num(L"2.0")},
        {sptFloat, 0, 0, 0, 2, 1, num(L"0.5"), VK_NEXT, num(L"0.0")},
        {sptHex, 0, 0, 0, 0, 0, L"0xF", VK_UP, L"0x10"},
        {sptHex, 0, 0, 0, 0, 0, L"0x10", VK_DOWN, L"0xF"},
        {sptHex, 0, 0, 0, 0, 0, L"0x10", VK_PRIOR, L"0x10"},  // pages step numbers only
        {sptHex, 0, 0, 0, 0, 0, L"0x7FFFFFFF", VK_UP, L"0x7FFFFFFF"},
    };
    for (const Case& c : cases) {
        e->SetSpinType(c.type);
        e->FMinValue = c.min;
        e->FMaxValue = c.max;
        e->FMinFloatValue = c.fmin;
        e->FMaxFloatValue = c.fmax;
        e->SetPrecision(c.precision);
        e->SetText(c.start);
        e->SetSelStart(static_cast<int32_t>(c.start.size()));
        PressKey(c.key);
        EXPECT_EQ(e->GetText(), c.result) << c.type << " " << c.start << " key " << c.key;
    }

    // Dates and times at their ends stay where they are.
    e->FMinDateValue = e->FMaxDateValue = 0;
    e->SetSpinType(sptDate);
    e->SetDateValue(EncodeDate(9999, 12, 31));
    String last = e->GetText();
    for (int32_t caret : {0, 3, static_cast<int32_t>(last.size())}) {
        e->SetSelStart(caret);
        PressKey(VK_UP);
        EXPECT_EQ(e->GetText(), last) << caret;
    }
    // A time within bounds is pulled to the upper one.
    e->SetSpinType(sptTime);
    e->FMinDateValue = EncodeTime(0, 10, 0, 0);
    e->FMaxDateValue = EncodeTime(0, 20, 0, 0);
    e->SetTimeValue(EncodeTime(0, 19, 30, 0));
    e->SetSelStart(static_cast<int32_t>(e->GetText().find(FormatSettings().TimeSeparator) + 1));
    PressKey(VK_UP);
    EXPECT_NEAR(e->GetTimeValue(), EncodeTime(0, 20, 0, 0), 1e-7);
}

// Leaving an empty edit that may not stay empty writes the kind's lowest
// value in the kind's own form.
TEST_F(SpinTest, EmptyEditLeftWithoutNullValueTakesItsKindsMinimum) {
    TAdvSpinEdit* e = NewEdit();
    TEdit* other = NewOther();
    e->FAllowNullValue = false;
    e->FMinValue = 5;
    e->FMaxValue = 50;
    e->FMinFloatValue = 1.5;
    e->FMaxFloatValue = 9;
    e->FMinDateValue = EncodeDate(2020, 3, 4) + EncodeTime(7, 8, 9, 0);
    e->FMaxDateValue = EncodeDate(2030, 1, 1);
    e->SetPrecision(1);
    String dt = FormatDateTime(FormatSettings().ShortDateFormat, e->FMinDateValue);
    String tm = FormatDateTime(L"h:nn:ss", e->FMinDateValue);
    String fl = FloatToStrF(1.5, ffFixed, 15, 1);
    const std::pair<TAdvSpinType, String> cases[] = {
        {sptNormal, L"5"}, {sptHex, L"0x5"}, {sptFloat, fl}, {sptDate, dt}, {sptTime, tm}};
    for (const auto& [type, want] : cases) {
        e->SetSpinType(type);
        e->SetFocus();
        ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == e->GetHandle(); }, 2000));
        e->SetText(L"");
        other->SetFocus();
        ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == other->GetHandle(); }, 2000));
        EXPECT_EQ(e->GetText(), want) << type;
    }
}

TEST_F(SpinTest, EnteringSelectsAllAndDigitsOfAnyScriptAreTyped) {
    TAdvSpinEdit* e = NewEdit();
    TEdit* other = NewOther();
    e->SetValue(1234);
    e->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == e->GetHandle(); }, 2000));
    EXPECT_EQ(e->GetSelStart(), 0);
    EXPECT_EQ(e->GetSelLength(), 4);

    other->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == other->GetHandle(); }, 2000));
    e->SetAutoSelect(false);
    e->SetSelStart(2);
    e->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == e->GetHandle(); }, 2000));
    EXPECT_EQ(e->GetSelLength(), 0);

    // An Arabic-Indic three is a digit; a letter is not.
    e->SetText(L"1");
    e->SetSelStart(1);
    Type(String(1, L'\x0663') + L"x");
    EXPECT_EQ(e->GetText(), String(L"1") + L'\x0663');
    wchar_t key = L'\x0663';
    EXPECT_TRUE(e->AcceptsChar(key));
    key = L'x';
    EXPECT_FALSE(e->AcceptsChar(key));
}

TEST_F(SpinTest, LabelAlwaysEnabledIsAPropertyAndFocusLaysTheLabelOutAgain) {
    TAdvSpinEdit* e = NewEdit();
    TEdit* other = NewOther();
    e->SetLabelCaption(L"Seconds");
    TLabel* l = e->GetSpinLabel();
    ASSERT_TRUE(l);
    e->SetEnabled(false);
    EXPECT_FALSE(l->GetEnabled());
    SetOrdProp(e, L"LabelAlwaysEnabled", 1);
    EXPECT_TRUE(e->GetLabelAlwaysEnabled());
    EXPECT_TRUE(l->GetEnabled());
    e->SetEnabled(true);
    e->SetEnabled(false);
    EXPECT_TRUE(l->GetEnabled());
    e->SetLabelAlwaysEnabled(false);
    e->SetEnabled(true);
    EXPECT_TRUE(l->GetEnabled());
    // Hidden and shown with the edit, by the property as by the call.
    SetOrdProp(e, L"Visible", 0);
    EXPECT_FALSE(l->GetVisible());
    e->SetVisible(true);
    EXPECT_TRUE(l->GetVisible());

    // The bold focus label is placed again, so it still ends at the margin.
    e->FFocusLabel = true;
    e->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == e->GetHandle(); }, 2000));
    EXPECT_TRUE(l->GetFont()->GetStyle().Contains(fsBold));
    EXPECT_NEAR(l->GetLeft() + l->GetWidth(), e->GetLeft() - 4, 1);
    other->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == other->GetHandle(); }, 2000));
    EXPECT_FALSE(l->GetFont()->GetStyle().Contains(fsBold));
    EXPECT_NEAR(l->GetLeft() + l->GetWidth(), e->GetLeft() - 4, 1);
}

// The border routine on a memory bitmap, for every look it has.
TEST(SpinEditBorders, EachStateDrawsItsFrame) {
    constexpr TColor parent = 0x40A060, border = 0x2020C0, focus = 0xC02020;
    struct Case {
        const char* name;
        TSpinEditFrame f;
        TColor outer, inner;  // at (0, 0) and (1, 1); clFuchsia: untouched
    };
    auto make = [&](auto change) {
        TSpinEditFrame f;
        f.ParentColor = parent;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"disabled themed", make([](TSpinEditFrame& f) { f.Enabled = false, f.Themed = true; }), clSilver, clFuchsia},
        {"disabled unthemed", make([](TSpinEditFrame& f) { f.Enabled = false; }), clFuchsia, clFuchsia},
        {"nested flat", make([](TSpinEditFrame& f) { f.Flat = true; }), parent, parent},
        {"3D", make([](TSpinEditFrame& f) { f.Border3D = true; }), ColorToRGB(clBtnShadow), ColorToRGB(clBtnFace)},
        {"hovered focus border",
         make([](TSpinEditFrame& f) { f.FocusBorder = true, f.MouseInControl = true; }), ColorToRGB(clBtnShadow),
         ColorToRGB(clBtnFace)},
        {"border colour", make([](TSpinEditFrame& f) { f.BorderColor = border; }), border, clFuchsia},
        {"focused focus colour",
         make([](TSpinEditFrame& f) { f.BorderColor = border, f.FocusBorderColor = focus, f.Focused = true; }), focus,
         clFuchsia},
        {"unfocused focus colour", make([](TSpinEditFrame& f) { f.FocusBorderColor = focus; }), clFuchsia, clFuchsia},
    };
    for (const Case& c : cases) {
        MemoryBitmap bmp(60, 20, clFuchsia);
        DrawSpinEditBorders(bmp.DC(), TRect(0, 0, 60, 20), c.f);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bmp.Pixel(0, 0), c.outer);
        EXPECT_EQ(bmp.Pixel(59, 19) == clFuchsia, c.outer == clFuchsia);
        EXPECT_EQ(bmp.Pixel(1, 1), c.inner);
        EXPECT_EQ(bmp.Pixel(30, 10), clFuchsia);
    }
}

// The border reaches a rendering through the paint path.
TEST_F(SpinTest, BorderColourIsRenderedThroughPaintTo) {
    TAdvSpinEdit* e = NewEdit();
    e->SetFlat(true);
    e->SetBorderColor(clRed);
    PumpPending();
    auto bmp = RenderControl(e, clFuchsia);
    EXPECT_EQ(bmp->Pixel(0, 0), clRed);
    EXPECT_EQ(bmp->Pixel(e->GetWidth() / 2, e->GetHeight() - 1), clRed);
    EXPECT_EQ(bmp->Pixel(0, e->GetHeight() / 2), clRed);

    // With the window's own edge the border lies in the non-client frame,
    // which the rendering draws through the same routine.
    TAdvSpinEdit* edged = NewEdit();
    edged->SetBorderColor(clBlue);
    PumpPending();
    ASSERT_NE(GetWindowLongPtrW(edged->GetHandle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    bmp = RenderControl(edged, clFuchsia);
    EXPECT_EQ(bmp->Pixel(0, 0), clBlue);
    EXPECT_EQ(bmp->Pixel(edged->GetWidth() - 1, edged->GetHeight() / 2), clBlue);
    EXPECT_NE(bmp->Pixel(1, edged->GetHeight() / 2), clBlue);  // one pixel wide
    edged->SetBorderColor(clNone);
    edged->SetBorder3D(true);
    bmp = RenderControl(edged, clFuchsia);
    EXPECT_EQ(bmp->Pixel(0, edged->GetHeight() / 2), ColorToRGB(clBtnShadow));
    EXPECT_EQ(bmp->Pixel(1, edged->GetHeight() / 2), ColorToRGB(clBtnFace));
}

// The themed arrows' part and state: reached here, since no visual style is
// active under the test system.
TEST(SpinThemedLook, PartFollowsTheDirectionAndStateTheButton) {
    EXPECT_EQ(SpinThemePart(bdUp), 1);
    EXPECT_EQ(SpinThemePart(bdDown), 2);
    EXPECT_EQ(SpinThemePart(bdRight), 3);
    EXPECT_EQ(SpinThemePart(bdLeft), 4);
    EXPECT_EQ(SpinThemeState(false, true, true), 4);
    EXPECT_EQ(SpinThemeState(true, true, true), 3);
    EXPECT_EQ(SpinThemeState(true, false, true), 2);
    EXPECT_EQ(SpinThemeState(true, false, false), 1);
}

// Pasting takes only text that keeps a number, and a clipboard that another
// window holds open pastes nothing instead of raising out of the handler.
TEST_F(SpinTest, PasteTakesNumbersOnlyAndNeverRaises) {
    TAdvSpinEdit* e = NewEdit();
    TEdit* other = NewOther();
    auto putText = [](const String& text) { Clipboard()->SetAsText(text); };
    e->SetText(L"12");
    e->SetSelStart(2);
    putText(L"34");
    SendMessageW(e->GetHandle(), WM_PASTE, 0, 0);
    EXPECT_EQ(e->GetText(), L"1234");
    putText(L"ab");
    SendMessageW(e->GetHandle(), WM_PASTE, 0, 0);
    EXPECT_EQ(e->GetText(), L"1234");

    putText(L"5");
    ASSERT_TRUE(OpenClipboard(other->GetHandle()));
    EXPECT_NO_THROW(SendMessageW(e->GetHandle(), WM_PASTE, 0, 0));
    CloseClipboard();
    EXPECT_EQ(e->GetText(), L"1234");
}

// A transparent edit shows its parent's colour behind the text.
TEST_F(SpinTest, TransparentEditShowsItsParentBehindTheText) {
    auto* panel = new TPanel(nullptr);
    panel->SetParent(Main());
    panel->SetBounds(0, 0, 250, 120);
    panel->SetColor(0x30B0F0);
    TAdvSpinEdit* e = NewEdit();
    made.push_back(panel);  // freed after the edit on it
    e->SetParent(panel);
    e->SetBounds(20, 20, 120, 24);
    e->SetText(L"");
    PumpPending();
    TColor plain = RenderControl(e)->Pixel(e->GetWidth() / 2, e->GetHeight() / 2);
    EXPECT_NE(plain, TColor(0x30B0F0));
    e->SetTransparent(true);
    PumpPending();
    EXPECT_EQ(RenderControl(e)->Pixel(e->GetWidth() / 2, e->GetHeight() / 2), TColor(0x30B0F0));
}

// The high-contrast look, which the test system does not switch on: the
// routine on a memory bitmap, one arrow per direction.
TEST(SpinThemedLook, HighContrastArrowIsWhiteOnBlack) {
    struct Case {
        TButtonDirection dir;
        TPoint inside;  // a point well inside the triangle
    } cases[] = {{bdUp, TPoint(15 - 7, 5)}, {bdDown, TPoint(15 - 7, 4)}, {bdLeft, TPoint(15 - 4, 7)},
                 {bdRight, TPoint(15 - 5, 7)}};
    for (const Case& c : cases) {
        MemoryBitmap bmp(15, 13, clFuchsia);
        TCanvas canvas;
        canvas.SetHandle(bmp.DC());
        DrawHighContrastSpinArrow(&canvas, TRect(0, 0, 15, 13), c.dir);
        canvas.SetHandle(nullptr);
        SCOPED_TRACE(c.dir);
        EXPECT_EQ(bmp.Pixel(1, 1), clBlack);
        EXPECT_EQ(bmp.Pixel(2, 10), clBlack);
        EXPECT_EQ(bmp.Pixel(c.inside.X, c.inside.Y), clWhite);
        EXPECT_EQ(bmp.Count(clWhite, TRect(0, 0, 5, 13)), 0);  // the arrow keeps to the right
    }
}

TEST_F(SpinTest, FocusTakesTheFocusColoursAndLeavingGivesThemBack) {
    TAdvSpinEdit* e = NewEdit();
    TEdit* other = NewOther();
    e->SetColor(clWhite);
    e->Init();
    e->GetFont()->SetColor(clNavy);
    e->FFocusColor = clYellow;
    e->FFocusFontColor = clRed;
    e->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == e->GetHandle(); }, 2000));
    EXPECT_EQ(e->GetColor(), clYellow);
    EXPECT_EQ(e->GetFont()->GetColor(), clRed);
    other->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == other->GetHandle(); }, 2000));
    EXPECT_EQ(e->GetColor(), clWhite);
    EXPECT_EQ(e->GetFont()->GetColor(), clNavy);

    // A focus border colour frames the edit only while it has the focus.
    e->SetFlat(true);
    e->FFocusBorderColor = clLime;
    PumpPending();
    EXPECT_NE(RenderControl(e)->Pixel(0, 5), clLime);
    e->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return GetFocus() == e->GetHandle(); }, 2000));
    EXPECT_EQ(RenderControl(e)->Pixel(0, 5), clLime);
}

// ---------------------------------------------------------------------------
// Form descriptions

// Each kind of spin edit, with every published property set away from its
// default somewhere in the table, written to a description and read back:
// the copy shows the same text and writes the same description.
TEST(SpinEditStreaming, EveryKindReadsBackAsWritten) {
    RegisterFoundationClasses();
    const wchar_t dec = FormatSettings().DecimalSeparator, tsep = FormatSettings().TimeSeparator;
    const TDateTime day = EncodeDate(2024, 3, 15);
    struct Row {
        const wchar_t* name;
        void (*setUp)(TAdvSpinEdit* e);
        String text;
        TBorderStyle border;
    };
    const Row rows[] = {
        {L"whole number, plain edit without border",
         [](TAdvSpinEdit* e) {
             e->SetBorderStyle(bsNone);
             e->FMinValue = -5;
             e->FMaxValue = 999999;
             e->SetValue(42);
         },
         L"42", bsNone},
        {L"real number",
         [](TAdvSpinEdit* e) {
             e->SetSpinType(sptFloat);
             e->SetPrecision(2);
             e->FMinFloatValue = -1.5;
             e->FMaxFloatValue = 99.25;
             e->SetFloatValue(2.5);
             e->SetFlat(true);
         },
         String(L"2") + dec + L"50", bsNone},
        {L"date",
         [](TAdvSpinEdit* e) {
             e->SetSpinType(sptDate);
             e->FMinDateValue = EncodeDate(2000, 1, 1);
             e->FMaxDateValue = EncodeDate(2030, 12, 31);
             e->SetDateValue(EncodeDate(2024, 3, 15));
             e->SetVisible(false);
         },
         FormatDateTime(FormatSettings().ShortDateFormat, day), bsSingle},
        {L"time without seconds",
         [](TAdvSpinEdit* e) {
             e->SetSpinType(sptTime);
             e->SetShowSeconds(false);
             e->SetTimeValue(EncodeTime(10, 30, 0, 0));
         },
         String(L"10") + tsep + L"30", bsSingle},
        {L"hexadecimal, disabled",
         [](TAdvSpinEdit* e) {
             e->SetSpinType(sptHex);
             e->SetMaxLength(8);
             e->SetHexValue(0x1A2B);
             e->SetEnabled(false);
         },
         L"0x1A2B", bsSingle},
    };
    // Settings every row shares, none at its default.
    auto common = [](TAdvSpinEdit* e) {
        e->SetAnchors(TAnchors{akTop, akRight});
        e->GetConstraints()->SetMaxWidth(400);
        e->SetAutoSelect(false);
        e->SetColor(clYellow);
        e->SetCtl3D(false);
        e->GetFont()->SetName(L"Arial");
        e->SetParentColor(false);
        e->SetParentFont(false);
        e->SetReadOnly(true);
        e->SetShowHint(true);
        e->SetTabStop(false);
        e->FAllowNullValue = false;
        e->FAutoFocus = true;
        e->GetLabelFont()->SetSize(11);
        e->SetLabelTransparent(true);
        e->SetSpinFlat(true);
        e->SetSpinTransparent(true);
        e->SetTransparent(true);
        e->SetBorderColor(clRed);
        e->SetDirection(spHorizontal);
        e->SetDisabledBorder(false);
        e->SetDisabledColor(clGray);
        e->SetEditAlign(eaRight);
        e->FEditorEnabled = false;
        e->SetFlatLineColor(clBlue);
        e->SetFocusBorder(true);
        e->FFocusBorderColor = clGreen;
        e->FFocusColor = clAqua;
        e->FFocusFontColor = clMaroon;
        e->FFocusLabel = true;
        e->FIncrement = 3;
        e->FIncrementFloat = 0.5;
        e->FIncrementFloatPage = 2.5;
        e->FIncrementHours = 2;
        e->FIncrementMinutes = 15;
        e->FIncrementPage = 20;
        e->FIncrementSmart = true;
        e->SetLabelAlwaysEnabled(true);
        e->SetLabelCaption(L"Amount");
        e->SetLabelMargin(6);
        e->SetLabelPosition(AdvSpin::lpTopLeft);
        e->FReturnIsTab = true;
        e->FSigned = true;
    };

    std::set<String> written;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* form = CreateNew<TForm>(nullptr);
        form->SetName(L"SpinForm");
        form->HandleNeeded();  // its client size as read back, for the anchors
        auto* e = Create<TAdvSpinEdit>(form);
        e->SetName(L"Spin");
        e->SetParent(form);
        e->SetBounds(80, 40, 120, 24);
        common(e);
        e->SetTabOrder(0);
        row.setUp(e);
        ASSERT_EQ(e->GetText(), row.text);
        const String text = WriteComponentText(form);

        auto* copy = CreateNew<TForm>(nullptr);
        copy->HandleNeeded();
        ReadComponentText(text, copy);
        auto* c = dynamic_cast<TAdvSpinEdit*>(copy->FindComponent(L"Spin"));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetText(), row.text);
        EXPECT_EQ(c->GetBorderStyle(), row.border);
        EXPECT_EQ(c->GetShowSeconds(), e->GetShowSeconds());
        EXPECT_EQ(WriteComponentText(copy), text);
        for (PPropInfo info : GetPropList(e))
            if (text.find(L" " + info->Name + L" = ") != String::npos ||
                text.find(L" " + info->Name + L".") != String::npos)
                written.insert(info->Name);
        delete copy;
        delete form;
    }
    // Every property the spin edit publishes but the events and the
    // alignment (which would lay the edit out anew) was written by some row.
    std::unique_ptr<TAdvSpinEdit> probe(Create<TAdvSpinEdit>(nullptr));
    std::vector<String> missing;
    for (PPropInfo info : GetPropList(probe.get()))
        if (info->DeclaringClass == TAdvSpinEdit::StaticClass() && info->PropType->Kind != tkMethod &&
            info->Name != L"Align" && !written.count(info->Name))
            missing.push_back(info->Name);
    EXPECT_EQ(missing, std::vector<String>{});
}
