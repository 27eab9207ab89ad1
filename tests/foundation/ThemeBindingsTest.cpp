#include <gtest/gtest.h>

#include <cstring>

#include "AdvDWM.h"
#include "AdvSharedDraw.h"
#include "GlassFrame.h"
#include "apxpvs.h"

namespace {

// The system's theme library is bound on first use; each test that rebinds
// something else puts it back.
struct ThemeRestore {
    ~ThemeRestore() {
        apxpvs::FreeThemeLibrary();
        apxpvs::LoadThemeLibrary();
    }
};

TEST(ThemeBindings, OneBindingLoadsTheSystemLibraryOnFirstUseForEveryCaller) {
    ASSERT_TRUE(apxpvs::ThemeLibraryBound());
    ASSERT_TRUE(apxpvs::ThemeLibLoaded);
    EXPECT_EQ(apxpvs::LoadCount(), 1);
    EXPECT_TRUE(apxpvs::ThemeBindFailure().empty());
    EXPECT_STREQ(apxpvs::ThemeEntryNames[0], "OpenThemeData");
    EXPECT_STREQ(apxpvs::ThemeEntryNames[43], "GetThemePartSize");
    EXPECT_STREQ(apxpvs::ThemeEntryNames[45], "EnableTheming");
    EXPECT_TRUE(apxpvs::GetThemePartSize && apxpvs::EnableTheming && apxpvs::GetThemeSysFont);

    // The bound entries are the system's: the theme font query answers.
    HWND wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(wnd);
    HTHEME theme = apxpvs::OpenThemeData(wnd, L"WINDOW");
    if (apxpvs::IsThemeActive()) {
        ASSERT_TRUE(theme);
        LOGFONTW font{};
        EXPECT_EQ(apxpvs::GetThemeSysFont(theme, 801 /* caption font */, &font), S_OK);
        EXPECT_EQ(apxpvs::CloseThemeData(theme), S_OK);
    }
    DestroyWindow(wnd);
}

TEST(ThemeBindings, MissingLibraryOrEntryLeavesThemesOff) {
    ThemeRestore restore;
    struct Case {
        const wchar_t* library;
        const wchar_t* failure;
    } cases[] = {
        {L"no-such-theme-library.dll", L""},
        // A library that lacks the table's first entry.
        {L"kernel32.dll", L"Assertion failure (apxpvs, line 1552)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.library);
        apxpvs::FreeThemeLibrary();
        apxpvs::LoadThemeLibrary(c.library);
        EXPECT_FALSE(apxpvs::ThemeLibLoaded);
        EXPECT_EQ(apxpvs::LoadCount(), 0);
        EXPECT_EQ(apxpvs::ThemeBindFailure(), c.failure);
        EXPECT_EQ(apxpvs::OpenThemeData, nullptr);
        EXPECT_EQ(apxpvs::GetThemeSysFont, nullptr);
        EXPECT_EQ(apxpvs::ThemeLibrary, nullptr);
        RECT r{0, 0, 10, 10};
        EXPECT_EQ(apxpvs::DrawThemeTextEx(nullptr, nullptr, 0, 0, L"x", 1, 0, &r, nullptr), E_NOTIMPL);
    }
}

TEST(ThemeBindings, DrawThemeTextExFollowsTheLoadedLibrary) {
    ThemeRestore restore;
    while (apxpvs::LoadCount() > 0) apxpvs::UnloadThemeLibrary();
    EXPECT_FALSE(apxpvs::ThemeLibLoaded);
    RECT r{0, 0, 10, 10};
    DTTOPTS opts{};
    opts.dwSize = sizeof opts;
    EXPECT_EQ(apxpvs::DrawThemeTextEx(nullptr, nullptr, 0, 0, L"x", 1, 0, &r, &opts), E_NOTIMPL);

    // Once loaded the call reaches the system (which refuses a null theme),
    // and again after an unload and reload: the old address is not kept.
    for (int round = 0; round < 2; ++round) {
        apxpvs::LoadThemeLibrary();
        ASSERT_TRUE(apxpvs::ThemeLibLoaded);
        EXPECT_NE(apxpvs::DrawThemeTextEx(nullptr, nullptr, 0, 0, L"x", 1, 0, &r, &opts), E_NOTIMPL);
        apxpvs::LoadThemeLibrary();  // loaded already: no second load taken
        EXPECT_EQ(apxpvs::LoadCount(), 1);
        apxpvs::UnloadThemeLibrary();
        EXPECT_EQ(apxpvs::LoadCount(), 0);
        EXPECT_FALSE(apxpvs::ThemeLibLoaded);
        EXPECT_EQ(apxpvs::DrawThemeTextEx(nullptr, nullptr, 0, 0, L"x", 1, 0, &r, &opts), E_NOTIMPL);
    }
}

struct DwmRestore {
    ~DwmRestore() { AdvDWM::SetDwmLibraryName(L"DWMAPI.DLL"); }
};

TEST(DesktopComposition, BoundEntriesAnswerAndOldSystemsHaveNoComposition) {
    DwmRestore restore;
    ASSERT_TRUE(AdvDWM::LoadDwmLibrary());
    BOOL enabled = TRUE;
    ASSERT_EQ(AdvDWM::DwmIsCompositionEnabled(&enabled), S_OK);
    EXPECT_EQ(AdvDWM::DwmCompositionEnabled(), AdvDWM::Win32MajorVersion() >= 6 && enabled);

    HWND wnd = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(wnd);
    MARGINS margins{1, 1, 1, 1};
    HRESULT first = AdvDWM::DwmExtendFrameIntoClientArea(wnd, &margins);
    EXPECT_NE(first, E_NOTIMPL);
    EXPECT_EQ(AdvDWM::DwmExtendFrameIntoClientArea(wnd, &margins), first);
    LRESULT result = 0;
    AdvDWM::DwmDefWindowProc(wnd, WM_NCHITTEST, 0, 0, &result);  // reaches the system without fault
    DestroyWindow(wnd);

    {
        AdvDWM::TWin32MajorVersionStandIn old(5);
        EXPECT_FALSE(AdvDWM::DwmCompositionEnabled());
    }
    EXPECT_EQ(AdvDWM::Win32MajorVersionStandIn(), 0u);
}

TEST(DesktopComposition, OneStandInAnswersForEveryGlassPathAndGoesWithItsScope) {
    DwmRestore restore;
    AdvDWM::TWin32MajorVersionStandIn modern(10);
    const bool real = DwmLibrary::CompositionEnabled();
    for (int answer : {0, 1}) {
        DwmLibrary::TCompositionStandIn standIn(answer);
        EXPECT_EQ(DwmLibrary::CompositionEnabled(), answer == 1);
        EXPECT_EQ(TGlassFrame::CompositionEnabled(), answer == 1);
        EXPECT_EQ(AdvDWM::DwmCompositionEnabled(), answer == 1);
        EXPECT_EQ(IsGlassCompositionOn(), answer == 1);
        EXPECT_EQ(DwmCompositionFlag(), answer == 1);
    }
    EXPECT_EQ(DwmLibrary::CompositionStandIn(), -1);
    EXPECT_EQ(DwmLibrary::CompositionEnabled(), real);
    // An old system has no composition, whatever stands in for the desktop.
    DwmLibrary::TCompositionStandIn on(1);
    AdvDWM::TWin32MajorVersionStandIn old(5);
    EXPECT_FALSE(AdvDWM::DwmCompositionEnabled());
}

TEST(DesktopComposition, MissingLibraryGivesTheFallbacksAndIsLookedForAgain) {
    DwmRestore restore;
    AdvDWM::SetDwmLibraryName(L"no-such-dwm-library.dll");
    LRESULT result = 7;
    EXPECT_FALSE(AdvDWM::DwmDefWindowProc(nullptr, WM_NCHITTEST, 0, 0, &result));
    MARGINS margins{};
    EXPECT_EQ(AdvDWM::DwmExtendFrameIntoClientArea(nullptr, &margins), E_NOTIMPL);
    BOOL enabled = TRUE;
    EXPECT_EQ(AdvDWM::DwmIsCompositionEnabled(&enabled), E_NOTIMPL);
    AdvDWM::TWin32MajorVersionStandIn modern(10);
    EXPECT_FALSE(AdvDWM::DwmCompositionEnabled());
    // One binding serves the program: the framework's glass frame sees it too.
    EXPECT_FALSE(TGlassFrame::CompositionEnabled());
    EXPECT_EQ(DwmLibrary::Load(), nullptr);

    // A library that lacks the entries: the library is held, the entries fail.
    AdvDWM::SetDwmLibraryName(L"kernel32.dll");
    EXPECT_EQ(AdvDWM::DwmIsCompositionEnabled(&enabled), E_NOTIMPL);
    EXPECT_TRUE(AdvDWM::LoadDwmLibrary());

    // The library appears later: found on the next call.
    AdvDWM::SetDwmLibraryName(L"DWMAPI.DLL");
    EXPECT_EQ(AdvDWM::DwmIsCompositionEnabled(&enabled), S_OK);
}

}  // namespace
