#include "UnitSimulator.h"

#include "PreciseClock.h"

#include <ws2tcpip.h>

#include <stdexcept>

namespace testsupport {

namespace {

void Put16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

HANDLE StartThread(LPTHREAD_START_ROUTINE fn, LPVOID arg) {
    // Small stacks: a benchmark runs a hundred connections at once.
    HANDLE h = CreateThread(nullptr, 64 * 1024, fn, arg, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (!h) throw std::runtime_error("UnitSimulator: CreateThread failed");
    return h;
}

}  // namespace

double SimClockMs() { return PreciseClockMs(); }

Bytes EncodeHeader(const SimHeader& h) {
    Bytes b;
    Put32(b, h.Magic);
    Put16(b, h.Type);
    Put16(b, h.Id);
    Put16(b, h.Length);
    Put16(b, h.Reserved);
    Put32(b, static_cast<uint32_t>(h.Index));
    Put32(b, static_cast<uint32_t>(h.Value));
    return b;
}

class UnitSimulator::Locked {
public:
    explicit Locked(SRWLOCK& lock) : FLock(lock) { AcquireSRWLockExclusive(&FLock); }
    ~Locked() { ReleaseSRWLockExclusive(&FLock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SRWLOCK& FLock;
};

struct UnitSimulator::Reply {
    SimFault Fault;
    SimHeader Header;
    Bytes Payload;
    Bytes Lcd;  // GetLCD only
    int LcdPieces = 1;
    DWORD LcdPauseMs = 0;
    bool LcdCutOff = false;
};

template <class Pred>
bool UnitSimulator::WaitChanged(DWORD timeoutMs, Pred pred) const {
    DWORD start = GetTickCount();
    while (!pred()) {
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        SleepConditionVariableSRW(&FChanged, &FMu, timeoutMs - elapsed, 0);
    }
    return true;
}

// One accepted connection, served by a thread of its own. The socket is
// non-blocking and signals Event on news; every wait also watches the
// simulator's stop event and the connection's Wake event, so stopping or
// closing never depends on waking a blocked receive from another thread.
struct UnitSimulator::Connection {
    UnitSimulator* Owner = nullptr;
    SOCKET Socket = INVALID_SOCKET;
    // FD_READ, FD_WRITE, FD_CLOSE. An auto-reset event: the wait that sees
    // it takes it, where a manual one would need a reset (or the network
    // events read) per request, each a round trip to Wine's server. Every
    // wait is followed by the call it was for, which finds out what came.
    HANDLE Event = nullptr;
    HANDLE Wake = nullptr;   // manual-reset: close this connection
    HANDLE Thread = nullptr;
    int Number = 0;
    bool Muted = false;   // told to hang: read and record, never answer

    // Waits for news on the socket, at most ms; false when the connection
    // must end.
    bool WaitSocket(DWORD ms = INFINITE) {
        HANDLE w[3] = {Owner->FStop, Wake, Event};
        DWORD r = WaitForMultipleObjects(3, w, FALSE, ms);
        return r == WAIT_TIMEOUT || r == WAIT_OBJECT_0 + 2;
    }
    // Receives exactly n bytes; false when the connection ends first. Right
    // after a reply the client's next request cannot have come yet (it waits
    // for the reply): waiting first saves a receive that would only say so,
    // a round trip to Wine's server per request. The wait is bounded all the
    // same, so that news missed meanwhile costs time, not the connection.
    bool RecvAll(char* buf, int n, bool afterReply = false) {
        if (afterReply && !WaitSocket(500)) return false;
        int got = 0;
        while (got < n) {
            int r = recv(Socket, buf + got, n - got, 0);
            if (r > 0) {
                got += r;
            } else if (r == 0 || WSAGetLastError() != WSAEWOULDBLOCK || !WaitSocket()) {
                return false;
            }
        }
        return true;
    }
    bool SendAll(const Bytes& b) {
        size_t sent = 0;
        while (sent < b.size()) {
            int r = send(Socket, b.data() + sent, static_cast<int>(b.size() - sent), 0);
            if (r > 0) {
                sent += static_cast<size_t>(r);
            } else if (WSAGetLastError() != WSAEWOULDBLOCK || !WaitSocket()) {
                return false;
            }
        }
        return true;
    }
};

UnitSimulator::UnitSimulator() {
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) throw std::runtime_error("UnitSimulator: WSAStartup failed");
    FStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    FAcceptEvent = WSACreateEvent();

    FListen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (FListen == INVALID_SOCKET || bind(FListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(FListen, SOMAXCONN) != 0)
        throw std::runtime_error("UnitSimulator: cannot listen on 127.0.0.1");
    int len = sizeof addr;
    getsockname(FListen, reinterpret_cast<sockaddr*>(&addr), &len);
    FPort = ntohs(addr.sin_port);
    WSAEventSelect(FListen, FAcceptEvent, FD_ACCEPT);
    FAcceptThread = StartThread(&UnitSimulator::AcceptThread, this);
}

UnitSimulator::~UnitSimulator() {
    SetEvent(FStop);
    WaitForSingleObject(FAcceptThread, INFINITE);
    CloseHandle(FAcceptThread);
    closesocket(FListen);

    // The stop event ends every connection thread's waits.
    for (Connection* c : FConnections) {
        WaitForSingleObject(c->Thread, INFINITE);
        CloseHandle(c->Thread);
        CloseHandle(c->Wake);
        CloseHandle(c->Event);
        delete c;
    }
    WSACloseEvent(FAcceptEvent);
    CloseHandle(FStop);
    WSACleanup();
}

DWORD WINAPI UnitSimulator::AcceptThread(LPVOID self) {
    static_cast<UnitSimulator*>(self)->AcceptLoop();
    return 0;
}

void UnitSimulator::AcceptLoop() {
    HANDLE waits[2] = {FStop, FAcceptEvent};
    for (;;) {
        // The accept event can miss a connection that arrives while the
        // pending ones are taken (seen under Wine with a hundred clients at
        // once), so accepting is also tried every 20 ms.
        DWORD w = WaitForMultipleObjects(2, waits, FALSE, 20);
        if (w == WAIT_OBJECT_0 || w == WAIT_FAILED) return;
        WSAResetEvent(FAcceptEvent);
        for (;;) {
            SOCKET s = accept(FListen, nullptr, nullptr);
            if (s == INVALID_SOCKET) break;  // WSAEWOULDBLOCK: all taken
            BOOL noDelay = TRUE;
            setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);

            auto* c = new Connection;
            c->Owner = this;
            c->Socket = s;
            c->Event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
            c->Wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            WSAEventSelect(s, c->Event, FD_READ | FD_WRITE | FD_CLOSE);
            {
                Locked lock(FMu);
                c->Number = FAccepted++;
                ++FOpen;
                FConnections.push_back(c);
                c->Thread = StartThread(&UnitSimulator::ConnectionThread, c);
            }
            WakeAllConditionVariable(&FChanged);
        }
    }
}

DWORD WINAPI UnitSimulator::ConnectionThread(LPVOID conn) {
    auto* c = static_cast<Connection*>(conn);
    c->Owner->Serve(c);
    return 0;
}

void UnitSimulator::Serve(Connection* c) {
    bool replied = false;
    for (;;) {
        unsigned char hdr[20];
        if (!c->RecvAll(reinterpret_cast<char*>(hdr), 20, replied)) break;
        SimRequest r;
        r.Connection = c->Number;
        r.Magic = Get32(hdr);
        r.Type = Get16(hdr + 4);
        r.Id = Get16(hdr + 6);
        r.Length = Get16(hdr + 8);
        r.Reserved = Get16(hdr + 10);
        r.Index = static_cast<int32_t>(Get32(hdr + 12));
        r.Value = static_cast<int32_t>(Get32(hdr + 16));
        r.Raw.assign(reinterpret_cast<char*>(hdr), 20);
        bool whole = true;
        if (r.Length) {
            r.Text.resize(r.Length);
            whole = c->RecvAll(r.Text.data(), r.Length);
            r.Raw += r.Text;
        }
        r.ReceivedAt = SimClockMs();
        // One lock per request: a hundred connections at once would
        // otherwise queue on it several times for each.
        Reply reply;
        bool answer;
        DWORD closeAfter;
        {
            Locked lock(FMu);
            FRequests.push_back(r);
            answer = whole && FAnswering && !c->Muted;
            if (answer) reply = Plan(c, r);
            closeAfter = c->Muted ? INFINITE : FCloseAfterMs;
        }
        WakeAllConditionVariable(&FChanged);
        if (!whole) break;
        if (answer && !Answer(c, r, reply)) break;
        replied = answer;
        if (closeAfter != INFINITE) {
            Hold(c, closeAfter);
            break;
        }
    }
    shutdown(c->Socket, SD_BOTH);
    closesocket(c->Socket);
    {
        Locked lock(FMu);
        --FOpen;
        FClosedAt[c->Number] = SimClockMs();
    }
    WakeAllConditionVariable(&FChanged);
}

bool UnitSimulator::PauseUnlessStopped(DWORD ms) const {
    return WaitForSingleObject(FStop, ms) == WAIT_TIMEOUT;
}

bool UnitSimulator::Hold(Connection* c, DWORD ms) const {
    HANDLE w[2] = {FStop, c->Wake};
    WaitForMultipleObjects(2, w, FALSE, ms);
    return false;  // the connection closes after the hold
}


UnitSimulator::Reply UnitSimulator::Plan(Connection* c, const SimRequest& req) {
    Reply r;
    SimFault& fault = r.Fault;
    SimHeader& h = r.Header;
    h.Type = req.Type;
    h.Id = req.Id;
    h.Index = req.Index;
    auto f = FFaults.find(req.Id);
    if (f != FFaults.end()) {
        fault = f->second;
        if (f->second.Times > 0 && --f->second.Times == 0) FFaults.erase(f);
    }
    // The unit carries out the command unless it refuses or drops it.
    bool act = fault.Kind == SimFaultKind::None || fault.Kind == SimFaultKind::WrongMagic ||
               fault.Kind == SimFaultKind::StrayBytes || fault.Kind == SimFaultKind::TruncatedText ||
               fault.Kind == SimFaultKind::WrongMagicThenBytes || fault.Kind == SimFaultKind::OverlongText ||
               fault.Kind == SimFaultKind::CutReply || fault.Kind == SimFaultKind::Drip;
    auto key = std::make_pair(req.Id, req.Index);
    switch (req.Type) {
    case SimSetValue:
        if (act) FValues[key] = req.Value;
        h.Value = FValues[key];
        break;
    case SimSetText:
        if (act) FTexts[key] = req.Text;
        break;
    case SimGetValue:
    case SimGetItemValue:
        h.Value = FValues[key];
        break;
    case SimGetText:
    case SimGetItemText:
        r.Payload = FTexts[key];
        break;
    case SimGetItemCount:
        h.Value = FItemCounts[req.Id];
        break;
    case SimGetLCD:
        h.Index = static_cast<int32_t>(FLcdImage.size());
        h.Value = req.Value;
        r.Lcd = FLcdImage;
        r.LcdPieces = FLcdPieces;
        r.LcdPauseMs = FLcdPauseMs;
        r.LcdCutOff = FLcdCutOff;
        break;
    default:
        h.Type = SimNack;
        h.Value = -1;  // invalid command type
        h.Index = req.Index;
        break;
    }
    h.Length = static_cast<uint16_t>(r.Payload.size());
    if (fault.Kind == SimFaultKind::NoReply) c->Muted = true;
    return r;
}

bool UnitSimulator::Answer(Connection* c, const SimRequest& req, const Reply& reply) {
    const SimFault& fault = reply.Fault;
    SimHeader h = reply.Header;
    const Bytes& payload = reply.Payload;
    const Bytes& lcd = reply.Lcd;
    int lcdPieces = reply.LcdPieces;
    DWORD lcdPause = reply.LcdPauseMs;
    bool lcdCutOff = reply.LcdCutOff;

    switch (fault.Kind) {
    case SimFaultKind::None:
        break;
    case SimFaultKind::ErrorReply: {
        SimHeader e;
        e.Type = SimNack;
        e.Id = fault.Id.value_or(req.Id);
        e.Length = fault.Length.value_or(0);
        e.Index = fault.Index.value_or(req.Index);
        e.Value = fault.Code;
        return c->SendAll(EncodeHeader(e));
    }
    case SimFaultKind::WrongMagic:
        h.Magic = 0x12345678u;
        return c->SendAll(EncodeHeader(h) + payload);
    case SimFaultKind::StrayBytes:
        return c->SendAll(Bytes(fault.Count < 0 ? 4 : fault.Count, 'X') + EncodeHeader(h) + payload +
                          (req.Type == SimGetLCD ? lcd : Bytes()));
    case SimFaultKind::ShortHeader:
        c->SendAll(EncodeHeader(h).substr(0, fault.Count < 0 ? 10 : fault.Count));
        return false;
    case SimFaultKind::TruncatedText:
        h.Length = static_cast<uint16_t>(payload.size() + (fault.Count < 0 ? 5 : fault.Count));
        c->SendAll(EncodeHeader(h) + payload);
        return false;
    case SimFaultKind::NoReply:  // muted when planned
        return true;
    case SimFaultKind::Close:
        return false;
    case SimFaultKind::RandomBytes: {
        // A small generator of its own, so a seed gives the same bytes on
        // every machine and run.
        uint32_t x = static_cast<uint32_t>(fault.Code) * 2654435761u + 1;
        Bytes noise(fault.Count < 0 ? 20 : fault.Count, '\0');
        for (char& ch : noise) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            ch = static_cast<char>(x & 0xFF);
        }
        if (!c->SendAll(noise)) return false;
        return Hold(c, fault.HoldMs);
    }
    case SimFaultKind::WrongMagicThenBytes:
        h.Magic = 0x12345678u;
        if (!c->SendAll(EncodeHeader(h) + payload + Bytes(fault.Count < 0 ? 5 : fault.Count, 'Y'))) return false;
        return Hold(c, fault.HoldMs);
    case SimFaultKind::OverlongText:
        h.Length = static_cast<uint16_t>(payload.size() + (fault.Count < 0 ? 5 : fault.Count));
        if (!c->SendAll(EncodeHeader(h) + payload)) return false;
        return Hold(c, fault.HoldMs);
    case SimFaultKind::Silence:
        return Hold(c, fault.HoldMs);
    case SimFaultKind::CutReply: {
        Bytes whole = EncodeHeader(h) + payload;
        c->SendAll(whole.substr(0, fault.Count < 0 ? whole.size() / 2 : static_cast<size_t>(fault.Count)));
        return false;
    }
    case SimFaultKind::Drip: {
        Bytes whole = EncodeHeader(h) + payload;
        for (size_t at = 0; at < whole.size(); ++at) {
            if (at && !PauseUnlessStopped(fault.Code > 0 ? fault.Code : 5)) return false;
            if (!c->SendAll(whole.substr(at, 1))) return false;
        }
        // An LCD image follows whole: its reader pauses after every piece.
        return req.Type != SimGetLCD || c->SendAll(lcd);
    }
    }

    if (req.Type != SimGetLCD || h.Type == SimNack) return c->SendAll(EncodeHeader(h) + payload);

    if (!c->SendAll(EncodeHeader(h))) return false;
    if (lcdCutOff) {
        c->SendAll(lcd.substr(0, lcd.size() / 2));
        return false;
    }
    if (lcdPieces < 1) lcdPieces = 1;
    size_t piece = (lcd.size() + lcdPieces - 1) / lcdPieces;
    for (size_t at = 0; at < lcd.size(); at += piece) {
        if (at && lcdPause && !PauseUnlessStopped(lcdPause)) return false;
        if (!c->SendAll(lcd.substr(at, piece))) return false;
    }
    return true;
}

void UnitSimulator::SetValue(uint16_t id, int32_t index, int32_t value) {
    Locked lock(FMu);
    FValues[{id, index}] = value;
}

int32_t UnitSimulator::Value(uint16_t id, int32_t index) const {
    Locked lock(FMu);
    auto it = FValues.find({id, index});
    return it == FValues.end() ? 0 : it->second;
}

void UnitSimulator::SetText(uint16_t id, int32_t index, const Bytes& text) {
    Locked lock(FMu);
    FTexts[{id, index}] = text;
}

Bytes UnitSimulator::Text(uint16_t id, int32_t index) const {
    Locked lock(FMu);
    auto it = FTexts.find({id, index});
    return it == FTexts.end() ? Bytes() : it->second;
}

void UnitSimulator::SetItemCount(uint16_t id, int32_t count) {
    Locked lock(FMu);
    FItemCounts[id] = count;
}

void UnitSimulator::SetLcdImage(const Bytes& image) {
    Locked lock(FMu);
    FLcdImage = image;
}

void UnitSimulator::SetLcdDelivery(int pieces, DWORD pauseMs) {
    Locked lock(FMu);
    FLcdPieces = pieces;
    FLcdPauseMs = pauseMs;
}

void UnitSimulator::SetLcdCutOff(bool cutOff) {
    Locked lock(FMu);
    FLcdCutOff = cutOff;
}

void UnitSimulator::SetFault(uint16_t id, const SimFault& fault) {
    Locked lock(FMu);
    if (fault.Kind == SimFaultKind::None || fault.Times == 0)
        FFaults.erase(id);
    else
        FFaults[id] = fault;
}

void UnitSimulator::ClearFaults() {
    Locked lock(FMu);
    FFaults.clear();
}

void UnitSimulator::SetAnswering(bool answering) {
    Locked lock(FMu);
    FAnswering = answering;
}

void UnitSimulator::SetCloseAfterReply(DWORD ms) {
    Locked lock(FMu);
    FCloseAfterMs = ms;
}

void UnitSimulator::CloseConnections() {
    Locked lock(FMu);
    for (Connection* c : FConnections) SetEvent(c->Wake);
}

std::vector<SimRequest> UnitSimulator::Requests() const {
    Locked lock(FMu);
    return FRequests;
}

size_t UnitSimulator::RequestCount() const {
    Locked lock(FMu);
    return FRequests.size();
}

void UnitSimulator::ClearRequests() {
    Locked lock(FMu);
    FRequests.clear();
}

int UnitSimulator::ConnectionCount() const {
    Locked lock(FMu);
    return FAccepted;
}

int UnitSimulator::OpenConnections() const {
    Locked lock(FMu);
    return FOpen;
}

bool UnitSimulator::WaitForRequests(size_t n, DWORD timeoutMs) const {
    Locked lock(FMu);
    return WaitChanged(timeoutMs, [&] { return FRequests.size() >= n; });
}

bool UnitSimulator::WaitForConnections(int n, DWORD timeoutMs) const {
    Locked lock(FMu);
    return WaitChanged(timeoutMs, [&] { return FAccepted >= n; });
}

double UnitSimulator::ClosedAt(int number) const {
    Locked lock(FMu);
    auto it = FClosedAt.find(number);
    return it == FClosedAt.end() ? 0 : it->second;
}

double UnitSimulator::WaitClosedAt(int number, DWORD timeoutMs) const {
    Locked lock(FMu);
    WaitChanged(timeoutMs, [&] { return FClosedAt.count(number) != 0; });
    auto it = FClosedAt.find(number);
    return it == FClosedAt.end() ? 0 : it->second;
}

bool UnitSimulator::WaitForOpenConnections(int n, DWORD timeoutMs) const {
    Locked lock(FMu);
    return WaitChanged(timeoutMs, [&] { return FOpen == n; });
}

StalledListener::StalledListener() {
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0) throw std::runtime_error("StalledListener: WSAStartup failed");
    FListen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (FListen == INVALID_SOCKET || bind(FListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(FListen, 1) != 0)
        throw std::runtime_error("StalledListener: cannot listen on 127.0.0.1");
    int len = sizeof addr;
    getsockname(FListen, reinterpret_cast<sockaddr*>(&addr), &len);
    FPort = ntohs(addr.sin_port);
    // Connect until a connect stays pending: then the backlog is full.
    for (int i = 0; i < 64; ++i) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        FFillers.push_back(s);
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(s, &writable);
        FD_SET(s, &failed);
        timeval tv{0, 200 * 1000};
        if (select(0, nullptr, &writable, &failed, &tv) == 0) return;
    }
    throw std::runtime_error("StalledListener: the backlog never filled");
}

StalledListener::~StalledListener() {
    for (SOCKET s : FFillers) closesocket(s);
    closesocket(FListen);
    WSACleanup();
}

}  // namespace testsupport
