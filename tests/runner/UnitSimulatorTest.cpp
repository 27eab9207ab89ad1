// The unit simulator itself, driven over raw sockets: the runner's and the
// client library's tests rely on it answering exactly as the protocol says.
#include <gtest/gtest.h>

#include "UnitSimulator.h"

using namespace testsupport;

namespace {

// A plain blocking client with a receive time-out, so a test never hangs.
class RawClient {
public:
    explicit RawClient(uint16_t port) {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        FS = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        DWORD timeout = 5000;
        setsockopt(FS, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        FConnected = connect(FS, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawClient() {
        closesocket(FS);
        WSACleanup();
    }
    bool Connected() const { return FConnected; }
    void Send(const Bytes& b) { send(FS, b.data(), static_cast<int>(b.size()), 0); }
    // Up to n bytes, stopping early when the connection ends or times out.
    Bytes Recv(size_t n) {
        Bytes r;
        while (r.size() < n) {
            char buf[4096];
            int got = recv(FS, buf, static_cast<int>(std::min(n - r.size(), sizeof buf)), 0);
            if (got <= 0) break;
            r.append(buf, got);
        }
        return r;
    }
    // True when the peer has closed (a receive returns 0).
    bool PeerClosed() {
        char c;
        return recv(FS, &c, 1, 0) == 0;
    }

private:
    SOCKET FS;
    bool FConnected = false;
};

Bytes Req(uint16_t type, uint16_t id, int32_t index = 0, int32_t value = 0, const Bytes& text = "") {
    SimHeader h;
    h.Type = type;
    h.Id = id;
    h.Index = index;
    h.Value = value;
    h.Length = static_cast<uint16_t>(text.size());
    return EncodeHeader(h) + text;
}

SimHeader Decode(const Bytes& b) {
    auto u = [&](int at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
        return v;
    };
    SimHeader h;
    h.Magic = u(0, 4);
    h.Type = static_cast<uint16_t>(u(4, 2));
    h.Id = static_cast<uint16_t>(u(6, 2));
    h.Length = static_cast<uint16_t>(u(8, 2));
    h.Index = static_cast<int32_t>(u(12, 4));
    h.Value = static_cast<int32_t>(u(16, 4));
    return h;
}

}  // namespace

TEST(UnitSimulator, AnswersEveryCommandTypeFromItsState) {
    UnitSimulator sim;
    RawClient c(sim.Port());
    ASSERT_TRUE(c.Connected());
    sim.SetItemCount(9, 4);

    c.Send(Req(SimSetValue, 3, 2, -17));
    SimHeader r = Decode(c.Recv(20));
    EXPECT_EQ(r.Magic, SimMagic);
    EXPECT_EQ(r.Type, SimSetValue);
    EXPECT_EQ(r.Value, -17);
    EXPECT_EQ(sim.Value(3, 2), -17);

    c.Send(Req(SimGetItemValue, 3, 2));
    EXPECT_EQ(Decode(c.Recv(20)).Value, -17);
    c.Send(Req(SimGetValue, 3));  // index 0: never set
    EXPECT_EQ(Decode(c.Recv(20)).Value, 0);

    c.Send(Req(SimSetText, 4, 0, 0, "abc"));
    r = Decode(c.Recv(20));
    EXPECT_EQ(r.Type, SimSetText);
    EXPECT_EQ(r.Length, 0);
    EXPECT_EQ(sim.Text(4), "abc");

    c.Send(Req(SimGetText, 4));
    r = Decode(c.Recv(20));
    EXPECT_EQ(r.Length, 3);
    EXPECT_EQ(c.Recv(3), "abc");

    sim.SetText(4, 1, "item");
    c.Send(Req(SimGetItemText, 4, 1));
    EXPECT_EQ(Decode(c.Recv(20)).Length, 4);
    EXPECT_EQ(c.Recv(4), "item");

    c.Send(Req(SimGetItemCount, 9));
    EXPECT_EQ(Decode(c.Recv(20)).Value, 4);

    sim.SetLcdImage(Bytes(300, 'L'));
    c.Send(Req(SimGetLCD, 0, 0, 2));
    r = Decode(c.Recv(20));
    EXPECT_EQ(r.Index, 300);
    EXPECT_EQ(r.Value, 2);
    EXPECT_EQ(c.Recv(300), Bytes(300, 'L'));

    c.Send(Req(77, 1));
    r = Decode(c.Recv(20));
    EXPECT_EQ(r.Type, SimNack);
    EXPECT_EQ(r.Value, -1);

    ASSERT_TRUE(sim.WaitForRequests(9, 5000));
    auto reqs = sim.Requests();
    EXPECT_EQ(reqs[3].Raw, Req(SimSetText, 4, 0, 0, "abc"));
    EXPECT_EQ(reqs[3].Text, "abc");
    EXPECT_EQ(reqs[0].Index, 2);
    EXPECT_EQ(reqs[0].Value, -17);
}

TEST(UnitSimulator, FaultsPerCommandId) {
    UnitSimulator sim;
    sim.SetValue(1, 0, 42);
    sim.SetFault(2, SimFault(SimFaultKind::ErrorReply, -4).WithIndex(-1));
    sim.SetFault(3, SimFault(SimFaultKind::WrongMagic));
    sim.SetFault(4, SimFault(SimFaultKind::StrayBytes).WithCount(3));
    sim.SetFault(5, SimFault(SimFaultKind::ErrorReply, -2).WithTimes(1));
    RawClient c(sim.Port());

    c.Send(Req(SimGetValue, 2));
    SimHeader r = Decode(c.Recv(20));
    EXPECT_EQ(r.Type, SimNack);
    EXPECT_EQ(r.Id, 2);
    EXPECT_EQ(r.Index, -1);
    EXPECT_EQ(r.Value, -4);

    c.Send(Req(SimGetValue, 3));
    EXPECT_EQ(Decode(c.Recv(20)).Magic, 0x12345678u);

    c.Send(Req(SimGetValue, 4));
    EXPECT_EQ(c.Recv(3), "XXX");
    EXPECT_EQ(Decode(c.Recv(20)).Magic, SimMagic);

    c.Send(Req(SimGetValue, 5));  // once only
    EXPECT_EQ(Decode(c.Recv(20)).Type, SimNack);
    c.Send(Req(SimGetValue, 5));
    EXPECT_EQ(Decode(c.Recv(20)).Type, SimGetValue);

    c.Send(Req(SimGetValue, 1));  // other ids unaffected
    EXPECT_EQ(Decode(c.Recv(20)).Value, 42);
}

TEST(UnitSimulator, FaultsThatEndTheConnection) {
    UnitSimulator sim;
    sim.SetText(6, 0, "hello");
    sim.SetFault(1, SimFault(SimFaultKind::ShortHeader).WithCount(7));
    sim.SetFault(2, SimFault(SimFaultKind::TruncatedText));
    sim.SetFault(6, SimFault(SimFaultKind::TruncatedText).WithCount(2));
    sim.SetFault(3, SimFault(SimFaultKind::Close));
    {
        RawClient c(sim.Port());
        c.Send(Req(SimGetValue, 1));
        EXPECT_EQ(c.Recv(20).size(), 7u);
        EXPECT_TRUE(c.PeerClosed());
    }
    {
        RawClient c(sim.Port());
        c.Send(Req(SimGetText, 6));
        SimHeader r = Decode(c.Recv(20));
        EXPECT_EQ(r.Length, 7);
        EXPECT_EQ(c.Recv(7), "hello");  // then closed
    }
    {
        RawClient c(sim.Port());
        c.Send(Req(SimGetValue, 2));
        EXPECT_EQ(Decode(c.Recv(20)).Length, 5);
        EXPECT_TRUE(c.PeerClosed());
    }
    {
        RawClient c(sim.Port());
        c.Send(Req(SimGetValue, 3));
        EXPECT_TRUE(c.PeerClosed());
    }
    EXPECT_TRUE(sim.WaitForOpenConnections(0, 5000));
    EXPECT_EQ(sim.ConnectionCount(), 4);
}

TEST(UnitSimulator, HangingConnectionRecordsAndStopsCleanly) {
    auto sim = std::make_unique<UnitSimulator>();
    sim->SetFault(8, SimFault(SimFaultKind::NoReply));
    RawClient c(sim->Port());
    c.Send(Req(SimGetValue, 8));
    c.Send(Req(SimGetValue, 1));  // recorded but never answered either
    ASSERT_TRUE(sim->WaitForRequests(2, 5000));
    RawClient d(sim->Port());
    sim->SetAnswering(false);
    d.Send(Req(SimGetValue, 1));
    ASSERT_TRUE(sim->WaitForRequests(3, 5000));
    EXPECT_EQ(sim->Requests()[2].Connection, 1);
    sim.reset();  // joins while both connections wait
    EXPECT_TRUE(c.PeerClosed());
    EXPECT_TRUE(d.PeerClosed());
}

TEST(UnitSimulator, LcdImageInPiecesOrCutOff) {
    UnitSimulator sim;
    Bytes image;
    for (int i = 0; i < 5000; ++i) image.push_back(static_cast<char>(i * 7));
    sim.SetLcdImage(image);
    sim.SetLcdDelivery(3, 100);
    RawClient c(sim.Port());
    c.Send(Req(SimGetLCD, 0, 0, 1));
    EXPECT_EQ(Decode(c.Recv(20)).Index, 5000);
    double start = SimClockMs();
    EXPECT_EQ(c.Recv(5000), image);
    EXPECT_GE(SimClockMs() - start, 190.0);  // two pauses between three pieces

    sim.SetLcdCutOff(true);
    c.Send(Req(SimGetLCD, 0));
    EXPECT_EQ(Decode(c.Recv(20)).Index, 5000);
    EXPECT_EQ(c.Recv(5000), image.substr(0, 2500));
}

TEST(UnitSimulator, CloseConnectionsFromTheUnitSide) {
    UnitSimulator sim;
    RawClient c(sim.Port());
    ASSERT_TRUE(sim.WaitForOpenConnections(1, 5000));
    sim.CloseConnections();
    EXPECT_TRUE(c.PeerClosed());
    EXPECT_TRUE(sim.WaitForOpenConnections(0, 5000));
}
