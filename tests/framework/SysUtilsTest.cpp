#include <gtest/gtest.h>

#include "SysUtils.h"
#include "LongFolder.h"
#include "TestSupport.h"

#include <climits>
#include <cmath>
#include <vector>
#include <functional>
#include <set>

namespace {

using testsupport::MessageOf;

// Number and date texts independent of the machine's locale.
TFormatSettings FixedSettings() {
    TFormatSettings fs = GetLocaleFormatSettings(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
    fs.DecimalSeparator = L'.';
    fs.ThousandSeparator = L',';
    fs.DateSeparator = L'/';
    fs.TimeSeparator = L':';
    fs.ShortDateFormat = L"dd/MM/yyyy";
    fs.LongTimeFormat = L"hh:nn:ss";
    fs.ShortTimeFormat = L"hh:nn";
    fs.CurrencyString = L"$";
    fs.CurrencyFormat = 0;
    fs.NegCurrFormat = 1;
    fs.CurrencyDecimals = 2;
    return fs;
}

// ---------------------------------------------------------------------------
// Format

TEST(Format, SpecifiersTable) {
    const TFormatSettings fs = FixedSettings();
    uint32_t big = 0xFFFFFFFFu;
    int64_t minus = -1;
    String a = L"a", b = L"b";
    struct Case {
        String got, want;
    } cases[] = {
        {Format(L"%d", {42}, fs), L"42"},
        {Format(L"[%5d|%-5d]", {42, 42}, fs), L"[   42|42   ]"},
        {Format(L"%.3d", {-5}, fs), L"-005"},
        {Format(L"%d", {INT_MIN}, fs), L"-2147483648"},
        {Format(L"%d %u", {big, big}, fs), L"4294967295 4294967295"},
        {Format(L"%u", {-1}, fs), L"4294967295"},
        {Format(L"%d", {minus}, fs), L"-1"},
        {Format(L"%x|%.8x|0x%.8x", {255, 0x1F, -1}, fs), L"FF|0000001F|0xFFFFFFFF"},
        {Format(L"%hu|%hu|%ld|%lu", {1, 70000, -9, 7u}, fs), L"1|4464|-9|7"},
        {Format(L"%s-%s-%s-%s", {L"w", "n", L'c', 'd'}, fs), L"w-n-c-d"},
        {Format(L"%1:s %0:s %s", {a, b}, fs), L"b a b"},
        {Format(L"%*d|%-*d|", {4, 7, 3, 8}, fs), L"   7|8  |"},
        {Format(L"%.2s|%5s|%-3s|", {L"abc", L"ab", L"x"}, fs), L"ab|   ab|x  |"},
        {Format(L"100%%", {}, fs), L"100%"},
        {Format(L"%d:%s:%s:%s:%d:%d", {1, "SetValue", "GAIN", "12", 0, 0}, fs), L"1:SetValue:GAIN:12:0:0"},
        {Format(L"%.2f|%f|%.0f", {2.5, -1.0, 2.5}, fs), L"2.50|-1.00|3"},
        {Format(L"%.2f|%.2f", {0.125, 2.675}, fs), L"0.13|2.67"},
        {Format(L"%e", {1234.5}, fs), L"1.23450000000000E+003"},
        {Format(L"%.3e", {-0.000123456}, fs), L"-1.23E-004"},
        {Format(L"%g|%g", {0.5, 100.0}, fs), L"0.5|100"},
        {Format(L"%n|%.1n", {1234567.891, -1000.0}, fs), L"1,234,567.89|-1,000.0"},
        {Format(L"%m|%m", {1234.5, -2.0}, fs), L"$1,234.50|-$2.00"},
        {Format(L"{%.8x-%.4x}", {0x12AB, 0xC}, fs), L"{000012AB-000C}"},
        {Format(L"$%.*x|%u.%u", {4, 0xAB, 1, 2}, fs), L"$00AB|1.2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);

    void* p = reinterpret_cast<void*>(static_cast<uintptr_t>(0xABC));
    EXPECT_EQ(Format(L"%p", {p}), String(sizeof(void*) * 2 - 3, L'0') + L"ABC");
}

TEST(Format, AnsiFormatConvertsTextArguments) {
    EXPECT_EQ(Format("Expected \"%s\" but got \"%s\"", {AnsiString("On"), AnsiString("on")}),
              "Expected \"On\" but got \"on\"");
    EXPECT_EQ(Format("%s|%s|%d", {L"\x00FC", "x", 5}), "\xFC|x|5");
    EXPECT_EQ(Format(L"%s", {AnsiString("\xE9")}), L"\x00E9");
}

TEST(Format, BadSpecifiersAndArgumentsRaise) {
    EXPECT_EQ(MessageOf<EConvertError>([] { Format(L"%d", {L"x"}); }),
              L"Format '%d' invalid or incompatible with argument");
    EXPECT_EQ(MessageOf<EConvertError>([] { Format(L"%d %d", {1}); }), L"No argument for format '%d %d'");
    EXPECT_THROW(Format(L"%f", {1}), EConvertError);          // an integer is not a float
    EXPECT_THROW(Format(L"%s", {1}), EConvertError);
    EXPECT_THROW(Format(L"%k", {1}), EConvertError);
    EXPECT_THROW(Format(L"abc%", {}), EConvertError);
    EXPECT_THROW(Format(L"%*d", {L"x", 1}), EConvertError);   // width must be an integer
}

// ---------------------------------------------------------------------------
// Integers

TEST(IntegerConversion, PlatformSyntaxTable) {
    struct Case {
        const wchar_t* text;
        bool ok;
        int32_t value;
    } cases[] = {
        {L"12", true, 12},        {L"   12", true, 12},     {L"12 ", false, 0},
        {L"-12", true, -12},      {L"+7", true, 7},         {L"$1F", true, 31},
        {L"0x1F", true, 31},      {L"0X1f", true, 31},      {L"x1F", true, 31},
        {L"-$10", true, -16},     {L"$FFFFFFFF", true, -1}, {L"$100000000", false, 0},
        {L"2147483647", true, INT_MAX}, {L"2147483648", false, 0}, {L"-2147483648", true, INT_MIN},
        {L"-2147483649", false, 0}, {L"", false, 0},        {L"-", false, 0},
        {L"$", false, 0},         {L"0x", false, 0},        {L"12x", false, 0},
        {L"1 2", false, 0},       {L"\t5", false, 0},       {L"0", true, 0},
    };
    for (const Case& c : cases) {
        int32_t v = 12345;
        EXPECT_EQ(TryStrToInt(String(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
        EXPECT_EQ(StrToIntDef(StringToAnsi(c.text), -99), c.ok ? c.value : -99) << c.text;
    }
    EXPECT_EQ(MessageOf<EConvertError>([] { StrToInt(String(L"abc")); }), L"'abc' is not a valid integer value");
    EXPECT_EQ(StrToIntDef(AnsiString("abc"), 2100), 2100);

    EXPECT_EQ(StrToInt64(String(L"9223372036854775807")), INT64_MAX);
    EXPECT_EQ(StrToInt64(String(L"$FFFFFFFFFFFFFFFF")), -1);
    EXPECT_EQ(StrToInt64Def(String(L"9223372036854775808"), 5), 5);
    EXPECT_EQ(IntToStr(0xFFFFFFFFu), L"4294967295");
    EXPECT_EQ(IntToStr(INT64_MIN), L"-9223372036854775808");
    EXPECT_EQ(IntToHex(255, 4), L"00FF");
    EXPECT_EQ(IntToHex(-1, 2), L"FFFFFFFF");
    EXPECT_EQ(IntToHex(int64_t(-1), 2), L"FFFFFFFFFFFFFFFF");
    EXPECT_EQ(IntToHex(DWORD(0xBEEF), 8), L"0000BEEF");
    EXPECT_EQ(IntToHex(int16_t(-1), 1), L"FFFFFFFF");
}

// ---------------------------------------------------------------------------
// Floating point

TEST(FloatConversion, GeneralTextRoundingAndParsing) {
    const TFormatSettings fs = FixedSettings();
    struct {
        double v;
        const wchar_t* text;
    } general[] = {
        {1.5, L"1.5"},          {0.1, L"0.1"},     {100, L"100"},          {0, L"0"},
        {-2.25, L"-2.25"},      {1e15, L"1E15"},   {123456789012345.0, L"123456789012345"},
        {0.00001, L"0.00001"},  {0.000001, L"1E-6"}, {1.0 / 3, L"0.333333333333333"},
        {1.5e-10, L"1.5E-10"},
    };
    for (const auto& c : general) EXPECT_EQ(FloatToStr(c.v, fs), c.text) << c.v;

    double v = 0;
    EXPECT_TRUE(TryStrToFloat(L" 1.5 ", v, fs));
    EXPECT_EQ(v, 1.5);
    EXPECT_EQ(StrToFloat(L"-2e3", fs), -2000.0);
    EXPECT_EQ(StrToFloat(FloatToStr(1.0 / 3, fs), fs), 0.333333333333333);
    for (const wchar_t* bad : {L"1,5", L".", L"1e", L"abc", L"", L"1.5x", L"1e999"})
        EXPECT_FALSE(TryStrToFloat(bad, v, fs)) << bad;
    EXPECT_EQ(MessageOf<EConvertError>([&] { StrToFloat(L"abc", fs); }), L"'abc' is not a valid floating point value");

    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(2.6), 3);
    EXPECT_EQ(Trunc(-2.7), -2);
}

TEST(FloatConversion, FormatFloatPictures) {
    const TFormatSettings fs = FixedSettings();
    struct {
        const wchar_t* fmt;
        double v;
        const wchar_t* text;
    } cases[] = {
        {L"0.00", 3.14159, L"3.14"},
        {L"#,##0.00", 1234567.891, L"1,234,567.89"},
        {L"#,##0", -1234, L"-1,234"},
        {L"#.##", 0.5, L".5"},
        {L"0", 2.5, L"3"},
        {L"000", 7, L"007"},
        {L"0.##", 1.5, L"1.5"},
        {L"0.0#", 1, L"1.0"},
        {L"0.0;(0.0);zero", -1.25, L"(1.3)"},
        {L"0.0;(0.0);zero", 0, L"zero"},
        {L"0.0;(0.0);zero", 0.01, L"zero"},   // zero after rounding
        {L"0.00E+00", 12345, L"1.23E+04"},
        {L"0.0E-0", 0.00123, L"1.2E-3"},
        {L"'$'0.00 \"ea\"", 5, L"$5.00 ea"},
        {L"#", 0, L""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.fmt, c.v, fs), c.text) << c.fmt << " " << c.v;
}

// ---------------------------------------------------------------------------
// Dates

TEST(DateTime, EncodeDecodeAndWeekday) {
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(2000, 1, 1), 36526.0);
    EXPECT_EQ(EncodeDate(1800, 1, 1), -36522.0);
    uint16_t y, m, d, h, n, s, ms;
    DecodeDate(EncodeDate(2024, 2, 29), y, m, d);
    EXPECT_EQ((std::vector<int>{y, m, d}), (std::vector<int>{2024, 2, 29}));
    DecodeTime(EncodeTime(23, 59, 59, 999), h, n, s, ms);
    EXPECT_EQ((std::vector<int>{h, n, s, ms}), (std::vector<int>{23, 59, 59, 999}));
    DecodeTime(0.99999999999, h, n, s, ms);  // rounds to a whole day: stays in the day
    EXPECT_EQ(h, 23);
    EXPECT_EQ(MessageOf<EConvertError>([] { EncodeDate(2001, 2, 29); }), L"Invalid argument to date encode");
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_EQ(DayOfWeek(0), 7);                          // a Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 3, 5)), 3);     // a Tuesday
    EXPECT_EQ(FileDateToDateTime((0x5865 << 16) | 0x70E4), EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 8, 0));
    TDateTime now = Now();
    EXPECT_GT(now, EncodeDate(2020, 1, 1));
    EXPECT_EQ(Date(), std::trunc(Date()));
}

TEST(DateTime, FormatTokensTable) {
    const TFormatSettings fs = FixedSettings();
    TDateTime dt = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
    struct {
        const wchar_t* fmt;
        const wchar_t* text;
    } cases[] = {
        {L"dd_mm_yyyy hh_nn_ss", L"05_03_2024 14_07_09"},
        {L"dd/MM/yyyy", L"05/03/2024"},
        {L"d.m.yy", L"5.3.24"},
        {L"h:mm am/pm", L"2:07 pm"},
        {L"hh:mm:ss.zzz AM/PM", L"02:07:09.045 PM"},
        {L"h a/p", L"2 p"},
        {L"hh:nn:ss", L"14:07:09"},
        {L"ddd d mmm", L"Tue 5 Mar"},
        {L"dddd, mmmm", L"Tuesday, March"},
        {L"'at' hh \"h\"", L"at 14 h"},
        {L"c", L"05/03/2024 14:07:09"},
        {L"ddddd t", L"05/03/2024 14:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.fmt, dt, fs), c.text) << c.fmt;
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5), fs), L"05/03/2024");  // midnight: no time
    EXPECT_EQ(FormatDateTime(L"hh am/pm", EncodeTime(0, 5, 0, 0), fs), L"12 am");
}

TEST(DateTime, StrToDateTimeReadsWhatDateTimeToStrWrites) {
    TFormatSettings fs = FixedSettings();
    TDateTime dt = EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58, 0);
    EXPECT_EQ(StrToDateTime(DateTimeToStr(dt, fs), fs), dt);
    EXPECT_EQ(StrToDateTime(DateTimeToStr(dt)), dt);  // the machine's own settings read back too
    EXPECT_EQ(StrToDateTime(L" 5/3/2024 ", fs), EncodeDate(2024, 3, 5));
    EXPECT_NEAR(StrToDateTime(L"12:30", fs), EncodeTime(12, 30, 0, 0), 1e-12);
    EXPECT_NEAR(StrToDateTime(L"05/03/2024 2:07 PM", fs), EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 0, 0), 1e-9);
    uint16_t y, m, d;
    DecodeDate(StrToDateTime(L"05/03/24", fs), y, m, d);
    EXPECT_EQ(y, 2024);  // two-digit years fall in the century window around now

    fs.ShortDateFormat = L"yyyy-MM-dd";
    fs.DateSeparator = L'-';
    EXPECT_EQ(StrToDateTime(L"2024-03-05", fs), EncodeDate(2024, 3, 5));
    for (const wchar_t* bad : {L"x", L"2024-02-31", L"2024-03-05 25:00", L"2024-03-05 junk", L""})
        EXPECT_THROW(StrToDateTime(bad, fs), EConvertError) << bad;
    EXPECT_EQ(MessageOf<EConvertError>([&] { StrToDateTime(L"x", fs); }), L"'x' is not a valid date and time");
}

// ---------------------------------------------------------------------------
// Text routines

TEST(TextRoutines, OneBasedPositionsAtTheirBoundaries) {
    struct {
        int32_t index, count;
        const wchar_t* want;
    } copies[] = {{0, 2, L"ab"}, {-5, 2, L"ab"}, {2, 100, L"bc"}, {3, 1, L"c"},
                  {4, 1, L""},   {1, 0, L""},    {1, -1, L""},    {2, INT32_MAX, L"bc"}};
    for (const auto& c : copies) EXPECT_EQ(Copy(String(L"abc"), c.index, c.count), c.want) << c.index << "," << c.count;
    EXPECT_EQ(Copy(AnsiString("abc"), 2, 1), "b");
    EXPECT_EQ(Copy(String(L"abc"), 2), L"bc");

    EXPECT_EQ(Pos(String(L"b"), String(L"abc")), 2);
    EXPECT_EQ(Pos(String(L"abc"), String(L"abc")), 1);
    EXPECT_EQ(Pos(String(L""), String(L"abc")), 0);
    EXPECT_EQ(Pos(String(L"x"), String(L"abc")), 0);
    EXPECT_EQ(Pos(':', AnsiString("a:b")), 2);
    EXPECT_EQ(PosEx(String(L"b"), String(L"abcb"), 3), 4);
    EXPECT_EQ(PosEx(String(L"b"), String(L"abcb"), 0), 0);
    EXPECT_EQ(PosEx(String(L"b"), String(L"abcb"), 5), 0);

    struct {
        int32_t index, count;
        const wchar_t* want;
    } deletes[] = {{0, 1, L"abc"}, {1, 1, L"bc"}, {3, 5, L"ab"}, {4, 1, L"abc"}, {2, 0, L"abc"}, {2, -1, L"abc"}};
    for (const auto& c : deletes) {
        String s = L"abc";
        Delete(s, c.index, c.count);
        EXPECT_EQ(s, c.want) << c.index << "," << c.count;
    }
    struct {
        int32_t index;
        const wchar_t* want;
    } inserts[] = {{0, L"Xabc"}, {1, L"Xabc"}, {2, L"aXbc"}, {4, L"abcX"}, {9, L"abcX"}};
    for (const auto& c : inserts) {
        String s = L"abc";
        Insert(String(L"X"), s, c.index);
        EXPECT_EQ(s, c.want) << c.index;
    }
    EXPECT_EQ(LastDelimiter(String(L"\\:"), String(L"C:\\a\\b")), 5);
    EXPECT_EQ(LastDelimiter(String(L"."), String(L"abc")), 0);
}

TEST(TextRoutines, TrimCaseAndComparisons) {
    EXPECT_EQ(Trim(String(L" \t a b \r\n")), L"a b");
    EXPECT_EQ(TrimLeft(String(L"  a ")), L"a ");
    EXPECT_EQ(TrimRight(AnsiString("  a \x01")), "  a");
    EXPECT_EQ(Trim(String(L"   ")), L"");

    EXPECT_EQ(UpperCase(String(L"\x00E4" L"bc")), L"\x00E4" L"BC");  // ASCII letters only
    EXPECT_EQ(AnsiUpperCase(String(L"\x00E4" L"bc")), L"\x00C4" L"BC");
    EXPECT_EQ(AnsiLowerCase(AnsiString("\xC4X")), "\xE4x");
    EXPECT_EQ(LowerCase(String(L"ABC")), L"abc");

    EXPECT_LT(CompareStr(String(L"B"), String(L"a")), 0);  // ordinal: upper case first
    EXPECT_EQ(CompareText(String(L"abc"), String(L"ABC")), 0);
    EXPECT_LT(CompareText(String(L"abc"), String(L"ABD")), 0);
    EXPECT_GT(CompareStr(AnsiString("ab"), AnsiString("a")), 0);
    EXPECT_TRUE(SameText(AnsiString("Qv"), AnsiString("QV")));

    // The locale comparison: case-sensitive with no flags.
    EXPECT_NE(AnsiCompareStr(AnsiString("On"), AnsiString("on")), 0);
    EXPECT_FALSE(AnsiSameStr(AnsiString("On"), AnsiString("on")));
    EXPECT_TRUE(AnsiSameStr(AnsiString("1"), AnsiString("1")));
    EXPECT_TRUE(AnsiSameText(String(L"On"), String(L"oN")));
    EXPECT_LT(AnsiCompareStr(String(L"a"), String(L"B")), 0);  // alphabetic, unlike CompareStr
    EXPECT_EQ(AnsiCompareText(String(L"x"), String(L"X")), 0);
}

TEST(TextRoutines, ReplaceAndQuotes) {
    struct {
        const wchar_t *s, *from, *to;
        TReplaceFlags flags;
        const wchar_t* want;
    } cases[] = {
        {L"abAB", L"ab", L"x", {}, L"xAB"},
        {L"abAB", L"ab", L"x", {rfReplaceAll, rfIgnoreCase}, L"xx"},
        {L"abAB", L"ab", L"x", {rfIgnoreCase}, L"xAB"},
        {L"aa", L"a", L"aa", {rfReplaceAll}, L"aaaa"},
        {L"abc", L"", L"x", {rfReplaceAll}, L"abc"},
        {L"a.b.c", L".", L"", {rfReplaceAll}, L"abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.want) << c.s;

    EXPECT_EQ(QuotedStr(String(L"it's")), L"'it''s'");
    EXPECT_EQ(AnsiQuotedStr(String(L"a\"b"), L'"'), L"\"a\"\"b\"");
    EXPECT_EQ(AnsiDequotedStr(String(L"\"a\"\"b\""), L'"'), L"a\"b");
    EXPECT_EQ(AnsiDequotedStr(String(L"abc"), L'"'), L"abc");
    EXPECT_EQ(AnsiDequotedStr(String(L"\"abc"), L'"'), L"abc");  // no closing quote: the rest, whole
    const wchar_t* p = L"'x''y' rest";
    EXPECT_EQ(AnsiExtractQuotedStr(p, L'\''), L"x'y");
    EXPECT_STREQ(p, L" rest");
    EXPECT_EQ(StringOfChar(L'-', 3), L"---");
    EXPECT_EQ(StringOfChar('-', -1), "");
}

// ---------------------------------------------------------------------------
// File names and the file system

TEST(FileNames, PartsTable) {
    struct {
        const wchar_t *name, *path, *dir, *file, *ext;
    } cases[] = {
        {L"C:\\dir\\file.txt", L"C:\\dir\\", L"C:\\dir", L"file.txt", L".txt"},
        {L"C:\\file", L"C:\\", L"C:\\", L"file", L""},
        {L"file.tar.gz", L"", L"", L"file.tar.gz", L".gz"},
        {L"C:\\dir.x\\file", L"C:\\dir.x\\", L"C:\\dir.x", L"file", L""},
        {L"C:file.h", L"C:", L"C:", L"file.h", L".h"},
        {L"\\\\srv\\share\\a.b", L"\\\\srv\\share\\", L"\\\\srv\\share", L"a.b", L".b"},
        {L"dir\\", L"dir\\", L"dir", L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(String(c.name)), c.path) << c.name;
        EXPECT_EQ(ExtractFileDir(String(c.name)), c.dir) << c.name;
        EXPECT_EQ(ExtractFileName(String(c.name)), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(String(c.name)), c.ext) << c.name;
    }
    EXPECT_EQ(ChangeFileExt(String(L"a\\b.c"), String(L".als")), L"a\\b.als");
    EXPECT_EQ(ChangeFileExt(String(L"a.b\\c"), String(L".als")), L"a.b\\c.als");
    EXPECT_EQ(ChangeFileExt(AnsiString("new"), AnsiString(".als")), "new.als");
    EXPECT_EQ(ChangeFileExt(String(L"x.als"), String(L".~als")), L"x.~als");
    EXPECT_EQ(ExtractFileName(AnsiString("C:\\bin\\Helpweave.exe")), "Helpweave.exe");
    EXPECT_EQ(IncludeTrailingPathDelimiter(String()), L"\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter(String(L"C:\\x")), L"C:\\x\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter(String(L"C:\\x\\")), L"C:\\x\\");
    EXPECT_EQ(ExcludeTrailingPathDelimiter(String(L"C:\\x\\")), L"C:\\x");
    EXPECT_EQ(ExcludeTrailingPathDelimiter(String(L"C:\\x")), L"C:\\x");
}

TEST(FileSystem, ExistenceDirectoriesAndRenames) {
    testsupport::TempDir dir;
    String file = dir.File(L"a.txt");
    testsupport::WriteFileBytes(file, "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(StringToAnsi(file)));
    EXPECT_FALSE(FileExists(dir.Path()));  // a directory is not a file
    EXPECT_FALSE(FileExists(dir.File(L"missing")));
    EXPECT_TRUE(DirectoryExists(dir.Path()));

    String deep = dir.File(L"x\\y\\z");
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_TRUE(ForceDirectories(deep + L"\\"));
    EXPECT_THROW(ForceDirectories(String()), EInOutError);

    String old = GetCurrentDir();
    ASSERT_TRUE(SetCurrentDir(dir.Path()));
    EXPECT_TRUE(ForceDirectories(L"rel1\\rel2"));  // relative paths are made under the current folder
    EXPECT_TRUE(DirectoryExists(dir.File(L"rel1\\rel2")));
    EXPECT_EQ(ExpandFileName(L"a.txt"), file);
    SetCurrentDir(old);

    EXPECT_TRUE(RenameFile(file, dir.File(L"b.txt")));
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(DeleteFile(dir.File(L"b.txt")));
    EXPECT_FALSE(DeleteFile(dir.File(L"b.txt")));
}

// Two folders that FlipFolders makes current in turn until Stop is set.
struct TFolderFlipper {
    String A, B;
    volatile LONG Stop = 0;
};

DWORD WINAPI FlipFolders(LPVOID Param) {
    auto* f = static_cast<TFolderFlipper*>(Param);
    for (bool a = false; !InterlockedCompareExchange(&f->Stop, 0, 0); a = !a)
        SetCurrentDirectoryW((a ? f->A : f->B).c_str());
    return 0;
}

// The current folder and a relative name's full path are read whole while
// another thread makes a longer folder current between the size and the read.
TEST(FileSystem, CurrentFolderIsReadWholeWhileAnotherThreadChangesIt) {
    testsupport::TempDir dir;
    testsupport::LongFolder deep(dir, 300);
    ASSERT_FALSE(deep.Path().empty());
    const String old = GetCurrentDir();
    TScopeExit restore([&] { SetCurrentDir(old); });
    TFolderFlipper flipper{ExcludeTrailingPathDelimiter(dir.Path()), ExcludeTrailingPathDelimiter(deep.Path())};
    ASSERT_TRUE(SetCurrentDir(flipper.A));
    HANDLE thread = CreateThread(nullptr, 0, FlipFolders, &flipper, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    int wrong = 0;
    for (int i = 0; i < 100000 && wrong == 0; ++i) {
        const String current = GetCurrentDir();
        if (current != flipper.A && current != flipper.B) {
            ++wrong;
            ADD_FAILURE() << "current folder of " << current.size() << " characters";
        }
        const String full = ExpandFileName(L"f.txt");
        if (full != flipper.A + L"\\f.txt" && full != flipper.B + L"\\f.txt") {
            ++wrong;
            ADD_FAILURE() << "full name of " << full.size() << " characters";
        }
    }
    InterlockedExchange(&flipper.Stop, 1);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(wrong, 0);
}

TEST(FileSystem, FindFirstAppliesTheAttributeMask) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.File(L"TeABApi.h"), "12345");
    testsupport::WriteFileBytes(dir.File(L"TeCDApi.h"), "");
    testsupport::WriteFileBytes(dir.File(L"TeHHApi.h"), "");
    testsupport::WriteFileBytes(dir.File(L"TeROApi.h"), "");
    testsupport::WriteFileBytes(dir.File(L"other.txt"), "");
    SetFileAttributesW(dir.File(L"TeHHApi.h").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW(dir.File(L"TeROApi.h").c_str(), FILE_ATTRIBUTE_READONLY);
    CreateDirectoryW(dir.File(L"TeXXApi.h").c_str(), nullptr);

    auto find = [&](const String& pattern, int32_t attr) {
        std::set<String> names;
        TSearchRec sr;
        for (int r = FindFirst(dir.Path() + pattern, attr, sr); r == 0; r = FindNext(sr)) {
            names.insert(sr.Name);
            if (sr.Name == L"TeABApi.h") {
                EXPECT_EQ(sr.Size, 5);
            }
            if (sr.Name == L"TeXXApi.h") {
                EXPECT_TRUE(sr.Attr & faDirectory);
            }
        }
        FindClose(sr);
        return names;
    };
    using Names = std::set<String>;
    EXPECT_EQ(find(L"Te*Api.h", 0), (Names{L"TeABApi.h", L"TeCDApi.h", L"TeROApi.h"}));
    EXPECT_EQ(find(L"te*api.H", faArchive), (Names{L"TeABApi.h", L"TeCDApi.h", L"TeROApi.h"}));
    EXPECT_EQ(find(L"Te*Api.h", faHidden), (Names{L"TeABApi.h", L"TeCDApi.h", L"TeHHApi.h", L"TeROApi.h"}));
    EXPECT_EQ(find(L"Te*Api.h", 255),
              (Names{L"TeABApi.h", L"TeCDApi.h", L"TeHHApi.h", L"TeROApi.h", L"TeXXApi.h"}));

    TSearchRec sr;
    EXPECT_NE(FindFirst(dir.File(L"nothing*.x"), faAnyFile, sr), 0);
    SetFileAttributesW(dir.File(L"TeROApi.h").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// ---------------------------------------------------------------------------
// Errors

TEST(OSErrors, MessagesCarryTheCodeAndTheSystemText) {
    String msg = MessageOf<EOSError>([] { RaiseLastOSError(ERROR_FILE_NOT_FOUND); });
    EXPECT_EQ(msg.rfind(L"System Error.  Code: 2.\r\n", 0), 0u) << msg;
    EXPECT_GT(msg.size(), 26u);  // the system's text follows
    EXPECT_EQ(MessageOf<EOSError>([] { RaiseLastOSError(0); }), L"A call to an OS function failed");
    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(MessageOf<EOSError>([] { Win32Check(FALSE); }).rfind(L"System Error.  Code: 5.", 0), 0u);
    EXPECT_TRUE(Win32Check(TRUE));
    EXPECT_THROW(Abort(), EAbort);
}

}  // namespace

TEST(WindowsVersion, OneProbeAnsweredTheSameWay) {
    const TWindowsVersionInfo& v = GetWindowsVersionInfo();
    EXPECT_EQ(&v, &GetWindowsVersionInfo());  // read once
    EXPECT_EQ(static_cast<uint32_t>(VER_PLATFORM_WIN32_NT), v.PlatformId);
    ASSERT_GE(v.Major, 5u);
    EXPECT_TRUE(CheckWin32Version(v.Major, v.Minor));
    EXPECT_TRUE(CheckWin32Version(v.Major - 1, 99));
    EXPECT_FALSE(CheckWin32Version(v.Major, v.Minor + 1));
    EXPECT_FALSE(CheckWin32Version(v.Major + 1));
}
