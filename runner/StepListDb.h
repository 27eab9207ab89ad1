// The timed part of a script: steps, each with a title, a duration in whole
// seconds and a list of actions; an action sends one command to one unit.
#pragma once

#include <memory>
#include <vector>

#include "CommandCatalogue.h"
#include "RemoteMsg.h"
#include "UnitListDb.h"

class TCustomIniFile;

class TpAction : public TpField {
public:
    TpAction() = default;
    TpAction(const TpAction&) = default;
    TpAction& operator=(const TpAction&) = default;

    // The request of this action: command type from TypeName, command id
    // from the header in Catalogues of the type of the action's own unit in
    // Units. An action whose type or command cannot be resolved gives a
    // request that is not sent (Unsendable names the command and the unit
    // type), and so does a text longer than a request can carry
    // (RemoteMaxTextLength) and a value to set that is no 32-bit whole
    // number (ValueFault).
    TRemoteMsg GetMsg(const TpUnitListDb* Units, TpCommandCatalogues& Catalogues) const;
    // Why the value of this action cannot be sent: a "SetValue" whose value
    // text is no 32-bit whole number (the platform's integer syntax) would
    // set the unit to a number the script does not hold. Empty for a value
    // that can be sent and for every other type.
    AnsiString ValueFault() const;

    // Record "Action" + Number of the section: unit:type:command:value:min:max.
    // A record with more colons than that holds them in its value (see
    // SplitRecord). Both catch everything and return false on failure.
    bool ReadLine(TCustomIniFile* Ini, const String& Section, uint32_t Number);
    bool WriteLine(TCustomIniFile* Ini, const String& Section, uint32_t Number) const;

    AnsiString TypeName;     // "GetValue", "SetValue", "GetText", "SetText", "GetItemText", "GetItemValue"
    AnsiString CommandName;  // a command of the unit type's header
    AnsiString ValueText;    // value to set, text to set, or text to expect
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t UnitNo = 1;      // 1-based number in the unit list
};

class TpStep : public TpField {
public:
    TpStep() = default;
    // Copies the title, seconds and saved action count, and every action.
    TpStep(const TpStep& Other);
    TpStep& operator=(const TpStep&) = delete;

    uint32_t ActionCount() const { return static_cast<uint32_t>(FActions.size()); }
    void AddAction();
    // Before action Index; out of range appends.
    void InsertAction(uint32_t Index);
    // Appends a copy of the action at the end.
    void DuplicateAction(uint32_t Index);
    void DeleteAction(uint32_t Index);
    // Leaves the action at exactly index To.
    void MoveAction(uint32_t From, uint32_t To);
    // "n: unit - type - command - value - min - max", the unit named from
    // Units; "??" out of range.
    AnsiString ActionText(uint32_t Index, const TpUnitListDb* Units) const;
    // The action's request; an empty, unsendable request out of range.
    TRemoteMsg GetMsg(uint32_t Index, const TpUnitListDb* Units, TpCommandCatalogues& Catalogues) const;
    TpAction* Action(uint32_t Index) const { return Index < ActionCount() ? FActions[Index].get() : nullptr; }

    // Section "Step" + Number. Both catch everything and return false on
    // failure; loading also fails for more than MaxActions actions. The
    // title comes back as it was saved, blanks and quotes at its ends too.
    bool Load(TCustomIniFile* Ini, uint32_t Number);
    bool Save(TCustomIniFile* Ini, uint32_t Number);

    static constexpr uint32_t MaxActions = 65535;

    AnsiString Title;
    int32_t Seconds = 0;
    uint32_t SavedActionCount = 0;  // actions in the file section as last loaded or saved

private:
    friend class TpStepListDb;
    enum TLoadResult { lrOk, lrFailed, lrTooLarge };
    TLoadResult LoadSection(TCustomIniFile* Ini, uint32_t Number);

    std::vector<std::unique_ptr<TpAction>> FActions;
};

// The script's steps. Indexes are unsigned: an index at or above the count,
// -1 included, is out of range; readers return placeholders, writers do
// nothing.
class TpStepListDb {
public:
    static constexpr uint32_t MaxSteps = 65535;

    // Action lines name their units, and requests find their unit's type,
    // in Units (none: placeholders).
    explicit TpStepListDb(const TpUnitListDb* Units = nullptr) : FUnits(Units) {}
    TpStepListDb(const TpStepListDb&) = delete;
    TpStepListDb& operator=(const TpStepListDb&) = delete;

    uint32_t Count() const { return static_cast<uint32_t>(FSteps.size()); }
    bool GetLoop() const { return Loop; }
    void SetLoop(bool Value) { Loop = Value; }
    // Destroys every step.
    void Clear() { FSteps.clear(); }

    void AddStep();
    void InsertStep(uint32_t Index);     // out of range appends
    void DuplicateStep(uint32_t Index);  // the copy goes to the end
    void DeleteStep(uint32_t Index);
    void MoveStep(uint32_t From, uint32_t To);
    // "n: title - seconds"; out of range "n: ?Title? - 0".
    AnsiString StepText(uint32_t Index) const;
    AnsiString Title(uint32_t Index) const;  // "?Title?"
    void SetTitle(uint32_t Index, const AnsiString& Value);
    int32_t Seconds(uint32_t Index) const;   // 0
    void SetSeconds(uint32_t Index, int32_t Value);

    uint32_t ActionCount(uint32_t Step) const;
    void AddAction(uint32_t Step);
    void InsertAction(uint32_t Step, uint32_t Index);
    void DuplicateAction(uint32_t Step, uint32_t Index);
    void DeleteAction(uint32_t Step, uint32_t Index);
    void MoveAction(uint32_t Step, uint32_t From, uint32_t To);
    // Step out of range: "?ActionTextLine?"; action out of range: "??".
    AnsiString ActionText(uint32_t Step, uint32_t Index) const;
    TRemoteMsg GetMsg(uint32_t Step, uint32_t Index) const;
    // TpAction::ValueFault of the action; empty out of range.
    AnsiString ValueFault(uint32_t Step, uint32_t Index) const;
    int32_t ActionUnit(uint32_t Step, uint32_t Index) const;         // 0
    void SetActionUnit(uint32_t Step, uint32_t Index, int32_t Value);
    AnsiString ActionType(uint32_t Step, uint32_t Index) const;      // "?ActionType?"
    void SetActionType(uint32_t Step, uint32_t Index, const AnsiString& Value);
    AnsiString ActionCommand(uint32_t Step, uint32_t Index) const;   // "?ActionType?"
    void SetActionCommand(uint32_t Step, uint32_t Index, const AnsiString& Value);
    AnsiString ActionValue(uint32_t Step, uint32_t Index) const;     // "?ActionType?"
    void SetActionValue(uint32_t Step, uint32_t Index, const AnsiString& Value);
    int32_t ActionMin(uint32_t Step, uint32_t Index) const;          // 0
    void SetActionMin(uint32_t Step, uint32_t Index, int32_t Value);
    int32_t ActionMax(uint32_t Step, uint32_t Index) const;          // 0
    void SetActionMax(uint32_t Step, uint32_t Index, int32_t Value);
    // Unit Number (1-based) left the unit list: every other action stays on
    // its own unit (numbers above it come down by one), and the actions of
    // that unit are left without one (0), so that none of them is sent to
    // the unit that now stands at its number.
    void UnitDeleted(int32_t Number);
    // The unit at number From (1-based) now stands at number To, the units
    // between them one place nearer From's old place (TpUnitListDb::Move):
    // every action follows its own unit to its new number.
    void UnitMoved(int32_t From, int32_t To);

    // Reads Loop, Repeat and the steps in place of the old ones. A negative
    // count reads as 0. A file whose counts are past the limits
    // (CheckStepCounts), or a failure while reading, fails (false) with
    // LoadError saying why and the steps, Loop and Repeat as they were.
    // Catches everything.
    bool Load(TCustomIniFile* Ini);
    // Takes the steps, Loop, Repeat, SavedCount and LoadError of Other in
    // place of its own, and gives Other its old ones: a script read aside
    // becomes this one's at once.
    void TakeSteps(TpStepListDb& Other);
    // Writes the steps and erases the sections of a former, longer list.
    // False when anything failed to write.
    bool Save(TCustomIniFile* Ini);

    TpStep* Step(uint32_t Index) const { return Index < Count() ? FSteps[Index].get() : nullptr; }
    // The command catalogues the requests take their ids from (header files
    // in the folder the window sets, or relative to the current directory).
    TpCommandCatalogues& Catalogues() const { return FCatalogues; }

    uint32_t SavedCount = 0;  // steps in the file as last loaded or saved
    String LoadError;         // why the last Load failed; empty after a load that succeeded
    bool Loop = false;        // start again after the last step
    int32_t Repeat = 0;       // carried through the file unchanged

private:
    TpAction* ActionOf(uint32_t Step, uint32_t Index) const;

    const TpUnitListDb* FUnits;
    // Where requests find their command ids: read from the header files on
    // demand, a cache even of a list that does not change.
    mutable TpCommandCatalogues FCatalogues;
    std::vector<std::unique_ptr<TpStep>> FSteps;
};

// The most actions one script file may make in all. A script is written by
// hand or by this program, and a count in a file from elsewhere must not ask
// for billions of records: every count is checked against the limits before
// anything is read or allocated.
constexpr uint32_t MaxScriptActions = 100000;

// Reads only the step and action counts of a script and checks them against
// the limits. Empty when they are within them, else a text for the user
// saying which limit the file passes.
String CheckStepCounts(TCustomIniFile* Ini);

// Why a text of Length bytes is not sent: "The text has <Length> bytes, more
// than the 65535 bytes a request can carry".
AnsiString TextTooLong(size_t Length);

// "Step <Step + 1>, action <Action + 1>: ", the start of a line that tells
// of one action (0-based indexes).
AnsiString ActionPlace(uint32_t Step, uint32_t Action);

// A count read from a script: negative counts read as 0.
uint32_t ReadCount(TCustomIniFile* Ini, const String& Section, const String& Ident);
