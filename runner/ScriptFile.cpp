#include "ScriptFile.h"

#include <string>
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

}  // namespace

bool LoadScriptFile(const String& FileName, TpUnitListDb& Units, TpStepListDb& Steps, String* Refusal) {
    auto refuse = [&](const String& Why) {
        Units.LoadError = Steps.LoadError = Why;
        if (Refusal) *Refusal = Why;
        return false;
    };
    if (Refusal) Refusal->clear();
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
    if (!Units.Load(&ini)) return refuse(Units.LoadError);
    Steps.TakeSteps(steps);
    Units.LoadError.clear();
    return true;
}
