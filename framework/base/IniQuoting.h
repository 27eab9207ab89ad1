// The writing side of a value's quotes in an ini file, for every writer of
// texts that must come back whole.
#pragma once

#include "System.h"

// A value as it is written so that it reads back as it was. Reading a value
// takes the blanks around it and then one pair of quotes around it off, so a
// value that begins or ends with a blank or a quote is written in quotes,
// which the reading takes off again (the profile functions' reading too);
// any other value is written as it is, so that files written before read as
// they did.
inline String IniQuoted(const String& Value) {
    auto loose = [](wchar_t c) { return c <= L' ' || c == L'"' || c == L'\''; };
    if (Value.empty() || (!loose(Value.front()) && !loose(Value.back()))) return Value;
    return L'"' + Value + L'"';
}
