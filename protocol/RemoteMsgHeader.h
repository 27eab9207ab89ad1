// The wire protocol between the system and its units: one 20-byte header in
// front of every request and every reply, the command type codes and the
// error codes a unit puts into an error reply. Shared by the script runner and
// the client library.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

// Every header starts with this value: on the wire the bytes 12 CB 5A A5.
constexpr uint32_t RemoteMsgMagic = 0xA55ACB12u;

// The port a unit listens on unless the script or the caller names another.
constexpr int RemoteDefaultPort = 2100;

// What the 16-bit fields of the header can hold: the most text bytes one
// request or reply carries (Length), and the highest command id (Id). A
// longer text or a larger id would go out cut to its low 16 bits, as another
// text or another command.
constexpr uint32_t RemoteMaxTextLength = 0xFFFF;
constexpr int32_t RemoteMaxCommandId = 0xFFFF;

// The header of every request and reply. Packed, little-endian: the struct is
// sent and received as its 20 raw bytes, which is only right on a
// little-endian machine (asserted below).
#pragma pack(push, 1)
struct RemoteMsgHeader {
    uint32_t Magic;     // RemoteMsgMagic
    uint16_t Type;      // a TpCommandType code; ctNack marks an error reply
    uint16_t Id;        // command id: the unit's control addressed
    uint16_t Length;    // text bytes following the header (no NUL)
    uint16_t Reserved;  // no meaning; receivers never read it
    int32_t Index;      // item index; in a ctGetLCD reply the image byte count
    int32_t Value;      // value to set or read back; error code in an error reply
};
#pragma pack(pop)

static_assert(sizeof(RemoteMsgHeader) == 20, "the wire header is 20 bytes");
static_assert(offsetof(RemoteMsgHeader, Magic) == 0);
static_assert(offsetof(RemoteMsgHeader, Type) == 4);
static_assert(offsetof(RemoteMsgHeader, Id) == 6);
static_assert(offsetof(RemoteMsgHeader, Length) == 8);
static_assert(offsetof(RemoteMsgHeader, Reserved) == 10);
static_assert(offsetof(RemoteMsgHeader, Index) == 12);
static_assert(offsetof(RemoteMsgHeader, Value) == 16);
static_assert(std::endian::native == std::endian::little, "the header is sent as raw little-endian bytes");

// Command type codes (RemoteMsgHeader::Type). The system uses no other code.
enum TpCommandType : uint16_t {
    ctNack = 1,           // error reply; Value holds a TpReplyError code
    ctSetValue = 5,
    ctSetText = 6,
    ctGetText = 20,
    ctGetValue = 21,
    ctGetItemCount = 23,
    ctGetItemValue = 24,
    ctGetItemText = 25,
    ctGetLCD = 56,        // reply: Index image bytes follow the header
};

// Error codes a unit puts into Value of a ctNack reply.
enum TpReplyError : int32_t {
    reInvalidCommandType = -1,
    reInvalidCommandId = -2,
    reInvalidStringLength = -3,
    reInvalidItemIndex = -4,
    reRemoteControlDisabled = -5,
};
