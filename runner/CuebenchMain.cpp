#include "CuebenchMain.h"

#include "AdvCombo.h"
#include "AdvGlowButton.h"
#include "AdvOfficeButtons.h"
#include "AdvOfficePager.h"
#include "AdvPanel.h"
#include "AdvPreviewMenu.h"
#include "AdvShapeButton.h"
#include "AdvSpin.h"
#include "AdvToolBar.h"
#include "AdvToolBarPager.h"
#include "FoundationClasses.h"
#include "IniFiles.h"
#include "JvFormPlacement.h"
#include "OfficeClasses.h"
#include "RibbonClasses.h"
#include "ScriptFile.h"
#include "SysUtils.h"
#include "ToolbarClasses.h"
#include "ToolbarImages.h"
#include "TypInfo.h"

#include <algorithm>
#include <climits>

// ---------------------------------------------------------------------------
// Rules

namespace {

const wchar_t* const CaptionSuffix = L" - Tervane Cuebench";

// The file-name part of a path without its extension.
String BareFileName(const String& Path) {
    size_t delim = Path.find_last_of(L"\\/:");
    String name = delim == String::npos ? Path : Path.substr(delim + 1);
    size_t dot = name.rfind(L'.');
    if (dot != String::npos) name.erase(dot);
    return name;
}

}  // namespace

String ScriptCaption(const String& FileName) { return BareFileName(FileName) + CaptionSuffix; }

String RecentTitle(const String& Path) { return BareFileName(Path); }

int RecentDuplicate(const std::vector<String>& Paths, const String& Path) {
    for (size_t i = 1; i < Paths.size(); ++i)
        if (Paths[i] == Path) return static_cast<int>(i);
    return -1;
}

bool IsScriptName(const String& Path) { return !Path.empty() && Path.find_first_of(L"*?") == String::npos; }

String ActionUnitEntry(const String& UnitLine) {
    size_t p = UnitLine.find(L" - ");
    return p == String::npos ? String() : UnitLine.substr(0, p + 1);
}

bool IsAddressKey(wchar_t Key) { return (Key >= L'0' && Key <= L'9') || Key == L'.' || Key == L'\b'; }

bool IsAddressText(const String& Text) {
    return std::all_of(Text.begin(), Text.end(), [](wchar_t c) { return c != L'\b' && IsAddressKey(c); });
}

String InsertedText(const String& Before, const String& After) {
    size_t head = 0, least = std::min(Before.size(), After.size());
    while (head < least && Before[head] == After[head]) ++head;
    size_t tail = 0;
    while (tail < least - head && Before[Before.size() - 1 - tail] == After[After.size() - 1 - tail]) ++tail;
    return After.substr(head, After.size() - head - tail);
}

bool FitsScriptText(const String& Text) {
    if (Text.empty()) return true;
    int size = static_cast<int>(Text.size());
    // A UTF-8 code page takes no stand-in question; the way back shows what
    // it could not hold.
    bool utf8 = GetACP() == CP_UTF8;
    BOOL standIn = FALSE;
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int n = WideCharToMultiByte(CP_ACP, flags, Text.data(), size, nullptr, 0, nullptr, utf8 ? nullptr : &standIn);
    if (n <= 0 || standIn) return false;
    std::string bytes(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, flags, Text.data(), size, bytes.data(), n, nullptr, utf8 ? nullptr : &standIn);
    if (standIn) return false;
    return AnsiToString(bytes) == Text;
}

bool FitsWholeNumber(const String& Text, int64_t Min, int64_t Max) {
    size_t i = 0;
    if (!Text.empty() && Text[0] == L'-') {
        if (Min >= 0) return false;
        i = 1;
    }
    if (i == Text.size()) return true;  // still being typed
    int64_t magnitude = 0;
    for (; i < Text.size(); ++i) {
        if (Text[i] < L'0' || Text[i] > L'9') return false;
        magnitude = magnitude * 10 + (Text[i] - L'0');
        // Beyond every range a field has: no need to read on.
        if (magnitude > (int64_t(1) << 40)) return false;
    }
    int64_t value = Text[0] == L'-' ? -magnitude : magnitude;
    return value >= Min && value <= Max;
}

bool ValueFitsType(const String& Type, const String& Value) {
    // A value to set goes on the wire as a signed 32-bit number.
    return Type != L"SetValue" || FitsWholeNumber(Value, INT32_MIN, INT32_MAX);
}

bool IsRemoval(const String& Before, const String& After) {
    if (After.size() >= Before.size()) return false;
    size_t head = 0;
    while (head < After.size() && After[head] == Before[head]) ++head;
    size_t tail = After.size() - head;
    return Before.compare(Before.size() - tail, tail, After, head, tail) == 0;
}

uint32_t StepSeconds(int32_t Seconds) { return Seconds > 0 ? static_cast<uint32_t>(Seconds) : 0; }

TStepTick StepTimerTick(uint32_t SecondsLeft, int32_t Selected, int32_t StepCount, bool Loop) {
    TStepTick tick;
    if (SecondsLeft > 1) {
        tick.SecondsLeft = SecondsLeft - 1;
        return tick;
    }
    tick.SecondsLeft = 0;
    int32_t next = Selected + 1;
    if (next >= StepCount) {
        next = 0;
        if (!Loop) {
            tick.Finished = true;
            return tick;
        }
    }
    tick.NextStep = true;
    tick.Next = next;
    return tick;
}

// ---------------------------------------------------------------------------

namespace {


// The full path of a recent-script entry: the title of its office hint.
String RecentPath(TAdvPreviewSubMenuItem* Item) { return Item->GetOfficeHint()->GetTitle(); }

int FindExact(TStrings* Items, const String& Text) {
    for (int32_t i = 0; i < Items->Count(); ++i)
        if (SameText(Items->Strings(i), Text)) return i;
    return -1;
}

// The list's selection; -1 for none.
int32_t Selected(TCustomListBox* List) { return List->GetItemIndex(); }
uint32_t Index(int32_t Selection) { return static_cast<uint32_t>(Selection); }

// Selects Index, or the nearest line before it when there is none.
void SelectNearest(TCustomListBox* List, int32_t Index) {
    List->SetItemIndex(Index);
    while (List->GetItemIndex() < 0 && Index > 0 && List->GetItems()->Count() > 0) List->SetItemIndex(--Index);
}

// An editor that takes no input looks it: a disabled edit would otherwise keep
// its window colour and look ready for typing.
void ShowEditable(TWinControl* Editor, bool Editable) {
    Editor->SetEnabled(Editable);
    Editor->SetColor(Editable ? clWindow : clBtnFace);
}

class TCursorScope {
public:
    TCursorScope() : FOld(Screen->GetCursor()) { Screen->SetCursor(crHourGlass); }
    ~TCursorScope() { Screen->SetCursor(FOld); }

private:
    TCursor FOld;
};

}  // namespace

// ---------------------------------------------------------------------------
// Construction

TCuebenchFrm::TCuebenchFrm(TComponent* AOwner) : TAdvToolBarForm(AOwner) {}

TCuebenchFrm::~TCuebenchFrm() = default;

template <class T>
T* TCuebenchFrm::Find(const wchar_t* Name) const {
    T* c = dynamic_cast<T*>(FindComponent(Name));
    if (!c) throw EComponentError(Format(L"%s is missing from the main window's description", {Name}));
    return c;
}

TControl* TCuebenchFrm::StepSplitter() const { return Find<TControl>(L"StepSplitter"); }

void TCuebenchFrm::BindControls() {
    ToolBarPager = Find<TAdvToolBarPager>(L"ToolBarPager");
    ScriptTools = Find<TAdvPage>(L"ScriptTools");
    UnitsTools = Find<TAdvPage>(L"UnitsTools");
    ActionTools = Find<TAdvPage>(L"ActionTools");
    RunToolBar = Find<TAdvToolBar>(L"RunToolBar");
    StepsToolbar = Find<TAdvToolBar>(L"StepsToolbar");
    UnitsToolbar = Find<TAdvToolBar>(L"UnitsToolbar");
    ActionsToolbar = Find<TAdvToolBar>(L"ActionsToolbar");
    RunScriptButton = Find<TAdvGlowButton>(L"RunScriptButton");
    RunStepButton = Find<TAdvGlowButton>(L"RunStepButton");
    RunActionButton = Find<TAdvGlowButton>(L"RunActionButton");
    AdvOfficePager = Find<TAdvOfficePager>(L"AdvOfficePager");
    StepPage = Find<TAdvOfficePage>(L"StepPage");
    UnitsPage = Find<TAdvOfficePage>(L"UnitsPage");
    StepLHPanel = Find<TAdvPanel>(L"StepLHPanel");
    RHPanel = Find<TAdvPanel>(L"RHPanel");
    StepList = Find<TListBox>(L"StepList");
    TitleEdit = Find<TEdit>(L"TitleEdit");
    TimeEdit = Find<TAdvSpinEdit>(L"TimeEdit");
    TimeLeft = Find<TLabel>(L"TimeLeft");
    ActionList = Find<TListBox>(L"ActionList");
    ActionUnit = Find<TAdvComboBox>(L"ActionUnit");
    ActionType = Find<TAdvComboBox>(L"ActionType");
    ActionCommand = Find<TAdvComboBox>(L"ActionCommand");
    CommandComment = Find<TLabel>(L"CommandComment");
    ActionValue = Find<TEdit>(L"ActionValue");
    ActionMinValue = Find<TEdit>(L"ActionMinValue");
    ActionMaxValue = Find<TEdit>(L"ActionMaxValue");
    MinValueLabel = Find<TLabel>(L"MinValueLabel");
    MaxValueLabel = Find<TLabel>(L"MaxValueLabel");
    NoActions = Find<TLabel>(L"NoActions");
    Loop = Find<TAdvOfficeCheckBox>(L"Loop");
    UnitCheckList = Find<TCheckListBox>(L"UnitCheckList");
    UnitName = Find<TEdit>(L"UnitName");
    UnitType = Find<TAdvComboBox>(L"UnitType");
    UnitIpAddress = Find<TEdit>(L"UnitIpAddress");
    UnitPortNo = Find<TEdit>(L"UnitPortNo");
    ErrorLog = Find<TListBox>(L"ErrorLog");
    StepTimer = Find<TTimer>(L"StepTimer");
    PollTimer = Find<TTimer>(L"PollTimer");
    OpenDialog = Find<TOpenDialog>(L"OpenDialog");
    SaveDialog = Find<TSaveDialog>(L"SaveDialog");
    PreviewMenu = Find<TAdvPreviewMenu>(L"PreviewMenu");
    ToolbarImages = Find<TImageList>(L"ToolbarImages");
    ActionList1 = Find<TActionList>(L"ActionList1");
    FileNewAction = Find<TAction>(L"FileNewAction");
    FileOpenAction = Find<TAction>(L"FileOpenAction");
    FileSaveAction = Find<TAction>(L"FileSaveAction");
    StepMoveUpAction = Find<TAction>(L"StepMoveUpAction");
    StepMoveDownAction = Find<TAction>(L"StepMoveDownAction");
    UnitMoveUpAction = Find<TAction>(L"UnitMoveUpAction");
    UnitMoveDownAction = Find<TAction>(L"UnitMoveDownAction");
    ActionMoveUpAction = Find<TAction>(L"ActionMoveUpAction");
    ActionMoveDownAction = Find<TAction>(L"ActionMoveDownAction");
}

void TCuebenchFrm::AfterConstruction() {
    TAdvToolBarForm::AfterConstruction();  // reads the form description
    BindControls();
    // The images are drawn here rather than stored with the description.
    if (ToolbarImages->GetCount() == 0) DrawToolbarImages(ToolbarImages);
    auto* disabled = Find<TImageList>(L"ToolbarDisabledImages");
    if (disabled->GetCount() == 0) DrawDisabledToolbarImages(disabled);
    ScriptTools->SetPageIndex(0);
    // Already the first page after reading: choosing it again would place
    // the tabs, which asks for the pager's window before the form shows.
    if (AdvOfficePager->GetActivePageIndex() != 0) AdvOfficePager->SetActivePageIndex(0);
    // Headers lie where the program started; the file dialogs change the
    // current folder, so it is taken now, once.
    FStartFolder = GetCurrentDir();
    if (!FStartFolder.empty() && FStartFolder.back() != L'\\') FStartFolder += L'\\';
    StepDb.Catalogues().SetFolder(FStartFolder);
    ScanUnitTypes();
    // The editors' panel is as narrow as it may get when its action list is
    // MinActionListWidth wide.
    // What the page's alignment keeps beside the panels, and the narrowest
    // window, are measured on the windows when they are made (FitPanels):
    // asking for client areas now would make them before the form shows.
    FEditorsMinWidth = RHPanel->GetWidth() - std::max(0, ActionList->GetWidth() - MinActionListWidth);
    // The gated fields start from their designed texts.
    for (TCustomEdit* field : std::initializer_list<TCustomEdit*>{TitleEdit, TimeEdit, ActionValue, ActionMinValue,
                                                                  ActionMaxValue, UnitName, UnitIpAddress})
        FTakenText[field] = field->GetText();
    // Without a script the editors are as New leaves them: there is no step
    // for what is typed there to go to.
    StepListClick(StepList);
    ResetActionEditors();
}

bool TCuebenchFrm::TakeEdit(TCustomEdit* Field, bool Fits) {
    String text = Field->GetText();
    String& taken = FTakenText[Field];
    if (Updating || Fits || IsRemoval(taken, text)) {
        taken = text;
        return true;
    }
    // What was typed or pasted goes; the caret stays before it.
    int32_t added = static_cast<int32_t>(text.size()) - static_cast<int32_t>(taken.size());
    int32_t caret = std::clamp(Field->GetSelStart() - std::max(0, added), 0, static_cast<int32_t>(taken.size()));
    String back = taken;
    Updating = true;
    Field->SetText(back);
    Updating = false;
    Field->SetSelStart(caret);
    MessageBeep(MB_OK);
    return false;
}

// ---------------------------------------------------------------------------
// Lists, caption, pagers

void TCuebenchFrm::RefreshUnitList() {
    int32_t index = Selected(UnitCheckList);
    if (index < 0) index = 0;
    UnitCheckList->GetItems()->BeginUpdate();
    UnitCheckList->GetItems()->Clear();
    ActionUnit->GetItems()->Clear();
    for (uint32_t i = 0; i < UnitDb.Count(); ++i) {
        String line = AnsiToString(UnitDb.UnitText(i));
        int32_t n = UnitCheckList->GetItems()->Add(line);
        UnitCheckList->SetChecked(n, UnitDb.IsEnabled(i));
        ActionUnit->GetItems()->Add(ActionUnitEntry(line));
    }
    UnitCheckList->GetItems()->EndUpdate();
    SelectNearest(UnitCheckList, index);
    UnitCheckListClick(UnitCheckList);
    StepListClick(StepList);
}

void TCuebenchFrm::RefreshStepList() {
    int32_t index = Selected(StepList);
    if (index < 0) index = 0;
    TStrings* items = StepList->GetItems();
    items->BeginUpdate();
    items->Clear();
    for (uint32_t i = 0; i < StepDb.Count(); ++i) items->Add(AnsiToString(StepDb.StepText(i)));
    items->EndUpdate();
    SelectNearest(StepList, index);
    StepListClick(StepList);
}

void TCuebenchFrm::UpdateCaption() { ShowCaption(ScriptFileName); }

void TCuebenchFrm::ShowCaption(const String& FileName) {
    ToolBarPager->GetCaption()->SetCaption(ScriptCaption(FileName));
    SetCaption(ToolBarPager->GetCaption()->GetCaption());
}

void TCuebenchFrm::ToolBarPagerChange(TObject*) {
    // The Actions page has no office page: an index out of range is ignored.
    AdvOfficePager->SetActivePageIndex(ToolBarPager->GetActivePageIndex());
}

void TCuebenchFrm::AdvOfficePagerChange(TObject*) {
    int index = AdvOfficePager->GetActivePageIndex();
    ToolBarPager->SetActivePageIndex(index);
    ActionTools->SetTabVisible(index == 0);
}

void TCuebenchFrm::StepListEnter(TObject*) { ToolBarPager->SetActivePage(ScriptTools); }

void TCuebenchFrm::ActionListEnter(TObject*) { ToolBarPager->SetActivePage(ActionTools); }

// ---------------------------------------------------------------------------
// Command catalogue

String TCuebenchFrm::HeaderPath(const AnsiString& Type) const {
    return FStartFolder + AnsiToString(TpCommandCatalogues::HeaderFileName(Type));
}

void TCuebenchFrm::ScanUnitTypes() {
    // Called once, when the window is made: the unit types are not looked
    // for again while the program runs.
    TStrings* items = UnitType->GetItems();
    items->BeginUpdate();
    items->Clear();
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((FStartFolder + L"Te*Api.h").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            String name = data.cFileName;
            // "TeApi.h" would name the empty unit type, which a script file
            // reads back as "Qv": a unit given it would change type at the
            // next open, so it is not offered.
            if (name.size() > 7) items->Add(name.substr(2, name.size() - 7));
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    items->EndUpdate();
    UnitType->SetItemIndex(items->Count() > 0 ? 0 : -1);
}

void TCuebenchFrm::NoteHeader(const String& FileName) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    FHeaderExisted = GetFileAttributesExW(FileName.c_str(), GetFileExInfoStandard, &data) != 0;
    FHeaderTime = FHeaderExisted ? data.ftLastWriteTime : FILETIME{};
}

bool TCuebenchFrm::HeaderChanged(const AnsiString& Type) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    String name = HeaderPath(Type);
    bool exists = GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data) != 0;
    if (exists != FHeaderExisted) return true;
    return exists && CompareFileTime(&data.ftLastWriteTime, &FHeaderTime) != 0;
}

void TCuebenchFrm::LoadCommandHeader(const String& FileName) {
    NoteHeader(FileName);
    HeaderLines.LoadFromFile(FileName);
    // Command lines a script cannot use are not offered; the error list says
    // which, once for each state of the header file.
    uint64_t written = (uint64_t(FHeaderTime.dwHighDateTime) << 32) | FHeaderTime.dwLowDateTime;
    auto reported = FReportedHeaders.find(FileName);
    if (!HeaderLines.Skipped().empty() && (reported == FReportedHeaders.end() || reported->second != written)) {
        AnsiString lines;
        for (const AnsiString& skipped : HeaderLines.Skipped()) lines += skipped + "\r\n";
        AddErrorEntries(L"Header: " + FileName, L"Commands not offered:\r\n" + AnsiToString(lines));
    }
    FReportedHeaders[FileName] = written;
    TStrings* items = ActionCommand->GetItems();
    items->BeginUpdate();
    items->Clear();
    for (const TpCommandName& n : HeaderLines.Names())
        items->AddObject(AnsiToString(n.Name), reinterpret_cast<TObject*>(static_cast<intptr_t>(n.Line)));
    items->EndUpdate();
    ActionCommand->SetSorted(true);
    // Requests take their ids from the model's catalogues: they read the
    // header again too.
    StepDb.Catalogues().Clear();
}

void TCuebenchFrm::ActionUnitChange(TObject*) {
    AnsiString type = UnitDb.UnitType(Index(ActionUnit->GetItemIndex()));
    if (type == LoadedUnitType && !HeaderChanged(type)) return;
    if (!type.empty()) LoadCommandHeader(HeaderPath(type));
    LoadedUnitType = type;
}

void TCuebenchFrm::ActionCommandClick(TObject*) {
    int32_t s = Selected(StepList), a = Selected(ActionList), c = ActionCommand->GetItemIndex();
    if (Updating || s < 0 || a < 0 || c < 0) return;
    StepDb.SetActionCommand(Index(s), Index(a), StringToAnsi(ActionCommand->GetItems()->Strings(c)));
    size_t line = static_cast<size_t>(reinterpret_cast<intptr_t>(ActionCommand->GetItems()->Objects(c)));
    if (line < HeaderLines.Lines().size()) CommandComment->SetCaption(AnsiToString(HeaderLines.Lines()[line].Text));
    ActionList->GetItems()->SetStrings(a, AnsiToString(StepDb.ActionText(Index(s), Index(a))));
    ActionList->SetItemIndex(a);
    SetModified(true);
}

// ---------------------------------------------------------------------------
// Script file commands

bool TCuebenchFrm::Modified() const { return FileSaveAction->GetEnabled(); }

void TCuebenchFrm::SetModified(bool Value) { FileSaveAction->SetEnabled(Value); }

bool TCuebenchFrm::LoadScript(const String& FileName) {
    if (!FileName.empty() && !FileExists(FileName)) return false;
    String refusal;
    std::vector<String> problems;
    {
        TCursorScope cursor;
        if (!FileName.empty()) {
            // A script is taken whole or not at all: units and steps that did
            // not both load leave the window's script as it was.
            if (!LoadScriptFile(FileName, UnitDb, StepDb, &refusal, &problems) && refusal.empty())
                refusal = L"Couldn't load the script";
        } else {
            UnitDb.Clear();
            UnitDb.SavedCount = 0;
            StepDb.Clear();
            StepDb.SavedCount = 0;
            StepDb.Loop = false;
            StepDb.Repeat = 0;
        }
    }
    if (!refusal.empty()) {
        // The script in the window, its name and its modified state stay: a
        // save must not write them over a file that was never read.
        if (refusal.find(FileName) == String::npos) refusal = FileName + L": " + refusal;
        MessageDlg(refusal, mtError, {mbOK}, 0);
        return false;
    }
    {
        TCursorScope cursor;
        // A running script goes on: its next step is taken from the script
        // loaded now.
        ScriptFileName = FileName;
        SetModified(false);
        UpdateCaption();
        RefreshUnitList();
        Loop->SetChecked(StepDb.GetLoop());
        // The step selected before stays selected (the nearest one before
        // it when the new script has fewer steps).
        RefreshStepList();
    }
    // What the reading skipped is told once, now, so that the user knows
    // before a save writes the script back without it.
    if (!problems.empty()) {
        String text;
        for (const String& line : problems) text += line + L"\r\n";
        AddErrorEntries(L"Script: " + FileName, text);
    }
    return true;
}

bool TCuebenchFrm::AskSave() {
    TFreeGuard guard(this);
    int answer = MessageDlg(L"File changed.\nSave File?", mtConfirmation, mbYesNoCancel, 0);
    // A window freed while the question was open has nothing left to do.
    if (guard.Freed()) return false;
    switch (answer) {
    case mrYes:
        // Only a script that is safely written lets the waiting command on.
        return SaveScript();
    case mrNo:
        return true;
    default:
        return false;
    }
}

void TCuebenchFrm::NewScriptButtonClick(TObject*) {
    if (Modified() && !AskSave()) return;
    LoadScript(String());
    ShowCaption(L"New Script");
    OpenDialog->SetFileName(String());
    SetModified(true);
    ResetActionEditors();
}

void TCuebenchFrm::ResetActionEditors() {
    // Nothing is selected, so the change handlers would do nothing; they
    // take the texts as the program's fills.
    bool was = Updating;
    Updating = true;
    ActionType->SetItemIndex(0);
    ActionCommand->SetItemIndex(-1);
    // The comment is the chosen command's: with none chosen, none.
    CommandComment->SetCaption(String());
    ActionValue->SetText(String());
    ActionMinValue->SetText(L"0");
    ActionMaxValue->SetText(L"0");
    Updating = was;
}

void TCuebenchFrm::OpenScriptClick(TObject*) {
    if (Modified() && !AskSave()) return;
    // A cancelled dialog leaves the script and its modified state alone.
    TFreeGuard guard(this);
    bool chosen = OpenDialog->Execute();
    if (guard.Freed() || !chosen || OpenDialog->GetFileName().empty()) return;
    String name = OpenDialog->GetFileName();
    // The dialog's name is the last script, stored at close and opened at
    // the next start: until a file is taken it names the script still shown.
    OpenDialog->SetFileName(ScriptFileName);
    if (!FileExists(name)) {
        MessageDlg(L"Could not open " + name, mtError, {mbOK}, 0);
        return;
    }
    // A file that is not taken is not offered again as a recent script.
    if (LoadScript(name)) AddRecent(ScriptFileName);
}

bool TCuebenchFrm::SaveScript() {
    String name = ScriptFileName;
    if (name.empty()) {
        SaveDialog->SetFileName(String());
        // A new script goes onto an existing file only when the user says
        // so; No shows the dialog again.
        while (name.empty()) {
            TFreeGuard guard(this);
            bool chosen = SaveDialog->Execute();
            if (guard.Freed() || !chosen || SaveDialog->GetFileName().empty()) return false;
            String chosenName = SaveDialog->GetFileName();
            if (FileExists(chosenName)) {
                int answer = MessageDlg(chosenName + L" already exists.\nDo you want to replace it?", mtConfirmation,
                                        {mbYes, mbNo}, 0);
                if (guard.Freed()) return false;
                if (answer != mrYes) continue;
            }
            name = chosenName;
        }
    }
    bool saved;
    String error;
    {
        TCursorScope cursor;
        saved = SaveScriptFile(name, UnitDb, StepDb, &error);
    }
    if (!saved) {
        // The script keeps the name it had (none for a new one), so that the
        // next save asks for a name again.
        MessageDlg(error, mtError, {mbOK}, 0);
        return false;
    }
    if (name != ScriptFileName) {
        ScriptFileName = name;
        UpdateCaption();
    }
    SetModified(false);
    return true;
}

void TCuebenchFrm::SaveScriptButtonClick(TObject*) { SaveScript(); }

void TCuebenchFrm::AddRecent(const String& Path) {
    TAdvPreviewSubMenuItems* items = PreviewMenu->GetSubMenuItems();
    // A copy: the path may be held by an entry this deletes.
    const String path = Path;
    TAdvPreviewSubMenuItem* item = items->Insert(0);
    item->SetTitle(RecentTitle(path));
    item->GetOfficeHint()->SetTitle(path);
    item->OnClick = MakeEvent(this, &TCuebenchFrm::LoadRecentClick);
    std::vector<String> paths;
    for (int i = 0; i < items->Count(); ++i) paths.push_back(RecentPath(items->Items(i)));
    int duplicate = RecentDuplicate(paths, path);
    if (duplicate >= 0) items->Delete(duplicate);
    OpenDialog->SetFileName(path);
}

void TCuebenchFrm::LoadRecentClick(TObject* Sender) {
    auto* item = dynamic_cast<TAdvPreviewSubMenuItem*>(Sender);
    if (!item || item->GetCollection() != PreviewMenu->GetSubMenuItems()) return;
    String path = RecentPath(item);
    if (Modified() && !AskSave()) return;
    if (!FileExists(path)) {
        MessageDlg(L"Could not open " + path, mtError, {mbOK}, 0);
        return;
    }
    if (LoadScript(path)) AddRecent(path);
}

void TCuebenchFrm::FormCloseQuery(TObject*, bool& CanClose) {
    if (Modified() && !AskSave()) CanClose = false;
}

void TCuebenchFrm::FormClose(TObject*, TCloseAction&) { Application->Restore(); }

void TCuebenchFrm::AdvPreviewMenuButtons0Click(TObject*, TButtonCollectionItem*) { Close(); }

int32_t TCuebenchFrm::StepPanelWidthLimit() const {
    // The step panel and the editors share the page's width beside the
    // splitter.
    int32_t room = StepPage->GetClientWidth() - StepSplitter()->GetWidth() - FAlignSlack - FEditorsMinWidth;
    return std::max(MinStepPanelWidth, room);
}

void TCuebenchFrm::StepSplitterCanResize(TObject*, int& NewSize, bool&) {
    NewSize = std::min(NewSize, StepPanelWidthLimit());
}

int32_t TCuebenchFrm::PagerHeightLimit() const {
    // The pager and the error list share what lies between the ribbon, the
    // splitter and the status bar. Measured between those edges: the list's
    // own height stops at nothing when the window shrinks by more than it had.
    int32_t room = Find<TControl>(L"AdvOfficeStatusBar1")->GetTop() - Find<TControl>(L"HorizontalSplitter")->GetHeight() -
                   AdvOfficePager->GetTop() - MinErrorLogHeight;
    return std::max(MinPagerHeight, room);
}

void TCuebenchFrm::HorizontalSplitterCanResize(TObject*, int& NewSize, bool&) {
    NewSize = std::clamp(NewSize, MinPagerHeight, PagerHeightLimit());
}

void TCuebenchFrm::FitPanels() {
    if (!StepLHPanel || !AdvOfficePager || !ErrorLog) return;  // before the description is read
    // Until the window is made the sizes are still being read and placed;
    // its first WM_SIZE fits them.
    if (!HandleAllocated()) return;
    if (!FAlignSlackMeasured) {
        // What the page's alignment keeps beside the two panels and the
        // splitter.
        FAlignSlackMeasured = true;
        FAlignSlack = std::max(0, StepPage->GetClientWidth() - StepSplitter()->GetWidth() - StepLHPanel->GetWidth() -
                                      RHPanel->GetWidth());
    }
    if (FEditorsMinWidth > 0) {
        // The narrowest window: what lies around the step page, the step
        // panel at its narrowest, the splitter and the editors at theirs.
        int32_t outside = GetWidth() - StepPage->GetClientWidth();
        int32_t least = outside + FAlignSlack + MinStepPanelWidth + StepSplitter()->GetWidth() + FEditorsMinWidth;
        if (StepPage->GetClientWidth() > 0 && GetConstraints()->GetMinWidth() != least)
            GetConstraints()->SetMinWidth(least);
    }
    if (StepLHPanel->GetWidth() > StepPanelWidthLimit()) StepLHPanel->SetWidth(StepPanelWidthLimit());
    if (StepLHPanel->GetWidth() < MinStepPanelWidth) StepLHPanel->SetWidth(MinStepPanelWidth);
    int32_t h = std::clamp(AdvOfficePager->GetHeight(), MinPagerHeight, PagerHeightLimit());
    if (h != AdvOfficePager->GetHeight()) AdvOfficePager->SetHeight(h);
}

void TCuebenchFrm::WndProc(TMessage& Message) {
    // Only a cursor question is looked at after the inherited handling,
    // which frees nothing for it.
    bool first = Message.Msg == WM_SETCURSOR && !FHourGlassReady;
    TAdvToolBarForm::WndProc(Message);
    if (!first) return;
    FHourGlassReady = true;
    // The window system builds a cursor's image the first time it is set
    // while the pointer is over one of the program's windows, which costs
    // several milliseconds. A script load sets the hourglass and would pay
    // that on the first load only: the first time the pointer comes over
    // the window it is set and, at once, the cursor just set put back, so
    // the hourglass is made ready without being seen.
    HCURSOR shown = ::GetCursor();
    ::SetCursor(Screen->GetCursors(crHourGlass));
    ::SetCursor(shown);
}

void TCuebenchFrm::Resize() {
    TAdvToolBarForm::Resize();
    FitPanels();
}

void TCuebenchFrm::JvFormStorage1AfterRestorePlacement(TObject*) {
    // A stored step-panel width that leaves the editors no room (a wider
    // window when it was stored), or a stored pager height that collapses
    // either side of the splitter, is put back within its limits.
    FitPanels();
    // The stored name may be the dialog's pattern (first start) or a script
    // deleted since: neither is loaded nor becomes a recent entry.
    String last = OpenDialog->GetFileName();
    if (IsScriptName(last) && FileExists(last)) {
        // A stored script that is refused now is not tried again at every
        // start: the last script becomes the one shown, none.
        OpenDialog->SetFileName(ScriptFileName);
        if (LoadScript(last)) AddRecent(ScriptFileName);
    } else if (!IsScriptName(last)) {
        OpenDialog->SetFileName(String());
    }
    TAdvPreviewSubMenuItems* items = PreviewMenu->GetSubMenuItems();
    for (int i = 0; i < items->Count(); ++i) items->Items(i)->OnClick = MakeEvent(this, &TCuebenchFrm::LoadRecentClick);
}

// ---------------------------------------------------------------------------
// Step and action editing

void TCuebenchFrm::AddStepButtonClick(TObject*) {
    StepDb.AddStep();
    StepList->GetItems()->Add(AnsiToString(StepDb.StepText(StepDb.Count() - 1)));
    StepList->SetItemIndex(StepList->GetItems()->Count() - 1);
    StepListClick(StepList);
    SetModified(true);
}

void TCuebenchFrm::InsertStepHereClick(TObject*) {
    int32_t s = std::max(0, Selected(StepList));
    StepDb.InsertStep(Index(s));
    RefreshStepList();
    StepList->SetItemIndex(s);
    StepListClick(StepList);
    SetModified(true);
}

void TCuebenchFrm::DuplicateStepButtonClick(TObject*) {
    int32_t s = Selected(StepList);
    if (s < 0) return;
    StepDb.DuplicateStep(Index(s));
    StepList->GetItems()->Add(AnsiToString(StepDb.StepText(StepDb.Count() - 1)));
    StepList->SetItemIndex(StepList->GetItems()->Count() - 1);
    StepListClick(StepList);
    SetModified(true);
}

void TCuebenchFrm::DeleteStepButtonClick(TObject*) {
    int32_t s = Selected(StepList);
    if (s < 0) return;
    StepDb.DeleteStep(Index(s));
    RefreshStepList();
    SetModified(true);
}

void TCuebenchFrm::MoveStepUpButtonClick(TObject*) {
    int32_t s = Selected(StepList);
    StepDb.MoveStep(Index(s), Index(s - 1));
    if (s > 0) StepList->SetItemIndex(s - 1);
    RefreshStepList();
    SetModified(true);
}

void TCuebenchFrm::MoveStepDownButtonClick(TObject*) {
    int32_t s = Selected(StepList);
    StepDb.MoveStep(Index(s), Index(s + 1));
    if (s >= 0 && s + 1 < StepList->GetItems()->Count()) StepList->SetItemIndex(s + 1);
    RefreshStepList();
    SetModified(true);
}

void TCuebenchFrm::AddActionClick(TObject*) {
    int32_t s = Selected(StepList);
    if (s < 0) return;
    StepDb.AddAction(Index(s));
    StepListClick(StepList);
    ActionList->SetItemIndex(ActionList->GetItems()->Count() - 1);
    ActionListClick(ActionList);
    SetModified(true);
}

void TCuebenchFrm::InsertActionHereClick(TObject*) {
    int32_t s = Selected(StepList);
    if (s < 0) return;
    int32_t a = std::max(0, Selected(ActionList));
    StepDb.InsertAction(Index(s), Index(a));
    RefreshStepList();
    ActionList->SetItemIndex(a);
    ActionListClick(ActionList);
    SetModified(true);
}

void TCuebenchFrm::DuplicateActionClick(TObject*) {
    int32_t s = Selected(StepList), a = Selected(ActionList);
    if (s < 0 || a < 0) return;
    StepDb.DuplicateAction(Index(s), Index(a));
    StepListClick(StepList);
    ActionList->SetItemIndex(ActionList->GetItems()->Count() - 1);
    ActionListClick(ActionList);
    SetModified(true);
}

void TCuebenchFrm::DeleteActionClick(TObject*) {
    int32_t s = Selected(StepList), a = Selected(ActionList);
    if (s < 0 || a < 0) return;
    StepDb.DeleteAction(Index(s), Index(a));
    StepListClick(StepList);
    SetModified(true);
}

void TCuebenchFrm::MoveActionUpButtonClick(TObject*) {
    int32_t s = Selected(StepList), a = Selected(ActionList);
    if (s < 0) return;
    StepDb.MoveAction(Index(s), Index(a), Index(a - 1));
    if (a > 0) ActionList->SetItemIndex(a - 1);
    RefreshStepList();
    SetModified(true);
}

void TCuebenchFrm::MoveActionDownButtonClick(TObject*) {
    int32_t s = Selected(StepList), a = Selected(ActionList);
    if (s < 0) return;
    StepDb.MoveAction(Index(s), Index(a), Index(a + 1));
    if (a >= 0 && a + 1 < ActionList->GetItems()->Count()) ActionList->SetItemIndex(a + 1);
    RefreshStepList();
    SetModified(true);
}

void TCuebenchFrm::TitleEditChange(TObject*) {
    if (!TakeEdit(TitleEdit, FitsScriptText(TitleEdit->GetText()))) return;
    int32_t s = Selected(StepList);
    if (Updating || s < 0) return;
    StepDb.SetTitle(Index(s), StringToAnsi(TitleEdit->GetText()));
    StepList->GetItems()->SetStrings(s, AnsiToString(StepDb.StepText(Index(s))));
    StepList->SetItemIndex(s);
    SetModified(true);
}

void TCuebenchFrm::TimeEditChange(TObject*) {
    // The seconds the description allows (the spin edit's own bounds).
    int64_t least = GetOrdProp(TimeEdit, L"MinValue"), most = GetOrdProp(TimeEdit, L"MaxValue");
    if (!TakeEdit(TimeEdit, FitsWholeNumber(TimeEdit->GetText(), least, most))) return;
    int32_t s = Selected(StepList);
    if (Updating || s < 0) return;
    StepDb.SetSeconds(Index(s), TimeEdit->GetValue());
    StepList->GetItems()->SetStrings(s, AnsiToString(StepDb.StepText(Index(s))));
    StepList->SetItemIndex(s);
    SetModified(true);
}

void TCuebenchFrm::LoopClick(TObject*) {
    if (Updating) return;
    StepDb.SetLoop(Loop->GetChecked());
    SetModified(true);
}

void TCuebenchFrm::ActionUnitClick(TObject*) {
    int32_t s = Selected(StepList), a = Selected(ActionList), u = ActionUnit->GetItemIndex();
    if (Updating || s < 0 || a < 0 || u < 0) return;
    StepDb.SetActionUnit(Index(s), Index(a), u + 1);
    ActionList->GetItems()->SetStrings(a, AnsiToString(StepDb.ActionText(Index(s), Index(a))));
    ActionList->SetItemIndex(a);
    SetModified(true);
}

void TCuebenchFrm::ActionTypeClick(TObject*) {
    int32_t s = Selected(StepList), a = Selected(ActionList), t = ActionType->GetItemIndex();
    if (Updating || s < 0 || a < 0 || t < 0) return;
    // Any value takes any type: a value to set that is no whole number is
    // never sent, and the run says so for its action, as for one read from
    // a file.
    StepDb.SetActionType(Index(s), Index(a), StringToAnsi(ActionType->GetItems()->Strings(t)));
    ActionList->GetItems()->SetStrings(a, AnsiToString(StepDb.ActionText(Index(s), Index(a))));
    ActionList->SetItemIndex(a);
    bool limits = t == 0 || t == 5;
    ActionMinValue->SetVisible(limits);
    ActionMaxValue->SetVisible(limits);
    MinValueLabel->SetVisible(limits);
    MaxValueLabel->SetVisible(limits);
    SetModified(true);
}

void TCuebenchFrm::ActionValueChange(TObject*) {
    String text = ActionValue->GetText();
    int t = ActionType->GetItemIndex();
    if (!TakeEdit(ActionValue, FitsScriptText(text) && ValueFitsType(t >= 0 ? ActionType->GetItems()->Strings(t) : String(), text)))
        return;
    int32_t s = Selected(StepList), a = Selected(ActionList);
    if (Updating || s < 0 || a < 0) return;
    StepDb.SetActionValue(Index(s), Index(a), StringToAnsi(ActionValue->GetText()));
    ActionList->GetItems()->SetStrings(a, AnsiToString(StepDb.ActionText(Index(s), Index(a))));
    ActionList->SetItemIndex(a);
    SetModified(true);
}

void TCuebenchFrm::ActionMinValueChange(TObject*) {
    if (!TakeEdit(ActionMinValue, FitsWholeNumber(ActionMinValue->GetText(), INT32_MIN, INT32_MAX))) return;
    int32_t s = Selected(StepList), a = Selected(ActionList);
    if (Updating || s < 0 || a < 0) return;
    StepDb.SetActionMin(Index(s), Index(a), StrToIntDef(ActionMinValue->GetText(), 0));
    ActionList->GetItems()->SetStrings(a, AnsiToString(StepDb.ActionText(Index(s), Index(a))));
    ActionList->SetItemIndex(a);
    SetModified(true);
}

void TCuebenchFrm::ActionMaxValueChange(TObject*) {
    if (!TakeEdit(ActionMaxValue, FitsWholeNumber(ActionMaxValue->GetText(), INT32_MIN, INT32_MAX))) return;
    int32_t s = Selected(StepList), a = Selected(ActionList);
    if (Updating || s < 0 || a < 0) return;
    StepDb.SetActionMax(Index(s), Index(a), StrToIntDef(ActionMaxValue->GetText(), 0));
    ActionList->GetItems()->SetStrings(a, AnsiToString(StepDb.ActionText(Index(s), Index(a))));
    ActionList->SetItemIndex(a);
    SetModified(true);
}

void TCuebenchFrm::StepListClick(TObject*) {
    bool was = Updating;
    Updating = true;
    int32_t a = std::max(0, Selected(ActionList));
    TStrings* actions = ActionList->GetItems();
    actions->BeginUpdate();
    actions->Clear();
    int32_t s = Selected(StepList);
    ShowEditable(TitleEdit, s >= 0);
    ShowEditable(TimeEdit, s >= 0);
    if (s < 0) {
        TitleEdit->SetText(String());
        TimeEdit->SetValue(1);
    } else {
        TitleEdit->SetText(AnsiToString(StepDb.Title(Index(s))));
        TimeEdit->SetValue(StepDb.Seconds(Index(s)));
        for (uint32_t j = 0; j < StepDb.ActionCount(Index(s)); ++j) actions->Add(AnsiToString(StepDb.ActionText(Index(s), j)));
    }
    actions->EndUpdate();
    SelectNearest(ActionList, a);
    ActionListClick(ActionList);
    int32_t steps = StepList->GetItems()->Count();
    StepMoveUpAction->SetEnabled(s > 0);
    StepMoveDownAction->SetEnabled(s >= 0 && s < steps - 1);
    UpdateRunButtons();
    Updating = was;
}

void TCuebenchFrm::ActionListClick(TObject*) {
    int32_t s = Selected(StepList), a = Selected(ActionList);
    bool shown = s >= 0 && a >= 0;
    if (shown) {
        bool was = Updating;
        Updating = true;
        uint32_t si = Index(s), ai = Index(a);
        int32_t unit = StepDb.ActionUnit(si, ai) - 1;
        ActionUnit->SetItemIndex(unit >= 0 && unit < ActionUnit->GetItems()->Count() ? unit : -1);
        ActionUnitChange(ActionUnit);
        ActionType->SetItemIndex(FindExact(ActionType->GetItems(), AnsiToString(StepDb.ActionType(si, ai))));
        int c = FindExact(ActionCommand->GetItems(), AnsiToString(StepDb.ActionCommand(si, ai)));
        ActionCommand->SetItemIndex(c);
        String comment;
        if (c >= 0) {
            size_t line = static_cast<size_t>(reinterpret_cast<intptr_t>(ActionCommand->GetItems()->Objects(c)));
            if (line < HeaderLines.Lines().size()) comment = AnsiToString(HeaderLines.Lines()[line].Text);
        }
        CommandComment->SetCaption(comment);
        ActionValue->SetText(AnsiToString(StepDb.ActionValue(si, ai)));
        ActionMinValue->SetText(IntToStr(StepDb.ActionMin(si, ai)));
        ActionMaxValue->SetText(IntToStr(StepDb.ActionMax(si, ai)));
        ActionMoveUpAction->SetEnabled(a > 0);
        ActionMoveDownAction->SetEnabled(a < static_cast<int32_t>(StepDb.ActionCount(si)) - 1);
        Updating = was;
    }
    NoActions->SetVisible(!shown);
    ShowEditable(ActionUnit, shown);
    ShowEditable(ActionType, shown);
    ShowEditable(ActionCommand, shown);
    ShowEditable(ActionValue, shown);
    int t = ActionType->GetItemIndex();
    bool limits = shown && (t == 0 || t == 5);
    ActionMinValue->SetVisible(limits);
    ActionMaxValue->SetVisible(limits);
    MinValueLabel->SetVisible(limits);
    MaxValueLabel->SetVisible(limits);
}

void TCuebenchFrm::StepListKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
    bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case VK_RETURN: RunStepClick(StepList); break;
    case VK_INSERT: InsertStepHereClick(StepList); break;
    case VK_DELETE: DeleteStepButtonClick(StepList); break;
    case 'D': if (!ctrl) return; DuplicateStepButtonClick(StepList); break;
    case 'A': if (!ctrl) return; AddStepButtonClick(StepList); break;
    case VK_UP: if (!ctrl) return; MoveStepUpButtonClick(StepList); break;
    case VK_DOWN: if (!ctrl) return; MoveStepDownButtonClick(StepList); break;
    default: return;
    }
    Key = 0;
}

void TCuebenchFrm::ActionListKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
    bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case VK_INSERT: InsertActionHereClick(ActionList); break;
    case VK_DELETE: DeleteActionClick(ActionList); break;
    case 'D': if (!ctrl) return; DuplicateActionClick(ActionList); break;
    case 'A': if (!ctrl) return; AddActionClick(ActionList); break;
    case VK_UP: if (!ctrl) return; MoveActionUpButtonClick(ActionList); break;
    case VK_DOWN: if (!ctrl) return; MoveActionDownButtonClick(ActionList); break;
    default: return;
    }
    Key = 0;
}

int TCuebenchFrm::DropLine(TCustomListBox* List, TObject* Source, int X, int Y) {
    if (Source != List) return -1;
    int line = List->ItemAtPos(TPoint{X, Y}, true);
    return line >= 0 && line != List->GetItemIndex() ? line : -1;
}

void TCuebenchFrm::StepListStartDrag(TObject*, TDragObject*&) {}

void TCuebenchFrm::StepListDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    Accept = DropLine(StepList, Source, X, Y) >= 0;
}

void TCuebenchFrm::StepListDragDrop(TObject*, TObject* Source, int X, int Y) {
    int t = DropLine(StepList, Source, X, Y);
    if (t < 0) return;
    StepDb.MoveStep(Index(Selected(StepList)), Index(t));
    StepList->SetItemIndex(t);
    RefreshStepList();
    SetModified(true);
}

void TCuebenchFrm::ActionListStartDrag(TObject*, TDragObject*&) {}

void TCuebenchFrm::ActionListDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    Accept = DropLine(ActionList, Source, X, Y) >= 0;
}

void TCuebenchFrm::ActionListEndDrag(TObject*, TObject* Target, int X, int Y) {
    int32_t s = Selected(StepList);
    int t = DropLine(ActionList, Target, X, Y);
    if (s < 0 || t < 0) return;
    StepDb.MoveAction(Index(s), Index(Selected(ActionList)), Index(t));
    ActionList->SetItemIndex(t);
    RefreshStepList();
    SetModified(true);
}

// ---------------------------------------------------------------------------
// Running and monitoring

void TCuebenchFrm::ShowRunning(bool Running) {
    FRunning = Running;
    TimeLeft->SetVisible(Running);
    RHPanel->SetEnabled(!Running);
    StepsToolbar->SetEnabled(!Running);
    UnitsToolbar->SetEnabled(!Running);
    ActionsToolbar->SetEnabled(!Running);
    RunScriptButton->SetDown(Running);
    RunScriptButton->SetCaption(Running ? L"STOP" : L"Run Script");
    UpdateRunButtons();
    // The running display starts without the single runs, the editing
    // display offers both; the next step change (StepListClick) sets them
    // from what there is to run, also while the script runs.
    RunStepButton->SetEnabled(!Running);
    RunActionButton->SetEnabled(!Running);
}

void TCuebenchFrm::UpdateRunButtons() {
    int32_t steps = StepList->GetItems()->Count();
    // STOP stays usable whatever the script now holds; the single runs need
    // something to run, whether or not the script runs.
    RunScriptButton->SetEnabled(FRunning || steps > 0);
    RunStepButton->SetEnabled(steps > 0);
    RunActionButton->SetEnabled(ActionList->GetItems()->Count() > 0);
}

void TCuebenchFrm::RunScriptClick(TObject*) {
    SecondsLeft = StepSeconds(StepDb.Seconds(0));
    TimeLeft->SetCaption(IntToStr(SecondsLeft));
    StepTimer->SetInterval(1000);
    bool start = !StepTimer->GetEnabled();
    StepTimer->SetEnabled(start);
    ShowRunning(start);
    StepList->SetItemIndex(0);
    ShowSelectedStep();
    // Both ways: a start posts the first step, and so does STOP, which puts
    // the units back to the script's first state.
    RunStepClick(StepList);
}

// The list's selection was set by program, which runs no StepListClick: the
// editors still show the step selected before. Once they are usable again
// (after STOP) an edit would land in the step the list now shows, so they
// are filled from it, keeping the single runs as the display switch set them.
void TCuebenchFrm::ShowSelectedStep() {
    const bool runStep = RunStepButton->GetEnabled(), runAction = RunActionButton->GetEnabled();
    StepListClick(StepList);
    RunStepButton->SetEnabled(runStep);
    RunActionButton->SetEnabled(runAction);
}

void TCuebenchFrm::StepTimerTimer(TObject*) {
    TStepTick tick = StepTimerTick(SecondsLeft, Selected(StepList), StepList->GetItems()->Count(), Loop->GetChecked());
    SecondsLeft = tick.SecondsLeft;
    if (tick.Finished) {
        StepTimer->SetEnabled(false);
        ShowRunning(false);
        return;
    }
    if (tick.NextStep) {
        StepList->SetItemIndex(tick.Next);
        RunStepClick(StepList);
        StepListClick(StepList);
        int32_t s = Selected(StepList);
        if (s >= 0) SecondsLeft = StepSeconds(StepDb.Seconds(Index(s)));
    }
    TimeLeft->SetCaption(IntToStr(SecondsLeft));
}

void TCuebenchFrm::PostAction(uint32_t Step, uint32_t Action, AnsiString& Failures) {
    TRemoteMsg msg = StepDb.GetMsg(Step, Action);
    // A value the unit would take as another number, and a text the 16-bit
    // Length would send cut, are not sent at all; the line says which
    // action holds them.
    AnsiString fault = StepDb.ValueFault(Step, Action);
    if (fault.empty() && msg.Text.size() > RemoteMaxTextLength) fault = TextTooLong(msg.Text.size());
    if (!fault.empty()) {
        Failures += ActionPlace(Step, Action) + fault + "\r\n";
        return;
    }
    int32_t number = StepDb.ActionUnit(Step, Action);
    uint32_t unit = Index(number - 1);
    if (unit >= UnitDb.Count()) {
        Failures += "No unit " + StringToAnsi(IntToStr(number)) + " in the unit list\r\n";
        return;
    }
    if (!UnitDb.PostMsg(unit, msg))
        Failures += "Unit not connected: " + UnitDb.IpAddress(unit) + "\r\n";
}

void TCuebenchFrm::ReportFailures(const AnsiString& StepTitle, const AnsiString& Failures) {
    if (Failures.empty()) return;
    AddErrorEntries(L"Step: " + AnsiToString(StepTitle), AnsiToString(Failures));
}

// ---------------------------------------------------------------------------
// The error list: an entry of several lines shows them as lines, the list
// scrolls sideways to its longest line, and the newest entry stays in view.

std::vector<String> ErrorEntryLines(const String& Text) {
    std::vector<String> lines;
    size_t at = 0;
    while (at < Text.size()) {
        size_t end = Text.find_first_of(L"\r\n", at);
        if (end == String::npos) end = Text.size();
        lines.push_back(Text.substr(at, end - at));
        at = end;
        if (at < Text.size() && Text[at] == L'\r') ++at;
        if (at < Text.size() && Text[at] == L'\n') ++at;
    }
    if (lines.empty()) lines.push_back(String());
    return lines;
}

std::vector<String> ErrorEntryRows(const String& Text, size_t LinesPerRow) {
    LinesPerRow = std::max<size_t>(1, LinesPerRow);
    std::vector<String> rows;
    size_t start = 0, at = 0, lines = 0;
    while (at < Text.size()) {
        size_t end = Text.find_first_of(L"\r\n", at);
        if (end == String::npos) end = Text.size();
        at = end;
        if (at < Text.size() && Text[at] == L'\r') ++at;
        if (at < Text.size() && Text[at] == L'\n') ++at;
        if (++lines == LinesPerRow && at < Text.size()) {
            rows.push_back(Text.substr(start, at - start));
            start = at;
            lines = 0;
        }
    }
    if (start < Text.size() || rows.empty()) rows.push_back(Text.substr(start));
    return rows;
}

int32_t TCuebenchFrm::ErrorLineHeight() {
    return std::max(1, static_cast<int32_t>(TTextMeasure(ErrorLog->GetFont()).TextExtent(L"Wg").cy));
}

int32_t TCuebenchFrm::ErrorRowLimit() {
    // A list box scrolls by whole rows and cannot show a row taller than
    // itself to its end: a row is kept within the list at its lowest
    // (MinErrorLogHeight, less its frame and the sideways scroll bar).
    int32_t frame = ErrorLog->HandleAllocated() ? ErrorLog->GetHeight() - ErrorLog->GetClientHeight() : 4;
    int32_t shown = MinErrorLogHeight - frame - GetSystemMetrics(SM_CYHSCROLL);
    return std::clamp(shown, ErrorLineHeight() + 2, MaxErrorRowHeight);
}

void TCuebenchFrm::ErrorLogMeasureItem(TWinControl*, int Index, int& Height) {
    if (Index < 0 || Index >= ErrorLog->GetItems()->Count()) return;
    size_t lines = ErrorEntryLines(ErrorLog->GetItems()->Strings(Index)).size();
    // AddErrorEntries made every row fit ErrorRowLimit.
    Height = std::min(MaxErrorRowHeight, static_cast<int>(lines) * ErrorLineHeight() + 2);
}

void TCuebenchFrm::ErrorLogDrawItem(TWinControl*, int Index, TRect Rect, TOwnerDrawState) {
    TCanvas* canvas = ErrorLog->GetCanvas();
    canvas->FillRect(Rect);
    if (Index < 0 || Index >= ErrorLog->GetItems()->Count()) return;
    String text = ErrorLog->GetItems()->Strings(Index);
    RECT r = Rect;
    r.left += 2;
    r.top += 1;
    DrawTextW(canvas->GetHandle(), text.c_str(), static_cast<int>(text.size()), &r,
              DT_NOPREFIX | DT_EXPANDTABS);
}

void TCuebenchFrm::AddErrorEntries(const String& Title, const String& Text) {
    TStrings* items = ErrorLog->GetItems();
    // An entry taller than a row may be goes on in the rows after it, each
    // of whole lines.
    size_t perRow = static_cast<size_t>(std::max(1, (ErrorRowLimit() - 2) / ErrorLineHeight()));
    for (const String& entry : {Title, Text})
        for (const String& row : ErrorEntryRows(entry, perRow)) items->Add(row);
    if (!ErrorLog->HandleAllocated()) return;
    TTextMeasure measure(ErrorLog->GetFont());
    for (const String& entry : {Title, Text})
        for (const String& line : ErrorEntryLines(entry))
            FErrorLogExtent = std::max(FErrorLogExtent, static_cast<int32_t>(measure.TextExtent(line).cx) + 6);
    HWND list = ErrorLog->GetHandle();
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(FErrorLogExtent), 0);
    // The top line that leaves the newest entry whole at the bottom.
    RECT client;
    ::GetClientRect(list, &client);
    int32_t top = items->Count() - 1;
    int32_t used = static_cast<int32_t>(SendMessageW(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(top), 0));
    while (top > 0) {
        int32_t h = static_cast<int32_t>(SendMessageW(list, LB_GETITEMHEIGHT, static_cast<WPARAM>(top - 1), 0));
        if (used + h > client.bottom) break;
        used += h;
        --top;
    }
    ErrorLog->SetTopIndex(top);
}

void TCuebenchFrm::RunStepClick(TObject*) {
    int32_t s = Selected(StepList);
    if (s < 0) return;
    AnsiString failures;
    for (uint32_t j = 0; j < StepDb.ActionCount(Index(s)); ++j) PostAction(Index(s), j, failures);
    ReportFailures(StepDb.Title(Index(s)), failures);
}

void TCuebenchFrm::RunActionClick(TObject*) {
    int32_t s = Selected(StepList), a = Selected(ActionList);
    if (s < 0 || a < 0) return;
    AnsiString failures;
    PostAction(Index(s), Index(a), failures);
    ReportFailures(StepDb.Title(Index(s)), failures);
}

void TCuebenchFrm::PollTimerTimer(TObject*) {
    for (uint32_t i = 0; i < UnitDb.Count(); ++i) {
        if (!UnitDb.IsEnabled(i)) continue;
        if (!UnitDb.IsConnected(i) && static_cast<int32_t>(i) < UnitCheckList->GetItems()->Count()) {
            UnitCheckList->SetChecked(static_cast<int32_t>(i), false);
            UnitCheckList->SetState(static_cast<int32_t>(i), cbGrayed);
        }
        AnsiString errors = UnitDb.TakeErrors(i);
        if (!errors.empty()) AddErrorEntries(L"Step: " + TitleEdit->GetText(), AnsiToString(errors));
    }
}

// ---------------------------------------------------------------------------
// Unit list editing

namespace {

// Moves unit From to index To; the actions follow their units to their new
// numbers, so that none is sent to the unit that now stands at its old one.
void MoveUnit(TpUnitListDb& Units, TpStepListDb& Steps, int32_t From, int32_t To) {
    if (Units.Move(Index(From), Index(To))) Steps.UnitMoved(From + 1, To + 1);
}

}  // namespace

void TCuebenchFrm::AddUnitButtonClick(TObject*) {
    int32_t t = UnitType->GetItemIndex();
    String type = t >= 0 ? UnitType->GetItems()->Strings(t) : String();
    UnitDb.Add(StringToAnsi(UnitName->GetText()), StringToAnsi(type), StringToAnsi(UnitIpAddress->GetText()),
               StringToAnsi(UnitPortNo->GetText()), false);
    int32_t n = UnitCheckList->GetItems()->Add(AnsiToString(UnitDb.UnitText(UnitDb.Count() - 1)));
    UnitCheckList->SetChecked(n, false);
    UnitCheckList->SetItemIndex(n);
    UnitCheckListClick(UnitCheckList);
    RefreshUnitList();
    SetModified(true);
}

void TCuebenchFrm::DeleteUnitButtonClick(TObject*) {
    int32_t u = Selected(UnitCheckList);
    if (u < 0) return;
    UnitDb.Delete(Index(u));
    // The actions keep addressing the units they were made for.
    StepDb.UnitDeleted(u + 1);
    RefreshUnitList();
    SetModified(true);
}

void TCuebenchFrm::MoveUnitUpButtonClick(TObject*) {
    int32_t u = Selected(UnitCheckList);
    MoveUnit(UnitDb, StepDb, u, u - 1);
    if (u > 0) UnitCheckList->SetItemIndex(u - 1);
    RefreshUnitList();
    SetModified(true);
}

void TCuebenchFrm::MoveUnitDownButtonClick(TObject*) {
    int32_t u = Selected(UnitCheckList);
    MoveUnit(UnitDb, StepDb, u, u + 1);
    if (u >= 0 && u + 1 < UnitCheckList->GetItems()->Count()) UnitCheckList->SetItemIndex(u + 1);
    RefreshUnitList();
    SetModified(true);
}

void TCuebenchFrm::UnitCheckListClickCheck(TObject*) {
    int32_t u = Selected(UnitCheckList);
    if (u < 0) return;
    UnitDb.SetEnabled(Index(u), UnitCheckList->GetState(u) == cbChecked);
    SetModified(true);
}

void TCuebenchFrm::UnitCheckListClick(TObject*) {
    bool was = Updating;
    Updating = true;
    int32_t u = Selected(UnitCheckList);
    if (u < 0) {
        UnitName->SetText(String());
        UnitType->SetItemIndex(-1);
        UnitIpAddress->SetText(L"192.168.0.");
        UnitPortNo->SetText(L"2100");
    } else {
        UnitName->SetText(AnsiToString(UnitDb.UnitName(Index(u))));
        UnitIpAddress->SetText(AnsiToString(UnitDb.IpAddress(Index(u))));
        UnitPortNo->SetText(AnsiToString(UnitDb.Port(Index(u))));
        UnitType->SetItemIndex(FindExact(UnitType->GetItems(), AnsiToString(UnitDb.UnitType(Index(u)))));
    }
    UnitMoveUpAction->SetEnabled(u > 0);
    UnitMoveDownAction->SetEnabled(u >= 0 && u < UnitCheckList->GetItems()->Count() - 1);
    Updating = was;
}

void TCuebenchFrm::UnitCheckListKeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
    bool ctrl = Shift.Contains(ssCtrl);
    switch (Key) {
    case VK_DELETE: DeleteUnitButtonClick(UnitCheckList); break;
    case 'A': if (!ctrl) return; AddUnitButtonClick(UnitCheckList); break;
    case VK_UP: if (!ctrl) return; MoveUnitUpButtonClick(UnitCheckList); break;
    case VK_DOWN: if (!ctrl) return; MoveUnitDownButtonClick(UnitCheckList); break;
    default: return;
    }
    Key = 0;
}

void TCuebenchFrm::UnitCheckListStartDrag(TObject*, TDragObject*&) {}

void TCuebenchFrm::UnitCheckListDragOver(TObject*, TObject* Source, int X, int Y, TDragState, bool& Accept) {
    Accept = DropLine(UnitCheckList, Source, X, Y) >= 0;
}

void TCuebenchFrm::UnitCheckListEndDrag(TObject*, TObject* Target, int X, int Y) {
    int t = DropLine(UnitCheckList, Target, X, Y);
    if (t < 0) return;
    MoveUnit(UnitDb, StepDb, Selected(UnitCheckList), t);
    UnitCheckList->SetItemIndex(t);
    RefreshUnitList();
    SetModified(true);
}

void TCuebenchFrm::UnitNameChange(TObject*) {
    if (!TakeEdit(UnitName, FitsScriptText(UnitName->GetText()))) return;
    int32_t u = Selected(UnitCheckList);
    if (Updating || u < 0) return;
    UnitDb.SetUnitName(Index(u), StringToAnsi(UnitName->GetText()));
    RefreshUnitList();
    UnitCheckList->GetItems()->SetStrings(u, AnsiToString(UnitDb.UnitText(Index(u))));
    UnitCheckList->SetItemIndex(u);
    StepListClick(StepList);
    SetModified(true);
}

void TCuebenchFrm::UnitTypeChange(TObject*) {
    int32_t u = Selected(UnitCheckList), t = UnitType->GetItemIndex();
    if (Updating || u < 0) return;
    UnitDb.SetUnitType(Index(u), StringToAnsi(t >= 0 ? UnitType->GetItems()->Strings(t) : String()));
    RefreshUnitList();
    UnitCheckList->GetItems()->SetStrings(u, AnsiToString(UnitDb.UnitText(Index(u))));
    UnitCheckList->SetItemIndex(u);
    StepListClick(StepList);
    SetModified(true);
}

void TCuebenchFrm::UnitIpAddressChange(TObject*) {
    // A paste is held to the rule that typing is (UnitIpAddressKeyPress): a
    // colon would split the unit's record in the script file.
    String text = UnitIpAddress->GetText();
    bool keys = IsAddressText(InsertedText(FTakenText[UnitIpAddress], text));
    if (!TakeEdit(UnitIpAddress, keys && FitsScriptText(text))) return;
    int32_t u = Selected(UnitCheckList);
    if (Updating || u < 0) return;
    // Reconfigures the worker, which connects on its own thread: the window
    // never waits for it.
    UnitDb.SetIpAddress(Index(u), StringToAnsi(UnitIpAddress->GetText()));
    TCheckBoxState state = UnitCheckList->GetState(u);
    UnitCheckList->GetItems()->SetStrings(u, AnsiToString(UnitDb.UnitText(Index(u))));
    UnitCheckList->SetState(u, state);
    UnitCheckList->SetItemIndex(u);
    SetModified(true);
}

void TCuebenchFrm::UnitPortNoChange(TObject*) {}

void TCuebenchFrm::UnitIpAddressKeyPress(TObject*, wchar_t& Key) {
    if (!IsAddressKey(Key)) Key = 0;
}

// ---------------------------------------------------------------------------

T_PUBLISHED(TCuebenchFrm) {
    P.Unit(L"CuebenchMain");
    P.Method(L"ToolBarPagerChange", &C::ToolBarPagerChange);
    P.Method(L"AdvOfficePagerChange", &C::AdvOfficePagerChange);
    P.Method(L"StepListEnter", &C::StepListEnter);
    P.Method(L"ActionListEnter", &C::ActionListEnter);
    P.Method(L"ActionUnitChange", &C::ActionUnitChange);
    P.Method(L"ActionCommandClick", &C::ActionCommandClick);
    P.Method(L"NewScriptButtonClick", &C::NewScriptButtonClick);
    P.Method(L"OpenScriptClick", &C::OpenScriptClick);
    P.Method(L"SaveScriptButtonClick", &C::SaveScriptButtonClick);
    P.Method(L"LoadRecentClick", &C::LoadRecentClick);
    P.Method(L"FormCloseQuery", &C::FormCloseQuery);
    P.Method(L"FormClose", &C::FormClose);
    P.Method(L"AdvPreviewMenuButtons0Click", &C::AdvPreviewMenuButtons0Click);
    P.Method(L"JvFormStorage1AfterRestorePlacement", &C::JvFormStorage1AfterRestorePlacement);
    P.Method(L"StepSplitterCanResize", &C::StepSplitterCanResize);
    P.Method(L"HorizontalSplitterCanResize", &C::HorizontalSplitterCanResize);
    P.Method(L"ErrorLogMeasureItem", &C::ErrorLogMeasureItem);
    P.Method(L"ErrorLogDrawItem", &C::ErrorLogDrawItem);
    P.Method(L"AddStepButtonClick", &C::AddStepButtonClick);
    P.Method(L"InsertStepHereClick", &C::InsertStepHereClick);
    P.Method(L"DuplicateStepButtonClick", &C::DuplicateStepButtonClick);
    P.Method(L"DeleteStepButtonClick", &C::DeleteStepButtonClick);
    P.Method(L"MoveStepUpButtonClick", &C::MoveStepUpButtonClick);
    P.Method(L"MoveStepDownButtonClick", &C::MoveStepDownButtonClick);
    P.Method(L"AddActionClick", &C::AddActionClick);
    P.Method(L"InsertActionHereClick", &C::InsertActionHereClick);
    P.Method(L"DuplicateActionClick", &C::DuplicateActionClick);
    P.Method(L"DeleteActionClick", &C::DeleteActionClick);
    P.Method(L"MoveActionUpButtonClick", &C::MoveActionUpButtonClick);
    P.Method(L"MoveActionDownButtonClick", &C::MoveActionDownButtonClick);
    P.Method(L"TitleEditChange", &C::TitleEditChange);
    P.Method(L"TimeEditChange", &C::TimeEditChange);
    P.Method(L"LoopClick", &C::LoopClick);
    P.Method(L"ActionUnitClick", &C::ActionUnitClick);
    P.Method(L"ActionTypeClick", &C::ActionTypeClick);
    P.Method(L"ActionValueChange", &C::ActionValueChange);
    P.Method(L"ActionMinValueChange", &C::ActionMinValueChange);
    P.Method(L"ActionMaxValueChange", &C::ActionMaxValueChange);
    P.Method(L"StepListClick", &C::StepListClick);
    P.Method(L"ActionListClick", &C::ActionListClick);
    P.Method(L"StepListKeyDown", &C::StepListKeyDown);
    P.Method(L"ActionListKeyDown", &C::ActionListKeyDown);
    P.Method(L"StepListStartDrag", &C::StepListStartDrag);
    P.Method(L"StepListDragOver", &C::StepListDragOver);
    P.Method(L"StepListDragDrop", &C::StepListDragDrop);
    P.Method(L"ActionListStartDrag", &C::ActionListStartDrag);
    P.Method(L"ActionListDragOver", &C::ActionListDragOver);
    P.Method(L"ActionListEndDrag", &C::ActionListEndDrag);
    P.Method(L"RunScriptClick", &C::RunScriptClick);
    P.Method(L"StepTimerTimer", &C::StepTimerTimer);
    P.Method(L"RunStepClick", &C::RunStepClick);
    P.Method(L"RunActionClick", &C::RunActionClick);
    P.Method(L"PollTimerTimer", &C::PollTimerTimer);
    P.Method(L"AddUnitButtonClick", &C::AddUnitButtonClick);
    P.Method(L"DeleteUnitButtonClick", &C::DeleteUnitButtonClick);
    P.Method(L"MoveUnitUpButtonClick", &C::MoveUnitUpButtonClick);
    P.Method(L"MoveUnitDownButtonClick", &C::MoveUnitDownButtonClick);
    P.Method(L"UnitCheckListClick", &C::UnitCheckListClick);
    P.Method(L"UnitCheckListClickCheck", &C::UnitCheckListClickCheck);
    P.Method(L"UnitCheckListKeyDown", &C::UnitCheckListKeyDown);
    P.Method(L"UnitCheckListStartDrag", &C::UnitCheckListStartDrag);
    P.Method(L"UnitCheckListDragOver", &C::UnitCheckListDragOver);
    P.Method(L"UnitCheckListEndDrag", &C::UnitCheckListEndDrag);
    P.Method(L"UnitNameChange", &C::UnitNameChange);
    P.Method(L"UnitTypeChange", &C::UnitTypeChange);
    P.Method(L"UnitIpAddressChange", &C::UnitIpAddressChange);
    P.Method(L"UnitPortNoChange", &C::UnitPortNoChange);
    P.Method(L"UnitIpAddressKeyPress", &C::UnitIpAddressKeyPress);
}

void RegisterCuebenchClasses() {
    RegisterFoundationClasses();
    RegisterPersistenceClasses();
    RegisterToolbarClasses();
    RegisterRibbonClasses();
    RegisterOfficeClasses();
    RegisterComponentClass<TCuebenchFrm>();
}
