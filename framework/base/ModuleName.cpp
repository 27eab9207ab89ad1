#include "ModuleName.h"

String GetModuleName(HMODULE Module) {
    // GetModuleFileName cuts a name that does not fit without saying so
    // other than by filling the buffer: grow until there is room to spare.
    String r(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(Module, r.data(), static_cast<DWORD>(r.size()));
        if (n == 0) return String();
        if (n < r.size() - 1) {
            r.resize(n);
            return r;
        }
        if (r.size() >= 0x10000) return String();  // longer than any path the system opens
        r.resize(r.size() * 2);
    }
}
