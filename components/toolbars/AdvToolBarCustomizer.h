// The toolbar customizer: the commands offered for new buttons, which
// button properties and dialog functions are on, the dialog's texts, and
// the toolbar's base and customized layouts kept in an ini file.
#pragma once

#include "AdvToolBar.h"
#include "AdvToolBarPopup.h"
#include "IniFiles.h"
#include "Lists.h"
#include "TypInfo.h"

#include <unordered_map>
#include <utility>
#include <vector>

class TAdvToolBarCustomizer;

// One C++ type with the platform's OnCanResize event, whose type information it shares.
using TCustomizerCanShowEvent = Delegate<void(TObject* Sender, int32_t& X, int32_t& Y, bool& CanShow)>;

class TATBCommand : public TCollectionItem {
    T_PUBLISHED_CLASS(TATBCommand, TCollectionItem)
    T_PUBLISHED_ACCESS
public:
    explicit TATBCommand(TCollection* Collection) : TCollectionItem(Collection) {}
    void Assign(TPersistent* Source) override;

    const String& GetCaption() const { return FCaption; }
    // Blanks become underscores: the caption names a glow button made for it.
    void SetCaption(const String& Value);
    int32_t GetItemIndex() const { return FItemIndex; }
    void SetItemIndex(int32_t Value) { FItemIndex = Value; }
    TBasicAction* GetAction() const { return FAction; }
    void SetAction(TBasicAction* Value);
    TNotifyEvent OnExecute;

private:
    String FCaption;
    int32_t FItemIndex = -1;
    TBasicAction* FAction = nullptr;
};

class TATBCommands : public TCollection {
    T_CLASS(TATBCommands, TCollection)
public:
    explicit TATBCommands(TAdvToolBarCustomizer* AOwner);
    TATBCommand* Add() { return static_cast<TATBCommand*>(TCollection::Add()); }
    TATBCommand* Insert(int Index) { return static_cast<TATBCommand*>(TCollection::Insert(Index)); }
    TATBCommand* GetItem(int Index) const { return static_cast<TATBCommand*>(TCollection::GetItem(Index)); }
    void SetItem(int Index, TATBCommand* Value) { TCollection::SetItem(Index, Value); }
    TNotifyEvent OnChange;

protected:
    TPersistent* GetOwner() const override;

private:
    TAdvToolBarCustomizer* FOwner;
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

class TCustomizerForm;

// One section of a customizer's ini file, held in memory: read from the file
// in one read, written back in one write. The system's ini functions rewrite
// the whole file for every key written or deleted and take about a second to
// take in a file of a 10 MB line, so a layout read or written through them
// key by key takes minutes on such a file. Reads answer as those functions
// do: the file of a bare name lies in the Windows folder, keys and values
// are trimmed, a value is cut at 2047 characters and loses its quotes, the
// first of two equal keys (or sections) counts, a key without "=" has no
// value; other sections read as empty.
class TCustomizerSection : public TCustomIniFile {
public:
    // An empty section named Section of the file FileName.
    TCustomizerSection(const String& FileName, const String& Section);
    // The section as stored.
    void Load();
    // The section's keys replace the stored ones, the file's other lines
    // stay; without keys the section goes. EIniFileException "Unable to
    // write to <file name>" when the file cannot be written.
    void Save();

    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    void ReadSection(const String& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    void UpdateFile() override { Save(); }
    int KeyCount() const { return static_cast<int>(FKeys.size()); }

private:
    struct TKey {
        String Name;
        String Value;
        bool HasValue;
    };
    bool Mine(const String& Section) const;
    // The file's text and where the section lies in it, from its header
    // line to the next header (First = npos when the file has none); false
    // when a file is there that cannot be read whole.
    bool ReadText(String& Text, size_t& First, size_t& End) const;
    String FPath;
    String FSection;
    std::vector<TKey> FKeys;
    std::unordered_map<String, size_t> FIndex;  // upper-cased name -> entry
};

// The customizer dialog while it is shown, else null: one at a time.
TCustomizerForm* ShownCustomizerForm();

class TAdvToolBarCustomizer : public TComponent, public IAdvToolBarCustomizer {
    T_PUBLISHED_CLASS(TAdvToolBarCustomizer, TComponent)
    T_PUBLISHED_ACCESS
public:
    explicit TAdvToolBarCustomizer(TComponent* AOwner);
    ~TAdvToolBarCustomizer() override;

    virtual void ApplyCustomization();
    // The customizer dialog, modal; OK rebuilds the toolbar from what it
    // wrote, Reset restores the base layout.
    void ShowCustomizeDialog() override;
    // The option drop-down's entry: DialogSettings.Customize.
    String GetCustomizeText() override { return FDialogSettings->FCustomize; }
    virtual void RestoreBaseLayout();
    virtual void SaveBaseLayout();
    void CustomizedToolBarLoaded() override {
        SaveBaseLayout();
        ApplyCustomization();
    }
    TControl* FindToolBarControl(const String& Name) const;

    TAdvToolBar* GetAdvToolBar() const { return FAdvToolBar; }
    void SetAdvToolBar(TAdvToolBar* Value);
    TCustomImageList* GetLargeImages() const { return FLargeImages; }
    void SetLargeImages(TCustomImageList* Value);
    TCustomImageList* GetSmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* Value);
    TATBCommands* GetCommands() const { return FCommands; }
    void SetCommands(TATBCommands* Value) { FCommands->Assign(Value); }
    bool GetEnablePersistence() const { return FEnablePersistence; }
    void SetEnablePersistence(bool Value) { FEnablePersistence = Value; }
    const String& GetFileName() const { return FFileName; }
    void SetFileName(const String& Value);
    TButtonProperties* GetButtonProperties() const { return FButtonProperties; }
    void SetButtonProperties(TButtonProperties* Value) { FButtonProperties->Assign(Value); }
    TDialogSettings* GetDialogSettings() const { return FDialogSettings; }
    void SetDialogSettings(TDialogSettings* Value) { FDialogSettings->Assign(Value); }
    TCustomizedOptions* GetOptions() const { return FOptions; }
    void SetOptions(TCustomizedOptions* Value) { FOptions->Assign(Value); }
    // Controls detached from the toolbar by the customized layout.
    int DeletedItemCount() const { return static_cast<int>(FDeleteItems.size()); }

    TNotifyEvent OnBeforeDisplay;
    TNotifyEvent OnAfterPost;
    TCustomizerCanShowEvent OnCanShow;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool CanStore() const;
    void Nothing(TObject*) {}
    // The steps of ApplyCustomization for the stored entry Index of Section.
    TControl* MakeStoredControl(TCustomIniFile& Ini, const String& Section, int Index, const String& Name,
                                const String& ClassName);
    void ApplyStoredFace(TCustomIniFile& Ini, const String& Section, int Index, TControl* Control);
    void OrderStoredControls(const std::vector<TControl*>& Stored, int GlyphPosition);
    void SetAsideUnstoredControls(size_t StoredCount);
    // The steps of ShowCustomizeDialog.
    void LabelDialog(TCustomizerForm* Dialog);
    void OfferDialogOptions(TCustomizerForm* Dialog);
    TPoint DialogPosition(TCustomizerForm* Dialog);

    bool FEnablePersistence = true;
    String FFileName = L".\\untitled.ini";
    TAdvToolBar* FAdvToolBar = nullptr;
    TATBCommands* FCommands;
    TButtonProperties* FButtonProperties;
    TCustomImageList* FLargeImages = nullptr;
    TCustomizedOptions* FOptions;
    TCustomImageList* FSmallImages = nullptr;
    TDialogSettings* FDialogSettings;
    std::vector<TControl*> FDeleteItems;
};
