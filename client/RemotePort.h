// One connection of the client library to a unit: blocking request/reply
// exchanges in the calling thread, and the LCD image download. Its address is
// the handle that host programs hold.
#pragma once

#include "RemoteMsgHeader.h"

#include <cstdint>

class TTcpClient;

// Marks a live connection object; every operation tests it before use.
constexpr uint32_t RemotePortMarker = 0x12345AA5u;

// The fixed texts the connection leaves for GetError.
namespace vantlink {
extern const char* const msgNone;
extern const char* const msgInvalidConnection;
extern const char* const msgCouldNotSend;
extern const char* const msgCouldNotSendWhole;
extern const char* const msgCouldNotSendString;
extern const char* const msgDidNotSendWholeString;
extern const char* const msgNotEnoughData;
extern const char* const msgNackReceived;
extern const char* const msgMagicWrong;
extern const char* const msgRemoteControlDisabled;
extern const char* const msgBufferTooSmall;
extern const char* const msgCouldNotCreateFile;
extern const char* const msgIncompleteLcdImage;
extern const char* const msgIdOutOfRange;
extern const char* const msgStringTooLong;
}  // namespace vantlink

class TpRemotePort {
public:
    // Makes the (unconnected) client for host, default port 2100. Throws only
    // when memory runs out.
    explicit TpRemotePort(const char* host);
    // Closes the connection and clears the marker, so that a stale handle
    // whose memory still holds the object is refused.
    ~TpRemotePort();
    TpRemotePort(const TpRemotePort&) = delete;
    TpRemotePort& operator=(const TpRemotePort&) = delete;

    // A handle is valid when it is not null and holds the marker.
    static bool IsValid(const void* handle);

    // Connects to the host at port with a blocking connect; false when the
    // connect failed (the port then stays unconnected).
    bool Connect(int port);
    bool IsConnected() const;

    // The exchanges: 0 for success, 1 for failure (reason in Message).
    int SendValueCommand(uint16_t type, uint16_t id, int32_t* value, int32_t index);
    int SendTextCommand(uint16_t type, uint16_t id, const char* text);
    int QueryTextCommand(uint16_t type, uint16_t id, char* buffer, int32_t size, int32_t index);
    int FetchLcdImage(int32_t selector, const char* fileName);

    // Kept first: the validity test reads it at the handle's address.
    uint32_t Marker = RemotePortMarker;
    const char* Message = vantlink::msgNone;
    RemoteMsgHeader Request{};
    RemoteMsgHeader Reply{};
    TTcpClient* Client = nullptr;

    // Size of the buffer the LCD download receives through.
    static constexpr int LcdChunkSize = 64 * 1024;

private:
    enum TReadResult { rrReply, rrErrorReply, rrFailed };
    TReadResult ReadReply(RemoteMsgHeader& header);
    bool SearchHeader(RemoteMsgHeader& header);
    int Send(const void* data, int count);
    int Receive(void* data, int count);
    static RemoteMsgHeader MakeHeader(uint16_t type, uint16_t id, int32_t index, int32_t value);
};
