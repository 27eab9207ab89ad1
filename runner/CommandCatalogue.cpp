#include "CommandCatalogue.h"

#include "Lists.h"
#include "SysUtils.h"

namespace {

// The first tab of s, else its first blank; npos when it has neither.
size_t SeparatorOf(const AnsiString& s) {
    size_t p = s.find('\t');
    return p != AnsiString::npos ? p : s.find(' ');
}

}  // namespace

bool ParseCommandLine(const AnsiString& line, AnsiString& name, int32_t& id, AnsiString& comment) {
    static const AnsiString define = "#define";
    if (line.compare(0, define.size(), define) != 0) return false;
    AnsiString rest = line.size() > 8 ? line.substr(8) : AnsiString();  // "#define" and one character
    size_t p = SeparatorOf(rest);
    if (p == AnsiString::npos) return false;
    AnsiString n = rest.substr(0, p);
    rest.erase(0, p + 1);
    p = SeparatorOf(rest);
    if (p == AnsiString::npos) return false;
    int32_t i = StrToIntDef(rest.substr(0, p), 0);
    rest.erase(0, std::min(rest.size(), p + 1 + 2));  // the id, its separator and the comment marker
    name = n;
    id = i;
    comment = Trim(rest);
    return true;
}

void TpCommandCatalogue::Parse(const std::vector<AnsiString>& lines) {
    FLines.clear();
    FNames.clear();
    FSkipped.clear();
    FLines.reserve(lines.size());
    for (const AnsiString& text : lines) {
        TpHeaderLine line{text, 0};
        AnsiString name, comment;
        int32_t id = 0;
        if (ParseCommandLine(text, name, id, comment)) {
            AnsiString where = "Line " + StringToAnsi(IntToStr(FLines.size() + 1)) + ": " + name;
            if (id < 0 || id > RemoteMaxCommandId) {
                FSkipped.push_back(where + " has the id " + StringToAnsi(IntToStr(id)) + "; a command id is 0 to " +
                                   StringToAnsi(IntToStr(RemoteMaxCommandId)));
            } else if (name.find(':') != AnsiString::npos) {
                FSkipped.push_back(where + " has a colon in its name, which a script cannot hold");
            } else {
                line.Text = comment;
                line.Id = id;
                FNames.push_back({name, static_cast<int32_t>(FLines.size())});
            }
        }
        FLines.push_back(std::move(line));
    }
}

bool TpCommandCatalogue::LoadFromFile(const String& fileName) {
    std::vector<AnsiString> lines;
    bool found = FileExists(fileName);
    if (found) {
        TStringList list;
        list.LoadFromFile(fileName);
        lines.reserve(list.Count());
        for (int32_t i = 0; i < list.Count(); ++i) lines.push_back(StringToAnsi(list[i]));
    }
    Parse(lines);
    return found;
}

bool TpCommandCatalogue::FindId(const AnsiString& name, uint16_t& id) const {
    for (const TpCommandName& n : FNames)
        if (AnsiSameText(n.Name, name)) {
            id = static_cast<uint16_t>(FLines[n.Line].Id);  // in range: Parse took no other
            return true;
        }
    return false;
}

namespace {

// Whether a file exists, and when it was last written.
bool FileState(const String& name, uint64_t& writeTime) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        writeTime = 0;
        return false;
    }
    writeTime = (uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

}  // namespace

const TpCommandCatalogue* TpCommandCatalogues::ForUnitType(const AnsiString& unitType) {
    if (unitType.empty()) return nullptr;
    String name = FFolder + AnsiToString(HeaderFileName(unitType));
    uint64_t writeTime;
    bool exists = FileState(name, writeTime);
    auto it = FCatalogues.find(unitType);
    if (it != FCatalogues.end() && it->second.Existed == exists && it->second.WriteTime == writeTime)
        return it->second.Catalogue.get();
    TEntry entry;
    entry.Existed = exists;
    entry.WriteTime = writeTime;
    if (exists) {
        entry.Catalogue = std::make_unique<TpCommandCatalogue>();
        try {
            if (!entry.Catalogue->LoadFromFile(name)) entry.Catalogue.reset();
        } catch (const Exception&) {
            entry.Catalogue.reset();  // an unreadable header counts as none
        }
    }
    TEntry& kept = FCatalogues[unitType];
    kept = std::move(entry);
    return kept.Catalogue.get();
}
