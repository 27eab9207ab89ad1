#include <gtest/gtest.h>

#include "IniFiles.h"
#include "Lists.h"
#include "TestSupport.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

TEST(IniFile, ValuesRoundTripThroughTheFile) {
    TempDir dir;
    String file = dir.File(L"script.qvcmds");
    {
        TIniFile ini(file);
        EXPECT_EQ(ini.GetFileName(), file);
        ini.WriteInteger(L"Units", L"Count", 2);
        ini.WriteString(L"Units", L"Unit1", L"Rack:192.168.0.20:2100:1:Qv");
        ini.WriteBool(L"Steps", L"Loop", true);
        ini.WriteBool(L"Steps", L"Other", false);
        ini.WriteFloat(L"Steps", L"Gain", 1.5);
    }
    // Written at once, in the usual ini layout.
    AnsiString text = ReadFileBytes(file);
    EXPECT_NE(text.find("[Units]\r\nCount=2\r\nUnit1=Rack:192.168.0.20:2100:1:Qv\r\n"), AnsiString::npos) << text;
    EXPECT_NE(text.find("Loop=1\r\nOther=0\r\n"), AnsiString::npos) << text;

    TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger(L"Units", L"Count", 0), 2);
    EXPECT_EQ(ini.ReadString(L"Units", L"Unit1", L""), L"Rack:192.168.0.20:2100:1:Qv");
    EXPECT_TRUE(ini.ReadBool(L"Steps", L"Loop", false));
    EXPECT_FALSE(ini.ReadBool(L"Steps", L"Other", true));
    EXPECT_EQ(ini.ReadFloat(L"Steps", L"Gain", 0), 1.5);
    EXPECT_EQ(ini.ReadString(L"Units", L"Missing", L"dflt"), L"dflt");
    EXPECT_EQ(ini.ReadString(L"NoSection", L"Count", L""), L"");
    EXPECT_TRUE(ini.ReadBool(L"Steps", L"Missing", true));
    EXPECT_EQ(ini.ReadFloat(L"Units", L"Unit1", 9.0), 9.0);  // not a number
}

TEST(IniFile, ReadIntegerTakesHexPrefixesAndFallsBackToTheDefault) {
    TempDir dir;
    String file = dir.File(L"n.ini");
    WriteFileBytes(file,
                   "[N]\r\nhex0x=0x1E\r\nhex0X=0X1e\r\ndollar=$1F\r\nneg=-12\r\nbare0x=0x\r\n"
                   "letters=1F\r\nword=abc\r\nempty=\r\nspaced=  42  \r\n");
    TIniFile ini(file);
    struct {
        const wchar_t* key;
        int32_t expected;
    } cases[] = {
        {L"hex0x", 30}, {L"hex0X", 30}, {L"dollar", 31}, {L"neg", -12}, {L"bare0x", -1},
        {L"letters", -1}, {L"word", -1}, {L"empty", -1}, {L"spaced", 42}, {L"missing", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger(L"N", c.key, -1), c.expected) << c.key;
}

TEST(IniFile, ReadStringReturnsAtMost2047Characters) {
    TempDir dir;
    String file = dir.File(L"long.ini");
    TIniFile ini(file);
    String value(3000, L'a');
    value[2046] = L'b';
    ini.WriteString(L"S", L"Long", value);
    String back = ini.ReadString(L"S", L"Long", L"");
    ASSERT_EQ(back.size(), 2047u);
    EXPECT_EQ(back, value.substr(0, 2047));
}

// Files the system will not write: read-only, held open by another program
// without sharing, or in a folder that does not exist.
TEST(IniFile, WritingAFileThatCannotBeWrittenRaisesWithTheFileName) {
    TempDir dir;
    const AnsiString content = "[Units]\r\nCount=1\r\n";
    struct Case {
        const wchar_t* name;
        bool create;
    } cases[] = {{L"ro.ini", true}, {L"locked.ini", true}, {L"missing\\sub.ini", false}};
    for (const auto& c : cases) {
        String file = dir.File(c.name);
        if (c.create) WriteFileBytes(file, content);
        HANDLE lock = INVALID_HANDLE_VALUE;
        if (String(c.name) == L"ro.ini") {
            ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
            HANDLE probe = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            if (probe != INVALID_HANDLE_VALUE) {
                // Wine run as root writes read-only files all the same.
                CloseHandle(probe);
                SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                continue;
            }
        } else if (c.create) {
            lock = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(lock, INVALID_HANDLE_VALUE);
        }
        {
            TIniFile ini(file);
            try {
                ini.WriteString(L"Units", L"Count", L"2");
                ADD_FAILURE() << "no exception for " << StringToAnsi(c.name);
            } catch (const EIniFileException& e) {
                EXPECT_EQ(e.Message, L"Unable to write to " + file);
            }
            EXPECT_THROW(ini.WriteInteger(L"Steps", L"Count", 0), EIniFileException);
            EXPECT_THROW(ini.EraseSection(L"Units"), EIniFileException);
        }
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (c.create) {
            EXPECT_EQ(ReadFileBytes(file), content) << StringToAnsi(c.name);
        }
    }
}

TEST(IniFile, SectionsKeysAndErasing) {
    TempDir dir;
    String file = dir.File(L"s.ini");
    WriteFileBytes(file, "[Steps]\r\nCount=2\r\n[Step1]\r\nTitle=First\r\nTime=5\r\nAction1=1:SetValue:GAIN:12:0:0\r\n"
                         "[Step2]\r\nTitle=Second\r\n");
    TIniFile ini(file);
    TStringList list;
    list.Add(L"stale");
    ini.ReadSections(&list);
    EXPECT_EQ(list.GetCommaText(), L"Steps,Step1,Step2");
    ini.ReadSection(L"Step1", &list);
    EXPECT_EQ(list.GetCommaText(), L"Title,Time,Action1");
    ini.ReadSectionValues(L"Step1", &list);
    EXPECT_EQ(list.GetText(), L"Title=First\r\nTime=5\r\nAction1=1:SetValue:GAIN:12:0:0\r\n");
    EXPECT_TRUE(ini.SectionExists(L"Step2"));
    EXPECT_FALSE(ini.SectionExists(L"Step3"));
    EXPECT_TRUE(ini.ValueExists(L"Step1", L"time"));  // names ignore case
    EXPECT_FALSE(ini.ValueExists(L"Step1", L"Action2"));

    ini.DeleteKey(L"Step1", L"Time");
    ini.DeleteKey(L"Step1", L"NotThere");
    ini.EraseSection(L"Step2");
    ini.EraseSection(L"NoSuchSection");
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file),
              "[Steps]\r\nCount=2\r\n[Step1]\r\nTitle=First\r\nAction1=1:SetValue:GAIN:12:0:0\r\n");
}

TEST(IniFile, LongSectionListsAreReadWhole) {
    // More key names than fit in the first read buffer.
    TempDir dir;
    String file = dir.File(L"many.ini");
    AnsiString text = "[Many]\r\n";
    for (int i = 0; i < 3000; ++i) text += "SomeLongKeyName" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    WriteFileBytes(file, text);
    TIniFile ini(file);
    TStringList keys;
    ini.ReadSection(L"Many", &keys);
    ASSERT_EQ(keys.Count(), 3000);
    EXPECT_EQ(keys[2999], L"SomeLongKeyName2999");
}

}  // namespace
