#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "IniFiles.h"
#include "Lists.h"
#include "SysUtils.h"
#include "LongFolder.h"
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

namespace {

// What a memory ini file reads of a file, and the bytes it writes back.
TEST(MemIniFile, ReadsOnceAndWritesOnlyWhatChanged) {
    TempDir dir;
    String file = dir.File(L"m.ini");
    const AnsiString keep = "[Keep]\r\nline without equals\n" + AnsiString(3 << 20, 'x') + "\r\n";
    WriteFileBytes(file, "; head\r\n[Layout]\r\n  Caption = \"Edit\" \r\nname only\r\n;Count=9\r\nCOUNT=3\r\n"
                         "Count=4\r\nEmpty=\r\n" +
                             keep + "[layout]\r\nCaption=second\r\n[Tail]\r\nx=1");
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadError(), L"");
    EXPECT_EQ(ini.ReadString(L"LAYOUT", L"caption", L"-"), L"Edit");  // trimmed, unquoted, first section
    EXPECT_EQ(ini.ReadInteger(L"Layout", L"Count", 0), 3);            // the first of equal keys
    EXPECT_EQ(ini.ReadString(L"Layout", L"name only", L"-"), L"-");   // a key without a value
    EXPECT_EQ(ini.ReadString(L"Layout", L"Empty", L"-"), L"");
    EXPECT_EQ(ini.KeyCount(L"Layout"), 4);
    TStringList list;
    ini.ReadSection(L"Layout", &list);
    EXPECT_EQ(list.GetCommaText(), L"Caption,\"name only\",COUNT,Empty");
    ini.ReadSections(&list);
    EXPECT_EQ(list.GetCommaText(), L"Layout,Keep,Tail");
    EXPECT_FALSE(ini.Modified());

    // Nothing reaches the file before UpdateFile; sections nobody changed
    // stay as they were, byte for byte.
    ini.EraseSection(L"Layout");
    ini.WriteString(L"Tail", L"y", L"2");
    ini.WriteInteger(L"New", L"n", 5);
    EXPECT_TRUE(ini.Modified());
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file),
              "; head\r\n" + keep + "[layout]\r\nCaption=second\r\n[Tail]\r\nx=1\r\ny=2\r\n[New]\r\nn=5\r\n");
    // Read back: the second section of the erased name now answers.
    TMemIniFile again(file);
    EXPECT_EQ(again.ReadString(L"Layout", L"Caption", L""), L"second");
    EXPECT_EQ(again.ReadInteger(L"New", L"n", 0), 5);
    again.DeleteKey(L"New", L"n");
    again.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file).find("[New]"), AnsiString::npos);  // a section without keys goes
}

// A user's notes in a section written anew stay where they stood; they are
// no keys, and a section whose keys all go keeps them.
TEST(MemIniFile, CommentsStayInASectionWrittenAnew) {
    TempDir dir;
    String file = dir.File(L"c.ini");
    WriteFileBytes(file, "; head\r\n[S]\r\n; why k is 1\r\nk=1\r\n  ;indented note  \r\nj=2\r\n[T]\r\n;only note\r\nt=1\r\n");
    TMemIniFile ini(file);
    EXPECT_EQ(ini.KeyCount(L"S"), 2);
    TStringList list;
    ini.ReadSection(L"S", &list);
    EXPECT_EQ(list.GetCommaText(), L"k,j");
    ini.WriteString(L"S", L"k", L"5");
    ini.WriteString(L"S", L"new", L"6");
    ini.DeleteKey(L"T", L"t");
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file),
              "; head\r\n[S]\r\n; why k is 1\r\nk=5\r\n;indented note\r\nj=2\r\nnew=6\r\n[T]\r\n;only note\r\n");
    TMemIniFile back(file);
    EXPECT_EQ(back.ReadInteger(L"S", L"k", 0), 5);
    EXPECT_EQ(back.KeyCount(L"T"), 0);
    back.ReadSections(&list);
    EXPECT_EQ(list.GetCommaText(), L"S,T");
}

// Another writer's change since the file was read is not written over: the
// sections this file changed are its own, the others as the file now has
// them; and a section first read after that change reads the change.
TEST(MemIniFile, AnotherWritersChangeSinceTheReadingStays) {
    TempDir dir;
    String file = dir.File(L"two.ini");
    WriteFileBytes(file, "[A]\r\na=1\r\n[B]\r\nb=1\r\n[C]\r\nc=1\r\n");
    TMemIniFile first(file);
    EXPECT_EQ(first.ReadInteger(L"A", L"a", 0), 1);
    {
        TMemIniFile other(file);
        other.WriteString(L"B", L"b", L"22");
        other.WriteString(L"C", L"c", L"33");
        other.WriteString(L"D", L"d", L"44");
        other.UpdateFile();
    }
    EXPECT_EQ(first.ReadInteger(L"C", L"c", 0), 33);
    first.WriteString(L"A", L"a", L"11");
    first.WriteString(L"E", L"e", L"55");
    first.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[A]\r\na=11\r\n[B]\r\nb=22\r\n[C]\r\nc=33\r\n[D]\r\nd=44\r\n[E]\r\ne=55\r\n");
    // Written twice, the second time from where the first left the file.
    first.WriteString(L"B", L"b", L"2");
    first.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[A]\r\na=11\r\n[B]\r\nb=2\r\n[C]\r\nc=33\r\n[D]\r\nd=44\r\n[E]\r\ne=55\r\n");
}

// Another program's change of the same size, made within one step of the
// file system's write time (put back here as it was), stays: a save reads
// the file it applies its changes to, whatever its size and write time say.
TEST(MemIniFile, AnotherWritersChangeOfTheSameSizeAndWriteTimeStays) {
    TempDir dir;
    String file = dir.File(L"same.ini");
    WriteFileBytes(file, "[A]\r\nk=old\r\n[B]\r\nb=1\r\n");
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString(L"A", L"k", L""), L"old");
    WIN32_FILE_ATTRIBUTE_DATA before{};
    ASSERT_TRUE(GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &before));
    WriteFileBytes(file, "[A]\r\nk=new\r\n[B]\r\nb=1\r\n");
    HANDLE h = CreateFileW(file.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &before.ftLastWriteTime));
    CloseHandle(h);
    ini.WriteString(L"B", L"b", L"2");
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[A]\r\nk=new\r\n[B]\r\nb=2\r\n");
}

// A program that holds the file keeping readers out too, as a write through
// the profile functions does, for a moment: the save waits for it and lands,
// where it was refused with "Unable to read".
TEST(MemIniFile, ASaveWaitsForAWriterThatKeepsReadersOut) {
    TempDir dir;
    String file = dir.File(L"held.ini");
    WriteFileBytes(file, "[A]\r\nk=old\r\n");
    TMemIniFile ini(file);
    ini.WriteString(L"A", L"k", L"new");
    HANDLE hold = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    std::thread release([hold] {
        Sleep(300);
        CloseHandle(hold);
    });
    EXPECT_NO_THROW(ini.UpdateFile());
    release.join();
    EXPECT_EQ(ReadFileBytes(file), "[A]\r\nk=new\r\n");
}

// Two programs saving one file at once, each its own section again and
// again: every line of the file stays whole and each program's keys are all
// there. First with the file replaced by each save, then with it held open
// by a reader that does not share its deletion, so that each save rewrites
// it in place.
TEST(MemIniFile, TwoProgramsSavingOneFileAtOnceLeaveEveryLineWhole) {
    TempDir dir;
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    String saver = self;
    saver = saver.substr(0, saver.find_last_of(L"\\/") + 1) + L"ini_saver.exe";
    ASSERT_NE(GetFileAttributesW(saver.c_str()), INVALID_FILE_ATTRIBUTES) << StringToAnsi(saver);
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held open" : "replaced");
        const String file = dir.File(held ? L"held.ini" : L"replaced.ini");
        WriteFileBytes(file, "[Start]\r\ns=1\r\n");
        HANDLE reader = INVALID_HANDLE_VALUE;
        if (held) {
            reader = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 0, nullptr);
            ASSERT_NE(reader, INVALID_HANDLE_VALUE);
        }
        std::vector<PROCESS_INFORMATION> children;
        for (const wchar_t* letter : {L"A", L"B"}) {
            String cmd = L"\"" + saver + L"\" \"" + file + L"\" " + letter + L" 2000";
            STARTUPINFOW si{};
            si.cb = sizeof si;
            PROCESS_INFORMATION pi{};
            if (CreateProcessW(saver.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
                children.push_back(pi);
            else
                ADD_FAILURE() << "the saver did not start";
        }
        for (PROCESS_INFORMATION& pi : children) {
            EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
            DWORD code = 99;
            GetExitCodeProcess(pi.hProcess, &code);
            EXPECT_EQ(code, 0u) << "a saver's last values were never saved";
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
        if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);

        // Each line: a header, the first section's key, or a key of the
        // section it stands in, k<n>=<letter repeated>#<i> with n = i mod 8
        // and the letter 1 + 7i mod 50 times.
        const AnsiString bytes = ReadFileBytes(file);
        EXPECT_EQ(bytes.find('\0'), AnsiString::npos);
        EXPECT_TRUE(bytes.size() >= 2 && bytes.compare(bytes.size() - 2, 2, "\r\n") == 0);
        char section = 0;
        std::set<std::string> seen;
        size_t bad = 0;
        for (size_t at = 0; at < bytes.size();) {
            size_t end = bytes.find("\r\n", at);
            if (end == AnsiString::npos) end = bytes.size();
            const std::string line = bytes.substr(at, end - at);
            at = end + 2;
            bool whole = false;
            if (line == "[Start]" || line == "[PA]" || line == "[PB]") {
                section = line[2];
                whole = seen.insert(line).second;
            } else if (line == "s=1") {
                whole = section == 't' && seen.insert(line).second;
            } else if (line.size() > 4 && line[0] == 'k' && line[2] == '=' && (section == 'A' || section == 'B')) {
                const size_t hash = line.find('#');
                const size_t letters = hash == std::string::npos ? 0 : hash - 3;
                const int i = hash == std::string::npos ? -1 : std::atoi(line.c_str() + hash + 1);
                whole = i >= 0 && line.substr(hash + 1) == std::to_string(i) && line[1] == char('0' + i % 8) &&
                        letters == size_t(1 + (i * 7) % 50) &&
                        line.find_first_not_of(section, 3) == hash &&
                        seen.insert(std::string(1, section) + line.substr(0, 2)).second;
            }
            if (!whole && ++bad <= 5) ADD_FAILURE() << "line torn or out of place: " << line.substr(0, 80);
        }
        EXPECT_EQ(seen.size(), 3u + 1u + 16u) << "lines missing: each program's eight keys and the first section";
    }
}

// The saver program beside this test program, started with Args; its
// process handle, or null when it did not start.
HANDLE StartSaver(const String& Args) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    String saver = self;
    saver = saver.substr(0, saver.find_last_of(L"\\/") + 1) + L"ini_saver.exe";
    String cmd = L"\"" + saver + L"\" " + Args;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(saver.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

// Two programs writing one file at once for two seconds, each its own
// section, a new key at each write: none of the values a program was told
// were written may be missing at the end. Each save of the memory ini file
// pauses once it has read the file, just before it writes it, so that the
// other program's writes fall into that moment often. Against the profile
// functions only their values are counted: they write the file back as they
// read it before their own write, and may drop a save's values themselves.
TEST(MemIniFile, ASaveReplacesNoOtherProgramsWriteUnread) {
    TempDir dir;
    const String file = dir.File(L"shared.ini");
    struct TCase {
        const char* Name;
        String A, B;  // the two programs' arguments after the file's name and the letter
        String FileA, FileB;
        bool CountB;
    } cases[] = {
        {"the profile functions beside a save", L"profile", L"pause=5", file, file, false},
        {"two saves naming the file differently", L"pause=5", L"pause=5", file, L"\\\\?\\" + file, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFileBytes(file, "[Start]\r\ns=1\r\n");
        HANDLE a = StartSaver(L"\"" + c.FileA + L"\" A 2000 keys=\"" + dir.File(L"A.count") + L"\" " + c.A);
        HANDLE b = StartSaver(L"\"" + c.FileB + L"\" B 2000 keys=\"" + dir.File(L"B.count") + L"\" " + c.B);
        ASSERT_TRUE(a && b) << "the saver did not start";
        for (HANDLE h : {a, b}) {
            EXPECT_EQ(WaitForSingleObject(h, 60000), WAIT_OBJECT_0);
            DWORD code = 99;
            GetExitCodeProcess(h, &code);
            EXPECT_EQ(code, 0u) << "a program's last values were never saved";
            CloseHandle(h);
        }
        TMemIniFile ini(file);
        EXPECT_EQ(ini.ReadString(L"Start", L"s", L""), L"1");
        for (const wchar_t* letter : {L"A", L"B"}) {
            if (letter[0] == L'B' && !c.CountB) continue;
            const int written = std::atoi(ReadFileBytes(dir.File(String(letter) + L".count")).c_str());
            EXPECT_GT(written, 0);
            int lost = 0;
            for (int i = 0; i < written; ++i)
                if (ini.ReadString(String(L"P") + letter, L"v" + IntToStr(i), L"") != IntToStr(i)) ++lost;
            EXPECT_EQ(lost, 0) << "values lost of " << written << " written by program " << char(letter[0]);
        }
    }
}

// Every name of one file gives one turn to the saves of it: another case,
// a "\\?\" name, a short name, a path through another folder, another
// drive letter; so does every
// name of a file not made yet. Another file has a turn of its own.
TEST(MemIniFile, OneFileTakesOneTurnHoweverItIsNamed) {
    TempDir dir;
    ASSERT_TRUE(CreateDirectoryW(dir.File(L"sub").c_str(), nullptr));
    const String file = dir.File(L"a long file name.ini");
    WriteFileBytes(file, "[S]\r\nk=1\r\n");
    WriteFileBytes(dir.File(L"other.ini"), "[S]\r\nk=1\r\n");
    wchar_t shortName[1024] = {};
    const DWORD n = GetShortPathNameW(file.c_str(), shortName, 1024);
    ASSERT_TRUE(n > 0 && n < 1024);
    String upper = file;
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    String slashes = file;
    std::replace(slashes.begin(), slashes.end(), L'\\', L'/');
    // The same file through the drive that maps the whole Unix file system.
    using TUnixName = char*(CDECL*)(const wchar_t*);
    const auto unixName =
        reinterpret_cast<TUnixName>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    ASSERT_NE(unixName, nullptr);
    char* path = unixName(file.c_str());
    ASSERT_NE(path, nullptr);
    String throughZ = L"Z:" + AnsiToString(path);
    HeapFree(GetProcessHeap(), 0, path);
    std::replace(throughZ.begin(), throughZ.end(), L'/', L'\\');
    ASSERT_NE(GetFileAttributesW(throughZ.c_str()), INVALID_FILE_ATTRIBUTES) << StringToAnsi(throughZ);
    const String names[] = {L"\\\\?\\" + file, String(shortName, n), upper, dir.File(L"sub\\..\\a long file name.ini"),
                            slashes, throughZ};
    const String turn = IniSaveTurnName(file);
    for (const String& name : names) EXPECT_EQ(IniSaveTurnName(name), turn) << StringToAnsi(name);
    EXPECT_NE(IniSaveTurnName(dir.File(L"other.ini")), turn);

    const String missing = dir.File(L"new.ini");
    EXPECT_EQ(IniSaveTurnName(L"\\\\?\\" + missing), IniSaveTurnName(missing));
    EXPECT_EQ(IniSaveTurnName(dir.File(L"sub\\..\\NEW.ini")), IniSaveTurnName(missing));
    EXPECT_EQ(IniSaveTurnName(throughZ.substr(0, throughZ.find_last_of(L'\\') + 1) + L"new.ini"),
              IniSaveTurnName(missing));
    EXPECT_NE(IniSaveTurnName(dir.File(L"new2.ini")), IniSaveTurnName(missing));
}

// A UTF-16 file stays UTF-16 (of its byte order), its untouched lines as
// they were.
TEST(MemIniFile, KeepsTheFilesEncoding) {
    TempDir dir;
    String file = dir.File(L"u.ini");
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        auto encode = [bigEndian](const String& Text) {
            AnsiString bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
            for (wchar_t c : Text) {
                const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
                bytes += bigEndian ? AnsiString{high, low} : AnsiString{low, high};
            }
            return bytes;
        };
        WriteFileBytes(file, encode(L"[A]\r\nk=\u00e9t\u00e9\r\n[B]\r\nv=1\r\n"));
        TMemIniFile ini(file);
        EXPECT_EQ(ini.ReadString(L"A", L"k", L""), L"\u00e9t\u00e9");
        TStringList sections;
        ini.ReadSections(&sections);
        EXPECT_EQ(sections.GetCommaText(), L"A,B");
        ini.WriteString(L"B", L"v", L"\u20ac");
        ini.WriteString(L"\u0421", L"w", L"\u0434");
        ini.UpdateFile();
        EXPECT_EQ(ReadFileBytes(file), encode(L"[A]\r\nk=\u00e9t\u00e9\r\n[B]\r\nv=\u20ac\r\n[\u0421]\r\nw=\u0434\r\n"));
        wchar_t value[16] = {};
        GetPrivateProfileStringW(L"\u0421", L"w", L"-", value, 16, file.c_str());
        EXPECT_EQ(String(value), L"\u0434");
    }
}

// A save while another program holds the file open for reading (sharing
// reading and writing, not its deletion), where the file cannot be
// replaced: written in place, as the profile functions write it. Either way
// the file keeps its attributes, and a read-only file is refused as the
// profile functions refuse it, whoever the user is.
TEST(MemIniFile, ASaveKeepsTheFileItWritesAndItsAttributes) {
    TempDir dir;
    String file = dir.File(L"held.ini");
    WriteFileBytes(file, "[Layout]\r\nk=1\r\n[Other]\r\no=1\r\n");
    // Whether this file system keeps a hidden file's mark at all.
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    const bool marks = GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN;
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held open" : "free");
        TMemIniFile ini(file);
        ini.WriteString(L"Layout", L"k", held ? L"3" : L"2");
        HANDLE reader = held ? CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr)
                             : INVALID_HANDLE_VALUE;
        if (held) {
            ASSERT_NE(reader, INVALID_HANDLE_VALUE);
        }
        EXPECT_NO_THROW(ini.UpdateFile());
        if (held) CloseHandle(reader);
        EXPECT_EQ(ReadFileBytes(file), AnsiString("[Layout]\r\nk=") + (held ? "3" : "2") + "\r\n[Other]\r\no=1\r\n");
        if (marks) {
            EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
        }
    }

    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    const AnsiString before = ReadFileBytes(file);
    TMemIniFile ini(file);
    ini.WriteString(L"Layout", L"k", L"4");
    try {
        ini.UpdateFile();
        ADD_FAILURE() << "wrote a read-only file";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message, L"Unable to write to " + file);
    }
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(ini.Modified());
    // Writable again, the same changes land.
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL));
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[Layout]\r\nk=4\r\n[Other]\r\no=1\r\n");
}

// One look at the file serves a batch of reads; a write of an ini file by
// this program ends the batch at once, and another program's change is
// read by a later batch.
TEST(MemIniFile, ReadsSeeOtherWritersChanges) {
    TempDir dir;
    String file = dir.File(L"batch.ini");
    WriteFileBytes(file, "[S]\r\nk=1\r\n");
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString(L"S", L"k", L""), L"1");
    TIniFile(file).WriteString(L"S", L"k", L"2");
    EXPECT_EQ(ini.ReadString(L"S", L"k", L""), L"2");
    {
        TMemIniFile other(file);
        other.WriteString(L"S", L"k", L"3");
        other.UpdateFile();
    }
    EXPECT_EQ(ini.ReadString(L"S", L"k", L""), L"3");
    // Written by another program (as bytes, not through an ini file here).
    WriteFileBytes(file, "[S]\r\nk=four\r\n");
    const DWORD start = GetTickCount();
    while (ini.ReadString(L"S", L"k", L"") != L"four" && GetTickCount() - start < 5000) Sleep(1);
    EXPECT_EQ(ini.ReadString(L"S", L"k", L""), L"four");
}

// Each name is listed where it first stands as the changes leave it: an
// erased first section lets a later one of its name answer in its place.
TEST(MemIniFile, ReadSectionsListsEachNameWhereItFirstStands) {
    TempDir dir;
    String file = dir.File(L"order.ini");
    WriteFileBytes(file, "[A]\r\na=1\r\n[B]\r\n[b]\r\n[a]\r\nx=1\r\n[C]\r\n");
    TMemIniFile ini(file);
    TStringList list;
    ini.ReadSections(&list);
    EXPECT_EQ(list.GetCommaText(), L"A,B,C");
    ini.EraseSection(L"A");
    ini.WriteString(L"B", L"b", L"1");
    ini.WriteString(L"D", L"d", L"1");
    ini.WriteString(L" E ", L"e", L"1");
    ini.ReadSections(&list);
    EXPECT_EQ(list.GetCommaText(), L"B,a,C,D,E");
    ini.UpdateFile();
    TMemIniFile back(file);
    back.ReadSections(&list);
    EXPECT_EQ(list.GetCommaText(), L"B,a,C,D,E");
}

// Damage is bounded: a line past the bound makes its section a clear error
// (and no header), other sections read on; a file that cannot be read is
// never written over.
TEST(MemIniFile, BoundsLinesAndRefusesToOverwriteWhatItCouldNotRead) {
    TempDir dir;
    String file = dir.File(L"d.ini");
    const AnsiString huge(TMemIniFile::MaxLineLength + 1, 'a');
    WriteFileBytes(file, "[Good]\r\nk=1\r\n[Bad]\r\nx=1\r\n" + huge + "\r\n[" + huge + "]\r\n[Next]\r\nn=2\r\n");
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger(L"Good", L"k", 0), 1);
    EXPECT_EQ(ini.ReadInteger(L"Next", L"n", 0), 2);
    try {
        ini.ReadString(L"Bad", L"x", L"");
        ADD_FAILURE() << "no error for the long line";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message, L"Line 5 of " + file + L" is longer than 1048576 characters");
    }
    // Erasing it needs no reading of it.
    ini.EraseSection(L"Bad");
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[Good]\r\nk=1\r\n[Next]\r\nn=2\r\n");

    HANDLE lock = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    {
        TMemIniFile locked(file);
        EXPECT_EQ(locked.ReadError(), L"Unable to read " + file);
        EXPECT_EQ(locked.ReadString(L"Good", L"k", L"-"), L"-");
        locked.WriteString(L"Good", L"k", L"2");
        try {
            locked.UpdateFile();
            ADD_FAILURE() << "wrote over a file it could not read";
        } catch (const EIniFileException& e) {
            // The refusal names its cause: the file could not be read.
            EXPECT_EQ(e.Message, L"Unable to read " + file);
        }
    }
    CloseHandle(lock);
    EXPECT_EQ(ReadFileBytes(file), "[Good]\r\nk=1\r\n[Next]\r\nn=2\r\n");
}

// The bound is the line's own length: a line of exactly 1,048,576
// characters reads, with its CR LF ending or without; one more is damage.
TEST(MemIniFile, ALineOfExactlyTheBoundReads) {
    TempDir dir;
    String file = dir.File(L"edge.ini");
    const AnsiString line = "k=" + AnsiString(TMemIniFile::MaxLineLength - 2, 'a');
    for (const char* ending : {"\r\n", "\n", ""}) {
        SCOPED_TRACE(ending);
        WriteFileBytes(file, "[S]\r\n" + line + ending);
        TMemIniFile ini(file);
        EXPECT_EQ(ini.ReadString(L"S", L"k", L"").size(), TMemIniFile::MaxLineLength - 2);
    }
    WriteFileBytes(file, "[S]\r\n" + line + "a\r\n");
    TMemIniFile longer(file);
    EXPECT_THROW(longer.ReadString(L"S", L"k", L""), EIniFileException);
}

// A file over the size bound is not read, and saying so is what every use of
// it does: a write refuses with the same words and leaves the file alone.
TEST(MemIniFile, AFileOverTheSizeBoundSaysItIsTooLargeAndStaysAsItIs) {
    TempDir dir;
    String file = dir.File(L"big.ini");
    WriteFileBytes(file, "[S]\r\nk=1\r\n");
    {
        // Grown past the bound without writing it (a sparse end).
        ASSERT_TRUE(testsupport::SetFileSize(file, TMemIniFile::MaxFileSize + 1));
    }
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadError(), L"Ini file too large: " + file);
    try {
        ini.CheckRead();
        ADD_FAILURE() << "no refusal";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message, L"Ini file too large: " + file);
    }
    ini.WriteString(L"S", L"k", L"2");
    try {
        ini.UpdateFile();
        ADD_FAILURE() << "wrote over a file it did not read";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message, L"Ini file too large: " + file);
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow, TMemIniFile::MaxFileSize + 1);
}

// A write that would make a file the next reading refuses is refused with
// that reading's words before anything is written: a file grown past the
// size bound (one of exactly the bound reads), a line past the line bound
// (one of exactly the bound is written).
TEST(MemIniFile, AWriteTheNextReadingWouldRefuseIsRefusedAndWritesNothing) {
    TempDir dir;
    String file = dir.File(L"w.ini");
    const AnsiString start = "[S]\r\nk=1\r\n";
    WriteFileBytes(file, start);
    {
        TMemIniFile ini(file);
        ini.WriteString(L"S", L"edge", String(TMemIniFile::MaxLineLength - 5, L'e'));
        ini.UpdateFile();
        ini.WriteString(L"T", L"x", L"1");
        ini.WriteString(L"T", L"long", String(TMemIniFile::MaxLineLength - 4, L'l'));
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "wrote a line past the bound";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message, L"Line 6 of " + file + L" is longer than 1048576 characters");
        }
    }
    TMemIniFile back(file);
    EXPECT_EQ(back.ReadString(L"S", L"edge", L"").size(), TMemIniFile::MaxLineLength - 5);
    EXPECT_EQ(back.KeyCount(L"T"), 0);

    // The bytes that make up the size lie in a section of their own.
    WriteFileBytes(file, start + "[Zeros]\r\n");
    ASSERT_TRUE(testsupport::SetFileSize(file, TMemIniFile::MaxFileSize));
    {
        TMemIniFile full(file);
        EXPECT_EQ(full.ReadInteger(L"S", L"k", 0), 1);
        full.WriteString(L"New", L"k", L"2");
        try {
            full.UpdateFile();
            ADD_FAILURE() << "grew the file past the bound";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message, L"Ini file too large: " + file);
        }
    }
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow, TMemIniFile::MaxFileSize);

    // The saves that follow on the same file know from that reading what
    // cannot fit: refused without reading the file (here it cannot be read
    // at all); one that may fit is tried, and reads it.
    HANDLE lock = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    struct Case {
        const wchar_t *Section, *Ident;
        const wchar_t* Refusal;
    } cases[] = {{L"Other", L"k", L"Ini file too large: "}, {L"S", L"k", L"Unable to read "}};
    for (const Case& c : cases) {
        TMemIniFile next(file);
        next.WriteString(c.Section, c.Ident, L"2");
        try {
            next.UpdateFile();
            ADD_FAILURE() << "saved into a file it could not read";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message, c.Refusal + file);
        }
    }
    CloseHandle(lock);
}

// ---------------------------------------------------------------------------
// Saves against the profile functions: this object's writes, deletions and
// erasures land on what the file holds at the moment of the save, key by
// key, as WritePrivateProfileString would put them there; another writer's
// changes between the steps stay, and reads in between see the file as it
// is with this object's changes on top.

struct TIniOp {
    char Kind;  // 'W' write, 'D' delete a key, 'E' erase a section
    String Section, Ident, Value;
};

void ApplyThroughProfile(const String& File, const TIniOp& Op) {
    const wchar_t* ident = Op.Kind == 'E' ? nullptr : Op.Ident.c_str();
    const wchar_t* value = Op.Kind == 'W' ? Op.Value.c_str() : nullptr;
    WritePrivateProfileStringW(Op.Section.c_str(), ident, value, File.c_str());
}

// Another writer in this program: the ini file on the profile functions.
void ApplyThroughIniFile(const String& File, const TIniOp& Op) {
    TIniFile ini(File);
    if (Op.Kind == 'W') ini.WriteString(Op.Section, Op.Ident, Op.Value);
    else if (Op.Kind == 'D') ini.DeleteKey(Op.Section, Op.Ident);
    else ini.EraseSection(Op.Section);
}

void ApplyToMem(TMemIniFile& Ini, const TIniOp& Op) {
    if (Op.Kind == 'W') Ini.WriteString(Op.Section, Op.Ident, Op.Value);
    else if (Op.Kind == 'D') Ini.DeleteKey(Op.Section, Op.Ident);
    else Ini.EraseSection(Op.Section);
}

String ProfileRead(const String& File, const String& Section, const String& Ident) {
    wchar_t buf[256];
    DWORD n = GetPrivateProfileStringW(Section.c_str(), Ident.c_str(), L"-", buf, 256, File.c_str());
    return String(buf, n);
}

// One step: 'm' this object's change, 'o' another writer's (through the
// profile functions), 's' a save.
struct TIniStep {
    char Who;
    TIniOp Op;
};

class TProfileReference {
public:
    TProfileReference(TempDir& Dir, const AnsiString& Start) : FDir(Dir) {
        FMem = Dir.File(L"mem.ini");
        FRef = Dir.File(L"ref.ini");
        WriteFileBytes(FMem, Start);
        WriteFileBytes(FRef, Start);
        FIni = std::make_unique<TMemIniFile>(FMem);
    }

    void Step(const TIniStep& S) {
        if (S.Who == 'm') {
            ApplyToMem(*FIni, S.Op);
            FPending.push_back(S.Op);
        } else if (S.Who == 'o') {
            ApplyThroughIniFile(FMem, S.Op);
            ApplyThroughProfile(FRef, S.Op);
        } else {
            FIni->UpdateFile();
            for (const TIniOp& op : FPending) ApplyThroughProfile(FRef, op);
            FPending.clear();
        }
    }

    // Every value this object reads, and every value the file holds, as the
    // profile functions give them from the reference.
    void Check(const String& Trace) {
        String view = FDir.File(L"view" + IntToStr(++FViews) + L".ini");
        WriteFileBytes(view, ReadFileBytes(FRef));
        for (const TIniOp& op : FPending) ApplyThroughProfile(view, op);
        for (const wchar_t* s : {L"A", L"B", L"C", L"S", L" S\t"})
            for (const wchar_t* k : {L"a", L"b", L"c", L"x", L"k", L"j", L"n"}) {
                EXPECT_EQ(FIni->ReadString(s, k, L"-"), ProfileRead(view, s, k))
                    << StringToAnsi(Trace) << " reads " << StringToAnsi(s) << "." << StringToAnsi(k);
                EXPECT_EQ(ProfileRead(FMem, s, k), ProfileRead(FRef, s, k))
                    << StringToAnsi(Trace) << " file holds " << StringToAnsi(s) << "." << StringToAnsi(k);
            }
    }

private:
    TempDir& FDir;
    String FMem, FRef;
    std::unique_ptr<TMemIniFile> FIni;
    std::vector<TIniOp> FPending;
    int FViews = 0;
};

TIniStep Mine(char Kind, const wchar_t* S, const wchar_t* K = L"", const wchar_t* V = L"") { return {'m', {Kind, S, K, V}}; }
TIniStep Other(char Kind, const wchar_t* S, const wchar_t* K = L"", const wchar_t* V = L"") { return {'o', {Kind, S, K, V}}; }
const TIniStep Save{'s', {}};

String Describe(const TIniStep& S) {
    if (S.Who == 's') return L"save";
    String t = S.Who == 'm' ? L"mine " : L"other ";
    t += String(1, static_cast<wchar_t>(S.Op.Kind)) + L" " + S.Op.Section;
    if (S.Op.Kind != 'E') t += L"." + S.Op.Ident;
    if (S.Op.Kind == 'W') t += L"=" + S.Op.Value;
    return t;
}

void RunAgainstProfile(const AnsiString& Start, const std::vector<TIniStep>& Steps, const String& Name) {
    TempDir dir;
    TProfileReference ref(dir, Start);
    String trace = Name;
    ref.Check(trace);
    for (const TIniStep& s : Steps) {
        trace += L"; " + Describe(s);
        ref.Step(s);
        ref.Check(trace);
    }
}

// Text as big-endian UTF-16 with its mark.
AnsiString BigEndian(const String& Text) {
    AnsiString bytes = "\xFE\xFF";
    for (wchar_t c : Text) bytes += AnsiString{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    return bytes;
}

TEST(MemIniFile, WriteSequencesLandAsTheProfileFunctionsPutThem) {
    struct Case {
        const wchar_t* Name;
        AnsiString Start;
        std::vector<TIniStep> Steps;
    } cases[] = {
        // A section another writer added after this object read the file.
        {L"added section", "[A]\r\na=1\r\n",
         {Other('W', L"B", L"b", L"1"), Mine('W', L"B", L"c", L"2"), Save, Mine('E', L"B"), Mine('W', L"B", L"x", L"3"),
          Save}},
        {L"added section deleted from", "[A]\r\na=1\r\n",
         {Other('W', L"B", L"b", L"1"), Mine('D', L"B", L"b"), Save}},
        // A section saved once is not written again by later saves.
        {L"saved once", "[A]\r\na=1\r\n",
         {Mine('W', L"A", L"a", L"2"), Save, Other('W', L"A", L"x", L"9"), Other('W', L"A", L"a", L"3"),
          Mine('W', L"B", L"b", L"2"), Save}},
        // Another writer's keys in a section this object changed.
        {L"same section", "[A]\r\na=1\r\nb=1\r\n",
         {Mine('W', L"A", L"a", L"2"), Other('W', L"A", L"x", L"9"), Other('D', L"A", L"b"), Save}},
        {L"only read", "[A]\r\na=1\r\n[B]\r\nb=1\r\n",
         {Mine('W', L"B", L"b", L"2"), Other('W', L"A", L"x", L"9"), Save}},
        // Two sections of one name: the first answers, an erasure reveals the
        // second.
        {L"two of a name", "[A]\r\na=1\r\n[a]\r\na=2\r\nb=3\r\n",
         {Mine('E', L"A"), Save, Mine('W', L"A", L"c", L"4"), Save}},
        {L"two of a name unsaved", "[A]\r\na=1\r\n[a]\r\na=2\r\nb=3\r\n",
         {Mine('E', L"A"), Mine('W', L"A", L"c", L"4"), Mine('D', L"A", L"a"), Save}},
        // The other writer erases what this object changes.
        {L"erased under", "[A]\r\na=1\r\n[B]\r\nb=1\r\n",
         {Mine('W', L"A", L"c", L"3"), Other('E', L"A"), Save, Mine('D', L"B", L"b"), Other('W', L"B", L"b", L"5"), Save}},
        // Lines ended by a bare CR.
        {L"bare CR", "[S]\rk=1\rj=2\r", {Mine('W', L"S", L"n", L"3"), Save}},
        {L"mixed ends", "[S]\r\nk=1\rj=2\n[A]\ra=1", {Mine('W', L"A", L"b", L"3"), Mine('W', L"S", L"k", L"4"), Save}},
        // Control characters the profile functions take for blanks, before a
        // header or a name: a write lands where every reader finds it.
        {L"control characters", "\x1a[S]\r\n\fk=1\r\n\v[A]\r\n\x1a a=1\f\r\n",
         {Mine('W', L"S", L"k", L"2"), Save, Mine('W', L"A", L"a", L"3"), Mine('D', L"S", L"k"), Save}},
        {L"control characters unsaved", "\x1a[S]\r\n\fk=1\r\nj=2\r\n", {Mine('D', L"S", L"k"), Mine('W', L"S", L"j", L"3"), Save}},
        // Names with blanks around them are the names without.
        {L"blanks around names", "[S]\r\nk=1\r\n",
         {Mine('W', L" S\t", L" k ", L"2"), Mine('W', L"\tB ", L"b", L"1"), Save, Mine('W', L" C", L"c", L"1"), Save}},
        // A key only a later section of the name holds is deleted there.
        {L"key of a later section", "[S]\r\nk=1\r\n[s]\r\nj=2\r\n[S]\r\nj=3\r\n",
         {Mine('D', L"S", L"j"), Save, Mine('D', L"S", L"j"), Mine('W', L"S", L"n", L"4"), Save}},
        {L"key of a later section unsaved", "[S]\r\nk=1\r\n[s]\r\nj=2\r\nn=1\r\n",
         {Mine('D', L"S", L"j"), Mine('D', L"S", L"n"), Mine('W', L"S", L"j", L"5"), Save}},
        // A deletion that reached a later section stays when the first
        // section is erased after it, also when another writer's change
        // makes the changes apply anew; one that reached the first goes
        // with it.
        {L"key of a later section, then an erasure", "[S]\r\nk=1\r\n[s]\r\nj=2\r\nn=1\r\n",
         {Mine('D', L"S", L"j"), Mine('E', L"S"), Other('W', L"B", L"b", L"1"), Save}},
        {L"key written, deleted, erased", "[S]\r\nk=1\r\n[s]\r\nj=2\r\n",
         {Mine('W', L"S", L"j", L"5"), Mine('D', L"S", L"j"), Mine('W', L"S", L"n", L"6"), Mine('E', L"S"),
          Other('W', L"B", L"b", L"1"), Save}},
        // Big-endian UTF-16, read and written as such.
        {L"big-endian UTF-16", BigEndian(L"[S]\r\nk=1\r\n[A]\r\na=1\r\n"),
         {Mine('W', L"S", L"k", L"2"), Mine('W', L"B", L"b", L"1"), Save, Mine('D', L"A", L"a"), Other('W', L"S", L"j", L"7"),
          Save}},
    };
    for (const Case& c : cases) RunAgainstProfile(c.Start, c.Steps, c.Name);
}

// The same with generated sequences over files with repeated names.
TEST(MemIniFile, GeneratedWriteSequencesLandAsTheProfileFunctionsPutThem) {
    const AnsiString starts[] = {
        "",
        "[A]\r\na=1\r\nb=2\r\n[B]\r\nx=1\r\n",
        "[A]\r\na=1\r\n[a]\r\na=2\r\nb=3\r\n[C]\r\nc=1\r\n",
        "[B]\rb=1\r[A]\na=1\nk=2\n",
        "[S]\r\nk=1\r\nk=2\r\n[B]\r\nb=1\r\n[s]\r\nj=5\r\n",
        "\x1a[A]\r\n\fa=1\r\n\v[B]\r\n\tb=1\x1a\r\n[a]\r\nk=3\r\n",
        BigEndian(L"[B]\r\nb=1\r\n[A]\r\na=1\r\n[S]\r\nk=2\r\n"),
    };
    const wchar_t* sections[] = {L"A", L"B", L"C", L"S", L"a", L" B"};
    const wchar_t* keys[] = {L"a", L"b", L"c", L"x", L"k", L"j"};
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int run = 0; run < 42; ++run) {
        std::vector<TIniStep> steps;
        const int count = 4 + static_cast<int>(next(6));
        for (int i = 0; i < count; ++i) {
            uint32_t pick = next(10);
            if (pick == 0) {
                steps.push_back(Save);
                continue;
            }
            TIniStep s;
            s.Who = pick < 7 ? 'm' : 'o';
            uint32_t kind = next(6);
            s.Op.Kind = kind < 4 ? 'W' : kind == 4 ? 'D' : 'E';
            s.Op.Section = sections[next(6)];
            // Deletions and erasures through the profile functions here look
            // names up untrimmed (reads and writes trim them): this file
            // trims them for all, so those are compared on plain names.
            if (s.Op.Kind != 'W') s.Op.Section = IniTrim(s.Op.Section);
            s.Op.Ident = keys[next(6)];
            s.Op.Value = IntToStr(static_cast<int32_t>(next(100)));
            steps.push_back(s);
        }
        steps.push_back(Save);
        RunAgainstProfile(starts[run % 7], steps, L"run " + IntToStr(run));
        if (HasFailure()) break;
    }
}

// Writes made before anything was read, one of them into a damaged section:
// a read of another section reads, the save refuses whole with the damage's
// message and changes nothing, and the next save tries the same changes.
TEST(MemIniFile, AFailedSaveChangesNothingAndTheNextSaveTriesAgain) {
    TempDir dir;
    String file = dir.File(L"damaged.ini");
    const AnsiString start = "[Good]\r\nk=1\r\n[Bad]\r\nx=1\r\n" + AnsiString(TMemIniFile::MaxLineLength + 1, 'a') +
                             "\r\n[Other]\r\ny=1\r\n";
    WriteFileBytes(file, start);
    TMemIniFile ini(file);
    ini.WriteString(L"Good", L"k", L"2");
    ini.WriteString(L"Bad", L"x", L"2");
    ini.WriteString(L"Other", L"y", L"2");
    EXPECT_EQ(ini.ReadString(L"Good", L"k", L""), L"2");
    EXPECT_EQ(ini.ReadString(L"Other", L"y", L""), L"2");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            ini.UpdateFile();
            ADD_FAILURE() << "saved into the damaged section";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message, L"Line 5 of " + file + L" is longer than 1048576 characters");
        }
        EXPECT_EQ(ReadFileBytes(file), start);
        EXPECT_TRUE(ini.Modified());
    }
    // Without the damaged section the same changes land.
    ini.EraseSection(L"Bad");
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[Good]\r\nk=2\r\n[Other]\r\ny=2\r\n");

    // A file that cannot be written (held open without leave to replace or
    // write it): refused, the file as it was; released, the next save
    // writes it.
    ini.WriteString(L"Good", L"k", L"3");
    HANDLE hold = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hold, INVALID_HANDLE_VALUE);
    try {
        ini.UpdateFile();
        ADD_FAILURE() << "replaced a file held open";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message, L"Unable to write to " + file);
    }
    CloseHandle(hold);
    EXPECT_EQ(ReadFileBytes(file), "[Good]\r\nk=2\r\n[Other]\r\ny=2\r\n");
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[Good]\r\nk=3\r\n[Other]\r\ny=2\r\n");
    // Nothing but the file and what was there before stays in the folder.
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(dir.File(L"*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    int files = 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (FindNextFileW(find, &found));
    FindClose(find);
    EXPECT_EQ(files, 1);
}

// A write that fails after the file's first bytes were written over (a
// file that another program maps cannot be cut shorter) puts the old bytes
// back: the file is as it was, and the same changes land once it can be
// written.
TEST(MemIniFile, AWriteThatFailsHalfWayPutsTheOldBytesBack) {
    TempDir dir;
    const String file = dir.File(L"mapped.ini");
    const AnsiString start = "[A]\r\nk=a value long enough to matter\r\n[B]\r\nb=1\r\n";
    WriteFileBytes(file, start);
    TMemIniFile ini(file);
    ini.WriteString(L"A", L"k", L"2");
    HANDLE reader = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    HANDLE mapping = CreateFileMappingW(reader, nullptr, PAGE_READONLY, 0, 0, nullptr);
    ASSERT_NE(mapping, nullptr);
    void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(testsupport::MessageOf<EIniFileException>([&] { ini.UpdateFile(); }), L"Unable to write to " + file);
    EXPECT_EQ(ReadFileBytes(file), start);
    EXPECT_TRUE(ini.Modified());
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(reader);
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[A]\r\nk=2\r\n[B]\r\nb=1\r\n");
}

// What the save checks is the file as it is at the save: one replaced by a
// small file since the object was made is written, one locked only while
// the object was made is written once the lock is gone.
TEST(MemIniFile, RefusalsAreTheFilesStateAtTheSave) {
    TempDir dir;
    String file = dir.File(L"stale.ini");
    WriteFileBytes(file, "[S]\r\nk=1\r\n");
    ASSERT_TRUE(testsupport::SetFileSize(file, TMemIniFile::MaxFileSize + 1));
    TMemIniFile big(file);
    EXPECT_TRUE(big.TooLarge());
    big.WriteString(L"S", L"k", L"2");
    WriteFileBytes(file, "[S]\r\nk=1\r\n");
    EXPECT_EQ(big.ReadString(L"S", L"k", L""), L"2");
    big.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[S]\r\nk=2\r\n");
    EXPECT_EQ(big.ReadError(), L"");

    HANDLE lock = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    TMemIniFile locked(file);
    EXPECT_EQ(locked.ReadError(), L"Unable to read " + file);
    CloseHandle(lock);
    locked.WriteString(L"T", L"t", L"1");
    locked.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[S]\r\nk=2\r\n[T]\r\nt=1\r\n");
}

// A UTF-16 value whose character has a CR as its low byte is no line end:
// the written-line check counts it, and a line past the bound is refused.
TEST(MemIniFile, TheWrittenLineCheckReadsWholeUtf16Characters) {
    TempDir dir;
    String file = dir.File(L"wide.ini");
    WriteFileBytes(file, AnsiString("\xFF\xFE[\0S\0]\0\r\0\n\0", 12));
    TMemIniFile ini(file);
    // "key=" and the value: one character past the bound, the last a U+010D.
    ini.WriteString(L"S", L"key", String(TMemIniFile::MaxLineLength - 4, L'e') + L"\u010d\nrest=1");
    try {
        ini.UpdateFile();
        ADD_FAILURE() << "wrote a line past the bound";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message, L"Line 2 of " + file + L" is longer than 1048576 characters");
    }
    ini.WriteString(L"S", L"key", String(TMemIniFile::MaxLineLength - 5, L'e') + L"\u010d\nrest=1");
    ini.UpdateFile();
    TMemIniFile back(file);
    EXPECT_EQ(back.ReadString(L"S", L"key", L"").size(), TMemIniFile::MaxLineLength - 4);
    EXPECT_EQ(back.ReadString(L"S", L"rest", L""), L"1");
}

// Read as the profile functions read: a value is at most 2047 characters,
// and a bare file name names a file in the Windows directory.
TEST(ProfileMemIniFile, ValuesReadAsTheProfileFunctionsReadThem) {
    TempDir dir;
    String file = dir.File(L"p.ini");
    WriteFileBytes(file, "[S]\r\nlong=" + AnsiString(300000, 'x') + "\r\nshort=\"quoted\"\r\n");
    TProfileMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString(L"S", L"long", L""), String(2047, L'x'));
    EXPECT_EQ(ini.ReadString(L"S", L"short", L""), L"quoted");
    TIniFile profile(file);
    EXPECT_EQ(profile.ReadString(L"S", L"long", L""), ini.ReadString(L"S", L"long", L""));
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    EXPECT_EQ(TProfileMemIniFile::ProfilePath(L"bare.ini"), String(windows) + L"\\bare.ini");
    EXPECT_EQ(TProfileMemIniFile::ProfilePath(file), file);
}

// The line reading every ini reader here shares: the blanks are the
// profile functions' (control characters among them), and a header's name
// is trimmed.
TEST(IniLineGrammar, SplitsHeadersAndKeysAsTheProfileFunctionsDo) {
    struct Case {
        const wchar_t* Line;
        bool Header;
        const wchar_t* Name;  // header name between the brackets, untrimmed; or key name
        const wchar_t* Value;
        bool HasValue;
    };
    const Case cases[] = {
        {L"[Main]", true, L"Main", L"", false},
        {L"[ a]b ] tail", true, L"a]b", L"", false},  // the last "]" closes
        {L"[\x1a\fS\v]", true, L"S", L"", false},
        {L"[]", true, L"", L"", false},
        {L"[", false, L"[", L"", false},
        {L"[open", false, L"[open", L"", false},
        {L"key = a = b", false, L"key", L"a = b", true},  // the first "=" splits
        {L"=value", false, L"", L"value", true},
        {L"key =", false, L"key", L"", true},
        {L"lonely", false, L"lonely", L"", false},
        {L"k\f=\fv", false, L"k", L"v", true},  // page breaks are blanks
        {L"k\x1a=\x0b\"v\"", false, L"k", L"\"v\"", true},
        {L"k\u00a0=v", false, L"k\u00a0", L"v", true},  // other Unicode spaces are text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << testing::PrintToString(String(c.Line)));
        const String line = String(L" \t\x1a") + c.Line + L"\f\t ";
        auto at = [&line](size_t i) { return line[i]; };
        TIniLine read = ReadIniLine(at, 0, line.size());
        EXPECT_EQ(line.substr(read.Begin, read.End - read.Begin), String(c.Line));
        ASSERT_EQ(read.Kind, c.Header ? TIniLine::Header : TIniLine::Key);
        const TIniKeyRange& key = read.Range;
        EXPECT_EQ(line.substr(key.NameBegin, key.NameEnd - key.NameBegin), String(c.Name));
        if (c.Header) continue;
        EXPECT_EQ(line.substr(key.ValueBegin, key.ValueEnd - key.ValueBegin), String(c.Value));
        EXPECT_EQ(key.HasValue, c.HasValue);
    }
    EXPECT_EQ(ReadIniLine([](size_t) { return L'\v'; }, 0, 3).Kind, TIniLine::Blank);
    EXPECT_EQ(IniUnquote(L"'v'"), L"v");
    EXPECT_EQ(IniUnquote(L"\"v'"), L"\"v'");
    EXPECT_EQ(IniTrim(L"\x1a S \f"), L"S");
    EXPECT_EQ(IniKeyLine(L"k", L"v", true), String(L"k=v\r\n"));
    EXPECT_EQ(IniKeyLine(L"k", L"", false), String(L"k\r\n"));
}

}  // namespace

// A save writes through a temporary file beside the ini file, named however
// long the folder is: the save lands whole and leaves nothing else there.
TEST(MemIniFile, SavesIntoLongFolders) {
    TempDir dir;
    for (size_t length : {248u, 256u, 300u, 600u}) {
        SCOPED_TRACE(length);
        testsupport::LongFolder folder(dir, length);
        ASSERT_FALSE(folder.Path().empty());
        const String file = folder.File(L"s.ini");
        WriteFileBytes(file, "[S]\r\nk=1\r\n");
        TMemIniFile ini(file);
        ini.WriteString(L"S", L"k", L"2");
        ini.UpdateFile();
        EXPECT_EQ(ReadFileBytes(file), "[S]\r\nk=2\r\n");
        EXPECT_EQ(testsupport::NamesInFolder(folder.Path()), std::vector<String>{L"s.ini"});
    }
}
