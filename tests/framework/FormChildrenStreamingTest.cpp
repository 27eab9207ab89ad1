// Components that live inside other components (actions in their list, menu
// items in their menu) are read into them and written once, nested.
#include <gtest/gtest.h>

#include "ActnList.h"
#include "Forms.h"
#include "Menus.h"
#include "Streaming.h"

namespace {

const wchar_t* const kDescription =
    L"object ChildForm: TForm\n"
    L"  object Actions: TActionList\n"
    L"    object SaveAction: TAction\n"
    L"      Caption = 'Save'\n"
    L"    end\n"
    L"  end\n"
    L"  object Popup: TPopupMenu\n"
    L"    object OpenItem: TMenuItem\n"
    L"      Caption = 'Open'\n"
    L"      object RecentItem: TMenuItem\n"
    L"        Caption = 'Recent'\n"
    L"      end\n"
    L"    end\n"
    L"  end\n"
    L"end\n";

TEST(FormChildrenStreaming, NestedComponentsJoinTheirParentsAndAreWrittenOnce) {
    RegisterComponentClass<TForm>();
    RegisterComponentClass<TActionList>();
    RegisterComponentClass<TAction>();
    RegisterComponentClass<TPopupMenu>();
    RegisterComponentClass<TMenuItem>();

    TForm* form = new TForm(nullptr, 0);
    ReadComponentText(kDescription, form);
    auto* actions = dynamic_cast<TActionList*>(form->FindComponent(L"Actions"));
    auto* popup = dynamic_cast<TPopupMenu*>(form->FindComponent(L"Popup"));
    ASSERT_TRUE(actions && popup);
    ASSERT_EQ(actions->GetActionCount(), 1);
    EXPECT_EQ(actions->GetAction(0)->GetName(), L"SaveAction");
    ASSERT_EQ(popup->GetItems()->GetCount(), 1);
    TMenuItem* open = popup->GetItems()->GetItem(0);
    EXPECT_EQ(open->GetName(), L"OpenItem");
    ASSERT_EQ(open->GetCount(), 1);
    EXPECT_EQ(open->GetItem(0)->GetName(), L"RecentItem");

    // Written back, each nested component appears once, and the text reads
    // into a fresh form.
    String text = WriteComponentText(form);
    for (const wchar_t* name : {L"SaveAction: TAction", L"OpenItem: TMenuItem", L"RecentItem: TMenuItem"}) {
        size_t first = text.find(name);
        ASSERT_NE(first, String::npos) << StringToAnsi(text);
        EXPECT_EQ(text.find(name, first + 1), String::npos) << StringToAnsi(text);
    }
    TForm* copy = new TForm(nullptr, 0);
    ReadComponentText(text, copy);
    EXPECT_EQ(dynamic_cast<TActionList*>(copy->FindComponent(L"Actions"))->GetActionCount(), 1);
    Free(copy);
    Free(form);
}

}  // namespace
