// Text, character and bit routines of the support library.
#include <gtest/gtest.h>

#include "JclStrings.h"
#include "Lists.h"

TEST(JclStrings, CaseMapsAndCharacterTypes) {
    EXPECT_EQ(CharToUpper(L'a'), L'A');
    EXPECT_EQ(CharToUpper(L'\x00E4'), L'\x00C4');  // a umlaut
    EXPECT_EQ(CharToUpper(L'1'), L'1');
    EXPECT_EQ(TextToUpper(L"abc\x00E9"), L"ABC\x00C9");
    String s = L"mixed Case";
    TextToUpperInPlace(s);
    EXPECT_EQ(s, L"MIXED CASE");
    EXPECT_TRUE(CharIsDigit(L'7'));
    EXPECT_FALSE(CharIsDigit(L'a'));
    EXPECT_FALSE(CharIsDigit(L'F'));
}

TEST(JclStrings, SearchesArePositionsOrZero) {
    struct Case {
        const wchar_t *sought, *text;
        int start, noCase, from;
    };
    const Case cases[] = {
        {L"b", L"ABC", 1, 2, 2},
        {L"b", L"abcb", 3, 2, 4},
        {L"B", L"abcb", 5, 2, 0},     // start past the end
        {L"ab", L"xxAB", 0, 3, 3},    // start below 1 counts as 1
        {L"ab", L"xxAB", -4, 3, 3},
        {L"", L"abc", 1, 0, 0},
        {L"a", L"", 1, 0, 0},
        {L"abcd", L"abc", 1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindTextNoCase(c.sought, c.text), c.noCase) << c.sought << " in " << c.text;
        EXPECT_EQ(FindTextFrom(c.sought, c.text, c.start), c.from) << c.sought << " in " << c.text << " from " << c.start;
    }
    EXPECT_EQ(TextBefore(L"\\", L"a\\b\\c"), L"a");
    EXPECT_EQ(TextBefore(L"x", L"abc"), L"abc");
    EXPECT_EQ(TextBefore(L"B", L"abc"), L"a");
}

TEST(JclStrings, SubstringsFollowCopyRules) {
    EXPECT_EQ(TextMid(L"abcdef", 0, 2), L"ab");  // start 0 counts as 1, count kept
    EXPECT_EQ(TextMid(L"abcdef", -3, 2), L"ab");
    EXPECT_EQ(TextMid(L"abcdef", 5, 10), L"ef");
    EXPECT_EQ(TextMid(L"abcdef", 7, 1), L"");
    EXPECT_EQ(TextMid(L"abcdef", 2, -1), L"");
    EXPECT_EQ(TextLeft(L"abc", 2), L"ab");
    EXPECT_EQ(TextLeft(L"abc", 5), L"abc");
    EXPECT_EQ(TextRestFrom(L"abc", 2), L"bc");
    EXPECT_EQ(TextRestFrom(L"abc", 0), L"abc");
    EXPECT_EQ(TextRestFrom(L"abc", 4), L"");

    const String t = L"a.b.c";
    EXPECT_EQ(FirstCharPos(t, L'.', 1), 2);
    EXPECT_EQ(FirstCharPos(t, L'.', 3), 4);
    EXPECT_EQ(FirstCharPos(t, L'.', 5), 0);
    EXPECT_EQ(FirstCharPos(t, L'a', 0), 0);  // start 0 finds nothing even when present
    EXPECT_EQ(FirstCharPos(t, L'a', 6), 0);
    EXPECT_EQ(LastCharPos(t, L'.', 1), 4);
    EXPECT_EQ(LastCharPos(t, L'.', 5), 0);
    EXPECT_EQ(LastCharPos(t, L'a', 0), 0);
    EXPECT_EQ(LastCharPos(t, L'a', 1), 1);
}

TEST(JclStrings, SmallEdits) {
    EXPECT_EQ(EnsureTextSuffix(L"\\", L"a"), L"a\\");
    EXPECT_EQ(EnsureTextSuffix(L"\\", L"a\\"), L"a\\");
    EXPECT_EQ(EnsureTextSuffix(L"\\", L""), L"\\");
    EXPECT_EQ(EnsureTextSuffix(L"AB", L"xab"), L"xabAB");  // exact comparison
    EXPECT_EQ(ReplaceTextChar(L"a,b,c", L',', L'.'), L"a.b.c");

    String z(L"ab\0cd", 5);
    CutAtFirstNull(z);
    EXPECT_EQ(z, L"ab");
    String plain = L"abc";
    CutAtFirstNull(plain);
    EXPECT_EQ(plain, L"abc");

    String dest = L"......";
    MoveTextChars(L"xyz", 1, dest, 2, 2);
    EXPECT_EQ(dest, L"..yz..");
    MoveTextChars(L"xyz", 0, dest, 4, 3);  // would run past the destination: only what fits
    EXPECT_EQ(dest, L"..yzxy");

    unsigned char bits[3] = {};
    SetBufferBit(bits, 0);
    SetBufferBit(bits, 9);
    SetBufferBit(bits, 23);
    EXPECT_EQ(bits[0], 0x01);
    EXPECT_EQ(bits[1], 0x02);
    EXPECT_EQ(bits[2], 0x80);
    EXPECT_TRUE(TestBufferBit(bits, 9));
    EXPECT_FALSE(TestBufferBit(bits, 8));
}

TEST(JclStrings, ReplaceText) {
    struct Case {
        const wchar_t *text, *sought, *replacement;
        TReplaceTextFlags flags;
        const wchar_t* want;
    };
    const TReplaceTextFlags none, all{rtReplaceAll}, nocase{rtIgnoreCase}, both{rtReplaceAll, rtIgnoreCase};
    const Case cases[] = {
        {L"abAB", L"ab", L"x", none, L"xAB"},
        {L"abAB", L"ab", L"x", both, L"xx"},
        {L"abAB", L"ab", L"x", nocase, L"xAB"},
        {L"ABab", L"ab", L"x", nocase, L"xab"},
        {L"aa", L"a", L"aa", all, L"aaaa"},        // replaced text is not rescanned
        {L"aaa", L"aa", L"b", all, L"ba"},         // occurrences do not overlap
        {L"abcabc", L"bc", L"", all, L"aa"},
        {L"aab", L"ab", L"X", none, L"aX"},        // partial match moves on by one
        {L"ab", L"abc", L"X", all, L"ab"},
        {L"", L"a", L"b", all, L""},
        {L"", L"", L"new", none, L"new"},
        {L"x.y.z", L".", L"::", all, L"x::y::z"},
    };
    for (const Case& c : cases) {
        String t = c.text;
        ReplaceText(t, c.sought, c.replacement, c.flags);
        EXPECT_EQ(t, c.want) << c.text << " / " << c.sought;
    }

    String t = L"abc";
    try {
        ReplaceText(t, L"", L"x", all);
        FAIL() << "no exception";
    } catch (const EJclStringError& e) {
        EXPECT_EQ(e.Message, L"Search string cannot be blank");
    }
    EXPECT_EQ(t, L"abc");
}

TEST(JclStrings, SplitTextToList) {
    TStringList list;
    list.Add(L"old");
    SplitTextToList(L"a,,b,", L",", &list, true);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], L"a");
    EXPECT_EQ(list[1], L"");
    EXPECT_EQ(list[2], L"b");

    SplitTextToList(L"a,,b,", L",", &list, false);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1], L"b");

    SplitTextToList(L"a::b", L"::", &list, false);
    EXPECT_EQ(list.GetText(), L"a\r\nb\r\n");
    SplitTextToList(L"a,b", L"", &list, true);  // an empty separator is never found
    EXPECT_EQ(list.GetText(), L"a,b\r\n");
    SplitTextToList(L"", L",", &list, true);
    EXPECT_EQ(list.Count(), 0);
    SplitTextToList(L",", L",", &list, true);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], L"");
    EXPECT_EQ(list.UpdateCount(), 0);
}

// Texts are counted strings: an embedded NUL is a character like any other,
// in the text, the sought text and the replacement.
TEST(JclStrings, ReplaceTextKeepsEmbeddedNul) {
    const String nul(1, L'\0');
    String t = L"a" + nul + L"b" + nul + L"c";
    ReplaceText(t, nul, L"-", TReplaceTextFlags{rtReplaceAll});
    EXPECT_EQ(t, L"a-b-c");
    t = L"x" + nul + L"Y";
    ReplaceText(t, L"y", nul + nul, TReplaceTextFlags{rtIgnoreCase});
    EXPECT_EQ(t, L"x" + nul + nul + nul);
    t = L"ab" + nul + L"ab";
    ReplaceText(t, L"b" + nul + L"a", L"", TReplaceTextFlags{});
    EXPECT_EQ(t, L"ab");
}
