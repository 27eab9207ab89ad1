// The file name of a loaded module, read whole.
#pragma once

#include "System.h"

// The full name of a loaded module's file (nullptr: the program's), however
// long; empty when it cannot be read.
String GetModuleName(HMODULE Module);
