// Saving a whole script so that the file is never left half-written.
#pragma once

#include "StepListDb.h"
#include "UnitListDb.h"

// Writes the units and then (when they were written) the steps of a script
// into FileName, the way TpUnitListDb::Save and TpStepListDb::Save write them:
// sections and keys that they do not own stay in the file. The writes go to a
// copy beside the file ("<file>.saving"), which replaces the file only when
// every write succeeded (an existing file is rewritten in place from the
// copy, so it keeps its attributes, rights and hard links); otherwise the
// file stays as it was, the copy is removed and the model's saved counts are
// put back, so that a later save still removes the keys of the file's longer
// lists. A read-only file is not written. True on success.
bool SaveScriptFile(const String& FileName, TpUnitListDb& Units, TpStepListDb& Steps);
