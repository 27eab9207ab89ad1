// A form that keeps a list the way the main window keeps its recent scripts:
// a collection of entries, each a title and the path it opens, stored through
// a form storage below "ListFrm\". The list saver program and the form
// storage tests both make it, so that what one program saves the other reads
// the same way.
#pragma once

#include "Forms.h"
#include "JvFormPlacement.h"

class TRecentEntry : public TCollectionItem {
    T_PUBLISHED_CLASS(TRecentEntry, TCollectionItem)
public:
    explicit TRecentEntry(TCollection* C) : TCollectionItem(C) {}
    String Title;
    String Path;
};

class TRecentHolder : public TComponent {
    T_PUBLISHED_CLASS(TRecentHolder, TComponent)
public:
    explicit TRecentHolder(TComponent* AOwner);
    ~TRecentHolder() override;
    TCollection* GetItems() const { return FItems; }
    void SetItems(TCollection* Value) { FItems->Assign(Value); }

private:
    TCollection* FItems;
};

struct TRecentListForm {
    // Saves and restores only when asked: nothing is hooked to the form.
    explicit TRecentListForm(TJvCustomAppStorage* Storage);
    ~TRecentListForm();

    // The list that program Program saves in its round Round: 2 to 5
    // entries (the number follows the round, so that a shorter list follows
    // a longer one), each titled and pathed by program, round and index.
    void Fill(wchar_t Program, int Round);
    // Empty when the list is nothing or one program's whole list of one
    // round; otherwise the list as it stands.
    String Fault() const;

    TForm* Form;
    TRecentHolder* Recent;
    TJvFormStorage* FormStorage;
};
