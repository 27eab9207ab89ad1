// Style services: without a theme provider every element is drawn in the
// classic look; with one, the provider draws what it can and the classic
// look fills in for the rest.
#include "Themes.h"

#include "SysUtils.h"

#include "WindowTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

struct FakeThemes : IThemedDrawing {
    bool Active = true;
    bool CanDraw = true;
    std::vector<String> Calls;
    int Changes = 0;

    bool ThemesActive() override { return Active; }
    bool DrawBackground(const wchar_t* ClassName, int Part, int State, HDC DC, const TRect& R,
                        const TRect*) override {
        Calls.push_back(String(ClassName) + L"/" + IntToStr(Part) + L"/" + IntToStr(State));
        if (!CanDraw) return false;
        RECT rc = R;
        HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(DC, &rc, b);
        DeleteObject(b);
        return true;
    }
    bool DrawText(const wchar_t*, int, int, HDC, const String&, const TRect&, UINT) override { return false; }
    bool GetPartSize(const wchar_t*, int, int, HDC, SIZE& Size) override {
        Size.cx = 20;
        Size.cy = 21;
        return true;
    }
    void ThemeChanged() override { ++Changes; }
};

struct ProviderScope {
    explicit ProviderScope(IThemedDrawing* P) { SetThemedDrawing(P); }
    ~ProviderScope() { SetThemedDrawing(nullptr); }
};

TEST(ThemesTest, ElementDetailsCarryTheThemeLibrarysPartsAndStates) {
    TStyleServices* s = StyleServices();
    struct Case {
        TThemedElementDetails Got;
        TThemedElement Element;
        int Part, State;
    } cases[] = {
        {s->GetElementDetails(tbPushButtonNormal), teButton, 1, 1},
        {s->GetElementDetails(tbPushButtonDefaulted), teButton, 1, 5},
        {s->GetElementDetails(tbRadioButtonCheckedHot), teButton, 2, 6},
        {s->GetElementDetails(tbCheckBoxMixedDisabled), teButton, 3, 12},
        {s->GetElementDetails(tbGroupBoxDisabled), teButton, 4, 2},
        {s->GetElementDetails(tcDropDownButtonPressed), teComboBox, 1, 3},
        {s->GetElementDetails(tsDownHot), teSpin, 2, 2},
        {s->GetElementDetails(ttbButtonCheckedHot), teToolBar, 1, 6},
        {s->GetElementDetails(twCaptionActive), teWindow, 1, 1},
        {s->GetElementDetails(twCloseButtonPushed), teWindow, 18, 3},
        {s->GetElementDetails(twMinButtonNormal), teWindow, 15, 1},
        {s->GetElementDetails(twMaxButtonHot), teWindow, 17, 2},
        {s->GetElementDetails(twRestoreButtonDisabled), teWindow, 21, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Element, c.Got.Element);
        EXPECT_EQ(c.Part, c.Got.Part);
        EXPECT_EQ(c.State, c.Got.State);
    }
    EXPECT_STREQ(L"WINDOW", TStyleServices::ClassNameOf(teWindow));
}

TEST(ThemesTest, WithoutAProviderElementsAreDrawnInTheClassicLook) {
    TStyleServices* s = StyleServices();
    ASSERT_FALSE(s->GetAvailable());
    EXPECT_FALSE(s->GetEnabled());

    MemoryBitmap bmp(40, 30, clFuchsia);
    s->DrawElement(bmp.DC(), s->GetElementDetails(tbPushButtonNormal), TRect(0, 0, 40, 30));
    TColor face = ColorToRGB(clBtnFace), dark = ColorToRGB(cl3DDkShadow);
    EXPECT_EQ(face, bmp.Pixel(20, 15));
    EXPECT_EQ(dark, bmp.Pixel(39, 29)) << "a raised button is darkest at the bottom right";
    EXPECT_NE(dark, bmp.Pixel(0, 0));

    bmp.Fill(clFuchsia);
    s->DrawElement(bmp.DC(), s->GetElementDetails(tbPushButtonPressed), TRect(0, 0, 40, 30));
    EXPECT_NE(dark, bmp.Pixel(39, 29)) << "a pressed button is not raised";
    EXPECT_EQ(face, bmp.Pixel(20, 15));

    // The clip rectangle holds: nothing outside it is touched.
    bmp.Fill(clFuchsia);
    TRect clip(0, 0, 20, 30);
    s->DrawElement(bmp.DC(), s->GetElementDetails(tbPushButtonNormal), TRect(0, 0, 40, 30), &clip);
    EXPECT_EQ(clFuchsia, bmp.Pixel(30, 15));
    EXPECT_EQ(face, bmp.Pixel(10, 15));

    // An edit frame is sunken: dark at the top left, the window colour inside.
    bmp.Fill(clFuchsia);
    s->DrawElement(bmp.DC(), s->GetElementDetails(teEditTextNormal), TRect(0, 0, 40, 30));
    EXPECT_EQ(ColorToRGB(clBtnShadow), bmp.Pixel(0, 0));
    EXPECT_EQ(ColorToRGB(clWindow), bmp.Pixel(20, 15));

    SIZE size{};
    EXPECT_TRUE(s->GetElementSize(bmp.DC(), s->GetElementDetails(tbCheckBoxCheckedNormal), size));
    EXPECT_EQ(13, size.cx);
    EXPECT_FALSE(s->GetElementSize(bmp.DC(), s->GetElementDetails(tbPushButtonNormal), size));
}

TEST(ThemesTest, AnInstalledProviderDrawsWhileItsThemesAreActive) {
    FakeThemes themes;
    ProviderScope scope(&themes);
    TStyleServices* s = StyleServices();
    EXPECT_TRUE(s->GetEnabled());

    MemoryBitmap bmp(40, 30, clFuchsia);
    s->DrawElement(bmp.DC(), s->GetElementDetails(twCloseButtonHot), TRect(0, 0, 40, 30));
    ASSERT_EQ(1u, themes.Calls.size());
    EXPECT_EQ(L"WINDOW/18/2", themes.Calls[0]);
    EXPECT_EQ(clRed, bmp.Pixel(20, 15));

    // A part the theme cannot draw still gets the classic picture.
    themes.CanDraw = false;
    bmp.Fill(clFuchsia);
    s->DrawElement(bmp.DC(), s->GetElementDetails(tbPushButtonNormal), TRect(0, 0, 40, 30));
    EXPECT_EQ(ColorToRGB(clBtnFace), bmp.Pixel(20, 15));

    // Themes switched off: the provider is not asked at all.
    themes.Active = false;
    themes.Calls.clear();
    EXPECT_FALSE(s->GetEnabled());
    s->DrawElement(bmp.DC(), s->GetElementDetails(tbPushButtonNormal), TRect(0, 0, 40, 30));
    EXPECT_TRUE(themes.Calls.empty());

    themes.Active = true;
    SIZE size{};
    EXPECT_TRUE(s->GetElementSize(bmp.DC(), s->GetElementDetails(tbPushButtonNormal), size));
    EXPECT_EQ(21, size.cy);
    s->ApplyThemeChange();
    EXPECT_EQ(1, themes.Changes);
}

}  // namespace
