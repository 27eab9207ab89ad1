// A blocking TCP client over WinSock.
//
// The calls block the calling thread as a blocking socket would, but every
// wait inside them (connect, send, receive) also watches a cancel event, so
// that Close() from another thread ends a connect or a receive that is
// blocking in a worker thread. The socket handle is closed only when no call
// uses it any more, so a handle that WinSock hands out again after a close is
// never touched by a call that was still running on the old one.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <memory>

#include "System.h"

class TTcpClient : public TObject {
    T_CLASS(TTcpClient, TObject)
public:
    TTcpClient();
    ~TTcpClient() override;

    // Host name or dotted IPv4 address, and the port as decimal text (or a
    // service name). Both take effect at the next Open.
    AnsiString GetRemoteHost() const;
    void SetRemoteHost(const AnsiString& Value);
    void SetRemoteHost(const String& Value);
    AnsiString GetRemotePort() const;
    void SetRemotePort(const AnsiString& Value);
    void SetRemotePort(const String& Value);

    // Resolves RemoteHost and connects, blocking until the connection stands,
    // fails or is closed from another thread. True when connected; a failed
    // open leaves no socket behind. Opening a connected client does nothing.
    bool Open();
    // The same, unless Close was called after GetCloseCount returned
    // ClosesSeen: then it refuses to start and returns false. A thread that
    // decides to connect and opens a moment later thus honours a Close given
    // from another thread in between, which the connect would not see.
    bool Open(uint32_t ClosesSeen);
    // How many times Close has been called (it wraps round).
    uint32_t GetCloseCount() const;
    // Closes the connection; safe from any thread and while another thread
    // is blocked in Open, SendBuf or ReceiveBuf of this client, which then
    // return failure.
    void Close();
    void Disconnect() { Close(); }

    // True from a successful Open until Close; a connection that the peer
    // drops stays flagged connected.
    bool GetConnected() const { return FConnected; }
    // True while the client holds a socket.
    bool GetActive() const { return FActive; }

    // Sends all Len bytes; returns the count sent, or -1 (SOCKET_ERROR) when
    // nothing could be sent. A failure after part of the bytes went out
    // returns that part's count.
    int SendBuf(const void* Buf, int Len);
    // One receive: returns what arrived (at most Len bytes, at least one),
    // 0 when the peer closed the connection, or -1 on an error or a close.
    // It takes all that has come from the socket and keeps what the caller
    // did not ask for for the next call, so one thread receives at a time.
    int ReceiveBuf(void* Buf, int Len);

private:
    struct Conn;
    std::shared_ptr<Conn> Acquire() const;
    // Waits a short while for a network event (its record in events, none
    // when the wait ran out) or the cancel event; false when cancelled.
    static bool WaitNet(Conn& c, WSANETWORKEVENTS* events);

    mutable CRITICAL_SECTION FLock;
    AnsiString FHost;
    AnsiString FPort;
    std::shared_ptr<Conn> FConn;
    uint32_t FCloseCount = 0;  // bumped by every Close, so Open sees one it raced with
    std::atomic<bool> FConnected{false};
    std::atomic<bool> FActive{false};
};
