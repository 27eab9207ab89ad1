// Form storage on real forms under Xvfb, against a test-owned registry key:
// restore at the first show with its event order and version check, save
// after an allowed close, placement saved maximized and restored.
#include "StorageFixture.h"

#include "ExtCtrls.h"
#include "Forms.h"
#include "JvFormPlacement.h"
#include "RecentListForm.h"
#include "WindowTest.h"

#include <memory>

using storagetest::RegistryStorageTest;

namespace {

std::vector<String> GShown;  // exceptions that reached the application's handler
void RecordException(Exception& E) { GShown.push_back(E.Message); }

// A form like the main window: a panel whose width is a stored property,
// and a form storage bound to the test storage below "CuebenchFrm\".
struct StoredForm {
    StoredForm(TJvCustomAppStorage* Storage, int32_t Version = 0,
               TJvFormPlacementVersionCheck Check = fpvcCheckGreaterEqual) {
        Form = Create<TForm>(nullptr, 0);
        Form->SetName(L"CuebenchFrm");
        Form->SetBounds(120, 110, 400, 300);
        Panel = Create<TPanel>(Form);
        Panel->SetName(L"StepLHPanel");
        Panel->SetParent(Form);
        Panel->SetWidth(50);
        Form->OnShow = TNotifyEvent(this, &StoredForm::Shown);
        Form->OnCloseQuery = TCloseQueryEvent(this, &StoredForm::CloseQuery);
        FormStorage = Create<TJvFormStorage>(Form);
        FormStorage->Loading();
        FormStorage->SetAppStorage(Storage);
        FormStorage->SetAppStoragePath(L"CuebenchFrm\\");
        FormStorage->SetVersion(Version);
        FormStorage->SetVersionCheck(Check);
        TStringList props;
        props.Add(L" StepLHPanel . Width ");
        FormStorage->SetStoredProps(&props);
        FormStorage->BeforeRestorePlacement = TNotifyEvent(this, &StoredForm::BeforeRestore);
        FormStorage->OnRestorePlacement = TNotifyEvent(this, &StoredForm::OnRestore);
        FormStorage->AfterRestorePlacement = TNotifyEvent(this, &StoredForm::AfterRestore);
        FormStorage->BeforeSavePlacement = TNotifyEvent(this, &StoredForm::BeforeSave);
        FormStorage->AfterSavePlacement = TNotifyEvent(this, &StoredForm::AfterSave);
        FormStorage->Loaded();
    }
    ~StoredForm() { delete Form; }

    void Show() {
        Form->Show();
        testsupport::PumpPending();
    }
    // Closing through the window's own message, as the close box does.
    void Close() {
        SendMessageW(Form->GetHandle(), WM_CLOSE, 0, 0);
        testsupport::PumpPending();
    }
    String Events() const {
        String s;
        for (const String& e : Log) s += e + L";";
        return s;
    }

    void Shown(TObject*) { Log.push_back(L"FormShow(" + IntToStr(Panel->GetWidth()) + L")"); }
    void CloseQuery(TObject*, bool& CanClose) {
        Log.push_back(L"FormCloseQuery");
        CanClose = AllowClose;
    }
    void BeforeRestore(TObject*) { Log.push_back(L"BeforeRestore"); }
    void OnRestore(TObject*) { Log.push_back(L"OnRestore"); }
    void AfterRestore(TObject*) { Log.push_back(L"AfterRestore"); }
    void BeforeSave(TObject*) { Log.push_back(L"BeforeSave"); }
    void AfterSave(TObject*) { Log.push_back(L"AfterSave"); }

    TForm* Form;
    TPanel* Panel;
    TJvFormStorage* FormStorage;
    std::vector<String> Log;
    bool AllowClose = true;
};

class FormStorageTest : public RegistryStorageTest {
protected:
    void SetUp() override {
        RegistryStorageTest::SetUp();
        GShown.clear();
        FOldProc = SetShowExceptionProc(&RecordException);
    }
    void TearDown() override {
        SetShowExceptionProc(FOldProc);
        EXPECT_TRUE(GShown.empty()) << (GShown.empty() ? "" : StringToAnsi(GShown[0]));
        RegistryStorageTest::TearDown();
    }
    bool Stored(const String& name) const { return Raw(L"CuebenchFrm", name).first != 0xFFFFFFFFu; }
    TShowExceptionProc FOldProc = nullptr;
};

}  // namespace

TEST_F(FormStorageTest, RestoresAtFirstShowInOrderAndSavesAfterAllowedClose) {
    {
        StoredForm f(Storage);
        f.Show();
        // Nothing stored: the designed state stays, and the after-restore
        // event comes before the form's own OnShow handler.
        EXPECT_EQ(f.Events(), L"BeforeRestore;OnRestore;AfterRestore;FormShow(50);");
        f.Panel->SetWidth(123);
        f.Log.clear();
        f.Close();
        EXPECT_EQ(f.Events(), L"FormCloseQuery;BeforeSave;AfterSave;");
    }
    EXPECT_EQ(RawDword(L"CuebenchFrm", L"FormVersion"), 0u);
    EXPECT_EQ(RawDword(L"CuebenchFrm", L"ShowCmd"), 1u);
    EXPECT_EQ(RawDword(L"CuebenchFrm", L"StepLHPanel_Width"), 123u);
    EXPECT_EQ(RawText(L"CuebenchFrm", L"NormPos"), L"120,110,520,410");
    EXPECT_EQ(RawText(L"CuebenchFrm", L"NormPos" + DesktopSizeSuffix()), L"120,110,520,410");

    StoredForm g(Storage);
    g.Form->SetBounds(10, 10, 200, 150);
    g.Show();
    EXPECT_EQ(g.Events(), L"BeforeRestore;OnRestore;AfterRestore;FormShow(123);");
    RECT r;
    GetWindowRect(g.Form->GetHandle(), &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 110);
    EXPECT_EQ(r.right - r.left, 400);
    EXPECT_EQ(r.bottom - r.top, 300);
}

TEST_F(FormStorageTest, PlacementSavedMaximizedIsRestoredMaximized) {
    {
        StoredForm f(Storage);
        f.Show();
        f.Form->SetWindowState(wsMaximized);
        testsupport::PumpPending();
        ASSERT_TRUE(IsZoomed(f.Form->GetHandle()));
        f.Close();
    }
    EXPECT_EQ(RawDword(L"CuebenchFrm", L"ShowCmd"), 3u);
    EXPECT_EQ(RawText(L"CuebenchFrm", L"NormPos"), L"120,110,520,410");

    StoredForm g(Storage);
    g.Form->SetBounds(0, 0, 220, 160);
    g.Show();
    EXPECT_EQ(g.Form->GetWindowState(), wsMaximized);
    EXPECT_TRUE(IsZoomed(g.Form->GetHandle()));
    ShowWindow(g.Form->GetHandle(), SW_RESTORE);
    testsupport::PumpPending();
    RECT r;
    GetWindowRect(g.Form->GetHandle(), &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.right, 520);
    EXPECT_EQ(r.bottom, 410);
}

TEST_F(FormStorageTest, ARefusedCloseSavesNothing) {
    StoredForm f(Storage);
    f.Show();
    f.AllowClose = false;
    f.Close();
    EXPECT_TRUE(IsWindowVisible(f.Form->GetHandle()));
    EXPECT_FALSE(Stored(L"FormVersion"));
    EXPECT_FALSE(Stored(L"StepLHPanel_Width"));
    f.AllowClose = true;
    f.Close();
    EXPECT_TRUE(Stored(L"FormVersion"));
    EXPECT_TRUE(Stored(L"StepLHPanel_Width"));
}

TEST_F(FormStorageTest, AStoredVersionThatFailsTheCheckRestoresNothing) {
    struct Case {
        int32_t stored, version;
        TJvFormPlacementVersionCheck check;
        bool restores;
    } cases[] = {
        {0, 1, fpvcCheckGreaterEqual, false},
        {2, 1, fpvcCheckEqual, false},
        {2, 1, fpvcCheckGreaterEqual, true},
        {7, 1, fpvcNocheck, true},
    };
    for (const Case& c : cases) {
        Storage->DeleteSubTree(L"CuebenchFrm");
        Storage->WriteInteger(L"CuebenchFrm\\FormVersion", c.stored);
        Storage->WriteInteger(L"CuebenchFrm\\StepLHPanel_Width", 99);
        StoredForm f(Storage, c.version, c.check);
        f.Show();
        EXPECT_EQ(f.Panel->GetWidth(), c.restores ? 99 : 50) << c.stored << " " << c.version;
        EXPECT_EQ(f.Events().find(L"AfterRestore") != String::npos, c.restores);
        // A failed check counts as restored: the next save writes the current state.
        f.Close();
        EXPECT_EQ(RawDword(L"CuebenchFrm", L"StepLHPanel_Width"), c.restores ? 99u : 50u);
        EXPECT_EQ(RawDword(L"CuebenchFrm", L"FormVersion"),
                  c.check == fpvcNocheck ? DWORD(c.stored) : DWORD(c.version));
    }
}

TEST_F(FormStorageTest, DestructionSavesOnlyWhatWasNotSavedAndOnlyAfterARestore) {
    {
        // Never shown: nothing but the form version is written.
        StoredForm f(Storage);
        f.Form->HandleNeeded();
    }
    EXPECT_TRUE(Stored(L"FormVersion"));
    EXPECT_FALSE(Stored(L"ShowCmd"));
    EXPECT_FALSE(Stored(L"StepLHPanel_Width"));
    {
        StoredForm f(Storage);
        f.Show();
        f.Panel->SetWidth(77);
    }
    EXPECT_EQ(RawDword(L"CuebenchFrm", L"StepLHPanel_Width"), 77u);
}

TEST(XorHex, LatinOneKeepsItsFormAndWideCharactersSurvive) {
    // One key character, two letters: four lower-case hexadecimal digits.
    EXPECT_EQ(XorEncodeToHex(L"k", L"AB"), L"2a29");
    EXPECT_EQ(XorDecodeFromHex(L"k", L"2a29"), L"AB");
    EXPECT_EQ(XorEncodeToHex(L"", L"\xE9"), L"e9");
    for (const String& s : {String(L"\x4E2D\x6587 ok"), String(L"\x20AC 5"), String(L"plain")}) {
        String enc = XorEncodeToHex(L"key", s);
        EXPECT_EQ(XorDecodeFromHex(L"key", enc), s);
    }
}

TEST_F(FormStorageTest, StoragePathTakesABackslashAndTheFormName) {
    TForm* form = Create<TForm>(nullptr, 0);
    form->SetName(L"MainForm");
    auto* fs = Create<TJvFormStorage>(form);
    fs->Loading();
    fs->Loaded();
    EXPECT_EQ(fs->GetAppStoragePath(), L"MainForm");
    fs->SetAppStoragePath(L"Forms");
    EXPECT_EQ(fs->GetAppStoragePath(), L"Forms\\");
    fs->SetAppStoragePath(L"Saved\\%form_name%");
    EXPECT_EQ(fs->GetAppStoragePath(), L"Saved\\MainForm\\");
    // Removing the storage component leaves the form storage without one.
    auto* other = Create<TJvAppRegistryStorage>(form);
    fs->SetAppStorage(other);
    Free(other);
    EXPECT_EQ(fs->GetAppStorage(), nullptr);
    fs->SaveFormPlacement();  // nothing to save to
    delete form;
}

TEST_F(FormStorageTest, SizeConstraintsGoThroughTheWindowHook) {
    StoredForm f(Storage);
    f.Show();
    EXPECT_FALSE(f.FormStorage->WindowHookActive());  // the main window's case: no hook
    f.FormStorage->GetMinMaxInfo()->SetMinTrackWidth(333);
    EXPECT_TRUE(f.FormStorage->WindowHookActive());
    MINMAXINFO mm{};
    SendMessageW(f.Form->GetHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    EXPECT_EQ(mm.ptMinTrackSize.x, 333);

    f.FormStorage->GetMinMaxInfo()->SetMinTrackWidth(0);
    EXPECT_FALSE(f.FormStorage->WindowHookActive());
    f.FormStorage->SetPreventResize(true);
    EXPECT_TRUE(f.FormStorage->WindowHookActive());
    EXPECT_FALSE(f.Form->GetBorderIcons().Contains(biMaximize));
    RECT r;
    GetWindowRect(f.Form->GetHandle(), &r);
    // The right sizing border no longer sizes.
    LRESULT hit = SendMessageW(f.Form->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(r.right - 2, (r.top + r.bottom) / 2));
    EXPECT_EQ(hit, HTNOWHERE);
    f.FormStorage->SetPreventResize(false);
    EXPECT_TRUE(f.Form->GetBorderIcons().Contains(biMaximize));
}

// The form storage and its storage start on one form; the form storage then
// moves to another. Freeing the first form frees the storage, which the form
// storage must hear of although they no longer share an owner.
TEST_F(FormStorageTest, AFormStorageMovedToAnotherFormForgetsAFreedStorage) {
    TForm* first = Create<TForm>(nullptr, 0);
    TForm* second = Create<TForm>(nullptr, 0);
    auto* storage = Create<TJvAppRegistryStorage>(first);
    storage->SetRoot(Key);
    auto* fs = Create<TJvFormStorage>(first);
    fs->SetAppStorage(storage);
    second->InsertComponent(fs);
    delete first;
    EXPECT_EQ(fs->GetAppStorage(), nullptr);
    fs->SaveFormPlacement();  // nothing to save to
    delete second;
}

TEST(StoredValues, PublishTheirNameKeyAndEvents) {
    String names;
    for (PPropInfo pi : GetPropInfos(ClassTypeInfo(TJvStoredValue::StaticClass())))
        names += pi->Name + L";";
    EXPECT_EQ(names, L"Name;Value;KeyString;OnSave;OnRestore;");
    TJvStoredValues values(nullptr);
    auto* item = static_cast<TJvStoredValue*>(values.Add());
    EXPECT_FALSE(IsStoredProp(item, L"Value")) << "an unassigned value is not stored";
    item->SetValue(Null());
    EXPECT_TRUE(IsStoredProp(item, L"Value"));
    EXPECT_TRUE(VarIsNull(values.GetStoredValue(L"absent")));
}

// Each value is saved by its kind (a key string makes it a hidden text) and
// restored as that kind, below the form storage's path.
TEST_F(FormStorageTest, StoredValuesSaveAndRestoreByTheirKind) {
    TForm* form = Create<TForm>(nullptr, 0);
    auto* fs = Create<TJvFormStorage>(form);
    fs->SetAppStorage(Storage);
    fs->SetAppStoragePath(L"F");
    fs->SetStoredValue(L"Count", Variant(7));
    fs->SetStoredValue(L"On", Variant(true));
    fs->SetStoredValue(L"Text", Variant(L"hello"));
    fs->SetStoredValue(L"Secret", Variant(L"AB"));
    fs->GetStoredValues()->GetValue(L"Secret")->SetKeyString(L"k");
    fs->GetStoredValues()->SaveValues();
    EXPECT_EQ(RawDword(L"F", L"Count"), 7u);
    EXPECT_EQ(RawText(L"F", L"Text"), L"hello");
    EXPECT_EQ(RawText(L"F", L"Secret"), L"2a29");

    fs->SetStoredValue(L"Count", Variant(0));
    fs->SetStoredValue(L"On", Variant(false));
    fs->SetStoredValue(L"Text", Variant(L""));
    fs->SetStoredValue(L"Secret", Variant(L""));
    fs->GetStoredValues()->RestoreValues();
    EXPECT_EQ(VarType(fs->GetStoredValue(L"Count")), varInteger);
    EXPECT_EQ(fs->GetStoredValue(L"Count").AsInteger(), 7);
    EXPECT_EQ(VarType(fs->GetStoredValue(L"On")), varBoolean);
    EXPECT_TRUE(fs->GetStoredValue(L"On").AsBoolean());
    EXPECT_EQ(VarToStr(fs->GetStoredValue(L"Text")), L"hello");
    EXPECT_EQ(VarToStr(fs->GetStoredValue(L"Secret")), L"AB");
    EXPECT_EQ(VarToStr(fs->GetDefaultStoredValue(L"absent", Variant(L"def"))), L"def");
    delete form;
}

namespace {

// Starts the list saver program (saver/FormSaver.cpp) on the test's key.
bool StartSaver(const String& Key, const wchar_t* Letter, int Milliseconds, PROCESS_INFORMATION& Started) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    String saver = self;
    saver = saver.substr(0, saver.find_last_of(L"\\/") + 1) + L"form_saver.exe";
    String cmd = L"\"" + saver + L"\" \"" + Key + L"\" " + Letter + L" " + IntToStr(Milliseconds);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    Started = PROCESS_INFORMATION{};
    return CreateProcessW(saver.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &Started);
}

}  // namespace

// Two programs save their forms' recent lists to one place at once, as two
// windows closed together do, while this one restores from it: every
// restore, and what stays at the end, is one program's whole save (its
// entries under its count, each title with its own path, no entry left over
// from a longer list).
TEST_F(FormStorageTest, TwoProgramsSavingOneFormsListAtOnceLeaveOneWholeSave) {
    std::vector<PROCESS_INFORMATION> children;
    for (const wchar_t* letter : {L"A", L"B"}) {
        PROCESS_INFORMATION pi;
        if (StartSaver(Key, letter, 2000, pi))
            children.push_back(pi);
        else
            ADD_FAILURE() << "the saver did not start";
    }
    TScopeExit closeChildren([&children] {
        for (PROCESS_INFORMATION& pi : children) {
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
    });

    TRecentListForm reader(Storage);
    auto running = [&children] {
        for (PROCESS_INFORMATION& pi : children)
            if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) return true;
        return false;
    };
    int restores = 0, torn = 0;
    const uint64_t giveUp = GetTickCount64() + 60000;
    while (running() && GetTickCount64() < giveUp) {
        reader.FormStorage->RestoreFormPlacement();
        ++restores;
        const String fault = reader.Fault();
        if (!fault.empty() && ++torn <= 3) ADD_FAILURE() << "a restore read " << StringToAnsi(fault);
    }
    for (PROCESS_INFORMATION& pi : children) {
        EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_OBJECT_0) << "a saver still runs";
        DWORD code = 99;
        GetExitCodeProcess(pi.hProcess, &code);
        EXPECT_EQ(code, 0u) << "a saver's save failed";
    }
    EXPECT_EQ(torn, 0) << "of " << restores << " restores";

    reader.FormStorage->RestoreFormPlacement();
    EXPECT_EQ(reader.Fault(), L"");
    const int count = reader.Recent->GetItems()->Count();
    EXPECT_GE(count, 2);
    // The items stored are those the count says, none left over.
    HKEY list;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (Key + L"\\ListFrm\\Recent_Items").c_str(), 0, KEY_READ, &list),
              ERROR_SUCCESS);
    DWORD keys = 0;
    RegQueryInfoKeyW(list, nullptr, nullptr, nullptr, &keys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(list);
    EXPECT_EQ(keys, static_cast<DWORD>(count));
    EXPECT_EQ(RawDword(L"ListFrm\\Recent_Items", L"Count"), static_cast<DWORD>(count));
}

// The handler after a restore acts on what was read (the main window opens
// its last script there and may stop to say why it cannot): another
// program's save goes through meanwhile.
TEST_F(FormStorageTest, AnotherProgramSavesWhileTheHandlerAfterARestoreRuns) {
    struct Handler {
        String Key;
        DWORD Waited = WAIT_FAILED;
        DWORD Code = 99;
        void AfterRestore(TObject*) {
            PROCESS_INFORMATION pi;
            if (!StartSaver(Key, L"C", 1, pi)) return;
            Waited = WaitForSingleObject(pi.hProcess, 30000);
            if (Waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 3);
            GetExitCodeProcess(pi.hProcess, &Code);
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
        }
    } handler{Key};
    TRecentListForm form(Storage);
    form.FormStorage->AfterRestorePlacement = TNotifyEvent(&handler, &Handler::AfterRestore);
    form.FormStorage->RestoreFormPlacement();
    EXPECT_EQ(handler.Waited, WAIT_OBJECT_0) << "the other program's save waited on this program's restore";
    EXPECT_EQ(handler.Code, 0u);
    form.FormStorage->AfterRestorePlacement = TNotifyEvent();
    form.FormStorage->RestoreFormPlacement();
    ASSERT_GE(form.Recent->GetItems()->Count(), 2);
    EXPECT_EQ(static_cast<TRecentEntry*>(form.Recent->GetItems()->GetItem(0))->Title[0], L'C');
}
