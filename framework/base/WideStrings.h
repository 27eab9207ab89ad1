// Wide string lists. Every text of this system is already UTF-16 (String),
// so a wide string list is the string list itself: the names are kept for
// the code that reads and writes "wide" lists beside plain ones (the
// settings storage does both), and both kinds take the same objects.
#pragma once

#include "Lists.h"

using TWideStrings = TStrings;
using TWideStringList = TStringList;
