// The demo form: one form description placing each control of the
// foundation, read as a program reads its forms, shown under Xvfb and saved
// as build/screenshots/Foundation.png for people to look at. A control added
// to the description is checked here without a change to this test.
#include <gtest/gtest.h>

#include "AdvCombo.h"
#include "AdvSpin.h"
#include "FoundationClasses.h"
#include "WindowTest.h"

using namespace testsupport;

class TFoundationDemoForm : public TForm {
    T_PUBLISHED_CLASS(TFoundationDemoForm, TForm)
public:
    explicit TFoundationDemoForm(TComponent* AOwner) : TForm(AOwner) {}
};

T_PUBLISHED(TFoundationDemoForm) {}

namespace {

struct DemoForm {
    DemoForm() {
        RegisterFoundationClasses();
        Form = Create<TFoundationDemoForm>(nullptr);
        Form->Show();
        PumpPending();
    }
    ~DemoForm() {
        delete Form;
        PumpPending();
    }
    template <class T>
    T* Find(const wchar_t* Name) {
        return dynamic_cast<T*>(Form->FindComponent(Name));
    }
    TFoundationDemoForm* Form;
};

}  // namespace

TEST(FoundationDemo, EveryControlOfTheDescriptionIsShownInsideTheForm) {
    DemoForm demo;
    TForm* f = demo.Form;
    int controls = 0;
    for (int i = 0; i < f->ComponentCount(); ++i) {
        auto* c = dynamic_cast<TControl*>(f->Components(i));
        if (!c) continue;
        ++controls;
        SCOPED_TRACE(testing::Message() << c->ClassName() << " " << c->GetName());
        EXPECT_EQ(c->GetParent(), f);
        EXPECT_TRUE(c->GetVisible());
        EXPECT_GE(c->GetLeft(), 0);
        EXPECT_GE(c->GetTop(), 0);
        EXPECT_LE(c->GetLeft() + c->GetWidth(), f->GetClientWidth());
        EXPECT_LE(c->GetTop() + c->GetHeight(), f->GetClientHeight());
    }
    EXPECT_GE(controls, 7);

    // Labels attached through the description sit to the left of their
    // controls and are not streamed as components of their own.
    auto* time = demo.Find<TAdvSpinEdit>(L"TimeEdit");
    ASSERT_TRUE(time);
    EXPECT_EQ(time->GetValue(), 30);
    ASSERT_TRUE(time->GetSpinLabel());
    EXPECT_EQ(time->GetSpinLabel()->Owner(), time);
    EXPECT_NEAR(time->GetSpinLabel()->GetLeft() + time->GetSpinLabel()->GetWidth(), time->GetLeft() - 4, 1);
    auto* unit = demo.Find<TAdvComboBox>(L"UnitCombo");
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->GetLabelCaption(), L"Unit type");
    EXPECT_EQ(unit->GetItems()->GetCount(), 2);
    EXPECT_EQ(unit->GetItemIndex(), 0);
    EXPECT_EQ(unit->GetText(), L"Meter");

    String png = SaveControlPng(f, L"Foundation");
    EXPECT_NE(png, L"");

    // The coloured frames reach the whole form's rendering (which holds
    // the form's frame and caption too: probes go by the client origin).
    auto bmp = RenderControl(f);
    RECT wr{};
    GetWindowRect(f->GetHandle(), &wr);
    POINT o{0, 0};
    ClientToScreen(f->GetHandle(), &o);
    auto at = [&](TControl* c, int X, int Y) {
        return bmp->Pixel(o.x - wr.left + c->GetLeft() + X, o.y - wr.top + c->GetTop() + Y);
    };
    auto* border = demo.Find<TAdvComboBox>(L"BorderCombo");
    ASSERT_TRUE(border);
    EXPECT_EQ(at(border, 0, 5), clRed);
    auto* flat = demo.Find<TAdvSpinEdit>(L"FlatSpin");
    ASSERT_TRUE(flat);
    EXPECT_EQ(at(flat, 0, 5), TColor(32768));
}
