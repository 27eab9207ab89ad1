#include "RemoteMsg.h"

#include <cstdio>

#include "SysUtils.h"

bool TRemoteMsg::IsGet() const {
    switch (Header.Type) {
    case ctGetValue:
    case ctGetText:
    case ctGetItemText:
    case ctGetItemValue:
        return true;
    default:
        return false;
    }
}

bool TRemoteMsg::CheckReply(const RemoteMsgHeader& reply, const AnsiString& replyText) {
    switch (Header.Type) {
    case ctGetText:
    case ctGetItemText:
        // The locale comparison of the platform: user default locale, no
        // flags, so case matters.
        if (AnsiSameStr(Text, replyText)) return true;
        Result = "Expected \"" + Text + "\" but got \"" + replyText + "\"";
        return false;
    case ctGetValue:
    case ctGetItemValue: {
        if (Min <= reply.Value && reply.Value <= Max) return true;
        char buf[80];
        std::snprintf(buf, sizeof buf, "Expected %d to %d but got %d", int(Min), int(Max), int(reply.Value));
        Result = buf;
        return false;
    }
    default:
        return false;
    }
}
