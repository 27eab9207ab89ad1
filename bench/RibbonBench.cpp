// The ribbon's layout and painting: a pager with three pages of ten groups
// each (large and small auto-sized glow buttons), narrowed from 1,400 to 200
// pixels and widened back in 50-pixel steps, every page active in turn. Each
// width change runs the page's fitting passes (size steps, compacting,
// unfolding); each paint renders the pager and its active page into a memory
// bitmap.
//
// In the same run, a baseline: a plain form holding plain panels in the
// pager's and the pages' places, with as many standard push buttons (the
// system's button class) as the ribbon has glow buttons, in the rectangles
// the glow buttons take at each width. It is built, laid out (one pass that
// places the buttons where the ribbon put its own) and painted the same way,
// and the ribbon's figures are printed as ratios to it.
//
// Where the time goes: every control of the ribbon gets a timing window
// procedure, so each message it handles (painting, erasing, sizing, the rest)
// is timed by this program's own clock, with the time spent in nested timed
// messages taken out of its own. A group painted for the background of one of
// its buttons is counted apart from the group's own paint. The building is
// timed step by step.
//
// The pixels of every paint of the first run are hashed into one checksum,
// so two builds of the library can be compared for unchanged drawing.
//
//   bench_RibbonBench.exe [--runs N] [--no-routines]
#include <windows.h>
#include <shellapi.h>

#include "AdvToolBarCompact.h"
#include "AdvToolBarPager.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "RibbonClasses.h"
#include "StdCtrls.h"
#include "WindowTest.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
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

double Median(std::vector<double> Ms) {
    std::sort(Ms.begin(), Ms.end());
    return Ms.empty() ? 0 : Ms[Ms.size() / 2];
}

void Report(const char* What, std::vector<double> Ms) {
    std::sort(Ms.begin(), Ms.end());
    double sum = 0;
    for (double m : Ms) sum += m;
    std::printf("%-44s median %8.3f ms  mean %8.3f ms  max %8.3f ms  (%zu)\n", What, Ms[Ms.size() / 2],
                sum / static_cast<double>(Ms.size()), Ms.back(), Ms.size());
}

// --- routine timers ---------------------------------------------------------

// Inclusive and own time per routine name over a phase; a routine running
// inside another is taken out of the outer one's own time.
class TRoutineTimers {
public:
    void Enter(const std::string& Name) { FStack.push_back({Name, NowMs(), 0}); }
    void Leave() {
        TFrame f = FStack.back();
        FStack.pop_back();
        double elapsed = NowMs() - f.Start;
        TTotals& t = FTotals[f.Name];
        ++t.Calls;
        t.Own += elapsed - f.Nested;
        // A routine inside itself (a group painting a group) counts once.
        bool outer = std::none_of(FStack.begin(), FStack.end(), [&](const TFrame& o) { return o.Name == f.Name; });
        if (outer) t.Inclusive += elapsed;
        if (!FStack.empty()) FStack.back().Nested += elapsed;
    }
    bool Inside(const std::string& Prefix) const {
        return std::any_of(FStack.begin(), FStack.end(),
                           [&](const TFrame& f) { return f.Name.compare(0, Prefix.size(), Prefix) == 0; });
    }
    // Starts a phase: totals are kept from here until Report.
    void Start() {
        FTotals.clear();
        FPhaseStart = NowMs();
        FPhaseMs = 0;
    }
    void Pause() { FPhaseMs += NowMs() - FPhaseStart; }
    void Resume() { FPhaseStart = NowMs(); }
    // Prints the routines by own time, per operation of the phase.
    void Report(const char* Phase, int Operations) const {
        double n = std::max(1, Operations);
        std::vector<std::pair<std::string, TTotals>> rows(FTotals.begin(), FTotals.end());
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second.Own > b.second.Own; });
        double timed = 0;
        for (const auto& r : rows) timed += r.second.Own;
        std::printf("  %s, per operation (%d operations; %.3f ms each in all):\n", Phase, Operations, FPhaseMs / n);
        std::printf("    %-52s %8s %10s %10s\n", "routine", "calls", "own ms", "incl. ms");
        for (const auto& r : rows) {
            if (r.second.Own / n < 0.005 && r.second.Inclusive / n < 0.005) continue;
            std::printf("    %-52s %8.1f %10.3f %10.3f\n", r.first.c_str(), r.second.Calls / n, r.second.Own / n,
                        r.second.Inclusive / n);
        }
        std::printf("    %-52s %8s %10.3f\n", "outside every timed routine", "", (FPhaseMs - timed) / n);
    }

private:
    struct TFrame {
        std::string Name;
        double Start;
        double Nested;
    };
    struct TTotals {
        long Calls = 0;
        double Own = 0;
        double Inclusive = 0;
    };
    std::vector<TFrame> FStack;
    std::map<std::string, TTotals> FTotals;
    double FPhaseStart = 0;
    double FPhaseMs = 0;
};

TRoutineTimers Timers;
bool TimeRoutines = false;

struct TScopedTimer {
    explicit TScopedTimer(const std::string& Name) {
        if (TimeRoutines) Timers.Enter(Name);
    }
    ~TScopedTimer() {
        if (TimeRoutines) Timers.Leave();
    }
};

const char* MessageName(UINT Msg) {
    switch (Msg) {
    case WM_PAINT: return "WM_PAINT";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_PRINTCLIENT: return "WM_PRINTCLIENT";
    case WM_NCPAINT: return "WM_NCPAINT";
    case WM_WINDOWPOSCHANGING: return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_SIZE: return "WM_SIZE";
    case WM_MOVE: return "WM_MOVE";
    case WM_NCCALCSIZE: return "WM_NCCALCSIZE";
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_CREATE: return "WM_CREATE";
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_SETFONT: return "WM_SETFONT";
    default: return Msg >= 0xB000 && Msg < 0xC000 ? "CM_/CN_ messages" : "other messages";
    }
}

std::string KindOf(TControl* C) {
    if (dynamic_cast<TAdvToolBarPager*>(C)) return "pager";
    if (dynamic_cast<TAdvPage*>(C)) return "page";
    if (dynamic_cast<TAdvCustomToolBar*>(C)) return "group";
    if (dynamic_cast<TAdvCustomGlowButton*>(C)) return "glow button";
    String n = C->ClassName();
    return std::string(n.begin(), n.end());
}

// Times every message of one control, then hands it to the procedure the
// control had.
struct TWindowProcTimer {
    TControl* Control = nullptr;
    TWndMethod Previous;
    std::string Kind;
    void Proc(TMessage& Message) {
        if (!TimeRoutines) {
            Previous(Message);
            return;
        }
        std::string name = Kind + " " + MessageName(Message.Msg);
        if ((Message.Msg == WM_PAINT || Message.Msg == WM_ERASEBKGND || Message.Msg == WM_PRINTCLIENT) &&
            Kind != "glow button" && Timers.Inside("glow button WM_PAINT"))
            name += " (a button's background)";
        Timers.Enter(name);
        Previous(Message);
        Timers.Leave();
    }
};

std::map<TControl*, TWindowProcTimer*> Hooked;

void HookControl(TControl* C) {
    auto it = Hooked.find(C);
    // A control freed since, whose memory holds a new one, is hooked anew.
    if (it != Hooked.end() && C->WindowProc == TWndMethod(it->second, &TWindowProcTimer::Proc)) return;
    auto* hook = new TWindowProcTimer;  // kept to the end of the program
    hook->Control = C;
    hook->Previous = C->WindowProc;
    hook->Kind = KindOf(C);
    C->WindowProc = TWndMethod(hook, &TWindowProcTimer::Proc);
    Hooked[C] = hook;
}

void HookTree(TComponent* Root) {
    if (auto* c = dynamic_cast<TControl*>(Root)) HookControl(c);
    if (auto* w = dynamic_cast<TWinControl*>(Root))
        for (int i = 0; i < w->GetControlCount(); ++i) HookTree(w->GetControl(i));
    for (int i = 0; i < Root->ComponentCount(); ++i) HookTree(Root->Components(i));
}

// Counts the glow buttons' measures outside their paints: a size step asks
// each button its size in a state before it gives it that state.
struct TBenchGlowButton : TAdvGlowButton {
    using TAdvGlowButton::TAdvGlowButton;
    static inline long Measures = 0;

protected:
    void DoGlyph(TBitmap* Glyph) override {
        if (TimeRoutines && !Timers.Inside("glow button WM_PAINT")) ++Measures;
        TAdvGlowButton::DoGlyph(Glyph);
    }
};

// --- the ribbon ---------------------------------------------------------------

const int kPages = 3, kGroups = 10;
bool IsLargeGroup(int G) { return G % 2 == 0; }
int ButtonsIn(int G) { return IsLargeGroup(G) ? 3 : 4; }

TAdvToolBarPager* BuildRibbon(TForm* Form, std::vector<std::vector<TAdvGlowButton*>>& Buttons) {
    TAdvToolBarPager* pager;
    {
        TScopedTimer t("build: pager made and placed");
        pager = new TAdvToolBarPager(Form);
        pager->AfterConstruction();
        pager->SetAlign(alNone);
        pager->SetParent(Form);
        pager->SetBounds(0, 0, 1400, 130);
        pager->Loaded();
    }
    Buttons.assign(kPages, {});
    for (int p = 0; p < kPages; ++p) {
        {
            TScopedTimer t("build: AddAdvPage, SetActivePageIndex");
            pager->AddAdvPage(L"Page " + std::to_wstring(p + 1));
            pager->SetActivePageIndex(p);
        }
        TAdvPage* page = pager->GetAdvPages(p);
        for (int g = 0; g < kGroups; ++g) {
            TAdvToolBar* group;
            {
                TScopedTimer t("build: CreateAdvToolBar, caption, AutoSize");
                group = page->CreateAdvToolBar();
                group->SetCaption(L"Group " + std::to_wstring(g + 1));
                group->SetAutoSize(true);
            }
            bool large = IsLargeGroup(g);
            // The buttons join inside the group's update bracket: the group
            // lays them out once, when it closes.
            group->BeginUpdate();
            for (int b = 0; b < ButtonsIn(g); ++b) {
                TAdvGlowButton* button;
                {
                    TScopedTimer t("build: glow button made, caption, bounds");
                    button = new TBenchGlowButton(Form);
                    button->AfterConstruction();
                    button->SetCaption(L"Button " + std::to_wstring(b + 1));
                    button->SetAutoSize(true);
                    button->SetBounds(b * 80, 2, large ? 60 : 90, large ? 50 : 22);
                    if (!large) button->SetButtonSizeState(bsLabel);
                }
                {
                    TScopedTimer t("build: glow button SetParent (into its group)");
                    button->SetParent(group);
                }
                Buttons[p].push_back(button);
            }
            TScopedTimer t("build: group EndUpdate (lays its buttons out)");
            group->EndUpdate();
        }
        TScopedTimer t("build: UpdateAllToolBars");
        page->UpdateAllToolBars();
    }
    TScopedTimer t("build: SetActivePageIndex(0)");
    pager->SetActivePageIndex(0);
    return pager;
}

// --- the baseline -------------------------------------------------------------

struct TPlainRibbon {
    TForm* Form = nullptr;
    TPanel* Pager = nullptr;
    std::vector<TPanel*> Pages;
    std::vector<std::vector<TButton*>> Buttons;
};

TPanel* PlainPanel(TComponent* Owner, TWinControl* Parent, const TRect& R) {
    auto* panel = new TPanel(Owner);
    panel->AfterConstruction();
    panel->SetBevelOuter(bvNone);
    panel->SetShowCaption(false);
    panel->SetBounds(R.Left, R.Top, R.Width(), R.Height());
    panel->SetParent(Parent);
    return panel;
}

// As many push buttons per page as the ribbon's page has glow buttons, first
// where the glow buttons were made.
void BuildPlain(TPlainRibbon& Plain, TForm* Form, const TRect& PagerRect, const TRect& PageRect) {
    Plain.Form = Form;
    Plain.Pager = PlainPanel(Form, Form, PagerRect);
    Plain.Buttons.assign(kPages, {});
    for (int p = 0; p < kPages; ++p) {
        TPanel* page = PlainPanel(Form, Plain.Pager, PageRect);
        page->SetVisible(p == 0);
        Plain.Pages.push_back(page);
        int x = 4;
        for (int g = 0; g < kGroups; ++g) {
            bool large = IsLargeGroup(g);
            for (int b = 0; b < ButtonsIn(g); ++b) {
                auto* button = new TButton(Form);
                button->AfterConstruction();
                button->SetCaption(L"Button " + std::to_wstring(b + 1));
                button->SetBounds(x + b * 80, 2, large ? 60 : 90, large ? 50 : 22);
                button->SetParent(page);
                button->HandleNeeded();
                Plain.Buttons[p].push_back(button);
            }
            x += 120;
        }
    }
}

// Where each glow button of a page lies on its page (empty where it shows
// not on the page: hidden, or moved into a compact group's window).
std::vector<TRect> ButtonRects(TAdvPage* Page, const std::vector<TAdvGlowButton*>& Buttons) {
    std::vector<TRect> rects;
    for (TAdvGlowButton* b : Buttons) {
        TWinControl* group = b->GetParent();
        if (!b->GetVisible() || !group || !group->GetVisible() || group->GetParent() != Page) {
            rects.push_back(TRect());
            continue;
        }
        int x = group->GetLeft() + b->GetLeft(), y = group->GetTop() + b->GetTop();
        rects.push_back(TRect(x, y, x + b->GetWidth(), y + b->GetHeight()));
    }
    return rects;
}

// One layout pass: the page and its buttons take the ribbon's places.
void LayOutPlain(TPlainRibbon& Plain, int PageIndex, int PagerWidth, const TRect& PageRect,
                 const std::vector<TRect>& Rects) {
    Plain.Pager->SetWidth(PagerWidth);
    TPanel* page = Plain.Pages[PageIndex];
    page->SetBounds(PageRect.Left, PageRect.Top, PageRect.Width(), PageRect.Height());
    for (size_t i = 0; i < Rects.size(); ++i) {
        TButton* b = Plain.Buttons[PageIndex][i];
        const TRect& r = Rects[i];
        if (r.Width() <= 0) {
            b->SetVisible(false);
            continue;
        }
        b->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        b->SetVisible(true);
    }
}

void ShowPlainPage(TPlainRibbon& Plain, int PageIndex) {
    for (int p = 0; p < kPages; ++p) Plain.Pages[p]->SetVisible(p == PageIndex);
}

// --- pixels -------------------------------------------------------------------

uint64_t HashBitmap(const testsupport::MemoryBitmap& Bmp, uint64_t H) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = Bmp.Width();
    bi.bmiHeader.biHeight = -Bmp.Height();
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> bits(static_cast<size_t>(Bmp.Width()) * Bmp.Height());
    GetDIBits(Bmp.DC(), Bmp.Bitmap(), 0, Bmp.Height(), bits.data(), &bi, DIB_RGB_COLORS);
    for (uint32_t px : bits) {
        H ^= px & 0xFFFFFF;
        H *= 1099511628211ull;
    }
    return H;
}

// The figures of a sweep: every page active in turn, each narrowed and widened
// back, the ribbon and the plain form laid out and painted at each width.
struct TSweep {
    std::vector<double> Layout, Paint, PlainLayout, PlainPaint;
    int CompactAt200 = 0;
    uint64_t Pixels = 1469598103934665603ull;
};

void Sweep(TForm* Form, TAdvToolBarPager* Pager, const std::vector<std::vector<TAdvGlowButton*>>& Glow,
           TPlainRibbon& Plain, TSweep& S, bool Timed, TRoutineTimers& LayoutTimers, TRoutineTimers& PaintTimers) {
    for (int p = 0; p < kPages; ++p) {
        Pager->SetActivePageIndex(p);
        ShowPlainPage(Plain, p);
        testsupport::PumpPending();
        if (Timed) HookTree(Form);
        std::vector<int> widths;
        for (int w = 1400; w >= 200; w -= 50) widths.push_back(w);
        for (int w = 250; w <= 1400; w += 50) widths.push_back(w);
        for (int w : widths) {
            TimeRoutines = Timed;
            std::swap(Timers, LayoutTimers);
            Timers.Resume();
            double t0 = NowMs();
            Pager->SetWidth(w);
            S.Layout.push_back(NowMs() - t0);
            Timers.Pause();
            std::swap(Timers, LayoutTimers);
            TimeRoutines = false;
            // The paints the width change left pending run here, as the
            // message loop would run them, so that what shows on the screen
            // is the same however the ribbon put off its paints (a group's
            // rounded corners take the colour the page shows beside them).
            testsupport::PumpPending();
            TimeRoutines = Timed;

            std::swap(Timers, PaintTimers);
            Timers.Resume();
            double t1 = NowMs();
            auto bmp = testsupport::RenderControl(Pager);
            auto pageBmp = testsupport::RenderControl(Pager->GetActivePage());
            S.Paint.push_back(NowMs() - t1);
            Timers.Pause();
            std::swap(Timers, PaintTimers);
            TimeRoutines = false;
            S.Pixels = HashBitmap(*pageBmp, HashBitmap(*bmp, S.Pixels));

            TAdvPage* page = Pager->GetActivePage();
            const TRect pr(page->GetLeft(), page->GetTop(), page->GetLeft() + page->GetWidth(),
                           page->GetTop() + page->GetHeight());
            std::vector<TRect> rects = ButtonRects(page, Glow[p]);
            double t2 = NowMs();
            LayOutPlain(Plain, p, w, pr, rects);
            S.PlainLayout.push_back(NowMs() - t2);
            double t3 = NowMs();
            auto plainBmp = testsupport::RenderControl(Plain.Pager);
            auto plainPageBmp = testsupport::RenderControl(Plain.Pages[p]);
            S.PlainPaint.push_back(NowMs() - t3);

            if (w == 200)
                for (int g = 0; g < page->GetAdvToolBarCount(); ++g) S.CompactAt200 += GetCompact(page->GetAdvToolBars(g));
            // New controls (a compact group's button and window) are timed
            // from the next width on.
            if (Timed) HookTree(Form);
        }
    }
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int runs = 3;
    bool routines = true;
    for (int i = 1; i < argc; ++i) {
        std::wstring a = argv[i];
        if (a == L"--runs" && i + 1 < argc) runs = std::max(1, _wtoi(argv[++i]));
        if (a == L"--no-routines") routines = false;
    }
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

    // Building, the ribbon and then the plain form; the ribbon's steps are
    // timed (a few hundred timers, nothing per message).
    std::vector<std::vector<TAdvGlowButton*>> glow;
    TimeRoutines = true;
    Timers.Start();
    double start = NowMs();
    TAdvToolBarPager* pager = BuildRibbon(form, glow);
    double buildRibbon = NowMs() - start;
    Timers.Pause();
    TimeRoutines = false;
    const TRoutineTimers buildTimers = Timers;
    testsupport::PumpPending();
    const TRect pagerRect(pager->GetLeft(), pager->GetTop(), pager->GetLeft() + pager->GetWidth(),
                          pager->GetTop() + pager->GetHeight());
    TAdvPage* page0 = pager->GetActivePage();
    const TRect pageRect0(page0->GetLeft(), page0->GetTop(), page0->GetLeft() + page0->GetWidth(),
                          page0->GetTop() + page0->GetHeight());

    auto* plainForm = CreateNew<TForm>(nullptr);
    plainForm->SetBounds(0, 260, 1440, 240);
    plainForm->Show();
    testsupport::PumpPending();
    TPlainRibbon plain;
    start = NowMs();
    BuildPlain(plain, plainForm, pagerRect, pageRect0);
    double buildPlain = NowMs() - start;
    testsupport::PumpPending();

    // The figures come from sweeps without the per-message timers; one more
    // sweep with them says where the time goes.
    TSweep figures;
    TRoutineTimers layoutTimers, paintTimers;
    uint64_t firstPixels = 0;
    for (int run = 0; run < runs; ++run) {
        TSweep s;
        Sweep(form, pager, glow, plain, s, false, layoutTimers, paintTimers);
        if (run == 0) firstPixels = s.Pixels;
        figures.Layout.insert(figures.Layout.end(), s.Layout.begin(), s.Layout.end());
        figures.Paint.insert(figures.Paint.end(), s.Paint.begin(), s.Paint.end());
        figures.PlainLayout.insert(figures.PlainLayout.end(), s.PlainLayout.begin(), s.PlainLayout.end());
        figures.PlainPaint.insert(figures.PlainPaint.end(), s.PlainPaint.begin(), s.PlainPaint.end());
        figures.CompactAt200 += s.CompactAt200;
    }

    std::printf("building 3 pages of 10 groups: %.3f ms\n", buildRibbon);
    Report("one width change (fitting passes)", figures.Layout);
    Report("one paint (pager and active page)", figures.Paint);
    std::printf("compact groups at 200 px, all pages and runs: %d\n", figures.CompactAt200);
    std::printf("pixels of the first sweep's paints: checksum %016llx\n", static_cast<unsigned long long>(firstPixels));

    std::printf("\nbaseline: a plain form, %zu push buttons per page in the glow buttons' rectangles\n",
                plain.Buttons[0].size());
    std::printf("building 3 pages of push buttons: %.3f ms\n", buildPlain);
    Report("one layout pass (pager, page, buttons)", figures.PlainLayout);
    Report("one paint (pager panel and active page)", figures.PlainPaint);

    const double mPaint = Median(figures.Paint), mLayout = Median(figures.Layout),
                 mPlainPaint = Median(figures.PlainPaint), mPlainLayout = Median(figures.PlainLayout);
    std::printf("\nratios to the baseline (medians):\n");
    std::printf("  building        ribbon / plain form's building  %7.2f   (goal 5 or less)\n",
                buildRibbon / buildPlain);
    std::printf("  paint           ribbon / plain paint            %7.2f   (goal 2 or less)\n", mPaint / mPlainPaint);
    std::printf("  width change    ribbon / plain paint            %7.2f   (goal 1 or less)\n", mLayout / mPlainPaint);
    std::printf("  width change    ribbon / plain layout pass      %7.2f\n", mLayout / mPlainLayout);

    if (routines) {
        TSweep timed;
        layoutTimers.Start();
        layoutTimers.Pause();
        paintTimers.Start();
        paintTimers.Pause();
        TBenchGlowButton::Measures = 0;
        Sweep(form, pager, glow, plain, timed, true, layoutTimers, paintTimers);
        const long measures = TBenchGlowButton::Measures;
        // One size measure of a glow button, apart: each button of the first
        // page asked its size in each state.
        std::vector<double> measure;
        for (TAdvGlowButton* b : glow[0])
            for (TButtonSizeState s : {bsGlyph, bsLabel, bsLarge}) {
                int w = 0, h = 0;
                double t = NowMs();
                b->GetButtonSize(s, w, h);
                measure.push_back(NowMs() - t);
            }
        const int ops = static_cast<int>(timed.Layout.size());
        std::printf("\nwhere the time goes (this program's own timers, in one more sweep; own time leaves out\n"
                    "the timed routines nested in it):\n");
        buildTimers.Report("building", 1);
        layoutTimers.Report("one width change", ops);
        std::printf("    %-52s %8.1f\n", "glow button size measures outside its paint", double(measures) / ops);
        std::printf("    %-52s %8s %10.3f\n", "one size measure (GetButtonSize) apart, median", "", Median(measure));
        paintTimers.Report("one paint", ops);
    }
    delete plainForm;
    delete form;
    return 0;
}
