// The index list and its merge, driven directly.
#include "FastStringList.h"
#include "MergeCases.h"
#include "LongFolder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

// The merge as the plain scan from the head that defines its result: the
// fast merge must give exactly this, line for line.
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

TEST(FastStringList, MergeTable) {
    for (const MergeCase& c : kMergeCases) {
        SCOPED_TRACE(c.Name);
        TFastStringList a, b;
        a.AddText(c.Installed);
        b.AddText(c.New);
        int32_t count = a.Count;
        AnsiString bBefore = b.Text();
        a.Merge(b);
        EXPECT_EQ(a.Text(), c.Merged);
        EXPECT_EQ(a.Count, count);
        EXPECT_EQ(b.Text(), bBefore);
    }
}

// Existing lines are never copied or moved: the merge links new nodes in.
TEST(FastStringList, MergeKeepsInstalledNodes) {
    TFastStringList a, b;
    a.AddText("b\nd\n");
    b.AddText("a\nc\ne\n");
    TFastLine* lineB = a.Head;
    TFastLine* lineD = a.Head->Next;
    a.Merge(b);
    EXPECT_EQ(a.Head->Next, lineB);
    EXPECT_EQ(lineB->Next->Next, lineD);
    EXPECT_EQ(a.Text(), "a\nb\nc\nd\ne\n");
}

// Sorted and unsorted indexes with many repeats and mapped first characters:
// the fast insertion-point search agrees with the scan on every one.
TEST(FastStringList, MergeAgreesWithScan) {
    std::mt19937 rng(12345);
    const char alphabet[] = "ab~@_,()";
    auto randomIndex = [&](int lines, bool sorted) {
        std::vector<AnsiString> v;
        for (int i = 0; i < lines; ++i) {
            AnsiString s;
            int len = rng() % 3;
            for (int k = 0; k < len; ++k) s.push_back(alphabet[rng() % (sizeof alphabet - 1)]);
            v.push_back(s + "\n");
        }
        if (sorted) std::sort(v.begin(), v.end());
        AnsiString text;
        for (auto& s : v) text += s;
        return text;
    };
    for (int round = 0; round < 400; ++round) {
        AnsiString installed = randomIndex(rng() % 40, round % 2 == 0);
        AnsiString added = randomIndex(rng() % 40, round % 3 == 0);
        TFastStringList fast, scan, b;
        fast.AddText(installed);
        scan.AddText(installed);
        b.AddText(added);
        fast.Merge(b);
        ScanMerge(scan, b);
        ASSERT_EQ(fast.Text(), scan.Text()) << "installed:\n" << installed << "new:\n" << added;
    }
}

TEST(FastStringList, LineHandling) {
    const AnsiString longLine(300, 'k');
    struct {
        const char* name;
        AnsiString text;
        AnsiString held;
        int32_t count;
    } cases[] = {
        {"empty", "", "", 0},
        {"last line without newline", "a\nb", "a\nb\n", 2},
        {"empty lines kept", "\n\na\n", "\n\na\n", 3},
        {"long line whole", longLine + "\nz\n", longLine + "\nz\n", 2},
        {"long last line without newline", "a\n" + longLine, "a\n" + longLine + "\n", 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFastStringList list;
        list.AddText(c.text);
        EXPECT_EQ(list.Text(), c.held);
        EXPECT_EQ(list.Count, c.count);
    }
}

TEST(FastStringList, LoadAndSaveFiles) {
    TempDir dir;
    String in = dir.File(L"in.als"), out = dir.File(L"out.als");
    // Text mode reading turns CR LF into LF; the file is written with LF.
    WriteFileBytes(in, "~tilde\r\n@at\r\n_under\r\nplain~@_");
    TFastStringList list;
    ASSERT_TRUE(list.LoadFromFile(in));
    EXPECT_EQ(list.Count, 4);
    EXPECT_EQ(list.Head->Text, ",tilde\n");
    EXPECT_EQ(list.Head->Next->Text, "(at\n");
    EXPECT_EQ(list.Head->Next->Next->Text, ")under\n");

    WriteFileBytes(out, "old contents that are longer than the new ones\n");
    ASSERT_TRUE(list.SaveToFile(out));
    EXPECT_EQ(ReadFileBytes(out), "~tilde\n@at\n_under\nplain~@_\n");
    // Saving leaves the held lines as they were.
    EXPECT_EQ(list.Head->Text, ",tilde\n");
    ASSERT_TRUE(list.SaveToFile(out));
    EXPECT_EQ(ReadFileBytes(out), "~tilde\n@at\n_under\nplain~@_\n");

    TFastStringList missing;
    EXPECT_FALSE(missing.LoadFromFile(dir.File(L"none.als")));
    EXPECT_EQ(missing.Head, nullptr);
}

// The index is saved through a temporary file named however long its folder
// is, and only the index stays.
TEST(FastStringList, SavesIntoLongFolders) {
    TempDir dir;
    TFastStringList list;
    list.AddText("a\nb\n");
    for (size_t length : {248u, 256u, 300u, 600u}) {
        SCOPED_TRACE(length);
        testsupport::LongFolder folder(dir, length);
        ASSERT_FALSE(folder.Path().empty());
        const String out = folder.File(L"d7.als");
        WriteFileBytes(out, "old\n");
        EXPECT_TRUE(list.SaveToFile(out));
        EXPECT_EQ(ReadFileBytes(out), "a\nb\n");
        EXPECT_EQ(testsupport::NamesInFolder(folder.Path()), std::vector<String>{L"d7.als"});
    }
}

// A file that cannot be written is left whole, and no temporary file stays.
// The installed index stays the file it was: a hidden one keeps its mark,
// free or held open by a reader that lets writers in (then written in
// place), and a read-only one is refused and left as it was.
TEST(FastStringList, SaveKeepsTheIndexFileAsItIs) {
    TempDir dir;
    String out = dir.File(L"d7.als");
    auto listing = [&] { return testsupport::NamesInFolder(dir.File(L"")); };
    TFastStringList list;
    list.AddText("x\ny\n");
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held open" : "free");
        SetFileAttributesW(out.c_str(), FILE_ATTRIBUTE_NORMAL);
        WriteFileBytes(out, "old\n");
        ASSERT_TRUE(SetFileAttributesW(out.c_str(), FILE_ATTRIBUTE_HIDDEN));
        const bool marks = (GetFileAttributesW(out.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
        HANDLE reader = held ? CreateFileW(out.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr)
                             : INVALID_HANDLE_VALUE;
        if (held) {
            ASSERT_NE(reader, INVALID_HANDLE_VALUE);
        }
        EXPECT_TRUE(list.SaveToFile(out));
        if (held) CloseHandle(reader);
        EXPECT_EQ(ReadFileBytes(out), "x\ny\n");
        if (marks) {
            EXPECT_TRUE(GetFileAttributesW(out.c_str()) & FILE_ATTRIBUTE_HIDDEN);
        }
        EXPECT_EQ(listing(), std::vector<String>{L"d7.als"});
    }
    SetFileAttributesW(out.c_str(), FILE_ATTRIBUTE_NORMAL);
    WriteFileBytes(out, "old\n");
    ASSERT_TRUE(SetFileAttributesW(out.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(list.SaveToFile(out));
    EXPECT_EQ(ReadFileBytes(out), "old\n");
    EXPECT_EQ(listing(), std::vector<String>{L"d7.als"});
    SetFileAttributesW(out.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FastStringList, SaveFailureLeavesFileIntact) {
    TempDir dir;
    String out = dir.File(L"d7.als");
    WriteFileBytes(out, "a\nb\n");
    {
        // Another program has it open and allows reading only.
        HANDLE lock =
            CreateFileW(out.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        TFastStringList list;
        list.AddText("x\n");
        EXPECT_FALSE(list.SaveToFile(out));
        CloseHandle(lock);
    }
    EXPECT_EQ(ReadFileBytes(out), "a\nb\n");

    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(dir.File(L"*").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<String> names;
    do {
        if (fd.cFileName[0] != L'.') names.push_back(fd.cFileName);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    EXPECT_EQ(names, std::vector<String>{L"d7.als"});
}

}  // namespace
