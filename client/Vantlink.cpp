// The C interface of Vantlink.dll. Each operation tests its handle, hands the
// work to the connection, and keeps every exception inside the library.
#include "Vantlink.h"

#include "RemotePort.h"

#include <windows.h>

#include <new>
#include <type_traits>

namespace {

TpRemotePort* PortOf(VantlinkHandle handle) {
    return TpRemotePort::IsValid(handle) ? reinterpret_cast<TpRemotePort*>(handle) : nullptr;
}

// Runs an exchange on a valid handle; 1 for an invalid handle or an
// exception (out of memory, a failure inside the client).
template <class F>
int Exchange(VantlinkHandle handle, F&& exchange) {
    TpRemotePort* port = PortOf(handle);
    if (!port) return 1;
    try {
        return exchange(*port);
    } catch (...) {
        return 1;
    }
}

// Runs an exchange that addresses the control `id`. The header carries the
// id in 16 bits: an id outside them would reach another control, so such a
// call sends nothing. An unconnected handle fails first, its text untouched.
template <class F>
int IdExchange(VantlinkHandle handle, int id, F&& exchange) {
    return Exchange(handle, [&](TpRemotePort& p) {
        if (!p.IsConnected()) return 1;
        if (id < 0 || id > RemoteMaxCommandId) {
            p.Message = vantlink::msgIdOutOfRange;
            return 1;
        }
        return exchange(p, static_cast<uint16_t>(id));
    });
}

}  // namespace

extern "C" {

VantlinkHandle VANTLINK_CALL OpenConnection(const char* host, int port) {
    TpRemotePort* remote = nullptr;
    try {
        remote = new TpRemotePort(host);
    } catch (...) {
        return nullptr;
    }
    try {
        remote->Connect(port);
    } catch (...) {
        // Left unconnected: every exchange on it fails.
    }
    return reinterpret_cast<VantlinkHandle>(remote);
}

void VANTLINK_CALL CloseConnection(VantlinkHandle handle) {
    TpRemotePort* port = PortOf(handle);
    if (!port) return;
    try {
        delete port;
    } catch (...) {
    }
}

const char* VANTLINK_CALL GetError(VantlinkHandle handle) {
    TpRemotePort* port = PortOf(handle);
    return port ? port->Message : vantlink::msgInvalidConnection;
}

int VANTLINK_CALL SetValue(VantlinkHandle handle, int id, int* value) {
    return IdExchange(handle, id, [&](TpRemotePort& p, uint16_t wireId) {
        return p.SendValueCommand(ctSetValue, wireId, value, 0);
    });
}

int VANTLINK_CALL SetText(VantlinkHandle handle, int id, const char* text) {
    return IdExchange(handle, id, [&](TpRemotePort& p, uint16_t wireId) {
        return p.SendTextCommand(ctSetText, wireId, text);
    });
}

int VANTLINK_CALL GetValue(VantlinkHandle handle, int id, int* value) {
    return IdExchange(handle, id, [&](TpRemotePort& p, uint16_t wireId) {
        return p.SendValueCommand(ctGetValue, wireId, value, 0);
    });
}

int VANTLINK_CALL GetText(VantlinkHandle handle, int id, char* buffer, int size) {
    return IdExchange(handle, id, [&](TpRemotePort& p, uint16_t wireId) {
        return p.QueryTextCommand(ctGetText, wireId, buffer, size, 0);
    });
}

int VANTLINK_CALL SetItemValue(VantlinkHandle handle, int id, int* value, int index) {
    return IdExchange(handle, id, [&](TpRemotePort& p, uint16_t wireId) {
        return p.SendValueCommand(ctSetValue, wireId, value, index);
    });
}

// The unit's text command has no item index: the index is accepted and not
// sent.
int VANTLINK_CALL SetItemText(VantlinkHandle handle, int id, const char* text, int /*index*/) {
    return IdExchange(handle, id, [&](TpRemotePort& p, uint16_t wireId) {
        return p.SendTextCommand(ctSetText, wireId, text);
    });
}

int VANTLINK_CALL GetItemValue(VantlinkHandle handle, int id, int* value, int index) {
    return IdExchange(handle, id, [&](TpRemotePort& p, uint16_t wireId) {
        return p.SendValueCommand(ctGetItemValue, wireId, value, index);
    });
}

int VANTLINK_CALL GetItemCount(VantlinkHandle handle, int id, int* count) {
    return IdExchange(handle, id, [&](TpRemotePort& p, uint16_t wireId) {
        return p.SendValueCommand(ctGetItemCount, wireId, count, 0);
    });
}

int VANTLINK_CALL GetItemText(VantlinkHandle handle, int id, char* buffer, int size, int index) {
    return IdExchange(handle, id, [&](TpRemotePort& p, uint16_t wireId) {
        return p.QueryTextCommand(ctGetItemText, wireId, buffer, size, index);
    });
}

int VANTLINK_CALL GetLCD(VantlinkHandle handle, int selector, const char* fileName) {
    return Exchange(handle, [&](TpRemotePort& p) { return p.FetchLcdImage(selector, fileName); });
}

// Socket start-up belongs to the TCP client; loading needs nothing else.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

}  // extern "C"

// The exports must keep the signatures the header gives host programs.
static_assert(std::is_same_v<decltype(&OpenConnection), TOpenConnection>);
static_assert(std::is_same_v<decltype(&CloseConnection), TCloseConnection>);
static_assert(std::is_same_v<decltype(&GetError), TGetError>);
static_assert(std::is_same_v<decltype(&SetValue), TSetValue>);
static_assert(std::is_same_v<decltype(&SetText), TSetText>);
static_assert(std::is_same_v<decltype(&GetValue), TGetValue>);
static_assert(std::is_same_v<decltype(&GetText), TGetText>);
static_assert(std::is_same_v<decltype(&SetItemValue), TSetItemValue>);
static_assert(std::is_same_v<decltype(&SetItemText), TSetItemText>);
static_assert(std::is_same_v<decltype(&GetItemValue), TGetItemValue>);
static_assert(std::is_same_v<decltype(&GetItemCount), TGetItemCount>);
static_assert(std::is_same_v<decltype(&GetItemText), TGetItemText>);
static_assert(std::is_same_v<decltype(&GetLCD), TGetLCD>);
