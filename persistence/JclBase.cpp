#include "JclBase.h"

EJclWin32Error::EJclWin32Error(DWORD error, const String& msg)
    : EJclError(L""), LastError(error), LastErrorMsg(SysErrorMessage(error)) {
    SetMessage(L"Win32 error: " + LastErrorMsg + L" (" + std::to_wstring(error) + L")\r\n" + msg);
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
