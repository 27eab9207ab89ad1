#include <gtest/gtest.h>

#include <cstring>

#include "RemoteMsg.h"

namespace {

AnsiString Bytes(const RemoteMsgHeader& h) { return AnsiString(reinterpret_cast<const char*>(&h), sizeof h); }

RemoteMsgHeader Reply(int32_t value) {
    RemoteMsgHeader h{};
    h.Magic = RemoteMsgMagic;
    h.Type = ctGetValue;
    h.Value = value;
    return h;
}

TRemoteMsg Request(uint16_t type, int32_t min = 0, int32_t max = 0, const AnsiString& text = "") {
    TRemoteMsg m;
    m.Header.Type = type;
    m.Min = min;
    m.Max = max;
    m.Text = text;
    return m;
}

}  // namespace

TEST(RemoteMsgHeader, WireBytesAreLittleEndianAndPacked) {
    RemoteMsgHeader h{};
    h.Magic = RemoteMsgMagic;
    h.Type = ctGetValue;
    h.Id = 0x0102;
    h.Value = 7;
    const char expected[20] = {0x12, char(0xCB), 0x5A, char(0xA5), 0x15, 0, 0x02, 0x01, 0, 0,
                               0,    0,          0,    0,          0,    0, 0x07, 0,    0, 0};
    EXPECT_EQ(Bytes(h), AnsiString(expected, 20));

    h.Index = -1;
    h.Value = -2;
    h.Length = 0x0304;
    AnsiString b = Bytes(h);
    EXPECT_EQ(b.substr(8, 2), AnsiString("\x04\x03", 2));
    EXPECT_EQ(b.substr(12, 4), AnsiString("\xFF\xFF\xFF\xFF", 4));
    EXPECT_EQ(b.substr(16, 4), AnsiString("\xFE\xFF\xFF\xFF", 4));
}

TEST(RemoteMsg, IsGetExactlyForTheFourCheckedCommands) {
    for (uint16_t t : {ctGetValue, ctGetText, ctGetItemText, ctGetItemValue}) EXPECT_TRUE(Request(t).IsGet()) << t;
    for (int t : {1, 5, 6, 23, 56, 0})
        EXPECT_FALSE(Request(uint16_t(t)).IsGet()) << t;
}

TEST(RemoteMsg, ValueCheckIsSignedAndInclusive) {
    struct Case {
        int32_t min, max, value;
        bool pass;
    } cases[] = {
        {5, 5, 5, true}, {10, 0, 3, false}, {10, 0, 10, false}, {-5, 0, -2, true},
        {-5, 0, 1, false}, {0, 100, -1, false}, {INT32_MIN, INT32_MAX, INT32_MIN, true},
    };
    for (const Case& c : cases) {
        for (uint16_t t : {ctGetValue, ctGetItemValue}) {
            TRemoteMsg m = Request(t, c.min, c.max);
            EXPECT_EQ(m.CheckReply(Reply(c.value), ""), c.pass) << c.min << ".." << c.max << " " << c.value;
            EXPECT_EQ(m.Result.empty(), c.pass);
        }
    }
    TRemoteMsg m = Request(ctGetValue, 10, 0);
    m.CheckReply(Reply(3), "");
    EXPECT_EQ(m.Result, "Expected 10 to 0 but got 3");
    m = Request(ctGetItemValue, -5, -3);
    m.CheckReply(Reply(-9), "");
    EXPECT_EQ(m.Result, "Expected -5 to -3 but got -9");
}

TEST(RemoteMsg, TextCheckIsCaseSensitive) {
    for (uint16_t t : {ctGetText, ctGetItemText}) {
        TRemoteMsg m = Request(t, 0, 0, "On");
        EXPECT_FALSE(m.CheckReply(Reply(0), "on"));
        EXPECT_EQ(m.Result, "Expected \"On\" but got \"on\"");
        m = Request(t, 0, 0, "On");
        EXPECT_TRUE(m.CheckReply(Reply(0), "On"));
        EXPECT_EQ(m.Result, "");
        m = Request(t, 0, 0, "");
        EXPECT_TRUE(m.CheckReply(Reply(0), ""));
        m = Request(t, 0, 0, "");
        EXPECT_FALSE(m.CheckReply(Reply(0), "x"));
        EXPECT_EQ(m.Result, "Expected \"\" but got \"x\"");
    }
}

TEST(RemoteMsg, OtherTypesFailWithoutReason) {
    TRemoteMsg m = Request(ctSetValue, 0, 10);
    EXPECT_FALSE(m.CheckReply(Reply(5), ""));
    EXPECT_EQ(m.Result, "");
}
