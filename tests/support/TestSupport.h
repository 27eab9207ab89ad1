// Helpers shared by the test programs.
#pragma once

#include "System.h"

namespace testsupport {

// A fresh temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const String& Path() const { return FPath; }  // ends with a backslash
    String File(const String& name) const { return FPath + name; }

private:
    String FPath;
};

// Pumps this thread's messages until pred() holds or timeoutMs passes;
// returns pred()'s last value.
template <class Pred>
bool PumpUntil(Pred pred, DWORD timeoutMs = 5000) {
    DWORD start = GetTickCount();
    while (!pred()) {
        if (GetTickCount() - start > timeoutMs) return pred();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// The message of the exception of type E that f() raises, or
// "<no exception>" when it raises none (another type propagates).
template <class E, class F>
String MessageOf(F f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message;
    }
    return L"<no exception>";
}

// Reads and writes a whole file's bytes.
AnsiString ReadFileBytes(const String& path);
void WriteFileBytes(const String& path, const AnsiString& bytes);

// Sets an existing file's size to size bytes without writing them (a sparse
// end), for readers that must refuse a file by its size alone; true on success.
bool SetFileSize(const String& path, uint64_t size);

}  // namespace testsupport
