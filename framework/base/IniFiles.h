// Ini files: the abstract ini interface (TCustomIniFile) and the ini file on
// the Windows profile functions (TIniFile).
#pragma once

#include "System.h"

#include <string>
#include <unordered_map>
#include <vector>

class TStrings;

// The grammar of one ini line, shared by the readers that parse ini text in
// memory. Each reader splits its text into lines and decides what a blank is
// by its own rules (the profile functions' blanks are not the memory file's);
// Text is anything that gives the unit at a position (decoded characters, or
// the file's own units while only headers are looked for).

// [Begin, End) without the blanks at either end.
template <class TText, class TIsBlank>
void TrimIniRange(const TText& Text, size_t& Begin, size_t& End, TIsBlank IsBlank) {
    while (Begin < End && IsBlank(Text(Begin))) ++Begin;
    while (End > Begin && IsBlank(Text(End - 1))) --End;
}

// Whether the trimmed line [Begin, End) is a section header: "[" first and
// a "]" after it. The name is what stands between the "[" and the last "]",
// untrimmed: [NameBegin, NameEnd).
template <class TText>
bool IniSectionHeader(const TText& Text, size_t Begin, size_t End, size_t& NameBegin, size_t& NameEnd) {
    if (End - Begin < 2 || Text(Begin) != L'[') return false;
    size_t close = End;
    while (close > Begin + 1 && Text(close - 1) != L']') --close;
    if (close <= Begin + 1) return false;
    NameBegin = Begin + 1;
    NameEnd = close - 1;
    return true;
}

// A key line: its name before the first "=" and its value after it, both
// trimmed; a line without "=" is a name without a value.
struct TIniKeyRange {
    size_t NameBegin = 0, NameEnd = 0;
    size_t ValueBegin = 0, ValueEnd = 0;
    bool HasValue = false;
};

template <class TText, class TIsBlank>
TIniKeyRange SplitIniKey(const TText& Text, size_t Begin, size_t End, TIsBlank IsBlank) {
    TIniKeyRange key{Begin, End, End, End, false};
    for (size_t i = Begin; i < End; ++i) {
        if (Text(i) != L'=') continue;
        key = TIniKeyRange{Begin, i, i + 1, End, true};
        break;
    }
    TrimIniRange(Text, key.NameBegin, key.NameEnd, IsBlank);
    TrimIniRange(Text, key.ValueBegin, key.ValueEnd, IsBlank);
    return key;
}

// A key as a line of the file, with its CR LF.
inline String IniKeyLine(const String& Name, const String& Value, bool HasValue) {
    return (HasValue ? Name + L"=" + Value : Name) + L"\r\n";
}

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

// An ini file held in memory and written back in one write. Opening it is
// one pass over the file through a small window for line breaks and section
// headers, holding none of it; only the sections that are asked for are read
// and decoded into keys, and a section nobody changed is written back as the
// bytes the file holds. So the cost of loading a layout grows with the
// file's size once and its memory with the sections read, whatever a long
// line in another section holds, where the profile functions parse and
// rewrite the whole file for every key; and a write the size bound refuses
// is refused from the sections' sizes, without reading the file again. When
// the file changed since it was scanned (another writer), it is scanned
// again before a section is read or the file written: the sections this file
// read or changed keep what it holds, the others are taken as they now are.
// Names are compared without case; the first of two equal sections or keys
// counts; blanks around names and values go; a value's pair of quotes goes;
// a line without "=" is a key without a value; a line beginning with ";" is
// a comment, kept in its place when its section is written anew. The file
// keeps its encoding (ANSI, or UTF-8 or UTF-16 by their marks); a new file
// is ANSI.
class TMemIniFile : public TCustomIniFile {
    T_CLASS(TMemIniFile, TCustomIniFile)
public:
    // Files beyond this size are not read (and never written over).
    static constexpr uint64_t MaxFileSize = uint64_t(256) << 20;
    // No ini line is this long: a section holding a longer line is damaged,
    // and reading it raises EIniFileException "Line <n> of <file> is longer
    // than 1048576 characters" (nothing of it is taken). Such a line is no
    // section header either.
    static constexpr size_t MaxLineLength = size_t(1) << 20;

    // Opens FileName, scanned when a section is first needed; a missing file
    // reads as empty. A file that is there but cannot be read whole reads as
    // empty too, ReadError says why (at once for a file too large or one
    // that cannot be opened), and UpdateFile refuses to write over it.
    explicit TMemIniFile(const String& FileName);
    ~TMemIniFile() override;

    // The whole value, however long.
    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    void ReadSection(const String& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    // Writes the file in one write when anything changed since it was read:
    // changed sections anew ("[name]" and "name=value" lines), the rest as it
    // was read. A section left without keys goes. EIniFileException "Unable
    // to write to <file name>" when the file cannot be written. A file that
    // the next reading would refuse is not written: past MaxFileSize it is
    // refused with the reading's "Ini file too large: <file name>", a line
    // past MaxLineLength with the reading's message for that line. Writes
    // made before anything was read are refused that way, unread, when the
    // file's size and their lines together pass MaxFileSize.
    void UpdateFile() override;

    // Number of keys (with or without a value) of a section.
    int KeyCount(const String& Section);
    const String& ReadError() const { return FReadError; }
    bool Modified() const { return FModified; }
    // EIniFileException with ReadError (the file too large, or unreadable)
    // when the file could not be read whole: its values are not there.
    void CheckRead() const;

private:
    enum TEncoding { enAnsi, enUtf8, enUtf16 };
    struct TKey {
        String Name;
        String Value;
        bool HasValue = false;
        // A comment line, kept as it stands (Name); no key of the section.
        bool Comment = false;
    };
    struct TSection {
        String Name;
        // The section's lines in the file, its header line included (in
        // units of the file's encoding); Begin == End for a new section.
        size_t Begin = 0, End = 0;
        size_t BodyBegin = 0;
        // Line breaks before Begin and within [Begin, End), and whether the
        // last line of the range ends with one.
        size_t FirstLine = 0, Lines = 0;
        bool EndsWithBreak = true;
        bool Parsed = false, Changed = false;
        std::vector<TKey> Keys;
        std::unordered_map<String, size_t> Index;  // upper-cased name -> key
    };
    // What the file was when it was scanned: a change since means another
    // writer, and the scan is done again before bytes of it are used.
    struct TSnapshot {
        bool Exists = false;
        uint64_t Size = 0;
        uint64_t WriteTime = 0;
        bool operator==(const TSnapshot&) const = default;
    };

    TSnapshot TakeSnapshot() const;
    // Scans the file anew when it changed since the last scan; the sections
    // read or changed keep their keys.
    void EnsureCurrent();
    // The file's size, encoding and whether it can be read, without reading it.
    void Probe();
    void Scan();
    // Scans the file the first time its sections are needed, then applies
    // the writes made before.
    void EnsureScanned();
    [[noreturn]] void LineTooLong(size_t Line) const;
    void CheckWrittenLines(const std::vector<std::string>& Blocks) const;
    // The file's units [Begin, End) as bytes, read from the open handle.
    bool ReadUnits(HANDLE File, size_t Begin, size_t End, std::string& Bytes) const;
    String DecodeBytes(const char* Bytes, size_t Units) const;
    std::string Encode(const String& Text) const;
    void Parse(TSection& Section);
    TSection* Find(const String& Name);
    TSection& FindOrAdd(const String& Name);
    // The unit at I and the next line feed in [From, End) (or End), through
    // the scan's window on the file.
    wchar_t UnitAt(size_t I);
    size_t NextBreak(size_t From, size_t End);
    void FillWindow(size_t From);

    TEncoding FEncoding = enAnsi;
    size_t FMarkBytes = 0;  // length of the byte order mark
    size_t FUnits = 0;      // the file's length after the mark, in units
    TSnapshot FSnapshot;
    // During a scan: the open file and the window of it read.
    HANDLE FScanHandle = nullptr;
    std::string FWindow;
    size_t FWindowStart = 0, FWindowUnits = 0;
    std::vector<TSection> FSections;
    std::unordered_map<String, size_t> FSectionIndex;  // upper-cased name -> first section
    String FReadError;
    bool FReadable = true;
    bool FModified = false;
    // Until a section is needed the file is not scanned: writes wait here,
    // so a save into a file that they would grow past the size bound is
    // refused from its size alone.
    bool FScanned = false;
    struct TPendingWrite {
        String Section, Ident, Value;
    };
    std::vector<TPendingWrite> FPending;
};

// The memory ini file read as the profile functions read a file, for stores
// that those functions once read: a file name without a path names a file in
// the Windows directory, and a value reads as at most 2047 characters (what
// a long value shows through them), however long it is in the file.
class TProfileMemIniFile : public TMemIniFile {
    T_CLASS(TProfileMemIniFile, TMemIniFile)
public:
    static constexpr size_t MaxValueLength = 2047;
    explicit TProfileMemIniFile(const String& FileName);
    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    static String ProfilePath(const String& FileName);
};
