#include "ScriptIniFile.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "Lists.h"
#include "SysUtils.h"

namespace {

// The profile functions compare names with the system library's own
// lower-casing, which is not the C run-time's: it is taken from there, once.
struct TSystemText {
    wchar_t(__cdecl* Lower)(wchar_t) = nullptr;
};

const TSystemText& SystemText() {
    static const TSystemText text = [] {
        TSystemText t;
        if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
            t.Lower = reinterpret_cast<wchar_t(__cdecl*)(wchar_t)>(
                reinterpret_cast<void*>(GetProcAddress(ntdll, "towlower")));
        }
        return t;
    }();
    return text;
}

wchar_t Lower(wchar_t c) {
    if (SystemText().Lower) return SystemText().Lower(c);
    wchar_t s[2] = {c, 0};
    CharLowerBuffW(s, 1);
    return s[0];
}

// A blank to the profile functions, as every ini reader here has it.
bool IsBlank(wchar_t c) { return IniBlank(c); }

String Fold(const String& s) {
    String r(s);
    for (wchar_t& c : r) c = Lower(c);
    return r;
}

// The profile functions take C strings: a name ends at its first NUL.
String CStr(const String& s) {
    size_t nul = s.find(L'\0');
    return nul == String::npos ? s : s.substr(0, nul);
}

String BlankTrimLeft(const String& s) {
    size_t a = 0;
    while (a < s.size() && IsBlank(s[a])) ++a;
    return s.substr(a);
}

String BlankTrimRight(const String& s) {
    size_t b = s.size();
    while (b > 0 && IsBlank(s[b - 1])) --b;
    return s.substr(0, b);
}

String BlankTrim(const String& s) { return BlankTrimRight(BlankTrimLeft(s)); }

// A value as it is read: a pair of quotes around it taken off, the rest
// whole, however long (the profile functions would cut it to the buffer
// they are given, which loses the end of a long unit line or title).
String CopyEntry(const String& Value) { return IniUnquote(Value); }

// A value read through the profile functions, whole: the buffer grows until
// the value fits.
String ProfileString(const String& FileName, const String& Section, const String& Ident, const String& Default) {
    std::vector<wchar_t> buf(2048);
    for (;;) {
        DWORD n = GetPrivateProfileStringW(Section.c_str(), Ident.c_str(), Default.c_str(), buf.data(),
                                           static_cast<DWORD>(buf.size()), FileName.c_str());
        if (n + 1 < buf.size() || buf.size() >= 0x4000000) return String(buf.data(), n);
        buf.resize(buf.size() * 4);
    }
}

[[noreturn]] void WriteError(const String& FileName) { throw EIniFileException(L"Unable to write to " + FileName); }

bool ReadAll(HANDLE File, std::string& Bytes) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(File, &size) || size.QuadPart > 0x7FFFFFFF) return false;
    Bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD done = 0;
    return SetFilePointer(File, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           (Bytes.empty() ||
            (ReadFile(File, Bytes.data(), static_cast<DWORD>(Bytes.size()), &done, nullptr) && done == Bytes.size()));
}

bool WriteAll(HANDLE File, const std::string& Bytes) {
    DWORD done = 0;
    return SetFilePointer(File, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           (Bytes.empty() ||
            (WriteFile(File, Bytes.data(), static_cast<DWORD>(Bytes.size()), &done, nullptr) && done == Bytes.size())) &&
           SetEndOfFile(File) && FlushFileBuffers(File);
}

std::wstring Convert(UINT CodePage, const char* Bytes, size_t Size) {
    if (Size == 0) return std::wstring();
    int n = MultiByteToWideChar(CodePage, 0, Bytes, static_cast<int>(Size), nullptr, 0);
    std::wstring text(static_cast<size_t>(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(CodePage, 0, Bytes, static_cast<int>(Size), text.data(), n);
    return text;
}

std::string Convert(UINT CodePage, const std::wstring& Text) {
    if (Text.empty()) return std::string();
    int n = WideCharToMultiByte(CodePage, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(std::max(n, 0)), '\0');
    if (n > 0)
        WideCharToMultiByte(CodePage, 0, Text.data(), static_cast<int>(Text.size()), bytes.data(), n, nullptr, nullptr);
    return bytes;
}

}  // namespace

// ---------------------------------------------------------------------------
// Reading the file

TScriptIniFile::TScriptIniFile(const String& FileName) : TCustomIniFile(FileName) {
    DWORD attributes = GetFileAttributesW(FileName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        DWORD error = GetLastError();
        // A file that is not there reads as empty; anything else (no rights,
        // a name the system refuses) is left to the profile functions.
        if (error != ERROR_FILE_NOT_FOUND) FProfile = std::make_unique<TIniFile>(FileName);
        return;
    }
    std::string bytes;
    HANDLE file = CreateFileW(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool read = file != INVALID_HANDLE_VALUE && ReadAll(file, bytes);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (!read || !Decode(bytes)) FProfile = std::make_unique<TIniFile>(FileName);
}

TScriptIniFile::~TScriptIniFile() = default;

bool TScriptIniFile::Decode(const std::string& Bytes) {
    FSections.clear();
    FSectionIndexValid = false;
    FStableKnown = false;
    FEncoding = enAnsi;
    // An empty file holds not even the nameless part before the first header.
    if (Bytes.empty()) return true;
    std::wstring text;
    const unsigned char* b = reinterpret_cast<const unsigned char*>(Bytes.data());
    if (Bytes.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        FEncoding = enUtf8;
        text = Convert(CP_UTF8, Bytes.data() + 3, Bytes.size() - 3);
    } else {
        INT flags = IS_TEXT_UNICODE_SIGNATURE | IS_TEXT_UNICODE_REVERSE_SIGNATURE | IS_TEXT_UNICODE_ODD_LENGTH;
        IsTextUnicode(Bytes.data(), static_cast<int>(Bytes.size()), &flags);
        if (flags & (IS_TEXT_UNICODE_SIGNATURE | IS_TEXT_UNICODE_REVERSE_SIGNATURE)) {
            // The profile functions read a last odd byte together with one
            // past the end of their buffer: such a file is theirs to read.
            if (Bytes.size() % 2 != 0) return false;
            FEncoding = (flags & IS_TEXT_UNICODE_SIGNATURE) ? enUtf16LE : enUtf16BE;
            text.resize(Bytes.size() / 2 - 1);
            for (size_t i = 0; i < text.size(); ++i) {
                unsigned char lo = b[2 + 2 * i], hi = b[3 + 2 * i];
                text[i] = static_cast<wchar_t>(FEncoding == enUtf16LE ? (hi << 8 | lo) : (lo << 8 | hi));
            }
        } else {
            text = Convert(CP_ACP, Bytes.data(), Bytes.size());
        }
    }
    Parse(text);
    return true;
}

// The text read line by line as every ini reader here reads it: "[name]"
// starts a section, other lines are keys (a name and a value, or a name
// alone), blank lines go. A key of an empty name right after another is
// dropped.
void TScriptIniFile::Parse(const std::wstring& Text) {
    FSections.clear();
    FSections.push_back(TSection{});
    FSectionIndexValid = false;
    TSection* section = &FSections.back();
    const TKey* prev = nullptr;
    auto charAt = [&Text](size_t i) { return Text[i]; };
    ForEachIniLine(charAt, Text.size(), [&](size_t start, size_t end, bool) {
        TIniLine line = ReadIniLine(charAt, start, end);
        if (line.Kind == TIniLine::Blank) return;
        const TIniKeyRange& range = line.Range;
        if (line.Kind == TIniLine::Header) {
            TSection s;
            s.Name = CStr(Text.substr(range.NameBegin, range.NameEnd - range.NameBegin));
            FSections.push_back(std::move(s));
            section = &FSections.back();
            prev = nullptr;
            return;
        }
        if (range.NameEnd == range.NameBegin && prev && prev->Name.empty()) return;
        TKey key;
        key.Name = CStr(Text.substr(range.NameBegin, range.NameEnd - range.NameBegin));
        key.Value = CStr(Text.substr(range.ValueBegin, range.ValueEnd - range.ValueBegin));
        key.HasValue = range.HasValue;
        section->Keys.push_back(std::move(key));
        prev = &section->Keys.back();
    });
}

// ---------------------------------------------------------------------------
// Writing the file

std::wstring TScriptIniFile::Serialize() const {
    std::wstring text;
    for (const TSection& s : FSections) {
        if (!s.Name.empty()) text += L"[" + s.Name + L"]\r\n";
        for (const TKey& k : s.Keys) text += IniKeyLine(k.Name, k.Value, k.HasValue);
    }
    return text;
}

std::string TScriptIniFile::Encode(const std::wstring& Text) const {
    switch (FEncoding) {
    case enUtf8:
        return "\xEF\xBB\xBF" + Convert(CP_UTF8, Text);
    case enUtf16LE:
    case enUtf16BE: {
        std::string bytes;
        bytes.reserve(2 * Text.size() + 2);
        auto put = [&](wchar_t c) {
            char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>((c >> 8) & 0xFF);
            if (FEncoding == enUtf16LE) {
                bytes += lo;
                bytes += hi;
            } else {
                bytes += hi;
                bytes += lo;
            }
        };
        put(0xFEFF);
        for (wchar_t c : Text) put(c);
        return bytes;
    }
    default:
        return Convert(CP_ACP, Text);
    }
}

bool TScriptIniFile::RoundTrips(const String& Text) const {
    if (FEncoding == enUtf16LE || FEncoding == enUtf16BE) return true;
    // Plain ASCII is itself in every ANSI code page and in UTF-8.
    if (std::all_of(Text.begin(), Text.end(), [](wchar_t c) { return c < 0x80; })) return true;
    UINT cp = FEncoding == enUtf8 ? CP_UTF8 : CP_ACP;
    std::string bytes = Convert(cp, Text);
    return Convert(cp, bytes.data(), bytes.size()) == Text;
}

std::string TScriptIniFile::FileBytes() const { return FWrittenHeld ? FWritten : Encode(Serialize()); }

void TScriptIniFile::Changed() {
    FChanged = true;
    FWrittenHeld = false;
    FWritten.clear();
}

void TScriptIniFile::UpdateFile() {
    if (FProfile) {
        FProfile->UpdateFile();
        return;
    }
    if (!FChanged) return;
    const String& name = GetFileName();
    std::string fresh = FileBytes();
    DWORD attributes = GetFileAttributesW(name.c_str());
    // A read-only script stays as it is, also for a user whose rights would
    // let the write through (an administrator, or root under Wine).
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) WriteError(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        HANDLE file =
            CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) WriteError(name);
        bool ok = WriteAll(file, fresh);
        CloseHandle(file);
        if (!ok) {
            DeleteFileW(name.c_str());
            WriteError(name);
        }
    } else {
        // Rewritten through a handle on it, not replaced by another file, so
        // that it stays the same file. Its old bytes are held until the new
        // ones are written, and put back when writing them fails. Readers
        // share it, as they share a file the profile functions write; no
        // other writer does while it is written.
        HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  0, nullptr);
        if (file == INVALID_HANDLE_VALUE) WriteError(name);
        bool ok = RewriteIniFileInPlace(file, {TIniBytes{fresh.data(), fresh.size()}});
        CloseHandle(file);
        if (!ok) WriteError(name);
    }
    FChanged = false;
}

// ---------------------------------------------------------------------------
// Finding names

TScriptIniFile::TSection* TScriptIniFile::FindSection(const String& TrimmedName) {
    if (!FSectionIndexValid) {
        FSectionIndex.clear();
        for (size_t i = 0; i < FSections.size(); ++i) FSectionIndex.emplace(Fold(FSections[i].Name), i);
        FSectionIndexValid = true;
        FLastSection = SIZE_MAX;
    }
    // Readers and writers take a section's keys one after the other.
    if (FLastSection != SIZE_MAX && TrimmedName == FLastSectionName) return &FSections[FLastSection];
    auto it = FSectionIndex.find(Fold(TrimmedName));
    if (it == FSectionIndex.end()) return nullptr;
    FLastSectionName = TrimmedName;
    FLastSection = it->second;
    return &FSections[it->second];
}

TScriptIniFile::TKey* TScriptIniFile::FindKey(TSection& Section, const String& TrimmedName) {
    if (!Section.IndexValid) {
        Section.Index.clear();
        for (size_t i = 0; i < Section.Keys.size(); ++i) Section.Index.emplace(Fold(Section.Keys[i].Name), i);
        Section.IndexValid = true;
    }
    auto it = Section.Index.find(Fold(TrimmedName));
    return it == Section.Index.end() ? nullptr : &Section.Keys[it->second];
}

// ---------------------------------------------------------------------------
// Following the profile functions' reading anew after a write

bool TScriptIniFile::Stable() {
    if (!FStableKnown) {
        // The contents are stable when writing and reading them anew gives
        // them back as they are.
        std::vector<TSection> held;
        held.swap(FSections);
        TEncoding encoding = FEncoding;
        FSections = held;
        std::string bytes = Encode(Serialize());
        bool decoded = Decode(bytes);
        FStable = decoded && FEncoding == encoding && FSections.size() == held.size();
        for (size_t i = 0; FStable && i < held.size(); ++i) {
            const TSection& a = held[i];
            const TSection& b = FSections[i];
            FStable = a.Name == b.Name && a.Keys.size() == b.Keys.size();
            for (size_t j = 0; FStable && j < a.Keys.size(); ++j)
                FStable = a.Keys[j].Name == b.Keys[j].Name && a.Keys[j].HasValue == b.Keys[j].HasValue &&
                          a.Keys[j].Value == b.Keys[j].Value;
        }
        FSections.swap(held);
        FEncoding = encoding;
        FSectionIndexValid = false;
        FStableKnown = true;
    }
    return FStable;
}

void TScriptIniFile::Reload() {
    TEncoding encoding = FEncoding;
    // Contents that the profile functions would read back as UTF-16 of an odd
    // length cannot be followed; they stay as written.
    std::string bytes = Encode(Serialize());
    // The file keeps the bytes of the write until another write changes it.
    FWritten = bytes;
    FWrittenHeld = true;
    std::vector<TSection> held = FSections;
    if (!Decode(bytes)) {
        FSections.swap(held);
        FEncoding = encoding;
    }
    FSectionIndexValid = false;
    FStableKnown = false;
}

void TScriptIniFile::SettleLastWrite() {
    if (!FPending) return;
    FPending = false;
    if (FPendingFull) {
        Reload();
        return;
    }
    // A plain key written into stable contents: reading it anew only trims
    // the blanks at the end of its section's name, its name and its value.
    TSection& s = FSections[FPendingSection];
    String name = BlankTrimRight(s.Name);
    TKey& key = s.Keys[FPendingKey];
    // Reading anew changes what the next call sees, not the file: that keeps
    // the bytes of the write until another write changes it.
    if (name != s.Name || BlankTrimRight(key.Name) != key.Name || BlankTrimRight(key.Value) != key.Value) {
        FWritten = Encode(Serialize());
        FWrittenHeld = true;
    }
    if (name != s.Name) {
        s.Name = name;
        FSectionIndexValid = false;
    }
    TKey& k = s.Keys[FPendingKey];
    String keyName = BlankTrimRight(k.Name);
    if (keyName != k.Name) {
        k.Name = keyName;
        s.IndexValid = false;
    }
    k.Value = BlankTrimRight(k.Value);
}

// ---------------------------------------------------------------------------
// The calls

String TScriptIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    if (FProfile) return ProfileString(GetFileName(), Section, Ident, Default);
    SettleLastWrite();
    // The default loses its trailing spaces (not other blanks), down to one
    // character.
    String def = CStr(Default);
    size_t keep = def.size();
    while (keep > 1 && def[keep - 1] == L' ') --keep;
    def.resize(keep);
    TSection* s = FindSection(BlankTrim(CStr(Section)));
    TKey* k = s ? FindKey(*s, BlankTrim(CStr(Ident))) : nullptr;
    return CopyEntry(k && k->HasValue ? k->Value : def);
}

void TScriptIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    if (FProfile) {
        FProfile->WriteString(Section, Ident, Value);
        return;
    }
    SettleLastWrite();
    bool stable = Stable();
    String section = BlankTrimLeft(CStr(Section)), ident = BlankTrimLeft(CStr(Ident)), value = BlankTrimLeft(CStr(Value));
    TSection* s = FindSection(BlankTrimRight(section));
    TKey* k = nullptr;
    if (!s) {
        TSection fresh;
        fresh.Name = section;
        FSections.push_back(std::move(fresh));
        FSectionIndexValid = false;
        s = &FSections.back();
    } else {
        k = FindKey(*s, BlankTrimRight(ident));
    }
    if (!k) {
        TKey fresh;
        fresh.Name = ident;
        s->Keys.push_back(std::move(fresh));
        s->IndexValid = false;
        k = &s->Keys.back();
    }
    if (k->HasValue && k->Value == value) return;
    k->Value = value;
    k->HasValue = true;
    Changed();
    FPending = true;
    FPendingSection = static_cast<size_t>(s - FSections.data());
    FPendingKey = static_cast<size_t>(k - s->Keys.data());
    // Only a plain name and value in stable contents read back as written
    // but for trailing blanks; anything else is read anew in full.
    auto hasBreak = [](const String& t) { return t.find_first_of(L"\r\n") != String::npos; };
    String trimmedIdent = BlankTrimRight(ident);
    bool plain = !BlankTrimRight(section).empty() && !trimmedIdent.empty() && trimmedIdent[0] != L'[' &&
                 ident.find(L'=') == String::npos && !hasBreak(section) && !hasBreak(ident) && !hasBreak(value) &&
                 RoundTrips(section) && RoundTrips(ident) && RoundTrips(value);
    FPendingFull = !plain || !stable;
}

void TScriptIniFile::ReadSection(const String& Section, TStrings* Strings) {
    if (FProfile) {
        FProfile->ReadSection(Section, Strings);
        return;
    }
    SettleLastWrite();
    Strings->BeginUpdate();
    Strings->Clear();
    String wanted = Fold(CStr(Section));
    for (const TSection& s : FSections) {
        if (Fold(s.Name) != wanted) continue;
        for (const TKey& k : s.Keys) {
            if (!k.Name.empty() && k.Name[0] == L';') continue;  // a comment
            if (!k.HasValue) continue;   // a line without '='
            if (k.Name.empty()) break;  // an empty name ends the list as the profile functions give it
            Strings->Add(k.Name);
        }
        break;
    }
    Strings->EndUpdate();
}

void TScriptIniFile::ReadSections(TStrings* Strings) {
    if (FProfile) {
        FProfile->ReadSections(Strings);
        return;
    }
    SettleLastWrite();
    Strings->BeginUpdate();
    Strings->Clear();
    for (const TSection& s : FSections)
        if (!s.Name.empty()) Strings->Add(s.Name);
    Strings->EndUpdate();
}

void TScriptIniFile::EraseSection(const String& Section) {
    if (FProfile) {
        FProfile->EraseSection(Section);
        return;
    }
    SettleLastWrite();
    bool stable = Stable();
    String wanted = Fold(CStr(Section));
    for (size_t i = 0; i < FSections.size(); ++i) {
        if (Fold(FSections[i].Name) != wanted) continue;
        bool nameless = FSections[i].Name.empty();
        FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(i));
        FSectionIndexValid = false;
        Changed();
        FPending = true;
        FPendingFull = nameless || !stable;
        FPending = FPendingFull;
        return;
    }
}

void TScriptIniFile::DeleteKey(const String& Section, const String& Ident) {
    if (FProfile) {
        FProfile->DeleteKey(Section, Ident);
        return;
    }
    SettleLastWrite();
    bool stable = Stable();
    String wantedSection = Fold(CStr(Section)), wantedKey = Fold(CStr(Ident));
    for (TSection& s : FSections) {
        if (Fold(s.Name) != wantedSection) continue;
        for (size_t j = 0; j < s.Keys.size(); ++j) {
            if (Fold(s.Keys[j].Name) != wantedKey) continue;
            s.Keys.erase(s.Keys.begin() + static_cast<std::ptrdiff_t>(j));
            s.IndexValid = false;
            Changed();
            // Two keys of empty names that now stand together read back as one.
            bool emptyNames = false;
            for (const TKey& k : s.Keys) emptyNames = emptyNames || k.Name.empty();
            FPending = emptyNames || !stable;
            FPendingFull = FPending;
            return;
        }
    }
}

std::vector<TScriptIniFile::TLineSection> TScriptIniFile::ReadLines() const {
    std::vector<TLineSection> sections;
    if (FProfile) return sections;
    for (const TSection& s : FSections) {
        TLineSection& out = sections.emplace_back();
        out.Name = s.Name;
        for (const TKey& k : s.Keys) out.Lines.push_back(TLine{k.Name, k.Value, k.HasValue});
    }
    return sections;
}
