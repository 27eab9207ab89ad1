#include "StepListDb.h"

#include <algorithm>

#include "CommandCatalogue.h"
#include "IniFiles.h"
#include "SysUtils.h"

namespace {

const wchar_t* const StepsSection = L"Steps";

String StepSection(uint32_t Number) { return L"Step" + IntToStr(Number); }
String ActionKey(uint32_t Number) { return L"Action" + IntToStr(Number); }
AnsiString Unsigned(uint32_t n) { return StringToAnsi(IntToStr(n)); }
AnsiString Signed(int32_t n) { return StringToAnsi(IntToStr(n)); }

// Removes the element at From and puts it back so that it stands at To.
template <class T>
void MoveElement(std::vector<std::unique_ptr<T>>& list, uint32_t From, uint32_t To) {
    if (From >= list.size() || To >= list.size() || From == To) return;
    std::unique_ptr<T> item = std::move(list[From]);
    list.erase(list.begin() + From);
    list.insert(list.begin() + To, std::move(item));
}

// The command types of the six action types, in the order they are tried.
struct ActionTypeCode {
    const char* Name;
    uint16_t Type;
};
const ActionTypeCode ActionTypes[] = {
    {"SetValue", ctSetValue},   {"SetText", ctSetText},         {"GetValue", ctGetValue},
    {"GetText", ctGetText},     {"GetItemText", ctGetItemText}, {"GetItemValue", ctGetItemValue},
};

}  // namespace

AnsiString TextTooLong(size_t Length) {
    return "The text has " + StringToAnsi(IntToStr(static_cast<int64_t>(Length))) + " bytes, more than the " +
           Unsigned(RemoteMaxTextLength) + " bytes a request can carry";
}

AnsiString ActionPlace(uint32_t Step, uint32_t Action) {
    return "Step " + Unsigned(Step + 1) + ", action " + Unsigned(Action + 1) + ": ";
}

uint32_t ReadCount(TCustomIniFile* Ini, const String& Section, const String& Ident) {
    int32_t n = Ini->ReadInteger(Section, Ident, 0);
    return n < 0 ? 0 : static_cast<uint32_t>(n);
}

// ---------------------------------------------------------------------------
// TpAction

TRemoteMsg TpAction::GetMsg(const TpUnitListDb* Units, TpCommandCatalogues& Catalogues) const {
    TRemoteMsg msg;
    msg.Min = Min;
    msg.Max = Max;
    AnsiString unitType = Units ? Units->UnitType(static_cast<uint32_t>(UnitNo - 1)) : AnsiString("?UnitType?");

    const ActionTypeCode* code = nullptr;
    for (const ActionTypeCode& t : ActionTypes)
        if (AnsiSameStr(TypeName, t.Name)) {
            code = &t;
            break;
        }
    if (!code) {
        msg.Unsendable = "Unknown action type \"" + TypeName + "\" of command " + CommandName + " for unit type " +
                         unitType;
        return msg;
    }
    msg.Header.Type = code->Type;
    if (code->Type == ctSetText || code->Type == ctGetText || code->Type == ctGetItemText) msg.Text = ValueText;
    if (code->Type == ctSetValue) {
        AnsiString fault = ValueFault();
        if (!fault.empty()) {
            msg.Unsendable = fault + " (command " + CommandName + ")";
            return msg;
        }
        msg.Header.Value = StrToIntDef(ValueText, 0);
    }
    if (msg.Text.size() > RemoteMaxTextLength) {
        msg.Unsendable = TextTooLong(msg.Text.size()) + " (command " + CommandName + ")";
        return msg;
    }

    // The id comes from the header of this action's own unit type, whatever
    // header the window shows.
    const TpCommandCatalogue* catalogue = Catalogues.ForUnitType(unitType);
    if (!catalogue) {
        msg.Unsendable = "No command header for unit type " + unitType + " (command " + CommandName + ")";
        return msg;
    }
    if (!catalogue->FindId(CommandName, msg.Header.Id))
        msg.Unsendable = "Unknown command " + CommandName + " for unit type " + unitType;
    return msg;
}

AnsiString TpAction::ValueFault() const {
    int32_t value;
    if (!AnsiSameStr(TypeName, "SetValue") || TryStrToInt(ValueText, value)) return AnsiString();
    // A long value is named by its start.
    AnsiString shown = ValueText.size() > 35 ? ValueText.substr(0, 32) + "..." : ValueText;
    return "The value \"" + shown + "\" is no 32-bit whole number: nothing is sent";
}

bool TpAction::ReadLine(TCustomIniFile* Ini, const String& Section, uint32_t Number) {
    try {
        AnsiString record = StringToAnsi(Ini->ReadString(Section, ActionKey(Number), L""));
        std::vector<AnsiString> fields = SplitRecord(record, 6, 3);
        UnitNo = StrToIntDef(fields[0], 1);
        TypeName = fields[1];
        CommandName = fields[2];
        ValueText = fields[3];
        Min = StrToIntDef(fields[4], 0);
        Max = StrToIntDef(fields[5], 0);
        return true;
    } catch (...) {
        return false;
    }
}

bool TpAction::WriteLine(TCustomIniFile* Ini, const String& Section, uint32_t Number) const {
    try {
        AnsiString record = Signed(UnitNo) + ":" + TypeName + ":" + CommandName + ":" + ValueText + ":" +
                            Signed(Min) + ":" + Signed(Max);
        Ini->WriteString(Section, ActionKey(Number), AnsiToString(record));
        return true;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// TpStep

TpStep::TpStep(const TpStep& Other)
    : TpField(), Title(Other.Title), Seconds(Other.Seconds), SavedActionCount(Other.SavedActionCount) {
    FActions.reserve(Other.FActions.size());
    for (const auto& a : Other.FActions) FActions.push_back(std::make_unique<TpAction>(*a));
}

void TpStep::AddAction() { FActions.push_back(std::make_unique<TpAction>()); }

void TpStep::InsertAction(uint32_t Index) {
    FActions.insert(FActions.begin() + std::min(Index, ActionCount()), std::make_unique<TpAction>());
}

void TpStep::DuplicateAction(uint32_t Index) {
    if (TpAction* a = Action(Index)) FActions.push_back(std::make_unique<TpAction>(*a));
}

void TpStep::DeleteAction(uint32_t Index) {
    if (Index < ActionCount()) FActions.erase(FActions.begin() + Index);
}

void TpStep::MoveAction(uint32_t From, uint32_t To) { MoveElement(FActions, From, To); }

AnsiString TpStep::ActionText(uint32_t Index, const TpUnitListDb* Units) const {
    TpAction* a = Action(Index);
    if (!a) return "??";
    AnsiString label = Units ? Units->UnitName(static_cast<uint32_t>(a->UnitNo - 1)) : AnsiString("?UnitName?");
    if (label.empty()) label = Unsigned(static_cast<uint32_t>(a->UnitNo));
    return Unsigned(Index + 1) + ": " + label + " - " + a->TypeName + " - " + a->CommandName + " - " +
           a->ValueText + " - " + Signed(a->Min) + " - " + Signed(a->Max);
}

TRemoteMsg TpStep::GetMsg(uint32_t Index, const TpUnitListDb* Units, TpCommandCatalogues& Catalogues) const {
    if (TpAction* a = Action(Index)) return a->GetMsg(Units, Catalogues);
    TRemoteMsg msg;
    msg.Unsendable = "No such action";
    return msg;
}

TpStep::TLoadResult TpStep::LoadSection(TCustomIniFile* Ini, uint32_t Number) {
    try {
        String section = StepSection(Number);
        Title = StringToAnsi(Ini->ReadString(section, L"Title", L""));
        Seconds = Ini->ReadInteger(section, L"Time", 0);
        SavedActionCount = ReadCount(Ini, section, L"ActionCount");
        if (SavedActionCount > MaxActions) return lrTooLarge;
        // Grown record by record: the count is the file's word, not yet data.
        for (uint32_t j = 0; j < SavedActionCount; ++j) {
            auto action = std::make_unique<TpAction>();
            action->ReadLine(Ini, section, j + 1);
            FActions.push_back(std::move(action));
        }
        return lrOk;
    } catch (...) {
        return lrFailed;
    }
}

bool TpStep::Load(TCustomIniFile* Ini, uint32_t Number) { return LoadSection(Ini, Number) == lrOk; }

bool TpStep::Save(TCustomIniFile* Ini, uint32_t Number) {
    try {
        String section = StepSection(Number);
        Ini->WriteString(section, L"Title", IniQuoted(AnsiToString(Title)));
        Ini->WriteInteger(section, L"Time", Seconds);
        Ini->WriteInteger(section, L"ActionCount", static_cast<int32_t>(ActionCount()));
        bool ok = true;
        for (uint32_t j = 0; j < ActionCount(); ++j) ok = FActions[j]->WriteLine(Ini, section, j + 1) && ok;
        for (uint32_t m = ActionCount(); m < SavedActionCount; ++m) Ini->DeleteKey(section, ActionKey(m + 1));
        SavedActionCount = ActionCount();
        return ok;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// TpStepListDb

void TpStepListDb::AddStep() { FSteps.push_back(std::make_unique<TpStep>()); }

void TpStepListDb::InsertStep(uint32_t Index) {
    FSteps.insert(FSteps.begin() + std::min(Index, Count()), std::make_unique<TpStep>());
}

void TpStepListDb::DuplicateStep(uint32_t Index) {
    if (TpStep* s = Step(Index)) FSteps.push_back(std::make_unique<TpStep>(*s));
}

void TpStepListDb::DeleteStep(uint32_t Index) {
    if (Index < Count()) FSteps.erase(FSteps.begin() + Index);
}

void TpStepListDb::MoveStep(uint32_t From, uint32_t To) { MoveElement(FSteps, From, To); }

AnsiString TpStepListDb::StepText(uint32_t Index) const {
    TpStep* s = Step(Index);
    return Unsigned(Index + 1) + ": " + (s ? s->Title : AnsiString("?Title?")) + " - " + Signed(s ? s->Seconds : 0);
}

AnsiString TpStepListDb::Title(uint32_t Index) const {
    TpStep* s = Step(Index);
    return s ? s->Title : "?Title?";
}

void TpStepListDb::SetTitle(uint32_t Index, const AnsiString& Value) {
    if (TpStep* s = Step(Index)) s->Title = Value;
}

int32_t TpStepListDb::Seconds(uint32_t Index) const {
    TpStep* s = Step(Index);
    return s ? s->Seconds : 0;
}

void TpStepListDb::SetSeconds(uint32_t Index, int32_t Value) {
    if (TpStep* s = Step(Index)) s->Seconds = Value;
}

uint32_t TpStepListDb::ActionCount(uint32_t S) const {
    TpStep* s = Step(S);
    return s ? s->ActionCount() : 0;
}

void TpStepListDb::AddAction(uint32_t S) {
    if (TpStep* s = Step(S)) s->AddAction();
}

void TpStepListDb::InsertAction(uint32_t S, uint32_t Index) {
    if (TpStep* s = Step(S)) s->InsertAction(Index);
}

void TpStepListDb::DuplicateAction(uint32_t S, uint32_t Index) {
    if (TpStep* s = Step(S)) s->DuplicateAction(Index);
}

void TpStepListDb::DeleteAction(uint32_t S, uint32_t Index) {
    if (TpStep* s = Step(S)) s->DeleteAction(Index);
}

void TpStepListDb::MoveAction(uint32_t S, uint32_t From, uint32_t To) {
    if (TpStep* s = Step(S)) s->MoveAction(From, To);
}

AnsiString TpStepListDb::ActionText(uint32_t S, uint32_t Index) const {
    TpStep* s = Step(S);
    return s ? s->ActionText(Index, FUnits) : "?ActionTextLine?";
}

TRemoteMsg TpStepListDb::GetMsg(uint32_t S, uint32_t Index) const {
    if (TpStep* s = Step(S)) return s->GetMsg(Index, FUnits, FCatalogues);
    TRemoteMsg msg;
    msg.Unsendable = "No such action";
    return msg;
}

AnsiString TpStepListDb::ValueFault(uint32_t S, uint32_t Index) const {
    TpAction* a = ActionOf(S, Index);
    return a ? a->ValueFault() : AnsiString();
}

TpAction* TpStepListDb::ActionOf(uint32_t S, uint32_t Index) const {
    TpStep* s = Step(S);
    return s ? s->Action(Index) : nullptr;
}

int32_t TpStepListDb::ActionUnit(uint32_t S, uint32_t Index) const {
    TpAction* a = ActionOf(S, Index);
    return a ? a->UnitNo : 0;
}

void TpStepListDb::SetActionUnit(uint32_t S, uint32_t Index, int32_t Value) {
    if (TpAction* a = ActionOf(S, Index)) a->UnitNo = Value;
}

AnsiString TpStepListDb::ActionType(uint32_t S, uint32_t Index) const {
    TpAction* a = ActionOf(S, Index);
    return a ? a->TypeName : "?ActionType?";
}

void TpStepListDb::SetActionType(uint32_t S, uint32_t Index, const AnsiString& Value) {
    if (TpAction* a = ActionOf(S, Index)) a->TypeName = Value;
}

AnsiString TpStepListDb::ActionCommand(uint32_t S, uint32_t Index) const {
    TpAction* a = ActionOf(S, Index);
    return a ? a->CommandName : "?ActionType?";
}

void TpStepListDb::SetActionCommand(uint32_t S, uint32_t Index, const AnsiString& Value) {
    if (TpAction* a = ActionOf(S, Index)) a->CommandName = Value;
}

AnsiString TpStepListDb::ActionValue(uint32_t S, uint32_t Index) const {
    TpAction* a = ActionOf(S, Index);
    return a ? a->ValueText : "?ActionType?";
}

void TpStepListDb::SetActionValue(uint32_t S, uint32_t Index, const AnsiString& Value) {
    if (TpAction* a = ActionOf(S, Index)) a->ValueText = Value;
}

int32_t TpStepListDb::ActionMin(uint32_t S, uint32_t Index) const {
    TpAction* a = ActionOf(S, Index);
    return a ? a->Min : 0;
}

void TpStepListDb::SetActionMin(uint32_t S, uint32_t Index, int32_t Value) {
    if (TpAction* a = ActionOf(S, Index)) a->Min = Value;
}

int32_t TpStepListDb::ActionMax(uint32_t S, uint32_t Index) const {
    TpAction* a = ActionOf(S, Index);
    return a ? a->Max : 0;
}

void TpStepListDb::SetActionMax(uint32_t S, uint32_t Index, int32_t Value) {
    if (TpAction* a = ActionOf(S, Index)) a->Max = Value;
}

String CheckStepCounts(TCustomIniFile* Ini) {
    uint32_t steps = ReadCount(Ini, StepsSection, L"Count");
    if (steps > TpStepListDb::MaxSteps)
        return L"The script has more steps than the " + IntToStr(TpStepListDb::MaxSteps) + L" a script may have";
    uint32_t total = 0;
    for (uint32_t k = 1; k <= steps; ++k) {
        uint32_t actions = ReadCount(Ini, StepSection(k), L"ActionCount");
        if (actions > TpStep::MaxActions)
            return L"Step " + IntToStr(k) + L" has more actions than the " + IntToStr(TpStep::MaxActions) +
                   L" a step may have";
        total += actions;
        if (total > MaxScriptActions)
            return L"The script has more actions than the " + IntToStr(MaxScriptActions) + L" a script may have";
    }
    return String();
}

void TpStepListDb::UnitDeleted(int32_t Number) {
    if (Number <= 0) return;
    for (auto& step : FSteps)
        for (auto& action : step->FActions) {
            if (action->UnitNo == Number) action->UnitNo = 0;
            else if (action->UnitNo > Number) --action->UnitNo;
        }
}

void TpStepListDb::UnitMoved(int32_t From, int32_t To) {
    if (From <= 0 || To <= 0 || From == To) return;
    for (auto& step : FSteps)
        for (auto& action : step->FActions) {
            int32_t& n = action->UnitNo;
            if (n == From) n = To;
            else if (From < To && n > From && n <= To) --n;
            else if (To < From && n >= To && n < From) ++n;
        }
}

void TpStepListDb::TakeSteps(TpStepListDb& Other) {
    FSteps.swap(Other.FSteps);
    std::swap(SavedCount, Other.SavedCount);
    std::swap(Loop, Other.Loop);
    std::swap(Repeat, Other.Repeat);
    LoadError.swap(Other.LoadError);
}

bool TpStepListDb::Load(TCustomIniFile* Ini) {
    try {
        LoadError = CheckStepCounts(Ini);
        if (!LoadError.empty()) return false;
        uint32_t savedCount = ReadCount(Ini, StepsSection, L"Count");
        bool loop = Ini->ReadInteger(StepsSection, L"Loop", 0) != 0;
        int32_t repeat = Ini->ReadInteger(StepsSection, L"Repeat", 0);
        std::vector<std::unique_ptr<TpStep>> loaded;
        for (uint32_t k = 0; k < savedCount; ++k) {
            auto step = std::make_unique<TpStep>();
            // The counts were checked, so a step can fail only on the way.
            if (step->LoadSection(Ini, k + 1) != TpStep::lrOk) {
                LoadError = L"Couldn't read step " + IntToStr(k + 1);
                return false;
            }
            loaded.push_back(std::move(step));
        }
        FSteps.swap(loaded);
        SavedCount = savedCount;
        Loop = loop;
        Repeat = repeat;
        return true;
    } catch (...) {
        LoadError = L"Couldn't load the steps";
        return false;
    }
}

bool TpStepListDb::Save(TCustomIniFile* Ini) {
    try {
        Ini->WriteInteger(StepsSection, L"Count", static_cast<int32_t>(Count()));
        Ini->WriteInteger(StepsSection, L"Repeat", Repeat);
        Ini->WriteInteger(StepsSection, L"Loop", Loop ? 1 : 0);
        bool ok = true;
        for (uint32_t i = 0; i < Count(); ++i) ok = FSteps[i]->Save(Ini, i + 1) && ok;
        for (uint32_t k = Count(); k < SavedCount; ++k) Ini->EraseSection(StepSection(k + 1));
        SavedCount = Count();
        return ok;
    } catch (...) {
        return false;
    }
}
