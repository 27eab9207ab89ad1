// The customizer's settings that its dialogs read: the commands offered for
// new buttons, which button properties and dialog functions are on, the
// dialogs' texts, and the record of one line of the item dialog. They lie
// below both the customizer and its dialogs, which include them.
#pragma once

#include "Classes.h"
#include "TypInfo.h"

class TBasicAction;

// No toolbar holds more entries than this: a stored layout of more is
// refused whole, when read and when written, rather than cut at the bound.
constexpr int kMaxStoredToolBarItems = 10000;

class TATBCommand : public TCollectionItem {
    T_PUBLISHED_CLASS(TATBCommand, TCollectionItem)
    T_PUBLISHED_ACCESS
public:
    explicit TATBCommand(TCollection* Collection) : TCollectionItem(Collection) {}
    ~TATBCommand() override;
    void Assign(TPersistent* Source) override;

    const String& GetCaption() const { return FCaption; }
    // Blanks become underscores: the caption names a glow button made for it.
    void SetCaption(const String& Value);
    int32_t GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(int32_t Value) { FItemIndex = Value; }
    TBasicAction* GetAction() const { return FAction; }
    // Watched through the customizer that holds the command: an action freed
    // elsewhere leaves the command without one, never dangling.
    void SetAction(TBasicAction* Value);
    TNotifyEvent OnExecute;

private:
    friend class TAdvToolBarCustomizer;
    TComponent* Watcher() const;
    String FCaption;
    int32_t FItemIndex = -1;
    TBasicAction* FAction = nullptr;
};

class TATBCommands : public TCollection {
    T_CLASS(TATBCommands, TCollection)
public:
    explicit TATBCommands(TPersistent* AOwner);
    TATBCommand* Add() { return static_cast<TATBCommand*>(TCollection::Add()); }
    TATBCommand* Insert(int Index) { return static_cast<TATBCommand*>(TCollection::Insert(Index)); }
    TATBCommand* GetItem(int Index) const { return static_cast<TATBCommand*>(TCollection::GetItem(Index)); }
    void SetItem(int Index, TATBCommand* Value) { TCollection::SetItem(Index, Value); }
    TNotifyEvent OnChange;

protected:
    TPersistent* GetOwner() const override;

private:
    TPersistent* FOwner;
};

#define ATBC_FLAG(Name, Default)                     \
public:                                              \
    bool Get##Name() const { return F##Name; }       \
    void Set##Name(bool Value) {                     \
        if (F##Name == Value) return;                \
        F##Name = Value;                             \
        if (OnChange) OnChange(this);                \
    }                                                \
                                                     \
private:                                             \
    bool F##Name = Default;

class TButtonProperties : public TPersistent {
    T_PUBLISHED_CLASS(TButtonProperties, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATBC_FLAG(Caption, true)
    ATBC_FLAG(ShowCaption, true)
    ATBC_FLAG(Visible, false)
    ATBC_FLAG(Hint, true)
    ATBC_FLAG(Glyph, true)
};

class TCustomizedOptions : public TPersistent {
    T_PUBLISHED_CLASS(TCustomizedOptions, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;
    ATBC_FLAG(AddButton, true)
    ATBC_FLAG(ReOrder, true)
    ATBC_FLAG(Delete, true)
    ATBC_FLAG(DeleteAll, false)
    ATBC_FLAG(AddSeparator, true)
    ATBC_FLAG(AddGlowButton, true)
    ATBC_FLAG(EditButton, true)
};

#undef ATBC_FLAG

// The dialogs' texts and switches: plain settings.
class TDialogSettings : public TPersistent {
    T_PUBLISHED_CLASS(TDialogSettings, TPersistent)
public:
    void Assign(TPersistent* Source) override;
    String FToolBarLabel = L"ToolBar Items:";
    String FCommandLabel = L"Commands";
    String FCaptionLabel = L"Caption";
    String FGlyphPosLabel = L"Glyph Position";
    String FLargeIconCheck = L"Large Icon";
    String FTopHint = L"Move to Top";
    String FUpHint = L"Move Up";
    String FDownHint = L"Move Down";
    String FBottomHint = L"Move to Bottom";
    String FAddHint = L"Add Item";
    String FAddSeparatorHint = L"Add Separator";
    String FDeleteHint = L"Delete Item";
    String FDeleteAllHint = L"Delete All";
    String FEditHint = L"Edit Item";
    String FCaption = L"Customizer";
    String FButtonEditCaption = L"Customize Button";
    String FButtonEditCaptionLabel = L"Caption";
    String FButtonEditHintLabel = L"Hint";
    String FButtonEditIconLabel = L"Icon";
    String FButtonEditCaptionCheck = L"Show Caption";
    String FButtonEditVisibleCheck = L"Visible";
    String FOKButtonCaption = L"&Ok";
    String FOKButtonHint;
    String FCancelButtonCaption = L"&Cancel";
    String FCancelButtonHint;
    String FResetButtonCaption = L"&Reset";
    String FResetButtonHint;
    String FAddGlowButtonHint = L"Insert GlowButton";
    String FGlyphPositionLeftCaption = L"Left";
    String FGlyphPositionTopCaption = L"Top";
    String FGlyphPositionRightCaption = L"Right";
    String FGlyphPositionBottomCaption = L"Bottom";
    String FGlyphEditNoneIconCaption = L"None";
    bool FEditGlyph = true;
    bool FEditGlyphVisible = true;
    bool FEditCaption = true;
    bool FEditGlyphPosition = true;
    bool FLargeIcon = false;
    String FCustomize = L"Customize";
};

// One entry of the dialog's toolbar item list.
class TATBItemProp : public TObject {
public:
    TObject* FATBItem = nullptr;
    bool FCustomizerCreated = false;
    bool FIsSeparator = false;
    bool FIsATBButton = false;
    int32_t FImageIndex = -1;
    String FCaption;
    bool FShowCaption = false;
    String FHint;
    bool FVisible = true;
    int32_t FCommandID = -1;
    bool FForceImageIndex = false;
    bool FIsGlowButton = false;
};

