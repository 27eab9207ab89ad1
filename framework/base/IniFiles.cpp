#include "IniFiles.h"

#include <algorithm>
#include <cstring>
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

}  // namespace

TMemIniFile::TMemIniFile(const String& FileName) : TCustomIniFile(FileName) {
    HANDLE h = CreateFileW(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            FReadable = false;
            FReadError = L"Unable to read " + FileName;
        }
    } else {
        TScopeExit close([h] { CloseHandle(h); });
        LARGE_INTEGER size{};
        if (!GetFileSizeEx(h, &size) || static_cast<uint64_t>(size.QuadPart) > MaxFileSize) {
            FReadable = false;
            FReadError = L"Ini file too large: " + FileName;
        } else {
            // Read in pieces into room reserved for the whole: a large file's
            // memory is touched once, by the copy, not cleared first.
            FBytes.reserve(static_cast<size_t>(size.QuadPart));
            std::vector<char> piece(1 << 16);
            for (;;) {
                DWORD got = 0;
                if (!ReadFile(h, piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr)) {
                    FReadable = false;
                    FReadError = L"Unable to read " + FileName;
                    break;
                }
                if (got == 0) break;
                FBytes.append(piece.data(), got);
            }
        }
    }
    if (!FReadable) FBytes.clear();
    if (FBytes.size() >= 2 && static_cast<uint8_t>(FBytes[0]) == 0xFF && static_cast<uint8_t>(FBytes[1]) == 0xFE) {
        FEncoding = enUtf16;
        FMarkBytes = 2;
        // A last odd byte is no character.
        if (FBytes.size() % 2) FBytes.pop_back();
    } else if (FBytes.size() >= 3 && FBytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        FEncoding = enUtf8;
        FMarkBytes = 3;
    }
    Scan();
}

TMemIniFile::~TMemIniFile() = default;

size_t TMemIniFile::NextBreak(size_t From, size_t End) const {
    const char* bytes = FBytes.data() + FMarkBytes;
    if (FEncoding != enUtf16) {
        const void* nl = From < End ? memchr(bytes + From, '\n', End - From) : nullptr;
        return nl ? static_cast<size_t>(static_cast<const char*>(nl) - bytes) : End;
    }
    for (size_t i = From; i < End; ++i)
        if (bytes[2 * i] == '\n' && bytes[2 * i + 1] == '\0') return i;
    return End;
}

wchar_t TMemIniFile::UnitAt(size_t I) const {
    const char* bytes = FBytes.data() + FMarkBytes;
    if (FEncoding == enUtf16)
        return static_cast<wchar_t>(static_cast<uint8_t>(bytes[2 * I]) | (static_cast<uint8_t>(bytes[2 * I + 1]) << 8));
    return static_cast<wchar_t>(static_cast<uint8_t>(bytes[I]));
}

void TMemIniFile::CheckRead() const {
    if (!FReadable) throw EIniFileException(FReadError);
}

size_t TMemIniFile::Units() const {
    size_t n = FBytes.size() - FMarkBytes;
    return FEncoding == enUtf16 ? n / 2 : n;
}

// The file split into sections at their header lines ("[" first, the last
// "]" closing the name); only header names are decoded.
void TMemIniFile::Scan() {
    FSections.clear();
    FSectionIndex.clear();
    FSections.push_back(TSection{});  // the lines before the first header
    const size_t n = Units();
    auto unit = [this](size_t i) { return UnitAt(i); };
    for (size_t at = 0; at < n;) {
        size_t next = NextBreak(at, n);
        next = next < n ? next + 1 : n;
        size_t a = at, b = next;
        TrimIniRange(unit, a, b, IniBlank);
        size_t nameBegin = 0, nameEnd = 0;
        if (b - a <= MaxLineLength && IniSectionHeader(unit, a, b, nameBegin, nameEnd)) {
            FSections.back().End = at;
            TSection s;
            String name = Decode(nameBegin, nameEnd);
            size_t na = 0, nb = name.size();
            TrimIniRange([&name](size_t i) { return name[i]; }, na, nb, IniBlank);
            s.Name = name.substr(na, nb - na);
            s.Begin = at;
            s.BodyBegin = next;
            FSectionIndex.emplace(AnsiUpperCase(s.Name), FSections.size());
            FSections.push_back(std::move(s));
        }
        at = next;
    }
    FSections.back().End = n;
}

String TMemIniFile::Decode(size_t Begin, size_t End) const {
    if (End <= Begin) return String();
    const char* bytes = FBytes.data() + FMarkBytes;
    if (FEncoding == enUtf16) {
        String text(End - Begin, L'\0');
        memcpy(text.data(), bytes + 2 * Begin, text.size() * sizeof(wchar_t));
        return text;
    }
    // One pass: no code page makes more characters than bytes.
    const int n = static_cast<int>(End - Begin);
    String text(static_cast<size_t>(n), L'\0');
    int got = MultiByteToWideChar(FEncoding == enUtf8 ? CP_UTF8 : CP_ACP, 0, bytes + Begin, n, text.data(), n);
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

// A section's keys, decoded the first time it is asked for.
void TMemIniFile::Parse(TSection& Section) {
    if (Section.Parsed) return;
    // Damage first, before anything of it is decoded.
    for (size_t at = Section.BodyBegin; at < Section.End;) {
        size_t nl = NextBreak(at, Section.End);
        // The line's own length: its CR LF ending is no part of it.
        size_t length = nl - at;
        if (nl < Section.End && length > 0 && UnitAt(nl - 1) == L'\r') --length;
        if (length > MaxLineLength) {
            size_t line = 1;
            for (size_t k = NextBreak(0, at); k < at; k = NextBreak(k + 1, at)) ++line;
            LineTooLong(line);
        }
        at = nl + 1;
    }
    Section.Parsed = true;
    const String text = Decode(Section.BodyBegin, Section.End);
    auto charAt = [&text](size_t i) { return text[i]; };
    for (size_t at = 0; at < text.size();) {
        size_t next = text.find(L'\n', at);
        next = next == String::npos ? text.size() : next + 1;
        size_t a = at, b = next;
        at = next;
        TrimIniRange(charAt, a, b, IniBlank);
        if (a == b || text[a] == L';') continue;
        TIniKeyRange r = SplitIniKey(charAt, a, b, IniBlank);
        TKey key{text.substr(r.NameBegin, r.NameEnd - r.NameBegin), text.substr(r.ValueBegin, r.ValueEnd - r.ValueBegin),
                 r.HasValue};
        if (Section.Index.emplace(AnsiUpperCase(key.Name), Section.Keys.size()).second)
            Section.Keys.push_back(std::move(key));
    }
}

TMemIniFile::TSection* TMemIniFile::Find(const String& Name) {
    auto it = FSectionIndex.find(AnsiUpperCase(Name));
    if (it == FSectionIndex.end() && !Name.empty()) return nullptr;
    TSection& s = FSections[it == FSectionIndex.end() ? 0 : it->second];
    Parse(s);
    return &s;
}

TMemIniFile::TSection& TMemIniFile::FindOrAdd(const String& Name) {
    if (TSection* s = Find(Name)) return *s;
    TSection s;
    s.Name = Name;
    s.Begin = s.End = s.BodyBegin = Units();
    s.Parsed = true;
    FSectionIndex.emplace(AnsiUpperCase(Name), FSections.size());
    FSections.push_back(std::move(s));
    return FSections.back();
}

String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    TSection* s = Find(Section);
    if (!s) return Default;
    Parse(*s);
    auto it = s->Index.find(AnsiUpperCase(Ident));
    if (it == s->Index.end() || !s->Keys[it->second].HasValue) return Default;
    const String& value = s->Keys[it->second].Value;
    if (value.size() > 1 && (value[0] == L'"' || value[0] == L'\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

void TMemIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    TSection& s = FindOrAdd(Section);
    Parse(s);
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
        for (const TKey& k : s->Keys) Strings->Add(k.Name);
}

void TMemIniFile::ReadSections(TStrings* Strings) {
    Strings->BeginUpdate();
    TScopeExit end([Strings] { Strings->EndUpdate(); });
    Strings->Clear();
    for (size_t i = 1; i < FSections.size(); ++i) {
        TSection& s = FSections[i];
        // The first of equal names only, and a changed section only while it has keys.
        auto it = FSectionIndex.find(AnsiUpperCase(s.Name));
        if (it == FSectionIndex.end() || it->second != i || (s.Changed && s.Keys.empty())) continue;
        Strings->Add(s.Name);
    }
}

int TMemIniFile::KeyCount(const String& Section) {
    TSection* s = Find(Section);
    return s ? static_cast<int>(s->Keys.size()) : 0;
}

void TMemIniFile::EraseSection(const String& Section) {
    auto it = FSectionIndex.find(AnsiUpperCase(Section));
    if (it == FSectionIndex.end()) return;
    // Not decoded: its keys go unread.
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
    for (size_t i = 0; i < s->Keys.size(); ++i) s->Index.emplace(AnsiUpperCase(s->Keys[i].Name), i);
    s->Changed = true;
    FModified = true;
}

void TMemIniFile::UpdateFile() {
    if (!FModified) return;
    // A file too large or unreadable is left as it is, and the refusal says why.
    CheckRead();
    // The file is put together before anything is written: one that the next
    // reading would refuse (too large, or a line too long) is refused now,
    // with that reading's message, and the file stays as it was. Sections
    // nobody changed come straight from the bytes read, the others anew from
    // their keys.
    const size_t unitBytes = FEncoding == enUtf16 ? 2 : 1;
    const char* read = FBytes.data() + FMarkBytes;
    std::vector<std::string> blocks(FSections.size());
    uint64_t total = FMarkBytes;
    bool lineEnded = true;
    for (size_t i = 0; i < FSections.size(); ++i) {
        const TSection& s = FSections[i];
        if (!s.Changed) {
            if (s.End > s.Begin) lineEnded = read[(s.End - 1) * unitBytes] == '\n';
            total += (s.End - s.Begin) * unitBytes;
            continue;
        }
        if (s.Keys.empty()) continue;
        String block = lineEnded ? L"" : L"\r\n";
        if (i > 0) block += L"[" + s.Name + L"]\r\n";
        for (const TKey& k : s.Keys) block += IniKeyLine(k.Name, k.Value, k.HasValue);
        blocks[i] = Encode(block);
        lineEnded = true;
        total += blocks[i].size();
    }
    if (total > MaxFileSize) throw EIniFileException(L"Ini file too large: " + GetFileName());
    CheckWrittenLines(blocks);
    HANDLE h = CreateFileW(GetFileName().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) WriteError(GetFileName());
    TScopeExit close([h] { CloseHandle(h); });
    bool ok = true;
    auto put = [&](const char* Data, size_t Size) {
        // WriteFile takes at most 4 GB a call; a file here is far smaller.
        if (!ok || Size == 0) return;
        DWORD written = 0;
        ok = WriteFile(h, Data, static_cast<DWORD>(Size), &written, nullptr) && written == Size;
    };
    put(FBytes.data(), FMarkBytes);
    for (size_t i = 0; i < FSections.size(); ++i) {
        const TSection& s = FSections[i];
        if (s.Changed)
            put(blocks[i].data(), blocks[i].size());
        else
            put(read + s.Begin * unitBytes, (s.End - s.Begin) * unitBytes);
    }
    if (!ok) WriteError(GetFileName());
    // The sections written anew stay held by their keys, the others by the
    // bytes read: the next write gives the file again with what changed.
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
                for (size_t k = 0; k < i; ++k) {
                    const TSection& s = FSections[k];
                    if (s.Changed) {
                        for (size_t p = nextBreak(Blocks[k], 0); p < Blocks[k].size(); p = nextBreak(Blocks[k], p + unitBytes))
                            ++line;
                    } else {
                        for (size_t p = NextBreak(s.Begin, s.End); p < s.End; p = NextBreak(p + 1, s.End)) ++line;
                    }
                }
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
