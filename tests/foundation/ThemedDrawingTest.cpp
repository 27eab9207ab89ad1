#include <gtest/gtest.h>
#include <windows.h>
#include <vsstyle.h>

#include "FoundationClasses.h"
#include "Themes.h"
#include "ThemedDrawing.h"
#include "apxpvs.h"

namespace {

// A memory bitmap filled with a colour no element draws.
struct MemoryBitmap {
    static constexpr COLORREF Fill = RGB(1, 2, 3);
    HDC DC = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Old = nullptr;
    MemoryBitmap(int W, int H) {
        HDC screen = GetDC(nullptr);
        DC = CreateCompatibleDC(screen);
        Bitmap = CreateCompatibleBitmap(screen, W, H);
        ReleaseDC(nullptr, screen);
        Old = SelectObject(DC, Bitmap);
        HBRUSH brush = CreateSolidBrush(Fill);
        RECT all{0, 0, W, H};
        FillRect(DC, &all, brush);
        DeleteObject(brush);
    }
    ~MemoryBitmap() {
        SelectObject(DC, Old);
        DeleteObject(Bitmap);
        DeleteDC(DC);
    }
    COLORREF At(int X, int Y) const { return GetPixel(DC, X, Y); }
};

// The system's theme library is bound at start; a test that frees it puts
// it back.
struct ThemeRestore {
    ~ThemeRestore() {
        apxpvs::FreeThemeLibrary();
        apxpvs::LoadThemeLibrary();
    }
};

// Draws a push button through the framework's style services into
// (10,10)-(90,40) and checks that something was painted: the face inside,
// the frame at the edge, nothing outside.
void ExpectPushButtonPainted() {
    MemoryBitmap bmp(100, 50);
    TStyleServices* styles = StyleServices();
    styles->DrawElement(bmp.DC, styles->GetElementDetails(tbPushButtonNormal), TRect(10, 10, 90, 40));
    COLORREF face = bmp.At(50, 25);
    EXPECT_NE(face, MemoryBitmap::Fill);
    if (!styles->GetEnabled()) {
        EXPECT_EQ(face, GetNearestColor(bmp.DC, GetSysColor(COLOR_BTNFACE))) << "classic face";
    }
    EXPECT_NE(bmp.At(89, 39), MemoryBitmap::Fill) << "frame";
    EXPECT_EQ(bmp.At(5, 5), MemoryBitmap::Fill) << "outside";
    EXPECT_EQ(bmp.At(95, 45), MemoryBitmap::Fill) << "outside";
}

TEST(ThemedDrawing, RegisteringTheFoundationInstallsTheProviderAndButtonsStillPaint) {
    RegisterFoundationClasses();
    TStyleServices* styles = StyleServices();
    ASSERT_TRUE(styles->GetAvailable());
    TThemedDrawing& provider = FoundationThemedDrawing();
    // Enabled exactly when the binding says themes are active; drawn themed
    // then, else in the classic look.
    bool active = apxpvs::ThemeLibraryBound() && apxpvs::IsThemeActive() && apxpvs::IsAppThemed();
    EXPECT_EQ(provider.ThemesActive(), active);
    EXPECT_EQ(styles->GetEnabled(), active);
    ExpectPushButtonPainted();
    // A theme change drops cached data and drawing goes on.
    styles->ApplyThemeChange();
    ExpectPushButtonPainted();
}

TEST(ThemedDrawing, ProviderAnswersFalseForUnknownClassesAndAMissingLibrary) {
    RegisterFoundationClasses();
    TThemedDrawing& provider = FoundationThemedDrawing();
    ThemeRestore restore;
    MemoryBitmap bmp(40, 40);
    TRect r(0, 0, 40, 40);
    auto expectRefused = [&](const wchar_t* className) {
        SCOPED_TRACE(testing::Message() << (className ? className : L"(null)"));
        SIZE size{-1, -1};
        EXPECT_FALSE(provider.DrawBackground(className, 1, 1, bmp.DC, r, nullptr));
        EXPECT_FALSE(provider.DrawBackground(className, 1, 1, bmp.DC, r, &r));
        EXPECT_FALSE(provider.DrawText(className, 1, 1, bmp.DC, L"Text", r, DT_SINGLELINE));
        EXPECT_FALSE(provider.GetPartSize(className, 1, 1, bmp.DC, size));
        EXPECT_EQ(size.cx, -1) << "size left alone";
        EXPECT_EQ(bmp.At(20, 20), MemoryBitmap::Fill) << "nothing drawn";
    };
    expectRefused(L"NoSuchThemeClass");
    expectRefused(nullptr);
    // A class the theme knows, twice (the second from the cache): drawn,
    // and its check mark sized, exactly when a theme is active (this Wine
    // may run with its own visual style or none).
    bool active = provider.ThemesActive();
    for (int i = 0; i < 2; ++i) {
        MemoryBitmap button(40, 40);
        EXPECT_EQ(provider.DrawBackground(L"BUTTON", BP_PUSHBUTTON, PBS_NORMAL, button.DC, r, nullptr), active);
        EXPECT_EQ(button.At(20, 20) != MemoryBitmap::Fill, active);
        SIZE mark{};
        EXPECT_EQ(provider.GetPartSize(L"BUTTON", BP_CHECKBOX, CBS_UNCHECKEDNORMAL, button.DC, mark), active);
        if (active) {
            EXPECT_GT(mark.cx, 0);
            EXPECT_GT(mark.cy, 0);
        }
    }

    // Without the library every answer is false, the themes are off and the
    // style services draw the classic look.
    apxpvs::FreeThemeLibrary();
    EXPECT_FALSE(provider.ThemesActive());
    EXPECT_FALSE(StyleServices()->GetEnabled());
    expectRefused(L"BUTTON");
    expectRefused(L"NoSuchThemeClass");
    ExpectPushButtonPainted();
}

}  // namespace
