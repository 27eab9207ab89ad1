#include "RemotePort.h"

#include "IniFiles.h"
#include "Sockets.h"
#include "SysUtils.h"
#include "System.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace vantlink {
const char* const msgNone = "";
const char* const msgInvalidConnection = "ERROR: Invalid Connection";
const char* const msgCouldNotSend = "Couldn't send message";
const char* const msgCouldNotSendWhole = "Couldn't send whole message";
const char* const msgCouldNotSendString = "Couldn't send string";
const char* const msgDidNotSendWholeString = "Didn't send whole string";
const char* const msgNotEnoughData = "Not enough data received";
const char* const msgNackReceived = "NACK received - check Remote Control is ON";
const char* const msgMagicWrong = "MagicNo wrong in reply";
const char* const msgRemoteControlDisabled = "RemoteControl Disabled?";
const char* const msgBufferTooSmall = "Buffer too small";
const char* const msgCouldNotCreateFile = "Couldn't send create file";
const char* const msgIncompleteLcdImage = "Couldn't get whole LCD image";
const char* const msgIdOutOfRange = "Id out of range - a control id is 0 to 65535";
const char* const msgStringTooLong = "String too long - a text is at most 65535 bytes";
}  // namespace vantlink

using namespace vantlink;

namespace {

constexpr int HeaderSize = sizeof(RemoteMsgHeader);
constexpr int SendFailed = -1;  // what the client's send reports on an error

// The unit needs this long to answer before the reply is read.
constexpr DWORD ReplyPauseMs = 100;
// Pause after each piece of an LCD image, for the next piece to arrive.
constexpr DWORD LcdPiecePauseMs = 200;

// The magic as it appears on the wire.
constexpr uint8_t MagicBytes[4] = {0x12, 0xCB, 0x5A, 0xA5};

// True when the `count` bytes at p could be the start of a header.
bool StartsLikeHeader(const uint8_t* p, int count) {
    return std::memcmp(p, MagicBytes, std::min(count, 4)) == 0;
}

// The image file is received into a temporary file beside the target, so a
// download that breaks off never leaves a partial image under the target's
// name, and the image never has to fit in memory.
class TLcdImageFile {
public:
    explicit TLcdImageFile(const char* fileName) {
        if (!fileName || !*fileName) return;
        FTarget = AnsiToString(fileName);
        DWORD need = GetFullPathNameW(FTarget.c_str(), 0, nullptr, nullptr);
        if (need == 0) return;
        std::wstring full(need, L'\0');
        wchar_t* namePart = nullptr;
        DWORD len = GetFullPathNameW(FTarget.c_str(), need, full.data(), &namePart);
        if (len == 0 || len >= need || !namePart) return;  // no file name part
        std::wstring folder(full.data(), namePart);
        FFile = CreateTempFileIn(folder, L"vlk", FTemp);  // fails where the folder is missing
    }
    ~TLcdImageFile() { Discard(); }
    TLcdImageFile(const TLcdImageFile&) = delete;
    TLcdImageFile& operator=(const TLcdImageFile&) = delete;

    bool Ok() const { return FFile != INVALID_HANDLE_VALUE; }

    void Write(const void* data, int count) {
        if (!Ok()) return;
        DWORD written = 0;
        if (!WriteFile(FFile, data, static_cast<DWORD>(count), &written, nullptr) ||
            written != static_cast<DWORD>(count))
            Discard();
    }

    // Puts the finished image in place of the target; false when that failed
    // (the target is then as it was).
    bool Commit() {
        if (!Ok()) return false;
        const bool closed = CloseHandle(FFile) != 0;
        FFile = INVALID_HANDLE_VALUE;
        if (!closed) {
            Discard();
            return false;
        }
        const std::wstring temp = std::move(FTemp);
        FTemp.clear();
        return PutFileInPlaceOf(temp, FTarget);
    }

private:
    void Discard() {
        if (FFile != INVALID_HANDLE_VALUE) CloseHandle(FFile);
        FFile = INVALID_HANDLE_VALUE;
        if (!FTemp.empty()) DeleteFileW(FTemp.c_str());
        FTemp.clear();
    }

    std::wstring FTarget;
    std::wstring FTemp;
    HANDLE FFile = INVALID_HANDLE_VALUE;
};

}  // namespace

TpRemotePort::TpRemotePort(const char* host) {
    std::unique_ptr<TTcpClient> client(new TTcpClient());
    client->SetRemoteHost(AnsiString(host ? host : ""));
    client->SetRemotePort(std::to_wstring(RemoteDefaultPort));
    Client = client.release();
}

TpRemotePort::~TpRemotePort() {
    // Cleared through a volatile store: the compiler may otherwise drop a
    // store into an object that is about to be freed.
    *static_cast<volatile uint32_t*>(&Marker) = 0;
    if (Client) Client->Close();
    delete Client;
    Client = nullptr;
}

bool TpRemotePort::IsValid(const void* handle) {
    if (!handle) return false;
    uint32_t marker;
    std::memcpy(&marker, handle, sizeof marker);
    return marker == RemotePortMarker;
}

bool TpRemotePort::Connect(int port) {
    Client->SetRemotePort(std::to_wstring(port));
    return Client->Open();
}

bool TpRemotePort::IsConnected() const { return Client && Client->GetConnected(); }

int TpRemotePort::Send(const void* data, int count) { return Client->SendBuf(data, count); }

int TpRemotePort::Receive(void* data, int count) { return Client->ReceiveBuf(data, count); }

RemoteMsgHeader TpRemotePort::MakeHeader(uint16_t type, uint16_t id, int32_t index, int32_t value) {
    RemoteMsgHeader h{};
    h.Magic = RemoteMsgMagic;
    h.Type = type;
    h.Id = id;
    h.Length = 0;
    h.Index = index;
    h.Value = value;
    return h;
}

TpRemotePort::TReadResult TpRemotePort::ReadReply(RemoteMsgHeader& header) {
    Sleep(ReplyPauseMs);
    if (Receive(&header, HeaderSize) != HeaderSize) {
        Message = msgNotEnoughData;
        return rrFailed;
    }
    // The error reply is recognised before the magic is looked at.
    if (header.Type == ctNack) {
        Message = msgNackReceived;
        return rrErrorReply;
    }
    if (header.Magic == RemoteMsgMagic) return rrReply;
    Message = msgNone;
    if (!SearchHeader(header)) {
        Message = msgMagicWrong;
        return rrFailed;
    }
    // A header found behind stray bytes is handed over as it is, error reply
    // or not: each exchange tests the reply's type itself.
    return rrReply;
}

// Looks for the next header behind a wrong magic, one receive at a time, so
// that a unit which sends a few bytes and then nothing (keeping the
// connection open) fails the call instead of holding it:
// - a magic found inside the bytes held is moved to the front and completed
//   by one receive of exactly the missing bytes;
// - otherwise a fresh 20-byte header is received with one receive, and fewer
//   than 20 bytes fail the search.
// A magic begun in the last three bytes counts as found, so a reply is still
// found wherever the stray bytes before it end.
bool TpRemotePort::SearchHeader(RemoteMsgHeader& header) {
    uint8_t buf[HeaderSize];
    std::memcpy(buf, &header, HeaderSize);
    for (;;) {
        int at = 1;
        while (at < HeaderSize && !StartsLikeHeader(buf + at, HeaderSize - at)) ++at;
        if (at < HeaderSize) {
            std::memmove(buf, buf + at, HeaderSize - at);
            if (Receive(buf + HeaderSize - at, at) == at) {
                if (StartsLikeHeader(buf, HeaderSize)) {
                    std::memcpy(&header, buf, HeaderSize);
                    return true;
                }
                continue;  // a begun magic that did not go on: search what is held
            }
        }
        if (Receive(buf, HeaderSize) != HeaderSize) return false;
        if (StartsLikeHeader(buf, HeaderSize)) {
            std::memcpy(&header, buf, HeaderSize);
            return true;
        }
    }
}

int TpRemotePort::SendValueCommand(uint16_t type, uint16_t id, int32_t* value, int32_t index) {
    if (!IsConnected() || !value) return 1;
    Request = MakeHeader(type, id, index, *value);
    int sent = Send(&Request, HeaderSize);
    if (sent == SendFailed) {
        Message = msgCouldNotSend;
        return 1;
    }
    if (sent < HeaderSize) {
        Message = msgCouldNotSendWhole;
        return 1;
    }
    if (ReadReply(Reply) == rrFailed) return 1;
    *value = Reply.Value;  // for an error reply: its error code
    if (Reply.Type == ctNack) {
        Message = msgRemoteControlDisabled;
        return 1;
    }
    Message = msgNone;
    return 0;
}

int TpRemotePort::SendTextCommand(uint16_t type, uint16_t id, const char* text) {
    if (!IsConnected()) return 1;
    size_t length = text ? std::strlen(text) : 0;
    // The header counts the text in 16 bits: a longer text would arrive cut
    // short while the call reported success.
    if (length > RemoteMaxTextLength) {
        Message = msgStringTooLong;
        return 1;
    }
    Request = MakeHeader(type, id, 0, 0);
    Request.Length = static_cast<uint16_t>(length);
    int sent = Send(&Request, HeaderSize);
    if (sent == SendFailed) {
        Message = msgCouldNotSend;
        return 1;
    }
    if (Request.Length != 0 && Send(text, Request.Length) == SendFailed) {
        Message = msgCouldNotSendString;
        return 1;
    }
    if (sent < HeaderSize) {
        Message = msgDidNotSendWholeString;
        return 1;
    }
    if (ReadReply(Reply) != rrReply) return 1;
    if (Reply.Type == ctNack) {
        Message = msgRemoteControlDisabled;
        return 1;
    }
    Message = msgNone;
    return 0;
}

int TpRemotePort::QueryTextCommand(uint16_t type, uint16_t id, char* buffer, int32_t size,
                                   int32_t index) {
    if (!IsConnected()) return 1;
    Request = MakeHeader(type, id, index, 0);
    if (Send(&Request, HeaderSize) == SendFailed) {
        Message = msgCouldNotSend;
        return 1;
    }
    if (ReadReply(Reply) != rrReply) return 1;
    // The size is the room the caller has, compared as unsigned; 0 means no
    // room at all, not even for the NUL.
    uint32_t room = buffer ? static_cast<uint32_t>(size) : 0;
    if (room != 0) buffer[0] = '\0';
    if (Reply.Length == 0) {
        // An error reply without text must not pass for the empty text.
        if (Reply.Type == ctNack) {
            Message = msgRemoteControlDisabled;
            return 1;
        }
        return 0;  // the empty text: buffer holds ""
    }
    if (Reply.Length >= room) {
        // The text stays in the connection; the next reply read skips it.
        Message = msgBufferTooSmall;
        return 1;
    }
    int got = 0;
    while (got < Reply.Length) {
        int n = Receive(buffer + got, Reply.Length - got);
        if (n <= 0) break;
        got += n;
    }
    buffer[got] = '\0';
    if (got < Reply.Length) {
        Message = msgNotEnoughData;
        return 1;
    }
    if (Reply.Type == ctNack) {
        Message = msgRemoteControlDisabled;
        return 1;
    }
    Message = msgNone;
    return 0;
}

int TpRemotePort::FetchLcdImage(int32_t selector, const char* fileName) {
    if (!IsConnected()) return 1;
    RemoteMsgHeader request = MakeHeader(ctGetLCD, 0, 0, selector);
    int sent = Send(&request, HeaderSize);
    if (sent == SendFailed) {
        Message = msgCouldNotSend;
        return 1;
    }
    if (sent < HeaderSize) {
        Message = msgCouldNotSendWhole;
        return 1;
    }
    RemoteMsgHeader reply{};
    if (ReadReply(reply) != rrReply) return 1;
    // An error reply found behind stray bytes announces no image.
    if (reply.Type == ctNack) {
        Message = msgNackReceived;
        return 1;
    }
    // The size is the unit's word; nothing is allocated by it.
    const int32_t size = reply.Index;
    if (size <= 0) return 1;

    // The image is received whole also when it cannot be stored, so the
    // connection stays in step with the unit.
    TLcdImageFile file(fileName);
    std::unique_ptr<char[]> chunk(new char[std::min(size, LcdChunkSize)]);
    int32_t received = 0;
    while (received < size) {
        int n = Receive(chunk.get(), std::min(size - received, LcdChunkSize));
        if (n <= 0) break;  // the connection closed or failed
        file.Write(chunk.get(), n);
        received += n;
        Sleep(LcdPiecePauseMs);
    }
    if (received < size) {
        Message = msgIncompleteLcdImage;
        return 1;
    }
    if (!file.Commit()) {
        Message = msgCouldNotCreateFile;
        return 1;
    }
    return 0;
}
