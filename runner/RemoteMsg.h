// The script runner's queued request and the checks of a unit's reply.
#pragma once

#include "RemoteMsgHeader.h"
#include "System.h"

// One request of the script runner: built from a script action, copied into a
// unit worker's queue and out of it again, then sent.
struct TRemoteMsg {
    AnsiString Result;  // why the reply check failed
    AnsiString Text;    // text to send (SetText) or to expect (GetText, GetItemText)
    int32_t Min = 0;    // accepted reply values of GetValue and GetItemValue
    int32_t Max = 0;
    RemoteMsgHeader Header{};  // Magic and (SetText) Length are set when sent
    // Why the request cannot be sent (its action names no known command type
    // or command); empty for a request that can. A worker turns a request
    // with a reason into an error line instead of sending it.
    AnsiString Unsendable;

    // True for the four commands whose reply is checked.
    bool IsGet() const;
    // Compares a (non-error) reply with the expectation; on false, Result
    // holds the reason.
    bool CheckReply(const RemoteMsgHeader& reply, const AnsiString& replyText);
};
