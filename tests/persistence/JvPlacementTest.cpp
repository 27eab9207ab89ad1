// Window placement records and stored component properties on real (hidden)
// forms: which stored rectangle applies, and how lines bind to components.
#include "StorageFixture.h"

#include "ExtCtrls.h"
#include "Forms.h"
#include "JvPlacementUtils.h"
#include "JvPropertyStorage.h"

using storagetest::RegistryStorageTest;

namespace {

RECT NormalRect(TCustomForm* F) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(F->GetHandle(), &wp);
    return wp.rcNormalPosition;
}

class TRefHolder : public TComponent {
    T_PUBLISHED_CLASS(TRefHolder, TComponent)
public:
    using TComponent::TComponent;
    TComponent* Partner = nullptr;
    TCollection* GetEntries() const { return FEntries; }
    ~TRefHolder() override { delete FEntries; }

private:
    TCollection* FEntries = new TCollection(CollectionItemClass<TCollectionItem>());
};

}  // namespace

T_PUBLISHED(TRefHolder) {
    P.Prop(L"Partner", &C::Partner);
    P.Prop(L"Entries", &C::GetEntries);
}

TEST_F(RegistryStorageTest, WhichStoredRectangleApplies) {
    const int ppi = Screen->GetPixelsPerInch();
    struct Case {
        const wchar_t* name;
        const wchar_t* plain;
        const wchar_t* suffixed;  // stored under the current desktop's name
        int storedPpi;
        RECT expected;
    } cases[] = {
        {L"plain", L"30,40,330,240", nullptr, ppi, {30, 40, 330, 240}},
        {L"suffixed wins", L"30,40,330,240", L"50,60,250,160", ppi, {50, 60, 250, 160}},
        {L"other text scaling", L"30,40,330,240", nullptr, ppi + 24, {200, 150, 500, 350}},
        {L"off every monitor", L"-9000,-9000,-8800,-8800", nullptr, ppi, {200, 150, 500, 350}},
        // Missing words 3 and 4 default to the form's width and height, taken
        // as the right and bottom coordinates themselves.
        {L"two words", L"70,80", nullptr, ppi, {70, 80, 300, 200}},
    };
    for (const Case& c : cases) {
        Storage->DeleteSubTree(L"P");
        Storage->WriteString(L"P\\NormPos", c.plain);
        if (c.suffixed) Storage->WriteString(L"P\\NormPos" + DesktopSizeSuffix(), c.suffixed);
        Storage->WriteInteger(L"P\\PixelsPerInch", c.storedPpi);
        TForm* f = Create<TForm>(nullptr, 0);
        f->SetBounds(200, 150, 300, 200);
        f->HandleNeeded();
        ReadWindowPlacement(f, Storage, L"P", {fpSize, fpLocation});
        RECT r = NormalRect(f);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
        EXPECT_FALSE(IsWindowVisible(f->GetHandle())) << c.name;  // applying never shows the form
        delete f;
    }

    // Location alone keeps the current size; only the active control asked:
    // nothing is read or written.
    Storage->WriteString(L"P\\NormPos", L"30,40,90,90");
    TForm* f = Create<TForm>(nullptr, 0);
    f->SetBounds(200, 150, 300, 200);
    f->HandleNeeded();
    ReadWindowPlacement(f, Storage, L"P", {fpLocation});
    RECT r = NormalRect(f);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.right - r.left, 300);
    Storage->DeleteSubTree(L"Q");
    WriteWindowPlacement(f, Storage, L"Q", {fpActiveControl});
    EXPECT_FALSE(Storage->PathExists(L"Q"));
    WriteWindowPlacement(f, Storage, L"Q", {fpState});
    EXPECT_TRUE(Storage->ValueStored(L"Q\\ShowCmd"));
    EXPECT_FALSE(Storage->ValueStored(L"Q\\NormPos"));
    delete f;
}

TEST(StoredProps, LinesBindToComponentsByName) {
    TComponent owner(nullptr);
    auto* panel = Create<TPanel>(&owner);
    panel->SetName(L"StepLHPanel");
    TStringList lines;
    for (const wchar_t* l : {L" StepLHPanel . Width ", L".Width", L"StepLHPanel.", L"NoDot", L"Missing.Width",
                             L"StepLHPanel.Height"})
        lines.Add(l);
    BindStoredProps(&owner, &lines, true);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Objects(0), panel);
    EXPECT_EQ(lines.Objects(1), panel);

    // Unbinding follows a renamed component.
    panel->SetName(L"StepPanel");
    BindStoredProps(&owner, &lines, false);
    EXPECT_EQ(lines.Strings(0), L"StepPanel.Width");
    EXPECT_EQ(lines.Strings(1), L"StepPanel.Height");
}

TEST_F(RegistryStorageTest, StoredPropertiesUseComponentUnderscorePropertyNames) {
    TComponent owner(nullptr);
    auto* panel = Create<TPanel>(&owner);
    panel->SetName(L"StepLHPanel");
    panel->SetWidth(140);
    auto* other = Create<TPanel>(&owner);
    other->SetName(L"Other");
    auto* holder = Create<TRefHolder>(&owner);
    holder->SetName(L"Holder");
    holder->Partner = other;
    holder->GetEntries()->Add();
    holder->GetEntries()->Add();
    TStringList lines;
    for (const wchar_t* l : {L"StepLHPanel.Width", L"StepLHPanel.Widht", L"Holder.Partner", L"Holder.Entries"})
        lines.Add(l);
    BindStoredProps(&owner, &lines, true);

    TJvPropertyStorage ps;
    ps.SetAppStorage(Storage);
    ps.SetAppStoragePath(L"CuebenchFrm\\");
    ps.StoreObjectsProps(&owner, &lines);
    EXPECT_EQ(RawDword(L"CuebenchFrm", L"StepLHPanel_Width"), 140u);
    EXPECT_EQ(Raw(L"CuebenchFrm", L"StepLHPanel_Widht").first, 0xFFFFFFFFu);
    EXPECT_EQ(RawText(L"CuebenchFrm", L"Holder_Partner"), L"Other");  // a reference by name
    EXPECT_EQ(RawDword(L"CuebenchFrm\\Holder_Entries", L"Count"), 2u);

    panel->SetWidth(10);
    holder->Partner = panel;
    holder->GetEntries()->Clear();
    ps.LoadObjectsProps(&owner, &lines);
    EXPECT_EQ(panel->GetWidth(), 140);
    EXPECT_EQ(holder->Partner, other);
    EXPECT_EQ(holder->GetEntries()->Count(), 2);

    // A stored name that matches no component leaves the reference alone.
    Storage->WriteString(L"CuebenchFrm\\Holder_Partner", L"Nobody");
    ps.LoadObjectsProps(&owner, &lines);
    EXPECT_EQ(holder->Partner, other);
}

TEST_F(RegistryStorageTest, EncryptedValuesAreStoredAsBase64OfTheHandlersText) {
    struct Crypt {
        static String Reverse(const String& s) { return String(s.rbegin(), s.rend()); }
        void Encrypt(String& v) { v = Reverse(v); }
        void Decrypt(String& v) { v = Reverse(v); }
    } c;
    Storage->OnEncryptPropertyValue = TJvAppStorageCryptEvent(&c, &Crypt::Encrypt);
    Storage->OnDecryptPropertyValue = TJvAppStorageCryptEvent(&c, &Crypt::Decrypt);
    Storage->WriteString(L"Plain", L"abc");
    EXPECT_EQ(RawText(L"", L"Plain"), L"abc");  // not enabled yet
    Storage->EnablePropertyValueCrypt();
    Storage->WriteString(L"Secret", L"abc");
    EXPECT_EQ(RawText(L"", L"Secret"), L"Y2Jh");  // Base64 of "cba"
    EXPECT_EQ(Storage->ReadString(L"Secret"), L"abc");
    Storage->DisablePropertyValueCrypt();
    EXPECT_EQ(Storage->ReadString(L"Secret"), L"Y2Jh");
}

TEST_F(RegistryStorageTest, StoredValuesAreListedWithFolderAndValueFlags) {
    Storage->WriteInteger(L"A\\V", 1);
    Storage->WriteInteger(L"A\\B\\W", 2);
    TStringList sl;
    sl.SetCommaText(L"x,y");
    Storage->WriteStringList(L"A\\L", &sl);
    TStringList found;
    Storage->GetStoredValues(L"A", &found, {aeoFolders, aeoValues, aeoReportListAsValue, aeoRecursive});
    auto flag = [&](const String& n) {
        int i = found.IndexOf(n);
        return i < 0 ? -1 : static_cast<int>(reinterpret_cast<INT_PTR>(found.Objects(i)));
    };
    EXPECT_EQ(flag(L"A\\V"), 2);
    EXPECT_EQ(flag(L"A\\B"), 1);
    EXPECT_EQ(flag(L"A\\B\\W"), 2);
    EXPECT_EQ(flag(L"A\\L"), 2);  // a list reported as one value
    EXPECT_EQ(flag(L"A\\L\\Item0"), -1);
}

// A minimized main form is left to the application, which is minimized as a
// whole: the form's state becomes normal without restoring its window. An
// MDI form keeps the stored state without its window being touched.
TEST_F(RegistryStorageTest, StoredStateOfMainAndMdiFormsLeavesTheWindowAlone) {
    TForm* const savedMain = Application->GetMainForm();
    TForm* f = Create<TForm>(nullptr, 0);
    f->SetBounds(40, 40, 300, 200);
    f->SetWindowState(wsMaximized);
    f->Show();
    ASSERT_TRUE(IsZoomed(f->GetHandle()));
    Application->SetMainForm(f);
    Storage->WriteInteger(L"S\\ShowCmd", 2);
    ReadWindowPlacement(f, Storage, L"S", {fpState});
    Application->SetMainForm(savedMain);
    EXPECT_EQ(f->GetWindowState(), wsNormal);
    EXPECT_TRUE(IsZoomed(f->GetHandle())) << "the window is not restored";
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, Application->GetHandle(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, WPARAM(SC_MINIMIZE));
    delete f;

    TForm* mdi = Create<TForm>(nullptr, 0);
    mdi->SetFormStyle(fsMDIForm);
    mdi->SetBounds(40, 40, 300, 200);
    mdi->Show();
    Storage->WriteInteger(L"S\\ShowCmd", 3);
    ReadWindowPlacement(mdi, Storage, L"S", {fpState});
    EXPECT_EQ(mdi->GetWindowState(), wsMaximized);
    EXPECT_FALSE(IsZoomed(mdi->GetHandle())) << "the window is not maximized";
    delete mdi;
}
