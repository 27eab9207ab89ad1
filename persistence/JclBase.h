// Base of the support routines: the exceptions every one of them raises.
#pragma once

#include "System.h"
#include "SysUtils.h"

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
    // The caller's text formatted with its arguments (the last error is read
    // before the formatting can disturb it).
    EJclWin32Error(const String& fmt, TVarRecs args) : EJclWin32Error(GetLastError(), fmt, args) {}
    // The caller's text loaded from the program's string resources.
    explicit EJclWin32Error(UINT resourceId) : EJclWin32Error(GetLastError(), resourceId) {}
    const wchar_t* ClassName() const override { return L"EJclWin32Error"; }

    DWORD LastError;
    String LastErrorMsg;

protected:
    EJclWin32Error(DWORD error, const String& msg);
    EJclWin32Error(DWORD error, const String& fmt, TVarRecs args);
    EJclWin32Error(DWORD error, UINT resourceId);
};

// The system code page's default character, which stands in for characters
// that code page cannot hold. Asked for once, when the support library
// starts; EJclInternalError "Failed to get ANSI replacement character" when
// the system cannot tell.
char AnsiReplacementChar();

// Text helpers of the support library's messages.
namespace jcl {
// Upper-case hexadecimal text of v with at least `digits` digits.
String HexText(uint64_t v, int digits);
// Address text as the platform's %p: pointer-sized, upper-case, zero-padded.
String PointerText(const void* p);
}  // namespace jcl
