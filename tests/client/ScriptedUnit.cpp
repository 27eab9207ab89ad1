#include "ScriptedUnit.h"

#include <stdexcept>

namespace testsupport {

ScriptedUnit::ScriptedUnit(std::vector<std::string> replies) : FReplies(std::move(replies)) {
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    FListen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof addr;
    if (FListen == INVALID_SOCKET || bind(FListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(FListen, 1) != 0 || getsockname(FListen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("ScriptedUnit: cannot listen on 127.0.0.1");
    FPort = ntohs(addr.sin_port);
    FThread = std::thread([this] { Run(); });
}

ScriptedUnit::~ScriptedUnit() {
    FStop = true;
    FThread.join();
    closesocket(FListen);
    WSACleanup();
}

bool ScriptedUnit::Readable(SOCKET s) {
    while (!FStop) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(s, &set);
        timeval tv{0, 20000};
        int n = select(0, &set, nullptr, nullptr, &tv);
        if (n < 0) return false;
        if (n > 0) return true;
    }
    return false;
}

void ScriptedUnit::Run() {
    if (!Readable(FListen)) return;
    SOCKET s = accept(FListen, nullptr, nullptr);
    if (s == INVALID_SOCKET) return;
    for (const std::string& reply : FReplies) {
        // The request: its header and the text its Length announces.
        char header[20];
        int got = 0;
        while (got < 20 && Readable(s)) {
            int n = recv(s, header + got, 20 - got, 0);
            if (n <= 0) break;
            got += n;
        }
        if (got < 20) break;
        int text = static_cast<unsigned char>(header[8]) | (static_cast<unsigned char>(header[9]) << 8);
        for (char c; text > 0 && Readable(s) && recv(s, &c, 1, 0) == 1;) --text;
        send(s, reply.data(), static_cast<int>(reply.size()), 0);
    }
    shutdown(s, SD_BOTH);
    closesocket(s);
}

}  // namespace testsupport
