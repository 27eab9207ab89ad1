// A script file read once into memory and written back at once. Reading and
// writing a key through the profile functions costs a file parse (and for a
// write a rewrite of the whole file) every time, which makes a script of
// thousands of keys take minutes to save. This class gives the results the
// profile functions give and leaves the bytes they leave, for the same file
// and the same calls: names compared without case, the first of duplicate
// sections and keys, blanks trimmed as they trim them, quotes taken off,
// comments and unknown keys kept, blank lines
// dropped, the file's encoding (ANSI, UTF-8 or UTF-16 with their marks) kept.
// A file it cannot mirror exactly (one that cannot be read here, or UTF-16 of
// an odd length) is served by the profile functions themselves. Unlike them,
// it returns every value whole, whatever its length.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "IniFiles.h"

class TScriptIniFile : public TCustomIniFile {
    T_CLASS(TScriptIniFile, TCustomIniFile)
public:
    // Reads FileName (a missing file reads as empty). Nothing reaches the file
    // before UpdateFile.
    explicit TScriptIniFile(const String& FileName);
    ~TScriptIniFile() override;

    // The whole value, however long.
    String ReadString(const String& Section, const String& Ident, const String& Default) override;
    void WriteString(const String& Section, const String& Ident, const String& Value) override;
    void ReadSection(const String& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void EraseSection(const String& Section) override;
    void DeleteKey(const String& Section, const String& Ident) override;
    // Writes the file when anything changed since it was read: the bytes the
    // profile functions would have left after the same calls. An existing
    // file is rewritten in place, so that it stays the same file (attributes,
    // rights, hard links); when that fails its old bytes are put back. A
    // read-only file is not written. Raises EIniFileException "Unable to
    // write to <file>" on failure.
    void UpdateFile() override;

    // The bytes UpdateFile writes.
    std::string FileBytes() const;
    // Whether a call changed the contents since the file was read.
    bool Modified() const { return FChanged; }
    // Whether the profile functions serve this file (see above).
    bool ServedByProfile() const { return FProfile != nullptr; }

    // The key lines of the file as it was read, to tell what a reader skips:
    // every section in file order (the nameless part before the first header
    // first, duplicates kept), each line's name and value as they were
    // trimmed (a line without '=' has a name only). Empty for a file the
    // profile functions serve.
    struct TLine {
        String Name;
        String Value;
        bool HasValue = false;
    };
    struct TLineSection {
        String Name;
        std::vector<TLine> Lines;
    };
    std::vector<TLineSection> ReadLines() const;

private:
    enum TEncoding { enAnsi, enUtf8, enUtf16LE, enUtf16BE };
    struct TKey {
        String Name;
        String Value;
        bool HasValue = false;  // a line without '=' has a name only
    };
    struct TSection {
        String Name;
        std::vector<TKey> Keys;
        // Folded key name -> index of the first key of that name.
        std::unordered_map<String, size_t> Index;
        bool IndexValid = false;
    };

    void Parse(const std::wstring& Text);
    std::wstring Serialize() const;
    // The file's text as the profile functions decode it; false when it
    // cannot be mirrored.
    bool Decode(const std::string& Bytes);
    std::string Encode(const std::wstring& Text) const;
    // Whether Text comes back unchanged through the file's encoding.
    bool RoundTrips(const String& Text) const;

    // Finds the first section and in it the first key of the (trimmed) names.
    TSection* FindSection(const String& TrimmedName);
    TKey* FindKey(TSection& Section, const String& TrimmedName);
    void InvalidateIndex() { FSectionIndexValid = false; }

    // The profile functions read the file again after every write that
    // changed it: what the next call sees is the written file parsed anew.
    void Reload();
    void SettleLastWrite();
    bool Stable();
    // A call changed the contents: the file will hold them as they now are.
    void Changed();

    std::unique_ptr<TIniFile> FProfile;  // set when the profile functions serve the file
    TEncoding FEncoding = enAnsi;
    std::vector<TSection> FSections;  // the first one is the nameless part before any header
    std::unordered_map<String, size_t> FSectionIndex;
    bool FSectionIndexValid = false;
    // The section found last, by the name it was asked for.
    String FLastSectionName;
    size_t FLastSection = SIZE_MAX;
    bool FChanged = false;
    // The bytes of the last write, held while reading it anew tidied the
    // contents (blanks trimmed, line breaks parsed) and nothing changed since:
    // the profile functions leave the file as that write left it.
    std::string FWritten;
    bool FWrittenHeld = false;
    // After a write: where it went and whether parsing the file anew may
    // change more than blanks at the end of the key's name and value.
    bool FPending = false;
    bool FPendingFull = false;
    size_t FPendingSection = 0;
    size_t FPendingKey = 0;
    bool FStableKnown = false;
    bool FStable = false;
};
