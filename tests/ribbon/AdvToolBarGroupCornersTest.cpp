// A ribbon group's rounded corners show the page beside it as the page draws
// it: a paint into a bitmap comes out the same whether the ribbon shows on
// the screen, lies under another window, off the screen's edge or hidden.
#include <gtest/gtest.h>

#include "AdvToolBarPager.h"
#include "RibbonClasses.h"
#include "WindowTest.h"

using namespace testsupport;

namespace {

struct GroupOnPage {
    GroupOnPage() : Form(720, 200) {
        RegisterRibbonClasses();
        Pager = Create<TAdvToolBarPager>(Form.Form);
        Pager->SetAlign(alNone);
        Pager->SetParent(Form.Form);
        Pager->SetBounds(0, 0, 700, 130);
        Pager->Loaded();
        Pager->AddAdvPage(L"Script");
        Pager->SetActivePageIndex(0);
        Page = Pager->GetAdvPages(0);
        Group = Page->CreateAdvToolBar();
        Group->SetCaption(L"Units");
        Group->SetAutoSize(true);
        for (int i = 0; i < 2; ++i) {
            auto* b = Create<TAdvGlowButton>(Form.Form);
            b->SetCaption(L"Unit " + std::to_wstring(i));
            b->SetBounds(i * 70, 2, 60, 50);
            b->SetParent(Group);
        }
        Page->UpdateAllToolBars();
        Form.Raise();
        PumpPending();
    }
    ShownForm Form;
    TAdvToolBarPager* Pager = nullptr;
    TAdvPage* Page = nullptr;
    TAdvToolBar* Group = nullptr;
};

// The first pixel where two renders differ, as text ("" when none).
std::string FirstDifference(const MemoryBitmap& A, const MemoryBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return "size";
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            if (A.Pixel(x, y) != B.Pixel(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

}  // namespace

TEST(RibbonGroupCorners, ComeFromThePagesDrawingWhateverTheScreenShows) {
    GroupOnPage f;
    ASSERT_TRUE(f.Group->GetCurrentToolBarStyler()->GetRoundEdges());
    const int L = f.Group->GetLeft(), T = f.Group->GetTop(), H = f.Group->GetHeight();
    auto shown = RenderControl(f.Group);
    auto page = RenderControl(f.Page);
    // The rounded corners take what the page draws just left of the group.
    for (int y : {0, 1, H - 2, H - 1})
        EXPECT_EQ(shown->Pixel(0, y), page->Pixel(L - 1, T + y)) << "row " << y;
    // At the bottom the page's gradient is not the page's plain colour: the
    // corner tells the page's drawing from a fallback.
    EXPECT_NE(ColorToRGB(page->Pixel(L - 1, T + H - 1)), ColorToRGB(f.Page->GetColor()));

    // Another top-level window over the whole screen.
    HWND cover = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0,
                                 GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(cover);
    UpdateWindow(cover);
    PumpPending();
    auto covered = RenderControl(f.Group);
    DestroyWindow(cover);
    EXPECT_EQ(FirstDifference(*shown, *covered), "") << "covered";

    // The form off the screen's right edge, then hidden.
    f.Form->SetLeft(GetSystemMetrics(SM_CXSCREEN) - 20);
    PumpPending();
    auto offScreen = RenderControl(f.Group);
    EXPECT_EQ(FirstDifference(*shown, *offScreen), "") << "off the screen";
    f.Form->Hide();
    PumpPending();
    auto hidden = RenderControl(f.Group);
    EXPECT_EQ(FirstDifference(*shown, *hidden), "") << "hidden";
}
