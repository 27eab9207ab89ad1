#include "IniFiles.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "Lists.h"
#include "SysUtils.h"

// ---------------------------------------------------------------------------
// TCustomIniFile

int32_t TCustomIniFile::ReadInteger(const String& Section, const String& Ident, int32_t Default) {
    String text = ReadString(Section, Ident, L"");
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X'))
        text = L"$" + text.substr(2);
    return StrToIntDef(text, Default);
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, int32_t Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
    WriteString(Section, Ident, Value ? L"1" : L"0");
}

double TCustomIniFile::ReadFloat(const String& Section, const String& Ident, double Default) {
    String text = ReadString(Section, Ident, L"");
    double value;
    if (!text.empty() && TryStrToFloat(text, value)) return value;
    return Default;
}

void TCustomIniFile::WriteFloat(const String& Section, const String& Ident, double Value) {
    WriteString(Section, Ident, FloatToStr(Value));
}

void TCustomIniFile::ReadSectionValues(const String& Section, TStrings* Strings) {
    TStringList keys;
    ReadSection(Section, &keys);
    Strings->BeginUpdate();
    {
        TScopeExit cleanup([&] { Strings->EndUpdate(); });
        Strings->Clear();
        for (int32_t i = 0; i < keys.Count(); ++i)
            Strings->Add(keys[i] + L"=" + ReadString(Section, keys[i], L""));
    }
}

bool TCustomIniFile::SectionExists(const String& Section) {
    TStringList keys;
    ReadSection(Section, &keys);
    return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const String& Section, const String& Ident) {
    TStringList keys;
    ReadSection(Section, &keys);
    return keys.IndexOf(Ident) >= 0;
}

// ---------------------------------------------------------------------------
// TIniFile

namespace {

// A NUL-separated list from GetPrivateProfileString (section or ident names),
// read with a buffer that grows until the whole list fits.
void ReadProfileList(const wchar_t* section, const String& fileName, TStrings* Strings) {
    std::vector<wchar_t> buf(16384);
    DWORD n;
    for (;;) {
        n = GetPrivateProfileStringW(section, nullptr, nullptr, buf.data(), static_cast<DWORD>(buf.size()),
                                     fileName.c_str());
        // A list that does not fit comes back cut, with the length size - 2.
        if (n + 2 < buf.size()) break;
        buf.resize(buf.size() * 2);
    }
    Strings->BeginUpdate();
    Strings->Clear();
    for (const wchar_t* p = buf.data(); p < buf.data() + n && *p; p += wcslen(p) + 1) Strings->Add(p);
    Strings->EndUpdate();
}

[[noreturn]] void WriteError(const String& fileName) {
    throw EIniFileException(L"Unable to write to " + fileName);
}

}  // namespace

TIniFile::~TIniFile() { UpdateFile(); }

String TIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    wchar_t buf[2048];
    DWORD n = GetPrivateProfileStringW(Section.c_str(), Ident.c_str(), Default.c_str(), buf, 2048,
                                       GetFileName().c_str());
    return String(buf, n);
}

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    if (!WritePrivateProfileStringW(Section.c_str(), Ident.c_str(), Value.c_str(), GetFileName().c_str()))
        WriteError(GetFileName());
}

void TIniFile::ReadSection(const String& Section, TStrings* Strings) {
    ReadProfileList(Section.c_str(), GetFileName(), Strings);
}

void TIniFile::ReadSections(TStrings* Strings) { ReadProfileList(nullptr, GetFileName(), Strings); }

void TIniFile::EraseSection(const String& Section) {
    if (!WritePrivateProfileStringW(Section.c_str(), nullptr, nullptr, GetFileName().c_str()))
        WriteError(GetFileName());
}

void TIniFile::DeleteKey(const String& Section, const String& Ident) {
    WritePrivateProfileStringW(Section.c_str(), Ident.c_str(), nullptr, GetFileName().c_str());
}

void TIniFile::UpdateFile() { WritePrivateProfileStringW(nullptr, nullptr, nullptr, GetFileName().c_str()); }

// ---------------------------------------------------------------------------
// TMemIniFile

namespace {

bool IniBlank(wchar_t C) { return C == L' ' || C == L'\t' || C == L'\r' || C == L'\n'; }

// The scan's window on the file: four times the longest line a reading
// takes, so a header line and the walks back over it stay within a refill or
// two.
constexpr size_t kWindowBytes = size_t(4) << 20;

// A read of the file that failed while it was scanned.
struct TScanFailure {};

HANDLE OpenForReading(const String& FileName) {
    return CreateFileW(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool ReadAt(HANDLE File, uint64_t Offset, char* Data, size_t Size) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(Offset);
    if (!SetFilePointerEx(File, at, nullptr, FILE_BEGIN)) return false;
    while (Size > 0) {
        DWORD got = 0;
        DWORD piece = static_cast<DWORD>(std::min<size_t>(Size, size_t(1) << 24));
        if (!ReadFile(File, Data, piece, &got, nullptr) || got == 0) return false;
        Data += got;
        Size -= got;
    }
    return true;
}

// Line feeds in text of the file's encoding.
size_t CountBreaks(const std::string& Text, size_t UnitBytes) {
    size_t n = 0;
    for (size_t i = 0; i + UnitBytes <= Text.size(); i += UnitBytes)
        if (Text[i] == '\n' && (UnitBytes == 1 || Text[i + 1] == '\0')) ++n;
    return n;
}

}  // namespace

TMemIniFile::TMemIniFile(const String& FileName) : TCustomIniFile(FileName) {
    FSections.push_back(TSection{});
    Probe();
}

void TMemIniFile::EnsureScanned() {
    if (FScanned) return;
    Scan();
    std::vector<TPendingWrite> pending = std::move(FPending);
    FPending.clear();
    // Only a write that changes a value counts as a change.
    FModified = false;
    for (const TPendingWrite& w : pending) WriteString(w.Section, w.Ident, w.Value);
}

TMemIniFile::~TMemIniFile() = default;

TMemIniFile::TSnapshot TMemIniFile::TakeSnapshot() const {
    TSnapshot s;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(GetFileName().c_str(), GetFileExInfoStandard, &data)) return s;
    s.Exists = true;
    s.Size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    s.WriteTime = (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return s;
}

void TMemIniFile::FillWindow(size_t From) {
    const size_t unitBytes = FEncoding == enUtf16 ? 2 : 1;
    FWindowStart = From;
    FWindowUnits = std::min(kWindowBytes / unitBytes, FUnits - From);
    FWindow.resize(FWindowUnits * unitBytes);
    if (FWindowUnits && !ReadAt(FScanHandle, FMarkBytes + uint64_t(From) * unitBytes, FWindow.data(), FWindow.size()))
        throw TScanFailure{};
}

size_t TMemIniFile::NextBreak(size_t From, size_t End) {
    while (From < End) {
        if (From - FWindowStart >= FWindowUnits) FillWindow(From);
        const size_t stop = std::min(End, FWindowStart + FWindowUnits);
        const char* w = FWindow.data();
        if (FEncoding != enUtf16) {
            const void* nl = memchr(w + (From - FWindowStart), '\n', stop - From);
            if (nl) return FWindowStart + static_cast<size_t>(static_cast<const char*>(nl) - w);
        } else {
            for (size_t i = From; i < stop; ++i) {
                size_t o = 2 * (i - FWindowStart);
                if (w[o] == '\n' && w[o + 1] == '\0') return i;
            }
        }
        From = stop;
    }
    return End;
}

wchar_t TMemIniFile::UnitAt(size_t I) {
    if (I - FWindowStart >= FWindowUnits) {
        // Walks go back over a line as well as forward: keep a part behind.
        const size_t behind = kWindowBytes / 4 / (FEncoding == enUtf16 ? 2 : 1);
        FillWindow(I > behind ? I - behind : 0);
    }
    const char* w = FWindow.data();
    const size_t o = I - FWindowStart;
    if (FEncoding == enUtf16)
        return static_cast<wchar_t>(static_cast<uint8_t>(w[2 * o]) | (static_cast<uint8_t>(w[2 * o + 1]) << 8));
    return static_cast<wchar_t>(static_cast<uint8_t>(w[o]));
}

void TMemIniFile::CheckRead() const {
    if (!FReadable) throw EIniFileException(FReadError);
}

bool TMemIniFile::ReadUnits(HANDLE File, size_t Begin, size_t End, std::string& Bytes) const {
    if (End <= Begin) return true;
    const size_t unitBytes = FEncoding == enUtf16 ? 2 : 1;
    const size_t at = Bytes.size();
    Bytes.resize(at + (End - Begin) * unitBytes);
    return ReadAt(File, FMarkBytes + uint64_t(Begin) * unitBytes, Bytes.data() + at, (End - Begin) * unitBytes);
}

void TMemIniFile::Probe() {
    FReadable = true;
    FReadError.clear();
    FEncoding = enAnsi;
    FMarkBytes = 0;
    FUnits = 0;
    // Taken first: a write after it shows as a change.
    FSnapshot = TakeSnapshot();
    HANDLE h = OpenForReading(GetFileName());
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            FReadable = false;
            FReadError = L"Unable to read " + GetFileName();
        }
        return;
    }
    TScopeExit close([h] { CloseHandle(h); });
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size) || static_cast<uint64_t>(size.QuadPart) > MaxFileSize) {
        FReadable = false;
        FReadError = L"Ini file too large: " + GetFileName();
        return;
    }
    const size_t bytes = static_cast<size_t>(size.QuadPart);
    unsigned char mark[3] = {};
    if (!ReadAt(h, 0, reinterpret_cast<char*>(mark), std::min<size_t>(bytes, 3))) {
        FReadable = false;
        FReadError = L"Unable to read " + GetFileName();
        return;
    }
    if (bytes >= 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
        FEncoding = enUtf16;
        FMarkBytes = 2;
    } else if (bytes >= 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
        FEncoding = enUtf8;
        FMarkBytes = 3;
    }
    // A last odd byte of UTF-16 is no character.
    FUnits = FEncoding == enUtf16 ? (bytes - FMarkBytes) / 2 : bytes - FMarkBytes;
}

// The file split into sections at their header lines ("[" first, the last
// "]" closing the name); only header names are decoded, and nothing of the
// file stays held but where its sections lie.
void TMemIniFile::Scan() {
    FScanned = true;
    FSections.clear();
    FSectionIndex.clear();
    FSections.push_back(TSection{});  // the lines before the first header
    Probe();
    if (!FReadable || FUnits == 0) return;
    HANDLE h = OpenForReading(GetFileName());
    if (h == INVALID_HANDLE_VALUE) {
        // Gone since it was probed: empty, as a missing file reads.
        DWORD error = GetLastError();
        FUnits = 0;
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            FReadable = false;
            FReadError = L"Unable to read " + GetFileName();
        }
        return;
    }
    FScanHandle = h;
    FWindowStart = FWindowUnits = 0;
    TScopeExit close([this] {
        CloseHandle(FScanHandle);
        FScanHandle = nullptr;
        FWindowStart = FWindowUnits = 0;
        std::string().swap(FWindow);
    });
    try {
        const size_t n = FUnits;
        auto unit = [this](size_t i) { return UnitAt(i); };
        size_t lines = 0;
        for (size_t at = 0; at < n;) {
            const size_t brk = NextBreak(at, n);
            const size_t next = brk < n ? brk + 1 : n;
            size_t a = at, b = next;
            TrimIniRange(unit, a, b, IniBlank);
            size_t nameBegin = 0, nameEnd = 0;
            if (b - a <= MaxLineLength && IniSectionHeader(unit, a, b, nameBegin, nameEnd)) {
                FSections.back().End = at;
                TSection s;
                std::string raw;
                if (!ReadUnits(h, nameBegin, nameEnd, raw)) throw TScanFailure{};
                String name = DecodeBytes(raw.data(), nameEnd - nameBegin);
                size_t na = 0, nb = name.size();
                TrimIniRange([&name](size_t i) { return name[i]; }, na, nb, IniBlank);
                s.Name = name.substr(na, nb - na);
                s.Begin = at;
                s.BodyBegin = next;
                s.FirstLine = lines;
                FSectionIndex.emplace(AnsiUpperCase(s.Name), FSections.size());
                FSections.push_back(std::move(s));
            }
            if (brk < n) ++lines;
            at = next;
        }
        FSections.back().End = n;
        for (size_t i = 0; i < FSections.size(); ++i) {
            TSection& s = FSections[i];
            s.Lines = (i + 1 < FSections.size() ? FSections[i + 1].FirstLine : lines) - s.FirstLine;
            // Every section but the last ends where a header line begins.
            s.EndsWithBreak = i + 1 < FSections.size() || s.End == s.Begin || UnitAt(s.End - 1) == L'\n';
        }
    } catch (const TScanFailure&) {
        FSections.assign(1, TSection{});
        FSectionIndex.clear();
        FUnits = 0;
        FReadable = false;
        FReadError = L"Unable to read " + GetFileName();
    }
}

void TMemIniFile::EnsureCurrent() {
    if (TakeSnapshot() == FSnapshot) return;
    std::vector<TSection> held = std::move(FSections);
    Scan();
    for (size_t i = 0; i < held.size(); ++i) {
        TSection& h = held[i];
        if (!h.Parsed) continue;
        size_t at = 0;
        if (i > 0) {
            auto it = FSectionIndex.find(AnsiUpperCase(h.Name));
            if (it != FSectionIndex.end()) {
                at = it->second;
            } else if (h.Changed) {
                // A section this file added, or one gone from the file that
                // it changed: new at the end.
                TSection s;
                s.Name = h.Name;
                s.Begin = s.End = s.BodyBegin = FUnits;
                FSectionIndex.emplace(AnsiUpperCase(s.Name), FSections.size());
                FSections.push_back(std::move(s));
                at = FSections.size() - 1;
            } else {
                continue;
            }
        }
        TSection& s = FSections[at];
        s.Keys = std::move(h.Keys);
        s.Index = std::move(h.Index);
        s.Parsed = true;
        s.Changed = h.Changed;
    }
}

String TMemIniFile::DecodeBytes(const char* Bytes, size_t Units) const {
    if (Units == 0) return String();
    if (FEncoding == enUtf16) {
        String text(Units, L'\0');
        memcpy(text.data(), Bytes, Units * sizeof(wchar_t));
        return text;
    }
    // One pass: no code page makes more characters than bytes.
    const int n = static_cast<int>(Units);
    String text(Units, L'\0');
    int got = MultiByteToWideChar(FEncoding == enUtf8 ? CP_UTF8 : CP_ACP, 0, Bytes, n, text.data(), n);
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

std::string TMemIniFile::Encode(const String& Text) const {
    if (Text.empty()) return std::string();
    if (FEncoding == enUtf16) {
        std::string bytes(Text.size() * 2, '\0');
        for (size_t i = 0; i < Text.size(); ++i) {
            bytes[2 * i] = static_cast<char>(Text[i] & 0xFF);
            bytes[2 * i + 1] = static_cast<char>((Text[i] >> 8) & 0xFF);
        }
        return bytes;
    }
    UINT page = FEncoding == enUtf8 ? CP_UTF8 : CP_ACP;
    const int n = static_cast<int>(Text.size());
    int size = WideCharToMultiByte(page, 0, Text.data(), n, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
    if (size > 0) WideCharToMultiByte(page, 0, Text.data(), n, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

void TMemIniFile::LineTooLong(size_t Line) const {
    throw EIniFileException(L"Line " + IntToStr(static_cast<int32_t>(Line)) + L" of " + GetFileName() +
                            L" is longer than " + IntToStr(static_cast<int32_t>(MaxLineLength)) + L" characters");
}

// A section's keys, read and decoded the first time it is asked for.
void TMemIniFile::Parse(TSection& Section) {
    if (Section.Parsed) return;
    const size_t unitBytes = FEncoding == enUtf16 ? 2 : 1;
    std::string bytes;
    if (Section.End > Section.BodyBegin) {
        HANDLE h = OpenForReading(GetFileName());
        bool ok = h != INVALID_HANDLE_VALUE;
        if (ok) {
            ok = ReadUnits(h, Section.BodyBegin, Section.End, bytes);
            CloseHandle(h);
        }
        if (!ok) throw EIniFileException(L"Unable to read " + GetFileName());
    }
    const size_t units = bytes.size() / unitBytes;
    auto isBreak = [&](size_t i) { return bytes[i * unitBytes] == '\n' && (unitBytes == 1 || bytes[i * unitBytes + 1] == '\0'); };
    // Damage first, before anything of it is decoded.
    size_t line = Section.FirstLine + (Section.BodyBegin > Section.Begin ? 1 : 0) + 1;
    for (size_t at = 0; at < units; ++line) {
        size_t nl = at;
        if (unitBytes == 1) {
            const void* p = memchr(bytes.data() + at, '\n', units - at);
            nl = p ? static_cast<size_t>(static_cast<const char*>(p) - bytes.data()) : units;
        } else {
            while (nl < units && !isBreak(nl)) ++nl;
        }
        // The line's own length: its CR LF ending is no part of it.
        size_t length = nl - at;
        if (nl < units && length > 0 && bytes[(nl - 1) * unitBytes] == '\r' &&
            (unitBytes == 1 || bytes[(nl - 1) * unitBytes + 1] == '\0'))
            --length;
        if (length > MaxLineLength) LineTooLong(line);
        at = nl + 1;
    }
    Section.Parsed = true;
    const String text = DecodeBytes(bytes.data(), units);
    std::string().swap(bytes);
    auto charAt = [&text](size_t i) { return text[i]; };
    for (size_t at = 0; at < text.size();) {
        size_t next = text.find(L'\n', at);
        next = next == String::npos ? text.size() : next + 1;
        size_t a = at, b = next;
        at = next;
        TrimIniRange(charAt, a, b, IniBlank);
        if (a == b) continue;
        if (text[a] == L';') {
            // A user's note in the file: it stays where it stands.
            TKey note;
            note.Name = text.substr(a, b - a);
            note.Comment = true;
            Section.Keys.push_back(std::move(note));
            continue;
        }
        TIniKeyRange r = SplitIniKey(charAt, a, b, IniBlank);
        TKey key{text.substr(r.NameBegin, r.NameEnd - r.NameBegin), text.substr(r.ValueBegin, r.ValueEnd - r.ValueBegin),
                 r.HasValue};
        if (Section.Index.emplace(AnsiUpperCase(key.Name), Section.Keys.size()).second)
            Section.Keys.push_back(std::move(key));
    }
}

TMemIniFile::TSection* TMemIniFile::Find(const String& Name) {
    EnsureScanned();
    const String upper = AnsiUpperCase(Name);
    auto at = [&]() -> TSection* {
        auto it = FSectionIndex.find(upper);
        if (it == FSectionIndex.end() && !Name.empty()) return nullptr;
        return &FSections[it == FSectionIndex.end() ? 0 : it->second];
    };
    TSection* s = at();
    if (s && !s->Parsed) {
        // Its bytes are read now: from the file as it is now.
        EnsureCurrent();
        s = at();
    }
    if (s) Parse(*s);
    return s;
}

TMemIniFile::TSection& TMemIniFile::FindOrAdd(const String& Name) {
    if (TSection* s = Find(Name)) return *s;
    TSection s;
    s.Name = Name;
    s.Begin = s.End = s.BodyBegin = FUnits;
    s.Parsed = true;
    FSectionIndex.emplace(AnsiUpperCase(Name), FSections.size());
    FSections.push_back(std::move(s));
    return FSections.back();
}

String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    TSection* s = Find(Section);
    if (!s) return Default;
    auto it = s->Index.find(AnsiUpperCase(Ident));
    if (it == s->Index.end() || !s->Keys[it->second].HasValue) return Default;
    const String& value = s->Keys[it->second].Value;
    if (value.size() > 1 && (value[0] == L'"' || value[0] == L'\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

void TMemIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    if (!FScanned) {
        FPending.push_back({Section, Ident, Value});
        FModified = true;
        return;
    }
    TSection& s = FindOrAdd(Section);
    auto [it, added] = s.Index.emplace(AnsiUpperCase(Ident), s.Keys.size());
    if (added) {
        s.Keys.push_back({Ident, Value, true});
    } else {
        TKey& k = s.Keys[it->second];
        if (k.HasValue && k.Value == Value) return;
        k.Value = Value;
        k.HasValue = true;
    }
    s.Changed = true;
    FModified = true;
}

void TMemIniFile::ReadSection(const String& Section, TStrings* Strings) {
    Strings->BeginUpdate();
    TScopeExit end([Strings] { Strings->EndUpdate(); });
    Strings->Clear();
    if (TSection* s = Find(Section))
        for (const TKey& k : s->Keys)
            if (!k.Comment) Strings->Add(k.Name);
}

void TMemIniFile::ReadSections(TStrings* Strings) {
    EnsureScanned();
    Strings->BeginUpdate();
    TScopeExit end([Strings] { Strings->EndUpdate(); });
    Strings->Clear();
    for (size_t i = 1; i < FSections.size(); ++i) {
        TSection& s = FSections[i];
        // The first of equal names only, and a changed section only while it has keys.
        auto it = FSectionIndex.find(AnsiUpperCase(s.Name));
        if (it == FSectionIndex.end() || it->second != i || (s.Changed && s.Index.empty())) continue;
        Strings->Add(s.Name);
    }
}

int TMemIniFile::KeyCount(const String& Section) {
    TSection* s = Find(Section);
    return s ? static_cast<int>(s->Index.size()) : 0;
}

void TMemIniFile::EraseSection(const String& Section) {
    EnsureScanned();
    auto it = FSectionIndex.find(AnsiUpperCase(Section));
    if (it == FSectionIndex.end()) return;
    // Not read: its keys and notes go unread.
    TSection& s = FSections[it->second];
    s.Keys.clear();
    s.Index.clear();
    s.Parsed = true;
    s.Changed = true;
    FModified = true;
}

void TMemIniFile::DeleteKey(const String& Section, const String& Ident) {
    TSection* s = Find(Section);
    if (!s) return;
    auto it = s->Index.find(AnsiUpperCase(Ident));
    if (it == s->Index.end()) return;
    s->Keys.erase(s->Keys.begin() + static_cast<std::ptrdiff_t>(it->second));
    s->Index.clear();
    for (size_t i = 0; i < s->Keys.size(); ++i)
        if (!s->Keys[i].Comment) s->Index.emplace(AnsiUpperCase(s->Keys[i].Name), i);
    s->Changed = true;
    FModified = true;
}

void TMemIniFile::UpdateFile() {
    if (!FModified) return;
    // A file too large or unreadable is left as it is, and the refusal says why.
    CheckRead();
    const size_t unitBytes = FEncoding == enUtf16 ? 2 : 1;
    if (!FScanned) {
        // Only written to so far: when the file's size and every line the
        // writes make (a header for each section, a line break that may end
        // the file's last line) pass the bound, the write is refused without
        // reading the file. Otherwise it is read and the exact size decides.
        uint64_t added = 2 * unitBytes;
        std::unordered_set<String> named;
        for (const TPendingWrite& w : FPending) {
            if (named.insert(AnsiUpperCase(w.Section)).second) added += Encode(L"[" + w.Section + L"]\r\n").size();
            added += Encode(IniKeyLine(w.Ident, w.Value, true)).size();
        }
        if (FSnapshot.Size + added > MaxFileSize) throw EIniFileException(L"Ini file too large: " + GetFileName());
        EnsureScanned();
        CheckRead();
        if (!FModified) return;
    }
    std::vector<std::string> blocks;
    std::string file;
    // Put together from the file as it is: another writer's change since it
    // was scanned is scanned first, and one while the file is put together
    // puts it together again (a few times at most: then this write wins).
    for (int attempt = 0;; ++attempt) {
        EnsureCurrent();
        CheckRead();
        // The size is known before anything is read: one that the next
        // reading would refuse (too large, or a line too long) is refused
        // now, with that reading's message, and the file stays as it was.
        // Sections nobody changed come straight from the file, the others
        // anew from their keys and notes.
        blocks.assign(FSections.size(), std::string());
        uint64_t total = FMarkBytes;
        bool lineEnded = true, fromFile = FMarkBytes > 0;
        for (size_t i = 0; i < FSections.size(); ++i) {
            const TSection& s = FSections[i];
            if (!s.Changed) {
                if (s.End > s.Begin) {
                    lineEnded = s.EndsWithBreak;
                    fromFile = true;
                }
                total += uint64_t(s.End - s.Begin) * unitBytes;
                continue;
            }
            if (s.Keys.empty()) continue;
            String block = lineEnded ? L"" : L"\r\n";
            if (i > 0) block += L"[" + s.Name + L"]\r\n";
            for (const TKey& k : s.Keys) block += k.Comment ? k.Name + L"\r\n" : IniKeyLine(k.Name, k.Value, k.HasValue);
            blocks[i] = Encode(block);
            lineEnded = true;
            total += blocks[i].size();
        }
        if (total > MaxFileSize) throw EIniFileException(L"Ini file too large: " + GetFileName());
        CheckWrittenLines(blocks);
        file.clear();
        file.reserve(static_cast<size_t>(total));
        if (fromFile) {
            HANDLE h = OpenForReading(GetFileName());
            bool ok = h != INVALID_HANDLE_VALUE;
            if (ok) {
                file.resize(FMarkBytes);
                ok = ReadAt(h, 0, file.data(), FMarkBytes);
                for (size_t i = 0; ok && i < FSections.size(); ++i) {
                    const TSection& s = FSections[i];
                    if (s.Changed)
                        file += blocks[i];
                    else
                        ok = ReadUnits(h, s.Begin, s.End, file);
                }
                CloseHandle(h);
            }
            if (!ok) throw EIniFileException(L"Unable to read " + GetFileName());
        } else {
            for (const std::string& b : blocks) file += b;
        }
        if (attempt >= 2 || TakeSnapshot() == FSnapshot) break;
    }
    HANDLE h = CreateFileW(GetFileName().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) WriteError(GetFileName());
    bool ok = true;
    {
        TScopeExit close([h] { CloseHandle(h); });
        // WriteFile takes at most 4 GB a call; a file here is far smaller.
        DWORD written = 0;
        ok = file.empty() ||
             (WriteFile(h, file.data(), static_cast<DWORD>(file.size()), &written, nullptr) && written == file.size());
    }
    if (!ok) WriteError(GetFileName());
    // The sections written anew stay held by their keys, the others lie where
    // the file now has them: the next write gives the file again with what
    // changed.
    size_t at = 0, lines = 0;
    for (size_t i = 0; i < FSections.size(); ++i) {
        TSection& s = FSections[i];
        if (s.Changed) {
            s.Lines = CountBreaks(blocks[i], unitBytes);
            s.EndsWithBreak = true;
            s.Begin = s.BodyBegin = at;
            s.End = at + blocks[i].size() / unitBytes;
        } else {
            const size_t length = s.End - s.Begin, body = s.BodyBegin - s.Begin;
            s.Begin = at;
            s.BodyBegin = at + body;
            s.End = at + length;
        }
        s.FirstLine = lines;
        lines += s.Lines;
        at = s.End;
    }
    FUnits = at;
    FSnapshot = TakeSnapshot();
    FModified = false;
}

// A section written anew holds no line longer than a reading takes (a value
// set in code may be): EIniFileException with the reading's message, the
// line numbered as the file would number it.
void TMemIniFile::CheckWrittenLines(const std::vector<std::string>& Blocks) const {
    const size_t unitBytes = FEncoding == enUtf16 ? 2 : 1;
    auto nextBreak = [unitBytes](const std::string& Text, size_t From) {
        for (size_t i = From; i + unitBytes <= Text.size(); i += unitBytes)
            if (Text[i] == '\n' && (unitBytes == 1 || Text[i + 1] == '\0')) return i;
        return Text.size();
    };
    for (size_t i = 0; i < Blocks.size(); ++i) {
        const std::string& b = Blocks[i];
        for (size_t at = 0; at < b.size();) {
            size_t nl = unitBytes == 1 ? std::min(b.find('\n', at), b.size()) : nextBreak(b, at);
            size_t length = (nl - at) / unitBytes;
            if (nl < b.size() && length > 0 && b[nl - unitBytes] == '\r') --length;
            if (length > MaxLineLength) {
                // Counted only now: the lines of everything written before it.
                size_t line = 1;
                for (size_t k = 0; k < i; ++k)
                    line += FSections[k].Changed ? CountBreaks(Blocks[k], unitBytes) : FSections[k].Lines;
                for (size_t p = nextBreak(b, 0); p < at; p = nextBreak(b, p + unitBytes)) ++line;
                LineTooLong(line);
            }
            at = nl + unitBytes;
        }
    }
}

// ---------------------------------------------------------------------------
// TProfileMemIniFile

String TProfileMemIniFile::ProfilePath(const String& FileName) {
    if ((FileName.size() > 1 && FileName[1] == L':') || FileName.find_first_of(L"\\/") != String::npos)
        return FileName;
    wchar_t dir[MAX_PATH] = {};
    UINT n = GetWindowsDirectoryW(dir, MAX_PATH);
    return String(dir, n) + L"\\" + FileName;
}

TProfileMemIniFile::TProfileMemIniFile(const String& FileName) : TMemIniFile(ProfilePath(FileName)) {}

String TProfileMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    String value = TMemIniFile::ReadString(Section, Ident, Default);
    if (value.size() > MaxValueLength) value.resize(MaxValueLength);
    return value;
}
