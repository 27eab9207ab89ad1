// The application storage and its registry back end against the build's own
// Wine registry: paths, every value kind and option, enumerations and sets,
// lists and collections, sub-storages and the read-only flag.
#include "StorageFixture.h"

#include "JclRegistry.h"
#include "Lists.h"
#include "Variants.h"

#include <cstring>
#include <memory>

using storagetest::RegistryStorageTest;

namespace {

T_ENUM(TTestShade, tsRed, tsGreen, tsBlue);
T_SET(TTestShades, TTestShade)

class TTestItem : public TCollectionItem {
    T_PUBLISHED_CLASS(TTestItem, TCollectionItem)
public:
    explicit TTestItem(TCollection* C) : TCollectionItem(C) {}
    String GetCaption() const {
        if (FailOn == FCaption) throw EConvertError(L"cannot write " + FCaption);
        return FCaption;
    }
    void SetCaption(const String& V) { FCaption = V; }
    inline static String FailOn = L"<none>";

private:
    String FCaption;
};

class TTestSettings : public TPersistent {
    T_PUBLISHED_CLASS(TTestSettings, TPersistent)
public:
    TTestSettings() : FItems(new TCollection(CollectionItemClass<TTestItem>())), FLines(new TStringList) {}
    ~TTestSettings() override {
        delete FItems;
        delete FLines;
    }
    int32_t Width = 5;
    bool Flag = false;
    TTestShade Shade = tsRed;
    TTestShades Shades;
    double Stamp = 0;
    String Title;
    TCollection* GetItems() const { return FItems; }
    TStringList* GetLines() const { return FLines; }

private:
    TCollection* FItems;
    TStringList* FLines;
};

class TTestNote : public TPersistent {
    T_PUBLISHED_CLASS(TTestNote, TPersistent)
public:
    String Text;
};

class TTestBig : public TPersistent {
    T_PUBLISHED_CLASS(TTestBig, TPersistent)
public:
    int64_t Big = 7;
};

class TTestVariant : public TPersistent {
    T_PUBLISHED_CLASS(TTestVariant, TPersistent)
public:
    Variant Value;
};

// Makes the items of object lists read back, and frees them afterwards.
struct TNoteMaker {
    std::vector<std::unique_ptr<TTestNote>> Made;
    TPersistent* Make(TJvCustomAppStorage*, const String&, int) {
        Made.push_back(std::make_unique<TTestNote>());
        return Made.back().get();
    }
    TJvAppStorageObjectListItemCreateEvent Event() { return TJvAppStorageObjectListItemCreateEvent(this, &TNoteMaker::Make); }
};

// An engine that stores every string list property as one text. Made and
// freed are counted, so the list's ownership of its engines shows.
class TTestLinesEngine : public TJvAppStoragePropertyBaseEngine {
    T_CLASS(TTestLinesEngine, TJvAppStoragePropertyBaseEngine)
public:
    TTestLinesEngine() { ++Made; }
    ~TTestLinesEngine() override { ++Freed; }
    bool Supports(TObject*, TObject* AProperty) override { return dynamic_cast<TStrings*>(AProperty) != nullptr; }
    void WriteProperty(TJvCustomAppStorage* AStorage, const String& APath, TObject*, TObject* AProperty, bool,
                       TStrings*) override {
        AStorage->WriteString(APath, Marker() + static_cast<TStrings*>(AProperty)->GetCommaText());
    }
    void ReadProperty(TJvCustomAppStorage* AStorage, const String& APath, TObject*, TObject* AProperty, bool, bool,
                      TStrings*) override {
        static_cast<TStrings*>(AProperty)->SetCommaText(AStorage->ReadString(APath).substr(Marker().size()));
    }
    virtual String Marker() const { return L"base:"; }
    inline static int Made = 0;
    inline static int Freed = 0;
};

class TTestDerivedLinesEngine : public TTestLinesEngine {
    T_CLASS(TTestDerivedLinesEngine, TTestLinesEngine)
public:
    String Marker() const override { return L"derived:"; }
};

}  // namespace

T_PUBLISHED(TTestNote) { P.Prop(L"Text", &C::Text); }
T_PUBLISHED(TTestBig) { P.Prop(L"Big", &C::Big); }
T_PUBLISHED(TTestVariant) { P.Prop(L"Value", &C::Value); }

T_PUBLISHED(TTestItem) { P.Prop(L"Caption", &C::GetCaption, &C::SetCaption); }

T_PUBLISHED(TTestSettings) {
    P.Prop(L"Width", &C::Width).Default(5);
    P.Prop(L"Flag", &C::Flag);
    P.Prop(L"Shade", &C::Shade).Default(tsRed);
    P.Prop(L"Shades", &C::Shades);
    P.Prop(L"Stamp", &C::Stamp).Type(TypeInfoTDateTime());
    P.Prop(L"Title", &C::Title);
    P.Prop(L"Items", &C::GetItems);
    P.Prop(L"Lines", &C::GetLines);
}

TEST(JvAppStoragePaths, NormalizePathSegments) {
    struct Case {
        std::vector<String> parts;
        const wchar_t* expected;
    } cases[] = {
        {{L"A", L"B\\C"}, L"A\\B\\C"}, {{L"A", L"\\B"}, L"B"},       {{L"A\\B", L"..\\C"}, L"A\\C"},
        {{L"A\\.\\B\\\\"}, L"A\\B"},    {{L"", L""}, L""},             {{L"A\\B", L".."}, L"A"},
        {{L"AB\\CD", L".."}, L"AB"},     {{L"A", L"..."}, L""},         {{L"A\\B\\C", L"..."}, L"A"},
        {{L"X", L"\\"}, L""},
    };
    for (const Case& c : cases) EXPECT_EQ(TJvCustomAppStorage::NormalizePathSegments(c.parts), c.expected);
}

TEST_F(RegistryStorageTest, ScalarRoundTripsAndRegistryKinds) {
    Storage->WriteInteger(L"Form\\Width", -17);
    Storage->WriteString(L"Form\\Title", L"Cue \x263A");
    Storage->WriteWideString(L"Form\\Wide", L"\x4E2D\x6587");
    Storage->WriteBoolean(L"Form\\On", true);
    Storage->WriteBoolean(L"Form\\Off", false);
    const Extended third = 1.0L / 3.0L;
    Storage->WriteFloat(L"Form\\Third", third);
    const uint8_t blob[] = {1, 2, 0, 255};
    Storage->WriteBinary(L"Form\\Blob", blob, 4);
    const TDateTime when = EncodeDate(2024, 3, 5) + EncodeTime(13, 14, 15, 0);
    Storage->WriteDateTime(L"Form\\When", when);

    // The folder part of the path is a key below the root, created on demand.
    EXPECT_EQ(RawDword(L"Form", L"Width"), static_cast<DWORD>(-17));
    EXPECT_EQ(RawText(L"Form", L"Title"), L"Cue \x263A");
    EXPECT_EQ(RawText(L"Form", L"On"), L"TRUE");
    EXPECT_EQ(RawText(L"Form", L"Off"), L"FALSE");
    auto [kind, bytes] = Raw(L"Form", L"Third");
    EXPECT_EQ(kind, DWORD(REG_BINARY));
    ASSERT_EQ(bytes.size(), 10u);  // the 80-bit extended value
    EXPECT_EQ(memcmp(bytes.data(), &third, 10), 0);

    EXPECT_EQ(Storage->ReadInteger(L"Form\\Width", 0), -17);
    EXPECT_EQ(Storage->ReadString(L"Form\\Title"), L"Cue \x263A");
    EXPECT_EQ(Storage->ReadWideString(L"Form\\Wide"), L"\x4E2D\x6587");
    EXPECT_TRUE(Storage->ReadBoolean(L"Form\\On", false));
    EXPECT_FALSE(Storage->ReadBoolean(L"Form\\Off", true));
    EXPECT_EQ(Storage->ReadFloat(L"Form\\Third", 0), third);
    uint8_t back[8] = {};
    EXPECT_EQ(Storage->ReadBinary(L"Form\\Blob", back, 8), 4);
    EXPECT_EQ(memcmp(back, blob, 4), 0);
    EXPECT_NEAR(Storage->ReadDateTime(L"Form\\When", 0), when, 1e-6);

    // Missing values give the default.
    EXPECT_EQ(Storage->ReadInteger(L"Form\\Nothing", 42), 42);
    EXPECT_EQ(Storage->ReadString(L"Nothing\\Here", L"d"), L"d");
    EXPECT_TRUE(Storage->ReadBoolean(L"Form\\Nothing", true));
}

TEST_F(RegistryStorageTest, OptionsChangeTheStoredForm) {
    TJvCustomAppStorageOptions* o = Storage->GetStorageOptions();
    o->SetBooleanAsString(false);
    o->SetFloatAsString(true);
    o->SetDateTimeAsString(false);
    Storage->WriteBoolean(L"B", true);
    Storage->WriteFloat(L"F", 2.5);
    Storage->WriteDateTime(L"D", 45000.5);
    EXPECT_EQ(RawDword(L"", L"B"), 1u);
    EXPECT_EQ(RawText(L"", L"F"), FloatToStr(2.5));
    EXPECT_EQ(Raw(L"", L"D").second.size(), 10u);
    EXPECT_TRUE(Storage->ReadBoolean(L"B", false));
    EXPECT_EQ(Storage->ReadFloat(L"F", 0), 2.5);
    EXPECT_EQ(Storage->ReadDateTime(L"D", 0), 45000.5);

    // Either form reads back whatever the options say now.
    o->SetBooleanAsString(true);
    o->SetFloatAsString(false);
    o->SetDateTimeAsString(true);
    EXPECT_TRUE(Storage->ReadBoolean(L"B", false));
    EXPECT_EQ(Storage->ReadFloat(L"F", 0), 2.5);
    EXPECT_EQ(Storage->ReadDateTime(L"D", 0), 45000.5);

    // Boolean texts compare without regard to case; other texts fall back
    // to the number.
    WriteRegistryString(HKEY_CURRENT_USER, Key, L"Yes", L"yes");
    WriteRegistryString(HKEY_CURRENT_USER, Key, L"Num", L"0");
    EXPECT_TRUE(Storage->ReadBoolean(L"Yes", false));
    EXPECT_FALSE(Storage->ReadBoolean(L"Num", true));

    // An empty true list switches texts off for good.
    o->SetBooleanStringTrueValues(L"");
    EXPECT_FALSE(o->GetBooleanAsString());
    o->SetBooleanStringTrueValues(L"ON");
    EXPECT_FALSE(o->GetBooleanAsString());
}

TEST_F(RegistryStorageTest, EnumerationsAndSetsByNameOrNumber) {
    TTestShade v = tsBlue, d = tsRed, r = tsRed;
    Storage->WriteEnumeration(L"E", TypeInfo<TTestShade>(), &v);
    EXPECT_EQ(RawText(L"", L"E"), L"tsBlue");
    Storage->GetStorageOptions()->SetEnumerationAsString(false);
    Storage->ReadEnumeration(L"E", TypeInfo<TTestShade>(), &d, &r);
    EXPECT_EQ(r, tsBlue);  // found by name with the option off
    v = tsGreen;
    Storage->WriteEnumeration(L"N", TypeInfo<TTestShade>(), &v);
    EXPECT_EQ(RawDword(L"", L"N"), 1u);
    Storage->GetStorageOptions()->SetEnumerationAsString(true);
    Storage->ReadEnumeration(L"N", TypeInfo<TTestShade>(), &d, &r);
    EXPECT_EQ(r, tsGreen);  // the numeric fallback
    WriteRegistryString(HKEY_CURRENT_USER, Key, L"Bad", L"tsPurple");
    Storage->ReadEnumeration(L"Bad", TypeInfo<TTestShade>(), &d, &r);
    EXPECT_EQ(r, tsRed);

    // A set: one boolean per element by default, one text with SetAsString.
    PTypeInfo setType = TypeInfo<TTestShades>();
    uint8_t s[32] = {0x02}, def[32] = {}, back[32] = {};
    Storage->WriteSet(L"S", setType, s);
    EXPECT_EQ(RawText(L"S", L"tsRed"), L"FALSE");
    EXPECT_EQ(RawText(L"S", L"tsGreen"), L"TRUE");
    EXPECT_EQ(RawText(L"S", L"tsBlue"), L"FALSE");
    Storage->ReadSet(L"S", setType, def, back);
    EXPECT_EQ(back[0], 0x02);
    Storage->GetStorageOptions()->SetSetAsString(true);
    s[0] = 0x05;
    Storage->WriteSet(L"T", setType, s);
    EXPECT_EQ(RawText(L"", L"T"), L"[tsRed, tsBlue]");
    memset(back, 0, sizeof back);
    Storage->ReadSet(L"T", setType, def, back);
    EXPECT_EQ(back[0], 0x05);
}

TEST_F(RegistryStorageTest, PersistentObjectsAndCollectionsInTheCountItemLayout) {
    TTestSettings out;
    out.Width = 7;
    out.Flag = true;
    out.Shade = tsGreen;
    out.Shades = {tsRed, tsBlue};
    out.Stamp = EncodeDate(2020, 1, 2);
    out.Title = L"t";
    out.GetLines()->SetText(L"a\r\nb");
    for (const wchar_t* c : {L"one", L"two", L"three", L"four", L"five"})
        static_cast<TTestItem*>(out.GetItems()->Add())->SetCaption(c);
    Storage->WritePersistent(L"Obj", &out);
    EXPECT_EQ(RawDword(L"Obj\\Items", L"Count"), 5u);
    EXPECT_EQ(RawText(L"Obj\\Items\\Item4", L"Caption"), L"five");
    EXPECT_EQ(RawText(L"Obj\\Lines", L"Item1"), L"b");

    TTestSettings in;
    in.GetLines()->Add(L"old");
    Storage->ReadPersistent(L"Obj", &in);
    EXPECT_EQ(in.Width, 7);
    EXPECT_TRUE(in.Flag);
    EXPECT_EQ(in.Shade, tsGreen);
    EXPECT_TRUE(in.Shades == (TTestShades{tsRed, tsBlue}));
    EXPECT_EQ(in.Stamp, EncodeDate(2020, 1, 2));
    EXPECT_EQ(in.Title, L"t");
    EXPECT_EQ(in.GetLines()->GetText(), L"a\r\nb\r\n");
    ASSERT_EQ(in.GetItems()->Count(), 5);
    EXPECT_EQ(static_cast<TTestItem*>(in.GetItems()->GetItem(2))->GetCaption(), L"three");

    // A shorter list deletes the surplus items with everything below them.
    out.GetItems()->Delete(4);
    out.GetItems()->Delete(3);
    Storage->WriteCollection(L"Obj\\Items", out.GetItems());
    EXPECT_EQ(RawDword(L"Obj\\Items", L"Count"), 3u);
    EXPECT_TRUE(KeyExists(L"Obj\\Items\\Item2"));
    EXPECT_FALSE(KeyExists(L"Obj\\Items\\Item3"));
    EXPECT_FALSE(KeyExists(L"Obj\\Items\\Item4"));

    // With StoreDefaultValues off, a default is skipped but a Boolean
    // without a declared default is always written.
    Storage->GetStorageOptions()->SetStoreDefaultValues(false);
    TTestSettings plain;
    Storage->WritePersistent(L"Plain", &plain);
    EXPECT_EQ(Raw(L"Plain", L"Width").first, 0xFFFFFFFFu);
    EXPECT_EQ(RawText(L"Plain", L"Flag"), L"FALSE");
}

TEST_F(RegistryStorageTest, AFailedListWriteLeavesTheOldList) {
    TCollection items(CollectionItemClass<TTestItem>());
    for (const wchar_t* c : {L"a", L"b", L"c", L"d"}) static_cast<TTestItem*>(items.Add())->SetCaption(c);
    Storage->WriteCollection(L"L", &items);

    TCollection longer(CollectionItemClass<TTestItem>());
    for (const wchar_t* c : {L"n0", L"n1", L"BAD", L"n3", L"n4", L"n5"})
        static_cast<TTestItem*>(longer.Add())->SetCaption(c);
    TTestItem::FailOn = L"BAD";
    EXPECT_THROW(Storage->WriteCollection(L"L", &longer), EConvertError);
    TTestItem::FailOn = L"<none>";

    TCollection back(CollectionItemClass<TTestItem>());
    EXPECT_EQ(Storage->ReadCollection(L"L", &back), 4);
    String all;
    for (int i = 0; i < back.Count(); ++i) all += static_cast<TTestItem*>(back.GetItem(i))->GetCaption();
    EXPECT_EQ(all, L"abcd");
    EXPECT_FALSE(KeyExists(L"L\\Item4"));
}

// A list key with a deep tree below it and a value name longer than 511
// characters: a write copies it all first (and a failed write puts it all
// back), and the value is listed by its whole name.
TEST_F(RegistryStorageTest, DeepKeysAndLongValueNamesBelowAListAreKeptWhole) {
    TCollection items(CollectionItemClass<TTestItem>());
    for (const wchar_t* c : {L"a", L"b"}) static_cast<TTestItem*>(items.Add())->SetCaption(c);
    Storage->WriteCollection(L"L", &items);
    // Deeper than a stack holds frames of a name buffer of the registry's
    // longest name, in either build.
    String deep = L"L";
    for (int level = 0; level < 130; ++level) deep += L"\\d";
    const String longName(600, L'n');
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (Key + L"\\" + deep).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                              nullptr),
              ERROR_SUCCESS);
    const DWORD one = 1;
    RegSetValueExW(h, longName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    RegCloseKey(h);
    h = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (Key + L"\\L").c_str(), 0, KEY_WRITE, &h), ERROR_SUCCESS);
    RegSetValueExW(h, longName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
    RegCloseKey(h);

    TStringList names;
    Storage->GetValueList(L"L", &names, false);
    EXPECT_GE(names.IndexOf(longName), 0);
    EXPECT_TRUE(Storage->IsFolderKey(L"L", true));  // the long name is neither Count nor an item

    TCollection failing(CollectionItemClass<TTestItem>());
    for (const wchar_t* c : {L"n0", L"BAD"}) static_cast<TTestItem*>(failing.Add())->SetCaption(c);
    TTestItem::FailOn = L"BAD";
    EXPECT_THROW(Storage->WriteCollection(L"L", &failing), EConvertError);
    TTestItem::FailOn = L"<none>";
    EXPECT_EQ(RawDword(deep, longName), 1u);
    EXPECT_EQ(RawDword(L"L", longName), 1u);

    Storage->WriteCollection(L"L", &items);
    TCollection back(CollectionItemClass<TTestItem>());
    EXPECT_EQ(Storage->ReadCollection(L"L", &back), 2);
}

TEST_F(RegistryStorageTest, StringListsAsItemsOrOneText) {
    TStringList sl;
    sl.SetText(L"x\r\ny\r\nz");
    Storage->GetStorageOptions()->SetUseOldItemNameFormat(false);
    Storage->WriteStringList(L"SL", &sl);
    EXPECT_EQ(RawText(L"SL", L"Item[2]"), L"z");
    Storage->WriteWideStringList(L"WL", &sl);
    EXPECT_EQ(RawText(L"WL", L"Item2"), L"z");

    Storage->GetStorageOptions()->SetStoreStringListAsSingleString(true);
    Storage->WriteStringList(L"SL", &sl);
    EXPECT_FALSE(KeyExists(L"SL"));
    EXPECT_EQ(RawText(L"", L"SL"), L"x\r\ny\r\nz");
    TStringList back;
    Storage->ReadStringList(L"SL", &back);
    EXPECT_EQ(back.GetText(), L"x\r\ny\r\nz\r\n");
}

TEST_F(RegistryStorageTest, ReadOnlyStorageWritesNothingAndSubStoragesTakeOverPaths) {
    Storage->SetReadOnly(true);
    Storage->WriteString(L"S", L"x");
    Storage->WriteWideString(L"W", L"x");
    Storage->WriteInteger(L"I", 1);
    EXPECT_EQ(Raw(L"", L"S").first, 0xFFFFFFFFu);
    EXPECT_EQ(Raw(L"", L"W").first, 0xFFFFFFFFu);
    EXPECT_EQ(Raw(L"", L"I").first, 0xFFFFFFFFu);
    Storage->SetReadOnly(false);

    // Wide strings resolve through sub-storages like every other value.
    auto* other = Create<TJvAppRegistryStorage>(nullptr);
    other->SetRoot(Key + L"\\Other");
    Storage->GetSubStorages()->Add(L"Sub", other);
    Storage->WriteWideString(L"Sub\\W", L"wide");
    Storage->WriteString(L"Sub\\S", L"narrow");
    EXPECT_EQ(RawText(L"Other", L"W"), L"wide");
    EXPECT_EQ(RawText(L"Other", L"S"), L"narrow");
    EXPECT_EQ(Storage->ReadWideString(L"Sub\\W"), L"wide");
    EXPECT_THROW(Storage->GetSubStorages()->Add(L"Sub", other), EJvAppStorageError);
    EXPECT_THROW(other->GetSubStorages()->Add(L"Back", Storage), EJvAppStorageError);
    Free(other);  // the entry goes with the storage
    EXPECT_EQ(Storage->GetSubStorages()->Count(), 0);

    // One of two entries naming a storage letting go of it (by a change or
    // by going) leaves it watched for the other: freed, it takes that too.
    for (bool byDelete : {false, true}) {
        SCOPED_TRACE(byDelete);
        auto* shared = Create<TJvAppRegistryStorage>(nullptr);
        shared->SetRoot(Key + L"\\Shared");
        Storage->GetSubStorages()->Add(L"A", shared);
        Storage->GetSubStorages()->Add(L"B", shared);
        if (byDelete)
            Storage->GetSubStorages()->Delete(0);
        else
            Storage->GetSubStorages()->GetItem(0)->SetAppStorage(nullptr);
        Free(shared);
        ASSERT_EQ(Storage->GetSubStorages()->Count(), byDelete ? 0 : 1);
        if (!byDelete) EXPECT_EQ(Storage->GetSubStorages()->GetItem(0)->GetAppStorage(), nullptr);
        Storage->GetSubStorages()->Clear();
    }
}

TEST_F(RegistryStorageTest, RootPlaceholdersExpandInBoundedPasses) {
    Storage->SetRoot(L"Software\\%COMPANY_NAME%\\%APPL_NAME%");
    EXPECT_EQ(Storage->AbsolutePath(L"V"), L"Software\\Tervane\\Cuebench\\V");
    Storage->SetRoot(L"%NONE%");
    EXPECT_EQ(Storage->AbsolutePath(L"V"), L"V");

    // A placeholder that expands to itself again cannot loop.
    struct Echo {
        void Process(TObject*, const String& Command, String& Result, bool& Changed) {
            if (Command == L"SELF") {
                Result = L"%SELF%x";
                Changed = true;
            }
        }
    };
    auto* engine = Create<TJvTranslateString>(nullptr);
    Echo echo;
    engine->OnProcessCommand = TProcessCommandEvent(&echo, &Echo::Process);
    Storage->SetTranslateStringEngine(engine);
    Storage->SetRoot(L"A\\%SELF%");
    EXPECT_EQ(Storage->AbsolutePath(L"").substr(0, 5), L"A\\%SE");
    Free(engine);
    Storage->SetRoot(Key);
}

// Every kind of value reads back from where it was written: with and without
// a current path, and through a sub-storage that has a current path of its
// own. A path resolved once must not be resolved again on its way down.
TEST_F(RegistryStorageTest, EveryKindReadsBackWhereItWasWritten) {
    auto* other = Create<TJvAppRegistryStorage>(nullptr);
    TScopeExit freeOther([&] { Free(other); });
    other->SetRoot(Key + L"\\Other");
    other->SetPath(L"OCur");
    struct Case {
        const wchar_t* name;
        const wchar_t* path;
        const wchar_t* base;
    } cases[] = {{L"no current path", L"", L""}, {L"current path", L"Cur", L""}, {L"sub-storage", L"Cur", L"Sub\\"}};
    PTypeInfo setType = TypeInfo<TTestShades>();
    const TDateTime when = EncodeDate(2024, 3, 5) + EncodeTime(13, 14, 15, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Storage->SetPath(c.path);
        if (String(c.base) == L"Sub\\") Storage->GetSubStorages()->Add(L"Cur\\Sub", other);
        auto P = [&](const wchar_t* name) { return String(c.base) + name; };
        TJvCustomAppStorageOptions* o = Storage->GetStorageOptions();

        Storage->WriteInteger(P(L"I"), -5);
        Storage->WriteFloat(P(L"F"), 2.25);
        Storage->WriteDateTime(P(L"D"), when);
        Storage->WriteString(P(L"S"), L"text");
        Storage->WriteWideString(P(L"W"), L"\x4E2D");
        Storage->WriteBoolean(P(L"B"), true);
        TTestShade shade = tsBlue;
        Storage->WriteEnumeration(P(L"E"), TypeInfo<TTestShade>(), &shade);
        uint8_t folderSet[32] = {0x06}, textSet[32] = {0x05};
        Storage->WriteSet(P(L"SetF"), setType, folderSet);
        o->SetSetAsString(true);
        other->GetStorageOptions()->SetSetAsString(true);
        Storage->WriteSet(P(L"SetT"), setType, textSet);
        o->SetSetAsString(false);
        other->GetStorageOptions()->SetSetAsString(false);
        TStringList lines;
        lines.SetText(L"a\r\nb");
        Storage->WriteStringList(P(L"SL"), &lines);
        TTestNote n1, n2;
        n1.Text = L"one";
        n2.Text = L"two";
        TList notes;
        notes.Add(&n1);
        notes.Add(&n2);
        Storage->WriteObjectList(P(L"OL"), &notes);
        TStringList named;
        named.AddObject(L"first", &n1);
        named.AddObject(L"second", &n2);
        Storage->WriteStringObjectList(P(L"SOL"), &named);
        TTestSettings settings;
        settings.Width = 9;
        settings.Shades = {tsGreen};
        settings.GetLines()->SetText(L"x");
        static_cast<TTestItem*>(settings.GetItems()->Add())->SetCaption(L"c");
        Storage->WritePersistent(P(L"Obj"), &settings);

        EXPECT_EQ(Storage->ReadInteger(P(L"I"), 0), -5);
        EXPECT_EQ(Storage->ReadFloat(P(L"F"), 0), 2.25);
        EXPECT_NEAR(Storage->ReadDateTime(P(L"D"), 0), when, 1e-6);
        EXPECT_EQ(Storage->ReadString(P(L"S")), L"text");
        EXPECT_EQ(Storage->ReadWideString(P(L"W")), L"\x4E2D");
        EXPECT_TRUE(Storage->ReadBoolean(P(L"B"), false));
        TTestShade shadeDef = tsRed, shadeBack = tsRed;
        Storage->ReadEnumeration(P(L"E"), TypeInfo<TTestShade>(), &shadeDef, &shadeBack);
        EXPECT_EQ(shadeBack, tsBlue);
        uint8_t def[32] = {}, back[32] = {};
        Storage->ReadSet(P(L"SetF"), setType, def, back);
        EXPECT_EQ(back[0], 0x06);
        memset(back, 0, sizeof back);
        Storage->ReadSet(P(L"SetT"), setType, def, back);
        EXPECT_EQ(back[0], 0x05);
        TStringList linesBack;
        Storage->ReadStringList(P(L"SL"), &linesBack);
        EXPECT_EQ(linesBack.GetText(), L"a\r\nb\r\n");
        TNoteMaker maker;
        TList notesBack;
        EXPECT_EQ(Storage->ReadObjectList(P(L"OL"), &notesBack, maker.Event()), 2);
        EXPECT_EQ(notesBack.Count(), 2);
        if (notesBack.Count() == 2) {
            EXPECT_EQ(static_cast<TTestNote*>(notesBack.Get(1))->Text, L"two");
        }
        TStringList namedBack;
        EXPECT_EQ(Storage->ReadStringObjectList(P(L"SOL"), &namedBack, maker.Event()), 2);
        EXPECT_EQ(namedBack.Count(), 2);
        if (namedBack.Count() == 2) {
            EXPECT_EQ(namedBack.Strings(1), L"second");
            auto* note = static_cast<TTestNote*>(namedBack.Objects(1));
            EXPECT_EQ(note ? note->Text : String(), L"two");
        }
        TTestSettings settingsBack;
        Storage->ReadPersistent(P(L"Obj"), &settingsBack);
        EXPECT_EQ(settingsBack.Width, 9);
        EXPECT_TRUE(settingsBack.Shades == TTestShades{tsGreen});
        EXPECT_EQ(settingsBack.GetLines()->GetText(), L"x\r\n");
        EXPECT_EQ(settingsBack.GetItems()->Count(), 1);

        // The version value lies inside the section it versions.
        Storage->WriteString(P(L"V\\X"), L"old");
        Storage->CheckDeletePathByVersion(P(L"V"), 2, false, true, L"Version");
        EXPECT_FALSE(Storage->ValueStored(P(L"V\\X")));
        EXPECT_EQ(Storage->ReadInteger(P(L"V\\Version"), 0), 2);
        Storage->WriteString(P(L"V\\X"), L"kept");
        Storage->CheckDeletePathByVersion(P(L"V"), 2, false, true, L"Version");
        EXPECT_EQ(Storage->ReadString(P(L"V\\X")), L"kept");
        Storage->CheckDeletePathByVersion(P(L"V"), 3, false, false, L"Version");
        EXPECT_FALSE(Storage->PathExists(P(L"V")));

        // Nothing strays into a path with the current path twice in it.
        EXPECT_FALSE(KeyExists(L"Cur\\Cur"));
        EXPECT_FALSE(KeyExists(L"Other\\OCur"));
        Storage->GetSubStorages()->Clear();
    }
    Storage->SetPath(L"");
}

// A 64-bit integer property is read as its decimal text; text that is not a
// number is a conversion error, handled by the option like any other.
TEST_F(RegistryStorageTest, Int64PropertiesReadTheirWholeText) {
    TTestBig big;
    big.Big = -9000000000;
    Storage->WritePersistent(L"Big", &big);
    EXPECT_EQ(RawText(L"Big", L"Big"), L"-9000000000");
    TTestBig back;
    Storage->ReadPersistent(L"Big", &back);
    EXPECT_EQ(back.Big, -9000000000);

    WriteRegistryString(HKEY_CURRENT_USER, Key + L"\\Big", L"Big", L"12abc");
    EXPECT_THROW(Storage->ReadPersistent(L"Big", &back), EConvertError);
    EXPECT_EQ(back.Big, -9000000000);
    Storage->GetStorageOptions()->SetDefaultIfReadConvertError(true);
    Storage->ReadPersistent(L"Big", &back);
    EXPECT_EQ(back.Big, -9000000000);
}

// The registry root chosen by name is the system's own key handle, in a
// 64-bit process too, so it is named and matched as that key.
TEST_F(RegistryStorageTest, RegRootIsTheSystemsKeyHandle) {
    Storage->SetRegRoot(hkLocalMachine);
    EXPECT_EQ(Storage->GetRegHKEY(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(Storage->GetRegRoot(), hkLocalMachine);
    EXPECT_EQ(RegistryRootKeyName(Storage->GetRegHKEY()), L"HKEY_LOCAL_MACHINE");
    EXPECT_EQ(StripRootKeyPrefix(Storage->GetRegHKEY(), L"HKEY_LOCAL_MACHINE\\Software"), L"Software");
    Storage->SetRegRoot(hkCurrentUser);
    EXPECT_EQ(Storage->GetRegHKEY(), HKEY_CURRENT_USER);
    Storage->WriteInteger(L"Here", 3);
    EXPECT_EQ(RawDword(L"", L"Here"), 3u);
}

// A variant property is stored as its text unless that is empty, and reads
// back as that text.
TEST_F(RegistryStorageTest, VariantPropertiesAreStoredAsTheirText) {
    Storage->GetStorageOptions()->SetStoreDefaultValues(false);
    TTestVariant v;
    v.Value = Variant(42);
    Storage->WritePersistent(L"V", &v);
    EXPECT_EQ(RawText(L"V", L"Value"), L"42");
    TTestVariant back;
    Storage->ReadPersistent(L"V", &back);
    EXPECT_EQ(VarType(back.Value), varUString);
    EXPECT_EQ(VarToStr(back.Value), L"42");

    for (const Variant& empty : {Variant(), Null(), Variant(L"")}) {
        TTestVariant e;
        e.Value = empty;
        Storage->WritePersistent(L"E", &e);
        EXPECT_EQ(Raw(L"E", L"Value").first, 0xFFFFFFFFu) << "an empty text is not written";
    }
    Storage->GetStorageOptions()->SetStoreDefaultValues(true);
    TTestVariant e;
    Storage->WritePersistent(L"E", &e);
    EXPECT_EQ(RawText(L"E", L"Value"), L"") << "written when defaults are stored";
}

// A list read answers the number of items it read, not what the target held
// before; an object the creator does not make keeps its item's place.
TEST_F(RegistryStorageTest, ListReadsAnswerTheItemsTheyRead) {
    TStringList three;
    three.SetText(L"a\r\nb\r\nc");
    Storage->WriteStringList(L"SL", &three);
    TStringList held;
    held.SetText(L"old1\r\nold2");
    EXPECT_EQ(Storage->ReadStringList(L"SL", &held, false), 3);
    EXPECT_EQ(held.Count(), 5);
    EXPECT_EQ(Storage->ReadStringList(L"SL", &held, true), 3);
    EXPECT_EQ(held.Count(), 3);

    TList notes;
    TTestNote n0, n1, n2;
    for (TTestNote* n : {&n0, &n1, &n2}) notes.Add(n);
    Storage->WriteObjectList(L"OL", &notes);
    struct TSkipSecond {
        TNoteMaker Maker;
        TPersistent* Make(TJvCustomAppStorage* S, const String& P, int I) {
            return I == 1 ? nullptr : Maker.Make(S, P, I);
        }
    } skip;
    TList back;
    EXPECT_EQ(Storage->ReadObjectList(L"OL", &back,
                                      TJvAppStorageObjectListItemCreateEvent(&skip, &TSkipSecond::Make)),
              3);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Get(1), nullptr);
    EXPECT_NE(back.Get(2), nullptr);
}

// Engines are registered by class: the list makes the instance through the
// class's own constructor, asks them in order, and frees exactly the class
// it is told to unregister.
TEST_F(RegistryStorageTest, PropertyEnginesAreMadeFromTheirClass) {
    TJvAppStoragePropertyEngineList* engines = RegisteredAppStoragePropertyEngineList();
    ASSERT_NE(engines, nullptr);
    TScopeExit unregister([&] {
        engines->UnregisterEngine(PropertyEngineClass<TTestLinesEngine>());
        engines->UnregisterEngine(PropertyEngineClass<TTestDerivedLinesEngine>());
    });
    const int made = TTestLinesEngine::Made, freed = TTestLinesEngine::Freed;
    engines->RegisterEngine(PropertyEngineClass<TTestDerivedLinesEngine>());
    engines->RegisterEngine(PropertyEngineClass<TTestLinesEngine>());
    EXPECT_EQ(TTestLinesEngine::Made, made + 2);

    TTestSettings out;
    out.GetLines()->SetText(L"x\r\ny");
    Storage->WritePersistent(L"E", &out);
    EXPECT_EQ(RawText(L"E", L"Lines"), L"derived:x,y") << "the first engine that supports the property";
    TTestSettings in;
    Storage->ReadPersistent(L"E", &in);
    EXPECT_EQ(in.GetLines()->GetText(), L"x\r\ny\r\n");

    // Only the engine of exactly that class goes, not one derived from it.
    engines->UnregisterEngine(PropertyEngineClass<TTestLinesEngine>());
    EXPECT_EQ(TTestLinesEngine::Freed, freed + 1);
    Storage->WritePersistent(L"F", &out);
    EXPECT_EQ(RawText(L"F", L"Lines"), L"derived:x,y");

    engines->UnregisterEngine(PropertyEngineClass<TTestDerivedLinesEngine>());
    EXPECT_EQ(TTestLinesEngine::Freed, freed + 2);
    EXPECT_EQ(engines->GetEngine(&out, out.GetLines()), nullptr);
    Storage->WritePersistent(L"G", &out);
    EXPECT_EQ(RawDword(L"G\\Lines", L"Count"), 2u) << "without engines a string list is a list again";
}

// A key that the existence test finds but that does not open under the key
// path the storage gives it is an error, not a missing value. Here the root
// is written with the root key's name: the registry routines accept that
// form, an open on the root key does not.
TEST_F(RegistryStorageTest, AValueOfAKeyThatDoesNotOpenIsAnErrorNotADefault) {
    Storage->WriteInteger(L"Sub\\V", 5);
    auto* named = Create<TJvAppRegistryStorage>(nullptr);
    TScopeExit freeNamed([&] { Free(named); });
    named->SetRoot(L"HKEY_CURRENT_USER\\" + Key);
    EXPECT_FALSE(named->ValueStored(L"Missing\\V")) << "a key that is not there";
    try {
        named->ValueStored(L"Sub\\V");
        ADD_FAILURE() << "no error";
    } catch (EJclRegistryError& e) {
        EXPECT_EQ(e.Message, L"Unable to open key \"HKEY_CURRENT_USER\\" + Key + L"\\Sub\\V\" for read");
    }
    EXPECT_THROW(named->ReadInteger(L"Sub\\V", 1), EJclRegistryError) << "a read does not give the default";
    EXPECT_TRUE(Storage->ValueStored(L"Sub\\V"));
    EXPECT_FALSE(Storage->ValueStored(L"Sub\\W"));
}
