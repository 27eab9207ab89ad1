/* A host program of Vantlink.dll written in C, as outside hosts are: it loads
   the library from this program's folder and takes every operation from it,
   both by export name and by ordinal. The GoogleTest cases drive the library
   through the table it fills. */
#ifndef VANTLINKHOST_H
#define VANTLINKHOST_H

#include <windows.h>

#include "Vantlink.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VantlinkApi {
    HMODULE Module;
    TOpenConnection OpenConnection;
    TCloseConnection CloseConnection;
    TGetError GetError;
    TSetValue SetValue;
    TSetText SetText;
    TGetValue GetValue;
    TGetText GetText;
    TSetItemValue SetItemValue;
    TSetItemText SetItemText;
    TGetItemValue GetItemValue;
    TGetItemCount GetItemCount;
    TGetItemText GetItemText;
    TGetLCD GetLCD;
} VantlinkApi;

/* Loads the library and fills api. Returns 1 when every operation was found
   by name and the same operation by its ordinal; else 0 with the reason in
   why. */
int VantlinkHost_Load(VantlinkApi* api, char* why, int whySize);
void VantlinkHost_Unload(VantlinkApi* api);

/* The ordinal base and the numbers of exported functions and names, read
   from the loaded library's export directory. */
void VantlinkHost_ExportCounts(HMODULE module, DWORD* base, DWORD* functions, DWORD* names);

/* A whole host session in C against a unit at 127.0.0.1:port: sets value 42
   and text "hello" on control 7, reads both back and counts the items of
   control 7 (the unit must answer `items`). Returns 1, or 0 with the first
   failure in why. */
int VantlinkHost_Session(const VantlinkApi* api, int port, int items, char* why, int whySize);

#ifdef __cplusplus
}
#endif

#endif
