#include <gtest/gtest.h>

#include "CommandCatalogue.h"
#include "TestSupport.h"

TEST(CommandCatalogue, ParsesCommandLines) {
    struct Case {
        const char* line;
        bool command;
        const char* name;
        int32_t id;
        const char* comment;
    } cases[] = {
        {"#define CMD_GAIN\t12\t// Gain in dB", true, "CMD_GAIN", 12, "Gain in dB"},
        {"#define CMD_A 5 /* x */", true, "CMD_A", 5, "x */"},  // any two marker characters go
        {"#define NAME 7\t//", false, "", 0, ""},                // the tab wins: "NAME 7" then nothing
        {"#define WORD", false, "", 0, ""},
        {" #define CMD_B 1 // b", false, "", 0, ""},
        {"#define CMD_HEX 0x1F // h", true, "CMD_HEX", 31, "h"},
        {"#define CMD_DOLLAR $10 // d", true, "CMD_DOLLAR", 16, "d"},
        {"#define CMD_NEG -3 // n", true, "CMD_NEG", -3, "n"},
        {"#define CMD_BAD 12x // not a number", true, "CMD_BAD", 0, "not a number"},
        {"#define CMD_SHORT 4 /", true, "CMD_SHORT", 4, ""},
        {"#define\tCMD_TAB 9 //  trimmed \x01 ", true, "CMD_TAB", 9, "trimmed"},
        {"#define CMD_X 3 // a\tb", false, "", 0, ""},  // name "CMD_X 3 // a", id text "b" has no separator
        {"// #define CMD_C 1 // c", false, "", 0, ""},
        {"#define", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        AnsiString name, comment;
        int32_t id = 0;
        EXPECT_EQ(ParseCommandLine(c.line, name, id, comment), c.command) << c.line;
        EXPECT_EQ(name, c.name) << c.line;
        EXPECT_EQ(id, c.id) << c.line;
        EXPECT_EQ(comment, c.comment) << c.line;
    }
}

TEST(CommandCatalogue, LoadsAHeaderFile) {
    TpCommandCatalogue cat;
    ASSERT_TRUE(cat.LoadFromFile(L"TeQvApi.h"));
    ASSERT_EQ(cat.Lines().size(), 12u);
    EXPECT_EQ(cat.Lines()[0].Text, "// Commands of the Qv unit type (test fixture).");
    EXPECT_EQ(cat.Lines()[0].Id, 0);
    EXPECT_EQ(cat.Lines()[4].Text, "Gain in dB");
    EXPECT_EQ(cat.Lines()[4].Id, 12);
    ASSERT_EQ(cat.Names().size(), 6u);
    EXPECT_EQ(cat.Names()[1].Name, "CMD_MUTE");
    EXPECT_EQ(cat.Names()[1].Line, 5);
    EXPECT_EQ(cat.Lines()[7].Text, "Output level");

    uint16_t id = 0;
    EXPECT_TRUE(cat.FindId("CMD_MUTE", id));
    EXPECT_EQ(id, 31);
    EXPECT_TRUE(cat.FindId("cmd_name", id));  // the command list ignores case
    EXPECT_EQ(id, 40);
    EXPECT_TRUE(cat.FindId("CMD_GAIN", id));  // the first definition counts
    EXPECT_EQ(id, 12);
    EXPECT_FALSE(cat.FindId("CMD_NONE", id));

    EXPECT_FALSE(cat.LoadFromFile(L"TeNoSuchApi.h"));
    EXPECT_TRUE(cat.Lines().empty());
    EXPECT_TRUE(cat.Names().empty());
}

TEST(CommandCatalogue, ReadsUtf8AndUtf16Headers) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.File(L"TeU8Api.h"), "\xEF\xBB\xBF#define CMD_U8\t5\t// eight\r\n");
    AnsiString utf16 = "\xFF\xFE";
    for (char ch : AnsiString("#define C 2 // w\r\n")) utf16 += AnsiString(1, ch) + AnsiString(1, '\0');
    testsupport::WriteFileBytes(dir.File(L"TeU16Api.h"), utf16);
    TpCommandCatalogues cats(dir.Path());
    uint16_t id = 0;
    ASSERT_NE(cats.ForUnitType("U8"), nullptr);
    EXPECT_TRUE(cats.ForUnitType("U8")->FindId("CMD_U8", id));
    EXPECT_EQ(id, 5);
    ASSERT_NE(cats.ForUnitType("U16"), nullptr);
    EXPECT_TRUE(cats.ForUnitType("U16")->FindId("C", id));
    EXPECT_EQ(id, 2);
    EXPECT_EQ(cats.ForUnitType("U16")->Lines()[0].Text, "w");
}

// Moves a file's write time on by a second, as a later edit would.
void Touch(const String& name) {
    HANDLE h = CreateFileW(name.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME t;
    GetFileTime(h, nullptr, nullptr, &t);
    ULARGE_INTEGER u{{t.dwLowDateTime, t.dwHighDateTime}};
    u.QuadPart += 10000000;
    t = {u.LowPart, u.HighPart};
    SetFileTime(h, nullptr, nullptr, &t);
    CloseHandle(h);
}

TEST(CommandCatalogue, CataloguesPerUnitTypeFollowTheirHeaderFiles) {
    testsupport::TempDir dir;
    testsupport::WriteFileBytes(dir.File(L"TeAApi.h"), "#define CMD 1 // a\r\n");
    TpCommandCatalogues cats(dir.Path());
    EXPECT_EQ(cats.ForUnitType(""), nullptr);
    EXPECT_EQ(cats.ForUnitType("B"), nullptr);
    const TpCommandCatalogue* a = cats.ForUnitType("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cats.ForUnitType("A"), a);  // kept while the file stays as it was
    // A header written again is read again; one that was missing is found
    // once it appears.
    testsupport::WriteFileBytes(dir.File(L"TeAApi.h"), "#define CMD 2 // a\r\n");
    Touch(dir.File(L"TeAApi.h"));
    testsupport::WriteFileBytes(dir.File(L"TeBApi.h"), "#define CMD 3 // b\r\n");
    uint16_t id = 0;
    ASSERT_NE(cats.ForUnitType("A"), nullptr);
    EXPECT_TRUE(cats.ForUnitType("A")->FindId("CMD", id));
    EXPECT_EQ(id, 2);
    ASSERT_NE(cats.ForUnitType("B"), nullptr);
    // A header that goes is gone for the model too.
    DeleteFileW(dir.File(L"TeBApi.h").c_str());
    EXPECT_EQ(cats.ForUnitType("B"), nullptr);
    EXPECT_EQ(TpCommandCatalogues::HeaderFileName("Qv"), "TeQvApi.h");
}

// Command lines a script cannot use are kept as plain lines and named: an id
// the 16-bit wire field cannot hold, and a name with a colon (the field
// separator of a script's records).
TEST(CommandCatalogue, SkipsCommandsAScriptCannotUseAndSaysWhich) {
    TpCommandCatalogue cat;
    cat.Parse({"// header", "#define CMD_TOP\t65535\t// top", "#define CMD_BIG\t70000\t// too big",
               "#define CMD_NEG\t-1\t// negative", "#define A:B\t5\t// colon", "#define CMD_OK\t0\t// ok"});
    std::vector<AnsiString> names;
    for (const TpCommandName& n : cat.Names()) names.push_back(n.Name);
    EXPECT_EQ(names, (std::vector<AnsiString>{"CMD_TOP", "CMD_OK"}));
    EXPECT_EQ(cat.Skipped(), (std::vector<AnsiString>{
                                 "Line 3: CMD_BIG has the id 70000; a command id is 0 to 65535",
                                 "Line 4: CMD_NEG has the id -1; a command id is 0 to 65535",
                                 "Line 5: A:B has a colon in its name, which a script cannot hold",
                             }));
    ASSERT_EQ(cat.Lines().size(), 6u);
    EXPECT_EQ(cat.Lines()[2].Text, "#define CMD_BIG\t70000\t// too big");
    EXPECT_EQ(cat.Lines()[2].Id, 0);
    uint16_t id = 1;
    EXPECT_FALSE(cat.FindId("CMD_BIG", id));
    EXPECT_TRUE(cat.FindId("CMD_TOP", id));
    EXPECT_EQ(id, 65535);
    cat.Parse({"#define CMD_OK\t1\t// ok"});
    EXPECT_TRUE(cat.Skipped().empty());
}
