#include "Sockets.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cstring>

namespace {

// WinSock is started once for the process and left running: threads that the
// program does not tear down may still use sockets while it exits.
void StartWinSock() {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

class Lock {
public:
    explicit Lock(CRITICAL_SECTION& cs) : FCs(cs) { EnterCriticalSection(&FCs); }
    ~Lock() { LeaveCriticalSection(&FCs); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    CRITICAL_SECTION& FCs;
};

}  // namespace

// One socket with its events. Shared by the client and every call that uses
// the socket; the last one to let go closes it.
struct TTcpClient::Conn {
    SOCKET Socket = INVALID_SOCKET;
    // FD_CONNECT, FD_READ, FD_WRITE, FD_CLOSE. An auto-reset event: the wait
    // that sees it takes it, where a manual one would need the network
    // events read (and so reset) after every wake-up, a round trip to Wine's
    // server each. Every wait but the connect's is followed by the call it
    // was for, which finds out what came.
    HANDLE NetEvent = nullptr;
    HANDLE CancelEvent = nullptr;
    // What one receive took beyond what its caller asked for: a receive asks
    // the socket for all that has come (a reply's header and its text in
    // one call) and hands it out from here. Only the receiving thread
    // touches it.
    char Pending[4096];
    int PendingAt = 0;
    int PendingEnd = 0;

    ~Conn() {
        if (Socket != INVALID_SOCKET) closesocket(Socket);
        if (NetEvent) CloseHandle(NetEvent);
        if (CancelEvent) CloseHandle(CancelEvent);
    }
};

TTcpClient::TTcpClient() { InitializeCriticalSection(&FLock); }

TTcpClient::~TTcpClient() {
    Close();
    DeleteCriticalSection(&FLock);
}

AnsiString TTcpClient::GetRemoteHost() const {
    Lock l(FLock);
    return FHost;
}

void TTcpClient::SetRemoteHost(const AnsiString& Value) {
    Lock l(FLock);
    FHost = Value;
}

void TTcpClient::SetRemoteHost(const String& Value) { SetRemoteHost(StringToAnsi(Value)); }

AnsiString TTcpClient::GetRemotePort() const {
    Lock l(FLock);
    return FPort;
}

void TTcpClient::SetRemotePort(const AnsiString& Value) {
    Lock l(FLock);
    FPort = Value;
}

void TTcpClient::SetRemotePort(const String& Value) { SetRemotePort(StringToAnsi(Value)); }

std::shared_ptr<TTcpClient::Conn> TTcpClient::Acquire() const {
    Lock l(FLock);
    return FConn;
}

bool TTcpClient::WaitNet(Conn& c, WSANETWORKEVENTS* events) {
    // A send in one thread and a receive in another share the one network
    // event: the thread that wakes first takes (and resets) the other's
    // notification too, which is then not posted again until the other
    // retries its call. So the wait is bounded and the caller retries its
    // call after it all the same: a wake-up taken by the other thread costs
    // at most this long.
    const DWORD RetryMs = 100;
    HANDLE handles[2] = {c.CancelEvent, c.NetEvent};
    DWORD r = WaitForMultipleObjects(2, handles, FALSE, RetryMs);
    if (events) *events = WSANETWORKEVENTS{};
    if (r == WAIT_TIMEOUT) return WaitForSingleObject(c.CancelEvent, 0) != WAIT_OBJECT_0;
    if (r != WAIT_OBJECT_0 + 1) return false;
    // The wait took the (auto-reset) event; the caller retries its call,
    // which re-arms the notification it waits for. Only a caller that must
    // know which event came (the connect's outcome) reads the records.
    if (events && WSAEnumNetworkEvents(c.Socket, nullptr, events) != 0) return false;
    return true;
}

bool TTcpClient::Open() { return Open(GetCloseCount()); }

uint32_t TTcpClient::GetCloseCount() const {
    Lock l(FLock);
    return FCloseCount;
}

bool TTcpClient::Open(uint32_t ClosesSeen) {
    if (FConnected) return true;
    StartWinSock();

    AnsiString host, port;
    uint32_t closeCount;
    {
        Lock l(FLock);
        if (FCloseCount != ClosesSeen) return false;  // closed since the caller decided to open
        host = FHost;
        port = FPort;
        closeCount = FCloseCount;
    }
    Close();  // a socket left from an earlier attempt
    ++closeCount;
    if (host.empty()) return false;

    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.empty() ? "0" : port.c_str(), &hints, &found) != 0 || !found)
        return false;
    sockaddr_in addr{};
    std::memcpy(&addr, found->ai_addr, sizeof addr);
    freeaddrinfo(found);

    auto c = std::make_shared<Conn>();
    c->Socket = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    c->NetEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    c->CancelEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (c->Socket == INVALID_SOCKET || !c->NetEvent || !c->CancelEvent) return false;
    // Makes the socket non-blocking; the waits below block instead.
    if (WSAEventSelect(c->Socket, c->NetEvent, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0)
        return false;

    {
        Lock l(FLock);
        if (FCloseCount != closeCount) return false;  // closed while resolving
        FConn = c;
        FActive = true;
    }

    bool ok = connect(c->Socket, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    if (!ok && WSAGetLastError() == WSAEWOULDBLOCK) {
        WSANETWORKEVENTS ne{};
        while (WaitNet(*c, &ne)) {
            if (ne.lNetworkEvents & FD_CONNECT) {
                ok = ne.iErrorCode[FD_CONNECT_BIT] == 0;
                break;
            }
        }
    }

    Lock l(FLock);
    if (FConn != c) return false;  // closed from another thread meanwhile
    if (!ok) {
        FConn.reset();
        FActive = false;
        return false;
    }
    FConnected = true;
    return true;
}

void TTcpClient::Close() {
    std::shared_ptr<Conn> old;
    {
        Lock l(FLock);
        ++FCloseCount;
        old = std::move(FConn);
        FConn.reset();
        FConnected = false;
        FActive = false;
    }
    // Wakes a call blocked on the socket; the socket itself closes when the
    // last call using it has returned.
    if (old) SetEvent(old->CancelEvent);
}

int TTcpClient::SendBuf(const void* Buf, int Len) {
    auto c = Acquire();
    if (!c) return SOCKET_ERROR;
    const char* p = static_cast<const char*>(Buf);
    int sent = 0;
    do {
        int r = send(c->Socket, p + sent, Len - sent, 0);
        if (r >= 0) {
            sent += r;
            continue;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK || !WaitNet(*c, nullptr))
            return sent > 0 ? sent : SOCKET_ERROR;
    } while (sent < Len);
    return sent;
}

int TTcpClient::ReceiveBuf(void* Buf, int Len) {
    auto c = Acquire();
    if (!c) return SOCKET_ERROR;
    if (Len <= 0) return recv(c->Socket, static_cast<char*>(Buf), Len, 0);
    char* out = static_cast<char*>(Buf);
    int got = 0;
    for (;;) {
        if (c->PendingAt < c->PendingEnd) {
            int n = std::min(Len - got, c->PendingEnd - c->PendingAt);
            std::memcpy(out + got, c->Pending + c->PendingAt, static_cast<size_t>(n));
            c->PendingAt += n;
            got += n;
            if (got == Len) return got;
        }
        // The store is empty. A caller that still wants as much as it holds,
        // or more, reads straight into its own buffer.
        int want = Len - got;
        bool direct = want >= int(sizeof c->Pending);
        int r = recv(c->Socket, direct ? out + got : c->Pending, direct ? want : int(sizeof c->Pending), 0);
        if (r > 0) {
            if (direct) return got + r;
            c->PendingAt = 0;
            c->PendingEnd = r;
            continue;
        }
        // As one receive of Len bytes would: what had come, without waiting
        // for more; the close or the error shows at the next call.
        if (got > 0) return got;
        if (r == 0) return 0;
        if (WSAGetLastError() != WSAEWOULDBLOCK || !WaitNet(*c, nullptr)) return SOCKET_ERROR;
    }
}
