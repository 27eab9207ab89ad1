// The commands a unit type understands, read from its API header file
// "Te" + unit type + "Api.h": every "#define NAME id  // comment" line gives a
// command name, its numeric id and a comment.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "RemoteMsgHeader.h"
#include "System.h"

// One line of a header. A command line is replaced by the command's comment
// and carries the command's id; every other line keeps its text and carries 0.
struct TpHeaderLine {
    AnsiString Text;
    int32_t Id = 0;
};

// A command name and the index of its line in the catalogue's Lines.
struct TpCommandName {
    AnsiString Name;
    int32_t Line = 0;
};

// Parses one header line: "#define", one separator character, the name, a
// tab (or else a blank), the id, a tab (or else a blank), two characters of
// comment marker, the comment. A tab anywhere in the rest is preferred over
// an earlier blank. The id goes through the platform's integer conversion
// (text that is no integer gives 0); the comment loses its leading and
// trailing characters of code 32 and below. False for a line that is no
// command; the outputs are then untouched.
bool ParseCommandLine(const AnsiString& line, AnsiString& name, int32_t& id, AnsiString& comment);

// The parsed header of one unit type.
class TpCommandCatalogue {
public:
    // Replaces the catalogue by the commands of these lines (8-bit text). A
    // command line that a script could not use is kept as an ordinary line
    // and noted in Skipped: an id outside 0 to RemoteMaxCommandId (the wire
    // would carry another command), or a name with a colon (a script file
    // separates its fields with colons).
    void Parse(const std::vector<AnsiString>& lines);
    // Reads the file's lines (a byte-order mark selects UTF-8 or UTF-16, else
    // the ANSI code page) and parses them. A missing file gives an empty
    // catalogue and false.
    bool LoadFromFile(const String& fileName);

    // Every line of the header, in file order.
    const std::vector<TpHeaderLine>& Lines() const { return FLines; }
    // The command names, in file order (names may repeat).
    const std::vector<TpCommandName>& Names() const { return FNames; }
    // One text per command line that was not taken, saying which line (1-based)
    // and why: "Line 7: CMD_BIG has the id 70000; a command id is 0 to
    // 65535".
    const std::vector<AnsiString>& Skipped() const { return FSkipped; }

    // The id of a command (it fits 16 bits). Names compare ignoring case, as
    // the window's sorted command list finds them; of repeated names the
    // first definition in the file counts. False when there is no such name.
    bool FindId(const AnsiString& name, uint16_t& id) const;

private:
    std::vector<TpHeaderLine> FLines;
    std::vector<TpCommandName> FNames;
    std::vector<AnsiString> FSkipped;
};

// The catalogues of every unit type the model has needed, each read from its
// header file on first need, so that a request always takes its command id
// from the header of its own unit's type.
class TpCommandCatalogues {
public:
    // Header files are looked up in this folder (with a trailing backslash),
    // or relative to the current directory when it is empty.
    explicit TpCommandCatalogues(const String& folder = String()) : FFolder(folder) {}

    // The catalogue of a unit type; null when the type is empty or its header
    // file does not exist. The answer is kept while the header file stays as
    // it was: a header that appears, goes or is written again is read anew.
    const TpCommandCatalogue* ForUnitType(const AnsiString& unitType);
    // Forgets every catalogue, so that headers are read again on next need.
    void Clear() { FCatalogues.clear(); }
    // Looks header files up in Folder from now on (with a trailing
    // backslash; empty: the current directory).
    void SetFolder(const String& Folder) {
        if (Folder != FFolder) Clear();
        FFolder = Folder;
    }

    // "Te" + unit type + "Api.h".
    static AnsiString HeaderFileName(const AnsiString& unitType) { return "Te" + unitType + "Api.h"; }

private:
    // A catalogue as read, with the header file's state at that time.
    struct TEntry {
        std::unique_ptr<TpCommandCatalogue> Catalogue;
        bool Existed = false;
        uint64_t WriteTime = 0;
    };
    String FFolder;
    std::map<AnsiString, TEntry> FCatalogues;
};
