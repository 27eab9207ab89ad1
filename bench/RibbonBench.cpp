// The ribbon's layout and painting: a pager with three pages of ten groups
// each (large and small auto-sized glow buttons), narrowed from 1,400 to 200
// pixels and widened back in 50-pixel steps, every page active in turn. Each
// width change runs the page's fitting passes (size steps, compacting,
// unfolding); each paint renders the pager and its active page into a memory
// bitmap.
//
//   bench_RibbonBench.exe [--runs N]
#include <windows.h>
#include <shellapi.h>

#include "AdvToolBarCompact.h"
#include "AdvToolBarPager.h"
#include "Forms.h"
#include "RibbonClasses.h"
#include "WindowTest.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double NowMs() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

void Report(const char* What, std::vector<double> Ms) {
    std::sort(Ms.begin(), Ms.end());
    double sum = 0;
    for (double m : Ms) sum += m;
    std::printf("%-44s median %8.3f ms  mean %8.3f ms  max %8.3f ms  (%zu)\n", What, Ms[Ms.size() / 2],
                sum / static_cast<double>(Ms.size()), Ms.back(), Ms.size());
}

TAdvToolBarPager* BuildRibbon(TForm* Form) {
    auto* pager = new TAdvToolBarPager(Form);
    pager->AfterConstruction();
    pager->SetAlign(alNone);
    pager->SetParent(Form);
    pager->SetBounds(0, 0, 1400, 130);
    pager->Loaded();
    for (int p = 0; p < 3; ++p) {
        pager->AddAdvPage(L"Page " + std::to_wstring(p + 1));
        pager->SetActivePageIndex(p);
        TAdvPage* page = pager->GetAdvPages(p);
        for (int g = 0; g < 10; ++g) {
            TAdvToolBar* group = page->CreateAdvToolBar();
            group->SetCaption(L"Group " + std::to_wstring(g + 1));
            group->SetAutoSize(true);
            bool large = g % 2 == 0;
            for (int b = 0; b < (large ? 3 : 4); ++b) {
                auto* button = new TAdvGlowButton(Form);
                button->AfterConstruction();
                button->SetCaption(L"Button " + std::to_wstring(b + 1));
                button->SetAutoSize(true);
                button->SetBounds(b * 80, 2, large ? 60 : 90, large ? 50 : 22);
                if (!large) button->SetButtonSizeState(bsLabel);
                button->SetParent(group);
            }
        }
        page->UpdateAllToolBars();
    }
    pager->SetActivePageIndex(0);
    return pager;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int runs = 3;
    for (int i = 1; i < argc; ++i)
        if (std::wstring(argv[i]) == L"--runs" && i + 1 < argc) runs = std::max(1, _wtoi(argv[++i]));
    if (!testsupport::CanMakeWindows()) {
        std::fprintf(stderr, "RibbonBench: no window can be made (error %lu); is there a display?\n",
                     static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    InitializeApplication();
    RegisterRibbonClasses();
    auto* form = CreateNew<TForm>(nullptr);
    form->SetBounds(0, 0, 1440, 240);
    form->Show();
    testsupport::PumpPending();
    double start = NowMs();
    TAdvToolBarPager* pager = BuildRibbon(form);
    std::printf("building 3 pages of 10 groups: %.3f ms\n", NowMs() - start);

    std::vector<double> layout, paint;
    int compactAt200 = 0;
    for (int run = 0; run < runs; ++run)
        for (int p = 0; p < 3; ++p) {
            pager->SetActivePageIndex(p);
            std::vector<int> widths;
            for (int w = 1400; w >= 200; w -= 50) widths.push_back(w);
            for (int w = 250; w <= 1400; w += 50) widths.push_back(w);
            for (int w : widths) {
                double t0 = NowMs();
                pager->SetWidth(w);
                layout.push_back(NowMs() - t0);
                double t1 = NowMs();
                auto bmp = testsupport::RenderControl(pager);
                auto page = testsupport::RenderControl(pager->GetActivePage());
                paint.push_back(NowMs() - t1);
                if (w == 200) {
                    TAdvPage* page0 = pager->GetActivePage();
                    for (int g = 0; g < page0->GetAdvToolBarCount(); ++g) compactAt200 += GetCompact(page0->GetAdvToolBars(g));
                }
            }
        }
    Report("one width change (fitting passes)", layout);
    Report("one paint (pager and active page)", paint);
    std::printf("compact groups at 200 px, all pages and runs: %d\n", compactAt200);
    delete form;
    return 0;
}
