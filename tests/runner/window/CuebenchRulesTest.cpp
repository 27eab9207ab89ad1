// The window's rules that need no window, as tables.
#include <gtest/gtest.h>

#include "MissingFaces.h"
#include "AdvGDIP.h"
#include "AdvOfficePager.h"
#include "CuebenchMain.h"
#include "WindowTest.h"

namespace {

TEST(CuebenchRules, Caption) {
    struct Case {
        const wchar_t* file;
        const wchar_t* caption;
    } cases[] = {
        {L"", L" - Tervane Cuebench"},
        {L"C:\\Tests\\Burn-in.qvcmds", L"Burn-in - Tervane Cuebench"},
        {L"D:\\a.b\\script", L"script - Tervane Cuebench"},  // no period after the last delimiter
        {L"C:script.x.qvcmds", L"script.x - Tervane Cuebench"},
        {L"New Script", L"New Script - Tervane Cuebench"},
        {L"rel/dir/name.qvcmds", L"name - Tervane Cuebench"},
    };
    for (const Case& c : cases) EXPECT_EQ(ScriptCaption(c.file), c.caption) << c.file;
}

TEST(CuebenchRules, RecentTitleAndDuplicate) {
    EXPECT_EQ(RecentTitle(L"C:\\Tests\\A.qvcmds"), L"A");
    EXPECT_EQ(RecentTitle(L"*.qvcmds"), L"*");
    struct Case {
        std::vector<String> paths;  // after the insert at 0
        const wchar_t* path;
        int deleted;
    } cases[] = {
        {{L"A"}, L"A", -1},                          // first entry
        {{L"A", L"B"}, L"A", -1},                    // new path
        {{L"A", L"B", L"A"}, L"A", 2},               // moved to the head
        {{L"A", L"A", L"B", L"A"}, L"A", 1},         // only the first duplicate
        {{L"c:\\x.qvcmds", L"C:\\X.qvcmds"}, L"c:\\x.qvcmds", -1},  // case counts
    };
    for (const Case& c : cases) EXPECT_EQ(RecentDuplicate(c.paths, c.path), c.deleted) << c.path;
}

TEST(CuebenchRules, ScriptNames) {
    EXPECT_FALSE(IsScriptName(L""));
    EXPECT_FALSE(IsScriptName(L"*.qvcmds"));
    EXPECT_FALSE(IsScriptName(L"C:\\a?.qvcmds"));
    EXPECT_TRUE(IsScriptName(L"C:\\Tests\\Burn-in.qvcmds"));
}

TEST(CuebenchRules, UnitLineCut) {
    struct Case {
        const wchar_t* line;
        const wchar_t* entry;
    } cases[] = {
        {L"2: Rack - Qv - 10.0.0.5 - 2100", L"2: Rack "},
        {L"1: A - B - Qv - 10.0.0.5 - 2100", L"1: A "},  // cut at its own first " - "
        {L"1:  - Qv - 10.0.0.5 - 2100", L"1:  "},
        {L"?Unit?", L""},
        {L"3: x-y", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(ActionUnitEntry(c.line), c.entry) << c.line;
}

TEST(CuebenchRules, AddressKeys) {
    for (wchar_t k : String(L"0123456789.\b")) EXPECT_TRUE(IsAddressKey(k)) << int(k);
    for (wchar_t k : String(L"a,: -/Z\r\t")) EXPECT_FALSE(IsAddressKey(k)) << int(k);
}

// Two steps of 3 and 2 seconds: what each tick shows and does.
TEST(CuebenchRules, Countdown) {
    struct Case {
        uint32_t left;
        int32_t selected;
        bool loop;
        uint32_t shown;
        bool next;
        int32_t nextStep;
        bool finished;
    } cases[] = {
        {3, 0, false, 2, false, 0, false},
        {2, 0, false, 1, false, 0, false},
        {1, 0, false, 0, true, 1, false},   // step 1 starts (then loads its 2 seconds)
        {1, 1, false, 0, false, 0, true},   // the last step ends the script
        {1, 1, true, 0, true, 0, false},    // with Loop the first step comes again
        {0, 0, false, 0, true, 1, false},   // a step of 0 seconds ends at its first tick
        {5, 7, false, 4, false, 0, false},  // counting ignores the selection
        {1, -1, false, 0, true, 0, false},  // nothing selected: step 0 next
    };
    for (const Case& c : cases) {
        TStepTick t = StepTimerTick(c.left, c.selected, 2, c.loop);
        EXPECT_EQ(t.SecondsLeft, c.shown) << c.left << "/" << c.selected;
        EXPECT_EQ(t.NextStep, c.next) << c.left << "/" << c.selected;
        if (c.next) {
            EXPECT_EQ(t.Next, c.nextStep) << c.left << "/" << c.selected;
        }
        EXPECT_EQ(t.Finished, c.finished) << c.left << "/" << c.selected;
    }
    EXPECT_TRUE(StepTimerTick(1, 0, 0, true).NextStep);   // an empty list loops onto nothing
    EXPECT_TRUE(StepTimerTick(1, 0, 0, false).Finished);
    EXPECT_EQ(StepSeconds(-1), 0u);
    EXPECT_EQ(StepSeconds(0), 0u);
    EXPECT_EQ(StepSeconds(42), 42u);
}

}  // namespace

#include "ImgList.h"
#include "ToolbarImages.h"
#include "WindowTest.h"

namespace {

// The drawn images at the indexes the actions name: probed, not compared.
TEST(ToolbarImages, TheGlyphsTheWindowNamesAreDrawnWhereItLooks) {
    TImageList list(nullptr);
    DrawToolbarImages(&list);
    ASSERT_EQ(list.GetCount(), ToolbarImageCount);
    auto pixel = [&](int index, int x, int y) {
        testsupport::MemoryBitmap bmp(16, 16, clWhite);
        TCanvas canvas;
        canvas.SetHandle(bmp.DC());
        list.Draw(&canvas, 0, 0, index);
        canvas.SetHandle(nullptr);
        GdiFlush();
        return bmp.Pixel(x, y);
    };
    auto greenish = [](TColor c) { return GetGValue(c) > GetRValue(c) + 60 && GetGValue(c) > GetBValue(c) + 60; };
    auto reddish = [](TColor c) { return GetRValue(c) > GetGValue(c) + 100 && GetRValue(c) > GetBValue(c) + 100; };
    auto bluish = [](TColor c) { return GetBValue(c) > GetRValue(c) + 60; };
    EXPECT_TRUE(greenish(pixel(tiAdd, 7, 7)));     // the plus
    EXPECT_TRUE(greenish(pixel(tiRun, 6, 8)));     // the triangle
    EXPECT_TRUE(reddish(pixel(tiDelete, 8, 8)));   // the cross
    EXPECT_TRUE(bluish(pixel(tiMoveUp, 8, 10)));   // the shaft of the arrow
    EXPECT_TRUE(bluish(pixel(tiMoveDown, 8, 4)));
    EXPECT_TRUE(bluish(pixel(tiSave, 2, 8)));      // the disk's body
    // Corners are transparent: the white beneath shows.
    for (int i : {tiAdd, tiOpen, tiSave, tiDuplicate, tiDelete, tiRun, tiMoveDown, tiMoveUp, tiInsertBefore})
        EXPECT_EQ(pixel(i, 15, 0), clWhite) << i;
    EXPECT_EQ(pixel(3, 8, 8), clWhite);  // an index nobody names stays empty
}

}  // namespace

// The office pager's tab caption with a face that is not installed, on a
// system without the usual faces: an installed face draws it.
TEST(FontFallback, APagerTabCaptionInAMissingFaceIsStillDrawn) {
    testsupport::MemoryBitmap bmp(160, 40, clWhite);
    TCanvas canvas;
    canvas.SetHandle(bmp.DC());
    TFont font;
    font.SetName(L"No Such Face 9431");
    font.SetSize(12);
    font.SetColor(clBlack);
    {
        TGPFaceMissingStandIn missing(&testsupport::UsualFacesMissing);
        DrawPagerText(&canvas, 0, TRect(4, 4, 156, 36), L"WWWWWWWW", L"", &font, true, true, aaAntiAlias, tpTop,
                      false, false);
    }
    canvas.SetHandle(nullptr);
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) {
            TColor c = bmp.Pixel(x, y);
            if ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 100) ++dark;
        }
    EXPECT_GT(dark, 20);
}
