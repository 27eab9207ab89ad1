// The robustness test's generator, run long: hostile reply streams against
// Vantlink's connection class and against the runner's unit worker, blocked
// units disabled and removed, and mutated scripts, API headers and help
// indexes through their readers. Prints per kind the runs, crashes (an
// exception out of a reader that must catch everything; a crash of the
// process ends the run), calls that returned late or not at all after the
// unit closed, results the stream does not allow, and the wall time.
//
//   bench_RobustnessBench [--streams N] [--files N] [--lanes N] [--seed N] [--only KIND] [--folder DIR]
//
// KIND is one of client, worker, blocked, scripts, headers, indexes, and for
// the component library's stored files styles, customizer, docklayout,
// pagersettings, panelpositions, ribbonstate, dialogforms, and largestores
// (the largest files of those readers, each load's time printed). Those
// are loaded in-process, each from a fresh owner; their line tells the loads,
// the clear errors (the reader's own exception), the crashes (anything else)
// and the loads that took more than a second (owner built and freed
// included). One damaged file in fifty also gets a line of 64 KB to 10 MB.
// With ROBUSTNESS_FIRST_ERROR set, each reader's first clear
// error is printed too. Shown windows are freed on every load: run it in the
// prefix scripts/setup.sh prepares, or Wine waits for a window manager.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "AdvDockPanel.h"
#include "AdvGlowButton.h"
#include "AdvOfficePager.h"
#include "AdvPanel.h"
#include "AdvToolBarCustomizer.h"
#include "AdvToolBarPager.h"
#include "AdvToolBarStylers.h"
#include "CustomizerForm.h"
#include "Forms.h"
#include "IniFiles.h"
#include "OfficeClasses.h"
#include "RibbonClasses.h"
#include "Robustness.h"
#include "Streaming.h"
#include "TestSupport.h"

using namespace robustness;

namespace {

// Damage as editors, truncated copies and bit rot make it.
std::string Damage(std::string text, std::mt19937& rng) {
    auto pick = [&rng](size_t n) { return n ? static_cast<size_t>(rng() % n) : 0; };
    static const char* const numbers[] = {"-1", "0", "2147483647", "-2147483648", "65536", "-65536",
                                          "99999999999999999999", "", "1e9", "0x7FFFFFFF"};
    for (int e = 1 + static_cast<int>(pick(5)); e > 0; --e) {
        size_t at = pick(text.size() + 1);
        switch (pick(7)) {
        case 0:
            if (!text.empty()) text[std::min(at, text.size() - 1)] = static_cast<char>(rng());
            break;
        case 1:
            text.resize(at);
            break;
        case 2: {  // a value replaced by an extreme number
            size_t eq = text.find('=', at);
            size_t end = eq == std::string::npos ? std::string::npos : text.find_first_of("\r\n", eq);
            if (eq != std::string::npos) text.replace(eq + 1, (end == std::string::npos ? text.size() : end) - eq - 1,
                                                     numbers[pick(std::size(numbers))]);
            break;
        }
        case 3:
            text.insert(at, std::string(1 + pick(5), "=[]\r\n;"[pick(6)]));
            break;
        case 4:
            text.insert(at, std::string(500 + pick(3000), static_cast<char>('A' + pick(26))));
            break;
        case 5: {  // a line dropped
            size_t a = text.rfind('\n', at == 0 ? 0 : at - 1), b = text.find('\n', at);
            if (a != std::string::npos && b != std::string::npos && b > a) text.erase(a, b - a);
            break;
        }
        default:  // a line doubled
            if (!text.empty()) {
                size_t a = text.rfind('\n', at == 0 ? 0 : at - 1);
                a = a == std::string::npos ? 0 : a + 1;
                size_t b = text.find('\n', a);
                text.insert(a, text.substr(a, (b == std::string::npos ? text.size() : b + 1) - a));
            }
            break;
        }
    }
    // Now and then one line as long as a log pasted into the file: from 64 KB
    // to 10 MB, at the start of a line, as a value or as a line of its own.
    if (pick(50) == 0) {
        size_t length = (size_t(64) << 10) + pick((size_t(10) << 20) - (size_t(64) << 10));
        size_t at = pick(text.size() + 1);
        size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
        start = start == std::string::npos ? 0 : start + 1;
        std::string line = pick(2) ? "Long=" : "";
        line.append(length, static_cast<char>('a' + pick(26)));
        line += "\r\n";
        text.insert(start, line);
    }
    return text;
}

std::string ReadFileBytes(const String& Path) {
    std::ifstream in(Path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const String& Path, const std::string& Bytes) {
    std::ofstream out(Path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

struct TLoadStats {
    int Loads = 0, Errors = 0, Crashes = 0, Slow = 0;
    double WorstMs = 0;
    std::string FirstCrash;
    void Print(const char* What) const {
        std::printf("%-26s loads %d, clear errors %d, crashes %d, past one second %d, slowest %.0f ms%s%s\n", What,
                    Loads, Errors, Crashes, Slow, WorstMs, FirstCrash.empty() ? "" : ", first crash: ",
                    FirstCrash.c_str());
        std::fflush(stdout);
    }
    bool Clean() const { return Crashes == 0 && Slow == 0; }
};

double NowMs() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Feeds `Count` damaged copies of Seed (a file the writer made) to Load.
TLoadStats FeedReader(uint32_t Seed, int Count, const String& File, const std::string& Base,
                      const std::function<void()>& Load) {
    TLoadStats stats;
    std::mt19937 rng(Seed);
    for (int i = 0; i < Count; ++i) {
        // The input is kept as fed: a load may write the file it read.
        const std::string input = Damage(Base, rng);
        WriteFileBytes(File, input);
        ++stats.Loads;
        double start = NowMs();
        try {
            Load();
        } catch (const Exception& e) {
            ++stats.Errors;
            if (stats.Errors == 1 && std::getenv("ROBUSTNESS_FIRST_ERROR"))
                std::printf("first clear error: %ls\n", e.Message.c_str());
        } catch (const std::exception& e) {
            ++stats.Crashes;
            if (stats.FirstCrash.empty()) stats.FirstCrash = e.what();
        }
        double ms = NowMs() - start;
        if (ms > stats.WorstMs) {
            // The slowest input is kept beside the file, to be looked at.
            WriteFileBytes(File + L".slowest", input);
            stats.WorstMs = ms;
        }
        if (ms > 1000) {
            ++stats.Slow;
            WriteFileBytes(File + L".slow" + std::to_wstring(stats.Slow), input);
        }
    }
    return stats;
}

template <class T>
T* Make(TComponent* Owner) {
    auto* c = new T(Owner);
    c->AfterConstruction();
    return c;
}

TLoadStats RunStyleFiles(uint32_t Seed, int Count, const String& Folder) {
    String file = Folder + L"\\damaged.style";
    {
        auto* styler = Make<TAdvToolBarOfficeStyler>(nullptr);
        styler->SetStyle(bsOffice2010Blue);
        styler->SaveToFile(file);
        Free(styler);
    }
    return FeedReader(Seed, Count, file, ReadFileBytes(file), [&] {
        auto* styler = Make<TAdvToolBarOfficeStyler>(nullptr);
        TScopeExit free([&] { Free(styler); });
        styler->LoadFromFile(file);
    });
}

// A form with a toolbar of two buttons and a separator, its customizer
// keeping its layouts in File.
struct TCustomizedForm {
    explicit TCustomizedForm(const String& File) {
        Form = Create<TForm>(nullptr, 0);
        Bar = Make<TAdvToolBar>(Form);
        Bar->SetName(L"Bar");
        Bar->SetParent(Form);
        const wchar_t* names[] = {L"Open", L"Save"};
        for (int i = 0; i < 2; ++i) {
            auto* b = Make<TAdvToolBarButton>(Form);
            b->SetName(names[i]);
            b->SetLeft(30 * i);
            b->SetParent(Bar);
        }
        auto* sep = Make<TAdvToolBarSeparator>(Form);
        sep->SetName(L"Sep");
        sep->SetLeft(60);
        sep->SetParent(Bar);
        Custom = Make<TAdvToolBarCustomizer>(Form);
        Custom->SetName(L"Custom");
        Custom->SetAdvToolBar(Bar);
        // Setting the file applies the stored layout, which may refuse a
        // damaged file: the form goes with the refusal.
        TScopeExit failed([this] {
            if (std::uncaught_exceptions()) delete Form;
        });
        Custom->SetFileName(File);
    }
    ~TCustomizedForm() { delete Form; }
    TForm* Form;
    TAdvToolBar* Bar;
    TAdvToolBarCustomizer* Custom;
};

TLoadStats RunCustomizerFiles(uint32_t Seed, int Count, const String& Folder) {
    String file = Folder + L"\\damaged.ini";
    DeleteFileW(file.c_str());
    std::string base;
    {
        TCustomizedForm f(file);
        f.Custom->SaveBaseLayout();
        // The customized section as the dialog writes it: the base layout
        // under the customizer's own name.
        std::string org = ReadFileBytes(file);
        std::string custom = org;
        for (size_t p = custom.find("[CustomOrg]"); p != std::string::npos; p = custom.find("[CustomOrg]"))
            custom.replace(p, 11, "[Custom]");
        base = org + custom;
    }
    return FeedReader(Seed, Count, file, base, [&] {
        TCustomizedForm f(file);
        f.Custom->ApplyCustomization();
        f.Custom->RestoreBaseLayout();
    });
}

// A dock panel with three toolbars, one of them floating, storing its
// layout in File.
struct TDockedForm {
    explicit TDockedForm(const String& File) {
        Form = Create<TForm>(nullptr, 0);
        Form->SetBounds(100, 100, 500, 300);
        Panel = Make<TAdvDockPanel>(Form);
        Panel->SetParent(Form);
        TPersistence* p = Panel->GetPersistence();
        p->SetLocation(plIniFile);
        p->SetKey(File);
        p->SetSection(L"Dock");
        for (const wchar_t* name : {L"One", L"Two", L"Three"}) {
            auto* t = Make<TAdvToolBar>(Form);
            t->SetName(name);
            t->SetParent(Panel);
            Bars.push_back(t);
        }
    }
    ~TDockedForm() {
        Panel->GetPersistence()->SetEnabled(false);
        delete Form;
    }
    TForm* Form;
    TAdvDockPanel* Panel;
    std::vector<TAdvToolBar*> Bars;
};

TLoadStats RunDockLayouts(uint32_t Seed, int Count, const String& Folder) {
    String file = Folder + L"\\layout.ini";
    DeleteFileW(file.c_str());
    {
        TDockedForm f(file);
        f.Panel->GetPersistence()->SetEnabled(true);
        // No handler is bound: the panel and its toolbars live on.
        static_cast<void>(f.Panel->GetRows()->MoveToolBarToRow(f.Bars[2], 0));
        f.Bars[1]->MakeFloating(300, 300, true);
        f.Panel->SaveToolBarsPosition();
        for (TAdvToolBar* t : f.Bars) t->SavePosition();
    }
    return FeedReader(Seed, Count, file, ReadFileBytes(file), [&] {
        TDockedForm f(file);
        f.Panel->GetPersistence()->SetEnabled(true);
        f.Panel->LoadToolBarsPosition();
    });
}

// An office pager of four pages on a form, the second closed and the fourth
// floating, its layout string kept in File.
struct TPagedForm {
    TPagedForm() {
        Form = Create<TForm>(nullptr, 0);
        Form->SetBounds(100, 100, 500, 300);
        Pager = Make<TAdvOfficePager>(Form);
        Pager->SetParent(Form);
        Pager->SetBounds(0, 0, 400, 200);
        for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma", L"Delta"}) {
            auto* page = Make<TAdvOfficePage>(Form);
            page->SetName(name);
            page->SetCaption(name);
            page->SetAdvOfficePager(Pager);
        }
        Pager->SetActivePageIndex(0);
    }
    ~TPagedForm() { delete Form; }
    TForm* Form;
    TAdvOfficePager* Pager;
};

TLoadStats RunPagerSettings(uint32_t Seed, int Count, const String& Folder) {
    String file = Folder + L"\\pager.txt";
    {
        TPagedForm f;
        f.Pager->SetSettings(L"P:2,V:0,H:1,V:2,V:3,F:3[120:110:300:200]");
        f.Pager->SaveToFile(file);
    }
    return FeedReader(Seed, Count, file, ReadFileBytes(file), [&] {
        TPagedForm f;
        f.Pager->LoadFromFile(file);
    });
}

// A panel group of three panels keeping their positions in the ini file
// File, a section per panel.
struct TPanelForm {
    explicit TPanelForm(const String& File) {
        Form = Create<TForm>(nullptr, 0);
        Form->SetBounds(100, 100, 500, 300);
        Group = Make<TAdvPanelGroup>(Form);
        Group->SetParent(Form);
        Group->SetBounds(0, 0, 300, 200);
        Group->GetPosition()->SetLocation(AdvPanel::clInifile);
        Group->GetPosition()->SetKey(File);
        for (const wchar_t* name : {L"Alpha", L"Beta", L"Gamma"}) {
            TCustomAdvPanel* p = Group->AddPanel();
            p->SetName(name);
            p->SetHeight(50);
        }
    }
    ~TPanelForm() { delete Form; }
    TForm* Form;
    TAdvPanelGroup* Group;
};

TLoadStats RunPanelPositions(uint32_t Seed, int Count, const String& Folder) {
    String file = Folder + L"\\panels.ini";
    DeleteFileW(file.c_str());
    {
        TPanelForm f(file);
        f.Group->GetPanel(1)->SetCollaps(true);
        f.Group->SavePanelPositions();
    }
    return FeedReader(Seed, Count, file, ReadFileBytes(file), [&] {
        TPanelForm f(file);
        f.Group->LoadPanelPositions();
    });
}

// A ribbon of two pages and a quick-access toolbar keeping its state in the
// ini file File; the form reads the state as it loads.
struct TRibbonForm {
    explicit TRibbonForm(const String& File) {
        Form = Create<TForm>(nullptr, 0);
        String text = L"object RibbonForm: TForm\n"
                      L"  ClientWidth = 520\n"
                      L"  ClientHeight = 260\n"
                      L"  object ToolBarPager: TAdvToolBarPager\n"
                      L"    Width = 520\n"
                      L"    Height = 130\n"
                      L"    Align = alTop\n"
                      L"    ActivePage = Tools\n"
                      L"    Persistence.Enabled = True\n"
                      L"    Persistence.Location = plIniFile\n"
                      L"    Persistence.Key = '" +
                      File +
                      L"'\n"
                      L"    Persistence.Section = 'Ribbon'\n"
                      L"    object Tools: TAdvPage\n"
                      L"      Caption = 'Tools'\n"
                      L"      object RunToolBar: TAdvToolBar\n"
                      L"        Left = 3\n"
                      L"        Top = 3\n"
                      L"        Caption = 'Run'\n"
                      L"      end\n"
                      L"    end\n"
                      L"    object Units: TAdvPage\n"
                      L"      Caption = 'Units'\n"
                      L"    end\n"
                      L"    object QuickAccess: TAdvQuickAccessToolBar\n"
                      L"    end\n"
                      L"  end\n"
                      L"end\n";
        ReadComponentText(text, Form);
        Pager = dynamic_cast<TAdvToolBarPager*>(Form->FindComponent(L"ToolBarPager"));
    }
    ~TRibbonForm() {
        if (Pager) Pager->GetPersistence()->SetEnabled(false);
        delete Form;
    }
    TForm* Form;
    TAdvToolBarPager* Pager = nullptr;
};

TLoadStats RunRibbonStates(uint32_t Seed, int Count, const String& Folder) {
    String file = Folder + L"\\ribbon.ini";
    DeleteFileW(file.c_str());
    {
        TRibbonForm f(file);
        f.Pager->Collaps();
        f.Pager->SetShowQATBelow(true);
        f.Pager->SaveState();
    }
    return FeedReader(Seed, Count, file, ReadFileBytes(file), [&] {
        TRibbonForm f(file);
        f.Pager->LoadState();
    });
}

// The description of a dialog as the program carries it.
std::string FormResource(const wchar_t* Name) {
    TResourceStream stream(GetModuleHandleW(nullptr), Name, RT_RCDATA);
    std::string bytes(static_cast<size_t>(stream.GetSize()), '\0');
    stream.ReadBuffer(&bytes[0], static_cast<int>(bytes.size()));
    return bytes;
}

template <class T>
TForm* MakeUnread() {
    return new T(nullptr);
}

// The dialogs' descriptions, damaged, read through the form streaming into
// a dialog not yet given its own.
TLoadStats RunDialogForms(uint32_t Seed, int Count, const String& Folder) {
    TLoadStats total;
    int n = 0;
    struct TDialog {
        const wchar_t* Name;
        TForm* (*Make)();
    } dialogs[] = {{L"TCUSTOMIZERFORM", MakeUnread<TCustomizerForm>}, {L"TCUSBTNFORM", MakeUnread<TCusBtnForm>}};
    for (const TDialog& d : dialogs) {
        String file = Folder + L"\\" + d.Name + L".form";
        TLoadStats s = FeedReader(Seed + n++, Count, file, FormResource(d.Name), [&] {
            std::unique_ptr<TForm> form(d.Make());
            ReadComponentResFile(file, form.get());
        });
        total.Loads += s.Loads;
        total.Errors += s.Errors;
        total.Crashes += s.Crashes;
        total.Slow += s.Slow;
        total.WorstMs = std::max(total.WorstMs, s.WorstMs);
        if (total.FirstCrash.empty()) total.FirstCrash = s.FirstCrash;
    }
    return total;
}

// Stored files at their largest: each load once, its time printed. A
// customizer file with a glow button captioned with 300,000 characters
// (loaded and painted), the same caption set in code and painted (on a
// button of fixed size and on one that sizes itself to it), 10,000 stored
// entries applied and 20,000 refused, dock layouts with a line of 1 MB and
// of 10 MB and with 1,000 rows, and the saves of a form's close into files
// of 1 MB, 20 MB, the size bound and past it; the memory ini file opening 16
// MB of short section headers (and listing and saving it), and loading and
// saving 20 MB. A load or save past one second counts as slow.
bool RunLargeStores(const String& Folder) {
    bool clean = true;
    auto timed = [&clean](const char* What, const std::function<void()>& Load) {
        double start = NowMs();
        std::string outcome = "loaded";
        try {
            Load();
        } catch (const Exception& e) {
            outcome = "clear error: " + StringToAnsi(e.Message).substr(0, 60);
        } catch (const std::exception& e) {
            outcome = std::string("crash: ") + e.what();
            clean = false;
        }
        double ms = NowMs() - start;
        if (ms > 1000) clean = false;
        std::printf("%-34s %8.0f ms  %s\n", What, ms, outcome.c_str());
        std::fflush(stdout);
    };
    auto paint = [](TWinControl* Control) {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, std::max(1, Control->GetWidth()), std::max(1, Control->GetHeight()));
        HGDIOBJ old = SelectObject(dc, bmp);
        Control->PaintTo(dc, 0, 0);
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    };
    const std::string caption(300000, 'w');
    String file = Folder + L"\\large.ini";

    // The memory ini file on its own: a file of 16 MB of short section
    // headers opened and read, and a 20 MB file of keys loaded, then saved
    // with one value changed. First, so that a crash in the huge faces
    // painted below leaves these timed.
    {
        String ini = Folder + L"\\headers.ini";
        std::string bytes;
        for (int i = 0; bytes.size() < (size_t(16) << 20); ++i) bytes += "[" + std::to_string(i) + "]\r\n";
        bytes += "[Last]\r\nk=1\r\n";
        WriteFileBytes(ini, bytes);
        timed("ini: 16 MB of short headers", [&] {
            TMemIniFile f(ini);
            f.CheckRead();
            if (f.ReadString(L"Last", L"k", L"") != L"1") throw Exception(L"the last section was not read");
        });
        TMemIniFile f(ini);
        timed("ini: 16 MB of headers, sections", [&] {
            TStringList names;
            f.ReadSections(&names);
            if (names.Count() < 1000000) throw Exception(L"not every section was listed");
        });
        timed("ini: 16 MB of headers, save", [&] {
            f.WriteString(L"Last", L"k", L"2");
            f.UpdateFile();
        });
        DeleteFileW(ini.c_str());
    }
    {
        String ini = Folder + L"\\keys.ini";
        std::string bytes;
        for (int s = 0; bytes.size() < (size_t(20) << 20); ++s) {
            bytes += "[Section" + std::to_string(s) + "]\r\n";
            for (int k = 0; k < 50; ++k) bytes += "Key" + std::to_string(k) + "=" + std::string(60, 'v') + "\r\n";
        }
        WriteFileBytes(ini, bytes);
        std::unique_ptr<TMemIniFile> f;
        timed("ini: 20 MB load", [&] {
            f = std::make_unique<TMemIniFile>(ini);
            f->CheckRead();
            if (f->ReadString(L"Section0", L"Key0", L"").size() != 60) throw Exception(L"the first key was not read");
        });
        timed("ini: 20 MB save", [&] {
            f->WriteString(L"Section1", L"Key1", L"changed");
            f->UpdateFile();
        });
        f.reset();
        DeleteFileW(ini.c_str());
    }
    // A glow button stored with a long caption, in the customized section.
    DeleteFileW(file.c_str());
    WriteFileBytes(file, "[Custom]\r\nToolBarItemCount=1\r\nName0=Glow\r\nName0.ClassName=ADVCUSTOMGLOWBUTTON\r\n"
                         "Name0.Caption=" + caption + "\r\n");
    timed("customizer: 300,000-char caption", [&] {
        TCustomizedForm f(file);
        paint(f.Bar);
        if (TComponent* g = f.Bar->FindComponent(L"Glow")) paint(static_cast<TWinControl*>(g));
    });
    // The same caption set in code, word-wrapped, painted.
    timed("glow button: 300,000-char caption", [&] {
        std::unique_ptr<TForm> form(Create<TForm>(nullptr, 0));
        auto* b = Make<TAdvGlowButton>(form.get());
        b->SetParent(form.get());
        b->SetBounds(0, 0, 120, 40);
        String words;
        while (words.size() < 300000) words += L"word ";
        b->SetCaption(words);
        paint(b);
    });
    // The same caption on a button that sizes itself to it.
    timed("auto-sized glow: 300,000-char cap.", [&] {
        std::unique_ptr<TForm> form(Create<TForm>(nullptr, 0));
        auto* b = Make<TAdvGlowButton>(form.get());
        b->SetParent(form.get());
        b->SetBounds(0, 0, 120, 40);
        b->SetAutoSize(true);
        String words;
        while (words.size() < 300000) words += L"word ";
        b->SetCaption(words);
        paint(b);
    });

    // 10,000 stored entries, made anew and put in the stored order.
    {
        std::string text = "[Custom]\r\nToolBarItemCount=10000\r\n";
        for (int i = 0; i < 10000; ++i) {
            std::string n = std::to_string(i);
            text += "Name" + n + "=B" + n + "\r\nName" + n + ".ClassName=ADVTOOLBARBUTTON\r\nName" + n + ".Caption=B" + n +
                    "\r\n";
        }
        DeleteFileW(file.c_str());
        WriteFileBytes(file, text);
        timed("customizer: 10,000 entries", [&] { TCustomizedForm f(file); });
    }
    // Twice the bound: refused whole with its message, nothing applied.
    {
        std::string text = "[Custom]\r\nToolBarItemCount=20000\r\n";
        for (int i = 0; i < 20000; ++i) {
            std::string n = std::to_string(i);
            text += "Name" + n + "=B" + n + "\r\nName" + n + ".ClassName=ADVTOOLBARBUTTON\r\n";
        }
        DeleteFileW(file.c_str());
        WriteFileBytes(file, text);
        timed("customizer: 20,000 entries", [&] { TCustomizedForm f(file); });
    }

    // Dock layouts with one long line, as a value of the layout's section.
    for (size_t length : {size_t(1) << 20, size_t(10) << 20}) {
        String layout = Folder + L"\\largelayout.ini";
        DeleteFileW(layout.c_str());
        {
            TDockedForm f(layout);
            f.Panel->GetPersistence()->SetEnabled(true);
            f.Panel->SaveToolBarsPosition();
            for (TAdvToolBar* t : f.Bars) t->SavePosition();
        }
        std::string bytes = ReadFileBytes(layout);
        size_t at = bytes.find("[Dock]");
        at = bytes.find("\n", at) + 1;
        bytes.insert(at, "Long=" + std::string(length - 5, 'a') + "\r\n");
        WriteFileBytes(layout, bytes);
        std::string what = "dock layout: line of " + std::to_string(length >> 20) + " MB";
        timed(what.c_str(), [&] {
            TDockedForm f(layout);
            f.Panel->GetPersistence()->SetEnabled(true);
            f.Panel->LoadToolBarsPosition();
        });
    }

    // A layout at the row bound, its toolbars in three of a thousand rows,
    // loaded into a panel with a window (sized as on a shown form).
    {
        String layout = Folder + L"\\rows.ini";
        DeleteFileW(layout.c_str());
        {
            TDockedForm f(layout);
            f.Panel->GetPersistence()->SetEnabled(true);
            f.Panel->SaveToolBarsPosition();
        }
        {
            TIniFile ini(layout);
            ini.WriteInteger(L"Dock", L"RowCount", 1000);
            const wchar_t* names[] = {L"One", L"Two", L"Three"};
            for (int i = 0; i < 3; ++i) ini.WriteInteger(L"Dock", String(names[i]) + L".Row", 333 * (i + 1));
        }
        timed("dock layout: 1,000 rows", [&] {
            TDockedForm f(layout);
            f.Panel->GetHandle();
            f.Panel->GetPersistence()->SetEnabled(true);
            f.Panel->LoadToolBarsPosition();
        });
    }

    // Saves into large files, as a form's close makes them: the panel's
    // layout and each toolbar's position. The file's bulk is another
    // section's lines, and one line of 1 MB.
    auto closeSaving = [&](const char* What, const String& Layout) {
        auto* f = new TDockedForm(Layout);
        f->Panel->GetPersistence()->SetEnabled(true);
        timed(What, [&] {
            // The panel's save runs as the form goes; done here too, so that a
            // refusal shows (the close itself says nothing).
            TScopeExit close([&] {
                f->Panel->GetPersistence()->SetEnabled(false);
                delete f;
            });
            f->Panel->SaveToolBarsPosition();
            for (TAdvToolBar* t : f->Bars) t->SavePosition();
        });
    };
    for (size_t megabytes : {size_t(1), size_t(20)}) {
        String layout = Folder + L"\\savelayout.ini";
        std::string bytes = "[Other]\r\nLong=" + std::string((size_t(1) << 20) - 5, 'l') + "\r\n";
        for (int i = 0; bytes.size() < (megabytes << 20); ++i)
            bytes += "Key" + std::to_string(i) + "=" + std::string(100, 'v') + "\r\n";
        WriteFileBytes(layout, bytes);
        std::string what = "dock save: " + std::to_string(megabytes) + " MB file";
        closeSaving(what.c_str(), layout);
    }
    // At the size bound a load reads the file, and the save that would grow
    // it past is refused; past the bound the save is refused unread.
    for (uint64_t size : {uint64_t(TMemIniFile::MaxFileSize), uint64_t(TMemIniFile::MaxFileSize) + (uint64_t(1) << 20)}) {
        String layout = Folder + L"\\fulllayout.ini";
        WriteFileBytes(layout, "[Other]\r\nk=1\r\n[Zeros]\r\n");
        testsupport::SetFileSize(layout, size);
        std::string what = "dock save: " + std::to_string(size >> 20) + " MB file";
        closeSaving(what.c_str(), layout);
        DeleteFileW(layout.c_str());
    }
    return clean;
}

}  // namespace

int main(int argc, char** argv) {
    int streams = 100000, files = 10000, lanes = 32;
    uint32_t seed = 1;
    std::string only, keep;
    for (int i = 1; i + 1 < argc; i += 2) {
        int v = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--streams")) streams = v;
        else if (!std::strcmp(argv[i], "--files")) files = v;
        else if (!std::strcmp(argv[i], "--lanes")) lanes = v;
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<uint32_t>(v);
        else if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
        else if (!std::strcmp(argv[i], "--folder")) keep = argv[i + 1];
    }
    std::printf("robustness: %d streams each against the client and the worker, %d files per reader, %d lanes, seed %u\n",
                streams, files, lanes, seed);
    std::fflush(stdout);
    testsupport::TempDir dir;
    // --folder keeps the files (the slowest input of each reader among them).
    String folder = keep.empty() ? dir.Path().substr(0, dir.Path().size() - 1) : String(keep.begin(), keep.end());
    TRunStats total;
    auto wanted = [&only](const char* kind) { return only.empty() || only == kind; };
    auto report = [&total](const char* what, const TRunStats& s) {
        std::printf("%-26s %s\n", what, s.Summary().c_str());
        std::fflush(stdout);
        total.Add(s);
    };
    if (wanted("client")) report("client hostile streams", RunClientStreams(seed, streams, lanes));
    if (wanted("worker")) report("worker hostile streams", RunWorkerStreams(seed, streams, lanes));
    if (wanted("blocked")) report("blocked units", RunBlockedUnits(8));
    if (wanted("scripts")) report("mutated scripts", RunMutatedScripts(seed, files, folder));
    if (wanted("headers")) report("mutated API headers", RunMutatedHeaders(seed, files, folder));
    if (wanted("indexes")) report("mutated help indexes", RunMutatedHelpIndexes(seed, files, folder));
    bool readersClean = true;
    auto reader = [&](const char* kind, const char* what, TLoadStats (*run)(uint32_t, int, const String&)) {
        if (!wanted(kind)) return;
        TLoadStats s = run(seed, files, folder);
        s.Print(what);
        readersClean = readersClean && s.Clean();
    };
    RegisterRibbonClasses();
    RegisterOfficeClasses();
    // A form whose store refuses says so through the application and opens:
    // counted by the direct loads that follow, never a box to wait on.
    TShowExceptionStandIn quiet([](Exception&) {});
    reader("styles", "damaged style files", RunStyleFiles);
    reader("customizer", "damaged customizer inis", RunCustomizerFiles);
    reader("docklayout", "damaged dock layouts", RunDockLayouts);
    reader("pagersettings", "damaged pager settings", RunPagerSettings);
    reader("panelpositions", "damaged panel positions", RunPanelPositions);
    reader("ribbonstate", "damaged ribbon states", RunRibbonStates);
    reader("dialogforms", "damaged dialog forms", RunDialogForms);
    if (wanted("largestores")) readersClean = RunLargeStores(folder) && readersClean;
    std::printf("%-26s %s\n", "total", total.Summary().c_str());
    return total.Clean() && readersClean ? 0 : 1;
}
