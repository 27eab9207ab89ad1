// Ini files: the abstract ini interface (TCustomIniFile) and the ini file on
// the Windows profile functions (TIniFile).
#pragma once

#include "System.h"

#include <string>
#include <unordered_map>
#include <vector>

class TStrings;

// The reading of one ini line, shared by every reader of ini text in this
// system (the memory ini file and the runner's script file), so that a line
// means the same to each of them and to the profile functions that write
// the same files. Text is anything that gives the unit at a position
// (decoded characters, or the file's own units while only headers are
// looked for).

// A blank, as the profile functions trim it around a line, a name and a
// value: a space, a tab, a line or page break (LF, VT, FF, CR) or ^Z (an old
// end-of-file mark). Other Unicode spaces are text to them.
inline bool IniBlank(wchar_t C) { return C == L' ' || (C >= 0x09 && C <= 0x0D) || C == 0x1A; }
// A line ends at LF, at CR LF or at a bare CR.
inline bool IniBreak(uint32_t C) { return C == L'\n' || C == L'\r'; }

// [Begin, End) without the blanks at either end.
template <class TText>
void TrimIniRange(const TText& Text, size_t& Begin, size_t& End) {
    while (Begin < End && IniBlank(Text(Begin))) ++Begin;
    while (End > Begin && IniBlank(Text(End - 1))) --End;
}

// Text without the blanks at either end (a name as it is looked up).
inline String IniTrim(const String& Text) {
    size_t a = 0, b = Text.size();
    TrimIniRange([&Text](size_t i) { return Text[i]; }, a, b);
    return a == 0 && b == Text.size() ? Text : Text.substr(a, b - a);
}

// A value as it reads: a pair of equal quotes (" or ') around it goes.
inline String IniUnquote(const String& Value) {
    if (Value.size() > 1 && (Value[0] == L'"' || Value[0] == L'\'') && Value.back() == Value[0])
        return Value.substr(1, Value.size() - 2);
    return Value;
}

// The writing side of IniUnquote, for every writer of texts that must come
// back whole. Reading takes the blanks around a value and then one pair of
// quotes off, so a value that begins or ends with a blank or a quote is
// written in quotes, which the reading takes off again (the profile
// functions' reading too); any other value is written as it is, so that
// files written before read as they did.
inline String IniQuoted(const String& Value) {
    auto loose = [](wchar_t c) { return c <= L' ' || c == L'"' || c == L'\''; };
    if (Value.empty() || (!loose(Value.front()) && !loose(Value.back()))) return Value;
    return L'"' + Value + L'"';
}

// Each line of a text of Size units as [Begin, End), and whether a break
// ended it.
template <class TText, class TLine>
void ForEachIniLine(const TText& Text, size_t Size, TLine Line) {
    for (size_t at = 0; at < Size;) {
        size_t end = at;
        while (end < Size && !IniBreak(Text(end))) ++end;
        size_t next = end;
        if (next < Size) next += Text(next) == L'\r' && next + 1 < Size && Text(next + 1) == L'\n' ? 2 : 1;
        Line(at, end, end < Size);
        at = next;
    }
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

template <class TText>
TIniKeyRange SplitIniKey(const TText& Text, size_t Begin, size_t End) {
    TIniKeyRange key{Begin, End, End, End, false};
    for (size_t i = Begin; i < End; ++i) {
        if (Text(i) != L'=') continue;
        key = TIniKeyRange{Begin, i, i + 1, End, true};
        break;
    }
    TrimIniRange(Text, key.NameBegin, key.NameEnd);
    TrimIniRange(Text, key.ValueBegin, key.ValueEnd);
    return key;
}

// One line [Begin, End) read: blank, a header (its name trimmed in
// Name*), or a key (name and value trimmed). What a key line whose name
// begins with ";" is (a note or a key) is the reader's to say.
struct TIniLine {
    enum TKind { Blank, Header, Key } Kind = Blank;
    size_t Begin = 0, End = 0;  // the line trimmed
    TIniKeyRange Range;          // a header's name in Name*, or the key
};

template <class TText>
TIniLine ReadIniLine(const TText& Text, size_t Begin, size_t End) {
    TIniLine line;
    TrimIniRange(Text, Begin, End);
    line.Begin = Begin;
    line.End = End;
    if (Begin == End) return line;
    size_t nameBegin = 0, nameEnd = 0;
    if (IniSectionHeader(Text, Begin, End, nameBegin, nameEnd)) {
        TrimIniRange(Text, nameBegin, nameEnd);
        line.Kind = TIniLine::Header;
        line.Range.NameBegin = nameBegin;
        line.Range.NameEnd = nameEnd;
        return line;
    }
    line.Kind = TIniLine::Key;
    line.Range = SplitIniKey(Text, Begin, End);
    return line;
}

// Writes the bytes of Pieces over a file opened for reading and writing,
// from its start, cuts it there and flushes it: the same file (its
// attributes, rights and links), written under the handle it was read
// through, so that no other writer's change can come between the reading
// and the writing. A file that grows gets its new end written first, before
// any of its old bytes is touched (a disk without room fails there); its old
// bytes are read first and put back when a later write fails. False when
// the file could not be written; it is then as it was.
struct TIniBytes {
    const char* Data;
    size_t Size;
};
bool RewriteIniFileInPlace(HANDLE File, const std::vector<TIniBytes>& Pieces);

// Puts a finished file (Temp, written beside the target) in Target's place.
// A target that is there stays the file it was, as when it is opened for
// writing: it keeps its attributes, a read-only one (or a folder) is
// refused, and one that another program holds open, so that nothing can be
// renamed over it, is rewritten in place (its old bytes put back when that
// fails). Temp is gone afterwards whatever the result; false when the
// target could not be written, and it is then as it was.
bool PutFileInPlaceOf(const String& Temp, const String& Target);

// The name of the turn that this system's saves of a file take across
// programs: one name for one file however it is named (another drive
// letter, a "\\?\" name, a short name, another case), taken from the
// volume and file index of the file, or of its folder for a file not made
// yet.
String IniSaveTurnName(const String& FileName);

// Test seam: a routine a memory ini file's save calls once it has read the
// file and made what it writes, just before it writes it, so that a test
// can widen that moment for another program's writes. Null for none.
using TIniSaveWriteHook = void (*)();
TIniSaveWriteHook IniSaveWriteHook();
void SetIniSaveWriteHook(TIniSaveWriteHook Hook);
using TIniSaveWriteHookStandIn = TStandIn<TIniSaveWriteHook, IniSaveWriteHook, SetIniSaveWriteHook>;

// Every write of an ini file by this program (a memory ini file's save, a
// write through the profile functions, a file rewritten in place) counts
// here, so that readers holding a file in memory know to look at it again.
void NoteIniFileWritten();
uint64_t IniFileWrites();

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

// An ini file held in memory: the file is read whole when it is opened and
// again whenever it changed since (another writer), so reads see what the
// file holds now with this object's own changes on top. The file is split
// into sections at their header lines; a section's keys are decoded the
// first time it is asked for, so a long line elsewhere costs one pass.
// This object keeps its own writes, deletions and erasures, in order, and a
// save applies them to what the file holds at that moment, as the profile
// functions would, key by key: what this object did not change stays as the
// file has it, whoever wrote it, and sections nobody changed are written
// back as the bytes the file holds. The file is rewritten under the handle
// the save read it through (a new file is made through a temporary file and
// a rename); a save that fails changes nothing, raises, and the next save
// tries the same changes again.
// Names are compared without case; the first of two equal sections or keys
// counts; blanks around names and values go; a value's pair of quotes goes;
// a line without "=" is a key without a value; a line beginning with ";" is
// a comment, kept in its place when its section is written anew. A line
// ends at LF, CR LF or a bare CR. The file keeps its encoding (ANSI, or
// UTF-8, UTF-16 or big-endian UTF-16 by their marks); a new file is ANSI.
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
    // How long one look at the file serves the reads that follow it.
    static constexpr uint64_t BatchMs = 25;

    // Opens FileName, to be read when its contents are first needed; a
    // missing file reads as empty. A file that is there but cannot be read
    // whole reads as empty too (or as it was last read), and ReadError says
    // why until a reading succeeds.
    explicit TMemIniFile(const String& FileName);
    ~TMemIniFile() override;

    // The whole value, however long.
    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    void ReadSection(const String& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    // Applies this object's changes to the file as it is now and writes it
    // whole: changed sections anew ("[name]" and "name=value" lines), the
    // rest as the file holds it. A changed section left without keys or
    // notes goes (unless a later section of its name would then answer for
    // it). Refusals, each leaving the file and the changes as they were:
    // "Unable to read <file name>" when the file cannot be read now, "Ini
    // file too large: <file name>" when it is past MaxFileSize or the save
    // would make it so, the reading's message for a damaged section the
    // changes reach or a line past MaxLineLength they would write, "Unable
    // to write to <file name>" when it cannot be written. The file is read,
    // changed and written under one handle that lets readers in and keeps
    // other writers out, so no other program's write is replaced unread;
    // another program's save of it is waited for up to two seconds, then
    // this save is refused ("Unable to write to").
    void UpdateFile() override;

    // Number of keys (with or without a value) of a section.
    int KeyCount(const String& Section);
    // Why the last reading of the file failed, or empty (the file is read
    // when it was not yet).
    const String& ReadError();
    // Whether the last reading (or the look when the file was opened)
    // refused the file for its size.
    bool TooLarge() const { return FTooLarge; }
    // Changes not yet saved.
    bool Modified() const { return !FChanges.empty(); }
    // EIniFileException with ReadError (the file too large, or unreadable)
    // when the file could not be read whole: its values are not there.
    void CheckRead();

private:
    enum TEncoding { enAnsi, enUtf8, enUtf16, enUtf16BE };
    static constexpr uint32_t kNoSpan = 0xFFFFFFFFu;
    struct TKey {
        String Name;
        String Value;
        bool HasValue = false;
        // A comment line, kept as it stands (Name); no key of the section.
        bool Comment = false;
    };
    // A section's lines as keys, with the first key of each name found by
    // its upper-cased name.
    struct TKeys {
        std::vector<TKey> Keys;
        std::unordered_map<String, size_t> Index;
        void Reindex();
    };
    // Where a section lies in the file, in units of its encoding after the
    // mark; it ends where the next one begins. Sections of one name are
    // chained in file order (Next), the first found through FTable.
    struct TSpan {
        uint32_t Begin = 0, BodyBegin = 0;
        uint32_t FirstLine = 0;  // line breaks before Begin
        uint32_t Next = kNoSpan;
        uint32_t Hash = 0;  // of the upper-cased name
        uint32_t NameBegin = 0, NameEnd = 0;  // the name, trimmed
        bool Ascii = true;                    // the name is plain ASCII
    };
    // A section of one name as this object's changes leave it: a section
    // of the file as it stands (Own false), or keys of its own.
    struct TDocSection {
        uint32_t Span = kNoSpan;  // kNoSpan: new, after the file's sections
        bool Own = false;
        TKeys Keys;
        // A damaged section of the file that a later erasure takes out:
        // Keys are only this object's writes into it.
        bool Unknown = false;
        String Name;          // of a new section
        uint64_t Created = 0; // order of new sections
    };
    enum TOpKind { okWrite, okDelete, okErase };
    struct TOp {
        TOpKind Kind;
        String Ident, Value;
        uint64_t Seq = 0;
    };
    // This object's changes to the sections of one name, and (Built) what
    // they make of the file's sections of that name.
    struct TChanges {
        String Name;
        std::vector<TOp> Ops;
        bool Built = false;
        std::vector<TDocSection> Doc;
    };
    struct TSnapshot {
        bool Exists = false;
        uint64_t Size = 0;
        uint64_t WriteTime = 0;
        bool operator==(const TSnapshot&) const = default;
    };

    TSnapshot TakeSnapshot() const;
    bool KnownTooFull(const TSnapshot& Snapshot) const;
    bool TooFull(const std::unordered_map<String, uint64_t>& Bytes, uint64_t Size, size_t UnitBytes) const;
    // Whether the changes cannot fit in the file open as File, told by a
    // pass over its section headers that keeps none of it (an ANSI or UTF-8
    // file; false when that cannot tell).
    bool ScannedTooFull(HANDLE File, const TSnapshot& Snapshot);
    // Reads the file again when it changed since it was read. A look at the
    // file serves a batch of reads (see FLookTick); Force looks anew.
    void EnsureCurrent(bool Force = false);
    // Through File when one is given (the save's own handle on the file).
    void Load(const TSnapshot& Snapshot, HANDLE File = INVALID_HANDLE_VALUE);
    void Scan();
    void BuildIndex();
    bool Wide() const { return FEncoding == enUtf16 || FEncoding == enUtf16BE; }
    size_t UnitBytes() const { return Wide() ? 2 : 1; }
    uint32_t Unit(size_t I) const;
    uint32_t SpanEnd(uint32_t I) const;
    uint32_t SpanLines(uint32_t I) const;
    String SpanName(uint32_t I) const;
    String SpanUpper(uint32_t I) const;
    uint32_t FirstSpan(const String& Upper) const;
    const TKeys& ParsedSpan(uint32_t I);
    [[noreturn]] void LineTooLong(size_t Line) const;
    String DecodeBytes(const char* Bytes, size_t Units) const;
    std::string Encode(const String& Text) const;
    TChanges& ChangesOf(const String& Section);
    void AddOp(const String& Section, TOp Op);
    // Doomed: a later change erases the first section of the name.
    void Apply(TChanges& C, const TOp& Op, bool Doomed);
    void Build(TChanges& C);
    // The keys reads of Section see, or null when there is no such section.
    const TKeys* SectionKeys(const String& Section);
    // The file with this object's changes, as pieces: bytes of the file
    // [Begin, End) in units, or Text.
    struct TPiece {
        uint32_t Begin = 0, End = 0;
        std::string Text;
        bool Raw = true;
    };
    std::vector<TPiece> Assemble(uint64_t& Total);
    // Done, or the file must be read again first (see UpdateFile).
    enum TWritten { wrDone, wrReadAgain };
    TWritten WriteThrough(const std::vector<TPiece>& Pieces, HANDLE Lock, bool Missing);

    TEncoding FEncoding = enAnsi;
    size_t FMarkBytes = 0;  // length of the byte order mark
    uint32_t FUnits = 0;    // the file's length after the mark, in units
    uint32_t FLines = 0;    // line breaks in the file
    std::string FBytes;     // the file as read, mark included
    std::vector<TSpan> FSpans;
    std::vector<uint32_t> FTable;  // open addressing: span + 1, 0 for none
    std::unordered_map<uint32_t, TKeys> FParsed;
    TSnapshot FSnapshot;
    bool FLoaded = false;   // FBytes is the file as FSnapshot saw it
    // The last look at the file (its size and write time): when it was, and
    // how many ini writes this program had made then. It serves every read
    // until this program writes an ini file or BatchMs pass: the reads of a
    // load or of a walk over a section's keys are one batch, one look, and
    // another program's change is seen by the first read after the batch.
    uint64_t FLookTick = 0;
    uint64_t FLookWrites = 0;
    String FReadError;
    bool FTooLarge = false;
    std::unordered_map<String, TChanges> FChanges;  // by upper-cased name
    uint64_t FSeq = 0;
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
