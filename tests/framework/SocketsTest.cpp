#include <gtest/gtest.h>

#include <winsock2.h>

#include <functional>
#include <vector>

#include "Sockets.h"
#include "Threads.h"

namespace {

// A listening socket on 127.0.0.1 at an ephemeral port. Connections complete
// through the backlog without an accept, so the test thread accepts them
// after the client has connected.
class Listener {
public:
    explicit Listener(int backlog = 4) {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        FSock = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(FSock, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(FSock, backlog);
        int len = sizeof a;
        getsockname(FSock, reinterpret_cast<sockaddr*>(&a), &len);
        FPort = ntohs(a.sin_port);
    }
    ~Listener() {
        Close();
        WSACleanup();
    }
    void Close() {
        for (SOCKET s : FPending) closesocket(s);
        FPending.clear();
        if (FSock != INVALID_SOCKET) closesocket(FSock);
        FSock = INVALID_SOCKET;
    }
    AnsiString Port() const { return std::to_string(FPort); }
    SOCKET Accept() { return accept(FSock, nullptr, nullptr); }
    int SetNonBlocking() {
        u_long on = 1;
        return ioctlsocket(FSock, FIONBIO, &on);
    }

    // Fills the backlog with connections nobody accepts, so that a further
    // connect stays pending.
    void FillBacklog() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<u_short>(FPort));
        for (int i = 0; i < 8; ++i) {
            SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            u_long nonBlocking = 1;
            ioctlsocket(s, FIONBIO, &nonBlocking);
            connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
            FPending.push_back(s);
        }
    }

private:
    SOCKET FSock;
    int FPort = 0;
    std::vector<SOCKET> FPending;
};

// A port where nothing listens: bound once, then released.
AnsiString ClosedPort() {
    Listener l;
    return l.Port();
}

class TCallThread : public TThread {
    T_CLASS(TCallThread, TThread)
public:
    explicit TCallThread(std::function<void()> body) : TThread(false), FBody(std::move(body)) {}

protected:
    void Execute() override { FBody(); }

private:
    std::function<void()> FBody;
};

bool Ended(TThread* t, DWORD ms) { return WaitForSingleObject(t->GetHandle(), ms) == WAIT_OBJECT_0; }

TEST(TcpClient, SendsReceivesAndKeepsConnectedFlagWhenPeerCloses) {
    Listener server;
    TTcpClient client;
    client.SetRemoteHost(String(L"127.0.0.1"));
    client.SetRemotePort(server.Port());
    EXPECT_FALSE(client.GetConnected());
    ASSERT_TRUE(client.Open());
    EXPECT_TRUE(client.GetConnected());
    EXPECT_TRUE(client.GetActive());
    SOCKET peer = server.Accept();
    ASSERT_NE(peer, INVALID_SOCKET);

    EXPECT_EQ(client.SendBuf("hello", 5), 5);
    char got[16] = {};
    int n = 0;
    while (n < 5) {
        int r = recv(peer, got + n, sizeof got - n, 0);
        ASSERT_GT(r, 0);
        n += r;
    }
    EXPECT_EQ(AnsiString(got, 5), "hello");

    // One receive returns what is there; it does not wait to fill the buffer.
    send(peer, "abc", 3, 0);
    char buf[100];
    EXPECT_EQ(client.ReceiveBuf(buf, sizeof buf), 3);
    EXPECT_EQ(AnsiString(buf, 3), "abc");

    closesocket(peer);
    EXPECT_EQ(client.ReceiveBuf(buf, sizeof buf), 0);
    EXPECT_TRUE(client.GetConnected());  // a dropped connection stays flagged

    client.Close();
    EXPECT_FALSE(client.GetConnected());
    EXPECT_FALSE(client.GetActive());
    EXPECT_EQ(client.SendBuf("x", 1), SOCKET_ERROR);
    EXPECT_EQ(client.ReceiveBuf(buf, 1), SOCKET_ERROR);
}

TEST(TcpClient, SendBufSendsLargeBuffersWhole) {
    Listener server;
    TTcpClient client;
    client.SetRemoteHost(AnsiString("127.0.0.1"));
    client.SetRemotePort(server.Port());
    ASSERT_TRUE(client.Open());
    SOCKET peer = server.Accept();

    const int size = 4 << 20;  // far beyond the socket buffers
    AnsiString data(size, '\0');
    for (int i = 0; i < size; ++i) data[i] = static_cast<char>(i * 7);
    int sent = 0;
    auto* sender = Create<TCallThread>([&] { sent = client.SendBuf(data.data(), size); });
    AnsiString received;
    std::vector<char> buf(65536);
    while (static_cast<int>(received.size()) < size) {
        int r = recv(peer, buf.data(), static_cast<int>(buf.size()), 0);
        ASSERT_GT(r, 0);
        received.append(buf.data(), r);
    }
    sender->WaitFor();
    Free(sender);
    EXPECT_EQ(sent, size);
    EXPECT_TRUE(received == data);
    closesocket(peer);
}

// One thread sends while another receives on the same client, both blocking
// often (the peer echoes in small steps): neither may miss its wake-up.
TEST(TcpClient, SendAndReceiveFromTwoThreadsAtOnce) {
    Listener server;
    TTcpClient client;
    client.SetRemoteHost(AnsiString("127.0.0.1"));
    client.SetRemotePort(server.Port());
    ASSERT_TRUE(client.Open());
    SOCKET peer = server.Accept();
    ASSERT_NE(peer, INVALID_SOCKET);

    const int size = 2 << 20;
    auto* echo = Create<TCallThread>([&] {
        std::vector<char> buf(1024);
        for (int n = 0; n < size;) {
            int r = recv(peer, buf.data(), static_cast<int>(buf.size()), 0);
            if (r <= 0) return;
            for (int off = 0; off < r;) {
                int w = send(peer, buf.data() + off, r - off, 0);
                if (w <= 0) return;
                off += w;
            }
            n += r;
        }
    });
    AnsiString data(size, '\0');
    for (int i = 0; i < size; ++i) data[i] = static_cast<char>(i * 13 + (i >> 8));
    int sent = 0;
    auto* sender = Create<TCallThread>([&] {
        for (int off = 0; off < size; off += 4096) {
            int r = client.SendBuf(data.data() + off, std::min(4096, size - off));
            if (r <= 0) return;
            sent += r;
        }
    });
    AnsiString received;
    auto* receiver = Create<TCallThread>([&] {
        std::vector<char> buf(3000);
        while (static_cast<int>(received.size()) < size) {
            int r = client.ReceiveBuf(buf.data(), static_cast<int>(buf.size()));
            if (r <= 0) return;
            received.append(buf.data(), r);
        }
    });
    bool done = Ended(sender, 20000) && Ended(receiver, 20000);
    client.Close();  // frees a thread that missed its wake-up
    closesocket(peer);
    EXPECT_TRUE(Ended(echo, 5000));
    Free(sender);
    Free(receiver);
    Free(echo);
    EXPECT_TRUE(done) << "sent " << sent << ", received " << received.size();
    EXPECT_EQ(sent, size);
    EXPECT_TRUE(received == data);
}

TEST(TcpClient, FailedOpensLeaveNoConnection) {
    Listener server;
    struct Case {
        const char* host;
        AnsiString port;
    } cases[] = {
        {"", server.Port()},             // never configured
        {"127.0.0.1", ClosedPort()},     // refused
        {"127.0.0.1", "not-a-port"},     // unknown service
    };
    for (const auto& c : cases) {
        TTcpClient client;
        client.SetRemoteHost(AnsiString(c.host));
        client.SetRemotePort(c.port);
        EXPECT_FALSE(client.Open()) << c.host << ":" << c.port;
        EXPECT_FALSE(client.GetConnected());
        EXPECT_FALSE(client.GetActive());
        char b;
        EXPECT_EQ(client.ReceiveBuf(&b, 1), SOCKET_ERROR);
    }
}

// An open told of the closes its caller had seen refuses to start after a
// later close: the thread that decided to connect honours a close given
// before its connect began.
TEST(TcpClient, AnOpenRefusesAfterACloseItsCallerHadNotSeen) {
    Listener server;
    TTcpClient client;
    client.SetRemoteHost(AnsiString("127.0.0.1"));
    client.SetRemotePort(server.Port());
    uint32_t seen = client.GetCloseCount();
    client.Close();
    EXPECT_NE(client.GetCloseCount(), seen);
    EXPECT_FALSE(client.Open(seen));
    EXPECT_FALSE(client.GetConnected());
    EXPECT_FALSE(client.GetActive());
    // Nothing reached the server: its backlog is empty.
    auto waiting = [&] {
        SOCKET s = server.Accept();
        bool any = s != INVALID_SOCKET;
        if (any) closesocket(s);
        return any;
    };
    ASSERT_EQ(server.SetNonBlocking(), 0);
    EXPECT_FALSE(waiting());
    // With the count as it stands now, the open goes ahead.
    EXPECT_TRUE(client.Open(client.GetCloseCount()));
    EXPECT_TRUE(client.GetConnected());
}

TEST(TcpClient, CloseFromAnotherThreadEndsABlockedReceive) {
    Listener server;
    TTcpClient client;
    client.SetRemoteHost(AnsiString("127.0.0.1"));
    client.SetRemotePort(server.Port());
    ASSERT_TRUE(client.Open());
    SOCKET silent = server.Accept();  // accepts and never answers

    int result = 1;
    auto* reader = Create<TCallThread>([&] {
        char buf[20];
        result = client.ReceiveBuf(buf, sizeof buf);
    });
    EXPECT_FALSE(Ended(reader, 200));  // blocked in the receive
    DWORD start = GetTickCount();
    client.Close();
    bool ended = Ended(reader, 5000);
    EXPECT_TRUE(ended);
    EXPECT_LT(GetTickCount() - start, 2000u);
    if (!ended) shutdown(silent, SD_SEND);  // ends a receive the close missed: fail, not hang
    Free(reader);
    EXPECT_EQ(result, SOCKET_ERROR);
    EXPECT_FALSE(client.GetConnected());

    // The client opens again and works on the new connection.
    ASSERT_TRUE(client.Open());
    SOCKET peer = server.Accept();
    send(peer, "ok", 2, 0);
    char buf[8];
    EXPECT_EQ(client.ReceiveBuf(buf, sizeof buf), 2);
    closesocket(peer);
    closesocket(silent);
}

TEST(TcpClient, CloseFromAnotherThreadEndsABlockedSend) {
    Listener server;
    TTcpClient client;
    client.SetRemoteHost(AnsiString("127.0.0.1"));
    client.SetRemotePort(server.Port());
    ASSERT_TRUE(client.Open());
    SOCKET silent = server.Accept();  // never reads: the send fills the buffers and waits

    const int size = 64 << 20;
    AnsiString data(size, 'x');
    int sent = 0;
    auto* sender = Create<TCallThread>([&] { sent = client.SendBuf(data.data(), size); });
    EXPECT_FALSE(Ended(sender, 300));  // blocked in the send
    DWORD start = GetTickCount();
    client.Close();
    EXPECT_TRUE(Ended(sender, 5000));
    EXPECT_LT(GetTickCount() - start, 2000u);
    closesocket(silent);  // ends a send the close missed, so the test fails rather than hangs
    Free(sender);
    EXPECT_LT(sent, size);  // what went out before the close, or SOCKET_ERROR
    EXPECT_FALSE(client.GetConnected());
}

TEST(TcpClient, CloseFromAnotherThreadEndsAPendingConnect) {
    Listener server(1);
    server.FillBacklog();
    TTcpClient client;
    client.SetRemoteHost(AnsiString("127.0.0.1"));
    client.SetRemotePort(server.Port());

    int opened = -1;
    auto* connector = Create<TCallThread>([&] { opened = client.Open() ? 1 : 0; });
    // A Close before the thread got into Open would be one the Open never
    // sees: wait until it holds its socket (it connects right after).
    DWORD waited = GetTickCount();
    while (!client.GetActive() && !Ended(connector, 10) && GetTickCount() - waited < 5000) {
    }
    EXPECT_TRUE(client.GetActive() || Ended(connector, 0));
    if (Ended(connector, 300)) {
        // Windows itself refuses connects to a full backlog instead of
        // leaving them pending (Wine on Linux leaves them pending).
        Free(connector);
        GTEST_SKIP() << "this system lacks pending connects: it refuses one to a full backlog at once, "
                        "so no connect is left for Close to end";
    }
    DWORD start = GetTickCount();
    client.Close();
    bool ended = Ended(connector, 5000);
    EXPECT_TRUE(ended);
    EXPECT_LT(GetTickCount() - start, 2000u);
    if (!ended) server.Close();  // refuses a connect the close missed: fail, not hang
    Free(connector);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(client.GetConnected());
    EXPECT_FALSE(client.GetActive());
}

}  // namespace
