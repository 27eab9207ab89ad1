// The run-time library subset: formatting, number and date conversions, text
// routines with the platform's 1-based positions, file names and the file
// system, and the helpers that turn Win32 failures into exceptions.
//
// Text routines come for String (16-bit) and, where the 8-bit script model and
// wire protocol need them, for AnsiString too.
#pragma once

#include "System.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

T_EXCEPTION(EInOutError, Exception);

// ---------------------------------------------------------------------------
// Format arguments

enum TVarType {
    vtInteger,        // signed 32-bit (and every narrower integer)
    vtInt64,          // signed 64-bit, and unsigned 32-bit values
    vtUInt64,         // unsigned 64-bit
    vtExtended,       // floating point
    vtBoolean,
    vtChar,           // one 8-bit character
    vtWideChar,       // one 16-bit character
    vtPointer,
    vtPChar,          // NUL-terminated 8-bit text
    vtPWideChar,      // NUL-terminated 16-bit text
    vtAnsiString,
    vtUnicodeString,
};

// One argument of Format. Text arguments are referenced, not copied: a
// TVarRec lives only for the Format call it is written in.
struct TVarRec {
    TVarType VType;
    union {
        int32_t VInteger;
        int64_t VInt64;
        uint64_t VUInt64;
        double VExtended;
        bool VBoolean;
        char VChar;
        wchar_t VWideChar;
        const void* VPointer;
        const char* VPChar;
        const wchar_t* VPWideChar;
        const AnsiString* VAnsiString;
        const String* VUnicodeString;
    };

    template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                            !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t>,
                                        int> = 0>
    TVarRec(T v) {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            VType = vtInteger;
            VInteger = static_cast<int32_t>(v);
        } else if constexpr (!std::is_signed_v<T> && sizeof(T) < 4) {
            VType = vtInteger;
            VInteger = static_cast<int32_t>(v);
        } else if constexpr (sizeof(T) <= 4 || std::is_signed_v<T>) {
            VType = vtInt64;
            VInt64 = static_cast<int64_t>(v);
        } else {
            VType = vtUInt64;
            VUInt64 = static_cast<uint64_t>(v);
        }
    }
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    TVarRec(T v) : VType(vtInteger), VInteger(static_cast<int32_t>(v)) {}
    TVarRec(double v) : VType(vtExtended), VExtended(v) {}
    TVarRec(float v) : VType(vtExtended), VExtended(v) {}
    TVarRec(long double v) : VType(vtExtended), VExtended(static_cast<double>(v)) {}
    TVarRec(bool v) : VType(vtBoolean), VBoolean(v) {}
    TVarRec(char v) : VType(vtChar), VChar(v) {}
    TVarRec(wchar_t v) : VType(vtWideChar), VWideChar(v) {}
    TVarRec(const char* v) : VType(vtPChar), VPChar(v) {}
    TVarRec(const wchar_t* v) : VType(vtPWideChar), VPWideChar(v) {}
    TVarRec(const AnsiString& v) : VType(vtAnsiString), VAnsiString(&v) {}
    TVarRec(const String& v) : VType(vtUnicodeString), VUnicodeString(&v) {}
    TVarRec(std::nullptr_t) : VType(vtPointer), VPointer(nullptr) {}
    template <class T, std::enable_if_t<!std::is_same_v<std::remove_cv_t<T>, char> &&
                                            !std::is_same_v<std::remove_cv_t<T>, wchar_t>,
                                        int> = 0>
    TVarRec(T* v) : VType(vtPointer), VPointer(v) {}
};

using TVarRecs = std::initializer_list<TVarRec>;

// ---------------------------------------------------------------------------
// Locale settings of number, currency and date-time texts

struct TFormatSettings {
    String CurrencyString;
    uint8_t CurrencyFormat = 0;   // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    uint8_t NegCurrFormat = 0;    // the locale's 16 negative layouts
    uint8_t CurrencyDecimals = 2;
    wchar_t ThousandSeparator = L',';
    wchar_t DecimalSeparator = L'.';
    wchar_t DateSeparator = L'/';
    wchar_t TimeSeparator = L':';
    wchar_t ListSeparator = L',';
    String ShortDateFormat = L"M/d/yyyy";
    String LongDateFormat = L"dddd, MMMM d, yyyy";
    String TimeAMString = L"AM";
    String TimePMString = L"PM";
    String ShortTimeFormat = L"h:mm AMPM";
    String LongTimeFormat = L"h:mm:ss AMPM";
    String ShortMonthNames[12];
    String LongMonthNames[12];
    String ShortDayNames[7];   // Sunday first
    String LongDayNames[7];
    uint16_t TwoDigitYearCenturyWindow = 50;
};

// The settings of a locale (LOCALE_USER_DEFAULT for the program-wide ones).
TFormatSettings GetLocaleFormatSettings(LCID Locale);

// The program-wide settings, read from the user's locale on first use (the
// settings of every formatting and parsing routine not given its own).
TFormatSettings& FormatSettings();

// ---------------------------------------------------------------------------
// Format
//
// The platform's specifiers "%" [index ":"] ["-"] [width] ["." precision] type
// with the types d u x e f g n m p s; index, width and precision may be "*"
// (taken from the arguments); "%%" is a percent sign. The C length modifiers
// h, l and L are accepted before the type ("%hu", "%ld"); h cuts the value to
// 16 bits. A bad specifier or an argument of the wrong kind raises
// EConvertError.

String Format(const String& Fmt, TVarRecs Args);
String Format(const String& Fmt, TVarRecs Args, const TFormatSettings& Settings);
AnsiString Format(const AnsiString& Fmt, TVarRecs Args);
AnsiString Format(const AnsiString& Fmt, TVarRecs Args, const TFormatSettings& Settings);
inline String Format(const wchar_t* Fmt, TVarRecs Args) { return Format(String(Fmt), Args); }
inline AnsiString Format(const char* Fmt, TVarRecs Args) { return Format(AnsiString(Fmt), Args); }

// ---------------------------------------------------------------------------
// Integers

template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
String IntToStr(T Value) {
    if constexpr (std::is_signed_v<T>)
        return std::to_wstring(static_cast<long long>(Value));
    else
        return std::to_wstring(static_cast<unsigned long long>(Value));
}
// Upper-case hexadecimal, at least Digits digits. A negative value shows its
// two's complement: 8 digits up to 32-bit types, 16 for 64-bit ones.
String UIntToHex(uint64_t Value, int Digits);
template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
String IntToHex(T Value, int Digits) {
    if constexpr (sizeof(T) <= 4)
        return UIntToHex(static_cast<uint32_t>(Value), Digits);
    else
        return UIntToHex(static_cast<uint64_t>(Value), Digits);
}

// The platform's integer syntax: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X".
// Nothing may follow. Hexadecimal values fill the type's bits, so
// "$FFFFFFFF" is -1 for StrToInt. Failures raise EConvertError
// "'<text>' is not a valid integer value".
int32_t StrToInt(const String& S);
int32_t StrToInt(const AnsiString& S);
int32_t StrToIntDef(const String& S, int32_t Default);
int32_t StrToIntDef(const AnsiString& S, int32_t Default);
bool TryStrToInt(const String& S, int32_t& Value);
bool TryStrToInt(const AnsiString& S, int32_t& Value);
int64_t StrToInt64(const String& S);
int64_t StrToInt64(const AnsiString& S);
int64_t StrToInt64Def(const String& S, int64_t Default);
int64_t StrToInt64Def(const AnsiString& S, int64_t Default);
bool TryStrToInt64(const String& S, int64_t& Value);
bool TryStrToInt64(const AnsiString& S, int64_t& Value);

// ---------------------------------------------------------------------------
// Floating point

// The platform's rounding: halves go to the even neighbour.
int64_t Round(double Value);
int64_t Trunc(double Value);

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Precision is the number of significant digits (at most 18), Digits the
// decimals (fixed, number, currency) or the minimum exponent digits (general,
// exponent).
String FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits);
String FloatToStrF(double Value, TFloatFormat Format, int Precision, int Digits,
                   const TFormatSettings& Settings);
// General format with 15 significant digits: "1.5", "0.1", "1E20", "1E-10".
String FloatToStr(double Value);
String FloatToStr(double Value, const TFormatSettings& Settings);
// Accepts blanks around the number, a sign, the decimal separator of the
// settings and an exponent; raises EConvertError
// "'<text>' is not a valid floating point value".
double StrToFloat(const String& S);
double StrToFloat(const String& S, const TFormatSettings& Settings);
double StrToFloatDef(const String& S, double Default);
bool TryStrToFloat(const String& S, double& Value);
bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& Settings);
// Picture formats: "0" digit or zero, "#" digit or nothing, "." decimal
// point, "," thousands grouping, "E+"/"E-"/"e+"/"e-" exponent, quoted
// literals, and up to three sections (positive;negative;zero).
String FormatFloat(const String& Fmt, double Value);
String FormatFloat(const String& Fmt, double Value, const TFormatSettings& Settings);

// ---------------------------------------------------------------------------
// Dates and times: days since 1899-12-30, the time as the fraction.

using TDateTime = double;

constexpr int32_t HoursPerDay = 24;
constexpr int32_t MinsPerDay = 24 * 60;
constexpr int32_t SecsPerDay = MinsPerDay * 60;
constexpr int32_t MSecsPerDay = SecsPerDay * 1000;

bool IsLeapYear(uint16_t Year);
bool TryEncodeDate(uint16_t Year, uint16_t Month, uint16_t Day, TDateTime& Date);
bool TryEncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec, TDateTime& Time);
// Raise EConvertError "Invalid argument to date encode" / "... time encode".
TDateTime EncodeDate(uint16_t Year, uint16_t Month, uint16_t Day);
TDateTime EncodeTime(uint16_t Hour, uint16_t Min, uint16_t Sec, uint16_t MSec);
void DecodeDate(TDateTime Date, uint16_t& Year, uint16_t& Month, uint16_t& Day);
void DecodeTime(TDateTime Time, uint16_t& Hour, uint16_t& Min, uint16_t& Sec, uint16_t& MSec);
// 1 for Sunday to 7 for Saturday.
int DayOfWeek(TDateTime Date);
TDateTime Now();
TDateTime Date();
TDateTime Time();
TDateTime SystemTimeToDateTime(const SYSTEMTIME& st);
void DateTimeToSystemTime(TDateTime dt, SYSTEMTIME& st);
// A DOS date-time (date in the high word, time in the low word).
TDateTime FileDateToDateTime(int32_t FileDate);

// Tokens (any case): c d dd ddd dddd ddddd dddddd m mm mmm mmmm (minutes
// right after an hour) y yy yyyy h hh n nn s ss z zzz t tt am/pm a/p ampm,
// "/" and ":" for the settings' separators, and quoted literals.
String FormatDateTime(const String& Fmt, TDateTime DateTime);
String FormatDateTime(const String& Fmt, TDateTime DateTime, const TFormatSettings& Settings);
// Short date, then the long time when the time is not midnight.
String DateTimeToStr(TDateTime DateTime);
String DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings);
String DateToStr(TDateTime DateTime);
String TimeToStr(TDateTime DateTime);
// Reads a date in the short date format's order with the date separator,
// optionally followed by a time; or a time alone. Raises EConvertError
// "'<text>' is not a valid date and time".
TDateTime StrToDateTime(const String& S);
TDateTime StrToDateTime(const String& S, const TFormatSettings& Settings);
bool TryStrToDateTime(const String& S, TDateTime& Value, const TFormatSettings& Settings);

// ---------------------------------------------------------------------------
// Text routines

// Without characters of code 32 and below at both ends, the start or the end.
String Trim(const String& S);
AnsiString Trim(const AnsiString& S);
String TrimLeft(const String& S);
AnsiString TrimLeft(const AnsiString& S);
String TrimRight(const String& S);
AnsiString TrimRight(const AnsiString& S);

// ASCII letters only, as the platform.
String UpperCase(const String& S);
AnsiString UpperCase(const AnsiString& S);
String LowerCase(const String& S);
AnsiString LowerCase(const AnsiString& S);
// Through the system's case mapping.
String AnsiUpperCase(const String& S);
AnsiString AnsiUpperCase(const AnsiString& S);
String AnsiLowerCase(const String& S);
AnsiString AnsiLowerCase(const AnsiString& S);

// Ordinal comparisons; the result is negative, 0 or positive.
int CompareStr(const String& S1, const String& S2);
int CompareStr(const AnsiString& S1, const AnsiString& S2);
// Ordinal, ignoring the case of ASCII letters.
int CompareText(const String& S1, const String& S2);
int CompareText(const AnsiString& S1, const AnsiString& S2);
bool SameText(const String& S1, const String& S2);
bool SameText(const AnsiString& S1, const AnsiString& S2);
// The locale comparison (user default locale); -1, 0 or 1. The Str forms are
// case-sensitive (no flags), the Text forms ignore case.
int AnsiCompareStr(const String& S1, const String& S2);
int AnsiCompareStr(const AnsiString& S1, const AnsiString& S2);
int AnsiCompareText(const String& S1, const String& S2);
int AnsiCompareText(const AnsiString& S1, const AnsiString& S2);
bool AnsiSameStr(const String& S1, const String& S2);
bool AnsiSameStr(const AnsiString& S1, const AnsiString& S2);
bool AnsiSameText(const String& S1, const String& S2);
bool AnsiSameText(const AnsiString& S1, const AnsiString& S2);

// 1-based positions; 0 when not found or when Substr is empty.
int32_t Pos(const String& Substr, const String& S);
int32_t Pos(const AnsiString& Substr, const AnsiString& S);
int32_t Pos(wchar_t C, const String& S);
int32_t Pos(char C, const AnsiString& S);
// From position Offset on; 0 when Offset is below 1 or past the end.
int32_t PosEx(const String& Substr, const String& S, int32_t Offset = 1);
int32_t PosEx(const AnsiString& Substr, const AnsiString& S, int32_t Offset = 1);
// Count characters from position Index: an Index below 1 counts as 1 (Count
// is not reduced), an Index past the end or a Count of 0 or less gives the
// empty text, and a Count running past the end stops there.
String Copy(const String& S, int32_t Index, int32_t Count = INT32_MAX);
AnsiString Copy(const AnsiString& S, int32_t Index, int32_t Count = INT32_MAX);
// Removes Count characters from position Index; nothing when Index is not
// within the text or Count is 0 or less.
void Delete(String& S, int32_t Index, int32_t Count);
void Delete(AnsiString& S, int32_t Index, int32_t Count);
// Inserts Source before position Index, clamped to 1 .. length + 1.
void Insert(const String& Source, String& S, int32_t Index);
void Insert(const AnsiString& Source, AnsiString& S, int32_t Index);
// Position of the last character of S that is one of Delimiters; 0 for none.
int32_t LastDelimiter(const String& Delimiters, const String& S);
int32_t LastDelimiter(const AnsiString& Delimiters, const AnsiString& S);
bool IsDelimiter(const String& Delimiters, const String& S, int32_t Index);

String StringOfChar(wchar_t C, int32_t Count);
AnsiString StringOfChar(char C, int32_t Count);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };
using TReplaceFlags = TSet<TReplaceFlag>;
// Replaces the first (or every) occurrence; replaced text is not searched
// again. An empty OldPattern changes nothing.
String StringReplace(const String& S, const String& OldPattern, const String& NewPattern,
                     TReplaceFlags Flags);
AnsiString StringReplace(const AnsiString& S, const AnsiString& OldPattern,
                         const AnsiString& NewPattern, TReplaceFlags Flags);

// 'text' with inner quotes doubled.
String QuotedStr(const String& S);
AnsiString QuotedStr(const AnsiString& S);
String AnsiQuotedStr(const String& S, wchar_t Quote);
AnsiString AnsiQuotedStr(const AnsiString& S, char Quote);
// Reads a quoted text starting at P (which must be at the opening quote):
// doubled quotes become one, P moves past the closing quote (to the end when
// there is none, keeping the rest). Empty when P is not at a quote.
String AnsiExtractQuotedStr(const wchar_t*& P, wchar_t Quote);
AnsiString AnsiExtractQuotedStr(const char*& P, char Quote);
// The unquoted text, or S itself when it does not start with the quote.
String AnsiDequotedStr(const String& S, wchar_t Quote);
AnsiString AnsiDequotedStr(const AnsiString& S, char Quote);

// ---------------------------------------------------------------------------
// File names (pure text operations; a path delimiter is "\" and a drive
// delimiter ":")

constexpr wchar_t PathDelim = L'\\';

String ExtractFilePath(const String& FileName);   // with the trailing "\"
AnsiString ExtractFilePath(const AnsiString& FileName);
String ExtractFileDir(const String& FileName);    // without it, except for a root
AnsiString ExtractFileDir(const AnsiString& FileName);
String ExtractFileName(const String& FileName);
AnsiString ExtractFileName(const AnsiString& FileName);
String ExtractFileExt(const String& FileName);    // with the dot; empty for none
AnsiString ExtractFileExt(const AnsiString& FileName);
String ChangeFileExt(const String& FileName, const String& Extension);
AnsiString ChangeFileExt(const AnsiString& FileName, const AnsiString& Extension);
String IncludeTrailingPathDelimiter(const String& S);
AnsiString IncludeTrailingPathDelimiter(const AnsiString& S);
String ExcludeTrailingPathDelimiter(const String& S);
AnsiString ExcludeTrailingPathDelimiter(const AnsiString& S);
inline String IncludeTrailingBackslash(const String& S) { return IncludeTrailingPathDelimiter(S); }
inline String ExcludeTrailingBackslash(const String& S) { return ExcludeTrailingPathDelimiter(S); }

// ---------------------------------------------------------------------------
// The file system

String ExpandFileName(const String& FileName);
bool FileExists(const String& FileName);       // a file, not a directory
bool FileExists(const AnsiString& FileName);
bool DirectoryExists(const String& Directory);
bool CreateDir(const String& Dir);
bool RemoveDir(const String& Dir);
// Creates every missing directory of the path; raises EInOutError
// "Unable to create directory" for an empty path.
bool ForceDirectories(const String& Dir);
// windows.h maps DeleteFile to DeleteFileW; this overload takes a String.
bool DeleteFile(const String& FileName);
bool RenameFile(const String& OldName, const String& NewName);
String GetCurrentDir();
// Creates a new, empty file named <Folder>\<Prefix><4 hex digits>.tmp where no
// file of that name was, open for writing and shared with no one, and gives
// its name. The name is built as a string, never in a buffer of fixed size,
// so a folder of any length works; an empty Folder is the current folder.
// INVALID_HANDLE_VALUE, with Name empty, when no such file can be made there.
HANDLE CreateTempFileIn(const String& Folder, const String& Prefix, String& Name);
bool SetCurrentDir(const String& Dir);

constexpr int32_t faReadOnly = 0x01;
constexpr int32_t faHidden = 0x02;
constexpr int32_t faSysFile = 0x04;
constexpr int32_t faVolumeID = 0x08;
constexpr int32_t faDirectory = 0x10;
constexpr int32_t faArchive = 0x20;
constexpr int32_t faAnyFile = 0x3F;

// One entry of a directory search. It closes its search when it goes, so a
// search left by an exception does not leak its handle.
struct TSearchRec {
    int32_t Time = 0;        // last write, local DOS date-time
    int64_t Size = 0;
    int32_t Attr = 0;
    String Name;
    int32_t ExcludeAttr = 0;
    HANDLE FindHandle = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW FindData{};

    TSearchRec() = default;
    TSearchRec(const TSearchRec&) = delete;
    TSearchRec& operator=(const TSearchRec&) = delete;
    ~TSearchRec();
};

// Entries with the hidden, system, volume or directory attribute are found
// only when Attr asks for it; read-only, archive and normal entries always.
// Returns 0 when an entry was found, else the Win32 error code.
int FindFirst(const String& Path, int32_t Attr, TSearchRec& F);
int FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);

// ---------------------------------------------------------------------------
// The system's version

// The version of the running system, read once for the whole program: the
// one probe every part asks (the system may report an older version than it
// is to a program that does not declare itself newer; Wine reports the
// version its prefix is set to).
struct TWindowsVersionInfo {
    uint32_t Major = 0;
    uint32_t Minor = 0;
    uint32_t Build = 0;
    uint32_t PlatformId = 0;      // VER_PLATFORM_WIN32_NT ...
    String CSDVersion;            // the service pack's name, "" for none
    uint16_t ServicePackMajor = 0;
    uint16_t ServicePackMinor = 0;
    uint16_t SuiteMask = 0;
    uint8_t ProductType = 0;      // VER_NT_WORKSTATION ...
    // Whether the system is at least AMajor.AMinor.
    bool AtLeast(uint32_t AMajor, uint32_t AMinor = 0) const {
        return Major > AMajor || (Major == AMajor && Minor >= AMinor);
    }
};
// All zero when the system would not say.
const TWindowsVersionInfo& GetWindowsVersionInfo();
// Whether the system is at least AMajor.AMinor (GetWindowsVersionInfo).
bool CheckWin32Version(uint32_t AMajor, uint32_t AMinor = 0);

// ---------------------------------------------------------------------------
// Errors

// Raises EOSError "System Error.  Code: <n>.\r\n<text>" for GetLastError (or
// "A call to an OS function failed" when it is 0).
// The program's module: the executable's instance handle.
HINSTANCE ModuleInstance();

// Removes the first X from V, if there is one.
template <class T>
void EraseValue(std::vector<T*>& V, T* X) {
    auto it = std::find(V.begin(), V.end(), X);
    if (it != V.end()) V.erase(it);
}

// Removes the last X from V, if there is one: for lists that hold each item
// once, where the item that goes is most often among the newest (children
// and components freed with their parent or owner, the last made first).
template <class T>
void EraseLastValue(std::vector<T*>& V, T* X) {
    auto it = std::find(V.rbegin(), V.rend(), X);
    if (it != V.rend()) V.erase(std::next(it).base());
}

[[noreturn]] void RaiseLastOSError();
[[noreturn]] void RaiseLastOSError(DWORD LastError);
// Raises as RaiseLastOSError when RetVal is false; returns RetVal.
bool Win32Check(bool RetVal);
inline bool Win32Check(BOOL RetVal) { return Win32Check(RetVal != FALSE); }
// Raises EAbort "Operation aborted": the silent exception.
[[noreturn]] void Abort();

// ---------------------------------------------------------------------------
// The system's locale

// Read once, on first use: the user's locale and its languages, and whether the
// system runs with double-byte character sets (far-east) or right-to-left
// languages (middle-east). Right-to-left reading orders of controls and
// texts take effect only on a middle-east system.
struct TSysLocale {
    LCID DefaultLCID = 0;
    int32_t PriLangID = 0;
    int32_t SubLangID = 0;
    bool FarEast = false;
    bool MiddleEast = false;
};
const TSysLocale& SysLocale();
