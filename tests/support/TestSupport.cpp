#include "TestSupport.h"

#include "IniFiles.h"

#include <shellapi.h>

namespace testsupport {

TempDir::TempDir() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static LONG counter = 0;
    for (;;) {
        wchar_t name[64];
        wsprintfW(name, L"tt%lu_%ld\\", GetCurrentProcessId(), InterlockedIncrement(&counter));
        FPath = String(base) + name;
        if (CreateDirectoryW(FPath.c_str(), nullptr)) break;
    }
}

TempDir::~TempDir() {
    String from = FPath.substr(0, FPath.size() - 1);
    from.push_back(L'\0');  // SHFileOperation wants a double-NUL list
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
}

AnsiString ReadFileBytes(const String& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return AnsiString();
    AnsiString r;
    char buf[65536];
    DWORD n;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n) r.append(buf, n);
    CloseHandle(h);
    return r;
}

void WriteFileBytes(const String& path, const AnsiString& bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD n;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
}

}  // namespace testsupport

bool testsupport::SetFileSize(const String& path, uint64_t size) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    const bool done = SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    return done;
}

testsupport::TUnreadableStores::TUnreadableStores(const TempDir& Dir, const AnsiString& Content) {
    String folder = Dir.File(L"folder.ini");
    CreateDirectoryW(folder.c_str(), nullptr);
    String locked = Dir.File(L"locked.ini");
    WriteFileBytes(locked, Content);
    FLock = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    String large = Dir.File(L"large.ini");
    WriteFileBytes(large, Content);
    SetFileSize(large, TMemIniFile::MaxFileSize + 1);
    String damaged = Dir.File(L"damaged.ini");
    WriteFileBytes(damaged, Content + AnsiString(TMemIniFile::MaxLineLength + 1, 'd') + "\r\n");
    size_t line = 1;
    for (char ch : Content) line += ch == '\n';
    FCases = {{folder, L""},
              {locked, L""},
              {large, L"Ini file too large: " + large},
              {damaged, L"Line " + std::to_wstring(line) + L" of " + damaged + L" is longer than " +
                            std::to_wstring(TMemIniFile::MaxLineLength) + L" characters"}};
}

testsupport::TUnreadableStores::~TUnreadableStores() { Unlock(); }

void testsupport::TUnreadableStores::Unlock() {
    if (FLock != INVALID_HANDLE_VALUE) CloseHandle(FLock);
    FLock = INVALID_HANDLE_VALUE;
}

std::vector<testsupport::TRawRegistryValue> testsupport::OtherTypesThanANumber(uint32_t N) {
    auto bytes = [](const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); };
    const uint64_t wide = N;
    const String text = std::to_wstring(N);
    const std::string sz = bytes(text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    return {{"binary", REG_BINARY, bytes(&N, sizeof N)},
            {"64-bit number", REG_QWORD, bytes(&wide, sizeof wide)},
            {"several texts", REG_MULTI_SZ, sz + std::string(sizeof(wchar_t), '\0')},
            {"expandable text", REG_EXPAND_SZ, sz},
            {"no data", REG_NONE, std::string()}};
}

void testsupport::WriteRawRegistryValue(const String& Key, const String& Name, const TRawRegistryValue& Value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExW(key, Name.c_str(), 0, Value.Type, reinterpret_cast<const BYTE*>(Value.Bytes.data()),
                   static_cast<DWORD>(Value.Bytes.size()));
    RegCloseKey(key);
}
