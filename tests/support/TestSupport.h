// Helpers shared by the test programs.
#pragma once

#include "System.h"

#include <vector>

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

// Store files in Dir that a store cannot read, each made from Content: a
// folder of the store's name, a file locked for as long as this lives, one
// past the ini file's size bound and one with a line past the line bound
// after Content. Each case's Message is what refusing it says, empty where
// the store reads its defaults without a word.
class TUnreadableStores {
public:
    struct TCase {
        String Key, Message;
    };
    TUnreadableStores(const TempDir& Dir, const AnsiString& Content);
    ~TUnreadableStores();
    TUnreadableStores(const TUnreadableStores&) = delete;
    TUnreadableStores& operator=(const TUnreadableStores&) = delete;
    const std::vector<TCase>& Cases() const { return FCases; }
    // The locked file, readable once Unlock let it go.
    const String& Locked() const { return FCases[1].Key; }
    void Unlock();

private:
    std::vector<TCase> FCases;
    HANDLE FLock = INVALID_HANDLE_VALUE;
};

// A registry value as it may be found: its type and its bytes.
struct TRawRegistryValue {
    const char* Label;
    DWORD Type;
    std::string Bytes;
};

// Values that a setting kept as a number (REG_DWORD) may be found as and
// that cannot be read as one: binary, a 64-bit number, several texts, an
// expandable text, a value without data, each holding the number N.
std::vector<TRawRegistryValue> OtherTypesThanANumber(uint32_t N);

// Writes Value as Name below HKEY_CURRENT_USER\Key (created when missing).
void WriteRawRegistryValue(const String& Key, const String& Name, const TRawRegistryValue& Value);

}  // namespace testsupport
