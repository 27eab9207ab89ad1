// A whole script read from and written to its file: the counts checked
// before anything is read, and a file never left half-written.
#pragma once

#include <vector>

#include "ScriptIniFile.h"
#include "StepListDb.h"
#include "UnitListDb.h"

// Writes the units and then (when they were written) the steps of a script
// into FileName, the way TpUnitListDb::Save and TpStepListDb::Save write them:
// sections and keys that they do not own stay in the file. The file is read
// once, changed in memory and written once (TScriptIniFile), leaving the
// bytes the profile functions would leave. An existing file is rewritten in
// place, so it keeps its attributes, rights and hard links; when the write
// fails the file stays as it was and the model's saved counts are put back,
// so that a later save still removes the keys of the file's longer lists. A
// read-only file is not written. True on success; otherwise Error (when
// given) says why: "Unable to write to <file>".
bool SaveScriptFile(const String& FileName, TpUnitListDb& Units, TpStepListDb& Steps, String* Error = nullptr);

// Reads only the counts of a script file (units, steps, each step's actions)
// and checks them against the limits. Empty when they are within them, else
// a text for the user saying which limit the file passes.
String CheckScriptCounts(TCustomIniFile* Ini);

// Reads the script FileName in place of the model's: its units and its
// steps are taken together or not at all. A file that is not taken leaves
// both lists as they were, sets their LoadError and Refusal (when given) to
// why, and returns false: one that cannot be opened for reading (held by
// another program, no rights), one that holds neither a [Units] nor a
// [Steps] section, one whose counts pass the limits, and one whose steps or
// units fail on the way (the system refusing a unit's worker thread).
// Otherwise Refusal is empty and the result true, and Problems (when given)
// lists what the reading skipped or took only in part (ScriptProblems).
bool LoadScriptFile(const String& FileName, TpUnitListDb& Units, TpStepListDb& Steps, String* Refusal = nullptr,
                    std::vector<String>* Problems = nullptr);

// The most lines ScriptProblems gives, besides one saying how many more
// there were.
constexpr uint32_t MaxScriptProblems = 200;

// What a reading of the script in Ini skips or takes only in part, one line
// each, so that the user knows before a save writes the script back as it
// was read: in the script's own sections ([Units], [Steps] and its steps)
// the lines that are not read (no '=', a key given before in the section,
// a section given again), records read only in part or with the defaults
// (too few fields, a number or enabled field that does not read), numbers
// read as 0, counts the file does not fill, and values to set that cannot
// be sent (TpAction::ValueFault, from Steps as read from Ini). Keys and
// sections the script does not use, and records past the counts, are the
// file's own and not told. Empty for a script read whole.
std::vector<String> ScriptProblems(TScriptIniFile& Ini, const TpStepListDb& Steps);
