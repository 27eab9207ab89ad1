// A unit on 127.0.0.1 for tests and benchmarks: a real TCP server on an
// ephemeral port, running on threads of its own inside the test process.
//
// It speaks the 20-byte request/reply protocol (magic 0xA55ACB12, little-endian
// Type, Id, Length, Reserved, Index, Value), keeps a value and a text per
// command id and item index, answers every command type, records every request
// byte for byte, and can be told per command id to misbehave.
//
// It decodes the wire bytes itself instead of using the product's header, so
// that tests check the product's layout against an independent reading.
//
//   testsupport::UnitSimulator sim;            // listening at once
//   sim.SetValue(12, 0, 7);                    // GetValue of id 12 answers 7
//   sim.SetFault(13, SimFault(SimFaultKind::ErrorReply, -2));
//   ... connect to 127.0.0.1:sim.Port() ...
//   ASSERT_TRUE(sim.WaitForRequests(3, 5000)); // or PumpUntil on RequestCount()
//   EXPECT_EQ(sim.Requests()[0].Type, 21);
//
// Every wait takes a bounded timeout; the destructor closes every connection
// and joins every thread, also while a connection is told to hang.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using Bytes = std::string;  // raw bytes (8-bit text on the wire)

// Command type codes as the simulator knows them.
enum : uint16_t {
    SimNack = 1,
    SimSetValue = 5,
    SimSetText = 6,
    SimGetText = 20,
    SimGetValue = 21,
    SimGetItemCount = 23,
    SimGetItemValue = 24,
    SimGetItemText = 25,
    SimGetLCD = 56,
};
constexpr uint32_t SimMagic = 0xA55ACB12u;

// One request as received: the header fields, the text bytes that followed it
// (Length of them) and every byte exactly as it arrived.
struct SimRequest {
    int Connection = 0;  // 0-based number of the accepted connection
    double ReceivedAt = 0;  // SimClockMs() when its last byte arrived
    uint32_t Magic = 0;
    uint16_t Type = 0;
    uint16_t Id = 0;
    uint16_t Length = 0;
    uint16_t Reserved = 0;
    int32_t Index = 0;
    int32_t Value = 0;
    Bytes Text;  // the Length bytes after the header
    Bytes Raw;   // header and text bytes as received
};

// A reply header as the simulator sends it (tests may build their own).
struct SimHeader {
    uint32_t Magic = SimMagic;
    uint16_t Type = 0;
    uint16_t Id = 0;
    uint16_t Length = 0;
    uint16_t Reserved = 0;
    int32_t Index = 0;
    int32_t Value = 0;
};
Bytes EncodeHeader(const SimHeader& h);  // the 20 little-endian bytes

// Milliseconds of the performance counter: the clock of SimRequest::ReceivedAt.
double SimClockMs();

enum class SimFaultKind {
    None,
    ErrorReply,     // a ctNack reply with Value = Code (Id, Length, Index as below)
    WrongMagic,     // the normal reply with Magic 0x12345678
    StrayBytes,     // Count bytes 'X' (default 4), then the normal reply
    ShortHeader,    // the first Count bytes (default 10) of the normal header, then close
    TruncatedText,  // a text reply announcing Count more bytes (default 5) than sent, then close
    NoReply,        // no reply, now or later, on this connection (requests still recorded)
    Close,          // close the connection instead of replying
    // Hostile units. Each of these sends what it says, keeps the connection
    // open for HoldMs (INFINITE: until CloseConnections or the end) and then
    // closes it, so a reader that waits for more is freed by the close.
    RandomBytes,          // Count bytes (default 20) drawn from Code as a seed
    WrongMagicThenBytes,  // the reply with a wrong magic, then Count bytes 'Y' (default 5)
    OverlongText,         // a text reply announcing Count more bytes (default 5) than sent
    Silence,              // nothing at all
    // Replies that break off: the first Count bytes of the whole reply
    // (header and text), then close.
    CutReply,
    // The whole reply one byte at a time, Code ms (default 5) apart; the
    // connection then stays as usual.
    Drip,
};

// How to answer requests to one command id:
//   SimFault(SimFaultKind::ErrorReply, -4).WithIndex(-1).WithTimes(1)
struct SimFault {
    SimFault(SimFaultKind kind = SimFaultKind::None, int32_t code = 0) : Kind(kind), Code(code) {}
    SimFault& WithId(uint16_t id) { Id = id; return *this; }
    SimFault& WithLength(uint16_t length) { Length = length; return *this; }
    SimFault& WithIndex(int32_t index) { Index = index; return *this; }
    SimFault& WithCount(int count) { Count = count; return *this; }
    SimFault& WithTimes(int times) { Times = times; return *this; }
    SimFault& WithHold(DWORD ms) { HoldMs = ms; return *this; }

    SimFaultKind Kind;
    int32_t Code;                     // ErrorReply: the error code (reply Value)
    std::optional<uint16_t> Id;       // ErrorReply: reply Id (default: the request's)
    std::optional<uint16_t> Length;   // ErrorReply: reply Length (default 0; no bytes follow)
    std::optional<int32_t> Index;     // ErrorReply: reply Index (default: the request's)
    int Count = -1;                   // StrayBytes, ShortHeader, TruncatedText (-1: default)
    int Times = -1;                   // how many requests it applies to; -1 for every one
    DWORD HoldMs = INFINITE;          // hostile kinds: how long the connection stays open after
};

class UnitSimulator {
public:
    UnitSimulator();   // binds 127.0.0.1:0, listens and starts accepting
    ~UnitSimulator();  // closes every connection and joins every thread
    UnitSimulator(const UnitSimulator&) = delete;
    UnitSimulator& operator=(const UnitSimulator&) = delete;

    uint16_t Port() const { return FPort; }

    // The unit's state, per command id and item index. Unknown entries read 0
    // and the empty text. SetValue and SetText requests write them.
    void SetValue(uint16_t id, int32_t index, int32_t value);
    int32_t Value(uint16_t id, int32_t index = 0) const;
    void SetText(uint16_t id, int32_t index, const Bytes& text);
    Bytes Text(uint16_t id, int32_t index = 0) const;
    void SetItemCount(uint16_t id, int32_t count);  // ctGetItemCount answer (default 0)

    // The LCD image (ctGetLCD): reply Index = image size, Value = the selector,
    // then the image. By default in one send; in `pieces` sends with
    // `pauseMs` between them; or cut off half-way, then the connection closes.
    void SetLcdImage(const Bytes& image);
    void SetLcdDelivery(int pieces, DWORD pauseMs);
    void SetLcdCutOff(bool cutOff);

    // Misbehaviour per command id (any command type). ClearFaults restores
    // normal answers for every id.
    void SetFault(uint16_t id, const SimFault& fault);
    void ClearFaults();

    // false: accept connections and record requests but never answer any.
    void SetAnswering(bool answering);

    // After each reply (or hostile answer that keeps the connection), keep
    // the connection open ms more, then close it: a unit that ends every
    // exchange by going away. INFINITE (the default) keeps connections.
    void SetCloseAfterReply(DWORD ms);

    // Closes every open connection from the unit's side (the serving threads
    // shut them down; OpenConnections() falls to 0 soon after).
    void CloseConnections();

    // What arrived so far, in order of arrival over all connections.
    std::vector<SimRequest> Requests() const;
    size_t RequestCount() const;
    void ClearRequests();  // also resets RequestCount to 0
    int ConnectionCount() const;  // connections accepted so far
    int OpenConnections() const;  // connections not yet closed by either side
    // SimClockMs() when the simulator closed connection `number` (0-based),
    // or 0 while it is open or unknown.
    double ClosedAt(int number) const;

    // Bounded waits without a message pump (use PumpUntil on the counters when
    // the caller's thread must keep pumping). True when reached in time.
    bool WaitForRequests(size_t n, DWORD timeoutMs) const;
    bool WaitForConnections(int n, DWORD timeoutMs) const;
    bool WaitForOpenConnections(int n, DWORD timeoutMs) const;
    // Until connection `number` has been closed; its ClosedAt, or 0 on timeout.
    double WaitClosedAt(int number, DWORD timeoutMs) const;

private:
    struct Connection;
    static DWORD WINAPI AcceptThread(LPVOID self);
    static DWORD WINAPI ConnectionThread(LPVOID conn);
    void AcceptLoop();
    void Serve(Connection* c);
    // What to answer a request with, decided under FMu with the recording.
    struct Reply;
    Reply Plan(Connection* c, const SimRequest& req);
    bool Answer(Connection* c, const SimRequest& req, const Reply& reply);  // false: stop serving
    bool PauseUnlessStopped(DWORD ms) const;            // false when stopping
    bool Hold(Connection* c, DWORD ms) const;           // keeps c open ms, or until told to close

    SOCKET FListen = INVALID_SOCKET;
    uint16_t FPort = 0;
    HANDLE FStop = nullptr;         // manual-reset: the simulator is stopping
    HANDLE FAcceptEvent = nullptr;  // FD_ACCEPT of the listening socket
    HANDLE FAcceptThread = nullptr;

    // A slim lock and condition variable: under Wine they wait in the
    // process, where a mutex of the thread library waits on a kernel object
    // (a call to Wine's server per contended lock, which the program under
    // test queues behind).
    class Locked;
    template <class Pred>
    bool WaitChanged(DWORD timeoutMs, Pred pred) const;  // with FMu held
    mutable SRWLOCK FMu = SRWLOCK_INIT;
    mutable CONDITION_VARIABLE FChanged = CONDITION_VARIABLE_INIT;
    std::map<std::pair<uint16_t, int32_t>, int32_t> FValues;
    std::map<std::pair<uint16_t, int32_t>, Bytes> FTexts;
    std::map<uint16_t, int32_t> FItemCounts;
    std::map<uint16_t, SimFault> FFaults;
    Bytes FLcdImage;
    int FLcdPieces = 1;
    DWORD FLcdPauseMs = 0;
    bool FLcdCutOff = false;
    bool FAnswering = true;
    DWORD FCloseAfterMs = INFINITE;
    std::vector<SimRequest> FRequests;
    std::vector<Connection*> FConnections;
    std::map<int, double> FClosedAt;
    int FAccepted = 0;
    int FOpen = 0;
};

}  // namespace testsupport

namespace testsupport {

// A port on 127.0.0.1 whose connects do not complete: it listens with the
// smallest backlog, never accepts, and fills that backlog itself, so that a
// further connect waits (the SYN is dropped) until this object is gone.
class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;
    uint16_t Port() const { return FPort; }

private:
    SOCKET FListen = INVALID_SOCKET;
    std::vector<SOCKET> FFillers;
    uint16_t FPort = 0;
};

}  // namespace testsupport
