#include <gtest/gtest.h>

#include "ActnList.h"
#include "AdvPreviewMenu.h"
#include "OfficeClasses.h"
#include "TestSupport.h"

namespace {

// An entry's image, visibility and (where it has one to follow) enabled
// state follow its action while they agree; checked state never reaches it.
template <class TEntry>
void CheckEntryFollowsItsAction(TEntry* Entry, TComponent* Owner, TActionList* List, bool FollowsEnabled) {
    auto* a = Create<TAction>(Owner);
    a->SetActionList(List);
    Entry->SetAction(a);
    const int32_t image = Entry->GetImageIndex();
    a->SetImageIndex(image + 3);
    EXPECT_EQ(Entry->GetImageIndex(), image + 3);
    a->SetVisible(false);
    EXPECT_FALSE(Entry->GetVisible());
    a->SetVisible(true);
    EXPECT_TRUE(Entry->GetVisible());
    a->SetEnabled(false);
    EXPECT_EQ(Entry->GetEnabled(), !FollowsEnabled);
    a->SetEnabled(true);
    EXPECT_TRUE(Entry->GetEnabled());
    a->SetChecked(true);  // nothing to show it on, and nothing breaks

    Entry->SetImageIndex(image + 9);  // the entry goes its own way
    a->SetImageIndex(image + 4);
    EXPECT_EQ(Entry->GetImageIndex(), image + 9);
    Entry->SetAction(nullptr);
}

TEST(PreviewMenuActionLinks, ItemsSubItemsAndButtonsFollowTheirActions) {
    RegisterOfficeClasses();
    TForm* owner = Create<TForm>(nullptr, 0);
    auto* menu = Create<TAdvPreviewMenu>(owner);
    auto* list = Create<TActionList>(owner);
    TAdvPreviewMenuItem* item = menu->GetMenuItems()->Add();
    {
        SCOPED_TRACE("item");
        CheckEntryFollowsItsAction(item, owner, list, true);
    }
    {
        SCOPED_TRACE("sub-item");
        CheckEntryFollowsItsAction(item->GetSubItems()->Add(), owner, list, true);
    }
    {
        SCOPED_TRACE("button");
        CheckEntryFollowsItsAction(menu->GetButtons()->Add(), owner, list, false);
    }
    delete owner;
}

}  // namespace
