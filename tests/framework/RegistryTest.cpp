#include <gtest/gtest.h>

#include <functional>

#include "Lists.h"
#include "Registry.h"

namespace {

// A fresh key HKEY_CURRENT_USER\Software\TervaneTests\<random>, removed with
// everything below it afterwards.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t name[64];
        wsprintfW(name, L"Software\\TervaneTests\\r%lu_%lu", GetCurrentProcessId(), GetTickCount());
        FPath = name;
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, FPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, FPath.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, FPath.c_str());
        RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\TervaneTests");  // only when empty
    }
    // The test key as an absolute path for OpenKey.
    String Abs(const String& sub = L"") const { return L"\\" + FPath + (sub.empty() ? L"" : L"\\" + sub); }
    bool RawKeyExists(const String& sub) const {
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, (FPath + L"\\" + sub).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    String FPath;
};

String RaisedMessage(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const ERegistryException& e) {
        return e.Message;
    }
    return L"<nothing raised>";
}

TEST_F(RegistryTest, OpensKeysRelativeToTheCurrentKeyOrTheRoot) {
    TRegistry reg;
    EXPECT_EQ(reg.GetRootKey(), HKEY_CURRENT_USER);
    EXPECT_EQ(reg.GetAccess(), static_cast<REGSAM>(KEY_ALL_ACCESS));
    EXPECT_TRUE(reg.GetLazyWrite());

    EXPECT_FALSE(reg.OpenKey(Abs(L"A"), false));  // missing, not created
    ASSERT_TRUE(reg.OpenKey(Abs(), false));
    EXPECT_EQ(reg.GetCurrentPath(), FPath);
    ASSERT_TRUE(reg.OpenKey(L"A\\B", true));  // relative: below the current key
    EXPECT_EQ(reg.GetCurrentPath(), FPath + L"\\A\\B");
    EXPECT_TRUE(RawKeyExists(L"A\\B"));

    EXPECT_TRUE(reg.CreateKey(L"C"));  // below A\B; the current key stays
    EXPECT_EQ(reg.GetCurrentPath(), FPath + L"\\A\\B");
    EXPECT_TRUE(RawKeyExists(L"A\\B\\C"));
    EXPECT_TRUE(reg.KeyExists(L"C"));
    EXPECT_TRUE(reg.KeyExists(Abs(L"A")));
    EXPECT_FALSE(reg.KeyExists(L"Nope"));

    reg.CloseKey();
    EXPECT_EQ(reg.GetCurrentKey(), nullptr);
    EXPECT_EQ(reg.GetCurrentPath(), L"");
    EXPECT_TRUE(reg.KeyExists(FPath + L"\\A"));  // relative to the root now
}

TEST_F(RegistryTest, TypedValuesRoundTrip) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Abs(), false));
    const uint8_t bytes[5] = {1, 0, 255, 7, 9};
    reg.WriteString(L"S", L"text \x00e9");
    reg.WriteString(L"Empty", L"");
    reg.WriteExpandString(L"E", L"%TEMP%\\x");
    reg.WriteInteger(L"I", -5);
    reg.WriteBool(L"B", true);
    reg.WriteFloat(L"F", 2.5);
    reg.WriteDateTime(L"D", 40000.25);
    reg.WriteBinaryData(L"Bin", bytes, sizeof bytes);

    EXPECT_EQ(reg.ReadString(L"S"), L"text \x00e9");
    EXPECT_EQ(reg.ReadString(L"Empty"), L"");
    EXPECT_EQ(reg.ReadString(L"E"), L"%TEMP%\\x");  // not expanded
    EXPECT_EQ(reg.ReadInteger(L"I"), -5);
    EXPECT_TRUE(reg.ReadBool(L"B"));
    EXPECT_EQ(reg.ReadFloat(L"F"), 2.5);
    EXPECT_EQ(reg.ReadDateTime(L"D"), 40000.25);
    uint8_t back[8] = {};
    EXPECT_EQ(reg.ReadBinaryData(L"Bin", back, sizeof back), 5);
    EXPECT_EQ(std::memcmp(back, bytes, 5), 0);
    EXPECT_EQ(reg.ReadBinaryData(L"Missing", back, sizeof back), 0);

    struct { const wchar_t* name; TRegDataType type; int32_t size; } infos[] = {
        {L"S", rdString, 14}, {L"E", rdExpandString, 18}, {L"I", rdInteger, 4},
        {L"F", rdBinary, 8},  {L"Bin", rdBinary, 5},      {L"Missing", rdUnknown, -1},
    };
    for (const auto& c : infos) {
        EXPECT_EQ(reg.GetDataType(c.name), c.type) << c.name;
        EXPECT_EQ(reg.GetDataSize(c.name), c.size) << c.name;
        TRegDataInfo info;
        EXPECT_EQ(reg.GetDataInfo(c.name, info), c.size >= 0) << c.name;
    }

    EXPECT_TRUE(reg.ValueExists(L"I"));
    EXPECT_TRUE(reg.DeleteValue(L"I"));
    EXPECT_FALSE(reg.ValueExists(L"I"));
    EXPECT_FALSE(reg.DeleteValue(L"I"));
}

TEST_F(RegistryTest, ReadAndWriteErrorsCarryTheValueName) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Abs(), false));
    reg.WriteString(L"S", L"12");
    reg.WriteInteger(L"I", 1);
    reg.WriteBinaryData(L"Big", "0123456789", 10);

    EXPECT_EQ(reg.ReadString(L"Missing"), L"");  // an absent text reads empty
    struct Case {
        std::function<void()> read;
        const wchar_t* message;
    } cases[] = {
        {[&] { reg.ReadInteger(L"Missing"); }, L"Failed to get data for 'Missing'"},
        {[&] { reg.ReadInteger(L"S"); }, L"Invalid data type for 'S'"},
        {[&] { reg.ReadString(L"I"); }, L"Invalid data type for 'I'"},
        {[&] { reg.ReadFloat(L"I"); }, L"Invalid data type for 'I'"},
        {[&] { reg.ReadFloat(L"Big"); }, L"Invalid data type for 'Big'"},  // binary, but not 8 bytes
        {[&] { char b[4]; reg.ReadBinaryData(L"Big", b, 4); }, L"Invalid data type for 'Big'"},
    };
    for (const auto& c : cases) EXPECT_EQ(RaisedMessage(c.read), c.message);

    // Writes the system refuses: no key open, or a key opened read-only.
    TRegistry closed;
    EXPECT_EQ(RaisedMessage([&] { closed.WriteString(L"X", L"v"); }), L"Failed to set data for 'X'");
    TRegistry readOnly;
    ASSERT_TRUE(readOnly.OpenKeyReadOnly(Abs()));
    EXPECT_EQ(readOnly.GetAccess(), static_cast<REGSAM>(KEY_READ));
    EXPECT_EQ(readOnly.ReadString(L"S"), L"12");
    EXPECT_EQ(RaisedMessage([&] { readOnly.WriteInteger(L"N", 1); }), L"Failed to set data for 'N'");
}

TEST_F(RegistryTest, ReadsWithoutAnOpenKeyFindNothing) {
    // A failed open followed by reads, as a reader of optional settings does.
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(reg.OpenKeyReadOnly(L"Software\\TervaneTests\\NoSuchKey"));
    EXPECT_EQ(reg.ReadString(L"RootDir"), L"");
    EXPECT_FALSE(reg.ValueExists(L"RootDir"));
}

TEST_F(RegistryTest, ListsAndDeletesKeyTrees) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(Abs(), false));
    EXPECT_FALSE(reg.HasSubKeys());
    reg.CreateKey(L"One\\Deep\\Deeper");
    reg.CreateKey(L"Two");
    reg.WriteString(L"V1", L"a");
    reg.WriteInteger(L"V2", 2);
    EXPECT_TRUE(reg.HasSubKeys());

    TStringList names;
    names.Add(L"stale");
    reg.GetKeyNames(&names);
    names.Sort();
    EXPECT_EQ(names.GetCommaText(), L"One,Two");
    reg.GetValueNames(&names);
    names.Sort();
    EXPECT_EQ(names.GetCommaText(), L"V1,V2");

    EXPECT_FALSE(reg.DeleteKey(L""));  // would name the current key itself
    EXPECT_FALSE(reg.DeleteKey(L"\\"));
    EXPECT_TRUE(RawKeyExists(L"One\\Deep"));
    EXPECT_TRUE(reg.DeleteKey(L"One"));  // with its sub keys
    EXPECT_FALSE(RawKeyExists(L"One"));
    EXPECT_TRUE(RawKeyExists(L"Two"));
    EXPECT_FALSE(reg.DeleteKey(L"One"));
    EXPECT_EQ(reg.GetCurrentPath(), FPath);  // still open on the same key
    EXPECT_EQ(reg.ReadString(L"V1"), L"a");
}

TEST_F(RegistryTest, RegistryIniFileKeepsSectionsAsSubKeys) {
    String iniPath = FPath + L"\\Ini";
    {
        TRegistryIniFile ini(iniPath);  // creates the key
        EXPECT_EQ(ini.GetFileName(), iniPath);
        EXPECT_EQ(ini.ReadString(L"Pos", L"Top", L"dflt"), L"dflt");
        EXPECT_EQ(ini.ReadInteger(L"Pos", L"Top", -1), -1);
        EXPECT_FALSE(ini.SectionExists(L"Pos"));

        ini.WriteInteger(L"Pos", L"Top", 120);
        ini.WriteString(L"Pos", L"Name", L"Panel1");
        ini.WriteBool(L"Pos", L"Collaps", true);
        ini.WriteString(L"Other", L"Hex", L"0x10");
        EXPECT_EQ(ini.ReadInteger(L"Pos", L"Top", 0), 120);
        EXPECT_EQ(ini.ReadString(L"Pos", L"Name", L""), L"Panel1");
        EXPECT_TRUE(ini.ReadBool(L"Pos", L"Collaps", false));
        EXPECT_EQ(ini.ReadInteger(L"Other", L"Hex", 0), 16);  // integers read from text too
        EXPECT_EQ(ini.ReadInteger(L"Pos", L"Name", 7), 7);

        TStringList list;
        ini.ReadSections(&list);
        list.Sort();
        EXPECT_EQ(list.GetCommaText(), L"Other,Pos");
        ini.ReadSection(L"Pos", &list);
        list.Sort();
        EXPECT_EQ(list.GetCommaText(), L"Collaps,Name,Top");
        EXPECT_TRUE(ini.ValueExists(L"Pos", L"Name"));

        ini.DeleteKey(L"Pos", L"Name");
        EXPECT_FALSE(ini.ValueExists(L"Pos", L"Name"));
        ini.EraseSection(L"Other");
        EXPECT_FALSE(ini.SectionExists(L"Other"));
        ini.ReadSection(L"Other", &list);
        EXPECT_EQ(list.Count(), 0);
    }
    // The values live where a registry reader finds them.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(L"\\" + iniPath + L"\\Pos", false));
    EXPECT_EQ(reg.GetDataType(L"Top"), rdInteger);
    EXPECT_EQ(reg.ReadInteger(L"Top"), 120);
    EXPECT_EQ(reg.ReadString(L"Collaps"), L"1");
}

// An ini file on a key that cannot be opened (a name past the registry's
// bound) has no sections: reads find nothing, writes are refused, and
// nothing is read, written or taken out of the keys below the hive's root
// that a section's name would name from there.
TEST_F(RegistryTest, RegistryIniFileOnAKeyThatCannotBeOpenedTouchesNothingElse) {
    const String unopenable = L"Software\\" + String(300, L'k');
    // Named from the root, the section is a key of this test's own.
    const String section = FPath + L"\\Stray";
    TRegistry raw;
    ASSERT_TRUE(raw.OpenKey(Abs(L"Stray"), true));
    raw.WriteString(L"v", L"theirs");
    raw.CloseKey();

    TRegistryIniFile ini(unopenable);
    EXPECT_EQ(ini.GetRegIniFile()->GetCurrentKey(), nullptr);
    EXPECT_EQ(ini.ReadString(section, L"v", L"dflt"), L"dflt");
    EXPECT_EQ(ini.ReadInteger(section, L"v", 7), 7);
    EXPECT_FALSE(ini.SectionExists(section));
    TStringList list;
    ini.ReadSections(&list);
    EXPECT_EQ(list.Count(), 0);
    const String failed = L"Failed to create key " + unopenable;
    EXPECT_EQ(RaisedMessage([&] { ini.WriteString(section, L"v", L"mine"); }), failed);
    EXPECT_EQ(RaisedMessage([&] { ini.WriteInteger(section, L"n", 1); }), failed);
    ini.DeleteKey(section, L"v");
    ini.EraseSection(section);

    ASSERT_TRUE(raw.OpenKey(Abs(L"Stray"), false));
    EXPECT_EQ(raw.ReadString(L"v"), L"theirs");
    EXPECT_FALSE(raw.ValueExists(L"n"));
}

// A section named with a leading backslash is a key under the ini file's own,
// as the same name without it: never the key it would name from the hive's
// root, which is neither read, written, listed nor taken out.
TEST_F(RegistryTest, RegistryIniFileSectionsWithALeadingBackslashStayUnderItsKey) {
    const String outside = FPath + L"\\Outside";
    TRegistry raw;
    ASSERT_TRUE(raw.OpenKey(Abs(L"Outside"), true));
    raw.WriteString(L"v", L"theirs");
    raw.CloseKey();

    TRegistryIniFile ini(FPath + L"\\Ini");
    for (const String& section : {L"\\" + outside, L"\\\\" + outside}) {
        SCOPED_TRACE(StringToAnsi(section));
        EXPECT_EQ(ini.ReadString(section, L"v", L"dflt"), L"dflt");
        EXPECT_FALSE(ini.SectionExists(section));
        ini.WriteString(section, L"v", L"mine");
        ini.WriteInteger(section, L"n", 5);
        EXPECT_EQ(ini.ReadString(outside, L"v", L""), L"mine");
        EXPECT_EQ(ini.ReadInteger(outside, L"n", 0), 5);
        EXPECT_EQ(ini.ReadString(section, L"v", L""), L"mine");
        EXPECT_EQ(ini.ReadInteger(section, L"n", 0), 5);
        TStringList list;
        ini.ReadSection(section, &list);
        list.Sort();
        EXPECT_EQ(list.GetCommaText(), L"n,v");
        ini.DeleteKey(section, L"v");
        EXPECT_FALSE(ini.ValueExists(outside, L"v"));
        ini.EraseSection(section);
        EXPECT_FALSE(ini.SectionExists(outside));

        ASSERT_TRUE(raw.OpenKey(Abs(L"Outside"), false));
        EXPECT_EQ(raw.ReadString(L"v"), L"theirs");
        EXPECT_FALSE(raw.ValueExists(L"n"));
        raw.CloseKey();
    }
}

}  // namespace
