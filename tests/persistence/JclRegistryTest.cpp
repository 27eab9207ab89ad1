// Registry routines against the build's own Wine registry, under
// HKEY_CURRENT_USER\Software\TervaneTests\<unique>, deleted afterwards.
#include <gtest/gtest.h>

#include "JclRegistry.h"
#include "SysUtils.h"

namespace {

class JclRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        Key = L"Software\\TervaneTests\\JclRegistry_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
              std::to_wstring(GetTickCount()) + L"_" + std::to_wstring(++n);
    }
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, Key.c_str());
        HKEY h;
        EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, Key.c_str(), 0, KEY_READ, &h), ERROR_SUCCESS);
    }

    // Writes a value with the system call, bypassing the routines under test.
    void Raw(const String& name, DWORD kind, const void* data, DWORD size) {
        HKEY h;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(h, name.c_str(), 0, kind, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(h);
    }
    void RawText(const String& name, DWORD kind, const String& text) {
        Raw(name, kind, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
    }
    // Kind and bytes as stored.
    std::pair<DWORD, AnsiString> Stored(const String& name, const String& sub = String()) {
        BYTE data[256];
        DWORD kind = 0, size = sizeof data;
        if (RegGetValueW(HKEY_CURRENT_USER, (Key + sub).c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &kind, data,
                         &size) != ERROR_SUCCESS)
            return {0xFFFFFFFF, ""};
        return {kind, AnsiString(reinterpret_cast<char*>(data), size)};
    }

    String Key;
};

AnsiString Le(uint64_t v, int bytes) {
    AnsiString s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

}  // namespace

TEST_F(JclRegistry, RootKeyPrefixesAndNames) {
    WriteRegistryString(HKEY_CURRENT_USER, Key, L"v", L"x");
    for (const String& path : {L"HKEY_CURRENT_USER\\" + Key, L"HKCU\\" + Key, L"\\" + Key, Key, L"\\HKCU\\" + Key}) {
        EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, path)) << path;
        EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, path, L"v"), L"x") << path;
        EXPECT_EQ(StripRootKeyPrefix(HKEY_CURRENT_USER, path), Key);
    }
    // Case-sensitive, and only with a following delimiter.
    EXPECT_EQ(StripRootKeyPrefix(HKEY_CURRENT_USER, L"hkcu\\" + Key), L"hkcu\\" + Key);
    EXPECT_EQ(StripRootKeyPrefix(HKEY_CURRENT_USER, L"HKCU"), L"HKCU");
    EXPECT_EQ(StripRootKeyPrefix(HKEY_CURRENT_USER, L"Software\\HKCU\\x"), L"Software\\HKCU\\x");
    EXPECT_EQ(StripRootKeyPrefix(HKEY_USERS, L"HKUS\\x"), L"x");
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, L"hkcu\\" + Key));

    const String other = L"HKLM\\" + Key;
    for (auto call : {+[](const String& p) { RegistryKeyExists(HKEY_CURRENT_USER, p); },
                      +[](const String& p) { WriteRegistryInteger(HKEY_CURRENT_USER, p, L"v", 1); },
                      +[](const String& p) { DWORD k; QueryRegistryValueType(HKEY_CURRENT_USER, p, L"v", k); }}) {
        try {
            call(other);
            ADD_FAILURE() << "no exception";
        } catch (const EJclRegistryError& e) {
            EXPECT_EQ(e.Message, L"\"" + other + L"\" does not match RootKey");
        }
    }
    EXPECT_EQ(ReadRegistryStringDefault(HKEY_CURRENT_USER, other, L"v", L"def"), L"def");
    EXPECT_EQ(ReadRegistryIntegerDefault(HKEY_CURRENT_USER, other, L"v", 42), 42);

    EXPECT_EQ(RegistryRootKeyName(HKEY_CURRENT_USER), L"HKEY_CURRENT_USER");
    EXPECT_EQ(RegistryRootKeyName(HKEY_DYN_DATA), L"HKEY_DYN_DATA");
    EXPECT_EQ(RegistryRootKeyName(reinterpret_cast<HKEY>(uintptr_t(0x1a2b))), L"0x00001A2B");
    EXPECT_EQ(RegistryRootKeyName(HKEY_PERFORMANCE_TEXT), L"0x80000050");

    const wchar_t* text = L"abcabd";
    EXPECT_EQ(FindWideText(text, L"abd"), text + 3);
    EXPECT_EQ(FindWideText(text, L"ABD"), nullptr);
    EXPECT_EQ(FindWideText(text, L""), nullptr);
    EXPECT_EQ(FindWideText(nullptr, L"a"), nullptr);
}

TEST_F(JclRegistry, IntegerReadsFromEveryKind) {
    RawText(L"sz12", REG_SZ, L"12");
    RawText(L"szAbc", REG_SZ, L"abc");
    RawText(L"szMax", REG_SZ, L"4294967295");
    RawText(L"szHex", REG_EXPAND_SZ, L"$10");
    const uint32_t dw = 0xFFFFFFFE;
    Raw(L"dword", REG_DWORD, &dw, 4);
    const uint64_t qw = (uint64_t(1) << 32) + 1;
    Raw(L"qword", REG_QWORD, &qw, 8);
    const uint8_t two[2] = {0x34, 0x12};
    Raw(L"bin2", REG_BINARY, two, 2);
    const uint8_t nine[9] = {1};
    Raw(L"bin9", REG_BINARY, nine, 9);
    Raw(L"multi", REG_MULTI_SZ, L"a\0\0", 6);

    struct Case {
        const wchar_t* name;
        int32_t want;
    };
    const Case cases[] = {
        {L"sz12", 12}, {L"szAbc", 77}, {L"szMax", -1}, {L"szHex", 16}, {L"dword", -2}, {L"qword", 1},
        {L"bin2", 0x1234}, {L"bin9", 77}, {L"multi", 77}, {L"missing", 77},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadRegistryIntegerDefault(HKEY_CURRENT_USER, Key, c.name, 77), c.want) << c.name;
    EXPECT_EQ(ReadRegistryIntegerDefault(HKEY_CURRENT_USER, Key + L"\\nokey", L"x", 5), 5);

    EXPECT_TRUE(ReadRegistryBooleanDefault(HKEY_CURRENT_USER, Key, L"sz12", false));
    EXPECT_TRUE(ReadRegistryBooleanDefault(HKEY_CURRENT_USER, Key, L"missing", true));
    EXPECT_FALSE(ReadRegistryBooleanDefault(HKEY_CURRENT_USER, Key, L"missing", false));

    int32_t v = 9;
    EXPECT_FALSE(ReadRegistryInteger(HKEY_CURRENT_USER, Key, L"szAbc", v, false));
    EXPECT_THROW(ReadRegistryInteger(HKEY_CURRENT_USER, Key, L"szAbc", v, true), EConvertError);
    try {
        ReadRegistryInteger(HKEY_CURRENT_USER, Key, L"bin9", v, true);
        FAIL() << "no exception";
    } catch (const EJclRegistryError& e) {
        EXPECT_EQ(e.Message, L"\"HKEY_CURRENT_USER\\" + Key + L"\\bin9\" is of wrong kind or size");
    }
    try {
        ReadRegistryInteger(HKEY_CURRENT_USER, Key, L"missing", v, true);
        FAIL() << "no exception";
    } catch (const EJclRegistryError& e) {
        EXPECT_EQ(e.Message, L"Unable to open key \"HKEY_CURRENT_USER\\" + Key + L"\" and access value \"missing\"");
    }
}

TEST_F(JclRegistry, TextReads) {
    RawText(L"sz", REG_SZ, L"hello");
    RawText(L"exp", REG_EXPAND_SZ, L"%PATH%");
    RawText(L"bin", REG_BINARY, L"bytes");
    Raw(L"noNull", REG_BINARY, L"abc", 6);  // stored without a terminating null
    Raw(L"oneByte", REG_BINARY, "x", 1);
    Raw(L"three", REG_BINARY, "ab\0", 3);
    Raw(L"five", REG_BINARY, "abcd", 5);
    const uint32_t dw = 7;
    Raw(L"dword", REG_DWORD, &dw, 4);

    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, Key, L"sz"), L"hello");
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, Key, L"exp"), L"%PATH%");  // not expanded
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, Key, L"bin"), L"bytes");
    // The last character read is taken for the terminating null, whatever it is.
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, Key, L"noNull"), L"ab");
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, Key, L"oneByte"), L"");
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, Key, L"three"), L"");
    EXPECT_EQ(ReadRegistryString(HKEY_CURRENT_USER, Key, L"five"), String(1, wchar_t('a' | ('b' << 8))));
    EXPECT_EQ(ReadRegistryWideStringDefault(HKEY_CURRENT_USER, Key, L"dword", L"def"), L"def");
    EXPECT_EQ(ReadRegistryStringDefault(HKEY_CURRENT_USER, Key, L"missing", L"def"), L"def");
    EXPECT_EQ(ReadRegistryStringDefault(HKEY_CURRENT_USER, Key + L"\\no", L"sz", L"def"), L"def");
    try {
        ReadRegistryString(HKEY_CURRENT_USER, Key, L"dword");
        FAIL() << "no exception";
    } catch (const EJclRegistryError& e) {
        EXPECT_EQ(e.Message, L"\"HKEY_CURRENT_USER\\" + Key + L"\\dword\" is of wrong kind or size");
    }
    try {
        ReadRegistryString(HKEY_CURRENT_USER, L"HKCU\\" + Key + L"\\no", L"sz");
        FAIL() << "no exception";
    } catch (const EJclRegistryError& e) {
        EXPECT_EQ(e.Message, L"Unable to open key \"HKEY_CURRENT_USER\\HKCU\\" + Key + L"\\no\" for read");
    }
    String out = L"stale";
    EXPECT_FALSE(ReadRegistryWideStringEx(HKEY_CURRENT_USER, Key, L"dword", out, false));
    EXPECT_EQ(out, L"");
}

TEST_F(JclRegistry, BinaryReads) {
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    Raw(L"bin", REG_BINARY, data, 5);
    Raw(L"none", REG_NONE, data, 5);
    uint8_t buf[8] = {};
    EXPECT_EQ(ReadRegistryBinary(HKEY_CURRENT_USER, Key, L"bin", buf, sizeof buf), 5u);
    EXPECT_EQ(buf[4], 5);
    DWORD size = 99;
    EXPECT_FALSE(ReadRegistryBinaryEx(HKEY_CURRENT_USER, Key, L"bin", buf, 4, size, false));  // too large
    EXPECT_FALSE(ReadRegistryBinaryEx(HKEY_CURRENT_USER, Key, L"none", buf, 8, size, false));
    EXPECT_THROW(ReadRegistryBinary(HKEY_CURRENT_USER, Key, L"bin", buf, 4), EJclRegistryError);

    DWORD kind = 99;
    EXPECT_TRUE(QueryRegistryValueType(HKEY_CURRENT_USER, Key, L"bin", kind));
    EXPECT_EQ(kind, static_cast<DWORD>(REG_BINARY));
    EXPECT_FALSE(QueryRegistryValueType(HKEY_CURRENT_USER, Key, L"missing", kind));
    EXPECT_EQ(kind, 0u);
    EXPECT_FALSE(QueryRegistryValueType(HKEY_CURRENT_USER, Key + L"\\no", L"bin", kind));
}

TEST_F(JclRegistry, TypedWrites) {
    const String deep = Key + L"\\a\\b";
    WriteRegistryInteger(HKEY_CURRENT_USER, deep, L"i", -2);  // creates the missing keys
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, deep));
    EXPECT_EQ(Stored(L"i", L"\\a\\b"), std::make_pair(DWORD(REG_DWORD), Le(0xFFFFFFFE, 4)));

    struct Case {
        DWORD kind;
        bool cardinal;
        uint32_t v;
        AnsiString want;
    };
    const Case cases[] = {
        {REG_SZ, false, uint32_t(-5), AnsiString("-\0" "5\0\0\0", 6)},
        {REG_EXPAND_SZ, true, uint32_t(-5), AnsiString("4\0" "2\0" "9\0" "4\0" "9\0" "6\0" "7\0" "2\0" "9\0" "1\0\0\0", 22)},
        {REG_BINARY, false, 0x01020304, Le(0x01020304, 4)},
        {REG_QWORD, false, uint32_t(-1), Le(~uint64_t(0), 8)},
        {REG_QWORD, true, uint32_t(-1), Le(0xFFFFFFFF, 8)},
    };
    for (const Case& c : cases) {
        if (c.cardinal)
            WriteRegistryCardinalTyped(HKEY_CURRENT_USER, Key, L"t", c.kind, c.v);
        else
            WriteRegistryIntegerTyped(HKEY_CURRENT_USER, Key, L"t", c.kind, static_cast<int32_t>(c.v));
        EXPECT_EQ(Stored(L"t"), std::make_pair(c.kind, c.want)) << c.kind << " " << c.cardinal;
    }
    EXPECT_THROW(WriteRegistryIntegerTyped(HKEY_CURRENT_USER, Key, L"t", REG_MULTI_SZ, 1), EJclRegistryError);

    WriteRegistryBoolean(HKEY_CURRENT_USER, Key, L"b", true);
    EXPECT_EQ(Stored(L"b"), std::make_pair(DWORD(REG_DWORD), Le(1, 4)));
    WriteRegistryString(HKEY_CURRENT_USER, Key, L"empty", L"");
    EXPECT_EQ(Stored(L"empty"), std::make_pair(DWORD(REG_SZ), AnsiString("\0\0", 2)));
    WriteRegistryWideText(HKEY_CURRENT_USER, Key, L"bt", REG_BINARY, L"hi");
    EXPECT_EQ(Stored(L"bt"), std::make_pair(DWORD(REG_BINARY), AnsiString("h\0i\0\0\0", 6)));
    WriteRegistryBinary(HKEY_CURRENT_USER, Key, L"raw", "\x01\x02", 2);
    EXPECT_EQ(Stored(L"raw"), std::make_pair(DWORD(REG_BINARY), AnsiString("\x01\x02")));
    try {
        WriteRegistryText(HKEY_CURRENT_USER, Key, L"m", REG_MULTI_SZ, L"x");
        FAIL() << "no exception";
    } catch (const EJclRegistryError& e) {
        EXPECT_EQ(e.Message, L"\"HKEY_CURRENT_USER\\" + Key + L"\\m\" is of wrong kind or size");
    }
    EXPECT_EQ(Stored(L"m").first, 0xFFFFFFFFu);

    WriteRegistryWideString(HKEY_CURRENT_USER, Key, L"round", L"\x00E9t\x00E9");
    EXPECT_EQ(ReadRegistryWideStringDefault(HKEY_CURRENT_USER, Key, L"round", L""), L"\x00E9t\x00E9");
}

TEST_F(JclRegistry, Deletion) {
    WriteRegistryInteger(HKEY_CURRENT_USER, Key, L"v", 1);
    EXPECT_TRUE(DeleteRegistryValue(HKEY_CURRENT_USER, Key, L"v"));
    DWORD kind;
    EXPECT_FALSE(QueryRegistryValueType(HKEY_CURRENT_USER, Key, L"v", kind));
    try {
        DeleteRegistryValue(HKEY_CURRENT_USER, Key, L"v");
        FAIL() << "no exception";
    } catch (const EJclRegistryError& e) {
        EXPECT_EQ(e.Message, L"Unable to open key \"HKEY_CURRENT_USER\\" + Key + L"\" and access value \"v\"");
    }
    EXPECT_THROW(DeleteRegistryValue(HKEY_CURRENT_USER, Key + L"\\no", L"v"), EJclRegistryError);

    for (const wchar_t* sub : {L"\\a\\b\\c", L"\\a\\b2", L"\\d"}) WriteRegistryString(HKEY_CURRENT_USER, Key + sub, L"s", L"x");
    EXPECT_TRUE(DeleteRegistryKeyTree(HKEY_CURRENT_USER, L"HKCU\\" + Key));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, Key));
    try {
        DeleteRegistryKeyTree(HKEY_CURRENT_USER, Key);
        FAIL() << "no exception";
    } catch (const EJclRegistryError& e) {
        EXPECT_EQ(e.Message, L"Unable to open key \"HKEY_CURRENT_USER\\" + Key + L"\" for write");
    }
    EXPECT_EQ(CreateRegistryKey(HKEY_CURRENT_USER, Key + L"\\x\\y"), ERROR_SUCCESS);
    EXPECT_TRUE(RegistryKeyExists(HKEY_CURRENT_USER, Key + L"\\x\\y"));
}

// Keys kept open for a read scope read what is written meanwhile, and a key
// deleted and made again through the routines reads as the new one.
TEST_F(JclRegistry, ReadScopeKeepsKeysButSeesChanges) {
    TRegistryReadScope scope;
    WriteRegistryInteger(HKEY_CURRENT_USER, Key, L"v", 1);
    EXPECT_EQ(1, ReadRegistryIntegerDefault(HKEY_CURRENT_USER, Key, L"v", 0));
    WriteRegistryInteger(HKEY_CURRENT_USER, Key, L"v", 2);
    {
        TRegistryReadScope nested;
        EXPECT_EQ(2, ReadRegistryIntegerDefault(HKEY_CURRENT_USER, L"HKCU\\" + Key, L"v", 0));
    }
    EXPECT_EQ(L"d", ReadRegistryStringDefault(HKEY_CURRENT_USER, Key, L"missing", L"d"));
    EXPECT_TRUE(DeleteRegistryKeyTree(HKEY_CURRENT_USER, Key));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CURRENT_USER, Key));
    EXPECT_EQ(0, ReadRegistryIntegerDefault(HKEY_CURRENT_USER, Key, L"v", 0));
    WriteRegistryInteger(HKEY_CURRENT_USER, Key, L"v", 3);
    EXPECT_EQ(3, ReadRegistryIntegerDefault(HKEY_CURRENT_USER, Key, L"v", 0));
    TRegistryReadKey key(HKEY_CURRENT_USER, Key);
    ASSERT_TRUE(key);
    DWORD value = 0, size = sizeof value;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key.Get(), L"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size));
    EXPECT_EQ(3u, value);
}
