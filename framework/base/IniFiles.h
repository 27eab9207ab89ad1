// Ini files: the abstract ini interface (TCustomIniFile) and the ini file on
// the Windows profile functions (TIniFile).
#pragma once

#include "System.h"

class TStrings;

class TCustomIniFile : public TObject {
    T_CLASS(TCustomIniFile, TObject)
public:
    explicit TCustomIniFile(const String& FileName) : FFileName(FileName) {}

    const String& GetFileName() const { return FFileName; }

    virtual String ReadString(const String& Section, const String& Ident, const String& Default) = 0;
    virtual void WriteString(const String& Section, const String& Ident, const String& Value) = 0;
    // The text through StrToIntDef, with a "0x"/"0X" prefix read as hexadecimal.
    virtual int32_t ReadInteger(const String& Section, const String& Ident, int32_t Default);
    virtual void WriteInteger(const String& Section, const String& Ident, int32_t Value);
    // ReadInteger with 0/1 for the default; any value but 0 is true.
    virtual bool ReadBool(const String& Section, const String& Ident, bool Default);
    // "1" or "0".
    virtual void WriteBool(const String& Section, const String& Ident, bool Value);
    // The text through StrToFloat; the default for an empty or malformed text.
    virtual double ReadFloat(const String& Section, const String& Ident, double Default);
    virtual void WriteFloat(const String& Section, const String& Ident, double Value);

    // Idents of a section, in file order; the list is emptied first.
    virtual void ReadSection(const String& Section, TStrings* Strings) = 0;
    virtual void ReadSections(TStrings* Strings) = 0;
    // "ident=value" lines of a section.
    virtual void ReadSectionValues(const String& Section, TStrings* Strings);
    virtual void EraseSection(const String& Section) = 0;
    virtual void DeleteKey(const String& Section, const String& Ident) = 0;
    virtual void UpdateFile() = 0;
    // A section exists when it holds at least one ident.
    bool SectionExists(const String& Section);
    bool ValueExists(const String& Section, const String& Ident);

private:
    String FFileName;
};

// An ini file through GetPrivateProfileString and WritePrivateProfileString:
// every write goes to the file at once. A file name without a path names a
// file in the Windows directory, as the profile functions take it.
class TIniFile : public TCustomIniFile {
    T_CLASS(TIniFile, TCustomIniFile)
public:
    using TCustomIniFile::TCustomIniFile;
    // Flushes the system's cache of the file.
    ~TIniFile() override;

    // At most 2047 characters of the value.
    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    // EIniFileException "Unable to write to <file name>" when the system
    // refuses the write.
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    void ReadSection(const String& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    // EIniFileException "Unable to write to <file name>" on failure.
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    void UpdateFile() override;
};
