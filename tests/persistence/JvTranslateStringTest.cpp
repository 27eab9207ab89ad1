// Placeholder expansion with the default delimiters.
#include <gtest/gtest.h>

#include "JvTranslateString.h"

TEST(JvTranslateString, ExpandsKnownNamesAndKeepsTheRest) {
    TJvTranslateString t(nullptr);
    bool changed = true;
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
        bool changed;
    } cases[] = {
        {L"plain text", L"plain text", false},
        {L"abc%FOO%def", L"abcFOO%def", false},
        {L"abc%def", L"abc%def", false},  // a lone delimiter stays in both forms
        {L"100%", L"100%", false},
        {L"S\\% appl_name %\\x", L"S\\Cuebench\\x", true},
        {L"%COMPANY_NAME%-%PRODUCTVERSION%", L"Tervane-1.0.0.0", true},
        {L"%FORMNAME%", L"", true},  // no form in the owner chain
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.TranslateString(c.in), c.out) << c.in;
        EXPECT_EQ(t.TranslateString(c.in, changed), c.out) << c.in;
        EXPECT_EQ(changed, c.changed) << c.in;
    }
    String date = t.TranslateString(L"%DATE%");
    EXPECT_EQ(date.size(), 10u);
    EXPECT_EQ(t.TranslateString(L"%%DATE%%"), date + L"%");
}

TEST(JvTranslateString, EventSeesEveryNameAndDecides) {
    struct Handler {
        String Seen;
        void Process(TObject*, const String& Command, String& Result, bool& Changed) {
            Seen += Command + L";";
            if (Command == L"MINE") {
                Result = L"ok";
                Changed = true;
            }
        }
    } h;
    TJvTranslateString t(nullptr);
    t.OnProcessCommand = TProcessCommandEvent(&h, &Handler::Process);
    EXPECT_EQ(t.TranslateString(L"[%mine%|%FILENAME%]"), L"[ok|test_persistence]");
    EXPECT_EQ(h.Seen, L"MINE;FILENAME;");
}
