#include "UnitListDb.h"

#include <algorithm>

#include "IniFiles.h"
#include "RemoteThread.h"
#include "SysUtils.h"

namespace {

const wchar_t* const UnitsSection = L"Units";

String UnitKey(uint32_t Number) { return L"Unit" + IntToStr(Number); }

TWorkerStartProc StartProc = nullptr;

// The worker of a new unit, made after the seam had its say.
TpRemoteThread* MakeWorker() {
    if (StartProc) StartProc();
    return new TpRemoteThread;
}

}  // namespace

TWorkerStartProc WorkerStartProc() { return StartProc; }

void SetWorkerStartProc(TWorkerStartProc Proc) { StartProc = Proc; }

AnsiString NextField(AnsiString& Record) {
    size_t p = Record.find(':');
    AnsiString field;
    if (p == AnsiString::npos) {
        field.swap(Record);
    } else {
        field = Record.substr(0, p);
        Record.erase(0, p + 1);
    }
    return field;
}

std::vector<AnsiString> SplitRecord(const AnsiString& Record, size_t Count, size_t Free) {
    std::vector<AnsiString> fields(Count);
    AnsiString rest = Record;
    size_t colons = static_cast<size_t>(std::count(rest.begin(), rest.end(), ':'));
    if (Count == 0) return fields;
    if (colons < Count || Free >= Count) {
        for (AnsiString& f : fields) f = NextField(rest);
        return fields;
    }
    for (size_t i = 0; i < Free; ++i) fields[i] = NextField(rest);
    for (size_t i = Count - 1; i > Free; --i) {
        size_t p = rest.rfind(':');
        fields[i] = rest.substr(p + 1);
        rest.erase(p);
    }
    fields[Free] = rest;
    return fields;
}

// ---------------------------------------------------------------------------
// TpUnit

TpUnit::TpUnit(const AnsiString& Name_, const AnsiString& UnitType_, const AnsiString& IpAddress_,
               const AnsiString& PortNo_, bool Enabled_)
    : FName(Name_), FUnitType(UnitType_), FIpAddress(IpAddress_), FPortNo(PortNo_), FEnabled(Enabled_),
      FWorker(MakeWorker()) {}

TpUnit::~TpUnit() { Free(FWorker); }

bool TpUnit::Configure() {
    return FWorker->Config(FIpAddress, StrToIntDef(FPortNo, RemoteDefaultPort), FEnabled);
}

void TpUnit::SetIpAddress(const AnsiString& Value) {
    FIpAddress = Value;
    Configure();
}

void TpUnit::SetEnabled(bool Value) {
    FEnabled = Value;
    FWorker->Enable(Value);
}

bool TpUnit::PostMsg(const TRemoteMsg& Msg) { return FWorker->PostMsg(Msg); }

AnsiString TpUnit::TakeErrors() { return FWorker->TakeErrors(); }

bool TpUnit::IsConnected() const { return FWorker->IsConnected(); }

void TpUnit::BeginStop() { FWorker->BeginStop(); }

bool TpUnit::ReadLine(TCustomIniFile* Ini, uint32_t Number) {
    if (!ReadRecord(Ini, Number)) return false;
    try {
        Configure();
        return true;
    } catch (...) {
        return false;
    }
}

bool TpUnit::ReadRecord(TCustomIniFile* Ini, uint32_t Number) {
    try {
        AnsiString record = StringToAnsi(Ini->ReadString(UnitsSection, UnitKey(Number), L""));
        if (!record.empty()) {
            std::vector<AnsiString> fields = SplitRecord(record, 5, 0);
            FName = fields[0];
            FIpAddress = fields[1];
            FPortNo = fields[2];
            FEnabled = AnsiSameStr(fields[3], "1");
            FUnitType = fields[4];
            if (FUnitType.empty()) FUnitType = "Qv";
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool TpUnit::WriteLine(TCustomIniFile* Ini, uint32_t Number) const {
    try {
        AnsiString record = FName + ":" + FIpAddress + ":" + FPortNo + ":" + (FEnabled ? "1" : "0") + ":" + FUnitType;
        // A name that begins, or a unit type that ends, with a blank or a
        // quote keeps it: the record goes in quotes then.
        Ini->WriteString(UnitsSection, UnitKey(Number), IniQuoted(AnsiToString(record)));
        return true;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// TpUnitListDb

TpUnitListDb::~TpUnitListDb() { Clear(); }

void TpUnitListDb::Add(const AnsiString& Name, const AnsiString& UnitType, const AnsiString& IpAddress,
                       const AnsiString& PortNo, bool Enabled) {
    FUnits.push_back(std::make_unique<TpUnit>(Name, UnitType, IpAddress, PortNo, Enabled));
    FUnits.back()->Configure();
}

void TpUnitListDb::Delete(uint32_t Index) {
    if (Index < Count()) FUnits.erase(FUnits.begin() + Index);
}

bool TpUnitListDb::Move(uint32_t From, uint32_t To) {
    if (From >= Count() || To >= Count() || From == To) return false;
    std::unique_ptr<TpUnit> unit = std::move(FUnits[From]);
    FUnits.erase(FUnits.begin() + From);
    FUnits.insert(FUnits.begin() + To, std::move(unit));
    return true;
}

void TpUnitListDb::Clear() {
    // Every worker is told to end first, so that they end side by side.
    for (auto& unit : FUnits) unit->BeginStop();
    FUnits.clear();
}

AnsiString TpUnitListDb::UnitText(uint32_t Index) const {
    TpUnit* u = Unit(Index);
    if (!u) return "?Unit?";
    return StringToAnsi(IntToStr(Index + 1)) + ": " + u->GetName() + " - " + u->GetUnitType() + " - " +
           u->GetIpAddress() + " - " + u->GetPortNo();
}

AnsiString TpUnitListDb::UnitName(uint32_t Index) const {
    TpUnit* u = Unit(Index);
    return u ? u->GetName() : "?UnitName?";
}

AnsiString TpUnitListDb::UnitType(uint32_t Index) const {
    TpUnit* u = Unit(Index);
    return u ? u->GetUnitType() : "?UnitType?";
}

AnsiString TpUnitListDb::IpAddress(uint32_t Index) const {
    TpUnit* u = Unit(Index);
    return u ? u->GetIpAddress() : "192.168.0.20";
}

AnsiString TpUnitListDb::Port(uint32_t Index) const {
    TpUnit* u = Unit(Index);
    return u ? u->GetPortNo() : "2100";
}

bool TpUnitListDb::IsEnabled(uint32_t Index) const {
    TpUnit* u = Unit(Index);
    return u && u->GetEnabled();
}

bool TpUnitListDb::IsConnected(uint32_t Index) const {
    TpUnit* u = Unit(Index);
    return u && u->IsConnected();
}

AnsiString TpUnitListDb::TakeErrors(uint32_t Index) {
    TpUnit* u = Unit(Index);
    return u ? u->TakeErrors() : "?UnitErrors?";
}

void TpUnitListDb::SetUnitName(uint32_t Index, const AnsiString& Value) {
    if (TpUnit* u = Unit(Index)) u->SetName(Value);
}

void TpUnitListDb::SetUnitType(uint32_t Index, const AnsiString& Value) {
    if (TpUnit* u = Unit(Index)) u->SetUnitType(Value);
}

void TpUnitListDb::SetIpAddress(uint32_t Index, const AnsiString& Value) {
    if (TpUnit* u = Unit(Index)) u->SetIpAddress(Value);
}

void TpUnitListDb::SetEnabled(uint32_t Index, bool Value) {
    if (TpUnit* u = Unit(Index)) u->SetEnabled(Value);
}

bool TpUnitListDb::PostMsg(uint32_t Index, const TRemoteMsg& Msg) {
    TpUnit* u = Unit(Index);
    return u && u->PostMsg(Msg);
}

bool TpUnitListDb::Load(TCustomIniFile* Ini) {
    std::vector<std::unique_ptr<TpUnit>> loaded;
    bool taken = false;
    try {
        LoadError = CheckUnitCount(Ini);
        if (!LoadError.empty()) return false;
        int32_t count = Ini->ReadInteger(UnitsSection, L"Count", 0);
        uint32_t savedCount = count < 0 ? 0 : static_cast<uint32_t>(count);
        // The new units are read whole, their workers standing but not yet
        // told where to connect: a load that fails on the way has started
        // nothing and leaves the old units as they were.
        for (uint32_t k = 0; k < savedCount; ++k) {
            auto unit = std::make_unique<TpUnit>("", "", "", "2100", false);
            unit->ReadRecord(Ini, k + 1);
            loaded.push_back(std::move(unit));
        }
        FUnits.swap(loaded);
        SavedCount = savedCount;
        taken = true;
    } catch (const std::exception& e) {
        // The records catch their own faults: what arrives here is the
        // system refusing another worker thread or more memory.
        LoadError = L"Couldn't load the units: " + AnsiToString(e.what());
    } catch (...) {
        LoadError = L"Couldn't load the units";
    }
    // Whichever list is not kept: every worker is told to end first, so that
    // they end side by side.
    for (auto& unit : loaded) unit->BeginStop();
    loaded.clear();
    // Only with the old connections gone do the new units connect: a unit
    // that serves one connection at a time would refuse the new one while
    // the old one stood.
    if (taken)
        for (auto& unit : FUnits) {
            try {
                unit->Configure();
            } catch (...) {
                // As when reading its record: the unit stays unconnected.
            }
        }
    return LoadError.empty();
}

String CheckUnitCount(TCustomIniFile* Ini) {
    int32_t n = Ini->ReadInteger(UnitsSection, L"Count", 0);
    if (n > 0 && static_cast<uint32_t>(n) > TpUnitListDb::MaxUnits)
        return L"The script has more units than the " + IntToStr(TpUnitListDb::MaxUnits) + L" a script may have";
    return String();
}

bool TpUnitListDb::Save(TCustomIniFile* Ini) {
    try {
        Ini->WriteInteger(UnitsSection, L"Count", static_cast<int32_t>(Count()));
        bool ok = true;
        for (uint32_t i = 0; i < Count(); ++i) ok = FUnits[i]->WriteLine(Ini, i + 1) && ok;
        for (uint32_t k = Count(); k < SavedCount; ++k) Ini->DeleteKey(UnitsSection, UnitKey(k + 1));
        SavedCount = Count();
        return ok;
    } catch (...) {
        return false;
    }
}
