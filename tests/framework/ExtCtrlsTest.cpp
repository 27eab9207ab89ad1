// Panels, the splitter and the image control with real windows: bevel
// colours probed at the corners, the splitter dragged with real mouse
// messages through its parent, pictures placed as the options say.
#include "ExtCtrls.h"
#include "Buttons.h"
#include "FaultingHeap.h"
#include "CheckLst.h"
#include "ControlHost.h"
#include "StdCtrls.h"
#include "Streaming.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

class ExtCtrlsTest : public ::testing::Test {
protected:
    ctltest::Host host;
    TWinControl* Parent() const { return host.Panel; }
};

TPanel* MakePanel(TWinControl* Parent, TAlign Align, int Size) {
    auto* p = Create<TPanel>(Parent);
    p->SetBounds(0, 0, Size, Size);
    p->SetAlign(Align);
    p->SetParent(Parent);
    return p;
}

TEST_F(ExtCtrlsTest, PanelDrawsItsBevelsAndKeepsChildrenInsideThem) {
    auto* panel = Create<TPanel>(Parent());
    panel->SetBounds(10, 10, 60, 40);
    panel->SetParent(Parent());
    TColor hl = ColorToRGB(clBtnHighlight), sh = ColorToRGB(clBtnShadow), face = ColorToRGB(clBtnFace);
    auto bmp = RenderControl(panel);
    EXPECT_EQ(hl, bmp->Pixel(0, 0));
    EXPECT_EQ(hl, bmp->Pixel(0, 38));
    EXPECT_EQ(sh, bmp->Pixel(0, 39)) << "the bottom edge runs to the left end";
    EXPECT_EQ(sh, bmp->Pixel(59, 39));
    EXPECT_EQ(sh, bmp->Pixel(59, 0));
    EXPECT_EQ(face, bmp->Pixel(5, 5));

    panel->SetBevelOuter(bvLowered);
    panel->SetBevelInner(bvRaised);
    panel->SetBevelWidth(2);
    bmp = RenderControl(panel);
    EXPECT_EQ(sh, bmp->Pixel(1, 1));
    EXPECT_EQ(hl, bmp->Pixel(58, 38));
    EXPECT_EQ(hl, bmp->Pixel(2, 2)) << "the inner bevel starts inside the outer";
    EXPECT_EQ(sh, bmp->Pixel(56, 36));
    EXPECT_EQ(face, bmp->Pixel(5, 5));

    auto* child = MakePanel(panel, alClient, 10);
    EXPECT_EQ(TRect(4, 4, 56, 36), child->GetBoundsRect());
    panel->SetBevelInner(bvNone);
    EXPECT_EQ(TRect(2, 2, 58, 38), child->GetBoundsRect());
}

// Splitter drags go to the parent's window; the splitter gets them as a
// graphic child, with the mouse captured for it.
class SplitterTest : public ExtCtrlsTest {
protected:
    void Drag(TSplitter* S, TPoint From, TPoint To, bool Release = true) {
        TPoint a(S->GetLeft() + From.X, S->GetTop() + From.Y);
        TPoint b(S->GetLeft() + To.X, S->GetTop() + To.Y);
        SendMouse(host.Panel, WM_LBUTTONDOWN, a.X, a.Y, MK_LBUTTON);
        SendMouse(host.Panel, WM_MOUSEMOVE, (a.X + b.X) / 2, (a.Y + b.Y) / 2, MK_LBUTTON);
        SendMouse(host.Panel, WM_MOUSEMOVE, b.X, b.Y, MK_LBUTTON);
        if (Release) SendMouse(host.Panel, WM_LBUTTONUP, b.X, b.Y);
        PumpPending();
    }

public:
    void Moved(TObject*) { ++moved; }
    void RoundToTen(TObject*, int& NewSize, bool& Accept) {
        NewSize = NewSize / 10 * 10;
        Accept = veto == false;
    }
    int moved = 0;
    bool veto = false;
};

struct SplitCase {
    TAlign Align;
    TPoint Move;  // the pointer's way
    int Grown;    // what the neighbour gains
};

TEST_F(SplitterTest, DraggingResizesTheNeighbourOnTheSideItIsAlignedTo) {
    const SplitCase cases[] = {
        {alLeft, {40, 0}, 40}, {alRight, {-40, 0}, 40}, {alTop, {0, 30}, 30}, {alBottom, {0, -30}, 30},
        {alLeft, {-25, 0}, -25}, {alBottom, {0, 20}, -20},
    };
    for (const SplitCase& c : cases) {
        auto* side = Create<TPanel>(Parent());
        side->SetBounds(0, 0, 100, 100);
        side->SetAlign(c.Align);
        side->SetParent(Parent());
        auto* split = Create<TSplitter>(Parent());
        split->SetAlign(c.Align);
        // Aligned next to the panel: placed beyond it.
        bool horizontal = c.Align == alLeft || c.Align == alRight;
        split->SetBounds(c.Align == alRight ? 400 : 150, c.Align == alBottom ? 300 : 150, 5, 5);
        split->SetParent(Parent());
        auto* rest = MakePanel(Parent(), alClient, 10);
        split->OnMoved = MakeEvent(static_cast<SplitterTest*>(this), &SplitterTest::Moved);
        moved = 0;
        TRect before = side->GetBoundsRect();
        int size = horizontal ? before.Width() : before.Height();
        ASSERT_EQ(100, size);
        Drag(split, TPoint(2, 2), TPoint(2 + c.Move.X, 2 + c.Move.Y));
        TRect after = side->GetBoundsRect();
        EXPECT_EQ(100 + c.Grown, horizontal ? after.Width() : after.Height()) << c.Align;
        // The far edge stays; the splitter and the rest follow.
        switch (c.Align) {
        case alRight: EXPECT_EQ(before.Right, after.Right); break;
        case alBottom: EXPECT_EQ(before.Bottom, after.Bottom); break;
        case alLeft: EXPECT_EQ(after.Right, split->GetLeft()); break;
        default: EXPECT_EQ(after.Bottom, split->GetTop()); break;
        }
        EXPECT_EQ(1, moved) << c.Align;
        delete rest;
        delete split;
        delete side;
    }
}

TEST_F(SplitterTest, SizesStopAtMinSizeOrSnapShutAndLeaveTheRestItsMinimum) {
    auto* side = MakePanel(Parent(), alLeft, 100);
    auto* split = Create<TSplitter>(Parent());
    split->SetBounds(150, 0, 5, 100);
    split->SetParent(Parent());
    auto* rest = MakePanel(Parent(), alClient, 10);
    ASSERT_EQ(100, split->GetLeft());

    split->SetAutoSnap(false);
    Drag(split, TPoint(2, 50), TPoint(2 - 90, 50));
    EXPECT_EQ(30, side->GetWidth()) << "MinSize";
    Drag(split, TPoint(2, 50), TPoint(2 + 2000, 50));
    EXPECT_EQ(ctltest::HostWidth - 5 - 30, side->GetWidth()) << "the rest keeps MinSize";
    EXPECT_EQ(30, rest->GetWidth());

    split->SetAutoSnap(true);
    Drag(split, TPoint(2, 50), TPoint(2 - 700, 50));
    EXPECT_EQ(0, side->GetWidth()) << "snapped shut";
    EXPECT_EQ(0, split->GetLeft());
}

TEST_F(SplitterTest, OnCanResizeAdjustsOrRefusesAndUpdateResizesWhileMoving) {
    auto* side = MakePanel(Parent(), alLeft, 100);
    auto* split = Create<TSplitter>(Parent());
    split->SetBounds(150, 0, 5, 100);
    split->SetParent(Parent());
    MakePanel(Parent(), alClient, 10);
    split->OnCanResize = MakeEvent(static_cast<SplitterTest*>(this), &SplitterTest::RoundToTen);
    Drag(split, TPoint(2, 50), TPoint(2 + 37, 50));
    EXPECT_EQ(130, side->GetWidth());
    veto = true;
    Drag(split, TPoint(2, 50), TPoint(2 + 50, 50));
    EXPECT_EQ(130, side->GetWidth());

    veto = false;
    split->SetResizeStyle(rsUpdate);
    Drag(split, TPoint(2, 50), TPoint(2 + 40, 50), false);
    EXPECT_EQ(170, side->GetWidth()) << "resized before the button goes up";
    SendMouse(host.Panel, WM_LBUTTONUP, split->GetLeft() + 2, 50);
    EXPECT_EQ(170, side->GetWidth());
}

// Esc while dragging leaves the neighbour as it was, whether the drag
// showed a line or resized as it went; the focused control's own key
// handler is back afterwards.
TEST_F(SplitterTest, EscCancelsADrag) {
    struct Keys {
        int Seen = 0;
        void KeyDown(TObject*, uint16_t&, TShiftState) { ++Seen; }
    } keys;
    auto* side = MakePanel(Parent(), alLeft, 100);
    auto* split = Create<TSplitter>(Parent());
    split->SetBounds(150, 0, 5, 100);
    split->SetParent(Parent());
    auto* rest = MakePanel(Parent(), alClient, 10);
    auto* edit = Create<TEdit>(rest);
    edit->SetParent(rest);
    edit->OnKeyDown = MakeEvent(&keys, &Keys::KeyDown);
    edit->SetFocus();
    ASSERT_TRUE(PumpAppUntil([&] { return edit->Focused(); }));
    for (TResizeStyle style : {rsPattern, rsUpdate}) {
        split->SetResizeStyle(style);
        Drag(split, TPoint(2, 50), TPoint(2 + 40, 50), false);
        PressKey(VK_ESCAPE);
        SendMouse(host.Panel, WM_LBUTTONUP, split->GetLeft() + 42, 50);
        PumpPending();
        EXPECT_EQ(100, side->GetWidth()) << style;
        EXPECT_EQ(100, split->GetLeft()) << style;
    }
    EXPECT_EQ(0, keys.Seen) << "Esc went to the splitter";
    PressKey(VK_ESCAPE);
    EXPECT_EQ(1, keys.Seen);

    // Without Esc the drag still resizes.
    Drag(split, TPoint(2, 50), TPoint(2 + 40, 50));
    EXPECT_EQ(140, side->GetWidth());
}

// The control a drag resizes may be freed while the drag runs (by a
// handler of the splitter or by anything the messages reach): the drag ends
// with it and nothing touches it again, also when it is the focused control
// whose keys the splitter borrowed.
struct FreeDuringDrag {
    const char* Name;
    TResizeStyle Style;
    bool Focused;  // the resized control is the focused one
    enum { Between, FromCanResize, FromMoved } When;
};

class SplitterFreeTest : public SplitterTest {
public:
    void FreeSide(TObject*, int&, bool&) { FreeAndNil(side); }
    void FreeSideMoved(TObject*) { FreeAndNil(side); }
    TWinControl* side = nullptr;
};

TEST_F(SplitterFreeTest, TheResizedControlFreedDuringADragIsLetGo) {
    const FreeDuringDrag cases[] = {
        {"between moves, line", rsPattern, false, FreeDuringDrag::Between},
        {"between moves, focused", rsPattern, true, FreeDuringDrag::Between},
        {"OnCanResize, line", rsPattern, false, FreeDuringDrag::FromCanResize},
        {"OnCanResize, focused", rsUpdate, true, FreeDuringDrag::FromCanResize},
        {"OnMoved, update", rsUpdate, false, FreeDuringDrag::FromMoved},
    };
    for (const FreeDuringDrag& c : cases) {
        SCOPED_TRACE(c.Name);
        TFaultingHeapScope faulting;
        faultingheap::SetLabel(c.Name);
        if (c.Focused) {
            auto* edit = Create<TEdit>(Parent());
            edit->SetBounds(0, 0, 100, 100);
            edit->SetAlign(alLeft);
            edit->SetParent(Parent());
            side = edit;
        } else {
            side = MakePanel(Parent(), alLeft, 100);
        }
        auto* split = Create<TSplitter>(Parent());
        split->SetBounds(150, 0, 5, 100);
        split->SetParent(Parent());
        split->SetResizeStyle(c.Style);
        auto* rest = MakePanel(Parent(), alClient, 10);
        if (c.Focused) {
            side->SetFocus();
            ASSERT_TRUE(PumpAppUntil([&] { return side->Focused(); }));
        }
        if (c.When == FreeDuringDrag::FromCanResize)
            split->OnCanResize = MakeEvent(static_cast<SplitterFreeTest*>(this), &SplitterFreeTest::FreeSide);
        if (c.When == FreeDuringDrag::FromMoved) split->OnMoved = MakeEvent(static_cast<SplitterFreeTest*>(this), &SplitterFreeTest::FreeSideMoved);
        Drag(split, TPoint(2, 50), TPoint(2 + 20, 50), false);
        if (c.When == FreeDuringDrag::Between) FreeAndNil(side);
        EXPECT_EQ(side, nullptr);
        SendMouse(host.Panel, WM_MOUSEMOVE, split->GetLeft() + 30, 50, MK_LBUTTON);
        PressKey(VK_ESCAPE);
        SendMouse(host.Panel, WM_LBUTTONUP, split->GetLeft() + 30, 50);
        PumpPending();
        // A drag with nothing beside the splitter does nothing either.
        Drag(split, TPoint(2, 50), TPoint(2 + 10, 50));
        delete rest;
        delete split;
        faultingheap::SetLabel(nullptr);
    }
}

// ---------------------------------------------------------------------------
// Images

TBitmap* RedSquare(int Size) {
    auto* bmp = new TBitmap(Size, Size, pf24bit);
    bmp->GetCanvas()->GetBrush()->SetColor(clRed);
    bmp->GetCanvas()->FillRect(TRect(0, 0, Size, Size));
    return bmp;
}

TEST_F(ExtCtrlsTest, ImagePlacesItsPictureAsItsOptionsSay) {
    auto* image = Create<TImage>(Parent());
    image->SetBounds(0, 0, 40, 40);
    image->SetParent(Parent());
    std::unique_ptr<TBitmap> square(RedSquare(10));
    image->GetPicture()->SetGraphic(square.get());

    auto bmp = RenderControl(image, clWhite);
    EXPECT_EQ(clRed, bmp->Pixel(5, 5));
    EXPECT_EQ(clWhite, bmp->Pixel(20, 20));
    image->SetCenter(true);
    bmp = RenderControl(image, clWhite);
    EXPECT_EQ(clWhite, bmp->Pixel(5, 5));
    EXPECT_EQ(clRed, bmp->Pixel(20, 20));
    image->SetStretch(true);
    bmp = RenderControl(image, clWhite);
    EXPECT_EQ(clRed, bmp->Pixel(1, 1));
    EXPECT_EQ(clRed, bmp->Pixel(38, 38));

    image->SetAutoSize(true);
    EXPECT_EQ(10, image->GetWidth());
    EXPECT_EQ(10, image->GetHeight());
}

TEST_F(ExtCtrlsTest, TransparentImageLeavesOutThePicturesBackground) {
    auto* image = Create<TImage>(Parent());
    image->SetBounds(0, 0, 20, 20);
    image->SetParent(Parent());
    TBitmap bmp(20, 20, pf24bit);  // white, with a red middle
    bmp.GetCanvas()->GetBrush()->SetColor(clRed);
    bmp.GetCanvas()->FillRect(TRect(5, 5, 15, 15));
    image->GetPicture()->SetGraphic(&bmp);
    EXPECT_EQ(clWhite, RenderControl(image, clBlue)->Pixel(1, 1));
    image->SetTransparent(true);
    auto shot = RenderControl(image, clBlue);
    EXPECT_EQ(clBlue, shot->Pixel(1, 1));
    EXPECT_EQ(clRed, shot->Pixel(10, 10));
}


// ---------------------------------------------------------------------------
// Form descriptions make the controls by class name and set what they publish.

TEST_F(ExtCtrlsTest, DescriptionsMakeTheControlsAndSetTheirPublishedProperties) {
    const String text = LR"(object Root: TPanel
  object UnitCheckList: TCheckListBox
    Width = 150
    AllowGrayed = True
    DragMode = dmAutomatic
    Style = lbOwnerDrawFixed
    ItemHeight = 20
  end
  object TitleEdit: TEdit
    MaxLength = 40
    ReadOnly = True
    Text = 'Step'
  end
  object ActionType: TComboBox
    Style = csDropDownList
    DropDownCount = 20
    Sorted = True
    Items.Strings = (
      'SetValue'
      'GetValue')
  end
  object StepSplitter: TSplitter
    Align = alTop
    AutoSnap = False
    MinSize = 50
    ResizeStyle = rsUpdate
  end
  object CommandComment: TLabel
    Caption = 'Comment'
    FocusControl = TitleEdit
    Transparent = True
    WordWrap = True
  end
  object TopButton: TSpeedButton
    AllowAllUp = True
    Flat = True
    GroupIndex = 1
    Layout = blGlyphTop
    Margin = 3
  end
  object ChkLargeIcon: TCheckBox
    Alignment = taLeftJustify
    AllowGrayed = True
    State = cbGrayed
  end
  object BtnOk: TButton
    Default = True
    ModalResult = 1
  end
  object GroupBox1: TGroupBox
    Caption = 'Actions'
  end
  object Bar: TScrollBar
    Kind = sbVertical
    Max = 50
    Position = 7
  end
  object Img: TImage
    Center = True
    Stretch = True
  end
  object Inner: TPanel
    BevelInner = bvRaised
    BevelOuter = bvLowered
    BevelWidth = 2
    BorderStyle = bsSingle
  end
end
)";
    auto* root = Create<TPanel>(nullptr);
    root->SetParent(Parent());
    ReadComponentText(text, root);
    auto* check = dynamic_cast<TCheckListBox*>(root->FindComponent(L"UnitCheckList"));
    ASSERT_NE(nullptr, check);
    EXPECT_TRUE(check->GetAllowGrayed());
    EXPECT_EQ(dmAutomatic, check->GetDragMode());
    EXPECT_EQ(20, check->GetItemHeight());
    auto* edit = dynamic_cast<TEdit*>(root->FindComponent(L"TitleEdit"));
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(L"Step", edit->GetText());
    EXPECT_TRUE(edit->GetReadOnly());
    auto* combo = dynamic_cast<TComboBox*>(root->FindComponent(L"ActionType"));
    ASSERT_NE(nullptr, combo);
    EXPECT_EQ(csDropDownList, combo->GetStyle());
    EXPECT_TRUE(combo->GetSorted());
    EXPECT_EQ(L"GetValue,SetValue", combo->GetItems()->GetCommaText()) << "the system list sorts them";
    auto* split = dynamic_cast<TSplitter*>(root->FindComponent(L"StepSplitter"));
    ASSERT_NE(nullptr, split);
    EXPECT_EQ(50, split->GetMinSize());
    EXPECT_EQ(crVSplit, split->GetCursor());
    auto* label = dynamic_cast<TLabel*>(root->FindComponent(L"CommandComment"));
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(edit, label->GetFocusControl());
    auto* button = dynamic_cast<TSpeedButton*>(root->FindComponent(L"TopButton"));
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(blGlyphTop, button->GetLayout());
    auto* chk = dynamic_cast<TCheckBox*>(root->FindComponent(L"ChkLargeIcon"));
    ASSERT_NE(nullptr, chk);
    EXPECT_EQ(cbGrayed, chk->GetState());
    auto* ok = dynamic_cast<TButton*>(root->FindComponent(L"BtnOk"));
    ASSERT_NE(nullptr, ok);
    EXPECT_EQ(mrOk, ok->GetModalResult());
    ASSERT_NE(nullptr, dynamic_cast<TGroupBox*>(root->FindComponent(L"GroupBox1")));
    auto* bar = dynamic_cast<TScrollBar*>(root->FindComponent(L"Bar"));
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(7, bar->GetPosition());
    auto* inner = dynamic_cast<TPanel*>(root->FindComponent(L"Inner"));
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ(bvLowered, inner->GetBevelOuter());
    EXPECT_EQ(bsSingle, inner->GetBorderStyle());

    // Written back: what differs from the defaults, nothing else.
    String written = WriteComponentText(root);
    for (const wchar_t* expected : {L"AllowGrayed = True", L"MinSize = 50", L"AutoSnap = False", L"Layout = blGlyphTop",
                                    L"State = cbGrayed", L"Kind = sbVertical", L"BevelWidth = 2", L"Text = 'Step'",
                                    L"'GetValue'"})
        EXPECT_NE(String::npos, written.find(expected)) << expected;
    for (const wchar_t* absent : {L"ResizeStyle = rsPattern", L"BevelOuter = bvRaised", L"DropDownCount = 8", L"Spacing = 4"})
        EXPECT_EQ(String::npos, written.find(absent)) << absent;
    delete root;
}

}  // namespace
