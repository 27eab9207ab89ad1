#include "apxpvs.h"

#include <string>

namespace apxpvs {

#define APXPVS_DEFINE(Name) decltype(&::Name) Name = nullptr;
APXPVS_ENTRIES(APXPVS_DEFINE)
#undef APXPVS_DEFINE

#define APXPVS_NAME(Name) #Name,
const char* const ThemeEntryNames[ThemeEntryCount] = {APXPVS_ENTRIES(APXPVS_NAME)};
#undef APXPVS_NAME

bool ThemeLibLoaded = false;
HMODULE ThemeLibrary = nullptr;

namespace {

String bindFailure;

// The assertion lines of the table: 1552 for its first entry, three apart.
constexpr int FirstEntryLine = 1552;

template <class F>
bool Bind(F& slot, const char* name) {
    slot = reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(ThemeLibrary, name)));
    return slot != nullptr;
}

void ClearEntries() {
#define APXPVS_CLEAR(Name) Name = nullptr;
    APXPVS_ENTRIES(APXPVS_CLEAR)
#undef APXPVS_CLEAR
}

// Position of the first entry that is missing, -1 when all are bound.
int BindEntries() {
    int p = 0;
#define APXPVS_BIND(Name) \
    if (!Bind(Name, #Name)) return p; \
    ++p;
    APXPVS_ENTRIES(APXPVS_BIND)
#undef APXPVS_BIND
    return -1;
}

struct Unit {
    Unit() { LoadThemeLibrary(); }
    ~Unit() { FreeThemeLibrary(); }
} unit;

}  // namespace

String AssertionText(const wchar_t* Source, int Line) {
    return String(L"Assertion failure (") + Source + L", line " + std::to_wstring(Line) + L")";
}

void LoadThemeLibrary(const wchar_t* LibName) {
    if (ThemeLibLoaded) return;
    bindFailure.clear();
    ThemeLibrary = LoadLibraryW(LibName);
    if (reinterpret_cast<UINT_PTR>(ThemeLibrary) < 32) {
        ThemeLibrary = nullptr;
        return;
    }
    int missing = BindEntries();
    if (missing >= 0) {
        bindFailure = AssertionText(L"apxpvs", FirstEntryLine + 3 * missing);
        FreeThemeLibrary();
        return;
    }
    ThemeLibLoaded = true;
}

void FreeThemeLibrary() {
    if (ThemeLibrary) FreeLibrary(ThemeLibrary);
    ThemeLibrary = nullptr;
    ThemeLibLoaded = false;
    ClearEntries();
}

const String& ThemeBindFailure() { return bindFailure; }

}  // namespace apxpvs
