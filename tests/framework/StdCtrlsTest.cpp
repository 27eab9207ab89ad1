// The standard controls with real windows under Xvfb, driven by real
// messages: what the user does arrives as the system controls' own
// notifications, reflected back to the controls.
#include "StdCtrls.h"
#include "CheckLst.h"
#include "ControlHost.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Records the events it is bound to as "<event>:<sender name>".
class TEventLog : public TObject {
public:
    std::vector<String> Lines;
    String Joined() const {
        String s;
        for (const String& l : Lines) s += (s.empty() ? L"" : L" ") + l;
        return s;
    }
    void Add(const wchar_t* Event, TObject* Sender) {
        auto* c = dynamic_cast<TComponent*>(Sender);
        Lines.push_back(String(Event) + L":" + (c ? c->GetName() : String()));
    }
    void Click(TObject* Sender) { Add(L"click", Sender); }
    void Change(TObject* Sender) { Add(L"change", Sender); }
    void Select(TObject* Sender) { Add(L"select", Sender); }
    void DropDown(TObject* Sender) { Add(L"dropdown", Sender); }
    void CloseUp(TObject* Sender) { Add(L"closeup", Sender); }
    void DblClick(TObject* Sender) { Add(L"dblclick", Sender); }
    void Scroll(TObject* Sender, TScrollCode Code, int& Pos) {
        Add((L"scroll" + std::to_wstring(Code) + L"@" + std::to_wstring(Pos)).c_str(), Sender);
    }
};

template <class T>
T* Make(TWinControl* Parent, const wchar_t* Name, int L, int Top, int W, int H) {
    T* c = Create<T>(Parent);
    c->SetName(Name);
    c->SetBounds(L, Top, W, H);
    c->SetParent(Parent);
    return c;
}

// A key as the loop gets it: posted to a window, then handled with the
// framework's key handling (CN_KEYDOWN, dialog keys, dialog characters).
void PostKey(HWND Wnd, UINT Msg, WPARAM Key, LPARAM Data = 1) {
    PostMessageW(Wnd, Msg, Key, Data);
    PumpPending();
}

SIZE TextSizeOf(TFont* Font, const String& Text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, Font->GetHandle());
    SIZE s{};
    GetTextExtentPoint32W(dc, Text.c_str(), static_cast<int>(Text.size()), &s);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return s;
}

class StdCtrlsTest : public ::testing::Test {
protected:
    ctltest::Host host;
    TWinControl* Parent() const { return host.Panel; }
    TEventLog log;
};

// ---------------------------------------------------------------------------
// Labels

TEST_F(StdCtrlsTest, LabelSizesToItsTextKeepingTheRightEdgeWhenRightAligned) {
    auto* label = Make<TLabel>(Parent(), L"Label1", 10, 10, 10, 10);
    label->SetCaption(L"Step Title");
    int w = TextSizeOf(label->GetFont(), L"Step Title").cx;
    EXPECT_EQ(w, label->GetWidth());
    int lineHeight = label->GetHeight();
    EXPECT_GT(lineHeight, 5);

    label->SetAlignment(taRightJustify);
    int right = label->GetLeft() + label->GetWidth();
    label->SetCaption(L"Step");
    EXPECT_EQ(right, label->GetLeft() + label->GetWidth());
    EXPECT_EQ(TextSizeOf(label->GetFont(), L"Step").cx, label->GetWidth());

    // Word wrap keeps the width and grows downwards.
    label->SetAlignment(taLeftJustify);
    label->SetWordWrap(true);
    label->SetWidth(60);
    label->SetCaption(L"No Actions in step - Please add actions to run");
    EXPECT_LE(label->GetWidth(), 60);
    EXPECT_GE(label->GetHeight(), 3 * lineHeight);

    label->SetAutoSize(false);
    label->SetBounds(10, 10, 7, 7);
    label->SetCaption(L"Something longer");
    EXPECT_EQ(7, label->GetWidth());
}

TEST_F(StdCtrlsTest, LabelPaintsItsColourUnlessTransparent) {
    auto* label = Make<TLabel>(Parent(), L"Label1", 0, 0, 40, 20);
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 40, 20);
    label->SetColor(clRed);
    EXPECT_EQ(clRed, RenderControl(label, clFuchsia)->Pixel(38, 18));
    label->SetTransparent(true);
    EXPECT_EQ(clFuchsia, RenderControl(label, clFuchsia)->Pixel(38, 18));
}

TEST_F(StdCtrlsTest, LabelAcceleratorFocusesItsFocusControl) {
    auto* edit1 = Make<TEdit>(Parent(), L"Edit1", 80, 10, 100, 21);
    auto* edit2 = Make<TEdit>(Parent(), L"Edit2", 80, 40, 100, 21);
    auto* label = Make<TLabel>(Parent(), L"Label1", 10, 40, 60, 17);
    label->SetCaption(L"&Name");
    label->SetFocusControl(edit2);
    edit1->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return edit1->Focused(); }));

    PostKey(edit1->GetHandle(), WM_SYSCHAR, L'n', 0x20000001);
    EXPECT_TRUE(PumpAppUntil([&] { return edit2->Focused(); }));

    // The control going away leaves the label without one.
    delete edit2;
    EXPECT_EQ(nullptr, label->GetFocusControl());
}

// ---------------------------------------------------------------------------
// Edits

TEST_F(StdCtrlsTest, EditReportsEveryChangeOfItsTextOnce) {
    auto* edit = Create<TEdit>(Parent());
    edit->SetName(L"Edit1");
    edit->SetText(L"before the window");
    edit->OnChange = MakeEvent(&log, &TEventLog::Change);
    edit->SetText(L"still no window");
    EXPECT_EQ(L"change:Edit1", log.Joined());
    log.Lines.clear();

    edit->SetParent(Parent());
    edit->HandleNeeded();
    PumpPending();
    EXPECT_EQ(L"", log.Joined()) << "making the window is no change";
    EXPECT_EQ(L"still no window", edit->GetText());

    edit->SetText(L"set by the program");
    EXPECT_EQ(L"change:Edit1", log.Joined());
    log.Lines.clear();

    edit->SetFocus();
    edit->SetSelStart(static_cast<int>(edit->GetText().size()));
    edit->SetModified(false);
    PostKey(edit->GetHandle(), WM_CHAR, L'!');
    EXPECT_EQ(L"change:Edit1", log.Joined());
    EXPECT_EQ(L"set by the program!", edit->GetText());
    EXPECT_TRUE(edit->GetModified());
}

// A multi-line edit gets no EN_CHANGE for text set by the program.
class TMultiLineEdit : public TCustomEdit {
    T_CLASS(TMultiLineEdit, TCustomEdit)
public:
    using TCustomEdit::TCustomEdit;

protected:
    void CreateParams(TCreateParams& Params) override {
        TCustomEdit::CreateParams(Params);
        Params.Style |= ES_MULTILINE;
    }
};

TEST_F(StdCtrlsTest, MultiLineEditReportsProgramChangesOnce) {
    auto* edit = Make<TMultiLineEdit>(Parent(), L"Spin", 10, 10, 80, 21);
    edit->HandleNeeded();
    edit->OnChange = MakeEvent(&log, &TEventLog::Change);
    edit->SetText(L"42");
    EXPECT_EQ(L"change:Spin", log.Joined());
    log.Lines.clear();
    edit->SetFocus();
    edit->SetSelStart(2);
    PostKey(edit->GetHandle(), WM_CHAR, L'7');
    EXPECT_EQ(L"change:Spin", log.Joined());
    EXPECT_EQ(L"427", edit->GetText());
}

TEST_F(StdCtrlsTest, EditSelectionReadOnlyAndMaxLength) {
    auto* edit = Make<TEdit>(Parent(), L"Edit1", 10, 10, 150, 21);
    edit->SetText(L"192.168.0.20");
    edit->SetSelStart(4);
    edit->SetSelLength(3);
    EXPECT_EQ(4, edit->GetSelStart());
    EXPECT_EQ(3, edit->GetSelLength());
    EXPECT_EQ(L"168", edit->GetSelText());
    edit->SetSelText(L"10");
    EXPECT_EQ(L"192.10.0.20", edit->GetText());

    edit->SetFocus();
    edit->SetMaxLength(12);
    edit->SetSelStart(11);
    PostKey(edit->GetHandle(), WM_CHAR, L'1');
    PostKey(edit->GetHandle(), WM_CHAR, L'2');
    EXPECT_EQ(L"192.10.0.201", edit->GetText()) << "the 13th character is refused";

    edit->SetReadOnly(true);
    edit->SetSelStart(0);
    PostKey(edit->GetHandle(), WM_CHAR, L'x');
    EXPECT_EQ(L"192.10.0.201", edit->GetText());

    // The settings survive a new window.
    edit->SetBorderStyle(bsNone);
    EXPECT_EQ(L"192.10.0.201", edit->GetText());
    EXPECT_NE(0, GetWindowLongPtrW(edit->GetHandle(), GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(12, SendMessageW(edit->GetHandle(), EM_GETLIMITTEXT, 0, 0));
}

// The address field's filter: a character whose OnKeyPress clears it never
// reaches the edit, one that the handler changes arrives changed.
TEST_F(StdCtrlsTest, EditTakesOnlyTheCharactersItsKeyPressHandlerLetsThrough) {
    struct Filter {
        void KeyPress(TObject*, wchar_t& Key) {
            if (Key == L',') Key = L'.';
            if (!((Key >= L'0' && Key <= L'9') || Key == L'.' || Key == VK_BACK)) Key = 0;
        }
    } filter;
    auto* edit = Make<TEdit>(Parent(), L"Address", 10, 10, 150, 21);
    edit->OnKeyPress = MakeEvent(&filter, &Filter::KeyPress);
    edit->OnChange = MakeEvent(&log, &TEventLog::Change);
    edit->SetFocus();
    // The last character is a backspace.
    for (wchar_t c : String(L"10a,0 x.5\b")) PostKey(edit->GetHandle(), WM_CHAR, c);
    EXPECT_EQ(L"10.0.", edit->GetText());
    EXPECT_EQ(7u, log.Lines.size()) << "one change per character let through";
}

TEST_F(StdCtrlsTest, EditAutoSelectsOnEnteringByKeyboard) {
    auto* edit1 = Make<TEdit>(Parent(), L"Edit1", 10, 10, 150, 21);
    auto* edit2 = Make<TEdit>(Parent(), L"Edit2", 10, 40, 150, 21);
    edit2->SetText(L"Unit");
    edit1->SetFocus();
    PostKey(edit1->GetHandle(), WM_KEYDOWN, VK_TAB);
    ASSERT_TRUE(PumpAppUntil([&] { return edit2->Focused(); }));
    EXPECT_EQ(L"Unit", edit2->GetSelText());
}


// ---------------------------------------------------------------------------
// List boxes

TEST_F(StdCtrlsTest, ListItemsKeepTheirObjectsThroughEditsAndANewWindow) {
    TObject a, b, c;
    auto* list = Create<TListBox>(Parent());
    list->SetName(L"List");
    // Items may be filled before the list has a parent.
    list->GetItems()->AddObject(L"Bravo", &b);
    list->GetItems()->AddObject(L"alpha", &a);
    list->SetBounds(10, 10, 150, 120);
    list->SetParent(Parent());
    list->GetItems()->AddObject(L"Charlie", &c);
    TStrings* items = list->GetItems();
    ASSERT_EQ(3, items->Count());
    EXPECT_EQ(&a, items->Objects(1));
    EXPECT_EQ(1, items->IndexOf(L"ALPHA")) << "the list's exact search ignores case";
    EXPECT_EQ(-1, items->IndexOf(L"alp"));

    list->SetItemIndex(2);
    items->SetStrings(2, L"Charlie2");
    EXPECT_EQ(L"Charlie2", items->Strings(2));
    EXPECT_EQ(&c, items->Objects(2));
    EXPECT_EQ(2, list->GetItemIndex());

    items->Move(2, 0);
    items->Exchange(1, 2);
    EXPECT_EQ(L"Charlie2,alpha,Bravo", items->GetCommaText());
    EXPECT_EQ(&c, items->Objects(0));
    EXPECT_EQ(&a, items->Objects(1));
    EXPECT_EQ(&b, items->Objects(2));

    list->SetItemIndex(1);
    list->SetBorderStyle(bsNone);  // a new window
    EXPECT_EQ(L"Charlie2,alpha,Bravo", items->GetCommaText());
    EXPECT_EQ(&b, items->Objects(2));
    EXPECT_EQ(1, list->GetItemIndex());

    list->SetSorted(true);
    EXPECT_EQ(L"alpha,Bravo,Charlie2", items->GetCommaText());
    EXPECT_EQ(&a, items->Objects(0));
    EXPECT_EQ(L"List index out of bounds (3)", MessageOf<EStringListError>([&] { items->Strings(3); }));

    items->Delete(0);
    EXPECT_EQ(&b, items->Objects(0));
    list->Clear();
    EXPECT_EQ(0, list->GetCount());
    EXPECT_EQ(-1, list->GetItemIndex());
}

// The text of item Index of a list box's or combo box's window, read from the
// window itself.
String WindowItem(HWND Wnd, UINT LenMsg, UINT TextMsg, int Index) {
    String s(static_cast<size_t>(SendMessageW(Wnd, LenMsg, static_cast<WPARAM>(Index), 0)) + 1, L'\0');
    LRESULT n = SendMessageW(Wnd, TextMsg, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<size_t>(n));
    return s;
}

// Items read and written before the list has a window are held by the list
// (no window is made for them), go into the window when it is made, come back
// out when it goes and into the next one.
TEST_F(StdCtrlsTest, ListItemsAreHeldUntilTheWindowIsMadeAndSurviveANewWindow) {
    TObject a, b, c;
    auto* list = Create<TCheckListBox>(Parent());
    list->SetName(L"UnitCheckList");
    TStrings* items = list->GetItems();
    items->BeginUpdate();
    items->AddObject(L"Bravo", &b);
    items->AddObject(L"Charlie", &c);
    items->InsertObject(0, L"alpha", &a);
    items->Add(L"Delta");
    items->EndUpdate();
    items->Delete(3);
    list->SetItemIndex(2);
    items->Move(0, 1);      // Bravo,alpha,Charlie: the selection stays with Charlie's index
    items->Exchange(0, 1);  // alpha,Bravo,Charlie
    items->SetStrings(1, L"Bravo2");
    list->SetChecked(1, true);
    list->SetItemIndex(2);
    EXPECT_EQ(L"alpha,Bravo2,Charlie", items->GetCommaText());
    EXPECT_EQ(&b, items->Objects(1));
    EXPECT_EQ(1, items->IndexOf(L"BRAVO2")) << "the exact search ignores case, as the window's";
    EXPECT_EQ(-1, items->IndexOf(L"Bra"));
    EXPECT_EQ(2, list->GetItemIndex());
    EXPECT_TRUE(list->GetSelected(2));
    EXPECT_EQ(L"List index out of bounds (3)", MessageOf<EStringListError>([&] { items->Strings(3); }));
    EXPECT_FALSE(list->HandleAllocated()) << "held items make no window";

    list->SetBounds(10, 10, 150, 120);
    list->SetParent(Parent());
    ASSERT_TRUE(list->HandleAllocated());
    HWND wnd = list->GetHandle();
    ASSERT_EQ(3, SendMessageW(wnd, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(L"Bravo2", WindowItem(wnd, LB_GETTEXTLEN, LB_GETTEXT, 1));
    EXPECT_EQ(2, SendMessageW(wnd, LB_GETCURSEL, 0, 0));
    EXPECT_EQ(&b, items->Objects(1));
    EXPECT_TRUE(list->GetChecked(1));
    EXPECT_FALSE(list->GetChecked(0));

    list->SetBorderStyle(bsNone);  // a new window
    EXPECT_NE(wnd, list->GetHandle());
    EXPECT_EQ(L"alpha,Bravo2,Charlie", items->GetCommaText());
    EXPECT_EQ(&c, items->Objects(2));
    EXPECT_TRUE(list->GetChecked(1));
    EXPECT_EQ(2, list->GetItemIndex());

    // Taken off its parent the list keeps its items without a window.
    list->SetParent(nullptr);
    list->DestroyHandle();
    ASSERT_FALSE(list->HandleAllocated());
    items->Delete(2);
    EXPECT_EQ(-1, list->GetItemIndex()) << "the selected item took the selection with it";
    EXPECT_EQ(L"alpha,Bravo2", items->GetCommaText());
    list->Clear();
    EXPECT_EQ(0, items->Count());
    EXPECT_FALSE(list->HandleAllocated());
}

// A combo box's items, selection and text, set before its window: a
// list-style box's text is its selected item, and setting the text selects
// the item of that text; a drop-down box keeps a text set after the
// selection.
TEST_F(StdCtrlsTest, ComboItemsSelectionAndTextAreHeldUntilTheWindowIsMade) {
    TObject qv;
    auto* list = Create<TComboBox>(Parent());
    list->SetStyle(csDropDownList);
    list->GetItems()->SetCommaText(L"Qv,Amp,Scope");
    list->GetItems()->SetObjects(0, &qv);
    list->SetText(L"amp");
    EXPECT_EQ(1, list->GetItemIndex());
    EXPECT_EQ(L"Amp", list->GetText());
    list->GetItems()->Insert(0, L"Rack");
    EXPECT_EQ(2, list->GetItemIndex()) << "the selection moves with its item";
    list->SetText(L"none such");
    EXPECT_EQ(-1, list->GetItemIndex());
    EXPECT_EQ(L"", list->GetText());
    list->SetItemIndex(3);
    EXPECT_EQ(L"Scope", list->GetText());

    auto* edit = Create<TComboBox>(Parent());
    edit->GetItems()->SetCommaText(L"Qv,Amp");
    edit->SetItemIndex(1);
    edit->SetText(L"Typed");
    EXPECT_FALSE(list->HandleAllocated());
    EXPECT_FALSE(edit->HandleAllocated());

    for (TComboBox* c : {list, edit}) {
        c->SetBounds(10, c == list ? 10 : 40, 150, 24);
        c->SetParent(Parent());
        ASSERT_TRUE(c->HandleAllocated());
    }
    HWND wnd = list->GetHandle();
    ASSERT_EQ(4, SendMessageW(wnd, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(L"Rack", WindowItem(wnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, 0));
    EXPECT_EQ(3, SendMessageW(wnd, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(L"Scope", list->GetText());
    EXPECT_EQ(&qv, list->GetItems()->Objects(1));
    EXPECT_EQ(L"Typed", edit->GetText());
    EXPECT_EQ(L"Qv,Amp", edit->GetItems()->GetCommaText());

    list->SetSorted(true);  // a new window
    EXPECT_EQ(L"Amp,Qv,Rack,Scope", list->GetItems()->GetCommaText());
    EXPECT_EQ(&qv, list->GetItems()->Objects(1));
    EXPECT_EQ(L"Scope", list->GetText());
}

TEST_F(StdCtrlsTest, ListSelectionByTheProgramIsSilentAndByTheMouseClicks) {
    auto* list = Make<TListBox>(Parent(), L"StepList", 10, 10, 150, 120);
    list->GetItems()->SetCommaText(L"one,two,three,four");
    list->OnClick = MakeEvent(&log, &TEventLog::Click);
    list->OnDblClick = MakeEvent(&log, &TEventLog::DblClick);
    list->SetItemIndex(1);
    EXPECT_EQ(1, list->GetItemIndex());
    list->SetItemIndex(4);
    EXPECT_EQ(-1, list->GetItemIndex()) << "an index past the lines selects nothing";
    list->SetItemIndex(1);
    EXPECT_EQ(L"", log.Joined());

    TRect r = list->ItemRect(2);
    int x = r.Left + 5, y = (r.Top + r.Bottom) / 2;
    EXPECT_EQ(2, list->ItemAtPos(TPoint(x, y), true));
    SendMouse(list, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    SendMouse(list, WM_LBUTTONUP, x, y);
    PumpPending();
    EXPECT_EQ(2, list->GetItemIndex());
    EXPECT_EQ(L"click:StepList", log.Joined());
    log.Lines.clear();
    SendMouse(list, WM_LBUTTONDBLCLK, x, y, MK_LBUTTON);
    SendMouse(list, WM_LBUTTONUP, x, y);
    PumpPending();
    EXPECT_EQ(L"dblclick:StepList", log.Joined());

    // Below the last line: no line, or the place after the last.
    TRect last = list->ItemRect(3);
    TPoint below(5, last.Bottom + 3);
    EXPECT_EQ(-1, list->ItemAtPos(below, true));
    EXPECT_EQ(4, list->ItemAtPos(below, false));
    EXPECT_EQ(-1, list->ItemAtPos(TPoint(5, 500), false)) << "outside the list";
    EXPECT_EQ(TRect(last.Left, last.Bottom, last.Right, 2 * last.Bottom - last.Top), list->ItemRect(4));
}

// Owner-drawn lines: the handler decides each line's height and paints it.
class TOwnerDraw : public TObject {
public:
    std::vector<String> Drawn;
    void Measure(TWinControl*, int Index, int& Height) { Height = 12 + 4 * Index; }
    void Draw(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State) {
        Drawn.push_back(std::to_wstring(Index) + (State.Contains(odSelected) ? L"s" : L"") +
                        (State.Contains(odComboBoxEdit) ? L"e" : L""));
        TCanvas* canvas = dynamic_cast<TListBox*>(Control) ? static_cast<TListBox*>(Control)->GetCanvas()
                                                            : static_cast<TComboBox*>(Control)->GetCanvas();
        canvas->GetBrush()->SetColor(State.Contains(odSelected) ? clRed : clLime);
        canvas->FillRect(Rect);
    }
};

TEST_F(StdCtrlsTest, OwnerDrawnListLinesAreMeasuredAndDrawnByTheHandlers) {
    TOwnerDraw draw;
    auto* list = Create<TListBox>(Parent());
    list->SetBounds(10, 10, 100, 100);
    list->SetStyle(lbOwnerDrawVariable);
    list->OnMeasureItem = MakeEvent(&draw, &TOwnerDraw::Measure);
    list->OnDrawItem = MakeEvent(&draw, &TOwnerDraw::Draw);
    list->SetParent(Parent());
    list->GetItems()->SetCommaText(L"a,b,c");
    list->SetItemIndex(1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(12 + 4 * i, list->ItemRect(i).Height()) << i;

    draw.Drawn.clear();
    auto bmp = RenderControl(list, clWhite);
    EXPECT_NE(draw.Drawn.end(), std::find(draw.Drawn.begin(), draw.Drawn.end(), L"1s"));
    TRect r0 = list->ItemRect(0), r1 = list->ItemRect(1);
    TPoint o = list->ScreenToClient(TPoint(0, 0));
    RECT wr;
    GetWindowRect(list->GetHandle(), &wr);
    int dx = -o.X - wr.left, dy = -o.Y - wr.top;  // client origin within the window
    EXPECT_EQ(clLime, bmp->Pixel(dx + r0.Left + 20, dy + r0.Top + 3));
    EXPECT_EQ(clRed, bmp->Pixel(dx + r1.Left + 20, dy + r1.Top + 3));
}

// Dragging within a list: the drag starts after the threshold, the target
// line is found under the pointer, and a release there drops.
class TListDrag : public TObject {
public:
    TListBox* List = nullptr;
    int DroppedOn = -2;
    TObject* EndTarget = reinterpret_cast<TObject*>(1);
    void Over(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
        int line = List->ItemAtPos(TPoint(X, Y), true);
        Accept = Source == List && line >= 0 && line != List->GetItemIndex();
    }
    void Drop(TObject*, TObject*, int X, int Y) { DroppedOn = List->ItemAtPos(TPoint(X, Y), true); }
    void End(TObject*, TObject* Target, int, int) { EndTarget = Target; }
};

TEST_F(StdCtrlsTest, AutomaticDragMovesALineOntoAnother) {
    auto* list = Make<TListBox>(Parent(), L"StepList", 10, 10, 150, 120);
    list->GetItems()->SetCommaText(L"one,two,three,four");
    list->SetDragMode(dmAutomatic);
    TListDrag drag;
    drag.List = list;
    list->OnDragOver = MakeEvent(&drag, &TListDrag::Over);
    list->OnDragDrop = MakeEvent(&drag, &TListDrag::Drop);
    list->OnEndDrag = MakeEvent(&drag, &TListDrag::End);
    list->OnClick = MakeEvent(&log, &TEventLog::Click);

    auto center = [&](int i) {
        TRect r = list->ItemRect(i);
        return TPoint(r.Left + 10, (r.Top + r.Bottom) / 2);
    };
    // Press on line 3: it is selected at once and the drag waits.
    TPoint from = center(3);
    SendMouse(list, WM_LBUTTONDOWN, from.X, from.Y, MK_LBUTTON);
    EXPECT_EQ(3, list->GetItemIndex());
    EXPECT_EQ(L"click:StepList", log.Joined());
    HWND capture = GetCapture();
    ASSERT_NE(nullptr, capture);
    ASSERT_NE(list->GetHandle(), capture);

    TPoint to = list->ClientToScreen(center(1));
    SetCursorPos(to.X, to.Y);
    SendMessageW(capture, WM_MOUSEMOVE, MK_LBUTTON, PointToLParam(to));
    SendMessageW(capture, WM_LBUTTONUP, 0, PointToLParam(to));
    PumpPending();
    EXPECT_EQ(1, drag.DroppedOn);
    EXPECT_EQ(list, drag.EndTarget);

    // A press and release without moving only selects.
    drag.DroppedOn = -2;
    TPoint at = center(0);
    log.Lines.clear();
    SendMouse(list, WM_LBUTTONDOWN, at.X, at.Y, MK_LBUTTON);
    String afterPress = log.Joined();
    if (HWND c = GetCapture()) SendMessageW(c, WM_LBUTTONUP, 0, PointToLParam(list->ClientToScreen(at)));
    PumpPending();
    EXPECT_EQ(L"click:StepList", afterPress) << "the click comes with the press";
    EXPECT_EQ(L"click:StepList", log.Joined()) << "and only once";

    // The second press of a double click reaches the list as such.
    log.Lines.clear();
    list->OnDblClick = MakeEvent(&log, &TEventLog::DblClick);
    SendMouse(list, WM_LBUTTONDBLCLK, at.X, at.Y, MK_LBUTTON);
    if (HWND c = GetCapture()) SendMessageW(c, WM_LBUTTONUP, 0, PointToLParam(list->ClientToScreen(at)));
    PumpPending();
    EXPECT_NE(String::npos, log.Joined().find(L"dblclick:StepList")) << log.Joined();
    EXPECT_EQ(-2, drag.DroppedOn);
    EXPECT_EQ(0, list->GetItemIndex());
    EXPECT_EQ(-2, drag.DroppedOn);
    EXPECT_EQ(nullptr, drag.EndTarget);
}

// ---------------------------------------------------------------------------
// Combo boxes

TEST_F(StdCtrlsTest, DropDownListSelectionByTheUserClicksThenChangesOrSelects) {
    auto* combo = Make<TComboBox>(Parent(), L"ActionType", 10, 10, 150, 24);
    combo->SetStyle(csDropDownList);
    combo->GetItems()->SetCommaText(L"GetValue,SetValue,GetText,SetText");
    combo->OnClick = MakeEvent(&log, &TEventLog::Click);
    combo->OnChange = MakeEvent(&log, &TEventLog::Change);
    combo->SetItemIndex(0);
    EXPECT_EQ(L"GetValue", combo->GetText());
    combo->SetText(L"gettext");
    EXPECT_EQ(2, combo->GetItemIndex()) << "the text selects its item";
    combo->SetText(L"nothing");
    EXPECT_EQ(-1, combo->GetItemIndex());
    combo->SetItemIndex(1);
    combo->SetItemIndex(4);
    EXPECT_EQ(-1, combo->GetItemIndex()) << "an index past the items selects nothing";
    EXPECT_EQ(L"", combo->GetText());
    EXPECT_EQ(3, combo->GetItems()->IndexOf(L"SETTEXT"));
    EXPECT_EQ(L"", log.Joined()) << "the program's changes are silent";

    combo->SetItemIndex(0);
    combo->SetFocus();
    PostKey(combo->GetHandle(), WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(1, combo->GetItemIndex());
    EXPECT_EQ(L"SetValue", combo->GetText());
    EXPECT_EQ(L"click:ActionType change:ActionType", log.Joined());

    log.Lines.clear();
    combo->OnSelect = MakeEvent(&log, &TEventLog::Select);
    PostKey(combo->GetHandle(), WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(L"click:ActionType select:ActionType", log.Joined());

    // Typing finds the first item that starts with what was typed.
    log.Lines.clear();
    combo->SetItemIndex(0);
    for (wchar_t ch : String(L"sett")) PostKey(combo->GetHandle(), WM_CHAR, ch);
    EXPECT_EQ(3, combo->GetItemIndex());
    EXPECT_EQ(L"click:ActionType select:ActionType click:ActionType select:ActionType", log.Joined());
}

TEST_F(StdCtrlsTest, DropDownShowsItsRowsAndReportsOpeningAndClosing) {
    auto* combo = Make<TComboBox>(Parent(), L"ActionCommand", 10, 10, 150, 24);
    combo->SetStyle(csDropDownList);
    for (int i = 0; i < 20; ++i) combo->GetItems()->Add(L"Command " + std::to_wstring(i));
    combo->SetDropDownCount(5);
    combo->OnDropDown = MakeEvent(&log, &TEventLog::DropDown);
    combo->OnCloseUp = MakeEvent(&log, &TEventLog::CloseUp);
    int boxHeight = combo->GetHeight();

    combo->SetDroppedDown(true);
    PumpPending();
    EXPECT_TRUE(combo->GetDroppedDown());
    RECT lr;
    GetWindowRect(combo->GetListHandle(), &lr);
    int row = combo->GetItemHeight();
    EXPECT_NEAR(5 * row + 2, lr.bottom - lr.top, 2);
    EXPECT_EQ(boxHeight, combo->GetHeight()) << "the box keeps its height";
    combo->SetDroppedDown(false);
    PumpPending();
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(L"dropdown:ActionCommand closeup:ActionCommand", log.Joined());

    // Fewer items than rows: the list fits the items.
    combo->GetItems()->Clear();
    combo->GetItems()->SetCommaText(L"a,b");
    combo->SetDroppedDown(true);
    PumpPending();
    GetWindowRect(combo->GetListHandle(), &lr);
    EXPECT_NEAR(2 * row + 2, lr.bottom - lr.top, 2);
    combo->SetDroppedDown(false);
}

TEST_F(StdCtrlsTest, DropDownComboReportsTypingAndKeepsItemsThroughANewWindow) {
    TObject obj;
    auto* combo = Make<TComboBox>(Parent(), L"UnitType", 10, 10, 150, 24);
    combo->GetItems()->AddObject(L"Qv", &obj);
    combo->GetItems()->Add(L"Amp");
    combo->SetText(L"Q");
    combo->OnChange = MakeEvent(&log, &TEventLog::Change);
    HWND edit = combo->GetEditHandle();
    ASSERT_NE(nullptr, edit);
    SendMessageW(edit, EM_SETSEL, 1, 1);
    PostKey(edit, WM_CHAR, L'x');
    EXPECT_EQ(L"Qx", combo->GetText());
    EXPECT_EQ(L"change:UnitType", log.Joined());

    combo->SetSorted(true);
    EXPECT_EQ(L"Amp,Qv", combo->GetItems()->GetCommaText());
    EXPECT_EQ(&obj, combo->GetItems()->Objects(1));
    EXPECT_EQ(L"Qx", combo->GetText());
}

TEST_F(StdCtrlsTest, OwnerDrawnComboDrawsTheSelectionFieldThroughTheHandler) {
    TOwnerDraw draw;
    auto* combo = Make<TComboBox>(Parent(), L"CmBxIcon", 10, 10, 100, 24);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(20);
    combo->OnDrawItem = MakeEvent(&draw, &TOwnerDraw::Draw);
    combo->GetItems()->SetCommaText(L"x,y");
    combo->SetItemIndex(1);
    EXPECT_EQ(20, combo->GetItemHeight());
    EXPECT_EQ(20, SendMessageW(combo->GetHandle(), CB_GETITEMHEIGHT, 0, 0));
    draw.Drawn.clear();
    RenderControl(combo);
    ASSERT_FALSE(draw.Drawn.empty());
    EXPECT_EQ(L'1', draw.Drawn.back()[0]);
    EXPECT_NE(String::npos, draw.Drawn.back().find(L'e')) << "drawn as the selection field";
}

// ---------------------------------------------------------------------------
// Check boxes and buttons

TEST_F(StdCtrlsTest, CheckBoxClicksCycleItsStatesAndEveryChangeClicks) {
    auto* check = Make<TCheckBox>(Parent(), L"Loop", 10, 10, 120, 20);
    check->SetCaption(L"Loop forever");
    check->OnClick = MakeEvent(&log, &TEventLog::Click);
    HWND h = check->GetHandle();
    std::vector<int> seen;
    for (int i = 0; i < 2; ++i) {
        SendMessageW(h, BM_CLICK, 0, 0);
        seen.push_back(check->GetState());
    }
    EXPECT_EQ((std::vector<int>{cbChecked, cbUnchecked}), seen);

    check->SetAllowGrayed(true);
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        SendMessageW(h, BM_CLICK, 0, 0);
        seen.push_back(check->GetState());
        EXPECT_EQ(static_cast<LRESULT>(check->GetState()), SendMessageW(h, BM_GETCHECK, 0, 0));
    }
    EXPECT_EQ((std::vector<int>{cbGrayed, cbChecked, cbUnchecked}), seen);
    EXPECT_EQ(5u, log.Lines.size());

    log.Lines.clear();
    check->SetChecked(true);
    check->SetChecked(true);
    EXPECT_EQ(L"click:Loop", log.Joined());
    check->SetAlignment(taLeftJustify);  // a new window
    EXPECT_EQ(BST_CHECKED, SendMessageW(check->GetHandle(), BM_GETCHECK, 0, 0));
}

TEST_F(StdCtrlsTest, ButtonClickGivesItsModalResultToTheForm) {
    auto* ok = Make<TButton>(Parent(), L"BtnOk", 10, 10, 75, 25);
    ok->SetCaption(L"&OK");
    ok->SetModalResult(mrOk);
    ok->OnClick = MakeEvent(&log, &TEventLog::Click);
    SendMessageW(ok->GetHandle(), BM_CLICK, 0, 0);
    EXPECT_EQ(L"click:BtnOk", log.Joined());
    EXPECT_EQ(mrOk, ctltest::SharedForm()->GetModalResult());
    ctltest::SharedForm()->SetModalResult(mrNone);
}

TEST_F(StdCtrlsTest, EnterAndEscReachTheDefaultAndCancelButtons) {
    auto* edit = Make<TEdit>(Parent(), L"Edit1", 10, 10, 100, 21);
    auto* ok = Make<TButton>(Parent(), L"BtnOk", 10, 40, 75, 25);
    auto* cancel = Make<TButton>(Parent(), L"BtnCancel", 90, 40, 75, 25);
    auto* reset = Make<TButton>(Parent(), L"BtnReset", 170, 40, 75, 25);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    reset->SetCaption(L"&Reset");
    for (TButton* b : {ok, cancel, reset}) b->OnClick = MakeEvent(&log, &TEventLog::Click);
    edit->SetFocus();
    PostKey(edit->GetHandle(), WM_KEYDOWN, VK_RETURN);
    PostKey(edit->GetHandle(), WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(L"click:BtnOk click:BtnCancel", log.Joined());
    EXPECT_EQ(BS_DEFPUSHBUTTON, GetWindowLongPtrW(ok->GetHandle(), GWL_STYLE) & 0xF);

    // With another button focused, Enter is that button's.
    log.Lines.clear();
    reset->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return reset->Focused(); }));
    EXPECT_EQ(BS_PUSHBUTTON, GetWindowLongPtrW(ok->GetHandle(), GWL_STYLE) & 0xF);
    PostKey(reset->GetHandle(), WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(L"click:BtnReset", log.Joined());

    // The accelerator of the caption clicks it from anywhere on the form.
    log.Lines.clear();
    edit->SetFocus();
    PostKey(edit->GetHandle(), WM_SYSCHAR, L'r', 0x20000001);
    EXPECT_EQ(L"click:BtnReset", log.Joined());
    ctltest::SharedForm()->SetModalResult(mrNone);
}

// A dialog shown modally and answered with the keyboard: Enter in the edit
// reaches the default button, whose modal result ends the dialog. (Esc and
// the cancel button take the same road, above; a modal window costs the
// window system seconds to hide, so there is one.)
TEST_F(StdCtrlsTest, ModalDialogIsAnsweredByItsDefaultButton) {
    TForm* dialog = Create<TForm>(nullptr, 0);
    dialog->SetBorderStyle(bsNone);
    dialog->SetBounds(100, 100, 250, 140);
    auto* edit = Make<TEdit>(dialog, L"EdtBtnCaption", 10, 10, 150, 21);
    auto* ok = Make<TButton>(dialog, L"BtnOk", 10, 60, 75, 25);
    auto* cancel = Make<TButton>(dialog, L"BtnCancel", 90, 60, 75, 25);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    dialog->SetActiveControl(edit);

    PostMessageW(edit->GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(mrOk, dialog->ShowModal());
    EXPECT_FALSE(dialog->GetVisible());
    delete dialog;
    PumpPending();
}

// ---------------------------------------------------------------------------
// Group boxes and scroll bars

TEST_F(StdCtrlsTest, GroupBoxPutsItsChildrenBelowTheCaptionInsideTheFrame) {
    auto* group = Make<TGroupBox>(Parent(), L"UnitAddressGroup", 10, 10, 200, 120);
    group->SetCaption(L"TCP/IP Address / Port");
    auto* child = Create<TEdit>(group);
    child->SetAutoSize(false);
    child->SetParent(group);
    child->SetAlign(alClient);
    int h = TextSizeOf(group->GetFont(), L"0").cy;
    EXPECT_EQ(h + 2, child->GetTop());
    EXPECT_EQ(2, child->GetLeft());
    EXPECT_EQ(200 - 4, child->GetWidth());
    EXPECT_EQ(120 - h - 4, child->GetHeight());

    // The frame: a shadow line with a highlight inside it, below the caption's middle.
    delete child;
    auto bmp = RenderControl(group, clFuchsia);
    EXPECT_EQ(ColorToRGB(clBtnShadow), bmp->Pixel(2, 119 - 1));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), bmp->Pixel(2, 119));
}

TEST_F(StdCtrlsTest, ScrollBarKeepsItsRangeAndReportsScrolling) {
    auto* bar = Make<TScrollBar>(Parent(), L"Bar", 10, 10, 16, 200);
    bar->SetKind(sbVertical);
    bar->SetParams(250, 0, 100);
    EXPECT_EQ(100, bar->GetPosition());
    EXPECT_EQ(L"Scroll bar property out of range",
              MessageOf<EInvalidOperation>([&] { bar->SetParams(0, 10, 5); }));
    bar->SetPosition(0);
    bar->SetSmallChange(2);
    bar->SetLargeChange(20);
    bar->OnScroll = MakeEvent(&log, &TEventLog::Scroll);
    bar->OnChange = MakeEvent(&log, &TEventLog::Change);
    HWND parent = Parent()->GetHandle();
    SendMessageW(parent, WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(bar->GetHandle()));
    SendMessageW(parent, WM_VSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar->GetHandle()));
    SendMessageW(parent, WM_VSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(bar->GetHandle()));
    EXPECT_EQ(22, bar->GetPosition());
    EXPECT_EQ(L"scroll1@2:Bar change:Bar scroll3@22:Bar change:Bar scroll8@22:Bar", log.Joined());
    EXPECT_EQ(22, GetScrollPos(bar->GetHandle(), SB_CTL));
}

}  // namespace
