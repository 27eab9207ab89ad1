// The toolbar customizer's layouts in its ini file: the base layout written
// as the toolbar stands, a customized layout applied over it (reordering,
// creating, detaching), and the base layout restored.
#include <gtest/gtest.h>

#include "AdvToolBarCustomizer.h"
#include "Forms.h"
#include "IniFiles.h"
#include "TestSupport.h"
#include "ToolbarClasses.h"

using namespace testsupport;

namespace {

struct CustomizerFixture {
    CustomizerFixture() {
        RegisterToolbarClasses();
        Form = Create<TForm>(nullptr, 0);
        Bar = new TAdvToolBar(Form);
        Bar->AfterConstruction();
        Bar->SetName(L"Bar");
        Bar->SetParent(Form);
        Bar->SetCaption(L"Edit");
        auto button = [&](const wchar_t* Name, int Left) {
            auto* b = new TAdvToolBarButton(Form);
            b->AfterConstruction();
            b->SetName(Name);
            b->SetLeft(Left);
            b->SetParent(Bar);
            return b;
        };
        Open = button(L"Open", 0);
        Save = button(L"Save", 30);
        Sep = new TAdvToolBarSeparator(Form);
        Sep->AfterConstruction();
        Sep->SetName(L"Sep");
        Sep->SetLeft(60);
        Sep->SetParent(Bar);
        Save->SetHint(L"Save the script");
        Custom = new TAdvToolBarCustomizer(Form);
        Custom->AfterConstruction();
        Custom->SetName(L"Custom");
        Custom->SetAdvToolBar(Bar);
        Custom->SetFileName(Dir.File(L"custom.ini"));
    }
    ~CustomizerFixture() { delete Form; }
    std::vector<TControl*> Order() const {
        std::vector<TControl*> r;
        for (int i = 0; i < Bar->GetToolBarControlCount(); ++i) r.push_back(Bar->GetToolBarControls(i));
        return r;
    }
    TempDir Dir;
    TForm* Form;
    TAdvToolBar* Bar;
    TAdvToolBarButton* Open;
    TAdvToolBarButton* Save;
    TAdvToolBarSeparator* Sep;
    TAdvToolBarCustomizer* Custom;
};

}  // namespace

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
