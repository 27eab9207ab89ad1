// Layout of children: padding, margins, the order aligned controls stack
// in, alignment with no window yet and after a description is read,
// mirroring, finding the control at a point through all levels, and the
// panel's caption placement.
#include "ControlHost.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Streaming.h"
#include "TestSupport.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

class LayoutTest : public ::testing::Test {
protected:
    ctltest::Host host;
    // A borderless container of the given size on the host.
    TPanel* Box(int W, int H) {
        auto* p = Create<TPanel>(host.Panel);
        p->SetBevelOuter(bvNone);
        p->SetBounds(0, 0, W, H);
        p->SetParent(host.Panel);
        return p;
    }
    static TPanel* Child(TWinControl* Parent, TAlign Align, int W, int H) {
        auto* p = Create<TPanel>(Parent);
        p->SetBevelOuter(bvNone);
        p->SetBounds(0, 0, W, H);
        p->SetAlign(Align);
        p->SetParent(Parent);
        return p;
    }
};

TEST_F(LayoutTest, PaddingAndMarginsShapeTheAlignedLayout) {
    TPanel* box = Box(200, 150);
    box->GetPadding()->SetBounds(4, 5, 6, 7);
    TPanel* top = Child(box, alTop, 10, 20);
    TPanel* spaced = Child(box, alTop, 10, 20);
    spaced->GetMargins()->SetBounds(1, 2, 3, 4);
    spaced->SetAlignWithMargins(true);
    TPanel* left = Child(box, alLeft, 30, 10);
    left->SetAlignWithMargins(true);  // the default margins: 3 on each side
    TPanel* client = Child(box, alClient, 10, 10);

    EXPECT_EQ(TRect(4, 5, 194, 25), top->GetBoundsRect()) << "inside the padding";
    EXPECT_EQ(TRect(5, 27, 191, 47), spaced->GetBoundsRect()) << "inside its margins";
    EXPECT_EQ(TRect(7, 54, 37, 140), left->GetBoundsRect());
    EXPECT_EQ(TRect(40, 51, 194, 143), client->GetBoundsRect()) << "after the left one's right margin";

    // Changing the spacing realigns at once.
    spaced->GetMargins()->SetBottom(14);
    EXPECT_EQ(TRect(40, 61, 194, 143), client->GetBoundsRect());
    spaced->SetAlignWithMargins(false);
    EXPECT_EQ(TRect(4, 25, 194, 45), spaced->GetBoundsRect());
    box->GetPadding()->SetBounds(0, 0, 0, 0);
    EXPECT_EQ(TRect(0, 0, 200, 20), top->GetBoundsRect());
    EXPECT_EQ(TRect(36, 40, 200, 150), client->GetBoundsRect());
}

TEST_F(LayoutTest, ControlsMadeInCodeStackInCreationOrder) {
    TPanel* box = Box(200, 150);
    // Every one starts at 0, 0: the order they joined decides.
    TPanel* t1 = Child(box, alTop, 10, 10);
    TPanel* t2 = Child(box, alTop, 10, 20);
    TPanel* t3 = Child(box, alTop, 10, 30);
    TPanel* b1 = Child(box, alBottom, 10, 10);
    TPanel* b2 = Child(box, alBottom, 10, 20);
    TPanel* l1 = Child(box, alLeft, 10, 10);
    TPanel* l2 = Child(box, alLeft, 20, 10);
    TPanel* r1 = Child(box, alRight, 10, 10);
    TPanel* r2 = Child(box, alRight, 20, 10);
    EXPECT_EQ(0, t1->GetTop());
    EXPECT_EQ(10, t2->GetTop());
    EXPECT_EQ(30, t3->GetTop());
    EXPECT_EQ(140, b1->GetTop()) << "the first bottom one lies at the very bottom";
    EXPECT_EQ(120, b2->GetTop());
    EXPECT_EQ(0, l1->GetLeft());
    EXPECT_EQ(10, l2->GetLeft());
    EXPECT_EQ(190, r1->GetLeft());
    EXPECT_EQ(170, r2->GetLeft());

    // A control given Align later also goes last; one placed by position
    // before the others still goes first.
    TPanel* late = Child(box, alNone, 10, 5);
    late->SetAlign(alTop);
    EXPECT_EQ(60, late->GetTop());
    t3->SetTop(0);
    EXPECT_EQ(0, t3->GetTop()) << "a control moved to the top stays there";
    EXPECT_EQ(30, t1->GetTop());

    // One placed inside a stack keeps its place there, as a splitter put
    // between two side panels.
    TPanel* between = Child(box, alNone, 5, 10);
    between->SetLeft(l2->GetLeft());
    between->SetAlign(alLeft);
    EXPECT_EQ(10, between->GetLeft());
    EXPECT_EQ(15, l2->GetLeft());
}

TEST(LayoutNoWindowTest, AlignmentWorksBeforeAnyWindowExists) {
    auto* box = Create<TPanel>(nullptr);
    box->SetBevelOuter(bvRaised);
    box->SetBounds(0, 0, 120, 80);
    box->GetPadding()->SetLeft(10);
    auto* top = Create<TPanel>(box);
    top->SetHeight(20);
    top->SetAlign(alTop);
    top->SetParent(box);
    auto* rest = Create<TPanel>(box);
    rest->SetAlign(alClient);
    rest->SetParent(box);
    EXPECT_EQ(TRect(11, 1, 119, 21), top->GetBoundsRect()) << "inside the bevel and the padding";
    EXPECT_EQ(TRect(11, 21, 119, 79), rest->GetBoundsRect());
    box->SetBounds(0, 0, 220, 100);
    EXPECT_EQ(TRect(11, 21, 219, 99), rest->GetBoundsRect());
    EXPECT_FALSE(box->HandleAllocated()) << "laid out without making a window";
    EXPECT_FALSE(rest->HandleAllocated());
    delete box;
}

const wchar_t* const kSpacedForm =
    L"object SpacedForm: TForm\n"
    L"  BorderStyle = bsNone\n"
    L"  Width = 200\n"
    L"  Height = 150\n"
    L"  Padding.Left = 4\n"
    L"  object Second: TPanel\n"
    L"    Top = 100\n"
    L"    Height = 30\n"
    L"    Align = alTop\n"
    L"  end\n"
    L"  object First: TPanel\n"
    L"    Top = 0\n"
    L"    Height = 20\n"
    L"    Align = alTop\n"
    L"    AlignWithMargins = True\n"
    L"    Margins.Top = 6\n"
    L"  end\n"
    L"  object Rest: TPanel\n"
    L"    Align = alClient\n"
    L"  end\n"
    L"end\n";

// A panel that, like many controls, lays itself out from its client area
// while its properties are read.
class TClientMeasuringPanel : public TPanel {
    T_PUBLISHED_CLASS(TClientMeasuringPanel, TPanel)
public:
    using TPanel::TPanel;
    int32_t GetMeasure() const { return FMeasure; }
    void SetMeasure(int32_t Value) {
        FMeasure = Value;
        FSeenClient = GetClientRect();
    }
    TRect FSeenClient;
    TRect FSeenAtLoaded;

protected:
    // Asked once its own csLoading and its form's are gone, while the read
    // still finishes: a strip placing itself in its Loaded does so.
    void Loaded() override {
        TPanel::Loaded();
        FSeenAtLoaded = GetClientRect();
    }

private:
    int32_t FMeasure = 0;
};

}  // namespace

T_PUBLISHED(TClientMeasuringPanel) {
    P.Prop(L"Measure", &C::GetMeasure, &C::SetMeasure);
}

namespace {

TEST(LayoutNoWindowTest, ReadingAFormMakesNoWindowEvenWhenControlsAskForTheirClientArea) {
    RegisterComponentClass<TClientMeasuringPanel>();
    auto* form = Create<TForm>(nullptr, 0);
    ReadComponentText(L"object MeasuredForm: TForm\n"
                      L"  BorderStyle = bsNone\n"
                      L"  Width = 200\n"
                      L"  Height = 150\n"
                      L"  object Measured: TClientMeasuringPanel\n"
                      L"    Width = 90\n"
                      L"    Height = 40\n"
                      L"    BevelOuter = bvNone\n"
                      L"    Measure = 1\n"
                      L"  end\n"
                      L"end\n",
                      form);
    auto* measured = dynamic_cast<TClientMeasuringPanel*>(form->FindComponent(L"Measured"));
    ASSERT_TRUE(measured);
    EXPECT_EQ(TRect(0, 0, 90, 40), measured->FSeenClient) << "the client area the window will have";
    EXPECT_EQ(TRect(0, 0, 90, 40), measured->FSeenAtLoaded) << "asked from its Loaded";
    EXPECT_FALSE(measured->HandleAllocated());
    EXPECT_FALSE(form->HandleAllocated()) << "the form's window waits until it is needed";
    EXPECT_EQ(TRect(0, 0, 90, 40), measured->GetClientRect());
    EXPECT_TRUE(measured->HandleAllocated()) << "once read, the client area is the window's";
    delete form;
}

// The stored client size becomes the window's size without making the
// window; once it is made, its client area is the stored one, for frames
// of each kind.
TEST(LayoutNoWindowTest, AStoredClientSizeSizesTheFormWithoutMakingItsWindow) {
    for (const wchar_t* border : {L"bsSizeable", L"bsSingle", L"bsDialog", L"bsToolWindow", L"bsNone"}) {
        SCOPED_TRACE(border);
        auto* form = Create<TForm>(nullptr, 0);
        ReadComponentText(String(L"object SizedForm: TForm\n  BorderStyle = ") + border +
                              L"\n  ClientWidth = 310\n  ClientHeight = 205\nend\n",
                          form);
        EXPECT_FALSE(form->HandleAllocated()) << "the window is made when it is needed, at its final size";
        const int32_t width = form->GetWidth(), height = form->GetHeight();
        RECT client{};
        ::GetClientRect(form->GetHandle(), &client);
        EXPECT_EQ(310, client.right);
        EXPECT_EQ(205, client.bottom);
        EXPECT_EQ(width, form->GetWidth());
        EXPECT_EQ(height, form->GetHeight());
        delete form;
    }
}

TEST(LayoutNoWindowTest, ADescriptionAlignsOnceReadAndKeepsItsSpacing) {
    auto* form = Create<TForm>(nullptr, 0);
    ReadComponentText(kSpacedForm, form);
    auto* first = dynamic_cast<TPanel*>(form->FindComponent(L"First"));
    auto* second = dynamic_cast<TPanel*>(form->FindComponent(L"Second"));
    auto* rest = dynamic_cast<TPanel*>(form->FindComponent(L"Rest"));
    ASSERT_TRUE(first && second && rest);
    // The stored positions order the stack, not the order of the text.
    EXPECT_EQ(TRect(7, 6, 197, 26), first->GetBoundsRect());
    EXPECT_EQ(TRect(4, 29, 200, 59), second->GetBoundsRect());
    EXPECT_EQ(TRect(4, 59, 200, 150), rest->GetBoundsRect());
    EXPECT_FALSE(form->HandleAllocated());

    String text = WriteComponentText(form);
    EXPECT_NE(String::npos, text.find(L"Padding.Left = 4"));
    EXPECT_NE(String::npos, text.find(L"Margins.Top = 6"));
    EXPECT_NE(String::npos, text.find(L"AlignWithMargins = True"));
    EXPECT_EQ(String::npos, text.find(L"Margins.Left")) << "defaults are not written";
    EXPECT_EQ(String::npos, text.find(L"Padding.Top"));
    delete form;
}

TEST_F(LayoutTest, FlipChildrenMirrorsPositionsAndSwapsSideAlignments) {
    TPanel* box = Box(200, 100);
    TPanel* side = Child(box, alLeft, 30, 10);
    TPanel* free = Child(box, alNone, 40, 20);
    free->SetBounds(50, 10, 40, 20);
    TPanel* inner = Create<TPanel>(free);
    inner->SetBounds(5, 2, 10, 10);
    inner->SetParent(free);
    box->FlipChildren(false);
    EXPECT_EQ(alRight, side->GetAlign());
    EXPECT_EQ(TRect(170, 0, 200, 100), side->GetBoundsRect());
    EXPECT_EQ(TRect(110, 10, 150, 30), free->GetBoundsRect());
    EXPECT_EQ(5, inner->GetLeft()) << "grandchildren stay without AllLevels";
    box->FlipChildren(true);
    EXPECT_EQ(alLeft, side->GetAlign());
    EXPECT_EQ(TRect(50, 10, 90, 30), free->GetBoundsRect());
    EXPECT_EQ(40 - 5 - 10, inner->GetLeft()) << "mirrored inside its parent";
}

TEST_F(LayoutTest, ControlAtPosFindsTheInnermostControlWithAllLevels) {
    TPanel* box = Box(200, 100);
    TPanel* outer = Create<TPanel>(box);
    outer->SetBevelOuter(bvNone);
    outer->SetBounds(20, 20, 100, 60);
    outer->SetParent(box);
    TPanel* inner = Create<TPanel>(outer);
    inner->SetBounds(10, 10, 30, 30);
    inner->SetParent(outer);
    inner->SetEnabled(false);

    EXPECT_EQ(nullptr, box->ControlAtPos(TPoint(35, 35), false)) << "windowed children only when asked";
    EXPECT_EQ(outer, box->ControlAtPos(TPoint(35, 35), false, true));
    EXPECT_EQ(outer, box->ControlAtPos(TPoint(35, 35), false, true, true)) << "the disabled one is passed over";
    EXPECT_EQ(inner, box->ControlAtPos(TPoint(35, 35), true, true, true));
    EXPECT_EQ(outer, box->ControlAtPos(TPoint(100, 70), true, false, true));
    EXPECT_EQ(nullptr, box->ControlAtPos(TPoint(5, 5), true, true, true));
}

TEST_F(LayoutTest, PanelCaptionFollowsVerticalAlignmentAndShowCaption) {
    auto* panel = Create<TPanel>(host.Panel);
    panel->SetBounds(0, 0, 120, 90);
    panel->SetParent(host.Panel);
    panel->SetCaption(L"Wg");
    panel->GetFont()->SetColor(clBlack);
    auto inks = [&](int Top, int Bottom) {
        auto bmp = RenderControl(panel);
        return bmp->Count(clBlack, TRect(2, Top, 118, Bottom));
    };
    panel->SetVerticalAlignment(taAlignTop);
    EXPECT_GT(inks(2, 30), 0);
    EXPECT_EQ(0, inks(45, 88));
    panel->SetVerticalAlignment(taAlignBottom);
    EXPECT_EQ(0, inks(2, 45));
    EXPECT_GT(inks(60, 88), 0);
    panel->SetShowCaption(false);
    EXPECT_EQ(0, inks(2, 88));
    panel->SetLocked(true);
    EXPECT_TRUE(panel->GetLocked());
    EXPECT_NE(String::npos, WriteComponentText(panel).find(L"Locked = True"));
}

}  // namespace

// While a container holds its children's redrawing, they move without the
// window server repainting anything (nothing of theirs, nothing they
// uncover); releasing the hold repaints what moved and its parent, once,
// and leaves alone what did not move. The windows stay visible throughout.
TEST_F(LayoutTest, AHeldContainerRepaintsOnlyWhatMovedWhenReleased) {
    TPanel* box = Box(300, 200);
    TPanel* moved = Child(box, alNone, 40, 30);
    TPanel* still = Child(box, alNone, 40, 30);
    still->SetBounds(200, 100, 40, 30);
    TPanel* inner = Child(moved, alNone, 10, 10);
    for (TWinControl* w : {static_cast<TWinControl*>(box), static_cast<TWinControl*>(moved),
                           static_cast<TWinControl*>(still), static_cast<TWinControl*>(inner)})
        w->HandleNeeded();
    PumpPending();
    auto pending = [](TWinControl* w) { return GetUpdateRect(w->GetHandle(), nullptr, FALSE) != FALSE; };
    for (TWinControl* w : {static_cast<TWinControl*>(box), static_cast<TWinControl*>(moved),
                           static_cast<TWinControl*>(still), static_cast<TWinControl*>(inner)})
        ASSERT_FALSE(pending(w));
    {
        TChildRedrawHold hold(box);
        TChildRedrawHold nested(box);
        moved->SetBounds(100, 20, 40, 30);
        EXPECT_TRUE(IsWindowVisible(moved->GetHandle()));
        RECT r;
        GetWindowRect(moved->GetHandle(), &r);
        MapWindowPoints(nullptr, box->GetHandle(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, 100);
        EXPECT_EQ(r.top, 20);
        EXPECT_FALSE(pending(box));
        EXPECT_FALSE(pending(moved));
    }
    EXPECT_TRUE(pending(box));
    EXPECT_TRUE(pending(moved));
    EXPECT_TRUE(pending(inner));
    EXPECT_FALSE(pending(still));
    PumpPending();
    // Released, moves repaint as before.
    still->SetBounds(210, 100, 50, 30);
    EXPECT_TRUE(pending(still));
}
