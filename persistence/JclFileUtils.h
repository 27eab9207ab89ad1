// Version resources of executables and libraries: the fixed part, the string
// tables per language and the translation list.
#pragma once

#include <memory>
#include <vector>

#include "JclBase.h"

class TStrings;
class TStringList;

T_EXCEPTION(EJclFileVersionInfoError, EJclError);

// A language and code page pair; Pair() has LangId in its low half.
struct TLangIdRec {
    uint16_t LangId = 0;
    uint16_t CodePage = 0;
    uint32_t Pair() const { return LangId | (uint32_t(CodePage) << 16); }
    static TLangIdRec FromPair(uint32_t pair) { return {static_cast<uint16_t>(pair), static_cast<uint16_t>(pair >> 16)}; }
};

enum TFileFlag { ffDebug, ffInfoInferred, ffPatched, ffPreRelease, ffPrivateBuild, ffSpecialBuild };
using TFileFlags = TSet<TFileFlag>;

class TJclFileVersionInfo : public TObject {
    T_CLASS(TJclFileVersionInfo, TObject)
public:
    // The version resource of a file. Raises EJclFileVersionInfoError "The
    // file %s does not exist" or "File contains no version information".
    explicit TJclFileVersionInfo(const String& fileName);
    // Of a loaded module; null raises EJclError.
    explicit TJclFileVersionInfo(HMODULE module);
    // Of the executable of the process that owns the window.
    explicit TJclFileVersionInfo(HWND window);
    // Of a copy of a version resource already in memory.
    TJclFileVersionInfo(const void* data, size_t size);
    ~TJclFileVersionInfo() override;

    static bool FileHasVersionInfo(const String& fileName);
    // "040904B0": language and code page in upper-case hexadecimal.
    static String VersionLanguageId(const TLangIdRec& rec);
    // The system's name of a language.
    static String VersionLanguageName(uint16_t langId);

    // The version keys of the current language; empty when absent.
    String Comments() const { return KeyValue(L"Comments"); }
    String CompanyName() const { return KeyValue(L"CompanyName"); }
    String FileDescription() const { return KeyValue(L"FileDescription"); }
    String FileVersion() const { return KeyValue(L"FileVersion"); }
    String InternalName() const { return KeyValue(L"InternalName"); }
    String LegalCopyright() const { return KeyValue(L"LegalCopyright"); }
    String LegalTradeMarks() const { return KeyValue(L"LegalTradeMarks"); }
    String OriginalFilename() const { return KeyValue(L"OriginalFilename"); }
    String ProductName() const { return KeyValue(L"ProductName"); }
    String ProductVersion() const { return KeyValue(L"ProductVersion"); }
    String SpecialBuild() const { return KeyValue(L"SpecialBuild"); }
    String PrivateBuild() const { return KeyValue(L"PrivateBuild"); }

    // "Key=Value" lines of the current language, in file order; each line's
    // object holds the language's Pair() (ItemLanguage reads it back).
    TStrings* Items() const;
    static TLangIdRec ItemLanguage(const TObject* object) {
        return TLangIdRec::FromPair(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)));
    }
    VS_FIXEDFILEINFO FixedInfo() const;
    TFileFlags FileFlags() const { return FFileFlags; }
    DWORD FileOS() const { return Fixed()->dwFileOS; }
    DWORD FileType() const { return Fixed()->dwFileType; }
    DWORD FileSubType() const { return Fixed()->dwFileSubtype; }
    // "1.2.3.4" from the fixed part.
    String BinFileVersion() const;
    String BinProductVersion() const;
    // Pieces of the FileVersion and ProductVersion texts ("," counts as ".").
    String FileVersionMajor() const { return VersionPart(FileVersion(), 0); }
    String FileVersionMinor() const { return VersionPart(FileVersion(), 1); }
    String FileVersionRelease() const { return VersionPart(FileVersion(), 2); }
    String FileVersionBuild() const { return VersionPart(FileVersion(), 3); }
    String ProductVersionMajor() const { return VersionPart(ProductVersion(), 0); }
    String ProductVersionMinor() const { return VersionPart(ProductVersion(), 1); }
    String ProductVersionRelease() const { return VersionPart(ProductVersion(), 2); }
    String ProductVersionBuild() const { return VersionPart(ProductVersion(), 3); }

    int LanguageCount() const { return static_cast<int>(FLanguages.size()); }
    int TranslationCount() const { return static_cast<int>(FTranslations.size()); }
    // Raise EJclFileVersionInfoError "Illegal language index" outside 0..LanguageCount-1.
    TLangIdRec Languages(int index) const;
    String LanguageIds(int index) const;
    String LanguageNames(int index) const;
    TLangIdRec Translations(int index) const { return FTranslations.at(static_cast<size_t>(index)); }
    int LanguageIndex() const { return FLanguageIndex; }
    void SetLanguageIndex(int index);

    // The value of any key of the current language; raises when the name is
    // empty or absent.
    String GetCustomFieldValue(const String& name) const;
    // Whether every translation names a language that has a string table
    // (and, when exact, the counts agree).
    bool TranslationMatchesLanguages(bool exact = true) const;

private:
    struct TItem {
        String Line;
        int Language;
    };

    void ReadFile(const String& fileName);
    void Parse();
    void BuildItems();
    void CheckLanguageIndex(int index) const;
    const VS_FIXEDFILEINFO* Fixed() const;
    String KeyValue(const wchar_t* name) const;
    static String VersionPart(const String& version, int part);

    std::vector<uint8_t> FBuffer;
    size_t FFixedInfo = 0;  // offset of the fixed part in FBuffer
    TFileFlags FFileFlags;
    std::vector<TItem> FItemList;
    std::unique_ptr<TStringList> FItems;
    std::vector<TLangIdRec> FLanguages;
    int FLanguageIndex = 0;
    std::vector<TLangIdRec> FTranslations;
};
