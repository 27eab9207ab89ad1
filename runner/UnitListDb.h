// The units of a script: each with its name, unit type, address, port and
// enabled flag, and the worker thread that owns its connection; and the
// script's list of units, addressed by 0-based index.
#pragma once

#include <memory>
#include <vector>

#include "RemoteMsg.h"

class TCustomIniFile;
class TpRemoteThread;

// Empty common base of units, steps and actions.
class TpField {};

class TpUnit : public TpField {
public:
    // Copies the values and starts the worker, which is not configured yet.
    TpUnit(const AnsiString& Name, const AnsiString& UnitType, const AnsiString& IpAddress,
           const AnsiString& PortNo, bool Enabled);
    // Stops the worker and waits for its thread.
    ~TpUnit();
    TpUnit(const TpUnit&) = delete;
    TpUnit& operator=(const TpUnit&) = delete;

    // Hands address, port (PortNo through StrToIntDef, default 2100) and the
    // enabled flag to the worker; returns the worker's answer.
    bool Configure();

    const AnsiString& GetName() const { return FName; }
    void SetName(const AnsiString& Value) { FName = Value; }
    const AnsiString& GetUnitType() const { return FUnitType; }
    void SetUnitType(const AnsiString& Value) { FUnitType = Value; }
    const AnsiString& GetIpAddress() const { return FIpAddress; }
    // Stores the address and reconfigures the worker.
    void SetIpAddress(const AnsiString& Value);
    // The port text as typed or read; the worker learns it at the next
    // Configure.
    const AnsiString& GetPortNo() const { return FPortNo; }
    void SetPortNo(const AnsiString& Value) { FPortNo = Value; }
    bool GetEnabled() const { return FEnabled; }
    // Stores the flag and passes it to the worker as its connection wish.
    void SetEnabled(bool Value);

    // False when the worker is not connected and dropped the request.
    bool PostMsg(const TRemoteMsg& Msg);
    AnsiString TakeErrors();
    bool IsConnected() const;
    // Lets the worker end without waiting for it (the destructor waits).
    void BeginStop();

    // Record "Unit" + Number of [Units]: name:address:port:enabled:type.
    // A record with more colons than that holds them in its name (see
    // SplitRecord). Reading configures the worker. Both catch everything and
    // return false on failure.
    bool ReadLine(TCustomIniFile* Ini, uint32_t Number);
    // The same record read without configuring the worker (a script load
    // configures its units once the old ones are gone).
    bool ReadRecord(TCustomIniFile* Ini, uint32_t Number);
    bool WriteLine(TCustomIniFile* Ini, uint32_t Number) const;

private:
    AnsiString FName;
    AnsiString FUnitType;
    AnsiString FIpAddress;
    AnsiString FPortNo;
    bool FEnabled;
    TpRemoteThread* FWorker;
};

// The script's units. Indexes are unsigned: an index at or above Count, -1
// included, is out of range; readers then return placeholders, writers and
// posts do nothing.
class TpUnitListDb {
public:
    // A script holds at most this many units (each has a thread of its own).
    static constexpr uint32_t MaxUnits = 1024;

    TpUnitListDb() = default;
    // Destroys the units, so that their workers end.
    ~TpUnitListDb();
    TpUnitListDb(const TpUnitListDb&) = delete;
    TpUnitListDb& operator=(const TpUnitListDb&) = delete;

    uint32_t Count() const { return static_cast<uint32_t>(FUnits.size()); }
    // Appends a unit and hands its address and port to its worker at once,
    // so that enabling it connects it.
    void Add(const AnsiString& Name, const AnsiString& UnitType, const AnsiString& IpAddress,
             const AnsiString& PortNo, bool Enabled);
    void Delete(uint32_t Index);
    // Leaves the unit at exactly index To; the others keep their order.
    // False (nothing moved) when either index is out of range or they are
    // the same.
    bool Move(uint32_t From, uint32_t To);
    // Destroys every unit.
    void Clear();

    // "n: name - type - address - port"; "?Unit?" out of range.
    AnsiString UnitText(uint32_t Index) const;
    AnsiString UnitName(uint32_t Index) const;   // "?UnitName?"
    AnsiString UnitType(uint32_t Index) const;   // "?UnitType?"
    AnsiString IpAddress(uint32_t Index) const;  // "192.168.0.20"
    AnsiString Port(uint32_t Index) const;       // "2100"
    bool IsEnabled(uint32_t Index) const;
    bool IsConnected(uint32_t Index) const;
    AnsiString TakeErrors(uint32_t Index);       // "?UnitErrors?"

    void SetUnitName(uint32_t Index, const AnsiString& Value);
    void SetUnitType(uint32_t Index, const AnsiString& Value);
    void SetIpAddress(uint32_t Index, const AnsiString& Value);
    void SetEnabled(uint32_t Index, bool Value);
    // Queues the request with the unit's worker; false when there is no such
    // unit or it is not connected (the request is dropped).
    bool PostMsg(uint32_t Index, const TRemoteMsg& Msg);

    // Reads the units of a script in place of the old ones: all records
    // first, then the old units are destroyed (their connections closed),
    // and only then are the new units configured and connect. A negative
    // count reads as 0. A count past MaxUnits, or a worker that cannot be started,
    // fails (false) with LoadError saying why and the list as it was before.
    // Catches everything.
    bool Load(TCustomIniFile* Ini);
    // Writes the units and removes the unit keys of a former, longer list.
    // False when anything failed to write.
    bool Save(TCustomIniFile* Ini);

    // The number of units in the script file as last loaded or saved.
    uint32_t SavedCount = 0;
    // Why the last Load failed; empty after a load that succeeded.
    String LoadError;

private:
    TpUnit* Unit(uint32_t Index) const { return Index < Count() ? FUnits[Index].get() : nullptr; }

    std::vector<std::unique_ptr<TpUnit>> FUnits;
};

// Empty when the unit count of a script is within MaxUnits, else a text
// for the user saying so. A count in a file from elsewhere must not ask for
// thousands of worker threads.
String CheckUnitCount(TCustomIniFile* Ini);

// Cuts the first field off a colon-separated record: the text before the
// first colon (all of it when there is none), removed with its colon.
AnsiString NextField(AnsiString& Record);

// The Count fields of a colon-separated record. A record of at most Count
// fields is cut from the left, field by field (NextField), and the fields it
// lacks are empty. A record of more fields was written with colons in its
// free-text field Free (a unit's name, an action's value): the fields before
// Free are cut from the left, those after it from the right, and Free is
// what lies between, colons and all.
std::vector<AnsiString> SplitRecord(const AnsiString& Record, size_t Count, size_t Free);

// Test seam: a procedure run before each unit's worker thread is made. A
// stand-in raises there to play a system that refuses another thread.
using TWorkerStartProc = void (*)();
TWorkerStartProc WorkerStartProc();
void SetWorkerStartProc(TWorkerStartProc Proc);

using TWorkerStartStandIn = TStandIn<TWorkerStartProc, WorkerStartProc, SetWorkerStartProc>;
