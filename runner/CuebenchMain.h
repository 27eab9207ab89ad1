// Cuebench's main window: the script editor and runner. The window owns the
// script model (units and steps) for the life of the program; its controls
// come from its form description (resources/forms/CuebenchMain.form), whose
// events are bound by name to the published handlers below. Every handler
// goes straight to the model and then rebuilds the lists it touched.
#pragma once

#include "ActnList.h"
#include "AdvToolBarForm.h"
#include "CheckLst.h"
#include "CommandCatalogue.h"
#include "Dialogs.h"
#include "Forms.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "StepListDb.h"
#include "Timers.h"
#include "UnitListDb.h"

#include <map>
#include <memory>
#include <vector>

class TAdvComboBox;
class TAdvGlowButton;
class TAdvOfficeCheckBox;
class TAdvSpinEdit;
class TAdvToolBarPager;
class TAdvPage;
class TAdvToolBar;
class TAdvOfficePager;
class TAdvOfficePage;
class TAdvPanel;
class TAdvPreviewMenu;
class TButtonCollectionItem;
// ---------------------------------------------------------------------------
// Rules of the window that need no window.

// The window caption of a script: the file-name part of the path (after the
// last backslash, slash or drive colon) without its extension, then
// " - Tervane Cuebench".
String ScriptCaption(const String& FileName);
// The title of a recent-script entry: the file-name part without extension.
String RecentTitle(const String& Path);
// The entry to delete after a path was put at the head of the recent list:
// the first entry from position 1 on whose path is exactly Path; -1 when none.
int RecentDuplicate(const std::vector<String>& Paths, const String& Path);
// Whether a stored last-script name names a script at all (not empty and no
// wildcard): the open dialog's pattern "*.qvcmds" is none.
bool IsScriptName(const String& Path);
// The unit list's line as the action editor's unit list shows it: cut after
// the first " - " so that the blank before the dash stays ("2: Rack "); a
// line without " - " gives "".
String ActionUnitEntry(const String& UnitLine);
// The lines of an error list entry: its text split at line breaks (CR LF,
// CR or LF); a break at the end starts no line.
std::vector<String> ErrorEntryLines(const String& Text);
// The rows an error list entry takes: the whole text while it has at most
// LinesPerRow lines, else its lines LinesPerRow to a row (each row keeps its
// line breaks, so the rows put together give the text).
std::vector<String> ErrorEntryRows(const String& Text, size_t LinesPerRow);
// The characters the address editor takes: digits, the period, backspace.
bool IsAddressKey(wchar_t Key);
// Whether every character of Text is one the address editor takes (a digit
// or the period): what a paste may put into the address.
bool IsAddressText(const String& Text);
// What an edit put into Before to give After: After less the longest head
// and tail it shares with Before.
String InsertedText(const String& Before, const String& After);
// Whether the 8-bit code page of script files and of the wire holds Text
// exactly (no character becomes a stand-in).
bool FitsScriptText(const String& Text);
// Whether Text, as the user types it, is a whole number from Min to Max
// (decimal digits after an optional minus sign). An empty text, and a lone
// minus sign where Min is below 0, are numbers still being typed.
bool FitsWholeNumber(const String& Text, int64_t Min, int64_t Max);
// Whether an action of that type may hold Value: a value to set is a whole
// number that fits 32 bits (or one still being typed).
bool ValueFitsType(const String& Type, const String& Value);
// Whether After is Before with one run of characters taken out.
bool IsRemoval(const String& Before, const String& After);

// One tick of the step timer.
struct TStepTick {
    uint32_t SecondsLeft = 0;  // after the tick
    bool NextStep = false;     // the running step is over: select Next and run it
    int32_t Next = 0;          // the step to run when NextStep
    bool Finished = false;     // the script ends (no loop after the last step)
};
// SecondsLeft counts the running step down; at its end the next step (after
// Selected) starts, wrapping to step 0 when Loop is on, else the script ends.
TStepTick StepTimerTick(uint32_t SecondsLeft, int32_t Selected, int32_t StepCount, bool Loop);
// The seconds a step is loaded with: 0 for a time that is not positive.
uint32_t StepSeconds(int32_t Seconds);

// ---------------------------------------------------------------------------

// Registers every class the window's form description names, so that none is
// "not found" because the linker dropped it. Called by the program entry and
// by the tests before the window is made.
void RegisterCuebenchClasses();

class TCuebenchFrm : public TAdvToolBarForm {
    T_PUBLISHED_CLASS(TCuebenchFrm, TAdvToolBarForm)
    T_PUBLISHED_ACCESS
public:
    explicit TCuebenchFrm(TComponent* AOwner);
    ~TCuebenchFrm() override;
    void AfterConstruction() override;
    // A window made narrower or lower first takes the room from the step
    // panel and the error list, so that the editors stay whole.
    void Resize() override;

protected:
    // The first time the pointer is over the window, the system is made to
    // build the hourglass cursor (see WndProc in the source).
    void WndProc(TMessage& Message) override;

public:
    // Rebuild the lists from the model, keeping the selection.
    void RefreshUnitList();
    void RefreshStepList();
    // The caption of the script ScriptFileName.
    void UpdateCaption();
    // The caption of a script of that file name (New shows "New Script").
    void ShowCaption(const String& FileName);
    // Switches between the running and the editing display.
    void ShowRunning(bool Running);
    // Enables Run Script (STOP), Run Step and Run Action for the display and
    // the lists.
    void UpdateRunButtons();
    // Fills the step and action editors from the step the list shows.
    void ShowSelectedStep();
    // The action editors as a new script shows them: the first type, no
    // command, an empty value and limits of 0.
    void ResetActionEditors();

    // Command catalogue.
    void ScanUnitTypes();
    void LoadCommandHeader(const String& FileName);

    // Script file commands.
    // Loads the script FileName (empty: an empty script) into the model and
    // the window; it becomes ScriptFileName. The name of no existing file
    // changes nothing at all; a file that cannot be read, is no script, or
    // whose units or steps fail to load is named in a message with the
    // reason and changes nothing else. What the reading of a loaded script
    // skipped goes to the error list. A running script runs on into the
    // loaded one. True when the script was loaded.
    bool LoadScript(const String& FileName);
    bool AskSave();
    void AddRecent(const String& Path);
    // True when the script was saved (or needed no save).
    bool SaveScript();
    bool Modified() const;
    void SetModified(bool Value);

    // The model and the state, for the program's tests.
    TpUnitListDb UnitDb;
    TpStepListDb StepDb{&UnitDb};
    // Paths stay in the system's wide text: the 8-bit code page cannot hold
    // every folder or file name.
    String ScriptFileName;
    AnsiString LoadedUnitType;
    uint32_t SecondsLeft = 0;
    bool Updating = false;
    // The loaded header (the commands of LoadedUnitType).
    TpCommandCatalogue HeaderLines;

    // Controls of the form description.
    TAdvToolBarPager* ToolBarPager = nullptr;
    TAdvPage* ScriptTools = nullptr;
    TAdvPage* UnitsTools = nullptr;
    TAdvPage* ActionTools = nullptr;
    TAdvToolBar* RunToolBar = nullptr;
    TAdvToolBar* StepsToolbar = nullptr;
    TAdvToolBar* UnitsToolbar = nullptr;
    TAdvToolBar* ActionsToolbar = nullptr;
    TAdvGlowButton* RunScriptButton = nullptr;
    TAdvGlowButton* RunStepButton = nullptr;
    TAdvGlowButton* RunActionButton = nullptr;
    TAdvOfficePager* AdvOfficePager = nullptr;
    TAdvOfficePage* StepPage = nullptr;
    TAdvOfficePage* UnitsPage = nullptr;
    TAdvPanel* StepLHPanel = nullptr;
    TAdvPanel* RHPanel = nullptr;
    TListBox* StepList = nullptr;
    TEdit* TitleEdit = nullptr;
    TAdvSpinEdit* TimeEdit = nullptr;
    TLabel* TimeLeft = nullptr;
    TListBox* ActionList = nullptr;
    TAdvComboBox* ActionUnit = nullptr;
    TAdvComboBox* ActionType = nullptr;
    TAdvComboBox* ActionCommand = nullptr;
    TLabel* CommandComment = nullptr;
    TEdit* ActionValue = nullptr;
    TEdit* ActionMinValue = nullptr;
    TEdit* ActionMaxValue = nullptr;
    TLabel* MinValueLabel = nullptr;
    TLabel* MaxValueLabel = nullptr;
    TLabel* NoActions = nullptr;
    TAdvOfficeCheckBox* Loop = nullptr;
    TCheckListBox* UnitCheckList = nullptr;
    TEdit* UnitName = nullptr;
    TAdvComboBox* UnitType = nullptr;
    TEdit* UnitIpAddress = nullptr;
    TEdit* UnitPortNo = nullptr;
    TListBox* ErrorLog = nullptr;
    TTimer* StepTimer = nullptr;
    TTimer* PollTimer = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TSaveDialog* SaveDialog = nullptr;
    TAdvPreviewMenu* PreviewMenu = nullptr;
    TImageList* ToolbarImages = nullptr;
    TActionList* ActionList1 = nullptr;
    TAction* FileNewAction = nullptr;
    TAction* FileOpenAction = nullptr;
    TAction* FileSaveAction = nullptr;
    TAction* StepMoveUpAction = nullptr;
    TAction* StepMoveDownAction = nullptr;
    TAction* UnitMoveUpAction = nullptr;
    TAction* UnitMoveDownAction = nullptr;
    TAction* ActionMoveUpAction = nullptr;
    TAction* ActionMoveDownAction = nullptr;

    // Published handlers (bound by the form description).
    void ToolBarPagerChange(TObject* Sender);
    void AdvOfficePagerChange(TObject* Sender);
    void StepListEnter(TObject* Sender);
    void ActionListEnter(TObject* Sender);

    void ActionUnitChange(TObject* Sender);
    void ActionCommandClick(TObject* Sender);

    void NewScriptButtonClick(TObject* Sender);
    void OpenScriptClick(TObject* Sender);
    void SaveScriptButtonClick(TObject* Sender);
    void LoadRecentClick(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void AdvPreviewMenuButtons0Click(TObject* Sender, TButtonCollectionItem* Button);
    void JvFormStorage1AfterRestorePlacement(TObject* Sender);
    // Keeps the step panel narrow enough to leave the editors room.
    void StepSplitterCanResize(TObject* Sender, int& NewSize, bool& Accept);
    // The widest the step panel may be in the window's present width.
    int32_t StepPanelWidthLimit() const;
    static constexpr int32_t MinStepPanelWidth = 100;
    static constexpr int32_t MinActionListWidth = 100;
    // Keeps the editors above and the error list below the splitter between
    // them from collapsing.
    void HorizontalSplitterCanResize(TObject* Sender, int& NewSize, bool& Accept);
    // The tallest the pager may be in the window's present height.
    int32_t PagerHeightLimit() const;
    // The pager keeps its editors whole (the action editors still fit in
    // their group), the error list a few lines.
    static constexpr int32_t MinPagerHeight = 270;
    static constexpr int32_t MinErrorLogHeight = 40;

    void AddStepButtonClick(TObject* Sender);
    void InsertStepHereClick(TObject* Sender);
    void DuplicateStepButtonClick(TObject* Sender);
    void DeleteStepButtonClick(TObject* Sender);
    void MoveStepUpButtonClick(TObject* Sender);
    void MoveStepDownButtonClick(TObject* Sender);
    void AddActionClick(TObject* Sender);
    void InsertActionHereClick(TObject* Sender);
    void DuplicateActionClick(TObject* Sender);
    void DeleteActionClick(TObject* Sender);
    void MoveActionUpButtonClick(TObject* Sender);
    void MoveActionDownButtonClick(TObject* Sender);
    void TitleEditChange(TObject* Sender);
    void TimeEditChange(TObject* Sender);
    void LoopClick(TObject* Sender);
    void ActionUnitClick(TObject* Sender);
    void ActionTypeClick(TObject* Sender);
    void ActionValueChange(TObject* Sender);
    void ActionMinValueChange(TObject* Sender);
    void ActionMaxValueChange(TObject* Sender);
    void StepListClick(TObject* Sender);
    void ActionListClick(TObject* Sender);
    void StepListKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void ActionListKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void StepListStartDrag(TObject* Sender, TDragObject*& DragObject);
    void StepListDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void StepListDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void ActionListStartDrag(TObject* Sender, TDragObject*& DragObject);
    void ActionListDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void ActionListEndDrag(TObject* Sender, TObject* Target, int X, int Y);

    void RunScriptClick(TObject* Sender);
    void StepTimerTimer(TObject* Sender);
    void RunStepClick(TObject* Sender);
    void RunActionClick(TObject* Sender);
    void PollTimerTimer(TObject* Sender);
    // The error list draws its entries line by line.
    void ErrorLogMeasureItem(TWinControl* Control, int Index, int& Height);
    void ErrorLogDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    // The system keeps an owner-drawn row below 256 pixels.
    static constexpr int32_t MaxErrorRowHeight = 255;

    void AddUnitButtonClick(TObject* Sender);
    void DeleteUnitButtonClick(TObject* Sender);
    void MoveUnitUpButtonClick(TObject* Sender);
    void MoveUnitDownButtonClick(TObject* Sender);
    void UnitCheckListClick(TObject* Sender);
    void UnitCheckListClickCheck(TObject* Sender);
    void UnitCheckListKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void UnitCheckListStartDrag(TObject* Sender, TDragObject*& DragObject);
    void UnitCheckListDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void UnitCheckListEndDrag(TObject* Sender, TObject* Target, int X, int Y);
    void UnitNameChange(TObject* Sender);
    void UnitTypeChange(TObject* Sender);
    void UnitIpAddressChange(TObject* Sender);
    void UnitPortNoChange(TObject* Sender);
    void UnitIpAddressKeyPress(TObject* Sender, wchar_t& Key);

private:
    template <class T>
    T* Find(const wchar_t* Name) const;
    TControl* StepSplitter() const;
    // Cuts the step panel and the pager back to what the window leaves them.
    void FitPanels();
    void BindControls();
    // Posts one action; a request that cannot reach its unit becomes a line
    // of Failures.
    void PostAction(uint32_t Step, uint32_t Action, AnsiString& Failures);
    void ReportFailures(const AnsiString& StepTitle, const AnsiString& Failures);
    // Appends a title entry and a text entry to the error list, widens its
    // horizontal extent to their longest line and scrolls the newest entry
    // into view.
    void AddErrorEntries(const String& Title, const String& Text);
    int32_t ErrorLineHeight();
    // The tallest an error list row may be: every row can be scrolled
    // wholly into view also when the list is at its lowest.
    int32_t ErrorRowLimit();
    int32_t FErrorLogExtent = 0;
    // The drop line of a drag within List, or -1 when the drop is refused.
    int DropLine(TCustomListBox* List, TObject* Source, int X, int Y);
    // The header of LoadedUnitType as it was read: whether it existed and
    // when it was written, so that a changed or newly made header is read
    // again.
    bool HeaderChanged(const AnsiString& UnitType);
    void NoteHeader(const String& FileName);
    // The header file of a unit type, in the start folder.
    String HeaderPath(const AnsiString& Type) const;
    // A field editor's gate: the program's fills and the edits that Fits
    // allows (or that only take characters out) are taken; any other edit is
    // refused: the field gets back the text it held, with the caret where
    // the user typed. True when the field's text is taken.
    bool TakeEdit(TCustomEdit* Field, bool Fits);
    // The last text each gated field took.
    std::map<const TCustomEdit*, String> FTakenText;
    // The narrowest the editors' panel may be (see StepPanelWidthLimit).
    int32_t FEditorsMinWidth = 0;
    bool FHourGlassReady = false;
    int32_t FAlignSlack = 0;
    bool FAlignSlackMeasured = false;
    // The folder the program started in, with a trailing backslash.
    String FStartFolder;
    bool FHeaderExisted = false;
    FILETIME FHeaderTime{};
    // The headers whose skipped lines the error list has shown, with the
    // write time of the header they were found in.
    std::map<String, uint64_t> FReportedHeaders;
    // Set while the running display shows.
    bool FRunning = false;
    // Set while the restore after the first show runs.
    bool FRestoring = false;
};
