// A unit that answers with bytes the test spells out, for replies a real unit
// would not make (a wrong magic, an announced size that is a lie): it accepts
// one connection, answers each request with the next scripted reply and
// closes the connection after the last one.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class ScriptedUnit {
public:
    explicit ScriptedUnit(std::vector<std::string> replies);
    ~ScriptedUnit();  // closes everything and joins the thread
    ScriptedUnit(const ScriptedUnit&) = delete;
    ScriptedUnit& operator=(const ScriptedUnit&) = delete;

    int Port() const { return FPort; }

private:
    void Run();
    bool Readable(SOCKET s);  // waits until s can be read or the unit stops

    std::vector<std::string> FReplies;
    SOCKET FListen = INVALID_SOCKET;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

}  // namespace testsupport
