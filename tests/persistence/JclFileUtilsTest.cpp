// File version information: the program's own resource (by file, module and
// window), resources compiled into this program by id (versions.rc), and
// hand-built resources for the layouts a compiler does not write.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "JclFileUtils.h"
#include "Lists.h"
#include "ModuleName.h"
#include "LongFolder.h"
#include "TestSupport.h"

namespace {

using testsupport::MessageOf;

String SelfPath() { return GetModuleName(nullptr); }

// A version resource of this program by id, as bytes.
std::vector<uint8_t> Resource(int id) {
    HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(16));  // RT_VERSION
    if (!r) return {};
    auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, r)));
    return std::vector<uint8_t>(p, p + SizeofResource(nullptr, r));
}

// Builds version resources block by block.
class TBlock {
public:
    TBlock(bool wide, const String& key, uint16_t type = 1) : FWide(wide), FKey(key), FType(type) {}
    TBlock& Text(const String& v) {
        if (FWide) {
            for (wchar_t c : v) Put16(FValue, c);
            Put16(FValue, 0);
            FValueLength = static_cast<uint16_t>(v.size() + 1);
        } else {
            for (wchar_t c : v) FValue.push_back(static_cast<uint8_t>(c));
            FValue.push_back(0);
            FValueLength = static_cast<uint16_t>(v.size() + 1);
        }
        return *this;
    }
    TBlock& Bytes(const std::vector<uint8_t>& v) {
        FValue = v;
        FValueLength = static_cast<uint16_t>(v.size());
        return *this;
    }
    TBlock& Child(const TBlock& b) {
        FChildren.push_back(b);
        return *this;
    }
    std::vector<uint8_t> Build() const {
        std::vector<uint8_t> out;
        Put16(out, 0);
        Put16(out, FValueLength);
        if (FWide) {
            Put16(out, FType);
            for (wchar_t c : FKey) Put16(out, c);
            Put16(out, 0);
        } else {
            for (wchar_t c : FKey) out.push_back(static_cast<uint8_t>(c));
            out.push_back(0);
        }
        Pad(out);
        out.insert(out.end(), FValue.begin(), FValue.end());
        for (const TBlock& c : FChildren) {
            Pad(out);
            std::vector<uint8_t> b = c.Build();
            out.insert(out.end(), b.begin(), b.end());
        }
        out[0] = static_cast<uint8_t>(out.size());
        out[1] = static_cast<uint8_t>(out.size() >> 8);
        return out;
    }

    // A whole resource: the fixed part and the given top-level blocks.
    static std::vector<uint8_t> Root(bool wide, std::initializer_list<TBlock> blocks) {
        VS_FIXEDFILEINFO f{};
        f.dwSignature = 0xFEEF04BD;
        f.dwStrucVersion = 0x10000;
        f.dwFileVersionMS = 0x00010002;
        f.dwFileVersionLS = 0x00030004;
        auto* p = reinterpret_cast<const uint8_t*>(&f);
        TBlock root(wide, L"VS_VERSION_INFO", 0);
        root.Bytes(std::vector<uint8_t>(p, p + sizeof f));
        for (const TBlock& b : blocks) root.Child(b);
        return root.Build();
    }

private:
    static void Put16(std::vector<uint8_t>& v, uint16_t w) {
        v.push_back(static_cast<uint8_t>(w));
        v.push_back(static_cast<uint8_t>(w >> 8));
    }
    static void Pad(std::vector<uint8_t>& v) {
        while (v.size() % 4) v.push_back(0);
    }

    bool FWide;
    String FKey;
    uint16_t FType;
    uint16_t FValueLength = 0;
    std::vector<uint8_t> FValue;
    std::vector<TBlock> FChildren;
};

std::vector<uint8_t> OneTable(const String& tableName, std::initializer_list<std::pair<String, String>> strings) {
    TBlock table(true, tableName);
    for (const auto& [k, v] : strings) table.Child(TBlock(true, k).Text(v));
    return TBlock::Root(true, {TBlock(true, L"StringFileInfo").Child(table)});
}

TJclFileVersionInfo* Attach(const std::vector<uint8_t>& data) { return new TJclFileVersionInfo(data.data(), data.size()); }

}  // namespace

TEST(JclFileVersionInfo, OwnResourceByFileModuleAndWindow) {
    HWND wnd = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    std::vector<TJclFileVersionInfo*> infos = {new TJclFileVersionInfo(SelfPath()),
                                              new TJclFileVersionInfo(GetModuleHandleW(nullptr)),
                                              new TJclFileVersionInfo(wnd)};
    DestroyWindow(wnd);
    for (TJclFileVersionInfo* v : infos) {
        EXPECT_EQ(v->CompanyName(), L"Tervane");
        EXPECT_EQ(v->FileDescription(), L"persistence tests");
        EXPECT_EQ(v->ProductName(), L"Cuebench");
        EXPECT_EQ(v->FileVersion(), L"1.0.0.0");
        EXPECT_EQ(v->BinFileVersion(), L"1.0.0.0");
        EXPECT_EQ(v->LanguageCount(), 1);
        EXPECT_EQ(v->LanguageIds(0), L"040904E4");
        EXPECT_EQ(v->TranslationCount(), 1);
        EXPECT_EQ(v->Translations(0).Pair(), 0x04E40409u);
        EXPECT_TRUE(v->TranslationMatchesLanguages());
        EXPECT_EQ(v->FileType(), static_cast<DWORD>(VFT_APP));
        EXPECT_TRUE(v->FileFlags().Empty());
        delete v;
    }
    EXPECT_TRUE(TJclFileVersionInfo::FileHasVersionInfo(SelfPath()));
}

// A module loaded from a folder so long that its path passes 261
// characters is read by its whole path: not from a file named by the first
// 261 characters, nor refused for naming that file.
TEST(JclFileVersionInfo, ModuleInALongFolderReadsItsOwnFile) {
    const String library = ExtractFilePath(SelfPath()) + L"Vantlink.dll";
    testsupport::TempDir dir;
    testsupport::LongFolder folder(dir, 255);
    ASSERT_FALSE(folder.Path().empty());
    const String copy = folder.File(L"Vantlink.dll");
    ASSERT_TRUE(CopyFileW(library.c_str(), copy.c_str(), TRUE)) << "the client library is built beside the tests";
    HMODULE module = LoadLibraryW(copy.c_str());
    ASSERT_NE(module, nullptr);
    TScopeExit unload([module] { FreeLibrary(module); });
    ASSERT_EQ(GetModuleName(module), copy);
    for (bool decoy : {false, true}) {
        SCOPED_TRACE(decoy ? "a file under the cut name" : "nothing under the cut name");
        // This program's copy under the path cut to 261 characters.
        if (decoy) ASSERT_TRUE(CopyFileW(SelfPath().c_str(), copy.substr(0, 261).c_str(), TRUE));
        String description;
        EXPECT_NO_THROW(description = TJclFileVersionInfo(module).FileDescription());
        EXPECT_EQ(description, L"Vantlink unit client library");
    }
}

TEST(JclFileVersionInfo, FilesWithoutVersionInformation) {
    testsupport::TempDir dir;
    const String text = dir.File(L"plain.txt");
    testsupport::WriteFileBytes(text, "no resources here");
    const String missing = dir.File(L"missing.exe");
    using E = EJclFileVersionInfoError;
    EXPECT_EQ(MessageOf<E>([&] { TJclFileVersionInfo v(missing); }), L"The file " + missing + L" does not exist");
    EXPECT_EQ(MessageOf<E>([&] { TJclFileVersionInfo v(dir.Path()); }), L"The file " + dir.Path() + L" does not exist");
    EXPECT_EQ(MessageOf<E>([&] { TJclFileVersionInfo v{String()}; }), L"The file  does not exist");
    EXPECT_EQ(MessageOf<E>([&] { TJclFileVersionInfo v(text); }), L"File contains no version information");
    EXPECT_FALSE(TJclFileVersionInfo::FileHasVersionInfo(text));
    EXPECT_EQ(MessageOf<EJclError>([&] { TJclFileVersionInfo v(HMODULE(nullptr)); }),
              L"The Module with handle 0 is not valid");
    EXPECT_EQ(MessageOf<EJclError>([&] { TJclFileVersionInfo v(HWND(nullptr)); }),
              L"The window with handle 0 is not valid");
}

TEST(JclFileVersionInfo, TwoLanguagesFromCompiledResource) {
    const std::vector<uint8_t> data = Resource(2);
    ASSERT_FALSE(data.empty());
    TJclFileVersionInfo* v = Attach(data);
    ASSERT_EQ(v->LanguageCount(), 2);
    EXPECT_EQ(v->LanguageIds(0), L"040904B0");
    EXPECT_EQ(v->LanguageIds(1), L"040704B0");
    EXPECT_EQ(v->Languages(1).LangId, 0x407);
    EXPECT_FALSE(v->LanguageNames(1).empty());
    EXPECT_NE(v->LanguageNames(0), v->LanguageNames(1));
    EXPECT_EQ(v->LanguageNames(0), TJclFileVersionInfo::VersionLanguageName(0x409));
    EXPECT_EQ(v->CompanyName(), L"Tervane");
    EXPECT_EQ(v->Items()->Count(), 6);
    EXPECT_EQ(v->Items()->Strings(0), L"CompanyName=Tervane");
    EXPECT_EQ(TJclFileVersionInfo::ItemLanguage(v->Items()->Objects(5)).Pair(), 0x04B00409u);
    EXPECT_EQ(v->GetCustomFieldValue(L"custom field"), L"custom");
    EXPECT_EQ(v->GetCustomFieldValue(L"Comments"), L"");
    EXPECT_EQ(v->Comments(), L"");
    EXPECT_EQ(v->LegalCopyright(), L"");
    using E = EJclFileVersionInfoError;
    EXPECT_EQ(MessageOf<E>([&] { v->GetCustomFieldValue(L""); }), L"No value was supplied");
    EXPECT_EQ(MessageOf<E>([&] { v->GetCustomFieldValue(L"Nope"); }), L"The value Nope was not found.");
    EXPECT_EQ(MessageOf<E>([&] { v->SetLanguageIndex(2); }), L"Illegal language index");
    EXPECT_EQ(MessageOf<E>([&] { v->LanguageIds(-1); }), L"Illegal language index");

    EXPECT_EQ(v->FileVersionMajor(), L"1");  // "1, 2, 3, 4"
    EXPECT_EQ(v->FileVersionMinor(), L"2");
    EXPECT_EQ(v->FileVersionRelease(), L"3");
    EXPECT_EQ(v->FileVersionBuild(), L"4");
    EXPECT_EQ(v->ProductVersionMajor(), L"1");  // "1.2.3"
    EXPECT_EQ(v->ProductVersionMinor(), L"2");
    EXPECT_EQ(v->ProductVersionRelease(), L"");
    EXPECT_EQ(v->ProductVersionBuild(), L"3");
    EXPECT_EQ(v->BinFileVersion(), L"2.5.7.11");
    EXPECT_EQ(v->BinProductVersion(), L"3.0.0.1");
    EXPECT_EQ(v->FileFlags(), (TFileFlags{ffDebug, ffPreRelease, ffSpecialBuild}));
    EXPECT_EQ(v->FileType(), static_cast<DWORD>(VFT_DLL));
    EXPECT_EQ(v->FileOS(), static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(v->FixedInfo().dwFileVersionLS, 0x0007000Bu);

    v->SetLanguageIndex(1);
    EXPECT_EQ(v->LanguageIndex(), 1);
    EXPECT_EQ(v->CompanyName(), L"Tervane GmbH");
    EXPECT_EQ(v->Items()->Count(), 3);
    EXPECT_EQ(TJclFileVersionInfo::ItemLanguage(v->Items()->Objects(0)).LangId, 0x407);
    EXPECT_EQ(v->FileVersionMajor(), L"1");  // "1.2"
    EXPECT_EQ(v->FileVersionMinor(), L"");
    EXPECT_EQ(v->FileVersionRelease(), L"1");
    EXPECT_EQ(v->FileVersionBuild(), L"2");
    EXPECT_EQ(v->ProductVersionMajor(), L"7");  // "7"
    EXPECT_EQ(v->ProductVersionRelease(), L"");
    EXPECT_EQ(v->ProductVersionBuild(), L"7");

    EXPECT_EQ(v->TranslationCount(), 2);
    EXPECT_TRUE(v->TranslationMatchesLanguages(true));
    delete v;
}

TEST(JclFileVersionInfo, VersionTextComponents) {
    struct Case {
        const wchar_t *text, *major, *minor, *release, *build;
    };
    const Case cases[] = {
        {L"1, 2, 3, 4", L"1", L"2", L"3", L"4"},
        {L"1.2.3", L"1", L"2", L"", L"3"},
        {L"1.2", L"1", L"", L"1", L"2"},
        {L"7", L"7", L"", L"", L"7"},
        {L"1.2.3.4.5", L"1", L"2", L"3", L"5"},
        {L"1..3", L"1", L"", L"", L"3"},
        {L" 6 . 0 . 1 . 2 ", L"6", L"0", L"1", L"2"},
        {L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        TJclFileVersionInfo* v = Attach(OneTable(L"040904B0", {{L"FileVersion", c.text}, {L"ProductVersion", c.text}}));
        EXPECT_EQ(v->FileVersionMajor(), c.major) << c.text;
        EXPECT_EQ(v->FileVersionMinor(), c.minor) << c.text;
        EXPECT_EQ(v->FileVersionRelease(), c.release) << c.text;
        EXPECT_EQ(v->FileVersionBuild(), c.build) << c.text;
        EXPECT_EQ(v->ProductVersionMajor(), c.major) << c.text;
        EXPECT_EQ(v->ProductVersionMinor(), c.minor) << c.text;
        EXPECT_EQ(v->ProductVersionRelease(), c.release) << c.text;
        EXPECT_EQ(v->ProductVersionBuild(), c.build) << c.text;
        delete v;
    }
}

TEST(JclFileVersionInfo, TableNamesAndTranslationMatching) {
    std::vector<uint8_t> lower = Resource(3);
    ASSERT_FALSE(lower.empty());
    TJclFileVersionInfo* v = Attach(lower);
    EXPECT_EQ(v->LanguageIds(0), L"040904E4");  // "0x040904e4"
    EXPECT_EQ(v->CompanyName(), L"Lower");
    EXPECT_EQ(v->TranslationCount(), 0);
    EXPECT_FALSE(v->TranslationMatchesLanguages(true));
    EXPECT_FALSE(v->TranslationMatchesLanguages(false));
    delete v;

    const std::vector<uint8_t> bad = Resource(4);
    ASSERT_FALSE(bad.empty());
    EXPECT_THROW(Attach(bad), EJclFileVersionInfoError);

    // No tables and no translations match; a translation without its table does not.
    TJclFileVersionInfo* empty = Attach(TBlock::Root(true, {}));
    EXPECT_EQ(empty->LanguageCount(), 0);
    EXPECT_TRUE(empty->TranslationMatchesLanguages());
    EXPECT_EQ(empty->CompanyName(), L"");
    delete empty;

    auto withTranslations = [](std::vector<uint8_t> pairs) {
        return TBlock::Root(true, {TBlock(true, L"StringFileInfo").Child(TBlock(true, L"040904B0")),
                                   TBlock(true, L"VarFileInfo").Child(TBlock(true, L"Translation", 0).Bytes(pairs))});
    };
    TJclFileVersionInfo* other = Attach(withTranslations({0x07, 0x04, 0xB0, 0x04}));
    EXPECT_EQ(other->Translations(0).LangId, 0x407);
    EXPECT_FALSE(other->TranslationMatchesLanguages(true));
    delete other;
    TJclFileVersionInfo* extra = Attach(withTranslations({0x09, 0x04, 0xB0, 0x04, 0x09, 0x04, 0xB0, 0x04}));
    EXPECT_FALSE(extra->TranslationMatchesLanguages(true));  // counts differ
    EXPECT_TRUE(extra->TranslationMatchesLanguages(false));
    delete extra;
}

TEST(JclFileVersionInfo, ValueFormsAndNarrowLayout) {
    TBlock table(true, L"040904B0");
    table.Child(TBlock(true, L"Word", 0).Bytes({0x34, 0x12}))
        .Child(TBlock(true, L"Byte", 0).Bytes({0x0A}))
        .Child(TBlock(true, L"Long", 0).Bytes({0x78, 0x56, 0x34, 0x12}))
        .Child(TBlock(true, L"WideBin", 0).Bytes({'h', 0, 'i', 0, 0, 0}))
        .Child(TBlock(true, L"Empty").Bytes({}))
        .Child(TBlock(true, L"Cut").Bytes({'a', 0, 0, 0, 'b', 0}));
    TJclFileVersionInfo* v = Attach(TBlock::Root(true, {TBlock(true, L"StringFileInfo").Child(table)}));
    EXPECT_EQ(v->GetCustomFieldValue(L"Word"), L"$1234");
    EXPECT_EQ(v->GetCustomFieldValue(L"Byte"), L"$0A");
    EXPECT_EQ(v->GetCustomFieldValue(L"Long"), L"$12345678");
    EXPECT_EQ(v->GetCustomFieldValue(L"WideBin"), L"hi");
    EXPECT_EQ(v->GetCustomFieldValue(L"Empty"), L"");
    delete v;

    TBlock bad(true, L"040904B0");
    bad.Child(TBlock(true, L"Odd", 2).Text(L"x"));
    EXPECT_THROW(Attach(TBlock::Root(true, {TBlock(true, L"StringFileInfo").Child(bad)})), EJclFileVersionInfoError);

    TBlock narrowTable(false, L"040704E4");
    narrowTable.Child(TBlock(false, L"CompanyName").Text(L"Narrow Co")).Child(TBlock(false, L"FileVersion").Text(L"4.3.2.1"));
    TJclFileVersionInfo* n = Attach(TBlock::Root(false, {TBlock(false, L"StringFileInfo").Child(narrowTable)}));
    EXPECT_EQ(n->CompanyName(), L"Narrow Co");
    EXPECT_EQ(n->FileVersionRelease(), L"2");
    EXPECT_EQ(n->LanguageIds(0), L"040704E4");
    EXPECT_EQ(n->BinFileVersion(), L"1.2.3.4");
    delete n;

    // Unknown top-level blocks end the walk without error.
    TJclFileVersionInfo* u = Attach(TBlock::Root(true, {TBlock(true, L"Other"), TBlock(true, L"StringFileInfo")
                                                                                 .Child(TBlock(true, L"040904B0").Child(TBlock(true, L"A").Text(L"1")))}));
    EXPECT_EQ(u->LanguageCount(), 0);
    delete u;
}

TEST(JclFileVersionInfo, DamagedResourcesRaiseInsteadOfReadingPastTheEnd) {
    const std::vector<uint8_t> good = Resource(2);
    ASSERT_FALSE(good.empty());
    // Every truncation either parses or raises; none reads outside the copy.
    for (size_t n = 0; n < good.size(); ++n) {
        try {
            delete new TJclFileVersionInfo(good.data(), n);
        } catch (const EJclFileVersionInfoError&) {
        }
    }
    std::vector<uint8_t> wrongRoot = good;
    wrongRoot[6] = 'X';  // the root key
    EXPECT_THROW(Attach(wrongRoot), EJclFileVersionInfoError);
    std::vector<uint8_t> wrongSignature = good;
    wrongSignature[40] ^= 0xFF;
    EXPECT_THROW(Attach(wrongSignature), EJclFileVersionInfoError);
}
