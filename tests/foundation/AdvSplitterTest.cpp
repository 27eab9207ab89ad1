#include <gtest/gtest.h>

#include "AdvSplitter.h"
#include "ExtCtrls.h"
#include "FoundationClasses.h"
#include "Forms.h"
#include "Streaming.h"
#include "TypInfo.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

constexpr TColor RGBC(int R, int G, int B) { return R | (G << 8) | (B << 16); }
int Lum(TColor C) { return (C & 0xFF) + ((C >> 8) & 0xFF) + ((C >> 16) & 0xFF); }

class SplitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = new ShownForm(300, 200, 640, 440);
        left = new TPanel(nullptr);
        left->SetParent(form->Form);
        left->SetAlign(alLeft);
        left->SetWidth(80);
        splitter = new TAdvSplitter(nullptr);
        splitter->SetParent(form->Form);
        splitter->SetAlign(alLeft);
        splitter->SetLeft(100);
        splitter->SetWidth(8);
    }
    void TearDown() override {
        delete splitter;
        delete left;
        delete form;
    }
    ShownForm* form;
    TPanel* left;
    TAdvSplitter* splitter;
};

// A form with a handler that a description binds to a splitter's
// appearance.
class TSplitterTestForm : public TForm {
    T_PUBLISHED_CLASS(TSplitterTestForm, TForm)
    T_PUBLISHED_ACCESS
public:
    using TForm::TForm;
    void AppearanceChanged(TObject* Sender) { Changed.push_back(Sender); }
    std::vector<TObject*> Changed;
};

}  // namespace

T_PUBLISHED(TSplitterTestForm) {
    P.Unit(L"AdvSplitterTest");
    P.Method(L"AppearanceChanged", &C::AppearanceChanged);
}

TEST(SplitterAppearance, ItsOnChangeLoadsFromAFormDescription) {
    RegisterFoundationClasses();
    std::unique_ptr<TSplitterTestForm> form(CreateNew<TSplitterTestForm>(nullptr));
    ReadComponentText(L"object SplitterTestForm: TSplitterTestForm\r\n"
                      L"  object Bar: TAdvSplitter\r\n"
                      L"    Appearance.OnChange = AppearanceChanged\r\n"
                      L"  end\r\n"
                      L"end\r\n",
                      form.get());
    auto* bar = dynamic_cast<TAdvSplitter*>(form->FindComponent(L"Bar"));
    ASSERT_NE(bar, nullptr);
    bar->GetAppearance()->SetColor(clRed);
    ASSERT_EQ(form->Changed.size(), 1u);
    EXPECT_EQ(form->Changed[0], bar->GetAppearance());
}

TEST(SplitterDrawing, GradientRunsAcrossAndAClNoneEndIsWhite) {
    MemoryBitmap bmp(40, 20, clFuchsia);
    TCanvas c;
    c.SetHandle(bmp.DC());
    DrawGradient(&c, clWhite, clBlack, 8, TRect(0, 0, 40, 20), true);
    EXPECT_EQ(bmp.Pixel(0, 10), clWhite);
    EXPECT_LT(Lum(bmp.Pixel(38, 10)), Lum(bmp.Pixel(10, 10)));
    EXPECT_EQ(bmp.Pixel(10, 0), bmp.Pixel(10, 19));  // bands span the other axis
    DrawGradient(&c, clWhite, clBlack, 8, TRect(0, 0, 40, 20), false);
    EXPECT_LT(Lum(bmp.Pixel(20, 18)), Lum(bmp.Pixel(20, 2)));
    // A clNone end counts as white.
    DrawGradient(&c, clRed, clNone, 8, TRect(0, 0, 40, 20), true);
    EXPECT_EQ(bmp.Pixel(1, 10), clRed);
    EXPECT_EQ(bmp.Pixel(39, 10), RGBC(255, 223, 223));
    Draw3DLine(&c, TPoint(5, 10), TPoint(30, 10), true, false);
    EXPECT_EQ(bmp.Pixel(10, 9), clWhite);
    EXPECT_EQ(bmp.Pixel(10, 11), ColorToRGB(clBtnShadow));
    c.SetHandle(nullptr);
}

TEST_F(SplitterTest, LooksFollowAlignmentPointerGripAndBorder) {
    EXPECT_EQ(GetStrProp(splitter, L"Version"), L"1.3.0.0");
    // The version is written, and reading one back changes nothing.
    splitter->SetName(L"Bar");
    EXPECT_NE(WriteComponentText(splitter).find(L"Version = '1.3.0.0'"), String::npos);
    SetStrProp(splitter, L"Version", L"9.9");
    EXPECT_EQ(GetStrProp(splitter, L"Version"), L"1.3.0.0");
    TSplitterAppearance* a = splitter->GetAppearance();
    a->SetColor(clWhite);
    a->SetColorTo(clBlack);
    a->SetColorHot(clRed);
    a->SetColorHotTo(clRed);
    splitter->SetGripStyle(sgNone);
    splitter->SetHeight(200);
    auto bmp = RenderControl(splitter);
    // A left-aligned bar runs its colours from left to right.
    // (64 bands over a narrow bar: the later bands of a column win.)
    EXPECT_GT(Lum(bmp->Pixel(0, 20)), 3 * 220);
    EXPECT_LT(Lum(bmp->Pixel(7, 20)), 3 * 40);
    EXPECT_EQ(bmp->Pixel(3, 5), bmp->Pixel(3, 150));

    splitter->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(splitter->GetMouseInControl());
    EXPECT_EQ(RenderControl(splitter)->Pixel(4, 20), clRed);
    splitter->Perform(CM_MOUSELEAVE, 0, 0);

    // The dots grip: black squares in the middle; none with a glyph.
    splitter->SetGripStyle(sgDots);
    a->SetColorTo(clWhite);
    bmp = RenderControl(splitter);
    SaveControlPng(splitter, L"AdvSplitter");
    int y0 = (200 - 34) / 2;
    EXPECT_EQ(bmp->Pixel(3, y0), clBlack);
    EXPECT_GT(bmp->Count(clBlack, TRect(0, y0, 8, y0 + 36)), 9);
    TBitmap glyph;
    glyph.SetSize(4, 4);
    glyph.GetCanvas()->GetBrush()->SetColor(clLime);
    glyph.GetCanvas()->FillRect(TRect(0, 0, 4, 4));
    glyph.GetCanvas()->SetPixels(0, 3, clFuchsia);
    splitter->SetGlyph(&glyph);
    bmp = RenderControl(splitter);
    EXPECT_EQ(bmp->Count(clBlack, TRect(0, 0, 8, 200)), 0);
    EXPECT_GT(bmp->Count(clLime, TRect(0, 0, 8, 200)), 8);

    // The border, unless clNone.
    EXPECT_NE(RenderControl(splitter)->Pixel(0, 0), clBlue);
    a->SetBorderColor(clBlue);
    EXPECT_EQ(RenderControl(splitter)->Pixel(0, 0), clBlue);
}

TEST_F(SplitterTest, StylesKeepTheirLooksAndAssignKeepsTheDirectionType) {
    splitter->SetGripStyle(sgNone);
    splitter->SetComponentStyle(tsOffice2003Classic);
    TSplitterAppearance* a = splitter->GetAppearance();
    EXPECT_EQ(a->GetColor(), clBtnFace);
    EXPECT_EQ(a->GetColorTo(), clNone);
    EXPECT_EQ(a->GetColorHot(), RGBC(182, 189, 210));
    EXPECT_EQ(a->GetColorHotTo(), clNone);
    auto bmp = RenderControl(splitter);
    // From the face colour into white.
    EXPECT_LE(Lum(bmp->Pixel(0, 10)), Lum(ColorToRGB(clBtnFace)) + 12);
    EXPECT_GE(Lum(bmp->Pixel(7, 10)), 3 * 250);
    splitter->SetComponentStyle(tsOffice2010Blue);
    EXPECT_EQ(a->GetColorHot(), RGBC(255, 238, 123));
    EXPECT_EQ(a->GetDirectionType(), dtAuto);

    TSplitterAppearance other;
    other.SetColor(clRed);
    other.SetDirectionType(dtFixed);
    a->SetDirectionType(dtAutoInvers);
    a->Assign(&other);
    EXPECT_EQ(a->GetColor(), clRed);
    EXPECT_EQ(a->GetDirectionType(), dtAutoInvers);
}

TEST_F(SplitterTest, DoubleClickGivesTheNeighbourItsDefaultSize) {
    ASSERT_EQ(splitter->FindControl(), left);
    splitter->DblClick();
    EXPECT_EQ(left->GetWidth(), 80);  // DefaultSize 0 does nothing
    splitter->SetDefaultSize(120);
    // A real double click on the bar, through its parent's window.
    TPoint at(splitter->GetLeft() + 3, splitter->GetTop() + 40);
    SendMouse(form->Form, WM_LBUTTONDOWN, at.X, at.Y, MK_LBUTTON);
    SendMouse(form->Form, WM_LBUTTONUP, at.X, at.Y);
    SendMouse(form->Form, WM_LBUTTONDBLCLK, at.X, at.Y, MK_LBUTTON);
    SendMouse(form->Form, WM_LBUTTONUP, at.X, at.Y);
    EXPECT_EQ(left->GetWidth(), 120);

    // Right-aligned: the neighbour keeps its right edge.
    auto* right = new TPanel(nullptr);
    right->SetParent(form->Form);
    right->SetAlign(alRight);
    right->SetWidth(60);
    auto* rs = new TAdvSplitter(nullptr);
    rs->SetParent(form->Form);
    rs->SetAlign(alRight);
    rs->SetWidth(6);
    rs->SetLeft(right->GetLeft() - 6);
    rs->SetDefaultSize(90);
    ASSERT_EQ(rs->FindControl(), right);
    rs->DblClick();
    EXPECT_EQ(right->GetWidth(), 90);
    EXPECT_EQ(right->GetLeft() + right->GetWidth(), form->Form->GetClientWidth());
    // An unaligned splitter finds nothing.
    rs->SetAlign(alNone);
    EXPECT_EQ(rs->FindControl(), nullptr);
    delete rs;
    delete right;
}

// Only a splitter on a side snaps its neighbour back: a collapsed control
// next to an unaligned or client-aligned one stays where it is. The probe
// is the bar's bottom-left pixel, found in the collapsed control's bounds
// widened one pixel upward: a control whose top lies just below the bar.
TEST_F(SplitterTest, OnlyASideSplitterRestoresASnappedNeighbour) {
    left->SetVisible(false);  // the bar takes the form's top-left corner
    splitter->SetVisible(false);
    struct Case {
        TAlign Align;
        int Below;  // the collapsed control's top, from the bar's bottom
        bool Restored;
    } cases[] = {{alNone, 0, false}, {alClient, 0, false}, {alTop, 0, true}, {alTop, -1, false}, {alTop, 1, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(k.Align) << " " << k.Below);
        auto* flat = new TPanel(nullptr);
        flat->SetParent(form->Form);
        auto* bar = new TAdvSplitter(nullptr);
        bar->SetParent(form->Form);
        bar->SetAlign(k.Align);
        bar->SetBounds(0, 0, 200, 8);
        flat->SetBounds(bar->GetLeft(), bar->GetTop() + bar->GetHeight() + k.Below, 50, 0);
        const int top = flat->GetTop();
        ASSERT_LE(bar->GetTop(), bar->GetMinSize());
        TPoint at(bar->GetLeft() + 20, bar->GetTop() + 2);
        SendMouse(form->Form, WM_LBUTTONDOWN, at.X, at.Y, MK_LBUTTON);
        SendMouse(form->Form, WM_LBUTTONUP, at.X, at.Y);
        EXPECT_EQ(flat->GetTop(), k.Restored ? bar->GetTop() - 1 : top);
        delete bar;
        delete flat;
    }
}
