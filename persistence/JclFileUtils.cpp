#include "JclFileUtils.h"

#include "JclStrings.h"
#include "JclSysInfo.h"
#include "Lists.h"
#include "ModuleName.h"
#include "SysUtils.h"

#include <algorithm>
#include <vector>

namespace {

[[noreturn]] void NoVersionInfo() { throw EJclFileVersionInfoError(L"File contains no version information"); }

// One block header of a version resource.
struct TBlockHeader {
    size_t Start = 0;     // where the block begins
    uint16_t Length = 0;  // wLength: the whole block with its children
    uint16_t ValueLength = 0;
    uint16_t Type = 1;    // wType: 1 text, 0 binary (the narrow layout has text only)
    String Key;
    size_t Value = 0;     // where the value begins (after the aligned header)
    size_t End() const { return Start + Length; }
};

// Walks a version resource in either layout: wide (32-bit resources, UTF-16
// keys with a type word) or narrow (16-bit resources). Every read is checked
// against the buffer; anything that would leave it fails the parse.
class TVersionReader {
public:
    TVersionReader(const std::vector<uint8_t>& buffer, size_t rootEnd)
        : FB(buffer), FRootEnd(rootEnd), FWide(Word(4) < 2) {}

    bool Wide() const { return FWide; }

    uint16_t Word(size_t at) const {
        Need(at, 2);
        return static_cast<uint16_t>(FB[at] | (FB[at + 1] << 8));
    }
    uint32_t DWord(size_t at) const { return Word(at) | (uint32_t(Word(at + 2)) << 16); }
    static size_t Align(size_t at) { return (at + 3) & ~size_t(3); }

    TBlockHeader Header(size_t at) const {
        TBlockHeader h;
        h.Start = h.Value = at;
        h.Length = Word(at);
        if (h.Length == 0) {
            // Only padding may follow up to the root's end.
            for (size_t i = at; i < FRootEnd; ++i)
                if (FB[i] != 0) NoVersionInfo();
            return h;
        }
        h.ValueLength = Word(at + 2);
        size_t p = at + 4;
        if (FWide) {
            h.Type = Word(p);
            p += 2;
            h.Key = WideText(p, SIZE_MAX, &p);
        } else {
            h.Key = NarrowText(p, &p);
        }
        h.Value = Align(p);
        return h;
    }

    // Null-terminated UTF-16 text at `at`, at most `maxChars`; `next` gets the
    // position after its null (or after maxChars characters).
    String WideText(size_t at, size_t maxChars, size_t* next = nullptr) const {
        String s;
        size_t p = at;
        for (size_t n = 0; n < maxChars; ++n, p += 2) {
            wchar_t c = static_cast<wchar_t>(Word(p));
            if (!c) {
                p += 2;
                break;
            }
            s += c;
        }
        if (next) *next = p;
        return s;
    }
    String NarrowText(size_t at, size_t* next = nullptr) const {
        AnsiString s;
        size_t p = at;
        for (;; ++p) {
            Need(p, 1);
            if (!FB[p]) break;
            s += static_cast<char>(FB[p]);
        }
        if (next) *next = p + 1;
        return AnsiToString(s);
    }
    void Need(size_t at, size_t n) const {
        if (at > FB.size() || FB.size() - at < n) NoVersionInfo();
    }

private:
    const std::vector<uint8_t>& FB;
    size_t FRootEnd;
    bool FWide;
};

// "040904B0" and "0x040904b0" name the same table; anything that is not eight
// hexadecimal digits after cleaning is no table name.
bool TableLanguage(String key, TLangIdRec& rec) {
    ReplaceText(key, L"0x", L"", TReplaceTextFlags{rtReplaceAll});
    String clean;
    for (wchar_t c : key)
        if ((c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f') || CharIsDigit(c)) clean += c;
    if (clean.size() != 8) return false;
    rec.LangId = static_cast<uint16_t>(StrToIntDef(L"$" + clean.substr(0, 4), 0));
    rec.CodePage = static_cast<uint16_t>(StrToIntDef(L"$" + clean.substr(4, 4), 0));
    return true;
}

}  // namespace

TJclFileVersionInfo::TJclFileVersionInfo(const String& fileName) {
    ReadFile(fileName);
    Parse();
}

TJclFileVersionInfo::TJclFileVersionInfo(HMODULE module) {
    if (!module) throw EJclError(L"The Module with handle 0 is not valid");
    // The whole path: a cut one may name another file, whose version would
    // be read instead.
    ReadFile(GetModuleName(module));
    Parse();
}

TJclFileVersionInfo::TJclFileVersionInfo(HWND window) {
    if (!window) throw EJclError(L"The window with handle 0 is not valid");
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) throw EJclError(L"The process with ID " + std::to_wstring(pid) + L" is not valid");

    String path;
    {
        TScopeExit closeProcess([&] { CloseHandle(process); });
        // Only a known version older than Windows 2000 is refused: an
        // unrecognised one is newer than the table knows and has the newest
        // call.
        const TWindowsVersion version = GetWindowsVersionKind();
        if (version != wvUnknown && version < wvWin2000) throw EJclWin32Error(L"This windows version is not supported");
        const bool newest = version == wvUnknown || version >= wvWinVista;
        const wchar_t* library = newest ? L"Kernel32.dll" : L"Psapi.dll";
        const char* function = newest ? "QueryFullProcessImageNameW" : "GetModuleFileNameExW";
        HMODULE lib = LoadLibraryW(library);
        if (!lib) throw EJclError(String(L"Library not found: ") + library);
        // The buffer grows until the whole path fits: a cut one may name
        // another file. Neither call says plainly that it cut the name (one
        // fails, the other fills the buffer), so a full buffer asks again.
        std::vector<wchar_t> buffer(301, L'\0');
        bool found = true;
        for (;;) {
            std::fill(buffer.begin(), buffer.end(), L'\0');
            bool cut = false;
            if (newest) {
                using Fn = BOOL(WINAPI*)(HANDLE, DWORD, LPWSTR, PDWORD);
                auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(lib, function)));
                DWORD size = static_cast<DWORD>(buffer.size());
                if (!fn)
                    found = false;
                else if (!fn(process, 0, buffer.data(), &size))
                    cut = GetLastError() == ERROR_INSUFFICIENT_BUFFER;
            } else {
                using Fn = DWORD(WINAPI*)(HANDLE, HMODULE, LPWSTR, DWORD);
                auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(lib, function)));
                if (!fn)
                    found = false;
                else
                    cut = fn(process, nullptr, buffer.data(), static_cast<DWORD>(buffer.size())) >= buffer.size() - 1;
            }
            if (!cut || buffer.size() >= 0x10000) break;
            buffer.assign(buffer.size() * 2, L'\0');
        }
        FreeLibrary(lib);
        if (!found)
            throw EJclError(String(L"Function not found: ") + library + L"." +
                            (newest ? L"QueryFullProcessImageName" : L"GetModuleFileNameEx"));
        buffer.back() = L'\0';
        path = buffer.data();
    }
    ReadFile(path);
    Parse();
}

TJclFileVersionInfo::TJclFileVersionInfo(const void* data, size_t size)
    : FBuffer(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size) {
    Parse();
}

TJclFileVersionInfo::~TJclFileVersionInfo() = default;

void TJclFileVersionInfo::ReadFile(const String& fileName) {
    const DWORD attr = fileName.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(fileName.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES || (attr & FILE_ATTRIBUTE_DIRECTORY))
        throw EJclFileVersionInfoError(L"The file " + fileName + L" does not exist");
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(fileName.c_str(), &handle);
    if (size == 0) NoVersionInfo();
    FBuffer.assign(size, 0);
    Win32Check(GetFileVersionInfoW(fileName.c_str(), handle, size, FBuffer.data()));
}

void TJclFileVersionInfo::Parse() {
    if (FBuffer.size() < 6) NoVersionInfo();
    const size_t rootLength = static_cast<size_t>(FBuffer[0] | (FBuffer[1] << 8));
    const size_t rootEnd = std::min(rootLength, FBuffer.size());
    TVersionReader r(FBuffer, rootEnd);

    const TBlockHeader root = r.Header(0);
    if (!SameText(root.Key, L"VS_VERSION_INFO") || root.ValueLength != sizeof(VS_FIXEDFILEINFO))
        NoVersionInfo();
    r.Need(root.Value, sizeof(VS_FIXEDFILEINFO));
    if (r.DWord(root.Value) != 0xFEEF04BD) NoVersionInfo();
    FFixedInfo = root.Value;
    size_t pos = TVersionReader::Align(root.Value + sizeof(VS_FIXEDFILEINFO));

    while (pos < rootEnd) {
        const TBlockHeader child = r.Header(pos);
        if (child.Length == 0) break;
        const size_t childEnd = std::min(child.End(), rootEnd);
        if (SameText(child.Key, L"StringFileInfo")) {
            pos = TVersionReader::Align(child.Value + child.ValueLength);
            while (pos < childEnd) {
                const TBlockHeader table = r.Header(pos);
                TLangIdRec lang;
                if (!TableLanguage(table.Key, lang) || table.ValueLength != 0) NoVersionInfo();
                const int language = static_cast<int>(FLanguages.size());
                FLanguages.push_back(lang);
                const size_t tableEnd = std::min(table.End(), childEnd);
                pos = table.Value;
                while (pos < tableEnd) {
                    const TBlockHeader str = r.Header(pos);
                    if (str.Length == 0) break;
                    String value;
                    if (str.Type > 1) NoVersionInfo();
                    if (str.Type == 1) {
                        if (str.ValueLength == 0)
                            value.clear();
                        else if (r.Wide())
                            value = r.WideText(str.Value, str.ValueLength);
                        else
                            value = r.NarrowText(str.Value);
                    } else if (str.ValueLength >= 1 && str.ValueLength <= 4) {
                        // A number stored as binary: only its own bytes.
                        r.Need(str.Value, str.ValueLength);
                        uint32_t number = 0;
                        for (uint16_t i = 0; i < str.ValueLength; ++i) number |= uint32_t(FBuffer[str.Value + i]) << (8 * i);
                        value = L"$" + jcl::HexText(number, 2 * str.ValueLength);
                    } else if (r.Wide()) {
                        value = r.WideText(str.Value, SIZE_MAX);
                    }
                    FItemList.push_back({str.Key + L"=" + value, language});
                    pos = TVersionReader::Align(str.End());
                }
                pos = TVersionReader::Align(std::max(pos, tableEnd));
            }
        } else if (SameText(child.Key, L"VarFileInfo")) {
            const size_t at = TVersionReader::Align(child.Value + child.ValueLength);
            if (at < childEnd) {
                const TBlockHeader var = r.Header(at);
                if (SameText(var.Key, L"Translation"))
                    for (size_t i = 0; i < var.ValueLength / 4u; ++i)
                        FTranslations.push_back(TLangIdRec::FromPair(r.DWord(var.Value + 4 * i)));
            }
        } else {
            break;
        }
        pos = TVersionReader::Align(std::max(pos, childEnd));
    }

    const VS_FIXEDFILEINFO* fixed = Fixed();
    const DWORD flags = fixed->dwFileFlags & fixed->dwFileFlagsMask;
    const std::pair<DWORD, TFileFlag> map[] = {{VS_FF_DEBUG, ffDebug}, {VS_FF_INFOINFERRED, ffInfoInferred},
                                              {VS_FF_PATCHED, ffPatched}, {VS_FF_PRERELEASE, ffPreRelease},
                                              {VS_FF_PRIVATEBUILD, ffPrivateBuild}, {VS_FF_SPECIALBUILD, ffSpecialBuild}};
    for (const auto& [bit, flag] : map)
        if (flags & bit) FFileFlags.Include(flag);

    FItems = std::make_unique<TStringList>();
    BuildItems();
}

void TJclFileVersionInfo::BuildItems() {
    FItems->BeginUpdate();
    FItems->Clear();
    // Each line carries its language as the object, the pair's bits in the pointer.
    for (const TItem& item : FItemList)
        if (item.Language == FLanguageIndex)
            FItems->AddObject(item.Line, reinterpret_cast<TObject*>(
                                             static_cast<uintptr_t>(FLanguages[static_cast<size_t>(item.Language)].Pair())));
    FItems->EndUpdate();
}

const VS_FIXEDFILEINFO* TJclFileVersionInfo::Fixed() const {
    return reinterpret_cast<const VS_FIXEDFILEINFO*>(FBuffer.data() + FFixedInfo);
}

VS_FIXEDFILEINFO TJclFileVersionInfo::FixedInfo() const {
    VS_FIXEDFILEINFO f;
    std::memcpy(&f, Fixed(), sizeof f);
    return f;
}

TStrings* TJclFileVersionInfo::Items() const { return FItems.get(); }

String TJclFileVersionInfo::KeyValue(const wchar_t* name) const { return FItems->Values(name); }

bool TJclFileVersionInfo::FileHasVersionInfo(const String& fileName) {
    DWORD handle = 0;
    return GetFileVersionInfoSizeW(fileName.c_str(), &handle) != 0;
}

String TJclFileVersionInfo::VersionLanguageId(const TLangIdRec& rec) {
    return jcl::HexText(rec.LangId, 4) + jcl::HexText(rec.CodePage, 4);
}

String TJclFileVersionInfo::VersionLanguageName(uint16_t langId) {
    // The call cuts a name that does not fit without saying so: a name that
    // fills the buffer is asked for again with more room.
    for (DWORD size = 260;; size *= 2) {
        String name(size, L'\0');
        const DWORD n = VerLanguageNameW(langId, name.data(), size);
        if (n < size - 1 || size >= 0x10000) {
            name.resize(std::min<DWORD>(n, size - 1));
            return name;
        }
    }
}

String TJclFileVersionInfo::BinFileVersion() const {
    const VS_FIXEDFILEINFO* f = Fixed();
    return Format(L"%u.%u.%u.%u", {HIWORD(f->dwFileVersionMS), LOWORD(f->dwFileVersionMS),
                                    HIWORD(f->dwFileVersionLS), LOWORD(f->dwFileVersionLS)});
}

String TJclFileVersionInfo::BinProductVersion() const {
    const VS_FIXEDFILEINFO* f = Fixed();
    return Format(L"%u.%u.%u.%u", {HIWORD(f->dwProductVersionMS), LOWORD(f->dwProductVersionMS),
                                    HIWORD(f->dwProductVersionLS), LOWORD(f->dwProductVersionLS)});
}

String TJclFileVersionInfo::VersionPart(const String& version, int part) {
    const String text = ReplaceTextChar(version, L',', L'.');
    const int first = FirstCharPos(text, L'.', 1);
    String piece;
    switch (part) {
    case 0:  // major
        piece = first ? TextLeft(text, first - 1) : text;
        break;
    case 1: {  // minor
        const int start = first + 1;
        const int end = FirstCharPos(text, L'.', start);
        piece = end ? TextMid(text, start, end - start) : String();
        break;
    }
    case 2: {  // release
        const int second = first ? FirstCharPos(text, L'.', first + 1) : 0;
        const int start = second + 1;
        const int end = FirstCharPos(text, L'.', start);
        piece = end ? TextMid(text, start, end - start) : String();
        break;
    }
    default: {  // build
        const int last = LastCharPos(text, L'.', 1);
        piece = last ? TextRestFrom(text, last + 1) : text;
        break;
    }
    }
    return Trim(piece);
}

void TJclFileVersionInfo::CheckLanguageIndex(int index) const {
    if (index < 0 || index >= LanguageCount()) throw EJclFileVersionInfoError(L"Illegal language index");
}

TLangIdRec TJclFileVersionInfo::Languages(int index) const {
    CheckLanguageIndex(index);
    return FLanguages[static_cast<size_t>(index)];
}

String TJclFileVersionInfo::LanguageIds(int index) const { return VersionLanguageId(Languages(index)); }

String TJclFileVersionInfo::LanguageNames(int index) const { return VersionLanguageName(Languages(index).LangId); }

void TJclFileVersionInfo::SetLanguageIndex(int index) {
    CheckLanguageIndex(index);
    if (index == FLanguageIndex) return;
    FLanguageIndex = index;
    BuildItems();
}

String TJclFileVersionInfo::GetCustomFieldValue(const String& name) const {
    if (name.empty()) throw EJclFileVersionInfoError(L"No value was supplied");
    const int i = FItems->IndexOfName(name);
    if (i < 0) throw EJclFileVersionInfoError(L"The value " + name + L" was not found.");
    return FItems->ValueFromIndex(i);
}

bool TJclFileVersionInfo::TranslationMatchesLanguages(bool exact) const {
    bool result = FTranslations.size() == FLanguages.size() || (!exact && !FTranslations.empty());
    for (size_t t = 0; result && t < FTranslations.size(); ++t) {
        bool found = false;
        for (const TLangIdRec& l : FLanguages)
            if (l.Pair() == FTranslations[t].Pair()) found = true;
        result = found;
    }
    return result;
}
