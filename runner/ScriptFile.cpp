#include "ScriptFile.h"

#include <vector>

#include "IniFiles.h"
#include "SysUtils.h"

namespace {

void RemoveFile(const String& name) {
    SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(name.c_str());
}

}  // namespace

bool SaveScriptFile(const String& FileName, TpUnitListDb& Units, TpStepListDb& Steps) {
    String copy = FileName + L".saving";
    RemoveFile(copy);  // left over from a save that was cut off
    // A read-only script stays as it is, also for a user whose rights would
    // let the write through (an administrator, or root under Wine).
    DWORD attributes = GetFileAttributesW(FileName.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    // The copy keeps the file's bytes and encoding.
    if (FileExists(FileName) && !CopyFileW(FileName.c_str(), copy.c_str(), FALSE)) return false;

    uint32_t unitCount = Units.SavedCount;
    uint32_t stepCount = Steps.SavedCount;
    std::vector<uint32_t> actionCounts;
    for (uint32_t i = 0; i < Steps.Count(); ++i) actionCounts.push_back(Steps.Step(i)->SavedActionCount);

    bool ok;
    try {
        TIniFile ini(copy);
        ok = Units.Save(&ini) && Steps.Save(&ini);
    } catch (...) {
        ok = false;  // the ini file flushes its cache when it goes
    }
    ok = ok && MoveFileExW(copy.c_str(), FileName.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) {
        RemoveFile(copy);
        Units.SavedCount = unitCount;
        Steps.SavedCount = stepCount;
        for (uint32_t i = 0; i < Steps.Count(); ++i) Steps.Step(i)->SavedActionCount = actionCounts[i];
    }
    return ok;
}
