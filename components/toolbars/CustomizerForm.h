// The customizer's item dialog: the toolbar's items with the commands that
// can be added as buttons, reordered, deleted and written to the
// customizer's ini file on OK.
#pragma once

#include "Buttons.h"
#include "Forms.h"
#include "StdCtrls.h"

#include "AdvToolBarCustomizerValues.h"

class TAdvToolBar;
class TCustomImageList;

// What the dialogs read of the customizer that shows them. The customizer
// includes this unit to show its dialogs and implements the interface; this
// unit never includes the customizer's.
class ICustomizerDialogHost {
public:
    virtual TAdvToolBar* GetAdvToolBar() const = 0;
    virtual TATBCommands* GetCommands() const = 0;
    virtual TButtonProperties* GetButtonProperties() const = 0;
    virtual TDialogSettings* GetDialogSettings() const = 0;
    virtual TCustomizedOptions* GetOptions() const = 0;
    virtual TCustomImageList* GetLargeImages() const = 0;
    virtual bool GetEnablePersistence() const = 0;
    virtual const String& GetFileName() const = 0;
    // Where OK writes the layout: the file and the section.
    virtual String LayoutFilePath() const = 0;
    virtual String LayoutSection() const = 0;

protected:
    ~ICustomizerDialogHost() = default;
};

// The editor of one button of the item dialog.
class TCusBtnForm : public TForm {
    T_PUBLISHED_CLASS(TCusBtnForm, TForm)
    T_PUBLISHED_ACCESS
public:
    explicit TCusBtnForm(TComponent* AOwner) : TForm(AOwner) {}
    void AfterConstruction() override;

    ICustomizerDialogHost* FToolBarCustomizer = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* LblBtnCaption = nullptr;
    TEdit* EdtBtnCaption = nullptr;
    TLabel* LblBtnHint = nullptr;
    TEdit* EdtBtnHint = nullptr;
    TLabel* LblGlyph = nullptr;
    TComboBox* CmBxGlyph = nullptr;
    TCheckBox* ChkBtnShowCap = nullptr;
    TCheckBox* ChkBtnVis = nullptr;
    TButton* BtnOk = nullptr;
    TButton* BtnCancel = nullptr;

    void OkBitBtnClick(TObject* Sender);
    void CmBxGlyphDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
};

class TCustomizerForm : public TForm {
    T_PUBLISHED_CLASS(TCustomizerForm, TForm)
    T_PUBLISHED_ACCESS
public:
    explicit TCustomizerForm(TComponent* AOwner);

    void AfterConstruction() override;

    ICustomizerDialogHost* FToolBarCustomizer = nullptr;
    bool GetModified() const { return FModified; }

    void LoadComponents();
    void SetCaption(bool Visible);
    void SetGlyphPosition(bool Visible);
    void ArrangeOptions();
    void UpdateButtons();
    void SetModified();
    // False when nothing could be written (persistence off or no file).
    bool SaveComponents();
    String NewButtonName(std::vector<String>& Taken);
    // An added glow button's name, made from its caption (Text).
    String NewGlowButtonName(const String& Text, std::vector<String>& Taken);
    String NewSeparatorName();
    // Name is held by a component or control of the toolbar, a component of
    // its form, or is among Taken (case ignored).
    bool NameTaken(const String& Name, const std::vector<String>& Taken) const;

    // Controls, bound by name after the description is read.
    TGroupBox* GroupBox1 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TLabel* LblCaption = nullptr;
    TEdit* EdtCaption = nullptr;
    TLabel* LblGlphPos = nullptr;
    TComboBox* CmBxGlphPos = nullptr;
    TCheckBox* ChkLargeIcon = nullptr;
    TLabel* LblCommands = nullptr;
    TListBox* LstBxCommand = nullptr;
    TLabel* LblToolbarItems = nullptr;
    TListBox* LstBxToolBarItems = nullptr;
    TComboBox* CmBxIcon = nullptr;
    TSpeedButton* TopButton = nullptr;
    TSpeedButton* UpButton = nullptr;
    TSpeedButton* DownButton = nullptr;
    TSpeedButton* BottomButton = nullptr;
    TSpeedButton* AddButton = nullptr;
    TSpeedButton* SeparatorButton = nullptr;
    TSpeedButton* DeleteButton = nullptr;
    TSpeedButton* ClearButton = nullptr;
    TSpeedButton* BtnEdit = nullptr;
    TSpeedButton* AddGlowButton = nullptr;
    TButton* BtnOk = nullptr;
    TButton* BtnCancel = nullptr;
    TButton* BtnReset = nullptr;

    // Handlers the description binds.
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void EdtCaptionChange(TObject* Sender);
    void CmBxGlphPosChange(TObject* Sender);
    void ChkLargeIconClick(TObject* Sender);
    void LstBxCommandClick(TObject* Sender);
    void LstBxToolBarItemsClick(TObject* Sender);
    void LstBxToolBarItemsDblClick(TObject* Sender);
    void TopButtonClick(TObject* Sender);
    void UpButtonClick(TObject* Sender);
    void DownButtonClick(TObject* Sender);
    void BottomButtonClick(TObject* Sender);
    void AddButtonClick(TObject* Sender);
    void AddGlowButtonClick(TObject* Sender);
    void SeparatorButtonClick(TObject* Sender);
    void DeleteButtonClick(TObject* Sender);
    void ClearButtonClick(TObject* Sender);
    void BtnEditClick(TObject* Sender);
    void OkBitBtnClick(TObject* Sender);
    void LstBxToolBarItemsDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void CmBxIconDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void LstBxToolBarItemsDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void LstBxToolBarItemsDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void LstBxToolBarItemsMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The button editor while it is open (tests drive it).
    TCusBtnForm* GetButtonEditor() const { return FButtonEditor; }

protected:
    // A toolbar control freed while the dialog shows takes its line along.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TCusBtnForm* FButtonEditor = nullptr;
    TATBItemProp* Record(int Index) const;
    void DeleteLine(int Index);
    void AddCommand(bool Glow);
    void InsertLine(const String& Text, TATBItemProp* Prop);

    bool FModified = false;
    bool FLoading = false;
    bool FCanEditBtn = false;
};
