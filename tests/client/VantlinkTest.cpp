// Vantlink.dll driven through the C host against a simulated unit: the
// exports, handles, the value and text exchanges, and finding a reply after
// stray bytes.
#include "ClientFixture.h"
#include "RemotePort.h"
#include "ScriptedUnit.h"
#include "TestSupport.h"

#include <algorithm>
#include <climits>
#include <atomic>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

using namespace clienttest;
using testsupport::Bytes;
using testsupport::EncodeHeader;
using testsupport::SimFaultKind;
using testsupport::SimHeader;

namespace {

const char* const InvalidConnection = "ERROR: Invalid Connection";

// A port on 127.0.0.1 where nothing listens.
int UnusedPort() {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof addr;
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    closesocket(s);
    return ntohs(addr.sin_port);
}

// Every int operation, called with harmless arguments; `value` and `buffer`
// are what the operation may write.
struct IntOperation {
    const char* name;
    std::function<int(VantlinkHandle, int* value, char* buffer, const char* file)> call;
};

// Id is the control id (the selector for GetLCD).
std::vector<IntOperation> IntOperations(int id = 1) {
    const VantlinkApi& a = Api();
    return {
        {"SetValue", [&a, id](VantlinkHandle h, int* v, char*, const char*) { return a.SetValue(h, id, v); }},
        {"SetText", [&a, id](VantlinkHandle h, int*, char*, const char*) { return a.SetText(h, id, "x"); }},
        {"GetValue", [&a, id](VantlinkHandle h, int* v, char*, const char*) { return a.GetValue(h, id, v); }},
        {"GetText", [&a, id](VantlinkHandle h, int*, char* b, const char*) { return a.GetText(h, id, b, 8); }},
        {"SetItemValue", [&a, id](VantlinkHandle h, int* v, char*, const char*) { return a.SetItemValue(h, id, v, 2); }},
        {"SetItemText", [&a, id](VantlinkHandle h, int*, char*, const char*) { return a.SetItemText(h, id, "x", 2); }},
        {"GetItemValue", [&a, id](VantlinkHandle h, int* v, char*, const char*) { return a.GetItemValue(h, id, v, 2); }},
        {"GetItemCount", [&a, id](VantlinkHandle h, int* v, char*, const char*) { return a.GetItemCount(h, id, v); }},
        {"GetItemText",
         [&a, id](VantlinkHandle h, int*, char* b, const char*) { return a.GetItemText(h, id, b, 8, 2); }},
        {"GetLCD", [&a, id](VantlinkHandle h, int*, char*, const char* f) { return a.GetLCD(h, id, f); }},
    };
}

// Every int operation fails on `handle` without touching its arguments, no
// file appears, and GetError gives `error`.
void ExpectEveryOperationRefused(VantlinkHandle handle, const std::string& error, int id = 1) {
    testsupport::TempDir dir;
    std::string file = StringToAnsi(dir.File(L"lcd.bin"));
    for (const IntOperation& op : IntOperations(id)) {
        SCOPED_TRACE(std::string(op.name) + " " + std::to_string(id));
        int value = 123;
        char buffer[8] = "stale";
        EXPECT_EQ(op.call(handle, &value, buffer, file.c_str()), 1);
        EXPECT_EQ(value, 123);
        EXPECT_STREQ(buffer, "stale");
        EXPECT_EQ(Api().GetError(handle), error);
    }
    EXPECT_EQ(GetFileAttributesW(dir.File(L"lcd.bin").c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace

TEST(VantlinkExports, EveryOperationByNameAndOrdinalAndNothingElse) {
    ASSERT_EQ(LoadFailure(), "");
    DWORD base = 0, functions = 0, names = 0;
    VantlinkHost_ExportCounts(Api().Module, &base, &functions, &names);
    EXPECT_EQ(base, 1u);
    EXPECT_EQ(functions, 13u);
    EXPECT_EQ(names, 13u);
}

TEST_F(UnitTest, HostWrittenInCDrivesTheUnit) {
    sim.SetItemCount(7, 3);
    char why[256] = "";
    EXPECT_TRUE(VantlinkHost_Session(&Api(), sim.Port(), 3, why, sizeof why)) << why;
    EXPECT_EQ(sim.Value(7), 42);
    EXPECT_EQ(sim.Text(7), "hello");
}

TEST(VantlinkHandles, NullAndForeignHandlesAreRefusedWithoutEffect) {
    ASSERT_EQ(LoadFailure(), "");
    alignas(8) unsigned char foreign[64] = {};
    std::memset(foreign, 0xA5, sizeof foreign);
    for (VantlinkHandle handle : {VantlinkHandle(nullptr), reinterpret_cast<VantlinkHandle>(foreign)}) {
        EXPECT_STREQ(Api().GetError(handle), InvalidConnection);
        ExpectEveryOperationRefused(handle, InvalidConnection);
        Api().CloseConnection(handle);  // does nothing
    }
}

// A host that keeps using a handle after closing it must meet a refusal
// while the freed memory still holds the object: the marker goes before the
// memory does. The object is built in memory the test keeps, so that "after
// close" can be looked at without touching freed memory.
TEST(VantlinkHandles, ClosedConnectionIsRefusedWhereItsMemoryRemains) {
    ASSERT_EQ(LoadFailure(), "");
    alignas(TpRemotePort) unsigned char storage[sizeof(TpRemotePort)];
    TpRemotePort* port = new (storage) TpRemotePort("127.0.0.1");
    VantlinkHandle handle = reinterpret_cast<VantlinkHandle>(port);
    EXPECT_STREQ(Api().GetError(handle), "");

    port->~TpRemotePort();
    EXPECT_STREQ(Api().GetError(handle), InvalidConnection);
    int value = 5;
    EXPECT_EQ(Api().GetValue(handle, 1, &value), 1);
    EXPECT_EQ(value, 5);
}

TEST(VantlinkConnect, NothingListeningGivesAHandleOnWhichEveryExchangeFails) {
    ASSERT_EQ(LoadFailure(), "");
    VantlinkHandle handle = Api().OpenConnection("127.0.0.1", UnusedPort());
    ASSERT_NE(handle, nullptr);
    // The unconnected handle answers first: an id outside 16 bits sets no
    // text on it either.
    for (int id : {1, 70000, -1}) ExpectEveryOperationRefused(handle, "", id);
    Api().CloseConnection(handle);
}

TEST_F(UnitTest, ValueExchangesSendTheCallersValueAndTakeTheUnitsAnswer) {
    sim.SetValue(4, 0, 1234);
    sim.SetValue(4, 5, -77);
    sim.SetItemCount(6, 9);
    const VantlinkApi& a = Api();
    struct Case {
        const char* name;
        std::function<int(int*)> call;
        uint16_t type, id;
        int32_t index, in, out;
    } cases[] = {
        {"SetValue", [&](int* v) { return a.SetValue(unit, 3, v); }, 5, 3, 0, 17, 17},
        {"SetItemValue", [&](int* v) { return a.SetItemValue(unit, 3, v, 2); }, 5, 3, 2, -9, -9},
        {"GetValue", [&](int* v) { return a.GetValue(unit, 4, v); }, 21, 4, 0, 55, 1234},
        {"GetItemValue", [&](int* v) { return a.GetItemValue(unit, 4, v, 5); }, 24, 4, 5, 56, -77},
        {"GetItemCount", [&](int* v) { return a.GetItemCount(unit, 6, v); }, 23, 6, 0, 3, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.ClearRequests();
        int value = c.in;
        EXPECT_EQ(c.call(&value), 0);
        EXPECT_EQ(value, c.out);
        EXPECT_EQ(Error(), "");
        auto req = sim.Requests();
        ASSERT_EQ(req.size(), 1u);
        EXPECT_EQ(req[0].Raw.size(), 20u);
        EXPECT_EQ(req[0].Magic, 0xA55ACB12u);
        EXPECT_EQ(req[0].Type, c.type);
        EXPECT_EQ(req[0].Id, c.id);
        EXPECT_EQ(req[0].Length, 0);
        EXPECT_EQ(req[0].Index, c.index);
        EXPECT_EQ(req[0].Value, c.in);
    }
    EXPECT_EQ(sim.Value(3, 0), 17);
    EXPECT_EQ(sim.Value(3, 2), -9);
}

TEST_F(UnitTest, ErrorRepliesFailWithTheirTexts) {
    const VantlinkApi& a = Api();
    sim.SetFault(1, ErrorReply(-5));
    int value = 3;
    EXPECT_EQ(a.GetValue(unit, 1, &value), 1);
    EXPECT_EQ(value, -5);  // the error code comes back in the value
    EXPECT_EQ(Error(), "RemoteControl Disabled?");
    value = 3;
    EXPECT_EQ(a.SetItemValue(unit, 1, &value, 1), 1);
    EXPECT_EQ(value, -5);
    EXPECT_EQ(Error(), "RemoteControl Disabled?");

    char buffer[16] = "stale";
    testsupport::TempDir dir;
    std::string file = StringToAnsi(dir.File(L"lcd.bin"));
    sim.SetLcdImage("image");
    std::pair<const char*, std::function<int()>> others[] = {
        {"SetText", [&] { return a.SetText(unit, 1, "abc"); }},
        {"GetText", [&] { return a.GetText(unit, 1, buffer, sizeof buffer); }},
        {"GetLCD", [&] { return a.GetLCD(unit, 0, file.c_str()); }},
    };
    sim.SetFault(0, ErrorReply(-2));  // the LCD request goes to id 0
    for (auto& [name, call] : others) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), 1);
        EXPECT_EQ(Error(), "NACK received - check Remote Control is ON");
    }
    EXPECT_STREQ(buffer, "stale");
    EXPECT_EQ(GetFileAttributesW(dir.File(L"lcd.bin").c_str()), INVALID_FILE_ATTRIBUTES);

    // The connection goes on after them.
    sim.ClearFaults();
    sim.SetValue(2, 0, 8);
    EXPECT_EQ(a.GetValue(unit, 2, &value), 0);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(Error(), "");
}

TEST_F(UnitTest, SetTextSendsExactlyTheTextBytes) {
    const VantlinkApi& a = Api();
    EXPECT_EQ(a.SetText(unit, 8, "abc"), 0);
    EXPECT_EQ(a.SetText(unit, 8, ""), 0);
    EXPECT_EQ(a.SetText(unit, 8, nullptr), 0);
    EXPECT_EQ(a.SetItemText(unit, 8, "xyz", 4), 0);  // no index on the wire
    EXPECT_EQ(Error(), "");

    auto req = sim.Requests();
    ASSERT_EQ(req.size(), 4u);
    SimHeader abc;
    abc.Type = 6;
    abc.Id = 8;
    abc.Length = 3;
    abc.Reserved = req[0].Reserved;  // senders leave it to chance
    EXPECT_EQ(req[0].Raw, EncodeHeader(abc) + "abc");  // no NUL after the text
    for (int i : {1, 2}) {
        EXPECT_EQ(req[i].Length, 0);
        EXPECT_EQ(req[i].Raw.size(), 20u);
    }
    EXPECT_EQ(req[3].Type, 6);
    EXPECT_EQ(req[3].Index, 0);
    EXPECT_EQ(req[3].Text, "xyz");
    EXPECT_EQ(sim.Text(8), "xyz");
}

// The header counts text bytes in 16 bits: a longer text would reach the unit
// cut short while the call reported success. The refusal is no network fault
// and says so.
TEST_F(UnitTest, SetTextRefusesATextLongerThanTheHeaderCanCount) {
    std::string longText(70000, 'a');
    EXPECT_EQ(Api().SetText(unit, 8, longText.c_str()), 1);
    EXPECT_EQ(Error(), "String too long - a text is at most 65535 bytes");
    std::string maxText(0xFFFF, 'b');
    EXPECT_EQ(Api().SetText(unit, 8, maxText.c_str()), 0);
    auto req = sim.Requests();
    ASSERT_EQ(req.size(), 1u);  // nothing of the long text went out
    EXPECT_EQ(req[0].Text, maxText);
}

// The header carries the id in 16 bits: an id outside them would reach the
// control named by its low bits (65547 is 11, -1 is 65535). Such a call sends
// nothing, leaves its arguments alone and says why; the connection serves the
// next call.
TEST_F(UnitTest, IdsOutsideSixteenBitsReachNoControl) {
    const VantlinkApi& a = Api();
    for (uint16_t id : {11, 12, 4464, 65535, 0}) {
        sim.SetValue(id, 0, 5);
        sim.SetValue(id, 2, 5);
        sim.SetText(id, 0, "kept");
    }
    struct Op {
        const char* name;
        std::function<int(int id, int* value, char* buffer)> call;
    } ops[] = {
        {"SetValue", [&](int id, int* v, char*) { return a.SetValue(unit, id, v); }},
        {"SetText", [&](int id, int*, char*) { return a.SetText(unit, id, "over"); }},
        {"GetValue", [&](int id, int* v, char*) { return a.GetValue(unit, id, v); }},
        {"GetText", [&](int id, int*, char* b) { return a.GetText(unit, id, b, 8); }},
        {"SetItemValue", [&](int id, int* v, char*) { return a.SetItemValue(unit, id, v, 2); }},
        {"SetItemText", [&](int id, int*, char*) { return a.SetItemText(unit, id, "over", 2); }},
        {"GetItemValue", [&](int id, int* v, char*) { return a.GetItemValue(unit, id, v, 2); }},
        {"GetItemCount", [&](int id, int* v, char*) { return a.GetItemCount(unit, id, v); }},
        {"GetItemText", [&](int id, int*, char* b) { return a.GetItemText(unit, id, b, 8, 2); }},
    };
    for (const Op& op : ops)
        for (int id : {65547, 70000, -1, 65548, 65536, INT_MIN, INT_MAX}) {
            SCOPED_TRACE(std::string(op.name) + " " + std::to_string(id));
            int value = 123;
            char buffer[8] = "stale";
            EXPECT_EQ(op.call(id, &value, buffer), 1);
            EXPECT_EQ(Error(), "Id out of range - a control id is 0 to 65535");
            EXPECT_EQ(value, 123);
            EXPECT_STREQ(buffer, "stale");
        }
    EXPECT_TRUE(sim.Requests().empty());
    for (uint16_t id : {11, 12, 4464, 65535, 0}) {
        EXPECT_EQ(sim.Value(id, 0), 5);
        EXPECT_EQ(sim.Text(id), "kept");
    }

    // The edges of the range still reach their controls.
    int value = 9;
    EXPECT_EQ(a.SetValue(unit, 65535, &value), 0);
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(sim.Value(65535, 0), 9);
    char buffer[8] = "";
    EXPECT_EQ(a.GetText(unit, 0, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "kept");
}

TEST_F(UnitTest, GetTextReadsTheTextIntoTheBuffer) {
    const VantlinkApi& a = Api();
    sim.SetText(9, 0, "hello");
    sim.SetText(9, 3, "item3");
    char buffer[6];
    EXPECT_EQ(a.GetText(unit, 9, buffer, 6), 0);  // just room for the NUL
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(a.GetItemText(unit, 9, buffer, 6, 3), 0);
    EXPECT_STREQ(buffer, "item3");
    // The size is taken as unsigned: a negative one is a huge room.
    std::strcpy(buffer, "stale");
    EXPECT_EQ(a.GetText(unit, 9, buffer, -1), 0);
    EXPECT_STREQ(buffer, "hello");
    EXPECT_EQ(Error(), "");
    auto req = sim.Requests();
    ASSERT_EQ(req.size(), 3u);
    EXPECT_EQ(req[0].Type, 20);
    EXPECT_EQ(req[0].Index, 0);
    EXPECT_EQ(req[1].Type, 25);
    EXPECT_EQ(req[1].Index, 3);
}

// An empty text must not leave the previous text in the buffer behind a
// success; a buffer without room is not written at all.
TEST_F(UnitTest, GetTextOfAnEmptyTextEmptiesTheBuffer) {
    char buffer[8] = "stale";
    EXPECT_EQ(Api().GetText(unit, 9, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    std::strcpy(buffer, "stale");
    EXPECT_EQ(Api().GetText(unit, 9, buffer, 0), 0);
    EXPECT_STREQ(buffer, "stale");
    EXPECT_EQ(Api().GetText(unit, 9, nullptr, 8), 0);
}

TEST_F(UnitTest, TextThatDoesNotFitIsSkippedByTheNextExchange) {
    const VantlinkApi& a = Api();
    sim.SetValue(2, 0, 99);
    // Text lengths around the 20-byte reads of the reply reader, where the
    // magic of the next reply straddles a read.
    for (int length : {5, 10, 17, 18, 19, 20, 37, 60}) {
        SCOPED_TRACE(length);
        std::string text;
        for (int i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
        sim.SetText(9, 0, text);
        char buffer[32] = "stale";
        int size = std::min(length, 20);  // no room for the NUL
        EXPECT_EQ(a.GetText(unit, 9, buffer, size), 1);
        EXPECT_EQ(Error(), "Buffer too small");
        EXPECT_STREQ(buffer, "");
        int value = 0;
        EXPECT_EQ(a.GetValue(unit, 2, &value), 0);
        EXPECT_EQ(value, 99);
        EXPECT_EQ(Error(), "");
    }
    char canary[4] = "abc";
    EXPECT_EQ(a.GetText(unit, 9, canary, 0), 1);  // no room: not even a NUL is written
    EXPECT_STREQ(canary, "abc");
    EXPECT_EQ(a.GetText(unit, 9, nullptr, 100), 1);
    EXPECT_EQ(Error(), "Buffer too small");
}

TEST_F(UnitTest, ReplyIsFoundAfterStrayBytes) {
    sim.SetValue(2, 0, 31);
    for (int stray : {1, 4, 16, 17, 19, 20, 45}) {
        SCOPED_TRACE(stray);
        sim.SetFault(2, Fault(SimFaultKind::StrayBytes, stray));
        int value = 0;
        EXPECT_EQ(Api().GetValue(unit, 2, &value), 0);
        EXPECT_EQ(value, 31);
        EXPECT_EQ(Error(), "");
    }
}

// The leftover of a text that did not fit lies before an error reply without
// text: the reply found behind it is still an error, not an empty text.
TEST_F(UnitTest, ErrorReplyFoundAfterStrayBytesStillFails) {
    sim.SetText(9, 0, "0123456789");
    char buffer[8];
    ASSERT_EQ(Api().GetText(unit, 9, buffer, sizeof buffer), 1);
    sim.SetFault(10, ErrorReply(-5));
    std::strcpy(buffer, "stale");
    EXPECT_EQ(Api().GetText(unit, 10, buffer, sizeof buffer), 1);
    EXPECT_EQ(Error(), "RemoteControl Disabled?");
}

// An error reply behind stray bytes is not caught by the reply reader (it
// looks at the type only of a header that arrives in place); every exchange
// must still fail on it, and the connection stays in step.
TEST(VantlinkResync, ErrorReplyBehindStrayBytesFailsEveryExchange) {
    ASSERT_EQ(LoadFailure(), "");
    auto nack = [](const Bytes& text) {
        SimHeader h;
        h.Type = 1;
        h.Length = static_cast<uint16_t>(text.size());
        h.Value = -5;
        return "XXXX" + EncodeHeader(h) + text;
    };
    SimHeader good;
    good.Type = 21;
    good.Value = 64;
    testsupport::ScriptedUnit scripted(
        {nack(""), nack(""), nack(""), nack("abc"), nack(""), EncodeHeader(good)});
    VantlinkHandle handle = Api().OpenConnection("127.0.0.1", scripted.Port());
    const VantlinkApi& a = Api();
    testsupport::TempDir dir;
    std::string file = StringToAnsi(dir.File(L"lcd.bin"));
    int value = 3;
    char buffer[8] = "stale";
    struct Case {
        const char* name;
        std::function<int()> call;
        const char* error;
        const char* buffer;  // what GetText leaves, or null
    } cases[] = {
        {"GetValue", [&] { return a.GetValue(handle, 1, &value); }, "RemoteControl Disabled?", nullptr},
        {"SetText", [&] { return a.SetText(handle, 1, "abc"); }, "RemoteControl Disabled?", nullptr},
        {"GetText without text", [&] { return a.GetText(handle, 1, buffer, sizeof buffer); },
         "RemoteControl Disabled?", ""},
        {"GetText with text", [&] { return a.GetText(handle, 1, buffer, sizeof buffer); },
         "RemoteControl Disabled?", "abc"},
        {"GetLCD", [&] { return a.GetLCD(handle, 0, file.c_str()); }, "NACK received - check Remote Control is ON",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::strcpy(buffer, "stale");
        EXPECT_EQ(c.call(), 1);
        EXPECT_STREQ(a.GetError(handle), c.error);
        if (c.buffer) {
            EXPECT_STREQ(buffer, c.buffer);
        }
    }
    EXPECT_EQ(value, -5);
    EXPECT_EQ(GetFileAttributesW(dir.File(L"lcd.bin").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(a.GetValue(handle, 1, &value), 0);
    EXPECT_EQ(value, 64);
    EXPECT_STREQ(a.GetError(handle), "");
    a.CloseConnection(handle);
}

TEST(VantlinkReplies, ShortOrMissingReplyFails) {
    ASSERT_EQ(LoadFailure(), "");
    for (SimFaultKind kind : {SimFaultKind::ShortHeader, SimFaultKind::Close}) {
        testsupport::UnitSimulator unit;
        unit.SetFault(1, Fault(kind));
        VantlinkHandle handle = Api().OpenConnection("127.0.0.1", unit.Port());
        int value = 0;
        EXPECT_EQ(Api().GetValue(handle, 1, &value), 1);
        EXPECT_STREQ(Api().GetError(handle), "Not enough data received");
        Api().CloseConnection(handle);
    }
}

TEST(VantlinkReplies, ExchangesOnAConnectionTheUnitDroppedCannotSend) {
    ASSERT_EQ(LoadFailure(), "");
    testsupport::ScriptedUnit dropping({});  // accepts and closes at once
    VantlinkHandle handle = Api().OpenConnection("127.0.0.1", dropping.Port());
    int value = 0;
    EXPECT_EQ(Api().GetValue(handle, 1, &value), 1);
    EXPECT_STREQ(Api().GetError(handle), "Not enough data received");
    ExpectEveryOperationRefused(handle, "Couldn't send message");
    Api().CloseConnection(handle);
}

TEST_F(UnitTest, TextCutOffFailsWithWhatArrivedInTheBuffer) {
    sim.SetText(9, 0, "abc");
    sim.SetFault(9, Fault(SimFaultKind::TruncatedText, 5));
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(Api().GetText(unit, 9, buffer, sizeof buffer), 1);
    EXPECT_EQ(Error(), "Not enough data received");
    EXPECT_STREQ(buffer, "abc");
}

TEST(VantlinkResync, WrongMagicUntilTheConnectionEndsFails) {
    ASSERT_EQ(LoadFailure(), "");
    SimHeader wrong;
    wrong.Magic = 0x12345678;
    wrong.Type = 21;
    testsupport::ScriptedUnit scripted({EncodeHeader(wrong) + std::string(30, 'x')});
    VantlinkHandle handle = Api().OpenConnection("127.0.0.1", scripted.Port());
    int value = 0;
    EXPECT_EQ(Api().GetValue(handle, 1, &value), 1);
    EXPECT_STREQ(Api().GetError(handle), "MagicNo wrong in reply");
    Api().CloseConnection(handle);
}

// A unit that answers with a wrong magic and then a few bytes, keeping the
// connection open and saying nothing more: the header search takes one
// receive at a time, so the call fails at once instead of waiting for bytes
// that never come, and the connection is still there.
TEST_F(UnitTest, WrongMagicThenAFewBytesFailsWhileTheConnectionStaysOpen) {
    for (int extra : {1, 5, 19}) {
        SCOPED_TRACE(extra);
        testsupport::UnitSimulator hostile;
        hostile.SetFault(3, Fault(SimFaultKind::WrongMagicThenBytes, extra));
        VantlinkHandle handle = Api().OpenConnection("127.0.0.1", hostile.Port());
        int value = 0;
        EXPECT_EQ(Api().GetValue(handle, 3, &value), 1);
        EXPECT_STREQ(Api().GetError(handle), "MagicNo wrong in reply");
        EXPECT_EQ(hostile.OpenConnections(), 1);
        EXPECT_EQ(hostile.ClosedAt(0), 0.0);
        Api().CloseConnection(handle);
    }
}

// Each connection is its own: one thread blocked on a silent unit does not
// hold up another thread's exchanges on another connection.
TEST(VantlinkThreads, TwoConnectionsInTwoThreadsWorkIndependently) {
    ASSERT_EQ(LoadFailure(), "");
    const VantlinkApi& a = Api();
    testsupport::UnitSimulator silent, busy;
    silent.SetAnswering(false);
    VantlinkHandle stuck = a.OpenConnection("127.0.0.1", silent.Port());
    VantlinkHandle working = a.OpenConnection("127.0.0.1", busy.Port());

    std::atomic<int> stuckResult{-1};
    std::thread blocked([&] {
        int value = 0;
        stuckResult = a.GetValue(stuck, 1, &value);
    });
    ASSERT_TRUE(silent.WaitForRequests(1, 5000));

    std::atomic<int> failures{0};
    std::thread other([&] {
        for (int i = 0; i < 5; ++i) {
            int value = 100 + i;
            if (a.SetValue(working, 3, &value) != 0 || value != 100 + i) ++failures;
            value = 0;
            if (a.GetValue(working, 3, &value) != 0 || value != 100 + i) ++failures;
        }
    });
    other.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(stuckResult, -1);  // still waiting for its reply

    silent.CloseConnections();
    blocked.join();
    EXPECT_EQ(stuckResult, 1);
    EXPECT_STREQ(a.GetError(stuck), "Not enough data received");
    EXPECT_STREQ(a.GetError(working), "");
    a.CloseConnection(stuck);
    a.CloseConnection(working);
}
