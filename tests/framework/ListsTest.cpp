#include <gtest/gtest.h>

#include "Lists.h"
#include "Streams.h"
#include "SysUtils.h"
#include "TestSupport.h"

#include <vector>

namespace {

using testsupport::MessageOf;

using Items = std::vector<String>;

Items ItemsOf(const TStrings& s) {
    Items r;
    for (int32_t i = 0; i < s.Count(); ++i) r.push_back(s[i]);
    return r;
}

void Fill(TStrings& s, const Items& items) {
    s.Clear();
    for (const String& i : items) s.Add(i);
}

// ---------------------------------------------------------------------------
// TList

// A list that owns its items, as the picture cache does: it frees what is
// deleted, and not what is extracted.
struct Tracked : TObject {
    explicit Tracked(int& alive) : FAlive(alive) { ++FAlive; }
    ~Tracked() override { --FAlive; }
    int& FAlive;
};

class TOwningList : public TList {
public:
    ~TOwningList() override { Clear(); }  // Notify does not reach here from ~TList

protected:
    void Notify(void* Ptr, TListNotification Action) override {
        if (Action == lnDeleted) delete static_cast<Tracked*>(Ptr);
    }
};

TEST(PointerList, EditingOperationsAndIndexErrors) {
    int a = 1, b = 2, c = 3, d = 4;
    TList l;
    EXPECT_EQ(l.Add(&a), 0);
    l.Add(&b);
    l.Add(&c);
    l.Insert(3, &d);  // at the end is allowed
    l.Move(0, 3);     // b c d a
    EXPECT_EQ(l.IndexOf(&a), 3);
    l.Exchange(0, 1);  // c b d a
    EXPECT_EQ(l.First(), &c);
    EXPECT_EQ(l.Last(), &a);
    EXPECT_EQ(l.Remove(&b), 1);
    EXPECT_EQ(l.Remove(&b), -1);
    EXPECT_EQ(l.Extract(&d), &d);
    EXPECT_EQ(l.Extract(&d), nullptr);
    EXPECT_EQ(l.Count(), 2);
    l.Add(nullptr);
    l.Pack();
    EXPECT_EQ(l.Count(), 2);
    l.Add(&b);
    l.Sort([](void* x, void* y) { return *static_cast<int*>(x) - *static_cast<int*>(y); });
    EXPECT_EQ((std::vector<void*>{l[0], l[1], l[2]}), (std::vector<void*>{&a, &b, &c}));

    EXPECT_EQ(MessageOf<EListError>([&] { l.Get(3); }), L"List index out of bounds (3)");
    EXPECT_EQ(MessageOf<EListError>([&] { l.Delete(-1); }), L"List index out of bounds (-1)");
    EXPECT_THROW(l.Insert(4, &a), EListError);
    EXPECT_THROW(l.Move(0, 3), EListError);
    EXPECT_EQ(MessageOf<EListError>([&] { l.SetCapacity(1); }), L"List capacity out of bounds (1)");
    l.SetCount(5);
    EXPECT_EQ(l[4], nullptr);
}

TEST(PointerList, NotifyLetsAnOwnerFreeDeletedItems) {
    int alive = 0;
    Tracked* kept;
    {
        TOwningList l;
        for (int i = 0; i < 4; ++i) l.Add(new Tracked(alive));
        kept = static_cast<Tracked*>(l[1]);
        l.Extract(kept);
        l.Delete(0);
        EXPECT_EQ(alive, 3);
        l.Put(0, new Tracked(alive));  // replacing frees the old item
        EXPECT_EQ(alive, 3);
        l.SetCount(1);
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 1);  // only the extracted item is left
    delete kept;
}

// ---------------------------------------------------------------------------
// TStringList

TEST(StringList, IndexErrorsObjectsAndLookups) {
    TStringList s;
    TObject o1, o2;
    s.AddObject(L"Alpha", &o1);
    s.Add(L"beta");
    s.InsertObject(0, L"zero", &o2);
    EXPECT_EQ(ItemsOf(s), (Items{L"zero", L"Alpha", L"beta"}));
    EXPECT_EQ(s.Objects(1), &o1);
    EXPECT_EQ(s.IndexOfObject(&o2), 0);
    EXPECT_EQ(s.IndexOf(L"ALPHA"), 1);  // case ignored by default
    s.SetCaseSensitive(true);
    EXPECT_EQ(s.IndexOf(L"ALPHA"), -1);
    EXPECT_EQ(s.IndexOf(L"Alpha"), 1);

    EXPECT_EQ(MessageOf<EStringListError>([&] { s.Get(3); }), L"List index out of bounds (3)");
    EXPECT_EQ(MessageOf<EStringListError>([&] { s.Insert(-1, L"x"); }), L"List index out of bounds (-1)");
    EXPECT_THROW(s.Delete(3), EStringListError);
    EXPECT_THROW(s.SetObjects(5, nullptr), EStringListError);

    s.Move(0, 2);  // objects travel with their strings
    EXPECT_EQ(ItemsOf(s), (Items{L"Alpha", L"beta", L"zero"}));
    EXPECT_EQ(s.Objects(2), &o2);
    s.Exchange(0, 2);
    EXPECT_EQ(s.Objects(0), &o2);
    s.Delete(0);
    EXPECT_EQ(ItemsOf(s), (Items{L"beta", L"Alpha"}));
}

TEST(StringList, NameValuePairs) {
    TStringList s;
    Fill(s, {L"Key=Value", L"empty=", L"noequals", L"a=b=c"});
    EXPECT_EQ(s.Names(0), L"Key");
    EXPECT_EQ(s.Names(2), L"");
    EXPECT_EQ(s.Values(L"KEY"), L"Value");
    EXPECT_EQ(s.Values(L"a"), L"b=c");
    EXPECT_EQ(s.Values(L"noequals"), L"");
    EXPECT_EQ(s.IndexOfName(L"noequals"), -1);
    EXPECT_EQ(s.ValueFromIndex(3), L"b=c");
    EXPECT_EQ(s.ValueFromIndex(2), L"");  // a line without "=" has no value

    s.SetValues(L"Key", L"New");
    s.SetValues(L"added", L"1");
    s.SetValues(L"a", L"");  // an empty value deletes the line
    EXPECT_EQ(ItemsOf(s), (Items{L"Key=New", L"empty=", L"noequals", L"added=1"}));
    s.SetValueFromIndex(1, L"x");
    EXPECT_EQ(s[1], L"empty=x");
    s.SetNameValueSeparator(L':');
    EXPECT_EQ(s.IndexOfName(L"Key=New"), -1);
}

TEST(StringList, SortedListsAndDuplicates) {
    TStringList s;
    Fill(s, {L"delta", L"Bravo", L"alpha", L"charlie"});
    s.SetSorted(true);
    EXPECT_EQ(ItemsOf(s), (Items{L"alpha", L"Bravo", L"charlie", L"delta"}));
    int32_t index;
    EXPECT_TRUE(s.Find(L"BRAVO", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(s.Find(L"bz", index));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(s.Add(L"beta"), 1);
    EXPECT_EQ(s.IndexOf(L"Charlie"), 3);

    EXPECT_EQ(s.Add(L"ALPHA"), 0);  // dupIgnore: the existing index, nothing added
    EXPECT_EQ(s.Count(), 5);
    s.SetDuplicates(dupError);
    EXPECT_EQ(MessageOf<EStringListError>([&] { s.Add(L"alpha"); }), L"String list does not allow duplicates");
    s.SetDuplicates(dupAccept);
    s.Add(L"alpha");
    EXPECT_EQ(s.Count(), 6);

    EXPECT_EQ(MessageOf<EStringListError>([&] { s.Insert(0, L"x"); }), L"Operation not allowed on sorted list");
    EXPECT_THROW(s.SetStrings(0, L"x"), EStringListError);
    EXPECT_THROW(s.Move(0, 1), EStringListError);
    EXPECT_EQ(s.Count(), 6);  // refused before the line was taken out

    s.SetSorted(false);
    s.CustomSort([](TStringList* l, int32_t a, int32_t b) {
        return static_cast<int>(l->Strings(a).size()) - static_cast<int>(l->Strings(b).size());
    });
    EXPECT_EQ(s[0].size(), 4u);   // beta
    EXPECT_EQ(s[5].size(), 7u);   // charlie
}

TEST(StringList, ChangingCaseSensitivityResortsASortedList) {
    // Entries equal without case must be re-ordered by the case-sensitive
    // comparison, or the binary search misses them.
    TStringList s;
    s.SetDuplicates(dupAccept);
    s.SetSorted(true);
    s.Add(L"b");
    s.Add(L"B");
    s.Add(L"a");
    s.SetCaseSensitive(true);
    for (const wchar_t* x : {L"a", L"b", L"B"}) {
        int32_t i = s.IndexOf(x);
        ASSERT_GE(i, 0) << x;
        EXPECT_EQ(s[i], x);
    }
    for (int32_t i = 1; i < s.Count(); ++i) EXPECT_LE(AnsiCompareStr(s[i - 1], s[i]), 0);
}

TEST(StringList, ChangeEventsFireOncePerOutermostUpdate) {
    struct Counter : TObject {
        int changing = 0, changed = 0;
        void Changing(TObject*) { ++changing; }
        void Changed(TObject*) { ++changed; }
    } c;
    TStringList s;
    s.OnChanging = MakeEvent(&c, &Counter::Changing);
    s.OnChange = MakeEvent(&c, &Counter::Changed);
    s.Add(L"a");
    s.Add(L"b");
    EXPECT_EQ(c.changing, 2);
    EXPECT_EQ(c.changed, 2);

    s.BeginUpdate();
    s.BeginUpdate();
    s.Add(L"c");
    s.Delete(0);
    s.EndUpdate();
    EXPECT_EQ(c.changed, 2);
    s.EndUpdate();
    EXPECT_EQ(c.changing, 3);
    EXPECT_EQ(c.changed, 3);

    s.SetText(L"x\r\ny\r\nz");
    s.SetCommaText(L"p,q");
    EXPECT_EQ(c.changed, 5);
    s.EndUpdate();  // unbalanced: ignored
    EXPECT_EQ(s.UpdateCount(), 0);

    TStringList other;
    Fill(other, {L"1", L"2"});
    s.Assign(&other);
    EXPECT_EQ(c.changed, 6);
    EXPECT_TRUE(s.Equals(&other));
}

TEST(StringList, TextSplitsAtEveryLineBreak) {
    TStringList s;
    struct {
        const wchar_t* text;
        Items items;
    } cases[] = {
        {L"a\r\nb\nc\rd", {L"a", L"b", L"c", L"d"}},
        {L"a\r\n\r\n", {L"a", L""}},
        {L"a\n\rb", {L"a", L"", L"b"}},
        {L"", {}},
        {L"\r\n", {L""}},
        {L"  x  ", {L"  x  "}},
    };
    for (const auto& c : cases) {
        s.SetText(c.text);
        EXPECT_EQ(ItemsOf(s), c.items) << c.text;
    }
    Fill(s, {L"a", L"b"});
    EXPECT_EQ(s.GetText(), L"a\r\nb\r\n");
}

TEST(StringList, CommaTextWritesAndReadsBack) {
    TStringList s, back;
    struct {
        Items items;
        const wchar_t* text;
    } cases[] = {
        {{L"a", L"b"}, L"a,b"},
        {{L"a b"}, L"\"a b\""},
        {{L""}, L"\"\""},
        {{L"a", L"", L"b"}, L"a,,b"},
        {{L"x\"y"}, L"\"x\"\"y\""},
        {{L"a,b", L"c"}, L"\"a,b\",c"},
        {{L"Name=Segoe UI"}, L"\"Name=Segoe UI\""},
        {{L"tab\there"}, L"\"tab\there\""},
        {{}, L""},
    };
    for (const auto& c : cases) {
        Fill(s, c.items);
        EXPECT_EQ(s.GetCommaText(), c.text);
        back.SetCommaText(s.GetCommaText());
        EXPECT_EQ(ItemsOf(back), c.items) << c.text;
    }
    struct {
        const wchar_t* text;
        Items items;
    } parses[] = {
        {L"a b,c", {L"a", L"b", L"c"}},
        {L"  a , b  ", {L"a", L"b"}},
        {L"a,", {L"a", L""}},
        {L",a", {L"", L"a"}},
        {L"\"a\"\"b\",c", {L"a\"b", L"c"}},
        {L"\"q\"rest", {L"q", L"rest"}},
        {L"\"unterminated", {L"unterminated"}},
        {L"TRUE, YES, Y", {L"TRUE", L"YES", L"Y"}},
    };
    for (const auto& c : parses) {
        back.SetCommaText(c.text);
        EXPECT_EQ(ItemsOf(back), c.items) << c.text;
    }

    s.SetDelimiter(L';');
    s.SetQuoteChar(L'\'');
    Fill(s, {L"a;b", L"c d", L"e"});
    EXPECT_EQ(s.GetDelimitedText(), L"'a;b';'c d';e");
    EXPECT_EQ(s.GetCommaText(), L"a;b,\"c d\",e");  // comma text ignores the list's delimiter
    back.SetDelimiter(L';');
    back.SetQuoteChar(L'\'');
    back.SetDelimitedText(s.GetDelimitedText());
    EXPECT_EQ(ItemsOf(back), ItemsOf(s));
}

TEST(StringList, LoadFromFileDetectsTheByteOrderMark) {
    testsupport::TempDir dir;
    struct {
        AnsiString bytes;
        Items items;
    } cases[] = {
        {"\xEF\xBB\xBFK\xC3\xBC\r\nx", {L"K\x00FC", L"x"}},          // UTF-8
        {AnsiString("\xFF\xFE" "a\0\xFC\0\n\0", 8), {L"a\x00FC"}},   // UTF-16 little endian
        {AnsiString("\xFE\xFF\0a\0\xFC\0\r", 8), {L"a\x00FC"}},      // UTF-16 big endian
        {"K\xFC\nline two", {L"K\x00FC", L"line two"}},              // ANSI code page
        {"", {}},
    };
    TStringList s;
    String file = dir.File(L"t.txt");
    for (const auto& c : cases) {
        testsupport::WriteFileBytes(file, c.bytes);
        s.LoadFromFile(file);
        EXPECT_EQ(ItemsOf(s), c.items);
    }
    EXPECT_THROW(s.LoadFromFile(dir.File(L"missing.txt")), EFOpenError);
}

TEST(StringList, SaveToFileEncodings) {
    testsupport::TempDir dir;
    TStringList s;
    Fill(s, {L"a", L"\x00FC"});
    String file = dir.File(L"out.txt");
    s.SaveToFile(file);
    EXPECT_EQ(testsupport::ReadFileBytes(file), "a\r\n\xFC\r\n");
    s.SaveToFile(file, teUTF8);
    EXPECT_EQ(testsupport::ReadFileBytes(file), "\xEF\xBB\xBF" "a\r\n\xC3\xBC\r\n");
    s.SaveToFile(file, teUnicode);
    EXPECT_EQ(testsupport::ReadFileBytes(file), AnsiString("\xFF\xFE" "a\0\r\0\n\0\xFC\0\r\0\n\0", 14));
    TStringList back;
    back.LoadFromFile(file);
    EXPECT_TRUE(back.Equals(&s));

    // Loading reads from the stream's position to its end.
    TStringStream stream("skip\r\nkeep\r\n");
    stream.SetPosition(6);
    back.LoadFromStream(&stream);
    EXPECT_EQ(ItemsOf(back), (Items{L"keep"}));
}

TEST(StringList, AssignAndAddStrings) {
    TStringList a, b;
    TObject o;
    a.AddObject(L"x", &o);
    a.SetNameValueSeparator(L':');
    b.Add(L"old");
    b.Assign(&a);
    EXPECT_EQ(ItemsOf(b), (Items{L"x"}));
    EXPECT_EQ(b.Objects(0), &o);
    EXPECT_EQ(b.NameValueSeparator(), L':');
    b.AddStrings(&a);
    EXPECT_EQ(b.Count(), 2);
    b.Assign(&b);  // assigning a list to itself keeps it
    EXPECT_EQ(b.Count(), 2);

    struct TNotStrings : TPersistent {
    } other;
    EXPECT_THROW(b.Assign(&other), EConvertError);
}

}  // namespace
