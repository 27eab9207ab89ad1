// Free routines over the Windows registry. Each call opens its key, does one
// thing and closes the key again. A key path may start with one backslash and
// with a root-key name followed by a backslash ("HKCU\Software\A" or
// "HKEY_CURRENT_USER\Software\A"); that name must match the root given.
// Failures raise EJclRegistryError; the readers with a default, or with the
// raise flag off, report failure by the default or a false result instead.
#pragma once

#include "JclBase.h"

T_EXCEPTION(EJclRegistryError, EJclError);

// A set of registry value kinds (REG_NONE 0 .. 15), bit k for kind k.
using TRegKinds = uint16_t;
constexpr TRegKinds RegKind(DWORD kind) { return kind < 16 ? static_cast<TRegKinds>(1u << kind) : 0; }

// While one lives on a thread, the keys opened for reading (by the reading
// routines here and through TRegistryReadKey) are opened once and kept open
// until the outermost scope ends: a restore reads many values of a few keys,
// and every open and close is a round trip to the registry's server.
// Deleting a key through these routines closes the kept keys.
class TRegistryReadScope {
public:
    TRegistryReadScope();
    ~TRegistryReadScope();
    TRegistryReadScope(const TRegistryReadScope&) = delete;
    TRegistryReadScope& operator=(const TRegistryReadScope&) = delete;
};

// A sub key of Root (its name taken as it is) opened for reading, closed
// when this goes unless a TRegistryReadScope keeps it.
class TRegistryReadKey {
public:
    TRegistryReadKey(HKEY Root, const String& SubKey);
    ~TRegistryReadKey();
    TRegistryReadKey(const TRegistryReadKey&) = delete;
    TRegistryReadKey& operator=(const TRegistryReadKey&) = delete;
    explicit operator bool() const { return FKey != nullptr; }
    HKEY Get() const { return FKey; }

private:
    HKEY FKey = nullptr;
    bool FKept = false;
};

bool RegistryKeyExists(HKEY rootKey, const String& key);
// Creates the key and its missing parents; the Windows error code.
LONG CreateRegistryKey(HKEY rootKey, const String& key);
// The value's kind (0 when the key or value is missing).
bool QueryRegistryValueType(HKEY rootKey, const String& key, const String& name, DWORD& kind);

// Raw value data of an accepted kind, at most maxSize bytes, into buffer.
bool ReadRegistryData(HKEY rootKey, const String& key, const String& name, TRegKinds accepted, DWORD maxSize,
                      DWORD& kind, void* buffer, DWORD& size, bool raise);
// Text of a REG_SZ, REG_EXPAND_SZ or REG_BINARY value less its last character,
// the terminating null (size / 2 - 1 characters; empty below 4 bytes).
bool ReadRegistryWideText(HKEY rootKey, const String& key, const String& name, String& text, bool raise);
// An integer from text, binary (up to 8 bytes), REG_DWORD or REG_QWORD data;
// the low 32 bits of the 64-bit value read.
bool ReadRegistryInteger(HKEY rootKey, const String& key, const String& name, int32_t& value, bool raise);
int32_t ReadRegistryIntegerDefault(HKEY rootKey, const String& key, const String& name, int32_t def);
bool ReadRegistryBooleanDefault(HKEY rootKey, const String& key, const String& name, bool def);
bool ReadRegistryStringEx(HKEY rootKey, const String& key, const String& name, String& text, bool raise);
String ReadRegistryString(HKEY rootKey, const String& key, const String& name);
String ReadRegistryStringDefault(HKEY rootKey, const String& key, const String& name, const String& def);
// The wide forms are the same routines: the system's text is already UTF-16.
bool ReadRegistryWideStringEx(HKEY rootKey, const String& key, const String& name, String& text, bool raise);
String ReadRegistryWideStringDefault(HKEY rootKey, const String& key, const String& name, const String& def);
// Data of any kind but REG_NONE, at most bufferSize bytes.
bool ReadRegistryBinaryEx(HKEY rootKey, const String& key, const String& name, void* buffer, DWORD bufferSize,
                          DWORD& dataSize, bool raise);
DWORD ReadRegistryBinary(HKEY rootKey, const String& key, const String& name, void* buffer, DWORD bufferSize);

// Writes raw data, creating the key (with its parents) when it is missing.
void WriteRegistryData(HKEY rootKey, const String& key, const String& name, DWORD kind, const void* data,
                       DWORD size);
// REG_SZ/REG_EXPAND_SZ as decimal text, REG_BINARY/REG_DWORD as 4 bytes,
// REG_QWORD as 8 bytes (sign- or zero-extended); other kinds raise.
void WriteRegistryIntegerTyped(HKEY rootKey, const String& key, const String& name, DWORD kind, int32_t value);
void WriteRegistryCardinalTyped(HKEY rootKey, const String& key, const String& name, DWORD kind, uint32_t value);
void WriteRegistryInteger(HKEY rootKey, const String& key, const String& name, int32_t value);
void WriteRegistryBoolean(HKEY rootKey, const String& key, const String& name, bool value);
// Text with its terminating null, as REG_SZ, REG_EXPAND_SZ or REG_BINARY.
void WriteRegistryText(HKEY rootKey, const String& key, const String& name, DWORD kind, const String& text);
void WriteRegistryString(HKEY rootKey, const String& key, const String& name, const String& text);
void WriteRegistryWideText(HKEY rootKey, const String& key, const String& name, DWORD kind, const String& text);
void WriteRegistryWideString(HKEY rootKey, const String& key, const String& name, const String& text);
void WriteRegistryBinary(HKEY rootKey, const String& key, const String& name, const void* data, DWORD size);

bool DeleteRegistryValue(HKEY rootKey, const String& key, const String& name);
// Deletes the key with everything below it, deepest first.
bool DeleteRegistryKeyTree(HKEY rootKey, const String& key);

// The path without a leading backslash and root-key name, as the system wants it.
String StripRootKeyPrefix(HKEY rootKey, const String& key);
// "HKEY_CURRENT_USER" and so on for the predefined roots, else "0x" and the
// handle in (at least eight) upper-case hexadecimal digits.
String RegistryRootKeyName(HKEY rootKey);
// First occurrence of `sought` in `text` (case-sensitive); null when either is
// null or empty or there is none.
const wchar_t* FindWideText(const wchar_t* text, const wchar_t* sought);
