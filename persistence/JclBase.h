// Base of the support routines: the exceptions every one of them raises.
#pragma once

#include "System.h"

// Root of the support library's exceptions.
T_EXCEPTION(EJclError, Exception);
// Start-up of the support library failed.
T_EXCEPTION(EJclInternalError, EJclError);

// A failed Win32 call: carries the calling thread's last error, read when the
// exception is made, and its system text. The message reads
// "Win32 error: <system text> (<code>)" followed by a line break and the
// caller's text.
class EJclWin32Error : public EJclError {
public:
    explicit EJclWin32Error(const String& msg) : EJclWin32Error(GetLastError(), msg) {}
    const wchar_t* ClassName() const override { return L"EJclWin32Error"; }

    DWORD LastError;
    String LastErrorMsg;

protected:
    EJclWin32Error(DWORD error, const String& msg);
};

// Text helpers of the support library's messages.
namespace jcl {
// Upper-case hexadecimal text of v with at least `digits` digits.
String HexText(uint64_t v, int digits);
// Address text as the platform's %p: pointer-sized, upper-case, zero-padded.
String PointerText(const void* p);
}  // namespace jcl
