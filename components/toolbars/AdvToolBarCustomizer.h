// The toolbar customizer: the commands offered for new buttons, which
// button properties and dialog functions are on, the dialog's texts, and
// the toolbar's base and customized layouts kept in an ini file.
#pragma once

#include "AdvToolBar.h"
#include "AdvToolBarCustomizerValues.h"
#include "AdvToolBarPopup.h"
#include "CustomizerForm.h"
#include "IniFiles.h"
#include "Lists.h"
#include "TypInfo.h"

#include <unordered_map>
#include <utility>
#include <vector>

class TAdvToolBarCustomizer;

// One C++ type with the platform's OnCanResize event, whose type information it shares.
using TCustomizerCanShowEvent = Delegate<void(TObject* Sender, int32_t& X, int32_t& Y, bool& CanShow)>;

class TAdvToolBarCustomizer : public TComponent, public IAdvToolBarCustomizer, public ICustomizerDialogHost {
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
    // Read with the form: a layout file that cannot be read leaves the
    // toolbar as designed and is reported, and the form opens.
    void CustomizedToolBarLoaded() override;
    TControl* FindToolBarControl(const String& Name) const;
    // The ini file's path: a bare file name names a file of the Windows
    // folder, as for the system's ini functions.
    String LayoutFilePath() const override;
    // The section of the customized layout: the component's name.
    String LayoutSection() const override { return GetName(); }
    // The item dialog while this customizer shows it, else null.
    TCustomizerForm* GetShownDialog() const { return FCustomizerForm; }

    TAdvToolBar* GetAdvToolBar() const override { return FAdvToolBar; }
    void SetAdvToolBar(TAdvToolBar* Value);
    TCustomImageList* GetLargeImages() const override { return FLargeImages; }
    void SetLargeImages(TCustomImageList* Value);
    TCustomImageList* GetSmallImages() const { return FSmallImages; }
    void SetSmallImages(TCustomImageList* Value);
    TATBCommands* GetCommands() const override { return FCommands; }
    void SetCommands(TATBCommands* Value) { FCommands->Assign(Value); }
    bool GetEnablePersistence() const override { return FEnablePersistence; }
    void SetEnablePersistence(bool Value) { FEnablePersistence = Value; }
    const String& GetFileName() const override { return FFileName; }
    void SetFileName(const String& Value);
    TButtonProperties* GetButtonProperties() const override { return FButtonProperties; }
    void SetButtonProperties(TButtonProperties* Value) { FButtonProperties->Assign(Value); }
    TDialogSettings* GetDialogSettings() const override { return FDialogSettings; }
    void SetDialogSettings(TDialogSettings* Value) { FDialogSettings->Assign(Value); }
    TCustomizedOptions* GetOptions() const override { return FOptions; }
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
    void LoadLayouts();
    void StoreBaseLayout(TMemIniFile& File);
    // A stored section's ToolBarItemCount (Missing without one) and the
    // indexes of its entries below it that store a class, in order.
    // EIniFileException, before anything changes, when they are more than a
    // toolbar holds.
    struct TStoredEntries {
        int Count = 0;
        std::vector<int> Indexes;
    };
    static TStoredEntries ReadStoredEntries(TMemIniFile& Ini, const String& Section, int Missing);
    void ApplyLayout(TMemIniFile& File, const TStoredEntries& Entries);
    void Nothing(TObject*) {}
    // The steps of ApplyCustomization for the stored entry Index of Section.
    TControl* MakeStoredControl(TCustomIniFile& Ini, const String& Section, int Index, const String& Name,
                                const String& ClassName);
    TControl* TakeBackSetAside(TComponent* Taken, const String& ClassName);
    void ApplyStoredFace(TCustomIniFile& Ini, const String& Section, int Index, TControl* Control);
    void OrderStoredControls(const std::vector<TControl*>& Stored, int GlyphPosition);
    void SetAsideUnstoredControls(size_t StoredCount);
    // The toolbar's controls by upper-cased name, the first of equal names.
    struct TControlsByName {
        std::unordered_map<String, TControl*> Names;
        TControl* Find(const String& Name) const;
        void Add(TControl* Control);
    };
    TControlsByName ControlsByName() const;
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
    // Owned by the customizer while it shows; freed before the customizer's
    // own members go.
    TCustomizerForm* FCustomizerForm = nullptr;
};
