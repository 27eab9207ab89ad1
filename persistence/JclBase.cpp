#include "JclBase.h"

namespace {

String ResourceText(UINT id) {
    const wchar_t* text = nullptr;
    const int n = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 ? String(text, static_cast<size_t>(n)) : String();
}

char QueryAnsiReplacementChar() {
    CPINFO info{};
    if (!GetCPInfo(CP_ACP, &info)) throw EJclInternalError(L"Failed to get ANSI replacement character");
    return static_cast<char>(info.DefaultChar[0]);
}

}  // namespace

EJclWin32Error::EJclWin32Error(DWORD error, const String& msg)
    : EJclError(L""), LastError(error), LastErrorMsg(SysErrorMessage(error)) {
    SetMessage(L"Win32 error: " + LastErrorMsg + L" (" + std::to_wstring(error) + L")\r\n" + msg);
}

EJclWin32Error::EJclWin32Error(DWORD error, const String& fmt, TVarRecs args)
    : EJclWin32Error(error, Format(fmt, args)) {}

EJclWin32Error::EJclWin32Error(DWORD error, UINT resourceId) : EJclWin32Error(error, ResourceText(resourceId)) {}

char AnsiReplacementChar() {
    static const char value = QueryAnsiReplacementChar();
    return value;
}

namespace jcl {

String HexText(uint64_t v, int digits) {
    static const wchar_t hex[] = L"0123456789ABCDEF";
    String r;
    do {
        r.insert(r.begin(), hex[v & 15]);
        v >>= 4;
    } while (v);
    if (static_cast<int>(r.size()) < digits) r.insert(0, static_cast<size_t>(digits) - r.size(), L'0');
    return r;
}

String PointerText(const void* p) {
    return HexText(reinterpret_cast<uintptr_t>(p), static_cast<int>(sizeof(void*) * 2));
}

}  // namespace jcl
