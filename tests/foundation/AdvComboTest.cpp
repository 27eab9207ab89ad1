#include <gtest/gtest.h>

#include "AdvCombo.h"
#include "Forms.h"
#include "TypInfo.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

constexpr TColor kFormColor = 0x80C0A0;

struct ComboFixture : ::testing::Test {
    ShownForm form{400, 300};
    TAdvComboBox* combo = nullptr;
    TEdit* other = nullptr;

    void SetUp() override {
        form->SetColor(kFormColor);
        combo = new TAdvComboBox(form.Form);
        combo->SetParent(form.Form);
        combo->SetBounds(120, 100, 150, 25);
        combo->GetItems()->Add(L"alpha");
        combo->GetItems()->Add(L"beta");
        other = new TEdit(form.Form);
        other->SetParent(form.Form);
        other->SetBounds(10, 250, 80, 22);
        PumpPending();
    }

    TColor At(int X, int Y) { return RenderControl(combo)->Pixel(X, Y); }

    bool FocusOn(TWinControl* C) {
        form.Raise();
        C->SetFocus();
        HWND h = C->GetHandle();
        return PumpAppUntil([&] { HWND f = GetFocus(); return f == h || IsChild(h, f); });
    }
};

TEST(AdvComboProps, DefaultsButtonWidthRangeVersionAndPublishing) {
    TAdvComboBox c(nullptr);
    EXPECT_EQ(c.GetButtonWidth(), GetSystemMetrics(SM_CXVSCROLL) + 2);
    EXPECT_EQ(c.GetLabelMargin(), 4);
    EXPECT_EQ(c.GetLabelPosition(), lpLeftTop);
    EXPECT_EQ(c.GetFlatLineColor(), clBlack);
    EXPECT_TRUE(c.GetFlatParentColor());
    EXPECT_TRUE(c.GetDisabledBorder());
    EXPECT_EQ(c.GetFocusColor(), clNone);
    EXPECT_EQ(c.GetLabelCaption(), L"");
    EXPECT_EQ(c.GetComboLabel(), nullptr);
    EXPECT_EQ(c.GetVersion(), L"1.4.0.0");

    struct Case {
        int32_t value;
        int32_t expected;
    } cases[] = {{20, 20}, {13, 20}, {14, 14}, {33, 14}, {32, 32}, {-1, 32}};
    for (const Case& k : cases) {
        c.SetButtonWidth(k.value);
        EXPECT_EQ(c.GetButtonWidth(), k.expected) << k.value;
    }

    for (const wchar_t* name : {L"Flat", L"LabelPosition", L"LabelCaption", L"FocusColor", L"OnDropUp", L"Items",
                                L"AutoComplete", L"Version"})
        EXPECT_TRUE(IsPublishedProp(&c, name)) << name;
    SetOrdProp(&c, L"LabelPosition", lpRightCenter);
    EXPECT_EQ(c.GetLabelPosition(), lpRightCenter);
    EXPECT_EQ(GetEnumProp(&c, L"LabelPosition"), L"lpRightCenter");
}

TEST_F(ComboFixture, LabelSitsBesideTheComboForEveryPosition) {
    combo->SetLabelCaption(L"Name");
    TLabel* l = combo->GetComboLabel();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->GetParent(), form.Form);
    EXPECT_EQ(l->GetFocusControl(), combo);
    EXPECT_EQ(combo->GetLabelCaption(), L"Name");

    const int L = combo->GetLeft(), T = combo->GetTop(), W = combo->GetWidth(), H = combo->GetHeight();
    const int lw = l->GetWidth(), lh = l->GetHeight(), m = 4;
    ASSERT_GT(lw, 0);
    struct Case {
        TLabelPosition pos;
        int left, top;
    } cases[] = {
        {lpLeftTop, L - lw - m, T},
        {lpLeftCenter, L - lw - m, T + (H - lh) / 2},
        {lpLeftBottom, L - lw - m, T + H - lh},
        {lpTopLeft, L, T - lh - m},
        {lpBottomLeft, L, T + H + m},
        {lpLeftTopLeft, L - m, T},
        {lpLeftCenterLeft, L - m, T + (H - lh) / 2},
        {lpLeftBottomLeft, L - m, T + H - lh},
        {lpTopCenter, L + (W - lw) / 2, T - lh - m},
        {lpBottomCenter, L + (W - lw) / 2, T + H + m},
        {lpRightTop, L + W + m, T},
        {lpRightCenter, L + W + m, T + (H - lh) / 2},
        {lpRighBottom, L + W + m, T + H - lh},
    };
    for (const Case& k : cases) {
        combo->SetLabelPosition(k.pos);
        EXPECT_EQ(l->GetLeft(), k.left) << k.pos;
        EXPECT_EQ(l->GetTop(), k.top) << k.pos;
    }

    // The label follows the combo's moves, its margin and its visibility.
    combo->SetLabelPosition(lpLeftTop);
    combo->SetLabelMargin(10);
    combo->SetBounds(150, 120, 150, 25);
    EXPECT_EQ(l->GetLeft(), 150 - lw - 10);
    EXPECT_EQ(l->GetTop(), 120);
    combo->SetVisible(false);
    EXPECT_FALSE(l->GetVisible());
    combo->SetVisible(true);
    EXPECT_TRUE(l->GetVisible());

    // A caption set before the combo has a parent: the label joins it later.
    auto* loose = new TAdvComboBox(form.Form);
    loose->SetLabelCaption(L"Loose");
    EXPECT_EQ(loose->GetComboLabel()->GetParent(), nullptr);
    loose->SetParent(form.Form);
    EXPECT_EQ(loose->GetComboLabel()->GetParent(), form.Form);
}

TEST_F(ComboFixture, LabelFollowsTheEnabledStateUnlessAlwaysEnabledOrLoading) {
    combo->SetLabelCaption(L"Unit");
    TLabel* l = combo->GetComboLabel();
    combo->SetEnabled(false);
    EXPECT_FALSE(l->GetEnabled());
    combo->SetEnabled(true);
    EXPECT_TRUE(l->GetEnabled());

    combo->SetLabelAlwaysEnabled(true);
    combo->SetEnabled(false);
    EXPECT_TRUE(l->GetEnabled());
    combo->SetLabelAlwaysEnabled(false);
    EXPECT_FALSE(l->GetEnabled());
    combo->SetEnabled(true);

    // While loading the label is left alone; Loaded hands the state on.
    combo->Loading();
    combo->SetEnabled(false);
    EXPECT_TRUE(l->GetEnabled());
    combo->Loaded();
    EXPECT_FALSE(l->GetEnabled());
}

TEST_F(ComboFixture, FlatLookPaintsParentFrameInnerColourAndUnderline) {
    combo->SetStyle(csDropDownList);
    combo->SetColor(clWhite);
    combo->SetFlatParentColor(false);
    combo->SetFlat(true);
    EXPECT_EQ(combo->GetColor(), clWhite);
    const int w = combo->GetWidth(), h = combo->GetHeight(), bw = combo->GetButtonWidth();
    {
        auto bmp = RenderControl(combo);
        EXPECT_EQ(bmp->Pixel(0, 0), kFormColor);            // outer frame: the parent's colour
        EXPECT_EQ(bmp->Pixel(w - 1, 0), kFormColor);
        EXPECT_EQ(bmp->Pixel(2, 2), clWhite);               // inner frame: the combo's colour
        EXPECT_EQ(bmp->Pixel(3, h - 1), clBlack);           // the underline
        EXPECT_NE(bmp->Pixel(w - bw / 2, h - 1), clBlack);  // stops before the button
    }
    combo->SetFlatLineColor(clNone);
    EXPECT_EQ(At(3, h - 1), kFormColor);

    // With the parent's colour the flat combo takes the form's colour.
    combo->SetFlat(false);
    EXPECT_EQ(combo->GetColor(), clWhite);
    combo->SetFlatParentColor(true);
    combo->SetFlat(true);
    EXPECT_EQ(combo->GetColor(), kFormColor);
    combo->SetFlat(false);
    EXPECT_EQ(combo->GetColor(), clWhite);
}

TEST_F(ComboFixture, BorderAndButtonColoursArePainted) {
    combo->SetStyle(csDropDownList);
    const int w = combo->GetWidth(), h = combo->GetHeight(), bw = combo->GetButtonWidth();
    combo->SetBorderColor(clRed);
    combo->SetButtonColor(clLime);
    combo->SetButtonTextColor(clBlue);
    auto bmp = RenderControl(combo);
    EXPECT_EQ(bmp->Pixel(0, 0), clRed);
    EXPECT_EQ(bmp->Pixel(w - 1, h - 1), clRed);
    TRect button{w - bw + 2, 3, w - 3, h - 3};
    EXPECT_GT(bmp->Count(clLime, button), button.Width() * button.Height() / 3);
    EXPECT_GT(bmp->Count(clBlue, button), 5);  // the arrow
}

TEST_F(ComboFixture, HoverSinksTheFlatFrameWithFocusBorder) {
    combo->SetStyle(csDropDownList);
    combo->SetFlat(true);
    combo->SetFocusBorder(true);
    EXPECT_EQ(At(0, 0), kFormColor);
    combo->Perform(CM_MOUSEENTER, 0, 0);
    EXPECT_TRUE(combo->GetMouseInControl());
    EXPECT_EQ(At(0, 0), ColorToRGB(clBtnShadow));
    combo->Perform(CM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(combo->GetMouseInControl());
    EXPECT_EQ(At(0, 0), kFormColor);

    // The button is hovered only while the pointer is over it.
    const int w = combo->GetWidth(), bw = combo->GetButtonWidth();
    struct Case {
        int x;
        bool hover;
    } cases[] = {{w - bw + 1, true}, {w - bw, false}, {w - 1, true}, {5, false}};
    for (const Case& k : cases) {
        SendMouse(combo, WM_MOUSEMOVE, k.x, 5);
        EXPECT_EQ(combo->GetButtonHover(), k.hover) << k.x;
    }
}

TEST_F(ComboFixture, LabelTakesLabelFontOrTheParentsFontAndDropWidthReachesTheList) {
    combo->SetLabelCaption(L"Type");
    TLabel* l = combo->GetComboLabel();
    int smallHeight = l->GetHeight();

    // With the parent's font the label follows the form's font.
    form->GetFont()->SetSize(20);
    EXPECT_GT(l->GetHeight(), smallHeight);
    EXPECT_EQ(l->GetLeft() + l->GetWidth() + 4, combo->GetLeft());
    form->GetFont()->SetSize(8);

    // A label font of its own is taken once the combo has a font of its own.
    TFont big;
    big.SetSize(24);
    combo->SetParentFont(false);
    combo->SetLabelFont(&big);
    EXPECT_EQ(l->GetFont()->GetSize(), 24);
    EXPECT_EQ(l->GetLeft() + l->GetWidth() + 4, combo->GetLeft());

    combo->SetDropWidth(300);
    EXPECT_EQ(SendMessageW(combo->GetHandle(), CB_GETDROPPEDWIDTH, 0, 0), 300);
}

TEST_F(ComboFixture, FocusChangesColourFrameAndLabel) {
    // A drop-down combo passes its focus on to its edit part: the focus colour
    // must survive that hand-over.
    combo->SetColor(clRed);
    combo->SetFocusColor(clYellow);
    combo->SetFocusBorderColor(clBlue);
    combo->SetFocusLabel(true);
    combo->SetLabelCaption(L"Action");
    TLabel* l = combo->GetComboLabel();

    ASSERT_TRUE(FocusOn(combo));
    PumpPending();
    EXPECT_EQ(combo->GetColor(), clYellow);
    EXPECT_TRUE(l->GetFont()->GetStyle().Contains(fsBold));
    EXPECT_EQ(At(0, 0), clBlue);
    // Losing the focus to its own edit part is no loss.
    ASSERT_NE(combo->GetEditHandle(), nullptr);
    combo->Perform(WM_KILLFOCUS, reinterpret_cast<WPARAM>(combo->GetEditHandle()), 0);
    EXPECT_EQ(combo->GetColor(), clYellow);
    EXPECT_TRUE(l->GetFont()->GetStyle().Contains(fsBold));

    ASSERT_TRUE(FocusOn(other));
    PumpPending();
    EXPECT_EQ(combo->GetColor(), clRed);
    EXPECT_FALSE(l->GetFont()->GetStyle().Contains(fsBold));
    EXPECT_NE(At(0, 0), clBlue);

    // Without a focus colour the colour stays.
    combo->SetFocusColor(clNone);
    ASSERT_TRUE(FocusOn(combo));
    EXPECT_EQ(combo->GetColor(), clRed);
}

TEST_F(ComboFixture, DisabledFlatComboShowsParentColourAndGetsItsOwnBack) {
    combo->SetColor(clWhite);
    combo->SetFlatParentColor(false);
    combo->SetFlat(true);
    combo->SetEnabled(false);
    EXPECT_EQ(combo->GetColor(), kFormColor);
    combo->SetEnabled(true);
    EXPECT_EQ(combo->GetColor(), clWhite);
    EXPECT_FALSE(combo->GetParentColor());
}

TEST_F(ComboFixture, ClosingTheListFiresDropUpOnceAndSelectItemFindsItems) {
    struct Counter {
        int n = 0;
        void Hit(TObject*) { ++n; }
    } ups;
    combo->OnDropUp = TNotifyEvent(&ups, &Counter::Hit);
    combo->SetStyle(csDropDownList);
    form.Raise();
    combo->SetDroppedDown(true);
    ASSERT_TRUE(PumpAppUntil([&] { return combo->GetDroppedDown(); }));
    EXPECT_EQ(ups.n, 0);
    combo->SetDroppedDown(false);
    ASSERT_TRUE(PumpAppUntil([&] { return !combo->GetDroppedDown(); }));
    PumpPending();
    EXPECT_EQ(ups.n, 1);

    combo->SelectItem(L"beta");
    EXPECT_EQ(combo->GetItemIndex(), 1);
    combo->SelectItem(L"gamma");
    EXPECT_EQ(combo->GetItemIndex(), 1);
}

}  // namespace

// The frame routine on a memory bitmap, for every look it has.
TEST(AdvComboBorders, EachStateDrawsItsFrame) {
    constexpr TColor parent = 0x40A060, own = 0xF0F0F0, border = 0x2020C0, focus = 0xC02020, line = 0x00FFFF;
    struct Case {
        const char* name;
        TComboFrame f;
        TColor outer, second, third;  // at (0, 5), (1, 5) and (2, 5); clFuchsia: untouched
    };
    auto make = [&](auto change) {
        TComboFrame f;
        f.ParentColor = parent;
        f.Color = own;
        f.ButtonWidth = 18;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"disabled themed without disabled border",
         make([](TComboFrame& f) { f.Enabled = false, f.Themed = true, f.DisabledBorder = false; }),
         TColor(0xB99D7F), clFuchsia, clFuchsia},
        {"border colour", make([](TComboFrame& f) { f.BorderColor = border; }), border, clFuchsia, clFuchsia},
        {"focused focus colour over border colour",
         make([](TComboFrame& f) { f.BorderColor = border, f.FocusBorderColor = focus, f.Focused = true; }), focus,
         clFuchsia, clFuchsia},
        {"unfocused focus colour", make([](TComboFrame& f) { f.FocusBorderColor = focus; }), clFuchsia, clFuchsia,
         clFuchsia},
        {"flat", make([](TComboFrame& f) { f.Flat = true; }), parent, parent, own},
        {"sunken focus border", make([](TComboFrame& f) { f.FocusBorderActive = true; }),
         ColorToRGB(clBtnShadow), ColorToRGB(clBtnFace), own},
    };
    for (const Case& c : cases) {
        MemoryBitmap bmp(80, 22, clFuchsia);
        DrawComboBorders(bmp.DC(), TRect(0, 0, 80, 22), c.f);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(bmp.Pixel(0, 5), c.outer);
        EXPECT_EQ(bmp.Pixel(1, 5), c.second);
        EXPECT_EQ(bmp.Pixel(2, 5), c.third);
        EXPECT_EQ(bmp.Pixel(30, 10), clFuchsia);
    }
    // The flat underline runs along the last row up to the button.
    MemoryBitmap bmp(80, 22, clFuchsia);
    DrawComboBorders(bmp.DC(), TRect(0, 0, 80, 22), make([&](TComboFrame& f) { f.Flat = true, f.FlatLineColor = line; }));
    EXPECT_EQ(bmp.Pixel(0, 21), line);
    EXPECT_EQ(bmp.Pixel(80 - 18 - 2, 21), line);
    EXPECT_NE(bmp.Pixel(80 - 18 + 2, 21), line);
}

// The themed button's state: reached here, since no visual style is active
// under the test system.
TEST(AdvComboBorders, ThemedButtonStateFollowsEnabledMouseAndList) {
    struct Case {
        bool enabled, down, dropped, hover;
        int state;
    } cases[] = {
        {false, true, true, true, 4}, {true, true, true, false, 3},  {true, true, false, true, 1},
        {true, false, true, true, 1}, {true, false, false, false, 1}, {true, false, false, true, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComboButtonThemeState(c.enabled, c.down, c.dropped, c.hover), c.state)
            << c.enabled << c.down << c.dropped << c.hover;
}

// The label belongs to the combo: freed with it, once; and freed first by
// its parent, it is forgotten.
TEST_F(ComboFixture, LabelIsFreedWithTheComboOrForgottenWhenFreedFirst) {
    combo->SetLabelCaption(L"Unit");
    TLabel* label = combo->GetComboLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Owner(), combo);
    const int before = form->GetControlCount();
    delete combo;
    combo = nullptr;
    EXPECT_EQ(form->GetControlCount(), before - 2);

    auto* second = new TAdvComboBox(form.Form);
    second->SetParent(form.Form);
    second->SetLabelCaption(L"Type");
    delete second->GetComboLabel();
    EXPECT_EQ(second->GetComboLabel(), nullptr);
    EXPECT_EQ(second->GetLabelCaption(), L"");
    second->SetLabelCaption(L"Again");  // made anew
    EXPECT_EQ(second->GetLabelCaption(), L"Again");
}
