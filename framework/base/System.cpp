#include "System.h"

#include <vector>

String AnsiToString(const AnsiString& s) {
    if (s.empty()) return String();
    int n = MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    String r(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.data(), static_cast<int>(s.size()), r.data(), n);
    return r;
}

AnsiString StringToAnsi(const String& s) {
    if (s.empty()) return AnsiString();
    int n = WideCharToMultiByte(CP_ACP, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    AnsiString r(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, s.data(), static_cast<int>(s.size()), r.data(), n, nullptr, nullptr);
    return r;
}

bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (c == other) return true;
    return false;
}

TClass TObject::StaticClass() {
    static TClassInfo info(L"TObject", nullptr);
    return &info;
}

String SysErrorMessage(DWORD error) {
    wchar_t* buf = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                             nullptr, error, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    String r;
    if (n && buf) {
        r.assign(buf, n);
        LocalFree(buf);
    }
    while (!r.empty() && (r.back() == L'\r' || r.back() == L'\n' || r.back() == L' ' || r.back() == L'.'))
        r.pop_back();
    return r;
}

void TPersistent::Assign(TPersistent* Source) {
    if (Source)
        Source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
    String name = Source ? Source->ClassName() : String(L"nil");
    throw EConvertError(L"Cannot assign a " + name + L" to a " + ClassName());
}

String TPersistent::GetNamePath() const { return ClassName(); }
