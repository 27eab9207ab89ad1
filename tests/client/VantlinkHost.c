#include "VantlinkHost.h"

#include <stdio.h>
#include <string.h>

/* GetProcAddress gives every function one type; through this one it may
   become any other without a warning. */
typedef void (*AnyFunction)(void);

static const char* const OperationNames[13] = {
    "_OpenConnection", "_CloseConnection", "_GetError",     "_SetValue",     "_SetText",
    "_GetValue",       "_GetText",         "_SetItemValue", "_SetItemText",  "_GetItemValue",
    "_GetItemCount",   "_GetItemText",     "_GetLCD",
};

int VantlinkHost_Load(VantlinkApi* api, char* why, int whySize) {
    wchar_t path[MAX_PATH];
    DWORD len = GetModuleFileNameW(NULL, path, MAX_PATH);
    FARPROC procs[13];
    int i;

    memset(api, 0, sizeof *api);
    while (len > 0 && path[len - 1] != L'\\') --len;
    if (len == 0 || len + 13 > MAX_PATH) {
        snprintf(why, whySize, "cannot find this program's folder");
        return 0;
    }
    wcscpy(path + len, L"Vantlink.dll");
    api->Module = LoadLibraryW(path);
    if (!api->Module) {
        snprintf(why, whySize, "LoadLibrary failed with error %lu", GetLastError());
        return 0;
    }
    for (i = 0; i < 13; ++i) {
        FARPROC byOrdinal = GetProcAddress(api->Module, MAKEINTRESOURCEA(i + 1));
        procs[i] = GetProcAddress(api->Module, OperationNames[i]);
        if (!procs[i]) {
            snprintf(why, whySize, "%s is not exported by name", OperationNames[i]);
            return 0;
        }
        if (byOrdinal != procs[i]) {
            snprintf(why, whySize, "ordinal %d is not %s", i + 1, OperationNames[i]);
            return 0;
        }
    }
    api->OpenConnection = (TOpenConnection)(AnyFunction)procs[0];
    api->CloseConnection = (TCloseConnection)(AnyFunction)procs[1];
    api->GetError = (TGetError)(AnyFunction)procs[2];
    api->SetValue = (TSetValue)(AnyFunction)procs[3];
    api->SetText = (TSetText)(AnyFunction)procs[4];
    api->GetValue = (TGetValue)(AnyFunction)procs[5];
    api->GetText = (TGetText)(AnyFunction)procs[6];
    api->SetItemValue = (TSetItemValue)(AnyFunction)procs[7];
    api->SetItemText = (TSetItemText)(AnyFunction)procs[8];
    api->GetItemValue = (TGetItemValue)(AnyFunction)procs[9];
    api->GetItemCount = (TGetItemCount)(AnyFunction)procs[10];
    api->GetItemText = (TGetItemText)(AnyFunction)procs[11];
    api->GetLCD = (TGetLCD)(AnyFunction)procs[12];
    return 1;
}

void VantlinkHost_Unload(VantlinkApi* api) {
    if (api->Module) FreeLibrary(api->Module);
    memset(api, 0, sizeof *api);
}

void VantlinkHost_ExportCounts(HMODULE module, DWORD* base, DWORD* functions, DWORD* names) {
    const BYTE* image = (const BYTE*)module;
    const IMAGE_DOS_HEADER* dos = (const IMAGE_DOS_HEADER*)image;
    const IMAGE_NT_HEADERS* nt = (const IMAGE_NT_HEADERS*)(image + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY* dir = &nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    const IMAGE_EXPORT_DIRECTORY* exports = (const IMAGE_EXPORT_DIRECTORY*)(image + dir->VirtualAddress);
    *base = exports->Base;
    *functions = exports->NumberOfFunctions;
    *names = exports->NumberOfNames;
}

#define CHECK(cond, ...)                         \
    do {                                         \
        if (!(cond)) {                           \
            snprintf(why, whySize, __VA_ARGS__); \
            goto done;                           \
        }                                        \
    } while (0)

int VantlinkHost_Session(const VantlinkApi* api, int port, int items, char* why, int whySize) {
    int ok = 0;
    int value = 42;
    int count = 0;
    char text[16];
    VantlinkHandle unit = api->OpenConnection("127.0.0.1", port);

    CHECK(unit != NULL, "OpenConnection returned no handle");
    CHECK(api->SetValue(unit, 7, &value) == 0, "SetValue failed: %s", api->GetError(unit));
    CHECK(value == 42, "SetValue read back %d", value);
    value = 0;
    CHECK(api->GetValue(unit, 7, &value) == 0, "GetValue failed: %s", api->GetError(unit));
    CHECK(value == 42, "GetValue gave %d", value);
    CHECK(api->SetText(unit, 7, "hello") == 0, "SetText failed: %s", api->GetError(unit));
    CHECK(api->GetText(unit, 7, text, (int)sizeof text) == 0, "GetText failed: %s", api->GetError(unit));
    CHECK(strcmp(text, "hello") == 0, "GetText gave \"%s\"", text);
    CHECK(api->GetItemCount(unit, 7, &count) == 0, "GetItemCount failed: %s", api->GetError(unit));
    CHECK(count == items, "GetItemCount gave %d", count);
    CHECK(strcmp(api->GetError(unit), "") == 0, "GetError after success: \"%s\"", api->GetError(unit));
    ok = 1;
done:
    if (unit) api->CloseConnection(unit);
    return ok;
}
