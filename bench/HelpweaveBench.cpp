// Merges a 20,000-line new index into a 100,000-line installed index, both
// sorted as the installed index is, and times the merge: once with the plain
// scan from the head of the installed list for every new line, once with the
// list's own Merge. Both must give the same index.
//
//   bench_HelpweaveBench.exe [installed lines] [new lines]
#include "FastStringList.h"
#include "TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Each new line placed by a scan from the head of the installed list.
void ScanMerge(TFastStringList& a, const TFastStringList& b) {
    for (const TFastLine* line = b.Head; line; line = line->Next) {
        TFastLine* before = nullptr;
        TFastLine* p = a.Head;
        while (p && p->Text < line->Text) {
            before = p;
            p = p->Next;
        }
        if (p && p->Text == line->Text) continue;
        TFastLine* node = new TFastLine(line->Text);
        node->Next = p;
        (before ? before->Next : a.Head) = node;
    }
}

// Keyword-like lines, some beginning with the mapped characters, sorted by
// the held form and written in file form.
AnsiString IndexText(std::vector<AnsiString> lines) {
    std::sort(lines.begin(), lines.end(), [](const AnsiString& x, const AnsiString& y) {
        return TFastLine(x).Text < TFastLine(y).Text;
    });
    AnsiString text;
    for (const AnsiString& s : lines) text += s + "\r\n";
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
    int installedLines = argc > 1 ? atoi(argv[1]) : 100000;
    int newLines = argc > 2 ? atoi(argv[2]) : 20000;

    std::mt19937 rng(2024);
    const char first[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz~@_";
    const char rest[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._";
    auto keyword = [&] {
        AnsiString s(1, first[rng() % (sizeof first - 1)]);
        for (int n = 6 + rng() % 24; n > 0; --n) s.push_back(rest[rng() % (sizeof rest - 1)]);
        return s;
    };
    std::vector<AnsiString> installed, added;
    for (int i = 0; i < installedLines; ++i) installed.push_back(keyword());
    // A quarter of the new lines are in the installed index already.
    for (int i = 0; i < newLines; ++i)
        added.push_back(i % 4 == 0 && !installed.empty() ? installed[rng() % installed.size()] : keyword());

    testsupport::TempDir dir;
    String installedPath = dir.File(L"d7.als"), newPath = dir.File(L"new.als");
    testsupport::WriteFileBytes(installedPath, IndexText(installed));
    testsupport::WriteFileBytes(newPath, IndexText(added));

    TFastStringList scanInstalled, fastInstalled, newIndex;
    auto t = Clock::now();
    if (!scanInstalled.LoadFromFile(installedPath) || !fastInstalled.LoadFromFile(installedPath) ||
        !newIndex.LoadFromFile(newPath)) {
        printf("cannot read the generated indexes\n");
        return 1;
    }
    double load = Seconds(t);

    t = Clock::now();
    ScanMerge(scanInstalled, newIndex);
    double scan = Seconds(t);

    t = Clock::now();
    fastInstalled.Merge(newIndex);  // prints its progress dots
    double fast = Seconds(t);
    printf("\n");

    t = Clock::now();
    bool saved = fastInstalled.SaveToFile(installedPath);
    double save = Seconds(t);

    bool same = scanInstalled.Text() == fastInstalled.Text();
    int merged = 0;
    for (const TFastLine* p = fastInstalled.Head; p; p = p->Next) ++merged;

    printf("installed index: %d lines, new index: %d lines, merged: %d lines\n", scanInstalled.Count,
           newIndex.Count, merged);
    printf("load all three:  %8.3f s\n", load);
    printf("scan merge:      %8.3f s\n", scan);
    printf("Merge:           %8.3f s\n", fast);
    printf("save:            %8.3f s\n", save);
    printf("results %s\n", same && saved ? "identical" : "DIFFER");
    return same && saved ? 0 : 1;
}
