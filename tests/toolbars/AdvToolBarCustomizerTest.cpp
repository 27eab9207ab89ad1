// The toolbar customizer's layouts in its ini file: the base layout written
// as the toolbar stands, a customized layout applied over it (reordering,
// creating, detaching), and the base layout restored.
#include <gtest/gtest.h>

#include "ActnList.h"
#include "AdvToolBarCustomizer.h"
#include "CustomizerFixture.h"
#include "FaultingHeap.h"
#include "Forms.h"
#include "IniFiles.h"
#include "ImgList.h"
#include "AdvGlowButton.h"
#include "Streams.h"
#include "Streaming.h"
#include "TestSupport.h"
#include "ToolbarClasses.h"
#include "WindowTest.h"

#include <functional>

using namespace testsupport;

using customizertest::CustomizerFixture;

TEST(Customizer, BaseLayoutIsWrittenAsTheToolBarStands) {
    CustomizerFixture f;
    TIniFile ini(f.Dir.File(L"custom.ini"));
    const String s = L"CustomOrg";
    EXPECT_EQ(ini.ReadString(s, L"ATBCaption", L""), L"Edit");
    EXPECT_EQ(ini.ReadInteger(s, L"GlyphPosition", -1), 0);
    // Neither image list set: the toolbar counts as showing the large one.
    EXPECT_EQ(ini.ReadInteger(s, L"LargeIcon", -1), 1);
    EXPECT_EQ(ini.ReadInteger(s, L"ToolBarItemCount", -1), 3);
    EXPECT_EQ(ini.ReadString(s, L"Name0", L""), L"Open");
    EXPECT_EQ(ini.ReadString(s, L"Name0.ClassName", L""), L"ADVTOOLBARBUTTON");
    EXPECT_EQ(ini.ReadString(s, L"Name1.Hint", L""), L"Save the script");
    EXPECT_EQ(ini.ReadString(s, L"Name2", L""), L"Sep");
    EXPECT_EQ(ini.ReadString(s, L"Name2.ClassName", L""), L"ADVTOOLBARSEPARATOR");
    EXPECT_EQ(ini.ReadString(s, L"Name2.ImageIndex", L"none"), L"none");
    // No customized section yet: the toolbar is unchanged.
    TStringList names;
    ini.ReadSection(L"Custom", &names);
    EXPECT_EQ(names.Count(), 0);
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open, f.Save, f.Sep}));
}

TEST(Customizer, CustomizedLayoutReordersCreatesDetachesAndTheBaseComesBack) {
    CustomizerFixture f;
    int clicks = 0;
    struct Handler {
        int* Clicks;
        void Run(TObject*) { ++*Clicks; }
    } handler{&clicks};
    TATBCommand* cmd = f.Custom->GetCommands()->Add();
    cmd->SetCaption(L"Run Script");
    cmd->OnExecute = TNotifyEvent(&handler, &Handler::Run);
    EXPECT_EQ(cmd->GetCaption(), L"Run_Script");
    {
        TIniFile ini(f.Dir.File(L"custom.ini"));
        ini.WriteString(L"Custom", L"ATBCaption", L"Script");
        ini.WriteInteger(L"Custom", L"ToolBarItemCount", 3);
        ini.WriteString(L"Custom", L"Name0", L"Save");
        ini.WriteString(L"Custom", L"Name0.ClassName", L"ADVTOOLBARBUTTON");
        ini.WriteString(L"Custom", L"Name0.Caption", L"Store");
        // Not a component name: skipped, the rest still loads.
        ini.WriteString(L"Custom", L"Name1", L"9 bad");
        ini.WriteString(L"Custom", L"Name1.ClassName", L"ADVTOOLBARBUTTON");
        ini.WriteString(L"Custom", L"Name2", L"ADVTOOLBARBUTTON1");
        ini.WriteString(L"Custom", L"Name2.ClassName", L"ADVTOOLBARBUTTON");
        ini.WriteInteger(L"Custom", L"Name2.CommandID", 0);
    }
    f.Custom->ApplyCustomization();
    EXPECT_EQ(f.Bar->GetCaption(), L"Script");
    ASSERT_EQ(f.Bar->GetToolBarControlCount(), 2);
    EXPECT_EQ(f.Bar->GetToolBarControls(0), f.Save);
    EXPECT_EQ(f.Save->GetCaption(), L"Store");
    auto* made = dynamic_cast<TAdvToolBarButton*>(f.Bar->GetToolBarControls(1));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), L"ADVTOOLBARBUTTON1");
    EXPECT_EQ(made->GetCommandID(), 0);
    EXPECT_TRUE(made->FCustomizerCreated);
    made->OnClick(made);
    EXPECT_EQ(clicks, 1);
    // Open and the separator are detached, not freed.
    EXPECT_EQ(f.Open->GetParent(), nullptr);
    EXPECT_EQ(f.Sep->GetParent(), nullptr);
    EXPECT_EQ(f.Custom->DeletedItemCount(), 2);

    f.Custom->RestoreBaseLayout();
    EXPECT_EQ(f.Bar->GetCaption(), L"Edit");
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open, f.Save, f.Sep}));
    EXPECT_EQ(f.Save->GetCaption(), L"");
    EXPECT_EQ(f.Form->FindComponent(L"ADVTOOLBARBUTTON1"), nullptr);
    EXPECT_EQ(f.Bar->FindComponent(L"ADVTOOLBARBUTTON1"), nullptr);
    TIniFile ini(f.Dir.File(L"custom.ini"));
    TStringList names;
    ini.ReadSection(L"Custom", &names);
    EXPECT_EQ(names.Count(), 0);
}

TEST(Customizer, AnEmptyLayoutDetachesEverythingAndAMissingCountChangesNothing) {
    CustomizerFixture f;
    f.Custom->ApplyCustomization();
    EXPECT_EQ(f.Bar->GetToolBarControlCount(), 3);
    {
        TIniFile ini(f.Dir.File(L"custom.ini"));
        ini.WriteInteger(L"Custom", L"ToolBarItemCount", 0);
    }
    f.Custom->ApplyCustomization();
    EXPECT_EQ(f.Bar->GetToolBarControlCount(), 0);
    EXPECT_EQ(f.Custom->DeletedItemCount(), 3);
    f.Custom->RestoreBaseLayout();
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open, f.Save, f.Sep}));
}

// The stored LargeIcon chooses the toolbar's image list: the customized
// layout's only where the dialog offers large icons, the base layout's
// always; otherwise the small list, where there is one.
TEST(Customizer, TheStoredLargeIconChoosesTheImageList) {
    enum { Designed, Large, Small };
    struct Case {
        const char* Name;
        bool Restore, Offered, HasSmall;
        int Stored, Shown;
    } cases[] = {
        {"large wanted", false, true, true, 1, Large},
        {"large not wanted", false, true, true, 0, Small},
        {"large not offered", false, false, true, 1, Small},
        {"no small list", false, true, false, 0, Designed},
        {"base wants large", true, false, true, 1, Large},
        {"base wants small", true, true, true, 0, Small},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        CustomizerFixture f;
        auto* designed = Create<TImageList>(f.Form);
        auto* largeList = Create<TImageList>(f.Form);
        auto* smallList = Create<TImageList>(f.Form);
        f.Bar->SetImages(designed);
        f.Custom->SetLargeImages(largeList);
        if (c.HasSmall) f.Custom->SetSmallImages(smallList);
        f.Custom->GetDialogSettings()->FLargeIcon = c.Offered;
        {
            TIniFile ini(f.Dir.File(L"custom.ini"));
            ini.WriteInteger(c.Restore ? L"CustomOrg" : L"Custom", L"LargeIcon", c.Stored);
        }
        if (c.Restore)
            f.Custom->RestoreBaseLayout();
        else
            f.Custom->ApplyCustomization();
        TCustomImageList* shown[] = {designed, largeList, smallList};
        EXPECT_EQ(f.Bar->GetImages(), shown[c.Shown]);
    }
}

// The counts of a damaged file are bounded by the entries it holds: a huge
// count reads the entries there are and ends, each of them, however far
// apart their numbers lie.
TEST(Customizer, ItemCountsBeyondTheFilesEntriesEndWithThem) {
    for (const wchar_t* section : {L"Custom", L"CustomOrg"}) {
        SCOPED_TRACE(section);
        CustomizerFixture f;
        {
            TIniFile ini(f.Dir.File(L"custom.ini"));
            ini.EraseSection(section);
            ini.WriteInteger(section, L"ToolBarItemCount", 2147483647);
            ini.WriteString(section, L"Name0", L"Save");
            ini.WriteString(section, L"Name0.ClassName", L"ADVTOOLBARBUTTON");
            ini.WriteString(section, L"Name9", L"Open");
            ini.WriteString(section, L"Name9.ClassName", L"ADVTOOLBARBUTTON");
        }
        if (String(section) == L"Custom")
            f.Custom->ApplyCustomization();
        else
            f.Custom->RestoreBaseLayout();
        EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Save, f.Open}));
    }
}

// More stored entries than a toolbar holds are not cut at the bound: the
// section is refused with words that say so, and nothing changes (neither
// the toolbar nor the file, whose base layout a load would write first).
TEST(Customizer, MoreStoredEntriesThanAToolBarHoldsAreRefusedAndChangeNothing) {
    struct Case {
        const wchar_t* Section;
        std::function<void(TAdvToolBarCustomizer*, const String&)> Run;
    } cases[] = {
        {L"Custom", [](TAdvToolBarCustomizer* c, const String&) { c->ApplyCustomization(); }},
        {L"Custom",
         [](TAdvToolBarCustomizer* c, const String& File) {
             c->SetFileName(L"");
             c->SetFileName(File);
         }},
        {L"CustomOrg", [](TAdvToolBarCustomizer* c, const String&) { c->RestoreBaseLayout(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Section);
        CustomizerFixture f;
        const String file = f.Dir.File(L"custom.ini");
        const int n = 10001;
        AnsiString section = StringToAnsi(c.Section);
        AnsiString text = "[" + section + "]\r\nATBCaption=Other\r\nToolBarItemCount=" + std::to_string(n) + "\r\n";
        for (int i = 0; i < n; ++i)
            text += "Name" + std::to_string(i) + "=B" + std::to_string(i) + "\r\nName" + std::to_string(i) +
                    ".ClassName=ADVTOOLBARBUTTON\r\n";
        WriteFileBytes(file, text);
        EXPECT_EQ(MessageOf<EIniFileException>([&] { c.Run(f.Custom, file); }),
                  L"Section " + String(c.Section) + L" of " + file + L" stores more than 10000 toolbar items");
        EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open, f.Save, f.Sep}));
        EXPECT_EQ(f.Bar->GetCaption(), L"Edit");
        EXPECT_EQ(f.Custom->DeletedItemCount(), 0);
        EXPECT_TRUE(ReadFileBytes(file) == text) << "the file changed";
    }
}

// A stored entry without a name makes its control (a separator made in code
// has none, and its toolbar keeps one in its place); names that would stop
// the form loading, not identifiers or taken by another component of the
// toolbar, make nothing.
TEST(Customizer, AStoredEntryWithAnEmptyNameMakesAControl) {
    CustomizerFixture f;
    auto* taken = Create<TComponent>(f.Bar);
    taken->SetName(L"Taken");
    {
        TIniFile ini(f.Dir.File(L"custom.ini"));
        ini.WriteInteger(L"Custom", L"ToolBarItemCount", 5);
        const wchar_t* entries[][2] = {{L"Open", L"ADVTOOLBARBUTTON"},
                                       {L"", L"ADVTOOLBARSEPARATOR"},
                                       {L"1bad", L"ADVTOOLBARBUTTON"},
                                       {L"Taken", L"ADVTOOLBARBUTTON"},
                                       {L"Save", L"ADVTOOLBARBUTTON"}};
        for (int i = 0; i < 5; ++i) {
            ini.WriteString(L"Custom", L"Name" + IntToStr(i), entries[i][0]);
            ini.WriteString(L"Custom", L"Name" + IntToStr(i) + L".ClassName", entries[i][1]);
        }
    }
    f.Custom->ApplyCustomization();
    std::vector<TControl*> order = f.Order();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], f.Open);
    EXPECT_NE(dynamic_cast<TAdvToolBarSeparator*>(order[1]), nullptr);
    EXPECT_NE(order[1], f.Sep);
    EXPECT_EQ(order[1]->GetName(), L"");
    EXPECT_EQ(order[2], f.Save);
    EXPECT_EQ(f.Custom->DeletedItemCount(), 1);
}

// A stored glyph position outside the four gives Left.
TEST(Customizer, StoredGlyphPositionsOutsideTheFourGiveLeft) {
    struct Case {
        int stored;
        AdvToolBar::TGlyphPosition position;
    };
    const Case cases[] = {{-1, AdvToolBar::gpLeft},  {0, AdvToolBar::gpLeft},    {1, AdvToolBar::gpTop},
                          {2, AdvToolBar::gpRight}, {3, AdvToolBar::gpBottom}, {4, AdvToolBar::gpLeft},
                          {99, AdvToolBar::gpLeft}};
    CustomizerFixture f;
    for (const Case& c : cases) {
        f.Save->SetGlyphPosition(AdvToolBar::gpBottom);
        {
            TIniFile ini(f.Dir.File(L"custom.ini"));
            ini.WriteInteger(L"Custom", L"GlyphPosition", c.stored);
            ini.WriteInteger(L"Custom", L"ToolBarItemCount", 1);
            ini.WriteString(L"Custom", L"Name0", L"Save");
            ini.WriteString(L"Custom", L"Name0.ClassName", L"ADVTOOLBARBUTTON");
        }
        f.Custom->ApplyCustomization();
        EXPECT_EQ(f.Save->GetGlyphPosition(), c.position) << c.stored;
    }
}

TEST(Customizer, ALoadedToolBarSavesItsBaseLayoutAndTakesTheCustomizedOne) {
    RegisterToolbarClasses();
    TempDir dir;
    const String file = dir.File(L"loaded.ini");
    {
        TIniFile ini(file);
        ini.WriteString(L"Custom", L"ATBCaption", L"Mine");
        ini.WriteInteger(L"Custom", L"ToolBarItemCount", 1);
        ini.WriteString(L"Custom", L"Name0", L"B");
        ini.WriteString(L"Custom", L"Name0.ClassName", L"ADVTOOLBARBUTTON");
    }
    // The customizer is read before its toolbar: the toolbar's loading, not
    // the customizer's, lays the layouts over the finished toolbar.
    const String text = L"object F: TForm\n"
                         L"  object Custom: TAdvToolBarCustomizer\n"
                         L"    AdvToolBar = Bar\n"
                         L"    FileName = '" + file + L"'\n"
                         L"  end\n"
                         L"  object Bar: TAdvToolBar\n"
                         L"    Caption = 'Edit'\n"
                         L"    object A: TAdvToolBarButton\n"
                         L"      Left = 0\n"
                         L"    end\n"
                         L"    object B: TAdvToolBarButton\n"
                         L"      Left = 30\n"
                         L"    end\n"
                         L"  end\n"
                         L"end\n";
    const auto owned = FormFromText(text);
    TForm* form = owned.get();
    auto* bar = dynamic_cast<TAdvToolBar*>(form->FindComponent(L"Bar"));
    auto* custom = dynamic_cast<TAdvToolBarCustomizer*>(form->FindComponent(L"Custom"));
    ASSERT_TRUE(bar && custom);
    {
        TIniFile ini(file);
        EXPECT_EQ(ini.ReadString(L"CustomOrg", L"ATBCaption", L""), L"Edit");
        EXPECT_EQ(ini.ReadInteger(L"CustomOrg", L"ToolBarItemCount", -1), 2);
        EXPECT_EQ(ini.ReadString(L"CustomOrg", L"Name1", L""), L"B");
    }
    EXPECT_EQ(bar->GetCaption(), L"Mine");
    ASSERT_EQ(bar->GetToolBarControlCount(), 1);
    EXPECT_EQ(bar->GetToolBarControls(0)->GetName(), L"B");

    // The toolbar knows its customizer: the "Customize" entry's text and
    // ShowCustomizer reach it.
    EXPECT_EQ(bar->GetCustomizer(), custom);
    auto* link = dynamic_cast<IAdvToolBarCustomizer*>(bar->GetCustomizer());
    ASSERT_NE(link, nullptr);
    custom->GetDialogSettings()->FCustomize = L"Arrange";
    EXPECT_EQ(link->GetCustomizeText(), L"Arrange");
    int asked = 0;
    struct Veto {
        int* Asked;
        void CanShow(TObject*, int32_t&, int32_t&, bool& Can) {
            ++*Asked;
            Can = false;
        }
    } veto{&asked};
    custom->OnCanShow = TCustomizerCanShowEvent(&veto, &Veto::CanShow);
    bar->ShowCustomizer();
    EXPECT_EQ(asked, 1);
    // Another toolbar takes the link; the first one forgets it.
    auto* other = Create<TAdvToolBar>(form);
    custom->SetAdvToolBar(other);
    EXPECT_EQ(bar->GetCustomizer(), nullptr);
    EXPECT_EQ(other->GetCustomizer(), custom);
    delete custom;
    EXPECT_EQ(other->GetCustomizer(), nullptr);
}

// A layout file that cannot be read while the form is read (a folder, a
// file another program holds, one past the size bound, a damaged line)
// leaves the toolbar as designed; the customizer says why and the form
// opens. One that can be read but not written gives the toolbar its
// customized layout and says that the base layout could not be saved.
TEST(Customizer, ALayoutFileThatCannotBeReadLeavesTheDesignedToolBarAndTheFormOpens) {
    RegisterToolbarClasses();
    TempDir dir;
    static std::vector<String> shown;
    TShowExceptionStandIn show([](Exception& E) { shown.push_back(E.Message); });
    const AnsiString layout = "[Custom]\r\nToolBarItemCount=1\r\nName0=B\r\nName0.ClassName=ADVTOOLBARBUTTON\r\n";
    auto open = [](const String& File) {
        return FormFromText(L"object F: TForm\n"
                            L"  object Custom: TAdvToolBarCustomizer\n"
                            L"    AdvToolBar = Bar\n"
                            L"    FileName = '" + File + L"'\n"
                            L"  end\n"
                            L"  object Bar: TAdvToolBar\n"
                            L"    object A: TAdvToolBarButton\n"
                            L"      Left = 0\n"
                            L"    end\n"
                            L"    object B: TAdvToolBarButton\n"
                            L"      Left = 30\n"
                            L"    end\n"
                            L"  end\n"
                            L"end\n");
    };
    auto names = [](TForm* Form) {
        auto* bar = dynamic_cast<TAdvToolBar*>(Form->FindComponent(L"Bar"));
        std::vector<String> r;
        for (int i = 0; i < bar->GetToolBarControlCount(); ++i) r.push_back(bar->GetToolBarControls(i)->GetName());
        return r;
    };
    TUnreadableStores stores(dir, layout);
    for (const auto& c : stores.Cases()) {
        SCOPED_TRACE(StringToAnsi(c.Key));
        shown.clear();
        const auto owned = open(c.Key);
        EXPECT_EQ(names(owned.get()), (std::vector<String>{L"A", L"B"}));
        EXPECT_EQ(shown, std::vector<String>{c.Message.empty() ? L"Unable to read " + c.Key : c.Message});
    }
    const String held = dir.File(L"held.ini");
    WriteFileBytes(held, layout);
    HANDLE reader = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    TScopeExit release([reader] { CloseHandle(reader); });
    shown.clear();
    const auto owned = open(held);
    EXPECT_EQ(names(owned.get()), std::vector<String>{L"B"});
    EXPECT_EQ(shown, std::vector<String>{L"Unable to write to " + held});
    EXPECT_EQ(ReadFileBytes(held), layout);
}

// The update bracket counts only on a shown toolbar: a layout applied to a
// hidden one is laid out all the same, and neither a hidden nor a shown
// toolbar is left holding its layout afterwards.
TEST(Customizer, LayoutsApplyToHiddenAndShownToolBarsAlike) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        CustomizerFixture f;
        f.Bar->SetVisible(shown);
        {
            TIniFile ini(f.Dir.File(L"custom.ini"));
            ini.WriteInteger(L"Custom", L"ToolBarItemCount", 3);
            const wchar_t* names[] = {L"Save", L"Open", L"Sep"};
            const wchar_t* classes[] = {L"ADVTOOLBARBUTTON", L"ADVTOOLBARBUTTON", L"ADVTOOLBARSEPARATOR"};
            for (int i = 0; i < 3; ++i) {
                ini.WriteString(L"Custom", L"Name" + IntToStr(i), names[i]);
                ini.WriteString(L"Custom", L"Name" + IntToStr(i) + L".ClassName", classes[i]);
            }
        }
        f.Custom->ApplyCustomization();
        EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Save, f.Open, f.Sep}));
        EXPECT_LT(f.Save->GetLeft(), f.Open->GetLeft());
        EXPECT_LT(f.Open->GetLeft(), f.Sep->GetLeft());
        // Nothing holds the layout: a move lays out at once.
        f.Bar->SetVisible(true);
        f.Bar->MoveToolBarControl(0, 1);
        EXPECT_LT(f.Open->GetLeft(), f.Save->GetLeft());
    }
    // A bracket opened on a hidden toolbar did not count: after showing it,
    // moves lay out at once and the matching end lays out again.
    CustomizerFixture f;
    f.Bar->SetVisible(false);
    f.Bar->BeginUpdate();
    f.Bar->SetVisible(true);
    f.Bar->MoveToolBarControl(1, 0);
    EXPECT_LT(f.Save->GetLeft(), f.Open->GetLeft());
    f.Bar->EndUpdate();
    f.Bar->MoveToolBarControl(1, 0);
    EXPECT_LT(f.Open->GetLeft(), f.Save->GetLeft());
}

// The customizer's values are read as the profile functions read them: a
// caption of 300,000 characters in the file gives the button its first
// 2047, in the customized layout and in the base layout alike.
TEST(Customizer, StoredValuesAreCutAsTheProfileFunctionsCutThem) {
    for (const wchar_t* section : {L"Custom", L"CustomOrg"}) {
        SCOPED_TRACE(section);
        CustomizerFixture f;
        {
            TIniFile ini(f.Dir.File(L"custom.ini"));
            ini.EraseSection(section);
            ini.WriteInteger(section, L"ToolBarItemCount", 1);
            ini.WriteString(section, L"Name0", L"Save");
            ini.WriteString(section, L"Name0.ClassName", L"ADVTOOLBARBUTTON");
        }
        // The profile functions write no value that long: it goes in as bytes.
        AnsiString bytes = ReadFileBytes(f.Dir.File(L"custom.ini"));
        size_t at = bytes.find("Name0.ClassName=ADVTOOLBARBUTTON\r\n", bytes.find(StringToAnsi(String(L"[") + section + L"]")));
        ASSERT_NE(at, AnsiString::npos);
        bytes.insert(at, "Name0.Caption=" + AnsiString(300000, 'c') + "\r\n");
        WriteFileBytes(f.Dir.File(L"custom.ini"), bytes);
        if (String(section) == L"Custom")
            f.Custom->ApplyCustomization();
        else
            f.Custom->RestoreBaseLayout();
        EXPECT_EQ(f.Save->GetCaption(), String(2047, L'c'));
    }
}

// A file over the memory ini's size bound is not taken as empty: the
// customizer says the file is too large and leaves the file and the toolbar
// as they are, when the form loads and when a layout is applied or restored.
TEST(Customizer, AFileTooLargeIsSaidToBeAndLeftAsItIs) {
    CustomizerFixture f;
    const String file = f.Dir.File(L"custom.ini");
    f.Custom->SetFileName(L"");
    {
        TIniFile ini(file);
        ini.WriteInteger(L"Custom", L"ToolBarItemCount", 0);
    }
    ASSERT_TRUE(testsupport::SetFileSize(file, TMemIniFile::MaxFileSize + 1));
    const String said = L"Ini file too large: " + file;
    EXPECT_EQ(MessageOf<EIniFileException>([&] { f.Custom->SetFileName(file); }), said);
    EXPECT_EQ(MessageOf<EIniFileException>([&] { f.Custom->ApplyCustomization(); }), said);
    EXPECT_EQ(MessageOf<EIniFileException>([&] { f.Custom->SaveBaseLayout(); }), said);
    EXPECT_EQ(MessageOf<EIniFileException>([&] { f.Custom->RestoreBaseLayout(); }), said);
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open, f.Save, f.Sep}));
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow, TMemIniFile::MaxFileSize + 1);
}

// Ten thousand stored entries, made anew and reordered, apply whole and in
// the stored order (the robustness benchmark times them).
TEST(Customizer, TenThousandStoredEntriesApplyInTheirOrder) {
    CustomizerFixture f;
    const int n = 10000;
    AnsiString text = "[Custom]\r\nToolBarItemCount=" + std::to_string(n) + "\r\n";
    for (int i = 0; i < n; ++i) {
        // The toolbar's own three come last, in reverse.
        std::string name = i < n - 3 ? "B" + std::to_string(i) : (i == n - 3 ? "Sep" : i == n - 2 ? "Save" : "Open");
        std::string cls = name == "Sep" ? "ADVTOOLBARSEPARATOR" : "ADVTOOLBARBUTTON";
        text += "Name" + std::to_string(i) + "=" + name + "\r\nName" + std::to_string(i) + ".ClassName=" + cls + "\r\n";
    }
    WriteFileBytes(f.Dir.File(L"custom.ini"), text);
    f.Custom->ApplyCustomization();
    ASSERT_EQ(f.Bar->GetToolBarControlCount(), n);
    EXPECT_EQ(f.Bar->GetToolBarControls(0)->GetName(), L"B0");
    EXPECT_EQ(f.Bar->GetToolBarControls(n / 2)->GetName(), L"B" + IntToStr(n / 2));
    EXPECT_EQ(f.Bar->GetToolBarControls(n - 3), f.Sep);
    EXPECT_EQ(f.Bar->GetToolBarControls(n - 2), f.Save);
    EXPECT_EQ(f.Bar->GetToolBarControls(n - 1), f.Open);
}

// A command's action freed elsewhere, by the commands' own form or by
// another owner, leaves the command without one: a button the layout makes
// for the command later takes no freed action. Two commands share one
// action, and one of them going does not end the watch of the other.
TEST(Customizer, ACommandsFreedActionIsLetGo) {
    for (bool sameOwner : {true, false}) {
        SCOPED_TRACE(sameOwner ? "the form's action" : "another owner's action");
        testsupport::TFaultingHeapScope heap;
        CustomizerFixture f;
        auto* other = Create<TComponent>(nullptr);
        TScopeExit freeOther([&] { delete other; });
        auto* action = Create<TAction>(sameOwner ? static_cast<TComponent*>(f.Form) : other);
        action->SetCaption(L"Print All");
        TATBCommands* commands = f.Custom->GetCommands();
        commands->Add()->SetAction(action);
        commands->Add()->SetAction(action);
        EXPECT_EQ(commands->GetItem(1)->GetCaption(), L"Print_All");
        commands->Delete(0);
        delete action;
        ASSERT_EQ(commands->Count(), 1);
        EXPECT_EQ(commands->GetItem(0)->GetAction(), nullptr);
        {
            TIniFile ini(f.Dir.File(L"custom.ini"));
            ini.WriteInteger(L"Custom", L"ToolBarItemCount", 1);
            ini.WriteString(L"Custom", L"Name0", L"ADVTOOLBARBUTTON1");
            ini.WriteString(L"Custom", L"Name0.ClassName", L"ADVTOOLBARBUTTON");
            ini.WriteInteger(L"Custom", L"Name0.CommandID", 0);
        }
        f.Custom->ApplyCustomization();
        ASSERT_EQ(f.Bar->GetToolBarControlCount(), 1);
        auto* made = dynamic_cast<TAdvToolBarButton*>(f.Bar->GetToolBarControls(0));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetCommandID(), 0);
        EXPECT_EQ(made->GetAction(), nullptr);
    }
}

// A separator or glow button the dialog added, then deleted, then adds again
// under the same name comes back: the toolbar still owns the one set aside,
// whose name a new control cannot take. An entry of another class under
// that name makes nothing.
TEST(Customizer, AnItemAddedAgainUnderItsOldNameComesBack) {
    CustomizerFixture f;
    f.Custom->GetCommands()->Add()->SetCaption(L"Run");
    auto write = [&](std::vector<std::pair<const wchar_t*, const wchar_t*>> Entries) {
        TIniFile ini(f.Dir.File(L"custom.ini"));
        ini.EraseSection(L"Custom");
        ini.WriteInteger(L"Custom", L"ToolBarItemCount", static_cast<int>(Entries.size()));
        for (size_t i = 0; i < Entries.size(); ++i) {
            ini.WriteString(L"Custom", L"Name" + IntToStr(static_cast<int>(i)), Entries[i].first);
            ini.WriteString(L"Custom", L"Name" + IntToStr(static_cast<int>(i)) + L".ClassName", Entries[i].second);
            ini.WriteInteger(L"Custom", L"Name" + IntToStr(static_cast<int>(i)) + L".CommandID", 0);
        }
        f.Custom->ApplyCustomization();
    };
    const std::pair<const wchar_t*, const wchar_t*> open{L"Open", L"ADVTOOLBARBUTTON"},
        sep{L"AdvToolBarSeparator1", L"ADVTOOLBARSEPARATOR"}, run{L"Run", L"ADVCUSTOMGLOWBUTTON"};
    write({open, sep, run});
    std::vector<TControl*> added = f.Order();
    ASSERT_EQ(added.size(), 3u);
    write({open});
    EXPECT_EQ(f.Custom->DeletedItemCount(), 4);
    write({run, open, sep});
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{added[2], f.Open, added[1]}));
    EXPECT_EQ(added[1]->GetParent(), f.Bar);
    EXPECT_EQ(dynamic_cast<TAdvCustomGlowButton*>(added[2])->FCommandID, 0);
    EXPECT_EQ(f.Custom->DeletedItemCount(), 2);
    // The set-aside separator's name stored as a button's makes nothing.
    write({open});
    write({open, {L"AdvToolBarSeparator1", L"ADVTOOLBARBUTTON"}});
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open}));
    f.Custom->RestoreBaseLayout();
    EXPECT_EQ(f.Order(), (std::vector<TControl*>{f.Open, f.Save, f.Sep}));
}
