#include "ScriptFile.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "IniFiles.h"
#include "Lists.h"
#include "ScriptIniFile.h"
#include "SysUtils.h"

namespace {

void RemoveFile(const String& name) {
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(name.c_str());
}

bool ReadWhole(HANDLE file, std::string& bytes) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart > 0x7FFFFFFF) return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD done = 0;
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           (bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                              done == bytes.size()));
}

bool WriteWhole(HANDLE file, const std::string& bytes) {
    DWORD done = 0;
    return SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           (bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
                              done == bytes.size())) &&
           SetEndOfFile(file) && FlushFileBuffers(file);
}

// Puts the finished copy's bytes into the script. An existing script is
// rewritten through a handle on it, not replaced by another file, so that it
// stays the same file: its attributes, access rights, hard links and file ID
// are kept (renaming the copy over it, or the platform's replace call under
// Wine, loses some of them). Its old bytes are held until the new ones are
// written, and put back when writing them fails.
bool PutInPlace(const String& copy, const String& target) {
    if (!FileExists(target))
        return MoveFileExW(copy.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    std::string fresh, old;
    HANDLE in = CreateFileW(copy.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (in == INVALID_HANDLE_VALUE) return false;
    bool ok = ReadWhole(in, fresh);
    CloseHandle(in);
    if (!ok) return false;
    HANDLE out = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    ok = ReadWhole(out, old) && WriteWhole(out, fresh);
    if (!ok && !old.empty()) WriteWhole(out, old);
    CloseHandle(out);
    if (ok) RemoveFile(copy);
    return ok;
}

// The profile functions' own path, for a file the in-memory one leaves to
// them: the writes go to a copy beside the file ("<file>.saving"), which
// replaces the file only when every write succeeded.
bool SaveThroughCopy(const String& FileName, TpUnitListDb& Units, TpStepListDb& Steps) {
    String copy = FileName + L".saving";
    RemoveFile(copy);  // left over from a save that was cut off
    // The copy keeps the file's bytes and encoding.
    if (FileExists(FileName) && !CopyFileW(FileName.c_str(), copy.c_str(), FALSE)) return false;
    bool ok;
    try {
        TIniFile ini(copy);
        ok = Units.Save(&ini) && Steps.Save(&ini);
    } catch (...) {
        ok = false;  // the ini file flushes its cache when it goes
    }
    ok = ok && PutInPlace(copy, FileName);
    if (!ok) RemoveFile(copy);
    return ok;
}

}  // namespace

bool SaveScriptFile(const String& FileName, TpUnitListDb& Units, TpStepListDb& Steps, String* Error) {
    uint32_t unitCount = Units.SavedCount;
    uint32_t stepCount = Steps.SavedCount;
    std::vector<uint32_t> actionCounts;
    for (uint32_t i = 0; i < Steps.Count(); ++i) actionCounts.push_back(Steps.Step(i)->SavedActionCount);

    String error = L"Unable to write to " + FileName;
    bool ok = false;
    // A read-only script stays as it is, also for a user whose rights would
    // let the write through (an administrator, or root under Wine).
    DWORD attributes = GetFileAttributesW(FileName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) {
        try {
            TScriptIniFile ini(FileName);
            if (ini.ServedByProfile()) {
                ok = SaveThroughCopy(FileName, Units, Steps);
            } else {
                ok = Units.Save(&ini) && Steps.Save(&ini);
                if (ok) ini.UpdateFile();
            }
        } catch (const Exception& e) {
            ok = false;
            error = e.Message;
        } catch (...) {
            ok = false;
        }
    }
    if (!ok) {
        Units.SavedCount = unitCount;
        Steps.SavedCount = stepCount;
        for (uint32_t i = 0; i < Steps.Count(); ++i) Steps.Step(i)->SavedActionCount = actionCounts[i];
        if (Error) *Error = error;
    }
    return ok;
}

String CheckScriptCounts(TCustomIniFile* Ini) {
    String error = CheckUnitCount(Ini);
    return error.empty() ? CheckStepCounts(Ini) : error;
}

namespace {

bool HasSection(TStrings* Sections, const String& Name) {
    for (int32_t i = 0; i < Sections->Count(); ++i)
        if (SameText(Sections->Strings(i), Name)) return true;
    return false;
}

// The problems of a script, at most MaxScriptProblems lines and one more
// saying how many were left out.
class TProblems {
public:
    void Add(const String& Section, const String& What) {
        if (FLines.size() < MaxScriptProblems)
            FLines.push_back(L"[" + Section + L"] " + What);
        else
            ++FMore;
    }
    void AddLine(const String& Line) {
        if (FLines.size() < MaxScriptProblems)
            FLines.push_back(Line);
        else
            ++FMore;
    }
    std::vector<String> Take() {
        if (FMore) FLines.push_back(L"... and " + IntToStr(FMore) + L" more");
        return std::move(FLines);
    }

private:
    std::vector<String> FLines;
    uint32_t FMore = 0;
};

// The default that tells a missing key from an empty one.
const wchar_t* const NoKey = L"\x1F(no key)";

String KeyLine(const String& Name, const String& Value) { return Name + L"=" + Value; }

// Whether the ini class reads Text as a number rather than its default.
bool ReadsAsInteger(const String& Text, int32_t& Value) {
    String text = Text;
    if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X')) text = L"$" + text.substr(2);
    return TryStrToInt(text, Value);
}

// A number of the script: one the ini class reads as its default 0, and a
// count below 0, are told.
void CheckNumber(TCustomIniFile* Ini, TProblems& Problems, const String& Section, const String& Key, bool Count) {
    String text = Ini->ReadString(Section, Key, NoKey);
    if (text == NoKey) return;
    int32_t value;
    if (!ReadsAsInteger(text, value))
        Problems.Add(Section, L"not a whole number, read as 0: " + KeyLine(Key, text));
    else if (Count && value < 0)
        Problems.Add(Section, L"below 0, read as 0: " + KeyLine(Key, text));
}

// "Action2 is missing", "Action2 to Action5 are missing", "Action2 and
// Action4 to Action5 are missing": the numbers From to To of Prefix<n>Suffix
// that Present says are not there.
template <class TPresent>
String MissingKeys(uint32_t From, uint32_t To, const String& Prefix, const String& Suffix, TPresent Present) {
    std::vector<String> runs;
    uint32_t missing = 0, runsLeftOut = 0;
    for (uint32_t n = From; n <= To && n != 0; ++n) {
        if (Present(n)) continue;
        uint32_t last = n;
        while (last < To && !Present(last + 1)) ++last;
        missing += last - n + 1;
        if (runs.size() < 8) {
            String run = Prefix + IntToStr(n) + Suffix;
            if (last != n) run += L" to " + Prefix + IntToStr(last) + Suffix;
            runs.push_back(run);
        } else {
            ++runsLeftOut;
        }
        n = last;
    }
    if (runs.empty()) return String();
    String text;
    for (size_t i = 0; i < runs.size(); ++i)
        text += (i == 0 ? L"" : i + 1 == runs.size() && !runsLeftOut ? L" and " : L", ") + runs[i];
    if (runsLeftOut) text += L" and " + IntToStr(runsLeftOut) + L" more";
    return text + (missing == 1 ? L" is missing" : L" are missing");
}

// A record that reads whole: at least Fields fields (colons and all). An
// empty one reads with the defaults.
bool RecordReads(TProblems& Problems, const String& Section, const String& Key, const String& Value, size_t Fields) {
    if (Value.empty()) {
        Problems.Add(Section, L"empty, read with the defaults: " + KeyLine(Key, Value));
        return false;
    }
    AnsiString record = StringToAnsi(Value);
    if (static_cast<size_t>(std::count(record.begin(), record.end(), ':')) + 1 >= Fields) return true;
    Problems.Add(Section, L"read only in part: " + KeyLine(Key, Value));
    return false;
}

bool IsInteger(const AnsiString& Text) {
    int32_t value;
    return TryStrToInt(Text, value);
}

// Name, address, port (empty: the default port), enabled (0 or 1) and the
// type, which reads as Qv when it is missing.
void CheckUnitRecord(TProblems& Problems, const String& Key, const String& Value) {
    if (!RecordReads(Problems, L"Units", Key, Value, 4)) return;
    std::vector<AnsiString> fields = SplitRecord(StringToAnsi(Value), 5, 0);
    if ((fields[2].empty() || IsInteger(fields[2])) && (fields[3] == "0" || fields[3] == "1")) return;
    Problems.Add(L"Units", L"read only in part: " + KeyLine(Key, Value));
}

// Unit, type, command, value, min and max; unit, min and max whole numbers.
void CheckActionRecord(TProblems& Problems, const String& Section, const String& Key, const String& Value) {
    if (!RecordReads(Problems, Section, Key, Value, 6)) return;
    std::vector<AnsiString> fields = SplitRecord(StringToAnsi(Value), 6, 3);
    if (IsInteger(fields[0]) && IsInteger(fields[4]) && IsInteger(fields[5])) return;
    Problems.Add(Section, L"read only in part: " + KeyLine(Key, Value));
}

// The sections of one name, in file order: the first is read, the others
// are not.
using TSectionsByName = std::map<String, std::vector<const TScriptIniFile::TLineSection*>>;

void CheckLines(TProblems& Problems, const String& Section, const TSectionsByName& Sections) {
    auto found = Sections.find(LowerCase(Section));
    if (found == Sections.end()) return;
    std::unordered_set<String> seen;  // folded names
    bool first = true;
    for (const TScriptIniFile::TLineSection* section : found->second) {
        for (const TScriptIniFile::TLine& line : section->Lines) {
            if (!line.Name.empty() && line.Name[0] == L';') continue;  // a comment
            String text = line.HasValue ? KeyLine(line.Name, line.Value) : line.Name;
            if (!first) {
                Problems.Add(Section, L"not read, the section is given before: " + text);
            } else if (!line.HasValue) {
                Problems.Add(Section, L"not read: " + text);
            } else if (line.Name.empty()) {
                Problems.Add(Section, L"not read, no name: " + text);
            } else if (!seen.insert(LowerCase(line.Name)).second) {
                Problems.Add(Section, L"not read, " + line.Name + L" is given before: " + text);
            }
        }
        first = false;
    }
}

}  // namespace

std::vector<String> ScriptProblems(TScriptIniFile& Ini, const TpStepListDb& Steps) {
    TProblems problems;
    std::vector<TScriptIniFile::TLineSection> read = Ini.ReadLines();
    TSectionsByName lines;
    for (const TScriptIniFile::TLineSection& section : read)
        if (!section.Name.empty()) lines[LowerCase(section.Name)].push_back(&section);  // not the part before any header
    TStringList sectionList;
    Ini.ReadSections(&sectionList);
    std::unordered_set<String> sections;  // folded names
    for (int32_t i = 0; i < sectionList.Count(); ++i) sections.insert(LowerCase(sectionList.Strings(i)));
    auto hasSection = [&](const String& Name) { return sections.count(LowerCase(Name)) != 0; };
    auto present = [&](const String& Section, const String& Prefix) {
        return [&Ini, Section, Prefix](uint32_t n) { return Ini.ReadString(Section, Prefix + IntToStr(n), NoKey) != NoKey; };
    };

    const String units = L"Units";
    CheckLines(problems, units, lines);
    CheckNumber(&Ini, problems, units, L"Count", true);
    uint32_t unitCount = ReadCount(&Ini, units, L"Count");
    for (uint32_t k = 1; k <= unitCount; ++k) {
        String key = L"Unit" + IntToStr(k), value = Ini.ReadString(units, key, NoKey);
        if (value != NoKey) CheckUnitRecord(problems, key, value);
    }
    String missing = MissingKeys(1, unitCount, L"Unit", L"", present(units, L"Unit"));
    if (!missing.empty()) problems.Add(units, L"Count=" + IntToStr(unitCount) + L", but " + missing);

    const String steps = L"Steps";
    CheckLines(problems, steps, lines);
    CheckNumber(&Ini, problems, steps, L"Count", true);
    CheckNumber(&Ini, problems, steps, L"Repeat", false);
    CheckNumber(&Ini, problems, steps, L"Loop", false);
    uint32_t stepCount = ReadCount(&Ini, steps, L"Count");
    for (uint32_t k = 1; k <= stepCount; ++k) {
        String section = L"Step" + IntToStr(k);
        if (!hasSection(section)) continue;
        CheckLines(problems, section, lines);
        CheckNumber(&Ini, problems, section, L"Time", false);
        CheckNumber(&Ini, problems, section, L"ActionCount", true);
        uint32_t actionCount = ReadCount(&Ini, section, L"ActionCount");
        for (uint32_t j = 1; j <= actionCount; ++j) {
            String key = L"Action" + IntToStr(j), value = Ini.ReadString(section, key, NoKey);
            if (value != NoKey) CheckActionRecord(problems, section, key, value);
            AnsiString fault = Steps.ValueFault(k - 1, j - 1);
            if (!fault.empty()) problems.AddLine(AnsiToString(ActionPlace(k - 1, j - 1) + fault));
        }
        missing = MissingKeys(1, actionCount, L"Action", L"", present(section, L"Action"));
        if (!missing.empty()) problems.Add(section, L"ActionCount=" + IntToStr(actionCount) + L", but " + missing);
    }
    missing = MissingKeys(1, stepCount, L"[Step", L"]", [&](uint32_t n) { return hasSection(L"Step" + IntToStr(n)); });
    if (!missing.empty()) problems.Add(steps, L"Count=" + IntToStr(stepCount) + L", but " + missing);
    return problems.Take();
}

bool LoadScriptFile(const String& FileName, TpUnitListDb& Units, TpStepListDb& Steps, String* Refusal,
                    std::vector<String>* Problems) {
    auto refuse = [&](const String& Why) {
        Units.LoadError = Steps.LoadError = Why;
        if (Refusal) *Refusal = Why;
        return false;
    };
    if (Refusal) Refusal->clear();
    if (Problems) Problems->clear();
    // A file another program holds without sharing reads as empty through
    // the profile functions: taken as a script, a later save would destroy it.
    HANDLE file = CreateFileW(FileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return refuse(L"Couldn't open " + FileName + L": the file cannot be read");
    CloseHandle(file);
    TScriptIniFile ini(FileName);
    TStringList sections;
    ini.ReadSections(&sections);
    if (!HasSection(&sections, L"Units") && !HasSection(&sections, L"Steps"))
        return refuse(FileName + L" is not a script: it has neither a [Units] nor a [Steps] section");
    String error = CheckScriptCounts(&ini);
    if (!error.empty()) return refuse(error);
    // The steps are read aside first: they start nothing. The units then
    // take the place of the old ones only when every worker stood up, and
    // only then do the steps take theirs, so that a failure leaves the old
    // units with their own steps.
    TpStepListDb steps(&Units);
    if (!steps.Load(&ini)) return refuse(steps.LoadError);
    // What the reading skips is told before the units start connecting.
    std::vector<String> problems = ScriptProblems(ini, steps);
    if (!Units.Load(&ini)) return refuse(Units.LoadError);
    Steps.TakeSteps(steps);
    if (Problems) *Problems = std::move(problems);
    Units.LoadError.clear();
    return true;
}
