#include "IniFiles.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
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

bool WriteWhole(HANDLE File, const char* Data, size_t Size) {
    while (Size > 0) {
        DWORD piece = static_cast<DWORD>(std::min<size_t>(Size, size_t(1) << 24)), written = 0;
        if (!WriteFile(File, Data, piece, &written, nullptr) || written != piece) return false;
        Data += piece;
        Size -= piece;
    }
    return true;
}

}  // namespace

namespace {
std::atomic<uint64_t> GIniFileWrites{0};
}  // namespace

void NoteIniFileWritten() { GIniFileWrites.fetch_add(1, std::memory_order_relaxed); }

uint64_t IniFileWrites() { return GIniFileWrites.load(std::memory_order_relaxed); }

bool RewriteIniFileInPlace(HANDLE File, const std::vector<TIniBytes>& Pieces) {
    TScopeExit noted([] { NoteIniFileWritten(); });
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(File, &size) || uint64_t(size.QuadPart) >= SIZE_MAX / 2) return false;
    std::string old(static_cast<size_t>(size.QuadPart), '\0');
    auto seek = [File](uint64_t At) {
        LARGE_INTEGER at{};
        at.QuadPart = static_cast<LONGLONG>(At);
        return SetFilePointerEx(File, at, nullptr, FILE_BEGIN) != 0;
    };
    if (!seek(0)) return false;
    for (size_t got = 0; got < old.size();) {
        DWORD piece = static_cast<DWORD>(std::min<size_t>(old.size() - got, size_t(1) << 24)), n = 0;
        if (!ReadFile(File, old.data() + got, piece, &n, nullptr) || n == 0) return false;
        got += n;
    }
    uint64_t total = 0;
    for (const TIniBytes& b : Pieces) total += b.Size;
    // The bytes of Pieces that fall in [From, To), each at its place.
    auto write = [&](uint64_t From, uint64_t To) {
        if (!seek(From)) return false;
        uint64_t at = 0;
        for (const TIniBytes& b : Pieces) {
            const uint64_t begin = std::max(at, From), end = std::min(at + b.Size, To);
            if (begin < end && !WriteWhole(File, b.Data + (begin - at), static_cast<size_t>(end - begin)))
                return false;
            at += b.Size;
        }
        return true;
    };
    auto cut = [&](uint64_t At) { return seek(At) && SetEndOfFile(File); };
    const uint64_t oldSize = old.size();
    if (total > oldSize && !write(oldSize, total)) {
        cut(oldSize);
        return false;
    }
    if (write(0, std::min(total, oldSize)) && cut(total) && FlushFileBuffers(File)) return true;
    // The old bytes put back, and the file cut to its old length even when
    // they could not all be written back.
    if (seek(0)) WriteWhole(File, old.data(), old.size());
    cut(oldSize);
    return false;
}

namespace {

// Temp's bytes written into Target under a handle of its own.
bool RewriteFromFile(const String& Temp, const String& Target) {
    std::string bytes;
    HANDLE temp = CreateFileW(Temp.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (temp == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    std::vector<char> piece(64 * 1024);
    for (DWORD n = 0; (ok = ReadFile(temp, piece.data(), static_cast<DWORD>(piece.size()), &n, nullptr) != 0) && n > 0;)
        bytes.append(piece.data(), n);
    CloseHandle(temp);
    if (!ok) return false;
    HANDLE target = CreateFileW(Target.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    if (target == INVALID_HANDLE_VALUE) return false;
    ok = RewriteIniFileInPlace(target, {{bytes.data(), bytes.size()}});
    CloseHandle(target);
    return ok;
}

}  // namespace

bool PutFileInPlaceOf(const String& Temp, const String& Target) {
    TScopeExit drop([&Temp] { DeleteFileW(Temp.c_str()); });
    const DWORD attributes = GetFileAttributesW(Target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;
    if (MoveFileExW(Temp.c_str(), Target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        if (exists) SetFileAttributesW(Target.c_str(), attributes);
        return true;
    }
    return exists && RewriteFromFile(Temp, Target);
}

namespace {
TIniSaveWriteHook GIniSaveWriteHook = nullptr;
}  // namespace

TIniSaveWriteHook IniSaveWriteHook() { return GIniSaveWriteHook; }

void SetIniSaveWriteHook(TIniSaveWriteHook Hook) { GIniSaveWriteHook = Hook; }

TIniFile::~TIniFile() { UpdateFile(); }

String TIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    wchar_t buf[2048];
    DWORD n = GetPrivateProfileStringW(Section.c_str(), Ident.c_str(), Default.c_str(), buf, 2048,
                                       GetFileName().c_str());
    return String(buf, n);
}

void TIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    TScopeExit noted([] { NoteIniFileWritten(); });
    if (!WritePrivateProfileStringW(Section.c_str(), Ident.c_str(), Value.c_str(), GetFileName().c_str()))
        WriteError(GetFileName());
}

void TIniFile::ReadSection(const String& Section, TStrings* Strings) {
    ReadProfileList(Section.c_str(), GetFileName(), Strings);
}

void TIniFile::ReadSections(TStrings* Strings) { ReadProfileList(nullptr, GetFileName(), Strings); }

void TIniFile::EraseSection(const String& Section) {
    TScopeExit noted([] { NoteIniFileWritten(); });
    if (!WritePrivateProfileStringW(Section.c_str(), nullptr, nullptr, GetFileName().c_str()))
        WriteError(GetFileName());
}

void TIniFile::DeleteKey(const String& Section, const String& Ident) {
    TScopeExit noted([] { NoteIniFileWritten(); });
    WritePrivateProfileStringW(Section.c_str(), Ident.c_str(), nullptr, GetFileName().c_str());
}

void TIniFile::UpdateFile() {
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, GetFileName().c_str());
    NoteIniFileWritten();
}

// ---------------------------------------------------------------------------
// TMemIniFile

namespace {


HANDLE OpenForReading(const String& FileName) {
    return CreateFileW(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

uint32_t HashStep(uint32_t Hash, uint32_t C) { return (Hash ^ C) * 16777619u; }
constexpr uint32_t kHashSeed = 2166136261u;

uint32_t HashUpper(const String& Upper) {
    uint32_t h = kHashSeed;
    for (wchar_t c : Upper) h = HashStep(h, static_cast<uint16_t>(c));
    return h;
}

uint32_t AsciiUpper(uint32_t C) { return C >= 'a' && C <= 'z' ? C - 32 : C; }

// Each line of Text as [Begin, End), and whether a break ended it.
template <class TLine>
void ForEachLine(const String& Text, TLine Line) {
    ForEachIniLine([&Text](size_t i) { return Text[i]; }, Text.size(), Line);
}

}  // namespace

namespace {

// What the last reading of a large file showed of its sections, by their
// upper-cased names ("" for the lines before the first header): the bytes
// each name's sections take. The saves that follow one another on such a
// file (a form's close saves its panel and each toolbar apart) know from it,
// without reading the file again, when their changes cannot fit.
struct TSectionSizes {
    bool Valid = false;
    String Path;
    uint64_t Size = 0, WriteTime = 0;
    size_t UnitBytes = 1;
    std::unordered_map<String, uint64_t> Bytes;
};
std::mutex GSectionSizesLock;
TSectionSizes GSectionSizes;
// Files from this size on are remembered, with at most this many sections.
constexpr uint64_t kSizesFrom = TMemIniFile::MaxFileSize / 4;
constexpr size_t kSizesSections = 4096;

}  // namespace

void TMemIniFile::TKeys::Reindex() {
    Index.clear();
    for (size_t i = 0; i < Keys.size(); ++i)
        if (!Keys[i].Comment) Index.emplace(AnsiUpperCase(Keys[i].Name), i);
}

TMemIniFile::TMemIniFile(const String& FileName) : TCustomIniFile(FileName) {
    FSpans.push_back(TSpan{});
    FTable.assign(16, 0);
    // Only a look: the file is read by the first call that needs its
    // contents (a store that only writes may never need them all). A file
    // past the bound is known as such at once.
    FSnapshot = TakeSnapshot();
    FLookTick = GetTickCount64();
    FLookWrites = IniFileWrites();
    if (FSnapshot.Exists && FSnapshot.Size > MaxFileSize) {
        FReadError = L"Ini file too large: " + GetFileName();
        FTooLarge = true;
    }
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

const String& TMemIniFile::ReadError() {
    if (!FLoaded && !FTooLarge) EnsureCurrent();
    return FReadError;
}

void TMemIniFile::CheckRead() {
    ReadError();
    if (!FReadError.empty()) throw EIniFileException(FReadError);
}

void TMemIniFile::EnsureCurrent(bool Force) {
    const uint64_t tick = GetTickCount64();
    const uint64_t writes = IniFileWrites();
    if (!Force && FLoaded && writes == FLookWrites && tick - FLookTick < BatchMs) return;
    TSnapshot now = TakeSnapshot();
    FLookTick = tick;
    FLookWrites = writes;
    if (FLoaded && now == FSnapshot) return;
    Load(now);
}

// The file read whole. A reading that fails keeps what was read before and
// says why; the next use tries again.
void TMemIniFile::Load(const TSnapshot& Snapshot, HANDLE File) {
    auto fail = [this](const String& Why, bool TooLarge) {
        FLoaded = false;
        FReadError = Why + GetFileName();
        FTooLarge = TooLarge;
    };
    std::string bytes;
    if (Snapshot.Exists) {
        if (Snapshot.Size > MaxFileSize) return fail(L"Ini file too large: ", true);
        const bool own = File == INVALID_HANDLE_VALUE;
        HANDLE h = own ? OpenForReading(GetFileName()) : File;
        if (!own && !SetFilePointerEx(h, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) return fail(L"Unable to read ", false);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return fail(L"Unable to read ", false);
        } else {
            TScopeExit close([h, own] {
                if (own) CloseHandle(h);
            });
            LARGE_INTEGER size{};
            if (!GetFileSizeEx(h, &size)) return fail(L"Unable to read ", false);
            if (static_cast<uint64_t>(size.QuadPart) > MaxFileSize) return fail(L"Ini file too large: ", true);
            // A byte more than its size: reading to the end, which another
            // writer may have moved meanwhile, takes no second allocation.
            bytes.resize(static_cast<size_t>(size.QuadPart) + 1);
            size_t got = 0;
            for (;;) {
                if (got == bytes.size()) {
                    if (bytes.size() > MaxFileSize) return fail(L"Ini file too large: ", true);
                    bytes.resize(std::max<size_t>(bytes.size() + 4096, bytes.size() / 8 * 9));
                }
                DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size() - got, size_t(1) << 24));
                DWORD n = 0;
                if (!ReadFile(h, bytes.data() + got, piece, &n, nullptr)) return fail(L"Unable to read ", false);
                if (n == 0) break;
                got += n;
            }
            if (got > MaxFileSize) return fail(L"Ini file too large: ", true);
            bytes.resize(got);
        }
    }
    FBytes = std::move(bytes);
    FSnapshot = Snapshot;
    FLoaded = true;
    FReadError.clear();
    FTooLarge = false;
    FEncoding = enAnsi;
    FMarkBytes = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(FBytes.data());
    if (FBytes.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        FEncoding = enUtf16;
        FMarkBytes = 2;
    } else if (FBytes.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        FEncoding = enUtf16BE;
        FMarkBytes = 2;
    } else if (FBytes.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        FEncoding = enUtf8;
        FMarkBytes = 3;
    }
    // A last odd byte of UTF-16 is no character.
    FUnits = static_cast<uint32_t>((FBytes.size() - FMarkBytes) / UnitBytes());
    FParsed.clear();
    for (auto& [name, c] : FChanges) {
        c.Built = false;
        c.Doc.clear();
    }
    Scan();
    BuildIndex();
    if (FBytes.size() >= kSizesFrom && FSpans.size() <= kSizesSections) {
        TSectionSizes sizes;
        sizes.Valid = true;
        sizes.Path = AnsiUpperCase(GetFileName());
        sizes.Size = FSnapshot.Size;
        sizes.WriteTime = FSnapshot.WriteTime;
        sizes.UnitBytes = UnitBytes();
        for (uint32_t i = 0; i < FSpans.size(); ++i)
            sizes.Bytes[SpanUpper(i)] += uint64_t(SpanEnd(i) - FSpans[i].Begin) * UnitBytes();
        std::lock_guard<std::mutex> lock(GSectionSizesLock);
        GSectionSizes = std::move(sizes);
    }
}

// Whether the changes cannot fit in the file as Snapshot sees it, known from
// the last reading of the same file (unchanged since): at least its size,
// less every section the changes reach, plus the sections they add.
bool TMemIniFile::KnownTooFull(const TSnapshot& Snapshot) const {
    std::lock_guard<std::mutex> lock(GSectionSizesLock);
    const TSectionSizes& known = GSectionSizes;
    if (!known.Valid || !Snapshot.Exists || known.Size != Snapshot.Size || known.WriteTime != Snapshot.WriteTime ||
        known.Path != AnsiUpperCase(GetFileName()))
        return false;
    return TooFull(known.Bytes, Snapshot.Size, known.UnitBytes);
}

// Whether the changes cannot fit in a file of Size bytes whose sections of
// each name take Bytes (a name not there: none of the file).
bool TMemIniFile::TooFull(const std::unordered_map<String, uint64_t>& Bytes, uint64_t Size, size_t UnitBytes) const {
    uint64_t least = Size;
    for (const auto& [upper, c] : FChanges) {
        auto it = Bytes.find(upper);
        if (it != Bytes.end()) {
            least -= std::min(least, it->second);
            continue;
        }
        // A section the file does not hold: the changes alone make it, at
        // least a byte (or a UTF-16 unit) a character.
        std::vector<std::pair<String, size_t>> keys;  // upper-cased name, line length
        for (const TOp& op : c.Ops) {
            const String ident = AnsiUpperCase(op.Ident);
            auto key = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == ident; });
            if (op.Kind == okErase) keys.clear();
            else if (op.Kind == okDelete && key != keys.end()) keys.erase(key);
            else if (op.Kind == okWrite && key != keys.end()) key->second = op.Ident.size() + op.Value.size() + 3;
            else if (op.Kind == okWrite) keys.emplace_back(ident, op.Ident.size() + op.Value.size() + 3);
        }
        if (keys.empty()) continue;
        uint64_t chars = c.Name.size() + 4;
        for (const auto& k : keys) chars += k.second;
        least += chars * UnitBytes;
    }
    return least > MaxFileSize;
}

uint32_t TMemIniFile::Unit(size_t I) const {
    const char* p = FBytes.data() + FMarkBytes;
    if (FEncoding == enUtf16) {
        uint16_t u;
        memcpy(&u, p + 2 * I, 2);
        return u;
    }
    if (FEncoding == enUtf16BE) return uint32_t(uint8_t(p[2 * I])) << 8 | uint8_t(p[2 * I + 1]);
    return static_cast<uint8_t>(p[I]);
}

uint32_t TMemIniFile::SpanEnd(uint32_t I) const { return I + 1 < FSpans.size() ? FSpans[I + 1].Begin : FUnits; }

uint32_t TMemIniFile::SpanLines(uint32_t I) const {
    return (I + 1 < FSpans.size() ? FSpans[I + 1].FirstLine : FLines) - FSpans[I].FirstLine;
}

// The file split into sections at their header lines ("[" first, the last
// "]" closing the name): where each lies and the hash of its name.
void TMemIniFile::Scan() {
    FSpans.assign(1, TSpan{});
    const uint32_t n = FUnits;
    uint32_t lines = 0;
    auto unit = [this](size_t i) { return static_cast<wchar_t>(Unit(i)); };
    for (uint32_t at = 0; at < n;) {
        uint32_t end = at;
        if (Wide()) {
            while (end < n && !IniBreak(Unit(end))) ++end;
        } else {
            const char* p = FBytes.data() + FMarkBytes;
            while (end < n && p[end] != '\n' && p[end] != '\r') ++end;
        }
        uint32_t next = end;
        if (next < n) {
            next += Unit(next) == '\r' && next + 1 < n && Unit(next + 1) == '\n' ? 2 : 1;
            ++lines;
        }
        size_t a = at, b = end;
        if (b > a && Unit(a) != '[') {
            // Only blanks may stand before a header's "[".
            while (a < b && IniBlank(unit(a))) ++a;
        }
        if (a < b && Unit(a) == '[') {
            TrimIniRange(unit, a, b);
            size_t nameBegin = 0, nameEnd = 0;
            if (b - a <= MaxLineLength && IniSectionHeader(unit, a, b, nameBegin, nameEnd)) {
                TrimIniRange(unit, nameBegin, nameEnd);
                TSpan s;
                s.Begin = at;
                s.BodyBegin = next;
                s.FirstLine = lines - (end < n ? 1 : 0);
                bool ascii = true;
                uint32_t h = kHashSeed;
                for (size_t i = nameBegin; i < nameEnd && ascii; ++i) {
                    uint32_t c = Unit(i);
                    ascii = c < 0x80;
                    h = HashStep(h, AsciiUpper(c));
                }
                s.NameBegin = static_cast<uint32_t>(nameBegin);
                s.NameEnd = static_cast<uint32_t>(nameEnd);
                s.Ascii = ascii;
                FSpans.push_back(s);
                if (!ascii) FSpans.back().Hash = HashUpper(SpanUpper(static_cast<uint32_t>(FSpans.size() - 1)));
                else FSpans.back().Hash = h;
            }
        }
        at = next;
    }
    FLines = lines;
}

void TMemIniFile::BuildIndex() {
    size_t size = 16;
    while (size < 2 * FSpans.size()) size *= 2;
    FTable.assign(size, 0);
    const size_t mask = size - 1;
    // From the last to the first: each section becomes the first of its
    // name, chained to the one found before.
    for (size_t i = FSpans.size() - 1; i >= 1; --i) {
        TSpan& s = FSpans[i];
        s.Next = kNoSpan;
        String upper;
        for (size_t slot = s.Hash & mask;; slot = (slot + 1) & mask) {
            uint32_t j = FTable[slot];
            if (j == 0) {
                FTable[slot] = static_cast<uint32_t>(i + 1);
                break;
            }
            if (FSpans[j - 1].Hash != s.Hash) continue;
            if (upper.empty()) upper = SpanUpper(static_cast<uint32_t>(i));
            if (SpanUpper(j - 1) != upper) continue;
            s.Next = j - 1;
            FTable[slot] = static_cast<uint32_t>(i + 1);
            break;
        }
    }
}

String TMemIniFile::SpanName(uint32_t I) const {
    if (I == 0) return String();
    const TSpan& s = FSpans[I];
    // Most names are plain ASCII: taken as they stand, without a decoding.
    if (!s.Ascii) return DecodeBytes(FBytes.data() + FMarkBytes + size_t(s.NameBegin) * UnitBytes(), s.NameEnd - s.NameBegin);
    String name(s.NameEnd - s.NameBegin, L'\0');
    if (Wide()) {
        for (size_t i = s.NameBegin; i < s.NameEnd; ++i) name[i - s.NameBegin] = static_cast<wchar_t>(Unit(i));
    } else {
        const char* p = FBytes.data() + FMarkBytes + s.NameBegin;
        for (size_t i = 0; i < name.size(); ++i) name[i] = static_cast<wchar_t>(static_cast<uint8_t>(p[i]));
    }
    return name;
}

String TMemIniFile::SpanUpper(uint32_t I) const { return AnsiUpperCase(SpanName(I)); }

uint32_t TMemIniFile::FirstSpan(const String& Upper) const {
    const uint32_t h = HashUpper(Upper);
    const size_t mask = FTable.size() - 1;
    for (size_t slot = h & mask;; slot = (slot + 1) & mask) {
        uint32_t j = FTable[slot];
        if (j == 0) break;
        if (FSpans[j - 1].Hash == h && SpanUpper(j - 1) == Upper) return j - 1;
    }
    // The lines before the first header answer for the empty name.
    return Upper.empty() ? 0 : kNoSpan;
}

String TMemIniFile::DecodeBytes(const char* Bytes, size_t Units) const {
    if (Units == 0) return String();
    if (FEncoding == enUtf16) {
        String text(Units, L'\0');
        memcpy(text.data(), Bytes, Units * sizeof(wchar_t));
        return text;
    }
    if (FEncoding == enUtf16BE) {
        String text(Units, L'\0');
        for (size_t i = 0; i < Units; ++i)
            text[i] = static_cast<wchar_t>(uint8_t(Bytes[2 * i]) << 8 | uint8_t(Bytes[2 * i + 1]));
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
    if (Wide()) {
        // Low byte first, or high byte first for big-endian UTF-16.
        const size_t low = FEncoding == enUtf16 ? 0 : 1;
        std::string bytes(Text.size() * 2, '\0');
        for (size_t i = 0; i < Text.size(); ++i) {
            bytes[2 * i + low] = static_cast<char>(Text[i] & 0xFF);
            bytes[2 * i + 1 - low] = static_cast<char>((Text[i] >> 8) & 0xFF);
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

// A section's keys as the file holds them, read the first time it is asked
// for; a line past the bound makes the whole section an error.
const TMemIniFile::TKeys& TMemIniFile::ParsedSpan(uint32_t I) {
    auto found = FParsed.find(I);
    if (found != FParsed.end()) return found->second;
    const TSpan& s = FSpans[I];
    const uint32_t end = SpanEnd(I);
    const String text = DecodeBytes(FBytes.data() + FMarkBytes + size_t(s.BodyBegin) * UnitBytes(),
                                    end > s.BodyBegin ? end - s.BodyBegin : 0);
    size_t line = s.FirstLine + (I > 0 ? 1 : 0) + 1;
    ForEachLine(text, [&](size_t a, size_t b, bool) {
        if (b - a > MaxLineLength) LineTooLong(line);
        ++line;
    });
    TKeys keys;
    auto charAt = [&text](size_t i) { return text[i]; };
    ForEachLine(text, [&](size_t a, size_t b, bool) {
        TIniLine line = ReadIniLine(charAt, a, b);
        if (line.Kind == TIniLine::Blank) return;
        if (text[line.Begin] == L';') {
            // A user's note in the file: it stays where it stands.
            TKey note;
            note.Name = text.substr(line.Begin, line.End - line.Begin);
            note.Comment = true;
            keys.Keys.push_back(std::move(note));
            return;
        }
        const TIniKeyRange& r = line.Range;
        keys.Keys.push_back({text.substr(r.NameBegin, r.NameEnd - r.NameBegin),
                             text.substr(r.ValueBegin, r.ValueEnd - r.ValueBegin), r.HasValue});
    });
    keys.Reindex();
    return FParsed.emplace(I, std::move(keys)).first->second;
}

TMemIniFile::TChanges& TMemIniFile::ChangesOf(const String& Section) {
    TChanges& c = FChanges[AnsiUpperCase(Section)];
    if (c.Ops.empty() && !c.Built) c.Name = Section;
    return c;
}

// What one change does to the sections of its name, as the profile
// functions do it: a write sets the key of the first section (or adds it
// there, or adds the section at the end), a deletion takes the first key of
// the name out of the first section that holds it, an erasure takes out the first
// section.
void TMemIniFile::Apply(TChanges& C, const TOp& Op, bool Doomed) {
    // A damaged first section that a later erasure takes out is no error:
    // it holds, as far as this object knows, only what this object wrote.
    auto own = [&](TDocSection& d) {
        if (d.Own) return;
        try {
            d.Keys = ParsedSpan(d.Span);
        } catch (const EIniFileException&) {
            if (!Doomed || &d != &C.Doc.front()) throw;
            d.Keys = TKeys();
            d.Unknown = true;
        }
        d.Own = true;
    };
    switch (Op.Kind) {
    case okErase:
        if (!C.Doc.empty()) C.Doc.erase(C.Doc.begin());
        break;
    case okWrite: {
        if (C.Doc.empty()) {
            TDocSection d;
            d.Own = true;
            d.Name = C.Name;
            d.Created = Op.Seq;
            C.Doc.push_back(std::move(d));
        }
        TDocSection& d = C.Doc.front();
        own(d);
        auto [it, added] = d.Keys.Index.emplace(AnsiUpperCase(Op.Ident), d.Keys.Keys.size());
        if (added) {
            d.Keys.Keys.push_back({Op.Ident, Op.Value, true});
        } else {
            d.Keys.Keys[it->second].Value = Op.Value;
            d.Keys.Keys[it->second].HasValue = true;
        }
        break;
    }
    case okDelete: {
        // The first section of the name that holds the key, also a later
        // one when the first does not.
        const String upper = AnsiUpperCase(Op.Ident);
        for (TDocSection& d : C.Doc) {
            if (Doomed && &d == &C.Doc.front()) own(d);
            const TKeys& keys = d.Own ? d.Keys : ParsedSpan(d.Span);
            if (keys.Index.find(upper) == keys.Index.end()) {
                // Whether the damaged section holds the key is not known:
                // no later section is reached past it.
                if (d.Unknown) break;
                continue;
            }
            own(d);
            d.Keys.Keys.erase(d.Keys.Keys.begin() + static_cast<std::ptrdiff_t>(d.Keys.Index[upper]));
            d.Keys.Reindex();
            break;
        }
        break;
    }
    }
}

void TMemIniFile::Build(TChanges& C) {
    if (C.Built) return;
    C.Doc.clear();
    for (uint32_t s = FirstSpan(AnsiUpperCase(C.Name)); s != kNoSpan; s = FSpans[s].Next) {
        TDocSection d;
        d.Span = s;
        C.Doc.push_back(std::move(d));
    }
    // Each change before an erasure reaches a first section that goes.
    size_t lastErase = C.Ops.size();
    for (size_t i = C.Ops.size(); i-- > 0;)
        if (C.Ops[i].Kind == okErase) {
            lastErase = i;
            break;
        }
    for (size_t i = 0; i < C.Ops.size(); ++i) Apply(C, C.Ops[i], lastErase != C.Ops.size() && i < lastErase);
    C.Built = true;
}

// Names are looked up and written without the blanks around them, as every
// reader of the file takes them.
void TMemIniFile::AddOp(const String& Section, TOp Op) {
    TChanges& c = ChangesOf(IniTrim(Section));
    Op.Ident = IniTrim(Op.Ident);
    Op.Seq = ++FSeq;
    // Writes just before an erasure reach the section it takes out (or make
    // the one it takes out): they go with it. Deletions stay: one may have
    // reached a later section of the name.
    if (Op.Kind == okErase)
        while (!c.Ops.empty() && c.Ops.back().Kind == okWrite) c.Ops.pop_back();
    // A write over this object's last write of the key replaces it.
    if (Op.Kind == okWrite && !c.Ops.empty() && c.Ops.back().Kind == okWrite &&
        AnsiUpperCase(c.Ops.back().Ident) == AnsiUpperCase(Op.Ident)) {
        Op.Seq = c.Ops.back().Seq;
        c.Ops.back() = Op;
    } else {
        c.Ops.push_back(Op);
    }
    if (!c.Built) return;
    try {
        Apply(c, Op, false);
    } catch (const EIniFileException&) {
        // The section is damaged: said when it is read or saved.
        c.Built = false;
        c.Doc.clear();
    }
}

const TMemIniFile::TKeys* TMemIniFile::SectionKeys(const String& Section) {
    EnsureCurrent();
    const String upper = AnsiUpperCase(IniTrim(Section));
    auto it = FChanges.find(upper);
    if (it == FChanges.end()) {
        uint32_t s = FirstSpan(upper);
        return s == kNoSpan ? nullptr : &ParsedSpan(s);
    }
    Build(it->second);
    if (it->second.Doc.empty()) return nullptr;
    TDocSection& d = it->second.Doc.front();
    return d.Own ? &d.Keys : &ParsedSpan(d.Span);
}

String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    const TKeys* s = SectionKeys(Section);
    if (!s) return Default;
    auto it = s->Index.find(AnsiUpperCase(IniTrim(Ident)));
    if (it == s->Index.end() || !s->Keys[it->second].HasValue) return Default;
    return IniUnquote(s->Keys[it->second].Value);
}

void TMemIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
    AddOp(Section, TOp{okWrite, Ident, Value});
}

void TMemIniFile::ReadSection(const String& Section, TStrings* Strings) {
    Strings->BeginUpdate();
    TScopeExit end([Strings] { Strings->EndUpdate(); });
    Strings->Clear();
    const TKeys* s = SectionKeys(Section);
    if (!s) return;
    for (size_t i = 0; i < s->Keys.size(); ++i) {
        const TKey& k = s->Keys[i];
        if (k.Comment) continue;
        auto it = s->Index.find(AnsiUpperCase(k.Name));
        if (it != s->Index.end() && it->second == i) Strings->Add(k.Name);
    }
}

void TMemIniFile::ReadSections(TStrings* Strings) {
    EnsureCurrent();
    // The file's sections of names this object did not change, each name
    // where it first stands (the index holds the first of each name): no
    // name is compared unless its hash is one of a changed name's.
    std::vector<bool> first(FSpans.size(), false);
    for (uint32_t j : FTable)
        if (j != 0) first[j - 1] = true;
    std::unordered_set<uint32_t> changedHashes;
    for (const auto& [upper, c] : FChanges) changedHashes.insert(HashUpper(upper));
    std::vector<uint32_t> kept;
    kept.reserve(FSpans.size());
    for (uint32_t i = 1; i < FSpans.size(); ++i) {
        if (!first[i]) continue;
        if (changedHashes.count(FSpans[i].Hash) && FChanges.count(SpanUpper(i))) continue;
        kept.push_back(i);
    }
    // Where each changed name first stands as the changes leave it: at a
    // section of the file, or after them for a section this object added.
    std::vector<std::pair<uint64_t, String>> changed;
    for (auto& [upper, c] : FChanges) {
        if (upper.empty()) continue;
        Build(c);
        for (size_t k = 0; k < c.Doc.size(); ++k) {
            const TDocSection& d = c.Doc[k];
            // A changed section left empty goes with the save.
            if (d.Own && d.Keys.Keys.empty() && k + 1 == c.Doc.size()) continue;
            changed.emplace_back(d.Span != kNoSpan ? uint64_t(d.Span) : FSpans.size() + d.Created,
                                 d.Span != kNoSpan ? SpanName(d.Span) : d.Name);
            break;
        }
    }
    std::sort(changed.begin(), changed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Strings->BeginUpdate();
    TScopeExit end([Strings] { Strings->EndUpdate(); });
    Strings->Clear();
    Strings->SetCapacity(static_cast<int32_t>(kept.size() + changed.size()));
    size_t c = 0;
    for (uint32_t i : kept) {
        for (; c < changed.size() && changed[c].first < i; ++c) Strings->Add(changed[c].second);
        Strings->Add(SpanName(i));
    }
    for (; c < changed.size(); ++c) Strings->Add(changed[c].second);
}

int TMemIniFile::KeyCount(const String& Section) {
    const TKeys* s = SectionKeys(Section);
    return s ? static_cast<int>(s->Index.size()) : 0;
}

void TMemIniFile::EraseSection(const String& Section) { AddOp(Section, TOp{okErase, L"", L""}); }

void TMemIniFile::DeleteKey(const String& Section, const String& Ident) { AddOp(Section, TOp{okDelete, Ident, L""}); }

// The file as it is now with this object's changes, in pieces: the file's
// own bytes for what the changes do not reach, the changed sections anew.
// Raises before anything is written when the result is a file the next
// reading would refuse.
std::vector<TMemIniFile::TPiece> TMemIniFile::Assemble(uint64_t& Total) {
    // What the changes do to each section of the file: kept (absent),
    // erased (null) or written anew.
    std::unordered_map<uint32_t, const TDocSection*> changed;
    std::vector<const TDocSection*> added;
    for (auto& [upper, c] : FChanges) {
        Build(c);
        for (uint32_t s = FirstSpan(upper); s != kNoSpan; s = FSpans[s].Next) changed[s] = nullptr;
        for (size_t k = 0; k < c.Doc.size(); ++k) {
            const TDocSection& d = c.Doc[k];
            // A section left without keys or notes goes, unless another of
            // its name would then answer for it.
            const TDocSection* keep = d.Own && d.Keys.Keys.empty() && k + 1 == c.Doc.size() ? nullptr : &d;
            if (d.Span == kNoSpan) {
                if (keep) added.push_back(keep);
            } else if (keep && !d.Own) {
                changed.erase(d.Span);
            } else {
                changed[d.Span] = keep;
            }
        }
    }
    std::sort(added.begin(), added.end(), [](const TDocSection* a, const TDocSection* b) { return a->Created < b->Created; });

    std::vector<TPiece> pieces;
    Total = FMarkBytes;
    size_t line = 1;  // the line the next piece begins
    bool ended = true;
    auto anew = [&](const TDocSection& d, uint32_t span) {
        String block = ended ? L"" : L"\r\n";
        if (span != 0) block += L"[" + (span == kNoSpan ? d.Name : SpanName(span)) + L"]\r\n";
        for (const TKey& k : d.Keys.Keys)
            block += k.Comment ? k.Name + L"\r\n" : IniKeyLine(k.Name, k.Value, k.HasValue);
        // No line written is longer than a reading takes (a value set in
        // code may be), numbered as the file would number it.
        ForEachLine(block, [&](size_t a, size_t b, bool broken) {
            if (b - a > MaxLineLength) LineTooLong(line);
            if (broken) ++line;
        });
        TPiece p;
        p.Raw = false;
        p.Text = Encode(block);
        Total += p.Text.size();
        pieces.push_back(std::move(p));
        ended = true;
    };
    for (uint32_t i = 0; i < FSpans.size(); ++i) {
        auto it = changed.find(i);
        if (it == changed.end()) {
            TPiece p;
            p.Begin = FSpans[i].Begin;
            p.End = SpanEnd(i);
            if (p.End > p.Begin) {
                ended = IniBreak(Unit(p.End - 1));
                Total += uint64_t(p.End - p.Begin) * UnitBytes();
                line += SpanLines(i);
                // Untouched sections side by side go out as one piece.
                if (!pieces.empty() && pieces.back().Raw && pieces.back().End == p.Begin)
                    pieces.back().End = p.End;
                else
                    pieces.push_back(p);
            }
        } else if (it->second) {
            anew(*it->second, i);
        }
    }
    for (const TDocSection* d : added) anew(*d, kNoSpan);
    if (Total > MaxFileSize) throw EIniFileException(L"Ini file too large: " + GetFileName());
    return pieces;
}

namespace {
String FolderOf(const String& FileName) {
    size_t slash = FileName.find_last_of(L"\\/");
    if (slash == String::npos) return L".";
    if (slash == 0 || (slash == 2 && FileName[1] == L':')) return FileName.substr(0, slash + 1);
    return FileName.substr(0, slash);
}
}  // namespace

namespace {

String FullPathOf(const String& FileName) {
    DWORD n = GetFullPathNameW(FileName.c_str(), 0, nullptr, nullptr);
    if (n == 0) return FileName;
    String full(n, L'\0');
    n = GetFullPathNameW(FileName.c_str(), n, full.data(), nullptr);
    if (n == 0 || n >= full.size()) return FileName;
    full.resize(n);
    return full;
}

// The volume and file index of what Name names (a file or a folder): the
// same for every name of it. Opened for its attributes only, which no
// other program's sharing refuses.
bool IdentityOf(const String& Name, String& Identity) {
    HANDLE h = CreateFileW(Name.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok) return false;
    wchar_t text[32];
    swprintf(text, 32, L"%08lx-%08lx%08lx", static_cast<unsigned long>(info.dwVolumeSerialNumber),
             static_cast<unsigned long>(info.nFileIndexHigh), static_cast<unsigned long>(info.nFileIndexLow));
    Identity = text;
    return true;
}

}  // namespace

String IniSaveTurnName(const String& FileName) {
    // A file not made yet has only its name, in a folder that is there.
    const String full = FullPathOf(FileName);
    String key;
    if (!IdentityOf(full, key)) {
        const size_t slash = full.find_last_of(L"\\/");
        if (slash != String::npos && IdentityOf(FolderOf(full), key))
            key += L"\\" + AnsiUpperCase(full.substr(slash + 1));
        else
            key = AnsiUpperCase(full);
    }
    uint64_t hash = 14695981039346656037ull;
    for (wchar_t c : key) hash = (hash ^ static_cast<uint16_t>(c)) * 1099511628211ull;
    wchar_t name[64];
    swprintf(name, 64, L"IniFileSave-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

namespace {

// How long a save waits for another program's save of the same file.
constexpr uint64_t kSaveWaitMs = 2000;

// This system's saves of one file take turns across programs (a mutex
// named by IniSaveTurnName), so that they queue for the file in order
// instead of each trying it again and again; the save's handle on the file
// is what keeps every other writer out while the file is read and written.
class TSaveTurn {
public:
    explicit TSaveTurn(const String& FileName) {
        FMutex = CreateMutexW(nullptr, FALSE, IniSaveTurnName(FileName).c_str());
        if (!FMutex) return;
        DWORD r = WaitForSingleObject(FMutex, static_cast<DWORD>(kSaveWaitMs));
        FHeld = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
    }
    ~TSaveTurn() {
        if (FHeld) ReleaseMutex(FMutex);
        if (FMutex) CloseHandle(FMutex);
    }
    TSaveTurn(const TSaveTurn&) = delete;
    TSaveTurn& operator=(const TSaveTurn&) = delete;
    // Without a mutex (none could be made) the file's handle alone keeps
    // the saves apart.
    bool Held() const { return FHeld || !FMutex; }

private:
    HANDLE FMutex = nullptr;
    bool FHeld = false;
};

// The file opened for a save: read and written through this handle, which
// lets readers in and keeps every other writer out. A file another program
// holds is waited for a little: a save of ours lets readers in, a write
// through the profile functions keeps them out too, and both end soon; a
// save that came at the moment of such a write was refused before.
HANDLE OpenForSaving(const String& Name, DWORD& Error) {
    const uint64_t start = GetTickCount64();
    for (;;) {
        HANDLE h = CreateFileW(Name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        Error = GetLastError();
        if (Error != ERROR_SHARING_VIOLATION) return INVALID_HANDLE_VALUE;
        if (GetTickCount64() - start >= kSaveWaitMs) return INVALID_HANDLE_VALUE;
        Sleep(5);
    }
}

bool SnapshotOf(HANDLE File, uint64_t& Size, uint64_t& WriteTime) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(File, &info)) return false;
    Size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    WriteTime = (uint64_t(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    return true;
}

}  // namespace

// A pass over the file in pieces, each line looked at only for whether it
// is a section header (as Scan takes one): the bytes each name's sections
// take, from its header to the next. What is found is kept as a reading
// keeps it, for the saves that follow.
bool TMemIniFile::ScannedTooFull(HANDLE File, const TSnapshot& Snapshot) {
    if (!SetFilePointerEx(File, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) return false;
    std::vector<char> buf(size_t(1) << 20);
    UINT codePage = CP_ACP;
    size_t mark = 0;
    std::unordered_map<String, uint64_t> bytes;
    size_t headers = 0;
    String current;            // the upper-cased name of the section read
    uint64_t sectionStart = 0;  // after the mark
    uint64_t lineStart = 0;
    std::string line;  // the line read so far, up to the bound
    // tooLong: past the bound, no header; other: begins with text, no header;
    // unsure: a line too long to keep may have been a header.
    bool tooLong = false, other = false, unsure = false, afterCR = false, first = true;
    uint64_t at = 0;  // file offset after the mark of buf[0]
    auto endLine = [&](uint64_t next) {
        size_t a = 0, b = line.size();
        auto unit = [&line](size_t i) { return static_cast<wchar_t>(static_cast<uint8_t>(line[i])); };
        while (a < b && IniBlank(unit(a)) && line[a] != '[') ++a;
        size_t nameBegin = 0, nameEnd = 0;
        if (tooLong && !other && (a == b || line[a] == '[')) unsure = true;
        if (!tooLong && !other && a < b && line[a] == '[') {
            TrimIniRange(unit, a, b);
            if (b - a <= MaxLineLength && IniSectionHeader(unit, a, b, nameBegin, nameEnd)) {
                TrimIniRange(unit, nameBegin, nameEnd);
                bytes[current] += lineStart - sectionStart;
                ++headers;
                const int n = static_cast<int>(nameEnd - nameBegin);
                String name(nameEnd - nameBegin, L'\0');
                int got = n == 0 ? 0
                                 : MultiByteToWideChar(codePage, 0, line.data() + nameBegin, n, name.data(), n);
                name.resize(got > 0 ? static_cast<size_t>(got) : 0);
                current = AnsiUpperCase(name);
                sectionStart = lineStart;
            }
        }
        line.clear();
        tooLong = other = false;
        lineStart = next;
    };
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(File, buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr)) return false;
        if (n == 0) break;
        const char* p = buf.data();
        const char* end = p + n;
        if (first) {
            first = false;
            const auto* u = reinterpret_cast<const unsigned char*>(p);
            if (n >= 2 && ((u[0] == 0xFF && u[1] == 0xFE) || (u[0] == 0xFE && u[1] == 0xFF))) return false;
            if (n >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF) {
                codePage = CP_UTF8;
                mark = 3;
                p += 3;
            }
        }
        while (p < end) {
            if (afterCR) {
                afterCR = false;
                if (*p == '\n') {
                    ++p;
                    lineStart = at + (p - buf.data()) - mark;
                    continue;
                }
            }
            const char* lf = static_cast<const char*>(memchr(p, '\n', end - p));
            const char* cr = static_cast<const char*>(memchr(p, '\r', (lf ? lf : end) - p));
            const char* brk = cr ? cr : lf;
            const char* stop = brk ? brk : end;
            if (!other && line.empty()) {
                // Only blanks may stand before a header's "[".
                const char* q = p;
                while (q < stop && *q != '[' && IniBlank(static_cast<wchar_t>(static_cast<uint8_t>(*q)))) ++q;
                other = q < stop && *q != '[';
            }
            if (!tooLong && !other) {
                size_t room = MaxLineLength + 1 - line.size();
                size_t take = std::min<size_t>(room, stop - p);
                line.append(p, take);
                tooLong = take < size_t(stop - p) || line.size() > MaxLineLength;
            }
            if (!brk) {
                p = end;
                break;
            }
            p = brk + 1;
            endLine(at + (p - buf.data()) - mark);
            if (*brk == '\r') afterCR = true;
        }
        at += n;
    }
    if (!line.empty() || other || tooLong) endLine(at - mark);
    bytes[current] += (at - mark) - sectionStart;
    if (unsure) return false;
    const bool full = TooFull(bytes, Snapshot.Size, 1);
    if (headers + 1 <= kSizesSections && Snapshot.Size >= kSizesFrom) {
        TSectionSizes sizes;
        sizes.Valid = true;
        sizes.Path = AnsiUpperCase(GetFileName());
        sizes.Size = Snapshot.Size;
        sizes.WriteTime = Snapshot.WriteTime;
        sizes.UnitBytes = 1;
        sizes.Bytes = std::move(bytes);
        std::lock_guard<std::mutex> lock(GSectionSizesLock);
        GSectionSizes = std::move(sizes);
    }
    return full;
}

// The file rewritten under the save's handle, the one it was read through,
// as the profile functions rewrite a file: no other writer can change it
// between the reading and the writing, which a replacement by a rename
// cannot promise (no file can be renamed over while a handle holds it, so
// the handle would have to go first, and a write made in that moment would
// be replaced unread). A failed write puts the old bytes back. It stays the
// same file, its attributes kept; a read-only file is refused, as the
// profile functions refuse it, also for a user whose rights would let the
// write through. A file found missing (Missing) is written whole beside its
// place and put there by a rename that never replaces a file: one that
// another program made meanwhile is read before it is written
// (wrReadAgain).
TMemIniFile::TWritten TMemIniFile::WriteThrough(const std::vector<TPiece>& Pieces, HANDLE Lock, bool Missing) {
    const String& name = GetFileName();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) WriteError(name);
    std::vector<TIniBytes> bytes;
    bytes.reserve(Pieces.size() + 1);
    bytes.push_back({FBytes.data(), FMarkBytes});
    for (const TPiece& p : Pieces) {
        if (p.Raw)
            bytes.push_back({FBytes.data() + FMarkBytes + size_t(p.Begin) * UnitBytes(), size_t(p.End - p.Begin) * UnitBytes()});
        else
            bytes.push_back({p.Text.data(), p.Text.size()});
    }
    if (TIniSaveWriteHook hook = IniSaveWriteHook()) hook();
    if (Lock != INVALID_HANDLE_VALUE) {
        if (!RewriteIniFileInPlace(Lock, bytes)) WriteError(name);
        return wrDone;
    }
    // There but not to be had for writing (its rights refuse it).
    if (!Missing) WriteError(name);
    if (exists) return wrReadAgain;

    String temp;
    HANDLE h = CreateTempFileIn(FolderOf(name), L"ini", temp);
    if (h == INVALID_HANDLE_VALUE) WriteError(name);
    bool done = false;
    TScopeExit drop([&] {
        if (!done) DeleteFileW(temp.c_str());
    });
    bool ok = true;
    {
        TScopeExit close([h] { CloseHandle(h); });
        for (const TIniBytes& b : bytes) ok = ok && WriteWhole(h, b.Data, b.Size);
    }
    if (!ok) WriteError(name);
    if (MoveFileExW(temp.c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH)) {
        done = true;
        return wrDone;
    }
    if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES) WriteError(name);
    return wrReadAgain;
}

// Under one handle on the file (OpenForSaving) the file is read, the
// changes are applied to it and the result is written: no other writer
// comes between. A save that cannot have the file within the wait is
// refused.
void TMemIniFile::UpdateFile() {
    if (FChanges.empty()) return;
    const String& name = GetFileName();
    // A file not read since it last changed is read whole below, unless it
    // is known that the changes cannot fit in it.
    const TSnapshot now = TakeSnapshot();
    if (!(FLoaded && now == FSnapshot) && KnownTooFull(now))
        throw EIniFileException(L"Ini file too large: " + name);
    TSaveTurn turn(name);
    if (!turn.Held()) WriteError(name);
    for (int attempt = 0;; ++attempt) {
        DWORD error = 0;
        HANDLE lock = OpenForSaving(name, error);
        TScopeExit close([lock] {
            if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        });
        // Always read whole: another writer's change may have left the
        // file's size and write time as they were.
        TSnapshot snapshot;
        if (lock != INVALID_HANDLE_VALUE && SnapshotOf(lock, snapshot.Size, snapshot.WriteTime)) {
            snapshot.Exists = true;
            // Near the bound, a pass over the headers says whether the
            // changes can fit before the file is read into memory.
            if (snapshot.Size >= kSizesFrom && KnownTooFull(snapshot))
                throw EIniFileException(L"Ini file too large: " + name);
            if (snapshot.Size >= kSizesFrom && snapshot.Size <= MaxFileSize && TooFull({}, snapshot.Size, 1) &&
                ScannedTooFull(lock, snapshot))
                throw EIniFileException(L"Ini file too large: " + name);
            Load(snapshot, lock);
        } else {
            Load(TakeSnapshot());
        }
        FLookTick = GetTickCount64();
        FLookWrites = IniFileWrites();
        CheckRead();
        uint64_t total = 0;
        std::vector<TPiece> pieces = Assemble(total);
        // Held by another writer past the wait (or by a reader that keeps
        // writers out): refused, after what the file holds is known good.
        if (lock == INVALID_HANDLE_VALUE && error == ERROR_SHARING_VIOLATION) WriteError(name);
        const bool missing =
            lock == INVALID_HANDLE_VALUE && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
        TScopeExit noted([] { NoteIniFileWritten(); });
        if (WriteThrough(pieces, lock, missing) == wrDone) break;
        if (attempt >= 2) WriteError(name);
    }
    FChanges.clear();
    // Read again when next asked: the file is what was written.
    FLoaded = false;
}

// ---------------------------------------------------------------------------
// TProfileMemIniFile

String TProfileMemIniFile::ProfilePath(const String& FileName) {
    if ((FileName.size() > 1 && FileName[1] == L':') || FileName.find_first_of(L"\\/") != String::npos)
        return FileName;
    // Sized by the call: a result that did not fit would be read past the
    // buffer's end.
    String dir(GetWindowsDirectoryW(nullptr, 0), L'\0');
    UINT n = dir.empty() ? 0 : GetWindowsDirectoryW(dir.data(), static_cast<UINT>(dir.size()));
    dir.resize(n < dir.size() ? n : 0);
    return dir + L"\\" + FileName;
}

TProfileMemIniFile::TProfileMemIniFile(const String& FileName) : TMemIniFile(ProfilePath(FileName)) {}

String TProfileMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
    String value = TMemIniFile::ReadString(Section, Ident, Default);
    if (value.size() > MaxValueLength) value.resize(MaxValueLength);
    return value;
}
