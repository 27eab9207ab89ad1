/*
 * Vantlink.dll: drives a unit over TCP from any host program, one connection
 * per unit, through thirteen plain C operations.
 *
 * A host loads the library with LoadLibrary and takes each operation with
 * GetProcAddress, by its export name (the operation's name with a leading
 * underscore, "_OpenConnection") or by its ordinal:
 *
 *    1 OpenConnection     6 GetValue        11 GetItemCount
 *    2 CloseConnection    7 GetText         12 GetItemText
 *    3 GetError           8 SetItemValue    13 GetLCD
 *    4 SetValue           9 SetItemText
 *    5 SetText           10 GetItemValue
 *
 * Every operation uses the C calling convention. Texts are NUL-terminated
 * 8-bit strings in the ANSI code page. Every int result is 0 for success and
 * 1 for failure; GetError then tells why. No exception leaves the library.
 *
 * Each exchange blocks the calling thread for at least 100 ms. Different
 * connections may be used from different threads at the same time; one
 * connection must not be used by two threads at once.
 */
#ifndef VANTLINK_H
#define VANTLINK_H

#ifdef __cplusplus
extern "C" {
#endif

#define VANTLINK_CALL __cdecl

/* A connection, from OpenConnection until CloseConnection. A null handle, or
   one that does not come from OpenConnection, is refused as invalid. */
typedef struct VantlinkConnection* VantlinkHandle;

/* Connects to a unit at host (name or dotted address) and port, blocking
   until the connect attempt ends. Returns a handle also when the connect
   failed: every later exchange on it then fails. Null only when the
   connection object could not be made. */
typedef VantlinkHandle(VANTLINK_CALL* TOpenConnection)(const char* host, int port);

/* Closes the connection and frees it; the handle is dead afterwards. */
typedef void(VANTLINK_CALL* TCloseConnection)(VantlinkHandle handle);

/* The text of the last operation that set one ("" after a successful value
   or text exchange; a successful GetLCD leaves it as it was), or "ERROR:
   Invalid Connection" for an invalid handle. The text belongs to the
   library. */
typedef const char*(VANTLINK_CALL* TGetError)(VantlinkHandle handle);

/* Every operation that takes an id (the command id, 0 to 65535) refuses
   another id: it sends nothing and fails with "Id out of range - a control
   id is 0 to 65535".
   The value operations send *value and replace it with the unit's answer
   (also with the error code of an error reply). index: the item index. */
typedef int(VANTLINK_CALL* TSetValue)(VantlinkHandle handle, int id, int* value);
typedef int(VANTLINK_CALL* TGetValue)(VantlinkHandle handle, int id, int* value);
typedef int(VANTLINK_CALL* TSetItemValue)(VantlinkHandle handle, int id, int* value, int index);
typedef int(VANTLINK_CALL* TGetItemValue)(VantlinkHandle handle, int id, int* value, int index);
typedef int(VANTLINK_CALL* TGetItemCount)(VantlinkHandle handle, int id, int* count);

/* Sets a text (null sends the empty text). SetItemText sends the same
   request as SetText: the unit's text command carries no item index. A text
   longer than 65535 bytes is not sent: "String too long - a text is at most
   65535 bytes". */
typedef int(VANTLINK_CALL* TSetText)(VantlinkHandle handle, int id, const char* text);
typedef int(VANTLINK_CALL* TSetItemText)(VantlinkHandle handle, int id, const char* text, int index);

/* Reads a text into buffer, which has room for size bytes; the text needs
   size greater than its length (for the NUL). A text that does not fit
   fails with "Buffer too small" and is left in the connection, where the
   next exchange skips it. */
typedef int(VANTLINK_CALL* TGetText)(VantlinkHandle handle, int id, char* buffer, int size);
typedef int(VANTLINK_CALL* TGetItemText)(VantlinkHandle handle, int id, char* buffer, int size, int index);

/* Downloads the unit's screen image chosen by selector into fileName. The
   file is replaced only when the whole image arrived. */
typedef int(VANTLINK_CALL* TGetLCD)(VantlinkHandle handle, int selector, const char* fileName);

#ifdef __cplusplus
}
#endif

#endif /* VANTLINK_H */
